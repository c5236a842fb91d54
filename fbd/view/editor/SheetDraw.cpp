// Painting the sheet: pages, comments, blocks, links, junction dots and the feedback of the editing tools,
// drawn straight on the target's pixels where they reach the screen only when the paint ends, else into a
// memory bitmap that is copied to the target in one step, so nothing flickers. A sheet point
// (px, py) lands at (px x zoom - scroll + offset), truncated. Also the three zoom commands.
#include "fbd/view/editor/SheetEditor.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/RepaintSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fbd {

namespace {

int MapX(int px, float zoom, int scroll, int off) {
    return (int)((float)px * zoom - (float)scroll + (float)off);
}

CBrush* StockBrush(int n) {
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(n)));
}

} // namespace

CSize CSheetEditor::ScrollSize() const {
    return CSize((int)((float)(m_nPagesAcross * g_nPageWidth) * m_fZoom),
                 (int)((float)(m_nPagesDown * g_nPageHeight) * m_fZoom));
}

CPoint CSheetEditor::ReadOrigin() const {
    const SheetViewport vp = GetViewport();
    const float sheetW = (float)(m_nPagesAcross * g_nPageWidth) * m_fZoom;
    const float sheetH = (float)(m_nPagesDown * g_nPageHeight) * m_fZoom;
    // A sheet exactly as wide as the client area keeps 10.
    auto along = [](float sheet, int client) {
        return sheet < (float)client ? (int)(((float)client - sheet) * 0.5) : 10;
    };
    return CPoint(along(sheetW, vp.client.cx), along(sheetH, vp.client.cy));
}

void CSheetEditor::DrawSheet(CDC* pDC) {
    const SheetViewport vp = GetViewport();
    SetScrollSizes(ScrollSize());
    // Fitting when the client holds a whole page across or down at this zoom; a page of 1703.125 pixels does
    // not fit a client of 1703.
    const bool fitting = (float)vp.client.cx >= (float)g_nPageWidth * m_fZoom ||
                         (float)vp.client.cy >= (float)g_nPageHeight * m_fZoom;
    int w = vp.client.cx + 1, h = vp.client.cy + 1;
    if (fitting) {
        w = std::max(vp.client.cx, (int)(g_nPageWidth * m_fZoom));
        h = std::max(vp.client.cy, (int)(g_nPageHeight * m_fZoom));
    }
    // Only the part of the back buffer the target can show (its clip box, as a paint over an update area has
    // it) is made, painted and copied; the memory DC keeps the whole buffer's coordinates, so that part gets
    // the very pixels a whole buffer would have there.
    CRect part(0, 0, w, h);
    CRect box;
    if (pDC->GetMapMode() == MM_TEXT && pDC->GetClipBox(&box) != ERROR) {
        box.OffsetRect(-vp.scroll.x, -vp.scroll.y);
        CRect visible;
        if (visible.IntersectRect(&box, &part))
            part = visible;
    }
    // PaintSheet covers every pixel from (-1, -1) to (client + 2) before it draws on them, so a part inside
    // that area comes out the same whatever the buffer held: the kept buffer serves it. Any other part (a
    // target without a clip box, larger than the window) gets a new, cleared buffer as before.
    CBitmap bitmap;
    HBITMAP target = nullptr;
    if (part.left >= 0 && part.top >= 0 && part.right <= vp.client.cx + 2 &&
        part.bottom <= vp.client.cy + 2) {
        // Where the target's pixels take the drawing as they are (a window, whose pixels reach the screen
        // when its paint ends, or a memory bitmap), the sheet is painted on them straight away: the same
        // pixels without a back buffer and its copy.
        CRect area = part;
        area.OffsetRect(vp.scroll.x, vp.scroll.y);
        if (HDC direct = platform::CreateDirectPaintDC(pDC->GetSafeHdc(), vp.scroll, area)) {
            CDC on;
            on.Attach(direct);
            PaintSheet(&on, fitting);
            on.DeleteDC();
            m_backBuffer.Release();
            return;
        }
        if (!m_backBuffer.bitmap || m_backBuffer.width != part.Width() ||
            m_backBuffer.height != part.Height()) {
            m_backBuffer.Release();
            // PaintSheet covers it whole, so its pixels need no colour before.
            m_backBuffer.bitmap =
                platform::CreateBackBufferBitmap(pDC->GetSafeHdc(), part.Width(), part.Height());
            m_backBuffer.width = m_backBuffer.bitmap ? part.Width() : 0;
            m_backBuffer.height = m_backBuffer.bitmap ? part.Height() : 0;
        }
        target = m_backBuffer.bitmap;
    } else {
        bitmap.CreateCompatibleBitmap(pDC, part.Width(), part.Height());
        target = static_cast<HBITMAP>(bitmap.GetSafeHandle());
    }
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), target);
    platform::SetMemoryDcDeviceOrigin(mem.GetSafeHdc(), part.left, part.top);
    PaintSheet(&mem, fitting);
    pDC->BitBlt(vp.scroll.x + part.left, vp.scroll.y + part.top, part.Width(), part.Height(), &mem, part.left,
                part.top, SRCCOPY);
    ::SelectObject(mem.GetSafeHdc(), old);
    bitmap.DeleteObject();
    mem.DeleteDC();
}

