// The Write and Compare passes against a relay that fails, from the relay emulator's own fault injection over
// loopback TCP, at several records of both image generations (firmware 3.1 and 2.5): a record that never gets
// its own reply ends the Write with "Communication Error!!!" even when the station probe after it finds the
// relay again, nothing is sent after it, and a Write that reports success always leaves the relay holding the
// project's program (a Compare then lists nothing).
#include "lad/link/image/LadCompare.h"
#include "lad/link/image/LadImageOld.h"
#include "lad/link/transfer/LadTransfer.h"

#include "tests/common/link/LinkFixture.h"
#include "tests/lad/link/image/HandFrames.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <cstring>
#include <map>

namespace lad::transfer {
namespace {

// Lines in the first two line frames (0 and 5), a timer and its coil, a data register and a user glyph: every
// group of records the positions below cut.
CLadProgram FaultProgram() {
    CLadProgram p;
    image::SetCell(p, 0, 0, "I01-");
    image::SetCell(p, 0, 3, "\x07T01");
    image::SetCell(p, 5, 0, "T01-");
    image::SetCell(p, 5, 3, "\x07Q02");
    image::SetEntry(p, LadTable::T, 1, {{1, 0x23}, {2, 0x12}, {3, 0x34}});
    image::SetEntry(p, LadTable::DR, 3, {{1, 0x01}, {2, 0x23}, {3, 0x45}});
    p.m_tbl60x32[0][0] = 0x80;
    return p;
}

// The letters of the requests the relay took since its log was cleared (the frame's bytes 5 to the checksum).
std::vector<std::string> RequestLetters(relayemu::Relay& relay) {
    return relayemu::LoggedRequestBodies(relay.Log());
}

class LadTransferFaultTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        g_link.SetProgram(RelayProgram::Lad);
        m_relay.SetLadderMode(true);
    }

    // The relay and the pass of one firmware generation.
    void Generation(const char* firmware) {
        m_relay.SetFirmware(firmware);
        m_owner.firmware = (float)std::atof(firmware);
        target = image::ImageTarget{};
        target.used = image::BlockUsage::All();
        target.nModelCode = 0x24;
        target.strFirmware = firmware;
        m_relay.ClearFaults();
        m_relay.With([](relayemu::RelayState& st) { st.image.clear(); });
        m_relay.ClearLog();
        m_owner.messages.clear();
        m_owner.posted.clear();
        m_owner.linked = TRUE;
    }

    // Compare's read of the relay and the differences from the project.
    std::vector<image::CompareDiff> Compare(CLadTransfer& pass, const CLadProgram& project) {
        CLadProgram copy = image::MakeCompareCopy(project);
        std::array<int, 20> regs{};
        EXPECT_TRUE(pass.ReadForCompare(copy, target, regs));
        return image::CompareWithRelay(project, copy);
    }

    image::ImageTarget target;
};

// A record whose reply never comes while the relay still answers the station probe ("IR" with its own
// number): the exchange settles, but the record did not reach the relay. The Write ends there with the
// exchange's message, and not one more record is sent.
TEST_F(LadTransferFaultTest, ARecordWithoutItsOwnReplyEndsTheWrite) {
    struct Case {
        const char* firmware;
        const char* record; // the letters the lost record begins with
    };
    const Case cases[] = {
        {"3.1", "LW02"}, {"3.1", "GWDR03"}, {"3.1", "EW"},    {"3.1", "UW05"}, {"3.1", "UW40"}, {"3.1", "PA"},
        {"3.1", "IW"},   {"2.5", "LW02"},   {"2.5", "FWT01"}, {"2.5", "UW05"}, {"2.5", "PA"},   {"2.5", "IW"},
    };
    OpenLink(true);
    const CLadProgram program = FaultProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firmware) + " " + c.record);
        Generation(c.firmware);
        relayemu::Fault lost;
        lost.kind = relayemu::FaultKind::NoReply;
        lost.count = -1;
        lost.match = c.record;
        m_relay.InjectFault(lost);
        m_owner.downloading = TRUE;
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        CLadTransfer pass(protocol);
        EXPECT_FALSE(pass.Write(program, target, 0, 1));
        EXPECT_EQ(m_owner.messages, (std::vector<std::string>{"Communication Error!!!"}));
        EXPECT_FALSE(m_owner.downloading) << "the Write's state ends";
        // The lost record was the last one sent: after it only its repetitions and the station probe.
        const std::vector<std::string> sent = RequestLetters(m_relay);
        size_t first = sent.size();
        for (size_t i = 0; i < sent.size() && first == sent.size(); ++i)
            if (sent[i].rfind(c.record, 0) == 0)
                first = i;
        ASSERT_LT(first, sent.size());
        for (size_t i = first; i < sent.size(); ++i)
            EXPECT_TRUE(sent[i].rfind(c.record, 0) == 0 || sent[i].rfind("IR", 0) == 0) << sent[i];
        EXPECT_TRUE(g_link.IsOpen()) << "the relay answered the probe: the link stays";
    }
}

