// QuarnLAD's change of the relay's password (template 751, edits 1170 and 1171) against the relay emulator
// over loopback TCP: the station read and the mode read at opening, the old password offered only when the
// relay has one, the "PA" frames assembled by hand, a wrong old password (61592), and the new password taken
// into the project only once the relay took it (a failed or refused exchange leaves the project as it was).
#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/PasswordDlgs.h"

#include "tests/lad/dialogs/LadRelayFixture.h"

#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class RecordingPasswordHost : public IPasswordHost {
public:
    ILinkOwner* owner = nullptr;
    int programPassword = -1, passwordOk = -1, modified = 0;
    ILinkOwner* SettingsLinkOwner() override { return owner; }
    void SetProgramPassword(int nValue) override { programPassword = nValue; }
    void SetPasswordOk(int nValue) override { passwordOk = nValue; }
    void MarkModified() override { ++modified; }
};

class LadPasswordTest : public LadRelayDialogTest {
protected:
    RecordingPasswordHost host;
    CPasswordDlg dlg{nullptr, EditorBuild::Lad};

    void SetUp() override {
        LadRelayDialogTest::SetUp();
        host.owner = &owner;
        // The relay's password rule, each raw frame recorded (the relay's log masks the digits).
        relay.RegisterCommand(
            {"PA", 14, 11, false, false, false, [this](relayemu::RelayState& st, const std::string& f) {
                 {
                     std::lock_guard<std::mutex> lock(m_mutex);
                     m_frames.push_back(f);
                 }
                 const unsigned v = (unsigned)std::stoul(f.substr(7, 4), nullptr, 16);
                 if (st.config.password != 0 && !st.unlocked) {
                     if (v != st.config.password)
                         return relayemu::Reply::Data("1");
                     st.unlocked = true;
                     return relayemu::Reply::Data("0");
                 }
                 st.config.password = v;
                 st.unlocked = true;
                 return relayemu::Reply::Data("0");
             }});
    }
    std::vector<std::string> Frames() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }
    std::mutex m_mutex;
    std::vector<std::string> m_frames;
    void TearDown() override {
        if (dlg.GetSafeHwnd())
            dlg.DestroyWindow();
        LadRelayDialogTest::TearDown();
    }
    // The window as the view makes it: modeless, on the relay it talks to at opening.
    DialogDriver Open() {
        dlg.SetHost(&host);
        EXPECT_TRUE(dlg.Create(CPasswordDlg::IDD, nullptr));
        dlg.ShowWindow(SW_SHOW);
        env.Pump();
        return DialogDriver(dlg.GetSafeHwnd(), CPasswordDlg::IDD);
    }
    unsigned RelayPassword() {
        return relay.With([](relayemu::RelayState& s) { return s.config.password; });
    }
    // OK on the texts typed, refused with 61592 ("Password error!!!"): the dialog closes and neither the
    // project nor the relay changes.
    void OkRefused(DialogDriver& d, const char* pszOld, const char* pszNew, unsigned nRelayPassword) {
        d.SetText(CPasswordDlg::kLadOldEdit, pszOld);
        d.SetText(CPasswordDlg::kLadNewEdit, pszNew);
        env.Respond().Expect(158, [](DialogDriver& m) {
            EXPECT_STREQ(static_cast<CMessageDlg*>(m.Dialog())->m_strText, "Password error!!!");
            m.Cancel();
        });
        d.Ok();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_FALSE(dlg.IsWindowVisible());
        EXPECT_EQ(host.programPassword, -1);
        EXPECT_EQ(host.passwordOk, -1);
        EXPECT_EQ(RelayPassword(), nRelayPassword);
    }
};

TEST_F(LadPasswordTest, RelayWithoutPasswordTakesTheNewOneThenTheProject) {
    relay.With([](relayemu::RelayState& s) { s.config.station = 7; });
    relay.ClearLog();
    DialogDriver d = Open();
    // IR at station 01 (the relay answers its own number), then MR at the station read.
    const std::vector<std::string> opening = Requests();
    ASSERT_EQ(opening.size(), 2u);
    EXPECT_EQ(opening[0], "> <02>" + RawRequest("IR").substr(1, 8) + "<03>");
    EXPECT_EQ(g_nStationId, 7);
    EXPECT_NE(opening[1].find("MR"), std::string::npos);
    EXPECT_EQ(dlg.m_bHasPassword, 0);
    EXPECT_FALSE(d.IsEnabled(CPasswordDlg::kLadOldEdit));
    g_nStationId = 1;
    relay.With([](relayemu::RelayState& s) { s.config.station = 1; });
    // Typing keeps hex digits only; lower case is sent upper case; the old edit is ignored.
    d.SetText(CPasswordDlg::kLadNewEdit, "a");
    d.SetText(CPasswordDlg::kLadNewEdit, "aZ");
    EXPECT_STREQ(d.Text(CPasswordDlg::kLadNewEdit), "a");
    d.SetText(CPasswordDlg::kLadNewEdit, "a1f");
    platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-password.png");
    relay.ClearLog();
    d.Ok();
    EXPECT_EQ(Frames(), std::vector<std::string>{RawRequest("PA0A1F")});
    EXPECT_EQ(RelayPassword(), 0xA1Fu);
    EXPECT_EQ(host.programPassword, 0xA1F);
    EXPECT_EQ(host.passwordOk, 0xA1F);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_STREQ(d.Text(CPasswordDlg::kLadNewEdit), "");
}

