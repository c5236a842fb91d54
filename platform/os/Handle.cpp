// One table maps handle values to shared objects; a handle value is never reused, so a closed handle stays
// invalid. Every wait takes the one wait mutex, tests the objects and sleeps on the one condition; every
// change that can satisfy a wait notifies it under the same mutex.
#include "platform/os/Handle.h"

#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// The mutex guards every kernel object's wait state as well as watchedWaiters and tickerRunning.
// watchdogMillis is atomic, so SetWaitWatchdog can change it without the lock.
struct WaitState {
    std::mutex mutex;
    std::condition_variable cv;
    // The watchdog's ticker wakes blocked waits under a test clock so they can check their real-time limit.
    std::condition_variable tickerCv;
    int watchedWaiters = 0;
    bool tickerRunning = false;
    std::atomic<DWORD> watchdogMillis{60000};
};

WaitState& Waits() {
    // This object is never deleted, so threads ending during or after static destruction can still
    // lock it in AbandonAll.
    static auto* state = new WaitState;
    return *state;
}

// The table has its own mutex, separate from the wait mutex. next only grows, so a key is never
// handed out twice.
struct HandleTable {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    uintptr_t next = 1;
};

HandleTable& Table() {
    static auto* table = new HandleTable;
    return *table;
}

// Handle values start well above small integers and step by 4, as Win32's do.
constexpr uintptr_t kHandleBase = 0x10000;

// 0 means no id has been assigned to this thread yet.
thread_local DWORD t_threadId = 0;

DWORD NextThreadId() {
    // Numbering starts at 1, so 0 is free to mean "no owner" in MutexObject.
    static std::atomic<DWORD> next{1};
    return next.fetch_add(1);
}

class MutexObject;

// The mutexes the current thread owns; at thread exit the ones still owned become abandoned.
struct OwnedMutexes {
    // Weak pointers let a closed mutex be destroyed even while it still appears in its owner's
    // list. Because this list is thread_local, its destructor abandons leftover mutexes for any
    // thread, including threads that StartThread did not create.
    std::vector<std::weak_ptr<MutexObject>> list;
    ~OwnedMutexes() { AbandonAll(); }
    void AbandonAll();
};
thread_local OwnedMutexes t_owned;

class MutexObject : public KernelObject, public std::enable_shared_from_this<MutexObject> {
public:
    const char* KindName() const override { return "mutex"; }
    bool IsWaitable() const override { return true; }
    // A free mutex, or one the asking thread already owns, counts as signalled; the second case
    // lets the owner take it again.
    bool IsSignalled(DWORD threadId) const override { return owner == 0 || owner == threadId; }
    DWORD Acquire(DWORD threadId) override {
        // The abandoned flag is cleared on the first take, so only the first waiter after the
        // owner's end receives WAIT_ABANDONED.
        bool wasAbandoned = abandoned;
        abandoned = false;
        // Only a change of owner resets the count and records the mutex in the new owner's list. A
        // repeat take by the owner only raises the count: two takes give count 2 and need two
        // ReleaseMutex calls.
        if (owner != threadId) {
            owner = threadId;
            count = 0;
            t_owned.list.push_back(weak_from_this());
        }
        ++count;
        return wasAbandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
    }

    DWORD owner = 0;
    DWORD count = 0;
    bool abandoned = false;
};

void OwnedMutexes::AbandonAll() {
    if (list.empty())
        return;
    std::lock_guard lock(Waits().mutex);
    for (auto& weak : list) {
        // Entries whose mutex is gone, or now owned by another thread, are skipped. A second call,
        // made at thread_local destruction after StartThread's call, finds every owner already set
        // to 0 and changes nothing.
        if (auto m = weak.lock(); m && m->owner == t_threadId) {
            m->owner = 0;
            m->count = 0;
            m->abandoned = true;
        }
    }
    Waits().cv.notify_all();
}

class EventObject : public KernelObject {
public:
    EventObject(bool manual, bool initial) : manualReset(manual), signalled(initial) {}
    const char* KindName() const override { return "event"; }
    bool IsWaitable() const override { return true; }
    bool IsSignalled(DWORD) const override { return signalled; }
    // Because Acquire runs under the wait mutex right after the test, only one waiter can consume
    // an auto-reset signal.
    DWORD Acquire(DWORD) override {
        if (!manualReset)
            signalled = false;
        return WAIT_OBJECT_0;
    }

