// The panel's keys as the mouse presses them on the relay picture: Back, OK, Up and Down over the main menu and
// its pages, the refusal notice with its one-second timer, the status pages, the Select-hold timer, and the
// HMI screens with a timer preset edited from the keys while the simulation runs.
#include "PanelTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace fbd;
using namespace fbd::paneltest;
using panel::kGlyphBlank;

namespace {

class PanelKeys : public ::testing::Test {
protected:
    PanelFixture f;
    void SetUp() override { f.panel.EnterKeyPad(); }
    void Press(int key) { f.panel.PressKey(key); }
    // The simulation runs with the HMI block's enable on, and its scan shows the screen.
    void SimulateWithScreenOn(CHMI* hmi) {
        hmi->m_nValue = 1; // enabled
        f.modes.bSimulation = true;
        f.panel.SimulationSwitched(true);
        f.panel.OnLiveStep();
        EXPECT_EQ(f.panel.m_nHmiCount, 1);
    }
};

std::vector<unsigned char> Bytes(const char* text) {
    return std::vector<unsigned char>(text, text + std::strlen(text));
}

// Key Pad mode, Back to the main menu, then Down and Up the given times.
void WalkMainMenu(PanelFixture& f, int downs, int ups) {
    f.panel.EnterKeyPad();
    f.panel.PressKey(panel::kKeyBack);
    for (int i = 0; i < downs; ++i)
        f.panel.PressKey(panel::kKeyDown);
    for (int i = 0; i < ups; ++i)
        f.panel.PressKey(panel::kKeyUp);
}

} // namespace

TEST_F(PanelKeys, KeyPadStartsOnTheStatusScreenWithTheBlinkTimer) {
    EXPECT_EQ(f.panel.m_bKeyPad, 1);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    EXPECT_EQ(f.host.timers[kTimerPanelBlink], 400u);
    ExpectLine(f.panel, 3, "STOP WED  14 05 ");
    f.panel.OnTimer(kTimerPanelBlink);
    EXPECT_EQ(f.panel.m_bPanelBlink, 1);
    f.panel.LeaveKeyPad();
    EXPECT_EQ(f.host.timers.count(kTimerPanelBlink), 0u);
    EXPECT_EQ(f.panel.m_bKeyPad, 0);
}

TEST_F(PanelKeys, MainMenuPagesAndBack) {
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelLevel, 2);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nPanelCursorGlyph, panel::kGlyphMenuMark);
    // Down to line 8 (the clock entry in Key Pad mode): the window follows the cursor.
    for (int i = 0; i < 8; ++i)
        Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nPanelCursor, 8 * 16);
    EXPECT_EQ(f.panel.m_nLcdTopLine, 5);
    ExpectLine(f.panel, 3, " SET CLOCK      ");
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelMenu, 9);
    EXPECT_EQ(f.panel.m_lcd[12], 333) << "the clock page";
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nPanelCursor, 8 * 16) << "back on the entry it came from";
    Press(panel::kKeyUp);
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelMenu, 8);
    ExpectLine(f.panel, 0, "STATION ID   01 ");
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nPanelCursor, 30) << "from the station number to the next setting";
    Press(panel::kKeyBack);
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    ExpectLine(f.panel, 3, "STOP WED  14 05 ");
    // The menu never steps past its last line.
    Press(panel::kKeyBack);
    for (int i = 0; i < 20; ++i)
        Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nPanelCursor, 12 * 16);
    EXPECT_EQ(f.panel.m_nLcdTopLine, 9);
}

// Back from a page returns to the main menu on the page's own line in the window the menu showed when OK
// opened the page: Down to the last line (window from line 9), Up to the entry, OK, Back.
TEST(PanelMenuWindow, BackFromAPageKeepsTheMenusWindow) {
    const struct {
        const char* name;
        int downs, ups, menu, top;
        const char* row; // the entry's line in the window, pointer in column 0
    } cases[] = {
        {"set-up, window from line 7", 10, 3, 8, 7, "{309}SET MODULE     "},
        {"analog, window from line 9", 12, 3, 10, 9, "{309}SET ANALOG     "},
        {"password, window from line 9", 12, 2, 11, 9, "{309}PASSWORD       "},
        {"language, window from line 9", 12, 1, 12, 9, "{309}LANGUAGE       "},
        {"clock, window from line 5", 8, 0, 9, 5, "{309}SET CLOCK      "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        WalkMainMenu(f, c.downs, c.ups);
        ASSERT_EQ(f.panel.m_nLcdTopLine, c.top);
        f.panel.PressKey(panel::kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, c.menu);
        f.panel.PressKey(panel::kKeyBack);
        EXPECT_EQ(f.panel.m_nPanelMenu, 0);
        const int line = c.downs - c.ups;
        EXPECT_EQ(f.panel.m_nPanelCursor, 16 * line);
        EXPECT_EQ(f.panel.m_nLcdTopLine, c.top);
        ExpectLine(f.panel, line - c.top, c.row);
    }
}

// The entries that return to the main menu by themselves (run/stop and clear program answered No, Write and
// Read without a link, the option page) bring it back on the entry's line in the window it showed when OK was
// pressed: the entry is reached from below (Down to a lower line, Up to the entry), so the window starts
// above the entry's own line only when the menu left it there.
TEST(PanelMenuWindow, EntriesThatReturnKeepTheMenusWindow) {
    const char* const menu[] = {
        " PROGRAM        ", " PARAMETER      ", " RUN            ", " DATA REG       ", " CLEAR PROG     ",
        " WRITE          ", " READ           ", " SET MODULE     ", " SET CLOCK      ", " SET ANALOG     ",
        " PASSWORD       ", " LANGUAGE       ", " INIT OPTION    "};
    const struct {
        const char* name;
        int downs, ups;
        int pageDowns; // on the entry's page, Down before OK (-1: the entry acts at once)
        int top;       // the window's first line when OK is pressed and afterwards
    } cases[] = {
        {"run/stop, No", 5, 3, 1, 2},          {"clear program, No", 7, 3, 1, 4},
        {"write without a link", 7, 2, -1, 4}, {"read without a link", 9, 3, -1, 6},
        {"option page", 12, 0, 0, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        WalkMainMenu(f, c.downs, c.ups);
        const int line = c.downs - c.ups;
        ASSERT_EQ(f.panel.m_nPanelCursor, 16 * line);
        ASSERT_EQ(f.panel.m_nLcdTopLine, c.top);
        f.panel.PressKey(panel::kKeyOk);
        if (c.pageDowns >= 0) {
            ASSERT_EQ(f.panel.m_nPanelMenu, line + 1) << "the entry's page";
            for (int i = 0; i < c.pageDowns; ++i)
                f.panel.PressKey(panel::kKeyDown);
            f.panel.PressKey(panel::kKeyOk);
        }
        EXPECT_TRUE(f.host.runStops.empty());
        EXPECT_EQ(f.host.clears, 0);
        EXPECT_EQ(f.panel.m_nPanelLevel, 2);
        EXPECT_EQ(f.panel.m_nPanelMenu, 0);
        EXPECT_EQ(f.panel.m_nPanelCursor, 16 * line);
        EXPECT_EQ(f.panel.m_nPanelCursorGlyph, panel::kGlyphMenuMark);
        EXPECT_EQ(f.panel.m_nLcdTopLine, c.top);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(f.panel.WindowText()[k].substr(1), std::string(menu[c.top + k]).substr(1))
                << "window line " << k;
    }
}

// The clock page opens on the weekday (cell 13) from the Key Pad's menu line 8, on the year's last digit
// (cell 21) from the running relay's menu line 5; the set-up page on the station number's units (cell 14).
// Each cursor glyph is the cell it covers.
TEST_F(PanelKeys, PagesOpenOnTheirFirstField) {
    struct Case {
        bool live;
        int line, menu, cursor;
    };
    for (const Case c : {Case{false, 8, 9, 13}, Case{true, 5, 6, 21}, Case{false, 7, 8, 14}}) {
        PanelFixture g;
        g.modes.bSimulation = c.live;
        g.panel.EnterKeyPad();
        g.panel.PressKey(panel::kKeyBack);
        for (int i = 0; i < c.line; ++i)
            g.panel.PressKey(panel::kKeyDown);
        g.panel.PressKey(panel::kKeyOk);
        SCOPED_TRACE(c.menu);
        ASSERT_EQ(g.panel.m_nPanelMenu, c.menu);
        EXPECT_EQ(g.panel.m_nPanelCursor, c.cursor);
        EXPECT_EQ(g.panel.m_nPanelCursorGlyph, g.panel.m_lcd.At(c.cursor));
        if (c.menu != 8) {
            EXPECT_EQ(g.panel.m_lcd[12], 333) << "the clock page";
        }
    }
}

TEST_F(PanelKeys, RefusedEntryReturnsToTheMenu) {
    f.prog.m_nPassword = 0x1234; // program editing is refused while a password is set
    Press(panel::kKeyBack);
    Press(panel::kKeyOk); // line 0, program editing
    EXPECT_EQ(f.panel.m_lcd[11], panel::kGlyphRefusal);
    EXPECT_EQ(f.host.timers[kTimerPanelReturn], 1000u);
    EXPECT_EQ(f.panel.m_bReturnPending, 1);
    // The first key only returns to the menu; its own action does not happen.
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_bReturnPending, 0);
    EXPECT_EQ(f.host.timers.count(kTimerPanelReturn), 0u);
    EXPECT_EQ(f.panel.m_nPanelCursor, 0);
    EXPECT_EQ(f.panel.m_lcd[11], kGlyphBlank);
    // Without a key the timer's tick returns.
    Press(panel::kKeyOk);
    f.panel.OnTimer(kTimerPanelReturn);
    EXPECT_EQ(f.panel.m_bReturnPending, 0);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_lcd[11], kGlyphBlank);
}

