// Banded pixel sets: construction, point tests and the four set operations by a sweep over band edges.
#include "platform/gdi/PixelRegion.h"

#include <algorithm>
#include <climits>

namespace platform {

// A degenerate rectangle gives a region with no bands, so IsEmpty holds; otherwise the region is
// one band with one span, e.g. FromRect(0, 0, 3, 2) is the band [0, 2) holding the span [0, 3).
PixelRegion PixelRegion::FromRect(int left, int top, int right, int bottom) {
    PixelRegion r;
    if (right > left && bottom > top)
        r.m_bands.push_back(Band{top, bottom, {Span{left, right}}});
    return r;
}

// Each run covers one row. Runs with x1 <= x0 add nothing, so Build never sees an empty span.
void PixelRegion::Builder::Add(int y, int x0, int x1) {
    // Row INT_MAX has no end row [y, y + 1) in the int range: nothing can be drawn there anyway.
    if (x1 > x0 && y < INT_MAX)
        m_runs.push_back({y, Span{x0, x1}});
}

PixelRegion PixelRegion::Builder::Build() {
    // Sorting by row, then by left edge, puts the runs of a row together and left to right, so the
    // merge loop below only has to compare each run with the last span it kept.
    std::sort(m_runs.begin(), m_runs.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.x0 < b.second.x0;
    });
    PixelRegion region;
    std::size_t i = 0;
    while (i < m_runs.size()) {
        int y = m_runs[i].first;
        std::vector<Span> spans;
        for (; i < m_runs.size() && m_runs[i].first == y; ++i) {
            const Span& s = m_runs[i].second;
            // Overlapping or touching runs are joined: [0, 5) and [5, 8) become [0, 8). The max
            // keeps a run that lies inside another from shortening it: [0, 5) then [3, 4) stays
            // [0, 5).
            if (!spans.empty() && s.x0 <= spans.back().x1)
                spans.back().x1 = std::max(spans.back().x1, s.x1);
            else
                spans.push_back(s);
        }
        // Each row becomes a one-row band, and AppendBand folds it into the band above when the
        // rows touch and the spans are equal. Rows 3 and 4, both [0, 5), end as one band [3, 5);
        // rows 3 and 5 stay two bands. Because Add rejects INT_MAX, y + 1 cannot overflow.
        region.AppendBand(y, y + 1, std::move(spans));
    }
    // Clearing the runs lets the same Builder be used for another region.
    m_runs.clear();
    return region;
}

// Keeps the band list's rules: it has no empty bands, and no two touching bands with equal spans.
// Callers must append bands in increasing y order.
void PixelRegion::AppendBand(int top, int bottom, std::vector<Span>&& spans) {
    if (spans.empty() || bottom <= top)
        return;
    // Bands are merged only when they touch exactly; a gap between them stays, so RowSpans still
    // reports the rows in it as empty.
    if (!m_bands.empty() && m_bands.back().bottom == top && m_bands.back().spans == spans) {
        m_bands.back().bottom = bottom;
        return;
    }
    m_bands.push_back(Band{top, bottom, std::move(spans)});
}

// Spans are sorted within a band, so the front span gives a band's leftmost pixel and the back
// span its rightmost; every band is scanned for these. Top and bottom come from the first and last
// bands because bands are in y order.
RECT PixelRegion::Bounds() const {
    RECT rc{0, 0, 0, 0};
    if (m_bands.empty())
        return rc;
    rc.left = INT_MAX;
    rc.right = INT_MIN;
    for (const Band& b : m_bands) {
        rc.left = std::min<LONG>(rc.left, b.spans.front().x0);
        rc.right = std::max<LONG>(rc.right, b.spans.back().x1);
    }
    rc.top = m_bands.front().top;
    rc.bottom = m_bands.back().bottom;
    return rc;
}

// The search finds the first band whose bottom is below y. If y is above that band's top, the row
// lies in a gap. Example: with bands [0, 2) and [5, 6), y = 3 finds the second band, and 3 < 5
// gives null.
const std::vector<PixelRegion::Span>* PixelRegion::RowSpans(int y) const {
    auto it = std::upper_bound(m_bands.begin(), m_bands.end(), y,
                               [](int v, const Band& b) { return v < b.bottom; });
    if (it == m_bands.end() || y < it->top)
        return nullptr;
    return &it->spans;
}

// The search finds the first span ending after x; x is inside only if it is not left of that
// span's start. With the span [2, 5), x = 5 is outside because the interval is half-open.
bool PixelRegion::Contains(int x, int y) const {
    const std::vector<Span>* spans = RowSpans(y);
    if (!spans)
        return false;
    auto it =
        std::upper_bound(spans->begin(), spans->end(), x, [](int v, const Span& s) { return v < s.x1; });
    return it != spans->end() && x >= it->x0;
}

// An empty rectangle never intersects. Bands and spans are tested with half-open overlap, so a
// span ending at rc.left does not count.
bool PixelRegion::Intersects(const RECT& rc) const {
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return false;
    for (const Band& b : m_bands) {
        if (b.bottom <= rc.top || b.top >= rc.bottom)
            continue;
        for (const Span& s : b.spans)
            if (s.x1 > rc.left && s.x0 < rc.right)
                return true;
    }
    return false;
}

// Each span of each band is one rectangle, so the count is the total number of spans.
std::size_t PixelRegion::RectCount() const {
    std::size_t n = 0;
    for (const Band& b : m_bands)
        n += b.spans.size();
    return n;
}

