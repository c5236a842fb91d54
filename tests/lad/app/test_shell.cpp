// QuarnLAD's real start-up, frames, document and view, headless: the frame's bars and panes, the hand-over
// cases, File New (twice, and cancelled), Save As, Open, the recent files, the close question, element help,
// the messages the link code posts, the view's window entries and File New's reset.
#include "LadShellSession.h"

#include "lad/app/AppRules.h"
#include "lad/program/CliFile.h"
#include "lad/view/LadGlobals.h"

#include "common/dialogs/MessageDlg.h"
#include "common/link/dialogs/LinkComPortDlg.h"
#include "common/dialogs/RtcDlg.h"

#include "platform/os/Help.h"
#include "platform/os/Locale.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/PrintPreview.h"
#include "platform/ui/WindowTable.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FirstRunFolders.h"
#include "tests/support/FreshGlyphTable.h"
#include "tests/support/ShownIcon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class LadShellTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }

    // A saved project at the given path (a new project of model 0 saved through Save As).
    void SaveNewProjectTo(const std::string& path) {
        ASSERT_NE(NewProject(0), nullptr);
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_SAVE_AS);
        ASSERT_TRUE(std::filesystem::exists(path));
    }
    // The saved project at from written to to with a program that fails the program check: I01 and the coil
    // of T01 on lines 0 and 1 (as a file written elsewhere can hold it).
    void WriteTimerCoiledTwice(const std::string& from, const std::string& to) {
        CLadProgram program;
        CliDocFields doc;
        ASSERT_TRUE(OpenCliFile(from.c_str(), program, doc).Ok());
        for (int line : {0, 1}) {
            std::memcpy(program.m_cells + program.CellOffset(line, 0), "I01-", 4);
            std::memcpy(program.m_cells + program.CellOffset(line, program.CellsPerLine() - 1), "\x07T01", 4);
        }
        ASSERT_TRUE(SaveCliFile(to.c_str(), program, doc));
    }
    // File Open on a file that is no project: the text of the message the program showed (its dialog closed).
    CString OpenRefused(const std::string& path) {
        CString strText;
        env.Respond().Expect(kMessageDialog, [&](DialogDriver& d) {
            strText = static_cast<CMessageDlg*>(d.Dialog())->m_strText;
            d.Cancel();
        });
        Open(path);
        return strText;
    }
};

bool BarVisible(const CControlBar& bar) {
    return bar.GetSafeHwnd() && (bar.GetStyle() & WS_VISIBLE);
}

// Help > About (modal) shows the program icon, icon 128 of the program's library.
TEST_F(LadShellTest, AboutShowsTheProgramIcon) {
    ASSERT_TRUE(Start());
    bool bShown = false;
    quarn::test::ExpectDialogShowingIcon(env.Respond(), 100, 128, bShown);
    Command(ID_APP_ABOUT);
    env.Pump();
    EXPECT_TRUE(bShown);
}

TEST_F(LadShellTest, StartsMaximisedWithItsFourToolbarsAndSixPanes) {
    ASSERT_TRUE(Start());
    CMainFrame* pFrame = Frame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(pFrame->IsZoomed());
    ASSERT_NE(pFrame->GetMenu(), nullptr) << "menu 128";
    EXPECT_EQ(pFrame->GetMenu()->GetMenuItemCount(), 8);
    for (const CToolBar* pBar :
         {&pFrame->m_wndToolBar128, &pFrame->m_wndToolBar130, &pFrame->m_wndToolBar154, &pFrame->m_wndToolBar156})
        EXPECT_TRUE(BarVisible(*pBar));
    // 128 at the top, the three others side by side at the bottom.
    CRect rc128, rc130, rc154, rc156;
    pFrame->m_wndToolBar128.GetWindowRect(&rc128);
    pFrame->m_wndToolBar130.GetWindowRect(&rc130);
    pFrame->m_wndToolBar154.GetWindowRect(&rc154);
    pFrame->m_wndToolBar156.GetWindowRect(&rc156);
    EXPECT_LT(rc128.top, rc130.top);
    EXPECT_EQ(rc130.top, rc154.top);
    EXPECT_EQ(rc154.top, rc156.top);
    EXPECT_LE(rc130.right, rc154.left);
    EXPECT_LE(rc154.right, rc156.left);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pFrame->m_wndStatusBar.GetItemID(i), kStatusIndicators[i]);
    EXPECT_TRUE(Docs().empty()) << "no document at start";
    EXPECT_EQ(g_strExeDir, CString(QUARN_BIN_DIR));
    EXPECT_NE(g_pFontFile, nullptr);
    EXPECT_EQ(g_strBrand, "D");
    platform::test::SaveSnapshot(pFrame->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-start.png");
    // One desktop registration of ".cli": the Exec line names the program and passes the file as one
    // argument.
    std::ifstream desktop(std::string(platform::NativePath(platform::GetDataHome())) +
                          "/applications/quarn-cli.desktop");
    const std::string entry((std::istreambuf_iterator<char>(desktop)), std::istreambuf_iterator<char>());
    EXPECT_NE(entry.find("Exec=" QUARN_BIN_DIR "/QuarnLAD /dde %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-quarn-lad;"), std::string::npos) << entry;
}

TEST_F(LadShellTest, StatusPanesFollowTheirLabelRules) {
    struct Case {
        int pane;
        const char* value;
        const char* text;
    };
    // Indicators: 61524 "None.cli" (no ':'), 61520 "Ver: *.*", 61521 "Status: Stop", 61525 "OFFLINE",
    // 61522 "Model: Zeph-10HR-A", 61523 "Station: 00".
    const Case cases[] = {
        {0, "a.cli", " a.cli"},      {1, "3.1", " Ver:3.1"},        {2, "Run", " Status:Run"},
        {3, "ONLINE", " ONLINE"},    {4, "M-1", " Model:M-1"},      {5, "07", "Station:07"},
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        Frame()->SetStatusPane(c.pane, c.value);
        EXPECT_EQ(Pane(c.pane), c.text) << "pane " << c.pane;
    }
    const CString before = Pane(2);
    Frame()->SetStatusPane(6, "x");
    Frame()->SetStatusPane(-1, "x");
    EXPECT_EQ(Pane(2), before) << "other pane numbers change nothing";
}

TEST_F(LadShellTest, FileNewAsksForTheModelAndNamesTheProject) {
    ASSERT_TRUE(Start());
    CZephLADDERDoc* pDoc = NewProject(2);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(env.Respond().DialogCount(kModelDialog), 1);
    EXPECT_EQ(app->m_nModelIndex, 2);
    EXPECT_EQ(pDoc->m_nModelIndexDoc, 2);
    EXPECT_EQ(pDoc->m_bUntitled, 1);
    EXPECT_EQ(app->m_bDocCreated, 1);
    EXPECT_EQ(Pane(0), " None.cli");
    EXPECT_EQ(Pane(4), " Model:" + pDoc->ModelName(2));
    EXPECT_EQ(Pane(5), "Station:01") << "the project's station, not the indicator's 00";
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(g_pCurrentView, pView);
    EXPECT_TRUE(pView->GetParentFrame()->IsZoomed());
    // The project window has neither system menu nor close box.
    const DWORD style = pView->GetParentFrame()->GetStyle();
    EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-new-project.png");
}

// The model dialog's capacity-file list is the basic flag: File New on the second file (firmware 2.5 and
// below) makes a basic project of 200 lines, on the plain file a full one of 300, for the first project and
// for the one File New reuses.
TEST_F(LadShellTest, FileNewTakesTheCapacityFileChosen) {
    ASSERT_TRUE(Start());
    auto newProject = [&](int nTypFile) {
        env.Respond().Expect(kModelDialog, [nTypFile](DialogDriver& d) {
            EXPECT_EQ(::SendMessage(::GetDlgItem(d.Dialog()->GetSafeHwnd(), kTypFileCombo), CB_GETCURSEL, 0, 0), 0)
                << "a new project starts on the plain file";
            d.SelectComboIndex(kTypFileCombo, nTypFile);
            d.Ok();
        });
        Command(ID_FILE_NEW);
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    };
    for (int nTypFile : {1, 0, 1}) {
        SCOPED_TRACE(nTypFile);
        newProject(nTypFile);
        CZephLADDERView* pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(pView->m_program.m_bBasicModel, nTypFile);
        EXPECT_EQ(pView->m_program.m_nGridLines, nTypFile ? 200 : 300);
    }
}

// File New and File Open first hide the Find and Replace windows: they searched the project that goes. A File
// Open cancelled in its dialog leaves them hidden too (the hiding comes before the dialog).
TEST_F(LadShellTest, FileNewAndOpenHideTheFindAndReplaceWindows) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    auto shown = [&] {
        return std::pair<bool, bool>(pView->m_pFindDlg && pView->m_pFindDlg->IsWindowVisible(),
                                     pView->m_pReplaceDlg && pView->m_pReplaceDlg->IsWindowVisible());
    };
    Command(ID_EDIT_FIND);
    Command(ID_EDIT_REPLACE);
    ASSERT_EQ(shown(), std::make_pair(true, true));
    ASSERT_NE(NewProject(0), nullptr);
    ASSERT_EQ(ActiveView(), pView) << "File New reuses the view";
    EXPECT_EQ(shown(), std::make_pair(false, false));

    Command(ID_EDIT_FIND);
    Command(ID_EDIT_REPLACE);
    ASSERT_EQ(shown(), std::make_pair(true, true));
    env.Respond().ExpectFileDialog(std::optional<CString>());
    Command(ID_FILE_OPEN);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(ActiveView(), pView);
    EXPECT_EQ(shown(), std::make_pair(false, false));
}

// The main frame adds the project's name to its title: none before the first project, the new project's name,
// then the name of the file it was saved as.
TEST_F(LadShellTest, TheTitleNamesTheProject) {
    ASSERT_TRUE(Start());
    CString title;
    Frame()->GetWindowText(title);
    EXPECT_EQ(title, "Zeph LAD");
    ASSERT_NE(NewProject(0), nullptr);
    Frame()->GetWindowText(title);
    EXPECT_EQ(title, "Zeph LAD - [None.cli]");
    const std::string path = env.Folder() + "/plant.cli";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE_AS);
    Frame()->GetWindowText(title);
    EXPECT_EQ(title, "Zeph LAD - [plant.cli]");
}

// The relay's model identified and installed: the document takes the index, the code and a copy of the
// model table's record (the copy's own rule: Z 4, the second analog count from the first); a check only, or a
// code the brand lacks, installs nothing.
TEST_F(LadShellTest, IdentifiedModelInstallsACopyOfItsRecord) {
    ASSERT_TRUE(Start());
    CZephLADDERDoc* pDoc = NewProject(0);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_GT(pDoc->m_modelTable.size(), 3u);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    pDoc->m_modelTable[3].m_nAnalogInput = 2;
    pDoc->m_modelTable[3].m_nZ = 0;
    const int nCode = LadModelCode(3);
    pView->IdentifyModel(nCode, TRUE);
    EXPECT_EQ(pDoc->m_nModelIndexDoc, 0) << "a check only installs nothing";
    EXPECT_TRUE(pDoc->m_pModelRec->m_strName.IsEmpty());
    pView->IdentifyModel(nCode, FALSE);
    const int nIndex = pDoc->m_nModelIndexDoc;
    ASSERT_EQ(LadModelCode(nIndex), nCode);
    ASSERT_NE(pDoc->m_pModelRec, nullptr);
    EXPECT_EQ(pDoc->m_pModelRec->m_strName, pDoc->ModelName(nIndex));
    EXPECT_FALSE(pDoc->m_pModelRec->m_strName.IsEmpty());
    EXPECT_EQ(pDoc->m_pModelRec->m_nZ, 4);
    EXPECT_EQ(pDoc->m_pModelRec->m_nAnalogInput2, pDoc->m_modelTable[(size_t)nIndex].m_nAnalogInput);
    const CString strBefore = pDoc->m_pModelRec->m_strName;
    pView->IdentifyModel(0xEE, FALSE);
    EXPECT_EQ(pDoc->m_nModelIndexDoc, nIndex) << "a code outside the table installs nothing";
    EXPECT_EQ(pDoc->m_pModelRec->m_strName, strBefore);
}

