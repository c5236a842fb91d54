// The run screen's inputs on QuarnLAD's real view, headless, under virtual time, while the program is simulated:
// the arrow keys as Z01-Z04 (on while the mouse holds the key, kept by the Ctrl latch until Ctrl goes up), the
// input and expansion-input terminals and the analog controls by click; each reaches the scan, which drives the
// coils of a ladder written by hand.
#include "tests/lad/view/sim/SimViewFixture.h"

#include "common/panel/PanelTables.h"
#include "lad/view/sim/SimTools.h"
#include "platform/testing/Snapshot.h"

#include <functional>
#include <string>

namespace lad::test {
namespace {

class LadPanelInputsViewTest : public LadSimViewTest {
protected:
    void SetUp() override {
        LadSimViewTest::SetUp();
        if (HasFatalFailure())
            return;
        Command(ID_VIEW_RUN_SCREEN);
        ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    }
    void TearDown() override {
        if (view && view->m_simulator.m_bSimulation)
            Command(ID_SIM_STOP);
        LadSimViewTest::TearDown();
    }
    // Simulation on from the menu command, on the run screen's status page.
    static bool Visible(CWnd& wnd) { return wnd.GetSafeHwnd() && (wnd.GetStyle() & WS_VISIBLE); }
    void Simulate() {
        Command(ID_SIM_SIMULATION);
        ASSERT_TRUE(view->m_simulator.m_bSimulation);
        view->m_panel.LayoutPanel(1, 0, 0);
        env.Pump();
    }
    POINT ClientPoint(CPoint pt) const {
        const CPoint scroll = view->GetScrollPosition();
        return POINT{pt.x - scroll.x, pt.y - scroll.y};
    }
    POINT Centre(const RECT& r) const { return ClientPoint(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)); }
    // A few scans on the virtual clock.
    void Scan() {
        Advance(400);
        env.Pump();
    }
};

TEST_F(LadPanelInputsViewTest, ArrowKeysAreZInputsWhileHeldAndLatchedByCtrl) {
    view->m_program.m_sysSettings[0] = 1; // the keys are inputs
    Line(0, {"Z01", "-", "-"}, "Q01");
    Line(1, {"Z02", "-", "-"}, "Q02");
    Line(2, {"Z03", "-", "-"}, "Q03");
    Line(3, {"Z04", "-", "-"}, "Q04");
    Simulate();
    struct Case {
        int key, z;
    } cases[] = {{panel::kKeyUp, 0}, {panel::kKeyLeft, 1}, {panel::kKeyDown, 2}, {panel::kKeyRight, 3}};
    const HWND hWnd = view->GetSafeHwnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z + 1);
        const POINT pt = ClientPoint(view->m_panel.KeypadPoint(c.key));
        platform::test::Press(hWnd, pt);
        env.Pump();
        EXPECT_EQ(view->m_panel.m_simZ[c.z], 1);
        Scan();
        EXPECT_EQ(S().m_simZ[c.z], 1) << "the scan reads the held key";
        EXPECT_EQ(S().m_simQ[c.z], 1);
        platform::test::Release(hWnd, pt);
        env.Pump();
        EXPECT_EQ(view->m_panel.m_simZ[c.z], 0);
        Scan();
        EXPECT_EQ(S().m_simZ[c.z], 0);
        EXPECT_EQ(S().m_simQ[c.z], 0);
    }
    // Ctrl down latches: Z03 stays on after its key is released, until Ctrl goes up.
    view->SetFocus();
    platform::test::KeyDown(VK_CONTROL);
    env.Pump();
    EXPECT_EQ(view->m_panel.m_bZLatch, 1);
    platform::test::Click(hWnd, ClientPoint(view->m_panel.KeypadPoint(panel::kKeyDown)));
    env.Pump();
    Scan();
    EXPECT_EQ(S().m_simQ[2], 1) << "latched";
    platform::test::KeyUp(VK_CONTROL);
    env.Pump();
    EXPECT_EQ(view->m_panel.m_bZLatch, 0);
    Scan();
    EXPECT_EQ(S().m_simQ[2], 0);
}

