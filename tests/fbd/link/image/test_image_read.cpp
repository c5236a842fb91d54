// Decoding the records a relay hands back: hand-made replies give the expected blocks, parameters and pins;
// damaged or hostile replies are refused and leave the program as it was; the rebuild places the operand
// blocks the read program refers to; and a program with every block kind comes back from its own records
// with the same blocks, parameters and connections.
#include "ImageTestSupport.h"

#include "fbd/program/OperandPool.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

using namespace fbd;
using namespace fbd::image;
using namespace fbd::image::test;

namespace {

// inputs, analog inputs, AT, AQ, DR, Q, X, Y, H, HS, L, M, N, P, S, T, C, R, G, Z, AS, MD, PID, MX, AR, MU
OperandCounts ReadCounts(int hs = 2) {
    return {12, 8, 4, 4, 240, 8, 12, 12, 31, hs, 8, 63, 63, 2, 1, 31, 31, 31, 31, 4, 31, 31, 15, 15, 15, 15};
}

// Each test gets a fresh program, a pool sized by ReadCounts() and a reader bound to both, so
// decoded blocks land in program and operand numbers are claimed from pool. program and pool are
// declared before reader, so C++ builds them first; the reader holds them from its constructor on,
// and moving reader above them would hand it unbuilt objects.
struct ReadFixture : ::testing::Test {
    CFbdProgramData program;
    // With the default counts the tests below check against 8 outputs, 31 timers and 12 inputs.
    // For example, after Q01 is read, FreeCount(Output) goes from 8 to 7.
    COperandPool pool{ReadCounts()};
    CProgramImageReader reader{program, pool, CPoint(10, 20)};

    // Block, Coil and Aq pass the string's bytes unchanged, so a reply can carry control bytes or
    // a shortened tail. The size goes in as int.
    ReadResult Block(const std::string& reply) {
        return reader.DecodeBlockReply(reinterpret_cast<const BYTE*>(reply.data()), (int)reply.size());
    }
    ReadResult Coil(const std::string& reply) {
        return reader.DecodeCoilReply(reinterpret_cast<const BYTE*>(reply.data()), (int)reply.size());
    }
    // The index is handed to the decoder as is. AnalogOutputOfValueZeroIsNotCreated uses 0, 1 and
    // 2 for AQ01 to AQ03.
    ReadResult Aq(const std::string& reply, int index) {
        return reader.DecodeAnalogOutputReply(reinterpret_cast<const BYTE*>(reply.data()), (int)reply.size(),
                                              index);
    }
    // Returns the first block whose symbol matches. dynamic_cast yields nullptr when that block is
    // of another class, so an ASSERT_NE on the result catches both a missing block and one decoded
    // as the wrong kind.
    template <class T = CItemBase> T* Find(const char* sym) {
        for (CItemBase* b : program.m_blockList.m_blocks)
            if (b->m_strSymbol == sym)
                return dynamic_cast<T*>(b);
        return nullptr;
    }
    // "no:kind:connection@x,y" of every pin of a block, in table order.
    std::string Pins(const char* sym) {
        // Each entry ends with a space, so every expected string below ends with one too. An entry
        // longer than the 96-byte buffer is cut by snprintf rather than overflowing.
        std::string s;
        for (const PinRecord& p : program.m_pinTable.m_pins)
            if (p.m_strBlockSymbol == sym) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "%s:%s:%s@%ld,%ld ", p.m_strPinNo.GetString(),
                              p.m_nPinKind ? "out" : "in", p.m_strConnection.GetString(), (long)p.m_ptPin.x,
                              (long)p.m_ptPin.y);
                s += buf;
            }
        return s;
    }
};

// The coil's one source slot names B012. It becomes input pin 1's connection and is queued in
// m_readSourceNames for later resolution. The coil claims output operand 0, leaving 7 of the 8
// free.
TEST_F(ReadFixture, CoilFedByBlock) {
    ASSERT_EQ(Coil(Hand(17, "OR", {{7, "Q01B012"}})), ReadResult::Created);
    EXPECT_EQ(Pins("Q01"), "0:out:@70,50 1:in:B012@10,50 ");
    EXPECT_EQ(reader.m_readSourceNames, std::vector<CString>{"B012"});
    EXPECT_TRUE(pool.IsUsed(OperandKind::Output, 0));
    EXPECT_EQ(pool.FreeCount(OperandKind::Output), 7);
}

