// The password page from the main menu, the menu lock and the display-level prompt (the stored password never
// shown, only typed digits), and the digit edits of the clock and summer/winter-time pages.
#include "PanelTestSupport.h"

#include "common/link/RelayProtocol.h"

#include "fbd/blocks/Blocks.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

struct PasswordPanel {
    PanelFixture f;
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i)
            f.panel.PressKey(key);
    }
    // Key Pad mode on the main menu's password line, then OK.
    void OpenFromMenu() {
        f.panel.EnterKeyPad();
        Press(panel::kKeyBack);
        ASSERT_EQ(f.panel.m_nPanelLevel, 2);
        Press(panel::kKeyDown, 10);
        Press(panel::kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, 11);
    }
    // Key Pad mode, the simulation on or off, then OK on the password line of that main menu: the page opens on
    // its last digit, browsing.
    void OpenPageOfMenu(bool live, int line, int menu) {
        f.modes.bSimulation = live;
        f.panel.EnterKeyPad();
        Press(panel::kKeyBack);
        Press(panel::kKeyDown, line);
        Press(panel::kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, menu);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 0);
        ASSERT_EQ(f.panel.m_nPanelCursor, 39);
    }
    // Select, then the four hex digits typed from the left.
    void Type(const int digits[4]) {
        Press(panel::kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
        Press(panel::kKeyLeft, 3);
        for (int k = 0; k < 4; ++k) {
            if (digits[k] <= 8)
                Press(panel::kKeyUp, digits[k]);
            else
                Press(panel::kKeyDown, 16 - digits[k]);
            if (k < 3)
                Press(panel::kKeyRight);
        }
    }
    // The digits' line shows nothing but masks.
    void ExpectNoDigitsShown() {
        for (int c = 32; c < 48; ++c) {
            const int g = c == f.panel.m_nPanelCursor ? f.panel.m_nPanelCursorGlyph : f.panel.m_lcd[c];
            EXPECT_TRUE(g == panel::kGlyphBlank || g == panel::kGlyphMasked) << "cell " << c << " shows " << g;
        }
    }
};

class PanelPassword : public ::testing::Test, protected PasswordPanel {};

} // namespace

TEST_F(PanelPassword, PageSetsAMaskedPassword) {
    OpenFromMenu();
    EXPECT_EQ(f.panel.m_nPanelCursor, 39);
    ExpectWindow(f.panel, {"PASSWORD   {367}    ",
                           "                ",
                           "    0000        ",
                           "                "});
    const int typed[4] = {0xA, 0x0, 0xF, 0x1};
    Type(typed);
    ExpectLine(f.panel, 2, "    A0F1        "); // what is typed is seen while typing
    Press(panel::kKeyOk);
    EXPECT_EQ(f.prog.m_nPassword, 0xA0F1);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    ExpectWindow(f.panel, {"PASSWORD   {482}    ",
                           "                ",
                           "    {289}{289}{289}{289}        ",
                           "                "});
    for (int k = 4; k < 8; ++k)
        EXPECT_EQ(f.panel.m_editDigits[k], 0) << "typed digits are not kept";
    EXPECT_GT(f.host.modified, 0);
}

struct PasswordCase {
    const char* name;
    int stored;
    int typed[4];
    int expected;
};

TEST_F(PanelPassword, PageCommitRules) {
    const PasswordCase cases[] = {
        {"FFFF stores no password", 0, {15, 15, 15, 15}, 0},
        {"the set password removes it", 0x1234, {1, 2, 3, 4}, 0},
        {"a wrong password changes nothing", 0x1234, {1, 2, 3, 5}, 0x1234},
        {"digit F wraps from 0 down", 0, {0, 0, 0, 15}, 0x000F},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.name);
        PasswordPanel t;
        t.f.prog.m_nPassword = c.stored;
        t.OpenFromMenu();
        t.Type(c.typed);
        const int marksBefore = t.f.host.modified;
        t.Press(panel::kKeyOk);
        EXPECT_EQ(t.f.prog.m_nPassword, c.expected);
        EXPECT_EQ(t.f.panel.m_nPanelMenu, 11);
        EXPECT_GT(t.f.host.modified, marksBefore) << "every commit marks the project";
    }
}

