// The data-register list's keys: the window and cursor under Up/Down (one line, the page jumps, the snap onto
// a value), Select's checks and the source cycling, the register field rule as a table, Left/Right, and the OK
// commit of a value and of a source into the data register block, with the refusal of a missing source; the
// cursor on a line the run's values refresh.
#include "PanelTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

CDR* AddRegister(CFbdProgram& prog, const char* symbol, int number, int value) {
    CDR* dr = static_cast<CDR*>(AddBlock(prog, BlockType::DataRegister, symbol));
    dr->m_nDrNo = number;
    dr->m_nPreset = value;
    return dr;
}

// An input pin without a link (the sheet's pins of a block that nothing feeds yet).
void AddFreeInputPin(CFbdProgram& prog, const CItemBase* pBlock, int nPin) {
    AddPin(prog, pBlock, std::to_string(nPin).c_str(), 0);
}

void AddOutputPin(CFbdProgram& prog, const CItemBase* pBlock) {
    AddPin(prog, pBlock, "0", 1);
}

const PinRecord* FindInputPin(const CFbdProgram& prog, const char* symbol, const char* no) {
    return FindPin(prog, symbol, no, 0);
}

// Key Pad mode, the main menu, line 3: the list opens.
void OpenList(PanelFixture& f) {
    OpenMenuLine(f.panel, 3);
    ASSERT_EQ(f.panel.m_nPanelMenu, 4);
}

// A register whose value the run holds at its stored value, its input pin 2 free.
CDR* AddRunningRegister(CFbdProgram& prog, const char* symbol, int number, int value) {
    CDR* dr = AddRegister(prog, symbol, number, value);
    dr->m_nCurValue = value;
    AddFreeInputPin(prog, dr, 2);
    return dr;
}

// A paint target for the panel (a bitmap of the panel area's size).
struct DrListPaintTarget {
    CDC dc;
    CBitmap bitmap;
    CBitmap* pOld = nullptr;
    DrListPaintTarget() {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 1021, 650);
        pOld = dc.SelectObject(&bitmap);
    }
    ~DrListPaintTarget() { dc.SelectObject(pOld); }
};

// Key Pad mode with the simulation on, the list open.
void OpenListWhileSimulating(PanelFixture& f) {
    f.panel.EnterKeyPad();
    f.modes.bSimulation = true;
    f.panel.SimulationSwitched(true);
    OpenList(f);
}

// The simulation on and the list painted with register 1 (running at 00200) on its first line: Right to the
// hundreds (columns 6, 7, 8), Select opens the line, Up steps the digit.
void StepRegisterOneHundredsWhileRunning(PanelFixture& f, CDC& dc) {
    OpenListWhileSimulating(f);
    CPanelEmulator& p = f.panel;
    p.DrawPanel(&dc);
    ASSERT_EQ(FieldText(p, 6, 5), "00200");
    for (int i = 0; i < 3; ++i)
        p.PressKey(panel::kKeyRight);
    ASSERT_EQ(p.m_nPanelCursor, 8);
    p.PressKey(panel::kKeySelect);
    ASSERT_EQ(p.m_nPanelEditMode, 1);
    p.PressKey(panel::kKeyUp);
}

// Both phases of the blink painted, ending on the off phase, which leaves the cursor's glyph in its cell.
void PaintBothBlinkPhases(CPanelEmulator& p, CDC& dc) {
    for (int paint = 0; paint < 4 || p.m_bPanelBlink; ++paint) {
        p.OnTimer(kTimerPanelBlink);
        p.DrawPanel(&dc);
    }
}

// DR01 (block B001, value 9) with its input pin 2 free, and timer 1 (B002) with its output to take as a source;
// the list open on DR01.
struct RegisterAndTimer {
    CDR* dr;
    CTimer* t;
};
RegisterAndTimer OpenListWithTimerSource(PanelFixture& f) {
    CDR* dr = AddRegister(f.prog, "B001", 1, 9);
    AddFreeInputPin(f.prog, dr, 2);
    CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B002"));
    t->m_nTimerNo = 1;
    AddOutputPin(f.prog, t);
    OpenList(f);
    return {dr, t};
}

} // namespace

