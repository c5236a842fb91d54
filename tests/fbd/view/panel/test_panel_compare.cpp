// The analog comparator's parameter page in Key Pad mode: browsing between its fields, Select cycling a
// field's source, Up/Down stepping a digit or an operand, Left/Right, and OK storing a constant (unlinking
// its pin) or linking the pin to an operand, with the 'x' refusal for a source that is not there.
#include "PanelTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

// The input pin of a block is linked to an operand as the sheet links it: the operand's block and output pin
// are added, and the input names the block and holds the output pin's id.
void LinkPin(CFbdProgram& prog, const char* symbol, const char* no, const char* source) {
    const CString strSource(source);
    const BlockType type = strSource.Left(2) == "AT" ? BlockType::TempInput
                           : strSource.Left(2) == "AQ" ? BlockType::AnalogOutput
                           : strSource.Left(2) == "Ai" ? BlockType::AnalogInput
                                                       : BlockType::AnalogValue;
    AddBlock(prog, type, source);
    const int out = AddPin(prog, prog.m_blockList.m_blocks.back(), "0", 1);
    for (PinRecord& p : prog.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == symbol && p.m_strPinNo == no && p.m_nPinKind == 0) {
            p.m_strConnection = source;
            p.m_bConnected = 1;
            p.m_nSourceId = out;
        }
}

// A comparator B001 (G01) with its pins as the sheet numbers them: output "0", inputs "1" .. by its mode
// (five pins in modes 0-2, four above), Ax 1.50, Ay 2.25, reference 3.00.
struct CompareFixture {
    PanelFixture f;
    CAnalogCompare* g = nullptr;

    explicit CompareFixture(int mode = 0) {
        g = static_cast<CAnalogCompare*>(AddBlock(f.prog, BlockType::Comparator, "B001"));
        g->m_nBlockNo = 1;
        g->m_nMode = mode;
        g->m_fPreValue1 = 1.5f;
        g->m_fPreValue2 = 2.25f;
        g->m_fRefValue = 3.0f;
        AddPin(f.prog, g, "0", 1);
        const int inputs = mode <= 2 ? 4 : 3;
        for (int k = 1; k <= inputs; ++k)
            AddPin(f.prog, g, std::to_string(k).c_str(), 0);
    }
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i)
            f.panel.PressKey(key);
    }
    void OpenPage() {
        f.panel.EnterKeyPad();
        if (g->m_nMode == 5) {
            // Not in the parameter menu's list: its page opens from program editing.
            f.panel.OpenBlockParamPage(g);
            f.panel.m_bPanelSubPage = 0;
        } else {
            f.panel.OpenParameterList();
        }
        ASSERT_EQ(f.panel.m_pPanelBlock, g);
    }
    // The cursor placed on a cell, its glyph saved as the keys keep it.
    void CursorAt(int cell) {
        f.panel.m_nPanelCursor = cell;
        f.panel.m_nPanelCursorGlyph = f.panel.m_lcd.At(cell);
    }
};

} // namespace

// Select on the name opens nothing; Down to Ax and Select opens it; Select again walks the field's source:
// V01, A01, AT01, AQ01, the first function block, the constant (two digits, the point, two decimals). The
// whole page is checked after each step.
TEST(PanelCompare, SelectCyclesTheSourceOfAx) {
    CompareFixture c;
    AddBlock(c.f.prog, BlockType::Or, "B002");
    c.OpenPage();
    ExpectWindow(c.f.panel, {"B001         G01", " Ax{308}01.50V      ", " Ay{308}02.25V      ",
                             " G {308}03.00V      "});
    ASSERT_EQ(c.f.panel.m_nPanelCursor, 0);
    c.Press(panel::kKeySelect);
    EXPECT_EQ(c.f.panel.m_nPanelEditMode, 0) << "Select on the name opens no field";
    EXPECT_EQ(c.f.panel.m_nPanelCursor, 0);
    ExpectWindow(c.f.panel, {"B001         G01", " Ax{308}01.50V      ", " Ay{308}02.25V      ",
                             " G {308}03.00V      "});
    c.Press(panel::kKeyDown);
    ASSERT_EQ(c.f.panel.m_nPanelCursor, 20);
    c.Press(panel::kKeySelect);
    ASSERT_EQ(c.f.panel.m_nPanelEditMode, 2);
    EXPECT_EQ(c.f.panel.m_nPanelCursor, 20) << "Ax opens on its first digit";
    struct Step {
        const char* line1;
        int cursor;
    };
    const Step steps[] = {
        {" Ax{308} V01 V      ", 23}, {" Ax{308} A01 V      ", 23}, {" Ax{308}AT01 V      ", 23},
        {" Ax{308}AQ01 V      ", 23}, {" Ax{308}B002 V      ", 23}, {" Ax{308}00.00V      ", 20},
        {" Ax{308} V01 V      ", 23},
    };
    for (const Step& s : steps) {
        c.Press(panel::kKeySelect);
        ExpectWindow(c.f.panel,
                     {"B001         G01", s.line1, " Ay{308}02.25V      ", " G {308}03.00V      "});
        EXPECT_EQ(c.f.panel.m_nPanelCursor, s.cursor) << s.line1;
        EXPECT_EQ(c.f.panel.m_nPanelEditMode, 2);
    }
    EXPECT_FLOAT_EQ(c.g->m_fPreValue1, 1.5f) << "cycling stores nothing";
}