// A password of A000 and above locks the menus: Back at the display level shows the page, the right password
// opens the main menu and keeps the password; Back from the page returns to the display level.
TEST_F(PanelPassword, MenuLock) {
    f.prog.m_nPassword = 0xA001;
    f.panel.EnterKeyPad();
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelLevel, 2);
    EXPECT_EQ(f.panel.m_nPanelMenu, 11);
    EXPECT_EQ(f.panel.m_bPanelPasswordPage, 1);
    ExpectLine(f.panel, 2, "    {289}{289}{289}{289}        ");
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    EXPECT_EQ(f.panel.m_bPanelPasswordPage, 0);

    Press(panel::kKeyBack);
    const int wrong[4] = {0xA, 0, 0, 2};
    Type(wrong);
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelMenu, 11);
    EXPECT_EQ(f.prog.m_nPassword, 0xA001);
    ExpectNoDigitsShown();
    const int right[4] = {0xA, 0, 0, 1};
    Type(right);
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nPanelLevel, 2);
    EXPECT_EQ(f.prog.m_nPassword, 0xA001) << "the lock's page opens the menus and keeps the password";
    // Clearing the program stays refused while the password is set.
    Press(panel::kKeyDown, 4);
    Press(panel::kKeyOk);
    EXPECT_EQ(f.host.clears, 0);
}

// While the program runs with HMI screens and a password, Back asks for the password before the menus.
TEST_F(PanelPassword, DisplayPromptWhileHmiScreensRun) {
    f.prog.m_nPassword = 0x0042;
    f.modes.bSimulation = true;
    f.panel.EnterKeyPad();
    f.panel.m_nHmiCount = 1;
    f.panel.m_bHmiShown = 1; // an HMI screen shown: its Back leads to the menus too
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_bPasswordPrompt, 1);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    EXPECT_EQ(f.panel.m_nPanelCursor, 39);
    ExpectLine(f.panel, 0, "PASSWORD   {482}    ");
    ExpectNoDigitsShown();
    const int wrong[4] = {0, 0, 4, 3};
    Type(wrong);
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bPasswordPrompt, 1);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    EXPECT_EQ(f.panel.m_nPanelEditMode, -1);
    const int right[4] = {0, 0, 4, 2};
    Type(right);
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bPasswordPrompt, 0);
    EXPECT_EQ(f.panel.m_nPanelLevel, 2);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.prog.m_nPassword, 0x0042);
    // Back from the prompt without typing returns to the display.
    Press(panel::kKeyBack);
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_bPasswordPrompt, 1);
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_bPasswordPrompt, 0);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
}

// The simulation runs a program with an enabled HMI block and a password; Back at the display level opens the
// prompt.
static void OpenPromptWhileSimulating(PasswordPanel& t) {
    t.f.prog.m_nPassword = 0x0042;
    CHMI* hmi = AddHmi(t.f.prog, "H01", {{'R', 'U', 'N', 'S'}});
    hmi->m_nValue = 1; // enabled
    t.f.panel.EnterKeyPad();
    t.f.modes.bSimulation = true;
    t.f.panel.SimulationSwitched(true);
    t.f.panel.OnLiveStep();
    ASSERT_EQ(t.f.panel.m_nHmiCount, 1);
    t.Press(panel::kKeyBack);
    ASSERT_EQ(t.f.panel.m_bPasswordPrompt, 1);
    ASSERT_EQ(t.f.panel.m_nPanelLevel, 1);
    ASSERT_EQ(t.f.panel.m_nPanelCursor, 39);
}

