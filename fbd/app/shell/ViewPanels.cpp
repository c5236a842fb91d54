// The view's commands for panels, modes and status: the five tool windows of simulation and monitoring
// (created on first use, then toggled, and reopened where they were last), pause and stop of the simulation,
// the relay clock dialog, the three block palettes, Ctrl as the release of the keypad inputs Z01-Z04, the
// frame's bars and panes when a view becomes active, and the update handlers of the mode-bound commands.
// Each handler is mechanical: it reads the view's mode flags and does what they allow, nothing more.
#include "fbd/app/shell/LorvoPCView.h"
#include "fbd/blocks/AnalogBlocks.h"
#include "fbd/blocks/BlockKinds.h"

#include "common/app/StatusPane.h"
#include "common/link/SerialLink.h"

#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/app/shell/MainFrame.h"
#include "fbd/app/shell/ShellIds.h"

#include "common/dialogs/RtcDlg.h"
#include "fbd/blocks/HsInputDr.h"
#include "fbd/dialogs/GainOffsetDlg.h"
#include "fbd/dialogs/HsiDlgs.h"
#include "common/dialogs/StimuliDlg.h"
#include "fbd/dialogs/ToolWindows.h"

#include <cstdlib>

namespace fbd {

namespace {

constexpr int kModelNoHighSpeed = 0x08; // models without a high-speed counter: no slider panel, no HSI window
constexpr UINT kCursorKeyHold = 760;

bool HasWindow(const CWnd* p) {
    return p != nullptr && p->GetSafeHwnd() != nullptr;
}

bool IsShown(const CWnd* p) {
    return HasWindow(p) && p->IsWindowVisible();
}

// The high-speed input block at an index of the block list, null for any other block or index.
CHSInput* HsInputAt(CFbdProgram& program, int nBlock) {
    const auto& blocks = program.m_blockList.m_blocks;
    if (nBlock < 0 || nBlock >= (int)blocks.size() || blocks[(size_t)nBlock] == nullptr)
        return nullptr;
    return dynamic_cast<CHSInput*>(blocks[(size_t)nBlock]);
}

CSize WindowSize(const CWnd* p) {
    CRect rc;
    p->GetWindowRect(&rc);
    return CSize(rc.Width(), rc.Height());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Tool windows

int CLorvoPCView::ModelCodeOfDoc() const {
    return m_editor.m_pDoc ? m_editor.m_pDoc->m_nModelCode : 0;
}

// One toggle for all five windows. A visible window is remembered and closed (the slider panel only hides,
// keeping its channels); a hidden one shows again; a missing one is created, filled, placed at its last
// rectangle or at its first position, and shown unless bShowNew is false.
void CLorvoPCView::ToggleToolWindow(CDialog* pDlg, UINT nTemplate, ToolPlace& place,
                                    const std::function<void()>& fill,
                                    const std::function<CPoint(CSize own)>& firstPos, bool bHideOnly,
                                    bool bShowNew) {
    if (IsShown(pDlg)) {
        pDlg->GetWindowRect(&place.rc);
        if (bHideOnly)
            pDlg->ShowWindow(SW_HIDE);
        else
            pDlg->DestroyWindow();
        if (place.pShown)
            *place.pShown = 0;
        return;
    }
    if (HasWindow(pDlg)) {
        if (fill && bHideOnly)
            fill();
        pDlg->ShowWindow(SW_SHOW);
        if (place.pShown)
            *place.pShown = 1;
        return;
    }
    if (!pDlg->Create(nTemplate, this))
        return;
    if (fill)
        fill();
    const CSize own = WindowSize(pDlg);
    if (*place.pPlaced) {
        pDlg->MoveWindow(&place.rc, TRUE);
    } else {
        const CPoint pt = firstPos(own);
        pDlg->MoveWindow(pt.x, pt.y, own.cx, own.cy, TRUE);
    }
    // Only a window shown here has its place noted: one made hidden (the I/O status panel behind the Key Pad)
    // opens at its first position again once it is closed, even if it was shown and moved meanwhile.
    if (bShowNew) {
        pDlg->ShowWindow(SW_SHOW);
        *place.pPlaced = 1;
    }
}

void CLorvoPCView::OnAnalogInputPanel2022() {
    if (ModelCodeOfDoc() & kModelNoHighSpeed)
        return;
    CSimAnalogDlg* pDlg = m_pSliderPanel;
    pDlg->m_pView = this;
    const bool bNew = !HasWindow(pDlg);
    // A new window applies its channels as it is made: it must make them from the view's values.
    if (bNew)
        for (int c = 0; c < 4; ++c) {
            pDlg->m_fValue[c] = m_program.m_analogValues[c + 1];
            pDlg->m_bOn[c] = m_program.m_ioState.I[8 + c] ? 1 : 0;
        }
    ToolPlace place{m_rcSliderPanel, &m_bSliderPanelPlaced, &m_bSliderPanelShown};
    const CSize view = ViewWindowSize();
    ToggleToolWindow(
        pDlg, CSimAnalogDlg::IDD, place, [this] { FillSliderPanel(); },
        [view](CSize own) { return CPoint(view.cx - own.cx, view.cy / 2 - (view.cy - own.cy) / 2); }, true,
        true);
    if (bNew && HasWindow(pDlg))
        ++m_nSliderPanelCreations;
}

// The view's values win: the slider panel takes the analog inputs' values and states, then shows them.
void CLorvoPCView::FillSliderPanel() {
    CSimAnalogDlg* pDlg = m_pSliderPanel;
    for (int c = 0; c < 4; ++c) {
        pDlg->m_fValue[c] = m_program.m_analogValues[c + 1];
        pDlg->m_bOn[c] = m_program.m_ioState.I[8 + c] ? 1 : 0;
    }
    for (int c = 0; c < 4; ++c) {
        pDlg->UpdateDigitalState(c, CSimAnalogDlg::Hundredths(pDlg->m_fValue[c]));
        pDlg->SetChannelValue(c, pDlg->m_fValue[c]);
    }
}

void CLorvoPCView::OnAnalogInputPanel() {
    m_pAnalogInDlg->m_pView = this;
    ToolPlace place{m_rcAnalogInDlg, &m_bAnalogInDlgPlaced, &m_bAnalogInDlgShown};
    const CSize view = ViewWindowSize();
    // Beside the slider panel when that was opened once; else towards the bottom right.
    CSize slider(0, 0);
    if (HasWindow(m_pSliderPanel))
        slider = WindowSize(m_pSliderPanel);
    else if (m_bSliderPanelPlaced)
        slider = CSize(m_rcSliderPanel.Width(), m_rcSliderPanel.Height());
    const int nCreations = m_nSliderPanelCreations;
    ToggleToolWindow(
        m_pAnalogInDlg, CAnalogInputPanelDlg::IDD, place, nullptr,
        [view, slider, nCreations](CSize own) {
            if (nCreations == 1)
                return CPoint(view.cx - slider.cx - own.cx, view.cy / 2 - (view.cy - slider.cy) / 2);
            return CPoint(view.cx - 2 * own.cx - 20, view.cy - own.cy);
        },
        false, true);
}

void CLorvoPCView::OnIoStatusPanel() {
    CInputStatusDlg* pDlg = m_pIoStatusPanel;
    pDlg->m_pView = static_cast<IInputPanelOwner*>(this);
    ToolPlace place{m_rcIoStatusPanel, &m_bIoStatusPanelPlaced, nullptr};
    const CRect client = ViewClientRect();
    ToggleToolWindow(
        pDlg, CInputStatusDlg::IDD, place, [pDlg] { pDlg->RefreshButtons(); },
        [client](CSize) { return CPoint(2, client.top + 200); }, false, !m_panel.m_bKeyPad);
}

void CLorvoPCView::OnHsInputPanel() {
    if (ModelCodeOfDoc() & kModelNoHighSpeed)
        return;
    CHsiModeDlg* pDlg = m_pHsInputDlg;
    pDlg->m_pView = this;
    ToolPlace place{m_rcHsInputDlg, &m_bHsInputDlgPlaced, &m_bHsInputDlgShown};
    ToggleToolWindow(
        pDlg, CHsiModeDlg::IDD, place,
        [this, pDlg] {
            GetHsiModes(pDlg->m_nValue1, pDlg->m_nValue2);
            pDlg->UpdateData(FALSE);
        },
        [](CSize) { return CPoint(2, 200); }, false, true);
}

void CLorvoPCView::OnToolWindow569() {
    CSwitchPanelDlg* pDlg = m_pToolWnd569;
    pDlg->m_pView = this;
    ToolPlace place{m_rcToolWnd, &m_bToolWndPlaced, nullptr};
    const CRect client = ViewClientRect();
    ToggleToolWindow(
        pDlg, CSwitchPanelDlg::IDD, place, [pDlg] { pDlg->UpdateButtons(); },
        [client](CSize own) { return CPoint(client.right - own.cx, client.top + 200); }, false, true);
}

// The temperature panel's window says whether it is up: its close box, Enter and Escape hide it too, so a
// flag of the command's own would fall out of step with it.
void CLorvoPCView::OnToggleWindow34002() {
    if (HasWindow(m_pWnd34002))
        m_pWnd34002->ShowWindow(IsShown(m_pWnd34002) ? SW_HIDE : SW_SHOW);
}

// The temperature panel lives with its window from the view's first showing on: hidden, at the view's left
// edge + 10 and 50 below its middle. A view shown again keeps the window it has.
void CLorvoPCView::CreateTempPanel() {
    if (m_pWnd34002 == nullptr)
        m_pWnd34002 = new CTempInputPanelDlg;
    m_pWnd34002->m_pView = this;
    if (HasWindow(m_pWnd34002) || !GetSafeHwnd())
        return;
    if (!m_pWnd34002->Create(CTempInputPanelDlg::IDD, this))
        return;
    CRect rcView;
    GetWindowRect(&rcView);
    const CSize own = WindowSize(m_pWnd34002);
    m_pWnd34002->MoveWindow(rcView.left + 10, rcView.top + rcView.Height() / 2 + 50, own.cx, own.cy, TRUE);
    m_pWnd34002->ShowWindow(SW_HIDE);
}

// The simulation stopped: all four temperatures back to 0.0, in the panel, the view and the AT blocks.
void CLorvoPCView::ResetTempPanel() {
    if (m_pWnd34002 != nullptr)
        m_pWnd34002->ResetChannels();
}

CSize CLorvoPCView::ViewWindowSize() const {
    if (!GetSafeHwnd())
        return CSize(0, 0);
    return WindowSize(this);
}

CRect CLorvoPCView::ViewClientRect() const {
    CRect rc(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&rc);
    return rc;
}

// ---------------------------------------------------------------------------------------------------------------
// The modal dialogs of the simulation menu

// The dialog writes the values into the project (and to a linked relay) and marks it; the V blocks on the
// sheet show them, and the relay panel's analog set-up page, when shown, redraws with them, keeping the glyph
// under its cursor.
void CLorvoPCView::OnSetAnalog() {
    SetAnalog(nullptr);
}

void CLorvoPCView::SetAnalog(CWnd* pOwner, bool bFromHmiEditor) {
    CSetAnalogDlg dlg(&m_session.m_settings, pOwner);
    if (dlg.DoModal() != IDOK)
        return;
    if (bFromHmiEditor && m_panel.ShowsAnalogGainPage()) {
        // The cell under the cursor gets its own glyph back, the page is drawn with the new values, and the
        // blink then alternates with what the cell now shows (a gain digit changed under the cursor too).
        m_panel.m_lcd.Put(m_panel.m_nPanelCursor, m_panel.m_nPanelCursorGlyph);
        m_panel.ShowAnalogGainPage();
        m_panel.m_nPanelCursorGlyph = m_panel.m_lcd.At(m_panel.m_nPanelCursor);
    } else if (m_panel.ShowsAnalogGainPage()) {
        const int nGlyph = m_panel.m_lcd.At(m_panel.m_nPanelCursor);
        m_panel.ShowAnalogGainPage();
        m_panel.m_lcd.Put(m_panel.m_nPanelCursor, nGlyph);
    }
    RepaintView();
}

// The rules are edited on a copy that replaces the view's list on OK; a changed list marks the project.
void CLorvoPCView::OnTreeDialog33055() {
    CTreeTabDlg dlg;
    dlg.m_records = m_program.m_stimuli;
    if (dlg.DoModal() != IDOK)
        return;
    const bool bChanged = dlg.m_records != m_program.m_stimuli;
    m_program.m_stimuli = dlg.m_records;
    if (bChanged)
        SetDocModified();
}

// ---------------------------------------------------------------------------------------------------------------
// Pause and stop of the simulation, the relay clock

void CLorvoPCView::OnToggleRefresh() {
    m_simulator.TogglePause();
}

void CLorvoPCView::OnStopSimulation33057() {
    if (m_simulator.m_bSimulation)
        OnSimulator();
}

void CLorvoPCView::OnSetRtc() {
    if (m_simulator.m_bSimulation)
        OnSimulator();
    if (HasWindow(m_pRtcDlg))
        m_pRtcDlg->DestroyWindow();
    m_pRtcDlg->SetHost(&m_session.m_settings);
    if (!m_pRtcDlg->Create(CRtcDlg::IDD, this))
        return;
    m_pRtcDlg->UpdateData(FALSE);
    const CSize view = ViewWindowSize();
    const CSize own = WindowSize(m_pRtcDlg);
    m_pRtcDlg->MoveWindow(view.cx / 2 - own.cx / 2, view.cy / 2 - own.cy / 3, own.cx, own.cy, TRUE);
    m_pRtcDlg->ShowWindow(SW_SHOW);
}

// ---------------------------------------------------------------------------------------------------------------
// Palettes: at most one shows through these commands; the palette switch (33069) shows all three.

void CLorvoPCView::ShowPalettes(BOOL bShow) {
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr)
        return;
    pFrame->m_bConstPalette = pFrame->m_bLogicPalette = pFrame->m_bFuncPalette = bShow ? 1 : 0;
    ShowPaletteFlags(pFrame);
}

// The frame takes the palettes as their flags say and lays itself out; the view, shorter or taller by the
// palettes' height, centres the sheet anew at its next paint.
void CLorvoPCView::ShowPaletteFlags(CMainFrame* pFrame) {
    pFrame->UpdateBarSet();
    pFrame->RecalcLayout();
}

// What the three palette commands share: a running simulation stops; with all three palettes out the
// command keeps this one (and ends the switch), otherwise it flips it; a shown palette arms its tool, a
// hidden one brings back the Select tool. Returns the frame (null without one) for the command's own rest.
CMainFrame* CLorvoPCView::TogglePalette(int CMainFrame::*pFlag, UINT nTool) {
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr)
        return nullptr;
    if (m_simulator.m_bSimulation)
        OnSimulator();
    if (m_editor.m_nPaletteShown)
        m_editor.m_nPaletteShown = 0;
    else
        pFrame->*pFlag = pFrame->*pFlag ? 0 : 1;
    if (pFrame->*pFlag)
        m_editor.OnToolCommand(nTool);
    else
        m_editor.OnSelectTool();
    return pFrame;
}

void CLorvoPCView::OnConstantsPalette() {
    CMainFrame* pFrame = TogglePalette(&CMainFrame::m_bConstPalette, ID_TOOL_INPUT);
    if (pFrame == nullptr)
        return;
    pFrame->m_bFuncPalette = 0;
    if (pFrame->m_bLogicPalette)
        pFrame->m_bLogicPalette = pFrame->m_bConstPalette ? 0 : 1;
    ShowPaletteFlags(pFrame);
}

void CLorvoPCView::OnLogicPalette() {
    CMainFrame* pFrame = TogglePalette(&CMainFrame::m_bLogicPalette, ID_TOOL_AND);
    if (pFrame == nullptr)
        return;
    pFrame->m_bFuncPalette = 0;
    pFrame->m_bConstPalette = 0;
    ShowPaletteFlags(pFrame);
}

void CLorvoPCView::OnFunctionBlockPalette() {
    CMainFrame* pFrame = TogglePalette(&CMainFrame::m_bFuncPalette, ID_TOOL_TIMER);
    if (pFrame == nullptr)
        return;
    pFrame->m_bConstPalette = 0;
    pFrame->m_bLogicPalette = 0;
    ShowPaletteFlags(pFrame);
}

// Greyed only while monitoring with all three palettes out; checked while they are, else by the palette.
void CLorvoPCView::OnUpdateCcPalette(CCmdUI* pCmdUI) {
    CMainFrame* pFrame = GetMainFrame();
    pCmdUI->Enable(!(m_session.m_bMonitoring && m_editor.m_nPaletteShown));
    pCmdUI->SetCheck(m_editor.m_nPaletteShown || (pFrame && IsShown(&pFrame->m_wndConstPalette)) ? 1 : 0);
}

void CLorvoPCView::OnUpdateLogicPalette(CCmdUI* pCmdUI) {
    CMainFrame* pFrame = GetMainFrame();
    pCmdUI->Enable(!(m_session.m_bMonitoring && m_editor.m_nPaletteShown));
    pCmdUI->SetCheck(m_editor.m_nPaletteShown || (pFrame && pFrame->m_bLogicPalette) ? 1 : 0);
}

void CLorvoPCView::OnUpdateFunctionPalette(CCmdUI* pCmdUI) {
    CMainFrame* pFrame = GetMainFrame();
    pCmdUI->Enable(!(m_session.m_bMonitoring && m_editor.m_nPaletteShown));
    pCmdUI->SetCheck(m_editor.m_nPaletteShown || (pFrame && IsShown(&pFrame->m_wndFuncPalette)) ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Update handlers of the mode-bound commands

void CLorvoPCView::OnUpdateAnalogInputPanel2022(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_simulator.m_bSimulation && !m_panel.m_bKeyPad &&
                   !(ModelCodeOfDoc() & kModelNoHighSpeed));
    pCmdUI->SetCheck(IsShown(m_pSliderPanel) ? 1 : 0);
}

void CLorvoPCView::OnUpdateAnalogInputPanel(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_simulator.m_bSimulation);
    pCmdUI->SetCheck(IsShown(m_pAnalogInDlg) ? 1 : 0);
}

void CLorvoPCView::OnUpdateIoStatusPanel(CCmdUI* pCmdUI) {
    pCmdUI->Enable((m_session.m_bMonitoring || m_simulator.m_bSimulation) && !m_panel.m_bKeyPad);
    pCmdUI->SetCheck(IsShown(m_pIoStatusPanel) ? 1 : 0);
}

void CLorvoPCView::OnUpdateHsInputPanel(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_simulator.m_bSimulation && !(ModelCodeOfDoc() & kModelNoHighSpeed));
    pCmdUI->SetCheck(IsShown(m_pHsInputDlg) ? 1 : 0);
}

