// QuarnFBD's real start-up, frames and document, headless: the main frame with its bars and panes, File New
// through the model dialog, Save As and reopening through the document, the save question on Close, refused
// project files, the hand-over file, the messages the relay code posts, and the questions before closing.
#include "AppTestSupport.h"
#include "FreeWatch.h"
#include "ShellTestSupport.h"

#include "fbd/app/AppShell.h"
#include "fbd/app/shell/ChildFrame.h"

#include "common/dialogs/QuestionDlg.h"
#include "common/handover/HandOver.h"
#include "common/link/SerialLink.h"

#include "platform/os/Help.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/DockSite.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/DropFiles.h"
#include "platform/testing/Input.h"
#include "platform/ui/Input.h"
#include "platform/ui/WindowTable.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/FirstRunFolders.h"
#include "tests/support/FreshGlyphTable.h"
#include "tests/support/ShownIcon.h"

#include <algorithm>

#include <sys/stat.h>

#include <sys/resource.h>

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

// A block of kind nType named pszSymbol put on the view's sheet at (100, 100).
void PlaceBlock(CLorvoPCView* pView, int nType, const char* pszSymbol) {
    CItemBase* p = pView->m_editor.CreateBlockByType(nType);
    p->m_nType = nType;
    p->m_strSymbol = pszSymbol;
    p->m_ptPos = CPoint(100, 100);
    pView->m_editor.AppendBlock(p);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ShellTest, StartsWithItsSevenToolbarsAndSevenPanes) {
    ASSERT_TRUE(Start());
    CMainFrame* pFrame = Frame();
    ASSERT_NE(pFrame, nullptr);
    CString strTitle;
    pFrame->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Zeph FBD Version:1.7");
    ASSERT_NE(pFrame->GetMenu(), nullptr) << "menu 128 of no project";
    EXPECT_EQ(pFrame->GetMenu()->GetMenuItemCount(), 3);
    for (const CToolBar* pBar : {&pFrame->m_wndToolBar131, &pFrame->m_wndToolBar634, &pFrame->m_wndToolBar133,
                                 &pFrame->m_wndConstPalette, &pFrame->m_wndToolBar128,
                                 &pFrame->m_wndLogicPalette, &pFrame->m_wndFuncPalette})
        EXPECT_NE(pBar->GetSafeHwnd(), nullptr);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pFrame->m_wndStatusBar.GetItemID(i), kStatusIndicators[i]);
    EXPECT_EQ(pFrame->m_wndStatusBar.GetPaneText(0), "Noen.gfb       ");
    // Without a project only the bar of "no project" shows.
    EXPECT_TRUE(BarVisible(pFrame->m_wndToolBar128));
    EXPECT_FALSE(BarVisible(pFrame->m_wndToolBar131));
    EXPECT_FALSE(BarVisible(pFrame->m_wndToolBar634));
    EXPECT_FALSE(BarVisible(pFrame->m_wndToolBar133));
    EXPECT_FALSE(BarVisible(pFrame->m_wndStatusBar));
    EXPECT_TRUE(pFrame->IsZoomed()) << "shown maximised";
    EXPECT_TRUE(Docs().empty()) << "no document at start";
    EXPECT_EQ(g_strAppDir, CString(QUARN_BIN_DIR));
    EXPECT_NE(g_pFontFile, nullptr);
    EXPECT_EQ(g_strBrand, "D");
}

TEST_F(ShellTest, FileNewAsksForTheModelAndShowsItInPaneFour) {
    ASSERT_TRUE(Start());
    CLorvoPCDoc* pDoc = NewProject(3);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(env.Respond().DialogCount(kModelDialog), 1);
    EXPECT_EQ(pDoc->m_nModelIndex, 3);
    EXPECT_EQ(pDoc->m_nModelCode, 0x04) << "DRAVIK model 3";
    ASSERT_NE(pDoc->m_pModel, nullptr);
    const CString strModel = pDoc->m_pModel->m_strName;
    EXPECT_FALSE(strModel.IsEmpty());
    EXPECT_EQ(pDoc->m_pOperandPool->FreeCount(OperandKind::Input), pDoc->m_pModel->m_nInput);
    EXPECT_EQ(pDoc->m_bUntitled, 1);
    CMainFrame* pFrame = Frame();
    EXPECT_EQ(pFrame->m_wndStatusBar.GetPaneText(4), " Model:" + strModel);
    // The bars of an active project.
    EXPECT_TRUE(BarVisible(pFrame->m_wndToolBar131));
    EXPECT_TRUE(BarVisible(pFrame->m_wndToolBar634));
    EXPECT_TRUE(BarVisible(pFrame->m_wndToolBar133));
    EXPECT_TRUE(BarVisible(pFrame->m_wndStatusBar));
    EXPECT_FALSE(BarVisible(pFrame->m_wndToolBar128));
    EXPECT_FALSE(BarVisible(pFrame->m_wndConstPalette));
    // The view: start values of a new view, its frame maximised.
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetDocument(), pDoc);
    EXPECT_FLOAT_EQ(pView->m_editor.m_fZoom, 0.8f);
    EXPECT_EQ(pView->m_nBrandSetting, 1);
    EXPECT_EQ(pView->m_panel.m_szPanelArea, CSize(1020, 612)) << "a 1024-pixel screen";
    EXPECT_TRUE(pView->GetParentFrame()->IsZoomed());
    EXPECT_EQ(g_link.GetHolder(), static_cast<ILinkOwner*>(&pView->m_session));
    EXPECT_EQ(pView->m_session.GetLinkOwner(), static_cast<ILinkOwner*>(&pView->m_session));
    // The sheet of a new project is one page at zoom 0.8.
    EXPECT_EQ(pView->GetTotalSize(), CSize(872, 544));
    platform::test::SaveSnapshot(pFrame->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/fbd-new-project.png");
}

TEST_F(ShellTest, CancellingTheModelDialogMakesNoProject) {
    ASSERT_TRUE(Start());
    env.Respond().Expect(kModelDialog, [](DialogDriver& d) { d.Cancel(); });
    Command(ID_FILE_NEW_FBD);
    EXPECT_TRUE(Docs().empty());
    EXPECT_TRUE(BarVisible(Frame()->m_wndToolBar128));
    EXPECT_FALSE(BarVisible(Frame()->m_wndToolBar131));
}

TEST_F(ShellTest, SaveAsAndReopenKeepTheWholeProject) {
    ASSERT_TRUE(Start());
    CLorvoPCDoc* pDoc = NewProject(5);
    ASSERT_NE(pDoc, nullptr);
    CLorvoPCView* pView = ActiveView();
    BuildEveryKindDiagram(pView->m_program);
    // Drawing settles what the blocks and comments compute for the screen (boxes, pages, shown values); the
    // reopened project is drawn too before the two are compared.
    pView->Invalidate();
    pView->UpdateWindow();
    env.Pump();
    pDoc->m_nStationId = 17;
    pDoc->SetModifiedFlag();
    const std::string path = env.Folder() + "/plant.gfb";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE_AS);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pDoc->m_bUntitled, 0);
    EXPECT_EQ(pDoc->GetPathName(), CString(path.c_str()));
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), "plant.gfb");
    EXPECT_EQ((*app->m_pRecentFileList)[0], CString(path.c_str()));
    const std::string saved = ReadAll(path);
    ASSERT_GT(saved.size(), 1000u);

    // Close it (no question: it is saved) and open it again through File Open.
    Command(ID_FILE_CLOSE);
    EXPECT_TRUE(Docs().empty());
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_OPEN);
    ASSERT_EQ(Docs().size(), 1u);
    CLorvoPCDoc* pOpened = Docs()[0];
    pOpened->FirstView()->UpdateWindow();
    env.Pump();
    EXPECT_EQ(pOpened->m_nModelIndex, 5);
    EXPECT_EQ(pOpened->m_nStationId, 17);
    EXPECT_EQ(pOpened->m_bUntitled, 0);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), "plant.gfb");
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(4), " Model:" + pOpened->m_pModel->m_strName);
    // The reopened project writes the very same bytes.
    EXPECT_EQ(SaveToBytes(*pOpened, pOpened->FirstView()->m_program), saved);
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/fbd-reopened-project.png");

    // Opening it again only brings its window forward.
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_OPEN);
    EXPECT_EQ(Docs().size(), 1u);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A new user's first Save As of a new project (no recent project, the program started from a folder that
