// The relay keeps the program written to it: the records a Write sends (built by the program image for a
// small program, sent through the exchange over loopback TCP and the pseudo-terminal) are stored, and the
// requests a Read sends get back replies that the program image's reader turns into the same blocks,
// parameters and connections, in both firmware generations. A running or locked relay refuses the records;
// faults can still be injected into the reads.
#include "tests/common/link/LinkFixture.h"
#include "tests/fbd/link/image/ImageTestSupport.h"

#include "common/link/RelayTables.h"
#include "fbd/program/OperandPool.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageOld.h"
#include "fbd/link/image/ProgramImageReader.h"

#include <cstring>
#include <map>
#include <string>

using namespace fbd;
using namespace fbd::image;
using namespace fbd::image::test;

namespace {

OperandCounts Counts() {
    return {12, 8, 4, 4, 240, 8, 12, 12, 15, 2, 8, 15, 15, 1, 1, 15, 15, 15, 15, 4, 0, 0, 0, 0, 0, 0};
}

// I01 and I02 into an AND (B001); the AND starts a timer (B002, preset 12.34 s) and counts on a counter
// (B003, preset 250, reset by I02); the timer drives Q01, the counter M01. A second output Q02 is driven by
// the AND straight away. Glyph 0 holds a diagonal.
void BuildSmallProgram(ProgramBuilder& p) {
    p.Add(2, "I01");
    p.Add(2, "I02");
    p.Add(24, "B001");
    p.In("B001", "1", "I01");
    p.In("B001", "2", "I02");
    p.Out("B001");
    CTimer& t = p.Add<CTimer>(20, "B002");
    t.m_nMode = 0, t.m_nPinCount = 4, t.m_nTimerNo = 1, t.m_nTimeBase1 = 0, t.m_fPreset1 = 12.34f;
    p.In("B002", "1", "B001");
    p.Out("B002");
    CCounter& c = p.Add<CCounter>(21, "B003");
    c.m_nMode = 0, c.m_nPinCount = 6, c.m_nCounterNo = 1, c.m_nPreset = 250;
    p.In("B003", "1", "B001");
    p.In("B003", "2", "I02");
    p.Out("B003");
    p.Add(5, "Q01");
    p.In("Q01", "1", "B002");
    p.Add(5, "Q02");
    p.In("Q02", "1", "B001");
    p.Add(8, "M01");
    p.In("M01", "1", "B003");
    std::memset(p.program.m_userGlyphs, 0, sizeof p.program.m_userGlyphs);
    for (int row = 0; row < 16; ++row)
        p.program.m_userGlyphs[row * 2 + row / 8] = BYTE(0x80 >> (row % 8));
}

// Length of a reply in the buffer: through its first ETX.
int ReplyLength(const BYTE* reply, int room) {
    for (int i = 0; i < room; ++i)
        if (reply[i] == 0x03)
            return i + 1;
    return 0;
}

class ProgramStoreTest : public LinkFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        OpenLink(GetParam());
    }

    // Every frame of a Write; false at the first that the exchange did not take.
    bool Write(const std::vector<ImageFrame>& frames) {
        CRelayProtocol p(RelayProgram::Fbd, &m_owner);
        for (const ImageFrame& f : frames) {
            std::vector<BYTE> request(f.bytes.begin(), f.bytes.end());
            request.resize(256, 0);
            std::memset(m_reply, 0, sizeof m_reply);
            if (p.SendCommand(request.data(), f.nCommand, m_reply, sizeof m_reply) <= 0) {
                ADD_FAILURE() << "not taken: " << Show(f.bytes);
                return false;
            }
        }
        return true;
    }

    // One request through the exchange; the reply's length, or 0 when it failed.
    int Ask(BYTE* request, int command) {
        CRelayProtocol p(RelayProgram::Fbd, &m_owner);
        std::memset(m_reply, 0, sizeof m_reply);
        const int r = p.SendCommand(request, command, m_reply, sizeof m_reply);
        return r > 0 ? ReplyLength(m_reply, sizeof m_reply) : 0;
    }

    // The Read of the newer generation, as the Read step sends it: the block map, each block used, the data
    // registers, the analog outputs, the coil areas and the glyphs.
    void ReadNewer(CProgramImageReader& reader, BYTE* glyph0) {
        CRelayProtocol p(RelayProgram::Fbd, &m_owner);
        BYTE f[64];
        reader.Begin();
        p.BuildBlockReadFrame3(f, 999);
        ASSERT_EQ(Ask(f, 129), 75);
        std::string map((const char*)m_reply + 7, 65);
        // Blocks 1, 2 and 3 used: the first digit's three low bits.
        EXPECT_EQ(map, "7" + std::string(64, '0'));
        for (int n = 1; n <= 260; ++n) {
            const char d = map[(size_t)(n - 1) / 4];
            const int v = d >= 'A' ? d - 'A' + 10 : d - '0';
            if (!(v >> ((n - 1) % 4) & 1))
                continue;
            p.BuildBlockReadFrame3(f, n);
            const int len = Ask(f, 97);
            ASSERT_GT(len, 0) << n;
            ASSERT_EQ(reader.DecodeBlockReply(m_reply, len), ReadResult::Created)
                << n << " " << reader.m_strError.GetString();
        }
        for (int start = 208; start + 4 < 228; start += 4) {
            BYTE h[32];
            std::string body = "HRDR" + Hex((unsigned)start, 2) + "04";
            h[0] = 0x02, h[1] = '?', h[2] = '0', h[3] = '1', h[4] = 'D';
            std::memcpy(h + 5, body.data(), body.size());
            CRelayProtocol::AppendChecksum(h, 16);
            ASSERT_EQ(Ask(h, 124), 40) << start;
        }
        for (int i = 0; i < 2; ++i) {
            p.BuildProgramReadFrame(f, 115, i);
            const int len = Ask(f, 115);
            ASSERT_EQ(len, 23);
            EXPECT_EQ(reader.DecodeAnalogOutputReply(m_reply, len, i), ReadResult::Empty);
        }
        const std::pair<int, int> areas[] = {{75, 12}, {110, 4}, {111, 15}, {112, 15},
                                             {113, 4}, {116, 8}, {118, 2},  {117, 1}};
        for (auto [command, count] : areas) {
            for (int k = 0; k < count; ++k) {
                p.BuildOperandReadFrame(f, command, k + 1);
                const int len = Ask(f, command);
                ASSERT_GT(len, 0) << command << " " << k;
                const ReadResult r = reader.DecodeCoilReply(m_reply, len);
                ASSERT_NE(r, ReadResult::Refused)
                    << command << " " << k << " " << Show(std::string((char*)m_reply, len));
            }
        }
        BYTE u[16] = {0x02, '?', '0', '1', 'D', 'U', 'R', '0', '5'};
        CRelayProtocol::AppendChecksum(u, 12);
        const int len = Ask(u, 64);
        ASSERT_EQ(len, 76);
        std::memcpy(glyph0, m_reply, 76);
    }

    BYTE m_reply[256];
};

