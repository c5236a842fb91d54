// The block parameter screens as golden grids, one per kind and mode family, offline (stored values, the
// operands that feed parameter pins) and live; the parameter menu's list by block number.
#include "PanelTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

class PanelParams : public ::testing::Test {
protected:
    PanelFixture f;
    void Show(const CItemBase* p) { f.panel.ShowBlockParamScreen(p, -1, -1); }
    // Data register B005 (DR12) with its pins, no source: its page from the parameter list, the cursor walked
    // from the name to the value.
    CDR* OpenRegisterValue() {
        CDR* d = static_cast<CDR*>(AddBlock(f.prog, BlockType::DataRegister, "B005"));
        d->m_nDrNo = 0x12;
        AddPin(f.prog, d, "0", 1);
        AddPin(f.prog, d, "1", 0);
        AddPin(f.prog, d, "2", 0);
        OpenMenuLine(f.panel, 1);
        EXPECT_EQ(f.panel.m_pPanelBlock, d);
        f.panel.PressKey(panel::kKeyDown); // from the name to the value
        return d;
    }
};

} // namespace

TEST_F(PanelParams, TimerValueAcrossTimeBases) {
    EXPECT_EQ(CPanelEmulator::FormatTimerValue(12.34f, 0, 0), "12.34");
    EXPECT_EQ(CPanelEmulator::FormatTimerValue(12.34f, 0, 1), "123.4");
    EXPECT_EQ(CPanelEmulator::FormatTimerValue(12.34f, 0, 2), "1234");
    EXPECT_EQ(CPanelEmulator::FormatTimerValue(123.4f, 1, 0), "12.34");
    EXPECT_STREQ(CPanelEmulator::WeekdayLetters(1), "MO");
    EXPECT_STREQ(CPanelEmulator::WeekdayLetters(7), "");
}

TEST_F(PanelParams, TimerScreens) {
    CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
    t->m_nTimerNo = 1;
    t->m_fPreset1 = 5.0f;
    Show(t);
    ExpectWindow(f.panel, {"B001         T01",
                           "                ",
                           " T {308}05.00Sec    ",
                           "                "});
    t->m_nTimeBase1 = 3;
    t->m_fPreset1 = 12.0f;
    Show(t);
    ExpectLine(f.panel, 2, " T {308}0012 Min    ");
    // The time base being edited at cell 41 shows the same digits under it.
    f.panel.ShowBlockParamScreen(t, 41, 0);
    ExpectLine(f.panel, 2, " T {308}00.12Sec    ");
    // Fed by an operand: its name instead of the number (offline only).
    AddInputPin(f.prog, t, 2, "B007");
    Show(t);
    ExpectLine(f.panel, 2, " T {308}B007 Min    ");
    f.modes.bSimulation = true;
    t->m_fCurValue1 = 7.0f;
    Show(t);
    ExpectLine(f.panel, 1, "    0007        ");
    ExpectLine(f.panel, 2, " T {308}0012 Min    ");

    CTimer* two = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B002"));
    two->m_nMode = 6;
    two->m_nTimerNo = 2;
    two->m_nTimerNo2 = 3;
    two->m_fPreset1 = 1.5f;
    two->m_nTimeBase2 = 1;
    two->m_fPreset2 = 20.5f;
    f.modes.bSimulation = false;
    Show(two);
    ExpectWindow(f.panel, {"B002      {331}02{331}03",
                           "                ",
                           " {269}{267}{308}01.50Sec    ",
                           " {268}{266}{308}020.5Sec    "});
}

TEST_F(PanelParams, CounterScreens) {
    CCounter* c = static_cast<CCounter*>(AddBlock(f.prog, BlockType::Counter, "B002"));
    c->m_nCounterNo = 2;
    c->m_nPreset = 100;
    Show(c);
    ExpectWindow(f.panel, {"B002         C02",
                           "                ",
                           " C {308}000100      ",
                           "                "});
    c->m_nMode = 7;
    c->m_fFixedTime = 1.5f;
    c->m_nLower = 3;
    c->m_nUpper = 10;
    Show(c);
    // The upper value under the up arrow (line 2), the lower under the down arrow (line 3).
    ExpectWindow(f.panel, {"B002         C02",
                           " T {308}01.50Sec    ",
                           " C{496}{308}000010      ",
                           " C{497}{308}000003      "});
}

