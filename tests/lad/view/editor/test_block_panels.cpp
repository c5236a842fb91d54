// The block parameter panels through a recording DC: the texts of each family at their places, worked by hand
// from table bytes and run records; the frame and which lines get a panel; the texts that need no table.
#include "EditorFixture.h"

#include "lad/sim/LadRunState.h"
#include "lad/view/editor/BlockPanels.h"

#include "platform/testing/RecordingDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace lad;
using ladtest::EditorFixture;
using platform::DcCall;
using platform::RecordingDC;

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A text expected at (dx, dy) of the 4-cell design on screen line 0.
struct Want {
    int dx, dy;
    const char* text;
    bool magenta = false;
};

class BlockPanels : public EditorFixture, public ::testing::Test {
protected:
    BlockPanels() {
        std::memset(program.m_cells, ' ', sizeof program.m_cells);
        editor.SetRunState(run.get());
        editor.SetRunModes({&simulation, &monitor, &runScreen, &hexDisplay});
    }
    void Coil(int line, const char* four) {
        std::memcpy(program.m_cells + program.CellOffset(line, program.CellsPerLine() - 1), four, 4);
    }
    // The line width by the editor's grid switch, on a blank grid.
    void Width(bool bSix) {
        std::memset(program.m_cells, ' ', sizeof program.m_cells);
        editor.OnGridVariant(bSix);
        ASSERT_EQ(program.m_bWideLines, bSix ? 1 : 0);
        std::memset(program.m_cells, ' ', sizeof program.m_cells);
    }
    // Byte k of entry n of a table.
    template <size_t N> static void Set(BYTE (&table)[N], int stride, int n, int k, BYTE v) {
        table[1 + stride * (n - 1) + k] = v;
    }
    std::unique_ptr<RecordingDC> PaintLine0() {
        editor.m_rows.hover[0] = 1;
        auto dc = std::make_unique<RecordingDC>(1400, 900);
        editor.PaintBlockPanels(dc.get());
        return dc;
    }
    // Whether a change of the run records from `before` to the editor's leaves every panel shown as it was:
    // the editor finds nothing of the screen to draw again (no live state is set, so only the panels count).
    // The project's registers 201-240 as they stand.
    std::array<int, kStoredDrValues> Stored() const {
        std::array<int, kStoredDrValues> a;
        std::copy(std::begin(program.m_drStoredValues), std::end(program.m_drStoredValues), a.begin());
        return a;
    }
    bool PanelsUnchanged(const CLadRunState& before) { return PanelsUnchanged(before, Stored()); }
    bool PanelsUnchanged(const CLadRunState& before, const std::array<int, kStoredDrValues>& storedBefore) {
        std::vector<CRect> areas;
        editor.ShownChanges(LadLiveState(), before, storedBefore, CRect(0, 0, 1400, 900), areas);
        return areas.empty();
    }
    // x of a design position: the 4-cell origin is the grid's left edge (right rail at +414).
    int X(int dx) const { return editor.RightRail() - 414 + dx; }
    static std::string Quote(const char* t) { return std::string("\"") + t + "\""; }
    // The TextOut at (dx, dy) of line `line`, or null.
    const DcCall* TextAt(const RecordingDC& dc, int dx, int dy, int line = 0) const {
        const auto& calls = dc.Calls();
        for (const DcCall& c : calls)
            if (c.name == "TextOut" && c.args[0] == std::to_string(X(dx)) &&
                c.args[1] == std::to_string(62 * line + dy))
                return &c;
        return nullptr;
    }
    void ExpectTexts(const RecordingDC& dc, std::initializer_list<Want> wants) const {
        for (const Want& w : wants) {
            SCOPED_TRACE(std::to_string(w.dx) + "," + std::to_string(w.dy) + " " + w.text);
            const DcCall* c = TextAt(dc, w.dx, w.dy);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->args[2], Quote(w.text));
            EXPECT_EQ(c->attributes.textColor == kMagenta, w.magenta);
        }
    }
    int TextCount(const RecordingDC& dc) const { return dc.Count("TextOut"); }
    // A stroke (dx1, dy1)-(dx2, dy2) of line 0: a MoveTo followed by its LineTo.
    bool HasLine(const RecordingDC& dc, int dx1, int dy1, int dx2, int dy2) const {
        const auto& calls = dc.Calls();
        for (size_t k = 0; k + 1 < calls.size(); ++k)
            if (calls[k].name == "MoveTo" && calls[k].args[0] == std::to_string(X(dx1)) &&
                calls[k].args[1] == std::to_string(dy1) && calls[k + 1].name == "LineTo" &&
                calls[k + 1].args[0] == std::to_string(X(dx2)) && calls[k + 1].args[1] == std::to_string(dy2))
                return true;
        return false;
    }

    std::unique_ptr<CLadRunState> run = std::make_unique<CLadRunState>();
    int hexDisplay = 0;
};

