// The HMI pages on the display level: which page shows as the HMI blocks come on, the stepping between pages
// and the display level's other screens, and page records (bytes written by hand) rendered with live values
// and with placeholders.
#include "PanelTestHost.h"

#include "lad/sim/LadRunState.h"
#include "lad/dialogs/HmiScreenModel.h"
#include "tests/lad/dialogs/HmiEditorScript.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace lad::test {
namespace {

struct HmiFixture : PanelFixture {
    HmiFixture() { host.run.pRecords = records.get(); }
    void Line(int page, int r, std::vector<BYTE> bytes) {
        std::memset(program.m_hmiPages[page] + 16 * r, ' ', 16);
        std::memcpy(program.m_hmiPages[page] + 16 * r, bytes.data(), bytes.size());
    }
    void Run() { StartSimulation(); }
    // The stop as the view tells it.
    void Stop() {
        host.run.bSimulation = 0;
        panel.SimulationSwitched(false);
    }
    std::vector<int> Cells(int from, int count) const {
        return std::vector<int>(panel.m_lcdCells + from, panel.m_lcdCells + from + count);
    }
    std::unique_ptr<CLadRunState> records = std::make_unique<CLadRunState>();
};

constexpr int P = 282, B = 279, PT = 293;
int D(int d) {
    return 295 + d;
}

TEST(LadHmiPages, StepsBetweenThePagesSetUpWhenNoneIsActive) {
    HmiFixture f;
    // HMI blocks 3 and 7 set up (mode 1 in byte 1's high nibble).
    f.program.m_tblH[1 + 10 * 2 + 1] = 0x10;
    f.program.m_tblH[1 + 10 * 6 + 1] = 0x10;
    f.Line(7, 0, {'P', 'A', 'G', 'E', '7'});
    f.panel.m_nCurHmiPage = 5;
    f.panel.StepHmiPage(5, 1);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 7);
    EXPECT_EQ(f.panel.WindowText()[0], "PAGE7           ");
    // From page 8 the search goes down: page 7 is chosen and nothing is rendered.
    std::fill(f.panel.m_lcdCells, f.panel.m_lcdCells + 64, 300);
    f.panel.StepHmiPage(8, 1);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 7);
    EXPECT_EQ(f.panel.m_lcdCells[0], 300);
}

// The pages shown by holding Select while nothing runs, with the arrow keys as the inputs Z01-Z04: Down steps
// on only with key-hold, Up steps back also without it.
TEST(LadHmiPages, UpStepsBackThroughThePagesShownByHandWithTheArrowKeysAsInputs) {
    HmiFixture f;
    f.program.m_sysSettings[0] = 1;
    f.program.m_tblH[1 + 1] = 0x10;
    f.program.m_tblH[1 + 10 + 1] = 0x10;
    f.Line(1, 0, {'P', 'A', 'G', 'E', '1'});
    f.Line(2, 0, {'P', 'A', 'G', 'E', '2'});
    const CPoint pt = f.panel.KeypadPoint(panel::kKeySelect);
    f.panel.PanelButtonDown(MK_LBUTTON, pt.x, pt.y);
    f.panel.OnTimer(kTimerSelectHold);
    f.panel.OnPanelButtonUp(0, pt.x, pt.y);
    ASSERT_EQ(f.panel.m_bHmiShown, 1);
    ASSERT_EQ(f.panel.m_nCurHmiPage, 1);
    f.Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 1) << "Down without key-hold is the input Z03";
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    f.Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 2);
    EXPECT_EQ(f.panel.WindowText()[0], "PAGE2           ");
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 0);
    f.Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 1);
    EXPECT_EQ(f.panel.WindowText()[0], "PAGE1           ");
    // While the program runs the pages step only with key-hold.
    f.panel.OnPanelRightButton();
    f.Press(panel::kKeyDown);
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_nCurHmiPage, 2);
    f.Run();
    ASSERT_EQ(f.panel.m_bHmiShown, 1);
    f.Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 2);
}

