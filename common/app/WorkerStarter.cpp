// The link poll's worker starter, on CWinThread.
#include "common/app/WorkerStarter.h"

#include "platform/os/Handle.h"

CWorkerStarter::~CWorkerStarter() {
    Stop();
}

HANDLE CWorkerStarter::GetThreadHandle() const {
    return m_pWorker ? m_pWorker->m_hThread : nullptr;
}

BOOL CWorkerStarter::IsRunning() const {
    DWORD code = 0;
    return m_pWorker && GetExitCodeThread(m_pWorker->m_hThread, &code) && code == STILL_ACTIVE;
}

BOOL CWorkerStarter::Tick(CRuntimeClass* pThreadClass) {
    if (m_pWorker) {
        if (IsRunning())
            return FALSE;
        // Deleting the finished thread object joins its thread.
        delete m_pWorker;
        m_pWorker = nullptr;
    }
    m_pWorker = AfxBeginThread(pThreadClass, THREAD_PRIORITY_NORMAL, 0, 0, nullptr);
    return m_pWorker != nullptr;
}

void CWorkerStarter::Stop() {
    if (!m_pWorker)
        return;
    // A join, not a busy wait on the exit code: the window thread sleeps until the poll has ended.
    WaitForSingleObject(m_pWorker->m_hThread, INFINITE);
    delete m_pWorker;
    m_pWorker = nullptr;
}
