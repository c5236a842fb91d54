// Operand texts of stored parameters (both codings, every digit count), the comment lookups of cells, loose
// bytes and kinds, and the used-operand rows with their counters.
#include "lad/program/OperandText.h"
#include "lad/program/Usage.h"

#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lad;

namespace {

TEST(OperandName, WorkedBytes) {
    struct Case {
        BYTE b[3];
        int digits, form;
        const char* text;
    } cases[] = {
        // Form 1 (parameter references), padded.
        {{0xB3, 0x00, 0x00}, 4, 1, " T03"},
        {{0xE5, 0x00, 0x00}, 4, 1, " T15"},
        {{0xF2, 0x00, 0x00}, 4, 1, " C12"},
        {{0xA0, 0x04, 0x07}, 4, 1, "AS07"},
        {{0xA0, 0x01, 0x1F}, 4, 1, "AT1F"},
        {{0xA0, 0x08, 0x02}, 6, 1, "AR02  "},
        {{0xA0, 0x09, 0x02}, 4, 1, "0000"},
        {{0xA0, 0x00, 0x02}, 6, 1, "000000"},
        {{0x12, 0x34, 0x00}, 4, 1, "1234"},
        {{0xB3, 0x00, 0x00}, 6, 1, " T03  "},
        {{0x01, 0x23, 0x45}, 6, 1, "012345"},
        {{0x01, 0x23, 0x45}, 5, 1, "12345"},
        {{0xA5, 0x00, 0x00}, 4, 1, " A05"},
        {{0xC1, 0x00, 0x00}, 4, 1, " C01"},
        {{0xD3, 0x00, 0x00}, 4, 1, " V03"},
        {{0x12, 0x34, 0x00}, 3, 1, ""},
        // Form 2 (value slots), not padded.
        {{0x01, 0x23, 0x45}, 5, 2, "12345"},
        {{0x11, 0x23, 0x45}, 5, 2, "-12345"},
        {{0x92, 0x05, 0x00}, 5, 2, "AS05"},
        {{0x20, 0x03, 0x00}, 5, 2, " V03"},
        {{0x30, 0x1F, 0x00}, 5, 2, " A1F"},
        {{0x40, 0x02, 0x00}, 5, 2, " T02"},
        {{0x50, 0x02, 0x00}, 5, 2, " C02"},
        {{0x60, 0x02, 0x00}, 5, 2, "AT02"},
        {{0x70, 0x04, 0x00}, 5, 2, "AQ04"},
        {{0x80, 0xF0, 0x00}, 5, 2, "DRF0"},
        {{0xA0, 0x02, 0x00}, 5, 2, "MD02"},
        {{0xB0, 0x02, 0x00}, 5, 2, "PI02"},
        {{0xC0, 0x02, 0x00}, 5, 2, "MX02"},
        {{0xD0, 0x0F, 0x00}, 5, 2, "AR0F"},
        {{0xE0, 0x00, 0x00}, 5, 2, ""},
        {{0xFF, 0x00, 0x00}, 5, 2, ""},
        {{0x10, 0x12, 0x00}, 4, 2, "-0012"},
        {{0x09, 0x99, 0x99}, 6, 2, "099999"},
        {{0x01, 0x23, 0x45}, 7, 2, ""},
        // Other forms.
        {{0x01, 0x23, 0x45}, 5, 0, ""},
        {{0x01, 0x23, 0x45}, 5, 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OperandName(c.b, c.digits, c.form), c.text)
            << std::hex << (int)c.b[0] << ' ' << (int)c.b[1] << ' ' << (int)c.b[2] << " digits " << std::dec
            << c.digits << " form " << c.form;
}

// A program whose comment store holds one comment per family the lookups can name.
class CellNotes : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* op : {"T0A", "T1F", "MD05", "D05", "PI03", "I03", "MU02", "U02", "R01", "S01", "X01",
                               "I01", "AR04", "DR04", "R04", "AS06", "S06", "MX07", "X07", "M07", "C02",
                               "G02", "H02", "L02", "N02", "P01", "Q02", "Y02", "Z02", "DR01"})
            p.m_notes.SetNote(op, CString("note ") + op);
    }
    CString Bytes(const char* four) { return GetCellNoteFromBytes(p, four); }
    CLadProgram p;
};

