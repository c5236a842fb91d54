// The monitor of a relay of firmware 2.5 and lower: one poll's replies (assembled by hand) stored into the run
// state, the block value replies decoded, and the block value reader against the emulator over loopback TCP and
// the pseudo-terminal with the older relay's replies scripted in its monitor table.
#include "lad/link/transfer/OldMonitor.h"

#include "lad/program/ImageOperands.h"

#include "tests/common/link/LinkFixture.h"

#include <cstring>
#include <string>

namespace lad::transfer {
namespace {

// Reply bytes 0-6 (STX, '#', station, brand, the two letters), then the data from byte 7.
std::string ReplyData(const std::string& data) {
    return std::string("\x02#01DCR") + data;
}

TEST(OldMonitorStates, OnePollIsStoredWithFifteenOfEachBlockKind) {
    std::array<std::string, kMonitorBuffers> text;
    auto set = [&](char letter, const std::string& digits) {
        text[(size_t)(std::strchr(kMonitorLetters, letter) - kMonitorLetters)] = ReplyData(digits);
    };
    set('I', "100000000001");
    set('Q', "01000000");
    set('X', "000000000010");
    set('Y', "100000000000");
    set('Z', "0001");
    set('P', "1");
    set('L', "00000001");
    set('M', "100000000000001");
    set('H', "010000000000000");
    set('T', "001000000000001");
    set('C', "000100000000000");
    set('R', "000010000000000");
    set('G', "000001000000000");
    std::array<std::string_view, kMonitorBuffers> replies;
    for (size_t i = 0; i < replies.size(); ++i)
        replies[i] = text[i];

    CLadRunState run;
    run.m_simH[0] = 1;
    run.m_simN[3] = 1;
    run.m_simN[20] = 1;
    run.m_simM[20] = 1;
    run.m_simT[20] = 1;
    StoreOldMonitorStates(replies, run);
    EXPECT_EQ(run.m_simI[0], 1);
    EXPECT_EQ(run.m_simI[11], 1);
    EXPECT_EQ(run.m_simQ[1], 1);
    EXPECT_EQ(run.m_simX[10], 1);
    EXPECT_EQ(run.m_simY[0], 1);
    EXPECT_EQ(run.m_simZ[3], 1);
    EXPECT_EQ(run.m_simP[0], 1);
    EXPECT_EQ(run.m_simL[7], 1);
    EXPECT_EQ(run.m_simM[0], 1);
    EXPECT_EQ(run.m_simM[14], 1);
    EXPECT_EQ(run.m_simT[2], 1);
    EXPECT_EQ(run.m_simT[14], 1);
    EXPECT_EQ(run.m_simC[3], 1);
    EXPECT_EQ(run.m_simR[4], 1);
    EXPECT_EQ(run.m_simG[5], 1);
    // The H states before move into the previous states.
    EXPECT_EQ(run.m_simHPrev[0], 1);
    EXPECT_EQ(run.m_simH[0], 0);
    EXPECT_EQ(run.m_simH[1], 1);
    // N is not polled: its first 15 states read 0. States beyond 15 are none of the older relay's.
    EXPECT_EQ(run.m_simN[3], 0);
    EXPECT_EQ(run.m_simN[20], 1);
    EXPECT_EQ(run.m_simM[20], 1);
    EXPECT_EQ(run.m_simT[20], 1);

    // A reply too short for its elements leaves the states it does not hold.
    set('Q', "1");
    replies[(size_t)(std::strchr(kMonitorLetters, 'Q') - kMonitorLetters)] = text[2];
    StoreOldMonitorStates(replies, run);
    EXPECT_EQ(run.m_simQ[0], 1);
    EXPECT_EQ(run.m_simQ[1], 1);
}

TEST(OldMonitorValues, RepliesByHand) {
    // Timer: 4 digits at 8-11 ("BRT" letters at 5-7).
    EXPECT_EQ(DecodeOldTimerValue(std::string("\x02#01DBRT0123xx\x03", 15)), 123);
    // Counter, command 40 (ETX at 15): the count at 7-12.
    CounterRun c;
    DecodeOldCounterValue(std::string("\x02#01DBR004567AB\x03", 16), c);
    EXPECT_EQ(c.nCount, 4567);
    // Mode 8, command 41: the gate time at 7-10 and the count at 11-16.
    DecodeOldCounterValue(std::string("\x02#01DBR0150000321AB\x03", 20), c);
    EXPECT_EQ(c.nGateElapsed, 150);
    EXPECT_EQ(c.nCount, 321);
    // Analog inputs in hundredths of a volt.
    CLadRunState run;
    DecodeAnalogInputs(std::string("\x02#01DBR") + "0123" + "0999" + std::string(24, '0'), run);
    EXPECT_FLOAT_EQ(run.m_fAnalogIn[0], 1.23f);
    EXPECT_FLOAT_EQ(run.m_fAnalogIn[1], 9.99f);
    EXPECT_FLOAT_EQ(run.m_fAnalogIn[2], 0.0f);
}

class OldMonitorTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        g_link.SetProgram(RelayProgram::Lad);
        m_relay.SetLadderMode(true);
        m_relay.SetFirmware("2.5");
        m_relay.SetRunning(true);
        m_owner.firmware = 2.5f;
        m_owner.monitoring = TRUE;
        auto coil = [&](int line, const char* four) {
            std::memcpy(program.m_cells + program.CellOffset(line, 3), four, 4);
        };
        coil(0, "\x07T01");
        coil(1, "\x07" "C02");
        coil(299, "\x07" "C03");
        coil(5, "\x07T10"); // timer 16: none of the older relay's
        coil(6, "\x07Q01");
        program.m_tblT[1 + 1] = 0x71; // timer 1 in mode 7 reads timer 2 as well
        program.m_tblC[1 + 10 * 2 + 1] = 0x81; // counter 3 in mode 8
        // The older relay's replies: a timer 4 digits at 8, a counter 6 at 7 (16 bytes), mode 8 gate and count.
        m_relay.SetMonitorReply("BRG01", "0250" "0500" + std::string(24, '0'));
        m_relay.SetMonitorReply("BRT01", "T0042");
        m_relay.SetMonitorReply("BRT02", "T0007");
        m_relay.SetMonitorReply("BRC02", "001234");
        m_relay.SetMonitorReply("BRC03", "0350000077");
    }

