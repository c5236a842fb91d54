// The view's commands for panels, modes and status on a running QuarnFBD, headless: the tool windows opened,
// closed and reopened where they were, their first positions, pause of a simulation on the virtual clock,
// models without a high-speed counter, Ctrl as the release of Z01-Z04, the palettes, the panes and bars on
// activation, and the update handlers of the mode-bound commands. Simulation itself is not there: the tests
// set the view's mode flags as the simulator would.
#include "ShellTestSupport.h"

#include "fbd/blocks/Timer.h"
#include "fbd/dialogs/HsiDlgs.h"
#include "fbd/dialogs/SetIdDlg.h"
#include "common/dialogs/RtcDlg.h"
#include "fbd/dialogs/ToolWindows.h"
#include "fbd/view/editor/EditorIds.h"

#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>

namespace fbd::test {
namespace {

CRect CommandWindowRect(const CWnd* p) {
    CRect rc;
    p->GetWindowRect(&rc);
    return rc;
}

class ViewCommandsTest : public ViewTest {
protected:
    std::vector<std::pair<UINT, UINT>> ViewTimers() const {
        std::vector<std::pair<UINT, UINT>> timers;
        for (const auto& t : platform::GetTimers(pView->GetSafeHwnd()))
            timers.emplace_back((UINT)t.id, t.period);
        std::sort(timers.begin(), timers.end());
        return timers;
    }

    CItemBase* AddBlock(int nType, const char* pszSymbol, int nValue = 0) {
        CItemBase* p = pView->m_editor.CreateBlockByType(nType);
        EXPECT_NE(p, nullptr);
        p->m_nType = nType;
        p->m_strSymbol = pszSymbol;
        p->m_nValue = nValue;
        pView->m_editor.AppendBlock(p);
        return p;
    }

    CString Pane(int n) const { return Frame()->m_wndStatusBar.GetPaneText(n); }
};

TEST_F(ViewCommandsTest, IoStatusPanelClosesAndReopensWhereItWasLast) {
    pView->m_simulator.m_bSimulation = 1;
    pView->m_program.m_ioState.I[0] = 1;
    pView->m_program.m_ioState.Q[2] = 1;
    pView->m_program.m_ioState.M[16] = 1; // M11: page 1 of the marker row
    Command(ID_PANEL_IO_STATUS);
    CInputStatusDlg* pPanel = pView->m_pIoStatusPanel;
    ASSERT_TRUE(Shown(pPanel));
    EXPECT_EQ(pPanel->m_pView, static_cast<IInputPanelOwner*>(pView));
    // A new window shows the view's states.
    EXPECT_EQ(pPanel->IsDlgButtonChecked(CInputStatusDlg::kFirstI), (UINT)BST_CHECKED);
    EXPECT_EQ(pPanel->IsDlgButtonChecked(CInputStatusDlg::kFirstI + 1), (UINT)BST_UNCHECKED);
    EXPECT_EQ(pPanel->ShownState(CInputStatusDlg::kFirstQ + 2), 1) << "Q03 lit";
    EXPECT_FALSE(pPanel->GetDlgItem(CInputStatusDlg::kFirstM)->IsWindowVisible()) << "no marker 00";
    // First position: x 2, 200 below the client top; its own size.
    const CRect first = CommandWindowRect(pPanel);
    EXPECT_EQ(first.TopLeft(), CPoint(2, 200));
    EXPECT_EQ(Update(ID_PANEL_IO_STATUS).m_nCheck, 1);

    // The user moves it; the command closes it, the window is gone.
    pPanel->MoveWindow(300, 250, first.Width(), first.Height());
    Command(ID_PANEL_IO_STATUS);
    EXPECT_EQ(pPanel->GetSafeHwnd(), nullptr);
    EXPECT_EQ(Update(ID_PANEL_IO_STATUS).m_nCheck, 0);

    // The third press makes it again where it was, with the states of now.
    pView->m_program.m_ioState.I[0] = 0;
    Command(ID_PANEL_IO_STATUS);
    ASSERT_TRUE(Shown(pPanel));
    EXPECT_EQ(CommandWindowRect(pPanel), CRect(300, 250, 300 + first.Width(), 250 + first.Height()));
    EXPECT_EQ(pPanel->IsDlgButtonChecked(CInputStatusDlg::kFirstI), (UINT)BST_UNCHECKED);

    // The page combo of the markers shows page 1: M10 to M1F.
    CComboBox* pCombo = static_cast<CComboBox*>(pPanel->GetDlgItem(CInputStatusDlg::kMPageCombo));
    pCombo->SetCurSel(1);
    pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(CInputStatusDlg::kMPageCombo, CBN_SELCHANGE),
                        (LPARAM)pCombo->GetSafeHwnd());
    EXPECT_EQ(pPanel->m_nMPage, 1);
    EXPECT_TRUE(pPanel->GetDlgItem(CInputStatusDlg::kFirstM)->IsWindowVisible());
    // The pictures of the new page come with the next refresh (a scan or a poll).
    pPanel->RefreshButtons();
    EXPECT_EQ(pPanel->IsDlgButtonChecked(CInputStatusDlg::kFirstM + 1), (UINT)BST_CHECKED) << "M11";
}

TEST_F(ViewCommandsTest, AClickOnAnInputWhileSimulatingShowsOnTheIoStatusPanel) {
    CItemBase* pInput = AddBlock(2, "I03");
    pInput->m_ptPos = CPoint(200, 100);
    AddBlock(8, "M05")->m_ptPos = CPoint(200, 300);
    pView->m_simulator.m_bSimulation = 1;
    Command(ID_PANEL_IO_STATUS);
    CInputStatusDlg* pPanel = pView->m_pIoStatusPanel;
    ASSERT_TRUE(Shown(pPanel));
    EXPECT_EQ(pPanel->IsDlgButtonChecked(CInputStatusDlg::kFirstI + 2), (UINT)BST_UNCHECKED);
    pView->m_editor.ReleaseWhileRunning(CPoint(220, 120));
    EXPECT_EQ(pView->m_program.m_ioState.I[2], 1);
    EXPECT_EQ(pPanel->IsDlgButtonChecked(CInputStatusDlg::kFirstI + 2), (UINT)BST_CHECKED);
    pView->m_editor.ReleaseWhileRunning(CPoint(220, 320));
    EXPECT_EQ(pView->m_program.m_ioState.M[4], 1);
    EXPECT_EQ(pPanel->IsDlgButtonChecked(CInputStatusDlg::kFirstM + 5), (UINT)BST_CHECKED);
    pView->m_editor.ReleaseWhileRunning(CPoint(220, 120));
    EXPECT_EQ(pView->m_program.m_ioState.I[2], 0);
    EXPECT_EQ(pPanel->IsDlgButtonChecked(CInputStatusDlg::kFirstI + 2), (UINT)BST_UNCHECKED);
}

// A click on input I0A of the sheet while the simulator runs with the analog slider panel open: the input
// comes on and the panel's channel 2 (I0A doubles as that analog channel) goes to 9.80 V, shown on; the next
// click sets 4.99 V and off. The I/O status panel follows; nothing of it is an edit.
TEST_F(ViewCommandsTest, AClickOnI0AWhileSimulatingDrivesTheSliderPanel) {
    CItemBase* pInput = AddBlock(2, "I0A");
    pView->m_editor.CreateBlockPins(pInput);
    pView->GetDocument()->SetModifiedFlag(FALSE);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    if (!Shown(pView->m_pSliderPanel))
        Command(ID_PANEL_ANALOG_SLIDER);
    CSimAnalogDlg* pSlider = pView->m_pSliderPanel;
    ASSERT_TRUE(Shown(pSlider));
    if (!Shown(pView->m_pIoStatusPanel))
        Command(ID_PANEL_IO_STATUS);
    CInputStatusDlg* pPanel = pView->m_pIoStatusPanel;
    ASSERT_TRUE(Shown(pPanel));
    // The block stands where no tool window covers the sheet, so the click reaches the view.
    const HWND hView = pView->GetSafeHwnd();
    CPoint c(-1, -1);
    for (int y = 0; y < 600 && c.x < 0; y += 60)
        for (int x = 0; x < 1000 && c.x < 0; x += 60) {
            POINT screen = ClientOf(*pView, CPoint(x + 30, y + 30));
            ::ClientToScreen(hView, &screen);
            if (::WindowFromPoint(screen) == hView) {
                pInput->m_ptPos = CPoint(x, y);
                c = ClientOf(*pView, CPoint(x + 30, y + 30));
            }
        }
    ASSERT_GE(c.x, 0) << "the tool windows cover the whole sheet";
    pView->m_editor.AlignPinsOfBlock(pInput);
    CString strValue;

    platform::test::Move(hView, c);
    platform::test::Click(hView, c);
    EXPECT_EQ(pInput->m_nValue, 1);
    EXPECT_EQ(pView->m_program.m_ioState.I[9], 1);
    pSlider->GetDlgItemText(CSimAnalogDlg::kFirstEdit + 1, strValue);
    EXPECT_EQ(strValue, "9.80");
    EXPECT_EQ(pSlider->m_bOn[1], 1);
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[2], 9.8f);
    EXPECT_EQ(pPanel->IsDlgButtonChecked(CInputStatusDlg::kFirstI + 9), (UINT)BST_CHECKED);

