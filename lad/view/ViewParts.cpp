// The seats of the LAD view's parts.
#include "lad/view/ViewParts.h"

#include "lad/view/LadGlobals.h"

#include "common/app/PostedText.h"
#include "common/link/SerialLink.h"

#include "platform/os/Handle.h"
#include "platform/ui/Ui.h"

#include <cstring>

namespace lad {

// ---- relay session

CLadRelaySession::~CLadRelaySession() {
    m_worker.Stop();
    g_link.Release(this);
}

void CLadRelaySession::OnMonitor() {
    if (!m_bMonitor)
        return;
    // Monitor off joins the running worker and drops what it read; a poll that lost the link says so.
    if (HANDLE hThread = m_worker.GetThreadHandle())
        WaitForSingleObject(hThread, INFINITE);
    MonitorResult last;
    if (m_worker.TakeFinished(last) && last.bFailed)
        NoteLinkLost();
    m_worker.Stop();
    m_bMonitor = 0;
    m_bMonitorStarting = 0;
    m_forcedSincePlan.clear();
    m_host.RepaintView();
}

void CLadRelaySession::StartMonitor() {
    if (m_bMonitor)
        return;
    m_bMonitor = 1;
    m_bMonitorFailed = 0;
    m_blockReadFailures.clear();
    m_bLinkLost = 0;
    m_bLossTold = 0;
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

bool CLadRelaySession::FailureToTell() {
    ++m_nFailuresTold;
    if (!m_bLossTold)
        return true;
    m_bLossTold = 0;
    return false;
}

void CLadRelaySession::PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    // The link test tells a failure before the link itself (61586): the exchange's text would be a second
    // box saying the same.
    if (message == CRelayProtocol::kMsgShowText && (m_online.bLinkTestTells || !FailureToTell())) {
        delete reinterpret_cast<CString*>(wParam);
        return;
    }
    posted::PostToMainWindow(message, wParam, lParam);
}

MonitorPlan CLadRelaySession::MakePlan() const {
    MonitorPlan plan;
    plan.fFirmwareVersion = m_fFirmwareVersion;
    plan.nStationId = m_nStationId;
    plan.bFailureReported = m_bMonitorFailed != 0;
    plan.hMainWnd = AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr;
    plan.poll.fFirmwareVersion = plan.poll.fFirmwareText = m_fFirmwareVersion;
    m_host.PlanMonitorPoll(plan.poll);
    // The worker reads and writes copies: the window thread keeps painting its own.
    if (const CLadProgram* pProgram = m_host.MonitorProgram())
        plan.pProgram = std::make_shared<const CLadProgram>(*pProgram);
    if (const CLadRunState* pState = m_host.MonitorRunState())
        plan.pState = std::make_shared<CLadRunState>(*pState);
    return plan;
}

void CLadRelaySession::NoteBlockReads(const std::vector<transfer::BlockReadOutcome>& reads) {
    if (!m_bMonitor || reads.empty())
        return;
    std::map<std::string, bool> answered;
    for (const transfer::BlockReadOutcome& r : reads)
        answered[r.letters] = answered[r.letters] || r.bAnswered;
    bool tell = false;
    for (const auto& [letters, bAnswered] : answered) {
        if (bAnswered)
            m_blockReadFailures.erase(letters);
        else if (++m_blockReadFailures[letters] >= kBlockReadPollsTold)
            tell = true;
    }
    if (!tell || m_bMonitorFailed)
        return;
    // As the exchange's failure path while monitoring: the link noted lost, the main window ends the monitor
    // and tells it once.
    SetLinkFailed();
    SetMonitorFailureReported();
    PostToMainWindow(CRelayProtocol::kMsgLadMonitorLost, 0, 0);
}

void CLadRelaySession::ApplyResult(const MonitorResult& result) {
    m_lastResult = result;
    ++m_nResultsApplied;
    NoteBlockReads(result.blockReads);
    if (result.bFailed) {
        m_bMonitorFailed = 1;
        NoteLinkLost();
    }
    // A poll that went through: the relay's states and values replace the view's (its inputs forced since
    // the poll began stay forced).
    // The view shows what the poll changed, and only that: a running relay whose states stay as they were
    // would otherwise have the whole window composed again for the same pixels at every 100 ms tick.
    if (result.end == transfer::MonitorPollEnd::Stored && result.pState)
        m_host.TakeMonitorPoll(*result.pState, m_forcedSincePlan);
    m_forcedSincePlan.clear();
    if (result.bFailed)
        m_host.RepaintView();
}

void CLadRelaySession::SetLinked(BOOL bLinked) {
    if (!bLinked && m_bCommPoll) {
        m_bStaleBeforeUnlink = m_bNotesStale;
        m_bNotesStale = 1;
    } else if (bLinked && !m_bCommPoll && m_bStaleBeforeUnlink >= 0) {
        m_bNotesStale = m_bStaleBeforeUnlink;
    }
    if (bLinked) {
        m_bStaleBeforeUnlink = -1;
        m_bLossTold = 0;
    }
    const BYTE before = m_bCommPoll;
    m_bCommPoll = bLinked ? 1 : 0;
    // An exchange that gives the link up (or finds the relay again) changes the link state pane with it; a
    // link given up shows no relay in the other panes either.
    if (m_bCommPoll != before) {
        CString text;
        text.LoadString(LinkStateText());
        m_host.SetStatusPane(3, text);
        if (!m_bCommPoll)
            m_host.RelayLinkGivenUp();
    }
}

void CLadRelaySession::NoteLinkLost() {
    if (!m_bMonitor)
        return;
    m_bLinkLost = 1;
    m_bLinkLostMessage = 1;
}

void CLadRelaySession::NoteForced(int nKind, int nIndex, int nState) {
    if (m_bMonitor)
        m_forcedSincePlan.push_back({nKind, nIndex, nState});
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
    m_forcedSincePlan.clear();
    return m_worker.Start(MakePlan());
}

} // namespace lad
