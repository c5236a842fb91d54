// A started QuarnFBD with one project whose view is linked to the emulated relay over loopback TCP: the
// fixture of the relay settings dialogs' tests. The relay's requests are read back from its log, and a frame
// is compared with one assembled from its byte layout (Logged).
#pragma once

#include "ShellTestSupport.h"

#include "tests/common/link/LinkFixture.h"

#include "platform/serial/SerialSettings.h"
#include "platform/testing/Snapshot.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fbd::test {

// A request as the relay's log shows it: STX, '?', station "01", brand 'D', letters and data, the checksum
// (sum of every byte before it, two upper-case hex digits) and ETX.
inline std::string Logged(const std::string& body, int nStation = 1) {
    const std::string raw = RawRequest(body, nStation);
    return "> <02>" + raw.substr(1, raw.size() - 2) + "<03>";
}

class RelaySettingsTest : public ShellTest {
protected:
    relayemu::Relay relay;
    relayemu::RelayServer server{relay};
    CLorvoPCDoc* pDoc = nullptr;
    CLorvoPCView* pView = nullptr;
    int m_base = 0;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        pDoc = NewProject(3);
        ASSERT_NE(pDoc, nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        ASSERT_TRUE(server.ListenTcp(0));
        ASSERT_TRUE(server.Start());
        platform::SetSerialTcpDataPort(server.TcpPort());
        platform::SetSerialTimeoutScale(kTcpTimeoutScale);
        CRelayProtocol::SetFrameBrand("D");
        g_nStationId = 1;
        g_bSearchStationId = 0;
        g_link.SetProgram(RelayProgram::Fbd);
        g_link.Close();
        g_link.m_peerAddr = SOCKADDR_IN{};
        g_link.m_peerAddr.sin_family = AF_INET;
        g_link.m_peerAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(g_link.Open("TCPIP", 19200, 2048, 2048), 0);
        g_link.Setup(19200, 8, 0, 0);
        g_link.SetupHandshaking(2);
        g_link.SetupReadTimer(19200, 130);
        pDoc->m_nStationId = 1;
        Link(3.1f);
    }

    void TearDown() override {
        if (pView)
            pView->m_session.m_bLinked = 0;
        g_link.Close();
        server.Stop();
        ShellTest::TearDown();
        platform::ResetSerialSettings();
    }

    // The view as the link poll leaves it for a relay of this firmware.
    void Link(float fFirmware) {
        pView->m_session.m_bLinked = 1;
        pView->m_session.m_fFirmwareVersion = fFirmware;
        CString text;
        text.Format("%.1f", fFirmware);
        pView->m_session.m_strFirmwareText = text;
        relay.SetFirmware((const char*)text);
    }

    // Forget the requests so far.
    void Mark() {
        relay.ClearLog();
        m_base = relay.RequestCount();
    }
    // The requests since Mark, once the relay handled `expected` of them (or a generous deadline passed).
    std::vector<std::string> Requests(int expected) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (relay.RequestCount() - m_base < expected && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::vector<std::string> out;
        for (const std::string& line : relay.Log())
            if (line.rfind("> ", 0) == 0)
                out.push_back(line);
        return out;
    }

    // Expects the painted message dialog and records its text.
    void ExpectMessage(std::vector<std::string>& texts) {
        env.Respond().Expect(776, [&texts](platform::test::DialogDriver& d) {
            if (d.Dialog())
                texts.emplace_back((const char*)static_cast<CMessageDlg*>(d.Dialog())->m_strText);
            d.Click(IDCANCEL);
        });
    }

    static void SaveArtefact(HWND hWnd, const char* name) {
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(hWnd, std::string(QUARN_ARTEFACT_DIR) + "/" + name);
    }

    static int ComboIndex(platform::test::DialogDriver& d, int id) {
        return (int)::SendMessage(d.Control(id), CB_GETCURSEL, 0, 0);
    }
};

} // namespace fbd::test