// The other fields cycle in their own cells: Ay on line 2, the reference on line 3 (also in mode 3, where the
// page has no Ay line).
TEST(PanelCompare, SelectCyclesAyAndTheReference) {
    for (int mode : {0, 3}) {
        CompareFixture c(mode);
        c.OpenPage();
        const int line = mode == 0 ? 2 : 3;
        c.CursorAt(16 * line + 4);
        c.Press(panel::kKeySelect);
        ASSERT_EQ(c.f.panel.m_nPanelEditMode, 2) << "mode " << mode;
        EXPECT_EQ(c.f.panel.m_nPanelCursor, 16 * line + 4);
        c.Press(panel::kKeySelect, 2); // V01, A01
        EXPECT_EQ(FieldText(c.f.panel, 16 * line + 4, 5), " A01 ") << "mode " << mode;
        EXPECT_EQ(FieldText(c.f.panel, 20, 5), "01.50") << "Ax is untouched";
        if (mode == 3) {
            ExpectWindow(c.f.panel, {"B001         G01", " Ax{308}01.50V      ", "                ",
                                     " G {308} A01 V      "});
        }
    }
}

// Browsing Up and Down by the relay's table: modes 0-2 walk name, Ax, Ay, reference; modes above 2 name, Ax,
// reference; a page opened from program editing leaves the name out. The column is kept and the cursor snaps
// onto the value of its line (an operand's first digit).
TEST(PanelCompare, BrowsingUpAndDown) {
    struct Case {
        int mode;
        bool subPage;
        int from;
        int key;
        int to;
    };
    const Case cases[] = {
        {0, false, 0, panel::kKeyDown, 20},  {0, false, 20, panel::kKeyDown, 36},
        {0, false, 36, panel::kKeyDown, 52}, {0, false, 52, panel::kKeyDown, 0},
        {0, false, 0, panel::kKeyUp, 52},    {0, false, 52, panel::kKeyUp, 36},
        {0, false, 36, panel::kKeyUp, 20},   {0, false, 20, panel::kKeyUp, 0},
        {0, false, 23, panel::kKeyDown, 39}, {0, false, 40, panel::kKeyUp, 24},
        {0, true, 52, panel::kKeyDown, 20},  {0, true, 20, panel::kKeyUp, 52},
        {2, false, 0, panel::kKeyUp, 52},    {3, false, 0, panel::kKeyDown, 20},
        {3, false, 20, panel::kKeyDown, 52}, {3, false, 52, panel::kKeyDown, 0},
        {3, false, 0, panel::kKeyUp, 20},    {3, false, 20, panel::kKeyUp, 52},
        {3, false, 52, panel::kKeyUp, 0},    {3, true, 52, panel::kKeyUp, 20},
        {4, true, 24, panel::kKeyDown, 56},
        // Mode 5 walks as the other modes above 2, though its page shows no values.
        {5, false, 0, panel::kKeyDown, 20},  {5, false, 20, panel::kKeyDown, 52},
        {5, false, 52, panel::kKeyDown, 0},  {5, false, 0, panel::kKeyUp, 20},
        {5, true, 52, panel::kKeyUp, 20},
    };
    for (const Case& k : cases) {
        CompareFixture c(k.mode);
        c.OpenPage();
        c.f.panel.m_bPanelSubPage = k.subPage ? 1 : 0;
        c.CursorAt(k.from);
        c.Press(k.key);
        EXPECT_EQ(c.f.panel.m_nPanelCursor, k.to)
            << "mode " << k.mode << (k.subPage ? " sub-page" : "") << " from " << k.from << " key " << k.key;
        EXPECT_EQ(c.f.panel.m_nPanelCursorGlyph, c.f.panel.m_lcd.At(c.f.panel.m_nPanelCursor));
        EXPECT_EQ(c.f.panel.m_nPanelEditMode, 0);
    }
    // A line showing an operand: the cursor lands on its first digit.
    CompareFixture c;
    LinkPin(c.f.prog, "B001", "3", "V02");
    c.OpenPage();
    ExpectLine(c.f.panel, 2, " Ay{308} V02 V      ");
    c.CursorAt(20);
    c.Press(panel::kKeyDown);
    EXPECT_EQ(c.f.panel.m_nPanelCursor, 38);
}

