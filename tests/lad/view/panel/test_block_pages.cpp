// The block pages of the panel's menu: golden windows of the parameter pages (timers, counters, clock switches,
// comparators) and of the boxed value pages (one-letter blocks, data registers) in the parameter view and while
// the program runs, the reference kind cycle, and key scripts through the block choice and the field moves.
// Table bytes are written by hand: entry n of a table with stride s starts at byte 1 + s x (n - 1).
#include "PanelTestHost.h"

#include "lad/sim/LadRunState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lad::test {
namespace {

using Window = std::array<std::string, 4>;
using panel::GlyphFromChar;
using panel::kKeyBack;
using panel::kKeyDown;
using panel::kKeyOk;
using panel::kKeySelect;
using panel::kKeyUp;
using panel::kKeyLeft;
using panel::kKeyRight;

// A fixture whose run state carries block run records.
struct BlockFixture : PanelFixture {
    BlockFixture() { host.run.pRecords = records.get(); }
    void Simulate() { host.run.bSimulation = 1; }
    // The window of cells first .. first + 63 (the value pages may sit below the window the painter shows).
    Window Cells(int first) const { return panel::WindowText(panel.m_lcdCells, kLcdBufferCells, first); }
    std::string Text(int from, int count) const {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += panel::CharFromGlyph(panel.m_lcdCells[from + i]);
        return s;
    }
    std::unique_ptr<CLadRunState> records = std::make_unique<CLadRunState>();
};

std::string Brace(int glyph) {
    return "{" + std::to_string(glyph) + "}";
}

// ---- parameter pages

TEST(LadBlockPages, TimerParameterPage) {
    BlockFixture f;
    // T01 not set up: identity and the notice, the cursor on the kind letter.
    Entry(f.program.m_tblT, 10, 1)[1] = 0x00;
    f.panel.m_nLcdCursor = 40;
    f.panel.PaintBlockPage(' ', 'T', 1);
    EXPECT_EQ(f.Cells(0), (Window{"             T01", "                ", "  No Parameter  ", "                "}));
    EXPECT_EQ(f.panel.m_nLcdCursor, 13);

    struct Case {
        BYTE mode, b2, b3, b6;
        const char* line2;
    } cases[] = {
        {0x13, 0x01, 0x23, 0, " T {308}0123 Sec    "},  // base 3: no point, seconds
        {0x14, 0x01, 0x23, 0, " T {308}0123 Min    "},  // base 4: minutes
        {0x11, 0x01, 0x23, 0, " T {308}01.23Sec    "},  // base 1: point after two digits
        {0x12, 0x12, 0x34, 0, " T {308}123.4Sec    "},  // base 2: point after three
        {0x13, 0xB5, 0x00, 0, " T {308} T05 Sec    "},  // a reference to timer 5: four characters, cell 40 blank
    };
    for (const Case& c : cases) {
        BYTE* e = Entry(f.program.m_tblT, 10, 2);
        e[1] = c.mode, e[2] = c.b2, e[3] = c.b3, e[6] = c.b6;
        f.panel.PaintBlockPage(' ', 'T', 2);
        EXPECT_EQ(f.Cells(0)[0], "             T02");
        EXPECT_EQ(f.Cells(0)[2], c.line2) << int(c.mode) << " " << int(c.b2);
        EXPECT_EQ(f.panel.m_nLcdCursor, 13);
    }
    // The unit glyphs by id.
    EXPECT_EQ(f.panel.m_lcdCells[41], 330);
    EXPECT_EQ(f.panel.m_lcdCells[42], 348);
    EXPECT_EQ(f.panel.m_lcdCells[43], 346);

    // While simulating: the current value on line 1 and the preset in effect on line 2.
    f.Simulate();
    Entry(f.program.m_tblT, 10, 2)[1] = 0x11;
    f.records->m_runT[1].nCur = 345;
    f.records->m_runT[1].nPreset = 1200;
    f.panel.PaintBlockPage(' ', 'T', 2);
    EXPECT_EQ(f.Text(20, 5), "03.45");
    EXPECT_EQ(f.Text(36, 5), "12.00");
    // A preset of more than four digits: the first two characters of each value only.
    f.records->m_runT[1].nPreset = 12345;
    f.panel.PaintBlockPage(' ', 'T', 2);
    EXPECT_EQ(f.Text(20, 5), "03   ");
    EXPECT_EQ(f.Text(36, 5), "12   ");
}

TEST(LadBlockPages, CounterParameterPage) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblC, 10, 3);
    // Mode 1, preset 012345 as bytes 2, 3 and 8.
    e[1] = 0x10, e[2] = 0x01, e[3] = 0x23, e[8] = 0x45;
    f.panel.m_nLcdCursor = 7;
    f.panel.PaintBlockPage(' ', 'C', 3);
    EXPECT_EQ(f.Cells(0), (Window{"             C03", "                ", " C {308}012345      ", "                "}));
    EXPECT_EQ(f.panel.m_nLcdCursor, 7) << "the counter page leaves the cursor to its caller";

    // Mode 8: the gate time (bytes 8, 9 and the extra byte) dotted, the two limits.
    e[1] = 0x80, e[8] = 0x01, e[9] = 0x50, e[2] = 0x00, e[3] = 0x01, e[6] = 0x00, e[4] = 0x00, e[5] = 0x00,
    e[7] = 0x20;
    f.program.m_tblC[kCounterExtraBase + 3] = 0;
    f.panel.PaintBlockPage(' ', 'C', 3);
    EXPECT_EQ(f.Cells(0), (Window{"             C03", " T {308}01.50Sec    ",
                                  " C" + Brace(496) + "{308}000100      ",
                                  " C" + Brace(497) + "{308}000020      "}));

    // Mode 8 while simulating: field 2 dotted on line 1, fields 4 and 5 as six digits.
    f.Simulate();
    f.records->m_runC[2].nGateCopy = 75;
    f.records->m_runC[2].nHigh = 1234;
    f.records->m_runC[2].nLow = 56;
    f.panel.PaintBlockPage(' ', 'C', 3);
    EXPECT_EQ(f.Text(20, 8), "00.75   ");
    EXPECT_EQ(f.Text(36, 6), "001234");
    EXPECT_EQ(f.Text(52, 6), "000056");
}

TEST(LadBlockPages, ClockSwitchParameterPage) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblR, 10, 1);
    // Mode 4: weekday of byte 3 in cells 8-9; 12:30 and the seconds 45 on line 3.
    e[1] = 0x40, e[3] = 2, e[4] = 0x12, e[5] = 0x30, e[7] = 0x45;
    f.panel.PaintBlockPage(' ', 'R', 1);
    EXPECT_EQ(f.Cells(0), (Window{"        TU   R01", "                ", "ON              ",
                                  "     12{305}30{305}45   "}));
    // Mode 1: weekdays and times of both lines; mode 3: dates with points.
    e[1] = 0x10, e[2] = 1, e[3] = 5, e[4] = 0x07, e[5] = 0x05, e[6] = 0x18, e[7] = 0x00;
    f.panel.PaintBlockPage(' ', 'R', 1);
    EXPECT_EQ(f.Cells(0)[2], "ON  MO 07{305}05    ");
    EXPECT_EQ(f.Cells(0)[3], "OFF FR 18{305}00    ");
    e[1] = 0x30, e[2] = 0x12, e[3] = 0x01, e[4] = 0x24, e[5] = 0x31, e[6] = 0x06, e[7] = 0x15;
    f.panel.PaintBlockPage(' ', 'R', 1);
    EXPECT_EQ(f.Cells(0)[2], "ON  12.24.31    ");
    EXPECT_EQ(f.Cells(0)[3], "OFF 01.06.15    ");
    EXPECT_EQ(f.panel.m_nLcdCursor, 13);
    // While simulating without a link, line 1 shows the PC's date (the fixture's 2026-03-04).
    f.Simulate();
    f.panel.PaintBlockPage(' ', 'R', 1);
    EXPECT_EQ(f.Text(20, 8), "26.03.04");
    // An AR page is not the clock switch: its first letter is 'A' (its live output and parameters, no date).
    f.panel.PaintBlockPage('A', 'R', 1);
    EXPECT_EQ(f.Cells(0)[0], "     00000  AR01");
    EXPECT_EQ(f.Cells(0)[2], " L2{308} 00000      ");
}

TEST(LadBlockPages, ComparatorParameterPage) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblG, 10, 1);
    // Mode 1: the first input names AT03 (byte 6 0xA6, byte 4 0x03), the second the number 0x1234, the
    // reference 05.00.
    e[1] = 0x10, e[6] = 0xA6, e[4] = 0x03, e[7] = 0x12, e[5] = 0x34, e[2] = 0x05, e[3] = 0x00;
    f.panel.PaintBlockPage(' ', 'G', 1);
    // A number of the reference is bytes 2 and 3: 05 00 gives 05.00.
    EXPECT_EQ(f.Cells(0), (Window{"             G01", " Ax{308}AT03 V      ", " Ay{308}12.34V      ",
                                  " G {308}05.00V      "}));
    // A register reference keeps its number in byte 8, not in byte 4 (the first input's): DR12.
    e[2] = 0xA0, e[3] = 0x03, e[8] = 0x12;
    f.panel.PaintBlockPage(' ', 'G', 1);
    EXPECT_EQ(f.Cells(0)[3], " G {308}DR12 V      ");
    e[2] = 0x05, e[3] = 0x00, e[8] = 0x00;
    // Modes from 4 compare one input: no second line.
    e[1] = 0x40;
    f.panel.PaintBlockPage(' ', 'G', 1);
    EXPECT_EQ(f.Cells(0)[2], "                ");
    // Live: three values in the dotted form, the reference's 'V' in cell 58.
    f.Simulate();
    f.records->m_runG[0].nAx = 1234;
    f.records->m_runG[0].nR = 500;
    f.panel.PaintBlockPage(' ', 'G', 1);
    EXPECT_EQ(f.Text(20, 5), "12.34");
    EXPECT_EQ(f.Text(53, 6), "05.00V");
}

TEST(LadBlockPages, UnknownKindLeavesBlankPageAndCursor) {
    BlockFixture f;
    f.panel.m_lcdCells[20] = 300;
    f.panel.m_lcdCells[63] = 297; // a sub-page mark: only the two-page blocks write it again
    f.panel.m_nLcdCursor = 22;
    f.panel.PaintBlockPage(' ', 'Z', 1);
    EXPECT_EQ(f.panel.m_lcdCells[20], 279);
    EXPECT_EQ(f.panel.m_lcdCells[63], 279);
    EXPECT_EQ(f.panel.m_nLcdCursor, 22);
    // Outside the block numbers: blank, never a table read past its end.
    f.panel.PaintBlockPage(' ', 'T', 32);
    f.panel.PaintBlockPage(' ', 'T', 0);
    EXPECT_EQ(f.panel.m_lcdCells[13], 279);
}

TEST(LadBlockPages, CycleRefKindStepsThroughTheKinds) {
    BlockFixture f;
    const int first = 36;
    for (int i = 0; i < 5; ++i)
        f.panel.m_lcdCells[first + i] = 295;
    const char* order[] = {" V01", " A01", " T01", " C01", "AT01", "AQ01", "DR01",
                           "AS01", "MD01", "PI01", "MX01", "AR01", "00000"};
    for (const char* want : order) {
        f.panel.CycleRefKind(first, 5);
        EXPECT_EQ(f.Text(first, (int)std::string(want).size()), want);
        EXPECT_EQ(f.panel.m_nLcdCursor, std::string(want).size() == 5 ? first : first + 3) << want;
    }
    // The basic model goes from C back to a number.
    f.program.m_bBasicModel = 1;
    for (int i = 0; i < 4; ++i)
        f.panel.CycleRefKind(first, 5);
    EXPECT_EQ(f.Text(first, 4), " C01");
    f.panel.CycleRefKind(first, 5);
    EXPECT_EQ(f.Text(first, 5), "00000");
    // Anything else: the field is blanked, the cursor stays.
    f.panel.m_lcdCells[first] = 330, f.panel.m_lcdCells[first + 1] = 330;
    f.panel.m_nLcdCursor = 40;
    f.panel.CycleRefKind(first, 5);
    EXPECT_EQ(f.Text(first, 5), "     ");
    EXPECT_EQ(f.panel.m_nLcdCursor, 40);
}

// ---- value pages

TEST(LadBlockPages, ValuePageOriginAndBox) {
    BlockFixture f;
    Entry(f.program.m_tblH, 10, 1)[1] = 0x30;
    f.panel.m_nLcdTopRow = 2;
    f.panel.m_bBlockPageAbs = 0;
    f.panel.PaintBlockValuePage(' ', 'H', 1);
    const Window want{"   {477}3       {476}   ", "   {371}        {371}   ", "   {371}        {277}H01",
                      "   {472}        {474}   "};
    EXPECT_EQ(f.Cells(32), want);
    EXPECT_EQ(f.panel.m_nLcdCursor, 32 + 4);
    f.panel.m_bBlockPageAbs = 1;
    f.panel.PaintBlockValuePage(' ', 'H', 1);
    EXPECT_EQ(f.Cells(0), want);
    EXPECT_EQ(f.panel.m_nLcdCursor, 4);
    EXPECT_EQ(f.panel.m_nLcdCursorGlyph, 298);
}

TEST(LadBlockPages, TimerValuePage) {
    BlockFixture f;
    f.panel.m_bBlockPageAbs = 1;
    BYTE* e = Entry(f.program.m_tblT, 10, 3);
    e[1] = 0x13, e[2] = 0x01, e[3] = 0x00, e[4] = 'I', e[5] = 0x02;
    f.panel.PaintBlockValuePage(' ', 'T', 3);
    EXPECT_EQ(f.Cells(0), (Window{"   {477}1       {476}   ", "  3{407}        {371}   ",
                                  "   {371}0100 Sec{277}T03", "   {472}        {474}   "}));
    EXPECT_EQ(f.panel.m_nLcdCursor, 36);
    // Mode 2 shows its second input on line 3.
    e[1] = 0x23;
    f.panel.PaintBlockValuePage(' ', 'T', 3);
    EXPECT_EQ(f.Cells(0)[3], "I02{372}        {474}   ");
    // A reference preset: the cursor on its letter (cell 36 blank).
    e[1] = 0x13, e[2] = 0xB5;
    f.panel.PaintBlockValuePage(' ', 'T', 3);
    EXPECT_EQ(f.Text(36, 5), " T05 ");
    EXPECT_EQ(f.panel.m_nLcdCursor, 37);

    // While simulating: field 0 = 12 and field 1 = 100, time base 3: both lines with "Sec"; base 4 "Min".
    f.Simulate();
    e[2] = 0x01;
    f.records->m_runT[2].nCur = 12;
    f.records->m_runT[2].nPreset = 100;
    f.panel.PaintBlockValuePage(' ', 'T', 3);
    EXPECT_EQ(f.Text(20, 8), "0012 Sec");
    EXPECT_EQ(f.Text(36, 8), "0100 Sec");
    e[1] = 0x14;
    f.panel.PaintBlockValuePage(' ', 'T', 3);
    EXPECT_EQ(f.Text(20, 8), "0012 Min");
    EXPECT_EQ(f.Text(36, 8), "0100 Min");
    // Mode 0: the mode digit only, the cursor on it.
    e[1] = 0x00;
    f.panel.PaintBlockValuePage(' ', 'T', 3);
    EXPECT_EQ(f.panel.m_nLcdCursor, 4);
    EXPECT_EQ(f.Text(16, 32), "                             T03");
}

TEST(LadBlockPages, CounterValuePage) {
    BlockFixture f;
    f.panel.m_bBlockPageAbs = 1;
    BYTE* e = Entry(f.program.m_tblC, 10, 1);
    // C01 in mode 7 with n = 2: cells 16-18 show I02 in both views; a second input of 'o' shows "Low".
    e[1] = 0x72, e[2] = 0x00, e[3] = 0x01, e[8] = 0x00, e[6] = 'I', e[7] = 'o';
    for (int live : {0, 1}) {
        f.host.run.bSimulation = live;
        f.panel.PaintBlockValuePage(' ', 'C', 1);
        EXPECT_EQ(f.Text(16, 3), "I02") << live;
        EXPECT_EQ(f.Text(48, 3), "Low") << live;
    }
    f.host.run.bSimulation = 0;
    f.panel.PaintBlockValuePage(' ', 'C', 1);
    EXPECT_EQ(f.Cells(0), (Window{"   {477}7       {476}   ", "I02{407}        {371}   ",
                                  "   {371} 000100 {277}C01", "Low{372}        {474}   "}));
    EXPECT_EQ(f.panel.m_nLcdCursor, 39) << "cell 36 is blank in the parameter view";

    // C02 in mode 8 while simulating: ON while its contact is set, OFF when not.
    BYTE* e2 = Entry(f.program.m_tblC, 10, 2);
    e2[1] = 0x81;
    f.Simulate();
    f.host.run.simC[1] = 1;
    f.panel.PaintBlockValuePage(' ', 'C', 2);
    EXPECT_EQ(f.Text(6, 3), "ON ");
    f.host.run.simC[1] = 0;
    f.panel.PaintBlockValuePage(' ', 'C', 2);
    EXPECT_EQ(f.Text(6, 3), "OFF");
    EXPECT_EQ(f.Text(16, 2), "I1");
}