TEST(PanelDrList, OpensOnItsWindowWithTheCursorOnTheFirstName) {
    PanelFixture f;
    AddRegister(f.prog, "B001", 1, 42);
    AddRegister(f.prog, "B002", 3, -42);
    CDR* linked = AddRegister(f.prog, "B003", 4, 7);
    AddInputPin(f.prog, linked, 2, "V01");
    OpenList(f);
    EXPECT_EQ(f.panel.m_nPanelCursor, 3);
    ExpectWindow(f.panel, {"DR01{308} 00042     ", "DR02{308} 00000     ", "DR03{308}-00042     ",
                           "DR04{308}  V01      "});
    // Back keeps the window; the list opens again on it, the cursor on that window's first name.
    f.panel.m_nDrListTopLine = 10;
    f.panel.PressKey(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nPanelCursor, 48);
    EXPECT_EQ(f.panel.m_nDrListTopLine, 10);
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelMenu, 4);
    EXPECT_EQ(f.panel.m_nPanelCursor, 16 * 10 + 3);
    ExpectLine(f.panel, 0, "DR0B{308} 00000     ");
}

// The live values of registers 201-240 (DRC9-DRF0) are the project's table of them, which a Read fills:
// register 210 at 1234 shows 01234 on its line, 227 at -42 shows -00042.
TEST(PanelDrList, LiveValuesAboveTwoHundredAreTheProjectsTable) {
    PanelFixture f;
    f.prog.m_specialDr[210 - 201] = 1234;
    f.prog.m_specialDr[227 - 201] = -42;
    OpenList(f);
    f.panel.m_nDrListTopLine = 208; // DRD1 (209) to DRD4 (212)
    f.panel.ShowDataRegisterLiveValues();
    EXPECT_EQ(FieldText(f.panel, 209 * 16 + 6, 5), "01234");
    EXPECT_EQ(FieldText(f.panel, 208 * 16 + 6, 5), "00000");
    f.panel.m_nDrListTopLine = 224; // DRE1 (225) to DRE4 (228)
    f.panel.ShowDataRegisterLiveValues();
    EXPECT_EQ(FieldText(f.panel, 226 * 16 + 5, 6), "-00042");
}

TEST(PanelDrList, BrowsingMovesTheCursorAndTheWindow) {
    PanelFixture f;
    CDR* linked = AddRegister(f.prog, "B001", 2, 0);
    AddInputPin(f.prog, linked, 2, "V01");
    OpenList(f);
    CPanelEmulator& p = f.panel;

    // Up on line 0 leaves the cursor.
    p.PressKey(panel::kKeyUp);
    EXPECT_EQ(p.m_nPanelCursor, 3);
    // On a value digit (column 6), Down onto the linked line snaps to column 9; the next Down stays there.
    p.m_nPanelCursor = 6;
    p.m_nPanelCursorGlyph = p.m_lcd[6];
    p.PressKey(panel::kKeyDown);
    EXPECT_EQ(p.m_nPanelCursor, 16 + 9);
    p.PressKey(panel::kKeyDown);
    EXPECT_EQ(p.m_nPanelCursor, 32 + 9);
    // The window follows once the cursor passes its last line.
    p.PressKey(panel::kKeyDown);
    p.PressKey(panel::kKeyDown);
    EXPECT_EQ(p.m_nPanelCursor, 64 + 9);
    EXPECT_EQ(p.m_nDrListTopLine, 1);
    p.PressKey(panel::kKeyUp);
    p.PressKey(panel::kKeyUp);
    p.PressKey(panel::kKeyUp);
    p.PressKey(panel::kKeyUp);
    EXPECT_EQ(p.m_nPanelCursor, 9);
    EXPECT_EQ(p.m_nDrListTopLine, 0);

    // Page jumps with key hold, as the table gives them.
    struct Jump {
        int cursor, top, up, wantCursor, wantTop;
    };
    const Jump jumps[] = {
        {16 * 236 + 3, 236, 0, 3827, 236}, // from line 236: the last line, the last window
        {16 * 100 + 3, 98, 0, 16 * 104 + 3, 102},
        {16 * 100 + 3, 100, 0, 16 * 104 + 3, 104},
        {16 * 100 + 3, 100, 1, 16 * 96 + 3, 96},
        {16 * 2 + 3, 0, 1, 3, 0},            // below cell 0: cell 3
        {16 * 239 + 3, 236, 1, 16 * 235 + 3, 235},
        {16 * 10 + 6, 8, 1, 16 * 6 + 6, 6}, // a value digit keeps its column
    };
    p.m_bKeyHold = 1;
    for (const Jump& j : jumps) {
        p.m_nPanelCursor = j.cursor;
        p.m_nPanelCursorGlyph = p.m_lcd[j.cursor];
        p.m_nDrListTopLine = j.top;
        j.up ? p.OnPanelUpKey() : p.OnPanelDownKey();
        EXPECT_EQ(p.m_nPanelCursor, j.wantCursor) << "from " << j.cursor << (j.up ? " up" : " down");
        EXPECT_EQ(p.m_nDrListTopLine, j.wantTop) << "from " << j.cursor << (j.up ? " up" : " down");
    }
    p.m_bKeyHold = 0;
    // The last line: Down leaves the cursor.
    p.m_nPanelCursor = 3827;
    p.m_nPanelCursorGlyph = p.m_lcd[3827];
    p.m_nDrListTopLine = 236;
    p.PressKey(panel::kKeyDown);
    EXPECT_EQ(p.m_nPanelCursor, 3827);
    EXPECT_EQ(p.m_nDrListTopLine, 236);
    ExpectLine(p, 3, "DRF0{308} 00000     ");
}

