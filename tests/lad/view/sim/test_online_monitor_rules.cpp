// Rules of the monitor on QuarnLAD's real view against the relay emulator over loopback: every element the
// input status tool forces (I, X, Z, M, N) stays forced over the poll under way; End online keeps the N
// states; a marker on an HMI page a block shows, which the run screen's keys leave alone; a preset edited on a
// page shown by hand and sent to the relay; lines cut and pasted while monitoring.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "lad/view/sim/SimTools.h"

#include "platform/serial/SerialSettings.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace lad::test {
namespace {

// A stimulus still pending when the simulation stops switches its input later, also while a Monitor shows the
// relay: the input stays as the stimulus set it only until the next poll brings the relay's (I02 off), and
// the ladder shows the relay's states again.
TEST_F(LadOnlineViewTest, AStimulusPendingAtTheStopShowsUnderTheMonitorOnlyUntilTheNextPoll) {
    Line(1, {"I02", "-", "-"}, "Q02");
    view->m_editor.RefreshUsageStrings();
    RuleQ01SwitchesI02(60000);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    S().m_simI[0] = 1;
    Advance(400);
    ASSERT_EQ(S().m_simQ[0], 1);
    Command(ID_SIM_STOP);
    int64_t due = 0;
    ASSERT_TRUE(StimulusTimerArmed(0, &due)) << "pending over the stop";
    Linked();
    ScriptRunningRelay();
    MonitorTheRunningRelay();
    ASSERT_TRUE(StimulusTimerArmed(0, &due)) << "still pending under the monitor";
    ASSERT_EQ(S().m_simI[1], 0);
    // Up to just before the delay ends, then in steps until the stimulus has fired.
    Advance((int)std::max<int64_t>(0, due - env.Time().NowMillis() - 200));
    ASSERT_TRUE(WorkerIdle());
    env.Pump();
    while (StimulusTimerArmed(0, &due))
        Advance(50);
    const int nApplied = view->m_session.m_nResultsApplied;
    ASSERT_TRUE(RunUntilPolled(nApplied + 1));
    EXPECT_EQ(S().m_simI[1], 0) << "the relay's I02";
    EXPECT_EQ(S().m_simQ[1], 0);
    EXPECT_EQ(S().m_cellState[1][0], 0) << "the I02 contact open";
    EXPECT_EQ(view->m_simulator.m_bSimulation, 0);
}

TEST_F(LadOnlineViewTest, EveryElementForcedFromTheInputStatusToolStaysOverThePollUnderWay) {
    Linked();
    ScriptRunningRelay();
    MonitorTheRunningRelay();
    if (!view->m_inputStatusDlg.GetSafeHwnd())
        view->OnInputStatusTool();
    ASSERT_NE(view->m_inputStatusDlg.GetSafeHwnd(), nullptr);
    struct Case {
        UINT nButton;
        const char* frame; // the force frame's letters
        int* states;
        int nIndex;
    };
    const Case cases[] = {
        {kStatusIFirst + 2, "CWI031", S().m_simI, 2},
        {kStatusXFirst + 4, "CWX051", S().m_simX, 4},
        {kStatusZFirst + 2, "CWZ031", S().m_simZ, 2},
        {kStatusMFirst + 5, "CWM051", S().m_simM, 4}, // page 0: button j is M0j
        {kStatusNFirst + 10, "CWN0A1", S().m_simN, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // The relay answers every element off; the last tick started the poll that will bring that back.
        ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 1));
        ASSERT_EQ(c.states[c.nIndex], 0);
        relay.ClearLog();
        view->m_inputStatusDlg.SendMessage(WM_COMMAND, MAKEWPARAM(c.nButton, BN_CLICKED), 0);
        env.Pump();
        EXPECT_EQ(Count(c.frame), 1) << "the force frame";
        EXPECT_EQ(c.states[c.nIndex], 1);
        ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 1));
        EXPECT_EQ(c.states[c.nIndex], 1) << "forced after the poll began";
    }
    // End online keeps the N states (the monitor's run-time reset clears them).
    Command(ID_ONLINE_QUIT);
    env.Pump();
    EXPECT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_EQ(S().m_simN[9], 1) << "End online keeps N0A";
    EXPECT_EQ(S().m_simM[4], 0);
    EXPECT_EQ(S().m_simI[2], 0);
}

