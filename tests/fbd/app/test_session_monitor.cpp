// The relay session's online monitor against the emulated relay running a program (over loopback TCP and the
// pseudo-terminal): Monitor starts the relay's program, the link poll's ticks start the worker and take over
// what it read, so the program's blocks show the states and values the relay's program holds after inputs
// were forced; Quit joins the worker without a spin and leaves the relay running; Monitor off stops it; the
// refusals show their text and send nothing further; a garbled reply during monitoring ends it with its
// message and the link works again at once. The session is driven without a window: its host records the
// timers, texts and posts, and the test plays the timer hub and the main frame.
#include "fbd/app/shell/ShellIds.h"
#include "fbd/app/shell/ViewParts.h"
#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/link/MyThread.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageOld.h"
#include "tests/common/link/LinkFixture.h"
#include "tests/fbd/link/image/ImageTestSupport.h"
#include "tools/relay-emulator/run/FbdProgramRunner.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <mutex>

using namespace fbd;
using namespace fbd::image;
using namespace fbd::image::test;

namespace {

class RecordingRelayHost : public IRelayHost {
public:
    void SetPartTimer(UINT nId, UINT nElapse) override { timers[nId] = nElapse; }
    void KillPartTimer(UINT nId) override { timers.erase(nId); }
    void HideProgressWindow() override {}
    void RepaintView() override { ++repaints; }
    int DocStationId() override { return 1; }
    void SetDocStation(int) override {}
    void ShowMessageDialog(const CString& s) override { messages.emplace_back(s.GetString()); }
    void ShowNotice(const CString& s) override { notices.emplace_back(s.GetString()); }
    BOOL AskQuestion(const CString& s) override {
        questions.emplace_back(s.GetString());
        return answer;
    }
    BOOL RunStationSearch(int, int, BOOL, int&) override { return FALSE; }
    void PostToMainFrame(UINT message, WPARAM wParam, LPARAM) override {
        std::lock_guard<std::mutex> lock(mutex);
        posts.push_back(message);
        if (message == CRelayProtocol::kMsgShowText && wParam) {
            CString* text = reinterpret_cast<CString*>(wParam);
            postedTexts.emplace_back(text->GetString());
            delete text;
        }
    }
    void SetFrameStatusPane(int nPane, const CString& s) override { panes[nPane] = s.GetString(); }
    std::vector<UINT> Posts() {
        std::lock_guard<std::mutex> lock(mutex);
        return posts;
    }

    std::map<UINT, UINT> timers;
    std::vector<std::string> messages, questions, postedTexts, notices;
    std::map<int, std::string> panes;
    BOOL answer = FALSE;
    int repaints = 0;
    std::mutex mutex;
    std::vector<UINT> posts;
};

// I01 AND I02 (B001) starts an on-delay timer (B002, timer 1, 2.00 s) driving Q01 and counts on a counter
// (B003, counter 2, preset 3, reset by I03) driving M01; Q02 follows the AND.
void BuildMonitoredProgram(ProgramBuilder& p) {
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

struct SessionCase {
    bool tcp;
    bool older;
};

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

class SessionMonitorTest : public LinkFixture, public ::testing::WithParamInterface<SessionCase> {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        const bool older = GetParam().older;
        BuildMonitoredProgram(m_builder);
        // The relay keeps the program a Write of it leaves.
        std::vector<ImageFrame> frames;
        ImageError error;
        ASSERT_TRUE(older ? CProgramImageOld(m_builder.program, TestTarget(2.1f)).BuildRecords(frames, error)
                          : CProgramImage(m_builder.program, TestTarget(3.1f)).BuildRecords(frames, error));
        for (const ImageFrame& f : frames)
            ASSERT_NE(m_relay.HandleFrame(f.bytes).bytes.substr(0, 2), std::string("\x02%")) << Show(f.bytes);
        m_relay.SetFirmware(older ? "2.1" : "3.1");
        m_runner = std::make_shared<relayemu::FbdProgramRunner>();
        m_relay.SetProgramRunner(m_runner);
        m_relay.SetRunClock([this] { return m_base + std::chrono::milliseconds(m_runMs.load()); });
        m_relay.ClearLog();
        OpenLink(GetParam().tcp);
        SessionOnTheBuiltProgram();
    }

    // A linked session on the program the builder holds now (a test that adds blocks takes it again).
    void SessionOnTheBuiltProgram() {
        const bool older = GetParam().older;
        m_session.reset();
        m_program = std::make_unique<CFbdProgram>(m_builder.program);
        m_session = std::make_unique<CRelaySession>(*m_program, m_host);
        m_session->m_bLinked = 1;
        m_session->m_fFirmwareVersion = older ? 2.1f : 3.1f;
        m_session->m_strFirmwareText = older ? "2.1" : "3.1";
    }

    void TearDown() override {
        m_session.reset();
        LinkFixture::TearDown();
    }

    CItemBase* Block(const char* symbol) {
        for (CItemBase* p : m_program->m_blockList.m_blocks)
            if (p->m_strSymbol == symbol)
                return p;
        return nullptr;
    }
    int Value(const char* symbol) { return Block(symbol)->m_nValue; }

    // Waits (generously) until the running poll has ended.
    bool WorkerEnds() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_session->m_monitorWorker.IsRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !m_session->m_monitorWorker.IsRunning();
    }

    // One monitor cycle as the timer hub runs it: a tick starts the worker, the next (after it ended) takes
    // over what it read.
    void PollOnce() {
        m_session->OnTimer(kTimerLinkPoll);
        ASSERT_TRUE(WorkerEnds());
        m_session->OnTimer(kTimerLinkPoll);
        ASSERT_TRUE(WorkerEnds());
    }

    void StartMonitor() {
        m_host.answer = FALSE; // keep the diagram
        m_session->OnMonitor();
        ASSERT_EQ(m_session->m_bMonitoring, 1);
        EXPECT_TRUE(m_host.timers.count(kTimerMonitorStart));
        m_session->OnTimer(kTimerMonitorStart);
        EXPECT_EQ(m_host.timers[kTimerLinkPoll], 400u);
        EXPECT_EQ(m_host.timers[kTimerMonitorRedraw], 800u);
        EXPECT_EQ(m_host.timers[kTimerMonitorRedraw2], 4000u);
    }

    // The relay's request letters and data (from byte 5) after position `from` of its log.
    std::vector<std::string> Requests(size_t from = 0) {
        const auto log = m_relay.Log();
        return relayemu::LoggedRequestBodies(
            {log.begin() + (std::ptrdiff_t)std::min(from, log.size()), log.end()});
    }

    ProgramBuilder m_builder;
    RecordingRelayHost m_host;
    std::unique_ptr<CFbdProgram> m_program;
    std::unique_ptr<CRelaySession> m_session;
    std::shared_ptr<relayemu::FbdProgramRunner> m_runner;
    std::chrono::steady_clock::time_point m_base = std::chrono::steady_clock::now();
    std::atomic<long long> m_runMs{0};
};

