// The records a Write sends for firmware above 2.5, compared with frames assembled by hand from the record
// layouts: one table of cases per record kind. Every expected frame is written out field by field at its
// byte positions; none comes from the encoder's own tables.
#include "ImageTestSupport.h"

#include "common/link/GlyphCodec.h"
#include "fbd/link/image/ProgramImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace fbd;
using namespace fbd::image;
using namespace fbd::image::test;

namespace {

// One record case: a name for the test output, a builder for the program, the command number
// expected in the frame and the expected bytes.
struct RecordCase {
    const char* name;
    std::function<void(ProgramBuilder&)> build; // the program; the block under test is the first one
    int command;
    std::string expected;
};

// gtest calls this to print a failing parameter by its name rather than by its lambda and bytes.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

// Picks the builder from the first block. A nonzero BlockRecordCommand means a block record, type
// 38 means an analog output record, and anything else is built as a coil. On failure the error
// text is printed but the frame is still returned, so the byte comparison also fails and shows
// what was written.
ImageFrame Encode(ProgramBuilder& p, float fFirmware = 3.1f) {
    CProgramImage image(p.program, TestTarget(fFirmware));
    ImageFrame frame;
    ImageError error;
    const CItemBase& b = *p.program.m_blockList.m_blocks.front();
    bool ok = BlockRecordCommand(b) != 0 ? image.BuildBlockRecord(b, frame, error)
              : b.m_nType == 38          ? image.BuildAnalogOutputRecord(b, frame, error)
                                         : image.BuildCoilRecord(b, frame, error);
    EXPECT_TRUE(ok) << error.strText.GetString();
    return frame;
}

class BlockRecords : public ::testing::TestWithParam<RecordCase> {};

// Both the command number and the whole byte string must match.
TEST_P(BlockRecords, EqualTheHandMadeFrame) {
    const RecordCase& c = GetParam();
    ProgramBuilder p;
    c.build(p);
    const ImageFrame f = Encode(p);
    EXPECT_EQ(f.nCommand, c.command);
    EXPECT_EQ(Show(f.bytes), Show(c.expected));
}

// A blank four-character source slot.
const std::string S4 = "    ";

INSTANTIATE_TEST_SUITE_P(
    Logic, BlockRecords,
    ::testing::Values(
        RecordCase{"AndOnlyInput2Linked",
                   [](ProgramBuilder& p) {
                       // Slot 1 is left blank and B005 fills slot 2, so the test checks that slots
                       // are placed by pin number rather than packed together.
                       p.Add(24, "B001");
                       p.In("B001", "2", "B005");
                   },
                   73, Hand(28, "DW", {{7, "B001"}, {11, "01"}, {13, "    B005 000"}})},
        RecordCase{"OrFedByConstantsAndInput",
                   [](ProgramBuilder& p) {
                       p.Add(28, "B002");
                       // The High0 and Low00 sources are written as HHH and LLL in their slots.
                       p.In("B002", "1", "High0");
                       p.In("B002", "2", "Low00");
                       p.In("B002", "3", "I01");
                   },
                   73, Hand(28, "DW", {{7, "B002"}, {11, "05"}, {13, "HHH LLL I01 "}})},
        RecordCase{"NotThroughSplitPoint",
                   [](ProgramBuilder& p) {
                       p.Add(31, "B003");
                       // A split point between B007 and B003. The record names B007, the block
                       // beyond the split, not the split point 101.
                       p.Add(kTypeSplit, "101", "B007/B003/1");
                       p.In("B003", "1", "101", "0", "101");
                   },
                   73, Hand(28, "DW", {{7, "B003"}, {11, "09"}, {13, "B007     000"}})},
        RecordCase{"PulseAndRsKinds",
                   [](ProgramBuilder& p) {
                       p.Add(16, "B010");
                       p.In("B010", "1", "M0A");
                   },
                   73, Hand(28, "DW", {{7, "B010"}, {11, "0A"}, {13, "M0A      000"}})},
        RecordCase{"TruthTable",
                   [](ProgramBuilder& p) {
                       // Truth tables use command 133 and a longer record, with the mask written
                       // as four hex digits at byte 29.
                       p.Add<CBoolean>(58, "B004").m_nTruthMask = 0x8001;
                       p.In("B004", "4", "B001");
                   },
                   133, Hand(36, "DW", {{7, "B004"}, {11, "0B"}, {13, "         000B001"}, {29, "8001"}})}));

// Adds a type 20 block named B001 and sets its first mode, time base, preset and timer number. The
// record tests use it to build every single-timer case.
CTimer& Timer(ProgramBuilder& p, int mode, int tb, float preset, int no) {
    CTimer& t = p.Add<CTimer>(20, "B001");
    t.m_nMode = mode;
    t.m_nTimeBase1 = tb;
    t.m_fPreset1 = preset;
    t.m_nTimerNo = no;
    return t;
}

INSTANTIATE_TEST_SUITE_P(
    Timers, BlockRecords,
    ::testing::Values(
        RecordCase{
            "Mode0Base0Preset123",
            [](ProgramBuilder& p) {
                // Field 19 traced: 0, then the mode digit, then the base digit. Mode 0 gives 1 and
                // base 0 gives 1, so the field is 011. A preset of 1.23 at base 0 is written in
                // hundredths as 00123.
                Timer(p, 0, 0, 1.23f, 1);
                p.In("B001", "1", "I01");
            },
            76,
            Hand(34, "DW",
                 {{7, "B001"}, {11, "1T"}, {13, "01"}, {15, "I01 "}, {19, "011"}, {22, S4}, {26, "00123"}})},
        RecordCase{
            "Mode0PresetFromAnalogInput",
            [](ProgramBuilder& p) {
                Timer(p, 0, 0, 1.23f, 1);
                p.Add(3, "Ai01");
                // A linked preset replaces the digits with flag 1 and A01, the name Ai01 is
                // written under.
                p.In("B001", "2", "Ai01");
            },
            76, Hand(34, "DW", {{7, "B001"}, {11, "1T"}, {13, "01"}, {19, "011"}, {22, S4}, {26, "1A01 "}})},
        RecordCase{
            "Mode7IsDigitZero", [](ProgramBuilder& p) { Timer(p, 7, 2, 30.0f, 0x1A); }, 76,
            Hand(34, "DW", {{7, "B001"}, {11, "1T"}, {13, "1A"}, {19, "003"}, {22, S4}, {26, "00030"}})},
        RecordCase{
            "Mode2SecondInputAndPresetFromBlock",
            [](ProgramBuilder& p) {
                // Mode 2, base 1 gives 032. Pin 2 goes to the slot at 22 and pin 3, B009, replaces
                // the preset with 1B009.
                Timer(p, 2, 1, 5.5f, 3);
                p.In("B001", "2", "I02");
                p.In("B001", "3", "B009");
            },
            76,
            Hand(34, "DW", {{7, "B001"}, {11, "1T"}, {13, "03"}, {19, "032"}, {22, "I02 "}, {26, "1B009"}})},
        RecordCase{"Mode6TwoTimers",
                   [](ProgramBuilder& p) {
                       // Two timers use command 77 and a longer record. Timer 2 is at 27 and its
                       // base digit 4 (base 3 plus one) at 29. Its preset 120 is not written
                       // because AT02 on pin 3 fills the field at 30.
                       CTimer& t = Timer(p, 6, 0, 0.5f, 4);
                       t.m_nTimerNo2 = 5;
                       t.m_nTimeBase2 = 3;
                       t.m_fPreset2 = 120.0f;
                       p.In("B001", "1", "X01");
                       p.Add(37, "AT02");
                       p.In("B001", "3", "AT02");
                   },
                   77,
                   Hand(38, "DW",
                        {{7, "B001"},
                         {11, "1T"},
                         {13, "04"},
                         {15, "X01 "},
                         {19, "071"},
                         {22, "00050"},
                         {27, "05"},
                         {29, "4"},
                         {30, "1AT02"}})}));

INSTANTIATE_TEST_SUITE_P(
    Counters, BlockRecords,
    ::testing::Values(
        RecordCase{"Mode0Preset",
                   [](ProgramBuilder& p) {
                       // Mode 0 is written as 01 at byte 19, pin 2 goes to the slot at 21 and High
                       // to HHH at 25. The preset 1234 is written in seven digits.
                       CCounter& c = p.Add<CCounter>(21, "B001");
                       c.m_nCounterNo = 2;
                       c.m_nPreset = 1234;
                       p.In("B001", "1", "I01");
                       p.In("B001", "2", "I02");
                       p.In("B001", "3", "High");
                   },
                   78,
                   Hand(39, "DW",
                        {{7, "B001"},
                         {11, "1C"},
                         {13, "02"},
                         {15, "I01 "},
                         {19, "01"},
                         {21, "I02 "},
                         {25, "HHH "},
                         {29, "0001234"}})},
        RecordCase{
            "Mode0PresetReference",
            [](ProgramBuilder& p) {
                CCounter& c = p.Add<CCounter>(21, "B001");
                c.m_nCounterNo = 2;
                c.m_nPreset = 1234;
                // The preset field names the linked block, 1B007, not its register number 0B.
                p.Add<CDR>(39, "B007").m_nDrNo = 0x0B;
                p.In("B001", "4", "B007");
            },
            78, Hand(39, "DW", {{7, "B001"}, {11, "1C"}, {13, "02"}, {19, "01"}, {25, S4}, {29, "1B007  "}})},
        RecordCase{"Mode6HighSpeedInput",
                   [](ProgramBuilder& p) {
                       CCounter& c = p.Add<CCounter>(21, "B001");
                       c.m_nMode = 6;
                       c.m_nCounterNo = 1;
                       c.m_nPreset = 5;
                       // In mode 6 pin 2's I03 takes the slot at 15, while the high-speed HS-I02
                       // is written without its prefix at 21.
                       p.In("B001", "1", "HS-I02");
                       p.In("B001", "2", "I03");
                   },
                   78,
                   Hand(39, "DW",
                        {{7, "B001"},
                         {11, "1C"},
                         {13, "01"},
                         {15, "I03 "},
                         {19, "07"},
                         {21, "I020"},
                         {25, S4},
                         {29, "0000005"}})},
        RecordCase{"Mode7Window",
                   [](ProgramBuilder& p) {
                       // Mode 7 uses command 79 and a longer record. Window 1.5 gives 00150 and
                       // upper level 300 gives 0000300. The field at 37 starts with flag 1 and A02
                       // for the linked Ai02.
                       CCounter& c = p.Add<CCounter>(21, "B001");
                       c.m_nMode = 7;
                       c.m_nCounterNo = 1;
                       c.m_fFixedTime = 1.5f;
                       c.m_nUpper = 300;
                       c.m_nLower = 20;
                       p.In("B001", "1", "HS-I01");
                       p.Add(3, "Ai02");
                       p.In("B001", "5", "Ai02");
                   },
                   79,
                   Hand(47, "DW",
                        {{7, "B001"},
                         {11, "1C"},
                         {13, "01"},
                         {19, "08"},
                         {21, "I010"},
                         {25, "00150"},
                         {30, "0000300"},
                         {37, "1A02020"}})}));

// Fills every clock field, so each mode case can show which of them its layout writes.
CRTC& Clock(ProgramBuilder& p, int mode) {
    CRTC& c = p.Add<CRTC>(22, "B001");
    c.m_nMode = mode;
    c.m_nRtcNo = 3;
    c.m_nOnWeekday = 1;
    c.m_nOffWeekday = 5;
    c.m_nOnHour = 7;
    c.m_nOnMinute = 30;
    c.m_nOffHour = 18;
    c.m_nOffMinute = 45;
    c.m_strOnYear = "26";
    c.m_strOffYear = "27";
    c.m_nOnMonth = 3;
    c.m_nOnDay = 14;
    c.m_nOffMonth = 11;
    c.m_nOffDay = 2;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, BlockRecords,
    ::testing::Values(
        RecordCase{"Weekly",
                   [](ProgramBuilder& p) {
                       // Weekly layout: weekdays 01 and 05, on time 0730 and off time 1845.
                       Clock(p, 0);
                       p.In("B001", "1", "I04");
                   },
                   80,
                   Hand(36, "DW",
                        {{7, "B001"},
                         {11, "1R"},
                         {13, "03"},
                         {15, "I04 "},
                         {19, "01"},
                         {21, "01050730"},
                         {29, "1845"}})},
        RecordCase{"Dates", [](ProgramBuilder& p) { Clock(p, 2); }, 80,
                   Hand(36, "DW", {{7, "B001"}, {11, "1R"}, {13, "03"}, {19, "03"}, {21, "262703141102"}})},
        RecordCase{"Mode4", [](ProgramBuilder& p) { Clock(p, 3); }, 80,
                   Hand(36, "DW", {{7, "B001"}, {11, "1R"}, {13, "03"}, {19, "04"}, {21, "000107300045"}})},
        RecordCase{"StoredMode4IsDigitZero", [](ProgramBuilder& p) { Clock(p, 4); }, 80,
                   Hand(36, "DW",
                        {{7, "B001"}, {11, "1R"}, {13, "03"}, {19, "00"}, {21, "01050730"}, {29, "1845"}})}));

// The values are written with two decimals: 1.5 gives 00150, 2.25 gives 00225 and 0.75 gives
// 00075.
CAnalogCompare& Compare(ProgramBuilder& p, int mode) {
    CAnalogCompare& c = p.Add<CAnalogCompare>(23, "B001");
    c.m_nMode = mode;
    c.m_nBlockNo = 2;
    c.m_fPreValue1 = 1.5f; // the constants Ax and Ay as set
    c.m_fPreValue2 = 2.25f;
    c.m_fRefValue = 0.75f;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Comparators, BlockRecords,
    ::testing::Values(RecordCase{"Mode0Values",
                                 [](ProgramBuilder& p) {
                                     Compare(p, 0);
                                     // Here the slot at 15 holds I01 with no trailing space.
                                     p.In("B001", "1", "I01");
                                 },
                                 81,
                                 Hand(40, "DW",
                                      {{7, "B001"},
                                       {11, "1G"},
                                       {13, "02"},
                                       {15, "I01"},
                                       {19, "010"},
                                       {22, "00150"},
                                       {27, "00225"},
                                       {32, "00075"}})},
                      RecordCase{"Mode5IsDigitZeroAndNegative",
                                 [](ProgramBuilder& p) { Compare(p, 5).m_fRefValue = -1.5f; }, 81,
                                 Hand(40, "DW",
                                      {{7, "B001"},
                                       {11, "1G"},
                                       {13, "02"},
                                       {19, "000"},
                                       {22, "00150"},
                                       {27, "00225"},
                                       {32, "0-150"}})},
                      RecordCase{"Mode6ThirdPinGoesToReference",
                                 [](ProgramBuilder& p) {
                                     // In mode 6 pin 2 feeds the first value field and pin 3 feeds
                                     // the reference field at 32, each with flag 1 and A01 or A02.
                                     // The constant Ay is still written.
                                     Compare(p, 6);
                                     p.Add(3, "Ai01");
                                     p.Add(3, "Ai02");
                                     p.In("B001", "2", "Ai01");
                                     p.In("B001", "3", "Ai02");
                                 },
                                 81,
                                 Hand(40, "DW",
                                      {{7, "B001"},
                                       {11, "1G"},
                                       {13, "02"},
                                       {19, "060"},
                                       {22, "1A010"},
                                       {27, "00225"},
                                       {32, "1A025"}})}));

INSTANTIATE_TEST_SUITE_P(
    Arithmetic, BlockRecords,
    ::testing::Values(
        RecordCase{"AddSubtract",
                   [](ProgramBuilder& p) {
                       // Add and subtract values go in seven characters each: 12 gives 0000012, -7
                       // gives 00-0007 and 99999 gives 0099999.
                       CAS& a = p.Add<CAS>(50, "B001");
                       a.m_nBlockNo = 1;
                       a.m_nPreValue1 = 12;
                       a.m_nPreValue2 = -7;
                       a.m_nPreValue3 = 99999;
                       p.In("B001", "1", "M01");
                   },
                   82, Hand(43, "DW", {{7, "B001"}, {11, "2S"}, {13, "01"}, {15, "M01 "}, {19, "0000012"},
                                       {26, "00-0007"}, {33, "0099999"}})},
        RecordCase{"MultiplyDivideReference",
                   [](ProgramBuilder& p) {
                       // B004 on pin 2 puts flag 1 and its name into the first value field at 19.
                       CMD& a = p.Add<CMD>(51, "B001");
                       a.m_nBlockNo = 2;
                       a.m_nPreValue1 = 5;
                       p.In("B001", "2", "B004");
                   },
                   82, Hand(43, "DW", {{7, "B001"}, {11, "2D"}, {13, "02"}, {15, S4}, {19, "1B00405"}, {26, "00000010000001"}})},
        RecordCase{"Pid",
                   [](ProgramBuilder& p) {
                       // PID uses command 83. The parameter digit is at 19, then SV and PV in
                       // seven characters and Ts, Kp, Ti and Td in six each.
                       CPID& a = p.Add<CPID>(52, "B001");
                       a.m_nBlockNo = 1;
                       a.m_nParam = 1;
                       a.m_nSV = 500;
                       a.m_nPV = 20;
                       a.m_nTs = 10;
                       a.m_nKp = 150;
                       a.m_nTi = 30;
                       a.m_nTd = 4;
                   },
                   83, Hand(61, "DW", {{7, "B001"}, {11, "2I"}, {13, "01"}, {15, S4}, {19, "1"},
                                       {20, "0000500"}, {27, "0000020"}, {34, "000010"}, {40, "000150"},
                                       {46, "000030"}, {52, "000004"}})},
        RecordCase{"Multiplexer",
                   [](ProgramBuilder& p) {
                       CMX& a = p.Add<CMX>(53, "B001");
                       a.m_nMxNo = 1;
                       // m_nExtra2 is written as the character 2 between slot 1 and the blank slot
                       // 2.
                       a.m_nExtra2 = 2;
                       a.m_nPreset[0] = 1;
                       a.m_nPreset[1] = 22;
                       a.m_nPreset[2] = 333;
                       a.m_nPreset[3] = 4444;
                       p.In("B001", "1", "I01");
                       p.In("B001", "3", "I03");
                   },
                   84, Hand(59, "DW", {{7, "B001"}, {11, "2X"}, {13, "01"}, {15, "I01 2    I03 "},
                                       {28, "00000010000022000033300044440"}})},
        RecordCase{"Ramp",
                   [](ProgramBuilder& p) {
                       // Ramp mode 1 is written as digit 0, the reverse of the read side. The
                       // ratio 2.5 gives 000250, and the rate 1000 gives 001000 at 55.
                       CAR& a = p.Add<CAR>(54, "B001");
                       a.m_nBlockNo = 1;
                       a.m_nMode = 1;
                       a.m_nLevel[0] = 10;
                       a.m_nLevel[1] = 20;
                       a.m_nLevel[2] = 30;
                       a.m_nLevel[3] = 40;
                       a.m_nRate = 1000;
                       a.m_fRatio = 2.5f;
                       a.m_nOffset = 7;
                   },
                   85, Hand(77, "DW", {{7, "B001"}, {11, "2A"}, {13, "01"}, {15, S4}, {19, "0"}, {20, S4 + S4},
                                       {28, "0000010"}, {35, "0000020"}, {42, "0000030"}, {49, "000040"},
                                       {55, "001000"}, {61, "000250"}, {67, "0000007"}})},
        RecordCase{"DataRegister",
                   [](ProgramBuilder& p) {
                       // A data register writes its number 0C at 13, one source slot, and the
                       // preset in seven digits.
                       CDR& a = p.Add<CDR>(39, "B001");
                       a.m_nDrNo = 0x0C;
                       a.m_nPreset = 321;
                       p.In("B001", "1", "I01");
                   },
                   86, Hand(29, "DW", {{7, "B001"}, {11, "2R"}, {13, "0C"}, {15, "I01 "}, {19, "0000321"}})},
        RecordCase{"ModbusDataRegister",
                   [](ProgramBuilder& p) {
                       // Mode 3 and slave 17 share the field at 19 as 0300017. Register 0x21 is
                       // written as 00021 and the second register as 001F.
                       CMU& a = p.Add<CMU>(57, "B001");
                       a.m_nMuNo = 1;
                       a.m_nSlaveId = 17;
                       a.m_nMode = 3;
                       a.m_nDataDr = 0x21;
                       a.m_nDr2 = 0x1F;
                   },
                   131, Hand(39, "DW", {{7, "B001"}, {11, "3U"}, {13, "01"}, {15, S4}, {19, "0300017"},
                                        {26, "00021"}, {32, "001F"}})},
        RecordCase{"ModbusConstant",
                   [](ProgramBuilder& p) {
                       // With m_nDataDr 0 the field at 26 becomes flag 1 plus the constant 255 in
                       // hex, 100FF.
                       CMU& a = p.Add<CMU>(57, "B001");
                       a.m_nMuNo = 2;
                       a.m_nSlaveId = 5;
                       a.m_nMode = 1;
                       a.m_nDataDr = 0;
                       a.m_nDataConst = 255;
                       a.m_nDr2 = 2;
                   },
                   131, Hand(39, "DW", {{7, "B001"}, {11, "3U"}, {13, "02"}, {15, S4}, {19, "0100005"},
                                        {26, "100FF"}, {32, "0002"}})}));

INSTANTIATE_TEST_SUITE_P(
    AnalogOutputs, BlockRecords,
    ::testing::Values(RecordCase{"Constant", [](ProgramBuilder& p) { p.Add<CAQ>(38, "AQ01").m_nParam = 500; },
                                 114, Hand(23, "PW", {{7, "AQ01"}, {11, "01"}, {13, "0000500"}})},
                      RecordCase{"FromBlock",
                                 [](ProgramBuilder& p) {
                                     p.Add<CAQ>(38, "AQ02").m_nParam = 500;
                                     p.In("AQ02", "1", "B012");
                                 },
                                 114, Hand(23, "PW", {{7, "AQ02"}, {11, "01"}, {13, "1B012  "}})}));

// Pads or cuts the text to the 64 cells the HMI tests copy into m_screen.
std::string Cells(const std::string& text) {
    std::string s = text;
    s.resize(64, ' ');
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Coils, BlockRecords,
    ::testing::Values(RecordCase{"OutputFedByInput",
                                 [](ProgramBuilder& p) {
                                     // Coils of every area share command 74 and a three-character
                                     // name followed by a four-character source slot.
                                     p.Add(5, "Q01");
                                     p.In("Q01", "1", "I01");
                                 },
                                 74, Hand(17, "OW", {{7, "Q01I01 "}})},
                      RecordCase{"MarkerFedByHigh",
                                 [](ProgramBuilder& p) {
                                     p.Add(8, "M0A");
                                     p.In("M0A", "1", "High");
                                 },
                                 74, Hand(17, "OW", {{7, "M0AHHH0"}})},
                      RecordCase{"UnlinkedY", [](ProgramBuilder& p) { p.Add(7, "Y02"); }, 74,
                                 Hand(17, "OW", {{7, "Y02   0"}})},
                      RecordCase{"NFromBlock",
                                 [](ProgramBuilder& p) {
                                     p.Add(9, "N03");
                                     p.In("N03", "1", "B123");
                                 },
                                 74, Hand(17, "OW", {{7, "N03B123"}})},
                      RecordCase{"DataLink",
                                 [](ProgramBuilder& p) {
                                     // Data links use their own command, 87, and a longer record
                                     // after the source slot.
                                     CLink& l = p.Add<CLink>(13, "L01");
                                     l.m_nParam[0] = 1; // mode
                                     l.m_nParam[1] = 3; // area Y
                                     l.m_nParam[2] = 0x0A;
                                     l.m_nParam[3] = 12; // bits
                                     l.m_nParam[4] = 8;  // station digit
                                     p.In("L01", "1", "M01");
                                 },
                                 87, Hand(25, "OW", {{7, "L01M01 28Y0A012"}})},
                      RecordCase{"HmiScreen",
                                 [](ProgramBuilder& p) {
                                     CHMI& h = p.Add<CHMI>(10, "H01");
                                     h.m_nParam = 0;
                                     // The same 64 cells are copied into the screen and written
                                     // unchanged from byte 15 at firmware 3.1.
                                     const std::string cells = Cells("HELLO\xF2O12345  WORLD");
                                     for (int i = 0; i < 64; ++i)
                                         h.m_screen[i] = cells[(size_t)i];
                                     p.In("H01", "1", "I05");
                                 },
                                 88,
                                 Hand(82, "OW", {{7, "H01I05 1"}, {15, Cells("HELLO\xF2O12345  WORLD")}})},
                      RecordCase{"PwmMode2",
                                 [](ProgramBuilder& p) {
                                     // PWM mode 2 uses command 90. Width 250 is written as 00250,
                                     // and the period with kSourceAT as flag 1 and AT07.
                                     CPWM& w = p.Add<CPWM>(11, "P01");
                                     w.m_nMode = 2;
                                     w.m_nOutput = 1;
                                     w.m_nWidth[0] = 250;
                                     w.m_nPeriod[0] = 7;
                                     w.m_nPeriodSource[0] = kSourceAT;
                                     p.In("P01", "1", "I02");
                                 },
                                 90, Hand(30, "OW", {{7, "P01I02 21"}, {16, "00250"}, {21, "1 AT07"}})},
                      RecordCase{"Shift",
                                 [](ProgramBuilder& p) {
                                     // The shift's second source B002 follows I01 in the record,
                                     // with the parameters written after it.
                                     CShift& s = p.Add<CShift>(12, "S01");
                                     s.m_nParam[0] = 1;
                                     s.m_nParam[1] = 8;
                                     s.m_nParam[2] = 3;
                                     p.In("S01", "1", "I01");
                                     p.In("S01", "2", "B002");
                                 },
                                 91, Hand(25, "OW", {{7, "S01I01 B0028Y03"}})}));

TEST(PwmRecord, Mode1CarriesSixteenEntries) {
    ProgramBuilder p;
    CPWM& w = p.Add<CPWM>(11, "P01");
    w.m_nMode = 1;
    w.m_nOutput = 2;
    // Mode 1 carries eight stages of width and period, 16 six-character entries from byte 29, and
    // pin 4's M02 is written in the field at 17. Command 89 differs from mode 2's 90.
    w.m_nStage = -1;
    for (int i = 0; i < 8; ++i) {
        w.m_nWidth[i] = i * 10;
        w.m_nPeriod[i] = 100 + i;
    }
    w.m_nWidthSource[1] = kSourceBlock;
    w.m_nWidth[1] = 12;
    w.m_nPeriodSource[7] = kSourceV;
    w.m_nPeriod[7] = 0x1F;
    p.In("P01", "1", "I01");
    p.In("P01", "4", "M02");
    std::string entries;
    // Entry k is stage k/2: even k is the width and odd k the period. For example, k = 4 is stage
    // 2's width 20, written as 000020. Entry 2 is stage 1's width, which kSourceBlock writes as
    // 1B012. Entry 15 is stage 7's period, which kSourceV writes as 1V1F.
    for (int k = 0; k < 16; ++k) {
        const int stage = k / 2;
        if (k == 2)
            entries += "1B012 ";
        else if (k == 15)
            entries += "1V1F  ";
        else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0%05d", k % 2 == 0 ? stage * 10 : 100 + stage);
            entries += buf;
        }
    }
    const std::string expected = Hand(128, "OW", {{7, "P01I01 121"}, {17, "        M02 "}, {29, entries}});
    EXPECT_EQ(Show(Encode(p).bytes), Show(expected));
    EXPECT_EQ(Encode(p).nCommand, 89);
}

