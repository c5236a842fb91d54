// An HMI page's set value edited from the panel's keypad on QuarnLAD's real view while the simulation runs:
// the timer's new preset is stored in its table and the running program takes it on its next scan.
#include "tests/lad/view/sim/SimViewFixture.h"

#include "lad/LadCommandIds.h"
#include "lad/dialogs/AnalogOutputDlg.h"

#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lad::test {
namespace {

// Timer 1 in mode 1 (0.01 s, preset 00.50) and HMI page 1 showing its preset on line 1 (the ladder's I01 runs
// the timer, I02 turns the page's block on).
void TimerAndHmiPage(CLadProgram& p) {
    p.m_tblT[1 + 1] = 0x11, p.m_tblT[1 + 2] = 0x00, p.m_tblT[1 + 3] = 0x50;
    p.m_tblH[1 + 1] = 0x10;
    const BYTE line[16] = {0xF0, 'T', '0', '1', ' ', '1', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::memset(p.m_hmiPages[1], ' ', 64);
    std::memcpy(p.m_hmiPages[1] + 16, line, sizeof line);
}

TEST_F(LadSimViewTest, HmiPresetEditedWhileSimulatingHoldsInTableAndRun) {
    // I01 runs timer 1 (mode 1, 0.01 s, preset 00.50); I02 shows HMI page 1 with the timer's preset.
    Line(0, {"I01", "-", "-"}, "T01");
    Line(1, {"I02", "-", "-"}, "H01");
    CLadProgram& p = view->m_program;
    TimerAndHmiPage(p);
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    S().m_simI[1] = 1;
    Advance(800); // the scan turns the H coil on, the next tick shows its page
    env.Pump();
    view->Invalidate(TRUE);
    view->UpdateWindow();
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nHmiCount, 1);
    ASSERT_EQ(panel.m_nCurHmiPage, 1);
    EXPECT_EQ(S().m_runT[0].nPreset, 50);
    auto numpad = [&](int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    };
    numpad(9); // Select: the preset's first digit
    EXPECT_EQ(panel.m_bHmiEditing, 1);
    EXPECT_EQ(panel.m_nLcdCursor, 16 + 5);
    numpad(9); // Select: the edit from the table's preset
    EXPECT_EQ(panel.m_bHmiValueEdit, 1);
    numpad(8); // Up: 10.50
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-run-screen-hmi-edit.png");
    numpad(3); // OK
    EXPECT_EQ(p.m_tblT[1 + 2], 0x10);
    EXPECT_EQ(p.m_tblT[1 + 3], 0x50);
    EXPECT_EQ(panel.m_bHmiValueEdit, 0);
    // The next scans run with the new preset; with the selection ended the page shows it from the run.
    Advance(400);
    env.Pump();
    EXPECT_EQ(S().m_runT[0].nPreset, 1050);
    numpad(1); // Back: the selection ends
    EXPECT_EQ(panel.m_bHmiEditing, 0);
    view->Invalidate(TRUE);
    view->UpdateWindow();
    EXPECT_EQ(panel.WindowText()[1].substr(0, 14), " T01{308}10.50");
    EXPECT_EQ(p.m_tblT[1 + 2], 0x10) << "the table keeps the edit while the program runs";
    Command(ID_SIM_SIMULATION);
    EXPECT_EQ(view->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(p.m_tblT[1 + 2], 0x10) << "and after the simulation stopped";
}

// The run starting or stopping under a selected HMI field ends the selection and its value edit at once, also
// where the count of active pages does not change: no edit begun on one run's page is committed into the next.
TEST_F(LadSimViewTest, HmiSelectionEndsWhenTheRunStartsOrStops) {
    Line(0, {"I01", "-", "-"}, "T01");
    Line(1, {"I02", "-", "-"}, "H01");
    CLadProgram& p = view->m_program;
    TimerAndHmiPage(p);
    Command(ID_VIEW_RUN_SCREEN);
    CLadPanel& panel = view->m_panel;
    auto numpad = [&](int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    };
    auto paint = [&] {
        view->Invalidate(TRUE);
        view->UpdateWindow();
        env.Pump();
    };
    auto noBlockCursor = [&] {
        for (int c = 0; c < 64; ++c)
            if (panel.m_lcdCells[c] == 506)
                return false;
        return true;
    };

    // Simulating with the page on: a value edit of the preset under way (its first digit stepped up).
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    S().m_simI[1] = 1;
    Advance(800); // the scan turns the H coil on, the next tick shows its page
    env.Pump();
    paint();
    ASSERT_EQ(panel.m_nHmiCount, 1);
    numpad(9);
    numpad(9);
    numpad(8);
    ASSERT_EQ(panel.m_bHmiValueEdit, 1);
    paint();
    // Stopping ends both at once, before any paint; OK afterwards stores nothing.
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(panel.m_bHmiEditing, 0);
    EXPECT_EQ(panel.m_bHmiValueEdit, 0);
    EXPECT_EQ(panel.m_bPanelRun, 0);
    EXPECT_TRUE(noBlockCursor());
    numpad(3);
    EXPECT_EQ(p.m_tblT[1 + 2], 0x00);
    EXPECT_EQ(p.m_tblT[1 + 3], 0x50);

    // Offline, the pages shown by hand (Select held) and the preset's field selected; the simulation starts
    // with the HMI block off, so the count of active pages stays 0: the selection ends all the same.
    paint();
    numpad(1); // the main menu
    numpad(1); // back to the display level
    ASSERT_EQ(panel.m_nPanelLevel, 1);
    ASSERT_NO_FATAL_FAILURE(HoldSelect());
    ASSERT_EQ(panel.m_nCurHmiPage, 1);
    numpad(9);
    ASSERT_EQ(panel.m_bHmiEditing, 1);
    ASSERT_EQ(panel.m_nLcdCursor, 16 + 5);
    numpad(9);
    numpad(8); // the preset's first digit typed up, not stored
    ASSERT_EQ(panel.m_bHmiValueEdit, 1);
    S().m_simI[1] = 0;
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    EXPECT_EQ(panel.m_bHmiEditing, 0);
    EXPECT_EQ(panel.m_bHmiValueEdit, 0);
    EXPECT_EQ(panel.m_bPanelRun, 1);
    Advance(400);
    env.Pump();
    paint();
    EXPECT_EQ(panel.m_nHmiCount, 0);
    EXPECT_TRUE(noBlockCursor());
    numpad(3);
    EXPECT_EQ(p.m_tblT[1 + 2], 0x00) << "OK after the start stores nothing";
    Command(ID_SIM_SIMULATION);
}

// An analog output's set value on an HMI page, keyed on the real view while simulating (AQ01 a voltage output,
// the new project's setting): three Up presses on the tens digit go 10.00, then past 10.00 V back to 00.00, then
// 10.00 again (never 20.00 or 30.00), and OK stores 10.00 as the packed digits 0x10 0x00 (byte 0 zero).
TEST_F(LadSimViewTest, HmiAnalogOutputValueStopsAtTenVolts) {
    Line(0, {"-", "-", "-"}, "H01");
    CLadProgram& p = view->m_program;
    p.m_tblH[1 + 1] = 0x10;
    const BYTE line[16] = {0xF0, 'O', '0', '1', ' ', '1', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::memset(p.m_hmiPages[1], ' ', 64);
    std::memcpy(p.m_hmiPages[1], line, sizeof line);
    Command(ID_VIEW_RUN_SCREEN);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    Advance(800); // the scan turns the H coil on, the next tick shows its page
    env.Pump();
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nHmiCount, 1);
    auto numpad = [&](int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    };
    numpad(9); // Select: the value's tens digit
    ASSERT_EQ(panel.m_nLcdCursor, 6);
    numpad(9); // the edit
    ASSERT_EQ(panel.m_bHmiValueEdit, 1);
    // The line as the LCD shows it: the output's name, the arrow glyph 308, the value in cells 6-10, V.
    auto shown = [&] { return panel.WindowText()[0]; };
    const char* steps[] = {"10.00", "00.00", "10.00"};
    for (const char* want : steps) {
        numpad(8); // Up on the tens
        EXPECT_EQ(shown(), std::string(" AQ01{308}") + want + "V    ");
    }
    numpad(3); // OK
    const BYTE* slot = p.m_tblAQ + 1;
    EXPECT_EQ(slot[0], 0x00);
    EXPECT_EQ(slot[1], 0x10);
    EXPECT_EQ(slot[2], 0x00);
    Command(ID_SIM_SIMULATION);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// HMI pages keyed on the real view's keypad while simulating, I02 showing page 1. StartPage: T01's preset on
// line 0 (0.01 s, 00.50), the given line 1, T02's preset on line 2 (its mode byte and preset given).
class LadHmiPageViewTest : public LadSimViewTest {
protected:
    void StartPage(const BYTE line1[16], BYTE t2Mode, BYTE t2High, BYTE t2Low) {
        Line(0, {"I01", "-", "-"}, "T01");
        Line(1, {"I02", "-", "-"}, "H01");
        Line(2, {"I01", "-", "-"}, "T02");
        CLadProgram& p = view->m_program;
        TimerAndHmiPage(p);
        std::memcpy(p.m_hmiPages[1], p.m_hmiPages[1] + 16, 16); // T01's preset on line 0
        std::memcpy(p.m_hmiPages[1] + 16, line1, 16);
        const BYTE line2[6] = {0xF0, 'T', '0', '2', ' ', '1'};
        std::memcpy(p.m_hmiPages[1] + 32, line2, sizeof line2);
        p.m_tblT[11 + 1] = t2Mode, p.m_tblT[11 + 2] = t2High, p.m_tblT[11 + 3] = t2Low;
        ShowPageSimulating();
    }
    // The run screen, the simulation, I02 on: page 1 shown.
    void ShowPageSimulating() {
        Command(ID_VIEW_RUN_SCREEN);
        Command(ID_SIM_SIMULATION);
        ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
        S().m_simI[1] = 1;
        // The scan switches H01 on; the next tick starts by showing its page.
        Advance(800);
        env.Pump();
        ASSERT_EQ(view->m_panel.m_nCurHmiPage, 1);
    }
    void Numpad(int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    }
};

// Two fields: T02 of time base 2 (012.3). Select, Down selects T02's field; Select opens it; Right three times
// passes over the point to the tenths; Up, OK stores 012.4 into T02 alone, which the next scans run with.
TEST_F(LadHmiPageViewTest, HmiSecondFieldOfTimeBaseTwoEditedByTheKeypad) {
    BYTE blank[16];
    std::memset(blank, ' ', 16);
    ASSERT_NO_FATAL_FAILURE(StartPage(blank, 0x12, 0x01, 0x23));
    CLadProgram& p = view->m_program;
    CLadPanel& panel = view->m_panel;
    auto numpad = [&](int digit) { Numpad(digit); };
    numpad(9); // Select: T01's preset
    EXPECT_EQ(panel.m_nLcdCursor, 5);
    numpad(2); // Down: T02's
    EXPECT_EQ(panel.m_nLcdCursor, 32 + 5);
    numpad(9); // Select: the edit
    ASSERT_EQ(panel.m_bHmiValueEdit, 1);
    for (int i = 0; i < 3; ++i)
        numpad(6); // Right
    EXPECT_EQ(panel.m_nLcdCursor, 32 + 9) << "the tenths, past the point";
    numpad(8); // Up
    EXPECT_EQ(panel.WindowText()[2].substr(0, 17), " T02{308}012.4Sec");
    numpad(3); // OK
    EXPECT_EQ(p.m_tblT[11 + 2], 0x01);
    EXPECT_EQ(p.m_tblT[11 + 3], 0x24);
    EXPECT_EQ(p.m_tblT[1 + 2], 0x00) << "T01 untouched";
    EXPECT_EQ(p.m_tblT[1 + 3], 0x50);
    Advance(400);
    env.Pump();
    EXPECT_EQ(S().m_runT[1].nPreset, 124);
    EXPECT_EQ(S().m_runT[0].nPreset, 50);
    Command(ID_SIM_SIMULATION);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// A clock switch's field of three lines (weekdays, on time, off time) on the real view while simulating, the
// view painting between the keys: Select selects the weekdays, Down the on time, which is keyed from 08:30 to
// 09:31 and stored; Down the off time, 17:45 down to 16:45. The page keeps one field of three lines throughout.
TEST_F(LadHmiPageViewTest, HmiClockSwitchOnAndOffTimesKeyedOnTheRealView) {
    Line(0, {"I02", "-", "-"}, "H01");
    CLadProgram& p = view->m_program;
    p.m_tblH[1 + 1] = 0x10;
    BYTE* r = p.m_tblR + 1;
    r[1] = 0x10, r[2] = 1, r[3] = 5, r[4] = 0x08, r[5] = 0x30, r[6] = 0x17, r[7] = 0x45; // MO-FR 08:30 17:45
    std::memset(p.m_hmiPages[1], ' ', 64);
    for (int k = 0; k < 3; ++k) {
        const BYTE line[6] = {0xF0, 'R', '0', '1', ' ', (BYTE)('1' + k)};
        std::memcpy(p.m_hmiPages[1] + 16 * k, line, sizeof line);
    }
    ASSERT_NO_FATAL_FAILURE(ShowPageSimulating());
    CLadPanel& panel = view->m_panel;
    auto key = [&](int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
        view->Invalidate(TRUE);
        view->UpdateWindow();
    };
    // A line's cells 5-9 as characters (the colon 305), whatever the cursor shows over them.
    auto shown = [&](int row) {
        std::string t;
        for (int k = 16 * row + 5; k < 16 * row + 10; ++k) {
            const int g = k == panel.m_nLcdCursor ? panel.m_nLcdCursorGlyph : panel.m_lcdCells[k];
            t += g == 305 ? ':' : panel::GlyphToChar(g);
        }
        return t;
    };
    key(9); // Select: the weekdays
    EXPECT_EQ(panel.m_nLcdCursor, 6);
    EXPECT_EQ(shown(1), "08:30");
    key(2); // Down: the on time's hour
    EXPECT_EQ(panel.m_nLcdCursor, 16 + 6);
    for (int d : {9, 8, 6, 8, 3}) // Select, Up, Right, Up, OK
        key(d);
    EXPECT_EQ(r[4], 0x09);
    EXPECT_EQ(r[5], 0x31);
    EXPECT_EQ(shown(1), "09:31");
    EXPECT_EQ(shown(2), "17:45");
    key(2); // Down: the off time's hour
    EXPECT_EQ(panel.m_nLcdCursor, 32 + 6);
    for (int d : {9, 2, 3}) // Select, Down, OK
        key(d);
    EXPECT_EQ(r[6], 0x16);
    EXPECT_EQ(r[7], 0x45);
    EXPECT_EQ(r[2], 1);
    EXPECT_EQ(r[3], 5);
    key(1); // Back: the selection ends
    EXPECT_EQ(shown(0), "MO-FR");
    EXPECT_EQ(shown(1), "09:31");
    EXPECT_EQ(shown(2), "16:45");
    Command(ID_SIM_SIMULATION);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// While simulating, a page of three fields: T01's preset on line 0, a text line with M01's state at column 12
// on line 1, T02's preset on line 2. Down searches every column of the lines below (M01 at column 12, then T02);
// Up searches columns 0-11 of the lines above, so from T02 it passes over M01 to T01.
TEST_F(LadHmiPageViewTest, HmiUpAndDownSearchTheirColumns) {
    const BYTE text[16] = {'M', 'A', 'R', 'K', 'E', 'R', ' ', ' ', ' ', ' ', ' ', ' ', 0xF2, 'M', '0', '1'};
    ASSERT_NO_FATAL_FAILURE(StartPage(text, 0x11, 0x00, 0x20));
    CLadPanel& panel = view->m_panel;
    auto numpad = [&](int digit) { Numpad(digit); };
    numpad(9); // Select: T01's preset
    EXPECT_EQ(panel.m_nLcdCursor, 5);
    numpad(2); // Down: M01's state
    EXPECT_EQ(panel.m_nLcdCursor, 16 + 12);
    numpad(2); // Down: T02's preset
    EXPECT_EQ(panel.m_nLcdCursor, 32 + 5);
    numpad(8); // Up: past M01 (column 12) to T01
    EXPECT_EQ(panel.m_nLcdCursor, 5);
    Command(ID_SIM_SIMULATION);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// Analog output AQ01 set up in Edit > Analog Outputs, then shown and keyed on the run screen with nothing
// running: the output's mode is the project's, as the dialog stored it.
class LadAnalogOutputPanelTest : public LadSimViewTest {
protected:
    // Edit > Analog Outputs: AQ01's mode (the combo's entry: 0 Voltage 0-10V, 1 Current 0-20mA, ...) and its
    // constant in converter counts.
    void SetAq01(int nMode, const char* counts) {
        env.Respond().Expect(CAnalogOutputDlg::IDD, [nMode, counts](platform::test::DialogDriver& d) {
            d.SelectComboIndex(CAnalogOutputDlg::kModeCombos[0], nMode);
            d.Type(CAnalogOutputDlg::kValueEdits[0], counts);
            d.Ok();
        });
        Command(ID_EDIT_ANALOG_OUTPUTS);
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    }
    // HMI page 1 (its block H01 on a line of wires) with AQ01's set value on line 0 and its present value on
    // line 1.
    void AnalogOutputPage() {
        Line(0, {"-", "-", "-"}, "H01");
        CLadProgram& p = view->m_program;
        p.m_tblH[1 + 1] = 0x10;
        const BYTE set[6] = {0xF0, 'O', '0', '1', ' ', '1'};
        const BYTE present[6] = {0xF1, 'O', '0', '1', ' ', '1'};
        std::memset(p.m_hmiPages[1], ' ', 64);
        std::memcpy(p.m_hmiPages[1], set, sizeof set);
        std::memcpy(p.m_hmiPages[1] + 16, present, sizeof present);
    }
    void Numpad(int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    }
    std::string Lcd(int line) { return view->m_panel.WindowText()[line]; }
};

// "Current 0-20mA" with 1024 counts (the constant 250, a quarter of 10.00 mA): display page 13 shows AQ01
// as 10.00 mA, the HMI lines in milliamps, and the value's edit goes to 20.00 mA, OK storing a quarter of it
// (500) and the converter count 500 x 4096 / 1000 = 2048, the current output's top 2047.
TEST_F(LadAnalogOutputPanelTest, CurrentOutputFromTheDialogInMilliampsOnTheRunScreen) {
    AnalogOutputPage();
    SetAq01(1, "1024");
    CLadProgram& p = view->m_program;
    ASSERT_EQ(p.m_tblAQ[2], 0x02);
    ASSERT_EQ(p.m_tblAQ[3], 0x50);
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    Numpad(2); // Down from the first display page: page 13, the analog outputs
    ASSERT_EQ(view->m_panel.m_nMenuItem, 13);
    EXPECT_EQ(Lcd(0), " AQ01{308}10.00mA   ");
    EXPECT_EQ(Lcd(1), " AQ02{308}00.00V    ");
    Numpad(8); // Up: back to the first page
    ASSERT_EQ(view->m_panel.m_nMenuItem, 0);

    ASSERT_NO_FATAL_FAILURE(HoldSelect());
    ASSERT_EQ(view->m_panel.m_bHmiShown, 1);
    ASSERT_EQ(view->m_panel.m_nCurHmiPage, 1);
    EXPECT_EQ(Lcd(0), " AQ01{308}10.00mA   ");
    EXPECT_EQ(Lcd(1), " AQ01{308}{282}{282}.{282}{282}mA   ");
    Numpad(9); // Select: the value's tens digit
    ASSERT_EQ(view->m_panel.m_nLcdCursor, 6);
    Numpad(9); // the edit
    ASSERT_EQ(view->m_panel.m_bHmiValueEdit, 1);
    Numpad(8); // Up on the tens: 20.00 mA is within a current output's limit
    EXPECT_EQ(Lcd(0), " AQ01{308}20.00mA   ");
    Numpad(3); // OK
    EXPECT_EQ(p.m_tblAQ[1], 0x00);
    EXPECT_EQ(p.m_tblAQ[2], 0x05);
    EXPECT_EQ(p.m_tblAQ[3], 0x00);
    EXPECT_EQ(p.StoredRegister(kRegAqRawFirst), 2047);
    EXPECT_EQ(Lcd(0), " AQ01{308}20.00mA   ");
}

// The keys never take an output's value past its limit: 10.00 V for a voltage output, 20.00 mA for a current
// output (modes 1 and 3, chosen in Edit > Analog Outputs). Up on the tens digit past the limit gives 0 there;
// Down from 0 gives the limit's tens digit when the other digits are 0; a digit stepped past the limit
// elsewhere gives 0. OK stores the digits (a current output a quarter of them, rounded) and the converter
// count J x 4096 / 1000 of the stored J, at most 4095 (2047 for a current output).
TEST_F(LadAnalogOutputPanelTest, AnalogOutputDigitsStopAtTheOutputsLimitAndStoreByMode) {
    struct Case {
        int mode;
        std::vector<int> keys; // after the edit opened on the tens (column 6): 8 Up, 2 Down, 4 Left, 6 Right
        const char* shown;     // columns 6-10
        BYTE b1, b2;           // bytes 1 and 2 of the output's slot after OK
        int raw;               // register 212 after OK
    } cases[] = {
        {0, {8}, "10.00", 0x10, 0x00, 4095},
        {0, {8, 8}, "00.00", 0x00, 0x00, 0},           // 20.00 V is past 10.00 V
        {0, {8, 8, 8}, "10.00", 0x10, 0x00, 4095},     // 10, 00, 10: never 30.00
        {0, {2}, "10.00", 0x10, 0x00, 4095},           // 00.00 down: the limit
        {0, {8, 6, 8}, "10.00", 0x10, 0x00, 4095},     // 11.00 is past it: the ones give 0
        {0, {6, 2, 4, 8}, "09.00", 0x09, 0x00, 3686},  // 19.00: the tens give 0
        {2, {8}, "10.00", 0x10, 0x00, 4095},
        {2, {8, 8}, "00.00", 0x00, 0x00, 0},
        {1, {8}, "10.00", 0x02, 0x50, 1024},
        {1, {8, 8}, "20.00", 0x05, 0x00, 2047},
        {1, {8, 8, 8}, "00.00", 0x00, 0x00, 0},        // 30.00 mA is past 20.00 mA
        {3, {2}, "20.00", 0x05, 0x00, 2047},
        {1, {6, 6, 8, 4, 4, 2}, "10.10", 0x02, 0x53, 1036}, // 10.10 mA: (1010 + 2) / 4 = 253
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " case " << (&c - cases));
        ActiveDoc()->SetModifiedFlag(FALSE);
        ASSERT_NE(NewProject(0), nullptr);
        view = ActiveView();
        AnalogOutputPage();
        SetAq01(c.mode, "0");
        Command(ID_VIEW_RUN_SCREEN);
        ASSERT_NO_FATAL_FAILURE(HoldSelect());
        ASSERT_EQ(view->m_panel.m_nCurHmiPage, 1);
        Numpad(9);
        ASSERT_EQ(view->m_panel.m_nLcdCursor, 6);
        Numpad(9);
        for (int k : c.keys)
            Numpad(k);
        EXPECT_EQ(Lcd(0).substr(10, 5), c.shown);
        Numpad(3);
        const CLadProgram& p = view->m_program;
        EXPECT_EQ(p.m_tblAQ[1], 0x00);
        EXPECT_EQ(p.m_tblAQ[2], c.b1);
        EXPECT_EQ(p.m_tblAQ[3], c.b2);
        EXPECT_EQ(p.StoredRegister(kRegAqRawFirst), c.raw);
    }
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The HMI pages on the real view while simulating, the inputs switched by clicks on the run screen's terminals
// and the keys from the numeric keypad: the page shown follows the HMI blocks the scan switches, a selected
// field leaves the page's values live, and the display level's password prompt takes its digit before Select.
class LadHmiFollowViewTest : public LadSimViewTest {
protected:
    void TearDown() override {
        if (view && view->m_simulator.m_bSimulation)
            Command(ID_SIM_SIMULATION);
        LadSimViewTest::TearDown();
    }
    // A page whose line 0 is the text of the given characters.
    void TextPage(int page, const char* text) {
        CLadProgram& p = view->m_program;
        p.m_tblH[1 + 10 * (page - 1) + 1] = 0x10;
        std::memset(p.m_hmiPages[page], ' ', 64);
        std::memcpy(p.m_hmiPages[page], text, std::strlen(text));
    }
    void Simulate() {
        Command(ID_VIEW_RUN_SCREEN);
        ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
        Command(ID_SIM_SIMULATION);
        ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
        Scan();
    }
    // Input terminal n (from 1) clicked on the relay picture.
    void ClickInput(int n) {
        const RECT& r = view->m_panel.m_layout.m_inputTermRects[(size_t)(n - 1)];
        const CPoint scroll = view->GetScrollPosition();
        platform::test::Click(view->GetSafeHwnd(),
                              POINT{(r.left + r.right) / 2 - scroll.x, (r.top + r.bottom) / 2 - scroll.y});
        env.Pump();
    }
    // Two scans on the virtual clock (the pages follow the states a scan leaves at the start of the next
    // tick), then a paint of the view.
    void Scan() {
        Advance(800);
        env.Pump();
        view->Invalidate(TRUE);
        view->UpdateWindow();
        env.Pump();
    }
    void Numpad(int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    }
    std::string Lcd(int line) { return view->m_panel.WindowText()[line]; }
    // Page 1, set up, with T01's preset (0.01 s, 00.50) on the given line.
    void TimerPresetPage(int line) {
        CLadProgram& p = view->m_program;
        TextPage(1, "");
        p.m_tblT[1 + 1] = 0x11, p.m_tblT[1 + 2] = 0x00, p.m_tblT[1 + 3] = 0x50;
        const BYTE preset[6] = {0xF0, 'T', '0', '1', ' ', '1'};
        std::memcpy(p.m_hmiPages[1] + 16 * line, preset, sizeof preset);
    }
};

// H02 on I01 and H03 on i01 with I02: one page is on at a time, so the count of active pages stays 1 while
// I01 switches; the page shown follows the block that is on. With I02 off no block is on: the pages end on the
// display level's page 13 (the HMI page number 32).
TEST_F(LadHmiFollowViewTest, PageFollowsTheBlocksAlsoWhenTheirCountStays) {
    Line(0, {"I01", "-", "-"}, "H02");
    Line(1, {"i01", "I02", "-"}, "H03");
    TextPage(2, "PAGE TWO");
    TextPage(3, "PAGE THREE");
    ASSERT_NO_FATAL_FAILURE(Simulate());
    CLadPanel& panel = view->m_panel;
    ClickInput(2);
    Scan();
    ASSERT_EQ(panel.m_nHmiCount, 1);
    EXPECT_EQ(panel.m_nCurHmiPage, 3);
    EXPECT_EQ(Lcd(0), "PAGE THREE      ");
    ClickInput(1);
    Scan();
    EXPECT_EQ(panel.m_nHmiCount, 1);
    EXPECT_EQ(panel.m_nCurHmiPage, 2) << "page 3's block went off, page 2's came on";
    EXPECT_EQ(Lcd(0), "PAGE TWO        ");
    ClickInput(1);
    Scan();
    EXPECT_EQ(panel.m_nCurHmiPage, 3);
    EXPECT_EQ(Lcd(0), "PAGE THREE      ");
    ClickInput(2);
    Scan();
    EXPECT_EQ(panel.m_nHmiCount, 0);
    EXPECT_EQ(panel.m_nCurHmiPage, 32);
    EXPECT_EQ(panel.m_nMenuItem, 13);
    EXPECT_EQ(panel.m_bHmiShown, 0);
    EXPECT_EQ(panel.m_nPanelLevel, 1);
}

// Simulating at the display level with no H coil in the program: the status page stays on the LCD scan after
// scan (never blank), also with a page set up whose block is not on.
TEST_F(LadHmiFollowViewTest, StatusPageStaysWhileNoBlockIsOn) {
    Line(0, {"I01", "-", "-"}, "Q01");
    TextPage(2, "PAGE TWO");
    ASSERT_NO_FATAL_FAILURE(Simulate());
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nPanelLevel, 1);
    auto blank = [&] {
        for (const std::string& line : panel.WindowText())
            if (line != std::string(16, ' '))
                return false;
        return true;
    };
    const auto status = panel.WindowText();
    ASSERT_FALSE(blank());
    for (int i = 0; i < 5; ++i) {
        Scan();
        EXPECT_FALSE(blank()) << "scan " << i;
        EXPECT_EQ(panel.WindowText()[0], status[0]) << "scan " << i;
        EXPECT_EQ(panel.m_bHmiShown, 0);
    }
    // The status page stays live: I01 switched on shows on its line.
    ClickInput(1);
    Scan();
    EXPECT_FALSE(blank());
    EXPECT_EQ(panel.WindowText()[0], "I.{241}23456789ABC  ");
}

// With no block on, Select held for 1.5 s shows the page set up (page 2); Back returns to the status page, which
// then stays scan after scan.
TEST_F(LadHmiFollowViewTest, BackFromThePagesShownByHandKeepsTheStatusPage) {
    Line(0, {"I01", "-", "-"}, "Q01");
    TextPage(2, "PAGE TWO");
    ASSERT_NO_FATAL_FAILURE(Simulate());
    CLadPanel& panel = view->m_panel;
    const std::string status = Lcd(0);
    const CPoint at = panel.KeypadPoint(panel::kKeySelect) - view->GetScrollPosition();
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    for (int i = 0; i < 15; ++i) {
        Advance(100);
        env.Pump();
    }
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    env.Pump();
    Scan();
    ASSERT_EQ(panel.m_bHmiShown, 1);
    EXPECT_EQ(Lcd(0), "PAGE TWO        ");
    Numpad(1); // Back
    Scan();
    EXPECT_EQ(panel.m_bHmiShown, 0);
    EXPECT_EQ(Lcd(0), status);
    for (int i = 0; i < 3; ++i) {
        Scan();
        EXPECT_EQ(Lcd(0), status) << "scan " << i;
    }
}

// A field selected by Select leaves the page live: I01's line shows the input switched on. While a value is
// edited the page's bit fields stay as they were; Back ends the edit and the line follows again.
TEST_F(LadHmiFollowViewTest, SelectedFieldLeavesThePageLive) {
    Line(0, {"I02", "-", "-"}, "H01");
    Line(1, {"I03", "-", "-"}, "T01");
    CLadProgram& p = view->m_program;
    TimerPresetPage(1);
    const BYTE input[6] = {0xF1, 'I', '0', '1', ' ', '1'};
    std::memcpy(p.m_hmiPages[1], input, sizeof input);
    ASSERT_NO_FATAL_FAILURE(Simulate());
    CLadPanel& panel = view->m_panel;
    ClickInput(2);
    Scan();
    ASSERT_EQ(panel.m_nCurHmiPage, 1);
    const std::string off = Lcd(0);
    Numpad(9); // Select: T01's preset
    ASSERT_EQ(panel.m_bHmiEditing, 1);
    ASSERT_EQ(panel.m_nLcdCursor, 16 + 5);
    ClickInput(1);
    Scan();
    const std::string on = Lcd(0);
    EXPECT_NE(on, off) << "I01 switched on shows while the field is selected";
    const std::vector<int> onLabel{326, 325, 279};
    EXPECT_EQ(std::vector<int>(panel.m_lcdCells + 5, panel.m_lcdCells + 8), onLabel);
    Numpad(9); // Select: the preset's edit
    ASSERT_EQ(panel.m_bHmiValueEdit, 1);
    ClickInput(1);
    Scan();
    EXPECT_EQ(Lcd(0), on) << "the bit fields wait while a value is edited";
    Numpad(1); // Back: the edit ends, the field stays selected
    ASSERT_EQ(panel.m_bHmiValueEdit, 0);
    Scan();
    EXPECT_EQ(Lcd(0), off);
}

// The display level's password prompt (Back while the pages show, a password set): Up and Down leave it on
// show, Left picks the digit before Select edits it; the password typed so opens the main menu.
TEST_F(LadHmiFollowViewTest, PasswordPromptDigitPickedBeforeSelect) {
    Line(0, {"-", "-", "-"}, "H01");
    TextPage(1, "PAGE ONE");
    view->m_program.m_nPassword = 0x0300;
    ASSERT_NO_FATAL_FAILURE(Simulate());
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nHmiCount, 1);
    Numpad(1); // Back: the prompt
    ASSERT_EQ(panel.m_bPasswordPrompt, 1);
    ASSERT_EQ(panel.m_nLcdCursor, 39);
    // Up and Down before the digit's edit leave the prompt on show: no page steps behind it.
    const std::vector<int> prompt(panel.m_lcdCells, panel.m_lcdCells + 39);
    for (int key : {8, 2}) {
        Numpad(key);
        EXPECT_EQ(panel.m_nCurHmiPage, 1);
        EXPECT_EQ(std::vector<int>(panel.m_lcdCells, panel.m_lcdCells + 39), prompt) << key;
        EXPECT_EQ(panel.m_bPasswordPrompt, 1);
    }
    Numpad(4); // Left
    Numpad(4);
    EXPECT_EQ(panel.m_nLcdCursor, 37);
    Numpad(4);
    Numpad(4);
    EXPECT_EQ(panel.m_nLcdCursor, 36) << "no further than the first digit";
    Numpad(6); // Right: the second digit
    Numpad(9); // Select: its edit
    ASSERT_EQ(panel.m_nPanelEditMode, 10);
    EXPECT_EQ(panel.m_nLcdCursor, 37);
    for (int i = 0; i < 3; ++i)
        Numpad(8); // Up: 3
    Numpad(3); // OK
    EXPECT_EQ(panel.m_bPasswordPrompt, 0);
    EXPECT_EQ(panel.m_nPanelLevel, 2) << "the main menu";
    EXPECT_EQ(panel.m_nPanelMenu, 0);
}

// The display level's password prompt stays on show through a stop and a new start of the simulation: the
// start rebuilds no display page over it, so the prompt's keys still act on the digits the LCD shows.
TEST_F(LadHmiFollowViewTest, PasswordPromptStaysThroughStopAndStart) {
    Line(0, {"-", "-", "-"}, "H01");
    TextPage(1, "PAGE ONE");
    view->m_program.m_nPassword = 0x0300;
    ASSERT_NO_FATAL_FAILURE(Simulate());
    CLadPanel& panel = view->m_panel;
    Numpad(1); // Back: the prompt
    ASSERT_EQ(panel.m_bPasswordPrompt, 1);
    const std::vector<int> prompt(panel.m_lcdCells, panel.m_lcdCells + 40);
    Command(ID_SIM_SIMULATION); // stop
    ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(std::vector<int>(panel.m_lcdCells, panel.m_lcdCells + 40), prompt);
    Command(ID_SIM_SIMULATION); // start
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    EXPECT_EQ(panel.m_bPasswordPrompt, 1);
    EXPECT_EQ(std::vector<int>(panel.m_lcdCells, panel.m_lcdCells + 40), prompt);
    // The prompt's keys act on what it shows: the password typed opens the main menu.
    while (panel.m_nLcdCursor > 37) // Left from the last digit to the second
        Numpad(4);
    ASSERT_EQ(panel.m_nLcdCursor, 37);
    Numpad(9); // Select: its edit
    for (int i = 0; i < 3; ++i)
        Numpad(8); // Up: 3
    Numpad(3);     // OK
    EXPECT_EQ(panel.m_bPasswordPrompt, 0);
    EXPECT_EQ(panel.m_nPanelLevel, 2) << "the main menu";
}

// The run screen of a project with no HMI page set up and nothing running: Select held for 1.5 s shows the
// pages set up, of which there are none, so the LCD keeps the status page; with key-hold on (the right button)
// Back, Up and Down do nothing there and OK opens the clock page, whose Back returns to the status page.
TEST_F(LadHmiFollowViewTest, SelectHeldWithNoPageSetUpKeepsTheStatusPage) {
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    CLadPanel& panel = view->m_panel;
    auto paint = [&] {
        view->Invalidate(TRUE);
        view->UpdateWindow();
        env.Pump();
    };
    auto blank = [&] {
        for (const std::string& line : panel.WindowText())
            if (line != std::string(16, ' '))
                return false;
        return true;
    };
    paint();
    const std::string status = Lcd(0);
    ASSERT_FALSE(blank());
    auto holdSelect = [&] {
        const CPoint at = panel.KeypadPoint(panel::kKeySelect) - view->GetScrollPosition();
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        for (int i = 0; i < 15; ++i) {
            Advance(100);
            env.Pump();
            paint();
        }
        view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        env.Pump();
        paint();
    };
    holdSelect();
    EXPECT_EQ(panel.m_bHmiShown, 1);
    EXPECT_FALSE(blank());
    EXPECT_EQ(Lcd(0), status);
    Numpad(1); // Back: the status page, live again
    paint();
    EXPECT_EQ(panel.m_bHmiShown, 0);
    EXPECT_EQ(Lcd(0), status);

    // Key-hold on, then Select held.
    const CPoint in = panel.KeypadPoint(panel::kKeyOk) - view->GetScrollPosition();
    view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(in.x, in.y));
    view->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(in.x, in.y));
    env.Pump();
    ASSERT_EQ(panel.m_bKeyHold, 1);
    holdSelect();
    for (int digit : {1, 8, 2}) { // Back, Up, Down
        Numpad(digit);
        paint();
        EXPECT_FALSE(blank()) << digit;
    }
    Numpad(3); // OK: the clock page
    paint();
    EXPECT_EQ(panel.m_nPanelLevel, 2);
    Numpad(1); // Back
    paint();
    EXPECT_EQ(panel.m_nPanelLevel, 1);
    EXPECT_FALSE(blank());
}

// Key-hold on during a value edit on a page its block shows: OK opens no quick clock (that is key-hold's OK
// only while no HMI block is on), it stores the value as OK without key-hold does and marks the project.
// T01's preset 00.50 on line 1 of H01, H01 always on; Select, Select, Up (10.50), the right button, OK: the
// running timer takes 10.50 on the next scans.
TEST_F(LadHmiFollowViewTest, KeyHoldOkStoresTheValueEditOnAPageItsBlockShows) {
    Line(0, {"-", "-", "-"}, "H01");
    Line(1, {"I01", "-", "-"}, "T01");
    TimerPresetPage(1);
    CLadProgram& p = view->m_program;
    ASSERT_NO_FATAL_FAILURE(Simulate());
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nHmiCount, 1);
    ASSERT_EQ(panel.m_nCurHmiPage, 1);
    Numpad(9); // Select: the preset's first digit
    Numpad(9); // Select: its edit
    Numpad(8); // Up: 10.50
    ASSERT_EQ(panel.m_bHmiValueEdit, 1);
    ASSERT_NE(Lcd(1).find("10.50"), std::string::npos) << Lcd(1);
    const CPoint at = panel.KeypadPoint(panel::kKeyOk) - view->GetScrollPosition();
    view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    view->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    env.Pump();
    ASSERT_EQ(panel.m_bKeyHold, 1);
    ASSERT_FALSE(view->GetDocument()->IsModified());
    Numpad(3); // OK
    EXPECT_EQ(panel.m_bQuickClock, 0);
    EXPECT_EQ(panel.m_nPanelLevel, 1);
    EXPECT_EQ(panel.m_bHmiValueEdit, 0);
    EXPECT_EQ(p.m_tblT[1 + 2], 0x10);
    EXPECT_EQ(p.m_tblT[1 + 3], 0x50);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    Scan();
    EXPECT_EQ(S().m_runT[0].nPreset, 1050);
}

// AQ01's set value keyed to 05.00 V on an HMI page while simulating: OK stores the digits and the converter
// count 500 x 4096 / 1000 = 2048 into register 212, which the running program's DR212 (the page's in-row field
// on line 2) shows at once; after the stop the project keeps it for Save and Write.
TEST_F(LadHmiFollowViewTest, AnalogOutputOkReachesTheRunningRegister) {
    Line(0, {"-", "-", "-"}, "H01");
    CLadProgram& p = view->m_program;
    TextPage(1, "");
    const BYTE set[6] = {0xF0, 'O', '0', '1', ' ', '1'};
    const BYTE reg[4] = {0xF2, 'D', 'D', '4'};
    std::memcpy(p.m_hmiPages[1], set, sizeof set);
    std::memcpy(p.m_hmiPages[1] + 32, reg, sizeof reg);
    ASSERT_NO_FATAL_FAILURE(Simulate());
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nCurHmiPage, 1);
    EXPECT_EQ(Lcd(2).substr(0, 6), " 00000");
    Numpad(9); // Select: the tens
    Numpad(9); // the edit
    ASSERT_EQ(panel.m_bHmiValueEdit, 1);
    Numpad(6); // Right: the ones
    for (int i = 0; i < 5; ++i)
        Numpad(8);
    EXPECT_EQ(Lcd(0).substr(0, 16), " AQ01{308}05.00V");
    Numpad(3); // OK
    EXPECT_EQ(p.m_tblAQ[2], 0x05);
    EXPECT_EQ(p.m_tblAQ[3], 0x00);
    EXPECT_EQ(p.StoredRegister(kRegAqRawFirst), 2048);
    Scan();
    EXPECT_EQ(Lcd(2).substr(0, 6), " 02048") << "the running program's register";
    Command(ID_SIM_SIMULATION);
    EXPECT_EQ(p.StoredRegister(kRegAqRawFirst), 2048);
}