    platform::test::Click(hView, c);
    EXPECT_EQ(pInput->m_nValue, 0);
    EXPECT_EQ(pView->m_program.m_ioState.I[9], 0);
    pSlider->GetDlgItemText(CSimAnalogDlg::kFirstEdit + 1, strValue);
    EXPECT_EQ(strValue, "4.99");
    EXPECT_EQ(pSlider->m_bOn[1], 0);
    EXPECT_EQ(pPanel->IsDlgButtonChecked(CInputStatusDlg::kFirstI + 9), (UINT)BST_UNCHECKED);
    EXPECT_FALSE(pView->GetDocument()->IsModified());
}

TEST_F(ViewCommandsTest, InKeypadModeTheIoStatusPanelIsGreyedAndMadeHidden) {
    pView->m_simulator.m_bSimulation = 1;
    EXPECT_TRUE(Update(ID_PANEL_IO_STATUS).m_bEnabled);
    pView->m_panel.m_bKeyPad = 1;
    EXPECT_FALSE(Update(ID_PANEL_IO_STATUS).m_bEnabled);
    // Reached by code (the simulator reopens it), the window is made and placed but stays hidden.
    pView->OnIoStatusPanel();
    CInputStatusDlg* pPanel = pView->m_pIoStatusPanel;
    ASSERT_NE(pPanel->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(pPanel->IsWindowVisible());
    EXPECT_EQ(CommandWindowRect(pPanel).TopLeft(), CPoint(2, 200));
    EXPECT_EQ(pView->m_bIoStatusPanelPlaced, 0) << "a window made hidden has no place noted";
    // Hidden, the next call shows it.
    pView->OnIoStatusPanel();
    EXPECT_TRUE(Shown(pPanel));
}

TEST_F(ViewCommandsTest, PauseStopsAndRestartsTheSimulationTimers) {
    // Without a simulation the command is greyed and does nothing.
    EXPECT_FALSE(Update(ID_SIM_PAUSE).m_bEnabled);
    pView->OnToggleRefresh();
    EXPECT_EQ(pView->m_simulator.m_bRefresh, 0);

    pView->m_simulator.m_bSimulation = 1;
    pView->SetTimer(kTimerSimScan, 400, nullptr);
    pView->SetTimer(kTimerSimTimers, 400, nullptr);
    pView->SetTimer(kTimerSimCounters, 500, nullptr);
    EXPECT_TRUE(Update(ID_SIM_PAUSE).m_bEnabled);
    Command(ID_SIM_PAUSE);
    EXPECT_EQ(pView->m_simulator.m_bRefresh, 1);
    EXPECT_EQ(Update(ID_SIM_PAUSE).m_nCheck, 1);
    EXPECT_EQ(ViewTimers(), (std::vector<std::pair<UINT, UINT>>{{kTimerSimCounters, 500}}));
    // Paused, the clock runs on and the scan timers stay off.
    env.Time().Advance(2000);
    EXPECT_EQ(ViewTimers().size(), 1u);

    Command(ID_SIM_PAUSE);
    EXPECT_EQ(pView->m_simulator.m_bRefresh, 0);
    EXPECT_EQ(Update(ID_SIM_PAUSE).m_nCheck, 0);
    EXPECT_EQ(ViewTimers(), (std::vector<std::pair<UINT, UINT>>{
                                {kTimerSimScan, 400}, {kTimerSimTimers, 400}, {kTimerSimCounters, 500}}));
    for (UINT id : {kTimerSimScan, kTimerSimTimers, kTimerSimCounters})
        pView->KillTimer(id);
}

TEST_F(ViewCommandsTest, StopSimulationEndsItAndIsGreyedWithoutOne) {
    EXPECT_FALSE(Update(ID_SIM_STOP).m_bEnabled);
    pView->m_simulator.m_bSimulation = 1;
    pView->SetTimer(kTimerSimScan, 400, nullptr);
    const auto ui = Update(ID_SIM_STOP);
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_EQ(ui.m_nCheck, 0);
    Command(ID_SIM_STOP);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_TRUE(ViewTimers().empty());
}

TEST_F(ViewCommandsTest, ModelsWithoutAHighSpeedCounterHaveNoSliderPanelOrHsiWindow) {
    pView->m_simulator.m_bSimulation = 1;
    pDoc->m_nModelCode |= 0x08;
    for (UINT id : {2022u, 33039u})
        EXPECT_FALSE(Update(id).m_bEnabled) << id;
    // Reached by code all the same, the handlers do nothing.
    pView->OnAnalogInputPanel2022();
    pView->OnHsInputPanel();
    EXPECT_EQ(pView->m_pSliderPanel->GetSafeHwnd(), nullptr);
    EXPECT_EQ(pView->m_pHsInputDlg->GetSafeHwnd(), nullptr);
    EXPECT_EQ(pView->m_nSliderPanelCreations, 0);

    pDoc->m_nModelCode &= ~0x08;
    for (UINT id : {2022u, 33039u})
        EXPECT_TRUE(Update(id).m_bEnabled) << id;
}

TEST_F(ViewCommandsTest, FirstPositionsOfTheToolWindows) {
    pView->m_simulator.m_bSimulation = 1;
    pDoc->m_nModelCode = 0x30; // a model with the switch panel
    CRect view, client;
    pView->GetWindowRect(&view);
    pView->GetClientRect(&client);

    // Slider panel: at the right edge of the view, centred on its height.
    pView->m_program.m_analogValues[2] = 7.5f;
    pView->m_program.m_ioState.I[9] = 1;
    Command(2022);
    CSimAnalogDlg* pSlider = pView->m_pSliderPanel;
    ASSERT_TRUE(Shown(pSlider));
    const CRect s = CommandWindowRect(pSlider);
    EXPECT_EQ(s.TopLeft(),
              CPoint(view.Width() - s.Width(), view.Height() / 2 - (view.Height() - s.Height()) / 2));
    EXPECT_EQ(pView->m_nSliderPanelCreations, 1);
    EXPECT_FLOAT_EQ(pSlider->m_fValue[1], 7.5f) << "channel 1 is Ai02";
    EXPECT_EQ(pSlider->m_bOn[1], 1) << "and I0A";
    EXPECT_TRUE(pSlider->OnIndicator(1).m_bPushed) << "its ON indicator held down";

    // Analog input dialog: beside the slider panel, which was made exactly once.
    Command(ID_PANEL_ANALOG_INPUT);
    CAnalogInputPanelDlg* pAnalog = pView->m_pAnalogInDlg;
    ASSERT_TRUE(Shown(pAnalog));
    const CRect a = CommandWindowRect(pAnalog);
    EXPECT_EQ(a.TopLeft(), CPoint(view.Width() - s.Width() - a.Width(),
                                  view.Height() / 2 - (view.Height() - s.Height()) / 2));

    // High-speed input window at (2, 200), filled with the view's two modes.
    pView->m_program.m_nHsiModes[0] = 12;
    pView->m_program.m_nHsiModes[1] = 340;
    Command(ID_PANEL_HS_INPUT);
    CHsiModeDlg* pHsi = pView->m_pHsInputDlg;
    ASSERT_TRUE(Shown(pHsi));
    EXPECT_EQ(CommandWindowRect(pHsi).TopLeft(), CPoint(2, 200));
    CString strMode;
    pHsi->GetDlgItemText(CHsiModeDlg::kValue2Edit, strMode);
    EXPECT_EQ(strMode, "340");

    // Switch panel: at the client's right edge, 200 down; its buttons show the view's link bits.
    pView->LinkBits().m_bState[5] = 1;
    Command(ID_PANEL_SWITCH);
    CSwitchPanelDlg* pSwitch = pView->m_pToolWnd569;
    ASSERT_TRUE(Shown(pSwitch));
    const CRect w = CommandWindowRect(pSwitch);
    EXPECT_EQ(w.TopLeft(), CPoint(client.right - w.Width(), client.top + 200));
    CString strBit;
    pSwitch->GetDlgItemText(CSwitchPanelDlg::kFirstButton + 5, strBit);
    EXPECT_EQ(strBit, "1");
    pSwitch->GetDlgItemText(CSwitchPanelDlg::kFirstButton + 6, strBit);
    EXPECT_EQ(strBit, "0");
    // A click on a bit flips it in the panel and in the view's table.
    pSwitch->SendMessage(WM_COMMAND, MAKEWPARAM(CSwitchPanelDlg::kFirstButton + 6, BN_CLICKED), 0);
    EXPECT_EQ(pView->LinkBits().m_bState[6], 1);
    pSwitch->GetDlgItemText(CSwitchPanelDlg::kFirstButton + 6, strBit);
    EXPECT_EQ(strBit, "1");

    // The high-speed input window's Set button gives its modes to the view.
    pHsi->SetDlgItemText(CHsiModeDlg::kValue1Edit, "999");
    pHsi->SendMessage(WM_COMMAND, MAKEWPARAM(CHsiModeDlg::kApplyButton, BN_CLICKED), 0);
    EXPECT_EQ(pView->m_program.m_nHsiModes[0], 999);
    EXPECT_EQ(pView->m_program.m_nHsiModes[1], 340);
}

TEST_F(ViewCommandsTest, TheAnalogInputDialogGoesBottomRightWhenNoSliderPanelWasMade) {
    pView->m_simulator.m_bSimulation = 1;
    CRect view;
    pView->GetWindowRect(&view);
    Command(ID_PANEL_ANALOG_INPUT);
    const CRect a = CommandWindowRect(pView->m_pAnalogInDlg);
    EXPECT_EQ(a.TopLeft(), CPoint(view.Width() - 2 * a.Width() - 20, view.Height() - a.Height()));
    EXPECT_EQ(pView->m_bAnalogInDlgShown, 1);
    Command(ID_PANEL_ANALOG_INPUT);
    EXPECT_EQ(pView->m_pAnalogInDlg->GetSafeHwnd(), nullptr);
    EXPECT_EQ(pView->m_bAnalogInDlgShown, 0);
}

TEST_F(ViewCommandsTest, TheSliderPanelHidesAndKeepsItsChannels) {
    pView->m_simulator.m_bSimulation = 1;
    Command(2022);
    CSimAnalogDlg* pSlider = pView->m_pSliderPanel;
    ASSERT_TRUE(Shown(pSlider));
    Command(ID_PANEL_ANALOG_SLIDER);
    ASSERT_NE(pSlider->GetSafeHwnd(), nullptr) << "hidden, not destroyed";
    EXPECT_FALSE(pSlider->IsWindowVisible());
    EXPECT_EQ(pView->m_bSliderPanelShown, 0);
    // Shown again, its channels are refreshed from the view first.
    pView->m_program.m_analogValues[4] = 9.9f;
    Command(2022);
    EXPECT_TRUE(Shown(pSlider));
    EXPECT_EQ(pView->m_bSliderPanelShown, 1);
    EXPECT_FLOAT_EQ(pSlider->m_fValue[3], 9.9f);
    EXPECT_EQ(pView->m_nSliderPanelCreations, 1);

    // The off indicator of channel 0 sets 4.99 V and I09 off in the view, as the click toggling of I09 does.
    pView->m_program.m_ioState.I[8] = 1;
    pSlider->SendMessage(WM_COMMAND, MAKEWPARAM(CSimAnalogDlg::kFirstIndicator + 1, BN_CLICKED), 0);
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[1], 4.99f);
    EXPECT_EQ(pView->m_program.m_ioState.I[8], 0);
    CString strValue;
    pSlider->GetDlgItemText(CSimAnalogDlg::kFirstEdit, strValue);
    EXPECT_EQ(strValue, "4.99");
    EXPECT_TRUE(pView->SliderPanelOpen());
    pView->SendSliderPanelCommand(CSimAnalogDlg::kFirstIndicator + 6);
    EXPECT_FLOAT_EQ(pView->m_program.m_analogValues[4], 9.8f);
    EXPECT_EQ(pView->m_program.m_ioState.I[11], 1);
}