// holds no project, as ./start.sh in a terminal or the launcher leaves it) starts in the user's documents
// folder, and a name typed there without a folder is saved there.
TEST_F(ShellTest, AFirstSaveAsStartsInTheDocumentsFolderNotWhereTheProgramWasStarted) {
    const quarn::test::FirstRunFolders folders(env.Folder());
    ASSERT_TRUE(Start());
    CLorvoPCDoc* pDoc = NewProject(0);
    ASSERT_NE(pDoc, nullptr);
    CString shown;
    env.Respond().ExpectFileDialog([&](const platform::FileDialogRequest& r) -> std::optional<CString> {
        shown = r.startFolder;
        return CString("pump.gfb");
    });
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(shown, CString(folders.documents.c_str()));
    EXPECT_TRUE(std::filesystem::exists(folders.documents / "pump.gfb"));
    EXPECT_FALSE(std::filesystem::exists(folders.startedIn / "pump.gfb"));
    EXPECT_EQ(pDoc->GetPathName(), CString((folders.documents / "pump.gfb").c_str()));
}

TEST_F(ShellTest, SaveOfANamedProjectWritesWithoutADialog) {
    ASSERT_TRUE(Start());
    CLorvoPCDoc* pDoc = NewProject(0);
    ASSERT_NE(pDoc, nullptr);
    const std::string path = env.Folder() + "/first.gfb";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE);
    EXPECT_EQ(pDoc->m_bUntitled, 0);
    const auto firstWrite = std::filesystem::last_write_time(path);
    ActiveView()->m_program.m_strTitleBlock[0] = "Pump station";
    pDoc->SetModifiedFlag();
    Command(ID_FILE_SAVE); // no file dialog is expected: an unexpected one would fail the test
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_NE(ReadAll(path).find("Pump station"), std::string::npos);
    (void)firstWrite;
}

// The last model of the list (30, code 70): made by File New, saved, closed and opened again (it was refused
// with "Zeph type error!", which an unanswered message box would show here).
TEST_F(ShellTest, TheLastModelOfTheListOpensAgainAfterSave) {
    ASSERT_TRUE(Start());
    CLorvoPCDoc* pDoc = NewProject(30);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(pDoc->m_nModelIndex, 30);
    EXPECT_EQ(pDoc->m_nModelCode, 0x70);
    const CString strModel = pDoc->m_pModel->m_strName;
    ASSERT_NE(SaveCloseAndOpen(env.Folder() + "/last model.gfb"), nullptr);
    EXPECT_EQ(Docs()[0]->m_nModelIndex, 30);
    EXPECT_EQ(Docs()[0]->m_nModelCode, 0x70);
    EXPECT_EQ(Docs()[0]->m_pModel->m_strName, strModel);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A diagram holding a block that no project file can carry is not saved: the user is told, the file on disk
// stays whole (it is not even opened), the project stays modified and keeps its path.
TEST_F(ShellTest, ABlockNoFileCanHoldRefusesTheSaveAndKeepsTheFile) {
    ASSERT_TRUE(Start());
    CLorvoPCDoc* pDoc = NewProject(0);
    ASSERT_NE(pDoc, nullptr);
    const std::string path = env.Folder() + "/kept.gfb";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE_AS);
    const std::string before = ReadAll(path);
    ASSERT_GT(before.size(), 1000u);

    CLorvoPCView* pView = ActiveView();
    auto* pBare = new CItemBase; // a timer's type code on a block of no kind
    pBare->m_nType = 20;
    pBare->m_strSymbol = "B001";
    pView->m_program.m_blockList.Add(pBare);
    pDoc->SetModifiedFlag();
    std::vector<CString> shown;
    env.Respond().OnDialog(776, [&](DialogDriver& d) {
        shown.push_back(((CMessageDlg*)d.Dialog())->m_strText);
        d.Click(IDCANCEL);
    });
    Command(ID_FILE_SAVE);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], UnwritableBlockMessage(pView->m_program, pView->m_program.m_blockList.Size() - 1));
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_TRUE(pDoc->IsModified());

    // Save As to another name: refused the same way; no file is made and the project keeps its path.
    const std::string other = env.Folder() + "/other.gfb";
    env.Respond().ExpectFileDialog(CString(other.c_str()));
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_EQ(pDoc->GetPathName(), CString(path.c_str()));
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Only a file that was written goes on the recent-file list. A Save As that fails (a name that is a folder, a
// path under a file) is told and leaves the list as it was: its first entry stays the last file written, and
// no entry offers the file that was never made. Saved as another name, that name comes first.
TEST_F(ShellTest, AFailedSaveAsPutsNothingOnTheRecentFileList) {
    ASSERT_TRUE(Start());
    CLorvoPCDoc* pDoc = NewProject(0);
    ASSERT_NE(pDoc, nullptr);
    const std::string path = env.Folder() + "/written.gfb";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE_AS);
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    ASSERT_EQ((*app->m_pRecentFileList)[0], CString(path.c_str()));
    pDoc->SetModifiedFlag();
    env.Respond().SetDefaultMessageBoxAnswer(IDOK); // the failed save's message

    const std::string folder = env.Folder() + "/folder.gfb";
    std::filesystem::create_directories(folder);
    const std::string targets[] = {folder, path + "/inner.gfb"};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const size_t boxes = env.Respond().Boxes().size();
        env.Respond().ExpectFileDialog(CString(target.c_str()));
        const bool exists = std::filesystem::exists(target);
        if (exists) // the dialog's question whether to replace it: Yes
            env.Respond().ExpectMessageBox("already exists", IDYES);
        Command(ID_FILE_SAVE_AS);
        EXPECT_EQ(env.Respond().Boxes().size(), boxes + (exists ? 2 : 1)) << "the failure is told";
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(pDoc->GetPathName(), CString(path.c_str()));
        EXPECT_TRUE(pDoc->IsModified());
        EXPECT_EQ((*app->m_pRecentFileList)[0], CString(path.c_str()));
        for (int i = 0; i < app->m_pRecentFileList->GetSize(); ++i)
            EXPECT_NE((*app->m_pRecentFileList)[i], CString(target.c_str())) << "entry " << i;
    }

    const std::string other = env.Folder() + "/other.gfb";
    env.Respond().ExpectFileDialog(CString(other.c_str()));
    Command(ID_FILE_SAVE_AS);
    EXPECT_TRUE(std::filesystem::is_regular_file(other));
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ((*app->m_pRecentFileList)[0], CString(other.c_str()));
    EXPECT_EQ((*app->m_pRecentFileList)[1], CString(path.c_str()));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(ShellTest, SaveAndSaveAsAreGreyedWhileTheViewSimulatesOrMonitors) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CLorvoPCView* pView = ActiveView();
    EXPECT_TRUE(platform::QueryCommandState(Frame(), ID_FILE_SAVE).enabled);
    pView->m_simulator.m_bSimulation = 1;
    EXPECT_FALSE(platform::QueryCommandState(Frame(), ID_FILE_SAVE).enabled);
    EXPECT_FALSE(platform::QueryCommandState(Frame(), ID_FILE_SAVE_AS).enabled);
    pView->m_simulator.m_bSimulation = 0;
    pView->m_session.m_bMonitoring = 1;
    EXPECT_FALSE(platform::QueryCommandState(Frame(), ID_FILE_SAVE).enabled);
    pView->m_session.m_bMonitoring = 0;
}

TEST_F(ShellTest, UserGlyphsTheFileCannotHoldAreNamedAfterTheSave) {
    ASSERT_TRUE(Start());
    CLorvoPCDoc* pDoc = NewProject(0);
    ASSERT_NE(pDoc, nullptr);
    CLorvoPCView* pView = ActiveView();
    pView->m_program.m_userGlyphs[44 * kGlyphBytes + 3] = 0x18; // glyph 45
    pView->m_program.m_userGlyphs[59 * kGlyphBytes] = 0x80;     // glyph 60
    pDoc->SetModifiedFlag();
    CString strShown;
    env.Respond().ExpectFileDialog(CString((env.Folder() + "/glyphs.gfb").c_str()));
    env.Respond().Expect(776, [&](DialogDriver& d) {
        strShown = ((CMessageDlg*)d.Dialog())->m_strText;
        d.Click(IDCANCEL);
    });
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(strShown, UnstorableGlyphsMessage({45, 60}));
    EXPECT_NE(strShown.Find("45, 60"), -1);
    EXPECT_FALSE(pDoc->IsModified()) << "the save itself went through";
}

