// The link while idle and while monitoring, on QuarnLAD's real view against the relay emulator over loopback,
// linked through the link settings dialog: the analog and temperature input panels follow the relay's values
// on the ladder; a relay lost while linked and idle is looked for (the station probe with its question, or the
// station search over the range the link searched) and, when it is not found, told once with the link given
// up; a Monitor whose read first is cut by the lost relay tells it once; Quit leaves the relay running and the
// run state pane on Stop.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "common/dialogs/StationScanDlg.h"
#include "common/dialogs/TempPanelBase.h"
#include "common/link/SerialLink.h"
#include "lad/view/LadGlobals.h"

namespace lad::test {
namespace {

class LadLinkWatchTest : public LadLinkDialogTest {
protected:
    // The link dialog's station search choice stays with the process: the next test starts without it.
    void TearDown() override {
        LadLinkDialogTest::TearDown();
        g_bSearchStationId = 0;
    }
    static CString Resource(UINT nId) {
        CString s;
        s.LoadString(nId);
        return s;
    }
    // The link over TCP/IP with the project's station number, the relay stopped.
    void LinkTheStoppedRelay() {
        relay.SetRunning(false);
        Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(view->m_session.m_bCommPoll, 1);
        ASSERT_EQ(view->m_session.m_bMonitor, 0);
    }
    // The link poll's ticks until the link is given up or kept with the relay found, within a minute.
    void RunTheLinkPollUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Advance(100);
            env.Pump();
        }
    }
    int MonitorLosingTheRelayUnder(UINT nQuestion, bool bYes);
    void MonitorReadingFirstUntilLost(const std::function<void()>& lose);
    std::vector<CString> told; // the program's messages MonitorReadingFirstUntilLost saw
};

// Monitoring on the ladder (not the run screen): the analog input panel shows A5 and the temperature input
// panel AT01 as the relay reports them at each poll, 7.50 V and 21.5 degrees, then 3.30 V and 23.4 degrees.
TEST_F(LadLinkWatchTest, TheInputPanelsFollowTheRelayWhileMonitoringOnTheLadder) {
    ScriptRunningRelay();
    relay.SetMonitorReply("BRG01", AnalogReply(750));
    relay.SetMonitorReply("HRAT0104", TemperatureReply(1, 2150));
    Answer(false); // no read first
    Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 0);
    ASSERT_TRUE(RunUntilPolled(1));
    // The view's first monitor brought up the analog input panel; the temperature panel is opened.
    Command(ID_VIEW_TEMP_INPUTS); // made hidden outside a simulation
    Command(ID_VIEW_TEMP_INPUTS);
    CAnalogInputPanelDlg& analog = view->m_analogInDlg;
    CTempInputPanelDlg& temp = view->m_tempInDlg;
    ASSERT_TRUE(analog.GetSafeHwnd() && analog.IsWindowVisible());
    ASSERT_TRUE(temp.GetSafeHwnd() && temp.IsWindowVisible());
    auto shown = [](CWnd& panel, int nId) {
        CString text;
        panel.GetDlgItemText(nId, text);
        return std::string(text.GetString());
    };
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 1));
    EXPECT_EQ(shown(analog, CAnalogPanelDlgBase::kVoltsEdit[0]), "7.50");
    EXPECT_EQ(shown(temp, CTempPanelDlgBase::kEdit[0]), "21.5");

    relay.SetMonitorReply("BRG01", AnalogReply(330));
    relay.SetMonitorReply("HRAT0104", TemperatureReply(1, 2340));
    // A poll started after the change, applied.
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 2));
    EXPECT_EQ(shown(analog, CAnalogPanelDlgBase::kVoltsEdit[0]), "3.30");
    EXPECT_EQ(shown(temp, CTempPanelDlgBase::kEdit[0]), "23.4");
    // The panels only show the relay's values: the run state keeps the relay's hundredths.
    EXPECT_EQ(S().m_analogRecs[0][0], 2340);
    EXPECT_FLOAT_EQ(S().m_fAnalogIn[4], 3.30f);
}