TEST(LadBlockPages, LinkPwmShiftAndClockSwitchValuePages) {
    BlockFixture f;
    f.panel.m_bBlockPageAbs = 1;
    // L01 in mode 2, eight words, from M10, register 05.
    BYTE* l = Entry(f.program.m_tblL, 10, 1);
    l[1] = 0x82, l[2] = 'M', l[3] = 0x10, l[4] = 0x05;
    f.panel.PaintBlockValuePage(' ', 'L', 1);
    EXPECT_EQ(f.Text(20, 3) + Brace(f.panel.m_lcdCells[23]) + f.Text(24, 2), "M10{480}17");
    EXPECT_EQ(f.Text(52, 3) + Brace(f.panel.m_lcdCells[55]) + f.Text(56, 2), "W05{480}12");
    EXPECT_EQ(f.panel.m_lcdCells[37], 496);
    EXPECT_EQ(f.panel.m_nLcdCursor, 20);
    // Mode 1: the station's block of eight words: k = (station 1 mod 8) x 8, W09-W16.
    l[1] = 0x81;
    f.panel.PaintBlockValuePage(' ', 'L', 1);
    EXPECT_EQ(f.Text(52, 3) + f.Text(56, 2), "W0916");
    EXPECT_EQ(f.panel.m_lcdCells[37], 497);

    // P2 in mode 1 at step 3: line 2 shows bytes 17-19 and line 3 bytes 14-16 of P2's own entry.
    BYTE* p = Entry(f.program.m_tblP, 100, 2);
    p[1] = 0x13, p[56] = 2;
    p[17] = 0x01, p[18] = 0x23, p[19] = 0x45;
    p[14] = 0xB2, p[15] = 0, p[16] = 0;
    p[50] = 'M', p[51] = 1, p[52] = 'M', p[53] = 2, p[54] = 'M', p[55] = 3;
    Entry(f.program.m_tblP, 100, 1)[17] = 0x99; // P1's bytes are not read
    f.panel.PaintBlockValuePage(' ', 'P', 2);
    EXPECT_EQ(f.Cells(0), (Window{"   {477}1      3{476}   ", "M01{407}        {277}Q02",
                                  "M02{407} 12345  {277}P02", "M03{372}  T02   {474}   "}));
    // Step 0 names no step: nothing is shown in the value lines.
    p[1] = 0x10;
    f.panel.PaintBlockValuePage(' ', 'P', 2);
    EXPECT_EQ(f.Text(37, 7), "       ");
    EXPECT_EQ(f.Text(53, 7), "       ");

    // The shift register: four outputs from Q03, input I01.
    BYTE* s = f.program.m_tblShift + 1;
    s[1] = 4, s[2] = 'Q', s[3] = 3, s[4] = 'I', s[5] = 1;
    f.panel.PaintBlockValuePage(' ', 'S', 1);
    EXPECT_EQ(f.Cells(0)[1], "  4{407}        {371}   ");
    EXPECT_EQ(f.Cells(0)[2], "I01{407}Q03{523}Q06 {277}S01");
    EXPECT_EQ(f.panel.m_nLcdCursor, 18);

    // Clock switch mode 1: the weekday pair on line 0, both times.
    BYTE* r = Entry(f.program.m_tblR, 10, 2);
    r[1] = 0x10, r[2] = 1, r[3] = 5, r[4] = 0x08, r[5] = 0x30, r[6] = 0x17, r[7] = 0x45;
    f.panel.PaintBlockValuePage(' ', 'R', 2);
    EXPECT_EQ(f.Cells(0), (Window{"   {477} MO-FR  {476}   ", "  1{407}        {371}   ",
                                  "   {371} 08{305}30  {277}R02", "   {472} 17{305}45  {474}   "}));
    EXPECT_EQ(f.panel.m_nLcdCursor, 38);
}

TEST(LadBlockPages, DataRegisterValuePage) {
    BlockFixture f;
    f.panel.m_bBlockPageAbs = 1;
    BYTE* d = Entry(f.program.m_tblDR, 10, 10);
    // A negative constant -01234: kind 1, then BCD.
    d[1] = 0x10, d[2] = 0x12, d[3] = 0x34;
    f.panel.PaintBlockValuePage('D', 'R', 10);
    EXPECT_EQ(f.Cells(0), (Window{"                ", "                ", "DR0A{308}{523}01234     ",
                                  "                "}));
    EXPECT_EQ(f.panel.m_nLcdCursor, 38);
    // A reference: its four characters after the sign cell.
    d[1] = 0x90, d[2] = 0x05;
    f.panel.PaintBlockValuePage('D', 'R', 10);
    EXPECT_EQ(f.Text(37, 6), " AS05 ");
    // Monitoring, the register not driven: five '0' in cells 23-27; driven: cells 22-27 repeat 37-42.
    f.host.run.bMonitor = 1;
    f.records->m_runDR[9].nValue = -42;
    f.panel.PaintBlockValuePage('D', 'R', 10);
    EXPECT_EQ(f.Text(22, 6), " 00000");
    f.records->m_runDR[9].nPower = 1;
    f.panel.PaintBlockValuePage('D', 'R', 10);
    EXPECT_EQ(f.panel.m_lcdCells[22], 523);
    EXPECT_EQ(f.Text(23, 5), "00042");
    EXPECT_EQ(f.Text(38, 5), "00042");
}

// ---- keys

TEST(LadBlockPages, KeysWalkIntoATimersParameterPage) {
    BlockFixture f;
    BYTE* t = Entry(f.program.m_tblT, 10, 1);
    t[1] = 0x71, t[2] = 0x01, t[3] = 0x50; // mode 7, base 1, 01.50
    BYTE* c = Entry(f.program.m_tblC, 10, 1);
    c[1] = 0x10;
    f.Press(kKeyBack); // the main menu
    ASSERT_EQ(f.panel.m_nPanelLevel, 2);
    f.Press(kKeyDown);
    f.Press(kKeyDown);
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelMenu, 3);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(f.panel.m_nLcdCursor, 13);
    EXPECT_EQ(f.panel.WindowText(), (Window{"             T01", "                ",
                                            " T {308}01.50Sec    ", "                "}));
    // Up from the kind letter: mode 7 goes to line 3 and onto its first digit (blank: a snap towards the
    // middle finds none on an empty line, so the cursor stays on the line's edge cell).
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 36);
    EXPECT_EQ(f.panel.m_nLcdCursorGlyph, 295);
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.m_nLcdCursor, 13);
    EXPECT_EQ(f.panel.m_lcdCells[36], 295) << "the glyph under the cursor is put back";

    // Select on the kind letter opens the block choice; Up steps the kind, Down back, OK keeps it.
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 5);
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.WindowText()[0], "             C01");
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.WindowText()[0], "             R01");
    f.Press(kKeyDown);
    f.Press(kKeyDown);
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.WindowText()[0], "            MU01") << "T -> MU";
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.WindowText()[0], "            AR01");
    f.Press(kKeyUp);
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.WindowText()[0], "             T01");
    f.Press(kKeyBack); // the choice is dropped: the page comes back
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(f.panel.WindowText()[0], "             T01");
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(f.panel.WindowText()[2], " C {308}000000      ");
    // Back leaves the pages for the main menu on their line.
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nLcdCursor, 32);
}

TEST(LadBlockPages, BlockChoiceNumbersAndModelCycles) {
    BlockFixture f;
    f.Press(kKeyBack);
    f.Press(kKeyDown);
    f.Press(kKeyOk); // the value pages
    EXPECT_EQ(f.panel.m_nPanelMenu, 2);
    EXPECT_EQ(f.panel.m_nLcdCursor, 45);
    EXPECT_EQ(f.panel.WindowText()[2].substr(f.panel.WindowText()[2].size() - 3), "T01");
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 5);
    // Model code 8 has neither L nor P: H goes on to the shift register.
    const char* up[] = {"C01", "R01", "G01", "H01", "S01"};
    for (const char* want : up) {
        f.Press(kKeyUp);
        EXPECT_EQ(f.Text(45, 3), want);
    }
    // With both bits H goes to L, L to P.
    f.host.modelCode = 8 | 0x20 | 0x04;
    f.Press(kKeyDown);
    EXPECT_EQ(f.Text(45, 3), "P01");
    f.Press(kKeyDown);
    EXPECT_EQ(f.Text(45, 3), "L01");
    // The basic model: Up from H gives T, Down from T gives H (no L, no P).
    f.program.m_bBasicModel = 1;
    f.host.modelCode = 8;
    f.Press(kKeyDown);
    EXPECT_EQ(f.Text(45, 3), "H01");
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(45, 3), "T01");
    f.Press(kKeyDown);
    EXPECT_EQ(f.Text(45, 3), "H01");

    // The number at the low digit: wraps at the kind's maximum (basic model 15).
    f.panel.m_nLcdCursor = 47;
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeyDown);
    EXPECT_EQ(f.Text(45, 3), "H0F");
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(45, 3), "H01");
    f.program.m_bBasicModel = 0;
    f.Press(kKeyDown);
    EXPECT_EQ(f.Text(45, 3), "H1F");
    EXPECT_EQ(f.panel.m_nLcdCursor, 47);
}

// Key-hold Up and Down on a block page: the number of the block shown steps within its kind's range (up past
// the top to 1, down from 1 to the top) and the page shows that block with the cursor on its kind letter,
// from any field; a field's edit ends with it (the page is the next block's, from its table).
TEST(LadBlockPages, KeyHoldUpAndDownStepTheBlockNumber) {
    struct Case {
        int menu; // 2 the value pages, 3 the parameter pages
        char first, kind;
        int n, basic, key;
        int from, editMode; // the cursor's cell and the edit mode before the key
        const char* shown;  // the identity after it: cells 44-47, 32-35 for a data register, 12-15 on menu 3
    } cases[] = {
        {2, ' ', 'T', 1, 0, kKeyUp, 36, 3, " T02"},   {2, ' ', 'T', 1, 0, kKeyDown, 45, 3, " T1F"},
        {2, ' ', 'T', 15, 1, kKeyUp, 45, 3, " T01"},  {2, ' ', 'T', 1, 1, kKeyDown, 36, 3, " T0F"},
        {2, ' ', 'C', 31, 0, kKeyUp, 45, 3, " C01"},  {2, ' ', 'L', 8, 0, kKeyUp, 45, 3, " L01"},
        {2, ' ', 'P', 2, 0, kKeyUp, 45, 3, " P01"},   {2, ' ', 'P', 1, 1, kKeyDown, 45, 3, " P01"},
        {2, ' ', 'P', 1, 1, kKeyUp, 45, 3, " P02"},   {2, ' ', 'P', 2, 1, kKeyDown, 45, 3, " P01"},
        {2, ' ', 'P', 1, 0, kKeyDown, 45, 3, " P02"},
        {2, ' ', 'S', 1, 0, kKeyUp, 45, 3, " S01"},   {2, 'P', 'I', 1, 0, kKeyDown, 45, 3, "PI0F"},
        {2, 'M', 'U', 15, 0, kKeyUp, 45, 3, "MU01"},  {2, 'A', 'S', 31, 0, kKeyUp, 45, 3, "AS01"},
        {2, 'D', 'R', 1, 0, kKeyDown, 45, 3, "DRF0"}, {2, 'D', 'R', 240, 0, kKeyUp, 45, 3, "DR01"},
        {2, ' ', 'T', 4, 0, kKeyUp, 36, 4, " T05"},   {2, ' ', 'G', 3, 0, kKeyDown, 45, 5, " G02"},
        {3, ' ', 'T', 1, 0, kKeyUp, 36, 3, " T02"},   {3, ' ', 'R', 1, 0, kKeyDown, 13, 3, " R1F"},
        {3, 'A', 'R', 15, 0, kKeyUp, 13, 3, "AR01"},  {3, 'M', 'X', 2, 0, kKeyDown, 13, 3, "MX01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.menu) + " " + c.first + c.kind + std::to_string(c.n) +
                     (c.key == kKeyUp ? " Up" : " Down") + " basic " + std::to_string(c.basic));
        BlockFixture f;
        f.program.m_bBasicModel = c.basic;
        f.Press(kKeyBack);
        for (int i = 1; i < c.menu; ++i)
            f.Press(kKeyDown);
        f.Press(kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, c.menu);
        if (c.menu == 2)
            f.panel.PaintBlockValuePage(c.first, c.kind, c.n);
        else
            f.panel.PaintBlockPage(c.first, c.kind, c.n);
        f.panel.m_nLcdCursor = c.from;
        f.panel.TakeCursorGlyphForTest();
        f.panel.m_nPanelEditMode = c.editMode;
        f.panel.OnPanelRightButton(); // key-hold
        ASSERT_EQ(f.panel.m_bKeyHold, 1);
        f.Press(c.key);
        const int at = c.menu == 3 ? 12 : (c.first == 'D' ? 32 : 44);
        std::string shown; // the box's edge in cell 44 of a one-letter value page reads as a blank
        for (int k = at; k < at + 4; ++k)
            shown += panel::GlyphToChar(k == f.panel.m_nLcdCursor ? f.panel.m_nLcdCursorGlyph
                                                                  : f.panel.m_lcdCells[k]);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(f.panel.m_nLcdCursor, c.menu == 3 ? 13 : 45) << "the cursor on the kind letter";
        EXPECT_EQ(f.panel.m_nPanelEditMode, c.editMode == 4 ? 3 : c.editMode);
        if (c.menu == 3 && c.first != ' ') {
            EXPECT_EQ(f.panel.m_lcdCells[63], 296) << "a two-part page starts on its first part";
        }
    }
}

// A parameter page browsed while the program runs shows the live record on every paint (a timer's current
// value and the preset in effect), the cursor where the user put it; a field being edited keeps its typed
// digits.
TEST(LadBlockPages, LiveParameterPageFollowsThePaint) {
    BlockFixture f;
    BYTE* t = Entry(f.program.m_tblT, 10, 1);
    t[1] = 0x11, t[2] = 0x10, t[3] = 0x00; // mode 1, time base 1, 10.00
    for (int key : {kKeyBack, kKeyDown, kKeyDown, kKeyOk})
        f.Press(key);
    ASSERT_EQ(f.panel.m_nPanelMenu, 3);
    f.Simulate();
    f.records->m_runT[0].nCur = 7, f.records->m_runT[0].nPreset = 1000;
    f.panel.RefreshBlockParamPage();
    EXPECT_EQ(f.Text(20, 5), "00.07");
    EXPECT_EQ(f.Text(36, 5), "10.00");
    f.panel.m_nLcdCursor = 37;
    f.panel.TakeCursorGlyphForTest();
    f.panel.m_lcdCells[37] = 506; // the blinking cursor, as the painter leaves it
    f.records->m_runT[0].nCur = 250;
    f.panel.RefreshBlockParamPage();
    EXPECT_EQ(f.Text(20, 5), "02.50");
    EXPECT_EQ(f.panel.m_nLcdCursor, 37) << "the cursor stays where the user put it";
    EXPECT_EQ(f.panel.m_nLcdCursorGlyph, 295);
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    f.Press(kKeyUp); // 11.00 typed
    f.records->m_runT[0].nCur = 300;
    f.panel.RefreshBlockParamPage();
    EXPECT_EQ(f.Text(36, 2), "11") << "the edit keeps its digits";
    EXPECT_EQ(f.Text(20, 5), "02.50");
}

TEST(LadBlockPages, LiveValuePageFollowsThePaint) {
    BlockFixture f;
    BYTE* t = Entry(f.program.m_tblT, 10, 1);
    t[1] = 0x13;
    f.Press(kKeyBack);
    f.Press(kKeyDown);
    f.Press(kKeyOk);
    f.Simulate();
    f.records->m_runT[0].nCur = 7;
    f.records->m_runT[0].nPreset = 20;
    f.panel.RefreshBlockValuePage();
    EXPECT_EQ(f.Text(20, 4), "0007");
    f.records->m_runT[0].nCur = 8;
    f.panel.m_lcdCells[45] = 506; // the blinking cursor on the kind letter, as the painter leaves it
    f.panel.RefreshBlockValuePage();
    EXPECT_EQ(f.Text(45, 3), "T01");
    EXPECT_EQ(f.Text(20, 4), "0008");
    EXPECT_EQ(f.panel.m_nLcdCursor, 45) << "the cursor stays where the user put it";
}


// Opens the parameter pages from the main menu (T01, the cursor on the kind letter).
void OpenParamPages(BlockFixture& f) {
    f.Press(kKeyBack);
    f.Press(kKeyDown);
    f.Press(kKeyDown);
    f.Press(kKeyOk);
}

TEST(LadBlockEdit, TimerPresetKeyedAndStored) {
    BlockFixture f;
    BYTE* t = Entry(f.program.m_tblT, 10, 1);
    t[1] = 0x11, t[2] = 0x01, t[3] = 0x50, t[6] = 0; // mode 1, base 1, 01.50
    OpenParamPages(f);
    f.Press(kKeyDown); // 13 -> the preset's first digit
    ASSERT_EQ(f.panel.m_nLcdCursor, 36);
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 4);
    f.Press(kKeyUp); // 11.50
    f.Press(kKeyRight);
    f.Press(kKeyUp); // 12.50
    f.Press(kKeyRight); // over the point
    EXPECT_EQ(f.panel.m_nLcdCursor, 39);
    f.Press(kKeyUp); // 12.60
    f.Press(kKeyLeft);
    EXPECT_EQ(f.panel.m_nLcdCursor, 37) << "left passes over the point too";
    EXPECT_EQ(t[2], 0x01) << "nothing is stored before OK";
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(t[2], 0x12);
    EXPECT_EQ(t[3], 0x60);
    EXPECT_EQ(t[6], 0x00);
    EXPECT_GE(f.host.modified, 1);
    EXPECT_EQ(f.host.undoSteps, 1) << "the stored preset is one undo step";
    EXPECT_EQ(f.Text(36, 5), "12.60");

    // Select cycles the field to a reference (V01), Up steps its number, OK stores the code.
    f.Press(kKeySelect);
    f.Press(kKeySelect);
    EXPECT_EQ(f.Text(36, 5), " V01 ");
    EXPECT_EQ(f.panel.m_nLcdCursor, 39);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(t[2], 0xD2);
    EXPECT_EQ(t[3], 0x00);
    EXPECT_EQ(f.Text(36, 5), " V02 ");

    // Back drops the steps of an edit: the page is painted from the table again.
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(36, 5), " V03 ");
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(f.Text(36, 5), " V02 ");
    EXPECT_EQ(t[2], 0xD2);
}

