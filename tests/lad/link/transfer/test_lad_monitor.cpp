// The monitor's poll and block-value readers against the relay emulator over loopback: the element requests of
// both firmware generations in order, their replies stored into the run state (and nothing stored after a
// failed request or with the relay in STOP), the block values and parameters into the simulation's run
// records, and the lines on screen the readers cover.
#include "lad/link/transfer/LadMonitor.h"

#include "lad/sim/LadScan.h"

#include "tests/common/link/LinkFixture.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <cstdio>
#include <cstring>

namespace lad::transfer {
namespace {

class LadMonitorTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        g_link.SetProgram(RelayProgram::Lad);
        m_relay.SetLadderMode(true);
        m_relay.SetRunning(true);
        m_owner.monitoring = TRUE;
        program.BlankGrid();
        state.Reset(program);
    }

    // The letters and data of each request since the log was cleared (after the brand letter, before the
    // checksum).
    std::vector<std::string> Requests() { return relayemu::LoggedRequestBodies(m_relay.Log()); }

    void Coil(int nLine, const char* text) {
        std::memcpy(program.m_cells + program.CellOffset(nLine, program.CellsPerLine() - 1), text, 4);
    }
    BYTE* Entry(LadTable t, int nEntryBytes, int n) {
        return program.TableBytes(t).data() + 1 + nEntryBytes * (n - 1);
    }
    // One parameter refresh for a view at the top of the ladder, 620 pixels high; true when it did not fail.
    bool RefreshParamsAtTheTop() {
        m_relay.ClearLog();
        MonitorPollPlan plan;
        VisibleMonitorLines(program, 0, 620, plan);
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        CLadMonitor monitor(protocol, program, state, plan);
        monitor.RefreshMonitorParams();
        return !monitor.m_bFailed;
    }

    // Scripted replies of every element area: state i of area letter is digit (i + shift) % 2.
    void ScriptAreas(int nShift, bool bOld) {
        auto digits = [&](int n) {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += char('0' + (i + nShift) % 2);
            return s;
        };
        for (char c : std::string("IXY"))
            m_relay.SetMonitorReply(std::string("CR") + c + "FF", digits(12));
        for (char c : std::string("QL"))
            m_relay.SetMonitorReply(std::string("CR") + c + "FF", digits(8));
        for (char c : std::string("MN"))
            m_relay.SetMonitorReply(std::string("CR") + c + "FF", bOld ? digits(15) : digits(63));
        for (char c : std::string("HTCGR"))
            m_relay.SetMonitorReply(std::string("CR") + c + "FF", bOld ? digits(15) : digits(31));
        m_relay.SetMonitorReply("CRSFF", "1");
        m_relay.SetMonitorReply("CRPFF", bOld ? digits(1) : digits(2));
        m_relay.SetMonitorReply("CRZFF", digits(4));
        // The older PWM pattern read: byte 7 the pattern digit.
        m_relay.SetMonitorReply("BRP01", "3" + std::string(13, '0'));
    }

    CLadProgram program;
    CLadRunState state;
};