TEST_P(SessionMonitorTest, MonitorShowsWhatTheRelaysProgramHolds) {
    ASSERT_FALSE(m_relay.Running());
    StartMonitor();
    // The relay's program was started (RU) and the question to read was asked.
    EXPECT_TRUE(m_relay.Running());
    EXPECT_EQ(m_host.questions, std::vector<std::string>{"Do you want to read program from Module ?"});
    EXPECT_EQ(m_host.panes[2], "Run");

    // Nothing forced: everything off.
    PollOnce();
    EXPECT_EQ(Value("B001"), 0);
    EXPECT_EQ(Value("Q02"), 0);

    // I01 and I02 forced on: the AND, Q02 and the counter's first count show at the next poll.
    m_session->ForceElement("I01", 1);
    m_session->ForceElement("I02", 1);
    EXPECT_EQ(m_host.timers[kTimerLinkPoll], 400u); // re-armed after each forcing
    PollOnce();
    EXPECT_EQ(Value("I01"), 1);
    EXPECT_EQ(Value("I02"), 1);
    EXPECT_EQ(m_program->m_ioState.I[0], 1);
    EXPECT_EQ(Value("B001"), 1);
    EXPECT_EQ(Value("Q02"), 1);
    EXPECT_EQ(Value("Q01"), 0);
    EXPECT_EQ(dynamic_cast<CCounter*>(Block("B003"))->m_nCurValue, 1);

    // The relay's timer runs out after 2 s of its clock: Q01 on, the timer shows its preset reached.
    m_runMs += 2400;
    PollOnce();
    EXPECT_EQ(Value("B002"), 1);
    EXPECT_EQ(Value("Q01"), 1);
    EXPECT_EQ(m_program->m_ioState.Q[0], 1);
    EXPECT_FLOAT_EQ(dynamic_cast<CTimer*>(Block("B002"))->m_fCurValue1, 2.0f);
    // A link shows its source's value on the next tick.
    m_session->OnTimer(kTimerLinkPoll);
    ASSERT_TRUE(WorkerEnds());
    for (const LinkRecord& l : m_program->m_linkTable.m_links)
        if (l.m_strFrom == "B001") {
            EXPECT_EQ(l.m_nValue, 1);
        }

    // Monitor off: the worker is joined, the values are cleared and "ST" stops the relay.
    m_session->OnMonitor();
    EXPECT_EQ(m_session->m_bMonitoring, 0);
    EXPECT_EQ(m_session->m_monitorWorker.GetThread(), nullptr);
    EXPECT_EQ(Value("Q01"), 0);
    EXPECT_FALSE(m_relay.Running());
    EXPECT_EQ(m_host.panes[2], "Stop");
    EXPECT_FALSE(m_host.timers.count(kTimerMonitorRedraw));
}

// Two PWM outputs of the relay's program, enabled by I01 (P01's stage following I02: stage 1 a width of 100
// in 400, stage 2 20000 in 30000; P02 at stage 1, 1234 in 5678), monitored on a relay that answers its PWM
// reads in the long form. The newer relay's stage, period (T) and width (t) are what the blocks show; the
// older relay (one PWM output) reports P01's stage only, and the block shows its own period and width for it.
TEST_P(SessionMonitorTest, PwmOutputsShowTheRelaysStageAndTimesFromTheLongReply) {
    CPWM& w1 = m_builder.Add<CPWM>(11, "P01");
    w1.m_nMode = 1, w1.m_nOutput = 1;
    w1.m_nWidth[0] = 100, w1.m_nPeriod[0] = 400, w1.m_nWidth[1] = 20000, w1.m_nPeriod[1] = 30000;
    m_builder.In("P01", "1", "I01");
    m_builder.In("P01", "2", "I02");
    CPWM& w2 = m_builder.Add<CPWM>(11, "P02");
    w2.m_nMode = 1, w2.m_nOutput = 2, w2.m_nWidth[0] = 1234, w2.m_nPeriod[0] = 5678;
    m_builder.In("P02", "1", "I01");
    std::vector<ImageFrame> frames;
    ImageError error;
    const bool older = GetParam().older;
    ASSERT_TRUE(older ? CProgramImageOld(m_builder.program, TestTarget(2.1f)).BuildRecords(frames, error)
                      : CProgramImage(m_builder.program, TestTarget(3.1f)).BuildRecords(frames, error))
        << error.strText.GetString();
    for (const ImageFrame& f : frames)
        ASSERT_NE(m_relay.HandleFrame(f.bytes).bytes.substr(0, 2), std::string("\x02%")) << Show(f.bytes);
    m_relay.SetLongPwmReplies(true);
    SessionOnTheBuiltProgram();
    auto* p1 = dynamic_cast<CPWM*>(Block("P01"));
    auto* p2 = dynamic_cast<CPWM*>(Block("P02"));
    ASSERT_TRUE(p1 && p2);

    StartMonitor();
    m_session->ForceElement("I01", 1);
    m_session->ForceElement("I02", 1);
    PollOnce();
    EXPECT_EQ(p1->ShownStage(), 1);
    EXPECT_EQ(p1->m_nLivePeriod, 30000);
    EXPECT_EQ(p1->m_nLiveWidth, 20000);
    if (!older) { // the older relay has one PWM output
        EXPECT_EQ(p2->ShownStage(), 0);
        EXPECT_EQ(p2->m_nLivePeriod, 5678);
        EXPECT_EQ(p2->m_nLiveWidth, 1234);
    }

    m_session->ForceElement("I02", 0);
    PollOnce();
    EXPECT_EQ(p1->ShownStage(), 0);
    EXPECT_EQ(p1->m_nLivePeriod, 400);
    EXPECT_EQ(p1->m_nLiveWidth, 100);
    m_session->QuitMonitor();
}

TEST_P(SessionMonitorTest, QuitJoinsTheWorkerWithoutSpinning) {
    StartMonitor();
    m_session->ForceElement("I01", 1);
    m_session->ForceElement("I02", 1);
    PollOnce();
    ASSERT_EQ(Value("Q02"), 1);
    // The next poll is held up by a slow relay; Quit waits for it by a join.
    m_relay.InjectFault({relayemu::FaultKind::Delay, 1, "CRI", 400});
    const size_t logFrom = m_relay.Log().size();
    m_session->OnTimer(kTimerLinkPoll);
    ASSERT_NE(m_session->m_monitorWorker.GetThread(), nullptr);
    const double cpu0 = ThreadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    m_session->QuitMonitor();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = ThreadCpuSeconds() - cpu0;
    EXPECT_EQ(m_session->m_monitorWorker.GetThread(), nullptr);
    // Waiting cost the window thread next to no processor time: a spin would have used most of the wait.
    if (wall > 0.2) {
        EXPECT_LT(cpu, wall / 2) << "wall " << wall << " s";
    }
    EXPECT_EQ(m_session->m_bMonitoring, 0);
    EXPECT_EQ(Value("Q02"), 0);
    EXPECT_EQ(m_program->m_ioState.I[0], 0);
    // Quit leaves the relay running and sends no "ST"; the link poll runs on.
    EXPECT_TRUE(m_relay.Running());
    for (const std::string& r : Requests(logFrom))
        EXPECT_NE(r.substr(0, 2), "ST");
    EXPECT_TRUE(m_host.timers.count(kTimerLinkPoll));
    EXPECT_FALSE(m_host.timers.count(kTimerMonitorRedraw));
}

TEST_P(SessionMonitorTest, GarbledReplyEndsMonitoringAndTheLinkWorksAgain) {
    StartMonitor();
    PollOnce();
    // Every area read of the I inputs comes back with a wrong checksum: the worker's exchange gives up.
    m_relay.InjectFault({relayemu::FaultKind::BadChecksum, -1, "CRI", 0});
    m_session->OnTimer(kTimerLinkPoll);
    ASSERT_TRUE(WorkerEnds());
    const auto posts = m_host.Posts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0], CRelayProtocol::kMsgStopMonitor);
    EXPECT_EQ(m_host.postedTexts, std::vector<std::string>{"Communication Error!!!"});
    EXPECT_TRUE(m_host.messages.empty()); // the worker opened no dialog
    // The main frame ends monitoring on the post: no "ST" goes to a link that just failed.
    const size_t logFrom = m_relay.Log().size();
    m_session->OnMonitor();
    EXPECT_EQ(m_session->m_bMonitoring, 0);
    EXPECT_EQ(m_session->m_bLinkFailed, 1);
    EXPECT_TRUE(Requests(logFrom).empty());
    // The link is still open and answers at once.
    m_relay.ClearFaults();
    EXPECT_TRUE(m_session->StopRelayProgram());
    EXPECT_FALSE(m_relay.Running());
    // Monitoring starts again and clears the failure.
    StartMonitor();
    EXPECT_EQ(m_session->m_bLinkFailed, 0);
    PollOnce();
    EXPECT_EQ(Value("Q02"), 0);
}

