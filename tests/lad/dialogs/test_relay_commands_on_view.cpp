// The relay's dialog commands on QuarnLAD's real view, linked through Online > Link to the relay emulator (a
// relay of firmware 3.2 on its pseudo-terminal): the
// password command (32816) reads the relay's mode and shows the program's password or the change of the
// relay's password, modeless; system settings (32818) sends its frames and takes the new station number into
// the document and status pane 5; analog gains (32815), also from the HMI editor's Gain/Offset button, sends
// the changed inputs and marks the document.
#include "lad/dialogs/AnalogGainDlg.h"
#include "lad/dialogs/HmiScreenDlg.h"
#include "lad/dialogs/SystemSettingsDlg.h"
#include "common/dialogs/QuestionDlg.h"

#include "tests/lad/dialogs/LadRelayFixture.h"
#include "tests/lad/view/sim/RelayViewFixture.h"

#include "platform/testing/Input.h"
#include "platform/ui/Clipboard.h"

#include <string>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class RelayCommandsOnViewTest : public LadRelayViewTest {
protected:
    // A relay of firmware 3.2 at station 1 with the project's model, linked as the user links it.
    void SetUp() override {
        LadRelayViewTest::SetUp();
        if (HasFatalFailure())
            return;
        StartRelay(1, true);
        if (HasFatalFailure())
            return;
        relay.SetFirmware("3.2");
        LinkTheRelay();
        ASSERT_FALSE(ActiveDoc()->IsModified()) << "the link leaves the new project as it was";
    }
    void TearDown() override {
        if (view) {
            view->m_pwChangeDlg.reset();
            view->m_pwEntryDlg.reset();
        }
        LadRelayViewTest::TearDown();
    }
    // Online > Link on the relay's port: the link test found the relay and its firmware.
    void LinkTheRelay() {
        LinkByDialog();
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(view->m_session.m_bCommPoll, 1);
        ASSERT_FLOAT_EQ(view->m_session.m_fFirmwareVersion, 3.2f);
        relay.ClearLog();
    }
};

TEST_F(RelayCommandsOnViewTest, PasswordCommandShowsTheWindowTheRelaysModeAsks) {
    bool bEnabled = false, bHandled = false;
    ProbeCommand(ID_ONLINE_PASSWORD, bEnabled, bHandled);
    EXPECT_TRUE(bEnabled && bHandled);
    // A relay without a password: the program's password window; the command marks the document once the
    // relay answered its mode read.
    Command(ID_ONLINE_PASSWORD);
    ASSERT_NE(view->m_pwEntryDlg, nullptr);
    EXPECT_TRUE(::IsWindowVisible(view->m_pwEntryDlg->GetSafeHwnd()));
    EXPECT_EQ(view->m_pwChangeDlg, nullptr);
    EXPECT_TRUE(ActiveDoc()->IsModified());
    DialogDriver entry(view->m_pwEntryDlg->GetSafeHwnd(), CPasswordEntryDlg::IDD);
    entry.SetText(CPasswordEntryDlg::kEdit, "12");
    entry.Ok();
    EXPECT_EQ(view->m_program.m_nPassword, 0x12);
    EXPECT_TRUE(ActiveDoc()->IsModified());
    // A relay with a password: the change window, made anew; the document is marked at once.
    relay.SetPassword(0x12);
    ActiveDoc()->SetModifiedFlag(FALSE);
    Command(ID_ONLINE_PASSWORD);
    ASSERT_NE(view->m_pwChangeDlg, nullptr);
    EXPECT_TRUE(::IsWindowVisible(view->m_pwChangeDlg->GetSafeHwnd()));
    EXPECT_EQ(view->m_pwChangeDlg->m_bHasPassword, 1);
    EXPECT_TRUE(ActiveDoc()->IsModified());
    // Greyed while a Read runs: Online > Read (its offer to save the changed project first answered No),
    // until its pass on timer 11 has ended.
    env.Respond().Expect(CQuestionDlg::IDD, [](DialogDriver& d) { d.End(IDCANCEL); });
    Command(ID_ONLINE_READ);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(view->m_session.m_bReading, 1);
    ProbeCommand(ID_ONLINE_PASSWORD, bEnabled, bHandled);
    EXPECT_FALSE(bEnabled);
    ASSERT_TRUE(env.Time().AdvanceUntil([this] { return view->m_session.m_bReading == 0; }, 60000, 100));
    // Greyed without the link: Online > Link's Close Link.
    CloseLinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 0);
    ProbeCommand(ID_ONLINE_PASSWORD, bEnabled, bHandled);
    EXPECT_FALSE(bEnabled);
}