TEST_F(LadShellTest, FileNewTwiceReusesTheDocumentAndCancelChangesNothing) {
    ASSERT_TRUE(Start());
    // Cancel of the first project makes none.
    env.Respond().Expect(kModelDialog, [](DialogDriver& d) { d.Cancel(); });
    Command(ID_FILE_NEW);
    EXPECT_TRUE(Docs().empty());

    CZephLADDERDoc* pDoc = NewProject(1);
    ASSERT_NE(pDoc, nullptr);
    CZephLADDERView* pView = ActiveView();
    pView->m_program.m_cells[0] = 'I';
    pDoc->SetModifiedFlag(TRUE);

    // A second New: the save question (No), then the model dialog preset to the document's model; Cancel there
    // keeps the project as it is.
    env.Respond().ExpectMessageBox("Modified", IDNO);
    int nPreset = -1;
    env.Respond().Expect(kModelDialog, [&](DialogDriver& d) {
        nPreset = static_cast<CModelSelectDlg*>(d.Dialog())->m_nModel;
        d.Cancel();
    });
    Command(ID_FILE_NEW);
    EXPECT_EQ(nPreset, 1);
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(ActiveView(), pView);
    EXPECT_EQ(pView->m_program.m_cells[0], 'I');

    // Answered: the same document and view, reset, untitled, named by 61524 without a recent entry.
    env.Respond().ExpectMessageBox("Modified", IDNO);
    ExpectModelChoice(3);
    Command(ID_FILE_NEW);
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(ActiveDoc(), pDoc);
    EXPECT_EQ(ActiveView(), pView);
    EXPECT_EQ(pView->m_program.m_cells[0], ' ');
    EXPECT_EQ(pDoc->m_bUntitled, 1);
    EXPECT_EQ(pDoc->m_nModelIndexDoc, 3);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(Pane(0), " None.cli");
    EXPECT_EQ(pView->m_nResets, 1);
    EXPECT_TRUE((*app->m_pLadRecentList)[0].IsEmpty()) << "no recent entry for the new name";
}

// File > New from the Linked Zeph on an open project: the project's save question first (Cancel keeps it and
// opens nothing), then the new project, which links through the link settings dialog, takes the place of the
// old one: one project window, the old one gone, as after File Open.
constexpr UINT kLinkSettingsDialog = kLinkComPortTemplate;

TEST_F(LadShellTest, NewFromTheLinkReplacesTheOpenProject) {
    ASSERT_TRUE(Start());
    CZephLADDERDoc* pOldDoc = NewProject(2);
    ASSERT_NE(pOldDoc, nullptr);
    CZephLADDERView* pOldView = ActiveView();
    // On the run screen: the new project shows it too, as after File Open.
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(pOldView->m_panel.m_bRunScreen, 1);
    pOldView->m_program.m_cells[0] = 'I';
    pOldDoc->SetModifiedFlag(TRUE);

    env.Respond().ExpectMessageBox("Modified", IDCANCEL);
    Command(ID_FILE_NEW_FROM_LINK);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(env.Respond().DialogCount(kLinkSettingsDialog), 0) << "Cancel opens nothing";
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(ActiveView(), pOldView);
    EXPECT_EQ(pOldView->m_program.m_cells[0], 'I');

    env.Respond().ExpectMessageBox("Modified", IDNO);
    env.Respond().Expect(kLinkSettingsDialog, [](DialogDriver& d) { d.Cancel(); });
    Command(ID_FILE_NEW_FROM_LINK);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(Docs().size(), 1u) << "the old project does not stay behind the new one";
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_NE(pView, pOldView);
    EXPECT_EQ(g_pCurrentView, pView);
    EXPECT_EQ(app->m_nModelIndex, 0);
    EXPECT_EQ(app->m_strModelName, ActiveDoc()->ModelName(0));
    EXPECT_EQ(pView->m_program.m_sysSettings[6], 0);
    EXPECT_EQ(pView->m_program.m_cells[0], ' ');
    EXPECT_TRUE(pView->GetParentFrame()->IsZoomed());
    EXPECT_EQ(pView->m_panel.m_bRunScreen, 1);
    EXPECT_FALSE(Frame()->m_wndToolBar130.GetStyle() & WS_VISIBLE) << "the run screen's bars";
}

TEST_F(LadShellTest, FileNewWithoutModelFilesShowsTheMissingFilesText) {
    ASSERT_TRUE(Start());
    const CString strOld = g_strExeDir;
    g_strExeDir = env.Folder().c_str();
    env.Respond().Expect(kMessageDialog, [](DialogDriver& d) { d.Cancel(); });
    Command(ID_FILE_NEW);
    g_strExeDir = strOld;
    EXPECT_EQ(env.Respond().DialogCount(kMessageDialog), 1);
    EXPECT_EQ(env.Respond().DialogCount(kModelDialog), 0);
    EXPECT_TRUE(Docs().empty());
}

TEST_F(LadShellTest, SaveAsWritesBeforeItRenamesAndOpenReadsItBack) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    CZephLADDERDoc* pDoc = ActiveDoc();
    std::memcpy(pView->m_program.m_cells, "I01-", 4);
    pDoc->SetModifiedFlag(TRUE);

    // A cancelled dialog: no path, still untitled, no recent entry, pane 0 unchanged.
    env.Respond().ExpectFileDialog(std::nullopt);
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(pDoc->m_bUntitled, 1);
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty() || pDoc->GetPathName() == "None.cli");
    EXPECT_TRUE((*app->m_pLadRecentList)[0].IsEmpty());
    EXPECT_TRUE(pDoc->IsModified());

    // A folder that cannot be written: nothing is renamed either.
    const std::string closed = env.Folder() + "/closed";
    std::filesystem::create_directories(closed);
    std::filesystem::permissions(closed, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(closed.c_str(), W_OK) != 0) {
        env.Respond().ExpectFileDialog(CString((closed + "/p").c_str()));
        env.Respond().ExpectMessageBox("Failed to save document.\nAccess was denied: " + closed, IDOK);
        Command(ID_FILE_SAVE_AS);
        EXPECT_EQ(pDoc->m_bUntitled, 1);
        EXPECT_TRUE((*app->m_pLadRecentList)[0].IsEmpty());
        EXPECT_TRUE(pDoc->IsModified());
    }

    // A name typed with another extension gets the project extension appended (the project addresses
    // station 12).
    pDoc->m_nStationId = 12;
    const std::string path = env.Folder() + "/plant.txt";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE_AS);
    const std::string saved = path + ".cli";
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(pDoc->GetPathName(), CString(saved.c_str()));
    EXPECT_EQ(pDoc->m_bUntitled, 0);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ((*app->m_pLadRecentList)[0], CString(saved.c_str()));
    EXPECT_EQ(Pane(0), " plant.txt.cli");

    // A second Save writes without a dialog.
    pDoc->SetModifiedFlag(TRUE);
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(pDoc->IsModified());

    // Open: the file's program in a new window, the old one gone.
    const CLadProgram program = pView->m_program;
    ExpectModelChoice(0);
    env.Respond().ExpectMessageBox("", IDNO);
    env.Respond().SetDefaultMessageBoxAnswer(IDNO);
    Command(ID_FILE_NEW);
    env.Respond().SetDefaultMessageBoxAnswer(std::nullopt);
    env.Respond().ExpectFileDialog(CString(saved.c_str()));
    Command(ID_FILE_OPEN);
    ASSERT_EQ(Docs().size(), 1u);
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_NE(ActiveView(), pView);
    EXPECT_TRUE(ActiveView()->m_program == program);
    EXPECT_EQ(ActiveDoc()->m_bUntitled, 0);
    EXPECT_EQ(Pane(0), " plant.txt.cli");
    EXPECT_EQ(ActiveDoc()->m_nStationId, 12);
    EXPECT_EQ(Pane(5), "Station:12");
}

// A save that fails says why, as any document of the framework does: "Failed to save document." and the cause
// on a second line (a folder where the file would be, a full disk, access denied, a file-size limit), or
// "Invalid filename." for a path that leads nowhere. The file on disk keeps its bytes, the project its path,
// and it stays modified; the recent-file lists still start with the file last written.
TEST_F(LadShellTest, AFailedSaveTellsItsCauseAndKeepsTheOldFile) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERDoc* pDoc = ActiveDoc();
    const std::string path = env.Folder() + "/plant.cli";
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Command(ID_FILE_SAVE_AS);
    ASSERT_TRUE(std::filesystem::exists(path));
    std::ifstream in(path, std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::memcpy(ActiveView()->m_program.m_cells, "I01-", 4);
    pDoc->SetModifiedFlag(TRUE);
    env.Respond().SetDefaultMessageBoxAnswer(IDOK);

    // Saved where a folder stands, and under a path whose folder is a file.
    const std::string folder = env.Folder() + "/folder.cli";
    std::filesystem::create_directories(folder);
    struct Case {
        std::string target;
        std::string text;
    };
    const Case onDisk[] = {
        {folder, "Failed to save document.\nAccess was denied: " + folder + "."},
        {path + "/inner.cli", "Invalid filename.\nThe path is not valid: " + path + "/inner.cli."},
    };
    for (const Case& c : onDisk) {
        SCOPED_TRACE(c.target);
        const size_t boxes = env.Respond().Boxes().size();
        env.Respond().ExpectFileDialog(CString(c.target.c_str()));
        const bool exists = std::filesystem::exists(c.target);
        if (exists) // the dialog's question whether to replace it: Yes
            env.Respond().ExpectMessageBox("already exists", IDYES);
        Command(ID_FILE_SAVE_AS);
        ASSERT_EQ(env.Respond().Boxes().size(), boxes + (exists ? 2 : 1));
        EXPECT_EQ(std::string(env.Respond().Boxes().back().text.GetString()), c.text);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(pDoc->GetPathName(), CString(path.c_str()));
        EXPECT_TRUE(pDoc->IsModified());
        // Only a file that was written goes on the recent-file lists.
        EXPECT_EQ((*app->m_pLadRecentList)[0], CString(path.c_str()));
        EXPECT_EQ((*app->m_pRecentFileList)[0], CString(path.c_str()));
        for (int i = 0; i < app->m_pLadRecentList->GetSize(); ++i)
            EXPECT_NE((*app->m_pLadRecentList)[i], CString(c.target.c_str())) << "entry " << i;
    }
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), old);

    // The causes as the write or the temporary file reports them.
    const Case causes[] = {
        {"ENOSPC", "Failed to save document.\nThe disk is full: " + path + "."},
        {"EFBIG",
         "Failed to save document.\nThe file would be larger than this system lets the program write: " +
             path + "."},
        {"EACCES", "Failed to save document.\nAccess was denied: " + path + "."},
    };
    const std::pair<int, int> errors[] = {{CFileException::diskFull, ENOSPC},
                                          {CFileException::diskFull, EFBIG},
                                          {CFileException::accessDenied, EACCES}};
    for (size_t i = 0; i < std::size(causes); ++i) {
        SCOPED_TRACE(causes[i].target);
        CFileException error(errors[i].first, errors[i].second, path.c_str());
        pDoc->ReportSaveFailure(path.c_str(), error);
        EXPECT_EQ(std::string(env.Respond().Boxes().back().text.GetString()), causes[i].text);
    }
}

