// The PDF printer: device capabilities per paper, orientation and resolution, the job calls, the PDF file
// (structure checked here, and with poppler's pdfinfo/pdftoppm when installed: page 1 rendered back must
// match the surface drawn), preview jobs and aborted jobs.
#include "GdiTestSupport.h"

#include "platform/testing/PdfProbe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so the
// header check further down fails instead of crashing.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The shell's command -v exits 0 only when the name resolves. Its output goes to /dev/null, so
// only the exit status decides.
bool HaveTool(const char* name) {
    std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Runs a command line built from our own fixed arguments and returns its standard output.
std::string Capture(const std::string& cmd) {
    std::string out;
    // If popen fails, the result is an empty string, so callers see missing output rather than an
    // error.
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[512];
    // fgets reads at most 511 bytes per call, so long lines arrive in pieces and are joined back
    // in order.
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    ::pclose(p);
    return out;
}

// Each test reads or changes the process-wide printer settings and the printing switch. The
// fixture saves the settings first and restores them afterwards, and turns printing back on, so a
// test that disables printing or redirects output does not affect the next one.
struct PrinterFixture : ::testing::Test {
    void SetUp() override {
        saved = platform::GetPrinterSettings();
        // PDFs and images are written under the artefact folder, which may not exist yet.
        std::filesystem::create_directories(gditest::ArtefactDir());
    }
    void TearDown() override {
        platform::SetPrinterSettings(saved);
        platform::SetPrintingEnabled(true);
    }
    platform::PrinterSettings saved;
};

// Draws one test page in device pixels: a frame inset 20 pixels with a 5-pixel black pen, an
// ellipse filled red on page 1 and blue on any other page, and the page number as text at (60,
// 60).
void DrawPage(HDC hdc, int page) {
    CDC* pDC = CDC::FromHandle(hdc);
    const int w = pDC->GetDeviceCaps(HORZRES), h = pDC->GetDeviceCaps(VERTRES);
    CPen frame(PS_SOLID, 5, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&frame);
    // The null brush leaves the frame's inside unfilled, so the ellipse is the only filled area.
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(20, 20, w - 20, h - 20);
    CBrush fill(page == 1 ? RGB(255, 0, 0) : RGB(0, 0, 255));
    CBrush* oldBrush = pDC->SelectObject(&fill);
    // On an 827 x 1169 page the ellipse box is (206, 292)-(413, 389). The pixel checks in the
    // tests pick a point near its middle.
    pDC->Ellipse(w / 4, h / 4, w / 2, h / 3);
    CFont font;
    font.CreatePointFont(120, "Syetem", pDC);
    CFont* oldFont = pDC->SelectObject(&font);
    CString text;
    text.Format("Page %d", page);
    pDC->TextOut(60, 60, text);
    // The original objects are selected back before the pen, brush and font go out of scope, so
    // none of them is destroyed while still selected.
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

} // namespace

TEST_F(PrinterFixture, DeviceCapsFollowPaperOrientationAndResolution) {
    struct Case {
        short paper, orientation;
        int dpi;
        double margin;
        int horzRes, vertRes, horzSize, vertSize, physW, physH, offset;
    };
    // Sizes follow from millimetres at the resolution. For A4 portrait at 300 dpi, 210 / 25.4 *
    // 300 = 2480.3 gives 2480, and 297 mm gives 3508; landscape swaps the two. A 5 mm margin is 59
    // pixels at 300 dpi, so the printable area becomes 2480 - 2 * 59 = 2362 by 3390 pixels and 200
    // by 287 mm, while the physical size stays the paper's and the offset is the margin.
    const Case cases[] = {
        {DMPAPER_A4, DMORIENT_PORTRAIT, 300, 0, 2480, 3508, 210, 297, 2480, 3508, 0},
        {DMPAPER_A4, DMORIENT_LANDSCAPE, 300, 0, 3508, 2480, 297, 210, 3508, 2480, 0},
        {DMPAPER_LETTER, DMORIENT_PORTRAIT, 300, 0, 2550, 3300, 216, 279, 2550, 3300, 0},
        {DMPAPER_A3, DMORIENT_PORTRAIT, 150, 0, 1754, 2480, 297, 420, 1754, 2480, 0},
        {DMPAPER_A5, DMORIENT_LANDSCAPE, 200, 0, 1654, 1165, 210, 148, 1654, 1165, 0},
        {DMPAPER_A4, DMORIENT_PORTRAIT, 300, 5, 2362, 3390, 200, 287, 2480, 3508, 59},
    };
    for (const Case& c : cases) {
        platform::PrinterSettings s;
        s.paperSize = c.paper;
        s.orientation = c.orientation;
        s.dpi = c.dpi;
        s.marginMillimetres = c.margin;
        HDC dc = platform::CreatePrinterDC(s);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(::GetDeviceCaps(dc, HORZRES), c.horzRes);
        EXPECT_EQ(::GetDeviceCaps(dc, VERTRES), c.vertRes);
        EXPECT_EQ(::GetDeviceCaps(dc, HORZSIZE), c.horzSize);
        EXPECT_EQ(::GetDeviceCaps(dc, VERTSIZE), c.vertSize);
        EXPECT_EQ(::GetDeviceCaps(dc, LOGPIXELSX), c.dpi);
        EXPECT_EQ(::GetDeviceCaps(dc, LOGPIXELSY), c.dpi);
        EXPECT_EQ(::GetDeviceCaps(dc, PHYSICALWIDTH), c.physW);
        EXPECT_EQ(::GetDeviceCaps(dc, PHYSICALHEIGHT), c.physH);
        EXPECT_EQ(::GetDeviceCaps(dc, PHYSICALOFFSETX), c.offset);
        EXPECT_EQ(::GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
        // Attaching the raw handle checks that the wrapper class also sees a printer DC.
        CDC cdc;
        cdc.Attach(dc);
        EXPECT_TRUE(cdc.IsPrinting());
    }
    // The screen answers for itself.
    HDC screen = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // The display has no paper, so its physical width reads 0, unlike every printer case above.
    EXPECT_EQ(::GetDeviceCaps(screen, HORZRES), 1024);
    EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(::GetDeviceCaps(screen, PHYSICALWIDTH), 0);
    ::DeleteDC(screen);
}

TEST_F(PrinterFixture, CreateDCFindsOnlyThePdfPrinter) {
    DEVMODE dm{};
    // Only orientation and paper are set. A3 in landscape puts its 420 mm side across, which
    // HORZSIZE shows.
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dm.dmPaperSize = DMPAPER_A3;
    HDC dc = ::CreateDC(platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(::GetDeviceCaps(dc, HORZSIZE), 420);
    ::DeleteDC(dc);
    // A device other than the PDF printer is refused.
    EXPECT_EQ(::CreateDC("WINSPOOL", "Some Other Printer", nullptr, nullptr), nullptr);
    // With printing switched off, even the PDF printer is refused, through both the raw call and
    // the wrapper. TearDown switches printing back on.
    platform::SetPrintingEnabled(false);
    EXPECT_EQ(::CreateDC(platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, nullptr, nullptr),
              nullptr);
    CDC cdc;
    EXPECT_FALSE(cdc.CreateDC(platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, nullptr, nullptr));
}

TEST_F(PrinterFixture, TwoPagePdfOpensAndPageOneMatchesItsSurface) {
    const std::string pdf = gditest::ArtefactDir() + "/two-pages.pdf";
    std::filesystem::remove(pdf);
    platform::PrinterSettings s;
    // At 100 dpi the default paper, reported as A4 by pdfinfo below, becomes the 827 x 1169
    // surface checked below.
    s.dpi = 100;
    s.outputPath = pdf;
    s.keepPagePictures = true; // page 1's picture, to compare the paper with
    platform::SetPrinterSettings(s);
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, nullptr, nullptr));
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = "Quarn \xB2\xE2\xCA\xD4"; // a GB2312 title
    ASSERT_GT(dc.StartDoc(&di), 0);
    for (int page = 1; page <= 2; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        DrawPage(dc.GetSafeHdc(), page);
        ASSERT_GT(dc.EndPage(), 0);
    }
    // The document can be fetched while the job is still open. After EndDoc the same object must
    // come back, and it must also be the last printed document.
    std::shared_ptr<const platform::PrintedDocument> inJob = platform::GetPrintedDocument(dc.GetSafeHdc());
    ASSERT_GT(dc.EndDoc(), 0);
    std::shared_ptr<const platform::PrintedDocument> doc = platform::GetPrintedDocument(dc.GetSafeHdc());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc, inJob);
    EXPECT_EQ(doc, platform::GetLastPrintedDocument());
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_EQ(doc->outputPath, pdf);
    // Page indices count from 0 here, so this is page 1.
    platform::Surface page1 = doc->PageSurface(0);
    ASSERT_EQ(page1.Width(), 827);
    ASSERT_EQ(page1.Height(), 1169);
    // x = 20 is the left side of the frame, which runs the full page height.
    EXPECT_EQ(page1.GetColor(20, 500), RGB(0, 0, 0)) << "the frame";
    platform::SaveArtefact(page1, gditest::ArtefactDir(), "pdf-page1-surface");

    // Structure: every cross-reference entry points at its object.
    const std::string bytes = ReadFile(pdf);
    // rfind starting at position 0 can only match at offset 0, so this checks that the file begins
    // with the header.
    ASSERT_EQ(bytes.rfind("%PDF-1.4", 0), 0u);
    std::size_t sx = bytes.rfind("startxref\n");
    ASSERT_NE(sx, std::string::npos);
    // "startxref\n" is 10 characters long, so the number after it is the byte offset of the
    // cross-reference table.
    std::size_t xref = std::stoul(bytes.substr(sx + 10));
    ASSERT_EQ(bytes.compare(xref, 5, "xref\n"), 0);
    // The table must hold one section starting at object 0. Its count starts at xref + 7, and the
    // entries begin on the following line.
    ASSERT_EQ(bytes.compare(xref + 5, 2, "0 "), 0);
    const int count = std::stoi(bytes.substr(xref + 7));
    std::size_t entries = bytes.find('\n', xref + 7) + 1;
    // Each entry is 20 bytes, with a 10-digit offset first. Entry 0, the free-list head, is
    // skipped, and objects 1 to count - 1 are checked against the "N 0 obj" found at their offset.
    for (int obj = 1; obj < count; ++obj) {
        std::size_t off = std::stoul(bytes.substr(entries + 20 * obj, 10));
        std::string head = std::to_string(obj) + " 0 obj";
        EXPECT_EQ(bytes.compare(off, head.size(), head), 0) << "object " << obj;
    }

    // The structure checks above still run without poppler; only the checks that need pdfinfo and
    // pdftoppm are skipped.
    if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils not installed";
    const std::string info = Capture("pdfinfo '" + pdf + "' 2>&1");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    // 827 pixels at 100 dpi is 8.27 inches, and 8.27 * 72 = 595.44 points; 1169 pixels gives
    // 841.68.
    EXPECT_NE(info.find("595.44 x 841.68 pts (A4)"), std::string::npos) << "the paper of 827 x 1169 pixels\n"
                                                                        << info;
    EXPECT_NE(info.find("Title:           Quarn \xE6\xB5\x8B\xE8\xAF\x95"), std::string::npos) << info;
    EXPECT_EQ(info.find("Error"), std::string::npos) << info;
    // Rendered back at the printer's resolution without smoothing, the page matches its surface up to edges a
    // pixel aside (the reader fills outlines where the rasteriser walks pixels).
    std::optional<platform::Surface> rendered =
        platform::RenderPdfPage(pdf, 1, 100, false, gditest::ArtefactDir() + "/two-pages-rendered");
    ASSERT_TRUE(rendered.has_value());
    ASSERT_EQ(rendered->Width(), page1.Width());
    ASSERT_EQ(rendered->Height(), page1.Height());
    const platform::SurfaceDifference d = platform::CompareNearby(*rendered, page1, 64);
    // The difference image is saved only on a mismatch, so a passing run leaves no diff artefact.
    if (!d.Matches(20))
        platform::SaveArtefact(platform::NearbyDifferenceImage(*rendered, page1, 64), gditest::ArtefactDir(),
                               "two-pages.diff");
    EXPECT_TRUE(d.Matches(20)) << d.Describe();
    // 827 * 3 / 8 = 310 and 1169 * 7 / 24 = 340 lie inside the ellipse box (206, 292)-(413, 389),
    // so this pixel must carry page 1's red fill.
    EXPECT_EQ(rendered->GetColor(827 * 3 / 8, 1169 * 7 / 24), RGB(255, 0, 0)) << "inside the ellipse";
    // The page is paths and text, not a picture.
    EXPECT_NE(platform::PdfPageText(pdf, 1).find("Page 1"), std::string::npos);
    EXPECT_NE(platform::PdfPageText(pdf, 2).find("Page 2"), std::string::npos);
    const platform::PdfContentCounts content = platform::CountPdfContent(bytes);
    EXPECT_EQ(content.images, 0);
    EXPECT_GE(content.paths, 4) << "frames and ellipses";
    EXPECT_GE(content.textShows, 2);
}

