// File > Print of the sample project and of the 260-block program (the benchmarks' sheet) makes a PDF a
// reader can search: every page's expected texts come out of pdftotext, every page rendered back by poppler
// at the printer's resolution matches the page the printer drew (the one print preview shows) up to edges a
// pixel aside, and the pages are paths and text, not pictures.
#include "SheetScript.h"

#include "tests/fbd/view/editor/BenchSheet.h"

#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/dialogs/FbdPrintJob.h"
#include "platform/gdi/Printer.h"
#include "platform/testing/PdfProbe.h"
#include "platform/testing/SurfaceCompare.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace fbd::test {
namespace {

const std::string kPrintSample = std::string(QUARN_SOURCE_DIR) + "/tools/relay-emulator/sample/sample.gfb";

// A text without its white space: pdftotext puts spaces between characters the program places one by one
// (the LCD's cells) and pads the layout's columns.
std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\t' && c != '\f')
            out += c;
    return out;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class PrintVectorTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (platform::PopplerTool("pdftotext").empty() || platform::PopplerTool("pdftoppm").empty())
            GTEST_SKIP() << "poppler-utils is one of the project's packages (tools/packages.txt)";
        ASSERT_TRUE(Start());
        platform::PrinterSettings settings = platform::GetPrinterSettings();
        settings.dpi = 100;
        settings.keepPagePictures = true; // the pages the printer drew, to compare the paper with
        platform::SetPrinterSettings(settings);
    }

    bool OpenSample() {
        env.Respond().ExpectFileDialog(CString(kPrintSample.c_str()));
        Command(ID_FILE_OPEN);
        return ActiveView() != nullptr;
    }

    // File > Print into the file; the document the printer drew.
    std::shared_ptr<const platform::PrintedDocument> Print(const std::string& pdf) {
        env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
        Command(ID_FILE_PRINT);
        return platform::GetLastPrintedDocument();
    }

    // Each page rendered back by poppler at the printer's resolution, without smoothing, against the page the
    // printer drew (what print preview shows): equal up to edges a pixel aside and a few pixels in a thousand
    // (glyph outlines against hinted one-bit glyphs). The difference image is kept when a page fails.
    void ExpectPagesMatch(const std::string& pdf, const platform::PrintedDocument& doc, std::vector<int> pages,
                          const std::string& name) {
        for (int page : pages) {
            const platform::Surface raster = doc.PageSurface(page - 1);
            const std::string prefix = std::string(QUARN_ARTEFACT_DIR) + "/" + name + "-rendered";
            std::optional<platform::Surface> rendered = platform::RenderPdfPage(pdf, page, 100, false, prefix);
            ASSERT_TRUE(rendered.has_value()) << "page " << page;
            const long allowed = static_cast<long>(raster.Width()) * raster.Height() / 1000;
            const platform::SurfaceDifference d = platform::CompareNearby(*rendered, raster, 64);
            if (!d.Matches(allowed))
                platform::SaveArtefact(platform::NearbyDifferenceImage(*rendered, raster, 64), QUARN_ARTEFACT_DIR,
                                       name + "-page" + std::to_string(page) + ".diff");
            EXPECT_TRUE(d.Matches(allowed)) << "page " << page << ": " << d.Describe();
        }
    }

    // The pages are paths and text, not one picture each.
    void ExpectVectorContent(const std::string& pdf, int pages) {
        const platform::PdfContentCounts c = platform::CountPdfContent(ReadBytes(pdf));
        EXPECT_GE(c.paths, pages * 2) << "frames, lines and symbols";
        EXPECT_GE(c.textShows, pages * 4) << "title block, names, rows";
        EXPECT_LT(c.images, c.paths) << "pictures only where the program draws pictures";
    }

    void SetTitleBlock(CLorvoPCView* pView) {
        CFbdProgram& program = pView->m_program;
        program.m_strTitleBlock[0] = "Pump station";
        program.m_strTitleBlock[1] = "Quarn Controls";
    }
};

