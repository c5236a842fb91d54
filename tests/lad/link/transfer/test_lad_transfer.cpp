// The Write and Read passes of a ladder program against the relay emulator in ladder edit mode, over loopback
// TCP and the pseudo-terminal: a program with every kind written and read back into a scratch program, the
// frame counts of a blank program, a refusal of the other edit mode and a reply that never comes.
#include "lad/link/transfer/LadTransfer.h"

#include "lad/link/image/LadCompare.h"
#include "lad/link/transfer/OnlineCommands.h"

#include "tests/common/link/LinkFixture.h"

#include <cstring>

namespace lad::transfer {
namespace {

struct Recorder : ITransferProgress {
    // One step of the bar: its caption, position and range end.
    struct Step {
        std::string caption;
        int nPos;
        int nEnd;
        bool operator==(const Step&) const = default;
    };
    std::vector<std::string> captions;
    std::vector<Step> steps;
    void ShowProgress(const CString& strCaption, int nPos, int nRange) override {
        if (captions.empty() || captions.back() != strCaption.GetString())
            captions.push_back(strCaption.GetString());
        steps.push_back({strCaption.GetString(), nPos, nRange});
    }
};

void PrintTo(const Recorder::Step& s, std::ostream* os) {
    *os << "{" << s.caption << ", " << s.nPos << ", " << s.nEnd << "}";
}

void Set(CLadProgram& p, LadTable t, int n, std::vector<std::pair<int, int>> bytes) {
    BYTE* e = image::EntryBytes(p, t, n);
    ASSERT_NE(e, nullptr);
    for (auto [k, v] : bytes)
        e[k] = BYTE(v);
}

// A program with a line of contacts joined downwards, coils and a record of every kind.
CLadProgram EveryKind() {
    CLadProgram p;
    std::memcpy(p.m_cells + p.CellOffset(0, 0), "I01\x03", 4);
    std::memcpy(p.m_cells + p.CellOffset(1, 0), "I02\x0D", 4);
    p.m_links[p.CellOffset(1, 0) + 2] = 3;
    std::memcpy(p.m_cells + p.CellOffset(0, 1), "T01-", 4);
    std::memcpy(p.m_cells + p.CellOffset(0, 3), "\x07Q01", 4);
    std::memcpy(p.m_cells + p.CellOffset(1, 3), "\xE2M02", 4);
    std::memcpy(p.m_cells + p.CellOffset(297, 3), "PI01", 4);
    Set(p, LadTable::T, 1, {{1, 0x23}, {2, 0x12}, {3, 0x34}, {4, 'I'}, {5, 0x05}});
    Set(p, LadTable::C, 1, {{1, 0x10}, {3, 0x12}, {8, 0x34}, {4, 'I'}, {5, 1}, {6, 'M'}, {7, 0x1F}});
    Set(p, LadTable::C, 2, {{1, 0x82}, {8, 0x01}, {9, 0x23}, {2, 0x45}, {3, 0x67}, {6, 0x89}, {4, 0x01}, {7, 0x07}});
    Set(p, LadTable::G, 3, {{1, 0x35}, {2, 0x01}, {3, 0x50}, {6, 0xF6}, {4, 0x01}});
    Set(p, LadTable::R, 4, {{1, 0x30}, {2, 0x24}, {3, 0x12}, {4, 0x31}, {5, 0x08}, {7, 0x23}});
    Set(p, LadTable::H, 2, {{1, 0x10}});
    std::memcpy(p.m_hmiPages[2], "HELLO", 5);
    Set(p, LadTable::A, 2, {{1, 0x01}, {2, 0x23}, {3, 0x10}, {4, 0x45}});
    Set(p, LadTable::P, 2, {{1, 0x20}, {3, 0x12}, {4, 0x34}, {5, 0xB2}, {6, 0}, {7, 0}});
    Set(p, LadTable::L, 1, {{1, 0x21}, {2, 'Q'}, {3, 0x0A}, {4, 0x10}});
    Set(p, LadTable::MU, 2, {{1, 0x20}, {2, 0x01}, {3, 0x23}, {4, 0x45}, {6, 0x0C}, {8, 0x03}, {9, 0x7F}});
    Set(p, LadTable::Shift, 1, {{1, 3}, {2, 'M'}, {3, 0x10}, {4, 'I'}, {5, 0x02}});
    Set(p, LadTable::AS, 1, {{1, 0x10}, {3, 0x12}, {4, 0x40}, {5, 0x03}, {10, 1}, {11, 0x2A}});
    Set(p, LadTable::MD, 4, {{1, 0x80}, {2, 0xF0}, {3, 0}, {7, 0x05}, {8, 0x43}, {9, 0x21}});
    Set(p, LadTable::PI, 1, {{1, 0x13}, {8, 0x60}, {9, 0x02}, {10, 0}});
    Set(p, LadTable::MX, 1, {{1, 0x12}, {14, 'M'}, {15, 0x01}, {2, 0x01}});
    Set(p, LadTable::AR, 1, {{1, 0x30}, {23, 'I'}, {24, 2}, {11, 0x70}, {12, 0x01}, {13, 0}, {27, 1}, {28, 5}});
    Set(p, LadTable::DR, 17, {{1, 0x11}, {2, 0x00}, {3, 0x12}});
    Set(p, LadTable::DR, 240, {{1, 0x01}, {2, 0x23}, {3, 0x45}});
    Set(p, LadTable::AQ, 2, {{1, 0x80}, {2, 0x07}});
    p.m_tbl60x32[0][0] = 0x80;
    p.m_tbl60x32[59][31] = 0x01;
    return p;
}

// A caption as the progress window gets it: the resource library's text, or the number.
std::string caption(UINT nId) {
    CString s;
    if (!s.LoadString(nId))
        s.Format("%u", nId);
    return std::string(s.GetString());
}

class LadTransferTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        g_link.SetProgram(RelayProgram::Lad);
        m_relay.SetLadderMode(true);
        m_owner.firmware = 3.1f;
        target.used = image::BlockUsage::All();
        target.nModelCode = 0x24;
        target.strFirmware = "3.1";
    }

