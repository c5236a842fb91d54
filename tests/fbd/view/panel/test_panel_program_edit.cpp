// Program editing from the relay's keys (menu 1): the program-editing screen, the confirmations of OK (open an
// input, connect an operand, a new logic or function block behind an input, Back dropping an edit), Up and Down
// over the fields, coils, actions, modes, functions and operands, and Left and Right walking the diagram.
#include "PanelTestSupport.h"

#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Blocks.h"

#include <algorithm>
#include <memory>

namespace fbd::paneltest {
namespace {

// Counts of the operand pool, in the pool's order: I, Ai, AT, AQ, DR, Q, X, Y, H, HS-I, L, M, N, P, S, T, C,
// clock switches, comparators, Z, AS, MD, PID, MX, AR, MODBUS.
OperandCounts TestCounts() { return {12, 4, 4, 4, 240, 8, 12, 12, 31, 2, 8, 63, 63, 2, 1, 31, 31, 31, 31, 4, 31, 31, 31, 31, 31, 1}; }

class EditHost : public RecordingPanelHost {
public:
    std::unique_ptr<COperandPool> pool = std::make_unique<COperandPool>(TestCounts());
    int aligned = 0;
    int operandPasses = 0;
    const COperandPool* GetPanelOperandPool() override { return pool.get(); }
    void AlignPanelBlockPins(const CItemBase*) override { ++aligned; }
    void CreatePanelOperandBlocks() override { ++operandPasses; }
    std::vector<std::string> numbered;
    void NumberPanelBlock(CItemBase* p) override { numbered.emplace_back((const char*)p->m_strSymbol); }
};

struct EditFixture {
    CFbdProgram prog;
    EditHost host;
    CPanelEmulator panel{prog, host};

    EditFixture() { panel.BuildGlyphMap(); }

    // Keys by letter: O OK, B Back, U Up, D Down, L Left, R Right.
    void Keys(const std::string& keys) {
        for (char k : keys) {
            switch (k) {
                case 'O': panel.OnPanelOkKey(); break;
                case 'B': panel.OnPanelBackKey(); break;
                case 'U': panel.OnPanelUpKey(); break;
                case 'D': panel.OnPanelDownKey(); break;
                case 'L': panel.OnPanelLeftKey(); break;
                case 'R': panel.OnPanelRightKey(); break;
                default: break;
            }
        }
    }
    // Q01 fed by the counter B001 in mode 6, whose first input is a high-speed input.
    void PutHighSpeedCounterBehindQ01() {
        Put(5, "Q01");
        static_cast<CCounter*>(Put(21, "B001"))->m_nMode = 6;
        Connect("Q01", "1", "B001");
    }
    // The main menu, then OK on its first line: program editing on Q01.
    void Open() {
        panel.m_nPanelLevel = 1;
        panel.OnPanelBackKey();
        ASSERT_EQ(panel.m_nPanelLevel, 2);
        panel.OnPanelOkKey();
        ASSERT_EQ(panel.m_nPanelMenu, 1);
    }
    CString Source(const char* block, const char* pin) const {
        for (const PinRecord& p : prog.m_pinTable.m_pins)
            if (p.m_strBlockSymbol == block && p.m_nPinKind == 0 && p.m_strPinNo == pin)
                return p.m_strConnection;
        return "<none>";
    }
    // An input pin, or with bOutput an output pin, of a block of the program.
    const PinRecord* Pin(const char* block, const char* pin, bool bOutput = false) const {
        for (const PinRecord& p : prog.m_pinTable.m_pins)
            if (p.m_strBlockSymbol == block && p.m_strPinNo == pin && (p.m_nPinKind != 0) == bOutput)
                return &p;
        return nullptr;
    }
    std::vector<std::string> Symbols() const {
        std::vector<std::string> s;
        for (const CItemBase* b : prog.m_blockList.m_blocks)
            s.emplace_back((const char*)b->m_strSymbol);
        return s;
    }
    std::string Line(int line) const { return panel.WindowText()[static_cast<size_t>(line)]; }
    std::string Cells(int from, int n) const {
        std::string s;
        for (int c = from; c < from + n; ++c)
            s += panel::CharFromGlyph(panel.m_lcd.At(c));
        return s;
    }
    // A program block with its pins as the keypad stages them, already in the program.
    CItemBase* Put(int type, const char* symbol) {
        CItemBase* b = CreateBlock(type);
        b->m_strSymbol = symbol;
        prog.m_blockList.Add(b);
        const int base = prog.m_pinTable.GetMaxId();
        for (int i = 0; i < b->m_nPinCount; ++i) {
            PinRecord p;
            p.m_nPinId = base + i + 1;
            p.m_nPinKind = i == 0 ? 1 : 0;
            p.m_strPinNo.Format("%d", i);
            p.m_strBlockSymbol = symbol;
            prog.m_pinTable.Add(p);
        }
        return b;
    }
    void Connect(const char* block, const char* pin, const char* source) {
        for (PinRecord& p : prog.m_pinTable.m_pins)
            if (p.m_strBlockSymbol == block && p.m_nPinKind == 0 && p.m_strPinNo == pin)
                p.m_strConnection = source, p.m_bConnected = 1;
    }
};

// The screen of a new output Q01: the coil's frame, its name at 38-40, its one input "Nop" on line 2.
TEST(PanelProgramEdit, OpensOnOutputQ01WithItsScreen) {
    EditFixture f;
    f.Open();
    ExpectWindow(f.panel, {"    {477}-----{476}     ",
                           "    {371}     {371}     ",
                           " Nop{407} Q01 {371}     ",
                           "    {472}-----{474}     "});
    EXPECT_EQ(f.panel.m_nPanelCursor, 38);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_TRUE(f.prog.m_blockList.m_blocks.empty()) << "Q01 enters the program when an input is edited";
    ASSERT_EQ(f.panel.m_panelPins.Size(), 2);
    EXPECT_EQ(f.panel.m_panelPins.m_pins[0].m_nPinKind, 1);
    EXPECT_EQ(f.panel.m_panelPins.m_pins[1].m_strPinNo, "1");
}

// The key script that builds Q01 <- timer B001 <- AND B002 (I01, I02).
TEST(PanelProgramEdit, KeyScriptBuildsAndTimerOutput) {
    EditFixture f;
    f.Open();
    f.Keys("L");
    EXPECT_EQ(f.panel.m_nPanelCursor, 33);
    f.Keys("O");
    EXPECT_EQ(f.panel.m_nPanelEditMode, 1);
    EXPECT_EQ(f.Line(2).substr(0, 4), "Co  ");
    f.Keys("UUO"); // Fn: a new timer behind the input, its mode chosen on cell 9
    EXPECT_EQ(f.panel.m_nPanelEditMode, 1);
    EXPECT_EQ(f.panel.m_nPanelCursor, 9);
    ASSERT_NE(f.panel.m_pPanelBlock, nullptr);
    EXPECT_EQ(f.panel.m_pPanelBlock->m_nType, 20);
    EXPECT_EQ(f.Symbols(), (std::vector<std::string>{"Q01"})) << "the timer is not in the program yet";
    f.Keys("O"); // the timer is confirmed: in the program, Q01's input reads it
    EXPECT_EQ(f.Symbols(), (std::vector<std::string>{"Q01", "B001"}));
    EXPECT_EQ(f.Source("Q01", "1"), "B001");
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(f.host.numbered, (std::vector<std::string>{"B001"})) << "the timer takes a timer number";
    ExpectLine(f.panel, 2, "    {371} {342}{268}{805}{408} {374}Q01 ");
    // Up and Down on the type field leave the cursor there; Right goes back to Q01, Left on its input shows
    // the timer on its name and Left again reaches its first input.
    f.Keys("UD");
    EXPECT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B001");
    EXPECT_LT(f.panel.m_nPanelCursor, 16);
    f.Keys("RL");
    EXPECT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "Q01");
    f.Keys("L");
    EXPECT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B001");
    EXPECT_EQ(f.panel.m_nPanelCursor, 12);
    f.Keys("L");
    EXPECT_EQ(f.panel.m_nPanelCursor, 17);
    f.Keys("OUO"); // Nr: a new AND behind the timer's input
    EXPECT_EQ(f.Symbols(), (std::vector<std::string>{"Q01", "B001", "B002"}));
    EXPECT_EQ(f.Source("B001", "1"), "B002");
    EXPECT_EQ(f.panel.m_pPanelBlock->m_nType, 24);
    EXPECT_EQ(f.panel.m_nPanelCursor, 9);
    f.Keys("RLL"); // back to the timer, and Left on its input into the AND, on its name
    EXPECT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B002");
    EXPECT_EQ(f.panel.m_nPanelCursor, 12);
    f.Keys("L");
    EXPECT_EQ(f.panel.m_nPanelCursor, 17);
    f.Keys("OO"); // Co: the operand of input 1
    EXPECT_EQ(f.panel.m_nPanelEditMode, 2);
    EXPECT_EQ(f.Line(1).substr(0, 3), "Nop");
    f.Keys("UO");
    EXPECT_EQ(f.Source("B002", "1"), "I01");
    f.Keys("D");
    EXPECT_EQ(f.panel.m_nPanelCursor, 33);
    f.Keys("OOURU");
    EXPECT_EQ(f.Line(2).substr(0, 3), "I02");
    f.Keys("O");
    EXPECT_EQ(f.Source("B002", "2"), "I02");
    EXPECT_EQ(f.Source("B002", "3"), "");
    EXPECT_EQ(f.panel.m_bKeypadEdited, 1);
    ExpectWindow(f.panel, {"    {477}      {476}B002",
                           " I01{407}  AND {371}    ",
                           " I02{407}      {374}B001",
                           " Nop{372}      {474}    "});
    // Right walks back up the diagram: the timer, then the output.
    f.Keys("RR");
    EXPECT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B001");
    f.Keys("R");
    EXPECT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "Q01");
    EXPECT_EQ(f.panel.m_nPanelCursor, 38);
    // Every input names its source's output pin, so the sheet can link it.
    const PinRecord* out = f.Pin("B002", "0", true);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(f.Pin("B001", "1")->m_nSourceId, out->m_nPinId);
    EXPECT_EQ(f.Pin("Q01", "1")->m_nSourceId, f.Pin("B001", "0", true)->m_nPinId);
    // Back leaves program editing for the main menu; the panel's own blocks are freed.
    f.Keys("B");
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_TRUE(f.panel.m_panelOwned.empty());
    EXPECT_TRUE(f.panel.m_panelBlockStack.empty());
}

