// The parameter pages of the PID, ramp and MODBUS blocks and the pages of the HMI, PWM, shift register and data
// link blocks as golden grids; the keys over them: the walk through the fields that turns a two-page screen,
// and the edits that OK stores into the block.
#include "PanelTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

class PanelParams2 : public ::testing::Test {
protected:
    PanelFixture f;
    void Show(const CItemBase* p) { f.panel.ShowBlockParamScreen(p, -1, -1); }
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i)
            f.panel.PressKey(key);
    }
    // The cell under the cursor as the LCD holds it without the blinking cursor.
    int CursorGlyph() const { return f.panel.m_nPanelCursorGlyph; }
    // C01 (B001) in mode 7 with its time 01.50 and the two values, then the parameter list and its time field
    // opened with Select.
    CCounter* OpenCounterTime(int upper, int lower) {
        CCounter* k = static_cast<CCounter*>(AddBlock(f.prog, BlockType::Counter, "B001"));
        k->m_nCounterNo = 1;
        k->m_nMode = 7;
        k->m_fFixedTime = 1.5f;
        k->m_nUpper = upper;
        k->m_nLower = lower;
        f.panel.EnterKeyPad();
        f.panel.OpenParameterList();
        Press(panel::kKeyDown);
        EXPECT_EQ(f.panel.m_nPanelCursor, 20);
        Press(panel::kKeySelect);
        return k;
    }
    // MU03 (B006) with its data field, then Key Pad mode and the main menu's parameter entry (Back, Down, OK).
    CMU* OpenModbus(int slaveId, int dataDr, int dataConst) {
        CMU* u = static_cast<CMU*>(AddBlock(f.prog, BlockType::Mu, "B006"));
        u->m_nMuNo = 3;
        u->m_nSlaveId = slaveId;
        u->m_nDataDr = dataDr;
        u->m_nDataConst = dataConst;
        f.panel.EnterKeyPad();
        Press(panel::kKeyBack);
        Press(panel::kKeyDown);
        Press(panel::kKeyOk);
        EXPECT_EQ(f.panel.m_nPanelMenu, 2);
        EXPECT_EQ(f.panel.m_pPanelBlock, u);
        return u;
    }
};

CPID* MakePid(CFbdProgram& prog, const char* symbol) {
    CPID* d = static_cast<CPID*>(AddBlock(prog, BlockType::Pid, symbol));
    d->m_nBlockNo = 1;
    d->m_nSV = 100;
    d->m_nPV = -50;
    d->m_nTs = 150;
    d->m_nKp = 250;
    d->m_nTi = 123;
    d->m_nTd = 5;
    return d;
}

CAR* MakeRamp(CFbdProgram& prog, const char* symbol, int mode) {
    CAR* r = static_cast<CAR*>(AddBlock(prog, BlockType::Ar, symbol));
    r->m_nBlockNo = 2;
    r->m_nMode = mode;
    r->m_nLevel[0] = 100, r->m_nLevel[1] = 200, r->m_nLevel[2] = -300, r->m_nLevel[3] = 400;
    r->m_nRate = 50;
    r->m_fRatio = mode == 2 ? 12.5f : 1.25f;
    r->m_nOffset = -7;
    return r;
}

} // namespace

TEST_F(PanelParams2, PidPages) {
    CPID* d = MakePid(f.prog, "B003");
    f.panel.m_lcd.Put(63, panel::kGlyphBlank);
    Show(d);
    ExpectWindow(f.panel, {"B003        PI01",
                           " SP{308} 00100     0",
                           " PV{308}-00050      ",
                           " Ts{308} 001.50Sec {296}"});
    f.panel.m_lcd.Put(63, 297);
    Show(d);
    ExpectWindow(f.panel, {"B003        PI01",
                           " Kp{308} 00250      ",
                           " Ti{308} 0012.3Sec  ",
                           " Td{308} 000.05Sec {297}"});
    // Fed by an operand: its name offline; live the numbers and the output on line 0 (first page only).
    AddInputPin(f.prog, d, 2, "B007");
    f.panel.m_lcd.Put(63, 296);
    Show(d);
    ExpectLine(f.panel, 1, " SP{308} B007      0");
    f.modes.bSimulation = true;
    d->m_nCurValue = 77;
    Show(d);
    ExpectLine(f.panel, 0, "B003 00077  PI01");
    ExpectLine(f.panel, 1, " SP{308} 00100     0");
}

