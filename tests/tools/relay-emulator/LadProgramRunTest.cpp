// The emulated relay in ladder edit mode runs the ladder program written to it: a small program is written
// with QuarnLAD's Write pass (both firmware generations, over loopback TCP and the pseudo-terminal), RU
// starts it, forcing frames switch its inputs, and the monitor's reads (element states, timer and counter
// values, in each generation's lengths) answer what the running program holds, on a run clock the test moves;
// QuarnLAD's own monitor poll of a model with PWM goes through on both generations. The requests are frames
// assembled by hand from the frame layout.
#include "tests/common/link/LinkFixture.h"
#include "tests/fbd/link/image/ImageTestSupport.h"

#include "lad/link/image/LadImage.h"
#include "lad/link/transfer/LadMonitor.h"
#include "lad/link/transfer/LadTransfer.h"
#include "tools/relay-emulator/run/FbdProgramRunner.h"
#include "tools/relay-emulator/run/LadProgramRunner.h"

#include <atomic>
#include <cstring>
#include <string>

using fbd::image::test::Hand;

namespace {

// I01 drives Q01; I02 runs an on-delay timer T01 (2.0 s in tenths) whose contact drives Q02; I03 counts on
// counter C01 (preset 3) whose contact drives Q03.
lad::CLadProgram RunProgram() {
    lad::CLadProgram p;
    auto cell = [&](int line, int c, const char* four) {
        std::memcpy(p.m_cells + p.CellOffset(line, c), four, 4);
    };
    cell(0, 0, "I01-");
    cell(0, 3, "\x07Q01");
    cell(1, 0, "I02-");
    cell(1, 3, "\x07T01");
    cell(2, 0, "T01-");
    cell(2, 3, "\x07Q02");
    cell(3, 0, "I03-");
    cell(3, 3,
         "\x07"
         "C01");
    cell(4, 0, "C01-");
    cell(4, 3, "\x07Q03");
    // Wires between each contact and its coil.
    for (int line = 0; line < 5; ++line)
        for (int c : {1, 2})
            cell(line, c, "----");
    BYTE* t = lad::image::EntryBytes(p, lad::LadTable::T, 1);
    t[1] = 0x12, t[2] = 0x00, t[3] = 0x20;
    BYTE* c = lad::image::EntryBytes(p, lad::LadTable::C, 1);
    c[1] = 0x10, c[2] = 0x00, c[3] = 0x00, c[8] = 0x03;
    return p;
}

// The reply's data: bytes 7 up to the checksum.
std::string DataOf(const BYTE* reply, int length) {
    return length > 10 ? std::string(reinterpret_cast<const char*>(reply) + 7, size_t(length - 10)) : "";
}

struct RunCase {
    bool tcp;
    bool older;
};

class LadProgramRunTest : public LinkFixture, public ::testing::WithParamInterface<RunCase> {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        g_link.SetProgram(RelayProgram::Lad);
        m_runner = std::make_shared<relayemu::EditModeRunner>(std::make_shared<relayemu::FbdProgramRunner>());
        m_relay.SetProgramRunner(m_runner);
        m_relay.SetRunClock([this] { return m_base + std::chrono::milliseconds(m_runMs.load()); });
        m_relay.SetLadderMode(true);
        m_relay.SetFirmware(Older() ? "2.5" : "3.1");
        m_owner.firmware = Older() ? 2.5f : 3.1f;
        OpenLink(GetParam().tcp);
    }

    bool Older() const { return GetParam().older; }

    std::string Ask(const std::string& frame, int command) {
        CRelayProtocol p(RelayProgram::Lad, &m_owner);
        std::vector<BYTE> request(frame.begin(), frame.end());
        request.resize(256, 0);
        BYTE reply[CRelayProtocol::kReplyRoom + 64] = {};
        if (p.SendCommand(request.data(), command, reply, CRelayProtocol::kReplyRoom) !=
            CRelayProtocol::kReplyOk)
            return "!";
        int length = 0;
        while (length < CRelayProtocol::kReplyRoom && reply[length] != 0x03)
            ++length;
        return DataOf(reply, length + 1);
    }