CSheetEditor::BackBuffer::~BackBuffer() {
    Release();
}

void CSheetEditor::BackBuffer::Release() {
    if (bitmap)
        ::DeleteObject(bitmap);
    bitmap = nullptr;
    width = height = 0;
}

void CSheetEditor::PaintSheet(CDC* pDC, bool bFitting) {
    const BlockViewScope drawn(&m_prog); // the blocks read this program's pages and values
    const SheetViewport vp = GetViewport();
    int offX, offY;
    CenteringOffsets(offX, offY);
    const int x = vp.scroll.x, y = vp.scroll.y;
    const int cw = vp.client.cx, ch = vp.client.cy;
    const int sheetW = (int)((float)(m_nPagesAcross * g_nPageWidth) * m_fZoom);
    const int sheetH = (int)((float)(m_nPagesDown * g_nPageHeight) * m_fZoom);

    if (bFitting) {
        // Gray only around the sheet: its white rectangle below covers its box but for the last column and
        // row (left to its pen), so gray under it would only be painted over.
        const CRect all(-1, -1, cw + 2, ch + 2);
        CRect inner;
        inner.IntersectRect(&all, CRect(offX - 1, offY - 1, sheetW + offX - 1, sheetH + offY - 1));
        if (inner.IsRectEmpty()) {
            pDC->FillRect(&all, StockBrush(GRAY_BRUSH));
        } else {
            const CRect around[] = {{all.left, all.top, all.right, inner.top},
                                    {all.left, inner.bottom, all.right, all.bottom},
                                    {all.left, inner.top, inner.left, inner.bottom},
                                    {inner.right, inner.top, all.right, inner.bottom}};
            for (const CRect& r : around)
                if (!r.IsRectEmpty())
                    pDC->FillRect(&r, StockBrush(GRAY_BRUSH));
        }
        CBrush* oldBrush = pDC->SelectObject(StockBrush(WHITE_BRUSH));
        pDC->Rectangle(offX - 1, offY - 1, sheetW + offX, sheetH + offY);
        pDC->SelectObject(oldBrush);
    } else {
        CRect all(-1, -1, cw + 2, ch + 2);
        pDC->FillRect(&all, StockBrush(WHITE_BRUSH));
        offX = offY = 0;
    }
    CBrush* oldBrush = pDC->SelectObject(StockBrush(HOLLOW_BRUSH));

    DrawPageLines(pDC, offX, offY, x, y, m_fZoom);
    if (bFitting) {
        m_commentTable.DrawAll(pDC, -1, offX, offY, x, y, m_fZoom);
        m_blockList.DrawAll(pDC, -1, offX, offY, x, y, m_fZoom);
        if (m_nHoverItem >= 0 && m_nHoverItem < m_blockList.Size())
            DrawHoverLabel(pDC, m_nHoverItem, x, y, offX, offY, m_fZoom);
        m_linkTable.DrawAll(pDC, -1, offX, offY, m_pinTable, x, y, m_fZoom);
    } else {
        m_blockList.DrawAll(pDC, -1, offX, offY, x, y, m_fZoom);
        m_commentTable.DrawAll(pDC, -1, offX, offY, x, y, m_fZoom);
        m_linkTable.DrawAll(pDC, -1, offX, offY, m_pinTable, x, y, m_fZoom);
        if (m_nHoverItem >= 0 && m_nHoverItem < m_blockList.Size())
            DrawHoverLabel(pDC, m_nHoverItem, x, y, offX, offY, m_fZoom);
    }

    const int hot = m_nWireState[2];
    if (m_nCurTool == kToolConnect && hot > 0) {
        DrawPinMark(pDC, hot, x, y, m_fZoom);
        const int hotIndex = FindPinIndexById(hot);
        if (m_nWireState[0] && hotIndex >= 0 && hotIndex != m_nWireFirstPin && m_nWireFirstPin >= 0 &&
            m_nWireFirstPin < m_pinTable.Size()) {
            if (!TraceNet(PinAt(m_nWireFirstPin), PinAt(hotIndex), 0, 0)) {
                const CString text = m_bLinkLoop ? kTextLinkLoop : kTextLinkRefused;
                if (!m_bLinkTipShown)
                    ShowLinkTip(&text);
                m_bLinkTipShown = 1;
            }
        }
    } else if (m_bLinkTipShown) {
        m_bLinkTipShown = 0;
        ShowLinkTip(nullptr);
    }
    if (m_bDragLinkEnd && hot > 0)
        DrawPinMark(pDC, hot, x, y, m_fZoom);
    DrawJunctionDots(pDC, offX, offY, x, y, m_fZoom);

    if (m_nWireState[0]) {
        // The rubber wire, in the default black pen, from the first pin to the pointer.
        CPen* oldPen = static_cast<CPen*>(pDC->SelectStockObject(BLACK_PEN));
        pDC->MoveTo(m_ptWireStart.x - x, m_ptWireStart.y - y);
        pDC->LineTo(m_ptWireEnd.x - x, m_ptWireEnd.y - y);
        pDC->SelectObject(oldPen);
    }
    if (m_bDragLinkEnd) {
        CPen* oldPen = static_cast<CPen*>(pDC->SelectStockObject(BLACK_PEN));
        const int ax = MapX(m_ptWireStart.x, m_fZoom, x, offX), ay = MapX(m_ptWireStart.y, m_fZoom, y, offY);
        const int ex = m_ptWireEnd.x - x, ey = m_ptWireEnd.y - y;
        pDC->MoveTo(ax, ay);
        pDC->LineTo(ex, ey);
        const int half = (int)(4 * m_fZoom);
        pDC->Rectangle(ex - half, ey - half, ex + half, ey + half);
        pDC->SelectObject(oldPen);
    }

    {
        CPen* oldPen = static_cast<CPen*>(pDC->SelectStockObject(NULL_PEN));
        CBrush* gray = pDC->SelectObject(StockBrush(GRAY_BRUSH));
        pDC->Rectangle(0, 0, offX, ch);
        pDC->Rectangle(sheetW + offX, 0, cw + 1, ch);
        pDC->Rectangle(0, 0, cw, offY);
        pDC->Rectangle(0, sheetH + offY, cw, ch + 1);
        pDC->SelectObject(gray);
        pDC->SelectObject(oldPen);
    }
    {
        CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
        CPen* oldPen = pDC->SelectObject(&dotted);
        pDC->SelectObject(StockBrush(HOLLOW_BRUSH));
        pDC->Rectangle(m_rcBand.left, m_rcBand.top - y, m_rcBand.right, m_rcBand.bottom);
        pDC->SelectObject(oldPen);
    }
    pDC->SelectObject(oldBrush);
}

