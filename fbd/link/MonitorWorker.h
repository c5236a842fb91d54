// The FBD monitor worker's poll and its starter. The view's link poll ticks the starter, which starts a
// worker (CMyThread) through the shared starter (common/link/worker/WorkerStarter.h): at most one at a time, the
// finished one deleted (joined) on the next tick. The poll chooses the firmware generation's commands (above
// 2.5 the newer ones); its exchanges report failures by posting to the main window (WM_USER+10, WM_USER+11),
// never by a dialog.
#pragma once

#include "common/link/worker/WorkerStarter.h"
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

// The shared starter, whose workers are CMyThread objects polling one view. Owned by the view's relay
// session; Stop (or destruction) waits for a running poll to end, which it always does, as every exchange of
// the poll is bounded.
class CMonitorWorkerStarter : public CWorkerStarter {
public:
    // A monitor tick (CWorkerStarter::Tick) whose new worker polls `view`.
    BOOL Tick(IMonitorView& view);
    // The current or last worker (NULL when none).
    CMyThread* GetThread() const;
};

} // namespace fbd
