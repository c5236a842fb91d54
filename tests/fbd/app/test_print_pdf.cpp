// A program with a block of every kind printed to PDF: the file's page count, its first page rendered back by
// poppler (the sheet and the title block on it), the LCD page's screens, and the print preview showing the
// same pages as the paper.
#include "AppTestSupport.h"
#include "ShellTestSupport.h"

#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/SimpleBlocks.h"

#include "platform/gdi/Printer.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/PrintPreview.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace fbd::test {
namespace {

// A program of poppler-utils by its full path: the shell tests run the application with a PATH that finds
// nothing. Empty when not installed.
std::string ToolPath(const char* name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::string path = std::string(dir) + "/" + name;
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

// The standard output of a command line made of our own fixed arguments.
std::string Capture(const std::string& cmd) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    ::pclose(p);
    return out;
}

bool Dark(std::uint32_t pixel) {
    const int r = pixel & 0xFF, g = (pixel >> 8) & 0xFF, b = (pixel >> 16) & 0xFF;
    return r + g + b < 3 * 160;
}

// Dark pixels in [x0, x1) x [y0, y1).
int DarkCount(const platform::Surface& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(s.Height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(s.Width(), x1); ++x)
            n += Dark(s.Pixel(x, y)) ? 1 : 0;
    return n;
}

// The page's layout from its size (A4): margins, the title block's rows.
struct A4Page {
    int w, h, mX, mY, uy, yBase, yTop;
    explicit A4Page(const platform::Surface& s)
        : w(s.Width()), h(s.Height()), mX(5 * (s.Height() / 288)), mY(2 * (s.Height() / 201)),
          uy(s.Height() / 201), yBase(s.Height() - mY), yTop(s.Height() - mY - 28 * (s.Height() / 201)) {}
};

class PrintPdfTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(3), nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        platform::PrinterSettings settings = platform::GetPrinterSettings();
        settings.dpi = 100;
        settings.keepPagePictures = true; // the printed pages' pictures are looked at
        platform::SetPrinterSettings(settings);
    }

    // One block of every kind on the first sheet page, ten to a row; the HMI block H01 shows a text.
    void AddEveryKind() {
        CFbdProgram& program = pView->m_program;
        program.m_strTitleBlock[0] = "Every kind";
        program.m_strTitleBlock[1] = "Quarn";
        int i = 0, nFunctionBlocks = 0;
        for (const BlockKind& kind : BlockKinds()) {
            CItemBase* p = CreateBlock(Code(kind.type));
            ASSERT_NE(p, nullptr) << kind.className;
            CString symbol;
            if (kind.type == BlockType::Hmi) {
                symbol = "H01";
                auto* hmi = static_cast<CHMI*>(p);
                std::memset(hmi->m_screen, ' ', sizeof hmi->m_screen);
                std::memcpy(hmi->m_screen, "TANK LEVEL", 10);
                std::memcpy(hmi->m_screen + 32, "PUMP RUNNING", 12);
            } else if (std::strcmp(kind.prefix, "B") == 0) {
                symbol.Format("B%.3d", ++nFunctionBlocks); // function blocks by number
            } else {
                symbol.Format("%s01", kind.prefix); // the first operand of its kind
            }
            p->m_strSymbol = symbol;
            p->m_ptPos = CPoint(60 + (i % 10) * 100, 60 + (i / 10) * 120);
            pView->m_editor.AppendBlock(p);
            ++i;
        }
        nKinds = i;
    }

    CLorvoPCView* pView = nullptr;
    int nKinds = 0;
};

// A sheet two pages down, the same input-to-output link on each page: the second page prints its link as
// the first does (it printed none).
TEST_F(PrintPdfTest, TheSecondSheetPagePrintsItsLinks) {
    CFbdProgram& program = pView->m_program;
    program.m_nPagesDown = 2;
    const int H = g_nPageHeight;
    auto place = [&](int nType, const char* symbol, CPoint pt) {
        CItemBase* p = CreateBlock(nType);
        p->m_strSymbol = symbol;
        p->m_ptPos = pt;
        pView->m_editor.AppendBlock(p);
        pView->m_editor.CreateBlockPins(p);
    };
    place(2, "I01", CPoint(100, 200));
    place(5, "Q01", CPoint(700, 200));
    place(2, "I02", CPoint(100, H + 200));
    place(5, "Q02", CPoint(700, H + 200));
    LinkPins(program, "I01", "Q01", "1");
    LinkPins(program, "I02", "Q02", "1");
    pView->Invalidate();
    pView->UpdateWindow();
    env.Pump();
    const std::string pdf = env.Folder() + "/two-pages.pdf";
    env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
    Command(ID_FILE_PRINT);
    auto doc = platform::GetLastPrintedDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->pageCount(), 2);
    // Between the two blocks of each page only the link is drawn.
    auto linkInk = [&](int nPage) {
        const platform::Surface page = doc->PageSurface(nPage);
        const A4Page g(page);
        const float scale = std::min((g.w - 2.0f * g.mX) / (float)g_nPageWidth, (g.h - 2.0f * g.mY) / (float)H);
        const int x0 = g.mX + (int)(260 * scale), x1 = g.mX + (int)(640 * scale);
        const int y0 = g.mY + (int)(120 * scale), y1 = g.mY + (int)(320 * scale);
        return DarkCount(page, x0, y0, x1, y1);
    };
    const int first = linkInk(0), second = linkInk(1);
    EXPECT_GT(first, 50) << "the first page's link";
    EXPECT_GT(second, first / 2) << "the second page's link";
    doc->PageSurface(1).SavePng(QUARN_ARTEFACT_DIR "/printed-sheet-page2.png");
}

