// The pin and link tables: lookups, making and moving links, the first route of a link with its shared
// trunks, free block symbols and the split points that go with a selection. Every lookup is a scan of the
// tables as they are now; a pin or link that is not found ends an operation without a change.
#include "fbd/view/editor/SheetEditor.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace fbd {

// ---------------------------------------------------------------------------------------------------------
// Rules shared by every part of the editor

CString BlockPrefix(int nType) {
    const BlockKind* kind = FindBlockKind(nType);
    return kind != nullptr ? CString(kind->prefix) : CString("B");
}

bool IsSplitSymbol(const CString& s) {
    return !s.IsEmpty() && s[0] >= '1' && s[0] <= '9';
}

CString SplitPartner(const CString& s) {
    long v = std::strtol(s, nullptr, 10);
    CString t;
    t.Format("%ld", (v % 2 != 0) ? v + 1 : v - 1);
    return t;
}

int RuleMode(const CItemBase* pBlock) {
    if (pBlock == nullptr)
        return 0;
    const BlockKind* kind = FindBlockKind(pBlock->m_nType);
    return (kind != nullptr && kind->Is(kKindRuleMode)) ? kind->ModeOf(*pBlock) : 0;
}

bool IsNumberedBlockType(int nType) {
    return KindHas(nType, kKindNumbered);
}

// ---------------------------------------------------------------------------------------------------------
// Table helpers

int CSheetEditor::FindPinIndexById(int nPinId) const {
    return m_pinTable.IndexOfId(nPinId);
}

int CSheetEditor::FindPinIndex(const CString& strSymbol, const CString& strPinNo, int nKind) const {
    for (int i = 0; i < m_pinTable.Size(); ++i) {
        const PinRecord& p = m_pinTable.m_pins[(size_t)i];
        if (p.m_strBlockSymbol == strSymbol && p.m_strPinNo == strPinNo && p.m_nPinKind == nKind)
            return i;
    }
    return -1;
}

int CSheetEditor::FindBlockIndex(const CString& strSymbol) const {
    for (int i = 0; i < m_blockList.Size(); ++i)
        if (BlockAt(i) != nullptr && BlockAt(i)->m_strSymbol == strSymbol)
            return i;
    return -1;
}

int CSheetEditor::FindLastBlockIndex(const CString& strSymbol) const {
    int found = -1;
    for (int i = 0; i < m_blockList.Size(); ++i)
        if (BlockAt(i) != nullptr && BlockAt(i)->m_strSymbol == strSymbol)
            found = i;
    return found;
}

CItemBase* CSheetEditor::FindBlock(const CString& strSymbol) const {
    int i = FindBlockIndex(strSymbol);
    return i < 0 ? nullptr : BlockAt(i);
}

CItemBase* CSheetEditor::FindLastBlock(const CString& strSymbol) const {
    int i = FindLastBlockIndex(strSymbol);
    return i < 0 ? nullptr : BlockAt(i);
}

void CSheetEditor::RemovePinAt(int nIndex) {
    if (nIndex < 0 || nIndex >= m_pinTable.Size())
        return;
    m_pinTable.m_pins.erase(m_pinTable.m_pins.begin() + nIndex);
    m_pinTable.m_nCount = (int)m_pinTable.m_pins.size();
}

// The selection names items by their places in the tables: an item taken out leaves the selection, and the
// selected items behind it move up one place with the table. Without it a block taken out by code (the keypad
// editing's unused operand blocks, a cut wire's split points no longer used) left the selection pointing at
// the blocks behind it, and Delete removed a block the user had not selected.
void CSheetEditor::DropFromSelection(std::vector<int>& list, int& nCount, int nRemoved) {
    list.erase(std::remove(list.begin(), list.end(), nRemoved), list.end());
    for (int& i : list)
        if (i > nRemoved)
            --i;
    nCount = (int)list.size();
    m_bHasSelection = (m_nSelBlocks > 0 || m_nSelComments > 0 || m_nSelLinks > 0) ? 1 : 0;
}

void CSheetEditor::RemoveLinkAt(int nIndex) {
    if (nIndex < 0 || nIndex >= m_linkTable.Size())
        return;
    m_linkTable.m_links.erase(m_linkTable.m_links.begin() + nIndex);
    m_linkTable.m_nCount = (int)m_linkTable.m_links.size();
    DropFromSelection(m_selLinks, m_nSelLinks, nIndex);
}