TEST_F(LadMonitorTest, OnePollAsksEachAreaInOrderAndStoresTheStates) {
    struct Case {
        const char* firmware;
        float fFirmware;
        int nModelCode;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"3.1", 3.1f, 0x24, {"MR", "CRIFF", "CRQFF", "CRMFF", "CRNFF", "CRHFF", "CRTFF", "CRCFF", "CRGFF", "CRRFF",
                             "CRSFF", "CRPFF", "CRXFF", "CRZFF", "CRYFF", "CRLFF"}},
        // No PWM, no data link: neither P nor L.
        {"3.1", 3.1f, 0x10, {"MR", "CRIFF", "CRQFF", "CRMFF", "CRNFF", "CRHFF", "CRTFF", "CRCFF", "CRGFF", "CRRFF",
                             "CRSFF", "CRXFF", "CRZFF", "CRYFF"}},
        // 2.5 is the older generation: no N, no S, the PWM's pattern read after P, once (an older relay's block
        // read goes by its ETX, never sent again under the newer relay's long form).
        {"2.5", 2.5f, 0x24, {"MR", "CRIFF", "CRQFF", "CRMFF", "CRHFF", "CRTFF", "CRCFF", "CRGFF", "CRRFF", "CRPFF",
                             "BRP01", "CRXFF", "CRZFF", "CRYFF", "CRLFF"}},
        // 1.6 has no keypad inputs.
        {"1.6", 1.6f, 0x10, {"MR", "CRIFF", "CRQFF", "CRMFF", "CRHFF", "CRTFF", "CRCFF", "CRGFF", "CRRFF", "CRXFF",
                             "CRYFF"}},
        {"1.7", 1.7f, 0x10, {"MR", "CRIFF", "CRQFF", "CRMFF", "CRHFF", "CRTFF", "CRCFF", "CRGFF", "CRRFF", "CRXFF",
                             "CRZFF", "CRYFF"}},
    };
    for (bool tcp : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tcp ? "tcp " : "pty ") + c.firmware + " model " + std::to_string(c.nModelCode));
            OpenLink(tcp);
            const bool bOld = c.fFirmware <= 2.5f;
            m_relay.SetFirmware(c.firmware);
            m_owner.firmware = c.fFirmware;
            ScriptAreas(1, bOld);
            state.Reset(program);
            // N states the older relays do not poll read 0; the states of the poll before stay where a
            // model polls nothing.
            std::fill(std::begin(state.m_simN), std::end(state.m_simN), 1);
            state.m_simH[0] = 1;
            // The older relays tell 15 H states: the 16th on keep their state, and so their state before.
            state.m_simH[20] = 1;
            m_relay.ClearLog();
            MonitorPollPlan plan;
            plan.fFirmwareVersion = plan.fFirmwareText = c.fFirmware;
            plan.nModelCode = c.nModelCode;
            CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
            CLadMonitor monitor(protocol, program, state, plan);
            ASSERT_EQ(monitor.MonitorPoll(), MonitorPollEnd::Stored);
            EXPECT_EQ(Requests(), c.want);
            // Digit i is (i + 1) % 2: element 1 off, element 2 on ...
            for (int i = 0; i < 12; ++i) {
                EXPECT_EQ(state.m_simI[i], (i + 1) % 2);
                EXPECT_EQ(state.m_simX[i], (i + 1) % 2);
                EXPECT_EQ(state.m_simY[i], (i + 1) % 2);
            }
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(state.m_simQ[i], (i + 1) % 2);
            const int nBlocks = bOld ? 15 : 31;
            for (int i = 0; i < 31; ++i) {
                EXPECT_EQ(state.m_simT[i], i < nBlocks ? (i + 1) % 2 : 0) << i;
                EXPECT_EQ(state.m_simH[i], i < nBlocks ? (i + 1) % 2 : i == 20 ? 1 : 0) << i;
            }
            EXPECT_EQ(state.m_simHPrev[0], 1);
            EXPECT_EQ(state.m_simHPrev[20], bOld ? 0 : 1);
            const int nMarkers = bOld ? 15 : 63;
            for (int i = 0; i < 63; ++i)
                EXPECT_EQ(state.m_simM[i], i < nMarkers ? (i + 1) % 2 : 0) << i;
            if (bOld) {
                EXPECT_EQ(state.m_simN[0], 0);
                EXPECT_EQ(state.m_simN[14], 0);
                EXPECT_EQ(state.m_simN[15], 1);
            } else {
                EXPECT_EQ(state.m_simN[0], 1);
                EXPECT_EQ(state.m_simN[1], 0);
            }
            EXPECT_EQ(state.m_simL[0], (c.nModelCode & 0x20) ? 1 : 0);
            EXPECT_EQ(state.m_simZ[0], c.fFirmware > 1.65f ? 1 : 0);
            if (bOld && (c.nModelCode & 0x04)) {
                EXPECT_EQ(state.m_runP[0].nLastCode, 3);
            }
            g_link.Close();
        }
    }
}