    CLadProgram program;
};

TEST_F(OldMonitorTest, BlockValuesOfEveryLineAgainstTheEmulator) {
    for (bool tcp : {true, false}) {
        SCOPED_TRACE(tcp ? "tcp" : "pty");
        OpenLink(tcp);
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        CLadRunState run;
        m_relay.ClearLog();
        ASSERT_TRUE(ReadMonitorBlockValuesOld(protocol, program, run));
        EXPECT_FLOAT_EQ(run.m_fAnalogIn[0], 2.5f);
        EXPECT_FLOAT_EQ(run.m_fAnalogIn[1], 5.0f);
        EXPECT_EQ(run.m_runT[0].nCur, 42);
        EXPECT_EQ(run.m_runT[1].nCur, 7);
        EXPECT_EQ(run.m_runC[1].nCount, 1234);
        EXPECT_EQ(run.m_runC[2].nGateElapsed, 350);
        EXPECT_EQ(run.m_runC[2].nCount, 77);
        // BRG01, the two timers, the two counters: line 299 is read, timer 16 is not.
        int requests = 0;
        for (const std::string& line : m_relay.Log())
            requests += line.rfind("> ", 0) == 0;
        EXPECT_EQ(requests, 5);
        EXPECT_TRUE(m_owner.posted.empty());

        // Operands: a timer read and stored, an analog input from the last values.
        EXPECT_EQ(ReadOperandValueOld(protocol, program, run, kImageTimer, 1), 42);
        EXPECT_EQ(ReadOperandValueOld(protocol, program, run, kImageAnalog, 2), 500);
        EXPECT_EQ(ReadOperandValueOld(protocol, program, run, kImageAS, 1), 0);
        g_link.Close();
    }
}

TEST_F(OldMonitorTest, AReplyThatDoesNotCheckCostsItsValueOnly) {
    OpenLink(true);
    relayemu::Fault fault;
    fault.kind = relayemu::FaultKind::BadChecksum;
    fault.count = -1;
    fault.match = "BRC02";
    m_relay.InjectFault(fault);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    // While monitoring a value read whose reply does not check costs that value only.
    CLadRunState run;
    EXPECT_TRUE(ReadMonitorBlockValuesOld(protocol, program, run));
    EXPECT_EQ(run.m_runC[1].nCount, 0);
    EXPECT_EQ(run.m_runC[2].nCount, 77);
}

} // namespace
} // namespace lad::transfer
