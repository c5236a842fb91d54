// The Write, Read and Compare passes against a relay of firmware 2.5 (the older image) emulated in ladder edit
// mode, over loopback TCP and the pseudo-terminal: a program with every kind the older relay keeps written and
// read back, converted to the current layout; Compare finding nothing, then exactly the record changed; frame
// counts; the bytes after a short frame's ETX; a read cut off midway.
#include "lad/link/image/LadCompare.h"
#include "lad/link/image/LadImageOld.h"
#include "lad/link/transfer/LadTransfer.h"

#include "tests/common/link/LinkFixture.h"
#include "tests/lad/link/image/HandFrames.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace lad::transfer {
namespace {

using image::SetCell;
using image::SetEntry;

// Every kind an older relay keeps: links, coils, counters of modes 1 and 8, a clock switch of mode 3, an HMI
// page, the PWM entry and a data link, a glyph.
CLadProgram OlderKinds() {
    CLadProgram p;
    SetCell(p, 0, 0, "I01\x03");
    SetCell(p, 1, 0, "I02\x0D");
    p.m_links[p.CellOffset(1, 0) + 2] = 3;
    SetCell(p, 0, 1, "T01-");
    SetCell(p, 0, 3, "\x07Q01");
    SetCell(p, 1, 3, "\xE2M0F");
    SetCell(p, 2, 3, "\x07T01");
    SetCell(p, 3, 3, "\x07" "C02");
    SetCell(p, 4, 3, "\x07R03");
    SetCell(p, 199, 3, "\x07" "C01");
    SetEntry(p, LadTable::T, 1, {{1, 0x23}, {2, 0x12}, {3, 0x34}, {4, 'I'}, {5, 0x05}});
    SetEntry(p, LadTable::C, 1, {{1, 0x10}, {3, 0x12}, {8, 0x34}, {4, 'I'}, {5, 1}, {6, 'M'}, {7, 0x0F}});
    SetEntry(p, LadTable::C, 2, {{1, 0x82}, {8, 0x01}, {9, 0x23}, {2, 0x45}, {3, 0x67}, {6, 0x89}, {4, 0x01}, {7, 0x07}});
    SetEntry(p, LadTable::G, 3, {{1, 0x32}, {2, 0x01}, {3, 0x50}, {6, 0xF4}, {4, 0x0C}});
    SetEntry(p, LadTable::R, 3, {{1, 0x30}, {2, 0x24}, {3, 0x12}, {4, 0x31}, {5, 0x08}, {6, 0x01}, {7, 0x23}});
    SetEntry(p, LadTable::R, 4, {{1, 0x20}, {2, 3}, {3, 5}, {4, 0x31}, {5, 0x08}, {7, 0x23}});
    SetEntry(p, LadTable::H, 2, {{1, 0x10}});
    std::memcpy(p.m_hmiPages[2], "HELLO", 5);
    SetEntry(p, LadTable::A, 2, {{1, 0x01}, {2, 0x23}, {3, 0x10}, {4, 0x45}});
    SetEntry(p, LadTable::P, 1, {{1, 0x12}, {2, 1}, {3, 0x23}, {50, 'I'}, {51, 3}});
    SetEntry(p, LadTable::L, 1, {{1, 0x21}, {2, 'Q'}, {3, 0x0A}, {4, 0x10}});
    p.m_tbl60x32[0][0] = 0x80;
    p.m_tbl60x32[39][31] = 0x01;
    return p;
}

class OlderTransferTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        g_link.SetProgram(RelayProgram::Lad);
        m_relay.SetLadderMode(true);
        m_relay.SetFirmware("2.5");
        m_owner.firmware = 2.5f;
        target.used = image::BlockUsage::All();
        target.nModelCode = 0x24;
        target.strFirmware = "2.50";
    }

    image::ImageTarget target;
};

// The bytes a short frame leaves after its ETX up to its command's request length: clock switches outside
// mode 3 (24 of 27), HMI pages (62 of 78), the PWM entry (103 of 121).
size_t PaddingOf(const std::vector<image::ImageFrame>& frames) {
    size_t n = 0;
    for (const image::ImageFrame& f : frames)
        n += (size_t)relaytables::RequestLength(RelayProgram::Lad, f.nCommand) - f.bytes.size();
    return n;
}