void CLorvoPCView::OnUpdateToolWindow569(CCmdUI* pCmdUI) {
    const int code = ModelCodeOfDoc();
    const bool bSwitchModel = code == 0x30 || code == 0x34 || code == 0x70 || code == 0x74;
    pCmdUI->Enable(bSwitchModel && (m_simulator.m_bSimulation || m_session.m_bMonitoring));
    pCmdUI->SetCheck(IsShown(m_pToolWnd569) ? 1 : 0);
}

void CLorvoPCView::OnUpdateToggleWindow34002(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_simulator.m_bSimulation);
    pCmdUI->SetCheck(IsShown(m_pWnd34002) && m_simulator.m_bSimulation ? 1 : 0);
}

void CLorvoPCView::OnUpdateToggleRefresh(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_simulator.m_bSimulation);
    pCmdUI->SetCheck(m_simulator.m_bRefresh ? 1 : 0);
}

void CLorvoPCView::OnUpdateStopSimulation33057(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_simulator.m_bSimulation);
    pCmdUI->SetCheck(0);
}

void CLorvoPCView::OnUpdateSetRtc(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_session.m_bUploading && !m_session.m_bDownloading);
}

void CLorvoPCView::OnUpdateSimulator(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_session.m_bMonitoring && !m_session.m_bUploading && !m_session.m_bDownloading);
    pCmdUI->SetCheck(m_simulator.m_bSimulation ? 1 : 0);
}