// Up and Down on a reference's number step the digit under the cursor within the kind's range, on a timer's
// parameter page as the user keys it: V 1-8 on the low digit (V08 Up gives V01); a timer's high digit steps by
// 16 within 01-1F, keeping the low digit (T1F Up gives T0F, T05 Down gives T15). OK stores the reference's code
// (V n: 0xD0 + n; T up to 0F: 0xB0 + n, T 10-1F: 0xE0 + the low digit).
TEST(LadBlockEdit, ReferenceNumberStepsTheDigitUnderTheCursor) {
    const struct {
        BYTE code;    // the preset's reference before
        int cell;     // the digit keyed: 38 the high, 39 the low
        int key;
        const char* shown;
        BYTE stored;
    } cases[] = {
        {0xD8, 39, kKeyUp, " V01", 0xD1},
        {0xEF, 38, kKeyUp, " T0F", 0xBF},
        {0xB5, 38, kKeyDown, " T15", 0xE5},
    };
    for (const auto& c : cases) {
        BlockFixture f;
        BYTE* t = Entry(f.program.m_tblT, 10, 1);
        t[1] = 0x11, t[2] = c.code, t[3] = 0;
        OpenParamPages(f);
        f.Press(kKeyDown);
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4) << c.shown;
        for (int i = 0; i < 4 && f.panel.m_nLcdCursor != c.cell; ++i)
            f.Press(f.panel.m_nLcdCursor < c.cell ? kKeyRight : kKeyLeft);
        ASSERT_EQ(f.panel.m_nLcdCursor, c.cell) << c.shown;
        f.Press(c.key);
        f.Press(kKeyOk);
        EXPECT_EQ(f.Text(36, 4), c.shown);
        EXPECT_EQ(t[2], c.stored) << c.shown;
    }
}

TEST(LadBlockEdit, TimerPresetOfEachTimeBaseStoresItsDigits) {
    // The preset's four digits around the point of each time base, bytes 2 and 3 packed BCD.
    struct Case {
        BYTE base;
        BYTE b2, b3;
    } cases[] = {{1, 0x12, 0x34}, {2, 0x12, 0x34}, {3, 0x12, 0x34}, {4, 0x09, 0x87}};
    for (const Case& c : cases) {
        BlockFixture f;
        BYTE* t = Entry(f.program.m_tblT, 10, 1);
        t[1] = static_cast<BYTE>(0x10 | c.base), t[2] = c.b2, t[3] = c.b3;
        OpenParamPages(f);
        f.Press(kKeyDown);
        f.Press(kKeySelect);
        t[2] = 0, t[3] = 0, t[6] = 0x55;
        f.Press(kKeyOk);
        EXPECT_EQ(t[2], c.b2) << int(c.base);
        EXPECT_EQ(t[3], c.b3) << int(c.base);
        EXPECT_EQ(t[6], 0) << int(c.base);
    }
}

TEST(LadBlockEdit, ComparatorReferenceCodes) {
    // The reference value's field (cells 52-55) as the keys leave it, and the bytes OK stores, by hand.
    struct Case {
        const char* text;
        BYTE b2, b3, b8;
    } cases[] = {
        {" T05", 0xB5, 0x77, 0x00}, // byte 3 is left on the comparator's pages
        {" T1A", 0xEA, 0x77, 0x00}, {" C0B", 0xCB, 0x77, 0x00}, {" V03", 0xD3, 0x00, 0x00},
        {"DR12", 0xA0, 0x03, 0x12}, {" T00", 0xB0, 0x77, 0x00}, // 0 counts as a low number here
        {" T0F", 0xBF, 0x77, 0x00},                             // the last low number
        {" T10", 0xE0, 0x77, 0x00},                             // the first of the 0xE0 + (v AND 15) form
        {" C0F", 0xCF, 0x77, 0x00}, {" C1F", 0xFF, 0x77, 0x00},
    };
    for (const Case& c : cases) {
        BlockFixture f;
        BYTE* g = Entry(f.program.m_tblG, 10, 1);
        g[1] = 0x10;
        OpenParamPages(f);
        f.panel.PaintBlockPage(' ', 'G', 1);
        g[3] = 0x77;
        for (int i = 0; i < 4; ++i)
            f.panel.m_lcdCells[52 + i] = GlyphFromChar(c.text[i]);
        f.panel.m_lcdCells[56] = 279;
        f.panel.m_nLcdCursor = 54;
        f.panel.TakeCursorGlyphForTest();
        f.panel.m_nPanelEditMode = 4;
        f.Press(kKeyOk);
        EXPECT_EQ(g[2], c.b2) << c.text;
        EXPECT_EQ(g[3], c.b3) << c.text;
        EXPECT_EQ(g[8], c.b8) << c.text;
    }
    // The inputs: a number in the dotted form as two packed bytes, an analog reference as 0xF0 + its kind.
    BlockFixture f;
    BYTE* g = Entry(f.program.m_tblG, 10, 1);
    g[1] = 0x10, g[6] = 0x12, g[4] = 0x34, g[7] = 0xA3, g[5] = 0x02;
    OpenParamPages(f);
    f.panel.PaintBlockPage(' ', 'G', 1);
    EXPECT_EQ(f.Text(20, 5), "12.34");
    EXPECT_EQ(f.Text(36, 4), " A02");
    f.panel.m_nPanelEditMode = 4;
    f.panel.m_nLcdCursor = 37;
    f.panel.TakeCursorGlyphForTest();
    g[7] = 0, g[5] = 0;
    f.Press(kKeyOk);
    EXPECT_EQ(g[7], 0xF3);
    EXPECT_EQ(g[5], 0x02);
}

// G01's reference keyed to a data register on its parameter page as the user keys it: Select starts the edit,
// Select again steps the reference's kind to DR, Up steps its number to 02, OK. The table holds 0xA0, 3 and the
// number in byte 8 (byte 4 stays the first input's), and the parameter page and the value page both show DR02.
TEST(LadBlockEdit, ComparatorRegisterReferenceShowsOnBothPages) {
    BlockFixture f;
    BYTE* g = Entry(f.program.m_tblG, 10, 1);
    // Mode 1: the first input 00.01 (bytes 6 and 4), the second 00.02 (bytes 7 and 5), the reference 05.00.
    g[1] = 0x10, g[6] = 0x00, g[4] = 0x01, g[7] = 0x00, g[5] = 0x02, g[2] = 0x05, g[3] = 0x00;
    auto shown = [&](int from, int count) {
        std::string s;
        for (int i = from; i < from + count; ++i)
            s += panel::CharFromGlyph(i == f.panel.m_nLcdCursor ? f.panel.m_nLcdCursorGlyph : f.panel.m_lcdCells[i]);
        return s;
    };
    auto chooseG01 = [&](int at) {
        f.Press(kKeySelect); // the block choice
        for (int i = 0; i < 12 && shown(at, 3) != "G01"; ++i)
            f.Press(kKeyUp);
        f.Press(kKeyOk);
    };
    OpenParamPages(f);
    chooseG01(13);
    ASSERT_EQ(shown(13, 3), "G01");
    for (int i = 0; i < 6 && f.panel.m_nLcdCursor / 16 != 3; ++i)
        f.Press(kKeyDown);
    ASSERT_EQ(f.panel.m_nLcdCursor / 16, 3);
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    for (int i = 0; i < 12 && shown(52, 2) != "DR"; ++i)
        f.Press(kKeySelect);
    ASSERT_EQ(shown(52, 4), "DR01");
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(g[2], 0xA0);
    EXPECT_EQ(g[3], 0x03);
    EXPECT_EQ(g[8], 0x02);
    EXPECT_EQ(g[4], 0x01) << "the first input keeps its byte";
    EXPECT_EQ(shown(52, 4), "DR02");
    // The parameter page painted again, and the value page of G01.
    f.Press(kKeyBack);
    f.Press(kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 3);
    chooseG01(13);
    EXPECT_EQ(shown(52, 4), "DR02");
    EXPECT_EQ(shown(20, 5), "00.01");
    f.Press(kKeyBack);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 2);
    chooseG01(45);
    ASSERT_EQ(shown(45, 3), "G01");
    EXPECT_EQ(shown(53, 4), "DR02");
}

TEST(LadBlockEdit, CounterPresetAndClockSwitchDates) {
    BlockFixture f;
    BYTE* c = Entry(f.program.m_tblC, 10, 1);
    c[1] = 0x10, c[2] = 0x00, c[3] = 0x01, c[8] = 0x00; // preset 000100
    OpenParamPages(f);
    f.Press(kKeySelect); // the block choice
    f.Press(kKeyUp);     // C01
    f.Press(kKeyOk);
    f.Press(kKeyDown);
    ASSERT_EQ(f.panel.m_nLcdCursor, 36);
    f.Press(kKeySelect);
    f.Press(kKeyRight);
    f.Press(kKeyRight);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(f.Text(36, 6), "001100");
    EXPECT_EQ(c[2], 0x00);
    EXPECT_EQ(c[3], 0x11);
    EXPECT_EQ(c[8], 0x00);

    // A clock switch in mode 3: Up on the month keeps a day the new month has and cuts one it has not.
    BYTE* r = Entry(f.program.m_tblR, 10, 1);
    r[1] = 0x30, r[2] = 0x24, r[4] = 0x02, r[5] = 0x31, r[3] = 0x24, r[6] = 0x01, r[7] = 0x30;
    f.panel.PaintBlockPage(' ', 'R', 1);
    f.panel.m_nPanelEditMode = 4;
    f.panel.m_nLcdCursor = 40;
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(36, 8), "24.03.31");
    f.panel.m_nLcdCursor = 56;
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(52, 8), "24.02.29") << "2024 is a leap year";
    f.Press(kKeyOk);
    EXPECT_EQ(r[3], 0x24);
    EXPECT_EQ(r[6], 0x02);
    EXPECT_EQ(r[7], 0x29);
    EXPECT_EQ(r[4], 0x02) << "row 2 keeps its stored values: only the cursor's row is stored";
}

TEST(LadBlockEdit, BlockChoiceCursorAndNumber) {
    BlockFixture f;
    OpenParamPages(f);
    f.Press(kKeySelect);
    f.Press(kKeyRight);
    EXPECT_EQ(f.panel.m_nLcdCursor, 15);
    f.Press(kKeyRight);
    EXPECT_EQ(f.panel.m_nLcdCursor, 15) << "right from 15 does nothing";
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.WindowText()[0], "             T1F");
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.WindowText()[0], "             T01");
    f.Press(kKeyLeft);
    EXPECT_EQ(f.panel.m_nLcdCursor, 13);
}


// Opens the value pages from the main menu (T01, the cursor on the kind letter).
void OpenValuePages(BlockFixture& f) {
    f.Press(kKeyBack);
    f.Press(kKeyDown);
    f.Press(kKeyOk);
}

// The one key path onto cell 42 of a timer's value page (in the unit label beside the preset): Select on a
// field while the program runs puts the cursor there (no field is opened for edit). From 42 Left goes to 39,
// the preset's third stop (01.50: digits 36, 37, point 38, digits 39, 40), passing over the last digit; from
// there the stops go on as while browsing: 37, 36, and Right 37, 39, 40, then the identity 45.
TEST(LadValueEdit, LeftFromTheRunningTimersLabelCell) {
    for (const bool bSimulating : {true, false}) {
        SCOPED_TRACE(bSimulating ? "simulating" : "monitoring");
        BlockFixture f;
        BYTE* t = Entry(f.program.m_tblT, 10, 1);
        t[1] = 0x11, t[2] = 0x01, t[3] = 0x50; // mode 1, time base 1, 01.50
        OpenValuePages(f);
        if (bSimulating)
            f.Simulate();
        else
            f.host.run.bMonitor = 1;
        ASSERT_EQ(f.panel.m_nLcdCursor, 45);
        f.Press(kKeyLeft); // the identity to the preset's last digit
        ASSERT_EQ(f.panel.m_nLcdCursor, 40);
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nLcdCursor, 42);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
        const int path[][2] = {{kKeyLeft, 39}, {kKeyLeft, 37}, {kKeyLeft, 36}, {kKeyRight, 37},
                               {kKeyRight, 39}, {kKeyRight, 40}, {kKeyRight, 45}};
        for (const auto& step : path) {
            f.Press(step[0]);
            EXPECT_EQ(f.panel.m_nLcdCursor, step[1]) << (step[0] == kKeyLeft ? "Left" : "Right");
        }
        // Select from another field: 42 again, and Left from there 39.
        f.Press(kKeyLeft);
        f.Press(kKeyLeft);
        ASSERT_EQ(f.panel.m_nLcdCursor, 39);
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nLcdCursor, 42);
        f.Press(kKeyLeft);
        EXPECT_EQ(f.panel.m_nLcdCursor, 39);
    }
}

TEST(LadValueEdit, TimerPresetAndModeOnTheValuePage) {
    BlockFixture f;
    BYTE* t = Entry(f.program.m_tblT, 10, 1);
    t[1] = 0x11, t[2] = 0x01, t[3] = 0x50, t[4] = 'I', t[5] = 0x01;
    OpenValuePages(f);
    ASSERT_EQ(f.panel.m_nLcdCursor, 45);
    f.Press(kKeyLeft); // from the identity to the preset's last digit
    EXPECT_EQ(f.panel.m_nLcdCursor, 40);
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 4);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(36, 5), "01.51");
    f.Press(kKeyLeft); // over the point
    EXPECT_EQ(f.panel.m_nLcdCursor, 39);
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(t[2], 0x01);
    EXPECT_EQ(t[3], 0x51);
    EXPECT_GE(f.host.modified, 1);
    EXPECT_EQ(f.host.undoSteps, 1) << "the stored preset is one undo step";

    // The mode digit: confirmed without a step it stores nothing; stepped, the page shows the new mode's
    // fields at once and OK stores the mode with its reset bytes.
    f.Press(kKeyUp); // 2.x -> 1.2 (the time base)
    f.Press(kKeyUp); // -> 0.4 (the mode)
    ASSERT_EQ(f.panel.m_nLcdCursor, 4);
    f.Press(kKeySelect);
    f.Press(kKeyOk);
    EXPECT_EQ(t[1], 0x11) << "no step: nothing stored";
    EXPECT_EQ(f.host.undoSteps, 1) << "nothing stored: no undo step";
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(48, 3), "Low") << "mode 2 shows its second input, reset to the constant low";
    EXPECT_EQ(t[1], 0x11);
    f.Press(kKeyOk);
    EXPECT_EQ(t[1], 0x21);
    EXPECT_EQ(t[2], 0x00);
    EXPECT_EQ(t[3], 0x00);
    EXPECT_EQ(t[4], 'L');
    EXPECT_EQ(t[5], 'o');

    // The time base: 1.2 stepped and stored in the low nibble.
    f.Press(kKeyDown); // 0.4 -> 1.2
    ASSERT_EQ(f.panel.m_nLcdCursor, 18);
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(t[1], 0x22);
}

