// The FBD panel's LCD screens as golden 4 x 16 glyph grids, written by hand from the screens' layouts: the ten
// status pages, the clock and summer-time pages, the set-up, analog and data-register pages, and the main
// menu; with the damaged inputs a project file can carry.
#include "PanelTestSupport.h"

#include "common/link/RelayProtocol.h"

#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

// gtest builds a new fixture for each test, so the panel, program and modes changed in one test
// start from the fixture's defaults in the next.
class PanelScreens : public ::testing::Test {
protected:
    // f bundles the program, the panel emulator, the run modes and the host that the tests set and
    // read.
    PanelFixture f;
};

} // namespace

// Inputs are indexed from 0 and numbered in hex from 1, so I[9] is I0A, the tenth cell after "I.";
// a set input's character is replaced by a glyph code, written in braces in the expected rows.
TEST_F(PanelScreens, StatusPage0InputsKeysOutputsAndClock) {
    f.prog.m_ioState.I[0] = 1;  // I01
    f.prog.m_ioState.I[9] = 1;  // I0A
    f.prog.m_ioState.Q[1] = 1;  // Q02
    f.prog.m_ioState.Z[0] = 1;  // Z01 held, but the arrow keys are no inputs
    f.panel.m_nPanelPage = 0;
    f.panel.ShowStatusScreen();
    ExpectWindow(f.panel, {"I.{915}23456789{924}BC  ",
                           "Z.1234        {860} ",
                           "Q.1{916}345678      ",
                           "STOP WED  14 05 "});
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    EXPECT_EQ(f.panel.m_nPanelCursor, 45);

    // The arrow keys as inputs: Z01 shows inverted, the mark is 482; simulating shows the run word.
    f.prog.m_sysSettings[6] = 1;
    // Simulation alone turns STOP into RUN; the date and time still come from the panel's own
    // clock until the link is on.
    f.modes.bSimulation = true;
    f.panel.ShowStatusScreen();
    ExpectWindow(f.panel, {"I.{915}23456789{924}BC  ",
                           "Z.{915}234        {482} ",
                           "Q.1{916}345678      ",
                           "RUN  WED  14 05 "});

    // Linked, the relay's clock shows.
    f.modes.bLinked = true;
    // As traced through the lines checked here and in the next test: year 25, month 3, day 7,
    // weekday 5 (FRI), hour 8, minute 9; the last field shows on none of these pages.
    g_relayClock = RelayClockRecord{25, 3, 7, 5, 8, 9, 0};
    f.panel.ShowStatusScreen();
    // Only the bottom line depends on the clock, so only it is checked.
    ExpectLine(f.panel, 3, "RUN  FRI  08 09 ");
}

TEST_F(PanelScreens, StatusPage1ExpansionAndDate) {
    // X and Y use the same hex numbering as I: index 2 marks the '3' and index 11 the 'C'.
    f.prog.m_ioState.X[2] = 1;  // X03
    f.prog.m_ioState.Y[11] = 1; // Y0C
    // Setting 5 is the count of expansion modules. A value of 3 puts three glyphs 3019 after
    // "EXT.", and the set-up page shows this setting as "EXT.MODULE".
    f.prog.m_sysSettings[5] = 3;
    f.panel.m_nPanelPage = 1;
    f.panel.ShowStatusScreen();
    // Unlinked, the date line shows 2026.12.09, the same date the clock page shows.
    ExpectWindow(f.panel, {"X.12{917}456789ABC  ",
                           "Y.123456789AB{926}  ",
                           "EXT.{3019}{3019}{3019}         ",
                           "    2026.12.09  "});
    // While monitoring the relay's date shows.
    f.modes.bMonitoring = true;
    // Monitoring is enough to switch the date to the relay's; bLinked is not set here.
    g_relayClock = RelayClockRecord{25, 3, 7, 5, 8, 9, 0};
    f.panel.ShowStatusScreen();
    ExpectLine(f.panel, 3, "    2025.03.07  ");
}

