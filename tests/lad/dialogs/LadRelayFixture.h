// The relay dialogs' fixture: the relay emulator in ladder mode on loopback TCP, g_link open to it for
// QuarnLAD at station 1, a recording link owner, the LAD resource library, and the relay's requests as its log
// shows them.
#pragma once

#include "tests/common/controls/UiSupport.h"
#include "tests/common/link/LinkFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lad::test {

// The emulator in ladder mode listening on an ephemeral loopback port, and g_link open to it for QuarnLAD at
// station 1.
inline void StartLadRelayLink(relayemu::Relay& relay, relayemu::RelayServer& server) {
    ASSERT_TRUE(server.ListenTcp(0));
    ASSERT_TRUE(server.Start());
    platform::SetSerialTcpDataPort(server.TcpPort());
    platform::SetSerialTimeoutScale(kTcpTimeoutScale);
    CRelayProtocol::SetFrameBrand("D");
    g_nStationId = 1;
    g_bSearchStationId = 0;
    g_link.SetProgram(RelayProgram::Lad);
    relay.SetLadderMode(true);
    OpenTcpLink();
}

inline void StopLadRelayLink(relayemu::RelayServer& server) {
    g_link.Close();
    server.Stop();
    platform::ResetSerialSettings();
}

// The requests a relay received, as its log shows them ("> <02>?01D...<03>").
inline std::vector<std::string> RelayRequests(relayemu::Relay& relay) {
    std::vector<std::string> out;
    for (const std::string& line : relay.Log())
        if (line.rfind("> ", 0) == 0)
            out.push_back(line);
    return out;
}

// A raw request as the relay's log shows it.
inline std::string Logged(const std::string& raw) {
    return "> <02>" + raw.substr(1, raw.size() - 2) + "<03>";
}

class LadRelayDialogTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"};
    relayemu::Relay relay;
    relayemu::RelayServer server{relay};
    RecordingOwner owner;

    void SetUp() override { StartLadRelayLink(relay, server); }
    void TearDown() override { StopLadRelayLink(server); }
    std::vector<std::string> Requests() { return RelayRequests(relay); }
};

} // namespace lad::test
