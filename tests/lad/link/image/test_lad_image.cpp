// The ladder program's relay image (newer relays): each record kind's frame against bytes assembled by hand from
// its layout, the replies assembled by hand against the bytes they decode to, and a program with every kind
// written and decoded back.
#include "lad/link/image/LadImage.h"
#include "lad/link/image/LadCompare.h"

#include "tests/lad/link/image/HandFrames.h"

#include "common/link/RelayTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace lad::image {
namespace {


struct ImageTest : ::testing::Test {
    CLadProgram program;
    ImageTarget target;
    void SetUp() override {
        // With every entry marked used, only an entry's content decides whether it is sent, until
        // a test clears one entry's flag; model code 0x24 lets PWM entries go, since a test that
        // drops it to 0x20 sees them vanish.
        target.used = BlockUsage::All();
        target.nModelCode = 0x24;
    }
    // Builds a new writer on each call and keeps only the bytes, so a change to program or target
    // made just before the call is already in the frame.
    std::string Entry(LadTable t, int n) { return CLadImageWriter(program, target).BuildEntry(t, n).bytes; }
};

// ---- line frames

TEST_F(ImageTest, BlankGridSendsNoLineFrame) {
    // A fresh program's grid yields no line frame at all.
    EXPECT_TRUE(CLadImageWriter(program, target).BuildLineFrames().empty());
    // The geometry is recomputed for six-cell lines before BlankGrid, and the blanked wide grid
    // sends nothing either.
    program.m_bWideLines = 1;
    program.SetGridGeometry();
    program.BlankGrid();
    EXPECT_TRUE(CLadImageWriter(program, target).BuildLineFrames().empty());
}

TEST_F(ImageTest, FourCellFrameWithLinkDigitFive) {
    // Lines 4-7 are frame 2. Line 5 and line 7 are joined to the line above in the first column.
    SetCell(program, 4, 0, "I01-");
    SetCell(program, 5, 0, "I02\x0D");
    SetCell(program, 6, 0, "X03 ");
    SetCell(program, 7, 0, "M1F\x05");
    SetCell(program, 4, 3, "\x07Q01");
    SetCell(program, 5, 3, "\xE2Q02");
    SetCell(program, 6, 3, "PM03");
    SetCell(program, 7, 3, "PI01");
    const auto frames = CLadImageWriter(program, target).BuildLineFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].nCommand, kCmdLines4);
    const std::string blanks(12, ' ');
    // The 67 bytes: header 0-4, "LW02" at 5, column 0's twelve text bytes and link digit at 9-21,
    // columns 1 and 2 at 22 and 35 as blank texts with digit 0, and the four coils at 48-63. The
    // coil codes trace as 0x07 to '1', 0xE2 to '2', "PM03" to "4M03", while "PI01" goes as it
    // stands.
    const std::string expected = Hand(67, {{5, "LW02"},
                                           {9, "I01I02X03M1F5"},
                                           {22, blanks + "0"},
                                           {35, blanks + "0"},
                                           {48, "1Q012Q024M03PI01"}});
    EXPECT_EQ(Show(frames[0].bytes), Show(expected));
}

// Six-cell lines send one 93-byte frame with command kCmdLines6 and "lW" in place of "LW"; column
// 5 holds the coil.
TEST_F(ImageTest, SixCellFrameWithLinkDigitF) {
    program.m_bWideLines = 1;
    program.SetGridGeometry();
    // Every cell starts as blanks, so only column 4 and the one coil carry content.
    std::memset(program.m_cells, ' ', sizeof program.m_cells);
    for (int line = 0; line < 4; ++line)
        SetCell(program, line, 4, "I0A\x05");
    SetCell(program, 0, 5, "\xE3M10");
    const auto frames = CLadImageWriter(program, target).BuildLineFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].nCommand, kCmdLines6);
    const std::string blanks(12, ' ');
    // Columns 0-3 take 13 bytes each from 9, column 4 fills 61-73, and the coil 0xE3 goes as '3'
    // at 74, with the three other lines' coils blank up to 89.
    const std::string expected =
        Hand(93, {{5, "lW01"},
                  {9, blanks + "0" + blanks + "0" + blanks + "0" + blanks + "0" + "I0AI0AI0AI0AF"},
                  {74, "3M10" + std::string(12, ' ')}});
    EXPECT_EQ(Show(frames[0].bytes), Show(expected));
}

// ---- table records, one case a kind and form