TEST_F(ReadFixture, CoilFedByConstant) {
    // An H source comes back as the connection High001 and is not queued as a source name.
    ASSERT_EQ(Coil(Hand(17, "OR", {{7, "M0AHHH0"}})), ReadResult::Created);
    EXPECT_EQ(Pins("M0A"), "0:out:@70,50 1:in:High001@10,50 ");
    EXPECT_TRUE(reader.m_readSourceNames.empty());
}

TEST_F(ReadFixture, UnusedCoilsAndShift) {
    // A coil whose slot is blank decodes to Empty and adds nothing.
    EXPECT_EQ(Coil(Hand(17, "OR", {{7, "Q02   0"}})), ReadResult::Empty);
    EXPECT_EQ(Coil(Hand(25, "OR", {{7, "S01   XI03 8Q01"}})), ReadResult::Created);
    // A blank shift record is Empty and does not remove the S01 read just before; Find still
    // returns it below.
    EXPECT_EQ(Coil(Hand(25, "OR", {{7, "S01    "}})), ReadResult::Empty);
    CShift* s = Find<CShift>("S01");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_nParam[0], 0);
    EXPECT_EQ(s->m_nParam[1], 8);
    EXPECT_EQ(s->m_nParam[2], 1);
    // Only the two input pins are listed. Pin 1 stays unconnected, and pin 2 takes I03.
    EXPECT_EQ(Pins("S01"), "1:in:@10,40 2:in:I03@10,60 ");
}

TEST_F(ReadFixture, LogicSlotsTakeTheFourthCharacterOnlyAfterB) {
    ASSERT_EQ(Block(Hand(28, "DR", {{7, "B001"}, {11, "01"}, {13, "AT01B012    "}})), ReadResult::Created);
    // The four-character slots are AT01, B012 and blank. AT01 keeps only AT0 because the fourth
    // character is taken only when the slot starts with B. The blank slot gives an unconnected pin
    // 3.
    EXPECT_EQ(Pins("B001"), "0:out:@70,50 1:in:AT0@10,35 2:in:B012@10,50 3:in:@10,65 ");
}

TEST_F(ReadFixture, TimerTwoTimerModePins) {
    // Mode digit 7: timers 3 and 4, inputs I01, presets 1.5 s (base 1 = tenths) and one from AT01.
    const std::string reply = Hand(38, "DR",
                                   {{7, "B002"},
                                    {11, "1T"},
                                    {13, "03"},
                                    {15, "I01 "},
                                    {19, "072"},
                                    {22, "00015"},
                                    {27, "04"},
                                    {29, "3"},
                                    {30, "1AT01"}});
    // On failure the reader's error text is printed next to the assertion.
    ASSERT_EQ(Block(reply), ReadResult::Created) << reader.m_strError.GetString();
    CTimer* t = Find<CTimer>("B002");
    ASSERT_NE(t, nullptr);
    // Mode digit 7 is stored as mode 6, with three outputs and three inputs.
    EXPECT_EQ(t->m_nMode, 6);
    EXPECT_EQ(t->m_nPinCount, 6);
    EXPECT_EQ(t->m_nTimerNo, 3);
    EXPECT_EQ(t->m_nTimerNo2, 4);
    EXPECT_FLOAT_EQ(t->m_fPreset1, 1.5f);
    // Timers 3 and 4 are both claimed, so 31 becomes 29.
    EXPECT_EQ(pool.FreeCount(OperandKind::Timer), 29);
    // The second preset comes from the AT01 field at byte 30, so input pin 3 is wired to AT01. Pin
    // 2 stays unconnected.
    EXPECT_EQ(Pins("B002"),
              "0:out:@70,35 1:out:@70,50 2:out:@70,60 1:in:I01@10,35 2:in:@10,50 3:in:AT01@10,65 ");
}

