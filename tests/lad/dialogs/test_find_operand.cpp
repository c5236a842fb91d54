// The ladder's search rules on a small grid with comment lines: the normalisation and check of typed operand
// texts as a table, the keys of a comment, the matches (coil, contacts, the 'M' rule), Find Next in both
// directions without wrap-around and Find All.
#include "lad/dialogs/FindOperand.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lad::test {
namespace {

TEST(FindOperand, NormalisationAndRanges) {
    const int kFull = 0x02 | 0x04 | 0x20; // no H, with P and L
    const struct {
        const char* typed;
        int model;
        const char* normal;
        int result;
    } cases[] = {
        {"I1", kFull, "I01", kOperandValid},        {"I01", kFull, "I01", kOperandValid},
        {"I1 ", kFull, "I01", kOperandValid},       {"I001", kFull, "I01", kOperandValid},
        {"i3", kFull, "i03", kOperandValid},        {"I0D", kFull, "I0D", kOperandInvalid},
        {"I00", kFull, "I00", kOperandInvalid},     {"Z4", kFull, "Z04", kOperandValid},
        {"Z5", kFull, "Z05", kOperandInvalid},      {"M3F", kFull, "M3F", kOperandValid},
        {"N40", kFull, "N40", kOperandInvalid},     {"T1F", kFull, "T1F", kOperandValid},
        {"T20", kFull, "T20", kOperandInvalid},     {"AS1", kFull, "AS01", kOperandValid},
        {"DRF0", kFull, "DRF0", kOperandValid},     {"DRF1", kFull, "DRF1", kOperandInvalid},
        {"PI0F", kFull, "PI0F", kOperandValid},     {"AR10", kFull, "AR10", kOperandInvalid},
        {"D", kFull, "D-- ", kOperandValid},        {"-", kFull, "--- ", kOperandValid},
        {"H05", kFull, "H05", kOperandUnavailable}, {"H05", 0x04, "H05", kOperandValid},
        {"P01", 0, "P01", kOperandUnavailable},     {"P01", 0x04, "P01", kOperandValid},
        {"L03", 0x04, "L03", kOperandUnavailable},  {"L09", 0x04, "L09", kOperandInvalid},
        {"L08", 0x20, "L08", kOperandValid},        {"S01", 0, "S01", kOperandValid},
        {"S00", 0, "S00", kOperandInvalid},         {"K01", 0, "K01 ", kOperandInvalid},
        {"as1", 0, "as1 ", kOperandInvalid},        {"Ig", 0, "Ig  ", kOperandInvalid},
    };
    for (const auto& c : cases) {
        CString text = c.typed;
        EXPECT_EQ(ValidateOperandText(text, c.model), c.result) << c.typed;
        EXPECT_STREQ(text, c.normal) << c.typed;
    }
    CString empty;
    EXPECT_EQ(ValidateOperandText(empty, kFull), kOperandInvalid);
}

// A grid of four-cell rows; display line 2 is a comment line.
class FindGrid : public ::testing::Test {
protected:
    CLadProgram p;
    void SetUp() override {
        p.BlankGrid();
        p.m_lineFlags[2] = 1;
        p.m_nLineCount = p.m_nGridLines + 1;
        Cell(0, 0, "I01-");
        Cell(0, 1, "i03-");
        Cell(0, 3, "-T05");
        Cell(1, 0, "D---");
        Cell(1, 1, "----");
        Cell(1, 3, "AS01");
        Cell(2, 0, "I01-"); // row 2 is display line 3
        Cell(2, 3, "MX01");
        Cell(3, 2, "X01-");
        Cell(3, 3, "-M05");
    }
    void Cell(int row, int cell, const char* bytes) {
        std::memcpy(p.m_cells + row * 16 + cell * 4, bytes, 4);
    }
    std::vector<CString> Key(const char* k) { return {CString(k)}; }
};

TEST_F(FindGrid, MatchesAndTheMRule) {
    EXPECT_TRUE(KeyMatchesCell(p, 0, 0, "I01"));
    EXPECT_FALSE(KeyMatchesCell(p, 0, 1, "I03"));
    EXPECT_TRUE(KeyMatchesCell(p, 0, 1, "i03"));
    EXPECT_TRUE(KeyMatchesCell(p, 0, 3, "T05"));
    EXPECT_TRUE(KeyMatchesCell(p, 1, 3, "AS01"));
    EXPECT_TRUE(KeyMatchesCell(p, 1, 0, "D-- "));
    EXPECT_TRUE(KeyMatchesCell(p, 1, 1, "--- "));
    EXPECT_FALSE(KeyMatchesCell(p, 2, 3, "X01")); // the byte before the coil's letter is 'M'
    EXPECT_TRUE(KeyMatchesCell(p, 3, 2, "X01"));
    EXPECT_TRUE(KeyMatchesCell(p, 3, 3, "M05"));
    EXPECT_FALSE(KeyMatchesCell(p, 999, 0, "I01"));
}

TEST_F(FindGrid, FindNextBothWaysSkipsCommentLinesWithoutWrap) {
    FindHit hit;
    // Downward from I01 at line 0: the next I01 is row 2 on display line 3 (line 2 is a comment line).
    ASSERT_TRUE(FindNextCell(p, Key("I01"), 0, 0, true, hit));
    EXPECT_EQ(hit, (FindHit{3, 0}));
    // From there downward: nothing more, no wrap.
    EXPECT_FALSE(FindNextCell(p, Key("I01"), 3, 0, true, hit));
    // Upward from cell 0 of line 3: continues at the coil of the line above, then up to line 0.
    ASSERT_TRUE(FindNextCell(p, Key("I01"), 3, 0, false, hit));
    EXPECT_EQ(hit, (FindHit{0, 0}));
    // Downward from the coil of line 0: cell 0 of the next program row.
    ASSERT_TRUE(FindNextCell(p, Key("D-- "), 0, 6, true, hit));
    EXPECT_EQ(hit, (FindHit{1, 0}));
    // AS01 in either direction.
    ASSERT_TRUE(FindNextCell(p, Key("AS01"), 0, 0, true, hit));
    EXPECT_EQ(hit, (FindHit{1, 6}));
    ASSERT_TRUE(FindNextCell(p, Key("AS01"), 4, 0, false, hit));
    EXPECT_EQ(hit, (FindHit{1, 6}));
    // A link column between cells: the cell right of it downward, left of it upward.
    ASSERT_TRUE(FindNextCell(p, Key("i03"), 0, 1, true, hit));
    EXPECT_EQ(hit, (FindHit{0, 2}));
    ASSERT_TRUE(FindNextCell(p, Key("I01"), 0, 1, false, hit));
    EXPECT_EQ(hit, (FindHit{0, 0}));
}

TEST_F(FindGrid, CommentKeysAndFindAll) {
    p.m_notes.SetNote("T05", "pump");
    p.m_notes.SetNote("M05", "pump");
    p.m_notes.SetNote("I01", "Pump");
    const std::vector<CString> keys = FindKeysByComment(p.m_notes, "pump");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_STREQ(keys[0], "M05"); // note key order: M (6) before T (8)
    EXPECT_STREQ(keys[1], "T05");
    FindHit hit;
    ASSERT_TRUE(FindNextCell(p, keys, 0, 0, true, hit));
    EXPECT_EQ(hit, (FindHit{0, 6}));
    ASSERT_TRUE(FindNextCell(p, keys, 0, 6, true, hit));
    EXPECT_EQ(hit, (FindHit{4, 6}));
    const auto all = FindAllCells(p, keys);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].at, (FindHit{0, 6}));
    EXPECT_STREQ(all[0].key, "T05");
    EXPECT_EQ(all[1].at, (FindHit{4, 6}));
}

TEST(FindOperandFull, FindAllGrowsPast800Hits) {
    CLadProgram p;
    p.BlankGrid();
    for (int row = 0; row < p.m_nGridLines; ++row)
        for (int k = 0; k < 3; ++k)
            std::memcpy(p.m_cells + row * 16 + 4 * k, "M01-", 4);
    const auto all = FindAllCells(p, {CString("M01")});
    EXPECT_EQ((int)all.size(), 3 * p.m_nGridLines);
    EXPECT_EQ(all.back().at, (FindHit{p.m_nGridLines - 1, 4}));
}

} // namespace
} // namespace lad::test
