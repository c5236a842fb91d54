// The source of a parameter field: Select cycles a value field between a constant and the operands V, A, AT,
// AQ and the function blocks' outputs; Up and Down step the operand's number or block name; OK links the
// parameter pin to the source in the program (making a missing V, Ai, AT or AQ block) or stores a constant.
#include "PanelTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

class PanelSources : public ::testing::Test {
protected:
    PanelFixture f;

    CTimer* Timer(const char* symbol, int no, int mode = 0, int base = 0) {
        CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, symbol));
        t->m_nTimerNo = no;
        t->m_nMode = mode;
        t->m_nTimeBase1 = base;
        AddPin(f.prog, t, "0", 1);
        AddPin(f.prog, t, "1", 1);
        AddPin(f.prog, t, "1", 0);
        AddPin(f.prog, t, "2", 0);
        AddPin(f.prog, t, "3", 0);
        return t;
    }
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i)
            f.panel.PressKey(key);
    }
    // Counter B001 (C01) with its output and its preset's pin 4.
    CCounter* PresetCounter() {
        CCounter* c = static_cast<CCounter*>(AddBlock(f.prog, BlockType::Counter, "B001"));
        c->m_nCounterNo = 1;
        AddPin(f.prog, c, "0", 1);
        AddPin(f.prog, c, "4", 0);
        return c;
    }
    // An AND block B003; the id of its output pin.
    int AndOutput() { return AddPin(f.prog, AddBlock(f.prog, BlockType::And, "B003"), "0", 1); }
    // The parameter page of the first block, in Key Pad mode.
    void OpenPage() {
        f.panel.EnterKeyPad();
        f.panel.OpenParameterList();
    }
};

} // namespace

// Select on a timer's preset walks constant -> V01 -> A01 -> AT01 -> AQ01 -> (block names) -> constant, with the
// cursor on the operand's last digit and on the constant's first cell; the constant has the field's time base.
TEST_F(PanelSources, CycleOrderOnATimerField) {
    struct Case {
        int base;
        bool blocks;          // B002 (an AND) and B003 (a timer in mode 6) in the program
        std::vector<std::string> fields; // after each Select, from 12.34 shown
    };
    const Case cases[] = {
        {0, false, {" V01", " A01", "AT01", "AQ01", "00.00", " V01"}},
        {1, false, {" V01", " A01", "AT01", "AQ01", "000.0"}},
        {2, false, {" V01", " A01", "AT01", "AQ01", "0000 "}},
        {0, true, {" V01", " A01", "AT01", "AQ01", "B002 ", "00.00"}},
    };
    for (const Case& c : cases) {
        PanelFixture g;
        CTimer* t = static_cast<CTimer*>(AddBlock(g.prog, BlockType::Timer, "B001"));
        t->m_nTimeBase1 = c.base;
        if (c.blocks) {
            AddBlock(g.prog, BlockType::And, "B002");
            static_cast<CTimer*>(AddBlock(g.prog, BlockType::Timer, "B003"))->m_nMode = 6;
        }
        g.panel.m_pPanelBlock = t;
        g.panel.BuildBlockNameLists();
        PutField(g.panel, 36, "12.34");
        g.panel.m_nPanelCursor = 36;
        for (size_t i = 0; i < c.fields.size(); ++i) {
            g.panel.m_nPanelCursor = g.panel.CycleFieldSource(36, 5);
            const std::string& want = c.fields[i];
            EXPECT_EQ(FieldText(g.panel, 36, 5), want + std::string(5 - want.size(), ' '))
                << "base " << c.base << " step " << i;
            const bool constant = want[0] >= '0' && want[0] <= '9';
            if (want[0] != 'B') {
                EXPECT_EQ(g.panel.m_nPanelCursor, constant ? 36 : 39) << "base " << c.base << " step " << i;
            }
        }
    }
}

