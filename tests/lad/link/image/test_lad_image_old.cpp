// The ladder program's relay image for relays of firmware 2.5 and lower: each record kind's frame against bytes
// assembled by hand from its layout, the replies assembled by hand against the bytes of the older layout they
// decode to, and a program written, decoded and converted back to the current layout.
#include "lad/link/image/LadImageOld.h"

#include "tests/lad/link/image/HandFrames.h"

#include "lad/program/CliFile.h"

#include "common/link/RelayTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace lad::image {
namespace {


// Each test starts from a default CLadProgram and a target that takes the older image: every block
// is marked used, the model code is 0x24 and the firmware is "2.5". Tests change the program or
// the target and then build through a new writer.
struct OldImageTest : ::testing::Test {
    CLadProgram program;
    ImageTarget target;
    void SetUp() override {
        target.used = BlockUsage::All();
        // With model code 0 the PWM and data-link tables build no frames, so this value keeps them
        // in play for the table tests.
        target.nModelCode = 0x24;
        target.strFirmware = "2.5";
    }
    // A new writer is built on every call, so a change made to the program or the target between
    // two calls shows in the second frame.
    ImageFrame Entry(LadTable t, int n) { return CLadOldImageWriter(program, target).BuildEntry(t, n); }
    // Both sides go through Show before they are compared, so expected and actual bytes are
    // compared and reported in the same rendering.
    void ExpectFrame(const ImageFrame& f, int nCommand, const std::string& expected) {
        EXPECT_EQ(f.nCommand, nCommand);
        EXPECT_EQ(Show(f.bytes), Show(expected));
    }
};

// ---- the writer

TEST_F(OldImageTest, LineFrameCarriesLetterLowDigitAndLinkDigit) {
    // Lines 4-7 are frame 2. Lines 5 and 7 are joined to the line above in the first column.
    SetCell(program, 4, 0, "I01-");
    SetCell(program, 5, 0, "I02\x0D");
    SetCell(program, 6, 0, "X03 ");
    SetCell(program, 7, 0, "M0F\x05");
    // Each coil goes out as a code digit, its letter and the low digit of its number. Here 0x07,
    // 0xE2, 'P' and 0xE3 become 1, 2, 4 and 3.
    SetCell(program, 4, 3, "\x07Q01");
    SetCell(program, 5, 3, "\xE2Q02");
    SetCell(program, 6, 3, "PM03");
    SetCell(program, 7, 3, "\xE3T05");
    const auto frames = CLadOldImageWriter(program, target).BuildLineFrames();
    ASSERT_EQ(frames.size(), 1u);
    // A contact column with no operand on its four lines is eight blanks and link digit '0'. The
    // frame holds three 9-byte contact columns at 9, 18 and 27, and the 12-byte coil column at 36.
    const std::string blank = std::string(8, ' ') + "0";
    ExpectFrame(frames[0], kCmdOldLines,
                Hand(51, {{5, "LW02"}, {9, "I1I2X3MF5"}, {18, blank}, {27, blank}, {36, "1Q12Q24M33T5"}}));
    // This frame fills its command's request length exactly, unlike the PWM record below.
    EXPECT_EQ(relaytables::RequestLength(RelayProgram::Lad, kCmdOldLines), 51);
}

TEST_F(OldImageTest, SixCellProgramIsCutIntoFourCellFrames) {
    // With wide lines each line holds six 4-byte cells, 24 bytes, but the writer cuts the plane
    // into 16-byte lines of four cells.
    program.m_bWideLines = 1;
    program.SetGridGeometry();
    // The plane is blanked so that only the two cells set below can put anything into a frame.
    std::memset(program.m_cells, ' ', sizeof program.m_cells);
    // Line 0 cell 4 lies at plane bytes 16-19: the second row of frame 1, first column.
    SetCell(program, 0, 4, "I0A-");
    // Line 134 lies past the first 3200 plane bytes: never sent.
    SetCell(program, 134, 0, "I01-");
    const auto frames = CLadOldImageWriter(program, target).BuildLineFrames();
    ASSERT_EQ(frames.size(), 1u);
    const std::string blank = std::string(8, ' ') + "0";
    // In the four-cell reading the cell lands on row 1 of column 0 as "IA", after a blank row 0.
    // The coil column is all blanks and carries no link digit.
    ExpectFrame(frames[0], kCmdOldLines,
                Hand(51, {{5, "LW01"}, {9, "  IA    0"}, {18, blank}, {27, blank}, {36, std::string(12, ' ')}}));
}

// Each case sets bytes of one entry, builds that entry's frame and compares it with a frame of
// nLength bytes made of its parts laid over '0'. Counter mode 8 and clock-switch mode 3 go out
// under their own longer commands.
TEST_F(OldImageTest, TableRecordsByHand) {
    struct Case {
        const char* name;
        LadTable table;
        int n;
        // Pairs of entry byte index and value. Bytes not listed keep what the program already
        // holds.
        std::vector<std::pair<int, int>> entry;
        int nCommand;
        int nLength;
        // Pairs of frame offset and the text expected there. Offset 5 holds 'F', 'W', the table
        // letter and the entry number as two hex digits.
        std::vector<std::pair<int, std::string>> parts;
    };
    const std::vector<Case> cases = {
        // Mode 0 sends '8'; a reference to timer 19 (0xE3) goes out as 'T' and its low digit.
        {"timer mode 0, T16 reference", LadTable::T, 1, {{1, 0x02}, {2, 0xE3}, {3, 0}, {4, 'I'}, {5, 5}},
         kCmdOldTimer, 24, {{5, "FWT01"}, {10, "I05"}, {13, "208"}, {16, "T03  "}}},
        {"timer constant, no reset", LadTable::T, 2, {{1, 0x31}, {2, 0x12}, {3, 0x34}, {4, 'L'}, {5, 'o'}},
         kCmdOldTimer, 24, {{5, "FWT02"}, {10, "   "}, {13, "103"}, {16, "01234"}}},
        {"counter mode 1", LadTable::C, 1,
         {{1, 0x10}, {2, 0}, {3, 0x12}, {8, 0x34}, {4, 'I'}, {5, 1}, {6, 'M'}, {7, 0x0F}}, kCmdOldCounter, 26,
         {{5, "FWC01"}, {10, "I01M0F1001234"}}},
        // Two blanks are no operand either (a blank letter would go out with the number 0x20).
        {"counter mode 1, blank operands", LadTable::C, 4,
         {{1, 0x10}, {2, 0}, {3, 0x05}, {8, 0}, {4, ' '}, {5, ' '}, {6, ' '}, {7, ' '}}, kCmdOldCounter, 26,
         {{5, "FWC04"}, {10, "      1000500"}}},
        {"counter mode 7, counter reference", LadTable::C, 2, {{1, 0x72}, {2, 0xC5}, {6, 'L'}, {7, 'o'}},
         kCmdOldCounter, 26, {{5, "FWC02"}, {10, "I02   7C05   "}}},
        {"counter mode 8", LadTable::C, 3,
         {{1, 0x82}, {8, 0x01}, {9, 0x23}, {2, 0x45}, {3, 0x67}, {6, 0x89}, {4, 0xA3}}, kCmdOldCounter8, 37,
         {{5, "FWC03"}, {10, "I02   8"}, {17, "00123"}, {22, "456789"}, {28, "A03   "}}},
        {"comparator", LadTable::G, 1, {{1, 0x35}, {2, 0x01}, {3, 0x50}, {4, 1}, {5, 0x0B}, {6, 0xF3}, {7, 0xF4}},
         kCmdOldCompare, 24, {{5, "FWG01"}, {10, "3A01T0B0150"}}},
        {"comparator mode 0, reference, analog with gain", LadTable::G, 2,
         {{1, 0x02}, {2, 0xB7}, {4, 2}, {5, 3}, {6, 0xF2}, {7, 0xF5}}, kCmdOldCompare, 24,
         {{5, "FWG02"}, {10, "6V02C03T07 "}}},
        {"clock switch mode 1", LadTable::R, 1,
         {{1, 0x10}, {2, 7}, {3, 5}, {4, 0x08}, {5, 0x30}, {6, 0x17}, {7, 0x45}}, kCmdOldClock, 24,
         {{5, "FWR01"}, {10, "10508301745"}}},
        {"clock switch mode 0", LadTable::R, 2, {{1, 0x00}, {2, 1}, {3, 2}}, kCmdOldClock, 24,
         {{5, "FWR02"}, {10, "51200000000"}}},
        {"clock switch mode 3", LadTable::R, 3,
         {{1, 0x30}, {2, 0x24}, {3, 0x12}, {4, 0x31}, {5, 0x08}, {6, 0x01}, {7, 0x23}}, kCmdOldClock3, 26,
         {{5, "FWR03"}, {10, "3241231080123"}}},
        {"data link", LadTable::L, 1, {{1, 0x21}, {2, 'Q'}, {3, 0x0A}, {4, 0x10}}, kCmdOldLink, 20,
         {{5, "FWL01"}, {10, "12Q0A10"}}},
    };
    // The cases share the fixture program, but no two cases use the same table and entry number,
    // so one case's bytes never reach another case's frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEntry(program, c.table, c.n, c.entry);
        ExpectFrame(Entry(c.table, c.n), c.nCommand, Hand(c.nLength, c.parts));
    }
}