TEST_F(PanelScreens, StatusPagesOfMarkers) {
    f.prog.m_ioState.M[0] = 1;      // M01
    // Index 0x19 is M1A. Each row is a tens digit followed by 0-9 or A-F, so M1A is the 'A' of the
    // fourth row, and the first row leaves M00's cell blank.
    f.prog.m_ioState.M[0x1A - 1] = 1; // M1A
    f.prog.m_ioState.N[0x3F - 1] = 1; // N3F
    f.panel.m_nPanelPage = 2;
    f.panel.ShowStatusScreen();
    ExpectWindow(f.panel, {"M0. {915}23456789   ",
                           " 0.ABCDEF       ",
                           " 1.0123456789   ",
                           " 1.{924}BCDEF       "});
    // Page 5 lays out N20 to N3F the same way; N3F, at index 0x3E, is the page's last 'F'.
    f.panel.m_nPanelPage = 5;
    f.panel.ShowStatusScreen();
    ExpectWindow(f.panel, {"N2.0123456789   ",
                           " 2.ABCDEF       ",
                           " 3.0123456789   ",
                           " 3.ABCDE{929}       "});
}

TEST_F(PanelScreens, StatusPagesOfAnalogValues) {
    // Analog values are indexed from 1 and shown with two decimals, so 9.999 rounds to 10.00 and
    // fills all five cells; index 3, left at 0, shows 00.00.
    f.prog.m_analogValues[1] = 9.999f;
    f.prog.m_analogValues[2] = 5.0f;
    f.prog.m_analogValues[4] = 2.3f;
    f.panel.m_nPanelPage = 6;
    f.panel.ShowStatusScreen();
    ExpectWindow(f.panel, {" A01{308}10.00V     ",
                           " A02{308}05.00V     ",
                           " A03{308}00.00V     ",
                           " A04{308}02.30V     "});
    f.prog.m_analogValues[5] = 5.0f;
    f.panel.m_nPanelPage = 7;
    // With m_bAnalogShowMa the unit becomes mA: A05's 5.0 shows as 20.00mA and A06's 0 as 00.00mA.
    f.panel.m_bAnalogShowMa = 1;
    f.panel.ShowStatusScreen();
    ExpectLine(f.panel, 0, " A05{308}20.00mA    ");
    ExpectLine(f.panel, 1, " A06{308}00.00mA    ");
}

TEST_F(PanelScreens, StatusPageOfTemperatures) {
    // Temperatures are held in tenths: -5 shows as -0000.5 and 253 as 0025.3, with a blank in the
    // sign cell of a positive value.
    f.prog.m_nTempValues[1] = -5;
    f.prog.m_nTempValues[2] = 253;
    f.panel.m_nPanelPage = 8;
    f.panel.ShowStatusScreen();
    ExpectWindow(f.panel, {" AT01{308}-0000.5{3020}C ",
                           " AT02{308} 0025.3{3020}C ",
                           " AT03{308} 0000.0{3020}C ",
                           " AT04{308} 0000.0{3020}C "});
    f.prog.m_nTempValues[3] = 250; // 25.0 degrees: 77.0 F
    // The Fahrenheit flag converts the value when it is drawn: 25.0 x 9 / 5 + 32 = 77.0.
    f.panel.m_bTempShowF = 1;
    f.panel.ShowStatusScreen();
    ExpectLine(f.panel, 2, " AT03{308} 0077.0{3020}F ");
}

