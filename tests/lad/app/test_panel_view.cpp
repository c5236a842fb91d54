// QuarnLAD's panel on the real view, headless: the run screen's keys by click and by numeric keypad, key-hold
// by the right button, Ctrl with the keypad inputs, terminals while simulating; pictures of the run screen
// offline and simulating as artefacts.
#include "LadShellSession.h"

#include "lad/dialogs/SystemSettingsDlg.h"
#include "lad/program/CliFile.h"

#include "platform/testing/Input.h"
#include "platform/testing/RecordingDC.h"
#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace lad::test {
namespace {

class LadPanelViewTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override {
        Begin();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(0), nullptr);
        view = ActiveView();
        ASSERT_NE(view, nullptr);
        Command(ID_VIEW_RUN_SCREEN);
        ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    }
    void TearDown() override { End(); }

    // The client point of key k.
    POINT KeyPoint(int k) const {
        const CPoint pt = view->m_panel.KeypadPoint(k) - view->GetScrollPosition();
        return POINT{pt.x, pt.y};
    }
    void ClickKey(int k) {
        platform::test::Click(view->GetSafeHwnd(), KeyPoint(k));
        env.Pump();
    }
    // A click on the input terminal of I01 on the live picture.
    void ClickFirstInputTerminal() {
        const CLadPanel& panel = view->m_panel;
        ASSERT_FALSE(panel.m_layout.m_inputTermRects.empty());
        const RECT term = panel.m_layout.m_inputTermRects[0];
        const CPoint scroll = view->GetScrollPosition();
        platform::test::Click(view->GetSafeHwnd(), POINT{(term.left + term.right) / 2 - scroll.x,
                                                         (term.top + term.bottom) / 2 - scroll.y});
        env.Pump();
    }
    void Numpad(int digit) {
        view->SendMessage(WM_KEYUP, VK_NUMPAD0 + digit, 0);
        env.Pump();
    }
    // View > Ladder, then I01 keyed into line 0's first cell (a click, the I key, the operand chooser's OK).
    void KeyI01OnTheLadder() {
        Command(ID_VIEW_LADDER);
        env.Respond().OnDialog(159, [](platform::test::DialogDriver& d) { d.Ok(); });
        const CPoint scroll = view->GetScrollPosition();
        platform::test::Click(view->GetSafeHwnd(), POINT{view->GridLeft() + 40 - scroll.x, 50 - scroll.y});
        platform::test::PressKey('I');
    }

    CZephLADDERView* view = nullptr;
};

TEST_F(LadPanelViewTest, KeysWorkByClickAndByKeypad) {
    CLadPanel& panel = view->m_panel;
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-run-screen-offline.png");
    ClickKey(panel::kKeyBack);
    EXPECT_EQ(panel.m_nPanelLevel, 2);
    ClickKey(panel::kKeyDown);
    ClickKey(panel::kKeyDown);
    EXPECT_EQ(panel.m_nLcdCursor, 32);
    Numpad(8); // Up
    EXPECT_EQ(panel.m_nLcdCursor, 16);
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-run-screen-menu.png");
    Numpad(1); // Back
    EXPECT_EQ(panel.m_nPanelLevel, 1);
    Numpad(8); // Up: the next display page
    EXPECT_EQ(panel.m_nMenuItem, 1);
    Numpad(2);
    EXPECT_EQ(panel.m_nMenuItem, 0);

    // The right button switches key-hold; key-hold + OK opens the quick clock.
    platform::test::RightClick(view->GetSafeHwnd(), KeyPoint(panel::kKeyOk));
    env.Pump();
    EXPECT_EQ(panel.m_bKeyHold, 1);
    ClickKey(panel::kKeyOk);
    EXPECT_EQ(panel.m_bQuickClock, 1);
    EXPECT_EQ(panel.m_lcdCells[0], 329);
}

// The numeric keypad on the real view: a key going down puts the pointer on the panel key and shows it
// pressed while held (the pointer's move does not lift it), nothing acting yet; going up, the key acts.
TEST_F(LadPanelViewTest, KeypadKeyShowsPressedWhileHeldAndActsOnRelease) {
    CLadPanel& panel = view->m_panel;
    view->SetFocus();
    platform::test::KeyDown(VK_NUMPAD1);
    env.Pump();
    CPoint want = panel.KeypadPoint(panel::kKeyBack) - view->GetScrollPosition();
    view->ClientToScreen(&want);
    POINT at{};
    ::GetCursorPos(&at);
    EXPECT_EQ(at.x, want.x);
    EXPECT_EQ(at.y, want.y);
    EXPECT_EQ(panel.m_nPanelHotKey, panel::kKeyBack);
    EXPECT_EQ(panel.m_bPanelKeyDown, 1);
    EXPECT_EQ(panel.m_nPanelLevel, 1) << "the key acts on release";
    platform::test::KeyUp(VK_NUMPAD1);
    env.Pump();
    EXPECT_EQ(panel.m_nPanelLevel, 2);
    EXPECT_EQ(panel.m_bPanelKeyDown, 0);
}