// Up steps to the next status page (past 9 back to 0), Down to the previous one (below 0 to 9); a page whose
// bit of the option word is set (pages 0-5 bits 0-5, pages 6-9 bits 10-13) is passed over.
TEST_F(PanelKeys, StatusPagesStepAndSkipHiddenPages) {
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nPanelPage, 1);
    Press(panel::kKeyDown);
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nPanelPage, 9);
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nPanelPage, 0);
    f.prog.m_nMenuHideMask = (1 << 1) | (1 << 2) | (1 << 11); // pages 1, 2 and 7 hidden
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nPanelPage, 3);
    f.panel.m_nPanelPage = 8;
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nPanelPage, 6);
    f.panel.m_nPanelPage = 3;
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nPanelPage, 0) << "the walk down stops at page 0";
    f.prog.m_nMenuHideMask = (1 << 13) | (1 << 12); // pages 8 and 9 hidden
    f.panel.m_nPanelPage = 7;
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nPanelPage, 0) << "past 9 the walk ends on page 0";
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nPanelPage, 7);
    f.prog.m_nMenuHideMask = 0;
    // Left on page 7 shows the inputs as currents.
    f.panel.m_nPanelPage = 7;
    Press(panel::kKeyLeft);
    EXPECT_EQ(f.panel.m_bAnalogShowMa, 1);
}

// Up and Down at the display level with an HMI screen (H02) displayed: which of the status page and the HMI
// screen number step, by the keys' role as inputs, key-hold, whether the screen is shown, and a run with
// active HMI blocks (the count of active blocks, here 0 or 2). Up in key-hold mode over a shown screen steps
// the status page under it and then the screens as without key-hold.
TEST(PanelDisplayKeys, UpAndDownByTheirConditions) {
    const struct {
        const char* what;
        int keyInputs, keyHold, hmiShown, hmiCount, live, key;
        int page, curHmi; // after the key, from page 0 and screen 2
    } cases[] = {
        {"up, nothing shown", 0, 0, 0, 0, 0, panel::kKeyUp, 1, 2},
        {"down, nothing shown", 0, 0, 0, 0, 0, panel::kKeyDown, 9, 2},
        {"up over a screen", 0, 0, 1, 0, 0, panel::kKeyUp, 0, 1},
        {"down over a screen", 0, 0, 1, 0, 0, panel::kKeyDown, 0, 3},
        {"key-hold up over a screen", 0, 1, 1, 0, 0, panel::kKeyUp, 1, 1},
        {"key-hold down over a screen", 0, 1, 1, 0, 0, panel::kKeyDown, 0, 3},
        {"keys as inputs, up, nothing shown", 1, 0, 0, 0, 0, panel::kKeyUp, 0, 2},
        {"keys as inputs, down, nothing shown", 1, 0, 0, 0, 0, panel::kKeyDown, 0, 2},
        {"keys as inputs, up over a screen", 1, 0, 1, 0, 0, panel::kKeyUp, 0, 1},
        {"keys as inputs, down over a screen", 1, 0, 1, 0, 0, panel::kKeyDown, 0, 2},
        {"keys as inputs, key-hold up over a screen", 1, 1, 1, 0, 0, panel::kKeyUp, 1, 1},
        {"run, keys as inputs, up over a screen", 1, 0, 1, 0, 1, panel::kKeyUp, 0, 2},
        {"run, key-hold up over a screen", 0, 1, 1, 0, 1, panel::kKeyUp, 1, 1},
        {"run, active blocks, up", 0, 0, 1, 2, 1, panel::kKeyUp, 0, 1},
        {"run, active blocks, keys as inputs, up", 1, 0, 1, 2, 1, panel::kKeyUp, 0, 2},
        {"run, active blocks, key-hold up", 1, 1, 1, 2, 1, panel::kKeyUp, 0, 1},
    };
    for (const auto& c : cases) {
        PanelFixture g;
        AddHmi(g.prog, "H01", {Bytes("first")});
        AddHmi(g.prog, "H02", {Bytes("second")});
        AddHmi(g.prog, "H03", {Bytes("third")});
        g.panel.EnterKeyPad();
        g.prog.m_sysSettings[6] = c.keyInputs;
        g.modes.bSimulation = c.live != 0;
        g.panel.m_bPanelLive = c.live;
        g.panel.m_nPanelPage = 0;
        g.panel.m_nCurHmi = 2;
        g.panel.m_bHmiShown = c.hmiShown;
        g.panel.m_nHmiCount = c.hmiCount;
        g.panel.m_bKeyHold = c.keyHold;
        if (c.keyInputs && !c.keyHold) {
            // The keys are inputs: the handler runs on the release (the input itself is the press's).
            g.panel.OnPanelLButtonDown(MK_LBUTTON, g.panel.KeyCentre(c.key));
            g.panel.OnPanelLButtonUp(0, g.panel.KeyCentre(c.key));
        } else {
            g.panel.PressKey(c.key);
        }
        EXPECT_EQ(g.panel.m_nPanelPage, c.page) << c.what;
        EXPECT_EQ(g.panel.m_nCurHmi, c.curHmi) << c.what;
    }
}

TEST_F(PanelKeys, KeypadInputsFollowTheArrowKeys) {
    f.prog.m_sysSettings[6] = 1;
    CItemBase* z3 = AddBlock(f.prog, BlockType::Z, "Z03");
    // Down is Z03: on while the key is held, off when it is released.
    f.panel.OnPanelLButtonDown(MK_LBUTTON, f.panel.KeyCentre(panel::kKeyDown));
    EXPECT_EQ(f.prog.m_ioState.Z[2], 1);
    EXPECT_EQ(z3->m_nValue, 1);
    f.panel.OnPanelLButtonUp(0, f.panel.KeyCentre(panel::kKeyDown));
    EXPECT_EQ(f.prog.m_ioState.Z[2], 0);
    EXPECT_EQ(z3->m_nValue, 0);
    EXPECT_EQ(z3->m_nPrevValue, 1);
    EXPECT_EQ(f.panel.m_nPanelPage, 0) << "the keys are inputs: Down does not step the pages";
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nPanelPage, 0) << "the keys are inputs: Up does not step the pages";
    f.prog.m_ioState.Z[0] = 0;
    // With Ctrl held the input stays on after the release.
    f.modes.bZLatch = true;
    Press(panel::kKeyDown);
    EXPECT_EQ(f.prog.m_ioState.Z[2], 1);
    f.modes.bZLatch = false;
    // In key-hold mode (right button) the keys are keys again: the press switches no input, and the release
    // lets the key's input go as every release at the display level does.
    f.panel.OnPanelRButtonDown();
    f.panel.OnPanelLButtonDown(MK_LBUTTON, f.panel.KeyCentre(panel::kKeyDown));
    EXPECT_EQ(f.prog.m_ioState.Z[2], 1);
    f.panel.OnPanelLButtonUp(0, f.panel.KeyCentre(panel::kKeyDown));
    EXPECT_EQ(f.prog.m_ioState.Z[2], 0);
    EXPECT_EQ(f.panel.m_nPanelPage, 9);
}