// Linked and idle, the relay then reports another firmware (another relay answering under the station, or the
// relay updated): the link poll's next tick shows it in status pane 1, and the Write's firmware check goes by
// it. A program with a Z01 contact: a relay at 1.6 has no keypad inputs ("61692", nothing sent), one at 2.0
// has them (the Write goes on to its question, answered No).
TEST_F(LadLinkWatchTest, TheWritesFirmwareCheckGoesByTheFirmwareTheLinkPollLastRead) {
    struct Case {
        const char* linked;
        const char* polled;
        bool bRefused;
    };
    Line(1, {"Z01", "-", "-"}, "Q02");
    view->m_editor.RefreshUsageStrings();
    std::vector<CString> messages;
    int questions = 0;
    env.Respond().OnDialog(kMessageTemplate, [&](platform::test::DialogDriver& d) {
        messages.push_back(static_cast<CMessageDlg*>(d.Dialog())->m_strText);
        d.End(IDOK);
    });
    env.Respond().OnDialog(CQuestionDlg::IDD, [&](platform::test::DialogDriver& d) {
        ++questions;
        d.End(IDCANCEL);
    });
    for (const Case& c : {Case{"2.0", "1.6", true}, Case{"1.6", "2.0", false}}) {
        SCOPED_TRACE(std::string(c.linked) + " then " + c.polled);
        relay.SetFirmware(c.linked);
        ASSERT_NO_FATAL_FAILURE(LinkTheStoppedRelay());
        ASSERT_GE(Pane(1).Find(c.linked), 0) << Pane(1).GetString();
        relay.SetFirmware(c.polled);
        RunTheLinkPollUntil([&] { return Pane(1).Find(c.polled) >= 0; });
        ASSERT_GE(Pane(1).Find(c.polled), 0) << Pane(1).GetString();
        relay.ClearLog();
        messages.clear();
        questions = 0;
        Command(ID_ONLINE_WRITE);
        env.Pump();
        const bool bNoZ = std::find(messages.begin(), messages.end(), Resource(61692)) != messages.end();
        EXPECT_EQ(bNoZ, c.bRefused);
        EXPECT_EQ(Count("MR"), c.bRefused ? 0 : 1) << ::testing::PrintToString(Requests());
        EXPECT_EQ(questions > 0, !c.bRefused);
        EXPECT_EQ(Count("CL"), 0);
        CloseLink();
        ASSERT_EQ(view->m_session.m_bCommPoll, 0);
    }
}

// Linked and idle, the relay stops answering altogether: the status poll's mode read fails, the station probe
// finds nobody, the link is given up and "Communication Error!!!" is told once; the panes show OFFLINE and no
// firmware ("x.x").
TEST_F(LadLinkWatchTest, ARelayLostWhileLinkedAndIdleIsToldOnceAndTheLinkGivenUp) {
    ASSERT_NO_FATAL_FAILURE(LinkTheStoppedRelay());
    ASSERT_EQ(Pane(3).Find(Resource(61587)) >= 0, true);
    int messages = 0;
    env.Respond().OnDialog(kMessageTemplate, [&](platform::test::DialogDriver& d) {
        EXPECT_EQ(static_cast<CMessageDlg*>(d.Dialog())->m_strText, Resource(61586));
        ++messages;
        d.End(IDOK);
    });
    relay.InjectFault({relayemu::FaultKind::NoReply, -1, "", 0});
    RunTheLinkPollUntil([&] { return view->m_session.m_bCommPoll == 0 && messages > 0; });
    EXPECT_EQ(view->m_session.m_bCommPoll, 0);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_EQ(messages, 1);
    EXPECT_GE(Pane(3).Find(Resource(61525)), 0) << Pane(3).GetString();
    EXPECT_GE(Pane(1).Find("x.x"), 0) << Pane(1).GetString();
    // Nothing more is told: the poll has stopped.
    Advance(2000);
    env.Pump();
    EXPECT_EQ(messages, 1);
    relay.ClearFaults();
}