// Save under a file-size limit smaller than the project (a quota set for the process, as a shell's ulimit
// does): the program lives on and says why the save failed, the file on disk keeps its old bytes, no
// temporary is left beside it and the project stays modified. The program runs in a child process, which
// the limit's signal would end.
TEST(ShellFileLimit, SaveBeyondTheFileSizeLimitFailsWithItsCauseAndKeepsTheFile) {
    const int rc = testsupport::RunInChild([]() -> int {
        ShellSession s;
        s.Begin();
        if (!s.Start())
            return 10;
        CLorvoPCDoc* pDoc = s.NewProject(5);
        if (!pDoc)
            return 11;
        std::vector<CString> shown;
        s.env.Respond().SetDefaultMessageBoxAnswer(IDOK);
        s.env.Respond().OnDialog(776, [&](DialogDriver& d) {
            shown.push_back(((CMessageDlg*)d.Dialog())->m_strText);
            d.Click(IDOK);
        });
        BuildEveryKindDiagram(s.ActiveView()->m_program);
        pDoc->SetModifiedFlag();
        const std::string path = s.env.Folder() + "/plant.gfb";
        s.env.Respond().ExpectFileDialog(CString(path.c_str()));
        s.Command(ID_FILE_SAVE_AS);
        const std::string old = ReadAll(path);
        if (old.size() < 4096)
            return 12;
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = old.size() / 2;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 13;
        shown.clear();
        s.ActiveView()->m_program.m_strTitleBlock[0] = "Changed";
        pDoc->SetModifiedFlag();
        s.Command(ID_FILE_SAVE);
        for (const auto& box : s.env.Respond().Boxes())
            shown.push_back(box.text);
        bool told = false;
        for (const CString& text : shown)
            told = told || (text.Find("Failed to save document.") >= 0 &&
                            text.Find("larger than this system lets the program write") >= 0 &&
                            text.Find("plant.gfb") >= 0);
        if (!told)
            return 14;
        if (ReadAll(path) != old)
            return 15;
        for (const auto& entry : std::filesystem::directory_iterator(s.env.Folder()))
            if (entry.path().filename().string().find(".saving-") != std::string::npos)
                return 16;
        if (!pDoc->IsModified())
            return 17;
        pDoc->SetModifiedFlag(FALSE);
        s.End();
        return 0;
    }, 240);
    EXPECT_EQ(rc, 0) << "a negative code is the signal that ended the program";
}

TEST_F(ShellTest, YesThenACancelledSaveDialogKeepsTheProjectOpen) {
    ASSERT_TRUE(Start());
    CLorvoPCDoc* pDoc = NewProject(0);
    ASSERT_NE(pDoc, nullptr);
    pDoc->SetModifiedFlag();
    // Yes, then Cancel in the save dialog: nothing written, nothing closed.
    env.Respond().Expect(778, [](DialogDriver& d) { d.Click(IDOK); });
    env.Respond().ExpectFileDialog(std::nullopt);
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_TRUE(Docs()[0]->IsModified());
    // Cancel keeps it too; No closes it unsaved.
    env.Respond().Expect(778, [](DialogDriver& d) { d.Click(IDCANCEL); });
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(Docs().size(), 1u);
    env.Respond().Expect(778, [](DialogDriver& d) { d.Click(CYesNoCancelDlg::kNoButton); });
    Command(ID_FILE_CLOSE);
    EXPECT_TRUE(Docs().empty());
    EXPECT_TRUE(BarVisible(Frame()->m_wndToolBar128)) << "the bar of no project is back";
    EXPECT_FALSE(BarVisible(Frame()->m_wndStatusBar));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(ShellTest, YesSavesAndThenCloses) {
    ASSERT_TRUE(Start());
    CLorvoPCDoc* pDoc = NewProject(0);
    ASSERT_NE(pDoc, nullptr);
    pDoc->SetModifiedFlag();
    const std::string path = env.Folder() + "/closing.gfb";
    env.Respond().Expect(778, [](DialogDriver& d) { d.Press(VK_RETURN); });
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_CLOSE);
    EXPECT_TRUE(Docs().empty());
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(ShellTest, RefusedProjectFilesLeaveTheOpenProjectAsItWas) {
    ASSERT_TRUE(Start());
    CLorvoPCDoc* pDoc = NewProject(2);
    ASSERT_NE(pDoc, nullptr);
    CLorvoPCView* pView = ActiveView();
    pView->m_program.m_strTitleBlock[1] = "kept";
    const std::string damaged = env.Folder() + "/damaged.gfb";
    {
        std::ofstream out(damaged, std::ios::binary);
        out << Bytes().str("DRAVIK Ver:3.6").dw(0).dw(1).dw(0).dw(0).dw(0).dw(2).dw(1).dw(1).dw(0).s;
        out << std::string(100, '\x7f');
    }
    const std::string cut = env.Folder() + "/cut.gfb";
    {
        // A DRAVIK project of model 30 (code 70, a model of this build) that ends after its header.
        std::ofstream out(cut, std::ios::binary);
        out << Bytes().str("DRAVIK Ver:3.6").dw(0).dw(1).dw(0).dw(0).dw(0).dw(30).dw(1).dw(1).dw(0).s;
    }
    const std::string empty = env.Folder() + "/empty.gfb";
    std::ofstream(empty).close();
    const std::string wrongKind = env.Folder() + "/notes.txt";
    std::ofstream(wrongKind) << "text";

    std::vector<CString> shown;
    env.Respond().OnDialog(776, [&](DialogDriver& d) {
        shown.push_back(((CMessageDlg*)d.Dialog())->m_strText + "|" + d.Caption());
        d.Click(IDCANCEL);
    });
    for (const std::string& path : {damaged, cut, empty, wrongKind}) {
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_OPEN);
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(Docs().size(), 1u) << "no window for a refused file";
    EXPECT_EQ(Docs()[0], pDoc);
    EXPECT_EQ(pView->m_program.m_strTitleBlock[1], "kept");
    EXPECT_EQ(pDoc->m_nModelIndex, 2);
    const CString strDamaged = ProjectReadMessage(ProjectReadStatus::Damaged);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], strDamaged + "|Message");
    EXPECT_EQ(shown[1], strDamaged + "|Message");
    EXPECT_EQ(shown[2], strDamaged + "|Message") << "an empty file holds no project";
    EXPECT_EQ(shown[3], "Can Not Open This Kind of File!|Message");
}

// Pane 0 names the file of the project on screen. A file that File > Open could not open (damaged, empty, or no
// regular file under a project's name) leaves it naming the project still shown, not the file refused.
TEST_F(ShellTest, ARefusedOpenLeavesPaneZeroNamingTheProjectOnScreen) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(2), nullptr);
    env.Respond().ExpectFileDialog(CString((env.Folder() + "/kept.gfb").c_str()));
    Command(ID_FILE_SAVE_AS);
    ASSERT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), "kept.gfb");

    const std::string damaged = env.Folder() + "/damaged.gfb";
    std::ofstream(damaged, std::ios::binary) << Bytes().str("DRAVIK Ver:3.6").dw(0).dw(1).s
                                             << std::string(40, '\x7f');
    const std::string empty = env.Folder() + "/empty.gfb";
    std::ofstream(empty).close();
    const std::string folder = env.Folder() + "/folder.gfb";
    std::filesystem::create_directories(folder);
    int nMessages = 0;
    env.Respond().OnDialog(776, [&](DialogDriver& d) {
        ++nMessages;
        d.Click(IDCANCEL);
    });
    for (const std::string& path : {damaged, empty, folder}) {
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_OPEN);
        EXPECT_EQ(Docs().size(), 1u) << path;
        EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), "kept.gfb") << path;
    }
    EXPECT_EQ(nMessages, 3);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The launcher gives QuarnFBD every path whose last three letters are "gfb", dot or not, and writes its request
