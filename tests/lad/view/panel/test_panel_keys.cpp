// Key scripts over the panel: state and keys in, level, menu, edit mode, cursor, cells and program out; the
// mouse over keys, terminals and analog controls; the keypad inputs Z01-Z04; the timers the keys arm.
#include "PanelTestHost.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lad::test {
namespace {

using panel::kKeyBack;
using panel::kKeyDel;
using panel::kKeyDown;
using panel::kKeyLeft;
using panel::kKeyOk;
using panel::kKeyRight;
using panel::kKeySelect;
using panel::kKeyUp;

TEST(LadPanelKeys, BackOpensTheMainMenuAndDownStopsAtTheLastLine) {
    struct Case {
        int bRun;
        int nDowns;
        int cursor, topRow;
    } cases[] = {
        {0, 1, 16, 0}, {0, 4, 64, 1}, {0, 13, 208, 10}, {0, 20, 208, 10}, // STOP: 14 lines
        {1, 8, 128, 5}, {1, 12, 128, 5},                                  // RUN: 9 lines
    };
    for (const Case& c : cases) {
        PanelFixture f;
        if (c.bRun)
            f.StartSimulation();
        f.Press(kKeyBack);
        ASSERT_EQ(f.panel.m_nPanelLevel, 2);
        EXPECT_EQ(f.panel.m_nPanelMenu, 0);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
        EXPECT_EQ(f.panel.m_nLcdCursorGlyph, 309);
        for (int i = 0; i < c.nDowns; ++i)
            f.Press(kKeyDown);
        EXPECT_EQ(f.panel.m_nLcdCursor, c.cursor) << c.bRun << " " << c.nDowns;
        EXPECT_EQ(f.panel.m_nLcdTopRow, c.topRow) << c.bRun << " " << c.nDowns;
        EXPECT_EQ(f.panel.WindowBase(), 16 * c.topRow);
    }
    PanelFixture f;
    f.Press(kKeyBack);
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.m_nLcdCursor, 0);
    EXPECT_EQ(f.panel.WindowText()[0], " LADDER         ");
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    EXPECT_EQ(f.panel.m_nPanelEditMode, -1);
}

TEST(LadPanelKeys, UpAndDownStepTheDisplayPagesPastHiddenOnes) {
    struct Case {
        int start, hidden, key, page;
    } cases[] = {
        {0, 0, kKeyUp, 1},          {13, 0, kKeyUp, 0},          {0, 0, kKeyDown, 13},
        {1, 0b110, kKeyUp, 3},      {12, 1 << 13, kKeyUp, 0},    {3, 0b110, kKeyDown, 0},
        {0, 1 << 13, kKeyDown, 12}, {5, 0b11110, kKeyDown, 0},
    };
    for (const Case& c : cases) {
        PanelFixture f;
        f.panel.m_nMenuItem = c.start;
        f.program.SetStoredRegister(kRegPanelMenuMask, c.hidden);
        f.Press(c.key);
        EXPECT_EQ(f.panel.m_nMenuItem, c.page) << c.start << " " << c.hidden << " " << c.key;
        EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    }
    // The arrow keys as inputs: Up on page 0 changes no page; with key-hold it does.
    PanelFixture f;
    f.program.m_sysSettings[0] = 1;
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.m_nMenuItem, 0);
    f.panel.m_bKeyHold = 1;
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.m_nMenuItem, 1);
}

TEST(LadPanelKeys, KeypadInputsFollowTheArrowKeysAndTheCtrlLatch) {
    PanelFixture f;
    f.program.m_sysSettings[0] = 1;
    struct Case {
        int key, z;
    } cases[] = {{kKeyUp, 0}, {kKeyLeft, 1}, {kKeyDown, 2}, {kKeyRight, 3}};
    for (const Case& c : cases) {
        const CPoint pt = f.panel.KeypadPoint(c.key);
        f.panel.PanelButtonDown(MK_LBUTTON, pt.x, pt.y);
        EXPECT_EQ(f.panel.m_simZ[c.z], 1) << c.key;
        f.panel.OnPanelButtonUp(0, pt.x, pt.y);
        EXPECT_EQ(f.panel.m_simZ[c.z], 0) << "on only while the key is held";
    }
    // Ctrl down with all four off latches: a released key leaves its input on until Ctrl goes up.
    f.panel.OnCtrlKey(true);
    EXPECT_EQ(f.panel.m_bZLatch, 1);
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_simZ[2], 1);
    f.panel.OnCtrlKey(false);
    EXPECT_EQ(f.panel.m_simZ[2], 0);
    EXPECT_EQ(f.panel.m_bZLatch, 0);
    // While monitoring the keys are keys.
    f.host.run.bMonitor = 1;
    const CPoint pt = f.panel.KeypadPoint(kKeyUp);
    f.panel.PanelButtonDown(MK_LBUTTON, pt.x, pt.y);
    EXPECT_EQ(f.panel.m_simZ[0], 0);
}

TEST(LadPanelKeys, RunStopPageStartsAndStops) {
    PanelFixture f;
    f.Press(kKeyBack);
    for (int i = 0; i < 3; ++i)
        f.Press(kKeyDown);
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelMenu, 4);
    EXPECT_EQ(f.panel.m_nLcdCursor, 48);
    EXPECT_EQ(f.panel.WindowText()[0], "RUN             ");
    // OK on the second choice changes nothing and returns to line 2.
    f.Press(kKeyOk);
    EXPECT_EQ(f.host.runs, 0);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 32);
    f.Press(kKeyDown);
    f.Press(kKeyOk);
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.m_nLcdCursor, 32);
    f.Press(kKeyOk);
    EXPECT_EQ(f.host.runs, 1);
    EXPECT_EQ(f.panel.m_nLcdCursor, 32);
}