    // The relay and the target of firmware 2.5 (the older image).
    void OlderRelay() {
        m_relay.SetFirmware("2.5");
        m_owner.firmware = 2.5f;
        target.strFirmware = "2.50";
    }

    image::ImageTarget target;
    Recorder progress;
};

TEST_F(LadTransferTest, WriteThenReadGivesBackWhatTheImageCarries) {
    for (bool tcp : {true, false}) {
        SCOPED_TRACE(tcp ? "tcp" : "pty");
        OpenLink(tcp);
        m_relay.With([](relayemu::RelayState& st) { st.image.clear(); });
        const CLadProgram program = EveryKind();
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        CLadTransfer transfer(protocol, &progress);
        ASSERT_TRUE(transfer.Write(program, target, 0x1234, 1));
        EXPECT_TRUE(m_owner.messages.empty());

        m_relay.With([](relayemu::RelayState& st) { st.swn = "3" "03010001" "03211102" "04209112"; });
        CLadProgram scratch;
        ReadExtras extras;
        ASSERT_TRUE(transfer.Read(scratch, target, nullptr, extras));
        EXPECT_EQ(std::memcmp(scratch.m_cells, program.m_cells, 4800), 0);
        EXPECT_EQ(std::memcmp(scratch.m_links, program.m_links, 4800), 0);
        for (LadTable t : {LadTable::T, LadTable::C, LadTable::G, LadTable::R, LadTable::L, LadTable::MU,
                           LadTable::Shift, LadTable::AS, LadTable::MD, LadTable::PI, LadTable::MX, LadTable::AR,
                           LadTable::DR}) {
            for (int n = 1; n <= image::TableEntries(t); ++n) {
                const BYTE* want = image::EntryBytes(program, t, n);
                const BYTE* got = image::EntryBytes(scratch, t, n);
                for (int k = 1; k < image::TableStride(t); ++k)
                    ASSERT_EQ(got[k], want[k]) << "table " << int(t) << " entry " << n << " byte " << k;
            }
        }
        // The analog inputs are the relay's own settings: the one written comes back.
        EXPECT_EQ(std::memcmp(image::EntryBytes(scratch, LadTable::A, 2), image::EntryBytes(program, LadTable::A, 2), 5),
                  0);
        EXPECT_EQ(image::EntryBytes(scratch, LadTable::P, 2)[5], 0xB2);
        EXPECT_EQ(std::memcmp(scratch.m_hmiPages[2], "HELLO", 5), 0);
        EXPECT_EQ(image::EntryBytes(scratch, LadTable::AQ, 2)[1], 0x80);
        EXPECT_EQ(image::EntryBytes(scratch, LadTable::AQ, 2)[2], 0x07);
        EXPECT_EQ(std::memcmp(scratch.m_tbl60x32, program.m_tbl60x32, sizeof program.m_tbl60x32), 0);
        // The relay's daylight-saving choice ("SRN") in the stored order of the user's rule.
        EXPECT_EQ(scratch.m_nDstMode, 3);
        const int rule[5] = {4, 2, 12, 9, 1};
        EXPECT_EQ(std::memcmp(scratch.m_dstRuleUser, rule, sizeof rule), 0);
        EXPECT_EQ(m_relay.NoiseBytes(), 0u);
        g_link.Close();
    }
}