TEST_F(PanelParams2, RampPagesByMode) {
    CAR* r = MakeRamp(f.prog, "B004", 1);
    f.panel.m_lcd.Put(63, panel::kGlyphBlank);
    Show(r);
    ExpectWindow(f.panel, {"B004        AR02",
                           " L1{308} 00100     0",
                           " L2{308} 00200      ",
                           " ML{308}-00300     {296}"});
    f.panel.m_lcd.Put(63, 297);
    Show(r);
    ExpectWindow(f.panel, {" S {308} 00400  AR02",
                           " R {308} 00050      ",
                           " A {308} 01.25      ",
                           " B {308}-00007     {297}"});
    CAR* r2 = MakeRamp(f.prog, "B005", 2);
    f.panel.m_lcd.Put(63, panel::kGlyphBlank);
    Show(r2);
    ExpectLine(f.panel, 1, " L0{308} 00100     0");
    ExpectLine(f.panel, 3, " L2{308}-00300     {296}");
    f.panel.m_lcd.Put(63, 297);
    Show(r2);
    ExpectWindow(f.panel, {"B005        AR02",
                           " L3{308} 00400      ",
                           " ML{308} 00050      ",
                           " Ta{308} 0012.5    {297}"});
    // A mode outside 1 and 2 keeps mode 1's rows on the second page: nothing beyond the four lines.
    r2->m_nMode = 7;
    f.panel.m_lcd.Put(64, 300);
    Show(r2);
    EXPECT_EQ(f.panel.m_lcd[64], 300);
    ExpectLine(f.panel, 0, " S {308} 00400  AR02");
}

TEST_F(PanelParams2, ModbusPage) {
    CMU* u = static_cast<CMU*>(AddBlock(f.prog, BlockType::Mu, "B006"));
    u->m_nMuNo = 3;
    u->m_nSlaveId = 0x1F;
    u->m_nDataDr = 5;
    u->m_nDr2 = 0x10;
    Show(u);
    ExpectWindow(f.panel, {"B006        MU03",
                           " ID{308}1F          ",
                           " V1{308}DR05        ",
                           " V2{308}DR10        "});
    u->m_nDataDr = 0;
    u->m_nDataConst = 0x12AB;
    Show(u);
    ExpectLine(f.panel, 2, " V1{308}12AB        ");
}

TEST_F(PanelParams2, HmiPwmShiftAndLinkPages) {
    CHMI* h = static_cast<CHMI*>(AddBlock(f.prog, BlockType::Hmi, "H01"));
    h->m_nParam = 1;
    f.panel.ShowSpecialBlockScreen(h, -1, -1);
    ExpectWindow(f.panel, {"HMI01           ",
                           " Mode:2         ",
                           "No Display      ",
                           "                "});
    f.panel.ShowSpecialBlockScreen(h, 22, 1); // the mode being chosen
    ExpectLine(f.panel, 1, " Mode:1         ");
    ExpectLine(f.panel, 2, "                ");

    CPWM* w = static_cast<CPWM*>(AddBlock(f.prog, BlockType::Pwm, "P01"));
    w->m_nOutput = 2;
    w->m_nWidth[0] = 500, w->m_nPeriod[0] = 1000;
    w->m_nWidthSource[1] = kSourceV, w->m_nWidth[1] = 0x1A;
    w->m_nPeriodSource[1] = kSourceBlock, w->m_nPeriod[1] = 12;
    f.panel.ShowSpecialBlockScreen(w, -1, -1);
    ExpectWindow(f.panel, {"PWM01   Mode:1  ",
                           " SET 1  Out:Q02 ",
                           " TP1{308}00500      ",
                           " TT1{308}01000      "});
    f.panel.ShowSpecialBlockScreen(w, 21, 2);
    ExpectLine(f.panel, 2, " TP2{308} V1A       ");
    ExpectLine(f.panel, 3, " TT2{308}B012       ");
    f.panel.ShowSpecialBlockScreen(w, 21, 9); // no such step: blank values
    ExpectLine(f.panel, 2, " TP9{308}           ");
    w->m_nMode = 2;
    f.panel.ShowSpecialBlockScreen(w, -1, -1);
    ExpectWindow(f.panel, {"PWM01   Mode:2  ",
                           "                ",
                           " PF {308}00500      ",
                           " PN {308}01000      "});

    CShift* s = static_cast<CShift*>(AddBlock(f.prog, BlockType::Shift, "S01"));
    s->m_nParam[0] = 2, s->m_nParam[1] = 4, s->m_nParam[2] = 0x10;
    f.panel.ShowSpecialBlockScreen(s, -1, -1);
    ExpectWindow(f.panel, {"Shift01         ",
                           "                ",
                           " Type:M10{480}M13   ",
                           "  Num:4         "});

    CLink* l = static_cast<CLink*>(AddBlock(f.prog, BlockType::DataLink, "L01"));
    l->m_nParam[0] = 1, l->m_nParam[1] = 2, l->m_nParam[2] = 3, l->m_nParam[3] = 17, l->m_nParam[4] = 4;
    f.panel.ShowSpecialBlockScreen(l, -1, -1);
    ExpectWindow(f.panel, {"I{294}O Link01      ",
                           " Mode:2 Num:4   ",
                           "   Q03{507}W17      ",
                           "   Q06{507}W20      "});
    // Mode 1 addresses the neighbour by the project's station: station 10 (mod 8 = 2) gives W17 on.
    l->m_nParam[0] = 0, l->m_nParam[3] = 1;
    f.modes.nStationId = 10;
    f.panel.ShowSpecialBlockScreen(l, -1, -1);
    ExpectLine(f.panel, 1, " Mode:1 Num:4   ");
    ExpectLine(f.panel, 2, "   Q03{509}W17      ");
    ExpectLine(f.panel, 3, "   Q06{509}W20      ");
    // Through the parameter screen builder the same pages show.
    Show(s);
    ExpectLine(f.panel, 0, "Shift01         ");
}