TEST_F(BlockPanels, TimerPresetPointByTimeBase) {
    struct Case {
        int unit;
        BYTE b2, b3, b6;
        const char* preset;
        const char* current;
    } cases[] = {
        {1, 0x12, 0x34, 0x00, "12.34", "00.00"}, {2, 0x12, 0x34, 0x00, "123.4", "000.0"},
        {3, 0x12, 0x34, 0x00, "1234", "0000"},   {4, 0x12, 0x34, 0x00, "1234", "0000"},
        {1, 0xA0, 0x04, 0x01, "AS01", "00.00"},  {1, 0xB5, 0x00, 0x00, " T05", "00.00"},
    };
    Coil(0, "\x07T01");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        Set(program.m_tblT, 10, 1, 1, (BYTE)(0x10 | c.unit));
        Set(program.m_tblT, 10, 1, 2, c.b2);
        Set(program.m_tblT, 10, 1, 3, c.b3);
        Set(program.m_tblT, 10, 1, 6, c.b6);
        auto dc = PaintLine0();
        const std::string unit = std::to_string(c.unit);
        ExpectTexts(*dc, {{457, 22, "1"},
                          {431, 35, unit.c_str()},
                          {457, 48, c.preset},
                          {457, 35, c.current, true},
                          {512, 43, " T01"}});
        // Mode 1 has no reset input.
        EXPECT_EQ(TextAt(*dc, 425, 63), nullptr);
    }
}

TEST_F(BlockPanels, RunningTimerShowsItsRecord) {
    Coil(0, "\x07T02");
    Set(program.m_tblT, 10, 2, 1, 0x21); // mode 2, base 1
    Set(program.m_tblT, 10, 2, 4, 'I');
    Set(program.m_tblT, 10, 2, 5, 'o');
    run->m_runT[1].nPreset = 1500;
    run->m_runT[1].nCur = 12345;
    simulation = 1;
    auto dc = PaintLine0();
    // A five-digit current value gets no point; the reset input's low level reads "Low".
    ExpectTexts(*dc, {{457, 48, "15.00"}, {457, 35, "12345", true}, {425, 63, "Low"}});
    // A negative preset in effect (a reference's value), "%.4d" of -5 = "-0005": on 4-cell lines the point goes
    // in at index 2 as for any text starting below 'A' ("-0.005"); on 6-cell lines only a text starting with a
    // digit gets it.
    run->m_runT[1].nPreset = -5;
    for (bool bSix : {false, true}) {
        SCOPED_TRACE(bSix ? "6-cell" : "4-cell");
        simulation = 0;
        Width(bSix);
        simulation = 1;
        Coil(0, "\x07T02");
        ExpectTexts(*PaintLine0(), {{457, 48, bSix ? "-0005" : "-0.005"}});
    }
}

TEST_F(BlockPanels, ModeSevenTimerPair) {
    Coil(0, "\x07T0F");
    Set(program.m_tblT, 10, 15, 1, 0x71);
    Set(program.m_tblT, 10, 15, 4, 'I');
    Set(program.m_tblT, 10, 15, 5, 0x03);
    Set(program.m_tblT, 10, 16, 1, 0x02);
    Set(program.m_tblT, 10, 16, 2, 0x05);
    Set(program.m_tblT, 10, 16, 3, 0x00);
    auto dc = PaintLine0();
    ExpectTexts(*dc, {{618, 43, " T10"},
                      {572, 22, "7"},
                      {550, 35, "2"},
                      {567, 48, "050.0"},
                      {567, 35, "000.0", true},
                      {542, 63, "I03"},
                      {425, 63, "I03"}});
    // The pair's reset at the low level: the first box reads "Low"; the second box too on 6-cell lines, the
    // stored pair 'L' 0x6F as "%c%.2X" on 4-cell lines. The second box's left bracket: its bottom serif from
    // 564 on 4-cell lines, from 563 (as the top one) on 6-cell lines.
    Set(program.m_tblT, 10, 15, 4, 'L');
    Set(program.m_tblT, 10, 15, 5, 'o');
    for (bool bSix : {false, true}) {
        SCOPED_TRACE(bSix ? "6-cell" : "4-cell");
        Width(bSix);
        Coil(0, "\x07T0F");
        auto dc2 = PaintLine0();
        ExpectTexts(*dc2, {{618, 43, " T10"}, {542, 63, bSix ? "Low" : "L6F"}, {425, 63, "Low"}});
        EXPECT_TRUE(HasLine(*dc2, 563, 30, 569, 30));
        EXPECT_TRUE(HasLine(*dc2, bSix ? 563 : 564, 72, 569, 72));
        EXPECT_FALSE(HasLine(*dc2, bSix ? 564 : 563, 72, 569, 72));
    }
}