TEST_F(LadMonitorTest, TheLadderShowsTheRelayStatesAndEdgesFollowOnePollLate) {
    OpenLink(true);
    m_relay.SetFirmware("3.1");
    // Line 0: I01 - - Q01; line 1: I01, rising edge, - Q02.
    std::memcpy(program.m_cells + program.CellOffset(0, 0), "I01", 3);
    std::memcpy(program.m_cells + program.CellOffset(0, 1), "-", 1);
    std::memcpy(program.m_cells + program.CellOffset(0, 2), "-", 1);
    Coil(0, "\x07Q01");
    std::memcpy(program.m_cells + program.CellOffset(1, 0), "I01", 3);
    std::memcpy(program.m_cells + program.CellOffset(1, 1), "D", 1);
    std::memcpy(program.m_cells + program.CellOffset(1, 2), "-", 1);
    Coil(1, "\x07Q02");
    state.Reset(program);
    ScriptAreas(1, false); // I01 on, Q01 on, Q02 off
    MonitorPollPlan plan;
    plan.nModelCode = 0x10;
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    ASSERT_EQ(CLadMonitor(protocol, program, state, plan).MonitorPoll(), MonitorPollEnd::Stored);
    // The cells follow the new states at once ...
    EXPECT_EQ(state.m_cellState[0][0], 1);
    EXPECT_EQ(state.m_cellState[0][3], 1);
    EXPECT_EQ(state.m_cellState[1][3], 0);
    // ... the power flow ran on the states before the store (I01 was off): the edge has not come yet.
    EXPECT_EQ(state.m_cellState[1][1], 0);
    ASSERT_EQ(CLadMonitor(protocol, program, state, plan).MonitorPoll(), MonitorPollEnd::Stored);
    EXPECT_EQ(state.m_cellState[1][1], 1);
    ASSERT_EQ(CLadMonitor(protocol, program, state, plan).MonitorPoll(), MonitorPollEnd::Stored);
    EXPECT_EQ(state.m_cellState[1][1], 0);
}

TEST_F(LadMonitorTest, AFailedRequestOrAStoppedRelayStoresNothing) {
    OpenLink(true);
    m_relay.SetFirmware("3.1");
    ScriptAreas(0, false);
    MonitorPollPlan plan;
    plan.nModelCode = 0x24;
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    state.m_simI[1] = 1;
    const CLadRunState before = state;
    auto unchanged = [&] {
        return std::memcmp(before.m_simI, state.m_simI, sizeof state.m_simI) == 0 &&
               std::memcmp(before.m_simQ, state.m_simQ, sizeof state.m_simQ) == 0 &&
               std::memcmp(before.m_simM, state.m_simM, sizeof state.m_simM) == 0 &&
               std::memcmp(before.m_simH, state.m_simH, sizeof state.m_simH) == 0 &&
               std::memcmp(before.m_simHPrev, state.m_simHPrev, sizeof state.m_simHPrev) == 0 &&
               std::memcmp(before.m_cellState, state.m_cellState, sizeof state.m_cellState) == 0 &&
               std::memcmp(before.m_cellPower, state.m_cellPower, sizeof state.m_cellPower) == 0;
    };

    // An error reply to the timer states, after I, Q, M, N and H came in.
    m_relay.InjectFault({relayemu::FaultKind::ErrorCode, 3, "CRTFF", '4'});
    CLadMonitor failing(protocol, program, state, plan);
    EXPECT_EQ(failing.RunWorkerPoll(), MonitorPollEnd::Failed);
    EXPECT_TRUE(failing.m_bFailed);
    EXPECT_TRUE(unchanged());
    // The failure went to the main window once; nothing more was sent after it.
    EXPECT_EQ(m_owner.PostedMessages(), std::vector<UINT>{CRelayProtocol::kMsgLadMonitorLost});
    EXPECT_EQ(Requests().back(), "CRTFF");
    m_relay.ClearFaults();

    m_relay.SetRunning(false);
    m_relay.ClearLog();
    CLadMonitor stopped(protocol, program, state, plan);
    EXPECT_EQ(stopped.RunWorkerPoll(), MonitorPollEnd::NotRunning);
    EXPECT_EQ(Requests(), std::vector<std::string>{"MR"});
    EXPECT_TRUE(unchanged());
}