namespace {

CPoint Centre(const RECT& rc) {
    return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

} // namespace

// While the program runs, a click on an input terminal switches the input and its block; on models 72 and 74
// the seventh terminal is I09; expansion inputs count only for the modules the relay has.
TEST_F(PanelKeys, TerminalClicksSwitchTheInputs) {
    CItemBase* i2 = AddBlock(f.prog, BlockType::Input, "I02");
    f.modes.bSimulation = true;
    f.panel.SimulationSwitched(true);
    const CPoint t2 = Centre(f.panel.m_layout.m_inputTermRects[1]);
    f.panel.OnPanelLButtonDown(MK_LBUTTON, t2);
    f.panel.OnPanelLButtonUp(0, t2);
    EXPECT_EQ(f.prog.m_ioState.I[1], 1);
    EXPECT_EQ(i2->m_nValue, 1);
    f.panel.OnPanelLButtonUp(0, t2);
    EXPECT_EQ(f.prog.m_ioState.I[1], 0) << "two clicks restore the input";

    const CPoint x5 = Centre(f.panel.m_layout.m_xInputTermRects[4]);
    f.panel.OnPanelLButtonUp(0, x5);
    EXPECT_EQ(f.prog.m_ioState.X[4], 0) << "no expansion module: no expansion inputs";
    f.prog.m_sysSettings[5] = 2;
    f.panel.OnPanelLButtonUp(0, x5);
    EXPECT_EQ(f.prog.m_ioState.X[4], 1);

    f.modes.nModelCode = 72; // eight terminals: the seventh and eighth are I09 and I0A
    f.panel.LayoutPanel();   // as the view does when it takes the linked relay's model
    ASSERT_GE(f.panel.m_layout.m_inputTermRects.size(), 7u);
    f.panel.OnPanelLButtonUp(0, Centre(f.panel.m_layout.m_inputTermRects[6]));
    EXPECT_EQ(f.prog.m_ioState.I[8], 1);
    EXPECT_EQ(f.prog.m_ioState.I[6], 0);

    // In Key Pad mode without a simulation no terminals are laid out: the same point does nothing.
    f.modes = PanelModes{};
    f.panel.SimulationSwitched(false);
    f.panel.OnPanelLButtonUp(0, t2);
    EXPECT_EQ(f.prog.m_ioState.I[1], 0);
}

TEST_F(PanelKeys, AnalogSteppers) {
    CItemBase* ai = AddBlock(f.prog, BlockType::AnalogInput, "Ai01");
    f.modes.bSimulation = true;
    f.panel.SimulationSwitched(true);
    ASSERT_EQ(f.panel.m_layout.m_nAnalogInputs, 2);
    auto click = [&](int c) {
        const CPoint pt = Centre(f.panel.m_layout.m_analogCtlRects[0][c]);
        f.panel.OnPanelLButtonDown(MK_LBUTTON, pt);
        f.panel.OnPanelLButtonUp(0, pt);
    };
    float& v = f.prog.m_analogValues[1];
    struct Case {
        float from;
        int mode;
        int control;
        float to;
        int state; // the input's state afterwards, -1 unchanged
    } cases[] = {
        {0.05f, 2, 1, 0.05f, 0}, {9.95f, 3, 2, 9.96f, 1}, {9.7f, 2, 2, 9.8f, 1}, {5.0f, 0, 1, 4.0f, 0},
        {9.5f, 0, 2, 9.5f, -1},
    };
    for (const Case& c : cases) {
        v = c.from;
        f.panel.m_analogStepMode[0] = c.mode;
        f.prog.m_ioState.I[8] = 0;
        click(c.control);
        EXPECT_NEAR(v, c.to, 1e-4) << c.from;
        if (c.state >= 0) {
            EXPECT_EQ(f.prog.m_ioState.I[8], c.state) << c.from;
        }
    }
    EXPECT_NEAR(static_cast<CAinput*>(ai)->m_fValue, 9.5f, 1e-4);
    // The step button walks 1, 0.1, 0.01.
    f.panel.m_analogStepMode[0] = 0;
    click(0);
    EXPECT_EQ(f.panel.m_analogStepMode[0], 2);
    click(0);
    EXPECT_EQ(f.panel.m_analogStepMode[0], 3);
    click(0);
    EXPECT_EQ(f.panel.m_analogStepMode[0], 0);
}

TEST_F(PanelKeys, SelectHoldShowsTheHmiScreens) {
    AddHmi(f.prog, "H02", {Bytes("HELLO PANEL")});
    f.panel.OnPanelLButtonDown(MK_LBUTTON, CPoint(0, 0)); // not on a key: nothing
    EXPECT_EQ(f.host.timers.count(kTimerPanelSelectHold), 0u);
    Press(panel::kKeySelect);
    // A click that lasts less than the timer stops it; holding the key lets it fire.
    EXPECT_EQ(f.panel.m_bHmiShown, 0);
    f.panel.OnPanelLButtonDown(MK_LBUTTON, f.panel.KeyCentre(panel::kKeySelect));
    EXPECT_EQ(f.host.timers[kTimerPanelSelectHold], 25u);
    f.host.timers.erase(kTimerPanelLinkPoll);
    f.panel.OnTimer(kTimerPanelSelectHold);
    EXPECT_EQ(f.host.timers.count(kTimerPanelSelectHold), 0u);
    EXPECT_EQ(f.host.timers[kTimerPanelLinkPoll], 400u) << "the link poll's timer is set again";
    EXPECT_EQ(f.panel.m_bHmiShown, 1);
    EXPECT_EQ(f.panel.m_nCurHmi, 2);
    ExpectLine(f.panel, 0, "HELLO PANEL     ");
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_bHmiShown, 0);
    ExpectLine(f.panel, 3, "STOP WED  14 05 ");
}

TEST(PanelHmi, BlockNumbersAndTheActiveScreen) {
    EXPECT_EQ(CPanelEmulator::ParseBlockNumber("B001"), 1);
    EXPECT_EQ(CPanelEmulator::ParseBlockNumber("B120"), 120);
    EXPECT_EQ(CPanelEmulator::ParseBlockNumber("H0A"), 10);
    EXPECT_EQ(CPanelEmulator::ParseBlockNumber("H1F"), 31);
    EXPECT_EQ(CPanelEmulator::ParseBlockNumber("Hxx"), 0);
    EXPECT_EQ(CPanelEmulator::ParseBlockNumber(""), 0);

    PanelFixture f;
    for (const char* s : {"H02", "H05", "H03", "H04"})
        AddBlock(f.prog, BlockType::Hmi, s);
    for (CItemBase* p : f.prog.m_blockList.m_blocks)
        p->m_nValue = p->m_strSymbol != "H04" ? 1 : 0;
    f.panel.m_bHmiEditing = 1;
    f.panel.PickActiveHmiScreen();
    EXPECT_EQ(f.panel.m_nCurHmi, 5);
    EXPECT_EQ(f.panel.m_nHmiCount, 3);
    EXPECT_EQ(f.panel.m_bHmiEditing, 0) << "the screen changed: field selection ends";
    // Stepped by hand, the shown screen stays; a higher screen coming on replaces it; one going off ends it.
    f.panel.m_bHmiManual = 1;
    f.panel.m_nCurHmi = 3;
    for (CItemBase* p : f.prog.m_blockList.m_blocks)
        p->m_nPrevValue = p->m_nValue;
    f.panel.PickActiveHmiScreen();
    EXPECT_EQ(f.panel.m_nCurHmi, 3);
    f.prog.m_blockList.m_blocks[3]->m_nValue = 1; // H04 comes on
    f.panel.PickActiveHmiScreen();
    EXPECT_EQ(f.panel.m_nCurHmi, 4);
    for (CItemBase* p : f.prog.m_blockList.m_blocks)
        p->m_nPrevValue = p->m_nValue;
    f.prog.m_blockList.m_blocks[0]->m_nValue = 0; // H02 goes off
    f.panel.PickActiveHmiScreen();
    EXPECT_EQ(f.panel.m_bHmiManual, 0);
    EXPECT_EQ(f.panel.m_nCurHmi, 5);
}

TEST(PanelHmi, ScreenTextWordsAndFields) {
    PanelFixture f;
    CItemBase* timer = AddBlock(f.prog, BlockType::Timer, "B001");
    static_cast<CTimer*>(timer)->m_nTimerNo = 1;
    static_cast<CTimer*>(timer)->m_fPreset1 = 5.0f;
    CItemBase* dr = AddBlock(f.prog, BlockType::DataRegister, "B002");
    static_cast<CDR*>(dr)->m_nDrNo = 0x12;
    static_cast<CDR*>(dr)->m_nPreset = -42;
    AddBlock(f.prog, BlockType::Marker, "M05");
    // Row 0: text with a built-in word and an in-line timer field; row 1: the timer's parameter line; row 2:
    // the data register's parameter line; row 3: a marker field and an analog field of a damaged channel.
    AddHmi(f.prog, "H01", {{'T', 'M', 0xFF, 7, ' ', 0xF2, 'T', '0', '1', ' ', 'e', 'n', 'd'},
                           {0xF0, 'T', '0', '1', ' ', '1'},
                           {0xF0, 'D', '1', '2', ' ', '1'},
                           {'m', ':', 0xF2, 'M', '0', '5', ' ', 0xF2, 'A', '0', '9', ' ', ' ', 'z'}});
    f.panel.ShowHmiScreen(1);
    ExpectWindow(f.panel, {"TM{1216}{7} {282}T01{282}end   ",
                           " T01{308}05.00Sec   ",
                           " DR12{308}-00042    ",
                           "m:{282}M05       z  "});
    EXPECT_EQ(f.panel.m_hmiEditable[16 + 5], 1);
    EXPECT_EQ(f.panel.m_hmiEditable[32 + 7], 1) << "unsigned registers: the first digit";

    // Live: the timer's elapsed time, the marker's state word.
    f.panel.m_bPanelLive = 1;
    f.modes.bSimulation = true;
    static_cast<CTimer*>(timer)->m_fCurValue1 = 1.25f;
    f.prog.m_blockList.m_blocks[2]->m_nValue = 1;
    f.panel.ShowHmiScreen(1);
    ExpectLine(f.panel, 0, "TM{1216}{7} 01.25end   ");
    ExpectLine(f.panel, 3, "m:ON         z  ");

    // A screen that is not there leaves the cells blank.
    f.panel.ShowHmiScreen(9);
    ExpectLine(f.panel, 0, "                ");
}

