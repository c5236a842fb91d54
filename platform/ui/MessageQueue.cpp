// Thread queues: posting from any thread, retrieval in Win32's order, dispatch, timers on the platform clock,
// closures for the window thread, the drop hook for messages whose window is gone, and the pump helpers the
// application, the modal loops and the tests share.
#include "platform/ui/MessageQueue.h"
#include "platform/ui/MsgWait.h"

#include "platform/core/Clock.h"
#include "platform/os/Handle.h"
#include "platform/ui/WinThread.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace platform::ui;

namespace {

// SetTimer raises any shorter interval to this many milliseconds, so an interval of 0 or 1 still
// fires no faster than every 10 ms.
constexpr UINT kMinimumTimerPeriod = 10;

// Maps thread ids to their queues and remembers the window thread's queue for posts from other
// threads. The pointers are weak, so the registry keeps no queue alive; once no owner is left, a
// lookup gives null.
struct QueueRegistry {
    std::map<DWORD, std::weak_ptr<ThreadQueue>> queues;
    std::weak_ptr<ThreadQueue> windowQueue;
};

// These singletons are allocated once and never deleted, so threads that end during program
// shutdown can still reach them from QueueHolder's destructor and DropMessage.
QueueRegistry& QueueR() {
    static QueueRegistry* r = new QueueRegistry;
    return *r;
}

// Guards the dropped-message hook, its log and the idle hook. It is separate from the queue mutex,
// and it is never held while a hook runs.
std::mutex& HookMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

platform::DroppedMessageHook& DropHook() {
    static platform::DroppedMessageHook* h = new platform::DroppedMessageHook;
    return *h;
}

std::vector<MSG>& DropLog() {
    static std::vector<MSG>* v = new std::vector<MSG>;
    return *v;
}

platform::IdleWaitHook& IdleHook() {
    static platform::IdleWaitHook* h = new platform::IdleWaitHook;
    return *h;
}

// Owns the calling thread's queue; at thread end the queue is unregistered and what is left is dropped.
struct QueueHolder {
    // Set by CurrentQueue the first time the thread asks for its queue; it stays empty on threads
    // that never do.
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder() {
        if (!queue)
            return;
        // The queue is emptied under the lock, but its leftover posted messages go to DropMessage
        // only after the lock is released, so the drop hook runs without the queue mutex held.
        // Closures are discarded without running.
        std::deque<MSG> left;
        {
            std::lock_guard lock(QueueMutex());
            QueueR().queues.erase(queue->threadId);
            left.swap(queue->posted);
            queue->closures.clear();
        }
        for (const MSG& m : left)
            DropMessage(m);
    }
};

// Holds each thread's queue; its destructor at thread exit unregisters the queue.
thread_local QueueHolder t_queue;
// The last message removed by PeekMessage on this thread, read by GetMessageTime and
// GetMessagePos.
thread_local MSG t_lastMessage{};
// Nesting depth of SendMessage calls on this thread; InSendMessage reports whether it is above
// zero.
thread_local int t_sendDepth = 0;
// Each thread's own stack of modal contexts, changed only through PushModal and PopModal.
thread_local std::vector<platform::ModalContext> t_modal;

// Microseconds on the platform clock; timer due times and wait deadlines all use this unit.
int64_t Now() {
    return platform::GetClock().MonotonicMicros();
}

// Compares every field of the message, to recognise a posted message again after the queue lock
// was released.
bool SameMessage(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time && a.pt.x == b.pt.x && a.pt.y == b.pt.y;
}

// A null hWnd matches any window, and a zero range matches every message. With lo WM_KEYFIRST and
// hi WM_KEYLAST, only keyboard messages pass.
bool Matches(const MSG& m, HWND hWnd, UINT lo, UINT hi) {
    if (hWnd && m.hwnd != hWnd)
        return false;
    if (lo == 0 && hi == 0)
        return true;
    return m.message >= lo && m.message <= hi;
}

// The due timer to deliver: earliest due, then the window made first, then the lowest id.
std::vector<Timer>::iterator DueTimer(ThreadQueue& q, int64_t now, HWND hWnd) {
    // Skips timers not yet due and, when hWnd is given, timers of other windows; returns end()
    // when none qualifies. If two timers are due at the same microsecond, the one whose window has
    // the lower creation order wins.
    auto best = q.timers.end();
    for (auto it = q.timers.begin(); it != q.timers.end(); ++it) {
        if (it->due > now || (hWnd && it->hwnd != hWnd))
            continue;
        if (best == q.timers.end() ||
            std::tie(it->due, it->windowOrder, it->id) < std::tie(best->due, best->windowOrder, best->id))
            best = it;
    }
    return best;
}

// Must be called with the queue mutex held. Any pending paint counts as work whether or not its
// window can be painted yet, and a timer counts once its due time has passed.
bool HasWorkLocked(ThreadQueue& q, int64_t now) {
    if (!q.closures.empty() || !q.translated.empty() || !q.posted.empty() || !q.input.empty() || q.quit ||
        !q.paintPending.empty())
        return true;
    for (const Timer& t : q.timers)
        if (t.due <= now)
            return true;
    return false;
}

// Takes one closure at a time and runs it without the lock, so a closure may post messages or
// queue further closures; those run in this same loop before it returns. Empty functions are
// skipped.
void RunClosures(ThreadQueue& q) {
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard lock(QueueMutex());
            if (q.closures.empty())
                return;
            fn = std::move(q.closures.front());
            q.closures.pop_front();
        }
        if (fn)
            fn();
    }
}

