// Print preview: the view's print loop runs page by page in preview mode, the window shows the page drawn,
// its buttons step through the pages, Close ends the job through OnEndPrintPreview and Print hands over to
// the real print loop.
#include "platform/gdi/Dc.h"
#include "platform/gdi/Printer.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/testing/TestApp.h"
#include "platform/testing/TestResources.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CPvDoc : public CDocument {
    DECLARE_DYNCREATE(CPvDoc)
};
IMPLEMENT_DYNCREATE(CPvDoc, CDocument)

// Prints `pages` pages (0: leaves the count open); page 1 has a black block at the top left of the sheet,
// page 2 at the bottom right.
class CPvView : public CView {
    DECLARE_DYNCREATE(CPvView)
public:
    // Static, so every view instance and each test share it; SetUp puts it back to 2 because some
    // tests set it to 0 to leave the page count open.
    static inline UINT pages = 2;
    static inline UINT stopAfter = 0; // with an open count: the last page OnPrepareDC lets the loop print
    // Counts OnEndPrinting calls made in preview mode; it is static so it can still be read after
    // the frame and view are destroyed, and SetUp does not reset it, so the test that reads it
    // zeroes it first.
    static inline int previewEnds = 0;
    // Records the print loop's callbacks in order; the tests compare whole sequences or the last
    // entry to see which pages were drawn and when printing ended.
    std::vector<std::string> log;
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        // With pages at 0 no maximum is set, so the print loop learns where the document ends only
        // from OnPrepareDC.
        if (pages)
            pInfo->SetMaxPage(pages);
        log.push_back(pInfo->m_bPreview ? "prepare preview" : "prepare");
        // The loop goes on only if this returns nonzero; with printing disabled the log stops at
        // "prepare preview" and the command fails.
        return DoPreparePrinting(pInfo);
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override {
        // The base call comes first, so with stopAfter set this view's rule replaces the base's
        // decision. Example: stopAfter 3 keeps m_bContinuePrinting true for pages 1 to 3 and makes
        // it false for page 4.
        CView::OnPrepareDC(pDC, pInfo);
        if (pInfo && stopAfter)
            pInfo->m_bContinuePrinting = pInfo->m_nCurPage <= stopAfter;
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override { log.push_back("begin"); }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        log.push_back("page " + std::to_string(pInfo->m_nCurPage));
        // m_rectDraw is the page's drawing area; the block is a quarter of its width and height,
        // in the corner that identifies the page.
        CRect r = pInfo->m_rectDraw;
        int w = r.Width() / 4, h = r.Height() / 4;
        if (pInfo->m_nCurPage == 1)
            pDC->FillSolidRect(r.left, r.top, w, h, RGB(0, 0, 0));
        else
            pDC->FillSolidRect(r.right - w, r.bottom - h, w, h, RGB(0, 0, 0));
    }
    void OnEndPrinting(CDC*, CPrintInfo* pInfo) override {
        previewEnds += pInfo->m_bPreview ? 1 : 0;
        log.push_back(pInfo->m_bPreview ? "end preview" : "end");
    }

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CPvView, CView)
BEGIN_MESSAGE_MAP(CPvView, CView)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

class CPvApp : public CWinApp {
public:
    CPvApp() : CWinApp("Pv") {}
    BOOL InitInstance() override {
        // Id 128 must match the document string that SetUp installs before InitInstance runs.
        AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CPvDoc), RUNTIME_CLASS(CFrameWnd),
                                              RUNTIME_CLASS(CPvView)));
        // Creates the document, frame and view; InitInstance succeeds only if this produced a main
        // window.
        OnFileNew();
        return m_pMainWnd != nullptr;
    }
};

class PrintPreviewTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    // Declared after env, so env exists when its folder is passed here.
    platform::test::TestResources res{env.Folder()};
    CPvApp* app = nullptr;
    void SetUp() override {
        CPvView::pages = 2;
        CPvView::stopAfter = 0;
        // The resources must be installed before the app is created, because InitInstance
        // registers the template that reads string 128.
        res.String(128, "Pv Title\n\nPv\nPv Files (*.pv)\n.pv\nQuarn.Pv\nPv File");
        ASSERT_TRUE(res.Install());
        app = new CPvApp;
        ASSERT_TRUE(app->InitInstance());
        env.Pump();
    }
    void TearDown() override {
        // An open preview is closed first, so its end of printing runs while the view still
        // exists.
        if (auto* p = platform::GetActivePrintPreview())
            p->Close();
        // Skipped when a test has already destroyed the frame and cleared m_pMainWnd.
        if (app->m_pMainWnd)
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        env.Pump();
        delete app;
    }
    CPvView* View() {
        return static_cast<CPvView*>(static_cast<CFrameWnd*>(app->m_pMainWnd)->GetActiveView());
    }
    static void ClickButton(HWND preview, UINT id) {
        // ASSERT_NE in this void helper returns only from the helper, not from the calling test.
        HWND b = ::GetDlgItem(preview, id);
        ASSERT_NE(b, nullptr);
        platform::test::Click(b, platform::test::Centre(b));
        platform::test::Pump();
    }
    // Share of black pixels in a quarter of a surface (0 top-left, 3 bottom-right).
    static double DarkShare(const platform::Surface& s, int left, int top, int right, int bottom) {
        int dark = 0, all = 0;
        // Samples every third pixel in each direction; masking with 0xFFFFFF ignores the top byte,
        // so only pure black counts.
        for (int y = top; y < bottom; y += 3)
            for (int x = left; x < right; x += 3) {
                ++all;
                if ((s.Pixel(x, y) & 0xFFFFFF) == 0)
                    ++dark;
            }
        // An empty region gives 0 rather than dividing by zero.
        return all ? double(dark) / all : 0;
    }
};