// A click in the input status tool while monitoring refreshes the ladder's cells from the states, but the
// marker range register 224 is the relay's to tell, not the PC's to work out: with system setting 8 on its
// first choice (M01-M10) and M05 forced on, a relay of firmware 3.0 (whose registers the monitor does not
// read) leaves 224 as the monitor found it, 0, where a simulation would write 5.
TEST_F(LadOnlineViewTest, AMarkerForcedWhileMonitoringLeavesTheMarkerRangeRegisterToTheRelay) {
    ASSERT_NO_FATAL_FAILURE(MarkerRangeOfTheFirstMarkers());
    relay.SetFirmware("3.0");
    LadRelayViewTest::Linked(relay.Station(), "3.0");
    ScriptRunningRelay();
    MonitorTheRunningRelay();
    if (!view->m_inputStatusDlg.GetSafeHwnd())
        view->OnInputStatusTool();
    ASSERT_NE(view->m_inputStatusDlg.GetSafeHwnd(), nullptr);
    ASSERT_EQ(RegisterValue(view->m_program, S(), 223), 0);
    view->m_inputStatusDlg.SendMessage(WM_COMMAND, MAKEWPARAM(kStatusMFirst + 5, BN_CLICKED), 0);
    env.Pump();
    ASSERT_EQ(S().m_simM[4], 1) << "M05 forced";
    EXPECT_EQ(RegisterValue(view->m_program, S(), 223), 0)
        << "the marker range register as the monitor left it";
}

// The same setting and a line driving M05: Link, Monitor, a click on I03 in the input status tool, Monitor off,
// Simulation: the run works out the marker range again, M05 the highest of M01-M10 on, so register 224 is 5
// from the first scan on. The monitor's rule does not outlive the monitor. The relay is set up as the project
// (its display settings, setting 8 among them, come into the project with the monitor: "SR" 'U', the setting
// in its seventh and eighth digits).
TEST_F(LadOnlineViewTest, TheSimulationAfterAMonitoredClickWorksOutTheMarkerRange) {
    ASSERT_NO_FATAL_FAILURE(MarkerRangeOfTheFirstMarkers());
    Line(1, {"-", "-", "-"}, "M05");
    view->m_editor.RefreshUsageStrings();
    relay.With([](relayemu::RelayState& st) { st.selectorSettings['U'] = "010000010000"; });
    Linked();
    ScriptRunningRelay();
    MonitorTheRunningRelay();
    ASSERT_EQ(view->m_program.m_nSysSetting8, 1);
    if (!view->m_inputStatusDlg.GetSafeHwnd())
        Command(ID_VIEW_INPUT_STATUS);
    CInputStatusDlg& tool = view->m_inputStatusDlg;
    ASSERT_NE(tool.GetSafeHwnd(), nullptr);
    CWnd* pI03 = tool.GetDlgItem(kStatusIFirst + 2);
    ASSERT_NE(pI03, nullptr);
    platform::test::Click(pI03->GetSafeHwnd(), platform::test::Centre(pI03->GetSafeHwnd()));
    env.Pump();
    ASSERT_EQ(S().m_simI[2], 1) << "I03 forced";
    Command(ID_ONLINE_MONITOR);
    env.Pump();
    ASSERT_EQ(view->m_session.m_bMonitor, 0);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    // The first scan's coils drive M05 and the same scan works the range out after them: 5 at once.
    Advance(400);
    env.Pump();
    ASSERT_EQ(S().m_simM[4], 1) << "M05 driven by its line";
    EXPECT_EQ(RegisterValue(view->m_program, S(), 224 - 1), 5) << "after the first scan";
    Advance(400);
    env.Pump();
    EXPECT_EQ(RegisterValue(view->m_program, S(), 224 - 1), 5);
    Command(ID_SIM_STOP);
}

