// The link timer's status poll against the relay emulator over loopback TCP: the clock, the mode reply's
// firmware and model code, the three-digit version above 3.0 only, and the failures that end the tick.
#include "lad/view/sim/LinkPoll.h"

#include "tests/common/link/LinkFixture.h"

#include <algorithm>

namespace lad::test {
namespace {

class LadLinkPollTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        g_link.SetProgram(RelayProgram::Lad);
        m_relay.SetLadderMode(true);
        OpenLink(true);
    }
    // The requests the relay saw, by their command letters.
    int Requests(const std::string& letters) {
        int n = 0;
        for (const std::string& line : m_relay.Log())
            if (line.rfind("> ", 0) == 0 && line.find(letters) != std::string::npos)
                ++n;
        return n;
    }
    CRelayProtocol m_protocol{RelayProgram::Lad, &m_owner};
};

TEST_F(LadLinkPollTest, ReadsClockModeAndVersionAboveThree) {
    struct Case {
        const char* firmware;
        int code;
        float version;
        const char* text;
        int versionReads;
    };
    for (const Case& c : {Case{"3.1", 0x48, 3.12f, "3.1", 1}, Case{"3.0", 0x1A, 3.0f, "3.0", 0},
                          Case{"2.5", 0x10, 2.5f, "2.5", 0}}) {
        std::string firmware = c.firmware;
        if (c.versionReads)
            firmware += "2";
        m_relay.SetFirmware(firmware);
        m_relay.SetModelCode(c.code);
        relayemu::RelayClock clock;
        clock.hour = 13;
        clock.minute = 45;
        m_relay.SetClock(clock);
        m_relay.ClearLog();
        LinkPollReading reading;
        ASSERT_EQ(PollLinkStatus(m_protocol, reading), LinkPollOutcome::Polled) << c.firmware;
        EXPECT_NEAR(reading.fFirmwareVersion, c.version, 1e-4) << c.firmware;
        EXPECT_STREQ(reading.strFirmwareVersion.GetString(), c.text);
        EXPECT_EQ(reading.nModelCode, c.code);
        EXPECT_EQ(Requests("BRR01"), 1);
        EXPECT_EQ(Requests("MR"), 1);
        EXPECT_EQ(Requests("SRV"), c.versionReads) << c.firmware;
        EXPECT_EQ(g_relayClock.nHour, 13);
        EXPECT_EQ(g_relayClock.nMinute, 45);
    }
}

TEST_F(LadLinkPollTest, AFailedModeReadClosesTheLink) {
    m_relay.InjectFault({relayemu::FaultKind::NoReply, -1, "MR", 0});
    LinkPollReading reading;
    EXPECT_EQ(PollLinkStatus(m_protocol, reading), LinkPollOutcome::ModeReadFailed);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_EQ(reading.nModelCode, 0) << "nothing read from a failed exchange";
}

TEST_F(LadLinkPollTest, AFailedVersionReadEndsTheTick) {
    m_relay.SetFirmware("3.15");
    m_relay.InjectFault({relayemu::FaultKind::NoReply, -1, "SRV", 0});
    LinkPollReading reading;
    EXPECT_EQ(PollLinkStatus(m_protocol, reading), LinkPollOutcome::VersionReadFailed);
    EXPECT_NEAR(reading.fFirmwareVersion, 3.1f, 1e-4);
}

} // namespace
} // namespace lad::test