    void WriteProgram(const lad::CLadProgram& program = RunProgram()) {
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        lad::transfer::CLadTransfer transfer(protocol);
        lad::image::ImageTarget target;
        target.strFirmware = Older() ? "2.5" : "3.0";
        target.nModelCode = 0x24;
        target.used = lad::image::BlockUsage::All();
        ASSERT_TRUE(transfer.Write(program, target, 0, 1));
    }

    std::string Force(const char* name, char level) {
        return Ask(Hand(14, "CW", {{7, name}, {10, {level}}}), 50);
    }
    // An element area: "CR", the letter, "FF", under its generation's command.
    std::string Area(char letter) {
        int command = 49;
        if (letter == 'Q')
            command = 48;
        else if (std::strchr("MN", letter))
            command = Older() ? 124 : 126;
        else if (std::strchr("HTCGR", letter))
            command = Older() ? 124 : 47;
        return Ask(Hand(13, "CR", {{7, std::string(1, letter) + "FF"}}), command);
    }
    std::string Timer1() { return Ask(Hand(13, "BR", {{7, "T01"}}), Older() ? 38 : 134); }
    std::string Counter1() { return Ask(Hand(13, "BR", {{7, "C01"}}), Older() ? 40 : 135); }
    void Run(int ms) { m_runMs += ms; }

    std::shared_ptr<relayemu::EditModeRunner> m_runner;
    std::chrono::steady_clock::time_point m_base = std::chrono::steady_clock::now();
    std::atomic<long long> m_runMs{0};
};

TEST_P(LadProgramRunTest, RunningLadderFollowsForcedInputs) {
    WriteProgram();
    ASSERT_NE(Ask(Hand(10, "RU", {}), 6), "!");
    EXPECT_EQ(Area('Q'), "00000000");
    EXPECT_TRUE(m_relay.With([&](relayemu::RelayState&) { return m_runner->RunsLadder(); }));
    // The older relay carries 15 timer states, the newer 31.
    EXPECT_EQ(Area('T'), std::string(Older() ? 15 : 31, '0'));

    // I01 on: Q01 follows at once.
    EXPECT_EQ(Force("I01", '1'), "");
    EXPECT_EQ(Area('I'), "100000000000");
    EXPECT_EQ(Area('Q'), "10000000");

    // I02 runs the timer: after 2.4 s it is done, Q02 on, its value the preset.
    EXPECT_EQ(Force("I02", '1'), "");
    Run(800);
    const std::string running = Timer1();
    ASSERT_NE(running, "!");
    EXPECT_EQ(Area('Q').substr(1, 1), "0");
    Run(1600);
    EXPECT_EQ(Area('T').substr(0, 1), "1");
    EXPECT_EQ(Area('Q'), "11000000");
    const std::string timer = Timer1();
    ASSERT_NE(timer, "!");
    // Newer: the value at bytes 11-14; older: at bytes 8-11.
    EXPECT_EQ(Older() ? timer.substr(1, 4) : timer.substr(4, 4), "0020");

    // Three pulses of I03 reach the counter's preset: Q03 on, the count read back.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Force("I03", '1'), "");
        EXPECT_EQ(Force("I03", '0'), "");
    }
    EXPECT_EQ(Area('C').substr(0, 1), "1");
    EXPECT_EQ(Area('Q'), "11100000");
    const std::string counter = Counter1();
    ASSERT_NE(counter, "!");
    EXPECT_EQ(Older() ? counter.substr(0, 6) : counter.substr(3, 6), "000003");

    // Stop ends the run: the areas are no longer the running program's.
    ASSERT_NE(Ask(Hand(10, "ST", {}), 5), "!");
    EXPECT_EQ(Area('Q'), "!");
}