// The time base stepped on a timer's value page (1.2): the preset is shown at once in the new base's form (the
// point after the second digit for base 1, after the third for base 2, none for 3 and 4; a reference as its
// four characters and a blank) with the new base's unit, before OK stores the base.
TEST(LadValueEdit, TimeBaseSteppedShowsThePresetInItsForm) {
    struct Case {
        const char* name;
        BYTE mode, b2, b3; // byte 1 (mode 1, base), preset bytes 2 and 3
        int key;
        const char* preset; // cells 36-40 after the step
        const char* unit;   // cells 41-43
        BYTE stored;        // byte 1 after OK
    } cases[] = {
        {"4 Up to 1", 0x14, 0x12, 0x34, kKeyUp, "12.34", "Sec", 0x11},
        {"1 Up to 2", 0x11, 0x12, 0x34, kKeyUp, "123.4", "Sec", 0x12},
        {"2 Up to 3", 0x12, 0x12, 0x34, kKeyUp, "1234 ", "Sec", 0x13},
        {"3 Up to 4", 0x13, 0x12, 0x34, kKeyUp, "1234 ", "Min", 0x14},
        {"1 Down to 4", 0x11, 0x12, 0x34, kKeyDown, "1234 ", "Min", 0x14},
        {"reference T05, 1 Up to 2", 0x11, 0xB5, 0x00, kKeyUp, " T05 ", "Sec", 0x12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockFixture f;
        BYTE* t = Entry(f.program.m_tblT, 10, 1);
        t[1] = c.mode, t[2] = c.b2, t[3] = c.b3;
        OpenValuePages(f);
        ASSERT_EQ(f.panel.m_nLcdCursor, 45);
        f.Press(kKeyUp); // the identity -> 1.2, the time base
        ASSERT_EQ(f.panel.m_nLcdCursor, 18);
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
        f.Press(c.key);
        EXPECT_EQ(f.Text(36, 5), c.preset);
        EXPECT_EQ(f.Text(41, 3), c.unit);
        EXPECT_EQ(t[1], c.mode) << "nothing stored before OK";
        f.Press(kKeyOk);
        EXPECT_EQ(t[1], c.stored);
        EXPECT_EQ(t[2], c.b2);
        EXPECT_EQ(t[3], c.b3);
        EXPECT_EQ(f.Text(36, 5), c.preset) << "the page as stored";
        EXPECT_EQ(f.Text(41, 3), c.unit);
    }
}

TEST(LadValueEdit, ReferencesAndRegistersStoredFromTheValuePage) {
    BlockFixture f;
    OpenValuePages(f);
    // A timer preset reference T0A stores 0xBA.
    BYTE* t = Entry(f.program.m_tblT, 10, 1);
    t[1] = 0x11;
    f.panel.PaintBlockValuePage(' ', 'T', 1);
    const char* ref = " T0A";
    for (int i = 0; i < 4; ++i)
        f.panel.m_lcdCells[36 + i] = GlyphFromChar(ref[i]);
    f.panel.m_lcdCells[40] = 279;
    f.panel.m_nLcdCursor = 39;
    f.panel.TakeCursorGlyphForTest();
    f.panel.m_nPanelEditMode = 4;
    f.Press(kKeyOk);
    EXPECT_EQ(t[2], 0xBA);
    EXPECT_EQ(t[3], 0x00);

    // The comparator's reference DR12: 0xA0, 3 and 0x12 in byte 8.
    BYTE* g = Entry(f.program.m_tblG, 10, 1);
    g[1] = 0x10;
    f.panel.PaintBlockValuePage(' ', 'G', 1);
    const char* dr = "DR12";
    for (int i = 0; i < 4; ++i)
        f.panel.m_lcdCells[53 + i] = GlyphFromChar(dr[i]);
    f.panel.m_lcdCells[57] = 279;
    f.panel.m_nLcdCursor = 55;
    f.panel.TakeCursorGlyphForTest();
    f.panel.m_nPanelEditMode = 4;
    f.Press(kKeyOk);
    EXPECT_EQ(g[2], 0xA0);
    EXPECT_EQ(g[3], 0x03);
    EXPECT_EQ(g[8], 0x12);
    f.panel.PaintBlockValuePage(' ', 'G', 1);
    EXPECT_EQ(f.Text(53, 4), "DR12") << "the page painted again from the table";

    // A data register's value: 12345 with its first digit stepped, stored as 0x02 0x23 0x45.
    BYTE* d = Entry(f.program.m_tblDR, 10, 5);
    d[1] = 0x01, d[2] = 0x23, d[3] = 0x45;
    f.panel.PaintBlockValuePage('D', 'R', 5);
    EXPECT_EQ(f.panel.m_nLcdCursor, 38);
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(d[1], 0x02);
    EXPECT_EQ(d[2], 0x23);
    EXPECT_EQ(d[3], 0x45);
    // Select in the edit turns the value into a reference (V01), stored in the value slot form.
    f.Press(kKeySelect);
    f.Press(kKeySelect);
    EXPECT_EQ(f.Text(37, 6), "  V01 ");
    f.Press(kKeyOk);
    EXPECT_EQ(d[1], 0x20);
    EXPECT_EQ(d[2], 0x01);
    EXPECT_EQ(d[3], 0x00);

    // An HMI block's mode toggles between 1 and 2.
    BYTE* h = Entry(f.program.m_tblH, 10, 1);
    h[1] = 0x10;
    f.panel.PaintBlockValuePage(' ', 'H', 1);
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(h[1], 0x20);
}

TEST(LadValueEdit, ClockSwitchWeekdaysAndTimes) {
    BlockFixture f;
    OpenValuePages(f);
    BYTE* r = Entry(f.program.m_tblR, 10, 1);
    r[1] = 0x10, r[2] = 1, r[3] = 5, r[4] = 0x08, r[5] = 0x00, r[6] = 0x17, r[7] = 0x30;
    f.panel.PaintBlockValuePage(' ', 'R', 1);
    EXPECT_EQ(f.panel.m_nLcdCursor, 38);
    f.Press(kKeySelect);
    f.Press(kKeyDown); // hour 08 -> 07
    f.Press(kKeyOk);
    EXPECT_EQ(r[4], 0x07);
    EXPECT_EQ(r[5], 0x00);
    // The weekday of the start: Up from 0.6 (MO) gives TU.
    f.panel.m_nLcdCursor = 6;
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(5, 2), "TU");
    f.Press(kKeyOk);
    EXPECT_EQ(r[2], 2);
    // Down twice from TU: SU, the weekday read as 0, stored as 7.
    f.Press(kKeySelect);
    f.Press(kKeyDown);
    f.Press(kKeyDown);
    EXPECT_EQ(f.Text(5, 2), "SU");
    f.Press(kKeyOk);
    EXPECT_EQ(r[2], 7);
}

// Fields stored from the value pages with their bytes worked by hand, each page reached by the block choice
// (Select on the kind letter, Up or Down, OK) and the field by Left from the kind letter: a timer of time base
// 2 (015.0: the point in 2.7) stores its digits 2.4-2.5 and 2.6 with 2.8; a counter's preset goes with its
// last byte into byte 8 in modes 1-7 and byte 6 in mode 8; MU's address naming a data register (D in 2.5)
// stores 0x80, the register number packed and 0.
TEST(LadValueEdit, CommitsOfTimeBaseTwoCounterLastByteAndModbusRegister) {
    auto choose = [](BlockFixture& f, int key, int n) {
        ASSERT_EQ(f.panel.m_nLcdCursor, 45);
        f.Press(kKeySelect);
        for (int i = 0; i < n; ++i)
            f.Press(key);
        f.Press(kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
    };
    {
        BlockFixture f;
        BYTE* t = Entry(f.program.m_tblT, 10, 1);
        t[1] = 0x12, t[2] = 0x01, t[3] = 0x50;
        OpenValuePages(f);
        EXPECT_EQ(f.Text(36, 5), "015.0");
        f.Press(kKeyLeft);
        ASSERT_EQ(f.panel.m_nLcdCursor, 40);
        f.Press(kKeySelect);
        f.Press(kKeyUp);
        f.Press(kKeyOk);
        EXPECT_EQ(t[2], 0x01);
        EXPECT_EQ(t[3], 0x51);
    }
    for (int mode : {1, 8}) {
        SCOPED_TRACE(mode);
        BlockFixture f;
        BYTE* c = Entry(f.program.m_tblC, 10, 1);
        c[1] = (BYTE)(16 * mode + 1), c[2] = 0x00, c[3] = 0x01, c[6] = 0x00, c[8] = 0x00;
        if (mode == 8)
            c[8] = 0x12, c[6] = 0x00; // the gate time's first byte
        else
            c[6] = 'L', c[7] = 'o';
        OpenValuePages(f);
        choose(f, kKeyUp, 1);
        f.Press(kKeyLeft);
        ASSERT_EQ(f.panel.m_nLcdCursor, 42);
        f.Press(kKeySelect);
        f.Press(kKeyUp); // 000101
        f.Press(kKeyOk);
        EXPECT_EQ(c[2], 0x00);
        EXPECT_EQ(c[3], 0x01);
        EXPECT_EQ(c[mode == 8 ? 6 : 8], 0x01);
        EXPECT_EQ(c[mode == 8 ? 8 : 6], mode == 8 ? 0x12 : 'L') << "the other byte stays";
    }
    {
        BlockFixture f;
        BYTE* m = Entry(f.program.m_tblMU, 10, 1);
        m[1] = 0x10, m[2] = 0x80, m[3] = 0x12, m[4] = 0x00, m[5] = 0x80, m[6] = 0x05, m[8] = 0x00, m[9] = 0x01;
        OpenValuePages(f);
        choose(f, kKeyDown, 1); // T to MU
        EXPECT_EQ(f.Text(37, 4), "DR12");
        f.Press(kKeyLeft);
        ASSERT_EQ(f.panel.m_nLcdCursor, 40);
        f.Press(kKeySelect);
        f.Press(kKeyUp);
        EXPECT_EQ(f.Text(37, 4), "DR13");
        f.Press(kKeyOk);
        EXPECT_EQ(m[2], 0x80);
        EXPECT_EQ(m[3], 0x13);
        EXPECT_EQ(m[4], 0x00);
    }
}


// ---- the arithmetic, analog and MODBUS blocks

// Three operand bytes of the value slots: a positive number (kind 0, top digit, two BCD bytes), a negative one
// (kind 1) and a reference (kind 2 " V", the number).
void Slot(BYTE* at, BYTE b0, BYTE b1, BYTE b2) {
    at[0] = b0, at[1] = b1, at[2] = b2;
}

TEST(LadArithPages, AddSubtractParameterPage) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblAS, 20, 1);
    Slot(e + 1, 0x01, 0x23, 0x45); // 12345
    Slot(e + 4, 0x10, 0x12, 0x34); // -1234
    Slot(e + 7, 0x20, 0x05, 0x00); // V05
    f.panel.m_lcdCells[63] = 297;
    f.panel.m_nLcdCursor = 21;
    f.panel.PaintBlockPage('A', 'S', 1);
    const std::string sep = Brace(308);
    EXPECT_EQ(f.Cells(0), (Window{"            AS01", " V1" + sep + " 12345      ",
                                  " V2" + sep + Brace(523) + "01234      ", " V3" + sep + "  V05       "}));
    EXPECT_EQ(f.panel.m_nLcdCursor, 21) << "the page leaves the cursor to its caller";
    EXPECT_EQ(f.panel.m_lcdCells[63], 279) << "no sub-page mark on an AS page";
    // MD has the same layout under its own identity.
    std::copy(e, e + 20, Entry(f.program.m_tblMD, 20, 2));
    f.panel.PaintBlockPage('M', 'D', 2);
    EXPECT_EQ(f.Cells(0)[0], "            MD02");
    EXPECT_EQ(f.Cells(0)[2], " V2" + sep + Brace(523) + "01234      ");

    // While simulating: the result on line 0 (-123: the sign glyph and 00123) and the three operands.
    f.Simulate();
    f.records->m_runAS[0].nResult = -123;
    f.records->m_runAS[0].nV1 = 7;
    f.panel.PaintBlockPage('A', 'S', 1);
    EXPECT_EQ(f.panel.m_lcdCells[4], 523);
    EXPECT_EQ(f.Text(5, 5), "00123");
    EXPECT_EQ(f.Text(20, 6), " 00007");
}

TEST(LadArithPages, SubPagesFlipOnEveryCall) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblMX, 20, 1);
    Slot(e + 2, 0x00, 0x00, 0x01);
    Slot(e + 5, 0x00, 0x00, 0x02);
    Slot(e + 8, 0x00, 0x00, 0x03);
    Slot(e + 11, 0x00, 0x00, 0x04);
    const std::string sep = Brace(308);
    f.panel.m_lcdCells[63] = 279;
    f.panel.PaintBlockPage('M', 'X', 1);
    // The mode (byte 1's low half, 0 here) in cell 31 on both sub-pages.
    EXPECT_EQ(f.Cells(0), (Window{"            MX01", " V0" + sep + " 00001     0",
                                  " V1" + sep + " 00002      ", "               1"}));
    EXPECT_EQ(f.panel.m_lcdCells[63], 296);
    f.panel.PaintBlockPage('M', 'X', 1);
    EXPECT_EQ(f.Cells(0), (Window{"            MX01", " V2" + sep + " 00003     0",
                                  " V3" + sep + " 00004      ", "               2"}));
    EXPECT_EQ(f.panel.m_lcdCells[63], 297);
    f.panel.PaintBlockPage('M', 'X', 1);
    EXPECT_EQ(f.panel.m_lcdCells[63], 296);
    EXPECT_EQ(f.Cells(0)[1], " V0" + sep + " 00001     0");
    // Another kind's page after it leaves no mark behind.
    f.panel.PaintBlockPage(' ', 'T', 1);
    EXPECT_EQ(f.panel.m_lcdCells[63], 279);
}

TEST(LadArithPages, PidParameterPages) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblPI, 30, 1);
    Slot(e + 2, 0x00, 0x10, 0x00);  // 01000
    Slot(e + 5, 0x20, 0x03, 0x00);  // V03
    Slot(e + 8, 0x01, 0x23, 0x45);  // 12345: 123.45
    Slot(e + 11, 0x00, 0x00, 0x50); // 00050
    Slot(e + 14, 0x01, 0x23, 0x45); // 1234.5
    Slot(e + 17, 0x00, 0x12, 0x34); // 012.34
    const std::string sep = Brace(308);
    f.panel.PaintBlockPage('P', 'I', 1);
    EXPECT_EQ(f.Cells(0), (Window{"            PI01", " Kp" + sep + " 01000     0",
                                  " Ti" + sep + "  V03       ", " Td" + sep + " 123.45Sec 1"}));
    f.panel.PaintBlockPage('P', 'I', 1);
    EXPECT_EQ(f.Cells(0), (Window{"            PI01", " SV" + sep + " 00050     0",
                                  " PV" + sep + " 1234.5Sec  ", " Ts" + sep + " 012.34Sec 2"}));
    // A negative third value: the sign in cell 52 and the digits around the point.
    Slot(e + 8, 0x10, 0x12, 0x34);
    f.panel.PaintBlockPage('P', 'I', 1);
    EXPECT_EQ(f.panel.m_lcdCells[52], 523);
    EXPECT_EQ(f.Text(53, 6), "012.34");
    // Live, sub-page 2: field 7 in the point-4 form, field 8 in the point-3 form.
    f.Simulate();
    PidRun& r = f.records->m_simPI[0];
    r.nKp = -5, r.nTi = 12345, r.nTd = 678;
    f.panel.PaintBlockPage('P', 'I', 1);
    EXPECT_EQ(f.Text(20, 6), Brace(523).empty() ? "" : f.Text(20, 6));
    EXPECT_EQ(f.panel.m_lcdCells[20], 523);
    EXPECT_EQ(f.Text(21, 5), "00005");
    EXPECT_EQ(f.Text(36, 7), " 1234.5");
    EXPECT_EQ(f.Text(52, 7), " 006.78");
}

TEST(LadArithPages, RampParameterPages) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblAR, 30, 2);
    const std::string sep = Brace(308);
    // Mode 2: sub-page 2 shows its three values a line lower; the time 12345 as 1234.5.
    e[1] = 0x20;
    Slot(e + 11, 0x00, 0x01, 0x00);
    Slot(e + 14, 0x00, 0x02, 0x00);
    Slot(e + 17, 0x01, 0x23, 0x45);
    f.panel.m_lcdCells[63] = 279;
    f.panel.PaintBlockPage('A', 'R', 2);
    EXPECT_EQ(f.Cells(0)[1], " L0" + sep + " 00000      ") << "sub-page 1 of mode 2";
    f.panel.PaintBlockPage('A', 'R', 2);
    EXPECT_EQ(f.Cells(0), (Window{"            AR02", " L3" + sep + " 00100      ", " ML" + sep + " 00200      ",
                                  " Ta" + sep + " 1234.5    2"}));
    // Live, mode 2: the time in tenths as 0012.5.
    f.Simulate();
    f.records->m_simAR[1].nParam[5] = 125;
    f.panel.m_lcdCells[63] = 296;
    f.panel.PaintBlockPage('A', 'R', 2);
    EXPECT_EQ(f.Text(53, 6), "0012.5");

    // Mode 1: sub-page 1's labels, sub-page 2's four values from line 0 with the gain as 03.75.
    f.host.run.bSimulation = 0;
    e[1] = 0x10;
    Slot(e + 17, 0x00, 0x03, 0x75); // the gain in hundredths as the run reads it: 375
    Slot(e + 8, 0x00, 0x02, 0x50);
    f.panel.m_lcdCells[63] = 279;
    f.panel.PaintBlockPage('A', 'R', 2);
    EXPECT_EQ(f.Cells(0)[1], " L1" + sep + " 00000      ");
    EXPECT_EQ(f.Cells(0)[3], " ML" + sep + " 00250     1");
    f.panel.PaintBlockPage('A', 'R', 2);
    EXPECT_EQ(f.Cells(0)[0], " S " + sep + " 00100  AR02");
    EXPECT_EQ(f.Cells(0)[2], " A " + sep + " 03.75      ");
    f.Simulate();
    f.records->m_simAR[1].nParam[5] = 375;
    f.panel.m_lcdCells[63] = 296;
    f.panel.PaintBlockPage('A', 'R', 2);
    EXPECT_EQ(f.Text(36, 6), " 03.75");
    // A negative gain: its sign and magnitude (a fraction taken by floor would show -3.75 as -4.25).
    f.records->m_simAR[1].nParam[5] = -375;
    f.panel.m_lcdCells[63] = 296;
    f.panel.PaintBlockPage('A', 'R', 2);
    EXPECT_EQ(f.panel.m_lcdCells[36], 523);
    EXPECT_EQ(f.Text(37, 5), "03.75");
}

TEST(LadArithPages, ModbusParameterPage) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblMU, 10, 1);
    e[8] = 0x00, e[9] = 0x15; // station 15
    e[2] = 0x80, e[3] = 0x1A; // the address in DR1A
    e[6] = 0x20;
    const std::string sep = Brace(308);
    f.panel.PaintBlockPage('M', 'U', 1);
    EXPECT_EQ(f.Cells(0), (Window{"            MU01", " ID" + sep + "0F          ", " V1" + sep + "DR1A        ",
                                  " V2" + sep + "DR20        "}));
    EXPECT_EQ(f.panel.m_lcdCells[63], 279);
    // A number address: BCD 01 23 45 is 12345, 0x3039.
    e[2] = 0x01, e[3] = 0x23, e[4] = 0x45;
    f.panel.PaintBlockPage('M', 'U', 1);
    EXPECT_EQ(f.Text(36, 4), "3039");
    // The page looks the same while simulating.
    f.Simulate();
    f.panel.PaintBlockPage('M', 'U', 1);
    EXPECT_EQ(f.Text(36, 4), "3039");
}

