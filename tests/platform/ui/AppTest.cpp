// Application start-up and the rest of the shell: the command line (including "/dde"), the profile and the
// recent-file list, shell registration, a single-document template, CScrollView's bars and origin, and the
// print loop on the PDF printer.
#include "platform/gdi/Dc.h"
#include "platform/gdi/Printer.h"
#include "platform/os/Folders.h"
#include "platform/os/MemoryMap.h"
#include "platform/os/ShellRegistration.h"
#include "platform/testing/TestApp.h"
#include "platform/testing/TestResources.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class CPlainApp : public CWinApp {
public:
    CPlainApp() : CWinApp("Plain") {}
};

class AppTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
};

TEST_F(AppTest, CommandLineGivesTheShellCommand) {
    CPlainApp app;
    struct Case {
        std::vector<CString> args;
        int command;
        const char* file;
    };
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, ""},
        {{"/home/u/a.gfb"}, CCommandLineInfo::FileOpen, "/home/u/a.gfb"},
        {{"/dde", "/home/u/b.gfb"}, CCommandLineInfo::FileDDE, "/home/u/b.gfb"},
        {{"-dde", "c.cli"}, CCommandLineInfo::FileDDE, "c.cli"},
    };
    for (const Case& c : cases) {
        app.SetCommandLineArguments(c.args);
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ((int)info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, c.file);
    }
    // The programs preset FileNothing; ProcessShellCommand then does nothing.
    CCommandLineInfo nothing;
    nothing.m_nShellCommand = CCommandLineInfo::FileNothing;
    EXPECT_TRUE(app.ProcessShellCommand(nothing));
}

TEST_F(AppTest, ProfileValuesAndTheHelpPathFollowTheRegistryKey) {
    CPlainApp app;
    EXPECT_FALSE(app.WriteProfileInt("S", "n", 1)) << "no registry key yet";
    app.SetRegistryKey("QuarnTest");
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Count", 42));
    EXPECT_TRUE(app.WriteProfileString("Settings", "Name", "relay"));
    EXPECT_EQ(app.GetProfileInt("Settings", "Count", 0), 42u);
    EXPECT_EQ(app.GetProfileString("Settings", "Name"), "relay");
    EXPECT_EQ(app.GetProfileString("Settings", "Missing", "dflt"), "dflt");
    CString help = app.m_pszHelpFilePath;
    EXPECT_EQ(help.Right(4), ".HLP");
    EXPECT_EQ(help.Find('\\'), -1) << "native separators";
    EXPECT_EQ(AfxGetApp(), &app);
}

// An application made without a name takes its title from string AFX_IDS_APP_TITLE of the program's own
// pack, else the program's file name; the title heads its message boxes and names its profile.
TEST_F(AppTest, TheTitleComesFromTheOwnPackElseTheProgramName) {
    class CUnnamedApp : public CWinApp {};
    {
        CUnnamedApp app;
        EXPECT_STREQ(app.m_pszAppName, app.m_pszExeName);
    }
    platform::test::TestResources pack(env.Folder());
    pack.String(AFX_IDS_APP_TITLE, "Relay Client");
    ASSERT_TRUE(pack.Install());
    CUnnamedApp app;
    EXPECT_STREQ(app.m_pszAppName, "Relay Client");
    EXPECT_STREQ(app.m_pszProfileName, "Relay Client");
    EXPECT_EQ(platform::DefaultMessageBoxCaption(), CString("Relay Client"));
    // A name given to the constructor stands.
    CPlainApp named;
    EXPECT_STREQ(named.m_pszAppName, "Plain");
}

// A single-document application (the launcher's shape).
class CSdiDoc : public CDocument {
    DECLARE_DYNCREATE(CSdiDoc)
public:
    CString text;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << text;
        else
            ar >> text;
    }
};
IMPLEMENT_DYNCREATE(CSdiDoc, CDocument)

