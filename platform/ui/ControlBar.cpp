// Control bars and dock rows. A bar answers the frame's layout request (WM_SIZEPARENT) by taking a strip of
// the remaining client area along its edge; a dock bar takes a strip as thick as its rows and places the
// docked bars in them along its edge (left to right at the top and bottom, top to bottom at the left and
// right), each at the position it asked for when it was docked unless a neighbour is in the way.
#include "platform/ui/ControlBar.h"

#include "platform/gdi/Dc.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <climits>

// ---------------------------------------------------------------------------------------------------------------
// CControlBar

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

// The bar leaves its dock bar's rows before its window goes, so the dock never holds a pointer to
// a deleted bar; RemoveControlBar also clears m_pDockBar.
CControlBar::~CControlBar() {
    if (m_pDockBar)
        m_pDockBar->RemoveControlBar(this);
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

// The name must match the one RegisterControlBarClass registers, or CreateBar's window creation
// fails.
LPCTSTR CControlBar::BarClassName() {
    return "QuarnControlBar";
}

// The CBRS_ALL bits of dwStyle become the bar style and the rest, with WS_CHILD, the window style.
// The window starts empty at 0,0,0,0, because the frame's layout sizes it later. A parent that is
// a frame becomes the dock site; any parent becomes the owner, which OnIdleUpdateCmdUI falls back
// on.
BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    SetBarStyle(dwStyle & CBRS_ALL);
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD;
    CRect rect(0, 0, 0, 0);
    if (!CWnd::Create(BarClassName(), nullptr, windowStyle, rect, pParentWnd, nID))
        return FALSE;
    if (pParentWnd) {
        if (pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
        SetOwner(pParentWnd);
    }
    return TRUE;
}

// Works before the window exists (CreateBar calls it first) and repaints only on a real change.
void CControlBar::SetBarStyle(DWORD dwStyle) {
    if (m_dwStyle != dwStyle) {
        m_dwStyle = dwStyle;
        if (m_hWnd)
            Invalidate();
    }
}

// A drag needs docking enabled, a dock site and a window. The start point is kept in screen
// coordinates, like the window rectangle, so EndDockDrag can compare it with the release point,
// and the capture makes sure the release reaches this bar.
BOOL CControlBar::BeginDockDrag(CPoint point) {
    if (!m_dwDockStyle || !m_pDockSite || !m_hWnd)
        return FALSE;
    m_bDockDragging = TRUE;
    m_ptDragStart = point;
    ClientToScreen(&m_ptDragStart);
    GetWindowRect(&m_rcDragStart);
    SetCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
    return TRUE;
}

// The capture is released only when this bar still holds it, so another window's capture is left
// alone.
void CControlBar::CancelDockDrag() {
    if (!m_bDockDragging)
        return;
    m_bDockDragging = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// The release point comes in client coordinates and is turned to screen ones. For example, a
// release 3 right and 2 up from the press moves less than 4 pixels on both axes and changes
// nothing. Otherwise the start rectangle is moved by the same offset and dropped there; with Ctrl
// held the bar always floats.
void CControlBar::EndDockDrag(UINT nFlags, CPoint point) {
    if (!m_bDockDragging)
        return;
    CancelDockDrag();
    CPoint cursor = point;
    ClientToScreen(&cursor);
    CSize moved(cursor.x - m_ptDragStart.x, cursor.y - m_ptDragStart.y);
    // A press and release in place is no drag.
    if (std::abs(moved.cx) < 4 && std::abs(moved.cy) < 4)
        return;
    CRect dragged = m_rcDragStart;
    dragged.OffsetRect(moved.cx, moved.cy);
    platform::DropControlBar(m_pDockSite, this, dragged, cursor, (nFlags & MK_CONTROL) ? TRUE : FALSE);
}

// A floating bar goes back to the last edge dock it was in (m_nLastDockID, which floating docks
// never set); an id of zero lets the frame's DockControlBar pick the first allowed side. A docked
// bar floats at its current screen position.
BOOL CControlBar::ToggleDocking() {
    if (!m_dwDockStyle || !m_pDockSite || !m_hWnd)
        return FALSE;
    if (IsFloating()) {
        platform::DockControlBar(m_pDockSite, this, m_nLastDockID);
    } else {
        CRect rect;
        GetWindowRect(&rect);
        // A floating bar lies across, whichever edge it came from.
        platform::FloatControlBar(m_pDockSite, this, rect.TopLeft(), CBRS_ALIGN_TOP);
    }
    return TRUE;
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

// The four widths are packed into a CRect's fields in the order left, top, right, bottom; they are
// not a rectangle.
CRect CControlBar::GetBorders() const {
    return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
}

// Only the alignment and float-multi bits are kept; any nonzero result lets BeginDockDrag and
// ToggleDocking work.
void CControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
}

// Floating is a property of the dock bar that holds the bar, so an undocked bar is never floating.
BOOL CControlBar::IsFloating() const {
    return m_pDockBar && m_pDockBar->m_bFloating;
}

BOOL CControlBar::IsVisible() const {
    return m_hWnd && (GetStyle() & WS_VISIBLE) != 0;
}

CFrameWnd* CControlBar::GetDockingFrame() const {
    if (m_pDockSite)
        return m_pDockSite;
    return GetParentFrame();
}

// Each border style takes 2 pixels, the width DrawBorders paints, then come the set border widths.
// A docked bar with a gripper gives up 8 more pixels on its leading side: the left side when
// horizontal, the top side when vertical.
void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
    if (m_dwStyle & CBRS_BORDER_LEFT)
        rect.left += 2;
    if (m_dwStyle & CBRS_BORDER_TOP)
        rect.top += 2;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        rect.right -= 2;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        rect.bottom -= 2;
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
    if ((m_dwStyle & CBRS_GRIPPER) && !IsFloating()) {
        if (bHorz)
            rect.left += 8;
        else
            rect.top += 8;
    }
}

// Shrinking an empty rectangle gives negative extents whose size is the bar's frame with nothing
// inside. For example, top and bottom borders plus a gripper, laid out horizontally, give an
// inside of (8, 2, 0, -2) and a size of 8 by 4. A stretched bar asks for 32767 along its length,
// which OnSizeParent clamps to the room left.
CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    CSize size(-inside.Width(), -inside.Height());
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

// nLength is not used; only the stretch and horizontal bits of nMode count.
CSize CControlBar::CalcDynamicLayout(int nLength, DWORD nMode) {
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

// Each edge is two lines, shadow then highlight going down or right, over the 2 pixels
// CalcInsideRect reserves for it. The rectangle is only read.
void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
    HDC hdc = pDC->GetSafeHdc();
    using namespace platform::ui;
    const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
    if (m_dwStyle & CBRS_BORDER_TOP) {
        FillSolid(hdc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, sh);
        FillSolid(hdc, RECT{rect.left, rect.top + 1, rect.right, rect.top + 2}, hi);
    }
    if (m_dwStyle & CBRS_BORDER_BOTTOM) {
        FillSolid(hdc, RECT{rect.left, rect.bottom - 2, rect.right, rect.bottom - 1}, sh);
        FillSolid(hdc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, hi);
    }
    if (m_dwStyle & CBRS_BORDER_LEFT) {
        FillSolid(hdc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, sh);
        FillSolid(hdc, RECT{rect.left + 1, rect.top, rect.left + 2, rect.bottom}, hi);
    }
    if (m_dwStyle & CBRS_BORDER_RIGHT) {
        FillSolid(hdc, RECT{rect.right - 2, rect.top, rect.right - 1, rect.bottom}, sh);
        FillSolid(hdc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, hi);
    }
}

// The ridges are 3 pixels wide on a 3-pixel step, so the two span leading edge + 2 to + 8, inside
// the 8 pixels CalcInsideRect sets aside. A bar with neither orientation bit draws them as a
// horizontal bar does.
void CControlBar::DrawGripper(CDC* pDC, const CRect& rect) {
    if (!(m_dwStyle & CBRS_GRIPPER) || IsFloating())
        return;
    HDC hdc = pDC->GetSafeHdc();
    CRect inside = rect;
    if (m_dwStyle & CBRS_BORDER_TOP)
        inside.top += 2;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        inside.bottom -= 2;
    bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || !(m_dwStyle & CBRS_ORIENT_VERT);
    // Two raised ridges, as the classic bars show them.
    for (int k = 0; k < 2; ++k) {
        RECT g =
            horz ? RECT{inside.left + 2 + 3 * k, inside.top + 2, inside.left + 5 + 3 * k, inside.bottom - 2}
                 : RECT{inside.left + 2, inside.top + 2 + 3 * k, inside.right - 2, inside.top + 5 + 3 * k};
        platform::ui::DrawEdge3d(hdc, g, platform::ui::EdgeKind::RaisedThin);
    }
}

// Only the borders and the gripper are drawn here; OnEraseBkgnd has already filled the face
// colour.
void CControlBar::DoPaint(CDC* pDC) {
    CRect rect;
    GetClientRect(&rect);
    DrawBorders(pDC, rect);
    DrawGripper(pDC, rect);
}

void CControlBar::OnPaint() {
    CPaintDC dc(this);
    DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC) {
    CRect rect;
    GetClientRect(&rect);
    platform::ui::FillSys(pDC->GetSafeHdc(), rect, COLOR_BTNFACE);
    return TRUE;
}

// Hidden and floating bars, and bars with no alignment bits, take no room. The size is clamped to
// the rectangle still free. A top bar then takes that many rows off the top of lp->rect, so the
// next bar sees what is left. For example, with a free rectangle of 0,0,640,480 and a stretched
// bar 26 high, the bar gets 0,0,640,26 and the free rectangle starts at y 26. Without stretch the
// bar keeps its own length from the left or top.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* lp = (AFX_SIZEPARENTPARAMS*)lParam;
    if (!lp || !(GetStyle() & WS_VISIBLE) || IsFloating())
        return 0;
    CRect rect = lp->rect;
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    if (!align)
        return 0;
    bool horz = (align & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(lp->bStretch, horz);
    size.cx = std::min<LONG>(size.cx, rect.Width());
    size.cy = std::min<LONG>(size.cy, rect.Height());
    if (horz) {
        lp->sizeTotal.cy += size.cy;
        lp->sizeTotal.cx = std::max(lp->sizeTotal.cx, size.cx);
        if (align & CBRS_ALIGN_TOP) {
            rect.bottom = rect.top + size.cy;
            lp->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            lp->rect.bottom -= size.cy;
        }
        if (!lp->bStretch)
            rect.right = rect.left + size.cx;
    } else {
        lp->sizeTotal.cx += size.cx;
        lp->sizeTotal.cy = std::max(lp->sizeTotal.cy, size.cy);
        if (align & CBRS_ALIGN_LEFT) {
            rect.right = rect.left + size.cx;
            lp->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            lp->rect.right -= size.cx;
        }
        if (!lp->bStretch)
            rect.bottom = rect.top + size.cy;
    }
    AfxRepositionWindow(lp, m_hWnd, &rect);
    return 0;
}

// Hidden bars skip the update. Otherwise the command UI is routed to the dock site, else to an
// owner that is a frame, else to the parent frame, and wParam is passed on as the flag.
LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    CFrameWnd* pTarget = m_pDockSite;
    if (!pTarget) {
        CWnd* owner = GetOwner();
        if (owner && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            pTarget = static_cast<CFrameWnd*>(owner);
        else
            pTarget = GetParentFrame();
    }
    if (pTarget)
        OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}

// Detaching here as well as in the destructor is harmless, because RemoveControlBar answers FALSE
// for a bar it no longer holds.
void CControlBar::OnDestroy() {
    if (m_pDockBar)
        m_pDockBar->RemoveControlBar(this);
    CWnd::OnDestroy();
}

// Only auto-delete bars, such as the dock bars MakeDockBar and FloatControlBar create, free
// themselves once the window is gone.
void CControlBar::PostNcDestroy() {
    if (m_bAutoDelete)
        delete this;
}

// ---------------------------------------------------------------------------------------------------------------
// CDockBar

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
ON_WM_SIZE()
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating) {}

