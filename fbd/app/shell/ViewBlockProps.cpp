// The block property dispatcher: a double click on a block and Properties open the dialog that the block
// kind's row names, on the program of this view. After the dialog the edit is recorded as one undo step, the
// sheet is redrawn and the document marked modified; for some kinds a Cancel does this as well (the frame's
// table in fbd/dialogs/BlockProps.h). Kinds whose dialog is not there yet open nothing.
#include "fbd/app/shell/LorvoPCView.h"

#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/ItemBase.h"
#include "fbd/dialogs/BlockProps.h"
#include "fbd/dialogs/HighLowDlg.h"

namespace fbd {

namespace {

// The plain dialog: the label only.
INT_PTR RunPlainDialog(CItemBase& block) {
    CHighLowDlg dlg;
    dlg.m_nType = block.m_nType;
    dlg.m_strText = block.m_strLabel;
    dlg.m_strInfo = BlockInfoText(block);
    const INT_PTR r = dlg.DoModal();
    if (r == IDOK)
        block.m_strLabel = dlg.m_strText;
    return r;
}

} // namespace

void CLorvoPCView::EditBlockParams(CItemBase* pBlock) {
    if (pBlock == nullptr)
        return;
    const BlockKind* pKind = FindBlockKind(pBlock->m_nType);
    if (pKind == nullptr || pKind->type == BlockType::Split)
        return;
    INT_PTR nResult;
    switch (pKind->dialogId) {
        case CHighLowDlg::IDD:
            nResult = RunPlainDialog(*pBlock);
            break;
        default:
            return;
    }
    if (nResult != IDOK && !BlockPropsFrameOf(pBlock->m_nType).cancelCloses)
        return;
    // The closing steps: the undo step holds no live values of the links, then the redraw.
    m_editor.PushUndoSnapshot();
    if (!m_editor.m_undo.entries.empty())
        for (LinkRecord& link : m_editor.m_undo.entries.back().m_linkTable.m_links)
            link.m_nValue = 0;
    InvalidateSheet(TRUE);
    SetDocModified();
}

// Properties of the item menu and the Edit menu: the first selected block.
void CLorvoPCView::OnEditProperties() {
    if (m_editor.m_selBlocks.empty())
        return;
    const int b = m_editor.m_selBlocks[0];
    if (b < 0 || b >= (int)m_editor.m_blockList.m_blocks.size())
        return;
    EditBlockParams(m_editor.BlockAt(b));
}

void CLorvoPCView::OnUpdateEditProperties(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_editor.m_selBlocks.empty());
}

} // namespace fbd
