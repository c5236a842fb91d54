// The online commands' fixture on QuarnLAD's real view: the relay emulator's ladder relay over loopback (TCP,
// and the pseudo-terminal for the link settings dialog), a project whose line 0 is I01 driving Q01, the
// requests the relay took, a running relay's scripted element replies, the monitor's timers until a poll was
// applied, and the answers to the question and message dialogs.
#pragma once

#include "tests/lad/view/sim/RelayViewFixture.h"

#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/QuestionDlg.h"
#include "common/link/dialogs/LinkComPortDlg.h"
#include "platform/serial/SerialSettings.h"
#include "tools/relay-emulator/ModuleResponder.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace lad::test {

// The program's message dialog (QuarnLAD's template of CMessageDlg).
inline constexpr UINT kMessageTemplate = 158;

class LadOnlineViewTest : public LadRelayViewTest {
protected:
    void SetUp() override {
        LadRelayViewTest::SetUp();
        if (HasFatalFailure())
            return;
        StartRelay(DocModel()->m_nStationId == 0 ? 1 : DocModel()->m_nStationId, true);
        if (HasFatalFailure())
            return;
        // I01 drives Q01.
        Line(0, {"I01", "-", "-"}, "Q01");
        view->m_editor.RefreshUsageStrings();
    }
    void TearDown() override {
        if (view)
            view->m_session.OnMonitor();
        LadRelayViewTest::TearDown();
    }

    CLadDocModel* DocModel() { return view->DocModel(); }

    // The link as the settings dialog leaves it over TCP/IP, with the link test's knowledge of the relay.
    void Linked() { LadRelayViewTest::Linked(relay.Station()); }
    using LadRelayViewTest::Linked;

    // The letters of the requests the relay took since the log was cleared.
    std::vector<std::string> Requests() { return relayemu::LoggedRequestBodies(relay.Log()); }
    int Count(const std::string& letters) {
        int n = 0;
        for (const std::string& r : Requests())
            n += r == letters ? 1 : 0;
        return n;
    }

    // The analog inputs' read of a running relay ("BRG01"): A1-A8 in hundredths of a volt, four digits each;
    // A1 2.50 V, A5 as given, the others 0.
    static std::string AnalogReply(int a5Hundredths) {
        char a5[8];
        std::snprintf(a5, sizeof a5, "%04d", a5Hundredths);
        return "0250" + std::string(12, '0') + a5 + std::string(12, '0');
    }
    // The temperature inputs' read ("HRAT0104"): six characters before AT01, then AT01-AT04 in hundredths of
    // a degree, a sign and five digits each; input n (1-4) as given, the others 0.
    static std::string TemperatureReply(int n, int hundredths) {
        char at[8];
        std::snprintf(at, sizeof at, "+%05d", hundredths);
        return std::string(size_t(6 * n), '0') + at + std::string(size_t(6 * (4 - n)), '0');
    }

    // Scripted element replies of a running relay: I01 and Q01 on, everything else off.
    void ScriptRunningRelay() {
        relay.SetRunning(true);
        relay.SetMonitorReply("CRIFF", "100000000000");
        relay.SetMonitorReply("CRXFF", std::string(12, '0'));
        relay.SetMonitorReply("CRYFF", std::string(12, '0'));
        relay.SetMonitorReply("CRQFF", "10000000");
        relay.SetMonitorReply("CRLFF", std::string(8, '0'));
        relay.SetMonitorReply("CRMFF", std::string(63, '0'));
        relay.SetMonitorReply("CRNFF", std::string(63, '0'));
        for (char c : std::string("HTCGR"))
            relay.SetMonitorReply(std::string("CR") + c + "FF", std::string(31, '0'));
        relay.SetMonitorReply("CRSFF", "0");
        relay.SetMonitorReply("CRPFF", "00");
        relay.SetMonitorReply("CRZFF", "0000");
        relay.SetMonitorReply("BRG01", "0250" + std::string(28, '0'));
        relay.SetMonitorReply("HRAQ0104", std::string(30, '0'));
        relay.SetMonitorReply("HRAT0104", std::string(30, '0'));
        for (int m = 208; m <= 236; m += 4) {
            char key[16];
            std::snprintf(key, sizeof key, "HRDR%02X04", m);
            relay.SetMonitorReply(key, std::string(30, '0'));
        }
    }