// The confirmations: what OK accepts and what Back drops. Back leaves an input's choice for Q01's name (38).
TEST(PanelProgramEdit, ConfirmationsAcceptAndCancel) {
    struct Case {
        const char* name;
        const char* source; // Q01's input before
        const char* keys;   // from Q01 with the cursor on its input
        const char* after;  // Q01's input after
        std::vector<std::string> blocks;
        int cursor = -1; // after the keys (-1: not checked)
    };
    const Case cases[] = {
        {"operand committed", "", "OOUO", "I01", {"Q01"}},
        {"value edit dropped", "I03", "OOUB", "I03", {"Q01"}, 38},
        {"action choice dropped", "I03", "OUB", "I03", {"Q01"}, 38},
        {"Nop disconnects", "I03", "OODO", "", {"Q01"}},
        {"new function dropped", "I03", "OUUOB", "I03", {"Q01"}, 38},
        {"new function kept", "I03", "OUUOO", "B001", {"Q01", "B001"}},
        {"new logic block", "I03", "OUO", "B001", {"Q01", "B001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditFixture f;
        f.Put(5, "Q01");
        if (*c.source)
            f.Connect("Q01", "1", c.source);
        f.Open();
        f.Keys("L");
        f.Keys(c.keys);
        EXPECT_EQ(f.Source("Q01", "1"), c.after);
        EXPECT_EQ(f.Symbols(), c.blocks);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
        if (c.cursor >= 0) {
            EXPECT_EQ(f.panel.m_nPanelCursor, c.cursor);
        }
    }
}

// Back from an input's action choice (OK: edit mode 1) or operand choice (OK, OK: edit mode 2) drops the
// choice and shows the block again with the cursor on its name when it is a coil (types up to 13: Q01, type 5;
// the PWM P01, type 11, stepped to on Q01's kind cell) and on its type field (cell 9) for a logic or function
// block (types above 13: an AND, a timer, an add/subtract block, a pulse relay behind Q01's input). The
// block's input keeps its source I01.
TEST(PanelProgramEdit, BackFromAnInputsChoiceGoesToTheNameOrTheTypeField) {
    struct Case {
        int type;     // the block behind Q01's input (0: Q01 itself; 11: the PWM stepped to)
        const char* keys; // after the walk onto the block's first input
        int cursor;
        int editMode; // before Back
    };
    const Case cases[] = {
        {0, "OB", 38, 1},  {0, "OOB", 38, 2},  {11, "OB", 38, 1}, {11, "OOB", 38, 2}, {24, "OB", 9, 1},
        {24, "OOB", 9, 2}, {20, "OB", 9, 1},   {20, "OOB", 9, 2}, {50, "OB", 9, 1},   {50, "OOB", 9, 2},
        {16, "OB", 9, 1},  {16, "OOB", 9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", keys " << c.keys);
        EditFixture f;
        f.Put(5, "Q01");
        const char* shown = "Q01";
        if (c.type == 0 || c.type == 11) {
            f.Connect("Q01", "1", "I01");
        } else {
            f.Put(c.type, "B001");
            f.Connect("Q01", "1", "B001");
            f.Connect("B001", "1", "I01");
            shown = "B001";
        }
        f.Open();
        if (c.type == 11) {
            f.Keys("UUUUUU"); // Q, Y, M, N, H, L, P: the PWM P01 on Q01's kind cell
            ASSERT_EQ(f.panel.m_pPanelBlock->m_nType, 11);
            shown = "P01";
            f.Keys("L"); // to its input row 0
        } else {
            f.Keys(c.type == 0 ? "L" : "LLL"); // to Q01's input; into the block and onto its first input
        }
        ASSERT_STREQ(f.panel.m_pPanelBlock->m_strSymbol, shown);
        const std::string keys(c.keys);
        f.Keys(keys.substr(0, keys.size() - 1));
        ASSERT_EQ(f.panel.m_nPanelEditMode, c.editMode);
        f.Keys("B");
        EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
        EXPECT_STREQ(f.panel.m_pPanelBlock->m_strSymbol, shown);
        EXPECT_EQ(f.panel.m_nPanelCursor, c.cursor);
        EXPECT_EQ(f.panel.m_nPanelCursorGlyph, f.panel.m_lcd.At(c.cursor));
        if (c.type != 11) {
            EXPECT_EQ(f.Source(c.type == 0 ? "Q01" : "B001", "1"), "I01");
        }
    }
}

TEST(PanelProgramEdit, OpeningAnInputShowsItsSource) {
    struct Case {
        const char* source;
        const char* shown;
        int kind, number;
    };
    const Case cases[] = {{"", "Nop", 8, 1}, {"B004", "Nop", 8, 1}, {"M3F", "M3F", 4, 63}, {"I0A", "I0A", 0, 10},
                          {"High", "Hi ", 6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EditFixture f;
        f.Put(5, "Q01");
        f.Connect("Q01", "1", c.source);
        f.Open(); // program editing starts with operand number 1, which "High" leaves as it is
        f.Keys("LOO");
        EXPECT_EQ(f.panel.m_nPanelEditMode, 2);
        EXPECT_EQ(f.Line(2).substr(0, 3), c.shown);
        EXPECT_EQ(f.panel.m_nPanelSourceKind, c.kind);
        EXPECT_EQ(f.panel.m_nPanelSourceNumber, c.number);
    }
}

// "Nr" on an input fed by I01: the new AND takes over I01 on its first input, the old input reads the AND.
TEST(PanelProgramEdit, NewLogicBlockTakesOverTheSource) {
    EditFixture f;
    f.Put(5, "Q01");
    f.Connect("Q01", "1", "I01");
    f.Open();
    f.Keys("LOUO");
    EXPECT_EQ(f.Source("B001", "1"), "I01");
    EXPECT_EQ(f.Source("Q01", "1"), "B001");
    // The new block's own copy: a function step keeps its name, not the output's.
    f.Keys("OU");
    EXPECT_EQ(f.panel.m_pPanelBlock->m_nType, 25);
    EXPECT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B001");
    f.Keys("O");
    EXPECT_EQ(f.Symbols(), (std::vector<std::string>{"Q01", "B001"}));
    EXPECT_EQ(f.prog.m_blockList.m_blocks[1]->m_nType, 25);
    EXPECT_EQ(f.Source("B001", "1"), "I01") << "the replaced block keeps its input";
    EXPECT_EQ(f.Source("Q01", "1"), "B001");
}

// Confirming the function of a block without a step keeps its pins (nothing staged replaces them).
TEST(PanelProgramEdit, ConfirmWithoutStepKeepsThePins) {
    EditFixture f;
    f.Put(5, "Q01");
    f.Put(24, "B001");
    f.Connect("Q01", "1", "B001");
    f.Connect("B001", "1", "I01");
    f.Connect("B001", "2", "I02");
    f.Open();
    f.Keys("LL"); // to the input, then into B001
    ASSERT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B001");
    f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
    f.panel.m_nPanelCursor = 9;
    f.panel.m_nPanelCursorGlyph = f.panel.m_lcd.At(9);
    f.Keys("OO");
    EXPECT_EQ(f.Source("B001", "1"), "I01");
    EXPECT_EQ(f.Source("B001", "2"), "I02");
    EXPECT_EQ(f.prog.m_pinTable.Size(), 2 + 4);
}

// A counter in a high-speed mode names its pin 1 "HS-I0n".
TEST(PanelProgramEdit, HighSpeedCounterInputIsNamedHs) {
    EditFixture f;
    f.PutHighSpeedCounterBehindQ01();
    f.Open();
    f.Keys("LL");
    ASSERT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B001");
    ASSERT_EQ(f.panel.m_nPanelCursor, 12) << "Left into the counter lands on its second input row";
    f.Keys("L"); // to input row 0
    EXPECT_EQ(f.panel.m_nPanelCursor, 1);
    f.Keys("OOU");
    EXPECT_EQ(f.Line(0).substr(0, 3), "I01");
    f.Keys("RD"); // the high-speed input steps between 1 and 2
    EXPECT_EQ(f.Line(0).substr(0, 3), "I02");
    f.Keys("O");
    EXPECT_EQ(f.Source("B001", "1"), "HS-I02");
    EXPECT_GE(f.host.operandPasses, 1);
}

// Nop disconnects every input, the first input of a counter in a high-speed mode and the reference inputs of
// an analog comparator too: no "HS-I0" or "Ai0" name is made from it.
TEST(PanelProgramEdit, NopDisconnectsAHighSpeedInput) {
    EditFixture f;
    f.PutHighSpeedCounterBehindQ01();
    f.Open();
    f.Keys("LLL"); // into the counter, onto its input row 0
    ASSERT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B001");
    f.Keys("OOUO");
    ASSERT_EQ(f.Source("B001", "1"), "HS-I01");
    f.Keys("OO"); // the input shows its source as "HS" (the High kind's letter); Up: Lo, Nop
    f.Keys("UU");
    ASSERT_EQ(f.Line(0).substr(0, 3), "Nop");
    ASSERT_EQ(f.panel.m_nPanelSourceKind, 8);
    f.Keys("O");
    EXPECT_EQ(f.Source("B001", "1"), "");
    for (const PinRecord& p : f.prog.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == "B001" && p.m_nPinKind == 0 && p.m_strPinNo == "1") {
            EXPECT_EQ(p.m_bConnected, 0);
        }
}

TEST(PanelProgramEdit, UpDownWalkTheCoils) {
    struct Case {
        const char* start;
        int cell;
        const char* keys;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"Q01", 40, "UUUUUUUU", {"Q02", "Q03", "Q04", "Q05", "Q06", "Q07", "Q08", "Q01"}},
        {"Q01", 40, "D", {"Q08"}},
        {"M05", 39, "UUUU", {"M15", "M25", "M35", "M05"}},
        {"M05", 39, "D", {"M35"}},
        {"S01", 38, "U", {"Q01"}},
        {"Q01", 38, "D", {"S01"}},
        {"Q01", 38, "UU", {"Y01", "M01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.keys);
        EditFixture f;
        f.Open();
        // The coil to start from, shown as the coil step would show it.
        const std::string s = c.start;
        const int kind = static_cast<int>(std::string("QYMNHLPS").find(s[0]));
        f.panel.m_pPanelBlock = f.panel.FindOrCreateBlock(CPanelEmulator::OutputKindType(kind), s.c_str());
        f.panel.ShowProgramBlock(f.panel.m_pPanelBlock);
        f.panel.m_nPanelCursor = c.cell;
        f.panel.m_nPanelCursorGlyph = f.panel.m_lcd.At(c.cell);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            f.Keys(std::string(1, c.keys[i]));
            EXPECT_EQ(f.Cells(38, 3), c.shown[i]) << "step " << i;
            EXPECT_EQ(std::string((const char*)f.panel.m_pPanelBlock->m_strSymbol), c.shown[i]);
            EXPECT_EQ(f.panel.m_nPanelCursor, c.cell);
        }
    }
}

TEST(PanelProgramEdit, UpDownMoveTheCursorOverInputs) {
    struct Case {
        int type, mode, from;
        const char* key;
        int to;
    };
    const Case cases[] = {
        {11, 1, 0, "U", 48}, {11, 1, 48, "D", 0}, {11, 1, 16, "U", 0},
        {12, 0, 48, "U", 32}, {12, 0, 48, "D", 16}, {12, 0, 16, "D", 32},
        {24, 0, 17, "U", 49}, {24, 0, 17, "D", 33}, {24, 0, 49, "D", 17},
        {20, 0, 17, "U", 49}, {20, 0, 48, "D", 17},
        {20, 1, 16, "D", 33}, {20, 1, 17, "D", 17},
        {21, 0, 1, "U", 49}, {21, 0, 1, "D", 17},
        {23, 0, 1, "D", 49}, {23, 0, 48, "U", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode << " from " << c.from << " " << c.key);
        EditFixture f;
        f.Open();
        CItemBase* b = f.panel.Own(CreateBlock(c.type));
        b->m_strSymbol = c.type <= 13 ? (c.type == 11 ? "P01" : "S01") : "B001";
        if (auto* pwm = dynamic_cast<CPWM*>(b))
            pwm->m_nMode = c.mode;
        if (auto* t = dynamic_cast<CTimer*>(b))
            t->m_nMode = c.mode;
        if (c.type > 13)
            f.panel.m_panelBlockStack.push_back(f.panel.FindOrCreateBlock(5, "Q01"));
        f.panel.m_pPanelBlock = b;
        f.panel.ShowProgramBlock(b);
        f.panel.m_nPanelCursor = c.from;
        f.panel.m_nPanelCursorGlyph = f.panel.m_lcd.At(c.from);
        f.Keys(c.key);
        EXPECT_EQ(f.panel.m_nPanelCursor, c.to);
    }
}

TEST(PanelProgramEdit, ActionWordCyclesBothWays) {
    for (const auto& [keys, words] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"UUU", {"Nr", "Fn", "Co"}}, {"DDD", {"Fn", "Nr", "Co"}}}) {
        EditFixture f;
        f.Put(5, "Q01");
        f.Connect("Q01", "1", "I01");
        f.Open();
        f.Keys("LO");
        for (size_t i = 0; i < keys.size(); ++i) {
            f.Keys(keys.substr(i, 1));
            EXPECT_EQ(f.Line(2).substr(0, 3), words[i] + " ");
        }
    }
}

// The mode of a new timer or counter steps on cell 9 before it is confirmed.
TEST(PanelProgramEdit, ModeStepsOfNewFunctionBlocks) {
    struct Case {
        int freeTimers;
        int startMode;
        int type;
        const char* keys;
        std::vector<int> modes;
    };
    const Case cases[] = {
        {31, 0, 20, "UUUUUUU", {1, 2, 3, 4, 5, 6, 0}},
        {1, 0, 20, "UUUUUU", {1, 2, 3, 4, 5, 0}},
        {31, 0, 20, "D", {6}},
        {1, 0, 20, "D", {5}},
        {31, 5, 21, "U", {0}},
        {31, 0, 21, "D", {5}},
        {31, 6, 21, "UU", {7, 6}},
        {31, 2, 22, "UD", {0, 2}},
        {31, 4, 23, "U", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " from " << c.startMode << " " << c.keys);
        EditFixture f;
        OperandCounts counts = TestCounts();
        f.host.pool = std::make_unique<COperandPool>(counts);
        auto& timers = f.host.pool->Group(OperandKind::Timer);
        timers.m_nFree = c.freeTimers;
        f.Put(5, "Q01");
        f.Open();
        f.Keys("LOUUO"); // Fn: a new timer in edit mode 1 on cell 9
        ASSERT_EQ(f.panel.m_nPanelCursor, 9);
        if (c.type != 20 || c.startMode != 0) {
            CItemBase* b = f.panel.Own(CreateBlock(c.type));
            b->m_strSymbol = f.panel.m_pPanelBlock->m_strSymbol;
            if (auto* p = dynamic_cast<CCounter*>(b)) p->m_nMode = c.startMode;
            if (auto* p = dynamic_cast<CRTC*>(b)) p->m_nMode = c.startMode;
            if (auto* p = dynamic_cast<CAnalogCompare*>(b)) p->m_nMode = c.startMode;
            f.panel.m_pPanelBlock = b;
            f.panel.m_pPanelBlockCopy = f.panel.CloneOwned(b);
        }
        for (size_t i = 0; i < c.modes.size(); ++i) {
            f.Keys(std::string(1, c.keys[i]));
            const CItemBase* b = f.panel.m_pPanelBlock;
            ASSERT_EQ(b->m_nType, c.type);
            int mode = -1;
            if (auto* p = dynamic_cast<const CTimer*>(b)) mode = p->m_nMode;
            if (auto* p = dynamic_cast<const CCounter*>(b)) mode = p->m_nMode;
            if (auto* p = dynamic_cast<const CRTC*>(b)) mode = p->m_nMode;
            if (auto* p = dynamic_cast<const CAnalogCompare*>(b)) mode = p->m_nMode;
            EXPECT_EQ(mode, c.modes[i]) << "step " << i;
            EXPECT_EQ(b->m_strSymbol, "B001");
        }
    }
}

// The source of the input that a new function replaced goes to the new mode's pins.
TEST(PanelProgramEdit, ModeStepCarriesTheReplacedSource) {
    struct Case {
        const char* source;
        int type, mode;
        const char* pin;
        const char* expected;
    };
    const Case cases[] = {{"I02", 21, 6, "1", "HS-I02"}, {"M01", 21, 6, "2", "M01"}, {"M01", 20, 1, "1", "M01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EditFixture f;
        f.Put(5, "Q01");
        f.Connect("Q01", "1", c.source);
        f.Open();
        f.Keys("LOUUO");
        if (c.type == 21) {
            CItemBase* b = f.panel.Own(CreateBlock(21));
            b->m_strSymbol = f.panel.m_pPanelBlock->m_strSymbol;
            static_cast<CCounter*>(b)->m_nMode = 5;
            f.panel.m_pPanelBlock = b;
            f.Keys("U"); // 5 -> 0
            static_cast<CCounter*>(f.panel.m_pPanelBlock)->m_nMode = 7;
            f.Keys("U"); // 7 -> 6
        } else {
            f.Keys("U");
        }
        const PinRecord* hit = nullptr;
        for (const PinRecord& p : f.panel.m_panelPins.m_pins)
            if (p.m_nPinKind == 0 && p.m_strPinNo == c.pin)
                hit = &p;
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->m_strConnection, c.expected);
        f.Keys("O");
        EXPECT_EQ(f.Source("B001", c.pin), c.expected);
        EXPECT_EQ(f.Source("Q01", "1"), "B001");
    }
}

TEST(PanelProgramEdit, ValueEditStepsKindAndNumber) {
    EditFixture f;
    f.Put(5, "Q01");
    f.Open();
    f.Keys("LOO");
    EXPECT_EQ(f.Line(2).substr(0, 3), "Nop");
    const char* const kinds[] = {"I01", "X01", "Q01", "Y01", "M01", "N01", "Hi ", "Lo ", "Nop"};
    for (const char* k : kinds) {
        f.Keys("U");
        EXPECT_EQ(f.Line(2).substr(0, 3), k);
    }
    f.Keys("U"); // I01
    f.Keys("R");
    EXPECT_EQ(f.panel.m_nPanelCursor, 34);
    f.Keys("D"); // I01 -> I0C, the model's 12 inputs
    EXPECT_EQ(f.Line(2).substr(0, 3), "I0C");
    f.Keys("U");
    EXPECT_EQ(f.Line(2).substr(0, 3), "I01");
    f.Keys("LDDDR"); // kinds Nop, Lo, Hi: no number to step, Right stays
    EXPECT_EQ(f.panel.m_nPanelCursor, 32);
    f.Keys("O");
    EXPECT_EQ(f.Source("Q01", "1"), "High01");
}

TEST(PanelProgramEdit, HighSpeedNumberStaysWithTwoHighSpeedCounters) {
    EditFixture f;
    f.Put(5, "Q01");
    for (const char* s : {"B002", "B003"})
        static_cast<CCounter*>(f.Put(21, s))->m_nMode = 7;
    CItemBase* c = f.Put(21, "B001");
    static_cast<CCounter*>(c)->m_nMode = 6;
    f.Connect("Q01", "1", "B001");
    f.Open();
    f.Keys("LL");
    f.panel.m_nPanelCursor = 12;
    f.Keys("LOOURU");
    EXPECT_EQ(f.Line(0).substr(0, 3), "I01");
}

// The logic function ring, with the name, place and input sources kept.
TEST(PanelProgramEdit, LogicFunctionRing) {
    EditFixture f;
    f.Put(5, "Q01");
    CItemBase* a = f.Put(24, "B001");
    a->m_ptPos = CPoint(120, 80);
    f.Connect("Q01", "1", "B001");
    f.Connect("B001", "1", "I01");
    f.Connect("B001", "3", "I03");
    f.Open();
    f.Keys("LL");
    f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
    f.panel.m_nPanelCursor = 9;
    f.Keys("O");
    ASSERT_EQ(f.panel.m_nPanelEditMode, 2);
    const int ring[] = {25, 26, 27, 28, 29, 30, 17, 31, 16, 24};
    for (int t : ring) {
        f.Keys("U");
        EXPECT_EQ(f.panel.m_pPanelBlock->m_nType, t);
        EXPECT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B001");
        EXPECT_EQ(f.panel.m_pPanelBlock->m_ptPos, CPoint(120, 80));
    }
    f.Keys("D");
    EXPECT_EQ(f.panel.m_pPanelBlock->m_nType, 16);
    f.Keys("DD"); // 31, 17: RS keeps inputs 1 and 2 only
    EXPECT_EQ(f.panel.m_pPanelBlock->m_nType, 17);
    f.Keys("O");
    EXPECT_EQ(f.prog.m_blockList.m_blocks.back()->m_nType, 17);
    EXPECT_EQ(f.Source("B001", "1"), "I01");
    EXPECT_EQ(f.Source("B001", "2"), "");
    EXPECT_EQ(f.Source("B001", "3"), "<none>");
    EXPECT_EQ(f.Source("Q01", "1"), "B001");
}

// Left into an input fed by a block name that no block bears keeps the block shown.
TEST(PanelProgramEdit, LeftOnAMissingBlockKeepsTheBlock) {
    EditFixture f;
    f.Put(5, "Q01");
    f.Connect("Q01", "1", "B009");
    f.Open();
    f.Keys("LL");
    ASSERT_NE(f.panel.m_pPanelBlock, nullptr);
    EXPECT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "Q01");
    EXPECT_TRUE(f.panel.m_panelBlockStack.empty());
    EXPECT_EQ(f.panel.m_strFieldSource, "B009");
    f.Keys("UDLR");
}

