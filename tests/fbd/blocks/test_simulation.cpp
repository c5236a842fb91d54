// The simulation steps of the PID and ramp blocks on the virtual clock.
#include "BlockTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fbd;
using fbd::test::VirtualClockScope;

namespace {

void SetWorkedExample(CPID& pid) {
    pid.m_nSV = 100;
    pid.m_nPV = 0;
    pid.m_nTs = 100; // one second
    pid.m_nKp = 100; // gain 1
    pid.m_nTi = 10;  // one second
    pid.m_nTd = 0;
}

} // namespace

TEST(PidStep, WorkedExample) {
    VirtualClockScope clock;
    CPID pid;
    SetWorkedExample(pid);
    pid.m_nCurValue = -1;
    int error = -1;
    pid.SimulateStep(1, 0, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(pid.m_fOutput, 200.0f);
    EXPECT_EQ(pid.m_nCurValue, -1); // the shown output waits for the first full step

    clock.clock.Advance(1000);
    pid.SimulateStep(1, 1, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(pid.m_fOutput, 300.0f);
    EXPECT_EQ(pid.m_nCurValue, 300);

    // The integral term adds Kp x e x Ts / Ti per step while the error stays.
    clock.clock.Advance(1000);
    pid.SimulateStep(1, 1, &error);
    EXPECT_EQ(pid.m_nCurValue, 400);
}

// The start value of the first scan is Kp x (e + Ts x e / Ti) as it comes, beyond the 16-bit range; the
// first full step holds the sum to the range. SV 32767, PV -32768: e = 32767 (held); Kp 1, Ts 1 s, Ti 1 s:
// start 32767 + 32767 = 65534. The next step with e = 0 changes by -32767 (the drop of e; I = 0, no D):
// 65534 - 32767 = 32767, so the output is still at its limit.
TEST(PidStep, TheFirstScansStartValueIsNotHeldToTheRange) {
    VirtualClockScope clock;
    CPID pid;
    SetWorkedExample(pid);
    pid.m_nSV = 32767;
    pid.m_nPV = -32768;
    int error = -1;
    pid.SimulateStep(1, 0, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(pid.m_fOutput, 65534.0f);
    pid.m_nSV = 0;
    pid.m_nPV = 0;
    clock.clock.Advance(1000);
    pid.SimulateStep(1, 1, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(pid.m_fOutput, 32767.0f);
    EXPECT_EQ(pid.m_nCurValue, 32767);
    // Without Ti the start is Kp x e: 2 x 32767 = 65534 with gain 2.
    CPID p2;
    SetWorkedExample(p2);
    p2.m_nSV = 32767;
    p2.m_nPV = -32768;
    p2.m_nTi = 0;
    p2.m_nKp = 200;
    p2.SimulateStep(1, 0, &error);
    EXPECT_EQ(p2.m_fOutput, 65534.0f);
}

TEST(PidStep, StepsOncePerSamplingTime) {
    VirtualClockScope clock;
    CPID pid;
    SetWorkedExample(pid);
    int error = 0;
    pid.SimulateStep(1, 0, &error);
    // Ts is in hundredths of a second: 100 means one step a second, not one every 100 ms.
    clock.clock.Advance(400);
    pid.SimulateStep(1, 1, &error);
    clock.clock.Advance(400);
    pid.SimulateStep(1, 1, &error);
    EXPECT_EQ(pid.m_nCurValue, 0);
    EXPECT_EQ(pid.m_fOutput, 200.0f);
    clock.clock.Advance(400);
    pid.SimulateStep(1, 1, &error);
    EXPECT_EQ(pid.m_nCurValue, 300);
}

TEST(PidStep, ErrorsAndLimits) {
    VirtualClockScope clock;
    struct Case {
        int ts, kp, enable;
        int error;
    };
    const Case cases[] = {{0, 100, 1, 1}, {100, 0, 1, 1}, {0, 100, 0, 0}, {100, 0, 0, 0}, {100, 100, 0, 0}};
    for (const Case& c : cases) {
        CPID pid;
        SetWorkedExample(pid);
        pid.m_nTs = c.ts;
        pid.m_nKp = c.kp;
        pid.m_fOutput = 7;
        int error = -1;
        pid.SimulateStep(c.enable, 0, &error);
        EXPECT_EQ(error, c.error) << c.ts << "/" << c.kp << "/" << c.enable;
        EXPECT_EQ(pid.m_fOutput, 7.0f); // nothing else changes
        EXPECT_EQ(pid.m_llLastCount, 0);
    }

    // A process value above 32767 is lowered before the error is formed; the output stops at the limits.
    CPID pid;
    SetWorkedExample(pid);
    pid.m_nSV = 0;
    pid.m_nPV = 40000;
    int error = 0;
    pid.SimulateStep(1, 0, &error);
    EXPECT_EQ(pid.m_nPV, 32767);
    EXPECT_EQ(pid.m_nPrevError, -32767);
    for (int i = 0; i < 5; ++i) {
        clock.clock.Advance(1000);
        pid.SimulateStep(1, 1, &error);
    }
    EXPECT_EQ(pid.m_nCurValue, -32768);

    CPID up;
    SetWorkedExample(up);
    up.m_nSV = 30000;
    up.m_nKp = 50000; // lowered to 32767
    up.SimulateStep(1, 0, &error);
    EXPECT_EQ(up.m_nKp, 32767);
    for (int i = 0; i < 5; ++i) {
        clock.clock.Advance(1000);
        up.SimulateStep(1, 1, &error);
    }
    EXPECT_EQ(up.m_nCurValue, 32767);
    EXPECT_LE(up.m_fOutput, 32767.0f);
}

TEST(PidStep, DerivativeTermFromTheProcessHistory) {
    VirtualClockScope clock;
    CPID pid;
    SetWorkedExample(pid);
    pid.m_nTi = 0;  // no integral term
    pid.m_nTd = 10; // one second
    pid.m_nSV = 0;
    pid.m_nPV = 0;
    int error = 0;
    pid.SimulateStep(1, 0, &error);
    EXPECT_EQ(pid.m_fOutput, 0.0f);
    pid.m_nPV = 10;
    clock.clock.Advance(1000);
    pid.SimulateStep(1, 1, &error);
    // e: 0 -> -10; D = (2 x 0 - 10 - 0) x 1 / 1 = -10; change = -10 + -10.
    EXPECT_EQ(pid.m_nCurValue, -20);
}

// ---------------------------------------------------------------------------------------------------------

namespace {

void SetTwoLevel(CAR& ar) {
    ar.m_nMode = 1;
    ar.m_nLevel[0] = 100; // level 1
    ar.m_nLevel[1] = 20;  // level 2
    ar.m_nLevel[3] = 50;  // start/stop level
    ar.m_fRatio = 1;
    ar.m_nRate = 10; // units per second
    ar.m_nOffset = 0;
}

} // namespace

TEST(RampStep, TwoLevelStartHoldThenClimbToTheLevel) {
    VirtualClockScope clock;
    CAR ar;
    SetTwoLevel(ar);
    ar.SimulateStep(1, 0, 0, 0, 0);
    EXPECT_EQ(ar.m_nCurValue, 50);
    EXPECT_EQ(ar.m_bStartDelay, 1);
    EXPECT_EQ(ar.m_nValue, 0);
    clock.clock.Advance(60);
    ar.SimulateStep(1, 0, 0, 1, 0);
    EXPECT_EQ(ar.m_nCurValue, 50); // still holding
    clock.clock.Advance(40);
    ar.SimulateStep(1, 0, 0, 1, 0);
    EXPECT_EQ(ar.m_bStartDelay, 0);
    EXPECT_EQ(ar.m_nCurValue, 50);

    struct Tick {
        int ms;
        int expected;
    };
    // About 10 units a second, up to level 1 and no farther.
    const Tick ticks[] = {{1000, 60}, {400, 64}, {400, 68}, {2000, 88}, {1000, 98}, {1000, 100}, {1000, 100}};
    for (const Tick& t : ticks) {
        clock.clock.Advance(t.ms);
        ar.SimulateStep(1, 0, 0, 1, 0);
        EXPECT_EQ(ar.m_nCurValue, t.expected);
    }
    // Input 2 selects level 2: the ramp comes down to it. The single-precision step of 5000 ms at 10 a second
    // is 50000 x 0.001f = 50.0000024, so 100 comes down to 49.9999962, whose truncation is 49.
    clock.clock.Advance(5000);
    ar.SimulateStep(1, 1, 0, 1, 0);
    EXPECT_EQ(ar.m_fNormValue, 49.9999962f);
    EXPECT_EQ(ar.m_nCurValue, 49);
    clock.clock.Advance(10000);
    ar.SimulateStep(1, 1, 0, 1, 0);
    EXPECT_EQ(ar.m_nCurValue, 20);
    // Disabling clears the output.
    ar.SimulateStep(0, 1, 0, 1, 0);
    EXPECT_EQ(ar.m_nCurValue, 0);
    EXPECT_EQ(ar.m_fNormValue, 0.0f);
}

// The step is worked in single precision: 1900 ms at 19 units a second is 1900 x 19 = 36100, times 0.001f
// (0.00100000005) = 36.1000017, kept as 36.1000023; from 50 the position becomes 86.1000061 (a step scaled
// in double, 36.1 kept as 36.0999985, would leave 86.0999985).
TEST(RampStep, TwoLevelStepIsWorkedInSinglePrecision) {
    VirtualClockScope clock;
    CAR ar;
    SetTwoLevel(ar);
    ar.m_nLevel[0] = 200;
    ar.m_nRate = 19;
    ar.SimulateStep(1, 0, 0, 0, 0);
    clock.clock.Advance(100);
    ar.SimulateStep(1, 0, 0, 1, 0); // the hold ends at 50
    ASSERT_EQ(ar.m_bStartDelay, 0);
    clock.clock.Advance(1900);
    ar.SimulateStep(1, 0, 0, 1, 0);
    EXPECT_EQ(ar.m_fNormValue, 86.1000061f);
    EXPECT_NE(ar.m_fNormValue, 86.0999985f);
    EXPECT_EQ(ar.m_nCurValue, 86);
}

TEST(RampStep, TwoLevelRatioRules) {
    VirtualClockScope clock;
    CAR ar;
    SetTwoLevel(ar);
    ar.m_fRatio = 0;
    ar.m_nCurValue = 33;
    ar.SimulateStep(1, 0, 0, 0, 0);
    EXPECT_EQ(ar.m_nValue, 1);
    EXPECT_EQ(ar.m_nCurValue, 33);

    CAR negative;
    SetTwoLevel(negative);
    negative.m_fRatio = -2;
    negative.SimulateStep(1, 0, 0, 0, 0);
    EXPECT_EQ(negative.m_nValue, 0);
    EXPECT_EQ(negative.m_nCurValue, -25); // 50 / -2

    // The output is the position: (value - offset) / ratio, truncated toward zero.
    CAR scaled;
    SetTwoLevel(scaled);
    scaled.m_fRatio = 4;
    scaled.m_nOffset = 10;
    scaled.SimulateStep(1, 0, 0, 0, 0);
    EXPECT_EQ(scaled.m_nCurValue, 12); // 50 / 4 = 12.5
}

TEST(RampStep, TwoLevelStopPhase) {
    VirtualClockScope clock;
    CAR ar;
    SetTwoLevel(ar);
    ar.SimulateStep(1, 0, 0, 0, 0);
    clock.clock.Advance(100);
    ar.SimulateStep(1, 0, 0, 1, 0);
    clock.clock.Advance(5000);
    ar.SimulateStep(1, 0, 0, 1, 0);
    EXPECT_EQ(ar.m_nCurValue, 100);
    // A rising edge of input 3 starts the stop phase.
    ar.SimulateStep(1, 0, 1, 1, 0);
    EXPECT_EQ(ar.m_bStopping, 1);
    EXPECT_EQ(ar.m_bStartDelay, 0);
    int previous = ar.m_nCurValue;
    bool held = false;
    for (int i = 0; i < 40 && !held; ++i) {
        clock.clock.Advance(400);
        ar.SimulateStep(1, 0, 1, 1, 1);
        EXPECT_LE(ar.m_nCurValue, previous); // runs down, never up
        previous = ar.m_nCurValue;
        held = ar.m_bStartDelay != 0;
    }
    ASSERT_TRUE(held);
    EXPECT_EQ(ar.m_nCurValue, 50); // the start/stop level, held for 100 ms
    clock.clock.Advance(100);
    ar.SimulateStep(1, 0, 1, 1, 1);
    EXPECT_EQ(ar.m_nCurValue, 0); // then the offset's position
    clock.clock.Advance(1000);
    ar.SimulateStep(1, 0, 1, 1, 1);
    EXPECT_EQ(ar.m_nCurValue, 0);
    EXPECT_NE(ar.m_bStopping, 0); // left only by disabling
    ar.SimulateStep(0, 0, 1, 1, 1);
    EXPECT_EQ(ar.m_bStopping, 0);
}

TEST(RampStep, FourLevelSteps) {
    VirtualClockScope clock;
    CAR ar;
    ar.m_nMode = 2;
    ar.m_nRate = 100; // maximum level
    ar.m_fRatio = 10; // ramp time: one unit per scan
    ar.m_nLevel[0] = 5;
    ar.m_nLevel[3] = 500; // limited to the maximum
    ar.SimulateStep(1, 0, 0, 0, 0);
    EXPECT_EQ(ar.m_nCurValue, 0);
    ar.SimulateStep(1, 0, 0, 1, 0);
    EXPECT_EQ(ar.m_nCurValue, 0); // within 100 ms of enabling
    clock.clock.Advance(100);
    for (int i = 1; i <= 7; ++i) {
        ar.SimulateStep(1, 0, 0, 1, 0);
        EXPECT_EQ(ar.m_nCurValue, std::min(i, 5));
    }
    for (int i = 0; i < 200; ++i)
        ar.SimulateStep(1, 1, 1, 1, 1);
    EXPECT_EQ(ar.m_nCurValue, 100);
    ar.SimulateStep(0, 1, 1, 1, 1);
    EXPECT_EQ(ar.m_nCurValue, 0);
    EXPECT_EQ(ar.m_llLastCount, 0);

    // Below ten units of rate a second the upward step truncates away.
    CAR slow;
    slow.m_nMode = 2;
    slow.m_nRate = 50;
    slow.m_fRatio = 10;
    slow.m_nLevel[0] = 30;
    slow.SimulateStep(1, 0, 0, 0, 0);
    clock.clock.Advance(500);
    for (int i = 0; i < 10; ++i)
        slow.SimulateStep(1, 0, 0, 1, 0);
    EXPECT_EQ(slow.m_nCurValue, 0);

    // A ratio of 0 or below is refused: error output and output 0.
    CAR refused;
    refused.m_nMode = 2;
    refused.m_fRatio = -1;
    refused.m_nCurValue = 9;
    refused.SimulateStep(1, 0, 0, 0, 0);
    EXPECT_EQ(refused.m_nValue, 1);
    EXPECT_EQ(refused.m_nCurValue, 0);
}

TEST(RampStep, RatiosThatMakeNoRampAndOutputsBeyondTheValueRange) {
    // A ratio that is no finite number makes the ramp impossible, as a ratio of 0 does; a finite ratio that
    // makes the position huge holds the output at the end of the int range.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int mode;
        float ratio;
        int error;     // the error output after the steps
        int enabled;   // the output right after enabling
        int afterward; // the output after 100 ms and one more step
    } cases[] = {
        // Two-level ramp: start/stop level 50, level 1 = 100, 10 units a second; the output starts at 33.
        {1, 0.0f, 1, 33, 33},
        {1, kNaN, 1, 33, 33},
        {1, kInf, 1, 33, 33},
        {1, -kInf, 1, 33, 33},
        {1, 1e-30f, 0, kMax, kMax},  // 50 / 1e-30
        {1, -1e-30f, 0, kMin, kMin}, // the same below zero
        {1, 1e-40f, 0, kMax, kMax},  // the position itself overflows the float
        {1, 3e38f, 0, 0, 0},         // a huge ratio: position next to 0
        // Four-level ramp: maximum 100, level 0 = 50; the output starts at 9.
        {2, 0.0f, 1, 0, 0},
        {2, kNaN, 1, 0, 0},
        {2, kInf, 1, 0, 0},
        {2, 1e-30f, 0, 0, 50}, // one step of 0.1 x 100 / 1e-30 reaches the level
        {2, 3e38f, 0, 0, 0},   // a step of nearly nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", ratio " << c.ratio);
        VirtualClockScope clock;
        CAR ar;
        if (c.mode == 1) {
            SetTwoLevel(ar);
        } else {
            ar.m_nMode = 2;
            ar.m_nRate = 100;
            ar.m_nLevel[0] = 50;
        }
        ar.m_fRatio = c.ratio;
        ar.m_nCurValue = c.mode == 1 ? 33 : 9;
        ar.SimulateStep(1, 0, 0, 0, 0);
        EXPECT_EQ(ar.m_nCurValue, c.enabled);
        clock.clock.Advance(100);
        ar.SimulateStep(1, 0, 0, 1, 0);
        clock.clock.Advance(1000);
        ar.SimulateStep(1, 0, 0, 1, 0);
        EXPECT_EQ(ar.m_nCurValue, c.afterward);
        EXPECT_EQ(ar.m_nValue, c.error);
        // The stop phase and disabling stay in range too.
        ar.SimulateStep(1, 0, 1, 1, 0);
        clock.clock.Advance(1000);
        ar.SimulateStep(1, 0, 1, 1, 1);
        EXPECT_EQ(ar.m_nValue, c.error);
        ar.SimulateStep(0, 0, 0, 1, 1);
        EXPECT_EQ(ar.m_nCurValue, 0);
    }
}
