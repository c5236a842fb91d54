// The relay password dialogs against the emulated relay: the value of a typed password and the edits' typing
// rule, the Password command's two windows (change of the relay's password, the program's password), and the
// prompt before Read, Write and Monitor. The password frames are recorded raw by the test's own "PA" handler
// (the relay's log masks them) and compared with frames assembled from the layout.
#include "RelaySettingsFixture.h"

#include "common/dialogs/PasswordDlgs.h"

#include <atomic>
#include <mutex>

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

TEST(PasswordText, ValueAndTypingRule) {
    EXPECT_EQ(PasswordValue(""), 0);
    EXPECT_EQ(PasswordValue("12"), 0x12);
    EXPECT_EQ(PasswordValue("ffff"), 0xFFFF);
    EXPECT_EQ(PasswordValue("A0b9"), 0xA0B9);
    EXPECT_TRUE(IsPasswordText("12aF"));
    EXPECT_FALSE(IsPasswordText("12G"));
    EXPECT_FALSE(IsPasswordText("12345"));
    EXPECT_FALSE(IsPasswordText("1 2"));
    CString s = "1234";
    WipeText(s);
    EXPECT_TRUE(s.IsEmpty());
}

// A "PA" frame as the layout gives it, in the raw form the test's handler records.
std::string RawPassword(const char* digits) {
    return RawRequest(std::string("PA") + digits);
}

class PasswordTest : public RelaySettingsTest {
protected:
    std::mutex m_mutex;
    std::vector<std::string> m_frames;
    std::atomic<bool> m_refuseNew{false}; // an open relay refuses a new password

    void SetUp() override {
        RelaySettingsTest::SetUp();
        // The relay's password handling, recording each raw frame.
        relay.RegisterCommand({"PA", 14, 11, false, false, false,
                               [this](relayemu::RelayState& st, const std::string& f) {
                                   {
                                       std::lock_guard<std::mutex> lock(m_mutex);
                                       m_frames.push_back(f);
                                   }
                                   unsigned v = 0;
                                   for (int i = 7; i < 11; ++i)
                                       v = v * 16 + unsigned(f[size_t(i)] <= '9' ? f[size_t(i)] - '0'
                                                                                 : f[size_t(i)] - 'A' + 10);
                                   if (st.config.password != 0 && !st.unlocked) {
                                       if (v != st.config.password)
                                           return relayemu::Reply::Data("1");
                                       st.unlocked = true;
                                       return relayemu::Reply::Data("0");
                                   }
                                   if (m_refuseNew)
                                       return relayemu::Reply::Data("1");
                                   st.config.password = v;
                                   st.unlocked = true;
                                   return relayemu::Reply::Data("0");
                               }});
    }
    std::vector<std::string> Frames() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }
    CWnd* PasswordWindow() { return pView->m_session.m_settings.m_pPasswordDlg.get(); }
    CWnd* EntryWindow() { return pView->m_session.m_settings.m_pPasswordEntryDlg.get(); }
};

// Not linked: the command says the relay cannot be reached and sends nothing.
TEST_F(PasswordTest, WithoutALinkNothingIsSent) {
    CloseLink();
    std::vector<std::string> texts;
    ExpectMessage(texts);
    Mark();
    // The menu entry is greyed; the command run all the same says so and sends nothing.
    Command(ID_ONLINE_PASSWORD);
    EXPECT_TRUE(texts.empty());
    pView->OnPassword();
    EXPECT_EQ(texts, std::vector<std::string>{"Communication Error!!!"});
    EXPECT_EQ(relay.RequestCount(), m_base);
    EXPECT_EQ(PasswordWindow(), nullptr);
    EXPECT_EQ(EntryWindow(), nullptr);
}

