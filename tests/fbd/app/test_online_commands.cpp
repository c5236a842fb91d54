// The Online commands Run, Stop and Quit of a running QuarnFBD without a linked relay, headless: Run starts
// the simulation and does nothing more when it runs, Stop ends it and shows "Stop", Stop with nothing running
// only shows "Stop", Quit outside monitoring changes nothing. With a relay they hand over to the session part
// (test_session_monitor.cpp).
#include "ShellTestSupport.h"

namespace fbd::test {
namespace {

TEST_F(ShellTest, RunStartsTheSimulationWhenNoRelayIsLinked) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CLorvoPCView* pView = ActiveView();
    ASSERT_EQ(pView->m_session.m_bLinked, 0);
    Command(ID_ONLINE_RUN);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 1);
    // Pressed again it leaves the simulation running.
    pView->OnRun();
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 1);
    // Stop ends it and shows "Stop".
    Command(ID_ONLINE_STOP);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(2), " Status:Stop");
}

TEST_F(ShellTest, StopAndQuitWithNothingRunning) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CLorvoPCView* pView = ActiveView();
    Frame()->SetStatusPane(2, "Run");
    Command(ID_ONLINE_STOP);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(2), " Status:Stop");
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
    // Quit outside monitoring keeps the sheet's tool.
    pView->m_editor.m_nCurTool = 24;
    Command(ID_ONLINE_QUIT);
    EXPECT_EQ(pView->m_editor.m_nCurTool, 24);
    EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
}

} // namespace
} // namespace fbd::test