void CSheetEditor::DrawPageLines(CDC* pDC, int offX, int offY, int x, int y, float zoom) {
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    const int right = m_nPagesAcross * g_nPageWidth, bottom = m_nPagesDown * g_nPageHeight;
    if (m_nPagesDown > 1)
        for (int i = 1; i <= m_nPagesDown; ++i) {
            pDC->MoveTo(MapX(0, zoom, x, offX), MapX(i * g_nPageHeight, zoom, y, offY));
            pDC->LineTo(MapX(right, zoom, x, offX), MapX(i * g_nPageHeight, zoom, y, offY));
        }
    if (m_nPagesAcross > 1)
        for (int i = 1; i <= m_nPagesAcross; ++i) {
            pDC->MoveTo(MapX(i * g_nPageWidth, zoom, x, offX), MapX(0, zoom, y, offY));
            pDC->LineTo(MapX(i * g_nPageWidth, zoom, x, offX), MapX(bottom, zoom, y, offY));
        }
    pDC->SelectObject(oldPen);
}

void CSheetEditor::DrawPinMark(CDC* pDC, int nPinId, int x, int y, float zoom) {
    int offX, offY;
    CenteringOffsets(offX, offY);
    // A stale id marks nothing (there is no pin to fall back on).
    const int i = FindPinIndexById(nPinId);
    if (i < 0)
        return;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* oldPen = pDC->SelectObject(&pen);
    const PinRecord pin = PinAt(i);
    if (pin.m_nPinKind != 0)
        DrawOutputPinCaption(pDC, i, pin.m_ptPin, x, y, offX, offY, zoom);
    else
        DrawParamHoverBox(pDC, i, pin.m_ptPin.x, pin.m_ptPin.y, x, y, offX, offY, zoom);
    pDC->Rectangle(MapX(pin.m_ptPin.x - 8, zoom, x, offX), MapX(pin.m_ptPin.y - 8, zoom, y, offY),
                   MapX(pin.m_ptPin.x + 8, zoom, x, offX), MapX(pin.m_ptPin.y + 8, zoom, y, offY));
    pDC->SelectObject(oldPen);
}

