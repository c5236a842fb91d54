// The application shell: an MDI application with two documents routes commands to the active view (and greys
// them through its update handler), the routing order view, document, child frame, main frame, application;
// documents save and open through CArchive, ask the save question on close, and survive bad files.
#include "platform/testing/Input.h"
#include "platform/testing/TestApp.h"
#include "platform/testing/TestResources.h"
#include "platform/ui/Ui.h"

#include "tests/support/NoRoomMirrorFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives an MDI test application through its command, window-key, save and open paths and checks
// what the framework does in response. Each handler appends a word to g_route, the state shared by
// all the classes here. The fixture's Command clears g_route before sending a WM_COMMAND to the
// main frame, so a test sees only the handlers that one command reached. CTestApp builds the
// template and main frame in InitInstance, which the fixture calls only after installing the
// string resources it loads. CTestDoc's Serialize, GetFile and m_failStore let the tests force
// damaged reads, thrown stores and refused temporaries.
std::vector<std::string> g_route;

// Distinct command ids, one per routing target. The two pair ids each have a handler in two
// classes, so the recorded word shows which of the two handlers the command reached.
constexpr UINT kViewCmd = 32801, kDocCmd = 32802, kChildCmd = 32803, kMainCmd = 32804, kAppCmd = 32805,
               kDocAndChild = 32806, kMainAndApp = 32807;