namespace {

// Maps whether a pixel is in each operand to whether it is in the result.
bool Keep(bool inA, bool inB, PixelRegion::Op op) {
    switch (op) {
        case PixelRegion::Op::And:
            return inA && inB;
        case PixelRegion::Op::Or:
            return inA || inB;
        case PixelRegion::Op::Xor:
            return inA != inB;
        case PixelRegion::Op::Diff:
            return inA && !inB;
    }
    return false;
}

// Both lists are sorted, non-overlapping spans. Edge index i is span i / 2, and its parity picks
// x0 (even) or x1 (odd). A null list means the operand has no pixels in that row.
std::vector<PixelRegion::Span> CombineSpans(const std::vector<PixelRegion::Span>* a,
                                            const std::vector<PixelRegion::Span>* b, PixelRegion::Op op) {
    static const std::vector<PixelRegion::Span> none;
    const auto& sa = a ? *a : none;
    const auto& sb = b ? *b : none;
    std::vector<PixelRegion::Span> out;
    std::size_t ia = 0, ib = 0;
    bool inA = false, inB = false;
    int start = 0;
    bool inside = false;
    // Walk every interval edge of both lists in x order; each edge toggles membership of one operand. An
    // exhausted list answers LLONG_MAX, past every edge (INT_MAX itself can be an edge).
    while (ia < sa.size() * 2 || ib < sb.size() * 2) {
        long long xa = ia < sa.size() * 2 ? (ia % 2 == 0 ? sa[ia / 2].x0 : sa[ia / 2].x1) : LLONG_MAX;
        long long xb = ib < sb.size() * 2 ? (ib % 2 == 0 ? sb[ib / 2].x0 : sb[ib / 2].x1) : LLONG_MAX;
        // The loop runs only while some edge is left, so the minimum is a real int edge. When both
        // lists have an edge at the same x, both toggle in one step. Example, Xor of [0, 4) and
        // [2, 6): x = 0 opens; at x = 2 both are in, giving [0, 2); x = 4 reopens; x = 6 gives [4,
        // 6).
        const int x = static_cast<int>(std::min(xa, xb));
        if (xa == x) {
            inA = !inA;
            ++ia;
        }
        if (xb == x) {
            inB = !inB;
            ++ib;
        }
        bool now = Keep(inA, inB, op);
        if (now && !inside) {
            start = x;
            inside = true;
        } else if (!now && inside) {
            // A span that starts exactly where the last one ended is joined to it. The x > start
            // test keeps zero-width spans out.
            if (!out.empty() && out.back().x1 == start)
                out.back().x1 = x;
            else if (x > start)
                out.push_back({start, x});
            inside = false;
        }
    }
    return out;
}

} // namespace

// Cuts the y axis at every band edge of both operands, so that within each slice each operand has
// one fixed span list or none.
PixelRegion PixelRegion::Combine(const PixelRegion& a, const PixelRegion& b, Op op) {
    std::vector<int> edges;
    edges.reserve((a.m_bands.size() + b.m_bands.size()) * 2);
    for (const Band& band : a.m_bands) {
        edges.push_back(band.top);
        edges.push_back(band.bottom);
    }
    for (const Band& band : b.m_bands) {
        edges.push_back(band.top);
        edges.push_back(band.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    PixelRegion out;
    std::size_t ia = 0, ib = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        int y0 = edges[i], y1 = edges[i + 1];
        // Slices go down in y order, so the band indices only move forward. A band applies to a
        // slice only if it has started by the slice's top.
        while (ia < a.m_bands.size() && a.m_bands[ia].bottom <= y0)
            ++ia;
        while (ib < b.m_bands.size() && b.m_bands[ib].bottom <= y0)
            ++ib;
        const std::vector<Span>* sa =
            (ia < a.m_bands.size() && a.m_bands[ia].top <= y0) ? &a.m_bands[ia].spans : nullptr;
        const std::vector<Span>* sb =
            (ib < b.m_bands.size() && b.m_bands[ib].top <= y0) ? &b.m_bands[ib].spans : nullptr;
        // A slice that neither region covers is skipped, since no op keeps a pixel there. A slice
        // that the op makes empty is dropped by AppendBand.
        if (!sa && !sb)
            continue;
        // Slices with equal results merge again. For example, a with rows [0, 4) and b with rows
        // [2, 6), both with span [0, 10), cut at 0, 2, 4 and 6; their Or gives [0, 10) in every
        // slice, which ends as one band [0, 6).
        out.AppendBand(y0, y1, CombineSpans(sa, sb, op));
    }
    return out;
}

// When the moved bounding box stays inside the int range, every band and span is shifted in place
// and the band structure is unchanged.
void PixelRegion::Offset(int dx, int dy) {
    if (m_bands.empty())
        return;
    const RECT box = Bounds();
    const bool fits = static_cast<long long>(box.left) + dx >= INT_MIN &&
                      static_cast<long long>(box.right) + dx <= INT_MAX &&
                      static_cast<long long>(box.top) + dy >= INT_MIN &&
                      static_cast<long long>(box.bottom) + dy <= INT_MAX;
    if (fits) {
        for (Band& b : m_bands) {
            b.top += dy;
            b.bottom += dy;
            for (Span& s : b.spans) {
                s.x0 += dx;
                s.x1 += dx;
            }
        }
        return;
    }
    // Moved past the int range: what goes beyond it is cut off.
    auto sat = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    std::vector<Band> bands = std::move(m_bands);
    m_bands.clear();
    for (Band& b : bands) {
        std::vector<Span> spans;
        for (const Span& s : b.spans) {
            const int x0 = sat(static_cast<long long>(s.x0) + dx),
                      x1 = sat(static_cast<long long>(s.x1) + dx);
            if (x1 > x0)
                spans.push_back({x0, x1});
        }
        // Bands that clamping makes touching and equal are merged here as well.
        AppendBand(sat(static_cast<long long>(b.top) + dy), sat(static_cast<long long>(b.bottom) + dy),
                   std::move(spans));
    }
}

} // namespace platform