TEST(HmiRecord, ValueFieldsBlankBelow309) {
    ProgramBuilder p;
    CHMI& h = p.Add<CHMI>(10, "H02");
    const std::string cells = Cells(std::string("AB\xF2W1234567XY\xF2O123456Z") + std::string(8, ' ') +
                                    std::string("\xF1O") + "0123456789ABCDEF");
    for (int i = 0; i < 64; ++i)
        h.m_screen[i] = cells[(size_t)i];
    // The expected 3.08 text: the same cells with the value fields replaced by spaces.
    const std::string blanked = Cells(std::string("AB") + std::string(7, ' ') + "67XY" + std::string(6, ' ') +
                                      "56Z" + std::string(8, ' ') + std::string(16, ' ') + "EF");
    // Firmware 3.08 writes the blanked text, and 3.09 writes the cells as they are.
    EXPECT_EQ(Show(Encode(p, 3.08f).bytes), Show(Hand(82, "OW", {{7, "H02   01"}, {15, blanked}})));
    EXPECT_EQ(Show(Encode(p, 3.09f).bytes), Show(Hand(82, "OW", {{7, "H02   01"}, {15, cells}})));
}

TEST(DataRegisterTable, SignsAndExtraRecord) {
    ProgramBuilder p;
    ImageTarget t = TestTarget(3.1f);
    t.drTable[4] = -7;
    t.drTable[5] = 123456;
    t.drTable[19] = 42;
    // Registers go four to a frame, six characters each from byte 13. Register 19 therefore lands
    // in frame 4 at 13 + 3 × 6 = 31, and registers 4 and 5 open frame 1.
    p.program.m_bSignedValues = 1;
    {
        CProgramImage image(p.program, t);
        const auto frames = image.BuildDataRegisterRecords(false);
        ASSERT_EQ(frames.size(), 5u);
        EXPECT_EQ(Show(frames[0].bytes), Show(Hand(40, "HW", {{7, "DRD004"}})));
        EXPECT_EQ(Show(frames[1].bytes),
                  Show(Hand(40, "HW", {{7, "DRD404"}, {13, "-00007023456000000000000"}})));
        EXPECT_EQ(Show(frames[4].bytes), Show(Hand(40, "HW", {{7, "DRE004"}, {31, "000042"}})));
        // The extra call returns a single frame holding registers 4 and 5 again, with 1 where the
        // signed frame has its minus sign.
        const auto extra = image.BuildDataRegisterRecords(true);
        ASSERT_EQ(extra.size(), 1u);
        EXPECT_EQ(Show(extra[0].bytes), Show(Hand(40, "HW", {{7, "DRD404"}, {13, "100007023456"}})));
    }
    // With signed values off, the same -7 and 123456 are written differently in frame 1.
    p.program.m_bSignedValues = 0;
    CProgramImage image(p.program, t);
    EXPECT_EQ(Show(image.BuildDataRegisterRecords(false)[1].bytes),
              Show(Hand(40, "HW", {{7, "DRD404"}, {13, "-00000023456"}})));
}