// The block-name list: function blocks by number, without the block shown; a timer in mode 6 also gives its
// second output ('b'), the next Select after it gives the constant.
TEST_F(PanelSources, BlockNamesAndSecondOutputs) {
    CTimer* shown = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B004"));
    static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B007"))->m_nMode = 6;
    AddBlock(f.prog, BlockType::Or, "B002");
    AddBlock(f.prog, BlockType::Input, "I01");
    AddBlock(f.prog, BlockType::Low, "Low01");
    AddBlock(f.prog, BlockType::AddSub, "B010");
    f.panel.m_pPanelBlock = shown;
    f.panel.BuildBlockNameLists();
    EXPECT_EQ(f.panel.m_blockNameList, (std::vector<CString>{"B002", "B007", "B010"}));
    EXPECT_EQ(f.panel.m_secondOutputBlocks, (std::vector<CString>{"B007"}));

    PutField(f.panel, 36, "B007 ");
    f.panel.m_nPanelCursor = 39;
    EXPECT_EQ(f.panel.CycleFieldSource(36, 5), 39);
    EXPECT_EQ(FieldText(f.panel, 36, 5), "b007 ");
    EXPECT_EQ(f.panel.CycleFieldSource(36, 5), 36);
    EXPECT_EQ(FieldText(f.panel, 36, 5), "00.00");
    PutField(f.panel, 36, "B002 ");
    f.panel.CycleFieldSource(36, 5);
    EXPECT_EQ(FieldText(f.panel, 36, 5), "00.00") << "a block without a second output goes back to the constant";
}

// Up and Down on an operand: the number rings of each kind and the block-name list.
TEST_F(PanelSources, StepFieldOperandTable) {
    struct Case {
        const char* field; // at cells 36-39
        int cursor;        // cell
        int up;
        const char* want;
    };
    const Case cases[] = {
        {" I0C", 39, 1, " I01"}, {" I01", 39, 0, " I0C"}, {" M3F", 38, 1, " M0F"}, {" M05", 38, 0, " M35"},
        {"DRF0", 38, 1, "DR01"}, {"DRE5", 38, 1, "DRF0"}, {"DR05", 38, 0, "DRF0"}, {"DR10", 38, 0, "DR01"},
        {" V08", 39, 1, " V01"}, {" V01", 39, 0, " V08"}, {" V01", 39, 1, " V02"}, {" A02", 38, 1, " A02"},
        {"AT04", 39, 1, "AT01"}, {"AQ01", 39, 0, "AQ04"}, {" T1F", 38, 1, " T0F"}, {" C01", 39, 0, " C0F"},
        {"B003", 39, 1, "B001"}, {"B003", 39, 0, "B002"}, {"B001", 37, 0, "B003"}, {"B009", 39, 1, "B009"},
        {"b003", 39, 1, "b003"}, {"  12", 39, 1, "  12"},
    };
    for (const Case& c : cases) {
        PanelFixture g;
        g.panel.m_blockNameList = {"B001", "B002", "B003"};
        PutField(g.panel, 36, c.field);
        g.panel.m_nPanelCursor = c.cursor;
        g.panel.StepFieldOperand(c.up);
        EXPECT_EQ(FieldText(g.panel, 36, 4), c.want) << c.field << " cursor " << c.cursor << " up " << c.up;
        EXPECT_EQ(g.panel.m_nPanelCursor, c.cursor);
    }
    // Two-letter kinds off the four-cell grid (the data register field starts at cell 39) keep their kind.
    PanelFixture g;
    PutField(g.panel, 39, "AT04");
    g.panel.m_nPanelCursor = 42;
    g.panel.StepFieldOperand(1);
    EXPECT_EQ(FieldText(g.panel, 39, 4), "AT01");
}