// Select starts the prompt's typing in key-hold mode too (the right button at the prompt turns key-hold on);
// Back, which does nothing in key-hold mode, then leaves the prompt as it is.
TEST_F(PanelPassword, SelectTypesAtThePromptInKeyHold) {
    ASSERT_NO_FATAL_FAILURE(OpenPromptWhileSimulating(*this));
    f.panel.OnPanelRButtonDown();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    Press(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 10);
    EXPECT_EQ(f.panel.m_bPasswordPrompt, 1);
    EXPECT_EQ(f.panel.m_nPanelCursor, 39);
    ExpectLine(f.panel, 2, "    0000        ");
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 10);
    f.panel.OnPanelRButtonDown(); // key-hold off: the typed password opens the menus
    ASSERT_EQ(f.panel.m_bKeyHold, 0);
    Press(panel::kKeyLeft);
    Press(panel::kKeyUp, 4);
    Press(panel::kKeyRight);
    Press(panel::kKeyUp, 2);
    ExpectLine(f.panel, 2, "    0042        ");
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bPasswordPrompt, 0);
    EXPECT_EQ(f.panel.m_nPanelLevel, 2);
}

// Key-hold turned on at the prompt stays on when the typed password opens the main menu; there the pointer keys
// still move the menu cursor (a mode no key there ends must leave keys that work), and OK on the first line is
// refused (the program has a password).
TEST_F(PanelPassword, KeyHoldCarriedIntoTheMainMenuStillMovesItsPointer) {
    ASSERT_NO_FATAL_FAILURE(OpenPromptWhileSimulating(*this));
    const int password[4] = {0, 0, 4, 2};
    Type(password);
    f.panel.OnPanelRButtonDown();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelLevel, 2);
    ASSERT_EQ(f.panel.m_nPanelMenu, 0);
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    // The right button does not end the mode on the main menu, so the pointer keys still work there.
    Press(panel::kKeyDown, 2);
    EXPECT_EQ(f.panel.m_nPanelCursor, 32);
    EXPECT_EQ(f.panel.m_nLcdTopLine, 0);
    Press(panel::kKeyUp, 2);
    EXPECT_EQ(f.panel.m_nPanelCursor, 0);
    // OK on the program entry of a program with a password: the refusal notice on a blank first line, the
    // main menu stays open behind it.
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_bReturnPending, 1);
    ExpectLine(f.panel, 0, "PASSWORD   {498}    ");
    for (int line = 1; line < 4; ++line)
        ExpectLine(f.panel, line, "                ");
}

// A password with the digits A-F is typed at the prompt as on the password page that set it: the prompt opens
// with the cursor on its last digit (39), the four digits stand on 36-39 and step through 0-F. Digits stepped
// only 0-9 on cells 28-31 could never be reached from 39 nor give B or F: the right password would be refused.
TEST_F(PanelPassword, PromptTakesAPasswordWithHexDigits) {
    ASSERT_NO_FATAL_FAILURE(OpenPromptWhileSimulating(*this));
    f.prog.m_nPassword = 0x1B0F;
    const int digits[4] = {0x1, 0xB, 0x0, 0xF};
    Type(digits);
    EXPECT_EQ(f.panel.m_nPanelCursor, 39);
    f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
    ExpectLine(f.panel, 2, "    1B0F        ");
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bPasswordPrompt, 0);
    EXPECT_EQ(f.panel.m_nPanelLevel, 2);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
}

