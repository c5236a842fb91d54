// Test scaffolding for the link with real windows: the ui test environment (virtual time, the responder,
// private folders, the test thread as the window thread) plus the relay emulator on a pseudo-terminal
// ("COM3") and loopback TCP, and an emulated Ethernet link module that answers discovery on loopback.
// Header-only: the FBD link tests use it too.
#pragma once

#include "platform/testing/TestApp.h"
#include "tests/common/link/LinkFixture.h"
#include "tools/relay-emulator/ModuleResponder.h"

#include <memory>

class UiLinkFixture : public ::testing::Test {
protected:
    static constexpr int kPtyCom = 3;
    static constexpr const char* kModuleMac = "00-20-4a-00-00-07";

    void SetUp() override {
        m_env = std::make_unique<platform::test::UiEnvironment>();
        platform::ResetSerialSettings();
        platform::SetSerialDeviceListing(false);
        platform::SetSerialTimeoutScale(kPtyTimeoutScale);
        ASSERT_TRUE(m_server.ListenTcp(0));
        ASSERT_TRUE(m_server.OpenPty());
        ASSERT_TRUE(m_server.Start());
        platform::SetSerialPortMapping(kPtyCom, m_server.PtyPath());
        platform::SetSerialTcpDataPort(m_server.TcpPort());
        ASSERT_TRUE(m_module.Listen(0));
        m_module.SetMac({0x00, 0x20, 0x4a, 0x00, 0x00, 0x07});
        ASSERT_TRUE(m_module.Start());
        platform::SetSerialDiscovery("127.0.0.1", m_module.Port(), 0, kDiscoveryWaitMs);
        CRelayProtocol::SetFrameBrand("D");
        g_nStationId = 1;
        g_bSearchStationId = 0;
        g_link.SetProgram(RelayProgram::Fbd);
    }

    void TearDown() override {
        g_link.Close();
        g_link.SetProgram(RelayProgram::Fbd);
        m_module.Stop();
        m_server.Stop();
        platform::ResetSerialSettings();
        m_env.reset();
    }

    // Opens g_link over the pseudo-terminal ("COM3") as the settings dialog does.
    void OpenSerialLink() {
        g_link.Close();
        ASSERT_EQ(g_link.Open("COM3", 19200, 2048, 2048), 0);
        g_link.Setup(19200, 8, 0, 0);
        g_link.SetupHandshaking(2);
        g_link.SetupReadTimer(19200, 130);
    }

    platform::test::UiEnvironment& Env() { return *m_env; }
    // The configuration folder of the test (where the link settings file goes).
    std::string ConfigFolder() { return m_env->Folder() + "/config"; }

    std::unique_ptr<platform::test::UiEnvironment> m_env;
    RecordingOwner m_owner;
    relayemu::Relay m_relay;
    relayemu::RelayServer m_server{m_relay};
    relayemu::ModuleResponder m_module;
};
