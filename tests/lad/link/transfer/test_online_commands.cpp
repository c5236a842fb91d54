// The online commands' exchanges around a transfer against the relay emulator over loopback TCP and the
// pseudo-terminal: the Write's preparation (the frames in order, a running relay, the edit mode, the settings,
// the refusals that send nothing), the Read's preparation and the link test with its station search.
#include "lad/link/transfer/OnlineCommands.h"

#include "lad/link/transfer/LadTransfer.h"

#include "tests/common/link/LinkFixture.h"

#include <cstring>
#include <deque>
#include <functional>

namespace lad::transfer {
namespace {

// Exercises the steps COnlineCommands runs before a transfer or the monitor (PrepareWrite,
// PrepareRead, PrepareMonitor, PrepareCompare, LinkTest, Retest) against the emulated relay over
// both links. RecordingHost stands in for the user interface: it logs every message, question,
// stop and poll switch, and it answers questions from a queue. Most tests build a CRelayProtocol
// and a COnlineCommands over the fixture's link and one shared OnlineState, which carries the
// firmware version and the restart flag from one call to the next. Each test clears the relay log
// right before the step it checks, so Requests() sees only that step's frames. SettingsLanguage,
// SettingsLanguage2 and CheckFirmwareFeatures are checked alone from tables of cases.
struct RecordingHost : IOnlineHost {
    // messages holds the ids given to ShowMessageId and questions the ids asked; system and view
    // message boxes both land in boxes, so a test cannot tell the two kinds apart.
    std::vector<UINT> messages, questions;
    std::vector<std::string> boxes;
    std::deque<BOOL> answers; // Yes when none is left
    // Counts of StopRelay calls and of SetLinkPoll calls with on and with off.
    int stops = 0, pollOn = 0, pollOff = 0;
    // Returned as is by IdentifyRelayModel; the cases below use -1 where the model check passes
    // and 2 or 3 where it ends in another model.
    int identifyAnswer = -1;
    std::vector<std::pair<int, BOOL>> identified;

    void ShowMessageId(UINT n) override { messages.push_back(n); }
    void ShowSystemMessage(const CString& s) override { boxes.emplace_back(s.GetString()); }
    void ShowViewMessage(const CString& s, BOOL) override { boxes.emplace_back(s.GetString()); }
    // Questions are answered in queue order; once the queue is empty every question gets Yes, so a
    // test only queues the answers that matter.
    BOOL AskQuestion(UINT n) override {
        questions.push_back(n);
        if (answers.empty())
            return TRUE;
        const BOOL a = answers.front();
        answers.pop_front();
        return a;
    }
    int IdentifyRelayModel(int code, BOOL install) override {
        identified.emplace_back(code, install);
        return identifyAnswer;
    }
    void StopRelay() override {
        ++stops;
        // Lets a test make the emulated relay really stop, so the next mode read sees a stopped
        // relay.
        if (onStop)
            onStop();
    }
    std::function<void()> onStop;
    // The ternary picks which counter the increment applies to.
    void SetLinkPoll(BOOL on) override { ++(on ? pollOn : pollOff); }
};

class OnlineCommandsTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        g_link.SetProgram(RelayProgram::Lad);
        // The same model code the targets below carry, so the model check passes.
        m_relay.SetModelCode(0x24);
        state.strFirmwareVersion = "3.1";
        state.fFirmwareVersion = 3.1f;
    }

    // The letters of each request the relay handled since the log was cleared ("SRV", "SWM", "CL" ...).
    std::vector<std::string> Requests() {
        std::vector<std::string> out;
        for (const std::string& line : m_relay.Log()) {
            // "> <02>?" then the station's two digits and the brand letter.
            if (line.rfind("> <02>?", 0) != 0 || line.size() < 14)
                continue;
            // The prefix "> <02>?" takes 7 characters, then come the two station digits and the
            // brand letter, so the command letters start at index 10; e.g. "> <02>?01XSRV..."
            // gives "SR" with 'V' at 12. The size check above keeps index 12 inside the line.
            std::string letters = line.substr(10, 2);
            // The selector of "SR" and "SW" (a plain frame carries a hex digit there).
            if ((letters == "SR" || letters == "SW") && std::strchr("VUMN", line[12]))
                letters += line[12];
            out.push_back(letters);
        }
        return out;
    }

