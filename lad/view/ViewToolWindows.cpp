// The view's input tools besides the input status and analog tools: the switch panel, the analog and
// temperature input panels and the high-speed input window, and the timed stimuli dialog. Every tool command
// follows one pattern: a shown window is put away (its place remembered, the window destroyed), a hidden one
// is shown, a missing one is made, handed its data and placed where it was last, else at its default place.
#include "lad/view/ZephLADDERView.h"

#include "common/dialogs/StimuliDlg.h"

namespace lad {

namespace {

// Steps 1 and 2 of a tool command on an existing window; false when there is none. pShown, when given, is
// the tool's entry of the shown flags.
bool ToggleExistingTool(CWnd& wnd, ToolWindowPlace& place, int* pShown) {
    if (!wnd.GetSafeHwnd())
        return false;
    if (ToolShown(wnd)) {
        wnd.GetWindowRect(&place.rc);
        wnd.DestroyWindow();
        if (pShown)
            *pShown = 0;
    } else {
        wnd.ShowWindow(SW_SHOW);
        if (pShown)
            *pShown = 1;
    }
    return true;
}

// A new tool window at its remembered rectangle, or at a default top-left corner (screen) with its own size.
void PlaceTool(CWnd& wnd, const ToolWindowPlace& place, CPoint ptDefault) {
    if (place.bPlaced) {
        wnd.MoveWindow(&place.rc);
        return;
    }
    CRect rc;
    wnd.GetWindowRect(&rc);
    wnd.MoveWindow(ptDefault.x, ptDefault.y, rc.Width(), rc.Height());
}

// A tool's window put away with the simulation or the monitor: its place remembered.
void PutAway(CWnd& wnd, ToolWindowPlace& place) {
    if (!wnd.GetSafeHwnd())
        return;
    wnd.GetWindowRect(&place.rc);
    wnd.DestroyWindow();
}

bool SwitchPanelModel(int nCode) {
    return nCode == 0x30 || nCode == 0x34 || nCode == 0x70 || nCode == 0x74;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Switch panel (32806)

void CZephLADDERView::OnSwitchPanel() {
    if (ToggleExistingTool(m_switchPanelDlg, m_placeSwitchPanel, nullptr))
        return;
    m_switchPanelDlg.m_pView = this;
    if (!m_switchPanelDlg.Create(CSwitchPanelDlg::IDD, this))
        return;
    m_switchPanelDlg.UpdateButtons();
    CRect client, rc;
    GetClientRect(&client);
    m_switchPanelDlg.GetWindowRect(&rc);
    // The first place is on the screen at x = the view's client width less the panel's width, y = 200 (the
    // view's client numbers taken as screen coordinates, as QuarnFBD places its switch panel).
    const CPoint at(client.right - rc.Width(), client.top + 200);
    PlaceTool(m_switchPanelDlg, m_placeSwitchPanel, at);
    m_switchPanelDlg.ShowWindow(SW_SHOW);
    m_placeSwitchPanel.bPlaced = 1;
}

void CZephLADDERView::OnUpdateSwitchPanel(CCmdUI* pCmdUI) {
    pCmdUI->Enable(SwitchPanelModel(SimModelCode()) && (m_simulator.m_bSimulation || m_session.m_bMonitor));
    pCmdUI->SetCheck(ToolShown(m_switchPanelDlg) ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Analog input panel (32808)

void CZephLADDERView::OnAnalogInputPanel() {
    if (ToggleExistingTool(m_analogInDlg, m_placeAnalogInput, &m_bToolWndShown[2]))
        return;
    if (!m_analogInDlg.Create(kAnalogInputPanelTemplate, this))
        return;
    CRect view, panel;
    GetWindowRect(&view);
    m_analogInDlg.GetWindowRect(&panel);
    // The first place is a screen point worked from the sizes alone (the view's window, the panel's and the
    // analog tool's), as the other tools' first places are: the view's own position does not enter it.
    CPoint at;
    if (m_nSimAnalogCreated == 1) {
        // Beside the analog tool's first place: its size from its window or its remembered rectangle.
        CRect tool = m_placeSimAnalog.rc;
        if (m_simAnalogDlg.GetSafeHwnd())
            m_simAnalogDlg.GetWindowRect(&tool);
        at = CPoint(view.Width() - tool.Width() - panel.Width(),
                    view.Height() / 2 - (view.Height() - tool.Height()) / 2);
    } else {
        at = CPoint(view.Width() - 2 * panel.Width() - 20, view.Height() - panel.Height());
    }
    PlaceTool(m_analogInDlg, m_placeAnalogInput, at);
    m_analogInDlg.ShowWindow(SW_SHOW);
    m_placeAnalogInput.bPlaced = 1;
}

void CZephLADDERView::OnUpdateAnalogInputPanel(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_simulator.m_bSimulation || m_session.m_bMonitor);
    pCmdUI->SetCheck(ToolShown(m_analogInDlg) ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------------------------
// High-speed input window (32809)

void CZephLADDERView::OnHsInputPanel() {
    if (SimModelCode() & 0x08)
        return;
    if (ToggleExistingTool(m_hsInputDlg, m_placeHsInput, &m_bToolWndShown[3]))
        return;
    m_hsInputDlg.m_pView = this;
    if (!m_hsInputDlg.Create(CHsiModeDlg::IDD, this))
        return;
    ShowHsiModes();
    PlaceTool(m_hsInputDlg, m_placeHsInput, CPoint(2, 200));
    m_hsInputDlg.ShowWindow(SW_SHOW);
    m_placeHsInput.bPlaced = 1;
}

void CZephLADDERView::OnUpdateHsInputPanel(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_simulator.m_bSimulation && !(SimModelCode() & 0x08));
    pCmdUI->SetCheck(ToolShown(m_hsInputDlg) ? 1 : 0);
}

void CZephLADDERView::ShowHsiModes() {
    GetHsiModes(m_hsInputDlg.m_nValue1, m_hsInputDlg.m_nValue2);
    m_hsInputDlg.UpdateData(FALSE);
}

void CZephLADDERView::GetHsiModes(int& nMode1, int& nMode2) {
    nMode1 = m_simulator.m_state.m_hsInputValue[0];
    nMode2 = m_simulator.m_state.m_hsInputValue[1];
}

void CZephLADDERView::SetHsiModes(int nMode1, int nMode2) {
    m_simulator.m_state.m_hsInputValue[0] = nMode1;
    m_simulator.m_state.m_hsInputValue[1] = nMode2;
}

// ---------------------------------------------------------------------------------------------------------------
// Temperature input panel (32881)

void CZephLADDERView::OnTempInputPanel() {
    if (ToggleExistingTool(m_tempInDlg, m_placeTempInput, nullptr))
        return;
    if (!m_tempInDlg.Create(kTempInputPanelTemplate, this))
        return;
    // The first place is the screen point (2, client top + 300): the view's client numbers taken as screen
    // coordinates, as for the switch panel.
    CRect client;
    GetClientRect(&client);
    PlaceTool(m_tempInDlg, m_placeTempInput, CPoint(2, client.top + 300));
    // Made outside a simulation the panel stays hidden: the next command shows it.
    if (m_simulator.m_bSimulation) {
        m_tempInDlg.ShowWindow(SW_SHOW);
        m_placeTempInput.bPlaced = 1;
    }
}

void CZephLADDERView::OnUpdateTempInputPanel(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_simulator.m_bSimulation || m_session.m_bMonitor);
    pCmdUI->SetCheck(ToolShown(m_tempInDlg) ? 1 : 0);
}

void CZephLADDERView::TemperatureChanged() {
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// While monitoring, on the ladder as on the run screen, the analog and temperature input panels that are open
// show the values the relay reported.
void CZephLADDERView::ShowPolledPanelValues() {
    if (!m_session.m_bMonitor)
        return;
    const CLadRunState& s = m_simulator.m_state;
    for (int c = 0; c < 4; ++c) {
        if (m_analogInDlg.GetSafeHwnd())
            m_analogInDlg.ShowChannelValue(c, s.m_fAnalogIn[CAnalogPanelDlgBase::kFirstInput - 1 + c]);
        if (m_tempInDlg.GetSafeHwnd())
            m_tempInDlg.ShowChannelValue(c, s.m_tempInValues[c]);
    }
}

void CZephLADDERView::PutAwayOtherTools() {
    m_bToolWndShown[0] = ToolShown(m_tempInDlg) ? 1 : 0;
    m_bToolWndShown[2] = ToolShown(m_analogInDlg) ? 1 : 0;
    m_bToolWndShown[3] = ToolShown(m_hsInputDlg) ? 1 : 0;
    PutAway(m_switchPanelDlg, m_placeSwitchPanel);
    PutAway(m_hsInputDlg, m_placeHsInput);
    PutAway(m_analogInDlg, m_placeAnalogInput);
    PutAway(m_tempInDlg, m_placeTempInput);
}

// On the run screen the high-speed input window comes back whether or not it was open.
void CZephLADDERView::BringBackOtherTools() {
    if ((m_panel.m_bRunScreen || m_bToolWndShown[3]) && !ToolShown(m_hsInputDlg))
        OnHsInputPanel();
    if (m_bToolWndShown[2] && !ToolShown(m_analogInDlg))
        OnAnalogInputPanel();
    if (m_bToolWndShown[0] && !ToolShown(m_tempInDlg))
        OnTempInputPanel();
}

// ---------------------------------------------------------------------------------------------------------------
// Element value list (32774, row buttons)

void CZephLADDERView::ShowElemList(int nKind) {
    if (m_elemListDlg.GetSafeHwnd()) {
        if (ToolShown(m_elemListDlg)) {
            m_elemListDlg.ShowWindow(SW_HIDE);
            return;
        }
    } else if (!m_elemListDlg.Create(kElemListTemplate, this)) {
        return;
    }
    m_elemListDlg.m_nKind = nKind;
    m_elemListDlg.Refill();
    m_elemListDlg.ShowWindow(SW_SHOW);
}

void CZephLADDERView::GetCellTexts(bool& bOperands, bool& bComments) {
    bOperands = m_editor.m_bShowOperands != 0;
    bComments = m_editor.m_bShowNotes != 0;
}

void CZephLADDERView::SetCellTexts(bool bOperands, bool bComments) {
    m_editor.m_bShowOperands = bOperands ? 1 : 0;
    m_editor.m_bShowNotes = bComments ? 1 : 0;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// ---------------------------------------------------------------------------------------------------------------
// Timed stimuli (32859)

void CZephLADDERView::OnSimStimuli() {
    CTreeTabDlg dlg(this);
    dlg.m_records = m_program.m_timedStimuli;
    if (dlg.DoModal() != IDOK)
        return;
    if (dlg.m_records != m_program.m_timedStimuli) {
        m_program.m_timedStimuli = dlg.m_records;
        SetModified();
    }
}

void CZephLADDERView::OnUpdateNotMonitor(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_session.m_bMonitor);
}

} // namespace lad
