// Link drawing, routing, page flags and hit tests. Page flags are kept for pages 1 to 64 only; a page outside
// that range (a point off the 8 by 8 sheet) simply has no flag.
#include "fbd/blocks/LinkTable.h"

#include "fbd/blocks/AnalogCompare.h"
#include "fbd/blocks/BlockView.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/ItemBase.h"
#include "fbd/blocks/PaintKit.h"
#include "fbd/blocks/Timer.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace fbd {

int RouteInputCount(int nType, int nMode) {
    return LayoutOf(nType, nMode).linkRouteInputs;
}

namespace {

// The mode that decides a block's route input count (timer, counter and comparator only).
int ModeOf(const CItemBase& block) {
    if (auto* timer = dynamic_cast<const CTimer*>(&block))
        return timer->m_nMode;
    if (auto* counter = dynamic_cast<const CCounter*>(&block))
        return counter->m_nMode;
    if (auto* compare = dynamic_cast<const CAnalogCompare*>(&block))
        return compare->m_nMode;
    return 0;
}

const CItemBase* FindBlockBySymbol(const CString& symbol) {
    CBlockViewData* view = GetActiveBlockView();
    BlockList* list = view != nullptr ? view->GetBlockList() : nullptr;
    if (list == nullptr)
        return nullptr;
    for (int i = 0; i < list->Size(); ++i) {
        const CItemBase* block = list->m_blocks[static_cast<std::size_t>(i)];
        if (block != nullptr && block->m_strSymbol == symbol)
            return block;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// LinkRecord

void LinkRecord::Reset() {
    m_points.clear();
    m_bSelected = 0;
    m_nFromId = 0;
    m_nToId = 0;
}

bool LinkRecord::FindEnds(const PinTable& pins, const PinRecord*& from, const PinRecord*& to) const {
    from = pins.FindById(m_nFromId);
    to = pins.FindById(m_nToId);
    return from != nullptr && to != nullptr;
}

void LinkRecord::SetPageFlag(int nPage) {
    if (nPage >= 1 && nPage <= kMaxPages)
        m_bOnPage[nPage - 1] = 1;
}

void LinkRecord::MarkPages(int x1, int y1, int x2, int y2) {
    const int w = PageWidth(), h = PageHeight(), d = ActivePagesDown();
    int a1 = x1 / w, a2 = x2 / w, b1 = y1 / h, b2 = y2 / h;
    if (a1 > a2)
        std::swap(a1, a2);
    if (b1 > b2)
        std::swap(b1, b2);
    if (a1 == a2) {
        for (int b = b1; b <= b2; ++b)
            SetPageFlag(b + a1 * d + 1);
    } else if (b1 == b2) {
        for (int a = a1; a <= a2; ++a)
            SetPageFlag(b1 + a * d + 1);
    }
}

void LinkRecord::AddFirstRoute(const PinRecord& from, const PinRecord& to) {
    const PinRecord& in = from.m_nPinKind == 0 ? from : to;
    const PinRecord& out = from.m_nPinKind == 0 ? to : from;
    int inputs = 1;
    if (const CItemBase* block = FindBlockBySymbol(in.m_strBlockSymbol))
        inputs = RouteInputCount(block->m_nType, ModeOf(*block));
    // Inputs below one another get their vertical runs 10 units apart, so the wires do not overlap.
    // A pin number that does not start with a digit gets no stagger.
    const char first = in.m_strPinNo.IsEmpty() ? '\0' : in.m_strPinNo[0];
    const bool digit = first >= '0' && first <= '9';
    const int n = first - '0';
    const int stagger = (digit && n <= inputs) ? (n - 1) * 10 : 0;
    const int X = in.m_ptPin.x - stagger, Y = in.m_ptPin.y, P = out.m_ptPin.x, Q = out.m_ptPin.y;
    CPoint p1, p2, p3, p4;
    if (X == P) {
        p1 = p2 = p3 = p4 = CPoint(X, (Q + Y) / 2);
    } else if (Y == Q) {
        p1 = p2 = p3 = p4 = CPoint((P + X) / 2, Y);
    } else if (X < P) {
        p1 = p2 = CPoint(X, (Q + Y) / 2);
        p3 = p4 = CPoint(P, (Q + Y) / 2);
    } else {
        p1 = p2 = CPoint((P + X) / 2, Y);
        p3 = p4 = CPoint((P + X) / 2, Q);
    }
    // The points run from the input end; the polyline is drawn from the from-pin, so a link drawn from its
    // output takes them the other way round (else its first and last segments would cross the sheet).
    if (from.m_nPinKind == 0) {
        m_points.insert(m_points.end(), {p1, p2, p3, p4});
    } else {
        m_points.insert(m_points.end(), {p4, p3, p2, p1});
    }
}

bool LinkRecord::ShowsNoValue(const PinTable& pins) const {
    const PinRecord* from = pins.FindById(m_nFromId);
    return std::strstr(m_strFrom, "Ai") || std::strstr(m_strFrom, "HS-I") ||
           (from && from->m_strPinNo != "0");
}

void LinkRecord::Route(const PinTable& pins) {
    const PinRecord *from, *to;
    if (!FindEnds(pins, from, to))
        return;
    m_nToPage = PageOfPoint(to->m_ptPin.x, to->m_ptPin.y);
    m_nFromPage = PageOfPoint(from->m_ptPin.x, from->m_ptPin.y);
    if (m_points.empty())
        AddFirstRoute(*from, *to);
    std::fill(std::begin(m_bOnPage), std::end(m_bOnPage), 0);
    SetPageFlag(m_nFromPage);
    SetPageFlag(m_nToPage);
    // Every segment of the polyline: from-pin, the bend points in order, to-pin.
    CPoint previous = from->m_ptPin;
    for (const CPoint& point : m_points) {
        MarkPages(previous.x, previous.y, point.x, point.y);
        previous = point;
    }
    MarkPages(previous.x, previous.y, to->m_ptPin.x, to->m_ptPin.y);
}

void LinkRecord::DrawPolyline(CDC* pDC, const PinRecord& from, const PinRecord& to, int offX, int offY,
                              int scrollX, int scrollY, float zoom) {
    const SheetXform xf{zoom, offX, offY, scrollX, scrollY};
    COLORREF colour = RGB(0, 0, 0);
    if (m_nValue != 0)
        colour = m_bSimulating ? RGB(0, 250, 0) : RGB(255, 0, 0);
    BlockPaintKit* kit = BlockPaintKit::For(pDC);
    CPen pen;
    CPen* pOldPen = nullptr;
    if (kit != nullptr) {
        kit->SelectSolidPen(colour);
    } else {
        pen.CreatePen(PS_SOLID, 1, colour);
        pOldPen = pDC->SelectObject(&pen);
    }
    if (!m_points.empty()) {
        const CPoint start(xf.X(from.m_ptPin.x), xf.Y(from.m_ptPin.y)),
            end(xf.X(to.m_ptPin.x), xf.Y(to.m_ptPin.y));
        // A one-pixel line keeps to the box of its ends: a polyline whose box misses the clip draws nothing.
        RECT box{std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x),
                 std::max(start.y, end.y)};
        if (kit != nullptr)
            for (const CPoint& point : m_points) {
                box.left = std::min<LONG>(box.left, xf.X(point.x));
                box.top = std::min<LONG>(box.top, xf.Y(point.y));
                box.right = std::max<LONG>(box.right, xf.X(point.x));
                box.bottom = std::max<LONG>(box.bottom, xf.Y(point.y));
            }
        if (kit != nullptr && box.right < INT_MAX && box.bottom < INT_MAX &&
            kit->Outside(RECT{box.left, box.top, box.right + 1, box.bottom + 1})) {
            pDC->MoveTo(end); // where the drawn polyline would leave the current position
        } else {
            pDC->MoveTo(start);
            for (const CPoint& point : m_points)
                pDC->LineTo(xf.X(point.x), xf.Y(point.y));
            pDC->LineTo(end);
        }
    }
    // The line's pen goes back before the handles: their squares are outlined with the DC's own pen.
    if (kit == nullptr)
        pDC->SelectObject(pOldPen);
    else if (m_bSelected)
        kit->RestorePen();

    if (m_bSelected) {
        auto square = [&](const CPoint& p) {
            pDC->Rectangle(xf.X(p.x - 4), xf.Y(p.y - 4), xf.X(p.x + 4), xf.Y(p.y + 4));
        };
        CBrush blue(RGB(0, 0, 255));
        CBrush* pOldBrush = pDC->SelectObject(&blue);
        square(from.m_ptPin);
        square(to.m_ptPin);
        CBrush red(RGB(255, 0, 0));
        pDC->SelectObject(&red);
        for (const CPoint& point : m_points)
            square(point);
        pDC->SelectObject(pOldBrush);
    }
}

void LinkRecord::DrawLink(CDC* pDC, int offX, int offY, const PinTable& pins, int scrollX, int scrollY,
                          float zoom) {
    const PinRecord *from, *to;
    if (!FindEnds(pins, from, to))
        return;
    m_nFromPage = PageOfPoint(from->m_ptPin.x, from->m_ptPin.y);
    m_nToPage = PageOfPoint(to->m_ptPin.x, to->m_ptPin.y);
    DrawPolyline(pDC, *from, *to, offX, offY, scrollX, scrollY, zoom);
}

void LinkRecord::PrintLink(CDC* pDC, int offX, int offY, const PinTable& pins, int scrollX, int scrollY,
                           float zoom) {
    const PinRecord *from, *to;
    if (!FindEnds(pins, from, to))
        return;
    if (m_points.empty())
        AddFirstRoute(*from, *to);
    m_nFromPage = PageOfPoint(from->m_ptPin.x, from->m_ptPin.y);
    m_nToPage = PageOfPoint(to->m_ptPin.x, to->m_ptPin.y);
    const int d = ActivePagesDown(), p = m_nPrintPage - 1;
    if (p >= 0) {
        scrollY =
            static_cast<int>(static_cast<float>((p % d) * PageHeight()) * zoom + static_cast<float>(scrollY));
        scrollX =
            static_cast<int>(static_cast<float>((p / d) * PageWidth()) * zoom + static_cast<float>(scrollX));
    }
    DrawPolyline(pDC, *from, *to, offX, offY, scrollX, scrollY, zoom);
}

BOOL LinkRecord::HitSegment(int px, int py, int ax, int ay, int bx, int by) {
    const int left = std::min(ax, bx) - 3, right = std::max(ax, bx) + 3;
    const int top = std::min(ay, by) - 3, bottom = std::max(ay, by) + 3;
    if (px < left || px >= right || py < top || py >= bottom)
        return FALSE;
    const double dx = px - ax, dy = py - ay;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double length = std::hypot(static_cast<double>(bx - ax), static_cast<double>(by - ay));
    // A segment of no length is hit within a distance of 1 of its point.
    if (length == 0.0)
        return distance <= 1.0;
    const double projection =
        (static_cast<double>(by - ay) * dy + static_cast<double>(bx - ax) * dx) / length;
    return std::fabs(projection - distance) <= 1.0;
}

BOOL LinkRecord::HitTest(int x, int y, const PinTable& pins) const {
    const PinRecord *from, *to;
    if (!FindEnds(pins, from, to))
        return FALSE;
    CPoint previous = from->m_ptPin;
    for (const CPoint& point : m_points) {
        if (HitSegment(x, y, previous.x, previous.y, point.x, point.y))
            return TRUE;
        previous = point;
    }
    return HitSegment(x, y, previous.x, previous.y, to->m_ptPin.x, to->m_ptPin.y);
}

BOOL LinkRecord::IsInsideRect(RECT r, const PinTable& pins) const {
    const PinRecord *from, *to;
    if (!FindEnds(pins, from, to))
        return FALSE;
    int minX = std::min(from->m_ptPin.x, to->m_ptPin.x), maxX = std::max(from->m_ptPin.x, to->m_ptPin.x);
    int minY = std::min(from->m_ptPin.y, to->m_ptPin.y), maxY = std::max(from->m_ptPin.y, to->m_ptPin.y);
    for (const CPoint& point : m_points) {
        minX = std::min<int>(minX, point.x);
        maxX = std::max<int>(maxX, point.x);
        minY = std::min<int>(minY, point.y);
        maxY = std::max<int>(maxY, point.y);
    }
    auto inside = [&](int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
    return inside(minX, minY) && inside(maxX, maxY);
}

// ---------------------------------------------------------------------------------------------------------
// LinkTable

LinkTable::~LinkTable() {
    m_links.clear();
}

int LinkTable::Size() const {
    return std::min(m_nCount, static_cast<int>(m_links.size()));
}

void LinkTable::Add(const LinkRecord& link) {
    m_links.push_back(link);
    m_nCount = static_cast<int>(m_links.size());
}

void LinkTable::DrawAll(CDC* pDC, int page, int offX, int offY, const PinTable& pins, int scrollX,
                        int scrollY, float zoom) {
    const BlockPaintKit kit(pDC);
    for (int i = 0; i < Size(); ++i) {
        LinkRecord& link = m_links[static_cast<std::size_t>(i)];
        if (page == -1) {
            link.DrawLink(pDC, offX, offY, pins, scrollX, scrollY, zoom);
        } else if (link.m_nFromPage == page || link.m_nToPage == page) {
            link.m_nPrintPage = page;
            link.DrawLink(pDC, offX, offY, pins, scrollX, scrollY, zoom);
        }
    }
}

void LinkTable::PrintAll(CDC* pDC, int page, int offX, int offY, const PinTable& pins, int scrollX,
                         int scrollY, float zoom) {
    for (int i = 0; i < Size(); ++i) {
        LinkRecord& link = m_links[static_cast<std::size_t>(i)];
        const bool crosses = page >= 1 && page <= kMaxPages && link.m_bOnPage[page - 1] != 0;
        if (page == -1) {
            link.PrintLink(pDC, offX, offY, pins, scrollX, scrollY, zoom);
        } else if (link.m_nFromPage == page || link.m_nToPage == page || crosses) {
            link.m_nPrintPage = page;
            link.PrintLink(pDC, offX, offY, pins, scrollX, scrollY, zoom);
        }
    }
}

int LinkTable::HitTest(int x, int y, const PinTable& pins) const {
    int hit = -1;
    for (int i = 0; i < Size(); ++i)
        if (m_links[static_cast<std::size_t>(i)].HitTest(x, y, pins))
            hit = i;
    return hit;
}

void LinkTable::RouteAll(const PinTable& pins) {
    for (int i = 0; i < Size(); ++i)
        m_links[static_cast<std::size_t>(i)].Route(pins);
}

} // namespace fbd
