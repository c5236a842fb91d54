// The fixture of the simulation tests on QuarnLAD's real view: a started program with a new project, grid
// lines written by hand, the run state, virtual time, the main toolbar's buttons and the commands' update state.
#pragma once

#include "tests/lad/app/LadShellSession.h"
#include "tests/lad/program/LadderLines.h"

#include "lad/LadCommandIds.h"
#include "lad/dialogs/SystemSettingsDlg.h"

#include "platform/testing/Input.h"
#include "platform/ui/MessageQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace lad::test {

class LadSimViewTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override {
        Begin();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(0), nullptr);
        view = ActiveView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { End(); }

    // Contact cells and the coil of grid line n (three-character cells; the coil gets the plain function).
    void Line(int n, std::initializer_list<const char*> contacts, const char* coil) {
        PutLadderLine(view->m_program, n, contacts, coil);
    }
    CLadRunState& S() { return view->m_simulator.m_state; }
    // The one timed stimulus: Q01 turning on switches I02 on after nDelayMs.
    void RuleQ01SwitchesI02(int nDelayMs) {
        StimulusRecord rule;
        rule.m_nOutputA = 0;
        rule.m_nInput = 1;
        rule.m_nDelayMs = nDelayMs;
        view->m_program.m_timedStimuli = {rule};
    }
    // Whether the view's timer of stimulus k is armed; its due time (ms on the virtual clock) in *pDueMs.
    bool StimulusTimerArmed(int k = 0, int64_t* pDueMs = nullptr) {
        for (const platform::TimerInfo& t : platform::GetTimers(view->GetSafeHwnd()))
            if (t.id == kTimerStimulusBase + (UINT)k) {
                if (pDueMs)
                    *pDueMs = t.dueMicros / 1000;
                return true;
            }
        return false;
    }
    // Options > System Settings: system setting 8 on the first group's first choice, the marker range of
    // M01-M10 in register 224.
    void MarkerRangeOfTheFirstMarkers() {
        env.Respond().Expect(CSystemSetDlg::IDD, [](platform::test::DialogDriver& d) {
            d.Click(CSystemSetDlg::kGroupFirst);
            d.Ok();
        });
        Command(ID_ONLINE_SYSTEM_SETTINGS);
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(view->m_program.m_nSysSetting8, 1);
    }
    // The client point of a half-column and display row (the view is not scrolled); column 6 is the coil.
    CPoint CellClient(int column, int row) const {
        return CPoint(view->GridLeft() - 10 + 62 * column + 20, 20 + 62 * row + 30) - view->GetScrollPosition();
    }
    // T01 on line 0 behind I01, an on-delay timer of 3.0 s in tenths.
    void OnDelayTimerOfThreeSeconds() {
        BYTE* t = view->m_program.m_tblT + 1;
        t[1] = 0x12; // on-delay, 0.1 s
        t[2] = 0x00;
        t[3] = 0x30; // 3.0 s
        Line(0, {"I01", "-", "-"}, "T01");
    }
    // The same, the simulation started with I01 on.
    void SimulateOnDelayTimerOfThreeSeconds() {
        OnDelayTimerOfThreeSeconds();
        Command(ID_SIM_SIMULATION);
        S().m_simI[0] = 1;
    }
    // R01 on line n, a clock switch on every day from 09:00 to 10:00, its panel pinned.
    void PinnedClockSwitch(int n) {
        BYTE* r = view->m_program.m_tblR + 1;
        r[1] = 0x10; // mode 1, daily
        r[4] = 0x09;
        r[6] = 0x10;
        Line(n, {"-", "-", "-"}, "R01");
        view->m_editor.m_rows.pinned[(size_t)n] = 1;
    }
    // The temperature panel a first start brings up stands at the screen point (2, 300), over the input
    // status tool and the high-speed input window at y 200: the user moves it to the screen's bottom right
    // corner before clicking into those.
    void MoveTemperaturePanelAside() {
        CWnd& temp = view->m_tempInDlg;
        if (!temp.GetSafeHwnd())
            return;
        CRect rc;
        temp.GetWindowRect(&rc);
        temp.MoveWindow(::GetSystemMetrics(SM_CXSCREEN) - rc.Width(),
                        ::GetSystemMetrics(SM_CYSCREEN) - rc.Height(), rc.Width(), rc.Height());
    }
    void Advance(int ms) { env.Time().Advance(ms); }
    // Select of the run screen's relay held until the HMI pages show (at the display level with no HMI block
    // on: the pages set up, shown by hand), then released.
    void HoldSelect() {
        const CPoint pt = view->m_panel.KeypadPoint(panel::kKeySelect) - view->GetScrollPosition();
        platform::test::Press(view->GetSafeHwnd(), POINT{pt.x, pt.y});
        for (int ms = 0; ms < 5000 && !view->m_panel.m_bHmiShown; ms += 50) {
            Advance(50);
            env.Pump();
        }
        platform::test::Release(view->GetSafeHwnd(), POINT{pt.x, pt.y});
        env.Pump();
        ASSERT_EQ(view->m_panel.m_bHmiShown, 1) << "Select held shows the pages";
    }
    // Clicks the main toolbar's button of the command.
    void ClickToolbar(UINT nId) {
        CToolBar& bar = Frame()->m_wndToolBar128;
        const int i = bar.CommandToIndex(nId);
        ASSERT_GE(i, 0);
        CRect rc;
        bar.GetItemRect(i, &rc);
        platform::test::Click(bar.GetSafeHwnd(), rc.CenterPoint());
        env.Pump();
    }
    bool Enabled(UINT nId) { return UpdateState(nId).first; }
    // The item's enabled state and check mark from the frame's update handlers.
    std::pair<bool, int> UpdateState(UINT nId) {
        struct Probe : CCmdUI {
            bool bEnabled = true;
            int nCheck = 0;
            void Enable(BOOL bOn) override {
                bEnabled = bOn != 0;
                m_bEnableChanged = TRUE;
            }
            void SetCheck(int n) override { nCheck = n; }
        } probe;
        probe.m_nID = nId;
        probe.m_nIndexMax = 1;
        probe.DoUpdate(Frame(), TRUE);
        return {probe.bEnabled, probe.nCheck};
    }

    CZephLADDERView* view = nullptr;
};

} // namespace lad::test