class CScrolled : public CScrollView {
    DECLARE_DYNCREATE(CScrolled)
public:
    CPoint lastOrigin;
    int printedPages = 0;
    std::vector<std::string> printLog;
    void OnInitialUpdate() override {
        CScrollView::OnInitialUpdate();
        SetScrollSizes(MM_TEXT, CSize(966, 2000), CSize(0, 0), CSize(0, 62));
    }
    void OnDraw(CDC* pDC) override {
        lastOrigin = pDC->GetViewportOrg();
        if (pDC->IsPrinting())
            pDC->TextOut(100, 100, "printed page");
    }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(3);
        printLog.push_back("prepare");
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override {
        printLog.push_back(pDC->IsPrinting() ? "begin printing" : "begin?");
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        printLog.push_back("page " + std::to_string(pInfo->m_nCurPage));
        CScrollView::OnPrint(pDC, pInfo);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { printLog.push_back("end"); }

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CScrolled, CScrollView)
BEGIN_MESSAGE_MAP(CScrolled, CScrollView)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
END_MESSAGE_MAP()

class CSdiApp : public CWinApp {
public:
    CSdiApp() : CWinApp("Sdi") {}
    BOOL InitInstance() override {
        SetRegistryKey("QuarnSdi");
        LoadStdProfileSettings(4);
        AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CSdiDoc), RUNTIME_CLASS(CFrameWnd),
                                              RUNTIME_CLASS(CScrolled)));
        OnFileNew();
        return m_pMainWnd != nullptr;
    }
};

class SdiTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    platform::test::TestResources res{env.Folder()};
    CSdiApp* app = nullptr;
    void SetUp() override {
        res.String(128, "Sdi Title\n\nSdi\nSdi Files (*.sdi)\n.sdi\nQuarn.Sdi\nSdi File");
        ASSERT_TRUE(res.Install());
        app = new CSdiApp;
        ASSERT_TRUE(app->InitInstance());
        env.Pump();
    }
    void TearDown() override {
        if (app->m_pMainWnd)
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        env.Pump();
        delete app;
    }
    CScrolled* View() {
        auto* frame = static_cast<CFrameWnd*>(app->m_pMainWnd);
        return static_cast<CScrolled*>(frame->GetActiveView());
    }
};

TEST_F(SdiTest, OneDocumentIsReusedAndAFailedRecentFileDropsOutOfTheList) {
    auto* frame = static_cast<CFrameWnd*>(app->m_pMainWnd);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "Untitled - Sdi Title");
    std::string good = env.Folder() + "/good.sdi";
    {
        CFile f(good.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        ar << CString("hello");
    }
    CDocument* doc = app->OpenDocumentFile(good.c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(static_cast<CSdiDoc*>(doc)->text, "hello");
    EXPECT_EQ(frame->GetActiveDocument(), doc) << "the one document, reused";
    // A recent entry whose file went: the failed-open message, and the entry leaves the list.
    app->AddToRecentFileList((env.Folder() + "/gone.sdi").c_str());
    EXPECT_EQ((*app->m_pRecentFileList)[0], CString((env.Folder() + "/gone.sdi").c_str()));
    env.Respond().ExpectMessageBox("was not found", IDOK);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1, 0);
    EXPECT_EQ((*app->m_pRecentFileList)[0], CString(good.c_str()));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(SdiTest, ScrollBarsAppearOnlyWhenTheDocumentExceedsTheClientAndTheOriginFollows) {
    CScrolled* view = View();
    ASSERT_NE(view, nullptr);
    auto* frame = static_cast<CFrameWnd*>(app->m_pMainWnd);
    // The frame is 768 x 576 by default: the 966 x 2000 document needs both bars.
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 62));
    view->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(view->GetScrollPosition().y, 62 + 200);
    view->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(view->GetScrollPosition().y, 2000 - client.Height());
    view->SendMessage(WM_VSCROLL, SB_TOP, 0);
    view->ScrollToPosition(CPoint(0, 100));
    view->Invalidate();
    view->UpdateWindow();
    EXPECT_EQ(view->lastOrigin, CPoint(0, -100)) << "viewport origin = minus the scroll position";
    // The wheel: three lines a notch.
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-WHEEL_DELTA), 0);
    EXPECT_EQ(view->GetScrollPosition().y, 100 + 3 * 62);
    // A frame larger than the document: no bars.
    frame->MoveWindow(0, 0, 1020, 760);
    view->SetScrollSizes(MM_TEXT, CSize(300, 300));
    EXPECT_FALSE(view->GetStyle() & WS_VSCROLL);
    EXPECT_FALSE(view->GetStyle() & WS_HSCROLL);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
}