// Up and Down in an open field: a digit of the constant steps 0-9 around (the point does not step); an
// operand steps its number within its kind's ring, or the next block name of the list.
TEST(PanelCompare, UpAndDownStepDigitsAndOperands) {
    struct Case {
        int cell;         // the field's first cell
        const char* text; // the field before
        int cursor;
        int key;
        const char* after;
    };
    const Case cases[] = {
        {20, "01.50", 21, panel::kKeyUp, "02.50"},   {20, "01.50", 20, panel::kKeyDown, "91.50"},
        {20, "01.59", 24, panel::kKeyUp, "01.50"},   {20, "01.50", 23, panel::kKeyDown, "01.40"},
        {20, "01.50", 22, panel::kKeyUp, "01.50"},   {36, "02.25", 40, panel::kKeyDown, "02.24"},
        {52, "03.00", 52, panel::kKeyUp, "13.00"},   {52, "03.00", 56, panel::kKeyDown, "03.09"},
        {20, " V01 ", 23, panel::kKeyUp, " V02 "},   {20, " V08 ", 23, panel::kKeyUp, " V01 "},
        {20, " A01 ", 23, panel::kKeyDown, " A08 "}, {36, "AT04", 39, panel::kKeyUp, "AT01"},
        {52, "AQ01", 55, panel::kKeyDown, "AQ04"},   {52, "AQ02", 55, panel::kKeyUp, "AQ03"},
        {20, "B002 ", 23, panel::kKeyUp, "B005 "},   {20, "B005 ", 23, panel::kKeyUp, "B002 "},
        {20, "B002 ", 23, panel::kKeyDown, "B005 "},
    };
    for (const Case& k : cases) {
        CompareFixture c;
        AddBlock(c.f.prog, BlockType::Or, "B002");
        AddBlock(c.f.prog, BlockType::And, "B005");
        c.OpenPage();
        c.CursorAt(k.cell);
        c.Press(panel::kKeySelect);
        ASSERT_EQ(c.f.panel.m_nPanelEditMode, 2);
        PutField(c.f.panel, k.cell, k.text);
        c.CursorAt(k.cursor);
        c.Press(k.key);
        const std::string want = k.after;
        EXPECT_EQ(FieldText(c.f.panel, k.cell, static_cast<int>(want.size())), want)
            << k.text << " cursor " << k.cursor << " key " << k.key;
        EXPECT_EQ(c.f.panel.m_nPanelCursor, k.cursor) << "the cursor does not move";
        EXPECT_EQ(c.f.panel.m_nPanelCursorGlyph, c.f.panel.m_lcd.At(k.cursor));
    }
}