TEST(PanelDrList, SelectOpensAValueColumnOfARegisterTheProgramHas) {
    for (int bSigned = 0; bSigned <= 1; ++bSigned) {
        PanelFixture f;
        f.prog.m_bSignedValues = bSigned;
        AddRegister(f.prog, "B001", 1, 5);
        OpenList(f);
        CPanelEmulator& p = f.panel;
        p.m_nPanelCursor = 5;
        p.m_nPanelCursorGlyph = p.m_lcd[5];
        p.PressKey(panel::kKeySelect);
        EXPECT_EQ(p.m_nPanelEditMode, bSigned ? 1 : 0) << "signed " << bSigned;
        if (bSigned)
            p.PressKey(panel::kKeyBack);
        EXPECT_EQ(p.m_nPanelEditMode, 0);
        EXPECT_EQ(p.m_nPanelMenu, 4);
        p.m_nPanelCursor = 6;
        p.m_nPanelCursorGlyph = p.m_lcd[6];
        p.PressKey(panel::kKeySelect);
        EXPECT_EQ(p.m_nPanelEditMode, 1);
        p.PressKey(panel::kKeyBack);
        // A register without a block: nothing to store into, the line does not open.
        p.m_nPanelCursor = 16 + 6;
        p.m_nPanelCursorGlyph = p.m_lcd[16 + 6];
        p.PressKey(panel::kKeySelect);
        EXPECT_EQ(p.m_nPanelEditMode, 0);
    }
}

// The register field rule on the list's line: the sign at column 5, the digits at 6-10.
TEST(PanelDrList, RegisterFieldRule) {
    struct Case {
        int bSigned;
        const char* before; // columns 5-10
        int col, up;
        const char* after;
    };
    const Case cases[] = {
        {1, " 32767", 10, 1, " 32760"}, // 32768 would pass the limit
        {0, " 65535", 9, 0, " 65525"},
        {0, " 65505", 9, 0, " 65535"},  // below 0: the largest digit the limit allows
        {0, " 05535", 6, 0, " 65535"},
        {0, " 05536", 6, 0, " 55536"},
        {1, " 02767", 6, 0, " 32767"},
        {1, " 02768", 6, 0, " 22768"},
        {1, "-02768", 6, 0, "-32768"}, // a negative value may reach 32768
        {1, "-02769", 6, 0, "-22769"},
        {1, " 30000", 6, 1, " 00000"}, // 40000 is out of range: the digit becomes 0
        {1, " 32760", 10, 0, " 32767"},
        {1, " 32700", 10, 0, " 32709"},
        {1, "-32700", 10, 0, "-32709"},
        {1, "-32760", 10, 0, "-32768"},
        {1, " 31000", 7, 0, " 30000"},
        {1, " 20000", 7, 0, " 29000"},
        {1, " 30000", 7, 0, " 32000"},
        {1, " 30800", 7, 0, " 31800"},
        {1, " 12345", 5, 1, "-00000"}, // Up on the sign: negative, the digits cleared
        {1, "-12345", 5, 1, " 12345"},
        {1, " 12345", 5, 0, "-12345"}, // Down only toggles
        {0, " 12345", 5, 1, " 12345"}, // unsigned: the sign cell does nothing
        {0, " 60000", 6, 1, " 00000"},
        {0, " 00009", 10, 1, " 00000"},
    };
    for (const Case& c : cases) {
        PanelFixture f;
        f.prog.m_bSignedValues = c.bSigned;
        CPanelEmulator& p = f.panel;
        const int L = 16 * 7;
        p.m_lcd.PutText(L + 5, c.before);
        if (c.before[0] == '-')
            p.m_lcd.Put(L + 5, panel::kGlyphMinus);
        p.m_nPanelCursor = L + c.col;
        p.StepRegisterField(L + 5, c.up);
        std::string got;
        for (int col = 5; col <= 10; ++col) {
            const int g = p.m_lcd[L + col];
            got += g == panel::kGlyphMinus ? '-' : panel::CharFromGlyph(g);
        }
        EXPECT_EQ(got, c.after) << c.before << " column " << c.col << (c.up ? " up" : " down") << " signed "
                                << c.bSigned;
    }
}