// Zero borders make a dock bar exactly as thick as its rows, and it is always created visible.
BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    return CreateBar(pParentWnd, dwStyle | WS_VISIBLE, nID);
}

// The position the bar asked for when it was docked, or 0 when it has none.
int CDockBar::WantedX(CControlBar* pBar) const {
    for (auto& [bar, x] : m_wantedX)
        if (bar == pBar)
            return x;
    return 0;
}

// A vertical bit without a horizontal one; a style with neither or both counts as horizontal.
bool CDockBar::IsVertical() const {
    return (m_dwStyle & CBRS_ORIENT_VERT) && !(m_dwStyle & CBRS_ORIENT_HORZ);
}

// The bar leaves its old dock first, takes this dock's alignment, and records this dock's id only
// when the dock is not floating. With a screen rectangle, the wanted position is its leading edge
// (negative values become 0), and the row is the first one holding a visible bar whose cross
// extent covers the rectangle's top (or left). For example, rows at y 0..26 and 26..52 with a
// rectangle at left 120, top 30 give row 1, and the bar goes before the first bar there that wants
// more than 120. Without a match, or without a rectangle, the bar starts a new last row.
void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect) {
    if (!pBar || !pBar->m_hWnd)
        return;
    if (pBar->m_pDockBar)
        pBar->m_pDockBar->RemoveControlBar(pBar);
    pBar->SetParent(this);
    pBar->m_pDockBar = this;
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    if (align)
        pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | align;
    if (!m_bFloating)
        pBar->m_nLastDockID = (UINT)GetDlgCtrlID();
    const bool vert = IsVertical();
    int wanted = 0;
    int rowIndex = -1;
    if (lpRect) {
        RECT r = *lpRect;
        ScreenToClient(&r);
        wanted = std::max<LONG>(0, vert ? r.top : r.left);
        // The row whose bars cover the rectangle's top (the column whose bars cover its left).
        const LONG across = vert ? r.left : r.top;
        for (size_t i = 0; i < m_rows.size() && rowIndex < 0; ++i) {
            for (CControlBar* bar : m_rows[i]) {
                if (!bar->m_hWnd || !(bar->GetStyle() & WS_VISIBLE))
                    continue;
                RECT br;
                bar->GetWindowRect(&br);
                ScreenToClient(&br);
                if (vert ? (across >= br.left && across < br.right) : (across >= br.top && across < br.bottom)) {
                    rowIndex = (int)i;
                    break;
                }
            }
        }
    }
    // Any older entry for the bar is replaced, so WantedX sees only the latest position.
    m_wantedX.erase(
        std::remove_if(m_wantedX.begin(), m_wantedX.end(), [&](auto& e) { return e.first == pBar; }),
        m_wantedX.end());
    m_wantedX.emplace_back(pBar, wanted);
    if (rowIndex < 0) {
        m_rows.push_back({pBar});
    } else {
        auto& row = m_rows[(size_t)rowIndex];
        auto at = std::find_if(row.begin(), row.end(), [&](CControlBar* b) { return WantedX(b) > wanted; });
        row.insert(at, pBar);
    }
    ++m_nCount;
    if (pBar->GetStyle() & WS_VISIBLE)
        pBar->ShowWindow(SW_SHOWNA);
    pBar->Invalidate();
    LayoutBars();
}

