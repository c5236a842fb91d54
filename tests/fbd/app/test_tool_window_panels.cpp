// The analog slider panel and the switch panel on a running QuarnFBD, headless: typed values, the hysteresis
// of the digital state, the spins, sliders and indicators, the half panel of models with two analog inputs,
// and a slider moving an analog input far enough for a comparator to switch in simulation.
#include "ShellTestSupport.h"

#include "fbd/blocks/AnalogCompare.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/dialogs/HsiDlgs.h"
#include "fbd/dialogs/ToolWindows.h"
#include "common/dialogs/QuestionDlg.h"

#include "platform/os/MemoryMap.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/SliderCtrl.h"

namespace fbd::test {
namespace {

class SliderPanelTest : public ViewTest {
protected:
    CSimAnalogDlg* pPanel = nullptr;

    void SetUp() override {
        ViewTest::SetUp();
        if (HasFatalFailure())
            return;
        pDoc->m_nModelCode = 0x30; // four analog inputs
        pView->m_simulator.m_bSimulation = 1;
        Command(ID_PANEL_ANALOG_SLIDER);
        pPanel = pView->m_pSliderPanel;
        ASSERT_TRUE(pPanel->GetSafeHwnd() && pPanel->IsWindowVisible());
    }
    void TearDown() override {
        pView->m_simulator.m_bSimulation = 0;
        ShellTest::TearDown();
    }
    void Type(int c, const char* text) {
        pPanel->SetDlgItemText(CSimAnalogDlg::kFirstEdit + c, text);
        env.Pump();
    }
    CString EditText(int c) {
        CString s;
        pPanel->GetDlgItemText(CSimAnalogDlg::kFirstEdit + c, s);
        return s;
    }
    int SliderPos(int c) {
        return (int)pPanel->SendDlgItemMessage(CSimAnalogDlg::kFirstSlider + c, TBM_GETPOS, 0, 0);
    }
    // Whether the indicator of the id is drawn held down: its outer top-left corner in the dark shadow of a
    // sunken frame (a raised one has the highlight there).
    bool HeldDown(int nId) {
        HWND hButton = ::GetDlgItem(pPanel->m_hWnd, nId);
        EXPECT_NE(hButton, nullptr);
        const platform::Surface shot = platform::test::Snapshot(hButton);
        const COLORREF corner = platform::ColorFromPixel(shot.Pixel(0, 0));
        EXPECT_TRUE(corner == ::GetSysColor(COLOR_3DDKSHADOW) || corner == ::GetSysColor(COLOR_BTNHILIGHT))
            << std::hex << corner;
        return corner == ::GetSysColor(COLOR_3DDKSHADOW);
    }
    void Slider(int c, UINT code) {
        HWND hSlider = ::GetDlgItem(pPanel->m_hWnd, CSimAnalogDlg::kFirstSlider + c);
        pPanel->SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0), (LPARAM)hSlider);
        env.Pump();
    }
};

// Values typed in turn into channel 0, with the digital state and the view's values after each.
TEST_F(SliderPanelTest, TypedValuesFollowTheHysteresis) {
    const struct {
        const char* text;
        int hundredths;
        int on;
    } steps[] = {
        {"5.5", 550, 0},  // between the thresholds: stays off
        {"9.79", 979, 0}, // below 9.80
        {"9.80", 980, 1}, // on
        {"5.00", 500, 1}, // stays on down to 5.00
        {"4.99", 499, 0}, // off
        {"0.00", 0, 0},
    };
    for (const auto& s : steps) {
        Type(0, s.text);
        EXPECT_EQ(SliderPos(0), s.hundredths) << s.text;
        EXPECT_EQ(pPanel->m_bOn[0], s.on) << s.text;
        EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[1], s.hundredths * 0.01f) << s.text;
        EXPECT_EQ(pView->m_program.m_ioState.I[8], s.on) << s.text;
        EXPECT_EQ(HeldDown(CSimAnalogDlg::kFirstIndicator), s.on == 1) << s.text;
        EXPECT_EQ(HeldDown(CSimAnalogDlg::kFirstIndicator + 1), s.on == 0) << s.text;
    }
}