// The run/stop page opened from the menu scrolled down (the run/stop line at the window's top): its answer returns
// to the menu's line 2 with the window on the menu's first line, so the cursor is on the LCD.
TEST(LadPanelKeys, RunStopAnswerFromAScrolledMenuKeepsTheCursorOnTheLcd) {
    PanelFixture f;
    f.Press(kKeyBack);
    for (int i = 0; i < 7; ++i)
        f.Press(kKeyDown);
    for (int i = 0; i < 4; ++i)
        f.Press(kKeyUp);
    ASSERT_EQ(f.panel.m_nLcdCursor, 48);
    ASSERT_EQ(f.panel.m_nLcdTopRow, 3);
    f.Press(kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 4);
    f.Press(kKeyDown);
    f.Press(kKeyOk); // the second choice: nothing starts
    EXPECT_EQ(f.host.runs, 0);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 32);
    EXPECT_EQ(f.panel.m_nLcdTopRow, 0);
}

// Password page: the digits step as hex (A-F can be typed), OK sets the password, entering it again removes
// it, Back in the edit drops only the typed digits.
TEST(LadPanelKeys, PasswordPageTakesHexDigitsAndBackKeepsThePassword) {
    PanelFixture f;
    f.Press(kKeyBack);
    for (int i = 0; i < 11; ++i)
        f.Press(kKeyDown);
    f.Press(kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 12);
    EXPECT_EQ(f.panel.m_nLcdCursor, 39);
    EXPECT_EQ(f.panel.m_nLcdCursorGlyph, 295);
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
    for (int i = 0; i < 3; ++i)
        f.Press(kKeyLeft);
    EXPECT_EQ(f.panel.m_nLcdCursor, 36);
    f.Press(kKeyDown); // 0 -> F
    f.Press(kKeyDown); // F -> E
    f.Press(kKeyRight);
    f.Press(kKeyUp); // 0 -> 1
    EXPECT_EQ(f.panel.m_editDigits[4], 14);
    EXPECT_EQ(f.panel.m_editDigits[5], 1);
    EXPECT_EQ(f.panel.m_lcdCells[36], panel::GlyphFromChar('E'));
    f.Press(kKeyOk);
    EXPECT_EQ(f.program.m_nPassword, 0xE100);
    EXPECT_GT(f.host.modified, 0);
    EXPECT_EQ(f.panel.m_lcdCells[36], 289) << "the set password shows masked";

    // Back in an edit drops the digits typed; the password stays.
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.program.m_nPassword, 0xE100);
    for (int d = 4; d < 8; ++d)
        EXPECT_EQ(f.panel.m_editDigits[d], 0);

    // A wrong entry keeps it, the right one removes it.
    f.Press(kKeySelect);
    f.Press(kKeyOk);
    EXPECT_EQ(f.program.m_nPassword, 0xE100);
    f.Press(kKeySelect);
    f.panel.m_editDigits[4] = 14, f.panel.m_editDigits[5] = 1;
    f.Press(kKeyOk);
    EXPECT_EQ(f.program.m_nPassword, 0);
}

// The RUN form's password page (8): Back in the edit only leaves it. The page keeps the digits it showed, the
// password is unchanged, OK outside the edit stores nothing, and Select starts a new entry from 0000.
TEST(LadPanelKeys, RunPasswordPageBackOnlyLeavesTheEdit) {
    PanelFixture f;
    f.StartSimulation();
    f.Press(kKeyBack);
    for (int i = 0; i < 7; ++i)
        f.Press(kKeyDown);
    f.Press(kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 8);
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
    f.Press(kKeyUp);
    f.Press(kKeyUp); // the fourth digit 0 -> 2
    f.Press(kKeyLeft);
    f.Press(kKeyDown); // the third digit 0 -> F
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelMenu, 8);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    const int shown[4] = {295, 295, panel::GlyphFromChar('F'), 297}; // 0 0 F 2, as the edit showed them
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.panel.m_lcdCells[36 + i], shown[i]) << 36 + i;
    EXPECT_EQ(f.panel.m_lcdCells[11], 367) << "still no password";
    EXPECT_EQ(f.program.m_nPassword, 0);
    f.Press(kKeyOk);
    EXPECT_EQ(f.program.m_nPassword, 0) << "OK outside the edit stores nothing";
    EXPECT_EQ(f.host.modified, 0);
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.panel.m_lcdCells[36 + i], 295) << "a new entry starts at 0000";
}

// OK on the password page with four hex digits typed by the keys: no password yet, the digits become it (FFFF
// counts as none); with one, the same digits remove it and others keep it (the masked glyph under the
// cursor).
TEST(LadPanelKeys, PasswordCommitTable) {
    struct Case {
        int stored;
        const char* typed;
        int want, glyph; // the password after OK and the glyph under the cursor (289 set, 295 none)
    } cases[] = {
        {0, "0000", 0, 295},      {0, "FFFF", 0, 295},           {0, "FFFE", 0xFFFE, 289},
        {0, "E100", 0xE100, 289}, {0x5A1C, "1234", 0x5A1C, 289}, {0x5A1C, "FFFF", 0x5A1C, 289},
        {0x5A1C, "5A1C", 0, 295}, // below A000: no menu lock on the way to the page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PanelFixture f;
        f.program.m_nPassword = c.stored;
        f.Press(kKeyBack);
        for (int i = 0; i < 11; ++i)
            f.Press(kKeyDown);
        f.Press(kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, 12);
        f.Press(kKeySelect);
        for (int i = 0; i < 3; ++i)
            f.Press(kKeyLeft);
        for (int i = 0; i < 4; ++i) {
            const int d = c.typed[i] <= '9' ? c.typed[i] - '0' : c.typed[i] - 'A' + 10;
            for (int k = 0; k < (d <= 8 ? d : 16 - d); ++k)
                f.Press(d <= 8 ? kKeyUp : kKeyDown);
            if (i < 3)
                f.Press(kKeyRight);
        }
        f.Press(kKeyOk);
        EXPECT_EQ(f.program.m_nPassword, c.want);
        EXPECT_EQ(f.panel.m_nLcdCursorGlyph, c.glyph);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    }
}