// Only the first row holding the bar changes. A row left empty is erased, so the rows after it
// move back by its thickness at the next layout. The back pointer is cleared only when it points
// to this dock.
BOOL CDockBar::RemoveControlBar(CControlBar* pBar) {
    for (auto row = m_rows.begin(); row != m_rows.end(); ++row) {
        auto it = std::find(row->begin(), row->end(), pBar);
        if (it == row->end())
            continue;
        row->erase(it);
        if (row->empty())
            m_rows.erase(row);
        m_wantedX.erase(
            std::remove_if(m_wantedX.begin(), m_wantedX.end(), [&](auto& e) { return e.first == pBar; }),
            m_wantedX.end());
        --m_nCount;
        if (pBar->m_pDockBar == this)
            pBar->m_pDockBar = nullptr;
        return TRUE;
    }
    return FALSE;
}

// Counts the rows' bars directly instead of reading m_nCount.
int CDockBar::GetDockedCount() const {
    int n = 0;
    for (auto& row : m_rows)
        n += (int)row.size();
    return n;
}

int CDockBar::GetDockedVisibleCount() const {
    int n = 0;
    for (auto& row : m_rows)
        for (CControlBar* b : row)
            if (b->m_hWnd && (b->GetStyle() & WS_VISIBLE))
                ++n;
    return n;
}