TEST_F(SliderPanelTest, PagesStepOneVoltWithinTheRangeAndIndicatorsSetTheirValues) {
    Type(1, "9.50");
    Slider(1, TB_PAGEDOWN);
    EXPECT_EQ(EditText(1), CString("9.99"));
    EXPECT_EQ(SliderPos(1), 999);
    Type(1, "0.40");
    Slider(1, TB_PAGEUP);
    EXPECT_EQ(EditText(1), CString("0.00"));

    // The on indicator of channel 2 sets 9.80 and I0B; the off one 4.99 and I0B off.
    pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(CSimAnalogDlg::kFirstIndicator + 4, BN_CLICKED), 0);
    EXPECT_EQ(EditText(2), CString("9.80"));
    EXPECT_EQ(pView->m_program.m_ioState.I[10], 1);
    pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(CSimAnalogDlg::kFirstIndicator + 5, BN_CLICKED), 0);
    EXPECT_EQ(EditText(2), CString("4.99"));
    EXPECT_EQ(pView->m_program.m_ioState.I[10], 0);
    platform::test::SaveSnapshot(pPanel->m_hWnd, QUARN_ARTEFACT_DIR "/analog-slider-panel.png");
}

// The eight indicators are owner-drawn buttons without a hover look: channel 3's on indicator clicked with
// the mouse sets 9.80 V and turns I0C on, and is then drawn held down while its off indicator stands up; the
// pointer resting on the off indicator changes neither. Its off indicator clicked sets 4.99 V and turns them
// over. The other channels keep their off indicator down.
TEST_F(SliderPanelTest, IndicatorsAreButtonsHeldDownByTheState) {
    const int on3 = CSimAnalogDlg::kFirstIndicator + 6, off3 = CSimAnalogDlg::kFirstIndicator + 7;
    for (int id = CSimAnalogDlg::kFirstIndicator; id < CSimAnalogDlg::kFirstIndicator + 8; ++id) {
        EXPECT_EQ(::GetWindowLong(::GetDlgItem(pPanel->m_hWnd, id), GWL_STYLE) & 0x1F, (LONG)BS_OWNERDRAW)
            << id;
        EXPECT_EQ(HeldDown(id), (id - CSimAnalogDlg::kFirstIndicator) % 2 == 1) << id;
    }
    auto click = [&](int id) {
        HWND hButton = ::GetDlgItem(pPanel->m_hWnd, id);
        CRect rc;
        ::GetClientRect(hButton, &rc);
        platform::test::Move(hButton, rc.CenterPoint());
        platform::test::Click(hButton, rc.CenterPoint());
        env.Pump();
    };
    click(on3);
    EXPECT_EQ(EditText(3), CString("9.80"));
    EXPECT_EQ(pView->m_program.m_ioState.I[11], 1);
    EXPECT_TRUE(HeldDown(on3));
    EXPECT_FALSE(HeldDown(off3));
    HWND hOff = ::GetDlgItem(pPanel->m_hWnd, off3);
    platform::test::Move(hOff, CPoint(5, 5));
    env.Pump();
    EXPECT_TRUE(HeldDown(on3));
    EXPECT_FALSE(HeldDown(off3));

    click(off3);
    EXPECT_EQ(EditText(3), CString("4.99"));
    EXPECT_EQ(pView->m_program.m_ioState.I[11], 0);
    EXPECT_FALSE(HeldDown(on3));
    EXPECT_TRUE(HeldDown(off3));
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(HeldDown(CSimAnalogDlg::kFirstIndicator + 2 * c)) << c;
        EXPECT_TRUE(HeldDown(CSimAnalogDlg::kFirstIndicator + 2 * c + 1)) << c;
    }
}

