// Mutexes, events, threads and timed waits. Waits that must block are observed through the virtual clock's
// waiter count or through the state of the waiting thread, never by sleeping on wall time.
#include "OsTestSupport.h"

#include "platform/core/Clock.h"

#include <atomic>
#include <thread>

namespace {

// Runs fn on a platform thread and returns its exit code once it ended.
DWORD RunOnThread(std::function<DWORD()> fn) {
    HANDLE h = platform::StartThread(std::move(fn));
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_TRUE(CloseHandle(h));
    return code;
}

// Installs a virtual clock for the test's life.
struct VirtualClockScope {
    platform::VirtualClock clock;
    VirtualClockScope() { platform::SetClock(&clock); }
    ~VirtualClockScope() { platform::SetClock(nullptr); }
    void WaitForWaiters(int n) {
        // The waiter registers itself with the clock before it blocks; yield until it has.
        while (clock.WaiterCount() < n)
            std::this_thread::yield();
    }
};

TEST(Mutex, OwnerTakesItAgainAndMustReleaseAsOften) {
    HANDLE m = CreateMutex(nullptr, FALSE, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(WaitForSingleObject(m, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(m, INFINITE), WAIT_OBJECT_0); // recursive for its owner

    // Another thread can neither take it nor release it.
    EXPECT_EQ(RunOnThread([m] { return WaitForSingleObject(m, 0); }), WAIT_TIMEOUT);
    EXPECT_EQ(RunOnThread([m] { return ReleaseMutex(m) ? 1u : GetLastError(); }), ERROR_NOT_OWNER);

    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_EQ(RunOnThread([m] { return WaitForSingleObject(m, 0); }), WAIT_TIMEOUT); // still held once
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_FALSE(ReleaseMutex(m)); // not owned any more
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    // Free now: another thread takes it and releases it.
    EXPECT_EQ(RunOnThread([m] {
                  DWORD r = WaitForSingleObject(m, 0);
                  return r == WAIT_OBJECT_0 && ReleaseMutex(m) ? 0u : 1u;
              }),
              0u);
    EXPECT_TRUE(CloseHandle(m));
}

TEST(Mutex, InitialOwnerAndAbandonment) {
    HANDLE m = CreateMutex(nullptr, TRUE, nullptr);
    EXPECT_EQ(RunOnThread([m] { return WaitForSingleObject(m, 0); }), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(m));

    // A thread that ends while owning the mutex leaves it abandoned: the next wait gets it with
    // WAIT_ABANDONED.
    EXPECT_EQ(RunOnThread([m] { return WaitForSingleObject(m, 0); }), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(m));
    CloseHandle(m);
}

TEST(Mutex, SerialisesThreads) {
    HANDLE m = CreateMutex(nullptr, FALSE, nullptr);
    int counter = 0; // protected by m only
    std::vector<HANDLE> threads;
    for (int t = 0; t < 4; ++t) {
        threads.push_back(platform::StartThread([&] {
            for (int i = 0; i < 2000; ++i) {
                WaitForSingleObject(m, INFINITE);
                int v = counter;
                counter = v + 1;
                ReleaseMutex(m);
            }
            return DWORD(0);
        }));
    }
    EXPECT_EQ(WaitForMultipleObjects((DWORD)threads.size(), threads.data(), TRUE, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(counter, 8000);
    for (HANDLE h : threads)
        CloseHandle(h);
    CloseHandle(m);
}

TEST(Event, AutoResetReleasesOneWaitPerSignal) {
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    // A signal with nobody waiting stays until a wait consumes it.
    EXPECT_TRUE(SetEvent(e));
    EXPECT_TRUE(SetEvent(e)); // signals do not add up
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);

    // Two blocked waiters, one signal: exactly one goes on.
    std::atomic<int> released{0};
    auto waiter = [&] {
        WaitForSingleObject(e, INFINITE);
        ++released;
        return DWORD(0);
    };
    HANDLE a = platform::StartThread(waiter), b = platform::StartThread(waiter);
    HANDLE both[] = {a, b};
    SetEvent(e);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE) - WAIT_OBJECT_0 < 2, true);
    EXPECT_EQ(released.load(), 1);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT); // the signal was consumed by the one waiter
    SetEvent(e);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(released.load(), 2);
    CloseHandle(a);
    CloseHandle(b);
    CloseHandle(e);
}

TEST(Event, ManualResetReleasesEveryWaitUntilReset) {
    HANDLE e = CreateEvent(nullptr, TRUE, TRUE, nullptr); // initially signalled
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(RunOnThread([e] { return WaitForSingleObject(e, 0); }), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(e));
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);