TEST_F(PanelParams, ClockSwitchScreens) {
    CRTC* r = static_cast<CRTC*>(AddBlock(f.prog, BlockType::Rtc, "B003"));
    r->m_nRtcNo = 1;
    r->m_nOnWeekday = 1, r->m_nOnHour = 8, r->m_nOnMinute = 30;
    r->m_nOffWeekday = 5, r->m_nOffHour = 17, r->m_nOffMinute = 5;
    Show(r);
    ExpectWindow(f.panel, {"B003         R01",
                           "                ",
                           "ON  MO 08:30    ",
                           "OFF FR 17:05    "});
    r->m_nMode = 3;
    r->m_nOffMinute = 45;
    Show(r);
    ExpectLine(f.panel, 2, "ON              ");
    ExpectLine(f.panel, 3, " MO 08:30:45    ");
    r->m_nMode = 2;
    r->m_strOnYear = "24", r->m_nOnMonth = 2, r->m_nOnDay = 29;
    r->m_strOffYear = "25", r->m_nOffMonth = 12, r->m_nOffDay = 31;
    Show(r);
    ExpectLine(f.panel, 2, "ON  24.02.29    ");
    ExpectLine(f.panel, 3, "OFF 25.12.31    ");
}

TEST_F(PanelParams, ComparatorScreens) {
    CAnalogCompare* g = static_cast<CAnalogCompare*>(AddBlock(f.prog, BlockType::Comparator, "B004"));
    g->m_nBlockNo = 1;
    g->m_fPreValue1 = 1.5f;
    g->m_fPreValue2 = 2.25f;
    g->m_fRefValue = 0.5f;
    Show(g);
    ExpectWindow(f.panel, {"B004         G01",
                           " Ax{308}01.50V      ",
                           " Ay{308}02.25V      ",
                           " G {308}00.50V      "});
    g->m_nMode = 3;
    AddInputPin(f.prog, g, 3, "AQ01"); // the reference's pin in modes above 2
    Show(g);
    ExpectLine(f.panel, 2, "                ");
    ExpectLine(f.panel, 3, " G {308}AQ01 V      ");
}

TEST_F(PanelParams, DataRegisterAndArithmeticScreens) {
    CDR* d = static_cast<CDR*>(AddBlock(f.prog, BlockType::DataRegister, "B005"));
    d->m_nDrNo = 0x12;
    d->m_nPreset = -42;
    Show(d);
    ExpectWindow(f.panel, {"B005        DR12",
                           "                ",
                           " DR12{308}-00042    ",
                           "                "});
    d->m_nPreset = 123;
    Show(d);
    ExpectLine(f.panel, 2, " DR12{308} 00123    ");

    CArithBlock* as = static_cast<CArithBlock*>(AddBlock(f.prog, BlockType::AddSub, "B006"));
    as->m_nBlockNo = 1;
    as->m_nPreValue1 = 10;
    as->m_nPreValue2 = -5;
    Show(as);
    ExpectWindow(f.panel, {"B006        AS01",
                           " V1{308} 00010      ",
                           " V2{308}-00005      ",
                           " V3{308} 00000      "});
    CArithBlock* md = static_cast<CArithBlock*>(AddBlock(f.prog, BlockType::MulDiv, "B007"));
    md->m_nBlockNo = 2;
    AddInputPin(f.prog, md, 3, "V01");
    Show(md);
    ExpectLine(f.panel, 0, "B007        MD02");
    ExpectLine(f.panel, 2, " V2{308}  V01       ");
    f.modes.bMonitoring = true;
    md->m_nCurValue = 77;
    md->m_nPreValue2 = 4;
    Show(md);
    ExpectLine(f.panel, 0, "B007 00077  MD02");
    ExpectLine(f.panel, 2, " V2{308} 00004      ");
}