// Mode 0: a counter shows only its mode on both line widths. 6-cell lines: a timer its mode, current value and
// preset (no time base, no reset input); a comparator its mode, second value and reference (no first value).
// 4-cell lines: the timer and the comparator show only the mode digit.
TEST_F(BlockPanels, ModeZeroPanels) {
    Set(program.m_tblC, 10, 3, 1, 0x05); // mode 0, a low nibble that would show
    Set(program.m_tblC, 10, 3, 3, 0x12);
    // Timer: time base 1 in the low nibble puts the point after two digits of the preset 1234 and of the
    // current value 0000.
    Set(program.m_tblT, 10, 3, 1, 0x01);
    Set(program.m_tblT, 10, 3, 2, 0x12);
    Set(program.m_tblT, 10, 3, 3, 0x34);
    Set(program.m_tblT, 10, 3, 4, 'I');
    Set(program.m_tblT, 10, 3, 5, 0x02);
    // Comparator: second value from bytes 7 and 5 (05.00V), reference from bytes 2, 3, 8 (02.50V).
    Set(program.m_tblG, 10, 3, 1, 0x00);
    Set(program.m_tblG, 10, 3, 6, 0x03);
    Set(program.m_tblG, 10, 3, 7, 0x05);
    Set(program.m_tblG, 10, 3, 5, 0x00);
    Set(program.m_tblG, 10, 3, 2, 0x02);
    Set(program.m_tblG, 10, 3, 3, 0x50);
    for (bool bSix : {false, true}) {
        SCOPED_TRACE(bSix ? "6-cell" : "4-cell");
        Width(bSix);
        Coil(0, "\x07"
                "C03");
        auto c = PaintLine0();
        ExpectTexts(*c, {{457, 22, "0"}});
        EXPECT_EQ(TextCount(*c), 2); // the name and the mode

        Coil(0, "\x07T03");
        auto t = PaintLine0();
        ExpectTexts(*t, {{512, 43, " T03"}, {457, 22, "0"}});
        EXPECT_EQ(TextAt(*t, 431, 35), nullptr) << "no time base";
        EXPECT_EQ(TextAt(*t, 425, 63), nullptr) << "no reset input";
        if (bSix) {
            ExpectTexts(*t, {{457, 48, "12.34"}, {457, 35, "00.00", true}});
            EXPECT_EQ(TextCount(*t), 4);
        } else {
            EXPECT_EQ(TextCount(*t), 2);
        }

        Coil(0, "\x07G03");
        auto g = PaintLine0();
        ExpectTexts(*g, {{515, 43, "G03"}, {462, 22, "0"}});
        EXPECT_EQ(TextAt(*g, 462, 35), nullptr) << "no first value";
        if (bSix) {
            ExpectTexts(*g, {{462, 49, "05.00V"}, {462, 61, "02.50V"}});
            EXPECT_EQ(TextCount(*g), 4);
        } else {
            EXPECT_EQ(TextCount(*g), 2);
        }
    }
}

TEST_F(BlockPanels, CounterModes) {
    Coil(0, "\x07"
            "C01");
    Set(program.m_tblC, 10, 1, 1, 0x10);
    Set(program.m_tblC, 10, 1, 2, 0x00);
    Set(program.m_tblC, 10, 1, 3, 0x12);
    Set(program.m_tblC, 10, 1, 8, 0x34);
    Set(program.m_tblC, 10, 1, 4, 'I');
    Set(program.m_tblC, 10, 1, 5, 0x02);
    Set(program.m_tblC, 10, 1, 6, 'L');
    Set(program.m_tblC, 10, 1, 7, 'o');
    auto dc = PaintLine0();
    ExpectTexts(
        *dc,
        {{457, 22, "1"}, {425, 35, "I02"}, {426, 63, "Low"}, {457, 48, "001234"}, {457, 35, "000000", true}});
    // Mode 8: the frequency counter's gate time (a point after two digits) and its state.
    Set(program.m_tblC, 10, 1, 1, 0x83);
    Set(program.m_tblC, 10, 1, 8, 0x01);
    Set(program.m_tblC, 10, 1, 9, 0x50);
    auto dc8 = PaintLine0();
    ExpectTexts(*dc8, {{425, 35, "I03"}, {457, 35, "01.50"}, {480, 22, "OFF", true}});
    run->m_simC[0] = 1;
    run->m_runC[0].nGateElapsed = 75;
    monitor = 1;
    auto live = PaintLine0();
    ExpectTexts(*live, {{457, 35, "00.75"}, {480, 22, "ON", true}});
}

TEST_F(BlockPanels, ComparatorVolts) {
    Coil(0, "\x07G01");
    Set(program.m_tblG, 10, 1, 1, 0x10);
    Set(program.m_tblG, 10, 1, 6, 0x05);
    Set(program.m_tblG, 10, 1, 4, 0x00);
    Set(program.m_tblG, 10, 1, 7, 0xA3);
    Set(program.m_tblG, 10, 1, 5, 0x01);
    Set(program.m_tblG, 10, 1, 2, 0x02);
    Set(program.m_tblG, 10, 1, 3, 0x50);
    auto dc = PaintLine0();
    ExpectTexts(
        *dc,
        {{515, 43, "G01"}, {462, 22, "1"}, {462, 35, "05.00V"}, {462, 49, " A01 V"}, {462, 61, "02.50V"}});
    run->m_runG[0].nAx = 1234;
    simulation = 1;
    auto live = PaintLine0();
    ExpectTexts(*live, {{462, 35, "12.34V", true}, {462, 61, "00.00V"}});
}

