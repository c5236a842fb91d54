// QuarnLAD's real application object run in the calling process, headless, on the program folder of the build;
// what every program's session shares is tests/support/AppSession.h. The shell tests and the memory benchmark
// drive the program through it.
#pragma once

#include "lad/app/MainFrame.h"
#include "lad/app/ShellIds.h"
#include "lad/app/ZephLADDERApp.h"
#include "lad/app/ZephLADDERDoc.h"
#include "lad/view/ZephLADDERView.h"

#include "tests/support/AppSession.h"

namespace lad::test {

inline constexpr UINT kModelDialog = 132;
inline constexpr int kModelCombo = 1001;
inline constexpr int kTypFileCombo = 1310; // the capacity-file list of the model dialog
inline constexpr UINT kMessageDialog = 158;

class LadShellSession : public quarn::test::AppSession<CZephLADDERApp, CMainFrame, CZephLADDERDoc> {
public:
    void Begin() {
        HideDesktopTools();
        BeginProgram(QUARN_BIN_DIR "/QuarnLAD");
    }

    CMainFrame* Frame() const { return GetMainFrame(); }
    CZephLADDERView* ActiveView() const { return GetActiveLadView(); }
    CZephLADDERDoc* ActiveDoc() const {
        CZephLADDERView* pView = ActiveView();
        return pView ? dynamic_cast<CZephLADDERDoc*>(pView->GetDocument()) : nullptr;
    }

    void ExpectModelChoice(int n) { ExpectComboChoice(kModelDialog, kModelCombo, n); }

    // File New through the menu command, the model dialog answered with entry n; the active document.
    CZephLADDERDoc* NewProject(int n) {
        ExpectModelChoice(n);
        Command(ID_FILE_NEW);
        return ActiveDoc();
    }

    CString Pane(int n) const { return Frame()->m_wndStatusBar.GetPaneText(n); }

    // The client point inside half-column `column` (column 6 is a 4-cell line's coil) of display row `row`,
    // where the view is scrolled now.
    static CPoint CellClient(CZephLADDERView* pView, int column, int row) {
        return CPoint(pView->GridLeft() - 10 + 62 * column + 20, 20 + 62 * row + 30) - pView->GetScrollPosition();
    }

protected:
    void DropModes() override {
        for (CZephLADDERDoc* pDoc : Docs()) {
            pDoc->SetModifiedFlag(FALSE);
            if (CZephLADDERView* pView = pDoc->FirstView()) {
                pView->m_simulator.m_bSimulation = 0;
                pView->m_session.OnMonitor();
            }
        }
    }
};

} // namespace lad::test
