// Which print jobs draw their pages' pictures. A page's picture is a white surface at the printer's
// resolution (35 MB at 300 dpi on A4); it is drawn only where a picture is the output: print preview, the
// raster-pages setting, and pictures kept for comparisons. A job for the PDF file or for a print server's
// destination draws vectors only and keeps no picture. Where a call reads the page's pixels (GetPixel, a blit
// from the printer DC, the picture of a call without a vector form) the picture is drawn then, from every
// call before it, and has the pixels of a picture drawn from the start.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kDpi = 300;

long long PictureBytes(HDC printer) {
    return static_cast<long long>(::GetDeviceCaps(printer, HORZRES)) * ::GetDeviceCaps(printer, VERTRES) * 4;
}

long long PixelBytesNow() {
    return platform::LiveSurfaces().pixelBytes;
}

// Calls of the kinds the programs print, each with a vector form: a band, frames and rules, text in two faces
// with an opaque background, a dashed polyline with opaque gaps over several segments, a wide pen, shapes and
// a polygon, a fill through a clip with a hole, a picture blitted from a memory bitmap that is drawn on again
// and blitted as a mask, a shrinking halftone stretch, a DIB from a buffer that is gone afterwards, a pixel.
void DrawWithVectorForms(CDC& dc) {
    dc.FillSolidRect(100, 100, 2200, 160, RGB(220, 235, 255));
    dc.Rectangle(80, 80, 2380, 3400);
    dc.MoveTo(80, 300);
    dc.LineTo(2380, 300);
    CFont font;
    font.CreatePointFont(110, "Syetem", &dc);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 180));
    dc.TextOut(120, 120, "Pump station B017 I01 Q02");
    CFont mono;
    mono.CreatePointFont(90, "Courier New", &dc);
    dc.SelectObject(&mono);
    CRect box(120, 340, 1200, 700);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText("Operand M07 starts the pump when the tank is full, and stops it at the low mark", &box,
                DT_WORDBREAK);
    dc.SelectObject(oldFont);

    CPen dash(PS_DASH, 1, RGB(0, 0, 160));
    CPen* oldPen = dc.SelectObject(&dash);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 200, 0));
    const POINT zigzag[] = {{150, 800}, {613, 1013}, {1100, 800}, {1487, 1109}, {2000, 830}};
    dc.Polyline(zigzag, 5);
    CPen wide(PS_SOLID, 9, RGB(160, 0, 0));
    dc.SelectObject(&wide);
    const POINT path[] = {{200, 1200}, {900, 1250}, {700, 1600}};
    dc.Polyline(path, 3);
    dc.SelectObject(oldPen);
    CBrush green(RGB(0, 150, 60));
    CBrush* oldBrush = dc.SelectObject(&green);
    dc.Ellipse(1000, 1150, 1500, 1500);
    dc.RoundRect(1600, 1150, 2200, 1450, 80, 60);
    dc.Pie(200, 1700, 700, 2200, 700, 1950, 450, 1700);
    const POINT star[] = {{1200, 1700}, {1350, 2150}, {950, 1850}, {1450, 1850}, {1050, 2150}};
    dc.SetPolyFillMode(WINDING);
    dc.Polygon(star, 5);
    CRgn clip, hole;
    clip.CreateRectRgn(1600, 1700, 2200, 2200);
    hole.CreateEllipticRgn(1750, 1800, 2050, 2100);
    clip.CombineRgn(&clip, &hole, RGN_DIFF);
    dc.SelectClipRgn(&clip);
    CBrush blue(RGB(40, 40, 220));
    dc.FillRect(CRect(1500, 1600, 2300, 2300), &blue);
    dc.SelectClipRgn(nullptr);
    dc.SelectObject(oldBrush);

    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&dc, 40, 30);
    CBitmap* oldBitmap = mem.SelectObject(&picture);
    mem.FillSolidRect(0, 0, 40, 30, RGB(255, 255, 255));
    mem.FillSolidRect(4, 4, 20, 20, RGB(200, 0, 0));
    dc.StretchBlt(200, 2400, 400, 300, &mem, 0, 0, 40, 30, SRCCOPY);
    mem.FillSolidRect(0, 0, 40, 30, RGB(255, 255, 255)); // the bitmap drawn on again: the first blit stands
    mem.FillSolidRect(20, 10, 15, 15, RGB(0, 0, 0));
    dc.StretchBlt(700, 2400, 400, 300, &mem, 0, 0, 40, 30, SRCAND);
    dc.SetStretchBltMode(HALFTONE);
    dc.StretchBlt(1200, 2400, 25, 20, &mem, 0, 0, 40, 30, SRCCOPY);
    mem.SelectObject(oldBitmap);
    {
        std::vector<std::uint32_t> bits(16 * 8);
        for (std::size_t i = 0; i < bits.size(); ++i)
            bits[i] = i % 3 == 0 ? 0x00FF8000u : 0x000080FFu;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 16;
        info.bmiHeader.biHeight = -8;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        ::StretchDIBits(dc.GetSafeHdc(), 1500, 2400, 320, 160, 0, 0, 16, 8, bits.data(), &info,
                        DIB_RGB_COLORS, SRCCOPY);
        std::fill(bits.begin(), bits.end(), 0u); // the caller's buffer changes and goes
    }
    dc.SetPixel(2300, 3300, RGB(255, 0, 255));
}