    // Tests reset this by assigning a fresh RecordingHost in place, so the object handed to
    // COnlineCommands stays the same one.
    RecordingHost host;
    OnlineState state;
    CLadProgram program;
};

TEST_F(OnlineCommandsTest, WriteSwitchesTheRelayToLadderAndClearsItThenTheImageGoesIn) {
    for (bool tcp : {true, false}) {
        SCOPED_TRACE(tcp ? "tcp" : "pty");
        OpenLink(tcp);
        // A relay outside ladder mode holding a stale record; the Write's preparation must leave
        // ladder mode set and the image empty (checked below).
        m_relay.SetLadderMode(false);
        m_relay.With([](relayemu::RelayState& st) { st.image["LW01"] = "stale"; });
        host = RecordingHost{};
        // Zeroed DST rule fields, which the preparation sends as 1 and writes back into the
        // program.
        program.m_dstRuleUser[0] = 0;
        program.m_dstRuleUser[2] = 0;
        program.m_dstRuleUser[3] = 0;
        m_relay.ClearLog();
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        COnlineCommands commands(protocol, host, state);
        // Station 1 and not monitoring; Armed means the transfer may now run.
        ASSERT_EQ(commands.PrepareWrite(program, 1, FALSE), OnlineEnd::Armed);
        // The edit mode question, then the confirmation; the settings go twice (ladder mode, then the Write's).
        EXPECT_EQ(host.questions, (std::vector<UINT>{kStrNotLadderMode, kStrOldDataLost}));
        // Mode read, version read, settings read, two rounds of the settings writes, then clear
        // and XW.
        const std::vector<std::string> want = {"MR", "SRV", "SR", "SW", "SWM", "SWN", "SWU",
                                               "SW", "SWM", "SWN", "SWU", "CL", "XW"};
        EXPECT_EQ(Requests(), want);
        EXPECT_TRUE(m_relay.With([](relayemu::RelayState& st) { return st.config.ladderMode && st.image.empty(); }));
        // Rule 3's start month, third value and end month went out as 1 and stay 1.
        EXPECT_EQ(program.m_dstRuleUser[0], 1);
        EXPECT_EQ(program.m_dstRuleUser[2], 1);
        EXPECT_EQ(program.m_dstRuleUser[3], 1);
        // The link poll is switched off once; the relay was not running, so it is not stopped.
        EXPECT_EQ(host.pollOff, 1);
        EXPECT_EQ(host.stops, 0);

        // The transfer pass the armed timer runs writes into the cleared relay.
        std::memcpy(program.m_cells + program.CellOffset(0, 0), "I01\x03", 4);
        image::ImageTarget target;
        target.strFirmware = "3.1";
        target.nModelCode = 0x24;
        target.used = image::BlockUsage::All();
        CLadTransfer transfer(protocol);
        ASSERT_TRUE(transfer.Write(program, target, 0, 1));
        EXPECT_FALSE(m_relay.Image().empty());
        g_link.Close();
    }
}

