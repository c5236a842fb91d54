// Write and Read of whole programs against the emulated relay over loopback TCP and a pseudo-terminal: the
// frames a Write sends equal frames assembled by hand from the record layouts (both generations, glyph and
// HMI records included); a program with every block kind, a split point, glyphs and HMI screens comes back
// the same; a reply cut off, garbled or missing mid-transfer ends the transfer with its message.
#include "TransferTestSupport.h"

#include "tests/fbd/link/image/EveryKind.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/link/image/ProgramImageReader.h"

#include <algorithm>
#include <cstring>

using namespace fbd;
using namespace fbd::image;
using namespace fbd::image::test;
using namespace fbd::transfer;
using namespace fbd::transfer::test;

namespace {

// The glyph with the pixels of its diagonal set, and its 64 hex characters in the relay's order.
void Diagonal(BYTE* glyph) {
    std::memset(glyph, 0, 32);
    for (int row = 0; row < 16; ++row)
        glyph[row * 2 + row / 8] = BYTE(0x80 >> (row % 8));
}
const std::string kDiagonalHex = "0102040810204080" + std::string(32, '0') + "0102040810204080";

// I01 AND I02 (B001) drives Q01; H01, switched by I01, shows "HELLO WORLD!ABCD" on its first line; glyph 0
// is the diagonal.
void BuildSmall(ProgramBuilder& p) {
    p.Add(2, "I01");
    p.Add(2, "I02");
    p.Add(24, "B001").m_nPinCount = 4;
    p.In("B001", "1", "I01");
    p.In("B001", "2", "I02");
    p.Out("B001");
    p.Add(5, "Q01");
    p.In("Q01", "1", "B001");
    CHMI& h = p.Add<CHMI>(10, "H01");
    h.m_nParam = 0;
    const std::string text = "HELLO WORLD!ABCD" + std::string(48, ' ');
    std::memcpy(h.m_screen, text.data(), 64);
    p.In("H01", "1", "I01");
    std::memset(p.program.m_userGlyphs, 0, sizeof p.program.m_userGlyphs);
    Diagonal(p.program.m_userGlyphs);
}

class TransferTest : public LinkFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        OpenLink(GetParam());
        UseFbdResources();
    }

    bool WriteFrames(const std::vector<ImageFrame>& frames) {
        CRelayProtocol protocol(RelayProgram::Fbd, &m_owner);
        CProgramTransfer transfer(protocol, &m_progress);
        return transfer.Write(frames);
    }

    // The frames the protocol's builders make for IW and PA (their layouts are the exchange's own).
    std::string IdFrame(int station) {
        CRelayProtocol protocol;
        BYTE f[64] = {};
        protocol.BuildIdWriteFrame(f, 0, station);
        return std::string((const char*)f, (size_t)protocol.RequestLength(1));
    }
    std::string PasswordFrame(int password) {
        CRelayProtocol protocol;
        BYTE f[64] = {};
        protocol.BuildPasswordFrame(f, password);
        return std::string((const char*)f, (size_t)protocol.RequestLength(7));
    }

    // The relay's program read back through the transfer; false (with the transfer's text) when it fails.
    bool ReadBack(bool bNewer, const char* pszFirmware, CFbdProgramData& read, COperandPool& pool,
                  ReadExtras& extras, CString& strError) {
        CRelayProtocol protocol(RelayProgram::Fbd, &m_owner);
        CProgramTransfer transfer(protocol);
        const bool ok = transfer.Read(bNewer, pszFirmware, read, pool, extras);
        strError = transfer.m_strError;
        return ok;
    }

    ProgressRecorder m_progress;
};

