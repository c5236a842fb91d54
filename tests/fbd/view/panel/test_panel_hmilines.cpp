// HMI screen lines of the clock switch (its switching values by mode and the clock it follows) and of the counter
// in mode 7 (time, two values, state), as golden grids offline and live, with the cells the field editor may
// select.
#include "PanelTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

CHMI* AddScreen(CFbdProgram& prog, std::initializer_list<std::vector<unsigned char>> rows) {
    return AddHmi(prog, "H01", rows);
}

void ExpectEditable(const CPanelEmulator& panel, std::initializer_list<int> cells) {
    for (int c = 0; c < 64; ++c) {
        const bool want = std::find(cells.begin(), cells.end(), c) != cells.end();
        EXPECT_EQ(panel.m_hmiEditable[c] != 0, want) << "cell " << c;
    }
}

// Key Pad mode with the simulation running and one scan: the enabled HMI screen shows.
void ShowWhileSimulating(PanelFixture& f) {
    f.panel.EnterKeyPad();
    f.modes.bSimulation = true;
    f.panel.SimulationSwitched(true);
    f.panel.OnLiveStep();
}

// A clock switch with its weekdays, times and dates (ON weekday, OFF weekday, ON hour, minute, OFF hour,
// minute, ON month, day, OFF month, day), its years 24 and 25.
CRTC* AddClockSwitch(CFbdProgram& prog, const char* symbol, int number, int mode, std::array<int, 10> v) {
    CRTC* k = static_cast<CRTC*>(AddBlock(prog, BlockType::Rtc, symbol));
    k->m_nRtcNo = number, k->m_nMode = mode;
    k->m_nOnWeekday = v[0], k->m_nOffWeekday = v[1];
    k->m_nOnHour = v[2], k->m_nOnMinute = v[3], k->m_nOffHour = v[4], k->m_nOffMinute = v[5];
    k->m_nOnMonth = v[6], k->m_nOnDay = v[7], k->m_nOffMonth = v[8], k->m_nOffDay = v[9];
    k->m_strOnYear = "24", k->m_strOffYear = "25";
    return k;
}

// The enabled HMI screen shown while simulating, then Select: its first editable field is chosen.
void SelectFieldInSimulation(PanelFixture& f) {
    ShowWhileSimulating(f);
    f.panel.PressKey(panel::kKeySelect);
}

} // namespace

TEST(PanelHmiLines, CounterWithTimeAndTwoValues) {
    PanelFixture f;
    CCounter* k = static_cast<CCounter*>(AddBlock(f.prog, BlockType::Counter, "B001"));
    k->m_nCounterNo = 2;
    k->m_nMode = 7;
    k->m_fFixedTime = 12.5f;
    k->m_nLower = 300;
    k->m_nUpper = 1500;
    AddScreen(f.prog, {{0xF0, 'C', '0', '2', ' ', '1'},
                       {0xF0, 'C', '0', '2', ' ', '2'},
                       {0xF0, 'C', '0', '2', ' ', '3'},
                       {0xF1, 'C', '0', '2', ' ', '1'}});
    f.panel.ShowHmiScreen(1);
    ExpectWindow(f.panel, {" C02{308}12.50Sec   ",
                           " C02{308}001500 {496}   ",
                           " C02{308}000300 {497}   ",
                           " C02{308}{282}{282}{282}        "});
    ExpectEditable(f.panel, {5, 21, 37});

    // The upper value fed by an operand: its name ends at column 8; the value's mark stays.
    AddInputPin(f.prog, k, 4, "V01");
    f.panel.ShowHmiScreen(1);
    ExpectLine(f.panel, 1, " C02{308} V01   {496}   ");
    EXPECT_EQ(f.panel.m_hmiEditable[16 + 7], 1);

    f.panel.m_bPanelLive = 1;
    f.modes.bSimulation = true;
    k->m_nValue = 1;
    f.panel.ShowHmiScreen(1);
    ExpectLine(f.panel, 1, " C02{308}001500 {496}   ");
    ExpectLine(f.panel, 3, " C02{308}ON         ");
}