// The relay stops answering one element read of the worker's poll; the link itself stays open and the status
// poll goes on. The monitor ends through the main window, tells the lost link once and stops nothing.
TEST_F(LadOnlineViewTest, AMonitorEndedByALostLinkSendsNoStopFrame) {
    Linked();
    ScriptRunningRelay();
    MonitorTheRunningRelay();
    relay.InjectFault({relayemu::FaultKind::NoReply, -1, "CRQFF", 0});
    relay.ClearLog();
    ExpectLinkLostMessage();
    RunUntilTheMonitorEnds();
    EXPECT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(g_link.IsOpen()) << "the link itself stays";
    EXPECT_EQ(view->m_session.m_bCommPoll, 1);
    EXPECT_EQ(Count("ST"), 0) << "no stop frame after the link was lost";
}

// A relay of firmware 2.5 (its element replies carry 15 states where the newer carry 31 or 63). While the
// worker's element read waits for a late reply, ticks of timers 100 and 101 send nothing.
TEST_F(LadOnlineViewTest, TheOlderReadersNeverRunWhileAWorkerPolls) {
    relay.SetFirmware("2.5");
    // The worker's input read is answered when the test releases the relay, after the two timer messages: the
    // exchanges wait 400 times their time (130 ms), 52 s, so the worker waits for the reply on any machine.
    platform::SetSerialTimeoutScale(400.0);
    Linked(relay.Station(), "2.5");
    ScriptRunningRelay();
    for (const char* letters : {"CRMFF", "CRHFF", "CRTFF", "CRCFF", "CRGFF", "CRRFF"})
        relay.SetMonitorReply(letters, std::string(15, '0'));
    MonitorTheRunningRelay();
    // No worker under way: the next one the link poll starts is the first to send its input read after the
    // fault is set.
    ASSERT_TRUE(WorkerIdle());
    // The test sends the ticks of timers 100 and 101 itself, below: on the virtual clock they could fire in the
    // gap before the link poll's worker starts and send the first, late, input read from the window thread.
    view->KillTimer(100);
    view->KillTimer(101);
    relay.ClearLog();
    relay.InjectFault({relayemu::FaultKind::Stalled, 1, "CRIFF", 0});
    // Ticks until the link poll starts its next worker, and not one more: each tick's own status poll
    // exchanges on the window thread, and one that came after the worker's late request would wait behind
    // its reply while the worker goes on with the rest of its poll.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!view->m_session.m_worker.IsRunning() && std::chrono::steady_clock::now() < deadline) {
        Advance(100);
        env.Pump();
    }
    ASSERT_TRUE(view->m_session.m_worker.IsRunning());
    // The worker sends its input read on its own thread; the relay holds its reply back.
    while (server.HeldReplies() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(Count("CRIFF"), 1);
    relay.ClearLog();
    view->SendMessage(WM_TIMER, 100, 0);
    view->SendMessage(WM_TIMER, 101, 0);
    const std::vector<std::string> sent = Requests();
    ASSERT_TRUE(view->m_session.m_worker.IsRunning()) << "the worker still waits for its reply";
    EXPECT_TRUE(sent.empty()) << ::testing::PrintToString(sent);
    // The late reply leaves: the poll ends.
    server.ReleaseHeld();
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 1, 90));
    Command(ID_ONLINE_QUIT);
    env.Pump();
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// An HMI page of three fields on the run screen while monitoring the relay: T01's preset on line 0, the state
// of M0A on line 1 and of M0B on line 2 (the relay shows page 1: H01 on, M0A on, M0B off). Keyed on the view's
// keypad: Select selects T01's preset, whose Select opens no edit under the monitor; Down selects M0A, Down
// M0B; Select opens no edit of its on/off label either (the page a block shows is the relay program's), Up goes
// back to M0A and OK stores nothing: no marker is forced, the relay's states stay on the page.
TEST_F(LadOnlineViewTest, HmiMarkerOnAnActivePageIsNotForcedByThePanelKeysWhileMonitoring) {
    CLadProgram& p = view->m_program;
    p.m_tblT[1 + 1] = 0x11, p.m_tblT[1 + 2] = 0x01, p.m_tblT[1 + 3] = 0x50;
    std::memset(p.m_hmiPages[1], ' ', 64);
    const BYTE lines[3][6] = {{0xF0, 'T', '0', '1', ' ', '1'}, {0xF1, 'M', '0', 'A', ' ', '1'},
                              {0xF1, 'M', '0', 'B', ' ', '1'}};
    for (int r = 0; r < 3; ++r)
        std::memcpy(p.m_hmiPages[1] + 16 * r, lines[r], sizeof lines[r]);
    Linked();
    ScriptRunningRelay();
    relay.SetMonitorReply("CRHFF", "1" + std::string(30, '0'));
    relay.SetMonitorReply("CRMFF", std::string(9, '0') + "1" + std::string(53, '0'));
    Command(ID_VIEW_RUN_SCREEN);
    MonitorTheRunningRelay();
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 1));
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nCurHmiPage, 1);
    auto numpad = [&](int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    };
    view->GetDocument()->SetModifiedFlag(FALSE);
    relay.ClearLog();
    numpad(9); // Select: T01's preset
    EXPECT_EQ(panel.m_nLcdCursor, 5);
    numpad(9); // Select: no edit of a setting while monitoring
    EXPECT_EQ(panel.m_bHmiValueEdit, 0);
    numpad(2); // Down: M0A
    EXPECT_EQ(panel.m_nLcdCursor, 16 + 5);
    numpad(2); // Down: M0B
    EXPECT_EQ(panel.m_nLcdCursor, 32 + 5);
    numpad(9); // Select: no edit of its on/off label either
    EXPECT_EQ(panel.m_bHmiValueEdit, 0);
    numpad(8); // Up: back to M0A's field
    EXPECT_EQ(panel.m_nLcdCursor, 16 + 5);
    numpad(3); // OK: a field only selected stores nothing
    for (const std::string& r : Requests())
        EXPECT_EQ(r.rfind("CW", 0), std::string::npos) << "nothing forced: " << r;
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 1));
    EXPECT_EQ(S().m_simM[10], 0) << "M0B as the relay sent it";
    EXPECT_EQ(S().m_simM[9], 1) << "M0A as the relay sent it";
    EXPECT_EQ(p.m_tblT[1 + 2], 0x01) << "T01's preset untouched";
    EXPECT_FALSE(view->GetDocument()->IsModified()) << "nothing stored";
    Command(ID_ONLINE_QUIT);
    env.Pump();
}

