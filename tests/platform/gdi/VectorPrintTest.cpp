// The printer's vector pages: for a table of drawings (lines, pens, shapes, arcs, polygons, text in each
// face, mapping modes with a clip, bitmaps, and the calls without a vector form) the PDF page rendered back
// by poppler at the printer's resolution matches the raster page drawn from the same calls up to edges a
// pixel aside, and the PDF holds paths and text where a vector form exists and a picture of just the area
// where not. The PDF of a job that draws no picture is the one of a job that keeps its pictures, byte for
// byte.
#include "GdiTestSupport.h"

#include "platform/testing/PdfProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

std::string VectorReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

struct Drawing {
    const char* name;
    std::function<void(CDC&)> draw;
    bool vectorOnly;          // no picture in the PDF
    const char* text;         // a text pdftotext finds on the page (or nullptr)
    int tolerance = 64;       // per channel; a reader resamples pictures of fine patterns (hatches)
};

void Lines(CDC& dc) {
    dc.MoveTo(20, 20);
    dc.LineTo(400, 20);
    dc.MoveTo(20, 30);
    dc.LineTo(20, 300);
    dc.MoveTo(40, 40);
    dc.LineTo(300, 200);
    dc.MoveTo(300, 40);
    dc.LineTo(60, 280);
    const POINT zigzag[] = {{50, 320}, {120, 380}, {190, 320}, {260, 380}, {330, 320}};
    dc.Polyline(zigzag, 5);
}

void Pens(CDC& dc) {
    CPen wide(PS_SOLID, 7, RGB(0, 0, 200));
    CPen* old = dc.SelectObject(&wide);
    const POINT path[] = {{40, 60}, {200, 60}, {260, 180}, {80, 240}};
    dc.Polyline(path, 4);
    CPen dash(PS_DASH, 1, RGB(0, 0, 0)), dot(PS_DOT, 1, RGB(200, 0, 0));
    dc.SelectObject(&dash);
    dc.MoveTo(20, 300);
    dc.LineTo(450, 300);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 0));
    dc.SelectObject(&dot);
    dc.MoveTo(20, 330);
    dc.LineTo(450, 330);
    dc.SelectObject(old);
}

