// The view's side of the relay's front panel: View > Key Pad (32777) swaps the sheet for the relay picture,
// View > FBD (32778) swaps back; while Key Pad is on, the mouse goes to the panel; the panel's timers and the
// modes it reads. The panel itself is fbd/view/panel (CPanelEmulator).
#include "fbd/app/shell/LorvoPCView.h"

#include "fbd/app/shell/BlockPoolEdits.h"
#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/app/shell/MainFrame.h"
#include "fbd/app/shell/ShellIds.h"
#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Timer.h"
#include "fbd/dialogs/GainOffsetDlg.h"
#include "fbd/dialogs/HsiDlgs.h"
#include "fbd/dialogs/ToolWindows.h"

#include "platform/ui/Ui.h"

namespace fbd {

PanelModes CLorvoPCView::GetPanelModes() {
    PanelModes modes;
    modes.bSimulation = m_simulator.m_bSimulation != 0;
    modes.bMonitoring = m_session.m_bMonitoring != 0;
    modes.bLinked = m_session.m_bLinked != 0;
    modes.fFirmwareVersion = m_session.m_fFirmwareVersion;
    modes.strModuleVersion = m_session.m_strFirmwareText;
    modes.nModelCode = ModelCodeOfDoc();
    if (CLorvoPCDoc* pDoc = GetDocument()) {
        modes.strHeader = pDoc->m_strHeader;
        modes.nStationId = pDoc->m_nStationId;
        modes.bUseTyp2 = pDoc->m_bUseTyp2 != 0;
        if (const CModelTypeRec* pModel = pDoc->m_pModel.get()) {
            modes.strModelName = pModel->m_strName;
            const int caps[6] = {pModel->m_nInput, pModel->m_nX, pModel->m_nOutput, pModel->m_nY, pModel->m_nMarker, pModel->m_nNMarker};
            std::copy(std::begin(caps), std::end(caps), modes.operandCaps);
            modes.nAnalogInputs = pModel->m_nAnalogInput;
        }
    }
    modes.bNarrowScreen = m_panel.m_szPanelArea == CSize(795, 445);
    modes.bZLatch = m_bCtrlDown != 0;
    return modes;
}

const COperandPool* CLorvoPCView::GetPanelOperandPool() {
    return m_editor.m_pDoc != nullptr ? m_editor.m_pDoc->m_pOperandPool.get() : nullptr;
}

void CLorvoPCView::NumberPanelBlock(CItemBase* pBlock) {
    COperandPool* pool = m_editor.m_pDoc != nullptr ? m_editor.m_pDoc->m_pOperandPool.get() : nullptr;
    const BlockKind* kind = pBlock ? FindBlockKind(pBlock->m_nType) : nullptr;
    const std::optional<OperandKind> group = pBlock ? OperandKindOfType(pBlock->m_nType) : std::nullopt;
    if (pool == nullptr || kind == nullptr || kind->number == nullptr || !group)
        return;
    if (*kind->number(*pBlock) <= 0) {
        const int i = pool->LowestFreePosition(*group);
        if (i < 0)
            return;
        pool->MarkNumber(*group, i + 1);
        *kind->number(*pBlock) = i + 1;
    }
    // A timer in mode 6 runs two timers: its second number is the next lowest free one, as placing gives it.
    if (auto* t = dynamic_cast<CTimer*>(pBlock); t != nullptr && t->m_nMode == 6 && t->m_nTimerNo2 <= 0) {
        const int j = pool->LowestFreePosition(*group);
        if (j < 0)
            return;
        pool->MarkNumber(*group, j + 1);
        t->m_nTimerNo2 = j + 1;
    }
}

void CLorvoPCView::PanelOperandBlockMade(const CItemBase* pBlock, int nNumber) {
    COperandPool* pool = m_editor.m_pDoc != nullptr ? m_editor.m_pDoc->m_pOperandPool.get() : nullptr;
    const std::optional<OperandKind> group = pBlock ? OperandKindOfType(pBlock->m_nType) : std::nullopt;
    if (pool == nullptr || !group || pool->IsUsed(*group, nNumber - 1))
        return;
    pool->MarkNumber(*group, nNumber, pBlock->m_strSymbol.GetString());
}

void CLorvoPCView::FreePanelBlockNumber(const CItemBase* pBlock, int nNumber) {
    COperandPool* pool = m_editor.m_pDoc != nullptr ? m_editor.m_pDoc->m_pOperandPool.get() : nullptr;
    const std::optional<OperandKind> group = pBlock ? OperandKindOfType(pBlock->m_nType) : std::nullopt;
    if (pool == nullptr || !group)
        return;
    SetNumberUsed(*pool, *group, nNumber, false);
}

void CLorvoPCView::SetPanelDocModified() {
    SetDocModified();
}

void CLorvoPCView::PanelRunStop(bool bStop) {
    // The Online menu's own commands: Run starts the simulation offline and the monitor of a linked relay;
    // Stop ends either, or stops the linked relay's program with its stop frame.
    if (bStop)
        OnStop();
    else
        OnRun();
}

bool CLorvoPCView::PanelSourceValue(const CString& strSymbol, int nPin, int nWidth, int* pValue) {
    // The source's value as the blocks hold it: the project's without a run, the run's while the simulation
    // or the monitor writes them. A pin without a source, or a source without a value, leaves *pValue as it
    // was.
    if (pValue == nullptr)
        return false;
    const int none = -2147483647 - 1;
    int v = none;
    m_simulator.m_engine.GetInputSourceValue(strSymbol, nPin, nWidth, &v);
    if (v == none)
        return false;
    *pValue = v;
    return true;
}

void CLorvoPCView::PanelSourcedWrite(CItemBase* pBlock, const std::function<void()>& write) {
    // The keeper of the run that is on sees the write as the run's; without a run neither watches.
    m_simulator.m_engine.RunWrites(pBlock, [&] { m_session.RunWrites(pBlock, write); });
}

// The panel's Write and Read entries: the session's own commands (Write pauses the link poll and restarts it
// at 400 ms); without a link the message that the relay is not linked.
void CLorvoPCView::PanelTransfer(bool bRead) {
    if (!m_session.m_bLinked) {
        CString strText;
        strText.LoadString(62117);
        ShowMessageDialog(strText);
        return;
    }
    if (bRead) {
        m_session.OnRead();
        return;
    }
    KillPartTimer(kTimerLinkPoll);
    m_session.OnWrite();
    SetPartTimer(kTimerLinkPoll, 400);
}

void CLorvoPCView::PanelClearProgram() {
    m_editor.OnEditSelectAll();
    m_editor.OnEditDelete();
}

void CLorvoPCView::OnKeyPad() {
    if (m_panel.m_bKeyPad)
        return;
    if (m_session.m_bMonitoring) {
        KillPartTimer(kTimerLinkPoll);
        SetPartTimer(kTimerPanelLinkRestart, 1000);
    }
    if (!m_editor.CheckProgramCompleteOrTell())
        return;
    if (m_pIoStatusPanel && m_pIoStatusPanel->GetSafeHwnd())
        m_pIoStatusPanel->ShowWindow(SW_HIDE);
    if (m_pValueDlg && m_pValueDlg->GetSafeHwnd())
        m_pValueDlg->DestroyWindow();
    if (m_pSliderPanel && m_pSliderPanel->GetSafeHwnd())
        m_pSliderPanel->ShowWindow(SW_HIDE);
    // The high-speed input dialog stays at hand beside the relay picture: shown with the view's settings, or
    // opened when the simulation runs.
    if (m_pHsInputDlg && m_pHsInputDlg->GetSafeHwnd()) {
        GetHsiModes(m_pHsInputDlg->m_nValue1, m_pHsInputDlg->m_nValue2);
        m_pHsInputDlg->UpdateData(FALSE);
        m_pHsInputDlg->ShowWindow(SW_SHOW);
    } else if (m_simulator.m_bSimulation) {
        OnHsInputPanel();
    }
    if (GetSafeHwnd())
        CScrollView::SetScrollSizes(MM_TEXT, m_panel.m_szPanelArea);
    if (CMainFrame* pFrame = GetMainFrame()) {
        pFrame->m_bShowToolBar133 = 0;
        pFrame->m_bConstPalette = pFrame->m_bLogicPalette = pFrame->m_bFuncPalette = 0;
        pFrame->UpdateBarSet();
    }
    m_panel.EnterKeyPad();
}

void CLorvoPCView::OnFbd() {
    if (!m_panel.m_bKeyPad)
        return;
    m_editor.RemoveUnusedSplitBlocks();
    SetDocModified();
    if (m_panel.m_nPanelEditMode == 1 || m_panel.m_nPanelEditMode == 2)
        m_panel.OnPanelBackKey();
    KillPartTimer(kTimerPanelLinkRestart);
    m_editor.DropInvalidLinks();
    CString strQuestion;
    strQuestion.LoadString(62116);
    if (GetSafeHwnd() && AskQuestion(strQuestion))
        m_editor.OnAutoAlign();
    if (m_session.m_bLinked)
        SetPartTimer(kTimerLinkPoll, 400);
    if (CMainFrame* pFrame = GetMainFrame()) {
        pFrame->m_bShowToolBar133 = 1;
        pFrame->UpdateBarSet();
    }
    const bool edited = m_panel.m_bKeypadEdited != 0;
    m_panel.LeaveKeyPad();
    // The tool windows the Key Pad hid come back: the slider panel with the inputs' present values while
    // simulating, the I/O status panel with the present states.
    if (m_simulator.m_bSimulation && m_pSliderPanel && m_pSliderPanel->GetSafeHwnd()) {
        m_pSliderPanel->m_pView = this;
        FillSliderPanel();
        m_pSliderPanel->ShowWindow(SW_SHOW);
    }
    if (m_pIoStatusPanel && m_pIoStatusPanel->GetSafeHwnd()) {
        m_pIoStatusPanel->ShowWindow(SW_SHOW);
        RefreshIoStatusPanel();
    }
    if (m_pHsInputDlg && m_pHsInputDlg->GetSafeHwnd()) {
        m_pHsInputDlg->ShowWindow(SW_HIDE);
    }
    if (edited)
        m_editor.PushUndoSnapshot();
    // The newest step of the history is a diagram at rest: undoing to it later shows no live links.
    if (!m_editor.m_undo.entries.empty())
        for (LinkRecord& l : m_editor.m_undo.entries.back().m_linkTable.m_links)
            l.m_bSimulating = l.m_bMonitoring = 0;
    // Blocks and links made on the Key Pad join the live look of the running simulation or monitor.
    if (m_simulator.m_bSimulation || m_session.m_bMonitoring) {
        const int sim = m_simulator.m_bSimulation ? 1 : 0;
        m_program.SetLiveLook(sim, 1 - sim);
    }
    if (GetSafeHwnd()) {
        const CSize total((int)((float)m_program.m_nPagesAcross * (float)g_nPageWidth * m_editor.m_fZoom),
                          (int)((float)g_nPageHeight * (float)m_program.m_nPagesDown * m_editor.m_fZoom));
        CScrollView::SetScrollSizes(MM_TEXT, total);
        Invalidate(TRUE);
    }
}

void CLorvoPCView::OnUpdateKeyPad(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_panel.m_bKeyPad ? 1 : 0);
}

void CLorvoPCView::OnUpdateFbd(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_panel.m_bKeyPad ? 0 : 1);
}

CPoint CLorvoPCView::PanelPoint(CPoint point) const {
    return point + (GetSafeHwnd() ? GetScrollPosition() : CPoint(0, 0));
}

} // namespace fbd