// A relay without a password: the program's password window; four f characters send the value 0.
TEST_F(PasswordTest, ProgramPasswordOfFourFsSendsZero) {
    Mark();
    Command(ID_ONLINE_PASSWORD);
    ASSERT_NE(EntryWindow(), nullptr);
    ASSERT_NE(EntryWindow()->GetSafeHwnd(), nullptr);
    DialogDriver d(EntryWindow()->GetSafeHwnd(), CPasswordEntryDlg::IDD);
    // The field starts empty: a "0" in it showed as a dot before the digits typed after it.
    EXPECT_STREQ(d.Text(CPasswordEntryDlg::kEdit), "");
    d.SetText(CPasswordEntryDlg::kEdit, "ffff");
    SaveArtefact(d.Window(), "relay-program-password-dialog.png");
    pDoc->SetModifiedFlag(FALSE);
    pView->m_program.m_nPassword = 0x1234;
    d.Ok();
    EXPECT_EQ(Frames(), std::vector<std::string>{RawPassword("0000")});
    EXPECT_EQ(pView->m_program.m_nPassword, 0);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_FALSE(::IsWindowVisible(d.Window()));
    // The relay's log never shows the digits.
    for (const std::string& line : relay.Log())
        if (line.rfind("> ", 0) == 0 && line.find("PA") != std::string::npos) {
            EXPECT_NE(line.find("PA****"), std::string::npos) << line;
        }
}

// The program's password is taken only from a full reply: an exchange that ends without one (no reply, or one
// the link settles without a reply) keeps the window open and the program's password and modified mark as
// they were; the next OK with an answering relay takes it.
TEST_F(PasswordTest, ProgramPasswordWithoutAReplyIsNotTaken) {
    Mark();
    Command(ID_ONLINE_PASSWORD);
    ASSERT_NE(EntryWindow(), nullptr);
    DialogDriver d(EntryWindow()->GetSafeHwnd(), CPasswordEntryDlg::IDD);
    pDoc->SetModifiedFlag(FALSE);
    pView->m_program.m_nPassword = 0x1234;
    // The relay swallows "PA"; the probe that follows finds the project's own station, which settles the
    // exchange without a reply.
    relay.InjectFault({relayemu::FaultKind::NoReply, -1, "PA", 0});
    d.SetText(CPasswordEntryDlg::kEdit, "5a");
    d.Ok();
    EXPECT_TRUE(::IsWindowVisible(d.Window()));
    EXPECT_EQ(pView->m_program.m_nPassword, 0x1234);
    EXPECT_FALSE(pDoc->IsModified());
    relay.ClearFaults();
    d.Ok();
    EXPECT_EQ(pView->m_program.m_nPassword, 0x5A);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_FALSE(::IsWindowVisible(d.Window()));
}

// A relay with a password: the change window. The old password opens the relay, the new one becomes its
// password and the program's; a G typed after 1 and 2 is refused.
TEST_F(PasswordTest, ChangeOfTheRelaysPassword) {
    relay.SetPassword(0x12AB);
    Mark();
    Command(ID_ONLINE_PASSWORD);
    ASSERT_NE(PasswordWindow(), nullptr);
    DialogDriver d(PasswordWindow()->GetSafeHwnd(), CPasswordDlg::IDD);
    EXPECT_EQ(Requests(3), (std::vector<std::string>{Logged("MR"), Logged("IR"), Logged("MR")}));
    EXPECT_TRUE(d.IsEnabled(CPasswordDlg::kOldEdit));
    EXPECT_STREQ(d.Text(CPasswordDlg::kOldEdit), "");
    EXPECT_STREQ(d.Text(CPasswordDlg::kNewEdit), "");
    d.SetText(CPasswordDlg::kOldEdit, "12");
    d.SetText(CPasswordDlg::kOldEdit, "12G");
    EXPECT_STREQ(d.Text(CPasswordDlg::kOldEdit), "12");
    d.SetText(CPasswordDlg::kOldEdit, "12ab");
    d.SetText(CPasswordDlg::kNewEdit, "5A");
    SaveArtefact(d.Window(), "relay-password-dialog.png");
    d.Ok();
    EXPECT_EQ(Frames(), (std::vector<std::string>{RawPassword("12AB"), RawPassword("005A")}));
    EXPECT_EQ(pView->m_program.m_nPassword, 0x5A);
    EXPECT_EQ(relay.With([](relayemu::RelayState& s) { return s.config.password; }), 0x5Au);
    EXPECT_FALSE(::IsWindowVisible(d.Window()));
    EXPECT_STREQ(d.Text(CPasswordDlg::kNewEdit), ""); // the typed texts are not kept
}