// A data register's value fed by an operand shows the operand's name in the value's cells: cell 38 blank, the
// name from cell 39 (a name of three characters after a blank, as on every other page), blanks up to cell 44.
// Chosen on the keys (Select cycles the source, OK links it), the name stays where the open field showed it.
TEST_F(PanelParams, DataRegisterFedByAnOperandShowsItsName) {
    struct Case {
        const char* source;
        const char* line2;
    };
    const Case cases[] = {{"V01", " DR12{308}  V01     "}, {"AQ01", " DR12{308} AQ01     "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        PanelFixture g;
        CDR* d = static_cast<CDR*>(AddBlock(g.prog, BlockType::DataRegister, "B005"));
        d->m_nDrNo = 0x12;
        AddInputPin(g.prog, d, 2, c.source);
        OpenMenuLine(g.panel, 1);
        ASSERT_EQ(g.panel.m_pPanelBlock, d);
        ExpectLine(g.panel, 2, c.line2);
    }
    // The keys: Select opens the value, Select again shows V01 in its place, OK links it.
    OpenRegisterValue();
    f.panel.PressKey(panel::kKeySelect);
    f.panel.PressKey(panel::kKeySelect);
    ExpectLine(f.panel, 2, " DR12{308}  V01     ");
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    CString linked;
    for (const PinRecord& p : f.prog.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == "B005" && p.m_nPinKind == 0 && p.m_strPinNo == "2")
            linked = p.m_strConnection;
    EXPECT_EQ(linked, "V01");
    ExpectLine(f.panel, 2, " DR12{308}  V01     ");
}

// An analog output chosen on a data register's value (Select cycles V01, A01, AT01, AQ01) stands from cell 39,
// off the four-cell grid, and steps as the AQ it is, within its four outputs: Down on its low digit gives AQ04,
// Up then AQ01 again, and OK links AQ01. (Read by the grid, "AQ" there is an output Q, stepped within eight:
// Down gave AQ08, which does not exist.)
TEST_F(PanelParams, AnalogOutputOnTheRegisterFieldStepsAsAnAq) {
    OpenRegisterValue();
    for (int i = 0; i < 5; ++i)
        f.panel.PressKey(panel::kKeySelect); // the value opened, then V01, A01, AT01, AQ01
    f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
    ASSERT_EQ(FieldText(f.panel, 38, 5), " AQ01");
    ASSERT_EQ(f.panel.m_nPanelCursor, 42);
    f.panel.PressKey(panel::kKeyDown);
    f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
    EXPECT_EQ(FieldText(f.panel, 38, 5), " AQ04");
    f.panel.PressKey(panel::kKeyUp);
    f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
    EXPECT_EQ(FieldText(f.panel, 38, 5), " AQ01");
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    const PinRecord* pin = FindPin(f.prog, "B005", "2", 0);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->m_strConnection, "AQ01");
}

// The parameter menu lists the function blocks with parameters by number, skipping the modes without
// parameters; Left and Right step through the list, wrapping.
TEST_F(PanelParams, ParameterMenuListsTheBlocksByNumber) {
    AddBlock(f.prog, BlockType::Timer, "B010");
    AddBlock(f.prog, BlockType::And, "B001");
    CCounter* c = static_cast<CCounter*>(AddBlock(f.prog, BlockType::Counter, "B002"));
    AddBlock(f.prog, BlockType::DataRegister, "B005");
    CTimer* noParams = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B003"));
    noParams->m_nMode = 7;
    OpenMenuLine(f.panel, 1);
    EXPECT_EQ(f.panel.m_nPanelMenu, 2);
    ASSERT_EQ(f.panel.m_paramBlocks.size(), 3u);
    EXPECT_EQ(f.panel.m_pPanelBlock, c);
    ExpectLine(f.panel, 0, "B002         C00");
    f.panel.PressKey(panel::kKeyRight);
    ExpectLine(f.panel, 0, "B005        DR00");
    f.panel.PressKey(panel::kKeyRight);
    f.panel.PressKey(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_pPanelBlock, c) << "wraps to the first";
    f.panel.PressKey(panel::kKeyLeft);
    ExpectLine(f.panel, 0, "B010         T00");
    f.panel.PressKey(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nPanelCursor, 16);
    EXPECT_TRUE(f.panel.m_paramBlocks.empty());
    EXPECT_EQ(f.panel.m_pPanelBlock, nullptr);
}

