// The panel kit: glyph rules, the fixed-point text, the month's day limit, the cursor snap, the geometry of the
// four layouts and the painter's two-cell glyphs.
#include "common/panel/LcdModel.h"
#include "common/panel/LcdPainter.h"
#include "common/panel/PanelLayout.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

using namespace panel;

TEST(PanelGlyphs, CharactersRoundTripAndEdges) {
    for (char c : std::string("-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
        EXPECT_EQ(CharFromGlyph(GlyphFromChar(c)), c) << c;
    EXPECT_EQ(GlyphFromChar(':'), 305);
    EXPECT_EQ(GlyphFromChar(' '), 279);
    EXPECT_EQ(GlyphFromChar('\0'), 279);
    EXPECT_EQ(GlyphFromChar('%'), 279);
    EXPECT_EQ(CharFromGlyph(294), ' ');
    EXPECT_EQ(CharFromGlyph(305), ' ');
    EXPECT_EQ(GlyphFromHexDigit(16), 279);
    EXPECT_EQ(GlyphFromHexDigit(0), 295);
    EXPECT_EQ(GlyphFromHexDigit(9), 304);
    EXPECT_EQ(GlyphFromHexDigit(10), 312);
    EXPECT_EQ(GlyphFromHexDigit(15), 317);
    EXPECT_EQ(HexValueFromGlyph(GlyphFromChar('7')), 7);
    EXPECT_EQ(HexValueFromGlyph(GlyphFromChar('C')), 12);
    EXPECT_GT(HexValueFromGlyph(GlyphFromChar('G')), 15);
    EXPECT_LT(HexValueFromGlyph(294), 0);
    EXPECT_EQ(static_cast<unsigned char>(HexDigitChar(-1)), 0xFF);
    EXPECT_EQ(HexDigitChar(9), '9');
    EXPECT_EQ(HexDigitChar(10), 'A');
    EXPECT_EQ(HexDigitChar(15), 'F');
    // Inverted labels: 0-9 at 914-923, A-F at 924-929.
    EXPECT_EQ(HexLabelGlyph(0, true), 914);
    EXPECT_EQ(HexLabelGlyph(9, true), 923);
    EXPECT_EQ(HexLabelGlyph(10, true), 924);
    EXPECT_EQ(HexLabelGlyph(15, true), 929);
    EXPECT_EQ(HexLabelGlyph(12, false), 314);
}

TEST(PanelGlyphs, FixedValueText) {
    struct Case {
        float value;
        int nInt, nDec;
        const char* text;
    } cases[] = {
        {2.3f, 1, 2, "2.30"},   {9.999f, 1, 2, "10.00"}, {0.0995f, 1, 2, "0.10"}, {77.0f, 4, 1, "0077.0"},
        {5.0f, 2, 0, "05"},     {0.0f, 1, 2, "0.00"},    {12.5f, 2, 1, "12.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixedValue(c.value, c.nInt, c.nDec), c.text) << c.value;
    // Eight decimals: the six of "%f" padded with zeros (1.2345 + 0.001 = 1.2355).
    EXPECT_EQ(FormatFixedValue(1.2345f, 1, 8).substr(0, 6), "1.2355");
    EXPECT_EQ(FormatFixedValue(1.2345f, 1, 8).size(), 10u);
    EXPECT_EQ(FormatFixedValue(1.2345f, 1, 8).substr(8), "00");
    // A negative value keeps the layout: sign, digits, point, decimals.
    EXPECT_EQ(FormatFixedValue(-2.5f, 1, 2), "-2.49");
}

// The day limit against the calendar of the standard library for every date of 2000-2099 (two-digit years),
// and the rule's own edges.
TEST(PanelGlyphs, DayOfMonthLimitMatchesTheCalendar) {
    using namespace std::chrono;
    for (int y = 0; y < 100; ++y)
        for (int m = 1; m <= 12; ++m) {
            const unsigned last = static_cast<unsigned>(
                year_month_day_last(year(2000 + y), month_day_last(month(static_cast<unsigned>(m)))).day());
            for (int d = 1; d <= 31; ++d)
                EXPECT_EQ(WrapDayOfMonth(y, m, d), d <= static_cast<int>(last) ? d : static_cast<int>(last))
                    << y << "-" << m << "-" << d;
        }
    EXPECT_EQ(WrapDayOfMonth(0, 2, 30), 29);
    EXPECT_EQ(WrapDayOfMonth(1, 2, 30), 28);
    EXPECT_EQ(WrapDayOfMonth(5, 4, 31), 30);
    EXPECT_EQ(WrapDayOfMonth(5, 1, 31), 31);
    EXPECT_EQ(WrapDayOfMonth(5, 13, 31), 30);
}

TEST(PanelGlyphs, CursorSnapsOntoTheValueCell) {
    LcdBuffer<256> lcd;
    // Line 1: "ID:  12" with the value at columns 6-7; line 2: digits at columns 9-10.
    lcd.PutText(16, "ID:   12");
    lcd.PutText(32 + 9, "45");
    EXPECT_EQ(SnapCursorToField(lcd.Data(), 256, 16 + 3), 16 + 6) << "right towards the digits";
    EXPECT_EQ(SnapCursorToField(lcd.Data(), 256, 32 + 12), 32 + 10) << "left from the right half";
    EXPECT_EQ(SnapCursorToField(lcd.Data(), 256, 32 + 9), 32 + 9) << "already on a digit";
    // The clock page's weekday cell never moves, in any four-line block.
    for (int cell : {13, 77, 141})
        EXPECT_EQ(SnapCursorToField(lcd.Data(), 256, cell), cell);
    // A line without a digit ends the walk on the line instead of swinging between columns 7 and 8.
    const int snapped = SnapCursorToField(lcd.Data(), 256, 48 + 8);
    EXPECT_GE(snapped, 48);
    EXPECT_LT(snapped, 64);
}

TEST(PanelGlyphs, WindowTextShowsGlyphsWithoutCharacters) {
    LcdBuffer<128> lcd;
    lcd.PutText(0, "I.12");
    lcd.Put(4, 914);
    const auto lines = WindowText(lcd.Data(), 128, 0);
    EXPECT_EQ(lines[0], "I.12{914}           ");
    EXPECT_EQ(lines[1], std::string(16, ' '));
}

TEST(PanelLayout, WorkedOriginAndCells) {
    CPanelLayout layout;
    PanelLayoutInput in;
    in.nModelCode = 0x10;
    layout.Layout(in);
    EXPECT_EQ(layout.m_ptOrigin, CPoint(285, 117));
    EXPECT_EQ(layout.m_szPicture, CSize(449, 377));
    ASSERT_EQ(layout.m_lcdCellRects.size(), 112u);
    EXPECT_EQ(layout.m_lcdCellRects[0].left, 285 + 17);
    EXPECT_EQ(layout.m_lcdCellRects[0].top, 117 + 147);
    EXPECT_EQ(layout.m_lcdCellRects[17].left, 285 + 17 + 8);
    EXPECT_EQ(layout.m_lcdCellRects[17].top, 117 + 147 + 21);
    EXPECT_EQ(layout.m_lcdCellRects[17].right - layout.m_lcdCellRects[17].left, 10);
    EXPECT_TRUE(layout.m_inputTermRects.empty()) << "Key Pad lays out no terminals";

    in.bLive = true;
    in.nModelCode = 0;
    layout.Layout(in);
    EXPECT_EQ(layout.m_ptOrigin, CPoint((1020 - 398) / 2, (612 - 377) / 2));
    EXPECT_EQ(layout.m_inputTermRects.size(), 6u);
    EXPECT_EQ(layout.m_outputLedRects.size(), 4u);
    EXPECT_EQ(layout.m_nAnalogInputs, 2);
    EXPECT_EQ(layout.m_xInputTermRects.size(), 12u);
    EXPECT_EQ(layout.m_xOutputLedRects.size(), 12u);
    // First input terminal: right edge 101, 13 wide, rows 12-41.
    EXPECT_EQ(layout.m_inputTermRects[0].right, layout.m_ptOrigin.x + 101);
    EXPECT_EQ(layout.m_inputTermRects[0].left, layout.m_ptOrigin.x + 88);
    EXPECT_EQ(layout.m_inputTermRects[0].bottom, layout.m_ptOrigin.y + 41);

    struct TermCase {
        int code;
        size_t inputs, outputs;
        int analog;
    } terms[] = {{0x08, 6, 4, 0}, {0x48, 8, 4, 0}, {0x10, 8, 8, 4}, {0x18, 12, 8, 0}};
    for (const TermCase& c : terms) {
        in.nModelCode = c.code;
        layout.Layout(in);
        EXPECT_EQ(layout.m_inputTermRects.size(), c.inputs) << c.code;
        EXPECT_EQ(layout.m_outputLedRects.size(), c.outputs) << c.code;
        EXPECT_EQ(layout.m_nAnalogInputs, c.analog) << c.code;
    }
}

// In each of the four layouts the middle of each key's region hits that key, and no point of the picture hits
// two regions (checked independently of the hit test's order).
TEST(PanelLayout, KeyRegionsHitTheirKeysAndDoNotOverlap) {
    for (int code : {0x00, 0x02}) {
        for (bool live : {false, true}) {
            CPanelLayout layout;
            PanelLayoutInput in;
            in.nModelCode = code;
            in.bLive = live;
            layout.Layout(in);
            for (int k = 0; k < kPanelKeys; ++k) {
                long sx = 0, sy = 0;
                for (const POINT& p : layout.m_keyRegions[k])
                    sx += p.x, sy += p.y;
                const long n = static_cast<long>(layout.m_keyRegions[k].size());
                EXPECT_EQ(layout.KeyHitTest(static_cast<int>(sx / n), static_cast<int>(sy / n)), k)
                    << "code " << code << " live " << live << " key " << k;
            }
            for (int y = layout.m_ptOrigin.y; y < layout.m_ptOrigin.y + layout.m_szPicture.cy; ++y)
                for (int x = layout.m_ptOrigin.x - 140; x < layout.m_ptOrigin.x + layout.m_szPicture.cx; ++x) {
                    int hits = 0;
                    for (int k = 0; k < kPanelKeys; ++k)
                        hits += PointInPolygon(layout.m_keyRegions[k], x, y) ? 1 : 0;
                    ASSERT_LE(hits, 1) << x << "," << y;
                }
            EXPECT_EQ(layout.KeyHitTest(layout.m_ptOrigin.x + 1, layout.m_ptOrigin.y + 1), -1);
        }
    }
}

TEST(PanelLayout, RectListHitTestCountsOnlyTheFirstRectangles) {
    std::vector<RECT> rects = {RECT{0, 0, 10, 10}, RECT{20, 0, 30, 10}};
    EXPECT_EQ(CPanelLayout::RectListHitTest(rects, 2, POINT{25, 5}), 1);
    EXPECT_EQ(CPanelLayout::RectListHitTest(rects, 1, POINT{25, 5}), -1);
    EXPECT_EQ(CPanelLayout::RectListHitTest(rects, 2, POINT{15, 5}), -1);
}

TEST(PanelLayout, ModelPictures) {
    EXPECT_EQ(ModelPictureId(0, false), 645u);
    EXPECT_EQ(ModelPictureId(0, true), 646u);
    EXPECT_EQ(ModelPictureId(66, false), 852u);
    EXPECT_EQ(ModelPictureId(112, true), 968u);
    EXPECT_EQ(ModelPictureId(1, false), 0u) << "a code outside the table has no picture";
}

namespace {

struct PaintFixture {
    CDC dc;
    CBitmap bitmap;
    CBitmap* pOld = nullptr;
    PaintFixture(int cx, int cy) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, cx, cy);
        pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, cx, cy, RGB(0, 0, 255));
    }
    ~PaintFixture() { dc.SelectObject(pOld); }
};

} // namespace

// A two-cell glyph draws its pattern dot by dot, takes its index from the cell after it even beyond the window,
// and an index outside its table draws nothing.
TEST(PanelPainter, WordGlyphsAndTheirIndexes) {
    BYTE builtin[96][32] = {};
    builtin[5][0] = 0x80;  // row 0, column 0
    builtin[5][31] = 0x01; // row 15, column 15
    LcdBuffer<128> lcd;
    std::vector<RECT> rects;
    for (int i = 0; i < 64; ++i)
        rects.push_back(RECT{(i % 16) * 20, (i / 16) * 25, (i % 16) * 20 + 10, (i / 16) * 25 + 21});
    lcd.Put(0, kGlyphWord16);
    lcd.Put(1, 5);
    lcd.Put(63, kGlyphWord16);
    lcd.Put(64, 5); // the index lies after the window
    lcd.Put(20, kGlyphWord16);
    lcd.Put(21, 200); // no such word
    lcd.Put(40, kGlyphUser16);
    lcd.Put(41, -3); // a damaged user index
    LcdWordTables words;
    words.pBuiltin = builtin;
    words.nBuiltin = 96;
    PaintFixture f(340, 110);
    PaintLcdCells(&f.dc, lcd.Data(), 128, 0, rects, words);
    EXPECT_EQ(f.dc.GetPixel(0, 0), RGB(255, 255, 255)) << "the white square";
    EXPECT_EQ(f.dc.GetPixel(2, 2), RGB(0, 0, 0)) << "row 0, column 0";
    EXPECT_EQ(f.dc.GetPixel(3, 2), RGB(255, 255, 255));
    EXPECT_EQ(f.dc.GetPixel(17, 17), RGB(0, 0, 0)) << "row 15, column 15";
    const RECT& last = rects[63];
    EXPECT_EQ(f.dc.GetPixel(last.left + 2, last.top + 2), RGB(0, 0, 0)) << "cell 63 reads its index from cell 64";
    EXPECT_EQ(f.dc.GetPixel(rects[20].left + 1, rects[20].top + 1), RGB(0, 0, 255)) << "index 200: nothing";
    EXPECT_EQ(f.dc.GetPixel(rects[40].left + 1, rects[40].top + 1), RGB(0, 0, 255)) << "index -3: nothing";

    // Without the font file the built-in words draw nothing, and their cells are still consumed.
    words.bFontOpen = false;
    PaintFixture g(340, 110);
    PaintLcdCells(&g.dc, lcd.Data(), 128, 0, rects, words);
    EXPECT_EQ(g.dc.GetPixel(2, 2), RGB(0, 0, 255));
}

// QuarnLAD's text of a value keeps its sign, unlike FormatFixedValue; its line glyph reads as '-'.
TEST(PanelGlyphs, FloatToDigitsKeepsTheSignAndTheWholeIntegerPart) {
    struct Case {
        float v;
        int nInt, nFrac;
        const char* text;
    } cases[] = {
        {-3.14159f, 3, 2, "-003.14"}, {12.5f, 1, 0, "12"},  {0.0f, 1, 2, "0.00"},    {9.999f, 1, 2, "10.00"},
        {25.0f, 4, 1, "0025.0"},      {-5.0f, 4, 1, "-0005.0"}, {123.0f, 1, 2, "123.00"}, {0.05f, 1, 2, "0.05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panel::FloatToDigits(c.v, c.nInt, c.nFrac), c.text) << c.v << " " << c.nInt << " " << c.nFrac;
    EXPECT_EQ(panel::GlyphToChar(942), '-');
    EXPECT_EQ(panel::GlyphToChar(292), '-');
    EXPECT_EQ(panel::GlyphToChar(294), ' ');
    EXPECT_EQ(panel::GlyphToChar(312), 'A');
    EXPECT_EQ(panel::GlyphToChar(369), 'z');
}