TEST(LadHmiPages, ActivePagesAndTheScreensPastTheirEnds) {
    HmiFixture f;
    f.Run();
    f.records->m_simH[1] = 1;
    f.records->m_simH[8] = 1;
    f.Line(9, 1, {'N', 'I', 'N', 'E'});
    // The count changes: the last active page is shown.
    f.panel.UpdateHmiPages();
    EXPECT_EQ(f.panel.m_nHmiCount, 2);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 9);
    EXPECT_EQ(f.panel.WindowText()[1], "NINE            ");
    f.panel.StepHmiPage(10, 1);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 32);
    EXPECT_EQ(f.panel.m_nMenuItem, 13);
    f.panel.StepHmiPage(1, 0);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 45);
    EXPECT_EQ(f.panel.m_nMenuItem, 0);
    // Between the two pages the keys pass over the inactive ones.
    f.panel.m_nCurHmiPage = 9;
    f.Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 2);
    f.Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 9);
    f.Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 32) << "past the last page: the display level's screens";
    EXPECT_EQ(f.panel.m_nMenuItem, 13);
    // A block going off: one page left, shown from the start.
    f.records->m_simH[8] = 0;
    f.panel.UpdateHmiPages();
    EXPECT_EQ(f.panel.m_nHmiCount, 1);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 2);
    // None left: the pages end on the display level's page 13 (HMI page number 32).
    f.records->m_simH[1] = 0;
    f.panel.UpdateHmiPages();
    EXPECT_EQ(f.panel.m_nHmiCount, 0);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 32);
    EXPECT_EQ(f.panel.m_nMenuItem, 13);
}

TEST(LadHmiPages, TimerLineLiveAndWithPlaceholders) {
    HmiFixture f;
    f.program.m_tblT[1 + 1] = 0x11; // T01: mode 1, time base 1
    f.Line(1, 0, {0xF1, 'T', '0', '1', ' ', '1'});
    f.Run();
    f.records->m_runT[0].nCur = 1234;
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(1, 4), (std::vector<int>{331, D(0), D(1), 308}));
    EXPECT_EQ(f.Cells(5, 8), (std::vector<int>{D(1), D(2), PT, D(3), D(4), 330, 348, 346}));
    // Neither simulating nor monitoring: placeholders around the point.
    f.Stop();
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(5, 5), (std::vector<int>{P, P, PT, P, P}));
    // The set value while running: the preset in effect; base 4 shows minutes.
    f.Run();
    f.program.m_tblT[1 + 1] = 0x14;
    f.records->m_runT[0].nPreset = 75;
    f.Line(1, 1, {0xF0, 'T', '0', '1', ' ', '1'});
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(16 + 5, 8), (std::vector<int>{D(0), D(0), D(7), D(5), B, 324, 352, 357}));
}

TEST(LadHmiPages, TextLinesWithInRowFields) {
    HmiFixture f;
    f.Run();
    // The field takes cells 2-7: the line's reading goes on with byte 8.
    f.Line(1, 0, {'A', 'B', 0xF2, 'D', '0', '5', 'x', 'x', 'Z'});
    f.records->m_runDR[4].nValue = -42;
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(0, 9), (std::vector<int>{f.panel.m_glyphMap['A'], f.panel.m_glyphMap['B'], 292, D(0), D(0),
                                               D(0), D(4), D(2), f.panel.m_glyphMap['Z']}));
    // An unknown letter after 0xF2: the bytes are characters; a user glyph pair takes two cells.
    f.Line(1, 1, {0xF2, 'Q', 'R', 0xFF, 7, 'S'});
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(17, 5), (std::vector<int>{f.panel.m_glyphMap['Q'], f.panel.m_glyphMap['R'], 1216, 7,
                                                f.panel.m_glyphMap['S']}));
    // A negative in-row analog value keeps its six cells: the next character follows them.
    f.Line(1, 2, {0xF2, 'A', '0', '1', 'x', 'x', 'Z'});
    f.panel.m_analogValues[0] = -1.5f;
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(32, 7), (std::vector<int>{292, D(0), D(1), PT, D(5), D(0), f.panel.m_glyphMap['Z']}));
    // An in-row timer shows only when it is set up (mode in byte 1): else its bytes are characters.
    f.Line(1, 3, {0xF2, 'T', '0', '2', 'x', 'Q'});
    f.program.m_tblT[1 + 10 + 1] = 0x00; // T02 not set up
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.panel.m_lcdCells[48], f.panel.m_glyphMap[0xF2]);
    EXPECT_EQ(f.panel.m_lcdCells[49], f.panel.m_glyphMap['T']);
    f.program.m_tblT[1 + 10 + 1] = 0x12; // T02: mode 1, time base 2
    f.records->m_runT[1].nCur = 567;
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(48, 6), (std::vector<int>{D(0), D(5), D(6), PT, D(7), f.panel.m_glyphMap['Q']}));
    // Not running: placeholders around the kind and number.
    f.Stop();
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(2, 6), (std::vector<int>{P, 315, 329, D(0), D(5), P}));
}

