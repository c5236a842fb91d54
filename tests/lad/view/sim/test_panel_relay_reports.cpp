// What the linked relay reports reaches the run screen's panel on QuarnLAD's real view, against the relay
// emulator over loopback, linked through the link settings dialog: the relay's version text on the clock
// page, the expansion groups a Read found on display page 1, the PWM's running step on its value page while
// monitoring (and while simulating).
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "lad/LadCommandIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lad::test {
namespace {

class LadPanelRelayReportTest : public LadLinkDialogTest {
protected:
    void LinkOverTcp() {
        Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    }
    void PanelKey(int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    }
};

// A relay of firmware 2.6 linked: the clock page (main menu line 9) shows the glyphs of '2', the point and '6'
// in cells 9-11 (character + 247: 297, 293, 301), where it shows 367, 293, 367 without a link.
TEST_F(LadPanelRelayReportTest, TheClockPageShowsTheLinkedRelaysVersion) {
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    CLadPanel& panel = view->m_panel;
    auto clockPage = [&] {
        PanelKey(1); // Back: the main menu
        ASSERT_EQ(panel.m_nPanelLevel, 2);
        for (int i = 0; i < 9; ++i)
            PanelKey(2);
        PanelKey(3);
        ASSERT_EQ(panel.m_nPanelMenu, 10);
    };
    clockPage();
    EXPECT_EQ(panel.m_lcdCells[9], 367);
    EXPECT_EQ(panel.m_lcdCells[10], 293);
    EXPECT_EQ(panel.m_lcdCells[11], 367);
    PanelKey(1);
    PanelKey(1);

    relay.SetFirmware("2.6");
    LinkOverTcp();
    view->KillTimer(kTimerLinkPoll);
    clockPage();
    EXPECT_EQ(panel.m_lcdCells[9], 297);
    EXPECT_EQ(panel.m_lcdCells[10], 293);
    EXPECT_EQ(panel.m_lcdCells[11], 301);
}

// Online > Read from a relay that reports one expansion group ("XR" digit 1): display page 1 (Up from the
// status screen) marks the group reported, glyph 968, in cell 36; cells 37 and 38 stay blank.
TEST_F(LadPanelRelayReportTest, DisplayPageOneMarksTheExpansionGroupsTheRelayReported) {
    relay.With([](relayemu::RelayState& st) {
        st.expansion = "10";
        return 0;
    });
    LinkOverTcp();
    ASSERT_NO_FATAL_FAILURE(Read());
    ASSERT_EQ(view->m_program.m_sysSettings[6], 1);
    Command(ID_VIEW_RUN_SCREEN);
    CLadPanel& panel = view->m_panel;
    PanelKey(8); // Up: display page 1
    ASSERT_EQ(panel.m_nMenuItem, 1);
    EXPECT_EQ(panel.m_lcdCells[36], 968);
    EXPECT_EQ(panel.m_lcdCells[37], 279);
    EXPECT_EQ(panel.m_lcdCells[38], 279);
}

// A project of the first model with PWM outputs (model code bit 0x04) in File New's list: P01 in mode 1 (its
// step inputs I02-I04, step values as a new block has them) on line 0 behind I01, P02 in mode 2 on line 1
// behind I05; both coils off while I01 and I05 are off.
class LadPwmValuePageTest : public LadPanelRelayReportTest {
protected:
    void PwmProject() {
        ASSERT_NO_FATAL_FAILURE(NewPwmProject());
        BYTE* p1 = view->m_program.m_tblP + 1;
        BYTE* p2 = p1 + 100;
        p1[1] = 0x11; // mode 1, step 1 on show
        const BYTE inputs[6] = {'I', 2, 'I', 3, 'I', 4};
        std::memcpy(p1 + 50, inputs, sizeof inputs);
        p2[1] = 0x20; // mode 2
        Line(0, {"I01", "-", "-"}, "P01");
        Line(1, {"I05", "-", "-"}, "P02");
        view->m_editor.RefreshUsageStrings();
    }
    // From the display level: Back (the main menu), Down, OK (the value pages on T01), Select on the kind
    // letter, Up through the block choice to P, Right and Up on the number for P0n, Left, OK.
    void OpenPwmValuePage(int n) {
        CLadPanel& panel = view->m_panel;
        ASSERT_EQ(panel.m_nPanelLevel, 1);
        PanelKey(1);
        PanelKey(2);
        PanelKey(3);
        ASSERT_EQ(panel.m_nPanelMenu, 2);
        PanelKey(9);
        ASSERT_EQ(panel.m_nPanelEditMode, 5);
        for (int i = 0; i < 16 && Cells(44, 2) != " P"; ++i)
            PanelKey(8);
        ASSERT_EQ(Cells(44, 2), " P");
        if (n > 1) {
            PanelKey(6);
            for (int i = 1; i < n; ++i)
                PanelKey(8);
            PanelKey(4);
        }
        PanelKey(3);
        ASSERT_EQ(panel.m_nPanelEditMode, 3);
        ASSERT_EQ(Cells(44, 4), " P0" + std::to_string(n));
        Paint(view);
    }
    // The characters of the value page's cells (counted from the page's first cell).
    std::string Cells(int from, int count) {
        const CLadPanel& panel = view->m_panel;
        std::string s;
        for (int k = panel.ValuePageTop() + from; k < panel.ValuePageTop() + from + count; ++k)
            s +=
                panel::CharFromGlyph(k == panel.m_nLcdCursor ? panel.m_nLcdCursorGlyph : panel.m_lcdCells[k]);
        return s;
    }
};

// Simulating, P01 in mode 1 with its coil off: the run keeps its step 0 ("none", the step a coil that is off
// stores), and cell 21 of its value page shows "0" as it shows any other step. P02 in mode 2 keeps no step
// (its record says none, -1): cell 21 stays blank.
TEST_F(LadPwmValuePageTest, StepZeroShowsWhileSimulating) {
    ASSERT_NO_FATAL_FAILURE(PwmProject());
    Command(ID_VIEW_RUN_SCREEN);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    Advance(800);
    env.Pump();
    ASSERT_EQ(view->m_simulator.m_state.m_simP[0], 0) << "the coil is off";
    ASSERT_NO_FATAL_FAILURE(OpenPwmValuePage(1));
    EXPECT_EQ(Cells(21, 1), "0");
    PanelKey(1); // Back: the main menu
    PanelKey(1); // the display level
    ASSERT_NO_FATAL_FAILURE(OpenPwmValuePage(2));
    EXPECT_EQ(Cells(21, 1), " ");
    Command(ID_SIM_STOP);
}

// Monitoring the relay (firmware 3.1), P01 in mode 1: the relay answers its block read "BRP01" with step 0
// (the long form: "P01", the step '0', then ten digits; P02's "BRP02" the short form of mode 2), and cell 21
// of P01's value page shows "0".
TEST_F(LadPwmValuePageTest, StepZeroShowsWhileMonitoring) {
    ASSERT_NO_FATAL_FAILURE(PwmProject());
    Linked();
    ScriptRunningRelay();
    relay.SetMonitorReply("CRIFF", std::string(12, '0'));
    relay.SetMonitorReply("BRP01", "P01"
                                   "0"
                                   "00000"
                                   "00000");
    relay.SetMonitorReply("BRP02", "P02"
                                   "0000"
                                   "00000"); // mode 2: the rate and the pulse count
    ASSERT_NO_FATAL_FAILURE(MonitorOnTheRunScreen());
    ASSERT_NO_FATAL_FAILURE(OpenPwmValuePage(1));
    ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 2));
    EXPECT_GT(Count("BRP01"), 0) << "the block read";
    EXPECT_EQ(view->m_simulator.m_state.m_runP[0].nLastCode, 0) << "the relay's step";
    Paint(view);
    EXPECT_EQ(Cells(21, 1), "0");
}

} // namespace
} // namespace lad::test
