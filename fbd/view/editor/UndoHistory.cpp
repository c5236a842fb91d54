// Undo and redo keep whole copies of the diagram after every change and are never clever about it: five
// parallel histories (pins, blocks, comments, links, sheet size) move together, a push drops the redo part,
// and a restore hands the view fresh clones so one entry can be restored any number of times. The operand
// pool and the usage counts are recounted from the restored blocks.
#include "fbd/view/editor/SheetEditor.h"

#include "fbd/app/OperandPool.h"

namespace fbd {

namespace {

template <class T> void PushEntry(UndoHistory<T>& h, T&& entry) {
    if (h.i < 0)
        h.i = 0;
    if ((int)h.entries.size() > h.i + 1)
        h.entries.erase(h.entries.begin() + (h.i + 1), h.entries.end());
    h.i = (int)h.entries.size();
    h.n = h.i;
    h.entries.push_back(std::move(entry));
}

template <class T> void ResetHistory(UndoHistory<T>& h, T&& entry) {
    h.entries.clear();
    h.n = h.i = 0;
    h.entries.push_back(std::move(entry));
}

BlockSnapshot CloneBlocks(const BlockList& list) {
    BlockSnapshot copy;
    for (int i = 0; i < list.Size(); ++i)
        if (const CItemBase* p = list.m_blocks[(size_t)i])
            copy.emplace_back(p->Clone());
    return copy;
}

} // namespace

void CSheetEditor::PushUndoSnapshot() {
    PushEntry(m_undoStacks.pins, PinTable(m_pinTable));
    PushEntry(m_undoStacks.blocks, CloneBlocks(m_blockList));
    PushEntry(m_undoStacks.comments, CommentTable(m_commentTable));
    PushEntry(m_undoStacks.links, LinkTable(m_linkTable));
    PushEntry(m_undoStacks.sheet, SheetSize{m_nPagesDown, m_nPagesAcross});
    CString s;
    s.Format("%d", MaxBlocks() - CountBlocks());
    SetStatusPane(6, s);
}

void CSheetEditor::ResetUndoHistory() {
    ResetHistory(m_undoStacks.pins, PinTable(m_pinTable));
    ResetHistory(m_undoStacks.blocks, CloneBlocks(m_blockList));
    ResetHistory(m_undoStacks.comments, CommentTable(m_commentTable));
    ResetHistory(m_undoStacks.links, LinkTable(m_linkTable));
    ResetHistory(m_undoStacks.sheet, SheetSize{m_nPagesDown, m_nPagesAcross});
}

void CSheetEditor::StepUndoIndexBack() {
    auto back = [](auto& h) {
        if (h.i > 0)
            --h.i;
    };
    back(m_undoStacks.pins);
    back(m_undoStacks.blocks);
    back(m_undoStacks.comments);
    back(m_undoStacks.links);
    back(m_undoStacks.sheet);
}

BOOL CSheetEditor::CanUndo() const {
    return m_undoStacks.comments.i >= 1 && !EditingBlocked();
}

BOOL CSheetEditor::CanRedo() const {
    return m_undoStacks.comments.n > m_undoStacks.comments.i && !EditingBlocked();
}

namespace {

// Puts entry i of every history back into the editor's tables.
template <class Editor> void RestoreEntry(Editor& e, int step) {
    UndoStacks& u = e.m_undoStacks;
    auto move = [step](auto& h) {
        int i = h.i + step;
        if (i < 0 || i >= (int)h.entries.size())
            return false;
        h.i = i;
        return true;
    };
    if (move(u.blocks)) {
        for (CItemBase* p : e.m_blockList.m_blocks)
            delete p;
        e.m_blockList.m_blocks.clear();
        e.m_blockList.m_nCount = 0;
        e.m_pNewBlock = nullptr;
        for (const auto& p : u.blocks.entries[(size_t)u.blocks.i])
            e.m_blockList.Add(p->Clone());
    }
    e.RecountOperands();
    if (move(u.comments))
        e.m_commentTable = u.comments.entries[(size_t)u.comments.i];
    if (move(u.links))
        e.m_linkTable = u.links.entries[(size_t)u.links.i];
    if (move(u.pins))
        e.m_pinTable = u.pins.entries[(size_t)u.pins.i];
    if (move(u.sheet)) {
        e.m_nPagesDown = u.sheet.entries[(size_t)u.sheet.i].nPagesDown;
        e.m_nPagesAcross = u.sheet.entries[(size_t)u.sheet.i].nPagesAcross;
    }
    e.ClearEditMarks();
}

} // namespace

void CSheetEditor::RestoreUndoEntry(int nStep) {
    RestoreEntry(*this, nStep);
}

void CSheetEditor::OnEditUndo() {
    if (m_undoStacks.comments.i < 1)
        return;
    RestoreEntry(*this, -1);
    SetDocModified();
    m_nHoverItem = -1;
    InvalidateSheet(TRUE);
}

void CSheetEditor::OnEditRedo() {
    if (m_undoStacks.comments.i >= m_undoStacks.comments.n)
        return;
    RestoreEntry(*this, +1);
    InvalidateSheet(TRUE);
    SetDocModified();
    // The hover index may name an item that is gone now; the hover label is drawn again on the next move.
    m_nHoverItem = -1;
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
        if (IsHighSpeedCounter(*p))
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