// What a page must show: its 1-based number and the texts pdftotext must find on it.
struct PageTexts {
    int page;
    std::vector<std::string> texts;
};

TEST_F(PrintVectorTest, TheSampleProjectPrintsAsSearchableVectorPages) {
    ASSERT_TRUE(OpenSample());
    CLorvoPCView* pView = ActiveView();
    SetTitleBlock(pView);
    // An HMI screen for the LCD page.
    CItemBase* p = CreateBlock(Code(BlockType::Hmi));
    ASSERT_NE(p, nullptr);
    p->m_strSymbol = "H01";
    p->m_ptPos = CPoint(600, 400);
    auto* hmi = static_cast<CHMI*>(p);
    std::memset(hmi->m_screen, ' ', sizeof hmi->m_screen);
    std::memcpy(hmi->m_screen, "TANK LEVEL", 10);
    std::memcpy(hmi->m_screen + 32, "PUMP RUNNING", 12);
    pView->m_editor.AppendBlock(p);

    const std::string pdf = env.Folder() + "/sample.pdf";
    auto doc = Print(pdf);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->pageCount(), 4) << "the sheet, the list, two LCD pages";
    const PageTexts expected[] = {
        {1, {"I01", "I04", "B001", "B002", "B003", "Q01", "Q02", "Pre Value: 5", "Title:", "Pump station",
             "Company Name:", "Quarn Controls", "Page:      1"}},
        {2, {"Label", "Parameters", "B002", "Timer(On delay timer mode 1 )", "2.00Sec", "B003", "Counter(",
             "Q02           Output:", "Page:      2"}},
        {3, {"H01", "TANK LEVEL", "PUMP RUNNING", "H10", "Pump station"}},
        {4, {"H11", "H1F", "Quarn Controls"}},
    };
    for (const PageTexts& page : expected) {
        const std::string text = Squeezed(platform::PdfPageText(pdf, page.page));
        for (const std::string& want : page.texts)
            EXPECT_NE(text.find(Squeezed(want)), std::string::npos) << "page " << page.page << ": " << want << "\n"
                                                                   << text;
    }
    ExpectPagesMatch(pdf, *doc, {1, 2, 3, 4}, "sample");
    ExpectVectorContent(pdf, doc->pageCount());
    // The printed page a person looks at (docs/screenshots).
    platform::RenderPdfPage(pdf, 1, 100, true, std::string(QUARN_ARTEFACT_DIR) + "/printed-vector-sample");
}

TEST_F(PrintVectorTest, TheBenchmarkSheetOf260BlocksPrintsAsSearchableVectorPages) {
    ASSERT_NE(NewProject(5), nullptr);
    CLorvoPCView* pView = ActiveView();
    fbd::bench::BuildSheet(pView->m_editor);
    SetTitleBlock(pView);
    const std::string pdf = env.Folder() + "/sheet260.pdf";
    auto doc = Print(pdf);
    ASSERT_NE(doc, nullptr);
    const int listPages = pView->m_printJob.m_nParamListPages;
    ASSERT_GE(listPages, 2);
    const int list = doc->pageCount() - listPages - pView->m_printJob.m_nLcdPages + 1; // first list page
    ASSERT_GT(list, 1);
    const PageTexts expected[] = {
        {1, {"Title:", "Pump station", "Company Name:", "Quarn Controls", "Page:1"}},
        {list, {"Label", "Parameters", "B001", "And:", "B002", "Page:" + std::to_string(list)}},
    };
    for (const PageTexts& page : expected) {
        const std::string text = Squeezed(platform::PdfPageText(pdf, page.page));
        for (const std::string& want : page.texts)
            EXPECT_NE(text.find(Squeezed(want)), std::string::npos) << "page " << page.page << ": " << want;
    }
    // Every block's row is on one of the list pages.
    std::string listed;
    for (int page = list; page < list + listPages; ++page)
        listed += Squeezed(platform::PdfPageText(pdf, page));
    for (int n : {1, 77, 130, 199}) {
        CString name;
        name.Format("B%.3dAnd:", n);
        EXPECT_NE(listed.find((const char*)name), std::string::npos) << (const char*)name;
    }
    ExpectPagesMatch(pdf, *doc, {1, 2, list, doc->pageCount()}, "sheet260");
    ExpectVectorContent(pdf, doc->pageCount());
}