// A data link in mode 1 addresses its neighbour by the project's station: its page, opened on the keys from
// the coil's name, takes the station and the register it shows into the block, so the register the page shows
// is the one the Write sends (a block read from a file made for another station kept its old register).
TEST_F(PanelParams2, LinkPageInModeOneTakesTheStationsRegister) {
    CLink* l = static_cast<CLink*>(AddBlock(f.prog, BlockType::DataLink, "L01"));
    l->m_nParam[0] = 0, l->m_nParam[1] = 2, l->m_nParam[2] = 3, l->m_nParam[3] = 41, l->m_nParam[4] = 4;
    l->m_nParam[5] = 5;
    f.modes.nStationId = 10;
    f.panel.EnterKeyPad();
    Press(panel::kKeyBack);
    Press(panel::kKeyOk); // program editing: Q01
    ASSERT_EQ(f.panel.m_nPanelMenu, 1);
    Press(panel::kKeyUp, 5); // Q, Y, M, N, H, L: the program's L01
    ASSERT_EQ(f.panel.m_pPanelBlock, l);
    Press(panel::kKeyOk); // its page from its name
    ASSERT_EQ(f.panel.m_nPanelMenu, 2);
    ExpectLine(f.panel, 2, "   Q03{509}W17      ");
    EXPECT_EQ(l->m_nParam[5], 2);  // station 10 mod 8
    EXPECT_EQ(l->m_nParam[3], 17); // 8 x 2 + 1

    // A block in mode 2 keeps its own register while mode 1 is only being shown: Back drops the step.
    CLink* l2 = static_cast<CLink*>(AddBlock(f.prog, BlockType::DataLink, "L02"));
    l2->m_nParam[0] = 1, l2->m_nParam[1] = 2, l2->m_nParam[2] = 3, l2->m_nParam[3] = 41, l2->m_nParam[4] = 4;
    Press(panel::kKeyBack);     // L01 again
    Press(panel::kKeyRight, 2); // the coil's number
    Press(panel::kKeyUp);       // L02
    ASSERT_EQ(f.panel.m_pPanelBlock, l2);
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelCursor, 22); // the mode
    ExpectLine(f.panel, 2, "   Q03{507}W41      ");
    Press(panel::kKeySelect);
    Press(panel::kKeyUp); // mode 1 shown
    ExpectLine(f.panel, 2, "   Q03{509}W17      ");
    Press(panel::kKeyBack);
    EXPECT_EQ(l2->m_nParam[0], 1);
    EXPECT_EQ(l2->m_nParam[3], 41);
    ExpectLine(f.panel, 2, "   Q03{507}W41      ");
}

// Up from the name shows the second page on its last line; Down from there comes back to the first page's name.
TEST_F(PanelParams2, PidFieldWalkTurnsThePage) {
    CPID* d = MakePid(f.prog, "B003");
    f.panel.EnterKeyPad();
    f.panel.OpenParameterList();
    ASSERT_EQ(f.panel.m_pPanelBlock, d);
    EXPECT_EQ(f.panel.m_lcd[63], 296);
    Press(panel::kKeyUp);
    EXPECT_EQ(f.panel.m_lcd[63], 297);
    EXPECT_EQ(f.panel.m_nPanelCursor, 53);
    ExpectLine(f.panel, 1, " Kp{308} 00250      ");
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_lcd[63], 296);
    EXPECT_EQ(f.panel.m_nPanelCursor, 0);
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nPanelCursor, 21); // the set value's first digit
    Press(panel::kKeyDown, 2);
    EXPECT_EQ(f.panel.m_nPanelCursor, 53);
    Press(panel::kKeyDown); // line 3 of a page from the list: the other page, on the name
    EXPECT_EQ(f.panel.m_lcd[63], 297);
    EXPECT_EQ(f.panel.m_nPanelCursor, 0);
    Press(panel::kKeyDown);
    EXPECT_EQ(f.panel.m_nPanelCursor, 21);
}

struct NumberCase {
    const char* name;
    int downs;       // field walk from the name
    int lefts;       // then the cursor moves left (onto the sign) or right
    int ups;         // digit or sign steps
    int expectPin;   // the pin a constant replaces (0: none, nothing is unlinked)
    int CPID::*field; // the member OK stores into; every other one keeps its value
    int expected;
    int cell = 0; // the cell the field opens on, where no key leads the cursor (0: walked to from the name)
};

