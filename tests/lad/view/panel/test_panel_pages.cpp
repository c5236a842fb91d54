// The panel's LCD model, layout and pages: the character map's edges, the geometry of the worked examples,
// golden windows of the display pages, clock and summer-time pages, and the contact glyphs of the program page.
#include "PanelTestHost.h"

#include "common/link/RelayProtocol.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace lad::test {
namespace {

using Window = std::array<std::string, 4>;

// The glyph of a highlighted hex label: the label's glyph - 55, shown in a window text as {id}.
std::string On(char c) {
    const int glyph = panel::GlyphFromChar(c) - 55;
    return "{" + std::to_string(glyph) + "}";
}

TEST(LadPanelModel, CharacterMapByVersionAndLink) {
    PanelFixture f;
    const int* map = f.panel.m_glyphMap;
    for (int c : {0, 15, 229, 230, 231, 240, 242, 243, 254, 255})
        EXPECT_EQ(map[c], 279) << c;
    EXPECT_EQ(map['A'], 312);
    EXPECT_EQ(map[123], 507);
    EXPECT_EQ(map[160], 423);
    EXPECT_EQ(map[241], 937);
    EXPECT_EQ(map[250], 802);
    struct Case {
        const char* version;
        int bLinked;
        float firmware;
        int language2;
        int g161, g200;
    } cases[] = {
        {"27", 0, 0, 0, 414, 453}, // older set
        {"28", 0, 0, 0, 646, 685}, // newer set
        {"28", 0, 0, 1, 646, 723}, // newer set, second page from 179
        {"28", 1, 3.099f, 0, 414, 453}, // linked: only the firmware decides
        {"27", 1, 3.1f, 0, 646, 685},
    };
    for (const Case& c : cases) {
        f.program.m_header[12] = c.version[0];
        f.program.m_header[13] = c.version[1];
        f.program.m_nPanelLanguage2 = c.language2;
        f.host.run.bCommPoll = c.bLinked;
        f.host.run.fFirmwareVersion = c.firmware;
        f.panel.BuildGlyphMap();
        EXPECT_EQ(map[161], c.g161) << c.version << " " << c.firmware;
        EXPECT_EQ(map[200], c.g200) << c.version << " " << c.firmware;
        EXPECT_EQ(f.panel.GetHmiCellByte(0x100 + 200), c.g200) << "the low 8 bits";
    }
    EXPECT_EQ(HexCharValue('G'), 16);
    EXPECT_EQ(HexCharValue('a'), 0);
    EXPECT_EQ(HexCharValue('F'), 15);
}

TEST(LadPanelModel, ResetStartsAtTheStatusPage) {
    PanelFixture f;
    f.panel.m_nPanelLevel = 2, f.panel.m_nPanelEditMode = 3, f.panel.m_nPanelHotKey = 4, f.panel.m_bKeyHold = 1;
    f.panel.Reset(800, 600);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    EXPECT_EQ(f.panel.m_nMenuItem, 0);
    EXPECT_EQ(f.panel.m_nPanelEditMode, -1);
    EXPECT_EQ(f.panel.m_nPanelHotKey, -1);
    EXPECT_EQ(f.panel.m_bKeyHold, 0);
    EXPECT_EQ(f.panel.m_sizePanel, CSize(795, 445));
}

TEST(LadPanelLayout, WorkedExamples) {
    PanelFixture f;
    f.host.modelCode = 0x10;
    f.panel.LayoutPanel(1, 0, 0);
    EXPECT_EQ(f.panel.m_layout.m_ptOrigin, CPoint(285, 117));
    const RECT cell0 = f.panel.m_layout.m_lcdCellRects[0];
    EXPECT_EQ(cell0.left, 303);
    EXPECT_EQ(cell0.top, 264);
    EXPECT_EQ(f.panel.m_layout.m_lcdCellRects.size(), 112u);

    // Live on an 800-pixel screen, small picture: 32 pixels higher than the offline origin of the same area.
    struct NarrowHost : RecordingPanelHost {
        BOOL IsNarrowScreen() override { return TRUE; }
    } narrow;
    CLadPanel p(f.program, narrow);
    p.Reset(800, 600);
    p.LayoutPanel(1, 0, 0);
    const int offlineY = p.m_layout.m_ptOrigin.y;
    narrow.run.bSimulation = 1;
    p.LayoutPanel(1, 0, 0);
    EXPECT_EQ(p.m_layout.m_ptOrigin.y, offlineY - 32);
    EXPECT_EQ(p.m_layout.m_xInputTermRects.size(), 12u);

    // The keypad's points lie on their keys.
    for (int k = 0; k < 8; ++k) {
        const CPoint pt = p.KeypadPoint(k);
        EXPECT_EQ(p.PanelKeyHitTest(pt.x, pt.y), k) << k;
    }
}

TEST(LadPanelPages, StatusPageOfflineWithInputsOn) {
    PanelFixture f;
    f.host.run.simI[0] = 1, f.host.run.simI[9] = 1, f.host.run.simQ[1] = 1;
    f.panel.BuildLcdScreen();
    const Window w = f.panel.WindowText();
    EXPECT_EQ(w[0], "I." + On('1') + "23456789" + On('A') + "BC  ");
    EXPECT_EQ(w[1], "Z.1234        {937} ") << "plain Z labels without the keys-as-inputs setting";
    EXPECT_EQ(w[2], "Q.1" + On('2') + "345678      ");
    EXPECT_EQ(w[3], "STOP WED  13 05 ");
    EXPECT_EQ(f.panel.m_nLcdCursor, 45);

    f.program.m_sysSettings[0] = 1;
    f.panel.m_simZ[2] = 1;
    f.host.run.bSimulation = 1;
    f.panel.BuildLcdScreen();
    const Window live = f.panel.WindowText();
    EXPECT_EQ(live[1], "Z.12" + On('3') + "4        {482} ");
    EXPECT_EQ(live[3], "RUN  WED  13 05 ");

    f.panel.m_nMenuItem = 14;
    f.panel.BuildLcdScreen();
    EXPECT_EQ(f.panel.WindowText(), (Window{std::string(16, ' '), std::string(16, ' '), std::string(16, ' '),
                                            std::string(16, ' ')}));
    EXPECT_EQ(f.panel.m_nLcdCursor, 0);
}

TEST(LadPanelPages, ExpansionAndDatePage) {
    PanelFixture f;
    f.program.m_sysSettings[6] = 3;
    f.host.run.nRelayExpCount = 1;
    f.host.run.simX[8] = 1;
    f.panel.m_nMenuItem = 1;
    f.panel.BuildLcdScreen();
    EXPECT_EQ(f.panel.m_lcdCells[36], 968);
    EXPECT_EQ(f.panel.m_lcdCells[37], 969);
    EXPECT_EQ(f.panel.m_lcdCells[38], 969);
    const Window w = f.panel.WindowText();
    EXPECT_EQ(w[0], "X.12345678" + On('9') + "ABC  ");
    EXPECT_EQ(w[3], "    2026.03.04  ");
}

TEST(LadPanelPages, StatePagesLabelByHighAndLowDigit) {
    PanelFixture f;
    f.host.run.simM[0] = 1;    // M01
    f.host.run.simM[0x1F - 1] = 1; // M1F
    f.host.run.simM[0x20 - 1] = 1; // M20
    f.panel.m_nMenuItem = 2;
    f.panel.BuildLcdScreen();
    Window w = f.panel.WindowText();
    EXPECT_EQ(w[0], "M0. " + On('1') + "23456789   ");
    EXPECT_EQ(w[1], " 0.ABCDEF       ");
    EXPECT_EQ(w[2], " 1.0123456789   ");
    EXPECT_EQ(w[3], " 1.ABCDE" + On('F') + "       ");
    f.panel.m_nMenuItem = 3;
    f.panel.BuildLcdScreen();
    w = f.panel.WindowText();
    EXPECT_EQ(w[0], "M2." + On('0') + "123456789   ");
    EXPECT_EQ(w[3], " 3.ABCDEF       ");
    f.panel.m_nMenuItem = 9;
    f.panel.BuildLcdScreen();
    EXPECT_EQ(f.panel.WindowText()[0], "G0. 123456789   ");
}

TEST(LadPanelPages, AnalogPagesLimitsUnitsAndSetting) {
    PanelFixture f;
    f.host.run.bSimulation = 1;
    f.host.run.analogValues[4] = 6.0f;
    f.panel.m_nMenuItem = 11;
    f.panel.m_bAnalogShowMa = 1;
    f.panel.BuildLcdScreen();
    EXPECT_EQ(f.panel.WindowText()[0], " A05{308}20.00mA    ");

    f.panel.m_nMenuItem = 10;
    f.panel.m_analogValues[1] = 4.5f;
    f.panel.BuildLcdScreen();
    EXPECT_EQ(f.panel.WindowText()[1], " A02{308}04.50V     ");

    f.panel.m_nMenuItem = 12;
    f.host.run.tempValues[0] = 25.0f;
    f.host.run.tempValues[1] = -5.0f;
    f.panel.BuildLcdScreen();
    EXPECT_EQ(f.panel.WindowText()[0], " AT01{308} 0025.0{970}C ");
    EXPECT_EQ(f.panel.WindowText()[1], " AT02{308}-0005.0{970}C ");
    f.panel.m_bTempShowF = 1;
    f.panel.BuildLcdScreen();
    EXPECT_EQ(f.panel.WindowText()[0], " AT01{308} 0077.0{970}F ");

    // Offline the output's setting: a constant of 500 (5.00 V). (A current output's page comes from Edit >
    // Analog Outputs on the real view: CurrentOutputFromTheDialogInMilliampsOnTheRunScreen.)
    f.host.run.bSimulation = 0;
    f.panel.m_nMenuItem = 13;
    f.program.m_tblAQ[1] = 0x00, f.program.m_tblAQ[2] = 0x05, f.program.m_tblAQ[3] = 0x00;
    f.panel.BuildLcdScreen();
    EXPECT_EQ(f.panel.WindowText()[0], " AQ01{308}05.00V    ");
    // A current output (mode 1 in D1) with the constant 2500: 2500 x 4 = 10000, whose first two characters
    // and last two show, 10.00 mA.
    f.program.SetStoredRegister(0xD1, 1);
    f.program.m_tblAQ[12] = 0x25, f.program.m_tblAQ[13] = 0x00;
    f.panel.BuildLcdScreen();
    EXPECT_EQ(f.panel.WindowText()[1], " AQ02{308}10.00mA   ");
}

TEST(LadPanelPages, ClockPageWithAndWithoutLink) {
    PanelFixture f;
    f.panel.BuildLcdClockPage();
    EXPECT_EQ(f.panel.m_lcdCells[0], 329);
    EXPECT_EQ(f.panel.m_lcdCells[9], 367);
    EXPECT_EQ(f.panel.m_lcdCells[10], 293);
    EXPECT_EQ(f.panel.m_lcdCells[11], 367);
    Window w = f.panel.WindowText();
    EXPECT_EQ(w[1], "  2026.03.04    ");
    EXPECT_EQ(w[2], "  WED  13 05    ");

    f.host.run.bCommPoll = 1;
    f.host.run.strModuleVersion = "2.6";
    g_relayClock = RelayClockRecord{27, 12, 31, 5, 23, 59, 0};
    f.panel.BuildLcdClockPage();
    EXPECT_EQ(f.panel.m_lcdCells[9], '2' + 247);
    EXPECT_EQ(f.panel.m_lcdCells[11], '6' + 247);
    w = f.panel.WindowText();
    EXPECT_EQ(w[1], "  2027.12.31    ");
    EXPECT_EQ(w[2], "  FRI  23 59    ");
    g_relayClock = RelayClockRecord{};
}

TEST(LadPanelPages, SummerTimePageShowsTheRuleInUse) {
    PanelFixture f;
    f.program.m_nDstMode = 0;
    f.panel.BuildLcdDstPage();
    Window w = f.panel.WindowText();
    EXPECT_EQ(w[1], "NO          H{305}  ");
    f.program.m_nDstMode = 3;
    const int rule[5] = {4, 2, 3, 10, 1};
    std::memcpy(f.program.m_dstRuleUser, rule, sizeof rule);
    f.panel.BuildLcdDstPage();
    w = f.panel.WindowText();
    EXPECT_EQ(w[1], "OTHER       H{305}03");
    EXPECT_EQ(w[2], "BEG    M{305}04 W{305}02");
    EXPECT_EQ(w[3], "END    M{305}10 W{305}01");
}

TEST(LadPanelPages, ContactGlyphsFollowTheLineStates) {
    PanelFixture f;
    // Line 2: a contact line in cell 0, a link down in cell 1's connector, a branch in cell 2's.
    f.panel.m_lcdCells[32 + 3] = 942;
    f.panel.m_lcdCells[32 + 7] = 773;
    f.panel.m_lcdCells[32 + 11] = 772;
    f.panel.m_lcdCells[32 + 12] = 771; // the coil is left alone
    f.host.run.bSimulation = 1;
    f.host.run.lineStates[2][0] = 1;
    f.host.run.lineStates[2][2] = 1;
    f.panel.UpdateLcdContactGlyphs();
    EXPECT_EQ(f.panel.m_lcdCells[35], 292);
    EXPECT_EQ(f.panel.m_lcdCells[39], 773);
    EXPECT_EQ(f.panel.m_lcdCells[43], 943);
    EXPECT_EQ(f.panel.m_lcdCells[44], 771);
    f.host.run.bSimulation = 0;
    f.panel.UpdateLcdContactGlyphs();
    EXPECT_EQ(f.panel.m_lcdCells[35], 942) << "offline every contact glyph goes to its off form";
    EXPECT_EQ(f.panel.m_lcdCells[43], 772);
}

} // namespace
} // namespace lad::test