// Calls without a vector form, which put the page's own pixels on paper: an XOR line over what is there, a
// hatched rectangle, an inverted area, a mirrored stretch.
void DrawWithoutVectorForms(CDC& dc) {
    dc.SetROP2(R2_XORPEN);
    CPen red(PS_SOLID, 3, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&red);
    dc.MoveTo(100, 1300);
    dc.LineTo(2300, 1320);
    dc.SetROP2(R2_COPYPEN);
    dc.SelectObject(oldPen);
    CBrush hatch(HS_DIAGCROSS, RGB(200, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&hatch);
    dc.Rectangle(1600, 2800, 2200, 3200);
    dc.SelectObject(oldBrush);
    dc.InvertRect(CRect(150, 100, 900, 250));
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&dc, 30, 20);
    CBitmap* oldBitmap = mem.SelectObject(&picture);
    mem.FillSolidRect(0, 0, 30, 20, RGB(0, 90, 0));
    mem.FillSolidRect(0, 0, 10, 20, RGB(250, 250, 0));
    dc.StretchBlt(600, 2900, -300, 200, &mem, -5, 0, 30, 20, SRCCOPY);
    mem.SelectObject(oldBitmap);
}

// A printer DC at 300 dpi on A4 with its job started and a page begun.
struct PrinterPage {
    CDC dc;
    PrinterPage(platform::PrinterSettings s, bool preview) {
        s.dpi = kDpi;
        s.paperSize = DMPAPER_A4;
        dc.Attach(platform::CreatePrinterDC(s, preview));
        DOCINFO di{};
        di.cbSize = sizeof di;
        di.lpszDocName = "pictures";
        dc.StartDoc(&di);
        dc.StartPage();
    }
    ~PrinterPage() {
        if (HDC h = dc.Detach()) {
            ::AbortDoc(h);
            ::DeleteDC(h);
        }
    }
    std::shared_ptr<platform::Surface> Picture() { return platform::GetDcSurface(dc.GetSafeHdc()); }
};

struct PrintPictures : ::testing::Test {
    void SetUp() override {
        saved = platform::GetPrinterSettings();
        std::filesystem::create_directories(gditest::ArtefactDir());
        fake = std::make_shared<gditest::FakeSpooler>();
        fake->destinations = {{"Office", "", true}};
        platform::SetPrintSpooler(fake);
    }
    void TearDown() override {
        platform::SetPrintSpooler(nullptr);
        platform::SetPrinterSettings(saved);
    }
    platform::PrinterSettings saved;
    std::shared_ptr<gditest::FakeSpooler> fake;
};