TEST(PanelDrList, LeftAndRight) {
    struct Case {
        int bSigned, linked, edit, from, right, to;
    };
    const Case cases[] = {
        // Browsing a value line.
        {0, 0, 0, 3, 1, 6}, {1, 0, 0, 3, 1, 5}, {0, 0, 0, 6, 0, 3}, {1, 0, 0, 6, 0, 5}, {1, 0, 0, 5, 0, 3},
        {0, 0, 0, 10, 1, 10}, {0, 0, 0, 9, 1, 10}, {0, 0, 0, 8, 0, 7},
        // Browsing a line that shows an operand.
        {0, 1, 0, 3, 1, 8}, {0, 1, 0, 8, 1, 9}, {0, 1, 0, 9, 1, 9}, {0, 1, 0, 9, 0, 8}, {0, 1, 0, 8, 0, 3},
        // Editing a value: the digits and the sign cell, signed or not.
        {0, 0, 1, 6, 0, 5}, {1, 0, 1, 6, 0, 5}, {0, 0, 1, 5, 0, 5}, {1, 0, 1, 5, 1, 6}, {0, 0, 1, 10, 1, 10}, {0, 0, 1, 7, 1, 8},
        // Editing an operand: only over its digits.
        {0, 1, 1, 8, 0, 8}, {0, 1, 1, 8, 1, 9}, {0, 1, 1, 9, 1, 9}, {0, 1, 1, 9, 0, 8},
    };
    for (const Case& c : cases) {
        PanelFixture f;
        f.prog.m_bSignedValues = c.bSigned;
        CDR* dr = AddRegister(f.prog, "B001", 1, 12345);
        if (c.linked)
            AddInputPin(f.prog, dr, 2, "V01");
        OpenList(f);
        CPanelEmulator& p = f.panel;
        p.m_nPanelEditMode = c.edit;
        p.m_nPanelCursor = c.from;
        p.m_nPanelCursorGlyph = p.m_lcd[c.from];
        p.PressKey(c.right ? panel::kKeyRight : panel::kKeyLeft);
        EXPECT_EQ(p.m_nPanelCursor, c.to) << "signed " << c.bSigned << " linked " << c.linked << " edit " << c.edit
                                          << " from " << c.from << (c.right ? " right" : " left");
    }
}

// Unsigned values (a new project's setting): Right from DR01's name lands on the ten thousands (column 6),
// Select opens the line, Left reaches the sign cell (column 5), where Up and Down change nothing and Left
// stays; Right goes back to the digits, Up there gives 1 -> 2 and OK stores 22345.
TEST(PanelDrList, UnsignedValueEditReachesTheSignCellWhereUpAndDownDoNothing) {
    PanelFixture f;
    ASSERT_EQ(f.prog.m_bSignedValues, 0);
    CDR* dr = AddRegister(f.prog, "B001", 1, 12345);
    AddFreeInputPin(f.prog, dr, 2);
    OpenList(f);
    CPanelEmulator& p = f.panel;
    p.PressKey(panel::kKeyRight);
    ASSERT_EQ(p.m_nPanelCursor, 6);
    p.PressKey(panel::kKeySelect);
    ASSERT_EQ(p.m_nPanelEditMode, 1);
    p.PressKey(panel::kKeyLeft);
    EXPECT_EQ(p.m_nPanelCursor, 5);
    for (int key : {panel::kKeyUp, panel::kKeyDown, panel::kKeyLeft}) {
        p.PressKey(key);
        EXPECT_EQ(p.m_nPanelCursor, 5) << key;
        ExpectLine(p, 0, "DR01{308} 12345     ");
    }
    p.PressKey(panel::kKeyRight);
    EXPECT_EQ(p.m_nPanelCursor, 6);
    p.PressKey(panel::kKeyUp);
    p.PressKey(panel::kKeyOk);
    EXPECT_EQ(p.m_nPanelEditMode, 0);
    EXPECT_EQ(dr->m_nPreset, 22345);
}

