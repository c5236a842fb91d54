// The FBD monitor worker's poll and its starter, on CWinThread.
#include "fbd/link/MonitorWorker.h"

#include "fbd/link/MyThread.h"
#include "platform/os/Handle.h"

namespace fbd {

void RunMonitorPoll(IMonitorView& view) {
    // 2.5 itself takes the older poll.
    if (view.GetFirmwareVersion() > 2.5f)
        view.PollModuleStatus();
    else
        view.PollModuleStatusOld();
}

CMonitorWorkerStarter::~CMonitorWorkerStarter() {
    Stop();
}

HANDLE CMonitorWorkerStarter::GetThreadHandle() const {
    return m_pMonitorThread ? m_pMonitorThread->m_hThread : nullptr;
}

BOOL CMonitorWorkerStarter::IsRunning() const {
    DWORD code = 0;
    return m_pMonitorThread && GetExitCodeThread(m_pMonitorThread->m_hThread, &code) && code == STILL_ACTIVE;
}

BOOL CMonitorWorkerStarter::Tick(IMonitorView& view) {
    if (m_pMonitorThread) {
        if (IsRunning())
            return FALSE;
        // Deleting the finished thread object joins its thread.
        delete m_pMonitorThread;
        m_pMonitorThread = nullptr;
    }
    CMyThread::SetMonitoredView(&view);
    m_pMonitorThread = static_cast<CMyThread*>(
        AfxBeginThread(RUNTIME_CLASS(CMyThread), THREAD_PRIORITY_NORMAL, 0, 0, nullptr));
    return m_pMonitorThread != nullptr;
}

void CMonitorWorkerStarter::Stop() {
    if (!m_pMonitorThread)
        return;
    // A join, not a busy wait on the exit code: the window thread sleeps until the poll has ended.
    WaitForSingleObject(m_pMonitorThread->m_hThread, INFINITE);
    delete m_pMonitorThread;
    m_pMonitorThread = nullptr;
}

} // namespace fbd
