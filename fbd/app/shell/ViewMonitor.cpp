// The view's Online commands Monitor, Run, Stop and Quit: each ends a running simulation where it must and
// hands the relay's share to the session part (fbd/app/shell/SessionMonitor.cpp).
#include "fbd/app/shell/LorvoPCView.h"

#include "fbd/app/shell/ShellIds.h"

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
        m_editor.m_nCurTool = 0;
        m_editor.m_bPlacing = 0;
        m_editor.m_nWireState[0] = 0;
        m_editor.m_nWireState[1] = 1;
        m_editor.m_nWireState[2] = -1;
        m_editor.m_bToolDrag = 0;
        m_editor.m_nToolPhase = -1;
        m_panel.m_nPanelEditMode = 0;
    }
    Invalidate(TRUE);
}

} // namespace fbd
