// QuarnFBD's real application object run in the calling process, headless, on the program folder of the build
// (resource library, own resources, model files, font file), with a private folder of its own for the
// hand-over file and the ui test world's virtual time and responder. The start-up tests and the memory
// benchmark drive the program through it.
#pragma once

#include "fbd/app/shell/LorvoPCApp.h"
#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/app/shell/LorvoPCView.h"
#include "fbd/app/shell/MainFrame.h"
#include "fbd/app/shell/ShellIds.h"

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

namespace fbd::test {

// The model selection dialog's controls in QuarnFBD.
inline constexpr UINT kModelDialog = 153;
inline constexpr int kModelCombo = 1000;

// The client point of the view whose sheet point is s (the editor's own mapping, searched near its inverse
// so rounding at any zoom lands on the pixel itself).
inline CPoint ClientOf(const CLorvoPCView& v, CPoint s) {
    const SheetViewport vp = v.GetViewport();
    int offX, offY;
    v.m_editor.CenteringOffsets(offX, offY);
    const CPoint guess((int)((float)s.x * v.m_editor.m_fZoom) + offX - vp.scroll.x,
                       (int)((float)s.y * v.m_editor.m_fZoom) + offY - vp.scroll.y);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (v.m_editor.SheetPointOf(CPoint(guess.x + dx, guess.y + dy)) == s)
                return CPoint(guess.x + dx, guess.y + dy);
    return guess;
}

class ShellSession {
public:
    platform::test::UiEnvironment env;
    std::unique_ptr<CLorvoPCApp> app;
    std::string m_private;
    std::string m_path;

    // Makes the program folder, resources and private folder the program expects.
    void Begin() {
        // The desktop databases are not refreshed for the test's private data folder: their tools would
        // outlive the folder.
        if (const char* path = std::getenv("PATH"))
            m_path = path;
        setenv("PATH", "/nonexistent", 1);
        platform::SetProgramPathOverride(QUARN_BIN_DIR "/QuarnFBD");
        platform::SetOwnResourcePackPath(QUARN_BIN_DIR "/QuarnFBD.res");
        m_private = env.Folder() + "/private";
        std::filesystem::create_directories(m_private);
        std::filesystem::permissions(m_private, std::filesystem::perms::owner_all);
        platform::SetPrivateTempFolderOverride(m_private);
        // The editors' clipboard of a view made without the application lives as long as the process; a
        // started program finds it empty.
        SharedSheetClipboard().Clear();
    }

    // Ends the program if it runs and restores what Begin changed.
    void End() {
        Stop();
        platform::SetOwnResourcePackPath("");
        setenv("PATH", m_path.c_str(), 1);
    }

    // Runs the program's start-up with a command line.
    BOOL Start(const std::vector<CString>& args = {}) {
        app = std::make_unique<CLorvoPCApp>();
        app->SetCommandLineArguments(args);
        const BOOL ok = app->InitInstance();
        env.Pump();
        return ok;
    }

    // Ends the program as the user would after dropping every change and mode.
    void Stop() {
        if (!app)
            return;
        for (CLorvoPCDoc* pDoc : Docs()) {
            pDoc->SetModifiedFlag(FALSE);
            if (CLorvoPCView* pView = pDoc->FirstView()) {
                pView->m_simulator.m_bSimulation = 0;
                pView->m_session.m_bMonitoring = 0;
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

    std::vector<CLorvoPCDoc*> Docs() const {
        std::vector<CLorvoPCDoc*> docs;
        if (!g_pDocTemplate)
            return docs;
        POSITION pos = g_pDocTemplate->GetFirstDocPosition();
        while (pos)
            docs.push_back(dynamic_cast<CLorvoPCDoc*>(g_pDocTemplate->GetNextDoc(pos)));
        return docs;
    }

    CLorvoPCView* ActiveView() const { return GetActiveFbdView(); }

    // A command as a menu or a key sends it to the main frame.
    void Command(UINT nID) {
        Frame()->SendMessage(WM_COMMAND, nID, 0);
        env.Pump();
    }

    // The model dialog of File New: chooses entry n and presses OK.
    void ExpectModelChoice(int n) {
        env.Respond().Expect(kModelDialog, [n](platform::test::DialogDriver& d) {
            d.SelectComboIndex(kModelCombo, n);
            d.Ok();
        });
    }

    // File New through the menu command, the model dialog answered with entry n.
    CLorvoPCDoc* NewProject(int n) {
        ExpectModelChoice(n);
        const size_t before = Docs().size();
        Command(ID_FILE_NEW_FBD);
        const auto docs = Docs();
        return docs.size() == before + 1 ? docs.back() : nullptr;
    }

    std::string HandOverPath() const { return m_private + "/curfile.ini"; }
    void WriteHandOver(const std::string& text) const {
        std::ofstream out(HandOverPath(), std::ios::binary);
        out << text;
    }
};

} // namespace fbd::test
