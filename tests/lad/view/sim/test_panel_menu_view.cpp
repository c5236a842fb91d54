// The panel's menu on QuarnLAD's real view, headless, under virtual time, against the relay emulator over
// a pseudo-terminal, linked through Online > Link: the Write and Read entries pause the link poll and start
// it again around the view's commands, the set-up page reads the relay's settings when it opens and the
// system settings dialog's OK shows the stored settings on it; the panel's share of a simulation scan
// (contact glyphs, HMI pages).
#include "tests/lad/view/sim/RelayViewFixture.h"

#include "common/dialogs/QuestionDlg.h"
#include "common/link/SerialLink.h"
#include "platform/serial/SerialSettings.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/ProgressCtrl.h"
#include "tests/common/link/LinkFixture.h"
#include "tools/relay-emulator/RelayServer.h"
#include "tools/relay-emulator/RelayFrame.h"

namespace lad::test {
namespace {

class LadPanelMenuViewTest : public LadRelayViewTest {
protected:
    void SetUp() override {
        LadRelayViewTest::SetUp();
        if (HasFatalFailure())
            return;
        StartRelay(1, true);
        if (HasFatalFailure())
            return;
        Command(ID_VIEW_RUN_SCREEN);
        ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    }
    // The link as Online > Link makes it; only the panel's exchanges run.
    void Linked() {
        LadRelayViewTest::Linked(1);
        relay.ClearLog();
    }
    void Numpad(int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    }
    // Back to the main menu, then the keypad's Down to line n and OK.
    void MenuLine(int n) {
        Numpad(1);
        ASSERT_EQ(view->m_panel.m_nPanelLevel, 2);
        for (int i = 0; i < n; ++i)
            Numpad(2);
        Numpad(3);
    }
    // TRUE when the view's link poll is armed (it is stopped again by asking).
    bool PollArmed() { return ::KillTimer(view->GetSafeHwnd(), kTimerLinkPoll) != FALSE; }
    int Count(const std::string& letters) {
        int n = 0;
        for (const std::string& line : relay.Log())
            if (relayemu::LoggedRequestBody(line) == letters)
                ++n;
        return n;
    }
};

TEST_F(LadPanelMenuViewTest, WriteAndReadEntriesPauseAndRestartTheLinkPoll) {
    Line(0, {"I01", "-", "-"}, "Q01");
    Linked();
    ASSERT_FALSE(PollArmed());
    // Write: the view's command (its old-data question), the poll armed again, the Write on its timer.
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDOK); });
    MenuLine(6);
    EXPECT_EQ(view->m_session.m_bWriting, 1);
    EXPECT_EQ(view->m_panel.m_nPanelMenu, 0);
    EXPECT_EQ(view->m_panel.m_nLcdCursor, 96);
    EXPECT_TRUE(PollArmed());
    env.Respond().ExpectMessageBox("", IDOK);
    Advance(400);
    env.Pump();
    EXPECT_EQ(view->m_session.m_bWriting, 0);
    EXPECT_GE(Count("CL"), 1);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    // Read: the relay's program comes back; the poll armed again.
    view->KillTimer(kTimerLinkPoll);
    view->GetDocument()->SetModifiedFlag(FALSE);
    Line(0, {"I02", "-", "-"}, "Q02");
    Numpad(2);
    Numpad(3);
    EXPECT_EQ(view->m_session.m_bReading, 1);
    EXPECT_EQ(view->m_panel.m_nLcdCursor, 112);
    EXPECT_TRUE(PollArmed());
    Advance(200);
    env.Pump();
    EXPECT_EQ(view->m_session.m_bReading, 0);
    const CLadProgram& p = view->m_program;
    EXPECT_EQ(std::string(p.m_cells + p.CellOffset(0, 0), 3), "I01");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(LadPanelMenuViewTest, WriteAndReadEntriesOfflineShowTheNotice) {
    for (int line : {6, 7}) {
        // The program's message dialog (template 158) with the no-link text.
        env.Respond().Expect(158, [](platform::test::DialogDriver& d) { d.End(IDOK); });
        MenuLine(line);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << line;
        EXPECT_EQ(view->m_session.m_bWriting + view->m_session.m_bReading, 0);
        EXPECT_EQ(view->m_panel.m_nLcdCursor, 16 * line);
        Numpad(1);
    }
}

