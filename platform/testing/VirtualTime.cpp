// Virtual time for tests: the VirtualClock's advance hook steps from one due timer to the next.
#include "platform/testing/VirtualTime.h"

#include "platform/ui/MessageQueue.h"

#include <algorithm>

namespace platform::test {

VirtualTime::VirtualTime() {
    platform::SetClock(&m_clock);
    m_clock.SetAdvanceHook([this](int64_t target) { RunTimersUpTo(target); });
}

VirtualTime::~VirtualTime() {
    m_clock.SetAdvanceHook(nullptr);
    platform::SetClock(nullptr);
}

int64_t VirtualTime::NowMillis() {
    return m_clock.MonotonicMicros() / 1000;
}

void VirtualTime::RunTimersUpTo(int64_t targetMicros) {
    // Each due time in order; the pump delivers the WM_TIMER of that time and everything it causes.
    for (int guard = 0; guard < 1000000; ++guard) {
        int64_t due = 0;
        if (!platform::NextTimerDue(&due) || due > targetMicros)
            break;
        int64_t now = m_clock.MonotonicMicros();
        m_clock.StepTo(std::max(due, now));
        platform::PumpUntilIdle();
        int64_t after = 0;
        // A timer still due at the same time was not taken (the pump stopped at WM_QUIT): stop here.
        if (platform::NextTimerDue(&after) && after == due && due <= m_clock.MonotonicMicros())
            break;
    }
    m_clock.StepTo(targetMicros);
    platform::PumpUntilIdle();
}

void VirtualTime::Advance(int64_t ms) {
    platform::PumpUntilIdle();
    m_clock.Advance(ms);
}

void VirtualTime::RunUntilIdle() {
    platform::PumpUntilIdle();
}

bool VirtualTime::AdvanceUntil(const std::function<bool()>& predicate, int64_t limitMs, int64_t stepMs) {
    RunUntilIdle();
    if (predicate())
        return true;
    for (int64_t spent = 0; spent < limitMs; spent += stepMs) {
        Advance(std::min(stepMs, limitMs - spent));
        if (predicate())
            return true;
    }
    return false;
}

void VirtualTime::SetNow(int year, int month, int day, int hour, int minute, int second) {
    m_clock.SetNow(year, month, day, hour, minute, second);
}

} // namespace platform::test