TEST_F(LadMonitorTest, BlockValuesGoToTheRunRecordsOfTheLinesOnScreen) {
    struct Case {
        const char* firmware;
        float fFirmware;
        bool bRegisters;
    };
    for (const Case& c : {Case{"3.1", 3.1f, true}, Case{"3.09", 3.09f, false}}) {
        SCOPED_TRACE(c.firmware);
        OpenLink(true);
        m_relay.SetFirmware(c.firmware);
        m_owner.firmware = c.fFirmware;
        program.BlankGrid();
        state = CLadRunState();
        Coil(0, "\x07T01");
        Entry(LadTable::T, 10, 1)[1] = 0x71; // T01 in mode 7: T02 holds its second phase
        Coil(1, "\x07" "C02");
        Coil(2, "\x07" "C03");
        Coil(3, "AS04");
        Coil(4, "DR05");
        Coil(5, "\x07P01");
        Coil(6, "AR02");
        Coil(40, "\x07T09"); // off screen
        state.Reset(program);
        // Analog inputs: 1.23 V, 0.00 ... 9.99 V on the eighth.
        m_relay.SetMonitorReply("BRG01", "0123" + std::string(24, '0') + "0999");
        // Four values from byte 13: sign and five digits; the analog outputs' four digits at 15 + 6k.
        m_relay.SetMonitorReply("HRAQ0104", "000000" "+00500" "+01000" "+00000" "+00250");
        m_relay.SetMonitorReply("HRAT0104", "000000" "-00125" "+02500" "+00000" "+00001");
        for (int m = 208; m <= 236; m += 4) {
            char key[16];
            std::snprintf(key, sizeof key, "HRDR%02X04", m);
            char data[32];
            std::snprintf(data, sizeof data, "000000+%05d+%05d+%05d+%05d", m, m + 1, m + 2, m + 3);
            m_relay.SetMonitorReply(key, data);
        }
        m_relay.SetMonitorReply("BRT01", "0000" "0042");
        m_relay.SetMonitorReply("BRT02", "0000" "0007");
        m_relay.SetMonitorReply("BRC02", "000" "000123");            // short form: the count
        m_relay.SetMonitorReply("BRC03", "000" "0150" "000077"); // long form: gate time and count
        m_relay.SetMonitorReply("HRAS0401", "000000-00012");
        // A data register coil's value: its own register alone ("01", command 133).
        m_relay.SetMonitorReply("HRDR0501", "000000+00321");
        m_relay.SetMonitorReply("BRP01", "000" "0500" "00009");
        m_relay.SetMonitorReply("HRAR0201", "000000+04000");
        m_relay.ClearLog();
        MonitorPollPlan plan;
        plan.fFirmwareVersion = c.fFirmware;
        VisibleMonitorLines(program, 0, 62 * 10, plan);
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        CLadMonitor monitor(protocol, program, state, plan);
        ASSERT_TRUE(monitor.ReadMonitorBlockValues());
        EXPECT_FLOAT_EQ(state.m_fAnalogIn[0], 1.23f);
        EXPECT_FLOAT_EQ(state.m_fAnalogIn[7], 9.99f);
        EXPECT_FLOAT_EQ(state.m_fAnalogOut[0], 5.0f);
        EXPECT_FLOAT_EQ(state.m_fAnalogOut[3], 2.5f);
        EXPECT_EQ(state.m_analogRecs[0][0], -125);
        EXPECT_FLOAT_EQ(state.m_tempInValues[1], 25.0f);
        EXPECT_EQ(state.m_sysRegs[208 - 202][0], c.bRegisters ? 208 : 0);
        EXPECT_EQ(state.m_sysRegs[239 - 202][0], c.bRegisters ? 239 : 0);
        // Registers 212-215 are the analog outputs read as AQ operands.
        EXPECT_EQ(state.m_analogRecs[4][0], c.bRegisters ? 212 : 0);
        EXPECT_EQ(state.m_runT[0].nCur, 42);
        EXPECT_EQ(state.m_runT[1].nCur, 7);
        EXPECT_EQ(state.m_runC[1].nCount, 123);
        EXPECT_EQ(state.m_runC[2].nGateElapsed, 150);
        EXPECT_EQ(state.m_runC[2].nCount, 77);
        EXPECT_EQ(state.m_runAS[3].nResult, -12);
        EXPECT_EQ(state.m_runDR[4].nValue, 321);
        EXPECT_EQ(state.m_runP[0].nPeriod, 500);
        EXPECT_EQ(state.m_runP[0].nPulses, 9);
        EXPECT_EQ(state.m_simAR[1].nOut, 4000);
        const std::vector<std::string> got = Requests();
        EXPECT_EQ(std::count(got.begin(), got.end(), "BRT09"), 0) << "line 40 is off screen";
        EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string& s) { return s.rfind("HRDR", 0) == 0 && s != "HRDR0501"; }),
                  c.bRegisters ? 8 : 0);
        g_link.Close();
    }
}