// One attempt to take a message in Win32's order. Returns false when none is there.
bool TakeMessage(ThreadQueue& q, MSG* out, HWND hWnd, UINT lo, UINT hi, bool remove) {
    // Each round runs pending closures first. It then looks, in order, at translated characters,
    // posted messages, raw input, the quit flag, pending paints and due timers. A round that finds
    // the queue changed, drops a dead window's message or consumes an input event starts over.
    for (;;) {
        RunClosures(q);
        std::unique_lock lock(QueueMutex());
        for (auto it = q.translated.begin(); it != q.translated.end(); ++it) {
            if (Matches(*it, hWnd, lo, hi)) {
                *out = *it;
                if (remove)
                    q.translated.erase(it);
                return true;
            }
        }
        // The oldest matching posted message. Whether its window still lives is asked of the window table
        // with the queue lock let go: the table's lock comes first in the lock order. Only this thread takes
        // messages out of its queue (other threads append), so the message is still where it was; the check
        // after locking again makes sure of it all the same.
        auto found = std::find_if(q.posted.begin(), q.posted.end(),
                                  [&](const MSG& m) { return Matches(m, hWnd, lo, hi); });
        if (found != q.posted.end()) {
            const auto index = found - q.posted.begin();
            const MSG m = *found;
            bool alive = true;
            if (m.hwnd) {
                lock.unlock();
                alive = Find(m.hwnd) != nullptr;
                lock.lock();
            }
            if (index >= (std::ptrdiff_t)q.posted.size() || !SameMessage(q.posted[index], m))
                continue; // the queue changed meanwhile: look again
            // A message whose window is gone is taken out and handed to DropMessage with the lock
            // released, and the search goes on for the next one.
            if (!alive) {
                q.posted.erase(q.posted.begin() + index);
                lock.unlock();
                DropMessage(m);
                continue;
            }
            *out = m;
            if (remove)
                q.posted.erase(q.posted.begin() + index);
            return true;
        }
        // Input is considered when there is no filter or when the range overlaps WM_KEYFIRST
        // through WM_MOUSELAST; a filter for WM_TIMER alone, for example, skips it.
        bool inputWanted = (lo == 0 && hi == 0) || (lo <= WM_MOUSELAST && hi >= WM_KEYFIRST);
        if (inputWanted && !q.input.empty()) {
            // A peek without removal must not consume the event. It therefore reports only a
            // placeholder with no window: WM_KEYFIRST for key and character events, WM_MOUSEFIRST
            // for the rest.
            if (!remove) {
                MSG m{};
                m.message = q.input.front().kind == InputKind::KeyDown ||
                                    q.input.front().kind == InputKind::KeyUp ||
                                    q.input.front().kind == InputKind::Char
                                ? WM_KEYFIRST
                                : WM_MOUSEFIRST;
                *out = m;
                return true;
            }
            // The event is popped and the lock released before ProcessInputEvent turns it into a
            // message. If it yields no message, or one the filter rejects, the round starts again.
            InputEvent e = q.input.front();
            q.input.pop_front();
            lock.unlock();
            MSG m{};
            if (ProcessInputEvent(e, m) && Matches(m, hWnd, lo, hi)) {
                *out = m;
                return true;
            }
            continue;
        }
        // WM_QUIT comes only after posted messages and input are exhausted, and never to a peek
        // filtered on a window. Removing it clears the flag, and its wParam carries the code given
        // to PostQuitMessage.
        if (q.quit && !hWnd) {
            MSG m{};
            m.message = WM_QUIT;
            m.wParam = (WPARAM)q.quitCode;
            *out = m;
            if (remove)
                q.quit = false;
            return true;
        }
        // A paint is considered only when the filter admits WM_PAINT. The pending set is copied so
        // that the window table is consulted without the queue lock; windows found destroyed or
        // not visible are then erased from the set.
        if (!q.paintPending.empty() && (Matches(MSG{nullptr, WM_PAINT, 0, 0, 0, {}}, nullptr, lo, hi))) {
            // The first window (in creation order) that can be painted; hidden ones wait to be shown.
            std::vector<std::pair<unsigned long long, HWND>> pending(q.paintPending.begin(),
                                                                     q.paintPending.end());
            lock.unlock();
            HWND found = nullptr;
            std::vector<std::pair<unsigned long long, HWND>> stale;
            for (auto& entry : pending) {
                auto w = Find(entry.second);
                if (!w || !IsReallyVisible(*w)) {
                    stale.push_back(entry);
                    continue;
                }
                if (hWnd && entry.second != hWnd)
                    continue;
                found = entry.second;
                break;
            }
            lock.lock();
            for (auto& entry : stale)
                q.paintPending.erase(entry);
            if (found) {
                MSG m{};
                m.hwnd = found;
                m.message = WM_PAINT;
                *out = m;
                return true;
            }
        }
        // The probe message uses hWnd itself, so only the message range decides here; DueTimer
        // applies the window filter.
        if (Matches(MSG{hWnd, WM_TIMER, 0, 0, 0, {}}, hWnd, lo, hi)) {
            int64_t now = Now();
            auto t = DueTimer(q, now, hWnd);
            if (t != q.timers.end()) {
                MSG m{};
                m.hwnd = t->hwnd;
                m.message = WM_TIMER;
                m.wParam = t->id;
                m.lParam = (LPARAM)t->proc;
                // The message time is in milliseconds, derived from the microsecond clock.
                m.time = (DWORD)(now / 1000);
                // Removing reschedules from now, not from the old due time, so a late timer fires
                // once rather than catching up. For example, a 100 ms timer due at 1,000,000 µs
                // and taken at 1,250,000 µs is next due at 1,350,000 µs. A peek without removal
                // leaves the due time as it was, so the same timer is reported again.
                if (remove)
                    t->due = now + (int64_t)t->period * 1000;
                *out = m;
                return true;
            }
        }
        return false;
    }
}

} // namespace

