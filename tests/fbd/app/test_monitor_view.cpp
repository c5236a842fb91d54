// Monitor on and off through the real view of a started QuarnFBD linked over loopback TCP to the emulated
// relay, which runs the project's own program: I01 AND I02 (B001) into Q01, and the PWM block P01 enabled by
// I01 whose stage the relay chooses by its inputs 2-4 (I02 on input 3: the third stage). While monitoring the
// block shows the relay's stage with that stage's period and width, on the sheet and on paper, for both
// firmware generations; the Key Pad's page of the block shows step 1 then, whatever step the relay runs.
// Monitor off gives the project's stage back, keeps the Key Pad on the block's page and puts the sheet back to
// the Select tool, so an armed tool places nothing. Close Link
// from a second project ends the monitor of the project holding the link; File New is greyed while the
// monitoring project is active, and from a second project it leaves the monitor's timers running.
#include "RelayProgramFixture.h"
#include "SheetScript.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/IoStatusPanel.h"
#include "fbd/view/panel/PanelEmulator.h"

#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/QuestionDlg.h"
#include "common/link/SerialLink.h"
#include "common/link/dialogs/LinkComPortDlg.h"
#include "common/panel/PanelTables.h"
#include "platform/testing/Input.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace fbd::test {
namespace {

class MonitorViewTest : public RelayProgramTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        RelayProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // Stage k (shown k + 1) runs period 1000 + 100 k and width 100 + 10 k; the third stage's width is above
        // its period, so the relay keeps the output on while it runs that stage. The project's stage (the step
        // its Key Pad page was left on) is the second.
        CPWM& w = m_builder.Add<CPWM>(11, "P01");
        w.m_nMode = 1, w.m_nOutput = 1, w.m_nPinCount = 4, w.m_nStage = 1;
        for (int k = 0; k < kPwmStages; ++k)
            w.m_nPeriod[k] = 1000 + 100 * k, w.m_nWidth[k] = 100 + 10 * k;
        w.m_nPeriod[2] = 1200, w.m_nWidth[2] = 1500;
        m_builder.In("P01", "1", "I01");
        m_builder.Free("P01", "2");
        m_builder.In("P01", "3", "I02");
        m_builder.Free("P01", "4");
        Link(GetParam());
        // The relay keeps this program alone, as a Write for its firmware leaves it.
        relay.With([](relayemu::RelayState& st) { st.image.clear(); });
        KeepOnRelay(GetParam());
        // The project draws the same PWM block, its stage the second.
        PlaceOnSheet(pView, 2, "I01", CPoint(60, 60));
        PlaceOnSheet(pView, 2, "I02", CPoint(60, 200));
        auto* p = static_cast<CPWM*>(PlaceOnSheet(pView, 11, "P01", CPoint(300, 100)));
        p->m_nMode = w.m_nMode, p->m_nOutput = w.m_nOutput, p->m_nStage = w.m_nStage;
        std::copy(std::begin(w.m_nPeriod), std::end(w.m_nPeriod), p->m_nPeriod);
        std::copy(std::begin(w.m_nWidth), std::end(w.m_nWidth), p->m_nWidth);
        LinkOnSheet(pView, "I01", "P01", "1");
        LinkOnSheet(pView, "I02", "P01", "3");
        pDoc->SetModifiedFlag(FALSE);
    }

    CPanelEmulator& Panel() { return pView->m_panel; }

    CPWM* Pwm() {
        for (CItemBase* p : pView->m_program.m_blockList.m_blocks)
            if (p && p->m_strSymbol == "P01")
                return dynamic_cast<CPWM*>(p);
        return nullptr;
    }

    void MonitorOn() {
        // The offer to read the relay's program: No keeps the diagram.
        env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); });
        Command(ID_VIEW_MONITOR);
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
        ASSERT_TRUE(relay.Running());
    }

    // The window of the view's project brought forward.
    void Activate(CLorvoPCView* v) {
        Frame()->MDIActivate(v->GetParentFrame());
        env.Pump();
    }
    // A second project made by File New, then the first project's window active again: the second's view,
    // null when none was made.
    CLorvoPCView* SecondProject() {
        CLorvoPCView* pSecond = NewProject(3) != nullptr ? ActiveView() : nullptr;
        EXPECT_TRUE(pSecond != nullptr && pSecond != pView);
        if (pSecond == nullptr || pSecond == pView)
            return nullptr;
        Activate(pView);
        return pSecond;
    }

    // The block's text as the sheet draws it (a paint of the view) and as it prints.
    std::string Drawn(CPWM* w) {
        w->m_strText3 = "";
        pView->Invalidate(TRUE);
        pView->UpdateWindow();
        return w->m_strText3.GetString();
    }
    std::string Printed(CPWM* w) {
        CClientDC screen(pView);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        w->m_strText3 = "";
        w->Print(&dc, 0, 0, 0, 0, 1.0f);
        return w->m_strText3.GetString();
    }

    // A click on a key of the relay's picture.
    void Key(int nKey) {
        const CPoint scroll = pView->GetScrollPosition();
        const CPoint k = Panel().KeyCentre(nKey);
        const CPoint c(k.x - scroll.x, k.y - scroll.y);
        platform::test::Move(pView->GetSafeHwnd(), c);
        platform::test::Click(pView->GetSafeHwnd(), c);
        env.Pump();
    }
    // The Key Pad on the PWM block's page, with its keys from the display level: Back for the main menu, OK on
    // its first line (program editing, on Q01's name), Down twice turns the coil Q01 into S01 and then P01, OK
    // on the name opens the block's page.
    void OpenPwmPage() {
        if (Panel().m_nPanelLevel == 1)
            Key(panel::kKeyBack); // Monitor on shows the main menu already
        ASSERT_EQ(Panel().m_nPanelLevel, 2);
        ASSERT_EQ(Panel().m_nPanelCursor, 0);
        Key(panel::kKeyOk);
        ASSERT_EQ(Panel().m_nPanelMenu, 1);
        ASSERT_EQ(Panel().m_nPanelCursor, 38);
        Key(panel::kKeyDown);
        Key(panel::kKeyDown);
        ASSERT_NE(Panel().m_pPanelBlock, nullptr);
        ASSERT_EQ(Panel().m_pPanelBlock->m_strSymbol, CString("P01"));
        Key(panel::kKeyOk);
        ASSERT_EQ(Panel().m_nPanelMenu, 2);
        ASSERT_EQ(Panel().m_pPanelBlock, Pwm());
    }
    // Line n of the LCD as painted, in the blink's off phase (the cursor's cell holds the glyph the blink puts
    // back there).
    std::string Line(int n) {
        pView->Invalidate(TRUE);
        pView->UpdateWindow();
        std::vector<int> cells(Panel().m_lcd.Data(), Panel().m_lcd.Data() + kPanelCells);
        cells[(size_t)Panel().m_nPanelCursor] = Panel().m_nPanelCursorGlyph;
        return panel::WindowText(cells.data(), kPanelCells, Panel().WindowStart())[(size_t)n];
    }
};