    const bool manualReset;
    bool signalled;
};

class ThreadObject : public KernelObject {
public:
    ~ThreadObject() override {
        // joinMutex serialises this with JoinThread and with the assignment made in StartThread.
        std::lock_guard lock(joinMutex);
        if (thread.joinable()) {
            // The last reference may be dropped by the thread itself as it ends.
            if (thread.get_id() == std::this_thread::get_id())
                thread.detach();
            else
                thread.join();
        }
    }
    const char* KindName() const override { return "thread"; }
    bool IsWaitable() const override { return true; }
    bool IsSignalled(DWORD) const override { return finished; }

    DWORD id = 0;
    bool finished = false;
    // Written once, together with finished, under the wait mutex when the body returns.
    DWORD exitCode = STILL_ACTIVE;
    std::mutex joinMutex;
    std::thread thread;
};

bool UnderTestClock() {
    // Any clock that is not a RealClock, or a class derived from it, counts as a test clock.
    return dynamic_cast<RealClock*>(&GetClock()) == nullptr;
}

void RunTicker() {
    auto& s = Waits();
    std::unique_lock lock(s.mutex);
    // While watched waits exist, this wakes every waiter every 200 ms of real time so that each
    // predicate runs Check. wait_for releases the mutex while it sleeps. tickerRunning is cleared
    // under the lock, so the next WatchGuard starts a fresh ticker.
    while (s.watchedWaiters > 0) {
        s.tickerCv.wait_for(lock, std::chrono::milliseconds(200));
        s.cv.notify_all();
    }
    s.tickerRunning = false;
}

// Counts a wait under a test clock and aborts it when it outlives the real-time limit. Lives inside the wait
// lock, so its constructor and destructor run with the wait mutex held.
class WatchGuard {
public:
    WatchGuard(WaitState& s, const char* kind) : m_state(s), m_kind(kind), m_active(UnderTestClock()) {
        if (!m_active)
            return;
        m_start = std::chrono::steady_clock::now();
        ++s.watchedWaiters;
        // If the ticker thread cannot be created, the wait still proceeds, but Check then runs
        // only when some other notification wakes it.
        if (!s.tickerRunning) {
            try {
                std::thread(RunTicker).detach();
                s.tickerRunning = true;
            } catch (const std::system_error&) {
            }
        }
    }
    ~WatchGuard() {
        if (m_active)
            --m_state.watchedWaiters;
    }
    WatchGuard(const WatchGuard&) = delete;
    WatchGuard& operator=(const WatchGuard&) = delete;

    void Check() const {
        if (!m_active)
            return;
        // 0 disables the check. With the default 60000, a wait that began 61 s of real time ago
        // prints the message and aborts.
        DWORD limit = m_state.watchdogMillis.load();
        if (limit == 0)
            return;
        auto waited = std::chrono::steady_clock::now() - m_start;
        if (waited > std::chrono::milliseconds(limit)) {
            std::fprintf(stderr,
                         "quarn: a wait on a %s stayed blocked for %u ms of real time under the test clock; "
                         "the test is deadlocked\n",
                         m_kind, (unsigned)limit);
            std::abort();
        }
    }

private:
    WaitState& m_state;
    const char* m_kind;
    bool m_active;
    std::chrono::steady_clock::time_point m_start;
};