void CSheetEditor::DrawOutputPinCaption(CDC* pDC, int nPin, CPoint pin, int x, int y, int offX, int offY,
                                        float zoom) {
    if (nPin < 0 || nPin >= m_pinTable.Size())
        return;
    const PinRecord& p = PinAt(nPin);
    const CItemBase* b = FindBlock(p.m_strBlockSymbol);
    if (b == nullptr || !IsType(b->m_nType, BlockType::Timer) || RuleMode(b) != 6)
        return;
    CString text;
    if (p.m_strPinNo == "1")
        text = kTextOnTime;
    else if (p.m_strPinNo == "2")
        text = kTextOffTime;
    else
        return;
    CFont font;
    font.CreatePointFont((int)(zoom * 100), "Syetem", pDC);
    CFont* oldFont = pDC->SelectObject(&font);
    CRect box(MapX(pin.x + 20, zoom, x, offX), MapX(pin.y + 10, zoom, y, offY), 0, 0);
    box.right = box.left;
    box.bottom = box.top;
    pDC->DrawText(text, &box, DT_CALCRECT);
    CBrush green(RGB(0, 200, 0));
    CBrush* oldBrush = pDC->SelectObject(&green);
    pDC->Rectangle(&box);
    pDC->DrawText(text, &box, 0);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldFont);
}

int CSheetEditor::IsPointOnSegment(int x, int y, int x1, int y1, int x2, int y2) {
    CRect region(std::min(x1, x2) - 1, std::min(y1, y2) - 1, std::max(x1, x2) + 1, std::max(y1, y2) + 1);
    if (!region.PtInRect(CPoint(x, y)))
        return 0;
    const double d = std::hypot((double)(x2 - x1), (double)(y2 - y1));
    const double dist = std::hypot((double)(x - x1), (double)(y - y1));
    if (d == 0)
        return dist < 1 ? 1 : 0;
    const double proj = ((double)(x2 - x1) * (x - x1) + (double)(y2 - y1) * (y - y1)) / d;
    return std::fabs(proj - dist) < 1 ? 1 : 0;
}

namespace {

bool OnRoute(CPoint q, CPoint p, const CPoint r[4], CPoint e) {
    const CPoint pts[6] = {p, r[0], r[1], r[2], r[3], e};
    for (int k = 0; k < 5; ++k)
        if (CSheetEditor::IsPointOnSegment(q.x, q.y, pts[k].x, pts[k].y, pts[k + 1].x, pts[k + 1].y))
            return true;
    return false;
}

bool OnSegment(CPoint q, CPoint a, CPoint b) {
    return CSheetEditor::IsPointOnSegment(q.x, q.y, a.x, a.y, b.x, b.y) != 0;
}

bool ApartBoth(CPoint u, CPoint v) {
    return std::abs(u.x - v.x) > 1 && std::abs(u.y - v.y) > 1;
}

bool ApartEither(CPoint u, CPoint v) {
    return std::abs(u.x - v.x) > 1 || std::abs(u.y - v.y) > 1;
}

} // namespace