// While a run is on the list shows the registers' values as the run gives them (the paint refreshes the
// lines), also on the lines of registers whose input an operand feeds, which the list draws with the
// operand's name when it opens or after a commit. The cursor moved onto such a line takes the value's digit
// it stands on: Select and OK store the value shown, 00200, for register 1 and then register 2, whose line
// the cursor reached after register 1's commit.
TEST(PanelDrList, TheCursorTakesTheValueTheRunShows) {
    PanelFixture f;
    CDR* dr1 = AddRegister(f.prog, "B001", 1, 200);
    CDR* dr2 = AddRegister(f.prog, "B002", 2, 200);
    for (CDR* dr : {dr1, dr2}) {
        dr->m_nCurValue = 200;
        AddInputPin(f.prog, dr, 2, "Ai01");
    }
    f.panel.EnterKeyPad();
    f.modes.bSimulation = true;
    f.panel.SimulationSwitched(true);
    OpenList(f);
    CPanelEmulator& p = f.panel;
    ASSERT_EQ(FieldText(p, 6, 5), " A01 ");
    p.ShowDataRegisterLiveValues();
    ASSERT_EQ(FieldText(p, 6, 5), "00200");
    p.PressKey(panel::kKeyRight);
    p.PressKey(panel::kKeySelect);
    ASSERT_EQ(p.m_nPanelEditMode, 1);
    p.PressKey(panel::kKeyOk);
    EXPECT_EQ(dr1->m_nPreset, 200);
    p.PressKey(panel::kKeyDown);
    ASSERT_EQ(p.m_nPanelCursor / 16, 1);
    ASSERT_EQ(FieldText(p, 16 + 6, 5), " A01 ") << "the line as the commit's redraw left it";
    p.ShowDataRegisterLiveValues();
    p.PressKey(panel::kKeySelect);
    ASSERT_EQ(p.m_nPanelEditMode, 1);
    p.PressKey(panel::kKeyOk);
    EXPECT_EQ(dr2->m_nPreset, 200);
}

// While a run is on, the paints between the keys refresh the list with the run's values; a line whose value
// is being typed keeps the typed digits: register 1 runs at 00200, its hundreds are stepped to 3 and the
// blink's paints come and go before OK, which stores 300.
TEST(PanelDrList, TheRunsRefreshLeavesTheLineBeingTyped) {
    PanelFixture f;
    CDR* dr = AddRunningRegister(f.prog, "B001", 1, 200);
    DrListPaintTarget target;
    CPanelEmulator& p = f.panel;
    StepRegisterOneHundredsWhileRunning(f, target.dc);
    PaintBothBlinkPhases(p, target.dc);
    EXPECT_EQ(FieldText(p, 6, 5), "00300");
    p.PressKey(panel::kKeyOk);
    EXPECT_EQ(p.m_nPanelEditMode, 0);
    EXPECT_EQ(dr->m_nPreset, 300);
}

