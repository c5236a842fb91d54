// Quarn Edit's real application object run in the test process, headless, from a launcher folder of the
// test's own: a copy of the launcher's packs and help page from the program folder, and the stand-in editor
// (a real program, started as a child process) installed there as QuarnFBD and QuarnLAD. The hand-over file
// goes to a private folder of the test, where the stand-ins look for it; each stand-in writes what it found
// to a record (fake/fake_editor.cpp). What every program's session shares is tests/support/AppSession.h.
#pragma once

#include "launcher/app/LauncherIds.h"
#include "launcher/app/MainFrame.h"
#include "launcher/app/ZephClientApp.h"
#include "launcher/app/ZephClientDoc.h"
#include "launcher/app/ZephClientView.h"

#include "platform/testing/Input.h"

#include "tests/support/AppSession.h"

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

class LauncherSession : public quarn::test::AppSession<CZephClientApp, CMainFrame, CZephClientDoc> {
public:
    std::string m_appDir;   // the launcher's folder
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
        BeginProgram(m_appDir + "/Quarn Edit");
        m_records = env.Folder() + "/records";
        fs::create_directories(m_records);
        m_projects = env.Folder() + "/My Projects";
        fs::create_directories(m_projects);
        setenv("QUARN_FAKE_EDITOR_DIR", m_records.c_str(), 1);
        setenv("QUARN_FAKE_HANDOVER_DIR", m_private.c_str(), 1);
        unsetenv("QUARN_FAKE_EDITOR_WAIT");
        unsetenv("QUARN_FAKE_EDITOR_EXIT");
        unsetenv("QUARN_FAKE_EDITOR_SAVED");
    }

    void End() {
        AppSession::End();
        for (const char* name : {"QUARN_FAKE_EDITOR_DIR", "QUARN_FAKE_HANDOVER_DIR", "QUARN_FAKE_EDITOR_WAIT",
                                 "QUARN_FAKE_EDITOR_EXIT", "QUARN_FAKE_EDITOR_SAVED"})
            unsetenv(name);
    }

    CMainFrame* Frame() const { return MainFrame(); }
    CZephClientView* View() const {
        return Frame() ? dynamic_cast<CZephClientView*>(Frame()->GetActiveView()) : nullptr;
    }
    CDocument* Doc() const { return View() ? View()->GetDocument() : nullptr; }
    HWND ButtonWnd(UINT nID) const {
        CHoverBitmapButton* pButton = View() ? View()->Button(nID) : nullptr;
        return pButton ? pButton->GetSafeHwnd() : nullptr;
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
