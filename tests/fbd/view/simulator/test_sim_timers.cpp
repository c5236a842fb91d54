// Timers and counters scan by scan: each scan is followed by one tick of the 400 ms timer clock, as the
// view's two simulation timers run them.
#include "SimTestSupport.h"

#include "fbd/blocks/AnalogBlocks.h"
#include "fbd/blocks/AnalogCompare.h"
#include "fbd/blocks/ArithBlocks.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/blocks/Timer.h"

#include <vector>

using namespace fbd;
using fbd::test::SimProgram;

namespace {

struct TimerRun {
    const char* name;
    int mode;
    float preset1, preset2;
    std::vector<int> e, r; // per scan (r empty: no reset input linked)
    std::vector<int> out;
};

std::vector<int> RunTimer(const TimerRun& c) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Input, "I02");
    auto* t = s.Add<CTimer>(BlockType::Timer, "B001", 3);
    t->m_nMode = c.mode;
    t->m_nTimeBase1 = t->m_nTimeBase2 = 2;
    t->m_fPreset1 = c.preset1;
    t->m_fPreset2 = c.preset2;
    s.Link("I01", "B001", 1);
    if (!c.r.empty())
        s.Link("I02", "B001", 2);
    s.Start();
    std::vector<int> out;
    for (size_t k = 0; k < c.e.size(); ++k) {
        s.Set("I01", c.e[k]);
        if (!c.r.empty())
            s.Set("I02", c.r[k]);
        s.Step();
        out.push_back(s.Value("B001"));
    }
    return out;
}

TEST(SimTimers, ModesAtTheirEdges) {
    const TimerRun runs[] = {
        // On delay 1.0 s: on at the scan after three timer ticks; E off clears at once.
        {"on delay", 0, 1.0f, 0, {1, 1, 1, 1, 1, 0, 1}, {}, {0, 0, 0, 1, 1, 0, 0}},
        {"on delay preset 0", 0, 0.0f, 0, {0, 1, 1}, {}, {0, 1, 1}},
        // With reset: the time is kept while E is off, R clears it.
        {"on delay with reset",
         1,
         1.0f,
         0,
         {1, 1, 0, 1, 1, 1, 1},
         {0, 0, 0, 0, 1, 0, 0},
         {0, 0, 0, 0, 0, 0, 0}},
        {"on delay keeps time", 1, 1.0f, 0, {1, 1, 0, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 1}},
        // Off delay: 1 while E is on and for 1.0 s after it falls.
        {"off delay", 2, 1.0f, 0, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0}},
        {"off delay ended by R", 2, 1.0f, 0, {1, 0, 0, 0}, {0, 0, 1, 0}, {1, 1, 0, 0}},
        // Off-delay pulse: no output while E is on.
        {"off-delay pulse", 3, 1.0f, 0, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 1, 1, 0}},
        // Flash while E, period 0.8 s: the output turns every two ticks.
        {"flash while E", 4, 0.8f, 0, {1, 1, 1, 1, 1, 0}, {}, {1, 1, 0, 0, 1, 0}},
        // Flash until reset: E going off does not stop it.
        {"flash until reset", 5, 0.8f, 0, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}, {1, 1, 0, 0, 1, 0}},
        // On 0.2 s and off 0.2 s run as half a second each.
        {"mode 6 short", 6, 0.2f, 0.2f, {1, 1, 1, 1, 1, 1}, {}, {1, 1, 1, 0, 0, 1}},
        {"mode 6 preset 0", 6, 0.0f, 1.0f, {1, 1, 1, 1, 1, 1}, {}, {0, 0, 0, 0, 0, 0}},
        // A hundredth as a float compares below the double 0.01: it is not stretched to half a second, so the
        // on phase lasts the first scan only.
        {"mode 6 one hundredth", 6, 0.01f, 1.0f, {1, 1, 1, 1}, {}, {1, 0, 0, 0}},
    };
    for (const TimerRun& c : runs)
        EXPECT_EQ(RunTimer(c), c.out) << c.name;
}

TEST(SimTimers, TimeBaseValue) {
    EXPECT_FLOAT_EQ(CSimEngine::TimeBaseValue(59, 3), 0.0f);
    EXPECT_FLOAT_EQ(CSimEngine::TimeBaseValue(600, 3), 1.0f);
    EXPECT_FLOAT_EQ(CSimEngine::TimeBaseValue(1199, 3), 1.0f);
    EXPECT_FLOAT_EQ(CSimEngine::TimeBaseValue(12, 1), 1.2f);
}

TEST(SimTimers, ShownTimeFollowsTheCount) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    auto* t = s.Add<CTimer>(BlockType::Timer, "B001", 2);
    t->m_nTimeBase1 = 2;
    t->m_fPreset1 = 1.0f;
    s.Link("I01", "B001", 1);
    s.Start();
    s.Set("I01", 1);
    s.Step();
    s.Step();
    s.Step();
    EXPECT_FLOAT_EQ(t->m_fCurValue1, 0.8f);
    s.Step();
    EXPECT_FLOAT_EQ(t->m_fCurValue1, 1.0f); // never above the preset
}