// just before it starts the editor. The project opens with the document opening, which does not look at the
// name: "plant1gfb", a project renamed without its dot, opens as itself, with no message.
TEST_F(ShellTest, HandOverOneOpensThatProjectAndTheFileIsGone) {
    struct Case {
        const char* saved; // the name Save As wrote
        const char* name;  // the name the project is handed over by
        bool bLauncher;    // the request as the launcher's writer makes it (else "1\n" + path + "\n")
    };
    const Case cases[] = {{"handed over.gfb", "handed over.gfb", false}, {"plant1.gfb", "plant1gfb", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = env.Folder() + "/" + c.saved, path = env.Folder() + "/" + c.name;
        {
            // A project to hand over, written by a first run of the program.
            ASSERT_TRUE(Start());
            ASSERT_NE(NewProject(4), nullptr);
            env.Respond().ExpectFileDialog(CString(saved.c_str()));
            Command(ID_FILE_SAVE_AS);
            Stop();
        }
        if (saved != path)
            std::filesystem::rename(saved, path);
        if (c.bLauncher) {
            ASSERT_EQ(handover::WriteHandOverFile(handover::HandOverAction::Open, CString(path.c_str())),
                      handover::HandOverWrite::Written);
        } else {
            WriteHandOver("1\n" + path + "\n");
        }
        const int models = env.Respond().DialogCount(kModelDialog);
        env.Respond().OnDialog(776, [](DialogDriver& d) { d.Click(IDCANCEL); });
        ASSERT_TRUE(Start());
        EXPECT_FALSE(std::filesystem::exists(HandOverPath()));
        EXPECT_EQ(env.Respond().DialogCount(776), 0) << "no \"Can Not Open This Kind of File!\"";
        ASSERT_EQ(Docs().size(), 1u);
        EXPECT_EQ(Docs()[0]->GetPathName(), CString(path.c_str()));
        EXPECT_EQ(Docs()[0]->m_nModelIndex, 4);
        EXPECT_EQ(env.Respond().DialogCount(kModelDialog), models) << "only the first run's New asked";
        Stop();
    }
}

TEST_F(ShellTest, HandOverZeroRunsFileNew) {
    WriteHandOver("0\r\n");
    ExpectModelChoice(1);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(std::filesystem::exists(HandOverPath()));
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(Docs()[0]->m_nModelIndex, 1);
    EXPECT_EQ(Docs()[0]->m_bUntitled, 1);
}

TEST_F(ShellTest, HandOverWithoutAPathOrWithAWrongOneOpensNothing) {
    WriteHandOver("1\n");
    ASSERT_TRUE(Start());
    EXPECT_FALSE(std::filesystem::exists(HandOverPath()));
    EXPECT_TRUE(Docs().empty());
    Stop();
    // A path where no file is: the document opening cannot open it and says so.
    const std::string missing = env.Folder() + "/plan.doc";
    WriteHandOver("1\n" + missing + "\n");
    CString strShown;
    env.Respond().Expect(776, [&](DialogDriver& d) {
        strShown = ((CMessageDlg*)d.Dialog())->m_strText;
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(Start());
    EXPECT_FALSE(std::filesystem::exists(HandOverPath()));
    EXPECT_TRUE(Docs().empty());
    EXPECT_EQ(strShown, "Failed to open document.");
}

// A project named on the command line opens with the shell's switch (the desktop entry's "/dde %f"); without
// it (the shell's open command, a terminal) nothing opens and the main frame stands empty. A relative path is
// the current folder's and is kept in full. It opens once the font file is open: its view finds the relay's built-in characters read from it
// (glyph 0 is GB2312 D6 C3 at ((0xD6 - 0xA1) * 94 + (0xC3 - 0xA1)) * 32 = 160512, glyph 95 is C3 E8 at
// ((0xC3 - 0xA1) * 94 + (0xE8 - 0xA1)) * 32 = 104544).
TEST_F(ShellTest, AProjectNamedOnTheCommandLineIsOpenedOnlyWithTheShellsSwitch) {
    const std::filesystem::path folder = std::filesystem::path(env.Folder()) / "my plants";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "shell 1.gfb").string();
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE_AS);
    Stop();
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const std::string full = (std::filesystem::current_path() / "shell 1.gfb").string();
    for (const std::vector<CString>& args :
         {std::vector<CString>{CString(path.c_str())}, std::vector<CString>{"shell 1.gfb"}}) {
        SCOPED_TRACE(std::string(args.back()));
        ASSERT_TRUE(Start(args));
        EXPECT_TRUE(Docs().empty()) << "no switch: nothing opens";
        ASSERT_NE(Frame(), nullptr);
        EXPECT_TRUE(Frame()->IsWindowVisible());
        Stop();
    }
    const std::vector<CString> lines[] = {{"/dde", CString(path.c_str())}, {"-dde", "./shell 1.gfb"}};
    for (const std::vector<CString>& args : lines) {
        SCOPED_TRACE(std::string(args.back()));
        testsupport::ForgetBuiltinGlyphs();
        ASSERT_TRUE(Start(args));
        ASSERT_EQ(Docs().size(), 1u);
        EXPECT_EQ(std::string(Docs()[0]->GetPathName()), args.back()[0] == '/' ? path : full);
        const std::vector<BYTE> first = testsupport::FontFilePattern(160512);
        ASSERT_EQ(first.size(), 32u);
        ASSERT_NE(first, std::vector<BYTE>(32, 0));
        EXPECT_EQ(testsupport::BuiltinGlyph(0), first);
        EXPECT_EQ(testsupport::BuiltinGlyph(95), testsupport::FontFilePattern(104544));
        Stop();
    }
    std::filesystem::current_path(old);
}

// A path on the command line that holds no project (nothing there, a folder, another kind of file, a damaged
// project) gets its message once, and then start-up ends: the program's start with that project failed.
TEST_F(ShellTest, ACommandLinePathWithoutAProjectIsReportedAndStartUpEnds) {
    const std::string folder = env.Folder();
    std::ofstream(folder + "/notes.txt") << "not a project";
    std::ofstream(folder + "/plant.cli") << "a ladder";
    std::ofstream(folder + "/damaged.gfb") << "DRAVIK Ver:3.6 and nothing that follows it";
    std::filesystem::create_directories(folder + "/folder.gfb");
    struct Case {
        std::vector<CString> args;
        std::string text;
    };
    const Case cases[] = {
        {{"/dde", CString((folder + "/gone.gfb").c_str())}, folder + "/gone.gfb was not found."},
        {{"/dde", CString((folder + "/folder.gfb").c_str())}, folder + "/folder.gfb was not found."},
        {{"-dde", CString((folder + "/notes.txt").c_str())}, "Can Not Open This Kind of File!"},
        {{"/dde", CString((folder + "/plant.cli").c_str())}, "Can Not Open This Kind of File!"},
        {{"/dde", CString((folder + "/damaged.gfb").c_str())},
         std::string(ProjectReadMessage(ProjectReadStatus::Damaged))},
    };
    CString strShown;
    env.Respond().OnDialog(776, [&](DialogDriver& d) {
        strShown = static_cast<CMessageDlg*>(d.Dialog())->m_strText;
        d.Click(IDCANCEL);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args.back()));
        strShown.Empty();
        const int before = env.Respond().DialogCount(776);
        EXPECT_FALSE(Start(c.args)) << "start-up ends after the message";
        EXPECT_EQ(env.Respond().DialogCount(776), before + 1);
        EXPECT_EQ(std::string(strShown), c.text);
        EXPECT_TRUE(Docs().empty());
        Stop();
    }
}