TEST_F(LadMonitorTest, ParametersReadTheOperandsTheyNameAndKeepConstants) {
    OpenLink(false);
    m_relay.SetFirmware("3.1");
    Coil(0, "\x07T01");
    BYTE* t1 = Entry(LadTable::T, 10, 1);
    t1[1] = 0x11;
    t1[2] = 0xC2; // preset: the count of C02
    t1[3] = 0;
    t1[6] = 0;
    Coil(1, "\x07T03");
    BYTE* t3 = Entry(LadTable::T, 10, 3);
    t3[1] = 0x11;
    t3[2] = 0x12; // preset: the constant 1234
    t3[3] = 0x34;
    t3[6] = 0;
    Coil(2, "\x07T04");
    BYTE* t4 = Entry(LadTable::T, 10, 4);
    t4[2] = 0xC5; // C05: 12345 clamps to 9999
    state.Reset(program);
    m_relay.SetMonitorReply("BRC02", "000" "000321");
    m_relay.SetMonitorReply("BRC05", "000" "012345");
    EXPECT_TRUE(RefreshParamsAtTheTop());
    EXPECT_EQ(Requests(), (std::vector<std::string>{"MR", "BRC02", "BRC05"}));
    EXPECT_EQ(state.m_runT[0].nPreset, 321);
    EXPECT_EQ(state.m_runC[1].nCount, 321);
    EXPECT_EQ(state.m_runT[2].nPreset, 1234);
    EXPECT_EQ(state.m_runT[3].nPreset, 9999);
}

// At the top of the ladder the parameter rows are counted from top / 62 - 2 = -2: a 620-pixel view gives
// rows -2 .. -2 + 10 + 3 = 11 (last exclusive), then held to the grid: rows 0-10. The counter preset of C01 on
// row 10 is read ("BRC02"); C03 on row 11 lies past the parameter rows (its "BRC04" is not asked).
TEST_F(LadMonitorTest, TheParameterRowsAtTheTopEndTwoRowsBeforeTheValueRows) {
    OpenLink(false);
    m_relay.SetFirmware("3.1");
    Coil(10, "\x07T01");
    BYTE* t1 = Entry(LadTable::T, 10, 1);
    t1[1] = 0x11;
    t1[2] = 0xC2; // preset: the count of C02
    Coil(11, "\x07T03");
    BYTE* t3 = Entry(LadTable::T, 10, 3);
    t3[1] = 0x11;
    t3[2] = 0xC4; // preset: the count of C04
    state.Reset(program);
    m_relay.SetMonitorReply("BRC02", "000" "000321");
    m_relay.SetMonitorReply("BRC04", "000" "000654");
    EXPECT_TRUE(RefreshParamsAtTheTop());
    EXPECT_EQ(Requests(), (std::vector<std::string>{"MR", "BRC02"}));
    EXPECT_EQ(state.m_runT[0].nPreset, 321);
    EXPECT_EQ(state.m_runT[2].nPreset, 0);
}

