// The value blocks (PWM, data link, AS, MD, PID, MX, ramps, registers, MU, SHIFT), the analog outputs and the
// parameter references, with entries laid by hand from the table layouts.
#include "LadSimSupport.h"

namespace lad::test {

using Seq = std::vector<int>;

class ValueTest : public LadSimTest {
protected:
    // A constant value slot: sign, the highest of five digits, then two BCD bytes.
    static void Slot(BYTE* b, int v) {
        const int a = v < 0 ? -v : v;
        auto bcd = [](int x) { return (BYTE)(((x / 10) % 10) << 4 | x % 10); };
        b[0] = (BYTE)((v < 0 ? 0x10 : 0) | (a / 10000) % 10);
        b[1] = bcd((a / 100) % 100);
        b[2] = bcd(a % 100);
    }
};

// ---- references

TEST_F(ValueTest, ParameterReferences) {
    s.m_runT[2].nCur = 345;
    s.m_runT[15].nCur = 16;
    s.m_runT[4].nCur = 12345;
    s.m_runC[1].nCount = 22;
    s.m_runC[16].nCount = 1234567;
    s.m_fAnalogIn[0] = 5.5f;
    s.m_runDR[4].nValue = 4321;
    s.m_runAS[0].nResult = -7;
    s.m_runMX[14].nOut = 99;
    s.m_analogRecs[0][0] = 250;
    s.m_sysRegs[kRegAnalogOutRaw + 1][0] = 4095;
    BYTE* a1 = Entry(LadTable::A, 10, 1);
    Bytes(a1, 1, {0x00, 0x10, 0x10, 0x05}); // gain 10, offset -5
    struct Case {
        BYTE r0, r1, r2;
        int width, value;
    };
    const Case cases[] = {
        {0x12, 0x34, 0x56, 2, 1234},   {0x12, 0x34, 0x56, 3, 123456}, {0x99, 0x99, 0x99, 2, 9999},
        {0xA1, 0, 0, 2, 550},          {0xB3, 0, 0, 2, 345},          {0xE0, 0, 0, 2, 16},
        {0xB5, 0, 0, 2, 9999},         {0xB5, 0, 0, 3, 12345},        {0xC2, 0, 0, 3, 22},
        {0xF1, 0, 0, 3, 999999},       {0xD1, 0, 0, 3, 5000},         {0xA0, 3, 5, 3, 4321},
        {0xA0, 4, 1, 3, -7},           {0xA0, 7, 15, 3, 99},          {0xA0, 1, 1, 3, 250},
        {0xA0, 2, 1, 3, 1000},         {0xA0, 9, 1, 3, 0},            {0xA0, 3, 241, 3, 0},
        {0xB0, 0, 0, 2, 0},            {0xC0, 0, 0, 2, 0},            {0xD0, 0, 0, 2, 0},
        {0xA9, 0, 0, 2, 0},            {0xDF, 0, 0, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scan.ResolveParam(c.r0, c.r1, c.r2, c.width), c.value)
            << std::hex << (int)c.r0 << " " << (int)c.r1 << " " << (int)c.r2;
    EXPECT_EQ(s.m_nAnalogScaled[0], 5000);
}

TEST_F(ValueTest, ValueSlots) {
    s.m_runDR[4].nValue = 77;
    s.m_runT[2].nCur = 3;
    s.m_fAnalogIn[1] = 2.25f;
    s.m_simAR[0].nOut = 41;
    struct Case {
        BYTE x, y, z;
        int value;
    };
    const Case cases[] = {
        {0x00, 0x12, 0xFF, 12},  {0x12, 0x34, 0xFF, 1234}, {0x01, 0x23, 0x45, 12345}, {0x11, 0x23, 0x45, -12345},
        {0xF3, 0x02, 0xFF, 225}, {0x30, 0x02, 0x00, 225},  {0x80, 0x05, 0x00, 77},    {0xF8, 0x05, 0xFF, 77},
        {0x40, 0x03, 0x00, 3},   {0xD0, 0x01, 0x00, 41},   {0xE0, 0x01, 0x00, 0},     {0x80, 0xF1, 0x00, 0},
        {0x40, 0x00, 0x00, 0},   {0x30, 0x09, 0x00, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scan.ResolveValueRef(c.x, c.y, c.z), c.value)
            << std::hex << (int)c.x << " " << (int)c.y << " " << (int)c.z;
}

TEST_F(ValueTest, SelfReferringAnalogOutputSlotsReadZero) {
    Bytes(p.m_tblAQ, 1, {0x70, 0x01, 0x00});  // AQ1 names AQ1
    Bytes(p.m_tblAQ, 11, {0x70, 0x03, 0x00}); // AQ2 names AQ3
    Bytes(p.m_tblAQ, 21, {0x70, 0x02, 0x00}); // AQ3 names AQ2
    EXPECT_EQ(scan.ResolveValueRef(0x70, 0x01, 0x00), 0);
    EXPECT_EQ(scan.ResolveValueRef(0x70, 0x02, 0x00), 0);
    Bytes(p.m_tblAQ, 31, {0x00, 0x12, 0x34}); // AQ4 a constant, through AQ1 -> AQ4
    Bytes(p.m_tblAQ, 1, {0x70, 0x04, 0x00});
    EXPECT_EQ(scan.ResolveValueRef(0x70, 0x01, 0x00), 1234);
    Start();
    Step(); // the analog outputs resolve every scan
    EXPECT_EQ(s.m_analogRecs[5][0], 0);
}

// ---- analog outputs

TEST_F(ValueTest, AnalogOutputLimits) {
    struct Case {
        BYTE x, y, z;
        int mode, value, raw;
    };
    // A plain constant leaves the raw register as the project holds it (777 here): only an operand's value or a
    // five-digit constant gives the count.
    const Case cases[] = {
        {0x00, 0x50, 0x00, 0, 4095, 777}, // constant 5000
        {0x00, 0x50, 0x00, 1, 2047, 777}, // current output
        {0x00, 0x12, 0x34, 2, 1234, 777},
        {0x80, 0x01, 0x00, 0, 1000, 4095}, // DR01 = 5000, named: 0-1000
        {0x80, 0x01, 0x00, 3, 500, 2047},
        {0x01, 0x00, 0x00, 0, 1000, 4095}, // five digits
        {0x10, 0x00, 0x05, 0, 0, 0},       // negative
    };
    for (const Case& c : cases) {
        Bytes(p.m_tblAQ, 1, {c.x, c.y, c.z});
        p.m_drStoredValues[208 - 201] = c.mode; // the project's mode of AQ01 (register 208)
        p.m_drStoredValues[212 - 201] = 777;    // the project's raw value of AQ01 (register 212)
        Start();
        s.m_runDR[0].nValue = 5000;
        Step();
        EXPECT_EQ(s.m_analogRecs[4][0], c.value) << std::hex << (int)c.x << (int)c.y << (int)c.z << " " << c.mode;
        EXPECT_EQ(s.SystemRegister(kFirstSystemRegister + kRegAnalogOutRaw + 1), c.raw); // register 212
        EXPECT_FLOAT_EQ(s.m_fAnalogOut[0], c.value * 0.01f);
    }
}

// ---- AS, MD

TEST_F(ValueTest, AddSubtractSaturatesAndSetsItsMarker) {
    BYTE* e = Entry(LadTable::AS, 20, 1);
    Slot(e + 1, 30000);
    Slot(e + 4, 5000);
    Slot(e + 7, 0);
    Bytes(e, 10, {1, 1}); // marker M01
    Line(0, {"I01", "-", "-"}, "AS01");
    Start();
    s.m_simI[0] = 1;
    Step();
    EXPECT_EQ(s.m_runAS[0].nResult, 32767);
    EXPECT_EQ(s.m_simM[0], 1);
    EXPECT_EQ(s.m_stateAS[0], 0);
    Slot(e + 4, -5000);
    Step();
    EXPECT_EQ(s.m_runAS[0].nResult, 25000);
    EXPECT_EQ(s.m_runAS[0].nResultPrev, 32767);
    EXPECT_EQ(s.m_simM[0], 1); // an in-range result leaves the marker
    s.m_simI[0] = 0;
    Step();
    EXPECT_EQ(s.m_simM[0], 0); // off clears it
    EXPECT_EQ(s.m_runAS[0].nResult, 25000);
}

TEST_F(ValueTest, MultiplyDivide) {
    struct Case {
        int v1, v2, v3, result, marker;
    };
    const Case cases[] = {
        {300, 200, 0, 0, 1}, {300, 200, 7, 8571, 0}, {30000, 30000, 1, 32767, 1}, {-30000, 30000, 1, -32768, 1},
        {-7, 2, 4, -3, 0},
    };
    BYTE* e = Entry(LadTable::MD, 20, 1);
    Bytes(e, 10, {2, 3}); // marker N03
    Line(0, {"-", "-", "-"}, "MD01");
    for (const Case& c : cases) {
        Slot(e + 1, c.v1);
        Slot(e + 4, c.v2);
        Slot(e + 7, c.v3);
        Start();
        Step();
        EXPECT_EQ(s.m_runMD[0].nResult, c.result) << c.v1 << "*" << c.v2 << "/" << c.v3;
        EXPECT_EQ(s.m_simN[2], c.marker);
    }
}

// A value slot naming a scaled analog input takes the whole scaled value; only the copy the monitor and the
// element pages show is held to six digits. Gain 999, offset +99, 9.9375 V: (999 x 9.9375 + 99) x 100 =
// 1002656.25, so 1002656 / 100 = 10026.
TEST_F(ValueTest, ScaledAnalogInputAboveSixDigitsReachesAValueSlotWhole) {
    Bytes(Entry(LadTable::A, 10, 1), 1, {0x09, 0x99, 0x00, 0x99});
    BYTE* e = Entry(LadTable::MD, 20, 1);
    Bytes(e, 1, {0x20, 0x01, 0x00}); // V1: A01 scaled
    Slot(e + 4, 1);
    Slot(e + 7, 100);
    Line(0, {"-", "-", "-"}, "MD01");
    Start();
    s.m_fAnalogIn[0] = 9.9375f;
    Step();
    EXPECT_EQ(s.m_runMD[0].nV1, 1002656);
    EXPECT_EQ(s.m_runMD[0].nResult, 10026);
    EXPECT_EQ(s.m_nAnalogScaled[0], 999999);
}

// ---- PID

TEST_F(ValueTest, PidWithKpZeroSetsItsMarkerAndKeepsMv) {
    BYTE* e = Entry(LadTable::PI, 30, 1);
    Slot(e + 2, 100); // SV
    Slot(e + 5, 0);   // PV
    Slot(e + 8, 10);  // Ts 0.10 s
    Slot(e + 11, 0);  // Kp 0
    Slot(e + 14, 0);
    Slot(e + 17, 0);
    Bytes(e, 20, {1, 2}); // M02
    Line(0, {"I01", "-", "-"}, "PI01");
    Start();
    s.m_simI[0] = 1;
    s.m_simPI[0].nMV = 55;
    Step();
    EXPECT_EQ(s.m_simM[1], 1);
    EXPECT_EQ(s.m_simPI[0].nMV, 55);
    s.m_simI[0] = 0;
    Step();
    EXPECT_EQ(s.m_simM[1], 0);
}

TEST_F(ValueTest, PidIntegratesOnThePerformanceCounter) {
    BYTE* e = Entry(LadTable::PI, 30, 1);
    Slot(e + 2, 100);  // SV
    Slot(e + 5, 0);    // PV
    Slot(e + 8, 10);   // Ts 0.10 s
    Slot(e + 11, 100); // Kp 1.00
    Slot(e + 14, 10);  // Ti 1.0 s
    Slot(e + 17, 0);   // Td
    Line(0, {"-", "-", "-"}, "PI01");
    Start();
    // The power-on evaluation sets the float to Kp (e + e Ts / Ti) = 110 and leaves the output; then every scan
    // (400 ms, past Ts) adds Kp e Ts / Ti = 10 and the output takes the float.
    EXPECT_EQ(Run(4, &s.m_simPI[0].nMV), (Seq{0, 120, 130, 140}));
    Slot(e + 14, 0); // no integral: nothing changes with a constant error
    EXPECT_EQ(Run(2, &s.m_simPI[0].nMV), (Seq{140, 140}));
}

// The power-on evaluation only starts the controller: the MV float takes Kp (e + e Ts / Ti) as it comes, and
// the MV output is first set at the next sampling instant, from that float plus the change, held to
// -32768..32767. SV 30000, PV 0, Kp 2.00, no integral, no derivative: the float starts at 2 x 30000 = 60000 and
// the output stays 0. At the next scan (400 ms, past Ts) PV is 10000: e = 20000, the change is
// 2 x (20000 - 30000) = -20000, and the float 60000 - 20000 = 40000 is held at 32767. A constant error then
// changes nothing.
TEST_F(ValueTest, PidOutputFollowsTheSamplingStepsFromTheFirstFloat) {
    BYTE* e = Entry(LadTable::PI, 30, 1);
    Slot(e + 2, 30000); // SV
    Slot(e + 5, 0);     // PV
    Slot(e + 8, 10);    // Ts 0.10 s
    Slot(e + 11, 200);  // Kp 2.00
    Slot(e + 14, 0);    // no integral
    Slot(e + 17, 0);    // no derivative
    Line(0, {"-", "-", "-"}, "PI01");
    Start();
    EXPECT_EQ(Run(1, &s.m_simPI[0].nMV), (Seq{0}));
    EXPECT_FLOAT_EQ(s.m_simPI[0].fMV, 60000.0f);
    Slot(e + 5, 10000); // PV
    EXPECT_EQ(Run(2, &s.m_simPI[0].nMV), (Seq{32767, 32767}));
}

// ---- MX

TEST_F(ValueTest, MultiplexerSelects) {
    BYTE* e = Entry(LadTable::MX, 20, 1);
    for (int k = 0; k < 4; ++k)
        Slot(e + 2 + 3 * k, 100 * (k + 1));
    Bytes(e, 14, {'I', 2, 'I', 3});
    Line(0, {"I01", "-", "-"}, "MX01");
    struct Case {
        int on, s1, s2, out;
    };
    Start();
    for (const Case& c : {Case{1, 0, 0, 100}, Case{1, 0, 1, 200}, Case{1, 1, 0, 300}, Case{1, 1, 1, 400},
                          Case{0, 1, 1, 0}}) {
        s.m_simI[0] = c.on;
        s.m_simI[1] = c.s1;
        s.m_simI[2] = c.s2;
        Step();
        EXPECT_EQ(s.m_runMX[0].nOut, c.out) << c.s1 << c.s2;
    }
}

// ---- ramps

TEST_F(ValueTest, RampModeOneRunsHoldsAndStops) {
    BYTE* e = Entry(LadTable::AR, 30, 1);
    e[1] = 0x10;
    Slot(e + 2, 500);    // L1
    Slot(e + 5, 800);    // L2
    Slot(e + 8, 20000);  // maximum
    Slot(e + 11, 0);     // start/stop level
    Slot(e + 14, 1000);  // rate per second
    Slot(e + 17, 100);   // A = 1.00
    Slot(e + 20, 0);     // B
    Bytes(e, 23, {'I', 2, 'I', 3, 1, 4}); // select I02, stop I03, marker M04
    Line(0, {"I01", "-", "-"}, "AR01");
    Start();
    s.m_simI[0] = 1;
    // Hold for 100 ms, then 400 a scan toward L1.
    EXPECT_EQ(Run(4, &s.m_simAR[0].nOut), (Seq{0, 0, 400, 500}));
    s.m_simI[1] = 1; // toward L2
    EXPECT_EQ(Run(2, &s.m_simAR[0].nOut), (Seq{800, 800}));
    s.m_simI[2] = 1; // stop: down to the start/stop level, hold, then B / A
    EXPECT_EQ(Run(5, &s.m_simAR[0].nOut), (Seq{800, 400, 0, 0, 0}));
    EXPECT_EQ(s.m_simM[3], 0);
    Slot(e + 17, 0); // A = 0: the error marker
    Step();
    EXPECT_EQ(s.m_simM[3], 1);
    s.m_simI[0] = 0;
    Step();
    EXPECT_EQ(s.m_simAR[0].nOut, 0);
}

// The stop of a mode-1 ramp at its boundaries. AR01 behind I01, select I02, stop I03, rate 1000 a second (400
// a scan of 400 ms), L2 and the maximum out of the way. The level is output x A + B; the stop moves a level
// above B down toward start/stop level + B; reaching it (or being there, or below it, already) sets the level
// to it and holds the output at the start/stop level for 100 ms (to the next scan), after which the output is
// B / A, where it rests until the next stop edge or the power going off.
TEST_F(ValueTest, RampModeOneStopAtItsBoundaries) {
    struct Scan {
        int i01, i03, out;
    };
    struct Case {
        const char* name;
        int l1, startStop, gain, offset;
        std::vector<Scan> scans;
    };
    const Case cases[] = {
        {"at the start/stop level 300 when the stop comes: held at 300, then 0",
         300, 300, 100, 0,
         {{1, 0, 300}, {1, 0, 300}, {1, 0, 300}, {1, 1, 300}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}}},
        {"the stop with the power-on, in the same scan",
         300, 300, 100, 0,
         {{1, 1, 300}, {1, 1, 0}, {1, 1, 0}}},
        {"the stop in the scan that would end the power-on hold",
         300, 300, 100, 0,
         {{1, 0, 300}, {1, 1, 300}, {1, 1, 0}, {1, 1, 0}}},
        {"below the start/stop level (L1 100): the level is set to 300 for the hold, then 0",
         100, 300, 100, 0,
         {{1, 0, 300}, {1, 0, 300}, {1, 0, 100}, {1, 1, 300}, {1, 1, 0}, {1, 1, 0}}},
        {"above it (L1 800): down 400 a scan to 300, the hold, then 0 and no hold again",
         800, 300, 100, 0,
         {{1, 0, 300}, {1, 0, 300}, {1, 0, 700}, {1, 0, 800}, {1, 1, 800}, {1, 1, 400}, {1, 1, 300}, {1, 1, 0},
          {1, 1, 0}, {1, 1, 0}}},
        {"A 2.00, B 50: level 350 = start/stop level + B, output 150, then B / A = 25",
         350, 300, 200, 50,
         {{1, 0, 150}, {1, 0, 150}, {1, 0, 150}, {1, 1, 150}, {1, 1, 25}, {1, 1, 25}}},
        {"a second stop edge after the rest: the hold again, then B / A",
         300, 300, 100, 0,
         {{1, 1, 300}, {1, 1, 0}, {1, 0, 0}, {1, 1, 300}, {1, 1, 0}, {1, 1, 0}}},
        {"the power off and on again: a new power-on hold, no stop until the next edge",
         300, 300, 100, 0,
         {{1, 1, 300}, {1, 1, 0}, {0, 1, 0}, {1, 1, 300}, {1, 1, 300}, {1, 1, 300}}},
        {"start/stop level 0, B 100, L1 100: the level is B, so the stop moves nothing and holds nothing",
         100, 0, 100, 100,
         {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p = CLadProgram();
        BYTE* e = Entry(LadTable::AR, 30, 1);
        e[1] = 0x10;
        Slot(e + 2, c.l1);      // L1
        Slot(e + 5, 2000);      // L2
        Slot(e + 8, 20000);     // maximum
        Slot(e + 11, c.startStop);
        Slot(e + 14, 1000);     // rate per second
        Slot(e + 17, c.gain);   // A in hundredths
        Slot(e + 20, c.offset); // B
        Bytes(e, 23, {'I', 2, 'I', 3, 1, 4});
        Line(0, {"I01", "-", "-"}, "AR01");
        Start();
        Seq out, expected;
        for (const Scan& sc : c.scans) {
            s.m_simI[0] = sc.i01;
            s.m_simI[2] = sc.i03;
            Step();
            out.push_back(s.m_simAR[0].nOut);
            expected.push_back(sc.out);
        }
        EXPECT_EQ(out, expected);
        EXPECT_EQ(s.m_simM[3], 0) << "no error marker";
    }
}

TEST_F(ValueTest, RampModeTwoStepsTowardItsValue) {
    BYTE* e = Entry(LadTable::AR, 30, 1);
    e[1] = 0x20;
    Slot(e + 2, 1000);
    Slot(e + 5, 2000);
    Slot(e + 8, 3000);
    Slot(e + 11, 4000);
    Slot(e + 14, 1000); // the fifth value also limits the target
    Slot(e + 17, 10);   // 1.0 s
    Bytes(e, 23, {'I', 2, 'I', 3, 2, 1}); // marker N01
    Line(0, {"-", "-", "-"}, "AR01");
    Start();
    EXPECT_EQ(Run(4, &s.m_simAR[0].nOut), (Seq{0, 10, 20, 30}));
    Slot(e + 17, 0);
    Step();
    EXPECT_EQ(s.m_simAR[0].nOut, 0);
    EXPECT_EQ(s.m_simN[0], 1);
}

// Mode 2 moves the output toward its target, whichever side the target lies on. The first value -500 is the
// target (select and stop off), under the fifth value -100: -500; the step is fifth value / time x 0.1 =
// -100 / 1 x 0.1, ten a scan toward -500 after the power-on scan. With the first and fifth values -30 the
// step is three a scan and the output stops at -30; with the fifth value 100 and the target 50 it climbs ten a
// scan and stops at 50.
TEST_F(ValueTest, RampModeTwoMovesTowardATargetOnEitherSide) {
    struct Case {
        int first, fifth;
        Seq out;
    };
    const Case cases[] = {
        {-500, -100, {0, -10, -20, -30, -40}},
        {50, 100, {0, 10, 20, 30, 40, 50, 50}},
        {-30, -30, {0, -3, -6, -9, -12, -15, -18, -21, -24, -27, -30, -30}},
    };
    for (const Case& c : cases) {
        p = CLadProgram();
        BYTE* e = Entry(LadTable::AR, 30, 1);
        e[1] = 0x20;
        Slot(e + 2, c.first);
        Slot(e + 5, 0);
        Slot(e + 8, 0);
        Slot(e + 11, 0);
        Slot(e + 14, c.fifth);
        Slot(e + 17, 1); // 0.1 s
        Bytes(e, 23, {'I', 2, 'I', 3, 2, 1});
        Line(0, {"-", "-", "-"}, "AR01");
        Start();
        EXPECT_EQ(Run((int)c.out.size(), &s.m_simAR[0].nOut), c.out) << c.first << " " << c.fifth;
        EXPECT_EQ(s.m_simN[0], 0);
    }
}

// ---- PWM

TEST_F(ValueTest, PwmPatternOnItsPhaseClock) {
    BYTE* e = Entry(LadTable::P, 100, 1);
    e[1] = 0x11;
    Slot(e + 2, 1000); // pattern 1: period 1000 ms
    Slot(e + 5, 500);  // on 500 ms
    Line(0, {"I01", "-", "-"}, "P01");
    Start();
    s.m_simI[0] = 1;
    // The phase in 0.4 s steps: on below 500, off up to 1000, restarted past it.
    EXPECT_EQ(Run(9, &s.m_simP[0]), (Seq{1, 1, 1, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(s.m_simQ[0], 1);
    EXPECT_TRUE(Armed(14));
    s.m_simI[0] = 0;
    Step();
    EXPECT_EQ(s.m_simP[0], 0);
    EXPECT_EQ(s.m_simQ[0], 0);
    EXPECT_FALSE(Armed(14));
    Slot(e + 5, 1000); // on time not below the period: always on
    s.m_simI[0] = 1;
    EXPECT_EQ(Run(6, &s.m_simP[0]), (Seq{1, 1, 1, 1, 1, 1}));
}

TEST_F(ValueTest, PwmPatternChosenByItsContacts) {
    BYTE* e = Entry(LadTable::P, 100, 2);
    e[1] = 0x11;
    Slot(e + 2 + 6 * 2, 1000); // pattern 3: period
    Slot(e + 5 + 6 * 2, 0);    // on time 0: always off
    Bytes(e, 50, {'L', 'o', 'I', 2, 'L', 'o'});
    Line(0, {"-", "-", "-"}, "P02");
    Start();
    s.m_simI[1] = 1; // code 1 + 2 = 3
    Step();
    EXPECT_EQ(s.m_simP[1], 0);
    EXPECT_EQ(s.m_runP[1].nLastCode, 3);
    EXPECT_TRUE(Armed(19));
}

TEST_F(ValueTest, PulseTrain) {
    BYTE* e = Entry(LadTable::P, 100, 1);
    e[1] = 0x21;
    Slot(e + 2, 5); // 5 pulses a second
    Slot(e + 5, 3); // at most 3
    Line(0, {"-", "-", "-"}, "P01");
    Start();
    Seq q;
    for (int i = 0; i < 8; ++i) {
        Step();
        q.push_back(s.m_simQ[0]);
    }
    EXPECT_EQ(s.m_runP[0].nPulses, 3);
    EXPECT_EQ(s.m_nPulseTotal, 3);
    EXPECT_EQ(q, (Seq{0, 0, 1, 0, 1, 0, 1, 1}));
}

// ---- data link, register, MU, SHIFT

TEST_F(ValueTest, DataLinkSendsAndReceives) {
    Bytes(Entry(LadTable::L, 10, 1), 1, {0x41, 'I', 1, 0x01}); // send I01-I04
    Bytes(Entry(LadTable::L, 10, 2), 1, {0x40, 'M', 5, 0x17}); // receive M05-M08 from slots 17-20
    Line(0, {"-", "-", "-"}, "L01");
    Line(1, {"-", "-", "-"}, "L02");
    scan.m_nStationId = 10; // slots 8 (10 & 7) + k
    Start();
    s.m_simI[0] = s.m_simI[2] = 1;
    Step();
    EXPECT_EQ(s.m_linkBits.m_bState[16], 1);
    EXPECT_EQ(s.m_linkBits.m_bState[17], 0);
    EXPECT_EQ(s.m_linkBits.m_bState[18], 1);
    EXPECT_EQ(s.m_simM[4], 1);
    EXPECT_EQ(s.m_simM[6], 1);
    EXPECT_EQ(s.m_simM[5], 0);
    EXPECT_EQ(s.m_simL[0], 1);
    EXPECT_TRUE(scan.m_bLinkReceived);
}

TEST_F(ValueTest, DataLinkStaysInsideItsTables) {
    Bytes(Entry(LadTable::L, 10, 1), 1, {0xF1, 'M', 60, 0x99}); // 15 from M3C, station 7: slots 56-70
    Bytes(Entry(LadTable::L, 10, 2), 1, {0xF0, 'Q', 0xFF, 0x64});
    Bytes(Entry(LadTable::L, 10, 3), 1, {0xF0, 'T', 1, 0x01}); // not a letter a link carries
    Line(0, {"-", "-", "-"}, "L01");
    Line(1, {"-", "-", "-"}, "L02");
    Line(2, {"-", "-", "-"}, "L03");
    scan.m_nStationId = 7;
    Start();
    s.m_linkBits.m_bState[0] = 1;
    Step();
    EXPECT_EQ(s.m_simT[0], 0);
}

TEST_F(ValueTest, DataRegisterTakesItsSourceWhileOn) {
    BYTE* e = Entry(LadTable::DR, 10, 3);
    Bytes(e, 1, {0x50, 0x01, 0x00}); // source: C01
    Line(0, {"I01", "-", "-"}, "DR03");
    Start();
    s.m_runC[0].nCount = 70000;
    s.m_simI[0] = 1;
    Step();
    EXPECT_EQ(s.m_runDR[2].nValue, 65535);
    EXPECT_EQ(s.m_stateDR[2], 1);
    p.m_swmSettings[5] = 1; // the system settings' signed registers
    Step();
    EXPECT_EQ(s.m_runDR[2].nValue, 32767);
    s.m_simI[0] = 0;
    s.m_runC[0].nCount = 5;
    Step();
    EXPECT_EQ(s.m_runDR[2].nValue, 32767); // off: kept
    EXPECT_EQ(s.m_runDR[2].nSource, 5);
    EXPECT_EQ(scan.DataRegisterValue(3), 32767);
}

TEST_F(ValueTest, MuTakesItsValuesAndCode) {
    BYTE* e = Entry(LadTable::MU, 10, 2);
    Bytes(e, 1, {0x10, 0x00, 0x12, 0x34, 0x80, 0x02, 0x00, 0x03, 0x15});
    Line(0, {"-", "-", "-"}, "MU02");
    Start();
    s.m_runDR[1].nValue = 9;
    Step();
    EXPECT_EQ(s.m_runMU[1].nV1, 1234);
    EXPECT_EQ(s.m_runMU[1].nV2, 9);
    EXPECT_EQ(s.m_runMU[1].nCode, 315);
    EXPECT_EQ(s.m_stateMU[1], 1);
}

TEST_F(ValueTest, ShiftRotatesItsOutputs) {
    Bytes(Entry(LadTable::Shift, 10, 1), 1, {3, 'M', 5, 'I', 2});
    Line(0, {"I01", "-", "-"}, " S01");
    Start();
    s.m_simI[0] = 1;
    auto outputs = [&] { return s.m_simM[4] * 100 + s.m_simM[5] * 10 + s.m_simM[6]; };
    Seq seen;
    for (int pulse : {0, 1, 0, 1, 0, 1, 1}) {
        s.m_simI[1] = pulse;
        Step();
        seen.push_back(outputs());
    }
    EXPECT_EQ(seen, (Seq{100, 10, 10, 1, 1, 100, 100}));
    s.m_simI[0] = 0;
    Step();
    EXPECT_EQ(outputs(), 0);
    EXPECT_EQ(s.m_runShift.nPosition, 1);
}

} // namespace lad::test