TEST_F(LadTransferTest, WriteThenCompareFindsExactlyTheChange) {
    OpenLink(true);
    CLadProgram program = EveryKind();
    std::memcpy(program.m_cells + program.CellOffset(2, 3), "\x07T01", 4); // a coil with a timer's parameters
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol, &progress);
    ASSERT_TRUE(transfer.Write(program, target, 0, 1));

    auto compare = [&](const CLadProgram& project) {
        CLadProgram copy = image::MakeCompareCopy(project);
        std::array<int, 20> regs{};
        EXPECT_TRUE(transfer.ReadForCompare(copy, target, regs));
        return image::CompareWithRelay(project, copy);
    };
    EXPECT_TRUE(compare(program).empty());

    using image::CompareDiff;
    {
        CLadProgram changed = program; // a contact
        changed.m_cells[changed.CellOffset(0, 1) + 2] = '2';
        EXPECT_EQ(compare(changed), (std::vector<CompareDiff>{{0, 1, image::kDiffContact}}));
    }
    {
        CLadProgram changed = program; // the coil's number only (its last digit)
        changed.m_cells[changed.CellOffset(0, 3) + 3] = '2';
        EXPECT_EQ(compare(changed), (std::vector<CompareDiff>{{0, 3, image::kDiffCoil}}));
    }
    {
        CLadProgram changed = program; // the timer's preset, on the line of its coil; a comment row above
        image::EntryBytes(changed, LadTable::T, 1)[3] = 0x35;
        changed.m_lineFlags[1] = 1;
        EXPECT_EQ(compare(changed), (std::vector<CompareDiff>{{3, 3, image::kDiffParameter}}));
    }
    {
        CLadProgram changed = program; // a link
        changed.m_links[changed.CellOffset(1, 0) + 2] = 0;
        EXPECT_EQ(compare(changed), (std::vector<CompareDiff>{{1, 0, image::kDiffLink}}));
    }
}