struct CounterRun {
    const char* name;
    int mode, preset;
    std::vector<int> a, c, d;
    std::vector<int> out, count;
};

TEST(SimCounters, UpAndDownWithReset) {
    const CounterRun runs[] = {
        // The output compares the count before this scan's step: on in the scan after the third pulse.
        {"up to preset",
         0,
         3,
         {0, 1, 0, 1, 0, 1, 0, 1, 0},
         {},
         {},
         {0, 0, 0, 0, 0, 0, 1, 1, 1},
         {0, 1, 1, 2, 2, 3, 3, 3, 3}},
        {"mode 1 past preset",
         1,
         2,
         {0, 1, 0, 1, 0, 1, 0},
         {},
         {},
         {0, 0, 0, 0, 1, 1, 1},
         {0, 1, 1, 2, 2, 3, 3}},
        // Direction on at the start loads the preset; counting down gives 1 at 0.
        {"down from preset",
         0,
         2,
         {1, 0, 1, 0, 1, 0},
         {1, 1, 1, 1, 1, 1},
         {},
         {0, 0, 0, 0, 0, 1},
         {2, 2, 1, 1, 0, 0}},
        {"reset", 1, 5, {0, 1, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 1, 1, 0, 0}},
        // Mode 6: a value of 1 adds 1 each scan while enabled (0.4 truncated to 0, raised to 1).
        {"mode 8 follows its input", 8, 0, {0, 1, 0}, {}, {}, {0, 1, 0}, {0, 0, 0}},
        {"high-speed count", 6, 3, {1, 1, 1, 1}, {1, 1, 1, 1}, {}, {0, 0, 1, 1}, {1, 2, 3, 3}},
    };
    for (const CounterRun& r : runs) {
        SimProgram s;
        s.Add(BlockType::Input, "I01");
        s.Add(BlockType::Input, "I02");
        s.Add(BlockType::Input, "I03");
        auto* c = s.Add<CCounter>(BlockType::Counter, "B001", 3);
        c->m_nMode = r.mode;
        c->m_nPreset = r.preset;
        s.Link("I01", "B001", 1);
        if (!r.c.empty())
            s.Link("I02", "B001", 2);
        if (!r.d.empty())
            s.Link("I03", "B001", 3);
        s.Start();
        std::vector<int> out, count;
        for (size_t k = 0; k < r.a.size(); ++k) {
            s.Set("I01", r.a[k]);
            if (!r.c.empty())
                s.Set("I02", r.c[k]);
            if (!r.d.empty())
                s.Set("I03", r.d[k]);
            s.Step();
            out.push_back(s.Value("B001"));
            count.push_back(c->m_nCurValue);
        }
        EXPECT_EQ(out, r.out) << r.name;
        EXPECT_EQ(count, r.count) << r.name;
    }
}

// Counting up stops at the preset in modes 0 and 2 (a preset above 9999 lets them count past it) and at 9999
// in modes 1, 3, 4 and 5: from 9998, three pulses with a preset of 12000 give 10001 and 9999.
TEST(SimCounters, UpperLimitByMode) {
    for (int mode : {0, 1, 2, 3, 4, 5}) {
        SimProgram s;
        s.Add(BlockType::Input, "I01");
        auto* c = s.Add<CCounter>(BlockType::Counter, "B001", 3);
        c->m_nMode = mode;
        c->m_nPreset = 12000;
        s.Link("I01", "B001", 1);
        auto pulses = [&](int n) {
            for (int pulse = 0; pulse < n; ++pulse) {
                s.Set("I01", 1);
                s.Step();
                s.Set("I01", 0);
                s.Step();
            }
        };
        s.Start();
        s.Step();
        c->m_nCurValue = 9998;
        pulses(3);
        EXPECT_EQ(c->m_nCurValue, mode == 0 || mode == 2 ? 10001 : 9999) << "mode " << mode;
        // With a preset of 5 modes 0 and 2 stop there, the others count on past it.
        c->m_nPreset = 5;
        c->m_nCurValue = 4;
        pulses(2);
        EXPECT_EQ(c->m_nCurValue, mode == 0 || mode == 2 ? 5 : 6) << "mode " << mode;
    }
}

TEST(SimCounters, FrequencyCompareOverItsSamplingWindow) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Input, "I02");
    auto* c = s.Add<CCounter>(BlockType::Counter, "B001", 3);
    c->m_nMode = 7;
    c->m_fFixedTime = 1.0f; // sampling time
    c->m_nUpper = 5;        // on level
    c->m_nLower = 3;        // off level
    s.Link("I01", "B001", 1);
    s.Link("I02", "B001", 2);
    s.Start();
    s.Set("I01", 10);
    s.Set("I02", 1);
    s.Step();
    EXPECT_EQ(s.engine.m_bCounterClock, 1); // the enable's rising edge starts the window clock
    EXPECT_EQ(s.Value("B001"), 0);
    s.engine.CounterTick();
    s.engine.CounterTick();
    s.Step();
    EXPECT_EQ(s.Value("B001"), 1); // 10 pulses in the window reach the on level
    EXPECT_EQ(c->m_nCurValue, 10);
    s.Set("I01", 2);
    s.engine.CounterTick();
    s.engine.CounterTick();
    s.Step();
    EXPECT_EQ(s.Value("B001"), 0); // 2 is below the off level
    s.Set("I02", 0);
    s.Step();
    EXPECT_EQ(s.engine.m_bCounterClock, 0);
    EXPECT_EQ(c->m_nCurValue, 0);
}