TEST_F(ReadFixture, BlockParameters) {
    // Timer digit '0' is mode index 7 with 4 pins; base '2' and digits 1234 is 123.4.
    ASSERT_EQ(Block(Hand(38, "DR",
                         {{7, "B001"}, {11, "1T"}, {13, "01"}, {19, "002"}, {22, "    "}, {26, "01234"}})),
              ReadResult::Created);
    // The preset field is blank at 22 and filled at 26.
    CTimer* t = Find<CTimer>("B001");
    EXPECT_EQ(t->m_nMode, 7);
    EXPECT_EQ(t->m_nPinCount, 4);
    EXPECT_FLOAT_EQ(t->m_fPreset1, 123.4f);
    // Counter digit '8': mode 7, 7 pins, window 1.50 s, levels.
    ASSERT_EQ(Block(Hand(47, "DR",
                         {{7, "B002"},
                          {11, "1C"},
                          {13, "05"},
                          {19, "08"},
                          {21, "I01 "},
                          {25, "00150"},
                          {30, "0000300"},
                          {37, "00-0020"}})),
              ReadResult::Created);
    CCounter* c = Find<CCounter>("B002");
    EXPECT_EQ(c->m_nMode, 7);
    EXPECT_EQ(c->m_nPinCount, 7);
    // The window field 00150 reads as 1.50 s; the lower level 00-0020 keeps its minus sign inside
    // the digits and gives -20.
    EXPECT_FLOAT_EQ(c->m_fFixedTime, 1.5f);
    EXPECT_EQ(c->m_nUpper, 300);
    EXPECT_EQ(c->m_nLower, -20);
    // The I01 in the first source slot comes back as HS-I01 for this counter mode. Only the first
    // 48 characters are compared.
    EXPECT_EQ(Pins("B002").substr(0, 48), "0:out:@70,40 1:out:@70,60 1:in:HS-I01@10,23 2:in");
    // Comparator digits: '0' is mode 5 and '6' mode 6; modes 3, 4, 6 and 7 have one input less.
    const struct {
        const char* sym;
        const char* digit;
        int mode, pins;
    } comparators[] = {{"B003", "0", 5, 5}, {"B004", "6", 6, 4}, {"B005", "5", 4, 4}, {"B006", "1", 0, 5}};
    for (const auto& k : comparators) {
        ASSERT_EQ(Block(Hand(40, "DR",
                             {{7, k.sym},
                              {11, "1G"},
                              {13, "02"},
                              {20, k.digit},
                              {22, "00150"},
                              {27, "0-050"},
                              {32, "00075"}})),
                  ReadResult::Created)
            << k.sym;
        CAnalogCompare* g = Find<CAnalogCompare>(k.sym);
        EXPECT_EQ(g->m_nMode, k.mode) << k.sym;
        EXPECT_EQ(g->m_nPinCount, k.pins) << k.sym;
        // The record's values are the constants Ax and Ay as set; the working operands stay 0.
        EXPECT_FLOAT_EQ(g->m_fPreValue1, 1.5f);
        EXPECT_FLOAT_EQ(g->m_fPreValue2, -0.5f);
        EXPECT_FLOAT_EQ(g->m_fCurValue1, 0.0f);
        EXPECT_FLOAT_EQ(g->m_fCurValue2, 0.0f);
        EXPECT_FLOAT_EQ(g->m_fRefValue, 0.75f);
    }
    // Ramp mode digit '0' is mode 1 with 12 pins, '1' mode 2 with 11.
    ASSERT_EQ(Block(Hand(77, "DR", {{7, "B007"}, {11, "2A"}, {13, "01"}, {19, "0"}, {61, "000250"}})),
              ReadResult::Created);
    EXPECT_EQ(Find<CAR>("B007")->m_nMode, 1);
    EXPECT_EQ(Find<CAR>("B007")->m_nPinCount, 12);
    // The ratio 000250 at byte 61 reads with one decimal as 2.5.
    EXPECT_FLOAT_EQ(Find<CAR>("B007")->m_fRatio, 2.5f);
    // A ramp record with no ratio field still decodes; only the mode and pin count are checked.
    ASSERT_EQ(Block(Hand(77, "DR", {{7, "B008"}, {11, "2A"}, {13, "02"}, {19, "1"}})), ReadResult::Created);
    EXPECT_EQ(Find<CAR>("B008")->m_nMode, 2);
    EXPECT_EQ(Find<CAR>("B008")->m_nPinCount, 11);
    // Truth table 8001.
    ASSERT_EQ(Block(Hand(36, "DR", {{7, "B009"}, {11, "0B"}, {29, "8001"}})), ReadResult::Created);
    // The four characters at byte 29 are read as hexadecimal.
    EXPECT_EQ(Find<CBoolean>("B009")->m_nTruthMask, 0x8001);
    // MODBUS constant 00FF.
    ASSERT_EQ(
        Block(Hand(39, "DR", {{7, "B010"}, {11, "3U"}, {13, "01"}, {20, "2"}, {23, "017"}, {26, "100FF"}})),
        ReadResult::Created);
    // The flag 1 at byte 26 marks a constant, so 00FF gives 255 and the register stays 0. The
    // slave field 017 at 23 reads as decimal 17.
    EXPECT_EQ(Find<CMU>("B010")->m_nDataConst, 255);
    EXPECT_EQ(Find<CMU>("B010")->m_nDataDr, 0);
    EXPECT_EQ(Find<CMU>("B010")->m_nSlaveId, 17);
    // Clock switch: stored mode 4 comes back from '0'; mode 4 keeps its weekday.
    ASSERT_EQ(Block(Hand(36, "DR",
                         {{7, "B011"}, {11, "1R"}, {13, "01"}, {19, "00"}, {21, "01050730"}, {29, "1845"}})),
              ReadResult::Created);
    EXPECT_EQ(Find<CRTC>("B011")->m_nMode, 4);
    ASSERT_EQ(Block(Hand(36, "DR", {{7, "B012"}, {11, "1R"}, {13, "02"}, {19, "04"}, {21, "000307300045"}})),
              ReadResult::Created);
    EXPECT_EQ(Find<CRTC>("B012")->m_nMode, 3);
    // Digit 04 gives mode 3, and the 12 digits after byte 21 split into weekday 03, on time 07:30
    // and off time 00:45.
    EXPECT_EQ(Find<CRTC>("B012")->m_nOnWeekday, 3);
    EXPECT_EQ(Find<CRTC>("B012")->m_nOnHour, 7);
    EXPECT_EQ(Find<CRTC>("B012")->m_nOffMinute, 45);
    // Free block number: nothing.
    EXPECT_EQ(Block(Hand(28, "DR", {{7, "B013"}, {11, "00"}})), ReadResult::Empty);
}