TEST_F(PanelSources, OperandDefinedAndLetters) {
    Timer("B001", 1, 6)->m_nTimerNo2 = 5;
    AddBlock(f.prog, BlockType::Counter, "B002");
    static_cast<CCounter*>(f.prog.m_blockList.m_blocks.back())->m_nCounterNo = 3;
    AddBlock(f.prog, BlockType::And, "B004");
    struct Case {
        int kind, number, want;
    };
    const Case cases[] = {{3, 7, 1},  {33, 99, 1}, {37, 1, 1},  {38, 4, 1}, {20, 1, 1},  {20, 5, 1}, {20, 2, 0},
                          {21, 3, 1}, {21, 1, 0},  {39, 1, 0},  {55, 4, 0}, {55, 9, 0},  {56, 1, 0}, {56, 4, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(f.panel.IsOperandDefined(c.kind, c.number), c.want) << c.kind << " " << c.number;
    const std::pair<char, int> letters[] = {{'T', 37}, {'Q', 38}, {'A', 3}, {'V', 33}, {'B', 55}, {'b', 56}, {'C', -1}, {'0', -1}};
    for (auto [ch, kind] : letters) {
        EXPECT_EQ(CPanelEmulator::SourceKindFromGlyph(panel::GlyphFromChar(ch)), kind) << ch;
        EXPECT_EQ(CPanelEmulator::IsSourceLetterGlyph(panel::GlyphFromChar(ch)), kind >= 0 ? 1 : 0) << ch;
    }
}

// SetInputSource: a missing operand block is made with its output pin; block outputs by name, first or second;
// a timer by its second number; an input without a pin record is left alone.
TEST_F(PanelSources, SetInputSourceLinksThePin) {
    CTimer* t = Timer("B001", 1);
    CTimer* two = Timer("B005", 2, 6);
    two->m_nTimerNo2 = 7;
    const int b5first = FindPin(f.prog, "B005", "0", 1)->m_nPinId;
    const int b5second = FindPin(f.prog, "B005", "1", 1)->m_nPinId;

    f.panel.SetInputSource(t, 2, 3, 4);
    const CItemBase* ai = nullptr;
    for (const CItemBase* b : f.prog.m_blockList.m_blocks)
        if (b->m_strSymbol == "Ai04")
            ai = b;
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->m_nType, 3);
    const PinRecord* aiOut = FindPin(f.prog, "Ai04", "0", 1);
    ASSERT_NE(aiOut, nullptr);
    const PinRecord* in = FindPin(f.prog, "B001", "2", 0);
    EXPECT_EQ(in->m_strConnection, "Ai04");
    EXPECT_EQ(in->m_nSourceId, aiOut->m_nPinId);
    EXPECT_EQ(in->m_bConnected, 1);
    const int blocks = f.prog.m_blockList.Size();
    f.panel.SetInputSource(t, 3, 3, 4);
    EXPECT_EQ(f.prog.m_blockList.Size(), blocks) << "a second use makes no second Ai04";

    struct Case {
        int kind, number;
        const char* source;
        int sourceId;
    };
    const Case cases[] = {{55, 5, "B005", b5first}, {56, 5, "B005", b5second}, {20, 7, "B005", b5second},
                          {20, 2, "B005", b5first}};
    for (const Case& c : cases) {
        f.panel.SetInputSource(t, 2, c.kind, c.number);
        in = FindPin(f.prog, "B001", "2", 0);
        EXPECT_EQ(in->m_strConnection, c.source) << c.kind << " " << c.number;
        EXPECT_EQ(in->m_nSourceId, c.sourceId) << c.kind << " " << c.number;
    }
    // A source that is not there leaves the input without a link.
    f.panel.SetInputSource(t, 2, 55, 99);
    in = FindPin(f.prog, "B001", "2", 0);
    EXPECT_EQ(in->m_nSourceId, -1);
    EXPECT_EQ(in->m_strConnection, "");
    const size_t unlinks = f.host.unlinked.size();
    f.panel.SetInputSource(t, 9, 33, 1);
    EXPECT_EQ(f.host.unlinked.size(), unlinks + 1);
    for (const CItemBase* b : f.prog.m_blockList.m_blocks)
        EXPECT_NE(b->m_strSymbol, "V01") << "no operand block for a pin that does not exist";
}

// The keys: Select opens the preset, Select again shows V01, Up steps it to V02, OK links the preset pin to a
// new V02 block and the page shows the operand; Select on the operand's field and Select again (A01) and Down
// (A08) with OK relinks; cycling on to the constant and OK stores it and removes the link.
TEST_F(PanelSources, KeysLinkThePresetToAnOperand) {
    CTimer* t = Timer("B001", 1);
    t->m_fPreset1 = 12.34f;
    OpenPage();
    ASSERT_EQ(f.panel.m_pPanelBlock, t);
    Press(panel::kKeyDown); // from the name to the preset
    Press(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 2);
    Press(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelCursor, 39);
    Press(panel::kKeyUp);
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    const PinRecord* in = FindPin(f.prog, "B001", "2", 0);
    ASSERT_NE(FindPin(f.prog, "V02", "0", 1), nullptr);
    EXPECT_EQ(in->m_strConnection, "V02");
    EXPECT_EQ(in->m_nSourceId, FindPin(f.prog, "V02", "0", 1)->m_nPinId);
    EXPECT_EQ(FieldText(f.panel, 36, 4), " V02");
    EXPECT_EQ(f.panel.m_bKeypadEdited, 1);
    EXPECT_NEAR(t->m_fPreset1, 12.34f, 1e-4) << "the constant is kept for when the link goes";

    Press(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 2) << "a field showing an operand opens too";
    EXPECT_EQ(f.panel.m_nPanelCursor, 39);
    Press(panel::kKeySelect); // A01
    Press(panel::kKeyDown);   // A08
    Press(panel::kKeyOk);
    in = FindPin(f.prog, "B001", "2", 0);
    EXPECT_EQ(in->m_strConnection, "Ai08");
    ASSERT_NE(FindPin(f.prog, "Ai08", "0", 1), nullptr);
    EXPECT_EQ(in->m_nSourceId, FindPin(f.prog, "Ai08", "0", 1)->m_nPinId);

    Press(panel::kKeySelect);
    Press(panel::kKeySelect, 3); // AT01, AQ01, the constant (no other function block)
    EXPECT_EQ(FieldText(f.panel, 36, 5), "00.00");
    EXPECT_EQ(f.panel.m_nPanelCursor, 36);
    Press(panel::kKeyUp);
    const size_t unlinks = f.host.unlinked.size();
    Press(panel::kKeyOk);
    EXPECT_NEAR(t->m_fPreset1, 10.0f, 1e-4);
    ASSERT_EQ(f.host.unlinked.size(), unlinks + 1);
    EXPECT_EQ(f.host.unlinked.back().second, 2);
}

// A block output on a counter's preset is refused: the counter checks a block's name too, and no block output
// is a source it may name; OK leaves the 'x' mark and the field open. Back drops a cycled source.
TEST_F(PanelSources, CounterPresetFromABlockIsRefusedAndBackDrops) {
    CCounter* c = PresetCounter();
    const int andOut = AndOutput();
    OpenPage();
    ASSERT_EQ(f.panel.m_pPanelBlock, c);
    Press(panel::kKeyDown); // from the name to the preset
    Press(panel::kKeySelect);
    Press(panel::kKeySelect); // V01
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(FindPin(f.prog, "B001", "4", 0)->m_strConnection, "");
    Press(panel::kKeySelect);
    Press(panel::kKeySelect, 5); // V01, A01, AT01, AQ01, B003
    EXPECT_EQ(FieldText(f.panel, 36, 4), "B003");
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 2) << "the field stays open";
    EXPECT_EQ(f.panel.m_lcd.At(38), panel::GlyphFromChar('x'));
    const PinRecord* in = FindPin(f.prog, "B001", "4", 0);
    EXPECT_EQ(in->m_strConnection, "");
    EXPECT_NE(in->m_nSourceId, andOut);
    EXPECT_TRUE(f.host.unlinked.empty());
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(FindPin(f.prog, "B001", "4", 0)->m_strConnection, "");
}