// Left and Right walk the constant's digits past the point, and an operand's two hex digits; while browsing
// a field they move along it too, and on the name they step to the next block.
TEST(PanelCompare, LeftAndRight) {
    CompareFixture c;
    AddBlock(c.f.prog, BlockType::Or, "B002");
    AddBlock(c.f.prog, BlockType::DataRegister, "B003"); // a second block of the parameter menu
    c.OpenPage();
    c.Press(panel::kKeyDown); // from the name to Ax
    c.Press(panel::kKeySelect);
    const int right[] = {21, 23, 24, 24};
    for (int want : right) {
        c.Press(panel::kKeyRight);
        EXPECT_EQ(c.f.panel.m_nPanelCursor, want);
    }
    const int left[] = {23, 21, 20, 20};
    for (int want : left) {
        c.Press(panel::kKeyLeft);
        EXPECT_EQ(c.f.panel.m_nPanelCursor, want);
    }
    c.Press(panel::kKeySelect); // V01, cursor on 23
    c.Press(panel::kKeyLeft);
    EXPECT_EQ(c.f.panel.m_nPanelCursor, 22);
    c.Press(panel::kKeyLeft);
    EXPECT_EQ(c.f.panel.m_nPanelCursor, 22) << "the letter is not a digit";
    c.Press(panel::kKeyBack);
    EXPECT_EQ(c.f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(FieldText(c.f.panel, 20, 5), "01.50") << "Back drops the cycled source";

    c.CursorAt(36);
    c.Press(panel::kKeyRight);
    EXPECT_EQ(c.f.panel.m_nPanelCursor, 37);
    EXPECT_EQ(c.f.panel.m_pPanelBlock, c.g) << "browsing a field moves along it";
    c.CursorAt(0);
    c.Press(panel::kKeyRight);
    EXPECT_NE(c.f.panel.m_pPanelBlock, c.g) << "on the name Right steps to the next block";
}

// OK on a constant stores the field into Ax, Ay or the reference and removes the link of that value's own
// pin: Ax pin 2, Ay pin 3, the reference pin 4 in modes 0-2 and pin 3 above.
TEST(PanelCompare, OkStoresAConstant) {
    struct Case {
        int mode;
        int line;
        int pin;
    };
    const Case cases[] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {2, 3, 4}, {3, 1, 2}, {3, 3, 3}, {4, 3, 3}};
    for (const Case& k : cases) {
        CompareFixture c(k.mode);
        c.OpenPage();
        const int first = 16 * k.line + 4;
        c.CursorAt(first);
        c.Press(panel::kKeySelect);
        ASSERT_EQ(c.f.panel.m_nPanelEditMode, 2);
        c.Press(panel::kKeyUp);    // tens
        c.Press(panel::kKeyRight); // units
        c.Press(panel::kKeyRight); // tenths (the point passed)
        c.Press(panel::kKeyUp);
        c.Press(panel::kKeyRight); // hundredths
        c.Press(panel::kKeyDown, 2);
        const size_t unlinks = c.f.host.unlinked.size();
        c.Press(panel::kKeyOk);
        EXPECT_EQ(c.f.panel.m_nPanelEditMode, 0);
        const float want[4] = {0, 11.68f, 12.33f, 13.18f}; // 01.50 -> 11.50 -> 11.60 -> 11.68 and so on
        const float got = k.line == 1   ? c.g->m_fPreValue1
                          : k.line == 2 ? c.g->m_fPreValue2
                                        : c.g->m_fRefValue;
        EXPECT_NEAR(got, want[k.line], 1e-4) << "mode " << k.mode << " line " << k.line;
        ASSERT_EQ(c.f.host.unlinked.size(), unlinks + 1);
        EXPECT_EQ(c.f.host.unlinked.back().first, "B001");
        EXPECT_EQ(c.f.host.unlinked.back().second, k.pin) << "mode " << k.mode << " line " << k.line;
        EXPECT_EQ(c.f.panel.m_bKeypadEdited, 1);
        EXPECT_GT(c.f.host.modified, 0);
        const char* shown[4] = {"", "11.68", "12.33", "13.18"};
        EXPECT_EQ(FieldText(c.f.panel, first, 5), shown[k.line]);
    }
}

// Typing AQ01 into Ax (Select four times) and OK links pin 2 to AQ01: the block is made with its pins and the
// pin names it and takes its output's id; the page shows the operand. In mode 3 the reference links pin 3, in
// mode 0 pin 4; Ax keeps its constant for when the link goes.
TEST(PanelCompare, OkLinksAnOperand) {
    CompareFixture c;
    c.OpenPage();
    c.Press(panel::kKeyDown); // from the name to Ax
    c.Press(panel::kKeySelect);
    c.Press(panel::kKeySelect, 4); // V01, A01, AT01, AQ01
    EXPECT_EQ(FieldText(c.f.panel, 20, 4), "AQ01");
    c.Press(panel::kKeyOk);
    EXPECT_EQ(c.f.panel.m_nPanelEditMode, 0);
    const PinRecord* aq = FindPin(c.f.prog, "AQ01", "0", 1);
    ASSERT_NE(aq, nullptr) << "the AQ01 block is made";
    const PinRecord* in = FindPin(c.f.prog, "B001", "2", 0);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->m_strConnection, "AQ01");
    EXPECT_EQ(in->m_bConnected, 1);
    EXPECT_EQ(in->m_nSourceId, aq->m_nPinId);
    EXPECT_EQ(FindPin(c.f.prog, "B001", "3", 0)->m_strConnection, "") << "no other input changes";
    EXPECT_EQ(FindPin(c.f.prog, "B001", "4", 0)->m_strConnection, "");
    EXPECT_FLOAT_EQ(c.g->m_fPreValue1, 1.5f);
    ExpectLine(c.f.panel, 1, " Ax{308}AQ01 V      ");

    for (int mode : {0, 3}) {
        CompareFixture r(mode);
        r.OpenPage();
        r.CursorAt(52);
        r.Press(panel::kKeySelect);
        r.Press(panel::kKeySelect); // V01
        r.Press(panel::kKeyUp);     // V02
        r.Press(panel::kKeyOk);
        const char* pin = mode == 0 ? "4" : "3";
        const PinRecord* ref = FindPin(r.f.prog, "B001", pin, 0);
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->m_strConnection, "V02") << "mode " << mode;
        EXPECT_EQ(ref->m_nSourceId, FindPin(r.f.prog, "V02", "0", 1)->m_nPinId);
        ExpectLine(r.f.panel, 3, " G {308} V02 V      ");
        EXPECT_FLOAT_EQ(r.g->m_fRefValue, 3.0f);
    }
}