// At a printer's 300 dpi the file is the same, page by page and byte for byte, whether or not the job also
// draws its pages' pictures: File > Print draws vectors only and loses nothing on paper by it.
TEST_F(PrintVectorTest, TheBenchmarkSheetPrintsTheSamePdfWhetherOrNotItsPicturesAreDrawn) {
    ASSERT_NE(NewProject(5), nullptr);
    CLorvoPCView* pView = ActiveView();
    fbd::bench::BuildSheet(pView->m_editor);
    SetTitleBlock(pView);
    platform::PrinterSettings settings = platform::GetPrinterSettings();
    settings.dpi = 300;
    settings.keepPagePictures = false;
    platform::SetPrinterSettings(settings);
    const std::string paper = env.Folder() + "/sheet260-paper.pdf";
    auto vectorDoc = Print(paper);
    settings.keepPagePictures = true;
    platform::SetPrinterSettings(settings);
    const std::string pictures = env.Folder() + "/sheet260-pictures.pdf";
    auto pictureDoc = Print(pictures);
    ASSERT_TRUE(vectorDoc && pictureDoc);
    ASSERT_EQ(vectorDoc->pageCount(), 23) << "9 sheet pages, 12 list pages, 2 LCD pages";
    EXPECT_TRUE(vectorDoc->PageSurface(0).IsEmpty()) << "no picture drawn for paper";
    EXPECT_FALSE(pictureDoc->PageSurface(0).IsEmpty());

    const std::string a = ReadBytes(paper), b = ReadBytes(pictures);
    const std::vector<std::string> pagesA = platform::PdfPageContents(a),
                                   pagesB = platform::PdfPageContents(b);
    ASSERT_EQ(pagesA.size(), 23u);
    ASSERT_EQ(pagesB.size(), 23u);
    for (std::size_t p = 0; p < pagesA.size(); ++p) {
        EXPECT_GT(pagesA[p].size(), 500u) << "page " << p + 1 << " holds its drawing";
        EXPECT_TRUE(pagesA[p] == pagesB[p]) << "page " << p + 1;
    }
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(platform::PdfWithoutDates(a) == platform::PdfWithoutDates(b)) << "fonts, images, structure";
}

// The sample project after Automatic Alignment, printed: the sinks Q01 and Q02 stand in column 7, the timer
// B002 and the counter B003 that feed them in column 6, the counter two rows under the timer (its four lines
// "mode: 1" ... "Pre Value1: 2.00" need them). On paper no block's name lies on a parameter line: no word of
// the names (I01 ... Q02) overlaps a word of the lines.
TEST_F(PrintVectorTest, AfterAutomaticAlignmentNoNameIsPrintedOnAParameterLine) {
    ASSERT_TRUE(OpenSample());
    Command(ID_ALIGN_AUTO);
    CSheetEditor& e = ActiveView()->m_editor;
    EXPECT_EQ(e.FindBlock("B002")->m_ptPos, CPoint(833, 40));
    EXPECT_EQ(e.FindBlock("B003")->m_ptPos, CPoint(833, 40 + 2 * 124));
    const std::string pdf = env.Folder() + "/aligned.pdf";
    ASSERT_NE(Print(pdf), nullptr);
    const std::vector<platform::PdfWord> words = platform::PdfPageWords(pdf, 1);
    ASSERT_FALSE(words.empty());
    auto isName = [](const std::string& w) {
        return (w.size() == 3 && (w[0] == 'I' || w[0] == 'Q') && w[1] == '0') ||
               (w.size() == 4 && w[0] == 'B' && w[1] == '0');
    };
    int names = 0, lines = 0;
    for (const platform::PdfWord& name : words) {
        if (!isName(name.text))
            continue;
        ++names;
        for (const platform::PdfWord& w : words) {
            if (isName(w.text) || &w == &name)
                continue;
            lines += w.text == "Value1:" || w.text == "Value:";
            EXPECT_FALSE(name.xMin < w.xMax && w.xMin < name.xMax && name.yMin < w.yMax && w.yMin < name.yMax)
                << name.text << " printed on " << w.text;
        }
    }
    EXPECT_EQ(names, 9);
    EXPECT_GT(lines, 0);
}