namespace platform::ui {

std::shared_ptr<ThreadQueue> CurrentQueue() {
    // Creates and registers the calling thread's queue on first use; later calls return the same
    // queue.
    if (!t_queue.queue) {
        auto q = std::make_shared<ThreadQueue>();
        q->threadId = GetCurrentThreadId();
        std::lock_guard lock(QueueMutex());
        QueueR().queues[q->threadId] = q;
        t_queue.queue = q;
    }
    // Every call from the window thread records its queue as the window queue, so posts from other
    // threads can find it through WindowThreadQueue.
    if (IsWindowThread()) {
        std::lock_guard lock(QueueMutex());
        QueueR().windowQueue = t_queue.queue;
    }
    return t_queue.queue;
}

std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId) {
    std::lock_guard lock(QueueMutex());
    auto it = QueueR().queues.find(threadId);
    return it == QueueR().queues.end() ? nullptr : it->second.lock();
}

// From another thread this gives null until the window thread has asked for its queue, or once no
// owner holds that queue any more.
std::shared_ptr<ThreadQueue> WindowThreadQueue() {
    if (IsWindowThread())
        return CurrentQueue();
    std::lock_guard lock(QueueMutex());
    return QueueR().windowQueue.lock();
}

// Called with the queue mutex held. The change count rises, and every waiter on the queue's
// condition variable rechecks its condition.
void WakeQueue(ThreadQueue& q) {
    ++q.changeCount;
    q.cv.notify_all();
}