// The other lines of the list go on following the run while one line is typed: register 2 (line 1) goes from
// 00050 to 00075 while register 1's hundreds are stepped; the paints show 00075 on line 1 and keep the typed
// 00300 on line 0, which OK stores.
TEST(PanelDrList, TheRunsRefreshGoesOnOverTheLinesNotBeingTyped) {
    PanelFixture f;
    CDR* dr1 = AddRunningRegister(f.prog, "B001", 1, 200);
    CDR* dr2 = AddRunningRegister(f.prog, "B002", 2, 50);
    DrListPaintTarget target;
    CPanelEmulator& p = f.panel;
    StepRegisterOneHundredsWhileRunning(f, target.dc);
    ASSERT_EQ(FieldText(p, 22, 5), "00050");
    dr2->m_nCurValue = 75; // the run moves register 2 on
    PaintBothBlinkPhases(p, target.dc);
    EXPECT_EQ(FieldText(p, 22, 5), "00075");
    EXPECT_EQ(FieldText(p, 6, 5), "00300");
    p.PressKey(panel::kKeyOk);
    EXPECT_EQ(dr1->m_nPreset, 300);
}

// A key script: the value typed on the list reaches the data register block; Back drops an unconfirmed one.
TEST(PanelDrList, ValueCommitReachesTheRegister) {
    PanelFixture f;
    f.prog.m_bSignedValues = 1;
    CDR* dr = AddRegister(f.prog, "B001", 2, 40);
    AddFreeInputPin(f.prog, dr, 2);
    OpenList(f);
    CPanelEmulator& p = f.panel;
    p.PressKey(panel::kKeyDown);   // DR02
    p.PressKey(panel::kKeyRight); // column 5, the sign
    ASSERT_EQ(p.m_nPanelCursor, 16 + 5);
    p.PressKey(panel::kKeySelect);
    ASSERT_EQ(p.m_nPanelEditMode, 1);
    p.PressKey(panel::kKeyDown); // negative, the digits kept
    for (int i = 0; i < 5; ++i)
        p.PressKey(panel::kKeyRight);
    p.PressKey(panel::kKeyUp); // units 0 -> 1 (must still be read after the cursor's glyph is put back)
    p.PressKey(panel::kKeyUp);
    ExpectLine(p, 1, "DR02{308}-00042     ");
    p.PressKey(panel::kKeyOk);
    EXPECT_EQ(p.m_nPanelEditMode, 0);
    EXPECT_EQ(dr->m_nPreset, -42);
    ASSERT_EQ(f.host.unlinked.size(), 1u);
    EXPECT_EQ(f.host.unlinked[0], (std::pair<CString, int>{"B001", 2}));
    EXPECT_GE(f.host.modified, 1);
    EXPECT_EQ(p.m_nPanelCursor, 16 + 10);
    ExpectWindow(p, {"DR01{308} 00000     ", "DR02{308}-00042     ", "DR03{308} 00000     ",
                     "DR04{308} 00000     "});

    // The line copied onto the page's layout for the commit does not stay on line 2.
    p.PressKey(panel::kKeySelect);
    p.PressKey(panel::kKeyUp); // units 2 -> 3
    p.PressKey(panel::kKeyBack);
    EXPECT_EQ(p.m_nPanelEditMode, 0);
    EXPECT_EQ(dr->m_nPreset, -42);
    ExpectLine(p, 1, "DR02{308}-00042     ");

    // Unsigned values: a blank sign cell.
    f.prog.m_bSignedValues = 0;
    dr->m_nPreset = 42;
    p.ShowDataRegisterList();
    p.m_nPanelCursorGlyph = p.m_lcd[p.m_nPanelCursor];
    p.PressKey(panel::kKeySelect);
    p.PressKey(panel::kKeyOk);
    EXPECT_EQ(dr->m_nPreset, 42);
}

// Select in the open line cycles its source; OK links the register's pin to it, and the list shows the name.
TEST(PanelDrList, SourceCommittedAsALink) {
    PanelFixture f;
    OpenListWithTimerSource(f);
    CPanelEmulator& p = f.panel;
    p.PressKey(panel::kKeyRight); // column 6
    p.PressKey(panel::kKeySelect);
    p.PressKey(panel::kKeySelect); // " V01"
    ExpectLine(p, 0, "DR01{308}  V01      ");
    EXPECT_EQ(p.m_nPanelCursor, 8); // snapped onto the operand's first digit
    p.PressKey(panel::kKeyRight);
    p.PressKey(panel::kKeyUp); // V02
    ExpectLine(p, 0, "DR01{308}  V02      ");
    p.PressKey(panel::kKeyOk);
    EXPECT_EQ(p.m_nPanelEditMode, 0);
    const PinRecord* pin = FindInputPin(f.prog, "B001", "2");
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->m_strConnection, "V02");
    EXPECT_EQ(pin->m_bConnected, 1);
    bool made = false;
    for (const CItemBase* b : f.prog.m_blockList.m_blocks)
        made = made || b->m_strSymbol == "V02";
    EXPECT_TRUE(made);
    ExpectLine(p, 0, "DR01{308}  V02      ");

    // On to the block output: V, A, AT, AQ, then the first function block.
    p.PressKey(panel::kKeySelect);
    for (int i = 0; i < 4; ++i)
        p.PressKey(panel::kKeySelect);
    ExpectLine(p, 0, "DR01{308} B002      ");
    p.PressKey(panel::kKeyOk);
    EXPECT_EQ(FindInputPin(f.prog, "B001", "2")->m_strConnection, "B002");
    ExpectLine(p, 0, "DR01{308} B002      ");
}

