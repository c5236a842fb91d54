// Signed data registers chosen in Online > System Settings ("-32768~32767") on QuarnLAD's real view, and every
// place that reads the range afterwards: the block table's DR page, the simulation, the monitor's parameters
// against the relay emulator over loopback, the temperature panel's Fahrenheit value, an HMI page's register
// commit, the register's value page and the register list on the run screen. Values by hand: a constant's
// entry is byte 1 (high nibble 1 for a negative value, low nibble the ten-thousands), bytes 2 and 3 the other
// four digits as BCD.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "lad/LadCommandIds.h"
#include "lad/dialogs/SystemSettingsDlg.h"
#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/view/sim/InputPanels.h"

#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

constexpr int kDecimal = 1009, kHex = 1036;

class SignedRegistersTest : public LadOnlineViewTest {
protected:
    // The user's choice in the system settings dialog: the second radio of the register range, then OK.
    void ChooseSignedRegisters() {
        env.Respond().Expect(CSystemSetDlg::IDD, [](DialogDriver& d) {
            EXPECT_EQ(d.Checked(CSystemSetDlg::kSigned), BST_CHECKED) << "a new project's registers: 0~65535";
            d.Click(CSystemSetDlg::kSigned + 1);
            d.Ok();
        });
        Command(ID_ONLINE_SYSTEM_SETTINGS);
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(view->m_program.m_swmSettings[5], 1);
    }
    // DR n placed with the DR tool on the coil of line `row`, its value typed into the decimal field; the line's
    // contacts are wires, so the register is always enabled.
    void PlaceRegister(int row, int n, const char* decimal) {
        env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
            d.SelectComboIndex(CBlockPage::kNumberCombo, n - 1);
            d.Type(kDecimal, decimal);
            d.Ok();
        });
        Command(ID_TOOL_DR);
        platform::test::Click(view->GetSafeHwnd(), CellClient(6, row));
        platform::test::PressKey(VK_ESCAPE);
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        char coil[5];
        std::snprintf(coil, sizeof coil, "DR%.2X", n);
        Line(row, {"-", "-", "-"}, coil);
    }
    std::array<BYTE, 3> Register(int n) const {
        const BYTE* e = view->m_program.m_tblDR + 1 + 10 * (n - 1);
        return {e[1], e[2], e[3]};
    }
    void Numpad(int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    }
};

// The DR page: unsigned, -1 is refused; after the choice -1 is stored as 0x10 0x00 0x01 and shown as FFFF,
// and FFFF typed in hex shows -00001.
TEST_F(SignedRegistersTest, DataRegisterPageTakesNegativeValues) {
    PlaceRegister(1, 2, "-1");
    EXPECT_EQ(Register(2), (std::array<BYTE, 3>{0x00, 0x00, 0x00})) << "0~65535 refuses -1";
    ChooseSignedRegisters();
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        d.Type(kDecimal, "-1");
        EXPECT_EQ(d.Text(kHex), "FFFF");
        d.Ok();
    });
    Command(ID_TOOL_DR);
    platform::test::Click(view->GetSafeHwnd(), CellClient(6, 2));
    platform::test::PressKey(VK_ESCAPE);
    EXPECT_EQ(Register(1), (std::array<BYTE, 3>{0x10, 0x00, 0x01}));
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CBlockPage::kNumberCombo, 2);
        d.Type(kHex, "FFFF");
        EXPECT_EQ(d.Text(kDecimal), "-00001");
        d.Ok();
    });
    platform::test::DoubleClick(view->GetSafeHwnd(), CellClient(6, 2));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(Register(3), (std::array<BYTE, 3>{0x10, 0x00, 0x01}));
}

// The simulation keeps a negative register (unsigned it clamps to 0), and the DR page shows its live value.
TEST_F(SignedRegistersTest, SimulationKeepsTheNegativeValue) {
    ChooseSignedRegisters();
    PlaceRegister(1, 1, "-1234");
    ASSERT_EQ(Register(1), (std::array<BYTE, 3>{0x10, 0x12, 0x34}));
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    Advance(400);
    env.Pump();
    EXPECT_EQ(S().m_runDR[0].nSource, -1234);
    EXPECT_EQ(S().m_runDR[0].nValue, -1234);
    env.Respond().Expect(CBlockTableDlg::IDD, [](DialogDriver& d) {
        EXPECT_EQ(d.Text(kDecimal), "-01234") << "the live value";
        d.Cancel();
    });
    platform::test::DoubleClick(view->GetSafeHwnd(), CellClient(6, 1));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    Command(ID_SIM_STOP);
}

// The monitor decodes the register's constant in the signed range: -1234 stays -1234 in the run record the
// block panel shows (unsigned it would be 0).
TEST_F(SignedRegistersTest, MonitorDecodesTheSignedConstant) {
    ChooseSignedRegisters();
    PlaceRegister(1, 1, "-1234");
    Linked();
    ScriptRunningRelay();
    MonitorTheRunningRelay();
    ASSERT_TRUE(RunUntilPolled(2));
    EXPECT_EQ(S().m_runDR[0].nSource, -1234);
}