class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    CString m_content = "empty";
    bool m_failStore = false;
    // Any nonzero value makes GetFile hand writes a NoRoomMirrorFile built with this errno; reads
    // stay on the base path.
    int m_noRoomError = 0; // errno of the temporary's creation when saving; 0: a real save
    CFile* GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) override {
        // The low two bits of the open flags hold the access mode. Only an open that is not
        // read-only, while an error is set, takes the substitute path.
        if (!m_noRoomError || (nOpenFlags & 3) == CFile::modeRead)
            return CDocument::GetFile(lpszFileName, nOpenFlags, pError);
        auto* pFile = new testsupport::NoRoomMirrorFile(m_noRoomError);
        // If the substitute fails to open, it is freed and nullptr goes back, so the caller sees
        // an ordinary failed open.
        if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
            delete pFile;
            return nullptr;
        }
        return pFile;
    }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            // Thrown before anything is written, so the save fails and the test can check that the
            // old file on disk is unchanged.
            if (m_failStore)
                AfxThrowArchiveException(CArchiveException::genericException);
            ar << m_content;
            ar << (DWORD)0x51554152; // "QUAR"
        } else {
            DWORD tag = 0;
            // Reading mirrors the store order, content then tag. A file that ends early or carries
            // any other tag makes the load fail, which the damaged-file test expects to surface as
            // "Unexpected file format."
            ar >> m_content;
            ar >> tag;
            if (tag != 0x51554152)
                AfxThrowArchiveException(CArchiveException::badSchema);
        }
    }
    // Resets the content to the same value a fresh document starts with, so a reused or reopened
    // document never shows stale content.
    void DeleteContents() override { m_content = "empty"; }
    // The title goes into the route so a test can tell Doc1's handler from Doc2's.
    afx_msg void OnDocCmd() { g_route.push_back("doc " + std::string((const char*)GetTitle())); }
    afx_msg void OnDocAndChild() { g_route.push_back("doc"); }

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
ON_COMMAND(kDocCmd, OnDocCmd)
ON_COMMAND(kDocAndChild, OnDocAndChild)
END_MESSAGE_MAP()

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    // Read by the update handler below: FALSE greys kViewCmd while this view is active, and the
    // command is then dropped.
    BOOL m_enabled = TRUE;
    // Counts only activations, not deactivations, so a test can compare the value before and after
    // MDIActivate.
    int m_activations = 0;
    int m_initialUpdates = 0;
    void OnDraw(CDC* pDC) override {}
    void OnInitialUpdate() override {
        // The first test expects exactly one call per new document.
        ++m_initialUpdates;
        CView::OnInitialUpdate();
    }
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override {
        if (bActivate)
            ++m_activations;
        CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    }
    afx_msg void OnViewCmd() {
        g_route.push_back("view " + std::string((const char*)GetDocument()->GetTitle()));
    }
    afx_msg void OnUpdateViewCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(m_enabled); }

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
ON_COMMAND(kViewCmd, OnViewCmd)
ON_UPDATE_COMMAND_UI(kViewCmd, OnUpdateViewCmd)
END_MESSAGE_MAP()

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    afx_msg void OnChildCmd() { g_route.push_back("child"); }
    // Same id as CTestDoc::OnDocAndChild, which the routing test expects to win, so in that test
    // this handler records nothing.
    afx_msg void OnDocAndChild() { g_route.push_back("child"); }

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
ON_COMMAND(kChildCmd, OnChildCmd)
ON_COMMAND(kDocAndChild, OnDocAndChild)
END_MESSAGE_MAP()

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    afx_msg void OnMainCmd() { g_route.push_back("main"); }
    // Shares kMainAndApp with CTestApp::OnMainAndApp; the routing test expects this one to handle
    // it even when no document is open.
    afx_msg void OnMainAndApp() { g_route.push_back("main"); }

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_COMMAND(kMainCmd, OnMainCmd)
ON_COMMAND(kMainAndApp, OnMainAndApp)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Quarn Test") {}
    CMultiDocTemplate* m_pTemplate = nullptr;
    BOOL InitInstance() override {
        // Set before LoadStdProfileSettings so the recent-file list is read from, and later saved
        // to, this key. The recent-files test reads it back from there.
        SetRegistryKey("QuarnTest");
        // Keeps up to four recent files and creates m_pRecentFileList, which the recent-files test
        // requires to be non-null.
        LoadStdProfileSettings(4);
        // Resource id 129 must match the string SetUp installs; its fields give the Doc titles and
        // the .tst extension.
        m_pTemplate = new CMultiDocTemplate(129, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CChildFrame),
                                            RUNTIME_CLASS(CTestView));
        AddDocTemplate(m_pTemplate);
        auto* pFrame = new CMainFrame;
        // On failure InitInstance returns FALSE, and SetUp's ASSERT_TRUE stops the test.
        if (!pFrame->LoadFrame(128))
            return FALSE;
        m_pMainWnd = pFrame;
        pFrame->ShowWindow(SW_SHOW);
        return TRUE;
    }
    afx_msg void OnAppCmd() { g_route.push_back("app"); }
    afx_msg void OnMainAndApp() { g_route.push_back("app"); }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(kAppCmd, OnAppCmd)
ON_COMMAND(kMainAndApp, OnMainAndApp)
END_MESSAGE_MAP()

class DocViewTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    platform::test::TestResources res{env.Folder()};
    CTestApp* app = nullptr;

    void SetUp() override {
        // g_route is shared by all tests, so any leftover route from an earlier test is dropped
        // first.
        g_route.clear();
        res.String(128, "Quarn Test")
            .String(129, "\nDoc\nDoc\nTest Files (*.tst)\n.tst\nQuarn.Test\nQuarn Test File");
        // Resources go in before the application exists, because InitInstance loads strings 128
        // and 129.
        ASSERT_TRUE(res.Install());
        app = new CTestApp;
        ASSERT_TRUE(app->InitInstance());
        // Handles the messages queued by creating and showing the frame, so every test starts from
        // a settled window.
        env.Pump();
    }
    void TearDown() override {
        // A test that already closed the main window has left m_pMainWnd null, so there is nothing
        // to close.
        if (app->m_pMainWnd) {
            // Unsaved test documents are dropped without the question.
            for (CTestDoc* d : Docs())
                d->SetModifiedFlag(FALSE);
            // Closing the main frame closes every child and document. With the flags cleared, no
            // question is asked that no one has scripted an answer for.
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        }
        env.Pump();
        delete app;
    }
    CMainFrame* Main() { return static_cast<CMainFrame*>(app->m_pMainWnd); }
    // Walks the template's document list in order. The first test relies on this order matching
    // creation order: Doc1, then Doc2.
    std::vector<CTestDoc*> Docs() {
        std::vector<CTestDoc*> out;
        POSITION pos = app->m_pTemplate->GetFirstDocPosition();
        while (pos)
            out.push_back(static_cast<CTestDoc*>(app->m_pTemplate->GetNextDoc(pos)));
        return out;
    }
    // Takes only the first view; each document of this template has one view.
    static CTestView* ViewOf(CDocument* pDoc) {
        POSITION pos = pDoc->GetFirstViewPosition();
        return static_cast<CTestView*>(pDoc->GetNextView(pos));
    }
    // A menu choice or accelerator: WM_COMMAND to the main frame with no control.
    void Command(UINT id) {
        g_route.clear();
        // Control handle and notification code are both zero, so the frame treats this as a menu
        // or accelerator command.
        Main()->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    std::string Path(const char* name) { return env.Folder() + "/" + name; }
};

TEST_F(DocViewTest, MdiWithTwoDocumentsRoutesToTheActiveViewAndGreysThroughItsUpdateHandler) {
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    std::vector<CTestDoc*> docs = Docs();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0]->GetTitle(), "Doc1");
    EXPECT_EQ(docs[1]->GetTitle(), "Doc2");
    CTestView* v1 = ViewOf(docs[0]);
    CTestView* v2 = ViewOf(docs[1]);
    EXPECT_EQ(v1->m_initialUpdates, 1);
    EXPECT_EQ(v2->m_initialUpdates, 1);

    // The newest child is active: its view gets the command.
    CMDIChildWnd* active = Main()->MDIGetActive();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetActiveView(), v2);
    EXPECT_EQ(Main()->GetActiveFrame()->GetActiveDocument(), docs[1]);
    Command(kViewCmd);
    EXPECT_EQ(g_route, (std::vector<std::string>{"view Doc2"}));

    // Activating the other child moves the routing (and tells the views).
    int before = v1->m_activations;
    // Activation moves the active view, so the next kViewCmd reaches Doc1's view, and the frame
    // title follows the active document.
    Main()->MDIActivate(v1->GetParentFrame());
    EXPECT_GT(v1->m_activations, before);
    EXPECT_EQ(::GetFocus(), v1->m_hWnd);
    Command(kViewCmd);
    EXPECT_EQ(g_route, (std::vector<std::string>{"view Doc1"}));
    CString title;
    Main()->GetWindowText(title);
    EXPECT_EQ(title, "Doc1 - Quarn Test");
    // Once the child is maximized, the title changes form: the application name comes first and
    // the document name follows in brackets.
    Main()->MDIMaximize(v1->GetParentFrame());
    Main()->GetWindowText(title);
    EXPECT_EQ(title, "Quarn Test - [Doc1]");

    // The active view's update handler greys the command: menus show it disabled and the command is dropped.
    v1->m_enabled = FALSE;
    EXPECT_FALSE(platform::QueryCommandState(Main(), kViewCmd).enabled);
    Command(kViewCmd);
    EXPECT_TRUE(g_route.empty());
    // The other document's view is not asked.
    Main()->MDIActivate(v2->GetParentFrame());
    // Greying belongs to the active view only: with v2 active again, its own m_enabled still TRUE
    // makes the command enabled.
    EXPECT_TRUE(platform::QueryCommandState(Main(), kViewCmd).enabled);
}