TEST(GlyphRecords, CornerPixels) {
    BYTE glyph[32] = {};
    char hex[64];
    // A glyph is 32 bytes written as 64 hex characters, and decoding must give back the same 32
    // bytes.
    glyph[0] = 0x80; // top-left pixel
    relayglyph::EncodeGlyphHex(glyph, hex);
    EXPECT_EQ(std::string(hex, 64), "01" + std::string(62, '0'));
    BYTE back[32];
    relayglyph::DecodeGlyphHex(hex, back);
    EXPECT_EQ(std::string((char*)back, 32), std::string((char*)glyph, 32));

    BYTE corner[32] = {};
    corner[31] = 0x01; // bottom-right pixel
    relayglyph::EncodeGlyphHex(corner, hex);
    EXPECT_EQ(std::string(hex, 64), std::string(62, '0') + "80");
    relayglyph::DecodeGlyphHex(hex, back);
    EXPECT_EQ(std::string((char*)back, 32), std::string((char*)corner, 32));

    // Row 1 left byte 0x40 (second pixel of the second row): column 1 of the first group, bit 1.
    BYTE one[32] = {};
    // Shows that the hex characters are not the bytes written in order: byte 2 affects the second
    // character pair.
    one[2] = 0x40;
    relayglyph::EncodeGlyphHex(one, hex);
    EXPECT_EQ(std::string(hex, 64), "0002" + std::string(60, '0'));

    ProgramBuilder p;
    // Glyph 59's last byte is set in the program's table at offset 32 × 59 + 31.
    p.program.m_userGlyphs[32 * 59 + 31] = 0x01;
    CProgramImage image(p.program, TestTarget());
    EXPECT_EQ(Show(image.BuildGlyphRecord(59).bytes),
              Show(Hand(76, "UW", {{7, "40"}, {9, std::string(62, '0') + "80"}})));
    // Glyph 0 is all zero, so its record carries only its two header characters.
    EXPECT_EQ(Show(image.BuildGlyphRecord(0).bytes), Show(Hand(76, "UW", {{7, "05"}})));
}