TEST_F(ViewCommandsTest, CtrlReleasesTheKeypadInputsOnTheStatusScreen) {
    pView->m_panel.m_bKeyPad = 1;
    pView->m_panel.m_nPanelLevel = 1;
    pView->m_panel.m_nPanelPage = 0;
    // The arrow keys as inputs, ticked or cleared in Online > Set ID.
    auto setZKeys = [&](int bOn) {
        env.Respond().Expect(CSetIdDlg::IDD, [bOn](platform::test::DialogDriver& d) {
            if (d.Checked(CSetIdDlg::kZKeysCheck) != (bOn ? BST_CHECKED : BST_UNCHECKED))
                d.Click(CSetIdDlg::kZKeysCheck);
            d.Ok();
        });
        Command(ID_ONLINE_SET_ID);
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(pView->m_program.m_sysSettings[6], bOn);
    };
    setZKeys(1);
    CItemBase* z[4];
    for (int n = 1; n <= 4; ++n) {
        CString strName;
        strName.Format("Z0%d", n);
        z[n - 1] = AddBlock(32, strName, 1);
    }
    SwitchMarksOf(z[2])->m_bForced = 1; // driven by a data link: a key does not change it
    auto keyDown = [&] { pView->SendMessage(WM_KEYDOWN, VK_CONTROL, 0); };
    auto keyUp = [&] { pView->SendMessage(WM_KEYUP, VK_CONTROL, 0); };

    // Ctrl goes down with no Z key held; keys are pressed meanwhile; Ctrl up releases them all.
    keyDown();
    EXPECT_EQ(pView->m_bCtrlDown, 1);
    for (int& k : pView->m_bZKey)
        k = 1;
    keyUp();
    EXPECT_EQ(pView->m_bCtrlDown, 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pView->m_bZKey[i], 0);
        EXPECT_EQ(pView->m_program.m_ioState.Z[i], 0) << "one table";
        if (i == 2) {
            EXPECT_EQ(z[i]->m_nValue, 1);
            EXPECT_EQ(SwitchMarksOf(z[i])->m_bJustSet, 0);
        } else {
            EXPECT_EQ(z[i]->m_nValue, 0);
            EXPECT_EQ(z[i]->m_nPrevValue, 1);
            EXPECT_EQ(SwitchMarksOf(z[i])->m_bJustSet, 1);
        }
    }

    // A Z key held when Ctrl goes down: the release does nothing.
    for (CItemBase* p : z) {
        p->m_nValue = 1;
        SwitchMarksOf(p)->m_bJustSet = 0;
    }
    pView->m_bZKey[1] = 1;
    keyDown();
    EXPECT_EQ(pView->m_bCtrlDown, 0);
    keyUp();
    EXPECT_EQ(pView->m_bZKey[1], 1);
    for (CItemBase* p : z)
        EXPECT_EQ(p->m_nValue, 1);

    // Off the status screen, or with the key-input setting off, Ctrl is only a key.
    struct Case {
        const char* what;
        int nPage, bKeyInput, bMonitoring, bKeyPad;
    } cases[] = {{"another page", 1, 1, 0, 1},
                 {"key input off", 0, 0, 0, 1},
                 {"monitoring", 0, 1, 1, 1},
                 {"sheet", 0, 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pView->m_bZKey[1] = 0;
        pView->m_session.m_bMonitoring = 0; // Set ID is not offered while monitoring
        setZKeys(c.bKeyInput);
        pView->m_panel.m_nPanelPage = c.nPage;
        pView->m_session.m_bMonitoring = c.bMonitoring;
        pView->m_panel.m_bKeyPad = c.bKeyPad;
        keyDown();
        EXPECT_EQ(pView->m_bCtrlDown, 0);
        pView->m_bZKey[1] = 1;
        keyUp();
        EXPECT_EQ(pView->m_bZKey[1], 1);
    }
    pView->m_session.m_bMonitoring = 0;
    pView->m_panel.m_bKeyPad = 0;
}

