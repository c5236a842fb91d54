// What every program's test session shares: the program's real application object run in the calling
// process, headless, with the ui test world's virtual time and responder (`env`), a program folder and resource
// pack, a private folder for the hand-over file, and the commands, update handlers and file dialogs a test
// drives. Each program's session (tests/fbd/app/ShellSession.h, tests/lad/app/LadShellSession.h,
// tests/launcher/LauncherSession.h) keeps only what differs: its folders, its modes to drop before closing, its
// view.
#pragma once

#include "platform/os/Folders.h"
#include "platform/os/Resource.h"
#include "platform/testing/Responder.h"
#include "platform/testing/TestApp.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Document.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

template <class App, class FrameT, class Doc>
class AppSession {
public:
    platform::test::UiEnvironment env;
    std::unique_ptr<App> app;
    std::string m_private; // the hand-over file's folder
    std::string m_path;    // PATH as it was before HideDesktopTools

    virtual ~AppSession() = default;

    // The desktop databases are not refreshed for the test's private data folder: their tools would outlive
    // the folder. End puts PATH back.
    void HideDesktopTools() {
        if (const char* path = std::getenv("PATH"))
            m_path = path;
        m_bPathHidden = true;
        setenv("PATH", "/nonexistent", 1);
    }

    // The program runs as programPath (its folder is the program folder) with its own resources from
    // programPath + ".res", and a private folder of the test's own for the hand-over file.
    void BeginProgram(const std::string& programPath) {
        platform::SetProgramPathOverride(programPath);
        platform::SetOwnResourcePackPath(programPath + ".res");
        m_private = env.Folder() + "/private";
        std::filesystem::create_directories(m_private);
        std::filesystem::permissions(m_private, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        platform::SetPrivateTempFolderOverride(m_private);
    }

    // Ends the program if it runs and restores what the session changed.
    void End() {
        Stop();
        platform::SetOwnResourcePackPath("");
        platform::SetProgramPathOverride("");
        if (m_bPathHidden) {
            setenv("PATH", m_path.c_str(), 1);
            m_bPathHidden = false;
        }
    }

    // Runs the program's start-up with a command line.
    BOOL Start(const std::vector<CString>& args = {}) {
        app = std::make_unique<App>();
        app->SetCommandLineArguments(args);
        const BOOL ok = app->InitInstance();
        env.Pump();
        return ok;
    }

    // Ends the program as the user would after dropping every change and mode (DropModes).
    void Stop() {
        if (!app)
            return;
        DropModes();
        if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        env.Pump();
        if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
            app->m_pMainWnd->DestroyWindow();
        env.Pump();
        app->ExitInstance();
        app.reset();
    }

    FrameT* MainFrame() const { return app ? dynamic_cast<FrameT*>(app->m_pMainWnd) : nullptr; }

    // The program's open documents, in the order they were made.
    std::vector<Doc*> Docs() const {
        std::vector<Doc*> docs;
        if (!app)
            return docs;
        POSITION tpl = app->GetFirstDocTemplatePosition();
        while (tpl) {
            CDocTemplate* pTemplate = app->GetNextDocTemplate(tpl);
            POSITION pos = pTemplate->GetFirstDocPosition();
            while (pos)
                if (Doc* pDoc = dynamic_cast<Doc*>(pTemplate->GetNextDoc(pos)))
                    docs.push_back(pDoc);
        }
        return docs;
    }

    // A command as a menu, a key or a toolbar sends it to the main frame.
    void Command(UINT nID) {
        MainFrame()->SendMessage(WM_COMMAND, nID, 0);
        env.Pump();
    }

    // What the update handler reached from the main frame says about a command.
    platform::CmdUIState Update(UINT nID) {
        platform::CmdUIState ui;
        ui.m_nID = nID;
        ui.DoUpdate(MainFrame(), TRUE);
        return ui;
    }

    // Whether the frame offers a command (its update handler leaves it enabled) and whether one handles it.
    void ProbeCommand(UINT nID, bool& bEnabled, bool& bHandled) {
        bEnabled = Update(nID).m_bEnabled != 0;
        AFX_CMDHANDLERINFO info{};
        bHandled = MainFrame()->OnCmdMsg(nID, CN_COMMAND, nullptr, &info) != 0;
    }

    // A dialog with a combo box (the model choice of File New): chooses entry n and presses OK.
    void ExpectComboChoice(UINT nDialog, int nCombo, int n) {
        env.Respond().Expect(nDialog, [nCombo, n](platform::test::DialogDriver& d) {
            d.SelectComboIndex(nCombo, n);
            d.Ok();
        });
    }

    // File > Save As and File > Open through their commands, the file dialog answered with path.
    void SaveAs(const std::string& path) {
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_SAVE_AS);
    }
    void Open(const std::string& path) {
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_OPEN);
    }

    // Paints a window now, as the screen asks for it.
    void Paint(CWnd* pWnd) {
        if (pWnd) {
            pWnd->Invalidate();
            pWnd->UpdateWindow();
        }
        env.Pump();
    }

    std::string HandOverPath() const { return m_private + "/curfile.ini"; }
    void WriteHandOver(const std::string& text) const {
        std::ofstream out(HandOverPath(), std::ios::binary);
        out << text;
    }
    bool HandOverLeft() const {
        return std::filesystem::exists(std::filesystem::symlink_status(HandOverPath()));
    }

protected:
    // Drops every change and mode the program would ask about or keep running while it closes.
    virtual void DropModes() {}

private:
    bool m_bPathHidden = false;
};

} // namespace quarn::test