TEST_F(BlockPanels, FrameAndBrackets) {
    struct Stroke {
        int x1, y1, x2, y2;
    };
    // The comparator's brackets sit further right; the stub joins the rail; the pair's second box.
    Coil(0, "\x07G01");
    auto g = PaintLine0();
    for (Stroke st : std::initializer_list<Stroke>{{414, 51, 424, 51},
                                                   {456, 30, 456, 72},
                                                   {455, 30, 460, 30},
                                                   {455, 72, 460, 72},
                                                   {506, 72, 512, 72},
                                                   {512, 51, 516, 51}})
        EXPECT_TRUE(HasLine(*g, st.x1, st.y1, st.x2, st.y2)) << st.x1 << "," << st.y1;
    Coil(0, "PI01");
    auto pi = PaintLine0();
    for (Stroke st : std::initializer_list<Stroke>{{450, 72, 455, 72},
                                                   {501, 30, 507, 30},
                                                   {539, 20, 649, 20},
                                                   {563, 30, 569, 30},
                                                   {564, 72, 569, 72},
                                                   {615, 51, 619, 51},
                                                   {507, 39, 511, 39},
                                                   {615, 39, 619, 39}})
        EXPECT_TRUE(HasLine(*pi, st.x1, st.y1, st.x2, st.y2)) << st.x1 << "," << st.y1;
}

TEST_F(BlockPanels, DataLinkWordsFromTheStation) {
    Coil(0, "\x07L01");
    Set(program.m_tblL, 10, 1, 1, 0x41); // four words, mode 1
    Set(program.m_tblL, 10, 1, 2, 'M');
    Set(program.m_tblL, 10, 1, 3, 0x01);
    host.stationId = 10;
    auto dc = PaintLine0();
    ExpectTexts(*dc, {{455, 22, "1"}, {430, 37, "4"}, {456, 35, "M01-M04"}, {456, 63, "W17-W20"}});
    Set(program.m_tblL, 10, 1, 1, 0x42); // mode 2: words from its own BCD byte
    Set(program.m_tblL, 10, 1, 4, 0x12);
    auto dc2 = PaintLine0();
    ExpectTexts(*dc2, {{456, 63, "W12-W15"}});
}

// L1-L8 are the data link's elements: entries 8 and 9 set alike, L08 shows its entry and L09 (a damaged
// file) the frame only, with no text from the table.
TEST_F(BlockPanels, DataLinkBeyondL8ShowsNoEntry) {
    for (int n : {8, 9}) {
        Set(program.m_tblL, 10, n, 1, 0x41);
        Set(program.m_tblL, 10, n, 2, 'M');
        Set(program.m_tblL, 10, n, 3, 0x01);
    }
    Coil(0, "\x07L08");
    auto l8 = PaintLine0();
    ExpectTexts(*l8, {{430, 37, "4"}, {456, 35, "M01-M04"}});
    Coil(0, "\x07L09");
    auto l9 = PaintLine0();
    EXPECT_EQ(TextAt(*l9, 430, 37), nullptr);
    EXPECT_EQ(TextAt(*l9, 456, 35), nullptr);
}

// The data register stopped and running, decimal and hexadecimal (preset 255, running value -1 and source
// 4660). Decimal is the same on both widths; in hexadecimal 6-cell lines show the last four digits of "%.4X"
// alone, 4-cell lines a blank before them, and running, that five-character text after the lead blank.
TEST_F(BlockPanels, DataRegisterDecimalAndHex) {
    Set(program.m_tblDR, 10, 1, 1, 0x00);
    Set(program.m_tblDR, 10, 1, 2, 0x02);
    Set(program.m_tblDR, 10, 1, 3, 0x55);
    struct Case {
        bool bSix;
        const char *stoppedPreset, *runningValue, *runningSource;
    } cases[] = {{false, " 00FF", "  FFFF", "  1234"}, {true, "00FF", "FFFF", "1234"}};
    for (const Case& w : cases) {
        SCOPED_TRACE(w.bSix ? "6-cell" : "4-cell");
        simulation = 0;
        Width(w.bSix);
        Coil(0, "DR01");
        hexDisplay = 0;
        auto dc = PaintLine0();
        ExpectTexts(*dc, {{512, 43, "DR01"}, {457, 48, " 00000", true}, {457, 61, " 00255"}});
        hexDisplay = 1;
        auto hex = PaintLine0();
        ExpectTexts(*hex, {{457, 48, " 0000", true}, {457, 61, w.stoppedPreset}});
        run->m_runDR[0].nValue = -1;
        run->m_runDR[0].nSource = 4660;
        simulation = 1;
        auto live = PaintLine0();
        ExpectTexts(*live, {{457, 48, w.runningValue, true}, {457, 61, w.runningSource}});
        hexDisplay = 0;
        ExpectTexts(*PaintLine0(), {{457, 48, "-00001", true}, {457, 61, " 04660"}});
    }
}