// A project of eleven blocks saved after an alignment (I01-I03, an AND, a timer, a counter, an analog
// comparator, Q01-Q04), opened with File > Open, aligned with Automatic Alignment and printed into a PDF.
// Every block stands in one of the layout's columns (x = 65 + 128 c) and, from its label 32 units above it to
// the end of its symbol and its lines, on one page of the sheet, so its name is printed on that page and on
// no other; no wire crosses the lines under a block or a block's symbol, and none runs along or across the
// stroke of a pin that is not on its net (it would look linked there).
TEST_F(PrintVectorTest, AnAlignedDiagramPrintsEachBlockOnOnePageWithNoWireOverTextsOrPins) {
    const std::string path = std::string(QUARN_SOURCE_DIR) + "/tests/fbd/app/fixtures/aligned-11-blocks.gfb";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_OPEN);
    ASSERT_NE(ActiveView(), nullptr);
    Command(ID_ALIGN_AUTO);
    CLorvoPCView* pView = ActiveView();
    const CFbdProgram& program = pView->m_program;
    ASSERT_EQ(program.m_blockList.Size(), 11);
    ASSERT_EQ(g_nPageHeight, 680);

    std::map<std::string, int> pageOf; // block name -> its page down the sheet, 0 first
    for (const CItemBase* b : program.m_blockList.m_blocks) {
        const std::string name = (const char*)b->m_strSymbol;
        EXPECT_EQ((b->m_ptPos.x - 65) % 128, 0) << name << " at x " << b->m_ptPos.x;
        const int top = b->m_ptPos.y - 32;
        int bottom = b->m_ptPos.y + (IsTallType(b->m_nType) ? 120 : 60);
        const CRect lines = pView->m_editor.CaptionReach(b);
        if (!lines.IsRectEmpty())
            bottom = std::max<int>(bottom, lines.bottom);
        EXPECT_EQ(top / 680, (bottom - 1) / 680) << name << " from " << top << " to " << bottom;
        pageOf[name] = top / 680;
    }

    // The wires against the lines and the pins' strokes (12 units into the block from the pin), on the sheet.
    auto crosses = [](CPoint a, CPoint b, const CRect& r) {
        return std::max(a.x, b.x) >= r.left && std::min(a.x, b.x) < r.right && std::max(a.y, b.y) >= r.top &&
               std::min(a.y, b.y) < r.bottom;
    };
    int segments = 0;
    for (const LinkRecord& link : program.m_linkTable.m_links) {
        const PinRecord *from = nullptr, *to = nullptr;
        for (const PinRecord& pin : program.m_pinTable.m_pins) {
            from = pin.m_nPinId == link.m_nFromId ? &pin : from;
            to = pin.m_nPinId == link.m_nToId ? &pin : to;
        }
        ASSERT_TRUE(from && to);
        std::vector<CPoint> route{from->m_ptPin};
        route.insert(route.end(), link.m_points.begin(), link.m_points.end());
        route.push_back(to->m_ptPin);
        const std::string what = std::string((const char*)link.m_strFrom) + " -> " + (const char*)link.m_strTo;
        for (size_t i = 1; i < route.size(); ++i) {
            ++segments;
            for (const CItemBase* b : program.m_blockList.m_blocks) {
                const CRect lines = pView->m_editor.CaptionReach(b);
                EXPECT_FALSE(!lines.IsRectEmpty() && crosses(route[i - 1], route[i], lines))
                    << what << " runs over the lines of " << (const char*)b->m_strSymbol;
                // The symbol's box (from 6 to 54 units across; the wire's own pins stand outside it).
                const CRect body(b->m_ptPos.x + 6, b->m_ptPos.y, b->m_ptPos.x + 55,
                                 b->m_ptPos.y + (IsTallType(b->m_nType) ? 121 : 61));
                EXPECT_FALSE(crosses(route[i - 1], route[i], body))
                    << what << " runs through " << (const char*)b->m_strSymbol;
                // The block's name, in the 32 units above it.
                const CRect name(b->m_ptPos.x, b->m_ptPos.y - 30, b->m_ptPos.x + 60, b->m_ptPos.y - 6);
                EXPECT_FALSE(crosses(route[i - 1], route[i], name))
                    << what << " runs through the name of " << (const char*)b->m_strSymbol;
            }
            for (const PinRecord& pin : program.m_pinTable.m_pins) {
                // The pins of the wire's own net: its source and every input that source feeds.
                if (pin.m_nPinId == link.m_nFromId || (pin.m_nPinKind != 1 && pin.m_nSourceId == link.m_nFromId &&
                                                       pin.m_strConnection == link.m_strFrom))
                    continue;
                const int inner = pin.m_nPinKind == 1 ? pin.m_ptPin.x - 12 : pin.m_ptPin.x + 12;
                const CRect stroke(std::min<int>(pin.m_ptPin.x, inner), pin.m_ptPin.y,
                                   std::max<int>(pin.m_ptPin.x, inner) + 1, pin.m_ptPin.y + 1);
                EXPECT_FALSE(crosses(route[i - 1], route[i], stroke))
                    << what << " meets pin " << (const char*)pin.m_strPinNo << " of "
                    << (const char*)pin.m_strBlockSymbol;
            }
        }
    }
    EXPECT_GE(segments, 10);
    // Wires of two nets never run in line a few units apart, side by side or end to end (they read as one).
    auto runs = [&](const LinkRecord& link) {
        std::vector<CPoint> route;
        for (const PinRecord& pin : program.m_pinTable.m_pins)
            if (pin.m_nPinId == link.m_nFromId)
                route.push_back(pin.m_ptPin);
        route.insert(route.end(), link.m_points.begin(), link.m_points.end());
        for (const PinRecord& pin : program.m_pinTable.m_pins)
            if (pin.m_nPinId == link.m_nToId)
                route.push_back(pin.m_ptPin);
        return route;
    };
    for (const LinkRecord& a : program.m_linkTable.m_links)
        for (const LinkRecord& b : program.m_linkTable.m_links) {
            if (a.m_nFromId == b.m_nFromId)
                continue;
            const std::vector<CPoint> ra = runs(a), rb = runs(b);
            for (size_t i = 1; i < ra.size(); ++i)
                for (size_t k = 1; k < rb.size(); ++k) {
                    const CPoint a1 = ra[i - 1], a2 = ra[i], b1 = rb[k - 1], b2 = rb[k];
                    if (a1.x != a2.x || b1.x != b2.x || a1.y == a2.y || b1.y == b2.y)
                        continue;
                    const bool inLine = std::abs(a1.x - b1.x) <= 3 &&
                                        std::max(std::min(a1.y, a2.y), std::min(b1.y, b2.y)) <=
                                            std::min(std::max(a1.y, a2.y), std::max(b1.y, b2.y)) + 12;
                    EXPECT_FALSE(inLine) << (const char*)a.m_strFrom << " -> " << (const char*)a.m_strTo
                                         << " in line with " << (const char*)b.m_strFrom << " -> "
                                         << (const char*)b.m_strTo << " at x " << a1.x;
                }
        }

    // On paper: each name on the sheet page of its block, and on no other sheet page.
    const std::string pdf = env.Folder() + "/aligned-11.pdf";
    ASSERT_NE(Print(pdf), nullptr);
    const int sheetPages = program.m_nPagesDown * program.m_nPagesAcross;
    ASSERT_EQ(program.m_nPagesAcross, 1);
    for (int page = 1; page <= sheetPages; ++page) {
        std::set<std::string> names;
        for (const platform::PdfWord& w : platform::PdfPageWords(pdf, page))
            names.insert(w.text);
        for (const auto& [name, down] : pageOf)
            EXPECT_EQ(names.count(name) != 0, down == page - 1) << name << " on printed page " << page;
    }
}