// A parameter naming a data register, an analog output or a temperature input asks the relay for that one
// operand: "HR", the two letters, its number as two hex digits and "01" (command 133), and takes the value from
// the reply's sign at byte 13 and five digits at 14-18 (an analog output's digits alone). T01's preset is DR05
// (321), T02's AQ02 (500), T03's AT03 (-125, a preset of 0); each value also lands in its own record. T04's
// DR06 has no scripted reply: the emulator's own answer, the value 0, keeps the monitor going.
TEST_F(LadMonitorTest, AParameterNamingARegisterOrAnAnalogValueReadsThatOneOperand) {
    OpenLink(false);
    m_relay.SetFirmware("3.1");
    const BYTE refs[4][2] = {{3, 5}, {2, 2}, {1, 3}, {3, 6}}; // DR05, AQ02, AT03, DR06
    for (int k = 0; k < 4; ++k) {
        char coil[5];
        std::snprintf(coil, sizeof coil, "\x07T%02d", k + 1);
        Coil(k, coil);
        BYTE* t = Entry(LadTable::T, 10, k + 1);
        t[1] = 0x11;
        t[2] = 0xA0;
        t[3] = refs[k][0];
        t[6] = refs[k][1];
    }
    state.Reset(program);
    m_relay.SetMonitorReply("HRDR0501", "000000" "+00321");
    m_relay.SetMonitorReply("HRAQ0201", "000000" "-00500");
    m_relay.SetMonitorReply("HRAT0301", "000000" "-00125");
    m_relay.ClearLog();
    MonitorPollPlan plan;
    plan.fFirmwareVersion = 3.1f;
    VisibleMonitorLines(program, 0, 620, plan);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadMonitor monitor(protocol, program, state, plan);
    monitor.RefreshMonitorParams();
    EXPECT_FALSE(monitor.m_bFailed);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"MR", "HRDR0501", "HRAQ0201", "HRAT0301", "HRDR0601"}));
    EXPECT_EQ(state.m_runT[0].nPreset, 321);
    EXPECT_EQ(state.m_runDR[4].nValue, 321);
    EXPECT_EQ(state.m_runT[1].nPreset, 500) << "an analog output's digits without their sign";
    EXPECT_EQ(state.m_analogRecs[5][0], 500);
    EXPECT_EQ(state.m_runT[2].nPreset, 0);
    EXPECT_EQ(state.m_analogRecs[2][0], -125);
    EXPECT_FLOAT_EQ(state.m_tempInValues[2], -1.25f);
    EXPECT_EQ(state.m_runT[3].nPreset, 0);
}