void CLorvoPCView::OnUpdateNoTransfer(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_session.m_bMonitoring && !m_session.m_bUploading && !m_session.m_bDownloading);
}

void CLorvoPCView::OnUpdateEditingOnly(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_simulator.m_bSimulation && !m_session.m_bMonitoring && !m_panel.m_bKeyPad);
}

void CLorvoPCView::OnUpdateSelectModel(CCmdUI* pCmdUI) {
    pCmdUI->Enable((!m_panel.m_bKeyPad || m_panel.m_nPanelLevel == 1) && !m_session.m_bLinked);
}

void CLorvoPCView::OnUpdateNotInKeypad(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_panel.m_bKeyPad);
}

void CLorvoPCView::OnUpdateDefault(CCmdUI* pCmdUI) {}

void CLorvoPCView::OnUpdateFileCommands(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_session.m_bMonitoring && !m_simulator.m_bSimulation);
}

void CLorvoPCView::OnUpdateLinkCommands(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_session.m_bLinked && !m_session.m_bMonitoring && !m_session.m_bUploading &&
                   !m_session.m_bDownloading);
}

// ---------------------------------------------------------------------------------------------------------------
// Ctrl releases the keypad inputs Z01-Z04 on the panel's status screen, unless a Z key was held when it went
// down.