TEST_F(OnlineCommandsTest, ARunningRelayIsStoppedOnYesAndNotAskedToConfirm) {
    OpenLink(true);
    m_relay.SetLadderMode(true);
    m_relay.SetRunning(true);
    // Without this the relay would still read as running after the stop.
    host.onStop = [this] { m_relay.SetRunning(false); };
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    COnlineCommands commands(protocol, host, state);
    ASSERT_EQ(commands.PrepareWrite(program, 1, FALSE), OnlineEnd::Armed);
    EXPECT_EQ(host.questions, std::vector<UINT>{kStrStopToWrite});
    EXPECT_EQ(host.stops, 1);
    // Recorded so the monitor later restarts the relay without asking.
    EXPECT_EQ(state.bRestartAfterWrite, 1);

    // No: nothing after the mode read.
    m_relay.SetRunning(true);
    host = RecordingHost{};
    // Declining the stop question ends the step after the mode read alone.
    host.answers = {FALSE};
    m_relay.ClearLog();
    EXPECT_EQ(commands.PrepareWrite(program, 1, FALSE), OnlineEnd::Ended);
    EXPECT_EQ(Requests(), std::vector<std::string>{"MR"});
    EXPECT_EQ(host.stops, 0);
}

// Refusals before anything is sent, and after the mode read.
TEST_F(OnlineCommandsTest, WriteRefusalsSendNothingMore) {
    struct Case {
        const char* name;
        const char* firmware;
        int wide;
        BOOL monitoring;
        int identify;
        // When message is 0 the refusal is checked through boxText in the one system box instead.
        UINT message;            // 0: a system message box
        std::vector<std::string> sent;
        // Left at -1 no coil is placed; otherwise coil goes into cell 3 of that line.
        int line = -1;           // a coil put on this line first
        const char* coil = "";
        const char* boxText = ""; // what the system message box shows, in part
    };
    // An empty sent list means the refusal comes before even the mode read; only the model
    // mismatch gets as far as "MR".
    const Case cases[] = {
        {"monitoring", "3.1", 0, TRUE, -1, kStrNotWhileOnline, {}},
        {"6-cell lines at 3.5", "3.5", 1, FALSE, -1, kStrEditModeMismatch, {}},
        // The older image's limits, tested at 2.5 too: timer 16, and a line beyond 199 (no message of the
        // limits: the 200-line message).
        {"timer 16 at 2.5", "2.5", 0, FALSE, -1, 0, {}, 3, "\x07T10", "> 0F"},
        {"line 250 at 2.5", "2.5", 0, FALSE, -1, 0, {}, 250, "\x07Q01", ""},
        {"timer 16 below 2.5", "2.4", 0, FALSE, -1, 0, {}, 3, "\x07T10", "> 0F"},
        {"6-cell lines at 2.5", "2.5", 1, FALSE, -1, kStrEditModeMismatch, {}},
        {"other model", "3.1", 0, FALSE, 3, kStrModelMismatch, {"MR"}},
    };
    OpenLink(true);
    m_relay.SetLadderMode(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host = RecordingHost{};
        host.identifyAnswer = c.identify;
        // The state's string keeps three characters, as the fixture's "3.1" does.
        state.strFirmwareVersion = CString(c.firmware).Left(3);
        state.fFirmwareVersion = float(std::atof(c.firmware));
        program = CLadProgram{};
        program.m_bWideLines = c.wide;
        // Applied after the line width is set, so CellOffset below uses the right geometry.
        program.SetGridGeometry();
        if (c.line >= 0)
            std::memcpy(program.m_cells + program.CellOffset(c.line, 3), c.coil, 4);
        m_relay.ClearLog();
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        COnlineCommands commands(protocol, host, state);
        EXPECT_EQ(commands.PrepareWrite(program, 1, c.monitoring), OnlineEnd::Ended);
        if (c.message) {
            EXPECT_EQ(host.messages, std::vector<UINT>{c.message});
        } else {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_NE(host.boxes[0].find(c.boxText), std::string::npos) << host.boxes[0];
        }
        EXPECT_EQ(Requests(), c.sent);
    }
}