TEST_F(ViewCommandsTest, TheFreeBlockPaneCountsFromTheLimitOnActivation) {
    for (int i = 1; i <= 10; ++i) {
        CString strName;
        strName.Format("B%03d", i);
        AddBlock(24, strName);
    }
    AddBlock(2, "I01"); // operands take no block number
    // Another project comes forward, then this one again.
    ASSERT_NE(NewProject(3), nullptr);
    EXPECT_EQ(Pane(6), "260");
    Frame()->MDIActivate(pView->GetParentFrame());
    env.Pump();
    ASSERT_EQ(ActiveView(), pView);
    EXPECT_EQ(Pane(6), "250");
}

TEST_F(ViewCommandsTest, ActivationWritesThePanesAndSetsTheBarsByMode) {
    CMainFrame* pFrame = Frame();
    auto activate = [&] { pView->OnActivateView(TRUE, pView, pView); };
    pView->m_simulator.m_bSimulation = 1;
    activate();
    EXPECT_EQ(Pane(1).Right(3), "*.*");
    EXPECT_EQ(Pane(2).Right(3), "Run");
    EXPECT_EQ(Pane(3), "  OFFLINE");
    EXPECT_EQ(Pane(4), " Model:" + pDoc->m_pModel->m_strName);
    EXPECT_EQ(Pane(0), "") << "a new project has no file yet";

    pView->m_simulator.m_bSimulation = 0;
    pView->m_session.m_bLinked = 1;
    pView->m_session.m_strFirmwareText = "3.1";
    activate();
    EXPECT_EQ(Pane(1).Right(3), "3.1");
    EXPECT_EQ(Pane(2).Right(4), "Stop");
    EXPECT_EQ(Pane(3), "  ONLINE") << "the pane puts its own space before the text";
    pView->m_session.m_bLinked = 0;

    // Keypad mode: the editing bar and the palettes go; back on the sheet the editing bar returns.
    Command(ID_PALETTE_ALL);
    ASSERT_TRUE(BarVisible(pFrame->m_wndConstPalette));
    pView->m_panel.m_bKeyPad = 1;
    activate();
    EXPECT_EQ(pFrame->m_bShowToolBar133, 0);
    EXPECT_FALSE(BarVisible(pFrame->m_wndToolBar133));
    EXPECT_FALSE(BarVisible(pFrame->m_wndConstPalette));
    EXPECT_FALSE(BarVisible(pFrame->m_wndLogicPalette));
    EXPECT_FALSE(BarVisible(pFrame->m_wndFuncPalette));
    pView->m_panel.m_bKeyPad = 0;
    pView->m_session.m_bMonitoring = 1;
    activate();
    EXPECT_FALSE(BarVisible(pFrame->m_wndToolBar133)) << "monitoring leaves the bar as it is";
    pView->m_session.m_bMonitoring = 0;
    activate();
    EXPECT_TRUE(BarVisible(pFrame->m_wndToolBar133));
}