TEST(PanelHmiLines, ClockSwitchByMode) {
    PanelFixture f;
    CRTC* daily = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B001"));
    daily->m_nRtcNo = 1;
    daily->m_nOnWeekday = 1, daily->m_nOffWeekday = 5;
    daily->m_nOnHour = 8, daily->m_nOnMinute = 30, daily->m_nOffHour = 17, daily->m_nOffMinute = 5;
    CRTC* dates = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B002"));
    dates->m_nRtcNo = 2;
    dates->m_nMode = 2;
    dates->m_strOnYear = "24", dates->m_strOffYear = "25";
    dates->m_nOnMonth = 3, dates->m_nOnDay = 15, dates->m_nOffMonth = 11, dates->m_nOffDay = 30;
    CRTC* weekly = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B003"));
    weekly->m_nRtcNo = 3;
    weekly->m_nMode = 3;
    weekly->m_nOnWeekday = 2, weekly->m_nOnHour = 6, weekly->m_nOnMinute = 45, weekly->m_nOffMinute = 50;

    CHMI* screen = AddScreen(f.prog, {{0xF0, 'R', '0', '1', ' ', '1'},
                       {0xF0, 'R', '0', '1', ' ', '2'},
                       {0xF0, 'R', '0', '1', ' ', '3'},
                       {0xF1, 'R', '0', '1', ' ', '1'}});
    f.panel.ShowHmiScreen(1);
    ExpectWindow(f.panel, {" R01{308}MO-FR      ",
                           "     08:30ON    ",
                           "     17:05OFF   ",
                           " R01{308}{282}{282} {282}{282}:{282}{282}   "});
    ExpectEditable(f.panel, {6, 22, 38});
    EXPECT_EQ(f.panel.m_nEditWeekday, 1);
    EXPECT_EQ(f.panel.m_nEditWeekday2, 5);
    EXPECT_EQ(f.panel.m_nEditHour2, 17);
    EXPECT_EQ(f.panel.m_nEditMinute2, 5);

    SetHmiRows(screen, {{0xF0, 'R', '0', '2', ' ', '1'},
                       {0xF0, 'R', '0', '2', ' ', '2'},
                       {0xF0, 'R', '0', '2', ' ', '3'},
                       {0xF1, 'R', '0', '2', ' ', '1'}});
    f.panel.ShowHmiScreen(1);
    ExpectWindow(f.panel, {" R02{308}24-25      ",
                           "     03.15ON    ",
                           "     11.30OFF   ",
                           " R02{308}{282}{282}.{282}{282}.{282}{282}   "});
    EXPECT_EQ(f.panel.m_editDigits[5], 2);
    EXPECT_EQ(f.panel.m_editDigits[9], 5);
    EXPECT_EQ(f.panel.m_nEditMonth2, 11);
    EXPECT_EQ(f.panel.m_nEditDay2, 30);
    ExpectEditable(f.panel, {5, 22, 38});

    SetHmiRows(screen, {{0xF0, 'R', '0', '3', ' ', '1'},
                       {0xF0, 'R', '0', '3', ' ', '2'},
                       {0xF0, 'R', '0', '3', ' ', '3'},
                       {0xF0, 'R', '0', '4', ' ', '1'}}); // no such clock switch: blank
    f.panel.ShowHmiScreen(1);
    ExpectWindow(f.panel, {" R03{308}   TU      ",
                           "     06:45      ",
                           "       :50      ",
                           "                "});
    ExpectEditable(f.panel, {9, 25, 41});
}

// The clock lines follow the PC's clock in simulation (the fixture's Wednesday 2026-12-09, 14:05).
TEST(PanelHmiLines, ClockLinesWhileSimulating) {
    PanelFixture f;
    CRTC* daily = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B001"));
    daily->m_nRtcNo = 1;
    CRTC* dates = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B002"));
    dates->m_nRtcNo = 2;
    dates->m_nMode = 2;
    AddScreen(f.prog, {{0xF1, 'R', '0', '1', ' ', '1'}, {0xF1, 'R', '0', '2', ' ', '1'}});
    f.panel.m_bPanelLive = 1;
    f.modes.bSimulation = true;
    f.panel.ShowHmiScreen(1);
    ExpectLine(f.panel, 0, " R01{308}WE 14:05   ");
    ExpectLine(f.panel, 1, " R02{308}26.12.09   ");
}

