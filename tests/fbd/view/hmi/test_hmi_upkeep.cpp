// The upkeep of HMI screen fields after blocks were deleted or changed: what is blanked (codes only) and
// what stays, for every kind of reference, on screens written cell by cell.
#include "HmiTestSupport.h"

#include "fbd/view/hmi/HmiReferences.h"

#include <cstring>
#include <string>

namespace fbd::test {
namespace {

class HmiUpkeep : public ::testing::Test {
protected:
    OwnedBlocks blocks;
    CHMI* h = nullptr;
    void SetUp() override {
        h = &blocks.Add<CHMI>(10, "H01");
        std::memset(h->m_screen, ' ', 64);
        for (int i = 0; i < 64; ++i)
            h->m_nCellGlyph[i] = 400 + i;
    }
    // Writes text into the screen's codes from a cell ('~' stands for a marker byte given separately).
    void Put(int cell, const std::string& text) { std::memcpy(h->m_screen + cell, text.data(), text.size()); }
    void Mark(int cell, BYTE code) { h->m_screen[cell] = (char)code; }
    std::string Row(int r) { return std::string(h->m_screen + 16 * r, 16); }
    void Run() {
        for (int n = 1; n <= 31; ++n)
            UpdateHmiReferences(blocks, n);
    }
    CTimer& Timer(const char* symbol, int number, int mode = 0) {
        auto& t = blocks.Add<CTimer>(20, symbol);
        t.m_nTimerNo = number, t.m_nMode = mode;
        return t;
    }
};

TEST_F(HmiUpkeep, DeletedTimerIsBlankedInFieldsAndRows) {
    Timer("B001", 1);
    Mark(0, 0xF2), Put(1, "T03#"), Put(5, "ab"), Mark(8, 0xF2), Put(9, "T01#");
    Mark(16, 0xF1), Put(17, "T03 1");
    Mark(32, 0xF0), Put(33, "T01 1");
    Run();
    EXPECT_EQ(Row(0), std::string("     ab ") + std::string("\xF2") + "T01#   ");
    EXPECT_EQ(Row(1), std::string(16, ' '));
    EXPECT_EQ((BYTE)Row(2)[0], 0xF0);
    // Only the codes change.
    EXPECT_EQ(h->m_nCellGlyph[0], 400);
    EXPECT_EQ(h->m_nCellGlyph[16], 416);
}

TEST_F(HmiUpkeep, CounterParameterRowsFollowTheMode) {
    auto& c = blocks.Add<CCounter>(21, "B001");
    c.m_nCounterNo = 2, c.m_nMode = 7; // the 1 kHz compare counter
    Mark(0, 0xF0), Put(1, "C02 2");
    Run();
    EXPECT_EQ((BYTE)Row(0)[0], 0xF0);
    c.m_nMode = 0;
    Run();
    EXPECT_EQ(Row(0), std::string(16, ' '));
}

// Counter 1's current value field (six cells) at column 0 with "ok" behind it; counter 1 is gone and the 1
// kHz compare counter B002 (number 2) is the diagram's last counter. All six cells are blanked, whatever the
// other counter's mode (no '#' of the field is left for the relay to show as text); "ok" stays. Counter 2's
// own four-cell field, refused because a counter in mode 9 comes first in the list, is blanked over its four
// cells only: "xy" behind it stays.
TEST_F(HmiUpkeep, CounterFieldIsBlankedOverItsOwnCounterFieldWidth) {
    auto& c = blocks.Add<CCounter>(21, "B002");
    c.m_nCounterNo = 2, c.m_nMode = 7;
    Mark(0, 0xF2), Put(1, "C01##"), Put(6, "ok");
    Run();
    EXPECT_EQ(Row(0), std::string(6, ' ') + "ok" + std::string(8, ' '));

    auto& special = blocks.Add<CCounter>(21, "B003");
    special.m_nCounterNo = 3, special.m_nMode = 8;
    std::swap(blocks.m_blocks[1], blocks.m_blocks[2]); // B003 before B002
    Mark(16, 0xF2), Put(17, "C02xy");
    Run();
    EXPECT_EQ(Row(1), std::string(4, ' ') + "xy" + std::string(10, ' '));
}

// Fields of counter 2, a 1 kHz compare counter behind a counter in mode 9, so every one is dropped. A field
// written six cells wide while counter 2 was in another mode still holds its two '#': they are the field's
// and go with it, also the first '#' alone when a character was typed over the second. Text behind a
// four-cell field stays, a '#' in it too.
TEST_F(HmiUpkeep, CompareCounterFieldWrittenSixCellsWideIsBlankedWhole) {
    auto& special = blocks.Add<CCounter>(21, "B001");
    special.m_nCounterNo = 3, special.m_nMode = 8;
    auto& c = blocks.Add<CCounter>(21, "B002");
    c.m_nCounterNo = 2, c.m_nMode = 7;
    const struct {
        const char* written; // after the 0xF2 marker, from column 1
        const char* left;    // the row after the upkeep
    } rows[] = {
        {"C02##ok", "      ok        "},
        {"C02#xy", "     xy         "},
        {"C02ab#", "    ab#         "},
    };
    for (int r = 0; r < 3; ++r)
        Mark(16 * r, 0xF2), Put(16 * r + 1, rows[r].written);
    // At column 10 the six-cell form ends the row.
    Put(48, "z"), Mark(58, 0xF2), Put(59, "C02##");
    Run();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Row(r), rows[r].left) << rows[r].written;
    EXPECT_EQ(Row(3), "z" + std::string(15, ' '));
}

TEST_F(HmiUpkeep, ModeEightTimerEndsTheFieldSearchButNotTheRowSearch) {
    Timer("B001", 5, 7);
    Timer("B002", 1);
    Mark(0, 0xF2), Put(1, "T01#");
    Mark(16, 0xF1), Put(17, "T01 1");
    Run();
    EXPECT_EQ(Row(0), std::string(16, ' '));
    EXPECT_EQ((BYTE)Row(1)[0], 0xF1);
}

// Where the scan goes on after a kept field decides which field behind it is examined: seven cells after a
// counter field whose last counter looked at is not a 1 kHz compare counter, four after one that is, six after
// a timer field, five after an analog input field. Each row ends in a field of a marker no block bears, which is
// blanked only where the scan reaches its marker.
TEST_F(HmiUpkeep, ScanGoesOnWhereTheKeptFieldSaysSo) {
    auto& plain = blocks.Add<CCounter>(21, "B001");
    plain.m_nCounterNo = 1, plain.m_nMode = 0;
    auto& compare = blocks.Add<CCounter>(21, "B002");
    compare.m_nCounterNo = 2, compare.m_nMode = 7;
    Timer("B003", 1);
    struct Case {
        const char* field; // the kept field after its 0xF2 marker
        const char* row;   // the row after the upkeep ('~' the marker)
    };
    const Case cases[] = {
        {"C01##", "~C01##~M05      "}, // scan on at 7: the marker at 6 is passed
        {"C02", "~C02            "},   // scan on at 4: the field at 4 is examined and blanked
        {"T01#", "~T01#~M05       "},  // scan on at 6: the marker at 5 is passed
        {"A01#", "~A01#           "},  // scan on at 5: the field at 5 is examined and blanked
    };
    for (int r = 0; r < 4; ++r) {
        const int width = (int)std::strlen(cases[r].field) + 1;
        Mark(16 * r, 0xF2), Put(16 * r + 1, cases[r].field);
        Mark(16 * r + width, 0xF2), Put(16 * r + width + 1, "M05");
    }
    Run();
    for (int r = 0; r < 4; ++r) {
        std::string want = cases[r].row;
        for (char& ch : want)
            if (ch == '~')
                ch = (char)0xF2;
        EXPECT_EQ(Row(r), want) << cases[r].field;
    }
}

TEST_F(HmiUpkeep, RenamedMarkerAndUnexaminedKinds) {
    blocks.Add(8, "M0B");
    Mark(0, 0xF2), Put(1, "M0A"), Mark(4, 0xF2), Put(5, "M0B"), Mark(8, 0xF2), Put(9, "A01#");
    Mark(16, 0xF1), Put(17, "M0A");
    Mark(32, 0xF2), Put(33, "O01##"), Mark(40, 0xF2), Put(41, "W01##");
    Run();
    EXPECT_EQ(Row(0), std::string("    ") + "\xF2" + "M0B" + "\xF2" + "A01#   ");
    EXPECT_EQ(Row(1), std::string(16, ' '));
    EXPECT_EQ(Row(2), std::string("\xF2") + "O01##  " + "\xF2" + "W01##  ");
}

TEST_F(HmiUpkeep, FieldsNeverReachIntoTheNextRow) {
    // A data register field at column 12 of the last row: blanked up to the screen's end.
    Mark(60, 0xF2), Put(61, "D07");
    // A four-cell field of a 1 kHz compare counter at column 12 of row 0 whose counter is gone, with a timer
    // row after it: the row stays whole.
    Timer("B001", 1);
    Mark(12, 0xF2), Put(13, "C09");
    Mark(16, 0xF1), Put(17, "T01 1");
    Run();
    EXPECT_EQ(Row(3), std::string(16, ' '));
    EXPECT_EQ(Row(0), std::string(16, ' '));
    EXPECT_EQ(Row(1), std::string("\xF1") + "T01 1" + std::string(10, ' '));
}

TEST_F(HmiUpkeep, NoScreenNoChange) {
    OwnedBlocks none;
    none.Add(20, "B001");
    UpdateHmiReferences(none, 1);
    Mark(0, 0xF2), Put(1, "D01###");
    h->m_strSymbol = "H02";
    UpdateHmiReferences(blocks, 1);
    EXPECT_EQ((BYTE)Row(0)[0], 0xF2);
}

// Whole-row items of the clock switch, comparator and data register kinds, and a second timer number: each
// row is kept or blanked whole by the block it names and, for a comparator, by whether its mode offers the
// parameter the row's digit asks for. Blocks in the mode that offers no item are passed over.
TEST_F(HmiUpkeep, RowItemsOfClockComparatorRegisterAndSecondTimer) {
    auto& rtcOff = blocks.Add<CRTC>(22, "B001");
    rtcOff.m_nRtcNo = 1, rtcOff.m_nMode = 4; // mode 5: passed over
    auto& rtc = blocks.Add<CRTC>(22, "B002");
    rtc.m_nRtcNo = 2, rtc.m_nMode = 0;
    auto& gOff = blocks.Add<CAnalogCompare>(23, "B003");
    gOff.m_nBlockNo = 3, gOff.m_nMode = 5; // mode 6: passed over
    auto& g = blocks.Add<CAnalogCompare>(23, "B004");
    g.m_nBlockNo = 3, g.m_nMode = 3; // mode 4: no second reference
    auto& dr = blocks.Add<CDR>(39, "B005");
    dr.m_nDrNo = 4;
    Timer("B006", 6, 6).m_nTimerNo2 = 7; // mode 7 with its second timer number 7
    struct Case {
        const char* item; // columns 1-5 after the 0xF0 marker
        bool kept;
    };
    const Case cases[] = {
        {"R01 1", false}, {"R02 1", true},  {"G03 2", false}, {"G03 1", true},
        {"D04 1", true},  {"D05 1", false}, {"T07 1", true},  {"T08 1", false},
    };
    for (const Case& c : cases) {
        std::memset(h->m_screen, ' ', 64);
        Mark(0, 0xF0), Put(1, c.item);
        Run();
        EXPECT_EQ((BYTE)Row(0)[0], c.kept ? 0xF0 : 0x20) << c.item;
        EXPECT_EQ(Row(0).substr(1, 5), c.kept ? std::string(c.item) : std::string(5, ' ')) << c.item;
    }
}

// In-row fields of the comparator and data register kinds: a comparator in mode 6 met first ends the search
// and blanks the field (six cells), a data register field is kept by its register; the scan goes on one cell
// after a comparator field, seven after a data register field.
TEST_F(HmiUpkeep, ComparatorAndRegisterFields) {
    auto& gOff = blocks.Add<CAnalogCompare>(23, "B001");
    gOff.m_nBlockNo = 9, gOff.m_nMode = 5;
    auto& g = blocks.Add<CAnalogCompare>(23, "B002");
    g.m_nBlockNo = 1, g.m_nMode = 0;
    auto& dr = blocks.Add<CDR>(39, "B003");
    dr.m_nDrNo = 2;
    Mark(0, 0xF2), Put(1, "G01##"), Put(6, "ab");
    Mark(16, 0xF2), Put(17, "D02##"), Put(22, "cd");
    Mark(32, 0xF2), Put(33, "D03##"), Put(38, "ef");
    Run();
    EXPECT_EQ(Row(0), std::string(6, ' ') + "ab" + std::string(8, ' '));
    EXPECT_EQ(Row(1), std::string("\xF2") + "D02##cd" + std::string(8, ' '));
    EXPECT_EQ(Row(2), std::string(6, ' ') + "ef" + std::string(8, ' '));
}

// Whole-row items of counters and bit operands: a counter in mode 9 is passed over and the next counter with
// the row's number decides (mode 8 keeps every parameter digit, another mode only the digits 0 and 1); a bit
// operand row is kept while a block of its letter's kind bears the name of columns 1-3.
TEST_F(HmiUpkeep, RowItemsOfCountersAndBitOperands) {
    auto& off = blocks.Add<CCounter>(21, "B010");
    off.m_nCounterNo = 2, off.m_nMode = 8; // mode 9: passed over
    auto& fast = blocks.Add<CCounter>(21, "B011");
    fast.m_nCounterNo = 2, fast.m_nMode = 7; // mode 8
    auto& plain = blocks.Add<CCounter>(21, "B012");
    plain.m_nCounterNo = 3, plain.m_nMode = 0; // mode 1
    auto& offOnly = blocks.Add<CCounter>(21, "B013");
    offOnly.m_nCounterNo = 5, offOnly.m_nMode = 8; // mode 9 and no other counter 5
    blocks.Add(2, "I01");
    blocks.Add(6, "X01");
    blocks.Add(9, "N01");
    blocks.Add(32, "Z01");
    struct Case {
        BYTE marker;
        const char* item; // columns 1-5
        bool kept;
    };
    const Case cases[] = {
        {0xF0, "C02 2", true},  {0xF0, "C02 3", true}, {0xF1, "C02 1", true},  {0xF0, "C03 1", true},
        {0xF0, "C03 2", false}, {0xF0, "C04 1", false}, {0xF0, "C05 1", false}, {0xF1, "I01  ", true},
        {0xF1, "X01  ", true},  {0xF1, "X02  ", false}, {0xF1, "N01  ", true},  {0xF1, "Z01  ", true},
        {0xF1, "Z02  ", false}, {0xF1, "M01  ", false},
    };
    for (const Case& c : cases) {
        std::memset(h->m_screen, ' ', 64);
        Mark(16, c.marker), Put(17, c.item), Put(22, "tail");
        Run();
        const std::string want =
            c.kept ? std::string(1, (char)c.marker) + c.item + "tail" + std::string(6, ' ') : std::string(16, ' ');
        EXPECT_EQ(Row(1), want) << c.item;
    }
}

} // namespace
} // namespace fbd::test
