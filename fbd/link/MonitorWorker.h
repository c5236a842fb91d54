// The FBD monitor worker's poll and its starter. The view's link poll ticks the starter, which starts a
// worker (CMyThread) unless the previous one still runs, and deletes (joins) the finished one. The poll
// chooses the firmware generation's commands (above 2.5 the newer ones); its exchanges report failures by
// posting to the main window (WM_USER+10, WM_USER+11), never by a dialog.
#pragma once

#include "platform/core/WinTypes.h"

namespace fbd {

// What the worker needs of the view.
class IMonitorView {
public:
    virtual ~IMonitorView() = default;
    virtual float GetFirmwareVersion() = 0;
    // The poll for firmware above 2.5, and the one for 2.5 and lower.
    virtual void PollModuleStatus() = 0;
    virtual void PollModuleStatusOld() = 0;
};

// One poll, as the worker thread runs it.
void RunMonitorPoll(IMonitorView& view);

class CMyThread;

// Starts at most one worker at a time. Owned by the view (its m_pMonitorThread lives here); Stop (or
// destruction) waits for a running poll to end, which it always does, as every exchange of the poll is
// bounded.
class CMonitorWorkerStarter {
public:
    CMonitorWorkerStarter() = default;
    ~CMonitorWorkerStarter();
    CMonitorWorkerStarter(const CMonitorWorkerStarter&) = delete;
    CMonitorWorkerStarter& operator=(const CMonitorWorkerStarter&) = delete;

    // A monitor tick: while the previous worker's exit code is STILL_ACTIVE nothing happens (FALSE);
    // otherwise the finished worker is joined and a new one polls `view` (TRUE when it started).
    BOOL Tick(IMonitorView& view);
    // Whether a worker runs now.
    BOOL IsRunning() const;
    // Monitoring off or Quit: waits for the running worker (a join, not a busy loop) and forgets it.
    void Stop();
    // The current or last worker (NULL when none) and its thread handle.
    CMyThread* GetThread() const { return m_pMonitorThread; }
    HANDLE GetThreadHandle() const;

private:
    CMyThread* m_pMonitorThread = nullptr;
};

} // namespace fbd