// A file dropped on the main window (a file manager's drop) and an entry of the recent-file list reach the
// program by other ways than File Open's dialog; each gets File Open's checks and steps all the same: a
// ladder project is the wrong kind (it was read as a damaged project), a folder or a pipe named like a
// project is no project (the framework's "Failed to open document." in the system box), a project opens with
// its name in pane 0 (it stayed empty), and a project already open is only brought forward.
TEST_F(ShellTest, DroppedFilesAndRecentEntriesOpenAsFileOpenOpensThem) {
    const std::string folder = env.Folder();
    const std::string project = folder + "/dropped.gfb";
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(2), nullptr);
    env.Respond().ExpectFileDialog(CString(project.c_str()));
    Command(ID_FILE_SAVE_AS);
    Command(ID_FILE_CLOSE);
    ASSERT_TRUE(Docs().empty());

    std::ofstream(folder + "/plant.cli") << "a ladder";
    std::filesystem::create_directories(folder + "/folder.gfb");
    const std::string pipe = folder + "/pipe.gfb";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::vector<std::string> shown;
    env.Respond().OnDialog(776, [&](DialogDriver& d) {
        shown.push_back(std::string(((CMessageDlg*)d.Dialog())->m_strText));
        d.Click(IDCANCEL);
    });
    CRect rc;
    Frame()->GetWindowRect(&rc);
    const POINT ptDrop{rc.CenterPoint().x, rc.CenterPoint().y};
    auto drop = [&](const std::string& path) {
        ASSERT_TRUE(platform::DropFiles(ptDrop, {CString(path.c_str())})) << path;
        env.Pump();
    };
    drop(folder + "/plant.cli");
    drop(folder + "/folder.gfb");
    drop(pipe);
    EXPECT_EQ(shown, (std::vector<std::string>{"Can Not Open This Kind of File!",
                                                folder + "/folder.gfb was not found.",
                                                pipe + " was not found."}));
    EXPECT_TRUE(Docs().empty());

    Frame()->m_wndStatusBar.SetPaneText(0, "");
    drop(project);
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(Docs()[0]->GetPathName(), CString(project.c_str()));
    EXPECT_EQ(Docs()[0]->m_nModelIndex, 2);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), "dropped.gfb");
    drop(project);
    EXPECT_EQ(Docs().size(), 1u) << "an open project is only brought forward";

    // The recent list's first entry is that project: open, it is brought forward and named in pane 0.
    ASSERT_EQ((*app->m_pRecentFileList)[0], CString(project.c_str()));
    Frame()->m_wndStatusBar.SetPaneText(0, "");
    Command(ID_FILE_MRU_FILE1);
    EXPECT_EQ(Docs().size(), 1u);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), "dropped.gfb");
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(platform::PendingDrops(), 0u);
}

// File > Open of a project that is open already, while another project is active: no second window; the open
// project's window comes to the front and pane 0 names its file.
TEST_F(ShellTest, OpeningAnOpenProjectBringsItsWindowForward) {
    ASSERT_TRUE(Start());
    const std::string path = env.Folder() + "/first.gfb";
    ASSERT_NE(NewProject(1), nullptr);
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE_AS);
    CLorvoPCView* pFirst = ActiveView();
    ASSERT_NE(NewProject(2), nullptr);
    ASSERT_NE(ActiveView(), pFirst);
    Frame()->m_wndStatusBar.SetPaneText(0, "");
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_OPEN);
    EXPECT_EQ(Docs().size(), 2u);
    EXPECT_EQ(ActiveView(), pFirst);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), "first.gfb");
}

TEST_F(ShellTest, TheDesktopEntryIsWrittenAtStart) {
    ASSERT_TRUE(Start());
    const platform::DocumentTypeRegistration r =
        EditorDocumentRegistration(kFbdDocumentType, platform::GetProgramPath());
    const std::string entry = ReadAll(platform::DesktopEntryPath(r));
    EXPECT_NE(entry.find("QuarnFBD"), std::string::npos);
    EXPECT_NE(entry.find("%f"), std::string::npos);
}

TEST_F(ShellTest, PostedTextsAreShownOnceAtATimeAndAlwaysFreed) {
    ASSERT_TRUE(Start());
    auto* pFirst = new CString("Communication Error!!!");
    auto* pSecond = new CString("Brand ID error");
    WatchFrees(pFirst, pSecond);
    HWND hFrame = Frame()->GetSafeHwnd();
    ::PostMessage(hFrame, WM_USER_SHOW_MESSAGE, (WPARAM)pFirst, 0);
    ::PostMessage(hFrame, WM_USER_SHOW_MESSAGE, (WPARAM)pSecond, 0);
    CString strShown;
    env.Respond().Expect(776, [&](DialogDriver& d) {
        strShown = ((CMessageDlg*)d.Dialog())->m_strText;
        env.Pump(); // the second text arrives while the first is on screen
        d.Click(IDCANCEL);
    });
    env.Pump();
    EXPECT_EQ(strShown, "Communication Error!!!");
    EXPECT_EQ(env.Respond().DialogCount(776), 1);
    EXPECT_EQ(WatchedFrees(), 2);
    EXPECT_EQ(Frame()->m_bShowingMessage, 0);
}

TEST_F(ShellTest, StopMonitoringMessageEndsMonitoringOfTheActiveProject) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CLorvoPCView* pView = ActiveView();
    pView->m_session.m_bMonitoring = 1;
    pView->SetTimer(kTimerMonitorRedraw, 800);
    ::PostMessage(Frame()->GetSafeHwnd(), WM_USER_STOP_MONITOR, 0, 0);
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
    for (const auto& t : platform::GetTimers())
        EXPECT_FALSE(t.hwnd == pView->GetSafeHwnd() && t.id == kTimerMonitorRedraw);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(2), " Status:Stop");
}

TEST_F(ShellTest, ClosingTheProgramWhileASimulationRunsAsksFirst) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    ASSERT_NE(NewProject(1), nullptr);
    Docs()[0]->FirstView()->m_simulator.m_bSimulation = 1;
    env.Respond().Expect(775, [](DialogDriver& d) { d.Click(IDCANCEL); });
    Frame()->SendMessage(WM_CLOSE);
    env.Pump();
    ASSERT_NE(Frame(), nullptr) << "No keeps the program open";
    EXPECT_EQ(Docs().size(), 2u);
    EXPECT_EQ(Docs()[0]->FirstView()->m_simulator.m_bSimulation, 1);
    // Yes stops the simulation, and a modified project gets the save question.
    Docs()[1]->SetModifiedFlag();
    env.Respond().Expect(775, [](DialogDriver& d) { d.Click(IDOK); });
    env.Respond().Expect(778, [](DialogDriver& d) { d.Click(IDCANCEL); });
    Frame()->SendMessage(WM_CLOSE);
    env.Pump();
    ASSERT_NE(Frame(), nullptr) << "Cancel for the last project keeps the program open";
    EXPECT_EQ(Docs()[0]->FirstView()->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(Docs().size(), 2u);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// File > Exit with two modified projects, Cancel at the first one's save question. The Cancel keeps that
// project open and is forgotten: the second project is asked the same question next. Its answer decides: Cancel
// keeps the program open with both projects; No closes it, and then the framework asks the first project, still
// modified, its own question ("Save changes to ...?"), whose Cancel keeps the program open with that project
// and whose No ends the program.
TEST_F(ShellTest, ExitAsksEveryModifiedProjectAndTheFrameworkAsksTheCancelledOneAgain) {
    const struct {
        const char* name;
        int second;                 // the answer at the second project's save question
        std::optional<int> again;   // the answer at the framework's question, when it comes
        size_t projectsLeft;
        bool programEnds;
    } rows[] = {
        {"Cancel, Cancel", IDCANCEL, std::nullopt, 2, false},
        {"Cancel, No, Cancel", CYesNoCancelDlg::kNoButton, IDCANCEL, 1, false},
        {"Cancel, No, No", CYesNoCancelDlg::kNoButton, IDNO, 0, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(0), nullptr);
        ASSERT_NE(NewProject(1), nullptr);
        const std::vector<CLorvoPCDoc*> docs = Docs();
        for (CLorvoPCDoc* pDoc : docs) {
            // An edit on each project's sheet: Automatic Alignment of the block placed there.
            CLorvoPCView* pView = pDoc->FirstView();
            ASSERT_NE(pView, nullptr);
            CItemBase* p = pView->m_editor.CreateBlockByType(14);
            p->m_nType = 14;
            p->m_strSymbol = "B001";
            p->m_ptPos = CPoint(100, 100);
            pView->m_editor.AppendBlock(p);
            pView->SendMessage(WM_COMMAND, ID_ALIGN_AUTO);
            ASSERT_TRUE(pDoc->IsModified());
        }
        std::vector<CString> asked;
        env.Respond().Expect(CYesNoCancelDlg::IDD, [&](DialogDriver& d) {
            asked.push_back(static_cast<CYesNoCancelDlg*>(d.Dialog())->m_strText);
            d.Click(IDCANCEL);
        });
        env.Respond().Expect(CYesNoCancelDlg::IDD, [&](DialogDriver& d) {
            asked.push_back(static_cast<CYesNoCancelDlg*>(d.Dialog())->m_strText);
            d.Click(r.second);
        });
        const size_t boxes = env.Respond().Boxes().size();
        if (r.again)
            env.Respond().ExpectMessageBox("Save changes to " + std::string(docs[0]->GetTitle()) + "?", *r.again);
        Command(ID_APP_EXIT);
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(asked, (std::vector<CString>(2, "The file Modified!\nDo you want to save it?")));
        EXPECT_EQ(env.Respond().Boxes().size() - boxes, r.again ? 1u : 0u) << "the framework's question";
        if (r.programEnds) {
            EXPECT_EQ(Frame(), nullptr);
            Stop();
            continue;
        }
        ASSERT_NE(Frame(), nullptr);
        const std::vector<CLorvoPCDoc*> left = Docs();
        ASSERT_EQ(left.size(), r.projectsLeft);
        EXPECT_EQ(left[0], docs[0]) << "the project cancelled first stays";
        for (CLorvoPCDoc* pDoc : left)
            EXPECT_TRUE(pDoc->IsModified());
        Stop();
    }
}

TEST_F(ShellTest, ChildFrameCloseAsksBeforeStoppingTheMonitor) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CLorvoPCView* pView = ActiveView();
    pView->m_session.m_bMonitoring = 1;
    pView->SetTimer(kTimerLinkPoll, 400);
    bool bPollStopped = false;
    env.Respond().Expect(775, [&](DialogDriver& d) {
        bPollStopped = true;
        for (const auto& t : platform::GetTimers())
            if (t.hwnd == pView->GetSafeHwnd() && t.id == kTimerLinkPoll)
                bPollStopped = false;
        d.Click(IDCANCEL);
    });
    pView->GetParentFrame()->SendMessage(WM_CLOSE);
    env.Pump();
    EXPECT_TRUE(bPollStopped) << "the link poll pauses during the question";
    ASSERT_EQ(Docs().size(), 1u);
    bool bPollAgain = false;
    for (const auto& t : platform::GetTimers())
        bPollAgain |= t.hwnd == pView->GetSafeHwnd() && t.id == kTimerLinkPoll;
    EXPECT_TRUE(bPollAgain);
    env.Respond().Expect(775, [](DialogDriver& d) { d.Click(IDOK); });
    pView->GetParentFrame()->SendMessage(WM_CLOSE);
    env.Pump();
    EXPECT_TRUE(Docs().empty());
}