// A counter in mode 8 has a four-cell in-row field in the HMI editor and the print: the two characters typed
// right after it show beside it, running and not running.
TEST(LadHmiPages, ModeEightCounterInRowFieldLeavesTheTextAfterIt) {
    HmiFixture f;
    f.program.m_tblC[1 + 10 * 2 + 1] = 0x80; // C03: mode 8
    f.Line(1, 0, {0xF2, 'C', '0', '3', 'O', 'K'});
    f.Run();
    f.records->m_runC[2].nCount = 150;
    f.panel.BuildHmiPage(1);
    const int gO = f.panel.m_glyphMap['O'], gK = f.panel.m_glyphMap['K'];
    EXPECT_EQ(f.Cells(0, 6), (std::vector<int>{D(0), D(1), D(5), D(0), gO, gK}));
    f.Stop();
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(0, 6), (std::vector<int>{P, 314, D(0), D(3), gO, gK}));
    // A counter in another mode keeps its six cells.
    f.program.m_tblC[1 + 10 * 2 + 1] = 0x10;
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(0, 6), (std::vector<int>{P, 314, D(0), D(3), P, P}));
}

// In-row fields by hand: a timer not set up shows its placeholders while nothing runs (only the running value
// needs the timer set up), and a current output's value is its hundredths rounded, then times 4.
TEST(LadHmiPages, InRowTimerNotRunningAndCurrentOutputRounding) {
    HmiFixture f;
    f.program.m_tblT[1 + 10 * 4 + 1] = 0x00; // T05 not set up
    f.Line(1, 0, {0xF2, 'T', '0', '5', ' ', 'Q'});
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(0, 6), (std::vector<int>{P, 331, D(0), D(5), P, f.panel.m_glyphMap['Q']}));

    f.program.SetStoredRegister(kRegAqModeFirst, 1); // AQ01 a current output
    f.Line(1, 1, {0xF2, 'O', '0', '1', ' ', 'Q'});
    f.Run();
    f.host.run.aqValues[0] = 0.125f; // 12.5 hundredths: 13, times 4 is 52
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(16, 6), (std::vector<int>{D(0), D(0), PT, D(5), D(2), f.panel.m_glyphMap['Q']}));
}