// On the password pages Left and Right pick the digit first and Select then edits it: from the cursor's cell 39,
// two Lefts reach cell 37, the second digit, and Up steps that digit. The RUN form's page (8) the same way while
// the simulation runs.
TEST(LadPanelKeys, PasswordDigitIsPickedBeforeSelectEditsIt) {
    struct Case {
        bool bRun;
        int downs, page;
    } cases[] = {{false, 11, 12}, {true, 7, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        PanelFixture f;
        if (c.bRun)
            f.StartSimulation();
        f.Press(kKeyBack);
        for (int i = 0; i < c.downs; ++i)
            f.Press(kKeyDown);
        f.Press(kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, c.page);
        ASSERT_EQ(f.panel.m_nLcdCursor, 39);
        f.Press(kKeyLeft);
        f.Press(kKeyLeft);
        EXPECT_EQ(f.panel.m_nLcdCursor, 37);
        EXPECT_EQ(f.panel.m_nLcdCursorGlyph, 295);
        f.Press(kKeyLeft);
        f.Press(kKeyLeft);
        EXPECT_EQ(f.panel.m_nLcdCursor, 36) << "no further than the first digit";
        f.Press(kKeyRight);
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
        EXPECT_EQ(f.panel.m_nLcdCursor, 37) << "the edit starts on the digit picked";
        f.Press(kKeyUp);
        f.Press(kKeyRight);
        f.Press(kKeyRight);
        f.Press(kKeyRight);
        EXPECT_EQ(f.panel.m_nLcdCursor, 39) << "no further than the fourth digit";
        f.Press(kKeyUp);
        f.Press(kKeyUp);
        f.Press(kKeyOk);
        EXPECT_EQ(f.program.m_nPassword, 0x0102);
    }
}

TEST(LadPanelKeys, LockedEntriesShowTheNoticeThatAKeyEnds) {
    PanelFixture f;
    f.program.m_nPassword = 0x1234;
    f.Press(kKeyBack);
    f.Press(kKeyOk); // line 0
    EXPECT_EQ(f.panel.m_bReturnPending, 1);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.host.timers.count(kTimerReturn), 1u);
    EXPECT_EQ(f.panel.m_lcdCells[11], 498);
    // The next key ends the notice without acting.
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_bReturnPending, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 0);
    EXPECT_EQ(f.host.timers.count(kTimerReturn), 0u);
    // Or timer 8 ends it after one tick.
    f.Press(kKeyOk);
    f.panel.OnTimer(kTimerReturn);
    EXPECT_EQ(f.panel.m_bReturnPending, 0);
    EXPECT_EQ(f.panel.WindowText()[0], " LADDER         ");
}

TEST(LadPanelKeys, MenuLockOpensThePasswordPageFromTheDisplayLevel) {
    PanelFixture f;
    f.program.m_nPassword = 0xA123;
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_bPanelPasswordPage, 1);
    EXPECT_EQ(f.panel.m_nPanelMenu, 12);
    EXPECT_EQ(f.panel.m_nLcdCursor, 39);
    f.Press(kKeySelect);
    f.panel.m_editDigits[4] = 0xA, f.panel.m_editDigits[5] = 1, f.panel.m_editDigits[6] = 2,
    f.panel.m_editDigits[7] = 3;
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_bPanelPasswordPage, 0);
    EXPECT_EQ(f.panel.m_nPanelLevel, 2);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.program.m_nPassword, 0xA123) << "opening the lock keeps the password";
}

TEST(LadPanelKeys, QuickClockIsTheClockPage) {
    PanelFixture f;
    f.panel.m_bKeyHold = 1;
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_bQuickClock, 1);
    EXPECT_EQ(f.panel.m_nPanelMenu, 10) << "the clock page's number, not the Read entry's";
    EXPECT_EQ(f.panel.m_nLcdCursor, 17);
    EXPECT_EQ(f.panel.m_lcdCells[0], 329);
    // Up and Down with key-hold still on do nothing on the clock page.
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_lcdCells[0], 329) << "still the clock page";
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.m_lcdCells[0], 329) << "still the clock page";
    f.panel.OnPanelRightButton(); // key-hold off, as on the page the quick clock stands for
    ASSERT_EQ(f.panel.m_bKeyHold, 0);
    f.Press(kKeyDown);
    EXPECT_NE(f.panel.m_lcdCells[0], 329) << "the summer-time page";
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.m_lcdCells[0], 329);
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_bQuickClock, 0);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
}