TEST_P(MonitorViewTest, APwmBlockShowsTheRelaysStageWhileMonitoring) {
    CPWM* w = Pwm();
    ASSERT_NE(w, nullptr);
    MonitorOn();
    // I01 enables the output, I02 chooses the relay's third stage.
    pView->m_session.ForceElement("I01", 1);
    pView->m_session.ForceElement("I02", 1);
    ASSERT_TRUE(PollUntil([&] { return w->m_nValue == 1 && w->m_nLiveWidth == 1500; }))
        << "value " << w->m_nValue << " period " << w->m_nLivePeriod << " width " << w->m_nLiveWidth;
    EXPECT_EQ(Drawn(w), "Output3\nT:1200 t:1500");
    EXPECT_EQ(Printed(w), "Mode:3\nT:1200 t:1500");
    // The Key Pad's page while monitoring: step 1 with its width (TP) and period (TT), not the relay's step 3
    // nor the project's step 2.
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(Panel().m_bKeyPad, 1);
    OpenPwmPage();
    if (HasFatalFailure())
        return;
    auto expectStepOne = [&](const char* when) {
        EXPECT_EQ(Line(1).substr(0, 6), " SET 1") << when << ": " << Line(1);
        EXPECT_EQ(Line(2).substr(0, 4), " TP1") << when << ": " << Line(2);
        EXPECT_NE(Line(2).find("00100"), std::string::npos) << when << ": " << Line(2);
        EXPECT_EQ(Line(3).substr(0, 4), " TT1") << when << ": " << Line(3);
        EXPECT_NE(Line(3).find("01000"), std::string::npos) << when << ": " << Line(3);
    };
    expectStepOne("the relay on step 3");
    // The relay moves to its first step and back to its third: the page stays on step 1.
    pView->m_session.ForceElement("I02", 0);
    ASSERT_TRUE(PollUntil([&] { return w->m_nLiveWidth == 100; })) << "width " << w->m_nLiveWidth;
    expectStepOne("the relay on step 1");
    pView->m_session.ForceElement("I02", 1);
    ASSERT_TRUE(PollUntil([&] { return w->m_nLiveWidth == 1500; })) << "width " << w->m_nLiveWidth;
    expectStepOne("the relay on step 3 again");
    // The project's stage stays the second.
    EXPECT_EQ(w->m_nStage, 1);

    // Monitor off: the project's stage again, on the Key Pad's page (which stays open) and on paper.
    Command(ID_VIEW_MONITOR);
    env.Pump();
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_EQ(w->m_nStage, 1);
    EXPECT_EQ(Panel().m_nPanelLevel, 2);
    EXPECT_EQ(Panel().m_nPanelMenu, 2);
    EXPECT_EQ(Panel().m_pPanelBlock, w);
    EXPECT_EQ(Line(1).substr(0, 6), " SET 2") << Line(1);
    EXPECT_NE(Line(2).find("00110"), std::string::npos) << Line(2);
    EXPECT_NE(Line(3).find("01100"), std::string::npos) << Line(3);
    w->m_nValue = 1; // as a printout of a lit block shows it
    EXPECT_EQ(Printed(w), "Mode:2\nT:1100 t:110");
}