TEST_F(PanelScreens, StatusPageOfAnalogOutputsOffline) {
    // An output fed from a block shows the source's symbol, here B001, in place of a value.
    CItemBase* fed = AddBlock(f.prog, BlockType::AnalogOutput, "AQ01");
    AddInputPin(f.prog, fed, 1, "B001");
    CItemBase* constant = AddBlock(f.prog, BlockType::AnalogOutput, "AQ02");
    // An unfed output shows its m_nParam in hundredths, so 500 is 05.00V.
    static_cast<CAQ*>(constant)->m_nParam = 500;
    CItemBase* current = AddBlock(f.prog, BlockType::AnalogOutput, "AQ03");
    static_cast<CAQ*>(current)->m_nParam = 500;
    // Unlike the value arrays, m_aqModes counts from 0, so index 2 selects AQ03.
    f.prog.m_aqModes[2] = 1; // a current output: 500 x 4
    // A damaged file's symbols name no output: the line is skipped, nothing is written outside the page.
    AddBlock(f.prog, BlockType::AnalogOutput, "AQ00");
    AddBlock(f.prog, BlockType::AnalogOutput, "AQ99");
    f.panel.m_nPanelPage = 9;
    f.panel.ShowStatusScreen();
    ExpectWindow(f.panel, {" AQ01{308}B001 V    ",
                           " AQ02{308}05.00V    ",
                           " AQ03{308}20.00mA   ",
                           " AQ04{308}00.00V    "});
    EXPECT_EQ(f.panel.m_lcd[98 * 16 + 6], panel::kGlyphBlank);

    // Live: the outputs' values.
    f.modes.bSimulation = true;
    // Live, AQ01 shows its value in place of the feeding block's name: 735 hundredths, indexed
    // from 1, reads 07.35V.
    f.prog.m_nAnalogOutValues[1] = 735;
    f.panel.ShowStatusScreen();
    ExpectLine(f.panel, 0, " AQ01{308}07.35V    ");
}

TEST_F(PanelScreens, StatusPageOutsideTheRangeIsBlank) {
    f.panel.m_nPanelPage = 10;
    // The glyph planted at cell 200, past the four visible lines, shows that the whole 232-cell
    // buffer is cleared, not only the window.
    f.panel.m_lcd.Put(200, 300);
    f.panel.ShowStatusScreen();
    for (int i = 0; i < 232; ++i)
        ASSERT_EQ(f.panel.m_lcd[i], panel::kGlyphBlank) << i;
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    EXPECT_EQ(f.panel.m_nPanelCursor, 0);
}

TEST_F(PanelScreens, ClockPageWithAndWithoutLink) {
    // Unlinked, the top-right corner shows fixed glyphs, and the date and time come from the
    // panel's own clock.
    f.panel.ShowClockPage();
    ExpectWindow(f.panel, {"SET RTC     {333}{367}.{367}",
                           "  2026.12.09    ",
                           "  WED  14 05    ",
                           "                "});
    f.modes.bLinked = true;
    // Linked, the corner shows the module's version text. The clock page writes the weekday in two
    // letters (FR), where status page 0 writes three (FRI).
    f.modes.strModuleVersion = "2.6";
    g_relayClock = RelayClockRecord{25, 3, 7, 5, 8, 9, 0};
    f.panel.ShowClockPage();
    ExpectWindow(f.panel, {"SET RTC     {333}2.6",
                           "  2025.03.07    ",
                           "  FR   08 09    ",
                           "                "});
    // In digit edit the edit values show.
    f.panel.m_nPanelEditMode = 10;
    f.panel.m_editDigits[19] = 0, f.panel.m_editDigits[20] = 3, f.panel.m_editDigits[21] = 1;
    f.panel.m_nEditMonth = 11, f.panel.m_nEditDay = 30, f.panel.m_nEditHour = 23, f.panel.m_nEditMinute = 59;
    // Weekday 0 is written SU.
    f.panel.m_nEditWeekday = 0;
    f.panel.ShowClockPage();
    ExpectLine(f.panel, 1, "  2031.11.30    ");
    ExpectLine(f.panel, 2, "  SU   23 59    ");
}