TEST_F(ViewCommandsTest, PaletteSwitchThenLogicBlockLeavesOnlyThatPalette) {
    CMainFrame* pFrame = Frame();
    Command(ID_PALETTE_ALL);
    EXPECT_EQ(pView->m_editor.m_nPaletteShown, 1);
    EXPECT_TRUE(BarVisible(pFrame->m_wndConstPalette));
    EXPECT_TRUE(BarVisible(pFrame->m_wndLogicPalette));
    EXPECT_TRUE(BarVisible(pFrame->m_wndFuncPalette));
    EXPECT_EQ(pView->m_editor.m_nCurTool, 2) << "the Input tool";
    for (UINT id : {32870u, 32871u, 32872u})
        EXPECT_EQ(Update(id).m_nCheck, 1) << id;

    Command(ID_PALETTE_LOGIC);
    EXPECT_EQ(pView->m_editor.m_nPaletteShown, 0);
    EXPECT_FALSE(BarVisible(pFrame->m_wndConstPalette));
    EXPECT_TRUE(BarVisible(pFrame->m_wndLogicPalette));
    EXPECT_FALSE(BarVisible(pFrame->m_wndFuncPalette));
    EXPECT_EQ(pView->m_editor.m_nCurTool, 24) << "the AND tool";
    EXPECT_EQ(pView->m_editor.m_bPlacing, 1);
    EXPECT_EQ(Update(ID_PALETTE_LOGIC).m_nCheck, 1);
    EXPECT_EQ(Update(ID_PALETTE_CONSTANTS).m_nCheck, 0);
    EXPECT_EQ(Update(ID_PALETTE_FUNCTIONS).m_nCheck, 0);

    // Pressed again it goes, and Select is the tool.
    Command(ID_PALETTE_LOGIC);
    EXPECT_FALSE(BarVisible(pFrame->m_wndLogicPalette));
    EXPECT_EQ(pView->m_editor.m_nCurTool, kToolSelect);
    EXPECT_EQ(pView->m_editor.m_bPlacing, 0);
}