TEST_F(PrintPreviewTest, NextShowsTheSecondPageAndCloseEndsThePrintJob) {
    CPvView* view = View();
    ASSERT_NE(view, nullptr);
    // Routed by the view's message map to CView::OnFilePrintPreview, which opens the preview
    // window on page 1.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    platform::PrintPreviewWnd* preview = platform::GetActivePrintPreview();
    ASSERT_NE(preview, nullptr);
    HWND hwnd = preview->m_hWnd;
    ASSERT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_TRUE(preview->PrintInfo().m_bPreview);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    // Preview draws pages only when they are shown, so page 2 has not been through OnPrint yet.
    EXPECT_EQ(view->log, (std::vector<std::string>{"prepare preview", "begin", "page 1"}))
        << "only the page shown is drawn";
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hwnd, AFX_ID_PREVIEW_PREV)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hwnd, AFX_ID_PREVIEW_NEXT)));

    platform::Surface page1 = preview->CurrentPageSurface();
    ASSERT_GT(page1.Width(), 0);
    const int w = page1.Width(), h = page1.Height();
    // The thresholds leave room for edge pixels: page 1 should be almost all black top left and
    // almost all white bottom right.
    EXPECT_GT(DarkShare(page1, 0, 0, w / 4, h / 4), 0.95);
    EXPECT_LT(DarkShare(page1, 3 * w / 4, 3 * h / 4, w, h), 0.05);

    // The window shows the page: the left-top block is dark and the sheet's lower right white.
    platform::Surface shot = platform::test::Snapshot(hwnd);
    CRect client;
    ::GetClientRect(hwnd, &client);
    ASSERT_GT(shot.Width(), 0);
    auto darkInShot = [&](const platform::Surface& s) {
        int dark = 0;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if ((s.Pixel(x, y) & 0xFFFFFF) == 0)
                    ++dark;
        return dark;
    };
    platform::test::SaveSnapshot(hwnd, std::string(QUARN_ARTEFACT_DIR) + "/print-preview-page1.png");
    int dark1 = darkInShot(shot);
    // The 1000-pixel minimum shows the scaled page's black block actually reaches the window and
    // is not only in the page surface.
    EXPECT_GT(dark1, 1000) << "the scaled page is on the window";

    ClickButton(hwnd, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    EXPECT_EQ(view->log.back(), "page 2");
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hwnd, AFX_ID_PREVIEW_PREV)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hwnd, AFX_ID_PREVIEW_NEXT))) << "two pages only";
    platform::Surface page2 = preview->CurrentPageSurface();
    EXPECT_LT(DarkShare(page2, 0, 0, w / 4, h / 4), 0.05);
    EXPECT_GT(DarkShare(page2, 3 * w / 4, 3 * h / 4, w, h), 0.95);
    EXPECT_NE(platform::test::Snapshot(hwnd).Pixel(client.Width() / 2, client.Height() / 2), 0u);

    // Back to page 1: shown from the kept page, not drawn again.
    size_t logSize = view->log.size();
    ClickButton(hwnd, AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    EXPECT_EQ(view->log.size(), logSize);
    EXPECT_GT(DarkShare(preview->CurrentPageSurface(), 0, 0, w / 4, h / 4), 0.95);

    ClickButton(hwnd, AFX_ID_PREVIEW_CLOSE);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(platform::GetActivePrintPreview(), nullptr);
    // Closing must run OnEndPrinting in preview mode exactly once; the count check catches a
    // second end.
    EXPECT_EQ(view->log.back(), "end preview") << "OnEndPrintPreview ends the printing";
    EXPECT_EQ(std::count(view->log.begin(), view->log.end(), "end preview"), 1);
    EXPECT_FALSE(std::filesystem::exists(platform::GetPrinterSettings().outputPath))
        << "a preview writes no file";
}

