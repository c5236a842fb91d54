// QuarnLAD's monitor poll, its worker thread and the starter.
#include "lad/view/MonitorWorker.h"

#include "lad/view/MyThread.h"

#include "common/link/WorkerLinkOwner.h"
#include "common/link/RelayProtocol.h"

#include "platform/os/Handle.h"
#include "platform/ui/Wnd.h"

namespace lad {

IMPLEMENT_DYNCREATE(CMyThread, CWinThread)

namespace {

// The link owner of one poll: a monitoring, linked view at the plan's firmware. A failed exchange marks the
// poll failed and posts WM_USER+1 to the main window, which ends the monitor on the window thread.
class CPollOwner : public CWorkerLinkOwner {
public:
    CPollOwner(const MonitorPlan& plan, MonitorResult& result) : m_plan(plan), m_result(result) {}

    float GetFirmwareVersion() override { return m_plan.fFirmwareVersion; }
    void SetLinkFailed() override { m_result.bFailed = true; }
    int GetDocStationId() override { return m_plan.nStationId; }
    void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (m_plan.hMainWnd)
            ::PostMessage(m_plan.hMainWnd, message, wParam, lParam);
    }
    BOOL IsMonitorFailureReported() override { return m_bReported; }
    void SetMonitorFailureReported() override {
        m_bReported = TRUE;
        m_result.bFailed = true;
    }

private:
    const MonitorPlan& m_plan;
    MonitorResult& m_result;
    BOOL m_bReported = FALSE;
};

} // namespace

void RunLadMonitorPoll(const MonitorPlan& plan, MonitorResult& result) {
    result = MonitorResult{};
    if (plan.bFailureReported)
        return;
    result.bPolled = true;
    // 2.5 itself takes the older reader.
    result.reader = plan.fFirmwareVersion > 2.5f ? MonitorReader::Newer : MonitorReader::Older;
    std::shared_ptr<const CLadProgram> pProgram = plan.pProgram;
    if (!pProgram) {
        auto blank = std::make_shared<CLadProgram>();
        blank->BlankGrid();
        pProgram = blank;
    }
    result.pState = plan.pState ? plan.pState : std::make_shared<CLadRunState>();
    if (!plan.pState)
        result.pState->Reset(*pProgram);
    CPollOwner owner(plan, result);
    CRelayProtocol protocol(RelayProgram::Lad, &owner);
    transfer::MonitorPollPlan poll = plan.poll;
    poll.fFirmwareVersion = plan.fFirmwareVersion;
    transfer::CLadMonitor monitor(protocol, *pProgram, *result.pState, poll);
    result.end = monitor.RunWorkerPoll();
    result.nExchanges = monitor.m_nExchanges;
    result.blockReads = monitor.m_blockReads;
    if (monitor.m_bFailed)
        result.bFailed = true;
    if (!monitor.m_modeReply.empty()) {
        result.replies.push_back(monitor.m_modeReply);
        result.chRunState = (char)monitor.m_modeReply[7];
    }
    // The relay left RUN: the main window ends the monitor, as after a lost link.
    if (result.end == transfer::MonitorPollEnd::NotRunning && plan.hMainWnd)
        ::PostMessage(plan.hMainWnd, CRelayProtocol::kMsgLadMonitorLost, 0, 0);
}

CMyThread::CMyThread() {
    // The object outlives its thread: the starter tests its exit code and joins it.
    m_bAutoDelete = FALSE;
}

BOOL CMyThread::InitInstance() {
    RunLadMonitorPoll(m_plan, m_result);
    return TRUE;
}

int CMyThread::Run() {
    return 0;
}

BOOL CMonitorWorkerStarter::TakeFinished(MonitorResult& result) {
    return CWorkerStarter::TakeFinished(
        [&](CWinThread& thread) { result = std::move(static_cast<CMyThread&>(thread).m_result); });
}

BOOL CMonitorWorkerStarter::Start(const MonitorPlan& plan) {
    return CWorkerStarter::Start(RUNTIME_CLASS(CMyThread),
                                 [&](CWinThread& thread) { static_cast<CMyThread&>(thread).m_plan = plan; });
}

CMyThread* CMonitorWorkerStarter::GetThread() const {
    return static_cast<CMyThread*>(GetWorker());
}

} // namespace lad