// Ctrl goes down while the right button's key-hold is on: it latches all the same (the display level, the keys
// as inputs, no monitor, every Z input off). With key-hold switched off again while Ctrl stays down, Z03 stays
// on after its key is released, until Ctrl goes up.
TEST_F(LadPanelInputsViewTest, CtrlLatchesWhileKeyHoldIsOn) {
    view->m_program.m_sysSettings[0] = 1;
    Line(2, {"Z03", "-", "-"}, "Q03");
    Simulate();
    const HWND hWnd = view->GetSafeHwnd();
    const POINT down = ClientPoint(view->m_panel.KeypadPoint(panel::kKeyDown));
    platform::test::RightClick(hWnd, down);
    env.Pump();
    ASSERT_EQ(view->m_panel.m_bKeyHold, 1);
    view->SetFocus();
    platform::test::KeyDown(VK_CONTROL);
    env.Pump();
    EXPECT_EQ(view->m_panel.m_bZLatch, 1) << "Ctrl latches with key-hold on";
    // (On another key: two right clicks on one place are a double click.)
    platform::test::RightClick(hWnd, ClientPoint(view->m_panel.KeypadPoint(panel::kKeyUp)));
    env.Pump();
    ASSERT_EQ(view->m_panel.m_bKeyHold, 0);
    platform::test::Click(hWnd, down);
    env.Pump();
    Scan();
    EXPECT_EQ(S().m_simQ[2], 1) << "latched";
    platform::test::KeyUp(VK_CONTROL);
    env.Pump();
    Scan();
    EXPECT_EQ(S().m_simQ[2], 0);
}

// Ctrl pressed and released while the mouse holds the Up key: Z01 stays on (nothing was latched) until the
// button goes up.
TEST_F(LadPanelInputsViewTest, CtrlLeavesAnInputTheMouseHolds) {
    view->m_program.m_sysSettings[0] = 1;
    Line(0, {"Z01", "-", "-"}, "Q01");
    Simulate();
    const HWND hWnd = view->GetSafeHwnd();
    const POINT pt = ClientPoint(view->m_panel.KeypadPoint(panel::kKeyUp));
    platform::test::Press(hWnd, pt);
    env.Pump();
    ASSERT_EQ(view->m_panel.m_simZ[0], 1);
    view->SetFocus();
    platform::test::KeyDown(VK_CONTROL);
    env.Pump();
    platform::test::KeyUp(VK_CONTROL);
    env.Pump();
    EXPECT_EQ(view->m_panel.m_simZ[0], 1) << "still held";
    Scan();
    EXPECT_EQ(S().m_simQ[0], 1);
    platform::test::Release(hWnd, pt);
    env.Pump();
    Scan();
    EXPECT_EQ(S().m_simQ[0], 0);
}

TEST_F(LadPanelInputsViewTest, TerminalsAndAnalogControlsByClick) {
    view->m_program.m_sysSettings[6] = 1; // one expansion group: X01-X04
    ActiveDoc()->m_nModelCode = 0x00;     // the picture with the analog controls of I09 and I0A
    Line(0, {"I01", "-", "-"}, "Q01");
    Line(1, {"X02", "-", "-"}, "Q02");
    Line(2, {"I09", "-", "-"}, "Q03");
    Simulate();
    const panel::CPanelLayout& L = view->m_panel.m_layout;
    ASSERT_FALSE(L.m_inputTermRects.empty());
    ASSERT_GE(L.m_xInputTermRects.size(), 2u);
    ASSERT_GT(L.m_nAnalogInputs, 0) << "a model with analog controls";
    const HWND hWnd = view->GetSafeHwnd();

    platform::test::Click(hWnd, Centre(L.m_inputTermRects[0]));
    platform::test::Click(hWnd, Centre(L.m_xInputTermRects[1]));
    env.Pump();
    Scan();
    EXPECT_EQ(S().m_simI[0], 1);
    EXPECT_EQ(S().m_simX[1], 1);
    EXPECT_EQ(S().m_simQ[0], 1);
    EXPECT_EQ(S().m_simQ[1], 1);
    platform::test::Click(hWnd, Centre(L.m_inputTermRects[0]));
    env.Pump();
    Scan();
    EXPECT_EQ(S().m_simQ[0], 0) << "a second click switches the input off";

    // I09's controls (step, minus, plus): nine volts in steps of 1 V, then 0.1 V steps to 9.9 V, past 9.8 V: on.
    const RECT* ctl = L.m_analogCtlRects[0];
    auto click = [&](int control, int times) {
        for (int i = 0; i < times; ++i)
            platform::test::Click(hWnd, Centre(ctl[control]));
        env.Pump();
    };
    click(2, 12);
    EXPECT_NEAR(view->m_panel.m_analogValues[0], 9.0f, 1e-4) << "1 V steps end at 9 V";
    Scan();
    EXPECT_EQ(S().m_simQ[2], 0) << "9 V is below the switching point";
    click(0, 1);
    click(2, 12);
    EXPECT_NEAR(view->m_panel.m_analogValues[0], 9.9f, 1e-4);
    Scan();
    EXPECT_EQ(S().m_simI[8], 1);
    EXPECT_EQ(S().m_simQ[2], 1);
    // Back to 1 V steps (0.1 -> 0.01 -> 1) and down five times, 4.9 V: off.
    click(0, 2);
    click(1, 5);
    EXPECT_NEAR(view->m_panel.m_analogValues[0], 4.9f, 1e-4);
    Scan();
    EXPECT_EQ(S().m_simI[8], 0);
    EXPECT_EQ(S().m_simQ[2], 0);
}