// The prompt's cursor in the blink's on phase: the block cursor on the digit while the prompt waits for
// Select, the typing underline (the cell keeps its digit) only while the digits are typed. A wrong password
// leaves the prompt waiting for Select again: the block cursor, not the underline.
TEST_F(PanelPassword, PromptShowsTheTypingUnderlineOnlyWhileTyping) {
    ASSERT_NO_FATAL_FAILURE(OpenPromptWhileSimulating(*this));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 1021, 650);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    // The glyph the blink's on phase leaves in the cursor's cell for the next paint.
    auto blinkOn = [&] {
        if (!f.panel.m_bPanelBlink)
            f.panel.OnTimer(kTimerPanelBlink);
        f.panel.DrawPanel(&dc);
        const int shown = f.panel.m_lcd.At(f.panel.m_nPanelCursor);
        f.panel.OnTimer(kTimerPanelBlink);
        f.panel.DrawPanel(&dc); // the off phase puts the saved glyph back
        return shown;
    };
    EXPECT_EQ(blinkOn(), panel::kGlyphBlockCursor) << "waiting for Select";
    const int wrong[4] = {0, 0, 4, 3};
    Type(wrong);
    EXPECT_EQ(blinkOn(), panel::kGlyphDigit0 + 3) << "typing: the underline under the digit";
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_bPasswordPrompt, 1);
    ASSERT_EQ(f.panel.m_nPanelEditMode, -1);
    EXPECT_EQ(blinkOn(), panel::kGlyphBlockCursor) << "after a wrong password";
    EXPECT_EQ(f.panel.m_lcd.At(f.panel.m_nPanelCursor), f.panel.m_nPanelCursorGlyph);
    ExpectNoDigitsShown();
    dc.SelectObject(pOld);
}

// Browsing the password page, Left and Right walk the cursor over the four digits (cells 36-39) and stop at
// the ends; Select then types on the digit the cursor was left on. The Key Pad page (menu 11) and the page of
// the running program's menu (menu 7), each without a password: 0101 typed from cell 37 is stored.
TEST_F(PanelPassword, LeftAndRightWalkTheDigitsWhileBrowsing) {
    const struct {
        const char* name;
        bool live;
        int line, menu;
    } pages[] = {{"Key Pad page", false, 10, 11}, {"live page", true, 6, 7}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        PasswordPanel t;
        ASSERT_NO_FATAL_FAILURE(t.OpenPageOfMenu(page.live, page.line, page.menu));
        const struct {
            int key, cell;
        } walk[] = {{panel::kKeyLeft, 38},  {panel::kKeyLeft, 37},  {panel::kKeyLeft, 36}, {panel::kKeyLeft, 36},
                    {panel::kKeyRight, 37}, {panel::kKeyRight, 38}, {panel::kKeyRight, 39}, {panel::kKeyRight, 39},
                    {panel::kKeyLeft, 38},  {panel::kKeyLeft, 37}};
        for (const auto& w : walk) {
            t.Press(w.key);
            EXPECT_EQ(t.f.panel.m_nPanelCursor, w.cell);
            EXPECT_EQ(t.f.panel.m_nPanelEditMode, 0);
            EXPECT_EQ(t.f.panel.m_nPanelCursorGlyph, panel::kGlyphDigit0) << "the glyph under the cursor is kept";
            ExpectLine(t.f.panel, 2, "    0000        ");
        }
        t.Press(panel::kKeySelect);
        ASSERT_EQ(t.f.panel.m_nPanelEditMode, 10);
        EXPECT_EQ(t.f.panel.m_nPanelCursor, 37);
        t.Press(panel::kKeyUp);
        t.Press(panel::kKeyRight, 2);
        t.Press(panel::kKeyUp);
        ExpectLine(t.f.panel, 2, "    0101        ");
        t.Press(panel::kKeyOk);
        EXPECT_EQ(t.f.prog.m_nPassword, 0x0101);
    }
}