void CSheetEditor::RemoveBlockAt(int nIndex) {
    if (nIndex < 0 || nIndex >= m_blockList.Size())
        return;
    DropFromSelection(m_selBlocks, m_nSelBlocks, nIndex);
    if (m_nHoverItem == nIndex)
        m_nHoverItem = -1;
    else if (m_nHoverItem > nIndex)
        --m_nHoverItem;
    CItemBase* p = BlockAt(nIndex);
    m_blockList.m_blocks.erase(m_blockList.m_blocks.begin() + nIndex);
    m_blockList.m_nCount = (int)m_blockList.m_blocks.size();
    if (p == m_pNewBlock)
        m_pNewBlock = nullptr;
    delete p;
}

void CSheetEditor::AppendBlock(CItemBase* pBlock) {
    m_blockList.Add(pBlock);
}

// ---------------------------------------------------------------------------------------------------------
// Making and moving links

void CSheetEditor::AddLink(int s, int d) {
    if (s < 0 || d < 0 || s >= m_pinTable.Size() || d >= m_pinTable.Size())
        return;
    LinkRecord link;
    link.m_nFromId = PinAt(s).m_nPinId;
    link.m_nToId = PinAt(d).m_nPinId;
    link.m_strFrom = PinAt(s).m_strBlockSymbol;
    link.m_strTo = PinAt(d).m_strBlockSymbol;
    PinAt(s).m_nLinkCount++;
    PinAt(d).m_bConnected = 1;
    PinAt(d).m_strConnection = link.m_strFrom;
    PinAt(d).m_nSourceId = link.m_nFromId;
    m_linkTable.Add(link);
    RouteNewLink(m_linkTable.Size() - 1);
}

void CSheetEditor::UpdatePinsAndLinks(PinRecord a, PinRecord b, int bForce) {
    int ia = FindPinIndexById(a.m_nPinId);
    int ib = FindPinIndexById(b.m_nPinId);
    if (ia < 0 || ib < 0)
        return;
    int nBefore = m_linkTable.Size();
    int s = ia, d = ib;
    if (!bForce) {
        if (TraceNet(a, b, 0, 0) == 0)
            return;
        if (a.m_nPinKind != 1)
            std::swap(s, d);
    }
    LinkRecord link;
    link.m_nFromId = PinAt(s).m_nPinId;
    link.m_nToId = PinAt(d).m_nPinId;
    link.m_strFrom = PinAt(s).m_strBlockSymbol;
    link.m_strTo = PinAt(d).m_strBlockSymbol;
    PinAt(s).m_nLinkCount++;
    PinAt(d).m_bConnected = 1;
    PinAt(d).m_strConnection = link.m_strFrom;
    PinAt(d).m_nSourceId = link.m_nFromId;
    m_linkTable.Add(link);
    if (m_linkTable.Size() != nBefore)
        RouteNewLink(m_linkTable.Size() - 1);
}

void CSheetEditor::ReattachLinkEnd(int nLink, int bDestEnd, int nNewPin, int bNoCheck) {
    if (nLink < 0 || nLink >= m_linkTable.Size() || nNewPin < 0 || nNewPin >= m_pinTable.Size())
        return;
    LinkRecord& L = LinkAt(nLink);
    if (bNoCheck) {
        if (!bDestEnd)
            return;
        int t = FindPinIndexById(L.m_nToId);
        if (t >= 0) {
            PinAt(t).m_bConnected = 0;
            PinAt(t).m_strConnection.Empty();
        }
        PinRecord& n = PinAt(nNewPin);
        L.m_nToId = n.m_nPinId;
        L.m_strTo = n.m_strBlockSymbol;
        L.m_points.clear();
        n.m_strConnection = L.m_strFrom;
        n.m_nSourceId = L.m_nFromId;
        return;
    }
    int f = FindPinIndexById(L.m_nFromId);
    int t = FindPinIndexById(L.m_nToId);
    if (f < 0 || t < 0)
        return;
    if (bDestEnd) {
        if (TraceNet(PinAt(f), PinAt(nNewPin), 1, 1) == 0)
            return;
        LinkRecord& L2 = LinkAt(nLink);
        PinRecord& n = PinAt(nNewPin);
        L2.m_strTo = n.m_strBlockSymbol;
        L2.m_nToId = n.m_nPinId;
        L2.m_points.clear();
        PinAt(t).m_bConnected = 0;
        PinAt(t).m_strConnection.Empty();
        n.m_bConnected = 1;
        n.m_strConnection = L2.m_strFrom;
        n.m_nSourceId = L2.m_nFromId;
    } else {
        if (TraceNet(PinAt(nNewPin), PinAt(t), 1, 0) == 0)
            return;
        LinkRecord& L2 = LinkAt(nLink);
        PinRecord& n = PinAt(nNewPin);
        L2.m_strFrom = n.m_strBlockSymbol;
        L2.m_nFromId = n.m_nPinId;
        L2.m_points.clear();
        PinAt(f).m_nLinkCount--;
        n.m_nLinkCount++;
        PinAt(t).m_strConnection = n.m_strBlockSymbol;
        PinAt(t).m_nSourceId = n.m_nPinId;
    }
    RouteNewLink(nLink);
}

