// lad::CMyThread, QuarnLAD's monitor worker: a thread object that runs one poll in InitInstance and ends (Run
// returns 0 at once). Its plan is set before it starts and its result is read after it ended; the object does
// not delete itself, so the starter can test its exit code and join it.
#pragma once

#include "lad/view/MonitorWorker.h"

#include "platform/ui/WinThread.h"

namespace lad {

class CMyThread : public CWinThread {
    DECLARE_DYNCREATE(CMyThread)
public:
    CMyThread();

    BOOL InitInstance() override;
    int Run() override;

    MonitorPlan m_plan;     // written before the thread starts
    MonitorResult m_result; // read after it ended
};

} // namespace lad