// Numbers typed on the PID, multiplexer and ramp pages: the digits under the cursor, the sign, the point.
// OK stores into the field's own member only.
TEST_F(PanelParams2, NumbersEditedAndStored) {
    const NumberCase cases[] = {
        // Left from the set value's first digit reaches the blank sign cell and the row's snap sends the
        // cursor
        // back onto the digit: Up then steps the 10000s digit.
        {"pid set value: left snaps back off the blank sign", 1, 1, 1, 2, &CPID::m_nSV, 10100},
        {"pid process value digit", 2, 0, 3, 3, &CPID::m_nPV, -30050},
        {"pid sample time past the point", 3, -3, 2, 4, &CPID::m_nTs, 170},
        {"pid kp on the second page", 5, 0, 1, 5, &CPID::m_nKp, 10250},
        {"pid ti tenths", 6, -5, 1, 6, &CPID::m_nTi, 124},
        // The option digit in cell 31 of the first page (0-3, no pin feeds it): no key row leads the PID's
        // cursor there, so the page is opened with the cursor on it. Up twice: 0, 1, 2; the derivative time
        // Td beside it in the block keeps its 0.05 s.
        {"pid option digit", 0, 0, 2, 0, &CPID::m_nParam, 2, 31},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture g;
        CPID* d = MakePid(g.prog, "B003");
        AddInputPin(g.prog, d, 9, "B001"); // an unrelated pin
        int CPID::*const members[] = {&CPID::m_nSV, &CPID::m_nPV, &CPID::m_nTs, &CPID::m_nKp,
                                      &CPID::m_nTi, &CPID::m_nTd, &CPID::m_nParam};
        std::vector<int> before;
        for (int CPID::*m : members)
            before.push_back(d->*m);
        g.panel.EnterKeyPad();
        g.panel.OpenParameterList();
        for (int i = 0; i < c.downs; ++i)
            g.panel.PressKey(panel::kKeyDown);
        if (c.cell != 0) {
            g.panel.m_nPanelCursor = c.cell;
            g.panel.m_nPanelCursorGlyph = g.panel.m_lcd.At(c.cell);
        }
        g.panel.PressKey(panel::kKeySelect);
        ASSERT_EQ(g.panel.m_nPanelEditMode, 2);
        for (int i = 0; i < std::abs(c.lefts); ++i)
            g.panel.PressKey(c.lefts > 0 ? panel::kKeyLeft : panel::kKeyRight);
        for (int i = 0; i < c.ups; ++i)
            g.panel.PressKey(panel::kKeyUp);
        g.panel.PressKey(panel::kKeyOk);
        EXPECT_EQ(g.panel.m_nPanelEditMode, 0);
        EXPECT_EQ(d->*c.field, c.expected);
        for (size_t k = 0; k < std::size(members); ++k)
            if (members[k] != c.field) {
                EXPECT_EQ(d->*members[k], before[k]) << "member " << k << " (SV, PV, Ts, Kp, Ti, Td, option)";
            }
        if (c.expectPin == 0) {
            EXPECT_TRUE(g.host.unlinked.empty());
        } else {
            ASSERT_EQ(g.host.unlinked.size(), 1u);
            EXPECT_EQ(g.host.unlinked[0].second, c.expectPin);
        }
        EXPECT_GT(g.host.modified, 0);
    }
}

TEST_F(PanelParams2, RampAndMultiplexerValuesEditedAndStored) {
    CAR* r = MakeRamp(f.prog, "B004", 1);
    CMX* x = static_cast<CMX*>(AddBlock(f.prog, BlockType::Mx, "B009"));
    x->m_nMxNo = 1;
    x->m_nPreset[3] = 32767;
    f.panel.EnterKeyPad();
    f.panel.OpenParameterList();
    ASSERT_EQ(f.panel.m_pPanelBlock, r);
    // The ramp's ratio on the second page (mode 1: two integer digits, two decimals): 01.25 -> 02.25.
    Press(panel::kKeyUp, 2); // name -> offset -> ratio
    EXPECT_EQ(f.panel.m_lcd[63], 297);
    EXPECT_EQ(f.panel.m_nPanelCursor, 37);
    Press(panel::kKeySelect);
    Press(panel::kKeyRight);
    Press(panel::kKeyUp);
    Press(panel::kKeyOk);
    EXPECT_FLOAT_EQ(r->m_fRatio, 2.25f);
    ExpectLine(f.panel, 2, " A {308} 02.25      ");
    // The multiplexer's V3 (second page): a value above 32767 is held at the limit. Down twice leads back to
    // the first page's name, where Right steps to the next block.
    Press(panel::kKeyDown, 2);
    ASSERT_EQ(f.panel.m_nPanelCursor, 0);
    ASSERT_EQ(f.panel.m_pPanelBlock, r);
    Press(panel::kKeyRight);
    ASSERT_EQ(f.panel.m_pPanelBlock, x);
    Press(panel::kKeyUp); // the second page's last field
    EXPECT_EQ(f.panel.m_nPanelCursor, 37);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp); // 32767 -> 42767 leaves the signed range: the digit becomes 0
    Press(panel::kKeyOk);
    EXPECT_EQ(x->m_nPreset[3], 2767);
    ASSERT_FALSE(f.host.unlinked.empty());
    EXPECT_EQ(f.host.unlinked.back().second, 7);
}