// The Write's progress bar: before each group its caption and the bar's end (the program lines 75 on four-cell
// lines, the timers to the clock switches and HMI pages 31, the analog inputs 8, PWM 2, data links 8, MU 14,
// shift 1, AS 15, MD 31, PID, MX and ramp 15, data registers 240, their values 60, analog outputs 1, glyphs
// 40), and before each entry of the group, also one that holds its defaults and is skipped, the position at
// the entry's number (glyphs 0-59); the data register values leave the position, the second value frame and
// the end leave the window as it was. (The bar used to move only for the entries sent: a group with nothing to
// send never showed its caption, and the bar stood at the last entry sent.)
TEST_F(LadTransferTest, TheWritesBarShowsEachGroupsEntriesAgainstItsEnd) {
    OpenLink(true);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol, &progress);
    ASSERT_TRUE(transfer.Write(EveryKind(), target, 0, 1));
    using Step = Recorder::Step;
    struct Group {
        UINT nCaption;
        int nEnd, nLast; // entries 1 to nLast
    };
    const Group groups[] = {
        {61594, 75, 75},  {61595, 31, 31}, {61596, 31, 31}, {61597, 31, 31}, {61598, 31, 31}, {61599, 31, 31},
        {61600, 8, 8},    {61601, 2, 2},   {61602, 8, 8},   {61703, 14, 15}, {61672, 1, 1},   {61673, 15, 31},
        {61674, 31, 31},  {61676, 15, 15}, {61675, 15, 15}, {61677, 15, 15}, {61678, 240, 240},
    };
    std::vector<Step> expected;
    int pos = 0;
    for (const Group& g : groups) {
        expected.push_back({caption(g.nCaption), pos, g.nEnd});
        for (int n = 1; n <= g.nLast; ++n)
            expected.push_back({caption(g.nCaption), n, g.nEnd});
        pos = g.nLast;
    }
    for (int k = 0; k < 1 + 5; ++k) // the data register values: the group, then its five frames
        expected.push_back({caption(61678), 240, 60});
    expected.push_back({caption(61680), 240, 1});
    for (int k = 0; k < 3; ++k) // the analog outputs' entry, the second value frame, the end
        expected.push_back({caption(61680), 1, 1});
    expected.push_back({caption(61605), 1, 40});
    for (int g = 0; g < 60; ++g)
        expected.push_back({caption(61605), g, 40});
    EXPECT_EQ(progress.steps, expected);
}

// The older relay's Write walks its own groups, for a blank program too (no line, no table record sent): the
// program lines 50, the timers to the HMI pages 15 each, the analog inputs 8, PWM 1, data links 8, and the 40
// glyphs at positions 0-39.
TEST_F(LadTransferTest, TheOlderWritesBarWalksItsGroupsForABlankProgram) {
    OlderRelay();
    OpenLink(true);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol, &progress);
    ASSERT_TRUE(transfer.Write(CLadProgram(), target, 0, 1));
    const std::pair<UINT, int> groups[] = {{61594, 50}, {61595, 15}, {61596, 15}, {61597, 15}, {61598, 15},
                                           {61599, 15}, {61600, 8},  {61601, 1},  {61602, 8}};
    std::vector<Recorder::Step> expected;
    int pos = 0;
    for (const auto& [id, n] : groups) {
        expected.push_back({caption(id), pos, n});
        for (int k = 1; k <= n; ++k)
            expected.push_back({caption(id), k, n});
        pos = n;
    }
    expected.push_back({caption(61605), pos, 40});
    for (int g = 0; g < 40; ++g)
        expected.push_back({caption(61605), g, 40});
    EXPECT_EQ(progress.steps, expected);
    EXPECT_EQ(transfer.Exchanges(), 40 + 2) << "the glyphs, PA and IW";
}

TEST_F(LadTransferTest, BlankProgramFrameCounts) {
    OpenLink(true);
    CLadProgram blank;
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol, &progress);
    const int before = m_relay.RequestCount();
    ASSERT_TRUE(transfer.Write(blank, target, 0, 1));
    // The version read, no line, no table record, six data register frames, the end, 60 glyphs, PA and IW.
    EXPECT_EQ(transfer.Exchanges(), 1 + 6 + 1 + 60 + 2);
    EXPECT_EQ(RequestsSince(before, transfer.Exchanges()), transfer.Exchanges());
    // Firmware 3.0 asks no version.
    target.strFirmware = "3.0";
    ASSERT_TRUE(transfer.Write(blank, target, 0, 1));
    EXPECT_EQ(transfer.Exchanges(), 6 + 1 + 60 + 2);
}