CPoint CSheetEditor::JunctionOf(CPoint P, const CPoint aIn[4], CPoint EA, const CPoint bIn[4], CPoint EB) {
    const CPoint* a = aIn;
    const CPoint* b = bIn;
    if (EB.x < P.x && P.x < EA.x) {
        std::swap(a, b);
        std::swap(EA, EB);
    }
    if (OnRoute(a[3], P, b, EB)) {
        if (ApartBoth(EA, P))
            return a[3];
        return OnSegment(b[0], P, EA) ? b[0] : EA;
    }
    if (OnRoute(b[3], P, a, EA)) {
        if (ApartBoth(EB, P))
            return b[3];
        return OnSegment(a[0], P, EB) ? a[0] : EB;
    }
    if (OnRoute(a[2], P, b, EB))
        return (std::abs(EA.x - P.x) <= 1 || std::abs(EA.y - P.y) <= 1) && EB.x >= P.x ? EA : a[2];
    if (OnRoute(b[2], P, a, EA))
        return (std::abs(EB.x - P.x) <= 1 || std::abs(EB.y - P.y) <= 1) && P.x < EA.x ? EB : b[2];
    if (OnRoute(a[1], P, b, EB)) {
        if (ApartBoth(EA, P))
            return a[1];
        if (EB.x >= P.x)
            return OnSegment(b[0], P, EA) ? b[0] : EA;
        return a[1];
    }
    if (OnRoute(b[1], P, a, EA)) {
        if (ApartBoth(EB, P))
            return b[1];
        if (EA.x < P.x)
            return OnSegment(a[0], P, EB) ? a[0] : EB;
        return b[1];
    }
    if (OnRoute(a[0], P, b, EB)) {
        if (ApartEither(a[0], P))
            return a[0];
        return OnRoute(b[0], P, a, EA) ? b[0] : P;
    }
    return OnRoute(b[0], P, a, EA) ? b[0] : P;
}

void CSheetEditor::DrawJunctionDots(CDC* pDC, int offX, int offY, int x, int y, float zoom) {
    for (auto& row : m_junctionDots)
        row.clear();
    CBrush black(RGB(0, 0, 0));
    CBrush* oldBrush = pDC->SelectObject(&black);
    for (int i = 0; i < m_pinTable.Size(); ++i) {
        const PinRecord& pin = PinAt(i);
        if (pin.m_nPinKind != 1 || pin.m_nLinkCount <= 1)
            continue;
        std::vector<int> links;
        for (int l = 0; l < m_linkTable.Size(); ++l)
            if (LinkAt(l).m_nFromId == pin.m_nPinId && LinkAt(l).m_points.size() >= 4)
                links.push_back(l);
        for (size_t m = 1; m < links.size(); ++m) {
            for (size_t k = 0; k < m; ++k) {
                const LinkRecord& A = LinkAt(links[m]);
                const LinkRecord& B = LinkAt(links[k]);
                const PinRecord* ea = m_pinTable.FindById(A.m_nToId);
                const PinRecord* eb = m_pinTable.FindById(B.m_nToId);
                if (ea == nullptr || eb == nullptr)
                    continue;
                const CPoint a[4] = {A.m_points[0], A.m_points[1], A.m_points[2], A.m_points[3]};
                const CPoint b[4] = {B.m_points[0], B.m_points[1], B.m_points[2], B.m_points[3]};
                const CPoint J = JunctionOf(pin.m_ptPin, a, ea->m_ptPin, b, eb->m_ptPin);
                pDC->Ellipse(MapX(J.x - 3, zoom, x, offX), MapX(J.y - 3, zoom, y, offY),
                             MapX(J.x + 3, zoom, x, offX), MapX(J.y + 3, zoom, y, offY));
                const int row = g_nPageHeight > 0 ? J.y / g_nPageHeight : 0;
                if (row >= 0 && row < 8)
                    m_junctionDots[row].push_back(J);
            }
        }
    }
    pDC->SelectObject(oldBrush);
}

// ---------------------------------------------------------------------------------------------------------
// Zoom

BOOL CSheetEditor::CanZoomOut() const {
    return (double)m_fZoom > 0.2402 && !m_bKeyPad;
}

BOOL CSheetEditor::CanZoomIn() const {
    return (double)m_fZoom < 4.16 && !m_bKeyPad;
}

void CSheetEditor::OnZoomBack() {
    m_fZoom = 0.8f;
    InvalidateSheet(TRUE);
    SetViewTimer(kTimerZoomBack, 400);
}

void CSheetEditor::OnZoomOut() {
    if (CanZoomOut())
        m_fZoom = (float)(m_fZoom * 0.8);
    InvalidateFrame();
    InvalidateSheet(TRUE);
}

void CSheetEditor::OnZoomIn() {
    if (CanZoomIn())
        m_fZoom = (float)(m_fZoom * 1.25);
    InvalidateFrame();
    InvalidateSheet(TRUE);
}

} // namespace fbd