TEST_F(LadPanelMenuViewTest, SetupPageReadsTheRelayAndFollowsTheSettingsDialog) {
    relay.With([](relayemu::RelayState& st) {
        st.systemDigits = "1234";
        st.expansion = "52";
        return 0;
    });
    Linked();
    MenuLine(8);
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nPanelMenu, 9);
    EXPECT_EQ(Count("SR"), 1);
    EXPECT_EQ(Count("SRM"), 1);
    EXPECT_EQ(Count("XR"), 1);
    EXPECT_EQ(view->m_program.m_sysSettings[1], 2);
    EXPECT_EQ(panel.m_lcdCells[30], 324);
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-run-screen-setup-page.png");
    // The system settings dialog stores setting 1 as 3: the page shows it at once.
    view->m_program.m_sysSettings[1] = 3;
    panel.RefreshSetupPage();
    EXPECT_EQ(panel.m_lcdCells[30], 330);
}

// The same the user's way: with the set-up page open on the linked relay, Online > System Settings takes
// station 7 and the third choice of setting 1; after OK the page shows them at once (cells 13 and 14 the
// station's digits, glyphs 295 + digit; cell 30 the choice 3, glyph 330), the relay took the new station and
// status pane 5 shows it ("%.2d" after the pane's label). Cancel leaves the page as it is.
TEST_F(LadPanelMenuViewTest, SystemSettingsOkRebuildsTheOpenSetupPage) {
    Linked();
    MenuLine(8);
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nPanelMenu, 9);
    ASSERT_NE(panel.m_lcdCells[14], 295 + 7);
    ASSERT_NE(panel.m_lcdCells[30], 330);
    env.Respond().Expect(CSystemSetDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SetText(CSystemSetDlg::kStation, "7");
        d.Click(CSystemSetDlg::kSetting1 + 2);
        d.Ok();
    });
    Command(ID_ONLINE_SYSTEM_SETTINGS);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(ActiveDoc()->m_nStationId, 7);
    EXPECT_EQ(view->m_program.m_sysSettings[1], 3);
    EXPECT_EQ(panel.m_lcdCells[13], 295);
    EXPECT_EQ(panel.m_lcdCells[14], 295 + 7);
    EXPECT_EQ(panel.m_lcdCells[30], 330);
    EXPECT_EQ(Count("IW07"), 1) << "the relay took the new station";
    const std::string pane = Pane(5).GetString();
    EXPECT_EQ(pane.substr(pane.size() - 3), ":07") << pane;
    env.Respond().Expect(CSystemSetDlg::IDD, [](platform::test::DialogDriver& d) {
        d.Click(CSystemSetDlg::kSetting1);
        d.Cancel();
    });
    Command(ID_ONLINE_SYSTEM_SETTINGS);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_program.m_sysSettings[1], 3);
    EXPECT_EQ(panel.m_lcdCells[30], 330);
}

// Above firmware 3.7 the set-up page's read takes the eighth system setting from the relay's "SR" 'U' reply as
// the settings write puts it there (the fourth field, reply bytes 14-15), not the third field (bytes 12-13,
// the "SWU" setting times 16): the project's setting keeps the relay's value.
TEST_F(LadPanelMenuViewTest, SetupPageReadTakesSettingEightFromItsOwnField) {
    relay.SetFirmware("3.8");
    relay.With([](relayemu::RelayState& st) {
        // Fields: language 0A, language 2 00, SWU setting x 16 = 10, setting 8 = 03, 0, 0.
        st.selectorSettings['U'] = "0A0010030000";
        return 0;
    });
    view->m_program.m_nSysSetting8 = 0;
    LadRelayViewTest::Linked(1, "3.8");
    relay.ClearLog();
    MenuLine(8);
    ASSERT_EQ(view->m_panel.m_nPanelMenu, 9);
    EXPECT_EQ(view->m_program.m_nSysSetting8, 3);
}

// The quick clock on the real view with the relay linked: the right button for key-hold, OK opens the clock,
// the right button again takes key-hold off, Select starts the edit from the relay's clock, Up steps the
// year's units and OK sends the clock ("BWR") and goes back to the display level.
TEST_F(LadPanelMenuViewTest, QuickClockSetsTheRelaysClock) {
    Linked();
    CLadPanel& panel = view->m_panel;
    const CPoint at = panel.KeypadPoint(panel::kKeyOk) - view->GetScrollPosition();
    auto rightClick = [&] {
        platform::test::RightClick(view->GetSafeHwnd(), POINT{at.x, at.y});
        env.Pump();
    };
    rightClick();
    ASSERT_EQ(panel.m_bKeyHold, 1);
    Numpad(3);
    ASSERT_EQ(panel.m_bQuickClock, 1);
    Advance(1000); // a second press, not a double click
    env.Pump();
    rightClick();
    ASSERT_EQ(panel.m_bKeyHold, 0);
    Numpad(9);
    ASSERT_EQ(panel.m_nPanelEditMode, 10);
    const int year = 10 * panel.m_editDigits[20] + panel.m_editDigits[21];
    Numpad(8);
    relay.ClearLog();
    Numpad(3);
    std::string sent;
    for (const std::string& line : relay.Log())
        if (relayemu::LoggedRequestBody(line).rfind("BWR", 0) == 0)
            sent = relayemu::LoggedRequestBody(line);
    ASSERT_FALSE(sent.empty()) << "the clock is written to the relay";
    const int want = year / 10 * 10 + (year % 10 + 1) % 10;
    const std::string wantText = std::to_string(want / 10) + std::to_string(want % 10);
    EXPECT_EQ(sent.substr(13, 2), wantText) << sent;
    EXPECT_EQ(panel.m_bQuickClock, 0);
    EXPECT_EQ(panel.m_nPanelLevel, 1);
}