// A wrong old password: "Password error!!!", the new one is not sent and the program keeps its password.
TEST_F(PasswordTest, WrongOldPasswordIsRefused) {
    relay.SetPassword(0x12AB);
    pView->m_program.m_nPassword = 0x77;
    Command(ID_ONLINE_PASSWORD);
    ASSERT_NE(PasswordWindow(), nullptr);
    DialogDriver d(PasswordWindow()->GetSafeHwnd(), CPasswordDlg::IDD);
    d.SetText(CPasswordDlg::kOldEdit, "1111");
    d.SetText(CPasswordDlg::kNewEdit, "2222");
    std::vector<std::string> texts;
    ExpectMessage(texts);
    d.Ok();
    EXPECT_EQ(texts, std::vector<std::string>{"Password error!!!"});
    EXPECT_EQ(Frames(), std::vector<std::string>{RawPassword("1111")});
    EXPECT_EQ(pView->m_program.m_nPassword, 0x77);
    EXPECT_EQ(relay.With([](relayemu::RelayState& s) { return s.config.password; }), 0x12ABu);
}

// A relay that refuses the new password: "Password error!!!", and the program keeps its password (the
// relay's answer '1' is a refusal, whichever password it answers).
TEST_F(PasswordTest, RefusedNewPasswordIsNotTaken) {
    relay.SetPassword(0x12AB);
    m_refuseNew = true;
    pView->m_program.m_nPassword = 0x77;
    Command(ID_ONLINE_PASSWORD);
    ASSERT_NE(PasswordWindow(), nullptr);
    DialogDriver d(PasswordWindow()->GetSafeHwnd(), CPasswordDlg::IDD);
    d.SetText(CPasswordDlg::kOldEdit, "12AB");
    d.SetText(CPasswordDlg::kNewEdit, "3");
    std::vector<std::string> texts;
    ExpectMessage(texts);
    d.Ok();
    EXPECT_EQ(texts, std::vector<std::string>{"Password error!!!"});
    EXPECT_EQ(Frames(), (std::vector<std::string>{RawPassword("12AB"), RawPassword("0003")}));
    EXPECT_EQ(pView->m_program.m_nPassword, 0x77);
    EXPECT_EQ(static_cast<CPasswordDlg*>(PasswordWindow())->m_bDone, 0);
}

// The prompt: the check box reports success without sending; a refused password closes without a result;
// an accepted one gives its value; forced, the box is not offered.
TEST_F(PasswordTest, PromptBeforeReadWriteAndMonitor) {
    relay.SetPassword(0x0C0D);
    const struct {
        bool forced, noPassword;
        const char* typed;
        int ok, forcedOk, value;
        std::vector<std::string> frames;
    } rows[] = {
        {false, true, "", 1, 0, 0, {}},
        {false, false, "1", 0, 0, 0, {RawPassword("0001")}},
        {false, false, "c0d", 1, 0, 0x0C0D, {RawPassword("0C0D")}},
        {true, false, "C0D", 0, 1, 0x0C0D, {RawPassword("0C0D")}},
    };
    bool shot = false;
    for (const auto& r : rows) {
        relay.SetPassword(0x0C0D);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_frames.clear();
        }
        CPasswordPromptDlg dlg(&pView->m_session, pView);
        dlg.m_bForced = r.forced;
        env.Respond().Expect(CPasswordPromptDlg::IDD, [&](DialogDriver& d) {
            EXPECT_EQ(d.IsEnabled(CPasswordPromptDlg::kNoPasswordCheck), !r.forced);
            if (r.noPassword) {
                d.Click(CPasswordPromptDlg::kNoPasswordCheck);
                EXPECT_FALSE(d.IsEnabled(CPasswordPromptDlg::kEdit));
            }
            d.SetText(CPasswordPromptDlg::kEdit, r.typed);
            if (!shot) {
                SaveArtefact(d.Window(), "relay-password-prompt.png");
                shot = true;
            }
            d.Ok();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_bOk, r.ok) << r.typed;
        EXPECT_EQ(dlg.m_bForcedOk, r.forcedOk) << r.typed;
        EXPECT_EQ(dlg.m_nPassword, r.value) << r.typed;
        EXPECT_EQ(Frames(), r.frames) << r.typed;
    }
}

} // namespace
} // namespace fbd::test