// ---- the sample with an analog comparator added, aligned and printed

// The user's steps after opening the sample: an input I05 and an analog input Ai01 placed on the left, an
// analog comparator B004 and an output Q03 right of them, I05 linked to the comparator's enable, Ai01 to its
// Ax, its output to Q03; then Automatic Alignment and File > Print into a PDF, at 300 dpi or at 100. The sheet
// page's place on the A4 page, whose picture is the drawing rectangle: at 300 dpi 3508 x 2480, mX = 5 * (2480
// / 288) = 40, mY = 2 * (2480 / 201) = 24, the frame's line over the title block at 2480 - 24 - 28 * 12 =
// 2120; at 100 dpi 1169 x 827, mX = 5 * 2 = 10, mY = 2 * 4 = 8, the line at 827 - 8 - 28 * 4 = 707. The sheet
// page's 680 units end on that line: a sheet unit is 2120 / 680 (or 707 / 680) pixels.
class PrintedComparatorTest : public PrintVectorTest {
protected:
    virtual int Dpi() const { return 300; }

    void SetUp() override {
        PrintVectorTest::SetUp();
        if (IsSkipped())
            return;
        const bool fine = Dpi() == 300;
        width = fine ? 3508 : 1169, height = fine ? 2480 : 827, mX = fine ? 40 : 10, line = fine ? 2120 : 707;
        scale = (float)line / 680, point = 72.0f / (float)Dpi();
        platform::PrinterSettings settings = platform::GetPrinterSettings();
        settings.dpi = Dpi();
        platform::SetPrinterSettings(settings);
        ASSERT_TRUE(OpenSample());
        pView = ActiveView();
        PlaceOnSheet(pView, 2, "I05", CPoint(40, 460));
        PlaceOnSheet(pView, 3, "Ai01", CPoint(40, 560));
        PlaceOnSheet(pView, 23, "B004", CPoint(300, 440));
        PlaceOnSheet(pView, 5, "Q03", CPoint(460, 440));
        LinkOnSheet(pView, "I05", "B004", "1");
        LinkOnSheet(pView, "Ai01", "B004", "2");
        LinkOnSheet(pView, "B004", "Q03", "1");
        Command(ID_ALIGN_AUTO);
        pdf = env.Folder() + "/comparator.pdf";
        doc = Print(pdf);
        ASSERT_NE(doc, nullptr);
        const platform::Surface page = doc->PageSurface(0);
        ASSERT_EQ(page.Width(), width);
        ASSERT_EQ(page.Height(), height);
        words = platform::PdfPageWords(pdf, 1);
        ASSERT_FALSE(words.empty());
    }