// Both password windows stand at the screen point (view width / 2 - width / 2, view height / 2 - height / 3),
// worked from the window rectangles' sizes: the view's own position does not move them.
TEST_F(RelayCommandsOnViewTest, PasswordWindowsStandAtTheScreenPointOfTheViewsSize) {
    CRect rcView;
    view->GetWindowRect(&rcView);
    ASSERT_TRUE(rcView.left != 0 || rcView.top != 0) << "the view stands away from the screen's corner";
    auto expectPlaced = [&](CWnd& wnd, const char* what) {
        CRect rc;
        wnd.GetWindowRect(&rc);
        EXPECT_EQ(rc.TopLeft(),
                  CPoint(rcView.Width() / 2 - rc.Width() / 2, rcView.Height() / 2 - rc.Height() / 3))
            << what;
    };
    Command(ID_ONLINE_PASSWORD);
    ASSERT_NE(view->m_pwEntryDlg, nullptr);
    expectPlaced(*view->m_pwEntryDlg, "the program's password, relay without one");
    relay.SetPassword(0x12);
    Command(ID_ONLINE_PASSWORD);
    ASSERT_NE(view->m_pwChangeDlg, nullptr);
    expectPlaced(*view->m_pwChangeDlg, "the change of the relay's password");
}

// The change window belongs to the view: made anew by each command, it keeps what the relay's mode said at
// its last opening when its own mode read fails, so the old password is still checked and its edit stays
// as it was.
TEST_F(RelayCommandsOnViewTest, PasswordChangeWindowKeepsTheRelaysPasswordWhenItsModeReadFails) {
    relay.SetPassword(0x12);
    Command(ID_ONLINE_PASSWORD);
    ASSERT_NE(view->m_pwChangeDlg, nullptr);
    ASSERT_EQ(view->m_pwChangeDlg->m_bHasPassword, 1);
    // The command's mode read and the window's station read pass; the window's mode read finds the relay
    // restarting and goes unanswered.
    relay.ResetAfter(2);
    int nMessages = 0;
    env.Respond().OnDialog(158, [&](DialogDriver& d) {
        ++nMessages;
        d.Cancel();
    });
    Command(ID_ONLINE_PASSWORD);
    ASSERT_NE(view->m_pwChangeDlg, nullptr);
    ASSERT_TRUE(::IsWindowVisible(view->m_pwChangeDlg->GetSafeHwnd()));
    EXPECT_EQ(view->m_pwChangeDlg->m_bHasPassword, 1);
    EXPECT_TRUE(
        ::IsWindowEnabled(::GetDlgItem(view->m_pwChangeDlg->GetSafeHwnd(), CPasswordDlg::kLadOldEdit)));
    CString text;
    view->m_pwChangeDlg->GetDlgItemText(CPasswordDlg::kLadOldEdit, text);
    EXPECT_TRUE(text.IsEmpty());
    // The relay, restarted, answers the station probe that follows the failed read with the project's
    // number: the link stays as it was, with nothing to tell.
    EXPECT_EQ(nMessages, 0);
    EXPECT_EQ(view->m_session.m_bCommPoll, 1);
}

