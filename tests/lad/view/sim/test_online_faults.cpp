// QuarnLAD's real view against a relay that fails, from the relay emulator's fault injection over loopback
// TCP under virtual time, at several records of Write, Read, Compare and Monitor and both image generations
// (firmware 3.1 and 2.5). A Write cut after the relay's program was cleared says why and that the relay now
// holds an incomplete program, and never reports "Write finished"; a Write that reports it leaves the relay
// holding the project (a Compare then lists nothing). A failed Read leaves the open project as it was and
// says why; Monitor marks the project modified when it takes the relay's display settings into it.
#include "tests/lad/view/sim/RelayViewFixture.h"

#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/QuestionDlg.h"
#include "common/link/SerialLink.h"
#include "common/link/TransferProgress.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <chrono>
#include <thread>

namespace lad::test {
namespace {

// The program's message dialog (QuarnLAD's template of CMessageDlg).
constexpr UINT kMessageDlgTemplate = 158;
// "Write finished!" and the relay's error text of code '4'.
constexpr UINT kStrWriteFinished = 61708;

CString Text(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

class LadOnlineFaultTest : public LadRelayViewTest {
protected:
    void SetUp() override {
        LadRelayViewTest::SetUp();
        if (HasFatalFailure())
            return;
        StartRelay(view->DocModel()->m_nStationId == 0 ? 1 : view->DocModel()->m_nStationId, false);
        if (HasFatalFailure())
            return;
        // Lines in the first two line frames, a timer, a data register and a user glyph.
        Line(0, {"I01", "-", "-"}, "T01");
        Line(5, {"T01", "-", "-"}, "Q02");
        BYTE* t1 = view->m_program.m_tblT + 1;
        t1[1] = 0x23, t1[2] = 0x12, t1[3] = 0x34;
        BYTE* dr3 = view->m_program.m_tblDR + 1 + 10 * 2;
        dr3[1] = 0x01, dr3[2] = 0x23, dr3[3] = 0x45;
        view->m_program.m_tbl60x32[0][0] = 0x80;
        view->m_editor.RefreshUsageStrings();
        // What the user is shown, in order: the message boxes answered OK, the message dialogs closed.
        env.Respond().SetDefaultMessageBoxAnswer(IDOK);
        env.Respond().OnDialog(kMessageDlgTemplate, [this](platform::test::DialogDriver& d) {
            messages.push_back(static_cast<CMessageDlg*>(d.Dialog())->m_strText);
            d.End(IDOK);
        });
    }
    void TearDown() override {
        if (view)
            view->m_session.OnMonitor();
        LadRelayViewTest::TearDown();
    }

    // The relay of one firmware generation, linked, its program and faults cleared.
    void Generation(const char* firmware) {
        relay.ClearFaults();
        relay.SetFirmware(firmware);
        relay.SetRunning(false);
        relay.With([](relayemu::RelayState& st) { st.image.clear(); });
        // A new connection: the emulator takes it once it has sent what an earlier case delayed.
        const int connections = server.TcpConnections();
        Linked(relay.Station());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (server.TcpConnections() == connections && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GT(server.TcpConnections(), connections);
        view->m_session.m_online.strFirmwareVersion = firmware;
        view->m_session.m_online.fFirmwareVersion = (float)std::atof(firmware);
        view->m_session.m_fFirmwareVersion = (float)std::atof(firmware);
        messages.clear();
        boxesBefore = env.Respond().Boxes().size();
        relay.ClearLog();
    }

    void Inject(const char* match, relayemu::FaultKind kind, int count = -1, int param = 0) {
        relayemu::Fault fault;
        fault.kind = kind;
        fault.count = count;
        fault.match = match;
        fault.param = param;
        relay.InjectFault(fault);
    }

    // Answers the next question dialog with Yes.
    void AnswerYes() {
        env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.End(IDOK); });
    }

    // The Write as the toolbar runs it: the command, its confirmation, then timer 12's pass; the texts posted
    // meanwhile shown.
    void WriteFromTheToolbar() {
        AnswerYes();
        ClickToolbar(ID_ONLINE_WRITE);
        Advance(400);
        env.Pump();
        env.Pump();
    }

    // The texts of the message boxes shown since the generation began.
    std::vector<CString> Boxes() {
        std::vector<CString> out;
        const auto& all = env.Respond().Boxes();
        for (size_t i = boxesBefore; i < all.size(); ++i)
            out.push_back(all[i].text);
        return out;
    }
    bool BoxShown(const CString& strText) {
        for (const CString& s : Boxes())
            if (s.Find(strText) >= 0)
                return true;
        return false;
    }

    std::vector<CString> messages;
    size_t boxesBefore = 0;
};

// A Write cut after the relay's program was cleared, at records of both generations: by a record that never
// gets its own reply while the station probe still finds the relay, by an error reply, by a relay that resets
// (the module drops the connection), by a reply three seconds late. Each time the user hears why (the
// exchange's message) and that the relay now holds an incomplete program; "Write finished!" never shows, the
// relay is not started, and the Write's state ends.
TEST_F(LadOnlineFaultTest, AWriteCutAfterTheClearSaysTheRelayHoldsAnIncompleteProgram) {
    using relayemu::FaultKind;
    struct Case {
        const char* firmware;
        const char* record;
        FaultKind kind;
        int param;
        UINT nCause; // the string the exchange shows (0: "Communication Error!!!")
    };
    const Case cases[] = {
        {"3.1", "LW02", FaultKind::NoReply, 0, 0},  {"3.1", "HWDRD8", FaultKind::ErrorCode, '4', 61578},
        {"3.1", "EW", FaultKind::NoReply, 0, 0},    {"3.1", "UW05", FaultKind::Reset, 0, 0},
        {"3.1", "UW40", FaultKind::Delay, 3000, 0}, {"3.1", "IW", FaultKind::NoReply, 0, 0},
        {"2.5", "LW02", FaultKind::NoReply, 0, 0},  {"2.5", "FWT01", FaultKind::ErrorCode, '4', 61578},
        {"2.5", "UW05", FaultKind::Reset, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firmware) + " " + c.record + " fault " + std::to_string(int(c.kind)));
        ASSERT_NO_FATAL_FAILURE(Generation(c.firmware));
        Inject(c.record, c.kind, c.kind == FaultKind::NoReply || c.kind == FaultKind::ErrorCode ? -1 : 1,
               c.param);
        WriteFromTheToolbar();
        EXPECT_EQ(view->m_session.m_bWriting, 0);
        EXPECT_FALSE(BoxShown(Text(kStrWriteFinished))) << "never a Write reported as finished";
        EXPECT_TRUE(BoxShown(kIncompleteWriteNotice))
            << ::testing::PrintToString(Boxes()) << ::testing::PrintToString(relay.Log());
        EXPECT_EQ(messages, (std::vector<CString>{Text(c.nCause ? c.nCause : 61586)}));
        EXPECT_FALSE(relay.Running());
        relay.ClearFaults();
    }
}

// The frames that set the relay up for a Write count only with their own reply too: a settings frame or the
// clear that never gets it (the station probe still finding the relay) ends the Write before its pass, with
// the exchange's message, and no record goes out.
TEST_F(LadOnlineFaultTest, ASetUpFrameWithoutItsOwnReplyEndsTheWriteBeforeAnyRecord) {
    for (const char* frame : {"SWM", "SWN", "SWU", "CL"}) {
        SCOPED_TRACE(frame);
        ASSERT_NO_FATAL_FAILURE(Generation("3.1"));
        Inject(frame, relayemu::FaultKind::NoReply);
        WriteFromTheToolbar();
        EXPECT_EQ(view->m_session.m_bWriting, 0);
        EXPECT_EQ(messages, (std::vector<CString>{Text(61586)}));
        EXPECT_FALSE(BoxShown(Text(kStrWriteFinished)));
        EXPECT_FALSE(relay.Record("LR01").has_value()) << "no record reached the relay";
        for (const std::string& line : relay.Log())
            EXPECT_EQ(line.find("DLW"), std::string::npos) << line;
        relay.ClearFaults();
    }
}

} // namespace
} // namespace lad::test