// The value fields of the analog kinds, each at its own flag and digits (bytes worked out from the record
// layout, not from the Write).
TEST_F(ReadFixture, AnalogKindsValueFieldsByPosition) {
    // The ramp fields sit at 28, 35 and 42 (seven characters each), then 49, 55 and 61 (six each)
    // and 67 (seven). The ratio 000123 gives 12.3, and the block number comes from 03 at byte 13.
    ASSERT_EQ(Block(Hand(77, "DR",
                         {{7, "B020"},
                          {11, "2A"},
                          {13, "03"},
                          {19, "1"},
                          {28, "0000100"},
                          {35, "0000200"},
                          {42, "0000300"},
                          {49, "000400"},
                          {55, "000050"},
                          {61, "000123"},
                          {67, "0000007"}})),
              ReadResult::Created);
    const CAR* ar = Find<CAR>("B020");
    EXPECT_EQ(ar->m_nMode, 2);
    EXPECT_EQ(ar->m_nLevel[0], 100);
    EXPECT_EQ(ar->m_nLevel[1], 200);
    EXPECT_EQ(ar->m_nLevel[2], 300);
    EXPECT_EQ(ar->m_nLevel[3], 400);
    EXPECT_EQ(ar->m_nRate, 50);
    EXPECT_FLOAT_EQ(ar->m_fRatio, 12.3f);
    EXPECT_EQ(ar->m_nOffset, 7);
    EXPECT_EQ(ar->m_nBlockNo, 3);

    // PID: the parameter digit is at 19, SV at 20, PV at 27, then Ts, Kp, Ti and Td in
    // six-character fields from 34 on.
    ASSERT_EQ(Block(Hand(61, "DR",
                         {{7, "B021"},
                          {11, "2I"},
                          {13, "04"},
                          {19, "3"},
                          {20, "0001000"},
                          {27, "0000500"},
                          {34, "000050"},
                          {40, "000120"},
                          {46, "000030"},
                          {52, "000002"}})),
              ReadResult::Created);
    const CPID* pid = Find<CPID>("B021");
    EXPECT_EQ(pid->m_nParam, 3);
    EXPECT_EQ(pid->m_nSV, 1000);
    EXPECT_EQ(pid->m_nPV, 500);
    EXPECT_EQ(pid->m_nTs, 50);
    EXPECT_EQ(pid->m_nKp, 120);
    EXPECT_EQ(pid->m_nTi, 30);
    EXPECT_EQ(pid->m_nTd, 2);
    EXPECT_EQ(pid->m_nBlockNo, 4);
    EXPECT_EQ(pid->m_nPinCount, 9);

    ASSERT_EQ(Block(Hand(43, "DR",
                         {{7, "B022"}, {11, "2D"}, {13, "05"}, {19, "0000011"}, {26, "0000022"}, {33, "0000033"}})),
              ReadResult::Created);
    const CArithBlock* md = Find<CArithBlock>("B022");
    // Kind 2D decodes into the shared arithmetic class with type 51.
    EXPECT_EQ(md->m_nType, 51);
    EXPECT_EQ(md->m_nPreValue1, 11);
    EXPECT_EQ(md->m_nPreValue2, 22);
    EXPECT_EQ(md->m_nPreValue3, 33);
    EXPECT_EQ(md->m_nBlockNo, 5);
    EXPECT_EQ(md->m_nPinCount, 6);

    // The four multiplexer presets are seven characters each, starting at byte 28.
    ASSERT_EQ(Block(Hand(59, "DR",
                         {{7, "B023"},
                          {11, "2X"},
                          {13, "06"},
                          {28, "0000001"},
                          {35, "0000002"},
                          {42, "0000003"},
                          {49, "0000004"}})),
              ReadResult::Created);
    const CMX* mx = Find<CMX>("B023");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mx->m_nPreset[i], i + 1) << i;
    EXPECT_EQ(mx->m_nMxNo, 6);
    EXPECT_EQ(mx->m_nPinCount, 9);

    // A data-register source for A: the constant becomes 1, the register is bytes 29-30; B at 34-35.
    ASSERT_EQ(Block(Hand(39, "DR",
                         {{7, "B024"}, {11, "3U"}, {13, "07"}, {20, "1"}, {23, "201"}, {26, "0001A"}, {34, "2B"}})),
              ReadResult::Created);
    const CMU* mu = Find<CMU>("B024");
    // Here the flag at byte 26 is 0, so the constant is 1 and the register 1A is read as hex 0x1A.
    // The second register 2B at byte 34 gives 0x2B.
    EXPECT_EQ(mu->m_nMode, 1);
    EXPECT_EQ(mu->m_nSlaveId, 201);
    EXPECT_EQ(mu->m_nDataConst, 1);
    EXPECT_EQ(mu->m_nDataDr, 0x1A);
    EXPECT_EQ(mu->m_nDr2, 0x2B);
    EXPECT_EQ(mu->m_nMuNo, 7);
}

