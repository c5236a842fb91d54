// QuarnLAD's monitor worker through the relay session's seat, against the relay emulator in ladder mode over
// loopback TCP: one worker at a time, a worker started after a reported failure sends nothing, firmware 2.5
// takes the older reader, results are applied on the window thread by the tick that joins the worker, and
// Monitor off joins the running worker and drops its result; a poll's states reach the view's run state on
// the window thread, with an input forced during the poll kept as forced.
#include "lad/view/MyThread.h"
#include "lad/view/ViewParts.h"

#include "tests/common/link/LinkFixture.h"

#include "platform/core/Clock.h"

#include <chrono>
#include <thread>

namespace lad::test {
namespace {

// A host that records what the session asks of the window, and on which thread.
class RecordingHost : public ILadRelayHost {
public:
    void RepaintView() override {
        ++repaints;
        onWindowThread = onWindowThread && platform::IsWindowThread();
    }
    int repaints = 0;
    bool onWindowThread = true;

    const CLadProgram* MonitorProgram() override { return &program; }
    const CLadRunState* MonitorRunState() override { return &state; }
    void TakeMonitorPoll(const CLadRunState& polled, const std::vector<transfer::ForcedInput>& forced) override {
        onWindowThread = onWindowThread && platform::IsWindowThread();
        transfer::TakePolledState(state, polled, forced);
        ++taken;
    }
    CLadProgram program;
    CLadRunState state;
    int taken = 0;
};

class LadWorkerTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        g_link.SetProgram(RelayProgram::Lad);
        m_relay.SetLadderMode(true);
        // A running relay whose element states the poll reads: I01 and every second input on.
        m_relay.SetRunning(true);
        for (char c : std::string("IXY"))
            m_relay.SetMonitorReply(std::string("CR") + c + "FF", "101010101010");
        m_relay.SetMonitorReply("CRQFF", "10000000");
        for (char c : std::string("MN"))
            m_relay.SetMonitorReply(std::string("CR") + c + "FF", std::string(63, '0'));
        for (char c : std::string("HTCGR"))
            m_relay.SetMonitorReply(std::string("CR") + c + "FF", std::string(31, '0'));
        m_relay.SetMonitorReply("CRSFF", "0");
        m_relay.SetMonitorReply("CRZFF", "0000");
        m_relay.SetMonitorReply("BRG01", std::string(32, '0'));
        m_relay.SetMonitorReply("HRAQ0104", std::string(30, '0'));
        m_relay.SetMonitorReply("HRAT0104", std::string(30, '0'));
        for (int m = 208; m <= 236; m += 4) {
            char key[16];
            std::snprintf(key, sizeof key, "HRDR%02X04", m);
            m_relay.SetMonitorReply(key, std::string(30, '0'));
        }
        m_host.program.BlankGrid();
        m_host.state.Reset(m_host.program);
        OpenLink(true);
        m_session.m_bMonitor = 1;
        m_session.m_bCommPoll = 1;
    }
    void TearDown() override {
        m_session.OnMonitor();
        LinkFixture::TearDown();
    }

    // Waits (generous deadline) until the session's worker has ended.
    bool WaitForWorkerEnd() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_session.m_worker.IsRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !m_session.m_worker.IsRunning();
    }

    RecordingHost m_host;
    CLadRelaySession m_session{m_host};
};

