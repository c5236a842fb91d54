// The editor's own clipboard (the system clipboard is not used): Copy fills it with self-contained copies of
// the selection and works out which split pairs and links a paste may re-create; Cut and Delete remove the
// selection with the split points that belong to it, from the highest index down.
#include "fbd/view/editor/SheetEditor.h"

#include "fbd/app/Globals.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace fbd {

// Empties every clip table and zeroes each table's separate m_nCount, since the counts are kept
// apart from the vectors. m_bFilled returns to 0, so an empty clip reads as unfilled.
void CSheetClipboard::Clear() {
    m_blocks.Clear();
    m_pins.m_pins.clear();
    m_pins.m_nCount = 0;
    m_comments.m_comments.clear();
    m_comments.m_nCount = 0;
    m_links.m_links.clear();
    m_links.m_nCount = 0;
    m_splitList.clear();
    m_linkList.clear();
    m_bFilled = 0;
}

namespace {

// The block symbol a split label starts with: four characters after "B", else three.
CString LabelSymbol(const CString& label) {
    // For example, a label "B012x" gives "B012" and a label "X12ab" gives "X12".
    // IsClipSplitPairComplete uses the result as a block symbol to look for in the clip.
    return label.Left(label.Left(1) == "B" ? 4 : 3);
}

// Gives a split block's m_nMode and 0 for any other item. dynamic_cast of a null pointer also
// gives null, so a null item reads as side 0. IsClipSplitPairComplete expects a side-0 split's
// partner symbol to be one number higher.
int SplitSide(const CItemBase* p) {
    auto* s = dynamic_cast<const CSplitBlock*>(p);
    return s ? s->m_nMode : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Copy

void CSheetEditor::OnEditCopy() {
    // Clearing first makes each copy replace the whole previous clip. m_bFilled stays 0 when
    // nothing is selected.
    m_clip.Clear();
    if (m_nSelBlocks > 0) {
        // The whole user glyph table is copied, so a paste has the glyphs that were in force when
        // the copy was made.
        std::memcpy(m_clip.m_userGlyphs, m_userGlyphs, sizeof m_clip.m_userGlyphs);
        m_clip.m_bFilled = 1;
        for (int b : m_selBlocks) {
            if (b < 0 || b >= m_blockList.Size())
                continue;
            // A block whose Clone gives null is skipped, and so are its pins.
            CItemBase* clone = BlockAt(b)->Clone();
            if (clone == nullptr)
                continue;
            m_clip.m_blocks.Add(clone);
            // Pins belong to a block by symbol. The copies lose their connection, connection text
            // and link count, so pasted pins start unconnected until links are re-created.
            for (int i = 0; i < m_pinTable.Size(); ++i) {
                if (PinAt(i).m_strBlockSymbol != clone->m_strSymbol)
                    continue;
                PinRecord p = PinAt(i);
                p.m_bConnected = 0;
                p.m_strConnection.Empty();
                p.m_nLinkCount = 0;
                m_clip.m_pins.Add(p);
            }
        }
    }
    if (m_nSelComments > 0) {
        m_clip.m_bFilled = 1;
        for (int c : m_selComments)
            if (c >= 0 && c < m_commentTable.Size())
                m_clip.m_comments.Add(m_commentTable.m_comments[(size_t)c]);
    }
    if (m_nSelLinks > 0) {
        m_clip.m_bFilled = 1;
        for (int l : m_selLinks)
            if (l >= 0 && l < m_linkTable.Size())
                m_clip.m_links.Add(LinkAt(l));
    }
    // This runs after all blocks and links are in the clip, because the checks look up partners,
    // labels and link ends only among the clip's own items. m_splitList and m_linkList hold
    // indices into the clip's tables.
    for (int j = 0; j < m_clip.m_blocks.Size(); ++j)
        if (m_clip.m_blocks.m_blocks[(size_t)j]->m_nType == kTypeSplit && IsClipSplitPairComplete(j))
            m_clip.m_splitList.push_back(j);
    for (int k = 0; k < m_clip.m_links.Size(); ++k)
        if (IsClipLinkPastable(k))
            m_clip.m_linkList.push_back(k);
}

// With bFrom nonzero the symbol is matched against link sources, otherwise against link
// destinations. Returns 1 at the first match.
int CSheetEditor::ClipLinksHaveEnd(const CString& strSymbol, int bFrom) const {
    for (const LinkRecord& l : m_clip.m_links.m_links)
        if ((bFrom ? l.m_strFrom : l.m_strTo) == strSymbol)
            return 1;
    return 0;
}

int CSheetEditor::ClipBlocksHaveSymbol(const CString& strSymbol) const {
    for (const CItemBase* p : m_clip.m_blocks.m_blocks)
        if (p->m_strSymbol == strSymbol)
            return 1;
    return 0;
}

// The partner's symbol is this split's number plus one for side 0 and minus one otherwise. For
// example, symbol "40" on side 0 needs "41", and "41" on the other side needs "40". strtol reads
// only the leading digits, so a symbol without them counts as 0.
int CSheetEditor::IsClipSplitPairComplete(int j) const {
    if (j < 0 || j >= m_clip.m_blocks.Size())
        return 0;
    const CItemBase* b = m_clip.m_blocks.m_blocks[(size_t)j];
    const CString s = b->m_strSymbol;
    const long n = std::strtol(s, nullptr, 10);
    const CString& L = b->m_strLabel;
    CString p;
    p.Format("%ld", SplitSide(b) == 0 ? n + 1 : n - 1);
    const CItemBase* partner = nullptr;
    // The first clip block with the partner symbol is used.
    for (const CItemBase* q : m_clip.m_blocks.m_blocks)
        if (q->m_strSymbol == p) {
            partner = q;
            break;
        }
    if (partner == nullptr)
        return 0;
    // A side-0 split needs a clip link ending at itself, a clip link leaving its partner, the
    // partner's label as a block symbol, and the block named by the start of its own label. The
    // other side mirrors this: its whole label, the start of the partner's label, a link leaving
    // itself and a link entering the partner.
    if (SplitSide(b) == 0)
        return ClipLinksHaveEnd(s, 0) && ClipLinksHaveEnd(p, 1) &&
               ClipBlocksHaveSymbol(partner->m_strLabel) && ClipBlocksHaveSymbol(LabelSymbol(L)) &&
               ClipBlocksHaveSymbol(p);
    return ClipBlocksHaveSymbol(L) && ClipBlocksHaveSymbol(LabelSymbol(partner->m_strLabel)) &&
           ClipLinksHaveEnd(s, 1) && ClipLinksHaveEnd(p, 0) && ClipBlocksHaveSymbol(p);
}

// Both ends must name blocks in the clip. When a symbol repeats, the last matching index wins. If
// the source is a split, only the source's pair is checked, even when the destination is a split
// too.
int CSheetEditor::IsClipLinkPastable(int k) const {
    if (k < 0 || k >= m_clip.m_links.Size())
        return 0;
    const LinkRecord& l = m_clip.m_links.m_links[(size_t)k];
    int f = -1, t = -1;
    for (int j = 0; j < m_clip.m_blocks.Size(); ++j) {
        if (m_clip.m_blocks.m_blocks[(size_t)j]->m_strSymbol == l.m_strFrom)
            f = j;
        if (m_clip.m_blocks.m_blocks[(size_t)j]->m_strSymbol == l.m_strTo)
            t = j;
    }
    if (f < 0 || t < 0)
        return 0;
    if (IsSplitSymbol(l.m_strFrom))
        return IsClipSplitPairComplete(f);
    if (IsSplitSymbol(l.m_strTo))
        return IsClipSplitPairComplete(t);
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// Cut and Delete

BOOL CSheetEditor::CanCutCopyDelete() const {
    return m_bHasSelection && !EditingBlocked();
}

// Removing from the highest index down keeps every lower index in the lists pointing at the same
// item.
void CSheetEditor::SortSelectionDescending() {
    std::sort(m_selBlocks.begin(), m_selBlocks.end(), std::greater<int>());
    std::sort(m_selComments.begin(), m_selComments.end(), std::greater<int>());
    std::sort(m_selLinks.begin(), m_selLinks.end(), std::greater<int>());
}

// The source pin loses one link from its count, and the destination pin loses its connection. The
// link is copied by value first, because RemoveLinkAt shifts the table.
void CSheetEditor::RemoveLinkWithUpkeep(int nLink) {
    if (nLink < 0 || nLink >= m_linkTable.Size())
        return;
    const LinkRecord L = LinkAt(nLink);
    for (int i = 0; i < m_pinTable.Size(); ++i) {
        PinRecord& p = PinAt(i);
        if (p.m_nPinId == L.m_nFromId)
            p.m_nLinkCount--;
        if (p.m_nPinId == L.m_nToId) {
            p.m_bConnected = 0;
            p.m_strConnection.Empty();
        }
    }
    RemoveLinkAt(nLink);
}

// The linked split points are added to the selection before sorting, so they are removed in
// descending order with the rest.
void CSheetEditor::DeleteSelection() {
    m_nHoverItem = -1;
    SelectLinkedSplitPoints();
    SortSelectionDescending();
    if (m_bHasSelection) {
        // Copies: each removal takes its item out of the selection lists too.
        const std::vector<int> links = m_selLinks, blocks = m_selBlocks, comments = m_selComments;
        // Selected links go first, from the highest index down.
        for (int l : links)
            RemoveLinkWithUpkeep(l);
        const bool removedBlocks = !blocks.empty();
        // For each block, its links are removed first, then its pins, then the block. The link and
        // pin loops do not advance after a removal, because the next item shifts into the same
        // index.
        for (int b : blocks) {
            if (b < 0 || b >= m_blockList.Size())
                continue;
            const CString sym = BlockAt(b)->m_strSymbol;
            for (int l = 0; l < m_linkTable.Size();) {
                if (LinkAt(l).m_strFrom == sym || LinkAt(l).m_strTo == sym)
                    RemoveLinkWithUpkeep(l);
                else
                    ++l;
            }
            for (int i = 0; i < m_pinTable.Size();) {
                if (PinAt(i).m_strBlockSymbol == sym)
                    RemovePinAt(i);
                else
                    ++i;
            }
            RemoveBlockAt(b);
        }
        // The erase shifts later comments down, and the count is resynced to the vector size after
        // each one.
        for (int c : comments) {
            if (c < 0 || c >= m_commentTable.Size())
                continue;
            m_commentTable.m_comments.erase(m_commentTable.m_comments.begin() + c);
            m_commentTable.m_nCount = (int)m_commentTable.m_comments.size();
        }
        // The operand numbers of the removed blocks go back to the pool. The pool is recounted from the
        // blocks that remain, so a free count can never drift from the used flags.
        if (removedBlocks)
            RecountOperands();
        ClearEditMarks();
        m_bHasSelection = 0;
    }
    // References 1 to 31 are refreshed even when nothing was selected.
    for (int n = 1; n <= 31; ++n)
        UpdateHmiReferences(n);
}

void CSheetEditor::OnEditCut() {
    // The copy has to come before the delete, because the delete empties the selection.
    OnEditCopy();
    DeleteSelection();
    PushUndoSnapshot();
    SetDocModified();
    InvalidateSheet(TRUE);
}

void CSheetEditor::OnEditDelete() {
    // The undo snapshot is taken after the removal, so it holds the sheet without the selection.
    DeleteSelection();
    PushUndoSnapshot();
    SetDocModified();
    InvalidateSheet(TRUE);
}

} // namespace fbd