// An analog output's and a temperature input's fields laid out in a text row by the HMI editor: the panel
// shows them, while nothing runs, as the editor does, "#AQ01#" and "#AT02##", with the
// characters typed after them in their own cells; running, the output's value takes five cells (02.50) and
// the temperature's seven (a blank sign, 0023.5), and the typed characters stay where they were.
TEST(LadHmiPages, AnalogOutputAndTemperatureFieldsInTextRowsShowAsTheEditorLaysThemOut) {
    HmiFixture f;
    HmiEditorScript script(f.program);
    CHmiScreenModel& editor = script.editor;
    editor.SetCursor(0);
    script.Type("AB");
    script.Insert(kListAnalogAQ, "AQ01");
    script.Type("XY");
    editor.SetCursor(16);
    script.Type("CD");
    script.Insert(kListAnalogAT, "AT02");
    script.Type("Z");
    editor.WriteBack(f.program);
    f.panel.BuildHmiPage(1);
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(f.Cells(16 * r, 16), std::vector<int>(editor.m_glyph[0] + 16 * r, editor.m_glyph[0] + 16 * r + 16))
            << "row " << r << " as the editor shows it";
    EXPECT_EQ(f.Cells(2, 6), (std::vector<int>{P, 312, 328, D(0), D(1), P}));
    EXPECT_EQ(f.Cells(18, 7), (std::vector<int>{P, 312, 331, D(0), D(2), P, P}));

    f.Run();
    f.host.run.aqValues[0] = 2.5f;
    f.host.run.tempValues[1] = 23.5f;
    f.panel.BuildHmiPage(1);
    const int gX = f.panel.m_glyphMap['X'], gY = f.panel.m_glyphMap['Y'], gZ = f.panel.m_glyphMap['Z'];
    EXPECT_EQ(f.Cells(2, 8), (std::vector<int>{D(0), D(2), PT, D(5), D(0), B, gX, gY}));
    EXPECT_EQ(f.Cells(18, 8), (std::vector<int>{B, D(0), D(0), D(2), D(3), PT, D(5), gZ}));
}

TEST(LadHmiPages, BitLinesAndTheirMarks) {
    HmiFixture f;
    f.Run();
    f.host.run.simM[9] = 1;
    f.Line(1, 2, {0xF1, 'M', '0', 'A'});
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(32 + 1, 7), (std::vector<int>{324, D(0), 312, 308, 326, 325, 279}));
    EXPECT_EQ(f.panel.m_hmiEditable[32 + 5], 1);
    f.host.run.simM[9] = 0;
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(32 + 5, 3), (std::vector<int>{326, 317, 317}));
    f.Stop();
    f.panel.BuildHmiPage(1);
    EXPECT_EQ(f.Cells(32 + 5, 3), (std::vector<int>{P, P, P}));
    EXPECT_EQ(f.panel.m_hmiEditable[32 + 5], 0);
}

TEST(LadHmiPages, ValueGlyphsByKind) {
    HmiFixture f;
    f.Run();
    struct Case {
        int kind, mode;
        float value;
        std::vector<int> out;
    } cases[] = {
        {7, 1, 1233.95f, {D(1), D(2), D(3), D(4)}},            // timers round up from .9
        {8, 1, 123456.0f, {D(1), D(2), D(3), D(4), D(5), D(6)}}, // six digits
        {8, 8, 150.0f, {D(0), D(1), D(5), D(0)}},               // mode 8: four
        {31, 1, -42.0f, {292, D(0), D(0), D(0), D(4), D(2)}},   // a sign cell
        {29, 1, 235.0f, {B, D(0), D(0), D(2), D(3), D(5)}},
        {28, 1, 5.0f, {D(0), D(5), D(0), D(0)}},                // volts in hundredths
        {27, 1, -150.0f, {D(0), D(0), D(0), D(1), D(5), D(0)}}, // the magnitude
    };
    for (const Case& c : cases) {
        int out[6] = {0, 0, 0, 0, 0, 0};
        f.panel.FormatHmiValue(c.kind, c.mode, 1, out, c.value);
        EXPECT_EQ(std::vector<int>(out, out + c.out.size()), c.out) << c.kind;
    }
    // A value past the digits of its form (a monitor reply whose digit characters lie past '9', "9:99" reading
    // 10099) shows the form's largest value, one below 0 shows 0: the digit glyphs 295-304 only, where the
    // plain quotient would give glyph 305 (the colon) and up, or glyphs below the digits.
    const Case bounded[] = {
        {7, 1, 10099.0f, {D(9), D(9), D(9), D(9)}},
        {10, 0, -42.0f, {D(0), D(0), D(0), D(0)}},
        {8, 1, 1234567.0f, {D(9), D(9), D(9), D(9), D(9), D(9)}},
        {31, 1, -123456.0f, {292, D(9), D(9), D(9), D(9), D(9)}},
    };
    for (const Case& c : bounded) {
        int out[6] = {0, 0, 0, 0, 0, 0};
        f.panel.FormatHmiValue(c.kind, c.mode, 1, out, c.value);
        EXPECT_EQ(std::vector<int>(out, out + c.out.size()), c.out) << c.kind << " " << c.value;
    }
    // The placeholder argument offline.
    f.host.run.bSimulation = 0;
    int out[6] = {};
    f.panel.FormatHmiValue(31, 1, 1, out, 5.0f);
    EXPECT_EQ(std::vector<int>(out, out + 6), std::vector<int>(6, P));
}