// Back from the digit edit of the password page, no password set, digit 2 typed on cell 39: the Key Pad page
// (menu 11) drops the typing and shows its four zeros again; the running program's page (menu 7) only ends the
// edit, its cells as they were typed. Either way the next Select starts from 0000.
TEST_F(PanelPassword, BackFromTheDigitEditOfEachPasswordPage) {
    const struct {
        const char* name;
        bool live;
        int line, menu;
        const char* afterBack;
    } pages[] = {{"Key Pad page", false, 10, 11, "    0000        "},
                 {"live page", true, 6, 7, "    0002        "}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        PasswordPanel t;
        ASSERT_NO_FATAL_FAILURE(t.OpenPageOfMenu(page.live, page.line, page.menu));
        t.Press(panel::kKeySelect);
        ASSERT_EQ(t.f.panel.m_nPanelEditMode, 10);
        ASSERT_EQ(t.f.panel.m_nPanelCursor, 39);
        t.Press(panel::kKeyUp, 2);
        ExpectLine(t.f.panel, 2, "    0002        ");
        t.Press(panel::kKeyBack);
        EXPECT_EQ(t.f.panel.m_nPanelLevel, 2);
        EXPECT_EQ(t.f.panel.m_nPanelMenu, page.menu);
        EXPECT_EQ(t.f.panel.m_nPanelEditMode, 0);
        EXPECT_EQ(t.f.panel.m_nPanelCursor, 39);
        ExpectLine(t.f.panel, 2, page.afterBack);
        EXPECT_EQ(t.f.panel.m_nPanelCursorGlyph, t.f.panel.m_lcd[39]);
        t.Press(panel::kKeySelect);
        ASSERT_EQ(t.f.panel.m_nPanelEditMode, 10);
        ExpectLine(t.f.panel, 2, "    0000        ");
        EXPECT_EQ(t.f.prog.m_nPassword, 0);
    }
}

// Select on the Key Pad's page starts the typing from the digits as they stand (only the running program's
// page and the display-level prompt start from zeros): 0002 typed on the running program's page and left by
// Back stays through the simulation's end, and Select on the Key Pad's page shows it for typing.
TEST(PanelPasswordPages, KeyPadPageTypesOnFromTheDigitsLeftByTheRunsPage) {
    PasswordPanel t;
    ASSERT_NO_FATAL_FAILURE(t.OpenPageOfMenu(true, 6, 7));
    t.Press(panel::kKeySelect);
    t.Press(panel::kKeyUp, 2);
    t.Press(panel::kKeyBack);
    ExpectLine(t.f.panel, 2, "    0002        ");
    t.f.modes.bSimulation = false;
    t.f.panel.SimulationSwitched(false);
    ASSERT_EQ(t.f.panel.m_nPanelMenu, 0);
    t.Press(panel::kKeyDown, 10);
    t.Press(panel::kKeyOk);
    ASSERT_EQ(t.f.panel.m_nPanelMenu, 11);
    ExpectLine(t.f.panel, 2, "    0000        ");
    t.Press(panel::kKeySelect);
    ASSERT_EQ(t.f.panel.m_nPanelEditMode, 10);
    ExpectLine(t.f.panel, 2, "    0002        ");
    t.Press(panel::kKeyOk);
    EXPECT_EQ(t.f.prog.m_nPassword, 2);
}

TEST_F(PanelPassword, SamePasswordComparesEveryBit) {
    EXPECT_TRUE(CPanelEmulator::SamePassword(0x1234, 0x1234));
    EXPECT_FALSE(CPanelEmulator::SamePassword(0x1234, 0x1235));
    EXPECT_FALSE(CPanelEmulator::SamePassword(0x1234, 0x11234));
}