// The ramp's one-digit option at the end of its first line: Right off the first level's last digit reaches
// it, Select opens it, Up and Down step it 0-3 round, OK stores it into the block (no input pin is unlinked)
// and the page shows it; Back drops a step. The PID's first page shows its option in the same cell.
TEST_F(PanelParams2, OptionDigitOfTheRampStoredFromTheKeys) {
    CAR* r = MakeRamp(f.prog, "B004", 1);
    r->m_nParam = 2;
    f.panel.EnterKeyPad();
    Press(panel::kKeyBack);
    Press(panel::kKeyDown);
    Press(panel::kKeyOk); // the parameter list: the ramp's first page
    ASSERT_EQ(f.panel.m_pPanelBlock, r);
    ExpectLine(f.panel, 1, " L1{308} 00100     2");
    Press(panel::kKeyDown); // the first level's first digit
    ASSERT_EQ(f.panel.m_nPanelCursor, 21);
    Press(panel::kKeyRight, 5); // along 22-25, then off the end
    ASSERT_EQ(f.panel.m_nPanelCursor, 31);
    Press(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 2);
    EXPECT_EQ(f.panel.m_nPanelCursor, 31);
    Press(panel::kKeyUp); // 3
    EXPECT_EQ(CursorGlyph(), panel::kGlyphDigit0 + 3);
    Press(panel::kKeyUp); // past 3: 0
    EXPECT_EQ(CursorGlyph(), panel::kGlyphDigit0);
    Press(panel::kKeyDown); // below 0: 3
    Press(panel::kKeyDown); // 2
    Press(panel::kKeyDown); // 1
    Press(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(r->m_nParam, 1);
    EXPECT_EQ(r->m_nLevel[0], 100) << "the level beside it is not touched";
    EXPECT_TRUE(f.host.unlinked.empty()) << "the option has no input pin";
    EXPECT_GT(f.host.modified, 0);
    f.panel.m_lcd.Put(f.panel.m_nPanelCursor, CursorGlyph());
    ExpectLine(f.panel, 1, " L1{308} 00100     1");
    Press(panel::kKeySelect);
    Press(panel::kKeyUp);
    Press(panel::kKeyBack);
    EXPECT_EQ(r->m_nParam, 1);

    CPID* d = MakePid(f.prog, "B003");
    d->m_nParam = 3;
    f.panel.m_lcd.Put(63, panel::kGlyphBlank);
    Show(d);
    ExpectLine(f.panel, 1, " SP{308} 00100     3");
}

TEST_F(PanelParams2, ModbusHexDigitsAndDataForm) {
    CMU* u = OpenModbus(0x1F, 5, 0);
    Press(panel::kKeyDown); // the ID's second digit
    EXPECT_EQ(f.panel.m_nPanelCursor, 21);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp); // F -> 0
    Press(panel::kKeyOk);
    EXPECT_EQ(u->m_nSlaveId, 0x10);
    Press(panel::kKeyDown); // the data field, on its register's last digit
    EXPECT_EQ(f.panel.m_nPanelCursor, 39);
    Press(panel::kKeySelect);
    Press(panel::kKeyLeft);
    Press(panel::kKeyDown); // the register steps as an operand: DR05 down on its high digit gives DRF0
    Press(panel::kKeyOk);
    EXPECT_EQ(u->m_nDataDr, 0xF0);
    // Select in the edit turns the register into an address.
    Press(panel::kKeySelect);
    Press(panel::kKeySelect);
    ExpectLine(f.panel, 2, " V1{308}0001        ");
    Press(panel::kKeyOk);
    EXPECT_EQ(u->m_nDataDr, 0);
    EXPECT_EQ(u->m_nDataConst, 1);
}

// An address whose first hex digit is D ("D12E") is an address, not the register form "DR" and two digits:
// OK stores the edited address and no register.
TEST_F(PanelParams2, ModbusAddressBeginningWithDStaysAnAddress) {
    CMU* u = OpenModbus(0, 0, 0xD12E);
    ExpectLine(f.panel, 2, " V1{308}D12E        ");
    Press(panel::kKeyDown); // the ID's second digit
    Press(panel::kKeyDown); // the data field: a 'D' in cell 36 sends the cursor to its last digit
    ASSERT_EQ(f.panel.m_nPanelCursor, 39);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp); // E -> F
    Press(panel::kKeyOk);
    EXPECT_EQ(u->m_nDataDr, 0);
    EXPECT_EQ(u->m_nDataConst, 0xD12F);
    ExpectLine(f.panel, 2, " V1{308}D12F        ");
}