TEST_F(ReadFixture, AnalogOutputOfValueZeroIsNotCreated) {
    // A constant analog output of 0000000 is Empty and creates no block.
    EXPECT_EQ(Aq(Hand(23, "PR", {{7, "AQ01"}, {11, "01"}, {13, "0000000"}}), 0), ReadResult::Empty);
    EXPECT_EQ(Find("AQ01"), nullptr);
    ASSERT_EQ(Aq(Hand(23, "PR", {{7, "AQ02"}, {11, "01"}, {13, "0000500"}}), 1), ReadResult::Created);
    EXPECT_EQ(Find<CAQ>("AQ02")->m_nParam, 500);
    // The value read with index 1 is stored in m_nAnalogOutValues[2].
    EXPECT_EQ(program.m_nAnalogOutValues[2], 500);
    ASSERT_EQ(Aq(Hand(23, "PR", {{7, "AQ03"}, {11, "01"}, {13, "1B012  "}}), 2), ReadResult::Created);
    // Flag 1 followed by B012 wires the output's input pin to B012 instead of storing a constant.
    EXPECT_EQ(Pins("AQ03"), "0:out:@70,50 1:in:B012@10,50 ");
}

// Damaged and hostile replies: refused with the message, nothing added, the pool untouched.
TEST_F(ReadFixture, HostileRecordsAreRefused) {
    // Every case below except the last eleven changes a single spot in this valid timer record, so
    // the refusal can be traced to that spot alone.
    const std::string timer =
        Hand(38, "DR", {{7, "B001"}, {11, "1T"}, {13, "01"}, {15, "I01 "}, {19, "011"}, {26, "00123"}});
    struct Case {
        const char* name;
        std::string reply;
        bool coil;
    };
    // Keeps only the first 30 characters of the timer record.
    std::string cut = timer.substr(0, 30);
    std::string letterInPreset = timer;
    // Byte 28 lies in the preset digits starting at 26.
    letterInPreset[28] = 'X';
    std::string timerZero = timer;
    // Bytes 13 and 14 hold the timer number.
    timerZero.replace(13, 2, "00");
    std::string timerBeyondModel = timer;
    timerBeyondModel.replace(13, 2, "20"); // 32: the model has 31
    std::string badBase = timer;
    // Byte 21 is the time base digit and byte 20 the mode digit of the field at 19.
    badBase[21] = '9';
    std::string badMode = timer;
    badMode[20] = 'Z';
    std::string controlInSlot = timer;
    // Byte 16 lies inside the source slot I01 at 15.
    controlInSlot[16] = '\x01';
    std::string badName = timer;
    // Byte 9 lies inside the block name B001 at 7.
    badName[9] = 'x';
    const Case cases[] = {
        {"cut short", cut, false},
        {"letter in the preset", letterInPreset, false},
        {"timer number 0", timerZero, false},
        {"timer number beyond the model", timerBeyondModel, false},
        {"time base digit 9", badBase, false},
        {"mode letter", badMode, false},
        {"control byte in a source", controlInSlot, false},
        {"block name not decimal", badName, false},
        {"unknown logic letter", Hand(28, "DR", {{7, "B001"}, {11, "0Z"}}), false},
        {"arithmetic value with a letter",
         Hand(43, "DR", {{7, "B001"}, {11, "2S"}, {13, "01"}, {19, "00A0012"}}), false},
        {"coil number beyond the model", Hand(17, "OR", {{7, "Q09I01 "}}), true},
        {"coil number not hex", Hand(17, "OR", {{7, "QZ1I01 "}}), true},
        {"HMI cut short", Hand(40, "OR", {{7, "H01I01 1"}}), true},
        {"unknown area", Hand(17, "OR", {{7, "K01I01 "}}), true},
        {"PWM stage beyond eight", Hand(128, "OR", {{7, "P01I01 11A"}}), true},
        {"PWM reference of no kind", Hand(30, "OR", {{7, "P01I01 21"}, {16, "1????"}}), true},
        {"shift starting beyond the model's outputs", Hand(25, "OR", {{7, "S01I01     8Q09"}}), true},
        {"shift starting at output 0", Hand(25, "OR", {{7, "S01I01     8Q00"}}), true},
    };
    // The counts are taken before each case, so a partly applied refusal shows up as a changed pin
    // or block count or a claimed timer number.
    for (const Case& c : cases) {
        const int pins = program.m_pinTable.Size();
        const int blocks = program.m_blockList.Size();
        const int timersFree = pool.FreeCount(OperandKind::Timer);
        EXPECT_EQ(c.coil ? Coil(c.reply) : Block(c.reply), ReadResult::Refused) << c.name;
        EXPECT_STREQ(reader.m_strError.GetString(), kModuleDataError) << c.name;
        EXPECT_EQ(program.m_pinTable.Size(), pins) << c.name;
        EXPECT_EQ(program.m_blockList.Size(), blocks) << c.name;
        EXPECT_EQ(pool.FreeCount(OperandKind::Timer), timersFree) << c.name;
    }
    // An empty or tiny reply.
    EXPECT_EQ(reader.DecodeBlockReply(nullptr, 0), ReadResult::Refused);
    // A reply too short to hold a record is refused, and so is an empty one.
    EXPECT_EQ(Block("\x02?01"), ReadResult::Refused);
    EXPECT_EQ(Coil(""), ReadResult::Refused);
    // The intact record is taken.
    EXPECT_EQ(Block(timer), ReadResult::Created);
    // Unknown kinds of the other groups are passed over.
    EXPECT_EQ(Block(Hand(39, "DR", {{7, "B002"}, {11, "1Z"}})), ReadResult::Skipped);
    EXPECT_EQ(Block(Hand(39, "DR", {{7, "B003"}, {11, "7A"}})), ReadResult::Skipped);
}

