// Rules of the monitor on QuarnLAD's real view against the relay emulator over loopback: every element the
// input status tool forces (I, X, Z, M, N) stays forced over the poll under way; End online keeps the N
// states.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "lad/view/sim/SimTools.h"

namespace lad::test {
namespace {

TEST_F(LadOnlineViewTest, EveryElementForcedFromTheInputStatusToolStaysOverThePollUnderWay) {
    Linked();
    ScriptRunningRelay();
    Answer(false);
    Command(ID_ONLINE_MONITOR);
    ASSERT_EQ(view->m_session.m_bMonitor, 1);
    ASSERT_TRUE(RunUntilPolled(1));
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

} // namespace
} // namespace lad::test