TEST_F(RelayCommandsOnViewTest, SystemSettingsSendsAndTakesTheNewStation) {
    // A relay of a model with data links (code bit 0x20), linked again: the project takes its model. L1 sends
    // (entry byte 1 = 0x11), L2 receives words 33-.
    CloseLinkByDialog();
    relay.SetModelCode(0x30);
    LinkTheRelay();
    ASSERT_EQ(ActiveDoc()->m_nModelCode, 0x30);
    BYTE* l1 = view->m_program.m_tblL + 1;
    BYTE* l2 = view->m_program.m_tblL + 11;
    l1[1] = 0x11;
    l1[4] = 0x01;
    l2[1] = 0x22;
    l2[4] = 0x33;
    relay.ClearLog();
    env.Respond().Expect(CSystemSetDlg::IDD, [](DialogDriver& d) {
        d.SetText(CSystemSetDlg::kStation, "7");
        d.Ok();
    });
    Command(ID_ONLINE_SYSTEM_SETTINGS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    const std::vector<std::string> sent = RelayRequests(relay);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], Logged(RawRequest("IW07", 1)));
    EXPECT_EQ(ActiveDoc()->m_nStationId, 7);
    EXPECT_EQ(g_nStationId, 7);
    EXPECT_NE(std::string(Pane(5).GetString()).find("07"), std::string::npos) << Pane(5).GetString();
    EXPECT_TRUE(ActiveDoc()->IsModified());
    // Station 7 is group 7: the sending link starts at word 57 (BCD 0x57); the receiving one keeps its words.
    EXPECT_EQ(l1[4], 0x57);
    EXPECT_EQ(l2[4], 0x33);
}

// The first word of a sending data link follows the project's station also across Undo and Redo: on a new
// project of model 20 (code 0x30, with data links; every link block sends, mode 1), linked again after File
// New, I01 keyed on the ladder, then System Settings stores station 7 (word 8 x 7 + 1 = 57, BCD 0x57). Edit > Undo takes the I01 back,
// but the station stays 7, so the links keep word 57; Redo alike.
TEST_F(RelayCommandsOnViewTest, UndoKeepsTheSendingLinksOnTheStationStoredSince) {
    env.Respond().ExpectMessageBox("closed", IDOK); // File New ends the link
    ASSERT_NE(NewProject(20), nullptr);
    view = ActiveView();
    ASSERT_EQ(ActiveDoc()->m_nModelCode, 0x30);
    relay.SetModelCode(0x30); // the relay of the new project's model, linked again
    LinkTheRelay();
    env.Respond().OnDialog(159, [](DialogDriver& d) { d.Ok(); }); // the operand chooser: I01
    const CPoint scroll = view->GetScrollPosition();
    platform::test::Click(view->GetSafeHwnd(), POINT{view->GridLeft() + 40 - scroll.x, 50 - scroll.y});
    platform::test::PressKey('I');
    const CLadProgram& p = view->m_program;
    ASSERT_EQ(std::string(p.m_cells, 4), "I01-");
    env.Respond().Expect(CSystemSetDlg::IDD, [](DialogDriver& d) {
        d.SetText(CSystemSetDlg::kStation, "7");
        d.Ok();
    });
    Command(ID_ONLINE_SYSTEM_SETTINGS);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(ActiveDoc()->m_nStationId, 7);
    for (int n = 1; n <= 8; ++n) {
        ASSERT_EQ(p.m_tblL[1 + 10 * (n - 1) + 1], 0x11) << "L" << n << " sends";
        ASSERT_EQ(p.m_tblL[1 + 10 * (n - 1) + 4], 0x57) << "L" << n;
    }

    Command(ID_EDIT_UNDO);
    EXPECT_EQ(std::string(p.m_cells, 3), "   ") << "the contact is taken back";
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(p.m_tblL[1 + 10 * (n - 1) + 4], 0x57) << "L" << n << " after Undo";
    Command(ID_EDIT_REDO);
    EXPECT_EQ(std::string(p.m_cells, 4), "I01-");
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(p.m_tblL[1 + 10 * (n - 1) + 4], 0x57) << "L" << n << " after Redo";
}

