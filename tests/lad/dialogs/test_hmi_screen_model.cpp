// The HMI screen editor's model on a fixture program: the screen bytes each insert, click and key writes,
// compared with rows assembled by hand from the screen format's field tables; the rules that keep fields and
// two-cell glyphs whole; the per-screen flag bytes; OK's check; and, after thousands of random edits, the
// glyphs rebuilt from the stored codes equal the editor's own.
#include "lad/dialogs/HmiScreenModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace lad::test {
namespace {

// A row of 16 codes from a text where '~' stands for a marker byte given apart.
std::string Row(const CHmiScreenModel& m, int nScreen, int nRow) {
    return std::string(reinterpret_cast<const char*>(m.m_char[nScreen] + nRow * 16), 16);
}

std::string Bytes(std::initializer_list<int> codes, int pad = 16) {
    std::string s;
    for (int c : codes)
        s.push_back((char)c);
    while ((int)s.size() < pad)
        s.push_back(' ');
    return s;
}

// Sets the coil cell of line n: function, letter, two hex digits.
void Coil(CLadProgram& p, int nLine, const char* cell) {
    std::memcpy(p.m_cells + nLine * p.m_nLineBytes + p.m_nLineBytes - 4, cell, 4);
}

void Entry(BYTE* table, int n, std::initializer_list<int> bytes) {
    int k = 0;
    for (int b : bytes)
        table[1 + 10 * (n - 1) + k++] = (BYTE)b;
}

class HmiModelTest : public ::testing::Test {
protected:
    CLadProgram program;
    CHmiScreenModel m;