// Monitor off and Stop end monitoring alike: a tool armed before is dropped, so the next click on the sheet
// places nothing; and the Key Pad, with a block's page open, stays on that page.
TEST_P(MonitorViewTest, MonitorOffAndStopPutTheSheetBackToSelectAndKeepTheKeyPadsPage) {
    CPWM* w = Pwm();
    ASSERT_NE(w, nullptr);
    const UINT commands[] = {ID_VIEW_MONITOR, ID_ONLINE_STOP};
    for (const UINT command : commands) {
        SCOPED_TRACE(command == ID_VIEW_MONITOR ? "Monitor off" : "Stop");
        Command(ID_TOOL_AND);
        ASSERT_NE(pView->m_editor.m_nCurTool, 0);
        MonitorOn();
        Command(command);
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
        EXPECT_FALSE(relay.Running());
        EXPECT_EQ(pView->m_editor.m_nCurTool, 0);
        const int blocks = pView->m_program.m_blockList.Size();
        const CPoint c = ClientOf(*pView, CPoint(900, 600));
        platform::test::Move(pView->GetSafeHwnd(), c);
        platform::test::Click(pView->GetSafeHwnd(), c);
        env.Pump();
        EXPECT_EQ(pView->m_program.m_blockList.Size(), blocks);
    }
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(Panel().m_bKeyPad, 1);
    for (const UINT command : commands) {
        SCOPED_TRACE(command == ID_VIEW_MONITOR ? "Key Pad, Monitor off" : "Key Pad, Stop");
        MonitorOn();
        OpenPwmPage();
        if (HasFatalFailure())
            return;
        const auto page = Panel().WindowText();
        Command(command);
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
        EXPECT_EQ(Panel().m_nPanelLevel, 2);
        EXPECT_EQ(Panel().m_nPanelMenu, 2);
        EXPECT_EQ(Panel().m_pPanelBlock, w);
        EXPECT_EQ(Panel().WindowText()[0], page[0]);
    }
}