    // A sheet point on the printed page, in device pixels (times point: in points).
    float X(float x) const { return x * scale + (float)mX; }
    float Y(float y) const { return y * scale; }

    // The words of the blocks' parameter lines: every word but the names, the symbols' labels and the title
    // block's texts.
    std::vector<platform::PdfWord> LineWords() const {
        static const std::set<std::string> other = {
            "I01", "I02", "I03", "I04", "I05", "Ai01", "B001", "B002", "B003", "B004", "Q01", "Q02", "Q03",
            "I", "Q", "T", "C", "G", "AND", "Ai", "Title:", "Company", "Name:", "Programmer:", "Remark:",
            "Version:", "Date:", "Page:", "1"};
        std::vector<platform::PdfWord> out;
        for (const platform::PdfWord& w : words)
            if (!other.count(w.text) && w.yMax < (float)line * point + 20)
                out.push_back(w);
        return out;
    }

    CLorvoPCView* pView = nullptr;
    int width = 0, height = 0, mX = 0, line = 0;
    float scale = 0, point = 0;
    std::string pdf;
    std::shared_ptr<const platform::PrintedDocument> doc;
    std::vector<platform::PdfWord> words;
};

// The user's printer at 100 dpi, where the frame's line lay 707 / ((1169 - 20) / 1090) = 670.7 units down a
// sheet page scaled to the margins alone.
class PrintedComparatorCoarseTest : public PrintedComparatorTest {
protected:
    int Dpi() const override { return 100; }
};