// The relay left RUN (stopped at its own keys): the poll asks the main frame to end monitoring. A relay above
// firmware 2.5 counts as a failed link, so the end of monitoring sends it no "ST"; an older relay does not,
// and the end of monitoring stops its program with "ST" as Monitor off does.
TEST_P(SessionMonitorTest, RelayLeavingRunEndsMonitoring) {
    const bool older = GetParam().older;
    StartMonitor();
    m_relay.SetRunning(false);
    m_session->OnTimer(kTimerLinkPoll);
    ASSERT_TRUE(WorkerEnds());
    EXPECT_EQ(m_host.Posts(), std::vector<UINT>{CRelayProtocol::kMsgStopMonitor});
    // The main frame's answer to the post: Monitor off.
    const size_t logFrom = m_relay.Log().size();
    m_session->OnMonitor();
    EXPECT_EQ(m_session->m_bMonitoring, 0);
    EXPECT_EQ(m_session->m_bLinkFailed, older ? 0 : 1);
    const std::vector<std::string> sent = Requests(logFrom);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string("ST")), older ? 1 : 0);
}

TEST_P(SessionMonitorTest, RefusalsShowTheirTextAndSendNothingFurther) {
    // A relay in ladder mode: the settings read, then the text.
    m_relay.SetLadderMode(true);
    m_session->OnMonitor();
    EXPECT_EQ(m_host.messages, std::vector<std::string>{"Ladder mode !!!\nCan not read program from module."});
    EXPECT_EQ(Requests(), std::vector<std::string>{"SR"});
    EXPECT_EQ(m_session->m_bMonitoring, 0);

    // A relay with a password that refuses the project's: the read is not started, nothing is sent after
    // the password, the relay stays stopped.
    m_relay.SetLadderMode(false);
    m_relay.SetPassword(0x1234);
    m_program->m_nPassword = 0x1111;
    m_host.messages.clear();
    m_relay.ClearLog();
    m_host.answer = TRUE;
    m_session->OnMonitor();
    EXPECT_EQ(m_host.messages, std::vector<std::string>{"Password error!!!"});
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "SR");
    EXPECT_EQ(sent[1], "MR");
    EXPECT_EQ(sent[2].substr(0, 2), "PA");
    EXPECT_EQ(m_session->m_bUploading, 0);
    EXPECT_EQ(m_session->m_bMonitoring, 0);
    EXPECT_FALSE(m_relay.Running());
    EXPECT_EQ(m_program->m_blockList.Size(), m_builder.program.m_blockList.Size());
}

// Only a '1' in the password reply refuses the project's password: any other byte lets the read go on
// without the prompt, and the project keeps its password; a '1' brings the prompt (refused here).
TEST_P(SessionMonitorTest, OnlyAOneInThePasswordReplyBringsThePrompt) {
    m_relay.SetPassword(0x1234);
    m_program->m_nPassword = 0x1111;
    struct Case {
        const char* reply;
        bool refused;
    };
    for (const Case& c : {Case{"2", false}, Case{"0", false}, Case{"1", true}}) {
        SCOPED_TRACE(c.reply);
        const std::string answer = c.reply;
        m_relay.RegisterCommand({"PA", 14, 11, false, false, false,
                                 [answer](relayemu::RelayState&, const std::string&) {
                                     return relayemu::Reply::Data(answer);
                                 }});
        SessionOnTheBuiltProgram();
        m_program->m_nPassword = 0x1111;
        m_host.messages.clear();
        m_host.timers.clear();
        m_relay.ClearLog();
        m_host.answer = TRUE;
        m_session->OnMonitor();
        const auto sent = Requests();
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(sent[2].substr(0, 2), "PA");
        if (c.refused) {
            EXPECT_EQ(m_host.messages, std::vector<std::string>{"Password error!!!"});
            EXPECT_EQ(sent.size(), 3u);
            EXPECT_EQ(m_session->m_bUploading, 0);
            EXPECT_EQ(m_session->m_bMonitoring, 0);
        } else {
            EXPECT_TRUE(m_host.messages.empty());
            EXPECT_EQ(m_session->m_bUploading, 1);
            EXPECT_EQ(m_host.timers[kTimerUpload], 200u);
            EXPECT_EQ(m_session->m_bMonitoring, 1);
            EXPECT_EQ(m_program->m_nPassword, 0x1111);
        }
    }
}

TEST_P(SessionMonitorTest, StopOfALinkedRelaySendsOneStFrame) {
    m_relay.SetRunning(true);
    EXPECT_TRUE(m_session->StopRelayProgram());
    EXPECT_FALSE(m_relay.Running());
    EXPECT_EQ(Requests(), std::vector<std::string>{"ST"});
}

TEST_P(SessionMonitorTest, ForcingSendsTheElementsFirstThreeCharacters) {
    m_session->ForceElement("Q01", 1);
    m_session->ForceElement("M0A5", 0);
    // A name that is not an element goes nowhere.
    m_session->ForceElement("I0", 1);
    m_session->ForceElement("I\x03" "1", 1);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"CWQ011", "CWM0A0"}));
}

