// A started QuarnFBD with one project whose view is linked to the emulated relay over loopback TCP as the
// user links it (Online > Link Com Port, TCP/IP through the emulated link module, OK): the fixture of the
// relay settings dialogs' tests. The relay's requests are read back from its log, and a frame
// is compared with one assembled from its byte layout (Logged).
#pragma once

#include "ShellTestSupport.h"

#include "tests/common/link/LinkFixture.h"

#include "common/link/dialogs/LinkComPortDlg.h"
#include "platform/serial/SerialSettings.h"
#include "platform/testing/Snapshot.h"
#include "tools/relay-emulator/ModuleResponder.h"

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
    relayemu::ModuleResponder module; // the TCP/IP link module the link dialog finds on loopback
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
        ASSERT_TRUE(module.Listen(0));
        ASSERT_TRUE(module.Start());
        platform::SetSerialTcpDataPort(server.TcpPort());
        platform::SetSerialDiscovery("127.0.0.1", module.Port(), 0, 100);
        platform::SetSerialTimeoutScale(kTcpTimeoutScale);
        CRelayProtocol::SetFrameBrand("D");
        Link(3.1f);
    }

    void TearDown() override {
        if (pView && pView->m_session.m_bLinked && g_link.IsOpen() && !HasFatalFailure())
            CloseLink();
        g_link.Close();
        server.Stop();
        module.Stop();
        ShellTest::TearDown();
        platform::ResetSerialSettings();
        g_bSearchStationId = 0; // the link dialog's station search choice stays with the process
    }

    // Online > Link Com Port as the user links the view to a stopped relay of the project's model and station
    // with this firmware: a link open before is closed first through the same dialog.
    void Link(float fFirmware) {
        if (pView->m_session.m_bLinked)
            CloseLink();
        CString text;
        text.Format("%.1f", fFirmware);
        relay.SetFirmware((const char*)text);
        relay.SetModelCode(pDoc->m_nModelCode & 0xFF);
        relay.SetStation(pDoc->m_nStationId);
        const bool bRunning = relay.Running();
        relay.SetRunning(false); // a running relay starts the monitor at the link
        LinkByDialog();
        relay.SetRunning(bRunning);
        ASSERT_EQ(pView->m_session.m_bLinked, 1);
        ASSERT_EQ(pView->m_session.m_strFirmwareText, text);
    }

    // Online > Link Com Port on the active view with TCP/IP and the project's own station number, OK, the
    // "linked" notice acknowledged; waits until the view is linked (or a generous deadline passed).
    void LinkByDialog(CLorvoPCView* pLinking = nullptr) {
        if (pLinking == nullptr)
            pLinking = pView;
        env.Respond().Expect(kLinkComPortTemplate, [](platform::test::DialogDriver& d) {
            d.Click(linkdlg::kLinkTcpIp);
            d.Click(linkdlg::kStationOwn);
            d.Ok();
        });
        env.Respond().ExpectMessageBox("linked with PC", IDOK);
        Command(ID_ONLINE_LINK);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!pLinking->m_session.m_bLinked && std::chrono::steady_clock::now() < deadline)
            env.Pump();
    }

    // Online > Link Com Port and the dialog's Close Link.
    void CloseLink() {
        env.Respond().Expect(kLinkComPortTemplate,
                             [](platform::test::DialogDriver& d) { d.Click(linkdlg::kCloseLink); });
        Command(ID_ONLINE_LINK);
        env.Pump();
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