// A Low block of the sheet ("Low001", type 15) is no name a four-cell field can show: the cycle goes from AQ01
// to the first function block, B003, and on to the constant. Listed (it sorts first by its digits), its six
// characters would leave the field blank, a field that Select never turns again and OK stores as 0.
TEST_F(PanelSources, LowBlockIsNotAmongTheFieldsBlockNames) {
    CCounter* c = PresetCounter();
    c->m_nPreset = 25;
    AddPin(f.prog, AddBlock(f.prog, BlockType::Low, "Low001"), "0", 1);
    const int andOut = AndOutput();
    OpenPage();
    ASSERT_EQ(f.panel.m_pPanelBlock, c);
    Press(panel::kKeyDown); // from the name to the preset
    Press(panel::kKeySelect);
    Press(panel::kKeySelect, 5); // V01, A01, AT01, AQ01, B003
    EXPECT_EQ(FieldText(f.panel, 36, 4), "B003");
    Press(panel::kKeySelect);
    EXPECT_EQ(FieldText(f.panel, 36, 6), "000000");
    Press(panel::kKeySelect, 5); // round again to B003
    EXPECT_EQ(FieldText(f.panel, 36, 4), "B003");
    Press(panel::kKeyOk); // a block output is no source of a counter: refused, nothing stored
    EXPECT_EQ(f.panel.m_nPanelEditMode, 2);
    EXPECT_NE(FindPin(f.prog, "B001", "4", 0)->m_nSourceId, andOut);
    EXPECT_EQ(c->m_nPreset, 25);
}
// OK on the name of an HMI, PWM, shift register or data link coil (cells 38 and 40 of the program-editing
// screen) opens its parameter page on its first field; while simulating the link poll stops on the way in, and
// Back returns to the coil's screen with the cursor on its name and sets timer 6 again at 400 ms, linked or not.
TEST_F(PanelSources, CoilParameterPagesOpenFromProgramEditing) {
    struct Case {
        BlockType type;
        const char* symbol;
        int cell; // OK on it
        int cursor;
        bool simulating;
    };
    const Case cases[] = {{BlockType::Hmi, "H01", 38, 22, true},   {BlockType::Pwm, "P01", 40, 39, false},
                          {BlockType::Shift, "S01", 38, 38, true}, {BlockType::DataLink, "L01", 40, 22, false}};
    for (const Case& c : cases) {
        PanelFixture g;
        CItemBase* coil = AddBlock(g.prog, c.type, c.symbol);
        g.panel.EnterKeyPad();
        g.panel.OpenProgramEditing();
        ASSERT_EQ(g.panel.m_nPanelMenu, 1);
        g.panel.m_pPanelBlock = coil;
        g.panel.ShowProgramBlock(coil);
        g.panel.m_nPanelCursor = c.cell;
        g.panel.m_nPanelCursorGlyph = g.panel.m_lcd.At(c.cell);
        g.modes.bSimulation = c.simulating;
        g.modes.bLinked = c.simulating;
        g.host.killed.clear();
        g.panel.PressKey(panel::kKeyOk);
        EXPECT_EQ(g.panel.m_nPanelMenu, 2) << c.symbol;
        EXPECT_EQ(g.panel.m_bPanelSubPage, 1) << c.symbol;
        EXPECT_EQ(g.panel.m_pPanelBlock, coil) << c.symbol;
        EXPECT_EQ(g.panel.m_nPanelCursor, c.cursor) << c.symbol;
        const bool pollKilled = std::find(g.host.killed.begin(), g.host.killed.end(), kTimerPanelLinkPoll) != g.host.killed.end();
        EXPECT_EQ(pollKilled, c.simulating) << c.symbol;
        g.host.timers.clear();
        g.panel.PressKey(panel::kKeyBack);
        EXPECT_EQ(g.panel.m_nPanelMenu, 1) << c.symbol;
        EXPECT_EQ(g.panel.m_bPanelSubPage, 0) << c.symbol;
        EXPECT_EQ(g.panel.m_pPanelBlock, coil) << c.symbol;
        EXPECT_EQ(g.panel.m_nPanelCursor, 38) << c.symbol;
        ASSERT_EQ(g.host.timers.count(kTimerPanelLinkPoll), 1u) << c.symbol;
        EXPECT_EQ(g.host.timers[kTimerPanelLinkPoll], 400) << c.symbol;
        g.panel.EndProgramEditing();
    }
    // A plain output's name steps its kind: OK there opens no page.
    PanelFixture g;
    g.panel.EnterKeyPad();
    g.panel.OpenProgramEditing();
    g.panel.m_nPanelCursor = 38;
    g.panel.m_nPanelCursorGlyph = g.panel.m_lcd.At(38);
    g.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(g.panel.m_nPanelMenu, 1);
}

