// The link object: its bounded read and its discovery of link modules (against the emulator's module
// responder on loopback).
#include "tests/common/link/LinkFixture.h"
#include "tools/relay-emulator/ModuleResponder.h"

#include <chrono>

namespace {

class SerialLinkTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        OpenLink(false);
    }
    void SendRawMr() {
        BYTE f[16];
        CRelayProtocol p(RelayProgram::Fbd, &m_owner);
        p.BuildModeReadFrame(f);
        ASSERT_EQ(g_link.Write(f, 10, nullptr, nullptr, 800), 0);
        // Waits for the whole reply to be queued, up to a generous deadline.
        COMSTAT stat{};
        DWORD errors = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (stat.cbInQue < 16 && std::chrono::steady_clock::now() < deadline) {
            platform::WaitForCommInput(g_link.m_hPort, 5);
            ClearCommError(g_link.m_hPort, &errors, &stat);
        }
        ASSERT_EQ(stat.cbInQue, 16u);
    }
};

} // namespace

TEST_F(SerialLinkTest, AReadAbove160BytesEmptiesTheReceiveBuffer) {
    SendRawMr();
    BYTE buf[256];
    DWORD got = 99;
    EXPECT_EQ(g_link.Read(buf, 161, &got, nullptr, DWORD(-1)), 0);
    EXPECT_EQ(got, 0u);
    COMSTAT stat{};
    DWORD errors = 0;
    ClearCommError(g_link.m_hPort, &errors, &stat);
    EXPECT_EQ(stat.cbInQue, 0u);

    // 160 bytes is passed on: what is there is read (the rest of the count times out).
    SendRawMr();
    EXPECT_EQ(g_link.Read(buf, 160, &got, nullptr, 20), 0);
    EXPECT_EQ(got, 16u);
}

TEST_F(SerialLinkTest, DiscoverModulesFillsTheEntries) {
    relayemu::ModuleResponder module;
    ASSERT_TRUE(module.Listen(0));
    module.SetMac({0x00, 0x20, 0x4A, 0x0B, 0xC0, 0xDE});
    ASSERT_TRUE(module.Start());
    platform::SetSerialDiscovery("127.0.0.1", module.Port(), 0, kDiscoveryWaitMs);

    ModuleList list(3); // replaced, not appended to
    const int64_t before = ClockMs();
    g_link.DiscoverModules(list);
    EXPECT_EQ(ClockMs(), before);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::string((const char*)list[0].m_strMac), "00-20-4a-0b-c0-de");
    EXPECT_EQ(std::string((const char*)list[0].m_strIp), "127.0.0.1");
    EXPECT_TRUE(list[0].m_strName.IsEmpty());
    EXPECT_EQ(ntohs(list[0].m_addr.sin_port), module.Port());

    // QuarnLAD's link waits a second before it asks.
    g_link.SetProgram(RelayProgram::Lad);
    g_link.DiscoverModules(list);
    EXPECT_EQ(ClockMs() - before, 1000);
    EXPECT_EQ(list.size(), 1u);

    module.Stop();
    g_link.SetProgram(RelayProgram::Fbd);
    g_link.DiscoverModules(list);
    EXPECT_TRUE(list.empty());
}

TEST(SerialLinkHolder, AViewTakesThePortUnlessAnotherHoldsItOpen) {
    // Two views' owners: activation claims the port, a linked holder keeps it, a view that goes gives back
    // only its own claim.
    RecordingOwner first, second;
    CSerialLink link;
    EXPECT_EQ(link.GetHolder(), nullptr);
    first.linked = FALSE;
    second.linked = FALSE;
    link.ClaimFor(&first);
    EXPECT_EQ(link.GetHolder(), &first);
    link.ClaimFor(&second); // the first is not linked: the port follows the active view
    EXPECT_EQ(link.GetHolder(), &second);
    second.linked = TRUE;
    link.ClaimFor(&first); // the second holds it open
    EXPECT_EQ(link.GetHolder(), &second);
    link.Release(&first); // not the holder: nothing changes
    EXPECT_EQ(link.GetHolder(), &second);
    link.Release(&second);
    EXPECT_EQ(link.GetHolder(), nullptr);
}