TEST_F(ViewCommandsTest, FunctionBlockAndConstantsPalettesToggle) {
    CMainFrame* pFrame = Frame();
    pView->m_simulator.m_bSimulation = 1;
    Command(ID_PALETTE_FUNCTIONS);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0) << "a palette ends the simulation";
    EXPECT_TRUE(BarVisible(pFrame->m_wndFuncPalette));
    EXPECT_EQ(pView->m_editor.m_nCurTool, 20) << "the Timer tool";
    EXPECT_EQ(Update(ID_PALETTE_FUNCTIONS).m_nCheck, 1);
    // Constants/Connectors takes its place.
    Command(ID_PALETTE_CONSTANTS);
    EXPECT_TRUE(BarVisible(pFrame->m_wndConstPalette));
    EXPECT_FALSE(BarVisible(pFrame->m_wndFuncPalette));
    EXPECT_EQ(pView->m_editor.m_nCurTool, 2);
    Command(ID_PALETTE_CONSTANTS);
    EXPECT_FALSE(BarVisible(pFrame->m_wndConstPalette));
    EXPECT_EQ(pView->m_editor.m_nCurTool, kToolSelect);
    // Function Block twice: shown, then hidden with Select.
    Command(ID_PALETTE_FUNCTIONS);
    Command(ID_PALETTE_FUNCTIONS);
    EXPECT_FALSE(BarVisible(pFrame->m_wndFuncPalette));
    EXPECT_EQ(pFrame->m_bFuncPalette, 0);
    EXPECT_EQ(pView->m_editor.m_nCurTool, kToolSelect);
    // From all three, Function Block keeps only its own.
    Command(ID_PALETTE_ALL);
    Command(ID_PALETTE_FUNCTIONS);
    EXPECT_TRUE(BarVisible(pFrame->m_wndFuncPalette));
    EXPECT_FALSE(BarVisible(pFrame->m_wndConstPalette));
    EXPECT_FALSE(BarVisible(pFrame->m_wndLogicPalette));
    EXPECT_EQ(pView->m_editor.m_nCurTool, 20);
    // Greyed only while monitoring with all three shown.
    pView->m_session.m_bMonitoring = 1;
    EXPECT_TRUE(Update(ID_PALETTE_CONSTANTS).m_bEnabled);
    pView->m_editor.m_nPaletteShown = 1;
    for (UINT id : {32870u, 32871u, 32872u})
        EXPECT_FALSE(Update(id).m_bEnabled) << id;
    pView->m_editor.m_nPaletteShown = 0;
    pView->m_session.m_bMonitoring = 0;
}

TEST_F(ViewCommandsTest, SetRtcEndsTheSimulationAndOpensTheClockCentred) {
    pView->m_simulator.m_bSimulation = 1;
    pView->m_pRtcDlg->m_nHour = 17;
    Command(ID_ONLINE_SET_RTC);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
    CRtcDlg* pRtc = pView->m_pRtcDlg;
    ASSERT_TRUE(Shown(pRtc));
    // Without a link the clock dialog shows the PC's clock.
    SYSTEMTIME st{};
    GetLocalTime(&st);
    CString strPcHour;
    strPcHour.Format("%d", st.wHour);
    CString strHour;
    pRtc->GetDlgItemText(1278, strHour);
    EXPECT_EQ(strHour, strPcHour);
    CRect view;
    pView->GetWindowRect(&view);
    const CRect r = CommandWindowRect(pRtc);
    EXPECT_EQ(r.TopLeft(), CPoint(view.Width() / 2 - r.Width() / 2, view.Height() / 2 - r.Height() / 3));
    // Again: the old window goes, a new one is filled from the members (the edit typed into is not kept).
    pRtc->SetDlgItemText(1278, "5");
    pRtc->MoveWindow(10, 10, r.Width(), r.Height());
    Command(ID_ONLINE_SET_RTC);
    ASSERT_TRUE(Shown(pRtc));
    pRtc->GetDlgItemText(1278, strHour);
    EXPECT_EQ(strHour, strPcHour);
    EXPECT_EQ(CommandWindowRect(pRtc).TopLeft(), r.TopLeft());
}

