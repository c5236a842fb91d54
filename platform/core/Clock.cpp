// The real and the virtual clock, the clock switch, the window-thread identity and the Win32 time calls on
// top. Waiting on the virtual clock: a waiter registers its condition variable; every move of the clock
// notifies all registered ones. A short real-time backstop covers the moment between a waiter's check and its
// wait.

#include "platform/core/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/core/Time.h"

namespace platform {

namespace {

// The installed clock, or null for the real one. The release store in SetClock pairs with the
// acquire load in GetClock, so a thread that sees the pointer also sees the clock's constructed
// state.
std::atomic<Clock*> g_clock{nullptr};

// A function-local static, so the real clock is built on first use, even when GetClock runs during
// another file's static initialisation.
RealClock& TheRealClock() {
    static RealClock clock;
    return clock;
}

// Threads are told apart by a number of our own: unlike std::thread::id it is constant-initialised, so a
// static application object elsewhere can name its window thread before this file's initialisers run.
constinit std::atomic<unsigned long long> g_nextThreadNumber{1};
constinit std::atomic<unsigned long long> g_windowThread{0};
// Set only through InlineWorkerScope; while true, IsWindowThread is false whatever the thread's
// number.
thread_local bool t_inlineWorker = false;
thread_local unsigned long long t_threadNumber = 0;

// Numbers are handed out lazily from a shared counter that starts at 1. Zero never names a thread,
// so g_windowThread can use 0 for "none set", and fetch_add gives each thread its own number.
unsigned long long ThisThreadNumber() {
    if (t_threadNumber == 0)
        t_threadNumber = g_nextThreadNumber.fetch_add(1);
    return t_threadNumber;
}

} // namespace

// INFINITE waits on the condition variable alone, with no deadline. Otherwise the deadline is this
// clock's now plus ms, widened before multiplying so large DWORDs cannot overflow; ms 250 at 1 000
// 000 000 us gives 1 000 250 000.
bool Clock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD ms,
                    const std::function<bool()>& pred) {
    if (ms == INFINITE) {
        cv.wait(lock, pred);
        return true;
    }
    return WaitUntil(lock, cv, MonotonicMicros() + (int64_t)ms * 1000, pred);
}

// ---------------------------------------------------------------------------------------------------------------

int64_t RealClock::MonotonicMicros() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Nanoseconds are truncated to whole microseconds: 5 s and 1 500 999 ns give 5 001 500.
    return (int64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

int64_t RealClock::WallMicros() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (int64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

// The offset comes from the C library's rules for that very instant, so daylight saving is applied
// per date. If localtime_r fails, 0 is returned and the time is treated as UTC.
int64_t RealClock::LocalOffsetSeconds(int64_t utcSeconds) {
    time_t t = (time_t)utcSeconds;
    struct tm local;
    if (!localtime_r(&t, &local))
        return 0;
    return local.tm_gmtoff;
}

void RealClock::Sleep(DWORD ms) {
    if (ms == INFINITE) {
        // INFINITE never returns; it sleeps in 24-hour steps forever.
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool RealClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                          int64_t deadlineMicros, const std::function<bool()>& pred) {
    // "No deadline" comes as a far time; the steady clock counts nanoseconds, so the wait is cut to an hour
    // (the caller's loop waits again) instead of overflowing the conversion.
    constexpr int64_t kLongestWaitMicros = int64_t(3600) * 1000000;
    const int64_t now = MonotonicMicros();
    // A deadline already passed gives 0, so wait_until checks pred once and returns its value. A
    // deadline five hours ahead is cut to 3 600 000 000 us.
    const int64_t remaining = deadlineMicros > now ? std::min(deadlineMicros - now, kLongestWaitMicros) : 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(remaining);
    return cv.wait_until(lock, deadline, pred);
}

// ---------------------------------------------------------------------------------------------------------------

VirtualClock::VirtualClock() : m_monotonic(1000000000) {
    // 2026-01-05 10:00:00, local = UTC.
    int64_t seconds = DaysFromCivil(2026, 1, 5) * 86400 + 10 * 3600;
    // Chosen so that WallMicros equals the start time in microseconds while the monotonic time is
    // still at its initial value.
    m_wallMinusMonotonic = seconds * 1000000 - m_monotonic;
}

int64_t VirtualClock::MonotonicMicros() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_monotonic;
}

int64_t VirtualClock::WallMicros() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_monotonic + m_wallMinusMonotonic;
}

int64_t VirtualClock::LocalOffsetSeconds(int64_t) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_localOffset;
}

void VirtualClock::Sleep(DWORD ms) {
    // Only the window thread moves virtual time by sleeping, and a zero sleep does not move it.
    // The move goes through StepTo, so the advance hook is not called.
    if (!IsWindowThread() || ms == 0)
        return;
    if (ms == INFINITE)
        ms = 0x7FFFFFFF;
    int64_t target;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        target = m_monotonic + (int64_t)ms * 1000;
    }
    StepTo(target);
}

