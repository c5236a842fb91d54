// CWinThread and AfxBeginThread: a thread object created from its run-time class and started at once on an OS
// thread of platform/os. Its handle is a real thread handle (WaitForSingleObject, GetExitCodeThread with
// STILL_ACTIVE while it runs, CloseHandle). Deleting the object joins the finished OS thread; deleting one
// that is still running is a fault and aborts (the object would be freed under the running thread).
#pragma once

#include "platform/os/Handle.h"
#include "platform/ui/CmdTarget.h"

#include <functional>

class CWnd;
class CException;

typedef UINT (*AFX_THREADPROC)(LPVOID);

constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr DWORD CREATE_SUSPENDED = 0x00000004;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    // TRUE: the object deletes itself when its thread ends (its pointer is then dead).
    BOOL m_bAutoDelete = TRUE;
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    MSG m_msgCur{};
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;

    operator HANDLE() const { return m_hThread; }

    // Starts the thread (CREATE_SUSPENDED waits for ResumeThread). FALSE when no thread could be started.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                      LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
    DWORD ResumeThread();
    DWORD SuspendThread() { return 0; }
    // Priorities are accepted and remembered; the OS scheduling is left alone.
    int GetThreadPriority() const { return m_nPriority; }
    BOOL SetThreadPriority(int nPriority) {
        m_nPriority = nPriority;
        return TRUE;
    }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The life of the thread: InitInstance; when TRUE, Run (whose result is the exit code), else
    // ExitInstance.
    virtual BOOL InitInstance();
    // Pumps the thread's messages until WM_QUIT, idling in between; returns ExitInstance's result.
    virtual int Run();
    virtual int ExitInstance();
    // Thread messages (no window) go to ON_THREAD_MESSAGE entries; window messages are offered to the target
    // window and its parents up to the main window.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
    // m_pActiveWnd, else m_pMainWnd, else the application's main window.
    virtual CWnd* GetMainWnd();
    // Called at the end of an auto-delete thread: deletes the object.
    virtual void Delete();

    // Our helper: TRUE while the thread runs (its handle is not yet signalled).
    BOOL IsRunning() const;

protected:
    DECLARE_MESSAGE_MAP()

private:
    friend struct CWinThreadAccess;
    int m_nPriority = THREAD_PRIORITY_NORMAL;
    DWORD m_dwPendingFlags = 0;
    bool m_bSuspended = false;
    bool m_bStarted = false;
    bool m_bOwnThread = false; // the OS thread runs this object's life (not the app's main thread)
    BOOL StartOsThread();
};

// Creates the thread object (through its run-time class's factory) and starts it. NULL when the class cannot
// be created or no thread could be started.
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling worker thread with the exit code (its CWinThread's Run unwinds); on the thread of the
// application it does nothing.
void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
// The thread object of the calling thread: the worker's CWinThread, the application on its thread, else NULL.
CWinThread* AfxGetThread();
// The message pump's pre-translation: the calling thread's object, or the window chain when there is none.
BOOL AfxPreTranslateMessage(MSG* pMsg);
BOOL AfxPumpMessage();

namespace platform {

// Inline workers (tests): AfxBeginThread runs InitInstance and Run on the calling thread, as a worker for
// IsWindowThread, and returns a thread object whose handle is already finished with the exit code.
void SetInlineWorkerThreads(bool bInline);
bool InlineWorkerThreads();

// Waits up to ms (real time) for every CWinThread started by AfxBeginThread/CreateThread to end; TRUE when
// all have ended. Threads whose object is kept (m_bAutoDelete FALSE) are waited for too.
BOOL WaitForWorkerThreads(DWORD ms);
// How many CWinThread threads are running now.
int RunningWorkerThreadCount();

// Makes the calling thread's thread object pThread (the application does this for the window thread).
void SetCurrentThreadObject(CWinThread* pThread);

} // namespace platform