TEST_F(CellNotes, FamiliesOfLetterAndByteBefore) {
    struct Case {
        const char* bytes; // the byte before, the letter, two digits
        const char* note;
    } cases[] = {
        {" t0a", "note T0A"},  {" T0A", "note T0A"},  {" t1F", "note T1F"},  {" T1f", "note T1F"},
        {"MD05", "note MD05"}, {"md05", "note MD05"}, {" D05", ""},          {"AD05", ""},
        {"PI03", "note PI03"}, {"pI03", "note PI03"}, {" I03", "note I03"},  {"MU02", "note MU02"},
        {"Mu02", ""},          {" U02", ""},          {"AR04", "note AR04"}, {"aR04", "note AR04"},
        {"DR04", "note DR04"}, {" R04", "note R04"},  {"AS06", "note AS06"}, {" S06", "note S06"},
        {"MX07", "note MX07"}, {" X07", "note X07"},  {" M07", "note M07"},  {" C02", "note C02"},
        {" g02", "note G02"},  {" H02", "note H02"},  {" L02", "note L02"},  {" N02", "note N02"},
        {" P01", "note P01"},  {" Q02", "note Q02"},  {" Y02", "note Y02"},  {" z02", "note Z02"},
        {" A02", ""},          {" B02", ""},          {" E02", ""},          {" -02", ""},
        {" 102", ""},          {"  02", ""},          {" T  ", ""},          {" TG1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(c.bytes), c.note) << '"' << c.bytes << '"';
}

TEST_F(CellNotes, CellsOfTheGridAndPositionZero) {
    // At position 0 there is no byte before the letter: one-letter families only.
    struct Case {
        char letter;
        const char* note;
    } atZero[] = {{'R', "note R01"}, {'S', "note S01"}, {'X', "note X01"}, {'I', "note I01"}, {'D', ""}, {'U', ""}};
    for (const Case& c : atZero) {
        std::memcpy(p.m_cells, "x01 ", 4);
        p.m_cells[0] = c.letter;
        EXPECT_EQ(GetCellNote(p, 0), c.note) << c.letter;
    }
    // A coil cell's letter is its byte 1, the byte before it the coil's first letter.
    std::memcpy(p.m_cells + 12, "DR01", 4);
    EXPECT_EQ(GetCellNote(p, 13), "note DR01");
    EXPECT_EQ(GetCellNote(p, -1), "");
    EXPECT_EQ(GetCellNote(p, kCellPlaneBytes - 1), "");
    EXPECT_EQ(GetCellNote(p, kCellPlaneBytes - 3), "");
}

TEST_F(CellNotes, KindAndIndex) {
    EXPECT_EQ(GetOperandNote(p, 7, 9), "note T0A");
    EXPECT_EQ(GetOperandNote(p, 31, 0), "note DR01");
    EXPECT_EQ(GetOperandNote(p, 32, 0), "note S01");
    EXPECT_EQ(GetOperandNote(p, 32, 0), Bytes(" S01"));
    EXPECT_EQ(GetOperandNote(p, 21, 4), "note MD05");
    for (int kind : {0, 11, 15, 16, 17, 18, 19, 25, 27, 28, 29, 30, 33, 35, -1, 1000})
        EXPECT_EQ(GetOperandNote(p, kind, 1), "") << kind;
    EXPECT_EQ(GetOperandNote(p, 7, -1), "");
    struct Letters {
        int kind;
        const char* letters;
    } letters[] = {{1, "I"},  {2, "X"},  {3, "Z"},   {4, "Q"},   {5, "Y"},   {6, "M"},   {7, "T"},   {8, "C"},
                   {9, "R"},  {10, "G"}, {12, "H"},  {13, "P"},  {14, "L"},  {20, "AS"}, {21, "MD"}, {22, "PI"},
                   {23, "MX"}, {24, "AR"}, {26, "N"}, {31, "DR"}, {32, "S"}, {34, "MU"}};
    for (const Letters& l : letters) {
        ASSERT_NE(KindFamilyLetters(l.kind), nullptr) << l.kind;
        EXPECT_STREQ(KindFamilyLetters(l.kind), l.letters);
    }
}

// A 4-cell program with the given cells written at (line, cell).
struct Placed {
    int line, cell;
    const char* text;
};
CLadProgram ProgramWith(std::initializer_list<Placed> cells, bool wide = false) {
    CLadProgram p;
    if (wide) {
        p.m_bWideLines = 1;
        p.SetGridGeometry();
        std::memset(p.m_cells, ' ', sizeof p.m_cells);
    }
    for (const Placed& c : cells)
        std::memcpy(p.m_cells + p.CellOffset(c.line, c.cell), c.text, 4);
    return p;
}

// A row of the given length with '*' at the positions.
CString Marks(UsageRow row, std::initializer_list<int> positions) {
    CString s(' ', kUsageRowLength[row]);
    for (int pos : positions)
        s.SetAt(pos, '*');
    return s;
}

TEST(UsageStrings, RowsAndCounters) {
    // Number n marks position n + 1 (under its digit in the label row).
    struct Case {
        const char* name;
        std::vector<Placed> cells;
        UsageRow row;
        std::initializer_list<int> marked;
        int freeCells;
        int dCount = 0;
    } cases[] = {
        {"empty", {}, kUsedI, {}, 1200},
        {"P01 alone", {{0, 3, " P01"}}, kUsedQ, {13}, 1199},
        {"P02", {{0, 3, " P02"}}, kUsedQ, {}, 1199},
        {"pulse timer 5", {{0, 3, "PT05"}}, kUsedT, {6, 7}, 1199},
        {"pulse timer 15", {{0, 3, "PT0F"}}, kUsedT, {16}, 1199},
        {"timer 16 not marked", {{0, 3, " T10"}}, kUsedT, {}, 1199},
        {"contacts, I13 beyond", {{0, 0, "I01"}, {0, 1, "i0C"}, {1, 0, "I0D"}}, kUsedI, {2, 13}, 1197},
        {"Q 8 and 9", {{0, 3, " Q08"}, {1, 3, " Q09"}}, kUsedQ, {9}, 1198},
        {"M 15 and 16", {{0, 0, "M0F"}, {1, 0, "M10"}}, kUsedM, {16}, 1198},
        {"L 8 and 9", {{0, 3, " L08"}, {1, 3, " L09"}}, kUsedL, {9, 10}, 1198},
        {"Z 4 and 5", {{0, 0, "Z04"}, {0, 1, "Z05"}}, kUsedZ, {5}, 1198},
        {"AR and DR are no R", {{0, 3, "AR01"}, {1, 3, "DR01"}}, kUsedR, {}, 1198},
        {"MX is no X", {{0, 3, "MX01"}, {1, 0, "X01"}}, kUsedX, {2}, 1198},
        {"PI is no I", {{0, 3, "PI01"}}, kUsedI, {}, 1199},
        {"D contacts, MD none", {{0, 0, "D01"}, {0, 1, "d02"}, {1, 3, "MD01"}}, kUsedI, {}, 1197, 2},
        {"bad digits", {{0, 0, "I  "}, {0, 3, " Tzz"}}, kUsedI, {}, 1198},
        {"spare never", {{0, 0, "N01"}}, kUsedSpare, {}, 1199},
    };
    for (const Case& c : cases) {
        CLadProgram p;
        for (const Placed& pl : c.cells)
            std::memcpy(p.m_cells + p.CellOffset(pl.line, pl.cell), pl.text, 4);
        const LadUsage u = ProgramUsage(p);
        EXPECT_EQ(u.rows[c.row], Marks(c.row, c.marked)) << c.name;
        EXPECT_EQ(u.nFreeCells, c.freeCells) << c.name;
        EXPECT_EQ(u.nDCount, c.dCount) << c.name;
        for (int r = 0; r < kUsageRows; ++r)
            EXPECT_EQ(u.rows[r].GetLength(), kUsageRowLength[r]);
    }
}

TEST(UsageStrings, GridShapes) {
    // Six cells a line: 200 lines x 6; the coil is cell 5.
    CLadProgram wide = ProgramWith({{0, 4, "I02 "}, {199, 5, " Q01"}}, true);
    LadUsage u = ProgramUsage(wide);
    EXPECT_EQ(u.nFreeCells, 1198);
    EXPECT_EQ(u.rows[kUsedI], Marks(kUsedI, {3}));
    EXPECT_EQ(u.rows[kUsedQ], Marks(kUsedQ, {2}));
    // A basic model: 200 lines of four; cells past the grid are not read.
    CLadProgram basic = ProgramWith({{250, 0, "I01 "}});
    basic.m_bBasicModel = 1;
    basic.SetGridGeometry();
    u = ProgramUsage(basic);
    EXPECT_EQ(u.nFreeCells, 800);
    EXPECT_EQ(u.rows[kUsedI], Marks(kUsedI, {}));
}

TEST(UsageStrings, ADigitThatIsNoHexDigitMarksNothing) {
    // A damaged file opened: a high digit 1 with a blank for the low one reads 1 x 16 + (-1) = 15 digit by
    // digit, which would mark number 15 (position 16) of the 18-wide rows and name H block 15. The cell names
    // no operand (its comment is none either), so nothing is marked; D contacts count without a number.
    CLadProgram damaged = ProgramWith({{0, 0, "M1 -"},
                                       {0, 1, "c1x-"},
                                       {0, 2, "D  -"},
                                       {0, 3, "PT1 "},
                                       {1, 0, "R1 -"},
                                       {1, 1, "G1 -"},
                                       {1, 3, " H1 "},
                                       {2, 3, " P  "}});
    CLadProgram opened;
    lad::CliDocFields doc;
    ASSERT_TRUE(ladtest::ReadFromBytes(ladtest::AssembleCurrent(damaged, {}).bytes, opened, doc).Ok());
    const LadUsage u = ProgramUsage(opened);
    for (UsageRow row : {kUsedM, kUsedT, kUsedC, kUsedR, kUsedG, kUsedH, kUsedQ})
        EXPECT_EQ(u.rows[row], Marks(row, {})) << row;
    EXPECT_EQ(u.hNamed[15], 0);
    EXPECT_EQ(u.nDCount, 1);
    EXPECT_EQ(u.nFreeCells, 1200 - 8);
    EXPECT_EQ(GetCellNote(opened, opened.CellOffset(0, 0)), CString());
}

TEST(UsageStrings, AContactStartingALineIsNoTwoLetterBlock) {
    // The byte before a line's first contact is the last digit of the line above's coil: after T0A it is 'A',
    // after M0D 'D', which with the contact's letter R or S spelled AR, DR or AS. A contact is never such a
    // block: R01 there is the clock switch R01, marked in the R row with R01's comment, on both line widths.
    struct Case {
        bool wide;
        const char* coilAbove;
        const char* contact;
        const char* operand; // the contact's operand, whose comment the cell shows
        const char* block;   // the block the bytes spelled across the line boundary
        int rPos;            // its R row mark (none for S)
    } cases[] = {
        {false, "\aT0A", "R01-", "R01", "AR01", 2},
        {false, "\aM0D", "r02-", "R02", "DR02", 3},
        {false, "\aC1A", "S01-", "S01", "AS01", -1},
        {true, "\aT0A", "R05-", "R05", "AR05", 6},
    };
    for (const Case& c : cases) {
        const int cells = c.wide ? 6 : 4;
        CLadProgram p = ProgramWith({{0, cells - 1, c.coilAbove}, {1, 0, c.contact}}, c.wide);
        p.m_notes.SetNote(c.operand, "the contact's own");
        p.m_notes.SetNote(c.block, "a block's");
        CLadProgram opened;
        lad::CliDocFields doc;
        ASSERT_TRUE(ladtest::ReadFromBytes(ladtest::AssembleCurrent(p, {}).bytes, opened, doc).Ok())
            << c.operand;
        EXPECT_EQ(GetCellNote(opened, opened.CellOffset(1, 0)), CString("the contact's own")) << c.operand;
        const LadUsage u = ProgramUsage(opened);
        EXPECT_EQ(u.rows[kUsedR], c.rPos < 0 ? Marks(kUsedR, {}) : Marks(kUsedR, {c.rPos})) << c.operand;
    }
}

TEST(UsageStrings, HBlocksNamedOnlyOneToThirtyOne) {
    CLadProgram p = ProgramWith({{0, 3, " H01"}, {1, 3, " H1F"}, {2, 3, " H20"}, {3, 3, " HFF"}, {4, 3, " H00"}});
    const LadUsage u = ProgramUsage(p);
    EXPECT_EQ(u.hNamed[1], 1);
    EXPECT_EQ(u.hNamed[31], 1);
    EXPECT_EQ(u.hNamed[0], 0);
    EXPECT_EQ(u.rows[kUsedH], Marks(kUsedH, {1, 2}));
}

} // namespace
