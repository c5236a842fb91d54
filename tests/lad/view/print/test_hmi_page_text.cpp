// The HMI screens' glyph text: each kind of screen row written as the relay's display shows it.
#include "lad/view/print/HmiPageText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

using namespace lad;

namespace {

// A glyph map that makes each code visible: code + 1000.
struct Fixture {
    CLadProgram program;
    int glyphMap[256];
    HmiGlyphBuffer glyphs;
    std::vector<std::tuple<int, int, int, int, int>> fields; // letter, number, format, cell, screen

    Fixture() {
        for (int i = 0; i < 256; ++i)
            glyphMap[i] = 1000 + i;
        BlankHmiGlyphs(glyphs);
        for (auto& page : program.m_hmiPages)
            std::memset(page, ' ', kHmiScreenCells);
    }
    void SetRow(int nScreen, int r, std::initializer_list<int> bytes) {
        int c = 0;
        for (int b : bytes)
            program.m_hmiPages[nScreen][r * 16 + c++] = static_cast<BYTE>(b);
    }
    void Build(HmiRunState run = {}) {
        BuildHmiPageText(program, glyphMap, run, glyphs,
                         [this](int l, int n, int f, int cell, int s, HmiGlyphBuffer& g) {
                             fields.emplace_back(l, n, f, cell, s);
                             g[s][cell] = 7000 + l; // marks where the field was written
                         });
    }
};

TEST(HmiPageText, PlainCharactersThroughTheGlyphMap) {
    Fixture f;
    f.SetRow(1, 0, {'A', 'b', '1'});
    f.SetRow(31, 3, {'Z'});
    f.Build();
    EXPECT_EQ(f.glyphs[0][0], 1000 + 'A');
    EXPECT_EQ(f.glyphs[0][1], 1000 + 'b');
    EXPECT_EQ(f.glyphs[0][2], 1000 + '1');
    EXPECT_EQ(f.glyphs[0][3], 1000 + ' ');
    EXPECT_EQ(f.glyphs[30][48], 1000 + 'Z');
    EXPECT_TRUE(f.fields.empty());
}

TEST(HmiPageText, WordAndUserGlyphsTakeTwoCells) {
    Fixture f;
    f.SetRow(2, 1, {'x', 0xFF, 0x05, 0xFE, 0x07, 'y'});
    f.Build();
    const int* row = f.glyphs[1] + 16;
    EXPECT_EQ(row[0], 1000 + 'x');
    EXPECT_EQ(row[1], kHmiGlyphWord); // built-in glyph 5
    EXPECT_EQ(row[2], 5);
    EXPECT_EQ(row[3], kHmiGlyphUser); // user glyph 7 - 5 = 2
    EXPECT_EQ(row[4], 2);
    EXPECT_EQ(row[5], 1000 + 'y');
}

TEST(HmiPageText, TwoCellCodeInTheLastCellShowsNothing) {
    Fixture f;
    f.SetRow(31, 3, {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xFF});
    f.SetRow(5, 0, {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xFE});
    f.SetRow(5, 1, {'Q'});
    f.Build();
    EXPECT_EQ(f.glyphs[30][63], kHmiGlyphBlank);
    EXPECT_EQ(f.glyphs[4][15], kHmiGlyphBlank);
    EXPECT_EQ(f.glyphs[4][16], 1000 + 'Q'); // the next row is read as it stands
}

TEST(HmiPageText, RowFieldsAndTheFullScreenRField) {
    Fixture f;
    // Screen 3: a row field T 1A format 2 on row 0, then plain text.
    f.SetRow(3, 0, {0xF1, 'T', '1', 'A', ' ', '2'});
    f.SetRow(3, 1, {'k'});
    // Screen 4: an 'R' field of format 1 in a 0xF0 row fills the screen: rows 1-3 are not read.
    f.SetRow(4, 0, {0xF0, 'R', '0', '3', ' ', '1'});
    f.SetRow(4, 1, {'k'});
    // Screen 5: the same field in a 0xF1 row does not.
    f.SetRow(5, 0, {0xF1, 'R', '0', '3', ' ', '1'});
    f.SetRow(5, 2, {'k'});
    f.Build();
    using T = std::tuple<int, int, int, int, int>;
    ASSERT_EQ(f.fields.size(), 3u);
    EXPECT_EQ(f.fields[0], T('T', 0x1A, 2, 0, 2));
    EXPECT_EQ(f.fields[1], T('R', 3, 1, 0, 3));
    EXPECT_EQ(f.fields[2], T('R', 3, 1, 0, 4));
    EXPECT_EQ(f.glyphs[2][16], 1000 + 'k');
    EXPECT_EQ(f.glyphs[3][16], kHmiGlyphBlank);
    EXPECT_EQ(f.glyphs[4][32], 1000 + 'k');
}

TEST(HmiPageText, EmbeddedFieldsSkipTheirCells) {
    // Each letter's width, the cells the HMI editor reserves for its field (a counter not in mode 8: 6); an
    // analog output's or temperature input's field and any other letter 1: reading goes on at cell 1 + width.
    const std::pair<char, int> widths[] = {{'T', 5}, {'C', 6}, {'D', 6}, {'O', 1}, {'W', 1}, {'A', 5},
                                           {'I', 4}, {'X', 4}, {'N', 4}, {'Z', 4}, {'M', 4}, {'Q', 1}};
    for (auto [letter, width] : widths) {
        Fixture f;
        std::vector<int> row = {'a', 0xF2, letter, 'G', '1', ' ', '3', 'z', 'y', 'x', 'w', ' ', ' ', ' ', ' ', ' '};
        int c = 0;
        for (int b : row)
            f.program.m_hmiPages[7][16 + c++] = static_cast<BYTE>(b);
        f.Build();
        ASSERT_EQ(f.fields.size(), 1u) << letter;
        // 'G' reads as 16 (code less 55): the number is 16 * 16 + 1.
        EXPECT_EQ(f.fields[0], std::make_tuple(int(letter), 16 * 16 + 1, 3, 17, 6)) << letter;
        // Reading resumes after the field, whatever byte is there (a narrow field's own bytes too).
        EXPECT_EQ(f.glyphs[6][16 + 1 + width], 1000 + row[1 + width]) << letter;
        if (width > 1) { // inside the field: the builder's cells only
            EXPECT_EQ(f.glyphs[6][16 + 2], kHmiGlyphBlank) << letter;
        }
    }
}

TEST(HmiPageText, HexCharacters) {
    EXPECT_EQ(HmiHexValue('0'), 0);
    EXPECT_EQ(HmiHexValue('9'), 9);
    EXPECT_EQ(HmiHexValue('A'), 10);
    EXPECT_EQ(HmiHexValue('F'), 15);
    EXPECT_EQ(HmiHexValue('Z'), 35);
    EXPECT_EQ(HmiHexValue('a'), 0);
    EXPECT_EQ(HmiHexValue(' '), 0);
}

TEST(HmiPageText, SpecialRowKeepsCellZero) {
    Fixture f;
    f.SetRow(9, 2, {0xF3, 'P', 'Q'});
    f.Build();
    EXPECT_EQ(f.glyphs[8][32], kHmiGlyphBlank);
    EXPECT_EQ(f.glyphs[8][33], 1000 + 'P');
    EXPECT_EQ(f.glyphs[8][34], 1000 + 'Q');
    EXPECT_EQ(f.glyphs[8][47], 1000 + ' ');
}

TEST(HmiPageText, RunningRebuildsOnlyThePanelScreen) {
    Fixture f;
    f.SetRow(2, 0, {'a'});
    f.SetRow(3, 0, {'b'});
    f.SetRow(3, 1, {0xF3, 'P'});
    f.SetRow(3, 2, {'c'});
    HmiRunState run;
    run.bRunning = true;
    run.nCurHmiPage = 3;
    f.Build(run);
    EXPECT_EQ(f.glyphs[1][0], kHmiGlyphBlank);
    EXPECT_EQ(f.glyphs[2][0], 1000 + 'b');
    EXPECT_EQ(f.glyphs[2][17], 1000 + 'P'); // offline: the special row as it stands

    // Online, the special row shows "phone" and the rows after it stay as they were.
    f.SetRow(3, 2, {'d'});
    run.bPanelOnline = true;
    f.Build(run);
    EXPECT_EQ(f.glyphs[2][16], 'p' + 247);
    EXPECT_EQ(f.glyphs[2][20], 'e' + 247);
    EXPECT_EQ(f.glyphs[2][21], kHmiGlyphBlank);
    EXPECT_EQ(f.glyphs[2][27], kHmiGlyphBlank);
    EXPECT_EQ(f.glyphs[2][28], 1000 + ' '); // cells 12-15 of the row from before
    EXPECT_EQ(f.glyphs[2][32], 1000 + 'c'); // the next row is not rebuilt

    // A panel screen outside 1-31 rebuilds nothing.
    BlankHmiGlyphs(f.glyphs);
    run.nCurHmiPage = 32;
    f.Build(run);
    for (const auto& screen : f.glyphs)
        for (int g : screen)
            ASSERT_EQ(g, kHmiGlyphBlank);
}

} // namespace