TEST_F(ImageTest, TableRecordsByHand) {
    // Byte 1 splits into nibbles: 0x23 goes as mode "02" and digit '3'; 'I' with 0x05 as "I05";
    // bytes 2-3, 0x12 0x34, as "01234" with five zeros after.
    SetEntry(program, LadTable::T, 3, {{1, 0x23}, {2, 0x12}, {3, 0x34}, {4, 'I'}, {5, 0x05}});
    SetEntry(program, LadTable::T, 4, {{1, 0x11}, {2, 0xE0}, {3, 0}, {4, ' '}, {5, ' '}});
    // Mode 1: input from bytes 4-5 as "I01", output from 6-7 as "M1F", and the value from bytes 2,
    // 3 and 8 (0x00 0x12 0x34) as "0001234".
    SetEntry(program, LadTable::C, 1, {{1, 0x10}, {2, 0x00}, {3, 0x12}, {8, 0x34}, {4, 'I'}, {5, 1}, {6, 'M'}, {7, 0x1F}});
    // Mode 7 (0x73) sends its input as "I03" from the low nibble and the 'L' 'o' pair in bytes 6-7
    // as three blanks; the mode-7 decode below reverses both.
    SetEntry(program, LadTable::C, 2, {{1, 0x73}, {2, 0xB1}, {3, 0}, {8, 0}, {6, 'L'}, {7, 'o'}});
    // Mode 8 has its own command 75 and a 37-byte record: byte 8 of 0x01 makes the first group the
    // value "00123", so the extra byte set below appears nowhere in the frame; bytes 2, 3 and 6
    // give "0456789".
    SetEntry(program, LadTable::C, 3, {{1, 0x82}, {8, 0x01}, {9, 0x23}, {2, 0x45}, {3, 0x67}, {6, 0x89},
                                        {4, 0xA0}, {5, 3}, {7, 0x07}});
    program.m_tblC[kCounterExtraBase + 3] = 0x99;
    SetEntry(program, LadTable::G, 2, {{1, 0x3A}, {2, 0x01}, {3, 0x50}, {4, 0x01}, {5, 0x02}, {6, 0xF6}, {7, 0x12}});
    // The last four bytes of a clock switch go as BCD pairs: 0x08 0x30 0x17 0x00 become
    // "08301700", and the next entry's 0x31 0x08 0x00 0x23 become "31080023".
    SetEntry(program, LadTable::R, 1, {{1, 0x10}, {2, 1}, {3, 7}, {4, 0x08}, {5, 0x30}, {6, 0x17}, {7, 0x00}});
    SetEntry(program, LadTable::R, 2, {{1, 0x30}, {2, 0x24}, {3, 0x12}, {4, 0x31}, {5, 0x08}, {6, 0x00}, {7, 0x23}});
    SetEntry(program, LadTable::R, 3, {{1, 0x40}, {2, 3}, {3, 7}, {4, 0x07}, {5, 0x15}, {6, 0x44}, {7, 0x30}});
    // Byte 1 of 0x10 with 0x00 0x12 goes as the constant "0-00012": '0' for a constant, '-' from
    // the high nibble 1, then the low nibble and the BCD pair, so −12.
    SetEntry(program, LadTable::AS, 1, {{1, 0x10}, {2, 0x00}, {3, 0x12}, {4, 0x40}, {5, 0x03}, {10, 1}, {11, 0x2A}});
    SetEntry(program, LadTable::MD, 1, {{1, 0x80}, {2, 0xF0}, {7, 0x05}, {8, 0x43}, {9, 0x21}, {10, 2}, {11, 1}});
    SetEntry(program, LadTable::PI, 1, {{1, 0x13}, {8, 0x60}, {9, 0x02}, {11, 0x01}, {12, 0x23}, {13, 0x45}});
    SetEntry(program, LadTable::MX, 1, {{1, 0x12}, {14, 'M'}, {15, 0x01}, {2, 0x01}});
    SetEntry(program, LadTable::AR, 1, {{1, 0x30}, {23, 'I'}, {24, 2}, {11, 0x70}, {12, 0x01}, {20, 0x10}, {21, 0x12},
                                         {27, 1}, {28, 5}});
    // The same constant form: 0x11 0x00 0x12 goes as "0-10012", that is −10012, the low nibble
    // giving the ten-thousands.
    SetEntry(program, LadTable::DR, 5, {{1, 0x11}, {2, 0x00}, {3, 0x12}});
    // Byte 1 of 0x21 goes low nibble first as "12"; 'Q' and 0x0A as "Q0A"; byte 4 as the hex pair
    // "10".
    SetEntry(program, LadTable::L, 1, {{1, 0x21}, {2, 'Q'}, {3, 0x0A}, {4, 0x10}});
    SetEntry(program, LadTable::Shift, 1, {{1, 3}, {2, 'M'}, {3, 0x10}, {4, 'I'}, {5, 0x02}});
    SetEntry(program, LadTable::MU, 2, {{1, 0x20}, {2, 0x01}, {3, 0x23}, {4, 0x45}, {6, 0x0C}, {8, 0x03}, {9, 0x7F}});
    SetEntry(program, LadTable::MU, 3, {{1, 0x10}, {2, 0x80}, {3, 0x2B}, {6, 1}, {8, 0}, {9, 1}});
    // The analog frame puts the entry number as a single digit after "AW", so entry 2 reads
    // "AW2123-45"; byte 3 of 0x10 is the '-'.
    SetEntry(program, LadTable::A, 2, {{1, 0x01}, {2, 0x23}, {3, 0x10}, {4, 0x45}});
    SetEntry(program, LadTable::P, 2, {{1, 0x20}, {2, 0x00}, {3, 0x12}, {4, 0x34}, {5, 0xB2}, {6, 0}, {7, 0}});

    // Each case holds the command and the whole frame; lengths run from 17 to 70, and the counter
    // table alone uses two commands, by mode.
    const struct {
        LadTable table;
        int n;
        int command;
        std::string expected;
    } cases[] = {
        {LadTable::T, 3, 73, Hand(29, {{5, "FWT03"}, {10, "023I05"}, {16, "0123400000"}})},
        {LadTable::T, 4, 73, Hand(29, {{5, "FWT04"}, {10, "011   1T100"}})}, // timer 16 as reference
        {LadTable::C, 1, 74, Hand(28, {{5, "FWC01"}, {10, "01I01M1F0001234"}, {25, ""}})},
        {LadTable::C, 2, 74, Hand(28, {{5, "FWC02"}, {10, "07I03   1T01000"}})},
        {LadTable::C, 3, 75, Hand(37, {{5, "FWC03"}, {10, "08I02"}, {15, "00123"}, {20, "0456789"}, {27, "1DR0700"}})},
        {LadTable::G, 2, 76, Hand(31, {{5, "FWG02"}, {10, "03A"}, {13, "1AT01"}, {18, "01202"}, {23, "00150"}})},
        {LadTable::R, 1, 77, Hand(27, {{5, "FWR01"}, {10, "01"}, {12, "0100"}, {16, "08301700"}})},
        {LadTable::R, 2, 77, Hand(27, {{5, "FWR02"}, {10, "03"}, {12, "2412"}, {16, "31080023"}})},
        {LadTable::R, 3, 77, Hand(27, {{5, "FWR03"}, {10, "04"}, {12, "0000"}, {16, "07150030"}})},
        {LadTable::AS, 1, 119,
         Hand(38, {{5, "GWAS01"}, {11, "0-00012"}, {18, "1T030"}, {25, "0000000"}, {32, "M2A"}})},
        {LadTable::MD, 1, 119,
         Hand(38, {{5, "GWMD01"}, {11, "1DRF000"}, {18, "0000001"}, {25, "0054321"}, {32, "N01"}})},
        {LadTable::PI, 1, 120,
         Hand(56, {{5, "GWPI01"}, {11, "3"}, {26, "1AT02 "}, {32, "012345"}, {38, "000001"}, {44, "000001"},
                   {50, "   "}})},
        {LadTable::MX, 1, 121, Hand(49, {{5, "GWMX01"}, {11, "2M01   0010000"}})},
        {LadTable::AR, 1, 122,
         Hand(70, {{5, "GWAR01"}, {11, "2I02   "}, {32, "0001000"}, {39, "1AQ010"}, {45, "000010"}, {51, "000100"}, {57, "0-01200"},
                   {64, "M05"}})},
        {LadTable::DR, 5, 129, Hand(21, {{5, "GWDR05"}, {11, "0-10012"}})},
        {LadTable::L, 1, 81, Hand(20, {{5, "FWL01"}, {10, "12Q0A10"}})},
        {LadTable::Shift, 1, 118, Hand(20, {{5, "FWS01"}, {10, "I023M10"}})},
        {LadTable::MU, 2, 141, Hand(31, {{5, "GWMU02"}, {11, "020037F"}, {18, "13039"}, {23, "0000C"}})},
        {LadTable::MU, 3, 141, Hand(31, {{5, "GWMU03"}, {11, "0100001"}, {18, "0002B"}, {26, "01"}})},
        {LadTable::A, 2, 62, Hand(17, {{5, "AW2123-45"}})},
        {LadTable::P, 2, 117, Hand(26, {{5, "FWP02"}, {10, "22"}, {12, "01234"}, {17, "1T020 "}})},
    };
    // A new writer for every case; a failure names the table by its enum value and the entry.
    for (const auto& c : cases) {
        const ImageFrame f = CLadImageWriter(program, target).BuildEntry(c.table, c.n);
        EXPECT_EQ(f.nCommand, c.command) << (int)c.table << " " << c.n;
        EXPECT_EQ(Show(f.bytes), Show(c.expected)) << (int)c.table << " " << c.n;
    }
}