// A comparator's Ax and Ay read from the relay are taken as the simulation's comparator takes its values,
// 0 to 9999: Ax = C02 with its count 12345 gives 9999, Ay = AS01 with its result -5 gives 0; Ax = C05 with 321
// stays 321.
TEST_F(LadMonitorTest, AComparatorsOperandsReadFromTheRelayAreClampedAsTheSimulationClampsThem) {
    OpenLink(false);
    m_relay.SetFirmware("3.1");
    Coil(0, "\x07G01");
    BYTE* g1 = Entry(LadTable::G, 10, 1);
    g1[1] = 0x12;
    g1[6] = 0xF5, g1[4] = 2; // Ax: the count of C02
    g1[7] = 0xF9, g1[5] = 1; // Ay: the result of AS01
    Coil(1, "\x07G02");
    BYTE* g2 = Entry(LadTable::G, 10, 2);
    g2[1] = 0x12;
    g2[6] = 0xF5, g2[4] = 5; // Ax: the count of C05
    g2[7] = 0xF5, g2[5] = 5;
    state.Reset(program);
    m_relay.SetMonitorReply("BRC02", "000" "012345");
    m_relay.SetMonitorReply("BRC05", "000" "000321");
    m_relay.SetMonitorReply("HRAS0101", "000000" "-00005");
    MonitorPollPlan plan;
    VisibleMonitorLines(program, 0, 620, plan);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadMonitor monitor(protocol, program, state, plan);
    monitor.RefreshMonitorParams();
    EXPECT_FALSE(monitor.m_bFailed);
    EXPECT_EQ(state.m_runG[0].nAx, 9999);
    EXPECT_EQ(state.m_runG[0].nAy, 0);
    EXPECT_EQ(state.m_runG[1].nAx, 321);
    EXPECT_EQ(state.m_runG[1].nAy, 321);
}

// The readers go by the coil's element letter: a shift register's coil (letter S, no leading A) on screen reads
// the add/subtract block of its number, its result ("HRAS0101", command 133) and its values, as an AS coil does.
TEST_F(LadMonitorTest, AShiftCoilOnScreenReadsTheAddSubtractBlockOfItsNumber) {
    OpenLink(true);
    m_relay.SetFirmware("3.1");
    Coil(0, "\x07S01");
    BYTE* as1 = Entry(LadTable::AS, 20, 1);
    as1[1] = 0x01; // V1: the constant 123
    as1[2] = 0x23;
    as1[3] = 0xFF;
    state.Reset(program);
    m_relay.SetMonitorReply("BRG01", std::string(32, '0'));
    m_relay.SetMonitorReply("HRAQ0104", "000000" + std::string(24, '0'));
    m_relay.SetMonitorReply("HRAT0104", "000000" + std::string(24, '0'));
    m_relay.SetMonitorReply("HRAS0101", "000000-00042");
    m_relay.ClearLog();
    MonitorPollPlan plan;
    plan.fFirmwareVersion = 3.0f;
    VisibleMonitorLines(program, 0, 62 * 10, plan);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadMonitor monitor(protocol, program, state, plan);
    ASSERT_TRUE(monitor.ReadMonitorBlockValues());
    const std::vector<std::string> got = Requests();
    EXPECT_EQ(std::count(got.begin(), got.end(), "HRAS0101"), 1);
    EXPECT_EQ(state.m_runAS[0].nResult, -42);
    EXPECT_TRUE(RefreshParamsAtTheTop());
    EXPECT_EQ(state.m_runAS[0].nV1, 123);
}

TEST(LadMonitorLines, TheScreenGivesTheLinesOfBothReaders) {
    struct Case {
        int nTop, nHeight, nCommentsAbove;
        int valueFirst, valueLast, paramFirst, paramLast;
    };
    const Case cases[] = {
        // At the top: the value rows from 0 to 0 + 13, the parameter rows from -2 to -2 + 13, held to 0 .. 11.
        {0, 620, 0, 0, 13, 0, 11},
        {62 * 10, 620, 0, 8, 21, 8, 21},
        // Two comment rows above the screen move the parameter lines, not the value lines.
        {62 * 10, 620, 2, 8, 21, 6, 19},
        // The end of the grid.
        {62 * 295, 620, 0, 293, 300, 293, 300},
    };
    for (const Case& c : cases) {
        CLadProgram p;
        for (int r = 0; r < c.nCommentsAbove; ++r)
            p.m_lineFlags[2 + r] = 1;
        MonitorPollPlan plan;
        VisibleMonitorLines(p, c.nTop, c.nHeight, plan);
        EXPECT_EQ(plan.nValueFirst, c.valueFirst) << c.nTop;
        EXPECT_EQ(plan.nValueLast, c.valueLast) << c.nTop;
        EXPECT_EQ(plan.nParamFirst, c.paramFirst) << c.nTop;
        EXPECT_EQ(plan.nParamLast, c.paramLast) << c.nTop;
    }
}

