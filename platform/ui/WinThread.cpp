// CWinThread on the OS threads of platform/os: the object's life (InitInstance, Run, ExitInstance) runs on
// its own thread, started at once; the creator's handle is a waitable thread handle. An auto-delete object
// deletes itself on its thread; a kept one is joined when deleted. Tests may run workers inline on the
// calling thread.
#include "platform/ui/WinThread.h"

#include "platform/core/Clock.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowTable.h"
#include "platform/ui/Wnd.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <memory>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWnd* AfxGetMainWnd();

namespace {

// The CWinThread whose life runs on the calling thread. RunLife sets and restores it,
// SetCurrentThreadObject sets it, and AfxGetThread reads it; AfxEndThread throws only when it is
// set.
thread_local CWinThread* t_thread = nullptr;
// When true, StartOsThread runs the whole life on the creating thread instead of a new OS thread.
std::atomic<bool> g_inline{false};

// Counts the lives started on their own OS thread that have not ended. The creator raises it and
// the worker lowers it after RunLife, with cv waking WaitForWorkerThreads. Inline lives are never
// counted.
struct RunningThreads {
    std::mutex mutex;
    std::condition_variable cv;
    int count = 0;
};

RunningThreads& Running() {
    static RunningThreads* r = new RunningThreads;
    return *r;
}

// AfxEndThread unwinds the worker's stack to its thread body with this.
struct EndThreadSignal {
    UINT code;
    // Taken from AfxEndThread's bDelete: false keeps the object even when m_bAutoDelete is set.
    bool deleteObject;
};

// The life of the thread object; returns its exit code. Deletes the object at the end when it auto-deletes.
int RunLife(CWinThread* p) {
    // Saved and restored, so when one life starts another inline, the outer object is current
    // again once the inner life returns.
    CWinThread* previous = t_thread;
    t_thread = p;
    int code = 0;
    bool allowDelete = true;
    try {
        // A function-based object runs only the function, whose result is the exit code. Otherwise
        // InitInstance FALSE gives ExitInstance's code, and TRUE gives Run's, which itself ends in
        // ExitInstance.
        if (p->m_pfnThreadProc)
            code = (int)p->m_pfnThreadProc(p->m_pThreadParams);
        else if (!p->InitInstance())
            code = p->ExitInstance();
        else
            code = p->Run();
    } catch (const EndThreadSignal& end) {
        code = (int)end.code;
        allowDelete = end.deleteObject;
    }
    t_thread = previous;
    if (allowDelete && p->m_bAutoDelete)
        p->Delete();
    return code;
}

} // namespace

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}