TEST_F(ReadFixture, RebuildPlacesInputsAndConstants) {
    ASSERT_EQ(Block(Hand(28, "DR", {{7, "B001"}, {11, "01"}, {13, "I01 I01 HHH"}})), ReadResult::Created);
    ASSERT_EQ(Block(Hand(28, "DR", {{7, "B002"}, {11, "05"}, {13, "LLL A01 "}})), ReadResult::Created);
    ASSERT_EQ(Block(Hand(43, "DR", {{7, "B003"}, {11, "2S"}, {13, "01"}, {15, "Ai01"}, {19, "1C05"}})),
              ReadResult::Created);
    ASSERT_EQ(Coil(Hand(17, "OR", {{7, "Q01Q02 "}})), ReadResult::Created);
    ASSERT_EQ(Coil(Hand(17, "OR", {{7, "Q02M01 "}})), ReadResult::Created);
    // Each name is queued once in order of first use: I01 appears twice in B001, and the constants
    // H, L and the A01 and C05 references are not queued.
    EXPECT_EQ(reader.m_readSourceNames, (std::vector<CString>{"I01", "Ai01", "Q02", "M01"}));
    // Placement runs only after every record is read, because the queued names are only complete
    // then.
    reader.PlaceInputBlocks();
    reader.PlaceOutputCoils();
    ASSERT_NE(Find("I01"), nullptr);
    EXPECT_EQ(Find("I01")->m_ptPos, CPoint(100, 100));
    EXPECT_EQ(Find("High001")->m_ptPos, CPoint(100, 150));
    EXPECT_EQ(Find("Low001")->m_ptPos, CPoint(100, 200));
    ASSERT_NE(Find("Ai01"), nullptr);
    // Ai01 is queued from its own slot text. A01 and C05 get no blocks of their own.
    EXPECT_EQ(Find("Ai01")->m_ptPos, CPoint(300, 450));
    EXPECT_EQ(Find("A01"), nullptr);
    EXPECT_EQ(Find("C05"), nullptr);
    ASSERT_NE(Find("M01"), nullptr);
    EXPECT_EQ(Find("M01")->m_ptPos, CPoint(100, 200));
    // The placed M01 gets an output pin 0 and an input pin 1.
    EXPECT_EQ(Pins("M01"), "0:out:@160,230 1:in:@100,230 ");
    // After placement only M01 is left in the list.
    EXPECT_EQ(reader.m_readSourceNames, (std::vector<CString>{"M01"}));
    int q02 = 0;
    for (CItemBase* b : program.m_blockList.m_blocks)
        q02 += b->m_strSymbol == "Q02";
    // Q02 is both a read coil and a queued source, yet exists only once.
    EXPECT_EQ(q02, 1);
    // Placing I01 claims input operand 0 from the 12 the model has.
    EXPECT_EQ(pool.FreeCount(OperandKind::Input), 11);
    EXPECT_TRUE(pool.IsUsed(OperandKind::Input, 0));
}

