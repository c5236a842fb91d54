// The one clock of the program. Every reading of time (Sleep, GetTickCount, the performance counter, CTime,
// GetLocalTime, timer and wait deadlines) goes through platform::GetClock(): the real clock in the programs,
// a VirtualClock in tests, which moves only when told to, so no test waits on wall time.
#pragma once

#include "platform/core/WinTypes.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic time in microseconds from an arbitrary start; never goes back.
    virtual int64_t MonotonicMicros() = 0;
    // Calendar time: UTC microseconds since 1970-01-01.
    virtual int64_t WallMicros() = 0;
    // Offset of local time from UTC (seconds, east positive) at the given UTC second.
    virtual int64_t LocalOffsetSeconds(int64_t utcSeconds) = 0;
    // Blocks the calling thread for ms milliseconds of this clock (Win32 Sleep: no messages are pumped).
    virtual void Sleep(DWORD ms) = 0;
    // Waits on cv (with `lock` held on entry and exit) until pred() is true or the monotonic time reaches
    // deadlineMicros; returns pred(). Whoever changes what pred reads must notify cv while holding the lock.
    virtual bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                           int64_t deadlineMicros, const std::function<bool()>& pred) = 0;

    // Helpers on top of the above.
    int64_t MonotonicMillis() { return MonotonicMicros() / 1000; }
    // pred() or a time-out of ms milliseconds (INFINITE waits for pred alone).
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD ms,
                 const std::function<bool()>& pred);
};

// The operating system's clocks: CLOCK_MONOTONIC, the system time and the TZ rules of the C library.
class RealClock : public Clock {
public:
    int64_t MonotonicMicros() override;
    int64_t WallMicros() override;
    int64_t LocalOffsetSeconds(int64_t utcSeconds) override;
    void Sleep(DWORD ms) override;
    bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int64_t deadlineMicros,
                   const std::function<bool()>& pred) override;
};

// A clock that moves only when told. It starts at monotonic 1 000 000 000 us (so tick counts are never zero)
// and at the wall time 2026-01-05 10:00:00 local (a Monday), with local time = UTC unless SetLocalOffset says
// otherwise. Monotonic and wall time move together. Safe to read and wait on from any thread.
//
// Sleep: on the window thread it moves the clock by ms (no messages pumped, no timers run); on any other
// thread it returns at once. Waiters (WaitUntil) wake when the clock reaches their deadline.
//
// Advance(ms) moves the clock to now + ms. When an advance hook is installed (ui's timer table does it),
// Advance calls the hook with the target time instead; the hook runs the due timers, moving the clock to each
// due time with StepTo, and Advance then finishes at the target. StepTo never calls the hook.
class VirtualClock : public Clock {
public:
    VirtualClock();
    int64_t MonotonicMicros() override;
    int64_t WallMicros() override;
    int64_t LocalOffsetSeconds(int64_t utcSeconds) override;
    void Sleep(DWORD ms) override;
    bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int64_t deadlineMicros,
                   const std::function<bool()>& pred) override;

    // Sets the wall clock to a local date and time (wDayOfWeek is ignored); the monotonic clock does not
    // move.
    void SetNow(const SYSTEMTIME& localTime);
    void SetNow(int year, int month, int day, int hour, int minute, int second);
    void SetWallMicros(int64_t utcMicros);
    void SetLocalOffset(int64_t seconds);

    void Advance(int64_t ms);
    void AdvanceMicros(int64_t micros);
    // Moves the clock forward to the monotonic time `micros` (no move when it is not later) and wakes
    // waiters.
    void StepTo(int64_t micros);

    using AdvanceHook = std::function<void(int64_t targetMicros)>;
    void SetAdvanceHook(AdvanceHook hook);

    // Number of threads blocked in WaitUntil right now (for tests that hand work to a waiting thread).
    int WaiterCount();

private:
    struct Waiter {
        std::condition_variable* cv;
    };
    std::mutex m_mutex;
    int64_t m_monotonic;
    int64_t m_wallMinusMonotonic; // wall micros = monotonic micros + this
    int64_t m_localOffset = 0;
    std::vector<Waiter*> m_waiters;
    AdvanceHook m_hook;
    bool m_inHook = false;
};

// The clock in use; the real clock unless SetClock installed another. SetClock(nullptr) restores the real
// clock. The caller keeps ownership of the clock it installs and must restore before destroying it.
Clock& GetClock();
void SetClock(Clock* pClock);

// The window thread: ui's message loop calls SetWindowThread on the thread that runs it. IsWindowThread is
// false on every thread until then, and inside an InlineWorkerScope.
void SetWindowThread();
void ResetWindowThread();
bool IsWindowThread();

// While alive, the current thread counts as a worker for IsWindowThread (the testing module's inline
// workers).
class InlineWorkerScope {
public:
    InlineWorkerScope();
    ~InlineWorkerScope();
    InlineWorkerScope(const InlineWorkerScope&) = delete;
    InlineWorkerScope& operator=(const InlineWorkerScope&) = delete;

private:
    bool m_previous;
};

} // namespace platform

// Win32 time calls on platform::GetClock().
void Sleep(DWORD dwMilliseconds);
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// Counts microseconds of the monotonic clock; the frequency is 1 000 000.
BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
