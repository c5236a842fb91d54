// QuarnFBD's real application object run in the calling process, headless, on the program folder of the build
// (resource library, own resources, model files, font file); what every program's session shares is
// tests/support/AppSession.h. The start-up tests and the memory benchmark drive the program through it.
#pragma once

#include "fbd/app/shell/LorvoPCApp.h"
#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/app/shell/LorvoPCView.h"
#include "fbd/app/shell/MainFrame.h"
#include "fbd/app/shell/ShellIds.h"

#include "tests/support/AppSession.h"

#include <string>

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

class ShellSession : public quarn::test::AppSession<CLorvoPCApp, CMainFrame, CLorvoPCDoc> {
public:
    // Makes the program folder, resources and private folder the program expects.
    void Begin() {
        HideDesktopTools();
        BeginProgram(QUARN_BIN_DIR "/QuarnFBD");
        // The editors' clipboard of a view made without the application lives as long as the process; a
        // started program finds it empty.
        SharedSheetClipboard().Clear();
    }

    CMainFrame* Frame() const { return GetMainFrame(); }
    CLorvoPCView* ActiveView() const { return GetActiveFbdView(); }

    // The main window dragged to the size that gives the view this client area.
    void SizeViewClient(CLorvoPCView* pView, CSize want) {
        CMainFrame* pFrame = Frame();
        pFrame->ShowWindow(SW_RESTORE);
        env.Pump();
        for (int i = 0; i < 6; ++i) {
            CRect client, window;
            pView->GetClientRect(&client);
            if (client.Size() == want)
                return;
            pFrame->GetWindowRect(&window);
            pFrame->MoveWindow(window.left, window.top, window.Width() + want.cx - client.Width(),
                               window.Height() + want.cy - client.Height());
            env.Pump();
        }
    }

    // The model dialog of File New: chooses entry n and presses OK.
    void ExpectModelChoice(int n) { ExpectComboChoice(kModelDialog, kModelCombo, n); }

    // File New through the menu command, the model dialog answered with entry n.
    CLorvoPCDoc* NewProject(int n) {
        ExpectModelChoice(n);
        const size_t before = Docs().size();
        Command(ID_FILE_NEW_FBD);
        const auto docs = Docs();
        return docs.size() == before + 1 ? docs.back() : nullptr;
    }

    // File > Save As under the path, File > Close, File > Open of the same path: the opened project, or null
    // when the close left a project open or the open did not give the only one.
    CLorvoPCDoc* SaveCloseAndOpen(const std::string& path) {
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_SAVE_AS);
        Command(ID_FILE_CLOSE);
        if (!Docs().empty())
            return nullptr;
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_OPEN);
        const auto docs = Docs();
        return docs.size() == 1 ? docs[0] : nullptr;
    }

protected:
    void DropModes() override {
        for (CLorvoPCDoc* pDoc : Docs()) {
            pDoc->SetModifiedFlag(FALSE);
            if (CLorvoPCView* pView = pDoc->FirstView()) {
                pView->m_simulator.m_bSimulation = 0;
                pView->m_session.m_bMonitoring = 0;
            }
        }
    }
};

} // namespace fbd::test