// Removes the window's timers and its pending paint. Messages already posted to it stay queued,
// and TakeMessage drops them when it finds the window gone.
void ForgetWindowInQueue(Window& w) {
    if (!w.queue)
        return;
    std::lock_guard lock(QueueMutex());
    auto& timers = w.queue->timers;
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == w.hwnd; }),
        timers.end());
    w.queue->paintPending.erase({w.order, w.hwnd});
}

// Keeps the last 1000 dropped messages, discarding the oldest first. The hook is copied under the
// lock and called after the lock is released, so a hook may call SetDroppedMessageHook or
// DroppedMessages without deadlock.
void DropMessage(const MSG& msg) {
    platform::DroppedMessageHook hook;
    {
        std::lock_guard lock(HookMutex());
        auto& log = DropLog();
        log.push_back(msg);
        if (log.size() > 1000)
            log.erase(log.begin());
        hook = DropHook();
    }
    if (hook)
        hook(msg);
}

} // namespace platform::ui

// ---------------------------------------------------------------------------------------------------------------

BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    if (!lpMsg)
        return FALSE;
    auto q = CurrentQueue();
    MSG m{};
    if (!TakeMessage(*q, &m, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0))
        return FALSE;
    // Fills in what the queue left out: a zero time becomes the current clock in milliseconds, and
    // a zero point becomes the current pointer position, except for WM_QUIT. Only a removing peek
    // becomes the thread's last message.
    if (m.time == 0)
        m.time = (DWORD)platform::GetClock().MonotonicMillis();
    if (m.message != WM_QUIT && m.pt.x == 0 && m.pt.y == 0)
        m.pt = CurrentPointer();
    *lpMsg = m;
    if (wRemoveMsg & PM_REMOVE)
        t_lastMessage = m;
    return TRUE;
}

// Returns -1 for a null MSG, FALSE once WM_QUIT is taken and TRUE for anything else. Between
// attempts it blocks in WaitForQueuedWork until the queue has work.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!lpMsg)
        return -1;
    for (;;) {
        if (PeekMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE))
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        platform::WaitForQueuedWork();
    }
}

BOOL WaitMessage() {
    platform::WaitForQueuedWork();
    return TRUE;
}