TEST_P(SessionMonitorTest, LinkPollReadsTheFirmwareAndRestsDuringATransfer) {
    struct Case {
        const char* firmware;
        std::vector<std::string> sent;
        float version;
        const char* text;
    } cases[] = {
        {"2.5", {"BRR01", "MR"}, 2.5f, "2.5"},
        {"3.0", {"BRR01", "MR"}, 3.0f, "3.0"},
        {"3.12", {"BRR01", "MR", "SRV"}, 3.12f, "3.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        m_relay.SetFirmware(c.firmware);
        m_relay.ClearLog();
        m_session->OnTimer(kTimerLinkPoll);
        EXPECT_EQ(Requests(), c.sent);
        EXPECT_NEAR(m_session->m_fFirmwareVersion, c.version, 0.001f);
        EXPECT_EQ(std::string(m_session->m_strFirmwareText.GetString()), c.text);
    }
    // A Read or a Write under way: the tick sends nothing.
    m_relay.ClearLog();
    m_session->m_bUploading = 1;
    m_session->OnTimer(kTimerLinkPoll);
    m_session->m_bUploading = 0;
    m_session->m_bDownloading = 1;
    m_session->OnTimer(kTimerLinkPoll);
    EXPECT_TRUE(Requests().empty());
}

TEST_P(SessionMonitorTest, NoSecondWorkerWhileAPollRuns) {
    StartMonitor();
    m_relay.InjectFault({relayemu::FaultKind::Delay, 1, "CRB", 300});
    m_session->OnTimer(kTimerLinkPoll);
    CMyThread* first = m_session->m_monitorWorker.GetThread();
    ASSERT_NE(first, nullptr);
    // Ticks while it runs start nothing new.
    m_session->OnTimer(kTimerLinkPoll);
    if (m_session->m_monitorWorker.IsRunning()) {
        EXPECT_EQ(m_session->m_monitorWorker.GetThread(), first);
    }
    ASSERT_TRUE(WorkerEnds());
    m_session->QuitMonitor();
}

TEST_P(SessionMonitorTest, TheReadOfferAndAWriteThatStoppedTheRelay) {
    // Right after a Write stopped the relay: no question, the diagram stays, RU goes out at once.
    m_session->m_bStoppedForWrite = 1;
    m_session->OnMonitor();
    EXPECT_TRUE(m_host.questions.empty());
    EXPECT_EQ(m_session->m_bStoppedForWrite, 0);
    EXPECT_EQ(m_session->m_bUploading, 0);
    EXPECT_TRUE(m_relay.Running());
    EXPECT_EQ(Requests().back(), "RU");
    m_session->OnMonitor();
    EXPECT_FALSE(m_relay.Running());

    // The offer accepted (no password): the Read's one-shot is armed, and RU waits for its own one-shot.
    m_relay.ClearLog();
    m_host.answer = TRUE;
    m_session->OnMonitor();
    EXPECT_EQ(m_host.questions.size(), 1u);
    EXPECT_EQ(m_session->m_bUploading, 1);
    EXPECT_EQ(m_host.timers[kTimerUpload], 200u);
    EXPECT_EQ(m_host.timers[kTimerRunStart], 400u);
    EXPECT_FALSE(m_relay.Running());
    m_session->OnTimer(kTimerRunStart);
    EXPECT_FALSE(m_host.timers.count(kTimerRunStart));
    EXPECT_TRUE(m_relay.Running());
    EXPECT_EQ(Requests().back(), "RU");
}

// The parameters of the monitored program: a comparator the PC's diagram feeds from the counter's count takes
// its operand and reference from that count, its unlinked operand from its constant on the newer relay (the older
// one leaves it); on the older relay the
// presets without a source come from the relay's own block records ("DRB"), the newer poll asks for none.
TEST_P(SessionMonitorTest, ParametersFromLinkedSourcesAndTheRelaysBlockRecords) {
    // The PC's diagram only (the relay keeps what SetUp wrote): B010, comparator mode 0, Ax and the reference
    // from the counter B003, Ay the constant 1.5.
    CAnalogCompare& cmp = m_builder.Add<CAnalogCompare>(23, "B010");
    cmp.m_nMode = 0, cmp.m_nPinCount = 5, cmp.m_fPreValue2 = 1.5f, cmp.m_fRefValue = 7.0f;
    m_builder.In("B010", "1", "B001");
    m_builder.In("B010", "2", "B003");
    m_builder.Free("B010", "3");
    m_builder.In("B010", "4", "B003");
    m_builder.Out("B010");
    SessionOnTheBuiltProgram();
    // Presets the relay does not hold: the older poll puts the relay's back.
    auto* timer = dynamic_cast<CTimer*>(Block("B002"));
    auto* counter = dynamic_cast<CCounter*>(Block("B003"));
    timer->m_fPreset1 = 9.0f;
    counter->m_nPreset = 7;

    StartMonitor();
    m_session->ForceElement("I01", 1);
    m_session->ForceElement("I02", 1);
    const size_t logFrom = m_relay.Log().size();
    PollOnce();
    ASSERT_EQ(counter->m_nCurValue, 1);
    auto* c = dynamic_cast<CAnalogCompare*>(Block("B010"));
    // The working operands: Ax from its source; Ay, unlinked, the constant on the newer relay, and on the older
    // one (which reports no operand) left as it was; the constant stays as set.
    EXPECT_FLOAT_EQ(c->m_fCurValue1, 0.01f);
    EXPECT_FLOAT_EQ(c->m_fCurValue2, GetParam().older ? 0.0f : 1.5f);
    EXPECT_FLOAT_EQ(c->m_fPreValue1, 0.0f);
    EXPECT_FLOAT_EQ(c->m_fPreValue2, 1.5f);
    EXPECT_FLOAT_EQ(c->m_fRefValue, 0.01f);
    int blockReads = 0;
    for (const std::string& r : Requests(logFrom))
        blockReads += r.rfind("DRB", 0) == 0;
    if (GetParam().older) {
        EXPECT_FLOAT_EQ(timer->m_fPreset1, 2.0f);
        EXPECT_EQ(counter->m_nPreset, 3);
        EXPECT_GE(blockReads, 2);
    } else {
        EXPECT_FLOAT_EQ(timer->m_fPreset1, 9.0f);
        EXPECT_EQ(counter->m_nPreset, 7);
        EXPECT_EQ(blockReads, 0);
    }

    // The next count reaches the comparator at the next poll.
    m_session->ForceElement("I02", 0);
    PollOnce();
    m_session->ForceElement("I02", 1);
    PollOnce();
    EXPECT_EQ(counter->m_nCurValue, 2);
    EXPECT_FLOAT_EQ(c->m_fCurValue1, 0.02f);
    EXPECT_FLOAT_EQ(c->m_fRefValue, 0.02f);
    m_session->QuitMonitor();
}

// A source below zero: V01 at the relay's A01 feeds the operand Ax and the reference of a comparator in mode 3
// (Ax against the reference alone) and the preset of an on-delay timer (time base 0.01 s). Gain 10, offset -5
// at 0.00 V is -5.00 (-500 hundredths); gain 1, offset -1 at 0.99 V is -0.01, the one hundredth below zero. The
// newer relay takes the comparator's Ax as the source gives it and bounds the reference and the preset to
// their ranges (0.00); the older relay bounds none of them, and asks for no block record of a linked pin. (On
// the older relay a source at -0.01 counts as one without a value: the test below.)
TEST_P(SessionMonitorTest, ANegativeSourceReachesTheParametersAsTheRelayTakesIt) {
    struct Case {
        int gain, offset;
        const char* a01;
        float value;
        const char* text;
    };
    m_builder.Add(33, "V01");
    m_builder.Out("V01");
    CAnalogCompare& cmp = m_builder.Add<CAnalogCompare>(23, "B010");
    cmp.m_nMode = 3, cmp.m_nPinCount = 4, cmp.m_fRefValue = 7.0f;
    m_builder.In("B010", "1", "B001");
    m_builder.In("B010", "2", "V01");
    m_builder.In("B010", "3", "V01");
    m_builder.Out("B010");
    CTimer& t = m_builder.Add<CTimer>(20, "B011");
    t.m_nMode = 0, t.m_nPinCount = 4, t.m_nTimerNo = 5, t.m_nTimeBase1 = 0, t.m_fPreset1 = 3.0f;
    m_builder.In("B011", "1", "B001");
    m_builder.In("B011", "2", "V01");
    m_builder.Out("B011");
    const Case cases[] = {{10, -5, "0000", -5.0f, "-5.00"}, {1, -1, "0099", -0.01f, "-0.01"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        if (GetParam().older && k.value > -0.02f)
            continue;
        m_builder.program.m_analogGain[0] = k.gain;
        m_builder.program.m_analogOffset[0] = k.offset;
        m_builder.program.m_analogOffsetPos[0] = 0;
        SessionOnTheBuiltProgram();
        m_relay.SetMonitorReply("BRG01", std::string(k.a01) + std::string(28, '0'));

        StartMonitor();
        const size_t logFrom = m_relay.Log().size();
        PollOnce();
        auto* c = dynamic_cast<CAnalogCompare*>(Block("B010"));
        auto* timer = dynamic_cast<CTimer*>(Block("B011"));
        EXPECT_NEAR(c->m_fCurValue1, k.value, 1e-4f);
        const float bounded = GetParam().older ? k.value : 0.0f;
        EXPECT_NEAR(c->m_fRefValue, bounded, 1e-4f);
        EXPECT_NEAR(timer->m_fPreset1, bounded, 1e-4f);
        for (const std::string& r : Requests(logFrom))
            EXPECT_TRUE(r != "DRB10" && r != "DRB11") << r;
        // The block's parameter text shows Ax as compared.
        c->BuildText();
        EXPECT_NE(std::string(c->m_strText3).find(k.text), std::string::npos) << c->m_strText3.GetString();
        m_session->QuitMonitor();
    }
}

// The older relay's poll takes a source's value only when it is not -1. The relay holds a comparator in mode 3
// (reference 7.00) and an on-delay timer (preset 3.00 s, base 0.01 s) with constants; on the PC their Ax, their
// reference and the timer's preset are linked to V01 (gain 1, offset -1). At the relay's 0.00 V V01 is -1.00,
// which they follow; at 0.99 V it is -0.01, read as -1, which is no value: Ax stays at -1.00, and the reference
// and the preset are read from the relay's block records (DRB10, DRB11).
TEST_P(SessionMonitorTest, TheOlderRelayTakesASourceAtMinusOneHundredthAsNoValue) {
    if (!GetParam().older)
        GTEST_SKIP() << "the newer relay takes -0.01 as a value";
    m_builder.Add(33, "V01");
    const int v01 = m_builder.Out("V01");
    CAnalogCompare& cmp = m_builder.Add<CAnalogCompare>(23, "B010");
    cmp.m_nMode = 3, cmp.m_nPinCount = 4, cmp.m_nBlockNo = 1, cmp.m_fRefValue = 7.0f;
    m_builder.In("B010", "1", "B001");
    m_builder.Free("B010", "2");
    m_builder.Free("B010", "3");
    m_builder.Out("B010");
    CTimer& t = m_builder.Add<CTimer>(20, "B011");
    t.m_nMode = 0, t.m_nPinCount = 4, t.m_nTimerNo = 5, t.m_nTimeBase1 = 0, t.m_fPreset1 = 3.0f;
    m_builder.In("B011", "1", "B001");
    m_builder.Free("B011", "2");
    m_builder.Out("B011");
    m_builder.program.m_analogGain[0] = 1;
    m_builder.program.m_analogOffset[0] = -1;
    m_builder.program.m_analogOffsetPos[0] = 0;
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(CProgramImageOld(m_builder.program, TestTarget(2.1f)).BuildRecords(frames, error))
        << error.strText.GetString();
    for (const ImageFrame& f : frames)
        ASSERT_NE(m_relay.HandleFrame(f.bytes).bytes.substr(0, 2), std::string("\x02%")) << Show(f.bytes);
    // The PC's diagram links the three parameters to V01.
    int linkedPins = 0;
    for (PinRecord& pin : m_builder.program.m_pinTable.m_pins) {
        const bool comparatorPin =
            pin.m_strBlockSymbol == "B010" && (pin.m_strPinNo == "2" || pin.m_strPinNo == "3");
        const bool timerPin = pin.m_strBlockSymbol == "B011" && pin.m_strPinNo == "2";
        if (pin.m_nPinKind == 0 && (comparatorPin || timerPin)) {
            pin.m_strConnection = "V01";
            pin.m_nSourceId = v01;
            ++linkedPins;
        }
    }
    ASSERT_EQ(linkedPins, 3);
    SessionOnTheBuiltProgram();
    auto* c = dynamic_cast<CAnalogCompare*>(Block("B010"));
    auto* timer = dynamic_cast<CTimer*>(Block("B011"));
    ASSERT_TRUE(c && timer);
    auto blockReads = [&](size_t from) {
        std::vector<std::string> reads;
        for (const std::string& r : Requests(from))
            if (r.rfind("DRB", 0) == 0)
                reads.push_back(r);
        return reads;
    };

    m_relay.SetMonitorReply("BRG01", std::string(32, '0'));
    StartMonitor();
    size_t logFrom = m_relay.Log().size();
    PollOnce();
    EXPECT_NEAR(c->m_fCurValue1, -1.0f, 1e-4f);
    EXPECT_NEAR(c->m_fRefValue, -1.0f, 1e-4f);
    EXPECT_NEAR(timer->m_fPreset1, -1.0f, 1e-4f);
    for (const std::string& r : blockReads(logFrom))
        EXPECT_TRUE(r != "DRB10" && r != "DRB11") << r;

    // The poll reads the inputs before it looks at the sources, so the very poll that brings 0.99 V finds V01
    // without a value and asks for the two records, and what it read is shown once it is taken over.
    m_relay.SetMonitorReply("BRG01", "0099" + std::string(28, '0'));
    logFrom = m_relay.Log().size();
    m_session->OnTimer(kTimerLinkPoll);
    ASSERT_TRUE(WorkerEnds());
    const std::vector<std::string> firstReads = blockReads(logFrom);
    EXPECT_NE(std::find(firstReads.begin(), firstReads.end(), "DRB10"), firstReads.end());
    EXPECT_NE(std::find(firstReads.begin(), firstReads.end(), "DRB11"), firstReads.end());
    m_session->OnTimer(kTimerLinkPoll);
    ASSERT_TRUE(WorkerEnds());
    EXPECT_NEAR(c->m_fCurValue1, -1.0f, 1e-4f);
    EXPECT_NEAR(c->m_fRefValue, 7.0f, 1e-4f);
    EXPECT_NEAR(timer->m_fPreset1, 3.0f, 1e-4f);
    m_session->QuitMonitor();
}

// A comparator operand linked to a source that gives no value (the AND B001, a bit): the newer relay's poll
// reads it as -1, so the working operand is 0.00 in the modes of two operands (bounded) and -0.01 in the others
// (taken as it comes), never the constant as set, which stays beside it.
TEST_P(SessionMonitorTest, AComparatorOperandFromASourceWithoutAValueReadsMinusOne) {
    if (GetParam().older)
        GTEST_SKIP() << "the older poll leaves an operand without a value as it was";
    struct Case {
        const char* symbol;
        int mode;
        float ax, ay; // expected working operands
    } const cases[] = {
        {"B010", 0, 0.0f, 0.0f}, {"B011", 2, 0.0f, 0.0f}, {"B012", 5, 0.0f, 0.0f}, {"B013", 3, -0.01f, 2.5f},
        {"B014", 7, -0.01f, 2.5f},
    };
    for (const Case& k : cases) {
        CAnalogCompare& cmp = m_builder.Add<CAnalogCompare>(23, k.symbol);
        cmp.m_nMode = k.mode, cmp.m_nPinCount = 5, cmp.m_fPreValue1 = 4.5f, cmp.m_fPreValue2 = 2.5f;
        cmp.m_fCurValue2 = 2.5f, cmp.m_fRefValue = 7.0f;
        m_builder.In(k.symbol, "1", "I01");
        m_builder.In(k.symbol, "2", "B001");
        m_builder.In(k.symbol, "3", "B001");
        m_builder.Out(k.symbol);
    }
    SessionOnTheBuiltProgram();
    StartMonitor();
    PollOnce();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.symbol);
        auto* c = dynamic_cast<CAnalogCompare*>(Block(k.symbol));
        EXPECT_NEAR(c->m_fCurValue1, k.ax, 1e-4f);
        EXPECT_NEAR(c->m_fCurValue2, k.ay, 1e-4f);
        EXPECT_FLOAT_EQ(c->m_fPreValue1, 4.5f);
        EXPECT_FLOAT_EQ(c->m_fPreValue2, 2.5f);
    }
    m_session->QuitMonitor();
}