TEST(LadPanelKeys, RunOnlineEntriesRefuseWithTheirMessages) {
    PanelFixture f;
    f.StartMonitor();
    f.Press(kKeyBack);
    for (int i = 0; i < 5; ++i)
        f.Press(kKeyDown);
    f.Press(kKeyOk);
    f.host.run.bCommPoll = 1;
    f.Press(kKeyOk);
    EXPECT_EQ(f.host.messages, (std::vector<UINT>{61572, 61589}));
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
}

TEST(LadPanelMouse, TerminalsAndAnalogControlsWhileSimulating) {
    PanelFixture f;
    f.host.run.bSimulation = 1;
    f.host.modelCode = 0; // a model with analog inputs (bit 0x08 clear)
    f.panel.LayoutPanel(1, 0, 0);
    auto click = [&](const RECT& r) {
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        f.panel.PanelButtonDown(MK_LBUTTON, x, y);
        f.panel.OnPanelButtonUp(0, x, y);
    };
    click(f.panel.m_layout.m_inputTermRects[0]);
    EXPECT_EQ(f.host.run.simI[0], 1);
    click(f.panel.m_layout.m_inputTermRects[0]);
    EXPECT_EQ(f.host.run.simI[0], 0);

    // Analog input I09: step 0.01 from 9.95 gives 9.96; 9.8 V and more switch the input on.
    const RECT* ctl = f.panel.m_layout.m_analogCtlRects[0];
    click(ctl[0]); // 1 -> 0.1
    EXPECT_EQ(f.panel.m_analogStepMode[0], 2);
    click(ctl[1]); // 0 stays 0
    EXPECT_FLOAT_EQ(f.panel.m_analogValues[0], 0.0f);
    click(ctl[0]); // 0.1 -> 0.01
    f.panel.m_analogValues[0] = 9.95f;
    click(ctl[2]);
    EXPECT_NEAR(f.panel.m_analogValues[0], 9.96f, 1e-4);
    EXPECT_EQ(f.host.run.simI[8], 1);
    EXPECT_EQ(f.panel.m_analogRaw[0], 996 * 4096 / 1000);
    f.panel.m_analogValues[0] = 5.0f;
    click(ctl[1]); // 4.99: off
    EXPECT_EQ(f.host.run.simI[8], 0);
    f.panel.m_analogValues[0] = 0.05f;
    click(ctl[0]); // 0.01 -> 1
    click(ctl[0]); // 1 -> 0.1
    click(ctl[1]);
    EXPECT_NEAR(f.panel.m_analogValues[0], 0.05f, 1e-6) << "below 0.1 a step of 0.1 does nothing";

    // The seventh and eighth terminals of models 0x48 and 0x4A are I09 and I0A.
    f.host.modelCode = 0x48;
    f.panel.LayoutPanel(1, 0, 0);
    ASSERT_GE(f.panel.m_layout.m_inputTermRects.size(), 8u);
    f.host.run.simI[8] = 0;
    click(f.panel.m_layout.m_inputTermRects[6]);
    EXPECT_EQ(f.host.run.simI[8], 1);
    EXPECT_EQ(f.host.run.simI[6], 0);
}

// The analog steppers of I09 worked by hand: the step (1, 0.1, 0.01), the limits (nothing below the step at
// the bottom, nothing past 9, 9.9 or 9.99 at the top), the raw count n x 4096 / 1000 of n hundredths, and the
// digital input switching on at 9.80 V and above, off at 4.99 V and below, unchanged in between.
TEST(LadPanelMouse, AnalogSteppersAndTheSwitchingPoints) {
    struct Case {
        float from;
        int stepMode, control,
            stateBefore; // step mode 0 (1 V), 2 (0.1 V), 3 (0.01 V); control 1 minus, 2 plus
        float want;
        int raw, state;
    } cases[] = {
        {9.79f, 3, 2, 0, 9.80f, 4014, 1}, {9.78f, 3, 2, 0, 9.79f, 4009, 0}, {9.70f, 2, 2, 0, 9.80f, 4014, 1},
        {9.95f, 3, 2, 0, 9.96f, 4079, 1}, {9.99f, 3, 2, 1, 9.99f, 4091, 1}, {8.50f, 0, 2, 0, 9.50f, 3891, 0},
        {9.50f, 0, 2, 0, 9.50f, 3891, 0}, {5.00f, 3, 1, 1, 4.99f, 2043, 0}, {5.01f, 3, 1, 1, 5.00f, 2048, 1},
        {5.00f, 0, 1, 1, 4.00f, 1638, 0}, {0.05f, 2, 1, 0, 0.05f, 20, 0},   {0.00f, 3, 1, 0, 0.00f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " step " + std::to_string(c.stepMode) + " control " +
                     std::to_string(c.control));
        PanelFixture f;
        f.host.run.bSimulation = 1;
        f.host.modelCode = 0; // the picture with the analog controls of I09 and I0A
        f.panel.LayoutPanel(1, 0, 0);
        f.panel.m_analogValues[0] = c.from;
        f.panel.m_analogStepMode[0] = c.stepMode;
        f.host.run.simI[8] = c.stateBefore;
        const RECT& r = f.panel.m_layout.m_analogCtlRects[0][c.control];
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        f.panel.PanelButtonDown(MK_LBUTTON, x, y);
        f.panel.OnPanelButtonUp(0, x, y);
        EXPECT_NEAR(f.panel.m_analogValues[0], c.want, 1e-4);
        EXPECT_EQ(f.panel.m_analogRaw[0], c.raw);
        EXPECT_EQ(f.host.run.simI[8], c.state);
    }
}