// Left and Right on an operand follow the timer's rows as on a number: along the two hex digits, or the three
// digits of a block name, never onto the letter; Right from the last digit with the blank cell 40 after it
// goes on to the unit (41), Left from the unit back over the blank.
TEST_F(PanelSources, LeftRightOnTheOperandFollowTheTimersRows) {
    CTimer* t = Timer("B001", 1);
    AddBlock(f.prog, BlockType::And, "B003");
    OpenPage();
    ASSERT_EQ(f.panel.m_pPanelBlock, t);
    Press(panel::kKeyDown); // from the name to the preset
    Press(panel::kKeySelect);
    Press(panel::kKeySelect); // V01
    struct Step {
        int key;
        int cursor;
    };
    const Step onV[] = {{panel::kKeyLeft, 38},
                        {panel::kKeyLeft, 38},
                        {panel::kKeyRight, 39},
                        {panel::kKeyRight, 41},
                        {panel::kKeyLeft, 39}};
    for (const Step& s : onV) {
        Press(s.key);
        EXPECT_EQ(f.panel.m_nPanelCursor, s.cursor) << "V01";
    }
    Press(panel::kKeySelect, 4); // A01, AT01, AQ01, B003
    EXPECT_EQ(FieldText(f.panel, 36, 4), "B003");
    const Step onB[] = {{panel::kKeyLeft, 38}, {panel::kKeyLeft, 37}, {panel::kKeyLeft, 37}, {panel::kKeyRight, 38}};
    for (const Step& s : onB) {
        Press(s.key);
        EXPECT_EQ(f.panel.m_nPanelCursor, s.cursor) << "B003";
    }
    EXPECT_EQ(FieldText(f.panel, 36, 4), "B003") << "the cursor's glyph is put back on every move";
}