// A paused simulation stays paused when the user's close does not go through: No at "This will stop
// simulation!" keeps the modified project open with its run as it was, the scan and timer-block clocks (timers
// 1 and 2) still stopped, so the clock running on moves nothing; Pause again starts them.
TEST_F(ShellTest, APausedSimulationStaysPausedWhenTheCloseDoesNotGoThrough) {
    enum class Way { ProjectWindow, Exit };
    const struct {
        const char* name;
        Way way;
    } rows[] = {
        {"the project window's close", Way::ProjectWindow},
        {"Exit", Way::Exit},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(Start());
        CLorvoPCDoc* pDoc = NewProject(0);
        ASSERT_NE(pDoc, nullptr);
        CLorvoPCView* pView = ActiveView();
        // An edit on the sheet: Automatic Alignment of the block placed there.
        PlaceBlock(pView, 14, "B001");
        Command(ID_ALIGN_AUTO);
        ASSERT_TRUE(pDoc->IsModified());
        Command(ID_VIEW_SIMULATOR);
        ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
        Command(ID_SIM_PAUSE);
        ASSERT_EQ(pView->m_simulator.m_bRefresh, 1);
        auto runClocks = [&] {
            std::vector<UINT> ids;
            for (const auto& t : platform::GetTimers(pView->GetSafeHwnd()))
                if (t.id == kTimerSimScan || t.id == kTimerSimTimers)
                    ids.push_back((UINT)t.id);
            std::sort(ids.begin(), ids.end());
            return ids;
        };
        ASSERT_TRUE(runClocks().empty());

        bool bAsked = false;
        env.Respond().Expect(CQuestionDlg::IDD, [&](DialogDriver& d) {
            bAsked = static_cast<CQuestionDlg*>(d.Dialog())->m_strText ==
                     "This will stop simulation!\nDo you want to continue?";
            d.Click(IDCANCEL); // No
        });
        if (r.way == Way::ProjectWindow)
            pView->GetParentFrame()->SendMessage(WM_CLOSE);
        else
            Command(ID_APP_EXIT);
        env.Pump();
        EXPECT_TRUE(bAsked);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_NE(Frame(), nullptr);
        ASSERT_EQ(Docs().size(), 1u);
        EXPECT_TRUE(pDoc->IsModified());
        EXPECT_EQ(pView->m_simulator.m_bSimulation, 1);
        EXPECT_EQ(pView->m_simulator.m_bRefresh, 1);
        EXPECT_EQ(Update(ID_SIM_PAUSE).m_nCheck, 1);
        EXPECT_TRUE(runClocks().empty()) << "the paused run's clocks were started again";
        env.Time().Advance(2000);
        EXPECT_TRUE(runClocks().empty());

        // Pause again: the run goes on.
        Command(ID_SIM_PAUSE);
        EXPECT_EQ(pView->m_simulator.m_bRefresh, 0);
        EXPECT_EQ(runClocks(), (std::vector<UINT>{kTimerSimScan, kTimerSimTimers}));
        Stop();
    }
}

// Options > Select Model stays open to a simulating project; its dialog's Cancel starts the clocks of the
// run again (timers 1 and 2). A paused run has them stopped, and it stays paused: the clock running on moves
// nothing, and Pause again starts them.
TEST_F(ShellTest, APausedSimulationStaysPausedWhenSelectModelIsCancelled) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CLorvoPCView* pView = ActiveView();
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    Command(ID_SIM_PAUSE);
    ASSERT_EQ(pView->m_simulator.m_bRefresh, 1);
    auto runClocks = [&] {
        std::vector<UINT> ids;
        for (const auto& t : platform::GetTimers(pView->GetSafeHwnd()))
            if (t.id == kTimerSimScan || t.id == kTimerSimTimers)
                ids.push_back((UINT)t.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    ASSERT_TRUE(runClocks().empty());

    ASSERT_TRUE(Update(ID_SELECT_MODEL).m_bEnabled);
    env.Respond().Expect(kModelDialog, [](DialogDriver& d) { d.Cancel(); });
    Command(ID_SELECT_MODEL);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 1);
    EXPECT_EQ(pView->m_simulator.m_bRefresh, 1);
    EXPECT_EQ(Update(ID_SIM_PAUSE).m_nCheck, 1);
    EXPECT_TRUE(runClocks().empty()) << "the paused run's clocks were started again";
    env.Time().Advance(2000);
    EXPECT_TRUE(runClocks().empty());

    // Pause again: the run goes on; a Cancel over the running run gives its clocks back.
    Command(ID_SIM_PAUSE);
    EXPECT_EQ(pView->m_simulator.m_bRefresh, 0);
    env.Respond().Expect(kModelDialog, [](DialogDriver& d) { d.Cancel(); });
    Command(ID_SELECT_MODEL);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(runClocks(), (std::vector<UINT>{kTimerSimScan, kTimerSimTimers}));
}

TEST_F(ShellTest, HelpShowsTheTopicOfTheFirstSelectedBlock) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    std::vector<std::string> opened;
    platform::SetShellOpenHook([&](const platform::ShellOpenRequest& r) {
        opened.push_back(r.target);
        return true;
    });
    CLorvoPCView* pView = ActiveView();
    BuildEveryKindDiagram(pView->m_program);
    int nSplit = -1, nTimer = -1;
    for (int i = 0; i < pView->m_program.m_blockList.Size(); ++i) {
        if (pView->m_program.m_blockList.m_blocks[(size_t)i]->m_nType == 36 && nSplit < 0)
            nSplit = i;
        if (pView->m_program.m_blockList.m_blocks[(size_t)i]->m_nType == 20 && nTimer < 0)
            nTimer = i;
    }
    ASSERT_GE(nSplit, 0);
    ASSERT_GE(nTimer, 0);
    pView->m_editor.m_nSelBlocks = 2;
    pView->m_editor.m_selBlocks = {nSplit, nTimer};
    Command(ID_HELP_TOPICS);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("edit/FBD.htm"), std::string::npos);
    EXPECT_NE(opened[0].find("splitline"), std::string::npos);
    pView->m_editor.m_nSelBlocks = 0;
    pView->m_editor.m_selBlocks.clear();
    platform::SetShellOpenHook(nullptr);
}

TEST_F(ShellTest, LanguageCommandsCheckTheLibraryLoadedAtStart) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(platform::QueryCommandState(Frame(), ID_LANGUAGE_ENGLISH).check, 1);
    EXPECT_EQ(platform::QueryCommandState(Frame(), ID_LANGUAGE_SIMPLIFIED).check, 0);
    env.Respond().Expect(775, [](DialogDriver& d) { d.Click(IDOK); });
    Command(ID_LANGUAGE_SIMPLIFIED);
    EXPECT_EQ(platform::QueryCommandState(Frame(), ID_LANGUAGE_ENGLISH).check, 1) << "until the next start";
}