TEST_P(TransferTest, NewerWriteSendsFramesAssembledByHand) {
    ProgramBuilder p;
    BuildSmall(p);
    CProgramImage image(p.program, TestTarget(3.1f));
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(image.BuildRecords(frames, error)) << error.strText.GetString();
    m_relay.ClearLog();
    ASSERT_TRUE(WriteFrames(frames));

    std::vector<std::string> hand;
    hand.push_back(Hand(28, "DW", {{7, "B001"}, {11, "01"}, {13, "I01 I02  000"}}));
    for (const char* start : {"D0", "D4", "D8", "DC", "E0"})
        hand.push_back(Hand(40, "HW", {{7, "DR"}, {9, start}, {11, "04"}}));
    hand.push_back(Hand(40, "HW", {{7, "DR"}, {9, "D4"}, {11, "04"}})); // above 3.09: D4 again
    hand.push_back(Hand(17, "OW", {{7, "Q01"}, {10, "B001"}}));
    hand.push_back(Hand(82, "OW", {{7, "H01"}, {10, "I01 "}, {14, "1"},
                                   {15, "HELLO WORLD!ABCD" + std::string(48, ' ')}}));
    hand.push_back(Hand(10, "EW", {}));
    hand.push_back(Hand(76, "UW", {{7, "05"}, {9, kDiagonalHex}}));
    for (int g = 1; g < 60; ++g)
        hand.push_back(Hand(76, "UW", {{7, Hex((unsigned)g + 5, 2)}}));
    hand.push_back(IdFrame(1));
    for (int ch = 1; ch <= 8; ++ch)
        hand.push_back(Hand(17, "AW", {{7, Hex((unsigned)ch, 1)}, {8, "010"}, {11, "-"}, {12, "00"}}));
    hand.push_back(PasswordFrame(0));

    const std::vector<std::string> sent = Requests(m_relay);
    ASSERT_EQ(sent.size(), hand.size());
    for (size_t i = 0; i < hand.size(); ++i)
        EXPECT_EQ(sent[i], LogForm(hand[i])) << i;
    const std::vector<std::string> captions = {"Write Blocks", "Write Q Coils", "Write H Coils",
                                               "Write Editabel Character Points"};
    EXPECT_EQ(m_progress.captions, captions);
    EXPECT_EQ(m_progress.lastPos, 59);
    EXPECT_EQ(m_progress.lastRange, 60);
}

TEST_P(TransferTest, OlderWriteSendsFramesAssembledByHand) {
    m_relay.SetFirmware("2.1");
    m_owner.firmware = 2.1f;
    ProgramBuilder p;
    BuildSmall(p);
    ImageTarget target = TestTarget(2.1f);
    target.strFirmwareText = "2.1";
    CProgramImageOld image(p.program, target);
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(image.BuildRecords(frames, error)) << error.strText.GetString();
    m_relay.ClearLog();
    ASSERT_TRUE(WriteFrames(frames));

    std::vector<std::string> hand;
    hand.push_back(Hand(24, "DW", {{7, "B01"}, {10, "01"}, {12, "I01I02   "}}));
    hand.push_back(Hand(16, "OW", {{7, "Q01"}, {10, "B01"}}));
    // Four lines of twelve characters: the first line's first twelve cells, the others blank.
    hand.push_back(Hand(65, "OW", {{7, "H01"}, {10, "I01"}, {13, "1"},
                                   {14, "HELLO WORLD!" + std::string(36, ' ')}}));
    hand.push_back(Hand(76, "UW", {{7, "05"}, {9, kDiagonalHex}}));
    for (int g = 1; g < 40; ++g)
        hand.push_back(Hand(76, "UW", {{7, Hex((unsigned)g + 5, 2)}}));
    hand.push_back(IdFrame(1));
    for (int ch = 1; ch <= 8; ++ch)
        hand.push_back(Hand(17, "AW", {{7, Hex((unsigned)ch, 1)}, {8, "010"}, {11, "-"}, {12, "00"}}));
    hand.push_back(PasswordFrame(0));

    const std::vector<std::string> sent = Requests(m_relay);
    ASSERT_EQ(sent.size(), hand.size());
    for (size_t i = 0; i < hand.size(); ++i)
        EXPECT_EQ(sent[i], LogForm(hand[i])) << i;
}

// The every-kind program with a split point: B001's output reaches Q02 through split point 1.
void AddSplitPoint(ProgramBuilder& p) {
    CItemBase& split = p.Add(36, "1", "B001/Q02");
    (void)split;
    p.Add(5, "Q02");
    p.In("Q02", "1", "B001", "0", "1");
}