// Replies assembled by hand: a block name in a value field (the flag '1', then the name) names its source's
// value output "1"; the same name in an input slot names output "0"; "b" names a timer's second time, "A0n" an
// analog input's one output. AS B001 takes I01 at its slot; timer B002 (mode 1) takes its preset from "B001";
// MD B003 takes its slot from B001 and V1, V2, V3 from "b004", "A01" and "B002"; B004 is a two-timer block.
TEST_F(ReadFixture, ValueFieldsLinkFromTheValueOutput) {
    ASSERT_EQ(Block(Hand(43, "DR", {{7, "B001"}, {11, "2S"}, {13, "01"}, {15, "I01 "}})), ReadResult::Created);
    ASSERT_EQ(Block(Hand(38, "DR", {{7, "B002"}, {11, "1T"}, {13, "01"}, {15, "I01 "}, {19, "011"},
                                    {22, "    "}, {26, "1B001"}})),
              ReadResult::Created);
    ASSERT_EQ(Block(Hand(43, "DR", {{7, "B003"}, {11, "2D"}, {13, "01"}, {15, "B001"}, {19, "1b004  "},
                                    {26, "1A01   "}, {33, "1B002  "}})),
              ReadResult::Created);
    ASSERT_EQ(Block(Hand(38, "DR", {{7, "B004"}, {11, "1T"}, {13, "02"}, {15, "I01 "}, {19, "071"},
                                    {22, "00100"}, {27, "03"}, {29, "100100"}})),
              ReadResult::Created);
    reader.PlaceInputBlocks();
    reader.PlaceOutputCoils();
    // The test expects ResolveSources to report no unresolved names.
    EXPECT_TRUE(reader.ResolveSources().empty());
    // Finds the input pin (kind 0) of the given block and number, follows its m_nSourceId, and
    // returns the source as block/pin. It returns - when the id finds no pin, and "no pin" when
    // the input pin does not exist.
    auto from = [&](const char* sym, const char* no) {
        for (const PinRecord& in : program.m_pinTable.m_pins)
            if (in.m_strBlockSymbol == sym && in.m_strPinNo == no && in.m_nPinKind == 0) {
                const PinRecord* out = program.m_pinTable.FindById(in.m_nSourceId);
                return out == nullptr ? std::string("-")
                                      : std::string(out->m_strBlockSymbol.GetString()) + "/" +
                                            out->m_strPinNo.GetString();
            }
        return std::string("no pin");
    };
    EXPECT_EQ(from("B001", "1"), "I01/0");
    EXPECT_EQ(from("B002", "1"), "I01/0");
    EXPECT_EQ(from("B002", "2"), "B001/1");
    EXPECT_EQ(from("B003", "1"), "B001/0");
    // b004 in B003's first value field links to B004's output 2.
    EXPECT_EQ(from("B003", "2"), "B004/2");
    // The A01 value field links to the placed Ai01.
    EXPECT_EQ(from("B003", "3"), "Ai01/0");
    EXPECT_EQ(from("B003", "4"), "B002/1");
}

