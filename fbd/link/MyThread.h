// CMyThread, QuarnFBD's monitor worker: a thread object that performs exactly one monitor poll in
// InitInstance and ends (Run returns at once, no message loop). It does not delete itself, so its starter can
// read the exit code of its handle on the next monitor tick and then delete (join) it.
#pragma once

#include "fbd/link/MonitorWorker.h"
#include "platform/ui/WinThread.h"

namespace fbd {

class CMyThread : public CWinThread {
    DECLARE_DYNCREATE(CMyThread)
public:
    CMyThread();

    // The view the workers poll (the view that owns the link); set before a worker starts.
    static void SetMonitoredView(IMonitorView* pView);
    static IMonitorView* GetMonitoredView();

    BOOL InitInstance() override;
    int Run() override;
    int ExitInstance() override;
};

} // namespace fbd