// A forced input is held over a Stop and a Run, but a program written afresh starts from the inputs as wired:
// the Write's clear ends what the old run held, so a monitor of the new program does not show I01 on from the
// last session and the user's first click forces it on instead of releasing it.
TEST_P(LadProgramRunTest, AWrittenProgramStartsWithoutTheOldRunsForcedInputs) {
    WriteProgram();
    ASSERT_NE(Ask(Hand(10, "RU", {}), 6), "!");
    EXPECT_EQ(Force("I01", '1'), "");
    ASSERT_NE(Ask(Hand(10, "ST", {}), 5), "!");
    ASSERT_NE(Ask(Hand(10, "RU", {}), 6), "!");
    EXPECT_EQ(Area('I'), "100000000000");
    EXPECT_EQ(Area('Q'), "10000000");

    // The editor's Write clears the relay's program before it sends the new one.
    ASSERT_NE(Ask(Hand(10, "ST", {}), 5), "!");
    ASSERT_NE(Ask(Hand(10, "CL", {}), 4), "!");
    WriteProgram();
    ASSERT_NE(Ask(Hand(10, "RU", {}), 6), "!");
    EXPECT_EQ(Area('I'), "000000000000");
    EXPECT_EQ(Area('Q'), "00000000");
    EXPECT_EQ(Force("I01", '1'), "");
    EXPECT_EQ(Area('Q'), "10000000");
}

TEST_P(LadProgramRunTest, ForcingRefusesWhatNoRelayForces) {
    WriteProgram();
    ASSERT_NE(Ask(Hand(10, "RU", {}), 6), "!");
    for (const char* name : {"T01", "I0D", "M40", "Z05", "I00"})
        EXPECT_EQ(Force(name, '1'), "!") << name;
    EXPECT_EQ(Area('I'), "000000000000");
}

// A model with PWM outputs (model code 0x24): the monitor's poll of the running ladder, as QuarnLAD sends it,
// goes through on both generations and stores the relay's states; the older relay also tells the pattern its
// PWM output runs ("BRP01", the pattern digit at byte 7), here the first: P01 on with no selector contact
// set.
TEST_P(LadProgramRunTest, AMonitorPollOfAPwmModelTakesTheRunningLaddersStates) {
    lad::CLadProgram program = RunProgram();
    std::memcpy(program.m_cells + program.CellOffset(5, 0), "I04-", 4);
    std::memcpy(program.m_cells + program.CellOffset(5, 1), "----", 4);
    std::memcpy(program.m_cells + program.CellOffset(5, 2), "----", 4);
    std::memcpy(program.m_cells + program.CellOffset(5, 3), "\x07P01", 4);
    WriteProgram(program);
    ASSERT_NE(Ask(Hand(10, "RU", {}), 6), "!");
    EXPECT_EQ(Force("I04", '1'), "");

    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    lad::CLadRunState state;
    state.Reset(program);
    lad::transfer::MonitorPollPlan plan;
    plan.fFirmwareVersion = plan.fFirmwareText = Older() ? 2.5f : 3.1f;
    plan.nModelCode = 0x24;
    lad::transfer::CLadMonitor monitor(protocol, program, state, plan);
    ASSERT_EQ(monitor.MonitorPoll(), lad::transfer::MonitorPollEnd::Stored)
        << ::testing::PrintToString(m_owner.messages);
    EXPECT_EQ(state.m_simI[3], 1);
    EXPECT_EQ(state.m_simQ[0], 0);
    if (Older()) {
        EXPECT_EQ(state.m_runP[0].nLastCode, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, LadProgramRunTest,
                         ::testing::Values(RunCase{true, false}, RunCase{false, false}, RunCase{true, true},
                                           RunCase{false, true}),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                             return std::string(info.param.tcp ? "Tcp" : "Pty") +
                                    (info.param.older ? "Older" : "Newer");
                         });

} // namespace