// The in-line temperature and analog output fields as the HMI editor writes them (0xF2, the letter, two hex
// digits, filler): seven and six cells, the text after them in place. Offline their labels between
// placeholders; live the temperature's sign, four digits, point and tenths, and the output's dd.dd (four times
// the value for a current output), its sixth cell left blank.
TEST(PanelHmi, InlineTemperatureAndAnalogOutputFields) {
    PanelFixture f;
    AddBlock(f.prog, BlockType::TempInput, "AT01");
    CItemBase* aq = AddBlock(f.prog, BlockType::AnalogOutput, "AQ02");
    AddHmi(f.prog, "H01", {{'t', 0xF2, 'W', '0', '1', '#', '#', '#', 'x'},
                           {'q', 0xF2, 'O', '0', '2', '#', '#', 'y'},
                           {0xF2, 'W', '0', '3', '#', '#', '#', 'z'}});
    f.panel.ShowHmiScreen(1);
    ExpectLine(f.panel, 0, "t{282}AT01{282}{282}x       ");
    ExpectLine(f.panel, 1, "q{282}AQ02{282}y        ");
    ExpectLine(f.panel, 2, "       z        "); // no AT03: the field's cells stay blank

    f.modes.bSimulation = true;
    f.panel.SimulationSwitched(true);
    f.prog.m_nTempValues[1] = -123; // -12.3 degrees
    static_cast<CAQ*>(aq)->m_nCurValue = 1234; // 12.34 V
    f.panel.ShowHmiScreen(1);
    ExpectLine(f.panel, 0, "t-0012.3x       ");
    ExpectLine(f.panel, 1, "q12.34 y        ");
    f.prog.m_aqModes[1] = 1; // AQ02 a current output: 5.00 shows as 20.00 mA
    static_cast<CAQ*>(aq)->m_nCurValue = 500;
    f.panel.ShowHmiScreen(1);
    ExpectLine(f.panel, 1, "q20.00 y        ");
}

// A bit operand field is written only when a block of the operand's own type carries its name: a block of
// another type under the name (as a damaged project can hold) leaves the field blank, in-line and as a line.
TEST(PanelHmi, BitOperandFieldNeedsABlockOfItsType) {
    PanelFixture f;
    AddBlock(f.prog, BlockType::Input, "M05");
    AddBlock(f.prog, BlockType::Marker, "N03");
    AddBlock(f.prog, BlockType::NMarker, "N04");
    AddHmi(f.prog, "H01", {{'m', ':', 0xF2, 'M', '0', '5', ' ', 0xF2, 'N', '0', '3', ' ', 0xF2, 'N', '0', '4'},
                           {0xF0, 'M', '0', '5', ' ', '1'},
                           {0xF0, 'N', '0', '3', ' ', '1'},
                           {0xF0, 'N', '0', '4', ' ', '1'}});
    f.panel.ShowHmiScreen(1);
    ExpectWindow(f.panel,
                 {"m:          {282}N04", "                ", "                ", " N04{308}{282}{282}{282}        "});
}

TEST(PanelHmi, MessageScreen) {
    PanelFixture f;
    AddHmi(f.prog, "H01", {{0xF3, 'A', 'L', 'E', 'R', 'T'}, Bytes("second row")});
    f.panel.ShowHmiScreen(1);
    ExpectLine(f.panel, 0, " ALERT{279}{279}{279}{279}{279}{279}{279}{279}{279}{279}");
    f.panel.m_bPanelLive = 1;
    f.panel.ShowHmiScreen(1);
    ExpectLine(f.panel, 0, "ALARM           ");
    ExpectLine(f.panel, 1, "second row      "); // the rows after the message are still written
}

// A message row below the first one, on the screen the simulation shows: it is a message all the same. The
// message word takes the start of line 0, lines 1-3 are cleared, and the rows after it are still written.
TEST_F(PanelKeys, MessageRowBelowTheFirstWhileSimulating) {
    CHMI* hmi = AddHmi(f.prog, "H01", {Bytes("SPEED OK"), Bytes("PUMP ON"), {0xF3, 'A', 'L', 'E', 'R', 'T'},
                                       Bytes("CALL 112")});
    SimulateWithScreenOn(hmi);
    ExpectLine(f.panel, 0, "ALARM OK        ");
    ExpectLine(f.panel, 1, "                ");
    ExpectLine(f.panel, 2, "                ");
    ExpectLine(f.panel, 3, "CALL 112        ");
}

// The done-when script: while the simulation runs an HMI screen shows a timer's preset; Select chooses the
// field, Select opens it, Up/Down and Left/Right change the digits, OK writes the preset into the block (and
// its running copy), and the screen shows the new value.
TEST_F(PanelKeys, TimerPresetEditedFromTheKeysWhileSimulating) {
    CTimer* timer = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
    timer->m_nTimerNo = 1;
    timer->m_nMode = 0;
    timer->m_nTimeBase1 = 0;
    timer->m_fPreset1 = 5.0f;
    timer->m_fRunPreset1 = 5.0f;
    CHMI* hmi = AddHmi(f.prog, "H01", {Bytes("PRESET"), {0xF0, 'T', '0', '1', ' ', '1'}});
    SimulateWithScreenOn(hmi);
    ExpectLine(f.panel, 1, " T01{308}05.00Sec   ");

    Press(panel::kKeySelect); // field selection
    EXPECT_EQ(f.panel.m_bHmiEditing, 1);
    EXPECT_EQ(f.panel.m_nPanelCursor, 16 + 5);
    Press(panel::kKeySelect); // value edit
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 1);
    Press(panel::kKeyUp);    // 0 -> 1
    Press(panel::kKeyRight); // column 6
    Press(panel::kKeyUp);
    Press(panel::kKeyUp);    // 5 -> 7
    Press(panel::kKeyRight); // over the point to column 8
    EXPECT_EQ(f.panel.m_nPanelCursor, 16 + 8);
    Press(panel::kKeyDown);  // 0 -> 9
    f.panel.OnLiveStep();    // a scan meanwhile keeps the edited line
    ExpectLine(f.panel, 1, " T01{308}17.90Sec   ");
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
    EXPECT_NEAR(timer->m_fPreset1, 17.9f, 1e-4);
    EXPECT_NEAR(timer->m_fRunPreset1, 17.9f, 1e-4);
    ASSERT_EQ(f.host.unlinked.size(), 1u);
    EXPECT_EQ(f.host.unlinked[0].first, "B001");
    EXPECT_EQ(f.host.unlinked[0].second, 2) << "a mode-0 timer's preset pin";
    EXPECT_GE(f.host.modified, 1);
    f.panel.OnLiveStep();
    ExpectLine(f.panel, 1, " T01{308}17.90Sec   ");

    // Back during a value edit drops the typed digits.
    Press(panel::kKeySelect);
    Press(panel::kKeyUp);
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
    EXPECT_NEAR(timer->m_fPreset1, 17.9f, 1e-4);
    ExpectLine(f.panel, 1, " T01{308}17.90Sec   ");
}

// Set-up page 1 edited from the keys: Select loads the stored values, Up and Down step the digit under the
// cursor within its range, OK stores them (station number, system settings) and marks the document; Back
// instead drops them.
TEST_F(PanelKeys, SetupPageEditedAndCommitted) {
    f.prog.m_sysSettings[0] = 3;
    Press(panel::kKeyBack);
    for (int i = 0; i < 7; ++i)
        Press(panel::kKeyDown);
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 8);
    ASSERT_EQ(f.panel.m_nPanelCursor, 14) << "the page opens on the station number's units";
    f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
    f.panel.m_nPanelCursor = 13;
    f.panel.m_nPanelCursorGlyph = f.panel.m_lcd.At(13);
    Press(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 10);
    Press(panel::kKeyDown); // station tens 0 -> 9
    ExpectLine(f.panel, 0, "STATION ID   91 ");
    // Back drops the digits.
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    ExpectLine(f.panel, 0, "STATION ID   01 ");
    Press(panel::kKeySelect);
    Press(panel::kKeyUp); // tens 0 -> 1
    f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
    f.panel.m_nPanelCursor = 30; // setting 0: 3 wraps to 1
    Press(panel::kKeyUp);
    ExpectLine(f.panel, 1, "DISPLAY       {325} ");
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.modes.nStationId, 11);
    EXPECT_EQ(f.prog.m_sysSettings[0], 1);
    EXPECT_GE(f.host.modified, 1);
    // Browsing Down from the last line opens page 2 at cell 14; page 3 stops at cell 46.
    f.panel.m_nPanelCursor = 62;
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nSetupPage, 2);
    EXPECT_EQ(f.panel.m_nPanelCursor, 14);
    for (int i = 0; i < 8; ++i)
        Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nSetupPage, 3);
    EXPECT_EQ(f.panel.m_nPanelCursor, 46);
}