TEST(LadMonitorTake, TheViewKeepsItsLinkTableAndInputsForcedSinceThePollBegan) {
    CLadRunState view, polled;
    view.m_linkBits.m_bState[3] = 1;
    view.m_hsInputValue[0] = 5;
    polled.m_simI[0] = 0;
    polled.m_simI[1] = 1;
    polled.m_runT[0].nCur = 9;
    TakePolledState(view, polled, {{kKindI, 0, 1}});
    EXPECT_EQ(view.m_simI[0], 1);
    EXPECT_EQ(view.m_simI[1], 1);
    EXPECT_EQ(view.m_runT[0].nCur, 9);
    EXPECT_EQ(view.m_linkBits.m_bState[3], 1);
    EXPECT_EQ(view.m_hsInputValue[0], 5);
}

// Every element the input status tool forces stays as forced: the last of the expansion inputs, the keypad
// inputs, the markers and the N markers; a number beyond its kind's elements forces nothing.
TEST(LadMonitorTake, EveryForcedKindStaysAsForced) {
    CLadRunState view, polled;
    polled.m_simZ[3] = 1;
    TakePolledState(view, polled,
                    {{kKindX, 11, 1}, {kKindZ, 3, 0}, {kKindM, 62, 1}, {kKindN, 0, 1}, {kKindZ, 4, 1}});
    EXPECT_EQ(view.m_simX[11], 1);
    EXPECT_EQ(view.m_simZ[3], 0);
    EXPECT_EQ(view.m_simM[62], 1);
    EXPECT_EQ(view.m_simN[0], 1);
    // Z05 is no keypad input: the states around it are the poll's.
    EXPECT_EQ(view.m_simZ[2], 0);
    EXPECT_EQ(view.m_simM[0], 0);
}

} // namespace
} // namespace lad::transfer

namespace lad::transfer {
namespace {

TEST(LadMonitorLink, PoweredDataLinksExchangeWithTheLinkTable) {
    CLadProgram p;
    p.BlankGrid();
    // Line 0: L01 sends I01-I02; line 1: L02 receives two states into Q03-Q04 from slot 3.
    std::memcpy(p.m_cells + p.CellOffset(0, 3), "\x07L01", 4);
    std::memcpy(p.m_cells + p.CellOffset(1, 3), "\x07L02", 4);
    BYTE* l1 = p.TableBytes(LadTable::L).data() + 1;
    l1[1] = 0x21; // two states, send
    l1[2] = 'I';
    l1[3] = 1;
    BYTE* l2 = p.TableBytes(LadTable::L).data() + 11;
    l2[1] = 0x20; // two states, receive
    l2[2] = 'Q';
    l2[3] = 3;
    l2[4] = 0x03;
    for (bool powered : {false, true}) {
        CLadRunState s;
        s.Reset(p);
        s.m_simI[0] = s.m_simI[1] = 1;
        s.m_linkBits.m_bState[2] = s.m_linkBits.m_bState[3] = 1;
        for (int r = 0; r < 2; ++r)
            s.m_cellPower[r][3][0] = powered ? 1 : -1;
        CLadScan scan(p, s);
        scan.m_nStationId = 1;
        scan.ExchangeLinkStates();
        // Station 1 sends into slots 9-16.
        EXPECT_EQ(s.m_linkBits.m_bState[8], powered ? 1 : 0);
        EXPECT_EQ(s.m_linkBits.m_bState[9], powered ? 1 : 0);
        EXPECT_EQ(s.m_simQ[2], powered ? 1 : 0);
        EXPECT_EQ(s.m_simQ[3], powered ? 1 : 0);
    }
}

} // namespace
} // namespace lad::transfer