// File > Exit while the project monitors its relay: the link poll (timer 6) stops while the question "This
// will stop monitor!" is asked; No keeps the program open and the poll runs again.
TEST_P(MonitorViewTest, ExitWhileMonitoringPausesThePollDuringTheQuestion) {
    MonitorOn();
    auto pollArmed = [&] {
        for (const auto& t : platform::GetTimers())
            if (t.hwnd == pView->GetSafeHwnd() && t.id == kTimerLinkPoll)
                return true;
        return false;
    };
    // Monitoring arms its poll with a one-shot start timer.
    for (int i = 0; i < 10 && !pollArmed(); ++i) {
        env.Time().Advance(100);
        env.Pump();
    }
    ASSERT_TRUE(pollArmed());
    bool bArmedDuringQuestion = true;
    CString strQuestion;
    env.Respond().Expect(775, [&](platform::test::DialogDriver& d) {
        bArmedDuringQuestion = pollArmed();
        strQuestion = static_cast<CQuestionDlg*>(d.Dialog())->m_strText;
        d.Click(IDCANCEL);
    });
    Command(ID_APP_EXIT);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(strQuestion, "This will stop monitor!\nDo you want to continue?");
    EXPECT_FALSE(bArmedDuringQuestion);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(pView->m_session.m_bMonitoring, 1);
    EXPECT_TRUE(pollArmed());
}