// 34002 hides the temperature panel when it is up and shows it when it is hidden; its check mark is the
// panel's window, and only while simulating.
TEST_F(ViewCommandsTest, Window34002TogglesThePanelAndChecksOnlyWhileSimulating) {
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    CWnd* pPanel = pView->m_pWnd34002;
    ASSERT_TRUE(Shown(pPanel)) << "a view's first run shows it";
    EXPECT_EQ(Update(34002).m_nCheck, 1);
    EXPECT_TRUE(Update(34002).m_bEnabled);
    Command(ID_PANEL_TEMP_INPUT);
    EXPECT_FALSE(Shown(pPanel));
    EXPECT_EQ(Update(34002).m_nCheck, 0);
    Command(ID_PANEL_TEMP_INPUT);
    EXPECT_TRUE(Shown(pPanel));
    EXPECT_EQ(Update(34002).m_nCheck, 1);
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_EQ(Update(34002).m_nCheck, 0);
    EXPECT_FALSE(Update(34002).m_bEnabled);
}

// The enabling rules of the update handlers, by mode.
TEST_F(ViewCommandsTest, UpdateHandlersFollowTheModes) {
    enum Mode { None = 0, Sim = 1, Mon = 2, Key = 4, Up = 8, Down = 16, Linked = 32 };
    struct Case {
        UINT id;
        int mode;
        int modelCode;
        bool enabled;
    } cases[] = {
        {ID_PANEL_ANALOG_SLIDER, Sim, 0, true},
        {ID_PANEL_ANALOG_SLIDER, Sim | Key, 0, false},
        {ID_PANEL_ANALOG_SLIDER, None, 0, false},
        {ID_PANEL_ANALOG_INPUT, Sim, 0, true},
        {ID_PANEL_ANALOG_INPUT, Mon, 0, false},
        {ID_PANEL_IO_STATUS, Mon, 0, true},
        {ID_PANEL_IO_STATUS, Sim, 0, true},
        {ID_PANEL_IO_STATUS, None, 0, false},
        {ID_PANEL_HS_INPUT, Sim | Key, 0, true},
        {ID_PANEL_HS_INPUT, Mon, 0, false},
        {ID_PANEL_SWITCH, Sim, 0x34, true},
        {ID_PANEL_SWITCH, Mon, 0x74, true},
        {ID_PANEL_SWITCH, Sim, 0x04, false},
        {ID_PANEL_SWITCH, None, 0x30, false},
        {ID_PANEL_TEMP_INPUT, Sim, 0, true},
        {ID_PANEL_TEMP_INPUT, None, 0, false},
        {ID_SIM_PAUSE, Sim, 0, true},
        {ID_SIM_STOP, None, 0, false},
        {ID_ONLINE_SET_RTC, Sim | Mon, 0, true},
        {ID_ONLINE_SET_RTC, Up, 0, false},
        {ID_ONLINE_SET_RTC, Down, 0, false},
        {ID_VIEW_SIMULATOR, None, 0, true},
        {ID_VIEW_SIMULATOR, Mon, 0, false},
        {ID_VIEW_SIMULATOR, Up, 0, false},
        {ID_ONLINE_RUN, Sim, 0, true},
        {ID_ONLINE_RUN, Mon, 0, false},
        {ID_SIM_RULES, Down, 0, false},
        {ID_ONLINE_33036, None, 0, true},
        {ID_FILE_PRINT, None, 0, true},
        {ID_FILE_PRINT, Sim, 0, false},
        {ID_FILE_PRINT_PREVIEW, Mon, 0, false},
        {ID_EDIT_SELECT_ALL, Key, 0, false},
        {ID_EDIT_SELECT_ALL, None, 0, true},
        {ID_SELECT_MODEL, None, 0, true},
        {ID_SELECT_MODEL, Linked, 0, false},
        {ID_SELECT_MODEL, Key, 0, true},
        {ID_VIEW_ZOOM_BACK, Key, 0, false},
        {ID_FILE_PAGE_FORMAT, Key, 0, false},
        {ID_EDIT_FIND, Sim, 0, true},
        {ID_ONLINE_QUIT, Sim | Mon | Key, 0, true},
        {ID_ONLINE_STOP, Up | Down, 0, true},
        {ID_EDIT_SYMBOL_TABLE, Key, 0, true},
        {AFX_ID_PREVIEW_NUMPAGE, Mon, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " mode " << c.mode);
        pView->m_simulator.m_bSimulation = (c.mode & Sim) != 0;
        pView->m_session.m_bMonitoring = (c.mode & Mon) != 0;
        pView->m_panel.m_bKeyPad = (c.mode & Key) != 0;
        pView->m_session.m_bUploading = (c.mode & Up) != 0;
        pView->m_session.m_bDownloading = (c.mode & Down) != 0;
        pView->m_session.m_bLinked = (c.mode & Linked) != 0;
        pDoc->m_nModelCode = c.modelCode;
        const auto ui = Update(c.id);
        EXPECT_TRUE(ui.m_bEnableChanged || c.enabled) << "a handler that leaves the item alone";
        EXPECT_EQ(ui.m_bEnabled != 0, c.enabled);
    }
    // Select Model in keypad mode needs the panel at its display level.
    pView->m_panel.m_bKeyPad = 1;
    pView->m_panel.m_nPanelLevel = 2;
    EXPECT_FALSE(Update(ID_SELECT_MODEL).m_bEnabled);
    pView->m_panel.m_nPanelLevel = 1;
    pView->m_panel.m_bKeyPad = pView->m_simulator.m_bSimulation = pView->m_session.m_bMonitoring =
        pView->m_session.m_bUploading = 0;
    pView->m_session.m_bDownloading = pView->m_session.m_bLinked = 0;
    // The Simulator item is checked while simulating.
    pView->m_simulator.m_bSimulation = 1;
    EXPECT_EQ(Update(ID_VIEW_SIMULATOR).m_nCheck, 1);
    pView->m_simulator.m_bSimulation = 0;
}

