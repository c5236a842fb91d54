// The simulation on QuarnLAD's real view: Simulation, Pause and Stop Simulation from the menu, the toolbar and
// Ctrl+I, the view's timers under virtual time (ticks dropped while an element dialog is open), the timed
// stimuli also after the stop and after their rule was deleted, the program check's messages and the markers a
// project keeps.
#include "tests/lad/view/sim/SimViewFixture.h"

#include "lad/LadCommandIds.h"
#include "lad/dialogs/AnalogOutputDlg.h"
#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/link/image/LadImage.h"
#include "lad/program/ElementKinds.h"
#include "lad/view/sim/InputPanels.h"

#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/StimuliDlg.h"
#include "common/link/RelayProtocol.h"

#include "platform/testing/Input.h"
#include "platform/testing/RecordingDC.h"
#include "platform/testing/Responder.h"
#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lad::test {
namespace {

TEST_F(LadSimViewTest, SimulationPauseAndStopFromTheMenuTheToolbarAndTheKeys) {
    Line(0, {"I01", "-", "-"}, "Q01");
    EXPECT_FALSE(Enabled(ID_SIM_PAUSE));
    EXPECT_FALSE(Enabled(ID_SIM_STOP));
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    EXPECT_GE(Pane(2).Find("Run"), 0);
    EXPECT_EQ(view->m_panel.m_bPanelRun, 1);
    EXPECT_TRUE(Enabled(ID_SIM_PAUSE));
    S().m_simI[0] = 1;
    Advance(400);
    EXPECT_EQ(S().m_simQ[0], 1);

    ClickToolbar(ID_SIM_PAUSE);
    EXPECT_EQ(view->m_simulator.m_bSimPaused, 1);
    S().m_simI[0] = 0;
    Advance(1200);
    EXPECT_EQ(S().m_simQ[0], 1) << "paused: no scan";
    ClickToolbar(ID_SIM_PAUSE);
    Advance(400);
    EXPECT_EQ(S().m_simQ[0], 0);

    view->SetFocus();
    platform::test::PressKey('I', platform::test::kCtrl);
    env.Pump();
    EXPECT_EQ(view->m_simulator.m_bSimulation, 0) << "Ctrl+I stops it";
    EXPECT_GE(Pane(2).Find("Stop"), 0);
    EXPECT_EQ(view->m_panel.m_bPanelRun, 0);
    platform::test::PressKey('I', platform::test::kCtrl);
    env.Pump();
    EXPECT_EQ(view->m_simulator.m_bSimulation, 1) << "and starts it";
    ClickToolbar(ID_SIM_STOP);
    EXPECT_EQ(view->m_simulator.m_bSimulation, 0);
    S().m_simI[0] = 1;
    Advance(1200);
    EXPECT_EQ(S().m_simQ[0], 0) << "stopped: no scan";
    ClickToolbar(ID_SIM_SIMULATION);
    EXPECT_EQ(view->m_simulator.m_bSimulation, 1);
    Command(ID_SIM_STOP);
    EXPECT_EQ(view->m_simulator.m_bSimulation, 0);
}

TEST_F(LadSimViewTest, TicksAreDroppedWhileAnElementDialogIsOpen) {
    Line(0, {"I01", "-", "-"}, "Q01");
    Command(ID_SIM_SIMULATION);
    view->m_bBlockDlgOpen = 1;
    S().m_simI[0] = 1;
    Advance(1600);
    EXPECT_EQ(S().m_simQ[0], 0);
    view->m_bBlockDlgOpen = 0;
    Advance(400);
    EXPECT_EQ(S().m_simQ[0], 1);
}

TEST_F(LadSimViewTest, TimerAndItsTimeBaseTickInTheirOrder) {
    SimulateOnDelayTimerOfThreeSeconds();
    Advance(8 * 400);
    EXPECT_EQ(S().m_simT[0], 0);
    Advance(400);
    EXPECT_EQ(S().m_simT[0], 1);
    EXPECT_EQ(S().m_runT[0].nCur, 30);
}

TEST_F(LadSimViewTest, TimedStimuliFireAlsoAfterTheStop) {
    Line(0, {"I01", "-", "-"}, "Q01");
    Line(1, {"I02", "-", "-"}, "Q02");
    RuleQ01SwitchesI02(1000);
    Command(ID_SIM_SIMULATION);
    S().m_simI[0] = 1;
    Advance(400);
    EXPECT_TRUE(StimulusTimerArmed());
    Advance(900);
    EXPECT_EQ(S().m_simI[1], 0);
    Advance(200);
    EXPECT_EQ(S().m_simI[1], 1);
    EXPECT_FALSE(StimulusTimerArmed()) << "ends when it has fired";
    Advance(400);
    EXPECT_EQ(S().m_simQ[1], 1);

    // Fired, then stopped before the delay ends: the timer goes on and switches the input when it ends.
    Command(ID_SIM_STOP);
    ASSERT_EQ(S().m_simI[1], 0) << "the stop resets the inputs";
    Command(ID_SIM_SIMULATION);
    S().m_simI[0] = 1;
    Advance(400);
    Command(ID_SIM_STOP);
    ASSERT_TRUE(StimulusTimerArmed());
    Advance(500);
    EXPECT_EQ(S().m_simI[1], 0);
    Advance(600);
    EXPECT_EQ(S().m_simI[1], 1);
    EXPECT_FALSE(StimulusTimerArmed());
}

// A rule deleted in the Simulation Rules dialog while its timer runs: the timer stays armed on the view and
// switches nothing, however often its delay passes.
TEST_F(LadSimViewTest, AStimulusTimerWhoseRuleWasDeletedStaysArmedAndSwitchesNothing) {
    Line(0, {"I02", "-", "-"}, "Q01");
    Line(1, {"I01", "-", "-"}, "Q02");
    // A new rule: Q01 turning on switches I01 on, after 1000 ms.
    env.Respond().Expect(CTreeTabDlg::IDD, [](platform::test::DialogDriver& d) {
        d.Click(CTreeTabDlg::kAddButton);
        d.Type(CTreeTabPage::kDelayEdit, "1000");
        d.Ok();
    });
    Command(ID_SIM_RULES);
    ASSERT_EQ(view->m_program.m_timedStimuli.size(), 1u);
    Command(ID_SIM_SIMULATION);
    S().m_simI[1] = 1;
    Advance(400);
    ASSERT_EQ(S().m_simQ[0], 1);
    ASSERT_TRUE(StimulusTimerArmed());
    // Rule 1 is selected when the dialog opens.
    env.Respond().Expect(CTreeTabDlg::IDD, [](platform::test::DialogDriver& d) {
        d.Click(CTreeTabDlg::kDeleteButton);
        d.Ok();
    });
    Command(ID_SIM_RULES);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_TRUE(view->m_program.m_timedStimuli.empty());
    for (int n = 0; n < 3; ++n) {
        Advance(1000);
        EXPECT_TRUE(StimulusTimerArmed()) << "after " << n + 1 << " delays";
        EXPECT_EQ(S().m_simI[0], 0);
        EXPECT_EQ(S().m_simQ[1], 0);
    }
    Command(ID_SIM_STOP);
}

TEST_F(LadSimViewTest, AProgramThatFailsItsCheckDoesNotStart) {
    view->DocModel()->m_nModelCode = 0x08; // no PWM
    Line(0, {"I01", "-", "-"}, "P01");
    env.Respond().ExpectMessageBox("no P blocks", IDOK);
    Command(ID_SIM_SIMULATION);
    EXPECT_EQ(view->m_simulator.m_bSimulation, 0);
    view->DocModel()->m_nModelCode = 0x0C;
    Command(ID_SIM_SIMULATION);
    EXPECT_EQ(view->m_simulator.m_bSimulation, 1);
    Command(ID_SIM_STOP);

    Line(0, {"I01", "-", "-"}, "T01");
    Line(1, {"I02", "-", "-"}, "T01");
    env.Respond().ExpectMessageBox(" T01 double used", IDOK);
    Command(ID_SIM_SIMULATION);
    EXPECT_EQ(view->m_simulator.m_bSimulation, 0);

    // A data link past L8, as only a damaged file holds it, on a model with data links.
    view->DocModel()->m_nModelCode = 0x2C;
    Line(1, {"I02", "-", "-"}, "L09");
    env.Respond().ExpectMessageBox("The operand L09 is invalid", IDOK);
    Command(ID_SIM_SIMULATION);
    EXPECT_EQ(view->m_simulator.m_bSimulation, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(LadSimViewTest, ParametersChainedTooDeepStopTheStart) {
    CLadProgram& p = view->m_program;
    for (int n = 1; n <= 8; ++n) {
        BYTE* dr = p.m_tblDR + 1 + 10 * (n - 1);
        dr[1] = 0x80; // register n + 1
        dr[2] = (BYTE)(n + 1);
        dr[3] = 0;
    }
    BYTE* t = p.m_tblT + 1;
    t[1] = 0x12;
    t[2] = 0xA0; // the preset: register 1, seven registers deep
    t[3] = 0x03;
    t[6] = 1;
    Line(0, {"I01", "-", "-"}, "T01");
    env.Respond().ExpectMessageBox("T01: its parameters refer to each other too deeply", IDOK);
    Command(ID_SIM_SIMULATION);
    EXPECT_EQ(view->m_simulator.m_bSimulation, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The depth is that of each reference's own chain: an AR block whose seven values name seven registers, each
// holding a constant, reaches one register deep on each value and runs. A SHIFT coil has no values to follow:
// an add/subtract block's entry left with a circle (DR10 -> DR11 -> DR10 from its V1) does not stop a program
// whose only coil of that number is the SHIFT's, and stops it once AS01's own coil is drawn. The registers'
// own coils follow nothing (DR10 and DR11 run with the circle), nor does the third value of AS02, which names
// analog output 1 of a circle AQ1 -> AQ2 -> AQ1; its first value naming AQ1 stops the start.
TEST_F(LadSimViewTest, EachReferenceIsFollowedOnItsOwnChain) {
    CLadProgram& p = view->m_program;
    BYTE* ar = image::EntryBytes(p, LadTable::AR, 1);
    ASSERT_NE(ar, nullptr);
    for (int v = 0; v < 7; ++v) {
        ar[2 + 3 * v] = 0x80; // register v + 1
        ar[3 + 3 * v] = (BYTE)(v + 1);
    }
    for (int n : {0x10, 0x11}) {
        BYTE* dr = image::EntryBytes(p, LadTable::DR, n);
        ASSERT_NE(dr, nullptr);
        dr[1] = 0x80;
        dr[2] = (BYTE)(n == 0x10 ? 0x11 : 0x10);
    }
    BYTE* as = image::EntryBytes(p, LadTable::AS, 1);
    ASSERT_NE(as, nullptr);
    as[1] = 0x80; // V1: register 10
    as[2] = 0x10;
    p.m_tblAQ[1] = 0x70; // AQ1's source: AQ2
    p.m_tblAQ[2] = 2;
    p.m_tblAQ[11] = 0x70; // AQ2's source: AQ1
    p.m_tblAQ[12] = 1;
    BYTE* as2 = image::EntryBytes(p, LadTable::AS, 2);
    ASSERT_NE(as2, nullptr);
    struct Case {
        std::vector<const char*> coils; // one line each, behind I01
        int nAs2Slot;                   // the slot of AS02 (1 V1, 7 V3) that names AQ1, 0 none
        const char* message;            // nullptr: the simulation starts
    };
    const Case cases[] = {
        {{"AR01"}, 0, nullptr},
        {{"S01"}, 0, nullptr},
        {{"S01", "AS01"}, 0, "AS01: its parameters refer to each other too deeply"},
        {{"DR10", "DR11"}, 0, nullptr},
        {{"AS02"}, 7, nullptr},
        {{"AS02"}, 1, "AS02: its parameters refer to each other too deeply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coils.back());
        for (int b = 1; b <= 9; ++b) // three constants 0
            as2[b] = (b % 3 == 0) ? 0xFF : 0;
        if (c.nAs2Slot) {
            as2[c.nAs2Slot] = 0x70;
            as2[c.nAs2Slot + 1] = 1;
            as2[c.nAs2Slot + 2] = 0;
        }
        for (int n = 0; n < 3; ++n)
            Line(n, {" ", " ", " "}, "    ");
        int n = 0;
        for (const char* coil : c.coils)
            Line(n++, {"I01", "-", "-"}, coil);
        if (c.message)
            env.Respond().ExpectMessageBox(c.message, IDOK);
        Command(ID_SIM_SIMULATION);
        EXPECT_EQ(view->m_simulator.m_bSimulation, c.message ? 0 : 1);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        if (view->m_simulator.m_bSimulation) {
            // The scans run over the circles: the first has ended.
            S().m_simI[0] = 1;
            Advance(800);
            EXPECT_EQ(S().m_bFirstScan, 0);
            EXPECT_EQ(S().m_simM[48], 0);
            Command(ID_SIM_STOP);
        }
    }
}

TEST_F(LadSimViewTest, MarkersKeptFromTheLastRunByTheProjectsSetting) {
    Line(0, {"I01", "-", "-"}, "\xE2M05");
    for (int setting : {0, 1}) {
        view->m_program.m_sysSettings[3] = setting;
        Command(ID_SIM_SIMULATION);
        S().m_simI[0] = 1;
        Advance(400);
        ASSERT_EQ(S().m_simM[4], 1);
        Command(ID_SIM_STOP);
        Command(ID_SIM_SIMULATION);
        EXPECT_EQ(S().m_simM[4], setting == 0 ? 1 : 0) << setting;
        Command(ID_SIM_STOP);
        S().Reset(view->m_program);
    }
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

TEST_F(LadSimViewTest, AFailedModeReadEndsTheLinkPoll) {
    // Linked as far as the view knows, but the line is gone: the mode read fails, the station probe finds no
    // relay, and the user hears of it.
    view->m_session.m_bCommPoll = 1;
    view->SetTimer(kTimerLinkPoll, 400, nullptr);
    CString lost;
    lost.LoadString(61586);
    env.Respond().Expect(kMessageDialog, [lost](platform::test::DialogDriver& d) {
        EXPECT_EQ(static_cast<CMessageDlg*>(d.Dialog())->m_strText, lost);
        d.End(IDOK);
    });
    Advance(400);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_session.m_bCommPoll, 0);
    EXPECT_EQ(Pane(3), " OFFLINE");
    const int nStarts = view->m_session.m_worker.StartCount();
    Advance(1200);
    EXPECT_EQ(view->m_session.m_worker.StartCount(), nStarts) << "the poll timer is killed";
}

TEST_F(LadSimViewTest, ClockSwitchesFollowTheRelaysClockWhileLinked) {
    BYTE* r = view->m_program.m_tblR + 1;
    r[1] = 0x10; // daily window, every day 09:00-10:00
    r[2] = 0;
    r[3] = 0;
    r[4] = 0x09;
    r[5] = 0x00;
    r[6] = 0x10;
    r[7] = 0x00;
    Line(0, {"-", "-", "-"}, "R01");
    env.Time().SetNow(2026, 1, 5, 20, 0, 0);
    g_relayClock.nHour = 9;
    g_relayClock.nMinute = 30;
    Command(ID_SIM_SIMULATION);
    Advance(400);
    EXPECT_EQ(S().m_simR[0], 0) << "not linked: the PC's clock";
    view->m_session.m_bCommPoll = 1;
    Advance(400);
    EXPECT_EQ(S().m_simR[0], 1);
    view->m_session.m_bCommPoll = 0;
    Command(ID_SIM_STOP);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

TEST_F(LadSimViewTest, InputStatusToolPowersARungAndReturnsToItsPlace) {
    Line(0, {"I01", "-", "-"}, "Q01");
    EXPECT_FALSE(Enabled(ID_VIEW_INPUT_STATUS)) << "neither simulating nor monitoring";
    Command(ID_SIM_SIMULATION);
    MoveTemperaturePanelAside();
    CInputStatusDlg& tool = view->m_inputStatusDlg;
    ASSERT_TRUE(tool.GetSafeHwnd()) << "the first simulation opens the tool";
    EXPECT_TRUE(tool.GetStyle() & WS_VISIBLE);
    CWnd* pI01 = tool.GetDlgItem(kStatusIFirst);
    ASSERT_NE(pI01, nullptr);
    platform::test::Click(pI01->GetSafeHwnd(), platform::test::Centre(pI01->GetSafeHwnd()));
    env.Pump();
    EXPECT_EQ(S().m_simI[0], 1);
    EXPECT_EQ(S().m_cellState[0][0], 1) << "the cells follow at once";
    Advance(400);
    EXPECT_EQ(S().m_simQ[0], 1);
    EXPECT_EQ(((CButton*)pI01)->GetCheck(), BST_CHECKED);
    platform::test::SaveSnapshot(tool.GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-input-status-tool.png");
    // Enter does not close it.
    tool.SetFocus();
    platform::test::PressKey(VK_RETURN);
    env.Pump();
    EXPECT_TRUE(tool.GetSafeHwnd());

    tool.MoveWindow(300, 250, 610, 220);
    CRect before;
    tool.GetWindowRect(&before);
    Command(ID_SIM_STOP);
    EXPECT_FALSE(tool.GetSafeHwnd()) << "put away at the stop";
    Command(ID_SIM_SIMULATION);
    ASSERT_TRUE(tool.GetSafeHwnd()) << "back at the start";
    CRect after;
    tool.GetWindowRect(&after);
    EXPECT_EQ(after, before);
    // Hidden by its command, it stays away at the next start.
    Command(ID_VIEW_INPUT_STATUS);
    EXPECT_FALSE(tool.GetSafeHwnd());
    Command(ID_SIM_STOP);
    Command(ID_SIM_SIMULATION);
    EXPECT_FALSE(tool.GetSafeHwnd());
    Command(ID_SIM_STOP);
}

// Line 0 I01 - - Q01, Simulation, Pause, a click on I01 in the input status tool: the ladder shows the click at
// once, with no scan to come: the painters' state (the view's live state) has line 0's I01 contact lit and a
// '*' under I01 in the I state row, while Q01 waits for the scan. Resume: the scan drives Q01.
TEST_F(LadSimViewTest, AnInputClickedDuringThePauseIsDrawnAtOnce) {
    Line(0, {"I01", "-", "-"}, "Q01");
    view->m_editor.RefreshUsageStrings();
    Command(ID_SIM_SIMULATION);
    MoveTemperaturePanelAside();
    Advance(400);
    env.Pump();
    ClickToolbar(ID_SIM_PAUSE);
    ASSERT_EQ(view->m_simulator.m_bSimPaused, 1);
    ASSERT_EQ(view->m_live.cellState[0][0], 0);
    CInputStatusDlg& tool = view->m_inputStatusDlg;
    ASSERT_TRUE(tool.GetSafeHwnd());
    CWnd* pI01 = tool.GetDlgItem(kStatusIFirst);
    ASSERT_NE(pI01, nullptr);
    platform::test::Click(pI01->GetSafeHwnd(), platform::test::Centre(pI01->GetSafeHwnd()));
    env.Pump();
    ASSERT_EQ(((CButton*)pI01)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(view->m_live.cellState[0][0], 1) << "the I01 contact drawn lit";
    ASSERT_GE(view->m_live.strLive[0].GetLength(), 3);
    EXPECT_EQ(view->m_live.strLive[0][2], '*') << "I01 on in the I state row";
    EXPECT_EQ(view->m_live.cellState[0][3], 0) << "Q01's coil waits for a scan";
    Advance(800);
    env.Pump();
    EXPECT_EQ(S().m_simQ[0], 0) << "paused: no scan";
    ClickToolbar(ID_SIM_PAUSE);
    Advance(400);
    env.Pump();
    EXPECT_EQ(S().m_simQ[0], 1);
    EXPECT_EQ(view->m_live.cellState[0][3], 1);
    Command(ID_SIM_STOP);
}

// A new view's first simulation opens its input status tool at the screen point (2, 200) and its analog tool
// at (view width - tool width, view height / 2 - (view height - tool height) / 2): the view's own numbers taken as
// screen coordinates, wherever the view stands under the frame's menu and toolbars.
TEST_F(LadSimViewTest, FirstSimulationOpensTheInputToolsAtTheirScreenPoints) {
    ASSERT_NE(NewProject(1), nullptr);
    view = ActiveView();
    ASSERT_FALSE(view->DocModel()->m_nModelCode & 0x08) << "a model with the analog tool";
    Command(ID_SIM_SIMULATION);
    CRect rcView, rcClient, rcStatus, rcAnalog;
    view->GetWindowRect(&rcView);
    view->GetClientRect(&rcClient);
    ASSERT_NE(rcView.top, 0) << "the view stands below the frame's bars";
    ASSERT_TRUE(view->m_inputStatusDlg.GetSafeHwnd());
    ASSERT_TRUE(view->m_simAnalogDlg.GetSafeHwnd());
    view->m_inputStatusDlg.GetWindowRect(&rcStatus);
    view->m_simAnalogDlg.GetWindowRect(&rcAnalog);
    EXPECT_EQ(rcStatus.TopLeft(), CPoint(2, rcClient.top + 200));
    EXPECT_EQ(rcAnalog.TopLeft(), CPoint(rcView.Width() - rcAnalog.Width(),
                                         rcView.Height() / 2 - (rcView.Height() - rcAnalog.Height()) / 2));
    // The analog input panel, made after the analog tool's first window, stands left of the tool's first place.
    ASSERT_EQ(view->m_nSimAnalogCreated, 1);
    ASSERT_TRUE(view->m_analogInDlg.GetSafeHwnd());
    CRect rcPanel;
    view->m_analogInDlg.GetWindowRect(&rcPanel);
    EXPECT_EQ(rcPanel.TopLeft(), CPoint(rcView.Width() - rcAnalog.Width() - rcPanel.Width(), rcAnalog.top));
    Command(ID_SIM_STOP);
}

// On a model without the analog tool the analog input panel first opens at the screen point (view width - 2 x
// its width - 20, view height - its height).
TEST_F(LadSimViewTest, AnalogInputPanelWithoutTheAnalogToolOpensAtItsScreenPoint) {
    Command(ID_SIM_SIMULATION);
    if (!view->m_analogInDlg.GetSafeHwnd())
        Command(ID_VIEW_ANALOG_INPUT_PANEL);
    CRect rcView, rcPanel;
    view->GetWindowRect(&rcView);
    ASSERT_NE(rcView.top, 0);
    ASSERT_EQ(view->m_nSimAnalogCreated, 0) << "a model without the analog tool";
    ASSERT_TRUE(view->m_analogInDlg.GetSafeHwnd());
    view->m_analogInDlg.GetWindowRect(&rcPanel);
    EXPECT_EQ(rcPanel.TopLeft(),
              CPoint(rcView.Width() - 2 * rcPanel.Width() - 20, rcView.Height() - rcPanel.Height()));
    Command(ID_SIM_STOP);
}

TEST_F(LadSimViewTest, InputStatusMarkerPages) {
    Command(ID_SIM_SIMULATION);
    CInputStatusDlg& tool = view->m_inputStatusDlg;
    ASSERT_TRUE(tool.GetSafeHwnd());
    EXPECT_FALSE(tool.GetDlgItem(kStatusMFirst)->GetStyle() & WS_VISIBLE);
    CComboBox* pCombo = (CComboBox*)tool.GetDlgItem(kStatusMPageCombo);
    pCombo->SetCurSel(2);
    tool.SendMessage(WM_COMMAND, MAKEWPARAM(kStatusMPageCombo, CBN_SELCHANGE), (LPARAM)pCombo->GetSafeHwnd());
    EXPECT_TRUE(tool.GetDlgItem(kStatusMFirst)->GetStyle() & WS_VISIBLE);
    // The buttons are named by the page: M20 to M2F.
    platform::test::DialogDriver d(tool.GetSafeHwnd(), kInputStatusTemplate);
    EXPECT_STREQ(d.Text(kStatusMFirst).GetString(), "M20");
    EXPECT_STREQ(d.Text(kStatusMFirst + 15).GetString(), "M2F");
    tool.SendMessage(WM_COMMAND, MAKEWPARAM(kStatusMFirst, BN_CLICKED), 0);
    EXPECT_EQ(S().m_simM[0x1F], 1) << "the first button of page 2 is M20";
    d.SelectComboIndex(kStatusNPageCombo, 1);
    env.Pump();
    EXPECT_STREQ(d.Text(kStatusNFirst + 10).GetString(), "N1A");
    d.SelectComboIndex(kStatusMPageCombo, 0);
    env.Pump();
    EXPECT_STREQ(d.Text(kStatusMFirst + 1).GetString(), "M01");
    Command(ID_SIM_STOP);
}

// M31 is on for the whole first scan and M32 turns at every scan. The user picks the page M30-M3F before the
// first tick: its second button (M31) lights at the first scan and goes out at the second; the third (M32)
// lights at the first and third scans.
TEST_F(LadSimViewTest, InputStatusToolShowsTheFirstScanMarkerForTheFirstScan) {
    Command(ID_SIM_SIMULATION);
    CInputStatusDlg& tool = view->m_inputStatusDlg;
    ASSERT_TRUE(tool.GetSafeHwnd());
    platform::test::DialogDriver d(tool.GetSafeHwnd(), kInputStatusTemplate);
    d.SelectComboIndex(kStatusMPageCombo, 3);
    env.Pump();
    const int m31 = (int)kStatusMFirst + 1, m32 = (int)kStatusMFirst + 2;
    EXPECT_EQ(d.Checked(m31), BST_UNCHECKED) << "no scan yet";
    struct Scan {
        int m31, m32;
    };
    int n = 0;
    for (const Scan& s : {Scan{BST_CHECKED, BST_CHECKED}, Scan{BST_UNCHECKED, BST_UNCHECKED},
                          Scan{BST_UNCHECKED, BST_CHECKED}}) {
        Advance(400);
        ++n;
        EXPECT_EQ(d.Checked(m31), s.m31) << "scan " << n;
        EXPECT_EQ(d.Checked(m32), s.m32) << "scan " << n;
    }
    Command(ID_SIM_STOP);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

TEST_F(LadSimViewTest, AnalogToolValuesThresholdsAndPlace) {
    view->DocModel()->m_nModelCode = 0x10; // four analog inputs
    Line(0, {"I09", "-", "-"}, "Q01");
    Command(ID_SIM_SIMULATION); // a new view's first simulation brings up the analog tool
    CSimAnalogDlg& tool = view->m_simAnalogDlg;
    ASSERT_TRUE(tool.GetSafeHwnd());
    auto type = [&](const char* text) {
        tool.SetDlgItemText(kAnalogEditFirst, text);
        tool.SendMessage(WM_COMMAND, MAKEWPARAM(kAnalogEditFirst, EN_CHANGE), 0);
    };
    type("5.5");
    EXPECT_FLOAT_EQ(S().m_fAnalogIn[0], 5.5f);
    EXPECT_EQ(S().m_sysRegs[30][0], 2253);
    EXPECT_EQ(((CSliderCtrl*)tool.GetDlgItem(kAnalogSliderFirst))->GetPos(), 550);
    EXPECT_EQ(S().m_simI[8], 0);
    struct Step {
        const char* text;
        int state;
    };
    for (const Step& st : {Step{"9.80", 1}, Step{"5.00", 1}, Step{"4.99", 0}}) {
        type(st.text);
        EXPECT_EQ(S().m_simI[8], st.state) << st.text;
    }
    CWnd* pOn = tool.GetDlgItem(kAnalogOnFirst);
    platform::test::Click(pOn->GetSafeHwnd(), platform::test::Centre(pOn->GetSafeHwnd()));
    env.Pump();
    EXPECT_FLOAT_EQ(S().m_fAnalogIn[0], 9.8f);
    EXPECT_EQ(S().m_simI[8], 1);
    // The lamps are owner-drawn buttons: ON held down (a sunken frame's dark corner), OFF standing up (the
    // raised frame's highlight).
    auto corner = [&](UINT nId) {
        return platform::ColorFromPixel(platform::test::Snapshot(tool.GetDlgItem(nId)->GetSafeHwnd()).Pixel(0, 0));
    };
    EXPECT_EQ(::GetWindowLong(pOn->GetSafeHwnd(), GWL_STYLE) & 0x1F, (LONG)BS_OWNERDRAW);
    EXPECT_EQ(corner(kAnalogOnFirst), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(corner(kAnalogOnFirst + 1), ::GetSysColor(COLOR_BTNHILIGHT));
    Advance(400);
    EXPECT_EQ(S().m_simQ[0], 1) << "I09 powers the rung";
    platform::test::SaveSnapshot(tool.GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-sim-analog-tool.png");

    // A click on I09 in the input status tool drives A1 and the tool follows.
    ASSERT_TRUE(view->m_inputStatusDlg.GetSafeHwnd());
    view->m_inputStatusDlg.SendMessage(WM_COMMAND, MAKEWPARAM(kStatusIFirst + 8, BN_CLICKED), 0);
    EXPECT_EQ(S().m_simI[8], 0);
    EXPECT_FLOAT_EQ(S().m_fAnalogIn[0], 4.99f);
    CString text;
    tool.GetDlgItemText(kAnalogEditFirst, text);
    EXPECT_STREQ(text.GetString(), "4.99");

    tool.MoveWindow(500, 120, 430, 200);
    CRect before;
    tool.GetWindowRect(&before);
    Command(ID_SIM_STOP);
    EXPECT_FALSE(tool.GetSafeHwnd());
    Command(ID_SIM_SIMULATION);
    ASSERT_TRUE(tool.GetSafeHwnd()) << "back at the next start";
    CRect after;
    tool.GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    Command(ID_SIM_STOP);
}

// The analog tool closed and opened again by its command keeps the terminal as it stood: A1 at 7.00 V with I09
// on (raised to 9.80 V, then lowered within the hysteresis) stays on, its ON lamp lit.
TEST_F(LadSimViewTest, AnalogToolOpenedAgainKeepsTheInputWithinTheHysteresis) {
    ASSERT_NE(NewProject(1), nullptr);
    view = ActiveView();
    ASSERT_FALSE(view->DocModel()->m_nModelCode & 0x08) << "a model with the analog tool";
    Command(ID_SIM_SIMULATION);
    CSimAnalogDlg& tool = view->m_simAnalogDlg;
    ASSERT_TRUE(tool.GetSafeHwnd());
    for (const char* text : {"9.80", "7.00"}) {
        tool.SetDlgItemText(kAnalogEditFirst, text);
        tool.SendMessage(WM_COMMAND, MAKEWPARAM(kAnalogEditFirst, EN_CHANGE), 0);
    }
    ASSERT_EQ(S().m_simI[8], 1);
    Command(ID_VIEW_ANALOG_TOOL);
    ASSERT_FALSE(tool.GetSafeHwnd()) << "closed";
    Command(ID_VIEW_ANALOG_TOOL);
    ASSERT_TRUE(tool.GetSafeHwnd()) << "opened again";
    EXPECT_EQ(S().m_simI[8], 1) << "I09 stays on at 7.00 V";
    EXPECT_FLOAT_EQ(S().m_fAnalogIn[0], 7.0f);
    EXPECT_EQ(tool.m_channels.state[0], 1) << "the ON lamp lit";
    Command(ID_SIM_STOP);
}

TEST_F(LadSimViewTest, AnalogToolIsNotOfferedOnModelsWithoutIt) {
    view->DocModel()->m_nModelCode = 0x08;
    Command(ID_SIM_SIMULATION);
    EXPECT_FALSE(Enabled(ID_VIEW_ANALOG_TOOL));
    Command(ID_VIEW_ANALOG_TOOL);
    EXPECT_FALSE(view->m_simAnalogDlg.GetSafeHwnd());
    Command(ID_SIM_STOP);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// A ladder being simulated on the real view: the operand rows show the scan's states ('*' under each element
// that is on), the timer's pinned panel its running value, the contacts and coils their live pens; then the
// run screen with its settings strip. Both pictures are artefacts.
TEST_F(LadSimViewTest, RunningLadderShowsItsStates) {
    BYTE* t = view->m_program.m_tblT + 1;
    t[1] = 0x12; // on-delay, 0.1 s
    t[2] = 0x00;
    t[3] = 0x50; // 5.0 s
    Line(0, {"I01", "-", "-"}, "T01");
    Line(1, {"T01", "i02", "-"}, "Q01");
    Line(2, {"I03", "-", "-"}, "Q02");
    Line(3, {"X02", "-", "-"}, "Y03");
    view->m_program.m_sysSettings[6] = 1;
    view->m_editor.m_rows.pinned[0] = view->m_editor.m_rows.hover[0] = 1;
    view->m_editor.RefreshUsageStrings();
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    S().m_simI[0] = 1, S().m_simI[2] = 1, S().m_simX[1] = 1;
    Advance(400 * 18);
    EXPECT_EQ(S().m_simT[0], 1);
    EXPECT_EQ(S().m_simQ[0], 1);
    EXPECT_EQ(S().m_simQ[1], 1);
    EXPECT_EQ(S().m_simY[2], 1);
    // I: I01 and I03 on; Q: Q01 and Q02; T: T01; X: X02; Y: Y03.
    EXPECT_EQ(std::string(view->m_live.strLive[0].GetString()).substr(0, 6), "  * * ");
    EXPECT_EQ(std::string(view->m_live.strLive[2].GetString()).substr(0, 5), "   * ");
    EXPECT_EQ(std::string(view->m_live.strLive[3].GetString()).substr(0, 5), "  ** ");
    EXPECT_EQ(std::string(view->m_live.strLive[4].GetString()).substr(0, 5), "    *");
    EXPECT_EQ(std::string(view->m_live.strLive[6].GetString()).substr(0, 4), "  * ");
    {
        platform::RecordingDC dc(1400, 900);
        view->OnDraw(&dc);
        // The live rows are drawn in magenta under their labels.
        bool bLiveRow = false;
        for (const platform::DcCall& c : dc.Calls("ExtTextOut"))
            bLiveRow = bLiveRow || (c.args[0] == "5" && c.args[1] == "88" &&
                                    c.args[c.args.size() - 1].find("* *") != std::string::npos);
        EXPECT_TRUE(bLiveRow) << dc.Dump();
    }
    view->Invalidate(TRUE);
    env.Pump();
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-running-ladder.png");
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    Advance(400);
    view->Invalidate(TRUE);
    env.Pump();
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-running-run-screen.png");
    Command(ID_SIM_STOP);
}


// Edit > Analog Outputs sets AQ01 to current 0-20 mA fed from DR01: the simulation runs it as current
// (DR01's 5000 clamped to 500, converter count 500 * 4095 / 1000 = 2047; voltage would give 1000 and 4095)
// and the run screen shows it in milliamps.
TEST_F(LadSimViewTest, AnalogOutputModeFromTheDialogRunsAsCurrent) {
    Line(0, {"I01", "-", "-"}, "Q01");
    env.Respond().Expect(CAnalogOutputDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(1282, 7); // the source: a data register
        d.Type(1246, "01");
        d.SelectComboIndex(1292, 1); // Current 0-20mA
        d.Ok();
    });
    Command(ID_EDIT_ANALOG_OUTPUTS);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    S().m_runDR[0].nValue = 5000;
    Advance(400);
    EXPECT_EQ(S().m_analogRecs[4][0], 500);
    EXPECT_FLOAT_EQ(S().m_fAnalogOut[0], 5.0f);
    EXPECT_EQ(S().m_sysRegs[kRegAnalogOutRaw + 1][0], 2047);
    // The run screen's analog output page: 500 is the current output's top, 20.00 mA.
    Command(ID_VIEW_RUN_SCREEN);
    view->SendMessage(WM_KEYUP, VK_NUMPAD2, 0); // Down from the first display page: page 13
    env.Pump();
    ASSERT_EQ(view->m_panel.m_nMenuItem, 13);
    EXPECT_EQ(view->m_panel.WindowText()[0], " AQ01{308}20.00mA   ");
    Command(ID_SIM_STOP);
}

// A frequency counter's page while the program is simulated: C01 in mode 8 on a line of wires (its coil always
// on), its gate time C taken from analog input A05, which the analog input panel sets to 2.50 V (A05 reads 250:
// a gate of 2.50 s). The gate clock adds 0.5 s a tick; once 1.00 s of the gate has passed, the page shows the
// gate time in edit 1045 as "02.50" (what C01 runs with, not the stored reference, which reads 00.00) and the
// time passed in edit 1035 as "01.00".
TEST_F(LadSimViewTest, FrequencyCounterPageShowsItsGateTimeAndTheTimePassed) {
    Line(0, {"-", "-", "-"}, "C01");
    env.Respond().Expect(CBlockTableDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(1019, 8); // mode 8
        d.SelectComboIndex(1025, 2); // gate time C from an analog input ...
        d.Type(1230, "05");          // ... A05
        d.Ok();
    });
    platform::test::DoubleClick(view->GetSafeHwnd(), CellClient(6, 0));
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    const BYTE* c01 = view->m_program.m_tblC + 1;
    ASSERT_EQ(c01[1], 0x81) << "mode 8 on high-speed input 1";
    ASSERT_EQ(c01[8], 0xA5) << "gate time C: A05";

    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1); // with the analog input panel of a new view's first start
    CAnalogInputPanelDlg& panel = view->m_analogInDlg;
    ASSERT_TRUE(panel.GetSafeHwnd());
    platform::test::DialogDriver(panel.GetSafeHwnd()).SetText(CAnalogPanelDlgBase::kVoltsEdit[0], "2.50");
    // The gate clock's ticks on the virtual clock until a second of the gate has passed (at most a minute).
    for (int ms = 0; ms < 60000 && S().m_runC[0].nGateElapsed != 100; ms += 100)
        Advance(100);
    ASSERT_EQ(S().m_runC[0].nGateElapsed, 100);

    bool bShown = false;
    env.Respond().Expect(CBlockTableDlg::IDD, [&](platform::test::DialogDriver& d) {
        bShown = true;
        EXPECT_EQ(d.Text(1045), "02.50") << "the gate time C01 runs with";
        EXPECT_EQ(d.Text(1035), "01.00") << "the time passed in the gate";
        EXPECT_TRUE(d.IsVisible(1035));
        EXPECT_FALSE(d.IsEnabled(1045));
        EXPECT_FALSE(d.IsEnabled(1019));
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-counter-page-gate.png");
        d.Cancel();
    });
    platform::test::DoubleClick(view->GetSafeHwnd(), CellClient(6, 0));
    EXPECT_TRUE(bShown);
    Command(ID_SIM_STOP);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The 40 register values a project file keeps (DR 201-240) are the project's: a file whose DR CB (203) holds
// 1234 opens with a run that reads it, and a run that sets DR CB shows its value while it runs but leaves the
// project's, which Save writes.
class LadStoredRegistersTest : public LadSimViewTest {
protected:
    // The file's block of 40 four-byte values ends 210 bytes before the end of a file this program writes
    // (MU table 150, the two languages 8, station and settings 16, the basic and wide flags 8, daylight
    // saving 24, the eighth setting 4): DR CB is its third value.
    static constexpr std::streamoff kDrCbFromEnd = 210 + 160 - 2 * 4;
    static std::vector<unsigned char> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
    static int DrCbOfFile(const std::string& path) {
        const std::vector<unsigned char> b = Bytes(path);
        const size_t at = b.size() - (size_t)kDrCbFromEnd;
        return (int)(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (unsigned)b[at + 3] << 24);
    }
    // Entry n of the DR table: its value slot (three bytes: a constant's first digit, then two BCD pairs, or a
    // reference's kind and number).
    void DrSource(int n, BYTE b1, BYTE b2, BYTE b3) {
        BYTE* e = view->m_program.m_tblDR + 1 + 10 * (n - 1);
        e[1] = b1, e[2] = b2, e[3] = b3;
    }
    // DR05 on a line always powered takes DR CB's value.
    void Dr05FromDrCb() {
        Line(1, {"-", "-", "-"}, "DR05");
        DrSource(5, 0x80, 0xCB, 0x00);
    }
};

TEST_F(LadStoredRegistersTest, AFilesRegisterValueReachesTheRun) {
    Dr05FromDrCb();
    const std::string saved = env.Folder() + "/dr-values.cli";
    SaveAs(saved);
    // 1234 written into the file's DR CB by hand, little-endian: D2 04 00 00.
    std::vector<unsigned char> b = Bytes(saved);
    ASSERT_GT(b.size(), (size_t)kDrCbFromEnd);
    ASSERT_EQ(DrCbOfFile(saved), 0);
    const size_t at = b.size() - (size_t)kDrCbFromEnd;
    b[at] = 0xD2, b[at + 1] = 0x04;
    const std::string edited = env.Folder() + "/dr-values-1234.cli";
    std::ofstream(edited, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
    Open(edited);
    view = ActiveView();
    ASSERT_EQ(view->GetDocument()->GetPathName(), CString(edited.c_str()));
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    Advance(400);
    EXPECT_EQ(S().m_runDR[4].nValue, 1234) << "DR05 = DR CB";
    EXPECT_EQ(view->LiveValue(kKindDR, 0xCB - 1), 1234) << "the block table's live value of DR CB";
    Command(ID_SIM_STOP);
}

TEST_F(LadStoredRegistersTest, WhatARunSetsInARegisterIsNotSaved) {
    // DR CB takes the constant 01234 while the line is powered; DR05 reads DR CB.
    Line(0, {"-", "-", "-"}, "DRCB");
    DrSource(0xCB, 0x00, 0x12, 0x34);
    Dr05FromDrCb();
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    Advance(400);
    EXPECT_EQ(view->LiveValue(kKindDR, 0xCB - 1), 1234) << "the run's value";
    Advance(400);
    EXPECT_EQ(S().m_runDR[4].nValue, 1234) << "read by the run";
    Command(ID_SIM_STOP);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(view->LiveValue(kKindDR, 0xCB - 1), 0) << "the project's again";

    const std::string saved = env.Folder() + "/dr-run.cli";
    SaveAs(saved);
    EXPECT_EQ(DrCbOfFile(saved), 0);
}

// Up from display page 0 on the run screen, twice: the two pages it shows; then Up on round to page 0.
std::pair<int, int> UpTwiceOnTheRunScreen(CZephLADDERView* view, LadShellSession& session) {
    auto numpad = [&](int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        session.env.Pump();
    };
    CLadPanel& panel = view->m_panel;
    numpad(8);
    const int first = panel.m_nMenuItem;
    numpad(8);
    const int second = panel.m_nMenuItem;
    for (int i = 0; i < 14 && panel.m_nMenuItem != 0; ++i)
        numpad(8);
    return {first, second};
}

// The menu entries mask is data register 216 (bit n hides display page n): a coil of DR D8 that sets 4 hides
// page 2 from the run screen's Up while the simulation runs, and the project's mask (nothing hidden) stands
// again after it stopped.
TEST_F(LadStoredRegistersTest, TheMenuEntriesMaskARunSetsHidesItsPagesWhileItRuns) {
    Line(0, {"-", "-", "-"}, "DRD8");
    DrSource(0xD8, 0x00, 0x00, 0x04);
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    ASSERT_EQ(view->m_panel.m_nMenuItem, 0);
    EXPECT_EQ(UpTwiceOnTheRunScreen(view, *this), std::make_pair(1, 2)) << "nothing hidden before the run";

    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    Advance(400);
    env.Pump();
    ASSERT_EQ(view->LiveValue(kKindDR, 0xD8 - 1), 4);
    ASSERT_EQ(view->m_panel.m_nPanelLevel, 1);
    ASSERT_EQ(view->m_panel.m_nMenuItem, 0);
    EXPECT_EQ(UpTwiceOnTheRunScreen(view, *this), std::make_pair(1, 3)) << "the run's mask hides page 2";
    Command(ID_SIM_STOP);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(view->m_program.StoredRegister(216), 0);
    EXPECT_EQ(UpTwiceOnTheRunScreen(view, *this), std::make_pair(1, 2)) << "the project's mask again";
}

// Options > Panel Menu Entries while the simulation runs: Entry 1 cleared (box 1298) hides display page 1 from
// the run screen at once, and the project keeps the setting after the run.
TEST_F(LadStoredRegistersTest, PanelMenuEntriesClearedWhileARunGoesOnHideTheirPagesAtOnce) {
    Line(0, {"I01", "-", "-"}, "Q01");
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    Advance(400);
    env.Pump();
    ASSERT_EQ(view->m_panel.m_nMenuItem, 0);
    env.Respond().Expect(280, [](platform::test::DialogDriver& d) {
        d.Click(1298);
        d.Ok();
    });
    Command(ID_OPTIONS_PANEL_MENU);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_program.StoredRegister(216), 2);
    EXPECT_EQ(view->LiveValue(kKindDR, 0xD8 - 1), 2) << "the run's copy (the data register list shows it)";
    EXPECT_EQ(UpTwiceOnTheRunScreen(view, *this), std::make_pair(2, 3)) << "hidden while the run goes on";
    Command(ID_SIM_STOP);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(UpTwiceOnTheRunScreen(view, *this), std::make_pair(2, 3)) << "the project keeps the setting";
}

} // namespace
} // namespace lad::test
