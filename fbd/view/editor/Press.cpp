// What a press prepares: the Select press (select the item under the pointer, grab the selection, a link
// segment or a link end, or start a rubber band), the Connect tool's two presses, the Cuter's cut and join,
// the double-click and the right press with its menus. Move and release carry the gestures out.
#include "fbd/view/editor/SheetEditor.h"

#include "fbd/app/Globals.h"

#include <algorithm>
#include <climits>

namespace fbd {

namespace {

int BlockHeight(const CItemBase* p) {
    // Tall kinds are 120 high and others 60; the drag box always takes 60 as the width.
    return IsTallType(p->m_nType) ? 120 : 60;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Select

BOOL CSheetEditor::GrabLinkSegment(int nLink, CPoint s, bool bAllSegments, bool bLast) {
    // A link needs at least four points. Only segment 1 is tested, or segments 1 to 3 when
    // bAllSegments is set. bLast keeps the last segment hit instead of the first.
    LinkRecord& L = LinkAt(nLink);
    if (L.m_points.size() < 4)
        return FALSE;
    const int fi = FindPinIndexById(L.m_nFromId), ti = FindPinIndexById(L.m_nToId);
    int k = 0;
    const int nSegments = bAllSegments ? 3 : 1;
    for (int seg = 1; seg <= nSegments; ++seg) {
        const CPoint a = L.m_points[(size_t)seg - 1], b = L.m_points[(size_t)seg];
        if (IsPointOnSegment(s.x, s.y, a.x, a.y, b.x, b.y)) {
            k = seg;
            if (!bLast)
                break;
        }
    }
    if (k == 0)
        return FALSE;
    m_nDragLink = nLink;
    // The pins' current positions are kept as the cut points, and both ends of the grabbed segment
    // keep their offset from the press. For example, k = 2 moves points 1 and 2.
    if (fi >= 0)
        L.m_ptCutA = PinAt(fi).m_ptPin;
    if (ti >= 0)
        L.m_ptCutB = PinAt(ti).m_ptPin;
    m_ptDragOffset[k - 1] = L.m_points[(size_t)k - 1] - s;
    m_ptDragOffset[k] = L.m_points[(size_t)k] - s;
    m_bDragLink = 1;
    m_nDragSegment = k;
    return TRUE;
}

BOOL CSheetEditor::GrabLinkEnd(int nLink, CPoint s) {
    const LinkRecord& L = LinkAt(nLink);
    // The from end is tested first, so when both ends are near the pointer, the from end wins;
    // m_nDragLinkEnd is 0 for the from end and 1 for the to end.
    const int fi = FindPinIndexById(L.m_nFromId), ti = FindPinIndexById(L.m_nToId);
    // No end at a split point can be grabbed: moving it would break the pair.
    if (fi >= 0 && IsNearPoint(s.x, s.y, PinAt(fi).m_ptPin.x, PinAt(fi).m_ptPin.y) &&
        !IsSplitSymbol(L.m_strFrom)) {
        m_nDragLink = nLink;
        m_nDragLinkEnd = 0;
        m_bDragLinkEnd = 1;
        m_ptWireStart = PinAt(fi).m_ptPin;
        return TRUE;
    }
    if (ti >= 0 && IsNearPoint(s.x, s.y, PinAt(ti).m_ptPin.x, PinAt(ti).m_ptPin.y) &&
        !IsSplitSymbol(L.m_strTo)) {
        m_nDragLink = nLink;
        m_nDragLinkEnd = 1;
        m_bDragLinkEnd = 1;
        m_ptWireStart = PinAt(ti).m_ptPin;
        return TRUE;
    }
    return FALSE;
}

void CSheetEditor::GrabSelection(CPoint s, CPoint p) {
    // With only links selected, each link is tried for a segment and then for an end. Only a
    // segment grab stops the loop, so a later link can still take an end grab.
    if (m_nSelBlocks == 0 && m_nSelComments == 0) {
        for (int nLink : m_selLinks) {
            if (nLink < 0 || nLink >= m_linkTable.Size())
                continue;
            if (GrabLinkSegment(nLink, s, true, false))
                break;
            GrabLinkEnd(nLink, s);
        }
        return;
    }
    int offX, offY;
    CenteringOffsets(offX, offY);
    // left and top become the smallest sheet offsets of the item positions from the press; right
    // and bottom become the largest view-space offsets of the items' far edges from the pointer.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int nBlock : m_selBlocks) {
        if (nBlock < 0 || nBlock >= m_blockList.Size())
            continue;
        const CItemBase* b = BlockAt(nBlock);
        const CPoint off = b->m_ptPos - s;
        m_blockGrabOffsets.push_back(off);
        left = std::min(left, (int)off.x);
        top = std::min(top, (int)off.y);
        // This is the block's left edge in view space, relative to the pointer.
        const int vx = (int)(m_fZoom * (float)b->m_ptPos.x + (float)offX) - p.x;
        const int vy = (int)(m_fZoom * (float)b->m_ptPos.y + (float)offY) - p.y;
        right = std::max(right, vx + (int)(60 * m_fZoom));
        bottom = std::max(bottom, vy + (int)(BlockHeight(b) * m_fZoom));
    }
    for (int nComment : m_selComments) {
        if (nComment < 0 || nComment >= m_commentTable.Size())
            continue;
        const CommentRecord& c = m_commentTable.m_comments[(size_t)nComment];
        const CPoint off = c.m_ptPos - s;
        m_commentGrabOffsets.push_back(off);
        left = std::min(left, (int)off.x);
        top = std::min(top, (int)off.y);
        const CRect box = c.SheetBox();
        // This is the comment's far corner, taken from its SheetBox size.
        const int fx = (int)(m_fZoom * (float)(c.m_ptPos.x + box.Width()) + (float)offX) - p.x;
        const int fy = (int)(m_fZoom * (float)(c.m_ptPos.y + box.Height()) + (float)offY) - p.y;
        right = std::max(right, fx);
        bottom = std::max(bottom, fy);
    }
    m_rcDragBox = CRect(left, top, right, bottom);
}

void CSheetEditor::SelectPress(CPoint s, CPoint p) {
    // A press on any selected item drags the whole selection. Otherwise the selection is cleared
    // and the first hit among blocks, comments and links is selected, in that order.
    m_ptBandStart = s;
    m_blockGrabOffsets.clear();
    m_commentGrabOffsets.clear();
    bool cleared = false;
    if (m_bHasSelection) {
        m_rcDragBox = CRect(0, 0, 0, 0);
        bool onSelection = false;
        for (int b : m_selBlocks)
            if (b >= 0 && b < m_blockList.Size() && BlockAt(b)->HitTest(s.x, s.y))
                onSelection = true;
        for (int c : m_selComments)
            if (!onSelection && c >= 0 && c < m_commentTable.Size() &&
                m_commentTable.m_comments[(size_t)c].HitTest(s.x, s.y))
                onSelection = true;
        for (int l : m_selLinks)
            if (!onSelection && l >= 0 && l < m_linkTable.Size() && LinkAt(l).HitTest(s.x, s.y, m_pinTable))
                onSelection = true;
        if (onSelection) {
            GrabSelection(s, p);
            return;
        }
        ClearEditMarks();
        // cleared records that a selection existed before this press.
        cleared = true;
    }
    int offX, offY;
    CenteringOffsets(offX, offY);
    if (int b = m_blockList.HitTest(s.x, s.y); b >= 0) {
        SelectBlock(b);
        const CItemBase* blk = BlockAt(b);
        const CPoint off = blk->m_ptPos - s;
        m_blockGrabOffsets.push_back(off);
        const int vx = (int)(m_fZoom * (float)blk->m_ptPos.x + (float)offX) - p.x;
        const int vy = (int)(m_fZoom * (float)blk->m_ptPos.y + (float)offY) - p.y;
        m_rcDragBox = CRect(off.x, off.y, vx + (int)(60 * m_fZoom), vy + (int)(BlockHeight(blk) * m_fZoom));
        InvalidateSheet(TRUE);
        return;
    }
    if (int c = m_commentTable.HitTest(s.x, s.y); c >= 0) {
        SelectComment(c);
        const CommentRecord& rec = m_commentTable.m_comments[(size_t)c];
        const CPoint off = rec.m_ptPos - s;
        m_commentGrabOffsets.push_back(off);
        const CRect box = rec.SheetBox();
        const int fx = (int)(m_fZoom * (float)(rec.m_ptPos.x + box.Width()) + (float)offX) - p.x;
        const int fy = (int)(m_fZoom * (float)(rec.m_ptPos.y + box.Height()) + (float)offY) - p.y;
        m_rcDragBox = CRect(off.x, off.y, fx, fy);
        InvalidateSheet(TRUE);
        return;
    }
    if (int l = m_linkTable.HitTest(s.x, s.y, m_pinTable); l >= 0) {
        SelectLink(l);
        // Right after a clearing, only the first segment is tried; otherwise all three are. In
        // both cases the last segment hit is grabbed.
        GrabLinkSegment(l, s, !cleared, true);
        InvalidateSheet(TRUE);
        return;
    }
    // The band starts only after a selection was cleared; a press on empty sheet with nothing
    // selected adds no band here.
    if (cleared) {
        m_rcBand = CRect(p.x, p.y + GetViewport().scroll.y, p.x, p.y);
        m_ptBandStart = s;
        InvalidateSheet(TRUE);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Connect and Cuter

void CSheetEditor::ConnectPress(CPoint p) {
    // m_nWireState[2] holds the id of the pin under the pointer, [0] that the first pin is chosen,
    // and [1] that the tool waits for a first press.
    const int hot = m_nWireState[2];
    if (hot <= 0)
        return;
    // A pin id that no pin carries any more is no pin at all.
    const int i = FindPinIndexById(hot);
    if (i < 0)
        return;
    // The second press joins the first pin to this one, returns to waiting, and ends a temporary
    // tool drag by restoring the earlier tool.
    if (m_nWireState[0]) {
        if (m_nWireFirstPin >= 0 && m_nWireFirstPin < m_pinTable.Size())
            UpdatePinsAndLinks(PinAt(m_nWireFirstPin), PinAt(i), 0);
        m_nWireState[0] = 0;
        m_nWireState[1] = 1;
        PushUndoSnapshot();
        if (m_bToolDrag) {
            m_nCurTool = m_nToolPhase;
            m_bToolDrag = 0;
        }
        InvalidateSheet(TRUE);
        SetDocModified();
        return;
    }
    if (!m_nWireState[1])
        return;
    // An input that is already connected cannot start a wire; outputs always can.
    if (PinAt(i).m_nPinKind == 0 && PinAt(i).m_bConnected)
        return;
    // The first pin is kept by table index, not by id.
    m_nWireFirstPin = i;
    m_ptWireStart = p;
    m_nWireState[0] = 1;
    m_nWireState[1] = 0;
}

BOOL CSheetEditor::JoinSplitPair(int nSourcePinId, int nDestPinId) {
    // The selection, holding the split the caller selected, is deleted first. The pins are then
    // looked up again by id because indices may have shifted. TRUE is returned whether or not a
    // link was added.
    DeleteSelection();
    const int s = FindPinIndexById(nSourcePinId), d = FindPinIndexById(nDestPinId);
    if (s >= 0 && d >= 0)
        AddLink(s, d);
    PushUndoSnapshot();
    InvalidateSheet(TRUE);
    SetDocModified();
    return TRUE;
}

void CSheetEditor::CuterPress(CPoint s) {
    SetSheetCursor(kCursorCuter);
    ClearEditMarks();
    auto linkWith = [this](bool bFrom, const CString& sym) {
        for (int l = 0; l < m_linkTable.Size(); ++l)
            if ((bFrom ? LinkAt(l).m_strFrom : LinkAt(l).m_strTo) == sym)
                return l;
        return -1;
    };
    // The symbol's leading decimal value plus delta, for example "12" with +1 gives "13"; a
    // split's partner is taken as the symbol one higher or one lower.
    auto number = [](const CString& sym, int delta) {
        CString t;
        t.Format("%ld", std::strtol(sym, nullptr, 10) + delta);
        return t;
    };
    const int hit = m_blockList.HitTest(s.x, s.y);
    if (hit >= 0) {
        const CItemBase* b = BlockAt(hit);
        if (!IsSplitSymbol(b->m_strSymbol))
            return;
        SelectBlock(hit);
        const CString sym = b->m_strSymbol;
        int srcId = -1, dstId = -1;
        // First this split is tried as the entering half, with a link into sym and a link out of
        // sym+1. Otherwise it is tried as the leaving half, with a link out of sym and a link into
        // sym-1.
        int in = linkWith(false, sym), out = linkWith(true, number(sym, 1));
        if (in >= 0 && out >= 0 && FindPinIndexById(LinkAt(in).m_nFromId) >= 0 &&
            FindPinIndexById(LinkAt(out).m_nToId) >= 0) {
            srcId = LinkAt(in).m_nFromId;
            dstId = LinkAt(out).m_nToId;
        } else {
            out = linkWith(true, sym);
            in = linkWith(false, number(sym, -1));
            if (in >= 0 && out >= 0 && FindPinIndexById(LinkAt(in).m_nFromId) >= 0 &&
                FindPinIndexById(LinkAt(out).m_nToId) >= 0) {
                srcId = LinkAt(in).m_nFromId;
                dstId = LinkAt(out).m_nToId;
            }
        }
        // Neither pairing had both links with live pins.
        if (srcId < 0 || dstId < 0) {
            ShowSystemMessage(kTextJoinSplitError);
            return;
        }
        JoinSplitPair(srcId, dstId);
        return;
    }
    const int l = m_linkTable.HitTest(s.x, s.y, m_pinTable);
    if (l < 0)
        return;
    // The link is copied because JoinSplitPair deletes items and may shift the table.
    const LinkRecord L = LinkAt(l);
    const int fromBlock = FindBlockIndex(L.m_strFrom), toBlock = FindBlockIndex(L.m_strTo);
    if (m_blockList.Size() == 0 || fromBlock < 0 || toBlock < 0) {
        ShowSystemMessage(kTextJoinLineError);
        return;
    }
    // For a link leaving a split, the link entering its partner sym-1 is joined to this link's
    // destination.
    if (BlockAt(fromBlock)->m_nType == kTypeSplit) {
        SelectBlock(fromBlock);
        const int in = linkWith(false, number(L.m_strFrom, -1));
        const int dstId = L.m_nToId;
        if (in < 0 || FindPinIndexById(dstId) < 0 || FindPinIndexById(LinkAt(in).m_nFromId) < 0) {
            ShowSystemMessage(kTextJoinLeavingError);
            return;
        }
        JoinSplitPair(LinkAt(in).m_nFromId, dstId);
        return;
    }
    // For a link entering a split, this link's source is joined to the destination of the link
    // leaving sym+1.
    if (BlockAt(toBlock)->m_nType == kTypeSplit) {
        SelectBlock(toBlock);
        const int out = linkWith(true, number(L.m_strTo, 1));
        const int srcId = L.m_nFromId;
        if (out < 0 || FindPinIndexById(srcId) < 0 || FindPinIndexById(LinkAt(out).m_nToId) < 0) {
            ShowSystemMessage(kTextJoinEnteringError);
            return;
        }
        JoinSplitPair(srcId, LinkAt(out).m_nToId);
        return;
    }
    // A link with no split at either end is cut at the press point.
    CutLink(l, s.x, s.y);
    PushUndoSnapshot();
    InvalidateSheet(TRUE);
    SetDocModified();
}

// ---------------------------------------------------------------------------------------------------------
// Double-click, comment text and the right press

void CSheetEditor::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // A double-click does nothing in keypad or monitoring mode or with the Cuter.
    if (m_bKeyPad || m_bMonitoring || m_nCurTool == kToolCuter)
        return;
    const CPoint s = SheetPointOf(point);
    ClearEditMarks();
    m_nHoverItem = -1;
    const int b = m_blockList.HitTest(s.x, s.y);
    const int c = m_commentTable.HitTest(s.x, s.y);
    SelectBlock(b);
    SelectComment(c);
    InvalidateSheet(TRUE);
    // When a comment and a block are both hit, the comment text is edited.
    if (c >= 0) {
        EditCommentText();
        return;
    }
    if (b < 0)
        return;
    const int t = BlockAt(b)->m_nType;
    // While simulating, input-like blocks are not opened for editing.
    if (m_bSimulation &&
        IsTypeIn(t, {BlockType::Input, BlockType::AnalogInput, BlockType::HsInput, BlockType::XInput,
                     BlockType::Z, BlockType::AnalogValue, BlockType::TempInput}))
        return;
    EditBlockParams(BlockAt(b));
}

void CSheetEditor::EditCommentText() {
    // Edits only the first selected comment; unchanged text or a cancel leaves everything as is.
    if (m_selComments.empty() || m_selComments[0] < 0 || m_selComments[0] >= m_commentTable.Size())
        return;
    CommentRecord& c = m_commentTable.m_comments[(size_t)m_selComments[0]];
    CString text = c.m_strText;
    if (RunCommentTextDialog(text, CursorScreenPos()) != 1 || text == c.m_strText)
        return;
    c.m_strText = text;
    PushUndoSnapshot();
    // Link values in the undo entry at m_undo.i are set to 0.
    if (!m_undo.entries.empty())
        for (LinkRecord& l : m_undo.entries[(size_t)m_undo.i].m_linkTable.m_links)
            l.m_nValue = 0;
    InvalidateSheet(TRUE);
    SetDocModified();
}

void CSheetEditor::OnSheetRButtonDown(UINT nFlags, CPoint point) {
    // Only a plain right press, with no other button or key flag, acts, and only while editing.
    if (nFlags != MK_RBUTTON || m_bMonitoring || m_bSimulation)
        return;
    const CPoint p = ViewPointOf(point);
    const CPoint s = SheetPointOf(point);
    int offX, offY;
    CenteringOffsets(offX, offY);
    const double w = m_nPagesAcross * g_nPageWidth * (double)m_fZoom;
    const double h = m_nPagesDown * g_nPageHeight * (double)m_fZoom;
    // A right press outside the zoomed sheet area is ignored.
    if (p.x < offX || p.y < offY || p.x > offX + w || p.y > offY + h)
        return;
    m_nHoverItem = -1;
    // While placing or cutting, a right press returns to the Select tool instead of opening a
    // menu.
    if (m_nCurTool == kToolCuter || m_bPlacing) {
        OnSelectTool();
        return;
    }
    m_ptRightClick = s;
    bool onSelection = false;
    for (int b : m_selBlocks)
        onSelection = onSelection || (b >= 0 && b < m_blockList.Size() && BlockAt(b)->HitTest(s.x, s.y));
    for (int c : m_selComments)
        onSelection = onSelection || (c >= 0 && c < m_commentTable.Size() &&
                                      m_commentTable.m_comments[(size_t)c].HitTest(s.x, s.y));
    for (int l : m_selLinks)
        onSelection =
            onSelection || (l >= 0 && l < m_linkTable.Size() && LinkAt(l).HitTest(s.x, s.y, m_pinTable));
    // The item menu opens over the selection or over a newly hit block or comment. An unselected
    // link is not hit-tested here, so it gets the sheet menu.
    UINT menu = kMenuItem;
    if (!onSelection) {
        ClearEditMarks();
        if (int b = m_blockList.HitTest(s.x, s.y); b >= 0)
            SelectBlock(b);
        else if (int c = m_commentTable.HitTest(s.x, s.y); c >= 0)
            SelectComment(c);
        else
            menu = kMenuSheet;
    }
    InvalidateSheet(TRUE);
    ShowContextMenu(menu, CursorScreenPos());
}

} // namespace fbd
