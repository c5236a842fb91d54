// The emulated relay in RUN evaluates the program written to it: a small program is written through the
// exchange (both firmware generations, over loopback TCP and the pseudo-terminal), RU starts it, forcing
// frames switch its inputs, and the monitor's reads (areas, timer and counter values, value tables) answer
// what the running program holds, on a run clock the test moves. Every request is a frame assembled by hand
// from the frame layout.
#include "tests/common/link/LinkFixture.h"
#include "tests/fbd/link/image/ImageTestSupport.h"

#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageOld.h"
#include "tools/relay-emulator/run/FbdProgramRunner.h"

#include <atomic>
#include <cstring>
#include <string>

using namespace fbd;
using namespace fbd::image;
using namespace fbd::image::test;

namespace {

// I01 AND I02 (B001) starts an on-delay timer (B002, timer 1, 2.00 s in hundredths) driving Q01 and counts on
// a counter (B003, counter 2, preset 3, reset by I03) driving M01; Q02 follows the AND at once.
void BuildRunProgram(ProgramBuilder& p) {
    p.Add(2, "I01");
    p.Add(2, "I02");
    p.Add(2, "I03");
    p.Add(24, "B001");
    p.In("B001", "1", "I01");
    p.In("B001", "2", "I02");
    p.Out("B001");
    CTimer& t = p.Add<CTimer>(20, "B002");
    t.m_nMode = 0, t.m_nPinCount = 4, t.m_nTimerNo = 1, t.m_nTimeBase1 = 0, t.m_fPreset1 = 2.0f;
    p.In("B002", "1", "B001");
    p.Out("B002");
    CCounter& c = p.Add<CCounter>(21, "B003");
    c.m_nMode = 0, c.m_nPinCount = 6, c.m_nCounterNo = 2, c.m_nPreset = 3;
    p.In("B003", "1", "B001");
    p.In("B003", "2", "I03");
    p.Out("B003");
    p.Add(5, "Q01");
    p.In("Q01", "1", "B002");
    p.Add(5, "Q02");
    p.In("Q02", "1", "B001");
    p.Add(8, "M01");
    p.In("M01", "1", "B003");
    std::memset(p.program.m_userGlyphs, 0, sizeof p.program.m_userGlyphs);
}

// Two PWM outputs in mode 1, enabled by I01: P01's stage follows I02 (its first stage bit), stage 1 a width
// of 100 in a period of 400, stage 2 a width of 20000 in 30000; P02 stays at stage 1, width 1234 in 5678.
void BuildPwmProgram(ProgramBuilder& p) {
    p.Add(2, "I01");
    p.Add(2, "I02");
    CPWM& w1 = p.Add<CPWM>(11, "P01");
    w1.m_nMode = 1, w1.m_nOutput = 1;
    w1.m_nWidth[0] = 100, w1.m_nPeriod[0] = 400;
    w1.m_nWidth[1] = 20000, w1.m_nPeriod[1] = 30000;
    p.In("P01", "1", "I01");
    p.In("P01", "2", "I02");
    CPWM& w2 = p.Add<CPWM>(11, "P02");
    w2.m_nMode = 1, w2.m_nOutput = 2;
    w2.m_nWidth[0] = 1234, w2.m_nPeriod[0] = 5678;
    p.In("P02", "1", "I01");
    std::memset(p.program.m_userGlyphs, 0, sizeof p.program.m_userGlyphs);
}

// The reply's data: bytes 7 up to the checksum.
std::string RunDataOf(const BYTE* reply, int length) {
    return length > 10 ? std::string(reinterpret_cast<const char*>(reply) + 7, size_t(length - 10)) : "";
}

struct FbdRunCase {
    bool tcp;
    bool older;
};

class ProgramRunTest : public LinkFixture, public ::testing::WithParamInterface<FbdRunCase> {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        m_runner = std::make_shared<relayemu::FbdProgramRunner>();
        m_relay.SetProgramRunner(m_runner);
        m_relay.SetRunClock([this] { return m_base + std::chrono::milliseconds(m_runMs.load()); });
        m_relay.SetFirmware(GetParam().older ? "2.1" : "3.1");
        m_owner.firmware = GetParam().older ? 2.1f : 3.1f;
        OpenLink(GetParam().tcp);
    }