TEST(LadArithPages, ValuePagesOfTheTwoLetterKinds) {
    BlockFixture f;
    f.panel.m_bBlockPageAbs = 1;
    BYTE* e = Entry(f.program.m_tblAS, 20, 5);
    Slot(e + 1, 0x00, 0x00, 0x07);
    Slot(e + 4, 0x10, 0x00, 0x05);
    Slot(e + 7, 0x00, 0x01, 0x00);
    e[10] = 2, e[11] = 0x1F;
    f.panel.PaintBlockValuePage('A', 'S', 5);
    EXPECT_EQ(f.Cells(0), (Window{"   " + Brace(477) + "       " + Brace(476) + "    ",
                                  "   " + Brace(371) + " 00007 " + Brace(277) + "N1F ",
                                  "   " + Brace(371) + Brace(523) + "00005 " + Brace(277) + "AS05",
                                  "   " + Brace(472) + " 00100 " + Brace(474) + "    "}));
    EXPECT_EQ(f.panel.m_nLcdCursor, 56);
    struct Out {
        BYTE kind, number;
        const char* text;
    } outs[] = {{0, 0x1F, "Nop"}, {1, 0x02, "M02"}, {2, 0x1F, "N1F"}, {7, 0xA0, "NA0"}};
    for (const Out& o : outs) {
        e[10] = o.kind, e[11] = o.number;
        f.panel.PaintBlockValuePage('A', 'S', 5);
        EXPECT_EQ(f.Text(28, 3), o.text);
    }

    // PI: the first part marked in cell 63, the two-page flag set.
    f.panel.m_bValueFieldAlt = 0;
    f.panel.PaintBlockValuePage('P', 'I', 1);
    EXPECT_EQ(f.panel.m_lcdCells[63], 296);
    EXPECT_EQ(f.panel.m_bValueFieldAlt, 1);
    EXPECT_EQ(f.Text(44, 4), "PI01");

    // AR: the mode digit, the ramp's corner, the inputs ('o' is the constant low).
    BYTE* a = Entry(f.program.m_tblAR, 30, 3);
    a[1] = 0x10, a[23] = 'I', a[24] = 'o', a[25] = 'M', a[26] = 0x0A, a[27] = 0;
    Slot(a + 8, 0x00, 0x01, 0x00);
    f.panel.PaintBlockValuePage('A', 'R', 3);
    EXPECT_EQ(f.Cells(0), (Window{"  1" + Brace(373) + "       " + Brace(476) + "    ",
                                  "Low" + Brace(407) + " 00000 " + Brace(277) + "Nop ",
                                  "M0A" + Brace(407) + " 00000 " + Brace(277) + "AR03",
                                  "   " + Brace(472) + " 00100 " + Brace(474) + "   1"}));
    EXPECT_EQ(f.panel.m_nLcdCursor, 53) << "the first field cell from 52";

    // MU: the mode, the station, the address in a data register, the values' register.
    BYTE* m = Entry(f.program.m_tblMU, 10, 1);
    m[1] = 0x30, m[8] = 0x01, m[9] = 0x15, m[2] = 0x80, m[3] = 0x05, m[6] = 0x21;
    f.panel.PaintBlockValuePage('M', 'U', 1);
    EXPECT_EQ(f.Cells(0), (Window{"   " + Brace(477) + "3      " + Brace(476) + "    ",
                                  "   " + Brace(371) + "   73  " + Brace(371) + "    ",
                                  "   " + Brace(371) + " DR05  " + Brace(277) + "MU01",
                                  "   " + Brace(472) + " DR21  " + Brace(474) + "    "}));
    EXPECT_EQ(f.panel.m_nLcdCursor, 56);
    // Live: the function code and the two values in hex.
    f.Simulate();
    f.records->m_runMU[0].nCode = 3, f.records->m_runMU[0].nV1 = 0x12AB, f.records->m_runMU[0].nV2 = 7;
    f.panel.PaintBlockValuePage('M', 'U', 1);
    EXPECT_EQ(f.Text(23, 2), "03");
    EXPECT_EQ(f.Text(37, 4), "12AB");
    EXPECT_EQ(f.Text(53, 4), "0007");

    // MX while monitoring: its four values on lines 0-3, the cursor on the first digit or sign from 52.
    f.host.run.bSimulation = 0;
    f.host.run.bMonitor = 1;
    MuxRun& x = f.records->m_runMX[1];
    x.nV[0] = 1, x.nV[1] = -2, x.nV[2] = 3, x.nV[3] = 4;
    f.panel.PaintBlockValuePage('M', 'X', 2);
    EXPECT_EQ(f.Text(4, 6), " 00001");
    EXPECT_EQ(f.panel.m_lcdCells[20], 523);
    EXPECT_EQ(f.Text(21, 5), "00002");
    EXPECT_EQ(f.Text(36, 6), " 00003");
    EXPECT_EQ(f.Text(52, 6), " 00004");
    EXPECT_EQ(f.panel.m_nLcdCursor, 53);
    x.nV[3] = -4;
    f.panel.PaintBlockValuePage('M', 'X', 2);
    EXPECT_EQ(f.panel.m_nLcdCursor, 52);
    EXPECT_EQ(f.panel.m_lcdCells[19], 407);
    EXPECT_EQ(f.panel.m_lcdCells[35], 407);
}

TEST(LadArithPages, SecondPartOfPidAndRampValuePages) {
    BlockFixture f;
    f.panel.m_bBlockPageAbs = 1;
    BYTE* e = Entry(f.program.m_tblPI, 30, 1);
    Slot(e + 11, 0x00, 0x01, 0x00);
    Slot(e + 14, 0x01, 0x23, 0x45);
    Slot(e + 17, 0x00, 0x12, 0x34);
    f.panel.PaintBlockValuePage('P', 'I', 1);
    const Window first = f.Cells(0);
    f.panel.FormatLcdValue(22);
    EXPECT_EQ(f.panel.m_lcdCells[63], 297);
    // The mode (byte 1's low half) in cell 2 stays with the part.
    EXPECT_EQ(f.Cells(0), (Window{"  0" + Brace(477) + "       " + Brace(476) + "    ",
                                  "   " + Brace(371) + " 00100 " + Brace(277) + "Nop ",
                                  "   " + Brace(371) + " 1234.5" + Brace(277) + "PI01",
                                  "   " + Brace(472) + " 012.34" + Brace(474) + "   2"}));
    EXPECT_EQ(f.panel.m_nLcdCursor, 53);
    f.panel.FormatLcdValue(22);
    EXPECT_EQ(f.panel.m_lcdCells[63], 296);
    EXPECT_EQ(f.Cells(0), first) << "the first part again";
    // Any other kind does nothing.
    f.panel.FormatLcdValue(23);
    EXPECT_EQ(f.Cells(0), first);

    // AR mode 1, second part: bytes 20-22 give -01234 on line 3; nothing else of the line changes.
    BYTE* a = Entry(f.program.m_tblAR, 30, 1);
    a[1] = 0x10;
    Slot(a + 20, 0x10, 0x12, 0x34);
    f.panel.PaintBlockValuePage('A', 'R', 1);
    f.panel.FormatLcdValue(24);
    EXPECT_EQ(f.Cells(0)[3], "   " + Brace(472) + Brace(523) + "01234 " + Brace(474) + "   2");

    // Live: mode 2's time 12.5 on line 3, mode 1's gain 3.75 on line 2.
    f.Simulate();
    a[1] = 0x20;
    f.records->m_simAR[0].nParam[5] = 125;
    f.panel.PaintBlockValuePage('A', 'R', 1);
    f.panel.FormatLcdValue(24);
    EXPECT_EQ(f.Text(53, 6), "0012.5");
    a[1] = 0x10;
    f.records->m_simAR[0].nParam[5] = 375;
    f.panel.PaintBlockValuePage('A', 'R', 1);
    f.panel.FormatLcdValue(24);
    EXPECT_EQ(f.Text(37, 5), "03.75");
    EXPECT_EQ(f.panel.m_lcdCells[2], 296) << "the mode digit";

    // The run screen's repaint keeps the second part on show with fresh values.
    f.panel.m_nPanelLevel = 2;
    f.panel.m_nPanelMenu = 2;
    f.panel.m_nPanelEditMode = 3;
    f.records->m_simAR[0].nParam[5] = 1234;
    f.panel.RefreshBlockValuePage();
    EXPECT_EQ(f.panel.m_lcdCells[63], 297);
    EXPECT_EQ(f.Text(37, 5), "12.34");
}

// On the value pages the two-part flag is set by the PI and AR pages and cleared by the choice's steps from
// them to MX or MU (Up PI to MX, Down AR to MX, Up AR to MU) and by Select onto MU; Down from PI to MD keeps it.
// Back out of a field's edit on that MD page with the flag set paints the MD page again (no PI values drawn
// over it).
TEST(LadArithPages, TheTwoPartFlagOnTheValuePages) {
    BlockFixture f;
    BYTE* md = Entry(f.program.m_tblMD, 20, 1);
    Slot(md + 1, 0x01, 0x23, 0x45);
    Slot(md + 4, 0x00, 0x00, 0x07);
    Slot(md + 7, 0x00, 0x01, 0x00);
    OpenValuePages(f);
    auto choose = [&](std::initializer_list<int> keys, const char* name) {
        ASSERT_EQ(f.panel.m_nLcdCursor, 45);
        f.Press(kKeySelect);
        for (int k : keys)
            f.Press(k);
        f.Press(kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
        ASSERT_EQ(f.Text(44, 2), name);
    };
    auto flag = [&] { return f.panel.m_bValueFieldAlt != 0; };
    // T -> MU -> AR -> MX -> PI -> MD: set by PI, kept by the step down to MD.
    choose({kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown}, "MD");
    EXPECT_TRUE(flag());
    f.Press(kKeyLeft);
    ASSERT_EQ(f.panel.m_nLcdCursor, 41);
    const Window page = f.Cells(0);
    f.Press(kKeySelect); // line 2's last digit: 00007
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(36, 6), " 00008");
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
    EXPECT_EQ(f.Cells(0), page) << "the MD page as the table holds it";
    f.Press(kKeyRight);
    ASSERT_EQ(f.panel.m_nLcdCursor, 45);
    // MD -> PI -> MX: cleared by the step up from PI.
    choose({kKeyUp, kKeyUp}, "MX");
    EXPECT_FALSE(flag());
    // MX -> AR (set) -> MU: cleared by the step up from AR.
    choose({kKeyUp, kKeyUp}, "MU");
    EXPECT_FALSE(flag());
    // MU -> AR (set) -> MX: cleared by the step down from AR.
    choose({kKeyDown, kKeyDown}, "MX");
    EXPECT_FALSE(flag());
    // MX -> AR (set), Select: on to MU, cleared.
    choose({kKeyUp, kKeySelect}, "MU");
    EXPECT_FALSE(flag());
}

TEST(LadArithPages, KeyHoldShowsTheOtherPart) {
    BlockFixture f;
    // A PI value page in browse mode: key-hold with Right shows the second part and puts the cursor on the
    // kind letter; Left shows the first part again.
    f.panel.m_nPanelLevel = 2;
    f.panel.m_nPanelMenu = 2;
    f.panel.m_nPanelEditMode = 3;
    f.panel.m_bBlockPageAbs = 1;
    f.panel.PaintBlockValuePage('P', 'I', 1);
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    f.Press(kKeyRight);
    EXPECT_EQ(f.panel.m_lcdCells[63], 297);
    EXPECT_EQ(f.panel.m_nLcdCursor, 45);
    f.Press(kKeyLeft);
    EXPECT_EQ(f.panel.m_lcdCells[63], 296);

    // An MX parameter page: key-hold flips its sub-page with either key.
    f.panel.OnPanelRightButton();
    f.panel.m_nPanelMenu = 3;
    f.panel.m_lcdCells[63] = 279;
    f.panel.PaintBlockPage('M', 'X', 1);
    f.panel.m_nLcdCursor = 13;
    f.panel.TakeCursorGlyphForTest();
    f.panel.OnPanelRightButton();
    f.Press(kKeyLeft);
    EXPECT_EQ(f.panel.m_lcdCells[63], 297);
    EXPECT_EQ(f.panel.m_nLcdCursor, 13);
    f.Press(kKeyRight);
    EXPECT_EQ(f.panel.m_lcdCells[63], 296);
    // Without key-hold the keys move the cursor and flip nothing.
    f.panel.OnPanelRightButton();
    f.Press(kKeyRight);
    EXPECT_EQ(f.panel.m_lcdCells[63], 296);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The cursor on the parameter pages of the two-letter kinds: Up and Down between the kind letter and the value
// lines (onto their first digit), Left and Right over the digits and onto a sign cell; the ramp turns to its
// other sub-page past the ends of a page.
struct ParamKeys : BlockFixture {
    void Open(char first, char kind, int n) {
        panel.m_nPanelLevel = 2;
        panel.m_nPanelMenu = 3;
        panel.m_nPanelEditMode = 3;
        panel.m_lcdCells[63] = 279;
        panel.PaintBlockPage(first, kind, n);
        panel.m_nLcdCursor = 13;
        panel.TakeCursorGlyphForTest();
    }
    int Key(int k) {
        Press(k);
        return panel.m_nLcdCursor;
    }
    // The block chosen the user's way: the parameter pages from the main menu (T01), Select on the kind
    // letter, Down through T, MU, AR, MX, PI, MD, AS to the kind; a number past 1 by Right and Up on the
    // number, Left back to the kind letter; OK.
    void Choose(char first, char kind, int n) {
        static const char* const kDown[] = {" T", "MU", "AR", "MX", "PI", "MD", "AS"};
        const char name[3] = {first, kind, 0};
        int steps = 0;
        while (steps < 7 && std::string(kDown[steps]) != name)
            ++steps;
        ASSERT_LT(steps, 7) << name;
        OpenParamPages(*this);
        ASSERT_EQ(panel.m_nLcdCursor, 13);
        Press(kKeySelect);
        for (int i = 0; i < steps; ++i)
            Press(kKeyDown);
        if (n > 1) {
            Press(kKeyRight);
            ASSERT_EQ(panel.m_nLcdCursor, 15);
            for (int i = 1; i < n; ++i)
                Press(kKeyUp);
            Press(kKeyLeft);
        }
        Press(kKeyOk);
        ASSERT_EQ(panel.m_nPanelEditMode, 3);
        ASSERT_EQ(panel.m_nLcdCursor, 13);
    }
};

TEST(LadArithPages, CursorMovesOnTheParameterPages) {
    ParamKeys f;
    BYTE* e = Entry(f.program.m_tblAS, 20, 1);
    Slot(e + 1, 0x01, 0x23, 0x45);
    Slot(e + 4, 0x10, 0x12, 0x34);
    Slot(e + 7, 0x20, 0x05, 0x00); // V05 from cell 54
    f.Open('A', 'S', 1);
    struct Step {
        int key, cursor;
    } asKeys[] = {{kKeyDown, 21}, {kKeyDown, 37}, {kKeyDown, 54}, {kKeyDown, 13}, {kKeyUp, 54}, {kKeyUp, 38},
                  {kKeyUp, 22},   {kKeyUp, 13},   {kKeyDown, 21}, {kKeyLeft, 20}, {kKeyRight, 21},
                  {kKeyRight, 22}, {kKeyRight, 23}, {kKeyRight, 24}, {kKeyRight, 25}, {kKeyRight, 25}};
    for (const Step& s : asKeys)
        EXPECT_EQ(f.Key(s.key), s.cursor) << "AS key " << s.key;
    EXPECT_EQ(f.panel.m_lcdCells[21], 296) << "the glyph under the cursor is put back";

    // MU: the station, the address's last digits, the register.
    f.Open('M', 'U', 1);
    for (const Step& s : {Step{kKeyDown, 21}, Step{kKeyDown, 39}, Step{kKeyDown, 55}, Step{kKeyDown, 13},
                          Step{kKeyUp, 55}, Step{kKeyUp, 39}, Step{kKeyUp, 21}, Step{kKeyLeft, 20},
                          Step{kKeyRight, 21}, Step{kKeyUp, 13}})
        EXPECT_EQ(f.Key(s.key), s.cursor) << "MU key " << s.key;

    // AR in mode 1: down past line 3 shows sub-page 2 with the cursor on the kind letter; there Left reaches
    // the end of line 0 and Right comes back; up from line 0 shows sub-page 1 again.
    BYTE* a = Entry(f.program.m_tblAR, 30, 1);
    a[1] = 0x10;
    f.Open('A', 'R', 1);
    EXPECT_EQ(f.panel.m_lcdCells[63], 296);
    EXPECT_EQ(f.Key(kKeyDown), 21);
    EXPECT_EQ(f.Key(kKeyDown), 37);
    EXPECT_EQ(f.Key(kKeyDown), 53);
    EXPECT_EQ(f.Key(kKeyDown), 13);
    EXPECT_EQ(f.panel.m_lcdCells[63], 297);
    EXPECT_EQ(f.Key(kKeyLeft), 9);
    EXPECT_EQ(f.Key(kKeyRight), 13);
    EXPECT_EQ(f.Key(kKeyUp), 53);
    EXPECT_EQ(f.panel.m_lcdCells[63], 296);
    // The block number's two digits.
    f.panel.m_nLcdCursor = 14;
    f.panel.TakeCursorGlyphForTest();
    EXPECT_EQ(f.Key(kKeyRight), 15);
    EXPECT_EQ(f.Key(kKeyLeft), 13) << "the ramp's left key goes from the low digit to the kind letter";
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// Puts the cursor on a value page's cell and starts the edit of its field (Select).
void EditAt(BlockFixture& f, int cell) {
    f.panel.m_nLcdCursor = cell;
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeySelect);
}

// A counter edited on its value page: the preset's digits, the input operand's letter and number, the "Low"
// placeholder given an operand by Select, the mode with its reset bytes, the gate time of mode 8.
TEST(LadValueEdit, CounterPresetInputsAndModeOnTheValuePage) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblC, 10, 1);
    e[1] = 0x10, e[2] = 0x00, e[3] = 0x01, e[8] = 0x00, e[4] = 'I', e[5] = 0x01, e[6] = 'L', e[7] = 'o';
    OpenValuePages(f);
    f.panel.PaintBlockValuePage(' ', 'C', 1);
    f.panel.TakeCursorGlyphForTest();
    ASSERT_EQ(f.Text(37, 6), "000100");
    ASSERT_EQ(f.panel.m_nLcdCursor, 39);
    f.Press(kKeySelect);
    f.Press(kKeyUp); // 001100
    f.Press(kKeyRight);
    f.Press(kKeyUp); // 001200
    f.Press(kKeyOk);
    EXPECT_EQ(e[2], 0x00);
    EXPECT_EQ(e[3], 0x12);
    EXPECT_EQ(e[8], 0x00);

    // The input: Up from the preset to its letter; the letter steps (Down: I to G, the number becomes 01),
    // then the number.
    f.Press(kKeyUp);
    ASSERT_EQ(f.panel.m_nLcdCursor, 16);
    f.Press(kKeySelect);
    f.Press(kKeyDown);
    EXPECT_EQ(f.Text(16, 3), "G01");
    f.Press(kKeyOk);
    EXPECT_EQ(e[4], 'G');
    EXPECT_EQ(e[5], 0x01);
    f.Press(kKeyRight);
    ASSERT_EQ(f.panel.m_nLcdCursor, 17);
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(16, 3), "G11");
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(16, 3), "G01") << "comparators end at 1F";
    f.Press(kKeyDown);
    f.Press(kKeyOk);
    EXPECT_EQ(e[5], 0x11);

    // The reset input: Up leaves the placeholder (no operand letter to step); Select gives it its next
    // source, I01.
    f.Press(kKeyDown);
    f.Press(kKeyDown);
    ASSERT_EQ(f.panel.m_nLcdCursor, 48);
    EXPECT_EQ(f.Text(48, 3), "Low");
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(48, 3), "Low");
    f.Press(kKeySelect);
    EXPECT_EQ(f.Text(48, 3), "I01");
    f.Press(kKeyOk);
    EXPECT_EQ(e[6], 'I');
    EXPECT_EQ(e[7], 0x01);

    // The mode: 1 -> 2 resets the preset and the inputs; 8 clears them and shows the gate time.
    f.Press(kKeyDown);
    ASSERT_EQ(f.panel.m_nLcdCursor, 4);
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    const BYTE mode2[10] = {0, 0x20, 0, 0, 'L', 'o', 'L', 'o', 0, 0};
    EXPECT_EQ(std::vector<BYTE>(e + 1, e + 10), std::vector<BYTE>(mode2 + 1, mode2 + 10));
    f.Press(kKeySelect);
    for (int i = 0; i < 6; ++i)
        f.Press(kKeyUp);
    f.Press(kKeyOk);
    const BYTE mode8[10] = {0, 0x81, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<BYTE>(e + 1, e + 10), std::vector<BYTE>(mode8 + 1, mode8 + 10));
    f.Press(kKeyDown);
    ASSERT_EQ(f.panel.m_nLcdCursor, 18) << "the edge count's digit";
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(e[1], 0x82);
    f.Press(kKeyRight);
    ASSERT_EQ(f.panel.m_nLcdCursor, 21) << "the gate time, beside the edge digit";
    EXPECT_EQ(f.Text(21, 5), "00.00");
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(e[8], 0x10) << "10.00 s";
    EXPECT_EQ(e[9], 0x00);
    EXPECT_EQ(f.program.m_tblC[kCounterExtraBase + 1], 0x00);
    EXPECT_GE(f.host.modified, 6);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// AS and MD on their value pages: the five digits stay within 32767, the sign toggles, the output and a value
