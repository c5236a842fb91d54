// The station search against the relay emulator on loopback TCP: the first number of the range that answers
// is found, the project's own number is tried last, the failure message shows unless the caller reports it,
// and Cancel before the first step sends nothing. Virtual time drives the dialog's 300 ms and 40 ms timers.
#include "DialogTestSupport.h"

#include "common/dialogs/StationScanDlg.h"
#include "tests/common/link/LinkFixture.h"

#include "platform/serial/SerialSettings.h"

#include <arpa/inet.h>

using platform::test::DialogDriver;

namespace {

class StationScanTest : public DialogTest {
protected:
    relayemu::Relay m_relay;
    relayemu::RelayServer m_server{m_relay};
    RecordingOwner m_owner;

    void SetUp() override {
        DialogTest::SetUp();
        platform::ResetSerialSettings();
        platform::SetSerialDeviceListing(false);
        // Short waits for the stations that stay silent, yet room for a reply the test needs on a loaded
        // machine (a sanitizer build on two cores): a late reply would count as silence.
        platform::SetSerialTimeoutScale(0.5);
        ASSERT_TRUE(m_server.ListenTcp(0));
        ASSERT_TRUE(m_server.Start());
        platform::SetSerialTcpDataPort(m_server.TcpPort());
        CRelayProtocol::SetFrameBrand("D");
        g_link.SetProgram(RelayProgram::Fbd);
        // The failure path of the link falls back to a range search only while linked: inside the search a
        // station that stays silent simply fails.
        g_bSearchStationId = 1;
        m_owner.linked = FALSE;
        g_link.m_peerAddr = SOCKADDR_IN{};
        g_link.m_peerAddr.sin_family = AF_INET;
        g_link.m_peerAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(g_link.Open("TCPIP", 19200, 2048, 2048), 0);
        g_link.Setup(19200, 8, 0, 0);
        g_link.SetupHandshaking(2);
        g_link.SetupReadTimer(19200, 130);
    }
    void TearDown() override {
        g_link.Close();
        g_bSearchStationId = 0;
        m_server.Stop();
        platform::ResetSerialSettings();
        DialogTest::TearDown();
    }

    // Runs the search over [first, last]; the dialog is left to its timers until it ends by itself.
    CStationScanDlg& Run(CStationScanDlg& dlg, int first, int last, int quiet, INT_PTR& result,
                         std::function<void(DialogDriver&)> atStart = nullptr) {
        dlg.m_nFirst = first;
        dlg.m_nLast = last;
        dlg.m_bQuiet = quiet;
        env.Respond().Expect(789, [&, atStart](DialogDriver& d) {
            if (atStart) {
                atStart(d);
                return;
            }
            CStationScanDlg* pDlg = &dlg;
            EXPECT_TRUE(env.Time().AdvanceUntil([pDlg] { return !pDlg->IsInModalLoop(); }, 60000, 20));
        });
        result = dlg.DoModal();
        return dlg;
    }
};

} // namespace

TEST(StationScanFrame, IsTheModeReadAddressedToTheStation) {
    BYTE frame[10];
    CStationScanDlg::BuildScanFrame(frame, 37, 'D');
    const BYTE head[] = {0x02, '?', '3', '7', 'D', 'M', 'R'};
    EXPECT_EQ(std::memcmp(frame, head, 7), 0);
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += frame[i];
    sum &= 0xFF;
    EXPECT_EQ(frame[7], "0123456789ABCDEF"[sum >> 4]);
    EXPECT_EQ(frame[8], "0123456789ABCDEF"[sum & 15]);
    EXPECT_EQ(frame[9], 0x03);
}

TEST_F(StationScanTest, FindsTheFirstNumberThatAnswers) {
    m_relay.SetStation(5);
    CStationScanDlg dlg(nullptr, EditorBuild::Fbd, &m_owner);
    INT_PTR result = 0;
    Run(dlg, 2, 9, 0, result);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_bFound, 1);
    EXPECT_EQ(dlg.m_nFoundId, 5);
    // Stations 2, 3 and 4 were asked and stayed silent; 5 answered and nothing came after it.
    const auto log = m_relay.Log();
    std::vector<std::string> stations;
    for (const std::string& line : log)
        if (line.rfind("> ", 0) == 0 && line.find("MR") != std::string::npos)
            stations.push_back(line.substr(line.find('?') + 1, 2));
    ASSERT_FALSE(stations.empty());
    EXPECT_EQ(stations.back(), "05");
    EXPECT_EQ(stations.front(), "02");
    EXPECT_TRUE(m_owner.messages.empty());
}

TEST_F(StationScanTest, TheProjectsOwnNumberIsTriedLast) {
    m_relay.SetStation(12);
    m_owner.docStation = 12;
    g_nStationId = 1;
    CStationScanDlg dlg(nullptr, EditorBuild::Fbd, &m_owner);
    INT_PTR result = 0;
    Run(dlg, 30, 30, 0, result);
    EXPECT_EQ(dlg.m_bFound, 1);
    EXPECT_EQ(dlg.m_nFoundId, 12);
    EXPECT_EQ(g_nStationId, 12);
}

TEST_F(StationScanTest, NothingAnswersShowsTheMessageUnlessQuiet) {
    m_relay.SetStation(50);
    m_owner.docStation = 40;
    int messages = 0;
    env.Respond().OnDialog(776, [&](DialogDriver& d) {
        ++messages;
        d.Click(IDCANCEL);
    });
    {
        CStationScanDlg dlg(nullptr, EditorBuild::Fbd, &m_owner);
        INT_PTR result = 0;
        Run(dlg, 1, 2, 0, result);
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dlg.m_bFound, 0);
        EXPECT_EQ(messages, 1);
    }
    {
        CStationScanDlg dlg(nullptr, EditorBuild::Fbd, &m_owner);
        INT_PTR result = 0;
        Run(dlg, 1, 1, 1, result);
        EXPECT_EQ(dlg.m_bFound, 0);
        EXPECT_EQ(messages, 1) << "quiet: the caller reports it";
    }
}

TEST_F(StationScanTest, CancelBeforeTheFirstStepSendsNothing) {
    m_relay.SetStation(3);
    const int before = m_relay.RequestCount();
    CStationScanDlg dlg(nullptr, EditorBuild::Fbd, &m_owner);
    INT_PTR result = 0;
    Run(dlg, 0, 99, 0, result, [](DialogDriver& d) { d.Cancel(); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dlg.m_bFound, 0);
    EXPECT_EQ(m_relay.RequestCount(), before);
}

TEST_F(StationScanTest, AnErrorReplyStopsTheSearchWithoutTheLastTry) {
    m_relay.SetStation(4);
    // Station 4 refuses every mode read with an error reply.
    relayemu::Fault fault;
    fault.kind = relayemu::FaultKind::ErrorCode;
    fault.param = '5';
    fault.count = -1;
    fault.match = "MR";
    m_relay.InjectFault(fault);
    m_owner.docStation = 4;
    CStationScanDlg dlg(nullptr, EditorBuild::Fbd, &m_owner);
    INT_PTR result = 0;
    Run(dlg, 4, 6, 0, result);
    EXPECT_EQ(dlg.m_bFound, 0);
    // Station 4 answered with the error, 5 was not asked: the search ended at the next step.
    int asked5 = 0;
    for (const std::string& line : m_relay.Log())
        asked5 += line.rfind("> ", 0) == 0 && line.find("?05") != std::string::npos;
    EXPECT_EQ(asked5, 0);
    EXPECT_EQ(m_owner.messages.size(), 1u) << "the relay's error text, from the exchange";
}