void Shapes(CDC& dc) {
    CBrush fill(RGB(0, 160, 0));
    CBrush* oldBrush = dc.SelectObject(&fill);
    dc.Rectangle(20, 20, 150, 120);
    dc.Ellipse(170, 20, 330, 140);
    dc.RoundRect(20, 160, 200, 260, 40, 30);
    CPen thick(PS_SOLID, 5, RGB(120, 0, 120));
    CPen* oldPen = dc.SelectObject(&thick);
    dc.Ellipse(220, 160, 400, 300);
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(20, 300, 180, 380);
    dc.Ellipse(200, 320, 300, 400);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void Arcs(CDC& dc) {
    CBrush fill(RGB(255, 128, 0));
    CBrush* old = dc.SelectObject(&fill);
    dc.Arc(20, 20, 200, 160, 200, 90, 110, 20);
    dc.Pie(220, 20, 400, 200, 400, 110, 310, 20);
    dc.Chord(20, 220, 200, 380, 20, 300, 200, 300);
    dc.SelectObject(old);
}

void Polygons(CDC& dc) {
    CBrush fill(RGB(0, 0, 255));
    CBrush* old = dc.SelectObject(&fill);
    const POINT star[] = {{120, 20}, {170, 180}, {30, 80}, {210, 80}, {70, 180}};
    dc.SetPolyFillMode(ALTERNATE);
    dc.Polygon(star, 5);
    const POINT star2[] = {{340, 20}, {390, 180}, {250, 80}, {430, 80}, {290, 180}};
    dc.SetPolyFillMode(WINDING);
    dc.Polygon(star2, 5);
    CRgn region;
    region.CreateRectRgn(40, 240, 200, 360);
    CRgn hole;
    hole.CreateRectRgn(80, 270, 140, 320);
    region.CombineRgn(&region, &hole, RGN_DIFF);
    CBrush red(RGB(220, 0, 0));
    dc.FillRgn(&region, &red);
    dc.SelectObject(old);
}

void Texts(CDC& dc) {
    const char* faces[] = {"Syetem", "Courier New", "Times New Roman", "Arial"};
    int y = 20;
    for (const char* face : faces) {
        CFont font;
        font.CreatePointFont(110, face, &dc);
        CFont* old = dc.SelectObject(&font);
        dc.TextOut(20, y, CString(face) + ": Block B017 I01 Q02");
        y += 40;
        dc.SelectObject(old);
    }
    CRect box(20, 200, 300, 320);
    dc.SetTextColor(RGB(0, 0, 160));
    dc.DrawText("Operand M07 starts the pump when the tank is full", &box, DT_WORDBREAK | DT_CENTER);
}

void MappedAndClipped(CDC& dc) {
    CRgn clip;
    clip.CreateRectRgn(30, 30, 300, 200);
    dc.SelectClipRgn(&clip);
    dc.SetMapMode(MM_LOMETRIC); // 0.1 mm, y up
    CBrush fill(RGB(0, 120, 200));
    CBrush* old = dc.SelectObject(&fill);
    dc.Ellipse(50, -50, 900, -700);
    dc.MoveTo(0, 0);
    dc.LineTo(1000, -600);
    CFont font;
    font.CreatePointFont(100, "Arial", &dc);
    CFont* oldFont = dc.SelectObject(&font);
    dc.TextOut(100, -100, "Clipped text");
    dc.SelectObject(oldFont);
    dc.SelectObject(old);
    dc.SetMapMode(MM_TEXT);
    dc.SelectClipRgn(nullptr);
}

void Bitmaps(CDC& dc) {
    // A small colour picture stretched, a monochrome one copied in the text colours, and a mask.
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap colour;
    colour.CreateCompatibleBitmap(&dc, 16, 12);
    CBitmap* old = mem.SelectObject(&colour);
    mem.FillSolidRect(0, 0, 16, 12, RGB(255, 255, 255));
    mem.FillSolidRect(2, 2, 6, 8, RGB(200, 0, 0));
    mem.FillSolidRect(9, 3, 5, 5, RGB(0, 0, 0));
    dc.StretchBlt(20, 20, 160, 120, &mem, 0, 0, 16, 12, SRCCOPY);
    dc.StretchBlt(220, 20, 160, 120, &mem, 0, 0, 16, 12, SRCAND);
    mem.SelectObject(old);
    const BYTE bits[] = {0xF0, 0, 0xF0, 0, 0x0F, 0, 0x0F, 0, 0xFF, 0, 0x00, 0, 0x81, 0, 0x42, 0};
    CBitmap mono;
    mono.CreateBitmap(8, 8, 1, 1, bits);
    old = mem.SelectObject(&mono);
    dc.SetTextColor(RGB(0, 0, 200));
    dc.SetBkColor(RGB(255, 255, 255));
    dc.StretchBlt(20, 200, 80, 80, &mem, 0, 0, 8, 8, SRCCOPY);
    mem.SelectObject(old);
}

void WithoutVectorForm(CDC& dc) {
    CBrush fill(RGB(0, 160, 0));
    CBrush* old = dc.SelectObject(&fill);
    dc.Rectangle(20, 20, 200, 150);
    dc.SetROP2(R2_XORPEN);
    dc.MoveTo(10, 80);
    dc.LineTo(300, 80);
    dc.SetROP2(R2_COPYPEN);
    CBrush hatch(HS_DIAGCROSS, RGB(200, 0, 0));
    dc.SelectObject(&hatch);
    dc.Rectangle(220, 20, 400, 150);
    dc.InvertRect(CRect(50, 200, 150, 260));
    dc.SelectObject(old);
}

const Drawing kDrawings[] = {
    {"lines", Lines, true, nullptr},
    {"pens", Pens, true, nullptr},
    {"shapes", Shapes, true, nullptr},
    {"arcs", Arcs, true, nullptr},
    {"polygons", Polygons, true, nullptr},
    {"texts", Texts, true, "Courier New: Block B017 I01 Q02"},
    {"mapped-clipped", MappedAndClipped, true, "Clipped"},
    {"bitmaps", Bitmaps, false, nullptr},
    {"without-vector-form", WithoutVectorForm, false, nullptr, 160},
};

class VectorPrintTest : public ::testing::TestWithParam<Drawing> {
protected:
    void SetUp() override {
        if (platform::PopplerTool("pdftoppm").empty() || platform::PopplerTool("pdftotext").empty())
            GTEST_SKIP() << "poppler-utils is one of the project's packages (tools/packages.txt)";
        saved = platform::GetPrinterSettings();
    }
    void TearDown() override { platform::SetPrinterSettings(saved); }
    platform::PrinterSettings saved;
};

// The drawing printed on one page into the file; the page's picture when the job keeps pictures.
platform::Surface PrintDrawing(const Drawing& drawing, const std::string& pdf, bool keepPictures) {
    platform::PrinterSettings s;
    s.paperSize = DMPAPER_A5;
    s.dpi = 100;
    s.outputPath = pdf;
    s.keepPagePictures = keepPictures;
    CDC dc;
    EXPECT_TRUE(dc.Attach(platform::CreatePrinterDC(s)));
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = drawing.name;
    EXPECT_GT(dc.StartDoc(&di), 0);
    EXPECT_GT(dc.StartPage(), 0);
    drawing.draw(dc);
    EXPECT_GT(dc.EndPage(), 0);
    EXPECT_GT(dc.EndDoc(), 0) << platform::GetPrintError(dc.GetSafeHdc());
    const platform::Surface picture = platform::GetPrintedDocument(dc.GetSafeHdc())->PageSurface(0);
    ::DeleteDC(dc.Detach());
    return picture;
}

TEST_P(VectorPrintTest, PdfPageMatchesTheRasterPageAndHoldsVectors) {
    const Drawing& drawing = GetParam();
    const std::string dir = gditest::ArtefactDir() + "/vector";
    std::filesystem::create_directories(dir);
    const std::string pdf = dir + "/" + drawing.name + ".pdf", kept = dir + "/" + drawing.name + "-kept.pdf";
    // The job as it goes to paper draws no picture; the same calls in a job that keeps its pictures give the
    // page to compare with, and the same PDF: the pictures change nothing on paper (the calls without a
    // vector form put down the pixels the picture has).
    EXPECT_TRUE(PrintDrawing(drawing, pdf, false).IsEmpty()) << "no picture kept";
    const platform::Surface raster = PrintDrawing(drawing, kept, true);
    ASSERT_FALSE(raster.IsEmpty());
    const std::string bytes = VectorReadFile(pdf), keptBytes = VectorReadFile(kept);
    EXPECT_EQ(platform::PdfPageContents(bytes), platform::PdfPageContents(keptBytes));
    EXPECT_EQ(platform::PdfPageContents(bytes).size(), 1u);
    EXPECT_TRUE(platform::PdfWithoutDates(bytes) == platform::PdfWithoutDates(keptBytes))
        << "the files differ beyond their dates";

    std::optional<platform::Surface> rendered = platform::RenderPdfPage(pdf, 1, 100, false, dir + "/" + drawing.name);
    ASSERT_TRUE(rendered.has_value());
    // Glyph outlines against hinted one-bit glyphs and dots put a pixel aside differ here and there: at most
    // one pixel in a thousand of the page.
    const long allowed = static_cast<long>(raster.Width()) * raster.Height() / 1000;
    const platform::SurfaceDifference d = platform::CompareNearby(*rendered, raster, drawing.tolerance);
    if (!d.Matches(allowed)) {
        platform::SaveArtefact(raster, dir, std::string(drawing.name) + "-raster");
        platform::SaveArtefact(platform::NearbyDifferenceImage(*rendered, raster, drawing.tolerance), dir,
                               std::string(drawing.name) + ".diff");
    }
    EXPECT_TRUE(d.Matches(allowed)) << d.Describe();

    const platform::PdfContentCounts content = platform::CountPdfContent(VectorReadFile(pdf));
    if (drawing.vectorOnly) {
        EXPECT_EQ(content.images, 0);
        EXPECT_GT(content.paths + content.textShows, 0);
    } else {
        EXPECT_GT(content.images, 0);
    }
    if (drawing.text) {
        EXPECT_NE(platform::PdfPageText(pdf, 1).find(drawing.text), std::string::npos)
            << platform::PdfPageText(pdf, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, VectorPrintTest, ::testing::ValuesIn(kDrawings),
                         [](const ::testing::TestParamInfo<Drawing>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
