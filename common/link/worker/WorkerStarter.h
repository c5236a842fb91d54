// The starter of the link poll's workers, shared by both editors: each tick starts one worker thread (an
// object of the editor's own CWinThread class that runs one poll in InitInstance and ends) unless the
// previous one still runs, and deletes (joins) the finished one; Stop joins the running one. The thread class
// must keep its object after its thread ends (m_bAutoDelete FALSE in its constructor), so the starter can
// read the exit code of its handle on the next tick. A worker that polls from a plan and into a result of its
// own gets the plan before its thread runs (Start's prepare) and gives its result up after its thread has
// ended, before the object is deleted (TakeFinished's collect).
#pragma once

#include "platform/ui/WinThread.h"

#include <functional>

class CWorkerStarter {
public:
    CWorkerStarter() = default;
    ~CWorkerStarter();
    CWorkerStarter(const CWorkerStarter&) = delete;
    CWorkerStarter& operator=(const CWorkerStarter&) = delete;

    // A tick: while the previous worker's exit code is STILL_ACTIVE nothing happens (FALSE); otherwise the
    // finished worker is joined and a new worker of pThreadClass starts (TRUE when it started).
    BOOL Tick(CRuntimeClass* pThreadClass);
    // Starts a worker of pThreadClass, handed to prepare before its thread runs; FALSE while a worker (running
    // or finished) is still held, or when no thread could start.
    BOOL Start(CRuntimeClass* pThreadClass, const std::function<void(CWinThread&)>& prepare);
    // Joins a finished worker, hands it to collect and deletes it; FALSE when none had finished (none, or
    // still running).
    BOOL TakeFinished(const std::function<void(CWinThread&)>& collect);
    // Workers started since construction.
    int StartCount() const { return m_nStarted; }
    // Whether a worker runs now.
    BOOL IsRunning() const;
    // Monitoring off or Quit: waits for the running worker (a join, not a busy loop) and forgets it.
    void Stop();
    // The current or last worker (NULL when none) and its thread handle.
    CWinThread* GetWorker() const { return m_pWorker; }
    HANDLE GetThreadHandle() const;

private:
    CWinThread* m_pWorker = nullptr;
    int m_nStarted = 0;
};