TEST_F(BlockPanels, ShiftRange) {
    Coil(0, "\x07S01");
    Set(program.m_tblShift, 10, 1, 1, 8);
    Set(program.m_tblShift, 10, 1, 2, 'M');
    Set(program.m_tblShift, 10, 1, 3, 0x01);
    Set(program.m_tblShift, 10, 1, 4, 'L');
    auto dc = PaintLine0();
    ExpectTexts(*dc, {{430, 34, "8"}, {425, 61, "Low"}, {457, 48, "M01-M08"}});
    Set(program.m_tblShift, 10, 1, 3, 0x0F);
    auto dc2 = PaintLine0();
    ExpectTexts(*dc2, {{457, 48, "M0f-M16"}});
}

TEST_F(BlockPanels, ArithmeticValueSlots) {
    Coil(0, "AS01");
    const BYTE slots[9] = {0x01, 0x23, 0x45, 0x11, 0x23, 0x45, 0x92, 0x05, 0x00};
    for (int k = 0; k < 9; ++k)
        Set(program.m_tblAS, 20, 1, 1 + k, slots[k]);
    Set(program.m_tblAS, 20, 1, 10, 1);
    Set(program.m_tblAS, 20, 1, 11, 0x1A);
    auto dc = PaintLine0();
    ExpectTexts(*dc, {{512, 43, "AS01"},
                      {511, 32, " M1A"},
                      {457, 22, " 00000", true},
                      {457, 35, " 12345"},
                      {457, 48, "-12345"},
                      {457, 61, "AS05"}});
    Coil(0, "MD01");
    auto md = PaintLine0();
    ExpectTexts(*md, {{511, 32, "Nop"}});
    // An output kind other than M (1) and N (2): "Nop", for MD with no blank in front.
    Set(program.m_tblMD, 20, 1, 10, 3);
    ExpectTexts(*PaintLine0(), {{511, 32, "Nop"}});
    Coil(0, "AS01");
    Set(program.m_tblAS, 20, 1, 10, 3);
    ExpectTexts(*PaintLine0(), {{511, 32, " Nop"}});
}

// MU stopped: the register 10000 x 7 + 100 x 12 + 34 = 71234 is 0x11642, five hex digits: after a lead blank
// on 6-cell lines, as it is on 4-cell lines; the station 100 x 1 + 23 = 0x7B and DR0C need none.
TEST_F(BlockPanels, MuStoppedTexts) {
    Set(program.m_tblMU, 10, 1, 1, 0x20);
    Set(program.m_tblMU, 10, 1, 2, 0x07);
    Set(program.m_tblMU, 10, 1, 3, 0x12);
    Set(program.m_tblMU, 10, 1, 4, 0x34);
    Set(program.m_tblMU, 10, 1, 6, 0x0C);
    Set(program.m_tblMU, 10, 1, 8, 0x01);
    Set(program.m_tblMU, 10, 1, 9, 0x23);
    for (bool bSix : {false, true}) {
        SCOPED_TRACE(bSix ? "6-cell" : "4-cell");
        Width(bSix);
        Coil(0, "MU01");
        ExpectTexts(*PaintLine0(), {{512, 43, "MU01"},
                                    {457, 22, "2"},
                                    {457, 35, "7B"},
                                    {457, 48, bSix ? " 11642" : "11642"},
                                    {457, 61, "DR0C"}});
    }
}

