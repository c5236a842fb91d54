// The shared worker starter with a thread class of the test's own: one worker at a time, the finished one
// joined and replaced on the next tick, Stop joining a running one. The worker waits at a gate the test
// opens, so "still running" is a state the test holds, never a matter of timing.
#include "common/link/worker/WorkerStarter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::mutex g_gate;
std::condition_variable g_gateCv;
bool g_gateOpen = false;
std::atomic<int> g_polls{0};

void SetGate(bool open) {
    {
        std::lock_guard<std::mutex> lock(g_gate);
        g_gateOpen = open;
    }
    g_gateCv.notify_all();
}

// One poll: counts itself and waits at the gate.
class CGatedWorker : public CWinThread {
    DECLARE_DYNCREATE(CGatedWorker)
public:
    CGatedWorker() { m_bAutoDelete = FALSE; }
    BOOL InitInstance() override {
        ++g_polls;
        std::unique_lock<std::mutex> lock(g_gate);
        g_gateCv.wait(lock, [] { return g_gateOpen; });
        return TRUE;
    }
    int Run() override { return 0; }
};

IMPLEMENT_DYNCREATE(CGatedWorker, CWinThread)

// Waits (up to a generous deadline) until the starter's worker has ended.
bool WaitEnded(const CWorkerStarter& s) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (s.IsRunning()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(WorkerStarter, OneWorkerAtATimeEachJoinedOnTheNextTick) {
    g_polls = 0;
    SetGate(false);
    CWorkerStarter s;
    EXPECT_EQ(s.GetWorker(), nullptr);
    ASSERT_TRUE(s.Tick(RUNTIME_CLASS(CGatedWorker)));
    CWinThread* first = s.GetWorker();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(s.GetThreadHandle(), first->m_hThread);
    EXPECT_TRUE(s.IsRunning());
    // While it runs, ticks start nothing.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(s.Tick(RUNTIME_CLASS(CGatedWorker)));
    EXPECT_EQ(s.GetWorker(), first);

    SetGate(true);
    ASSERT_TRUE(WaitEnded(s));
    EXPECT_TRUE(s.Tick(RUNTIME_CLASS(CGatedWorker)));
    ASSERT_TRUE(WaitEnded(s));
    EXPECT_EQ(g_polls, 2);
    s.Stop();
    EXPECT_EQ(s.GetWorker(), nullptr);
    EXPECT_FALSE(s.IsRunning());
}

TEST(WorkerStarter, StopJoinsTheRunningWorker) {
    g_polls = 0;
    SetGate(false);
    CWorkerStarter s;
    ASSERT_TRUE(s.Tick(RUNTIME_CLASS(CGatedWorker)));
    std::thread opener([] {
        // The gate opens once the worker has begun its poll; Stop waits for it to end.
        while (g_polls == 0)
            std::this_thread::yield();
        SetGate(true);
    });
    s.Stop();
    opener.join();
    EXPECT_EQ(s.GetWorker(), nullptr);
    EXPECT_EQ(g_polls, 1);
}

// A worker with a plan in and a result out: it doubles the plan's number after the gate.
class CPlannedWorker : public CWinThread {
    DECLARE_DYNCREATE(CPlannedWorker)
public:
    CPlannedWorker() { m_bAutoDelete = FALSE; }
    BOOL InitInstance() override {
        m_nSeen = m_nPlan; // read on the worker's thread: the plan must be there before it runs
        std::unique_lock<std::mutex> lock(g_gate);
        g_gateCv.wait(lock, [] { return g_gateOpen; });
        m_nResult = 2 * m_nSeen;
        return TRUE;
    }
    int Run() override { return 0; }
    int m_nPlan = -1, m_nSeen = -1, m_nResult = -1;
};

IMPLEMENT_DYNCREATE(CPlannedWorker, CWinThread)

TEST(WorkerStarter, APlanGoesInBeforeTheThreadRunsAndTheResultComesOutAfterItEnded) {
    SetGate(false);
    CWorkerStarter s;
    auto plan = [](int n) { return [n](CWinThread& t) { static_cast<CPlannedWorker&>(t).m_nPlan = n; }; };
    ASSERT_TRUE(s.Start(RUNTIME_CLASS(CPlannedWorker), plan(21)));
    EXPECT_EQ(s.StartCount(), 1);
    // One worker at a time, and nothing to take while it runs.
    EXPECT_FALSE(s.Start(RUNTIME_CLASS(CPlannedWorker), plan(5)));
    int result = 0;
    auto collect = [&](CWinThread& t) { result = static_cast<CPlannedWorker&>(t).m_nResult; };
    EXPECT_FALSE(s.TakeFinished(collect));
    SetGate(true);
    ASSERT_TRUE(WaitEnded(s));
    // A finished worker is still held: Start refuses until it was taken.
    EXPECT_FALSE(s.Start(RUNTIME_CLASS(CPlannedWorker), plan(5)));
    ASSERT_TRUE(s.TakeFinished(collect));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(s.GetWorker(), nullptr);
    EXPECT_FALSE(s.TakeFinished(collect));
    ASSERT_TRUE(s.Start(RUNTIME_CLASS(CPlannedWorker), plan(4)));
    ASSERT_TRUE(WaitEnded(s));
    ASSERT_TRUE(s.TakeFinished(collect));
    EXPECT_EQ(result, 8);
    EXPECT_EQ(s.StartCount(), 2);
}

} // namespace