DWORD WaitForObjects(const std::vector<std::shared_ptr<KernelObject>>& objects, bool waitAll, DWORD ms) {
    const DWORD self = GetCurrentThreadId();
    auto& s = Waits();
    // The test of the objects and the take both happen under this one lock, so no signal can
    // arrive between them.
    std::unique_lock lock(s.mutex);

    // For a wait-any, the lowest signalled index wins. If handles [e0, e1] are both signalled, e0
    // is taken and WAIT_OBJECT_0 is returned.
    size_t ready = 0;
    auto isReady = [&] {
        if (waitAll) {
            for (auto& o : objects)
                if (!o->IsSignalled(self))
                    return false;
            return true;
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]->IsSignalled(self)) {
                ready = i;
                return true;
            }
        }
        return false;
    };
    auto take = [&]() -> DWORD {
        // The index is added to the Acquire result: an abandoned mutex at index 2 gives 0x80 + 2 =
        // 0x82. A wait-all takes every object and reports WAIT_ABANDONED, with no index, when any
        // of them was abandoned.
        if (!waitAll)
            return objects[ready]->Acquire(self) + (DWORD)ready;
        DWORD result = WAIT_OBJECT_0;
        for (auto& o : objects)
            if (o->Acquire(self) == WAIT_ABANDONED)
                result = WAIT_ABANDONED;
        return result;
    };

    // The objects are tested before the timeout is read, so ms == 0 is a poll that still takes a
    // ready object.
    if (isReady())
        return take();
    if (ms == 0)
        return WAIT_TIMEOUT;

    // The guard is built only for a wait that will block, and its message names the first object's
    // kind.
    WatchGuard guard(s, objects.front()->KindName());
    auto pred = [&] {
        guard.Check();
        return isReady();
    };
    if (ms == INFINITE) {
        s.cv.wait(lock, pred);
        return take();
    }
    Clock& clock = GetClock();
    // The deadline is in the clock's microseconds, so a 250 ms wait gives now + 250000. A true
    // result from WaitUntil is taken to mean the objects are ready; any other result is a timeout.
    int64_t deadline = clock.MonotonicMicros() + (int64_t)ms * 1000;
    if (clock.WaitUntil(lock, s.cv, deadline, pred))
        return take();
    return WAIT_TIMEOUT;
}

} // namespace

HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> object) {
    // A null object gives a null handle, and no last error is set.
    if (!object)
        return nullptr;
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    // The first handle is 0x10000 + 4 = 0x10004 and the next is 0x10008; values only grow.
    uintptr_t key = kHandleBase + 4 * t.next++;
    t.objects.emplace(key, std::move(object));
    return (HANDLE)key;
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE h) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find((uintptr_t)h);
    // The shared_ptr keeps the object alive for the caller even if another thread closes the
    // handle meanwhile.
    return it == t.objects.end() ? nullptr : it->second;
}

std::mutex& KernelWaitMutex() {
    return Waits().mutex;
}

void NotifyKernelWaiters() {
    Waits().cv.notify_all();
}

// Only objects still in the table are counted; closed handles are removed from it.
size_t OpenHandleCount() {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    return t.objects.size();
}

void SetWaitWatchdog(DWORD milliseconds) {
    // Being atomic, the new limit applies at the next Check of any wait, including waits already
    // blocked.
    Waits().watchdogMillis = milliseconds;
}

HANDLE StartThread(std::function<DWORD()> body, DWORD* threadId) {
    auto object = std::make_shared<ThreadObject>();
    // The id is fixed and the handle registered before the thread exists, so threadId and waits
    // are usable at once.
    object->id = NextThreadId();
    if (threadId)
        *threadId = object->id;
    HANDLE h = RegisterKernelObject(object);
    try {
        // The assignment happens under joinMutex, so the destructor and JoinThread never see a
        // half-assigned std::thread. The lambda holds a shared_ptr to the object, so the thread
        // itself may drop the last reference.
        std::lock_guard lock(object->joinMutex);
        object->thread = std::thread([object, body = std::move(body)]() mutable {
            // This makes GetCurrentThreadId inside the body match the id returned to the creator.
            t_threadId = object->id;
            DWORD code = body ? body() : 0;
            // Mutexes still owned are abandoned before the thread counts as ended, as Win32 does.
            t_owned.AbandonAll();
            // exitCode and finished change under the wait mutex, and the wake follows, so a waiter
            // cannot test between the two updates and miss the end.
            std::lock_guard waitLock(KernelWaitMutex());
            object->exitCode = code;
            object->finished = true;
            NotifyKernelWaiters();
        });
    } catch (const std::system_error&) {
        // The registered handle is removed again. The thread member was never assigned, so the
        // destructor has nothing to join.
        CloseHandle(h);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return h;
}

BOOL JoinThread(HANDLE hThread) {
    auto object = FindKernelObjectAs<ThreadObject>(hThread);
    // A thread cannot join itself, so its own handle is refused.
    if (!object || object->id == GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    WaitForSingleObject(hThread, INFINITE);
    // After the wait the body has finished. A second JoinThread finds the thread no longer
    // joinable and still returns TRUE.
    std::lock_guard lock(object->joinMutex);
    if (object->thread.joinable())
        object->thread.join();
    return TRUE;
}

} // namespace platform

using platform::FindKernelObjectAs;
using platform::KernelWaitMutex;

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCTSTR) {
    auto mutex = std::make_shared<platform::MutexObject>();
    if (bInitialOwner) {
        // The initial ownership goes through Acquire under the wait lock, so the creator owns the
        // mutex with count 1 and it is recorded in the creator's list.
        std::lock_guard lock(KernelWaitMutex());
        mutex->Acquire(GetCurrentThreadId());
    }
    return platform::RegisterKernelObject(mutex);
}

