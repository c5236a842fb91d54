// The link poll and the relay's clock: each tick of a linked view reads the relay's clock before its mode read,
// and a simulation of the same view runs its clock switches of modes 1 to 3 on that clock while linked (mode 0
// and an unlinked view keep the PC's clock). The view is a started QuarnFBD linked to the emulated relay over
// loopback TCP; the PC's clock is the virtual one.
#include "RelaySettingsFixture.h"
#include "SheetScript.h"

#include "common/dialogs/QuestionDlg.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/ToolWindows.h"

#include <cstdlib>

namespace fbd::test {
namespace {

class SessionRelayClockTest : public RelaySettingsTest {
protected:
    CItemBase* Add(BlockType type, const char* symbol, CPoint pt, int mode = 0) {
        CItemBase* p = pView->m_editor.CreateBlockByType(Code(type));
        p->m_nType = Code(type);
        p->m_strSymbol = symbol;
        p->m_ptPos = pt;
        if (auto* r = dynamic_cast<CRTC*>(p))
            r->m_nMode = mode;
        p->m_nPinCount = LayoutOf(p->m_nType, mode).pins;
        pView->m_editor.AppendBlock(p);
        pView->m_editor.CreateBlockPins(p);
        return p;
    }
    int Value(const char* symbol) {
        for (CItemBase* p : pView->m_program.m_blockList.m_blocks)
            if (p && p->m_strSymbol == symbol)
                return p->m_nValue;
        return -1;
    }
};

TEST_F(SessionRelayClockTest, ClockSwitchesRunOnTheLinkedRelaysClock) {
    // The PC: Monday 2026-01-05 10:00:30. The relay: Sunday 2027-06-06 23:10:05, standing still.
    env.Time().SetNow(2026, 1, 5, 10, 0, 30);
    relayemu::RelayClock c;
    c.year = 27, c.month = 6, c.day = 6, c.weekday = 0, c.hour = 23, c.minute = 10, c.second = 5;
    relay.SetClock(c);
    relay.SetClockRuns(false);

    // B001: mode 1, Sunday 23:00 to Monday 01:00 (on by the relay, off by the PC). B002: mode 0, Monday to
    // Friday 08:00-17:00 (on by the PC, which mode 0 always reads). B003: mode 2, 2027-06-01 to 2027-06-30
    // (on by the relay's date, off by the PC's). All enabled by a High block.
    Add(BlockType::High, "High001", CPoint(60, 60));
    auto* week = static_cast<CRTC*>(Add(BlockType::Rtc, "B001", CPoint(260, 60), 1));
    week->m_nOnWeekday = 0, week->m_nOffWeekday = 1;
    week->m_nOnHour = 23, week->m_nOnMinute = 0, week->m_nOffHour = 1, week->m_nOffMinute = 0;
    auto* daily = static_cast<CRTC*>(Add(BlockType::Rtc, "B002", CPoint(260, 160), 0));
    daily->m_nOnWeekday = 1, daily->m_nOffWeekday = 5;
    daily->m_nOnHour = 8, daily->m_nOnMinute = 0, daily->m_nOffHour = 17, daily->m_nOffMinute = 0;
    auto* dates = static_cast<CRTC*>(Add(BlockType::Rtc, "B003", CPoint(260, 260), 2));
    dates->m_strOnYear = "27", dates->m_strOffYear = "27";
    dates->m_nOnMonth = 6, dates->m_nOnDay = 1, dates->m_nOffMonth = 6, dates->m_nOffDay = 30;
    for (const char* to : {"B001", "B002", "B003"})
        LinkPins(pView->m_program, "High001", to, "1");
    pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);

    // One tick of the link poll: the clock is read first, then the mode.
    Mark();
    pView->m_session.OnTimer(kTimerLinkPoll);
    const auto sent = Requests(2);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], Logged("BRR01"));
    EXPECT_EQ(sent[1], Logged("MR"));
    EXPECT_EQ(g_relayClock.nWeekday, 0);
    EXPECT_EQ(g_relayClock.nHour, 23);
    EXPECT_EQ(g_relayClock.nYear, 27);

    // The simulation of the linked view: the week span and the date range by the relay, the daily times by
    // the PC.
    pView->OnSimulator();
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    pView->m_simulator.OnTimer(kTimerSimScan);
    EXPECT_EQ(Value("B001"), 1);
    EXPECT_EQ(Value("B002"), 1);
    EXPECT_EQ(Value("B003"), 1);

    // The relay's clock as the PC last set it counts too (the clock dialog writes g_relayClock).
    g_relayClock.nWeekday = 3;
    g_relayClock.nMonth = 7;
    pView->m_simulator.OnTimer(kTimerSimScan);
    EXPECT_EQ(Value("B001"), 0);
    EXPECT_EQ(Value("B002"), 1);
    EXPECT_EQ(Value("B003"), 0);

    // Unlinked (Link Com Port ends the simulation first, so it is started again): every switch reads the PC's
    // clock again.
    g_relayClock.nWeekday = 0;
    g_relayClock.nMonth = 6;
    CloseLink();
    ASSERT_EQ(pView->m_session.m_bLinked, 0);
    pView->OnSimulator();
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    pView->m_simulator.OnTimer(kTimerSimScan);
    EXPECT_EQ(Value("B001"), 0);
    EXPECT_EQ(Value("B002"), 1);
    EXPECT_EQ(Value("B003"), 0);
    pView->OnSimulator();
}

