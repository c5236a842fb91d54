// The virtual clock and everything that reads it: tick counts, the performance counter, Sleep on the window
// thread and on workers, waits with deadlines, CTime formatting in the C locale and COleDateTime's validity
// rules.

#include "platform/core/Clock.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace {

// Installs a virtual clock and makes the test thread the window thread.
class VirtualClockTest : public ::testing::Test {
protected:
    // SetClock makes every later time read go through the virtual clock. SetWindowThread marks the
    // test thread as the window thread, which decides whether Sleep moves the clock. TearDown
    // undoes both, so the next test starts with the default clock.
    void SetUp() override {
        platform::SetClock(&clock);
        platform::SetWindowThread();
    }
    void TearDown() override {
        platform::ResetWindowThread();
        platform::SetClock(nullptr);
    }
    // gtest runs TearDown before the fixture is destroyed, so SetClock(nullptr) uninstalls the
    // clock while it still exists.
    platform::VirtualClock clock;
};

// Every time source reads the same virtual clock. After Advance(400) both tick counts grow by 400
// ms and the performance counter by freq * 400 / 1000; a 10 MHz frequency, for instance, would
// give 4,000,000 counts.
TEST_F(VirtualClockTest, CountersMoveTogether) {
    DWORD tick = GetTickCount();
    ULONGLONG tick64 = GetTickCount64();
    LARGE_INTEGER freq, c0, c1;
    ASSERT_TRUE(QueryPerformanceFrequency(&freq));
    ASSERT_TRUE(QueryPerformanceCounter(&c0));
    EXPECT_NE(tick, 0u);
    CTime t0 = CTime::GetCurrentTime();

    clock.Advance(400);
    EXPECT_EQ(GetTickCount() - tick, 400u);
    EXPECT_EQ(GetTickCount64() - tick64, 400u);
    QueryPerformanceCounter(&c1);
    EXPECT_EQ(c1.QuadPart - c0.QuadPart, freq.QuadPart * 400 / 1000);
    // Nothing moves without being told.
    EXPECT_EQ(GetTickCount() - tick, 400u);

    // Wall time moves with the virtual clock as well, so CTime sees the advance.
    clock.Advance(61000);
    EXPECT_EQ((CTime::GetCurrentTime() - t0).GetTotalSeconds(), 61);
}

// On the window thread Sleep advances the virtual clock by the requested time. On another thread
// it leaves the clock where it is, so a 5000 ms Sleep on a worker adds nothing.
TEST_F(VirtualClockTest, SleepMovesTheClockOnlyOnTheWindowThread) {
    DWORD start = GetTickCount();
    Sleep(50);
    EXPECT_EQ(GetTickCount() - start, 50u);

    std::thread worker([] { Sleep(5000); });
    worker.join();
    EXPECT_EQ(GetTickCount() - start, 50u);

    {
        // InlineWorkerScope makes the current thread count as a worker until the scope ends. The
        // Sleep(1000) inside it therefore does not move the clock, and leaving the scope restores
        // window-thread status.
        platform::InlineWorkerScope asWorker;
        EXPECT_FALSE(platform::IsWindowThread());
        Sleep(1000);
    }
    EXPECT_TRUE(platform::IsWindowThread());
    EXPECT_EQ(GetTickCount() - start, 50u);
}

TEST_F(VirtualClockTest, WaitersWakeAtTheirDeadline) {
    std::mutex m;
    std::condition_variable cv;
    bool signalled = false;
    std::atomic<int> result{-1};
    std::thread waiter([&] {
        std::unique_lock<std::mutex> lock(m);
        result = platform::GetClock().WaitFor(lock, cv, 1000, [&] { return signalled; }) ? 1 : 0;
    });
    // The test spins until the waiter has registered with the clock, so its 1000 ms deadline is
    // taken from the time before the advances below.
    while (clock.WaiterCount() == 0)
        std::this_thread::yield();
    // 999 ms is one short of the deadline, so the waiter must still be blocked with result -1. The
    // last 1 ms reaches the deadline, and WaitFor returns false.
    clock.Advance(999);
    EXPECT_EQ(result.load(), -1);
    clock.Advance(1);
    waiter.join();
    EXPECT_EQ(result.load(), 0); // timed out

    std::thread second([&] {
        std::unique_lock<std::mutex> lock(m);
        result = platform::GetClock().WaitFor(lock, cv, 1000, [&] { return signalled; }) ? 1 : 0;
    });
    while (clock.WaiterCount() == 0)
        std::this_thread::yield();
    {
        // Setting the flag under the mutex and notifying wakes the second waiter without moving
        // the clock. WaitFor returns true, and the clock then no longer counts it as a waiter.
        std::lock_guard<std::mutex> lock(m);
        signalled = true;
        cv.notify_all();
    }
    second.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(clock.WaiterCount(), 0);
}