// A click on a channel's on indicator switches the digital input it doubles as (I0A for channel 1) and keeps
// the edge for the next scan: the value and the previous value differ although the click applies the state
// twice (the value box's change and the channel's update); the next click, off, gives the falling edge.
TEST_F(SliderPanelTest, IndicatorClickKeepsTheInputsEdgeForTheNextScan) {
    CItemBase* p = pView->m_editor.CreateBlockByType(Code(BlockType::Input));
    p->m_nType = Code(BlockType::Input);
    p->m_strSymbol = "I0A";
    pView->m_editor.AppendBlock(p);
    const struct {
        int id;
        int value, prev;
    } clicks[] = {{CSimAnalogDlg::kFirstIndicator + 2, 1, 0}, {CSimAnalogDlg::kFirstIndicator + 3, 0, 1}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.id);
        pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(c.id, BN_CLICKED), 0);
        env.Pump();
        EXPECT_EQ(pView->m_program.m_ioState.I[9], c.value);
        EXPECT_EQ(p->m_nValue, c.value);
        EXPECT_EQ(p->m_nPrevValue, c.prev) << "the edge is kept for the scan";
    }
}

// Enter in a value box and Escape are the panel's OK and Cancel: the typed value is applied, the panel hides
// (kept, as its command hides it) and its menu item unchecks; the command shows it again with the value.
TEST_F(SliderPanelTest, EnterAndEscapeHideThePanelWithTheTypedValueApplied) {
    platform::test::DialogDriver d(pPanel->m_hWnd);
    for (UINT key : {(UINT)VK_RETURN, (UINT)VK_ESCAPE}) {
        SCOPED_TRACE(key);
        Type(0, key == VK_RETURN ? "6.75" : "3.20");
        d.Focus(CSimAnalogDlg::kFirstEdit);
        d.Press(key);
        ASSERT_TRUE(pPanel->GetSafeHwnd());
        EXPECT_FALSE(pPanel->IsWindowVisible());
        EXPECT_EQ(Update(ID_PANEL_ANALOG_SLIDER).m_nCheck, 0);
        const float value = key == VK_RETURN ? 6.75f : 3.2f;
        EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[1], value);
        Command(ID_PANEL_ANALOG_SLIDER);
        EXPECT_TRUE(pPanel->IsWindowVisible());
        EXPECT_EQ(Update(ID_PANEL_ANALOG_SLIDER).m_nCheck, 1);
        EXPECT_EQ(EditText(0), CString(key == VK_RETURN ? "6.75" : "3.20"));
    }
}

// The frame's keys work while a tool window has the focus (Ctrl+K did nothing there), and the keys the
// focused box uses stay with it: Ctrl+C copies the box's text, not the diagram.
TEST_F(SliderPanelTest, FrameKeysWorkFromAToolWindowAndTheBoxKeepsItsOwnKeys) {
    Type(0, "6.75");
    platform::test::DialogDriver d(pPanel->m_hWnd);
    d.Focus(CSimAnalogDlg::kFirstEdit);
    pPanel->SendDlgItemMessage(CSimAnalogDlg::kFirstEdit, EM_SETSEL, 0, -1);
    d.Press('C', platform::test::kCtrl);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE h = ::GetClipboardData(CF_TEXT);
    const CString copied = h ? CString((const char*)::GlobalLock(h)) : CString();
    if (h)
        ::GlobalUnlock(h);
    ::CloseClipboard();
    EXPECT_EQ(copied, CString("6.75"));
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 0);

    d.Press('K', platform::test::kCtrl);
    EXPECT_EQ(pView->m_panel.m_bKeyPad, 1);
}

TEST_F(SliderPanelTest, ModelsWithTwoAnalogInputsShowTheUpperHalf) {
    CRect full;
    pPanel->GetWindowRect(&full);
    CRect client;
    pPanel->GetClientRect(&client);
    Command(ID_PANEL_ANALOG_SLIDER); // hidden
    pPanel->DestroyWindow();
    pDoc->m_nModelCode = 0x20;       // no bit 0x10
    pView->ForgetToolWindowPlaces(); // as a change of model does
    Command(ID_PANEL_ANALOG_SLIDER);
    ASSERT_TRUE(pPanel->GetSafeHwnd() && pPanel->IsWindowVisible());
    CRect half;
    pPanel->GetWindowRect(&half);
    EXPECT_EQ(half.Height(), full.Height() - client.Height() / 2);
}