int CSheetEditor::InputPinCount(int nType, int nMode) {
    return LayoutOf(nType, nMode).routeInputs;
}

namespace {

// The first character of a pin number as a digit; -1 when it is not one.
int FirstDigit(const CString& s) {
    if (s.IsEmpty() || s[0] < '0' || s[0] > '9')
        return -1;
    return s[0] - '0';
}

} // namespace

namespace {

std::vector<CPoint> RoutePolyline(CPoint from, const CPoint* p, size_t n, CPoint to);
bool CrossesAny(const std::vector<CPoint>& line, const std::vector<CRect>& boxes);

} // namespace

void CSheetEditor::RouteNewLink(int nLink) {
    if (nLink < 0 || nLink >= m_linkTable.Size())
        return;
    if (!LinkAt(nLink).m_points.empty())
        return;
    int fi = FindPinIndexById(LinkAt(nLink).m_nFromId);
    int ti = FindPinIndexById(LinkAt(nLink).m_nToId);
    if (fi < 0 || ti < 0)
        return;
    const PinRecord from = PinAt(fi);
    const PinRecord to = PinAt(ti);
    const bool bFromOutput = from.m_nPinKind == 1;
    const PinRecord& in = bFromOutput ? to : from;
    int k = FirstDigit(in.m_strPinNo);
    int o = 0;
    if (k >= 0) {
        const CItemBase* pIn = FindBlock(in.m_strBlockSymbol);
        int nType = pIn ? pIn->m_nType : 0;
        if (k <= InputPinCount(nType, RuleMode(pIn)))
            o = 10 * k - 10;
    }
    const int fx = from.m_ptPin.x, fy = from.m_ptPin.y, tx = to.m_ptPin.x, ty = to.m_ptPin.y;
    CPoint p[4];
    if (bFromOutput) {
        const int xp = tx - o, h = (xp + fx) / 2, m = (fy + ty) / 2;
        if (xp == fx) {
            p[0] = p[1] = CPoint(fx, fy);
            p[2] = p[3] = CPoint(xp, ty);
        } else if (fy == ty && tx < fx) {
            p[0] = p[1] = CPoint(fx, fy);
            p[2] = p[3] = CPoint(tx - 5, ty);
        } else if (fy == ty) {
            p[0] = p[1] = p[2] = p[3] = CPoint((fx + tx) / 2, fy);
        } else if (xp < fx) {
            p[0] = CPoint(fx + 20, fy);
            p[1] = CPoint(fx + 20, m);
            p[2] = CPoint(xp - 20, m);
            p[3] = CPoint(xp - 20, ty);
        } else {
            p[0] = p[1] = CPoint(h, fy);
            p[2] = p[3] = CPoint(h, ty);
        }
        const bool bZ = !(xp == fx) && fy != ty && xp > fx;
        const bool bBack = !(xp == fx) && fy != ty && xp < fx;
        CPoint own[4] = {p[0], p[1], p[2], p[3]};
        // A shared trunk that runs over a block's lines or name, through a block or along another pin's
        // stroke gives way to a route of the link's own, unless that one cannot keep clear either.
        CPoint trunk[4];
        std::vector<CRect> boxes;
        bool trunkCrosses = false;
        if (from.m_nLinkCount > 1) {
            RouteSharedTrunk(nLink, from, to, p);
            if (!std::equal(p, p + 4, own)) {
                boxes = CaptionsNear(from.m_ptPin, to.m_ptPin);
                const std::vector<CRect> strokes =
                    PinStrokesNear(from.m_ptPin, to.m_ptPin, from.m_nPinId, to.m_nPinId);
                boxes.insert(boxes.end(), strokes.begin(), strokes.end());
                trunkCrosses = CrossesAny(RoutePolyline(from.m_ptPin, p, 4, to.m_ptPin), boxes);
                if (trunkCrosses) {
                    std::copy(p, p + 4, trunk);
                    std::copy(own, own + 4, p);
                }
            }
        }
        // A route of its own (not a shared trunk) that would run along a wire of another net, or end on one,
        // or cross a block's parameter lines, moves its free run aside, so two nets never read as joined and
        // no wire is drawn over the values under a block.
        if ((bZ || bBack) && std::equal(p, p + 4, own))
            KeepRouteApart(nLink, from.m_ptPin, to.m_ptPin, bBack, p);
        if (trunkCrosses && CrossesAny(RoutePolyline(from.m_ptPin, p, 4, to.m_ptPin), boxes))
            std::copy(trunk, trunk + 4, p);
    } else {
        const int xp = fx - o, c = (fx + tx) / 2, g = (fy + ty) / 2;
        if (xp == tx) {
            p[0] = p[1] = CPoint(xp, fy);
            p[2] = p[3] = CPoint(tx, ty);
        } else if (fy == ty) {
            p[0] = p[1] = p[2] = p[3] = CPoint(c, fy);
        } else if (xp < tx) {
            p[0] = CPoint(xp, fy);
            p[1] = CPoint(c, fy);
            p[2] = p[3] = CPoint(c, ty);
        } else {
            p[0] = CPoint(xp, fy);
            p[1] = CPoint(xp, g);
            p[2] = p[3] = CPoint(tx, g);
        }
    }
    for (const CPoint& pt : p)
        LinkAt(nLink).m_points.push_back(pt);
}

