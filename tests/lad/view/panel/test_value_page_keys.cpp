// The run screen's block value pages reached as a user reaches them: main menu line 1, Select on the kind
// letter, Up through the block choice to the kind, OK. Then Up and Down move between the fields by each kind's
// field order, Left and Right over the clock switch, HMI, data link and shift register pages, and Select in a
// field's edit steps the field to its next source (constant, V01, A01, ..., or a letter field's forms). The
// cursor cells are worked by hand from the pages as they are painted (cell = 16 x row + column).
#include "PanelTestHost.h"

#include "tests/lad/dialogs/LadRelayFixture.h"

#include "lad/link/transfer/LadTransfer.h"
#include "lad/link/transfer/OnlineCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace lad::test {
namespace {

using panel::kKeyBack;
using panel::kKeyDown;
using panel::kKeyLeft;
using panel::kKeyOk;
using panel::kKeyRight;
using panel::kKeySelect;
using panel::kKeyUp;

struct ValueKeys : PanelFixture {
    // A model with the data link (0x20) and the PWM (0x04) in the block choice.
    ValueKeys() { host.modelCode = 0x2C; }
    std::string Text(int from, int count) const {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += panel::CharFromGlyph(panel.m_lcdCells[from + i]);
        return s;
    }
    // Main menu line 1 (the value pages, T01), then the block choice up to the kind shown as `kind` in cells
    // 44-45, kept by OK: the cursor is on the kind letter (45).
    void ChooseValuePage(const char* kind) {
        Press(kKeyBack);
        Press(kKeyDown);
        Press(kKeyOk);
        ASSERT_EQ(panel.m_nLcdCursor, 45);
        Press(kKeySelect);
        ASSERT_EQ(panel.m_nPanelEditMode, 5);
        for (int i = 0; i < 16 && Text(44, 2) != kind; ++i)
            Press(kKeyUp);
        ASSERT_EQ(Text(44, 2), kind);
        Press(kKeyOk);
        ASSERT_EQ(panel.m_nPanelEditMode, 3);
        ASSERT_EQ(panel.m_nLcdCursor, 45);
    }
    // Main menu line 2 (the parameter pages, T01), the block choice up to the kind in cells 12-13.
    void ChooseParamPage(const char* kind) {
        Press(kKeyBack);
        Press(kKeyDown);
        Press(kKeyDown);
        Press(kKeyOk);
        ASSERT_EQ(panel.m_nLcdCursor, 13);
        Press(kKeySelect);
        for (int i = 0; i < 12 && Text(12, 2) != kind; ++i)
            Press(kKeyUp);
        ASSERT_EQ(Text(12, 2), kind);
        Press(kKeyOk);
        ASSERT_EQ(panel.m_nPanelEditMode, 3);
    }
    struct Step {
        int key, cursor;
    };
    void Walk(const std::vector<Step>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            Press(steps[i].key);
            ASSERT_EQ(panel.m_nLcdCursor, steps[i].cursor) << "step " << i;
        }
    }
};

constexpr int kU = kKeyUp, kD = kKeyDown, kL = kKeyLeft, kR = kKeyRight;

struct WalkCase {
    const char* name;
    const char* kind; // cells 44-45
    std::function<void(CLadProgram&)> fill;
    std::vector<ValueKeys::Step> steps;
};

TEST(LadValuePageKeys, UpAndDownFollowEachKindsFieldOrder) {
    const WalkCase cases[] = {
        // AS: lines 1-3 in the same column (line 3 from line 1 two rows down); " V05" on line 3 leaves 57 blank, so
        // the cursor steps left onto the 5; the output (1.12-1.14) is reached from the identity only.
        {"AS", "AS",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblAS, 20, 1);
             e[1] = 0x03, e[2] = 0x27, e[3] = 0x67; // 32767
             e[4] = 0x00, e[5] = 0x27, e[6] = 0x67; // 02767
             e[7] = 0x20, e[8] = 0x05, e[9] = 0x00; // V05
             e[10] = 1, e[11] = 0x05;               // M05
         },
         {{kU, 29}, {kD, 45}, {kL, 41}, {kU, 25}, {kU, 56}, {kD, 24}, {kD, 40}, {kD, 56}, {kU, 40}, {kU, 24}, {kD, 40}}},
        // MD: the same order.
        {"MD", "MD", [](CLadProgram&) {}, {{kU, 29}, {kD, 45}, {kL, 41}, {kD, 57}, {kD, 25}, {kU, 57}, {kU, 41}}},
        // MU with a register address (DR05 in 37-40): the station (23), the address's number (39), the register's
        // number (55), the mode (4); never a 'D'.
        {"MU, register address", "MU",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblMU, 10, 1);
             e[1] = 0x10, e[2] = 0x80, e[3] = 0x05, e[4] = 0, e[5] = 0x80, e[6] = 0x01, e[8] = 0x00, e[9] = 0x01;
         },
         {{kL, 40}, {kU, 24}, {kU, 4}, {kU, 55}, {kU, 39}, {kU, 23}, {kD, 39}, {kD, 55}, {kD, 4}, {kD, 23}}},
        // Counter mode 1 ("Low" inputs, preset from 37 with 36 blank): mode, count input, preset (2.8 as 2.4 holds
        // no digit), reset input.
        {"C, mode 1", " C", [](CLadProgram&) {},
         {{kD, 48}, {kD, 4}, {kD, 16}, {kD, 40}, {kD, 48}, {kU, 37}, {kU, 16}, {kU, 4}, {kU, 48}}},
        // Counter mode 8 (the high and low limits from column 5, 2.4 and 3.4 blank): mode, edge digit, high limit
        // (2.7), low limit (3.7).
        {"C, mode 8", " C",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblC, 10, 1);
             e[1] = 0x81, e[2] = 0x00, e[3] = 0x01, e[6] = 0x00, e[4] = 0x00, e[5] = 0x02, e[7] = 0x00;
             e[8] = 0x01, e[9] = 0x50;
         },
         {{kD, 55}, {kD, 4}, {kD, 18}, {kD, 39}, {kD, 55}, {kU, 39}, {kU, 18}, {kU, 4}, {kU, 55}}},
        // Data link mode 1: mode, word count, identity; the remote start (3.5-3.6) is never reached.
        {"L, mode 1", " L", [](CLadProgram&) {}, {{kD, 4}, {kD, 18}, {kD, 45}, {kU, 18}, {kU, 4}, {kU, 45}, {kD, 4}}},
        // Data link mode 2: the remote start after the identity.
        {"L, mode 2", " L",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblL, 10, 1);
             e[1] = 0x12, e[2] = 'M', e[3] = 0x01, e[4] = 0x09;
         },
         {{kD, 54}, {kD, 4}, {kD, 18}, {kD, 45}, {kU, 18}, {kU, 4}, {kU, 54}, {kU, 45}}},
        // Shift register: the bit count and the input, both keys alike; the identity has no Up or Down.
        {"S", " S", [](CLadProgram&) {}, {{kU, 45}, {kL, 38}, {kU, 18}, {kD, 34}, {kU, 18}, {kU, 34}}},
        // PI: the output from the identity; the values' line 3 from line 1 two rows down (onto its digit).
        {"PI", "PI", [](CLadProgram&) {},
         {{kU, 29}, {kD, 45}, {kL, 41}, {kU, 25}, {kU, 57}, {kD, 25}, {kD, 41}, {kD, 57}, {kU, 41}}},
        // MX: four value lines (line 0 too), line 0 up to line 3 in the same column, line 3 down to 0.4 and on
        // to the first digit.
        {"MX", "MX", [](CLadProgram&) {},
         {{kL, 41}, {kU, 25}, {kU, 9}, {kU, 57}, {kD, 5}, {kD, 21}, {kD, 37}, {kD, 53}}},
        // PWM mode 1: the step inputs at column 0, the mode, the values; Down from the second value to the mode.
        {"P, mode 1", " P", [](CLadProgram&) {},
         {{kU, 45}, {kL, 41}, {kU, 18}, {kU, 4}, {kU, 48}, {kU, 32}, {kU, 16}, {kU, 4}, {kD, 16}, {kD, 32}, {kD, 48}, {kD, 4},
          {kL, 4}}},
        // PWM mode 2: Left from the identity to 40, the output's digit (1.15), the mode, the values' same column.
        {"P, mode 2", " P", [](CLadProgram& p) { Entry(p.m_tblP, 100, 1)[1] = 0x20, Entry(p.m_tblP, 100, 1)[56] = 1; },
         {{kL, 40}, {kU, 31}, {kU, 4}, {kU, 56}, {kU, 40}, {kD, 53}, {kD, 4}, {kD, 31}, {kD, 37}}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        ValueKeys f;
        c.fill(f.program);
        f.ChooseValuePage(c.kind);
        f.Walk(c.steps);
    }
}