// Linked and idle, the relay answers under another station number: the probe finds it and asks whether the
// project takes the relay's number (61585); Yes keeps the link, and the project polls station 9.
TEST_F(LadLinkWatchTest, ARelayFoundUnderAnotherNumberIsOfferedAndTheLinkStays) {
    ASSERT_NO_FATAL_FAILURE(LinkTheStoppedRelay());
    ASSERT_EQ(DocModel()->m_nStationId, relay.Station());
    bool asked = false;
    env.Respond().Expect(CQuestionDlg::IDD, [&](platform::test::DialogDriver& d) {
        EXPECT_EQ(static_cast<CQuestionDlg*>(d.Dialog())->m_strText, Resource(61585));
        asked = true;
        d.End(IDOK);
    });
    relay.SetStation(9);
    RunTheLinkPollUntil([&] { return asked; });
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(DocModel()->m_nStationId, 9);
    EXPECT_EQ(view->m_session.m_bCommPoll, 1);
    EXPECT_TRUE(g_link.IsOpen());
    // The next ticks poll the relay at 9.
    auto polledAtNine = [&] {
        for (const std::string& line : relay.Log())
            if (line.rfind("> <02>?09", 0) == 0 && line.find("MR") != std::string::npos)
                return true;
        return false;
    };
    relay.ClearLog();
    RunTheLinkPollUntil(polledAtNine);
    EXPECT_TRUE(polledAtNine());
    EXPECT_EQ(view->m_session.m_bCommPoll, 1);
}

// The link settings dialog with the station search from 20 to 5: the project's number 1 is silent, the search
// finds the relay at 6, and the range is kept: when the relay later answers under 7, the exchange's search
// goes over 5 to 20 again (not 0 to 99) and links it.
TEST_F(LadLinkWatchTest, TheLinksSearchRangeServesTheLaterSearches) {
    relay.SetRunning(false);
    relay.SetStation(6);
    ASSERT_EQ(DocModel()->m_nStationId, 1);
    std::vector<std::pair<int, int>> ranges;
    auto scan = [&](platform::test::DialogDriver& d) {
        auto* pScan = static_cast<CStationScanDlg*>(d.Dialog());
        ranges.emplace_back(pScan->m_nFirst, pScan->m_nLast);
        EXPECT_TRUE(env.Time().AdvanceUntil([pScan] { return !pScan->IsInModalLoop(); }, 120000, 20));
    };
    env.Respond().Expect(CStationScanDlg::IDD, scan);
    Link([](platform::test::DialogDriver& d) {
        d.Click(linkdlg::kLinkTcpIp);
        d.Click(linkdlg::kStationSearch);
        d.SetText(linkdlg::kSearchFrom, "20");
        d.SetText(linkdlg::kSearchTo, "5");
    });
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    EXPECT_EQ(DocModel()->m_nStationId, 6);
    ASSERT_EQ(ranges, (std::vector<std::pair<int, int>>{{5, 20}}));

    env.Respond().Expect(CStationScanDlg::IDD, scan);
    relay.SetStation(7);
    RunTheLinkPollUntil([&] { return ranges.size() == 2 && DocModel()->m_nStationId == 7; });
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[1], std::make_pair(5, 20)) << "the link's range, not 0-99";
    EXPECT_EQ(DocModel()->m_nStationId, 7);
    EXPECT_EQ(view->m_session.m_bCommPoll, 1);
}

// Monitor with read first on the running relay; `lose` takes the relay away before the Read's tick. The
// messages told from then on go to `told`.
void LadLinkWatchTest::MonitorReadingFirstUntilLost(const std::function<void()>& lose) {
    env.Respond().OnDialog(kMessageTemplate, [this](platform::test::DialogDriver& d) {
        told.push_back(static_cast<CMessageDlg*>(d.Dialog())->m_strText);
        d.End(IDOK);
    });
    Answer(true); // read first
    Command(ID_ONLINE_MONITOR);
    env.Pump();
    EXPECT_EQ(view->m_session.m_bMonitor, 1);
    EXPECT_EQ(view->m_session.m_bReading, 1);
    lose();
    Advance(200); // the Read
    env.Pump();
    RunUntilTheMonitorEnds();
    env.Pump();
    EXPECT_EQ(view->m_session.m_bMonitor, 0);
    Advance(2000);
    env.Pump();
}

// Monitor's read first cut by a relay that stops answering during "Read Lines": the monitor ends and the lost
// link is told in one message, which goes with its OK.
TEST_F(LadLinkWatchTest, AMonitorsReadFirstCutByALostRelayIsToldOnce) {
    ASSERT_NO_FATAL_FAILURE(LinkTheStoppedRelay());
    ScriptRunningRelay();
    MonitorReadingFirstUntilLost([this] { relay.InjectFault({relayemu::FaultKind::NoReply, -1, "LR02", 0}); });
    EXPECT_EQ(told, (std::vector<CString>{Resource(61586)}));
    relay.ClearFaults();
}