bool CLorvoPCView::CtrlReleasesZKeys(UINT nChar) const {
    return m_panel.m_nPanelPage == 0 && m_panel.m_bKeyPad && m_panel.m_nPanelLevel == 1 &&
           m_program.m_sysSettings[6] == 1 && !m_session.m_bMonitoring && nChar == VK_CONTROL;
}

void CLorvoPCView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (CtrlReleasesZKeys(nChar) && !m_bZKey[0] && !m_bZKey[1] && !m_bZKey[2] && !m_bZKey[3])
        m_bCtrlDown = 1;
    CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CLorvoPCView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (CtrlReleasesZKeys(nChar)) {
        if (m_bCtrlDown) {
            for (int n = 1; n <= 4; ++n) {
                m_bZKey[n - 1] = 0;
                CString strName;
                strName.Format("Z0%d", n);
                CItemBase* pBlock = m_editor.FindBlock(strName);
                CSwitchedElement* pMarks = pBlock ? SwitchMarksOf(pBlock) : nullptr;
                if (pMarks == nullptr || pMarks->m_bForced)
                    continue;
                pMarks->m_bJustSet = 1;
                pBlock->m_nPrevValue = pBlock->m_nValue;
                pBlock->m_nValue = m_bZKey[n - 1];
            }
        }
        m_bCtrlDown = 0;
    }
    CScrollView::OnKeyUp(nChar, nRepCnt, nFlags);
}