// The clock page of a linked relay: the fields walk 20, 21, 24, 27, 40, 43; the day keeps to its month and the
// weekday follows the date; OK stores the clock.
TEST_F(PanelPassword, ClockDigitsKeepAValidDate) {
    f.modes.bLinked = true;
    f.modes.strModuleVersion = "3.1";
    g_relayClock = RelayClockRecord{24, 2, 28, 3, 9, 30, 0}; // Wednesday 2024-02-28
    f.panel.EnterKeyPad();
    Press(panel::kKeyBack);
    Press(panel::kKeyDown, 8);
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 9);
    Press(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 10);
    EXPECT_EQ(f.panel.m_nPanelCursor, 21);
    Press(panel::kKeyRight, 2);
    EXPECT_EQ(f.panel.m_nPanelCursor, 27);
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nEditDay, 29);
    EXPECT_EQ(f.panel.m_nEditWeekday, 4);
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nEditDay, 1);
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nEditDay, 29);
    // 2023 has no 29 February: the day is held to 28.
    Press(panel::kKeyLeft, 2);
    EXPECT_EQ(f.panel.m_nPanelCursor, 21);
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nEditDay, 28);
    EXPECT_EQ(f.panel.m_nEditWeekday, 2); // Tuesday 2023-02-28
    Press(panel::kKeyLeft);
    Press(panel::kKeyLeft); // 20 wraps to 43 on the Key Pad page
    EXPECT_EQ(f.panel.m_nPanelCursor, 43);
    Press(panel::kKeyDown); // minute 30 -> 29
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(g_relayClock.nYear, 23);
    EXPECT_EQ(g_relayClock.nMonth, 2);
    EXPECT_EQ(g_relayClock.nDay, 28);
    EXPECT_EQ(g_relayClock.nWeekday, 2);
    EXPECT_EQ(g_relayClock.nMinute, 29);
    ExpectLine(f.panel, 1, "  2023.02.28    ");
}

// A second clock edit after OK: Select on the Key Pad's clock page starts on the year's units (cell 21); on
// the monitored relay's page (live menu 6) it starts where the cursor was left, here the month.
TEST(PanelClockPages, SelectAfterACommitStartsWhereThePageSays) {
    struct Case {
        bool live;
        int down;     // main-menu lines down to the clock entry
        int expected; // the cursor after the second Select
    };
    for (const Case c : {Case{false, 8, 21}, Case{true, 5, 24}}) {
        SCOPED_TRACE(c.live ? "monitoring" : "Key Pad");
        PanelFixture f;
        f.modes.bLinked = true;
        f.modes.strModuleVersion = "3.1";
        g_relayClock = RelayClockRecord{24, 2, 28, 3, 9, 30, 0};
        f.panel.EnterKeyPad();
        if (c.live) {
            f.modes.bMonitoring = true;
            f.panel.MonitorSwitchedOn();
        } else {
            f.panel.PressKey(panel::kKeyBack);
        }
        ASSERT_EQ(f.panel.m_nPanelLevel, 2);
        for (int i = 0; i < c.down; ++i)
            f.panel.PressKey(panel::kKeyDown);
        f.panel.PressKey(panel::kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, c.live ? 6 : 9);
        f.panel.PressKey(panel::kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelCursor, 21);
        f.panel.PressKey(panel::kKeyRight); // the month
        ASSERT_EQ(f.panel.m_nPanelCursor, 24);
        f.panel.PressKey(panel::kKeyUp);
        f.panel.PressKey(panel::kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 0);
        EXPECT_EQ(g_relayClock.nMonth, 3);
        ASSERT_EQ(f.panel.m_nPanelCursor, 24);
        f.panel.PressKey(panel::kKeySelect);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 10);
        EXPECT_EQ(f.panel.m_nPanelCursor, c.expected);
        EXPECT_EQ(f.panel.m_nPanelCursorGlyph, f.panel.m_lcd.At(c.expected));
    }
    // The quick clock of the monitored relay opens on the version (cell 13), no field: Select starts on 21.
    PanelFixture f;
    f.modes.bLinked = true;
    f.modes.strModuleVersion = "3.1";
    f.panel.EnterKeyPad();
    f.modes.bMonitoring = true;
    f.panel.MonitorSwitchedOn();
    f.panel.PressKey(panel::kKeyBack); // the display level
    ASSERT_EQ(f.panel.m_nPanelLevel, 1);
    f.panel.OnPanelRButtonDown();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    f.panel.PressKey(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_bQuickClock, 1);
    ASSERT_EQ(f.panel.m_nPanelCursor, 13);
    f.panel.PressKey(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 10);
    EXPECT_EQ(f.panel.m_nPanelCursor, 21);
}

