// The glyphs of HMI element fields, from table bytes set by hand: timers by time base, counters, data
// registers with sign, analog outputs, clock switches over three rows, the placeholder layouts, temperature
// inputs (also made in the HMI editor and printed), and the bounds (numbers past a table, cells past the
// page, a clock field cut at the page end).
#include "lad/view/panel/HmiFieldGlyphs.h"

#include "lad/dialogs/HmiScreenModel.h"
#include "tests/lad/dialogs/HmiEditorScript.h"
#include "lad/view/print/HmiPageText.h"

#include "common/panel/LcdModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lad {
namespace {

constexpr int B = 279, P = 282;

int G(char c) {
    return c + 247;
}

struct FieldGlyphsFixture {
    FieldGlyphsFixture() { std::fill(std::begin(glyphs), std::end(glyphs), B); }
    // Entry n's byte k of a 10-byte table.
    static BYTE& Entry(BYTE* table, int n, int k) { return table[1 + 10 * (n - 1) + k]; }
    // The glyphs of cells c .. c + count - 1.
    std::vector<int> Cells(int c, int count) const { return {glyphs + c, glyphs + c + count}; }
    void Build(BYTE marker, char kind, int n, int type, int c, int page = 0) {
        program.m_hmiPages[page + 1][c] = marker;
        BuildHmiFieldGlyphs(program, kind, n, type, c, page, glyphs);
    }
    CLadProgram program;
    int glyphs[64];
};

TEST(HmiFieldGlyphs, TimerValueByTimeBase) {
    struct Case {
        int base;
        std::vector<int> cells; // cells 5-12
    } cases[] = {
        {1, {G('1'), G('2'), 293, G('3'), G('4'), 330, 348, 346}},
        {2, {G('1'), G('2'), G('3'), 293, G('4'), 330, 348, 346}},
        {3, {G('1'), G('2'), G('3'), G('4'), B, 330, 348, 346}},
        {4, {G('1'), G('2'), G('3'), G('4'), B, 324, 352, 357}},
    };
    for (const Case& c : cases) {
        FieldGlyphsFixture f;
        FieldGlyphsFixture::Entry(f.program.m_tblT, 5, 1) = static_cast<BYTE>(c.base);
        FieldGlyphsFixture::Entry(f.program.m_tblT, 5, 2) = 0x12;
        FieldGlyphsFixture::Entry(f.program.m_tblT, 5, 3) = 0x34;
        f.Build(0xF0, 'T', 5, 0, 16);
        EXPECT_EQ(f.Cells(17, 4), (std::vector<int>{G('T'), G('0'), G('5'), 308})) << c.base;
        EXPECT_EQ(f.Cells(21, 8), c.cells) << c.base;
    }
}

// A timer's preset naming timer 10-1F in one byte (0xE0 + the low digit) shows the element's whole name: 0xE0
// is " T10" (not " T1"), 0xEA " T1A"; as a reference it shows its four characters in cells 5-8 (time base 3).
TEST(HmiFieldGlyphs, ShortTimerReferenceShowsItsLastDigit) {
    struct Case {
        BYTE e;
        std::vector<int> cells; // cells 5-9
    } cases[] = {
        {0xE0, {B, G('T'), G('1'), G('0'), B}},
        {0xEA, {B, G('T'), G('1'), G('A'), B}},
        {0xF0, {B, G('C'), G('1'), G('0'), B}},
    };
    for (const Case& c : cases) {
        FieldGlyphsFixture f;
        FieldGlyphsFixture::Entry(f.program.m_tblT, 5, 1) = 3;
        FieldGlyphsFixture::Entry(f.program.m_tblT, 5, 2) = c.e;
        f.Build(0xF0, 'T', 5, 0, 0);
        EXPECT_EQ(f.Cells(5, 5), c.cells) << int(c.e);
    }
}

TEST(HmiFieldGlyphs, DataRegisterSignAndReference) {
    struct Case {
        BYTE b1, b2, b3;
        std::string text;
    } cases[] = {
        {0x10, 0x00, 0x12, "-00012"}, // high half 1: negative
        {0x00, 0x00, 0x12, " 00012"}, {0x03, 0x27, 0x67, " 32767"},
        {0x80, 0x12, 0x00, "DR12  "}, // a reference by its kind
        {0x20, 0x07, 0x00, " V07  "},
    };
    for (const Case& c : cases) {
        FieldGlyphsFixture f;
        FieldGlyphsFixture::Entry(f.program.m_tblDR, 12, 1) = c.b1;
        FieldGlyphsFixture::Entry(f.program.m_tblDR, 12, 2) = c.b2;
        FieldGlyphsFixture::Entry(f.program.m_tblDR, 12, 3) = c.b3;
        f.Build(0xF0, 'D', 12, 0, 0);
        std::vector<int> want;
        for (char ch : c.text)
            want.push_back(ch + 247);
        EXPECT_EQ(f.Cells(5, 6), want) << c.text;
    }
}

TEST(HmiFieldGlyphs, CounterAnalogOutputAndComparator) {
    FieldGlyphsFixture f;
    FieldGlyphsFixture::Entry(f.program.m_tblC, 3, 1) = 0x01;
    FieldGlyphsFixture::Entry(f.program.m_tblC, 3, 2) = 0x00;
    FieldGlyphsFixture::Entry(f.program.m_tblC, 3, 3) = 0x12;
    FieldGlyphsFixture::Entry(f.program.m_tblC, 3, 8) = 0x34;
    f.Build(0xF0, 'C', 3, 0, 0);
    EXPECT_EQ(f.Cells(5, 6), (std::vector<int>{G('0'), G('0'), G('1'), G('2'), G('3'), G('4')}));

    // Analog output 2, a constant of 500 in a voltage output and its unit; 4 x as a current output.
    FieldGlyphsFixture o;
    o.program.m_tblAQ[11] = 0x00, o.program.m_tblAQ[12] = 0x05, o.program.m_tblAQ[13] = 0x00;
    int v[16];
    GetHmiValueGlyphs(o.program, 'O', 2, 0, v);
    EXPECT_EQ(std::vector<int>(v, v + 6), (std::vector<int>{G('0'), G('5'), G('0'), G('0'), 333, B}));
    o.program.SetStoredRegister(kRegAqModeFirst + 1, 3); // AQ02's mode (register 209) as a file keeps it
    GetHmiValueGlyphs(o.program, 'O', 2, 0, v);
    EXPECT_EQ(std::vector<int>(v, v + 6), (std::vector<int>{G('2'), G('0'), G('0'), G('0'), 356, 312}));

    // Comparator type 1: bytes 6 and 4 as digits, the point after two, the unit.
    FieldGlyphsFixture g;
    FieldGlyphsFixture::Entry(g.program.m_tblG, 1, 6) = 0x05,
                                                   FieldGlyphsFixture::Entry(g.program.m_tblG, 1, 4) = 0x25;
    g.Build(0xF0, 'G', 1, 1, 0);
    EXPECT_EQ(g.Cells(5, 6), (std::vector<int>{G('0'), G('5'), 293, G('2'), G('5'), 333}));
}

TEST(HmiFieldGlyphs, ClockSwitchTakesThreeRowsUpToThePageEnd) {
    FieldGlyphsFixture f;
    FieldGlyphsFixture::Entry(f.program.m_tblR, 2, 1) = 0x10; // weekly
    FieldGlyphsFixture::Entry(f.program.m_tblR, 2, 2) = 1;    // MO
    FieldGlyphsFixture::Entry(f.program.m_tblR, 2, 3) = 5;    // FR
    FieldGlyphsFixture::Entry(f.program.m_tblR, 2, 4) = 0x08;
    FieldGlyphsFixture::Entry(f.program.m_tblR, 2, 5) = 0x30;
    FieldGlyphsFixture::Entry(f.program.m_tblR, 2, 6) = 0x17;
    FieldGlyphsFixture::Entry(f.program.m_tblR, 2, 7) = 0x45;
    f.Build(0xF0, 'R', 2, 1, 0);
    EXPECT_EQ(f.Cells(5, 5), (std::vector<int>{G('M'), G('O'), 292, G('F'), G('R')}));
    EXPECT_EQ(f.Cells(21, 7), (std::vector<int>{G('0'), G('8'), 305, G('3'), G('0'), 326, 325}));
    EXPECT_EQ(f.Cells(37, 8), (std::vector<int>{G('1'), G('7'), 305, G('4'), G('5'), 326, 317, 317}));

    // A field on line 2 (from a project file; the editor places clocks on lines 0-1 only) writes its rows as
    // far as the page goes: the weekdays (Sunday to Sunday, bytes 2 and 3 zero) on line 2, the start's hour and
    // colon in the last three cells of line 3, nothing past cell 63.
    FieldGlyphsFixture low;
    FieldGlyphsFixture::Entry(low.program.m_tblR, 2, 1) = 0x10;
    low.Build(0xF0, 'R', 2, 1, 40);
    EXPECT_EQ(low.Cells(41, 4), (std::vector<int>{G('R'), G('0'), G('2'), 308}));
    EXPECT_EQ(low.Cells(45, 5), (std::vector<int>{G('S'), G('U'), 292, G('S'), G('U')}));
    EXPECT_EQ(low.Cells(50, 11), std::vector<int>(11, B));
    EXPECT_EQ(low.Cells(61, 3), (std::vector<int>{G('0'), G('0'), 305}));
}

TEST(HmiFieldGlyphs, PlaceholdersAndBounds) {
    FieldGlyphsFixture f;
    f.Build(0xF2, 'C', 1, 0, 0);
    // An in-row field keeps to the cells the HMI editor reserves for it: six for a counter, four for a
    // counter in mode 8, and never past its row.
    EXPECT_EQ(f.Cells(0, 7), (std::vector<int>{P, G('C'), G('0'), G('1'), P, P, B}));
    FieldGlyphsFixture::Entry(f.program.m_tblC, 2, 1) = 0x81;
    f.Build(0xF2, 'C', 2, 0, 16);
    EXPECT_EQ(f.Cells(16, 7), (std::vector<int>{P, G('C'), G('0'), G('2'), B, B, B}));
    f.Build(0xF2, 'D', 1, 0, 42);
    EXPECT_EQ(f.Cells(42, 7), (std::vector<int>{P, G('D'), G('0'), G('1'), P, P, B}));
    f.Build(0xF2, 'D', 1, 0, 60 - 16);
    EXPECT_EQ(f.Cells(44, 6), (std::vector<int>{P, G('D'), G('0'), G('1'), B, B}));
    FieldGlyphsFixture a;
    a.Build(0xF1, 'A', 1, 0, 16);
    EXPECT_EQ(a.Cells(20, 6), (std::vector<int>{308, P, 293, P, P, 333}));

    // A field near the page's end is cut at cell 63; a number outside its kind writes nothing.
    FieldGlyphsFixture end;
    end.Build(0xF0, 'D', 1, 0, 60);
    EXPECT_EQ(end.Cells(60, 4), (std::vector<int>{B, G('D'), G('0'), G('1')}));
    for (auto [kind, n] : {std::pair{'T', 0}, std::pair{'T', 32}, std::pair{'D', 241}, std::pair{'O', 5}}) {
        FieldGlyphsFixture out;
        out.Build(0xF0, kind, n, 0, 0);
        EXPECT_EQ(out.Cells(0, 16), std::vector<int>(16, B)) << kind << n;
    }
    // A kind whose field reads no table shows its letter, number and separator, and nothing after them.
    FieldGlyphsFixture other;
    other.Build(0xF0, 'Q', 1, 0, 0);
    EXPECT_EQ(other.Cells(0, 8), (std::vector<int>{B, G('Q'), G('0'), G('1'), 308, B, B, B}));
    FieldGlyphsFixture page;
    page.program.m_hmiPages[31][0] = 0xF0;
    BuildHmiFieldGlyphs(page.program, 'T', 1, 0, 0, 31, page.glyphs);
    EXPECT_EQ(page.Cells(0, 4), std::vector<int>(4, B)) << "page index 31 is past the pages";
}

// A temperature input (kind letter W) reads no table: the whole-line markers write its kind letter and number
// in cells 1-3 and the separator in cell 4, and nothing more. The in-row field writes the kind letter and
// number alone, "W02" in cells 1-3, and so does an analog output's (O), "O01": no placeholder before or after
// them (the placeholders are the in-row fields of A, T, C, D, I, M, X and Z only).
TEST(HmiFieldGlyphs, TemperatureInputFieldsByMarker) {
    struct Case {
        char kind;
        BYTE marker;
        int n;
        std::vector<int> cells; // cells 0-7
    } cases[] = {
        {'W', 0xF0, 1, {B, G('W'), G('0'), G('1'), 308, B, B, B}},
        {'W', 0xF1, 4, {B, G('W'), G('0'), G('4'), 308, B, B, B}},
        {'W', 0xF2, 2, {B, G('W'), G('0'), G('2'), B, B, B, B}},
        {'O', 0xF2, 1, {B, G('O'), G('0'), G('1'), B, B, B, B}},
    };
    for (const Case& c : cases) {
        FieldGlyphsFixture f;
        f.Build(c.marker, c.kind, c.n, 1, 16);
        EXPECT_EQ(f.Cells(16, 8), c.cells) << c.kind << " " << std::hex << int(c.marker);
    }
}

// The printed HMI pages' glyphs (characters as code + 247), with the printout's field builder as the view
// gives it.
void PrintHmiPages(const CLadProgram& program, HmiGlyphBuffer& glyphs) {
    int glyphMap[256];
    for (int i = 0; i < 256; ++i)
        glyphMap[i] = i + 247;
    BlankHmiGlyphs(glyphs);
    BuildHmiPageText(program, glyphMap, HmiRunState{}, glyphs,
                     [&](int l, int n, int f, int c, int s, HmiGlyphBuffer& g) {
                         BuildHmiFieldGlyphs(program, (char)l, n, f, c, s, g[s]);
                     });
}

// AT01 and AT04 inserted as whole lines in the HMI editor and the pages printed: each line shows the field's
// kind letter and number and the separator (the editor's own lines are the placeholder form, 0xF1 'W').
TEST(HmiFieldGlyphs, TemperatureInputLinesFromTheEditorArePrinted) {
    CLadProgram program;
    test::HmiEditorScript script(program);
    CHmiScreenModel& editor = script.editor;
    editor.SetCursor(0);
    script.Insert(kListAnalogAT, "AT01(l)");
    editor.SetCursor(16);
    script.Insert(kListAnalogAT, "AT04(l)");
    editor.WriteBack(program);
    ASSERT_EQ(program.m_hmiPages[1][0], kHmiPlaceholderRow);
    ASSERT_EQ(program.m_hmiPages[1][1], 'W');

    HmiGlyphBuffer glyphs;
    PrintHmiPages(program, glyphs);
    const std::vector<int> first(glyphs[0], glyphs[0] + 8), second(glyphs[0] + 16, glyphs[0] + 24);
    EXPECT_EQ(first, (std::vector<int>{B, G('W'), G('0'), G('1'), 308, B, B, B}));
    EXPECT_EQ(second, (std::vector<int>{B, G('W'), G('0'), G('4'), 308, B, B, B}));
}

// In-row fields laid out in the HMI editor between typed characters, and the pages printed: each field takes
// the cells the editor reserves for it (timer 5, data register 6, counter 6, a counter in mode 8 4), the
// characters typed after it print in their own cells, and a field at the last column it may start in stays
// in its row (column 0 of the next row, a whole-line field's, stays blank).
TEST(HmiFieldGlyphs, TextAfterAnInRowFieldPrintsInItsCells) {
    CLadProgram program;
    program.InitBlockTables();
    BYTE* t1 = program.m_tblT + 1;
    t1[0] = 0x81, t1[1] = 0x11;
    BYTE* c1 = program.m_tblC + 1;
    c1[0] = 0x81, c1[1] = 0x10;
    BYTE* c2 = program.m_tblC + 11;
    c2[0] = 0x82, c2[1] = 0x80;
    const char* const coils[] = {"-T01", "-C01", "-C02"};
    for (int line = 0; line < 3; ++line)
        std::memcpy(program.m_cells + program.m_nLineBytes * line + program.m_nLineBytes - 4, coils[line], 4);
    struct Case {
        HmiList list;
        const char* item;
        int span;
    } cases[] = {{kListTimer, "T01 val", 5},
                 {kListRegister, "val", 6},
                 {kListCounter, "C01 val", 6},
                 {kListCounter, "C02 val", 4}};
    for (const Case& k : cases) {
        CLadProgram p = program;
        test::HmiEditorScript script(p);
        CHmiScreenModel& editor = script.editor;
        editor.m_nRegister = 5;
        auto insert = [&](HmiList list, const char* item) { script.Insert(list, item); };
        auto type = [&](const char* text) { script.Type(text); };
        editor.SetCursor(0);
        type("AB");
        insert(k.list, k.item);
        ASSERT_EQ(editor.m_nCursor, 2 + k.span) << k.item;
        type("XYZ");
        editor.SetCursor(32 - k.span);
        insert(k.list, k.item);
        editor.SetCursor(32);
        insert(kListTimer, "T01 cur");
        editor.WriteBack(p);
        ASSERT_EQ(p.m_hmiPages[1][2], 0xF2) << k.item;

        HmiGlyphBuffer glyphs;
        PrintHmiPages(p, glyphs);
        const int* g = glyphs[0];
        EXPECT_EQ(std::vector<int>(g, g + 3), (std::vector<int>{G('A'), G('B'), P})) << k.item;
        EXPECT_EQ(std::vector<int>(g + 2 + k.span, g + 5 + k.span),
                  (std::vector<int>{G('X'), G('Y'), G('Z')}))
            << k.item;
        EXPECT_EQ(g[32 - k.span], P) << k.item;
        EXPECT_EQ(g[32], B) << k.item;
        EXPECT_EQ(g[33], G('T')) << k.item;
    }
}

} // namespace
} // namespace lad