// Two projects open, the first monitoring its relay: Link Com Port on the second offers Close Link, which
// ends the first project's monitoring and closes the link without a word (no exchange fails afterwards, no
// "ST" reaches the relay, which goes on running its program); the first project shows its own stage again.
TEST_P(MonitorViewTest, CloseLinkFromAnotherProjectEndsTheMonitorOfTheProjectHoldingTheLink) {
    CPWM* w = Pwm();
    ASSERT_NE(w, nullptr);
    CLorvoPCView* pSecond = SecondProject();
    ASSERT_NE(pSecond, nullptr);
    ASSERT_EQ(ActiveView(), pView);
    MonitorOn();
    pView->m_session.ForceElement("I01", 1);
    pView->m_session.ForceElement("I02", 1);
    ASSERT_TRUE(PollUntil([&] { return w->m_nValue == 1 && w->m_nLiveWidth == 1500; }));
    ASSERT_EQ(Drawn(w), "Output3\nT:1200 t:1500");

    Activate(pSecond);
    ASSERT_EQ(ActiveView(), pSecond);
    bool closeEnabled = false;
    env.Respond().Expect(kLinkComPortTemplate, [&](platform::test::DialogDriver& d) {
        closeEnabled = ::IsWindowEnabled(d.Control(linkdlg::kCloseLink)) != FALSE;
        d.Click(linkdlg::kCloseLink);
    });
    std::vector<std::string> messages;
    env.Respond().SetDefaultMessageBoxAnswer(IDOK);
    for (int i = 0; i < 4; ++i)
        env.Respond().Expect(CMessageDlg::IDD, [&messages](platform::test::DialogDriver& d) {
            if (auto* p = dynamic_cast<CMessageDlg*>(d.Dialog()))
                messages.push_back(p->m_strText.GetString());
            d.End(IDOK);
        });
    Command(ID_ONLINE_LINK);
    EXPECT_TRUE(closeEnabled);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_EQ(pView->m_session.m_bLinked, 0);
    for (int i = 0; i < 5; ++i) {
        env.Time().Advance(400);
        env.Pump();
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(relay.Running());
    EXPECT_EQ(Drawn(w), "");
}

// File New while a project monitors. With the monitoring project active File New is greyed: its command (the
// menu's, Ctrl+N's, the toolbar's) asks for no model and leaves the monitor's poll and redraw timers (6, 100
// and 101) armed as they run. With a second project active File New asks for the model; the timers it stops
// for the question and gives back are that project's, which runs none, so the first project's monitor timers
// stay armed under the dialog and after Cancel, exactly the three, and the relay's values keep coming.
TEST_P(MonitorViewTest, FileNewLeavesTheMonitorsTimersAsTheyRun) {
    CPWM* w = Pwm();
    ASSERT_NE(w, nullptr);
    CLorvoPCView* pSecond = SecondProject();
    ASSERT_NE(pSecond, nullptr);
    ASSERT_EQ(ActiveView(), pView);
    const std::vector<UINT> kMonitorTimers = {kTimerLinkPoll, kTimerMonitorRedraw, kTimerMonitorRedraw2};
    auto armed = [](CLorvoPCView* v) {
        std::vector<UINT> ids;
        for (const auto& t : platform::GetTimers())
            if (t.hwnd == v->GetSafeHwnd() &&
                (t.id == kTimerLinkPoll || t.id == kTimerMonitorRedraw || t.id == kTimerMonitorRedraw2))
                ids.push_back((UINT)t.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    MonitorOn();
    // Monitoring arms its poll and redraws with a one-shot start timer.
    for (int i = 0; i < 10 && armed(pView) != kMonitorTimers; ++i) {
        env.Time().Advance(100);
        env.Pump();
    }
    ASSERT_EQ(armed(pView), kMonitorTimers);

    const int nAsked = env.Respond().DialogCount(kModelDialog);
    const size_t nDocs = Docs().size();
    EXPECT_FALSE(Update(ID_FILE_NEW_FBD).m_bEnabled) << "greyed while the active project monitors";
    Command(ID_FILE_NEW_FBD);
    EXPECT_EQ(env.Respond().DialogCount(kModelDialog), nAsked) << "no model asked";
    EXPECT_EQ(Docs().size(), nDocs);
    EXPECT_EQ(pView->m_session.m_bMonitoring, 1);
    EXPECT_EQ(armed(pView), kMonitorTimers);

    Activate(pSecond);
    ASSERT_EQ(ActiveView(), pSecond);
    ASSERT_TRUE(Update(ID_FILE_NEW_FBD).m_bEnabled);
    std::vector<UINT> armedDuringDialog;
    env.Respond().Expect(kModelDialog, [&](platform::test::DialogDriver& d) {
        armedDuringDialog = armed(pView);
        d.Cancel();
    });
    Command(ID_FILE_NEW_FBD);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(Docs().size(), nDocs) << "a cancelled New makes no project";
    EXPECT_EQ(armedDuringDialog, kMonitorTimers) << "the other project's monitor goes on while the dialog asks";
    EXPECT_EQ(armed(pView), kMonitorTimers) << "a cancelled New leaves monitoring as it was";
    EXPECT_TRUE(armed(pSecond).empty());
    EXPECT_EQ(pView->m_session.m_bMonitoring, 1);
    // The relay's values keep coming: I01 and I02 forced on from the first project's I/O status panel run the
    // PWM block's third stage.
    Activate(pView);
    ASSERT_EQ(ActiveView(), pView);
    Command(ID_PANEL_IO_STATUS);
    CInputStatusDlg* pIo = pView->m_pIoStatusPanel;
    ASSERT_TRUE(Shown(pIo));
    for (int nId : {CInputStatusDlg::kFirstI, CInputStatusDlg::kFirstI + 1}) {
        pIo->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), (LPARAM)::GetDlgItem(pIo->m_hWnd, nId));
        env.Pump();
    }
    EXPECT_TRUE(PollUntil([&] { return w->m_nValue == 1 && w->m_nLiveWidth == 1500; }));
}

INSTANTIATE_TEST_SUITE_P(Generations, MonitorViewTest, ::testing::Values(3.1f, 2.1f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return std::string(info.param > 2.5f ? "Newer" : "Older");
                         });

} // namespace
} // namespace fbd::test