    std::vector<HANDLE> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.push_back(platform::StartThread([e] { return WaitForSingleObject(e, INFINITE); }));
    SetEvent(e);
    EXPECT_EQ(WaitForMultipleObjects(3, waiters.data(), TRUE, INFINITE), WAIT_OBJECT_0);
    for (HANDLE h : waiters) {
        DWORD code = 1;
        GetExitCodeThread(h, &code);
        EXPECT_EQ(code, WAIT_OBJECT_0);
        CloseHandle(h);
    }
    CloseHandle(e);
}

TEST(Thread, ExitCodeIsStillActiveWhileRunning) {
    HANDLE gate = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    std::atomic<DWORD> seenId{0};
    HANDLE t = platform::StartThread(
        [&] {
            seenId = GetCurrentThreadId();
            WaitForSingleObject(gate, INFINITE);
            return DWORD(42);
        },
        &id);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
    SetEvent(gate);
    EXPECT_TRUE(platform::JoinThread(t));
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(seenId.load(), id);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    CloseHandle(t);
    CloseHandle(gate);
}

DWORD ReturnParameter(LPVOID p) {
    return (DWORD)(ULONG_PTR)p;
}

TEST(Thread, CreateThreadRunsTheRoutine) {
    DWORD id = 0;
    HANDLE t = CreateThread(nullptr, 0, ReturnParameter, (LPVOID)(ULONG_PTR)7, 0, &id);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, 7u);
    CloseHandle(t);
}

TEST(Handles, StaleAndForeignHandlesAreRefused) {
    size_t before = platform::OpenHandleCount();
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(platform::OpenHandleCount(), before + 1);
    EXPECT_TRUE(CloseHandle(e));
    EXPECT_EQ(platform::OpenHandleCount(), before);

    struct Case {
        HANDLE h;
    } cases[] = {{e}, {nullptr}, {INVALID_HANDLE_VALUE}, {(HANDLE)(ULONG_PTR)0x1234}};
    for (auto& c : cases) {
        EXPECT_EQ(WaitForSingleObject(c.h, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(SetEvent(c.h));
        EXPECT_FALSE(ReleaseMutex(c.h));
        EXPECT_FALSE(CloseHandle(c.h));
    }
    // An event is not a mutex and not a thread.
    HANDLE ev = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    DWORD code;
    EXPECT_FALSE(ReleaseMutex(ev));
    EXPECT_FALSE(GetExitCodeThread(ev, &code));
    CloseHandle(ev);
}

TEST(TimedWait, EndsAtTheVirtualDeadline) {
    VirtualClockScope vc;
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    int64_t start = vc.clock.MonotonicMillis();
    std::atomic<int64_t> endedAt{0};
    HANDLE t = platform::StartThread([&] {
        DWORD r = WaitForSingleObject(e, 500);
        endedAt = vc.clock.MonotonicMillis();
        return r;
    });
    vc.WaitForWaiters(1);
    vc.clock.Advance(499);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, STILL_ACTIVE); // 1 ms of virtual time is left
    vc.clock.Advance(1);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, WAIT_TIMEOUT);
    EXPECT_EQ(endedAt.load() - start, 500);
    CloseHandle(t);
    CloseHandle(e);
}

TEST(TimedWait, SignalEndsItBeforeTheDeadline) {
    VirtualClockScope vc;
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    HANDLE t = platform::StartThread([&] { return WaitForSingleObject(e, 10000); });
    vc.WaitForWaiters(1);
    vc.clock.Advance(100);
    SetEvent(e);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT); // consumed by the waiter
    CloseHandle(t);
    CloseHandle(e);
}

TEST(TimedWaitDeathTest, DeadlockUnderTheVirtualClockAbortsInsteadOfHanging) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            VirtualClockScope vc;
            platform::SetWaitWatchdog(300);
            HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
            WaitForSingleObject(e, INFINITE);
        },
        "deadlocked");
}

} // namespace