TEST_F(PrinterFixture, JobCallsInOrderAndAbort) {
    const std::string pdf = gditest::ArtefactDir() + "/aborted.pdf";
    std::filesystem::remove(pdf);
    platform::PrinterSettings s;
    s.dpi = 72;
    s.outputPath = pdf;
    HDC dc = platform::CreatePrinterDC(s);
    // Job calls out of order are refused with SP_ERROR: a page before StartDoc, EndDoc without a
    // document, a second StartDoc, and EndPage before StartPage.
    EXPECT_EQ(::StartPage(dc), SP_ERROR) << "no document yet";
    EXPECT_EQ(::EndDoc(dc), SP_ERROR);
    DOCINFO di{};
    di.cbSize = sizeof di;
    ASSERT_GT(::StartDoc(dc, &di), 0);
    EXPECT_EQ(::StartDoc(dc, &di), SP_ERROR) << "one document at a time";
    EXPECT_EQ(::EndPage(dc), SP_ERROR) << "no page yet";
    ASSERT_GT(::StartPage(dc), 0);
    ::Rectangle(dc, 10, 10, 100, 100);
    // AbortDoc drops the open page and the document, and no file is written.
    ASSERT_GT(::AbortDoc(dc), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // Drawing between pages goes nowhere and does no harm.
    EXPECT_TRUE(::Rectangle(dc, 10, 10, 100, 100));
    // EndDoc ends an open page.
    ASSERT_GT(::StartDoc(dc, &di), 0);
    // The same DC accepts a new document after the abort. EndDoc then closes this open page, which
    // becomes the document's one page.
    ASSERT_GT(::StartPage(dc), 0);
    ASSERT_GT(::EndDoc(dc), 0);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(platform::GetPrintedDocument(dc)->pageCount(), 1);
    ::DeleteDC(dc);
    // An output file that cannot be written fails EndDoc, and no half file appears.
    s.outputPath = gditest::ArtefactDir() + "/no-such-folder/x.pdf";
    HDC bad = platform::CreatePrinterDC(s);
    ::StartDoc(bad, &di);
    ::StartPage(bad);
    EXPECT_EQ(::EndDoc(bad), SP_ERROR);
    EXPECT_FALSE(std::filesystem::exists(s.outputPath));
    ::DeleteDC(bad);
}

TEST_F(PrinterFixture, PreviewKeepsPagesAndWritesNoFile) {
    const std::string pdf = gditest::ArtefactDir() + "/preview.pdf";
    std::filesystem::remove(pdf);
    platform::PrinterSettings s;
    s.dpi = 50;
    s.outputPath = pdf;
    // The second argument requests a preview job: pages are kept in memory and EndDoc writes no
    // file, even though an output path is set.
    HDC dc = platform::CreatePrinterDC(s, true);
    DOCINFO di{};
    di.cbSize = sizeof di;
    ::StartDoc(dc, &di);
    for (int p = 1; p <= 3; ++p) {
        ::StartPage(dc);
        DrawPage(dc, p);
        ::EndPage(dc);
    }
    ASSERT_GT(::EndDoc(dc), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    auto doc = platform::GetPrintedDocument(dc);
    ASSERT_EQ(doc->pageCount(), 3);
    // Index 1 is page 2, so the point inside the ellipse is blue. The point is the same fraction
    // of the page as in the PDF test.
    EXPECT_EQ(doc->PageSurface(1).GetColor(doc->width * 3 / 8, doc->height * 7 / 24), RGB(0, 0, 255));
    // Index 3 is past the third and last page, and the test expects an empty surface for it.
    EXPECT_TRUE(doc->PageSurface(3).IsEmpty());
    ::DeleteDC(dc);
}

TEST_F(PrinterFixture, DevModeRoundTrip) {
    platform::PrinterSettings s;
    s.paperSize = DMPAPER_LETTER;
    s.orientation = DMORIENT_LANDSCAPE;
    s.dpi = 600;
    DEVMODE dm{};
    platform::FillDevMode(s, &dm);
    EXPECT_STREQ(dm.dmDeviceName, platform::kPdfPrinterDevice);
    // Reading back onto default settings must recover each field that was written.
    platform::PrinterSettings back = platform::ApplyDevMode(platform::PrinterSettings{}, &dm);
    EXPECT_EQ(back.paperSize, DMPAPER_LETTER);
    EXPECT_EQ(back.orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(back.dpi, 600);
    // Unknown values keep the base settings.
    dm.dmPaperSize = 999;
    dm.dmOrientation = 7;
    // Paper 999 and orientation 7 are not recognised, so the base's letter and landscape survive
    // instead of being overwritten.
    back = platform::ApplyDevMode(s, &dm);
    EXPECT_EQ(back.paperSize, DMPAPER_LETTER);
    EXPECT_EQ(back.orientation, DMORIENT_LANDSCAPE);
}