// Mode 1 (0x13) sends a 121-byte record: eight 12-character groups from 22, the entry's 6-byte
// groups starting at byte 2.
TEST_F(ImageTest, PwmModeOneRecord) {
    BYTE* e = EntryBytes(program, LadTable::P, 1);
    e[1] = 0x13;
    e[50] = 'I', e[51] = 1;
    BYTE* g2 = e + 2 + 6;
    // Group 1 holds the value 0x00 0x12 0x34 and the counter reference 0xC2, going out as "1C02"
    // then "00001234"; the all-zero groups still go as "000000000001".
    g2[0] = 0, g2[1] = 0x12, g2[2] = 0x34; // the second slot
    g2[3] = 0xC2, g2[4] = 0, g2[5] = 0;    // the first slot: counter 2
    std::vector<std::pair<int, std::string>> parts = {{5, "FWP01"}, {10, "113I01      "}};
    for (int g = 0; g < 8; ++g)
        parts.push_back({22 + 12 * g, g == 1 ? "1C0200001234" : "000000000001"});
    EXPECT_EQ(Show(Entry(LadTable::P, 1)), Show(Hand(121, parts)));
}

// HMI page 3 is 64 bytes, so the frame is 11 + 64 + 3 = 78 bytes; byte 1 of 0x20 of entry 3 gives
// the '2' after "FWH03".
TEST_F(ImageTest, HmiPageFieldsByFirmware) {
    BYTE* page = program.m_hmiPages[3];
    std::memset(page, ' ', 64);
    std::memcpy(page, "AB", 2);
    page[2] = 0; // a zero after a letter goes out as a blank
    page[16] = 0xF1;
    page[17] = 'W';
    page[32] = 0xFF;
    page[33] = 0; // a zero after 0xFF stays
    SetEntry(program, LadTable::H, 3, {{1, 0x20}});
    auto expected = [&](bool bOld) {
        std::string bytes(reinterpret_cast<const char*>(page), 64);
        bytes[2] = ' ';
        // At firmware 3.09 the six bytes from 16, where 0xF1 and 'W' sit, go as blanks; at 3.10
        // they go as stored.
        if (bOld)
            bytes.replace(16, 6, 6, ' ');
        return Hand(78, {{5, "FWH032"}, {11, bytes}});
    };
    target.strFirmware = "3.09";
    EXPECT_EQ(Show(Entry(LadTable::H, 3)), Show(expected(true)));
    target.strFirmware = "3.10";
    EXPECT_EQ(Show(Entry(LadTable::H, 3)), Show(expected(false)));
}