// Set-up page 2 holds system setting 5 in cell 14, 4 in cell 30, 3 in cell 46 and 6 in cell 62: Select loads
// them there, OK stores them back from there. Each case gives one of the three on/off settings 1.
TEST_F(PanelKeys, SetupPageTwoFieldOrder) {
    struct Case {
        int s5, s4, s3, s6;
    };
    for (const Case& c : {Case{2, 1, 0, 0}, Case{1, 0, 1, 0}, Case{3, 0, 0, 1}}) {
        int* sys = f.prog.m_sysSettings;
        sys[5] = c.s5, sys[4] = c.s4, sys[3] = c.s3, sys[6] = c.s6;
        f.panel.m_nPanelLevel = 1;
        f.panel.m_nPanelEditMode = -1;
        Press(panel::kKeyBack);
        ASSERT_EQ(f.panel.m_nPanelLevel, 2);
        f.panel.m_nPanelCursor = 0;
        for (int i = 0; i < 7; ++i)
            Press(panel::kKeyDown);
        Press(panel::kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, 8);
        f.panel.m_nPanelCursor = 62;
        Press(panel::kKeyDown);
        ASSERT_EQ(f.panel.m_nSetupPage, 2);
        Press(panel::kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
        EXPECT_EQ(f.panel.m_editDigits[14], c.s5);
        EXPECT_EQ(f.panel.m_editDigits[30], c.s4);
        EXPECT_EQ(f.panel.m_editDigits[46], c.s3);
        EXPECT_EQ(f.panel.m_editDigits[62], c.s6);
        Press(panel::kKeyOk);
        EXPECT_EQ(sys[5], c.s5);
        EXPECT_EQ(sys[4], c.s4);
        EXPECT_EQ(sys[3], c.s3);
        EXPECT_EQ(sys[6], c.s6);
        Press(panel::kKeyBack);
        Press(panel::kKeyBack);
    }
}

// The set-up entry opens on the page last shown; Back from the set-up page makes the next opening start on
// page 1. Page 3 left by FBD (no Back) is page 3 again after Key Pad; left by Back it is page 1.
TEST(PanelSetupPage, OpensOnThePageLastShownUnlessLeftByBack) {
    PanelFixture f;
    OpenMenuLine(f.panel, 7);
    ASSERT_EQ(f.panel.m_nPanelMenu, 8);
    for (int i = 0; i < 8; ++i)
        f.panel.PressKey(panel::kKeyDown);
    ASSERT_EQ(f.panel.m_nSetupPage, 3);
    f.panel.LeaveKeyPad();
    OpenMenuLine(f.panel, 7);
    ASSERT_EQ(f.panel.m_nPanelMenu, 8);
    EXPECT_EQ(f.panel.m_nSetupPage, 3);
    EXPECT_EQ(f.panel.m_nPanelCursor, 14);
    f.panel.PressKey(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelCursor, 112) << "the main menu, on the set-up entry's line";
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nSetupPage, 1);
}

// Set-up page 3's last line shows system setting 8 while the page's digits are edited, and OK stores what it
// shows: Select loads it with the page's other values, so the digit set-up page 1's edit left in that entry
// (its setting 1) never reaches setting 8.
TEST(PanelSetupPage, PageThreeEditKeepsSettingEight) {
    PanelFixture f;
    int* sys = f.prog.m_sysSettings;
    sys[1] = 1;
    sys[8] = 5;
    OpenMenuLine(f.panel, 7);
    ASSERT_EQ(f.panel.m_nPanelMenu, 8);
    f.panel.PressKey(panel::kKeySelect); // page 1's digits
    ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
    f.panel.PressKey(panel::kKeyBack);
    for (int i = 0; i < 8; ++i)
        f.panel.PressKey(panel::kKeyDown);
    ASSERT_EQ(f.panel.m_nSetupPage, 3);
    f.panel.PressKey(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
    EXPECT_EQ(FieldText(f.panel, 46, 1), "5");
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(sys[8], 5);
    EXPECT_EQ(sys[1], 1);
}

// OK on the main menu's "INIT OPTION" line (line 12, Key Pad) opens the option page: the chosen line marked
// in column 13, the cursor on it; Up and Down move between the two choices and OK takes the cursor's one and
// returns to line 12. A password refuses the page; with the second capacity file the data-register entry
// opens nothing.
TEST_F(PanelKeys, OptionPageAndTheDataRegisterEntry) {
    Press(panel::kKeyBack);
    for (int i = 0; i < 12; ++i)
        Press(panel::kKeyDown);
    ASSERT_EQ(f.panel.m_nPanelCursor, 192);
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 13);
    EXPECT_EQ(FieldText(f.panel, 0, 11), "INIT OPTION");
    EXPECT_EQ(f.panel.m_nPanelCursor, 48);
    EXPECT_EQ(f.panel.m_lcd[61], panel::kGlyphSetMark);
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nPanelCursor, 32);
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bPanelOption13, 1);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nPanelCursor, 192);
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 13);
    EXPECT_EQ(f.panel.m_nPanelCursor, 32);
    EXPECT_EQ(f.panel.m_lcd[45], panel::kGlyphSetMark);
    Press(panel::kKeyDown);
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bPanelOption13, 0);

    f.prog.m_nPassword = 0x1234;
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0) << "refused while a password is set";
    f.prog.m_nPassword = 0;
    f.panel.OnTimer(kTimerPanelReturn); // the main menu again

    f.modes.bUseTyp2 = true;
    f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
    f.panel.m_nPanelCursor = 48; // the data-register line
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    f.modes.bUseTyp2 = false;
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelMenu, 4);
}

TEST_F(PanelKeys, AnalogPageOffsetsStayWithinFifty) {
    f.prog.m_analogGain[0] = 123;
    Press(panel::kKeyBack);
    for (int i = 0; i < 9; ++i)
        Press(panel::kKeyDown);
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 10);
    Press(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 10);
    // Offset of input 1: sign positive, tens up to 5, units then held at 0.
    f.panel.m_nPanelCursor = 27;
    Press(panel::kKeyUp);
    f.panel.m_nPanelCursor = 28;
    for (int i = 0; i < 5; ++i)
        Press(panel::kKeyUp);
    f.panel.m_nPanelCursor = 29;
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_editDigits[28], 5);
    EXPECT_EQ(f.panel.m_editDigits[29], 0) << "50 is the largest offset";
    f.panel.m_nPanelCursor = 28;
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_editDigits[28], 0) << "the tens wrap above 5";
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_editDigits[28], 5);
    f.panel.m_nPanelCursor = 13;
    Press(panel::kKeyDown); // gain units 3 -> 2
    Press(panel::kKeyOk);
    EXPECT_EQ(f.prog.m_analogGain[0], 122);
    EXPECT_EQ(f.prog.m_analogOffset[0], 50);
    EXPECT_EQ(f.prog.m_analogOffsetPos[0], 1);
    ExpectLine(f.panel, 0, "A01{308}GAIN  :122  ");
    ExpectLine(f.panel, 1, "  OFFSET  :{290}50  ");
    // Browsing off the bottom shows the next pair.
    f.panel.m_nPanelCursor = 59;
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_bAnalogPage2, 1);
    ExpectLine(f.panel, 0, "A03{308}GAIN  :010  ");
}

// The painter draws every layout into a bitmap, with or without the library's pictures (a test has none):
// Key Pad and live, small, large and add-on pictures, expansion modules, a pressed key and control.
TEST(PanelPainting, EveryLayoutDrawsWithoutThePictures) {
    for (int code : {0, 0x02, 0x10, 0x18, 72, 1}) {
        for (bool live : {false, true}) {
            PanelFixture f;
            f.modes.nModelCode = code;
            f.modes.bSimulation = live;
            f.prog.m_sysSettings[5] = 3;
            f.panel.EnterKeyPad();
            f.panel.m_nPanelHotKey = 3;
            f.panel.m_bPanelKeyDown = 1;
            f.panel.m_nAnalogCtlHit = live && !(code & 0x08) ? 2 : -1;
            f.panel.m_lcd.Put(62, panel::kGlyphWord16);
            f.panel.m_lcd.Put(63, 250); // an index no table has
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            CBitmap bitmap;
            bitmap.CreateCompatibleBitmap(&dc, 1021, 650);
            CBitmap* pOld = dc.SelectObject(&bitmap);
            f.panel.DrawPanel(&dc);
            f.panel.OnTimer(kTimerPanelBlink);
            f.panel.DrawPanel(&dc);
            EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 255, 255)) << "the white back buffer, code " << code;
            dc.SelectObject(pOld);
            EXPECT_EQ(f.panel.m_nLayoutCode, code);
            EXPECT_EQ(f.panel.m_layout.m_bLive, live);
        }
    }
}

// The right button toggles key-hold only where the keys have an alternative action.
TEST_F(PanelKeys, KeyHoldOnlyWhereKeysHaveASecondAction) {
    f.panel.OnPanelRButtonDown();
    EXPECT_EQ(f.panel.m_bKeyHold, 1) << "status screen";
    f.panel.OnPanelRButtonDown();
    EXPECT_EQ(f.panel.m_bKeyHold, 0);
    f.panel.m_bHmiShown = 1;
    f.panel.OnPanelRButtonDown();
    EXPECT_EQ(f.panel.m_bKeyHold, 0) << "an HMI screen with the keys not as inputs";
    f.panel.m_bHmiShown = 0;
    Press(panel::kKeyBack); // main menu
    f.panel.OnPanelRButtonDown();
    EXPECT_EQ(f.panel.m_bKeyHold, 0);
    for (int i = 0; i < 3; ++i)
        Press(panel::kKeyDown);
    Press(panel::kKeyOk); // the data-register list
    ASSERT_EQ(f.panel.m_nPanelMenu, 4);
    f.panel.OnPanelRButtonDown();
    EXPECT_EQ(f.panel.m_bKeyHold, 1);
    // Back does nothing in key-hold mode.
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelMenu, 4);
}

