// Undo and redo keep a whole copy of the program after every change and are never clever about it: one
// history of programs, a push drops the redo part, and a restore puts back the diagram of the entry (fresh
// clones of its blocks, its comments, links, pins and sheet size), so one entry can be restored any number of
// times. The operand pool and the usage counts are recounted from the restored blocks.
#include "fbd/view/editor/SheetEditor.h"

#include "fbd/app/OperandPool.h"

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

void CSheetEditor::ResetUndoHistory() {
    m_undo.entries.clear();
    m_undo.n = m_undo.i = 0;
    m_undo.entries.push_back(m_prog);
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