// OK with nothing changed sends the settings but leaves the project unmodified; a setting changed marks it.
TEST_F(RelayCommandsOnViewTest, SystemSettingsMarksTheProjectOnlyWhenSomethingChanged) {
    env.Respond().Expect(CSystemSetDlg::IDD, [](DialogDriver& d) { d.Ok(); });
    Command(ID_ONLINE_SYSTEM_SETTINGS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_FALSE(ActiveDoc()->IsModified());
    EXPECT_FALSE(RelayRequests(relay).empty()) << "the settings still went to the relay";
    env.Respond().Expect(CSystemSetDlg::IDD, [](DialogDriver& d) {
        d.Click(CSystemSetDlg::kSetting0);
        d.Ok();
    });
    Command(ID_ONLINE_SYSTEM_SETTINGS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(ActiveDoc()->IsModified());
}

// The sending data links follow a new station only: OK with the station as it was leaves a sending link's
// first word as the project holds it (model 20, code 0x30, every link block sending; L1's first word 0x25
// though station 1 would give 09).
TEST_F(RelayCommandsOnViewTest, SystemSettingsWithTheSameStationLeavesTheDataLinks) {
    env.Respond().ExpectMessageBox("closed", IDOK); // File New ends the link
    ASSERT_NE(NewProject(20), nullptr);
    view = ActiveView();
    ASSERT_EQ(ActiveDoc()->m_nModelCode, 0x30);
    ASSERT_EQ(ActiveDoc()->m_nStationId, 1);
    BYTE* l1 = view->m_program.m_tblL + 1;
    ASSERT_EQ(l1[1], 0x11) << "L1 sends";
    l1[4] = 0x25;
    ActiveDoc()->SetModifiedFlag(FALSE);
    env.Respond().Expect(CSystemSetDlg::IDD, [](DialogDriver& d) { d.Ok(); });
    Command(ID_ONLINE_SYSTEM_SETTINGS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(l1[4], 0x25);
    EXPECT_FALSE(ActiveDoc()->IsModified());
    // A new station moves it: station 2 is group 2, word 17.
    env.Respond().Expect(CSystemSetDlg::IDD, [](DialogDriver& d) {
        d.SetText(CSystemSetDlg::kStation, "2");
        d.Ok();
    });
    Command(ID_ONLINE_SYSTEM_SETTINGS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(l1[4], 0x17);
    EXPECT_TRUE(ActiveDoc()->IsModified());
}

// The link poll takes the relay's model (code 0x30, with data links) and the sending links follow the
// project's station (1: group 1, word 09).
TEST_F(RelayCommandsOnViewTest, LinkPollTakesTheRelaysModelAndMovesTheSendingLinks) {
    relay.SetModelCode(0x30);
    relay.SetFirmware("3.0");
    ASSERT_EQ(ActiveDoc()->m_nStationId, 1);
    BYTE* l1 = view->m_program.m_tblL + 1;
    l1[1] = 0x41;
    l1[4] = 0x01;
    relay.ClearLog();
    // The status poll the link started, tick by tick until it took the model, within a minute.
    EXPECT_TRUE(env.Time().AdvanceUntil([this] { return ActiveDoc()->m_nModelCode == 0x30; }, 60000, 100));
    EXPECT_EQ(l1[4], 0x09);
    EXPECT_TRUE(ActiveDoc()->IsModified());
    // A station the relay's recovery adopts reaches the links: the relay now answers as station 10, the poll's
    // request to station 1 goes unanswered, the station probe reads 10 and the user takes the relay's number.
    env.Respond().Expect(CQuestionDlg::IDD, [](DialogDriver& d) { d.End(IDOK); });
    relay.SetStation(10);
    EXPECT_TRUE(env.Time().AdvanceUntil([this] { return ActiveDoc()->m_nStationId == 10; }, 60000, 100));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(l1[4], 0x17);
}

TEST_F(RelayCommandsOnViewTest, AnalogGainsFromTheMenuAndFromTheHmiEditor) {
    relay.ClearLog();
    env.Respond().Expect(CAnalogGainDlg::IDD, [](DialogDriver& d) {
        d.SetText(CAnalogGainDlg::GainEdit(2), "30");
        d.Ok();
    });
    Command(ID_ONLINE_ANALOG_GAINS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(RelayRequests(relay), std::vector<std::string>{Logged(RawRequest("AW2030+00"))});
    EXPECT_EQ(view->m_program.m_tblA[13], 0x30) << "entry 2, byte 2: tens and ones of the gain";
    EXPECT_TRUE(ActiveDoc()->IsModified());
    // The HMI editor's Gain/Offset button opens the same dialog.
    env.Respond().Expect(CAnalogGainDlg::IDD, [](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CAnalogGainDlg::GainEdit(2)), "30");
        d.Cancel();
    });
    env.Respond().Expect(CHmiScreenDlg::IDD, [](DialogDriver& d) {
        d.Click(CHmiScreenDlg::kAnalogGain);
        d.Cancel();
    });
    Command(ID_EDIT_HMI);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Online > Analog Gains with the link up, texts pasted over an edit's whole text as a user pastes them: each
// paste is judged whole, as a typed change is. "1000" over input 1's gain 10 is above 999 and gives 10 back;
// "+456" over input 2's offset +0 has four characters and gives +0 back; "250" and "-5" over input 3's are
// kept. OK stores input 3 as 02 50 10 05 and sends it alone ("AW3250-05"); inputs 1 and 2 keep the defaults
// 00 10 00 00 and are not sent.
TEST_F(RelayCommandsOnViewTest, AnalogGainsJudgeAPastedTextWhole) {
    using platform::test::kCtrl;
    relay.ClearLog();
    const std::string before1 = relay.With([](relayemu::RelayState& s) { return s.analog[1]; });
    const std::string before2 = relay.With([](relayemu::RelayState& s) { return s.analog[2]; });
    env.Respond().Expect(CAnalogGainDlg::IDD, [](DialogDriver& d) {
        auto paste = [&](int nId, const char* text) {
            d.Focus(nId);
            d.Press('A', kCtrl);
            platform::SetClipboardText(text);
            d.Press('V', kCtrl);
        };
        const struct {
            int edit;
            const char* pasted;
            const char* kept;
        } pastes[] = {
            {CAnalogGainDlg::GainEdit(1), "1000", "10"},
            {CAnalogGainDlg::OffsetEdit(2), "+456", "+0"},
            {CAnalogGainDlg::GainEdit(3), "250", "250"},
            {CAnalogGainDlg::OffsetEdit(3), "-5", "-5"},
        };
        for (const auto& p : pastes) {
            paste(p.edit, p.pasted);
            EXPECT_STREQ(d.Text(p.edit), p.kept) << p.pasted;
        }
        d.Ok();
    });
    Command(ID_ONLINE_ANALOG_GAINS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    const BYTE* a = view->m_program.m_tblA;
    auto entry = [&](int k) { return std::vector<int>(a + 10 * (k - 1) + 2, a + 10 * (k - 1) + 6); };
    EXPECT_EQ(entry(1), (std::vector<int>{0x00, 0x10, 0x00, 0x00}));
    EXPECT_EQ(entry(2), (std::vector<int>{0x00, 0x10, 0x00, 0x00}));
    EXPECT_EQ(entry(3), (std::vector<int>{0x02, 0x50, 0x10, 0x05}));
    EXPECT_EQ(RelayRequests(relay), std::vector<std::string>{Logged(RawRequest("AW3250-05"))});
    EXPECT_EQ(relay.With([](relayemu::RelayState& s) { return s.analog[3]; }), "250-05");
    EXPECT_EQ(relay.With([](relayemu::RelayState& s) { return s.analog[1] + " " + s.analog[2]; }),
              before1 + " " + before2)
        << "inputs 1 and 2 not written";
}

} // namespace
} // namespace lad::test