TEST_F(ImageTest, DataRegistersAnalogOutputsEndAndGlyph) {
    // sysRegs is indexed by register minus 202, so register 208 sits at 6.
    target.sysRegs[208 - 202] = -12;
    target.sysRegs[209 - 202] = 123456;
    target.sysRegs[211 - 202] = 7;
    CLadImageWriter w(program, target);
    // The frame from 208 (0xD0, hence "DRD0") carries four six-character fields: −12 as "-00012",
    // 123456 keeps only its low five digits as "023456", the unset 210 as zeros, and 7 as
    // "000007".
    EXPECT_EQ(Show(w.BuildDataRegisterFrame(208).bytes),
              Show(Hand(40, {{5, "HWDRD004"}, {13, "-00012023456000000000007"}})));
    // With no analog output entry set, no frame goes.
    EXPECT_TRUE(w.BuildAnalogOutputs().empty());
    SetEntry(program, LadTable::AQ, 2, {{1, 0x80}, {2, 0x07}});
    SetEntry(program, LadTable::AQ, 4, {{1, 0x01}, {2, 0x23}, {3, 0x45}});
    const auto aq = w.BuildAnalogOutputs();
    ASSERT_EQ(aq.size(), 1u);
    // Entries 2 and 4 fill the second and fourth 7-byte slots of one "PWAQ0104" frame; the empty
    // entries 1 and 3 go as "0000000".
    EXPECT_EQ(Show(aq[0].bytes),
              Show(Hand(44, {{5, "PWAQ0104"}, {13, "0000000"}, {20, "1DR0700"}, {27, "0000000"}, {34, "0012345"}})));
    EXPECT_EQ(Show(w.BuildEnd().bytes), Show(Hand(10, {{5, "EW"}})));
    program.m_tbl60x32[59][0] = 0x80; // the top-left dot
    // The top-left dot, 0x80 in byte 0, travels as "01" in the first pair; the other 31 bytes stay
    // zero.
    EXPECT_EQ(Show(w.BuildGlyph(59).bytes), Show(Hand(76, {{5, "UW40"}, {9, "01" + std::string(62, '0')}})));
}

TEST_F(ImageTest, DefaultsAndUsedFlagsDecideWhatIsSent) {
    // One writer serves the whole test and still reflects each later change to program and target,
    // so it reads them on every build.
    CLadImageWriter w(program, target);
    // A fresh program: only the PWM entries in a mode other than 1 (none here), HMI pages with text (none).
    EXPECT_TRUE(w.BuildTable(LadTable::T).empty());
    // Byte 2 of 5 alone makes timer 1 count as content.
    SetEntry(program, LadTable::T, 1, {{2, 0x05}});
    EXPECT_EQ(w.BuildTable(LadTable::T).size(), 1u);
    target.used.Set(LadTable::T, 1, false);
    EXPECT_TRUE(w.BuildTable(LadTable::T).empty());
    // PWM in mode 2 goes even unused; without the model's PWM bit nothing.
    SetEntry(program, LadTable::P, 1, {{1, 0x20}});
    target.used.Set(LadTable::P, 1, false);
    EXPECT_EQ(w.BuildTable(LadTable::P).size(), 1u);
    target.nModelCode = 0x20;
    EXPECT_TRUE(w.BuildTable(LadTable::P).empty());
    // Four analog channels up to firmware 1.6.
    SetEntry(program, LadTable::A, 6, {{4, 0x01}});
    target.strFirmware = "1.6";
    EXPECT_TRUE(w.BuildTable(LadTable::A).empty());
    target.strFirmware = "1.7";
    EXPECT_EQ(w.BuildTable(LadTable::A).size(), 1u);
}

