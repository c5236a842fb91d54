// Kernel objects behind HANDLE: mutexes, events, threads, and the base that processes and file mappings build
// on. Every object lives in one handle table, so a stale or foreign handle is refused (WAIT_FAILED, FALSE)
// rather than followed. All waits share one lock and one condition: simple, and a signal can never slip
// between a test of an object and the sleep that follows it.
//
// Time-outs read the platform clock. Under a VirtualClock a timed wait ends when an object is signalled or
// when virtual time reaches the deadline, so a test that lets a wait time out advances the clock from another
// thread. So that a test never hangs, any wait under a VirtualClock that stays blocked longer than the
// watchdog limit of real time (60 s unless SetWaitWatchdog says otherwise) aborts the process with a message
// naming the object: a deadlocked test fails instead of hanging. Under the real clock a wait lasts as long as
// Win32 says.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/os/Errors.h"

#include <functional>
#include <memory>
#include <mutex>

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_ABANDONED_0 = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);

// A mutex owned by the thread that waited for it: the owner may take it again (each take needs a release),
// and a release by any other thread fails with ERROR_NOT_OWNER. When an owner ends without releasing, the
// next waiter gets it with WAIT_ABANDONED. Names are ignored (the programs pass none).
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCTSTR lpName);
BOOL ReleaseMutex(HANDLE hMutex);

// Auto-reset (bManualReset FALSE): a signal releases exactly one wait and is kept until a wait consumes it.
// Manual-reset: signalled until ResetEvent, releasing every wait meanwhile.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                   LPCTSTR lpName);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);

// WAIT_OBJECT_0 (+ index), WAIT_ABANDONED (+ index), WAIT_TIMEOUT, or WAIT_FAILED for a handle that cannot be
// waited on. Works on mutexes, events, threads and processes.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);

// Closes any handle of the table. Closing a running thread's or process's handle does not stop it.
BOOL CloseHandle(HANDLE hObject);

// Starts lpStartAddress(lpParameter) on a new OS thread at once (creation flags are ignored: nothing here
// starts suspended). The handle is signalled when the thread ends; its exit code is the routine's result.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                    LPDWORD lpThreadId);
// STILL_ACTIVE while the thread runs, then its exit code.
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
// A small number per thread, given on first use (or at CreateThread), never reused within the process.
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();

namespace platform {

// Starts body on a new OS thread; the handle behaves as CreateThread's. threadId receives the new thread's id
// before the body runs.
HANDLE StartThread(std::function<DWORD()> body, DWORD* threadId = nullptr);
// Waits for the thread's end and joins the OS thread (CWinThread's deletion); FALSE for a handle that is not
// a thread or for the calling thread itself. The handle stays open.
BOOL JoinThread(HANDLE hThread);

// The base of every object behind a HANDLE. The wait members are called with KernelWaitMutex() held; an
// object whose state changes in a way a waiter may care about calls NotifyKernelWaiters() with that mutex
// held.
class KernelObject {
public:
    virtual ~KernelObject() = default;
    // "mutex", "event", "thread", "process"... for messages.
    virtual const char* KindName() const = 0;
    virtual bool IsWaitable() const { return false; }
    virtual bool IsSignalled(DWORD threadId) const { return false; }
    // Takes what a satisfied wait takes (an auto-reset signal, a mutex's ownership) and returns
    // WAIT_OBJECT_0, or WAIT_ABANDONED when the wait inherits an abandoned mutex.
    virtual DWORD Acquire(DWORD threadId) { return WAIT_OBJECT_0; }
};

HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindKernelObject(HANDLE h);
template <class T> std::shared_ptr<T> FindKernelObjectAs(HANDLE h) {
    return std::dynamic_pointer_cast<T>(FindKernelObject(h));
}
std::mutex& KernelWaitMutex();
void NotifyKernelWaiters();

// Open handles of the table (a fixture checks that a test closed what it opened).
size_t OpenHandleCount();

// Real-time limit of a blocked wait under a VirtualClock before the process aborts; 0 turns the watchdog off.
void SetWaitWatchdog(DWORD milliseconds);

} // namespace platform
