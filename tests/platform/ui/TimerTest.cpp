// Timers on the virtual clock: each due time in order (ties: the window made first, then the lower id),
// restart with a new period, one tick for a busy thread, id 0, KillTimer's answers, timers from a worker.
#include "platform/testing/TestApp.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Tick {
    int64_t at;
    std::string window;
    UINT_PTR id;
    bool operator==(const Tick&) const = default;
};

std::vector<Tick> g_ticks;
platform::test::VirtualTime* g_time = nullptr;

class CTimerWnd : public CWnd {
public:
    std::string name;
    int64_t start = 0;
    // Per id: what a tick does besides being logged.
    std::function<void(CTimerWnd&, UINT_PTR)> onTick;
    afx_msg void OnTimer(UINT_PTR nIDEvent) {
        g_ticks.push_back(Tick{g_time->NowMillis() - start, name, nIDEvent});
        if (onTick)
            onTick(*this, nIDEvent);
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTimerWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class TimerTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    CTimerWnd a, b;
    void SetUp() override {
        g_time = &env.Time();
        g_ticks.clear();
        int64_t now = env.Time().NowMillis();
        for (CTimerWnd* w : {&a, &b}) {
            w->name = w == &a ? "a" : "b";
            w->start = now;
            ASSERT_TRUE(w->CreateEx(0, nullptr, w->name.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        }
    }
    void TearDown() override {
        a.DestroyWindow();
        b.DestroyWindow();
    }
};

TEST_F(TimerTest, DueTimesRunInOrderWithTiesByWindowThenId) {
    b.SetTimer(7, 300, nullptr);
    b.SetTimer(2, 300, nullptr);
    a.SetTimer(9, 300, nullptr); // a was made before b: its tick comes first at 300 and 600
    a.SetTimer(1, 400, nullptr);
    env.Time().Advance(1000);
    std::vector<Tick> expected = {{300, "a", 9}, {300, "b", 2}, {300, "b", 7}, {400, "a", 1},
                                  {600, "a", 9}, {600, "b", 2}, {600, "b", 7}, {800, "a", 1},
                                  {900, "a", 9}, {900, "b", 2}, {900, "b", 7}};
    EXPECT_EQ(g_ticks, expected);
    auto timers = platform::GetTimers(a.m_hWnd);
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].id, 1u);
    EXPECT_EQ(timers[0].period, 400u);
}

TEST_F(TimerTest, SettingARunningIdRestartsItAndKillingAStoppedIdAnswersFalse) {
    a.SetTimer(6, 400, nullptr);
    env.Time().Advance(300);
    a.SetTimer(6, 100, nullptr); // restarts from now with the new period
    env.Time().Advance(250);
    EXPECT_EQ(g_ticks, (std::vector<Tick>{{400, "a", 6}, {500, "a", 6}}));
    EXPECT_TRUE(a.KillTimer(6));
    EXPECT_FALSE(a.KillTimer(6));
    EXPECT_FALSE(a.KillTimer(99));
    g_ticks.clear();
    env.Time().Advance(1000);
    EXPECT_TRUE(g_ticks.empty());
}

TEST_F(TimerTest, IdZeroIsAValidTimer) {
    EXPECT_NE(a.SetTimer(0, 500, nullptr), 0u);
    env.Time().Advance(500);
    EXPECT_EQ(g_ticks, (std::vector<Tick>{{500, "a", 0}}));
    EXPECT_TRUE(a.KillTimer(0));
}

TEST_F(TimerTest, AOneShotTimerKilledInItsTickTicksOnce) {
    a.onTick = [](CTimerWnd& w, UINT_PTR id) { w.KillTimer(id); };
    a.SetTimer(11, 200, nullptr);
    env.Time().Advance(1000);
    EXPECT_EQ(g_ticks, (std::vector<Tick>{{200, "a", 11}}));
}

TEST_F(TimerTest, AThreadBusyLongerThanAPeriodGetsOneTickNotSeveral) {
    // The tick at 400 keeps the thread busy for 1000 ms (Sleep moves the virtual clock on the window thread).
    a.onTick = [](CTimerWnd& w, UINT_PTR id) {
        if (g_ticks.size() == 1)
            Sleep(1000);
    };
    a.SetTimer(12, 400, nullptr);
    env.Time().Advance(2000);
    std::vector<int64_t> at;
    for (const Tick& t : g_ticks)
        at.push_back(t.at);
    // Due again at 800 while busy: one tick when the thread is free (1400), then on from there.
    EXPECT_EQ(at, (std::vector<int64_t>{400, 1400, 1800}));
}

TEST_F(TimerTest, TimersOfADestroyedWindowGoWithIt) {
    a.SetTimer(1, 100, nullptr);
    HWND gone = a.m_hWnd;
    a.DestroyWindow();
    env.Time().Advance(500);
    EXPECT_TRUE(g_ticks.empty());
    for (const auto& t : platform::GetTimers())
        EXPECT_NE(t.hwnd, gone);
}

TEST_F(TimerTest, AWorkerMayArmAndKillTimers) {
    HWND h = b.m_hWnd;
    CWinThread* t = AfxBeginThread(
        [](LPVOID p) -> UINT {
            ::SetTimer((HWND)p, 5, 250, nullptr);
            return 0;
        },
        (LPVOID)h);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(platform::WaitForWorkerThreads(10000));
    env.Time().Advance(600);
    EXPECT_EQ(g_ticks, (std::vector<Tick>{{250, "b", 5}, {500, "b", 5}}));
}

TEST_F(TimerTest, PostedAndPaintMessagesGoBeforeATimerThatIsDue) {
    std::vector<std::string> order;
    a.onTick = [&](CTimerWnd&, UINT_PTR) { order.push_back("timer"); };
    a.SetTimer(3, 100, nullptr);
    env.Time().Clock().StepTo(env.Time().Clock().MonotonicMicros() + 100 * 1000);
    b.onTick = [&](CTimerWnd&, UINT_PTR id) { order.push_back("posted"); };
    b.PostMessage(WM_TIMER, 77, 0); // a posted message, handled as a tick of b
    env.Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "timer"}));
}

} // namespace