// The run screen with the simulation's scan behind the panel; Line writes a row of an HMI page's text.
struct RunScreenHmi : ScannedFixture<> {
    RunScreenHmi() { ShowRunScreen(); }
    void Line(int page, int r, const char* text) {
        std::memset(program.m_hmiPages[page] + 16 * r, ' ', 16);
        std::memcpy(program.m_hmiPages[page] + 16 * r, text, std::strlen(text));
    }
    std::string Row(int r) const { return panel.WindowText()[(size_t)r]; }
};

// HMI page 1 set up (its block H01 on no line, so no page is active while the program runs) and shown by
// holding Select on the run screen before the simulation starts: the start builds the display page in its
// place (page 0, the I, Z and Q rows; the HMI page number 45 minus it), the scans and paints leave it on show,
// Up steps to display page 1 (the X and Y rows), and Back from it opens the main menu at once.
TEST(LadHmiPages, TheSimulationsStartShowsTheDisplayPageOverAPageShownByHand) {
    RunScreenHmi f;
    f.program.m_tblH[1 + 1] = 0x10;
    f.Line(1, 0, "PUMP ROOM");
    ASSERT_EQ(f.panel.m_nMenuItem, 0);
    ASSERT_TRUE(ShowHmiPagesBySelectHeld(f.panel, f.host));
    ASSERT_EQ(f.Row(0).substr(0, 9), "PUMP ROOM");

    f.Simulate();
    EXPECT_EQ(f.panel.m_bHmiShown, 0);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 45) << "45 minus display page 0";
    EXPECT_EQ(f.Row(0).substr(0, 2), "I.") << "display page 0";
    EXPECT_EQ(f.Row(1).substr(0, 2), "Z.");
    EXPECT_EQ(f.Row(2).substr(0, 2), "Q.");
    for (int i = 0; i < 3; ++i) {
        f.Scan();
        f.Paint();
    }
    EXPECT_EQ(f.Row(0).substr(0, 2), "I.") << "the scans leave the display page on show";
    f.Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_nMenuItem, 1);
    EXPECT_EQ(f.Row(0).substr(0, 2), "X.");
    EXPECT_EQ(f.Row(1).substr(0, 2), "Y.");
    f.Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelLevel, 2) << "Back from the display page: the main menu";
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
}

// H01 on a line of wires and HMI page 1 ("PUMP ROOM") set up; the display level shows display page 1.
void PumpRoomPageOnDisplayPageOne(RunScreenHmi& f) {
    f.Rung(0, {"-", "-", "-"}, "H01");
    f.program.m_tblH[1 + 1] = 0x10;
    f.Line(1, 0, "PUMP ROOM");
    f.Press(panel::kKeyUp);
}

// A tick of the simulation starts with the HMI pages, then scans: the page of an H coil the scan turns on shows
// at the start of the next tick, with the values that scan left; the LCD paint in between draws what it has.
TEST(LadHmiPages, APageFollowsItsCoilAtTheStartOfTheNextTick) {
    RunScreenHmi f;
    PumpRoomPageOnDisplayPageOne(f);
    ASSERT_EQ(f.Row(0).substr(0, 2), "X.");
    f.Simulate();
    f.Scan();
    ASSERT_EQ(f.records->m_simH[0], 1);
    EXPECT_EQ(f.panel.m_nHmiCount, 0);
    f.Paint();
    EXPECT_EQ(f.Row(0).substr(0, 2), "X.") << "the display page until the next tick";
    f.Scan();
    EXPECT_EQ(f.panel.m_nHmiCount, 1);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 1);
    f.Paint();
    EXPECT_EQ(f.Row(0).substr(0, 9), "PUMP ROOM");
}