// A password set, simulating with H01 behind I01 and page 1 showing T01's preset: Back from an active page
// asks the password before the menu opens, however the page was reached and left. The pages shown by holding
// Select while no block was on become active pages when I01 switches H01 on: Back there asks the password.
// On the active page, Select (the preset selected), Back (the selection ends), Back asks it too.
TEST_F(LadHmiFollowViewTest, BackFromAnActivePageAlwaysAsksThePassword) {
    Line(0, {"I01", "-", "-"}, "H01");
    Line(1, {"I02", "-", "-"}, "T01");
    TimerPresetPage(1);
    view->m_program.m_nPassword = 0x0300;
    ASSERT_NO_FATAL_FAILURE(Simulate());
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nHmiCount, 0);
    auto asked = [&] {
        EXPECT_EQ(panel.m_bPasswordPrompt, 1);
        EXPECT_EQ(panel.m_nPanelLevel, 1) << "no menu before the password";
        Numpad(1); // Back: the prompt closes
        EXPECT_EQ(panel.m_bPasswordPrompt, 0);
        EXPECT_EQ(panel.m_nPanelLevel, 1);
        Scan();
    };

    // Select held with no block on: the pages shown by hand; then I01 switches H01 on.
    ASSERT_NO_FATAL_FAILURE(HoldSelect());
    ClickInput(1);
    Scan();
    ASSERT_EQ(panel.m_nHmiCount, 1);
    ASSERT_EQ(panel.m_nCurHmiPage, 1);
    Numpad(1); // Back
    asked();

    Numpad(9); // Select: T01's preset
    ASSERT_EQ(panel.m_bHmiEditing, 1);
    ASSERT_EQ(panel.m_nLcdCursor, 16 + 5);
    Numpad(1); // Back: the selection ends
    EXPECT_EQ(panel.m_bHmiEditing, 0);
    EXPECT_EQ(panel.m_bPasswordPrompt, 0);
    Numpad(1); // Back
    asked();
}