// The link poll of the active view takes the relay's model when its code fits the diagram, shows its name,
// and leaves the document's model alone for a code the build does not know.
TEST_F(SessionRelayClockTest, LinkPollTakesTheRelaysModelOnlyWhenItFits) {
    const int docIndex = pDoc->m_nModelIndex;
    const int docCode = pDoc->m_nModelCode;
    relay.SetModelCode(docCode);
    pView->m_session.OnTimer(kTimerLinkPoll);
    EXPECT_EQ(pDoc->m_nModelIndex, docIndex);
    EXPECT_EQ(pView->m_session.m_nLinkedModelIndex, docIndex);
    const std::string modelPane = Frame()->m_wndStatusBar.GetPaneText(4).GetString();
    EXPECT_NE(modelPane.find(pDoc->m_pModel->m_strName.GetString()), std::string::npos) << modelPane;
    const std::string versionPane = Frame()->m_wndStatusBar.GetPaneText(1).GetString();
    EXPECT_NE(versionPane.find("3.1"), std::string::npos) << versionPane;

    // A code no model of the build has: the document keeps its model.
    relay.SetModelCode(0xFF);
    pView->m_session.OnTimer(kTimerLinkPoll);
    EXPECT_EQ(pDoc->m_nModelIndex, docIndex);
    EXPECT_EQ(pDoc->m_nModelCode, docCode);
}

// A relay whose model cannot run the diagram: the project's model (index 3, code 04: bit 04 set) and a relay
// reporting code 00 (model 1 of the build's table, bit 04 clear: the model bits refuse it). The link
// poll leaves the project on its own model, unmarked, and the Write of I01 -> Q01 is refused with its text before
// any record is sent: had the poll given the project the relay's model, the Write would have compared the relay
// with itself and written the diagram.
TEST_F(SessionRelayClockTest, LinkPollKeepsTheModelOfADiagramTheRelayCannotRun) {
    ASSERT_EQ(pDoc->m_nModelIndex, 3);
    ASSERT_EQ(pDoc->m_nModelCode & 0xFF, 0x04);
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    PlaceOnSheet(pView, 5, "Q01", CPoint(300, 40));
    LinkOnSheet(pView, "I01", "Q01", "1");
    pDoc->SetModifiedFlag(FALSE);
    relay.SetModelCode(0x00);
    pView->m_session.OnTimer(kTimerLinkPoll);
    EXPECT_EQ(pDoc->m_nModelIndex, 3);
    EXPECT_EQ(pDoc->m_nModelCode & 0xFF, 0x04);
    EXPECT_FALSE(pDoc->IsModified());

    CString shown;
    env.Respond().Expect(CMessageDlg::IDD, [&shown](platform::test::DialogDriver& m) {
        if (auto* p = dynamic_cast<CMessageDlg*>(m.Dialog()))
            shown = p->m_strText;
        m.End(IDOK);
    });
    Mark();
    pView->OnOnlineWrite();
    env.Time().Advance(400);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_STREQ(shown, "Error!\nModule type do not match!!!");
    for (const std::string& line : Requests(0))
        for (const char* letters : {"DW", "OW", "HW"})
            EXPECT_NE(line.rfind(std::string("> <02>?01D") + letters, 0), 0u) << line;
    EXPECT_EQ(pDoc->m_nModelIndex, 3);
}