// Save under a file-size limit smaller than the project (a quota set for the process, as a shell's ulimit
// does): the program lives on and says why the save failed, and the file on disk keeps its old bytes. The
// program runs in a child process, which the limit's signal would end.
TEST(LadShellFileLimit, SaveBeyondTheFileSizeLimitFailsWithItsCauseAndKeepsTheFile) {
    const int rc = testsupport::RunInChild(
        []() -> int {
            LadShellSession s;
            s.Begin();
            if (!s.Start())
                return 10;
            CZephLADDERDoc* pDoc = s.NewProject(0);
            if (!pDoc)
                return 11;
            s.env.Respond().SetDefaultMessageBoxAnswer(IDOK);
            const std::string path = s.env.Folder() + "/plant.cli";
            s.env.Respond().ExpectFileDialog(CString(path.c_str()));
            s.Command(ID_FILE_SAVE_AS);
            std::ifstream in(path, std::ios::binary);
            const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old.size() < 4096)
                return 12;
            struct rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = old.size() / 2;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 13;
            std::memcpy(s.ActiveView()->m_program.m_cells, "I01-", 4);
            pDoc->SetModifiedFlag(TRUE);
            const size_t boxes = s.env.Respond().Boxes().size();
            s.Command(ID_FILE_SAVE);
            if (s.env.Respond().Boxes().size() != boxes + 1)
                return 14;
            const CString told = s.env.Respond().Boxes().back().text;
            if (told !=
                CString(("Failed to save document.\nThe file would be larger than this system lets the "
                         "program write: " +
                         path + ".")
                            .c_str()))
                return 15;
            std::ifstream again(path, std::ios::binary);
            if (std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()) != old)
                return 16;
            if (!pDoc->IsModified())
                return 17;
            pDoc->SetModifiedFlag(FALSE);
            s.End();
            return 0;
        },
        240);
    EXPECT_EQ(rc, 0) << "a negative code is the signal that ended the program";
}

TEST_F(LadShellTest, OpenRefusesAnotherExtensionAndAcceptsAnyLetterCase) {
    ASSERT_TRUE(Start());
    const std::string path = env.Folder() + "/a.cli";
    SaveNewProjectTo(path);
    const std::string upper = env.Folder() + "/B.CLI";
    std::filesystem::copy_file(path, upper);
    const std::string other = env.Folder() + "/c.gfb";
    std::filesystem::copy_file(path, other);

    env.Respond().ExpectFileDialog(CString(other.c_str()));
    env.Respond().Expect(kMessageDialog, [](DialogDriver& d) { d.Cancel(); });
    Command(ID_FILE_OPEN);
    EXPECT_EQ(env.Respond().DialogCount(kMessageDialog), 1) << "61457";
    EXPECT_EQ(ActiveDoc()->GetPathName(), CString(path.c_str()));

    env.Respond().ExpectFileDialog(CString(upper.c_str()));
    Command(ID_FILE_OPEN);
    EXPECT_EQ(ActiveDoc()->GetPathName(), CString(upper.c_str()));
}

TEST_F(LadShellTest, ADamagedProjectIsRefusedAndTheOpenProjectStays) {
    ASSERT_TRUE(Start());
    const std::string good = env.Folder() + "/good.cli";
    SaveNewProjectTo(good);
    CZephLADDERView* pView = ActiveView();
    std::memcpy(pView->m_program.m_cells, "X01-", 4);
    const CLadProgram before = pView->m_program;
    // The saved file cut in the middle.
    const std::string cut = env.Folder() + "/cut.cli";
    {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    env.Respond().ExpectFileDialog(CString(cut.c_str()));
    env.Respond().Expect(kMessageDialog, [](DialogDriver& d) { d.Cancel(); });
    Command(ID_FILE_OPEN);
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(ActiveView(), pView);
    EXPECT_TRUE(pView->m_program == before);
    EXPECT_EQ(ActiveDoc()->GetPathName(), CString(good.c_str()));
}

// An opened project names its model everywhere: for every model of the model files, a project saved on it and
// opened after a project of another model gives the document that model's index and code, pane 4 its name,
// the run screen its code and name, and Options > Change Model opens preset on it. Right after the open Undo
// is off and the project is not modified.
TEST_F(LadShellTest, OpenedProjectsNameTheirModelEverywhere) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    const int nModels = (int)ActiveDoc()->m_modelTable.size();
    ASSERT_EQ(nModels, ActiveDoc()->m_nModelCount);
    ASSERT_GE(nModels, 31);
    std::vector<std::string> paths;
    for (int i = 0; i < nModels; ++i) {
        ASSERT_NE(NewProject(i), nullptr);
        paths.push_back(env.Folder() + "/model" + std::to_string(i) + ".cli");
        SaveAs(paths.back());
        ASSERT_TRUE(std::filesystem::exists(paths.back()));
    }
    // Each project is opened while the one before it (another model; the last made first) is open.
    for (int i = 0; i < nModels; ++i) {
        SCOPED_TRACE(paths[(size_t)i]);
        Open(paths[(size_t)i]);
        CZephLADDERDoc* pDoc = ActiveDoc();
        CZephLADDERView* pView = ActiveView();
        ASSERT_NE(pDoc, nullptr);
        ASSERT_EQ(pDoc->GetPathName(), CString(paths[(size_t)i].c_str()));
        const int nCode = LadModelCode(i) & 0xFF;
        EXPECT_EQ(pDoc->m_nModelIndexDoc, i);
        EXPECT_EQ(pDoc->m_nModelCode, nCode);
        EXPECT_EQ(pView->m_editor.m_nModelIndex, i);
        EXPECT_EQ(Pane(4), " Model:" + pDoc->ModelName(i));
        EXPECT_EQ(pView->PanelModelCode(), nCode) << "the run screen's housing";
        EXPECT_EQ(pView->PanelModelName(), pDoc->ModelName(i)) << "the run screen's model name";
        EXPECT_EQ(Pane(5), "Station:01");
        EXPECT_FALSE(pDoc->IsModified());
        EXPECT_FALSE(Update(ID_EDIT_UNDO).m_bEnabled) << "the opened program is the bottom of the undo ring";
        int nPreset = -1;
        env.Respond().Expect(kModelDialog, [&](DialogDriver& d) {
            nPreset = static_cast<CModelSelectDlg*>(d.Dialog())->m_nModel;
            d.Cancel();
        });
        Command(ID_OPTIONS_CHANGE_MODEL);
        EXPECT_EQ(nPreset, i) << "Change Model preset";
        EXPECT_EQ(pDoc->m_nModelIndexDoc, i);
        EXPECT_FALSE(pDoc->IsModified());
    }
}

// A file of random bytes named .cli is no project: File Open shows the damaged-file message and the open
// project stays as it was, under its own name.
TEST_F(LadShellTest, ARandomFileNamedCliIsRefused) {
    ASSERT_TRUE(Start());
    const std::string good = env.Folder() + "/good.cli";
    SaveNewProjectTo(good);
    CZephLADDERView* pView = ActiveView();
    const CLadProgram before = pView->m_program;
    std::mt19937 random(7104);
    for (size_t size : {14u, 100u, 7454u, 8000u, 19618u, 40000u, 150000u}) {
        SCOPED_TRACE(size);
        const std::string path = env.Folder() + "/random" + std::to_string(size) + ".cli";
        {
            std::string bytes(size, '\0');
            for (char& b : bytes)
                b = (char)(random() & 0xFF);
            std::ofstream(path, std::ios::binary) << bytes;
        }
        const CString strText = OpenRefused(path);
        EXPECT_NE(strText.Find("damaged"), -1) << strText.GetString();
        ASSERT_EQ(Docs().size(), 1u);
        EXPECT_EQ(ActiveView(), pView);
        EXPECT_TRUE(pView->m_program == before);
        EXPECT_EQ(ActiveDoc()->GetPathName(), CString(good.c_str()));
        EXPECT_EQ(Pane(0), " good.cli");
    }
}

// The header's words are each writer's own: a project saved here, its first twelve characters replaced by
// another writer's words, opens by File Open as the same program under its own name; a text whose first line
// has the header's form is still refused as damaged (it ends long before a project's blocks) and the open
// project stays.
TEST_F(LadShellTest, AProjectOpensWhateverWordsItsHeaderHolds) {
    ASSERT_TRUE(Start());
    const std::string good = env.Folder() + "/good.cli";
    SaveNewProjectTo(good);
    CZephLADDERView* pView = ActiveView();
    std::memcpy(pView->m_program.m_cells, "I01-", 4);
    ActiveDoc()->SetModifiedFlag(TRUE);
    Command(ID_FILE_SAVE);
    const CLadProgram saved = pView->m_program;
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    CString strOwn;
    strOwn.LoadString(61458);
    ASSERT_EQ(bytes.substr(0, 14), std::string(strOwn.GetString(), 14)) << "the program's own header";
    for (const char* words : {"LAD PROJECT ", "ZephLAD Ver:", "            "}) {
        SCOPED_TRACE(words);
        const std::string path = env.Folder() + "/other.cli";
        std::string other = bytes;
        other.replace(0, 12, words);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << other;
        Open(path);
        CZephLADDERView* pOpened = ActiveView();
        ASSERT_NE(pOpened, nullptr);
        EXPECT_EQ(ActiveDoc()->GetPathName(), CString(path.c_str()));
        EXPECT_TRUE(pOpened->m_program == saved);
        EXPECT_EQ(std::string(pOpened->m_program.m_cells, 4), "I01-");
    }

    const std::string text = env.Folder() + "/notes.cli";
    {
        std::string lines = "Hello world 12\n";
        while (lines.size() < 20000)
            lines += "A line of text that a user renamed to a project by mistake.\n";
        std::ofstream(text, std::ios::binary) << lines;
    }
    const CLadProgram before = ActiveView()->m_program;
    const CString strBefore = ActiveDoc()->GetPathName();
    const CString strText = OpenRefused(text);
    EXPECT_NE(strText.Find("damaged"), -1) << strText.GetString();
    EXPECT_TRUE(ActiveView()->m_program == before);
    EXPECT_EQ(ActiveDoc()->GetPathName(), strBefore);
}