TEST_F(PanelScreens, SummerTimePage) {
    // Mode 1 fills the EUROPE rule with day 01, months 03 and 10 and weeks 00; mode 0 writes NO
    // and leaves every value cell blank.
    f.prog.m_nDstMode = 1;
    f.panel.ShowSummerTimePage();
    ExpectWindow(f.panel, {"SUMMER  SET     ",
                           "EUROPE      D:01",
                           "BEG    M:03 W:00",
                           "END    M:10 W:00"});
    f.prog.m_nDstMode = 0;
    f.panel.ShowSummerTimePage();
    ExpectWindow(f.panel, {"SUMMER  SET     ",
                           "NO          D:  ",
                           "BEG    M:   W:  ",
                           "END    M:   W:  "});
    f.prog.m_nDstMode = 7; // not a mode: labels only
    f.panel.ShowSummerTimePage();
    // Apart from the name, mode 7 draws the same page as mode 0: the labels stay and the value
    // cells are blank.
    ExpectLine(f.panel, 1, "            D:  ");
}

TEST_F(PanelScreens, SetupPages) {
    // The station id shows as two digits, so 5 is 05.
    f.modes.nStationId = 5;
    // Each on/off line maps the setting to its own glyph: 1 gives 498 for BACKLIGHT but 367 for
    // RETENTIVE, and 0 gives the reverse.
    f.prog.m_sysSettings[0] = 1;
    f.prog.m_sysSettings[1] = 1;
    f.prog.m_sysSettings[2] = 1;
    f.panel.m_nSetupPage = 1;
    f.panel.ShowSetupPage();
    ExpectWindow(f.panel, {"STATION ID   05 ",
                           "DISPLAY       {325} ",
                           "BACKLIGHT     {498} ",
                           "RETENTIVE     {367} "});
    f.prog.m_sysSettings[0] = 4; // no code for 4: blank
    f.prog.m_sysSettings[1] = 0;
    f.prog.m_sysSettings[2] = 0;
    f.panel.ShowSetupPage();
    ExpectLine(f.panel, 1, "DISPLAY         ");
    ExpectLine(f.panel, 2, "BACKLIGHT     {367} ");
    ExpectLine(f.panel, 3, "RETENTIVE     {498} ");

    // Page 2 reads settings 5, 4, 3 and 6 in screen order; PROTECT's 0 and RS485's 1 both show
    // glyph 498.
    f.prog.m_sysSettings[5] = 2;
    f.prog.m_sysSettings[4] = 0;
    f.prog.m_sysSettings[3] = 1;
    f.prog.m_sysSettings[6] = 0;
    f.panel.m_nSetupPage = 2;
    f.panel.ShowSetupPage();
    ExpectWindow(f.panel, {"EXT.MODULE    2 ",
                           "PROTECT       {498} ",
                           "RS485         {498} ",
                           "KEY INPUT     {367} "});
    // SRM ADDR prints the two relay settings as one digit each, so 4 and 7 give 47.
    f.prog.m_relaySettings[0] = 4;
    f.prog.m_relaySettings[1] = 7;
    f.prog.m_bSignedValues = 1;
    f.prog.m_sysSettings[8] = 3;
    f.panel.m_nSetupPage = 3;
    f.panel.ShowSetupPage();
    ExpectWindow(f.panel, {"SRM ADDR     47 ",
                           "SIGNED        {330} ",
                           "FILTER        3 ",
                           "                "});
}

TEST_F(PanelScreens, AnalogGainPages) {
    f.prog.m_analogGain[4] = 100;
    f.prog.m_analogOffset[4] = -5;
    f.prog.m_analogOffsetPos[4] = 0;
    f.prog.m_analogGain[5] = 7;
    f.prog.m_analogOffset[5] = 12;
    // Offset -5 with sign position 0 shows as -05; offset 12 with position 1 shows glyph 290 in
    // the sign cell before 12.
    f.prog.m_analogOffsetPos[5] = 1;
    // The third analog page shows A05 and A06, whose settings sit at indices 4 and 5, counted from
    // 0.
    f.panel.m_bAnalogPage3 = 1;
    f.panel.ShowAnalogGainPage();
    ExpectWindow(f.panel, {"A05{308}GAIN  :100  ",
                           "  OFFSET  :-05  ",
                           "A06{308}GAIN  :007  ",
                           "  OFFSET  :{290}12  "});
    // Digit edit shows the edit digits.
    f.panel.m_nPanelEditMode = 10;
    f.panel.m_editDigits[11] = 2, f.panel.m_editDigits[12] = 5, f.panel.m_editDigits[13] = 0;
    f.panel.m_editDigits[27] = 1, f.panel.m_editDigits[28] = 9, f.panel.m_editDigits[29] = 9;
    f.panel.ShowAnalogGainPage();
    ExpectLine(f.panel, 0, "A05{308}GAIN  :250  ");
    ExpectLine(f.panel, 1, "  OFFSET  :{290}99  ");
}