TEST_F(PrintPreviewTest, PrintButtonHandsOverToThePrintLoop) {
    CPvView* view = View();
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    platform::PrintPreviewWnd* preview = platform::GetActivePrintPreview();
    ASSERT_NE(preview, nullptr);
    HWND hwnd = preview->m_hWnd;
    std::string pdf = env.Folder() + "/preview-print.pdf";
    // Answers the print dialog that the Print button raises, sending the output to this PDF path.
    env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
    ClickButton(hwnd, AFX_ID_PREVIEW_PRINT);
    EXPECT_FALSE(::IsWindow(hwnd));
    // The preview's own job ends ("end preview") before the real print loop starts over with its
    // own prepare and begin, and then prints both pages.
    EXPECT_EQ(view->log, (std::vector<std::string>{"prepare preview", "begin", "page 1", "end preview",
                                                   "prepare", "begin", "page 1", "page 2", "end"}));
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(PrintPreviewTest, AnOpenPageCountStopsAfterThePageTheViewEndsAndNoPrinterFailsTheCommand) {
    CPvView::pages = 0; // CView::OnPrepareDC then stops after page 1
    CPvView* view = View();
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    platform::PrintPreviewWnd* preview = platform::GetActivePrintPreview();
    ASSERT_NE(preview, nullptr);
    // NextPage returns false when there is no next page, and the current page stays 1.
    EXPECT_FALSE(preview->NextPage());
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(preview->m_hWnd, AFX_ID_PREVIEW_NEXT)));
    // Escape closes.
    preview->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(platform::GetActivePrintPreview(), nullptr);
    EXPECT_EQ(view->log.back(), "end preview");

    // With printing disabled DoPreparePrinting fails, so no preview window opens and the framework
    // shows "Command failed."; printing is turned back on before the dialog check so later tests
    // are not affected.
    platform::SetPrintingEnabled(false);
    view->log.clear();
    env.Respond().ExpectMessageBox("Command failed.", IDOK);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    EXPECT_EQ(platform::GetActivePrintPreview(), nullptr);
    EXPECT_EQ(view->log, (std::vector<std::string>{"prepare preview"}));
    platform::SetPrintingEnabled(true);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// An open page count: the view sets no maximum and its OnPrepareDC ends the loop (after page 1 by default,
// after page 3 here). The preview asks about the next page before it offers Next, so Next is never offered
// for a page that does not come, and each click on it shows the next page.
TEST_F(PrintPreviewTest, WithAnOpenPageCountNextIsOfferedOnlyForPagesThatCome) {
    CPvView::pages = 0;
    struct Case {
        UINT stopAfter;
        UINT pages;
    };
    // The first case leaves stopAfter at 0, so the base OnPrepareDC stops after page 1; the second
    // case lets three pages through.
    for (const Case& c : {Case{0, 1}, Case{3, 3}}) {
        CPvView::stopAfter = c.stopAfter;
        CPvView* view = View();
        // Each case reuses the same view, so its log is cleared before the new preview.
        view->log.clear();
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
        platform::PrintPreviewWnd* preview = platform::GetActivePrintPreview();
        ASSERT_NE(preview, nullptr);
        HWND hwnd = preview->m_hWnd;
        for (UINT page = 1; page <= c.pages; ++page) {
            SCOPED_TRACE(testing::Message() << "stop after " << c.stopAfter << ", page " << page);
            EXPECT_EQ(preview->GetCurrentPage(), page);
            EXPECT_EQ(view->log.back(), "page " + std::to_string(page)) << "only the pages shown are drawn";
            // Next must be enabled exactly when another page follows: for the {3, 3} case that is
            // pages 1 and 2, but not page 3.
            const bool more = page < c.pages;
            EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(hwnd, AFX_ID_PREVIEW_NEXT)) != 0, more);
            if (more)
                ClickButton(hwnd, AFX_ID_PREVIEW_NEXT);
        }
        // Past the last page, NextPage refuses and the preview stays on the final page.
        EXPECT_FALSE(preview->NextPage());
        EXPECT_EQ(preview->GetCurrentPage(), c.pages);
        ClickButton(hwnd, AFX_ID_PREVIEW_CLOSE);
        EXPECT_EQ(platform::GetActivePrintPreview(), nullptr);
    }
}

TEST_F(PrintPreviewTest, ClosingTheFrameEndsAnOpenPreviewFirst) {
    CPvView* view = View();
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    platform::PrintPreviewWnd* preview = platform::GetActivePrintPreview();
    ASSERT_NE(preview, nullptr);
    HWND hwnd = preview->m_hWnd;
    std::vector<std::string>* log = &view->log;
    CPvView::previewEnds = 0;
    // The preview is owned by the main frame, which is why destroying the frame takes the preview
    // down first.
    EXPECT_EQ(::GetWindow(hwnd, GW_OWNER), app->m_pMainWnd->m_hWnd);
    ASSERT_FALSE(log->empty());
    // The Page Down key steps forward just as the Next button does.
    preview->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    EXPECT_EQ(log->back(), "page 2");
    app->m_pMainWnd->DestroyWindow();
    env.Pump();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(platform::GetActivePrintPreview(), nullptr);
    EXPECT_EQ(CPvView::previewEnds, 1) << "the owned preview goes first, while the view still lives";
    // The frame is already destroyed, so clearing the pointer keeps TearDown from sending WM_CLOSE
    // to it.
    app->m_pMainWnd = nullptr;
}

} // namespace