TEST_F(BlockPanels, PidAndRampSecondBoxes) {
    Coil(0, "PI02");
    Set(program.m_tblPI, 30, 2, 20, 2);
    Set(program.m_tblPI, 30, 2, 21, 0x03);
    Set(program.m_tblPI, 30, 2, 17, 0x00);
    Set(program.m_tblPI, 30, 2, 18, 0x12);
    Set(program.m_tblPI, 30, 2, 19, 0x34);
    auto dc = PaintLine0();
    ExpectTexts(*dc, {{618, 43, "PI02"}, {511, 32, "N03"}, {619, 32, "N03"}, {568, 61, " 01234"}});
    Coil(0, "AR01");
    Set(program.m_tblAR, 30, 1, 1, 0x20);
    Set(program.m_tblAR, 30, 1, 17, 0x00);
    Set(program.m_tblAR, 30, 1, 18, 0x01);
    Set(program.m_tblAR, 30, 1, 19, 0x25);
    Set(program.m_tblAR, 30, 1, 23, 'L');
    Set(program.m_tblAR, 30, 1, 25, 'M');
    Set(program.m_tblAR, 30, 1, 26, 0x1B);
    auto ar = PaintLine0();
    ExpectTexts(*ar, {{618, 43, "AR01"},
                      {425, 22, "2"},
                      {542, 22, "2"},
                      {425, 36, "Low"},
                      {542, 50, "M1b"},
                      {568, 61, "0012.5"},
                      {511, 32, "Nop"}});
    // Running in mode 2, the right column's values are five digits: after a lead blank on 6-cell lines,
    // without it on 4-cell lines. The left column has the lead blank on both.
    run->m_simAR[0].nParam[1] = 7;
    run->m_simAR[0].nParam[3] = 123;
    run->m_simAR[0].nParam[4] = 45;
    simulation = 1;
    for (bool bSix : {false, true}) {
        SCOPED_TRACE(bSix ? "6-cell" : "4-cell");
        simulation = 0;
        Width(bSix);
        simulation = 1;
        Coil(0, "AR01");
        auto arLive = PaintLine0();
        ExpectTexts(*arLive, {{568, 35, bSix ? " 00123" : "00123"},
                              {568, 48, bSix ? " 00045" : "00045"},
                              {457, 48, " 00007"}});
    }
    simulation = 0;
    Set(program.m_tblAR, 30, 1, 1, 0x10);
    auto ar1 = PaintLine0();
    ExpectTexts(*ar1, {{568, 48, " 01.25"}});
}

TEST(PanelTexts, RampRate) {
    EXPECT_EQ(std::string(PanelRampRate(12.75f, false)), "0012.7");
    EXPECT_EQ(std::string(PanelRampRate(12.75f, true)), " 12.75");
    EXPECT_EQ(std::string(PanelRampRate(-1.25f, false)), "-0001.7");
    RampRun r;
    r.nParam[5] = 1275;
    EXPECT_FLOAT_EQ(CLadderEditor::RampRateOfRecord(r, 1), 12.75f);
    EXPECT_FLOAT_EQ(CLadderEditor::RampRateOfRecord(r, 2), 127.5f);
}

TEST(PanelTexts, InputStyles) {
    EXPECT_EQ(std::string(PanelInputU('L', 'o')), "Low");
    EXPECT_EQ(std::string(PanelInputU('I', 0x1A)), "I1A");
    EXPECT_EQ(std::string(PanelInputT('L', 'o')), "Low");
    EXPECT_EQ(std::string(PanelInputT('L', 0x6F - 1)), "L6E");
    EXPECT_EQ(std::string(PanelInputX('L', 0)), "Low");
    EXPECT_EQ(std::string(PanelInputX('M', 0x1A)), "M1a");
    EXPECT_EQ(std::string(PanelLeadBlank("12345")), " 12345");
    EXPECT_EQ(std::string(PanelLeadBlank("-12345")), "-12345");
    EXPECT_EQ(std::string(PanelCompareInput(0x05, 0x00)), "05.00V");
    EXPECT_EQ(std::string(PanelCompareInput(0xA3, 0x01)), " A01 V");
}

TEST_F(BlockPanels, PwmGroupsAndOutput) {
    Coil(0, "\x07P01");
    Set(program.m_tblP, 100, 1, 1, 0x12); // mode 1, group 2
    Set(program.m_tblP, 100, 1, 8, 0x01); // group 2's first value: bytes 8-10
    Set(program.m_tblP, 100, 1, 9, 0x23);
    Set(program.m_tblP, 100, 1, 10, 0x45);
    Set(program.m_tblP, 100, 1, 11, 0xB3); // its second: bytes 11-13, a timer
    Set(program.m_tblP, 100, 1, 50, 'I');
    Set(program.m_tblP, 100, 1, 51, 0x01);
    auto dc = PaintLine0();
    ExpectTexts(*dc, {{511, 32, " Q01"},
                      {482, 22, "2"},
                      {457, 35, "0", true},
                      {425, 35, "I01"},
                      {457, 63, "12345"},
                      {457, 49, " T03"}});
    // A group number outside the eight shows no stage values.
    Set(program.m_tblP, 100, 1, 1, 0x19);
    auto bad = PaintLine0();
    EXPECT_EQ(TextAt(*bad, 457, 63), nullptr);
    EXPECT_EQ(TextAt(*bad, 457, 49), nullptr);
    Set(program.m_tblP, 100, 1, 1, 0x20);
    auto dc2 = PaintLine0();
    ExpectTexts(*dc2, {{457, 35, "00000", true}});
}