// The ramp's two parts: Down past line 3 of the first part draws the second (cell 63 '2'), Up from its line 0
// draws the first again; in mode 2 Down from line 3 goes to the second part's line 1.
TEST(LadValuePageKeys, UpAndDownBringUpTheRampsOtherPart) {
    ValueKeys f;
    f.ChooseValuePage("AR");
    ASSERT_EQ(f.Text(2, 1), "1");
    ASSERT_EQ(f.Text(63, 1), "1");
    f.Walk({{kL, 41}, {kD, 57}});
    f.Press(kD);
    EXPECT_EQ(f.Text(63, 1), "2");
    EXPECT_EQ(f.panel.m_nLcdCursor, 5);
    f.Press(kU);
    EXPECT_EQ(f.Text(63, 1), "1");
    EXPECT_EQ(f.panel.m_nLcdCursor, 53);

    ValueKeys g;
    Entry(g.program.m_tblAR, 30, 1)[1] = 0x20;
    g.ChooseValuePage("AR");
    ASSERT_EQ(g.Text(2, 1), "2");
    g.Walk({{kL, 41}, {kD, 57}});
    g.Press(kD);
    EXPECT_EQ(g.Text(63, 1), "2");
    EXPECT_EQ(g.panel.m_nLcdCursor, 21);
}

// The value pages open at the top of the LCD buffer whatever line the main menu's window starts on: a menu
// scrolled down and back to line 1 leaves its window one line down, and the ramp's second part is still
// painted over the page's own lines (its values in cells 4-9 of line 0, the part's mark in cell 63).
TEST(LadValuePageKeys, RampsSecondPartAfterAScrolledMenuStaysOnThePage) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblAR, 30, 1);
    e[11] = 0x01, e[12] = 0x23, e[13] = 0x45; // the first value of the second part: 12345
    f.Press(kKeyBack);
    for (int i = 0; i < 5; ++i)
        f.Press(kKeyDown);
    for (int i = 0; i < 4; ++i)
        f.Press(kKeyUp);
    ASSERT_GT(f.panel.m_nLcdTopRow, 0) << "the menu's window starts below line 0";
    f.Press(kKeyOk);
    ASSERT_EQ(f.panel.m_nLcdCursor, 45);
    f.Press(kKeySelect);
    for (int i = 0; i < 16 && f.Text(44, 2) != "AR"; ++i)
        f.Press(kKeyUp);
    ASSERT_EQ(f.Text(44, 2), "AR");
    f.Press(kKeyOk);
    f.Walk({{kL, 41}, {kD, 57}});
    f.Press(kD);
    EXPECT_EQ(f.Text(63, 1), "2");
    EXPECT_EQ(f.Text(5, 5), "12345");
    EXPECT_EQ(f.Text(44, 4), "AR01") << "the identity stays where the page put it";
}

// A clock switch in mode 4 on its parameter page: Up and Down from the kind letter reach the weekday (cells
// 8-9), Right goes on over the time; the weekday steps and OK stores it in byte 3.
TEST(LadValuePageKeys, ClockSwitchModeFourParameterPageReachesItsWeekdayAndTimes) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblR, 10, 1);
    e[1] = 0x40, e[3] = 2, e[4] = 0x12, e[5] = 0x30, e[7] = 0x45;
    f.ChooseParamPage(" R");
    f.Walk({{kD, 9}, {kD, 13}, {kU, 9}, {kR, 54}, {kR, 57}, {kR, 60}, {kL, 57}, {kL, 54}, {kL, 9}});
    const std::string before = f.Text(8, 2);
    f.Press(kKeySelect);
    f.Press(kU);
    EXPECT_NE(f.Text(8, 2), before);
    f.Press(kKeyOk);
    EXPECT_EQ(e[3], 3);
}

// OK on a time of a mode-4 clock switch stores the time and keeps the weekday the page shows (cells 8-9): the
// weekday is read where the page draws it, not from the blank cells 50-51 before the time, which would read as
// no weekday and store 7 over the block's day.
TEST(LadValuePageKeys, ClockSwitchModeFourTimeCommitKeepsTheWeekday) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblR, 10, 1);
    e[1] = 0x40, e[3] = 2, e[4] = 0x12, e[5] = 0x30, e[7] = 0x45;
    f.ChooseParamPage(" R");
    f.Walk({{kD, 9}, {kR, 54}});
    f.Press(kKeySelect);
    f.Press(kU);
    f.Press(kKeyOk);
    EXPECT_EQ(e[4], 0x13) << "the hour one on";
    EXPECT_EQ(e[3], 2) << "the weekday kept";
    EXPECT_EQ(e[5], 0x30);
    EXPECT_EQ(e[7], 0x45);
}

// Left and Right on the pages with fixed stops. The clock switch: the two weekdays of line 0 (the end day in
// cell 9 reached from the start day), the hours' and minutes' low digits of both times; the end day is
// stepped and stored in byte 3.
TEST(LadValuePageKeys, LeftAndRightOnTheClockSwitchReachTheEndDay) {
    for (BYTE mode : {BYTE(0x10), BYTE(0x20)}) {
        SCOPED_TRACE(int(mode));
        ValueKeys f;
        BYTE* e = Entry(f.program.m_tblR, 10, 1);
        e[1] = mode, e[2] = 1, e[3] = 5, e[4] = 0x08, e[5] = 0x30, e[6] = 0x17, e[7] = 0x45;
        f.ChooseValuePage(" R");
        f.Walk({{kL, 41}, {kL, 38}, {kL, 38}, {kR, 41}, {kR, 45}, {kL, 41}, {kD, 54}, {kR, 57}, {kL, 54}, {kD, 6}, {kR, 9},
                {kR, 9}});
        const std::string before = f.Text(8, 2);
        f.Press(kKeySelect);
        f.Press(kU);
        EXPECT_NE(f.Text(8, 2), before);
        f.Press(kKeyOk);
        EXPECT_EQ(e[3], 6) << "the end day one on";
        EXPECT_EQ(e[2], 1);
    }
    // Mode 3: the dates digit by digit on line 0.
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblR, 10, 1);
    e[1] = 0x30;
    f.ChooseValuePage(" R");
    f.Walk({{kL, 41}, {kU, 18}, {kU, 6}, {kL, 5}, {kR, 6}, {kR, 8}, {kR, 9}, {kL, 8}, {kL, 6}});
}

// Clock switch mode 3 on its parameter page (dates 12.24.31 and 01.06.15 on lines 2 and 3): Down from the kind
// letter goes to the first date's first cell, and from each stop of line 2 a row up (line 1, free on this page
// offline), from where Down returns to the kind letter. Up reaches line 3. Nothing is stored on the way.
TEST(LadValuePageKeys, ClockSwitchModeThreeParameterPageDownGoesARowUp) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblR, 10, 1);
    e[1] = 0x30, e[2] = 0x12, e[3] = 0x01, e[4] = 0x24, e[5] = 0x31, e[6] = 0x06, e[7] = 0x15;
    const std::vector<BYTE> saved(e, e + 10);
    f.ChooseParamPage(" R");
    ASSERT_EQ(f.panel.m_nLcdCursor, 13);
    ASSERT_EQ(f.Text(36, 8), "12.24.31");
    f.Walk({{kD, 36}, {kD, 20}, {kD, 13}, {kD, 36}, {kR, 37}, {kD, 21}, {kD, 13}, {kD, 36}, {kR, 37}, {kR, 40}, {kD, 24},
            {kD, 13}, {kD, 36}, {kR, 37}, {kR, 40}, {kR, 43}, {kD, 27}, {kD, 13}, {kU, 52}, {kU, 36}, {kU, 13}});
    EXPECT_EQ(std::vector<BYTE>(e, e + 10), saved);
}

// The same on the clock switch's parameter page: each date's line shows its year (36-37, 52-53), and the
// month step fits the day by it. R01 with the dates 23.01.30 and 24.01.30: Up on each month gives 23.02.28
// and 24.02.29.
TEST(LadValuePageKeys, ClockSwitchDateMonthFollowsItsYearOnTheParameterPage) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblR, 10, 1);
    e[1] = 0x30, e[2] = 0x23, e[3] = 0x24, e[4] = 0x01, e[5] = 0x30, e[6] = 0x01, e[7] = 0x30;
    f.ChooseParamPage(" R");
    ASSERT_EQ(f.Text(36, 8), "23.01.30");
    ASSERT_EQ(f.Text(52, 8), "24.01.30");
    f.Walk({{kD, 36}, {kR, 37}, {kR, 40}});
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(36, 8), "23.02.28");
    f.Press(panel::kKeyBack);
    f.Walk({{kD, 24}, {kD, 13}, {kU, 52}, {kR, 53}, {kR, 56}});
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(52, 8), "24.02.29");
}

// The HMI block: Left from its identity reaches the mode digit, Right goes back. The data link: the word
// count and the register's letter and start; in the count's edit the cursor stays. The shift register: the
// input's letter and number, the register's letter and start, and the identity.
TEST(LadValuePageKeys, LeftAndRightOnTheHmiLinkAndShiftPages) {
    {
        ValueKeys f;
        BYTE* e = Entry(f.program.m_tblH, 10, 1);
        e[1] = 0x20;
        f.ChooseValuePage(" H");
        f.Walk({{kL, 4}, {kL, 4}, {kR, 45}, {kL, 4}});
        f.Press(kKeySelect);
        f.Press(kU);
        f.Press(kKeyOk);
        EXPECT_EQ(e[1], 0x10) << "mode 1 stored";
    }
    {
        ValueKeys f;
        BYTE* e = Entry(f.program.m_tblL, 10, 1);
        e[1] = 0x12, e[2] = 'M', e[3] = 0x01, e[4] = 0x09;
        f.ChooseValuePage(" L");
        f.Walk({{kD, 54}, {kD, 4}, {kD, 18}, {kR, 20}, {kR, 21}, {kR, 22}, {kR, 22}, {kL, 21}, {kL, 20}, {kL, 18}});
        f.Press(kKeySelect);
        f.Walk({{kR, 18}, {kL, 18}});
    }
    {
        ValueKeys f;
        f.ChooseValuePage(" S");
        f.Walk({{kL, 38}, {kL, 37}, {kL, 36}, {kL, 34}, {kL, 33}, {kL, 32}, {kL, 32}, {kR, 33}, {kR, 34}, {kR, 36}, {kR, 37},
                {kR, 38}, {kR, 45}});
    }
}