TEST_F(PanelParams2, CoilPagesChooseAndStore) {
    CHMI* h = static_cast<CHMI*>(AddBlock(f.prog, BlockType::Hmi, "H01"));
    CShift* s = static_cast<CShift*>(AddBlock(f.prog, BlockType::Shift, "S01"));
    s->m_nParam[0] = 0, s->m_nParam[1] = 8, s->m_nParam[2] = 1;
    CPWM* w = static_cast<CPWM*>(AddBlock(f.prog, BlockType::Pwm, "P01"));
    CLink* l = static_cast<CLink*>(AddBlock(f.prog, BlockType::DataLink, "L01"));
    l->m_nParam[0] = 1, l->m_nParam[1] = 2, l->m_nParam[2] = 3, l->m_nParam[4] = 4;
    f.panel.EnterKeyPad();

    // HMI: the mode toggles 1 <-> 2 and shows "No Display" for 2.
    f.panel.OpenBlockParamPage(h);
    EXPECT_EQ(f.panel.m_nPanelCursor, 22);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp);
    ExpectLine(f.panel, 2, "No Display      ");
    EXPECT_EQ(h->m_nParam, 0); // not before OK
    Press(panel::kKeyOk);
    EXPECT_EQ(h->m_nParam, 1);

    // Shift, kind Q from 01 with 8: Up on the count gives 1 (end 01); Up on the kind gives N from 01.
    f.panel.OpenBlockParamPage(s);
    EXPECT_EQ(f.panel.m_nPanelCursor, 38);
    Press(panel::kKeyDown); // to the count
    EXPECT_EQ(f.panel.m_nPanelCursor, 54);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp);
    ExpectLine(f.panel, 2, " Type:Q01{480}Q01   ");
    Press(panel::kKeyOk);
    EXPECT_EQ(s->m_nParam[1], 1);
    Press(panel::kKeyDown); // back to the kind
    EXPECT_EQ(f.panel.m_nPanelCursor, 38);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp);
    ExpectLine(f.panel, 2, " Type:N01{480}N01   ");
    Press(panel::kKeyOk);
    EXPECT_EQ(s->m_nParam[0], 3);

    // PWM: the step rings 8 -> 1 and 1 -> 8; a width above 32767 is refused digit by digit.
    f.panel.OpenBlockParamPage(w);
    Press(panel::kKeyUp); // TP -> SET
    EXPECT_EQ(f.panel.m_nPanelCursor, 21);
    Press(panel::kKeySelect);
    Press(panel::kKeyDown);
    ExpectLine(f.panel, 1, " SET 8  Out:Q01 ");
    Press(panel::kKeyUp);
    ExpectLine(f.panel, 1, " SET 1  Out:Q01 ");
    Press(panel::kKeyDown);
    Press(panel::kKeyOk);
    EXPECT_EQ(w->m_nStage, 7);
    Press(panel::kKeyDown); // the width of step 8
    Press(panel::kKeySelect);
    Press(panel::kKeyUp, 4); // 10000, 20000, 30000; 40000 is refused
    Press(panel::kKeyOk);
    EXPECT_EQ(w->m_nWidth[7], 30000);
    EXPECT_EQ(w->m_nWidth[0], 0);

    // Data link: the count rings within the kind's capacity from the start (Q: 8 - 3 + 1 = 6).
    f.panel.OpenBlockParamPage(l);
    Press(panel::kKeyRight); // mode -> count
    EXPECT_EQ(f.panel.m_nPanelCursor, 28);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp, 3); // 4 -> 5 -> 6 -> 1
    ExpectLine(f.panel, 1, " Mode:2 Num:1   ");
    Press(panel::kKeyOk);
    EXPECT_EQ(l->m_nParam[4], 1);
    // Another kind starts from its first operand.
    Press(panel::kKeyDown);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp);
    Press(panel::kKeyOk);
    EXPECT_EQ(l->m_nParam[1], 3);
    EXPECT_EQ(l->m_nParam[2], 1);
    ExpectLine(f.panel, 2, "   Y01{507}W01      ");
}

// Back drops a chosen value: the block keeps what it had and the page shows it.
TEST_F(PanelParams2, BackDropsTheChoice) {
    CHMI* h = static_cast<CHMI*>(AddBlock(f.prog, BlockType::Hmi, "H01"));
    f.panel.EnterKeyPad();
    f.panel.OpenBlockParamPage(h);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp);
    Press(panel::kKeyBack);
    EXPECT_EQ(h->m_nParam, 0);
    ExpectLine(f.panel, 1, " Mode:1         ");
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
}