// In Key Pad mode a timer's preset is edited on its parameter screen: Select starts at the first digit, Up
// and Down step it, Left and Right move over the digits (never onto the point) and between the last digit and
// the unit, OK stores the preset; Back drops the typed digits. A preset fed by an operand is not edited here.
TEST_F(PanelParams, TimerPresetEditedOnItsScreen) {
    CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
    t->m_nTimerNo = 1;
    t->m_fPreset1 = 5.0f;
    OpenMenuLine(f.panel, 1);
    ASSERT_EQ(f.panel.m_pPanelBlock, t);
    f.panel.PressKey(panel::kKeyDown); // from the name to the value
    f.panel.PressKey(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 2);
    EXPECT_EQ(f.panel.m_nPanelCursor, 36);
    f.panel.PressKey(panel::kKeyUp);    // 0 -> 1
    f.panel.PressKey(panel::kKeyRight); // 37
    f.panel.PressKey(panel::kKeyRight); // over the point to 39
    EXPECT_EQ(f.panel.m_nPanelCursor, 39);
    f.panel.PressKey(panel::kKeyUp);
    f.panel.PressKey(panel::kKeyUp);    // 0 -> 2
    f.panel.PressKey(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_nPanelCursor, 40);
    f.panel.PressKey(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_nPanelCursor, 41) << "from the preset's last digit on to its unit";
    f.panel.PressKey(panel::kKeyRight);
    EXPECT_EQ(f.panel.m_nPanelCursor, 41) << "the unit ends the line";
    f.panel.PressKey(panel::kKeyLeft);
    EXPECT_EQ(f.panel.m_nPanelCursor, 40);
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_NEAR(t->m_fPreset1, 15.2f, 1e-4);
    ExpectLine(f.panel, 2, " T {308}15.20Sec    ");
    EXPECT_EQ(f.panel.m_bKeypadEdited, 1);
    ASSERT_EQ(f.host.unlinked.size(), 1u);
    EXPECT_EQ(f.host.unlinked[0].second, 2);

    f.panel.PressKey(panel::kKeySelect);
    f.panel.PressKey(panel::kKeyDown);
    f.panel.PressKey(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_NEAR(t->m_fPreset1, 15.2f, 1e-4);
    ExpectLine(f.panel, 2, " T {308}15.20Sec    ");

    // A preset fed by a block's output: the field opens on the name and OK takes the name as it stands.
    CItemBase* orBlock = AddBlock(f.prog, BlockType::Or, "B009");
    AddPin(f.prog, orBlock, "0", 1);
    AddInputPin(f.prog, t, 2, "B009");
    f.panel.ShowBlockParamScreen(t, -1, -1);
    f.panel.PressKey(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 2) << "an operand's field opens on the operand";
    EXPECT_EQ(f.panel.m_nPanelCursor, 39);
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_NE(f.panel.m_lcd.At(38), panel::GlyphFromChar('x'));
    EXPECT_NEAR(t->m_fPreset1, 15.2f, 1e-4);
}

TEST_F(PanelParams, DataRegisterAndArithmeticValuesEditedOnTheirScreens) {
    CDR* d = static_cast<CDR*>(AddBlock(f.prog, BlockType::DataRegister, "B001"));
    d->m_nDrNo = 1;
    d->m_nPreset = 120;
    CArithBlock* as = static_cast<CArithBlock*>(AddBlock(f.prog, BlockType::AddSub, "B002"));
    as->m_nBlockNo = 1;
    f.panel.EnterKeyPad();
    f.panel.OpenParameterList();
    ASSERT_EQ(f.panel.m_pPanelBlock, d);
    f.panel.PressKey(panel::kKeyDown); // from the name to the value
    f.panel.PressKey(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelCursor, 42); // the value opens where Down left the cursor: its tens digit
    for (int k = 0; k < 3; ++k)
        f.panel.PressKey(panel::kKeyLeft); // to the ten thousands
    EXPECT_EQ(f.panel.m_nPanelCursor, 39);
    f.panel.PressKey(panel::kKeyDown); // 0 -> 9, 8, 7: above 65535; 6 keeps the unsigned range
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(d->m_nPreset, 60120);
    f.panel.PressKey(panel::kKeyRight);
    ASSERT_EQ(f.panel.m_pPanelBlock, d) << "off the name Right steps no block";
    f.panel.PressKey(panel::kKeyUp); // back to the name
    ASSERT_EQ(f.panel.m_nPanelCursor, 0);
    f.panel.PressKey(panel::kKeyRight);
    ASSERT_EQ(f.panel.m_pPanelBlock, as);
    f.panel.PressKey(panel::kKeyDown); // from the name to the value
    f.panel.PressKey(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelCursor, 21);
    f.panel.PressKey(panel::kKeyUp);
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(as->m_nPreValue1, 10000);
    ExpectLine(f.panel, 1, " V1{308} 10000      ");
}

// The multiplexer's two pages: cell 63 marks the page (296 the first, 297 the second).
TEST_F(PanelParams, MultiplexerPages) {
    CMX* x = static_cast<CMX*>(AddBlock(f.prog, BlockType::Mx, "B008"));
    x->m_nMxNo = 1;
    x->m_nPreset[0] = 5;
    x->m_nPreset[1] = -7;
    x->m_nPreset[3] = 300;
    Show(x);
    ExpectWindow(f.panel, {"B008        MX01",
                           " V0{308} 00005      ",
                           " V1{308}-00007      ",
                           "               {296}"});
    f.panel.m_lcd.Put(63, 297);
    Show(x);
    ExpectWindow(f.panel, {"B008        MX01",
                           " V2{308} 00000      ",
                           " V3{308} 00300      ",
                           "               {297}"});
    f.modes.bSimulation = true;
    x->m_nCurValue = 42;
    f.panel.m_lcd.Put(63, 296);
    Show(x);
    ExpectLine(f.panel, 0, "B008 00042  MX01");
}

// A preset fed by an operand shows the relay's name of its source on the timer's page: an analog input as
// " A02", a mode-6 timer's second output as "b005", a cut link as the name of the block it was cut from; and
// a source chosen with the keys shows the same way once OK links it.
TEST_F(PanelParams, LinkedPresetShowsTheRelaysNameOfItsSource) {
    struct Case {
        const char* what;
        const char* line2;
    };
    const Case cases[] = {{"analog input Ai02", " T {308} A02 Sec    "},
                          {"output 2 of timer B005", " T {308}b005 Sec    "},
                          {"cut link from B004", " T {308}B004 Sec    "},
                          {"cut link from Ai03", " T {308} A03 Sec    "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelFixture g;
        CTimer* t = static_cast<CTimer*>(AddBlock(g.prog, BlockType::Timer, "B001"));
        t->m_nTimerNo = 1;
        t->m_fPreset1 = 5.0f;
        const std::string what = c.what;
        if (what == "analog input Ai02") {
            AddInputPin(g.prog, t, 2, "Ai02");
        } else if (what == "output 2 of timer B005") {
            CTimer* two = static_cast<CTimer*>(AddBlock(g.prog, BlockType::Timer, "B005"));
            two->m_nMode = 6;
            two->m_nTimerNo = 2;
            two->m_nTimerNo2 = 3;
            AddInputPin(g.prog, t, 2, "B005", 2); // the second time's output "2"
        } else {
            const bool fromAnalog = what == "cut link from Ai03";
            AddBlock(g.prog, fromAnalog ? BlockType::AnalogInput : BlockType::And, fromAnalog ? "Ai03" : "B004");
            CItemBase* split = AddBlock(g.prog, BlockType::Split, "1002");
            split->m_strLabel = fromAnalog ? "Ai03/B001" : "B004/B001";
            AddInputPin(g.prog, t, 2, "1002");
        }
        OpenMenuLine(g.panel, 1);
        ASSERT_EQ(g.panel.m_pPanelBlock, t);
        ExpectLine(g.panel, 2, c.line2);
    }

    // The keys: Select opens the preset, Select twice more steps it to V01 and A01, OK links analog input 1.
    CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
    t->m_nTimerNo = 1;
    t->m_fPreset1 = 5.0f;
    AddPin(f.prog, t, "0", 1);
    AddPin(f.prog, t, "1", 0);
    AddPin(f.prog, t, "2", 0);
    OpenMenuLine(f.panel, 1);
    ASSERT_EQ(f.panel.m_pPanelBlock, t);
    f.panel.PressKey(panel::kKeyDown); // from the name to the value
    f.panel.PressKey(panel::kKeySelect);
    f.panel.PressKey(panel::kKeySelect);
    f.panel.PressKey(panel::kKeySelect);
    f.panel.PressKey(panel::kKeyOk);
    ASSERT_NE(FindPin(f.prog, "B001", "2", 0), nullptr);
    EXPECT_EQ(FindPin(f.prog, "B001", "2", 0)->m_strConnection, "Ai01");
    ExpectLine(f.panel, 2, " T {308} A01 Sec    ");
}

// Back from the parameter pages returns to the main menu on their own line and starts the link poll again
// at 400 ms, offline and while the program runs.
TEST(PanelParamsBack, BackToTheMenuRestartsTheLinkPoll) {
    for (bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "Key Pad");
        PanelFixture f;
        f.modes.bSimulation = running;
        CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
        t->m_nTimerNo = 1;
        OpenMenuLine(f.panel, 1);
        ASSERT_EQ(f.panel.m_nPanelMenu, 2);
        ASSERT_EQ(f.panel.m_pPanelBlock, t);
        f.host.timers.erase(kTimerPanelLinkPoll);
        f.panel.PressKey(panel::kKeyBack);
        EXPECT_EQ(f.panel.m_nPanelMenu, 0);
        EXPECT_EQ(f.panel.m_nPanelCursor, 16);
        EXPECT_EQ(f.panel.m_lcd.At(16), panel::kGlyphMenuMark);
        ASSERT_EQ(f.host.timers.count(kTimerPanelLinkPoll), 1u);
        EXPECT_EQ(f.host.timers[kTimerPanelLinkPoll], 400u);
    }
}

// Select opens a value where the cursor stands: the data register's tens digit (42) that Down from the name
// reaches, a counter's digit walked to with Right. Left and Right then walk every digit of the register's
// value and, with signed values, the sign cell before it, so each digit and the minus can be set (a cursor
// held on the tens digit could set no other).
TEST_F(PanelParams, ValueOpensWhereTheCursorIsAndWalksEveryDigit) {
    struct Case {
        BlockType type;
        int bSigned;
        const char* walk; // from the name, before Select
        int at;           // the cursor after the walk, kept by Select
        const char* keys; // after Select: L, R, U, D
        int cursorAfter;
        int stored;
    };
    const Case cases[] = {
        {BlockType::DataRegister, 0, "D", 42, "U", 42, 130}, // the tens digit, where the cursor stood
        {BlockType::DataRegister, 0, "D", 42, "LLLURRRRU", 43, 10121}, // the ten thousands and the units too
        {BlockType::DataRegister, 0, "D", 42, "LLLLLRRRRRRR", 43,
         120},                                                    // the walk stops at the ends (unsigned)
        {BlockType::DataRegister, 1, "D", 42, "LLLLU", 38, -120}, // signed: on to the sign cell
        {BlockType::DataRegister, 1, "D", 42, "LLLLURRRRRD", 43, -129}, // and back over the digits
        {BlockType::Counter, 0, "DRRR", 39, "U", 39, 220},              // the hundreds of 000120
    };
    auto press = [](CPanelEmulator& panel, const char* keys) {
        for (const char* k = keys; *k; ++k)
            panel.PressKey(*k == 'L'   ? panel::kKeyLeft
                           : *k == 'R' ? panel::kKeyRight
                           : *k == 'U' ? panel::kKeyUp
                                       : panel::kKeyDown);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.walk) + " " + c.keys);
        PanelFixture g;
        g.prog.m_bSignedValues = c.bSigned;
        CItemBase* b = AddBlock(g.prog, c.type, "B001");
        if (c.type == BlockType::DataRegister)
            static_cast<CDR*>(b)->m_nDrNo = 1, static_cast<CDR*>(b)->m_nPreset = 120;
        else
            static_cast<CCounter*>(b)->m_nCounterNo = 1, static_cast<CCounter*>(b)->m_nPreset = 120;
        g.panel.EnterKeyPad();
        g.panel.OpenParameterList();
        ASSERT_EQ(g.panel.m_pPanelBlock, b);
        press(g.panel, c.walk);
        ASSERT_EQ(g.panel.m_nPanelCursor, c.at);
        g.panel.PressKey(panel::kKeySelect);
        EXPECT_EQ(g.panel.m_nPanelEditMode, 2);
        EXPECT_EQ(g.panel.m_nPanelCursor, c.at) << "Select keeps the cursor";
        press(g.panel, c.keys);
        EXPECT_EQ(g.panel.m_nPanelCursor, c.cursorAfter);
        g.panel.PressKey(panel::kKeyOk);
        const int stored = c.type == BlockType::DataRegister ? static_cast<CDR*>(b)->m_nPreset
                                                             : static_cast<CCounter*>(b)->m_nPreset;
        EXPECT_EQ(stored, c.stored);
    }
}