// A locked menu line shows its notice; the next key, by click or by the numeric keypad, only ends it, and
// without a key the view's timer ends it on the virtual clock.
TEST_F(LadPanelInputsViewTest, ANoticeEndsWithoutTheKey) {
    CLadPanel& panel = view->m_panel;
    view->m_program.m_nPassword = 0x1234;
    view->SetFocus();
    auto numpad = [&](int digit) {
        platform::test::PressKey(VK_NUMPAD0 + digit);
        env.Pump();
    };
    auto click = [&](int key) {
        platform::test::Click(view->GetSafeHwnd(), ClientPoint(panel.KeypadPoint(key)));
        env.Pump();
    };
    numpad(1); // Back: the main menu
    ASSERT_EQ(panel.m_nPanelLevel, 2);
    struct Case {
        const char* how;
        std::function<void()> end;
    } cases[] = {{"click", [&] { click(panel::kKeyDown); }},
                 {"keypad", [&] { numpad(2); }},
                 {"timer", [&] { Advance(3000), env.Pump(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        numpad(3); // OK on line 0, locked by the password
        ASSERT_EQ(panel.m_bReturnPending, 1);
        EXPECT_EQ(panel.m_nPanelMenu, 0);
        c.end();
        EXPECT_EQ(panel.m_bReturnPending, 0);
        EXPECT_EQ(panel.m_nLcdCursor, 0) << "the key did not act";
        const std::string line0 = panel.WindowText()[0];
        ASSERT_GE(line0.size(), 15u);
        EXPECT_EQ(line0.substr(line0.size() - 15), "LADDER         ") << "the menu again (cell 0 holds the cursor)";
    }
}

// While simulating, display page 10 shows the analog inputs the simulation holds: A01 as the analog tool set
// it on the ladder screen (the view's first simulation brought the tool up; the run screen hides it and greys
// its command); the panel's own stepper then moves the same input, which the scan follows and the tool shows
// when View > Ladder shows it again. A timer's parameter page follows the running timer as its value page does.
TEST_F(LadPanelInputsViewTest, RunScreenShowsTheSimulatedAnalogInputsAndTheRunningTimer) {
    CLadPanel& panel = view->m_panel;
    ActiveDoc()->m_nModelCode = 0x00;     // the picture with the analog controls of I09 and I0A
    BYTE* t = view->m_program.m_tblT + 1; // T01: mode 1, time base 1, preset 10.00 s
    t[1] = 0x11, t[2] = 0x10, t[3] = 0x00;
    Line(0, {"I01", "-", "-"}, "T01");
    Command(ID_VIEW_LADDER);
    Simulate();
    CSimAnalogDlg& tool = view->m_simAnalogDlg;
    ASSERT_TRUE(Visible(tool)) << "a new view's first simulation brings up the analog tool";
    tool.SetDlgItemText(kAnalogEditFirst, "5.00");
    tool.SendMessage(WM_COMMAND, MAKEWPARAM(kAnalogEditFirst, EN_CHANGE), 0);
    env.Pump();
    ASSERT_FLOAT_EQ(S().m_fAnalogIn[0], 5.0f);
    // The other tools the first simulation brought up go away, off the relay picture's keys.
    for (UINT nCommand : {ID_VIEW_INPUT_STATUS, ID_VIEW_ANALOG_INPUT_PANEL, ID_VIEW_TEMP_INPUTS})
        Command(nCommand);
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_TRUE(tool.GetSafeHwnd());
    EXPECT_FALSE(Visible(tool)) << "the run screen hides the analog tool";
    EXPECT_FALSE(Enabled(ID_VIEW_ANALOG_TOOL));
    view->m_panel.LayoutPanel(1, 0, 0);
    env.Pump();
    const HWND hWnd = view->GetSafeHwnd();
    for (int i = 0; i < 10; ++i)
        platform::test::Click(hWnd, ClientPoint(panel.KeypadPoint(panel::kKeyUp)));
    env.Pump();
    ASSERT_EQ(panel.m_nMenuItem, 10);
    auto paint = [&] {
        view->Invalidate(TRUE);
        view->UpdateWindow();
        env.Pump();
    };
    auto text = [&](int from, int count) {
        std::string s;
        for (int k = from; k < from + count; ++k)
            s += panel::GlyphToChar(panel.m_lcdCells[k]);
        return s;
    };
    paint();
    EXPECT_EQ(text(1, 3), "A01");
    EXPECT_EQ(text(5, 6), "05.00V") << "the analog tool's A1";
    // The panel's plus control of I09 in steps of 1 V: 6.00 V in the scan, the tool and the page.
    const RECT* ctl = panel.m_layout.m_analogCtlRects[0];
    platform::test::Click(hWnd, Centre(ctl[2]));
    env.Pump();
    paint();
    EXPECT_EQ(text(5, 6), "06.00V");
    EXPECT_FLOAT_EQ(S().m_fAnalogIn[0], 6.0f);
    EXPECT_EQ(S().m_sysRegs[30][0], 600 * 4096 / 1000) << "the converter count of 6.00 V";

    // The timer's parameter page: Back, Down, Down, OK by click; its current value runs with the scan.
    platform::test::Click(hWnd, Centre(panel.m_layout.m_inputTermRects[0]));
    for (int key : {panel::kKeyBack, panel::kKeyDown, panel::kKeyDown, panel::kKeyOk})
        platform::test::Click(hWnd, ClientPoint(panel.KeypadPoint(key)));
    env.Pump();
    ASSERT_EQ(panel.m_nPanelMenu, 3);
    Advance(1200);
    paint();
    ASSERT_GT(S().m_runT[0].nCur, 0) << "the timer runs";
    const std::string first = text(20, 5);
    EXPECT_NE(first, "00.00");
    Advance(1200);
    paint();
    EXPECT_NE(text(20, 5), first) << "the current value follows the scan";
    EXPECT_EQ(text(36, 5), "10.00");
    // Back on the ladder the analog tool is shown again, offered, and shows the value the panel stepped.
    Command(ID_VIEW_LADDER);
    EXPECT_TRUE(Enabled(ID_VIEW_ANALOG_TOOL));
    ASSERT_TRUE(Visible(tool)) << "View > Ladder shows the analog tool the run screen hid";
    EXPECT_FLOAT_EQ(tool.m_channels.value[0], 6.0f);
    CString a1;
    tool.GetDlgItemText(kAnalogEditFirst, a1);
    EXPECT_STREQ(a1.GetString(), "6.00");
}

// A block value page while simulating: the keypad opens T01's page, whose current value follows the running
// timer on every paint; the picture is kept as an artefact.
TEST_F(LadPanelInputsViewTest, ValuePageFollowsTheRunningTimer) {
    CLadPanel& panel = view->m_panel;
    BYTE* t = view->m_program.m_tblT + 1; // T01: mode 1, time base 1, preset 10.00 s
    t[1] = 0x11, t[2] = 0x10, t[3] = 0x00;
    Line(0, {"I01", "-", "-"}, "T01");
    Simulate();
    platform::test::Click(view->GetSafeHwnd(), Centre(panel.m_layout.m_inputTermRects[0]));
    env.Pump();
    view->SetFocus();
    for (int digit : {1, 2, 3}) { // Back, Down, OK: the value pages
        platform::test::PressKey(VK_NUMPAD0 + digit);
        env.Pump();
    }
    ASSERT_EQ(panel.m_nPanelMenu, 2);
    Advance(1200);
    view->UpdateWindow();
    env.Pump();
    const int top = panel.ValuePageTop();
    auto cells = [&](int from, int count) {
        std::string text;
        for (int k = top + from; k < top + from + count; ++k) // the blinking cursor's cell as it stands
            text += panel::CharFromGlyph(k == panel.m_nLcdCursor ? panel.m_nLcdCursorGlyph : panel.m_lcdCells[k]);
        return text;
    };
    EXPECT_EQ(cells(45, 3), "T01");
    ASSERT_GT(S().m_runT[0].nCur, 0) << "the timer runs";
    const std::string first = cells(16, 16);
    Advance(1200);
    view->Invalidate(TRUE);
    view->UpdateWindow();
    env.Pump();
    EXPECT_NE(cells(16, 16), first) << "the current value follows the scan";
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(),
                                 QUARN_ARTEFACT_DIR "/lad-run-screen-simulating-value-page.png");
}

// A falling-edge contact on a line joined to the line below at its right edge: the line behind the contact is
// powered exactly while the contact pulses, whatever the joined line carries; the pulse itself reaches the joined
// line's coil. Line 0: I01, falling edge, wire, Q01; line 1: I02, wire, wire, Q02, joined to line 0 after cell 1.
TEST_F(LadPanelInputsViewTest, FallingEdgeContactOnJoinedLinesPowersItsLineOnlyWhileItPulses) {
    Line(0, {"I01", "d", "-"}, "Q01");
    Line(1, {"I02", "-", "-"}, "Q02");
    view->m_program.m_links[view->m_program.CellOffset(1, 1) + 2] = 3;
    Simulate();
    const HWND hWnd = view->GetSafeHwnd();
    auto clickInput = [&](int n) {
        platform::test::Click(hWnd, Centre(view->m_panel.m_layout.m_inputTermRects[(size_t)n]));
        env.Pump();
    };
    struct Step {
        int nClick; // input terminal clicked before the scan (-1 none)
        int q1, q2;
    };
    const Step steps[] = {
        {0, 0, 0},  // I01 on: no edge
        {1, 0, 1},  // I02 on: the joined line powers Q02, the contact's line stays off
        {-1, 0, 1}, //
        {0, 1, 1},  // I01 off: the contact pulses
        {-1, 0, 1}, // one scan only
        {1, 0, 0},  // I02 off
        {0, 0, 0},  // I01 on
        {0, 1, 1},  // I01 off: the pulse reaches the joined line's coil too
        {-1, 0, 0},
    };
    int n = 0;
    for (const Step& st : steps) {
        if (st.nClick >= 0)
            clickInput(st.nClick);
        Scan();
        EXPECT_EQ(S().m_simQ[0], st.q1) << "step " << n;
        EXPECT_EQ(S().m_simQ[1], st.q2) << "step " << n;
        ++n;
    }
}

// The data register list's OK on a line only browsed (no edit begun) stores nothing, also while the program
// runs and the list shows the registers' live values. DR01's entry names timer 1 (0x40 0x01 0x00), its coil
// on line 1 always powered, so the run gives it T01's current value; the list shows that number on DR01's
// line, and OK there leaves the entry naming T01 and the project as it was.
TEST_F(LadPanelInputsViewTest, DataRegisterListOkWhileBrowsingStoresNothing) {
    CLadPanel& panel = view->m_panel;
    BYTE* t = view->m_program.m_tblT + 1; // T01: mode 1, time base 1, preset 10.00 s
    t[1] = 0x11, t[2] = 0x10, t[3] = 0x00;
    BYTE* d = view->m_program.m_tblDR + 1; // DR01: T01's value
    d[1] = 0x40, d[2] = 0x01, d[3] = 0x00;
    Line(0, {"I01", "-", "-"}, "T01");
    Line(1, {"-", "-", "-"}, "DR01");
    view->m_editor.RefreshUsageStrings();
    view->GetDocument()->SetModifiedFlag(FALSE);
    Simulate();
    platform::test::Click(view->GetSafeHwnd(), Centre(panel.m_layout.m_inputTermRects[0]));
    env.Pump();
    Advance(1200);
    env.Pump();
    ASSERT_GT(S().m_runDR[0].nValue, 0) << "DR01 follows the running timer";
    view->SetFocus();
    platform::test::PressKey(VK_NUMPAD1); // Back: the main menu
    for (int i = 0; i < 4; ++i)
        platform::test::PressKey(VK_NUMPAD2);
    platform::test::PressKey(VK_NUMPAD3); // OK: the data register list
    env.Pump();
    ASSERT_EQ(panel.m_nPanelMenu, 5);
    ASSERT_EQ(panel.m_nLcdCursor, 3);
    view->Invalidate(TRUE);
    view->UpdateWindow();
    env.Pump();
    const std::string line = panel.WindowText()[0];
    ASSERT_EQ(line.substr(0, 4), "DR01");
    EXPECT_NE(line.substr(10, 5), "00000") << "the live value: " << line;
    EXPECT_EQ(line.substr(10, 5).find_first_not_of("0123456789"), std::string::npos) << line;
    const bool bModified = view->GetDocument()->IsModified() != FALSE;
    platform::test::PressKey(VK_NUMPAD3); // OK on the line browsed
    env.Pump();
    EXPECT_EQ(panel.m_nPanelEditMode, 0);
    EXPECT_EQ(d[1], 0x40) << "DR01 still names T01";
    EXPECT_EQ(d[2], 0x01);
    EXPECT_EQ(d[3], 0x00);
    EXPECT_EQ(view->GetDocument()->IsModified() != FALSE, bModified);
}

} // namespace
} // namespace lad::test
