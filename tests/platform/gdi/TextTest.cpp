// Text: the face map, font sizes, DrawText's formats (DT_CALCRECT measuring exactly what is then drawn),
// prefixes, ellipses, alignment, character spacing, advances, GB18030 decoding and the 16x16 glyph file.
#include "GdiTestSupport.h"

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/Gb18030.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using gditest::MemoryDC;

namespace {
const COLORREF kTextWhite = RGB(255, 255, 255);
const COLORREF kYellow = RGB(255, 255, 0);

HFONT MakeFont(int height, int width, int weight, const char* face) {
    return ::CreateFont(height, width, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

std::string FileName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}
} // namespace

TEST(Fonts, FaceMap) {
    struct Case {
        const char* face;
        LONG weight;
        const char* file;
    };
    const Case cases[] = {
        {"System", FW_NORMAL, "DejaVuSans-Bold.ttf"},
        {"Syetem", 100, "DejaVuSans-Bold.ttf"},
        {"Syetem", 900, "DejaVuSans-Bold.ttf"},
        {"Courier New", FW_NORMAL, "DejaVuSansMono.ttf"},
        {"Courier New", FW_BOLD, "DejaVuSansMono-Bold.ttf"},
        {"Arial", FW_NORMAL, "DejaVuSans.ttf"},
        {"Arial", 600, "DejaVuSans-Bold.ttf"},
        {"MS Shell Dlg", FW_NORMAL, "DejaVuSans.ttf"},
        {"Times New Roman", FW_NORMAL, "DejaVuSerif.ttf"},
        {"", FW_NORMAL, "DejaVuSans.ttf"},
    };
    for (const Case& c : cases) {
        LOGFONT lf{};
        lf.lfWeight = c.weight;
        std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
        EXPECT_EQ(FileName(platform::text::ChooseFace(lf).file), c.file) << c.face << " " << c.weight;
    }
    // Asked for with fixed pitch, "System" is a fixed-pitch face (the pitch weighs more than the name): the
    // bold one, as "System" always is.
    for (BYTE pitch : {BYTE(FIXED_PITCH | FF_SWISS), BYTE(FIXED_PITCH), BYTE(DEFAULT_PITCH | FF_SWISS),
                       BYTE(VARIABLE_PITCH | FF_SWISS)}) {
        LOGFONT lf{};
        lf.lfWeight = 100;
        lf.lfPitchAndFamily = pitch;
        std::strncpy(lf.lfFaceName, "System", LF_FACESIZE - 1);
        const bool fixed = (pitch & 0x03) == FIXED_PITCH;
        EXPECT_EQ(FileName(platform::text::ChooseFace(lf).file),
                  fixed ? "DejaVuSansMono-Bold.ttf" : "DejaVuSans-Bold.ttf")
            << (int)pitch;
    }
    // The misspelt face draws exactly like the right one.
    MemoryDC a(80, 20), b(80, 20);
    HFONT fa = MakeFont(14, 7, 100, "Syetem"), fb = MakeFont(14, 7, 100, "System");
    ::SelectObject(a, fa);
    ::SelectObject(b, fb);
    ::TextOut(a, 1, 1, "I01 Q02", 7);
    ::TextOut(b, 1, 1, "I01 Q02", 7);
    EXPECT_TRUE(platform::CompareSurfaces(a.Surface(), b.Surface()).Matches());
    EXPECT_GT(platform::CountColor(a.Surface(), RGB(0, 0, 0)), 20);
    ::SelectObject(a, ::GetStockObject(SYSTEM_FONT));
    ::SelectObject(b, ::GetStockObject(SYSTEM_FONT));
    ::DeleteObject(fa);
    ::DeleteObject(fb);
}

TEST(Fonts, SizesAndWidths) {
    struct Case {
        int height, width;
        int cellHeight; // tmHeight expected, 0 = only check it is sensible
        int avgWidth;
    };
    for (Case c : {Case{14, 7, 14, 7}, Case{16, 8, 16, 8}, Case{15, 10, 15, 10}, Case{0, 0, 16, 0},
                   Case{-18, 10, 0, 10}}) {
        MemoryDC dc(10, 10);
        HFONT f = MakeFont(c.height, c.width, 300, "System");
        HGDIOBJ old = ::SelectObject(dc, f);
        TEXTMETRIC tm{};
        ASSERT_TRUE(::GetTextMetrics(dc, &tm));
        if (c.cellHeight) {
            EXPECT_EQ(tm.tmHeight, c.cellHeight) << c.height;
        } else {
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height)
                << "a negative height is the character height";
        }
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        if (c.avgWidth) {
            EXPECT_EQ(tm.tmAveCharWidth, c.avgWidth);
        }
        EXPECT_EQ(tm.tmWeight, FW_BOLD) << "System is the bold face";
        ::SelectObject(dc, old);
        ::DeleteObject(f);
    }
    // A width scales the glyphs: twice the width, about twice the text.
    MemoryDC dc(10, 10);
    HFONT narrow = MakeFont(16, 6, 400, "Arial"), wide = MakeFont(16, 12, 400, "Arial");
    SIZE sn{}, sw{};
    ::SelectObject(dc, narrow);
    ::GetTextExtentPoint32(dc, "Pre Value1: 12.50", 17, &sn);
    ::SelectObject(dc, wide);
    ::GetTextExtentPoint32(dc, "Pre Value1: 12.50", 17, &sw);
    EXPECT_NEAR(static_cast<double>(sw.cx) / sn.cx, 2.0, 0.25);
    ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
    ::DeleteObject(narrow);
    ::DeleteObject(wide);
    // Fixed pitch: every character as wide as the next.
    HFONT mono = MakeFont(16, 0, 400, "Courier New");
    ::SelectObject(dc, mono);
    SIZE si{}, sW{};
    ::GetTextExtentPoint32(dc, "iiii", 4, &si);
    ::GetTextExtentPoint32(dc, "WWWW", 4, &sW);
    EXPECT_EQ(si.cx, sW.cx);
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "the bit is clear for fixed pitch";
    ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
    ::DeleteObject(mono);
}