TEST(GlyphHex, DigitHelpers) {
    EXPECT_EQ(relayglyph::GlyphHexDigit(9), '9');
    EXPECT_EQ(relayglyph::GlyphHexDigit(15), 'F');
    // 16 is outside the single hex digits, so the result is the null character.
    EXPECT_EQ(relayglyph::GlyphHexDigit(16), '\0');
    EXPECT_EQ(relayglyph::GlyphHexValue('A'), 10);
    EXPECT_EQ(relayglyph::GlyphHexValue('7'), 7);
    // Lowercase letters give 0, and a space gives its distance from '0' cast to a byte.
    EXPECT_EQ(relayglyph::GlyphHexValue('a'), 0);
    EXPECT_EQ(relayglyph::GlyphHexValue(' '), (BYTE)(' ' - '0'));
}

TEST(SettingsRecords, EndStationAnalogPassword) {
    ProgramBuilder p;
    // The password is written as four hex digits.
    p.program.m_nPassword = 0xBEEF;
    p.program.m_analogGain[2] = 123;
    p.program.m_analogOffset[2] = -7;
    p.program.m_analogOffsetPos[2] = 0;
    p.program.m_analogOffsetPos[0] = 1;
    ImageTarget t = TestTarget();
    t.nDocStation = 42;
    CProgramImage image(p.program, t);
    EXPECT_EQ(Show(image.BuildEndRecord().bytes), Show(Hand(10, "EW", {})));
    EXPECT_EQ(Show(image.BuildStationRecord().bytes), Show(Hand(12, "IW", {{7, "42"}})));
    EXPECT_EQ(Show(image.BuildPasswordRecord().bytes), Show(Hand(14, "PA", {{7, "BEEF"}})));
    ImageFrame f;
    ImageError e;
    // BuildAnalogRecord(n) reads entry n - 1. Record 3 takes index 2's gain 123 and offset -7.
    // Record 1 takes index 0, whose gain and offset are left unset; only its offset position is 1.
    ASSERT_TRUE(image.BuildAnalogRecord(3, f, e));
    EXPECT_EQ(Show(f.bytes), Show(Hand(17, "AW", {{7, "3123-07"}})));
    ASSERT_TRUE(image.BuildAnalogRecord(1, f, e));
    EXPECT_EQ(Show(f.bytes), Show(Hand(17, "AW", {{7, "1010+00"}})));
}