namespace {

// The objects MsgWaitForMultipleObjects may watch: a helper thread's wait takes nothing from them.
bool WatchableByHelper(const std::shared_ptr<platform::KernelObject>& object) {
    const std::string kind = object->KindName();
    return kind == "process" || kind == "process thread" || kind == "thread";
}

} // namespace

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask) {
    // At most MAXIMUM_WAIT_OBJECTS - 1 handles are accepted, leaving room for the cancel event
    // that the helper adds to its wait set.
    if (nCount >= MAXIMUM_WAIT_OBJECTS || (nCount && !pHandles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    for (DWORD i = 0; i < nCount; ++i) {
        auto object = platform::FindKernelObject(pHandles[i]);
        if (!object || !object->IsWaitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        // Handles of other kinds fail with ERROR_INVALID_PARAMETER, while unknown or non-waitable
        // handles fail with ERROR_INVALID_HANDLE.
        if (!WatchableByHelper(object)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
    }
    auto q = CurrentQueue();
    // The deadline is in microseconds; INFINITE never times out.
    const int64_t deadline = dwMilliseconds == INFINITE ? INT64_MAX : Now() + (int64_t)dwMilliseconds * 1000;
    // Set by the helper (under the queue's mutex) when the objects it watches are signalled.
    auto signalled = std::make_shared<bool>(false);
    HANDLE hCancel = nullptr;
    HANDLE hHelper = nullptr;
    DWORD result = WAIT_TIMEOUT;
    // Each round polls the objects with a zero timeout, then the queue, then the deadline. A
    // signalled object wins over queued work when both are ready. Queued work returns
    // WAIT_OBJECT_0 + nCount, so with two handles and a posted message the result is WAIT_OBJECT_0
    // + 2.
    for (;;) {
        if (nCount) {
            DWORD r = WaitForMultipleObjects(nCount, pHandles, fWaitAll, 0);
            if (r != WAIT_TIMEOUT) {
                result = r;
                break;
            }
        }
        {
            std::lock_guard lock(QueueMutex());
            if (HasWorkLocked(*q, Now())) {
                result = WAIT_OBJECT_0 + nCount;
                break;
            }
        }
        if (Now() >= deadline) {
            result = WAIT_TIMEOUT;
            break;
        }
        // The helper thread starts once, on the first round that must block, and watches the
        // objects with blocking waits. When they are signalled it sets the flag and wakes this
        // queue, and the next round's zero-timeout poll reports which object it was.
        if (nCount && !hHelper) {
            hCancel = CreateEvent(nullptr, TRUE, FALSE, nullptr);
            std::vector<HANDLE> watched(pHandles, pHandles + nCount);
            std::weak_ptr<ThreadQueue> weakQueue = q;
            const bool bAll = fWaitAll != FALSE;
            hHelper = platform::StartThread([watched, hCancel, weakQueue, signalled, bAll]() -> DWORD {
                // Wait-all waits for each object in turn; the cancel event ends the watch at any point.
                std::vector<HANDLE> set = bAll ? std::vector<HANDLE>{} : watched;
                if (bAll) {
                    for (HANDLE h : watched) {
                        HANDLE pair[2] = {h, hCancel};
                        if (WaitForMultipleObjects(2, pair, FALSE, INFINITE) != WAIT_OBJECT_0)
                            return 0;
                    }
                } else {
                    set.push_back(hCancel);
                    DWORD r = WaitForMultipleObjects((DWORD)set.size(), set.data(), FALSE, INFINITE);
                    // An index at or past watched.size() means the cancel event or a failed wait,
                    // and ends the helper without signalling.
                    if (r >= WAIT_OBJECT_0 + watched.size())
                        return 0;
                }
                if (auto queue = weakQueue.lock()) {
                    std::lock_guard lock(QueueMutex());
                    *signalled = true;
                    WakeQueue(*queue);
                }
                return 0;
            });
        }
        // The wait ends at the deadline or at the earliest timer's due time, whichever comes
        // first, or sooner when the helper or a poster wakes the queue.
        std::unique_lock lock(QueueMutex().native());
        int64_t wake = deadline;
        for (const Timer& t : q->timers)
            wake = std::min(wake, t.due);
        platform::GetClock().WaitUntil(lock, q->cv, wake,
                                       [&] { return *signalled || HasWorkLocked(*q, Now()); });
    }
    // The helper is cancelled and joined before returning, so it never outlives the call. It holds
    // its own reference to the flag and only a weak pointer to the queue.
    if (hHelper) {
        SetEvent(hCancel);
        platform::JoinThread(hHelper);
        CloseHandle(hHelper);
    }
    if (hCancel)
        CloseHandle(hCancel);
    return result;
}

// Returns at once when work is queued. Otherwise an idle hook that returns true ends the wait
// without blocking. Failing that, it blocks until work arrives or the earliest timer falls due,
// with no limit when there are no timers.
void platform::WaitForQueuedWork() {
    auto q = CurrentQueue();
    {
        std::lock_guard lock(QueueMutex());
        if (HasWorkLocked(*q, Now()))
            return;
    }
    IdleWaitHook hook;
    {
        std::lock_guard lock(HookMutex());
        hook = IdleHook();
    }
    if (hook && hook())
        return;
    // The clock's wait needs the plain mutex; nothing here takes the table's lock.
    std::unique_lock lock(QueueMutex().native());
    int64_t deadline = INT64_MAX;
    for (const Timer& t : q->timers)
        deadline = std::min(deadline, t.due);
    GetClock().WaitUntil(lock, q->cv, deadline, [&] { return HasWorkLocked(*q, Now()); });
}

// A message for no window goes to the calling thread as a thread message. If the window is unknown
// or has no queue, the message is recorded as dropped and the call returns FALSE. The message is
// stamped with the time of posting.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hWnd;
    m.message = Msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = (DWORD)platform::GetClock().MonotonicMillis();
    if (!hWnd)
        return PostThreadMessage(GetCurrentThreadId(), Msg, wParam, lParam);
    auto w = Find(hWnd);
    if (!w || !w->queue) {
        DropMessage(m);
        return FALSE;
    }
    std::lock_guard lock(QueueMutex());
    w->queue->posted.push_back(m);
    WakeQueue(*w->queue);
    return TRUE;
}

// The calling thread's own queue is made on demand; another thread must already have a queue, or
// the post fails with FALSE. The message carries no window.
BOOL PostThreadMessage(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<ThreadQueue> q =
        idThread == GetCurrentThreadId() ? CurrentQueue() : QueueOfThread(idThread);
    if (!q)
        return FALSE;
    MSG m{};
    m.message = Msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = (DWORD)platform::GetClock().MonotonicMillis();
    std::lock_guard lock(QueueMutex());
    q->posted.push_back(m);
    WakeQueue(*q);
    return TRUE;
}

// The window procedure runs on the calling thread, and a call from another thread first goes
// through CheckWindowThread. An unknown window gives 0.
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    auto w = Find(hWnd);
    if (!w)
        return 0;
    if (w->threadId != GetCurrentThreadId())
        platform::CheckWindowThread("SendMessage");
    ++t_sendDepth;
    LRESULT r = CallWindow(hWnd, Msg, wParam, lParam);
    --t_sendDepth;
    return r;
}

BOOL InSendMessage() {
    return t_sendDepth > 0;
}

// Only WM_KEYDOWN and WM_SYSKEYDOWN with a key that CharFromKey maps to a character give WM_CHAR
// or WM_SYSCHAR. The character goes to the translated list, which TakeMessage serves before posted
// messages, so it arrives right after the key that made it.
BOOL TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    BYTE ch = 0;
    if (!platform::ui::CharFromKey((UINT)lpMsg->wParam, &ch))
        return FALSE;
    MSG m = *lpMsg;
    m.message = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    m.wParam = ch;
    auto q = CurrentQueue();
    std::lock_guard lock(QueueMutex());
    q->translated.push_back(m);
    WakeQueue(*q);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* lpMsg) {
    if (!lpMsg)
        return 0;
    const MSG& m = *lpMsg;
    // A timer set with a TIMERPROC carries that procedure in lParam and is delivered by calling
    // it, with or without a window.
    if (m.message == WM_TIMER && m.lParam) {
        ((TIMERPROC)m.lParam)(m.hwnd, WM_TIMER, (UINT_PTR)m.wParam, m.time);
        return 0;
    }
    if (!m.hwnd)
        return 0;
    auto w = Find(m.hwnd);
    // For a window that no longer exists, paints and timers are discarded quietly, and every other
    // message is recorded as dropped.
    if (!w) {
        if (m.message != WM_PAINT && m.message != WM_TIMER)
            DropMessage(m);
        return 0;
    }
    if (m.message == WM_PAINT) {
        PaintNow(m.hwnd, false);
        NotifyPainted(m.hwnd, &kNothingChanged); // the paint reported what it changed
        return 0;
    }
    return CallWindow(m.hwnd, m.message, m.wParam, m.lParam);
}

// Quit is a flag rather than a posted message, so it is delivered only after the posted messages
// and input already queued. A second call before it is taken replaces the exit code.
void PostQuitMessage(int nExitCode) {
    auto q = CurrentQueue();
    std::lock_guard lock(QueueMutex());
    q->quit = true;
    q->quitCode = nExitCode;
    WakeQueue(*q);
}

LONG GetMessageTime() {
    return (LONG)t_lastMessage.time;
}

// Packs the point as two 16-bit words, x low and y high, so (-1, 5) gives 0x0005FFFF.
DWORD GetMessagePos() {
    return (DWORD)MAKELONG((WORD)(short)t_lastMessage.pt.x, (WORD)(short)t_lastMessage.pt.y);
}

// ---------------------------------------------------------------------------------------------------------------
// Timers

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    std::shared_ptr<ThreadQueue> q;
    unsigned long long order = 0;
    // A window timer goes to the queue of the window's thread and takes the window's creation
    // order for tie-breaking. A timer without a window goes to the calling thread's queue.
    if (hWnd) {
        auto w = Find(hWnd);
        if (!w || !w->queue)
            return 0;
        q = w->queue;
        order = w->order;
    } else {
        q = CurrentQueue();
        // Thread timers given id 0 get a fresh id from this counter, which counts upward from its
        // start value.
        static std::atomic<UINT_PTR> nextThreadTimer{0x7FFF0000};
        if (nIDEvent == 0)
            nIDEvent = ++nextThreadTimer;
    }
    // For example, uElapse 1 becomes 10 ms, and the first due time is 10,000 µs from now.
    UINT period = std::max(uElapse, kMinimumTimerPeriod);
    int64_t due = Now() + (int64_t)period * 1000;
    std::lock_guard lock(QueueMutex());
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hWnd && t.id == nIDEvent; });
    // Setting a timer whose window and id already exist replaces its period, procedure and due
    // time, so its countdown restarts.
    if (it == q->timers.end()) {
        Timer t;
        t.hwnd = hWnd;
        t.id = nIDEvent;
        t.windowOrder = order;
        q->timers.push_back(t);
        it = q->timers.end() - 1;
    }
    it->period = period;
    it->due = due;
    it->proc = lpTimerFunc;
    WakeQueue(*q);
    return nIDEvent ? nIDEvent : 1;
}