// Ai01 drives a comparator "Ax >= reference" (5 V) enabled by a High block; its output lights Q01. Moving
// the slider across 5 V switches Q01 at the next scan.
TEST_F(SliderPanelTest, TheSliderSwitchesAComparatorInSimulation) {
    pView->m_simulator.m_bSimulation = 0;
    CFbdProgram& program = pView->m_program;
    auto add = [&](BlockType type, const char* symbol, CPoint pt, int mode = 0) {
        CItemBase* p = pView->m_editor.CreateBlockByType(Code(type));
        p->m_nType = Code(type);
        p->m_strSymbol = symbol;
        p->m_ptPos = pt;
        if (IsType(p->m_nType, BlockType::Comparator))
            static_cast<CAnalogCompare*>(p)->m_nMode = mode;
        p->m_nPinCount = LayoutOf(p->m_nType, mode).pins;
        pView->m_editor.AppendBlock(p);
        pView->m_editor.CreateBlockPins(p);
        return p;
    };
    add(BlockType::High, "High001", CPoint(60, 60));
    add(BlockType::AnalogInput, "Ai01", CPoint(60, 200));
    auto* cmp = static_cast<CAnalogCompare*>(add(BlockType::Comparator, "B001", CPoint(260, 120), 4));
    cmp->m_fRefValue = cmp->m_fCurRef = 5.0f;
    add(BlockType::Output, "Q01", CPoint(460, 120));
    LinkPins(program, "High001", "B001", "1");
    LinkPins(program, "Ai01", "B001", "2");
    LinkPins(program, "B001", "Q01", "1");
    program.m_linkTable.RouteAll(program.m_pinTable);

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    Type(0, "2.00");
    env.Time().Advance(400);
    EXPECT_EQ(pView->m_editor.FindBlock("Q01")->m_nValue, 0);
    // Two pages to the right: 4.00 V, still below; a third: 5.00 V, the comparator switches.
    Slider(0, TB_PAGEDOWN);
    Slider(0, TB_PAGEDOWN);
    env.Time().Advance(400);
    EXPECT_EQ(pView->m_editor.FindBlock("Q01")->m_nValue, 0);
    Slider(0, TB_PAGEDOWN);
    env.Time().Advance(400);
    EXPECT_EQ(pView->m_editor.FindBlock("Q01")->m_nValue, 1);
    EXPECT_EQ(program.m_ioState.Q[0], 1);
    Command(ID_VIEW_SIMULATOR);
}

// The switch panel: a click flips a link bit while simulating, nothing while monitoring; Enter and Escape
// leave the panel open.
TEST_F(SliderPanelTest, SwitchPanelBitsFlipOnlyWhileNotMonitoring) {
    Command(ID_PANEL_SWITCH);
    CSwitchPanelDlg* pSwitch = pView->m_pToolWnd569;
    ASSERT_TRUE(pSwitch->GetSafeHwnd() && pSwitch->IsWindowVisible());
    const WPARAM click = MAKEWPARAM(CSwitchPanelDlg::kFirstButton + 9, BN_CLICKED);
    pSwitch->SendMessage(WM_COMMAND, click, 0);
    EXPECT_EQ(pView->LinkBits().m_bState[9], 1);
    pView->m_session.m_bMonitoring = 1;
    pSwitch->SendMessage(WM_COMMAND, click, 0);
    EXPECT_EQ(pView->LinkBits().m_bState[9], 1);
    pView->m_session.m_bMonitoring = 0;
    for (WPARAM key : {(WPARAM)VK_RETURN, (WPARAM)VK_ESCAPE}) {
        MSG msg{};
        msg.hwnd = ::GetDlgItem(pSwitch->m_hWnd, CSwitchPanelDlg::kFirstButton);
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        EXPECT_TRUE(pSwitch->PreTranslateMessage(&msg));
    }
    EXPECT_TRUE(pSwitch->IsWindowVisible());
}