// The whole Write in sending order.
TEST(WriteSequence, OrderOfRecords) {
    ProgramBuilder p;
    p.Add(5, "Q01");
    p.Add(24, "B001");
    p.Add(8, "M01");
    p.Add<CAQ>(38, "AQ01");
    // Blocks are added in mixed order so the check below proves that the record order comes from
    // the encoder and not from the block list.
    p.Add(18, "B002"); // a DIF block has no record
    p.Add(9, "N01");
    p.Add(20, "B003");
    p.Add(12, "S01");
    p.Add(10, "H01");
    p.Add(7, "Y01");
    p.Add(13, "L01");
    p.Add(11, "P01");
    p.Add(2, "I01");
    for (float fw : {3.09f, 3.1f}) {
        CProgramImage image(p.program, TestTarget(fw));
        std::vector<ImageFrame> frames;
        ImageError e;
        ASSERT_TRUE(image.BuildRecords(frames, e)) << e.strText.GetString();
        std::string order;
        for (const ImageFrame& f : frames) {
            // Bytes 5 and 6 hold the command letters. For OW coil records, byte 7 adds the area
            // letter so the coil order is visible too.
            order += f.bytes.substr(5, 2);
            if (f.bytes[6] == 'W' && f.bytes[5] == 'O')
                order += f.bytes.substr(7, 1);
            order += ' ';
        }
        // Two block records (the AND and the timer; the DIF and input I01 send none), five data
        // register frames, then the analog output.
        std::string expected = "DW DW HW HW HW HW HW PW ";
        // Only firmware above 3.095 sends the extra data register frame.
        if (fw > 3.095f)
            expected += "HW ";
        expected += "OWQ OWM OWN OWY OWL OWH OWP OWS EW ";
        // Sixty glyph records follow the end record. The eight AW records are the analog settings,
        // and PA, the password, comes last.
        for (int i = 0; i < 60; ++i)
            expected += "UW ";
        expected += "IW AW AW AW AW AW AW AW AW PA ";
        EXPECT_EQ(order, expected) << fw;
    }
}

