// Paste: the clipboard's items come back as new, independent items with new operand addresses, block symbols
// and pin ids taken from the current model, every reference between them rewritten. The model's capacity is
// checked for every kind before anything is added; what was pasted becomes the selection.
#include "fbd/view/editor/SheetEditor.h"

#include "fbd/app/Globals.h"
#include "fbd/program/OperandPool.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>

namespace fbd {

namespace {

// The far block's name a split label starts with: all of it up to its "/". Names of four characters or more
// (Ai01, AT01, HS-I01) follow a paste as well as I01 or B002 do: a pasted cut wire from Ai01 whose input became
// Ai02 kept the label Ai01, and Write, which names the source behind a cut wire by that label, then read the
// pasted block's input from Ai01.
CString PasteLabelSymbol(const CString& label) {
    const int slash = label.Find('/');
    return slash < 0 ? label : label.Left(slash);
}

bool IsNamedKind(int t) {
    return KindHas(t, kKindNamedOperand);
}

} // namespace

BOOL CSheetEditor::CanPaste() const {
    return m_clip.m_bFilled && !EditingBlocked();
}

BOOL CSheetEditor::CanPasteVariant() const {
    return m_clip.m_bFilled && !m_bSimulation && !m_bMonitoring;
}

void CSheetEditor::OffsetClipboard(int dx, int dy) {
    int maxX = 0, maxY = 0, minX = INT_MAX, minY = INT_MAX;
    for (const CItemBase* p : m_clip.m_blocks.m_blocks) {
        maxX = std::max(maxX, (int)p->m_ptPos.x);
        maxY = std::max(maxY, (int)p->m_ptPos.y);
        minX = std::min(minX, (int)p->m_ptPos.x);
        minY = std::min(minY, (int)p->m_ptPos.y);
    }
    maxX += 64;
    maxY += 64;
    for (const CommentRecord& c : m_clip.m_comments.m_comments) {
        const CRect box = c.SheetBox();
        maxX = std::max(maxX, (int)c.m_ptPos.x + box.Width());
        maxY = std::max(maxY, (int)c.m_ptPos.y + box.Height());
        minX = std::min(minX, (int)c.m_ptPos.x);
        minY = std::min(minY, (int)c.m_ptPos.y);
    }
    // The copies stop at the right edge of the first page and at the bottom of eight pages, and never go past
    // the left or top edge, however wide the clipboard is.
    if (dx + maxX >= g_nPageWidth)
        dx = g_nPageWidth - maxX;
    if (dy + maxY > 8 * g_nPageHeight)
        dy = 8 * g_nPageHeight - maxY;
    if (minX != INT_MAX && minX + dx < 0)
        dx = -minX;
    if (minY != INT_MAX && minY + dy < 0)
        dy = -minY;
    for (CItemBase* p : m_clip.m_blocks.m_blocks)
        p->m_ptPos.Offset(dx, dy);
    for (PinRecord& p : m_clip.m_pins.m_pins)
        p.m_ptPin.Offset(dx, dy);
    for (CommentRecord& c : m_clip.m_comments.m_comments)
        c.m_ptPos.Offset(dx, dy);
    for (LinkRecord& l : m_clip.m_links.m_links) {
        l.m_ptCutA.Offset(dx, dy);
        l.m_ptCutB.Offset(dx, dy);
        for (CPoint& pt : l.m_points)
            pt.Offset(dx, dy);
    }
}

// The capacity check of a paste: every kind the clipboard's blocks take from the pool, the numbered blocks,
// the program bytes and the high-speed counters.
bool CSheetEditor::PasteBlocksChecked() {
    if (m_pDoc == nullptr || m_pDoc->m_pOperandPool == nullptr)
        return false;
    const COperandPool& pool = *m_pDoc->m_pOperandPool;
    m_nBlocksUsed = CountBlocks();
    m_nBytesUsed = ProgramBytesUsed();
    int blocks = m_nBlocksUsed, bytes = m_nBytesUsed, hs = m_pDoc->m_nHighModeCounters;
    int need[kOperandKinds] = {};
    for (const CItemBase* p : m_clip.m_blocks.m_blocks) {
        const int t = p->m_nType, mode = RuleMode(p);
        if (t == kTypeSplit)
            continue;
        if (KindHas(t, kKindBlockLimit)) {
            ++blocks;
            if (IsType(t, BlockType::Counter))
                bytes += mode == 7 ? 16 : mode == 8 ? 5 : mode < 7 ? 14 : 0;
            else if (IsTypeIn(t, {BlockType::Dif, BlockType::Ddif}))
                bytes += 4;
            else
                bytes += BlockProgramBytes(*p);
        }
        if (const std::optional<OperandKind> kind = OperandKindOfType(t)) {
            // A timer in mode 7 still takes a timer number, and V, AQ and DR blocks take their addresses too.
            need[(int)*kind] += (IsType(t, BlockType::Timer) && mode == 6) ? 2 : 1;
        }
        if (IsHighModeCounter(*p))
            ++hs;
    }
    for (int k = 0; k < kOperandKinds; ++k)
        if (need[k] > 0 && need[k] > pool.FreeCount((OperandKind)k))
            return false;
    const int hsLimit = (m_pDoc->m_nModelCode & 0x08) ? 0 : kMaxHighSpeedCounters;
    if (blocks > MaxBlocks() || bytes > kMaxProgramBytes || hs > kMaxHighSpeedCounters || hs > hsLimit)
        return false;
    m_nBlocksUsed = blocks;
    m_nBytesUsed = bytes;
    return true;
}

void CSheetEditor::PasteComments() {
    for (const CommentRecord& c : m_clip.m_comments.m_comments) {
        m_bHasSelection = 1;
        ++m_nSelComments;
        m_selComments.push_back(m_commentTable.Size());
        CommentRecord copy = c;
        copy.m_bSelected = 1;
        m_commentTable.Add(copy);
    }
}

void CSheetEditor::PasteBlockPins(const CString& strOld, const CString& strNew) {
    PinTable t = m_clip.m_pins;
    for (PinRecord& p : t.m_pins) {
        if (p.m_strBlockSymbol != strOld)
            continue;
        const int newId = 1 + std::max(m_pinTable.GetMaxId(), t.GetMaxId());
        const int oldId = p.m_nPinId;
        p.m_strBlockSymbol = strNew;
        p.m_nPinId = newId;
        if (!m_clip.m_linkList.empty())
            RetargetPasteLinks((int)m_clip.m_linkList.size(), oldId, newId, strNew);
        m_pinTable.Add(p);
        m_pastedPinIds.push_back(newId);
    }
}

void CSheetEditor::RetargetPasteLinks(int nCount, int nOldId, int nNewId, const CString& strNew) {
    for (int k = 0; k < nCount && k < (int)m_clip.m_linkList.size(); ++k) {
        const int i = m_clip.m_linkList[(size_t)k];
        if (i < 0 || i >= m_pasteLinks.Size())
            continue;
        LinkRecord& l = m_pasteLinks.m_links[(size_t)i];
        if (l.m_nFromId == nOldId) {
            l.m_nFromId = nNewId;
            l.m_strFrom = strNew;
        }
        if (l.m_nToId == nOldId) {
            l.m_nToId = nNewId;
            l.m_strTo = strNew;
        }
    }
}

void CSheetEditor::PasteOneBlock(const CItemBase* pClip, std::vector<int>& rewritten) {
    if (pClip->m_nType == kTypeSplit)
        return;
    CItemBase* c = pClip->Clone();
    if (c == nullptr)
        return;
    COperandPool& pool = *m_pDoc->m_pOperandPool;
    m_bHasSelection = 1;
    ++m_nSelBlocks;
    m_selBlocks.push_back(m_blockList.Size());
    c->m_bSelected = 1;
    const int t = c->m_nType;
    CString n;
    if (IsNamedKind(t)) {
        const OperandKind kind = *OperandKindOfType(t);
        const int i = pool.Take(kind);
        // The check has made sure an address is free; should none be, the block keeps its kind's prefix.
        n = i >= 0 ? pool.Name(kind, i) : NextFreeLabel(BlockPrefix(t));
    } else if (IsType(t, BlockType::High)) {
        n = "High";
    } else if (IsType(t, BlockType::Low)) {
        n = "Low";
    } else if (const std::optional<OperandKind> kind = OperandKindOfType(t)) {
        int* field = BlockNumberField(c);
        const int i = TakeNumber(*kind);
        pool.MarkNumber(*kind, i >= 0 ? i + 1 : 0);
        if (field)
            *field = i >= 0 ? i + 1 : 0;
        if (IsType(t, BlockType::Timer) && RuleMode(c) == 6) {
            const int j = TakeNumber(*kind);
            pool.MarkNumber(*kind, j >= 0 ? j + 1 : 0);
            static_cast<CTimer*>(c)->m_nTimerNo2 = j >= 0 ? j + 1 : 0;
        }
        if (IsHighModeCounter(*c))
            ++m_pDoc->m_nHighModeCounters;
    }
    if (n.IsEmpty())
        n = NextFreeLabel("B");
    else if (n == "High" || n == "Low")
        n = NextFreeLabel(n);
    const CString o = c->m_strSymbol;
    for (size_t k = 0; k < m_clip.m_splitList.size(); ++k) {
        if (rewritten[k])
            continue;
        const int idx = m_clip.m_splitList[k];
        if (idx < 0 || idx >= (int)m_pasteBlocks.size())
            continue;
        CItemBase* p = m_pasteBlocks[(size_t)idx].get();
        const CString x = PasteLabelSymbol(p->m_strLabel);
        if (x == o) {
            p->m_strLabel = n + p->m_strLabel.Mid(x.GetLength());
            rewritten[k] = 1;
        }
    }
    PasteBlockPins(o, n);
    c->m_strSymbol = n;
    AppendBlock(c);
}

void CSheetEditor::PasteSplitPairs(int nCount) {
    for (int k = 0; k < nCount && k < (int)m_clip.m_splitList.size(); ++k) {
        const int idx = m_clip.m_splitList[(size_t)k];
        if (idx < 0 || idx >= (int)m_pasteBlocks.size())
            continue;
        auto* q = dynamic_cast<CSplitBlock*>(m_pasteBlocks[(size_t)idx]->Clone());
        if (q == nullptr)
            continue;
        if (q->m_nMode != 0) {
            delete q;
            continue;
        }
        q->m_bSelected = 1;
        const CString o = q->m_strSymbol;
        const CString n = NextFreeSplitPair();
        q->m_strSymbol = n;
        PasteBlockPins(o, n);
        ++m_nSelBlocks;
        m_selBlocks.push_back(m_blockList.Size());
        AppendBlock(q);
        CString o2, n2;
        o2.Format("%ld", std::strtol(o, nullptr, 10) + 1);
        n2.Format("%ld", std::strtol(n, nullptr, 10) + 1);
        for (const auto& p : m_pasteBlocks) {
            if (p->m_strSymbol != o2)
                continue;
            CItemBase* r = p->Clone();
            r->m_strSymbol = n2;
            r->m_bSelected = 1;
            PasteBlockPins(o2, n2);
            ++m_nSelBlocks;
            m_selBlocks.push_back(m_blockList.Size());
            AppendBlock(r);
            break;
        }
    }
}

void CSheetEditor::PasteLinks() {
    for (int k : m_clip.m_linkList) {
        if (k < 0 || k >= m_pasteLinks.Size())
            continue;
        const LinkRecord l = m_pasteLinks.m_links[(size_t)k];
        // Only a link both of whose ends were pasted now joins anything: never a pin that was there before.
        auto pasted = [this](int id) {
            return std::find(m_pastedPinIds.begin(), m_pastedPinIds.end(), id) != m_pastedPinIds.end();
        };
        if (!pasted(l.m_nFromId) || !pasted(l.m_nToId))
            continue;
        m_bHasSelection = 1;
        ++m_nSelLinks;
        m_selLinks.push_back(m_linkTable.Size());
        LinkRecord copy = l;
        copy.m_bSelected = 1;
        m_linkTable.Add(copy);
        RouteNewLink(m_linkTable.Size() - 1);
        for (PinRecord& p : m_pinTable.m_pins) {
            if (p.m_nPinId == l.m_nFromId)
                p.m_nLinkCount++;
            if (p.m_nPinId == l.m_nToId) {
                p.m_bConnected = 1;
                p.m_strConnection = l.m_strFrom;
                p.m_nSourceId = l.m_nFromId;
            }
        }
    }
}

void CSheetEditor::FitSheetToItems() {
    int maxX = 0, maxY = 0;
    for (int i = 0; i < m_blockList.Size(); ++i) {
        maxX = std::max(maxX, (int)BlockAt(i)->m_ptPos.x);
        maxY = std::max(maxY, (int)BlockAt(i)->m_ptPos.y);
    }
    for (const CommentRecord& c : m_commentTable.m_comments) {
        maxX = std::max(maxX, (int)c.m_ptPos.x);
        maxY = std::max(maxY, (int)c.m_ptPos.y);
    }
    m_nPagesDown = std::min(8, (maxY + 60) / g_nPageHeight + 1);
    m_nPagesAcross = std::min(8, (maxX + 60) / g_nPageWidth + 1);
}

namespace {

// A user glyph of the clipboard fills a glyph of this project only when that glyph is empty: glyphs are
// never merged row by row.
void MergeUserGlyphs(BYTE* target, const CSheetClipboard& clip) {
    for (int g = 0; g < kUserGlyphs; ++g) {
        BYTE* t = target + g * kGlyphBytes;
        if (std::all_of(t, t + kGlyphBytes, [](BYTE b) { return b == 0; }))
            std::memcpy(t, clip.m_userGlyphs + g * kGlyphBytes, kGlyphBytes);
    }
}

} // namespace

// The clipboard's blocks, checked to fit (PasteBlocksChecked), pasted with their user glyphs, links to come
// and split pairs.
void CSheetEditor::PasteCheckedBlocks() {
    MergeUserGlyphs(m_userGlyphs, m_clip);
    m_pasteLinks = m_clip.m_links;
    m_pasteBlocks.clear();
    for (const CItemBase* p : m_clip.m_blocks.m_blocks)
        m_pasteBlocks.emplace_back(p->Clone());
    std::vector<int> rewritten(m_clip.m_splitList.size(), 0);
    for (const CItemBase* p : m_clip.m_blocks.m_blocks)
        PasteOneBlock(p, rewritten);
    if (!m_clip.m_splitList.empty())
        PasteSplitPairs((int)m_clip.m_splitList.size());
}

void CSheetEditor::OnEditPaste() {
    OffsetClipboard(50, 50);
    ClearEditMarks();
    bool pasted = false;
    m_pastedPinIds.clear();
    if (m_clip.m_blocks.Size() > 0) {
        if (!PasteBlocksChecked()) {
            ShowViewMessage(kTextBlockOverRange);
            return;
        }
        PasteCheckedBlocks();
        pasted = true;
    }
    if (m_clip.m_comments.Size() > 0) {
        PasteComments();
        pasted = true;
    }
    PasteLinks();
    if (pasted) {
        FitSheetToItems();
        PushUndoSnapshot();
        SetDocModified();
    }
    InvalidateSheet(TRUE);
}

void CSheetEditor::OnPasteVariant() {
    if (m_clip.m_blocks.Size() == 0 && m_clip.m_comments.Size() == 0)
        return;
    int minX, minY;
    if (m_clip.m_blocks.Size() > 0) {
        minX = m_clip.m_blocks.m_blocks[0]->m_ptPos.x;
        minY = m_clip.m_blocks.m_blocks[0]->m_ptPos.y;
    } else {
        minX = m_clip.m_comments.m_comments[0].m_ptPos.x;
        minY = m_clip.m_comments.m_comments[0].m_ptPos.y;
    }
    for (const CItemBase* p : m_clip.m_blocks.m_blocks) {
        minX = std::min(minX, (int)p->m_ptPos.x);
        minY = std::min(minY, (int)p->m_ptPos.y);
    }
    for (const CommentRecord& c : m_clip.m_comments.m_comments) {
        minX = std::min(minX, (int)c.m_ptPos.x);
        minY = std::min(minY, (int)c.m_ptPos.y);
    }
    OffsetClipboard(m_ptRightClick.x - minX, m_ptRightClick.y - minY);
    ClearEditMarks();
    m_pastedPinIds.clear();
    // The blocks are checked before anything is pasted: a refused paste leaves the sheet as it was, comments
    // included.
    if (m_clip.m_blocks.Size() > 0 && !PasteBlocksChecked()) {
        ShowViewMessage(kTextBlockOverRange);
        return;
    }
    bool pasted = false;
    if (m_clip.m_comments.Size() > 0) {
        PasteComments();
        pasted = true;
    }
    if (m_clip.m_blocks.Size() > 0) {
        PasteCheckedBlocks();
        pasted = true;
    }
    PasteLinks();
    if (pasted) {
        FitSheetToItems();
        PushUndoSnapshot();
        SetDocModified();
    }
    InvalidateSheet(TRUE);
}

} // namespace fbd