// The same with the relay gone altogether during "Read Lines" (its program ended, the connection closed and
// refused from then on): the monitor ends and tells the lost link; the status poll after it finds the relay
// still gone and gives the link up without a second message (OFFLINE, no firmware).
TEST_F(LadLinkWatchTest, AMonitorsReadFirstCutByARelayGoneAltogetherIsToldOnce) {
    ASSERT_NO_FATAL_FAILURE(LinkTheStoppedRelay());
    ScriptRunningRelay();
    MonitorReadingFirstUntilLost([this] { server.Stop(); });
    RunTheLinkPollUntil([this] { return view->m_session.m_bCommPoll == 0; });
    EXPECT_EQ(view->m_session.m_bCommPoll, 0);
    Advance(2000);
    env.Pump();
    EXPECT_EQ(told, (std::vector<CString>{Resource(61586)}));
    EXPECT_GE(Pane(1).Find("x.x"), 0) << Pane(1).GetString();
}

// Monitor, linked to the stopped relay: while the question with string nQuestion waits, the link poll finds the
// relay gone (and tells it); then the question is answered. The messages told from the Monitor command on.
int LadLinkWatchTest::MonitorLosingTheRelayUnder(UINT nQuestion, bool bYes) {
    int messages = 0;
    env.Respond().OnDialog(kMessageTemplate, [&](platform::test::DialogDriver& d) {
        ++messages;
        d.End(IDOK);
    });
    env.Respond().Expect(CQuestionDlg::IDD, [&](platform::test::DialogDriver& d) {
        EXPECT_EQ(static_cast<CQuestionDlg*>(d.Dialog())->m_strText, Resource(nQuestion));
        relay.InjectFault({relayemu::FaultKind::NoReply, -1, "", 0});
        CZephLADDERView* pView = view;
        EXPECT_TRUE(env.Time().AdvanceUntil([pView] { return pView->m_session.m_bCommPoll == 0; }, 60000, 100));
        d.End(bYes ? IDOK : IDCANCEL);
    });
    Command(ID_ONLINE_MONITOR);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_EQ(view->m_session.m_bReading, 0);
    Advance(2000);
    env.Pump();
    // The count goes with this call: a later message is answered without it.
    env.Respond().OnDialog(kMessageTemplate, [](platform::test::DialogDriver& d) { d.End(IDOK); });
    relay.ClearFaults();
    return messages;
}

// Monitor with read first on a modified project: while the save question waits, the link poll finds the relay
// gone and tells it; No then starts neither the Read nor the monitor, and nothing more is told.
TEST_F(LadLinkWatchTest, ARelayLostUnderMonitorsSaveQuestionEndsTheCommand) {
    ASSERT_NO_FATAL_FAILURE(LinkTheStoppedRelay());
    view->GetDocument()->SetModifiedFlag(TRUE);
    Answer(true); // read first
    EXPECT_EQ(MonitorLosingTheRelayUnder(61604, false), 1);
}

// Monitor on an unmodified project: while the question "read the program first?" waits, the link poll finds
// the relay gone and tells it. Either answer then ends the command: no password, settings or run frame goes
// to the closed link, neither the Read nor the monitor starts, and nothing more is told.
TEST_F(LadLinkWatchTest, ARelayLostUnderMonitorsReadFirstQuestionEndsTheCommand) {
    for (const bool readFirst : {true, false}) {
        SCOPED_TRACE(readFirst ? "read first: Yes" : "read first: No");
        ASSERT_NO_FATAL_FAILURE(LinkTheStoppedRelay());
        view->GetDocument()->SetModifiedFlag(FALSE);
        EXPECT_EQ(MonitorLosingTheRelayUnder(61616, readFirst), 1);
    }
}