TEST(SimCounters, RetentiveModesKeepTheirCountOverStopAndStart) {
    for (int mode : {0, 1, 2, 3, 4, 5}) {
        SimProgram s;
        s.program.m_sysSettings[3] = 1; // the station settings' "keep counters"
        auto* c = s.Add<CCounter>(BlockType::Counter, "B001", 3);
        c->m_nMode = mode;
        c->m_nPreset = 100;
        s.Start();
        c->m_nCurValue = 7;
        s.engine.Stop();
        s.Start();
        s.Step();
        const bool kept = mode == 2 || mode == 3 || mode == 5;
        EXPECT_EQ(c->m_nCurValue, kept ? 7 : 0) << "mode " << mode;
    }
}

TEST(SimSwitch, StopClearsTheRunTimeValuesButKeepsRetainedOnes) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    auto* t = s.Add<CTimer>(BlockType::Timer, "B001", 2);
    t->m_fPreset1 = 10.0f;
    t->m_nTimeBase1 = 2;
    auto* d1 = s.Add<CDR>(BlockType::DataRegister, "B002", 2);
    auto* d2 = s.Add<CDR>(BlockType::DataRegister, "B003", 2);
    d1->m_nDrNo = 205;
    d2->m_nDrNo = 12;
    s.Add(BlockType::Output, "Q01", 1);
    auto* cmp = s.Add<CAnalogCompare>(BlockType::Comparator, "B004", 3);
    auto* as = s.Add<CArithBlock>(BlockType::AddSub, "B005", 4);
    auto* aq = s.Add<CAQ>(BlockType::AnalogOutput, "AQ01", 1);
    s.Link("I01", "B001", 1);
    s.Link("B001", "Q01", 1);
    s.Start();
    EXPECT_EQ(s.Block("B001")->m_bSimulating, 1);
    cmp->m_fPreValue1 = 2.5f; // a constant as set
    cmp->m_fCurValue1 = 3.0f; // the working operand
    as->m_nPreValue1 = 7; // an operand as set
    as->m_nCurValue = 9;
    aq->m_nCurValue = 300;
    s.program.m_analogValues[2] = 4.0f;
    s.program.m_nAnalogOutValues[1] = 300;
    EXPECT_EQ(s.program.m_linkTable.m_links[0].m_bSimulating, 1);
    s.Set("I01", 1);
    s.Step();
    s.Step();
    d1->m_nCurValue = 50;
    d2->m_nCurValue = 60;
    s.engine.m_switchStates[3] = 1;
    s.engine.m_nShiftPos = 4;
    ASSERT_GT(t->m_nTicks1, 0);
    s.engine.Stop();
    EXPECT_EQ(t->m_nTicks1, 0);
    EXPECT_EQ(t->m_bRunning1, 0);
    EXPECT_FLOAT_EQ(t->m_fCurValue1, 0.0f);
    EXPECT_EQ(d1->m_nCurValue, 50);
    EXPECT_EQ(d2->m_nCurValue, 0);
    EXPECT_EQ(s.Value("I01"), 0);
    EXPECT_EQ(s.Block("I01")->m_bSimulating, 0);
    EXPECT_EQ(s.program.m_linkTable.m_links[0].m_bSimulating, 0);
    EXPECT_EQ(s.program.m_linkTable.m_links[0].m_nValue, 0);
    for (const PinRecord& pin : s.program.m_pinTable.m_pins)
        EXPECT_EQ(pin.m_nValue, 0);
    EXPECT_EQ(s.program.m_ioState, IoStateTables{});
    EXPECT_EQ(s.engine.m_switchStates[3], 0);
    EXPECT_EQ(s.engine.m_nShiftPos, 0);
    EXPECT_EQ(s.program.m_bPanelLive, 0);
    // Run-time values go, values as set stay.
    EXPECT_FLOAT_EQ(cmp->m_fCurValue1, 0.0f);
    EXPECT_FLOAT_EQ(cmp->m_fPreValue1, 2.5f);
    EXPECT_EQ(as->m_nCurValue, 0);
    EXPECT_EQ(as->m_nPreValue1, 7);
    EXPECT_EQ(aq->m_nCurValue, 0);
    EXPECT_FLOAT_EQ(s.program.m_analogValues[2], 0.0f);
    EXPECT_EQ(s.program.m_nAnalogOutValues[1], 0);
}

} // namespace