TEST(LadPanelMouse, ExpansionInputsCountByTheConfiguredGroups) {
    PanelFixture f;
    f.host.run.bSimulation = 1;
    f.program.m_sysSettings[6] = 1;
    f.panel.LayoutPanel(1, 0, 0);
    ASSERT_EQ(f.panel.m_layout.m_xInputTermRects.size(), 12u);
    for (int i : {3, 4}) {
        const RECT r = f.panel.m_layout.m_xInputTermRects[static_cast<size_t>(i)];
        f.panel.PanelButtonDown(MK_LBUTTON, r.left + 2, r.top + 2);
        f.panel.OnPanelButtonUp(0, r.left + 2, r.top + 2);
    }
    EXPECT_EQ(f.host.run.simX[3], 1);
    EXPECT_EQ(f.host.run.simX[4], 0) << "only the first four count with one group";
}

// Pressing the button on an expansion input that counts shows the key pointer at once, as the input terminals
// do; a group setting outside 1-3 (a damaged file or reply) makes no expansion input count for clicks.
TEST(LadPanelMouse, ExpansionInputPressShowsTheKeyPointerAndOnlyGroups1To3Count) {
    struct Case {
        int groups, input;
        UINT cursorOnDown;
        int toggled;
    };
    const Case cases[] = {
        {1, 0, 221u, 1}, // the first group's first input
        {2, 7, 221u, 1}, // the second group's last input
        {1, 4, 0u, 0},   // past the one group set up
        {5, 0, 0u, 0},   // no such setting: none counts
        {0, 0, 0u, 0},   // no expansion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "groups " << c.groups << " input " << c.input);
        PanelFixture f;
        f.host.run.bSimulation = 1;
        f.program.m_sysSettings[6] = c.groups;
        f.panel.LayoutPanel(1, 0, 0);
        ASSERT_EQ(f.panel.m_layout.m_xInputTermRects.size(), 12u);
        const RECT r = f.panel.m_layout.m_xInputTermRects[static_cast<size_t>(c.input)];
        f.host.cursor = 0;
        f.panel.PanelButtonDown(MK_LBUTTON, r.left + 2, r.top + 2);
        EXPECT_EQ(f.host.cursor, c.cursorOnDown);
        f.panel.OnPanelButtonUp(0, r.left + 2, r.top + 2);
        EXPECT_EQ(f.host.run.simX[c.input], c.toggled);
    }
}

TEST(LadPanelMouse, CursorsAndTheSelectHoldTimer) {
    PanelFixture f;
    const CPoint sel = f.panel.KeypadPoint(kKeySelect);
    f.panel.PanelMouseMove(0, sel.x, sel.y);
    EXPECT_EQ(f.host.cursor, 221u);
    f.panel.PanelMouseMove(0, 0, 0);
    EXPECT_EQ(f.host.cursor, 0u);
    f.panel.OnPanelRightButton();
    EXPECT_EQ(f.panel.m_bKeyHold, 1);
    f.panel.PanelMouseMove(0, 0, 0);
    EXPECT_EQ(f.host.cursor, 222u);
    f.panel.OnPanelRightButton();

    // Select down at the display level arms timer 7 (25 ms); releasing it first kills it and the key acts.
    f.panel.PanelButtonDown(MK_LBUTTON, sel.x, sel.y);
    EXPECT_EQ(f.host.timers[kTimerSelectHold], 25u);
    f.panel.OnPanelButtonUp(0, sel.x, sel.y);
    EXPECT_EQ(f.host.timers.count(kTimerSelectHold), 0u);
    EXPECT_EQ(f.panel.m_bHmiShown, 0);
    // While monitoring: 20 ms, the link poll paused, and restarted at 400 ms on release.
    f.host.run.bMonitor = 1;
    f.host.timers[kTimerPanelLinkPoll] = 400;
    f.panel.PanelButtonDown(MK_LBUTTON, sel.x, sel.y);
    EXPECT_EQ(f.host.timers[kTimerSelectHold], 20u);
    EXPECT_EQ(f.host.timers.count(kTimerPanelLinkPoll), 0u);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 9999);
    f.panel.OnPanelButtonUp(0, sel.x, sel.y);
    EXPECT_EQ(f.host.timers[kTimerPanelLinkPoll], 400u);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
}

TEST(LadPanelMouse, NumpadDigitsPressTheirKeys) {
    PanelFixture f;
    EXPECT_TRUE(f.panel.OnNumpadKeyUp(1)); // Back
    EXPECT_EQ(f.panel.m_nPanelLevel, 2);
    EXPECT_TRUE(f.panel.OnNumpadKeyUp(2)); // Down
    EXPECT_EQ(f.panel.m_nLcdCursor, 16);
    EXPECT_TRUE(f.panel.OnNumpadKeyUp(8)); // Up
    EXPECT_EQ(f.panel.m_nLcdCursor, 0);
    EXPECT_FALSE(f.panel.OnNumpadKeyUp(5));
    EXPECT_FALSE(f.panel.OnNumpadKeyUp(0));
    // 3 OK opens the program page; 6 Right and 4 Left move along its line.
    EXPECT_TRUE(f.panel.OnNumpadKeyUp(3));
    ASSERT_EQ(f.panel.m_nPanelMenu, 1);
    f.panel.OnTimer(kTimerProgramMessage);
    EXPECT_TRUE(f.panel.OnNumpadKeyUp(6));
    EXPECT_TRUE(f.panel.OnNumpadKeyUp(6));
    EXPECT_EQ(f.panel.m_nLcdCursor, 2);
    EXPECT_TRUE(f.panel.OnNumpadKeyUp(4));
    EXPECT_EQ(f.panel.m_nLcdCursor, 1);
    EXPECT_TRUE(f.panel.OnNumpadKeyUp(1)); // Back: the main menu
    EXPECT_TRUE(f.panel.OnNumpadKeyUp(1)); // Back to the display level
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
}

