// The Write's checks of the diagram against the relay's firmware, one block at a time: which block kinds,
// numbers and modes each firmware limit refuses, with the text it shows.
#include "TransferTestSupport.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/link/transfer/WriteChecks.h"

#include <functional>

using namespace fbd;
using namespace fbd::image::test;
using namespace fbd::transfer;
using namespace fbd::transfer::test;

namespace {

// Fixture for the firmware checks; SetUp fails the test at once when UseFbdResources cannot load
// the resource library, because ASSERT_TRUE then ends the test before its body runs.
class WriteChecks : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UseFbdResources()); }
};

// One table row: a block of kind `type` with symbol `symbol`, an optional setter that edits the
// block after it is added, and the text the 2.6 check must return.
struct Case {
    const char* name;
    int type;
    const char* symbol;
    std::function<void(CItemBase&)> set;
    const char* text; // empty: passes
};

// Builds a program holding only this row's block, applies the row's setter when there is one, and
// returns whatever CheckFirmware26Limits gives for that one block.
CString Check26(const Case& c) {
    ProgramBuilder p;
    CItemBase& b = p.Add(c.type, c.symbol);
    if (c.set)
        c.set(b);
    return CheckFirmware26Limits(p.program);
}

// Most limits get a pair of rows, one at or under the limit that passes and one just over it that
// is refused: B099 passes while B100 is refused, and M0F passes while M10 is refused.
TEST_F(WriteChecks, Firmware26Limits) {
    const Case cases[] = {
        {"block 99", 24, "B099", nullptr, ""},
        {"block 100", 24, "B100", nullptr, "B100: block numbers above 99 need Zeph firmware 2.6 or above!"},
        {"M0F", 8, "M0F", nullptr, ""},
        {"M10", 8, "M10", nullptr, "Markers above M0F need Zeph firmware 2.6 or above!"},
        {"N10", 9, "N10", nullptr, "Markers above N0F need Zeph firmware 2.6 or above!"},
        {"H10", 10, "H10", nullptr, "HMI blocks above H0F need Zeph firmware 2.6 or above!"},
        {"P01", 11, "P01", [](CItemBase& b) { static_cast<CPWM&>(b).m_nMode = 1; }, ""},
        {"P02", 11, "P02", nullptr, "More than one PWM output needs Zeph firmware 2.6 or above!"},
        {"PWM mode 2", 11, "P01", [](CItemBase& b) { static_cast<CPWM&>(b).m_nMode = 2; },
         "The pulse output mode of PWM needs Zeph firmware 2.6 or above!"},
        {"PWM from operand", 11, "P01",
         [](CItemBase& b) {
             // Mode 1 is the mode the "P01" row shows passing, so here the refusal can come only
             // from the period source set at index 7.
             static_cast<CPWM&>(b).m_nMode = 1;
             static_cast<CPWM&>(b).m_nPeriodSource[7] = 3;
         },
         "PWM values taken from operands need Zeph firmware 2.6 or above!"},
        {"shift to M", 12, "S01", [](CItemBase& b) { static_cast<CShift&>(b).m_nParam[0] = 2; },
         "Shift register output to markers needs Zeph firmware 2.6 or above!"},
        {"shift to Y", 12, "S01", [](CItemBase& b) { static_cast<CShift&>(b).m_nParam[0] = 1; }, ""},
        {"timer 15 mode 5", 20, "B001",
         [](CItemBase& b) {
             // Timer 15 passes in mode 5 but is refused in mode 6 below, so the highest timer
             // number the check allows depends on the mode as well as the number.
             static_cast<CTimer&>(b).m_nMode = 5;
             static_cast<CTimer&>(b).m_nTimerNo = 15;
         },
         ""},
        {"timer 15 mode 6", 20, "B001",
         [](CItemBase& b) {
             static_cast<CTimer&>(b).m_nMode = 6;
             static_cast<CTimer&>(b).m_nTimerNo = 15;
         },
         "B001: timer numbers above 0F (0E in flash timer mode 3) need Zeph firmware 2.6 or above!"},
        {"counter mode 8", 21, "B002", [](CItemBase& b) { static_cast<CCounter&>(b).m_nMode = 8; },
         "B002: this counter mode needs Zeph firmware 2.6 or above!"},
        {"counter 16", 21, "B002", [](CItemBase& b) { static_cast<CCounter&>(b).m_nCounterNo = 16; },
         "B002: counter numbers above 0F need Zeph firmware 2.6 or above!"},
        {"clock 16", 22, "B003", [](CItemBase& b) { static_cast<CRTC&>(b).m_nRtcNo = 16; },
         "B003: clock switch numbers above 0F need Zeph firmware 2.6 or above!"},
        {"comparator 16", 23, "B004", [](CItemBase& b) { static_cast<CAnalogCompare&>(b).m_nBlockNo = 16; },
         "B004: comparator numbers above 0F need Zeph firmware 2.6 or above!"},
        {"comparator mode 7", 23, "B004", [](CItemBase& b) { static_cast<CAnalogCompare&>(b).m_nMode = 7; },
         "B004: comparator modes 6 and 7 need Zeph firmware 2.6 or above!"},
        {"AS", 50, "B005", nullptr,
         "B005: AT, AQ, DR, AS, MD, PID, MX and AR blocks need Zeph firmware 2.6 or above!"},
        {"AQ", 38, "AQ01", nullptr,
         "AQ01: AT, AQ, DR, AS, MD, PID, MX and AR blocks need Zeph firmware 2.6 or above!"},
        {"MU passes", 57, "B006", nullptr, ""},
        {"truth table passes", 58, "B007", nullptr, ""},
    };
    // A failing row prints its name after the mismatch, so the output shows which limit went
    // wrong.
    for (const Case& c : cases)
        EXPECT_STREQ(Check26(c).GetString(), c.text) << c.name;
}