BOOL ReleaseMutex(HANDLE hMutex) {
    auto mutex = FindKernelObjectAs<platform::MutexObject>(hMutex);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard lock(KernelWaitMutex());
    // A release by a non-owner, or one more release than takes, fails and leaves the mutex
    // unchanged.
    if (mutex->owner != GetCurrentThreadId() || mutex->count == 0) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    // Only the last nested release frees the mutex, removes it from the owner's list and wakes
    // waiters; earlier releases only lower the count.
    if (--mutex->count == 0) {
        mutex->owner = 0;
        auto& owned = platform::t_owned.list;
        for (auto it = owned.begin(); it != owned.end(); ++it) {
            if (it->lock() == mutex) {
                owned.erase(it);
                break;
            }
        }
        platform::NotifyKernelWaiters();
    }
    return TRUE;
}

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCTSTR) {
    return platform::RegisterKernelObject(
        std::make_shared<platform::EventObject>(bManualReset != FALSE, bInitialState != FALSE));
}

static BOOL SetEventState(HANDLE hEvent, bool signalled) {
    auto event = FindKernelObjectAs<platform::EventObject>(hEvent);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard lock(KernelWaitMutex());
    event->signalled = signalled;
    // A reset cannot satisfy any wait, so only setting the event notifies.
    if (signalled)
        platform::NotifyKernelWaiters();
    return TRUE;
}

BOOL SetEvent(HANDLE hEvent) {
    return SetEventState(hEvent, true);
}

BOOL ResetEvent(HANDLE hEvent) {
    return SetEventState(hEvent, false);
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    // With a single handle, the index part of the result is always 0.
    return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
    if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<platform::KernelObject>> objects;
    // Every handle is checked before any wait starts, so one bad handle returns WAIT_FAILED with
    // nothing acquired.
    for (DWORD i = 0; i < nCount; ++i) {
        auto object = platform::FindKernelObject(lpHandles[i]);
        if (!object || !object->IsWaitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    return platform::WaitForObjects(objects, bWaitAll != FALSE, dwMilliseconds);
}

BOOL CloseHandle(HANDLE hObject) {
    std::shared_ptr<platform::KernelObject> object;
    {
        auto& t = platform::Table();
        std::lock_guard lock(t.mutex);
        auto it = t.objects.find((uintptr_t)hObject);
        if (it == t.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Waits that already hold their own shared_ptr keep the object alive after the handle is
        // gone.
        object = std::move(it->second);
        t.objects.erase(it);
    }
    // The object may be destroyed here, outside the table lock (a thread object joins its finished thread).
    object.reset();
    return TRUE;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD, LPDWORD lpThreadId) {
    if (!lpStartAddress) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The stack size and security attributes are ignored; the routine runs through StartThread.
    return platform::StartThread([lpStartAddress, lpParameter] { return lpStartAddress(lpParameter); },
                                 lpThreadId);
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
    auto thread = FindKernelObjectAs<platform::ThreadObject>(hThread);
    // A null output pointer is also reported as ERROR_INVALID_HANDLE.
    if (!thread || !lpExitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // exitCode is written under the wait mutex, so it is read under the same mutex.
    std::lock_guard lock(KernelWaitMutex());
    *lpExitCode = thread->exitCode;
    return TRUE;
}

DWORD GetCurrentThreadId() {
    // A thread that StartThread did not create gets its id on first call, from the same counter,
    // so ids never collide.
    if (platform::t_threadId == 0)
        platform::t_threadId = platform::NextThreadId();
    return platform::t_threadId;
}

DWORD GetCurrentProcessId() {
    return (DWORD)::getpid();
}