// Display page 1 on show, then the simulation with H01 on a line of wires: the tick after the first scan brings HMI
// page 1 up. The stop ends the HMI display: the count of active pages goes with the run (0), display page 1 (the X
// and Y rows) is built again and the HMI page number is 46 minus it, 45; the paints after the stop keep that
// page (no scan is left to take the count down and the LCD to page 13).
TEST(LadHmiPages, TheSimulationsStopShowsTheDisplayPageFromBeforeTheActivePage) {
    RunScreenHmi f;
    PumpRoomPageOnDisplayPageOne(f);
    ASSERT_EQ(f.panel.m_nMenuItem, 1);
    ASSERT_EQ(f.Row(0).substr(0, 2), "X.");
    f.Simulate();
    f.Scan();
    f.Scan(); // the page follows at the start of the next tick
    ASSERT_EQ(f.records->m_simH[0], 1);
    ASSERT_EQ(f.panel.m_nHmiCount, 1);
    ASSERT_EQ(f.Row(0).substr(0, 9), "PUMP ROOM");

    f.StopSimulation();
    EXPECT_EQ(f.panel.m_nHmiCount, 0);
    EXPECT_EQ(f.panel.m_bHmiShown, 0);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 45) << "46 minus display page 1";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        f.Paint();
        EXPECT_EQ(f.panel.m_nPanelLevel, 1);
        EXPECT_EQ(f.panel.m_nMenuItem, 1);
        EXPECT_EQ(f.Row(0).substr(0, 2), "X.") << "display page 1";
        EXPECT_EQ(f.Row(1).substr(0, 2), "Y.");
    }
}

// A comparator whose reference is a data register holding more than its four-digit field shows (32000): the run
// takes the reference as 99.99 at most, and the HMI field shows 99.99 in digits (the thousands of 32000 taken
// as a digit would be the glyph 295 + 32, a letter, before the point).
TEST(LadHmiPages, ComparatorReferenceFromALargeRegisterShowsTheFieldsLargestValue) {
    RunScreenHmi f;
    f.Rung(0, {"-", "-", "-"}, "H01");
    f.Rung(1, {"-", "-", "-"}, "DR01");
    f.Rung(2, {"-", "-", "-"}, "G01");
    f.program.m_tblH[1 + 1] = 0x10;
    BYTE* dr = f.program.m_tblDR + 1;
    dr[1] = 0x03, dr[2] = 0x20, dr[3] = 0x00; // DR01: the constant 32000
    BYTE* g = f.program.m_tblG + 1;
    // G01 in mode 1: inputs A01 and A02, the reference DR01 (0xA0, kind 3, number in byte 8).
    g[1] = 0x10, g[2] = 0xA0, g[3] = 0x03, g[4] = 1, g[5] = 2, g[6] = 0xF3, g[7] = 0xF3, g[8] = 0x01;
    std::memset(f.program.m_hmiPages[1], ' ', 64);
    const BYTE line[] = {0xF1, 'G', '0', '1', ' ', '3'};
    std::memcpy(f.program.m_hmiPages[1], line, sizeof line);
    f.Simulate();
    f.Scan();
    f.Scan();
    ASSERT_EQ(f.records->m_runG[0].nR, 9999);
    ASSERT_EQ(f.panel.m_nCurHmiPage, 1);
    f.Paint();
    EXPECT_EQ(std::vector<int>(f.panel.m_lcdCells + 5, f.panel.m_lcdCells + 10),
              (std::vector<int>{D(9), D(9), PT, D(9), D(9)}));
}

} // namespace
} // namespace lad::test