    bool Older() const { return GetParam().older; }

    // A request through the exchange; the reply's data, or "!" when the exchange failed.
    std::string Ask(const std::string& frame, int command) {
        CRelayProtocol p(RelayProgram::Fbd, &m_owner);
        std::vector<BYTE> request(frame.begin(), frame.end());
        request.resize(256, 0);
        BYTE reply[CRelayProtocol::kReplyRoom + 64] = {};
        if (p.SendCommand(request.data(), command, reply, CRelayProtocol::kReplyRoom) <= 0)
            return "!";
        int length = 0;
        while (length < CRelayProtocol::kReplyRoom && reply[length] != 0x03)
            ++length;
        return RunDataOf(reply, length + 1);
    }

    void WriteProgram(void (*build)(ProgramBuilder&) = BuildRunProgram) {
        ProgramBuilder p;
        build(p);
        std::vector<ImageFrame> frames;
        ImageError error;
        const bool built = Older() ? CProgramImageOld(p.program, TestTarget(2.1f)).BuildRecords(frames, error)
                                   : CProgramImage(p.program, TestTarget(3.1f)).BuildRecords(frames, error);
        ASSERT_TRUE(built) << error.strText.GetString();
        CRelayProtocol proto(RelayProgram::Fbd, &m_owner);
        for (const ImageFrame& f : frames) {
            std::vector<BYTE> request(f.bytes.begin(), f.bytes.end());
            request.resize(256, 0);
            BYTE reply[CRelayProtocol::kReplyRoom] = {};
            ASSERT_GT(proto.SendCommand(request.data(), f.nCommand, reply, sizeof reply), 0) << Show(f.bytes);
        }
    }

    std::string Force(const char* name, char level) { return Ask(Hand(14, "CW", {{7, name}, {10, {level}}}), 50); }
    std::string Area(char area) {
        const int command = area == 'B' ? (Older() ? 45 : 119) : area == 'Q' ? 48 : 49;
        return Ask(Hand(13, "CR", {{7, std::string(1, area) + "FF"}}), command);
    }
    void Run(int ms) { m_runMs += ms; }
    // The runner is the relay's: read under the relay's lock, as its server thread uses it.
    template <class F> auto Runner(F&& f) {
        return m_relay.With([&](relayemu::RelayState&) { return f(*m_runner); });
    }

    std::shared_ptr<relayemu::FbdProgramRunner> m_runner;
    std::chrono::steady_clock::time_point m_base = std::chrono::steady_clock::now();
    std::atomic<long long> m_runMs{0};
};

