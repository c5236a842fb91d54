// The system registers a simulation writes, on QuarnLAD's real view: registers 202-240 are the relay's
// system registers (AT01-AT04 in tenths of a degree Fahrenheit from 202, the clock from 217, the marker range
// 224, the analog input panel's scaled values from 228 and counts from 236, the analog tool's converter counts
// of A01-A04 from 232). What the run and its tools write there reaches a data register coil that reads them,
// as on the relay, and the project's own values of the registers stay as they were saved.
#include "tests/lad/view/sim/SimViewFixture.h"

#include "common/dialogs/AnalogPanelBase.h"
#include "common/dialogs/TempPanelBase.h"
#include "lad/view/sim/InputPanels.h"
#include "lad/view/sim/SimTools.h"

#include <gtest/gtest.h>

#include <array>

namespace lad::test {
namespace {

class LadSimSystemRegistersTest : public LadSimViewTest {
protected:
    static void Type(CWnd& wnd, int nId, const char* text) {
        wnd.SetDlgItemText(nId, text);
        wnd.SendMessage(WM_COMMAND, MAKEWPARAM(nId, EN_CHANGE), 0);
    }
    // DR n on line `row` (a plain wire: always on), its source the data register `source`: the source byte
    // 0x80 names a register, byte 2 its number.
    void RegisterReading(int row, int n, int source) {
        char coil[5];
        std::snprintf(coil, sizeof coil, "DR%.2X", n);
        Line(row, {"-", "-", "-"}, coil);
        BYTE* e = view->m_program.m_tblDR + 1 + 10 * (n - 1);
        e[1] = 0x80;
        e[2] = (BYTE)source;
        e[3] = 0x00;
    }
    int RegisterShown(int n) { return RegisterValue(view->m_program, S(), n - 1); }
};

// AT01 at 25.0 degrees on the temperature panel is 770 tenths of a degree Fahrenheit ((250 - 100) x 9 / 5 +
// 500) in register 202; A01 at 5.5 V in the analog tool is the count 2253 (5.5 x 409.6 + 0.5) in register 232;
// Ai05 at 4.99 V on the analog input panel is 1996 (4 x 499) in register 228 and 2044 (4.99 x 409.6 + 0.5) in
// 236; with system setting 8 on the first group's first choice (M01-M10) and M05 on, the marker range 224 is
// 5; register 217 is the year of the clock. Each reaches the DR coil that reads it; at the stop the project's
// registers are all as they were, 0.
TEST_F(LadSimSystemRegistersTest, WhatTheRunWritesReachesTheRegisterCoils) {
    view->DocModel()->m_nModelCode = 0x10; // four analog inputs
    ASSERT_NO_FATAL_FAILURE(MarkerRangeOfTheFirstMarkers());
    RegisterReading(0, 1, 202);
    RegisterReading(1, 2, 232);
    RegisterReading(2, 3, 224);
    RegisterReading(3, 4, 228);
    RegisterReading(4, 5, 236);
    RegisterReading(5, 6, 217);
    Line(6, {"-", "-", "-"}, "M05");
    view->m_editor.RefreshUsageStrings();
    const std::array<int, kStoredDrValues> before = std::to_array(view->m_program.m_drStoredValues);

    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    CTempInputPanelDlg& temp = view->m_tempInDlg;
    ASSERT_TRUE(temp.GetSafeHwnd());
    Type(temp, CTempPanelDlgBase::kEdit[0], "25.0");
    CSimAnalogDlg& tool = view->m_simAnalogDlg;
    ASSERT_TRUE(tool.GetSafeHwnd());
    Type(tool, kAnalogEditFirst, "5.5");
    CAnalogInputPanelDlg& panel = view->m_analogInDlg;
    ASSERT_TRUE(panel.GetSafeHwnd());
    Type(panel, CAnalogPanelDlgBase::kVoltsEdit[0], "4.99");
    for (int i = 0; i < 5; ++i) {
        Advance(200);
        env.Pump();
    }
    SYSTEMTIME st{};
    GetLocalTime(&st);
    struct Case {
        int dr, value;
    };
    for (const Case& c : {Case{1, 770}, Case{2, 2253}, Case{3, 5}, Case{4, 1996}, Case{5, 2044},
                          Case{6, (int)st.wYear}}) {
        SCOPED_TRACE(c.dr);
        EXPECT_EQ(S().m_runDR[c.dr - 1].nValue, c.value);
        EXPECT_EQ(RegisterShown(c.dr), c.value);
    }
    EXPECT_EQ(RegisterShown(202), 770);
    EXPECT_EQ(RegisterShown(224), 5);

    Command(ID_SIM_STOP);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(std::to_array(view->m_program.m_drStoredValues), before) << "the project's registers as saved";
    EXPECT_EQ(RegisterShown(202), 0);
}

} // namespace
} // namespace lad::test