// A PWM entry reaches past byte 49: its operands lie at bytes 50-55 as three letter-and-number
// pairs.
TEST_F(OldImageTest, PwmRecordByHand) {
    SetEntry(program, LadTable::P, 1,
             {{1, 0x12}, {2, 1}, {3, 0x23}, {4, 0x45}, {5, 6}, {6, 0x78}, {7, 0x90}, {50, 'I'}, {51, 3}, {52, 'L'},
              {53, 'o'}, {54, 'M'}, {55, 0x0A}});
    std::vector<std::pair<int, std::string>> parts = {{5, "FWP01"}, {10, "I03   M0A"}, {19, "2"}, {20, "6789012345"}};
    // The seven groups after the first come from bytes this test leaves unset. For a new program
    // each of them reads "0000000001".
    for (int g = 1; g < 8; ++g)
        parts.push_back({20 + 10 * g, "0000000001"});
    const ImageFrame f = Entry(LadTable::P, 1);
    ExpectFrame(f, kCmdOldPwm, Hand(103, parts));
    // The frame is shorter than the request of its command: what follows its ETX is no frame.
    EXPECT_EQ(relaytables::RequestLength(RelayProgram::Lad, kCmdOldPwm), 121);
    // PWM entry 2 builds an empty frame, even though the target marks every block used.
    EXPECT_TRUE(Entry(LadTable::P, 2).bytes.empty());
}