TEST_F(LadPanelMenuViewTest, AnAdoptedStationMovesTheDataLinkWords) {
    CLadDocModel* pDoc = view->DocModel();
    pDoc->m_nModelCode |= 0x20;
    BYTE* e = view->m_program.m_tblL + 1; // data link 1 in mode 1
    e[1] = 0x41;
    e[4] = 0x01;
    view->SetRelayDocStationId(12);
    view->m_session.SyncLinkBlockStations(); // what an exchange does after adopting the relay's number
    EXPECT_EQ(e[4], 0x33);
    view->SetRelayDocStationId(99);
    view->m_session.SyncLinkBlockStations();
    EXPECT_EQ(e[4], 0x25);
}

TEST_F(LadPanelMenuViewTest, ScanUpdatesTheProgramPageContacts) {
    Line(0, {"I01", "-", "-"}, "Q01");
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    MenuLine(0);
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nPanelMenu, 1);
    Advance(1100); // the status line's second
    env.Pump();
    auto powered = [&] {
        int n = 0;
        for (int c = 0; c < 12; ++c)
            n += panel.m_lcdCells[c] == panel::kGlyphMinus ? 1 : 0;
        return n;
    };
    EXPECT_EQ(powered(), 0);
    S().m_simI[0] = 1;
    Advance(400);
    env.Pump();
    EXPECT_GT(powered(), 0) << "the lines after I01 powered after the scan";
    S().m_simI[0] = 0;
    Advance(400);
    env.Pump();
    EXPECT_EQ(powered(), 0);
    Command(ID_SIM_SIMULATION);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

class LadPanelProgressViewTest : public LadPanelMenuViewTest {
protected:
    void SetUp() override {
        LadPanelMenuViewTest::SetUp();
        if (HasFatalFailure())
            return;
        Linked();
    }
    // A keypad key whose handler has run, nothing painted since.
    void NumpadUnpainted(int digit) { view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0); }
    int Bar(UINT nMessage) {
        return (int)view->m_pProgressDlg->SendDlgItemMessage(CTransferProgressDlg::kBar, nMessage, 0, 0);
    }
    int AnalogReads() {
        int n = 0;
        for (const std::string& line : relay.Log())
            if (line.rfind("> <02>?01", 0) == 0 && line.find("AR") != std::string::npos)
                ++n;
        return n;
    }
};