TEST_F(PrintPictures, OnlyAJobWhoseOutputIsPicturesDrawsThem) {
    enum class Dc { File, Destination, Preview, MadePreview };
    struct Case {
        const char* what;
        Dc dc;
        std::function<void(platform::PrinterSettings&)> set;
        bool pictures; // drawn on every page and kept
    };
    const Case cases[] = {
        {"vector pages into the PDF file", Dc::File, nullptr, false},
        {"a print server's destination", Dc::Destination, nullptr, false},
        {"the raster-pages setting", Dc::File, [](platform::PrinterSettings& s) { s.rasterPages = true; },
         true},
        {"pictures kept for comparisons", Dc::File,
         [](platform::PrinterSettings& s) { s.keepPagePictures = true; }, true},
        {"a preview DC", Dc::Preview, nullptr, true},
        {"a printer DC made a preview DC (print preview)", Dc::MadePreview, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::PrinterSettings s;
        s.dpi = kDpi;
        s.paperSize = DMPAPER_A4;
        s.outputPath = gditest::ArtefactDir() + "/pictures.pdf";
        std::filesystem::remove(s.outputPath);
        if (c.set)
            c.set(s);
        if (c.dc == Dc::Destination)
            s.printer = "Office";
        fake->jobs.clear();
        const long long before = PixelBytesNow();
        HDC dc = platform::CreatePrinterDC(s, c.dc == Dc::Preview);
        ASSERT_NE(dc, nullptr);
        if (c.dc == Dc::MadePreview) {
            ASSERT_TRUE(platform::MakePreviewDC(dc));
        }
        CDC* pDC = CDC::FromHandle(dc);
        DOCINFO di{};
        di.cbSize = sizeof di;
        di.lpszDocName = "Pump station";
        ASSERT_GT(::StartDoc(dc, &di), 0);
        for (int page = 0; page < 2; ++page) {
            ASSERT_GT(::StartPage(dc), 0);
            DrawWithVectorForms(*pDC);
            // While the page is open its picture, where one is drawn, holds the page's pixels.
            EXPECT_EQ(PixelBytesNow() - before >= PictureBytes(dc), c.pictures) << "page " << page + 1;
            ASSERT_GT(::EndPage(dc), 0);
        }
        ASSERT_GT(::EndDoc(dc), 0) << platform::GetPrintError(dc);
        auto doc = platform::GetPrintedDocument(dc);
        const long long picture = PictureBytes(dc);
        ::DeleteDC(dc);
        EXPECT_LT(PixelBytesNow() - before, picture) << "no page's pixels are left";
        ASSERT_EQ(doc->pageCount(), 2);
        for (int page = 0; page < 2; ++page) {
            EXPECT_EQ(doc->pages[page].deflated.empty(), !c.pictures) << "page " << page + 1;
            const platform::Surface picture = doc->PageSurface(page);
            EXPECT_EQ(picture.IsEmpty(), !c.pictures);
            if (!picture.IsEmpty()) {
                EXPECT_EQ(picture.GetColor(80, 1000), RGB(0, 0, 0)) << "the frame";
                EXPECT_EQ(picture.GetColor(1250, 1320), RGB(0, 150, 60)) << "inside the ellipse";
            }
        }
        // What goes to paper still goes there.
        const bool preview = c.dc == Dc::Preview || c.dc == Dc::MadePreview;
        EXPECT_EQ(std::filesystem::exists(s.outputPath), !preview && c.dc != Dc::Destination);
        EXPECT_EQ(fake->jobs.size(), c.dc == Dc::Destination ? 1u : 0u);
    }
}

TEST_F(PrintPictures, APictureAskedForLateHasThePixelsOfOneDrawnFromTheStart) {
    // Each way of reading the page, made after the calls with a vector form; the calls without one follow.
    struct Read {
        const char* what;
        // Reads the page of dc; what it read, as a surface to compare (empty when it hands back nothing).
        std::function<platform::Surface(CDC& dc)> read;
    };
    const Read reads[] = {
        {"the page's surface", [](CDC& dc) { return *platform::GetDcSurface(dc.GetSafeHdc()); }},
        {"GetPixel",
         [](CDC& dc) {
             platform::Surface seen(4, 1);
             const POINT at[] = {{80, 1000}, {1250, 1320}, {300, 2500}, {2300, 3300}};
             for (int i = 0; i < 4; ++i)
                 seen.SetPixel(i, 0, platform::PixelFromColor(dc.GetPixel(at[i])));
             return seen;
         }},
        {"a blit from the printer DC",
         [](CDC& dc) {
             gditest::MemoryDC copy(600, 500, RGB(9, 9, 9));
             ::BitBlt(copy, 0, 0, 600, 500, dc.GetSafeHdc(), 100, 2300, SRCCOPY);
             return copy.Surface();
         }},
        {"a call without a vector form",
         [](CDC& dc) {
             dc.InvertRect(CRect(1000, 700, 1400, 1000));
             return platform::Surface();
         }},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.what);
        const long long before = PixelBytesNow();
        platform::PrinterSettings s;
        s.outputPath = gditest::ArtefactDir() + "/late-picture.pdf";
        PrinterPage preview(s, true), paper(s, false);
        DrawWithVectorForms(preview.dc);
        DrawWithVectorForms(paper.dc);
        const long long picture = PictureBytes(paper.dc.GetSafeHdc());
        EXPECT_LT(PixelBytesNow() - before, 2 * picture) << "the paper's page has no picture yet";
        {
            const platform::Surface seen = r.read(preview.dc), read = r.read(paper.dc);
            EXPECT_TRUE(read == seen) << "what was read";
        }
        DrawWithoutVectorForms(preview.dc);
        DrawWithoutVectorForms(paper.dc);
        EXPECT_GE(PixelBytesNow() - before, 2 * picture) << "read, the paper's page has its picture";
        {
            const std::shared_ptr<platform::Surface> a = preview.Picture(), b = paper.Picture();
            ASSERT_TRUE(a && b);
            EXPECT_TRUE(*a == *b) << "the whole page";
            if (!(*a == *b)) {
                platform::SaveArtefact(*a, gditest::ArtefactDir(), "late-picture-at-once");
                platform::SaveArtefact(*b, gditest::ArtefactDir(), "late-picture-late");
            }
        }
        // The page ends; its picture, drawn only to be read, is not kept.
        ASSERT_GT(paper.dc.EndPage(), 0);
        ASSERT_GT(paper.dc.EndDoc(), 0) << platform::GetPrintError(paper.dc.GetSafeHdc());
        EXPECT_TRUE(platform::GetPrintedDocument(paper.dc.GetSafeHdc())->PageSurface(0).IsEmpty());
        EXPECT_LT(PixelBytesNow() - before, 2 * picture);
    }
}