// PWM without steps, value in digits (00001 in cells 37-41): Left from the identity passes over the last digit
// to 40; Right along the digits reaches 41 and, on the value pages' menu, the identity again.
TEST(LadValuePageKeys, PwmWithoutStepsLeftFromTheIdentityAndBack) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblP, 100, 1);
    e[1] = 0x20;
    f.ChooseValuePage(" P");
    ASSERT_EQ(f.Text(37, 5), "00001");
    f.Walk({{kL, 40}, {kL, 39}, {kR, 40}, {kR, 41}, {kR, 45}, {kL, 40}});
}

// Select in a field's edit steps the field to its next source: a counter's preset to V01 (stored as the
// reference's code 0xD1), its reset input's placeholder to I01; an AS value to V01 (its sign cell blanked,
// stored as kind 2 and number 1) and its output Nop -> M01 -> N01; the MODBUS address to a register and back.
TEST(LadValuePageKeys, SelectStepsTheFieldToItsNextSource) {
    {
        ValueKeys f;
        BYTE* e = Entry(f.program.m_tblC, 10, 1);
        f.ChooseValuePage(" C");
        f.Walk({{kL, 42}});
        f.Press(kKeySelect);
        f.Press(kKeySelect);
        EXPECT_EQ(f.Text(37, 6), " V01  ");
        f.Press(kKeyOk);
        EXPECT_EQ(e[2], 0xD1);
        f.Walk({{kD, 48}});
        ASSERT_EQ(f.Text(48, 3), "Low");
        f.Press(kKeySelect);
        f.Press(kKeySelect);
        EXPECT_EQ(f.Text(48, 3), "I01");
        f.Press(kKeySelect);
        EXPECT_EQ(f.Text(48, 3), "i01") << "the contact's other form";
        f.Press(kKeySelect);
        EXPECT_EQ(f.Text(48, 3), "Low");
        f.Press(kKeySelect);
        f.Press(kKeyOk);
        EXPECT_EQ(e[6], 'I');
        EXPECT_EQ(e[7], 0x01);
    }
    {
        ValueKeys f;
        BYTE* e = Entry(f.program.m_tblAS, 20, 1);
        e[4] = 0x10, e[5] = 0x01, e[6] = 0x23; // -00123
        f.ChooseValuePage("AS");
        f.Walk({{kL, 41}});
        f.Press(kKeySelect);
        f.Press(kKeySelect);
        EXPECT_EQ(f.Text(36, 5), "  V01");
        f.Press(kKeyOk);
        EXPECT_EQ(e[4], 0x20);
        EXPECT_EQ(e[5], 0x01);
        EXPECT_EQ(e[6], 0x00);
        f.Walk({{kR, 45}, {kU, 29}});
        f.Press(kKeySelect);
        f.Press(kKeySelect);
        EXPECT_EQ(f.Text(28, 3), "M01");
        f.Press(kKeySelect);
        EXPECT_EQ(f.Text(28, 3), "N01");
        f.Press(kKeyOk);
        EXPECT_EQ(e[10], 2);
        EXPECT_EQ(e[11], 0x01);
    }
    {
        ValueKeys f;
        BYTE* e = Entry(f.program.m_tblMU, 10, 1);
        f.ChooseValuePage("MU");
        f.Walk({{kL, 40}});
        f.Press(kKeySelect);
        f.Press(kKeySelect);
        EXPECT_EQ(f.Text(37, 4), "DR01");
        f.Press(kKeyOk);
        EXPECT_EQ(e[2], 0x80);
        EXPECT_EQ(e[3], 0x01);
        f.Press(kKeySelect);
        f.Press(kKeySelect);
        EXPECT_EQ(f.Text(37, 4), "0001");
    }
}

// The same on the parameter pages: an AS value and a PI value take V01.
TEST(LadValuePageKeys, SelectStepsAParameterPageFieldToItsNextSource) {
    {
        ValueKeys f;
        BYTE* e = Entry(f.program.m_tblAS, 20, 1);
        f.ChooseParamPage("AS");
        f.Walk({{kD, 21}});
        f.Press(kKeySelect);
        f.Press(kKeySelect);
        EXPECT_EQ(f.Text(20, 5), "  V01");
        f.Press(kKeyOk);
        EXPECT_EQ(e[1], 0x20);
        EXPECT_EQ(e[2], 0x01);
    }
    {
        ValueKeys f;
        f.ChooseParamPage("PI");
        f.Walk({{kD, 21}});
        f.Press(kKeySelect);
        f.Press(kKeySelect);
        EXPECT_EQ(f.Text(21, 4), " V01");
    }
}

// A comparator's first input 12.34 on its parameter page: in the edit Up and Down step the digit before the
// point, the cursor rests on the point (Right from that digit), where Up and Down leave the constant as it is,
// point included; Right goes on to the next digit, and OK stores the constant the line shows: 0x12 in byte 6,
// 0x34 in byte 4.
TEST(LadValuePageKeys, ComparatorConstantKeepsItsPointUnderUpAndDown) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblG, 10, 1);
    e[1] = 0x10, e[6] = 0x12, e[4] = 0x34, e[7] = 0xF3, e[5] = 0x02;
    f.ChooseParamPage(" G");
    ASSERT_EQ(f.Text(20, 5), "12.34");
    f.Walk({{kD, 20}});
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    // The digit before the point (column 5) steps as the others do: Up gives 13.34, Down 12.34 again.
    f.Walk({{kR, 21}});
    f.Press(kU);
    EXPECT_EQ(f.Text(20, 5), "13.34");
    f.Press(kD);
    EXPECT_EQ(f.Text(20, 5), "12.34");
    f.Walk({{kR, 22}});
    for (int key : {kU, kD, kU}) {
        f.Press(key);
        EXPECT_EQ(f.panel.m_nLcdCursorGlyph, 293) << "the point stays under the cursor";
        EXPECT_EQ(f.Text(20, 5), "12.34") << "key " << key;
    }
    f.Walk({{kR, 23}});
    f.Press(kU);
    EXPECT_EQ(f.Text(20, 5), "12.44");
    f.Press(kD);
    f.Press(kKeyOk);
    EXPECT_EQ(e[6], 0x12);
    EXPECT_EQ(e[4], 0x34);
}

// The comparator's reference value 12.34 on line 3 of its parameter page (the point in 3.6): the cursor rests on
// the point in the edit as on lines 1 and 2, and Up and Down leave the value as it is there; OK stores it.
TEST(LadValuePageKeys, ComparatorReferenceValueKeepsItsPointUnderUpAndDown) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblG, 10, 1);
    e[1] = 0x10, e[2] = 0x12, e[3] = 0x34, e[8] = 0x00;
    f.ChooseParamPage(" G");
    ASSERT_EQ(f.Text(52, 5), "12.34");
    f.Walk({{kU, 52}});
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    f.Walk({{kR, 53}, {kR, 54}});
    for (int key : {kU, kD, kU}) {
        f.Press(key);
        EXPECT_EQ(f.panel.m_nLcdCursorGlyph, 293) << "the point stays under the cursor";
        EXPECT_EQ(f.Text(52, 5), "12.34") << "key " << key;
    }
    f.Press(kKeyOk);
    EXPECT_EQ(e[2], 0x12);
    EXPECT_EQ(e[3], 0x34);
}