TEST_F(ImageTest, EveryFrameHasItsCommandsRequestLength) {
    // A program with a record of every kind: each frame is as long as the exchange's table says.
    SetCell(program, 0, 0, "I01-");
    SetEntry(program, LadTable::T, 1, {{2, 5}});
    SetEntry(program, LadTable::C, 1, {{2, 5}});
    SetEntry(program, LadTable::C, 2, {{1, 0x81}});
    SetEntry(program, LadTable::G, 1, {{2, 5}});
    SetEntry(program, LadTable::R, 1, {{4, 5}});
    SetEntry(program, LadTable::H, 1, {{1, 0x10}});
    SetEntry(program, LadTable::A, 1, {{4, 5}});
    SetEntry(program, LadTable::P, 1, {{3, 5}});
    SetEntry(program, LadTable::P, 2, {{1, 0x20}});
    SetEntry(program, LadTable::L, 1, {{3, 5}});
    SetEntry(program, LadTable::MU, 1, {{6, 5}});
    SetEntry(program, LadTable::Shift, 1, {{3, 5}});
    for (LadTable t : {LadTable::AS, LadTable::MD, LadTable::PI, LadTable::MX, LadTable::AR, LadTable::DR})
        SetEntry(program, t, 1, {{2, 5}});
    SetEntry(program, LadTable::AQ, 1, {{2, 5}});
    // Every table and both PWM modes are present, so the order covers each command the writer
    // sends.
    const auto frames = CLadImageWriter(program, target).BuildAll();
    std::vector<int> commands;
    for (const ImageFrame& f : frames) {
        // Each frame must be exactly as long as the relay tables give for its command.
        EXPECT_EQ((int)f.bytes.size(), relaytables::RequestLength(RelayProgram::Lad, f.nCommand)) << f.nCommand;
        // Consecutive frames of one command count once, so 140 appearing twice means the data
        // register frames come in two runs with a 131 frame between.
        if (commands.empty() || commands.back() != f.nCommand)
            commands.push_back(f.nCommand);
    }
    const std::vector<int> order = {72, 73, 74, 75, 76, 77, 79, 62, 80, 117, 81, 141, 118, 119, 120, 121, 122, 129,
                                    140, 131, 140, 4, 65};
    EXPECT_EQ(commands, order);
    // Six data register frames, the end record and sixty glyphs, whatever the tables hold.
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const ImageFrame& f) { return f.nCommand == 140; }), 6);
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const ImageFrame& f) { return f.nCommand == 65; }), 60);
}

// ---- replies by hand

// The link digit of a line frame's first column (reply position 21), as the Read decodes the frame: bit 8 is
// the frame's first line, 1 its last; a set bit joins its line to the line above.
TEST(LadImageDecode, LinkDigits) {
    // L is the byte length of a narrow line, so cells[k * L + 3] is the fourth byte of line k's
    // first cell and links[k * L + 2] its link byte.
    const int L = kNarrowLineBytes;
    char cells[kCellPlaneBytes];
    char links[kCellPlaneBytes] = {};
    std::memset(cells, 0, sizeof cells);
    // Blank cell texts in every column, no links in columns 1 and 2, the coils blank.
    auto frame = [](char digit) {
        return Hand(67, {{9, std::string(12, ' ') + digit},
                         {22, std::string(12, ' ') + "0"},
                         {35, std::string(12, ' ') + "0"},
                         {48, std::string(16, ' ')}});
    };
    // '9' in the first frame (8 and 1): line 0 joined upwards, with no line above to touch; line 3 joined to
    // line 2 (3 above, 0x0D on the joined line).
    DecodeLineFrame(frame('9'), 1, L, cells, links);
    const char nine[4] = {0x0D, 0, 3, 0x0D};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(cells[k * L + 3], nine[k]) << k;
        EXPECT_EQ(links[k * L + 2], k == 0 || k == 3 ? 3 : 0) << k;
    }
    // 'F' in frame 2: lines 4-7 joined; the line above (3) holds 0x0D and becomes 5.
    DecodeLineFrame(frame('F'), 2, L, cells, links);
    EXPECT_EQ(cells[3 * L + 3], 5);
    const char run[4] = {5, 5, 5, 0x0D};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(cells[(4 + k) * L + 3], run[k]) << k;
        EXPECT_EQ(links[(4 + k) * L + 2], 3) << k;
    }
    // '5' in frame 3 (lines 9 and 11): lines 8 and 10 get 3, lines 9 and 11 0x0D; the line above the frame
    // (7) keeps its 0x0D.
    DecodeLineFrame(frame('5'), 3, L, cells, links);
    const char five[4] = {3, 0x0D, 3, 0x0D};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(cells[(8 + k) * L + 3], five[k]) << k;
        EXPECT_EQ(links[(8 + k) * L + 2], k % 2 == 1 ? 3 : 0) << k;
    }
    EXPECT_EQ(cells[7 * L + 3], 0x0D);
    // No hex digit: the frame's links and connectors stay as they were.
    char cellsBefore[kCellPlaneBytes], linksBefore[kCellPlaneBytes];
    // Byte-for-byte copies of both planes show that a bad digit changes nothing at all.
    std::memcpy(cellsBefore, cells, sizeof cells);
    std::memcpy(linksBefore, links, sizeof links);
    DecodeLineFrame(frame('g'), 1, L, cells, links);
    EXPECT_EQ(std::memcmp(cellsBefore, cells, sizeof cells), 0);
    EXPECT_EQ(std::memcmp(linksBefore, links, sizeof links), 0);
}

TEST(LadImageDecode, LineFrameCoilCodes) {
    char cells[kCellPlaneBytes] = {};
    char links[kCellPlaneBytes] = {};
    // The cell texts are "I01", "I02", "X0 " and "M1F" with link digit 8, and the coil codes are
    // '1', '2', '3' and 'x'.
    const std::string reply = Hand(67, {{5, "LR01"}, {9, "I01I02X0 M1F8"}, {22, std::string(12, ' ') + "0"},
                                        {35, std::string(12, ' ') + "0"}, {48, "1Q012Q023Q03xQ04"}});
    DecodeLineFrame(reply, 1, kNarrowLineBytes, cells, links);
    EXPECT_EQ(std::string(cells, 4), std::string("I01\x0D", 4)); // link digit 8: joined upwards
    EXPECT_EQ(std::string(cells + 16, 4), "I02-");
    EXPECT_EQ(cells[32 + 3], 0) << "a cell with a blank gets no wire";
    EXPECT_EQ(std::string(cells + 12, 4), "\x07Q01");
    EXPECT_EQ(std::string(cells + 28, 4), "\xE2Q02");
    EXPECT_EQ(std::string(cells + 44, 4), "\xE3Q03");
    EXPECT_EQ(std::string(cells + 60, 4), "xQ04") << "an unknown code is copied";
}