// A caption that starts just above the boundary of two sheet pages and runs down across it: printed to PDF and
// rendered back, it stays on its own page; nothing of it reaches the margin above the second page's frame.
TEST_F(PrintPdfTest, ACaptionAcrossThePageBoundaryStaysOffTheNextPagesMargin) {
    const std::string pdftoppm = ToolPath("pdftoppm");
    ASSERT_FALSE(pdftoppm.empty()) << "poppler-utils is one of the project's packages (tools/packages.txt)";
    CFbdProgram& program = pView->m_program;
    program.m_nPagesDown = 2;
    const int H = g_nPageHeight;
    for (int x : {100, 500}) {
        CommentRecord caption;
        caption.m_ptPos = CPoint(x, H - 12);
        caption.m_strText = "PUMP STATION\nLINE TWO\nLINE THREE";
        caption.m_nFontSize = 16;
        program.m_commentTable.Add(caption);
    }
    pView->Invalidate();
    pView->UpdateWindow();
    env.Pump();
    const std::string pdf = env.Folder() + "/caption.pdf";
    env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
    Command(ID_FILE_PRINT);
    auto doc = platform::GetLastPrintedDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->pageCount(), 2);
    const std::string prefix = env.Folder() + "/caption-page";
    ASSERT_EQ(std::system((pdftoppm + " -r 100 -f 1 -l 2 -png '" + pdf + "' '" + prefix + "'").c_str()), 0);
    auto pagePng = [&](int n) {
        for (const char* pad : {"", "0", "00"}) {
            const std::string png = prefix + "-" + pad + std::to_string(n) + ".png";
            if (std::filesystem::exists(png))
                return png;
        }
        return std::string();
    };
    std::optional<platform::Surface> first = platform::Surface::LoadPng(pagePng(1));
    std::optional<platform::Surface> second = platform::Surface::LoadPng(pagePng(2));
    ASSERT_TRUE(first.has_value() && second.has_value());
    const A4Page g(*second);
    const float scale = std::min((g.w - 2.0f * g.mX) / (float)g_nPageWidth, (g.h - 2.0f * g.mY) / (float)H);
    // The caption's first line is on the first page, above its frame's bottom.
    const int x0 = g.mX + (int)(100 * scale), x1 = g.mX + (int)(200 * scale);
    const int yCaption = (int)((H - 12) * scale);
    EXPECT_GT(DarkCount(*first, x0, yCaption - 5, x1, yCaption + (int)(30 * scale)), 20) << "the caption";
    // Above the second page's frame (its top line at the margin) the paper is white.
    EXPECT_EQ(DarkCount(*second, 0, 0, g.w, g.mY - 1), 0) << "ink above the second page's frame";
    second->SavePng(QUARN_ARTEFACT_DIR "/printed-caption-page2.png");
}