// Status pane 2 tells the editor's run state as the Online menu ticks it: "Run" with Run ticked while
// monitoring, "Stop" with Stop ticked once neither monitoring nor simulating. Quit (End online) leaves the
// relay running but ends the monitor: "Stop", Stop ticked; Monitor off stops the relay and shows "Stop". Quit
// ends the monitoring, not the link: pane 3 keeps "ONLINE" and Write and Read are offered (as the README says).
// After a Quit the link closed in the settings dialog shows no relay: "x.x", "Stop" and the pane's offline text.
TEST_F(LadLinkWatchTest, QuitShowsStopInTheRunStatePaneAsTheOnlineMenuTicksIt) {
    auto ticked = [this](UINT nId) { return UpdateState(nId).second == 1; };
    ScriptRunningRelay();
    Answer(false);
    Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    ASSERT_TRUE(RunUntilPolled(1));
    EXPECT_GE(Pane(2).Find(Resource(61617)), 0) << Pane(2).GetString();
    EXPECT_TRUE(ticked(ID_ONLINE_RUN));
    EXPECT_FALSE(ticked(ID_ONLINE_STOP));
    Command(ID_ONLINE_QUIT);
    env.Pump();
    ASSERT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_TRUE(relay.Running());
    EXPECT_GE(Pane(2).Find(Resource(61618)), 0) << Pane(2).GetString();
    EXPECT_TRUE(ticked(ID_ONLINE_STOP));
    EXPECT_FALSE(ticked(ID_ONLINE_RUN));
    EXPECT_GE(Pane(3).Find(Resource(61587)), 0) << Pane(3).GetString();
    EXPECT_EQ(view->m_session.m_bCommPoll, 1) << "the link stays open";
    EXPECT_TRUE(Enabled(ID_ONLINE_WRITE));
    EXPECT_TRUE(Enabled(ID_ONLINE_READ));
    Answer(false);
    Command(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    Command(ID_ONLINE_MONITOR);
    env.Pump();
    EXPECT_FALSE(relay.Running());
    EXPECT_GE(Pane(2).Find(Resource(61618)), 0) << Pane(2).GetString();

    Answer(false);
    relay.SetRunning(true);
    Command(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    Command(ID_ONLINE_QUIT);
    env.Pump();
    EXPECT_GE(Pane(2).Find(Resource(61618)), 0) << Pane(2).GetString();
    EXPECT_TRUE(ticked(ID_ONLINE_STOP));
    EXPECT_GE(Pane(3).Find(Resource(61587)), 0) << Pane(3).GetString();
    CloseLink();
    ASSERT_EQ(view->m_session.m_bCommPoll, 0);
    EXPECT_GE(Pane(2).Find(Resource(61618)), 0) << Pane(2).GetString();
    EXPECT_GE(Pane(1).Find("x.x"), 0) << Pane(1).GetString();
    EXPECT_GE(Pane(3).Find(Resource(61525)), 0) << Pane(3).GetString();
    EXPECT_LT(Pane(3).Find(Resource(61587)), 0) << Pane(3).GetString();
}

// A relay of firmware 3.0 is a basic model (200 lines, no N or arithmetic blocks); the link never shrinks a
// project for it. A full project using line 251 linked to it stays full: edited, saved and opened again, the
// line is there on a 300-line grid. A project that fits the basic model whole becomes basic with the link (200
// lines; unmarked, as the relay's model is taken), saved so; linked to a relay of firmware 3.1 it is full again.
TEST_F(LadLinkWatchTest, ARelayOfFirmwareThreeNeverShrinksTheProject) {
    relay.SetFirmware("3.0");
    CLadProgram& p = view->m_program;
    ASSERT_EQ(p.m_nGridLines, 300);
    Line(250, {"I02", "---", "---"}, "Q02");
    view->m_editor.RefreshUsageStrings();
    view->GetDocument()->SetModifiedFlag(FALSE);
    ASSERT_NO_FATAL_FAILURE(LinkTheStoppedRelay());
    EXPECT_EQ(view->m_program.m_bBasicModel, 0) << "line 251 is beyond a basic model's grid";
    EXPECT_EQ(view->m_program.m_nGridLines, 300);
    EXPECT_FALSE(view->GetDocument()->IsModified()) << "the project did not change";
    Line(1, {"I03", "---", "---"}, "Q03"); // an edit while linked
    const std::string full = env.Folder() + "/full.cli";
    SaveAs(full);
    CloseLink();
    env.Respond().SetDefaultMessageBoxAnswer(IDNO);
    ASSERT_NE(NewProject(0), nullptr);
    env.Respond().SetDefaultMessageBoxAnswer(std::nullopt);
    view = ActiveView();
    Open(full);
    view = ActiveView();
    EXPECT_EQ(view->m_program.m_bBasicModel, 0);
    EXPECT_EQ(view->m_program.m_nGridLines, 300);
    EXPECT_EQ(std::string(view->m_program.m_cells + view->m_program.CellOffset(250, 0), 3), "I02");
    EXPECT_EQ(std::string(view->m_program.m_cells + view->m_program.CellOffset(1, 0), 3), "I03");

    // Line 251 cleared: the project fits the basic model and takes it with the link.
    std::memset(view->m_program.m_cells + view->m_program.CellOffset(250, 0), ' ', kNarrowLineBytes);
    view->m_editor.RefreshUsageStrings();
    view->GetDocument()->SetModifiedFlag(FALSE);
    ASSERT_NO_FATAL_FAILURE(LinkTheStoppedRelay());
    EXPECT_EQ(view->m_program.m_bBasicModel, 1);
    EXPECT_EQ(view->m_program.m_nGridLines, 200);
    EXPECT_FALSE(view->GetDocument()->IsModified()) << "the relay's kind is no edit of the user's";
    EXPECT_EQ(std::string(view->m_program.m_cells + view->m_program.CellOffset(1, 0), 3), "I03");
    const std::string basic = env.Folder() + "/basic.cli";
    SaveAs(basic);
    CloseLink();
    Open(full); // another project first, so the basic one is read from its file again
    Open(basic);
    view = ActiveView();
    EXPECT_EQ(view->m_program.m_bBasicModel, 1);
    EXPECT_EQ(view->m_program.m_nGridLines, 200);
    EXPECT_EQ(std::string(view->m_program.m_cells + view->m_program.CellOffset(1, 0), 3), "I03");

    relay.SetFirmware("3.1");
    view->GetDocument()->SetModifiedFlag(FALSE);
    ASSERT_NO_FATAL_FAILURE(LinkTheStoppedRelay());
    EXPECT_EQ(view->m_program.m_bBasicModel, 0);
    EXPECT_EQ(view->m_program.m_nGridLines, 300);
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

// A project of six-cell lines does not fit a basic model (its grid holds four-cell lines only): linked to a
// relay of firmware 3.0 it stays as it is, full and unmarked, its six-cell line whole.
TEST_F(LadLinkWatchTest, ARelayOfFirmwareThreeKeepsAProjectOfSixCellLines) {
    relay.SetFirmware("3.0");
    Command(ID_OPTIONS_6_CELL_LINES);
    CLadProgram& p = view->m_program;
    ASSERT_EQ(p.m_bWideLines, 1);
    ASSERT_EQ(p.CellsPerLine(), 6);
    Line(1, {"I02", "I03", "I04", "I05", "I06"}, "Q02");
    view->m_editor.RefreshUsageStrings();
    view->GetDocument()->SetModifiedFlag(FALSE);
    const std::string before(p.m_cells, sizeof p.m_cells);
    ASSERT_NO_FATAL_FAILURE(LinkTheStoppedRelay());
    EXPECT_EQ(p.m_bBasicModel, 0);
    EXPECT_EQ(p.m_bWideLines, 1);
    EXPECT_EQ(p.CellsPerLine(), 6);
    EXPECT_TRUE(std::string(p.m_cells, sizeof p.m_cells) == before) << "every cell as it was";
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(1, 4), 3), "I06");
    EXPECT_FALSE(view->GetDocument()->IsModified()) << "the project did not change";
}

// The link to a relay of another model takes that model and tests the link again; the project takes the kind
// of the relay it is linked to then (firmware 3.0 or below basic, newer full), not the kind of a relay linked
// before. The project (code 08, fitting the basic model) linked in turn: to a relay of firmware 3.0 and code 03
// (another model: re-test) it becomes basic; to the same relay again (no re-test) it stays basic; to a relay of
// firmware 3.5 and code 08 (another model for a project of code 03: re-test) it is full again.
TEST_F(LadLinkWatchTest, TheLinkThroughTheRetestGivesTheProjectTheRelaysKind) {
    ASSERT_EQ(DocModel()->m_nModelCode & 0xFF, 0x08);
    ASSERT_EQ(view->m_program.m_bBasicModel, 0);
    struct KindCase {
        const char* firmware;
        int nRelayCode;
        int bBasic;
        int nGridLines;
    };
    for (const KindCase c :
         {KindCase{"3.0", 0x03, 1, 200}, KindCase{"3.0", 0x03, 1, 200}, KindCase{"3.5", 0x08, 0, 300}}) {
        SCOPED_TRACE(std::string(c.firmware) + " code " + std::to_string(c.nRelayCode));
        relay.SetFirmware(c.firmware);
        relay.SetModelCode(c.nRelayCode);
        view->GetDocument()->SetModifiedFlag(FALSE);
        ASSERT_NO_FATAL_FAILURE(LinkTheStoppedRelay());
        EXPECT_EQ(DocModel()->m_nModelCode & 0xFF, c.nRelayCode);
        EXPECT_EQ(view->m_program.m_bBasicModel, c.bBasic);
        EXPECT_EQ(view->m_program.m_nGridLines, c.nGridLines);
        EXPECT_FALSE(view->GetDocument()->IsModified()) << "the relay's kind is no edit of the user's";
        CloseLink();
        ASSERT_EQ(view->m_session.m_bCommPoll, 0);
    }
}

// A project opened from its file, linked to the running relay (No to the read), monitored and the monitor
// ended: the relay's display settings are the project's as the file keeps them (its language 0 is the file's
// 1), so the project stays unmarked; saved and opened again, the same after the next Monitor.
TEST_F(LadLinkWatchTest, AMonitorThatChangesNothingTheFileKeepsLeavesTheProjectUnmarked) {
    ScriptRunningRelay();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::string path = env.Folder() + "/unchanged" + std::to_string(round) + ".cli";
        SaveAs(path);
        Open(path);
        view = ActiveView();
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(view->GetDocument()->IsModified());
        EXPECT_EQ(view->m_program.m_nPanelLanguage, 1);
        Answer(false); // no read first
        Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
        ASSERT_EQ(view->m_session.m_bMonitor, 1);
        ASSERT_TRUE(RunUntilPolled(1));
        Command(ID_ONLINE_MONITOR);
        env.Pump();
        ASSERT_EQ(view->m_session.m_bMonitor, 0);
        EXPECT_EQ(view->m_program.m_nPanelLanguage, 0) << "the relay's language";
        EXPECT_FALSE(view->GetDocument()->IsModified());
        CloseLink();
        relay.SetRunning(true);
    }
    // The relay's language 3 is another than the file's: the project takes it, unmarked (taking the relay's
    // settings is no edit of the user's).
    relay.With([](relayemu::RelayState& st) { st.selectorSettings['U'] = "030000000000"; });
    Answer(false);
    Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    EXPECT_EQ(view->m_program.m_nPanelLanguage, 3);
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

// A message that comes while the program's message dialog waits for its OK (a timer's exchange failing under
// it) gets a window of its own: the first keeps its window, shown, until its own OK, and neither stays after.
TEST_F(LadLinkWatchTest, AMessageUnderTheProgramsMessageGetsAWindowOfItsOwn) {
    HWND first = nullptr, second = nullptr;
    bool firstShownUnderSecond = false, firstShownAfter = false;
    env.Respond().Expect(kMessageTemplate, [&](platform::test::DialogDriver& d) {
        first = d.Window();
        env.Respond().Expect(kMessageTemplate, [&](platform::test::DialogDriver& d2) {
            second = d2.Window();
            firstShownUnderSecond = ::IsWindow(first) && ::IsWindowVisible(first);
            d2.End(IDOK);
        });
        ShowProgramMessage("second");
        firstShownAfter = ::IsWindow(first) && ::IsWindowVisible(first);
        d.End(IDOK);
    });
    ShowProgramMessage("first");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(firstShownUnderSecond);
    EXPECT_TRUE(firstShownAfter) << "the first message keeps its window until its own OK";
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_FALSE(::IsWindow(second));
}

} // namespace
} // namespace lad::test