TEST_F(OlderTransferTest, WriteThenReadGivesBackWhatTheImageCarries) {
    for (bool tcp : {true, false}) {
        SCOPED_TRACE(tcp ? "tcp" : "pty");
        OpenLink(tcp);
        m_relay.With([](relayemu::RelayState& st) { st.image.clear(); });
        const size_t noiseBefore = m_relay.NoiseBytes();
        const CLadProgram program = OlderKinds();
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        CLadTransfer transfer(protocol);
        ASSERT_TRUE(transfer.Write(program, target, 0x1234, 1));
        EXPECT_TRUE(m_owner.messages.empty());
        // No version read, no data register, analog output or end frame: the older image's frames, PA and IW.
        const auto frames = image::CLadOldImageWriter(program, target).BuildAll();
        EXPECT_EQ(transfer.Exchanges(), (int)frames.size() + 2);
        EXPECT_EQ(m_relay.NoiseBytes() - noiseBefore, PaddingOf(frames));

        CLadProgram scratch;
        ReadExtras extras;
        ASSERT_TRUE(transfer.Read(scratch, target, nullptr, extras));
        for (int line = 0; line < 200; ++line)
            for (int c = 0; c < 4; ++c) {
                const int at = program.CellOffset(line, c);
                ASSERT_EQ(std::string(scratch.m_cells + at, 4), std::string(program.m_cells + at, 4))
                    << "line " << line << " cell " << c;
            }
        EXPECT_EQ(std::memcmp(scratch.m_links, program.m_links, 4800), 0);
        for (LadTable t : {LadTable::T, LadTable::C, LadTable::G, LadTable::R, LadTable::L, LadTable::P}) {
            for (int n = 1; n <= image::TableEntries(t); ++n) {
                const BYTE* want = image::EntryBytes(program, t, n);
                const BYTE* got = image::EntryBytes(scratch, t, n);
                // A comparator's record carries its mode alone: the Read gives it no option (low nibble 0).
                for (int k = 1; k < image::TableStride(t); ++k)
                    ASSERT_EQ(got[k], t == LadTable::G && k == 1 && n <= 15 ? BYTE(want[k] & 0xF0) : want[k])
                        << "table " << int(t) << " entry " << n << " byte " << k;
            }
        }
        EXPECT_EQ(std::memcmp(image::EntryBytes(scratch, LadTable::A, 2), image::EntryBytes(program, LadTable::A, 2), 5),
                  0);
        EXPECT_EQ(image::EntryBytes(scratch, LadTable::H, 2)[1], 0x10);
        EXPECT_EQ(std::memcmp(scratch.m_hmiPages[2], "HELLO       ", 12), 0);
        EXPECT_EQ(std::memcmp(scratch.m_tbl60x32, program.m_tbl60x32, 40 * kGlyphBytes), 0);
        EXPECT_FALSE(extras.bWideLines);
        g_link.Close();
    }
}

TEST_F(OlderTransferTest, ReadAsksTheOlderRequestsInOrder) {
    OpenLink(true);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol);
    CLadProgram scratch;
    ReadExtras extras;
    m_relay.ClearLog();
    ASSERT_TRUE(transfer.Read(scratch, target, nullptr, extras));
    // 50 line frames, 15 each of T, C, G, R, H, eight analog inputs, the PWM entry, eight data links, 40
    // glyphs, "SR" and "XR".
    EXPECT_EQ(transfer.Exchanges(), 50 + 5 * 15 + 8 + 1 + 8 + 40 + 2);
    std::vector<std::string> requests;
    for (const std::string& line : m_relay.Log())
        if (line.rfind("> ", 0) == 0)
            requests.push_back(line);
    ASSERT_EQ((int)requests.size(), transfer.Exchanges());
    EXPECT_NE(requests[0].find("LR01"), std::string::npos) << requests[0];
    EXPECT_NE(requests[49].find("LR50"), std::string::npos) << requests[49];
    EXPECT_NE(requests[50].find("FRT01"), std::string::npos) << requests[50];
    EXPECT_NE(requests[64].find("FRT0F"), std::string::npos) << requests[64];
    EXPECT_NE(requests[125].find("AR1"), std::string::npos) << requests[125];
    EXPECT_NE(requests[133].find("FRP01"), std::string::npos) << requests[133];
    EXPECT_NE(requests[142].find("UR05"), std::string::npos) << requests[142];
    EXPECT_NE(requests[181].find("UR2C"), std::string::npos) << requests[181];
    // A relay never written reads as a new program, its comparators without the option their record does not
    // carry.
    CLadProgram fresh;
    image::EntryBytes(fresh, LadTable::G, 1)[1] &= 0xF0;
    for (LadTable t : {LadTable::T, LadTable::C, LadTable::G, LadTable::R, LadTable::P, LadTable::L})
        EXPECT_EQ(std::memcmp(image::EntryBytes(scratch, t, 1), image::EntryBytes(fresh, t, 1),
                              (size_t)image::TableStride(t)),
                  0)
            << int(t);
    // Without the PWM and data link bits neither is asked.
    target.nModelCode = 0;
    ASSERT_TRUE(transfer.Read(scratch, target, nullptr, extras));
    EXPECT_EQ(transfer.Exchanges(), 50 + 5 * 15 + 8 + 40 + 2);
}