// Each row places its visible bars. A forward pass pushes every bar past the end of the one before
// it. When the room is bounded (docked and already sized), a backward pass pulls each bar back so
// it ends within the room and before the next bar, never below 0, and a second forward pass
// removes any overlap this leaves. For example, with room 300 and two bars 100 long wanting 0 and
// 250, the second bar ends at 200..300. Rows are stacked across, each as thick as its thickest
// bar.
void CDockBar::LayoutBars() {
    if (!m_hWnd)
        return;
    const bool vert = IsVertical();
    // The room along the edge: a bar asked for a place nearer the end than its size allows moves back
    // toward the start (never over the bar before it), so it stays whole inside the frame.
    CRect client;
    GetClientRect(&client);
    const int room = m_bFloating ? INT_MAX : (vert ? client.Height() : client.Width());
    int across = 0;
    for (auto& row : m_rows) {
        std::vector<CControlBar*> bars;
        std::vector<CSize> sizes;
        std::vector<int> at;
        for (CControlBar* bar : row) {
            if (!bar->m_hWnd || !(bar->GetStyle() & WS_VISIBLE))
                continue;
            bars.push_back(bar);
            sizes.push_back(bar->CalcFixedLayout(FALSE, !vert));
            at.push_back(WantedX(bar));
        }
        auto length = [&](size_t i) { return (int)(vert ? sizes[i].cy : sizes[i].cx); };
        for (size_t i = 1; i < bars.size(); ++i)
            at[i] = std::max(at[i], at[i - 1] + length(i - 1));
        if (room > 0 && room != INT_MAX) {
            int limit = room;
            for (size_t i = bars.size(); i-- > 0;) {
                at[i] = std::max(0, std::min(at[i], limit - length(i)));
                limit = at[i];
            }
            for (size_t i = 1; i < bars.size(); ++i)
                at[i] = std::max(at[i], at[i - 1] + length(i - 1));
        }
        int thickness = 0;
        for (size_t i = 0; i < bars.size(); ++i) {
            if (vert)
                bars[i]->SetWindowPos(nullptr, across, at[i], sizes[i].cx, sizes[i].cy, SWP_NOZORDER | SWP_NOACTIVATE);
            else
                bars[i]->SetWindowPos(nullptr, at[i], across, sizes[i].cx, sizes[i].cy, SWP_NOZORDER | SWP_NOACTIVATE);
            thickness = std::max<int>(thickness, vert ? sizes[i].cx : sizes[i].cy);
        }
        across += thickness;
    }
}