// HMI pages that name themselves on their first line ("PAGE4"), the rest of each page blank.
void NameHmiPages(CLadProgram& p, std::initializer_list<int> pages) {
    for (int page : pages) {
        std::memset(p.m_hmiPages[page], ' ', 64);
        const std::string text = "PAGE" + std::to_string(page);
        std::memcpy(p.m_hmiPages[page], text.data(), text.size());
    }
}

// The relay's reply to "CRHFF": the 31 HMI block states, the ones named on.
std::string HStates(std::initializer_list<int> on) {
    std::string s(31, '0');
    for (int n : on)
        s[(size_t)n - 1] = '1';
    return s;
}

// HMI pages 2, 4 and 7 on the run screen while monitoring the relay, each naming itself on its first line. The
// relay's HMI blocks H02 and H04 on: page 4, the highest, shows. The relay turns H02 off and H07 on, two pages on
// as before: the poll shows the highest page on, 7. Every block off: the pages end without a page of their own,
// the display level shows the page the user had before them (display page 0, its first row the I states), not
// display page 13.
TEST_F(LadOnlineViewTest, HmiPagesWhileMonitoringShowTheHighestPageOn) {
    NameHmiPages(view->m_program, {2, 4, 7});
    Linked();
    ScriptRunningRelay();
    relay.SetMonitorReply("CRHFF", HStates({2, 4}));
    Command(ID_VIEW_RUN_SCREEN);
    MonitorTheRunningRelay();
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nPanelLevel, 1);
    const int nMenuItem = panel.m_nMenuItem;
    // Two polls: the second began after the relay's change. Then the run screen is painted.
    auto polled = [&] {
        ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 2));
        view->Invalidate(FALSE);
        view->UpdateWindow();
    };
    ASSERT_NO_FATAL_FAILURE(polled());
    EXPECT_EQ(panel.m_nHmiCount, 2);
    EXPECT_EQ(panel.m_nCurHmiPage, 4);
    EXPECT_EQ(panel.WindowText()[0], "PAGE4           ");
    relay.SetMonitorReply("CRHFF", HStates({4, 7}));
    ASSERT_NO_FATAL_FAILURE(polled());
    EXPECT_EQ(panel.m_nHmiCount, 2);
    EXPECT_EQ(panel.m_nCurHmiPage, 7);
    EXPECT_EQ(panel.WindowText()[0], "PAGE7           ");
    relay.SetMonitorReply("CRHFF", HStates({}));
    ASSERT_NO_FATAL_FAILURE(polled());
    EXPECT_EQ(panel.m_nHmiCount, 0);
    EXPECT_EQ(panel.m_nMenuItem, nMenuItem) << "no display page 13";
    EXPECT_EQ(panel.m_nCurHmiPage, 0);
    EXPECT_EQ(panel.WindowText()[0].substr(0, 1), "I") << panel.WindowText()[0];
    Command(ID_ONLINE_QUIT);
    env.Pump();
}