// Each 64-byte page is four 16-byte rows. The frame carries the high digit of entry byte 1 at
// offset 10, then 12 bytes from each row, 48 bytes from offset 11.
TEST_F(OldImageTest, HmiRowsTakeTheOlderFieldForm) {
    SetEntry(program, LadTable::H, 1, {{1, 0x10}});
    BYTE* page = program.m_hmiPages[1];
    // Zero bytes in a row go out as blanks, so "HELLO" followed by zeros is sent as "HELLO" and
    // seven blanks.
    std::memset(page, 0, 64);
    std::memcpy(page, "HELLO", 5);
    // A timer field at position 7 keeps its second digit and two '#'; one at 8 loses its five bytes.
    std::memcpy(page + 16, "ABCDEFG\xF2T12##", 13);
    std::memcpy(page + 32, "\xF0O0abcdefghijk", 15);
    // Row 3's byte 11, 0xFF, is sent as a blank. Bytes 12-15 of every row are never sent.
    std::memcpy(page + 48, "0123456789A\xFF", 12);
    const std::string rows = std::string("HELLO") + std::string(7, ' ') + "ABCDEFG\xF2T2##" + std::string(6, ' ') +
                             "efghij" + "0123456789A ";
    const ImageFrame f = Entry(LadTable::H, 1);
    ExpectFrame(f, kCmdOldHmi, Hand(62, {{5, "FWH01"}, {10, "1"}, {11, rows}}));
    // The program is not changed by building its image.
    EXPECT_EQ(page[5], 0);
}