// PI's and MX's mode (0-3, byte 1's low half). On the value page it shows in cell 2, reached from the first
// stop of the line beside it (PI: line 1's sign cell; MX: line 0's first digit) by Left and left again by
// Right; Up and Down step it 0-3 and leave the page's fields, Back drops the steps, OK stores it into byte
// 1's low half and keeps the high half. On the parameter page it shows in cell 31 of both sub-pages, reached
// on the first by Right from line 1's last digit (Left goes back there), and is stepped and stored the same
// way.
TEST(LadValuePageKeys, PidAndMultiplexerModeOnBothPages) {
    struct Case {
        const char* kind;
        BYTE* (*entry)(CLadProgram&);
        std::vector<ValueKeys::Step> toMode; // from the identity to the mode digit
        int beside;                          // the stop Right goes back to
    } cases[] = {
        {"PI",
         [](CLadProgram& p) { return Entry(p.m_tblPI, 30, 1); },
         {{kL, 41}, {kU, 25}, {kL, 24}, {kL, 23}, {kL, 22}, {kL, 21}, {kL, 20}, {kL, 2}},
         20},
        {"MX",
         [](CLadProgram& p) { return Entry(p.m_tblMX, 20, 1); },
         {{kL, 41}, {kU, 25}, {kU, 9}, {kL, 8}, {kL, 7}, {kL, 6}, {kL, 5}, {kL, 2}},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ValueKeys f;
        BYTE* e = c.entry(f.program);
        e[1] = 0x12;
        f.ChooseValuePage(c.kind);
        EXPECT_EQ(f.Text(2, 1), "2");
        f.Walk(c.toMode);
        f.Walk({{kR, c.beside}, {kL, 2}});
        const std::string page = f.Text(16, 48);
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
        f.Walk({{kU, 2}});
        EXPECT_EQ(f.Text(2, 1), "3");
        f.Press(kU);
        EXPECT_EQ(f.Text(2, 1), "0") << "3 wraps to 0";
        f.Press(kD);
        EXPECT_EQ(f.Text(2, 1), "3") << "0 wraps to 3";
        EXPECT_EQ(f.Text(16, 48), page) << "the page keeps its fields";
        f.Press(kKeyBack);
        EXPECT_EQ(e[1], 0x12) << "Back stores nothing";
        EXPECT_EQ(f.Text(2, 1), "2");
        f.Press(kKeySelect);
        f.Press(kD);
        f.Press(kKeyOk);
        EXPECT_EQ(e[1], 0x11) << "the low half 1, the high half kept";
        EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
        EXPECT_EQ(f.Text(2, 1), "1");

        f.Press(kKeyBack);
        f.Press(kKeyBack);
        f.ChooseParamPage(c.kind);
        EXPECT_EQ(f.Text(31, 1), "1");
        f.Walk({{kD, 21}, {kR, 22}, {kR, 23}, {kR, 24}, {kR, 25}, {kR, 31}, {kR, 31}, {kL, 25}, {kR, 31}});
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
        f.Walk({{kD, 31}, {kD, 31}});
        EXPECT_EQ(f.Text(31, 1), "3");
        f.Press(kKeyOk);
        EXPECT_EQ(e[1], 0x13);
        EXPECT_EQ(f.Text(31, 1), "3");
        // Down from the mode to line 2; the second sub-page shows the mode too.
        f.Walk({{kD, 37}});
        f.panel.OnPanelRightButton();
        f.Press(kR);
        f.panel.OnPanelRightButton();
        ASSERT_EQ(f.Text(63, 1), "2");
        EXPECT_EQ(f.Text(31, 1), "3");
    }
}

// A mode stored on the panel goes to the relay with the program: the Write's PI and MX records carry it after
// the block's name (PI01 in mode 1, MX01 in mode 3), against the relay emulator.
TEST(LadValuePageKeys, PanelModesGoToTheRelayWithTheWrite) {
    ValueKeys f;
    std::memcpy(f.program.m_cells + 12, "PI01", 4);
    std::memcpy(f.program.m_cells + f.program.m_nLineBytes + 12, "MX01", 4);
    f.ChooseValuePage("PI");
    f.Walk({{kL, 41}, {kU, 25}, {kL, 24}, {kL, 23}, {kL, 22}, {kL, 21}, {kL, 20}, {kL, 2}});
    for (int key : {int(kKeySelect), kU, int(kKeyOk)})
        f.Press(key);
    f.Press(kKeyBack);
    f.Press(kKeyBack);
    f.ChooseParamPage("MX");
    f.Walk({{kD, 21}, {kR, 22}, {kR, 23}, {kR, 24}, {kR, 25}, {kR, 31}});
    for (int key : {int(kKeySelect), kD, int(kKeyOk)})
        f.Press(key);
    ASSERT_EQ(Entry(f.program.m_tblPI, 30, 1)[1], 0x11);
    ASSERT_EQ(Entry(f.program.m_tblMX, 20, 1)[1], 0x13);

    relayemu::Relay relay;
    relayemu::RelayServer server{relay};
    StartLadRelayLink(relay, server);
    RecordingOwner owner;
    CRelayProtocol protocol(RelayProgram::Lad, &owner);
    transfer::CLadTransfer pass(protocol);
    image::ImageTarget target;
    target.strFirmware = "3.8";
    target.nModelCode = f.host.modelCode;
    target.used = transfer::UsageOfProgram(f.program);
    EXPECT_TRUE(pass.Write(f.program, target, 0, 1));
    StopLadRelayLink(server);
    const auto kept = [&](const char* record) {
        return relay.With([&](relayemu::RelayState& st) { return st.image[record].substr(0, 5); });
    };
    EXPECT_EQ(kept("GRPI01"), "PI011");
    EXPECT_EQ(kept("GRMX01"), "MX013");
}

// On a basic model a comparator's inputs name a value: Select passes over the constant, on the parameter page
// as on the value page.
TEST(LadValuePageKeys, BasicModelComparatorInputsTakeNoConstant) {
    for (bool bValuePage : {false, true}) {
        SCOPED_TRACE(bValuePage ? "value page" : "parameter page");
        ValueKeys f;
        f.program.m_bBasicModel = 1;
        BYTE* e = Entry(f.program.m_tblG, 10, 1);
        e[1] = 0x10, e[4] = 1, e[5] = 2, e[6] = 0xF3, e[7] = 0xF3;
        int first = 20;
        if (bValuePage) {
            f.ChooseValuePage(" G");
            f.Walk({{kL, 40}, {kU, 24}});
            first = 21;
        } else {
            f.ChooseParamPage(" G");
            f.Walk({{kD, 21}});
        }
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
        for (int i = 0; i < 12; ++i) {
            f.Press(kKeySelect);
            EXPECT_FALSE(f.Text(first, 1) >= "0" && f.Text(first, 1) <= "9") << "press " << i << ": " << f.Text(first, 5);
        }
    }
}

// An input's letter on a value page steps I X Z Q Y M N T C R G upward and back downward, its number
// becoming 01 at each step: a counter's count input (line 1, reached by Up), a ramp's and a multiplexer's
// second input (line 2, reached by Left), each from the letter its table holds.
TEST(LadValuePageKeys, AnInputsLetterStepsThroughTheOperandLetters) {
    struct Case {
        const char* kind;
        std::function<void(CLadProgram&)> fill;
        int cell, move;
        std::vector<std::pair<int, const char*>> keys; // a key and the three cells after it
    } cases[] = {
        {" C", [](CLadProgram& p) { BYTE* e = Entry(p.m_tblC, 10, 1); e[1] = 0x10, e[4] = 'I', e[5] = 0x05; }, 16, kU,
         {{kU, "X01"}, {kU, "Z01"}, {kU, "Q01"}, {kU, "Y01"}, {kU, "M01"}, {kU, "N01"}, {kU, "T01"}, {kU, "C01"},
          {kU, "R01"}, {kU, "G01"}, {kU, "I01"}, {kD, "G01"}, {kD, "R01"}}},
        {"AR", [](CLadProgram& p) { BYTE* e = Entry(p.m_tblAR, 30, 1); e[1] = 0x10, e[25] = 'T', e[26] = 0x03; }, 32, kL,
         {{kU, "C01"}, {kD, "T01"}, {kD, "N01"}}},
        {"MX", [](CLadProgram& p) { BYTE* e = Entry(p.m_tblMX, 20, 1); e[16] = 'X', e[17] = 0x02; }, 32, kL,
         {{kU, "Z01"}, {kD, "X01"}, {kD, "I01"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ValueKeys f;
        c.fill(f.program);
        f.ChooseValuePage(c.kind);
        for (int i = 0; i < 12 && f.panel.m_nLcdCursor != c.cell; ++i)
            f.Press(c.move);
        ASSERT_EQ(f.panel.m_nLcdCursor, c.cell);
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
        for (const auto& [key, after] : c.keys) {
            f.Press(key);
            EXPECT_EQ(f.Text(c.cell, 3), after);
        }
    }
}

// An input showing "Low" (the table's 'L' 'o': no operand) keeps it under Up and Down in its edit: the
// placeholder's 'L' is no letter of the operand cycle and "ow" no number, so neither key changes it, and OK
// stores the two bytes as they were. Select in the edit gives the input an operand (its next source, I01),
// which OK stores. A counter's count input (line 1, reached by Up), its reset input (line 3, by Down), a
// ramp's second input (line 2, Left from the identity over its value's digits and sign cell) and a PWM's
// third step input (line 3: Left to the step values, Up to the output's digit, the mode and the input).
TEST(LadValuePageKeys, UpAndDownLeaveALowInputAsItIs) {
    using EntryOf = BYTE* (*)(CLadProgram&);
    const EntryOf counter = [](CLadProgram& p) { return Entry(p.m_tblC, 10, 1); };
    const EntryOf ramp = [](CLadProgram& p) { return Entry(p.m_tblAR, 30, 1); };
    const EntryOf pwm = [](CLadProgram& p) { return Entry(p.m_tblP, 100, 1); };
    struct Case {
        const char* kind;
        EntryOf entry;
        BYTE mode;             // byte 1 of the entry
        int byte;              // the input's letter byte in the entry, set to 'L' 'o'
        int cell;              // the input's letter on the page
        std::vector<int> keys; // from the identity to the input's letter
    } cases[] = {
        {" C", counter, 0x10, 4, 16, {kU}},
        {" C", counter, 0x10, 6, 48, {kD}},
        {"AR", ramp, 0x10, 25, 32, {kL, kL, kL, kL, kL, kL, kL}},
        {" P", pwm, 0x11, 54, 48, {kL, kU, kU, kU}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.cell));
        ValueKeys f;
        BYTE* e = c.entry(f.program);
        e[1] = c.mode, e[c.byte] = 'L', e[c.byte + 1] = 'o';
        f.ChooseValuePage(c.kind);
        for (int key : c.keys)
            f.Press(key);
        ASSERT_EQ(f.panel.m_nLcdCursor, c.cell);
        ASSERT_EQ(f.Text(c.cell, 3), "Low");
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
        for (int key : {kU, kU, kD, kD, kD}) {
            f.Press(key);
            EXPECT_EQ(f.Text(c.cell, 3), "Low") << (key == kU ? "Up" : "Down");
        }
        f.Press(kKeyOk);
        EXPECT_EQ(e[c.byte], 'L');
        EXPECT_EQ(e[c.byte + 1], 'o');
        f.Press(kKeySelect);
        f.Press(kKeySelect);
        EXPECT_EQ(f.Text(c.cell, 3), "I01");
        f.Press(kKeyOk);
        EXPECT_EQ(e[c.byte], 'I');
        EXPECT_EQ(e[c.byte + 1], 0x01);
    }
}

// The characters of cells from .. from + count - 1 with the colon (305) shown as ':'.
std::string Clocked(const ValueKeys& f, int from, int count) {
    std::string s;
    for (int k = from; k < from + count; ++k)
        s += f.panel.m_lcdCells[k] == 305 ? ':' : panel::CharFromGlyph(f.panel.m_lcdCells[k]);
    return s;
}

// A clock switch's mode stepped on its value page with the keys. R01 in mode 1, Monday to Friday from 08:30
// to 17:45 (bytes 2-7: 1, 5, 0x08, 0x30, 0x17, 0x45). From the identity Left to the on time's minutes (41)
// and hours (38), Up to the mode digit (18); Select, then Up through 2, 3, 4, 0, 1 and Down through 0, 4, 3:
// the digit wraps within 0-4. Each mode shows its fields as the new mode's reset gives them (modes 0-2: days
// 7 and 7, Sunday, times 00:00; mode 3: every byte 1, the years 01-01 and the dates 01.01; mode 4: day 7 and
// the time 00:00 with its seconds 00), and OK on mode 3 stores byte 1 = 0x30 and bytes 2-7 = 1 each; the
// page, painted from the table, shows what the step showed.
TEST(LadValuePageKeys, ClockSwitchModeSteppedOnItsValuePage) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblR, 10, 1);
    e[1] = 0x10, e[2] = 1, e[3] = 5, e[4] = 0x08, e[5] = 0x30, e[6] = 0x17, e[7] = 0x45;
    f.ChooseValuePage(" R");
    f.Walk({{kL, 41}, {kL, 38}, {kU, 18}});
    ASSERT_EQ(Clocked(f, 5, 5), "MO-FR");
    ASSERT_EQ(Clocked(f, 37, 5), "08:30");
    ASSERT_EQ(Clocked(f, 53, 5), "17:45");
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    struct Step {
        int key;
        const char *mode, *line0, *on, *off; // cell 18, cells 5-9, 37-41, 53-57
    } steps[] = {
        {kU, "2", "SU-SU", "00:00", "00:00"}, {kU, "3", "01-01", "01.01", "01.01"},
        {kU, "4", "   SU", "00:00", "  :00"}, {kU, "0", "     ", "     ", "     "},
        {kU, "1", "SU-SU", "00:00", "00:00"}, {kD, "0", "     ", "     ", "     "},
        {kD, "4", "   SU", "00:00", "  :00"}, {kD, "3", "01-01", "01.01", "01.01"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        f.Press(s.key);
        EXPECT_EQ(f.Text(18, 1), s.mode);
        EXPECT_EQ(Clocked(f, 5, 5), s.line0);
        EXPECT_EQ(Clocked(f, 37, 5), s.on);
        EXPECT_EQ(Clocked(f, 53, 5), s.off);
    }
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(std::vector<BYTE>(e + 1, e + 8), (std::vector<BYTE>{0x30, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Clocked(f, 5, 5), "01-01");
    EXPECT_EQ(Clocked(f, 37, 5), "01.01");
    EXPECT_EQ(Clocked(f, 53, 5), "01.01");
}

// A clock switch in mode 3 (dates) on its value page: the month of a date steps and its day follows the
// month's length in the year the page shows on line 0 for that date (cells 5-6 for the start, 8-9 for the
// end). R01 from 23 to 24 (bytes 2, 3), both dates 01.30 (bytes 4-7): Up on the start's month gives 02.28
// (2023 has no 29 February), Up on the end's month 02.29 (2024 has). Read from the cells before the years
// (blank, or the first year's second digit and the dash), both days would come out wrong.
TEST(LadValuePageKeys, ClockSwitchDateMonthFollowsTheYearShown) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblR, 10, 1);
    e[1] = 0x30, e[2] = 0x23, e[3] = 0x24, e[4] = 0x01, e[5] = 0x30, e[6] = 0x01, e[7] = 0x30;
    f.ChooseValuePage(" R");
    ASSERT_EQ(Clocked(f, 5, 5), "23-24");
    ASSERT_EQ(Clocked(f, 37, 5), "01.30");
    ASSERT_EQ(Clocked(f, 53, 5), "01.30");
    f.Walk({{kL, 41}, {kL, 38}});
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    f.Press(kKeyUp);
    EXPECT_EQ(Clocked(f, 37, 5), "02.28");
    f.Press(panel::kKeyBack);
    f.Walk({{kD, 54}});
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    f.Press(kKeyUp);
    EXPECT_EQ(Clocked(f, 53, 5), "02.29");
}

// A comparator's mode stepped on its value page with the keys. G01 in mode 1 with the inputs A03 and A04 and
// the reference 05.50 (bytes 2-7: 0x05, 0x50, 3, 4, 0xF3, 0xF3). From the identity Left to the second input's
// number (40), Up to the first's (24) and to the mode digit (4); Select, then Up through the modes. Each mode
// shows the fields its reset gives (bytes 2-7: 0, 0, 1, 2, 0xF3, 0xF3): modes 1-3 the inputs A01 and A02 and
// the reference 00.00, each followed by its unit V (333); modes 4-7 no second input; mode 0 nothing. Up from
// 7 gives 0, and on the basic model Up from 5 gives 0 (its modes are 0-5). OK on mode 5 stores byte 1 = 0x50
// and the reset bytes.
TEST(LadValuePageKeys, ComparatorModeSteppedOnItsValuePage) {
    for (bool bBasic : {false, true}) {
        SCOPED_TRACE(bBasic ? "basic model" : "full model");
        ValueKeys f;
        f.program.m_bBasicModel = bBasic ? 1 : 0;
        BYTE* e = Entry(f.program.m_tblG, 10, 1);
        e[1] = 0x10, e[2] = 0x05, e[3] = 0x50, e[4] = 3, e[5] = 4, e[6] = 0xF3, e[7] = 0xF3;
        f.ChooseValuePage(" G");
        ASSERT_EQ(f.Text(21, 6), " A03 V");
        ASSERT_EQ(f.Text(37, 6), " A04 V");
        ASSERT_EQ(f.Text(53, 6), "05.50V");
        f.Walk({{kL, 40}, {kU, 24}, {kU, 4}});
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
        const int top = bBasic ? 5 : 7;
        for (int m = 2; m <= top + 1; ++m) {
            const int mode = m > top ? 0 : m;
            SCOPED_TRACE(mode);
            f.Press(kU);
            EXPECT_EQ(f.Text(4, 1), std::to_string(mode));
            EXPECT_EQ(f.Text(21, 6), mode == 0 ? "      " : " A01 V");
            EXPECT_EQ(f.Text(37, 6), mode >= 1 && mode <= 3 ? " A02 V" : "      ");
            EXPECT_EQ(f.Text(53, 6), mode == 0 ? "      " : "00.00V");
        }
        for (int m = 1; m <= 5; ++m)
            f.Press(kU);
        ASSERT_EQ(f.Text(4, 1), "5");
        f.Press(kKeyOk);
        EXPECT_EQ(std::vector<BYTE>(e + 1, e + 8), (std::vector<BYTE>{0x50, 0, 0, 1, 2, 0xF3, 0xF3}));
    }
}

// A data link's register letter stepped on its value page: the new letter's registers start at 01 and the end
// follows the count, so a start of M11 (three words, M11-M13) becomes Y01-Y03, never Y11 past Y's twelve
// outputs; OK stores the letter and the start 01. Down from Y gives M back, from 01.
// Data link 1 in mode 2 (byte 1: the word count above the mode) on M from `start`, remote start 9, chosen on the
// value pages; the cursor walked from the identity down to its word count (18).
BYTE* OpenLinkPageOnItsCount(ValueKeys& f, BYTE countAndMode, BYTE start, const char* shown) {
    BYTE* e = Entry(f.program.m_tblL, 10, 1);
    e[1] = countAndMode, e[2] = 'M', e[3] = start, e[4] = 0x09;
    f.ChooseValuePage(" L");
    EXPECT_EQ(f.Text(20, 6), shown);
    f.Walk({{kD, 54}, {kD, 4}, {kD, 18}});
    return e;
}

TEST(LadValuePageKeys, ADataLinksLetterStartsItsRegistersAtOne) {
    ValueKeys f;
    BYTE* e = OpenLinkPageOnItsCount(f, 0x32, 0x11, "M11 13"); // three words from M11
    f.Walk({{kR, 20}});
    f.Press(kKeySelect);
    f.Press(kU);
    EXPECT_EQ(f.Text(20, 6), "Y01 03");
    f.Press(kKeyOk);
    EXPECT_EQ(e[2], 'Y');
    EXPECT_EQ(e[3], 0x01);
    EXPECT_EQ(e[1], 0x32) << "the count and the mode stay";
    f.Press(kKeySelect);
    f.Press(kD);
    EXPECT_EQ(f.Text(20, 6), "M01 03");
}

// A data link's word count stepped on its value page shows the end as start + count - 1 in both hex digits, also
// where the words cross into the next sixteen: from M0E, two words end at M0F and three at M10 (never M00); Down
// comes back to M0F, and from one word Down gives the most the letter allows from M0E, eight (end M15). OK
// stores the count; the start stays.
TEST(LadValuePageKeys, ADataLinksWordCountShowsItsWholeEnd) {
    ValueKeys f;
    BYTE* e = OpenLinkPageOnItsCount(f, 0x12, 0x0E, "M0E 0E"); // one word at M0E
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    const struct {
        int key;
        const char* count;
        const char* shown; // cells 20-25: start, blank, end
    } steps[] = {{kU, "2", "M0E 0F"}, {kU, "3", "M0E 10"}, {kD, "2", "M0E 0F"}, {kD, "1", "M0E 0E"}, {kD, "8", "M0E 15"}};
    for (const auto& s : steps) {
        f.Press(s.key);
        EXPECT_EQ(f.Text(18, 1), s.count);
        EXPECT_EQ(f.Text(20, 6), s.shown) << "count " << s.count;
    }
    f.Press(kKeyOk);
    EXPECT_EQ(e[1], 0x82);
    EXPECT_EQ(e[3], 0x0E);
}


// The ramp's value page (inputs M01 and I02 beside the box on lines 1 and 2, the mode digit in cell 2): browsing,
// Right from the mode digit goes to the first input's number (17); on the second part of a mode 1 ramp it goes
// to line 0's first digit (5) and Left comes back to the mode, and Left and Right cross the box between the
// inputs' numbers and the values beside them (18 and 21, 34 and 37) as on the first part; on the second part of
// a mode 2 ramp (nothing on line 0) Right from the mode goes to 17.
TEST(LadValuePageKeys, RampModeDigitAndTheBoxOnBothParts) {
    auto fill = [](CLadProgram& p, BYTE mode) {
        BYTE* e = Entry(p.m_tblAR, 30, 1);
        e[1] = mode;
        e[11] = 0x00, e[12] = 0x01, e[13] = 0x00; // 00100
        e[14] = 0x00, e[15] = 0x02, e[16] = 0x00; // 00200
        e[17] = 0x00, e[18] = 0x03, e[19] = 0x75; // 03.75, or 0037.5 in mode 2
        e[23] = 'M', e[24] = 0x01, e[25] = 'I', e[26] = 0x02;
        e[27] = 1, e[28] = 0x03;
    };
    ValueKeys f;
    fill(f.program, 0x10);
    f.ChooseValuePage("AR");
    ASSERT_EQ(f.Text(16, 3), "M01");
    // The first part: from line 1's first digit over its sign cell to the input's number, up its column to the
    // mode digit, then Right.
    f.Walk({{kL, 41}, {kU, 25}, {kL, 24}, {kL, 23}, {kL, 22}, {kL, 21}, {kL, 20}, {kL, 18}, {kU, 2}, {kR, 17}});
    // The second part (Down past line 3 of the first): line 0, Left to the mode and Right back.
    f.Walk({{kL, 16}, {kR, 17}, {kR, 18}, {kR, 21}, {kD, 37}, {kD, 53}, {kD, 5}});
    ASSERT_EQ(f.Text(63, 1), "2");
    ASSERT_EQ(f.Text(16, 3), "M01");
    f.Walk({{kL, 2}, {kR, 5}, {kL, 2}, {kR, 5}});
    // Across the box on lines 1 and 2.
    f.Walk({{kD, 21}, {kL, 18}, {kR, 21}, {kD, 37}, {kL, 34}, {kR, 37}});

    // Mode 2's second part: nothing on line 0; Right from the mode to the first input's number.
    ValueKeys g;
    fill(g.program, 0x20);
    g.ChooseValuePage("AR");
    g.Walk({{kL, 41}, {kD, 57}, {kD, 21}});
    ASSERT_EQ(g.Text(63, 1), "2");
    g.Walk({{kL, 18}, {kU, 2}, {kR, 17}});
}

// The second part of a mode 1 ramp whose line 0 names a reference (" V05", its number in cells 7-8): Right
// from the mode digit goes to the reference's number, and Left from the number's first digit comes back to
// the mode.
TEST(LadValuePageKeys, RampModeDigitReachesAReferenceOnLine0OfTheSecondPart) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblAR, 30, 1);
    e[1] = 0x10;
    e[11] = 0x20, e[12] = 0x05, e[13] = 0x00; // V05
    e[23] = 'M', e[24] = 0x01, e[25] = 'I', e[26] = 0x02;
    f.ChooseValuePage("AR");
    f.Walk({{kL, 41}, {kD, 57}, {kD, 5}});
    ASSERT_EQ(f.Text(63, 1), "2");
    ASSERT_EQ(f.Text(5, 4), " V05");
    f.Walk({{kL, 2}, {kR, 7}, {kR, 8}, {kL, 7}, {kL, 2}, {kR, 7}});
}