// A constant typed over an operand chosen on the keys unlinks the parameter's pin as it does one linked on
// the sheet: the pin names no source any more, the page shows the constant, and the next look at the page
// does not bring the operand back. Each page's own value: the timer's preset, the counter's preset, the PID's
// set value, the data register's value, the comparator's and the add/subtract block's first values.
TEST_F(PanelSources, ConstantOverAnOperandChosenOnTheKeysUnlinksThePin) {
    struct Case {
        const char* what;
        BlockType type;
        const char* pin;
        int cell, width;   // the value's cells
        const char* shown; // after the constant's first digit went up
        std::function<double(const CItemBase*)> read;
        double want;
    };
    const Case cases[] = {
        {"timer preset", BlockType::Timer, "2", 36, 5, "10.00",
         [](const CItemBase* p) { return double(static_cast<const CTimer*>(p)->m_fPreset1); }, 10.0},
        {"counter preset", BlockType::Counter, "4", 36, 6, "100000",
         [](const CItemBase* p) { return double(static_cast<const CCounter*>(p)->m_nPreset); }, 100000},
        {"pid set value", BlockType::Pid, "2", 21, 5, "10000",
         [](const CItemBase* p) { return double(static_cast<const CPID*>(p)->m_nSV); }, 10000},
        {"data register value", BlockType::DataRegister, "2", 39, 5, "10000",
         [](const CItemBase* p) { return double(static_cast<const CDR*>(p)->m_nPreset); }, 10000},
        {"comparator first value", BlockType::Comparator, "2", 20, 5, "10.00",
         [](const CItemBase* p) { return double(static_cast<const CAnalogCompare*>(p)->m_fPreValue1); },
         10.0},
        {"add/subtract first value", BlockType::AddSub, "2", 21, 5, "10000",
         [](const CItemBase* p) { return double(static_cast<const CArithBlock*>(p)->m_nPreValue1); }, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelFixture g;
        CItemBase* b = AddBlock(g.prog, c.type, "B001");
        AddPin(g.prog, b, "0", 1);
        for (const char* no : {"1", "2", "3", "4"})
            AddPin(g.prog, b, no, 0);
        g.panel.EnterKeyPad();
        g.panel.OpenParameterList();
        ASSERT_EQ(g.panel.m_pPanelBlock, b);
        g.panel.PressKey(panel::kKeyDown); // from the name to the value
        g.panel.PressKey(panel::kKeySelect);
        g.panel.PressKey(panel::kKeySelect); // V01
        g.panel.PressKey(panel::kKeyOk);
        const PinRecord* in = FindPin(g.prog, "B001", c.pin, 0);
        ASSERT_NE(in, nullptr);
        ASSERT_EQ(in->m_strConnection, "V01");

        g.panel.PressKey(panel::kKeySelect);
        for (int i = 0; i < 4; ++i)
            g.panel.PressKey(panel::kKeySelect); // A01, AT01, AQ01, the constant
        g.panel.PressKey(panel::kKeyUp);
        g.panel.PressKey(panel::kKeyOk);
        EXPECT_EQ(g.panel.m_nPanelEditMode, 0);
        EXPECT_NEAR(c.read(b), c.want, 1e-3);
        in = FindPin(g.prog, "B001", c.pin, 0);
        EXPECT_EQ(in->m_strConnection, "");
        EXPECT_EQ(in->m_nSourceId, -1);
        EXPECT_EQ(in->m_bConnected, 0);
        g.panel.m_lcd.Put(g.panel.m_nPanelCursor, g.panel.m_nPanelCursorGlyph);
        EXPECT_EQ(FieldText(g.panel, c.cell, c.width), c.shown);
        g.panel.PressKey(panel::kKeyBack); // the main menu, and the parameter list again
        g.panel.PressKey(panel::kKeyOk);
        ASSERT_EQ(g.panel.m_pPanelBlock, b);
        EXPECT_EQ(FieldText(g.panel, c.cell, c.width), c.shown);
    }
}

// Select again in an open field that no source can feed leaves the field as the keys left it: the clock
// switch's weekday and date digit, the PWM step and the data link's count keep their cells (five cells from the
// line's column 5 cycled as a value would blank the weekday's second letter, the hour and the colon, or write
// " V01 " over "4.02." and over the step and "Ou", and OK would then read the day, the year or the step from
// those cells); the edit stays open and OK stores the value stepped.
TEST_F(PanelSources, SelectInAFieldWithoutASourceLeavesIt) {
    struct Case {
        const char* name;
        std::function<CItemBase*(PanelFixture&)> open; // the page opened from the keys, cursor on its field
        int line;
        std::function<int(const CItemBase*)> stored;
        int expected;
    };
    auto clockSwitch = [](int mode) {
        return [mode](PanelFixture& g) -> CItemBase* {
            CRTC* r = static_cast<CRTC*>(AddBlock(g.prog, BlockType::Rtc, "B003"));
            r->m_nRtcNo = 1;
            r->m_nMode = mode;
            r->m_nOnWeekday = 1, r->m_nOnHour = 8, r->m_nOnMinute = 30;
            r->m_nOffWeekday = 5, r->m_nOffHour = 17, r->m_nOffMinute = 5;
            r->m_strOnYear = "24", r->m_nOnMonth = 2, r->m_nOnDay = 28;
            r->m_strOffYear = "25", r->m_nOffMonth = 12, r->m_nOffDay = 31;
            g.panel.EnterKeyPad();
            g.panel.PressKey(panel::kKeyBack);
            g.panel.PressKey(panel::kKeyDown);
            g.panel.PressKey(panel::kKeyOk); // the parameter list, on the switch's name
            g.panel.PressKey(panel::kKeyDown); // the ON line's first field
            return r;
        };
    };
    const Case cases[] = {
        {"clock switch, weekday", clockSwitch(0), 2,
         [](const CItemBase* p) { return static_cast<const CRTC*>(p)->m_nOnWeekday; }, 2},
        {"clock switch, year", clockSwitch(2), 2,
         [](const CItemBase* p) { return std::atoi(static_cast<const CRTC*>(p)->m_strOnYear.GetString()); }, 34},
        {"PWM step",
         [](PanelFixture& g) -> CItemBase* {
             CItemBase* w = AddBlock(g.prog, BlockType::Pwm, "P01");
             g.panel.EnterKeyPad();
             g.panel.OpenBlockParamPage(w);
             g.panel.PressKey(panel::kKeyUp); // from the width to the step
             return w;
         },
         1, [](const CItemBase* p) { return static_cast<const CPWM*>(p)->m_nStage; }, 1},
        {"data link count",
         [](PanelFixture& g) -> CItemBase* {
             CLink* l = static_cast<CLink*>(AddBlock(g.prog, BlockType::DataLink, "L01"));
             l->m_nParam[0] = 1, l->m_nParam[1] = 2, l->m_nParam[2] = 3, l->m_nParam[4] = 4;
             g.panel.EnterKeyPad();
             g.panel.OpenBlockParamPage(l);
             g.panel.PressKey(panel::kKeyRight); // from the mode to the count
             return l;
         },
         1, [](const CItemBase* p) { return static_cast<const CLink*>(p)->m_nParam[4]; }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture g;
        CItemBase* p = c.open(g);
        ASSERT_EQ(g.panel.m_nPanelMenu, 2);
        ASSERT_EQ(g.panel.m_pPanelBlock, p);
        g.panel.PressKey(panel::kKeySelect);
        ASSERT_EQ(g.panel.m_nPanelEditMode, 2);
        g.panel.PressKey(panel::kKeyUp);
        const int cursor = g.panel.m_nPanelCursor;
        const std::string before = FieldText(g.panel, 16 * c.line, 16);
        g.panel.PressKey(panel::kKeySelect);
        EXPECT_EQ(FieldText(g.panel, 16 * c.line, 16), before);
        EXPECT_EQ(g.panel.m_nPanelCursor, cursor);
        EXPECT_EQ(g.panel.m_nPanelEditMode, 2);
        g.panel.PressKey(panel::kKeyOk);
        EXPECT_EQ(c.stored(p), c.expected);
    }
}

// A timer's preset fed by a function block shows its name ("B003" in cells 36-39). Up and Down step the name
// only from the two cells after the name's first digit (columns 6 and 7); on that first digit (column 5) they
// change nothing, while the time base beside it still turns.
TEST_F(PanelSources, TimerPresetNameStepsOnlyFromItsLastTwoDigits) {
    CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
    t->m_nTimerNo = 1;
    AddPin(f.prog, t, "0", 1);
    AddBlock(f.prog, BlockType::And, "B002");
    AndOutput();
    AddInputPin(f.prog, t, 2, "B003");
    OpenPage();
    ASSERT_EQ(f.panel.m_pPanelBlock, t);
    Press(panel::kKeyUp); // from the name to the preset
    Press(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 2);
    EXPECT_EQ(FieldText(f.panel, 36, 4), "B003");
    Press(panel::kKeyLeft, 3);
    ASSERT_EQ(f.panel.m_nPanelCursor, 37) << "Left stops on the name's first digit";
    Press(panel::kKeyUp);
    EXPECT_EQ(FieldText(f.panel, 36, 4), "B003");
    Press(panel::kKeyDown);
    EXPECT_EQ(FieldText(f.panel, 36, 4), "B003");
    Press(panel::kKeyRight, 2);
    ASSERT_EQ(f.panel.m_nPanelCursor, 39);
    Press(panel::kKeyUp); // the list B002, B003 wraps
    EXPECT_EQ(FieldText(f.panel, 36, 4), "B002");
    Press(panel::kKeyRight); // onto the unit
    ASSERT_EQ(f.panel.m_nPanelCursor, 41);
    Press(panel::kKeyUp);
    EXPECT_EQ(FieldText(f.panel, 41, 3), "Sec");
    EXPECT_EQ(f.panel.m_nPanelFieldKind, 1);
}