TEST_F(PanelScreens, DataRegisterList) {
    // Each register is drawn on line m_nDrNo - 1. Presets print signed in five digits: -42 as
    // -00042, and 123 as a blank then 00123.
    CItemBase* neg = AddBlock(f.prog, BlockType::DataRegister, "B001");
    static_cast<CDR*>(neg)->m_nDrNo = 1;
    static_cast<CDR*>(neg)->m_nPreset = -42;
    CItemBase* pos = AddBlock(f.prog, BlockType::DataRegister, "B002");
    static_cast<CDR*>(pos)->m_nDrNo = 2;
    static_cast<CDR*>(pos)->m_nPreset = 123;
    CItemBase* linked = AddBlock(f.prog, BlockType::DataRegister, "B003");
    static_cast<CDR*>(linked)->m_nDrNo = 3;
    // A register fed on pin 2 shows the feeding block's name, B007, in place of its preset.
    AddInputPin(f.prog, linked, 2, "B007");
    CItemBase* wrong = AddBlock(f.prog, BlockType::DataRegister, "B004");
    static_cast<CDR*>(wrong)->m_nDrNo = 241; // no such line
    f.panel.m_nPanelLevel = 2;
    f.panel.m_nPanelMenu = 4;
    f.panel.ShowDataRegisterList();
    ExpectWindow(f.panel, {"DR01{308}-00042     ",
                           "DR02{308} 00123     ",
                           "DR03{308} B007      ",
                           "DR04{308} 00000     "});
    // The list is drawn whole and the top line only moves the window, so no redraw is needed. Row
    // 3 shows 236 + 3 = index 239, which is register 240, written in hex as DRF0.
    f.panel.m_nDrListTopLine = 236;
    ExpectLine(f.panel, 3, "DRF0{308} 00000     ");

    // Live values: the blocks' current values, the uploaded ones from line 200 on.
    f.panel.m_nDrListTopLine = 0;
    static_cast<CDR*>(pos)->m_nCurValue = 99;
    // Live values come from each block's m_nCurValue rather than its preset.
    f.panel.ShowDataRegisterLiveValues();
    ExpectLine(f.panel, 1, "DR02{308} 00099     ");
    f.panel.m_nDrListTopLine = 199;
    f.prog.m_specialDr[0] = 31; // register 201, the first of the project's table
    f.panel.ShowDataRegisterLiveValues();
    ExpectLine(f.panel, 1, "DRC9{308} 00031     ");
}

TEST_F(PanelScreens, MainMenuKeyPadAndLive) {
    f.panel.m_nPanelLevel = 2;
    f.panel.ShowMainMenu();
    ExpectWindow(f.panel, {" PROGRAM        ",
                           " PARAMETER      ",
                           " RUN            ",
                           " DATA REG       "});
    f.panel.m_nLcdTopLine = 9;
    ExpectWindow(f.panel, {" SET ANALOG     ",
                           " PASSWORD       ",
                           " LANGUAGE       ",
                           " INIT OPTION    "});
    // Live, the redrawn menu has STOP at item 2 where key pad mode has RUN.
    f.panel.m_bPanelLive = 1;
    f.panel.m_nLcdTopLine = 2;
    f.panel.ShowMainMenu();
    ExpectWindow(f.panel, {" STOP           ",
                           " DATA REG       ",
                           " WRITE          ",
                           " SET CLOCK      "});
}