TEST(Fonts, PointFontWithoutADcUsesTheScreenResolution) {
    CFont f;
    ASSERT_TRUE(f.CreatePointFont(100, "Syetem"));
    LOGFONT lf{};
    f.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -13) << "10 points at 96 dpi";
    CFont zoomed;
    zoomed.CreatePointFont(static_cast<int>(1.5f * 100), "Syetem");
    zoomed.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -20);
    // Selected into a 300 dpi printer DC it keeps its pixel size.
    HDC printer = platform::CreatePrinterDC(platform::PrinterSettings{}, true);
    CDC* pDC = CDC::FromHandle(printer);
    CFont* old = pDC->SelectObject(&f);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    EXPECT_LT(tm.tmHeight, 20);
    pDC->SelectObject(old);
    // With the printer DC given, the size follows its resolution.
    CFont printed;
    printed.CreatePointFont(100, "Syetem", pDC);
    printed.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -42);
    ::DeleteDC(printer);
}

namespace {

// Draws with an opaque yellow background into the rectangle DT_CALCRECT gave; the yellow and black cover
// exactly that rectangle.
void CheckCalcRect(const char* text, UINT format, RECT start, const char* label) {
    MemoryDC dc(400, 200);
    CDC* pDC = CDC::FromHandle(dc);
    CFont font;
    font.CreatePointFont(100, "Syetem");
    CFont* old = pDC->SelectObject(&font);
    CRect calc(start);
    int h = pDC->DrawText(text, -1, &calc, format | DT_CALCRECT);
    EXPECT_EQ(h, calc.Height()) << label;
    EXPECT_EQ(calc.left, start.left) << label;
    EXPECT_EQ(calc.top, start.top) << label;
    EXPECT_EQ(platform::CountColor(dc.Surface(), kTextWhite), 400 * 200) << "measuring draws nothing: " << label;
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(kYellow);
    CRect draw = calc;
    pDC->DrawText(text, -1, &draw, format);
    RECT ink = platform::InkBounds(dc.Surface(), kTextWhite);
    EXPECT_TRUE(gditest::SameRect(ink, calc))
        << label << ": drawn " << gditest::RectText(ink) << " measured " << gditest::RectText(calc);
    platform::SaveArtefact(dc.Surface(), gditest::ArtefactDir(), std::string("drawtext-") + label);
    pDC->SelectObject(old);
}

} // namespace