// Monitor and Quit in the window: monitoring greys File and Options and gives them back when it ends; the I/O
// status panel closes with monitoring and comes back with the next Monitor when it was open; Quit closes it
// too and gives the menus back.
TEST_F(SessionRelayClockTest, MonitorGreysTheMenusAndBringsBackTheIoPanel) {
    CMenu* pMenu = Frame()->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    const bool six = pMenu->GetMenuItemCount() == 6;
    const UINT file = six ? 0 : 1, options = six ? 4 : 5;
    auto greyed = [&](UINT pos) { return (pMenu->GetMenuState(pos, MF_BYPOSITION) & MF_GRAYED) != 0; };
    auto ioShown = [&] {
        return pView->m_pIoStatusPanel->GetSafeHwnd() != nullptr && pView->m_pIoStatusPanel->IsWindowVisible();
    };
    auto monitorOn = [&] {
        // The offer to read the relay's program: No keeps the diagram.
        env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); });
        pView->OnMonitor();
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
    };

    pView->OnIoStatusPanel();
    env.Pump();
    ASSERT_TRUE(ioShown());
    EXPECT_FALSE(greyed(file));
    monitorOn();
    EXPECT_TRUE(greyed(file));
    EXPECT_TRUE(greyed(options));
    EXPECT_FALSE(greyed(2));
    EXPECT_TRUE(ioShown());

    // Monitor off: the menus come back, the panel closes and is remembered as open.
    pView->OnMonitor();
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_FALSE(greyed(file));
    EXPECT_FALSE(greyed(options));
    EXPECT_FALSE(ioShown());
    EXPECT_EQ(pView->m_bIoPanelWasShown, 1);

    // Monitor again: the panel reopens.
    monitorOn();
    EXPECT_TRUE(ioShown());
    EXPECT_TRUE(greyed(options));

    // Quit: the menus come back and the panel closes; the relay keeps running.
    pView->OnQuit();
    env.Pump();
    EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_FALSE(greyed(file));
    EXPECT_FALSE(greyed(options));
    EXPECT_FALSE(ioShown());
    EXPECT_TRUE(relay.Running());
}

// Monitor started in Key Pad mode: the I/O status panel that was open when monitoring last ended is made again
// but stays hidden behind the relay picture; leaving the Key Pad shows it with the monitored states.
TEST_F(SessionRelayClockTest, MonitorInKeyPadKeepsTheIoPanelForTheSheet) {
    CInputStatusDlg* pPanel = pView->m_pIoStatusPanel;
    auto monitor = [&](int on) {
        if (on)
            env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); }); // keep the diagram
        Command(ID_VIEW_MONITOR);
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bMonitoring, on);
    };
    Command(ID_PANEL_IO_STATUS); // only offered while monitoring or simulating
    EXPECT_EQ(pPanel->GetSafeHwnd(), nullptr);
    monitor(1);
    Command(ID_PANEL_IO_STATUS);
    ASSERT_TRUE(pPanel->GetSafeHwnd() && pPanel->IsWindowVisible());
    monitor(0);
    ASSERT_EQ(pPanel->GetSafeHwnd(), nullptr);

    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    monitor(1);
    ASSERT_NE(pPanel->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(pPanel->IsWindowVisible());

    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); }); // no alignment
    Command(ID_VIEW_FBD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 0);
    ASSERT_NE(pPanel->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(pPanel->IsWindowVisible());
    monitor(0);
}

// A Link puts the document on the second capacity file for a relay of firmware 2.9 and lower, the first above.
TEST_F(SessionRelayClockTest, LinkChoosesTheCapacityFileByTheFirmware) {
    const struct {
        const char* firmware;
        int useTyp2;
    } rows[] = {{"2.9", 1}, {"3.0", 0}, {"2.1", 1}, {"3.1", 0}};
    relay.SetModelCode(pDoc->m_nModelCode & 0xFF);
    for (const auto& r : rows) {
        CloseLink();
        pDoc->m_bUseTyp2 = 1 - r.useTyp2;
        Link((float)std::atof(r.firmware));
        ASSERT_EQ(pView->m_session.m_bLinked, 1) << r.firmware;
        EXPECT_EQ(pDoc->m_bUseTyp2, r.useTyp2) << r.firmware;
    }
}