// A relay of firmware 2.5 takes the older image: a program within its limits is prepared and written.
TEST_F(OnlineCommandsTest, WriteAtTwoPointFiveGoesThroughWithTheOlderImage) {
    OpenLink(true);
    m_relay.SetFirmware("2.5");
    m_relay.SetLadderMode(true);
    m_owner.firmware = 2.5f;
    state.strFirmwareVersion = "2.5";
    state.fFirmwareVersion = 2.5f;
    std::memcpy(program.m_cells + program.CellOffset(0, 0), "I01-", 4);
    std::memcpy(program.m_cells + program.CellOffset(0, 3), "\x07T0F", 4);
    host.answers = {TRUE};
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    COnlineCommands commands(protocol, host, state);
    m_relay.ClearLog();
    ASSERT_EQ(commands.PrepareWrite(program, 1, FALSE), OnlineEnd::Armed);
    EXPECT_TRUE(host.boxes.empty());
    // No version read and no extended settings at 2.5.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"MR", "SR", "SW", "CL", "XW"}));
    image::ImageTarget target;
    target.strFirmware = state.strFirmwareVersion;
    target.nModelCode = 0x24;
    // Only the blocks the program uses, unlike BlockUsage::All in the other tests.
    target.used = UsageOfProgram(program);
    CLadTransfer transfer(protocol);
    ASSERT_TRUE(transfer.Write(program, target, 0, 1));
    // The older image's line frames leave records named "LR".
    EXPECT_TRUE(m_relay.Record("LR01").has_value());
}

TEST_F(OnlineCommandsTest, SixCellLinesAt351AskAndDecliningEnds) {
    OpenLink(true);
    m_relay.SetFirmware("3.51");
    m_relay.SetLadderMode(true);
    state.strFirmwareVersion = "3.5";
    // The state's string is "3.5" while the number keeps 3.51.
    state.fFirmwareVersion = 3.51f;
    program.m_bWideLines = 1;
    host.answers = {FALSE};
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    COnlineCommands commands(protocol, host, state);
    m_relay.ClearLog();
    EXPECT_EQ(commands.PrepareWrite(program, 1, FALSE), OnlineEnd::Ended);
    EXPECT_EQ(host.questions, std::vector<UINT>{kStrWideLinesQuestion});
    // Declining ends after the settings read, before anything is written or cleared.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"MR", "SRV", "SR"}));
}

