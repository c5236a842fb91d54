// The view's Online commands Monitor, Run, Stop and Quit: each ends a running simulation where it must and
// hands the relay's share to the session part (fbd/app/shell/SessionMonitor.cpp).
#include "fbd/app/shell/LorvoPCView.h"

#include "fbd/app/shell/MainFrame.h"
#include "fbd/app/shell/ShellIds.h"
#include "fbd/dialogs/ToolWindows.h"

namespace fbd {

void CLorvoPCView::OnUpdateMonitor(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_session.m_bLinked && !m_session.m_bDownloading && !m_session.m_bUploading);
    pCmdUI->SetCheck(m_session.m_bMonitoring ? 1 : 0);
}

// Run: the monitor of a linked relay, else the simulation; nothing when the mode already runs.
void CLorvoPCView::OnRun() {
    if (m_session.m_bLinked) {
        if (!m_session.m_bMonitoring)
            OnMonitor();
    } else if (!m_simulator.m_bSimulation) {
        OnSimulator();
    }
    Invalidate(TRUE);
}

// Stop: the running mode ends; a linked relay that is not monitored stops its program.
void CLorvoPCView::OnStop() {
    if (m_simulator.m_bSimulation) {
        OnSimulator();
    } else if (m_session.m_bLinked) {
        if (m_session.m_bMonitoring)
            OnMonitor();
        else if (!m_session.StopRelayProgram())
            return; // the exchange has reported; the pane and view stay as they were
    }
    CString strStop;
    strStop.LoadString(IDS_STOP);
    SetFrameStatusPane(2, strStop.IsEmpty() ? CString("Stop") : strStop);
    Invalidate(TRUE);
}

// Quit: monitoring ends and the sheet is back to editing; the relay keeps running and the link poll goes on.
void CLorvoPCView::OnQuit() {
    if (m_simulator.m_bSimulation)
        OnSimulator();
    if (m_session.m_bMonitoring) {
        m_session.QuitMonitor();
        ResetEditingTool();
        m_panel.MonitorQuit();
    }
    Invalidate(TRUE);
}

// The end of a run (simulation or monitor): the Select tool, no placing, no wire under way.
void CLorvoPCView::ResetEditingTool() {
    m_editor.m_nCurTool = 0;
    m_editor.m_bPlacing = 0;
    m_editor.m_nWireState[0] = 0;
    m_editor.m_nWireState[1] = 1;
    m_editor.m_nWireState[2] = -1;
    m_editor.m_bToolDrag = 0;
    m_editor.m_nToolPhase = -1;
}

// Monitoring greys File and Options (positions 0 and 4 of the project menu's six entries; 1 and 5 while a
// maximised child window puts its system menu first) and ungreys them when it ends.
void CLorvoPCView::EnableMonitorMenus(BOOL bEnable) {
    CMainFrame* pFrame = GetMainFrame();
    CMenu* pMenu = pFrame && pFrame->GetSafeHwnd() ? pFrame->GetMenu() : nullptr;
    if (pMenu == nullptr)
        return;
    const bool six = pMenu->GetMenuItemCount() == 6;
    const UINT flags = MF_BYPOSITION | (bEnable ? MF_ENABLED : MF_GRAYED);
    pMenu->EnableMenuItem(six ? 4 : 5, flags);
    pMenu->EnableMenuItem(six ? 0 : 1, flags);
    pFrame->DrawMenuBar();
}

// The live tool windows close when monitoring ends; each keeps its place for its next opening.
void CLorvoPCView::PutAwayLiveWindows(BOOL bRecord) {
    auto has = [](const CWnd* p) { return p != nullptr && p->GetSafeHwnd() != nullptr; };
    if (bRecord)
        m_bIoPanelWasShown = has(m_pIoStatusPanel) && m_pIoStatusPanel->IsWindowVisible() ? 1 : 0;
    if (has(m_pValueDlg))
        m_pValueDlg->DestroyWindow();
    if (has(m_pToolWnd569)) {
        m_pToolWnd569->GetWindowRect(&m_rcToolWnd);
        m_pToolWnd569->DestroyWindow();
    }
    if (has(m_pIoStatusPanel)) {
        m_pIoStatusPanel->GetWindowRect(&m_rcIoStatusPanel);
        m_pIoStatusPanel->DestroyWindow();
    }
}

// Monitoring starts: the I/O status panel comes back when it was open as monitoring last ended; in Key Pad
// mode it is made but stays hidden behind the relay picture, and leaving the Key Pad shows it.
void CLorvoPCView::ReopenLiveWindows() {
    const bool shown = m_pIoStatusPanel && m_pIoStatusPanel->GetSafeHwnd() && m_pIoStatusPanel->IsWindowVisible();
    if (m_bIoPanelWasShown && !shown)
        OnIoStatusPanel();
    if (m_panel.m_bKeyPad && m_pIoStatusPanel && m_pIoStatusPanel->GetSafeHwnd())
        m_pIoStatusPanel->ShowWindow(SW_HIDE);
}

// The panel's blink timer runs only in Key Pad mode.
void CLorvoPCView::SetPanelBlink(UINT nElapse) {
    if (!m_panel.m_bKeyPad)
        return;
    if (nElapse == 0)
        KillPartTimer(kTimerPanelBlink);
    else
        SetPartTimer(kTimerPanelBlink, nElapse);
}

// After monitoring: the display level shows the status screen; a block's page of the menu level is shown
// again without a cursor (the link poll then runs at once to refresh it). Outside Key Pad mode the editing
// tools' bar shows again.
BOOL CLorvoPCView::ShowPanelAfterMonitor() {
    BOOL bBlockPage = FALSE;
    if (m_panel.m_nPanelLevel == 1 && m_panel.m_nPanelEditMode <= 0) {
        m_panel.ShowStatusScreen();
    } else if (m_panel.m_nPanelLevel == 2 && m_panel.m_nPanelMenu == 2 && m_panel.m_pPanelBlock != nullptr) {
        m_panel.ShowBlockParamScreen(m_panel.m_pPanelBlock, -1, -1);
        bBlockPage = TRUE;
    }
    if (CMainFrame* pFrame = GetMainFrame(); pFrame && pFrame->GetSafeHwnd() && !m_panel.m_bKeyPad) {
        pFrame->m_bShowToolBar133 = 1;
        pFrame->UpdateBarSet();
    }
    m_panel.LayoutPanel();
    return bBlockPage;
}

// Each link poll tick while monitoring: the Key Pad's display level shows the relay's active HMI screen with
// the values the last poll read (the status screen when none is active); a clock page follows the clock. The
// panel's own live step does this, as after each scan of a simulation.
void CLorvoPCView::ShowLinkPollHmiScreen() {
    ShowScanPanelScreen();
}

// The link poll lost the relay while monitoring: monitoring ends as Monitor off ends it.
void CLorvoPCView::EndMonitorForLostLink() {
    if (m_session.m_bMonitoring)
        OnMonitor();
}

} // namespace fbd