// Faults the exchange may ride out (one lost or garbled reply is sent again) and faults it cannot, at records
// of both generations: whenever the Write says it went through, the relay holds the project's program.
TEST_F(LadTransferFaultTest, AWriteThatSucceedsLeavesTheRelaysImageEqualToTheProject) {
    using relayemu::FaultKind;
    struct Case {
        const char* firmware;
        const char* record;
        FaultKind kind;
        int count;
        int param;
    };
    const Case cases[] = {
        {"3.1", "LW01", FaultKind::NoReply, 1, 0},     {"3.1", "LW02", FaultKind::BadChecksum, 2, 0},
        {"3.1", "LW02", FaultKind::NoReply, 3, 0},     {"2.5", "FWT01", FaultKind::NoReply, 3, 0},
        {"3.1", "FWT01", FaultKind::ShortReply, 1, 0}, {"3.1", "GWDR03", FaultKind::NoReply, 3, 0},
        {"3.1", "EW", FaultKind::BadChecksum, -1, 0},  {"3.1", "UW05", FaultKind::ShortReply, -1, 3},
        {"3.1", "HWDR", FaultKind::ErrorCode, 1, '4'}, {"3.1", "UW07", FaultKind::Reset, 1, 0},
        {"2.5", "LW02", FaultKind::NoReply, 1, 0},     {"2.5", "FWT01", FaultKind::BadChecksum, -1, 0},
        {"2.5", "UW05", FaultKind::NoReply, 3, 0},     {"2.5", "PA", FaultKind::ErrorCode, 1, '1'},
        {"2.5", "LW01", FaultKind::Reset, 1, 0},
    };
    const CLadProgram program = FaultProgram();
    // The relay's image after a Write that met no fault, by generation.
    std::map<std::string, std::map<std::string, std::string>> whole;
    for (const char* firmware : {"3.1", "2.5"}) {
        OpenLink(true);
        Generation(firmware);
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        ASSERT_TRUE(CLadTransfer(protocol).Write(program, target, 0, 1));
        whole[firmware] = m_relay.Image();
    }
    int succeeded = 0, failed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firmware) + " " + c.record + " fault " + std::to_string(int(c.kind)) +
                     " count " + std::to_string(c.count));
        OpenLink(true);
        Generation(c.firmware);
        relayemu::Fault fault;
        fault.kind = c.kind;
        fault.count = c.count;
        fault.match = c.record;
        fault.param = c.param;
        m_relay.InjectFault(fault);
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        CLadTransfer pass(protocol);
        const bool written = pass.Write(program, target, 0, 1);
        m_relay.ClearFaults();
        if (!written) {
            ++failed;
            EXPECT_FALSE(m_owner.messages.empty() && m_owner.posted.empty()) << "a failed Write is told";
            continue;
        }
        ++succeeded;
        EXPECT_TRUE(m_owner.messages.empty());
        EXPECT_TRUE(m_relay.Image() == whole[c.firmware]) << "the relay keeps every record of the project";
        if (!g_link.IsOpen())
            OpenLink(true);
        EXPECT_EQ(Compare(pass, program), std::vector<image::CompareDiff>{});
    }
    // Both outcomes were met: the table is no list of failures only.
    EXPECT_GT(succeeded, 0);
    EXPECT_GT(failed, 0);
}

} // namespace
} // namespace lad::transfer