TEST(PanelHmi, WholeLineAnalogFields) {
    PanelFixture f;
    CAQ* aq = static_cast<CAQ*>(AddBlock(f.prog, BlockType::AnalogOutput, "AQ02"));
    aq->m_nParam = 250;
    f.prog.m_aqModes[1] = 1; // a current output: x 4
    AddBlock(f.prog, BlockType::TempInput, "AT01");
    f.prog.m_nTempValues[1] = -123;
    CAnalogCompare* g = static_cast<CAnalogCompare*>(AddBlock(f.prog, BlockType::Comparator, "B001"));
    g->m_nBlockNo = 3;
    g->m_fPreValue1 = 1.25f;
    AddHmi(f.prog, "H01", {{0xF0, 'O', '0', '2', ' ', '1'},
                           {0xF1, 'O', '0', '2', ' ', '1'},
                           {0xF1, 'W', '0', '1', ' ', '1'},
                           {0xF0, 'G', '0', '3', ' ', '1'}});
    f.panel.ShowHmiScreen(1);
    ExpectWindow(f.panel, {" AQ02{308}10.00mA   ",
                           " AQ02{308}{282}{282}.{282}{282}mA   ",
                           " AT01{308}{282}{282}{282}{282}{282}.{282}{3020}C ",
                           " G03{308}01.25V x   "});
    EXPECT_EQ(f.panel.m_hmiEditable[6], 1);
    EXPECT_EQ(f.panel.m_hmiEditable[48 + 5], 1);
    f.panel.m_bPanelLive = 1;
    f.modes.bSimulation = true;
    aq->m_nCurValue = 100;
    f.panel.ShowHmiScreen(1);
    ExpectLine(f.panel, 1, " AQ02{308}04.00mA   ");
    ExpectLine(f.panel, 2, " AT01{308}-0012.3{3020}C ");
}

// Run/stop and clear program: two-choice pages; OK on the first choice acts, on the second only returns.
TEST_F(PanelKeys, RunStopAndClearProgramPages) {
    Press(panel::kKeyBack);
    Press(panel::kKeyDown);
    Press(panel::kKeyDown);
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 3);
    ExpectWindow(f.panel, {"RUN PROG.       ",
                           "                ",
                           "{309}YES            ",
                           " NO             "});
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nPanelCursor, 48);
    Press(panel::kKeyOk); // No: back to the menu, nothing run
    EXPECT_TRUE(f.host.runStops.empty());
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nPanelCursor, 32);
    Press(panel::kKeyOk);
    Press(panel::kKeyOk); // Yes: the simulation starts, the live menu shows
    ASSERT_EQ(f.host.runStops.size(), 1u);
    EXPECT_FALSE(f.host.runStops[0]);
    EXPECT_EQ(f.panel.m_bPanelLive, 1);
    ExpectLine(f.panel, 2, " STOP           ");
    Press(panel::kKeyOk);
    ExpectLine(f.panel, 0, "STOP PROG.      ");
    Press(panel::kKeyOk);
    ASSERT_EQ(f.host.runStops.size(), 2u);
    EXPECT_TRUE(f.host.runStops[1]);

    // Clear program, in Key Pad mode only; refused while a password protects the program. The view ends the
    // simulation that Stop asked for, and the panel shows the main menu from its first line. After the notice
    // the menu is back as it was: the cursor on the clear-program entry (line 4), the window from line 1.
    f.panel.SimulationSwitched(false);
    ASSERT_EQ(f.panel.m_nPanelLevel, 2);
    ASSERT_EQ(f.panel.m_nPanelCursor, 0);
    for (int i = 0; i < 4; ++i)
        Press(panel::kKeyDown);
    f.prog.m_nPassword = 0x1234;
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bReturnPending, 1);
    f.panel.OnTimer(kTimerPanelReturn);
    EXPECT_EQ(f.panel.m_nPanelCursor, 64);
    EXPECT_EQ(f.panel.m_nLcdTopLine, 1);
    f.prog.m_nPassword = 0;
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 5);
    ExpectLine(f.panel, 0, "CLEAR PROG      ");
    Press(panel::kKeyOk);
    EXPECT_EQ(f.host.clears, 1);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nPanelCursor, 64);
}

// The run/stop question shows its pointer on the confirming line as soon as it opens, in the blink's phase of
// that moment: the menu mark in the off phase, the block cursor in the on phase.
TEST_F(PanelKeys, RunStopPageOpensWithItsPointerShown) {
    for (int blinkOn : {0, 1}) {
        SCOPED_TRACE(blinkOn ? "blink on" : "blink off");
        Press(panel::kKeyBack);
        ASSERT_EQ(f.panel.m_nPanelMenu, 0);
        Press(panel::kKeyDown);
        Press(panel::kKeyDown);
        if (f.panel.m_bPanelBlink != blinkOn)
            f.panel.OnTimer(kTimerPanelBlink);
        ASSERT_EQ(f.panel.m_bPanelBlink, blinkOn);
        Press(panel::kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, 3);
        EXPECT_EQ(f.panel.m_nPanelCursor, 32);
        EXPECT_EQ(f.panel.m_lcd[32], blinkOn ? 506 : 309);
        EXPECT_EQ(f.panel.m_nPanelCursorGlyph, 309);
        EXPECT_EQ(f.panel.m_lcd[48], kGlyphBlank) << "the refusing line carries no pointer";
        Press(panel::kKeyBack); // back to the main menu, then to the status screen
        Press(panel::kKeyBack);
        ASSERT_EQ(f.panel.m_nPanelLevel, 1);
    }
}

