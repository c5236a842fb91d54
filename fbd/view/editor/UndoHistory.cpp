// Undo and redo keep a whole copy of the program after every change and are never clever about it: one
// history of programs, a push drops the redo part, and a restore puts back the diagram of the entry (fresh
// clones of its blocks, its comments, links, pins and sheet size), so one entry can be restored any number of
// times. The operand pool and the usage counts are recounted from the restored blocks.
#include "fbd/view/editor/SheetEditor.h"

#include "fbd/program/OperandPool.h"

namespace fbd {

void CSheetEditor::PushUndoSnapshot() {
    UndoHistory& h = m_undo;
    if (h.i < 0)
        h.i = 0;
    if ((int)h.entries.size() > h.i + 1)
        h.entries.erase(h.entries.begin() + (h.i + 1), h.entries.end());
    h.i = (int)h.entries.size();
    h.n = h.i;
    h.entries.push_back(m_prog);
    CString s;
    s.Format("%d", MaxBlocks() - CountBlocks());
    SetStatusPane(6, s);
}

void CSheetEditor::StartUndoHistory() {
    StartUndoHistoryFrom(m_prog);
}

void CSheetEditor::ResetUndoHistory() {
    StartUndoHistory();
    m_host.UndoHistoryReset();
}

void CSheetEditor::StartUndoHistoryFrom(const CFbdProgram& first) {
    m_undo.entries.clear();
    m_undo.n = m_undo.i = 0;
    m_undo.entries.push_back(first);
}

void CSheetEditor::StepUndoIndexBack() {
    if (m_undo.i > 0)
        --m_undo.i;
}

BOOL CSheetEditor::CanUndo() const {
    return m_undo.i >= 1 && !EditingBlocked();
}

BOOL CSheetEditor::CanRedo() const {
    return m_undo.n > m_undo.i && !EditingBlocked();
}

void CSheetEditor::RestoreUndoEntry(int nStep) {
    const int i = m_undo.i + nStep;
    if (i >= 0 && i < (int)m_undo.entries.size()) {
        m_undo.i = i;
        m_pNewBlock = nullptr;
        m_prog.RestoreDiagramFrom(m_undo.entries[(size_t)i]);
    }
    RecountOperands();
    ClearEditMarks();
}

void CSheetEditor::OnEditUndo() {
    if (m_undo.i < 1)
        return;
    RestoreUndoEntry(-1);
    SetDocModified();
    m_nHoverItem = -1;
    InvalidateSheet(TRUE);
}

void CSheetEditor::OnEditRedo() {
    if (m_undo.i >= m_undo.n)
        return;
    RestoreUndoEntry(+1);
    InvalidateSheet(TRUE);
    SetDocModified();
    // The hover item stays as it was: the sheet draws its label only while the index names a block.
}

void CSheetEditor::RecountOperands() {
    m_nBlocksUsed = 0;
    m_nBytesUsed = 0;
    if (m_pDoc == nullptr || m_pDoc->m_pOperandPool == nullptr)
        return;
    COperandPool& pool = *m_pDoc->m_pOperandPool;
    pool.Reset();
    m_pDoc->m_nHighModeCounters = 0;
    for (int b = 0; b < m_blockList.Size(); ++b) {
        const CItemBase* p = BlockAt(b);
        const int t = p->m_nType;
        const BlockKind* kind = FindBlockKind(t);
        if (kind != nullptr && kind->Is(kKindNamedOperand) && kind->operand)
            pool.MarkNumber(*kind->operand, SymbolOperandNumber(p->m_strSymbol));
        auto mark = [&pool](OperandKind k, int nNumber) {
            if (nNumber > 0)
                pool.MarkNumber(k, nNumber);
            else
                --pool.Group(k).m_nFree;
        };
        // Placing, paste and delete count the numbers of every numbered kind in the pool (MODBUS blocks
        // included), so the recount does too; a timer in mode 6 holds two.
        const std::optional<int> number = kind != nullptr ? kind->NumberOf(*p) : std::nullopt;
        if (number && kind->operand) {
            mark(*kind->operand, *number);
            if (kind->type == BlockType::Timer && kind->ModeOf(*p) == 6)
                mark(*kind->operand, static_cast<const CTimer*>(p)->m_nTimerNo2);
        }
        if (IsHighModeCounter(*p))
            ++m_pDoc->m_nHighModeCounters;
        if (IsNumberedBlockType(t)) {
            ++m_nBlocksUsed;
            const auto* counter = dynamic_cast<const CCounter*>(p);
            if (!(IsType(t, BlockType::Counter) && counter && counter->m_nMode > 8))
                m_nBytesUsed += BlockProgramBytes(*p);
        }
    }
}

} // namespace fbd