// stored in the tables' forms.
TEST(LadValueEdit, AddSubtractValuesSignAndOutput) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblAS, 20, 1);
    e[1] = 0x03, e[2] = 0x27, e[3] = 0x67; // 32767
    e[4] = 0x00, e[5] = 0x27, e[6] = 0x67; // 02767
    e[7] = 0x02, e[8] = 0x80, e[9] = 0x00; // 28000
    e[10] = 1, e[11] = 0x05;               // output M05
    OpenValuePages(f);
    f.panel.PaintBlockValuePage('A', 'S', 1);
    f.panel.TakeCursorGlyphForTest();
    ASSERT_EQ(f.Text(21, 5), "32767");
    ASSERT_EQ(f.Text(28, 3), "M05");
    struct Case {
        int cell, keys; // the cell stepped, +n Up / -n Down
        const char* after; // the row's five digits
    } cases[] = {{25, +1, "32760"}, {37, -1, "32767"}, {53, +1, "08000"}, {54, +5, "23000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        f.panel.PaintBlockValuePage('A', 'S', 1);
        f.panel.m_nLcdCursor = c.cell;
        f.panel.TakeCursorGlyphForTest();
        f.Press(kKeySelect);
        for (int k = 0; k < (c.keys < 0 ? -c.keys : c.keys); ++k)
            f.Press(c.keys < 0 ? kKeyDown : kKeyUp);
        EXPECT_EQ(f.Text(16 * (c.cell / 16) + 5, 5), c.after);
        f.Press(kKeyBack);
    }
    // Row 2: 02767 -> 32767 with the sign set, stored as 0x13 0x27 0x67.
    f.panel.PaintBlockValuePage('A', 'S', 1);
    f.panel.m_nLcdCursor = 37;
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeySelect);
    f.Press(kKeyDown);
    f.Press(kKeyLeft);
    ASSERT_EQ(f.panel.m_nLcdCursor, 36) << "the sign cell";
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(e[4], 0x13);
    EXPECT_EQ(e[5], 0x27);
    EXPECT_EQ(e[6], 0x67);
    // The output: Up from the identity reaches its number (Down from line 1 goes to line 2, the same column);
    // the number steps within the markers' range.
    f.panel.PaintBlockValuePage('A', 'S', 1);
    f.panel.m_nLcdCursor = 21;
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeyDown);
    ASSERT_EQ(f.panel.m_nLcdCursor, 37);
    f.Press(kKeyRight);
    f.Press(kKeyRight);
    f.Press(kKeyRight);
    f.Press(kKeyRight);
    f.Press(kKeyRight);
    ASSERT_EQ(f.panel.m_nLcdCursor, 45);
    f.Press(kKeyUp);
    ASSERT_EQ(f.panel.m_nLcdCursor, 29);
    f.Press(kKeySelect);
    f.Press(kKeyUp); // M15
    f.Press(kKeyOk);
    EXPECT_EQ(e[10], 1);
    EXPECT_EQ(e[11], 0x15);
}

TEST(LadValueEdit, ModbusAddressStationAndRegister) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblMU, 10, 1);
    e[1] = 0x10, e[2] = 0x00, e[3] = 0x00, e[4] = 0x00, e[5] = 0x80, e[6] = 0x05, e[8] = 0x00, e[9] = 0x01;
    OpenValuePages(f);
    f.panel.PaintBlockValuePage('M', 'U', 1);
    f.panel.TakeCursorGlyphForTest();
    ASSERT_EQ(f.Text(37, 4), "0000");
    // The address 1234 (hex): stored as the decimal digits of 4660.
    const char* digits = "1234";
    for (int i = 0; i < 4; ++i) {
        EditAt(f, 37 + i);
        for (int k = 0; k < digits[i] - '0'; ++k)
            f.Press(kKeyUp);
        f.Press(kKeyOk);
    }
    EXPECT_EQ(f.Text(37, 4), "1234");
    EXPECT_EQ(e[2], 0x00);
    EXPECT_EQ(e[3], 0x46);
    EXPECT_EQ(e[4], 0x60);
    // A hex digit: 9 Up gives A, 0 Down gives F.
    f.panel.m_nLcdCursor = 40;
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeySelect);
    for (int k = 0; k < 6; ++k)
        f.Press(kKeyUp);
    EXPECT_EQ(f.Text(40, 1), "A");
    f.Press(kKeyBack);
    f.panel.m_nLcdCursor = 37;
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeySelect);
    f.Press(kKeyDown);
    f.Press(kKeyDown);
    EXPECT_EQ(f.Text(37, 1), "F");
    f.Press(kKeyBack);
    // The register DR05 -> DR06.
    f.panel.m_nLcdCursor = 56;
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(e[5], 0x80);
    EXPECT_EQ(e[6], 0x06);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

TEST(LadValueEdit, DataLinkRegistersCountAndRemoteStart) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblL, 10, 1);
    e[1] = 0x32, e[2] = 'M', e[3] = 0x01, e[4] = 0x57; // mode 2, 3 words from M01, remote start 57
    OpenValuePages(f);
    f.panel.PaintBlockValuePage(' ', 'L', 1);
    ASSERT_EQ(f.Text(20, 3), "M01");
    auto step = [&](int cell, bool bUp) {
        EditAt(f, cell);
        f.Press(bUp ? kKeyUp : kKeyDown);
    };
    step(21, true); // the start's high digit: M11 to M13
    EXPECT_EQ(f.Text(20, 3), "M11");
    EXPECT_EQ(f.Text(24, 2), "13");
    f.Press(kKeyOk);
    EXPECT_EQ(e[2], 'M');
    EXPECT_EQ(e[3], 0x11);
    step(54, true); // remote start 57 -> 1
    EXPECT_EQ(f.Text(53, 2), "01");
    EXPECT_EQ(f.Text(56, 2), "03");
    f.Press(kKeyOk);
    EXPECT_EQ(e[4], 0x01);
    step(54, false); // 1 -> 57
    EXPECT_EQ(f.Text(53, 2), "57");
    f.Press(kKeyBack);
    // The word count 3 -> 4 (the ends follow); the register letter M -> Y (start 1).
    step(18, true);
    EXPECT_EQ(f.Text(24, 2), "14");
    f.Press(kKeyOk);
    EXPECT_EQ(e[1], 0x42);
    step(20, true);
    EXPECT_EQ(f.Text(20, 1), "Y");
    f.Press(kKeyOk);
    EXPECT_EQ(e[2], 'Y');
    // The mode 2 -> 1: the remote numbers follow the station (station 1: words 9 to 12).
    step(4, false);
    f.Press(kKeyOk);
    EXPECT_EQ(e[1] & 0x0F, 1);
    EXPECT_EQ(e[1] >> 4, 4) << "the word count is kept";
}

TEST(LadValueEdit, ShiftRegisterLetterCountAndStart) {
    BlockFixture f;
    BYTE* e = f.program.m_tblShift + 1;
    e[1] = 4, e[2] = 'M', e[3] = 0x01, e[4] = 'I', e[5] = 0x02;
    OpenValuePages(f);
    f.panel.PaintBlockValuePage(' ', 'S', 1);
    ASSERT_EQ(f.Text(36, 7), "M01 M04") << "cell 39 the range mark";
    auto step = [&](int cell, bool bUp) {
        EditAt(f, cell);
        f.Press(bUp ? kKeyUp : kKeyDown);
    };
    step(36, true); // M -> Y, from 01
    EXPECT_EQ(f.Text(36, 7), "Y01 Y04");
    f.Press(kKeyOk);
    EXPECT_EQ(e[2], 'Y');
    EXPECT_EQ(e[3], 0x01);
    // Y has twelve outputs: a start of 0A with four bits would end past them, so the start returns to 01.
    f.panel.PaintBlockValuePage(' ', 'S', 1);
    step(38, true);
    EXPECT_EQ(f.Text(36, 7), "Y02 Y05");
    for (int i = 0; i < 7; ++i)
        f.Press(kKeyUp);
    EXPECT_EQ(f.Text(36, 7), "Y09 Y0C");
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(36, 7), "Y01 Y04");
    f.Press(kKeyBack);
    // The count: at most 8.
    step(18, true);
    for (int i = 0; i < 4; ++i)
        f.Press(kKeyUp);
    EXPECT_EQ(f.Text(18, 1), "1");
    f.Press(kKeyOk);
    EXPECT_EQ(e[1], 1);
    // The input I02 -> its letter steps (Up: I to X).
    step(32, true);
    f.Press(kKeyOk);
    EXPECT_EQ(e[4], 'X');
    EXPECT_EQ(e[5], 0x01);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// A PWM input turned into the "Low" placeholder by Select (I01, i01, Low) is stored as the placeholder, 'L'
// and 'o', as the page draws it back.
TEST(LadValueEdit, PwmInputSetToLowIsStoredAsThePlaceholder) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblP, 100, 1);
    e[1] = 0x11; // mode 1 (steps), step 1 shown
    e[50] = 'I', e[51] = 0x01, e[52] = 'L', e[53] = 'o', e[54] = 'L', e[55] = 'o';
    OpenValuePages(f);
    f.panel.PaintBlockValuePage(' ', 'P', 1);
    ASSERT_EQ(f.Text(16, 3), "I01");
    EditAt(f, 16);
    f.Press(kKeySelect);
    f.Press(kKeySelect);
    ASSERT_EQ(f.Text(16, 3), "Low");
    f.Press(kKeyOk);
    EXPECT_EQ(e[50], 'L');
    EXPECT_EQ(e[51], 'o');
    EXPECT_EQ(f.Text(16, 3), "Low");
}

TEST(LadValueEdit, PwmStepValuesInputsAndOutput) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblP, 100, 2);
    e[1] = 0x12; // mode 1, step 2 shown
    for (int g = 0; g < 8; ++g)
        e[2 + 6 * g + 2] = 1;
    e[11] = 0x00, e[12] = 0x10, e[13] = 0x00; // step 2's first value (row 2): 01000
    e[8] = 0x00, e[9] = 0x00, e[10] = 0x50;   // step 2's second value (row 3): 00050
    e[50] = 'I', e[51] = 0x01, e[52] = 'L', e[53] = 'o', e[54] = 'L', e[55] = 'o', e[56] = 1;
    OpenValuePages(f);
    f.panel.PaintBlockValuePage(' ', 'P', 2);
    ASSERT_EQ(f.Text(37, 5), "01000");
    ASSERT_EQ(f.Text(53, 5), "00050");
    auto at = [&](int cell) { EditAt(f, cell); };
    // Row 2's value: 01000 -> 31000, stored into step 2's bytes 11-13.
    at(37);
    for (int i = 0; i < 3; ++i)
        f.Press(kKeyUp);
    EXPECT_EQ(f.Text(37, 5), "31000");
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(37, 5), "01000") << "past 32767 the digit returns to 0";
    f.Press(kKeyDown);
    f.Press(kKeyOk);
    EXPECT_EQ(e[11], 0x03);
    EXPECT_EQ(e[12], 0x10);
    EXPECT_EQ(e[13], 0x00);
    // Row 3's value into bytes 8-10.
    at(57);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(e[10], 0x51);
    // The second input on row 2: Up leaves the placeholder, Select gives it an operand, stored into bytes 52
    // and 53.
    at(32);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(32, 3), "Low");
    f.Press(kKeySelect);
    f.Press(kKeyOk);
    EXPECT_EQ(e[52], 'I');
    EXPECT_EQ(e[53], 0x01);
    // The step shown: 2 -> 3 loads its values; OK keeps the step number.
    at(11);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(37, 5), "00000");
    f.Press(kKeyOk);
    EXPECT_EQ(e[1], 0x13);
    // The output Q01 -> Q02.
    at(31);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(e[56], 2);
    // The mode 1 -> 2 resets the steps and the output.
    at(4);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(e[1], 0x20);
    const BYTE group[6] = {0, 0, 1, 0, 0, 0};
    for (int g = 0; g < 8; ++g)
        EXPECT_EQ(std::vector<BYTE>(e + 2 + 6 * g, e + 8 + 6 * g), std::vector<BYTE>(group, group + 6)) << g;
    EXPECT_EQ(e[56], 1);
    // Without steps (mode 2) line 2 shows bytes 2-4 and line 3 bytes 5-7, and OK stores each line where it is
    // shown: the description's step number 1 for a blank step digit would store line 2 into bytes 5-7, the
    // value of line 3.
    ASSERT_EQ(f.Text(37, 5), "00001");
    ASSERT_EQ(f.Text(53, 5), "00000");
    // Line 2 first, then line 3 (into bytes 5-7, line 2 kept).
    const struct {
        int cell;
        std::vector<BYTE> bytes; // 2-7
        const char* line2;
        const char* line3;
    } noSteps[] = {{37, {0x01, 0x00, 0x01, 0, 0, 0}, "10001", "00000"},
                   {57, {0x01, 0x00, 0x01, 0x00, 0x00, 0x01}, "10001", "00001"}};
    for (const auto& c : noSteps) {
        at(c.cell);
        f.Press(kKeyUp);
        f.Press(kKeyOk);
        EXPECT_EQ(std::vector<BYTE>(e + 2, e + 8), c.bytes) << c.cell;
        EXPECT_EQ(f.Text(37, 5), c.line2) << c.cell;
        EXPECT_EQ(f.Text(53, 5), c.line3) << c.cell;
    }
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

TEST(LadValueEdit, MultiplexerValuesSignAndInputs) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblMX, 20, 1);
    e[1] = 0x10;
    e[2] = 0x00, e[3] = 0x01, e[4] = 0x00;  // 00100
    e[5] = 0x11, e[6] = 0x23, e[7] = 0x45;  // -12345
    e[14] = 'I', e[15] = 0x01, e[16] = 'M', e[17] = 0x05;
    OpenValuePages(f);
    f.panel.PaintBlockValuePage('M', 'X', 1);
    ASSERT_EQ(f.Text(5, 5), "00100");
    ASSERT_EQ(f.Text(21, 5), "12345");
    auto at = [&](int cell) { EditAt(f, cell); };
    at(9);
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(std::vector<BYTE>(e + 2, e + 5), (std::vector<BYTE>{0x00, 0x01, 0x01}));
    at(20); // the sign: negative -> positive
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(std::vector<BYTE>(e + 5, e + 8), (std::vector<BYTE>{0x01, 0x23, 0x45}));
    at(32); // the second input's letter: M -> Y (Down), number 01
    f.Press(kKeyDown);
    f.Press(kKeyOk);
    EXPECT_EQ(e[16], 'Y');
    EXPECT_EQ(e[17], 0x01);
}

TEST(LadValueEdit, PidSecondPartPointValues) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblPI, 30, 1);
    e[1] = 0x10;
    e[14] = 0x01, e[15] = 0x23, e[16] = 0x45; // 1234.5
    e[17] = 0x01, e[18] = 0x23, e[19] = 0x45; // 123.45 (hundredths)
    OpenValuePages(f);
    f.panel.PaintBlockValuePage('P', 'I', 1);
    f.panel.FormatLcdValue(22); // the second part
    ASSERT_EQ(f.panel.m_lcdCells[63], 297);
    ASSERT_EQ(f.Text(37, 6), "1234.5");
    ASSERT_EQ(f.Text(53, 6), "123.45");
    auto at = [&](int cell) { EditAt(f, cell); };
    at(42);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(37, 6), "1234.6");
    f.Press(kKeyOk);
    EXPECT_EQ(std::vector<BYTE>(e + 14, e + 17), (std::vector<BYTE>{0x01, 0x23, 0x46}));
    ASSERT_EQ(f.panel.m_lcdCells[63], 297) << "the page keeps the part it showed";
    at(58);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(53, 6), "123.46");
    f.Press(kKeyOk);
    EXPECT_EQ(std::vector<BYTE>(e + 17, e + 20), (std::vector<BYTE>{0x01, 0x23, 0x46}));
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