// Finds the timer by window and id on the same queue that SetTimer used. Returns FALSE when the
// window is unknown or no such timer is set.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    std::shared_ptr<ThreadQueue> q;
    if (hWnd) {
        auto w = Find(hWnd);
        if (!w || !w->queue)
            return FALSE;
        q = w->queue;
    } else {
        q = CurrentQueue();
    }
    std::lock_guard lock(QueueMutex());
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
    if (it == q->timers.end())
        return FALSE;
    q->timers.erase(it);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------------
// platform helpers

void platform::RunOnWindowThread(std::function<void()> fn) {
    // The closure runs on the window thread the next time that thread peeks or gets a message,
    // since TakeMessage runs closures first. Without a window-thread queue, the work is dropped
    // with a note on stderr.
    std::shared_ptr<ThreadQueue> q = WindowThreadQueue();
    if (!q) {
        std::fprintf(stderr, "quarn ui: RunOnWindowThread without a window thread; the work is dropped\n");
        return;
    }
    std::lock_guard lock(QueueMutex());
    q->closures.push_back(std::move(fn));
    WakeQueue(*q);
}

void platform::SetDroppedMessageHook(DroppedMessageHook hook) {
    std::lock_guard lock(HookMutex());
    DropHook() = std::move(hook);
}

// Returns a copy of the log, taken under the hook mutex.
std::vector<MSG> platform::DroppedMessages() {
    std::lock_guard lock(HookMutex());
    return DropLog();
}

