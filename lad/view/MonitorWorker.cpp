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

constexpr int kModeRead = 3;

} // namespace

void RunLadMonitorPoll(const MonitorPlan& plan, MonitorResult& result) {
    result = MonitorResult{};
    if (plan.bFailureReported)
        return;
    result.bPolled = true;
    // 2.5 itself takes the older reader.
    result.reader = plan.fFirmwareVersion > 2.5f ? MonitorReader::Newer : MonitorReader::Older;
    CPollOwner owner(plan, result);
    CRelayProtocol protocol(RelayProgram::Lad, &owner);
    BYTE request[CRelayProtocol::kReplyRoom] = {};
    BYTE reply[CRelayProtocol::kReplyRoom] = {};
    protocol.BuildModeReadFrame(request);
    ++result.nExchanges;
    if (protocol.SendCommand(request, kModeRead, reply) != CRelayProtocol::kReplyOk) {
        result.bFailed = true;
        return;
    }
    const int nLength = protocol.ReplyLength(kModeRead);
    result.replies.emplace_back(reply, reply + std::min(nLength, (int)sizeof reply));
    // The mode character follows the header of the reply.
    if (nLength > 7)
        result.chRunState = (char)reply[7];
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