// A view that sets its scroll sizes from OnDraw sets the same sizes at each paint: that must not invalidate
// it again (it would paint twice, frame and all); new sizes or a new mapping mode repaint it.
TEST_F(SdiTest, SettingTheSameScrollSizesAgainLeavesTheViewValid) {
    CScrolled* view = View();
    ASSERT_NE(view, nullptr);
    const struct {
        const char* what;
        int mapMode;
        CSize total, page, line;
        bool repaints;
    } cases[] = {
        {"the same sizes", MM_TEXT, CSize(966, 2000), CSize(0, 0), CSize(0, 62), false},
        {"a taller document", MM_TEXT, CSize(966, 2400), CSize(0, 0), CSize(0, 62), true},
        {"the same again", MM_TEXT, CSize(966, 2400), CSize(0, 0), CSize(0, 62), false},
        {"another line step", MM_TEXT, CSize(966, 2400), CSize(0, 0), CSize(0, 40), true},
        {"another page step", MM_TEXT, CSize(966, 2400), CSize(100, 100), CSize(0, 40), true},
        {"another mapping mode", MM_LOENGLISH, CSize(966, 2400), CSize(100, 100), CSize(0, 40), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->UpdateWindow();
        ASSERT_FALSE(view->GetUpdateRect(nullptr));
        view->SetScrollSizes(c.mapMode, c.total, c.page, c.line);
        EXPECT_EQ(view->GetUpdateRect(nullptr) != FALSE, c.repaints);
    }
}

TEST_F(SdiTest, ThePrintLoopRunsEveryPageOnThePdfPrinter) {
    CScrolled* view = View();
    std::string pdf = env.Folder() + "/out.pdf";
    env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()), 2, 3);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_EQ(view->printLog,
              (std::vector<std::string>{"prepare", "begin printing", "page 2", "page 3", "end"}));
    EXPECT_TRUE(std::filesystem::exists(pdf));
    auto doc = platform::GetLastPrintedDocument();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pages.size(), 2u);
    // Printing does not scroll: the origin stays at 0.
    EXPECT_EQ(view->lastOrigin, CPoint(0, 0));
    // Cancelled at the dialog: nothing but the preparation.
    view->printLog.clear();
    env.Respond().ExpectPrintDialog(false);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_EQ(view->printLog, (std::vector<std::string>{"prepare"}));
    // No printer: the preparation fails.
    platform::SetPrintingEnabled(false);
    view->printLog.clear();
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_EQ(view->printLog, (std::vector<std::string>{"prepare"}));
    PRINTDLG pd{};
    EXPECT_FALSE(app->GetPrinterDeviceDefaults(&pd));
    platform::SetPrintingEnabled(true);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(SdiTest, ChangesThroughTheLockedDevModeStayForLaterJobs) {
    PRINTDLG pd{};
    ASSERT_TRUE(app->GetPrinterDeviceDefaults(&pd));
    auto* dm = (DEVMODE*)GlobalLock(pd.hDevMode);
    ASSERT_NE(dm, nullptr);
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    dm->dmPaperSize = DMPAPER_A3;
    GlobalUnlock(pd.hDevMode);
    PRINTDLG again{};
    ASSERT_TRUE(app->GetPrinterDeviceDefaults(&again));
    dm = (DEVMODE*)GlobalLock(again.hDevMode);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A3);
    GlobalUnlock(again.hDevMode);
    platform::SetPrinterSettings(platform::PrinterSettings());
}

TEST_F(SdiTest, ShellRegistrationWritesTheDesktopEntryWithDde) {
    app->EnableShellOpen();
    app->RegisterShellFileTypes(TRUE);
    platform::DocumentTypeRegistration r;
    r.extension = ".sdi";
    r.mimeType = "application/x-";
    bool found = false;
    for (auto& e : std::filesystem::recursive_directory_iterator(env.Folder() + "/data")) {
        if (e.path().extension() == ".desktop") {
            std::ifstream f(e.path());
            std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            found |= text.find("/dde") != std::string::npos;
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