void ExpectSameProgram(const CFbdProgramData& written, const CFbdProgramData& read, bool bCompareFields) {
    auto find = [&](const CFbdProgramData& prog, const CString& sym) -> const CItemBase* {
        for (const CItemBase* b : prog.m_blockList.m_blocks)
            if (b->m_strSymbol == sym)
                return b;
        return nullptr;
    };
    for (const CItemBase* b : written.m_blockList.m_blocks) {
        if (b->m_nType == 36)
            continue; // split points come back as the links they stand for
        const CItemBase* back = find(read, b->m_strSymbol);
        ASSERT_NE(back, nullptr) << b->m_strSymbol.GetString();
        if (bCompareFields && HasRecord(*b))
            EXPECT_EQ(Describe(*back), Describe(*b)) << b->m_strSymbol.GetString();
        else
            EXPECT_EQ(back->m_nType, b->m_nType) << b->m_strSymbol.GetString();
    }
    std::map<std::string, std::string> want = Feeds(written), got = Feeds(read);
    EXPECT_EQ(got, want);
}

// The operand numbers the written program's blocks hold are the ones the read pool marks used.
void ExpectPoolHolds(const CFbdProgramData& written, const COperandPool& pool) {
    for (const CItemBase* b : written.m_blockList.m_blocks) {
        if (const auto* t = dynamic_cast<const CTimer*>(b)) {
            EXPECT_TRUE(pool.IsUsed(OperandKind::Timer, t->m_nTimerNo - 1)) << b->m_strSymbol.GetString();
        } else if (const auto* c = dynamic_cast<const CCounter*>(b)) {
            EXPECT_TRUE(pool.IsUsed(OperandKind::Counter, c->m_nCounterNo - 1)) << b->m_strSymbol.GetString();
        } else if (b->m_nType == 5) {
            EXPECT_TRUE(pool.IsUsed(OperandKind::Output, pool.PositionOfName(OperandKind::Output, b->m_strSymbol)))
                << b->m_strSymbol.GetString();
        }
    }
}

// A failed analog setting ("AW" of channel 3 refused) ends the analog series, not the Write: channels 4-8 are
// not sent, the password record after them is, and the Write counts as done. Both generations.
TEST_P(TransferTest, FailedAnalogSettingEndsOnlyTheAnalogSeries) {
    for (const float firmware : {3.1f, 2.1f}) {
        const bool newer = firmware > 2.5f;
        m_relay.SetFirmware(newer ? "3.1" : "2.1");
        m_owner.firmware = firmware;
        ProgramBuilder p;
        BuildSmall(p);
        ImageTarget target = TestTarget(firmware);
        target.strFirmwareText = newer ? "3.1" : "2.1";
        std::vector<ImageFrame> frames;
        ImageError error;
        ASSERT_TRUE(newer ? CProgramImage(p.program, target).BuildRecords(frames, error)
                          : CProgramImageOld(p.program, target).BuildRecords(frames, error));
        relayemu::Fault fault;
        fault.kind = relayemu::FaultKind::ErrorCode;
        fault.count = -1;
        fault.match = "AW3";
        m_relay.ClearFaults();
        m_relay.InjectFault(fault);
        m_relay.ClearLog();
        EXPECT_TRUE(WriteFrames(frames)) << firmware;
        m_relay.ClearFaults();
        std::vector<std::string> analog;
        bool passwordSent = false;
        for (const std::string& line : Requests(m_relay)) {
            if (line.find("DAW") != std::string::npos)
                analog.push_back(line);
            passwordSent |= line == LogForm(PasswordFrame(0));
        }
        // Channels 1 and 2, then channel 3 (with the exchange's own attempts), then no other channel.
        ASSERT_GE(analog.size(), 3u) << firmware;
        EXPECT_EQ(analog[0], LogForm(Hand(17, "AW", {{7, "1"}, {8, "010"}, {11, "-"}, {12, "00"}})));
        EXPECT_EQ(analog[1], LogForm(Hand(17, "AW", {{7, "2"}, {8, "010"}, {11, "-"}, {12, "00"}})));
        for (size_t i = 2; i < analog.size(); ++i)
            EXPECT_EQ(analog[i], LogForm(Hand(17, "AW", {{7, "3"}, {8, "010"}, {11, "-"}, {12, "00"}}))) << i;
        EXPECT_TRUE(passwordSent) << firmware;
    }
}