// No printed wire runs over a word of a block's parameter lines: each link's segments (from pin to pin through
// its bend points, as the print job routed them) against each word's box.
TEST_F(PrintedComparatorTest, NoWireRunsOverAParameterLine) {
    const std::vector<platform::PdfWord> lines = LineWords();
    ASSERT_GE(lines.size(), 12u) << "the timer's, the counter's, the comparator's and the Ai's lines";
    const CFbdProgram& program = pView->m_program;
    int segments = 0;
    for (const LinkRecord& link : program.m_linkTable.m_links) {
        const PinRecord *from = nullptr, *to = nullptr;
        for (const PinRecord& pin : program.m_pinTable.m_pins) {
            from = pin.m_nPinId == link.m_nFromId ? &pin : from;
            to = pin.m_nPinId == link.m_nToId ? &pin : to;
        }
        ASSERT_TRUE(from && to);
        std::vector<CPoint> route{from->m_ptPin};
        route.insert(route.end(), link.m_points.begin(), link.m_points.end());
        route.push_back(to->m_ptPin);
        for (size_t i = 1; i < route.size(); ++i) {
            const float l = X((float)std::min(route[i - 1].x, route[i].x)) * point,
                        r = X((float)std::max(route[i - 1].x, route[i].x)) * point,
                        t = Y((float)std::min(route[i - 1].y, route[i].y)) * point,
                        b = Y((float)std::max(route[i - 1].y, route[i].y)) * point;
            ++segments;
            for (const platform::PdfWord& w : lines)
                EXPECT_FALSE(l < w.xMax && w.xMin < r && t < w.yMax && w.yMin < b)
                    << link.m_strFrom << " -> " << link.m_strTo << " runs over \"" << w.text << "\"";
        }
    }
    EXPECT_GE(segments, 10);
}

// On paper a link ends on a stub wherever the sheet draws a pin: the input stubs of the timer B002 (mode 0:
// inputs 20 and 40 below its top) and of the counter B003 (mode 0: four inputs 12 apart) stand at their input
// pins, black from the block's left edge to 9 units of 1.25 right of it, and their output stubs at their
// output pins (20 and 40 below the top), black from 40 to 48 units of 1.25 (a stub is drawn with a pen of 7
// pixels at this scale). The comparator B004 and the output Q01 as well.
TEST_F(PrintedComparatorTest, StubsStandAtThePins) {
    const platform::Surface page = doc->PageSurface(0);
    const CFbdProgram& program = pView->m_program;
    for (const char* symbol : {"B002", "B003", "B004", "Q01"}) {
        int pins[2] = {0, 0};
        const CItemBase* b = nullptr;
        for (const CItemBase* k : program.m_blockList.m_blocks)
            b = k && k->m_strSymbol == symbol ? k : b;
        ASSERT_NE(b, nullptr) << symbol;
        for (const PinRecord& pin : program.m_pinTable.m_pins) {
            if (pin.m_strBlockSymbol != symbol || pin.m_nPinKind < 0 || pin.m_nPinKind > 1)
                continue;
            ++pins[pin.m_nPinKind];
            const int y = (int)Y((float)pin.m_ptPin.y);
            const float from = pin.m_nPinKind == 0 ? 2 : 42; // units of 1.25 from the block's left
            int dark = 0;
            for (float a = from; a <= from + 5; a += 1) {
                const int x = (int)(X((float)b->m_ptPos.x) + a * 1.25f * scale);
                bool black = false; // the stub's rows, truncated from the block's row, within two pixels
                for (int dy = -2; dy <= 2; ++dy)
                    black = black || page.GetColor(x, y + dy) == RGB(0, 0, 0);
                dark += black;
            }
            EXPECT_EQ(dark, 6) << symbol << (pin.m_nPinKind == 0 ? " input " : " output ")
                               << (const char*)pin.m_strPinNo << " at y " << pin.m_ptPin.y;
        }
        EXPECT_GT(pins[0], 0) << symbol;
        EXPECT_GT(pins[1], 0) << symbol;
    }
}