// The ramp's first part: Left from line 2's sign cell (a number) or from its reference's number (AT01, number
// in 39-40) goes to the first digit of the input beside it (33); Right from the input comes back to the
// value.
TEST(LadValuePageKeys, RampLine2LeftGoesToTheInputsFirstDigit) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblAR, 30, 1);
    e[1] = 0x10;
    e[5] = 0x00, e[6] = 0x01, e[7] = 0x23; // 00123
    e[25] = 'I', e[26] = 0x02;
    f.ChooseValuePage("AR");
    ASSERT_EQ(f.Text(32, 3), "I02");
    f.Walk({{kL, 41}, {kL, 40}, {kL, 39}, {kL, 38}, {kL, 37}, {kL, 36}, {kL, 33}, {kR, 34}, {kR, 37}});

    ValueKeys g;
    BYTE* r = Entry(g.program.m_tblAR, 30, 1);
    r[1] = 0x10;
    r[5] = 0x60, r[6] = 0x01, r[7] = 0x00; // AT01
    r[25] = 'I', r[26] = 0x02;
    g.ChooseValuePage("AR");
    ASSERT_EQ(g.Text(37, 4), "AT01");
    g.Walk({{kL, 40}, {kL, 39}, {kL, 33}, {kR, 34}, {kR, 39}});
}