    void SetUp() override {
        program.InitBlockTables();
        // Timer 1 (base 1, 12.34 s) and 2 (base 2); counter 1 of mode 1, counter 2 of mode 8; clock 1 of mode
        // 1; comparator 1.
        Entry(program.m_tblT, 1, {0x81, 0x11, 0x12, 0x34});
        Entry(program.m_tblT, 2, {0x82, 0x12, 0x01, 0x50});
        Entry(program.m_tblC, 1, {0x81, 0x10, 0x00, 0x12, 'L', 'o', 'L', 'o', 0x34});
        Entry(program.m_tblC, 2, {0x82, 0x80, 0x00, 0x00, 0, 0, 0, 0, 0x12, 0x34});
        Entry(program.m_tblR, 1, {0x81, 0x10, 1, 5, 0x08, 0x30, 0x17, 0x45});
        Coil(program, 0, "-T01");
        Coil(program, 1, "-C01");
        Coil(program, 2, "-C02");
        Coil(program, 3, "-R01");
        Coil(program, 4, "-G01");
        Coil(program, 5, "AT02"); // function A: not listed
        m.Open(program, HmiEditorSettings{});
        m.BuildLists(HmiListTexts{"pre", "cur", "val", "(l)", "set3", "set"});
    }
    void Pick(HmiList list, const char* text) {
        for (size_t i = 0; i < m.m_lists[list].size(); ++i)
            if (m.m_lists[list][i].text == text) {
                m.ChooseListItem(list, (int)i);
                return;
            }
        FAIL() << "no item " << text;
    }
};

TEST_F(HmiModelTest, ElementListsFromTheCoils) {
    EXPECT_EQ(m.m_timerList[0], 1);
    EXPECT_EQ(m.m_timerList[1], -1); // T02's coil has the function A
    EXPECT_EQ(m.m_counterList[0][0], 1);
    EXPECT_EQ(m.m_counterList[0][1], 1);
    EXPECT_EQ(m.m_counterList[1][0], 2);
    EXPECT_EQ(m.m_counterList[1][1], 8);
    EXPECT_EQ(m.m_clockList[0], 1);
    EXPECT_EQ(m.m_compareList[0], 1);
    // Texts and the blank item at each list's end.
    ASSERT_EQ(m.m_lists[kListTimer].size(), 4u);
    EXPECT_STREQ(m.m_lists[kListTimer][0].text, "T01 pre");
    EXPECT_STREQ(m.m_lists[kListCounter][3].text, "C02 set 1(l)");
    EXPECT_STREQ(m.m_lists[kListTimer].back().text, " ");
    EXPECT_EQ(m.m_lists[kListMarker].size(), 2u * 63 + 1);
    EXPECT_EQ(m.m_lists[kListAnalogA].size(), 17u);
    EXPECT_EQ(m.m_lists[kListAnalogAT].size(), 9u);
    EXPECT_EQ(m.m_lists[kListAnalogAQ].size(), 13u);
}

// A typed character is placed when its code lies in 32-228: 228 goes in at the cursor (which moves on), 229
// and 31 change nothing.
TEST_F(HmiModelTest, TypedCodesRunFrom32To228) {
    m.SetCursor(20);
    EXPECT_TRUE(m.TypeChar(228));
    EXPECT_EQ(m.m_char[0][20], 228);
    EXPECT_EQ(m.m_nCursor, 21);
    EXPECT_EQ(m.m_glyph[0][20], m.CharToGlyph(228));
    for (int code : {229, 31}) {
        EXPECT_FALSE(m.TypeChar(code)) << code;
        EXPECT_EQ(m.m_char[0][21], ' ') << code;
        EXPECT_EQ(m.m_nCursor, 21) << code;
    }
}

// Each insert at a cursor gives the rows assembled from the field tables, and the cursor lands as stated.
TEST_F(HmiModelTest, InsertsWriteTheFieldBytes) {
    const struct {
        HmiList list;
        const char* item;
        int cursor;
        int row;
        std::string bytes;
        int cursorAfter;
    } cases[] = {
        {kListTimer, "T01 pre", 0, 0, Bytes({0xF0, 'T', '0', '1', ' ', '1'}), 16},
        {kListTimer, "T01 cur", 20, 1, Bytes({0xF1, 'T', '0', '1', ' ', '1'}), 32},
        {kListTimer, "T01 val", 35, 2, Bytes({' ', ' ', ' ', 0xF2, 'T', '0', '1', '#'}), 40},
        {kListCounter, "C01 val", 50, 3, Bytes({' ', ' ', 0xF2, 'C', '0', '1', '#', '#'}), 56},
        {kListCounter, "C02 val", 12, 0,
         Bytes({' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xF2, 'C', '0', '2'}), 16},
        {kListCounter, "C02 set 3(l)", 16, 1, Bytes({0xF0, 'C', '0', '2', ' ', '3'}), 32},
        {kListCompare, "G01 set3(l)", 48, 3, Bytes({0xF0, 'G', '0', '1', ' ', '3'}), 0},
        {kListCompare, "G01 Ay", 0, 0, Bytes({0xF0, 'G', '0', '1', ' ', '2'}), 16},
        {kListMarker, "M3F(l)", 32, 2, Bytes({0xF1, 'M', '3', 'F'}), 48},
        {kListMarker, "M0A", 9, 0, Bytes({' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xF2, 'M', '0', 'A'}),
         13},
        {kListAnalogA, "A08", 55, 3, Bytes({' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xF2, 'A', '0', '8', '#'}),
         60},
        {kListAnalogAT, "AT04(l)", 0, 0, Bytes({0xF1, 'W', '0', '4'}), 16},
        {kListAnalogAT, "AT02", 9, 0,
         Bytes({' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xF2, 'W', '0', '2', '#'}), 16},
        {kListAnalogAQ, "AQ03pre", 16, 1, Bytes({0xF0, 'O', '0', '3', ' ', '1'}), 32},
        {kListAnalogAQ, "AQ01", 0, 0, Bytes({0xF2, 'O', '0', '1', '#'}), 6},
        {kListKey, "Z04", 12, 0,
         Bytes({' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xF2, 'Z', '0', '4'}), 16},
    };
    for (const auto& c : cases) {
        CHmiScreenModel fresh;
        fresh.Open(program, HmiEditorSettings{});
        fresh.BuildLists(HmiListTexts{"pre", "cur", "val", "(l)", "set3", "set"});
        m = fresh;
        m.SetCursor(c.cursor);
        Pick(c.list, c.item);
        EXPECT_EQ(Row(m, 0, c.row), c.bytes) << c.item;
        EXPECT_EQ(m.m_nCursor, c.cursorAfter) << c.item;
        EXPECT_TRUE(m.m_bModified) << c.item;
    }
}

TEST_F(HmiModelTest, ClockFieldOverThreeRowsOnlyFromRowsZeroAndOne) {
    m.SetCursor(16);
    Pick(kListClock, "R01 set");
    EXPECT_EQ(Row(m, 0, 1), Bytes({0xF0, 'R', '0', '1', ' ', '1'}));
    EXPECT_EQ(Row(m, 0, 2), Bytes({0xF0, 'R', '0', '1', ' ', '2'}));
    EXPECT_EQ(Row(m, 0, 3), Bytes({0xF0, 'R', '0', '1', ' ', '3'}));
    EXPECT_EQ(m.m_nCursor, 0);
    // Its preview: "R01=", then Mo-Fr (day bytes 1 and 5) from cell 5, 08:30 on row 2, 17:45 on row 3.
    const int* g = m.m_glyph[0];
    EXPECT_EQ(g[16 + 4], kHmiGlyphSeparator);
    EXPECT_EQ(g[16 + 5], 'M' + 247);
    EXPECT_EQ(g[16 + 7], kHmiGlyphDash);
    EXPECT_EQ(g[16 + 8], 'F' + 247);
    EXPECT_EQ(g[16 + 21], kHmiGlyphDigit0 + 0);
    EXPECT_EQ(g[16 + 22], kHmiGlyphDigit0 + 8);
    EXPECT_EQ(g[16 + 23], kHmiGlyphColon);
    EXPECT_EQ(g[16 + 37], kHmiGlyphDigit0 + 1);
    EXPECT_EQ(g[16 + 38], kHmiGlyphDigit0 + 7);
    // The same item with the cursor in row 2 does nothing.
    CHmiScreenModel other;
    other.Open(program, HmiEditorSettings{});
    other.BuildLists(HmiListTexts{});
    other.SetCursor(33);
    other.ChooseListItem(kListClock, 0);
    EXPECT_EQ(Row(other, 0, 2), std::string(16, ' '));
    EXPECT_EQ(other.m_nCursor, 33);
    EXPECT_FALSE(other.m_bModified);
    // The text row written over the clock field leaves none of its bytes in rows 1 and 2.
    CHmiScreenModel t;
    t.Open(program, HmiEditorSettings{});
    t.BuildLists(HmiListTexts{});
    t.ChooseListItem(kListClock, 0);
    EXPECT_TRUE(t.WriteTextRow("HELLO"));
    EXPECT_EQ(Row(t, 0, 0), Bytes({0xF3, 'H', 'E', 'L', 'L', 'O'}));
    EXPECT_EQ(Row(t, 0, 1), std::string(16, ' '));
    EXPECT_EQ(Row(t, 0, 2), std::string(16, ' '));
    EXPECT_EQ(t.m_nCursor, 16);
}

TEST_F(HmiModelTest, PreviewsOfTheFieldTables) {
    // T01 base 1, 12.34 s: "T01=12.34Sec".
    m.SetCursor(0);
    Pick(kListTimer, "T01 pre");
    const int want[13] = {kHmiGlyphBlank, 'T' + 247, '0' + 247,      '1' + 247, kHmiGlyphSeparator,
                          '1' + 247,      '2' + 247, kHmiGlyphPoint, '3' + 247, '4' + 247,
                          'S' + 247,      'e' + 247, 'c' + 247};
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(m.m_glyph[0][k], want[k]) << k;
    // An in-row counter of mode 1: P C 0 1 P P.
    m.SetCursor(20);
    Pick(kListCounter, "C01 val");
    const int counter[6] = {kHmiGlyphPlaceholder, 'C' + 247,           '0' + 247, '1' + 247,
                            kHmiGlyphPlaceholder, kHmiGlyphPlaceholder};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(m.m_glyph[0][20 + k], counter[k]) << k;
    // A data register field shows its name in four cells.
    m.m_nRegister = 0x2A;
    m.SetCursor(32);
    m.ChooseListItem(kListRegister, 2);
    EXPECT_EQ(Row(m, 0, 2), Bytes({0xF2, 'D', '2', 'A', '#', '#'}));
    const int reg[6] = {kHmiGlyphPlaceholder, 'D' + 247, 'R' + 247, '2' + 247, 'A' + 247,
                        kHmiGlyphPlaceholder};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(m.m_glyph[0][32 + k], reg[k]) << k;
    // No register chosen: the blank item.
    m.m_nRegister = 0;
    m.SetCursor(34);
    m.ChooseListItem(kListRegister, 0);
    EXPECT_EQ(Row(m, 0, 2), std::string(16, ' '));
}

// The set value's BCD digits print each nibble with "%d": a nibble above 9 gives two characters, and the
// cells show the text's first characters. T01 0x1A 0x05 prints "11005", C01 (mode 1) 0x00 0x1F 0x34
// "0011534".
TEST_F(HmiModelTest, ANibbleAboveNinePrintsTwoCharacters) {
    Entry(program.m_tblT, 1, {0x81, 0x11, 0x1A, 0x05});
    Entry(program.m_tblC, 1, {0x81, 0x10, 0x00, 0x1F, 'L', 'o', 'L', 'o', 0x34});
    m.Open(program, HmiEditorSettings{});
    const struct {
        char letter;
        const char* shown;
    } cases[] = {{'T', "1100"}, {'C', "001153"}};
    for (const auto& c : cases) {
        int out[16];
        const int cells = m.FormatSetValueGlyphs(c.letter, 1, 0, out);
        ASSERT_EQ(cells, (int)std::strlen(c.shown)) << c.letter;
        for (int k = 0; k < cells; ++k)
            EXPECT_EQ(out[k], c.shown[k] + 247) << c.letter << " cell " << k;
    }
}

TEST_F(HmiModelTest, TimerBaseTwoWithAReferenceShowsAllFourCharacters) {
    // T01 base 2 whose preset names AQ03 (R = 160, kind byte 2, number byte 3).
    Entry(program.m_tblT, 1, {0x81, 0x12, 0xA0, 0x02, 0, 0, 0x03});
    m.Open(program, HmiEditorSettings{});
    m.BuildLists(HmiListTexts{"pre", "cur", "val", "(l)", "set3", "set"});
    Pick(kListTimer, "T01 pre");
    const int want[4] = {'A' + 247, 'Q' + 247, '0' + 247, '3' + 247};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(m.m_glyph[0][5 + k], want[k]) << k;
    EXPECT_EQ(m.m_glyph[0][9], 'S' + 247); // no decimal point in a name
}

TEST_F(HmiModelTest, FieldsAndGlyphsStayWhole) {
    // An in-row timer into a row holding an in-row marker: the marker goes, one field remains.
    m.SetCursor(2);
    Pick(kListMarker, "M05");
    m.SetCursor(8);
    Pick(kListTimer, "T01 val");
    EXPECT_EQ(Row(m, 0, 0), Bytes({' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xF2, 'T', '0', '1', '#'}));
    // An in-row field into a whole-row field's row empties the row first.
    m.SetCursor(16);
    Pick(kListTimer, "T01 pre");
    m.SetCursor(20);
    Pick(kListMarker, "M01");
    EXPECT_EQ(Row(m, 0, 1), Bytes({' ', ' ', ' ', ' ', 0xF2, 'M', '0', '1'}));
    // A letter typed over the third cell of an in-row AQ field takes the whole field.
    m.SetCursor(32);
    Pick(kListAnalogAQ, "AQ02");
    m.SetCursor(34);
    EXPECT_TRUE(m.TypeChar('K'));
    EXPECT_EQ(Row(m, 0, 2), Bytes({' ', ' ', 'K'}));
    EXPECT_EQ(m.m_nCursor, 35);
    // A built-in glyph in column 15 places nothing, the cursor still moves and the edit counts.
    m.m_bModified = 0;
    m.SetPalette(kPaletteBuiltin);
    m.SetCursor(63);
    m.ClickPaletteItem(3);
    EXPECT_EQ(Row(m, 0, 3), std::string(16, ' '));
    EXPECT_EQ(m.m_nCursor, 0);
    EXPECT_TRUE(m.m_bModified);
    // A built-in glyph moves the cursor by two; a character typed over its second cell takes both cells.
    m.SetCursor(48);
    m.ClickPaletteItem(3);
    EXPECT_EQ(Row(m, 0, 3), Bytes({0xFF, 5}));
    EXPECT_EQ(m.m_nCursor, 50);
    m.SetPalette(kPaletteChars);
    m.SetCursor(49);
    m.TypeChar('x');
    EXPECT_EQ(Row(m, 0, 3), Bytes({' ', 'x'}));
    // A user glyph stores n + 5.
    m.SetPalette(kPaletteUser);
    m.SetCursor(52);
    m.ClickPaletteItem(7);
    EXPECT_EQ((int)m.m_char[0][52], 0xFE);
    EXPECT_EQ((int)m.m_char[0][53], 12);
    EXPECT_EQ(m.m_glyph[0][52], kHmiGlyphUserPair);
    EXPECT_EQ(m.m_glyph[0][53], 7);
}

// The text row's characters get the glyph of their code + 247 as they are written, the codes 0x7B-0x7F too
// (whose character palette glyphs are code + 384).
TEST_F(HmiModelTest, TextRowGlyphsAreTheCodesPlus247) {
    ASSERT_TRUE(m.WriteTextRow("A{|}~"));
    EXPECT_EQ(Row(m, 0, 0), Bytes({0xF3, 'A', '{', '|', '}', '~'}));
    const int want[5] = {65 + 247, 123 + 247, 124 + 247, 125 + 247, 126 + 247};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(m.m_glyph[0][1 + k], want[k]) << "column " << 1 + k;
}

TEST_F(HmiModelTest, TextRowScreensTakeNoGlyphsAndOkRefusesOne) {
    ASSERT_TRUE(m.WriteTextRow("TITLE"));
    m.SetPalette(kPaletteBuiltin);
    m.SetCursor(20);
    m.ClickPaletteItem(1);
    EXPECT_EQ(Row(m, 0, 1), std::string(16, ' ')); // glyphs refused on a text-row screen
    m.SetPalette(kPaletteChars);
    m.ClickPaletteItem(100); // code 132, above 0x7A: refused too
    EXPECT_EQ(Row(m, 0, 1), std::string(16, ' '));
    EXPECT_EQ(m.RefusedScreen(), -1);
    // A stored user glyph in row 2 of a text-row screen among 1-20 is refused; in screen 21 it is not tested.
    m.m_char[0][33] = 0xFE;
    EXPECT_EQ(m.RefusedScreen(), 0);
    m.m_char[0][33] = ' ';
    m.SelectScreen(20);
    EXPECT_FALSE(m.WriteTextRow("X")); // screens 21-31 take no text row
    m.m_char[20][0] = 0xF3;
    m.m_char[20][40] = 0xFE;
    EXPECT_EQ(m.RefusedScreen(), -1);
}

// OK's test of a text-row screen among screens 1-20: rows 1-3 may hold the plain characters 0x20-0x7A and the
// field codes 0xF0, 0xF1, 0xF2; any other byte refuses the screen, wherever in rows 1-3 it stands.
TEST_F(HmiModelTest, TextRowScreensRefuseEveryOtherByte) {
    const struct {
        BYTE b;
        bool refused;
    } bytes[] = {{0x20, false}, {'A', false}, {0x7A, false}, {0x7B, true},  {0x7F, true},
                 {0x1F, true},  {0x00, true}, {0xF0, false}, {0xF1, false}, {0xF2, false},
                 {0xF3, true},  {0xFE, true}, {0xFF, true},  {0x80, true}};
    for (const auto& t : bytes)
        for (int cell : {16, 40, 63}) {
            CHmiScreenModel fresh;
            fresh.SelectScreen(6);
            ASSERT_TRUE(fresh.WriteTextRow("TITLE"));
            fresh.m_char[6][cell] = t.b;
            EXPECT_EQ(fresh.RefusedScreen(), t.refused ? 6 : -1)
                << std::hex << (int)t.b << " at " << std::dec << cell;
        }
}

TEST_F(HmiModelTest, WriteBackScreensFlagsAndGlyphs) {
    m.SelectScreen(4);
    m.SetScreenFlag(1);
    EXPECT_FALSE(m.m_bModified); // the check box is not tracked
    m.TypeChar('A');
    m.m_userGlyphs[3][0] = 0x81;
    m.WriteBack(program);
    EXPECT_EQ(program.m_hmiPages[5][0], 'A');
    EXPECT_EQ(program.m_tblH[1 + 10 * 4 + 1], 0x10);
    EXPECT_EQ(program.m_tblH[1 + 10 * 3 + 1], 0x20);
    EXPECT_EQ(program.m_tbl60x32[3][0], 0x81);
    // Bytes 64-69 of a record stay.
    EXPECT_EQ(program.m_hmiPages[5][64], 0);
    // Opened again, the flag and the screen come back.
    CHmiScreenModel again;
    again.Open(program, HmiEditorSettings{});
    EXPECT_EQ(again.m_screenFlag[4], 1);
    EXPECT_EQ(again.m_glyph[4][0], 'A' + 247);
}

TEST(HmiModel, PellamCodesAndNewerGlyphs) {
    CLadProgram p;
    CHmiScreenModel m;
    HmiEditorSettings s;
    s.bBrandCodes = true;
    m.Open(p, s);
    m.SetPalette(kPaletteBuiltin);
    m.ClickPaletteItem(62);
    EXPECT_EQ((int)m.m_char[0][0], 0xFF);
    EXPECT_EQ((int)m.m_char[0][1], 0x57);
    EXPECT_EQ(m.m_glyph[0][1], 64);
    m.RebuildGlyphs();
    EXPECT_EQ(m.m_glyph[0][1], 64);
    // The newer variant: codes 161-216 take code + 485, with the second character set code + 523 from 179.
    const auto older = panel::BuildHmiCharPalette(false, 0, panel::kLadNewGlyphOffset);
    const auto newer = panel::BuildHmiCharPalette(true, 0, panel::kLadNewGlyphOffset);
    const auto second = panel::BuildHmiCharPalette(true, 1, panel::kLadNewGlyphOffset);
    EXPECT_EQ(older.glyphs[older.Find(161)], 161 + 253);
    EXPECT_EQ(newer.glyphs[newer.Find(160)], 160 + 253);
    EXPECT_EQ(newer.glyphs[newer.Find(161)], 161 + 485);
    EXPECT_EQ(newer.glyphs[newer.Find(216)], 216 + 485);
    EXPECT_EQ(second.glyphs[second.Find(178)], 178 + 485);
    EXPECT_EQ(second.glyphs[second.Find(179)], 179 + 523);
    EXPECT_EQ(newer.glyphs[newer.Find(217)], 217 + 270);
    char header[kHeaderBytes];
    std::memcpy(header, "QUARNLAD Ver28", kHeaderBytes);
    EXPECT_TRUE(HmiUsesNewGlyphs(false, 0, header));
    std::memcpy(header, "QUARNLAD Ver27", kHeaderBytes);
    EXPECT_FALSE(HmiUsesNewGlyphs(false, 9, header));
    EXPECT_TRUE(HmiUsesNewGlyphs(true, 3.1f, header));
    EXPECT_FALSE(HmiUsesNewGlyphs(true, 3.099f, header));
}

// Damaged screens (fields cut at the row's end, unknown letters, numbers beyond the tables) rebuild without a
// read outside a table.
TEST_F(HmiModelTest, DamagedScreensRebuild) {
    std::mt19937 rng(7);
    for (int s = 1; s <= 31; ++s)
        for (int c = 0; c < 64; ++c) {
            const int pick = (int)(rng() % 10);
            program.m_hmiPages[s][c] = pick < 3   ? (BYTE)(0xF0 + rng() % 4)
                                       : pick < 4 ? (BYTE)(0xFE + rng() % 2)
                                                  : (BYTE)(rng() % 256);
        }
    m.Open(program, HmiEditorSettings{});
    for (int s = 0; s < 31; ++s)
        for (int c = 0; c < 64; ++c)
            EXPECT_GE(m.m_glyph[s][c], -5);
}

// Random clicks, keys and list picks: every screen's glyphs rebuilt from its codes equal the editor's.
TEST_F(HmiModelTest, RandomEditsRebuildToTheSameGlyphs) {
    std::mt19937 rng(12345);
    for (int step = 0; step < 6000; ++step) {
        if (step % 500 == 0)
            m.SelectScreen((int)(rng() % 31));
        m.SetCursor((int)(rng() % 64));
        switch (rng() % 6) {
            case 0:
                m.SetPalette((int)(rng() % 3));
                m.ClickPaletteItem((int)(rng() % kPaletteItems[m.m_nPalette]));
                break;
            case 1:
                m.SetPalette(kPaletteChars);
                m.TypeChar(32 + (int)(rng() % 91));
                break;
            case 2: {
                const HmiList list = (HmiList)(rng() % kListCount);
                if (list == kListRegister)
                    m.m_nRegister = (int)(rng() % 241);
                const int items = (int)m.m_lists[list].size();
                m.ChooseListItem(list, (int)(rng() % items));
                break;
            }
            case 3:
                if (rng() % 20 == 0)
                    m.WriteTextRow("ROW");
                break;
            default:
                m.SetPalette((int)(rng() % 3));
                m.ClickPaletteItem((int)(rng() % kPaletteItems[m.m_nPalette]));
                break;
        }
        if (step % 250 == 249) {
            CHmiScreenModel copy = m;
            copy.RebuildGlyphs();
            for (int s = 0; s < kHmiScreens; ++s)
                for (int c = 0; c < kHmiCells; ++c)
                    ASSERT_EQ(copy.m_glyph[s][c], m.m_glyph[s][c])
                        << "step " << step << " screen " << s << " cell " << c;
        }
    }
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The glyphs of a preview as a text: a character stands for its glyph (code + 247), '_' for a blank, '=' the
// separator, '.' ':' '-' the point, colon and dash, '#' the placeholder, and '[' ']' for the marks 496/497
// (counters) or 367/368 (comparators), given apart.
std::vector<int> Glyphs(const char* text, int markA = 0, int markB = 0) {
    std::vector<int> g;
    for (const char* s = text; *s; ++s) {
        switch (*s) {
            case '_': g.push_back(kHmiGlyphBlank); break;
            case '=': g.push_back(kHmiGlyphSeparator); break;
            case '.': g.push_back(kHmiGlyphPoint); break;
            case ':': g.push_back(kHmiGlyphColon); break;
            case '-': g.push_back(kHmiGlyphDash); break;
            case '#': g.push_back(kHmiGlyphPlaceholder); break;
            case '[': g.push_back(markA); break;
            case ']': g.push_back(markB); break;
            default: g.push_back((unsigned char)*s + 247); break;
        }
    }
    return g;
}

// The set-value previews a user meets by choosing the clock switch's, the comparator's and the mode-8
// counter's items, each on a fresh editor with the cursor at cell 0: the cells worked by hand from the tables
// of the whole-row value field (day names and units are the editor's "Su".."Sa", "On", "Off", "V").
TEST_F(HmiModelTest, ValuePreviewsOfClocksComparatorsAndModeEightCounters) {
    const struct {
        const char* what;
        int table; // 0 clock R01, 1 comparator G01, 2 counter C02
        std::vector<int> entry;
        HmiList list;
        const char* item;
        int rows;
        std::vector<int> want; // rows x 16 glyphs from cell 0
    } cases[] = {
        // Mode 1: days 1 (Mo) and 5 (Fr), 08:30 on, 17:45 off.
        {"clock mode 1", 0, {0x81, 0x10, 1, 5, 0x08, 0x30, 0x17, 0x45}, kListClock, "R01 set", 3,
         Glyphs("_R01=Mo-Fr______"
                "_____08:30On____"
                "_____17:45Off___")},
        // Mode 2 as mode 1: days 7 (Su) and 13 (Sa).
        {"clock mode 2", 0, {0x81, 0x20, 7, 13, 0x00, 0x01, 0x23, 0x59}, kListClock, "R01 set", 3,
         Glyphs("_R01=Su-Sa______"
                "_____00:01On____"
                "_____23:59Off___")},
        // Mode 3: six two-digit values, the point between the second-row and third-row pairs.
        {"clock mode 3", 0, {0x81, 0x30, 0x24, 0x12, 0x31, 0x08, 0x30, 0x17}, kListClock, "R01 set", 3,
         Glyphs("_R01=24-12______"
                "_____31.08On____"
                "_____30.17Off___")},
        // Mode 4: the day of byte 3 (10 mod 7 = We) in cells 8-9, 23:59 and :07.
        {"clock mode 4", 0, {0x81, 0x40, 0x00, 10, 0x23, 0x59, 0x99, 0x07}, kListClock, "R01 set", 3,
         Glyphs("_R01=___We______"
                "_____23:59______"
                "_______:07______")},
        // Comparator Ax: code byte 6 and value byte 4 as four digits with a point, the volt unit in cell 10,
        // the mark 367 in cell 12.
        {"comparator digits", 1, {0x81, 0x10, 0, 0, 0x34, 0x56, 0x12, 0x78}, kListCompare, "G01 Ax", 1,
         Glyphs("_G01=12.34V_[___", 367)},
        // Ay: code byte 7 and value byte 5, mark 368.
        {"comparator Ay digits", 1, {0x81, 0x10, 0, 0, 0x34, 0x56, 0x12, 0x78}, kListCompare, "G01 Ay", 1,
         Glyphs("_G01=78.56V_[___", 368)},
        // Codes 160-241, 254 and 255 give four blanks (no point: V0 is blank).
        {"comparator code 160", 1, {0x81, 0x10, 0, 0, 0x34, 0, 160, 0}, kListCompare, "G01 Ax", 1,
         Glyphs("_G01=_____V_[___", 367)},
        {"comparator code 241", 1, {0x81, 0x10, 0, 0, 0x34, 0, 241, 0}, kListCompare, "G01 Ax", 1,
         Glyphs("_G01=_____V_[___", 367)},
        {"comparator code 254", 1, {0x81, 0x10, 0, 0, 0, 0x34, 0, 254}, kListCompare, "G01 Ay", 1,
         Glyphs("_G01=_____V_[___", 368)},
        {"comparator code 255", 1, {0x81, 0x10, 0, 0, 0x34, 0, 255, 0}, kListCompare, "G01 Ax", 1,
         Glyphs("_G01=_____V_[___", 367)},
        // Codes 242-253 name an operand by the value byte: 242 " V%.2X", 246 "AT%.2X", 253 "AR%.2X".
        {"comparator code 242", 1, {0x81, 0x10, 0, 0, 0x05, 0, 242, 0}, kListCompare, "G01 Ax", 1,
         Glyphs("_G01=_V05_V_[___", 367)},
        {"comparator code 246", 1, {0x81, 0x10, 0, 0, 0, 0x0B, 0, 246}, kListCompare, "G01 Ay", 1,
         Glyphs("_G01=AT0B_V_[___", 368)},
        {"comparator code 253", 1, {0x81, 0x10, 0, 0, 0x0F, 0, 253, 0}, kListCompare, "G01 Ax", 1,
         Glyphs("_G01=AR0F_V_[___", 367)},
        // Selector 3: byte 2 as for timers (digits of bytes 2 and 3), no mark.
        {"comparator selector 3", 1, {0x81, 0x10, 0x01, 0x50}, kListCompare, "G01 set3(l)", 1,
         Glyphs("_G01=01.50V_____")},
        // Counter of mode 8, selector 1: bytes 8 and 9 with a point.
        {"counter 8 selector 1", 2, {0x82, 0x80, 0x01, 0x23, 0x06, 0x78, 0x45, 0x90, 0x12, 0x34}, kListCounter,
         "C02 set 1(l)", 1, Glyphs("_C02=12.34______")},
        // Selector 2: bytes 2, 3 and 6, then the mark 496; selector 3: bytes 4, 5 and 7, the mark 497.
        {"counter 8 selector 2", 2, {0x82, 0x80, 0x01, 0x23, 0x06, 0x78, 0x45, 0x90, 0x12, 0x34}, kListCounter,
         "C02 set 2(l)", 1, Glyphs("_C02=012345[____", 496)},
        {"counter 8 selector 3", 2, {0x82, 0x80, 0x01, 0x23, 0x06, 0x78, 0x45, 0x90, 0x12, 0x34}, kListCounter,
         "C02 set 3(l)", 1, Glyphs("_C02=067890[____", 497)},
        // Selector 2 naming DR05 (R = 160, kind byte 3 = 3, number byte 6): four characters and two blanks.
        {"counter 8 selector 2 reference", 2, {0x82, 0x80, 160, 3, 0, 0, 0x05, 0, 0, 0}, kListCounter,
         "C02 set 2(l)", 1, Glyphs("_C02=DR05__[____", 496)},
        // Selector 1 naming T03 by the high nibble 0xB: " T03", no point.
        {"counter 8 selector 1 reference", 2, {0x82, 0x80, 0, 0, 0, 0, 0, 0, 0xB3, 0}, kListCounter,
         "C02 set 1(l)", 1, Glyphs("_C02=_T03_______")},
    };
    for (const auto& c : cases) {
        CLadProgram p = program;
        BYTE* table = c.table == 0 ? p.m_tblR : c.table == 1 ? p.m_tblG : p.m_tblC;
        const int n = c.table == 2 ? 2 : 1;
        std::memset(table + 1 + 10 * (n - 1), 0, 10);
        int k = 0;
        for (int b : c.entry)
            table[1 + 10 * (n - 1) + k++] = (BYTE)b;
        CHmiScreenModel fresh;
        fresh.Open(p, HmiEditorSettings{});
        fresh.BuildLists(HmiListTexts{"pre", "cur", "val", "(l)", "set3", "set"});
        m = fresh;
        Pick(c.list, c.item);
        ASSERT_EQ((int)c.want.size(), 16 * c.rows) << c.what;
        for (int cell = 0; cell < 16 * c.rows; ++cell)
            EXPECT_EQ(m.m_glyph[0][cell], c.want[(size_t)cell]) << c.what << " cell " << cell;
        // Opened again, the glyphs rebuilt from the stored codes are the same.
        CLadProgram written = p;
        m.WriteBack(written);
        CHmiScreenModel again;
        again.Open(written, HmiEditorSettings{});
        for (int cell = 0; cell < 16 * c.rows; ++cell)
            EXPECT_EQ(again.m_glyph[0][cell], c.want[(size_t)cell]) << c.what << " reopened, cell " << cell;
    }
}

} // namespace
} // namespace lad::test
