// The blocks that work on numbers or drive pulse trains: comparator, data register, add/subtract,
// multiply/divide, multiplexer, PID, ramp, PWM, pulse output and shift.
#include "SimTestSupport.h"

#include "fbd/blocks/AnalogCompare.h"
#include "fbd/blocks/AnalogRamp.h"
#include "fbd/blocks/ArithBlocks.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/blocks/MxMu.h"
#include "fbd/blocks/Pid.h"
#include "fbd/blocks/Pwm.h"
#include "fbd/blocks/SimpleBlocks.h"

#include "platform/testing/VirtualTime.h"

#include <vector>

using namespace fbd;
using fbd::test::SimProgram;

namespace {

// A block of the type on B001 whose pin 1 is fed by I01 (on).
template <class T> T* Enabled(SimProgram& s, BlockType type, int nInputs) {
    // The diagram starts here, before the caller writes any parameter into the returned block; I01
    // goes on only after Start, so the first Step already sees the enable on.
    s.Add(BlockType::Input, "I01");
    T* b = s.Add<T>(type, "B001", nInputs);
    s.Link("I01", "B001", 1);
    s.Start();
    s.Set("I01", 1);
    return b;
}

// Each case gets a fresh program and one scan enabled, then one disabled. The cases straddle a
// boundary: mode 0 is on for 5 and 4 with reference 1 but off at 5.1, so a difference equal to the
// reference still counts; mode 8 is off for the values given.
TEST(SimNumeric, ComparatorModes) {
    struct Case {
        int mode;
        float ax, ay, ref;
        int expected;
    };
    const Case cases[] = {
        {0, 5.0f, 4.0f, 1.0f, 1}, {0, 5.1f, 4.0f, 1.0f, 0}, {5, 0.5f, 4.0f, 1.0f, 1},
        {5, 3.0f, 4.0f, 1.0f, 0}, {1, 4.0f, 4.0f, 0.0f, 1}, {1, 4.1f, 4.0f, 0.0f, 0},
        {2, 4.0f, 4.0f, 0.0f, 1}, {2, 3.9f, 4.0f, 0.0f, 0}, {3, 2.0f, 9.0f, 2.0f, 1},
        {3, 2.1f, 0.0f, 2.0f, 0}, {4, 2.0f, 0.0f, 2.0f, 1}, {4, 1.9f, 0.0f, 2.0f, 0},
        {6, 2.5f, 0.0f, 2.5f, 1}, {6, 2.6f, 0.0f, 2.5f, 0}, {7, 2.5f, 0.0f, 2.5f, 0},
        {7, 2.6f, 0.0f, 2.5f, 1}, {8, 1.0f, 1.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SimProgram s;
        auto* b = Enabled<CAnalogCompare>(s, BlockType::Comparator, 3);
        b->m_nMode = c.mode;
        b->m_fPreValue1 = c.ax; // the constants of the unlinked Ax and Ay
        b->m_fPreValue2 = c.ay;
        b->m_fRefValue = c.ref;
        s.Step();
        EXPECT_EQ(s.Value("B001"), c.expected) << "mode " << c.mode << " ax " << c.ax;
        s.Set("I01", 0);
        s.Step();
        EXPECT_EQ(s.Value("B001"), 0) << "disabled, mode " << c.mode;
    }
}

// The sign setting is written before Enabled calls Start. Setting 0 clamps to 0..65535, setting 1
// to -32768..32767, and setting 2 keeps 70000 as it is; the block's output is 1 in each case.
TEST(SimNumeric, DataRegisterClampsToItsRange) {
    struct Case {
        int sign, input, stored;
    };
    const Case cases[] = {
        {0, -5, 0}, {0, 70000, 65535}, {1, 40000, 32767}, {1, -40000, -32768}, {2, 70000, 70000}};
    for (const Case& c : cases) {
        SimProgram s;
        s.program.m_bSignedValues = c.sign;
        auto* d = Enabled<CDR>(s, BlockType::DataRegister, 2);
        d->m_nPreset = c.input;
        s.Step();
        EXPECT_EQ(d->m_nCurValue, c.stored) << c.input;
        EXPECT_EQ(s.Value("B001"), 1);
    }
    // Even with the enable off, register number 205 takes slot 4 of the program's special
    // registers, here 1234.
    SimProgram s;
    auto* d = Enabled<CDR>(s, BlockType::DataRegister, 2);
    d->m_nDrNo = 205;
    s.program.m_specialDr[4] = 1234;
    s.Set("I01", 0);
    s.Step();
    EXPECT_EQ(d->m_nCurValue, 1234);
}

// The value starts at 99 so that a kept result shows. Worked numbers: 100 + 50 - 30 is 120; 30000
// + 10000 saturates at 32767 with the flag on; -7 * 1 / 2 gives -3, rounding toward zero;
// 2000000000 squared saturates instead of wrapping; a divisor of 0 keeps 99 and sets the flag.
TEST(SimNumeric, ArithmeticOverflowAndDivisionByZero) {
    struct Case {
        BlockType type;
        int v1, v2, v3;
        int result, flag;
    };
    const Case cases[] = {
        {BlockType::AddSub, 30000, 10000, 0, 32767, 1},
        {BlockType::AddSub, 100, 50, 30, 120, 0},
        {BlockType::AddSub, -30000, 0, 10000, -32768, 1},
        {BlockType::MulDiv, 300, 300, 1, 32767, 1},
        {BlockType::MulDiv, -7, 1, 2, -3, 0},
        {BlockType::MulDiv, 2000000000, 2000000000, 1, 32767, 1}, // no 32-bit overflow on the way
        {BlockType::MulDiv, 5, 5, 0, 99, 1},                      // divide by zero keeps the result
    };
    for (const Case& c : cases) {
        SimProgram s;
        auto* a = Enabled<CArithBlock>(s, c.type, 4);
        a->m_nPreValue1 = c.v1;
        a->m_nPreValue2 = c.v2;
        a->m_nPreValue3 = c.v3;
        a->m_nCurValue = 99;
        s.Step();
        EXPECT_EQ(a->m_nCurValue, c.result) << c.v1 << " " << c.v2 << " " << c.v3;
        EXPECT_EQ(s.Value("B001"), c.flag) << c.v1 << " " << c.v2 << " " << c.v3;
    }
}

TEST(SimNumeric, MultiplexerSelectsByTwoInputs) {
    SimProgram s;
    s.Add(BlockType::Input, "I02");
    s.Add(BlockType::Input, "I03");
    auto* mx = Enabled<CMX>(s, BlockType::Mx, 7);
    for (int k = 0; k < 4; ++k)
        mx->m_nPreset[k] = 10 * (k + 1);
    s.Link("I02", "B001", 2);
    s.Link("I03", "B001", 3);
    // I02 takes the high bit of k and I03 the low one: k = 2 turns I02 on and I03 off and selects
    // the third preset, 30.
    const int expected[4] = {10, 20, 30, 40}; // (s1, s2) = 00, 01, 10, 11
    for (int k = 0; k < 4; ++k) {
        s.Set("I02", k >> 1);
        s.Set("I03", k & 1);
        s.Step();
        EXPECT_EQ(mx->m_nCurValue, expected[k]);
        EXPECT_EQ(s.Value("B001"), 1);
    }
    s.Set("I01", 0);
    s.Step();
    EXPECT_EQ(mx->m_nCurValue, 0);
}

// A sampling time of 0 turns the block's output on; once a sampling time and gain are set, the
// next scan turns it off.
TEST(SimNumeric, PidReportsAZeroSampleTime) {
    SimProgram s;
    auto* pid = Enabled<CPID>(s, BlockType::Pid, 7);
    pid->m_nTs = 0;
    s.Step();
    EXPECT_EQ(s.Value("B001"), 1);
    pid->m_nTs = 100;
    pid->m_nKp = 100;
    s.Step();
    EXPECT_EQ(s.Value("B001"), 0);
}

// Scans fall every 400 ms, at 0, 0.4, 0.8, 1.2, 1.6, 2.0 and 2.4 s. The first step shows at 1.2 s,
// the first scan past one second. Nothing changes at 2.0 s, so the next sampling counts from 1.2 s
// and shows at 2.4 s.
TEST(SimNumeric, PidStepsOncePerSamplingTimeAcrossScans) {
    platform::test::VirtualTime time;
    SimProgram s;
    auto* pid = Enabled<CPID>(s, BlockType::Pid, 7);
    pid->m_nSV = 100;
    pid->m_nPV = 0;
    pid->m_nTs = 100; // one second
    pid->m_nKp = 100; // gain 1
    pid->m_nTi = 10;  // one second
    pid->m_nTd = 0;
    // Scans every 400 ms: the output shows the first full step at 1.2 s, the next at 2.4 s.
    const std::vector<int> expected = {0, 0, 0, 300, 300, 300, 400};
    std::vector<int> out;
    for (size_t k = 0; k < expected.size(); ++k) {
        if (k)
            time.Advance(400);
        s.Step();
        out.push_back(pid->m_nCurValue);
        EXPECT_EQ(s.Value("B001"), 0);
    }
    EXPECT_EQ(out, expected);
}

// Start level 50 is out on the first scan. The value then climbs at 10 units a second over 20
// scans of 400 ms, never falling and never passing level 1, which is 100.
TEST(SimNumeric, RampClimbsFromItsStartLevelToLevel1AcrossScans) {
    platform::test::VirtualTime time;
    SimProgram s;
    auto* ar = Enabled<CAR>(s, BlockType::Ar, 10);
    ar->m_nMode = 1;
    ar->m_nLevel[0] = 100; // level 1
    ar->m_nLevel[1] = 20;  // level 2
    ar->m_nLevel[3] = 50;  // start/stop level
    ar->m_fRatio = 1;
    ar->m_nRate = 10; // units per second
    s.Step();
    EXPECT_EQ(ar->m_nCurValue, 50);
    int last = 50;
    for (int k = 0; k < 20; ++k) { // 8 s of scans at 10 units a second
        time.Advance(400);
        s.Step();
        EXPECT_GE(ar->m_nCurValue, last) << k;
        EXPECT_LE(ar->m_nCurValue, 100) << k;
        last = ar->m_nCurValue;
    }
    // The bound 120 - 50 - 10 is 60, below the roughly 75 expected, which leaves room for the hold
    // at the start.
    EXPECT_GE(last, 120 - 50 - 10); // about 75 after 7.9 s of climbing, allowing for the start hold
    for (int k = 0; k < 20; ++k) {
        time.Advance(400);
        s.Step();
    }
    EXPECT_EQ(ar->m_nCurValue, 100);
    EXPECT_EQ(s.Value("B001"), 0);
}

TEST(SimNumeric, PwmTimeline) {
    SimProgram s;
    s.Add(BlockType::Output, "Q01", 1);
    auto* w = Enabled<CPWM>(s, BlockType::Pwm, 4);
    // Enabled started the engine under B001. After the block is renamed P01 in the block list and
    // in every pin, both as owner and as connection, the engine is stopped and started again.
    s.program.m_blockList.m_blocks.back()->m_strSymbol = "P01";
    for (PinRecord& pin : s.program.m_pinTable.m_pins)
        if (pin.m_strBlockSymbol == "B001")
            pin.m_strBlockSymbol = "P01";
    for (PinRecord& pin : s.program.m_pinTable.m_pins)
        if (pin.m_strConnection == "B001")
            pin.m_strConnection = "P01";
    s.engine.Stop();
    s.Start();
    s.Set("I01", 1);
    // Q01 has no link, yet in each scan it equals P01, and so does the first output slot of the
    // I/O state. With period 1000 and width 400, the output is on at clock 0, off at 0.4 and 0.8,
    // and on again at 1.2 as the period restarts.
    w->m_nMode = 1;
    w->m_nPeriod[0] = 1000;
    w->m_nWidth[0] = 400;
    // Clock before each scan: 0, 0.4, 0.8, 1.2 (restart), 0.4.
    const int expected[] = {1, 0, 0, 1, 0};
    for (int k = 0; k < 5; ++k) {
        s.Step();
        s.engine.PwmTickA();
        EXPECT_EQ(s.Value("P01"), expected[k]) << k;
        EXPECT_EQ(s.Value("Q01"), expected[k]) << k;
        EXPECT_EQ(s.program.m_ioState.Q[0], expected[k]) << k;
    }
    s.Set("I01", 0);
    s.Step();
    EXPECT_EQ(s.engine.m_bPwmClockA, 0);
}

// In mode 0 the width field holds the rate, 2 pulses a second, and the period field holds the
// count, 3. Q01 goes off and on three times, then stays off.
TEST(SimNumeric, PulseOutputEmitsItsCount) {
    SimProgram s;
    s.Add(BlockType::Output, "Q01", 1);
    s.Add(BlockType::Input, "I01");
    auto* w = s.Add<CPWM>(BlockType::Pwm, "P01", 4);
    s.Link("I01", "P01", 1);
    w->m_nMode = 0;
    w->m_nWidth[0] = 2;  // pulses per second
    w->m_nPeriod[0] = 3; // pulses
    s.Start();
    s.Set("I01", 1);
    const int q01[] = {0, 1, 0, 1, 0, 1, 0, 0};
    for (int k = 0; k < 8; ++k) {
        s.Step();
        s.engine.PwmTickA();
        EXPECT_EQ(s.Value("Q01"), q01[k]) << k;
    }
    EXPECT_EQ(s.engine.m_nPulseCount, 3);
}

// With its enable off, the position is reset to 1. Each pass of the loop gives I02 one rising
// edge; with 4 outputs the position runs 2, 3, 4, wraps to 1, then goes on to 2.
TEST(SimNumeric, ShiftWrapsOverItsOutputs) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    s.Add(BlockType::Input, "I02");
    auto* sh = s.Add<CShift>(BlockType::Shift, "S01", 2);
    sh->m_nParam[1] = 4;
    s.Link("I01", "S01", 1);
    s.Link("I02", "S01", 2);
    s.Start();
    s.Step();
    EXPECT_EQ(s.engine.m_nShiftPos, 1); // disabled: back to 1
    s.Set("I01", 1);
    std::vector<int> pos;
    for (int k = 0; k < 5; ++k) {
        s.Set("I02", 1);
        s.Step();
        pos.push_back(s.engine.m_nShiftPos);
        s.Set("I02", 0);
        s.Step();
    }
    EXPECT_EQ(pos, (std::vector<int>{2, 3, 4, 1, 2}));
    s.Set("I01", 0);
    s.Step();
    EXPECT_EQ(s.engine.m_nShiftPos, 1);
}

} // namespace