TEST_F(BlockPanels, WhichLinesGetAPanel) {
    // Plain coils draw nothing; a number outside the kind draws the frame only.
    for (const char* cell : {"\x07Q01", "\xE2M02", "\x07Y03", "\x07N04", "    "}) {
        SCOPED_TRACE(cell);
        Coil(0, cell);
        auto dc = PaintLine0();
        EXPECT_EQ(dc->Count("LineTo"), 0);
        EXPECT_EQ(TextCount(*dc), 0);
    }
    for (const char* cell : {"\x07T20", "\x07TZZ", "\x07P03", "AR10"}) {
        SCOPED_TRACE(cell);
        Coil(0, cell);
        auto dc = PaintLine0();
        EXPECT_EQ(TextCount(*dc), 1); // the name
        EXPECT_EQ(dc->Count("Rectangle"), 1);
    }
    // Hovered and pinned lines both show; a flag on a comment row ends the pass.
    Coil(0, "\x07T01");
    Coil(1, "\x07T02");
    Coil(2, "\x07T03");
    editor.m_rows.pinned[1] = 1;
    auto both = PaintLine0();
    EXPECT_NE(TextAt(*both, 512, 43, 0), nullptr);
    EXPECT_NE(TextAt(*both, 512, 43, 1), nullptr);
    EXPECT_EQ(TextAt(*both, 512, 43, 2), nullptr);
    CString texts[4] = {"note", "", "", ""};
    InsertCommentRow(program, 1, texts, nullptr);
    editor.m_rows.pinned[1] = 1; // the comment row
    editor.m_rows.pinned[3] = 1; // program line 2 (T03)
    auto stopped = PaintLine0();
    EXPECT_NE(TextAt(*stopped, 512, 43, 0), nullptr);
    EXPECT_EQ(TextAt(*stopped, 512, 43, 3), nullptr);
}

TEST_F(BlockPanels, PassRestoresTheDcAndFollowsOptionTwo) {
    Coil(0, "\x07T01");
    editor.m_rows.hover[0] = 1;
    RecordingDC dc(1400, 900);
    CFont font;
    font.CreatePointFont(90, "Mono");
    CPen pen(PS_SOLID, 3, RGB(1, 2, 3));
    CFont* pOldFont = dc.SelectObject(&font);
    CPen* pOldPen = dc.SelectObject(&pen);
    editor.PaintBlockPanels(&dc);
    EXPECT_EQ(dc.SelectObject(pOldFont), &font);
    EXPECT_EQ(dc.SelectObject(pOldPen), &pen);
    // The edit screen draws the panels with option 2 only.
    auto count = [&](int opt) {
        editor.m_bViewOpt2 = opt;
        RecordingDC screen(1400, 900);
        editor.PaintLadder(&screen, CRect(0, 0, 1400, 900));
        return (int)screen
            .CallsWhere([&](const DcCall& c) {
                return c.name == "TextOut" && c.args[2] == "\" T01\"" && c.args[0] == std::to_string(X(512));
            })
            .size();
    };
    EXPECT_EQ(count(1), 1);
    EXPECT_EQ(count(0), 0);
}

TEST_F(BlockPanels, PictureOfPinnedPanels) {
    // 4- and 6-cell ladders with a timer pair and a ramp pinned, as PNG artefacts.
    for (bool wide : {false, true}) {
        CLadProgram p;
        if (wide) {
            p.m_bWideLines = 1;
            p.SetGridGeometry();
            p.m_nLineCount = p.m_nGridLines;
        }
        std::memset(p.m_cells, ' ', sizeof p.m_cells);
        const int s = p.m_nLineBytes;
        std::memcpy(p.m_cells, "I01-", 4);
        std::memcpy(p.m_cells + s - 4, "\x07T01", 4);
        std::memcpy(p.m_cells + s, "X02-", 4);
        std::memcpy(p.m_cells + 2 * s - 4, "AR01", 4);
        p.m_tblT[1 + 1] = 0x71;
        p.m_tblT[1 + 2] = 0x01;
        p.m_tblT[1 + 3] = 0x50;
        p.m_tblT[1 + 10 + 1] = 0x72;
        p.m_tblAR[1 + 1] = 0x10;
        ladtest::RecordingLadderHost h;
        CLadderEditor e(p, h);
        e.m_rcLadder = CRect(0, 0, 1400, 700);
        e.m_rows.pinned[0] = e.m_rows.pinned[1] = 1;
        RecordingDC dc(1400, 700);
        e.PaintLadder(&dc, CRect(0, 0, 1400, 700));
        // The panels move with the right rail.
        const int right = e.RightRail();
        EXPECT_FALSE(dc.CallsWhere([&](const DcCall& c) {
                           return c.name == "TextOut" && c.args[0] == std::to_string(right - 414 + 618) &&
                                  c.args[2] == "\" T02\"";
                       }).empty());
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        EXPECT_TRUE(dc.SavePng(std::string(QUARN_ARTEFACT_DIR) +
                               (wide ? "/lad_panels_6cell.png" : "/lad_panels_4cell.png")));
    }
}

