// QuarnLAD's real view against the relay emulator over loopback: a ladder relay at firmware 3.1 with the
// project's model, listening on TCP (and a pseudo-terminal where a test links over the serial line), and the
// link as Online > Link makes it through the settings dialog.
#pragma once

#include "tests/lad/view/sim/SimViewFixture.h"

#include "common/link/SerialLink.h"
#include "common/link/dialogs/LinkComPortDlg.h"
#include "platform/serial/SerialSettings.h"
#include "tests/common/link/LinkFixture.h"
#include "tools/relay-emulator/RelayServer.h"

#include <functional>
#include <string>

namespace lad::test {

class LadRelayViewTest : public LadSimViewTest {
protected:
    relayemu::Relay relay;
    relayemu::RelayServer server{relay};
    // Linked() chooses TCP/IP in the link dialog (the test runs an emulated link module for its discovery).
    bool bLinkOverTcp = false;

    // Starts the emulator for the new project; a pseudo-terminal is mapped as the fourth serial port (COM3).
    void StartRelay(int nStation, bool bPty) {
        relay.SetLadderMode(true);
        relay.SetFirmware("3.1");
        relay.SetModelCode(view->DocModel()->m_nModelCode & 0xFF);
        relay.SetStation(nStation);
        ASSERT_TRUE(server.ListenTcp(0));
        if (bPty) {
            ASSERT_TRUE(server.OpenPty());
        }
        ASSERT_TRUE(server.Start());
        platform::SetSerialTcpDataPort(server.TcpPort());
        if (bPty) {
            platform::SetSerialDeviceListing(false);
            platform::SetSerialPortMapping(3, server.PtyPath());
        }
        platform::SetSerialTimeoutScale(0.75);
    }
    void TearDown() override {
        g_link.Close();
        server.Stop();
        platform::ResetSerialSettings();
        LadSimViewTest::TearDown();
    }
    // File > New with the first model of the list that has PWM outputs (model code bit 0x04); the relay takes
    // that model.
    void NewPwmProject() {
        ASSERT_NE(NewProject(3), nullptr);
        view = ActiveView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->DocModel()->m_nModelCode & 0x04, 0) << "a model with PWM";
        relay.SetModelCode(view->DocModel()->m_nModelCode & 0xFF);
    }
    // Online > Link as the user links: the link settings dialog as `choose` leaves it (by default on the relay's
    // pseudo-terminal, COM3, the first port listed), OK, then the "linked" notice acknowledged.
    void LinkByDialog(const std::function<void(platform::test::DialogDriver&)>& choose =
                          [](platform::test::DialogDriver& d) { d.SelectComboIndex(linkdlg::kPortCombo, 0); }) {
        env.Respond().Expect(kLinkComPortTemplate, [choose](platform::test::DialogDriver& d) {
            choose(d);
            d.Ok();
        });
        env.Respond().ExpectMessageBox("", IDOK);
        Command(ID_ONLINE_LINK);
        env.Pump();
    }
    // Online > Link and the dialog's Close Link.
    void CloseLinkByDialog() {
        env.Respond().Expect(kLinkComPortTemplate,
                             [](platform::test::DialogDriver& d) { d.Click(linkdlg::kCloseLink); });
        Command(ID_ONLINE_LINK);
        env.Pump();
    }

    // The link as Online > Link makes it with a relay of this station and firmware ("x.y") and the project's
    // model: the link settings dialog on the relay's pseudo-terminal (TCP/IP to the link module the test
    // runs where bLinkOverTcp is set), the project's station or, where the relay has another, the search of
    // that one station; then the link poll stopped so that only the test's exchanges run. The relay is a
    // stopped one: the link to a running relay is a monitor.
    void Linked(int nStation, const char* pszFirmware = "3.1") {
        ASSERT_TRUE(bLinkOverTcp || !server.PtyPath().empty())
            << "the relay was started with its pseudo-terminal";
        relay.SetStation(nStation);
        relay.SetFirmware(pszFirmware);
        relay.SetModelCode(view->DocModel()->m_nModelCode & 0xFF);
        // A link already there is closed first, as the user closes it before linking anew.
        if (view->m_session.m_bCommPoll)
            CloseLinkByDialog();
        ASSERT_EQ(view->m_session.m_bCommPoll, 0);
        const bool bOwnStation = view->RelayDocStationId() == nStation;
        LinkByDialog([this, bOwnStation, nStation](platform::test::DialogDriver& d) {
            if (bLinkOverTcp)
                d.Click(linkdlg::kLinkTcpIp);
            else
                d.SelectComboIndex(linkdlg::kPortCombo, 0);
            if (!bOwnStation) {
                const std::string station = std::to_string(nStation);
                d.Click(linkdlg::kStationSearch);
                d.SetText(linkdlg::kSearchFrom, station.c_str());
                d.SetText(linkdlg::kSearchTo, station.c_str());
            }
        });
        ASSERT_EQ(view->m_session.m_bCommPoll, 1) << "linked";
        ASSERT_EQ(view->RelayDocStationId(), nStation);
        view->KillTimer(kTimerLinkPoll);
        env.Pump();
    }
};

} // namespace lad::test