// Each label stands at its kind's place (a units of 1.25 right of the block's left, 15 down) in its kind's
// font, bold, height h and average character width w times the page scale: "AND" (18, 8) is as wide as that
// font makes it even where it reaches past the blue face's right edge, "G" and "T" (25, 15) and "Ai" (20, 10)
// likewise. The widths are measured with the same font on a memory device context.
TEST_F(PrintedComparatorTest, LabelsStandAtTheirPlaceInTheirKindsFont) {
    const CFbdProgram& program = pView->m_program;
    const struct {
        const char* symbol;
        const char* label;
        int a, h, w;
    } rows[] = {{"B001", "AND", 15, 18, 8}, {"B002", "T", 18, 25, 15}, {"B003", "C", 18, 25, 15},
                {"B004", "G", 18, 25, 15},
                {"Ai01", "Ai", 15, 20, 10}, {"Q01", "Q", 18, 25, 15}};
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        const CItemBase* b = nullptr;
        for (const CItemBase* k : program.m_blockList.m_blocks)
            b = k && k->m_strSymbol == r.symbol ? k : b;
        ASSERT_NE(b, nullptr) << r.symbol;
        // The block's sheet page (the layout puts none across a line between pages) and its place on it.
        const int down = b->m_ptPos.y / 680, y = b->m_ptPos.y - down * 680;
        const float place = X(b->m_ptPos.x + r.a * 1.25f) * point, top = Y(y + 3 * 1.25f) * point,
                    bottom = Y(y + 45 * 1.25f) * point;
        CFont font;
        font.CreateFont(-(int)(r.h * scale), (int)(r.w * scale), 0, 0, 900, 0, 0, 0, 0, 0, 0, 0, 0x20, "Syetem");
        CFont* pOld = measure.SelectObject(&font);
        const float expected = (float)measure.GetTextExtent(r.label).cx * point;
        measure.SelectObject(pOld);
        int found = 0;
        for (const platform::PdfWord& w : down == 0 ? words : platform::PdfPageWords(pdf, down + 1)) {
            if (w.text != r.label || w.xMin < place - 3 || w.xMin > place + 3 || w.yMin < top - 2 ||
                w.yMin > bottom)
                continue;
            ++found;
            EXPECT_NEAR(w.xMax - w.xMin, expected, 1.5) << r.label << " of " << r.symbol;
        }
        EXPECT_EQ(found, 1) << r.label << " of " << r.symbol;
    }
}

// Every block's names and parameter lines are printed above the frame's line over the title block (707
// pixels down), none on it: the comparator's last line ("Ref Value: 0.00", 536 + 60 + 5 lines of the
// sheet's font, ending at 671) lay across the line. (The symbols' labels are left out: the analog input Ai01
// stands in row 5, 660 units down, across the sheet pages' border, its picture on both pages.)
TEST_F(PrintedComparatorCoarseTest, NothingOfTheSheetIsPrintedOnTheTitleBlock) {
    const float border = (float)line * point;
    static const std::set<std::string> labels = {"I", "Q", "T", "C", "G", "AND", "Ai"};
    int above = 0;
    for (const platform::PdfWord& w : words) {
        if (w.yMin >= border || labels.count(w.text))
            continue; // the title block's own texts start 3.3 pixels under its line
        ++above;
        EXPECT_LE(w.yMax, border) << "\"" << w.text << "\" printed on the title block's border";
    }
    EXPECT_GT(above, 40);
}

} // namespace
} // namespace fbd::test