void platform::ClearDroppedMessages() {
    std::lock_guard lock(HookMutex());
    DropLog().clear();
}

// Lists the timers of the calling thread's queue, optionally only one window's, sorted by due
// time, then window creation order, then id.
std::vector<platform::TimerInfo> platform::GetTimers(HWND hWnd) {
    auto q = CurrentQueue();
    std::vector<TimerInfo> out;
    {
        std::lock_guard lock(QueueMutex());
        for (const Timer& t : q->timers) {
            if (hWnd && t.hwnd != hWnd)
                continue;
            out.push_back(TimerInfo{t.hwnd, t.id, t.period, t.due});
        }
    }
    std::sort(out.begin(), out.end(), [](const TimerInfo& a, const TimerInfo& b) {
        return std::make_tuple(a.dueMicros, GetWindowCreationOrder(a.hwnd), a.id) <
               std::make_tuple(b.dueMicros, GetWindowCreationOrder(b.hwnd), b.id);
    });
    return out;
}

// Reports the earliest due time, past or future. Returns false when the calling thread has no
// timers, leaving *dueMicros unchanged.
bool platform::NextTimerDue(int64_t* dueMicros) {
    auto q = CurrentQueue();
    std::lock_guard lock(QueueMutex());
    if (q->timers.empty())
        return false;
    int64_t best = INT64_MAX;
    for (const Timer& t : q->timers)
        best = std::min(best, t.due);
    if (dueMicros)
        *dueMicros = best;
    return true;
}