namespace {

// The polyline of a route, the repeated points dropped: the source pin, the bend points, the destination pin.
std::vector<CPoint> RoutePolyline(CPoint from, const CPoint* p, size_t n, CPoint to) {
    std::vector<CPoint> line{from};
    for (size_t i = 0; i < n; ++i)
        if (p[i] != line.back())
            line.push_back(p[i]);
    if (to != line.back())
        line.push_back(to);
    return line;
}

bool Within(int v, int a, int b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}

// Whether two wire segments, each horizontal or vertical, would read as one wire: they lie on one line and
// share a stretch or a point, or one ends (or turns) on the other. Two wires that cross, each going on
// past the other, are apart.
// Two runs in line count as one as well when they lie up to kBeside units apart side by side (drawn a pixel or
// two apart they read as one thick wire) or end up to kGap units short of each other (one wire with a gap).
constexpr int kBeside = 5, kGap = 12;

bool SegmentsMeet(CPoint a1, CPoint a2, CPoint b1, CPoint b2) {
    const bool aH = a1.y == a2.y, bH = b1.y == b2.y;
    const bool aV = a1.x == a2.x, bV = b1.x == b2.x;
    if (aH && bH && !(aV && bV))
        return std::abs(a1.y - b1.y) <= kBeside && std::max(std::min(a1.x, a2.x), std::min(b1.x, b2.x)) <=
                                                       std::min(std::max(a1.x, a2.x), std::max(b1.x, b2.x)) + kGap;
    if (aV && bV)
        return std::abs(a1.x - b1.x) <= kBeside && std::max(std::min(a1.y, a2.y), std::min(b1.y, b2.y)) <=
                                                       std::min(std::max(a1.y, a2.y), std::max(b1.y, b2.y)) + kGap;
    if ((aH && bV) || (aV && bH)) {
        const CPoint h1 = aH ? a1 : b1, h2 = aH ? a2 : b2, v1 = aH ? b1 : a1, v2 = aH ? b2 : a2;
        const CPoint x(v1.x, h1.y);
        if (!Within(x.x, h1.x, h2.x) || !Within(x.y, v1.y, v2.y))
            return false;
        return x == h1 || x == h2 || x == v1 || x == v2;
    }
    return false; // a slanted segment (damaged input) is left to itself
}

// The smallest box around a polyline, edges included.
struct Extent {
    int left, top, right, bottom;
    bool Touches(const Extent& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

Extent ExtentOf(const std::vector<CPoint>& line) {
    Extent e{line.front().x, line.front().y, line.front().x, line.front().y};
    for (const CPoint& q : line) {
        e.left = std::min(e.left, (int)q.x);
        e.right = std::max(e.right, (int)q.x);
        e.top = std::min(e.top, (int)q.y);
        e.bottom = std::max(e.bottom, (int)q.y);
    }
    return e;
}

} // namespace

bool CSheetEditor::RouteMeetsOtherNet(int nLink, int nFromId, const std::vector<CPoint>& line) const {
    if (line.size() < 2)
        return false;
    Extent mine = ExtentOf(line);
    mine.left -= kGap;
    mine.top -= kGap;
    mine.right += kGap;
    mine.bottom += kGap;
    for (int i = 0; i < m_linkTable.Size(); ++i) {
        const LinkRecord& other = m_linkTable.m_links[(size_t)i];
        if (i == nLink || other.m_nFromId == nFromId || other.m_points.size() < 4)
            continue;
        const int f = FindPinIndexById(other.m_nFromId), t = FindPinIndexById(other.m_nToId);
        if (f < 0 || t < 0)
            continue;
        const CPoint pts[4] = {other.m_points[0], other.m_points[1], other.m_points[2], other.m_points[3]};
        const std::vector<CPoint> them = RoutePolyline(m_pinTable.m_pins[(size_t)f].m_ptPin, pts, 4,
                                                      m_pinTable.m_pins[(size_t)t].m_ptPin);
        if (!mine.Touches(ExtentOf(them)))
            continue;
        for (size_t a = 1; a < line.size(); ++a)
            for (size_t b = 1; b < them.size(); ++b)
                if (SegmentsMeet(line[a - 1], line[a], them[b - 1], them[b]))
                    return true;
    }
    return false;
}

// The reach of the parameter lines of the blocks near a route between two pins (a route's runs stay
// within 60 units of its pins' box), each two units wider all round: on paper the lines' font is scaled from
// another size and ends a unit or so away.
std::vector<CRect> CSheetEditor::CaptionsNear(CPoint from, CPoint to) const {
    const int left = std::min(from.x, to.x) - 60, right = std::max(from.x, to.x) + 60;
    const int top = std::min(from.y, to.y) - 60, bottom = std::max(from.y, to.y) + 60;
    std::vector<CRect> boxes;
    for (int k = 0; k < m_blockList.Size(); ++k) {
        const CItemBase* b = BlockAt(k);
        // A block's lines start under it and stay within a few hundred units.
        if (b == nullptr || b->m_ptPos.x > right || b->m_ptPos.x + 400 < left || b->m_ptPos.y > bottom ||
            b->m_ptPos.y + 400 < top)
            continue;
        CRect box = CaptionReach(b);
        if (box.IsRectEmpty())
            continue;
        box.InflateRect(2, 2);
        boxes.push_back(box);
    }
    return boxes;
}

// Besides the strokes, the symbols of the blocks near the route and their names above them.
std::vector<CRect> CSheetEditor::PinStrokesNear(CPoint from, CPoint to, int nFromId, int nToId) const {
    const int left = std::min(from.x, to.x) - 60, right = std::max(from.x, to.x) + 60;
    const int top = std::min(from.y, to.y) - 60, bottom = std::max(from.y, to.y) + 60;
    // A symbol draws each pin's stroke from the pin 12 units into the block: right of an input, left of an
    // output.
    constexpr int kStroke = 12;
    std::vector<CRect> boxes;
    for (const PinRecord& pin : m_pinTable.m_pins) {
        const CPoint at = pin.m_ptPin;
        if (pin.m_nPinId == nFromId || pin.m_nPinId == nToId || at.x < left || at.x > right || at.y < top ||
            at.y > bottom)
            continue;
        const int inner = pin.m_nPinKind == 1 ? at.x - kStroke : at.x + kStroke;
        boxes.emplace_back(std::min<int>(at.x, inner) - 2, at.y - 2, std::max<int>(at.x, inner) + 3, at.y + 3);
    }
    // The symbols of the blocks, the route's own two too (its runs start and end at pins 6 units outside
    // them): a wire through one, or along its edge, reads as part of it. A split point's pins stand on its
    // edges, so the route's own split points are left out.
    auto blockOf = [this](int nPinId) {
        const int i = FindPinIndexById(nPinId);
        return i >= 0 ? m_pinTable.m_pins[(size_t)i].m_strBlockSymbol : CString();
    };
    const CString fromBlock = blockOf(nFromId), toBlock = blockOf(nToId);
    for (int k = 0; k < m_blockList.Size(); ++k) {
        const CItemBase* b = BlockAt(k);
        if (b == nullptr || b->m_ptPos.x > right || b->m_ptPos.x + 60 < left || b->m_ptPos.y > bottom ||
            b->m_ptPos.y + 120 < top)
            continue;
        const bool split = IsSplitSymbol(b->m_strSymbol);
        if (split && (b->m_strSymbol == fromBlock || b->m_strSymbol == toBlock))
            continue;
        const int x0 = b->m_ptPos.x + (split ? 0 : 6), x1 = b->m_ptPos.x + (split ? 48 : 54);
        const int y1 = b->m_ptPos.y + (split ? 24 : IsTallType(b->m_nType) ? 120 : 60);
        boxes.emplace_back(x0 - 2, b->m_ptPos.y - 2, x1 + 3, y1 + 3);
        // The block's name, drawn in the 32 units above it.
        if (!split)
            boxes.emplace_back(b->m_ptPos.x - 2, b->m_ptPos.y - 34, b->m_ptPos.x + 63, b->m_ptPos.y - 2);
    }
    return boxes;
}

namespace {

bool CrossesAny(const std::vector<CPoint>& line, const std::vector<CRect>& boxes) {
    for (const CRect& box : boxes)
        for (size_t a = 1; a < line.size(); ++a) {
            const CPoint p = line[a - 1], q = line[a];
            if (std::max(p.x, q.x) >= box.left && std::min(p.x, q.x) < box.right &&
                std::max(p.y, q.y) >= box.top && std::min(p.y, q.y) < box.bottom)
                return true;
        }
    return false;
}

} // namespace

// Looks for the nearest clean place of a route's free runs, 5 units at a time: the vertical run of a route
// that goes forward (between the two pins), or for a route that turns back the horizontal run and the two
// vertical runs beside the blocks. Clean is a place where the route meets no other net and crosses no
// block's parameter lines (a wire drawn over them hid the values the user reads), no other pin's stroke and
// no other block's symbol (a wire along another block's inputs looked linked to them); where no place is both,
// the nearest that meets no other net. The route as first found stays when it is clean or nothing nearby is.
void CSheetEditor::KeepRouteApart(int nLink, CPoint from, CPoint to, bool bBack, CPoint p[4]) const {
    const int nFromId = m_linkTable.m_links[(size_t)nLink].m_nFromId;
    auto apart = [&](const CPoint* q) {
        return !RouteMeetsOtherNet(nLink, nFromId, RoutePolyline(from, q, 4, to));
    };
    std::vector<CRect> captions = CaptionsNear(from, to);
    const std::vector<CRect> strokes =
        PinStrokesNear(from, to, nFromId, m_linkTable.m_links[(size_t)nLink].m_nToId);
    captions.insert(captions.end(), strokes.begin(), strokes.end());
    auto clear = [&](const CPoint* q) { return !CrossesAny(RoutePolyline(from, q, 4, to), captions); };
    const bool bApart = apart(p);
    if (bApart && clear(p))
        return;
    // The candidate places, nearest first; the places beyond the first `near` are tried for a clean place
    // only.
    std::vector<std::array<CPoint, 4>> places;
    size_t near = 0;
    if (!bBack) {
        const int h = p[0].x;
        for (int d = 5; d <= 60; d += 5)
            for (int sign : {1, -1}) {
                const int x = h + sign * d;
                if (x <= std::min(from.x, to.x) + 2 || x >= std::max(from.x, to.x) - 2)
                    continue;
                places.push_back({CPoint(x, p[0].y), CPoint(x, p[1].y), CPoint(x, p[2].y), CPoint(x, p[3].y)});
            }
        near = places.size();
    } else {
        auto add = [&](int side, int d, int sign) {
            const int m = p[1].y + sign * d, xs = p[0].x + side, xd = p[3].x - side;
            places.push_back({CPoint(xs, p[0].y), CPoint(xs, m), CPoint(xd, m), CPoint(xd, p[3].y)});
        };
        for (int side = 0; side <= 20; side += 5)
            for (int d = 0; d <= 30; d += 5)
                for (int sign : {1, -1})
                    if (!(d == 0 && sign < 0) && !(side == 0 && d == 0))
                        add(side, d, sign);
        near = places.size();
        // Further on: beside the blocks the runs may have to pass the lines under the source block, which
        // reach up to some 80 units right of it; the run between them may have to pass a whole block and
        // its lines.
        for (int side = 0; side <= 60; side += 5)
            for (int d = 0; d <= 150; d += 5)
                for (int sign : {1, -1})
                    if (!(d == 0 && sign < 0) && !(side == 0 && d == 0) && (side > 20 || d > 30))
                        add(side, d, sign);
    }
    for (const auto& q : places)
        if (clear(q.data()) && apart(q.data())) {
            std::copy(q.begin(), q.end(), p);
            return;
        }
    if (bApart)
        return;
    for (size_t i = 0; i < near; ++i)
        if (const auto& q = places[i]; apart(q.data())) {
            std::copy(q.begin(), q.end(), p);
            return;
        }
}

// A new link from an output that already feeds others follows the trunk of the first of them, so the wires
// leave the pin together and part where they must.
void CSheetEditor::RouteSharedTrunk(int nLink, const PinRecord& from, const PinRecord& to, CPoint p[4]) {
    int sib = -1;
    for (int i = 0; i < m_linkTable.Size(); ++i) {
        const LinkRecord& l = LinkAt(i);
        if (l.m_nFromId == from.m_nPinId || l.m_nToId == from.m_nPinId) {
            sib = i;
            break;
        }
    }
    if (sib < 0 || sib == nLink || LinkAt(sib).m_points.size() < 4)
        return;
    const LinkRecord& S = LinkAt(sib);
    int sf = FindPinIndexById(S.m_nFromId), st = FindPinIndexById(S.m_nToId);
    if (sf < 0 || st < 0)
        return;
    const CPoint sFrom = PinAt(sf).m_ptPin, sTo = PinAt(st).m_ptPin;
    if (sFrom.x == sTo.x || sFrom.y == sTo.y)
        return;
    const int fx = from.m_ptPin.x, fy = from.m_ptPin.y, tx = to.m_ptPin.x, ty = to.m_ptPin.y;
    if (tx == fx || ty == fy)
        return;
    const CPoint s0 = S.m_points[0], s1 = S.m_points[1], s2 = S.m_points[2], s3 = S.m_points[3];
    const int x0 = s0.x, y0 = s0.y, x1 = s1.x, y1 = s1.y, x2 = s2.x, y2 = s2.y, x3 = s3.x;
    const int sx = sTo.x, sy = sTo.y;
    const int g = (fy + ty) / 2, c = (sy + fy) / 2, q = (sx + fx) / 2;
    const bool opposite = (long long)(sy - fy) * (ty - fy) < 0;
    const bool sibBent = s0 != s1 && s2 != s3;
    const bool newBent = p[0] != p[1] && p[2] != p[3];
    if (sibBent) {
        if (fx < tx && tx < x0) {
            p[0] = p[1] = CPoint(fx, fy);
            p[2] = p[3] = CPoint(fx, ty);
        } else if (fx < tx) {
            p[0] = p[1] = CPoint(x0, p[0].y);
            p[2] = p[3] = CPoint(x0, p[2].y);
        } else if (ty == c) {
            p[0] = CPoint(x0, y0);
            p[1] = CPoint(x0, g);
            p[2] = CPoint(tx, g);
            p[3] = CPoint(tx, ty);
        } else if (x3 < tx && sy == ty) {
            p[0] = CPoint(x0, y0);
            p[1] = CPoint(x0, c);
            p[2] = CPoint(sx, c);
            p[3] = CPoint(sx, sy);
        } else if (opposite) {
            p[0] = CPoint(fx, fy);
            p[1] = CPoint(fx, g);
            p[2] = CPoint(tx, g);
            p[3] = CPoint(tx, ty);
        } else if (x3 < tx) {
            p[0] = CPoint(x0, y0);
            p[1] = CPoint(x1, y1);
            p[2] = CPoint(x2, y2);
            p[3] = CPoint(x2, ty);
        } else {
            p[0] = CPoint(x0, y0);
            p[1] = CPoint(x1, y1);
            p[2].y = y2;
        }
    } else if (newBent) {
        if ((long long)(sy - fy) * (ty - fy) >= 0 && sy != ty) {
            p[0] = CPoint(x0, y0);
            p[1].x = x1;
        } else {
            p[0] = CPoint(q, fy);
            p[1] = CPoint(q, g);
            p[2] = CPoint(tx, g);
            p[3] = CPoint(tx, ty);
        }
    } else {
        // Both rows are tried; a later match overrides an earlier one.
        if (fx < x0) {
            p[0] = p[1] = CPoint(tx, fy);
            p[2] = p[3] = CPoint(tx, ty);
        }
        if (sy != ty) {
            p[0] = p[1] = CPoint(q, fy);
            p[2] = p[3] = CPoint(q, ty);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Symbols and queries

CString CSheetEditor::NextFreeLabel(const CString& strPrefix) const {
    const int nLast = m_blockList.Size() + 1;
    CString candidate;
    for (int n = 1; n <= nLast; ++n) {
        if (strPrefix == "1" && n > 99)
            candidate.Format("%d", n + 101);
        else
            candidate.Format("%s%.3d", (const char*)strPrefix, n);
        if (FindBlockIndex(candidate) < 0)
            return candidate;
    }
    return candidate;
}

int CSheetEditor::SelectLinkedSplitPoints() {
    auto selectSymbol = [this](const CString& s) {
        for (int i = 0; i < m_blockList.Size(); ++i)
            if (BlockAt(i)->m_strSymbol == s)
                SelectBlock(i);
    };
    for (int nLink : std::vector<int>(m_selLinks)) {
        if (nLink < 0 || nLink >= m_linkTable.Size())
            continue;
        const LinkRecord L = LinkAt(nLink);
        if (IsSplitSymbol(L.m_strFrom))
            selectSymbol(L.m_strFrom);
        if (IsSplitSymbol(L.m_strTo))
            selectSymbol(L.m_strTo);
    }
    // Walks the selected blocks, including those selected while walking.
    for (size_t k = 0; k < m_selBlocks.size(); ++k) {
        int nBlock = m_selBlocks[k];
        if (nBlock < 0 || nBlock >= m_blockList.Size())
            continue;
        const CItemBase* b = BlockAt(nBlock);
        if (b->m_nType == kTypeSplit) {
            selectSymbol(SplitPartner(b->m_strSymbol));
            continue;
        }
        const CString s = b->m_strSymbol;
        for (int i = 0; i < m_linkTable.Size(); ++i) {
            const LinkRecord& L = LinkAt(i);
            CString other;
            if (L.m_strFrom == s)
                other = L.m_strTo;
            else if (L.m_strTo == s)
                other = L.m_strFrom;
            else
                continue;
            if (IsSplitSymbol(other))
                selectSymbol(other);
        }
    }
    return m_nSelBlocks;
}

int CSheetEditor::IsOutputPinLinked(const CString& strSymbol, int nPin) const {
    CString no;
    no.Format("%d", nPin);
    const PinRecord* found = nullptr;
    for (int i = 0; i < m_pinTable.Size(); ++i) {
        const PinRecord& p = m_pinTable.m_pins[(size_t)i];
        if (p.m_strBlockSymbol == strSymbol && p.m_nPinKind == 1 && p.m_nLinkCount != 0 &&
            p.m_strPinNo == no) {
            found = &p;
            break;
        }
    }
    if (found == nullptr)
        return 0;
    if (no == "0")
        return 1;
    for (int i = 0; i < m_pinTable.Size(); ++i) {
        const PinRecord& p = m_pinTable.m_pins[(size_t)i];
        if (p.m_strBlockSymbol == strSymbol && p.m_strConnection == strSymbol)
            return 0;
    }
    return 1;
}

} // namespace fbd
