// Timers, counters and comparators scan by scan under the virtual clock, and the clock registers.
#include "LadSimSupport.h"

namespace lad::test {

using Seq = std::vector<int>;

class BlockTest : public LadSimTest {
protected:
    // Timer n: mode, base and a constant preset of four digits.
    void Timer(int n, int mode, int base, int preset) {
        BYTE* e = Entry(LadTable::T, 10, n);
        e[1] = (BYTE)(mode << 4 | base);
        e[2] = (BYTE)((preset / 1000) << 4 | (preset / 100) % 10);
        e[3] = (BYTE)(((preset / 10) % 10) << 4 | preset % 10);
    }
    void TimerReset(int n, const char* contact) {
        BYTE* e = Entry(LadTable::T, 10, n);
        e[4] = (BYTE)contact[0];
        e[5] = (BYTE)((contact[1] - '0') * 16 + (contact[2] - '0'));
    }
    // Counter n: mode, input and a constant preset of up to six digits (b2, b3, b8).
    void Counter(int n, int mode, int input, int preset) {
        BYTE* e = Entry(LadTable::C, 10, n);
        e[1] = (BYTE)(mode << 4 | input);
        e[2] = (BYTE)(((preset / 100000) % 10) << 4 | (preset / 10000) % 10);
        e[3] = (BYTE)(((preset / 1000) % 10) << 4 | (preset / 100) % 10);
        e[8] = (BYTE)(((preset / 10) % 10) << 4 | preset % 10);
    }
    // The state after each scan with I01 taken from the sequence.
    Seq Drive(const Seq& in, const int* pState) {
        Seq out;
        for (int v : in) {
            s.m_simI[0] = v;
            Step();
            out.push_back(*pState);
        }
        return out;
    }
};

// ---- timers

TEST_F(BlockTest, OnDelayTenthsPresetThirtySwitchesAfterEightTicks) {
    Timer(1, 1, 2, 30);
    Line(0, {"I01", "-", "-"}, "T01");
    Line(1, {"T01", "-", "-"}, "Q01");
    Start();
    s.m_simI[0] = 1;
    const Seq t = Run(10, &s.m_simT[0]);
    EXPECT_EQ(t, (Seq{0, 0, 0, 0, 0, 0, 0, 0, 1, 1})); // 3.2 s of power before the ninth scan
    EXPECT_EQ(s.m_runT[0].nCur, 30);
    EXPECT_EQ(s.m_simQ[0], 1);
    s.m_simI[0] = 0;
    Step();
    EXPECT_EQ(s.m_simT[0], 0);
    EXPECT_EQ(s.m_runT[0].nCur, 0);
}

TEST_F(BlockTest, TimerOnTwoLinesAdvancesTwiceAsFast) {
    Timer(1, 1, 2, 30);
    Line(0, {"I01", "-", "-"}, "T01");
    Line(1, {"I01", "-", "-"}, "T01");
    Start();
    s.m_simI[0] = 1;
    EXPECT_EQ(Run(6, &s.m_simT[0]), (Seq{0, 0, 0, 0, 1, 1}));
}

TEST_F(BlockTest, MinuteBaseCountsNothingInItsFirstSixSeconds) {
    EXPECT_EQ(CLadScan::TimerElapsedUnits(59.9f, 4), 0.0f);
    EXPECT_FLOAT_EQ(CLadScan::TimerElapsedUnits(60.0f, 4), 0.1f);
    EXPECT_FLOAT_EQ(CLadScan::TimerElapsedUnits(600.0f, 4), 1.0f);
    EXPECT_FLOAT_EQ(CLadScan::TimerElapsedUnits(36.0f, 2), 3.6f);
    Timer(1, 1, 4, 1); // one minute
    Line(0, {"I01", "-", "-"}, "T01");
    Start();
    s.m_simI[0] = 1;
    Seq t = Run(151, &s.m_simT[0]);
    EXPECT_EQ(t[149], 0);
    EXPECT_EQ(t[150], 1); // 150 ticks of 0.4 s
}

TEST_F(BlockTest, AccumulatingTimerKeepsItsTimeUntilTheReset) {
    Timer(1, 2, 2, 12);
    TimerReset(1, "I02");
    Line(0, {"I01", "-", "-"}, "T01");
    Start();
    // Three ticks of power reach 1.2 s while the input is already off: on at the next powered scan.
    EXPECT_EQ(Drive({1, 1, 1, 0, 0, 1, 1, 1}, &s.m_simT[0]), (Seq{0, 0, 0, 0, 0, 1, 1, 1}));
    s.m_simI[0] = 0;
    Step();
    EXPECT_EQ(s.m_simT[0], 1); // input off, no reset: stays on
    s.m_simI[1] = 1;
    Step();
    EXPECT_EQ(s.m_simT[0], 0);
    EXPECT_EQ(s.m_runT[0].nCur, 0);
}

TEST_F(BlockTest, OffDelayHoldsAfterTheInputGoesOff) {
    Timer(1, 3, 2, 8);
    TimerReset(1, "I02");
    Line(0, {"I01", "-", "-"}, "T01");
    Start();
    EXPECT_EQ(Drive({1, 1, 0, 0, 0, 0, 0}, &s.m_simT[0]), (Seq{1, 1, 1, 1, 0, 0, 0})); // two ticks after
}

TEST_F(BlockTest, FallingEdgePulse) {
    Timer(1, 4, 2, 8);
    TimerReset(1, "I02");
    Line(0, {"I01", "-", "-"}, "T01");
    Start();
    EXPECT_EQ(Drive({1, 1, 0, 0, 0, 0, 0}, &s.m_simT[0]), (Seq{0, 0, 1, 1, 0, 0, 0}));
}

TEST_F(BlockTest, FlickerWhileOn) {
    Timer(1, 5, 2, 8);
    Line(0, {"I01", "-", "-"}, "T01");
    Start();
    s.m_simI[0] = 0;
    Step();
    EXPECT_EQ(Drive({1, 1, 1, 1, 1, 1, 1, 0}, &s.m_simT[0]), (Seq{1, 1, 0, 0, 1, 1, 0, 0}));
}

TEST_F(BlockTest, PulseGeneratorOverTwoTimers) {
    Timer(1, 7, 2, 10); // 1.0 s on
    Timer(2, 1, 2, 20); // 2.0 s off, T02's own base
    Line(0, {"I01", "-", "-"}, "T01");
    Start();
    s.m_simI[0] = 1;
    Seq t1, t2;
    for (int i = 0; i < 12; ++i) {
        Step();
        t1.push_back(s.m_simT[0]);
        t2.push_back(s.m_simT[1]);
    }
    EXPECT_EQ(t1, (Seq{1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0}));
    EXPECT_EQ(t2, (Seq{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    s.m_simI[0] = 0;
    Step();
    EXPECT_EQ(s.m_simT[0], 0);
    EXPECT_EQ(s.m_runT[1].bRunning, 0);
}

TEST_F(BlockTest, TimerPresetFromAnotherTimersValue) {
    Timer(1, 1, 2, 0);
    BYTE* e = Entry(LadTable::T, 10, 1);
    e[2] = 0xB2; // the current value of T02
    Line(0, {"I01", "-", "-"}, "T01");
    Start();
    s.m_runT[1].nCur = 12;
    s.m_simI[0] = 1;
    EXPECT_EQ(Run(5, &s.m_simT[0]), (Seq{0, 0, 0, 1, 1}));
}

// ---- counters

TEST_F(BlockTest, UpCounterModesOneAndTwoAtPresetThree) {
    struct Case {
        int mode;
        Seq state, count;
    };
    const Case cases[] = {
        // The state follows the count one scan later; mode 1 stops at the preset, mode 2 counts on.
        {1, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, {0, 1, 1, 2, 2, 3, 3, 3, 3, 3}},
        {2, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5}},
    };
    for (const Case& c : cases) {
        p = CLadProgram();
        Counter(1, c.mode, 0, 3);
        Line(0, {"I01", "-", "-"}, "C01");
        Start();
        Seq state, count;
        for (int v : {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}) {
            s.m_simI[0] = v;
            Step();
            state.push_back(s.m_simC[0]);
            count.push_back(s.m_runC[0].nCount);
        }
        EXPECT_EQ(state, c.state) << "mode " << c.mode;
        EXPECT_EQ(count, c.count) << "mode " << c.mode;
    }
}

TEST_F(BlockTest, CounterDirectionAndReset) {
    Counter(1, 1, 0, 2);
    BYTE* e = Entry(LadTable::C, 10, 1);
    Bytes(e, 4, {'I', 2, 'I', 3}); // direction I02, reset I03
    Line(0, {"I01", "-", "-"}, "C01");
    Start();
    Drive({0, 1, 0, 1, 0}, &s.m_simC[0]);
    EXPECT_EQ(s.m_runC[0].nCount, 2);
    s.m_simI[1] = 1; // down: the first event finds the state on and counts nothing
    Drive({1, 0, 1, 0, 1, 0}, &s.m_simC[0]);
    EXPECT_EQ(s.m_runC[0].nCount, 0);
    EXPECT_EQ(s.m_simC[0], 1); // down to 0
    s.m_simI[2] = 1; // reset counting down: the preset
    Step();
    EXPECT_EQ(s.m_runC[0].nCount, 2);
    EXPECT_EQ(s.m_simC[0], 0);
}

TEST_F(BlockTest, CounterIsNotEvaluatedInTheFirstScan) {
    Counter(1, 0, 0, 3);
    Line(0, {"-", "-", "-"}, "C01");
    Start();
    Step();
    EXPECT_EQ(s.m_simC[0], 0);
    Step();
    EXPECT_EQ(s.m_simC[0], 1); // mode 0: the power
}

TEST_F(BlockTest, HighSpeedCounterModeSeven) {
    Counter(1, 7, 1, 5);
    Line(0, {"M01", "-", "-"}, "C01");
    Start();
    s.m_hsInputValue[0] = 2;
    s.m_simM[0] = 1;
    Seq state, count;
    for (int v : {0, 1, 0, 1, 0, 1, 1, 0}) {
        s.m_simI[0] = v;
        Step();
        state.push_back(s.m_simC[0]);
        count.push_back(s.m_runC[0].nCount);
    }
    // The first scan evaluates nothing; each rising edge of I01 adds the step, held at the preset.
    EXPECT_EQ(count, (Seq{0, 2, 2, 4, 4, 5, 5, 5}));
    EXPECT_EQ(state, (Seq{0, 0, 0, 0, 0, 1, 1, 1}));
}

TEST_F(BlockTest, FrequencyCounterModeEightOnTheGateClock) {
    BYTE* e = Entry(LadTable::C, 10, 1);
    Bytes(e, 1, {0x81, 0x00, 0x00, 0x00, 0x00, 0x02, 0x01, 0x01, 0x00}); // high 2, low 1, gate 1.00 s
    Line(0, {"-", "-", "-"}, "C01");
    Start();
    s.m_hsInputValue[0] = 1;
    Step(); // first scan
    EXPECT_FALSE(Armed(5));
    // Two edges within each gate second: on. The gate ticks at 500 ms steps.
    Seq state;
    for (int v : {1, 0, 1, 0, 1, 0, 1, 0}) {
        s.m_simI[0] = v;
        Step();
        state.push_back(s.m_simC[0]);
        EXPECT_TRUE(Armed(5));
    }
    EXPECT_EQ(state, (Seq{0, 0, 0, 1, 1, 1, 1, 1}));
    // No edges for a gate: below the low limit, off.
    for (int i = 0; i < 6; ++i)
        Step();
    EXPECT_EQ(s.m_simC[0], 0);
    // The coil goes off: the gate clock is killed.
    Line(0, {" ", "-", "-"}, "C01");
    Step();
    Step();
    EXPECT_FALSE(Armed(5));
    EXPECT_EQ(s.m_bGateTimerOn, 0);
    EXPECT_EQ(s.m_fGateTime, 0.0f);
}

// ---- comparators

TEST_F(BlockTest, ComparatorModes) {
    struct Case {
        int mode, ax, ay, r, on;
    };
    const Case cases[] = {
        {1, 500, 520, 20, 1}, {1, 500, 520, 19, 0}, {1, 540, 520, 20, 1}, {2, 500, 520, 0, 1},
        {3, 500, 520, 0, 0},  {4, 20, 0, 20, 1},    {5, 19, 0, 20, 0},    {6, 20, 0, 20, 1},
        {7, 20, 0, 20, 0},    {0, 0, 0, 0, 1},      {8, 1, 1, 1, 0},
    };
    auto bcd = [](int v) { return (BYTE)(((v / 10) % 10) << 4 | v % 10); };
    for (const Case& c : cases) {
        BYTE* e = Entry(LadTable::G, 10, 1);
        Bytes(e, 1, {c.mode << 4, bcd(c.r / 100), bcd(c.r % 100), bcd(c.ax % 100), bcd(c.ay % 100), bcd(c.ax / 100),
                     bcd(c.ay / 100), 0});
        Line(0, {"I01", "-", "-"}, "G01");
        Start();
        s.m_simI[0] = 1;
        Step();
        EXPECT_EQ(s.m_simG[0], c.on) << c.mode << " " << c.ax << " " << c.ay << " " << c.r;
        EXPECT_EQ(s.m_runG[0].nAx, c.ax);
        s.m_simI[0] = 0;
        Step();
        EXPECT_EQ(s.m_simG[0], 0);
    }
}

TEST_F(BlockTest, ComparatorOperandFromAnAnalogInput) {
    BYTE* e = Entry(LadTable::G, 10, 1);
    Bytes(e, 1, {0x50, 0x05, 0x00, 0x01, 0x00, 0xF3, 0x00, 0}); // Ax >= 500, Ax = A01 in hundredths
    Line(0, {"-", "-", "-"}, "G01");
    Start();
    s.m_fAnalogIn[0] = 4.99f;
    Step();
    EXPECT_EQ(s.m_simG[0], 0);
    s.m_fAnalogIn[0] = 5.0f;
    Step();
    EXPECT_EQ(s.m_simG[0], 1);
}

// ---- the clock

// The clock switches as the block table sets them, at set times: tests/lad/view/sim/test_clock_switches.cpp.
TEST_F(BlockTest, ClockRegistersTakeTheLocalTime) {
    Line(0, {"-", "-", "-"}, "Q01");
    Start();
    clock.SetNow(2026, 3, 8, 14, 25, 9);
    Step();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(s.m_sysRegs[kRegClockYear + i][0], (Seq{2026, 3, 8, 14, 25, 9, 0})[(size_t)i]) << i;
}

} // namespace lad::test