// The list's commit takes a block's name as it stands (only an operand's hex form is checked, and every V, A,
// AT and AQ is one the program may name): no mark, the register's input is linked, and the list's line 2,
// which the commit borrowed, shows its register again.
TEST(PanelDrList, ABlockNameIsLinkedAsItStandsAndTheBorrowedLineIsRestored) {
    PanelFixture f;
    const auto [dr, t] = OpenListWithTimerSource(f);
    CPanelEmulator& p = f.panel;
    p.PressKey(panel::kKeyRight);
    p.PressKey(panel::kKeySelect);
    for (int i = 0; i < 5; ++i)
        p.PressKey(panel::kKeySelect);
    ExpectLine(p, 0, "DR01{308} B002      ");
    p.PressKey(panel::kKeyOk);
    EXPECT_EQ(p.m_nPanelEditMode, 0);
    ExpectLine(p, 0, "DR01{308} B002      ");
    const PinRecord* pin = FindInputPin(f.prog, "B001", "2");
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->m_strConnection, t->m_strSymbol);
    EXPECT_EQ(dr->m_nPreset, 9) << "the constant is kept for when the link goes";
    ExpectLine(p, 2, "DR03{308} 00000     ");
}

// The register's block leaves the program while its line is open: Select and OK close the line, nothing is
// stored and the panel does not use the block any more.
TEST(PanelDrList, RegisterRemovedWhileItsLineIsOpen) {
    for (int key : {panel::kKeySelect, panel::kKeyOk}) {
        PanelFixture f;
        AddRegister(f.prog, "B001", 1, 9);
        OpenList(f);
        CPanelEmulator& p = f.panel;
        p.PressKey(panel::kKeyRight);
        p.PressKey(panel::kKeySelect);
        ASSERT_EQ(p.m_nPanelEditMode, 1);
        std::unique_ptr<CItemBase> gone(f.prog.m_blockList.m_blocks.back());
        f.prog.m_blockList.m_blocks.pop_back();
        p.PressKey(key);
        EXPECT_EQ(p.m_nPanelEditMode, 0);
        EXPECT_EQ(p.m_pPanelBlock, nullptr);
        ExpectLine(p, 0, "DR01{308} 00000     ");
        EXPECT_EQ(f.host.modified, 0);
    }
}

// The sign cell turns -32768 into 32768 and keeps the digits; OK holds that value to the register's range, so
// a signed register never stores a value it cannot hold (the relay's 16 bits would run it as -32768).
TEST(PanelDrList, SignTurnedOffTheLowestValueCommitsTheHighest) {
    PanelFixture f;
    f.prog.m_bSignedValues = 1;
    CDR* dr = AddRegister(f.prog, "B001", 1, -32768);
    AddFreeInputPin(f.prog, dr, 2);
    OpenList(f);
    CPanelEmulator& p = f.panel;
    p.PressKey(panel::kKeyRight); // column 5, the sign
    ASSERT_EQ(p.m_nPanelCursor, 5);
    p.PressKey(panel::kKeySelect);
    ASSERT_EQ(p.m_nPanelEditMode, 1);
    p.PressKey(panel::kKeyUp); // the minus goes, the digits stay
    ExpectLine(p, 0, "DR01{308} 32768     ");
    p.PressKey(panel::kKeyOk);
    EXPECT_EQ(p.m_nPanelEditMode, 0);
    EXPECT_EQ(dr->m_nPreset, 32767);
    ExpectLine(p, 0, "DR01{308} 32767     ");
}