// The sign cells of the ramp's first part are stops whatever the ramp's mode (a mode 2 ramp too, whose values
// have no sign to step): Left from a line's first digit reaches its sign cell, from which Left goes on to the
// input (line 1: its last digit 18; line 2: its first 33). On the second part of a mode 1 ramp the sign cells
// of lines 0-2 are reached in a value's edit only (Left from the first digit), and Right goes back.
TEST(LadValuePageKeys, RampSignCellsAsTheMovesTableHasThem) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblAR, 30, 1);
    e[1] = 0x20;
    e[23] = 'M', e[24] = 0x01, e[25] = 'I', e[26] = 0x02;
    f.ChooseValuePage("AR");
    ASSERT_EQ(f.Text(2, 1), "2");
    f.Walk({{kL, 41}, {kL, 40}, {kL, 39}, {kL, 38}, {kL, 37}, {kL, 36}, {kL, 33}});
    f.Walk({{kR, 34}, {kR, 37}, {kU, 21}, {kL, 20}, {kL, 18}, {kR, 21}});
    f.Walk({{kD, 37}, {kD, 53}, {kL, 52}, {kR, 53}});

    ValueKeys g;
    BYTE* r = Entry(g.program.m_tblAR, 30, 1);
    r[1] = 0x10;
    r[23] = 'M', r[24] = 0x01, r[25] = 'I', r[26] = 0x02;
    g.ChooseValuePage("AR");
    g.Walk({{kL, 41}, {kD, 57}, {kD, 5}});
    ASSERT_EQ(g.Text(63, 1), "2");
    for (int first : {5, 21, 37}) {
        SCOPED_TRACE(first);
        for (int i = 0; i < 4 && g.panel.m_nLcdCursor != first; ++i)
            g.Press(kD);
        ASSERT_EQ(g.panel.m_nLcdCursor, first);
        g.Press(kKeySelect);
        ASSERT_EQ(g.panel.m_nPanelEditMode, 4);
        g.Walk({{kL, first - 1}, {kR, first}});
        g.Press(kKeyBack);
        ASSERT_EQ(g.panel.m_nPanelEditMode, 3);
    }
}

// The multiplexer's value page while browsing: line 3's value may be negative and Left from its first digit
// goes onto its sign cell (52), Right back; on lines 1 and 2 Left from the first digit crosses the box to the
// input instead (the sign cells there are reached in the value's edit).
TEST(LadValuePageKeys, MultiplexerLine3SignCellIsAStopWhileBrowsing) {
    ValueKeys f;
    BYTE* e = Entry(f.program.m_tblMX, 20, 1);
    e[11] = 0x10, e[12] = 0x00, e[13] = 0x03; // -00003 on line 3
    e[14] = 'M', e[15] = 0x01, e[16] = 'I', e[17] = 0x02;
    f.ChooseValuePage("MX");
    f.Walk({{kL, 41}, {kU, 25}, {kU, 9}, {kU, 57}, {kL, 56}, {kL, 55}, {kL, 54}, {kL, 53}, {kL, 52}, {kR, 53}});
    f.Walk({{kU, 37}, {kL, 34}, {kR, 37}, {kU, 21}, {kL, 18}});
}