TEST(DrawText, CalcRectIsWhatIsDrawn) {
    // The parameter lines under a block: right and bottom 0, measured first, then drawn left-aligned.
    CheckCalcRect("mode: 1\nTimer: 0A\nCur Value1: 0.00\nPre Value1: 12.50\n", 0, RECT{20, 30, 0, 0},
                  "lines");
    CheckCalcRect("The quick brown fox jumps over the lazy dog again and again", DT_CENTER | DT_WORDBREAK,
                  RECT{10, 10, 130, 10}, "wordbreak-centre");
    CheckCalcRect("first\r\nthe second line is longer\nx", DT_CENTER, RECT{10, 10, 300, 10}, "centre");
    CheckCalcRect("Save &As && more", 0, RECT{5, 5, 5, 5}, "prefix");
    CheckCalcRect("one line only", DT_SINGLELINE, RECT{10, 50, 10, 50}, "single");
    CheckCalcRect("Ladder\tlist\tend", DT_EXPANDTABS, RECT{10, 10, 10, 10}, "tabs");
}

TEST(DrawText, PrefixesAndUnderline) {
    MemoryDC dc(200, 40);
    CDC* pDC = CDC::FromHandle(dc);
    CRect a(0, 0, 0, 0), b(0, 0, 0, 0), c(0, 0, 0, 0);
    pDC->DrawText("A&&B", -1, &a, DT_CALCRECT);
    EXPECT_EQ(a.Width(), pDC->GetTextExtent("A&B", 3).cx);
    pDC->DrawText("&Save", -1, &b, DT_CALCRECT);
    EXPECT_EQ(b.Width(), pDC->GetTextExtent("Save", 4).cx);
    pDC->DrawText("&Save", -1, &c, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(c.Width(), pDC->GetTextExtent("&Save", 5).cx);
    // "&S" underlines the S: ink below the baseline under it, none under the rest.
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    CRect r(0, 0, 200, 40);
    pDC->DrawText("&Save", -1, &r, 0);
    const int sWidth = pDC->GetTextExtent("S", 1).cx;
    int under = 0, elsewhere = 0;
    for (int y = tm.tmAscent + 1; y < tm.tmHeight; ++y)
        for (int x = 0; x < 100; ++x)
            if (dc.At(x, y) != kTextWhite)
                (x < sWidth ? under : elsewhere)++;
    EXPECT_GT(under, 3);
    EXPECT_EQ(elsewhere, 0);
}

TEST(DrawText, EllipsisVerticalCentreAndRight) {
    MemoryDC dc(300, 60);
    CDC* pDC = CDC::FromHandle(dc);
    const char* longText = "A very long list entry that cannot fit";
    const UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    CRect r(10, 10, 90, 40);
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(kYellow);
    pDC->DrawText(longText, -1, &r, fmt);
    RECT ink = platform::InkBounds(dc.Surface(), kTextWhite);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 90) << "shortened to fit, dots included";
    CRect calc = r;
    pDC->DrawText(longText, -1, &calc, fmt | DT_CALCRECT);
    EXPECT_LE(calc.Width(), 80);
    // Vertical centring of a single line.
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    EXPECT_EQ(ink.top, 10 + (30 - tm.tmHeight) / 2);
    // Right alignment: the opaque box ends at the right edge.
    dc.Fill(kTextWhite);
    CRect right(10, 10, 290, 40);
    pDC->DrawText("Run", -1, &right, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    EXPECT_EQ(platform::InkBounds(dc.Surface(), kTextWhite).right, 290);
    // Without DT_NOCLIP the text stays in its rectangle.
    dc.Fill(kTextWhite);
    CRect small(10, 10, 30, 20);
    pDC->DrawText("clipped text", -1, &small, 0);
    RECT clipped = platform::InkBounds(dc.Surface(), kTextWhite);
    EXPECT_LE(clipped.right, 30);
    EXPECT_LE(clipped.bottom, 20);
}

TEST(TextOut, AlignmentCurrentPositionAndSpacing) {
    MemoryDC dc(300, 60);
    CDC* pDC = CDC::FromHandle(dc);
    pDC->SetBkColor(kYellow);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const CSize ext = pDC->GetTextExtent("Q01");
    pDC->TextOut(10, 5, "Q01");
    EXPECT_TRUE(gditest::SameRect(platform::InkBounds(dc.Surface(), kTextWhite),
                                  RECT{10, 5, 10 + ext.cx, 5 + tm.tmHeight}));
    dc.Fill(kTextWhite);
    pDC->SetTextAlign(TA_RIGHT | TA_BASELINE);
    pDC->TextOut(200, 40, "Q01");
    EXPECT_TRUE(gditest::SameRect(platform::InkBounds(dc.Surface(), kTextWhite),
                                  RECT{200 - ext.cx, 40 - tm.tmAscent, 200, 40 - tm.tmAscent + tm.tmHeight}));
    pDC->SetTextAlign(TA_LEFT | TA_TOP | TA_UPDATECP);
    pDC->MoveTo(5, 5);
    pDC->TextOut(0, 0, "Q01");
    EXPECT_EQ(pDC->GetCurrentPosition(), CPoint(5 + ext.cx, 5));
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    // One pixel after every character.
    pDC->SetTextCharacterExtra(1);
    EXPECT_EQ(pDC->GetTextExtent("Q01").cx, ext.cx + 3);
    pDC->SetTextCharacterExtra(0);
    // Transparent mode leaves the background.
    dc.Fill(kTextWhite);
    pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(10, 5, "Q01");
    EXPECT_EQ(platform::CountColor(dc.Surface(), kYellow), 0);
}

TEST(TextOut, ExtTextOutAdvancesAndClips) {
    MemoryDC dc(300, 40);
    CDC* pDC = CDC::FromHandle(dc);
    pDC->SetBkColor(kYellow);
    const char* row = "I:123456789ABC";
    std::vector<int> dx(14, 9);
    CRect clip(5, 0, 60, 40);
    pDC->ExtTextOut(5, 5, ETO_CLIPPED, &clip, row, 14, dx.data());
    RECT ink = platform::InkBounds(dc.Surface(), kTextWhite);
    EXPECT_EQ(ink.left, 5);
    EXPECT_EQ(ink.right, 60) << "cut at the clip rectangle";
    dc.Fill(kTextWhite);
    CRect wide(0, 0, 300, 40);
    pDC->ExtTextOut(5, 5, ETO_CLIPPED, &wide, row, 14, dx.data());
    // Each character advances 9 pixels: the opaque cells end there (a glyph may overhang its cell).
    int lastYellow = 0;
    for (int x = 0; x < 300; ++x)
        if (dc.At(x, 6) == kYellow)
            lastYellow = x;
    EXPECT_EQ(lastYellow + 1, 5 + 9 * 14);
    // ETO_OPAQUE fills the rectangle with the background colour first.
    dc.Fill(kTextWhite);
    CRect box(100, 2, 150, 30);
    pDC->ExtTextOut(0, 0, ETO_OPAQUE, &box, "", 0, nullptr);
    EXPECT_TRUE(gditest::SameRect(platform::InkBounds(dc.Surface(), kTextWhite), box));
}

TEST(Gb18030, DecodingKeepsEveryCharacter) {
    struct Case {
        std::string bytes;
        std::vector<char32_t> codes;
    };
    const Case cases[] = {
        {"A\xD6\xD0"
         "B",
         {U'A', 0x4E2D, U'B'}},    // A, the GB2312 ideograph for "middle", B
        {"\xA1\xFC", {0x2191}},    // an arrow drawn as text
        {"x\xD6", {U'x', 0xFFFD}}, // a lead byte cut off at the end
        {"\xD6"
         ",",
         {0xFFFD, U','}},               // a lead byte before punctuation keeps it
        {"\x81\x30\x89\x38", {0x00DF}}, // a four-byte sequence (sharp s)
    };
    for (const Case& c : cases) {
        std::vector<platform::text::Char> chars = platform::text::Decode(c.bytes.data(), c.bytes.size());
        ASSERT_EQ(chars.size(), c.codes.size()) << c.bytes;
        for (std::size_t i = 0; i < chars.size(); ++i)
            EXPECT_EQ(chars[i].code, c.codes[i]) << c.bytes << " #" << i;
    }
    EXPECT_EQ(platform::text::ToUtf8("\xD6\xD0", 2), "\xE4\xB8\xAD");
}

TEST(Gb18030, CharactersTheFacesLackComeFromTheGlyphFile) {
    // A glyph file holding a framed square for the ideograph D6D0 and for the arrow A1FC.
    const std::string path = gditest::ArtefactDir() + "/CHS16-test.FON";
    std::filesystem::create_directories(gditest::ArtefactDir());
    std::vector<std::uint8_t> file(94 * 94 * 32, 0);
    auto put = [&](int b1, int b2) {
        std::size_t at = ((b1 - 0xA1) * 94 + (b2 - 0xA1)) * 32;
        for (int row = 0; row < 16; ++row) {
            std::uint16_t bits = (row == 0 || row == 15) ? 0xFFFF : 0x8001;
            file[at + row * 2] = static_cast<std::uint8_t>(bits >> 8);
            file[at + row * 2 + 1] = static_cast<std::uint8_t>(bits);
        }
    };
    put(0xD6, 0xD0);
    put(0xA1, 0xFC);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    platform::SetChs16Path(path);

    MemoryDC dc(100, 40);
    HFONT f = MakeFont(16, 0, 400, "System");
    HGDIOBJ old = ::SelectObject(dc, f);
    ::SetBkMode(dc, TRANSPARENT);
    ::TextOut(dc, 10, 5, "\xD6\xD0", 2);
    // The 16x16 frame lands in the 16-pixel cell at (10, 5).
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(dc.At(10 + i, 5), RGB(0, 0, 0)) << i;
        EXPECT_EQ(dc.At(10 + i, 20), RGB(0, 0, 0)) << i;
        EXPECT_EQ(dc.At(10, 5 + i), RGB(0, 0, 0)) << i;
        EXPECT_EQ(dc.At(25, 5 + i), RGB(0, 0, 0)) << i;
    }
    EXPECT_EQ(dc.At(17, 12), kTextWhite);
    SIZE s{};
    ::GetTextExtentPoint32(dc,
                           "\xD6\xD0"
                           "A",
                           3, &s);
    SIZE a{};
    ::GetTextExtentPoint32(dc, "A", 1, &a);
    EXPECT_EQ(s.cx, 16 + a.cx);
    // A character the face has is drawn from the face, not from the file.
    dc.Fill(kTextWhite);
    ::TextOut(dc, 10, 5, "\xA1\xFC", 2);
    EXPECT_NE(dc.At(10, 5), RGB(0, 0, 0));
    EXPECT_GT(platform::CountColor(dc.Surface(), RGB(0, 0, 0)), 5);
    ::SelectObject(dc, old);
    ::DeleteObject(f);
    platform::SetChs16Path("");
}