// The calls a page keeps never hold more memory than its picture would: a page of more calls than that draws
// its picture and goes on drawing on it, with the pixels of a picture drawn from the start.
TEST_F(PrintPictures, APageOfMoreCallsThanPixelsHoldsNoMoreThanItsPicture) {
    platform::PrinterSettings s;
    s.paperSize = DMPAPER_A5;
    s.dpi = 72; // a picture of 420 x 595 pixels, about 1 MB
    s.outputPath = gditest::ArtefactDir() + "/many-calls.pdf";
    HDC preview = platform::CreatePrinterDC(s, true), paper = platform::CreatePrinterDC(s);
    const long long picture = PictureBytes(paper);
    DOCINFO di{};
    di.cbSize = sizeof di;
    for (HDC dc : {preview, paper}) {
        ASSERT_GT(::StartDoc(dc, &di), 0);
        ASSERT_GT(::StartPage(dc), 0);
    }
    const long long before = PixelBytesNow();
    bool drawn = false;
    int calls = 0;
    for (; calls < 40000 && !drawn; ++calls) {
        // Small squares in changing colours, each over the last ones.
        const RECT r{calls % 400, (calls / 400) % 580, calls % 400 + 7, (calls / 400) % 580 + 7};
        HBRUSH brush = ::CreateSolidBrush(RGB(calls % 256, (calls * 7) % 256, (calls * 13) % 256));
        for (HDC dc : {preview, paper})
            ::FillRect(dc, &r, brush);
        ::DeleteObject(brush);
        drawn = PixelBytesNow() - before >= picture;
    }
    EXPECT_TRUE(drawn) << "the picture is drawn once the calls would hold more than it";
    EXPECT_GT(calls, 1000) << "after many calls, not at once";
    const std::shared_ptr<platform::Surface> a = platform::GetDcSurface(preview),
                                             b = platform::GetDcSurface(paper);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(*a == *b);
    for (HDC dc : {preview, paper}) {
        ::AbortDoc(dc);
        ::DeleteDC(dc);
    }
}

} // namespace