// The view takes its editor's commands by two id bands. Only the ids someone really takes are offered: a
// command of the bands that nobody handles yet is greyed (it used to look enabled and did nothing), while the
// editor's, the view's, the document's and the application's own commands stay enabled.
TEST_F(ViewCommandsTest, OnlyCommandsSomebodyTakesAreEnabledInTheEditorBands) {
    struct Case {
        UINT id;
        bool enabled;
        const char* what;
    };
    const Case cases[] = {
        {ID_EDIT_PROPERTIES, false, "Properties: greyed while no block is selected"},
        {ID_VIEW_MONITOR, false, "Monitor: not built yet"},
        {ID_TOOL_1KHZ_INPUT, true, "the 1 kHz input tool, enabled by the model's high-speed inputs"},
        {33199, false, "the last id of the first band: no command"},
        {57699, false, "the last id of the second band: no command"},
        {ID_VIEW_ZOOM_IN, true, "the editor's zoom, with its update rule"},
        {ID_OPTION_PANEL_MENU, true, "the editor's option word, taken without an update rule"},
        {ID_TOOL_CONNECT, true, "an editor tool"},
        {ID_PALETTE_CONSTANTS, true, "the view's own palette command"},
        {ID_FILE_SAVE, true, "the document's Save"},
        {ID_FILE_OPEN, true, "the application's Open"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Update(c.id).m_bEnabled != 0, c.enabled) << c.id << ": " << c.what;
        EXPECT_EQ(platform::QueryCommandState(Frame(), c.id).enabled != 0, c.enabled)
            << c.id << ": " << c.what;
    }
    // Properties without a selected block does nothing.
    const int blocks = pView->m_program.m_blockList.Size();
    Command(ID_EDIT_PROPERTIES);
    EXPECT_EQ(pView->m_program.m_blockList.Size(), blocks);
}

} // namespace
} // namespace fbd::test

namespace fbd::test {

// Online > Simulator runs the drawn program on the view's timers under virtual time and, switched off, gives
// the sheet back to editing with every run-time value cleared.
TEST_F(ViewCommandsTest, SimulatorRunsTheProgramOnTheViewTimers) {
    CFbdProgram& program = pView->m_program;
    CItemBase* in = AddBlock(2, "I01");
    auto* t = static_cast<CTimer*>(AddBlock(20, "B001"));
    t->m_nTimeBase1 = 2;
    t->m_fPreset1 = 1.0f;
    CItemBase* q1 = AddBlock(5, "Q01");
    CItemBase* q2 = AddBlock(5, "Q02");
    in->m_ptPos = CPoint(60, 100);
    t->m_ptPos = CPoint(260, 200);
    q1->m_ptPos = CPoint(460, 60);
    q2->m_ptPos = CPoint(460, 200);
    t->m_nPinCount = 4; // mode 0: outputs "0" and "1", inputs "1" and "2", as placing gives it
    for (CItemBase* b : {in, static_cast<CItemBase*>(t), q1, q2})
        pView->m_editor.CreateBlockPins(b);
    LinkPins(program, "I01", "Q01", "1");
    LinkPins(program, "I01", "B001", "1");
    LinkPins(program, "B001", "Q02", "1");
    program.m_linkTable.RouteAll(program.m_pinTable);

    EXPECT_TRUE(Update(ID_VIEW_SIMULATOR).m_bEnabled);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    EXPECT_EQ(ViewTimers(),
              (std::vector<std::pair<UINT, UINT>>{{kTimerSimScan, 400}, {kTimerSimTimers, 400}}));
    EXPECT_EQ(Pane(2), CString(" Status:Run"));
    EXPECT_EQ(pView->m_editor.FindBlock("I01")->m_bSimulating, 1);

    // The input switched on (as a click on the sheet does): Q01 follows at the next scan, Q02 after the
    // timer's second.
    pView->m_editor.FindBlock("I01")->m_nValue = 1;
    env.Time().Advance(400);
    EXPECT_EQ(pView->m_editor.FindBlock("Q01")->m_nValue, 1);
    EXPECT_EQ(program.m_ioState.Q[0], 1);
    EXPECT_EQ(pView->m_editor.FindBlock("Q02")->m_nValue, 0);
    env.Time().Advance(1200);
    EXPECT_EQ(pView->m_editor.FindBlock("Q02")->m_nValue, 1);
    EXPECT_FLOAT_EQ(t->m_fCurValue1, 1.0f);
    pView->UpdateWindow();
    platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), QUARN_ARTEFACT_DIR "/fbd-simulated-program.png");

    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_TRUE(ViewTimers().empty());
    EXPECT_EQ(Pane(2), CString(" Status:Stop"));
    for (const CItemBase* b : program.m_blockList.m_blocks) {
        EXPECT_EQ(b->m_nValue, 0) << b->m_strSymbol.GetString();
        EXPECT_EQ(b->m_bSimulating, 0);
    }
    EXPECT_EQ(t->m_nTicks1, 0);
    EXPECT_EQ(program.m_ioState, IoStateTables{});
    EXPECT_EQ(pView->m_editor.m_nCurTool, 0);
    // Off, the timers stay off while the clock runs.
    env.Time().Advance(2000);
    EXPECT_EQ(pView->m_editor.FindBlock("Q01")->m_nValue, 0);
}

} // namespace fbd::test