TEST_F(LadPasswordTest, FailedExchangeKeepsTheDialogOpenAndTheProjectAsItWas) {
    DialogDriver d = Open();
    ASSERT_EQ(dlg.m_bHasPassword, 0);
    d.SetText(CPasswordDlg::kLadNewEdit, "1234");
    relay.InjectFault({relayemu::FaultKind::NoReply, -1, "PA", 0});
    d.Ok();
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(host.programPassword, -1) << "nothing stored before the relay took it";
    EXPECT_EQ(dlg.m_bDone, 0);
    // Cancel after the failure: the project keeps its password.
    d.Cancel();
    EXPECT_EQ(host.programPassword, -1);
    EXPECT_EQ(RelayPassword(), 0u);
}

TEST_F(LadPasswordTest, EmptyNewPasswordSendsZero) {
    relay.SetPassword(0);
    DialogDriver d = Open();
    d.Ok();
    EXPECT_EQ(Frames(), std::vector<std::string>{RawRequest("PA0000")});
    EXPECT_EQ(host.programPassword, 0);
    EXPECT_EQ(RelayPassword(), 0u);
}

TEST_F(LadPasswordTest, RelayWithPasswordChecksTheOldOne) {
    relay.SetPassword(0x12AB);
    DialogDriver d = Open();
    EXPECT_EQ(dlg.m_bHasPassword, 1);
    EXPECT_TRUE(d.IsEnabled(CPasswordDlg::kLadOldEdit));
    // A wrong old password: 61592, closed, nothing changes.
    OkRefused(d, "1111", "2222", 0x12AB);
    dlg.DestroyWindow();
    // The right one: the relay takes the new password, then the project.
    d = Open();
    d.SetText(CPasswordDlg::kLadOldEdit, "12ab");
    d.SetText(CPasswordDlg::kLadNewEdit, "5A");
    d.Ok();
    EXPECT_EQ(Frames(),
              (std::vector<std::string>{RawRequest("PA1111"), RawRequest("PA12AB"), RawRequest("PA005A")}));
    EXPECT_EQ(RelayPassword(), 0x5Au);
    EXPECT_EQ(host.programPassword, 0x5A);
}

// A new password the relay refuses (its reply byte 7 '1') is not the project's: 61592 says so, the dialog
// closes, the project and the relay keep theirs, whether the relay had a password (the old one right) or not.
TEST_F(LadPasswordTest, NewPasswordTheRelayRefusesIsNotStored) {
    for (unsigned relayPassword : {0u, 0x12ABu}) {
        SCOPED_TRACE(relayPassword);
        relay.SetPassword(relayPassword);
        // This relay takes its own password back (unlocking) but refuses any new one.
        relay.RegisterCommand(
            {"PA", 14, 11, false, false, false, [](relayemu::RelayState& st, const std::string& f) {
                 const unsigned v = (unsigned)std::stoul(f.substr(7, 4), nullptr, 16);
                 if (st.config.password != 0 && !st.unlocked && v == st.config.password) {
                     st.unlocked = true;
                     return relayemu::Reply::Data("0");
                 }
                 return relayemu::Reply::Data("1");
             }});
        host.programPassword = host.passwordOk = -1;
        DialogDriver d = Open();
        OkRefused(d, "12ab", "5A", relayPassword);
        dlg.DestroyWindow();
    }
}

// Keys typed into the new password's edit: a key that is no hex digit is dropped and the keys after it go on
// where it would have stood, the fifth key finds the edit full; OK sends the four digits upper case.
TEST_F(LadPasswordTest, TypedKeysKeepFourHexDigits) {
    relay.SetPassword(0);
    DialogDriver d = Open();
    ASSERT_EQ(dlg.m_bHasPassword, 0);
    d.Type(CPasswordDlg::kLadNewEdit, "aZ1");
    EXPECT_STREQ(d.Text(CPasswordDlg::kLadNewEdit), "a1");
    // Between the two digits: the refused key leaves the caret there.
    d.Press(VK_LEFT);
    d.Press('Z');
    d.Press('2');
    EXPECT_STREQ(d.Text(CPasswordDlg::kLadNewEdit), "a21");
    d.Type(CPasswordDlg::kLadNewEdit, "1b2c3");
    EXPECT_STREQ(d.Text(CPasswordDlg::kLadNewEdit), "1b2c");
    relay.ClearLog();
    d.Ok();
    EXPECT_EQ(Frames(), std::vector<std::string>{RawRequest("PA1B2C")});
    EXPECT_EQ(host.programPassword, 0x1B2C);
    EXPECT_EQ(RelayPassword(), 0x1B2Cu);
}

} // namespace
} // namespace lad::test