// Thickness is the sum of the row thicknesses. A row's length runs as max(length so far, wanted)
// plus the bar's length, so a bar that asked for 250 after a 100-long bar at 0 makes the row 330
// long. The bars are also placed on every call. The orientation comes from the dock's own style,
// not bHorz, and a docked stretched dock asks for 32767.
CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    const bool vert = IsVertical();
    int thicknessTotal = 0, lengthMax = 0;
    for (auto& row : m_rows) {
        int thickness = 0, length = 0;
        for (CControlBar* bar : row) {
            if (!bar->m_hWnd || !(bar->GetStyle() & WS_VISIBLE))
                continue;
            CSize size = bar->CalcFixedLayout(FALSE, !vert);
            length = std::max(length, WantedX(bar)) + (int)(vert ? size.cy : size.cx);
            thickness = std::max<int>(thickness, vert ? size.cx : size.cy);
        }
        thicknessTotal += thickness;
        lengthMax = std::max(lengthMax, length);
    }
    LayoutBars();
    const int length = (bStretch && !m_bFloating) ? 32767 : lengthMax;
    return vert ? CSize(thicknessTotal, length) : CSize(length, thicknessTotal);
}

// A dock bar paints no borders or gripper of its own; the inherited erase still fills its face.
void CDockBar::DoPaint(CDC* pDC) {}