// The program's own header is the header text of the resource library (string 61458, "ZephLAD Ver:28"): a new
// project holds it, every save writes it, and an opened project takes it whatever header its file had (one of
// version 27, one of version 25), so it is saved as this program's version. Offline the run screen's
// characters follow that version: 28 and up is the newer set, code 179 is glyph 179 + 485.
TEST_F(LadShellTest, EveryProjectCarriesTheProgramsOwnHeader) {
    ASSERT_TRUE(Start());
    CString strOwn;
    strOwn.LoadString(61458);
    ASSERT_EQ(strOwn.GetLength(), 14);
    const std::string own(strOwn.GetString(), 14);
    auto fileHeader = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(14, '\0');
        in.read(bytes.data(), 14);
        return bytes;
    };
    const std::string first = env.Folder() + "/first.cli";
    SaveNewProjectTo(first);
    EXPECT_EQ(std::string(ActiveView()->m_program.m_header, 14), own);
    EXPECT_EQ(fileHeader(first), own);
    EXPECT_EQ(ActiveView()->m_panel.GetHmiCellByte(179), 179 + 485) << "a new project offline";

    for (const char* other : {"LAD PROJECT 27", "QUARNLAD Ver25"}) {
        SCOPED_TRACE(other);
        std::string bytes;
        {
            std::ifstream in(first, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // A file of version 25 has no data register values: the 160 bytes before the tail's 210 go.
        if (other[13] == '5')
            bytes.erase(bytes.size() - 210 - 160, 160);
        bytes.replace(0, 14, other);
        const std::string path = env.Folder() + "/other.cli";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        Open(path);
        ASSERT_EQ(ActiveDoc()->GetPathName(), CString(path.c_str()));
        CZephLADDERView* pView = ActiveView();
        EXPECT_EQ(std::string(pView->m_program.m_header, 14), own);
        EXPECT_EQ(pView->m_panel.GetHmiCellByte(179), 179 + 485);
        ActiveDoc()->SetModifiedFlag(TRUE);
        Command(ID_FILE_SAVE);
        EXPECT_EQ(fileHeader(path), own);
    }
}

// A project whose daylight-saving block could not be right (mode 4 with a rule) opens with the block's
// message, the rule as the user rule, and the relay clock dialog at the first paint, once.
TEST_F(LadShellTest, ARepairedDaylightSavingRuleIsToldAndTheClockDialogOpens) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    const std::string path = env.Folder() + "/dst.cli";
    {
        CLadProgram p;
        p.m_nDstMode = 4;
        const int rule[5] = {3, 1, 2, 10, 4};
        std::copy(rule, rule + 5, p.m_dstRuleUser);
        ASSERT_TRUE(SaveCliFile(path.c_str(), p, CliDocFields{}));
    }
    env.Respond().ExpectMessageBox("RTC daylight saving data error !! Check !!", IDOK);
    Open(path);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(ActiveDoc()->GetPathName(), CString(path.c_str()));
    EXPECT_EQ(pView->m_program.m_nDstMode, 3);
    EXPECT_EQ(pView->m_program.m_dstRuleUser[3], 10);
    Paint(pView);
    ASSERT_NE(pView->m_pRtcDlg, nullptr) << "the relay clock dialog";
    EXPECT_TRUE(pView->m_pRtcDlg->GetSafeHwnd() && pView->m_pRtcDlg->IsWindowVisible());
    EXPECT_EQ(ActiveDoc()->m_bRtcCheckPending, 0);
    // Once: the next paint opens no second dialog.
    CRtcDlg* pFirst = pView->m_pRtcDlg.get();
    Paint(pView);
    EXPECT_EQ(pView->m_pRtcDlg.get(), pFirst);
    pView->m_pRtcDlg->DestroyWindow();
    // A sound block opens without a word.
    const std::string sound = env.Folder() + "/sound.cli";
    SaveAs(sound);
    Open(sound);
    EXPECT_EQ(ActiveDoc()->m_bRtcCheckPending, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Yes to the save question of File New, File Open or a recent file, then Cancel in the save dialog: the
// command ends there and the unsaved project stays open, unchanged and still modified.
TEST_F(LadShellTest, CancelInTheSaveOfNewOpenOrARecentFileKeepsTheProject) {
    ASSERT_TRUE(Start());
    const std::string other = env.Folder() + "/other.cli";
    SaveNewProjectTo(other);
    ASSERT_EQ((*app->m_pLadRecentList)[0], CString(other.c_str()));
    struct Case {
        const char* name;
        UINT command;
    };
    const Case cases[] = {
        {"File New", ID_FILE_NEW}, {"File Open", ID_FILE_OPEN}, {"recent file", ID_FILE_MRU_FILE1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(NewProject(1), nullptr);
        CZephLADDERView* pView = ActiveView();
        CZephLADDERDoc* pDoc = ActiveDoc();
        std::memcpy(pView->m_program.m_cells, "I05-", 4);
        pDoc->SetModifiedFlag(TRUE);
        const CLadProgram before = pView->m_program;
        const int nModelDialogs = env.Respond().DialogCount(kModelDialog);
        env.Respond().ExpectMessageBox("Modified", IDYES);
        env.Respond().ExpectFileDialog(std::nullopt); // the save dialog of the untitled project
        Command(c.command);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(env.Respond().DialogCount(kModelDialog), nModelDialogs) << "no model dialog";
        ASSERT_EQ(Docs().size(), 1u);
        EXPECT_EQ(ActiveDoc(), pDoc);
        EXPECT_EQ(ActiveView(), pView);
        EXPECT_TRUE(pView->m_program == before);
        EXPECT_TRUE(pDoc->IsModified());
        EXPECT_EQ(pDoc->m_bUntitled, 1);
        pDoc->SetModifiedFlag(FALSE);
    }
}

TEST_F(LadShellTest, RecentFilesOpenAndAnEntryThatCannotOpenIsRemoved) {
    ASSERT_TRUE(Start());
    const std::string a = env.Folder() + "/a.cli", b = env.Folder() + "/b.cli";
    SaveNewProjectTo(a);
    env.Respond().ExpectFileDialog(CString(b.c_str()));
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ((*app->m_pLadRecentList)[0], CString(b.c_str()));
    EXPECT_EQ((*app->m_pLadRecentList)[1], CString(a.c_str()));

    Command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(ActiveDoc()->GetPathName(), CString(a.c_str()));
    EXPECT_EQ(Docs().size(), 1u);

    std::filesystem::remove(b);
    env.Respond().SetDefaultMessageBoxAnswer(IDOK);
    env.Respond().OnDialog(kMessageDialog, [](DialogDriver& d) { d.Cancel(); });
    const int nIndexB = (*app->m_pLadRecentList)[0] == CString(b.c_str()) ? 0 : 1;
    Command(ID_FILE_MRU_FILE1 + nIndexB);
    for (int i = 0; i < app->m_pLadRecentList->GetSize(); ++i)
        EXPECT_NE((*app->m_pLadRecentList)[i], CString(b.c_str()));
    EXPECT_EQ(ActiveDoc()->GetPathName(), CString(a.c_str()));
}

TEST_F(LadShellTest, TheCloseQuestionClosesOnlyOnceTheProjectIsWritten) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    ActiveDoc()->SetModifiedFlag(TRUE);
    // Yes, then the save dialog cancelled: the program stays with its changes.
    env.Respond().ExpectMessageBox("Modified", IDYES);
    env.Respond().ExpectFileDialog(std::nullopt);
    Frame()->SendMessage(WM_CLOSE);
    env.Pump();
    ASSERT_NE(Frame(), nullptr);
    ASSERT_NE(ActiveDoc(), nullptr);
    EXPECT_TRUE(ActiveDoc()->IsModified());
    // Cancel keeps it too.
    env.Respond().ExpectMessageBox("Modified", IDCANCEL);
    Frame()->SendMessage(WM_CLOSE);
    env.Pump();
    ASSERT_NE(ActiveDoc(), nullptr);
    // Yes with a name: written, then closed.
    const std::string path = env.Folder() + "/closing.cli";
    env.Respond().ExpectMessageBox("Modified", IDYES);
    env.Respond().ExpectFileDialog(CString(path.c_str()));
    Frame()->SendMessage(WM_CLOSE);
    env.Pump();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(GetMainFrame(), nullptr);
}

// While a print preview is up (the frame's printing flag set) the close question of the main window is not
// asked: the document's own save question comes instead, naming the project; No closes without saving.
TEST_F(LadShellTest, ClosingDuringAPreviewAsksTheDocumentsOwnQuestion) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    ActiveDoc()->SetModifiedFlag(TRUE);
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(platform::GetActivePrintPreview(), nullptr);
    ASSERT_EQ(Frame()->m_bPrinting, 1);
    env.Respond().ExpectMessageBox("The file None.cli has been modified.", IDNO);
    Frame()->SendMessage(WM_CLOSE);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(GetMainFrame(), nullptr);
}

// A file dropped on the main window opens as the shell's open does: a project replaces the open one; a file
// of another kind shows 61457, and a folder or a pipe named as a project opens nothing, the open project
// staying.
TEST_F(LadShellTest, ADroppedProjectOpens) {
    ASSERT_TRUE(Start());
    const std::string project = env.Folder() + "/dropped.cli";
    SaveNewProjectTo(project);
    ASSERT_NE(NewProject(1), nullptr);
    const std::string other = env.Folder() + "/notes.txt";
    std::ofstream(other) << "text";
    std::filesystem::create_directories(env.Folder() + "/folder.cli");
    const std::string pipe = env.Folder() + "/pipe.cli";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    int nMessages = 0;
    env.Respond().OnDialog(kMessageDialog, [&](DialogDriver& d) {
        ++nMessages;
        d.Cancel();
    });
    CRect rc;
    Frame()->GetWindowRect(&rc);
    auto drop = [&](const std::string& path) {
        ASSERT_TRUE(platform::DropFiles(rc.CenterPoint(), {CString(path.c_str())})) << path;
        env.Pump();
    };
    for (const std::string& path : {other, env.Folder() + "/folder.cli", pipe}) {
        SCOPED_TRACE(path);
        const int nBefore = nMessages;
        drop(path);
        EXPECT_EQ(nMessages, nBefore + 1);
        ASSERT_EQ(Docs().size(), 1u);
        EXPECT_EQ(ActiveDoc()->m_nModelIndexDoc, 1) << "the open project stays";
    }
    drop(project);
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(ActiveDoc()->GetPathName(), CString(project.c_str()));
}

// A program that fails the program check (T01 coiled on two lines, as a file written elsewhere can hold it)
// is written neither by Save, nor by Save As (which asks for no name), nor by the close question's Yes, which
// keeps the program open; each time the check tells why.
TEST_F(LadShellTest, AProgramThatFailsTheCheckIsNotWritten) {
    ASSERT_TRUE(Start());
    const std::string path = env.Folder() + "/doubled.cli";
    SaveNewProjectTo(path);
    WriteTimerCoiledTwice(path, path);
    Open(path);
    ASSERT_EQ(ActiveDoc()->GetPathName(), CString(path.c_str()));
    const auto stamp = std::filesystem::last_write_time(path);
    const auto size = std::filesystem::file_size(path);
    ActiveDoc()->SetModifiedFlag(TRUE);

    env.Respond().ExpectMessageBox("T01", IDOK);
    Command(ID_FILE_SAVE);
    env.Respond().ExpectMessageBox("T01", IDOK);
    Command(ID_FILE_SAVE_AS);
    env.Respond().ExpectMessageBox("Modified", IDYES);
    env.Respond().ExpectMessageBox("T01", IDOK);
    Frame()->SendMessage(WM_CLOSE);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "no file dialog";
    ASSERT_NE(GetMainFrame(), nullptr) << "the close is cancelled";
    EXPECT_TRUE(ActiveDoc()->IsModified());
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
    EXPECT_EQ(std::filesystem::file_size(path), size);
}

// A toolbar dragged off its dock floats in a window without a close box, also when it floats a second time
// after it was docked again.
TEST_F(LadShellTest, AFloatingToolbarHasNoCloseBox) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CToolBarEx& bar = Frame()->m_wndToolBar154;
    auto floatingFrame = [&]() -> CWnd* {
        if (!bar.IsFloating() || !bar.m_pDockBar)
            return nullptr;
        return reinterpret_cast<CWnd*>(bar.m_pDockBar)->GetParent();
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Frame()->FloatControlBar(&bar, CPoint(300 + 40 * pass, 300));
        env.Pump();
        CWnd* pMini = floatingFrame();
        ASSERT_NE(pMini, nullptr);
        EXPECT_TRUE(pMini->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)));
        EXPECT_EQ(pMini->GetStyle() & WS_SYSMENU, 0u) << "no close box";
        Frame()->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
        env.Pump();
        EXPECT_FALSE(bar.IsFloating());
        EXPECT_EQ(bar.m_bMenuRemoved, 0);
    }
}

// View > Editing Toolbars hides the three bottom bars, a floating one with the window it floats in, and shows
// them again, the floating window too.
TEST_F(LadShellTest, EditingToolbarsHideAndShowAFloatingBarWithItsWindow) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CMainFrame* pFrame = Frame();
    CToolBarEx* bars[] = {&pFrame->m_wndToolBar130, &pFrame->m_wndToolBar154, &pFrame->m_wndToolBar156};
    pFrame->FloatControlBar(bars[1], CPoint(320, 300));
    env.Pump();
    ASSERT_TRUE(bars[1]->IsFloating());
    CWnd* pMini = reinterpret_cast<CWnd*>(bars[1]->m_pDockBar)->GetParent();
    ASSERT_NE(pMini, nullptr);
    ASSERT_TRUE(pMini->IsWindowVisible());
    for (const bool bShown : {false, true}) {
        SCOPED_TRACE(bShown ? "shown again" : "hidden");
        Command(ID_VIEW_EDIT_TOOLBARS);
        env.Pump();
        EXPECT_EQ(pFrame->m_bBottomBarsShown, bShown ? 1 : 0);
        for (CToolBarEx* pBar : bars)
            EXPECT_EQ(pBar->IsWindowVisible() != FALSE, bShown);
        EXPECT_EQ(pMini->IsWindowVisible() != FALSE, bShown) << "the floating bar's own window";
    }
    pFrame->DockControlBar(bars[1], AFX_IDW_DOCKBAR_BOTTOM);
    env.Pump();
}