// The HMI pages follow every change of the relay's HMI blocks, poll by poll, on the run screen: the highest
// page on shows whatever showed before. H03 and H05 on: page 5. H03, H05 and H09: page 9 (the count grew).
// H05 alone (the highest and another went off): page 5. Every block off: no page, the display page as before
// the pages came. H03 on again: page 3. H03 and H31: page 31, the last page there is.
TEST_F(LadOnlineViewTest, HmiPagesWhileMonitoringFollowEveryChangeOfTheBlocks) {
    NameHmiPages(view->m_program, {3, 5, 9, 31});
    Linked();
    ScriptRunningRelay();
    relay.SetMonitorReply("CRHFF", HStates({}));
    Command(ID_VIEW_RUN_SCREEN);
    MonitorTheRunningRelay();
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nPanelLevel, 1);
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 2));
    const int nMenuItem = panel.m_nMenuItem;
    const std::string firstRow = panel.WindowText()[0];
    struct Step {
        std::initializer_list<int> on;
        int nCount, nPage;
    };
    const Step steps[] = {
        {{3, 5}, 2, 5}, {{3, 5, 9}, 3, 9}, {{5}, 1, 5}, {{}, 0, 0}, {{3}, 1, 3}, {{3, 31}, 2, 31},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(HStates(st.on));
        relay.SetMonitorReply("CRHFF", HStates(st.on));
        // Two polls: the second began after the relay's change. Then the run screen is painted.
        ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 2));
        view->Invalidate(FALSE);
        view->UpdateWindow();
        EXPECT_EQ(panel.m_nHmiCount, st.nCount);
        EXPECT_EQ(panel.m_nCurHmiPage, st.nPage);
        if (st.nPage > 0) {
            std::string text = "PAGE" + std::to_string(st.nPage);
            text.resize(16, ' ');
            EXPECT_EQ(panel.WindowText()[0], text);
        } else {
            EXPECT_EQ(panel.m_nMenuItem, nMenuItem) << "no display page 13";
            EXPECT_EQ(panel.WindowText()[0], firstRow);
        }
    }
    Command(ID_ONLINE_QUIT);
    env.Pump();
}