// The numeric keypad's two halves: a key going down puts the pointer on the panel key's point and shows that
// key pressed (the pointer's own move does not lift it), and nothing acts yet; going up it acts, as a click
// would.
TEST(LadPanelMouse, NumpadKeyDownShowsTheKeyPressedAndUpRunsIt) {
    PanelFixture f;
    const CPoint up = f.panel.KeypadPoint(kKeyUp);
    EXPECT_TRUE(f.panel.MoveCursorToPanelKey(8));
    EXPECT_EQ(f.host.pointer, up);
    EXPECT_EQ(f.panel.m_nPanelHotKey, kKeyUp);
    EXPECT_EQ(f.panel.m_bPanelKeyDown, 1);
    EXPECT_EQ(f.host.cursor, 221u);
    EXPECT_EQ(f.panel.m_nMenuItem, 0) << "the key acts when it goes up";
    f.panel.PanelMouseMove(0, up.x, up.y); // the move of the pointer put there
    EXPECT_EQ(f.panel.m_bPanelKeyDown, 1) << "pressed while held";
    EXPECT_TRUE(f.panel.OnNumpadKeyUp(8));
    EXPECT_EQ(f.panel.m_nMenuItem, 1);
    f.panel.PanelMouseMove(0, up.x, up.y);
    EXPECT_EQ(f.panel.m_bPanelKeyDown, 0) << "released";
    // With key-hold the same (the pointer shows the key-hold hand).
    f.panel.m_bKeyHold = 1;
    f.panel.MoveCursorToPanelKey(2);
    f.panel.PanelMouseMove(0, up.x, up.y);
    EXPECT_EQ(f.panel.m_nPanelHotKey, kKeyDown);
    EXPECT_EQ(f.panel.m_bPanelKeyDown, 1);
    f.panel.OnNumpadKeyUp(2);
    EXPECT_EQ(f.panel.m_nMenuItem, 0);
    // Keypad 5 and 0 press nothing.
    const int moves = f.host.pointerMoves;
    EXPECT_FALSE(f.panel.MoveCursorToPanelKey(5));
    EXPECT_FALSE(f.panel.MoveCursorToPanelKey(0));
    EXPECT_FALSE(f.panel.OnNumpadKeyUp(5));
    EXPECT_EQ(f.host.pointerMoves, moves);
}

// Ctrl going up releases the keypad inputs only where it latched them: on the status screen with the arrow
// keys as inputs and no monitor, when the latch is set. An input a mouse button holds stays on.
TEST(LadPanelKeys, CtrlUpReleasesOnlyTheLatchedInputsOnTheStatusScreen) {
    {
        PanelFixture f;
        f.program.m_sysSettings[0] = 1;
        const CPoint up = f.panel.KeypadPoint(kKeyUp);
        f.panel.PanelButtonDown(MK_LBUTTON, up.x, up.y);
        ASSERT_EQ(f.panel.m_simZ[0], 1);
        f.panel.OnCtrlKey(true);
        EXPECT_EQ(f.panel.m_bZLatch, 0) << "an input is on: no latch";
        f.panel.OnCtrlKey(false);
        EXPECT_EQ(f.panel.m_simZ[0], 1) << "held by the mouse";
        f.panel.OnPanelButtonUp(0, up.x, up.y);
        EXPECT_EQ(f.panel.m_simZ[0], 0);
    }
    struct Case {
        const char* name;
        int menuItem, level, monitor;
        int z, latch; // Z03 and the latch after Ctrl up
    } cases[] = {
        {"the status screen", 0, 1, 0, 0, 0},
        {"display page 2", 2, 1, 0, 1, 1},
        {"the main menu", 0, 2, 0, 1, 1},
        {"monitoring", 0, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        f.program.m_sysSettings[0] = 1;
        f.panel.OnCtrlKey(true);
        ASSERT_EQ(f.panel.m_bZLatch, 1);
        f.Press(kKeyDown);
        ASSERT_EQ(f.panel.m_simZ[2], 1) << "latched";
        f.panel.m_nMenuItem = c.menuItem, f.panel.m_nPanelLevel = c.level, f.host.run.bMonitor = c.monitor;
        f.panel.OnCtrlKey(false);
        EXPECT_EQ(f.panel.m_simZ[2], c.z);
        EXPECT_EQ(f.panel.m_bZLatch, c.latch);
    }
}

// Left and Right switch display page 11 to milliamperes and page 12 to degrees Fahrenheit: with key-hold off
// only while the arrow keys are no inputs, with key-hold on only while they are; other pages keep the forms.
TEST(LadPanelKeys, LeftAndRightSwitchTheValueFormsOfPages11And12) {
    struct Case {
        int keysAsInputs, keyHold, page, key;
        int ma, f; // the forms after the key
    } cases[] = {
        {0, 0, 11, kKeyLeft, 1, 0},  {0, 0, 11, kKeyRight, 1, 0}, {0, 0, 12, kKeyRight, 0, 1},
        {1, 0, 11, kKeyLeft, 0, 0},  {1, 0, 12, kKeyRight, 0, 0}, {0, 1, 11, kKeyLeft, 0, 0},
        {0, 1, 12, kKeyRight, 0, 0}, {1, 1, 11, kKeyRight, 1, 0}, {1, 1, 12, kKeyLeft, 0, 1},
        {0, 0, 10, kKeyLeft, 0, 0},  {1, 1, 13, kKeyLeft, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keysAsInputs) + std::to_string(c.keyHold) + " page " +
                     std::to_string(c.page));
        PanelFixture f;
        f.program.m_sysSettings[0] = c.keysAsInputs;
        f.panel.m_nMenuItem = c.page;
        f.panel.m_bKeyHold = c.keyHold;
        f.panel.BuildLcdScreen();
        f.Press(c.key);
        EXPECT_EQ(f.panel.m_bAnalogShowMa, c.ma);
        EXPECT_EQ(f.panel.m_bTempShowF, c.f);
        EXPECT_EQ(f.panel.m_nMenuItem, c.page);
        if (c.page == 11) {
            const std::string unit{panel::GlyphToChar(f.panel.m_lcdCells[10]),
                                   panel::GlyphToChar(f.panel.m_lcdCells[11])};
            EXPECT_EQ(unit, c.ma ? "mA" : "V ");
        }
    }
}