// An operand without a link on the older relay: the relay reports no operand, so the working operand stays as
// it was (0.00 after the last run cleared it), whatever its constant; the constants stay as set. A linked one
// takes its source's value (the counter B003, one count: 0.01).
TEST_P(SessionMonitorTest, TheOlderRelayLeavesAnUnlinkedComparatorOperandAsItWas) {
    if (!GetParam().older)
        GTEST_SKIP() << "the newer relay's poll takes the constants of the modes of two operands";
    struct Case {
        const char* symbol;
        int mode;
        bool axLinked;
        float ax, ay; // the working operands after the poll
    } const cases[] = {
        {"B010", 0, false, 0.0f, 0.0f}, {"B011", 1, true, 0.01f, 0.0f}, {"B012", 5, false, 0.0f, 0.0f},
        {"B013", 3, false, 0.0f, 0.0f},
    };
    for (const Case& k : cases) {
        CAnalogCompare& cmp = m_builder.Add<CAnalogCompare>(23, k.symbol);
        cmp.m_nMode = k.mode, cmp.m_nPinCount = 5, cmp.m_fPreValue1 = 4.5f, cmp.m_fPreValue2 = 2.5f;
        cmp.m_fRefValue = 7.0f;
        m_builder.In(k.symbol, "1", "I01");
        if (k.axLinked)
            m_builder.In(k.symbol, "2", "B003");
        else
            m_builder.Free(k.symbol, "2");
        m_builder.Free(k.symbol, "3");
        m_builder.Out(k.symbol);
    }
    SessionOnTheBuiltProgram();
    StartMonitor();
    m_session->ForceElement("I01", 1);
    m_session->ForceElement("I02", 1);
    PollOnce();
    ASSERT_EQ(dynamic_cast<CCounter*>(Block("B003"))->m_nCurValue, 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.symbol);
        auto* c = dynamic_cast<CAnalogCompare*>(Block(k.symbol));
        EXPECT_NEAR(c->m_fCurValue1, k.ax, 1e-4f);
        EXPECT_NEAR(c->m_fCurValue2, k.ay, 1e-4f);
        EXPECT_FLOAT_EQ(c->m_fPreValue1, 4.5f);
        EXPECT_FLOAT_EQ(c->m_fPreValue2, 2.5f);
    }
    m_session->QuitMonitor();
}