// A block's name is no source the comparator may name, whether a block bears it or not: 'x' in column 6 of the
// line, the field stays open, no member and no pin changes. An operand of its own kind (V02) is then linked.
TEST(PanelCompare, ABlockNameIsRefused) {
    CompareFixture c;
    CItemBase* orBlock = AddBlock(c.f.prog, BlockType::Or, "B002");
    const int orOut = AddPin(c.f.prog, orBlock, "0", 1);
    c.OpenPage();
    c.Press(panel::kKeyDown); // from the name to Ax
    c.Press(panel::kKeySelect);
    PutField(c.f.panel, 20, "B009 ");
    c.CursorAt(23);
    const size_t unlinks = c.f.host.unlinked.size();
    c.Press(panel::kKeyOk);
    EXPECT_EQ(c.f.panel.m_nPanelEditMode, 2) << "the field stays open";
    EXPECT_EQ(c.f.panel.m_lcd.At(22), panel::GlyphFromChar('x'));
    EXPECT_EQ(FindPin(c.f.prog, "B001", "2", 0)->m_strConnection, "");
    EXPECT_EQ(c.f.host.unlinked.size(), unlinks);
    EXPECT_FLOAT_EQ(c.g->m_fPreValue1, 1.5f);
    EXPECT_EQ(c.f.host.modified, 0);

    PutField(c.f.panel, 20, "B002 ");
    c.CursorAt(23);
    c.Press(panel::kKeyOk);
    EXPECT_EQ(c.f.panel.m_nPanelEditMode, 2) << "a block in the program is refused as well";
    EXPECT_EQ(c.f.panel.m_lcd.At(22), panel::GlyphFromChar('x'));
    EXPECT_NE(FindPin(c.f.prog, "B001", "2", 0)->m_nSourceId, orOut);
    EXPECT_FLOAT_EQ(c.g->m_fPreValue1, 1.5f);

    PutField(c.f.panel, 20, " V02 ");
    c.CursorAt(23);
    c.Press(panel::kKeyOk);
    EXPECT_EQ(c.f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(FindPin(c.f.prog, "B001", "2", 0)->m_strConnection, "V02");
}

// A field that shows an operand opens on the operand's last digit; mode 5 keeps no values and opens nothing;
// while the program runs Select does nothing.
TEST(PanelCompare, OpeningAField) {
    CompareFixture c;
    LinkPin(c.f.prog, "B001", "2", "AT03");
    c.OpenPage();
    c.Press(panel::kKeyDown); // from the name to Ax
    c.Press(panel::kKeySelect);
    EXPECT_EQ(c.f.panel.m_nPanelEditMode, 2);
    EXPECT_EQ(c.f.panel.m_nPanelCursor, 23);
    c.Press(panel::kKeyUp);
    EXPECT_EQ(FieldText(c.f.panel, 20, 4), "AT04");

    // Mode 5: Down walks to lines 1 and 3; on neither do Select and OK open or change a value.
    CompareFixture five(5);
    five.OpenPage();
    for (int cell : {20, 52}) {
        five.Press(panel::kKeyDown);
        ASSERT_EQ(five.f.panel.m_nPanelCursor, cell);
        five.Press(panel::kKeySelect);
        EXPECT_EQ(five.f.panel.m_nPanelEditMode, 0);
        five.Press(panel::kKeyOk);
        EXPECT_EQ(five.f.panel.m_nPanelEditMode, 0);
    }
    EXPECT_FLOAT_EQ(five.g->m_fPreValue1, 1.5f);
    EXPECT_FLOAT_EQ(five.g->m_fPreValue2, 2.25f);
    EXPECT_FLOAT_EQ(five.g->m_fRefValue, 3.0f);
    EXPECT_EQ(five.f.host.modified, 0);

    CompareFixture live;
    live.OpenPage();
    live.Press(panel::kKeyDown);
    live.f.modes.bSimulation = true;
    live.f.panel.m_bPanelLive = 1;
    live.Press(panel::kKeySelect);
    EXPECT_EQ(live.f.panel.m_nPanelEditMode, 0);
}