// The rule number on the summer/winter-time page is stepped by Select (NO, EUROPE, USA, OTHER, NO ...); Up and
// Down leave it. The user's own rule (OTHER) then has its hour, months and weeks stepped by Up and Down.
TEST_F(PanelPassword, SummerTimeRuleEdited) {
    f.prog.m_nDstMode = 0;
    f.panel.EnterKeyPad();
    Press(panel::kKeyBack);
    Press(panel::kKeyDown, 8);
    Press(panel::kKeyOk);
    Press(panel::kKeyDown); // the summer/winter-time page
    EXPECT_NE(f.panel.m_lcd[12], 333);
    Press(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 10);
    EXPECT_EQ(f.panel.m_nPanelCursor, 16);
    Press(panel::kKeyRight); // the fixed rules have only their number
    EXPECT_EQ(f.panel.m_nPanelCursor, 16);
    Press(panel::kKeyUp);
    Press(panel::kKeyDown, 2);
    EXPECT_EQ(f.panel.m_editDigits[16], 0) << "Up and Down leave the rule";
    const struct {
        int rule;
        const char* word;
    } rules[] = {{1, "EUROPE"}, {2, "USA"}, {3, "OTHER"}, {0, "NO"}, {1, "EUROPE"}, {2, "USA"}, {3, "OTHER"}};
    for (const auto& r : rules) {
        SCOPED_TRACE(r.word);
        Press(panel::kKeySelect);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 10);
        EXPECT_EQ(f.panel.m_nPanelCursor, 16);
        EXPECT_EQ(f.panel.m_editDigits[16], r.rule);
        EXPECT_EQ(f.panel.WindowText()[1].rfind(r.word, 0), 0u) << f.panel.WindowText()[1];
    }
    ExpectLine(f.panel, 1, "OTHER       D{305}01");
    Press(panel::kKeyRight, 4); // 31, 42, 47, 58
    EXPECT_EQ(f.panel.m_nPanelCursor, 58);
    Press(panel::kKeyDown); // end month 01 -> 12
    Press(panel::kKeyRight); // end week
    Press(panel::kKeyUp, 5); // 01 -> 05 -> 00 (week 5 stepped up)
    Press(panel::kKeyOk);
    EXPECT_EQ(f.prog.m_nDstMode, 3);
    EXPECT_EQ(f.prog.m_dstRules[2][3], 12);
    EXPECT_EQ(f.prog.m_dstRules[2][4], 0);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
}

// While the program is simulated (no relay linked) Select on the running relay's clock entry (menu 6) opens
// the summer/winter-time rule for editing; Left and Right walk that entry's fields only while a relay is
// monitored, so here the cursor stays on the rule number and OK stores the rule chosen with the values it has.
TEST_F(PanelPassword, SummerTimeRuleWhileSimulatingKeepsTheCursorOnTheRule) {
    f.modes.bSimulation = true;
    f.prog.m_nDstMode = 0;
    f.prog.m_dstRules[2][3] = 4;
    f.panel.EnterKeyPad();
    Press(panel::kKeyBack);
    Press(panel::kKeyDown, 5);
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 6);
    Press(panel::kKeyDown); // the summer/winter-time page
    ASSERT_NE(f.panel.m_lcd[12], 333);
    Press(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
    ASSERT_EQ(f.panel.m_nPanelCursor, 16);
    Press(panel::kKeySelect, 3); // EUROPE, USA, OTHER
    ASSERT_EQ(f.panel.m_editDigits[16], 3);
    const int glyph = f.panel.m_nPanelCursorGlyph;
    Press(panel::kKeyRight, 2);
    EXPECT_EQ(f.panel.m_nPanelCursor, 16);
    Press(panel::kKeyLeft);
    EXPECT_EQ(f.panel.m_nPanelCursor, 16);
    EXPECT_EQ(f.panel.m_nPanelCursorGlyph, glyph);
    Press(panel::kKeyOk);
    EXPECT_EQ(f.prog.m_nDstMode, 3);
    EXPECT_EQ(f.prog.m_dstRules[2][3], 4);
}

