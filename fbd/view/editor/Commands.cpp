// The routing of the editing commands of the view's message map with their update rules, and the clicks that
// switch input-like elements while the diagram runs in simulation or online.
#include "fbd/view/editor/SheetEditor.h"

#include "fbd/app/OperandPool.h"

namespace fbd {

BOOL CSheetEditor::OnEditorCommand(UINT nCmd) {
    switch (nCmd) {
        case ID_EDIT_UNDO:
            if (CanUndo())
                OnEditUndo();
            return TRUE;
        case ID_EDIT_REDO:
            if (CanRedo())
                OnEditRedo();
            return TRUE;
        case ID_EDIT_CUT:
            if (CanCutCopyDelete())
                OnEditCut();
            return TRUE;
        case ID_EDIT_COPY:
            if (CanCutCopyDelete())
                OnEditCopy();
            return TRUE;
        case ID_EDIT_DELETE_KEY:
            if (CanCutCopyDelete())
                OnEditDelete();
            return TRUE;
        case ID_EDIT_DELETE:
            if (m_bHasSelection && !m_bMonitoring && !m_bSimulation)
                OnEditDelete();
            return TRUE;
        case ID_EDIT_PASTE:
            if (CanPaste())
                OnEditPaste();
            return TRUE;
        case ID_EDIT_PASTE_HERE:
            if (CanPasteVariant())
                OnPasteVariant();
            return TRUE;
        case ID_EDIT_SELECT_ALL:
            if (!EditingBlocked())
                OnEditSelectAll();
            return TRUE;
        case ID_EDIT_DELETE_ALL_COMMENTS:
            if (CanDeleteAllComments())
                OnDeleteAllComments();
            return TRUE;
        case ID_ALIGN_AUTO:
            if (CanAutoAlign())
                OnAutoAlign();
            return TRUE;
        case ID_ALIGN_UP:
        case ID_ALIGN_DOWN:
        case ID_ALIGN_LEFT:
        case ID_ALIGN_RIGHT:
            if (!CanAlign())
                return TRUE;
            if (nCmd == ID_ALIGN_UP)
                OnAlignUp();
            else if (nCmd == ID_ALIGN_DOWN)
                OnAlignDown();
            else if (nCmd == ID_ALIGN_LEFT)
                OnAlignLeft();
            else
                OnAlignRight();
            return TRUE;
        case ID_VIEW_ZOOM_BACK:
            if (!m_bKeyPad)
                OnZoomBack();
            return TRUE;
        case ID_VIEW_ZOOM_OUT:
            OnZoomOut();
            return TRUE;
        case ID_VIEW_ZOOM_IN:
            OnZoomIn();
            return TRUE;
        case ID_SELECT_MODEL:
            OnSelectModel();
            return TRUE;
        case ID_OPTION_PANEL_MENU:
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
        case ID_EDIT_UNDO:
            return CanUndo();
        case ID_EDIT_REDO:
            return CanRedo();
        case ID_EDIT_CUT:
        case ID_EDIT_COPY:
        case ID_EDIT_DELETE_KEY:
            return CanCutCopyDelete();
        case ID_EDIT_DELETE:
            return m_bHasSelection && !m_bMonitoring && !m_bSimulation;
        case ID_EDIT_PASTE:
            return CanPaste();
        case ID_EDIT_PASTE_HERE:
            return CanPasteVariant();
        case ID_EDIT_SELECT_ALL:
            return !EditingBlocked();
        case ID_EDIT_DELETE_ALL_COMMENTS:
            return CanDeleteAllComments();
        case ID_ALIGN_AUTO:
            return CanAutoAlign();
        case ID_ALIGN_UP:
        case ID_ALIGN_DOWN:
        case ID_ALIGN_LEFT:
        case ID_ALIGN_RIGHT:
            return CanAlign();
        case ID_VIEW_ZOOM_BACK:
            return !m_bKeyPad;
        case ID_VIEW_ZOOM_OUT:
            return CanZoomOut();
        case ID_VIEW_ZOOM_IN:
            return CanZoomIn();
        case ID_PALETTE_ALL:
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
