// The relay's password on QuarnLAD's real view against the relay emulator over loopback, linked through the
// link settings dialog: the project holds 1234, the relay 5555, and the user types the relay's password at its
// prompt. A Read on a running relay (which becomes Monitor) leaves the relay with the password the user typed,
// whether or not the program is read first; a Write leaves the relay with the project's password. Online >
// Password marks the project only for a relay that has a password.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "common/dialogs/PasswordDlgs.h"

namespace lad::test {
namespace {

class LadRelayPasswordTest : public LadLinkDialogTest {
protected:
    // The project's password 1234, the relay's 5555, linked over TCP/IP with the relay stopped.
    void LinkToTheLockedRelay() {
        view->m_program.m_nPassword = 0x1234;
        relay.SetRunning(false);
        relay.SetPassword(0x5555);
        Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(view->m_session.m_bCommPoll, 1);
        ASSERT_FALSE(relay.Unlocked());
    }
    // The relay's prompt: the relay's own password typed and OK.
    void TypeTheRelaysPassword() {
        env.Respond().Expect(CPasswordPromptDlg::IDD, [](platform::test::DialogDriver& d) {
            d.SetText(CPasswordPromptDlg::kEdit, "5555");
            d.Ok();
        });
    }
    static CString Text(UINT nId) {
        CString s;
        s.LoadString(nId);
        return s;
    }
    unsigned RelayPassword() {
        return relay.With([](relayemu::RelayState& s) { return s.config.password; });
    }
};

// Read on a running relay: "PA" 1234 is refused, 5555 typed at the prompt opens the relay and becomes the
// project's password (the project marked modified); the Read is then Monitor, which offers to read the program
// first. Either answer leaves the relay with 5555.
TEST_F(LadRelayPasswordTest, ReadOnALockedRunningRelayKeepsThePasswordTypedAtItsPrompt) {
    for (const bool readFirst : {true, false}) {
        SCOPED_TRACE(readFirst ? "read first: Yes" : "read first: No");
        ASSERT_NO_FATAL_FAILURE(LinkToTheLockedRelay());
        ScriptRunningRelay();
        view->GetDocument()->SetModifiedFlag(FALSE);
        TypeTheRelaysPassword();
        env.Respond().Expect(CQuestionDlg::IDD, [&](platform::test::DialogDriver& d) {
            EXPECT_EQ(static_cast<CQuestionDlg*>(d.Dialog())->m_strText, Text(61616));
            d.End(readFirst ? IDOK : IDCANCEL);
        });
        Command(ID_ONLINE_READ);
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "the prompt, then the offer to read first";
        ASSERT_EQ(view->m_session.m_bMonitor, 1);
        if (readFirst) {
            // The Read on timer 11, the run frame on timer 13.
            Advance(200);
            env.Pump();
            ASSERT_EQ(view->m_session.m_bReading, 0);
            Advance(200);
            env.Pump();
        }
        ASSERT_TRUE(RunUntilPolled(view->m_session.m_nResultsApplied + 1));
        EXPECT_EQ(RelayPassword(), 0x5555u) << "the relay keeps its password";
        EXPECT_EQ(view->m_program.m_nPassword, 0x5555) << "the project takes the password typed";
        EXPECT_TRUE(view->GetDocument()->IsModified());
        Command(ID_ONLINE_QUIT);
        env.Pump();
        ASSERT_EQ(view->m_session.m_bMonitor, 0);
        CloseLink();
        ASSERT_EQ(view->m_session.m_bCommPoll, 0);
    }
}

// Write to a stopped relay: 5555 typed at the prompt opens the relay for the Write, and the Write's closing
// "PA" gives the relay the project's password, 1234; the project keeps it.
TEST_F(LadRelayPasswordTest, AWriteLeavesTheRelayWithTheProjectsPassword) {
    ASSERT_NO_FATAL_FAILURE(LinkToTheLockedRelay());
    view->GetDocument()->SetModifiedFlag(FALSE);
    TypeTheRelaysPassword();
    Answer(true); // the old data in the relay will be lost
    env.Respond().SetDefaultMessageBoxAnswer(IDOK);
    const size_t boxes = env.Respond().Boxes().size();
    Command(ID_ONLINE_WRITE);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(view->m_session.m_bWriting, 1);
    Advance(400);
    env.Pump();
    ASSERT_EQ(view->m_session.m_bWriting, 0);
    ASSERT_EQ(env.Respond().Boxes().size(), boxes + 1);
    EXPECT_EQ(env.Respond().Boxes().back().text, Text(61708)) << "Write finished!";
    EXPECT_EQ(RelayPassword(), 0x1234u);
    EXPECT_EQ(view->m_program.m_nPassword, 0x1234);
    EXPECT_FALSE(view->GetDocument()->IsModified());
    // The relay, locked again, opens to the project's password: a Read asks for nothing.
    relay.With([](relayemu::RelayState& s) { s.PowerOn(); });
    Command(ID_ONLINE_READ);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_session.m_bReading, 1) << "no prompt: the Read goes ahead";
    Advance(200);
    env.Pump();
    EXPECT_EQ(view->m_session.m_bReading, 0);
}

// Online > Password asks the relay's mode first; once the relay answered, the project counts as modified. A
// relay without a password: the program's password window (closed without a password, the project stays
// marked and its password as it was). The relay given a password: the change window. A mode read that fails
// marks nothing.
TEST_F(LadRelayPasswordTest, PasswordCommandMarksTheProjectOnceTheRelayAnswered) {
    relay.SetRunning(false);
    Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    view->GetDocument()->SetModifiedFlag(FALSE);
    relay.ClearLog();

    Command(ID_ONLINE_PASSWORD);
    env.Pump();
    EXPECT_EQ(Count("MR"), 1) << "the relay's mode first";
    ASSERT_NE(view->m_pwEntryDlg, nullptr);
    ASSERT_TRUE(::IsWindowVisible(view->m_pwEntryDlg->GetSafeHwnd()));
    EXPECT_EQ(view->m_pwChangeDlg, nullptr);
    platform::test::DialogDriver(view->m_pwEntryDlg->GetSafeHwnd(), CPasswordEntryDlg::IDD).Cancel();
    env.Pump();
    EXPECT_FALSE(::IsWindowVisible(view->m_pwEntryDlg->GetSafeHwnd()));
    EXPECT_TRUE(view->GetDocument()->IsModified()) << "marked by the command itself";
    EXPECT_EQ(view->m_program.m_nPassword, 0);

    view->GetDocument()->SetModifiedFlag(FALSE);
    relay.SetPassword(0x5555);
    Command(ID_ONLINE_PASSWORD);
    env.Pump();
    ASSERT_NE(view->m_pwChangeDlg, nullptr);
    EXPECT_TRUE(::IsWindowVisible(view->m_pwChangeDlg->GetSafeHwnd()));
    EXPECT_TRUE(view->GetDocument()->IsModified());
    view->m_pwChangeDlg.reset();
    view->m_pwEntryDlg.reset();
    CloseLink();
}

} // namespace
} // namespace lad::test
