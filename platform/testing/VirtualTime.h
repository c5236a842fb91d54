// The virtual clock of a test: while a VirtualTime lives, the platform clock is a VirtualClock that moves
// only when the test says so. Advance(ms) walks to each due timer in turn (ties: the window made first, then
// the lower id), delivers it and pumps the window thread until idle before moving on, so a 400 ms timer ticks
// at 400 and 800 within Advance(1000). Everything runs on the calling thread, which is the window thread.
#pragma once

#include "platform/core/Clock.h"

#include <cstdint>
#include <functional>

namespace platform::test {

class VirtualTime {
public:
    VirtualTime();
    ~VirtualTime();
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    platform::VirtualClock& Clock() { return m_clock; }
    // Monotonic time in milliseconds.
    int64_t NowMillis();

    // Moves the clock by ms, running every timer that falls due on the way at its due time.
    void Advance(int64_t ms);
    // Runs every message there is (and idle processing) without moving the clock.
    void RunUntilIdle();
    // Advances in steps of stepMs until predicate() holds or limitMs have passed; true when it held.
    bool AdvanceUntil(const std::function<bool()>& predicate, int64_t limitMs, int64_t stepMs = 10);
    void SetNow(int year, int month, int day, int hour, int minute, int second);

private:
    platform::VirtualClock m_clock;
    void RunTimersUpTo(int64_t targetMicros);
};

} // namespace platform::test