TEST_F(LadTransferTest, FunctionBlockModeRefusesTheLadderRecords) {
    OpenLink(true);
    m_relay.SetLadderMode(false);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol, &progress);
    m_relay.ClearLog();
    EXPECT_FALSE(transfer.Write(EveryKind(), target, 0, 1));
    // The version read and the first line frame; the refusal's text is shown and no other record is sent.
    EXPECT_EQ(transfer.Exchanges(), 2);
    EXPECT_FALSE(m_owner.messages.empty());
    for (const std::string& line : m_relay.Log()) {
        if (line.rfind("> ", 0) == 0) {
            EXPECT_TRUE(line.find("SRV") != std::string::npos || line.find("LW01") != std::string::npos) << line;
        }
    }
}

TEST_F(LadTransferTest, ReadCutOffMidwayFails) {
    OpenLink(true);
    relayemu::Fault fault;
    fault.kind = relayemu::FaultKind::NoReply;
    fault.count = -1;
    fault.match = "FRG";
    m_relay.InjectFault(fault);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol, &progress);
    CLadProgram scratch;
    ReadExtras extras;
    EXPECT_FALSE(transfer.Read(scratch, target, nullptr, extras));
}

} // namespace
} // namespace lad::transfer

namespace lad::transfer {
namespace {

class LadReadBarTest : public LadTransferTest {
protected:
    static std::string Caption(UINT nId) { return caption(nId); }
    // The steps shown under one caption.
    std::vector<Recorder::Step> StepsOf(UINT nId) const {
        std::vector<Recorder::Step> out;
        for (const Recorder::Step& s : progress.steps)
            if (s.caption == Caption(nId))
                out.push_back(s);
        return out;
    }
};

// The Read's bar: AS and MD ask 31 entries against an end of 30 (the bar stays full at the last); the system
// registers set the end 40 and leave the position where the analog outputs put it (1), for all five frames.
TEST_F(LadReadBarTest, TheReadsBarEndsAndTheRegistersKeepThePosition) {
    OpenLink(true);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol, &progress);
    ASSERT_TRUE(transfer.Write(EveryKind(), target, 0, 1));
    progress.steps.clear();
    CLadProgram scratch;
    ReadExtras extras;
    ASSERT_TRUE(transfer.Read(scratch, target, nullptr, extras));
    // Each step's caption and range come first, the bar where the step before left it (the shift register's
    // one entry, then AS's 31), then a position per entry.
    int before = 1;
    for (UINT id : {61665u, 61666u}) {
        const std::vector<Recorder::Step> steps = StepsOf(id);
        ASSERT_EQ(steps.size(), 32u) << id;
        EXPECT_EQ(steps[0], (Recorder::Step{Caption(id), before, 30})) << id;
        for (int n = 1; n <= 31; ++n)
            EXPECT_EQ(steps[(size_t)n], (Recorder::Step{Caption(id), n, 30})) << id;
        before = 31;
    }
    EXPECT_EQ(StepsOf(61681), (std::vector<Recorder::Step>{{Caption(61681), 1, 1}}));
    EXPECT_EQ(StepsOf(61678), std::vector<Recorder::Step>(5, {Caption(61678), 1, 40}));
}

// The Read's user glyphs: glyph g (0-59, asked as "UR" g + 5) sets the bar to its number g against an end of
// 60, as the Write's glyph group counts them; the older relay's 40 glyphs (asked as 5-44) go 0-39 of 40.
TEST_F(LadReadBarTest, TheReadsGlyphStepSetsTheBarToTheGlyphsNumber) {
    for (const bool bOlder : {false, true}) {
        SCOPED_TRACE(bOlder ? "2.5" : "3.1");
        const int glyphs = bOlder ? 40 : 60;
        if (bOlder)
            OlderRelay();
        OpenLink(true);
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        CLadTransfer transfer(protocol, &progress);
        progress.steps.clear();
        CLadProgram scratch;
        ReadExtras extras;
        ASSERT_TRUE(transfer.Read(scratch, target, nullptr, extras));
        std::vector<Recorder::Step> expected;
        for (int g = 0; g < glyphs; ++g)
            expected.push_back({Caption(61615), g, glyphs});
        EXPECT_EQ(StepsOf(61615), expected);
    }
}

// The Compare's read: the timers against an end of 50, AS and MD of 30, the system registers' end 40 with the
// position the analog outputs left.
TEST_F(LadReadBarTest, TheComparesBarEndsAndTheRegistersKeepThePosition) {
    OpenLink(true);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol, &progress);
    ASSERT_TRUE(transfer.Write(EveryKind(), target, 0, 1));
    progress.steps.clear();
    CLadProgram copy = image::MakeCompareCopy(EveryKind(), target.nModelCode);
    std::array<int, 20> regs{};
    ASSERT_TRUE(transfer.ReadForCompare(copy, target, regs));
    // The timers' caption and range come up with the bar where the 75 line frames left it.
    const std::vector<Recorder::Step> timers = StepsOf(61607);
    ASSERT_EQ(timers.size(), 32u);
    EXPECT_EQ(timers[0], (Recorder::Step{Caption(61607), 75, 50}));
    for (int n = 1; n <= 31; ++n)
        EXPECT_EQ(timers[(size_t)n], (Recorder::Step{Caption(61607), n, 50}));
    for (UINT id : {61665u, 61666u}) {
        const std::vector<Recorder::Step> steps = StepsOf(id);
        ASSERT_EQ(steps.size(), 32u) << id;
        EXPECT_EQ(steps.back(), (Recorder::Step{Caption(id), 31, 30})) << id;
    }
    EXPECT_EQ(StepsOf(61608).back(), (Recorder::Step{Caption(61608), 31, 31}));
    EXPECT_EQ(StepsOf(61678), std::vector<Recorder::Step>(5, {Caption(61678), 1, 40}));
}