// The 2.0 check refuses timer mode 7 and allows mode 6; the feature check takes the firmware
// version as a double and returns a code that FeatureRefusalText turns into text.
TEST_F(WriteChecks, Firmware20LimitsAndFeatures) {
    ProgramBuilder p;
    CTimer& t = p.Add<CTimer>(20, "B001");
    t.m_nMode = 7;
    EXPECT_STREQ(CheckFirmware20Limits(p.program).GetString(),
                 "B001: this timer mode needs Zeph firmware 2.0 or above!");
    // The same program passes once the mode drops to 6, so the earlier refusal came from the mode
    // alone.
    t.m_nMode = 6;
    EXPECT_TRUE(CheckFirmware20Limits(p.program).IsEmpty());
    p.Add<CRTC>(22, "B002").m_nMode = 3;
    p.Add(32, "Z01");
    p.Add(37, "AT01");
    // Code 0 means nothing is refused. Lowering the version from 1.8 to 1.7 to 1.6 moves the code
    // from 0 to 4 to 7, and the text for code 7 below names the clock switch's weekly pulse mode.
    EXPECT_EQ(CheckFirmwareFeatures(p.program, 1.8), 0);
    EXPECT_EQ(CheckFirmwareFeatures(p.program, 1.7), 4);
    EXPECT_EQ(CheckFirmwareFeatures(p.program, 1.6), 7);
    EXPECT_STREQ(FeatureRefusalText(7).GetString(),
                 "The firmware of this Zeph does not support the weekly pulse mode of the clock switch!");
    EXPECT_STREQ(FeatureRefusalText(3).GetString(), "The firmware of this Zeph does not support Z inputs!");
    EXPECT_STREQ(FeatureRefusalText(1).GetString(), "The firmware of this Zeph does not support V or AT inputs!");
}

// The AR and MU check returns one text per call: at 3.2 it names the AR block, at 3.21 it names
// the MU block, and at 3.81 it returns nothing.
TEST_F(WriteChecks, RampAndMuModes) {
    ProgramBuilder p;
    CAR& ar = p.Add<CAR>(54, "B010");
    // Block number 3 shows in the refusal as AR03.
    ar.m_nMode = 2, ar.m_nBlockNo = 3;
    CMU& mu = p.Add<CMU>(57, "B011");
    // The MU number and the slave number are given different values so that the expected text
    // shows which of the two is printed.
    mu.m_nMode = 6, mu.m_nMuNo = 0x1A, mu.m_nSlaveId = 0x2B;
    EXPECT_STREQ(CheckArMuLimits(p.program, 3.2).GetString(),
                 "B010: AR03 mode 2 is not supported by the firmware of this Zeph!");
    // The MU refusal names the block's first parameter (the MU record's slave number), not its MU number.
    EXPECT_STREQ(CheckArMuLimits(p.program, 3.21).GetString(),
                 "B011: MU2B mode 6 is not supported by the firmware of this Zeph!");
    EXPECT_TRUE(CheckArMuLimits(p.program, 3.81).IsEmpty());
}

} // namespace