TEST_F(VirtualClockTest, AdvanceHookSeesTheTargetAndStepsInBetween) {
    std::vector<int64_t> seen;
    int64_t start = clock.MonotonicMicros();
    // Advance calls the hook once with the target before moving there. Inside it, StepTo and a
    // nested Advance move the clock without calling the hook again. Trace: the target is
    // +1,000,000 µs, StepTo reaches +400,000, Advance(400) reaches +800,000, and the outer Advance
    // then finishes at +1,000,000.
    clock.SetAdvanceHook([&](int64_t target) {
        seen.push_back(target - start);
        // A timer table would run a 400 ms timer at 400 and 800.
        clock.StepTo(start + 400000);
        seen.push_back(clock.MonotonicMicros() - start);
        clock.Advance(400); // nested advances do not call the hook again
        seen.push_back(clock.MonotonicMicros() - start);
    });
    clock.Advance(1000);
    EXPECT_EQ(seen, (std::vector<int64_t>{1000000, 400000, 800000}));
    EXPECT_EQ(clock.MonotonicMicros() - start, 1000000);
    // With the hook cleared, the 1 ms advance adds nothing to seen.
    clock.SetAdvanceHook(nullptr);
    clock.Advance(1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(VirtualClockTest, WallTimeIsSettableAndLocal) {
    SYSTEMTIME st;
    // The virtual clock starts at a fixed local time, so these fields are the same on every
    // machine.
    GetLocalTime(&st);
    EXPECT_EQ(st.wYear, 2026);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 5);
    EXPECT_EQ(st.wHour, 10);
    EXPECT_EQ(st.wDayOfWeek, 1); // Monday

    // With an 8-hour local offset, system time is local time minus 8: local hour 23 reads as
    // system hour 15.
    clock.SetLocalOffset(8 * 3600);
    clock.SetNow(2024, 2, 29, 23, 59, 58);
    GetLocalTime(&st);
    EXPECT_EQ(st.wDay, 29);
    EXPECT_EQ(st.wHour, 23);
    GetSystemTime(&st);
    EXPECT_EQ(st.wHour, 15);
    // 2500 ms from 23:59:58 is 60.5 s into the minute. That carries past midnight at the end of
    // February into the first of March, with second 0 and millisecond 500.
    clock.Advance(2500);
    GetLocalTime(&st);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wSecond, 0);
    EXPECT_EQ(st.wMilliseconds, 500);

    // CTime and COleDateTime read the same local time as GetLocalTime.
    CTime now = CTime::GetCurrentTime();
    EXPECT_EQ(now.GetHour(), 0);
    EXPECT_EQ(now.GetDayOfWeek(), 6); // 2024-03-01 was a Friday
    EXPECT_EQ(CTime(2024, 3, 1, 0, 0, 0), now);
    EXPECT_EQ(COleDateTime::GetCurrentTime().GetDay(), 1);
}

TEST_F(VirtualClockTest, CTimeFormatsInTheCLocale) {
    const char* other[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "zh_CN.UTF-8"};
    // The full locale is saved before trying the others. Whichever of them exists stays set while
    // CTime::Format is checked, and the old one is restored afterwards.
    std::string old = std::setlocale(LC_ALL, nullptr);
    for (const char* loc : other)
        std::setlocale(LC_ALL, loc); // whichever exists; CTime must not care
    CTime t(2026, 1, 4, 9, 5, 7);    // a Sunday
    EXPECT_EQ(t.GetDayOfWeek(), 1);
    EXPECT_EQ(t.Format("%a %w %H %M %S %y %m %d %Y"), "Sun 0 09 05 07 26 01 04 2026");
    EXPECT_EQ(t.Format("%A %B %j"), "Sunday January 004");
    EXPECT_EQ(CTime(2026, 1, 10, 0, 0, 0).Format("%a"), "Sat");
    EXPECT_EQ(t.Format(""), "");
    std::setlocale(LC_ALL, old.c_str());

    // From 09:05:07 one day to 10:00:00 the next is 1 day, 0 hours, 54 minutes and 53 seconds.
    CTimeSpan span = CTime(2026, 1, 5, 10, 0, 0) - t;
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 0);
    EXPECT_EQ(span.GetMinutes(), 54);
    EXPECT_EQ(span.GetSeconds(), 53);
    EXPECT_EQ(span.Format("%D %H:%M:%S"), "1 00:54:53");
    EXPECT_EQ((t + CTimeSpan(0, 1, 0, 0)).GetHour(), 10);
    // Components outside their range carry, as mktime does.
    EXPECT_EQ(CTime(2025, 13, 1, 0, 0, 0), CTime(2026, 1, 1, 0, 0, 0));
}

