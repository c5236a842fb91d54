// The display screens' upkeep after an edit: the fields of blocks no coil uses any more, or not set up, are
// blanked by the block's mode; row fields by the row, embedded fields by their bytes. Screens are written and
// checked byte by byte.
#include "lad/sim/ScreenUpkeep.h"

#include "LadSimSupport.h"

#include <string>

namespace lad::test {
namespace {

class ScreenUpkeepTest : public LadSimTest {
protected:
    ScreenUpkeepTest() {
        // Used with a mode: T01 (1), C01 (8), C02 (3), C04 (9), G01 (4), R01 (1); used, not set up: T03;
        // set up, no coil: T02, R02.
        int line = 0;
        for (const char* coil : {"T01", "T03", "C01", "C02", "C04", "G01", "R01"})
            Line(line++, {"I01"}, coil);
        Mode(LadTable::T, 1, 1);
        Mode(LadTable::T, 2, 1);
        Mode(LadTable::T, 3, 0);
        Mode(LadTable::C, 1, 8);
        Mode(LadTable::C, 2, 3);
        Mode(LadTable::C, 4, 9);
        Mode(LadTable::G, 1, 4);
        Mode(LadTable::R, 1, 1);
        Mode(LadTable::R, 2, 1);
    }
    void Mode(LadTable t, int n, int mode) { Entry(t, 10, n)[1] = (BYTE)(mode << 4 | 5); }
    // Screen s's 70 bytes as a string (its rows are bytes 0-15, 16-31, 32-47, 48-63).
    std::string Screen(int s) const { return std::string((const char*)p.m_hmiPages[s], kHmiPageBytes); }
    void SetRow(int s, int row, const std::string& bytes) {
        std::memcpy(p.m_hmiPages[s] + kHmiRowBytes * row, bytes.data(), bytes.size());
    }
    void Upkeep() {
        LadBlockUsed used;
        UpkeepDisplayScreens(p, used);
    }
};

// A 16-byte row field: marker, letter, number, a byte, the format at byte 5, then text.
std::string RowField(char marker, const char* block, char format) {
    std::string r = std::string(1, marker) + block + "x" + format + "Value    ";
    r.resize(kHmiRowBytes, ' ');
    return r;
}
const std::string kBlankRow(kHmiRowBytes, ' ');
// A row's bytes, blank-filled to its 16.
std::string Row(std::string bytes) {
    bytes.resize(kHmiRowBytes, ' ');
    return bytes;
}

TEST_F(ScreenUpkeepTest, RowFieldsGoByUseModeAndFormat) {
    struct Case {
        const char* what;
        char marker;
        const char* block;
        char format;
        bool kept;
    } cases[] = {
        {"a used timer with a mode", '\xF0', "T01", '1', true},
        {"a timer no coil uses", '\xF0', "T02", '1', false},
        {"a used timer not set up", '\xF1', "T03", '1', false},
        {"a counter in mode 3, format 1", '\xF0', "C02", '1', true},
        {"a counter in mode 3, format 2", '\xF0', "C02", '2', false},
        {"a counter in mode 8, format 3", '\xF0', "C01", '3', true},
        {"a clock switch in mode 4, format 2", '\xF0', "G01", '2', false},
        {"a clock switch in mode 4, format 1", '\xF1', "G01", '1', true},
        {"a comparator in use", '\xF0', "R01", '1', true},
        {"a letter the upkeep leaves (H)", '\xF0', "H05", '1', true},
        {"a number past the table (ZZ)", '\xF0', "TZZ", '1', false},
    };
    for (const Case& c : cases) {
        SetRow(3, 1, RowField(c.marker, c.block, c.format));
        const std::string before = Screen(3);
        Upkeep();
        std::string want = before;
        if (!c.kept)
            want.replace(kHmiRowBytes, kHmiRowBytes, kBlankRow);
        EXPECT_EQ(Screen(3), want) << c.what;
    }
}

TEST_F(ScreenUpkeepTest, AnUnusedComparatorRowTakesEveryComparatorRowOfItsScreen) {
    SetRow(5, 0, RowField('\xF0', "R01", '1'));
    SetRow(5, 1, RowField('\xF1', "R01", '1'));
    SetRow(5, 2, RowField('\xF0', "R02", '1'));
    SetRow(5, 3, RowField('\xF0', "R01", '1'));
    SetRow(6, 0, RowField('\xF0', "R01", '1'));
    Upkeep();
    EXPECT_EQ(Screen(5).substr(0, 64), kBlankRow + RowField('\xF1', "R01", '1') + kBlankRow + kBlankRow);
    EXPECT_EQ(Screen(6).substr(0, 16), RowField('\xF0', "R01", '1')) << "other screens keep theirs";

    // An unused comparator in a 0xF1 row blanks that row alone.
    SetRow(7, 0, RowField('\xF0', "R01", '1'));
    SetRow(7, 1, RowField('\xF1', "R02", '1'));
    Upkeep();
    EXPECT_EQ(Screen(7).substr(0, 32), RowField('\xF0', "R01", '1') + kBlankRow);
}

TEST_F(ScreenUpkeepTest, EmbeddedFieldsAreBlankedOrMarkedByTheirBlocksMode) {
    struct Case {
        const char* what;
        std::string row, want;
    } cases[] = {
        {"a used timer stays", "ab\xF2T01xyz      ", "ab\xF2T01xyz      "},
        {"an unused timer: five blanks", "ab\xF2T02xyz      ", "ab     yz      "},
        {"a used timer not set up: five blanks", "\xF2T03xy\xF2T01xy    ", "     y\xF2T01xy    "},
        {"a clock switch in use stays", "\xF2G01xyz        ", "\xF2G01xyz        "},
        {"an unused counter: six blanks", "ab\xF2" "C03xyz     ", "ab      z     "},
        {"a counter in mode 8: its two format bytes blank", "ab\xF2" "C01xyz     ", "ab\xF2" "C01  z     "},
        {"a counter in mode 3: its format bytes '#'", "ab\xF2" "C02xyz     ", "ab\xF2" "C02##z     "},
        {"a counter in mode 9 stays", "ab\xF2" "C04xyz     ", "ab\xF2" "C04xyz     "},
        {"another letter is skipped a byte at a time", "\xF2Q\xF2T02xyzw      ", "\xF2Q     yzw      "},
    };
    for (const Case& c : cases) {
        SetRow(9, 2, Row(c.row));
        Upkeep();
        EXPECT_EQ(Screen(9).substr(32, 16), Row(c.want)) << c.what;
    }
}

TEST_F(ScreenUpkeepTest, AFieldAtTheEndOfTheLastRowReachesIntoTheRecordsTail) {
    // An unused counter at byte 63 clears bytes 63-68; byte 69 and the earlier rows stay.
    BYTE* page = p.m_hmiPages[31];
    for (int i = 0; i < kHmiPageBytes; ++i)
        page[i] = (BYTE)('a' + i % 26);
    page[63] = 0xF2;
    std::memcpy(page + 64, "C03", 3);
    std::string want = Screen(31);
    want.replace(63, 6, "      ");
    Upkeep();
    EXPECT_EQ(Screen(31), want);
}

TEST_F(ScreenUpkeepTest, ScreenZeroIsNoScreenAndUsedFlagsAreMarked) {
    SetRow(0, 0, RowField('\xF0', "T02", '1'));
    const std::string before = Screen(0);
    LadBlockUsed used;
    UpkeepDisplayScreens(p, used);
    EXPECT_EQ(Screen(0), before);
    EXPECT_TRUE(used.Used(kKindT, 1));
    EXPECT_FALSE(used.Used(kKindT, 2));
    EXPECT_TRUE(used.Used(kKindG, 1));
}

} // namespace
} // namespace lad::test