// DR01 holds 65535 (registers unsigned, a new project's setting), HMI page 1 shows its set value on line 0
// (" DR01=", the sign cell 6, the digits 7-11) and the view paints after every key. Simulating: Select, Select
// and Up on the ten-thousands digit gives 7, past 65535, so 0: OK stores 05535, which the line keeps, no scan
// having run since. Select, Select and Down on that 0 gives 9, 8, 7 past the range and so the largest digit
// within it, 6: OK stores 65535, which the next scans run with. (After OK the field stays selected: the first
// Select opens its edit; this build's brand keeps the value's source on the second.)
TEST_F(LadHmiFollowViewTest, RegisterDigitDownFromZeroTakesTheLargestInRange) {
    Line(0, {"-", "-", "-"}, "H01");
    Line(1, {"-", "-", "-"}, "DR01");
    CLadProgram& p = view->m_program;
    TextPage(1, "");
    const BYTE set[6] = {0xF0, 'D', '0', '1', ' ', '1'};
    std::memcpy(p.m_hmiPages[1], set, sizeof set);
    BYTE* dr = p.TableBytes(LadTable::DR).data() + 1;
    dr[1] = 0x06, dr[2] = 0x55, dr[3] = 0x35; // 65535
    ASSERT_NO_FATAL_FAILURE(Simulate());
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nCurHmiPage, 1);
    ASSERT_EQ(S().m_runDR[0].nValue, 65535);
    // Line 0 as characters (the cursor's cell as the glyph it keeps, the arrow 308 as '='), painted.
    auto line = [&] {
        view->Invalidate(TRUE);
        view->UpdateWindow();
        std::string t;
        for (int k = 0; k < 16; ++k) {
            const int g = k == panel.m_nLcdCursor ? panel.m_nLcdCursorGlyph : panel.m_lcdCells[k];
            t += g == 308 ? '=' : panel::GlyphToChar(g);
        }
        return t;
    };
    EXPECT_EQ(line(), " DR01= 65535    ");
    struct Step {
        int key;          // 8 Up, 2 Down
        const char* line; // line 0 after the key, and after OK
        BYTE b1, b2, b3;  // the register's entry after OK
    } steps[] = {{8, " DR01= 05535    ", 0x00, 0x55, 0x35}, {2, " DR01= 65535    ", 0x06, 0x55, 0x35}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        Numpad(9); // Select: the value's first digit
        Numpad(9); // Select: its edit
        ASSERT_EQ(panel.m_bHmiValueEdit, 1);
        ASSERT_EQ(panel.m_nLcdCursor, 7);
        Numpad(s.key);
        EXPECT_EQ(line(), s.line);
        Numpad(3); // OK
        EXPECT_EQ(dr[1], s.b1);
        EXPECT_EQ(dr[2], s.b2);
        EXPECT_EQ(dr[3], s.b3);
        EXPECT_EQ(line(), s.line) << "the value stored, before the next scan";
    }
    Scan();
    EXPECT_EQ(S().m_runDR[0].nValue, 65535);
    EXPECT_EQ(line(), " DR01= 65535    ");
}