TEST(LadValueEdit, RampModeValuesInputsAndOutput) {
    BlockFixture f;
    BYTE* e = Entry(f.program.m_tblAR, 30, 1);
    e[1] = 0x10;
    e[2] = 0x00, e[3] = 0x01, e[4] = 0x00; // 00100
    e[23] = 'I', e[24] = 0x01, e[25] = 'L', e[26] = 'o', e[27] = 0, e[28] = 0;
    OpenValuePages(f);
    f.panel.PaintBlockValuePage('A', 'R', 1);
    ASSERT_EQ(f.Text(21, 5), "00100");
    auto at = [&](int cell) { EditAt(f, cell); };
    at(20); // the sign: -00100
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(std::vector<BYTE>(e + 2, e + 5), (std::vector<BYTE>{0x10, 0x01, 0x00}));
    at(32); // the second input: Up leaves Low, Select gives it I01
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(32, 3), "Low");
    f.Press(kKeySelect);
    f.Press(kKeyOk);
    EXPECT_EQ(e[25], 'I');
    EXPECT_EQ(e[26], 0x01);
    at(29); // the output: "Nop" -> N10
    f.Press(kKeyUp);
    f.Press(kKeyOk);
    EXPECT_EQ(e[27], 2);
    EXPECT_EQ(e[28], 0x10);
    // The mode 1 -> 2: the values cleared, the inputs back to Low.
    at(2);
    f.Press(kKeyDown);
    f.Press(kKeyOk);
    EXPECT_EQ(e[1], 0x20);
    EXPECT_EQ(std::vector<BYTE>(e + 2, e + 5), (std::vector<BYTE>{0, 0, 0}));
    EXPECT_EQ(std::vector<BYTE>(e + 23, e + 27), (std::vector<BYTE>{'L', 'o', 'L', 'o'}));
}

// Line 3 of the ramp's first value part shows bytes 8-10 as a signed field (sign cell 52, five digits 53-57,
// cell 58 blank) and OK stores what it shows: the fifth digit and the sign kept, in either mode. Reading the
// line instead as four digits, a point cell and a digit in cell 58 would take the blank cell 58 for the last
// digit (00124 stored as 00120, the sign dropped), and with mode 2 would store nothing at all.
TEST(LadValueEdit, RampFirstPartLineThreeStoresTheSignedValueItShows) {
    struct Case {
        BYTE mode;
        int moves; // Right (or, below 0, Left) presses from the page's first digit, cell 53
        int key;
        BYTE b8, b9, b10;
        int sign;
        const char* shown;
    } cases[] = {
        {0x10, 4, kKeyUp, 0x00, 0x01, 0x24, panel::kGlyphBlank, "00124"},
        {0x10, -1, kKeyUp, 0x10, 0x01, 0x23, kGlyphSignMinus, "00123"},
        {0x20, 4, kKeyUp, 0x00, 0x01, 0x24, panel::kGlyphBlank, "00124"},
        {0x20, 3, kKeyDown, 0x00, 0x01, 0x13, panel::kGlyphBlank, "00113"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode >> 4) << ", " << c.moves << " moves");
        BlockFixture f;
        BYTE* e = Entry(f.program.m_tblAR, 30, 1);
        e[1] = c.mode;
        e[8] = 0x00, e[9] = 0x01, e[10] = 0x23; // 00123
        e[23] = 'L', e[24] = 'o', e[25] = 'L', e[26] = 'o';
        OpenValuePages(f);
        f.panel.PaintBlockValuePage('A', 'R', 1);
        f.panel.TakeCursorGlyphForTest();
        ASSERT_EQ(f.panel.m_nLcdCursor, 53);
        ASSERT_EQ(f.panel.m_lcdCells[52], panel::kGlyphBlank);
        ASSERT_EQ(f.Text(53, 5), "00123");
        ASSERT_EQ(f.panel.m_lcdCells[58], panel::kGlyphBlank);
        for (int i = 0; i < std::abs(c.moves); ++i)
            f.Press(c.moves > 0 ? kKeyRight : kKeyLeft);
        ASSERT_EQ(f.panel.m_nLcdCursor, 53 + c.moves);
        f.Press(kKeySelect);
        f.Press(c.key);
        f.Press(kKeyOk);
        EXPECT_EQ(std::vector<BYTE>(e + 8, e + 11), (std::vector<BYTE>{c.b8, c.b9, c.b10}));
        EXPECT_EQ(f.panel.m_lcdCells[52], c.sign);
        EXPECT_EQ(f.Text(53, 5), c.shown);
    }
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The ramp's second part on its value page is edited where and as its painter draws it: mode 1 (lines 0-3:
// bytes 11-13 and 14-16 as five digits, the gain of bytes 17-19 as two digits, the point and two, bytes 20-22
// with a sign), mode 2 (lines 1-3: bytes 11-13 and 14-16 as five digits, bytes 17-19 as four digits, the point
// and one). The stored bytes are assembled by hand; the digits step within the ramp's ranges.
struct RampSecondPart : BlockFixture {
    BYTE* e = Entry(program.m_tblAR, 30, 2);
    void Fill(BYTE mode) {
        std::fill(e + 1, e + 30, BYTE{0});
        e[1] = mode;
        if (mode == 0x10) {
            Slot(e + 11, 0x00, 0x12, 0x34); // 01234
            Slot(e + 14, 0x00, 0x05, 0x00); // 00500
            Slot(e + 17, 0x00, 0x03, 0x75); // 03.75
            Slot(e + 20, 0x10, 0x01, 0x00); // -00100
        } else {
            Slot(e + 11, 0x00, 0x10, 0x00); // 01000
            Slot(e + 14, 0x00, 0x20, 0x00); // 02000
            Slot(e + 17, 0x01, 0x23, 0x45); // 1234.5
        }
        e[23] = 'L', e[24] = 'o', e[25] = 'L', e[26] = 'o';
    }
    void Show() {
        panel.PaintBlockValuePage('A', 'R', 2);
        panel.FormatLcdValue(24);
        panel.TakeCursorGlyphForTest();
    }
    std::vector<BYTE> Bytes() const { return std::vector<BYTE>(e + 1, e + 30); }
};

TEST(LadValueEdit, RampSecondPartIsEditedAsPainted) {
    RampSecondPart f;
    OpenValuePages(f);
    f.Fill(0x10);
    f.Show();
    ASSERT_EQ(f.panel.m_lcdCells[63], 297);
    ASSERT_EQ(f.Text(5, 5), "01234");
    ASSERT_EQ(f.Text(21, 5), "00500");
    ASSERT_EQ(f.Text(37, 5), "03.75");
    ASSERT_EQ(f.panel.m_lcdCells[52], 523);
    ASSERT_EQ(f.Text(53, 5), "00100");

    struct Case {
        BYTE mode;
        int cell;
        const char* keys; // after Select; O stores, B drops
        int byte;         // the entry's first byte of the three
        BYTE b0, b1, b2;
    } cases[] = {
        // Mode 1, line 0 (0-20000): 01234 -> 11234; a second Up would pass 20000 and gives 0.
        {0x10, 5, "UO", 11, 0x01, 0x12, 0x34},
        {0x10, 5, "UUO", 11, 0x00, 0x12, 0x34},
        {0x10, 9, "DO", 11, 0x00, 0x12, 0x33},
        // Line 1 (1-10000): 00500 -> 00400; its first digit cannot reach 1 (10500).
        {0x10, 23, "DO", 14, 0x00, 0x04, 0x00},
        {0x10, 21, "UO", 14, 0x00, 0x05, 0x00},
        // Line 2, the gain in hundredths (0-10.00): 03.75 -> 04.75, 03.76; 13.75 is past the range.
        {0x10, 38, "UO", 17, 0x00, 0x04, 0x75},
        {0x10, 41, "UO", 17, 0x00, 0x03, 0x76},
        {0x10, 37, "UO", 17, 0x00, 0x03, 0x75},
        // Line 3 (-10000 to 10000): the sign off gives 00100; -10100 is past the range.
        {0x10, 52, "UO", 20, 0x00, 0x01, 0x00},
        {0x10, 53, "UO", 20, 0x10, 0x01, 0x00},
        {0x10, 55, "DO", 20, 0x10, 0x00, 0x00},
        // Back drops the steps.
        {0x10, 41, "UB", 17, 0x00, 0x03, 0x75},
        // Mode 2 (0-32767): line 1 bytes 11-13, line 2 five digits into 14-16, line 3 four digits, the point
        // and one into 17-19.
        {0x20, 21, "UO", 11, 0x01, 0x10, 0x00},
        {0x20, 37, "UO", 14, 0x01, 0x20, 0x00},
        {0x20, 41, "UO", 14, 0x00, 0x20, 0x01},
        {0x20, 53, "UO", 17, 0x02, 0x23, 0x45},
        {0x20, 58, "UO", 17, 0x01, 0x23, 0x46},
        {0x20, 53, "UUUO", 17, 0x00, 0x23, 0x45}, // 42345 is past 32767
    };
    for (const Case& c : cases) {
        f.Fill(c.mode);
        f.Show();
        const std::vector<BYTE> before = f.Bytes();
        EditAt(f, c.cell);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4) << c.cell;
        for (const char* k = c.keys; *k; ++k)
            f.Press(*k == 'U' ? kKeyUp : *k == 'D' ? kKeyDown : *k == 'B' ? kKeyBack : kKeyOk);
        std::vector<BYTE> want = before;
        want[c.byte - 1] = c.b0, want[c.byte] = c.b1, want[c.byte + 1] = c.b2;
        EXPECT_EQ(f.Bytes(), want) << int(c.mode) << " cell " << c.cell << " " << c.keys;
        EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
        EXPECT_EQ(f.panel.m_lcdCells[63], 297) << "the second part stays on show";
        EXPECT_EQ(f.panel.m_nLcdCursor, c.cell);
    }
    EXPECT_GT(f.host.modified, 0);
}

TEST(LadValueEdit, RampSecondPartCursorStopsFollowThePainter) {
    RampSecondPart f;
    OpenValuePages(f);
    auto key = [&](int k) {
        f.Press(k);
        return f.panel.m_nLcdCursor;
    };
    auto at = [&](int cell) {
        f.panel.m_nLcdCursor = cell;
        f.panel.TakeCursorGlyphForTest();
    };
    // Mode 1: Down from the mode to the first input, the second, line 3 (past its sign), line 0 (past the blank
    // 0.4), then the values down; Up back the same column to line 0, and from there the first part is drawn with
    // the cursor on its line 3.
    f.Fill(0x10);
    f.Show();
    at(2);
    for (int want : {18, 34, 53, 5, 21, 37, 53})
        EXPECT_EQ(key(kKeyDown), want);
    for (int want : {37, 21, 5})
        EXPECT_EQ(key(kKeyUp), want);
    EXPECT_EQ(key(kKeyUp), 53);
    EXPECT_EQ(f.panel.m_lcdCells[63], 296) << "the first part";
    f.Show();
    // Along the gain: the point is passed over, the sign cell of an unsigned value is no stop; past the first
    // digit the cursor crosses the box to the input beside it (its "Low" letter), as on the first part.
    at(41);
    for (int want : {40, 38, 37, 32})
        EXPECT_EQ(key(kKeyLeft), want);
    for (int want : {37, 38, 40, 41})
        EXPECT_EQ(key(kKeyRight), want);
    at(53);
    EXPECT_EQ(key(kKeyLeft), 52) << "line 3 may be negative: its sign is a stop";
    at(21);
    EXPECT_EQ(key(kKeyLeft), 16) << "line 1 has no sign cell: over the box to the input";
    // Mode 2: no value on line 0; line 3's digit after the point.
    f.Fill(0x20);
    f.Show();
    at(2);
    for (int want : {18, 34, 2})
        EXPECT_EQ(key(kKeyDown), want);
    at(21);
    for (int want : {37, 53})
        EXPECT_EQ(key(kKeyDown), want);
    EXPECT_EQ(key(kKeyDown), 21) << "Down past line 3 draws the first part, on its line 1";
    EXPECT_EQ(f.panel.m_lcdCells[63], 296);
    f.Show();
    at(56);
    EXPECT_EQ(key(kKeyRight), 58);
    EXPECT_EQ(key(kKeyLeft), 56);
    at(53);
    EXPECT_EQ(key(kKeyLeft), 53) << "no sign cell where the range has no negatives";
}