TEST_F(LadShellTest, TheCloseQuestionsNoClosesWithoutSaving) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    ActiveDoc()->SetModifiedFlag(TRUE);
    env.Respond().ExpectMessageBox("Modified", IDNO);
    Frame()->SendMessage(WM_CLOSE);
    env.Pump();
    EXPECT_EQ(GetMainFrame(), nullptr);
}

// ---- hand-over

struct HandOverCase {
    const char* name;
    std::string text; // "@" stands for the folder of a saved project "handed.cli" and its copies
    bool bSymlink;
    int nDocs;            // documents after start-up
    const char* opened;   // the file of the open project (nullptr: none)
    int nMessages;        // message dialogs shown
};

class LadHandOverTest : public LadShellTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(LadHandOverTest, StartUpTakesTheHandOverFileAndRemovesIt) {
    const HandOverCase& c = GetParam();
    // A saved project to hand over, written by a first run of the program.
    const std::string project = env.Folder() + "/handed.cli";
    ASSERT_TRUE(Start());
    SaveNewProjectTo(project);
    Stop();
    // The same project under names File Open would refuse; the launcher hands them over all the same (it
    // chooses QuarnLAD by a path's last three letters).
    std::filesystem::copy_file(project, env.Folder() + "/handed.txt");
    std::filesystem::copy_file(project, env.Folder() + "/plant1cli");

    std::string text = c.text;
    if (auto at = text.find('@'); at != std::string::npos)
        text.replace(at, 1, env.Folder());
    if (c.bSymlink) {
        const std::string target = env.Folder() + "/target.ini";
        std::ofstream(target) << text;
        std::filesystem::create_symlink(target, HandOverPath());
    } else if (!text.empty()) {
        WriteHandOver(text);
    }
    if (text.rfind("0", 0) == 0)
        ExpectModelChoice(0);
    env.Respond().OnDialog(kMessageDialog, [](DialogDriver& d) { d.Cancel(); });
    ASSERT_TRUE(Start());
    EXPECT_EQ((int)Docs().size(), c.nDocs);
    if (c.opened) {
        ASSERT_NE(ActiveDoc(), nullptr);
        EXPECT_EQ(ActiveDoc()->GetPathName(), CString((env.Folder() + "/" + c.opened).c_str()));
        // The project opens as the document opens it: status pane 0 names the file, not its folder.
        EXPECT_EQ(Pane(0), CString(" ") + c.opened);
    }
    EXPECT_EQ(env.Respond().DialogCount(kMessageDialog), c.nMessages);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(HandOverPath()))) << "removed";
    if (c.bSymlink) {
        EXPECT_TRUE(std::filesystem::exists(env.Folder() + "/target.ini")) << "a link is removed, not followed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LadHandOverTest,
    ::testing::Values(HandOverCase{"None", "", false, 0, nullptr, 0},
                      HandOverCase{"New", "0\n", false, 1, nullptr, 0},
                      HandOverCase{"Open", "1\n@/handed.cli\n", false, 1, "handed.cli", 0},
                      HandOverCase{"OpenCrLf", "1\r\n@/handed.cli\r\n", false, 1, "handed.cli", 0},
                      HandOverCase{"NameWithoutDot", "1\r\n@/plant1cli\r\n", false, 1, "plant1cli", 0},
                      HandOverCase{"OtherExtension", "1\n@/handed.txt\n", false, 1, "handed.txt", 0},
                      HandOverCase{"NoFile", "1\n@/gone.cli\n", false, 0, nullptr, 1},
                      HandOverCase{"RelativePath", "1\nhanded.cli\n", false, 0, nullptr, 1},
                      HandOverCase{"SymbolicLink", "1\n@/handed.cli\n", true, 0, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The launcher writes its request and starts QuarnLAD for a path ending in the letters cli, dot or not: a
// project saved as "plant1cli" opens as itself, with no "Can Not Open This Kind of File!".
TEST_F(LadShellTest, TheLaunchersRequestOpensAProjectNamedWithoutADot) {
    const std::string project = env.Folder() + "/plant1cli";
    ASSERT_TRUE(Start());
    SaveNewProjectTo(env.Folder() + "/plant1.cli");
    Stop();
    std::filesystem::rename(env.Folder() + "/plant1.cli", project);
    ASSERT_EQ(handover::WriteHandOverFile(HandOverAction::Open, CString(project.c_str())),
              handover::HandOverWrite::Written);
    env.Respond().OnDialog(kMessageDialog, [](DialogDriver& d) { d.Cancel(); });
    ASSERT_TRUE(Start());
    EXPECT_EQ(env.Respond().DialogCount(kMessageDialog), 0);
    ASSERT_EQ(Docs().size(), 1u);
    ASSERT_NE(ActiveDoc(), nullptr);
    EXPECT_EQ(ActiveDoc()->GetPathName(), CString(project.c_str()));
    EXPECT_EQ(Pane(0), " plant1cli");
    EXPECT_FALSE(HandOverLeft());
}

// ---- keyboard

// The system's language as LANG gives it for a while (LC_ALL and LC_MESSAGES, which go before it, unset), and
// the variables put back.
class SystemLang {
public:
    explicit SystemLang(const char* lang) {
        for (auto& [name, old] : m_saved)
            if (const char* v = std::getenv(name))
                old = v;
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", lang, 1);
    }
    ~SystemLang() {
        for (auto& [name, old] : m_saved)
            if (old)
                setenv(name, old->c_str(), 1);
            else
                unsetenv(name);
    }

private:
    std::pair<const char*, std::optional<std::string>> m_saved[3] = {
        {"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
};

// On a Chinese system (primary language 4) the program makes the keyboard a US English one as it starts, so
// the ladder's letter keys reach the view instead of a Chinese input method; elsewhere the keyboard stays the
// system's own. Each start is a new process: it begins on the system's layout.
TEST_F(LadShellTest, AChineseSystemTakesTheKeyboardAsUsEnglishFromTheStart) {
    struct Case {
        const char* lang;
        bool bUs;
        ULONG_PTR layout;
    } cases[] = {
        {"zh_CN.UTF-8", true, 0x04090409},
        {"zh_TW.UTF-8", true, 0x04090409},
        {"en_US.UTF-8", false, 0x04090409},
        {"de_DE.UTF-8", false, 0x04090409},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        SystemLang lang(c.lang);
        platform::ResetLocaleSettings();
        ASSERT_TRUE(Start());
        EXPECT_EQ(platform::UsesPlainUsKeyboard(), c.bUs);
        EXPECT_EQ(GetKeyboardLayout(0), reinterpret_cast<HKL>(c.layout));
        Stop();
    }
    platform::ResetLocaleSettings();
}

// ---- command line

// A project named on the command line opens once the font file is open: its view finds the relay's built-in
// characters read from it. Glyph 0 is GB2312 D6 C3 at ((0xD6 - 0xA1) * 94 + (0xC3 - 0xA1)) * 32 = 160512,
// glyph 95 is C3 E8 at ((0xC3 - 0xA1) * 94 + (0xE8 - 0xA1)) * 32 = 104544.
TEST_F(LadShellTest, ACommandLineProjectFindsTheFontFilesCharacters) {
    const std::string project = env.Folder() + "/plant.cli";
    ASSERT_TRUE(Start());
    SaveNewProjectTo(project);
    Stop();
    testsupport::ForgetBuiltinGlyphs();
    ASSERT_TRUE(Start({"/dde", CString(project.c_str())}));
    ASSERT_NE(ActiveDoc(), nullptr);
    EXPECT_EQ(ActiveDoc()->GetPathName(), CString(project.c_str()));
    const std::vector<BYTE> first = testsupport::FontFilePattern(160512);
    ASSERT_EQ(first.size(), 32u);
    ASSERT_NE(first, std::vector<BYTE>(32, 0));
    EXPECT_EQ(testsupport::BuiltinGlyph(0), first);
    EXPECT_EQ(testsupport::BuiltinGlyph(95), testsupport::FontFilePattern(104544));
}

// A project path without the shell's open switch opens nothing: the program is up with its empty main frame.
TEST_F(LadShellTest, ACommandLinePathWithoutTheOpenSwitchOpensNothing) {
    const std::string project = env.Folder() + "/plant.cli";
    ASSERT_TRUE(Start());
    SaveNewProjectTo(project);
    Stop();
    for (const char* argument : {project.c_str(), "plant.cli"}) {
        SCOPED_TRACE(argument);
        const std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(env.Folder());
        const BOOL started = Start({CString(argument)});
        std::filesystem::current_path(old);
        ASSERT_TRUE(started);
        EXPECT_TRUE(Docs().empty());
        ASSERT_NE(Frame(), nullptr);
        EXPECT_TRUE(Frame()->IsWindowVisible());
        Stop();
    }
}

// A relative path is the current folder's, "." and ".." taken out: the document, pane 0 and both recent lists
// keep the project's own full path, so that the recent entry opens it again from anywhere, and the same file
// opened by File Open later takes the same entry.
TEST_F(LadShellTest, ARelativeCommandLinePathIsKeptInFull) {
    struct Case {
        const char* from; // the folder the program starts in, below the session's
        const char* argument;
        const char* project; // the project, below the session's folder
    };
    const Case cases[] = {
        {"my plants", "line 2.cli", "my plants/line 2.cli"},
        {"start", "src/../work/first.cli", "start/work/first.cli"},
        {"start/src", "./.././work/./first.cli", "start/work/first.cli"},
    };
    const std::filesystem::path session = env.Folder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const std::filesystem::path project = session / c.project;
        std::filesystem::create_directories(session / c.from);
        std::filesystem::create_directories(session / "start" / "src");
        std::filesystem::create_directories(project.parent_path());
        const CString full = CString(project.c_str());
        if (!std::filesystem::exists(project)) {
            ASSERT_TRUE(Start());
            SaveNewProjectTo(project.string());
            Stop();
        }
        const std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(session / c.from);
        const BOOL started = Start({"/dde", c.argument});
        std::filesystem::current_path(old);
        ASSERT_TRUE(started);
        ASSERT_NE(ActiveDoc(), nullptr);
        EXPECT_EQ(ActiveDoc()->GetPathName(), full);
        EXPECT_EQ(Pane(0), " " + full);
        EXPECT_EQ((*app->m_pLadRecentList)[0], full);
        EXPECT_EQ((*app->m_pRecentFileList)[0], full);

        Open(project.string());
        EXPECT_EQ(ActiveDoc()->GetPathName(), full);
        const CString name = CString("/") + project.filename().c_str();
        int nEntries = 0;
        for (int i = 0; i < app->m_pLadRecentList->GetSize(); ++i)
            nEntries += (*app->m_pLadRecentList)[i].Right(name.GetLength()) == name ? 1 : 0;
        EXPECT_EQ(nEntries, 1) << "one entry for the one file";
        Stop();
    }
}

// File Open and Save As start in the folder of the file last chosen in either, not in the folder the
// program was started in: a name typed there without a folder is that folder's.
TEST_F(LadShellTest, FileDialogsStartInTheFolderLastUsed) {
    const std::filesystem::path plantA = std::filesystem::path(env.Folder()) / "plant a";
    const std::filesystem::path plantB = std::filesystem::path(env.Folder()) / "plant b";
    std::filesystem::create_directories(plantA);
    std::filesystem::create_directories(plantB);
    ASSERT_TRUE(Start());
    SaveNewProjectTo((plantA / "one.cli").string());
    ASSERT_NE(std::filesystem::current_path(), plantA);

    // Save As shows plant a; "two.cli" typed there is written there.
    CString shown;
    env.Respond().ExpectFileDialog([&](const platform::FileDialogRequest& r) -> std::optional<CString> {
        shown = r.startFolder;
        return CString("two.cli");
    });
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(shown, CString(plantA.c_str()));
    EXPECT_TRUE(std::filesystem::exists(plantA / "two.cli"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "two.cli"));
    EXPECT_EQ(ActiveDoc()->GetPathName(), CString((plantA / "two.cli").c_str()));

    // A project saved in plant b: File Open starts there, and "two.cli" typed there is plant b's.
    SaveAs((plantB / "three.cli").string());
    std::filesystem::copy_file(plantA / "two.cli", plantB / "two.cli");
    env.Respond().ExpectFileDialog([&](const platform::FileDialogRequest& r) -> std::optional<CString> {
        shown = r.startFolder;
        return CString("two.cli");
    });
    Command(ID_FILE_OPEN);
    EXPECT_EQ(shown, CString(plantB.c_str()));
    EXPECT_EQ(ActiveDoc()->GetPathName(), CString((plantB / "two.cli").c_str()));
}

// A new user's first Save As of a new project (no recent project, the program started from a folder that
// holds no project, as ./start.sh in a terminal or the launcher leaves it) starts in the user's documents
// folder, and a name typed there without a folder is saved there.
TEST_F(LadShellTest, AFirstSaveAsStartsInTheDocumentsFolderNotWhereTheProgramWasStarted) {
    const quarn::test::FirstRunFolders folders(env.Folder());
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CString shown;
    env.Respond().ExpectFileDialog([&](const platform::FileDialogRequest& r) -> std::optional<CString> {
        shown = r.startFolder;
        return CString("fan.cli");
    });
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(shown, CString(folders.documents.c_str()));
    EXPECT_TRUE(std::filesystem::exists(folders.documents / "fan.cli"));
    EXPECT_FALSE(std::filesystem::exists(folders.startedIn / "fan.cli"));
    EXPECT_EQ(ActiveDoc()->GetPathName(), CString((folders.documents / "fan.cli").c_str()));
}

// A path that holds no project gets its message; the start with that project has then failed, so the program
// ends (InitInstance reports no start, as QuarnFBD's does), opens no project and leaves the file as it was.
TEST_F(LadShellTest, ACommandLinePathWithoutAProjectIsReportedAndTheStartEnds) {
    const std::string folder = env.Folder();
    std::ofstream(folder + "/notes.txt") << "not a project";
    std::ofstream(folder + "/damaged.cli", std::ios::binary) << "LAD?";
    std::filesystem::create_directories(folder + "/folder.cli");
    struct Case {
        std::vector<CString> args;
        std::string text;
    };
    const Case cases[] = {
        {{"/dde", CString((folder + "/gone.cli").c_str())}, folder + "/gone.cli was not found."},
        {{"/dde", CString((folder + "/folder.cli").c_str())}, folder + "/folder.cli was not found."},
        {{"/dde", CString((folder + "/notes.txt").c_str())}, "Can Not Open This Kind of File!"},
        {{"/dde", CString((folder + "/damaged.cli").c_str())},
         "This file is damaged or is not a LAD project file.\nIt was not opened."},
    };
    CString strShown;
    env.Respond().OnDialog(kMessageDialog, [&](DialogDriver& d) {
        strShown = static_cast<CMessageDlg*>(d.Dialog())->m_strText;
        d.Cancel();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args.back()));
        strShown.Empty();
        const int before = env.Respond().DialogCount(kMessageDialog);
        EXPECT_FALSE(Start(c.args)) << "the start ends";
        EXPECT_EQ(env.Respond().DialogCount(kMessageDialog), before + 1);
        EXPECT_EQ(std::string(strShown), c.text);
        EXPECT_TRUE(Docs().empty());
        Stop();
    }
    std::ifstream damaged(folder + "/damaged.cli", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(damaged), std::istreambuf_iterator<char>()), "LAD?");
}

// ---- element help

struct HelpCase {
    const char* cells; // the first 16 bytes of line 0
    int column;
    const char* topic; // nullptr: the start page
};

TEST_F(LadShellTest, ElementHelpOpensTheTopicOfTheSelectedCell) {
    const HelpCase cases[] = {
        {"I01-X02-Z03- MU1", 0, "::/LadderToolsBar.htm#I"}, {"I01-T02-Z03- MU1", 2, "::/FunctionBlock.htm#T"},
        {"I01-T02-D03- MU1", 4, "::/LadderToolsBar.htm#D"}, {"i01-T02-D03- MU1", 0, nullptr}, {"I01-T02-Z03-MU01", 6, "::/FunctionBlock.htm#MU"},
        {"I01-T02-Z03-ASU1", 6, "::/FunctionBlock.htm#AS"}, {"I01-T02-Z03-PI01", 6, "::/FunctionBlock.htm#PID"},
        {"I01-T02-Z03- H01", 6, "::/FunctionBlock.htm#HMI"}, {"I01-T02-Z03- Q01", 6, "::/LadderToolsBar.htm#Q"},
        {"I01-T02-Z03- S01", 6, "::/FunctionBlock.htm#shift"}, {"I01-T02-Z03- Q01", 8, nullptr},
        {"I01-T02-Z03- Q01", 10, nullptr}, {"---- --- --- Q01", 0, nullptr},
    };
    std::vector<platform::ShellOpenRequest> opened;
    platform::SetShellOpenHook([&](const platform::ShellOpenRequest& r) {
        opened.push_back(r);
        return true;
    });
    ASSERT_TRUE(Start());
    env.Respond().OnDialog(kMessageDialog, [](DialogDriver& d) { d.Cancel(); });
    // Without a project: the start page of the help folder beside the program.
    platform::test::PressKey(VK_F1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].target.find("help/QuarnLAD/index.html"), std::string::npos) << opened[0].target;
    EXPECT_EQ(env.Respond().DialogCount(kMessageDialog), 0);
    // A program folder without the help folder: 61502 instead.
    opened.clear();
    const CString strOld = g_strExeDir;
    g_strExeDir = env.Folder().c_str();
    platform::test::PressKey(VK_F1);
    g_strExeDir = strOld;
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(env.Respond().DialogCount(kMessageDialog), 1);
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    for (const HelpCase& c : cases) {
        opened.clear();
        const int nMessages = env.Respond().DialogCount(kMessageDialog);
        std::memcpy(pView->m_program.m_cells, c.cells, 16);
        std::memset(pView->m_editor.m_cellSel, 0, sizeof pView->m_editor.m_cellSel);
        pView->m_editor.m_cellSel[c.column][0] = 1;
        Command(ID_ELEMENT_HELP);
        if (c.topic) {
            ASSERT_EQ(opened.size(), 1u) << c.cells << " column " << c.column;
            const std::string& target = opened[0].target;
            std::string page = c.topic + 3; // "LadderToolsBar.htm#I"
            page = page.substr(0, page.find('#'));
            EXPECT_NE(target.find("help/QuarnLAD/" + page), std::string::npos) << target;
            EXPECT_NE(target.find(std::string(std::strchr(c.topic, '#'))), std::string::npos) << target;
        } else {
            ASSERT_EQ(opened.size(), 1u) << c.cells << " column " << c.column;
            EXPECT_NE(opened[0].target.find("help/QuarnLAD/index.html"), std::string::npos) << "the start page";
        }
        EXPECT_EQ(env.Respond().DialogCount(kMessageDialog), nMessages);
    }
    // A continuation (comment) row opens the start page.
    opened.clear();
    pView->m_program.m_lineFlags[0] = 1;
    Command(ID_ELEMENT_HELP);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].target.find("help/QuarnLAD/index.html"), std::string::npos);
    platform::SetShellOpenHook(nullptr);
}