TEST_P(TransferTest, EveryKindWrittenAndReadBack) {
    Program g;
    BuildEveryKind(g);
    AddSplitPoint(g.p);
    ImageTarget target = TestTarget(3.1f);
    for (int i = 0; i < 20; ++i)
        target.drTable[i] = i * 1000 - 7;
    g.p.program.m_bSignedValues = 1;
    CProgramImage image(g.p.program, target);
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(image.BuildRecords(frames, error)) << error.strText.GetString() << error.strBlock.GetString();
    ASSERT_TRUE(WriteFrames(frames));

    CRelayProtocol protocol(RelayProgram::Fbd, &m_owner);
    ProgressRecorder progress;
    CProgramTransfer transfer(protocol, &progress);
    CFbdProgramData read;
    COperandPool pool{Counts()};
    ReadExtras extras;
    ASSERT_TRUE(transfer.Read(true, "3.1", read, pool, extras)) << transfer.m_strError.GetString();
    EXPECT_TRUE(extras.unresolvedPins.empty());
    EXPECT_TRUE(m_owner.messages.empty());
    ExpectSameProgram(g.p.program, read, true);
    ExpectPoolHolds(g.p.program, pool);
    // The data registers: the record at D4 was sent again with '1' for its negative values.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(extras.drTable[i], target.drTable[i]) << i;
    EXPECT_EQ(std::memcmp(read.m_userGlyphs, g.p.program.m_userGlyphs, 40 * 32), 0);
    // The HMI screen came back whole above firmware 3.09.
    for (const CItemBase* b : read.m_blockList.m_blocks)
        if (b->m_strSymbol == "H01") {
            const auto* h = dynamic_cast<const CHMI*>(b);
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(std::string(h->m_screen, 7), "TEMP \xF2O");
        }
    EXPECT_NE(std::find(progress.captions.begin(), progress.captions.end(), "Read S Coils"),
              progress.captions.end());
}

TEST_P(TransferTest, OlderProgramWrittenAndReadBack) {
    m_relay.SetFirmware("2.1");
    m_owner.firmware = 2.1f;
    ProgramBuilder p;
    BuildSmall(p);
    CTimer& t = p.Add<CTimer>(20, "B002");
    t.m_nMode = 0, t.m_nPinCount = 4, t.m_nTimerNo = 1, t.m_nTimeBase1 = 0, t.m_fPreset1 = 12.34f;
    p.In("B002", "1", "B001");
    p.Out("B002");
    p.Add(8, "M01");
    p.In("M01", "1", "B002");
    AddSplitPoint(p);
    ImageTarget target = TestTarget(2.1f);
    target.strFirmwareText = "2.1";
    CProgramImageOld image(p.program, target);
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(image.BuildRecords(frames, error)) << error.strText.GetString();
    ASSERT_TRUE(WriteFrames(frames));

    CFbdProgramData read;
    COperandPool pool{Counts()};
    ReadExtras extras;
    CString readError;
    ASSERT_TRUE(ReadBack(false, "2.1", read, pool, extras, readError)) << readError.GetString();
    EXPECT_TRUE(extras.unresolvedPins.empty());
    ExpectSameProgram(p.program, read, false);
    ExpectPoolHolds(p.program, pool);
    EXPECT_EQ(std::memcmp(read.m_userGlyphs, p.program.m_userGlyphs, 40 * 32), 0);
}

