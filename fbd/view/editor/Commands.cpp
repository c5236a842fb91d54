// The routing of the editing commands of the view's message map with their update rules, and the clicks that
// switch input-like elements while the diagram runs in simulation or online.
#include "fbd/view/editor/SheetEditor.h"

#include "fbd/app/OperandPool.h"

namespace fbd {

BOOL CSheetEditor::OnEditorCommand(UINT nCmd) {
    switch (nCmd) {
        case kCmdEditUndo:
            if (CanUndo())
                OnEditUndo();
            return TRUE;
        case kCmdEditRedo:
            if (CanRedo())
                OnEditRedo();
            return TRUE;
        case kCmdEditCut:
            if (CanCutCopyDelete())
                OnEditCut();
            return TRUE;
        case kCmdEditCopy:
            if (CanCutCopyDelete())
                OnEditCopy();
            return TRUE;
        case kCmdDeleteKey:
            if (CanCutCopyDelete())
                OnEditDelete();
            return TRUE;
        case kCmdDelete:
            if (m_bHasSelection && !m_bMonitoring && !m_bSimulation)
                OnEditDelete();
            return TRUE;
        case kCmdEditPaste:
            if (CanPaste())
                OnEditPaste();
            return TRUE;
        case kCmdPasteAtPoint:
            if (CanPasteVariant())
                OnPasteVariant();
            return TRUE;
        case kCmdEditSelectAll:
            if (!EditingBlocked())
                OnEditSelectAll();
            return TRUE;
        case kCmdDeleteAllComments:
            if (CanDeleteAllComments())
                OnDeleteAllComments();
            return TRUE;
        case kCmdAutoAlign:
            if (CanAutoAlign())
                OnAutoAlign();
            return TRUE;
        case kCmdAlignUp:
        case kCmdAlignDown:
        case kCmdAlignLeft:
        case kCmdAlignRight:
            if (!CanAlign())
                return TRUE;
            if (nCmd == kCmdAlignUp)
                OnAlignUp();
            else if (nCmd == kCmdAlignDown)
                OnAlignDown();
            else if (nCmd == kCmdAlignLeft)
                OnAlignLeft();
            else
                OnAlignRight();
            return TRUE;
        case kCmdZoomBack:
            if (!m_bKeyPad)
                OnZoomBack();
            return TRUE;
        case kCmdZoomOut:
            OnZoomOut();
            return TRUE;
        case kCmdZoomIn:
            OnZoomIn();
            return TRUE;
        case kCmdSelectModel:
            OnSelectModel();
            return TRUE;
        case kCmdOptionWord:
            OnSettingDialog33070();
            return TRUE;
        default:
            break;
    }
    return OnToolCommand(nCmd);
}

BOOL CSheetEditor::IsEditorCommandEnabled(UINT nCmd, BOOL* pCheck, BOOL* pHandled) const {
    if (pHandled)
        *pHandled = TRUE;
    if (pCheck)
        *pCheck = FALSE;
    switch (nCmd) {
        case kCmdEditUndo:
            return CanUndo();
        case kCmdEditRedo:
            return CanRedo();
        case kCmdEditCut:
        case kCmdEditCopy:
        case kCmdDeleteKey:
            return CanCutCopyDelete();
        case kCmdDelete:
            return m_bHasSelection && !m_bMonitoring && !m_bSimulation;
        case kCmdEditPaste:
            return CanPaste();
        case kCmdPasteAtPoint:
            return CanPasteVariant();
        case kCmdEditSelectAll:
            return !EditingBlocked();
        case kCmdDeleteAllComments:
            return CanDeleteAllComments();
        case kCmdAutoAlign:
            return CanAutoAlign();
        case kCmdAlignUp:
        case kCmdAlignDown:
        case kCmdAlignLeft:
        case kCmdAlignRight:
            return CanAlign();
        case kCmdZoomBack:
            return !m_bKeyPad;
        case kCmdZoomOut:
            return CanZoomOut();
        case kCmdZoomIn:
            return CanZoomIn();
        case kCmdPaletteSwitch:
            if (pCheck)
                *pCheck = m_nPaletteShown == 1;
            return TRUE;
        default:
            break;
    }
    if (FindToolRow(nCmd) != nullptr)
        return IsToolEnabled(nCmd, pCheck);
    if (pHandled)
        *pHandled = FALSE;
    return FALSE;
}

// ---------------------------------------------------------------------------------------------------------
// Clicks while the diagram runs

void CSheetEditor::SetElementState(int nType, int n, int nState) {
    if (int* p = IoStateEntry(m_ioState, nType, n))
        *p = nState ? 1 : 0;
}

// A forced element keeps its state. The inputs and markers are marked as set from outside, so the next scan
// keeps the previous value for its edge logic, and their state table follows; the analog output and the data
// register only flip their own state.
int CSheetEditor::ToggleElementBlock(CItemBase* pBlock) {
    CSwitchedElement* pMarks = SwitchMarksOf(pBlock);
    if (pMarks && pMarks->m_bForced)
        return pBlock->m_nValue;
    pBlock->m_nPrevValue = pBlock->m_nValue;
    pBlock->m_nValue = pBlock->m_nValue ? 0 : 1;
    const int t = pBlock->m_nType;
    if (t == 2 || t == 6 || t == 8 || t == 9 || t == 32) {
        if (pMarks)
            pMarks->m_bJustSet = 1;
        SetElementState(t, SymbolOperandNumber(pBlock->m_strSymbol), pBlock->m_nValue);
    }
    return pBlock->m_nValue;
}

void CSheetEditor::ReleaseWhileRunning(CPoint s) {
    const int hit = m_blockList.HitTest(s.x, s.y);
    if (hit < 0)
        return;
    CItemBase* b = BlockAt(hit);
    const int t = b->m_nType;
    const int n = SymbolOperandNumber(b->m_strSymbol);
    if (m_bMonitoring) {
        if (t != 2 && t != 6 && t != 8 && t != 9 && t != 32)
            return;
        SetSheetCursor(kCursorToggle);
        const int state = ToggleElementBlock(b);
        ForceElement(b->m_strSymbol, state);
        RefreshIoStatusPanel();
        return;
    }
    if (t == 4) {
        SetSheetCursor(kCursorHsInput);
        return;
    }
    if (t == 2) {
        SetSheetCursor(kCursorToggle);
        const int code = m_pDoc ? m_pDoc->m_nModelCode : 0;
        if (!(code & 0x10) && (n == 7 || n == 8 || n == 11 || n == 12))
            return;
        const int state = ToggleElementBlock(b);
        RefreshIoStatusPanel();
        if (SliderPanelOpen() && n >= 9 && n < kValueTableSize) {
            m_analogValues[n] = state ? 9.8f : 4.99f;
            SendSliderPanelCommand(state ? 1995 + 2 * n : 1996 + 2 * n);
        }
        return;
    }
    if (t == 6 || t == 8 || t == 9 || t == 32 || t == 38 || t == 39) {
        SetSheetCursor(kCursorToggle);
        ToggleElementBlock(b);
        RefreshIoStatusPanel();
    }
}

} // namespace fbd
