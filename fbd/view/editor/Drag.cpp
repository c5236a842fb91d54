// Between press and release: pointer shapes and placing feedback, moving the selection with its box kept on
// the sheet, dragging one segment of a link, dragging a link end to another pin, the rubber band; the release
// that ends each gesture; the re-routing of a moved block's links; and the four alignment commands.
#include "fbd/view/editor/SheetEditor.h"

#include <algorithm>

namespace fbd {

namespace {

// The box is half-open: left and top are inside, right and bottom are outside.
bool InRect(CPoint v, double l, double t, double r, double b) {
    return v.x >= l && v.y >= t && v.x < r && v.y < b;
}

bool IsDragBlockTool(int t) {
    // The block tools are numbered by the type code of their kind; the split item has no tool (its code is
    // the Cuter's).
    return FindBlockKind(t) != nullptr && !IsType(t, BlockType::Split);
}

} // namespace

// Gives 10·(d−1) for an input pin whose number starts with the digit d, when d is no more than the
// block's input count. For example, pin "3" on a four-input block gives 20, pin "5" gives 0, and a
// pin number not starting with a digit gives 0. An RTC block's own mode replaces the rule mode,
// and a missing block counts as type 0.
int CSheetEditor::InputStagger(const PinRecord& dest) const {
    if (dest.m_strPinNo.IsEmpty() || dest.m_strPinNo[0] < '0' || dest.m_strPinNo[0] > '9')
        return 0;
    const int d = dest.m_strPinNo[0] - '0';
    const CItemBase* b = FindBlock(dest.m_strBlockSymbol);
    int mode = RuleMode(b);
    if (b && IsType(b->m_nType, BlockType::Rtc))
        if (auto* r = dynamic_cast<const CRTC*>(b))
            mode = r->m_nMode;
    const int n = InputPinCount(b ? b->m_nType : 0, mode);
    return d <= n ? 10 * d - 10 : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Mouse move

void CSheetEditor::OnSheetMouseMove(UINT nFlags, CPoint point) {
    // v is a view point, used against the drawn sheet edges, and s is a sheet point, used for hit
    // tests and item positions.
    const CPoint v = ViewPointOf(point);
    const CPoint s = SheetPointOf(point);
    // In simulation the hovered block is re-tested unless the left button alone is down. The
    // cursor only changes over toggling inputs and markers or a high-speed input. No edit gesture
    // runs in this mode.
    if (m_bSimulation) {
        if (nFlags != MK_LBUTTON)
            m_nHoverItem = m_blockList.HitTest(s.x, s.y);
        if (m_nHoverItem >= 0 && m_nHoverItem < m_blockList.Size()) {
            const int t = BlockAt(m_nHoverItem)->m_nType;
            if (IsTypeIn(t, {BlockType::Input, BlockType::XInput, BlockType::Marker, BlockType::NMarker}))
                SetSheetCursor(kCursorToggle);
            else if (IsType(t, BlockType::HsInput))
                SetSheetCursor(kCursorHsInput);
        }
        return;
    }
    if (m_bPlacing) {
        PlacingFeedback(s, v);
        return;
    }
    // Any flag combination other than the left button alone, even left plus a modifier key, is
    // treated as hovering.
    if (nFlags != MK_LBUTTON) {
        HoverFeedback(s, v);
        return;
    }
    ClipCursorToClient(TRUE);
    m_nHoverItem = -1;
    // The checks run in this order: selection move, segment drag, link-end drag, rubber band. The
    // segment drag returns early so its own cursor is not reset to the arrow.
    if (m_nSelBlocks > 0 || m_nSelComments > 0) {
        SelectionMove(s, v);
    } else if (m_bDragLink) {
        SegmentDrag(s, v);
        return;
    } else if (m_bDragLinkEnd) {
        m_ptWireEnd = v;
        // The hovered pin id goes to m_nWireState[2], or -1 when there is none. The release reads
        // it to reattach the end.
        m_nWireState[2] = -1;
        const int id = m_pinTable.HitTest(s.x, s.y);
        if (id >= 0)
            m_nWireState[2] = id;
        InvalidateSheet(FALSE);
    } else {
        // The band grows in client coordinates (point), not in view or sheet ones.
        m_rcBand.right = point.x;
        m_rcBand.bottom = point.y;
        InvalidateSheet(FALSE);
    }
    SetSheetCursor(kCursorArrow);
}

void CSheetEditor::HoverFeedback(CPoint s, CPoint v) {
    ClipCursorToClient(FALSE);
    const int nWasHovered = m_nHoverItem;
    m_nHoverItem = m_blockList.HitTest(s.x, s.y);
    int offX, offY;
    CenteringOffsets(offX, offY);
    const double re = SheetRightEdge(), be = SheetBottomEdge();
    UINT cursor = kCursorArrow;
    // The Cuter cursor shows only inside the sheet, less 15 on the right and 10 at the bottom.
    if (m_nCurTool == kToolCuter) {
        if (InRect(v, offX, offY, re - 15, be - 10))
            cursor = kCursorCuter;
    } else if (m_nSelLinks > 0 && m_nSelBlocks == 0 && m_nSelComments == 0 &&
               InRect(v, offX, offY, re - 2, be - 2)) {
        for (int l : m_selLinks) {
            if (l < 0 || l >= m_linkTable.Size() || LinkAt(l).m_points.size() < 4)
                continue;
            const auto& P = LinkAt(l).m_points;
            for (int k = 0; k < 3; ++k)
                if (IsPointOnSegment(s.x, s.y, P[k].x, P[k].y, P[k + 1].x, P[k + 1].y))
                    cursor = P[k].x == P[k + 1].x ? kCursorVerticalSegment : kCursorHorizontalSegment;
        }
    }
    // The sheet shows the hovered block's label and nothing else that follows the mouse: it is drawn again
    // only when the mouse comes to another block or leaves one.
    if (m_nHoverItem != nWasHovered)
        InvalidateSheet(FALSE);
    SetSheetCursor(cursor);
}

void CSheetEditor::PlacingFeedback(CPoint s, CPoint v) {
    m_nHoverItem = m_blockList.HitTest(s.x, s.y);
    const int p = m_pinTable.HitTest(s.x, s.y);
    // This ends a temporary connect set up by a pin hover (below): the tool saved in m_nToolPhase
    // comes back and the drag flag drops.
    if (m_nWireState[1] && !m_nWireState[0] && m_bToolDrag) {
        m_nCurTool = m_nToolPhase;
        m_bToolDrag = 0;
        m_nWireState[2] = -1;
    }
    // Hovering a pin whose id is above 0, while not already connecting, saves the current tool and
    // switches to Connect for the time being.
    if (p > 0 && !m_bToolDrag && m_nCurTool != kToolConnect) {
        m_nWireState[2] = p;
        m_nToolPhase = m_nCurTool;
        m_bToolDrag = 1;
        m_nCurTool = kToolConnect;
    }
    int offX, offY;
    CenteringOffsets(offX, offY);
    const double re = SheetRightEdge(), be = SheetBottomEdge();
    UINT cursor = kCursorArrow;
    // While connecting, the wire end follows the mouse, and m_nWireState[2] holds the hovered pin
    // id, or 0 for none.
    if (m_nCurTool == kToolConnect) {
        m_nWireState[2] = 0;
        if (p > 0)
            m_nWireState[2] = p;
        else if (InRect(v, offX, offY, re - 15, be - 10))
            cursor = kCursorConnect;
        m_ptWireEnd = v;
    } else if (IsDragBlockTool(m_nCurTool)) {
        // Block tools need a wider margin (25 right, 30 bottom) than the Connect and Comments
        // tools (15 and 10).
        m_bBlockToolOnSheet = InRect(v, offX, offY, re - 25, be - 30) ? 1 : 0;
        if (m_bBlockToolOnSheet)
            cursor = kCursorBlockTool;
    } else if (m_nCurTool == kToolComments) {
        m_bCommentToolOnSheet = InRect(v, offX, offY, re - 15, be - 10) ? 1 : 0;
        if (m_bCommentToolOnSheet)
            cursor = kCursorComments;
    }
    InvalidateSheet(FALSE);
    SetSheetCursor(cursor);
}

// Works out the X, Y that each grab offset is added to, so the drag box stays on the sheet.
// Overflowing at the bottom pins the box's bottom to the sheet height, overflowing at the right
// pins its right edge, and a top above 0 puts it at 0. A left edge past 0 puts it at 0 only when
// the vertical and bottom tests also pass; otherwise the move is dropped. A box fully inside
// follows the mouse. Left and top tests use s, right and bottom tests use v.
void CSheetEditor::SelectionMove(CPoint s, CPoint v) {
    const double L = m_rcDragBox.left, T = m_rcDragBox.top, R = m_rcDragBox.right, B = m_rcDragBox.bottom;
    const double re = SheetRightEdge(), be = SheetBottomEdge();
    const double sheetW = (double)((float)(m_nPagesAcross * g_nPageWidth) * m_fZoom);
    const double sheetH = (double)((float)(m_nPagesDown * g_nPageHeight) * m_fZoom);
    int X, Y;
    if (L + s.x > 0 && B + v.y > be && R + v.x < re) {
        X = s.x;
        Y = (int)((sheetH - B) / m_fZoom);
    } else if (B + v.y <= be && T + s.y > 0 && R + v.x > re) {
        X = (int)((sheetW - R) / m_fZoom);
        Y = s.y;
    } else if (L + s.x > 0 && T + s.y < 0 && R + v.x <= re) {
        X = s.x;
        Y = (int)-T;
    } else if (L + s.x < 0 && T + s.y >= 0 && B + v.y <= be) {
        X = (int)-L;
        Y = s.y;
    } else if (L + s.x < 0) {
        return;
    } else if (T + s.y >= 0 && B + v.y <= be && R + v.x <= re) {
        X = s.x;
        Y = s.y;
    } else {
        return;
    }
    // The flag is set before the offset check, so the release still takes an undo snapshot when
    // the sheet point changed.
    m_bMoved = 1;
    if ((int)m_blockGrabOffsets.size() != m_nSelBlocks)
        return;
    int lastDx = 0, lastDy = 0;
    for (size_t k = 0; k < m_selBlocks.size(); ++k) {
        const int b = m_selBlocks[k];
        if (b < 0 || b >= m_blockList.Size())
            continue;
        CItemBase* blk = BlockAt(b);
        const CPoint old = blk->m_ptPos;
        blk->m_ptPos = CPoint(m_blockGrabOffsets[k].x + X, m_blockGrabOffsets[k].y + Y);
        lastDx = blk->m_ptPos.x - old.x;
        lastDy = blk->m_ptPos.y - old.y;
        // Passing bKeepRigid 1 leaves alone any selected link whose two end blocks are both
        // selected. The loop below shifts those links whole, by the delta of the last block moved.
        MoveItemsAndReroute(lastDx, lastDy, b, 1);
    }
    for (int l : m_selLinks) {
        if (l < 0 || l >= m_linkTable.Size())
            continue;
        const CItemBase* from = FindLastBlock(LinkAt(l).m_strFrom);
        const CItemBase* to = FindLastBlock(LinkAt(l).m_strTo);
        if (from && to && from->m_bSelected && to->m_bSelected)
            for (CPoint& pt : LinkAt(l).m_points)
                pt.Offset(lastDx, lastDy);
    }
    // Only as many comments as there are both selected entries and grab offsets are moved.
    for (size_t k = 0; k < m_selComments.size() && k < m_commentGrabOffsets.size(); ++k) {
        const int c = m_selComments[k];
        if (c >= 0 && c < m_commentTable.Size())
            m_commentTable.m_comments[(size_t)c].m_ptPos =
                CPoint(m_commentGrabOffsets[k].x + X, m_commentGrabOffsets[k].y + Y);
    }
    InvalidateSheet(TRUE);
}

// Segment k runs from P[k−1] to P[k], and o holds the offsets taken at the press. forward means
// cut point A lies left of or on cut point B. When P0 equals P1 and P2 equals P3, the route is a
// single vertical run, and any of the three segments moves the whole column, kept between sX and
// dX. Segment 3 has only x > 2 as its lower bound instead of sX. For example, with sX=100, dX=300
// and mx+o[0].x=350, segment 1 stays where it is.
void CSheetEditor::SegmentDrag(CPoint s, CPoint v) {
    if (m_nDragLink < 0 || m_nDragLink >= m_linkTable.Size() || LinkAt(m_nDragLink).m_points.size() < 4) {
        SetSheetCursor(kCursorArrow);
        return;
    }
    LinkRecord& L = LinkAt(m_nDragLink);
    auto& P = L.m_points;
    const CPoint* o = m_ptDragOffset;
    const int mx = s.x, my = s.y, sX = L.m_ptCutA.x, dX = L.m_ptCutB.x;
    const int seg = m_nDragSegment;
    const bool forward = sX <= dX;
    auto vertical = [&P](int k) { return P[(size_t)k - 1].x == P[(size_t)k].x; };
    // A dragged segment never leaves the sheet on the left.
    auto lowerOk = [&](int x) { return x > 2; };
    UINT cursor = kCursorArrow;
    if (seg >= 1 && seg <= 3 && vertical(seg))
        cursor = kCursorVerticalSegment;
    if (forward && P[0] == P[1] && P[2] == P[3]) {
        if (seg == 1 && vertical(1)) {
            if (sX <= mx + o[0].x && mx + o[0].x <= dX) {
                P[0].x = mx + o[0].x;
                P[1] = P[0];
                P[2].x = P[0].x;
                P[3] = P[2];
            }
        } else if (seg == 2 && vertical(2)) {
            if (sX <= mx + o[1].x && mx + o[1].x <= dX) {
                P[1].x = mx + o[1].x;
                P[2].x = mx + o[2].x;
                P[0] = P[1];
                P[3] = P[2];
            }
        } else if (seg == 3 && vertical(3)) {
            if (mx + o[2].x <= dX && lowerOk(mx + o[2].x)) {
                P[2].x = mx + o[2].x;
                P[0].x = P[2].x;
                P[1] = P[0];
                P[3] = P[2];
            }
        }
    } else if (forward) {
        if (seg == 1 && vertical(1)) {
            if (sX <= mx + o[0].x && mx + o[0].x <= dX) {
                P[0].x = mx + o[0].x;
                P[1].x = mx + o[1].x;
            }
        } else if (seg == 2 && vertical(2)) {
            if (sX <= mx + o[1].x && mx + o[1].x <= dX) {
                P[1].x = mx + o[1].x;
                P[2].x = mx + o[2].x;
                P[0] = P[1];
                P[3] = P[2];
            }
        } else if (seg == 3 && vertical(3)) {
            if (mx + o[2].x <= dX && lowerOk(mx + o[2].x)) {
                P[2].x = mx + o[2].x;
                P[3].x = mx + o[3].x;
            }
        }
    } else {
        // On a backward route, segment 1 may go as far as 210 past the sheet's right edge. The
        // middle segment moves vertically instead, kept more than 2 inside the top and bottom.
        if (seg == 1 && vertical(1)) {
            if (mx + o[0].x >= sX && mx + o[0].x <= SheetRightEdge() + 210) {
                P[0].x = mx + o[0].x;
                P[1].x = mx + o[1].x;
            }
        } else if (seg == 2 && !vertical(2)) {
            cursor = kCursorHorizontalSegment;
            if (my + o[1].y > 2 && v.y + o[1].y < SheetBottomEdge() - 2) {
                P[1].y = my + o[1].y;
                P[2].y = my + o[2].y;
            }
        } else if (seg == 3 && vertical(3)) {
            if (mx + o[2].x <= dX && lowerOk(mx + o[2].x)) {
                P[2].x = mx + o[2].x;
                P[3].x = mx + o[3].x;
            }
        }
    }
    InvalidateSheet(FALSE);
    SetSheetCursor(cursor);
}

// ---------------------------------------------------------------------------------------------------------
// Release

void CSheetEditor::OnSheetLButtonUp(UINT nFlags, CPoint point) {
    ClipCursorToClient(FALSE);
    const CPoint v = ViewPointOf(point);
    const CPoint s = SheetPointOf(point);
    // While the diagram runs, a release toggles elements and ends no edit gesture.
    if (m_bMonitoring || m_bSimulation) {
        ReleaseWhileRunning(s);
        return;
    }
    // Edit gestures are not finished while placing or with the Cuter.
    if (!m_bPlacing && m_nCurTool != kToolCuter) {
        if (m_bMoved) {
            // A move that ends at the point where it was pressed takes no undo snapshot.
            if (s != m_ptPressSheet) {
                PushUndoSnapshot();
                SetDocModified();
            }
            m_bMoved = 0;
        } else if (m_bDragLink) {
            m_bDragLink = 0;
            m_nDragSegment = 0;
            PushUndoSnapshot();
            SetDocModified();
        } else if (m_bDragLinkEnd) {
            // A link end dropped where there is no pin is left as it was, with no snapshot.
            const int pin = m_nWireState[2] > 0 ? FindPinIndexById(m_nWireState[2]) : -1;
            m_bDragLinkEnd = 0;
            if (pin >= 0) {
                ReattachLinkEnd(m_nDragLink, m_nDragLinkEnd, pin, 0);
                PushUndoSnapshot();
                SetDocModified();
                InvalidateSheet(TRUE);
            }
        } else {
            BandSelect(s);
        }
    }
    InvalidateSheet(TRUE);
    // The band always collapses to a zero-width rectangle at the release point.
    CollapseBand(v);
}

void CSheetEditor::BandSelect(CPoint s) {
    m_ptBandEnd = s;
    // A click with no drag selects nothing.
    if (m_ptBandEnd == m_ptBandStart)
        return;
    RECT r;
    r.left = std::min(m_ptBandStart.x, m_ptBandEnd.x);
    r.right = std::max(m_ptBandStart.x, m_ptBandEnd.x);
    r.top = std::min(m_ptBandStart.y, m_ptBandEnd.y);
    r.bottom = std::max(m_ptBandStart.y, m_ptBandEnd.y);
    // Items that are already selected are skipped. Blocks and comments are picked when they touch
    // the band, and links only when they lie inside it.
    for (int i = 0; i < m_blockList.Size(); ++i)
        if (!BlockAt(i)->m_bSelected && BlockAt(i)->TouchesRect(r))
            SelectBlock(i);
    for (int i = 0; i < m_commentTable.Size(); ++i)
        if (!m_commentTable.m_comments[(size_t)i].m_bSelected &&
            m_commentTable.m_comments[(size_t)i].TouchesRect(r))
            SelectComment(i);
    for (int i = 0; i < m_linkTable.Size(); ++i)
        if (!LinkAt(i).m_bSelected && LinkAt(i).IsInsideRect(r, m_pinTable))
            SelectLink(i);
}

void CSheetEditor::CollapseBand(CPoint v) {
    m_rcBand = CRect(v.x, v.y + GetViewport().scroll.y, v.x, v.y);
}

// ---------------------------------------------------------------------------------------------------------
// Re-routing the links of a moved block

void CSheetEditor::MoveItemsAndReroute(int dx, int dy, int nBlock, int bKeepRigid) {
    // Shifts the block's pins by dx, dy and rewrites the four-point routes of the links on them.
    // The block's own position is not changed here; callers move m_ptPos first. Nothing happens
    // when there are no pins or the index is out of range.
    if (m_pinTable.Size() == 0 || nBlock < 0 || nBlock >= m_blockList.Size())
        return;
    const CString sym = BlockAt(nBlock)->m_strSymbol;
    for (int i = 0; i < m_pinTable.Size(); ++i) {
        if (PinAt(i).m_strBlockSymbol != sym)
            continue;
        const CPoint old = PinAt(i).m_ptPin;
        PinAt(i).m_ptPin.Offset(dx, dy);
        const CPoint nw = PinAt(i).m_ptPin;
        const int id = PinAt(i).m_nPinId;
        for (int l = 0; l < m_linkTable.Size(); ++l) {
            LinkRecord& L = LinkAt(l);
            if (bKeepRigid && L.m_bSelected) {
                const CItemBase* f = FindLastBlock(L.m_strFrom);
                const CItemBase* t = FindLastBlock(L.m_strTo);
                if (f && t && f->m_bSelected && t->m_bSelected)
                    continue;
            }
            if (L.m_nFromId != id && L.m_nToId != id)
                continue;
            if (L.m_points.size() < 4) {
                // A link without a full route (damaged input) gets a fresh one.
                L.m_points.clear();
                RouteNewLink(l);
                continue;
            }
            auto& P = L.m_points;
            // The moved pin is the source. The route depends on whether the source, plus the
            // destination's stagger, lies right of the target before and after the move. Right
            // before and after: only the first column shifts. It moves from right to left: the
            // route is rebuilt through a column halfway across. It moves from left to right: the
            // route is rebuilt as a detour 20 out from each pin, at half height. Left before and
            // after: the column keeps its x unless the pin passes it.
            if (L.m_nFromId == id) {
                const int ti = FindPinIndexById(L.m_nToId);
                if (ti < 0)
                    continue;
                const CPoint T = PinAt(ti).m_ptPin;
                const int st = InputStagger(PinAt(ti));
                if (old.x + st > T.x && nw.x + st > T.x) {
                    P[0].x += dx;
                    P[0].y = nw.y;
                    P[1].x = P[0].x;
                } else if (old.x + st > T.x) {
                    // For example, with nw=(100,50), T=(300,150) and old.x=320: h=100,
                    // P0=(200,50), P1=(200,150), and P2=P3=(300,150).
                    const int h = (T.x - nw.x) / 2;
                    P[0] = CPoint(nw.x + h, nw.y);
                    P[1] = CPoint(nw.x + h, T.y);
                    P[2] = P[3] = T;
                } else if (nw.x + st > T.x) {
                    const int h = (T.y - nw.y) / 2;
                    P[0] = CPoint(nw.x + 20, nw.y);
                    P[1] = CPoint(nw.x + 20, nw.y + h);
                    P[2] = CPoint(T.x - 20, P[1].y);
                    P[3] = CPoint(T.x - 20, T.y);
                } else if (nw.x <= P[0].x) {
                    P[0].y = nw.y;
                    P[1] = P[0];
                    P[2].x = P[0].x;
                    P[3] = P[2];
                } else {
                    P[0] = nw;
                    P[1] = P[0];
                    P[2].x = P[0].x;
                    P[3] = P[2];
                }
            } else {
                // The moved pin is the destination. Stagger counts only when the source pin's kind
                // is 1, and it comes from this pin's digit. The four cases mirror the source side
                // above, with P[3] as the pin end.
                const int si = FindPinIndexById(L.m_nFromId);
                if (si < 0)
                    continue;
                const CPoint S = PinAt(si).m_ptPin;
                const int st = PinAt(si).m_nPinKind == 1 ? InputStagger(PinAt(i)) : 0;
                if (S.x + st > old.x && S.x + st > nw.x) {
                    if (nw.x < P[3].x) {
                        P[3] = nw;
                        P[2].x = nw.x;
                    } else {
                        P[3].y = nw.y;
                    }
                } else if (S.x + st > old.x) {
                    const int h = (nw.x - S.x) / 2;
                    P[0] = CPoint(S.x + h, S.y);
                    P[1] = P[0];
                    P[3] = CPoint(S.x + h, nw.y);
                    P[2] = P[3];
                } else if (S.x + st > nw.x) {
                    const int h = (nw.y - S.y) / 2;
                    P[0] = CPoint(S.x + 20, S.y);
                    P[1] = CPoint(S.x + 20, S.y + h);
                    P[2] = CPoint(nw.x - 20, P[1].y);
                    P[3] = CPoint(nw.x - 20, nw.y);
                } else if (nw.x > P[3].x) {
                    P[3].y += dy;
                    P[2] = P[3];
                } else {
                    P[3] = nw;
                    P[2] = P[3];
                    P[0].x = P[3].x;
                    P[1] = P[0];
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Alignment commands

BOOL CSheetEditor::CanAlign() const {
    // At least two blocks and comments together must be selected.
    return !m_bKeyPad && !m_bSimulation && m_nSelBlocks + m_nSelComments >= 2;
}

namespace {

enum class Side { Up, Down, Left, Right };

} // namespace

// Up and Left take the smallest coordinate among the selected items. Down and Right take the
// largest, starting from 0. Down is limited by the full sheet height over all pages, and Right by
// one page width. A comment is clamped by its own box, and a block by a fixed 52. For example,
// with a limit of 800 and r=780, a block goes to 748.
static void AlignSelection(CSheetEditor& e, Side side) {
    const bool vertical = side == Side::Up || side == Side::Down;
    auto coord = [vertical](const CPoint& p) { return vertical ? p.y : p.x; };
    int r = 0;
    if (side == Side::Up || side == Side::Left) {
        bool started = false;
        for (int b : e.m_selBlocks)
            if (b >= 0 && b < e.m_blockList.Size()) {
                const int c = coord(e.BlockAt(b)->m_ptPos);
                r = started ? std::min(r, c) : c;
                started = true;
            }
        for (int c : e.m_selComments)
            if (c >= 0 && c < e.m_commentTable.Size()) {
                const int v = coord(e.m_commentTable.m_comments[(size_t)c].m_ptPos);
                r = started ? std::min(r, v) : v;
                started = true;
            }
        if (!started)
            return;
    } else {
        for (int b : e.m_selBlocks)
            if (b >= 0 && b < e.m_blockList.Size())
                r = std::max(r, coord(e.BlockAt(b)->m_ptPos));
        for (int c : e.m_selComments)
            if (c >= 0 && c < e.m_commentTable.Size())
                r = std::max(r, coord(e.m_commentTable.m_comments[(size_t)c].m_ptPos));
    }
    const int limit = side == Side::Down ? e.m_nPagesDown * g_nPageHeight : g_nPageWidth;
    bool changed = false;
    for (int c : e.m_selComments) {
        if (c < 0 || c >= e.m_commentTable.Size())
            continue;
        CommentRecord& rec = e.m_commentTable.m_comments[(size_t)c];
        int target = r;
        const CRect box = rec.SheetBox();
        if (side == Side::Down && r + box.Height() > limit)
            target = limit - box.Height();
        if (side == Side::Right && r + box.Width() > limit)
            target = limit - box.Width();
        int& field = vertical ? rec.m_ptPos.y : rec.m_ptPos.x;
        if (field != target) {
            field = target;
            changed = true;
        }
    }
    for (int b : e.m_selBlocks) {
        if (b < 0 || b >= e.m_blockList.Size())
            continue;
        CItemBase* blk = e.BlockAt(b);
        int target = r;
        if ((side == Side::Down || side == Side::Right) && r + 52 > limit)
            target = limit - 52;
        int& field = vertical ? blk->m_ptPos.y : blk->m_ptPos.x;
        if (field == target)
            continue;
        const int d = target - field;
        field = target;
        // A block moves on one axis only. bKeepRigid 0 has every link on it rerouted, even links
        // between two selected blocks.
        e.MoveItemsAndReroute(vertical ? 0 : d, vertical ? d : 0, b, 0);
        changed = true;
    }
    // Undo and the modified flag are only touched when some item actually moved.
    if (changed) {
        e.InvalidateSheet(TRUE);
        e.PushUndoSnapshot();
        e.SetDocModified();
    }
}

void CSheetEditor::OnAlignUp() {
    AlignSelection(*this, Side::Up);
}

void CSheetEditor::OnAlignDown() {
    AlignSelection(*this, Side::Down);
}

void CSheetEditor::OnAlignLeft() {
    AlignSelection(*this, Side::Left);
}

void CSheetEditor::OnAlignRight() {
    AlignSelection(*this, Side::Right);
}

} // namespace fbd