// A Read whose program has no timer, counter, comparator or clock switch coil: each of those steps still
// shows its caption and range (31), asking nothing, and the bar stays where the 75 line frames left it.
TEST_F(LadReadBarTest, AStepWithNothingToAskStillShowsItsCaptionAndRange) {
    OpenLink(true);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol, &progress);
    ASSERT_TRUE(transfer.Write(EveryKind(), target, 0, 1));
    progress.steps.clear();
    m_relay.ClearLog();
    CLadProgram scratch;
    ReadExtras extras;
    ASSERT_TRUE(transfer.Read(scratch, target, UsageOfProgram, extras));
    for (UINT id : {61607u, 61608u, 61609u, 61610u})
        EXPECT_EQ(StepsOf(id), (std::vector<Recorder::Step>{{Caption(id), 75, 31}})) << id;
    for (const std::string& line : m_relay.Log())
        for (const char* letters : {"FRT", "FRC", "FRG", "FRR"})
            EXPECT_EQ(line.find(letters), std::string::npos) << line;
}

// The Compare of a project with lines of six cells reads its 50 line frames under the caption the window
// showed (none: an empty caption leaves it); four-cell lines show 61606.
TEST_F(LadReadBarTest, TheComparesSixCellLinesKeepTheCaption) {
    OpenLink(true);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol, &progress);
    CLadProgram wide;
    wide.m_bWideLines = 1;
    wide.SetGridGeometry();
    target.strFirmware = "3.51";
    m_owner.firmware = 3.51f;
    m_relay.SetFirmware("3.51");
    ASSERT_TRUE(transfer.Write(wide, target, 0, 1));
    progress.steps.clear();
    CLadProgram copy = image::MakeCompareCopy(wide, target.nModelCode);
    std::array<int, 20> regs{};
    ASSERT_TRUE(transfer.ReadForCompare(copy, target, regs));
    ASSERT_GE(progress.steps.size(), 50u);
    for (int k = 1; k <= 50; ++k)
        EXPECT_EQ(progress.steps[(size_t)k - 1], (Recorder::Step{"", k, 50})) << k;
    EXPECT_TRUE(StepsOf(61606).empty());
}

} // namespace
} // namespace lad::transfer