// The older relay's clock switch record gives its six numbers as they are. The relay holds B010 in mode 0 (days
// 1 to 5, on 20:30, off 22:45); the PC's diagram has B010 in mode 2, which reads the six numbers as the two
// years, the first month and day and the second month and day: "1", "5", 20, 30, 22, 45, out of a date's
// ranges but what the relay's record holds. Quit gives the stored dates back.
TEST_P(SessionMonitorTest, TheOlderRelaysClockSwitchNumbersAreTakenAsTheyAre) {
    if (!GetParam().older)
        GTEST_SKIP() << "the newer relay's poll reads no clock switch record";
    CRTC& relaySwitch = m_builder.Add<CRTC>(22, "B010");
    relaySwitch.m_nMode = 0, relaySwitch.m_nRtcNo = 1, relaySwitch.m_nOnWeekday = 1, relaySwitch.m_nOffWeekday = 5;
    relaySwitch.m_nOnHour = 20, relaySwitch.m_nOnMinute = 30, relaySwitch.m_nOffHour = 22;
    relaySwitch.m_nOffMinute = 45;
    m_builder.In("B010", "1", "I01");
    m_builder.Out("B010");
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(CProgramImageOld(m_builder.program, TestTarget(2.1f)).BuildRecords(frames, error))
        << error.strText.GetString();
    for (const ImageFrame& f : frames)
        ASSERT_NE(m_relay.HandleFrame(f.bytes).bytes.substr(0, 2), std::string("\x02%")) << Show(f.bytes);
    relaySwitch.m_nMode = 2;
    relaySwitch.m_strOnYear = "24", relaySwitch.m_strOffYear = "25";
    relaySwitch.m_nOnMonth = 3, relaySwitch.m_nOnDay = 1, relaySwitch.m_nOffMonth = 4, relaySwitch.m_nOffDay = 30;
    SessionOnTheBuiltProgram();
    auto* rtc = dynamic_cast<CRTC*>(Block("B010"));
    ASSERT_NE(rtc, nullptr);

    StartMonitor();
    PollOnce();
    EXPECT_STREQ(rtc->m_strOnYear, "1");
    EXPECT_STREQ(rtc->m_strOffYear, "5");
    EXPECT_EQ(rtc->m_nOnMonth, 20);
    EXPECT_EQ(rtc->m_nOnDay, 30);
    EXPECT_EQ(rtc->m_nOffMonth, 22);
    EXPECT_EQ(rtc->m_nOffDay, 45);
    m_session->QuitMonitor();
    EXPECT_STREQ(rtc->m_strOnYear, "24");
    EXPECT_EQ(rtc->m_nOnMonth, 3);
    EXPECT_EQ(rtc->m_nOffDay, 30);
}

// A data register's input and an analog output linked to a source that gives no value (the AND B001, a bit):
// the newer relay's poll stores the register's input as the source lookup gives it, -1, and the output takes
// the relay's value as its own (0: the relay's output is off) as it does with any linked source.
TEST_P(SessionMonitorTest, LinkedParametersOfASourceWithoutAValue) {
    if (GetParam().older)
        GTEST_SKIP() << "the older poll reads no register input and no output value";
    CDR& dr = m_builder.Add<CDR>(39, "B020");
    dr.m_nDrNo = 20, dr.m_nPreset = 1234;
    m_builder.In("B020", "1", "I01");
    m_builder.In("B020", "2", "B001");
    m_builder.Out("B020");
    CAQ& aq = m_builder.Add<CAQ>(38, "AQ01");
    aq.m_nParam = 300;
    m_builder.In("AQ01", "1", "B001");
    SessionOnTheBuiltProgram();
    StartMonitor();
    PollOnce();
    EXPECT_EQ(dynamic_cast<CDR*>(Block("B020"))->m_nPreset, -1);
    auto* out = dynamic_cast<CAQ*>(Block("AQ01"));
    EXPECT_EQ(out->m_nParam, out->m_nCurValue);
    EXPECT_NE(out->m_nParam, 300);
    m_session->QuitMonitor();
    // What the project stores comes back after monitoring.
    EXPECT_EQ(dynamic_cast<CDR*>(Block("B020"))->m_nPreset, 1234);
    EXPECT_EQ(dynamic_cast<CAQ*>(Block("AQ01"))->m_nParam, 300);
}