// A clock switch's line edited from the keys while simulating: Up/Down step the weekday or time under the
// cursor, Left/Right move between the two values, OK stores them into the switch and its running copy.
TEST(PanelHmiLines, ClockSwitchEditedFromTheKeys) {
    PanelFixture f;
    CRTC* daily = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B001"));
    daily->m_nRtcNo = 1;
    daily->m_nOnWeekday = 1, daily->m_nOffWeekday = 5;
    daily->m_nOnHour = 8, daily->m_nOnMinute = 30;
    CHMI* hmi = AddScreen(f.prog, {{0xF0, 'R', '0', '1', ' ', '1'}, {0xF0, 'R', '0', '1', ' ', '2'}});
    hmi->m_nValue = 1;
    SelectFieldInSimulation(f);
    ASSERT_EQ(f.panel.m_bHmiEditing, 1);
    EXPECT_EQ(f.panel.m_nPanelCursor, 6);
    f.panel.PressKey(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
    f.panel.PressKey(panel::kKeyUp); // MO -> TU
    ExpectLine(f.panel, 0, " R01{308}TU-FR      ");
    f.panel.PressKey(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_nPanelCursor, 9);
    f.panel.PressKey(panel::kKeyRight); // the last value: the cursor stays
    EXPECT_EQ(f.panel.m_nPanelCursor, 9);
    f.panel.PressKey(panel::kKeyDown); // FR -> TH
    f.panel.OnLiveStep();               // a scan keeps the edited line
    ExpectLine(f.panel, 0, " R01{308}TU-TH      ");
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
    EXPECT_EQ(daily->m_nOnWeekday, 2);
    EXPECT_EQ(daily->m_nOffWeekday, 4);
    EXPECT_EQ(daily->m_run.m_nOffWeekday, 4);
    EXPECT_GE(f.host.modified, 1);

    f.panel.PressKey(panel::kKeyDown); // the time line
    EXPECT_EQ(f.panel.m_nPanelCursor, 16 + 6);
    f.panel.PressKey(panel::kKeySelect);
    f.panel.PressKey(panel::kKeyDown); // 08 -> 07
    f.panel.PressKey(panel::kKeyRight);
    f.panel.PressKey(panel::kKeyUp); // 30 -> 31
    ExpectLine(f.panel, 1, "     07:31ON    ");
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(daily->m_nOnHour, 7);
    EXPECT_EQ(daily->m_nOnMinute, 31);
    EXPECT_EQ(daily->m_nOffWeekday, 4);
}

// The picture of a screen for the HMI editor, taken while the simulation runs and the clock switch's weekdays
// are being edited on the panel (MO-FR stepped to TU-FR, not yet committed): the whole screen as the panel
// draws it without live values, from the block's own MO-FR (its marker field as "#M01", not the marker's
// state); the panel's cells, its edit and its live flag stay as they were, so OK then commits TU-FR.
TEST(PanelHmiLines, PictureForTheEditorLeavesThePanelsEditAsItWas) {
    PanelFixture f;
    CRTC* daily = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B001"));
    daily->m_nRtcNo = 1;
    daily->m_nOnWeekday = 1, daily->m_nOffWeekday = 5;
    daily->m_nOnHour = 8, daily->m_nOnMinute = 30;
    AddBlock(f.prog, BlockType::Marker, "M01")->m_nValue = 1;
    CHMI* hmi = AddScreen(
        f.prog,
        {{0xF0, 'R', '0', '1', ' ', '1'}, {0xF0, 'R', '0', '1', ' ', '2'}, {0xF2, 'M', '0', '1', 'o', 'k'}});
    hmi->m_nValue = 1;
    SelectFieldInSimulation(f);
    f.panel.PressKey(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
    f.panel.PressKey(panel::kKeyUp); // MO -> TU
    ExpectLine(f.panel, 0, " R01{308}TU-FR      ");
    ExpectLine(f.panel, 2, "ON  ok          ");
    const int cursor = f.panel.m_nPanelCursor, cursorGlyph = f.panel.m_nPanelCursorGlyph;

    int picture[64];
    f.panel.DrawHmiPicture(1, picture);
    const std::vector<std::string> want = {" R01{308}MO-FR      ", "     08:30ON    ", "{282}M01ok          ",
                                           "                "};
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(std::vector<int>(picture + 16 * line, picture + 16 * line + 16),
                  GlyphRow(want[(size_t)line]))
            << "line " << line;

    EXPECT_EQ(f.panel.m_bPanelLive, 1);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 1);
    EXPECT_EQ(f.panel.m_nPanelCursor, cursor);
    EXPECT_EQ(f.panel.m_nPanelCursorGlyph, cursorGlyph);
    ExpectLine(f.panel, 0, " R01{308}TU-FR      ");
    ExpectLine(f.panel, 2, "ON  ok          ");
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
    EXPECT_EQ(daily->m_nOnWeekday, 2);
    EXPECT_EQ(daily->m_nOffWeekday, 5);
}

// The picture of a screen for the HMI editor while the simulation or the monitor runs: the current value rows
// of a timer (running at 1.23 s), a clock switch (interval month, the clock ticking), analog input 1 (3.5 V)
// and a counter (at 42) show their placeholders, as offline; the panel itself keeps its live values.
TEST(PanelHmiLines, PictureForTheEditorShowsNoLiveValuesWhileRunning) {
    PanelFixture f;
    CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
    t->m_nTimerNo = 1, t->m_nTimeBase1 = 0, t->m_fCurValue1 = 1.23f;
    CRTC* r = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B002"));
    r->m_nRtcNo = 1, r->m_nMode = 2;
    CCounter* c = static_cast<CCounter*>(AddBlock(f.prog, BlockType::Counter, "B003"));
    c->m_nCounterNo = 1, c->m_nCurValue = 42;
    f.prog.m_analogValues[1] = 3.5f;
    AddScreen(f.prog, {{0xF1, 'T', '0', '1', ' ', '1'},
                       {0xF1, 'R', '0', '1', ' ', '1'},
                       {0xF1, 'A', '0', '1', ' ', ' '},
                       {0xF1, 'C', '0', '1', ' ', '1'}});
    const std::vector<std::string> want = {
        " T01{308}{282}{282}.{282}{282}Sec   ", " R01{308}{282}{282}.{282}{282}.{282}{282}   ",
        " A01{308}{282}{282}.{282}{282}V     ", " C01{308}{282}{282}{282}{282}{282}{282}     "};
    for (const bool monitoring : {false, true}) {
        SCOPED_TRACE(monitoring ? "monitoring" : "simulating");
        f.modes.bSimulation = !monitoring;
        f.modes.bMonitoring = monitoring;
        f.panel.m_bPanelLive = 1;
        f.panel.ShowHmiScreen(1);
        ExpectLine(f.panel, 0, " T01{308}01.23Sec   ");
        int picture[64];
        f.panel.DrawHmiPicture(1, picture);
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(std::vector<int>(picture + 16 * line, picture + 16 * line + 16),
                      GlyphRow(want[(size_t)line]))
                << "line " << line;
        EXPECT_EQ(f.panel.m_bPanelLive, 1);
        ExpectLine(f.panel, 0, " T01{308}01.23Sec   ");
        ExpectLine(f.panel, 3, " C01{308}000042     ");
    }
}

// Up and Down on the HMI line of a clock switch in a mode without switching times (mode 4) change nothing: not
// the cells, and after OK not the block's stored weekdays and times. The second line (the times) likewise.
TEST(PanelHmiLines, ClockSwitchWithoutTimesIsNotSteppedFromTheKeys) {
    PanelFixture f;
    CRTC* pulse = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B001"));
    pulse->m_nRtcNo = 1;
    pulse->m_nMode = 4;
    pulse->m_nOnWeekday = 1, pulse->m_nOffWeekday = 5;
    pulse->m_nOnHour = 8, pulse->m_nOnMinute = 30;
    CHMI* hmi = AddScreen(f.prog, {{0xF0, 'R', '0', '1', ' ', '1'}, {0xF0, 'R', '0', '1', ' ', '2'}});
    hmi->m_nValue = 1;
    SelectFieldInSimulation(f);
    ASSERT_EQ(f.panel.m_bHmiEditing, 1);
    ASSERT_EQ(f.panel.m_nPanelCursor, 6);
    f.panel.PressKey(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
    f.panel.PressKey(panel::kKeyUp);
    f.panel.PressKey(panel::kKeyUp);
    ExpectLine(f.panel, 0, " R01{308}MO-FR      ");
    f.panel.PressKey(panel::kKeyRight);
    ASSERT_EQ(f.panel.m_nPanelCursor, 9);
    f.panel.PressKey(panel::kKeyDown);
    ExpectLine(f.panel, 0, " R01{308}MO-FR      ");
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(pulse->m_nOnWeekday, 1);
    EXPECT_EQ(pulse->m_nOffWeekday, 5);

    f.panel.PressKey(panel::kKeyDown); // the time line
    ASSERT_EQ(f.panel.m_nPanelCursor, 16 + 6);
    f.panel.PressKey(panel::kKeySelect);
    f.panel.PressKey(panel::kKeyDown);
    f.panel.PressKey(panel::kKeyRight);
    f.panel.PressKey(panel::kKeyUp);
    ExpectLine(f.panel, 1, "     08:30ON    ");
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(pulse->m_nOnHour, 8);
    EXPECT_EQ(pulse->m_nOnMinute, 30);
}

// Two clock switches on one screen, each line showing the same setting of its own switch (R01 above R02),
// edited from the keys while simulating: Select, Select, a live scan, Up on the line's first value (in mode 3
// the last one, column 9) and OK change R01 alone, by R01's own values. In a mode without switching times
// (4), OK writes nothing.
TEST(PanelHmiLines, TwoClockSwitchesOnOneScreenEachEditedByItsOwnValues) {
    struct Case {
        int mode, s;
        int mode2;         // R02's mode
        const char* shown; // columns 5-9 of R01's line after Up
        const char* r01;   // R01 after OK
    };
    // R01 before: weekdays 1-5, ON 08:30, OFF 12:10, dates 03.15 (year 24) and 06.20 (year 25).
    const Case cases[] = {
        {0, 1, 0, "TU-FR", "W2-5 08:30 12:10 03.15 06.20 24-25"},
        {0, 2, 0, "09:30", "W1-5 09:30 12:10 03.15 06.20 24-25"},
        {1, 3, 1, "13:10", "W1-5 08:30 13:10 03.15 06.20 24-25"},
        {3, 1, 3, "   TU", "W2-5 08:30 12:10 03.15 06.20 24-25"},
        {3, 2, 3, "08:31", "W1-5 08:31 12:10 03.15 06.20 24-25"},
        {3, 3, 3, "  :11", "W1-5 08:30 12:11 03.15 06.20 24-25"},
        {2, 1, 2, "34-25", "W1-5 08:30 12:10 03.15 06.20 34-25"},
        {2, 2, 2, "04.15", "W1-5 08:30 12:10 04.15 06.20 24-25"},
        {2, 3, 2, "07.20", "W1-5 08:30 12:10 03.15 07.20 24-25"},
        {4, 2, 0, "08:30", "W1-5 08:30 12:10 03.15 06.20 24-25"},
    };
    auto describe = [](const CRTC* k) {
        char text[64];
        std::snprintf(text, sizeof text, "W%d-%d %02d:%02d %02d:%02d %02d.%02d %02d.%02d %s-%s",
                      k->m_nOnWeekday, k->m_nOffWeekday, k->m_nOnHour, k->m_nOnMinute, k->m_nOffHour,
                      k->m_nOffMinute, k->m_nOnMonth, k->m_nOnDay, k->m_nOffMonth, k->m_nOffDay,
                      k->m_strOnYear.GetString(), k->m_strOffYear.GetString());
        return std::string(text);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " setting " + std::to_string(c.s));
        PanelFixture f;
        CRTC* r1 = AddClockSwitch(f.prog, "B001", 1, c.mode, {1, 5, 8, 30, 12, 10, 3, 15, 6, 20});
        CRTC* r2 = AddClockSwitch(f.prog, "B002", 2, c.mode2, {2, 6, 17, 45, 20, 5, 11, 30, 12, 25});
        const std::string r2Before = describe(r2);
        const unsigned char s = static_cast<unsigned char>('0' + c.s);
        CHMI* hmi = AddScreen(f.prog, {{0xF0, 'R', '0', '1', ' ', s}, {0xF0, 'R', '0', '2', ' ', s}});
        hmi->m_nValue = 1;
        ShowWhileSimulating(f);
        f.panel.PressKey(panel::kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelCursor / 16, 0) << "R01's line is selected first";
        f.panel.PressKey(panel::kKeySelect);
        ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
        f.panel.OnLiveStep(); // a scan draws the screen again while the value is edited
        f.panel.PressKey(panel::kKeyUp);
        f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
        const std::vector<int> shown = GlyphRow(c.shown);
        for (int col = 5; col <= 9; ++col)
            EXPECT_EQ(f.panel.m_lcd.At(col), shown[static_cast<size_t>(col - 5)]) << "column " << col;
        f.panel.PressKey(panel::kKeyOk);
        EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
        EXPECT_EQ(describe(r1), c.r01);
        EXPECT_EQ(describe(r2), r2Before);
    }
}

// The two-value counter's time typed on its HMI line while simulating: OK stores it and its running copy and
// removes the link of the time's pin.
TEST(PanelHmiLines, CounterTimeEditedFromTheKeys) {
    PanelFixture f;
    CCounter* k = static_cast<CCounter*>(AddBlock(f.prog, BlockType::Counter, "B001"));
    k->m_nCounterNo = 2;
    k->m_nMode = 7;
    k->m_fFixedTime = 12.5f;
    k->m_nUpper = 40;
    k->m_nLower = 20;
    CHMI* hmi = AddScreen(f.prog, {{0xF0, 'C', '0', '2', ' ', '1'}, {0xF0, 'C', '0', '2', ' ', '3'}});
    hmi->m_nValue = 1;
    SelectFieldInSimulation(f);
    f.panel.PressKey(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
    f.panel.PressKey(panel::kKeyUp); // 12.50 -> 22.50
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
    EXPECT_NEAR(k->m_fFixedTime, 22.5f, 1e-4);
    EXPECT_NEAR(k->m_fRunFixedTime, 22.5f, 1e-4);
    ASSERT_EQ(f.host.unlinked.size(), 1u);
    EXPECT_EQ(f.host.unlinked[0].second, 3);
    f.panel.PressKey(panel::kKeyDown);
    f.panel.PressKey(panel::kKeySelect);
    f.panel.PressKey(panel::kKeyDown); // the lower value: 000020 -> 900020
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(k->m_nLower, 900020);
    EXPECT_EQ(k->m_nRunLower, 900020);
    EXPECT_EQ(k->m_nUpper, 40);
    EXPECT_EQ(f.host.unlinked.back().second, 5);
}

// The scaled value of an analog input on a live HMI line (gain 1, offset 0: the volts as they are), four cells
// worked out from the ranges: hundredths rounded below 10, tenths below 100, units below 1000 and up to 9999,
// the negative forms with their minus.
TEST(PanelHmiLines, ScaledAnalogValueRounding) {
    struct Case {
        float volts;
        const char* shown;
    };
    const Case cases[] = {
        {5.0f, "5.00"},   {1.004f, "1.00"}, {1.006f, "1.01"}, {10.0f, "10.0"},  {12.34f, "12.3"},
        {12.36f, "12.4"}, {25.37f, "25.4"}, {100.0f, "0100"}, {123.46f, "0123"}, {123.56f, "0124"},
        {250.0f, "0250"}, {1000.0f, "1000"}, {1234.4f, "1234"}, {1234.6f, "1235"}, {12000.0f, "9999"},
        {-1.24f, "-1.2"}, {-1.26f, "-1.3"}, {-2.5f, "-2.5"}, {-12.4f, "-012"}, {-12.6f, "-013"},
        {-150.0f, "-000"},
    };
    PanelFixture f;
    AddScreen(f.prog, {{0xF2, 'A', '0', '1', ' '}});
    f.prog.m_analogGain[0] = 1;
    f.prog.m_analogOffset[0] = 0;
    f.panel.m_bPanelLive = 1;
    f.modes.bSimulation = true;
    for (const Case& c : cases) {
        f.prog.m_analogValues[1] = c.volts;
        f.panel.ShowHmiScreen(1);
        EXPECT_EQ(FieldText(f.panel, 0, 4), c.shown) << c.volts;
    }
}

// The whole-line analog input field (0xF1 'A' and the input's two hex digits, the row the HMI editor writes for
// "analog input n"): the label, the input's raw volts with two decimals and the volt label. While simulating
// the volts the input panel gives (before gain and offset); in Key Pad mode placeholders around the point.
TEST(PanelHmiLines, WholeLineAnalogInput) {
    PanelFixture f;
    CHMI* hmi = AddScreen(f.prog, {{0xF1, 'A', '0', '1'}, {0xF1, 'A', '0', '2'}});
    f.prog.m_analogGain[0] = 200; // not applied to the shown volts
    f.prog.m_analogOffset[0] = 5;
    f.prog.m_analogValues[1] = 3.5f;
    f.prog.m_analogValues[2] = 10.0f;
    f.panel.EnterKeyPad();
    f.panel.ShowHmiScreen(1);
    ExpectWindow(f.panel, {" A01{308}{282}{282}.{282}{282}V     ",
                           " A02{308}{282}{282}.{282}{282}V     ",
                           "                ",
                           "                "});
    hmi->m_nValue = 1;
    f.modes.bSimulation = true;
    f.panel.SimulationSwitched(true);
    f.panel.OnLiveStep();
    ExpectWindow(f.panel, {" A01{308}03.50V     ",
                           " A02{308}10.00V     ",
                           "                ",
                           "                "});
    ExpectEditable(f.panel, {});
}

// The OFF line of a clock switch in mode 3 shows its minute after the colon (column 7); Left from the minute
// goes to column 6 as on every line whose column 7 holds the colon, where Up steps the switch's OFF hour (the
// two digits appear before the colon), and OK stores the hour and the minute into the switch and its running
// copy. The hour starts from the switch's own value: OK on the minute alone keeps it, also below another
// switch's OFF line whose hour the screen loaded last.
TEST(PanelHmiLines, PulseSwitchOffLineLeftReachesTheOffHour) {
    PanelFixture f;
    CRTC* pulse = AddClockSwitch(f.prog, "B001", 1, 3, {2, 0, 6, 45, 7, 50, 1, 1, 1, 1});
    CRTC* daily = AddClockSwitch(f.prog, "B002", 2, 0, {1, 5, 8, 30, 17, 5, 1, 1, 1, 1});
    CHMI* hmi = AddScreen(f.prog, {{0xF0, 'R', '0', '1', ' ', '3'}, {0xF0, 'R', '0', '2', ' ', '3'}});
    hmi->m_nValue = 1;
    SelectFieldInSimulation(f);
    ASSERT_EQ(f.panel.m_bHmiEditing, 1);
    ASSERT_EQ(f.panel.m_nPanelCursor, 9);
    f.panel.PressKey(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
    f.panel.PressKey(panel::kKeyUp); // the minute 50 -> 51
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(pulse->m_nOffMinute, 51);
    EXPECT_EQ(pulse->m_nOffHour, 7) << "the switch's own OFF hour, not R02's 17";
    EXPECT_EQ(daily->m_nOffHour, 17);

    f.panel.PressKey(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
    f.panel.PressKey(panel::kKeyLeft);
    EXPECT_EQ(f.panel.m_nPanelCursor, 6);
    f.panel.PressKey(panel::kKeyLeft); // the first value: the cursor stays
    EXPECT_EQ(f.panel.m_nPanelCursor, 6);
    f.panel.PressKey(panel::kKeyUp); // the OFF hour 07 -> 08
    ExpectLine(f.panel, 0, "     08:51      ");
    f.panel.PressKey(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_nPanelCursor, 9);
    f.panel.PressKey(panel::kKeyDown); // 51 -> 50
    ExpectLine(f.panel, 0, "     08:50      ");
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(pulse->m_nOffHour, 8);
    EXPECT_EQ(pulse->m_nOffMinute, 50);
    EXPECT_EQ(pulse->m_run.m_nOffHour, 8);
    EXPECT_EQ(pulse->m_run.m_nOffMinute, 50);
    EXPECT_EQ(pulse->m_nOnHour, 6);
    EXPECT_EQ(pulse->m_nOnMinute, 45);
}