// The temperature panel: -20.0 degrees Celsius with signed registers is -39 tenths of a degree Fahrenheit by
// QuarnLAD's integer rule ((-200 - 100) x 9 / 5 + 500 = -40, and the integer part of -40 + 0.5 is -39).
TEST_F(SignedRegistersTest, TemperaturePanelKeepsANegativeFahrenheitValue) {
    ChooseSignedRegisters();
    Command(ID_SIM_SIMULATION); // a new view's first simulation brings up the temperature panel
    CTempInputPanelDlg& temp = view->m_tempInDlg;
    ASSERT_TRUE(temp.GetSafeHwnd() && temp.IsWindowVisible());
    DialogDriver d(temp.GetSafeHwnd());
    d.SetText(CTempPanelDlgBase::kEdit[2], "-20.0");
    EXPECT_EQ(S().m_analogRecs[2][0], -200);
    EXPECT_EQ(S().m_tempF10[2], -39);
    Command(ID_SIM_STOP);
}

// An HMI page's register field: the register holds -1234; Up on its units digit and OK store -1235 (the sign
// cell read as the program's signed registers ask).
TEST_F(SignedRegistersTest, HmiPageCommitKeepsTheSign) {
    ChooseSignedRegisters();
    PlaceRegister(1, 1, "-1234");
    Line(2, {"-", "-", "-"}, "H01");
    CLadProgram& p = view->m_program;
    p.m_tblH[1 + 1] = 0x10;
    std::memset(p.m_hmiPages[1], ' ', 64);
    const BYTE line[6] = {0xF0, 'D', '0', '1', ' ', '1'};
    std::memcpy(p.m_hmiPages[1], line, sizeof line);
    Command(ID_VIEW_RUN_SCREEN);
    Command(ID_SIM_SIMULATION);
    Advance(800); // the scan turns the H coil on, the next tick shows its page
    env.Pump();
    CLadPanel& panel = view->m_panel;
    ASSERT_EQ(panel.m_nHmiCount, 1);
    EXPECT_EQ(panel.WindowText()[0].substr(1, 15), "DR01{308}-01234") << panel.WindowText()[0];
    Numpad(9); // Select: the value's first digit
    ASSERT_EQ(panel.m_nLcdCursor, 7);
    Numpad(9); // the edit
    for (int i = 0; i < 4; ++i)
        Numpad(6); // Right to the units digit
    ASSERT_EQ(panel.m_nLcdCursor, 11);
    Numpad(8); // Up: -01235
    Numpad(3); // OK
    EXPECT_EQ(Register(1), (std::array<BYTE, 3>{0x10, 0x12, 0x35}));
    Command(ID_SIM_STOP);
}

// The register's value page on the run screen (main menu line 0, OK on the DR coil): Left from the first digit
// reaches the sign cell 37; Select, Up and OK store the value negative.
TEST_F(SignedRegistersTest, ValuePageReachesTheSignCell) {
    ChooseSignedRegisters();
    PlaceRegister(1, 1, "1234");
    ASSERT_EQ(Register(1), (std::array<BYTE, 3>{0x00, 0x12, 0x34}));
    Command(ID_VIEW_RUN_SCREEN);
    CLadPanel& panel = view->m_panel;
    Numpad(1); // Back: the main menu
    Numpad(3); // OK on line 0: the program page
    ASSERT_EQ(panel.m_nPanelMenu, 1);
    Advance(3000);
    env.Pump();
    Numpad(2); // Down to line 1
    for (int i = 0; i < 16 && panel.m_nLcdCursor % 16 < 12; ++i)
        Numpad(6);
    ASSERT_GE(panel.m_nLcdCursor % 16, 12);
    Numpad(3); // OK on the coil: its value page
    const int t = panel.m_nLcdCursor - 38;
    ASSERT_EQ(panel::GlyphToChar(panel.m_lcdCells[t + 32]), 'D');
    Numpad(4); // Left: the sign cell
    EXPECT_EQ(panel.m_nLcdCursor, t + 37);
    Numpad(6); // Right: back to the first digit
    EXPECT_EQ(panel.m_nLcdCursor, t + 38);
    Numpad(4);
    Numpad(9); // Select: the field's edit
    Numpad(8); // Up: the sign
    Numpad(3); // OK
    EXPECT_EQ(Register(1), (std::array<BYTE, 3>{0x10, 0x12, 0x34}));
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The run screen's register list shows DR 201 (C9) with the value the simulation's coil gave it; the project's
// value of the register stays as it was.
TEST_F(SignedRegistersTest, RunScreensRegisterListShowsAStoredRegistersValue) {
    ChooseSignedRegisters();
    PlaceRegister(1, 201, "-1234");
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    Advance(400);
    env.Pump();
    ASSERT_EQ(view->LiveValue(kKindDR, 201 - 1), -1234);
    Command(ID_VIEW_RUN_SCREEN);
    CLadPanel& panel = view->m_panel;
    Numpad(1); // Back: the main menu
    for (int i = 0; i < 4; ++i)
        Numpad(2);
    Numpad(3); // OK on line 4: the register list
    ASSERT_EQ(panel.m_nPanelMenu, 5);
    const CPoint at = panel.KeypadPoint(panel::kKeyOk) - view->GetScrollPosition();
    platform::test::RightClick(view->GetSafeHwnd(), POINT{at.x, at.y}); // key-hold: four lines a Down
    env.Pump();
    ASSERT_EQ(panel.m_bKeyHold, 1);
    for (int i = 0; i < 50; ++i)
        Numpad(2);
    ASSERT_EQ(panel.m_nDrTopRow, 200);
    Advance(400);
    env.Pump();
    view->Invalidate(TRUE);
    view->UpdateWindow();
    EXPECT_EQ(panel.WindowText()[0].substr(0, 15), "DRC9{308}-01234");
    Command(ID_SIM_STOP);
    EXPECT_EQ(view->m_program.StoredRegister(201), 0) << "the project's value";
}

} // namespace
} // namespace lad::test