// Back with key-hold (the right button) leaves a block page as it is: the value page (main menu line 1) and
// the parameter page (line 2) keep their cells, the cursor's blink included (the paint left the blinking block
// in the cursor's cell for the next paint), and the key paints nothing. Over the clear-block question (key-hold
// Delete ends key-hold, the right button sets it again) the question stays; with key-hold off Back answers it
// as ESC and the value page comes back.
TEST(LadPanelKeys, KeyHoldBackLeavesABlockPageAsItIs) {
    for (int menu : {2, 3}) {
        SCOPED_TRACE(menu);
        PanelFixture f;
        // A key's release, the repaints it asked for.
        auto releaseRepaints = [&f](int k) {
            const CPoint pt = f.panel.KeypadPoint(k);
            f.panel.PanelButtonDown(MK_LBUTTON, pt.x, pt.y);
            const int before = f.host.repaints;
            f.panel.OnPanelButtonUp(0, pt.x, pt.y);
            return f.host.repaints - before;
        };
        f.Press(kKeyBack);
        for (int i = 1; i < menu; ++i)
            f.Press(kKeyDown);
        f.Press(kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, menu);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
        f.panel.OnPanelRightButton();
        ASSERT_EQ(f.panel.m_bKeyHold, 1);
        f.panel.OnTimer(kTimerBlink);
        HDC hdc = ::CreateCompatibleDC(nullptr);
        f.panel.DrawPanelLcd(CDC::FromHandle(hdc));
        ::DeleteDC(hdc);
        const int cursor = f.panel.m_nLcdCursor, glyph = f.panel.m_nLcdCursorGlyph;
        ASSERT_EQ(f.panel.m_lcdCells[cursor], panel::kGlyphBlockCursor);
        const std::vector<int> cells(f.panel.m_lcdCells, f.panel.m_lcdCells + kLcdBufferCells);
        EXPECT_EQ(releaseRepaints(kKeyBack), 0);
        EXPECT_EQ(f.panel.m_nPanelLevel, 2);
        EXPECT_EQ(f.panel.m_nPanelMenu, menu);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
        EXPECT_EQ(f.panel.m_nLcdCursor, cursor);
        EXPECT_EQ(f.panel.m_nLcdCursorGlyph, glyph);
        EXPECT_EQ(f.panel.m_bKeyHold, 1);
        EXPECT_EQ(std::vector<int>(f.panel.m_lcdCells, f.panel.m_lcdCells + kLcdBufferCells), cells)
            << "the cursor's cell keeps the blinking block";
        if (menu != 2)
            continue;
        f.Press(kKeyDel);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 89);
        ASSERT_EQ(f.panel.m_bKeyHold, 0);
        f.panel.OnPanelRightButton();
        ASSERT_EQ(f.panel.m_bKeyHold, 1);
        const std::vector<int> question(f.panel.m_lcdCells, f.panel.m_lcdCells + kLcdBufferCells);
        EXPECT_EQ(releaseRepaints(kKeyBack), 0);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 89) << "the question stays";
        EXPECT_EQ(std::vector<int>(f.panel.m_lcdCells, f.panel.m_lcdCells + kLcdBufferCells), question);
        f.panel.OnPanelRightButton();
        ASSERT_EQ(f.panel.m_bKeyHold, 0);
        f.Press(kKeyBack);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
        EXPECT_NE(f.panel.WindowText()[2].substr(0, 11), "CLEAR BLOCK") << "the value page again";
    }
}

