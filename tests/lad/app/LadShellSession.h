// QuarnLAD's real application object run in the calling process, headless, on the program folder of the build,
// with a private folder of its own for the hand-over file and the ui test world's virtual time and responder.
// The shell tests and the memory benchmark drive the program through it.
#pragma once

#include "lad/app/MainFrame.h"
#include "lad/app/ShellIds.h"
#include "lad/app/ZephLADDERApp.h"
#include "lad/app/ZephLADDERDoc.h"
#include "lad/view/ZephLADDERView.h"

#include "platform/os/Folders.h"
#include "platform/os/Resource.h"
#include "platform/testing/Responder.h"
#include "platform/testing/TestApp.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace lad::test {

inline constexpr UINT kModelDialog = 132;
inline constexpr int kModelCombo = 1001;
inline constexpr UINT kMessageDialog = 158;

class LadShellSession {
public:
    platform::test::UiEnvironment env;
    std::unique_ptr<CZephLADDERApp> app;
    std::string m_private;
    std::string m_path;

    void Begin() {
        if (const char* path = std::getenv("PATH"))
            m_path = path;
        // The desktop databases are not refreshed for the test's private data folder.
        setenv("PATH", "/nonexistent", 1);
        platform::SetProgramPathOverride(QUARN_BIN_DIR "/QuarnLAD");
        platform::SetOwnResourcePackPath(QUARN_BIN_DIR "/QuarnLAD.res");
        m_private = env.Folder() + "/private";
        std::filesystem::create_directories(m_private);
        std::filesystem::permissions(m_private, std::filesystem::perms::owner_all);
        platform::SetPrivateTempFolderOverride(m_private);
    }

    void End() {
        Stop();
        platform::SetOwnResourcePackPath("");
        setenv("PATH", m_path.c_str(), 1);
    }

    BOOL Start(const std::vector<CString>& args = {}) {
        app = std::make_unique<CZephLADDERApp>();
        app->SetCommandLineArguments(args);
        const BOOL ok = app->InitInstance();
        env.Pump();
        return ok;
    }

    // Ends the program as the user would after dropping every change and mode.
    void Stop() {
        if (!app)
            return;
        for (CZephLADDERDoc* pDoc : Docs()) {
            pDoc->SetModifiedFlag(FALSE);
            if (CZephLADDERView* pView = pDoc->FirstView()) {
                pView->m_simulator.m_bSimulation = 0;
                pView->m_session.OnMonitor();
            }
        }
        if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        env.Pump();
        if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
            app->m_pMainWnd->DestroyWindow();
        env.Pump();
        app->ExitInstance();
        app.reset();
    }

    CMainFrame* Frame() const { return GetMainFrame(); }

    std::vector<CZephLADDERDoc*> Docs() const {
        std::vector<CZephLADDERDoc*> docs;
        if (!app || !app->m_pDocTemplate)
            return docs;
        POSITION pos = app->m_pDocTemplate->GetFirstDocPosition();
        while (pos)
            docs.push_back(dynamic_cast<CZephLADDERDoc*>(app->m_pDocTemplate->GetNextDoc(pos)));
        return docs;
    }

    CZephLADDERView* ActiveView() const { return GetActiveLadView(); }
    CZephLADDERDoc* ActiveDoc() const {
        CZephLADDERView* pView = ActiveView();
        return pView ? dynamic_cast<CZephLADDERDoc*>(pView->GetDocument()) : nullptr;
    }

    void Command(UINT nID) {
        Frame()->SendMessage(WM_COMMAND, nID, 0);
        env.Pump();
    }

    // Whether the frame offers a command (its update handler leaves it enabled) and whether one handles it.
    void ProbeCommand(UINT id, bool& bEnabled, bool& bHandled) {
        bEnabled = true;
        struct Probe : CCmdUI {
            bool* pEnabled;
            void Enable(BOOL bOn) override {
                *pEnabled = bOn != 0;
                m_bEnableChanged = TRUE;
            }
        } probe;
        probe.m_nID = id;
        probe.m_nIndexMax = 1;
        probe.pEnabled = &bEnabled;
        probe.DoUpdate(Frame(), TRUE);
        AFX_CMDHANDLERINFO info{};
        bHandled = Frame()->OnCmdMsg(id, CN_COMMAND, nullptr, &info) != 0;
    }

    void ExpectModelChoice(int n) {
        env.Respond().Expect(kModelDialog, [n](platform::test::DialogDriver& d) {
            d.SelectComboIndex(kModelCombo, n);
            d.Ok();
        });
    }

    // File New through the menu command, the model dialog answered with entry n; the active document.
    CZephLADDERDoc* NewProject(int n) {
        ExpectModelChoice(n);
        Command(ID_FILE_NEW);
        return ActiveDoc();
    }

    std::string HandOverPath() const { return m_private + "/curfile.ini"; }
    void WriteHandOver(const std::string& text) const {
        std::ofstream out(HandOverPath(), std::ios::binary);
        out << text;
    }
    CString Pane(int n) const { return Frame()->m_wndStatusBar.GetPaneText(n); }
};

} // namespace lad::test
