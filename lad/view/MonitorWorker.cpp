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

CMonitorWorkerStarter::~CMonitorWorkerStarter() {
    Stop();
}

BOOL CMonitorWorkerStarter::IsRunning() const {
    DWORD code = 0;
    return m_pThread && GetExitCodeThread(m_pThread->m_hThread, &code) && code == STILL_ACTIVE;
}

BOOL CMonitorWorkerStarter::TakeFinished(MonitorResult& result) {
    if (!m_pThread || IsRunning())
        return FALSE;
    // Deleting the finished thread object joins its thread; its result is read after that.
    WaitForSingleObject(m_pThread->m_hThread, INFINITE);
    result = std::move(m_pThread->m_result);
    delete m_pThread;
    m_pThread = nullptr;
    return TRUE;
}

BOOL CMonitorWorkerStarter::Start(const MonitorPlan& plan) {
    if (m_pThread)
        return FALSE;
    auto* pThread = static_cast<CMyThread*>(
        AfxBeginThread(RUNTIME_CLASS(CMyThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr));
    if (!pThread)
        return FALSE;
    pThread->m_plan = plan;
    m_pThread = pThread;
    ++m_nStarted;
    pThread->ResumeThread();
    return TRUE;
}

void CMonitorWorkerStarter::Stop() {
    if (!m_pThread)
        return;
    WaitForSingleObject(m_pThread->m_hThread, INFINITE);
    delete m_pThread;
    m_pThread = nullptr;
}

} // namespace lad