TEST_F(ShellTest, CloseAllAsksEveryModifiedProjectAndKeepsTheCancelledOne) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    ASSERT_NE(NewProject(1), nullptr);
    ASSERT_NE(NewProject(2), nullptr);
    std::vector<CLorvoPCDoc*> docs = Docs();
    docs[0]->SetModifiedFlag();
    docs[2]->SetModifiedFlag();
    env.Respond().Expect(778, [](DialogDriver& d) { d.Click(IDCANCEL); });
    env.Respond().Expect(778, [](DialogDriver& d) { d.Click(CYesNoCancelDlg::kNoButton); });
    Command(ID_FILE_CLOSE_ALL);
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(Docs()[0], docs[0]);
}

TEST_F(ShellTest, EveryNewViewResetsThePageSize) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    g_nPageWidth = 1360;
    g_nPageHeight = 1090;
    ASSERT_NE(NewProject(0), nullptr);
    EXPECT_EQ(g_nPageWidth, 1090);
    EXPECT_EQ(g_nPageHeight, 680);
}

TEST_F(ShellTest, AboutIsModelessAndCentredOnTheScreen) {
    ASSERT_TRUE(Start());
    Command(ID_APP_ABOUT);
    ASSERT_NE(g_aboutDlg.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(g_aboutDlg.IsWindowVisible());
    CRect rc;
    g_aboutDlg.GetWindowRect(&rc);
    EXPECT_EQ(rc.left, (1024 - rc.Width()) / 2);
    EXPECT_EQ(rc.top, (768 - rc.Height()) / 2);
    // A second About replaces the first window.
    HWND hFirst = g_aboutDlg.GetSafeHwnd();
    Command(ID_APP_ABOUT);
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_NE(g_aboutDlg.GetSafeHwnd(), nullptr);
}

// Help > About shows the program icon, icon 128 of the program's library.
TEST_F(ShellTest, AboutShowsTheProgramIcon) {
    ASSERT_TRUE(Start());
    Command(ID_APP_ABOUT);
    ASSERT_NE(g_aboutDlg.GetSafeHwnd(), nullptr);
    HWND hIcon = nullptr;
    for (HWND h = ::GetWindow(g_aboutDlg.GetSafeHwnd(), GW_CHILD); h && !hIcon; h = ::GetWindow(h, GW_HWNDNEXT))
        if ((::GetWindowLong(h, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            hIcon = h;
    EXPECT_TRUE(quarn::test::ShowsModuleIcon(hIcon, AfxGetResourceHandle(), 128));
}

// The help pages ship in the program folder: Help Topics opens their start page (no "reinstall" message), F1
// on a selected timer opens the timer's page, and every block kind's topic names a page that exists and holds
// its anchor.
TEST_F(ShellTest, HelpTopicsAndF1OpenTheShippedPages) {
    std::vector<std::string> opened;
    platform::SetShellOpenHook([&](const platform::ShellOpenRequest& r) {
        opened.push_back(r.target);
        return true;
    });
    struct Unhook {
        ~Unhook() { platform::SetShellOpenHook(nullptr); }
    } unhook;
    ASSERT_TRUE(Start());
    const std::string folder = QUARN_BIN_DIR "/help/QuarnFBD";
    Command(ID_HELP_TOPICS);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], folder + "/index.html");
    EXPECT_EQ(env.Respond().DialogCount(776), 0) << "the missing-files message";

    CLorvoPCDoc* pDoc = NewProject(3);
    ASSERT_NE(pDoc, nullptr);
    CLorvoPCView* pView = ActiveView();
    CItemBase* pTimer = pView->m_editor.CreateBlockByType(20);
    pTimer->m_nType = 20;
    pTimer->m_strSymbol = "B001";
    pTimer->m_ptPos = CPoint(100, 100);
    pView->m_editor.AppendBlock(pTimer);
    pView->m_editor.m_selBlocks = {pView->m_program.m_blockList.Size() - 1};
    pView->m_editor.m_nSelBlocks = 1;
    Command(ID_HELP_TOPICS);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], platform::FileUrl(folder + "/Function Block/timer.htm"));

    for (int nType = 0; nType < 64; ++nType) {
        const char* pszTopic = HelpTopicForType(nType);
        if (!pszTopic)
            continue;
        SCOPED_TRACE(pszTopic);
        std::string topic = std::string(pszTopic).substr(3); // after "::/"
        std::string anchor;
        if (size_t hash = topic.find('#'); hash != std::string::npos) {
            anchor = topic.substr(hash + 1);
            topic.resize(hash);
        }
        const std::string page = ReadAll(folder + "/" + topic);
        ASSERT_FALSE(page.empty()) << "the page is missing";
        if (!anchor.empty()) {
            EXPECT_NE(page.find("id=\"" + anchor + "\""), std::string::npos) << "the anchor is missing";
        }
    }
}

// The three block palettes show a tip over each button: the block's name, as their commands give it.
TEST_F(ShellTest, ThePalettesButtonsShowTheBlocksNames) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    const struct {
        UINT nShow;
        CToolBar* pBar;
        UINT nButton;
        const char* pszTip;
    } cases[] = {{ID_PALETTE_CONSTANTS, &Frame()->m_wndConstPalette, ID_TOOL_INPUT, "Input"},
                 {ID_PALETTE_LOGIC, &Frame()->m_wndLogicPalette, ID_TOOL_NAND, "Nand"},
                 {ID_PALETTE_FUNCTIONS, &Frame()->m_wndFuncPalette, ID_TOOL_TIMER, "Timer"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTip);
        Command(c.nShow);
        ASSERT_TRUE(BarVisible(*c.pBar));
        HWND tip = c.pBar->GetToolTipWindow();
        ASSERT_NE(tip, nullptr);
        CRect r;
        c.pBar->GetItemRect(c.pBar->CommandToIndex(c.nButton), &r);
        platform::test::Move(c.pBar->m_hWnd, r.CenterPoint());
        env.Time().Advance(600);
        EXPECT_TRUE(::IsWindowVisible(tip));
        EXPECT_STREQ(platform::ToolTipShownText(tip), c.pszTip);
        platform::test::Move(c.pBar->m_hWnd, POINT{-50, -50});
        env.Time().Advance(600);
    }
}

// Every button of a project's bars shows a tip, the online bar's and the editing bar's too (Link, Read,
// Write, Run, Stop, Quit, Simulator, the tools and the palette switches had none): the tip is the text after
// "\n" of the button's command string.
TEST_F(ShellTest, EveryButtonOfTheProjectBarsShowsATip) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(3), nullptr);
    const struct {
        CToolBar* pBar;
        const char* name;
    } bars[] = {{&Frame()->m_wndToolBar634, "file and edit"},
                {&Frame()->m_wndToolBar131, "online"},
                {&Frame()->m_wndToolBar133, "editing tools"}};
    for (const auto& b : bars) {
        ASSERT_TRUE(BarVisible(*b.pBar)) << b.name;
        HWND tip = b.pBar->GetToolTipWindow();
        ASSERT_NE(tip, nullptr) << b.name;
        for (int i = 0; i < b.pBar->GetCount(); ++i) {
            UINT nId, nStyle;
            int iImage;
            b.pBar->GetButtonInfo(i, nId, nStyle, iImage);
            if (nStyle & TBBS_SEPARATOR)
                continue;
            SCOPED_TRACE(testing::Message() << b.name << " button " << i << " (command " << nId << ")");
            CString command;
            command.LoadString(nId);
            const int nl = command.Find('\n');
            ASSERT_GE(nl, 0) << "the string \"" << command.GetString() << "\" has no tip part";
            CRect r;
            b.pBar->GetItemRect(i, &r);
            platform::test::Move(b.pBar->m_hWnd, r.CenterPoint());
            env.Time().Advance(600);
            EXPECT_TRUE(::IsWindowVisible(tip));
            EXPECT_STREQ(platform::ToolTipShownText(tip), command.Mid(nl + 1));
            platform::test::Move(b.pBar->m_hWnd, POINT{-50, -50});
            env.Time().Advance(600);
        }
    }
}