    // The monitor's timers on the virtual clock until a poll has been applied: timer 15, then ticks of the
    // link poll, each joining the worker the one before started (the worker runs on a thread of its own).
    bool RunUntilPolled(int nApplied, int nSeconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
        while (view->m_session.m_nResultsApplied < nApplied && std::chrono::steady_clock::now() < deadline) {
            Advance(100);
            env.Pump();
            if (view->m_session.m_worker.IsRunning())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return view->m_session.m_nResultsApplied >= nApplied;
    }

    // Monitor from the menu on the running relay (not reading first) until its first poll was applied.
    void MonitorTheRunningRelay() {
        Answer(false);
        Command(ID_ONLINE_MONITOR);
        ASSERT_EQ(view->m_session.m_bMonitor, 1);
        ASSERT_TRUE(RunUntilPolled(1));
    }
    // Monitor from the menu on the stopped relay, reading its program first (Yes, the project unmodified): the
    // Read due on timer 11, the run frame on timer 13.
    void MonitorReadingFirstOnAStoppedRelay() {
        Linked();
        ScriptRunningRelay();
        relay.SetRunning(false);
        Answer(true);
        view->GetDocument()->SetModifiedFlag(FALSE);
        Command(ID_ONLINE_MONITOR);
        ASSERT_EQ(view->m_session.m_bMonitor, 1);
        ASSERT_EQ(view->m_bRunPending, 1);
    }
    // View > Run Screen, then Monitor from the toolbar on the running relay (not reading first) until its first
    // poll was applied.
    void MonitorOnTheRunScreen() {
        Command(ID_VIEW_RUN_SCREEN);
        ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
        Answer(false);
        ClickToolbar(ID_ONLINE_MONITOR);
        ASSERT_EQ(view->m_session.m_bMonitor, 1) << ::testing::PrintToString(Requests());
        ASSERT_TRUE(RunUntilPolled(1));
    }
    // The link poll's ticks until the monitor has ended (through the main window), within a minute.
    void RunUntilTheMonitorEnds() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (view->m_session.m_bMonitor && std::chrono::steady_clock::now() < deadline) {
            Advance(100);
            env.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // No monitor worker under way (the last one's poll done), within half a minute.
    bool WorkerIdle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (view->m_session.m_worker.IsRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return !view->m_session.m_worker.IsRunning();
    }

    // The request frames the relay took since the log was cleared, as its log shows them.
    std::vector<std::string> SentFrames() {
        std::vector<std::string> out;
        for (const std::string& line : relay.Log())
            if (line.rfind("> ", 0) == 0)
                out.push_back(line);
        return out;
    }
    // The bytes of a file (empty when it cannot be read).
    static std::string FileBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Whether the relay took exactly this request frame (the frame as the relay's log shows it).
    bool Sent(const std::string& frame) {
        const std::string shown = "> " + relayemu::FrameForLog(frame);
        for (const std::string& line : relay.Log())
            if (line == shown)
                return true;
        return false;
    }

    // The message dialog tells the lost link (string 61586).
    void ExpectLinkLostMessage() {
        CString lost;
        lost.LoadString(61586);
        env.Respond().Expect(kMessageTemplate, [lost](platform::test::DialogDriver& d) {
            EXPECT_EQ(static_cast<CMessageDlg*>(d.Dialog())->m_strText, lost);
            d.End(IDOK);
        });
    }

    // Write from the menu: the old-data question Yes, the pass on timer 12, its notice.
    void Write() {
        Answer(true);
        Command(ID_ONLINE_WRITE);
        ASSERT_EQ(view->m_session.m_bWriting, 1);
        env.Respond().ExpectMessageBox("", IDOK);
        Advance(400);
        env.Pump();
        ASSERT_EQ(view->m_session.m_bWriting, 0);
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    }

    // Read from the menu (the project unmarked first), the pass on timer 11.
    void Read() {
        view->GetDocument()->SetModifiedFlag(FALSE);
        Command(ID_ONLINE_READ);
        ASSERT_EQ(view->m_session.m_bReading, 1);
        Advance(200);
        env.Pump();
        ASSERT_EQ(view->m_session.m_bReading, 0);
    }

    // Answers the next question dialog with Yes or No.
    void Answer(bool bYes) {
        env.Respond().Expect(CQuestionDlg::IDD,
                             [bYes](platform::test::DialogDriver& d) { d.End(bYes ? IDOK : IDCANCEL); });
    }
};

// The link settings dialog over TCP/IP: the emulated link module answers the discovery on loopback.
class LadLinkDialogTest : public LadOnlineViewTest {
protected:
    void SetUp() override {
        LadOnlineViewTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(module.Listen(0));
        ASSERT_TRUE(module.Start());
        platform::SetSerialDiscovery("127.0.0.1", module.Port(), 0, 100);
    }
    void TearDown() override {
        module.Stop();
        LadOnlineViewTest::TearDown();
    }
    // Ctrl+L, the dialog as `choose` leaves it, OK, and the "linked" message acknowledged.
    void Link(const std::function<void(platform::test::DialogDriver&)>& choose) { LinkByDialog(choose); }
    // Ctrl+L and Close Link in the dialog.
    void CloseLink() { CloseLinkByDialog(); }

    relayemu::ModuleResponder module;
};

} // namespace lad::test