// The room along the edge changes with the size, so the pull-back in LayoutBars must run again.
void CDockBar::OnSize(UINT nType, int cx, int cy) {
    LayoutBars();
}

namespace platform::ui {
// CS_DBLCLKS makes bar windows receive double clicks; the class background is the button face.
void RegisterControlBarClass() {
    platform::WindowClassInfo info;
    info.name = "QuarnControlBar";
    info.style = CS_DBLCLKS;
    info.background = GetSysColorBrush(COLOR_BTNFACE);
    platform::RegisterWindowClass(info);
}
} // namespace platform::ui

// ---------------------------------------------------------------------------------------------------------------
// The frame side of docking

namespace {

// Looks only among the frame's direct children; a child with that id that is not a CDockBar gives
// nullptr.
CDockBar* DockBarOf(CFrameWnd* pFrame, UINT nID) {
    if (!pFrame || !pFrame->m_hWnd)
        return nullptr;
    HWND h = ::GetDlgItem(pFrame->m_hWnd, (int)nID);
    return dynamic_cast<CDockBar*>(CWnd::FromHandlePermanent(h));
}

// Any id other than bottom, left or right, including the floating dock's, counts as the top.
DWORD AlignOfDockBar(UINT nID) {
    switch (nID) {
        case AFX_IDW_DOCKBAR_BOTTOM:
            return CBRS_ALIGN_BOTTOM;
        case AFX_IDW_DOCKBAR_LEFT:
            return CBRS_ALIGN_LEFT;
        case AFX_IDW_DOCKBAR_RIGHT:
            return CBRS_ALIGN_RIGHT;
        default:
            return CBRS_ALIGN_TOP;
    }
}

// The order sets which side DockControlBar picks when given no id, the order in which
// EnableFrameDocking creates the docks, and which catch strip DockSideAt tests first.
constexpr UINT kDockBarOrder[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                  AFX_IDW_DOCKBAR_RIGHT};

// An existing dock is reused. A new one takes its id's alignment as style, so its orientation
// follows its side. It is auto-delete, so destroying its window frees it, but a failed Create is
// deleted directly.
CDockBar* MakeDockBar(CFrameWnd* pFrame, UINT nID) {
    if (CDockBar* existing = DockBarOf(pFrame, nID))
        return existing;
    auto* dock = new CDockBar(FALSE);
    dock->m_bAutoDelete = TRUE;
    if (!dock->Create(pFrame, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | AlignOfDockBar(nID),
                      nID)) {
        delete dock;
        return nullptr;
    }
    dock->m_pDockSite = pFrame;
    return dock;
}

// A floating dock bar left empty takes its mini frame with it.
void DropEmptyFloat(CDockBar* dock) {
    if (!dock || !dock->m_bFloating || dock->GetDockedCount() > 0)
        return;
    CWnd* frame = dock->GetParent();
    if (frame && frame->m_hWnd)
        frame->DestroyWindow();
}

} // namespace

