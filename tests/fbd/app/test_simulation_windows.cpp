// The simulation's tool windows on a running QuarnFBD, headless: what Simulator on opens for the project's model
// (the I/O status panel shows only the elements the model has; the first run opens the analog input and
// temperature panels too, later runs bring back what the user left open), and View > FBD after the Key Pad: the windows the Key Pad hid come back
// with the present values, and blocks made on the Key Pad take the live look of the run.
#include "ShellTestSupport.h"

#include "fbd/dialogs/ToolWindows.h"
#include "fbd/view/editor/EditorIds.h"

#include "platform/testing/Input.h"
#include "platform/ui/Input.h"
#include "platform/ui/WindowTable.h"

#include "common/dialogs/QuestionDlg.h"

namespace fbd::test {
namespace {

CRect WindowRect(const CWnd* p) {
    CRect rc;
    p->GetWindowRect(&rc);
    return rc;
}

bool ItemShown(const CWnd* pDlg, int nId) {
    const CWnd* p = pDlg->GetDlgItem(nId);
    return p && p->IsWindowVisible();
}

class SimulationWindowsTest : public ShellTest {
protected:
    CLorvoPCView* pView = nullptr;

    CLorvoPCDoc* pDoc() const { return pView->GetDocument(); }
    void Open(int nModel) {
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(nModel), nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
    }
    // The realign question of View > FBD answered No.
    void BackToTheSheet() {
        env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
        Command(ID_VIEW_FBD);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    }
};

// Simulator on opens the I/O status panel with every input button and output lamp, each with its name, whatever
// the model has (a click on an input the model lacks does nothing); the slider panel comes with the models that
// have analog inputs; the first run opens the analog input and temperature panels as well, whatever the model,
// since every window starts marked as shown.
TEST_F(SimulationWindowsTest, SimulatorOnShowsEveryElementAndThePanelsOfTheModel) {
    struct Case {
        int nModel;
        const char* name;
        bool bSlider;
    };
    const Case cases[] = {
        {0, "Zeph-10HR-A", false}, // six inputs, four outputs, no analog inputs
        {1, "Zeph-12HR-D", true},  // I09 and I0A double as Ai01 and Ai02
        {11, "Zeph-20HR-D", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.nModel);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(pDoc()->m_pModel->m_strName, c.name);
        Command(ID_VIEW_SIMULATOR);
        ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
        CInputStatusDlg* pIo = pView->m_pIoStatusPanel;
        ASSERT_TRUE(Shown(pIo));
        for (int k = 0; k < 12; ++k) {
            EXPECT_TRUE(ItemShown(pIo, CInputStatusDlg::kFirstI + k)) << "I" << k + 1;
            EXPECT_TRUE(ItemShown(pIo, CInputStatusDlg::kFirstI + k + CInputStatusDlg::kCaptionOffset))
                << "the name of I" << k + 1;
        }
        for (int k = 0; k < 8; ++k) {
            EXPECT_TRUE(ItemShown(pIo, CInputStatusDlg::kFirstQ + k)) << "Q" << k + 1;
            EXPECT_TRUE(ItemShown(pIo, CInputStatusDlg::kFirstQ + k + CInputStatusDlg::kCaptionOffset));
        }
        // The expansion units of every model: X01-X0C and Y01-Y0C; the keypad inputs and markers.
        EXPECT_TRUE(ItemShown(pIo, CInputStatusDlg::kFirstX + 11));
        EXPECT_TRUE(ItemShown(pIo, CInputStatusDlg::kFirstY + 11));
        EXPECT_TRUE(ItemShown(pIo, CInputStatusDlg::kFirstZ + 3));
        EXPECT_TRUE(ItemShown(pIo, CInputStatusDlg::kFirstM + 1));
        EXPECT_EQ(Shown(pView->m_pSliderPanel), c.bSlider);
        // No model of the list has Ai05-Ai08: the first run opens their panel all the same.
        EXPECT_TRUE(Shown(pView->m_pAnalogInDlg));
        EXPECT_TRUE(Shown(pView->m_pWnd34002));
        Stop();
    }
}

// The user closes the analog input and temperature panels during a run: the next run leaves them closed, and
// their commands open them again.
TEST_F(SimulationWindowsTest, LaterRunsBringBackOnlyThePanelsLeftOpen) {
    Open(3);
    if (HasFatalFailure())
        return;
    Command(ID_VIEW_SIMULATOR);
    ASSERT_TRUE(Shown(pView->m_pAnalogInDlg));
    ASSERT_TRUE(Shown(pView->m_pWnd34002));
    EXPECT_EQ(Update(34002).m_nCheck, 1);
    Command(ID_PANEL_ANALOG_INPUT);
    Command(34002);
    EXPECT_FALSE(Shown(pView->m_pAnalogInDlg));
    EXPECT_FALSE(Shown(pView->m_pWnd34002));
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    EXPECT_FALSE(Shown(pView->m_pAnalogInDlg));
    EXPECT_FALSE(Shown(pView->m_pWnd34002));
    EXPECT_EQ(Update(34002).m_nCheck, 0);
    EXPECT_TRUE(Shown(pView->m_pIoStatusPanel));
    Command(34002);
    EXPECT_TRUE(Shown(pView->m_pWnd34002));
    Command(ID_PANEL_ANALOG_INPUT);
    EXPECT_TRUE(Shown(pView->m_pAnalogInDlg));
}

// View > FBD after the Key Pad while simulating: the I/O status panel and the slider panel come back with the
// values of now, blocks and links made meanwhile take the simulation's live look, and the newest step of the
// undo history holds no live links.
TEST_F(SimulationWindowsTest, FbdAfterKeyPadBringsBackThePanelsAndTheLiveLook) {
    Open(3);
    if (HasFatalFailure())
        return;
    CFbdProgram& program = pView->m_program;
    Command(ID_VIEW_SIMULATOR);
    ASSERT_TRUE(Shown(pView->m_pIoStatusPanel));
    ASSERT_TRUE(Shown(pView->m_pSliderPanel));
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    EXPECT_FALSE(Shown(pView->m_pIoStatusPanel));
    EXPECT_FALSE(Shown(pView->m_pSliderPanel));

    // On the Key Pad: the analog stepper moved Ai02 on, an input was switched, a block and a link were made.
    program.m_analogValues[2] = 6.25f;
    program.m_ioState.I[1] = 1;
    CItemBase* pMade = pView->m_editor.CreateBlockByType(8);
    ASSERT_NE(pMade, nullptr);
    pMade->m_nType = 8;
    pMade->m_strSymbol = "M07";
    pMade->m_ptPos = CPoint(400, 100);
    pView->m_editor.AppendBlock(pMade);
    pView->m_panel.m_bKeypadEdited = 1;

    BackToTheSheet();
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 0);
    ASSERT_TRUE(Shown(pView->m_pIoStatusPanel));
    EXPECT_EQ(pView->m_pIoStatusPanel->IsDlgButtonChecked(CInputStatusDlg::kFirstI + 1), (UINT)BST_CHECKED);
    ASSERT_TRUE(Shown(pView->m_pSliderPanel));
    EXPECT_FLOAT_EQ(pView->m_pSliderPanel->m_fValue[1], 6.25f);
    CString strValue;
    pView->m_pSliderPanel->GetDlgItemText(CSimAnalogDlg::kFirstEdit + 1, strValue);
    EXPECT_EQ(strValue, "6.25");
    EXPECT_EQ(pMade->m_bSimulating, 1);
    EXPECT_EQ(pMade->m_bMonitoring, 0);
    for (const LinkRecord& l : program.m_linkTable.m_links)
        EXPECT_EQ(l.m_bSimulating, 1);
    ASSERT_FALSE(pView->m_editor.m_undo.entries.empty());
    for (const LinkRecord& l : pView->m_editor.m_undo.entries.back().m_linkTable.m_links)
        EXPECT_EQ(l.m_bSimulating | l.m_bMonitoring, 0) << l.m_strFrom.GetString() << "-" << l.m_strTo.GetString();
}

// Simulator on in Key Pad mode makes the I/O status panel hidden, and a window made hidden has no place of
// its own: View > FBD shows it at its first position (2, client top 200); the user drags it, closes it with
// its command and opens it again: it comes back at (2, 200), not where it was dragged. Shown by the command,
// it has a place: dragged and closed again, it reopens there.
TEST_F(SimulationWindowsTest, APanelMadeHiddenInKeyPadModeReopensAtItsFirstPosition) {
    Open(3);
    if (HasFatalFailure())
        return;
    Command(ID_VIEW_KEYPAD); // an empty program is complete: the Key Pad opens
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    CInputStatusDlg* pIo = pView->m_pIoStatusPanel;
    ASSERT_NE(pIo->GetSafeHwnd(), nullptr);
    ASSERT_FALSE(pIo->IsWindowVisible());
    BackToTheSheet();
    ASSERT_TRUE(Shown(pIo));
    const CRect first = WindowRect(pIo);
    EXPECT_EQ(first.TopLeft(), CPoint(2, 200));

    pIo->MoveWindow(340, 260, first.Width(), first.Height()); // dragged
    Command(ID_PANEL_IO_STATUS);
    ASSERT_EQ(pIo->GetSafeHwnd(), nullptr);
    Command(ID_PANEL_IO_STATUS);
    ASSERT_TRUE(Shown(pIo));
    EXPECT_EQ(WindowRect(pIo).TopLeft(), CPoint(2, 200));

    pIo->MoveWindow(340, 260, first.Width(), first.Height());
    Command(ID_PANEL_IO_STATUS);
    Command(ID_PANEL_IO_STATUS);
    ASSERT_TRUE(Shown(pIo));
    EXPECT_EQ(WindowRect(pIo).TopLeft(), CPoint(340, 260));
    Command(ID_VIEW_SIMULATOR);
}

// While monitoring the blocks made on the Key Pad take the monitor's look.
TEST_F(SimulationWindowsTest, FbdAfterKeyPadGivesTheMonitorLook) {
    Open(3);
    if (HasFatalFailure())
        return;
    for (int monitoring : {1}) {
        Command(ID_VIEW_KEYPAD);
        ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
        pView->m_session.m_bMonitoring = monitoring;
        CItemBase* pMade = pView->m_editor.CreateBlockByType(8);
        pMade->m_nType = 8;
        pMade->m_strSymbol = monitoring ? "M08" : "M09";
        pMade->m_ptPos = CPoint(400, monitoring ? 100 : 300);
        pView->m_editor.AppendBlock(pMade);
        BackToTheSheet();
        pView->m_session.m_bMonitoring = 0;
        EXPECT_EQ(pMade->m_bMonitoring, monitoring);
        EXPECT_EQ(pMade->m_bSimulating, 0);
    }
}

// Two projects: the tool windows of a simulating project hide while the other project's window is active,
// and come back, where they were, when its own window is active again.
TEST_F(SimulationWindowsTest, AnotherProjectsWindowHidesTheToolWindowsUntilTheirOwnIsActiveAgain) {
    Open(3);
    if (HasFatalFailure())
        return;
    CLorvoPCView* pSecond = pView;
    // File New is greyed while a project simulates: the first project is the one made second.
    ASSERT_NE(NewProject(1), nullptr);
    pView = ActiveView();
    ASSERT_NE(pView, pSecond);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    CWnd* const windows[] = {pView->m_pIoStatusPanel, pView->m_pSliderPanel, pView->m_pAnalogInDlg,
                             pView->m_pWnd34002};
    std::vector<CRect> places;
    for (CWnd* p : windows) {
        ASSERT_TRUE(Shown(p));
        places.push_back(WindowRect(p));
    }

    // Ctrl+F6 in the project window: the next project window.
    auto nextWindow = [&] {
        ActiveView()->SetFocus();
        env.Pump();
        platform::test::PressKey(VK_F6, platform::test::kCtrl);
        env.Pump();
    };
    nextWindow();
    ASSERT_EQ(ActiveView(), pSecond);
    for (CWnd* p : windows) {
        EXPECT_NE(p->GetSafeHwnd(), nullptr) << "hidden, not closed";
        EXPECT_FALSE(Shown(p));
    }

    // And back to the simulating project.
    nextWindow();
    ASSERT_EQ(ActiveView(), pView);
    for (size_t i = 0; i < std::size(windows); ++i) {
        EXPECT_TRUE(Shown(windows[i])) << i;
        EXPECT_EQ(WindowRect(windows[i]), places[i]) << i;
    }

    // Away again: hidden again.
    nextWindow();
    ASSERT_EQ(ActiveView(), pSecond);
    for (CWnd* p : windows)
        EXPECT_FALSE(Shown(p));
}

// The Minimize button of the maximised project window (on the menu bar) hides the simulation's tool windows
// but the slider panel; Restore shows the I/O status panel again, not the analog input and temperature panels.
// Each system command names the project's model in pane 4.
TEST_F(SimulationWindowsTest, MinimizeHidesTheToolWindowsAndRestoreBringsBackThePanelOnly) {
    Open(1);
    if (HasFatalFailure())
        return;
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    ASSERT_TRUE(Shown(pView->m_pIoStatusPanel));
    ASSERT_TRUE(Shown(pView->m_pSliderPanel));
    ASSERT_TRUE(Shown(pView->m_pAnalogInDlg));
    ASSERT_TRUE(Shown(pView->m_pWnd34002));
    const HWND hFrame = Frame()->GetSafeHwnd();
    auto clickButton = [&](UINT nPart) {
        RECT r{};
        ASSERT_TRUE(platform::ui::MenuBarChildPartRect(hFrame, nPart, &r));
        const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        platform::InjectButton(0, true, p);
        platform::InjectButton(0, false, p);
        env.Pump();
    };
    Frame()->m_wndStatusBar.SetPaneText(4, "");
    clickButton(SC_MINIMIZE);
    EXPECT_FALSE(Shown(pView->m_pIoStatusPanel));
    EXPECT_FALSE(Shown(pView->m_pAnalogInDlg));
    EXPECT_FALSE(Shown(pView->m_pWnd34002));
    EXPECT_TRUE(Shown(pView->m_pSliderPanel)) << "the slider panel is not in the minimise list";
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(4), " Model:Zeph-12HR-D");

    // The minimised project window restored through its system command.
    pView->GetParentFrame()->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    env.Pump();
    EXPECT_TRUE(Shown(pView->m_pIoStatusPanel));
    EXPECT_FALSE(Shown(pView->m_pAnalogInDlg));
    EXPECT_FALSE(Shown(pView->m_pWnd34002));
}

} // namespace
} // namespace fbd::test