// What a monitor poll asks of the panels: whether the panels shown read the same run records in two states.
// For each kind with a live record the panel of line 0 is painted with the record as it was and as the poll
// changed it: where the paint differs, the states must not count as the same; a change to another block's
// record, a panel not shown and the panels switched off (View > Block Details) leave them the same.
TEST_F(BlockPanels, APollChangesThePanelsOnlyThroughTheRecordsTheyShow) {
    struct Case {
        const char* coil;
        BYTE* table;
        int stride;
        BYTE mode; // the entry's mode and base byte: one in which the panel shows the record
        std::function<void(CLadRunState&, int)> change; // record n (1-based) of the kind changed
    };
    const Case cases[] = {
        {"\x07T01", program.m_tblT, 10, 0x11, [](CLadRunState& r, int n) { r.m_runT[n - 1].nCur += 7; }},
        {"\007C01", program.m_tblC, 10, 0x11, [](CLadRunState& r, int n) { r.m_runC[n - 1].nCount += 7; }},
        {"\007C01", program.m_tblC, 10, 0x81, [](CLadRunState& r, int n) { r.m_simC[n - 1] ^= 1; }},
        {"\x07G01", program.m_tblG, 10, 0x11, [](CLadRunState& r, int n) { r.m_runG[n - 1].nAx += 7; }},
        {"\x07P01", program.m_tblP, 10, 0x11, [](CLadRunState& r, int n) { r.m_runP[n - 1].nPeriod += 7; }},
        {"AS01", program.m_tblAS, 20, 0x11, [](CLadRunState& r, int n) { r.m_runAS[n - 1].nResult += 7; }},
        {"MD01", program.m_tblMD, 20, 0x11, [](CLadRunState& r, int n) { r.m_runMD[n - 1].nResult += 7; }},
        {"PI01", program.m_tblPI, 30, 0x11, [](CLadRunState& r, int n) { r.m_simPI[n - 1].nMV += 7; }},
        {"MX01", program.m_tblMX, 20, 0x11, [](CLadRunState& r, int n) { r.m_runMX[n - 1].nV[0] += 7; }},
        {"AR01", program.m_tblAR, 30, 0x11, [](CLadRunState& r, int n) { r.m_simAR[n - 1].nOut += 7; }},
        {"DR01", program.m_tblDR, 10, 0x11, [](CLadRunState& r, int n) { r.m_runDR[n - 1].nValue += 7; }},
        {"MU01", program.m_tblMU, 10, 0x11, [](CLadRunState& r, int n) { r.m_runMU[n - 1].nV1 += 7; }},
    };
    monitor = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coil);
        Coil(0, c.coil);
        c.table[1 + 1] = c.mode;
        editor.m_rows.hover.fill(0);
        const CLadRunState before = *run;
        auto painted = [&] {
            std::vector<std::string> texts;
            auto dc = PaintLine0();
            for (const DcCall& call : dc->Calls("TextOut"))
                texts.push_back(call.args[2]);
            return texts;
        };
        const std::vector<std::string> was = painted();
        c.change(*run, 1);
        EXPECT_NE(painted(), was) << "the panel shows the record";
        EXPECT_FALSE(PanelsUnchanged(before));
        // Hover off and nothing pinned: no panel shown, nothing to repaint.
        editor.m_rows.hover.fill(0);
        EXPECT_TRUE(PanelsUnchanged(before));
        editor.m_rows.pinned[0] = 1;
        EXPECT_FALSE(PanelsUnchanged(before)) << "a pinned panel shows it too";
        editor.m_bViewOpt2 = 0;
        EXPECT_TRUE(PanelsUnchanged(before)) << "the panels switched off";
        editor.m_bViewOpt2 = 1;
        editor.m_rows.pinned[0] = 0;
        // Another block's record of the same kind.
        *run = before;
        c.change(*run, 2);
        editor.m_rows.hover[0] = 1;
        EXPECT_TRUE(PanelsUnchanged(before));
        *run = before;
        std::memset(c.table, 0, (size_t)c.stride + 1);
    }
    // A mode-7 timer's panel shows the next timer's record as its second box.
    Coil(0, "\x07T01");
    Set(program.m_tblT, 10, 1, 1, 0x71);
    editor.m_rows.hover[0] = 1;
    const CLadRunState before = *run;
    run->m_runT[1].nCur += 7;
    EXPECT_FALSE(PanelsUnchanged(before));
    Set(program.m_tblT, 10, 1, 1, 0x11);
    EXPECT_TRUE(PanelsUnchanged(before)) << "mode 1 shows T01 alone";

    // DR C9 (register 201) shows the project's value: a scan that sets it changes the panel, one that sets
    // register 202 does not.
    Coil(0, "DRC9");
    const std::array<int, kStoredDrValues> stored = Stored();
    program.SetStoredRegister(201, 1234);
    EXPECT_FALSE(PanelsUnchanged(before, stored));
    program.SetStoredRegister(201, 0);
    program.SetStoredRegister(202, 99);
    EXPECT_TRUE(PanelsUnchanged(before, stored));
}

} // namespace