// While simulating, a marker field of an HMI screen is switched from the keys: Select chooses it and opens it,
// Up toggles the shown word, OK sets the marker (block and state table) and marks the project modified, as every
// HMI field's OK does; Back instead keeps the marker and marks nothing.
TEST_F(PanelKeys, MarkerFieldSwitchedFromTheKeys) {
    CItemBase* m5 = AddBlock(f.prog, BlockType::Marker, "M05");
    CHMI* hmi = AddHmi(f.prog, "H01", {{'P', 'u', 'm', 'p', ' ', 0xF2, 'M', '0', '5', ' '}});
    hmi->m_nValue = 1;
    f.modes.bSimulation = true;
    f.panel.SimulationSwitched(true);
    f.panel.OnLiveStep();
    ExpectLine(f.panel, 0, "Pump OFF        ");
    Press(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelCursor, 5);
    Press(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
    Press(panel::kKeyUp);
    ExpectLine(f.panel, 0, "Pump ON         ");
    f.panel.OnLiveStep(); // a scan keeps the edited word
    ExpectLine(f.panel, 0, "Pump ON         ");
    EXPECT_EQ(m5->m_nValue, 0);
    const int modified = f.host.modified;
    Press(panel::kKeyOk);
    EXPECT_EQ(m5->m_nValue, 1);
    EXPECT_EQ(f.prog.m_ioState.M[4], 1);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
    EXPECT_EQ(f.host.modified, modified + 1) << "the OK marks the project modified";
    ExpectLine(f.panel, 0, "Pump ON         ");
    Press(panel::kKeySelect);
    Press(panel::kKeyDown);
    Press(panel::kKeyBack);
    EXPECT_EQ(m5->m_nValue, 1);
    EXPECT_EQ(f.host.modified, modified + 1) << "Back marks nothing";
    ExpectLine(f.panel, 0, "Pump ON         ");
}

// A marker field on a text line is switched by Up and Down whatever the line's own text says: the letters of
// a label where a parameter line keeps its operand ("VALVE" from column 6, a 'B' in column 5) or its
// clock-switch letter ('R' in column 1) are only text here. Each marker goes from OFF to ON and OK sets it.
TEST_F(PanelKeys, MarkerFieldSwitchedWhateverTheLabelBesideIt) {
    struct Row {
        const char* label; // the text before the field, which starts right after it
        int field;         // the field's column
    };
    const Row rows[] = {
        {"TANK  VALVE ", 12}, // 'V' in column 6, as an operand V01 on a timer's line
        {"HEAT  TOP ", 10},   // 'T' in column 6, as AT01
        {"FLOW  AUTO", 10},   // 'A' in column 6
        {"LOW  BAY ", 9},     // 'B' in column 5, as a block name B001
        {"PRESS ", 6},        // 'R' in column 1, as a clock switch's line
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        PanelFixture g;
        CItemBase* m5 = AddBlock(g.prog, BlockType::Marker, "M05");
        std::vector<unsigned char> text(row.label, row.label + std::strlen(row.label));
        for (unsigned char b : {0xF2, int{'M'}, int{'0'}, int{'5'}})
            text.push_back(b);
        AddHmi(g.prog, "H01", {text})->m_nValue = 1;
        g.panel.EnterKeyPad();
        g.modes.bSimulation = true;
        g.panel.SimulationSwitched(true);
        g.panel.OnLiveStep();
        const std::string off = std::string(row.label) + "OFF" + std::string(16 - row.field - 3, ' ');
        ExpectLine(g.panel, 0, off);
        g.panel.PressKey(panel::kKeySelect);
        ASSERT_EQ(g.panel.m_nPanelCursor, row.field);
        g.panel.PressKey(panel::kKeySelect);
        ASSERT_EQ(g.panel.m_bHmiValueEdit, 1);
        g.panel.PressKey(panel::kKeyUp);
        EXPECT_EQ(g.panel.m_nHmiOnOff, 1);
        g.panel.m_lcd.Put(g.panel.m_nPanelCursor, g.panel.m_nPanelCursorGlyph);
        ExpectLine(g.panel, 0, std::string(row.label) + "ON " + std::string(16 - row.field - 3, ' '));
        g.panel.PressKey(panel::kKeyOk);
        EXPECT_EQ(m5->m_nValue, 1);
        EXPECT_EQ(g.prog.m_ioState.M[4], 1);
        g.panel.PressKey(panel::kKeySelect);
        g.panel.PressKey(panel::kKeySelect);
        g.panel.PressKey(panel::kKeyDown);
        g.panel.PressKey(panel::kKeyOk);
        EXPECT_EQ(m5->m_nValue, 0);
    }
}

// While a marker field's word is being switched, the scan still rewrites the rest of its text line: a timer
// field beside the marker goes on counting (01.25, then 03.50) while the edited word stays.
TEST_F(PanelKeys, MarkerEditLeavesTheLinesOtherFieldsLive) {
    AddBlock(f.prog, BlockType::Marker, "M05");
    CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
    t->m_nTimerNo = 1;
    t->m_nTimeBase1 = 0;
    t->m_fCurValue1 = 1.25f;
    CHMI* hmi = AddHmi(f.prog, "H01", {{0xF2, 'M', '0', '5', ' ', 0xF2, 'T', '0', '1', ' ', ' ', 's'}});
    hmi->m_nValue = 1;
    f.modes.bSimulation = true;
    f.panel.SimulationSwitched(true);
    f.panel.OnLiveStep();
    ExpectLine(f.panel, 0, "OFF  01.25 s    ");
    Press(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelCursor, 0);
    Press(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
    Press(panel::kKeyUp);
    t->m_fCurValue1 = 3.5f;
    f.panel.OnLiveStep();
    ExpectLine(f.panel, 0, "ON   03.50 s    ");
}

// The cursor: the hand over a key (and over terminals while simulating), key-hold's own cursor, else the arrow;
// a move with the button held over a key keeps it drawn pressed.
TEST_F(PanelKeys, CursorsOverThePanel) {
    const CPoint ok = f.panel.KeyCentre(panel::kKeyOk);
    f.panel.OnPanelMouseMove(0, ok);
    EXPECT_EQ(f.host.cursor, kPanelCursorHand);
    EXPECT_EQ(f.panel.m_nPanelHotKey, panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bPanelKeyDown, 0);
    f.panel.OnPanelMouseMove(MK_LBUTTON, ok);
    EXPECT_EQ(f.panel.m_bPanelKeyDown, 1);
    f.panel.OnPanelMouseMove(0, CPoint(1, 1));
    EXPECT_EQ(f.host.cursor, kPanelCursorArrow);
    EXPECT_EQ(f.panel.m_nPanelHotKey, -1);
    f.modes.bSimulation = true;
    f.panel.SimulationSwitched(true);
    const RECT& t = f.panel.m_layout.m_inputTermRects[0];
    f.panel.OnPanelMouseMove(0, CPoint((t.left + t.right) / 2, (t.top + t.bottom) / 2));
    EXPECT_EQ(f.host.cursor, kPanelCursorHand);
    f.panel.OnPanelRButtonDown();
    EXPECT_EQ(f.host.cursor, kPanelCursorKeyHold);
    f.panel.OnPanelMouseMove(0, CPoint(1, 1));
    EXPECT_EQ(f.host.cursor, kPanelCursorKeyHold);
}

// The cursor after a key is released follows the key-hold mode the key left: OK in key-hold mode at the status
// screen opens the clock page and ends key-hold, so the hand shows over the key, not key-hold's cursor; a key
// released while key-hold stays on (Back does nothing then) keeps key-hold's cursor.
TEST_F(PanelKeys, CursorAfterAKeyFollowsTheKeyHoldItLeft) {
    ASSERT_EQ(f.panel.m_nPanelLevel, 1);
    f.panel.OnPanelRButtonDown();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    EXPECT_EQ(f.host.cursor, kPanelCursorKeyHold);
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_bQuickClock, 1);
    ASSERT_EQ(f.panel.m_bKeyHold, 0);
    EXPECT_EQ(f.host.cursor, kPanelCursorHand);
}

// While the relay is monitored, a marker switched on an HMI screen (shown by holding Select) is forced on the
// relay as well; while simulating nothing is sent.
TEST_F(PanelKeys, MarkerFieldForcedOnAMonitoredRelay) {
    struct Case {
        bool bMonitoring;
        size_t nForced;
    };
    for (const Case c : {Case{true, 1u}, Case{false, 0u}}) {
        PanelFixture g;
        CItemBase* m5 = AddBlock(g.prog, BlockType::Marker, "M05");
        AddHmi(g.prog, "H01", {{'P', 'u', 'm', 'p', ' ', 0xF2, 'M', '0', '5', ' '}});
        g.modes.bMonitoring = c.bMonitoring;
        g.modes.bSimulation = !c.bMonitoring;
        if (c.bMonitoring)
            g.panel.MonitorSwitchedOn();
        else
            g.panel.SimulationSwitched(true);
        g.panel.m_bHmiShown = 1;
        g.panel.m_nCurHmi = 1;
        g.panel.ShowHmiScreen(1);
        g.panel.PressKey(panel::kKeySelect); // the marker field
        ASSERT_EQ(g.panel.m_nPanelCursor, 5);
        g.panel.PressKey(panel::kKeySelect); // its value edit
        ASSERT_EQ(g.panel.m_bHmiValueEdit, 1);
        g.panel.PressKey(panel::kKeyUp);
        g.panel.PressKey(panel::kKeyOk);
        EXPECT_EQ(m5->m_nValue, 1);
        ASSERT_EQ(g.host.forced.size(), c.nForced) << "monitoring " << c.bMonitoring;
        if (c.nForced) {
            EXPECT_EQ(g.host.forced[0].first, CString("M05"));
            EXPECT_EQ(g.host.forced[0].second, 1);
        }
    }
}

namespace {

// A parameter menu of three blocks by number: a timer, a PID (two pages) and a counter.
struct ParamList {
    CItemBase* timer;
    CItemBase* pid;
    CItemBase* counter;
};

ParamList AddParamBlocks(CFbdProgram& prog) {
    ParamList l{};
    l.timer = AddBlock(prog, BlockType::Timer, "B001");
    CPID* d = static_cast<CPID*>(AddBlock(prog, BlockType::Pid, "B002"));
    d->m_nSV = 100, d->m_nPV = 50, d->m_nTs = 150, d->m_nKp = 250, d->m_nTi = 123, d->m_nTd = 5;
    l.pid = d;
    l.counter = AddBlock(prog, BlockType::Counter, "B003");
    return l;
}

} // namespace

// Key-hold Up on the block's name takes the next block of the parameter list (after the last the first), Down
// the previous one (before the first the last); away from the name, and without key-hold, they do not.
TEST_F(PanelKeys, KeyHoldUpAndDownOnTheNameStepTheBlocks) {
    const ParamList l = AddParamBlocks(f.prog);
    f.panel.OpenParameterList();
    ASSERT_EQ(f.panel.m_pPanelBlock, l.timer);
    f.panel.OnPanelRButtonDown();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_pPanelBlock, l.counter) << "before the first: the last";
    EXPECT_EQ(f.panel.m_nPanelCursor, 0);
    ExpectLine(f.panel, 0, "B003         C00");
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_pPanelBlock, l.timer) << "after the last: the first";
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_pPanelBlock, l.pid);
    EXPECT_EQ(f.panel.m_nPanelCursor, 0);
    // Off the name nothing steps.
    f.panel.OnPanelRButtonDown();
    ASSERT_EQ(f.panel.m_bKeyHold, 0);
    Press(panel::kKeyDown);
    ASSERT_NE(f.panel.m_nPanelCursor, 0);
    const int cursor = f.panel.m_nPanelCursor;
    f.panel.OnPanelRButtonDown();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_pPanelBlock, l.pid);
    EXPECT_EQ(f.panel.m_nPanelCursor, cursor);
}