// Every kind with a value input (timer presets in modes 1, 3, 7 and 8, counter presets and the high-speed
// counter's values, the comparator's Ax, Ay and reference, AS, MD, PID, MX, both ramps, DR and AQ), each value
// fed from another block's value output "1" (or a two-timer block's second time "2", an analog operand's
// "0"): after a Write and a Read every input is fed from the very output pin it was, not from the source's
// bit output "0". The add/subtract record that the Write sends is the frame assembled by hand.
TEST_P(TransferTest, ValueInputsComeBackFromTheirValueOutputs) {
    ProgramBuilder p;
    p.Add(2, "I01");
    p.Add(3, "Ai01");
    p.Add(37, "AT01");
    p.Add(4, "HS-I01");
    // The sources: add/subtract, a two-timer block, a counter and a data register.
    p.Add<CAS>(50, "B001").m_nBlockNo = 1;
    p.In("B001", "1", "I01");
    CTimer& two = p.Add<CTimer>(20, "B002");
    two.m_nMode = 6, two.m_nPinCount = 6, two.m_nTimerNo = 1, two.m_nTimerNo2 = 2, two.m_fPreset1 = 5,
    two.m_fPreset2 = 6;
    p.In("B002", "1", "I01");
    CCounter& counter = p.Add<CCounter>(21, "B003");
    counter.m_nMode = 0, counter.m_nPinCount = 6, counter.m_nCounterNo = 1, counter.m_nPreset = 9;
    p.In("B003", "1", "I01");
    p.Add<CDR>(39, "B004").m_nDrNo = 5;
    p.In("B004", "1", "I01");
    // The value inputs.
    auto timer = [&](const char* sym, int mode, int pins, int number) -> CTimer& {
        CTimer& t = p.Add<CTimer>(20, sym);
        t.m_nMode = mode, t.m_nPinCount = pins, t.m_nTimerNo = number;
        if (mode == 6)
            t.m_nTimerNo2 = number + 1;
        p.In(sym, "1", "I01");
        return t;
    };
    timer("B010", 0, 4, 3);
    p.In("B010", "2", "B001", "1");
    timer("B011", 2, 5, 4);
    p.In("B011", "3", "B002", "1"); // a timer's preset from another timer's time
    timer("B012", 6, 6, 5);
    p.In("B012", "2", "B003", "1");
    p.In("B012", "3", "B002", "2");
    timer("B013", 7, 4, 7);
    p.In("B013", "2", "B004", "1");
    auto count = [&](const char* sym, int mode, int pins, int number) {
        CCounter& c = p.Add<CCounter>(21, sym);
        c.m_nMode = mode, c.m_nPinCount = pins, c.m_nCounterNo = number;
        p.In(sym, "1", mode == 6 || mode == 7 ? "HS-I01" : "I01");
    };
    count("B014", 0, 6, 2);
    p.In("B014", "4", "B001", "1");
    count("B015", 6, 6, 3);
    p.In("B015", "4", "B002", "1");
    count("B016", 7, 7, 4);
    p.In("B016", "3", "B001", "1");
    p.In("B016", "4", "B003", "1");
    p.In("B016", "5", "B002", "2");
    CAnalogCompare& cmp0 = p.Add<CAnalogCompare>(23, "B017");
    cmp0.m_nMode = 0, cmp0.m_nBlockNo = 1, cmp0.m_nPinCount = 5;
    p.In("B017", "1", "I01");
    p.In("B017", "2", "B001", "1");
    p.In("B017", "3", "B003", "1");
    p.In("B017", "4", "B004", "1");
    CAnalogCompare& cmp3 = p.Add<CAnalogCompare>(23, "B018");
    cmp3.m_nMode = 3, cmp3.m_nBlockNo = 2, cmp3.m_nPinCount = 4;
    p.In("B018", "1", "I01");
    p.In("B018", "2", "Ai01");
    p.In("B018", "3", "B002", "1");
    p.Add<CAS>(50, "B019").m_nBlockNo = 2;
    p.In("B019", "1", "I01");
    p.In("B019", "2", "B003", "1");
    p.In("B019", "3", "B004", "1");
    p.In("B019", "4", "B002", "2");
    p.Add<CMD>(51, "B020").m_nBlockNo = 1;
    p.In("B020", "1", "I01");
    p.In("B020", "2", "B001", "1");
    p.In("B020", "3", "AT01");
    p.In("B020", "4", "B002", "1");
    CPID& pid = p.Add<CPID>(52, "B021");
    pid.m_nBlockNo = 1, pid.m_nParam = 1;
    p.In("B021", "1", "I01");
    const char* pidSources[] = {"B001", "B003", "B004", "B019", "B020", "B010"};
    for (int n = 2; n <= 7; ++n)
        p.In("B021", std::to_string(n).c_str(), pidSources[n - 2], "1");
    p.Add<CMX>(53, "B022").m_nMxNo = 1;
    for (const char* no : {"1", "2", "3"})
        p.In("B022", no, "I01");
    const char* mxSources[] = {"B001", "B019", "B020", "B021"};
    for (int n = 4; n <= 7; ++n)
        p.In("B022", std::to_string(n).c_str(), mxSources[n - 4], "1");
    CAR& ramp = p.Add<CAR>(54, "B023");
    ramp.m_nBlockNo = 1, ramp.m_nMode = 1, ramp.m_nPinCount = 12;
    p.In("B023", "1", "I01");
    const char* rampSources[] = {"B001", "B003", "B004", "B019", "B020", "B021", "B022"};
    for (int n = 4; n <= 10; ++n)
        p.In("B023", std::to_string(n).c_str(), rampSources[n - 4], "1");
    CAR& ramp2 = p.Add<CAR>(54, "B024");
    ramp2.m_nBlockNo = 2, ramp2.m_nMode = 2, ramp2.m_nPinCount = 11;
    p.In("B024", "1", "I01");
    p.In("B024", "4", "B023", "1");
    p.In("B024", "9", "B002", "2");
    p.Add<CDR>(39, "B025").m_nDrNo = 6;
    p.In("B025", "1", "I01");
    p.In("B025", "2", "B001", "1");
    p.Add<CAQ>(38, "AQ01");
    p.In("AQ01", "1", "B001", "1");
    p.Add<CAQ>(38, "AQ02");
    p.In("AQ02", "1", "B002", "2");
    p.Add(5, "Q01");
    p.In("Q01", "1", "B017");

    CProgramImage image(p.program, TestTarget(3.1f));
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(image.BuildRecords(frames, error)) << error.strText.GetString() << error.strBlock.GetString();
    m_relay.ClearLog();
    ASSERT_TRUE(WriteFrames(frames));
    // B019: the name of each value's source after the flag '1', the constant's other digits left as they were;
    // the timer's second time is "b" and its number.
    const std::string as = Hand(43, "DW", {{7, "B019"}, {11, "2S"}, {13, "02"}, {15, "I01 "}, {19, "1B00300"},
                                           {26, "1B00400"}, {33, "1b00200"}});
    const std::vector<std::string> sent = Requests(m_relay);
    EXPECT_NE(std::find(sent.begin(), sent.end(), LogForm(as)), sent.end());

    CFbdProgramData read;
    COperandPool pool{Counts()};
    ReadExtras extras;
    CString readError;
    ASSERT_TRUE(ReadBack(true, "3.1", read, pool, extras, readError)) << readError.GetString();
    EXPECT_TRUE(extras.unresolvedPins.empty());
    const std::map<std::string, std::string> want = Feeds(p.program), got = Feeds(read);
    EXPECT_EQ(got, want);
    // Spot checks worked by hand, so the comparison cannot pass on a fault both sides share.
    EXPECT_EQ(got.at("B010/2"), "B001/1");
    EXPECT_EQ(got.at("B011/3"), "B002/1");
    EXPECT_EQ(got.at("B012/3"), "B002/2");
    EXPECT_EQ(got.at("B018/2"), "Ai01/0");
    EXPECT_EQ(got.at("B020/3"), "AT01/0");
    EXPECT_EQ(got.at("AQ01/1"), "B001/1");
    EXPECT_EQ(got.at("B019/1"), "I01/0");
    EXPECT_EQ(got.at("Q01/1"), "B017/0");
}