bool platform::HasQueuedWork() {
    auto q = CurrentQueue();
    std::lock_guard lock(QueueMutex());
    return HasWorkLocked(*q, Now());
}

const std::vector<platform::ModalContext>& platform::ModalStack() {
    return t_modal;
}
void platform::PushModal(const ModalContext& context) {
    t_modal.push_back(context);
}
// Popping an empty stack does nothing.
void platform::PopModal() {
    if (!t_modal.empty())
        t_modal.pop_back();
}

void platform::SetIdleWaitHook(IdleWaitHook hook) {
    std::lock_guard lock(HookMutex());
    IdleHook() = std::move(hook);
}

BOOL platform::PumpOneMessage() {
    return AfxPumpMessage();
}

// Dispatches everything queued, runs the thread's idle handler, and repeats while new work
// appears. Returns the number of messages taken, not counting WM_QUIT.
int platform::PumpUntilIdle() {
    int handled = 0;
    for (;;) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // A WM_QUIT is put back as the quit flag so the caller's loop still sees it, and
                // pumping stops.
                PostQuitMessage((int)msg.wParam);
                return handled;
            }
            ++handled;
            // Messages that AfxPreTranslateMessage consumes are counted but neither translated nor
            // dispatched.
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        if (CWinThread* t = AfxGetThread()) {
            LONG count = 0;
            // OnIdle is called with counts 0, 1, 2 and so on, until it returns FALSE or new work
            // arrives.
            while (t->OnIdle(count++)) {
                if (HasQueuedWork())
                    break;
            }
        }
        auto q = CurrentQueue();
        std::lock_guard lock(QueueMutex());
        // Stops when nothing is queued or a quit is pending; otherwise it drains the queue again.
        if (!HasWorkLocked(*q, Now()) || q->quit)
            return handled;
    }
}
