// The link poll's worker starter, on CWinThread.
#include "common/link/worker/WorkerStarter.h"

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
    if (m_pWorker)
        ++m_nStarted;
    return m_pWorker != nullptr;
}

BOOL CWorkerStarter::Start(CRuntimeClass* pThreadClass, const std::function<void(CWinThread&)>& prepare) {
    if (m_pWorker)
        return FALSE;
    // Suspended until prepared: the plan is written before the thread can read it.
    CWinThread* pWorker = AfxBeginThread(pThreadClass, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr);
    if (!pWorker)
        return FALSE;
    if (prepare)
        prepare(*pWorker);
    m_pWorker = pWorker;
    ++m_nStarted;
    pWorker->ResumeThread();
    return TRUE;
}

BOOL CWorkerStarter::TakeFinished(const std::function<void(CWinThread&)>& collect) {
    if (!m_pWorker || IsRunning())
        return FALSE;
    // The thread has ended; the join makes its writes visible before its result is read.
    WaitForSingleObject(m_pWorker->m_hThread, INFINITE);
    if (collect)
        collect(*m_pWorker);
    delete m_pWorker;
    m_pWorker = nullptr;
    return TRUE;
}

void CWorkerStarter::Stop() {
    if (!m_pWorker)
        return;
    // A join, not a busy wait on the exit code: the window thread sleeps until the poll has ended.
    WaitForSingleObject(m_pWorker->m_hThread, INFINITE);
    delete m_pWorker;
    m_pWorker = nullptr;
}