TEST_F(PrintPdfTest, EveryKindPrintsToAPdfWhosePagesHoldTheSheetTitleBlockListAndScreens) {
    const std::string pdfinfo = ToolPath("pdfinfo"), pdftoppm = ToolPath("pdftoppm");
    ASSERT_TRUE(!pdfinfo.empty() && !pdftoppm.empty())
        << "poppler-utils is one of the project's packages (tools/packages.txt)";
    AddEveryKind();
    ASSERT_GT(nKinds, 40);
    pView->Invalidate();
    env.Pump();

    const std::string pdf = env.Folder() + "/every-kind.pdf";
    env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
    Command(ID_FILE_PRINT);
    auto doc = platform::GetLastPrintedDocument();
    ASSERT_NE(doc, nullptr);
    const int listPages = pView->m_printJob.m_nParamListPages;
    ASSERT_GE(listPages, 2) << "more than 22 rows of parameters";
    // The sheet page, the list pages, two LCD pages.
    const int pages = 1 + listPages + 2;
    ASSERT_EQ(doc->pageCount(), pages);
    ASSERT_TRUE(std::filesystem::exists(pdf));

    const std::string info = Capture(pdfinfo + " '" + pdf + "' 2>&1");
    EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos) << info;
    EXPECT_EQ(info.find("Error"), std::string::npos) << info;

    // Page 1 rendered back from the file at the printer's resolution.
    const std::string prefix = env.Folder() + "/every-kind-page";
    ASSERT_EQ(std::system((pdftoppm + " -r 100 -f 1 -l 1 -png '" + pdf + "' '" + prefix + "'").c_str()), 0);
    std::string png = prefix + "-1.png";
    if (!std::filesystem::exists(png))
        png = prefix + "-01.png"; // poppler pads the number to the page count's width
    std::optional<platform::Surface> page1 = platform::Surface::LoadPng(png);
    ASSERT_TRUE(page1.has_value()) << png;
    ASSERT_EQ(page1->Width(), doc->width);
    ASSERT_EQ(page1->Height(), doc->height);
    const A4Page g(*page1);
    ASSERT_GT(g.w, g.h) << "landscape";
    // The sheet: the blocks' pictures fill much of the rows they stand in (six rows of 120 sheet units).
    const float scale = std::min((g.w - 2.0f * g.mX) / 1090, (g.h - 2.0f * g.mY) / 680);
    const int sheetBottom = (int)(60 + 5 * 120 * scale);
    EXPECT_GT(DarkCount(*page1, g.mX + 1, g.mY + 1, g.w - g.mX - 1, std::min(sheetBottom, g.yTop - 1)), 5000);
    // The title block: its row lines run across the frame, and its texts stand in the rows.
    for (int n : {7, 14, 21}) {
        const int y = g.yBase - n * g.uy;
        const int across = std::max({DarkCount(*page1, g.mX, y - 1, g.w - g.mX, y),
                                     DarkCount(*page1, g.mX, y, g.w - g.mX, y + 1),
                                     DarkCount(*page1, g.mX, y + 1, g.w - g.mX, y + 2)});
        EXPECT_GT(across, (g.w - 2 * g.mX) * 9 / 10) << "row line " << n;
    }
    EXPECT_GT(DarkCount(*page1, g.mX + 2, g.yTop + 2, g.w / 2, g.yBase - 21 * g.uy - 1), 30) << "Title:";
    page1->SavePng(QUARN_ARTEFACT_DIR "/printed-every-kind-page1.png");

    // The first LCD page shows H01's texts in its first slot; the second slot (no HMI block) only its label.
    const platform::Surface lcd = doc->PageSurface(1 + listPages);
    const A4Page l(lcd);
    const int slot = (l.w - 2 * l.mX) / 4, slotH = 40 * l.uy;
    const int screenTop = 10 * l.uy + l.mY, screenBottom = 38 * l.uy + l.mY;
    EXPECT_GT(DarkCount(lcd, l.mX + 2, screenTop, l.mX + slot - 2, screenBottom), 200);
    EXPECT_EQ(DarkCount(lcd, l.mX + slot + 2, screenTop, l.mX + 2 * slot - 2, slotH + l.mY - 2), 0);
    lcd.SavePng(QUARN_ARTEFACT_DIR "/printed-lcd-page.png");

    // The print preview shows as many pages; a list page as the paper has it, and every page's title block.
    Command(ID_FILE_PRINT_PREVIEW);
    platform::PrintPreviewWnd* preview = platform::GetActivePrintPreview();
    ASSERT_NE(preview, nullptr);
    int shown = 1;
    for (;; ++shown) {
        const platform::Surface seen = preview->CurrentPageSurface();
        const platform::Surface printed = doc->PageSurface(shown - 1);
        ASSERT_EQ(seen.Width(), printed.Width());
        ASSERT_EQ(seen.Height(), printed.Height());
        const A4Page p(printed);
        int differ = 0, listDiffer = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const bool d = (seen.Pixel(x, y) & 0xFFFFFF) != (printed.Pixel(x, y) & 0xFFFFFF);
                differ += d && y >= p.yTop ? 1 : 0;
                listDiffer += d ? 1 : 0;
            }
        EXPECT_EQ(differ, 0) << "title block of page " << shown;
        if (shown >= 2 && shown <= 1 + listPages) {
            EXPECT_EQ(listDiffer, 0) << "list page " << shown;
        }
        if (shown == 2 + listPages) {
            // The LCD page: the preview draws H01's screen from the LCD pictures in the same slot.
            EXPECT_GT(DarkCount(seen, l.mX + 2, screenTop, l.mX + slot - 2, screenBottom), 200);
            EXPECT_EQ(DarkCount(seen, l.mX + slot + 2, screenTop, l.mX + 2 * slot - 2, slotH + l.mY - 2), 0);
            seen.SavePng(QUARN_ARTEFACT_DIR "/preview-lcd-page.png");
        }
        if (!preview->NextPage())
            break;
    }
    EXPECT_EQ(shown, pages);
    preview->Close();
    env.Pump();
    EXPECT_EQ(pView->m_printJob.m_bNotPrinting, 1);
}

} // namespace
} // namespace fbd::test