// Key-hold Left and Right turn a two-page screen: to the second page the name line's cursor goes to cell 21;
// back to the first page Left takes it to the name, Right to cell 21; the block stays. The keys request no
// repaint of their own (the blink timer's next tick draws the page).
TEST_F(PanelKeys, KeyHoldLeftAndRightTurnTheTwoPageScreens) {
    const ParamList l = AddParamBlocks(f.prog);
    f.panel.OpenParameterList();
    Press(panel::kKeyRight); // the PID
    ASSERT_EQ(f.panel.m_pPanelBlock, l.pid);
    ASSERT_EQ(f.panel.m_lcd[63], kGlyphPageFirst);
    ASSERT_EQ(f.panel.m_nPanelCursor, 0);
    f.panel.OnPanelRButtonDown();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);

    const struct {
        int key;
        int cursorBefore;
        int page;   // cell 63 after the key
        int cursor; // after the key
    } steps[] = {
        {panel::kKeyRight, 0, kGlyphPageSecond, 21},
        {panel::kKeyLeft, 0, kGlyphPageFirst, 0}, // the name line, back to page 1
        {panel::kKeyLeft, 0, kGlyphPageSecond, 21},
        {panel::kKeyRight, 0, kGlyphPageFirst, 21},
        {panel::kKeyRight, 37, kGlyphPageSecond, 37}, // off the name line the cursor stays on its field
    };
    for (const auto& s : steps) {
        f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
        f.panel.m_nPanelCursor = s.cursorBefore;
        f.panel.m_nPanelCursorGlyph = f.panel.m_lcd[s.cursorBefore];
        const int repaints = f.host.repaints;
        if (s.key == panel::kKeyLeft)
            f.panel.OnPanelLeftKey();
        else
            f.panel.OnPanelRightKey();
        EXPECT_EQ(f.host.repaints, repaints) << "the key asks for no repaint; the blink timer draws the page";
        EXPECT_EQ(f.panel.m_pPanelBlock, l.pid);
        EXPECT_EQ(f.panel.m_lcd[63], s.page) << "key " << s.key << " from " << s.cursorBefore;
        EXPECT_EQ(f.panel.m_nPanelCursor, s.cursor) << "key " << s.key << " from " << s.cursorBefore;
        EXPECT_EQ(f.panel.m_nPanelCursorGlyph, f.panel.m_lcd[s.cursor]);
    }
    ExpectLine(f.panel, 1, " Kp{308} 00250      ");
}

// Without key-hold, Left and Right on the name step the blocks: Right opens the next one on its first page,
// Left keeps the page the screen showed.
TEST_F(PanelKeys, LeftKeepsThePageRightOpensTheFirst) {
    CItemBase* first = AddBlock(f.prog, BlockType::Pid, "B001");
    CItemBase* second = AddBlock(f.prog, BlockType::Pid, "B002");
    f.panel.OpenParameterList();
    ASSERT_EQ(f.panel.m_pPanelBlock, first);
    f.panel.m_lcd.Put(63, kGlyphPageSecond);
    Press(panel::kKeyLeft); // before the first: the last, on the page shown before
    EXPECT_EQ(f.panel.m_pPanelBlock, second);
    EXPECT_EQ(f.panel.m_lcd[63], kGlyphPageSecond);
    EXPECT_EQ(panel::CharFromGlyph(f.panel.m_lcd[17]), 'K') << "the second page's first line";
    Press(panel::kKeyRight); // after the last: the first, on its first page
    EXPECT_EQ(f.panel.m_pPanelBlock, first);
    EXPECT_EQ(f.panel.m_lcd[63], kGlyphPageFirst);
    EXPECT_EQ(panel::CharFromGlyph(f.panel.m_lcd[17]), 'S') << "the first page's first line";
}

// While the arrow keys are the relay's inputs, Left and Right turn the units of status pages 7 and 8 only in
// key-hold mode.
TEST_F(PanelKeys, UnitsTurnInKeyHoldWhileTheKeysAreInputs) {
    f.prog.m_sysSettings[6] = 1;
    f.panel.m_nPanelPage = 7;
    Press(panel::kKeyLeft);
    EXPECT_EQ(f.panel.m_bAnalogShowMa, 0);
    f.panel.OnPanelRButtonDown();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    Press(panel::kKeyLeft);
    EXPECT_EQ(f.panel.m_bAnalogShowMa, 1);
    f.panel.m_nPanelPage = 8;
    Press(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_bTempShowF, 1);
    // Key-hold with the keys not as inputs: only the second actions, none on a status page.
    f.prog.m_sysSettings[6] = 0;
    Press(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_bTempShowF, 1);
}

// On the live panel the summer-time page is written again at every paint: a rule changed since it opened (by
// a Read of the relay's settings) shows at the next blink, the second rule's numbers too.
TEST(PanelPainting, LiveSummerTimePageFollowsTheRuleAtEachPaint) {
    PanelFixture f;
    f.modes.bSimulation = true; // the running relay's panel
    f.prog.m_nDstMode = 0;
    f.panel.EnterKeyPad();
    f.panel.PressKey(panel::kKeyBack);
    for (int i = 0; i < 5; ++i)
        f.panel.PressKey(panel::kKeyDown);
    f.panel.PressKey(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 6);
    f.panel.PressKey(panel::kKeyDown); // the summer/winter-time page
    ASSERT_NE(f.panel.m_lcd[12], 333);
    EXPECT_EQ(f.panel.WindowText()[1].rfind("NO", 0), 0u) << f.panel.WindowText()[1];
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 1021, 650);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    for (int rule : {1, 2}) {
        SCOPED_TRACE(rule);
        f.prog.m_nDstMode = rule;
        f.panel.OnTimer(kTimerPanelBlink);
        f.panel.DrawPanel(&dc);
        // The rule's word (the cursor's cell, 21, aside).
        const char* word = rule == 1 ? "EUR" : "USA";
        EXPECT_EQ(f.panel.WindowText()[1].rfind(word, 0), 0u) << f.panel.WindowText()[1];
        const int month = f.prog.m_dstRules[rule - 1][0] % 100; // the begin month at cells 41-42
        EXPECT_EQ(f.panel.m_lcd[41], panel::kGlyphDigit0 + month / 10);
        EXPECT_EQ(f.panel.m_lcd[42], panel::kGlyphDigit0 + month % 10);
    }
    dc.SelectObject(pOld);
}

// While the simulation runs with HMI screens enabled, Up and Down walk the screens and, past them, the status
// pages in the order screen 1, 40 (page 0), 39 (page 1) ...; with one screen enabled Up is no hand stepping,
// Down is.
TEST(PanelHmi, UpAndDownWalkPastTheScreensToTheStatusPages) {
    PanelFixture f;
    CHMI* h1 = AddHmi(f.prog, "H01", {Bytes("FIRST SCREEN")});
    AddHmi(f.prog, "H02", {Bytes("SECOND SCREEN")});
    f.modes.bSimulation = true;
    f.panel.EnterKeyPad();
    h1->m_nValue = 1; // H01's enable is on
    f.panel.OnLiveStep();
    ASSERT_EQ(f.panel.m_nHmiCount, 1);
    ASSERT_EQ(f.panel.m_nCurHmi, 1);
    ExpectLine(f.panel, 0, "FIRST SCREEN    ");
    f.panel.PressKey(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nCurHmi, 40);
    EXPECT_EQ(f.panel.m_bHmiManual, 0) << "one screen enabled: Up is no hand stepping";
    ExpectLine(f.panel, 2, "Q.12345678      ");
    EXPECT_EQ(f.panel.m_nPanelPage, 0);
    f.panel.PressKey(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nCurHmi, 39);
    ExpectLine(f.panel, 0, "X.123456789ABC  ");
    EXPECT_EQ(f.panel.m_nPanelPage, 0) << "the status page of the walk is shown, the page stepped stays";
    f.panel.PressKey(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nCurHmi, 40);
    EXPECT_EQ(f.panel.m_bHmiManual, 1) << "Down is hand stepping";
    f.panel.PressKey(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nCurHmi, 1);
    ExpectLine(f.panel, 0, "FIRST SCREEN    ");
}

// Without a run, the screens shown by holding Select step by Up and Down to the next one there is and stop at
// the first and the last.
TEST_F(PanelKeys, HmiScreensWithoutARunStopAtTheFirstAndTheLast) {
    AddHmi(f.prog, "H05", {Bytes("SCREEN FIVE")});
    AddHmi(f.prog, "H1D", {Bytes("SCREEN 29")});
    f.panel.OnPanelLButtonDown(MK_LBUTTON, f.panel.KeyCentre(panel::kKeySelect));
    f.panel.OnTimer(kTimerPanelSelectHold);
    ASSERT_EQ(f.panel.m_nCurHmi, 5);
    const struct {
        int key;
        int screen;
        const char* line;
    } steps[] = {
        {panel::kKeyDown, 29, "SCREEN 29       "},
        {panel::kKeyDown, 29, "SCREEN 29       "},
        {panel::kKeyUp, 5, "SCREEN FIVE     "},
        {panel::kKeyUp, 5, "SCREEN FIVE     "},
    };
    for (const auto& s : steps) {
        Press(s.key);
        EXPECT_EQ(f.panel.m_nCurHmi, s.screen);
        EXPECT_EQ(f.panel.m_bHmiShown, 1);
        ExpectLine(f.panel, 0, s.line);
    }
}

// While the program runs the main menu has eight lines: Down stops on the last, the window on lines 4-7.
TEST(PanelMenuWindow, LiveMainMenuStopsOnItsEighthLine) {
    PanelFixture f;
    f.modes.bSimulation = true;
    f.panel.EnterKeyPad();
    f.panel.PressKey(panel::kKeyBack);
    ASSERT_EQ(f.panel.m_nPanelLevel, 2);
    for (int i = 0; i < 10; ++i)
        f.panel.PressKey(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nPanelCursor, 7 * 16);
    EXPECT_EQ(f.panel.m_nLcdTopLine, 4);
}