// The blocks of `read` against those of `written`: types, the parameters that matter here, and for every
// linked input the block that feeds it.
void ExpectSameProgram(const CFbdProgramData& written, CFbdProgramData& read) {
    auto find = [&](const CFbdProgramData& prog, const CString& sym) -> const CItemBase* {
        for (const CItemBase* b : prog.m_blockList.m_blocks)
            if (b->m_strSymbol == sym)
                return b;
        return nullptr;
    };
    for (const CItemBase* b : written.m_blockList.m_blocks) {
        const CItemBase* back = find(read, b->m_strSymbol);
        ASSERT_NE(back, nullptr) << b->m_strSymbol.GetString();
        EXPECT_EQ(back->m_nType, b->m_nType) << b->m_strSymbol.GetString();
    }
    const auto* t = dynamic_cast<const CTimer*>(find(read, "B002"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_nTimerNo, 1);
    EXPECT_FLOAT_EQ(t->m_fPreset1, 12.34f);
    const auto* c = dynamic_cast<const CCounter*>(find(read, "B003"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_nPreset, 250);
    // Which block feeds which input.
    std::map<std::string, std::string> feeds;
    for (const PinRecord& pin : written.m_pinTable.m_pins)
        if (pin.m_nPinKind == 0 && !pin.m_strConnection.IsEmpty())
            feeds[std::string(pin.m_strBlockSymbol.GetString()) + "/" + pin.m_strPinNo.GetString()] =
                pin.m_strConnection.GetString();
    int linked = 0;
    for (const PinRecord& pin : read.m_pinTable.m_pins) {
        if (pin.m_nPinKind != 0 || pin.m_nSourceId == 0)
            continue;
        const std::string key =
            std::string(pin.m_strBlockSymbol.GetString()) + "/" + pin.m_strPinNo.GetString();
        const PinRecord* out = read.m_pinTable.FindById(pin.m_nSourceId);
        ASSERT_NE(out, nullptr) << key;
        EXPECT_EQ(feeds[key], out->m_strBlockSymbol.GetString()) << key;
        ++linked;
    }
    EXPECT_EQ(linked, (int)feeds.size());
}

TEST_P(ProgramStoreTest, NewerWriteIsStoredAndReadBack) {
    ProgramBuilder p;
    BuildSmallProgram(p);
    CProgramImage image(p.program, TestTarget(3.1f));
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(image.BuildRecords(frames, error)) << error.strText.GetString();
    ASSERT_TRUE(Write(frames));

    // Stored as the relay answers its reads: the timer's record 38 bytes long with "DR" letters.
    const auto timer = m_relay.Record("DRB002");
    ASSERT_TRUE(timer.has_value());
    EXPECT_EQ(timer->size(), 38u - 10u);
    EXPECT_EQ(timer->substr(0, 6), "B0021T");
    EXPECT_TRUE(m_relay.Record("ORQ01").has_value());
    EXPECT_TRUE(m_relay.Record("UR05").has_value());
    EXPECT_TRUE(m_relay.With([](relayemu::RelayState& s) { return s.programEnded; }));

    CFbdProgramData read;
    COperandPool pool{Counts()};
    CProgramImageReader reader(read, pool);
    BYTE glyph[80];
    ReadNewer(reader, glyph);
    reader.PlaceInputBlocks();
    reader.PlaceOutputCoils();
    EXPECT_TRUE(reader.ResolveSources().empty());
    ExpectSameProgram(p.program, read);
    CFbdProgramData glyphs;
    COperandPool pool2{Counts()};
    CProgramImageReader glyphReader(glyphs, pool2);
    ASSERT_TRUE(glyphReader.DecodeGlyphReply(glyph, 76, 0));
    EXPECT_EQ(std::memcmp(glyphs.m_userGlyphs, p.program.m_userGlyphs, 32), 0);
}

TEST_P(ProgramStoreTest, OlderWriteIsStoredAndReadBack) {
    m_relay.SetFirmware("2.1");
    m_owner.firmware = 2.1f;
    ProgramBuilder p;
    BuildSmallProgram(p);
    CProgramImageOld image(p.program, TestTarget(2.1f));
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(image.BuildRecords(frames, error)) << error.strText.GetString();
    ASSERT_TRUE(Write(frames));
    EXPECT_TRUE(m_relay.Record("DRB02").has_value());

    CFbdProgramData read;
    COperandPool pool{Counts()};
    CProgramImageReader reader(read, pool);
    reader.Begin();
    CRelayProtocol proto(RelayProgram::Fbd, &m_owner);
    BYTE f[64];
    int created = 0;
    for (int n = 1; n <= 99; ++n) {
        proto.BuildBlockReadFrame(f, n);
        std::memset(m_reply, 0, sizeof m_reply);
        const int r = proto.SendCommand(f, 8, m_reply, sizeof m_reply);
        ASSERT_GT(r, 0) << n;
        if (m_reply[11] == '0')
            continue;
        const int len = ReplyLength(m_reply, sizeof m_reply);
        ASSERT_EQ(reader.DecodeBlockReplyOld(m_reply, len), ReadResult::Created) << n;
        ++created;
    }
    EXPECT_EQ(created, 3);
    const std::pair<int, int> areas[] = {{16, 12}, {17, 4}, {18, 15}, {19, 15},
                                         {20, 15}, {21, 8}, {22, 1},  {66, 1}};
    for (auto [command, count] : areas) {
        for (int k = 0; k < count; ++k) {
            proto.BuildOperandReadFrame(f, command, k + 1);
            const int len = Ask(f, command);
            ASSERT_GT(len, 0) << command << " " << k;
            const ReadResult r = reader.DecodeCoilReplyOld(m_reply, len);
            ASSERT_NE(r, ReadResult::Refused) << command << " " << k;
        }
    }
    reader.PlaceInputBlocks();
    reader.PlaceOutputCoils();
    EXPECT_TRUE(reader.ResolveSources().empty());
    ExpectSameProgram(p.program, read);
}

// A relay in RUN refuses a record with '2', a locked one with '3', and keeps nothing of it; a fault injected
// into the block reads still cuts them off, and the read works again once the fault is gone.
TEST_P(ProgramStoreTest, RefusalsAndFaults) {
    ProgramBuilder p;
    BuildSmallProgram(p);
    CProgramImage image(p.program, TestTarget(3.1f));
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(image.BuildRecords(frames, error));
    const std::string block = frames.front().bytes;
    ASSERT_EQ(block.substr(5, 6), "DWB001");

    struct Case {
        const char* name;
        bool running;
        unsigned password;
        char code;
    };
    for (const Case& c : {Case{"running", true, 0, '2'}, Case{"locked", false, 0x1234, '3'},
                          Case{"locked and running", true, 0x1234, '3'}}) {
        relayemu::Relay relay;
        relay.SetRunning(c.running);
        relay.SetPassword(c.password);
        const relayemu::Outgoing out = relay.HandleFrame(block);
        ASSERT_GE(out.bytes.size(), 8u) << c.name;
        EXPECT_EQ(out.bytes[1], '%') << c.name;
        EXPECT_EQ(out.bytes[5], c.code) << c.name;
        EXPECT_TRUE(relay.Image().empty()) << c.name;
    }

    // Over the link: a running relay's refusal fails the exchange and stores nothing.
    m_relay.SetRunning(true);
    {
        CRelayProtocol proto(RelayProgram::Fbd, &m_owner);
        std::vector<BYTE> request(block.begin(), block.end());
        request.resize(64, 0);
        EXPECT_EQ(proto.SendCommand(request.data(), frames.front().nCommand, m_reply, sizeof m_reply), 0);
        EXPECT_TRUE(m_relay.Image().empty());
    }
    m_relay.SetRunning(false);
    ASSERT_TRUE(Write(frames));

    relayemu::Fault fault;
    fault.kind = relayemu::FaultKind::ShortReply;
    fault.count = -1;
    fault.match = "DRB002";
    m_relay.InjectFault(fault);
    CRelayProtocol proto(RelayProgram::Fbd, &m_owner);
    BYTE f[32];
    proto.BuildBlockReadFrame3(f, 2);
    EXPECT_EQ(Ask(f, 97), 0);
    m_relay.ClearFaults();
    proto.BuildBlockReadFrame3(f, 2);
    EXPECT_EQ(Ask(f, 97), 38);
}

INSTANTIATE_TEST_SUITE_P(Transports, ProgramStoreTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Tcp" : "Pty"; });

} // namespace

namespace {

std::string StoreRequest(const std::string& body) {
    return relayemu::CloseFrame("\x02?01D" + body);
}

std::string Answer(const std::string& letters, const std::string& data) {
    return relayemu::CloseFrame("\x02#01D" + letters + data);
}

// What a relay answers for records never written, and for a data-register record written by hand, assembled
// by hand from the read layouts.
TEST(ProgramStore, AnswersAssembledByHand) {
    struct Case {
        const char* firmware;
        std::string request;
        std::string reply;
    };
    const std::string z12(12, '0');
    const Case cases[] = {
        {"3.1", "DRB005", Answer("DR", "B00500" + z12)},                    // empty block slot, 28 bytes
        {"2.1", "DRB05", Answer("DR", "B0500" + std::string(9, '0'))},      // older, 24 bytes
        {"3.1", "ORQ03", Answer("OR", "Q03   0")},                          // unused coil, 17 bytes
        {"2.1", "ORQ03", Answer("OR", "Q03   ")},                           // older, 16 bytes
        {"3.1", "ORS01", Answer("OR", "S01      000000")},                  // shift: both slots blank
        {"3.1", "ORH02", Answer("OR", "H02   " + std::string(66, '0'))},    // HMI, 82 bytes
        {"3.1", "PRAQ0201", Answer("PR", "AQ02010000000")},                 // analog output of value 0
        {"3.1", "HRDRD804", Answer("HR", "DRD804" + std::string(24, '0'))}, // registers of 0
        {"3.1", "UR07", Answer("UR", "07" + std::string(64, '0'))},         // blank glyph
        {"3.1", "DRB999", Answer("DR", std::string(65, '0'))},              // no block used
    };
    for (const Case& c : cases) {
        relayemu::Relay relay;
        relay.SetFirmware(c.firmware);
        const relayemu::Outgoing out = relay.HandleFrame(StoreRequest(c.request));
        EXPECT_EQ(out.bytes, c.reply) << c.firmware << " " << c.request;
    }

    // A data-register record: D0 = 12, D1 = -345, D2 = 0, D3 = 99999; read back as written.
    relayemu::Relay relay;
    const std::string values = "000012-00345000000099999";
    const relayemu::Outgoing w = relay.HandleFrame(StoreRequest("HWDRD004" + values));
    EXPECT_EQ(w.bytes, Answer("HW", "DRD004"));
    EXPECT_EQ(relay.HandleFrame(StoreRequest("HRDRD004")).bytes, Answer("HR", "DRD004" + values));
    // Block 5 written, then the map: digit 1, bit 0.
    // Logic record: slots 1 and 2 at 13-20, slot 3 unlinked (a space, then its three '0').
    const std::string logic = StoreRequest("DWB00501I01 I02  000");
    ASSERT_EQ(logic.size(), 28u);
    EXPECT_EQ(relay.HandleFrame(logic).bytes, Answer("DW", "B005"));
    EXPECT_EQ(relay.HandleFrame(StoreRequest("DRB999")).bytes, Answer("DR", "01" + std::string(63, '0')));
    EXPECT_EQ(relay.HandleFrame(StoreRequest("DRB005")).bytes, Answer("DR", "B00501I01 I02  000"));
    // "CL" empties the program.
    EXPECT_EQ(relay.HandleFrame(StoreRequest("CL")).bytes, Answer("CL", ""));
    EXPECT_EQ(relay.HandleFrame(StoreRequest("DRB999")).bytes, Answer("DR", std::string(65, '0')));
}

} // namespace