TEST_F(LadPanelViewTest, KeypadInputsAndTerminalsWhileSimulating) {
    CLadPanel& panel = view->m_panel;
    view->m_program.m_sysSettings[0] = 1;
    Command(ID_SIM_SIMULATION); // the start lays the live picture out
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    ClickFirstInputTerminal();
    EXPECT_EQ(view->m_runState.simI[0], 1);
    // The flipped terminal is the scan's input from the next reading on, and stays so.
    view->RunState();
    EXPECT_EQ(view->m_simulator.m_state.m_simI[0], 1);
    EXPECT_EQ(view->RunState().simI[0], 1);

    // Down held is Z03; with Ctrl down first the input stays on after the release until Ctrl goes up.
    view->SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
    ClickKey(panel::kKeyDown);
    EXPECT_EQ(panel.m_simZ[2], 1);
    view->SendMessage(WM_KEYUP, VK_CONTROL, 0);
    env.Pump();
    EXPECT_EQ(panel.m_simZ[2], 0);
    view->Invalidate(TRUE);
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-run-screen-simulating.png");
    Command(ID_SIM_STOP);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The program page on the real view while the program runs: a line drawn by hand in the program, the simulation
// started from its command, I01 switched on at its terminal; after a scan the connector behind I01 (and behind
// the closed x02) shows the passing line, and the stop puts every line back to its resting form.
TEST_F(LadPanelViewTest, ProgramPageShowsTheLadderLive) {
    CLadPanel& panel = view->m_panel;
    const char line0[16] = {'I', '0', '1', '-', 'x', '0', '2', '-', '-', '-', '-', '-', 7, 'Q', '0', '1'};
    std::memcpy(view->m_program.m_cells, line0, 16);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    EXPECT_EQ(panel.m_bPanelRun, 1) << "the relay's menu in its RUN form";
    ClickKey(panel::kKeyBack);
    ClickKey(panel::kKeyOk);
    ASSERT_EQ(panel.m_nPanelMenu, 1);
    env.Time().Advance(1000); // the status line's second
    env.Pump();
    ClickFirstInputTerminal();
    // The scans take the terminal from the next reading of the run state on: a few of them, a generous deadline.
    for (int k = 0; k < 20 && panel.m_lcdCells[3] != 292; ++k) {
        env.Time().Advance(100);
        env.Pump();
    }
    EXPECT_EQ(panel.m_lcdCells[3], 292) << "I01 on: its connector passes";
    EXPECT_EQ(panel.m_lcdCells[7], 292) << "x02 closed behind it";
    EXPECT_EQ(panel.m_lcdCells[8], 292) << "the line to the coil";
    view->Invalidate(TRUE);
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-run-screen-program.png");
    Command(ID_SIM_STOP);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    for (int c : {3, 7, 8, 11})
        EXPECT_EQ(panel.m_lcdCells[c], 942) << "cell " << c << " at rest after the stop";
}

TEST_F(LadPanelViewTest, KeypadWalksIntoATimersParameterPage) {
    CLadPanel& panel = view->m_panel;
    BYTE* t = view->m_program.m_tblT + 1; // timer 1
    t[1] = 0x11, t[2] = 0x01, t[3] = 0x50;
    Numpad(1); // Back: the main menu
    Numpad(2);
    Numpad(2); // line 2, the parameter pages
    Numpad(3); // OK
    ASSERT_EQ(panel.m_nPanelMenu, 3);
    EXPECT_EQ(panel.WindowText()[0], "             T01");
    Numpad(2); // Down onto the preset
    Numpad(9); // Select: the field's edit
    Numpad(8); // Up: 11.50
    Numpad(6); // Right
    Numpad(8); // Up: 12.50
    EXPECT_EQ(panel.WindowText()[2], " T {308}12.50Sec    ");
    view->Invalidate(TRUE);
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-run-screen-timer-page.png");
    ClickKey(panel::kKeyOk);
    EXPECT_EQ(t[2], 0x12);
    EXPECT_EQ(t[3], 0x50);
    EXPECT_EQ(panel.m_nPanelEditMode, 3);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The settings strip on the real view while simulating: the modules of the system settings, the lamps of the
// scan's inputs and outputs in the library's pictures, the marker of the analog control held down, and the
// header's mode text.
TEST_F(LadPanelViewTest, SettingsStripWhileSimulating) {
    CLadPanel& panel = view->m_panel;
    view->m_program.m_sysSettings[6] = 3;
    ActiveDoc()->m_nModelCode = 0x00; // the small picture with the analog controls of I09 and I0A
    Command(ID_SIM_SIMULATION); // the start lays the live picture out
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    const panel::CPanelLayout& L = panel.m_layout;
    ASSERT_GE(L.m_inputTermRects.size(), 2u);
    ASSERT_GE(L.m_outputLedRects.size(), 2u);
    ASSERT_EQ(L.m_xInputTermRects.size(), 12u);
    ASSERT_GT(L.m_nAnalogInputs, 0) << "a model with analog controls";
    CLadRunState& s = view->m_simulator.m_state;
    s.m_simI[0] = 1, s.m_simQ[1] = 1, s.m_simX[4] = 1, s.m_simY[11] = 1;

    const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255), lime = RGB(0, 255, 0), green = RGB(0, 128, 0);
    const COLORREF grey = RGB(128, 128, 128), silver = RGB(192, 192, 192);
    struct Marker {
        int hit;
        COLORREF at7, at11; // row 5 of the picture, columns 7 and 11
    } markers[] = {{0, white, grey}, {1, white, white}, {2, grey, white}, {-1, 0, 0}};
    for (const Marker& m : markers) {
        SCOPED_TRACE(m.hit);
        panel.m_nAnalogCtlHit = m.hit;
        platform::RecordingDC dc(1300, 900);
        view->OnDraw(&dc);
        const platform::Surface& px = dc.GetSurface();
        auto at = [&](const RECT& rc, int dx, int dy) { return px.GetColor(rc.left + dx, rc.top + dy); };
        // Lamps: input I01 on, I02 off; Q02 on, Q01 off; X05 on, X04 off; Y12 on, Y11 off.
        EXPECT_EQ(at(L.m_inputTermRects[0], 5, 10), red);
        EXPECT_EQ(at(L.m_inputTermRects[1], 5, 10), white);
        EXPECT_EQ(at(L.m_outputLedRects[1], 9, 9), lime);
        EXPECT_EQ(at(L.m_outputLedRects[0], 9, 9), green);
        EXPECT_EQ(at(L.m_xInputTermRects[4], 5, 10), red);
        EXPECT_EQ(at(L.m_xInputTermRects[3], 5, 10), white);
        EXPECT_EQ(at(L.m_xOutputLedRects[11], 9, 9), lime);
        EXPECT_EQ(at(L.m_xOutputLedRects[10], 9, 9), green);
        // The strip of three modules and the three module pictures.
        const CPoint e = L.m_ptExpansion;
        EXPECT_EQ(px.GetColor(e.x + 245, e.y + 54), grey);
        EXPECT_EQ(px.GetColor(e.x + 75, e.y + 27), grey) << "between the first two groups";
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(px.GetColor(e.x + 282 + 114 * k, e.y), grey) << k;
            EXPECT_EQ(px.GetColor(e.x + 282 + 114 * k + 45, e.y + 40), silver) << k;
        }
        // The marker: one 23 x 15 picture at the control's corner, which one by the control.
        int markersDrawn = 0;
        for (const platform::DcCall& c : dc.Calls("BitBlt"))
            if (c.args[4] == "dc(23x15)")
                ++markersDrawn;
        EXPECT_EQ(markersDrawn, m.hit >= 0 ? 1 : 0);
        if (m.hit >= 0) {
            const RECT& ctl = L.m_analogCtlRects[m.hit / 3][m.hit % 3];
            EXPECT_EQ(at(ctl, 7, 5), m.at7);
            EXPECT_EQ(at(ctl, 11, 5), m.at11);
        }
        // The header: the mode while simulating, at the ladder's origin.
        const int x0 = view->m_editor.GridLeft();
        bool bMode = false, bSim = false;
        for (const platform::DcCall& c : dc.Calls("TextOut")) {
            bMode = bMode || (c.args[0] == std::to_string(x0 + 550) && c.args[2] == "\"Mode:\"");
            bSim = bSim || (c.args[0] == std::to_string(x0 + 605) && c.args[2] == "\"Simulation\"");
        }
        EXPECT_TRUE(bMode);
        EXPECT_TRUE(bSim);
    }
    // Offline (the stop lays the picture out again) the strip is not drawn.
    Command(ID_SIM_STOP);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
    platform::RecordingDC dc(1300, 900);
    view->OnDraw(&dc);
    for (const platform::DcCall& c : dc.Calls("BitBlt"))
        EXPECT_NE(c.args[4], "dc(16x31)");
}

// The analog displays while simulating: bitmap 514 (8 x 2, drawn 10 x 2) marks the decimal point of each
// display, at the left edge of the point's place (the second of the four) one pixel below it, whichever digit
// the display's step control is on.
TEST_F(LadPanelViewTest, AnalogDisplaysMarkTheirDecimalPoint) {
    CLadPanel& panel = view->m_panel;
    ActiveDoc()->m_nModelCode = 0x00; // the small picture with the analog displays of I09 and I0A
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    const panel::CPanelLayout& L = panel.m_layout;
    ASSERT_EQ(L.m_nAnalogInputs, 2);
    const CPoint scroll = view->GetScrollPosition();
    auto clickStep = [&](int g) {
        const RECT& rc = L.m_analogCtlRects[g][0];
        platform::test::Click(view->GetSafeHwnd(), POINT{(rc.left + rc.right) / 2 - scroll.x,
                                                         (rc.top + rc.bottom) / 2 - scroll.y});
        env.Pump();
    };
    // Step 1 (as started), 0.1 and 0.01 on the first display; the second stays on step 1.
    for (int clicks = 0; clicks < 3; ++clicks) {
        SCOPED_TRACE(clicks);
        if (clicks > 0)
            clickStep(0);
        platform::RecordingDC dc(1300, 900);
        view->OnDraw(&dc);
        std::vector<std::pair<int, int>> marks;
        for (const platform::DcCall& c : dc.Calls("StretchBlt"))
            if (c.args[2] == "10" && c.args[3] == "2")
                marks.emplace_back(std::stoi(c.args[0]), std::stoi(c.args[1]));
        std::vector<std::pair<int, int>> expected;
        for (int g = 0; g < 2; ++g)
            expected.emplace_back((int)L.m_analogDigitRects[g][1].left, (int)L.m_analogDigitRects[g][1].bottom + 1);
        EXPECT_EQ(marks, expected);
    }
}