TEST(LadValueEdit, RampModeSwitchedOnTheSecondPart) {
    RampSecondPart f;
    OpenValuePages(f);
    f.Fill(0x10);
    f.Show();
    EditAt(f, 2);
    f.Press(kKeyUp); // mode 2: the second part laid out for it at once
    EXPECT_EQ(f.panel.m_lcdCells[63], 297);
    EXPECT_EQ(f.panel.m_lcdCells[2], 297);
    EXPECT_EQ(f.Text(5, 5), "     ") << "mode 2 shows no value on line 0";
    EXPECT_EQ(f.e[1], 0x10) << "nothing stored before OK";
    f.Press(kKeyOk);
    EXPECT_EQ(f.e[1], 0x20);
    // The mode's reset: values 0, the inputs back to Low.
    EXPECT_EQ(std::vector<BYTE>(f.e + 11, f.e + 20), std::vector<BYTE>(9, 0));
    EXPECT_EQ(f.panel.m_lcdCells[63], 297);
    EXPECT_EQ(f.Text(53, 6), "0000.0");
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The parameter pages of AS, MD, PI, MX, AR and MU edited with Select, Up/Down and OK: one table of key
// scripts, each from the page (sub-page 1 or 2) as the painter shows it, with the three table bytes expected
// after OK written by hand: a value is its first digit (16 added when negative) and two packed pairs, the
// ramp's gain 0 and two packed pairs, a reference its kind, number and 0.
TEST(LadArithParamEdit, FieldsStoredFromTheParameterPages) {
    struct Case {
        const char* what;
        char first, kind;
        int stride, sub, mode;
        int byte;         // the entry's first byte of the field
        BYTE before[3];   // the field's bytes before
        int cell, keys;   // the cell stepped, +n Up / -n Down
        BYTE after[3];    // the bytes OK stores
    } cases[] = {
        {"AS last digit Up past 32767 gives 0", 'A', 'S', 20, 1, 0, 1, {0x03, 0x27, 0x67}, 25, +1, {0x03, 0x27, 0x60}},
        {"AS sign set", 'A', 'S', 20, 1, 0, 4, {0x01, 0x23, 0x45}, 36, +1, {0x11, 0x23, 0x45}},
        {"AS reference number", 'A', 'S', 20, 1, 0, 7, {0x20, 0x05, 0x00}, 56, +1, {0x20, 0x06, 0x00}},
        {"MD first digit Down takes the largest that fits", 'M', 'D', 20, 1, 0, 1, {0x00, 0x27, 0x67}, 21, -1,
         {0x03, 0x27, 0x67}},
        {"MD first digit Up past the range gives 0", 'M', 'D', 20, 1, 0, 7, {0x02, 0x80, 0x00}, 53, +1,
         {0x00, 0x80, 0x00}},
        {"PI line 3 around its point", 'P', 'I', 30, 1, 0, 8, {0x01, 0x23, 0x45}, 58, +1, {0x01, 0x23, 0x46}},
        {"PI line 3 stays within 65535", 'P', 'I', 30, 1, 0, 8, {0x06, 0x55, 0x35}, 58, +1, {0x06, 0x55, 0x30}},
        {"PI sub-page 2 line 2 after its point", 'P', 'I', 30, 2, 0, 14, {0x01, 0x23, 0x45}, 42, -1,
         {0x01, 0x23, 0x44}},
        {"PI sub-page 2 line 1", 'P', 'I', 30, 2, 0, 11, {0x00, 0x01, 0x00}, 23, +2, {0x00, 0x03, 0x00}},
        {"MX sub-page 2 negative down to -32768's range", 'M', 'X', 20, 2, 0, 8, {0x10, 0x00, 0x05}, 21, -1,
         {0x13, 0x00, 0x05}},
        {"MX sub-page 1 line 2", 'M', 'X', 20, 1, 0, 5, {0x00, 0x00, 0x09}, 41, +1, {0x00, 0x00, 0x00}},
        {"AR mode 1 line 1 within 20000", 'A', 'R', 30, 1, 1, 2, {0x02, 0x00, 0x00}, 21, +1, {0x00, 0x00, 0x00}},
        {"AR mode 1 gain", 'A', 'R', 30, 2, 1, 17, {0x00, 0x03, 0x75}, 38, +1, {0x00, 0x04, 0x75}},
        {"AR mode 1 gain at most 10.00", 'A', 'R', 30, 2, 1, 17, {0x00, 0x03, 0x75}, 37, +1, {0x00, 0x03, 0x75}},
        {"AR mode 1 line 0 of sub-page 2", 'A', 'R', 30, 2, 1, 11, {0x00, 0x10, 0x00}, 6, -1, {0x00, 0x00, 0x00}},
        {"AR mode 2 time after its point", 'A', 'R', 30, 2, 2, 17, {0x01, 0x23, 0x45}, 58, +1, {0x01, 0x23, 0x46}},
        {"MU register number", 'M', 'U', 10, 1, 0, 5, {0x80, 0x05, 0x00}, 55, +1, {0x80, 0x06, 0x00}},
        {"MU station", 'M', 'U', 10, 1, 0, 7, {0x00, 0x00, 0x01}, 20, +1, {0x00, 0x00, 0x17}},
        {"MU address hex digit", 'M', 'U', 10, 1, 0, 2, {0x00, 0x00, 0x00}, 39, +10, {0x00, 0x00, 0x10}},
        {"MU address as a register", 'M', 'U', 10, 1, 0, 2, {0x80, 0x12, 0x00}, 39, -1, {0x80, 0x11, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParamKeys f;
        BYTE* table = c.kind == 'S' ? f.program.m_tblAS : c.kind == 'D' ? f.program.m_tblMD
                      : c.kind == 'I' ? f.program.m_tblPI : c.kind == 'X' ? f.program.m_tblMX
                      : c.kind == 'R' ? f.program.m_tblAR : f.program.m_tblMU;
        BYTE* e = Entry(table, c.stride, 2);
        e[0] = 0x82;
        if (c.kind == 'R')
            e[1] = (BYTE)(16 * c.mode);
        if (c.kind == 'U')
            e[5] = 0x80, e[6] = 0x05; // the values' register
        Slot(e + c.byte, c.before[0], c.before[1], c.before[2]);
        f.Choose(c.first, c.kind, 2);
        if (c.sub == 2)
            f.panel.PaintBlockPage(c.first, c.kind, 2);
        const int mark = f.panel.m_lcdCells[63];
        f.panel.m_nLcdCursor = c.cell;
        f.panel.TakeCursorGlyphForTest();
        // Select, the steps, then the key that ends the edit: the table bytes, the sub-page and the cursor.
        auto keyed = [&](int endKey, const BYTE (&want)[3], const char* how) {
            SCOPED_TRACE(how);
            f.Press(kKeySelect);
            ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
            for (int k = 0; k < (c.keys < 0 ? -c.keys : c.keys); ++k)
                f.Press(c.keys < 0 ? kKeyDown : kKeyUp);
            f.Press(endKey);
            EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
            EXPECT_EQ(e[c.byte], want[0]);
            EXPECT_EQ(e[c.byte + 1], want[1]);
            EXPECT_EQ(e[c.byte + 2], want[2]);
            EXPECT_EQ(f.panel.m_lcdCells[63], mark) << "the page shows the same sub-page";
            EXPECT_EQ(f.panel.m_nLcdCursor, c.cell);
        };
        keyed(kKeyBack, c.before, "Back drops the steps");
        keyed(kKeyOk, c.after, "OK stores them");
    }
}

// The ramp's parameter page steps its values in the ramp's ranges only while the two-part flag is set, and
// the block choice sets and clears the flag by the step it takes: Down from T to MU sets it (MU to AR keeps
// it), Down from AR to MX clears it (Up from MX to AR keeps it cleared), Up from MD to PI sets it (PI to MX
// and MX to AR keep it), Select onto AR sets it. The field: AR01 in mode 1, line 1 (bytes 2-4) at 20000;
// Up on its first digit gives 30000, past the ramp's 20000 (the digit becomes 0: 00000) but within the plain
// signed range (30000 stored: 0x03, 0x00, 0x00).
TEST(LadArithParamEdit, RampRangesFollowTheBlockChoiceSteps) {
    ParamKeys f;
    BYTE* e = Entry(f.program.m_tblAR, 30, 1);
    e[1] = 0x10;
    auto stepFirstDigit = [&](const char* how, BYTE want) {
        SCOPED_TRACE(how);
        Slot(e + 2, 0x02, 0x00, 0x00);
        f.panel.m_lcdCells[63] = 297; // the page painted again shows its first sub-page
        f.panel.PaintBlockPage('A', 'R', 1);
        ASSERT_EQ(f.Text(12, 4), "AR01");
        ASSERT_EQ(f.Text(21, 5), "20000");
        ASSERT_EQ(f.panel.m_nLcdCursor, 13);
        f.Press(kKeyDown);
        ASSERT_EQ(f.panel.m_nLcdCursor, 21);
        f.Press(kKeySelect);
        f.Press(kKeyUp);
        f.Press(kKeyOk);
        EXPECT_EQ(e[2], want);
        EXPECT_EQ(e[3], 0x00);
        EXPECT_EQ(e[4], 0x00);
        f.Press(kKeyUp); // back to the kind letter
    };
    auto choose = [&](std::initializer_list<int> keys) {
        ASSERT_EQ(f.panel.m_nLcdCursor, 13);
        f.Press(kKeySelect);
        for (int k : keys)
            f.Press(k);
        f.Press(kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
    };
    f.Choose('A', 'R', 1); // T -> MU -> AR
    stepFirstDigit("Down T to MU sets the flag", 0x00);
    choose({kKeyDown, kKeyUp}); // AR -> MX -> AR
    stepFirstDigit("Down AR to MX clears it", 0x03);
    choose({kKeyDown, kKeyDown, kKeyDown, kKeyUp, kKeyUp, kKeyUp}); // AR -> MX -> PI -> MD -> PI -> MX -> AR
    stepFirstDigit("Up MD to PI sets it", 0x00);
    choose({kKeyDown, kKeyUp}); // cleared again
    stepFirstDigit("cleared again", 0x03);
    choose({kKeyDown, kKeySelect}); // AR -> MX, Select: AR
    stepFirstDigit("Select onto AR sets it", 0x00);
}

// The ramp's constants on the second sub-page of its parameter page, reached and edited with the keys: the
// block chosen from T01 (Down to MU and AR), Down over the first sub-page's lines turns to the second (cell
// 63 297, the cursor on the kind letter). Mode 1 shows line 0 bytes 11-13 as five digits in 5-9, line 1 bytes
// 14-16 in 21-25, the gain bytes 17-19 (hundredths) as dd.dd in 37-41 and line 3 bytes 20-22 with its sign
// cell 52; mode 2 its three values a line lower, the time bytes 17-19 (tenths) as dddd.d in 53-58. Each value
// is stepped within its range and stored by OK (bytes worked by hand): mode 1 line 0 within 0-20000 (Up on
// the first digit of 12345 gives 22345, past the range: the digit becomes 0), line 1 within 1-10000, the gain
// within 0-10.00, line 3 within -10000 to 10000; mode 2 each within 0-32767.
TEST(LadArithParamEdit, RampConstantsOnTheSecondSubPage) {
    struct Edit {
        const char* what;
        std::vector<std::pair<int, int>> moves; // a key and the cursor after it
        int step;                               // the key in the edit
        int cell, count;                        // the line's cells after OK
        const char* shown;
        int byte;                 // the value's first byte in the entry
        std::vector<BYTE> stored; // its three bytes after OK
    };
    struct Case {
        BYTE mode;
        std::vector<std::pair<int, std::vector<BYTE>>> values; // a value's first byte and its three bytes
        std::vector<std::pair<int, const char*>> painted;      // a line's first cell and its text
        std::vector<Edit> edits;
    } cases[] = {
        {0x10,
         {{11, {0x01, 0x23, 0x45}},
          {14, {0x00, 0x50, 0x00}},
          {17, {0x00, 0x03, 0x75}},
          {20, {0x00, 0x02, 0x50}}},
         {{4, " 12345"}, {20, " 05000"}, {36, " 03.75"}, {52, " 00250"}},
         {{"line 1, its second digit Up",
           {{kKeyDown, 21}, {kKeyRight, 22}},
           kKeyUp,
           20,
           6,
           " 06000",
           14,
           {0x00, 0x60, 0x00}},
          {"line 0, its first digit Up past 20000",
           {{kKeyUp, 6}, {kKeyLeft, 5}},
           kKeyUp,
           4,
           6,
           " 02345",
           11,
           {0x00, 0x23, 0x45}},
          {"the gain, its last digit Up over the point",
           {{kKeyDown, 21}, {kKeyDown, 37}, {kKeyRight, 38}, {kKeyRight, 40}, {kKeyRight, 41}},
           kKeyUp,
           36,
           6,
           " 03.76",
           17,
           {0x00, 0x03, 0x76}},
          {"line 3, its last digit Down from 0",
           {{kKeyDown, 57}},
           kKeyDown,
           52,
           6,
           " 00259",
           20,
           {0x00, 0x02, 0x59}}}},
        {0x20,
         {{11, {0x00, 0x01, 0x00}}, {14, {0x03, 0x00, 0x00}}, {17, {0x01, 0x23, 0x45}}},
         {{20, " 00100"}, {36, " 30000"}, {52, " 1234.5"}},
         {{"line 1, its last digit Up",
           {{kKeyDown, 21}, {kKeyRight, 22}, {kKeyRight, 23}, {kKeyRight, 24}, {kKeyRight, 25}},
           kKeyUp,
           20,
           6,
           " 00101",
           11,
           {0x00, 0x01, 0x01}},
          {"line 2, its first digit Up past 32767",
           {{kKeyDown, 41}, {kKeyLeft, 40}, {kKeyLeft, 39}, {kKeyLeft, 38}, {kKeyLeft, 37}},
           kKeyUp,
           36,
           6,
           " 00000",
           14,
           {0x00, 0x00, 0x00}},
          {"the time, its tenths Up over the point",
           {{kKeyDown, 53}, {kKeyRight, 54}, {kKeyRight, 55}, {kKeyRight, 56}, {kKeyRight, 58}},
           kKeyUp,
           52,
           7,
           " 1234.6",
           17,
           {0x01, 0x23, 0x46}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == 0x10 ? "mode 1" : "mode 2");
        ParamKeys f;
        BYTE* e = Entry(f.program.m_tblAR, 30, 1);
        e[1] = c.mode;
        for (const auto& [byte, bytes] : c.values)
            std::copy(bytes.begin(), bytes.end(), e + byte);
        f.Choose('A', 'R', 1);
        ASSERT_EQ(f.panel.m_lcdCells[63], 296);
        for (int line : {21, 37, 53})
            ASSERT_EQ(f.Key(kKeyDown), line);
        ASSERT_EQ(f.Key(kKeyDown), 13);
        ASSERT_EQ(f.panel.m_lcdCells[63], 297) << "the second sub-page";
        for (const auto& [cell, text] : c.painted)
            EXPECT_EQ(f.Text(cell, (int)std::strlen(text)), text);
        for (const Edit& edit : c.edits) {
            SCOPED_TRACE(edit.what);
            for (const auto& [key, cursor] : edit.moves)
                ASSERT_EQ(f.Key(key), cursor);
            f.Press(kKeySelect);
            ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
            f.Press(edit.step);
            f.Press(kKeyOk);
            ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
            EXPECT_EQ(f.Text(edit.cell, edit.count), edit.shown);
            EXPECT_EQ(std::vector<BYTE>(e + edit.byte, e + edit.byte + 3), edit.stored);
            EXPECT_EQ(f.panel.m_lcdCells[63], 297) << "the second sub-page stays on show";
        }
    }
}

// Key-hold with Left or Right turns a parameter page to its other sub-page only while the two-part flag is
// set; with the flag cleared (AR -> MX by Down) the key leaves the page as it stands.
TEST(LadArithParamEdit, KeyHoldTurnsTheSubPageOnlyWithTheTwoPartFlag) {
    ParamKeys f;
    auto choose = [&](std::initializer_list<int> keys, const char* name) {
        ASSERT_EQ(f.panel.m_nLcdCursor, 13);
        f.Press(kKeySelect);
        for (int k : keys)
            f.Press(k);
        f.Press(kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
        ASSERT_EQ(f.Text(12, 2), name);
    };
    auto holdKey = [&](int key) {
        f.panel.OnPanelRightButton();
        ASSERT_EQ(f.panel.m_bKeyHold, 1);
        f.Press(key);
        if (f.panel.m_bKeyHold)
            f.panel.OnPanelRightButton();
    };
    f.Choose('A', 'R', 1); // T -> MU (flag set) -> AR
    choose({kKeyDown}, "MX"); // AR -> MX by Down clears it
    ASSERT_EQ(f.panel.m_lcdCells[63], 296);
    const Window mx = f.Cells(0);
    for (int key : {kKeyLeft, kKeyRight}) {
        holdKey(key);
        EXPECT_EQ(f.Cells(0), mx) << "no flag: the page stays";
        EXPECT_EQ(f.panel.m_nLcdCursor, 13);
    }
    // MX -> PI -> MD, then Up from MD to PI sets the flag and Up again keeps it on MX.
    choose({kKeyDown, kKeyDown, kKeyUp, kKeyUp}, "MX");
    ASSERT_EQ(f.panel.m_lcdCells[63], 296);
    holdKey(kKeyLeft);
    EXPECT_EQ(f.panel.m_lcdCells[63], 297);
    EXPECT_EQ(f.Text(12, 4), "MX01");
    holdKey(kKeyRight);
    EXPECT_EQ(f.panel.m_lcdCells[63], 296);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// Back from the value pages, the parameter pages and the data register list to the main menu puts the link
// poll (timer 6) on 400 ms, with or without a link.
TEST(LadBlockPages, BackToTheMainMenuSetsTheLinkPollTo400Ms) {
    struct Case {
        const char* name;
        int downs; // main menu lines below the program view
        int line;  // the main menu line the cursor comes back to
    } cases[] = {{"value pages", 1, 1}, {"parameter pages", 2, 2}, {"data register list", 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockFixture f;
        f.Press(kKeyBack);
        for (int i = 0; i < c.downs; ++i)
            f.Press(kKeyDown);
        f.Press(kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, c.line + 1);
        f.host.timers.erase(kTimerPanelLinkPoll);
        f.Press(kKeyBack);
        EXPECT_EQ(f.panel.m_nPanelMenu, 0);
        EXPECT_EQ(f.panel.m_nLcdCursor, 16 * c.line);
        ASSERT_EQ(f.host.timers.count(kTimerPanelLinkPoll), 1u);
        EXPECT_EQ(f.host.timers[kTimerPanelLinkPoll], 400u);
    }
}

} // namespace
} // namespace lad::test
namespace lad::test {
namespace {

// The ramp's second value part stores what its lines show, reached the user's way: key-hold with Right shows
// the part (cursor on the kind letter), Left goes to line 2's last digit, Down to line 3's. Mode 1's line 3
// shows bytes 20-22 as a signed field (sign cell 52, five digits 53-57, cell 58 blank); mode 2's line 2 shows
// bytes 14-16 as five plain digits (37-41, no point). Reading mode 1's line 3 as four digits, a point cell and
// a digit in cell 58 without a sign takes the blank cell 58 for the last digit and drops the sign (-00101 keyed
// stored as 00100, 00124 as 00120); reading mode 2's line 2 as four digits with a point in cell 39 drops its
// middle digit and shifts the rest (02001 stored as 00201, 12000 as 01200).
TEST(LadValueEdit, RampSecondPartStoresTheValueItShows) {
    struct Case {
        BYTE mode;
        int line;  // 2 or 3: the line's last digit is reached by Left (and Down for line 3)
        int lefts; // Left presses from there
        int key;
        int byte; // the entry's first byte of the three
        BYTE before[3], after[3];
        int sign;
        const char* shown;
    } cases[] = {
        {0x10, 3, 0, kKeyUp, 20, {0x10, 0x01, 0x00}, {0x10, 0x01, 0x01}, kGlyphSignMinus, "00101"},
        {0x10, 3, 0, kKeyUp, 20, {0x00, 0x01, 0x23}, {0x00, 0x01, 0x24}, panel::kGlyphBlank, "00124"},
        {0x10, 3, 2, kKeyDown, 20, {0x10, 0x01, 0x23}, {0x10, 0x00, 0x23}, kGlyphSignMinus, "00023"},
        {0x20, 2, 0, kKeyUp, 14, {0x00, 0x20, 0x00}, {0x00, 0x20, 0x01}, panel::kGlyphBlank, "02001"},
        {0x20, 2, 4, kKeyUp, 14, {0x00, 0x20, 0x00}, {0x01, 0x20, 0x00}, panel::kGlyphBlank, "12000"},
        {0x20, 2, 2, kKeyDown, 14, {0x00, 0x23, 0x45}, {0x00, 0x22, 0x45}, panel::kGlyphBlank, "02245"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode >> 4) << ", line " << c.line << ", " << c.lefts
                                        << " Left");
        BlockFixture f;
        BYTE* e = Entry(f.program.m_tblAR, 30, 1);
        e[1] = c.mode;
        std::copy(c.before, c.before + 3, e + c.byte);
        e[23] = 'L', e[24] = 'o', e[25] = 'L', e[26] = 'o';
        const std::vector<BYTE> before(e + 1, e + 30);
        OpenValuePages(f);
        f.panel.PaintBlockValuePage('A', 'R', 1);
        f.panel.TakeCursorGlyphForTest();
        f.panel.OnPanelRightButton();
        ASSERT_EQ(f.panel.m_bKeyHold, 1);
        f.Press(kKeyRight);
        if (f.panel.m_bKeyHold)
            f.panel.OnPanelRightButton();
        ASSERT_EQ(f.panel.m_lcdCells[63], 297) << "the second part";
        ASSERT_EQ(f.panel.m_nLcdCursor, 45);
        f.Press(kKeyLeft);
        ASSERT_EQ(f.panel.m_nLcdCursor, 41);
        if (c.line == 3) {
            f.Press(kKeyDown);
            ASSERT_EQ(f.panel.m_nLcdCursor, 57);
            ASSERT_EQ(f.panel.m_lcdCells[58], panel::kGlyphBlank);
        }
        for (int i = 0; i < c.lefts; ++i)
            f.Press(kKeyLeft);
        const int last = c.line == 3 ? 57 : 41;
        ASSERT_EQ(f.panel.m_nLcdCursor, last - c.lefts);
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
        f.Press(c.key);
        f.Press(kKeyOk);
        std::vector<BYTE> want = before;
        std::copy(c.after, c.after + 3, want.begin() + (c.byte - 1));
        EXPECT_EQ(std::vector<BYTE>(e + 1, e + 30), want);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 3);
        EXPECT_EQ(f.panel.m_lcdCells[63], 297) << "the second part stays on show";
        EXPECT_EQ(f.panel.m_lcdCells[last - 5], c.sign);
        EXPECT_EQ(f.Text(last - 4, 5), c.shown);
    }
}

} // namespace
} // namespace lad::test