TEST_F(LadWorkerTest, ATickDuringARunningPollStartsNoSecondWorker) {
    // The relay answers late, and the link is held (as an exchange of the window thread would hold it) so the
    // first worker is surely still in its poll when the next ticks come.
    m_relay.InjectFault({relayemu::FaultKind::Delay, 1, "MR", 10});
    ASSERT_EQ(WaitForSingleObject(g_link.m_hLinkMutex, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(m_session.MonitorTick());
    EXPECT_TRUE(m_session.m_worker.IsRunning());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m_session.MonitorTick());
    EXPECT_EQ(m_session.m_worker.StartCount(), 1);
    EXPECT_EQ(m_session.m_nResultsApplied, 0);
    ReleaseMutex(g_link.m_hLinkMutex);
    ASSERT_TRUE(WaitForWorkerEnd());
    // The next tick joins it, applies its result and starts the next worker.
    EXPECT_TRUE(m_session.MonitorTick());
    EXPECT_EQ(m_session.m_nResultsApplied, 1);
    EXPECT_EQ(m_session.m_worker.StartCount(), 2);
    EXPECT_TRUE(m_session.m_lastResult.bPolled);
    EXPECT_FALSE(m_session.m_lastResult.bFailed);
    ASSERT_EQ(m_session.m_lastResult.replies.size(), 1u);
    EXPECT_EQ(m_session.m_lastResult.replies[0][5], 'M');
    EXPECT_TRUE(m_host.onWindowThread) << "the result is applied on the window thread";
}

TEST_F(LadWorkerTest, AWorkerStartedAfterAReportedFailureSendsNothing) {
    m_session.m_bMonitorFailed = 1;
    const int before = m_relay.RequestCount();
    ASSERT_TRUE(m_session.MonitorTick());
    ASSERT_TRUE(WaitForWorkerEnd());
    m_session.MonitorTick();
    EXPECT_EQ(m_relay.RequestCount(), before);
    EXPECT_EQ(m_session.m_nResultsApplied, 1);
    EXPECT_FALSE(m_session.m_lastResult.bPolled);
    EXPECT_EQ(m_session.m_lastResult.nExchanges, 0);
}

TEST_F(LadWorkerTest, TheFirmwareChoosesTheReader) {
    struct Case {
        float firmware;
        MonitorReader reader;
    };
    // A relay in STOP: each poll ends after its mode read, whatever the firmware.
    m_relay.SetRunning(false);
    for (const Case c : {Case{2.5f, MonitorReader::Older}, Case{2.4f, MonitorReader::Older},
                         Case{2.6f, MonitorReader::Newer}, Case{3.1f, MonitorReader::Newer}}) {
        m_session.OnMonitor();
        m_session.m_bMonitor = 1;
        m_session.m_fFirmwareVersion = c.firmware;
        ASSERT_TRUE(m_session.MonitorTick());
        ASSERT_TRUE(WaitForWorkerEnd());
        m_session.MonitorTick();
        EXPECT_EQ(m_session.m_lastResult.reader, c.reader) << c.firmware;
        EXPECT_TRUE(m_session.m_lastResult.bPolled);
    }
}

TEST_F(LadWorkerTest, MonitorOffJoinsTheWorkerAndDropsItsResult) {
    ASSERT_EQ(WaitForSingleObject(g_link.m_hLinkMutex, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(m_session.MonitorTick());
    CMyThread* pThread = m_session.m_worker.GetThread();
    ASSERT_NE(pThread, nullptr);
    // The worker still waits for the link when Monitor off comes; Monitor off waits for its poll to end.
    EXPECT_TRUE(m_session.m_worker.IsRunning());
    ReleaseMutex(g_link.m_hLinkMutex);
    m_session.OnMonitor();
    EXPECT_EQ(m_session.m_worker.GetThread(), nullptr);
    EXPECT_FALSE(m_session.m_worker.IsRunning());
    EXPECT_EQ(m_session.m_nResultsApplied, 0) << "dropped";
    EXPECT_EQ(m_session.m_bMonitor, 0);
    // A tick after Monitor off starts nothing.
    EXPECT_FALSE(m_session.MonitorTick());
    EXPECT_EQ(m_session.m_worker.StartCount(), 1);
}

TEST_F(LadWorkerTest, AFailedExchangeMarksTheSessionSoLaterWorkersSendNothing) {
    m_relay.InjectFault({relayemu::FaultKind::NoReply, -1, "", 0});
    ASSERT_TRUE(m_session.MonitorTick());
    ASSERT_TRUE(WaitForWorkerEnd());
    m_session.MonitorTick();
    EXPECT_TRUE(m_session.m_lastResult.bFailed);
    EXPECT_EQ(m_session.m_bMonitorFailed, 1) << "later workers send nothing";
    EXPECT_TRUE(m_session.m_lastResult.replies.empty());
}

TEST_F(LadWorkerTest, APollsStatesReachTheViewOnTheWindowThreadAndAForcedInputStaysForced) {
    ASSERT_TRUE(m_session.MonitorTick());
    // While the worker polls, the user forces I02 on (the relay's reply still says off).
    m_host.state.m_simI[1] = 1;
    m_session.NoteForced(kKindI, 1, 1);
    ASSERT_TRUE(WaitForWorkerEnd());
    m_session.MonitorTick();
    ASSERT_EQ(m_host.taken, 1);
    EXPECT_EQ(m_session.m_lastResult.end, transfer::MonitorPollEnd::Stored);
    EXPECT_EQ(m_host.state.m_simI[0], 1);
    EXPECT_EQ(m_host.state.m_simI[1], 1) << "forced after the poll began";
    EXPECT_EQ(m_host.state.m_simI[2], 1);
    EXPECT_EQ(m_host.state.m_simI[3], 0);
    EXPECT_EQ(m_host.state.m_simQ[0], 1);
    EXPECT_TRUE(m_host.onWindowThread);
    // The next poll brings I02 back as the relay has it.
    ASSERT_TRUE(WaitForWorkerEnd());
    m_session.MonitorTick();
    EXPECT_EQ(m_host.state.m_simI[1], 0);
}

} // namespace
} // namespace lad::test
