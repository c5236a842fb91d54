// The editor's command table (each command's handler with its enabled and checked rules, read by the view's
// message map for running and for the command-UI alike), and the clicks that switch input-like elements while
// the diagram runs in simulation or online.
#include "fbd/view/editor/SheetEditor.h"

#include "fbd/program/OperandPool.h"

namespace fbd {

namespace {

using E = CSheetEditor;
using Row = platform::CommandRow<CSheetEditor>;

bool IsBlockTool(UINT nCmd) {
    const ToolRow* row = FindToolRow(nCmd);
    return row != nullptr && row->nPins > 0;
}

BOOL ToolEnabled(const E& e, UINT nCmd) {
    return e.IsToolEnabled(nCmd);
}

BOOL ToolChecked(const E& e, UINT nCmd) {
    BOOL bCheck = FALSE;
    e.IsToolEnabled(nCmd, &bCheck);
    return bCheck;
}

// The editor's commands. The tools (Select, Comments, Connect, Cuter and the block tools) take their rules
// from the tool table (Tools.cpp); they, the zoom steps, Select Model and the option word run whatever their
// state says, as they always have (zoom checks its limits itself; the palette commands arm a tool directly).
constexpr Row kEditorCommandRows[] = {
    Row(ID_EDIT_UNDO, &E::OnEditUndo).Enabled(&E::CanUndo),
    Row(ID_EDIT_REDO, &E::OnEditRedo).Enabled(&E::CanRedo),
    Row(ID_EDIT_CUT, &E::OnEditCut).Enabled(&E::CanCutCopyDelete),
    Row(ID_EDIT_COPY, &E::OnEditCopy).Enabled(&E::CanCutCopyDelete),
    Row(ID_EDIT_DELETE_KEY, &E::OnEditDelete).Enabled(&E::CanCutCopyDelete),
    // The menu's Delete stays enabled in keypad mode, unlike the key.
    Row(ID_EDIT_DELETE, &E::OnEditDelete).Enabled([](const E& e, UINT) -> BOOL {
        return e.m_bHasSelection && !e.m_bMonitoring && !e.m_bSimulation;
    }),
    Row(ID_EDIT_PASTE, &E::OnEditPaste).Enabled(&E::CanPaste),
    Row(ID_EDIT_PASTE_HERE, &E::OnPasteVariant).Enabled(&E::CanPasteVariant),
    Row(ID_EDIT_SELECT_ALL, &E::OnEditSelectAll).Enabled([](const E& e, UINT) -> BOOL {
        return !e.EditingBlocked();
    }),
    Row(ID_EDIT_DELETE_ALL_COMMENTS, &E::OnDeleteAllComments).Enabled(&E::CanDeleteAllComments),
    Row(ID_ALIGN_AUTO, &E::OnAutoAlign).Enabled(&E::CanAutoAlign),
    Row(ID_ALIGN_UP, &E::OnAlignUp).Enabled(&E::CanAlign),
    Row(ID_ALIGN_DOWN, &E::OnAlignDown).Enabled(&E::CanAlign),
    Row(ID_ALIGN_LEFT, &E::OnAlignLeft).Enabled(&E::CanAlign),
    Row(ID_ALIGN_RIGHT, &E::OnAlignRight).Enabled(&E::CanAlign),
    Row(ID_VIEW_ZOOM_BACK, &E::OnZoomBack).Enabled([](const E& e, UINT) -> BOOL { return !e.m_bKeyPad; }),
    Row(ID_VIEW_ZOOM_OUT, &E::OnZoomOut).Enabled(&E::CanZoomOut).RunsAlways(),
    Row(ID_VIEW_ZOOM_IN, &E::OnZoomIn).Enabled(&E::CanZoomIn).RunsAlways(),
    // Select Model's state is the view's (panel level, link), whose update entry comes first.
    Row(ID_SELECT_MODEL, &E::OnSelectModel),
    Row(ID_OPTION_PANEL_MENU, &E::OnSettingDialog33070),
    Row(ID_PALETTE_ALL, &E::OnToggleMode33069).Checked([](const E& e, UINT) -> BOOL {
        return e.m_nPaletteShown == 1;
    }),
    Row(ID_TOOL_SELECT, &E::OnSelectTool).Enabled(&ToolEnabled).Checked(&ToolChecked).RunsAlways(),
    Row(ID_TOOL_COMMENTS, &E::OnToolComments).Enabled(&ToolEnabled).Checked(&ToolChecked).RunsAlways(),
    Row(ID_TOOL_CONNECT, &E::OnToolConnect).Enabled(&ToolEnabled).Checked(&ToolChecked).RunsAlways(),
    Row(ID_TOOL_CUTER, &E::OnToolCuter).Enabled(&ToolEnabled).Checked(&ToolChecked).RunsAlways(),
    Row::Set(&IsBlockTool, &E::OnToolCommand).Enabled(&ToolEnabled).Checked(&ToolChecked).RunsAlways(),
};

constexpr platform::CommandTable<CSheetEditor> kEditorCommands(kEditorCommandRows);

} // namespace

const platform::CommandTable<CSheetEditor>& EditorCommands() {
    return kEditorCommands;
}

BOOL CSheetEditor::OnEditorCommand(UINT nCmd) {
    return kEditorCommands.Run(*this, nCmd);
}

BOOL CSheetEditor::IsEditorCommandEnabled(UINT nCmd, BOOL* pCheck, BOOL* pHandled) const {
    return kEditorCommands.State(*this, nCmd, pCheck, pHandled);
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
    if (IsTypeIn(
            t, {BlockType::Input, BlockType::XInput, BlockType::Marker, BlockType::NMarker, BlockType::Z})) {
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
        if (!IsTypeIn(t, {BlockType::Input, BlockType::XInput, BlockType::Marker, BlockType::NMarker,
                          BlockType::Z}))
            return;
        SetSheetCursor(kCursorToggle);
        const int state = ToggleElementBlock(b);
        ForceElement(b->m_strSymbol, state);
        RefreshIoStatusPanel();
        return;
    }
    if (IsType(t, BlockType::HsInput)) {
        SetSheetCursor(kCursorHsInput);
        return;
    }
    if (IsType(t, BlockType::Input)) {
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
    if (IsTypeIn(t, {BlockType::XInput, BlockType::Marker, BlockType::NMarker, BlockType::Z,
                     BlockType::AnalogOutput, BlockType::DataRegister})) {
        SetSheetCursor(kCursorToggle);
        ToggleElementBlock(b);
        RefreshIoStatusPanel();
    }
}

} // namespace fbd