// The housing names the project's model under the brand (the picture, shared by several models, leaves the
// place empty): the strip changes with the model's name and is plain without one.
TEST_F(LadPanelViewTest, TheRelayPictureNamesTheProjectsModel) {
    CZephLADDERDoc* pDoc = ActiveDoc();
    ASSERT_NE(pDoc, nullptr);
    const int index = pDoc->m_nModelIndexDoc;
    ASSERT_TRUE(index >= 0 && index < (int)pDoc->m_modelTable.size());
    auto strip = [&] {
        CClientDC screen(view);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        const CSize area = view->m_panel.m_sizePanel;
        bitmap.CreateCompatibleBitmap(&screen, area.cx, area.cy);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        view->m_panel.PaintRunScreen(&dc, CRect(0, 0, area.cx, area.cy));
        const CPoint o = view->m_panel.m_layout.m_ptOrigin;
        std::vector<COLORREF> pixels;
        for (int y = o.y + 70; y < o.y + 88; ++y)
            for (int x = o.x + 12; x < o.x + 160; ++x)
                pixels.push_back(dc.GetPixel(x, y));
        dc.SelectObject(pOld);
        return pixels;
    };
    CString& name = pDoc->m_modelTable[(size_t)index].m_strName;
    const CString original = name;
    name = "QL-12HR-A";
    const std::vector<COLORREF> named = strip();
    EXPECT_NE(std::count(named.begin(), named.end(), RGB(0, 0, 0)), 0) << "no name on the housing";
    name = "QL-20HR-D";
    EXPECT_NE(strip(), named);
    name = "";
    const std::vector<COLORREF> blank = strip();
    EXPECT_EQ(std::count(blank.begin(), blank.end(), RGB(0, 0, 0)), 0) << "the picture writes a model of its own";
    name = original;
}

// View > Run Screen from the menu hands the keyboard to the run screen: the numeric keypad works at once,
// without a click on the view first (the keys go to the window that has the focus).
TEST_F(LadPanelViewTest, TheKeypadWorksRightAfterTheRunScreenCommand) {
    Command(ID_VIEW_LADDER);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 0);
    Frame()->SetFocus();
    env.Pump();
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    EXPECT_EQ(CWnd::GetFocus(), view);
    platform::test::PressKey(VK_NUMPAD1); // Back: the main menu
    env.Pump();
    EXPECT_EQ(view->m_panel.m_nPanelLevel, 2);
}