TEST(PanelProgramEdit, InputNamesAndTypes) {
    EditFixture f;
    f.Put(5, "Q01");
    f.Put(24, "B001");
    f.Connect("Q01", "1", "B001");
    f.Connect("B001", "1", "I1");
    f.Open();
    EXPECT_EQ(f.Line(2).substr(0, 4), "B001");
    f.Keys("LL");
    EXPECT_EQ(f.Line(1).substr(0, 4), " I1 ");
    EXPECT_EQ(f.Line(2).substr(0, 4), " Nop");
    EXPECT_EQ(f.panel.BlockTypeFromName("Hi"), 14);
    EXPECT_EQ(f.panel.BlockTypeFromName("H01"), 4);
    EXPECT_EQ(f.panel.BlockTypeFromName("B001"), 24);
    EXPECT_EQ(f.panel.BlockTypeFromName("B002"), 0);
    EXPECT_EQ(f.panel.InputPinNoAt(f.panel.m_pPanelBlock, 33), "2");
    EXPECT_EQ(f.panel.FormatOperandName(2, 31), "M1F");
}

// Building the same program twice from a fresh program gives the same tables; the block factory names the
// next free block and stages its pins after the program's highest pin id.
TEST(PanelProgramEdit, FactoryNamesTheNextFreeBlock) {
    EditFixture f;
    for (int i = 1; i <= 7; ++i) {
        CString s;
        s.Format("B%03d", i);
        f.Put(24, s);
    }
    const int maxId = f.prog.m_pinTable.GetMaxId();
    CItemBase* b = f.panel.FindOrCreateBlock(24, "");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_strSymbol, "B008");
    ASSERT_EQ(f.panel.m_panelPins.Size(), 4);
    EXPECT_EQ(f.panel.m_panelPins.m_pins[0].m_nPinId, maxId + 1);
    EXPECT_EQ(f.prog.m_blockList.Size(), 7);
    EXPECT_EQ(f.panel.FindOrCreateBlock(20, "B003"), f.prog.m_blockList.m_blocks[2]);
    EXPECT_EQ(f.panel.m_panelPins.m_pins[0].m_strBlockSymbol, "B008") << "a found block stages nothing";
    EXPECT_EQ(f.panel.FindOrCreateBlock(57, ""), nullptr);
    CItemBase* pwm = f.panel.FindOrCreateBlock(11, "P01");
    ASSERT_NE(pwm, nullptr);
    ASSERT_EQ(f.panel.m_panelPins.Size(), 4);
    for (const PinRecord& p : f.panel.m_panelPins.m_pins)
        EXPECT_EQ(p.m_nPinKind, 0);
    EXPECT_EQ(f.panel.m_panelPins.m_pins[0].m_strPinNo, "1");
}