// The keyboard goes to another window (a dialog a command opened, another program): a Ctrl held now is let go
// there, where the view never hears it, so its latch of the keypad inputs ends here.
void CLorvoPCView::OnKillFocus(CWnd* pNewWnd) {
    m_bCtrlDown = 0;
    CScrollView::OnKillFocus(pNewWnd);
}

void CLorvoPCView::OnRButtonUp(UINT nFlags, CPoint point) {
    if (m_panel.m_bKeyPad && m_panel.m_bKeyHold)
        if (HCURSOR hCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kCursorKeyHold)))
            ::SetCursor(hCursor);
    CScrollView::OnRButtonUp(nFlags, point);
}

BOOL CLorvoPCView::PreTranslateMessage(MSG* pMsg) {
    if (m_toolTip.GetSafeHwnd())
        m_toolTip.RelayEvent(pMsg);
    return CScrollView::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------------------------------------------
// Activation: the frame's bars follow the mode of the active view, the panes its project and link.

void CLorvoPCView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    if (bActivate) {
        // The port goes to the active project unless another one holds it open.
        g_link.ClaimFor(&m_session);
        UpdateFrameForActiveView(pActivateView);
    }
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CLorvoPCView::UpdateFrameForActiveView(CView* pActivateView) {
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr || !pFrame->GetSafeHwnd())
        return;
    const CLorvoPCView* pActive = dynamic_cast<const CLorvoPCView*>(pActivateView);
    if (pActive == nullptr)
        pActive = this;
    if (pActive->m_panel.m_bKeyPad) {
        pFrame->m_bShowToolBar133 = 0;
        pFrame->m_bConstPalette = pFrame->m_bLogicPalette = pFrame->m_bFuncPalette = 0;
    } else if (!m_session.m_bMonitoring) {
        pFrame->m_bShowToolBar133 = 1;
    }
    CLorvoPCDoc* pDoc = GetDocument();
    // Activation shows the whole path, so two projects of the same name in different folders tell apart.
    if (pDoc && pFrame->m_wndStatusBar.GetSafeHwnd())
        pFrame->m_wndStatusBar.SetPaneText(0, pDoc->GetPathName());
    SetStatusPane(1, m_session.m_bLinked ? m_session.m_strFirmwareText : CString(kNoFirmwareText));
    SetStatusPane(2, m_session.m_bMonitoring || m_simulator.m_bSimulation ? "Run" : "Stop");
    if (pDoc && pDoc->m_pModel)
        SetStatusPane(4, pDoc->m_pModel->m_strName);
    SetStatusPane(3, m_session.m_bLinked ? " ONLINE" : " OFFLINE");
    CString strFree;
    strFree.Format("%d", m_editor.MaxBlocks() - m_editor.CountBlocks());
    SetStatusPane(6, strFree);
    pFrame->UpdateBarSet();
    pFrame->RecalcLayout();
}