// Write and Read run the view's transfer and return to the main menu on their own line; with a password they
// are refused.
TEST_F(PanelPassword, WriteAndReadEntries) {
    f.panel.EnterKeyPad();
    Press(panel::kKeyBack);
    Press(panel::kKeyDown, 5);
    Press(panel::kKeyOk);
    EXPECT_EQ(f.host.transfers, (std::vector<bool>{false}));
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nPanelCursor, 80);
    Press(panel::kKeyDown);
    Press(panel::kKeyOk);
    EXPECT_EQ(f.host.transfers, (std::vector<bool>{false, true}));
    EXPECT_EQ(f.panel.m_nPanelCursor, 96);
    f.prog.m_nPassword = 0x10;
    Press(panel::kKeyOk);
    EXPECT_EQ(f.host.transfers.size(), 2u);
    EXPECT_EQ(f.panel.m_bReturnPending, 1);
}

// Leaving Key Pad mode in the middle of typing keeps neither the typed digits nor the lock's page.
TEST_F(PanelPassword, LeavingKeyPadForgetsTheTyping) {
    f.prog.m_nPassword = 0xA001;
    f.panel.EnterKeyPad();
    Press(panel::kKeyBack);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp, 3);
    EXPECT_EQ(f.panel.m_editDigits[7], 3);
    f.panel.LeaveKeyPad();
    EXPECT_EQ(f.panel.m_editDigits[7], 0);
    EXPECT_EQ(f.panel.m_bPanelPasswordPage, 0);
    f.panel.EnterKeyPad();
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_bPanelPasswordPage, 1) << "the lock's page again, not the display";
}

// Back from the digit edit of the Key Pad's clock and summer/winter-time pages (menu 9) puts the cursor on cell
// 64, below the window, so no cursor shows on the page; on the running program's clock entry (menu 6) Back only
// ends the edit and the cursor stays where it was.
TEST(PanelClockPages, BackFromTheDigitEditHidesTheCursorOnTheKeyPadPage) {
    const struct {
        const char* name;
        bool live, linked, summer;
        int line, menu, editCursor, backCursor;
    } cases[] = {
        {"Key Pad summer time", false, false, true, 8, 9, 16, 64},
        {"Key Pad clock, linked", false, true, false, 8, 9, 21, 64},
        {"live summer time", true, false, true, 5, 6, 16, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        f.modes.bSimulation = c.live;
        f.modes.bLinked = c.linked;
        f.modes.strModuleVersion = "3.1";
        g_relayClock = RelayClockRecord{24, 2, 28, 3, 9, 30, 0};
        f.panel.EnterKeyPad();
        f.panel.PressKey(panel::kKeyBack);
        for (int i = 0; i < c.line; ++i)
            f.panel.PressKey(panel::kKeyDown);
        f.panel.PressKey(panel::kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, c.menu);
        if (c.summer)
            f.panel.PressKey(panel::kKeyDown);
        ASSERT_EQ(f.panel.m_lcd[12] == 333, !c.summer);
        f.panel.PressKey(panel::kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
        ASSERT_EQ(f.panel.m_nPanelCursor, c.editCursor);
        f.panel.PressKey(panel::kKeyBack);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
        EXPECT_EQ(f.panel.m_nPanelMenu, c.menu);
        EXPECT_EQ(f.panel.m_lcd[12] == 333, !c.summer) << "the same page";
        EXPECT_EQ(f.panel.m_nPanelCursor, c.backCursor);
        EXPECT_EQ(f.panel.m_nPanelCursorGlyph, f.panel.m_lcd.At(c.backCursor));
    }
}