// The same page set up (H01's table entry) while the relay has no HMI block on: Select held shows it by hand.
// Select selects T01's preset, Select opens its edit (no block on, so the monitor keeps no setting from
// the keys), Up on the tens digit gives 11.50, OK stores bytes 0x11 0x50 and sends them to the relay as
// "PWT01" with the preset 1150 in five digits.
TEST_F(LadOnlineViewTest, HmiPageShownByHandEditsAPresetOnTheRelayWhileMonitoring) {
    CLadProgram& p = view->m_program;
    p.m_tblT[1 + 1] = 0x11, p.m_tblT[1 + 2] = 0x01, p.m_tblT[1 + 3] = 0x50;
    p.m_tblH[1 + 1] = 0x10;
    std::memset(p.m_hmiPages[1], ' ', 64);
    const BYTE preset[6] = {0xF0, 'T', '0', '1', ' ', '1'};
    std::memcpy(p.m_hmiPages[1], preset, sizeof preset);
    Linked();
    ScriptRunningRelay();
    relay.SetMonitorReply("CRHFF", std::string(31, '0'));
    Command(ID_VIEW_RUN_SCREEN);
    MonitorTheRunningRelay();
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 1));
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nHmiCount, 0);
    // The tool windows the monitor brings up are moved to the screen's bottom right corner, off the relay's
    // keys, before Select is held there with the mouse.
    for (CWnd* w : {static_cast<CWnd*>(&view->m_inputStatusDlg), static_cast<CWnd*>(&view->m_tempInDlg),
                    static_cast<CWnd*>(&view->m_simAnalogDlg)}) {
        if (!w->GetSafeHwnd())
            continue;
        CRect rc;
        w->GetWindowRect(&rc);
        w->MoveWindow(::GetSystemMetrics(SM_CXSCREEN) - rc.Width(), ::GetSystemMetrics(SM_CYSCREEN) - rc.Height(),
                      rc.Width(), rc.Height());
    }
    ASSERT_NO_FATAL_FAILURE(HoldSelect());
    ASSERT_EQ(panel.m_nCurHmiPage, 1);
    // The next polls, with no HMI block on, leave the page shown by hand as it is: its fields stay the ones
    // Select and OK edit.
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 2));
    ASSERT_EQ(panel.m_bHmiShown, 1);
    ASSERT_EQ(panel.m_nCurHmiPage, 1);
    auto numpad = [&](int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    };
    relay.ClearLog();
    numpad(9); // Select: T01's preset
    ASSERT_EQ(panel.m_nLcdCursor, 5);
    numpad(9); // Select: its edit
    ASSERT_EQ(panel.m_bHmiValueEdit, 1);
    numpad(8); // Up: 11.50
    numpad(3); // OK
    EXPECT_EQ(p.m_tblT[1 + 2], 0x11);
    EXPECT_EQ(p.m_tblT[1 + 3], 0x50);
    EXPECT_EQ(Count("PWT0101150"), 1) << ::testing::PrintToString(Requests());
    Command(ID_ONLINE_QUIT);
    env.Pump();
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// Lines cut and pasted while the relay is monitored, on the ladder, from the menu: Copy, Cut and Paste are
// offered there as while editing (the range marked before the monitor: Mark Start and Mark End are greyed
// while it runs), the next polls show the moved lines, and the edit is the project's like any other: once the
// monitor is off, Write sends and Save writes what the same cut and paste without a monitor give. Line 0 is
// I01 driving Q01 and line 1 I02 driving Q02; the relay runs with I01 and Q01 on. Line 0 is cut and pasted
// below line 1 (a click on line 1, then Paste): line 0 then holds I02 (off), line 1 I01 (on).
TEST_F(LadOnlineViewTest, CutAndPasteWhileMonitoringAreEditsOfTheProject) {
    Line(1, {"I02", "-", "-"}, "Q02");
    view->m_editor.RefreshUsageStrings();
    Linked();
    ScriptRunningRelay();
    // The monitor takes the relay's display settings into the project when it starts: once before both
    // passes, so that they start from the same project.
    MonitorTheRunningRelay();
    Command(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 0);
    auto markLine0 = [&] {
        platform::test::Move(view->GetSafeHwnd(), CellClient(0, 0));
        Command(ID_LINES_MARK_START);
    };
    auto cellText = [&](int line) {
        return std::string(view->m_program.m_cells + view->m_program.CellOffset(line, 0), 3);
    };
    // Write to the stopped relay, then Save As: the frames sent and the file's bytes.
    auto writeAndSave = [&](const std::string& name, std::vector<std::string>& sent, std::string& saved) {
        relay.SetRunning(false);
        relay.ClearLog();
        Write();
        sent = SentFrames();
        const std::string path = env.Folder() + "/" + name;
        SaveAs(path);
        saved = FileBytes(path);
    };

    // The cursor put on line 1 with a click (a click of its own: no double click).
    auto clickLine1 = [&] {
        Advance(1000);
        env.Pump();
        platform::test::Click(view->GetSafeHwnd(), CellClient(0, 1));
    };
    // Line 0 cut and pasted below line 1, without a monitor: the two lines change places.
    auto cutLine0AndPasteBelowLine1 = [&] {
        markLine0();
        Command(ID_LINES_CUT);
        clickLine1();
        Command(ID_LINES_PASTE);
    };
    cutLine0AndPasteBelowLine1();
    ASSERT_EQ(cellText(0), "I02");
    ASSERT_EQ(cellText(1), "I01");
    std::vector<std::string> sentEdited, sentMonitored;
    std::string savedEdited, savedMonitored;
    ASSERT_NO_FATAL_FAILURE(writeAndSave("edited.cli", sentEdited, savedEdited));
    ASSERT_FALSE(sentEdited.empty());
    ASSERT_FALSE(savedEdited.empty());
    // The same again puts the lines back.
    cutLine0AndPasteBelowLine1();
    ASSERT_EQ(cellText(0), "I01");
    ASSERT_EQ(cellText(1), "I02");

    // The same while monitoring the running relay.
    markLine0();
    ScriptRunningRelay();
    const int nApplied = view->m_session.m_nResultsApplied;
    Answer(false);
    Command(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    ASSERT_TRUE(RunUntilPolled(nApplied + 1));
    ASSERT_EQ(view->m_live.cellState[0][0], 1) << "I01 on line 0";
    EXPECT_TRUE(Enabled(ID_LINES_COPY));
    EXPECT_TRUE(Enabled(ID_LINES_CUT));
    EXPECT_TRUE(Enabled(ID_LINES_MARK_START)) << "the menu bar's range marks stay offered";
    EXPECT_TRUE(Enabled(ID_LINES_MARK_END));
    // The cut comes while a worker polls (the ticks of the link poll until one is under way).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!view->m_session.m_worker.IsRunning() && std::chrono::steady_clock::now() < deadline) {
        Advance(100);
        env.Pump();
    }
    ASSERT_TRUE(view->m_session.m_worker.IsRunning());
    Command(ID_LINES_CUT);
    ASSERT_EQ(cellText(0), "I02");
    EXPECT_TRUE(Enabled(ID_LINES_PASTE));
    // The poll under way may still bring the lines as they stood; the next one polls the lines as cut.
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 2));
    EXPECT_EQ(view->m_live.cellState[0][0], 0) << "I02, off, on line 0";
    clickLine1();
    Command(ID_LINES_PASTE);
    ASSERT_EQ(cellText(1), "I01");
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 2));
    EXPECT_EQ(view->m_live.cellState[0][0], 0) << "I02 on line 0";
    EXPECT_EQ(view->m_live.cellState[1][0], 1) << "I01 on line 1";
    EXPECT_EQ(view->m_session.m_bMonitor, 1);
    Command(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 0);
    ASSERT_NO_FATAL_FAILURE(writeAndSave("monitored.cli", sentMonitored, savedMonitored));
    // A reply that comes late on a loaded machine makes the exchange send its request again and settle the
    // line with "IR" before the next one: the same records reach the relay. Both lists are compared without
    // those repeats.
    auto records = [](const std::vector<std::string>& sent) {
        std::vector<std::string> kept;
        for (const std::string& frame : sent) {
            // "> <02>?01DIR81<03>": the station's two digits, then "D" and the command "IR".
            const size_t stx = frame.find("<02>?");
            if (stx != std::string::npos && frame.compare(stx + 7, 3, "DIR") == 0)
                continue;
            if (!kept.empty() && kept.back() == frame)
                continue;
            kept.push_back(frame);
        }
        return kept;
    };
    EXPECT_EQ(records(sentMonitored), records(sentEdited)) << "the Write's frames";
    EXPECT_TRUE(savedMonitored == savedEdited) << "the saved file";
}

} // namespace
} // namespace lad::test