// The newer relay's blocks of several linked parameters: a two-timer block (mode 6, base 0.01 s) takes its
// presets from their sources only when both pins are linked, a counter in mode 7 its sampling time and levels
// only when all three are. The source is V01 at 5.00 (gain 10, offset +5 at the relay's 0.00 V): 500
// hundredths, so 5.00 s, a sampling time of 5.00 and levels of 500.
TEST_P(SessionMonitorTest, BlocksOfSeveralLinkedParametersTakeThemWhenAllAreLinked) {
    if (GetParam().older)
        GTEST_SKIP() << "the older relay reads each parameter without a source from its block record";
    m_builder.program.m_analogGain[0] = 10;
    m_builder.program.m_analogOffset[0] = 5;
    m_builder.program.m_analogOffsetPos[0] = 1;
    m_builder.Add(33, "V01");
    m_builder.Out("V01");
    auto twoTimers = [this](const char* sym, int no, bool second) {
        CTimer& t = m_builder.Add<CTimer>(20, sym);
        t.m_nMode = 6, t.m_nPinCount = 4, t.m_nTimerNo = no, t.m_nTimerNo2 = no + 1;
        t.m_nTimeBase1 = 0, t.m_nTimeBase2 = 0, t.m_fPreset1 = 1.0f, t.m_fPreset2 = 2.0f;
        m_builder.In(sym, "1", "B001");
        m_builder.In(sym, "2", "V01");
        if (second)
            m_builder.In(sym, "3", "V01");
        else
            m_builder.Free(sym, "3");
        m_builder.Out(sym);
    };
    auto counter7 = [this](const char* sym, int no, bool third) {
        CCounter& c = m_builder.Add<CCounter>(21, sym);
        c.m_nMode = 7, c.m_nPinCount = 6, c.m_nCounterNo = no;
        c.m_fFixedTime = 1.0f, c.m_nUpper = 30, c.m_nLower = 20;
        m_builder.In(sym, "1", "B001");
        m_builder.In(sym, "2", "I03");
        m_builder.In(sym, "3", "V01");
        m_builder.In(sym, "4", "V01");
        if (third)
            m_builder.In(sym, "5", "V01");
        else
            m_builder.Free(sym, "5");
        m_builder.Out(sym);
    };
    twoTimers("B011", 3, false);
    twoTimers("B012", 5, true);
    counter7("B013", 3, false);
    counter7("B014", 4, true);
    SessionOnTheBuiltProgram();
    m_relay.SetMonitorReply("BRG01", std::string(32, '0'));

    StartMonitor();
    PollOnce();
    auto* oneLinked = dynamic_cast<CTimer*>(Block("B011"));
    auto* bothLinked = dynamic_cast<CTimer*>(Block("B012"));
    auto* twoOfThree = dynamic_cast<CCounter*>(Block("B013"));
    auto* allThree = dynamic_cast<CCounter*>(Block("B014"));
    ASSERT_TRUE(oneLinked && bothLinked && twoOfThree && allThree);
    EXPECT_FLOAT_EQ(oneLinked->m_fPreset1, 1.0f);
    EXPECT_FLOAT_EQ(oneLinked->m_fPreset2, 2.0f);
    EXPECT_NEAR(bothLinked->m_fPreset1, 5.0f, 1e-4f);
    EXPECT_NEAR(bothLinked->m_fPreset2, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(twoOfThree->m_fFixedTime, 1.0f);
    EXPECT_EQ(twoOfThree->m_nUpper, 30);
    EXPECT_EQ(twoOfThree->m_nLower, 20);
    EXPECT_NEAR(allThree->m_fFixedTime, 5.0f, 1e-4f);
    EXPECT_EQ(allThree->m_nUpper, 500);
    EXPECT_EQ(allThree->m_nLower, 500);
    m_session->QuitMonitor();
}

// A timer in mode 7, for which the relay keeps no preset, shows the preset 0 while monitoring, on both
// generations, and so does one in a mode past the timer's modes (8, from a file written elsewhere); Quit gives
// each back the preset the project stores (9.00 s).
TEST_P(SessionMonitorTest, ATimerWithoutARelayPresetShowsZeroWhileMonitoring) {
    const char* const symbols[2] = {"B011", "B013"};
    const int modes[2] = {7, 8};
    for (int k = 0; k < 2; ++k) {
        CTimer& t = m_builder.Add<CTimer>(20, symbols[k]);
        t.m_nMode = modes[k], t.m_nPinCount = 4, t.m_nTimerNo = 3 + k, t.m_nTimeBase1 = 2, t.m_fPreset1 = 9.0f;
        m_builder.In(symbols[k], "1", "B001");
        m_builder.Out(symbols[k]);
    }
    SessionOnTheBuiltProgram();
    for (const char* sym : symbols) {
        SCOPED_TRACE(sym);
        auto* timer = dynamic_cast<CTimer*>(Block(sym));
        ASSERT_NE(timer, nullptr);
    }

    StartMonitor();
    for (int poll = 0; poll < 2; ++poll) {
        PollOnce();
        for (const char* sym : symbols)
            EXPECT_FLOAT_EQ(dynamic_cast<CTimer*>(Block(sym))->m_fPreset1, 0.0f) << sym << " poll " << poll;
    }
    m_session->QuitMonitor();
    for (const char* sym : symbols)
        EXPECT_FLOAT_EQ(dynamic_cast<CTimer*>(Block(sym))->m_fPreset1, 9.0f) << sym;
}

// A two-timer block (mode 6, relay timers 3 and 4) shows both times the relay reports, 12.34 s and 5.67 s;
// when the next reply for the second timer passes its checks but holds no number, the block takes the first
// time (20.00 s) and keeps its second as shown, on both generations.
TEST_P(SessionMonitorTest, ASecondTimeWithoutANumberKeepsTheSecondTimeShown) {
    CTimer& t6 = m_builder.Add<CTimer>(20, "B012");
    t6.m_nMode = 6, t6.m_nPinCount = 4, t6.m_nTimerNo = 3, t6.m_nTimerNo2 = 4;
    t6.m_nTimeBase1 = 0, t6.m_nTimeBase2 = 0;
    m_builder.In("B012", "1", "B001");
    m_builder.Out("B012");
    SessionOnTheBuiltProgram();
    auto* timer = dynamic_cast<CTimer*>(Block("B012"));
    ASSERT_NE(timer, nullptr);
    // The replies' data: the older relay's time at bytes 8-11, the newer's at 11-14 after the number and "00".
    const bool older = GetParam().older;
    auto reply = [older](const char* number, const std::string& time) {
        return older ? "0" + time : std::string(number) + "00" + time;
    };
    m_relay.SetMonitorReply("BRT03", reply("03", "1234"));
    m_relay.SetMonitorReply("BRT04", reply("04", "0567"));
    StartMonitor();
    PollOnce();
    EXPECT_FLOAT_EQ(timer->m_fCurValue1, 12.34f);
    EXPECT_FLOAT_EQ(timer->m_fCurValue2, 5.67f);

    m_relay.SetMonitorReply("BRT03", reply("03", "2000"));
    m_relay.SetMonitorReply("BRT04", reply("04", "    "));
    PollOnce();
    EXPECT_FLOAT_EQ(timer->m_fCurValue1, 20.0f);
    EXPECT_FLOAT_EQ(timer->m_fCurValue2, 5.67f);
    m_session->QuitMonitor();
}

// An older relay with a password is not asked for block records: the presets stay as the diagram has them.
TEST_P(SessionMonitorTest, OlderRelayWithAPasswordIsNotAskedForBlockRecords) {
    if (!GetParam().older)
        GTEST_SKIP() << "the block records are the older relay's";
    m_relay.SetPassword(0x1234);
    auto* timer = dynamic_cast<CTimer*>(Block("B002"));
    timer->m_fPreset1 = 9.0f;
    StartMonitor();
    const size_t logFrom = m_relay.Log().size();
    PollOnce();
    for (const std::string& r : Requests(logFrom))
        EXPECT_NE(r.substr(0, 3), "DRB");
    EXPECT_FLOAT_EQ(timer->m_fPreset1, 9.0f);
    m_session->QuitMonitor();
}

// On the older relay a timer's preset pin takes its source's value only when the source gives one. Linked to
// the AND B001 (a bit: no value), the preset is read from the relay's block record as an unlinked one is: the
// request "DRB02" (STX, '?', station 01, brand D, "DRB02", checksum 0x220 & 0xFF = "20", ETX) and its
// 31-byte reply, whose bytes 24-27 "0200" (2.00 s in base 0.01 s) become the preset. Linked to the counter B003
// (its count, 1 once I01 and I02 are on), the preset is the count (0.01 s) and the relay is not asked for it.
TEST_P(SessionMonitorTest, OlderRelayReadsAPresetWhoseSourceGivesNoValue) {
    if (!GetParam().older)
        GTEST_SKIP() << "the block records are the older relay's";
    struct Case {
        const char* source;
        bool read;
        float preset;
    };
    const Case cases[] = {{"B001", true, 2.0f}, {"B003", false, 0.01f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.source);
        // The PC's diagram (the relay keeps what SetUp wrote): the timer's preset pin 2 fed by the source.
        PinRecord* preset = nullptr;
        for (PinRecord& pin : m_builder.program.m_pinTable.m_pins)
            if (pin.m_strBlockSymbol == "B002" && pin.m_strPinNo == "2" && pin.m_nPinKind == 0)
                preset = &pin;
        if (preset) {
            preset->m_strConnection = k.source;
            preset->m_nSourceId = m_builder.Out(k.source);
        } else {
            m_builder.In("B002", "2", k.source);
        }
        SessionOnTheBuiltProgram();
        auto* timer = dynamic_cast<CTimer*>(Block("B002"));
        timer->m_fPreset1 = 9.0f;

        StartMonitor();
        m_session->ForceElement("I01", 1);
        m_session->ForceElement("I02", 1);
        const size_t logFrom = m_relay.Log().size();
        PollOnce();
        ASSERT_EQ(dynamic_cast<CCounter*>(Block("B003"))->m_nCurValue, 1);
        const std::vector<std::string> log = m_relay.Log();
        std::vector<std::string> reads;
        std::string reply;
        for (size_t i = logFrom; i < log.size(); ++i) {
            if (relayemu::LoggedRequestBody(log[i]).rfind("DRB", 0) != 0)
                continue;
            reads.push_back(log[i]);
            if (log[i] == "> <02>?01DDRB0220<03>" && i + 1 < log.size())
                reply = log[i + 1];
        }
        if (k.read) {
            ASSERT_NE(std::find(reads.begin(), reads.end(), "> <02>?01DDRB0220<03>"), reads.end());
            // The reply as it came: "< ", STX shown as <02>, then bytes 1-28, the checksum, ETX shown as <03>.
            ASSERT_EQ(reply.rfind("< <02>", 0), 0u) << reply;
            ASSERT_EQ(reply.size(), 2u + 4 + 29 + 4) << reply;
            EXPECT_EQ(reply.substr(2 + 4 + 23, 4), "0200") << reply;
        } else {
            for (const std::string& r : reads)
                EXPECT_NE(relayemu::LoggedRequestBody(r), "DRB02") << r;
        }
        EXPECT_FLOAT_EQ(timer->m_fPreset1, k.preset);
        m_session->QuitMonitor();
    }
}

// A forcing frame the relay's reply does not confirm ends monitoring with its message, and the link poll runs
// on: the relay's state is read again at the next tick.
TEST_P(SessionMonitorTest, AFailedForcingKeepsTheLinkPollRunning) {
    StartMonitor();
    m_relay.InjectFault({relayemu::FaultKind::BadChecksum, -1, "CW", 0});
    m_host.timers.erase(kTimerLinkPoll);
    m_session->ForceElement("I01", 1);
    EXPECT_EQ(m_host.timers[kTimerLinkPoll], 400u);
    const auto posts = m_host.Posts();
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts[0], CRelayProtocol::kMsgStopMonitor);
    m_relay.ClearFaults();
    m_session->OnMonitor(); // the main frame's stop of monitoring
    m_relay.ClearLog();
    m_session->OnTimer(kTimerLinkPoll);
    const auto sent = Requests();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "BRR01");
    EXPECT_EQ(sent[1], "MR");
}