TEST_P(ProgramRunTest, RunningProgramFollowsForcedInputs) {
    WriteProgram();
    EXPECT_FALSE(m_relay.Running());
    ASSERT_NE(Ask(Hand(10, "RU", {}), 6), "!");
    EXPECT_TRUE(m_relay.Running());
    EXPECT_EQ(Runner([](relayemu::FbdProgramRunner& r) { return r.BuildError(); }), "");

    // Nothing forced: every block and output off.
    const std::string blocksOff = Older() ? std::string(25, '0') : std::string(65, '0');
    EXPECT_EQ(Area('B'), blocksOff);
    EXPECT_EQ(Area('Q'), "00000000");

    // I01 and I02 on: the AND and Q02 follow at once, the counter counts one edge; the timer runs.
    EXPECT_EQ(Force("I01", '1'), "");
    EXPECT_EQ(Force("I02", '1'), "");
    EXPECT_EQ(Area('I'), "110000000000");
    // Block 1 on (bit 0 of the first digit); the timer (bit 1) not yet.
    EXPECT_EQ(Area('B').substr(0, 2), "10");
    EXPECT_EQ(Area('Q'), "01000000");
    const std::string timerRead = Older() ? Ask(Hand(13, "BR", {{7, "T01"}}), 38) : Ask(Hand(13, "BR", {{7, "T01"}}), 126);
    ASSERT_NE(timerRead, "!");

    // 2.4 s later the timer has run out: Q01 on, and its value read shows the preset reached.
    Run(2400);
    EXPECT_EQ(Area('Q'), "11000000");
    EXPECT_EQ(Area('B').substr(0, 1), "3");
    const std::string timer = Older() ? Ask(Hand(13, "BR", {{7, "T01"}}), 38) : Ask(Hand(13, "BR", {{7, "T01"}}), 126);
    ASSERT_NE(timer, "!");
    // Newer: number, "00", then the time in hundredths at bytes 11-14; older: the time at bytes 8-11.
    EXPECT_EQ(Older() ? timer.substr(1, 4) : timer.substr(4, 4), "0200");

    // Two more pulses of I02 reach the counter's preset of 3: M01 on.
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(Force("I02", '0'), "");
        EXPECT_EQ(relayemu::HexValue(Area('B')[0]) & 1, 0);
        EXPECT_EQ(Force("I02", '1'), "");
        EXPECT_EQ(relayemu::HexValue(Area('B')[0]) & 1, 1);
    }
    // The counter's output (block 3) is on at its preset; the timer started again.
    EXPECT_EQ(Area('B').substr(0, 1), "5");
    const std::string counter = Older() ? Ask(Hand(13, "BR", {{7, "C02"}}), 40) : Ask(Hand(13, "BR", {{7, "C02"}}), 127);
    ASSERT_NE(counter, "!");
    EXPECT_EQ(Older() ? counter.substr(0, 6) : counter.substr(3, 6), "000003");
    EXPECT_EQ(Runner([](relayemu::FbdProgramRunner& r) { return r.StateOf("M01"); }), 1);
    EXPECT_EQ(Ask(Hand(13, "CR", {{7, "MFF"}}), Older() ? 47 : 120).substr(0, 1), "1");

    // Stop ends the run: the areas are no longer the program's to answer (a stopped relay knows no such
    // read).
    ASSERT_NE(Ask(Hand(10, "ST", {}), 5), "!");
    EXPECT_FALSE(m_relay.Running());
    EXPECT_EQ(Area('Q'), "!");
    EXPECT_EQ(Runner([](relayemu::FbdProgramRunner& r) { return r.Program(); }), nullptr);
}

// A forced input is held over a Stop and a Run; the clear that opens a Write ends it, so the program written
// next starts with I01 as wired (off) and a first click on I01 forces it on.
TEST_P(ProgramRunTest, TheWritesClearEndsTheOldRunsForcedInputs) {
    WriteProgram();
    ASSERT_NE(Ask(Hand(10, "RU", {}), 6), "!");
    EXPECT_EQ(Force("I01", '1'), "");
    ASSERT_NE(Ask(Hand(10, "ST", {}), 5), "!");
    ASSERT_NE(Ask(Hand(10, "RU", {}), 6), "!");
    EXPECT_EQ(Area('I'), "100000000000");

    ASSERT_NE(Ask(Hand(10, "ST", {}), 5), "!");
    ASSERT_NE(Ask(Hand(10, "CL", {}), 4), "!");
    WriteProgram();
    ASSERT_NE(Ask(Hand(10, "RU", {}), 6), "!");
    EXPECT_EQ(Area('I'), "000000000000");
    EXPECT_EQ(Force("I01", '1'), "");
    EXPECT_EQ(Area('I'), "100000000000");
}

TEST_P(ProgramRunTest, ForcingRefusesWhatNoRelayForces) {
    WriteProgram();
    ASSERT_NE(Ask(Hand(10, "RU", {}), 6), "!");
    m_owner.messages.clear();
    // Not an element of a forcible kind, a number beyond the kind, a level that is no digit.
    for (const char* name : {"B01", "I0D", "M40", "Z05", "I00"}) {
        EXPECT_EQ(Force(name, '1'), "!") << name;
    }
    EXPECT_EQ(Ask(Hand(14, "CW", {{7, "I01"}, {10, "7"}}), 50), "!");
    EXPECT_EQ(Area('I'), "000000000000");
}

