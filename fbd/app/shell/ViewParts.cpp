// The view's parts besides the sheet editor: stopping a simulation, the relay session's side of the exchange
// (ILinkOwner) and the end of monitoring.
#include "fbd/app/shell/ViewParts.h"

#include "fbd/app/shell/ShellIds.h"
#include "fbd/blocks/SimpleBlocks.h"

namespace fbd {

// ---------------------------------------------------------------------------------------------------------------
// Simulator

bool CFbdSimulator::OwnsTimer(UINT nId) {
    return nId == kTimerSimScan || nId == kTimerSimTimers || nId == kTimerSimCounters;
}

void CFbdSimulator::TogglePause() {
    constexpr UINT kPauseTimerElapse = 400;
    if (!m_bSimulation)
        return;
    m_bRefresh = m_bRefresh ? 0 : 1;
    if (m_bRefresh) {
        m_host.KillPartTimer(kTimerSimScan);
        m_host.KillPartTimer(kTimerSimTimers);
    } else {
        m_host.SetPartTimer(kTimerSimScan, kPauseTimerElapse);
        m_host.SetPartTimer(kTimerSimTimers, kPauseTimerElapse);
    }
}

void CFbdSimulator::Stop(bool bRestartLinkPoll) {
    m_host.KillPartTimer(kTimerSimScan);
    m_host.KillPartTimer(kTimerSimTimers);
    m_host.KillPartTimer(kTimerSimCounters);
    m_bSimulation = 0;
    m_prog.m_bPanelLive = 0;
    for (int i = 0; i < m_prog.m_blockList.Size(); ++i)
        if (CItemBase* p = m_prog.m_blockList.m_blocks[(size_t)i]) {
            p->m_bSimulating = 0;
            p->m_nValue = 0;
            p->m_nPrevValue = 0;
        }
    if (bRestartLinkPoll)
        m_host.SetPartTimer(kTimerLinkPoll, 400);
    m_host.RepaintView();
}

// ---------------------------------------------------------------------------------------------------------------
// Relay session

bool CRelaySession::OwnsTimer(UINT nId) {
    return nId == kTimerLinkPoll || nId == kTimerUpload || nId == kTimerDownload ||
           nId == kTimerMonitorRedraw || nId == kTimerMonitorRedraw2;
}

void CRelaySession::StopMonitor() {
    m_host.KillPartTimer(kTimerMonitorRedraw);
    m_host.KillPartTimer(kTimerMonitorRedraw2);
    m_bMonitoring = 0;
    for (int i = 0; i < m_prog.m_blockList.Size(); ++i)
        if (CItemBase* p = m_prog.m_blockList.m_blocks[(size_t)i]) {
            p->m_bMonitoring = 0;
            p->m_nValue = 0;
        }
    CString strStop;
    strStop.LoadString(IDS_STOP);
    SetStatusPane(2, strStop);
    m_host.RepaintView();
}

void CRelaySession::StopUpload() {
    m_bUploading = 0;
    m_host.KillPartTimer(kTimerUpload);
}

void CRelaySession::StopDownload() {
    m_bDownloading = 0;
    m_host.KillPartTimer(kTimerDownload);
}

void CRelaySession::KillLinkPoll() {
    m_host.KillPartTimer(kTimerLinkPoll);
}

void CRelaySession::StartLinkPoll() {
    m_host.SetPartTimer(kTimerLinkPoll, 400);
}

void CRelaySession::HideProgress() {
    m_host.HideProgressWindow();
}

void CRelaySession::Repaint() {
    m_host.RepaintView();
}

int CRelaySession::GetDocStationId() {
    return m_host.DocStationId();
}

void CRelaySession::SetDocStationId(int nStation) {
    m_host.SetDocStation(nStation);
}

// Data link blocks in mode 0 address the relay's neighbour by the project's station number.
void CRelaySession::SyncLinkBlockStations() {
    const int s = GetDocStationId() % 8;
    for (int i = 0; i < m_prog.m_blockList.Size(); ++i) {
        CItemBase* p = m_prog.m_blockList.m_blocks[(size_t)i];
        if (p == nullptr || p->m_nType != 13)
            continue;
        if (CLink* pLink = dynamic_cast<CLink*>(p); pLink && pLink->m_nParam[0] == 0) {
            pLink->m_nParam[5] = s;
            pLink->m_nParam[3] = s * 8 + 1;
        }
    }
}

void CRelaySession::ShowMessage(const CString& strText) {
    m_host.ShowMessageDialog(strText);
}

BOOL CRelaySession::AskYesNo(const CString& strText) {
    return m_host.AskQuestion(strText);
}

BOOL CRelaySession::SearchStation(int nFrom, int nTo, BOOL bQuiet, int& nFound) {
    return m_host.RunStationSearch(nFrom, nTo, bQuiet, nFound);
}

void CRelaySession::PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    m_host.PostToMainFrame(message, wParam, lParam);
}

void CRelaySession::SetStatusPane(int nPane, const CString& strText) {
    m_host.SetFrameStatusPane(nPane, strText);
}

} // namespace fbd