// Simulation on (Ctrl+I) gives the main frame the focus, which hands it on to the active view: the keypad drives
// the run screen at once.
TEST_F(LadPanelViewTest, TheKeypadWorksRightAfterSimulationStarts) {
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    Frame()->SetFocus();
    env.Pump();
    platform::test::PressKey('I', platform::test::kCtrl);
    env.Pump();
    ASSERT_TRUE(view->m_simulator.m_bSimulation);
    EXPECT_EQ(::GetFocus(), view->GetSafeHwnd());
    platform::test::PressKey(VK_NUMPAD1); // Back: the main menu
    env.Pump();
    EXPECT_EQ(view->m_panel.m_nPanelLevel, 2);
    Command(ID_SIM_STOP);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// An HMI page on the real view while simulating (the command, then the scans): the page of the HMI block the
// ladder switches on shows with the run's values (the idle timer's, the register its coil loaded); Down passes
// to the display level's screens.
TEST_F(LadPanelViewTest, HmiPageShowsWhileSimulating) {
    CLadPanel& panel = view->m_panel;
    CLadProgram& program = view->m_program;
    program.m_tblT[1 + 1] = 0x11; // T01: mode 1, time base 1
    const BYTE page[64] = {'T', 'A', 'N', 'K', ' ', 'F', 'I', 'L', 'L', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                           0xF1, 'T', '0', '1', ' ', '1', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                           'L', 'E', 'V', 'E', 'L', ' ', 0xF2, 'D', '0', '5', ' ', ' ', ' ', ' ', ' ', ' ',
                           ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::memcpy(program.m_hmiPages[1], page, sizeof page);
    // The page's block and data register 5 (815) are coils of the ladder, on while I01 is off.
    const char lines[2][16] = {{'i', '0', '1', '-', '-', '-', '-', '-', '-', '-', '-', '-', 7, 'H', '0', '1'},
                               {'i', '0', '1', '-', '-', '-', '-', '-', '-', '-', '-', '-', 'D', 'R', '0', '5'}};
    std::memcpy(program.m_cells, lines, sizeof lines);
    BYTE* dr5 = program.m_tblDR + 1 + 10 * 4;
    dr5[1] = 0x00, dr5[2] = 0x08, dr5[3] = 0x15;
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
    env.Time().Advance(800); // the scan turns H01 on, the next tick shows its page
    env.Pump();
    view->Invalidate(TRUE);
    view->UpdateWindow();
    EXPECT_EQ(panel.m_nHmiCount, 1);
    EXPECT_EQ(panel.m_nCurHmiPage, 1);
    const auto text = panel.WindowText();
    EXPECT_EQ(text[0], "TANK FILL       ");
    EXPECT_EQ(text[1].substr(0, 14), " T01{308}00.00");
    EXPECT_EQ(text[2].substr(0, 12), "LEVEL  00815");
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-run-screen-hmi-page.png");
    Numpad(2); // Down: past the only page
    EXPECT_EQ(panel.m_nCurHmiPage, 32);
    Command(ID_SIM_STOP);
}

// The keypad walks into the value pages and chooses the AS and PI blocks: their boxed pages with the tables'
// values.
TEST_F(LadPanelViewTest, KeypadShowsTheArithmeticBlocksValuePages) {
    CLadPanel& panel = view->m_panel;
    if (view->m_program.m_bBasicModel)
        GTEST_SKIP() << "the project's model has no arithmetic blocks";
    BYTE* as = view->m_program.m_tblAS + 1;
    as[1] = 0x00, as[2] = 0x12, as[3] = 0x34; // 01234
    as[4] = 0x10, as[5] = 0x00, as[6] = 0x56; // -00056
    as[10] = 1, as[11] = 0x05;                // M05
    Numpad(1); // Back: the main menu
    Numpad(2); // line 1
    Numpad(3); // OK: the value pages, T01
    ASSERT_EQ(panel.m_nPanelMenu, 2);
    Numpad(9); // Select: the block choice
    for (int i = 0; i < 6; ++i)
        Numpad(2); // T -> MU -> AR -> MX -> PI -> MD -> AS
    Numpad(3);
    auto text = panel.WindowText();
    EXPECT_EQ(text[1].substr(text[1].size() - 9), "{277}M05 ") << text[1];
    EXPECT_EQ(text[2].substr(text[2].size() - 4), "AS01");
    view->Invalidate(TRUE);
    view->UpdateWindow();
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-run-screen-as-value-page.png");
    Numpad(9);
    Numpad(8); // AS -> MD
    Numpad(8); // MD -> PI
    Numpad(3);
    text = panel.WindowText();
    EXPECT_EQ(text[2].substr(text[2].size() - 4), "PI01");
    EXPECT_EQ(panel.m_lcdCells[panel.ValuePageTop() + 63], 296);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The keypad walks into AS01's parameter page and keys its first value: Select, Up on the first digit, OK
// stores 11234 as 0x01 0x12 0x34; Back from a second edit drops it.
TEST_F(LadPanelViewTest, KeypadEditsAnArithmeticBlocksParameterPage) {
    CLadPanel& panel = view->m_panel;
    if (view->m_program.m_bBasicModel)
        GTEST_SKIP() << "the project's model has no arithmetic blocks";
    BYTE* as = view->m_program.m_tblAS + 1;
    as[1] = 0x00, as[2] = 0x12, as[3] = 0x34; // 01234
    Numpad(1); // Back: the main menu
    Numpad(2);
    Numpad(2); // line 2, the parameter pages
    Numpad(3); // OK: T01
    ASSERT_EQ(panel.m_nPanelMenu, 3);
    Numpad(9); // Select: the block choice
    for (int i = 0; i < 6; ++i)
        Numpad(2); // T -> MU -> AR -> MX -> PI -> MD -> AS
    Numpad(3);
    ASSERT_EQ(panel.WindowText()[0].substr(12), "AS01");
    Numpad(2); // Down onto line 1's first digit
    ASSERT_EQ(panel.m_nLcdCursor, 21);
    Numpad(9); // Select: the field's edit
    Numpad(8); // Up: 11234
    view->Invalidate(TRUE);
    view->UpdateWindow();
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/lad-run-screen-as-parameter-edit.png");
    Numpad(3); // OK
    EXPECT_EQ(as[1], 0x01);
    EXPECT_EQ(as[2], 0x12);
    EXPECT_EQ(as[3], 0x34);
    EXPECT_EQ(panel.m_nPanelEditMode, 3);
    Numpad(9);
    Numpad(8);
    Numpad(1); // Back: the step dropped
    EXPECT_EQ(as[1], 0x01);
    EXPECT_EQ(panel.m_nPanelEditMode, 3);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// By the numeric keypad on the real view: the program page, a timer coil keyed on line 0 and confirmed with
// OK opens the timer's value page at once; its preset edited and stored there; Back returns to the coil.
TEST_F(LadPanelViewTest, TimerKeyedOnTheProgramPageOpensItsValuePage) {
    CLadPanel& panel = view->m_panel;
    BYTE* t = view->m_program.m_tblT + 1; // T01: mode 1, time base 1, preset 01.50
    t[1] = 0x11, t[2] = 0x01, t[3] = 0x50;
    auto text = [&](int from, int count) {
        std::string s;
        for (int k = from; k < from + count; ++k)
            s += panel::GlyphToChar(k == panel.m_nLcdCursor ? panel.m_nLcdCursorGlyph : panel.m_lcdCells[k]);
        return s;
    };
    Numpad(1); // Back: the main menu
    Numpad(3); // OK on line 0: the program page
    ASSERT_EQ(panel.m_nPanelMenu, 1);
    env.Time().Advance(1100); // the opening's status line goes
    env.Pump();
    for (int i = 0; i < 12; ++i)
        Numpad(6); // Right to the coil's kind letter
    ASSERT_EQ(panel.m_nLcdCursor, 13);
    Numpad(9); // Select: a new coil Q01
    for (int i = 0; i < 4; ++i)
        Numpad(8); // Up: Y, M, N, T
    EXPECT_EQ(text(13, 3), "T01");
    Numpad(3); // OK
    const char coil[4] = {7, 'T', '0', '1'};
    EXPECT_EQ(0, std::memcmp(view->m_program.m_cells + 12, coil, 4));
    ASSERT_EQ(panel.m_nPanelEditMode, 3) << "the timer's value page at once";
    EXPECT_EQ(panel.m_nPanelMenu, 1);
    EXPECT_EQ(text(45, 3), "T01");
    EXPECT_EQ(text(36, 8), "01.50Sec");
    view->Invalidate(TRUE);
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(),
                                 QUARN_ARTEFACT_DIR "/lad-run-screen-program-timer-page.png");
    Numpad(9); // Select the preset's first digit
    Numpad(8); // Up: 11.50
    Numpad(3); // OK stores it
    EXPECT_EQ(t[2], 0x11);
    EXPECT_EQ(t[3], 0x50);
    EXPECT_EQ(panel.m_nPanelEditMode, 3);
    Numpad(1); // Back: the ladder, the cursor on the coil
    EXPECT_EQ(panel.m_nPanelEditMode, 0);
    EXPECT_EQ(panel.m_nLcdCursor, 13);
    EXPECT_EQ(panel.WindowText()[0], "            {771}T01");
    EXPECT_TRUE(ActiveDoc()->IsModified());
}

// Key-hold by the right button on the real view: Up and Down on a value page step the block shown; Back on
// the program page pages it up under the line notice.
TEST_F(LadPanelViewTest, KeyHoldStepsTheBlockAndPagesTheProgramUp) {
    CLadPanel& panel = view->m_panel;
    auto keyHold = [&] {
        platform::test::RightClick(view->GetSafeHwnd(), KeyPoint(panel::kKeyOk));
        env.Pump();
    };
    ClickKey(panel::kKeyBack);
    ClickKey(panel::kKeyDown);
    ClickKey(panel::kKeyOk); // the value pages on T01
    ASSERT_EQ(panel.m_nPanelMenu, 2);
    keyHold();
    ASSERT_EQ(panel.m_bKeyHold, 1);
    ClickKey(panel::kKeyUp);
    const int top = panel.ValuePageTop();
    auto id = [&] {
        std::string s;
        for (int k = top + 45; k < top + 48; ++k)
            s += panel::GlyphToChar(k == panel.m_nLcdCursor ? panel.m_nLcdCursorGlyph : panel.m_lcdCells[k]);
        return s;
    };
    EXPECT_EQ(id(), "T02");
    ClickKey(panel::kKeyDown);
    ClickKey(panel::kKeyDown);
    EXPECT_EQ(id(), "T1F");
    EXPECT_EQ(panel.m_nLcdCursor, top + 45);
    keyHold();
    ASSERT_EQ(panel.m_bKeyHold, 0);

    ClickKey(panel::kKeyBack); // the main menu on line 1
    ClickKey(panel::kKeyUp);
    ClickKey(panel::kKeyOk); // the program page
    ASSERT_EQ(panel.m_nPanelMenu, 1);
    env.Time().Advance(1100);
    env.Pump();
    for (int i = 0; i < 9; ++i)
        ClickKey(panel::kKeyDown);
    ASSERT_EQ(panel.m_nLcdCursor, 9 * 16);
    keyHold();
    ClickKey(panel::kKeyBack);
    EXPECT_EQ(panel.m_nPanelMenu, 1) << "the program page stays";
    EXPECT_EQ(panel.m_nLcdCursor, 5 * 16);
    EXPECT_EQ(panel.WindowText()[3], "STOP LINE006    ");
    EXPECT_EQ(panel.m_bKeyHold, 0);
    env.Time().Advance(1100); // timer 18: the page again
    env.Pump();
    EXPECT_EQ(panel.m_bLcdSavedByTimer, 0);
    EXPECT_EQ(panel.WindowText()[3], std::string(16, ' '));
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The analog settings are not in the undo ring: I01 keyed on the ladder, then on the run screen's analog page
// (main menu line 10) the first input's gain digit stepped from 010 to 110 and stored with OK; back on the
// ladder Edit > Undo takes the I01 back and leaves the gain as set.
TEST_F(LadPanelViewTest, UndoLeavesAGainSetOnTheRunScreen) {
    CLadPanel& panel = view->m_panel;
    KeyI01OnTheLadder();
    ASSERT_EQ(std::string(view->m_program.m_cells, 4), "I01-");

    Command(ID_VIEW_RUN_SCREEN);
    Numpad(1); // Back: the main menu
    for (int i = 0; i < 10; ++i)
        Numpad(2);
    Numpad(3); // OK on line 10: the analog page
    ASSERT_EQ(panel.m_nPanelMenu, 11);
    EXPECT_EQ(panel.WindowText()[0].substr(11, 3), "010");
    Numpad(9); // Select: the edit, on the gain's first digit
    Numpad(8); // Up: 110
    Numpad(3); // OK stores it
    const BYTE* gain = view->m_program.m_tblA + 2; // input 1: hundreds digit, tens and units packed
    ASSERT_EQ(gain[0], 1);
    ASSERT_EQ(gain[1], 0x10);

    Command(ID_VIEW_LADDER);
    ASSERT_TRUE(Update(ID_EDIT_UNDO).m_bEnabled);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(std::string(view->m_program.m_cells, 3), "   ") << "the contact is taken back";
    EXPECT_EQ(gain[0], 1) << "the gain stays as set";
    EXPECT_EQ(gain[1], 0x10);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// Key-hold OK on the program page inserts a blank line at the cursor's line only where the ladder editor's
// insert would: the last row in use must be an empty program line. Each project is opened from a file, the
// page walked to LCD line 3 with the keypad, key-hold set by the right button, OK pressed, the project saved,
// and opened again.
class LadProgramPageInsertTest : public LadPanelViewTest {
protected:
    // The project file a user opens: I01 on lines 0 and 3 (X01 there) and 198, a comment row before line 3.
    std::string WriteProject(const char* name, bool bWide, bool bCommentRowLast) {
        CLadProgram p;
        p.m_bWideLines = bWide ? 1 : 0;
        p.SetGridGeometry();
        p.BlankGrid();
        p.InitBlockTables();
        p.m_nLineCount = p.m_nGridLines;
        auto put = [&](int line, int cell, const char* text) {
            std::memcpy(p.m_cells + p.CellOffset(line, cell), text, 4);
        };
        put(0, 0, "I01-");
        put(3, 0, "X01-");
        put(198, 0, "I02-");
        const CString texts[kCommentsPerRow] = {"before line 4", "", "", ""};
        InsertCommentRow(p, 3, texts, nullptr);
        p.SetComment(4, 1, "kept by line 3"); // texts in the slot of line 3's row
        if (bCommentRowLast) {
            const CString last[kCommentsPerRow] = {"the end", "", "", ""};
            InsertCommentRow(p, p.m_nLineCount, last, nullptr);
        }
        const std::string path = env.Folder() + "/" + name;
        const CliDocFields doc{1, ActiveDoc()->m_nModelCode};
        EXPECT_TRUE(SaveCliFile(path.c_str(), p, doc));
        return path;
    }
    // Opens the file, walks the program page to line 3 and presses key-hold OK; then saves, makes a new
    // project and opens the file again.
    void InsertOnLineThree(const std::string& path) {
        Command(ID_VIEW_LADDER);
        env.Respond().SetDefaultMessageBoxAnswer(IDNO);
        Open(path);
        env.Respond().SetDefaultMessageBoxAnswer(std::nullopt);
        view = ActiveView();
        ASSERT_EQ(ActiveDoc()->GetPathName(), CString(path.c_str()));
        Command(ID_VIEW_RUN_SCREEN);
        Numpad(1); // Back: the main menu
        Numpad(3); // OK on line 0: the program page
        ASSERT_EQ(view->m_panel.m_nPanelMenu, 1);
        env.Time().Advance(1100); // the opening's status line goes
        env.Pump();
        for (int i = 0; i < 3; ++i)
            Numpad(2);
        platform::test::RightClick(view->GetSafeHwnd(), KeyPoint(panel::kKeyOk));
        env.Pump();
        ASSERT_EQ(view->m_panel.m_bKeyHold, 1);
        ClickKey(panel::kKeyOk);
        Command(ID_FILE_SAVE);
        ASSERT_NE(NewProject(0), nullptr);
        Open(path);
        view = ActiveView();
    }
    std::string Cell(int line, int cell) const {
        const CLadProgram& p = view->m_program;
        return std::string(p.m_cells + p.CellOffset(line, cell), 4);
    }
};

TEST_F(LadProgramPageInsertTest, ALineGoesInWhereTheLastRowIsAnEmptyLine) {
    InsertOnLineThree(WriteProject("insert.cli", false, false));
    const CLadProgram& p = view->m_program;
    EXPECT_EQ(Cell(0, 0), "I01-");
    EXPECT_EQ(Cell(3, 0), std::string("   \0", 4)) << "line 3 blank, no connector";
    EXPECT_EQ(Cell(4, 0), "X01-");
    EXPECT_EQ(Cell(199, 0), "I02-");
    EXPECT_EQ(p.m_nLineCount, 301);
    // Rows: 0-2 lines 0-2, 3 the comment row, 4 the new line 3 without comments, 5 the old line 3.
    EXPECT_EQ(p.m_lineFlags[3], 1);
    EXPECT_STREQ(p.Comment(3, 0), "before line 4");
    EXPECT_EQ(p.m_lineFlags[4], 0);
    for (int k = 0; k < kCommentsPerRow; ++k)
        EXPECT_STREQ(p.Comment(4, k), "") << "the new line's texts are cleared";
    EXPECT_EQ(p.m_lineFlags[5], 0);
    EXPECT_STREQ(p.Comment(5, 1), "kept by line 3");
}

TEST_F(LadProgramPageInsertTest, NothingGoesInBehindACommentRowLast) {
    InsertOnLineThree(WriteProject("comment-last.cli", false, true));
    const CLadProgram& p = view->m_program;
    EXPECT_EQ(Cell(3, 0), "X01-");
    EXPECT_EQ(Cell(198, 0), "I02-");
    ASSERT_EQ(p.m_nLineCount, 302);
    EXPECT_EQ(p.m_lineFlags[301], 1);
    EXPECT_STREQ(p.Comment(301, 0), "the end") << "the last row stays in use";
}

// A 6-cell ladder (200 lines) is not shown on the page: key-hold OK changes nothing in it.
TEST_F(LadProgramPageInsertTest, NothingGoesIntoASixCellLadder) {
    InsertOnLineThree(WriteProject("wide.cli", true, false));
    const CLadProgram& p = view->m_program;
    ASSERT_EQ(p.m_bWideLines, 1);
    EXPECT_EQ(Cell(0, 0), "I01-");
    EXPECT_EQ(Cell(0, 1), std::string("   \0", 4));
    EXPECT_EQ(Cell(3, 0), "X01-");
    EXPECT_EQ(Cell(198, 0), "I02-");
    EXPECT_EQ(p.m_nLineCount, 201);
}

// The program page of a 6-cell ladder shows its message with the cursor on cell 0: Delete there takes nothing
// from the ladder (its first contact, I01 on line 0, is neither shown nor under any cursor), and the project is
// not marked changed.
TEST_F(LadProgramPageInsertTest, DeleteTakesNothingFromASixCellLadder) {
    const std::string path = WriteProject("wide-delete.cli", true, false);
    Command(ID_VIEW_LADDER);
    env.Respond().SetDefaultMessageBoxAnswer(IDNO);
    Open(path);
    env.Respond().SetDefaultMessageBoxAnswer(std::nullopt);
    view = ActiveView();
    ASSERT_EQ(view->m_program.m_bWideLines, 1);
    Command(ID_VIEW_RUN_SCREEN);
    Numpad(1); // Back: the main menu
    Numpad(3); // OK on line 0: the program page, its 6-cell message
    ASSERT_EQ(view->m_panel.m_nPanelMenu, 1);
    ASSERT_EQ(view->m_panel.WindowText()[0], "5-Contact mode  ");
    ClickKey(panel::kKeyDel);
    EXPECT_FALSE(ActiveDoc()->IsModified());
    EXPECT_EQ(view->m_panel.WindowText()[0], "5-Contact mode  ");
    Command(ID_FILE_SAVE);
    ASSERT_NE(NewProject(0), nullptr);
    Open(path);
    view = ActiveView();
    EXPECT_EQ(Cell(0, 0), "I01-") << "the ladder's first contact stays";
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// A project file whose display language is 12, a code past the list's ten names: main menu line 12 opens the
// list with its window from line 8 (12 - 4) and the pointer on line 11 (cell 176), a blank line under the
// names 9 and 10; OK there keeps 12. Down goes to the last name (line 9, cell 144), Up on from there.
TEST_F(LadPanelViewTest, LanguageListOfALanguagePastItsTenNames) {
    CLadProgram p;
    p.SetGridGeometry();
    p.BlankGrid();
    p.InitBlockTables();
    p.m_nLineCount = p.m_nGridLines;
    p.m_nPanelLanguage = 12;
    const std::string path = env.Folder() + "/language12.cli";
    ASSERT_TRUE(SaveCliFile(path.c_str(), p, CliDocFields{1, ActiveDoc()->m_nModelCode}));
    Command(ID_VIEW_LADDER);
    env.Respond().SetDefaultMessageBoxAnswer(IDNO);
    Open(path);
    env.Respond().SetDefaultMessageBoxAnswer(std::nullopt);
    view = ActiveView();
    ASSERT_EQ(view->m_program.m_nPanelLanguage, 12);
    Command(ID_VIEW_RUN_SCREEN);
    CLadPanel& panel = view->m_panel;
    Numpad(1); // Back: the main menu
    for (int i = 0; i < 12; ++i)
        Numpad(2);
    Numpad(3); // OK on line 12
    ASSERT_EQ(panel.m_nPanelMenu, 13);
    EXPECT_EQ(panel.m_nListTopRow, 8);
    EXPECT_EQ(panel.m_nLcdCursor, 176);
    const auto text = panel.WindowText();
    EXPECT_EQ(text[2], std::string(16, ' '));
    EXPECT_EQ(text[3], "{" + std::to_string(panel::kGlyphMenuMark) + "}" + std::string(15, ' '))
        << "the pointer alone on the list's line 11";
    Numpad(3);
    EXPECT_EQ(view->m_program.m_nPanelLanguage, 12) << "the line pointed at";
    Numpad(2); // Down: the last name
    EXPECT_EQ(panel.m_nLcdCursor, 144);
    Numpad(8); // Up
    EXPECT_EQ(panel.m_nLcdCursor, 128);
}

// The timer's unit on its parameter page (main menu line 2) by the keypad: Right from the preset's last digit
// reaches the unit (cell 41); Select, Up or Down and OK step the preset's form and store the time base (the
// low nibble of byte 1), the preset's digits unchanged: Up from 01.50 Sec gives 015.0 Sec (base 2), 0150 Sec
// (base 3), then 0150 Min (base 4); Down from base 4 gives base 3, then base 2.
TEST_F(LadPanelViewTest, TheTimersUnitIsSteppedAndStoredOnItsParameterPage) {
    CLadPanel& panel = view->m_panel;
    BYTE* t = view->m_program.m_tblT + 1; // timer 1: mode 1, base 1, 01.50
    t[1] = 0x11, t[2] = 0x01, t[3] = 0x50;
    Numpad(1);
    Numpad(2);
    Numpad(2);
    Numpad(3); // the parameter pages on T01
    ASSERT_EQ(panel.m_nPanelMenu, 3);
    Numpad(2); // Down onto the preset
    for (int i = 0; i < 4; ++i)
        Numpad(6);
    ASSERT_EQ(panel.m_nLcdCursor, 41) << "the unit after the preset's last digit";
    Numpad(9); // Select
    Numpad(8);
    EXPECT_EQ(panel.WindowText()[2].substr(8, 8), "015.0Sec");
    Numpad(8);
    EXPECT_EQ(panel.WindowText()[2].substr(8, 8), "0150 Sec");
    Numpad(3); // OK
    EXPECT_EQ(t[1], 0x13);
    EXPECT_EQ(t[2], 0x01);
    EXPECT_EQ(t[3], 0x50);
    EXPECT_EQ(panel.m_nPanelEditMode, 3);
    EXPECT_EQ(panel.m_nLcdCursor, 39) << "back on the preset's last digit";

    Numpad(6);
    ASSERT_EQ(panel.m_nLcdCursor, 41);
    Numpad(9);
    Numpad(8);
    EXPECT_EQ(panel.WindowText()[2].substr(8, 8), "0150 Min");
    Numpad(3);
    EXPECT_EQ(t[1], 0x14);

    Numpad(6);
    Numpad(9);
    Numpad(2);
    Numpad(2);
    EXPECT_EQ(panel.WindowText()[2].substr(8, 8), "015.0Sec");
    Numpad(3);
    EXPECT_EQ(t[1], 0x12);
    EXPECT_EQ(t[2], 0x01);
    EXPECT_EQ(t[3], 0x50);
    EXPECT_EQ(panel.WindowText()[2].substr(8, 8), "015.0Sec") << "painted again from the table";
}

// Left from a block coil's letter column on the program page writes the coil as keyed and goes on browsing
// the ladder (no block page, no double-use question): C02 keyed on line 0, Left, Left, Left; the LCD shows the
// ladder with the cursor on the last connector, the project saved and opened again holds the coil.
TEST_F(LadPanelViewTest, LeftFromABlockCoilWritesItAndKeepsBrowsing) {
    CLadPanel& panel = view->m_panel;
    Numpad(1);
    Numpad(3); // the program page
    ASSERT_EQ(panel.m_nPanelMenu, 1);
    env.Time().Advance(1100);
    env.Pump();
    for (int i = 0; i < 12; ++i)
        Numpad(6);
    ASSERT_EQ(panel.m_nLcdCursor, 13);
    Numpad(9); // a new coil Q01
    for (int i = 0; i < 5; ++i)
        Numpad(8); // Y, M, N, T, C
    Numpad(6);
    Numpad(6);
    Numpad(8); // C02
    Numpad(4);
    Numpad(4);
    ASSERT_EQ(panel.m_nLcdCursor, 13);
    ASSERT_EQ(panel.m_nPanelEditMode, 1);
    Numpad(4);
    EXPECT_EQ(panel.m_nPanelEditMode, 0);
    EXPECT_EQ(panel.m_nLcdCursor, 11);
    const char coil[4] = {7, 'C', '0', '2'};
    EXPECT_EQ(0, std::memcmp(view->m_program.m_cells + 12, coil, 4));
    EXPECT_EQ(panel.WindowText()[0], "            {771}C02") << "the ladder, not a block page";
    EXPECT_TRUE(ActiveDoc()->IsModified());
    // Up and Down go on browsing the ladder's lines.
    Numpad(2);
    EXPECT_EQ(panel.m_nLcdCursor, 27);

    const std::string path = env.Folder() + "/left-coil.cli";
    SaveAs(path);
    ASSERT_NE(NewProject(0), nullptr);
    Open(path);
    view = ActiveView();
    EXPECT_EQ(0, std::memcmp(view->m_program.m_cells + 12, coil, 4));
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// A line inserted or deleted on the program page moves the ladder rows' block panels with the lines: T01 keyed
// on line 5 of the ladder and its panel pinned by a click on the coil; key-hold OK on line 2 of the program
// page puts T01 on line 6 and its pin with it (line 5 unpinned); key-hold Delete, OK on line 2 brings both back
// to line 5.
TEST_F(LadPanelViewTest, LineInsertAndDeleteMoveThePinnedPanels) {
    CLadPanel& panel = view->m_panel;
    const HWND hView = view->GetSafeHwnd();
    auto cellPoint = [&](int column, int row) {
        const CPoint pt = CPoint(view->GridLeft() - 10 + 62 * column + 20, 20 + 62 * row + 30) -
                          view->GetScrollPosition();
        return POINT{pt.x, pt.y};
    };
    auto coil = [&](int line) {
        const CLadProgram& p = view->m_program;
        return std::string(p.m_cells + p.CellOffset(line, 3), 4);
    };
    Command(ID_VIEW_LADDER);
    Command(ID_TOOL_T);
    env.Respond().Expect(5762, [](platform::test::DialogDriver& d) { d.Ok(); }); // the block table: T01
    platform::test::Click(hView, cellPoint(6, 5));
    ASSERT_EQ(coil(5), "\7T01");
    platform::test::PressKey(VK_ESCAPE);
    platform::test::Click(hView, cellPoint(6, 5));
    ASSERT_EQ(view->m_editor.m_rows.pinned[5], 1);

    Command(ID_VIEW_RUN_SCREEN);
    Numpad(1); // Back: the main menu
    Numpad(3); // OK on line 0: the program page
    ASSERT_EQ(panel.m_nPanelMenu, 1);
    env.Time().Advance(1100); // the opening's status line goes
    env.Pump();
    Numpad(2);
    Numpad(2);
    ASSERT_EQ(panel.m_nLcdCursor, 32);
    platform::test::RightClick(hView, KeyPoint(panel::kKeyOk)); // key-hold
    env.Pump();
    ASSERT_EQ(panel.m_bKeyHold, 1);
    ClickKey(panel::kKeyOk);
    ASSERT_EQ(coil(6), "\7T01");
    EXPECT_EQ(view->m_editor.m_rows.pinned[6], 1) << "the pin moved with its line";
    EXPECT_EQ(view->m_editor.m_rows.pinned[5], 0);

    ASSERT_EQ(panel.m_bKeyHold, 1) << "key-hold stays on";
    ClickKey(panel::kKeyDel);
    ASSERT_EQ(panel.m_nPanelEditMode, 88);
    ClickKey(panel::kKeyOk);
    ASSERT_EQ(coil(5), "\7T01");
    EXPECT_EQ(view->m_editor.m_rows.pinned[5], 1) << "the pin moved back with its line";
    EXPECT_EQ(view->m_editor.m_rows.pinned[6], 0);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// What the panel shows and stores follows the project: its model, its settings and the file it came from.
class LadPanelProjectTest : public LadPanelViewTest {
protected:
    // File New on model nIndex with the run screen kept on show.
    void NewProjectOnModel(int nIndex) {
        ASSERT_NE(NewProject(nIndex), nullptr);
        view = ActiveView();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->m_panel.m_bRunScreen, 1);
    }
    // Back to the main menu, Down to line n, OK.
    void MenuLine(int n) {
        Numpad(1);
        ASSERT_EQ(view->m_panel.m_nPanelLevel, 2);
        for (int i = 0; i < n; ++i)
            Numpad(2);
        Numpad(3);
    }
    // The value pages (main menu line 1), the block choice stepped by Up until the page shows `id`, OK.
    void ValuePageOf(const std::string& id) {
        MenuLine(1);
        ASSERT_EQ(view->m_panel.m_nPanelMenu, 2);
        Numpad(9); // Select on the kind letter: the block choice
        for (int i = 0; i < 24 && ShownBlock() != id; ++i)
            Numpad(8);
        ASSERT_EQ(ShownBlock(), id);
        Numpad(3);
        ASSERT_EQ(view->m_panel.m_nPanelEditMode, 3);
    }
    // The shown block's letter and number as the value page paints them (cells 45-47 of the page).
    std::string ShownBlock() const {
        const CLadPanel& panel = view->m_panel;
        std::string s;
        for (int k = panel.ValuePageTop() + 45; k < panel.ValuePageTop() + 48; ++k)
            s += panel::GlyphToChar(k == panel.m_nLcdCursor ? panel.m_nLcdCursorGlyph : panel.m_lcdCells[k]);
        return s;
    }
    void KeyHold() {
        platform::test::RightClick(view->GetSafeHwnd(), KeyPoint(panel::kKeyOk));
        env.Pump();
    }
};

// A comparator cleared from its value page (key-hold, Delete, OK) on a model of type 8-11 or 24-27 takes the
// inputs 5 and 6; on a model of another type 1 and 2. The projects are new ones (File New), one model after
// the other.
TEST_F(LadPanelProjectTest, AClearedComparatorTakesTheInputsOfTheProjectsModel) {
    // The first model of either kind in the model list.
    int nSixPlus = -1, nOther = -1;
    for (int i = 0; i < (int)ActiveDoc()->m_modelTable.size(); ++i) {
        const int code = LadModelCode(i);
        int& n = (code >= 8 && code <= 11) || (code >= 24 && code <= 27) ? nSixPlus : nOther;
        if (n < 0)
            n = i;
    }
    ASSERT_GE(nSixPlus, 0) << "a model of type 8-11 or 24-27 in the model list";
    ASSERT_GE(nOther, 0) << "a model of another type";
    struct Case {
        int nModel;
        BYTE in1, in2;
    } cases[] = {{nSixPlus, 5, 6}, {nOther, 1, 2}, {nSixPlus, 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nModel);
        NewProjectOnModel(c.nModel);
        BYTE* g = view->m_program.m_tblG + 1; // G01
        g[4] = 7, g[5] = 8;                   // inputs the clear must replace
        ValuePageOf("G01");
        KeyHold();
        Numpad(7); // Delete: the clear-block question
        ASSERT_EQ(view->m_panel.m_nPanelEditMode, 89);
        Numpad(3); // OK: G01 back to its defaults
        EXPECT_EQ(g[1], 0x10);
        EXPECT_EQ(g[4], c.in1);
        EXPECT_EQ(g[5], c.in2);
        EXPECT_EQ(g[6], 3);
        EXPECT_EQ(g[7], 3);
        ActiveDoc()->SetModifiedFlag(FALSE);
    }
}

// Options > Panel Menu Entries with Entry 1 and Entry 2 cleared hides display pages 1 and 2: Up from page 0
// shows page 3, Down from page 3 page 0, Down from page 0 page 13. Ticked again, Up from page 0 shows page 1.
TEST_F(LadPanelProjectTest, ClearedPanelMenuEntriesHideTheirDisplayPages) {
    CLadPanel& panel = view->m_panel;
    auto entries = [&](bool bTick) {
        env.Respond().Expect(280, [bTick](platform::test::DialogDriver& d) {
            EXPECT_EQ(d.Checked(1298), bTick ? 0 : 1);
            d.Click(1298);
            d.Click(1299);
            d.Ok();
        });
        Command(ID_OPTIONS_PANEL_MENU);
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    };
    entries(false);
    ASSERT_EQ(panel.m_nMenuItem, 0);
    Numpad(8);
    EXPECT_EQ(panel.m_nMenuItem, 3);
    Numpad(2);
    EXPECT_EQ(panel.m_nMenuItem, 0);
    Numpad(2);
    EXPECT_EQ(panel.m_nMenuItem, 13);
    Numpad(8);
    EXPECT_EQ(panel.m_nMenuItem, 0);
    entries(true);
    Numpad(8);
    EXPECT_EQ(panel.m_nMenuItem, 1);
}

// The analog page (main menu line 10) of a model with two analog inputs (Zeph-12HR-D, "8 inputs (2 analog)")
// keeps its one pair: Down on row 3 keeps the pair and the column. A model with four turns to A03/A04.
TEST_F(LadPanelProjectTest, TheAnalogPageOfATwoInputModelKeepsItsPair) {
    ASSERT_EQ(ActiveDoc()->ModelName(1), CString("Zeph-12HR-D"));
    ASSERT_EQ(ActiveDoc()->ModelName(11), CString("Zeph-20HR-D"));
    struct Case {
        int nModel;
        int bSecondPair;
        int cursor;
    } cases[] = {{1, 0, 48 + 11}, {11, 1, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nModel);
        NewProjectOnModel(c.nModel);
        CLadPanel& panel = view->m_panel;
        MenuLine(10);
        ASSERT_EQ(panel.m_nPanelMenu, 11);
        ASSERT_EQ(panel.m_nLcdCursor, 11);
        for (int i = 0; i < 3; ++i)
            Numpad(2);
        ASSERT_EQ(panel.m_nLcdCursor, 48 + 11);
        Numpad(2);
        EXPECT_EQ(panel.m_bAnalogPage2, c.bSecondPair);
        EXPECT_EQ(panel.m_nLcdCursor, c.cursor);
        EXPECT_EQ(panel.WindowText()[0].substr(0, 3), c.bSecondPair ? "A03" : "A01");
        Numpad(1);
        Numpad(1);
    }
}

// The data register list (main menu line 4) of a signed project (System Settings, "-32768~32767") with DR05
// naming timer T1F: browsing, Right from the register number goes to the timer's number (columns 8, 9) and
// Left back, never onto the blank sign cell; a number's line keeps its sign cell. In the register number's
// edit Left and Right stay in the number.
TEST_F(LadPanelProjectTest, TheDataRegisterListMovesOverAReferencesNumber) {
    env.Respond().Expect(CSystemSetDlg::IDD, [](platform::test::DialogDriver& d) {
        d.Click(CSystemSetDlg::kSigned + 1);
        d.Ok();
    });
    Command(ID_ONLINE_SYSTEM_SETTINGS);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_TRUE(view->m_program.SignedValues());
    BYTE* dr5 = view->m_program.m_tblDR + 1 + 10 * 4;
    dr5[1] = 0x40, dr5[2] = 0x1F, dr5[3] = 0; // T1F
    CLadPanel& panel = view->m_panel;
    MenuLine(4);
    ASSERT_EQ(panel.m_nPanelMenu, 5);
    ASSERT_EQ(panel.m_nLcdCursor, 3);
    Numpad(6);
    EXPECT_EQ(panel.m_nLcdCursor, 5) << "DR01 holds a number: its sign cell";
    Numpad(4);
    for (int i = 0; i < 4; ++i)
        Numpad(2);
    const int line = 16 * 4;
    ASSERT_EQ(panel.m_nLcdCursor, line + 3);
    ASSERT_EQ(panel.WindowText()[3].substr(0, 14), "DR05{308}  T1F") << "DR05 on the window's last line";
    struct Step {
        int key, cell;
    } steps[] = {{6, 8}, {6, 9}, {6, 9}, {4, 8}, {4, 3}, {4, 3}, {6, 8}, {4, 3}};
    for (const Step& s : steps) {
        Numpad(s.key);
        EXPECT_EQ(panel.m_nLcdCursor, line + s.cell) << "after " << (s.key == 6 ? "Right" : "Left");
    }
    Numpad(9); // Select on the number: its edit
    ASSERT_EQ(panel.m_nPanelEditMode, 1);
    Numpad(4);
    EXPECT_EQ(panel.m_nLcdCursor, line + 2);
    Numpad(4);
    EXPECT_EQ(panel.m_nLcdCursor, line + 2);
    Numpad(6);
    EXPECT_EQ(panel.m_nLcdCursor, line + 3);
    Numpad(6);
    EXPECT_EQ(panel.m_nLcdCursor, line + 3) << "the edit stays in the register number";
    Numpad(8); // Up: DR06 typed in
    Numpad(1); // Back drops it
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dr5 + 1), 2), "\x40\x1F");
    EXPECT_EQ(panel.m_nLcdCursor, line + 3);
}

// A data link (model Zeph-20HR-DL, station 1) switched to mode 2 and back to mode 1 on its value page takes the
// first link word of the station: 8 x (1 mod 8) + 1 = 9, stored as 0x09 in byte 4.
TEST_F(LadPanelProjectTest, ADataLinkEnteringModeOneTakesTheStationsWord) {
    ASSERT_EQ(ActiveDoc()->ModelName(20), CString("Zeph-20HR-DL"));
    NewProjectOnModel(20);
    ASSERT_NE(ActiveDoc()->m_nModelCode & 0x20, 0) << "a model with data links";
    ASSERT_EQ(ActiveDoc()->m_nStationId, 1);
    BYTE* l1 = view->m_program.m_tblL + 1;
    ASSERT_EQ(l1[1] & 0x0F, 1) << "a new project's L01 is in mode 1";
    l1[4] = 0x00;
    CLadPanel& panel = view->m_panel;
    ValuePageOf("L01");
    const int mode = panel.ValuePageTop() + 4;
    for (int i = 0; i < 16 && panel.m_nLcdCursor != mode; ++i)
        Numpad(8); // Up through the fields to the mode digit
    ASSERT_EQ(panel.m_nLcdCursor, mode);
    Numpad(9); // Select: the mode's edit
    Numpad(8); // Up: mode 2
    Numpad(3); // OK
    ASSERT_EQ(l1[1] & 0x0F, 2);
    EXPECT_EQ(l1[4], 0x00) << "mode 2 keeps its word";
    Numpad(9);
    Numpad(2); // Down: mode 1
    Numpad(3);
    ASSERT_EQ(l1[1] & 0x0F, 1);
    EXPECT_EQ(l1[4], 0x09);
}

// A project opened with File Open takes the program's own header (the resource library's "ZephLAD Ver:28"),
// whatever its file's header was, so offline its HMI page shows character code 179 in the newer set of
// version 28 and up: glyph 179 + 485 = 664, 179 + 523 = 702 with the second display setting 1; a file of
// version 27 as well. Saved here and opened again, the same. The page is shown while the simulation runs with
// I01 on (line 0: I01 drives H01).
TEST_F(LadPanelProjectTest, AnOpenedProjectShowsTheCharacterSetOfTheProgramsOwnVersion) {
    struct Case {
        const char* header;
        int nLanguage2;
        int glyph;
    } cases[] = {{"ZephLAD Ver:28", 0, 664},
                 {"ZephLAD Ver:28", 1, 702},
                 {"ZephLAD Ver:27", 1, 702},
                 {"ZephLAD Ver:27", 0, 664}};
    CString strOwn;
    strOwn.LoadString(61458);
    int nFile = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header + std::string(" ") + std::to_string(c.nLanguage2));
        CLadProgram p;
        p.m_nLineCount = p.m_nGridLines;
        std::memcpy(p.m_cells + p.CellOffset(0, 0), "I01-", 4);
        std::memcpy(p.m_cells + p.CellOffset(0, 1), "---", 3);
        std::memcpy(p.m_cells + p.CellOffset(0, 2), "---", 3);
        std::memcpy(p.m_cells + p.CellOffset(0, 3), "\x07H01", 4);
        p.m_tblH[1 + 1] = 0x10;
        std::memset(p.m_hmiPages[1], ' ', 64);
        p.m_hmiPages[1][0] = 179;
        p.m_nPanelLanguage2 = c.nLanguage2;
        const std::string path = env.Folder() + "/newer" + std::to_string(nFile++) + ".cli";
        ASSERT_TRUE(SaveCliFile(path.c_str(), p, CliDocFields{1, ActiveDoc()->m_nModelCode}));
        {
            std::FILE* f = std::fopen(path.c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            std::fwrite(c.header, 1, 14, f);
            std::fclose(f);
        }
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "opened" : "saved here and opened again");
            ActiveDoc()->SetModifiedFlag(FALSE);
            Open(path);
            view = ActiveView();
            ASSERT_EQ(ActiveDoc()->GetPathName(), CString(path.c_str()));
            EXPECT_EQ(std::string(view->m_program.m_header, 14), std::string(strOwn.GetString(), 14));
            if (!view->m_panel.m_bRunScreen)
                Command(ID_VIEW_RUN_SCREEN);
            Command(ID_SIM_SIMULATION);
            ASSERT_EQ(view->m_simulator.m_bSimulation, 1);
            view->m_simulator.m_state.m_simI[0] = 1;
            env.Time().Advance(800); // the scan turns H01 on, the next tick shows its page
            env.Pump();
            view->Invalidate(TRUE);
            view->UpdateWindow();
            ASSERT_EQ(view->m_panel.m_nCurHmiPage, 1);
            EXPECT_EQ(view->m_panel.m_lcdCells[0], c.glyph);
            Command(ID_SIM_SIMULATION);
            ASSERT_EQ(view->m_simulator.m_bSimulation, 0);
            ActiveDoc()->SetModifiedFlag(TRUE);
            Command(ID_FILE_SAVE);
        }
    }
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The relay's Clear Program on the run screen (main-menu line 5, Yes, OK) clears the ladder as one undo step:
// back on the ladder Edit > Undo brings the program back (I01 keyed there before), Redo clears it again.
TEST_F(LadPanelViewTest, ProgramClearedOnTheRunScreenIsOneUndoStep) {
    CLadPanel& panel = view->m_panel;
    KeyI01OnTheLadder();
    ASSERT_EQ(std::string(view->m_program.m_cells, 4), "I01-");

    Command(ID_VIEW_RUN_SCREEN);
    Numpad(1); // Back: the main menu
    for (int i = 0; i < 5; ++i)
        Numpad(2);
    Numpad(3); // OK on line 5: the clear-program page, on No
    ASSERT_EQ(panel.m_nPanelMenu, 6);
    Numpad(8); // Up: Yes
    Numpad(3); // OK: cleared
    ASSERT_EQ(std::string(view->m_program.m_cells, 4), std::string("   \0", 4));

    Command(ID_VIEW_LADDER);
    ASSERT_TRUE(Update(ID_EDIT_UNDO).m_bEnabled);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(std::string(view->m_program.m_cells, 4), "I01-") << "Undo brings the program back";
    ASSERT_TRUE(Update(ID_EDIT_REDO).m_bEnabled);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(std::string(view->m_program.m_cells, 4), std::string("   \0", 4));
}

} // namespace
} // namespace lad::test
