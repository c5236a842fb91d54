// Quarn Edit's real application object run in the test process, headless, from a launcher folder of the
// test's own: a copy of the launcher's packs and help page from the program folder, and the stand-in editor
// (a real program, started as a child process) installed there as QuarnFBD and QuarnLAD. The hand-over file
// goes to a private folder of the test, where the stand-ins look for it; each stand-in writes what it found
// to a record (fake/fake_editor.cpp).
#pragma once

#include "launcher/app/LauncherIds.h"
#include "launcher/app/MainFrame.h"
#include "launcher/app/ZephClientApp.h"
#include "launcher/app/ZephClientDoc.h"
#include "launcher/app/ZephClientView.h"

#include "platform/os/Folders.h"
#include "platform/os/Resource.h"
#include "platform/testing/Input.h"
#include "platform/testing/TestApp.h"
#include "platform/ui/Document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace launcher::test {

namespace fs = std::filesystem;

class LauncherSession {
public:
    platform::test::UiEnvironment env;
    std::unique_ptr<CZephClientApp> app;
    std::string m_appDir;   // the launcher's folder
    std::string m_private;  // the hand-over file's folder
    std::string m_records;  // where the stand-in editors write what they found
    std::string m_projects; // project files of the test

    void Begin() {
        m_appDir = env.Folder() + "/Program Files/Quarn";
        fs::create_directories(m_appDir + "/help/QuarnEdit");
        for (const char* name : {"QuarnDll.dll", "Quarn Edit.res"})
            fs::copy_file(std::string(QUARN_BIN_DIR) + "/" + name, m_appDir + "/" + name);
        fs::copy_file(std::string(QUARN_BIN_DIR) + "/help/QuarnEdit/index.html",
                      m_appDir + "/help/QuarnEdit/index.html");
        for (const char* name : {"QuarnFBD", "QuarnLAD"})
            fs::create_symlink(QUARN_FAKE_EDITOR, m_appDir + "/" + name);
        platform::SetProgramPathOverride(m_appDir + "/Quarn Edit");
        platform::SetOwnResourcePackPath(m_appDir + "/Quarn Edit.res");
        m_private = env.Folder() + "/private";
        fs::create_directories(m_private);
        fs::permissions(m_private, fs::perms::owner_all, fs::perm_options::replace);
        platform::SetPrivateTempFolderOverride(m_private);
        m_records = env.Folder() + "/records";
        fs::create_directories(m_records);
        m_projects = env.Folder() + "/My Projects";
        fs::create_directories(m_projects);
        setenv("QUARN_FAKE_EDITOR_DIR", m_records.c_str(), 1);
        setenv("QUARN_FAKE_HANDOVER_DIR", m_private.c_str(), 1);
        unsetenv("QUARN_FAKE_EDITOR_WAIT");
        unsetenv("QUARN_FAKE_EDITOR_EXIT");
    }

    void End() {
        Stop();
        platform::SetOwnResourcePackPath("");
        platform::SetProgramPathOverride("");
        for (const char* name : {"QUARN_FAKE_EDITOR_DIR", "QUARN_FAKE_HANDOVER_DIR", "QUARN_FAKE_EDITOR_WAIT",
                                 "QUARN_FAKE_EDITOR_EXIT"})
            unsetenv(name);
    }

    // Runs the launcher's start-up with a command line.
    BOOL Start(const std::vector<CString>& args = {}) {
        app = std::make_unique<CZephClientApp>();
        app->SetCommandLineArguments(args);
        const BOOL ok = app->InitInstance();
        env.Pump();
        return ok;
    }

    void Stop() {
        if (!app)
            return;
        if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        env.Pump();
        if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
            app->m_pMainWnd->DestroyWindow();
        env.Pump();
        app->ExitInstance();
        app.reset();
    }

    CMainFrame* Frame() const { return app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr; }
    CZephClientView* View() const {
        return Frame() ? dynamic_cast<CZephClientView*>(Frame()->GetActiveView()) : nullptr;
    }
    CDocument* Doc() const { return View() ? View()->GetDocument() : nullptr; }
    HWND ButtonWnd(UINT nID) const {
        CHoverBitmapButton* pButton = View() ? View()->Button(nID) : nullptr;
        return pButton ? pButton->GetSafeHwnd() : nullptr;
    }

    // A command as the menu or a key sends it to the frame.
    void Command(UINT nID) {
        Frame()->SendMessage(WM_COMMAND, nID, 0);
        env.Pump();
    }
    void ClickButton(UINT nID) {
        platform::test::Click(ButtonWnd(nID), platform::test::Centre(ButtonWnd(nID)));
    }

    // What the stand-in named name ("QuarnFBD", "QuarnLAD") found: its argument count and the hand-over
    // bytes.
    std::optional<std::string> Record(const char* name) const {
        std::ifstream in(m_records + "/" + name + ".record", std::ios::binary);
        if (!in)
            return std::nullopt;
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stand-ins started so far, in order.
    std::vector<std::string> Starts() const {
        std::vector<std::string> out;
        std::ifstream in(m_records + "/starts.log");
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    void ClearRecords() const {
        for (const char* name : {"QuarnFBD", "QuarnLAD"})
            fs::remove(m_records + "/" + name + ".record");
    }
    bool HandOverLeft() const { return fs::exists(fs::symlink_status(m_private + "/curfile.ini")); }

    // A project file of the test.
    std::string Project(const std::string& name) const {
        const std::string path = m_projects + "/" + name;
        std::ofstream(path, std::ios::binary) << "a project";
        return path;
    }
    CString RecentHead() const {
        return app && app->m_pRecentFileList && app->m_pRecentFileList->GetSize() > 0
                   ? (*app->m_pRecentFileList)[0]
                   : CString();
    }
};

// The request a stand-in records for an open and for a new project: no arguments, then the hand-over bytes.
inline std::string OpenRecord(const std::string& path) {
    return "1\n1\r\n" + path + "\r\n";
}
inline const std::string kNewRecord = "1\n0\r\n";

class LauncherTest : public ::testing::Test, public LauncherSession {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
};

} // namespace launcher::test