TEST_F(OnlineCommandsTest, SettingsLanguageRules) {
    struct Case {
        int language;
        float firmware;
        const char* brand;
        int l, l2;
    };
    // Language 8 reads back as 0 below 3.2 unless the brand string is "YPT"; at 3.05 language 9 is
    // 0 for the first value but 9 for the second.
    const Case cases[] = {
        {8, 3.15f, "", 0, 0},   {8, 3.15f, "YPT", 8, 8}, {8, 3.2f, "", 8, 8},
        {9, 3.05f, "", 0, 9},   {9, 3.1f, "", 9, 9},     {3, 2.6f, "", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(SettingsLanguage(c.language, c.firmware, c.brand), c.l);
        EXPECT_EQ(SettingsLanguage2(c.language, c.firmware, c.brand), c.l2);
    }
}

TEST_F(OnlineCommandsTest, FirmwareFeaturesOfOldRelays) {
    CLadProgram p;
    std::memcpy(p.m_cells + p.CellOffset(0, 0), "Z01 ", 4);
    // Z inputs are flagged at 1.6 and pass at 1.7.
    EXPECT_EQ(CheckFirmwareFeatures(p, 1.6), kFeatureZInputs);
    EXPECT_EQ(CheckFirmwareFeatures(p, 1.7), 0);
    std::memcpy(p.m_cells + p.CellOffset(0, 1), "R02 ", 4);
    // Byte 1 of the R entry set to 0x40: flagged at 1.7 while the Z cell, still present, no longer
    // is.
    image::EntryBytes(p, LadTable::R, 2)[1] = 0x40;
    EXPECT_EQ(CheckFirmwareFeatures(p, 1.7), kFeatureWeeklyPulse);
    EXPECT_EQ(CheckFirmwareFeatures(p, 1.8), 0);
    CLadProgram q;
    // A G table byte of 0xD3 is flagged as gain and offset at 1.6.
    q.m_tblG[5] = 0xD3;
    EXPECT_EQ(CheckFirmwareFeatures(q, 1.6), kFeatureGainOffset);
}

TEST_F(OnlineCommandsTest, ReadNeedsLadderModeAndTakesTheLanguageSettings) {
    OpenLink(false);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    COnlineCommands commands(protocol, host, state);
    BYTE sr[CRelayProtocol::kReplyRoom];
    m_relay.SetLadderMode(false);
    m_relay.ClearLog();
    // Outside ladder mode the Read stops after the settings read with its message.
    EXPECT_EQ(commands.PrepareRead(program, 1, sr), OnlineEnd::Ended);
    EXPECT_EQ(host.messages, std::vector<UINT>{kStrReadNotLadder});
    EXPECT_EQ(Requests(), std::vector<std::string>{"SR"});

    m_relay.SetLadderMode(true);
    m_relay.SetFirmware("3.12");
    // The emulator's settings values; the checks below expect setting 3 to read 5 and the two
    // panel languages and setting 8 to read 4, 2 and 7.
    m_relay.With([](relayemu::RelayState& st) {
        st.language = '3';
        st.systemDigits = "5000";
        st.selectorSettings['U'] = "040200070000";
    });
    m_relay.ClearLog();
    ASSERT_EQ(commands.PrepareRead(program, 1, sr), OnlineEnd::Armed);
    // The version read gives all of 3.12, not just the two digits.
    EXPECT_NEAR(state.fFirmwareVersion, 3.12f, 1e-4);
    ASSERT_TRUE(commands.ReadLanguageSettings(program, sr));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"SR", "MR", "SRV", "SRU"}));
    EXPECT_EQ(program.m_sysSettings[3], 5);
    EXPECT_EQ(program.m_nPanelLanguage, 4);
    EXPECT_EQ(program.m_nPanelLanguage2, 2);
    EXPECT_EQ(program.m_nSysSetting8, 7);

    // A running relay hands over to the monitor.
    m_relay.SetRunning(true);
    // A running relay makes the Read hand over to the monitor.
    EXPECT_EQ(commands.PrepareRead(program, 1, sr), OnlineEnd::Monitor);
}

TEST_F(OnlineCommandsTest, MonitorStartsTheRelayOrReadsFirst) {
    OpenLink(false);
    m_relay.SetLadderMode(true);
    m_relay.SetFirmware("3.12");
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    COnlineCommands commands(protocol, host, state);
    bool readFirst = true;
    // No to the read-first question: readFirst turns false and the relay is started ("RU").
    host.answers = {FALSE};
    m_relay.ClearLog();
    ASSERT_EQ(commands.PrepareMonitor(program, 1, readFirst), OnlineEnd::Armed);
    EXPECT_FALSE(readFirst);
    EXPECT_EQ(host.questions, std::vector<UINT>{kStrReadFirst});
    // Above 3.099 the language settings come from "SR" 'U'; then the relay runs.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"SR", "MR", "SRU", "RU"}));
    EXPECT_TRUE(m_relay.Running());

    // Read first: no run frame (the read runs first); after a Write that stopped the relay, no question.
    m_relay.SetRunning(false);
    host = RecordingHost{};
    // With no queued answer the question gets Yes: readFirst stays true and no run frame goes out.
    ASSERT_EQ(commands.PrepareMonitor(program, 1, readFirst), OnlineEnd::Armed);
    EXPECT_TRUE(readFirst);
    EXPECT_FALSE(m_relay.Running());
    // After a Write that stopped the relay the question is skipped and the flag cleared.
    state.bRestartAfterWrite = 1;
    host = RecordingHost{};
    ASSERT_EQ(commands.PrepareMonitor(program, 1, readFirst), OnlineEnd::Armed);
    EXPECT_TRUE(host.questions.empty());
    EXPECT_FALSE(readFirst);
    EXPECT_EQ(state.bRestartAfterWrite, 0);
    EXPECT_TRUE(commands.SendStop());
    EXPECT_FALSE(m_relay.Running());
}

