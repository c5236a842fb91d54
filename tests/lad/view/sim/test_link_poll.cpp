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
    // A version digit that is no hexadecimal digit counts -1: "3.1" then 'G' reads 3 + 0.1 - 0.01.
    for (const Case& c : {Case{"3.12", 0x48, 3.12f, "3.1", 1}, Case{"3.0", 0x1A, 3.0f, "3.0", 0},
                          Case{"2.5", 0x10, 2.5f, "2.5", 0}, Case{"3.1G", 0x48, 3.09f, "3.1", 1}}) {
        const std::string firmware = c.firmware;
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

// A failed mode read is reported with whether the relay answered it with an error; what it leaves of the link
// is the exchange's (its station probe) and the view's. A relay silent altogether gives the link up at the
// clock read, and no mode read follows on the closed link.
TEST_F(LadLinkPollTest, AFailedModeReadIsReportedWithItsKind) {
    struct Case {
        const char* name;
        relayemu::Fault fault;
        bool bErrorReply;
        bool bOpen;   // the link after the poll
        int nModeReads;
    };
    const Case cases[] = {
        {"no reply to the mode read, the probe finds the station", {relayemu::FaultKind::NoReply, -1, "MR", 0},
         false, true, 3},
        {"an error reply", {relayemu::FaultKind::ErrorCode, -1, "MR", '3'}, true, true, 3},
        {"a relay silent altogether", {relayemu::FaultKind::NoReply, -1, "", 0}, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!g_link.IsOpen())
            OpenLink(true);
        m_owner.linked = TRUE;
        m_relay.ClearFaults();
        m_relay.InjectFault(c.fault);
        m_relay.ClearLog();
        LinkPollReading reading;
        EXPECT_EQ(PollLinkStatus(m_protocol, reading), LinkPollOutcome::ModeReadFailed);
        EXPECT_EQ(reading.bErrorReply, c.bErrorReply);
        EXPECT_EQ(reading.nModelCode, 0) << "nothing read from a failed exchange";
        EXPECT_EQ(g_link.IsOpen(), c.bOpen);
        EXPECT_EQ(Requests("MR"), c.nModeReads);
    }
    m_relay.ClearFaults();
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