// A reply cut off, garbled or missing in the middle of a Write or a Read ends it with the exchange's message.
TEST_P(TransferTest, FaultsMidTransferEndIt) {
    ProgramBuilder p;
    BuildSmall(p);
    CProgramImage image(p.program, TestTarget(3.1f));
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(image.BuildRecords(frames, error));
    ASSERT_TRUE(WriteFrames(frames));

    struct Case {
        const char* name;
        relayemu::FaultKind kind;
        const char* match;
    };
    const Case cases[] = {
        {"cut off", relayemu::FaultKind::ShortReply, "DRB001"},
        {"garbled", relayemu::FaultKind::BadChecksum, "ORQ01"},
        {"missing", relayemu::FaultKind::NoReply, "UR07"},
        {"error", relayemu::FaultKind::ErrorCode, "HRDRD8"},
    };
    for (const Case& c : cases) {
        relayemu::Fault fault;
        fault.kind = c.kind;
        fault.count = -1;
        fault.match = c.match;
        m_relay.ClearFaults();
        m_relay.InjectFault(fault);
        m_owner.messages.clear();
        m_owner.posted.clear();
        m_owner.linked = TRUE;
        CRelayProtocol protocol(RelayProgram::Fbd, &m_owner);
        CProgramTransfer transfer(protocol);
        CFbdProgramData read;
        COperandPool pool{Counts()};
        ReadExtras extras;
        EXPECT_FALSE(transfer.Read(true, "3.1", read, pool, extras)) << c.name;
        // Shown at once, or posted to the main window when the exchange dropped the link.
        const std::vector<UINT> posted = m_owner.PostedMessages();
        EXPECT_TRUE(!m_owner.messages.empty() ||
                    std::find(posted.begin(), posted.end(), CRelayProtocol::kMsgShowText) != posted.end())
            << c.name;
        // The link may have been dropped by the exchange; open it again for the next case.
        m_relay.ClearFaults();
        OpenLink(GetParam());
    }
    // A Write whose third record gets no answer stops there: nothing after it is sent.
    relayemu::Fault fault;
    fault.kind = relayemu::FaultKind::NoReply;
    fault.count = -1;
    fault.match = "HWDRD4";
    m_relay.InjectFault(fault);
    m_relay.ClearLog();
    EXPECT_FALSE(WriteFrames(frames));
    // B001, HW D0, then HW D4 (with the exchange's own attempts and its station probe): no record after it.
    const std::vector<std::string> sent = Requests(m_relay);
    size_t first = 0;
    while (first < sent.size() && sent[first].find("HWDRD4") == std::string::npos)
        ++first;
    ASSERT_EQ(first, 2u);
    for (size_t i = first; i < sent.size(); ++i)
        EXPECT_TRUE(sent[i].find("HWDRD4") != std::string::npos || sent[i].find("IR") != std::string::npos)
            << sent[i];
}

