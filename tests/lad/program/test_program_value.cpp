// The ladder program as a value (start values, deep copy, comparison), its grid geometry and row-to-line
// mapping, and the element kinds table with its lookups.
#include "lad/program/LadProgram.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lad;

namespace {

// A default-built program is checked field by field: the header with "26" at bytes 12-13, 16-byte
// lines over a 300-line grid, blank cells, HMI page bytes, system and panel settings, and the
// default first bytes of one entry of each block table.
TEST(LadProgram, StartValues) {
    const CLadProgram p;
    EXPECT_EQ(std::string(p.m_header, kHeaderBytes), kLadProgramHeader);
    EXPECT_EQ(CString(p.m_header + 12, 2), "26");
    EXPECT_EQ(p.m_nLineBytes, 16);
    EXPECT_EQ(p.m_nGridLines, 300);
    EXPECT_EQ(p.m_nLineCount, 300);
    // A blank line: spaces, with 0 in the connector byte of each contact cell of the first 300 lines.
    EXPECT_EQ(std::string(p.m_cells, 16), std::string("   \0   \0   \0    ", 16));
    EXPECT_EQ(std::string(p.m_cells + 299 * 16, 16), std::string("   \0   \0   \0    ", 16));
    EXPECT_EQ(std::string(p.m_cells + 300 * 16, 16), std::string(16, ' '));
    EXPECT_EQ(p.m_hmiPages[0][0], 0);
    EXPECT_EQ(p.m_hmiPages[1][63], ' ');
    EXPECT_EQ(p.m_hmiPages[31][64], 0);
    const int settings[7] = {0, 1, 0, 0, 0, 1, 0};
    EXPECT_TRUE(std::equal(settings, settings + 7, p.m_sysSettings));
    EXPECT_EQ(p.m_nPanelLanguage, 1);
    EXPECT_EQ(p.m_swmSettings[1], 3);
    // Default table entries: byte 0 the number with bit 7 set, then the entry's bytes.
    struct Entry {
        const char* name;
        const BYTE* table;
        int size, n;
        std::vector<int> bytes; // from byte 0
    } entries[] = {
        {"T 1", p.m_tblT, 10, 1, {0x81, 0x11, 0, 0, 'L', 'o', 0, 0, 0, 0}},
        {"C 31", p.m_tblC, 10, 31, {0x9F, 0x10, 0, 0, 'L', 'o', 'L', 'o', 0, 0}},
        {"G 2", p.m_tblG, 10, 2, {0x82, 0x12, 0, 0, 1, 2, 0xF3, 0xF3, 0, 0}},
        {"R 3", p.m_tblR, 10, 3, {0x83, 0x10, 7, 7, 0}},
        {"L 1", p.m_tblL, 10, 1, {0x81, 0x11, 'I', 1, 1, 0}},
        {"MU 15", p.m_tblMU, 10, 15, {0x8F, 0x10, 0, 0, 1, 0x80, 1, 0, 0, 1}},
        {"MX 1", p.m_tblMX, 20, 1, {0x81, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'L', 'o', 'L', 'o'}},
        {"AR 2", p.m_tblAR, 30, 2, {0x82, 0x10, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0x10, 0, 1, 0, 0, 0, 0,
                                    'L', 'o', 'L', 'o', 0, 0}},
        {"PI 1", p.m_tblPI, 30, 1, {0x81, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}},
        {"P 2", p.m_tblP, 100, 2, {0x82, 0x11, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
        {"SHIFT", p.m_tblShift, 10, 1, {0x81, 1, 'Q', 1, 'L', 'o'}},
        {"DR 240", p.m_tblDR, 10, 240, {0xF0 | 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // Only the listed leading bytes of each entry are compared; the rest of the entry is not
    // checked.
    for (const Entry& e : entries) {
        // Entry n starts at table byte 1 + size (n - 1); for DR 240 with 10-byte entries that is
        // byte 1 + 10 * 239 = 2391.
        const BYTE* b = e.table + 1 + e.size * (e.n - 1);
        for (size_t i = 0; i < e.bytes.size(); ++i)
            EXPECT_EQ(b[i], e.bytes[i]) << e.name << " byte " << i;
    }
    // Table byte 51 is byte 50 of P entry 1 (byte k sits at 1 + k), so entry 1 holds "LoLoLo" in
    // its bytes 50-55 and 1 in byte 56.
    EXPECT_EQ(std::string((const char*)p.m_tblP + 51, 6), "LoLoLo");
    EXPECT_EQ(p.m_tblP[57], 1);
    // The analog outputs: entry n is bytes 10(n-1) to 10(n-1)+9 of their table, byte 0 its number.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(p.m_tblAQ[10 * (n - 1)], 0x80 | n);

    // Six-input model codes get other comparator inputs.
    CLadProgram six;
    // Model code 25 puts 5 and 6 into bytes 4 and 5 of G entry 1, where the default entries hold 1
    // and 2 (as G 2 above shows).
    six.InitBlockTables(25);
    EXPECT_EQ(six.m_tblG[1 + 4], 5);
    EXPECT_EQ(six.m_tblG[1 + 5], 6);
}

TEST(LadProgram, CopiesAreDeepAndCompareByValue) {
    CLadProgram a;
    a.m_notes.SetNote("T01", "one");
    a.m_timedStimuli.push_back(StimulusRecord{});
    // The copy must share nothing with a: each change below is made to b after b is reset from a,
    // so every comparison differs in one field only.
    CLadProgram b = a;
    EXPECT_TRUE(a == b);
    // The note is edited through the copy's own group; a keeping "one" shows the groups were
    // copied, not shared.
    b.m_notes.FindGroup(kNoteT)->SetNote(0, "changed");
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.m_notes.GetNote("T01"), "one");
    b = a;
    b.m_cells[4999] = 'x';
    EXPECT_FALSE(a == b);
    b = a;
    // The comment text of display row 799, slot 3, takes part in ==, as do cell bytes and stimulus
    // fields.
    b.m_comments[799][3][0] = 'c';
    EXPECT_FALSE(a == b);
    b = a;
    b.m_timedStimuli[0].m_strOutputB = "Y01";
    EXPECT_FALSE(a == b);
}

TEST(LadProgram, GeometryFollowsTheFlags) {
    struct Case {
        int wide, basic, lineBytes, gridLines;
    } cases[] = {{0, 0, 16, 300}, {1, 0, 24, 200}, {0, 1, 16, 200}, {1, 1, 24, 200}};
    for (const Case& c : cases) {
        CLadProgram p;
        p.m_bWideLines = c.wide;
        p.m_bBasicModel = c.basic;
        p.SetGridGeometry();
        EXPECT_EQ(p.m_nLineBytes, c.lineBytes);
        EXPECT_EQ(p.m_nGridLines, c.gridLines);
        EXPECT_EQ(p.CellsPerLine(), c.lineBytes / 4);
    }
}

// A display row shows the program line of its index less the comment rows above it; comment rows, rows past
// the grid and rows outside 0-799 show none.
TEST(LadProgram, RowsMapToLinesThroughOneFunction) {
    CLadProgram p;
    p.m_lineFlags[1] = 1;
    p.m_lineFlags[4] = 1;
    p.m_lineFlags[5] = 1;
    struct Case {
        int row, line;
    } cases[] = {{0, 0},   {1, kNoLine}, {2, 1},   {3, 2},   {4, kNoLine}, {6, 3},
                 {302, 299}, {303, kNoLine}, {799, kNoLine}, {-1, kNoLine}, {800, kNoLine}};
    for (const Case& c : cases)
        EXPECT_EQ(p.LineOfRow(c.row), c.line) << c.row;
    // Every flag set: no row reaches beyond the cell planes.
    std::memset(p.m_lineFlags, 1, sizeof p.m_lineFlags);
    // With every row a comment row, no row maps to a program line.
    for (int row = 0; row < kDisplayRows; ++row)
        EXPECT_EQ(p.LineOfRow(row), kNoLine);
    std::memset(p.m_lineFlags, 0, sizeof p.m_lineFlags);
    p.m_bWideLines = 1;
    p.SetGridGeometry();
    // With wide lines the grid holds 200 lines, so row 199 is the last row with a line, and that
    // line's last cell still ends within the cell plane.
    EXPECT_EQ(p.LineOfRow(199), 199);
    EXPECT_EQ(p.LineOfRow(200), kNoLine);
    EXPECT_LE(p.CellOffset(199, 5) + 4, kCellPlaneBytes);
}

TEST(LadProgram, TextsKeepTheirSlots) {
    CLadProgram p;
    p.SetComment(0, 0, CString(std::string(60, 'a').c_str()));
    // A 60-character text keeps 51 characters with a 0 written at index 51.
    EXPECT_EQ(p.Comment(0, 0).GetLength(), 51);
    EXPECT_EQ(p.m_comments[0][0][51], 0);
    // Row 800 is outside the 0-799 range: the write is dropped and the read gives an empty text.
    p.SetComment(800, 0, "ignored");
    EXPECT_EQ(p.Comment(800, 0), "");
    for (int i = 0; i < kProjInfoTexts; ++i) {
        p.SetProjInfo(i, CString(std::string(80, 'p').c_str()));
        // Each project text keeps one character less than its slot's capacity, whatever the slot.
        EXPECT_EQ(p.ProjInfo(i).GetLength(), kProjInfoCapacity[i] - 1) << i;
    }
}

TEST(ElementKinds, OneRowPerCode) {
    struct Case {
        int code;
        const char* letters;
        int noteKey;
        LadTable table;
        int entryBytes, entryCount, modelBit;
        bool notBasic;
    } cases[] = {
        {1, "I", 1, LadTable::None, 0, 12, 0, false},     {3, "Z", 3, LadTable::None, 0, 4, 0, false},
        {7, "T", 8, LadTable::T, 10, 31, 0, false},       {13, "P", 13, LadTable::P, 100, 2, 0x04, false},
        {14, "L", 14, LadTable::L, 10, 31, 0x20, false},  {20, "AS", 20, LadTable::AS, 20, 31, 0, true},
        {22, "PI", 22, LadTable::PI, 30, 15, 0, true},    {24, "AR", 24, LadTable::AR, 30, 15, 0, true},
        {26, "N", 7, LadTable::None, 0, 63, 0, true},     {31, "DR", 26, LadTable::DR, 10, 240, 0, true},
        {32, "S", 25, LadTable::Shift, 10, 1, 0, true},   {34, "MU", 27, LadTable::MU, 10, 15, 0x20, true},
    };
    for (const Case& c : cases) {
        const ElementKind* k = FindElementKind(c.code);
        ASSERT_NE(k, nullptr) << c.code;
        EXPECT_STREQ(k->pszLetters, c.letters);
        EXPECT_EQ(k->nNoteKey, c.noteKey) << c.code;
        EXPECT_EQ(k->table, c.table) << c.code;
        EXPECT_EQ(k->nEntryBytes, c.entryBytes) << c.code;
        EXPECT_EQ(k->nEntryCount, c.entryCount) << c.code;
        EXPECT_EQ(k->nModelBit, c.modelBit) << c.code;
        EXPECT_EQ(k->bNotBasic, c.notBasic) << c.code;
    }
    // Codes 15-19 and 33 are line tools.
    for (int code : {15, 16, 17, 18, 19, 33})
        EXPECT_TRUE(FindElementKind(code)->bLineTool);
    // The data link names L1-L8 in a table of 31 entries; every other kind one element per entry.
    EXPECT_EQ(FindElementKind(kKindL)->Elements(), 8);
    EXPECT_EQ(FindElementKind(kKindMU)->Elements(), 15);
    EXPECT_EQ(FindElementKind(kKindDR)->Elements(), 240);
    // Codes with no row, inside the range (27-30) or outside it (0, 35, -1), give nullptr.
    for (int code : {0, 27, 28, 29, 30, 35, -1})
        EXPECT_EQ(FindElementKind(code), nullptr) << code;
    // Every table a kind names holds its entries.
    const CLadProgram p;
    for (const ElementKind& k : ElementKinds()) {
        if (k.table == LadTable::None)
            continue;
        // For DR, 1 + 10 * 240 = 2401 bytes must fit in its table, the leading byte included.
        EXPECT_LE(1 + k.nEntryBytes * k.nEntryCount, (int)p.TableBytes(k.table).size()) << k.nCode;
    }
}

TEST(ElementKinds, KindOfACoilCell) {
    struct Case {
        const char* cell;
        int kind;
    } cases[] = {{"  ", 25},  {"\x07Q", 4}, {"\x07Y", 5},  {"PM", 6},   {"\x07N", 26}, {"\xE2T", 7}, {"\x07" "C", 8},
                 {"\x07G", 10}, {"\x07H", 12}, {"\x07P", 13}, {"\x07L", 14}, {"MD", 21},    {"PI", 22},   {"MX", 23},
                 {"MU", 34},  {"AR", 24},   {"DR", 31},    {"\x07R", 9}, {"AS", 20},    {"\x07S", 32}, {"\x07K", 0},
                 {"\x07" "1", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ElementKindFromCell(c.cell), c.kind) << c.cell;
}

TEST(ElementKinds, ReferencePrefixes) {
    const char* expected[16] = {"  ", "  ", " V", " A", " T", " C", "AT", "AQ",
                                "DR", "AS", "MD", "PI", "MX", "AR", "  ", "  "};
    for (int code = 0; code < 16; ++code)
        EXPECT_STREQ(RefKindPrefix(code), expected[code]) << code;
    // A reference code outside 0-15, such as -3, gets the blank prefix, as codes 0, 1, 14 and 15
    // do.
    EXPECT_STREQ(RefKindPrefix(-3), "  ");
    EXPECT_EQ(kValueSourceCount, 13);
    // The contact letters list the ten upper-case letters followed by the same ten in lower case.
    EXPECT_STREQ(kContactLetters, "IXZQYMTCRGixzqymtcrg");
}

} // namespace