// Monitor on arms the one-shot that starts the monitor's poll and redraws a second later (timer 15). Monitor
// off or Quit before that second has passed ends it with the monitor: no monitor poll and no redraw runs
// afterwards. The link poll that Monitor on stopped runs again, as after a monitor that had got going: the
// linked relay is still read for its clock and mode (a double click on Monitor left the relay unread, the
// status bar saying ONLINE while a relay gone or switched to RUN went unnoticed).
TEST_F(SessionRelayClockTest, MonitorOffOrQuitBeforeTheMonitorsFirstSecondLeavesTheLinkPollRunning) {
    const struct {
        const char* name;
        UINT command;
    } rows[] = {{"Monitor off", ID_VIEW_MONITOR}, {"Quit", ID_ONLINE_QUIT}};
    auto monitorTimers = [&] {
        std::vector<UINT> ids;
        for (const auto& t : platform::GetTimers(pView->GetSafeHwnd()))
            if (t.id == kTimerLinkPoll || t.id == kTimerMonitorStart || t.id == kTimerMonitorRedraw ||
                t.id == kTimerMonitorRedraw2)
                ids.push_back((UINT)t.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); });
        Command(ID_VIEW_MONITOR); // no read of the relay's program
        ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
        ASSERT_EQ(pView->m_panel.m_nPanelLevel, 1);
        ASSERT_EQ(monitorTimers(), (std::vector<UINT>{kTimerMonitorStart})) << "the poll waits for timer 15";
        Command(r.command);
        ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
        EXPECT_EQ(monitorTimers(), (std::vector<UINT>{kTimerLinkPoll})) << "the link poll runs again";
        Mark();
        env.Time().Advance(5000);
        env.Pump();
        EXPECT_EQ(monitorTimers(), (std::vector<UINT>{kTimerLinkPoll}))
            << "a tick of timer 15 started the monitor's poll and redraws again";
        // The relay is read as a linked relay is, tick after tick: its clock, its mode and (above
        // firmware 3.0) its version; no monitor read.
        const auto sent = Requests(6);
        ASSERT_GE(sent.size(), 6u);
        EXPECT_EQ(sent[0], Logged("BRR01"));
        EXPECT_EQ(sent[1], Logged("MR"));
        const std::vector<std::string> linkPoll = {Logged("BRR01"), Logged("MR"), Logged("SRV")};
        for (const std::string& request : sent)
            EXPECT_NE(std::find(linkPoll.begin(), linkPoll.end(), request), linkPoll.end()) << request;
        EXPECT_GE(std::count(sent.begin(), sent.end(), Logged("BRR01")), 2);
        EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
    }
}

// Monitor on stops the link poll before it asks its questions. A Monitor on that then ends on a failed
// exchange (an error reply to the display settings' read or to "RU") leaves monitoring off and the relay
// still linked: its link poll runs again, as it does after a refused password or a cancelled save question,
// rather than leaving the linked relay unread.
TEST_F(SessionRelayClockTest, AMonitorOnThatEndsOnAFailedExchangePollsTheLinkedRelayAgain) {
    for (const char* fault : {"SRU", "RU"}) {
        SCOPED_TRACE(fault);
        ASSERT_EQ(pView->m_session.m_bLinked, 1);
        std::vector<std::string> told;
        ExpectMessage(told);
        env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); });
        relay.InjectFault({relayemu::FaultKind::ErrorCode, -1, fault, 0});
        Mark();
        Command(ID_VIEW_MONITOR); // no read of the relay's program
        env.Pump();
        relay.ClearFaults();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
        EXPECT_EQ(told, std::vector<std::string>{"Zeph the other error"});
        const auto sent = Requests(0);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), Logged(fault)) << "the Monitor on ended at that exchange";
        bool polls = false;
        for (const auto& t : platform::GetTimers(pView->GetSafeHwnd()))
            polls = polls || t.id == kTimerLinkPoll;
        EXPECT_TRUE(polls) << "the link poll runs again";
        Mark();
        env.Time().Advance(1000);
        env.Pump();
        const auto polled = Requests(2);
        ASSERT_GE(polled.size(), 2u);
        EXPECT_EQ(polled[0], Logged("BRR01"));
        EXPECT_EQ(polled[1], Logged("MR"));
    }
}

// Quit with the panel on a block's page draws that page again without a cursor; at the display level the
// panel shows its status screen. Either way the link poll runs again (the monitor's own had not started yet).
TEST_F(SessionRelayClockTest, QuitShowsThePanelsPageAndRefreshesABlockPage) {
    auto* timer = static_cast<CTimer*>(Add(BlockType::Timer, "B001", CPoint(260, 60)));
    timer->m_fPreset1 = 3.5f;
    const struct {
        const char* name;
        int level, menu;
        bool blockPage;
    } rows[] = {{"block page", 2, 2, true}, {"display level", 1, 0, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); });
        Command(ID_VIEW_MONITOR); // no read of the relay's program
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
        pView->m_panel.m_nPanelLevel = r.level;
        pView->m_panel.m_nPanelMenu = r.menu;
        pView->m_panel.m_pPanelBlock = r.blockPage ? timer : nullptr;
        // Quit within the monitor's first second: its poll has not started yet (timer 15 starts it).
        Command(ID_ONLINE_QUIT);
        env.Pump();
        const auto shown = pView->m_panel.WindowText();
        if (r.blockPage)
            pView->m_panel.ShowBlockParamScreen(timer, -1, -1);
        else
            pView->m_panel.ShowStatusScreen();
        EXPECT_EQ(shown, pView->m_panel.WindowText());
        Mark();
        // Past the second of timer 15, which Quit has ended with the monitor.
        env.Time().Advance(1400);
        env.Pump();
        const auto sent = Requests(2);
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[0], Logged("BRR01"));
        EXPECT_EQ(sent[1], Logged("MR"));
    }
}

} // namespace
} // namespace fbd::test