// Under the brand text "QZR" the element help command (menu and toolbar) is greyed, while F1 still opens the
// topic of the selected cell; under the build's own brand the command is offered.
TEST_F(LadShellTest, UnderTheBrandQzrTheElementHelpCommandIsGreyedAndF1StillHelps) {
    std::vector<platform::ShellOpenRequest> opened;
    platform::SetShellOpenHook([&](const platform::ShellOpenRequest& r) {
        opened.push_back(r);
        return true;
    });
    ASSERT_TRUE(Start());
    // A project whose line 0 begins with the contact I01; opened, its first cell is the one selected.
    const std::string path = env.Folder() + "/i01.cli";
    {
        CLadProgram program;
        std::memcpy(program.m_cells, "I01-", 4);
        ASSERT_TRUE(SaveCliFile(path.c_str(), program, CliDocFields{}));
    }
    Open(path);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    bool bEnabled = false, bHandled = false;
    ProbeCommand(ID_ELEMENT_HELP, bEnabled, bHandled);
    EXPECT_TRUE(bEnabled) << "the build's own brand";

    // The brand pack searched first, the library after it.
    platform::SetOwnResourcePackPath(QUARN_BIN_DIR "/laddll.dll");
    const HINSTANCE hLibrary = AfxGetResourceHandle();
    const HINSTANCE hPack = LoadLibrary(QUARN_LAD_APP_BRAND_QZR_PACK);
    ASSERT_NE(hPack, nullptr);
    AfxSetResourceHandle(hPack);
    CString strBrand;
    strBrand.LoadString(IDS_BRAND_WORD);
    EXPECT_EQ(strBrand, "QZR");
    ProbeCommand(ID_ELEMENT_HELP, bEnabled, bHandled);
    EXPECT_FALSE(bEnabled) << "greyed under QZR";
    pView->SetFocus();
    platform::test::PressKey(VK_F1);
    ASSERT_EQ(opened.size(), 1u) << "F1 helps in every brand";
    EXPECT_NE(opened[0].target.find("help/QuarnLAD/LadderToolsBar.htm"), std::string::npos) << opened[0].target;
    EXPECT_NE(opened[0].target.find("#I"), std::string::npos) << opened[0].target;
    AfxSetResourceHandle(hLibrary);
    FreeLibrary(hPack);
    platform::SetOwnResourcePackPath(QUARN_BIN_DIR "/QuarnLAD.res");
    platform::SetShellOpenHook(nullptr);
}

TEST(LadHelpTopics, EveryKeyHasItsTopic) {
    const std::pair<const char*, const char*> rows[] = {
        {"I", "::/LadderToolsBar.htm#I"}, {"X", "::/LadderToolsBar.htm#X"}, {"Z", "::/LadderToolsBar.htm#Z"},
        {"Q", "::/LadderToolsBar.htm#Q"}, {"Y", "::/LadderToolsBar.htm#Y"}, {"M", "::/LadderToolsBar.htm#M"},
        {"N", "::/LadderToolsBar.htm#N"}, {"D", "::/LadderToolsBar.htm#D"}, {"T", "::/FunctionBlock.htm#T"},
        {"C", "::/FunctionBlock.htm#C"},  {"R", "::/FunctionBlock.htm#R"},  {"G", "::/FunctionBlock.htm#G"},
        {"H", "::/FunctionBlock.htm#HMI"}, {"P", "::/FunctionBlock.htm#PWM"}, {"L", "::/FunctionBlock.htm#link"},
        {"AS", "::/FunctionBlock.htm#AS"}, {"MD", "::/FunctionBlock.htm#MD"}, {"MX", "::/FunctionBlock.htm#MX"},
        {"AR", "::/FunctionBlock.htm#AR"}, {"DR", "::/FunctionBlock.htm#DR"}, {"MU", "::/FunctionBlock.htm#MU"},
        {"PI", "::/FunctionBlock.htm#PID"}, {"S", "::/FunctionBlock.htm#shift"},
    };
    // Each topic is a page of the help folder beside the program, with its anchor.
    const std::string folder = std::string(QUARN_BIN_DIR) + "/help/QuarnLAD";
    for (const auto& [key, topic] : rows) {
        EXPECT_STREQ(ElementHelpTopic(key), topic) << key;
        std::string page = std::string(topic).substr(3); // after "::/"
        const std::string anchor = page.substr(page.find('#') + 1);
        page.resize(page.find('#'));
        std::ifstream in(folder + "/" + page);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty()) << page << " is missing";
        EXPECT_NE(text.find("id=\"" + anchor + "\""), std::string::npos) << key << ": no anchor " << anchor;
    }
    EXPECT_EQ(ElementHelpTopic("i"), nullptr);
    EXPECT_EQ(ElementHelpTopic(""), nullptr);
    EXPECT_EQ(ElementHelpTopic("-"), nullptr);
}