TEST(HelpTopics, FollowTheBlockKind) {
    struct Case {
        int nType;
        const char* pszTopic;
    };
    const Case cases[] = {{2, "::/contact/contact.htm#input"},
                          {20, "::/Function Block/timer.htm"},
                          {36, "::/edit/FBD.htm#splitline"},
                          {58, "::/Logic Block/logicblock.htm#bl"},
                          {12, "::/contact/contact.htm#Shift"},
                          {18, nullptr},
                          {40, nullptr},
                          {57, "::/Function Block/mu.htm"}};
    for (const Case& c : cases) {
        const char* p = HelpTopicForType(c.nType);
        if (c.pszTopic == nullptr)
            EXPECT_EQ(p, nullptr) << c.nType;
        else
            EXPECT_STREQ(p, c.pszTopic) << c.nType;
    }
}

// Two saved projects, each window maximised: Ctrl+F6, Ctrl+Tab and Ctrl+Shift+F6 reach the window behind, and
// each activation shows that project's path in pane 0; Alt+- opens the window's system menu, whose Next does the
// same; the frame's menu bar carries the window's system-menu box and its buttons (Minimize, Restore, Close),
// whose Close closes that project; Ctrl+F4 closes the last one.
TEST_F(ShellTest, TheWindowKeysAndTheMenuBarReachEveryProjectWindow) {
    ASSERT_TRUE(Start());
    std::vector<CLorvoPCDoc*> docs;
    std::vector<std::string> paths;
    for (const char* name : {"first.gfb", "second.gfb"}) {
        CLorvoPCDoc* pDoc = NewProject(3);
        ASSERT_NE(pDoc, nullptr);
        paths.push_back(env.Folder() + "/" + name);
        env.Respond().ExpectFileDialog(CString(paths.back().c_str()));
        Command(ID_FILE_SAVE_AS);
        ASSERT_FALSE(pDoc->IsModified());
        docs.push_back(pDoc);
    }
    auto activeDoc = [&]() -> CDocument* {
        CMDIChildWnd* pChild = Frame()->MDIGetActive();
        return pChild ? pChild->GetActiveDocument() : nullptr;
    };
    auto focusView = [&] {
        if (CLorvoPCView* pView = ActiveView())
            pView->SetFocus();
        env.Pump();
    };
    ASSERT_EQ(activeDoc(), docs[1]);
    const HWND hFrame = Frame()->GetSafeHwnd();

    const struct {
        UINT vk, modifiers;
        int active;
    } keys[] = {{VK_F6, platform::test::kCtrl, 0},
                {VK_F6, platform::test::kCtrl, 1},
                {VK_TAB, platform::test::kCtrl, 0},
                {VK_F6, platform::test::kCtrl | platform::test::kShift, 1}};
    for (const auto& k : keys) {
        focusView();
        platform::test::PressKey(k.vk, k.modifiers);
        env.Pump();
        EXPECT_EQ(activeDoc(), docs[(size_t)k.active]) << k.vk << " " << k.modifiers;
        EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), CString(paths[(size_t)k.active].c_str()))
            << "pane 0 shows the activated project's path";
        EXPECT_TRUE(::IsZoomed(Frame()->MDIGetActive()->GetSafeHwnd()));
    }
    CString title;
    Frame()->GetWindowText(title);
    EXPECT_GE(title.Find("[second.gfb]"), 0) << (const char*)title;

    // Alt+-: the system menu of the active window; its Next activates the other project.
    HWND hMenuOwner = nullptr;
    UINT restore = 0, move = 0, close = 0, next = 0;
    platform::SetPopupMenuHook([&](const platform::PopupMenuRequest& r) -> std::optional<UINT> {
        hMenuOwner = r.owner;
        restore = ::GetMenuState(r.hMenu, SC_RESTORE, MF_BYCOMMAND);
        move = ::GetMenuState(r.hMenu, SC_MOVE, MF_BYCOMMAND);
        close = ::GetMenuState(r.hMenu, SC_CLOSE, MF_BYCOMMAND);
        next = ::GetMenuState(r.hMenu, SC_NEXTWINDOW, MF_BYCOMMAND);
        return SC_NEXTWINDOW;
    });
    const HWND hSecond = Frame()->MDIGetActive()->GetSafeHwnd();
    focusView();
    platform::test::PressKey(VK_OEM_MINUS, platform::test::kAlt);
    env.Pump();
    EXPECT_EQ(hMenuOwner, hSecond);
    EXPECT_FALSE(restore & MF_GRAYED) << "a maximised window can be restored";
    EXPECT_TRUE(move & MF_GRAYED) << "nor moved while maximised";
    EXPECT_FALSE(close & MF_GRAYED);
    EXPECT_FALSE(next & MF_GRAYED);
    EXPECT_EQ(activeDoc(), docs[0]);

    // The bar: the box opens the same menu (dismissed here), the Close button closes the active project.
    RECT box{}, minimize{}, restoreButton{}, closeButton{};
    ASSERT_TRUE(platform::ui::MenuBarChildPartRect(hFrame, SC_KEYMENU, &box));
    ASSERT_TRUE(platform::ui::MenuBarChildPartRect(hFrame, SC_MINIMIZE, &minimize));
    ASSERT_TRUE(platform::ui::MenuBarChildPartRect(hFrame, SC_RESTORE, &restoreButton));
    ASSERT_TRUE(platform::ui::MenuBarChildPartRect(hFrame, SC_CLOSE, &closeButton));
    RECT firstMenu{};
    ASSERT_TRUE(platform::GetMenuBarItemRect(hFrame, 0, &firstMenu));
    EXPECT_LE(box.right, firstMenu.left) << "the box stands before the first menu";
    EXPECT_LT(minimize.right, restoreButton.left + 1);
    EXPECT_LT(restoreButton.right, closeButton.left + 1);
    auto clickAt = [&](const RECT& r) {
        const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        platform::InjectButton(0, true, p);
        platform::InjectButton(0, false, p);
        env.Pump();
    };
    hMenuOwner = nullptr;
    platform::SetPopupMenuHook([&](const platform::PopupMenuRequest& r) -> std::optional<UINT> {
        hMenuOwner = r.owner;
        return 0;
    });
    clickAt(box);
    EXPECT_EQ(hMenuOwner, Frame()->MDIGetActive()->GetSafeHwnd());
    EXPECT_EQ(Docs().size(), 2u);
    platform::SetPopupMenuHook(nullptr);
    clickAt(closeButton);
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(Docs()[0], docs[1]) << "the first project closed";

    focusView();
    platform::test::PressKey(VK_F4, platform::test::kCtrl);
    env.Pump();
    EXPECT_TRUE(Docs().empty());
    EXPECT_FALSE(platform::ui::MenuBarChildPartRect(hFrame, SC_CLOSE, &closeButton));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The frame's menus open from the keyboard while the sheet has the focus, as on any desktop: Alt+F then A is
// File > Save As; Alt alone then Enter opens File; F10 does as Alt. The focus stays on the sheet.
TEST_F(ViewTest, TheMenusOpenFromTheKeyboardWhileTheSheetHasTheFocus) {
    pView->SetFocus();
    env.Pump();
    ASSERT_EQ(::GetFocus(), pView->GetSafeHwnd());
    auto tap = [](UINT vk) {
        platform::InjectKey(vk, true);
        platform::InjectKey(vk, false);
    };
    const struct {
        const char* what;
        std::vector<UINT> keys; // VK_MENU first and last: held over the keys between
    } ways[] = {
        {"Alt+F, A", {VK_MENU, 'F', VK_MENU, 'A'}},
        {"Alt, Enter, A", {VK_MENU, VK_MENU, VK_RETURN, 'A'}},
        {"F10, F, A", {VK_F10, 'F', 'A'}},
    };
    int n = 0;
    for (const auto& way : ways) {
        const std::string path = env.Folder() + "/keys" + std::to_string(++n) + ".gfb";
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        bool altDown = false;
        for (UINT vk : way.keys) {
            if (vk == VK_MENU) {
                altDown = !altDown;
                platform::InjectKey(VK_MENU, altDown);
            } else {
                tap(vk);
            }
        }
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << way.what;
        EXPECT_EQ(pDoc->GetPathName(), CString(path.c_str())) << way.what;
        EXPECT_EQ(platform::OpenMenuCount(), 0) << way.what;
        EXPECT_EQ(::GetFocus(), pView->GetSafeHwnd()) << way.what;
    }
}

} // namespace
} // namespace fbd::test