// Display page 1 on show, then the simulation with H01 on a line of wires: HMI page 1 takes the LCD. The
// simulation's stop ends the HMI display: the page count goes with the run, the display page the user had
// before the page came (1, with the X and Y rows) is built again and the HMI page number becomes 46 minus it;
// the paints after the stop keep that page (no run is left to take the count to 0 and the LCD to page 13).
TEST_F(LadHmiFollowViewTest, TheSimulationsStopShowsTheDisplayPageFromBeforeTheActivePage) {
    Line(0, {"-", "-", "-"}, "H01");
    TextPage(1, "PUMP ROOM");
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nMenuItem, 0);
    Numpad(8); // Up: display page 1
    ASSERT_EQ(panel.m_nMenuItem, 1);
    ASSERT_EQ(Lcd(0).substr(0, 2), "X.");
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    Scan();
    ASSERT_EQ(panel.m_nHmiCount, 1);
    ASSERT_EQ(Lcd(0).substr(0, 9), "PUMP ROOM");

    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(panel.m_nHmiCount, 0);
    EXPECT_EQ(panel.m_nCurHmiPage, 45) << "46 minus display page 1";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Scan();
        EXPECT_EQ(panel.m_nPanelLevel, 1);
        EXPECT_EQ(panel.m_nMenuItem, 1);
        EXPECT_EQ(Lcd(0).substr(0, 2), "X.") << "display page 1";
        EXPECT_EQ(Lcd(1).substr(0, 2), "Y.");
    }
}

} // namespace
} // namespace lad::test
