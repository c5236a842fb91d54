// The sources of HMI fields while the program runs: Select in a value edit cycles the field's source, Up/Down
// step the operand, Left/Right stay on its digits, OK links the parameter's pin to it (or refuses a source the
// program does not have with the 'x' mark), and the sourced parameters take their sources' values.
#include "PanelTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

// A host whose simulation gives fixed values for the sources of some pins.
class SourceHost : public RecordingPanelHost {
public:
    std::map<std::pair<std::string, int>, int> values;
    bool PanelSourceValue(const CString& strSymbol, int nPin, int nWidth, int* pValue) override {
        (void)nWidth;
        const auto it = values.find({std::string(strSymbol.GetString()), nPin});
        if (it == values.end())
            return false;
        *pValue = it->second;
        return true;
    }
};

struct SourceFixture {
    CFbdProgram prog;
    SourceHost host;
    PanelModes& modes = host.modes;
    CPanelEmulator panel{prog, host};
    SourceFixture() { panel.BuildGlyphMap(); }

    // Key Pad mode with the simulation running: the enabled HMI screen shows.
    void StartSimulation() {
        panel.EnterKeyPad();
        modes.bSimulation = true;
        panel.SimulationSwitched(true);
        panel.OnLiveStep();
    }
    // Select twice: the first field, then its value edit.
    void OpenFirstField() {
        panel.PressKey(panel::kKeySelect);
        panel.PressKey(panel::kKeySelect);
        ASSERT_EQ(panel.m_bHmiValueEdit, 1);
    }
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i)
            panel.PressKey(key);
    }
};

CTimer* AddTimer(CFbdProgram& prog, const char* symbol, int number, int base, float preset) {
    CTimer* t = static_cast<CTimer*>(AddBlock(prog, BlockType::Timer, symbol));
    t->m_nTimerNo = number;
    t->m_nTimeBase1 = base;
    t->m_fPreset1 = preset;
    AddPin(prog, t, "0", 1);
    AddPin(prog, t, "1", 0);
    AddPin(prog, t, "2", 0);
    return t;
}

CHMI* AddEnabledScreen(CFbdProgram& prog, std::initializer_list<std::vector<unsigned char>> rows) {
    CHMI* pHmi = AddHmi(prog, "H01", rows);
    pHmi->m_nValue = 1; // enabled
    return pHmi;
}

// The screen of one line shown with the simulation running, its first field's value edit open.
void OpenLine(SourceFixture& f, std::vector<unsigned char> row) {
    AddEnabledScreen(f.prog, {std::move(row)});
    f.StartSimulation();
    f.OpenFirstField();
}

// A data register with its input pin 2 (its value's pin), unlinked.
CDR* AddRegisterWithPin(CFbdProgram& prog, const char* symbol, int number, int preset) {
    CDR* dr = static_cast<CDR*>(AddBlock(prog, BlockType::DataRegister, symbol));
    dr->m_nDrNo = number;
    dr->m_nPreset = preset;
    AddPin(prog, dr, "2", 0);
    return dr;
}

// Columns from..to of a line as text ('?' for a glyph without a character).
std::string Cells(const CPanelEmulator& panel, int line, int from, int to) {
    std::string text;
    for (int c = from; c <= to; ++c) {
        const char ch = panel::CharFromGlyph(panel.m_lcd[16 * line + c]);
        text += ch ? ch : '?';
    }
    return text;
}

const PinRecord* InputPin(const CFbdProgram& prog, const char* symbol, const char* no) {
    return FindPin(prog, symbol, no, 0);
}

bool HasBlock(const CFbdProgram& prog, const char* symbol) {
    for (const CItemBase* b : prog.m_blockList.m_blocks)
        if (b->m_strSymbol == symbol)
            return true;
    return false;
}

} // namespace