TEST(LadImageDecode, CounterModesAndOthers) {
    CLadProgram p;
    // Mode 7 takes its low nibble from byte 14.
    ASSERT_TRUE(DecodeEntry(Hand(37, {{5, "FRC01"}, {10, "07I05   0001234"}}), LadTable::C, 1, p));
    const BYTE* c1 = EntryBytes(p, LadTable::C, 1);
    EXPECT_EQ(c1[1], 0x75);
    EXPECT_EQ(c1[2], 0x00);
    EXPECT_EQ(c1[3], 0x12);
    EXPECT_EQ(c1[8], 0x34);
    EXPECT_EQ(c1[6], 'L');
    EXPECT_EQ(c1[7], 'o');
    // Mode 8: three parameter groups, the first a reference with the counter's extra byte.
    ASSERT_TRUE(DecodeEntry(Hand(37, {{5, "FRC02"}, {10, "08I03"}, {15, "1C100"}, {20, "0456789"}, {27, "1AQ0300"}}),
                            LadTable::C, 2, p));
    const BYTE* c2 = EntryBytes(p, LadTable::C, 2);
    EXPECT_EQ(c2[1], 0x83);
    EXPECT_EQ(c2[8], 0xF0);
    EXPECT_EQ(c2[9], 0x00);
    EXPECT_EQ(p.m_tblC[kCounterExtraBase + 2], 0x00);
    EXPECT_EQ(c2[2], 0x45);
    EXPECT_EQ(c2[3], 0x67);
    EXPECT_EQ(c2[6], 0x89);
    EXPECT_EQ(c2[4], 0xA0);
    EXPECT_EQ(c2[5], 0x02);
    EXPECT_EQ(c2[7], 0x03);
    // Mode 9 sets only byte 1.
    SetEntry(p, LadTable::C, 3, {{2, 0x77}});
    ASSERT_TRUE(DecodeEntry(Hand(37, {{5, "FRC03"}, {10, "09I01"}}), LadTable::C, 3, p));
    EXPECT_EQ(EntryBytes(p, LadTable::C, 3)[1], 0x90);
    EXPECT_EQ(EntryBytes(p, LadTable::C, 3)[2], 0x77);
    // A clock switch in mode 1 reads a weekday digit 0 as 7.
    ASSERT_TRUE(DecodeEntry(Hand(27, {{5, "FRR01"}, {10, "01"}, {12, "0005"}, {16, "08301700"}}), LadTable::R, 1, p));
    const BYTE* r1 = EntryBytes(p, LadTable::R, 1);
    EXPECT_EQ(r1[1], 0x10);
    EXPECT_EQ(r1[2], 7);
    EXPECT_EQ(r1[3], 5);
    EXPECT_EQ(r1[5], 0x30);
    // The data link's number from 10 (hex pair 13-14).
    ASSERT_TRUE(DecodeEntry(Hand(20, {{5, "FRL01"}, {10, "12Q0A10"}}), LadTable::L, 1, p));
    const BYTE* l1 = EntryBytes(p, LadTable::L, 1);
    EXPECT_EQ(l1[1], 0x21);
    EXPECT_EQ(l1[2], 'Q');
    EXPECT_EQ(l1[3], 0x0A);
    EXPECT_EQ(l1[4], 0x10);
    // Analog input reply: one byte earlier than the write (no channel digit).
    ASSERT_TRUE(DecodeEntry(Hand(16, {{5, "AR123-45"}}), LadTable::A, 2, p));
    const BYTE* a2 = EntryBytes(p, LadTable::A, 2);
    EXPECT_EQ(a2[1], 1);
    EXPECT_EQ(a2[2], 0x23);
    EXPECT_EQ(a2[3], 0x10);
    EXPECT_EQ(a2[4], 0x45);
    // A reply too short for its record decodes nothing.
    EXPECT_FALSE(DecodeEntry(std::string(10, '0'), LadTable::T, 1, p));
    EXPECT_FALSE(DecodeEntry(std::string(10, '0'), LadTable::C, 1, p));
    // Entry 32 of the timer table is refused even though the frame has the timer record's length.
    EXPECT_FALSE(DecodeEntry(Hand(29, {}), LadTable::T, 32, p));
}

