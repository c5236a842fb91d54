// The seats of the LAD view's parts.
#include "lad/view/ViewParts.h"

#include "lad/view/LadGlobals.h"

#include "platform/ui/Ui.h"

#include <cstring>

namespace lad {

// ---- relay session

void CLadRelaySession::OnMonitor() {
    if (!m_bMonitor)
        return;
    // Monitor off joins the running worker and drops what it read.
    m_worker.Stop();
    m_bMonitor = 0;
    m_bMonitorStarting = 0;
    m_host.RepaintView();
}

void CLadRelaySession::StartMonitor() {
    if (m_bMonitor)
        return;
    m_bMonitor = 1;
    m_bMonitorFailed = 0;
    m_bMonitorStarting = 1;
    StartLinkPoll();
    m_host.RepaintView();
}

void CLadRelaySession::StopUpload() {
    m_bReading = 0;
    m_host.KillRelayTimer(kTimerRead);
}

void CLadRelaySession::StopDownload() {
    m_bWriting = 0;
    m_host.KillRelayTimer(kTimerWrite);
}

void CLadRelaySession::PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && pMain->GetSafeHwnd()) {
        pMain->PostMessage(message, wParam, lParam);
    } else if (message == CRelayProtocol::kMsgShowText) {
        // Nobody takes the text: it is freed here.
        delete reinterpret_cast<CString*>(wParam);
    }
}

MonitorPlan CLadRelaySession::MakePlan() const {
    MonitorPlan plan;
    plan.fFirmwareVersion = m_fFirmwareVersion;
    plan.nStationId = m_nStationId;
    plan.bFailureReported = m_bMonitorFailed != 0;
    plan.hMainWnd = AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr;
    return plan;
}

void CLadRelaySession::ApplyResult(const MonitorResult& result) {
    m_lastResult = result;
    ++m_nResultsApplied;
    if (result.bFailed)
        m_bMonitorFailed = 1;
    m_host.RepaintView();
}

BOOL CLadRelaySession::MonitorTick() {
    if (!m_bMonitor || m_bReading || m_bWriting)
        return FALSE;
    if (m_bMonitorStarting) {
        m_bMonitorStarting = 0;
        return FALSE;
    }
    // A worker still polling: this tick starts nothing.
    if (m_worker.IsRunning())
        return FALSE;
    MonitorResult result;
    if (m_worker.TakeFinished(result))
        ApplyResult(result);
    if (!m_bMonitor)
        return FALSE;
    return m_worker.Start(MakePlan());
}

} // namespace lad
