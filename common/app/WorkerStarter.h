// The starter of the link poll's workers, shared by both editors: each tick starts one worker thread (an
// object of the editor's own CWinThread class that runs one poll in InitInstance and ends) unless the
// previous one still runs, and deletes (joins) the finished one; Stop joins the running one. The thread class
// must keep its object after its thread ends (m_bAutoDelete FALSE in its constructor), so the starter can
// read the exit code of its handle on the next tick.
#pragma once

#include "platform/ui/WinThread.h"

class CWorkerStarter {
public:
    CWorkerStarter() = default;
    ~CWorkerStarter();
    CWorkerStarter(const CWorkerStarter&) = delete;
    CWorkerStarter& operator=(const CWorkerStarter&) = delete;

    // A tick: while the previous worker's exit code is STILL_ACTIVE nothing happens (FALSE); otherwise the
    // finished worker is joined and a new worker of pThreadClass starts (TRUE when it started).
    BOOL Tick(CRuntimeClass* pThreadClass);
    // Whether a worker runs now.
    BOOL IsRunning() const;
    // Monitoring off or Quit: waits for the running worker (a join, not a busy loop) and forgets it.
    void Stop();
    // The current or last worker (NULL when none) and its thread handle.
    CWinThread* GetWorker() const { return m_pWorker; }
    HANDLE GetThreadHandle() const;

private:
    CWinThread* m_pWorker = nullptr;
};