// The PWM reads of the running program. The newer relay set to the long form answers "P01", the stage
// character ('1' + stage), the width in five digits and the period in five; by default the short form, the
// period and the width in four digits each. The older relay answers its stage character and eleven '0'
// whatever the setting.
TEST_P(ProgramRunTest, PwmReadsAnswerInTheRelaysForm) {
    WriteProgram(BuildPwmProgram);
    m_owner.monitoring = TRUE; // the exchange leaves these reads to the caller while monitoring
    ASSERT_NE(Ask(Hand(10, "RU", {}), 6), "!");
    auto pwm = [&](const char* which) { return Ask(Hand(13, "BR", {{7, which}}), 63); };
    EXPECT_EQ(Force("I01", '1'), "");
    if (Older()) {
        EXPECT_EQ(pwm("P01"), "1" + std::string(11, '0'));
        m_relay.SetLongPwmReplies(true);
        EXPECT_EQ(Force("I02", '1'), "");
        EXPECT_EQ(pwm("P01"), "2" + std::string(11, '0'));
        return;
    }
    EXPECT_EQ(pwm("P01"), std::string("P01") + "1" + "0400" + "0100");
    EXPECT_EQ(pwm("P02"), std::string("P02") + "1" + "5678" + "1234");
    m_relay.SetLongPwmReplies(true);
    EXPECT_EQ(pwm("P01"), std::string("P01") + "1" + "00100" + "00400");
    EXPECT_EQ(Force("I02", '1'), "");
    EXPECT_EQ(pwm("P01"), std::string("P01") + "2" + "20000" + "30000");
    EXPECT_EQ(pwm("P02"), std::string("P02") + "1" + "01234" + "05678");
}

INSTANTIATE_TEST_SUITE_P(Transports, ProgramRunTest,
                         ::testing::Values(FbdRunCase{true, false}, FbdRunCase{false, false}, FbdRunCase{true, true}),
                         [](const ::testing::TestParamInfo<FbdRunCase>& info) {
                             return std::string(info.param.tcp ? "Tcp" : "Pty") + (info.param.older ? "Older" : "Newer");
                         });

// Without the link: a record the reader refuses leaves the relay running nothing, with the reason kept; the
// values tables of the newer relay answer from the running diagram.
TEST(ProgramRunnerTest, DamagedRecordRunsNothing) {
    ProgramBuilder p;
    BuildRunProgram(p);
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(CProgramImage(p.program, TestTarget(3.1f)).BuildRecords(frames, error));
    relayemu::Relay relay;
    for (const ImageFrame& f : frames)
        relay.HandleFrame(f.bytes);
    std::map<std::string, std::string> image = relay.Image();
    // The timer's record loses its digits.
    std::string& timer = image["DRB002"];
    for (size_t i = 6; i < timer.size(); ++i)
        if (timer[i] >= '0' && timer[i] <= '9')
            timer[i] = 'x';
    relayemu::FbdProgramRunner runner;
    runner.Start(image, relayemu::RunnerSetup{});
    EXPECT_NE(runner.BuildError(), "");
    EXPECT_EQ(runner.Answer("CRBFF"), std::string(65, '0'));
    EXPECT_EQ(runner.Answer("HRAT0104"), "AT0104" + std::string(24, '0'));
    EXPECT_EQ(runner.Answer("HRDR0501"), "DR0501000000");
    // Reads of the kept program stay the relay's: no answer from the runner.
    EXPECT_EQ(runner.Answer("HRDRD004"), std::nullopt);
    EXPECT_EQ(runner.Answer("DRB001"), std::nullopt);
    EXPECT_EQ(runner.Answer("BRR01"), std::nullopt);
    runner.Stop();
    EXPECT_EQ(runner.Answer("CRBFF"), std::nullopt);
}

} // namespace
