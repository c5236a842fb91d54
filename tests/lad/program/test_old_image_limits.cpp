// The limits of the older program image: each test of the grid, the HMI pages and the block tables as a table
// of cases (what fails, with which format and text), the first failure winning, and lines 200-299.
#include "lad/program/OldImageLimits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace lad {
namespace {

void PutNarrowCell(CLadProgram& p, int line, int cell, const char* four) {
    std::memcpy(p.m_cells + line * kNarrowLineBytes + cell * kCellBytes, four, 4);
}

BYTE* TableEntry(CLadProgram& p, LadTable t, int n, int stride) {
    return p.TableBytes(t).data() + 1 + stride * (n - 1);
}

const BlockUsedFn kAllUsed = [](LadTable, int) { return true; };

TEST(OldImageLimits, ANewProgramFits) {
    const OldImageLimits r = CheckOldImageLimits(CLadProgram{}, kAllUsed);
    EXPECT_TRUE(r.bFits);
    EXPECT_EQ(r.nFormat, 0u);
    EXPECT_TRUE(r.strWhat.IsEmpty());
}

TEST(OldImageLimits, GridTests) {
    struct Case {
        const char* name;
        int line;
        int cell;
        const char* four;
        bool fits;
        CString what;
        UINT whatId = 0;
    };
    const std::vector<Case> cases = {
        {"normally closed contact of timer 16", 5, 0, "t10 ", false, " > 0F", kStrOldLimitTimers},
        {"timer 15 passes", 5, 0, "T0F ", true, ""},
        {"counter coil 16", 5, 3, "\x07" "C10", false, " > 0F", kStrOldLimitCounters},
        {"comparator contact 16", 5, 1, "G10 ", false, "G > 0F"},
        {"marker M0F passes", 5, 0, "M0F ", true, ""},
        {"marker M10", 5, 0, "M10 ", false, "M > 0F"},
        {"N marker contact", 5, 2, "n01 ", false, "N"},
        {"N marker coil", 5, 3, "\x07N01", false, "N"},
        {"clock switch coil 16", 5, 3, "\x07R10", false, "RTC > 0F"},
        {"clock switch contact 16", 5, 0, "R10 ", false, "RTC > 0F"},
        {"HMI coil 16", 5, 3, "\x07H10", false, "H > 0F"},
        {"PWM coil 2", 5, 3, "\x07P02", false, "P > 01"},
        {"PWM coil 1 passes", 5, 3, "\x07P01", true, ""},
        {"shift register coil", 5, 3, "\x07S01", false, "S"},
        {"AS block", 5, 3, "AS01", false, "AS"},
        {"AR block", 5, 3, "AR01", false, "AR"},
        {"MD block", 5, 3, "MD01", false, "MD"},
        {"PI block", 5, 3, "PI01", false, "PI"},
        {"MX block", 5, 3, "MX01", false, "MX"},
        {"DR block", 5, 3, "DR01", false, "DR"},
        {"MU block", 5, 3, "MU01", false, "MU"},
        {"number 0 passes", 5, 0, "T00 ", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLadProgram p;
        PutNarrowCell(p, c.line, c.cell, c.four);
        const OldImageLimits r = CheckOldImageLimits(p, kAllUsed);
        EXPECT_EQ(r.bFits, c.fits);
        EXPECT_EQ(r.nFormat, c.fits ? 0u : kStrOldGridLimit);
        EXPECT_EQ(r.strWhat, c.what);
        EXPECT_EQ(r.nWhatId, c.whatId);
    }
}

TEST(OldImageLimits, HmiFieldsAreTestedAfterTheFirstLine) {
    struct Case {
        const char* name;
        int page;
        const char* field;
        bool fits;
        const char* what;
    };
    const std::vector<Case> cases = {
        {"M0F passes", 3, "\xF2M0F", true, ""},
        {"M10", 3, "\xF2M10", false, "M10(H3)"},
        {"data register", 0x0F, "\xF1" "D12", false, "DR12(HF)"},
        {"page 16 is not the older relay's", 16, "\xF2M10", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLadProgram p;
        std::memcpy(p.m_hmiPages[c.page] + 20, c.field, 4);
        const OldImageLimits r = CheckOldImageLimits(p, kAllUsed);
        EXPECT_EQ(r.bFits, c.fits);
        EXPECT_EQ(r.strWhat, CString(c.what));
    }
    // A problem of the first line comes before the pages, one of a later line after them.
    CLadProgram p;
    std::memcpy(p.m_hmiPages[1], "\xF2M10", 4);
    PutNarrowCell(p, 0, 0, "M10 ");
    EXPECT_EQ(CheckOldImageLimits(p, kAllUsed).strWhat, "M > 0F");
    PutNarrowCell(p, 0, 0, "    ");
    PutNarrowCell(p, 1, 0, "M10 ");
    EXPECT_EQ(CheckOldImageLimits(p, kAllUsed).strWhat, "M10(H1)");
}

TEST(OldImageLimits, TableTests) {
    struct Case {
        const char* name;
        LadTable table;
        int n;
        int stride;
        std::vector<std::pair<int, int>> bytes;
        CString what; // empty (and no id): fits
        UINT whatId = 0;
    };
    const std::vector<Case> cases = {
        {"timer mode 8", LadTable::T, 1, 10, {{1, 0x81}}, "TIMER"},
        {"timer preset from timer 16", LadTable::T, 2, 10, {{2, 0xE0}}, "TIMER"},
        {"timer preset from a block value", LadTable::T, 2, 10, {{2, 0xA0}}, "TIMER"},
        {"timer reset by M16", LadTable::T, 3, 10, {{4, 'm'}, {5, 0x10}}, "", kStrOldLimitTimers},
        {"timer reset by an N marker", LadTable::T, 3, 10, {{4, 'N'}, {5, 0x01}}, "", kStrOldLimitTimers},
        {"timer reset by I1F passes", LadTable::T, 3, 10, {{4, 'I'}, {5, 0x1F}}, ""},
        {"counter mode 0", LadTable::C, 1, 10, {{1, 0x00}}, "", kStrOldLimitCounters},
        {"counter mode 9", LadTable::C, 1, 10, {{1, 0x90}}, "", kStrOldLimitCounters},
        {"counter mode 8 with a far low limit", LadTable::C, 1, 10, {{1, 0x81}, {4, 0xE1}}, "", kStrOldLimitCounters},
        {"counter mode 7 ignores its first operand", LadTable::C, 1, 10, {{1, 0x71}, {4, 'N'}, {5, 1}}, ""},
        {"counter mode 1 counting C16", LadTable::C, 1, 10, {{1, 0x10}, {4, 'C'}, {5, 0x10}}, "", kStrOldLimitCounters},
        {"counter reset by T16", LadTable::C, 1, 10, {{1, 0x10}, {6, 'T'}, {7, 0x10}}, "", kStrOldLimitCounters},
        {"comparator operand AT", LadTable::G, 1, 10, {{6, 0xF6}}, "G"},
        {"comparator index 16", LadTable::G, 1, 10, {{5, 0x10}}, "G"},
        {"comparator mode 6", LadTable::G, 1, 10, {{1, 0x62}}, "G"},
        {"PWM mode 2", LadTable::P, 1, 100, {{1, 0x21}}, "PWM"},
        {"PWM operand N", LadTable::P, 1, 100, {{52, 'n'}}, "PWM"},
        {"PWM value above 99", LadTable::P, 1, 100, {{47, 0xA0}}, "PWM"},
        {"data link of N", LadTable::L, 8, 10, {{2, 'N'}}, "L"},
        {"entry 16 is not the older relay's", LadTable::T, 16, 10, {{1, 0x81}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLadProgram p;
        BYTE* e = TableEntry(p, c.table, c.n, c.stride);
        for (auto [k, v] : c.bytes)
            e[k] = BYTE(v);
        const OldImageLimits r = CheckOldImageLimits(p, kAllUsed);
        const bool fits = c.what.IsEmpty() && c.whatId == 0;
        EXPECT_EQ(r.bFits, fits);
        EXPECT_EQ(r.strWhat, c.what);
        EXPECT_EQ(r.nWhatId, c.whatId);
        EXPECT_EQ(r.nFormat, fits ? 0u : kStrOldTableLimit);
        // An unused entry is not looked at.
        EXPECT_TRUE(CheckOldImageLimits(p, [](LadTable, int) { return false; }).bFits);
    }
    // Timers are tested before counters, whatever their numbers.
    CLadProgram p;
    TableEntry(p, LadTable::C, 1, 10)[1] = 0;
    TableEntry(p, LadTable::T, 15, 10)[1] = 0x81;
    EXPECT_EQ(CheckOldImageLimits(p, kAllUsed).strWhat, "TIMER");
}

TEST(OldImageLimits, LinesTwoHundredToTwoNinetyNine) {
    // Content beyond line 199, even a link alone, fails without a message; a later test's message still wins.
    CLadProgram p;
    p.m_links[250 * kNarrowLineBytes + 2] = 3;
    OldImageLimits r = CheckOldImageLimits(p, kAllUsed);
    EXPECT_FALSE(r.bFits);
    EXPECT_EQ(r.nFormat, 0u);
    PutNarrowCell(p, 260, 3, "\x07Q01");
    TableEntry(p, LadTable::G, 1, 10)[1] = 0x72;
    r = CheckOldImageLimits(p, kAllUsed);
    EXPECT_FALSE(r.bFits);
    EXPECT_EQ(r.strWhat, "G");
    // A link byte of 1 is no content; line 199 is the older relay's last.
    CLadProgram q;
    q.m_links[250 * kNarrowLineBytes + 2] = 1;
    PutNarrowCell(q, 199, 3, "\x07Q01");
    EXPECT_TRUE(CheckOldImageLimits(q, kAllUsed).bFits);
}

} // namespace
} // namespace lad