// OldHmiRow takes one 16-byte row and returns the 12 bytes sent for it. Some fields drop a digit
// and move the rest of the row left, others are replaced by blanks, and the result is padded with
// blanks to 12 bytes.
TEST(OldHmiRow, FieldConversionsAsATable) {
    struct Case {
        const char* name;
        std::string row; // 16 bytes
        std::string sent;
    };
    // Rows shorter than 16 bytes are padded with zero bytes, which come out as trailing blanks in
    // the results.
    auto row = [](std::string s) {
        s.resize(16, '\0');
        return s;
    };
    const std::vector<Case> cases = {
        {"timer field at 8 is cleared", row("ABCDEFGH\xF2T12###"), "ABCDEFGH    "},
        {"counter field at 6", row("ABCDEF\xF2" "C12###"), "ABCDEF\xF2" "C2###"},
        {"counter field at 7 is cleared", row("ABCDEFG\xF2" "C12###"), "ABCDEFG     "},
        {"analog field moves the rest left", row("\xF2" "A12#.##V"), "\xF2" "A2#.##V    "},
        {"marker field drops a digit", row("\xF2M12 ON"), "\xF2M2 ON      "},
        {"marker field at 9 is cleared", row("ABCDEFGHI\xF2M12"), "ABCDEFGHI   "},
        {"N field is cleared", row("X\xF2N12Y"), "X    Y      "},
        {"output field is cleared", row("X\xF2O12345Y"), "X      5Y   "},
        {"selection row F1 'W' loses four", row("\xF1W0abcdefghijk"), "    cdefghij"},
        {"plain row, 0xFE at 11", row("0123456789A\xFE"), "0123456789A "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is passed as raw bytes, so the conversion reads all 16 of them, padding
        // included.
        EXPECT_EQ(Show(OldHmiRow(reinterpret_cast<const BYTE*>(c.row.data()))), Show(c.sent));
    }
}

TEST_F(OldImageTest, GlyphsGoOutUnderTheOlderCommand) {
    // Glyph 39 is set so that the last frame's 64 data bytes differ from the '0' filler. Glyph 40
    // is set to show that it adds no frame.
    program.m_tbl60x32[39][0] = 0x80;
    program.m_tbl60x32[40][0] = 0x80; // the older relay keeps 40 glyphs
    const auto frames = CLadOldImageWriter(program, target).BuildAll();
    // A new program has no lines or table entries to send, so all 40 frames are glyphs. They are
    // numbered 05 to 2C in hex: 0x05 + 39 = 0x2C.
    ASSERT_EQ(frames.size(), 40u);
    const ImageFrame& last = frames.back();
    EXPECT_EQ(last.nCommand, kCmdOldGlyph);
    EXPECT_EQ(last.bytes.substr(5, 4), "UW2C");
    // A glyph frame is 76 bytes: "UW", two hex digits, then 64 bytes of glyph data from offset 9.
    EXPECT_EQ(last.bytes, Hand(76, {{5, "UW2C"}, {9, last.bytes.substr(9, 64)}}));
    EXPECT_NE(last.bytes.substr(9, 64), std::string(64, '0'));
    EXPECT_EQ(frames[frames.size() - 40].bytes.substr(5, 4), "UW05");
}

TEST_F(OldImageTest, WriteSendsUsedEntriesOneToFifteenThatDifferFromTheDefault) {
    // A new writer is built for each call, so the target changes below take effect at once.
    auto tableFrames = [&](LadTable t) { return CLadOldImageWriter(program, target).BuildTable(t); };
    // A new program sends no table record but the HMI pages that hold something.
    for (LadTable t : {LadTable::T, LadTable::C, LadTable::G, LadTable::R, LadTable::H, LadTable::P, LadTable::L,
                       LadTable::A})
        EXPECT_TRUE(tableFrames(t).empty()) << int(t);
    SetEntry(program, LadTable::T, 3, {{1, 0x12}});
    // Timer 16 is past the entries sent, so only T03 goes out. The HMI pages follow the same
    // limit: page 15 goes out as "FWH0F" and page 16 not at all.
    SetEntry(program, LadTable::T, 16, {{1, 0x12}});
    SetEntry(program, LadTable::L, 8, {{2, 'M'}});
    SetEntry(program, LadTable::P, 1, {{1, 0x13}});
    program.m_hmiPages[15][0] = 'X';
    program.m_hmiPages[16][0] = 'X';
    ASSERT_EQ(tableFrames(LadTable::T).size(), 1u);
    EXPECT_EQ(tableFrames(LadTable::T)[0].bytes.substr(5, 5), "FWT03");
    ASSERT_EQ(tableFrames(LadTable::H).size(), 1u);
    EXPECT_EQ(tableFrames(LadTable::H)[0].bytes.substr(5, 5), "FWH0F");
    EXPECT_EQ(tableFrames(LadTable::L).size(), 1u);
    EXPECT_EQ(tableFrames(LadTable::P).size(), 1u);
    // The used flag first; PWM and data link only on models with their bit.
    target.used.Set(LadTable::T, 3, false);
    EXPECT_TRUE(tableFrames(LadTable::T).empty());
    target.nModelCode = 0;
    EXPECT_TRUE(tableFrames(LadTable::P).empty());
    EXPECT_TRUE(tableFrames(LadTable::L).empty());
    // The analog inputs: four channels at firmware 1.6.
    SetEntry(program, LadTable::A, 6, {{1, 0x01}});
    EXPECT_EQ(tableFrames(LadTable::A).size(), 1u);
    target.strFirmware = "1.6";
    // Entry 6 lies past the four channels, so at "1.6" the analog table sends nothing.
    EXPECT_TRUE(tableFrames(LadTable::A).empty());
}

TEST(OldImage, ThresholdIsTwoPointFiveInclusive) {
    EXPECT_TRUE(TakesOlderImage("2.5"));
    // "2.50" counts as 2.5 and is still accepted.
    EXPECT_TRUE(TakesOlderImage("2.50"));
    EXPECT_TRUE(TakesOlderImage("1.6"));
    EXPECT_FALSE(TakesOlderImage("2.6"));
    EXPECT_FALSE(TakesOlderImage("3.0"));
}

// ---- the decoder

// A reply assembled by hand: the parts over '0' of a frame of len bytes (its byte 1 is not looked at).
std::string Reply(int len, std::vector<std::pair<int, std::string>> parts) {
    return Hand(len, std::move(parts));
}

TEST(OldImageDecode, LineFrameIntoTwelveByteLines) {
    CLadProgram p;
    // 2400 bytes are 200 lines of 12. The decoder writes only its own frame's lines, so the plane
    // is cleared first.
    std::memset(p.m_cells, ' ', 2400);
    std::memset(p.m_links, 0, 2400);
    const std::string blank = std::string(8, ' ') + "0";
    const std::string reply =
        Reply(51, {{5, "LR02"}, {9, "I1I2X3MF5"}, {18, blank}, {27, blank}, {36, "1Q12Q24M3ZT5"}});
    DecodeOldLineFrame(reply, 2, p.m_cells, p.m_links);
    const char* line4 = p.m_cells + 48;
    // A contact comes back as letter, low digit and a link byte. The link byte is 0x03 for a line
    // not joined above, and 0x0D for a line joined to the one above, whose m_links byte is then 3.
    EXPECT_EQ(std::string(line4, 3), "I1\x03");
    EXPECT_EQ(std::string(line4 + 12, 3), "I2\x0D");
    EXPECT_EQ(std::string(line4 + 24, 3), "X3\x03");
    EXPECT_EQ(std::string(line4 + 36, 3), "MF\x0D");
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(p.m_links[48 + 2 + 12 * k], (k == 1 || k == 3) ? 3 : 0) << k;
    // The coil's leading digit maps back to the code byte the writer took it from.
    EXPECT_EQ(std::string(line4 + 9, 3), "\x07Q1");
    EXPECT_EQ(std::string(line4 + 21, 3), "\xE2Q2");
    EXPECT_EQ(std::string(line4 + 33, 3), "PM3");
    // A coil code outside the table leaves the blank of the cleared plane.
    EXPECT_EQ(std::string(line4 + 45, 3), " T5");
    // Link digit 'F' in frame 3 joins line 7 (which held 0x0D) to line 8: it becomes 5.
    const std::string joined = Reply(51, {{5, "LR03"}, {9, "I1I1I1I1F"}, {18, blank}, {27, blank}, {36, std::string(12, ' ')}});
    DecodeOldLineFrame(joined, 3, p.m_cells, p.m_links);
    EXPECT_EQ(p.m_cells[48 + 36 + 2], 5);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(p.m_cells[96 + 2 + 12 * k], k < 3 ? 5 : 0x0D) << k;
    // Link digit '8' in the first frame touches no line above.
    const std::string first = Reply(51, {{5, "LR01"}, {9, "I1      8"}, {18, blank}, {27, blank}, {36, std::string(12, ' ')}});
    DecodeOldLineFrame(first, 1, p.m_cells, p.m_links);
    EXPECT_EQ(p.m_cells[2], 0x0D);
    EXPECT_EQ(p.m_links[2], 3);
}

// Each case decodes one reply into a fresh program and checks only the listed bytes. In the older
// layout operand letters and digits are held as characters, such as '5' or 'F', not as numbers.
TEST(OldImageDecode, TableRepliesIntoTheOlderLayout) {
    struct Case {
        const char* name;
        LadTable table;
        int n;
        int nLength;
        std::vector<std::pair<int, std::string>> parts;
        std::vector<std::pair<int, int>> expected;
    };
    const std::vector<Case> cases = {
        {"timer mode 0 with reference", LadTable::T, 1, 24, {{5, "FRT01"}, {10, "I05208T03  "}},
         {{1, 0x02}, {2, 0xB3}, {3, 0}, {4, 'I'}, {5, '5'}}},
        {"timer constant, no reset", LadTable::T, 2, 24, {{5, "FRT02"}, {10, "   103"}, {16, "01234"}},
         {{1, 0x31}, {2, 0x12}, {3, 0x34}, {4, 'L'}, {5, 'o'}}},
        {"counter mode 1", LadTable::C, 1, 26, {{5, "FRC01"}, {10, "I01M0F1001234"}},
         {{1, 0x10}, {2, 0}, {3, 0x12}, {8, 0x34}, {4, 'I'}, {5, '1'}, {6, 'M'}, {7, 'F'}}},
        {"counter mode 7", LadTable::C, 2, 26, {{5, "FRC02"}, {10, "I02   7V05   "}},
         {{1, 0x72}, {2, 0xD5}, {3, 0}, {8, 0}, {6, 'L'}, {7, 'o'}}},
        {"counter mode 8", LadTable::C, 3, 37,
         {{5, "FRC03"}, {10, "I02   8"}, {17, "00123"}, {22, "456789"}, {28, "A03   "}},
         {{1, 0x82}, {8, 0x01}, {9, 0x23}, {2, 0x45}, {3, 0x67}, {6, 0x89}, {4, 0xA3}, {5, 0}, {7, 0}}},
        {"counter mode 9 sets only its mode", LadTable::C, 4, 26, {{5, "FRC04"}, {10, "I01M0F9001234"}},
         {{1, 0x90}, {2, 0}, {4, 'L'}}},
        {"comparator", LadTable::G, 1, 24, {{5, "FRG01"}, {10, "3A01T0B0150"}},
         {{1, 0x32}, {2, 0x01}, {3, 0x50}, {6, 'A'}, {4, '1'}, {7, 'T'}, {5, 'B'}}},
        // The comparator's low nibble is none of the record's: the entry keeps its own (2 in a new program).
        {"comparator mode digit 6 is mode 0", LadTable::G, 2, 24, {{5, "FRG02"}, {10, "6V02C03T07 "}},
         {{1, 0x02}, {2, 0xB7}, {3, 0}}},
        {"clock switch, weekday 0 is 7", LadTable::R, 1, 24, {{5, "FRR01"}, {10, "10508301745"}},
         {{1, 0x10}, {2, 7}, {3, 5}, {4, 0x08}, {5, 0x30}, {6, 0x17}, {7, 0x45}}},
        {"clock switch mode digit 5 is mode 0", LadTable::R, 2, 24, {{5, "FRR02"}, {10, "51200000000"}},
         {{1, 0}, {2, 1}, {3, 2}}},
        {"clock switch mode 3, long record", LadTable::R, 3, 26, {{5, "FRR03"}, {10, "3241231080123"}},
         {{1, 0x30}, {2, 0x24}, {3, 0x12}, {4, 0x31}, {5, 0x08}, {6, 0x01}, {7, 0x23}}},
        {"data link", LadTable::L, 1, 20, {{5, "FRL01"}, {10, "12Q0A10"}},
         {{1, 0x21}, {2, 'Q'}, {3, 'A'}, {4, 0x10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLadProgram p;
        // DecodeOldEntry returns true when the reply is long enough for its record.
        ASSERT_TRUE(DecodeOldEntry(Reply(c.nLength, c.parts), c.table, c.n, p));
        const BYTE* e = EntryBytes(p, c.table, c.n);
        for (auto [k, v] : c.expected)
            EXPECT_EQ(e[k], BYTE(v)) << "byte " << k;
    }
}

TEST(OldImageDecode, ClockSwitchModeThreeInAShortReplyKeepsItsLastValue) {
    // A reply of the read's length (24) has its checksum where the sixth pair would be.
    CLadProgram p;
    // Byte 7 is preset so the test can see that the decode leaves it alone.
    EntryBytes(p, LadTable::R, 1)[7] = 0x42;
    ASSERT_TRUE(DecodeOldEntry(Reply(24, {{5, "FRR01"}, {10, "32412310801"}}), LadTable::R, 1, p));
    const BYTE* e = EntryBytes(p, LadTable::R, 1);
    // The fifth pair, "01", still fits before the checksum and lands in byte 6.
    EXPECT_EQ(e[6], 0x01);
    EXPECT_EQ(e[7], 0x42);
}

// An HMI reply carries 12 bytes per row from offset 11. Each row's bytes are written to the start
// of its 16-byte page row.
TEST(OldImageDecode, HmiPwmAndShortReplies) {
    CLadProgram p;
    std::string rows = std::string("HI") + std::string(10, ' ') + std::string(36, 'x');
    // rows[20] and rows[21] are bytes 8 and 9 of row 1, and rows[30] is byte 6 of row 2.
    rows[20] = char(0xFF);
    rows[21] = 0;
    rows[30] = 0;
    ASSERT_TRUE(DecodeOldEntry(Reply(62, {{5, "FRH02"}, {10, "1"}, {11, rows}}), LadTable::H, 2, p));
    EXPECT_EQ(EntryBytes(p, LadTable::H, 2)[1], 0x10);
    EXPECT_EQ(std::memcmp(p.m_hmiPages[2], "HI  ", 4), 0);
    // Row 1 begins at page byte 16: reply byte 23 is its first.
    EXPECT_EQ(p.m_hmiPages[2][16 + 20 - 12], 0xFF);
    EXPECT_EQ(p.m_hmiPages[2][16 + 21 - 12], 0);   // a 0 after 0xFF stays 0
    EXPECT_EQ(p.m_hmiPages[2][32 + 30 - 24], ' '); // any other 0 is a blank

    // The PWM reply carries only the low digit of entry byte 1, so the 0x12 written earlier comes
    // back as 0x02. The blank operand comes back as 'L','o', the pair the writer sends as three
    // blanks.
    std::vector<std::pair<int, std::string>> parts = {{5, "FRP01"}, {10, "I03   M0A"}, {19, "2"}, {20, "6789012345"}};
    ASSERT_TRUE(DecodeOldEntry(Reply(103, parts), LadTable::P, 1, p));
    const BYTE* e = EntryBytes(p, LadTable::P, 1);
    EXPECT_EQ(e[1], 0x02);
    EXPECT_EQ(e[5], 6);
    EXPECT_EQ(e[6], 0x78);
    EXPECT_EQ(e[7], 0x90);
    EXPECT_EQ(e[2], 1);
    EXPECT_EQ(e[3], 0x23);
    EXPECT_EQ(e[4], 0x45);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e + 50), 6), "I3LoMA");

    // Too short for its record: nothing changes.
    const CLadProgram before = p;
    EXPECT_FALSE(DecodeOldEntry(Reply(20, {{5, "FRT01"}}), LadTable::T, 1, p));
    // Mode digit 8 at offset 16 asks for the 37-byte record, which a 26-byte reply can't hold.
    EXPECT_FALSE(DecodeOldEntry(Reply(26, {{5, "FRC01"}, {16, "8"}}), LadTable::C, 1, p));
    // "10" is entry 16 in hex, which is refused. A reply for the AS table is refused as well.
    EXPECT_FALSE(DecodeOldEntry(Reply(24, {{5, "FRT10"}}), LadTable::T, 16, p));
    EXPECT_FALSE(DecodeOldEntry(Reply(24, {{5, "GRAS01"}}), LadTable::AS, 1, p));
    EXPECT_TRUE(p == before);
}

// Maps the table letter at frame byte 7 back to its table. Any other letter gives LadTable::None.
LadTable TableOf(char letter) {
    switch (letter) {
        case 'T':
            return LadTable::T;
        case 'C':
            return LadTable::C;
        case 'G':
            return LadTable::G;
        case 'R':
            return LadTable::R;
        case 'H':
            return LadTable::H;
        case 'P':
            return LadTable::P;
        case 'L':
            return LadTable::L;
        default:
            return LadTable::None;
    }
}

// The writer's frames decoded as replies and converted come back as the program had them.
TEST_F(OldImageTest, WrittenFramesDecodeAndConvertBack) {
    SetCell(program, 0, 0, "I01\x03");
    SetCell(program, 1, 0, "I02\x0D");
    program.m_links[program.CellOffset(1, 0) + 2] = 3;
    SetCell(program, 0, 1, "T01-");
    SetCell(program, 0, 3, "\x07Q01");
    SetCell(program, 1, 3, "\xE2M0F");
    SetCell(program, 199, 3, "\x07T0A");
    SetEntry(program, LadTable::T, 1, {{1, 0x23}, {2, 0x12}, {3, 0x34}, {4, 'I'}, {5, 0x05}});
    SetEntry(program, LadTable::C, 1, {{1, 0x10}, {3, 0x12}, {8, 0x34}, {4, 'I'}, {5, 1}, {6, 'M'}, {7, 0x0F}});
    SetEntry(program, LadTable::C, 2, {{1, 0x82}, {8, 0x01}, {9, 0x23}, {2, 0x45}, {3, 0x67}, {6, 0x89}});
    SetEntry(program, LadTable::G, 3, {{1, 0x32}, {2, 0x01}, {3, 0x50}, {6, 0xF4}, {4, 0x0C}});
    SetEntry(program, LadTable::R, 4, {{1, 0x20}, {2, 3}, {3, 5}, {4, 0x31}, {5, 0x08}, {7, 0x23}});
    SetEntry(program, LadTable::L, 1, {{1, 0x21}, {2, 'Q'}, {3, 0x0A}, {4, 0x10}});
    SetEntry(program, LadTable::P, 1, {{1, 0x12}, {2, 1}, {3, 0x23}, {50, 'I'}, {51, 3}});
    // A copy of the program as written, kept for the comparison after decoding and converting.
    const CLadProgram written = program;

    CLadProgram back;
    // The decode target starts from a cleared older plane, since the decoder writes only its
    // frames' lines.
    std::memset(back.m_cells, ' ', 2400);
    std::memset(back.m_links, 0, 2400);
    for (const ImageFrame& f : CLadOldImageWriter(program, target).BuildAll()) {
        const std::string reply = f.bytes.substr(0, 5) + "R" + f.bytes.substr(6);
        if (f.nCommand == kCmdOldLines) {
            // Line frames are decoded by their frame number, read as decimal from bytes 7-8.
            DecodeOldLineFrame(reply, std::stoi(f.bytes.substr(7, 2)), back.m_cells, back.m_links);
        } else if (f.bytes[5] == 'F') {
            // Table frames, with 'F' at byte 5, are decoded by the table letter at byte 7 and the
            // entry number read as hex from bytes 8-9. Glyph frames are skipped.
            ASSERT_TRUE(DecodeOldEntry(reply, TableOf(f.bytes[7]), std::stoi(f.bytes.substr(8, 2), nullptr, 16), back))
                << Show(f.bytes);
        }
    }
    // ConvertOldProgram turns the older 12-byte lines and character operands back into the current
    // layout.
    ConvertOldProgram(back, COldOperandNames{});
    for (int line = 0; line < 200; ++line)
        for (int c = 0; c < 4; ++c) {
            const int at = program.CellOffset(line, c);
            // Contacts are compared over their first three bytes and coils over four. The link
            // byte is checked on its own.
            const int bytes = c == 3 ? 4 : 3;
            ASSERT_EQ(std::string(back.m_cells + at, (size_t)bytes), std::string(written.m_cells + at, (size_t)bytes))
                << "line " << line << " cell " << c;
            ASSERT_EQ(back.m_links[at + 2], written.m_links[at + 2]) << "line " << line << " cell " << c;
        }
    // The first column's fourth byte comes back as 3 for a line not joined above and as 0x0D for a
    // joined one.
    EXPECT_EQ(back.m_cells[program.CellOffset(0, 0) + 3], 3);
    EXPECT_EQ(back.m_cells[program.CellOffset(1, 0) + 3], 0x0D);
    // Each entry is compared from byte 1 up to its record's size. For PWM the 55 bytes reach its
    // operands at 50-55.
    for (auto [t, n, bytes] : {std::tuple{LadTable::T, 1, 5}, std::tuple{LadTable::C, 1, 8}, std::tuple{LadTable::C, 2, 9},
                               std::tuple{LadTable::G, 3, 7}, std::tuple{LadTable::R, 4, 7}, std::tuple{LadTable::L, 1, 4},
                               std::tuple{LadTable::P, 1, 55}}) {
        const BYTE* want = EntryBytes(written, t, n);
        const BYTE* got = EntryBytes(back, t, n);
        for (int k = 1; k <= bytes; ++k)
            EXPECT_EQ(got[k], want[k]) << "table " << int(t) << " entry " << n << " byte " << k;
    }
}

} // namespace
} // namespace lad::image