// Below firmware 2.6 a diagram beyond the relay's limits (a block numbered above 99) is not monitored: the
// text, and nothing is sent.
TEST_P(SessionMonitorTest, OlderRelayRefusesADiagramBeyondItsLimits) {
    if (!GetParam().older)
        GTEST_SKIP() << "the limits are the older relay's";
    // The refusal's text is the FBD resource library's.
    HINSTANCE pack = ::LoadLibrary(CString(QUARN_BIN_DIR) + "\\VEVuvu.dll");
    ASSERT_NE(pack, nullptr);
    const HINSTANCE before = AfxGetResourceHandle();
    AfxSetResourceHandle(pack);
    CItemBase* b = CreateBlock(24);
    b->m_strSymbol = "B100";
    m_program->m_blockList.Add(b);
    m_session->OnMonitor();
    AfxSetResourceHandle(before);
    ::FreeLibrary(pack);
    // Told in a message box, not the message dialog.
    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_EQ(m_host.notices, std::vector<std::string>{"B100: block numbers above 99 need Zeph firmware 2.6 or above!"});
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(m_session->m_bMonitoring, 0);
}

INSTANTIATE_TEST_SUITE_P(Relays, SessionMonitorTest,
                         ::testing::Values(SessionCase{true, false}, SessionCase{false, false},
                                           SessionCase{true, true}),
                         [](const ::testing::TestParamInfo<SessionCase>& info) {
                             return std::string(info.param.tcp ? "Tcp" : "Pty") +
                                    (info.param.older ? "Older" : "Newer");
                         });

// Every parameter a source feeds is bound to the parameter's range, whatever the source delivers: a table of
// pins fed by a counter whose count is far above every range, and by a data register far below.
TEST(MonitorParameters, SourcesAreBoundToTheParametersRange) {
    ProgramBuilder p;
    CCounter& big = p.Add<CCounter>(21, "B001");
    big.m_nCurValue = 1234567;
    p.Out("B001");
    CDR& low = p.Add<CDR>(39, "B002");
    low.m_nCurValue = -250000;
    p.Out("B002");
    p.Add<CAR>(54, "B010");
    for (int pin = 4; pin <= 10; ++pin)
        p.In("B010", std::to_string(pin).c_str(), "B001");
    p.Add<CAR>(54, "B011");
    for (int pin = 4; pin <= 10; ++pin)
        p.In("B011", std::to_string(pin).c_str(), "B002");
    p.Add<CPID>(52, "B012");
    for (int pin = 2; pin <= 7; ++pin)
        p.In("B012", std::to_string(pin).c_str(), pin <= 3 ? "B002" : "B001");
    CAS& as = p.Add<CAS>(50, "B013");
    p.In("B013", "2", "B001");
    p.In("B013", "3", "B002");
    p.Free("B013", "4");
    as.m_nPreValue3 = 42;
    CTimer& t = p.Add<CTimer>(20, "B014");
    t.m_nMode = 0, t.m_nTimeBase1 = 1;
    p.In("B014", "2", "B001");
    CCounter& c = p.Add<CCounter>(21, "B015");
    c.m_nMode = 0;
    p.In("B015", "4", "B001");
    CAnalogCompare& g = p.Add<CAnalogCompare>(23, "B016");
    g.m_nMode = 3;
    p.In("B016", "2", "B001");
    p.In("B016", "3", "B002");

    RecordingRelayHost host;
    CFbdProgram program(p.program);
    CRelaySession session(program, host);
    session.m_fFirmwareVersion = 3.1f;
    session.ApplyMonitorParameters(MonitorResult{});
    auto block = [&](const char* symbol) -> CItemBase* {
        for (CItemBase* b : program.m_blockList.m_blocks)
            if (b->m_strSymbol == symbol)
                return b;
        return nullptr;
    };
    auto* a = dynamic_cast<CAR*>(block("B010"));
    auto* aLow = dynamic_cast<CAR*>(block("B011"));
    auto* pi = dynamic_cast<CPID*>(block("B012"));
    auto* s = dynamic_cast<CAS*>(block("B013"));
    const struct {
        const char* what;
        double got, expected;
    } rows[] = {
        {"AR level 1 high", double(a->m_nLevel[0]), 20000},
        {"AR level 4 high", double(a->m_nLevel[3]), 20000},
        {"AR max level high", double(a->m_nRate), 10000},
        {"AR rate high", double(a->m_fRatio), 10.0},
        {"AR offset high", double(a->m_nOffset), 10000},
        {"AR level 1 low", double(aLow->m_nLevel[0]), -10000},
        {"AR level 4 low", double(aLow->m_nLevel[3]), 0},
        {"AR max level low", double(aLow->m_nRate), 0},
        {"AR rate low", double(aLow->m_fRatio), 0.0},
        {"AR offset low", double(aLow->m_nOffset), -10000},
        {"PID set value low", double(pi->m_nSV), -32768},
        {"PID process value low", double(pi->m_nPV), -32768},
        {"PID sample time high", double(pi->m_nTs), 9999},
        {"PID derivative time high", double(pi->m_nTd), 9999},
        {"AS V1 high", double(s->m_nPreValue1), 32767},
        {"AS V2 low", double(s->m_nPreValue2), -32768},
        {"AS V3 unlinked keeps its value", double(s->m_nPreValue3), 42},
        // A four-digit parameter fed by a count above 9999 reads 9999 (the source's own cut).
        {"timer preset, tenths", double(dynamic_cast<CTimer*>(block("B014"))->m_fPreset1), 999.9},
        {"counter preset", double(dynamic_cast<CCounter*>(block("B015"))->m_nPreset), 999999},
        {"comparator mode 3 Ax", double(dynamic_cast<CAnalogCompare*>(block("B016"))->m_fCurValue1), 99.99},
        {"comparator mode 3 reference low", double(dynamic_cast<CAnalogCompare*>(block("B016"))->m_fRefValue), 0.0},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(r.got, r.expected, 0.001) << r.what;
}

} // namespace
