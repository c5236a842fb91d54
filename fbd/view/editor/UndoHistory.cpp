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
        switch (t) {
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
            case 8:
            case 9:
            case 10:
            case 11:
            case 12:
            case 13:
            case 32:
            case 33:
            case 37:
            case 38:
                pool.MarkNumber(*OperandKindOfType(t), SymbolOperandNumber(p->m_strSymbol));
                break;
            default:
                break;
        }
        auto mark = [&pool](OperandKind kind, int nNumber) {
            if (nNumber > 0)
                pool.MarkNumber(kind, nNumber);
            else
                --pool.Group(kind).m_nFree;
        };
        if (auto* tm = dynamic_cast<const CTimer*>(p); tm && t == 20) {
            mark(OperandKind::Timer, tm->m_nTimerNo);
            if (tm->m_nMode == 6)
                mark(OperandKind::Timer, tm->m_nTimerNo2);
        } else if (auto* c = dynamic_cast<const CCounter*>(p); c && t == 21) {
            mark(OperandKind::Counter, c->m_nCounterNo);
            if (IsHighSpeedCounter(*p))
                ++m_pDoc->m_nHighModeCounters;
        } else if (auto* r = dynamic_cast<const CRTC*>(p); r && t == 22) {
            mark(OperandKind::Rtc, r->m_nRtcNo);
        } else if (auto* a = dynamic_cast<const CAnalogCompare*>(p); a && t == 23) {
            mark(OperandKind::Comparator, a->m_nBlockNo);
        } else if (auto* d = dynamic_cast<const CDR*>(p); d && t == 39) {
            mark(OperandKind::DataRegister, d->m_nDrNo);
        } else if (auto* as = dynamic_cast<const CArithBlock*>(p); as && (t == 50 || t == 51)) {
            mark(t == 50 ? OperandKind::AddSub : OperandKind::MulDiv, as->m_nBlockNo);
        } else if (auto* pid = dynamic_cast<const CPID*>(p); pid && t == 52) {
            mark(OperandKind::Pid, pid->m_nBlockNo);
        } else if (auto* mx = dynamic_cast<const CMX*>(p); mx && t == 53) {
            mark(OperandKind::Mx, mx->m_nMxNo);
        } else if (auto* ar = dynamic_cast<const CAR*>(p); ar && t == 54) {
            mark(OperandKind::Ar, ar->m_nBlockNo);
        } else if (auto* mu = dynamic_cast<const CMU*>(p); mu && t == 57) {
            // Placing, paste and delete count MODBUS blocks in the pool, so the recount does too.
            mark(OperandKind::Mu, mu->m_nMuNo);
        }
        if (IsNumberedBlockType(t)) {
            ++m_nBlocksUsed;
            const auto* counter = dynamic_cast<const CCounter*>(p);
            if (!(t == 21 && counter && counter->m_nMode > 8))
                m_nBytesUsed += BlockProgramBytes(*p);
        }
    }
}

} // namespace fbd