// ---- messages and window entries

TEST_F(LadShellTest, UserMessageOneEndsTheMonitorOfTheActiveView) {
    ASSERT_TRUE(Start());
    // Without a project nothing happens.
    Frame()->SendMessage(WM_USER_STOP_MONITOR, 0, 0);
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const int nLayouts = pView->m_panel.m_nLayoutCalls;
    Frame()->SendMessage(WM_USER_STOP_MONITOR, 0, 0);
    EXPECT_EQ(pView->m_panel.m_nLayoutCalls, nLayouts) << "not monitoring: nothing";
    pView->m_session.m_bMonitor = 1;
    pView->m_session.m_bCommPoll = 1;
    Frame()->SendMessage(WM_USER_STOP_MONITOR, 0, 0);
    EXPECT_EQ(pView->m_session.m_bMonitor, 0);
    // The monitor's end lays the panel out for the relay at rest, the frame once more.
    EXPECT_EQ(pView->m_panel.m_nLayoutCalls, nLayouts + 2);
    EXPECT_EQ(Pane(3), " ONLINE");
    pView->m_session.m_bCommPoll = 0;
    Frame()->SendMessage(WM_USER_LINK_STATE, 0, 0);
    EXPECT_EQ(Pane(3), " OFFLINE");
}

// The relay link posts its "Communication Error!!!" to the main frame (WM_USER+11, a heap string in wParam):
// the frame shows it in the program's message dialog, a second one while the first is on screen is dropped,
// and the frame frees both (a leak the address sanitizer's run reports otherwise).
TEST_F(LadShellTest, PostedTextsAreShownOnceAtATimeAndFreed) {
    ASSERT_TRUE(Start());
    HWND hFrame = Frame()->GetSafeHwnd();
    ::PostMessage(hFrame, WM_USER_SHOW_MESSAGE, (WPARAM) new CString("Communication Error!!!"), 0);
    ::PostMessage(hFrame, WM_USER_SHOW_MESSAGE, (WPARAM) new CString("Brand ID error"), 0);
    std::vector<CString> shown;
    env.Respond().OnDialog(kMessageDialog, [&](DialogDriver& d) {
        shown.push_back(static_cast<CMessageDlg*>(d.Dialog())->m_strText);
        env.Pump(); // the second text arrives while the first is on screen
        d.End(IDOK);
    });
    env.Pump();
    EXPECT_EQ(shown, (std::vector<CString>{"Communication Error!!!"}));
    EXPECT_EQ(Frame()->m_bShowingMessage, 0);
}

TEST_F(LadShellTest, CtrlF4DoesNothingAndTheWheelScrollsByRows) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    CFrameWnd* pChild = pView->GetParentFrame();
    pView->SetFocus();
    platform::test::PressKey(VK_F4, platform::test::kCtrl);
    EXPECT_EQ(ActiveView(), pView);
    EXPECT_TRUE(pChild->GetSafeHwnd() != nullptr);
    MSG ctrlF4{pView->GetSafeHwnd(), WM_KEYDOWN, VK_F4, 0};
    platform::test::KeyDown(VK_CONTROL);
    EXPECT_TRUE(pView->PreTranslateMessage(&ctrlF4));
    platform::test::KeyUp(VK_CONTROL);
    EXPECT_FALSE(pView->PreTranslateMessage(&ctrlF4)) << "F4 alone reaches the editor";
    // The project window has no system menu: its maximised frame puts no box or buttons on the menu bar, and
    // Alt+- opens no menu.
    const HWND hMain = Frame()->GetSafeHwnd();
    RECT part{};
    for (UINT nCommand : {(UINT)SC_KEYMENU, (UINT)SC_MINIMIZE, (UINT)SC_RESTORE, (UINT)SC_CLOSE})
        EXPECT_FALSE(platform::ui::MenuBarChildPartRect(hMain, nCommand, &part)) << nCommand;
    int menus = 0;
    platform::SetPopupMenuHook([&](const platform::PopupMenuRequest&) -> std::optional<UINT> {
        ++menus;
        return 0;
    });
    pView->SetFocus();
    platform::test::PressKey(VK_OEM_MINUS, platform::test::kAlt);
    env.Pump();
    platform::SetPopupMenuHook(nullptr);
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(ActiveView(), pView);

    const POINT centre = platform::test::Centre(pView->GetSafeHwnd());
    platform::test::Wheel(pView->GetSafeHwnd(), centre, -120);
    EXPECT_EQ(pView->GetScrollPosition().y, kRowPixels);
    platform::test::Wheel(pView->GetSafeHwnd(), centre, -120);
    platform::test::Wheel(pView->GetSafeHwnd(), centre, 120);
    EXPECT_EQ(pView->GetScrollPosition().y, kRowPixels) << "a turn away from the user scrolls up a row";
    platform::test::KeyDown(VK_CONTROL);
    EXPECT_FALSE(pView->OnMouseWheel(MK_CONTROL, -120, CPoint(0, 0))) << "with Ctrl held it does nothing";
    platform::test::KeyUp(VK_CONTROL);
    EXPECT_EQ(pView->GetScrollPosition().y, kRowPixels);
}

// A wheel turn over the coil column scrolls a row and then marks the row now under the pointer for its block
// detail, every other row's mark cleared; a comment row under the pointer gets none.
TEST_F(LadShellTest, TheWheelOverTheCoilColumnMarksTheRowNowUnderThePointer) {
    ASSERT_TRUE(Start());
    // Display row 3 is a comment row.
    const std::string path = env.Folder() + "/comment-row.cli";
    {
        CLadProgram program;
        program.m_lineFlags[3] = 1;
        ASSERT_TRUE(SaveCliFile(path.c_str(), program, CliDocFields{}));
    }
    Open(path);
    CZephLADDERView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->GetScrollPosition(), CPoint(0, 0));
    const HWND hView = pView->GetSafeHwnd();
    // The coil column: (x - x0 + 20) / 62 = 6; the pointer on display row 2 before the turn (y = 20 + 62 x 2 + 31).
    const POINT pointer{pView->GridLeft() + 383, 20 + 2 * kRowPixels + 31};
    CRect client;
    pView->GetClientRect(&client);
    ASSERT_TRUE(client.PtInRect(pointer));
    auto hovered = [&] {
        std::vector<int> rows;
        for (int r = 0; r < kDisplayRows; ++r)
            if (pView->m_editor.m_rows.hover[(size_t)r])
                rows.push_back(r);
        return rows;
    };
    // One row down: the pointer rests on row 3, the comment row.
    platform::test::Wheel(hView, pointer, -120);
    EXPECT_EQ(pView->GetScrollPosition().y, kRowPixels);
    EXPECT_EQ(hovered(), std::vector<int>{}) << "a comment row has no block detail";
    // Another row down: row 4 alone.
    platform::test::Wheel(hView, pointer, -120);
    EXPECT_EQ(pView->GetScrollPosition().y, 2 * kRowPixels);
    EXPECT_EQ(hovered(), std::vector<int>{4});
    // Back up a row: row 3 again, nothing marked.
    platform::test::Wheel(hView, pointer, 120);
    EXPECT_EQ(hovered(), std::vector<int>{});
    // Off the coil column (the first contact): nothing marked.
    platform::test::Wheel(hView, POINT{pView->GridLeft() + 11, pointer.y}, -120);
    EXPECT_EQ(hovered(), std::vector<int>{});
}

TEST_F(LadShellTest, VerticalScrollMovesByRowsAndInvalidatesThreeStrips) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    pView->m_editor.m_rcLadder = CRect(0, 0, 1200, 700);
    pView->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(pView->GetScrollPosition().y, 62);
    pView->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 200), 0);
    EXPECT_EQ(pView->GetScrollPosition().y, 186) << "rounded down to a row";
    pView->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(pView->GetScrollPosition().y, 0);
    pView->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_GT(pView->GetScrollPosition().y, 0);
    pView->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);

    // Four-cell lines on a 1200-pixel ladder area: x0 = 400.
    pView->ScrollToPosition(CPoint(0, 0));
    CRect strips[3];
    pView->StripsToInvalidate(strips);
    EXPECT_EQ(strips[0], CRect(382, 20, 813, 700));
    EXPECT_EQ(strips[1], CRect(340, 20, 375, 700));
    EXPECT_EQ(strips[2], CRect(816, 20, 1126, 700));
    // Six-cell lines: x0 = 400 - 100; below 800 pixels a third.
    pView->m_program.m_bWideLines = 1;
    pView->StripsToInvalidate(strips);
    EXPECT_EQ(strips[0], CRect(282, 20, 961, 700));
    EXPECT_EQ(strips[2], CRect(964, 20, 1273, 700));
    pView->m_editor.m_rcLadder = CRect(0, 0, 600, 700);
    EXPECT_EQ(pView->GridLeft(), 200);
    pView->m_program.m_bWideLines = 0;
}

TEST_F(LadShellTest, RunScreenSwitchHidesTheEditingBarsAndStartsTheBlink) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    pView->m_session.m_bMonitor = 1;
    const int nLayouts = pView->m_panel.m_nLayoutCalls;
    Command(ID_VIEW_RUN_SCREEN);
    EXPECT_EQ(pView->m_panel.m_bRunScreen, 1);
    EXPECT_EQ(pView->m_panel.m_nLayoutCalls, nLayouts + 1);
    EXPECT_FALSE(BarVisible(Frame()->m_wndToolBar130));
    EXPECT_FALSE(BarVisible(Frame()->m_wndToolBar154));
    EXPECT_FALSE(BarVisible(Frame()->m_wndToolBar156));
    EXPECT_TRUE(BarVisible(Frame()->m_wndToolBar128));
    bool bBlink = false, bStart = false, bPoll = false;
    for (const auto& t : platform::GetTimers())
        if (t.hwnd == pView->GetSafeHwnd()) {
            bBlink |= t.id == kTimerPanelBlink;
            bStart |= t.id == kTimerMonitorStart;
            bPoll |= t.id == kTimerLinkPoll;
        }
    EXPECT_TRUE(bBlink);
    EXPECT_TRUE(bStart) << "monitoring: timer 15 in place of the link poll";
    EXPECT_FALSE(bPoll);
    // Again: nothing more.
    Command(ID_VIEW_RUN_SCREEN);
    EXPECT_EQ(pView->m_panel.m_nLayoutCalls, nLayouts + 1);
    // The wheel does nothing on the run screen.
    EXPECT_TRUE(pView->OnMouseWheel(0, -120, CPoint(0, 0)));
    Command(ID_VIEW_LADDER);
    EXPECT_EQ(pView->m_panel.m_bRunScreen, 0);
    EXPECT_TRUE(BarVisible(Frame()->m_wndToolBar130));
    pView->m_session.m_bMonitor = 0;
}