// A timer in mode 6: the first time base changed on cell 41 keeps the digits and stores the base first, then
// the preset under it; the second preset and its base the same way.
TEST_F(PanelParams2, TimerTimeBasesAndSecondPreset) {
    CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
    t->m_nMode = 6;
    t->m_nTimerNo = 2, t->m_nTimerNo2 = 3;
    t->m_fPreset1 = 12.34f;
    t->m_nTimeBase2 = 2;
    t->m_fPreset2 = 5.0f;
    f.panel.EnterKeyPad();
    f.panel.OpenParameterList();
    Press(panel::kKeyDown); // the first preset
    Press(panel::kKeyRight, 4); // 36, 37, past the point to 39, 40, the unit
    EXPECT_EQ(f.panel.m_nPanelCursor, 41);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp);
    ExpectLine(f.panel, 2, " {269}{267}{308}123.4Sec    ");
    Press(panel::kKeyOk);
    EXPECT_EQ(t->m_nTimeBase1, 1);
    EXPECT_NEAR(t->m_fPreset1, 123.4f, 1e-3);
    Press(panel::kKeyLeft); // onto the preset, Up to the name (a page from the list), Up to the second preset
    Press(panel::kKeyUp, 2);
    EXPECT_EQ(f.panel.m_nPanelCursor, 52);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp);
    Press(panel::kKeyOk);
    EXPECT_NEAR(t->m_fPreset2, 1005.0f, 1e-3);
    ASSERT_FALSE(f.host.unlinked.empty());
    EXPECT_EQ(f.host.unlinked.back().second, 3);
    for (int i = 0; i < 6 && f.panel.m_nPanelCursor != 57; ++i)
        Press(panel::kKeyRight); // along the second preset to its unit
    ASSERT_EQ(f.panel.m_nPanelCursor, 57);
    Press(panel::kKeySelect);
    Press(panel::kKeyDown); // seconds -> tenths
    ExpectLine(f.panel, 3, " {268}{266}{308}100.5Sec    ");
    Press(panel::kKeyOk);
    EXPECT_EQ(t->m_nTimeBase2, 1);
    EXPECT_NEAR(t->m_fPreset2, 100.5f, 1e-3);
}

TEST_F(PanelParams2, CounterTimeAndTwoValues) {
    CCounter* k = OpenCounterTime(10, 5);
    Press(panel::kKeyUp); // 01.50 -> 11.50
    Press(panel::kKeyOk);
    EXPECT_NEAR(k->m_fFixedTime, 11.5f, 1e-4);
    Press(panel::kKeyDown);
    Press(panel::kKeySelect);
    Press(panel::kKeyRight, 5);
    Press(panel::kKeyUp); // the upper value (pin 4): 000010 -> 000011
    Press(panel::kKeyOk);
    EXPECT_EQ(k->m_nUpper, 11);
    EXPECT_EQ(k->m_nLower, 5);
    ASSERT_EQ(f.host.unlinked.size(), 2u);
    EXPECT_EQ(f.host.unlinked[0].second, 3);
    EXPECT_EQ(f.host.unlinked[1].second, 4);
}

// Select inside the option digit's edit (cell 31) cycles nothing: the option has no source, and the level of
// its line keeps its constant while OK stores the option stepped.
TEST_F(PanelParams2, SelectOnTheOptionDigitLeavesTheLevelBesideIt) {
    CAR* r = MakeRamp(f.prog, "B004", 1);
    r->m_nParam = 2;
    f.panel.EnterKeyPad();
    f.panel.OpenParameterList();
    ASSERT_EQ(f.panel.m_pPanelBlock, r);
    Press(panel::kKeyDown);
    Press(panel::kKeyRight, 5); // off the first level's end to the option
    ASSERT_EQ(f.panel.m_nPanelCursor, 31);
    Press(panel::kKeySelect);
    Press(panel::kKeyUp); // 2 -> 3
    Press(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelCursor, 31);
    ExpectLine(f.panel, 1, " L1{308} 00100     3");
    Press(panel::kKeyOk);
    EXPECT_EQ(r->m_nParam, 3);
    EXPECT_EQ(r->m_nLevel[0], 100);
    EXPECT_TRUE(f.host.unlinked.empty()) << "no pin of the ramp is touched";
}