// The menu's analog line reads the relay's analog settings with the progress window's bar following the
// inputs read (its range the count of inputs); the window stays up until the view paints again.
TEST_F(LadPanelProgressViewTest, AnalogReadShowsItsProgressUntilTheNextPaint) {
    CLadPanel& panel = view->m_panel;
    Numpad(1);
    ASSERT_EQ(panel.m_nPanelLevel, 2);
    for (int i = 0; i < 10; ++i)
        Numpad(2);
    relay.ClearLog();
    NumpadUnpainted(3); // OK on the analog line: the read runs before the key returns
    ASSERT_EQ(panel.m_nPanelMenu, 11);
    const int nInputs = 8; // the relay's firmware 3.1 has eight
    EXPECT_EQ(AnalogReads(), nInputs);
    ASSERT_NE(view->m_pProgressDlg, nullptr);
    ASSERT_TRUE(view->m_pProgressDlg->IsWindowVisible());
    CString caption;
    view->m_pProgressDlg->GetDlgItemText(CTransferProgressDlg::kCaption, caption);
    EXPECT_EQ(std::string(caption.GetString()), "Read Analog Inputs");
    EXPECT_EQ(Bar(PBM_GETPOS), nInputs);
    EXPECT_EQ(Bar(PBM_GETRANGE), nInputs);
    platform::test::SaveSnapshot(view->m_pProgressDlg->GetSafeHwnd(),
                                 QUARN_ARTEFACT_DIR "/lad-panel-analog-progress.png");
    env.Pump();
    view->UpdateWindow();
    EXPECT_FALSE(view->m_pProgressDlg->IsWindowVisible()) << "the paint takes the window away";

    // A read failing at the third input ends there with the communication error: the bar stopped at 3, the
    // window gone with the paint.
    relayemu::Fault fault;
    fault.kind = relayemu::FaultKind::ErrorCode;
    fault.match = "AR3";
    fault.count = -1;
    relay.InjectFault(fault);
    Numpad(1);
    ASSERT_EQ(panel.m_nPanelMenu, 0);
    int nAtError = -1;
    env.Respond().Expect(158, [&](platform::test::DialogDriver& d) {
        nAtError = Bar(PBM_GETPOS);
        d.End(IDOK);
    });
    relay.ClearLog();
    NumpadUnpainted(3);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(nAtError, 3);
    for (const std::string& line : relay.Log())
        EXPECT_EQ(line.find("DAR4"), std::string::npos) << "the later inputs not asked";
    EXPECT_EQ(panel.m_nPanelMenu, 0) << "back on the main menu";
    env.Pump();
    view->UpdateWindow();
    EXPECT_FALSE(view->m_pProgressDlg->IsWindowVisible());
    relay.ClearFaults();
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The program page's Delete (the relay's top-left key, clicked) takes the element under the cursor with no
// question, as the relay does; every change it makes is one undo step that Edit > Undo takes back whole on the
// ladder, also for the first change after the program came from the relay by the menu's Read. Delete on an
// empty cell changes nothing and takes no step, so Undo then still reaches the real change before it.
TEST_F(LadPanelMenuViewTest, ProgramPageDeleteIsOneUndoStepAlsoRightAfterARead) {
    Line(0, {"I01", "-", "Q02"}, "Q01");
    Line(1, {"I02", "-", "-"}, "Q02");
    Linked();
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDOK); });
    MenuLine(6); // Write
    env.Respond().ExpectMessageBox("", IDOK);
    Advance(400);
    env.Pump();
    ASSERT_EQ(view->m_session.m_bWriting, 0);
    Line(0, {"I03"}, "Q03");
    Numpad(1);
    MenuLine(7); // Read: the relay's two lines again
    Advance(200);
    env.Pump();
    ASSERT_EQ(view->m_session.m_bReading, 0);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    const CLadProgram read = view->m_program;
    const CLadProgram& p = view->m_program;
    ASSERT_EQ(std::string(p.m_cells, 16), std::string("I01--  \0Q02-\7Q01", 16));

    CLadPanel& panel = view->m_panel;
    auto click = [&](int k) {
        const CPoint at = panel.KeypadPoint(k) - view->GetScrollPosition();
        platform::test::Click(view->GetSafeHwnd(), POINT{at.x, at.y});
        env.Pump();
    };
    Numpad(1);
    MenuLine(0); // the program page
    ASSERT_EQ(panel.m_nPanelMenu, 1);
    Advance(1100);
    env.Pump();
    ASSERT_EQ(panel.m_nLcdCursor, 0);
    click(panel::kKeyDel);
    EXPECT_EQ(std::string(p.m_cells, 16), std::string("   \0-  \0Q02-\7Q01", 16)) << "I01 taken, no question";
    const CLadProgram deleted = view->m_program;
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO)) << "no Undo while the run screen is shown";
    click(panel::kKeyDel); // the empty cell: nothing changes
    EXPECT_EQ(std::memcmp(p.m_cells, deleted.m_cells, sizeof p.m_cells), 0);

    Command(ID_VIEW_LADDER);
    ASSERT_TRUE(Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    Command(ID_EDIT_UNDO);
    auto same = [](const CLadProgram& a, const CLadProgram& b) {
        return std::memcmp(a.m_cells, b.m_cells, sizeof a.m_cells) == 0 &&
               std::memcmp(a.m_links, b.m_links, sizeof a.m_links) == 0 &&
               std::memcmp(a.m_lineFlags, b.m_lineFlags, sizeof a.m_lineFlags) == 0 &&
               a.m_nLineCount == b.m_nLineCount;
    };
    EXPECT_TRUE(same(p, read)) << "Undo brings back the program as read, no line more or less";
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO)) << "the program as read is the first state";
    ASSERT_TRUE(Enabled(ID_EDIT_REDO));
    Command(ID_EDIT_REDO);
    EXPECT_TRUE(same(p, deleted));
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
}

} // namespace
} // namespace lad::test