// A timer's preset linked to V01, then to AQ01, from the keys on its HMI line while simulating.
TEST(PanelHmiSources, TimerPresetLinkedToV01ThenAq01) {
    SourceFixture f;
    CTimer* t = AddTimer(f.prog, "B001", 1, 0, 5.0f);
    AddEnabledScreen(f.prog, {{0xF0, 'T', '0', '1', ' ', '1'}});
    f.host.values[{"B001", 2}] = 250; // what V01 (then AQ01) gives the preset pin in this simulation
    f.StartSimulation();
    f.OpenFirstField();
    EXPECT_EQ(Cells(f.panel, 0, 5, 9), "05.00");
    f.Press(panel::kKeySelect); // the first source
    EXPECT_EQ(Cells(f.panel, 0, 5, 9), " V01 ");
    EXPECT_EQ(f.panel.m_nPanelCursor, 8);
    f.Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
    const PinRecord* pin = InputPin(f.prog, "B001", "2");
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->m_strConnection, "V01");
    EXPECT_EQ(pin->m_bConnected, 1);
    EXPECT_TRUE(HasBlock(f.prog, "V01")); // made with its pins, so the sheet draws the link
    EXPECT_NEAR(t->m_fPreset1, 2.5f, 1e-4);    // the source's value at once (time base 0: hundredths)
    EXPECT_NEAR(t->m_fRunPreset1, 2.5f, 1e-4);
    EXPECT_GE(f.host.modified, 1);

    // The edit opens on the operand that feeds the preset; Select goes on from it.
    f.Press(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
    EXPECT_EQ(Cells(f.panel, 0, 5, 9), " V01 ");
    EXPECT_EQ(f.panel.m_nPanelCursor, 8);
    f.Press(panel::kKeySelect, 3);
    EXPECT_EQ(Cells(f.panel, 0, 5, 9), "AQ01 ");
    f.Press(panel::kKeyOk);
    EXPECT_EQ(InputPin(f.prog, "B001", "2")->m_strConnection, "AQ01");
    EXPECT_TRUE(HasBlock(f.prog, "AQ01"));
    bool aqInput = false;
    for (const PinRecord& p : f.prog.m_pinTable.m_pins)
        aqInput = aqInput || (p.m_strBlockSymbol == "AQ01" && p.m_nPinKind == 0);
    EXPECT_TRUE(aqInput);
}

// OK on a clock switch's line ends as OK on any other line: every parameter fed by a source takes the
// source's value, and every comparator brings its reference as set into use. Here, while the run stands (no
// scan since), T01's preset fed by a source giving 3.50 shows 3.50 after the clock switch's ON time was
// stored, as it would after OK on T01's own line; G01's reference, set to 6.50 after the run took 2.00, is
// the one the run works with.
TEST(PanelHmiSources, ClockSwitchLineCommitBringsTheSourcedParametersIn) {
    SourceFixture f;
    CRTC* daily = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B001"));
    daily->m_nRtcNo = 1;
    daily->m_nOnHour = 8, daily->m_nOnMinute = 30;
    CTimer* t = AddTimer(f.prog, "B002", 1, 0, 5.0f);
    CAnalogCompare* g = static_cast<CAnalogCompare*>(AddBlock(f.prog, BlockType::Comparator, "B003"));
    g->m_nBlockNo = 1, g->m_nMode = 3, g->m_fRefValue = 6.5f, g->m_fCurRef = 2.0f;
    AddEnabledScreen(f.prog, {{0xF0, 'R', '0', '1', ' ', '2'}, {0xF0, 'T', '0', '1', ' ', '1'}});
    f.host.values[{"B002", 2}] = 350; // what the preset's source gives (time base 0: hundredths)
    f.StartSimulation();
    f.OpenFirstField();
    f.Press(panel::kKeyUp); // 08 -> 09
    f.Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 0);
    EXPECT_EQ(daily->m_nOnHour, 9);
    EXPECT_NEAR(t->m_fPreset1, 3.5f, 1e-4);
    EXPECT_NEAR(t->m_fRunPreset1, 3.5f, 1e-4);
    EXPECT_NEAR(g->m_fCurRef, 6.5f, 1e-4);
}