TEST(ReadRebuild, HighSpeedInputsTheModelLacks) {
    CFbdProgramData program;
    // A count of 0 in the high-speed slot means the model has no high-speed inputs.
    COperandPool pool{ReadCounts(0)};
    CProgramImageReader reader(program, pool);
    reader.Begin();
    const std::string counter =
        Hand(39, "DR", {{7, "B001"}, {11, "1C"}, {13, "01"}, {19, "07"}, {21, "I01 "}});
    // The counter record itself is still Created; the shortfall shows only at placement.
    ASSERT_EQ(reader.DecodeBlockReply((const BYTE*)counter.data(), (int)counter.size()), ReadResult::Created);
    reader.PlaceInputBlocks();
    // Placement sets m_bElementUnavailable, and no block of type 4 is added.
    EXPECT_TRUE(reader.m_bElementUnavailable);
    for (CItemBase* b : program.m_blockList.m_blocks)
        EXPECT_NE(b->m_nType, 4);
    // Begin() clears the flag, so it has to be called before each new read to avoid carrying the
    // mark over.
    reader.Begin();
    EXPECT_FALSE(reader.m_bElementUnavailable);
}

TEST(ReadRebuild, ExhaustedKindPlacesNothing) {
    // A model with one input: the second input name gets no block and the pool stays within its count.
    OperandCounts counts = ReadCounts();
    // Entry 0 of the counts is the input count.
    counts[0] = 1;
    CFbdProgramData program;
    COperandPool pool{counts};
    CProgramImageReader reader(program, pool);
    const std::string gate = Hand(28, "DR", {{7, "B001"}, {11, "01"}, {13, "I01 I02 I09 "}});
    ASSERT_EQ(reader.DecodeBlockReply((const BYTE*)gate.data(), (int)gate.size()), ReadResult::Created);
    reader.PlaceInputBlocks();
    int inputs = 0;
    for (CItemBase* b : program.m_blockList.m_blocks)
        inputs += b->m_nType == 2;
    // Of I01, I02 and I09, only one gets a block of type 2, and the pool is left with 0 free
    // rather than going negative.
    EXPECT_EQ(inputs, 1);
    EXPECT_EQ(pool.FreeCount(OperandKind::Input), 0);
}

} // namespace