// Select on the counter's time (mode 7) cycles the five cells of "dd.dd" only: the unit "Sec" after them
// stays through the operands and back to the constant, whose digits are the ones the commit reads.
TEST_F(PanelParams2, CounterTimeSourceCycleKeepsItsUnit) {
    CCounter* k = OpenCounterTime(0, 0);
    ExpectLine(f.panel, 1, " T {308}01.50Sec    ");
    const char* const lines[] = {" T {308} V01 Sec    ", " T {308} A01 Sec    ", " T {308}AT01 Sec    ",
                                 " T {308}AQ01 Sec    ", " T {308}00.00Sec    "};
    for (const char* line : lines) {
        Press(panel::kKeySelect);
        ExpectLine(f.panel, 1, line);
    }
    EXPECT_EQ(f.panel.m_nPanelCursor, 20);
    Press(panel::kKeyUp); // 00.00 -> 10.00
    Press(panel::kKeyOk);
    EXPECT_NEAR(k->m_fFixedTime, 10.0f, 1e-4);
}

// Select cycling a PID time or the ramp's ratio back to a constant shows it in the field's own form, with its
// point: Ts and Td "000.00" (hundredths), Ti "0000.0" (tenths), the ratio "00.00" (hundredths) and in mode 2
// "0000.1" (tenths, from 0.1). A digit stepped on it and OK store the value the field shows.
TEST_F(PanelParams2, SourceCycleBackToTheConstantKeepsThePoint) {
    struct Case {
        const char* name;
        int rampMode; // 0: a PID
        const char* walk; // U Up, D Down from the name
        int first, width;
        const char* constant;
        bool stepUp; // Up on the field's first digit before OK
        double (*read)(const CItemBase*);
        double expected;
    };
    const Case cases[] = {
        {"pid ts", 0, "DDD", 53, 6, "000.00", true, [](const CItemBase* p) { return double(static_cast<const CPID*>(p)->m_nTs); }, 10000},
        {"pid td", 0, "U", 53, 6, "000.00", true, [](const CItemBase* p) { return double(static_cast<const CPID*>(p)->m_nTd); }, 10000},
        {"pid ti", 0, "UU", 37, 6, "0000.0", true, [](const CItemBase* p) { return double(static_cast<const CPID*>(p)->m_nTi); }, 10000},
        {"ramp ratio", 1, "UU", 37, 5, "00.00", true, [](const CItemBase* p) { return double(static_cast<const CAR*>(p)->m_fRatio); }, 10.0},
        {"ramp ratio mode 2", 2, "U", 53, 6, "0000.1", false, [](const CItemBase* p) { return double(static_cast<const CAR*>(p)->m_fRatio); }, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture g;
        CItemBase* b = c.rampMode == 0 ? static_cast<CItemBase*>(MakePid(g.prog, "B003"))
                                       : static_cast<CItemBase*>(MakeRamp(g.prog, "B003", c.rampMode));
        OpenMenuLine(g.panel, 1); // the parameter entry
        ASSERT_EQ(g.panel.m_nPanelMenu, 2);
        ASSERT_EQ(g.panel.m_pPanelBlock, b);
        for (const char* k = c.walk; *k; ++k)
            g.panel.PressKey(*k == 'U' ? panel::kKeyUp : panel::kKeyDown);
        ASSERT_GE(g.panel.m_nPanelCursor, c.first);
        ASSERT_LT(g.panel.m_nPanelCursor, c.first + c.width);
        g.panel.PressKey(panel::kKeySelect);
        ASSERT_EQ(g.panel.m_nPanelEditMode, 2);
        const char* operands[] = {" V01", " A01", "AT01", "AQ01"};
        for (const char* op : operands) {
            g.panel.PressKey(panel::kKeySelect);
            EXPECT_EQ(FieldText(g.panel, c.first, 4), op);
        }
        g.panel.PressKey(panel::kKeySelect); // no function block to list: the constant again
        EXPECT_EQ(FieldText(g.panel, c.first, c.width), c.constant);
        EXPECT_EQ(g.panel.m_nPanelCursor, c.first);
        if (c.stepUp)
            g.panel.PressKey(panel::kKeyUp);
        g.panel.PressKey(panel::kKeyOk);
        EXPECT_EQ(g.panel.m_nPanelEditMode, 0);
        EXPECT_NEAR(c.read(b), c.expected, 1e-4);
    }
}

// An operand chosen on a six-cell time of the PID (Ts "001.50", Ti, Td) fills the field: the sixth cell is
// blank, not the last digit of the constant it replaced (" V01 0" would read as a digit of the field).
TEST_F(PanelParams2, OperandOnASixCellTimeLeavesNoDigitBesideIt) {
    CPID* d = MakePid(f.prog, "B003");
    OpenMenuLine(f.panel, 1); // the parameter entry
    ASSERT_EQ(f.panel.m_pPanelBlock, d);
    Press(panel::kKeyDown, 3); // the sample time, "001.50"
    ASSERT_EQ(FieldText(f.panel, 53, 6), "001.50");
    Press(panel::kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 2);
    Press(panel::kKeySelect);
    EXPECT_EQ(FieldText(f.panel, 53, 6), " V01  ");
    Press(panel::kKeySelect);
    EXPECT_EQ(FieldText(f.panel, 53, 6), " A01  ");
}