// A constant typed on an HMI line over the operand chosen there unlinks the parameter's pin as the sheet's
// unlink does: the pin names no source, and the next value edit opens on the constant, not on the operand.
// The timer's preset, the counter's preset, the comparator's first value, the data register's value and the
// analog output's value.
TEST(PanelHmiSources, ConstantOverAnOperandChosenOnTheLineUnlinksThePin) {
    struct Case {
        const char* what;
        BlockType type;
        const char* symbol;
        char kind; // the line's letter
        const char* pin;
        int from, to;      // the value's columns
        const char* typed; // after Up on the constant's first digit
        std::function<double(const CItemBase*)> read;
        double want;
    };
    const Case cases[] = {
        {"timer preset", BlockType::Timer, "B001", 'T', "2", 5, 9, "10.00",
         [](const CItemBase* p) { return double(static_cast<const CTimer*>(p)->m_fPreset1); }, 10.0},
        {"counter preset", BlockType::Counter, "B001", 'C', "4", 5, 10, "100000",
         [](const CItemBase* p) { return double(static_cast<const CCounter*>(p)->m_nPreset); }, 100000},
        {"comparator value", BlockType::Comparator, "B001", 'G', "2", 5, 9, "10.00",
         [](const CItemBase* p) { return double(static_cast<const CAnalogCompare*>(p)->m_fPreValue1); },
         10.0},
        {"data register value", BlockType::DataRegister, "B001", 'D', "2", 7, 11, "10000",
         [](const CItemBase* p) { return double(static_cast<const CDR*>(p)->m_nPreset); }, 10000},
        {"analog output value", BlockType::AnalogOutput, "AQ01", 'O', "1", 6, 10, "10.00",
         [](const CItemBase* p) { return double(static_cast<const CAQ*>(p)->m_nParam); }, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SourceFixture f;
        CItemBase* b = AddBlock(f.prog, c.type, c.symbol);
        switch (c.type) {
            case BlockType::Timer:
                static_cast<CTimer*>(b)->m_nTimerNo = 1;
                break;
            case BlockType::Counter:
                static_cast<CCounter*>(b)->m_nCounterNo = 1;
                break;
            case BlockType::Comparator:
                static_cast<CAnalogCompare*>(b)->m_nBlockNo = 1;
                break;
            case BlockType::DataRegister:
                static_cast<CDR*>(b)->m_nDrNo = 1;
                break;
            default:
                break; // the analog output by its name
        }
        AddPin(f.prog, b, "0", 1);
        for (const char* no : {"1", "2", "3", "4"})
            AddPin(f.prog, b, no, 0);
        OpenLine(f, {0xF0, static_cast<unsigned char>(c.kind), '0', '1', ' ', '1'});
        f.Press(panel::kKeySelect); // V01
        f.Press(panel::kKeyOk);
        ASSERT_EQ(InputPin(f.prog, c.symbol, c.pin)->m_strConnection, "V01");

        f.Press(panel::kKeySelect); // the field stays selected: its value edit opens on the operand
        ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
        f.Press(panel::kKeySelect, 4); // A01, AT01, AQ01, the constant
        f.Press(panel::kKeyUp);
        ASSERT_EQ(Cells(f.panel, 0, c.from, c.to), c.typed);
        f.Press(panel::kKeyOk);
        EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
        EXPECT_NEAR(c.read(b), c.want, 1e-3);
        const PinRecord* in = InputPin(f.prog, c.symbol, c.pin);
        EXPECT_EQ(in->m_strConnection, "");
        EXPECT_EQ(in->m_nSourceId, -1);
        EXPECT_EQ(in->m_bConnected, 0);
        f.Press(panel::kKeySelect);
        ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
        EXPECT_EQ(Cells(f.panel, 0, c.from, c.to), c.typed) << "the edit opens on the constant";
    }
}

// Up/Down step the operand shown, Left/Right stay on its digits; OK links the stepped one.
TEST(PanelHmiSources, OperandSteppedAndWalked) {
    SourceFixture f;
    AddTimer(f.prog, "B001", 1, 0, 5.0f);
    OpenLine(f, {0xF0, 'T', '0', '1', ' ', '1'});
    f.Press(panel::kKeySelect);
    ASSERT_EQ(Cells(f.panel, 0, 5, 9), " V01 ");
    f.Press(panel::kKeyUp);
    EXPECT_EQ(Cells(f.panel, 0, 5, 9), " V02 ");
    f.Press(panel::kKeyRight); // the last digit: stays
    EXPECT_EQ(f.panel.m_nPanelCursor, 8);
    f.Press(panel::kKeyLeft);
    EXPECT_EQ(f.panel.m_nPanelCursor, 7);
    f.Press(panel::kKeyLeft); // the first digit: stays (the letter is not a digit)
    EXPECT_EQ(f.panel.m_nPanelCursor, 7);
    f.Press(panel::kKeyRight);
    f.Press(panel::kKeyDown, 2); // V02 -> V01 -> V08
    EXPECT_EQ(Cells(f.panel, 0, 5, 9), " V08 ");
    f.Press(panel::kKeyOk);
    EXPECT_EQ(InputPin(f.prog, "B001", "2")->m_strConnection, "V08");
}

// An operand chosen on a counter's or a data register's line is walked by the line's own bounds: the
// counter's from the digit after the operand's letter to column 10 (no 'S' there), the register's (unsigned
// values) from column 7 to 11, over the blanks after the operand and, on the register, over its letter. Up
// back on the last digit steps the operand shown and OK links that one.
TEST(PanelHmiSources, CounterAndRegisterOperandsWalkTheLinesBounds) {
    struct Case {
        const char* what;
        BlockType type;
        std::vector<int> rights, lefts; // the cursor's column after each key
    };
    const Case cases[] = {
        {"counter preset: V01 in 6-8", BlockType::Counter, {9, 10, 10}, {9, 8, 7, 7}},
        {"data register value: V01 in 8-10", BlockType::DataRegister, {11, 11}, {10, 9, 8, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool counter = c.type == BlockType::Counter;
        const char kind = counter ? 'C' : 'D';
        const char* pin = counter ? "4" : "2";
        const int last = counter ? 8 : 10; // the operand's last digit, where Select leaves the cursor
        SourceFixture f;
        CItemBase* b = AddBlock(f.prog, c.type, "B001");
        if (counter)
            static_cast<CCounter*>(b)->m_nCounterNo = 1;
        else
            static_cast<CDR*>(b)->m_nDrNo = 1;
        AddPin(f.prog, b, "0", 1);
        for (const char* no : {"1", "2", "3", "4"})
            AddPin(f.prog, b, no, 0);
        OpenLine(f, {0xF0, static_cast<unsigned char>(kind), '0', '1', ' ', '1'});
        f.Press(panel::kKeySelect); // V01
        ASSERT_EQ(f.panel.m_nPanelCursor, last);
        for (int col : c.rights) {
            f.Press(panel::kKeyRight);
            EXPECT_EQ(f.panel.m_nPanelCursor, col);
        }
        for (int col : c.lefts) {
            f.Press(panel::kKeyLeft);
            EXPECT_EQ(f.panel.m_nPanelCursor, col);
        }
        while (f.panel.m_nPanelCursor < last)
            f.Press(panel::kKeyRight);
        f.Press(panel::kKeyUp);
        f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
        EXPECT_EQ(Cells(f.panel, 0, last - 3, last), " V02");
        f.Press(panel::kKeyOk);
        EXPECT_EQ(InputPin(f.prog, "B001", pin)->m_strConnection, "V02");
    }
}

// The counter's time field cycles through the sources back to a constant with its point in column 7; a timer's
// constant comes back in the form of its own time base.
TEST(PanelHmiSources, CycleBackToTheConstantForm) {
    SourceFixture f;
    CCounter* k = static_cast<CCounter*>(AddBlock(f.prog, BlockType::Counter, "B001"));
    k->m_nCounterNo = 2;
    k->m_nMode = 7;
    k->m_fFixedTime = 12.5f;
    OpenLine(f, {0xF0, 'C', '0', '2', ' ', '1'});
    ExpectLine(f.panel, 0, " C02{308}12.50Sec   ");
    const char* ring[] = {" V01 ", " A01 ", "AT01 ", "AQ01 ", "00.00"};
    for (const char* want : ring) {
        f.Press(panel::kKeySelect);
        EXPECT_EQ(Cells(f.panel, 0, 5, 9), want);
    }
    ExpectLine(f.panel, 0, " C02{308}00.00Sec   ");
    EXPECT_EQ(f.panel.m_nPanelCursor, 5);
    f.Press(panel::kKeyUp); // 10.00
    f.Press(panel::kKeyOk);
    EXPECT_NEAR(k->m_fFixedTime, 10.0f, 1e-4);

    for (int base = 0; base <= 2; ++base) {
        SourceFixture g;
        AddTimer(g.prog, "B001", 1, base, 5.0f);
        AddEnabledScreen(g.prog, {{0xF0, 'T', '0', '1', ' ', '1'}});
        g.StartSimulation();
        g.OpenFirstField();
        g.Press(panel::kKeySelect, 5);
        const char* forms[] = {"00.00", "000.0", "0000 "};
        EXPECT_EQ(Cells(g.panel, 0, 5, 9), forms[base]) << "time base " << base;
    }
}

// A block's name on a timer's line, and on a data register's (where it stands from column 7), is linked as it
// stands: no mark, the edit closes and the parameter's input takes the block's output.
TEST(PanelHmiSources, BlockNamesAreLinkedAsTheyStand) {
    {
        SourceFixture f;
        AddTimer(f.prog, "B001", 1, 0, 5.0f);
        AddTimer(f.prog, "B002", 2, 0, 1.0f);
        OpenLine(f, {0xF0, 'T', '0', '1', ' ', '1'});
        f.Press(panel::kKeySelect, 5);
        ASSERT_EQ(Cells(f.panel, 0, 5, 9), "B002 ");
        f.Press(panel::kKeyOk);
        EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
        EXPECT_EQ(InputPin(f.prog, "B001", "2")->m_strConnection, "B002");
    }
    {
        SourceFixture f;
        AddTimer(f.prog, "B002", 2, 0, 1.0f);
        AddRegisterWithPin(f.prog, "B003", 1, 7);
        OpenLine(f, {0xF0, 'D', '0', '1', ' ', '1'});
        f.Press(panel::kKeySelect);
        EXPECT_EQ(Cells(f.panel, 0, 6, 11), "  V01 ");
        f.Press(panel::kKeySelect, 4);
        ASSERT_EQ(Cells(f.panel, 0, 6, 11), " B002 ");
        f.Press(panel::kKeyOk);
        EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
        EXPECT_EQ(InputPin(f.prog, "B003", "2")->m_strConnection, "B002");
    }
}

// The parameters fed by a source take its value, each in its own unit; unsourced ones keep theirs.
TEST(PanelHmiSources, ApplySourcedParameters) {
    SourceFixture f;
    CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
    t->m_nMode = 6, t->m_nTimeBase1 = 1, t->m_nTimeBase2 = 2, t->m_fPreset1 = 3.0f, t->m_fPreset2 = 4.0f;
    CTimer* t5 = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B002"));
    t5->m_nMode = 5, t5->m_nTimeBase1 = 0, t5->m_fPreset1 = 9.0f;
    CCounter* k7 = static_cast<CCounter*>(AddBlock(f.prog, BlockType::Counter, "B003"));
    k7->m_nMode = 7, k7->m_nLower = 5, k7->m_nUpper = 6;
    CCounter* k0 = static_cast<CCounter*>(AddBlock(f.prog, BlockType::Counter, "B004"));
    k0->m_nPreset = 10;
    CAnalogCompare* g = static_cast<CAnalogCompare*>(AddBlock(f.prog, BlockType::Comparator, "B005"));
    g->m_nMode = 1;
    CCounter* k7free = static_cast<CCounter*>(AddBlock(f.prog, BlockType::Counter, "B009"));
    k7free->m_nMode = 7, k7free->m_nLower = 3, k7free->m_nUpper = 4, k7free->m_fFixedTime = 0.5f;
    f.host.values = {{{"B001", 2}, 123}, {{"B001", 3}, 45}, {{"B002", 3}, 250}, {{"B003", 3}, 150},
                     {{"B003", 4}, 88},  {{"B003", 5}, 77}, {{"B004", 4}, 99},  {{"B005", 4}, 320}};
    // A comparator whose reference has no source: its running reference takes the reference as set (here
    // changed after the run began).
    CAnalogCompare* g2 = static_cast<CAnalogCompare*>(AddBlock(f.prog, BlockType::Comparator, "B008"));
    g2->m_nMode = 3, g2->m_fRefValue = 6.5f, g2->m_fCurRef = 2.0f;
    CRTC* dates = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B006"));
    dates->m_nMode = 2, dates->m_strOnYear = "24", dates->m_nOffMonth = 11;
    CRTC* daily = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B007"));
    daily->m_nOnHour = 7, daily->m_nOffMinute = 30;
    f.panel.ApplySourcedParameters();
    EXPECT_EQ(dates->m_run.m_strOnYear, "24");
    EXPECT_EQ(dates->m_run.m_nOffMonth, 11);
    EXPECT_EQ(daily->m_run.m_nOnHour, 7);
    EXPECT_EQ(daily->m_run.m_nOffMinute, 30);
    EXPECT_NEAR(t->m_fPreset1, 12.3f, 1e-4);
    EXPECT_NEAR(t->m_fRunPreset1, 12.3f, 1e-4);
    EXPECT_NEAR(t->m_fPreset2, 45.0f, 1e-4);
    EXPECT_NEAR(t->m_fRunPreset2, 45.0f, 1e-4);
    EXPECT_NEAR(t5->m_fPreset1, 2.5f, 1e-4); // mode 5: the preset's pin is 3
    EXPECT_NEAR(k7->m_fFixedTime, 1.5f, 1e-4);
    EXPECT_EQ(k7->m_nUpper, 88); // pin 4, the upper value
    EXPECT_EQ(k7->m_nRunUpper, 88);
    EXPECT_EQ(k7->m_nLower, 77); // pin 5, the lower value
    EXPECT_EQ(k7->m_nRunLower, 77);
    // Without sources the values are kept, and the running copies take them.
    EXPECT_EQ(k7free->m_nUpper, 4);
    EXPECT_EQ(k7free->m_nRunUpper, 4);
    EXPECT_EQ(k7free->m_nLower, 3);
    EXPECT_EQ(k7free->m_nRunLower, 3);
    EXPECT_NEAR(k7free->m_fRunFixedTime, 0.5f, 1e-4);
    EXPECT_EQ(k0->m_nPreset, 99);
    EXPECT_EQ(k0->m_nRunPreset, 99);
    EXPECT_NEAR(g->m_fRefValue, 3.2f, 1e-4);
    EXPECT_NEAR(g->m_fCurRef, 3.2f, 1e-4);
    EXPECT_NEAR(g2->m_fRefValue, 6.5f, 1e-4);
    EXPECT_NEAR(g2->m_fCurRef, 6.5f, 1e-4);
}

// A data register's value on its HMI line steps by the register field rule: the sign, and digits that keep the
// value within the register's range.
TEST(PanelHmiSources, RegisterValueStaysInRange) {
    for (int bSigned = 0; bSigned <= 1; ++bSigned) {
        SourceFixture f;
        f.prog.m_bSignedValues = bSigned;
        CDR* dr = AddRegisterWithPin(f.prog, "B001", 1, bSigned ? 12 : 65535);
        OpenLine(f, {0xF0, 'D', '0', '1', ' ', '1'});
        if (bSigned) {
            ASSERT_EQ(f.panel.m_nPanelCursor, 6); // the sign cell
            f.Press(panel::kKeyUp);                // negative, the digits cleared
            EXPECT_EQ(Cells(f.panel, 0, 6, 11), "-00000");
            f.Press(panel::kKeyRight, 5);
            f.Press(panel::kKeyUp, 3);
            EXPECT_EQ(Cells(f.panel, 0, 6, 11), "-00003");
            f.Press(panel::kKeyOk);
            EXPECT_EQ(dr->m_nPreset, -3);
        } else {
            ASSERT_EQ(f.panel.m_nPanelCursor, 7);
            f.Press(panel::kKeyUp); // 75535 would pass 65535: the digit becomes 0
            EXPECT_EQ(Cells(f.panel, 0, 7, 11), "05535");
            f.Press(panel::kKeyDown); // 0 -> the largest the limit allows
            EXPECT_EQ(Cells(f.panel, 0, 7, 11), "65535");
            f.Press(panel::kKeyOk);
            EXPECT_EQ(dr->m_nPreset, 65535);
        }
        EXPECT_EQ(f.host.unlinked.size(), 1u);
    }
}

// The sign of -32768 turned off on the register's HMI line shows 32768; OK stores the highest value the
// signed register holds.
TEST(PanelHmiSources, SignTurnedOffTheLowestRegisterValueCommitsTheHighest) {
    SourceFixture f;
    f.prog.m_bSignedValues = 1;
    CDR* dr = AddRegisterWithPin(f.prog, "B001", 1, -32768);
    OpenLine(f, {0xF0, 'D', '0', '1', ' ', '1'});
    ASSERT_EQ(f.panel.m_nPanelCursor, 6); // the sign cell
    f.Press(panel::kKeyUp);               // the minus goes, the digits stay
    EXPECT_EQ(Cells(f.panel, 0, 6, 11), " 32768");
    f.Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
    EXPECT_EQ(dr->m_nPreset, 32767);
}

// The comparator's and the analog output's lines: their constants are stored (and unlink the pin), an analog
// output's digits keep within its limit (20.00 mA stored as a quarter), and a comparator's value takes a source.
TEST(PanelHmiSources, ComparatorAndAnalogOutputLines) {
    {
        SourceFixture f;
        CAnalogCompare* g = static_cast<CAnalogCompare*>(AddBlock(f.prog, BlockType::Comparator, "B001"));
        g->m_nBlockNo = 3;
        g->m_fPreValue1 = 1.25f; // the constant, which the running program also works with
        g->m_fCurValue1 = 1.25f;
        // The reference as set was changed while the program ran: the commit's refresh of the running values
        // brings it into use.
        g->m_fRefValue = 4.5f;
        g->m_fCurRef = 2.0f;
        AddPin(f.prog, g, "2", 0);
        OpenLine(f, {0xF0, 'G', '0', '3', ' ', '1'});
        EXPECT_EQ(Cells(f.panel, 0, 5, 9), "01.25");
        f.Press(panel::kKeyRight); // column 6
        f.Press(panel::kKeyRight); // the point is passed over: column 8
        EXPECT_EQ(f.panel.m_nPanelCursor, 8);
        f.Press(panel::kKeyUp);
        f.Press(panel::kKeyOk);
        EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
        EXPECT_NEAR(g->m_fPreValue1, 1.35f, 1e-4);
        EXPECT_NEAR(g->m_fCurRef, 4.5f, 1e-4);
        ASSERT_EQ(f.host.unlinked.size(), 1u);
        EXPECT_EQ(f.host.unlinked[0].second, 2);
        f.Press(panel::kKeySelect);
        f.Press(panel::kKeySelect); // V01
        f.Press(panel::kKeyOk);
        EXPECT_EQ(InputPin(f.prog, "B001", "2")->m_strConnection, "V01");
    }
    {
        SourceFixture f;
        CAQ* q = static_cast<CAQ*>(AddBlock(f.prog, BlockType::AnalogOutput, "AQ02"));
        q->m_nParam = 250;
        AddPin(f.prog, q, "1", 0);
        f.prog.m_aqModes[1] = 1; // a current output
        OpenLine(f, {0xF0, 'O', '0', '2', ' ', '1'});
        ASSERT_EQ(f.panel.m_nPanelCursor, 6);
        EXPECT_EQ(Cells(f.panel, 0, 6, 10), "10.00");
        f.Press(panel::kKeyUp); // 20.00
        f.Press(panel::kKeyRight);
        f.Press(panel::kKeyUp); // 21.00 would pass 20.00: the digit becomes 0
        EXPECT_EQ(Cells(f.panel, 0, 6, 10), "20.00");
        f.Press(panel::kKeyLeft);
        f.Press(panel::kKeyUp); // 30.00 would pass it too: 00.00
        EXPECT_EQ(Cells(f.panel, 0, 6, 10), "00.00");
        f.Press(panel::kKeyDown); // 0 -> 9 is too much: the limit's first digit
        EXPECT_EQ(Cells(f.panel, 0, 6, 10), "20.00");
        f.Press(panel::kKeyOk);
        EXPECT_EQ(q->m_nParam, 500);
        ASSERT_EQ(f.host.unlinked.size(), 1u);
        EXPECT_EQ(f.host.unlinked[0].second, 1);
    }
}

// The brand word decides whether Select in a value edit cycles the source: the builds whose word is "Dravik"
// or "Pellam", letter for letter, keep the field as it is. "DRAVIK", this build's word, is not "Dravik".
TEST(PanelHmiSources, BrandWordKeepsTheSourceUnderSelect) {
    const struct {
        const char* word;
        int match;
    } words[] = {{"Dravik", 1}, {"Pellam", 1}, {"DRAVIK", 0},  {"PELLAM", 0}, {"pellam", 0},
                 {"QZR", 0},    {"", 0},       {"DravikS", 0}, {"OSTRA", 0}};
    for (const auto& w : words)
        EXPECT_EQ(CPanelEmulator::BrandWordMatch(w.word), w.match) << w.word;

    for (int match : {0, 1}) {
        SourceFixture f;
        f.panel.m_bBrandWordMatch = match;
        AddTimer(f.prog, "B001", 1, 0, 5.0f);
        OpenLine(f, {0xF0, 'T', '0', '1', ' ', '1'});
        ASSERT_EQ(Cells(f.panel, 0, 5, 9), "05.00");
        f.Press(panel::kKeySelect);
        EXPECT_EQ(Cells(f.panel, 0, 5, 9), match ? "05.00" : " V01 ") << "match " << match;
        EXPECT_EQ(f.panel.m_bHmiValueEdit, 1);
    }
}

// The value edit of a data register's or an analog output's line whose value is fed by an operand opens on the
// operand while the simulation runs (the line showed a value, not the operand), so OK without a change keeps
// the link instead of storing the digits shown as a constant and unlinking the pin.
TEST(PanelHmiSources, RegisterAndOutputLinesKeepTheirSourceThroughOk) {
    struct Case {
        const char* what;
        BlockType type;
        const char* symbol;
        char kind;
        int pin;
    };
    const Case cases[] = {{"data register", BlockType::DataRegister, "B001", 'D', 2},
                          {"analog output", BlockType::AnalogOutput, "AQ01", 'O', 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SourceFixture f;
        CItemBase* b = AddBlock(f.prog, c.type, c.symbol);
        if (c.type == BlockType::DataRegister) {
            static_cast<CDR*>(b)->m_nDrNo = 1;
            static_cast<CDR*>(b)->m_nPreset = 123;
        }
        AddPin(f.prog, b, "0", 1);
        AddInputPin(f.prog, b, c.pin, "V01");
        f.host.values[{c.symbol, c.pin}] = 42;
        OpenLine(f, {0xF0, static_cast<unsigned char>(c.kind), '0', '1', ' ', '1'});
        f.Press(panel::kKeyOk);
        EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
        const PinRecord* in = InputPin(f.prog, c.symbol, std::to_string(c.pin).c_str());
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->m_strConnection, "V01");
    }
}
