// Quarn Edit headless, with real child processes: the stand-in editors of the test's launcher folder record
// the hand-over they found. Every way a user starts an editor, the editor each path chooses, the failures
// (missing editor, deleted recent file, a path that cannot be handed over, a foreign extension, the missing
// resource library), F1, the command line, and the window kept hidden while an editor runs.
#include "LauncherSession.h"

#include "launcher/app/EditorChoice.h"
#include "launcher/app/LauncherLayout.h"

#include "platform/core/File.h"
#include "platform/os/Folders.h"
#include "platform/os/Help.h"
#include "platform/os/Process.h"
#include "platform/os/Profile.h"
#include "platform/ui/MessageQueue.h"
#include "tests/support/ShownIcon.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace launcher::test {
namespace {

using platform::test::kCtrl;

// Help > About (modal) shows the program icon, icon 128 of the program's library.
TEST_F(LauncherTest, AboutShowsTheProgramIcon) {
    ASSERT_TRUE(Start());
    bool bShown = false;
    quarn::test::ExpectDialogShowingIcon(env.Respond(), 100, 128, bShown);
    Command(ID_APP_ABOUT);
    env.Pump();
    EXPECT_TRUE(bShown);
}

// The About box holds the program icon, a version line, one more line of text and OK, nothing else.
TEST_F(LauncherTest, AboutHoldsTheIconTwoLinesAndOk) {
    ASSERT_TRUE(Start());
    bool bShown = false;
    env.Respond().Expect(100, [&bShown](platform::test::DialogDriver& d) {
        int nIcons = 0, nButtons = 0;
        std::vector<CString> lines;
        for (HWND h = ::GetWindow(d.Window(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            const platform::test::ControlState c = platform::test::ReadControl(h);
            if (h == d.IconControl())
                nIcons++;
            else if (c.className.CompareNoCase("Button") == 0)
                nButtons++;
            else if (c.className.CompareNoCase("Static") == 0 && !c.text.IsEmpty())
                lines.push_back(c.text);
        }
        EXPECT_EQ(nIcons, 1);
        EXPECT_EQ(nButtons, 1);
        EXPECT_EQ(d.Text(IDOK), CString("OK"));
        EXPECT_EQ(lines.size(), 2u);
        if (!lines.empty()) {
            EXPECT_GE(lines[0].Find("Version"), 0) << lines[0].GetString();
        }
        bShown = true;
        d.Click(IDOK);
    });
    Command(ID_APP_ABOUT);
    env.Pump();
    EXPECT_TRUE(bShown);
}

TEST_F(LauncherTest, APathChoosesItsEditorByItsLastThreeLetters) {
    ASSERT_TRUE(Start());
    struct Case {
        std::string name;
        bool exists;
        const char* editor; // the stand-in started, or nullptr
    };
    const Case cases[] = {
        {"x.GFB", true, "QuarnFBD"},  {"x.gfb", true, "QuarnFBD"}, {"xgfb", true, "QuarnFBD"},
        {"x.cli", true, "QuarnLAD"},  {"x.CLI", true, "QuarnLAD"}, {"x.txt", true, nullptr},
        {"gone.gfb", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecords();
        const std::string path = c.exists ? Project(c.name) : m_projects + "/" + c.name;
        if (!c.exists)
            env.Respond().ExpectMessageBox("", IDOK); // the framework cannot open what is not there
        CDocument* pDoc = app->OpenDocumentFile(path.c_str());
        env.Pump();
        for (const char* name : {"QuarnFBD", "QuarnLAD"}) {
            if (c.editor && std::string(name) == c.editor)
                EXPECT_EQ(Record(name), OpenRecord(path)) << name;
            else
                EXPECT_FALSE(Record(name)) << name;
        }
        EXPECT_FALSE(HandOverLeft());
        // The launcher's own document: any existing file heads the recent files, read or not.
        EXPECT_EQ(pDoc != nullptr, c.exists);
        if (c.exists) {
            EXPECT_EQ(RecentHead(), CString(path.c_str()));
        }
        EXPECT_TRUE(Frame()->IsWindowVisible());
    }
}

TEST(EditorChoice, ProgramsComeFromTheLaunchersFolder) {
    EXPECT_EQ(EditorProgram("/opt/quarn", Editor::Fbd), CString("/opt/quarn\\QuarnFBD.exe"));
    EXPECT_EQ(EditorProgram("/opt/quarn", Editor::Lad), CString("/opt/quarn\\QuarnLAD.exe"));
    EXPECT_EQ(EditorForExtension("gFb"), Editor::Fbd);
    EXPECT_EQ(EditorForExtension("gfb.cli"), Editor::None);
    EXPECT_EQ(EditorForPath("ab"), Editor::None);
}

TEST_F(LauncherTest, EveryWayToStartAnEditorHandsOverTheRightRequest) {
    ASSERT_TRUE(Start());
    const std::string fbd = Project("pump.gfb");
    const std::string lad = Project("fan.cli");
    auto toolbar = [this](UINT nCmd) {
        CToolBar& bar = Frame()->m_wndToolBar;
        RECT r{};
        bar.GetItemRect(bar.CommandToIndex(nCmd), &r);
        platform::test::Click(bar.GetSafeHwnd(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    };
    auto answer = [this](const std::string& path) { env.Respond().ExpectFileDialog(CString(path.c_str())); };
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* editor;
        std::string record;
        std::string recentHead; // "" when the recent files stay as they were
    };
    const Case cases[] = {
        {"button new LAD", [&] { ClickButton(140); }, "QuarnLAD", kNewRecord, ""},
        {"button new FBD", [&] { ClickButton(141); }, "QuarnFBD", kNewRecord, ""},
        {"button open LAD",
         [&] {
             answer(lad);
             ClickButton(142);
         },
         "QuarnLAD", OpenRecord(lad), lad},
        {"button open FBD",
         [&] {
             answer(fbd);
             ClickButton(143);
         },
         "QuarnFBD", OpenRecord(fbd), fbd},
        {"File > New > New FBD", [&] { Command(ID_NEW_FBD); }, "QuarnFBD", kNewRecord, ""},
        {"File > New > New LAD", [&] { Command(ID_NEW_LAD); }, "QuarnLAD", kNewRecord, ""},
        {"File > Open, a ladder",
         [&] {
             answer(lad);
             Command(ID_FILE_OPEN);
         },
         "QuarnLAD", OpenRecord(lad), lad},
        {"toolbar New LAD", [&] { toolbar(ID_NEW_LAD); }, "QuarnLAD", kNewRecord, ""},
        {"toolbar New FBD", [&] { toolbar(ID_NEW_FBD); }, "QuarnFBD", kNewRecord, ""},
        {"toolbar Open",
         [&] {
             answer(fbd);
             toolbar(ID_FILE_OPEN);
         },
         "QuarnFBD", OpenRecord(fbd), fbd},
        {"Ctrl+O",
         [&] {
             answer(lad);
             platform::test::PressKey('O', kCtrl);
         },
         "QuarnLAD", OpenRecord(lad), lad},
        {"recent file", [&] { Command(ID_FILE_MRU_FILE1 + 1); }, "QuarnFBD", OpenRecord(fbd), fbd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecords();
        const CString before = RecentHead();
        c.act();
        env.Pump();
        const char* other = std::string(c.editor) == "QuarnFBD" ? "QuarnLAD" : "QuarnFBD";
        EXPECT_EQ(Record(c.editor), c.record);
        EXPECT_FALSE(Record(other));
        EXPECT_FALSE(HandOverLeft());
        EXPECT_EQ(RecentHead(), c.recentHead.empty() ? before : CString(c.recentHead.c_str()));
        EXPECT_TRUE(Frame()->IsWindowVisible());
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// New starts the editor and leaves the launcher's document and recent files as they were, whatever the editor
// saved meanwhile (here it also leaves a list of the projects it saved beside the hand-over file, which the
// launcher takes no notice of); only a project the launcher itself started its editor for heads the list.
TEST_F(LauncherTest, NewLeavesTheRecentFilesAsTheyWere) {
    ASSERT_TRUE(Start());
    const std::string opened = Project("opened.cli");
    env.Respond().ExpectFileDialog(CString(opened.c_str()));
    Command(ID_FILE_OPEN);
    env.Pump();
    ASSERT_EQ(Record("QuarnLAD"), OpenRecord(opened));
    const std::string lad = Project("fan.cli");
    const std::string fbd = Project("pump.gfb");
    CRecentFileList& list = *app->m_pRecentFileList;
    for (UINT nButton : {140u, 141u}) { // New LAD, New FBD
        SCOPED_TRACE(nButton);
        ClearRecords();
        setenv("QUARN_FAKE_EDITOR_SAVED", (fbd + ";" + lad).c_str(), 1);
        ClickButton(nButton);
        env.Pump();
        unsetenv("QUARN_FAKE_EDITOR_SAVED");
        ASSERT_EQ(Record(nButton == 140 ? "QuarnLAD" : "QuarnFBD"), kNewRecord);
        EXPECT_EQ(list[0], CString(opened.c_str()));
        EXPECT_TRUE(list[1].IsEmpty());
        EXPECT_EQ(Doc()->GetPathName(), CString(opened.c_str()));
    }
}

// The launcher's Open starts where the user last worked: the folder of the first recent project (a folder of
// its own, not the launcher's current folder), before any dialog of the launcher has answered.
TEST_F(LauncherTest, OpenStartsInTheFolderOfTheFirstRecentProject) {
    const std::string folder = m_projects + "/Plant 2";
    std::filesystem::create_directories(folder);
    const std::string lad = folder + "/lad2.cli";
    std::ofstream(lad, std::ios::binary) << "a project";
    ASSERT_TRUE(Start({CString(lad.c_str())})); // the editor for lad2.cli, started from the command line
    ASSERT_EQ(Record("QuarnLAD"), OpenRecord(lad));
    ASSERT_NE(CString(folder.c_str()), platform::FullPath("."));
    // Each with its own types: File > Open both, FBD first; the picture buttons their own kind.
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* filter;
    };
    const Case cases[] = {
        {"File > Open", [&] { Command(ID_FILE_OPEN); },
         "QUARN FBD Files (*.gfb)|*.gfb|QUARN LAD files (*.cli)|*.cli|"},
        {"open LAD button", [&] { ClickButton(142); }, "QUARN LAD files (*.cli)|*.cli|"},
        {"open FBD button", [&] { ClickButton(143); }, "QUARN FBD Files (*.gfb)|*.gfb|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString start, filter;
        env.Respond().ExpectFileDialog([&](const platform::FileDialogRequest& request) {
            start = request.startFolder;
            filter = request.filter;
            return std::optional<CString>(CString());
        });
        c.open();
        env.Pump();
        EXPECT_EQ(start, CString(folder.c_str()));
        EXPECT_EQ(filter, CString(c.filter));
    }
    // The list holds the project once, under its full path.
    CRecentFileList& list = *app->m_pRecentFileList;
    EXPECT_EQ(list[0], CString(lad.c_str()));
    for (int i = 1; i < list.GetSize(); ++i)
        EXPECT_NE(platform::PathFileName(list[i]), CString("lad2.cli"));
}

// A menu opened and closed again with Esc (from the mouse or from Alt+F) leaves the launcher as it was: the
// very next click on a picture button starts its editor.
TEST_F(LauncherTest, TheFirstClickAfterEscClosedTheMenuStartsTheEditor) {
    ASSERT_TRUE(Start());
    HWND hFrame = Frame()->GetSafeHwnd();
    for (const char* how : {"mouse", "Alt+F"}) {
        SCOPED_TRACE(how);
        ClearRecords();
        if (std::string(how) == "mouse") {
            RECT r{};
            ASSERT_TRUE(platform::GetMenuBarItemRect(hFrame, 0, &r));
            const POINT file{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            platform::InjectButton(0, true, file);
            platform::InjectButton(0, false, file);
        } else {
            Frame()->SetFocus();
            platform::InjectKey(VK_MENU, true);
            platform::InjectKey('F', true);
            platform::InjectKey('F', false);
            platform::InjectKey(VK_MENU, false);
        }
        platform::InjectKey(VK_ESCAPE, true);
        platform::InjectKey(VK_ESCAPE, false);
        env.Pump();
        EXPECT_EQ(platform::OpenMenuCount(), 0);
        ClickButton(140); // New LAD
        env.Pump();
        EXPECT_EQ(Record("QuarnLAD"), kNewRecord);
    }
}

TEST_F(LauncherTest, CtrlNMakesAnEmptyDocumentAndStartsNothing) {
    ASSERT_TRUE(Start());
    const std::string fbd = Project("pump.gfb");
    ASSERT_NE(app->OpenDocumentFile(fbd.c_str()), nullptr);
    ClearRecords();
    EXPECT_EQ(Doc()->GetPathName(), CString(fbd.c_str()));
    platform::test::PressKey('N', kCtrl);
    EXPECT_TRUE(Doc()->GetPathName().IsEmpty());
    EXPECT_FALSE(Record("QuarnFBD"));
    EXPECT_FALSE(Record("QuarnLAD"));
    EXPECT_FALSE(HandOverLeft());
}

TEST_F(LauncherTest, OpenDialogsAcceptTheirKindsOnly) {
    ASSERT_TRUE(Start());
    const std::string fbd = Project("pump.gfb");
    const std::string other = Project("notes.txt");
    struct Case {
        const char* name;
        std::string answer;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"File > Open, a text", other, [&] { Command(ID_FILE_OPEN); }},
        {"open LAD button, an FBD project", fbd, [&] { ClickButton(142); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecords();
        env.Respond().ExpectFileDialog(CString(c.answer.c_str()));
        env.Respond().ExpectMessageBox("Can not be identified file format!", IDOK);
        c.open();
        env.Pump();
        EXPECT_FALSE(Record("QuarnFBD"));
        EXPECT_FALSE(Record("QuarnLAD"));
        EXPECT_FALSE(HandOverLeft());
    }
    // Cancel starts nothing and says nothing.
    env.Respond().ExpectFileDialog(std::nullopt);
    ClickButton(143);
    EXPECT_FALSE(Record("QuarnFBD"));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A request posted to the thread without a window is known by its parameters alone, whatever its message
// number: 57601 with 1 opens the ladder dialog, with 2 the diagram dialog, with anything else nothing, and
// the general open dialog never follows; 32773 reaches the frame.
TEST_F(LauncherTest, PostedRequestsAreKnownByTheirParameters) {
    ASSERT_TRUE(Start());
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* filter; // the one dialog shown, or nullptr
    };
    const Case cases[] = {
        {WM_COMMAND, ID_FILE_OPEN, kOpenLadDialog, "QUARN LAD files (*.cli)|*.cli|"},
        {WM_USER + 7, ID_FILE_OPEN, kOpenLadDialog, "QUARN LAD files (*.cli)|*.cli|"},
        {WM_APP, ID_FILE_OPEN, kOpenFbdDialog, "QUARN FBD Files (*.gfb)|*.gfb|"},
        {WM_COMMAND, ID_FILE_OPEN, 3, nullptr},
        {WM_USER + 7, ID_FILE_OPEN, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << " " << c.lParam);
        // Any dialog beyond the one expected fails the test.
        CString filter;
        if (c.filter)
            env.Respond().ExpectFileDialog([&](const platform::FileDialogRequest& request) {
                filter = request.filter;
                return std::optional<CString>();
            });
        ::PostThreadMessage(::GetCurrentThreadId(), c.message, c.wParam, c.lParam);
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(filter, CString(c.filter ? c.filter : ""));
    }
    ::PostThreadMessage(::GetCurrentThreadId(), WM_COMMAND, ID_NEW_LAD, 0);
    env.Pump();
    EXPECT_EQ(Record("QuarnLAD"), kNewRecord);
}

// A missing editor: "CreateProcess failed.", the window stays, and the request stays in the hand-over file
// for the next editor that starts, however it is started (here as the desktop would start it).
TEST_F(LauncherTest, AMissingEditorIsReportedAndItsRequestWaitsForTheNextEditor) {
    fs::remove(m_appDir + "/QuarnLAD");
    ASSERT_TRUE(Start());
    auto handOverText = [&] {
        std::ifstream in(HandOverPath(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string lad = Project("fan.cli");
    env.Respond().ExpectMessageBox("CreateProcess failed.", IDOK);
    ClickButton(140);
    EXPECT_EQ(handOverText(), "0\r\n");
    env.Respond().ExpectMessageBox("CreateProcess failed.", IDOK);
    EXPECT_NE(app->OpenDocumentFile(lad.c_str()), nullptr);
    EXPECT_EQ(handOverText(), "1\r\n" + lad + "\r\n");
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    env.Respond().ExpectMessageBox("CreateProcess failed.", IDOK);
    ClickButton(140);
    ASSERT_EQ(std::system(("'" + m_appDir + "/QuarnFBD'").c_str()), 0);
    EXPECT_EQ(Record("QuarnFBD"), kNewRecord);
    EXPECT_FALSE(HandOverLeft());
}

// A path that names a folder is found by the file search: its editor starts with the request, and the
// launcher's own opening then fails on the folder, says so and keeps it out of the recent files.
TEST_F(LauncherTest, AFolderWithAProjectNameStartsItsEditorAndIsNotARecentFile) {
    ASSERT_TRUE(Start());
    const std::string folder = m_projects + "/old.gfb";
    fs::create_directories(folder);
    env.Respond().ExpectMessageBox("", IDOK); // the framework cannot open a folder as its document
    EXPECT_EQ(app->OpenDocumentFile(folder.c_str()), nullptr);
    EXPECT_EQ(Record("QuarnFBD"), OpenRecord(folder));
    EXPECT_FALSE(Record("QuarnLAD"));
    EXPECT_NE(RecentHead(), CString(folder.c_str()));
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// An editor that ends before it takes its request (its start-up failed early) leaves the request where it was:
// the launcher never removes the hand-over file, and the next editor that starts acts on it.
TEST_F(LauncherTest, AnEditorThatEndsWithoutItsRequestLeavesItForTheNext) {
    ASSERT_TRUE(Start());
    const std::string elsewhere = m_records + "/elsewhere";
    fs::create_directories(elsewhere);
    setenv("QUARN_FAKE_HANDOVER_DIR", elsewhere.c_str(), 1); // this start does not see the hand-over file
    ClickButton(141);
    EXPECT_EQ(Record("QuarnFBD"), std::string("1\n"));
    EXPECT_TRUE(HandOverLeft());
    EXPECT_TRUE(Frame()->IsWindowVisible());
    setenv("QUARN_FAKE_HANDOVER_DIR", HandOverPath().substr(0, HandOverPath().rfind('/')).c_str(), 1);
    ClearRecords();
    ASSERT_EQ(std::system(("'" + m_appDir + "/QuarnLAD'").c_str()), 0);
    EXPECT_EQ(Record("QuarnLAD"), kNewRecord);
    EXPECT_FALSE(HandOverLeft());
}

// The application's title is "Zeph Client" (string 57344, as the window's caption): it heads the launcher's
// message boxes and names the profile the recent files are kept under, in the store of the key "Ostra".
TEST_F(LauncherTest, TheTitleHeadsTheMessagesAndNamesTheRecentFilesProfile) {
    fs::remove(m_appDir + "/QuarnLAD");
    ASSERT_TRUE(Start());
    env.Respond().ExpectMessageBox("CreateProcess failed.", IDOK);
    ClickButton(140);
    ASSERT_FALSE(env.Respond().Boxes().empty());
    EXPECT_STREQ(env.Respond().Boxes().back().caption, "Zeph Client");

    const std::string fbd = Project("pump.gfb");
    ASSERT_NE(app->OpenDocumentFile(fbd.c_str()), nullptr);
    std::unique_ptr<platform::ProfileStore> store = platform::ProfileStore::ForRegistryKey("Ostra", "");
    EXPECT_EQ(store->GetString("Zeph Client\\Recent File List", "File1"), CString(fbd.c_str()));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(LauncherTest, ADeletedRecentFileStartsNothingAndLeavesTheList) {
    ASSERT_TRUE(Start());
    const std::string kept = Project("kept.gfb");
    const std::string gone = Project("gone.cli");
    ASSERT_NE(app->OpenDocumentFile(kept.c_str()), nullptr);
    ASSERT_NE(app->OpenDocumentFile(gone.c_str()), nullptr);
    ASSERT_EQ(RecentHead(), CString(gone.c_str()));
    fs::remove(gone);
    ClearRecords();
    env.Respond().ExpectMessageBox("", IDOK);
    Command(ID_FILE_MRU_FILE1);
    EXPECT_FALSE(Record("QuarnLAD"));
    EXPECT_FALSE(Record("QuarnFBD"));
    EXPECT_FALSE(HandOverLeft());
    EXPECT_EQ(RecentHead(), CString(kept.c_str()));
    EXPECT_TRUE((*app->m_pRecentFileList)[1].IsEmpty());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(LauncherTest, APathThatCannotBeHandedOverIsRefused) {
    ASSERT_TRUE(Start());
    const std::string broken = Project("two\nlines.gfb");
    env.Respond().ExpectMessageBox("Failed to open document.", IDOK);
    EXPECT_EQ(app->OpenDocumentFile(broken.c_str()), nullptr);
    EXPECT_FALSE(Record("QuarnFBD"));
    EXPECT_FALSE(HandOverLeft());
    EXPECT_NE(RecentHead(), CString(broken.c_str()));
}

TEST_F(LauncherTest, F1OpensTheHelpPageOfTheLaunchersFolder) {
    std::vector<platform::ShellOpenRequest> opened;
    platform::SetShellOpenHook([&](const platform::ShellOpenRequest& r) {
        opened.push_back(r);
        return true;
    });
    ASSERT_TRUE(Start());
    // The current folder holds a help page of its own, which must not be the one found.
    const fs::path cwd = fs::current_path();
    fs::create_directories(m_projects + "/help/QuarnEdit");
    std::ofstream(m_projects + "/help/QuarnEdit/index.html") << "not ours";
    fs::current_path(m_projects);
    platform::test::PressKey(VK_F1);
    fs::current_path(cwd);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].target.find(m_appDir + "/help/QuarnEdit/index.html"), std::string::npos)
        << opened[0].target;

    fs::remove_all(m_appDir + "/help");
    env.Respond().ExpectMessageBox("The help file was not found!", IDOK);
    Command(ID_HELP_HOWTO);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    platform::SetShellOpenHook(nullptr);
}

TEST_F(LauncherTest, TheWindowIsHiddenWhileTheEditorRunsAndTheThreadKeepsPumping) {
    ASSERT_TRUE(Start());
    setenv("QUARN_FAKE_EDITOR_WAIT", "1", 1);
    setenv("QUARN_FAKE_EDITOR_EXIT", "7", 1);
    HWND hFrame = Frame()->GetSafeHwnd();
    std::atomic<bool> hiddenWhileRunning{false}, ranDuringWait{false};
    // A helper hands work to the window thread while the launcher waits for the stand-in: the work runs
    // (the thread is not frozen), sees the window hidden, asks for a second editor, which is ignored, and
    // lets the stand-in end.
    std::thread helper([&] {
        const std::string record = m_records + "/QuarnFBD.record";
        for (int i = 0; i < 6000 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        platform::RunOnWindowThread([&, hFrame] {
            ranDuringWait = app->IsWaitingForEditor() != FALSE;
            hiddenWhileRunning = !::IsWindowVisible(hFrame);
            ::PostThreadMessage(::GetCurrentThreadId(), WM_COMMAND, ID_NEW_LAD, 0);
            std::ofstream(m_records + "/release") << "go";
        });
    });
    ClickButton(141);
    helper.join();
    env.Pump();
    EXPECT_TRUE(ranDuringWait);
    EXPECT_TRUE(hiddenWhileRunning);
    EXPECT_TRUE(::IsWindowVisible(hFrame));
    EXPECT_EQ(Record("QuarnFBD"), kNewRecord);
    EXPECT_FALSE(Record("QuarnLAD")); // the command that came while waiting started nothing
    EXPECT_FALSE(app->IsWaitingForEditor());
}

TEST_F(LauncherTest, AProjectOnTheCommandLineStartsTheEditorBeforeTheWindow) {
    const std::string fbd = Project("pump.gfb");
    // The installed path moves the current folder; the relative project is taken from where the launcher
    // was started.
    const std::string installed = env.Folder() + "/installed";
    fs::create_directories(installed);
    HKEY hKey = nullptr;
    ASSERT_EQ(
        RegCreateKeyEx(HKEY_LOCAL_MACHINE,
                       "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Dravik\\Quarn Edit.exe", 0,
                       nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
        ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(hKey, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(installed.c_str()),
                            DWORD(installed.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(hKey);

    std::vector<platform::ProcessLaunch> launches;
    bool windowBeforeEditor = true;
    platform::SetProcessLauncher([&](const platform::ProcessLaunch& launch) {
        launches.push_back(launch);
        windowBeforeEditor = app->m_pMainWnd != nullptr;
        return platform::FakeProcessResult{};
    });
    const fs::path cwd = fs::current_path();
    fs::current_path(m_projects);
    const BOOL ok = Start({"pump.gfb"});
    const fs::path after = fs::current_path();
    fs::current_path(cwd);
    platform::SetProcessLauncher(nullptr);
    ASSERT_TRUE(ok);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, m_appDir + "/QuarnFBD");
    EXPECT_EQ(launches[0].arguments.size(), 1u); // the program alone: no arguments
    EXPECT_FALSE(windowBeforeEditor);
    EXPECT_EQ(after, fs::path(installed));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_EQ(Doc()->GetPathName(), CString(fbd.c_str()));
    EXPECT_EQ(RecentHead(), CString(fbd.c_str()));
}

// The installed "Path" is read into 260 bytes: a value that fits (its end included) becomes the current
// folder, a longer one cannot be read and leaves the current folder as it was.
TEST_F(LauncherTest, TheInstalledPathIsReadUpTo260Bytes) {
    // Folders whose paths are 259 and 260 characters long.
    std::string base = env.Folder() + "/i";
    while (base.size() < 200)
        base += "/aaaaaaaaaa";
    const std::string fits = base + "/" + std::string(259 - base.size() - 1, 'b');
    const std::string tooLong = base + "/" + std::string(260 - base.size() - 1, 'c');
    ASSERT_EQ(fits.size(), 259u);
    ASSERT_EQ(tooLong.size(), 260u);
    for (const std::string& installed : {fits, tooLong}) {
        SCOPED_TRACE(installed.size());
        fs::create_directories(installed);
        HKEY hKey = nullptr;
        ASSERT_EQ(
            RegCreateKeyEx(HKEY_LOCAL_MACHINE,
                           "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Dravik\\Quarn Edit.exe",
                           0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
            ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(hKey, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(installed.c_str()),
                                DWORD(installed.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(hKey);
        const fs::path cwd = fs::current_path();
        fs::current_path(m_projects);
        const BOOL ok = Start();
        const fs::path after = fs::current_path();
        fs::current_path(cwd);
        Stop();
        ASSERT_TRUE(ok);
        EXPECT_EQ(after, installed == fits ? fs::path(fits) : fs::path(m_projects));
    }
}

// A project on the command line that cannot be opened: the framework's failure message names it, no editor
// starts, no request is left, and the launcher's start-up fails, so the program ends.
TEST_F(LauncherTest, AMissingProjectOnTheCommandLineIsReportedAndTheLauncherEnds) {
    for (const char* name : {"gone.gfb", "gone.cli", "gone.txt"}) {
        SCOPED_TRACE(name);
        const std::string path = m_projects + "/" + name;
        env.Respond().ExpectMessageBox(path, IDOK); // the framework's message names the file
        EXPECT_FALSE(Start({CString(path.c_str())}));
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_TRUE(Starts().empty());
        EXPECT_FALSE(HandOverLeft());
        EXPECT_TRUE(Frame() == nullptr || !Frame()->IsWindowVisible());
        Stop();
    }
}

// The resource library is loaded once at start-up and stays loaded until the process ends: the launcher's end
// gives nothing back, so its texts are still there after it.
TEST_F(LauncherTest, ItsLibraryStaysLoadedAfterTheLauncherEnds) {
    ASSERT_TRUE(Start());
    const HINSTANCE hLibrary = AfxGetResourceHandle();
    ASSERT_NE(hLibrary, AfxGetInstanceHandle());
    Stop();
    char szTitle[64] = {};
    EXPECT_GT(::LoadString(hLibrary, 57344, szTitle, sizeof szTitle), 0);
    EXPECT_STREQ(szTitle, "Zeph Client");
}

TEST_F(LauncherTest, WithoutItsLibraryTheLauncherEnds) {
    fs::remove(m_appDir + "/QuarnDll.dll");
    env.Respond().ExpectMessageBox("Can not open source DLL file!", IDOK);
    EXPECT_FALSE(Start());
    EXPECT_EQ(Frame(), nullptr);
    app.reset();
}

} // namespace
} // namespace launcher::test
