// The Parameters List's model: operand names, the display order, the number formats of the rows, the list
// item and caption of every kind, and the details texts, compared with texts written out by hand.
#include "HmiTestSupport.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/view/hmi/ParamList.h"

#include <cstdio>
#include <string>
#include <vector>

namespace fbd::test {
namespace {

// Each row pairs a number and a kind with the expected name; the number is written as two
// hexadecimal digits after the kind's prefix, so 10 with kind 5 gives Q0A and 31 with kind 10
// gives H1F, while kind 99 gives the plain decimal number, as 5 gives "5".
TEST(ParamListNames, OperandNamesByKindAndNumber) {
    const struct {
        int n, kind;
        const char* name;
    } rows[] = {{3, 2, "I03"},     {10, 5, "Q0A"},     {12, 2, "I0C"},   {10, 3, "Ai0A"},  {1, 4, "HS-I01"},
                {2, 14, "High02"}, {15, 15, "Low0F"},  {4, 32, "Z04"},   {1, 37, "AT01"},  {2, 38, "AQ02"},
                {9, 10, "H09"},    {1, 13, "L01"},     {1, 12, "S01"},   {1, 11, "P01"},   {5, 99, "5"},
                // Numbers past 15 get two hexadecimal digits, so such operands are listed too.
                {16, 8, "M10"},    {31, 10, "H1F"},    {17, 9, "N11"},   {16, 99, ""}};
    // The number and kind are streamed on failure so the failing row can be found in the table.
    for (const auto& r : rows)
        EXPECT_STREQ(MakeOperandName(r.n, r.kind), r.name) << r.n << " " << r.kind;
}

// Base 0 keeps two decimals (0.29 stays "0.29", 5 becomes "5.00") and base 1 keeps one; bases 2
// and 3 drop the fraction without rounding, so 12.9 gives "12".
TEST(ParamListFormats, TimerPresetsByTimeBase) {
    const struct {
        float preset;
        int base;
        const char* text;
    } rows[] = {{5.0f, 0, "5.00"},   {12.5f, 0, "12.50"}, {0.29f, 0, "0.29"},  {99.99f, 0, "99.99"},
                {5.0f, 1, "5.0"},    {12.5f, 1, "12.5"},  {123.4f, 1, "123.4"}, {12.9f, 2, "12"},
                {12.9f, 3, "12"},    {0.0f, 0, "0.00"}};
    for (const auto& r : rows)
        EXPECT_STREQ(TimerPresetText(r.preset, r.base), r.text) << r.preset << " base " << r.base;
}

// Kind 0 pads the decimal value with trailing spaces to five characters, 9 giving "9    " and
// 12345 filling all five; the other kinds put a prefix before the number, and kind 6 gives B with
// three digits, so 7 becomes "B007 ".
TEST(ParamListFormats, PwmOperandTextsArePaddedAtEveryBound) {
    const struct {
        int v, s;
        const char* text;
    } rows[] = {{9, 0, "9    "},     {10, 0, "10   "},   {99, 0, "99   "},  {100, 0, "100  "},
                {999, 0, "999  "},   {1000, 0, "1000 "}, {12345, 0, "12345"}, {250, 0, "250  "},
                {3, 2, "V03  "},     {12, 2, "V012  "},  {2, 3, "A02  "},   {1, 4, "AT01 "},
                {2, 5, "AQ02 "},     {7, 6, "B007 "},    {120, 6, "B120 "}};
    for (const auto& r : rows)
        EXPECT_STREQ(PwmOperandText(r.v, r.s), r.text) << r.v << " kind " << r.s;
}

// Each test adds its blocks in order, so a block's index in m_blocks is its position among the Add
// calls.
class ParamListRows : public ResourceTest {
protected:
    OwnedBlocks blocks;
    ParamListEntry Entry(int b) { return MakeParamEntry(*blocks.m_blocks[(size_t)b], b); }
};

// The list shows a mode one above the stored one (timer mode 2 lists "3" and "Off delay timer mode
// 1"), while timer mode 7 and counter mode 8 are special modes shown as "0" with a fixed text.
TEST_F(ParamListRows, ModeTablesGiveTextNumberAndPicture) {
    auto& t2 = blocks.Add<CTimer>(20, "B001");
    t2.m_nMode = 2;
    auto& t7 = blocks.Add<CTimer>(20, "B002");
    t7.m_nMode = 7;
    auto& c7 = blocks.Add<CCounter>(21, "B003");
    c7.m_nMode = 7;
    auto& c8 = blocks.Add<CCounter>(21, "B004");
    c8.m_nMode = 8;
    auto& g5 = blocks.Add<CAnalogCompare>(23, "B005");
    g5.m_nMode = 5;
    auto& r0 = blocks.Add<CRTC>(22, "B006");
    r0.m_nMode = 0;
    // Rows follow the order of the Add calls above, so want[b] belongs to block b.
    const struct {
        const char* text;
        const char* mode;
        int image;
    } want[] = {{"B001 Off delay timer mode 1 ", "3", 1},
                {"B002 Special mode, preset not editable", "0", 0},
                {"B003 1KHz input compare counter", "8", 3},
                {"B004 Special mode, preset not editable", "0", 2},
                {"B005 (Ay-Reference value)<=Ax<=(Ay+Reference value) by links", "0", 5},
                {"B006 Every day action mode", "1", 4}};
    for (int b = 0; b < 6; ++b) {
        const ParamListEntry e = Entry(b);
        EXPECT_STREQ(e.strText, want[b].text);
        EXPECT_STREQ(e.row.m_strMode, want[b].mode) << b;
        EXPECT_EQ(e.nImage, want[b].image) << b;
        EXPECT_EQ(e.row.m_nBlock, b);
    }
    // The numeric mode holds the shown number too: 3 for the timer stored as 2, 8 for the counter
    // stored as 7.
    EXPECT_EQ(Entry(0).row.m_nMode, 3);
    EXPECT_EQ(Entry(2).row.m_nMode, 8);
}

// A stored mode past the tables still yields an entry: timer mode 9 lists only its symbol, mode
// "10" and its type name.
TEST_F(ParamListRows, ModesOutsideTheTablesStillGetAnItem) {
    auto& t = blocks.Add<CTimer>(20, "B001");
    t.m_nMode = 9;
    // Type 18 is added without a subclass, so only its symbol and type name can be checked.
    blocks.Add(18, "B002"); // a rising edge: no entry of its own
    const ParamListEntry e = Entry(0);
    EXPECT_STREQ(e.strText, "B001");
    EXPECT_STREQ(e.row.m_strMode, "10");
    EXPECT_STREQ(e.row.m_strTypeName, "Timer");
    const ParamListEntry d = Entry(1);
    EXPECT_STREQ(d.strText, "B002");
    EXPECT_FALSE(d.row.m_strTypeName.IsEmpty());
}

// Reference values print with two decimals (1.5 gives "1.50"); weekdays 1 and 5 give "MO-FR", and
// hours and minutes are not zero-padded, so 8:05 shows as "8:5".
TEST_F(ParamListRows, ComparatorClockAndLinkTexts) {
    auto& g = blocks.Add<CAnalogCompare>(23, "B001");
    g.m_fRefValue = 1.5f;
    auto& g2 = blocks.Add<CAnalogCompare>(23, "B002");
    g2.m_fRefValue = 12.25f;
    auto& r = blocks.Add<CRTC>(22, "B003");
    r.m_nOnWeekday = 1, r.m_nOffWeekday = 5, r.m_nOnHour = 8, r.m_nOnMinute = 5, r.m_nOffHour = 17,
    r.m_nOffMinute = 30;
    r.m_strOnYear = "24", r.m_strOffYear = "25", r.m_nOnMonth = 3, r.m_nOnDay = 1, r.m_nOffMonth = 12,
    r.m_nOffDay = 31;
    auto& l = blocks.Add<CLink>(13, "L01");
    // Going by the checks below, slot 0 is the direction, slot 1 the kind, slot 2 the first bit,
    // slot 3 the memory and slot 4 the bit count; 0x3A with kind 4 gives "M3A".
    l.m_nParam[0] = 1, l.m_nParam[1] = 4, l.m_nParam[2] = 0x3A, l.m_nParam[3] = 17, l.m_nParam[4] = 6;
    auto& l2 = blocks.Add<CLink>(13, "L02");
    l2.m_nParam[0] = 0, l2.m_nParam[1] = 2, l2.m_nParam[2] = 3, l2.m_nParam[3] = 41, l2.m_nParam[4] = 8;
    EXPECT_STREQ(Entry(0).row.m_strValue1, "1.50");
    EXPECT_STREQ(Entry(1).row.m_strValue1, "12.25");
    const CParamRow rr = Entry(2).row;
    EXPECT_STREQ(rr.m_strRtcWeek, "MO-FR");
    EXPECT_STREQ(rr.m_strRtcOn, "8:5");
    EXPECT_STREQ(rr.m_strRtcOff, "17:30");
    EXPECT_STREQ(rr.m_strRtcYears, "24-25");
    EXPECT_STREQ(rr.m_strRtcOnDate, "3.1");
    EXPECT_STREQ(rr.m_strRtcOffDate, "12.31");
    // The link's direction as words (1 receives, 0 sends), its kind and first bit as its dialog shows them:
    // kind 4 is M and kind 2 Q in the dialog's list I X Q Y M N; the first bit in hexadecimal.
    const CParamRow lr = Entry(3).row;
    EXPECT_STREQ(lr.m_strMode, "receive");
    EXPECT_STREQ(lr.m_strLinkCoil, "M3A");
    EXPECT_STREQ(lr.m_strLinkBits, "6");
    EXPECT_STREQ(lr.m_strLinkMemory, "17");
    const CParamRow lr2 = Entry(4).row;
    EXPECT_STREQ(lr2.m_strMode, "send");
    EXPECT_STREQ(lr2.m_strLinkCoil, "Q3");
    EXPECT_STREQ(lr2.m_strLinkBits, "8");
    EXPECT_STREQ(lr2.m_strLinkMemory, "41");
}

// A shift register lists the area letter of its dialog's list, Q, Y, M or N.
TEST_F(ParamListRows, ShiftAreaLetters) {
    // Slot 0 of a shift register picks the area from 0 to 3 and slot 1 is the count shown as Num.
    const char* letters[4] = {"Q", "Y", "M", "N"};
    for (int area = 0; area < 4; ++area) {
        // Each area gets its own symbol so every block stays a separate entry.
        auto& sh = blocks.Add<CShift>(12, area == 0 ? "S01" : area == 1 ? "S02" : area == 2 ? "S03" : "S04");
        sh.m_nParam[0] = area, sh.m_nParam[1] = 3;
    }
    for (int area = 0; area < 4; ++area) {
        const ParamListEntry e = Entry(area);
        EXPECT_STREQ(e.row.m_strShiftKind, letters[area]) << area;
        // With no label the details end in a newline and two spaces, and the whole text must match
        // exactly.
        EXPECT_EQ(std::string((const char*)ParamDetailsText(e.row)), std::string("S\nType:") + letters[area] + "\nNum:3\nLabel:\n  ");
    }
}

// The six values are all different so the slot order can be read back: slot 0 holds PV (2), slot 1
// Td, slot 2 Ti, slot 3 Kp, slot 4 Ts and slot 5 SV (1).
TEST_F(ParamListRows, PidSlotsAndRampTexts) {
    auto& p = blocks.Add<CPID>(52, "B001");
    p.m_nSV = 1, p.m_nPV = 2, p.m_nTs = 3, p.m_nKp = 4, p.m_nTi = 5, p.m_nTd = 6;
    const CParamRow r = Entry(0).row;
    const char* slots[6] = {"2", "6", "5", "4", "3", "1"};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(r.m_strPid[i], slots[i]) << i;
    // The details list SV first, the reverse of the slot order, and end with a single space after
    // "Label:".
    EXPECT_EQ(ParamDetailsText(r), "PID\nSV:  1\nPV:  2\nTs:  3\nKp:  4\nTi:  5\nTd:  6\nLabel:\n ");
}

// Every kind of block in one diagram: the list text, the picture and the details of each.
TEST_F(ParamListRows, EveryKindMatchesTheTexts) {
    blocks.Add(2, "I01", "start");
    blocks.Add(3, "Ai01");
    blocks.Add<CHSInput>(4, "HS-I01").m_nInputValue = 500;
    blocks.Add(5, "Q01");
    blocks.Add(6, "X01");
    blocks.Add(7, "Y01");
    blocks.Add(8, "M01");
    blocks.Add(9, "N01");
    blocks.Add(10, "H01");
    auto& pwm = blocks.Add<CPWM>(11, "P01");
    pwm.m_nMode = 1;
    // Eight periods 1000 to 1007 with width 500 each, so every line of the PWM table can be told
    // apart.
    for (int k = 0; k < 8; ++k)
        pwm.m_nPeriod[k] = 1000 + k, pwm.m_nWidth[k] = 500;
    // Slot 7 takes its period from an operand of source kind 6, so the table shows "B007" in place
    // of a number.
    pwm.m_nPeriodSource[7] = 6, pwm.m_nPeriod[7] = 7;
    auto& sh = blocks.Add<CShift>(12, "S01");
    sh.m_nParam[0] = 1, sh.m_nParam[1] = 6;
    auto& ln = blocks.Add<CLink>(13, "L01");
    ln.m_nParam[0] = 0, ln.m_nParam[1] = 0, ln.m_nParam[2] = 1, ln.m_nParam[3] = 2, ln.m_nParam[4] = 8;
    blocks.Add(14, "High01");
    blocks.Add(15, "Low01");
    blocks.Add(16, "B001");
    blocks.Add(17, "B002");
    // Stored mode 6 lists "mode:  7" and "Flash timer mode 3"; base 1 shows as "0.1Sec" with
    // preset "12.5", base 3 as "1Min" with preset "3".
    auto& t = blocks.Add<CTimer>(20, "B003", "lamp");
    t.m_nMode = 6, t.m_nTimeBase1 = 1, t.m_fPreset1 = 12.5f, t.m_nTimeBase2 = 3, t.m_fPreset2 = 3.0f;
    auto& c = blocks.Add<CCounter>(21, "B004", "parts");
    // Stored mode 7 shows as mode 8, and the fixed time 1.5 prints with two decimals as "1.50".
    c.m_nMode = 7, c.m_fFixedTime = 1.5f, c.m_nUpper = 200, c.m_nLower = 100;
    auto& r = blocks.Add<CRTC>(22, "B005");
    r.m_nMode = 2, r.m_strOnYear = "24", r.m_strOffYear = "25", r.m_nOnMonth = 3, r.m_nOnDay = 1,
    r.m_nOffMonth = 4, r.m_nOffDay = 2;
    auto& g = blocks.Add<CAnalogCompare>(23, "B006");
    g.m_nMode = 3, g.m_fRefValue = 2.5f;
    // Types 24 to 31 become B007 to B014 through type minus 17; "B%03d" needs five of the eight
    // bytes.
    for (int type = 24; type <= 31; ++type) {
        char name[8];
        std::snprintf(name, sizeof name, "B%03d", type - 17);
        blocks.Add(type, name);
    }
    blocks.Add(32, "Z01");
    blocks.Add(33, "V01");
    blocks.Add(37, "AT01");
    blocks.Add(38, "AQ01");
    // A negative preset is shown with its sign, as "-12".
    blocks.Add<CDR>(39, "B015").m_nPreset = -12;
    auto& as = blocks.Add<CArithBlock>(50, "B016");
    as.m_nPreValue1 = 1, as.m_nPreValue2 = 2, as.m_nPreValue3 = 3;
    auto& md = blocks.Add<CArithBlock>(51, "B017");
    md.m_nPreValue1 = 4, md.m_nPreValue2 = 5, md.m_nPreValue3 = 6;
    blocks.Add<CPID>(52, "B018");
    auto& mx = blocks.Add<CMX>(53, "B019");
    mx.m_nPreset[0] = 10, mx.m_nPreset[1] = 20, mx.m_nPreset[2] = 30, mx.m_nPreset[3] = 40;
    auto& ar = blocks.Add<CAR>(54, "B020");
    ar.m_nLevel[0] = 1, ar.m_nLevel[1] = 2, ar.m_nLevel[2] = 3, ar.m_nLevel[3] = 4, ar.m_nRate = 5,
    ar.m_fRatio = 0.5f, ar.m_nOffset = 7;
    auto& mu = blocks.Add<CMU>(57, "B021");
    // Slave id and data constant print as uppercase hexadecimal: 0x1F gives "1F" and 0x4D2 gives
    // "4D2".
    mu.m_nSlaveId = 0x1F, mu.m_nDataConst = 0x4D2;
    blocks.Add<CBoolean>(58, "B022").m_nTruthMask = 0xBEEF;

    // The tail shared by the details of unlabelled blocks whose text ends in two spaces.
    const std::string none = "\nLabel:\n  ";
    const struct {
        const char* text;
        int image;
        std::string details;
    } want[] = {
        {"I01", 9, "Input\nLabel:\n  start"},
        {"Ai01", 10, "Ainput" + none},
        {"HS-I01", 11, "HSInput\nPreset Value:500" + none},
        {"Q01", 12, "Output" + none},
        {"X01", 17, "X" + none},
        {"Y01", 18, "Y" + none},
        {"M01", 13, "Marker" + none},
        {"N01", 14, "N " + none},
        {"H01", 19, "H" + none},
        {"P01", 20,
         "PWM\nmode:  1\nSW1 SW2 SW3  T(ms)  t(ms)\n"
         " 0   0   0   1000   500  \n 0   0   1   1001   500  \n 0   1   0   1002   500  \n"
         " 0   1   1   1003   500  \n 1   0   0   1004   500  \n 1   0   1   1005   500  \n"
         " 1   1   0   1006   500  \n 1   1   1   B007   500  " +
             none},
        {"S01", 30, "S\nType:Y\nNum:6" + none},
        {"L01", 21, "Link\nmode: send\nBits Num:8\nStart Coil:I1\nStart Memory:2" + none},
        {"High01", 15, "High" + none},
        {"Low01", 16, "Low" + none},
        {"B001", 7, "Pulse" + none},
        {"B002", 8, "RS" + none},
        {"B003 Flash timer mode 3", 0,
         "Timer\nmode:  7\nTime On Base:\n  Time Base: 0.1Sec\n  Preset Value: 12.5\nTime Off Base:\n"
         "  Time Base: 1Min\n  Preset Value: 3\nLabel:\n  lamp"},
        {"B004 1KHz input compare counter", 3,
         "Counter\nmode:  8\nFixed Time: 1.50\nUpper Value: 200\nLower Value: 100\nLabel:\nparts"},
        {"B005 interval month action mode", 4,
         "RTC\nmode:  3\nYear(On->Off) 24-25\nPreset Value: 3.1\nPreset Value: 4.2\nLabel:\n"},
        {"B006 Reference value >=Ax", 5, "Analog\nmode:  4\nPreset Value: 2.50v" + none},
        {"B007", 22, "And" + none},
        {"B008", 23, "AndE" + none},
        {"B009", 24, "Nand" + none},
        {"B010", 25, "NandE" + none},
        {"B011", 26, "OR" + none},
        {"B012", 27, "NOR" + none},
        {"B013", 28, "XOR" + none},
        {"B014", 29, "NOT" + none},
        {"Z01", 31, "Z" + none},
        {"V01", 32, "VInput" + none},
        {"AT01", 39, "AT" + none},
        {"AQ01", 40, "AQ" + none},
        {"B015", 38, "DR\nPreset Value: -12\nLabel:\n "},
        {"B016", 33, "AS\nPre Value1:  1\nPre Value2:  2\nPre Value3:  3\nLabel:\n "},
        {"B017", 34, "MD\nPre Value1:  4\nPre Value2:  5\nPre Value3:  6\nLabel:\n "},
        {"B018", 35, "PID\nSV:  0\nPV:  0\nTs:  1\nKp:  1\nTi:  1\nTd:  1\nLabel:\n "},
        {"B019", 36, "MX\nPre Value1:  10\nPre Value2:  20\nPre Value3:  30\nPre Value4:  40\nLabel:\n "},
        {"B020", 37,
         "AR\nLevel1:  1\nLevel2:  2\nL3/Rate:  3\nLevel4:  4\nRate:  5\nRatio:  0.50\nOffset:  7\nLabel:\n "},
        {"B021", 41, "MU\nAddr: 4D2\nID: 1F\nLabel:\n "},
        {"B022", 42, "Boolean\nPre Value:  BEEF\nLabel:\n "},
    };
    // Without this the loop could read past want or leave blocks unchecked.
    ASSERT_EQ(std::size(want), blocks.m_blocks.size());
    for (size_t b = 0; b < std::size(want); ++b) {
        const ParamListEntry e = Entry((int)b);
        EXPECT_STREQ(e.strText, want[b].text) << b;
        EXPECT_EQ(e.nImage, want[b].image) << want[b].text;
        EXPECT_EQ(std::string(ParamDetailsText(e.row)), want[b].details) << want[b].text;
    }
}

// Defaults and the lowest modes: a timer with base 0 shows "0.01Sec" and "5.00", counter mode 1
// shows as 2, weekdays 0 to 6 give "SU-SA", and PWM mode 2 prints one PN/PF line from period 0 and
// width 0.
TEST_F(ParamListRows, PlainLayoutsOfTheOtherModes) {
    auto& t = blocks.Add<CTimer>(20, "B001", "x");
    t.m_nTimeBase1 = 0, t.m_fPreset1 = 5.0f;
    auto& c = blocks.Add<CCounter>(21, "B002");
    c.m_nMode = 1, c.m_nPreset = 40;
    auto& r = blocks.Add<CRTC>(22, "B003");
    r.m_nOnWeekday = 0, r.m_nOffWeekday = 6, r.m_nOnHour = 7, r.m_nOnMinute = 0, r.m_nOffHour = 9,
    r.m_nOffMinute = 45;
    auto& p = blocks.Add<CPWM>(11, "P01");
    p.m_nMode = 2, p.m_nPeriod[0] = 20, p.m_nWidth[0] = 10;
    EXPECT_EQ(std::string(ParamDetailsText(Entry(0).row)),
              "Timer\nmode:  1\nTime Base: 0.01Sec\nPreset Value: 5.00\nLabel:\n x");
    EXPECT_EQ(std::string(ParamDetailsText(Entry(1).row)), "Counter\nmode:  2\nPreset Value: 40\nLabel:\n");
    EXPECT_EQ(std::string(ParamDetailsText(Entry(2).row)),
              "RTC\nmode:  1\nWeek(On-Off): SU-SA\nPreset Value: 7:0\nPreset Value: 9:45\nLabel:\n");
    EXPECT_EQ(std::string(ParamDetailsText(Entry(3).row)), "PWM\nmode:  2\nPN     PF\n20     10   \nLabel:\n  ");
}

// Source points at the fixture's own blocks, model and selection, so a test changes those and then
// builds a new source.
class ParamListOrder : public ::testing::Test {
protected:
    OwnedBlocks blocks;
    CModelTypeRec model;
    std::vector<int> selection;
    ParamListSource Source(bool bSelected = false) {
        ParamListSource s;
        s.pBlocks = &blocks;
        s.pModel = &model;
        s.bSelectedOnly = bSelected;
        s.pSelection = &selection;
        return s;
    }
    // Turns the order of indexes into symbols so the tests can compare names.
    std::vector<CString> Names(const ParamListSource& s) {
        std::vector<CString> names;
        for (int b : BuildDisplayOrder(s))
            names.push_back(blocks.m_blocks[(size_t)b]->m_strSymbol);
        return names;
    }
    void SetUp() override {
        model.m_nInput = 12, model.m_nAnalogInput = 10, model.m_nOutput = 8, model.m_nMarker = 31;
        model.m_nH = 31, model.m_nZ = 4;
    }
};

// Blocks come out by kind (inputs, analog inputs, outputs, H, M), then the High and Low constants,
// then the numbered blocks by number, so B001 comes before B002 though it was added later.
TEST_F(ParamListOrder, KindsThenConstantsThenNumberedBlocks) {
    blocks.Add(20, "B002");
    blocks.Add(14, "High03");
    blocks.Add(5, "Q01");
    blocks.Add(14, "High01");
    blocks.Add(2, "I0C");
    blocks.Add(14, "High02");
    blocks.Add(15, "Low01");
    blocks.Add(14, "High0A");
    blocks.Add(3, "Ai0A");
    blocks.Add(8, "M10");
    blocks.Add(10, "H1F");
    // Type 36 reuses the symbol I01 but is never part of the order.
    blocks.Add(36, "I01"); // a split point never enters
    blocks.Add(24, "B001");
    const std::vector<CString> want = {"I0C",    "Ai0A",   "Q01",    "H1F",   "M10",  "High0A",
                                       "High01", "High02", "High03", "Low01", "B001", "B002"};
    EXPECT_EQ(Names(Source()), want);
}

// The block-number limit is exclusive: at 99, B098 is listed but B099 and B259 are not; at 260 all
// three are.
TEST_F(ParamListOrder, CapacitiesLimitsAndSelection) {
    blocks.Add(2, "I01");
    blocks.Add(20, "B098");
    blocks.Add(20, "B099");
    blocks.Add(20, "B259");
    ParamListSource s = Source();
    s.nBlockNumberLimit = 99;
    EXPECT_EQ(Names(s), (std::vector<CString>{"I01", "B098"}));
    model.m_nInput = 0;
    s.nBlockNumberLimit = 260;
    EXPECT_EQ(Names(s), (std::vector<CString>{"B098", "B099", "B259"}));
    model.m_nInput = 12;
    // Selected only: the kind order, never an unselected block.
    selection = {3, 0};
    EXPECT_EQ(Names(Source(true)), (std::vector<CString>{"I01", "B259"}));
    selection = {};
    EXPECT_TRUE(Names(Source(true)).empty());
}

// Two blocks with one symbol give one entry: the first in the list, or with a selection the first
// selected, so {1, 0} gives 1.
TEST_F(ParamListOrder, TwinSymbolsListTheFirstOnly) {
    blocks.Add(2, "I01");
    blocks.Add(2, "I01");
    const std::deque<int> order = BuildDisplayOrder(Source());
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], 0);
    selection = {1, 0};
    const std::deque<int> sel = BuildDisplayOrder(Source(true));
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(sel[0], 1);
}