// The window keys of the children: Ctrl+F6 and Ctrl+Tab visit every child in turn (the one left goes to the
// back), Ctrl+Shift+F6 goes the other way, Ctrl+F4 closes the active child. A child without a system menu is
// not closed by Ctrl+F4.
TEST_F(DocViewTest, TheWindowKeysVisitEveryChildAndCloseTheActiveOne) {
    for (int i = 0; i < 3; ++i)
        Command(ID_FILE_NEW);
    const std::vector<CTestDoc*> docs = Docs();
    ASSERT_EQ(docs.size(), 3u);
    // The active document is found through the main frame's active child, so it follows every key
    // press below.
    auto active = [&]() -> CDocument* { return Main()->GetActiveFrame()->GetActiveDocument(); };
    auto press = [&](UINT vk, UINT modifiers) {
        // Focus goes to the active view first, so the key reaches the frame through an ordinary
        // focused window.
        ViewOf(active())->SetFocus();
        env.Pump();
        platform::test::PressKey(vk, modifiers);
        env.Pump();
    };
    ASSERT_EQ(active(), docs[2]);
    std::vector<CDocument*> seen;
    for (int i = 0; i < 3; ++i) {
        press(VK_F6, platform::test::kCtrl);
        seen.push_back(active());
    }
    // Starting on docs[2], the three Ctrl+F6 presses reach docs[1], docs[0] and then docs[2]
    // again.
    EXPECT_EQ(seen, (std::vector<CDocument*>{docs[1], docs[0], docs[2]}));
    press(VK_F6, platform::test::kCtrl | platform::test::kShift);
    EXPECT_EQ(active(), docs[0]) << "the one at the back";
    press(VK_TAB, platform::test::kCtrl);
    EXPECT_EQ(active(), docs[2]);
    press(VK_F4, platform::test::kCtrl);
    const std::vector<CTestDoc*> left = Docs();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(std::count(left.begin(), left.end(), docs[2]), 0) << "the active child closed";

    // With WS_SYSMENU removed, the child has no Close entry, and the test expects Ctrl+F4 to do
    // nothing.
    Main()->MDIGetActive()->ModifyStyle(WS_SYSMENU, 0);
    press(VK_F4, platform::test::kCtrl);
    EXPECT_EQ(Docs().size(), 2u) << "no system menu, no Close";
}

TEST_F(DocViewTest, CommandsRouteViewDocumentChildFrameMainFrameApplication) {
    Command(ID_FILE_NEW);
    struct Case {
        UINT id;
        std::vector<std::string> route;
    };
    const Case cases[] = {
        {kDocCmd, {"doc Doc1"}}, {kChildCmd, {"child"}},  {kMainCmd, {"main"}},
        {kAppCmd, {"app"}},      {kDocAndChild, {"doc"}}, // the document comes before its frame
        {kMainAndApp, {"main"}},                          // the main frame comes before the application
    };
    for (const Case& c : cases) {
        Command(c.id);
        EXPECT_EQ(g_route, c.route) << c.id;
    }
    // No class here handles 32999, so the update query finds no handler and reports the command
    // disabled.
    EXPECT_FALSE(platform::QueryCommandState(Main(), 32999).enabled) << "no handler anywhere: disabled";
    EXPECT_TRUE(platform::QueryCommandState(Main(), kAppCmd).enabled);
    // Without a document the child frame and document entries are not reachable.
    for (CTestDoc* d : Docs())
        d->OnCloseDocument();
    Command(kDocCmd);
    EXPECT_TRUE(g_route.empty());
    Command(kMainAndApp);
    // The main frame takes kMainAndApp with no document open, and the application's handler is not
    // reached.
    EXPECT_EQ(g_route, (std::vector<std::string>{"main"}));
}

