// The monitor's value reads of a relay of firmware 2.5 and lower through the exchange, against the emulator over
// loopback TCP and the pseudo-terminal: the older counter read comes in two lengths (16 bytes, or 20 for a
// counter of mode 8) told apart by its ETX, and the newer relay's lengths (135/136) apply above 2.5 only.
#include "common/link/RelayProtocol.h"

#include "tests/common/link/LinkFixture.h"

#include <cstring>
#include <string>

namespace {

class OldMonitorReadTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        g_link.SetProgram(RelayProgram::Lad);
        m_relay.SetLadderMode(true);
        m_relay.SetRunning(true);
        m_owner.monitoring = TRUE;
        // The older relay's replies: a counter's count at 7-12 (16 bytes), mode 8 its gate time at 7-10 and
        // count at 11-16 (20 bytes).
        m_relay.SetMonitorReply("BRC02", "001234");
        m_relay.SetMonitorReply("BRC03", "0350000077");
    }

    // "BRC" and the counter's number as two hex digits, for nCommand; the result and the reply.
    int Read(CRelayProtocol& protocol, const char* number, int nCommand, std::string& reply) {
        BYTE frame[32] = {}, r[CRelayProtocol::kReplyRoom] = {};
        frame[0] = 0x02, frame[1] = '?', frame[2] = '0', frame[3] = '1';
        frame[4] = BYTE(CRelayProtocol::GetBrandLetter());
        std::memcpy(frame + 5, "BRC", 3);
        std::memcpy(frame + 8, number, 2);
        CRelayProtocol::AppendChecksum(frame, 13);
        const int result = protocol.SendCommand(frame, nCommand, r);
        reply.assign(reinterpret_cast<const char*>(r), 24);
        return result;
    }
};

TEST_F(OldMonitorReadTest, OlderCounterReadsGoByTheirEtx) {
    for (bool tcp : {true, false}) {
        SCOPED_TRACE(tcp ? "tcp" : "pty");
        OpenLink(tcp);
        m_relay.SetFirmware("2.5");
        m_owner.firmware = 2.5f;
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        std::string reply;
        // A counter's read under command 40, or under 41 (the reader's choice for a counter of mode 8): the short
        // reply ends at its ETX either way.
        for (int command : {40, 41}) {
            SCOPED_TRACE(command);
            const int before = m_relay.RequestCount();
            EXPECT_EQ(Read(protocol, "02", command, reply), CRelayProtocol::kReplyOk);
            EXPECT_EQ(reply.substr(7, 6), "001234");
            EXPECT_EQ(reply[15], 0x03);
            // One request: no second attempt under another number.
            EXPECT_EQ(m_relay.RequestCount() - before, 1);
        }
        // A counter of mode 8 under 41: gate time and count.
        EXPECT_EQ(Read(protocol, "03", 41, reply), CRelayProtocol::kReplyOk);
        EXPECT_EQ(reply.substr(7, 10), "0350000077");
        EXPECT_EQ(reply[19], 0x03);
        EXPECT_TRUE(m_owner.posted.empty());
        g_link.Close();
    }
}

TEST_F(OldMonitorReadTest, TheNewerRelaysLengthsStayAboveTwoPointFive) {
    OpenLink(true);
    m_relay.SetFirmware("3.1");
    m_owner.firmware = 3.1f;
    // The newer short form: the count at 10-15, ETX at 18.
    m_relay.SetMonitorReply("BRC04", "C04000321");
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    std::string reply;
    EXPECT_EQ(Read(protocol, "04", 136, reply), CRelayProtocol::kReplyOk);
    EXPECT_EQ(reply.substr(10, 6), "000321");
    EXPECT_EQ(reply[18], 0x03);
}

} // namespace