TEST(WriteRefusals, ValuesOutsideTheirFields) {
    struct Case {
        const char* name;
        std::function<void(ProgramBuilder&)> build;
    };
    const Case cases[] = {
        {"timer preset of five digits", [](ProgramBuilder& p) { Timer(p, 0, 0, 100.0f, 1); }},
        {"timer number above FF", [](ProgramBuilder& p) { Timer(p, 0, 2, 1.0f, 256); }},
        {"counter preset of seven digits",
         [](ProgramBuilder& p) { p.Add<CCounter>(21, "B001").m_nPreset = 1000000; }},
        {"negative counter preset", [](ProgramBuilder& p) { p.Add<CCounter>(21, "B001").m_nPreset = -1; }},
        {"clock hour above 99", [](ProgramBuilder& p) { Clock(p, 0).m_nOnHour = 100; }},
        {"arithmetic value of seven characters",
         [](ProgramBuilder& p) { p.Add<CAS>(50, "B001").m_nPreValue1 = -999999; }},
        {"truth table wider than 16 bits",
         [](ProgramBuilder& p) { p.Add<CBoolean>(58, "B001").m_nTruthMask = 0x10000; }},
        {"block name of five characters", [](ProgramBuilder& p) { p.Add(24, "B0001"); }},
    };
    for (const Case& c : cases) {
        ProgramBuilder p;
        c.build(p);
        // Q01 is added after the block under test, so strBlock must name the failing block rather
        // than the last one.
        p.Add(5, "Q01");
        CProgramImage image(p.program, TestTarget());
        std::vector<ImageFrame> frames;
        ImageError e;
        EXPECT_FALSE(image.BuildRecords(frames, e)) << c.name;
        // A refusal leaves frames empty, so no partial Write is ever sent.
        EXPECT_TRUE(frames.empty()) << c.name;
        EXPECT_STREQ(e.strText.GetString(), kValueOverRange) << c.name;
        EXPECT_STREQ(e.strBlock.GetString(), p.program.m_blockList.m_blocks.front()->m_strSymbol.GetString())
            << c.name;
    }
}

TEST(WriteRefusals, BlockWithoutNameIsReported) {
    ProgramBuilder p;
    p.Add(24, "B001");
    // The second block has an empty symbol; only a nonempty error text is required.
    p.Add(28, "");
    CProgramImage image(p.program, TestTarget());
    std::vector<ImageFrame> frames;
    ImageError e;
    EXPECT_FALSE(image.BuildRecords(frames, e));
    EXPECT_TRUE(frames.empty());
    EXPECT_FALSE(e.strText.IsEmpty());
}

TEST(WriteRefusals, LongSourceNameStaysInItsSlot) {
    // A whole-name slot given a name of six characters writes four and leaves the next field alone.
    ProgramBuilder p;
    CDR& d = p.Add<CDR>(39, "B001");
    d.m_nDrNo = 1;
    d.m_nPreset = 5;
    // The six-character name is cut to ABCD, and the preset at 19 is not overwritten.
    p.In("B001", "1", "ABCDEF");
    EXPECT_EQ(Show(Encode(p).bytes),
              Show(Hand(29, "DW", {{7, "B001"}, {11, "2R"}, {13, "01"}, {15, "ABCD"}, {19, "0000005"}})));
}

} // namespace
