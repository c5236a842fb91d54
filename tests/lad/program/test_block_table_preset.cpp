// The block-table dialog's preset from a coil cell and a placing tool, on cells written by hand: the page,
// number and coil function byte it opens on, and the tools a model lacks.
#include "lad/program/BlockTablePreset.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lad;

namespace {

// A 4-cell program with one coil cell on line 2.
struct PresetCase {
    const char* name;
    const char cell[5];
    int tool;
    int modelCode;
    bool basic;
    bool run;
    int origKind;
    int origNumber;
    int kind;
    int mode;
    int number;
};

TEST(PresetBlockTable, Cases) {
    const PresetCase cases[] = {
        // The cell's own element: a timer coil, a set coil, an AS block (two letters, its function byte 'A').
        {"timer", "\x07T1F", 0, 0xFF, false, true, kKindT, 0x1F, kKindT, 7, 0x1F},
        {"set Q", "\xE2Q03", 0, 0xFF, false, true, kKindQ, 3, kKindQ, 0xE2, 3},
        {"AS block", "AS0A", 0, 0xFF, false, true, kKindAS, 10, kKindAS, 'A', 10},
        // An empty coil cell opens the blank page.
        {"empty", "    ", 0, 0xFF, false, true, kKindBlankCoil, -1, kKindBlankCoil, ' ', -1},
        // Damaged numbers open on element 01: beyond the list (T20 of 31), a basic model's T10 (15), no hex.
        {"beyond list", "\x07T20", 0, 0xFF, false, true, kKindT, 0x20, kKindT, 7, 1},
        {"basic beyond 15", "\x07T10", 0, 0xFF, true, true, kKindT, 0x10, kKindT, 7, 1},
        {"basic within 15", "\x07T0F", 0, 0xFF, true, true, kKindT, 0x0F, kKindT, 7, 0x0F},
        {"not hex", "\x07TZ1", 0, 0xFF, false, true, kKindT, -1, kKindT, 7, 1},
        {"zero", "\x07M00", 0, 0xFF, false, true, kKindM, 0, kKindM, 7, 1},
        // The data link has L1-L8 of its 31 table entries: L09 and L1F open on L01 like any damaged number.
        {"L00", "\x07L00", 0, 0x20, false, true, kKindL, 0, kKindL, 7, 1},
        {"L01", "\x07L01", 0, 0x20, false, true, kKindL, 1, kKindL, 7, 1},
        {"L08", "\x07L08", 0, 0x20, false, true, kKindL, 8, kKindL, 7, 8},
        {"L09", "\x07L09", 0, 0x20, false, true, kKindL, 9, kKindL, 7, 1},
        {"L1F", "\x07L1F", 0, 0x20, false, true, kKindL, 0x1F, kKindL, 7, 1},
        // A placing tool opens its own page on element 01 with the plain coil byte, whatever the cell holds.
        {"counter tool", "\x07T05", kKindC, 0xFF, false, true, kKindT, 5, kKindC, 7, 1},
        {"MU tool, link model", "    ", kKindMU, 0x20, false, true, kKindBlankCoil, -1, kKindMU, 7, 1},
        // P needs the PWM bit, L and MU the data link bit.
        {"P tool, no PWM", "    ", kKindP, 0x20, false, false, kKindBlankCoil, -1, 0, 0, 0},
        {"L tool, no link", "    ", kKindL, 0x04, false, false, kKindBlankCoil, -1, 0, 0, 0},
        {"MU tool, no link", "    ", kKindMU, 0x04, false, false, kKindBlankCoil, -1, 0, 0, 0},
        // A tool without a coil (a contact, the line tool) counts as none: the cell's element.
        {"contact tool",
         "\x07"
         "C02",
         kKindI, 0xFF, false, true, kKindC, 2, kKindC, 7, 2},
        {"line tool",
         "\x07"
         "C02",
         kToolLine, 0xFF, false, true, kKindC, 2, kKindC, 7, 2},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLadProgram program;
        program.m_bBasicModel = c.basic ? 1 : 0;
        std::memset(program.m_cells, ' ', sizeof program.m_cells);
        const int pos = program.CellOffset(2, 3);
        std::memcpy(program.m_cells + pos, c.cell, 4);
        const BlockTablePreset p = PresetBlockTable(program, pos, c.tool, c.modelCode);
        EXPECT_EQ(p.bRun, c.run);
        EXPECT_EQ(p.nOrigKind, c.origKind);
        EXPECT_EQ(p.cCellLetter, (BYTE)c.cell[1]);
        EXPECT_EQ(p.nOrigNumber, c.origNumber);
        if (!c.run)
            continue;
        EXPECT_EQ(p.nKind, c.kind);
        EXPECT_EQ(p.cCellMode, c.mode);
        EXPECT_EQ(p.nNumber, c.number);
        EXPECT_EQ(p.nLine, 2);
    }
}

TEST(PresetBlockTable, PositionOutsideThePlaneReadsTheFirstCell) {
    CLadProgram program;
    std::memset(program.m_cells, ' ', sizeof program.m_cells);
    std::memcpy(program.m_cells, "\x07G04", 4);
    for (int pos : {-4, kCellPlaneBytes - 3, kCellPlaneBytes, 1 << 30}) {
        SCOPED_TRACE(pos);
        const BlockTablePreset p = PresetBlockTable(program, pos, 0, 0xFF);
        EXPECT_EQ(p.nKind, kKindG);
        EXPECT_EQ(p.nNumber, 4);
        EXPECT_EQ(p.nLine, 0);
    }
}

} // namespace