TEST(LadPanelTimers, BlinkTogglesAndRepaints) {
    PanelFixture f;
    const int repaints = f.host.repaints;
    f.panel.OnTimer(kTimerBlink);
    EXPECT_EQ(f.panel.m_bPanelBlink, 1);
    f.panel.OnTimer(kTimerBlink);
    EXPECT_EQ(f.panel.m_bPanelBlink, 0);
    EXPECT_EQ(f.host.repaints, repaints + 2);
    for (UINT id : {7u, 8u, 10u, 16u, 17u, 18u})
        EXPECT_TRUE(CLadPanel::OwnsTimer(id)) << id;
    for (UINT id : {6u, 9u, 15u})
        EXPECT_FALSE(CLadPanel::OwnsTimer(id)) << id;
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The summer-time page: Select loads the rule, Select on the rule cycles it, Up and Down step the field under
// the cursor, Left and Right go round the user rule's fields, OK stores the rule in the program.
TEST(LadPanelKeys, SummerTimeRuleIsEditedAndStored) {
    PanelFixture f;
    f.Press(panel::kKeyBack);
    for (int i = 0; i < 9; ++i)
        f.Press(panel::kKeyDown);
    f.Press(panel::kKeyOk); // the clock page
    ASSERT_EQ(f.panel.m_nPanelMenu, 10);
    f.Press(panel::kKeyDown); // its summer-time page
    ASSERT_NE(f.panel.m_lcdCells[0], 329);
    f.Press(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 10);
    EXPECT_EQ(f.panel.m_nLcdCursor, 16);
    for (int i = 0; i < 3; ++i)
        f.Press(panel::kKeySelect); // NO -> EUROPE -> USA -> OTHER
    EXPECT_EQ(f.panel.WindowText()[1].substr(0, 5), "OTHER");
    f.Press(panel::kKeyRight); // the hour
    EXPECT_EQ(f.panel.m_nLcdCursor, 31);
    f.Press(panel::kKeyDown); // 01 -> 00
    f.Press(panel::kKeyDown); // 00 -> 23
    f.Press(panel::kKeyRight); // begin month
    f.Press(panel::kKeyUp);    // 01 -> 02
    f.Press(panel::kKeyLeft);
    f.Press(panel::kKeyLeft);
    EXPECT_EQ(f.panel.m_nLcdCursor, 16);
    f.Press(panel::kKeyLeft); // round to the end week
    EXPECT_EQ(f.panel.m_nLcdCursor, 63);
    f.Press(panel::kKeyDown); // 01 -> 00
    f.Press(panel::kKeyOk);
    EXPECT_EQ(f.program.m_nDstMode, 3);
    const int want[5] = {2, 1, 23, 1, 0}; // begin month, begin week, hour, end month, end week
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.program.m_dstRuleUser[i], want[i]) << i;
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_GT(f.host.modified, 0);
    // Back in an edit leaves the rule as it was.
    f.Press(panel::kKeySelect);
    f.Press(panel::kKeySelect); // OTHER -> NO
    f.Press(panel::kKeyBack);
    EXPECT_EQ(f.program.m_nDstMode, 3);
}

TEST(LadPanelKeys, SummerTimePageOfTheRunMenuIsEdited) {
    // The RUN menu's clock entry (page 7) while simulating: its summer-time page takes Select, the arrows,
    // Back and OK as the clock page's does.
    PanelFixture f;
    f.StartSimulation();
    f.program.m_nDstMode = 1;
    const int user[5] = {3, 5, 2, 10, 5}; // begin month, begin week, hour, end month, end week
    std::copy(user, user + 5, f.program.m_dstRuleUser);
    f.Press(kKeyBack);
    ASSERT_EQ(f.panel.m_nPanelLevel, 2);
    for (int i = 0; i < 6; ++i)
        f.Press(kKeyDown);
    f.Press(kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 7);
    ASSERT_EQ(f.panel.m_lcdCells[0], 329) << "the clock page";
    f.Press(kKeyDown);
    ASSERT_NE(f.panel.m_lcdCells[0], 329) << "its summer-time page";
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 10);
    EXPECT_EQ(f.panel.m_nLcdCursor, 16);
    EXPECT_EQ(f.panel.m_editDigits[16], 1) << "the rule in use";
    f.Press(kKeySelect);
    f.Press(kKeySelect); // EUROPE -> USA -> OTHER: the user rule's digits
    EXPECT_EQ(f.panel.WindowText()[1].substr(0, 5), "OTHER");
    // Hour 02 in cells 30-31, begin month 03 in 41-42, begin week 05 in 46-47, end 10 and 05.
    const int cells[10] = {30, 31, 41, 42, 46, 47, 57, 58, 62, 63};
    const int digits[10] = {0, 2, 0, 3, 0, 5, 1, 0, 0, 5};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(f.panel.m_lcdCells[cells[i]], 295 + digits[i]) << cells[i];
    f.Press(kKeyRight);
    EXPECT_EQ(f.panel.m_nLcdCursor, 31);
    f.Press(kKeyUp); // hour 03
    f.Press(kKeyRight);
    EXPECT_EQ(f.panel.m_nLcdCursor, 42);
    f.Press(kKeyUp); // begin month 04
    // The live paint keeps the begin month's tens digit (the clock page puts its colon in cell 41).
    HDC hdc = ::CreateCompatibleDC(nullptr);
    f.panel.DrawPanelLcd(CDC::FromHandle(hdc));
    ::DeleteDC(hdc);
    EXPECT_EQ(f.panel.m_lcdCells[41], 295);
    EXPECT_EQ(f.panel.m_nLcdCursorGlyph, 299) << "04 under the cursor";
    // Back drops the edit on the summer-time page; the rule stays.
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_NE(f.panel.m_lcdCells[0], 329);
    EXPECT_EQ(f.panel.WindowText()[1].substr(0, 6), "EUROPE");
    EXPECT_EQ(f.program.m_nDstMode, 1);
    EXPECT_EQ(f.host.modified, 0);
    // Edited again and stored by OK.
    f.Press(kKeySelect);
    f.Press(kKeySelect);
    f.Press(kKeySelect);
    f.Press(kKeyRight);
    f.Press(kKeyUp);
    f.Press(kKeyRight);
    f.Press(kKeyDown); // begin month 02
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.program.m_nDstMode, 3);
    const int want[5] = {2, 5, 3, 10, 5};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.program.m_dstRuleUser[i], want[i]) << i;
    EXPECT_GT(f.host.modified, 0);
    EXPECT_EQ(f.panel.m_nPanelMenu, 7);
}

} // namespace
} // namespace lad::test