// The sign cell of lines 1 and 2 beside the inputs, on the multiplexer and on the second part of a mode 1
// ramp: reached in the value's edit (Left from the first digit, 21 or 37) and kept by OK. Browsing, Left has no
// move from it; Right goes on to the first digit, from which Left crosses the box to the input's number (18,
// 34) as before.
TEST(LadValuePageKeys, LeftFromTheSignCellBesideAnInputStays) {
    struct Case {
        const char* kind;
        std::function<void(CLadProgram&)> fill;
        std::vector<ValueKeys::Step> toLine1; // from the identity to line 1's first digit
    } cases[] = {
        {"MX",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblMX, 20, 1);
             e[14] = 'M', e[15] = 0x01, e[16] = 'I', e[17] = 0x02;
         },
         {{kL, 41}, {kU, 25}, {kL, 24}, {kL, 23}, {kL, 22}, {kL, 21}}},
        {"AR",
         [](CLadProgram& p) {
             BYTE* e = Entry(p.m_tblAR, 30, 1);
             e[1] = 0x10;
             e[23] = 'M', e[24] = 0x01, e[25] = 'I', e[26] = 0x02;
         },
         {{kL, 41}, {kD, 57}, {kD, 5}, {kD, 21}}},
    };
    // Each kind on its own: an ASSERT ends only its case.
    auto check = [](const Case& c) {
        ValueKeys f;
        c.fill(f.program);
        f.ChooseValuePage(c.kind);
        ASSERT_EQ(f.Text(16, 3), "M01");
        ASSERT_EQ(f.Text(32, 3), "I02");
        f.Walk(c.toLine1);
        if (c.kind[0] == 'A') {
            ASSERT_EQ(f.Text(63, 1), "2") << "the ramp's second part";
        }
        for (int first : {21, 37}) {
            SCOPED_TRACE(first);
            if (first == 37)
                f.Walk({{kD, 37}});
            f.Press(kKeySelect);
            ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
            f.Walk({{kL, first - 1}});
            f.Press(kKeyOk);
            ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
            ASSERT_EQ(f.panel.m_nLcdCursor, first - 1);
            f.Walk({{kL, first - 1}, {kL, first - 1}, {kR, first}, {kL, first - 3}, {kR, first}});
            ASSERT_EQ(f.panel.m_nLcdCursor, first);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        check(c);
    }
}

// Key-hold switched on while a PI or ramp value is edited: the two-part pages let Left and Right through as
// in the edit without it (one cell within the field); only while browsing do they show the other part.
TEST(LadValuePageKeys, KeyHoldInAnEditOfATwoPartPageStillMovesInTheField) {
    for (const char* kind : {"PI", "AR"}) {
        SCOPED_TRACE(kind);
        ValueKeys f;
        f.ChooseValuePage(kind);
        f.Walk({{kL, 41}});
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
        const std::string part = f.Text(63, 1);
        f.panel.OnPanelRightButton();
        ASSERT_EQ(f.panel.m_bKeyHold, 1);
        f.Walk({{kL, 40}, {kL, 39}, {kR, 40}});
        EXPECT_EQ(f.panel.m_nPanelEditMode, 4);
        EXPECT_EQ(f.Text(63, 1), part) << "the part shown stays";
    }
}

// OK on a clock switch's parameter page keeps the cursor on the field: R01's weekday (cell 37 on line 2 in
// modes 1 and 2, cell 9 in mode 4), Select, Up, OK stores the next day and leaves the cursor there, from which
// Down goes on as from the field (line 3's weekday 53; the kind letter 13 in mode 4). A timer's commit moves
// the cursor off its unit's label: T01's preset 12.34 (base 1), Right to the unit (41), Select, Up (base 2,
// 123.4), OK: onto the preset's last digit, 40; the unit again, Up (base 3, "1234 "), OK: over the blank 40 to
// 39.
TEST(LadValuePageKeys, OkKeepsTheCursorOnTheFieldButATimersMovesOffItsUnit) {
    struct Case {
        BYTE mode;        // byte 1
        int weekday;      // the weekday's cell, reached by Down from the kind letter
        int byte;         // the weekday's byte
        BYTE stored;      // that byte after Up and OK
        int down;         // Down from the weekday after OK
    } cases[] = {
        {0x10, 37, 2, 2, 53},
        {0x20, 37, 2, 2, 53},
        {0x40, 9, 3, 6, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode >> 4));
        ValueKeys f;
        BYTE* e = Entry(f.program.m_tblR, 10, 1);
        e[1] = c.mode, e[2] = 1, e[3] = 5, e[4] = 0x08, e[5] = 0x30, e[6] = 0x17, e[7] = 0x45;
        f.ChooseParamPage(" R");
        f.Walk({{kD, c.weekday}});
        const std::string before = f.Text(c.weekday - 1, 2);
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
        f.Press(kU);
        f.Press(kKeyOk);
        EXPECT_EQ(e[c.byte], c.stored);
        EXPECT_NE(f.Text(c.weekday - 1, 2), before) << "the day stored is shown";
        EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
        EXPECT_EQ(f.panel.m_nLcdCursor, c.weekday) << "OK keeps the cursor";
        f.Walk({{kD, c.down}});
    }

    ValueKeys f;
    BYTE* t = Entry(f.program.m_tblT, 10, 1);
    t[1] = 0x11, t[2] = 0x12, t[3] = 0x34;
    f.ChooseParamPage(" T");
    ASSERT_EQ(f.Text(36, 8), "12.34Sec");
    f.Walk({{kD, 36}, {kR, 37}, {kR, 39}, {kR, 40}, {kR, 41}});
    struct Step {
        const char* preset; // cells 36-43 after OK
        BYTE stored;        // byte 1 after OK
        int cursor;         // the cursor after OK
    } steps[] = {{"123.4Sec", 0x12, 40}, {"1234 Sec", 0x13, 39}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.preset);
        if (f.panel.m_nLcdCursor != 41)
            f.Walk({{kR, 41}});
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
        f.Press(kU);
        f.Press(kKeyOk);
        EXPECT_EQ(t[1], s.stored);
        EXPECT_EQ(f.Text(36, 8), s.preset);
        EXPECT_EQ(f.panel.m_nLcdCursor, s.cursor);
    }
}

// Simulating, P01 in mode 1 (its step inputs I02-I04) behind I01 on line 0 and P02 in mode 2 behind I05 on line
// 1, both coils off: the scan gives P01 step 0 (the step of a coil that is off) and P02 none. P01's value page,
// opened with the keys, shows "0" in cell 21 as it shows any other step; P02's leaves the cell blank.
TEST(LadValuePageKeys, APwmsStepZeroShowsWhileSimulating) {
    ScannedFixture<ValueKeys> f;
    BYTE* p1 = Entry(f.program.m_tblP, 100, 1);
    BYTE* p2 = Entry(f.program.m_tblP, 100, 2);
    p1[1] = 0x11;
    p1[50] = 'I', p1[51] = 2, p1[52] = 'I', p1[53] = 3, p1[54] = 'I', p1[55] = 4;
    p2[1] = 0x20;
    f.Rung(0, {"I01", "-", "-"}, "P01");
    f.Rung(1, {"I05", "-", "-"}, "P02");
    f.Simulate();
    f.Scan();
    ASSERT_EQ(f.records->m_runP[0].nLastCode, 0) << "the coil is off";
    ASSERT_EQ(f.records->m_runP[1].nLastCode, -1) << "no steps in mode 2";
    f.ChooseValuePage(" P");
    ASSERT_EQ(f.Text(44, 4), " P01");
    EXPECT_EQ(f.Text(21, 1), "0");
    f.Press(kKeySelect);
    f.Press(kR);
    f.Press(kU);
    f.Press(kL);
    f.Press(kKeyOk);
    ASSERT_EQ(f.Text(44, 4), " P02");
    EXPECT_EQ(f.Text(21, 1), " ");
}