TEST_F(OnlineCommandsTest, CompareChecksEditModeAndLineWidthFirst) {
    OpenLink(true);
    m_relay.SetLadderMode(true);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    COnlineCommands commands(protocol, host, state);
    m_relay.ClearLog();
    EXPECT_EQ(commands.PrepareCompare(program, 1), OnlineEnd::Armed);
    // With ladder mode and matching line widths the Compare reads settings, mode, version and
    // "SRM".
    EXPECT_EQ(Requests(), (std::vector<std::string>{"SR", "MR", "SRV", "SRM"}));
    // A project of 6-cell lines against a relay of 4-cell lines: the message and nothing read.
    program.m_bWideLines = 1;
    EXPECT_EQ(commands.PrepareCompare(program, 1), OnlineEnd::Ended);
    EXPECT_EQ(host.boxes.size(), 1u);
    m_relay.SetLadderMode(false);
    program.m_bWideLines = 0;
    m_relay.ClearLog();
    EXPECT_EQ(commands.PrepareCompare(program, 1), OnlineEnd::Ended);
    EXPECT_EQ(host.messages.back(), kStrReadNotLadder);
    EXPECT_EQ(Requests(), std::vector<std::string>{"SR"});
}

// The range is given high to low; the search is made from 5 to 20 and the station found replaces
// the one passed in.
TEST_F(OnlineCommandsTest, LinkTestSearchesTheStationOverTheRangeInEitherOrder) {
    OpenLink(true);
    m_relay.SetStation(7);
    m_owner.searchFound = 7;
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    COnlineCommands commands(protocol, host, state);
    LinkChoice choice;
    choice.bSearchStation = TRUE;
    choice.nSearchFrom = 20;
    choice.nSearchTo = 5;
    int station = 1;
    EXPECT_EQ(commands.LinkTest(choice, station), OnlineEnd::Armed);
    EXPECT_EQ(m_owner.lastSearch.from, 5);
    EXPECT_EQ(m_owner.lastSearch.to, 20);
    EXPECT_EQ(station, 7);
    EXPECT_EQ(state.nModelCode, 0x24);
    EXPECT_EQ(state.bBasicModel, 0);
    EXPECT_EQ(host.pollOn, 1);
    EXPECT_TRUE(g_link.IsOpen());

    // Without the search the failure closes the link.
    host = RecordingHost{};
    choice.bSearchStation = FALSE;
    station = 1;
    // Station 1 does not answer at 7 and no search follows: the communication error shows and the
    // link closes.
    EXPECT_EQ(commands.LinkTest(choice, station), OnlineEnd::Ended);
    EXPECT_EQ(host.messages, std::vector<UINT>{kStrCommError});
    EXPECT_FALSE(g_link.IsOpen());
}

TEST_F(OnlineCommandsTest, LinkTestHandsAnotherModelToTheRetestAndARunningRelayToTheMonitor) {
    OpenLink(true);
    m_relay.SetFirmware("3.0");
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    COnlineCommands commands(protocol, host, state);
    LinkChoice choice;
    int station = 1;
    host.identifyAnswer = 2;
    // Identify answer 2 ends the link test in OtherModel; Retest then finds the relay running.
    EXPECT_EQ(commands.LinkTest(choice, station), OnlineEnd::OtherModel);
    m_relay.SetRunning(true);
    m_relay.ClearLog();
    EXPECT_EQ(commands.Retest(station), OnlineEnd::Monitor);
    // 3.0 keeps its two digits: no version read.
    EXPECT_EQ(Requests(), std::vector<std::string>{"MR"});
    host.identifyAnswer = -1;
    EXPECT_EQ(commands.LinkTest(choice, station), OnlineEnd::Monitor);
    // The second link test, with the model check passing, sets bBasicModel to 1.
    EXPECT_EQ(state.bBasicModel, 1);
}

} // namespace
} // namespace lad::transfer