// File Open and a recent file taken on the run screen show the run screen on the project opened, also when its
// program fails the program check (T01 coiled on two lines, as a file written elsewhere can hold it): the
// editing bars the run screen hid stay hidden and the blink (timer 10) runs at 400 ms. The check is the run
// screen command's own: View > Ladder, then View > Run Screen on that project tells the double use and stays.
TEST_F(LadShellTest, OpenFromTheRunScreenShowsTheRunScreenWhateverTheProgram) {
    ASSERT_TRUE(Start());
    const std::string good = env.Folder() + "/good.cli", doubled = env.Folder() + "/doubled.cli";
    SaveNewProjectTo(good);
    WriteTimerCoiledTwice(good, doubled);
    auto blinkPeriod = [](CZephLADDERView* pView) {
        for (const auto& t : platform::GetTimers(pView->GetSafeHwnd()))
            if (t.id == kTimerPanelBlink)
                return t.period;
        return 0u;
    };
    const struct {
        const char* how;
        std::function<void()> open;
    } ways[] = {
        {"File Open", [&] { Open(doubled); }},
        {"a recent file", [&] {
             // File Open put it on the list.
             for (int i = 0; i < app->m_pLadRecentList->GetSize(); ++i)
                 if ((*app->m_pLadRecentList)[i] == CString(doubled.c_str()))
                     Command(ID_FILE_MRU_FILE1 + i);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        if (ActiveDoc()->GetPathName() != CString(good.c_str())) {
            env.Respond().ExpectMessageBox("Modified", IDNO); // View > Ladder marked the project
            Open(good);
        }
        ASSERT_EQ(ActiveDoc()->GetPathName(), CString(good.c_str()));
        Command(ID_VIEW_RUN_SCREEN);
        ASSERT_EQ(ActiveView()->m_panel.m_bRunScreen, 1);
        w.open();
        ASSERT_TRUE(env.Respond().VerifyAllAnswered()) << "nothing asked or told";
        CZephLADDERView* pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        ASSERT_EQ(ActiveDoc()->GetPathName(), CString(doubled.c_str()));
        EXPECT_EQ(pView->m_panel.m_bRunScreen, 1);
        EXPECT_FALSE(BarVisible(Frame()->m_wndToolBar130));
        EXPECT_FALSE(BarVisible(Frame()->m_wndToolBar154));
        EXPECT_FALSE(BarVisible(Frame()->m_wndToolBar156));
        EXPECT_EQ(blinkPeriod(pView), 400u);
        Command(ID_VIEW_LADDER);
        ASSERT_EQ(pView->m_panel.m_bRunScreen, 0);
        EXPECT_TRUE(BarVisible(Frame()->m_wndToolBar130));
    }
    // The program does fail the check: the run screen's command tells it and keeps the ladder.
    env.Respond().ExpectMessageBox("T01", IDOK);
    Command(ID_VIEW_RUN_SCREEN);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(ActiveView()->m_panel.m_bRunScreen, 0);
}

TEST_F(LadShellTest, RowButtonsAreFirstTheViewsOwnMessages) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const std::pair<UINT, UINT> rows[] = {{ID_ROW_M, 0x41E}, {ID_ROW_D, 0x41F}, {ID_ROW_ELEMENTS, 0x41F},
                                          {ID_ROW_T, 0x420}, {ID_ROW_C, 0x421}, {ID_ROW_R, 0x422},
                                          {ID_ROW_G, 0x423}, {ID_ROW_H, 0x424}};
    // Each message opens the element value list on its kind (0x41E-0x424: M, N, T, C, R, G, H).
    CElemListDlg& list = pView->m_elemListDlg;
    auto shown = [&] { return list.GetSafeHwnd() && list.IsWindowVisible(); };
    for (const auto& [command, message] : rows) {
        if (shown())
            list.ShowWindow(SW_HIDE);
        pView->SendMessage(WM_COMMAND, command, 0);
        ASSERT_TRUE(shown()) << command;
        CString kind;
        list.m_cbKind.GetLBText(list.m_cbKind.GetCurSel(), kind);
        EXPECT_EQ(kind, CString("MNTCRGH"[message - 0x41E])) << command;
    }
    list.ShowWindow(SW_HIDE);
    pView->SendMessage(WM_COMMAND, ID_VIEW_LADDER, 0);
    EXPECT_FALSE(shown());
}

// ---- File New's reset

TEST_F(LadShellTest, FileNewResetsTheProjectAndKeepsWhatAProjectKeeps) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    // Reset by New.
    pView->m_program.m_cells[5] = 'X';
    pView->m_program.m_lineFlags[3] = 1;
    pView->m_program.m_bWideLines = 1;
    pView->m_program.SetGridGeometry();
    pView->m_editor.m_nTool = 7;
    pView->m_editor.m_nSelStart = 4;
    pView->m_editor.m_bLinesCopied = 1;
    pView->m_editor.m_cellSel[0][0] = 0;
    pView->m_editor.m_cellSel[3][9] = 1;
    pView->m_editor.m_nUndoLevels = 2;
    pView->m_editor.m_bViewOpt2 = 0;
    pView->m_session.m_fFirmwareVersion = 2.4f;
    pView->m_panel.m_nPanelLevel = 2;
    pView->m_panel.m_nPanelHotKey = 3;
    // Kept by New.
    pView->m_panel.m_bPanelOpt = 1;
    pView->m_simulator.m_bCounterClock = 1;
    pView->m_printJob.m_nPaperSize = 9;
    pView->m_printJob.m_printRange[1] = 77; // the range and the options return to their defaults
    pView->m_printJob.m_bPrintOptsSet = 1;
    pView->m_session.m_strRelayBrand = "YPT";
    pView->m_session.m_bMonitorStarting = 1;
    const int bBrandVariant = pView->m_bBrandVariant;

    env.Respond().SetDefaultMessageBoxAnswer(IDNO);
    ExpectModelChoice(1);
    Command(ID_FILE_NEW);
    env.Respond().SetDefaultMessageBoxAnswer(std::nullopt);
    ASSERT_EQ(ActiveView(), pView);

    struct Row {
        const char* member;
        long long now;
        long long expected;
    };
    const Row rows[] = {
        {"cells[5] (blank)", pView->m_program.m_cells[5], ' '},
        {"lineFlags[3]", pView->m_program.m_lineFlags[3], 0},
        {"bWideLines", pView->m_program.m_bWideLines, 0},
        {"nLineBytes", pView->m_program.m_nLineBytes, 16},
        {"nGridLines", pView->m_program.m_nGridLines, 300},
        {"nTool", pView->m_editor.m_nTool, 0},
        {"nSelStart", pView->m_editor.m_nSelStart, -1},
        {"bLinesCopied", pView->m_editor.m_bLinesCopied, 0},
        {"cellSel[0][0]", pView->m_editor.m_cellSel[0][0], 1},
        {"cellSel[3][9]", pView->m_editor.m_cellSel[3][9], 0},
        {"nUndoLevels (the new program is the ring's one snapshot)", pView->m_editor.m_nUndoLevels, 0},
        {"nRedoLevels", pView->m_editor.m_nRedoLevels, 0},
        {"bViewOpt2", pView->m_editor.m_bViewOpt2, 1},
        {"nFreeCells", pView->m_editor.m_nFreeCells, 4 * 300},
        {"firmware x10", (long long)(pView->m_session.m_fFirmwareVersion * 10), 30},
        {"nPanelLevel", pView->m_panel.m_nPanelLevel, 1},
        {"nPanelHotKey", pView->m_panel.m_nPanelHotKey, -1},
        {"bRunScreen", pView->m_panel.m_bRunScreen, 0},
        // kept
        {"bPanelOpt (kept)", pView->m_panel.m_bPanelOpt, 1},
        {"bCounterClock (kept)", pView->m_simulator.m_bCounterClock, 1},
        {"nPaperSize (kept)", pView->m_printJob.m_nPaperSize, 9},
        {"printRange[1] (the grid's lines)", pView->m_printJob.m_printRange[1],
         pView->m_program.m_nGridLines},
        {"bPrintOptsSet", pView->m_printJob.m_bPrintOptsSet, 0},
        {"strRelayBrand (kept)", pView->m_session.m_strRelayBrand == "YPT", 1},
        {"bMonitorStarting (kept)", pView->m_session.m_bMonitorStarting, 1},
        {"bBrandVariant (kept)", pView->m_bBrandVariant, bBrandVariant},
        {"g_hzGlyphs stays one table", sizeof g_hzGlyphs, (long long)(96 * 32)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.now, r.expected) << r.member;
    EXPECT_EQ(g_pCurrentView, pView);
}

// ---- commands: each has a handler or is greyed

TEST_F(LadShellTest, EveryCommandOfTheMenuAndTheToolbarsHasAHandlerOrIsGreyed) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CMainFrame* pFrame = Frame();
    std::vector<UINT> commands;
    CMenu* pMenu = pFrame->GetMenu();
    for (int i = 0; i < (int)pMenu->GetMenuItemCount(); ++i) {
        CMenu* pPopup = pMenu->GetSubMenu(i);
        for (int k = 0; pPopup && k < (int)pPopup->GetMenuItemCount(); ++k) {
            const UINT id = pPopup->GetMenuItemID(k);
            if (id != 0 && id != (UINT)-1)
                commands.push_back(id);
        }
    }
    for (CToolBar* pBar : {&pFrame->m_wndToolBar128, &pFrame->m_wndToolBar130, &pFrame->m_wndToolBar154,
                           &pFrame->m_wndToolBar156})
        for (int k = 0; k < pBar->GetCount(); ++k)
            if (const UINT id = pBar->GetItemID(k))
                commands.push_back(id);
    ASSERT_GT(commands.size(), 90u);
    int nEnabled = 0;
    for (UINT id : commands) {
        if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE8)
            continue;
        bool bEnabled = true, bHandled = false;
        ProbeCommand(id, bEnabled, bHandled);
        if (bEnabled) {
            ++nEnabled;
            EXPECT_TRUE(bHandled) << "command " << id << " is offered without a handler";
        }
    }
    EXPECT_GT(nEnabled, 8);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

TEST(LadModelRules, ACloneHasFourZAndTheSecondAnalogCount) {
    CModelTypeRec rec;
    rec.m_strName = "M";
    rec.m_nAnalogInput = 2;
    rec.m_nZ = 0;
    rec.m_nIndex = 5;
    rec.m_nAS = 3;
    rec.m_nTimer = 15;
    const auto copy = rec.Clone();
    EXPECT_EQ(copy->m_strName, "M");
    EXPECT_EQ(copy->m_nZ, 4);
    EXPECT_EQ(copy->m_nAnalogInput2, 2);
    EXPECT_EQ(copy->m_nTimer, 15);
    EXPECT_EQ(copy->m_nIndex, 0);
    EXPECT_EQ(copy->m_nAS, 0);
}

TEST(LadProjectPaths, TheExtensionIsCompletedAndCheckedInAnyCase) {
    EXPECT_EQ(CompleteProjectPath("/a/plant", ".cli"), "/a/plant.cli");
    EXPECT_EQ(CompleteProjectPath("/a/plant.txt", ".cli"), "/a/plant.txt.cli");
    EXPECT_EQ(CompleteProjectPath("/a/plant.cli", ".cli"), "/a/plant.cli");
    EXPECT_EQ(CheckLadProjectPath("/nowhere/x.gfb"), LadPathCheck::BadExtension);
    EXPECT_EQ(CheckLadProjectPath("/nowhere/x.CLI"), LadPathCheck::NotAFile);
    EXPECT_EQ(ParseHandOverText("1\nrelative.cli\n").check, LadPathCheck::NotAbsolute);
    EXPECT_EQ(ParseHandOverText("0\n").action, HandOverAction::New);
    EXPECT_EQ(ParseHandOverText("2\n/x.cli\n").action, HandOverAction::None);
    EXPECT_EQ(ParseHandOverText("").action, HandOverAction::None);
}

TEST(LadDesktop, TheRegistrationNamesTheProgramAndTheCliType) {
    const platform::DocumentTypeRegistration r = EditorDocumentRegistration(kLadDocumentType, "/opt/quarn dir/QuarnLAD");
    EXPECT_EQ(r.extension, ".cli");
    EXPECT_EQ(r.programPath, "/opt/quarn dir/QuarnLAD");
    EXPECT_FALSE(r.mimeType.empty());
}

} // namespace
} // namespace lad::test