TEST_F(OlderTransferTest, WriteThenCompareFindsExactlyTheChange) {
    for (bool tcp : {true, false}) {
        SCOPED_TRACE(tcp ? "tcp" : "pty");
        OpenLink(tcp);
        CLadProgram program = OlderKinds();
        CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
        CLadTransfer transfer(protocol);
        ASSERT_TRUE(transfer.Write(program, target, 0, 1));

        auto compare = [&](const CLadProgram& project) {
            CLadProgram copy = image::MakeCompareCopy(project);
            std::array<int, 20> regs{};
            EXPECT_TRUE(transfer.ReadForCompare(copy, target, regs));
            return image::CompareWithRelay(project, copy, image::TakesOlderImage(target.strFirmware));
        };
        EXPECT_EQ(compare(program), std::vector<image::CompareDiff>{});
        // 50 line frames and 15 each of T, C, G, R, H, the PWM entry and 8 data links: no glyph, no register.
        EXPECT_EQ(transfer.Exchanges(), 50 + 5 * 15 + 1 + 8);

        using image::CompareDiff;
        struct Change {
            const char* name;
            std::function<void(CLadProgram&)> apply;
            CompareDiff diff;
        };
        const std::vector<Change> changes = {
            {"contact", [](CLadProgram& c) { c.m_cells[c.CellOffset(0, 1) + 2] = '2'; }, {0, 1, image::kDiffContact}},
            {"coil number", [](CLadProgram& c) { c.m_cells[c.CellOffset(0, 3) + 3] = '2'; }, {0, 3, image::kDiffCoil}},
            {"timer preset", [](CLadProgram& c) { image::EntryBytes(c, LadTable::T, 1)[3] = 0x35; },
             {2, 3, image::kDiffParameter}},
            {"counter of mode 8", [](CLadProgram& c) { image::EntryBytes(c, LadTable::C, 2)[9] = 0x24; },
             {3, 3, image::kDiffParameter}},
            {"clock switch of mode 3", [](CLadProgram& c) { image::EntryBytes(c, LadTable::R, 3)[7] = 0x22; },
             {4, 3, image::kDiffParameter}},
            {"link", [](CLadProgram& c) { c.m_links[c.CellOffset(1, 0) + 2] = 0; }, {1, 0, image::kDiffLink}},
        };
        for (const Change& ch : changes) {
            SCOPED_TRACE(ch.name);
            CLadProgram changed = program;
            ch.apply(changed);
            EXPECT_EQ(compare(changed), std::vector<CompareDiff>{ch.diff});
        }
        g_link.Close();
    }
}

TEST_F(OlderTransferTest, ReadCutOffMidwayFailsAndKeepsNothing) {
    OpenLink(true);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol);
    ASSERT_TRUE(transfer.Write(OlderKinds(), target, 0, 1));
    relayemu::Fault fault;
    fault.kind = relayemu::FaultKind::NoReply;
    fault.count = -1;
    fault.match = "FRG";
    m_relay.InjectFault(fault);
    CLadProgram scratch;
    ReadExtras extras;
    EXPECT_FALSE(transfer.Read(scratch, target, nullptr, extras));
    // Nothing after the comparators was asked.
    for (const std::string& line : m_relay.Log())
        EXPECT_EQ(line.find("FRR"), std::string::npos) << line;
}

// An older relay's HMI page whose rows hold value fields near the row end: the Read converts them as an old
// project file's are (the same rows, the same results, worked by hand): a field marker that the widening of
// the field before it moved to byte 11 has an empty range, and nothing moves. '@' stands for the marker 0xF2.
std::string Markers(std::string row) {
    std::replace(row.begin(), row.end(), '@', '\xF2');
    return row;
}

TEST_F(OlderTransferTest, ReadConvertsHmiFieldsAtTheRowEnd) {
    OpenLink(true);
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol);
    ASSERT_TRUE(transfer.Write(OlderKinds(), target, 0, 1));
    // The kept record: "H02", the entry's digit, then four rows of 12 bytes.
    std::optional<std::string> record = m_relay.Record("FRH02");
    ASSERT_TRUE(record.has_value());
    ASSERT_EQ(record->size(), 4u + 48u);
    const std::string rows[4] = {"@Ixxxxxxxx@M", "@Ixxxxxxxx@A", "abcdefghi@A7", "abcdefghij@I"};
    for (int r = 0; r < 4; ++r)
        record->replace(4 + 12 * (size_t)r, 12, Markers(rows[r]));
    m_relay.SetRecord("FRH02", *record);

    CLadProgram scratch;
    ReadExtras extras;
    ASSERT_TRUE(transfer.Read(scratch, target, nullptr, extras));
    const std::string expected[4] = {"@I0xxxxxxxx@M0  ", "@I0xxxxxxxx@A0 #", "abcdefghi@A07#  ",
                                     "abcdefghij@I0   "};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(scratch.m_hmiPages[2]) + 16 * r, 16),
                  Markers(expected[r]))
            << "row " << r;
}

TEST_F(OlderTransferTest, TheNewerRelayRefusesTheOlderLines) {
    // A relay above 2.5 takes no older line frame: the write stops at the first frame with its text shown.
    OpenLink(true);
    m_relay.SetFirmware("3.1");
    CRelayProtocol protocol(RelayProgram::Lad, &m_owner);
    CLadTransfer transfer(protocol);
    EXPECT_FALSE(transfer.Write(OlderKinds(), target, 0, 1));
    EXPECT_EQ(transfer.Exchanges(), 1);
    EXPECT_FALSE(m_owner.messages.empty());
}

} // namespace
} // namespace lad::transfer