bool VirtualClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                             int64_t deadlineMicros, const std::function<bool()>& pred) {
    // The Waiter lives on this stack frame and is listed so StepTo can notify its cv. m_mutex is
    // taken only briefly and never held across the wait. The deadline is in virtual time, so the
    // wait ends without pred only after something moves the clock past it.
    Waiter me{&cv};
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_waiters.push_back(&me);
    }
    bool result;
    for (;;) {
        if (pred()) {
            result = true;
            break;
        }
        int64_t now;
        {
            std::lock_guard<std::mutex> g(m_mutex);
            now = m_monotonic;
        }
        if (now >= deadlineMicros) {
            result = false;
            break;
        }
        cv.wait_for(lock, std::chrono::milliseconds(5));
    }
    {
        // The entry is removed by address before returning; otherwise StepTo would notify a
        // condition variable that no longer exists.
        std::lock_guard<std::mutex> g(m_mutex);
        for (auto it = m_waiters.begin(); it != m_waiters.end(); ++it) {
            if (*it == &me) {
                m_waiters.erase(it);
                break;
            }
        }
    }
    return result;
}

void VirtualClock::SetNow(const SYSTEMTIME& st) {
    SetNow(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Whole seconds are set first, then the milliseconds are added: 10:00:00.250 adds 250 000 us.
    m_wallMinusMonotonic += (int64_t)st.wMilliseconds * 1000;
}

void VirtualClock::SetNow(int year, int month, int day, int hour, int minute, int second) {
    int64_t local = DaysFromCivil(year, (unsigned)month, (unsigned)day) * 86400 + (int64_t)hour * 3600 +
                    (int64_t)minute * 60 + second;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The local seconds minus the current offset give UTC. With an offset of 3600, 11:00 local
    // becomes 10:00 UTC. A later SetLocalOffset does not move the wall time, so set the offset
    // first.
    m_wallMinusMonotonic = (local - m_localOffset) * 1000000 - m_monotonic;
}

void VirtualClock::SetWallMicros(int64_t utcMicros) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the wall offset changes; the monotonic time and any waiters are untouched.
    m_wallMinusMonotonic = utcMicros - m_monotonic;
}

void VirtualClock::SetLocalOffset(int64_t seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_localOffset = seconds;
}

void VirtualClock::Advance(int64_t ms) {
    AdvanceMicros(ms * 1000);
}

void VirtualClock::AdvanceMicros(int64_t micros) {
    AdvanceHook hook;
    int64_t target;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A zero or negative step leaves the target at now, but waiters are still notified. The
        // target is fixed here, before the hook runs its own steps. The hook is copied out and
        // called without m_mutex, so it can read the clock and call StepTo. m_inHook makes an
        // Advance from inside the hook skip the hook and only step.
        target = m_monotonic + (micros > 0 ? micros : 0);
        if (!m_inHook && m_hook) {
            hook = m_hook;
            m_inHook = true;
        }
    }
    if (hook) {
        try {
            hook(target);
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_inHook = false;
            throw;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_inHook = false;
    }
    StepTo(target);
}

void VirtualClock::StepTo(int64_t micros) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The clock never goes back. Waiters are notified even when it does not move, so they recheck
    // their predicates.
    if (micros > m_monotonic)
        m_monotonic = micros;
    for (Waiter* w : m_waiters)
        w->cv->notify_all();
}

void VirtualClock::SetAdvanceHook(AdvanceHook hook) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hook = std::move(hook);
}

int VirtualClock::WaiterCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return (int)m_waiters.size();
}

// ---------------------------------------------------------------------------------------------------------------

Clock& GetClock() {
    Clock* p = g_clock.load(std::memory_order_acquire);
    return p ? *p : TheRealClock();
}

void SetClock(Clock* pClock) {
    g_clock.store(pClock, std::memory_order_release);
}

void SetWindowThread() {
    g_windowThread.store(ThisThreadNumber());
}

void ResetWindowThread() {
    g_windowThread.store(0);
}

bool IsWindowThread() {
    // Inside an InlineWorkerScope the thread is never the window thread. With no window thread set
    // (0), every thread gets false.
    if (t_inlineWorker)
        return false;
    unsigned long long id = g_windowThread.load();
    return id != 0 && id == ThisThreadNumber();
}

// The previous flag is saved so that nested scopes restore the outer state.
InlineWorkerScope::InlineWorkerScope() : m_previous(t_inlineWorker) {
    t_inlineWorker = true;
}

InlineWorkerScope::~InlineWorkerScope() {
    t_inlineWorker = m_previous;
}

} // namespace platform

void Sleep(DWORD dwMilliseconds) {
    platform::GetClock().Sleep(dwMilliseconds);
}

DWORD GetTickCount() {
    // The value is truncated to 32 bits and wraps after 2^32 ms of this clock.
    return (DWORD)(platform::GetClock().MonotonicMicros() / 1000);
}

ULONGLONG GetTickCount64() {
    return (ULONGLONG)(platform::GetClock().MonotonicMicros() / 1000);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
    // A null pointer gives FALSE and nothing is written.
    if (!lpPerformanceCount)
        return FALSE;
    lpPerformanceCount->QuadPart = platform::GetClock().MonotonicMicros();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
    if (!lpFrequency)
        return FALSE;
    lpFrequency->QuadPart = 1000000;
    return TRUE;
}