TEST_F(DocViewTest, CloseAsksTheSaveQuestionAndAnswersAreRespected) {
    struct Case {
        const char* name;
        int answer;                // to "Save changes to ...?"
        std::optional<CString> as; // the Save As answer when Yes (nothing: cancelled)
        bool closed;
        bool fileWritten;
    };
    // "Yes, saved" must stay last: it alone writes saved.tst, which stays on disk and would make
    // any later case see a written file.
    const Case cases[] = {
        {"No", IDNO, std::nullopt, true, false},
        {"Cancel", IDCANCEL, std::nullopt, false, false},
        {"Yes, Save As cancelled", IDYES, std::nullopt, false, false},
        {"Yes, saved", IDYES, CString(Path("saved.tst").c_str()), true, true},
    };
    for (const Case& c : cases) {
        Command(ID_FILE_NEW);
        CTestDoc* doc = Docs().back();
        doc->m_content = "edited";
        doc->SetModifiedFlag();
        env.Respond().ExpectMessageBox("Save changes to", c.answer);
        if (c.answer == IDYES)
            env.Respond().ExpectFileDialog(c.as);
        size_t before = Docs().size();
        Command(ID_FILE_CLOSE);
        env.Pump();
        EXPECT_EQ(Docs().size(), c.closed ? before - 1 : before) << c.name;
        if (!c.closed) {
            EXPECT_TRUE(doc->IsModified()) << c.name;
            EXPECT_EQ(doc->m_content, "edited") << c.name;
        }
        // Each pass checks for the same file, so the earlier cases show that No, Cancel and a
        // cancelled Save As write nothing.
        std::ifstream f(Path("saved.tst"));
        EXPECT_EQ(f.good(), c.fileWritten) << c.name;
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    std::vector<std::string> boxes;
    for (const auto& b : env.Respond().Boxes())
        boxes.push_back((const char*)b.text);
    // The first box belongs to the first case, whose document was the first one created, Doc1.
    EXPECT_EQ(boxes.front(), "Save changes to Doc1?");
}

TEST_F(DocViewTest, SavedDocumentsOpenAgainAndJoinTheRecentFileList) {
    Command(ID_FILE_NEW);
    CTestDoc* doc = Docs().back();
    doc->m_content = "hello relay";
    env.Respond().ExpectFileDialog(CString("named")); // relative and without extension
    Command(ID_FILE_SAVE_AS);
    CString saved = doc->GetPathName();
    // The relative name is resolved against the test folder and given the template's .tst
    // extension: "named" becomes <folder>/named.tst.
    EXPECT_EQ(std::string((const char*)saved), env.Folder() + "/named.tst");
    EXPECT_EQ(doc->GetTitle(), "named.tst");
    EXPECT_FALSE(doc->IsModified());
    // The document is closed so that OpenDocumentFile has to read the file back rather than find
    // it already open.
    doc->OnCloseDocument();

    CDocument* opened = app->OpenDocumentFile(saved);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(static_cast<CTestDoc*>(opened)->m_content, "hello relay");
    EXPECT_EQ(opened->GetPathName(), saved);
    ASSERT_NE(app->m_pRecentFileList, nullptr);
    EXPECT_EQ((*app->m_pRecentFileList)[0], saved);
    // Opening the same path again activates the open document.
    EXPECT_EQ(app->OpenDocumentFile(saved), opened);
    EXPECT_EQ(Docs().size(), 1u);
    // A second application reads the list back from the profile.
    opened->OnCloseDocument();
    // The list is written to the profile after the last open, so the fresh list below should find
    // the saved path in its first entry.
    app->SaveStdProfileSettings();
    // The section and entry names and the four-file size must match what the application stores.
    CRecentFileList again(ID_FILE_MRU_FILE1, "Recent File List", "File%d", 4);
    again.ReadList();
    EXPECT_EQ(again[0], saved);
}

TEST_F(DocViewTest, DamagedOrMissingFilesGiveTheFrameworksMessageAndNoDocument) {
    struct Case {
        const char* name;
        std::string bytes; // empty: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"truncated", std::string("\x05hel", 4), "Unexpected file format."},
        {"wrong tag", std::string("\x02hiXXXX", 7), "Unexpected file format."},
        {"missing", "", "was not found"},
    };
    for (const Case& c : cases) {
        std::string p = Path(c.name) + ".tst";
        // An empty byte string means no file is written, so the missing case opens a path that
        // does not exist.
        if (!c.bytes.empty()) {
            std::ofstream f(p, std::ios::binary);
            f << c.bytes;
        }
        env.Respond().ExpectMessageBox(c.message, IDOK);
        EXPECT_EQ(app->OpenDocumentFile(p.c_str()), nullptr) << c.name;
        EXPECT_TRUE(Docs().empty()) << c.name;
        // A failed open must leave no child frame behind either.
        EXPECT_EQ(Main()->MDIGetActive(), nullptr) << c.name;
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(DocViewTest, AFailedSaveKeepsTheOldFileAndTheModifiedDocument) {
    std::string p = Path("keep.tst");
    {
        std::ofstream f(p, std::ios::binary);
        f << "old contents";
    }
    Command(ID_FILE_NEW);
    CTestDoc* doc = Docs().back();
    doc->SetPathName(p.c_str(), FALSE);
    doc->SetModifiedFlag();
    doc->m_failStore = true;
    // Only the failure box is scripted, and VerifyAllAnswered checks that it was shown.
    env.Respond().ExpectMessageBox("Failed to save document.", IDOK);
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(doc->IsModified());
    std::ifstream f(p, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "old contents");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(DocViewTest, ASaveWithNoRoomForTheNewFileIsRefusedWithTheReasonAndKeepsTheOldFile) {
    std::string p = Path("full.tst");
    // The old file and the new content differ in length, so a partly written or truncated file
    // would not compare equal to old.
    const std::string old(7671, 'o');
    {
        std::ofstream f(p, std::ios::binary);
        f << old;
    }
    Command(ID_FILE_NEW);
    CTestDoc* doc = Docs().back();
    doc->SetPathName(p.c_str(), FALSE);
    doc->m_content = std::string(8192, 'n').c_str();
    doc->SetModifiedFlag();
    struct Case {
        int err;
        const char* reason;
    };
    const Case cases[] = {{ENOSPC, "The disk is full"}, {EACCES, "Access was denied"}};
    for (const Case& c : cases) {
        doc->m_noRoomError = c.err;
        // The box text joins the framework's failure line and the reason given for the errno.
        env.Respond().ExpectMessageBox("Failed to save document.\n" + std::string(c.reason), IDOK);
        Command(ID_FILE_SAVE);
        // The document stays modified after each refused save, so the next pass saves again.
        EXPECT_TRUE(doc->IsModified()) << c.reason;
        std::ifstream f(p, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, old) << c.reason;
    }
    // Checked before the last save, which scripts no box; a message box there would go unanswered.
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    // With room again the save goes through.
    doc->m_noRoomError = 0;
    Command(ID_FILE_SAVE);
    // With no substitute file, the save goes through the base GetFile and clears the modified
    // flag.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocViewTest, ClosingTheMainWindowAsksEveryModifiedDocumentAndCancelKeepsItOpen) {
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    for (CTestDoc* d : Docs())
        d->SetModifiedFlag();
    // Questions come in document order. Cancel on Doc2 stops the whole close, so Doc1, already
    // answered No, stays open too.
    env.Respond().ExpectMessageBox("Save changes to Doc1?", IDNO);
    env.Respond().ExpectMessageBox("Save changes to Doc2?", IDCANCEL);
    Main()->SendMessage(WM_CLOSE);
    EXPECT_NE(app->m_pMainWnd, nullptr) << "Cancel keeps the program";
    EXPECT_EQ(Docs().size(), 2u);
    env.Respond().ExpectMessageBox("Save changes to Doc1?", IDNO);
    env.Respond().ExpectMessageBox("Save changes to Doc2?", IDNO);
    Main()->SendMessage(WM_CLOSE);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_TRUE(Docs().empty());
    // After a full close, every window the test made has been destroyed.
    EXPECT_EQ(platform::LiveWindowCount(), 0u);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