TEST(LadImageDecode, ValueSlotsAndRegistersAndGlyphs) {
    BYTE a[3] = {}, b[3] = {}, c[3] = {};
    BYTE* slots[3] = {a, b, c};
    const std::string reply = Hand(40, {{13, "0-10012"}, {20, "1DR0700"}, {27, "0012345"}});
    // "0-10012" gives 0x11 0x00 0x12; "1DR0700" gives 0x80 0x07 0; "0012345" gives 0x01 0x23 0x45,
    // that is 12345 with the ten-thousands in the low nibble of the first byte.
    DecodeValueSlots(reply, 3, slots);
    EXPECT_EQ(a[0], 0x11);
    EXPECT_EQ(a[1], 0x00);
    EXPECT_EQ(a[2], 0x12);
    EXPECT_EQ(b[0], 0x80);
    EXPECT_EQ(b[1], 0x07);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(c[0], 0x01);
    EXPECT_EQ(c[1], 0x23);
    EXPECT_EQ(c[2], 0x45);
    // The fields the register frame writer produced: "023456" decodes to 23456, not to the 123456
    // it came from.
    const auto regs = DecodeSystemRegisters(Hand(40, {{13, "-00012023456000000000007"}}));
    EXPECT_EQ(regs[0], -12);
    EXPECT_EQ(regs[1], 23456);
    EXPECT_EQ(regs[3], 7);
    BYTE glyph[32] = {};
    EXPECT_TRUE(DecodeGlyphReply(Hand(76, {{5, "UR05"}, {9, "01" + std::string(62, '0')}}), glyph));
    EXPECT_EQ(glyph[0], 0x80);
    // 'x' is not a hex digit, so the glyph reply is refused.
    EXPECT_FALSE(DecodeGlyphReply(Hand(76, {{5, "UR05"}, {9, "0x"}}), glyph));
}

// ---- written and decoded back

TEST_F(ImageTest, EveryRecordDecodesBackToItsEntry) {
    SetEntry(program, LadTable::T, 3, {{1, 0x23}, {2, 0x12}, {3, 0x34}, {4, 'I'}, {5, 0x05}});
    SetEntry(program, LadTable::T, 5, {{1, 0x11}, {2, 0xB3}, {3, 0}, {6, 0}});
    SetEntry(program, LadTable::C, 1, {{1, 0x10}, {3, 0x12}, {8, 0x34}, {4, 'I'}, {5, 1}, {6, 'M'}, {7, 0x1F}});
    SetEntry(program, LadTable::C, 3, {{1, 0x82}, {4, 'L'}, {5, 'o'}, {8, 0x01}, {9, 0x23}, {2, 0x45}, {3, 0x67},
                                        {6, 0x89}, {7, 0x07}});
    SetEntry(program, LadTable::G, 2, {{1, 0x35}, {2, 0x01}, {3, 0x50}, {4, 0x01}, {5, 0x02}, {6, 0xF6}, {7, 0x12}});
    SetEntry(program, LadTable::R, 2, {{1, 0x30}, {2, 0x24}, {3, 0x12}, {4, 0x31}, {5, 0x08}, {6, 0x00}, {7, 0x23}});
    SetEntry(program, LadTable::AS, 1, {{1, 0x10}, {3, 0x12}, {4, 0x40}, {5, 0x03}, {6, 0}, {10, 1}, {11, 0x2A}});
    SetEntry(program, LadTable::MD, 4, {{1, 0x80}, {2, 0xF0}, {3, 0}, {7, 0x05}, {8, 0x43}, {9, 0x21}, {10, 2}, {11, 1}});
    SetEntry(program, LadTable::PI, 1, {{1, 0x13}, {8, 0x60}, {9, 0x02}, {10, 0}, {11, 0x01}, {12, 0x23}, {13, 0x45}});
    SetEntry(program, LadTable::MX, 1, {{1, 0x12}, {14, 'M'}, {15, 0x01}, {2, 0x01}});
    SetEntry(program, LadTable::AR, 1, {{1, 0x30}, {23, 'I'}, {24, 2}, {11, 0x70}, {12, 0x01}, {13, 0}, {20, 0x10},
                                         {21, 0x12}, {27, 1}, {28, 5}});
    SetEntry(program, LadTable::DR, 5, {{1, 0x11}, {2, 0x00}, {3, 0x12}});
    SetEntry(program, LadTable::L, 1, {{1, 0x21}, {2, 'Q'}, {3, 0x0A}, {4, 0x10}});
    SetEntry(program, LadTable::Shift, 1, {{1, 3}, {2, 'M'}, {3, 0x10}, {4, 'I'}, {5, 0x02}});
    SetEntry(program, LadTable::MU, 2, {{1, 0x20}, {2, 0x01}, {3, 0x23}, {4, 0x45}, {6, 0x0C}, {8, 0x03}, {9, 0x7F}});
    SetEntry(program, LadTable::A, 2, {{1, 0x01}, {2, 0x23}, {3, 0x10}, {4, 0x45}});
    SetEntry(program, LadTable::P, 2, {{1, 0x20}, {2, 0x00}, {3, 0x12}, {4, 0x34}, {5, 0xB2}, {6, 0}, {7, 0}});

    const std::pair<LadTable, int> entries[] = {
        {LadTable::T, 3},  {LadTable::T, 5},  {LadTable::C, 1},  {LadTable::C, 3},     {LadTable::G, 2},
        {LadTable::R, 2},  {LadTable::AS, 1}, {LadTable::MD, 4}, {LadTable::PI, 1},    {LadTable::MX, 1},
        {LadTable::AR, 1}, {LadTable::DR, 5}, {LadTable::L, 1},  {LadTable::Shift, 1}, {LadTable::MU, 2},
    };
    for (const auto& [table, n] : entries) {
        CLadProgram back;
        const std::string frame = Entry(table, n);
        ASSERT_TRUE(DecodeEntry(frame, table, n, back)) << (int)table;
        const int stride = TableStride(table);
        const BYTE* want = EntryBytes(program, table, n);
        const BYTE* got = EntryBytes(back, table, n);
        // The comparison starts at byte 1 and covers bytes a record may not carry, so every byte
        // set above must survive the trip; both programs start fresh.
        for (int k = 1; k < stride; ++k)
            EXPECT_EQ(got[k], want[k]) << "table " << (int)table << " entry " << n << " byte " << k;
    }
    // The PWM entry in mode 2 reads its mode back as 0x20 and byte 56 as 1.
    CLadProgram back;
    // PWM entry 2 is kept out of the byte-for-byte loop because decoding sets byte 56 to 1, which
    // the written entry does not hold.
    ASSERT_TRUE(DecodeEntry(Entry(LadTable::P, 2), LadTable::P, 2, back));
    const BYTE* p2 = EntryBytes(back, LadTable::P, 2);
    EXPECT_EQ(p2[1], 0x20);
    EXPECT_EQ(p2[3], 0x12);
    EXPECT_EQ(p2[4], 0x34);
    EXPECT_EQ(p2[5], 0xB2);
    EXPECT_EQ(p2[56], 1);
}

} // namespace
} // namespace lad::image