// A damaged face file, mapped or read, is refused by FreeType or draws what it can: never a read past its end
// (the address sanitizer build watches), never a failed call, and the metrics stay sensible.
TEST(Fonts, DamagedFaceFilesAreRefusedCleanly) {
    const std::string original = platform::GetFontFolder();
    std::string good;
    {
        std::ifstream in(original + "/DejaVuSans.ttf", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(good.size(), 100000u);
    struct Case {
        const char* name;
        std::string bytes;
        bool drawsNothing; // refused whole: no glyph comes out of it
    };
    std::string tablesGone = good;
    std::fill(tablesGone.begin() + 12, tablesGone.begin() + 400, '\xff'); // the table directory overwritten
    const Case cases[] = {
        {"header-only", good.substr(0, 12), true},
        {"garbage", std::string(4096, '\x5a'), true},
        {"table-directory-overwritten", tablesGone, true},
        {"half", good.substr(0, good.size() / 2), false},
        {"all-but-one-byte", good.substr(0, good.size() - 1), false},
    };
    for (const Case& c : cases) {
        // A folder of its own: a face file kept mapped is never rewritten in place.
        const std::string folder = gditest::ArtefactDir() + "/fonts-damaged/" + c.name;
        std::filesystem::create_directories(folder);
        platform::SetFontFolder(folder);
        {
            std::ofstream out(folder + "/DejaVuSans.ttf", std::ios::binary | std::ios::trunc);
            out.write(c.bytes.data(), (std::streamsize)c.bytes.size());
        }
        platform::ResetFontCache();
        MemoryDC dc(200, 30);
        HFONT f = ::CreateFont(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = ::SelectObject(dc, f);
        EXPECT_TRUE(::TextOut(dc, 2, 2, "Damaged face \xe9\xfc", 15)) << c.name;
        if (c.drawsNothing) {
            EXPECT_EQ(platform::CountColor(dc.Surface(), RGB(0, 0, 0)), 0) << c.name;
        }
        TEXTMETRIC tm{};
        EXPECT_TRUE(::GetTextMetrics(dc, &tm)) << c.name;
        EXPECT_EQ(tm.tmHeight, 16) << c.name;
        EXPECT_GT(tm.tmAveCharWidth, 0) << c.name;
        SIZE s{};
        EXPECT_TRUE(::GetTextExtentPoint32(dc, "Damaged", 7, &s)) << c.name;
        ::SelectObject(dc, old);
        ::DeleteObject(f);
    }
    platform::SetFontFolder(original);
    platform::ResetFontCache();
}

TEST(Fonts, MissingFilesFallBackAndNeverFail) {
    // Only the regular sans face present: an italic bold mono request still draws, with that face.
    const std::string folder = gditest::ArtefactDir() + "/fonts-sans-only";
    std::filesystem::create_directories(folder);
    const std::string original = platform::GetFontFolder();
    std::filesystem::copy_file(original + "/DejaVuSans.ttf", folder + "/DejaVuSans.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    platform::SetFontFolder(folder);
    platform::ResetFontCache();
    MemoryDC dc(80, 30);
    HFONT f = ::CreateFont(16, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
    HGDIOBJ old = ::SelectObject(dc, f);
    ::TextOut(dc, 2, 2, "Mono", 4);
    EXPECT_GT(platform::CountColor(dc.Surface(), RGB(0, 0, 0)), 20);
    // No font files at all: nothing is drawn, the metrics stay sensible, nothing fails.
    platform::SetFontFolder(folder + "/none");
    platform::ResetFontCache();
    dc.Fill(kTextWhite);
    EXPECT_TRUE(::TextOut(dc, 2, 2, "Mono", 4));
    TEXTMETRIC tm{};
    EXPECT_TRUE(::GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    CRect r(0, 0, 0, 0);
    EXPECT_GT(::DrawText(dc, "ab\ncd", -1, &r, DT_CALCRECT), 0);
    ::SelectObject(dc, old);
    ::DeleteObject(f);
    platform::SetFontFolder(original);
    platform::ResetFontCache();
}