// A damaged record refuses the Read with "module data error!", and the exchange shows nothing of its own.
TEST_P(TransferTest, DamagedRecordIsModuleDataError) {
    ProgramBuilder p;
    BuildSmall(p);
    CProgramImage image(p.program, TestTarget(3.1f));
    std::vector<ImageFrame> frames;
    ImageError error;
    ASSERT_TRUE(image.BuildRecords(frames, error));
    ASSERT_TRUE(WriteFrames(frames));
    // B001's first source holds a control byte.
    m_relay.SetRecord("DRB001", std::string("B00101I\x07") + "1 I02  000");
    CRelayProtocol protocol(RelayProgram::Fbd, &m_owner);
    CProgramTransfer transfer(protocol);
    CFbdProgramData read;
    COperandPool pool{Counts()};
    ReadExtras extras;
    EXPECT_FALSE(transfer.Read(true, "3.1", read, pool, extras));
    EXPECT_STREQ(transfer.m_strError.GetString(), kModuleDataError);
    EXPECT_TRUE(m_owner.messages.empty());
}

// The older relay's Read asks for every Q and Y coil of the model, up to its counts: a model of 16 outputs
// and 13 expansion outputs gets the reads "ORQ01" .. "ORQ10" and "ORY01" .. "ORY0D" and none beyond.
TEST_P(TransferTest, OlderReadAsksForEveryOutputCoilOfTheModel) {
    m_relay.SetFirmware("2.1");
    m_owner.firmware = 2.1f;
    CModelTypeRec model;
    model.m_nOutput = 16;
    model.m_nY = 13;
    model.m_nMarker = model.m_nNMarker = model.m_nH = 15;
    model.m_nL = 8;
    COperandPool pool{model};
    m_relay.ClearLog();
    CFbdProgramData read;
    ReadExtras extras;
    CString readError;
    ASSERT_TRUE(ReadBack(false, "2.1", read, pool, extras, readError)) << readError.GetString();
    std::vector<std::string> q, y;
    for (const std::string& line : Requests(m_relay)) {
        const size_t at = line.find("ORQ"), aty = line.find("ORY");
        if (at != std::string::npos)
            q.push_back(line.substr(at, 5));
        if (aty != std::string::npos)
            y.push_back(line.substr(aty, 5));
    }
    ASSERT_EQ(q.size(), 16u);
    EXPECT_EQ(q.front(), "ORQ01");
    EXPECT_EQ(q.back(), "ORQ10");
    ASSERT_EQ(y.size(), 13u);
    EXPECT_EQ(y.back(), "ORY0D");
}

INSTANTIATE_TEST_SUITE_P(Transports, TransferTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Tcp" : "Pty"; });

} // namespace