namespace platform {

// Creates one dock per side whose alignment bit is in dwDockStyle, in kDockBarOrder; docks that
// already exist are kept.
void EnableFrameDocking(CFrameWnd* pFrame, DWORD dwDockStyle) {
    for (UINT id : kDockBarOrder)
        if (dwDockStyle & AlignOfDockBar(id))
            MakeDockBar(pFrame, id);
}

// With id 0, the sides allowed come from m_dwDockStyle, or from the bar's own alignment when
// docking was never enabled. The first allowed side that already has a dock wins, else the first
// allowed side, else the top. For example, a bar allowing left and right, in a frame with only a
// right dock, goes right. A floating dock emptied by the move closes, and the frame lays out
// again.
void DockControlBar(CFrameWnd* pFrame, CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
    if (!pFrame || !pBar)
        return;
    if (nDockBarID == 0) {
        DWORD allowed = pBar->m_dwDockStyle ? pBar->m_dwDockStyle : (pBar->m_dwStyle & CBRS_ALIGN_ANY);
        for (UINT id : kDockBarOrder)
            if ((allowed & AlignOfDockBar(id)) && DockBarOf(pFrame, id)) {
                nDockBarID = id;
                break;
            }
        if (nDockBarID == 0)
            for (UINT id : kDockBarOrder)
                if (allowed & AlignOfDockBar(id)) {
                    nDockBarID = id;
                    break;
                }
        if (nDockBarID == 0)
            nDockBarID = AFX_IDW_DOCKBAR_TOP;
    }
    CDockBar* dock = MakeDockBar(pFrame, nDockBarID);
    if (!dock)
        return;
    CDockBar* previous = pBar->m_pDockBar;
    dock->DockControlBar(pBar, lpRect);
    pBar->m_pDockSite = pFrame;
    if (previous && previous != dock)
        DropEmptyFloat(previous);
    pFrame->RecalcLayout();
}

// The cursor must lie inside the frame's client area, in screen coordinates. Each side the bar
// allows catches a strip from the client edge to kDockCatch past the inner edge of its visible
// dock, or past the client edge when there is none or it is empty. For example, with client top
// 100 and the top dock's bottom at 126, the top strip runs from 100 to 126 + kDockCatch. The first
// strip that holds the cursor wins.
UINT DockSideAt(CFrameWnd* pFrame, CControlBar* pBar, CPoint ptCursor) {
    if (!pFrame || !pFrame->m_hWnd || !pBar)
        return 0;
    CRect client;
    pFrame->GetClientRect(&client);
    pFrame->ClientToScreen(&client);
    if (!client.PtInRect(ptCursor))
        return 0;
    for (UINT id : kDockBarOrder) {
        DWORD align = AlignOfDockBar(id);
        if (!(pBar->m_dwDockStyle & align))
            continue;
        CRect strip = client;
        CDockBar* dock = DockBarOf(pFrame, id);
        CRect bar(0, 0, 0, 0);
        if (dock && (dock->GetStyle() & WS_VISIBLE))
            dock->GetWindowRect(&bar);
        switch (align) {
            case CBRS_ALIGN_TOP:
                strip.bottom = std::max<LONG>(bar.IsRectEmpty() ? client.top : bar.bottom, client.top) + kDockCatch;
                break;
            case CBRS_ALIGN_BOTTOM:
                strip.top = std::min<LONG>(bar.IsRectEmpty() ? client.bottom : bar.top, client.bottom) - kDockCatch;
                break;
            case CBRS_ALIGN_LEFT:
                strip.right = std::max<LONG>(bar.IsRectEmpty() ? client.left : bar.right, client.left) + kDockCatch;
                break;
            default:
                strip.left = std::min<LONG>(bar.IsRectEmpty() ? client.right : bar.left, client.right) - kDockCatch;
                break;
        }
        if (strip.PtInRect(ptCursor))
            return id;
    }
    return 0;
}

// The dragged rectangle goes on to DockControlBar, so the drop point picks both the row and the
// position within it; with no side, or with bFloatOnly, the bar floats at the rectangle's
// top-left.
void DropControlBar(CFrameWnd* pFrame, CControlBar* pBar, const CRect& rcDragged, CPoint ptCursor,
                    BOOL bFloatOnly) {
    if (!pFrame || !pBar || !pBar->m_hWnd)
        return;
    UINT side = bFloatOnly ? 0 : DockSideAt(pFrame, pBar, ptCursor);
    if (side != 0) {
        DockControlBar(pFrame, pBar, side, &rcDragged);
        return;
    }
    FloatControlBar(pFrame, pBar, rcDragged.TopLeft(), CBRS_ALIGN_TOP);
}

// A bar that is already floating only has its mini frame moved. Otherwise a new mini frame,
// captioned with the bar's text, starts at 100 by 40 and is resized once the bar's size is known.
void FloatControlBar(CFrameWnd* pFrame, CControlBar* pBar, CPoint point, DWORD dwStyle) {
    if (!pFrame || !pBar || !pBar->m_hWnd)
        return;
    if (pBar->IsFloating()) {
        CWnd* mini = pBar->m_pDockBar->GetParent();
        if (mini)
            mini->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    auto* mini = new CMiniFrameWnd;
    CString title;
    pBar->GetWindowText(title);
    CRect rect(point.x, point.y, point.x + 100, point.y + 40);
    if (!mini->CreateEx(0, nullptr, title, WS_POPUP | WS_CAPTION | WS_SYSMENU, rect, pFrame, 0)) {
        delete mini;
        return;
    }
    auto* dock = new CDockBar(TRUE);
    dock->m_bAutoDelete = TRUE;
    // The floating dock takes dwStyle's alignment, or the top when dwStyle has none.
    if (!dock->Create(mini,
                      WS_CHILD | WS_VISIBLE |
                          (dwStyle & CBRS_ALIGN_ANY ? dwStyle & CBRS_ALIGN_ANY : CBRS_ALIGN_TOP),
                      AFX_IDW_DOCKBAR_FLOAT)) {
        delete dock;
        mini->DestroyWindow();
        return;
    }
    dock->m_pDockSite = pFrame;
    CDockBar* previous = pBar->m_pDockBar;
    // No rectangle, so the bar starts the floating dock's only row at 0; m_nLastDockID keeps the
    // edge it came from.
    dock->DockControlBar(pBar, nullptr);
    pBar->m_pDockSite = pFrame;
    if (previous)
        DropEmptyFloat(previous);
    // The dock's unstretched size is grown by the caption and frame borders, so the mini frame's
    // client area fits the dock exactly.
    CSize size = dock->CalcFixedLayout(FALSE, TRUE);
    RECT frame{0, 0, size.cx, size.cy};
    ::AdjustWindowRectEx(&frame, mini->GetStyle(), FALSE, mini->GetExStyle());
    mini->SetWindowPos(nullptr, point.x, point.y, frame.right - frame.left, frame.bottom - frame.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    dock->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    if (pBar->GetStyle() & WS_VISIBLE)
        mini->ShowWindow(SW_SHOWNA);
    pFrame->RecalcLayout();
}

// A floating bar's mini frame is shown or hidden with it. bDelay skips the frame layout, so a
// caller can change several bars and lay out once.
void ShowControlBar(CFrameWnd* pFrame, CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (!pBar || !pBar->m_hWnd)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    if (pBar->IsFloating()) {
        if (CWnd* mini = pBar->m_pDockBar->GetParent())
            mini->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    }
    if (pFrame && !bDelay)
        pFrame->RecalcLayout();
}

// Searches all descendants, so bars inside dock bars are found too; a window that is not a control
// bar gives nullptr.
CControlBar* GetControlBar(CFrameWnd* pFrame, UINT nID) {
    if (!pFrame || !pFrame->m_hWnd)
        return nullptr;
    return dynamic_cast<CControlBar*>(pFrame->GetDescendantWindow((int)nID, TRUE));
}

} // namespace platform