// Two constants bearing High01 are both gathered, and each is looked up by its name: both lookups find the
// first (the first in the list, or the first selected), which is listed for each of them, the twin never.
TEST_F(ParamListOrder, TwinConstantsListTheFirstForEachOfThem) {
    // Indexes 0 and 3 are Low02 and 1 and 2 are High01; with no selection each High01 finds 1 and
    // each Low02 finds 0, and with {2, 3, 1} both High01 find 2 while the only selected Low02
    // finds 3.
    blocks.Add(15, "Low02");
    blocks.Add(14, "High01");
    blocks.Add(14, "High01");
    blocks.Add(15, "Low02");
    EXPECT_EQ(BuildDisplayOrder(Source()), (std::deque<int>{1, 1, 0, 0}));
    selection = {2, 3, 1};
    EXPECT_EQ(BuildDisplayOrder(Source(true)), (std::deque<int>{2, 2, 3}));
}

// Constants numbered up to 150 with three digits are all gathered, one entry for each.
TEST_F(ParamListOrder, ManyConstantsAreAllGathered) {
    for (int n = 1; n <= 150; ++n) {
        CString symbol;
        symbol.Format("High%03d", n);
        blocks.Add(14, symbol);
    }
    EXPECT_EQ(BuildDisplayOrder(Source()).size(), 150u);
}

} // namespace
} // namespace fbd::test