// Screens of function blocks: the high-speed input a counter takes, the timer's second input by mode.
TEST(PanelProgramEditScreens, CounterAndTimerInputs) {
    struct Case {
        int type, mode;
        bool hsUsed;
        int line;
        std::string golden;
    };
    const Case cases[] = {
        {21, 6, false, 0, " I01{373} {342}{408}{408}{408} {476}B001"},
        {21, 6, true, 0, " I02{373} {342}{408}{408}{408} {476}B001"},
        {20, 1, false, 2, " Nop{407} {408}{408}{266}{486} {374}Q01 "},
        {20, 0, false, 2, "    {371} {342}{268}{805}{408} {374}Q01 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode << " hs " << c.hsUsed);
        EditFixture f;
        if (c.hsUsed)
            f.host.pool->MarkNumber(OperandKind::HsInput, 1);
        CItemBase* b = f.Put(c.type, "B001");
        if (auto* p = dynamic_cast<CCounter*>(b))
            p->m_nMode = c.mode;
        if (auto* p = dynamic_cast<CTimer*>(b))
            p->m_nMode = c.mode;
        f.panel.m_panelBlockStack.push_back(f.Put(5, "Q01"));
        f.panel.ShowProgramBlock(b);
        ExpectLine(f.panel, c.line, c.golden);
    }
}

// Left from Q01 into the block feeding it: a truth table shows "BL" and its mask's four hex digits (the
// highest first) on line 2; a MODBUS block its function code (0 and the mode's digit) on line 1, whether it
// reads or writes under it, and its parameter entry and label on line 3.
TEST(PanelProgramEditScreens, TruthTableAndModbusBlocksReachedByLeft) {
    struct Case {
        int type, mode;
        std::vector<std::string> golden;
    };
    const Case cases[] = {
        {58, 0x1A2F, {" Nop{373}      {476}B001",
                      " Nop{407}  BL  {371}    ",
                      " Nop{407} 1A2F {374}Q01 ",
                      " Nop{372}      {474}    "}},
        {58, 0x00C0, {" Nop{373}      {476}B001",
                      " Nop{407}  BL  {371}    ",
                      " Nop{407} 00C0 {374}Q01 ",
                      " Nop{372}      {474}    "}},
        {57, 3, {"    {477}      {476}B001",
                 " Nop{407}  03  {371}    ",
                 "    {371}  RD  {374}Q01 ",
                 " Par{372} MU   {474}    "}},
        {57, 5, {"    {477}      {476}B001",
                 " Nop{407}  05  {371}    ",
                 "    {371}  WR  {374}Q01 ",
                 " Par{372} MU   {474}    "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mode/mask " << c.mode);
        EditFixture f;
        f.Put(5, "Q01");
        CItemBase* b = f.Put(c.type, "B001");
        if (auto* t = dynamic_cast<CBoolean*>(b))
            t->m_nTruthMask = c.mode;
        if (auto* m = dynamic_cast<CMU*>(b))
            m->m_nMode = c.mode;
        f.Connect("Q01", "1", "B001");
        f.Open();
        f.Keys("LL");
        ASSERT_EQ(f.panel.m_pPanelBlock, b);
        ExpectWindow(f.panel, c.golden);
    }
}

// Left from Q01 into the block feeding it: the pulse relay, the clock switch and the number blocks draw their
// pictures inside the box: the pulse relay's input pulses and the output they turn over; the clock switch's
// pulse with the on and off arrows under its edges; the operation signs (add/subtract, multiply/divide), the
// PID's step, the multiplexer's choice and the ramp's slope (held in mode 1, on to the next level in mode 2),
// each with the arrow into its register under them, as the data register shows it.
TEST(PanelProgramEditScreens, PicturesOfThePulseClockAndNumberBlocks) {
    struct Case {
        int type, mode;
        std::vector<std::string> golden;
    };
    const Case cases[] = {
        {16, 0, {"    {477} P    {476}B001",
                 "Nop {407} {266}{486}{266}{486} {371}    ",
                 "    {371} {266}{512}{486}{408} {374}Q01 ",
                 "    {472}      {474}    "}},
        {22, 0, {"    {477}      {476}B001",
                 " Nop{407} {266}{512}{486}{408} {371}    ",
                 "    {371} {496} {497}  {374}Q01 ",
                 " Par{372}  DD  {474}    "}},
        // The mode word's characters stand one a cell from 55: daily D, D; weekly W, W; by date M, D.
        {22, 1, {"    {477}      {476}B001",
                 " Nop{407} {266}{512}{486}{408} {371}    ",
                 "    {371} {496} {497}  {374}Q01 ",
                 " Par{372}  WW  {474}    "}},
        {22, 2, {"    {477}      {476}B001",
                 " Nop{407} {266}{512}{486}{408} {371}    ",
                 "    {371} {496} {497}  {374}Q01 ",
                 " Par{372}  MD  {474}    "}},
        {39, 0, {"    {477}      {476}B001",
                 " Nop{407}      {371}    ",
                 "    {371}  {509}{808}  {374}Q01 ",
                 " Par{372} DR   {474}    "}},
        {50, 0, {"    {477}      {476}B001",
                 " Nop{407}  {290}-  {371}    ",
                 "    {371}  {509}{808}  {374}Q01 ",
                 " Par{372} A{294}S  {474}    "}},
        {51, 0, {"    {477}      {476}B001",
                 " Nop{407}  {289}{294}  {371}    ",
                 "    {371}  {509}{808}  {374}Q01 ",
                 " Par{372} M{294}D  {474}    "}},
        {52, 0, {"    {477}      {476}B001",
                 " Nop{407}  {266}{512}  {371}    ",
                 "    {371}  {509}{808}  {374}Q01 ",
                 " Par{372} PID  {474}    "}},
        {53, 0, {" Nop{373}      {476}B001",
                 " Nop{407}  V{310}  {371}    ",
                 " Nop{407}  {509}{808}  {374}Q01 ",
                 " Par{372} MX   {474}    "}},
        {54, 1, {" Nop{373}      {476}B001",
                 " Nop{407}  {408}{807}{512} {371}    ",
                 " Nop{407}  {509}{808}  {374}Q01 ",
                 " Par{372} AR   {474}    "}},
        {54, 2, {" Nop{373}      {476}B001",
                 " Nop{407}  {408}{807}{807} {371}    ",
                 " Nop{407}  {509}{808}  {374}Q01 ",
                 " Par{372} AR   {474}    "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode);
        EditFixture f;
        f.Put(5, "Q01");
        CItemBase* b = f.Put(c.type, "B001");
        if (auto* r = dynamic_cast<CRTC*>(b))
            r->m_nMode = c.mode;
        if (auto* r = dynamic_cast<CAR*>(b))
            r->m_nMode = c.mode;
        f.Connect("Q01", "1", "B001");
        f.Open();
        f.Keys("LL");
        ASSERT_EQ(f.panel.m_pPanelBlock, b);
        ExpectWindow(f.panel, c.golden);
    }
}

// OK on the parameter entry of a function block opens its parameter page; Back returns to the block.
TEST(PanelProgramEditScreens, ParameterPageFromTheProgramScreen) {
    EditFixture f;
    f.Put(5, "Q01");
    f.Put(20, "B001");
    f.Connect("Q01", "1", "B001");
    f.Open();
    f.Keys("LL"); // into the timer
    ASSERT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B001");
    f.Keys("L"); // to its input
    EXPECT_EQ(f.panel.m_nPanelCursor, 17);
    f.Keys("U"); // to the parameter entry
    EXPECT_EQ(f.panel.m_nPanelCursor, 49);
    f.Keys("O");
    EXPECT_EQ(f.panel.m_nPanelMenu, 2);
    EXPECT_EQ(f.panel.m_bPanelSubPage, 1);
    f.Keys("B");
    EXPECT_EQ(f.panel.m_nPanelMenu, 1);
    EXPECT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B001");
    EXPECT_EQ(f.panel.m_nPanelCursor, 12);
    EXPECT_EQ(f.Cells(12, 4), "B001");
    // Right goes back to the output, Back from browsing to the main menu.
    f.Keys("RR");
    EXPECT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "Q01");
    f.Keys("B");
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nPanelLevel, 2);
}

// The program replaced under the panel (a read, an undo): the next key starts over at the main menu instead of
// using the blocks that went with the old program.
TEST(PanelProgramEditScreens, ProgramReplacedUnderThePanel) {
    for (const char* key : {"O", "B", "U", "D", "L", "R"}) {
        SCOPED_TRACE(key);
        EditFixture f;
        f.Put(5, "Q01");
        f.Put(24, "B001");
        f.Connect("Q01", "1", "B001");
        f.Open();
        f.Keys("LL");
        ASSERT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B001");
        f.prog.m_blockList.Clear();
        f.prog.m_pinTable.m_pins.clear();
        f.prog.m_pinTable.m_nCount = 0;
        f.Keys(key);
        EXPECT_EQ(f.panel.m_nPanelMenu, 0);
        EXPECT_EQ(f.panel.m_pPanelBlock, nullptr);
        EXPECT_TRUE(f.panel.m_panelBlockStack.empty());
    }
}

// OK on the name of a new HMI, PWM, shift register or data link coil, reached from Q01 by Up on the kind
// (Q, Y, M, N, H, L, P, S), opens its parameter page at once; Back returns to the coil.
TEST(PanelProgramEditScreens, NewCoilOpensItsParameterPageFromItsName) {
    struct Case {
        int ups;
        const char* symbol;
        const char* title;
        int cursor;
    };
    const Case cases[] = {{4, "H01", "HMI01", 22}, {5, "L01", "I{294}O Link01", 22}, {6, "P01", "PWM01", 39},
                          {7, "S01", "Shift01", 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        EditFixture f;
        f.Open();
        ASSERT_EQ(f.panel.m_nPanelCursor, 38);
        f.Keys(std::string(static_cast<size_t>(c.ups), 'U'));
        ASSERT_EQ(f.Cells(38, 3), c.symbol);
        ASSERT_TRUE(f.prog.m_blockList.m_blocks.empty()) << "the coil is not in the program yet";
        f.Keys("O");
        EXPECT_EQ(f.panel.m_nPanelMenu, 2);
        EXPECT_EQ(f.panel.m_bPanelSubPage, 1);
        EXPECT_EQ(f.panel.m_nPanelCursor, c.cursor);
        const std::vector<int> title = GlyphRow(c.title);
        for (size_t k = 0; k < title.size(); ++k)
            EXPECT_EQ(f.panel.m_lcd.At(static_cast<int>(k)), title[k]) << "title cell " << k;
        f.Keys("B");
        EXPECT_EQ(f.panel.m_nPanelMenu, 1);
        EXPECT_EQ(f.Cells(38, 3), c.symbol);
    }
    // The new coil's parameters are set on its page and enter the program with the coil when its input is
    // connected (OK on the input, "Co", Up to I01, OK).
    EditFixture f;
    f.Open();
    f.Keys("UUUUO"); // H01's page, on its mode
    f.panel.OnPanelSelectKey();
    ASSERT_EQ(f.panel.m_nPanelEditMode, 2);
    f.Keys("UO"); // mode 2: no display
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    ExpectLine(f.panel, 1, " Mode:2         ");
    CHMI* h = static_cast<CHMI*>(f.panel.m_pPanelBlock);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->m_nParam, 1);
    f.Keys("B");
    ASSERT_EQ(f.panel.m_nPanelMenu, 1);
    ASSERT_EQ(f.panel.m_pPanelBlock, h);
    f.Keys("L");
    f.Keys("OOUO");
    ASSERT_EQ(f.Symbols(), (std::vector<std::string>{"H01"}));
    EXPECT_EQ(f.prog.m_blockList.m_blocks[0], h);
    EXPECT_EQ(h->m_nParam, 1) << "the mode set on the page went into the program with the coil";
    EXPECT_EQ(f.Source("H01", "1"), "I01");
}

// Up and Down on the name of a logic or function block (cell 12, where Left from the output puts the cursor)
// leave the cursor there; from an input row they walk the rows.
TEST(PanelProgramEditScreens, UpDownOnTheBlockNameStay) {
    struct Case {
        int type;
        const char* keys;
        int to;
    };
    const Case cases[] = {
        {24, "U", 12}, {24, "D", 12}, {24, "DU", 12}, // AND gate
        {17, "U", 12}, {30, "D", 12},                 // RS, XOR
        {20, "U", 12}, {20, "D", 12},                 // timer in mode 0
        {21, "U", 12}, {21, "D", 12},                 // counter
        {39, "U", 12},                                // data register
        {24, "LD", 33}, {20, "LU", 49},               // from the first input row the rows are walked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " keys " << c.keys);
        EditFixture f;
        f.Put(5, "Q01");
        f.Put(c.type, "B001");
        f.Connect("Q01", "1", "B001");
        f.Open();
        f.Keys("LL");
        ASSERT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B001");
        ASSERT_EQ(f.panel.m_nPanelCursor, 12);
        f.Keys(c.keys);
        EXPECT_EQ(f.panel.m_nPanelCursor, c.to);
        EXPECT_EQ(f.panel.m_nPanelCursorGlyph, f.panel.m_lcd.At(c.to));
        EXPECT_EQ(f.Cells(12, 4), "B001");
    }
}

// A PWM step's width and period take an operand on the Key Pad: from program editing (Up on the kind to P01,
// OK on its name) Select opens the value and Select again walks V01, A01, AT01, AQ01, the first function block
// and the constant; OK stores the operand the cells show.
TEST(PanelProgramEditScreens, PwmValuesCycleTheirSource) {
    EditFixture f;
    CPWM* w = static_cast<CPWM*>(f.Put(11, "P01"));
    w->m_nWidth[0] = 500, w->m_nPeriod[0] = 1000;
    f.Put(20, "B004");
    f.Open();
    f.Keys("UUUUUU"); // Q, Y, M, N, H, L, P
    ASSERT_EQ(f.panel.m_pPanelBlock, w);
    f.Keys("O");
    ASSERT_EQ(f.panel.m_nPanelMenu, 2);
    ASSERT_EQ(f.panel.m_nPanelCursor, 39);
    f.panel.OnPanelSelectKey();
    ASSERT_EQ(f.panel.m_nPanelEditMode, 2);
    EXPECT_EQ(f.Cells(37, 5), "00500");
    const char* walk[] = {" V01 ", " A01 ", "AT01 ", "AQ01 ", "B004 ", "00000", " V01 "};
    for (const char* shown : walk) {
        f.panel.OnPanelSelectKey();
        EXPECT_EQ(f.Cells(37, 5), shown);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 2);
    }
    EXPECT_EQ(w->m_nWidth[0], 500) << "cycling stores nothing";
    f.Keys("O");
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(w->m_nWidthSource[0], kSourceV);
    EXPECT_EQ(w->m_nWidth[0], 1);
    ExpectLine(f.panel, 2, " TP1{308} V01       ");
    // The period: Down to it, Select, then four steps to AQ01 and five to the block.
    f.Keys("D");
    ASSERT_GE(f.panel.m_nPanelCursor, 53);
    f.panel.OnPanelSelectKey();
    for (int i = 0; i < 5; ++i)
        f.panel.OnPanelSelectKey();
    EXPECT_EQ(f.Cells(53, 5), "B004 ");
    f.Keys("O");
    EXPECT_EQ(w->m_nPeriodSource[0], kSourceBlock);
    EXPECT_EQ(w->m_nPeriod[0], 4);
    ExpectLine(f.panel, 3, " TT1{308}B004       ");
}

// A timer made on the keys carries the inputs the sheet gives its mode: in mode 1 the second input (row 32,
// pin "2") takes its operand from the keys and keeps it in the program; the first input stays free.
TEST(PanelProgramEdit, KeyedTimerKeepsTheOperandOfItsSecondInput) {
    EditFixture f;
    f.Put(5, "Q01");
    f.Open();
    f.Keys("LOUUO"); // Fn: a new timer behind Q01's input, its mode on cell 9
    f.Keys("UO");    // mode 1, confirmed: the timer enters the program
    ASSERT_EQ(static_cast<CTimer*>(f.panel.m_pPanelBlock)->m_nMode, 1);
    f.Keys("RLLL"); // back to Q01, into the timer on its name, onto its first input
    EXPECT_EQ(f.panel.m_nPanelCursor, 17);
    f.Keys("UU"); // over the parameter entry to the second input
    ASSERT_EQ(f.panel.m_nPanelCursor, 33);
    f.Keys("OOUO"); // Co, the operand I01, confirmed
    EXPECT_EQ(f.Source("B001", "2"), "I01");
    EXPECT_EQ(f.Source("B001", "1"), "");
    ExpectLine(f.panel, 2, " I01{407} {408}{408}{266}{486} {374}Q01 ");
}

// While the simulation runs, program editing still opens a block's parameter page (OK on "Par"), and Left and
// Right walk the page's fields by the block's rows as offline: the timer's preset 00.00 from its first digit,
// Right over the point and back.
TEST(PanelProgramEdit, ParameterPageFromProgramEditingWalksItsFieldsWhileSimulating) {
    EditFixture f;
    f.Put(5, "Q01");
    f.Put(20, "B001");
    f.Connect("Q01", "1", "B001");
    f.panel.EnterKeyPad();
    f.host.modes.bSimulation = true;
    f.panel.SimulationSwitched(true);
    f.Open();
    f.Keys("LLLU"); // Q01's input, into the timer B001, its first input, its parameter entry
    ASSERT_EQ(f.panel.m_nPanelCursor, 49);
    f.Keys("O");
    ASSERT_EQ(f.panel.m_nPanelMenu, 2);
    ASSERT_EQ(f.panel.m_nPanelCursor, 36);
    f.Keys("R");
    EXPECT_EQ(f.panel.m_nPanelCursor, 37);
    f.Keys("R"); // over the point
    EXPECT_EQ(f.panel.m_nPanelCursor, 39);
    f.Keys("L");
    EXPECT_EQ(f.panel.m_nPanelCursor, 37);
    EXPECT_EQ(f.panel.m_pPanelBlock->m_strSymbol, "B001") << "no block is stepped";
}

} // namespace
} // namespace fbd::paneltest