// The switch panel is a tool window of the main window: the main window owns it, not the view (a window made
// over the view is owned by the view's top-level window); shown again after a hide it is a new window owned
// the same way.
TEST_F(SliderPanelTest, SwitchPanelIsOwnedByTheMainWindow) {
    ASSERT_NE(AfxGetMainWnd(), nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Command(ID_PANEL_SWITCH);
        CSwitchPanelDlg* pSwitch = pView->m_pToolWnd569;
        ASSERT_TRUE(pSwitch->GetSafeHwnd() && pSwitch->IsWindowVisible());
        EXPECT_EQ(::GetWindow(pSwitch->m_hWnd, GW_OWNER), AfxGetMainWnd()->GetSafeHwnd());
        EXPECT_NE(::GetWindow(pSwitch->m_hWnd, GW_OWNER), pView->GetSafeHwnd());
        Command(ID_PANEL_SWITCH); // hidden: the window goes
        EXPECT_FALSE(pSwitch->GetSafeHwnd());
    }
}

// The switch panel follows the link bits after every scan; a refresh repaints only the buttons that changed.
TEST_F(SliderPanelTest, SwitchPanelRefreshRepaintsOnlyChangedBits) {
    Command(ID_PANEL_SWITCH);
    CSwitchPanelDlg* pSwitch = pView->m_pToolWnd569;
    ASSERT_TRUE(pSwitch->GetSafeHwnd());
    pSwitch->UpdateButtons();
    env.Pump();
    pSwitch->UpdateButtons();
    EXPECT_EQ(ChildrenAwaitingPaint(pSwitch->m_hWnd), std::vector<int>{});
    pView->LinkBits().m_bState[3] = 1;
    pSwitch->UpdateButtons();
    EXPECT_EQ(ChildrenAwaitingPaint(pSwitch->m_hWnd), std::vector<int>{CSwitchPanelDlg::kFirstButton + 3});
    CString strText;
    pSwitch->GetDlgItemText(CSwitchPanelDlg::kFirstButton + 3, strText);
    EXPECT_EQ(strText, CString("1"));
}

// The frame's keys, typed as the user types them, go on working while the simulation's tool windows hold the
// activation: Ctrl+I on the sheet of a new 12HT-D starts the simulation, which brings its tool windows up,
// the last of them active with the focus in a box; Ctrl+K there turns Key Pad on, which brings the high-speed
// input window up active; Ctrl+F from there goes back to the sheet (the realign question answered No), and
// Ctrl+K from the tool window now active turns Key Pad on again; Ctrl+I ends the simulation.
TEST_F(ViewTest, TheFramesKeysWorkWhileTheSimulationsToolWindowsAreActive) {
    using platform::test::kCtrl;
    auto activeIsToolWindow = [&] {
        const HWND hActive = ::GetActiveWindow();
        return hActive != nullptr && hActive != Frame()->GetSafeHwnd() && ::GetFocus() != nullptr &&
               ::IsChild(hActive, ::GetFocus());
    };
    platform::test::PressKey('I', kCtrl);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    EXPECT_TRUE(activeIsToolWindow()) << "a tool window came up active";
    platform::test::PressKey('K', kCtrl);
    EXPECT_EQ(pView->m_panel.m_bKeyPad, 1);
    ASSERT_TRUE(Shown(pView->m_pHsInputDlg));
    EXPECT_EQ(::GetActiveWindow(), pView->m_pHsInputDlg->GetSafeHwnd());
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    platform::test::PressKey('F', kCtrl);
    EXPECT_EQ(pView->m_panel.m_bKeyPad, 0);
    EXPECT_TRUE(activeIsToolWindow()) << "back on the sheet, a tool window active";
    platform::test::PressKey('K', kCtrl);
    EXPECT_EQ(pView->m_panel.m_bKeyPad, 1);
    platform::test::PressKey('I', kCtrl);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace fbd::test