// The undo history started afresh: the bars show Undo and Redo as they are now, not at the last idle time.
void CLorvoPCView::UndoHistoryReset() {
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

// ---------------------------------------------------------------------------------------------------------------
// The editor's hooks of simulation and monitoring, and what the tool windows ask of the view

void CLorvoPCView::RefreshIoStatusPanel() {
    if (HasWindow(m_pIoStatusPanel))
        m_pIoStatusPanel->RefreshButtons();
}

// The slider panel takes the clicks' values while it has a window, shown or hidden by its command: a panel
// shown again then holds the volts the inputs were switched to.
bool CLorvoPCView::SliderPanelOpen() const {
    return HasWindow(m_pSliderPanel);
}

void CLorvoPCView::SendSliderPanelCommand(UINT nId) {
    if (HasWindow(m_pSliderPanel))
        m_pSliderPanel->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
}

void CLorvoPCView::OnAnalogChannelChanged(int nChannel, float fValue, int bOn) {
    if (nChannel < 0 || nChannel >= 4)
        return;
    m_program.m_analogValues[nChannel + 1] = fValue;
    m_inputPanelValues.m_analogCounts[nChannel] = (int)(fValue * 409.6f + 0.5f);
    m_program.m_ioState.I[8 + nChannel] = bOn ? 1 : 0;
    // The digital input the channel doubles as (I09-I0C) is switched as a click on it switches it, so the
    // simulation sees the state the panels show.
    m_program.ApplyOutsideState("I", 8 + nChannel, bOn ? 1 : 0);
    RefreshIoStatusPanel();
    // The analog input block shows the new value at once; the sheet repaints the input's state.
    CString strAi;
    strAi.Format("Ai%02X", nChannel + 1);
    for (CItemBase* p : m_program.m_blockList.m_blocks)
        if (p && p->m_strSymbol == strAi && IsType(p->m_nType, BlockType::AnalogInput)) {
            static_cast<CAinput*>(p)->m_fValue = fValue;
            break;
        }
    InvalidateSheet(TRUE);
}

// A click on I09-I0C of the I/O status panel: the slider panel's channel goes to its on or off value from the
// opposite state, so its hysteresis switches it.
bool CLorvoPCView::PanelDriveSliderChannel(int nChannel, int bOn) {
    if (nChannel < 0 || nChannel >= 4 || !SliderPanelOpen())
        return false;
    m_pSliderPanel->m_bOn[nChannel] = bOn ? 0 : 1;
    SendSliderPanelCommand(CSimAnalogDlg::kFirstIndicator + 2 * nChannel + (bOn ? 0 : 1));
    return true;
}

void CLorvoPCView::StimulusSwitchedChannel(int nChannel, int bOn) {
    PanelDriveSliderChannel(nChannel, bOn);
}

void CLorvoPCView::GetHsiModes(int& nMode1, int& nMode2) {
    nMode1 = m_program.m_nHsiModes[0];
    nMode2 = m_program.m_nHsiModes[1];
}

// The input window's two values go to the view and to every high-speed input block: HS-I01 takes the
// first, any other the second. The window serves the simulation only, whose stop puts the blocks' stored
// values back: no edit of the project.
void CLorvoPCView::SetHsiModes(int nMode1, int nMode2) {
    m_program.m_nHsiModes[0] = nMode1;
    m_program.m_nHsiModes[1] = nMode2;
    for (CItemBase* p : m_program.m_blockList.m_blocks)
        if (CHSInput* pHs =
                p && IsType(p->m_nType, BlockType::HsInput) ? dynamic_cast<CHSInput*>(p) : nullptr)
            pHs->m_nInputValue = std::atoi(pHs->m_strSymbol.Right(1)) == 1 ? nMode1 : nMode2;
    InvalidateSheet(TRUE);
}

// ---------------------------------------------------------------------------------------------------------------
// The value window of a high-speed input block

void CLorvoPCView::OpenValueSlider(int nBlock, CPoint ptView) {
    DestroyValueSlider();
    CHSInput* pHs = HsInputAt(m_program, nBlock);
    if (pHs == nullptr)
        return;
    CValueSliderDlg* pDlg = dynamic_cast<CValueSliderDlg*>(m_pValueDlg);
    if (pDlg == nullptr) {
        delete m_pValueDlg;
        pDlg = new CValueSliderDlg;
        m_pValueDlg = pDlg;
    }
    if (!pDlg->Create(CValueSliderDlg::IDD, nullptr))
        return;
    pDlg->m_nKind = pHs->m_nType;
    pDlg->m_nBlockIndex = nBlock;
    pDlg->m_fValue = (float)pHs->m_nInputValue;
    pDlg->m_apply = [this](int nIndex, int nValue) { ApplyHsValue(nIndex, nValue); };
    pDlg->SetupForBlock();
    // The window's corner is the pressed point on the client area: the view point less the scroll position
    // (the zoom is already in both).
    const SheetViewport vp = GetViewport();
    CPoint pt(ptView.x - vp.scroll.x, ptView.y - vp.scroll.y);
    if (GetSafeHwnd())
        ClientToScreen(&pt);
    const CSize own = WindowSize(pDlg);
    pDlg->MoveWindow(pt.x, pt.y, own.cx, own.cy, TRUE);
    pDlg->ShowWindow(SW_SHOW);
}

void CLorvoPCView::DestroyValueSlider() {
    if (HasWindow(m_pValueDlg))
        m_pValueDlg->DestroyWindow();
}

// The block's value and the view's copy of its input (HS-I01 or HS-I02 by the symbol's number).
void CLorvoPCView::ApplyHsValue(int nBlock, int nValue) {
    CHSInput* pHs = HsInputAt(m_program, nBlock);
    if (pHs == nullptr)
        return;
    pHs->m_nInputValue = nValue;
    const int n = (int)std::strtol(pHs->m_strSymbol.Right(2), nullptr, 16);
    if (n == 1 || n == 2)
        m_program.m_nHsiModes[n - 1] = nValue;
    InvalidateSheet(TRUE);
}

} // namespace fbd
