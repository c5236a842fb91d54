// The FBD monitor worker thread.
#include "fbd/link/MyThread.h"

#include <atomic>

namespace fbd {

IMPLEMENT_DYNCREATE(CMyThread, CWinThread)

namespace {
std::atomic<IMonitorView*> g_pMonitored{nullptr};
} // namespace

CMyThread::CMyThread() {
    // The object outlives its thread, so the starter's test of the handle stays valid.
    m_bAutoDelete = FALSE;
}

void CMyThread::SetMonitoredView(IMonitorView* pView) {
    g_pMonitored = pView;
}
IMonitorView* CMyThread::GetMonitoredView() {
    return g_pMonitored;
}

BOOL CMyThread::InitInstance() {
    if (IMonitorView* view = g_pMonitored)
        RunMonitorPoll(*view);
    return TRUE;
}

int CMyThread::Run() {
    return 0;
}

int CMyThread::ExitInstance() {
    return CWinThread::ExitInstance();
}

} // namespace fbd