// A block's mode stepped on its value page with the keys shows the new mode's page cell for cell as the mode
// change's layout table gives it (the timer with time base 1 and the data link on station 0, where the page
// painted from the entry with the new mode's reset bytes and the fixed cells of the table agree; the ramp's
// mode steps on its second part, which stays on show): from the
// identity to the mode digit, Select, then Up or Down; each row names the mode digit the key gives and cells
// of the page (text cells by their characters, frame and mark cells by their glyphs).
TEST(LadValuePageKeys, ModeSteppedOnTheValuePagesShowsTheNewModesCells) {
    using EntryOf = BYTE* (*)(CLadProgram&);
    struct Cells {
        int from;
        const char* text; // nullptr: the glyph below
        int glyph;
    };
    struct Step {
        int key;
        const char* mode;
        std::vector<Cells> cells;
    };
    struct Case {
        const char* kind;
        EntryOf entry;
        std::vector<BYTE> bytes; // from byte 1 of the entry
        int modeCell;
        std::vector<ValueKeys::Step> walk;
        std::vector<Step> steps;
        int inputsAt = 0;          // the entry's input bytes (a letter and a number each), 0 none
        std::vector<BYTE> inputs{}; // from inputsAt
    };
    const Case cases[] = {
        // T01 in mode 2, time base 1 (its second input I02).
        {" T", [](CLadProgram& p) { return Entry(p.m_tblT, 10, 1); }, {0x21, 0x12, 0x34, 'I', 0x02}, 4,
         {{kU, 18}, {kU, 4}},
         {{kD, "1", {{18, "1", 0}, {19, nullptr, 407}, {36, "00.00Sec", 0}, {48, "   ", 0}, {51, nullptr, 472}}},
          {kD, "0", {{18, " ", 0}, {19, nullptr, 371}, {36, "        ", 0}, {48, "   ", 0}, {51, nullptr, 472}}},
          {kU, "1", {{18, "1", 0}, {19, nullptr, 407}, {36, "00.00Sec", 0}, {51, nullptr, 472}}},
          {kU, "2", {{18, "1", 0}, {36, "00.00Sec", 0}, {48, "Low", 0}, {51, nullptr, 372}}},
          {kU, "3", {{36, "00.00Sec", 0}, {48, "Low", 0}, {51, nullptr, 372}}},
          {kU, "4", {{48, "Low", 0}, {51, nullptr, 372}}},
          {kU, "5", {{36, "00.00Sec", 0}, {48, "   ", 0}, {51, nullptr, 472}}}}},
        // C01 in mode 1 (its count input I03, reset input I04, preset 000123).
        {" C", [](CLadProgram& p) { return Entry(p.m_tblC, 10, 1); },
         {0x13, 0x00, 0x01, 'I', 0x03, 'I', 0x04, 0x23}, 4,
         {{kU, 16}, {kU, 4}},
         {{kU, "2", {{16, "Low", 0}, {19, nullptr, 407}, {37, "000000", 0}, {48, "Low", 0}, {51, nullptr, 372}}},
          {kU, "3", {{16, "Low", 0}, {37, "000000", 0}, {48, "Low", 0}}},
          {kU, "4", {{16, "Low", 0}, {48, "Low", 0}}},
          {kU, "5", {{16, "Low", 0}, {48, "Low", 0}}},
          {kU, "6", {{16, "Low", 0}, {48, "Low", 0}}},
          {kU, "7", {{16, "I01", 0}, {19, nullptr, 407}, {21, "      ", 0}, {37, "000000", 0}, {48, "Low", 0},
                     {51, nullptr, 372}, {53, "      ", 0}}},
          {kU, "8", {{16, "I01", 0}, {19, nullptr, 407}, {21, "00.00", 0}, {37, "000000", 0}, {48, "   ", 0},
                     {51, nullptr, 472}, {53, "000000", 0}}},
          {kD, "7", {{16, "I01", 0}, {48, "Low", 0}, {51, nullptr, 372}, {53, "      ", 0}}}}},
        // P01 in mode 1, step 1, its three inputs unused.
        {" P", [](CLadProgram& p) { return Entry(p.m_tblP, 100, 1); }, {0x11}, 4,
         {{kL, 41}, {kU, 18}, {kU, 4}},
         {{kU, "2", {{11, " ", 0}, {16, "   ", 0}, {19, nullptr, 371}, {32, "   ", 0}, {35, nullptr, 371},
                     {37, "00001", 0}, {48, "   ", 0}, {51, nullptr, 472}, {53, "00000", 0}}},
          {kD, "1", {{11, "1", 0}, {16, "Low", 0}, {19, nullptr, 407}, {22, "    ", 0}, {32, "Low", 0},
                     {35, nullptr, 407}, {37, "00000", 0}, {48, "Low", 0}, {51, nullptr, 372},
                     {53, "00001", 0}}}},
         50, {'L', 'o', 'L', 'o', 'L', 'o'}},
        // P01 in mode 2 whose inputs still name I01-I03: mode 1 shows them, as OK keeps them (the mode's reset
        // leaves the inputs; the table's "Low" would show inputs the block does not have).
        {" P", [](CLadProgram& p) { return Entry(p.m_tblP, 100, 1); }, {0x20}, 4,
         {{kL, 40}, {kU, 31}, {kU, 4}},
         {{kD, "1", {{16, "I01", 0}, {32, "I02", 0}, {48, "I03", 0}, {37, "00000", 0}, {53, "00001", 0}}}},
         50, {'I', 1, 'I', 2, 'I', 3}},
        // AR01 in mode 1: its mode digit is reached on the second part (Down from line 3 of the first part to
        // line 0 of the second, Left to cell 2). The table's cells are those of the first part (cell 63 '1');
        // written over the second part they would mix both parts' labels and values, so the second part of
        // the new mode shows, laid out for mode 2 (its values one line lower, the time with its point), the
        // inputs "Low" as the table has them.
        {"AR", [](CLadProgram& p) { return Entry(p.m_tblAR, 30, 1); }, {0x10, 0x00, 0x01, 0x00}, 2,
         {{kL, 41}, {kD, 57}, {kD, 5}, {kL, 2}},
         {{kU, "2", {{16, "Low", 0}, {20, " 00000", 0}, {32, "Low", 0}, {36, " 00000", 0},
                     {52, " 0000.0", 0}, {63, nullptr, 297}}}},
         23, {'L', 'o', 'L', 'o'}},
        // L01 in mode 2 with three words from W01; on station 1 mode 1 takes the words W09-W11.
        {" L", [](CLadProgram& p) { return Entry(p.m_tblL, 10, 1); }, {0x32, 'M', 0x10, 0x01}, 4,
         {{kU, 18}, {kU, 4}},
         {{kD, "1", {{37, nullptr, 497}, {40, nullptr, 497}, {52, "W09", 0}, {55, nullptr, 480}, {56, "11", 0}}},
          {kU, "2", {{37, nullptr, 496}, {40, nullptr, 496}, {52, "W01", 0}, {55, nullptr, 480}, {56, "03", 0}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ValueKeys f;
        BYTE* e = c.entry(f.program);
        std::copy(c.bytes.begin(), c.bytes.end(), e + 1);
        std::copy(c.inputs.begin(), c.inputs.end(), e + c.inputsAt);
        f.ChooseValuePage(c.kind);
        f.Walk(c.walk);
        ASSERT_EQ(f.panel.m_nLcdCursor, c.modeCell);
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.mode);
            f.Press(s.key);
            EXPECT_EQ(f.Text(c.modeCell, 1), s.mode);
            for (const Cells& k : s.cells) {
                if (k.text)
                    EXPECT_EQ(f.Text(k.from, (int)std::strlen(k.text)), k.text) << "cells from " << k.from;
                else
                    EXPECT_EQ(f.panel.m_lcdCells[k.from], k.glyph) << "cell " << k.from;
            }
        }
    }
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The timer's value page stores a preset in digits into bytes 2 and 3 only, and a V or A reference into bytes 2
// and 3 only: byte 6, the number byte of a two-letter reference, keeps what it held (T01 came with 0x12 in it,
// left by a DR12 reference); a T or C reference clears it.
TEST(LadValuePageKeys, TimerPresetOnTheValuePageLeavesTheNumberByteToReferences) {
    struct Case {
        const char* what;
        int selects;  // Select presses in the value step (0: the digits stepped by Up)
        BYTE b2, b3, b6;
    } cases[] = {
        {"digits", 0, 0x11, 0x50, 0x12},
        {"V01", 1, 0xD1, 0x00, 0x12},
        {"T01", 3, 0xB1, 0x00, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueKeys f;
        BYTE* t = Entry(f.program.m_tblT, 10, 1);
        t[1] = 0x11, t[2] = 0x01, t[3] = 0x50, t[6] = 0x12; // mode 1, base 1, 01.50
        f.ChooseValuePage(" T");
        ASSERT_EQ(f.Text(36, 5), "01.50");
        for (int i = 0; i < 6 && f.panel.m_nLcdCursor != 36; ++i)
            f.Press(kKeyDown);
        ASSERT_EQ(f.panel.m_nLcdCursor, 36);
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
        if (c.selects == 0)
            f.Press(kKeyUp);
        for (int i = 0; i < c.selects; ++i)
            f.Press(kKeySelect);
        f.Press(kKeyOk);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
        EXPECT_EQ(t[2], c.b2);
        EXPECT_EQ(t[3], c.b3);
        EXPECT_EQ(t[6], c.b6);
    }
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// A timer's second input (line 3, "I03" in 48-50, mode 2): Right goes over its letter and number (48, 49, 50)
// and Left has no move there, browsing or in the input's edit; Up and Down leave the line.
TEST(LadValuePageKeys, TimerSecondInputHasNoLeftMoves) {
    ValueKeys f;
    BYTE* t = Entry(f.program.m_tblT, 10, 1);
    t[1] = 0x21, t[2] = 0x01, t[3] = 0x50, t[4] = 'I', t[5] = 0x03; // mode 2, base 1, 01.50, second input I03
    f.ChooseValuePage(" T");
    ASSERT_EQ(f.Text(48, 3), "I03");
    f.Walk({{kKeyDown, 48}, {kKeyRight, 49}, {kKeyRight, 50}, {kKeyLeft, 50}, {kKeyDown, 48}, {kKeyRight, 49},
            {kKeyLeft, 49}});
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    f.Press(kKeyLeft);
    EXPECT_EQ(f.panel.m_nLcdCursor, 49) << "in the input's edit";
    f.Press(kKeyRight);
    f.Press(kKeyLeft);
    EXPECT_EQ(f.panel.m_nLcdCursor, 50) << "in the input's edit";
}

} // namespace
} // namespace lad::test
