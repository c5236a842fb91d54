// The FBD monitor worker's poll and its starter, on the shared worker starter.
#include "fbd/link/MonitorWorker.h"

#include "fbd/link/MyThread.h"

namespace fbd {

void RunMonitorPoll(IMonitorView& view) {
    // 2.5 itself takes the older poll.
    if (view.GetFirmwareVersion() > 2.5f)
        view.PollModuleStatus();
    else
        view.PollModuleStatusOld();
}

BOOL CMonitorWorkerStarter::Tick(IMonitorView& view) {
    // The view is set only when no worker runs: a running one keeps polling the view it started with.
    if (IsRunning())
        return FALSE;
    CMyThread::SetMonitoredView(&view);
    return CWorkerStarter::Tick(RUNTIME_CLASS(CMyThread));
}

CMyThread* CMonitorWorkerStarter::GetThread() const {
    return static_cast<CMyThread*>(GetWorker());
}

} // namespace fbd
