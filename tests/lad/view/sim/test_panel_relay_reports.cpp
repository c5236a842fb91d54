// What the linked relay reports reaches the run screen's panel on QuarnLAD's real view, against the relay
// emulator over loopback, linked through the link settings dialog: the relay's version text on the clock page,
// the expansion groups a Read found on display page 1.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "lad/LadCommandIds.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace lad::test