namespace lad::image {
namespace {

TEST(LadCompare, CellsCoilsParametersLinksAndViewLines) {
    CLadProgram project;
    std::memcpy(project.m_cells + project.CellOffset(4, 3), "\x07T01", 4);
    std::memcpy(project.m_cells + project.CellOffset(5, 3), "\x07T40", 4); // a number outside the table
    // The copy's grid is overwritten with the project's 4800 cell bytes, so only tables and links
    // can differ.
    CLadProgram copy = MakeCompareCopy(project);
    std::memcpy(copy.m_cells, project.m_cells, 4800);
    // The coil outside the timer table adds no difference, here or in the next comparison.
    EXPECT_TRUE(CompareWithRelay(project, copy).empty());

    EntryBytes(copy, LadTable::T, 1)[6] = 1; // a byte the timer's record carries
    copy.m_links[project.CellOffset(7, 1) + 2] = 3;
    copy.m_links[project.CellOffset(8, 1) + 2] = 5; // neither side 3: not reported
    project.m_lineFlags[0] = 1;                     // a text line above: every line one view line lower
    const std::vector<CompareDiff> want = {{5, 3, kDiffParameter}, {8, 1, kDiffLink}};
    EXPECT_EQ(CompareWithRelay(project, copy), want);

    // Six-cell lines report the coil in column 5.
    CLadProgram wide;
    wide.m_bWideLines = 1;
    wide.SetGridGeometry();
    CLadProgram wideCopy = MakeCompareCopy(wide);
    std::memcpy(wideCopy.m_cells, wide.m_cells, 4800);
    wideCopy.m_cells[wide.CellOffset(0, 5) + 1] = 'Q';
    // A changed byte 1 of the coil cell is reported as a coil difference, not as a parameter one.
    EXPECT_EQ(CompareWithRelay(wide, wideCopy), (std::vector<CompareDiff>{{0, 5, kDiffCoil}}));
}

// A coil's parameter entry is compared on bytes 1-9 of its 10-byte entry (timer, counter, comparator, clock
// switch, HMI, data link, MU), also on the bytes its record does not carry: a project opened with another byte
// there than the relay's copy holds is listed.
TEST(LadCompare, TenByteEntriesCompareBytesOneToNine) {
    struct Row {
        const char* coil;
        LadTable table;
        int nByte;
    };
    const Row rows[] = {
        {"\x07T01", LadTable::T, 7},  {"\x07T01", LadTable::T, 9},   {"\x07G02", LadTable::G, 9},
        {"\x07R03", LadTable::R, 8},  {"\x07R03", LadTable::R, 9},   {"\x07H04", LadTable::H, 2},
        {"\x07H04", LadTable::H, 9},  {"\x07L05", LadTable::L, 5},   {"\x07L05", LadTable::L, 9},
        {"MU06", LadTable::MU, 5},     {"MU06", LadTable::MU, 7},      {"\x07" "C07", LadTable::C, 9},
    };
    for (const Row& row : rows) {
        // The trace drops the leading 0x07 of a coil text so it prints; the MU rows start with 'M'
        // and print whole.
        SCOPED_TRACE(std::string(row.coil[0] == 'M' ? row.coil : row.coil + 1) + " byte " + std::to_string(row.nByte));
        CLadProgram project;
        // Both sides are built for model 0x20, so their tables start equal, as the empty
        // comparison checks.
        project.InitBlockTables(0x20);
        std::memcpy(project.m_cells + project.CellOffset(2, 3), row.coil, 4);
        CLadProgram copy = MakeCompareCopy(project, 0x20);
        std::memcpy(copy.m_cells, project.m_cells, 4800);
        ASSERT_TRUE(CompareWithRelay(project, copy).empty());
        // Reads the two characters as hex digits, so "T01" is entry 1, "C07" entry 7 and "MU06"
        // entry 6; only digits 0-9 are handled.
        const int n = (row.coil[2] - '0') * 16 + (row.coil[3] - '0');
        EntryBytes(project, row.table, n)[row.nByte] ^= 0x01;
        EXPECT_EQ(CompareWithRelay(project, copy), (std::vector<CompareDiff>{{2, 3, kDiffParameter}}));
    }
}

} // namespace
} // namespace lad::image