// SetDateTime returns 0 and sets the status valid only for years 1900 to 9999, real calendar days
// (1900 is not a leap year, 2000 is) and in-range time fields. It does not carry out-of-range
// fields as CTime does. An invalid value reads year -1 and formats to an empty string.
TEST(OleDateTime, ValidityEdges) {
    struct Case {
        int y, mo, d, h, mi, s;
        bool valid;
    };
    const Case cases[] = {
        {1900, 1, 1, 0, 0, 0, true},   {1899, 12, 31, 23, 59, 59, false}, {9999, 12, 31, 23, 59, 59, true},
        {10000, 1, 1, 0, 0, 0, false}, {2024, 2, 29, 12, 0, 0, true},     {2023, 2, 29, 0, 0, 0, false},
        {1900, 2, 29, 0, 0, 0, false}, {2000, 2, 29, 0, 0, 0, true},      {2026, 4, 31, 0, 0, 0, false},
        {2026, 0, 1, 0, 0, 0, false},  {2026, 13, 1, 0, 0, 0, false},     {2026, 1, 0, 0, 0, 0, false},
        {2026, 1, 1, 24, 0, 0, false}, {2026, 1, 1, 0, 60, 0, false},     {2026, 1, 1, 0, 0, 60, false},
        {2026, 1, 1, -1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s);
        COleDateTime t;
        int r = t.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(r == 0, c.valid);
        EXPECT_EQ(t.GetStatus(), c.valid ? COleDateTime::valid : COleDateTime::invalid);
        if (c.valid) {
            EXPECT_EQ(t.GetYear(), c.y);
            EXPECT_EQ(t.GetMonth(), c.mo);
            EXPECT_EQ(t.GetDay(), c.d);
            EXPECT_EQ(t.GetHour(), c.h);
            EXPECT_EQ(t.GetMinute(), c.mi);
            EXPECT_EQ(t.GetSecond(), c.s);
        } else {
            EXPECT_EQ(t.GetYear(), -1);
            EXPECT_EQ(t.Format("%Y"), "");
        }
    }
    COleDateTime d(2026, 1, 5, 10, 30, 0);
    EXPECT_EQ(d.GetDayOfWeek(), 2); // Monday
    EXPECT_EQ(d.GetDayOfYear(), 5);
    EXPECT_EQ(d.Format("%Y-%m-%d %H:%M:%S"), "2026-01-05 10:30:00");
    // m_dt counts days with the first valid day's midnight at 2.0. The time of day is a fraction
    // of a day, so noon adds 0.5.
    EXPECT_DOUBLE_EQ(COleDateTime(1900, 1, 1, 0, 0, 0).m_dt, 2.0);
    EXPECT_DOUBLE_EQ(COleDateTime(1900, 1, 1, 12, 0, 0).m_dt, 2.5);
    COleDateTime tod;
    EXPECT_EQ(tod.SetTime(23, 59, 59), 0);
    EXPECT_EQ(tod.GetHour(), 23);
    // SetTime rejects hour 24 by returning 1.
    EXPECT_EQ(tod.SetTime(24, 0, 0), 1);
}

TEST(RealClock, IsTheDefault) {
    platform::SetClock(nullptr);
    // With no clock installed, GetClock returns a RealClock.
    EXPECT_NE(dynamic_cast<platform::RealClock*>(&platform::GetClock()), nullptr);
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    QueryPerformanceCounter(&b);
    EXPECT_GE(b.QuadPart, a.QuadPart);
    EXPECT_GE(CTime::GetCurrentTime().GetYear(), 2024);
}

// A wait without a deadline (the message loop's when no timer is due) is a far time: it must neither overflow
// nor block when the condition already holds or comes true.
TEST(RealClock, WaitWithoutDeadlineEndsOnTheCondition) {
    platform::RealClock clock;
    std::mutex m;
    std::condition_variable cv;
    std::unique_lock lock(m);
    // A condition that already holds returns true at once, even with the far deadline INT64_MAX.
    EXPECT_TRUE(clock.WaitUntil(lock, cv, INT64_MAX, [] { return true; }));
    bool ready = false;
    std::thread t([&] {
        std::lock_guard guard(m);
        ready = true;
        cv.notify_all();
    });
    // The wait releases the lock, which lets the thread take it, set ready and notify. WaitUntil
    // then returns true.
    EXPECT_TRUE(clock.WaitUntil(lock, cv, INT64_MAX, [&] { return ready; }));
    lock.unlock();
    t.join();
}

} // namespace