// Only a thread this object started, and only from another thread, is joined. On its own thread
// (the auto-delete path in RunLife) the object cannot join itself, and an inline life's handle was
// already joined.
CWinThread::~CWinThread() {
    if (m_hThread) {
        if (m_bOwnThread && GetCurrentThreadId() != m_nThreadID) {
            // A zero-wait poll of the handle. With thread checks on, a still running thread aborts
            // the process; with them off, JoinThread waits for it to end.
            if (IsRunning() && platform::ThreadChecksOn()) {
                std::fprintf(stderr,
                             "quarn ui: a CWinThread object was deleted while its thread still runs\n");
                std::fflush(stderr);
                std::abort();
            }
            platform::JoinThread(m_hThread);
        }
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    if (t_thread == this)
        t_thread = nullptr;
}

BOOL CWinThread::IsRunning() const {
    // No handle (never started, still suspended, or a failed start) reads as not running.
    // WAIT_TIMEOUT on a zero wait means the thread has not ended.
    return m_hThread && WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT ? TRUE : FALSE;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (m_bStarted || m_hThread)
        return FALSE;
    m_dwPendingFlags = dwCreateFlags;
    // Suspended: there is no OS thread and no handle until ResumeThread, yet the call reports
    // success, so AfxBeginThread returns the object.
    if (dwCreateFlags & CREATE_SUSPENDED) {
        m_bSuspended = true;
        return TRUE;
    }
    return StartOsThread();
}

DWORD CWinThread::ResumeThread() {
    if (!m_bSuspended)
        return 0;
    m_bSuspended = false;
    StartOsThread();
    return 1;
}

BOOL CWinThread::StartOsThread() {
    m_bStarted = true;
    if (g_inline) {
        int code;
        bool autoDelete = m_bAutoDelete;
        // With auto-delete off, RunLife leaves the object alive for the handle and thread ID
        // written next; the saved value is restored and applied at the end.
        m_bAutoDelete = FALSE; // the handle is made after the life; deletion waits for it
        {
            // Per the header, the inline life counts as a worker for IsWindowThread; the scope
            // covers just the RunLife call, so AfxEndThread's throw works inline too.
            platform::InlineWorkerScope scope;
            code = RunLife(this);
        }
        // A trivial thread that returns the life's code gives a real handle. Joined at once, it is
        // already signalled, so IsRunning is FALSE and its exit code is the life's result.
        m_hThread = platform::StartThread([code] { return (DWORD)code; }, &m_nThreadID);
        if (m_hThread)
            platform::JoinThread(m_hThread);
        m_bAutoDelete = autoDelete;
        if (autoDelete)
            Delete();
        return TRUE;
    }
    {
        // Counted before the thread exists, so a WaitForWorkerThreads right after creation cannot
        // see zero before the worker has run.
        std::lock_guard lock(Running().mutex);
        ++Running().count;
    }
    // The new thread waits until the creator has stored the handle, so an auto-delete object is never written
    // to after it deleted itself.
    auto ready = std::make_shared<std::latch>(1);
    m_bOwnThread = true;
    CWinThread* self = this;
    HANDLE h = platform::StartThread(
        [self, ready]() -> DWORD {
            ready->wait();
            platform::ui::CurrentQueue(); // PostThreadMessage can reach the worker from now on
            int code = RunLife(self);
            {
                std::lock_guard lock(Running().mutex);
                --Running().count;
            }
            Running().cv.notify_all();
            return (DWORD)code;
        },
        &m_nThreadID);
    // No thread ran, so the count is undone. The object is left unstarted, except that m_bStarted
    // stays set.
    if (!h) {
        std::lock_guard lock(Running().mutex);
        --Running().count;
        m_bOwnThread = false;
        return FALSE;
    }
    m_hThread = h;
    ready->count_down();
    return TRUE;
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

// The base gives up at once. A class-created thread that does not override it ends with
// ExitInstance's m_msgCur.wParam, which is 0 when no message was read.
BOOL CWinThread::InitInstance() {
    return FALSE;
}

int CWinThread::Run() {
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        MSG peek;
        // Idle phase: while no message waits, OnIdle is called with 0, 1, 2 and so on until it
        // returns FALSE. The base OnIdle stops after one call; PM_NOREMOVE only looks at the
        // queue.
        while (idle && !::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            // Timer, paint and null messages do not restart the idle phase, so a steady timer
            // cannot keep OnIdle running.
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

int CWinThread::ExitInstance() {
    return (int)m_msgCur.wParam;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (!pMsg->hwnd) {
        // A thread message: the thread's own map (ON_THREAD_MESSAGE).
        if (const AFX_MSGMAP_ENTRY* e = FindMessageEntry(pMsg->message)) {
            platform::MessageCall call;
            call.message = pMsg->message;
            call.wParam = pMsg->wParam;
            call.lParam = pMsg->lParam;
            e->pfn(this, call);
            return TRUE;
        }
        return FALSE;
    }
    CWnd* pMainWnd = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(pMainWnd ? pMainWnd->GetSafeHwnd() : nullptr, pMsg))
        return TRUE;
    // A modeless window outside the main window still gets the main window's accelerators.
    if (pMainWnd && pMainWnd->GetSafeHwnd()) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd && pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!AfxPreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    return pMsg->message != WM_TIMER && pMsg->message != WM_PAINT && pMsg->message != WM_NULL;
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
    return 0;
}

CWnd* CWinThread::GetMainWnd() {
    if (m_pActiveWnd)
        return m_pActiveWnd;
    if (m_pMainWnd)
        return m_pMainWnd;
    return AfxGetMainWnd();
}

void CWinThread::Delete() {
    if (m_bAutoDelete)
        delete this;
}

// ---------------------------------------------------------------------------------------------------------------

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (!pThreadClass || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        return nullptr;
    CObject* pObject = pThreadClass->CreateObject();
    auto* pThread = dynamic_cast<CWinThread*>(pObject);
    if (!pThread) {
        delete pObject;
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if (!pThread->CreateThread(dwCreateFlags, nStackSize, lpSecurityAttrs)) {
        // Forced, so the failed object is freed whatever its constructor chose; the caller never
        // sees it.
        pThread->m_bAutoDelete = TRUE;
        pThread->Delete();
        return nullptr;
    }
    return pThread;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (!pfnThreadProc)
        return nullptr;
    auto* pThread = new CWinThread(pfnThreadProc, pParam);
    pThread->SetThreadPriority(nPriority);
    if (!pThread->CreateThread(dwCreateFlags, nStackSize, lpSecurityAttrs)) {
        pThread->Delete();
        return nullptr;
    }
    return pThread;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete) {
    // Off a worker (no thread object, or the window thread) nothing happens. Otherwise the throw
    // unwinds to RunLife's catch.
    if (t_thread && !platform::IsWindowThread())
        throw EndThreadSignal{nExitCode, bDelete != FALSE};
}

CWinThread* AfxGetThread() {
    return t_thread;
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    if (CWinThread* t = AfxGetThread())
        return t->PreTranslateMessage(pMsg);
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AfxPumpMessage() {
    if (CWinThread* t = AfxGetThread())
        return t->PumpMessage();
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0))
        return FALSE;
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return TRUE;
}

void platform::SetInlineWorkerThreads(bool bInline) {
    g_inline = bInline;
}
bool platform::InlineWorkerThreads() {
    return g_inline;
}

BOOL platform::WaitForWorkerThreads(DWORD ms) {
    auto& r = Running();
    std::unique_lock lock(r.mutex);
    // Returns the predicate's value at wake-up: ms 0 checks once, and a count that reaches 0
    // within ms gives TRUE.
    return r.cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return r.count == 0; }) ? TRUE : FALSE;
}

int platform::RunningWorkerThreadCount() {
    std::lock_guard lock(Running().mutex);
    return Running().count;
}

void platform::SetCurrentThreadObject(CWinThread* pThread) {
    t_thread = pThread;
}
