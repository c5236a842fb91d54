// Rules of the simulation on QuarnLAD's real view: every block evaluation resolves the block's parameters
// first, so the values of an add/subtract, multiply/divide or ramp block whose coil is off show from the
// first scan on; and Resume after Pause starts the timers' time base again with the scan.
#include "tests/lad/view/sim/SimViewFixture.h"

#include "lad/link/image/LadImage.h"
#include "lad/view/sim/SimAnalogDlg.h"
#include "lad/view/sim/SimTools.h"

#include "platform/testing/Input.h"
#include "platform/testing/RecordingDC.h"
#include "platform/testing/Responder.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace lad::test {
namespace {

// A value slot holding a constant: a digit (+0x10 when negative) and two packed decimal pairs.
std::array<BYTE, 3> Constant(int v) {
    const int a = v < 0 ? -v : v;
    auto bcd = [](int two) { return BYTE((two / 10) * 16 + two % 10); };
    return {BYTE(a / 10000 + (v < 0 ? 0x10 : 0)), bcd(a / 100 % 100), bcd(a % 100)};
}

class LadSimBlockValuesTest : public LadSimViewTest {
protected:
    void Slot(LadTable table, int n, int b, int v) {
        BYTE* e = image::EntryBytes(view->m_program, table, n);
        ASSERT_NE(e, nullptr);
        const auto bytes = Constant(v);
        std::copy(bytes.begin(), bytes.end(), e + b);
    }
    void Mode(LadTable table, int n, int mode) {
        BYTE* e = image::EntryBytes(view->m_program, table, n);
        ASSERT_NE(e, nullptr);
        e[1] = BYTE(mode << 4);
    }
};

TEST_F(LadSimBlockValuesTest, ParametersOfABlockWhoseCoilIsOffShowFromTheFirstScan) {
    struct Case {
        const char* name;
        std::function<void()> setUp; // the coil on line 0 behind I01, which stays off
        std::function<void()> check;
    };
    const Case cases[] = {
        {"AS01: V1 30000, V2 5000, V3 0",
         [this] {
             Line(0, {"I01"}, "AS01");
             Slot(LadTable::AS, 1, 1, 30000);
             Slot(LadTable::AS, 1, 4, 5000);
             Slot(LadTable::AS, 1, 7, 0);
         },
         [this] {
             const ArithRun& r = S().m_runAS[0];
             EXPECT_EQ(r.nV1, 30000);
             EXPECT_EQ(r.nV2, 5000);
             EXPECT_EQ(r.nV3, 0);
             EXPECT_EQ(r.nResult, 0) << "no result while off";
         }},
        {"MD02: V1 120, V2 -45, V3 7",
         [this] {
             Line(0, {"I01"}, "MD02");
             Slot(LadTable::MD, 2, 1, 120);
             Slot(LadTable::MD, 2, 4, -45);
             Slot(LadTable::MD, 2, 7, 7);
         },
         [this] {
             const ArithRun& r = S().m_runMD[1];
             EXPECT_EQ(r.nV1, 120);
             EXPECT_EQ(r.nV2, -45);
             EXPECT_EQ(r.nV3, 7);
             EXPECT_EQ(r.nResult, 0);
         }},
        {"AR01 mode 1: L1 25000 (limited to 20000), L2 1500, maximum 18000, start 300, rate 0 (at least 1), "
         "gain 150, offset -200",
         [this] {
             Line(0, {"I01"}, "AR01");
             Mode(LadTable::AR, 1, 1);
             Slot(LadTable::AR, 1, 2, 25000);
             Slot(LadTable::AR, 1, 5, 1500);
             Slot(LadTable::AR, 1, 8, 18000);
             Slot(LadTable::AR, 1, 11, 300);
             Slot(LadTable::AR, 1, 14, 0);
             Slot(LadTable::AR, 1, 17, 150);
             Slot(LadTable::AR, 1, 20, -200);
         },
         [this] {
             const int expected[7] = {20000, 1500, 18000, 300, 1, 150, -200};
             for (int k = 0; k < 7; ++k)
                 EXPECT_EQ(S().m_simAR[0].nParam[k], expected[k]) << "parameter " << k;
             EXPECT_EQ(S().m_simAR[0].nOut, 0);
         }},
        {"AR02 mode 2: values 100-500, time 50",
         [this] {
             Line(0, {"I01"}, "AR02");
             Mode(LadTable::AR, 2, 2);
             for (int k = 0; k < 5; ++k)
                 Slot(LadTable::AR, 2, 2 + 3 * k, 100 * (k + 1));
             Slot(LadTable::AR, 2, 17, 50);
         },
         [this] {
             const int expected[6] = {100, 200, 300, 400, 500, 50};
             for (int k = 0; k < 6; ++k)
                 EXPECT_EQ(S().m_simAR[1].nParam[k], expected[k]) << "parameter " << k;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->m_program.BlankGrid();
        view->m_program.InitBlockTables();
        c.setUp();
        view->m_editor.RefreshUsageStrings();
        Command(ID_SIM_SIMULATION);
        ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
        Advance(400);
        EXPECT_EQ(S().m_simI[0], 0);
        c.check();
        Command(ID_SIM_STOP);
        ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    }
}

// A running ramp's panel shows its time (mode 2, tenths of a second) and its gain (mode 1, hundredths) as they
// are set: AR01's 12.7 s as 0012.7 and AR02's gain 1.27 after a lead blank as 01.27. The rate's float is no
// exact tenth or hundredth (12.7 is 12.6999998...), and its fraction taken by the floor alone showed 0012.6 and
// 01.26. The pinned panels are drawn by the view's own paint; the bare 00400 shows AR01's running column.
TEST_F(LadSimBlockValuesTest, RunningRampPanelShowsTheTimeAndGainAsSet) {
    Line(0, {"-", "-", "-"}, "AR01");
    Mode(LadTable::AR, 1, 2);
    for (int k = 0; k < 5; ++k)
        Slot(LadTable::AR, 1, 2 + 3 * k, 100 * (k + 1));
    Slot(LadTable::AR, 1, 17, 127);
    Line(1, {"-", "-", "-"}, "AR02");
    Mode(LadTable::AR, 2, 1);
    Slot(LadTable::AR, 2, 2, 1000);
    Slot(LadTable::AR, 2, 5, 2000);
    Slot(LadTable::AR, 2, 8, 3000);
    Slot(LadTable::AR, 2, 11, 0);
    Slot(LadTable::AR, 2, 14, 10);
    Slot(LadTable::AR, 2, 17, 127);
    Slot(LadTable::AR, 2, 20, 0);
    view->m_editor.RefreshUsageStrings();
    // A click on each coil pins its panel.
    for (int row : {0, 1}) {
        platform::test::Click(view->GetSafeHwnd(), CellClient(6, row));
        env.Pump();
        ASSERT_EQ(view->m_editor.m_rows.pinned[(size_t)row], 1) << "row " << row;
    }
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    Advance(400);
    platform::RecordingDC dc(1400, 900);
    view->OnDraw(&dc);
    const int x0 = view->m_editor.RightRail() - 414;
    auto textAt = [&](int dx, int dy) {
        for (const platform::DcCall& c : dc.Calls("TextOut"))
            if (c.args[0] == std::to_string(x0 + dx) && c.args[1] == std::to_string(dy))
                return c.args[2];
        return std::string("(none)");
    };
    EXPECT_EQ(textAt(568, 35), "\"00400\"") << "AR01's running column";
    EXPECT_EQ(textAt(568, 61), "\"0012.7\"") << "AR01's time";
    EXPECT_EQ(textAt(568, 62 + 48), "\" 01.27\"") << "AR02's gain";
    Command(ID_SIM_STOP);
}

// AR01 in mode 1 on a powered line: start/stop level 300, L1 300, A 1.00, B 0, stop contact I03. The ramp
// rests at its start/stop level; I03 clicked on in the input status tool stops it there: the level is at
// start/stop level + B, so the hold starts again at once (the output 300 for 100 ms, to the next scan), then
// the output is B / A = 0 and stays there. Clicked before the first scan, the stop meets the power-on hold:
// the same, 300 and then 0.
TEST_F(LadSimBlockValuesTest, ARampStoppedAtItsStartStopLevelHoldsAndGivesTheOffset) {
    Line(0, {"-", "-", "-"}, "AR01");
    Mode(LadTable::AR, 1, 1);
    Slot(LadTable::AR, 1, 2, 300);   // L1
    Slot(LadTable::AR, 1, 5, 800);   // L2
    Slot(LadTable::AR, 1, 8, 20000); // maximum
    Slot(LadTable::AR, 1, 11, 300);  // start/stop level
    Slot(LadTable::AR, 1, 14, 1000); // rate
    Slot(LadTable::AR, 1, 17, 100);  // A = 1.00
    Slot(LadTable::AR, 1, 20, 0);    // B
    BYTE* e = image::EntryBytes(view->m_program, LadTable::AR, 1);
    ASSERT_NE(e, nullptr);
    e[25] = 'I'; // stop contact I03
    e[26] = 3;
    view->m_editor.RefreshUsageStrings();
    auto clickI03 = [&] {
        CInputStatusDlg& tool = view->m_inputStatusDlg;
        ASSERT_TRUE(tool.GetSafeHwnd());
        CWnd* pI03 = tool.GetDlgItem(kStatusIFirst + 2);
        ASSERT_NE(pI03, nullptr);
        platform::test::Click(pI03->GetSafeHwnd(), platform::test::Centre(pI03->GetSafeHwnd()));
        env.Pump();
    };
    auto outputs = [&](int nScans) {
        std::vector<int> v;
        for (int k = 0; k < nScans; ++k) {
            Advance(400);
            env.Pump();
            v.push_back(S().m_simAR[0].nOut);
        }
        return v;
    };
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    MoveTemperaturePanelAside();
    EXPECT_EQ(outputs(3), (std::vector<int>{300, 300, 300})) << "resting at L1";
    ASSERT_NO_FATAL_FAILURE(clickI03());
    ASSERT_EQ(S().m_simI[2], 1);
    EXPECT_EQ(outputs(4), (std::vector<int>{300, 0, 0, 0})) << "stopped at the start/stop level";
    Command(ID_SIM_STOP);

    Command(ID_SIM_SIMULATION);
    ASSERT_NO_FATAL_FAILURE(clickI03());
    ASSERT_EQ(S().m_simI[2], 1);
    EXPECT_EQ(outputs(3), (std::vector<int>{300, 0, 0})) << "stopped in the power-on hold";
    Command(ID_SIM_STOP);
}

// An on-delay timer of 3.0 s: the time base gives it 4 tenths with each 400 ms tick, and the scan of the
// ninth tick finds it at 3.2 s and switches it on. Paused after four ticks (1.6 s) it stands still; resumed,
// the time base runs again with the scan and the timer is on at the ninth tick of running time, as without
// the pause.
TEST_F(LadSimViewTest, ResumeAfterPauseStartsTheTimeBaseAgain) {
    SimulateOnDelayTimerOfThreeSeconds();
    Advance(4 * 400);
    const float elapsed = S().m_runT[0].fElapsed;
    EXPECT_FLOAT_EQ(elapsed, 16.0f);
    ClickToolbar(ID_SIM_PAUSE);
    ASSERT_EQ(view->m_simulator.m_bSimPaused, 1);
    Advance(5 * 400);
    EXPECT_FLOAT_EQ(S().m_runT[0].fElapsed, elapsed) << "paused: the time base stands";
    ClickToolbar(ID_SIM_PAUSE);
    ASSERT_EQ(view->m_simulator.m_bSimPaused, 0);
    Advance(4 * 400);
    EXPECT_EQ(S().m_simT[0], 0);
    EXPECT_FLOAT_EQ(S().m_runT[0].fElapsed, 32.0f);
    Advance(400);
    EXPECT_EQ(S().m_simT[0], 1);
    EXPECT_EQ(S().m_runT[0].nCur, 30);
}

// Keys typed into A1's field, one case after the other (the field's text selected, then each key): the field
// shows the text the mask keeps, and A1 takes its volts, hundredths on the slider, the converter count (volts
// x 409.6 + 0.5, truncated) and I09 by the hysteresis (on from 9.80 V, off below 5.00 V; the emptied field on
// the way reads 0 V). A key the mask refuses changes nothing.
TEST_F(LadSimViewTest, TheAnalogToolTakesVoltsInItsMaskOnly) {
    view->DocModel()->m_nModelCode = 0x10; // four analog inputs
    Command(ID_SIM_SIMULATION); // a new view's first simulation brings up the analog tool
    CSimAnalogDlg& tool = view->m_simAnalogDlg;
    ASSERT_TRUE(tool.GetSafeHwnd());
    struct Case {
        const char* typed;
        const char* shown;
        float volts;
        int position, count, input;
    };
    const Case cases[] = {
        {"5.5", "5.5", 5.50f, 550, 2253, 0},   {"500", "5.00", 5.00f, 500, 2048, 0},
        {"98", "9.8", 9.80f, 980, 4014, 1},    {"9999", "9.99", 9.99f, 999, 4092, 1},
        {"-5", "5.", 5.00f, 500, 2048, 0},     {"abc", "5.", 5.00f, 500, 2048, 0},
        {"4.99", "4.99", 4.99f, 499, 2044, 0},
    };
    platform::test::DialogDriver d(tool.GetSafeHwnd(), kSimAnalogTemplate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        d.Type(kAnalogEditFirst, c.typed);
        env.Pump();
        EXPECT_EQ(d.Text(kAnalogEditFirst), CString(c.shown));
        EXPECT_FLOAT_EQ(S().m_fAnalogIn[0], c.volts);
        EXPECT_EQ(((CSliderCtrl*)tool.GetDlgItem(kAnalogSliderFirst))->GetPos(), c.position);
        EXPECT_EQ(S().m_sysRegs[30][0], c.count);
        EXPECT_EQ(S().m_simI[8], c.input);
    }
    Command(ID_SIM_STOP);
}

// The slider moves by itself on its keys before the tool hears of them; the tool changes A1 on page left and
// right and on thumb tracking only and keeps it on every other code, so the slider goes back to the value.
// Each case from 5.5 typed into A1's field, a click on the slider's thumb, then the key: 5.50 V gives the
// field "5.50", slider and spin 550 (5.50 x 100 + 0.1, truncated) and the count 2253 (5.5 x 409.6 + 0.5 =
// 2253.3); Page Down raises it by 1.00 V (6.50, 650, 2662.9 -> 2662), Page Up lowers it (4.50, 450,
// 1843.7 -> 1843). I09 stays off: 4.50-6.50 V lies below the switching-on threshold.
TEST_F(LadSimViewTest, TheAnalogToolsSliderKeepsTheValueOnItsOtherKeys) {
    ASSERT_NE(NewProject(1), nullptr); // Zeph-12HR-D: I09 and I0A double as A1 and A2
    view = ActiveView();
    ASSERT_FALSE(view->DocModel()->m_nModelCode & 0x08) << "a model with the analog tool";
    Command(ID_SIM_SIMULATION);
    CSimAnalogDlg& tool = view->m_simAnalogDlg;
    ASSERT_TRUE(tool.GetSafeHwnd());
    auto* pSlider = (CSliderCtrl*)tool.GetDlgItem(kAnalogSliderFirst);
    auto* pSpin = (CSpinButtonCtrl*)tool.GetDlgItem(kAnalogSpinFirst);
    ASSERT_NE(pSlider, nullptr);
    ASSERT_NE(pSpin, nullptr);
    struct Case {
        const char* key;
        UINT vk; // 0: the click alone
        const char* shown;
        float volts;
        int position, count;
    };
    const Case cases[] = {
        {"click on the thumb", 0, "5.50", 5.50f, 550, 2253},
        {"Right", VK_RIGHT, "5.50", 5.50f, 550, 2253},
        {"Left", VK_LEFT, "5.50", 5.50f, 550, 2253},
        {"Down", VK_DOWN, "5.50", 5.50f, 550, 2253},
        {"Home", VK_HOME, "5.50", 5.50f, 550, 2253},
        {"End", VK_END, "5.50", 5.50f, 550, 2253},
        {"Page Down", VK_NEXT, "6.50", 6.50f, 650, 2662},
        {"Page Up", VK_PRIOR, "4.50", 4.50f, 450, 1843},
    };
    platform::test::DialogDriver d(tool.GetSafeHwnd(), kSimAnalogTemplate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        d.Type(kAnalogEditFirst, "5.5");
        env.Pump();
        ASSERT_EQ(pSlider->GetPos(), 550);
        CRect thumb;
        pSlider->GetThumbRect(&thumb);
        platform::test::Click(pSlider->GetSafeHwnd(), thumb.CenterPoint());
        ASSERT_TRUE(d.HasFocus(kAnalogSliderFirst));
        if (c.vk != 0)
            platform::test::PressKey(c.vk);
        env.Pump();
        EXPECT_EQ(d.Text(kAnalogEditFirst), CString(c.shown));
        EXPECT_EQ(pSlider->GetPos(), c.position);
        EXPECT_EQ(pSpin->GetPos32(), c.position);
        EXPECT_FLOAT_EQ(S().m_fAnalogIn[0], c.volts);
        EXPECT_EQ(S().m_sysRegs[30][0], c.count);
        EXPECT_EQ(S().m_simI[8], 0);
    }
    Command(ID_SIM_STOP);
}

} // namespace
} // namespace lad::test
