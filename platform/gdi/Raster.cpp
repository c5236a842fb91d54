// The rasteriser. Pixel rules follow GDI's: a run covers [x0, x1), a filled shape takes the pixels whose
// centres lie inside it (left and top edges in, right and bottom out), a cosmetic line leaves out its last
// pixel, and every write leaves the pixel opaque. Each primitive first limits its rows and columns to the
// canvas's device bounds (or the box it is given) and then steps only over those, so a coordinate at the far
// end of the int range costs nothing; what lands inside the limit is computed exactly as without it.
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace platform::raster {

namespace {
constexpr std::uint32_t kRgb = 0x00FFFFFFu;

inline std::uint32_t Finish(std::uint32_t v, bool mono) {
    v = (v & kRgb) | kOpaque;
    return mono ? ToMono(v) : v;
}

inline int Mod(int a, int b) {
    int m = a % b;
    return m < 0 ? m + b : m;
}
} // namespace

int ClampToInt(double v, int lo, int hi) {
    if (!(v > lo)) // also NaN
        return lo;
    if (v >= hi)
        return hi;
    return static_cast<int>(v);
}

std::uint32_t Rop2(int rop2, std::uint32_t p, std::uint32_t d) {
    switch (rop2) {
        case R2_COPYPEN:
            return p;
        case R2_NOP:
            return d;
        case R2_XORPEN:
            return p ^ d;
        case R2_NOT:
            return ~d;
        case R2_BLACK:
            return 0;
        case R2_WHITE:
            return ~0u;
        case R2_MASKPEN:
            return p & d;
        case R2_MERGEPEN:
            return p | d;
        case R2_NOTCOPYPEN:
            return ~p;
        default:
            break;
    }
    // Bit i of (rop2 - 1) is the result for P = bit 1 of i and D = bit 0 of i.
    int t = (rop2 - 1) & 15;
    std::uint32_t r = 0;
    if (t & 1)
        r |= ~p & ~d;
    if (t & 2)
        r |= ~p & d;
    if (t & 4)
        r |= p & ~d;
    if (t & 8)
        r |= p & d;
    return r;
}

std::uint32_t Rop3(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    switch (code) {
        case 0xCC:
            return s; // SRCCOPY
        case 0x88:
            return s & d; // SRCAND
        case 0xEE:
            return s | d; // SRCPAINT
        case 0x66:
            return s ^ d; // SRCINVERT
        case 0x44:
            return s & ~d; // SRCERASE
        case 0x33:
            return ~s; // NOTSRCCOPY
        case 0x11:
            return ~(s | d); // NOTSRCERASE
        case 0xC0:
            return p & s; // MERGECOPY
        case 0xBB:
            return ~s | d; // MERGEPAINT
        case 0xF0:
            return p; // PATCOPY
        case 0x5A:
            return p ^ d; // PATINVERT
        case 0x55:
            return ~d; // DSTINVERT
        case 0x00:
            return 0; // BLACKNESS
        case 0xFF:
            return ~0u; // WHITENESS
        case 0xAA:
            return d;
        default:
            break;
    }
    // Bit i of the code is the result for P = bit 2, S = bit 1, D = bit 0 of i.
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1))
            continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

std::uint32_t ToMono(std::uint32_t pixel) {
    unsigned r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    unsigned lum = (r * 299 + g * 587 + b * 114) / 1000;
    return lum >= 128 ? 0xFFFFFFFFu : kOpaque;
}

// ---------------------------------------------------------------------------------------------------------------
// Canvas

bool Canvas::HasArea() const {
    return surface ? !surface->IsEmpty() : deferred != nullptr;
}

void Canvas::SetClip(const PixelRegion& surfaceClip) {
    if (surface) {
        m_clip = surfaceClip.Intersect(PixelRegion::FromRect(0, 0, surface->Width(), surface->Height()));
    } else if (deferred) {
        m_clip = surfaceClip.Intersect(PixelRegion::FromRect(0, 0, deferred->Width(), deferred->Height()));
    } else {
        m_clip = PixelRegion();
    }
    m_box = m_clip.Bounds();
    m_clipIsRect = m_clip.IsRect();
}

bool Canvas::Visible(long long x, long long y) const {
    if (!HasArea())
        return false;
    const long long sx = x + ox, sy = y + oy;
    if (sx < m_box.left || sx >= m_box.right || sy < m_box.top || sy >= m_box.bottom)
        return false;
    return m_clipIsRect || m_clip.Contains(static_cast<int>(sx), static_cast<int>(sy));
}

RECT Canvas::DeviceBounds() const {
    if (!HasArea() || m_clip.IsEmpty())
        return RECT{0, 0, 0, 0};
    auto clamp = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, -kFar, kFar)); };
    return RECT{clamp(static_cast<long long>(m_box.left) - ox), clamp(static_cast<long long>(m_box.top) - oy),
                clamp(static_cast<long long>(m_box.right) - ox),
                clamp(static_cast<long long>(m_box.bottom) - oy)};
}

// ---------------------------------------------------------------------------------------------------------------
// Deferred surfaces

namespace {
std::size_t RegionBytes(const PixelRegion& r) {
    std::size_t bytes = r.Bands().size() * sizeof(PixelRegion::Band);
    for (const PixelRegion::Band& b : r.Bands())
        bytes += b.spans.size() * sizeof(PixelRegion::Span);
    return bytes;
}
} // namespace

DeferredSurface::DeferredSurface(int width, int height, std::uint32_t fill)
    : m_width(std::max(0, width)), m_height(std::max(0, height)), m_fill(fill) {}

const std::shared_ptr<Surface>& DeferredSurface::Pixels() {
    if (m_surface)
        return m_surface;
    m_surface = std::make_shared<Surface>(m_width, m_height, m_fill);
    // The kept calls in their order, each through its own clip; the memory they hold goes with them.
    std::vector<Kept> kept;
    kept.swap(m_kept);
    m_keptBytes = 0;
    const Canvas* from = nullptr;
    Canvas live;
    for (const Kept& k : kept) {
        if (k.canvas.get() != from) {
            from = k.canvas.get();
            live = *from;
            live.surface = m_surface.get();
        }
        k.draw(live);
    }
    return m_surface;
}

void DeferredSurface::Keep(const Canvas& c, std::function<void(const Canvas&)> draw, std::size_t extraBytes) {
    if (!m_surface &&
        m_keptBytes > static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4)
        Pixels(); // a page of more calls than its pixels: drawn from here on
    if (m_surface) {
        // Made while the caller held its canvas: drawn straight away on the surface.
        Canvas live = c;
        live.deferred = nullptr;
        live.surface = m_surface.get();
        draw(live);
        return;
    }
    std::shared_ptr<const Canvas> canvas;
    if (!m_kept.empty()) {
        const Canvas& last = *m_kept.back().canvas;
        if (last.ox == c.ox && last.oy == c.oy && last.Clip() == c.Clip())
            canvas = m_kept.back().canvas;
    }
    if (!canvas) {
        auto copy = std::make_shared<Canvas>(c);
        copy->deferred = nullptr;
        canvas = std::move(copy);
        extraBytes += sizeof(Canvas) + RegionBytes(c.Clip());
    }
    m_kept.push_back(Kept{std::move(canvas), std::move(draw)});
    // The call's closure (an ink, its arguments) and its place in the list.
    m_keptBytes += sizeof(Kept) + 128 + extraBytes;
}

namespace {
// On a canvas over a surface not made yet: the call is handed to it (kept, or drawn on the surface made
// since) and the caller has nothing more to do. extraBytes: what the call holds besides itself.
template <class F> bool Deferred(const Canvas& c, F&& draw, std::size_t extraBytes = 0) {
    if (c.surface || !c.deferred)
        return false;
    c.deferred->Keep(c, std::forward<F>(draw), extraBytes);
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Inks and fills

bool Ink::ColorAt(int x, int y, std::uint32_t& out) const {
    switch (kind) {
        case Kind::None:
            return false;
        case Kind::Solid:
            out = color;
            return true;
        case Kind::Hatch: {
            int hx = Mod(x - originX, 8), hy = Mod(y - originY, 8);
            bool on = false;
            switch (hatch) {
                case HS_HORIZONTAL:
                    on = hy == 7;
                    break;
                case HS_VERTICAL:
                    on = hx == 7;
                    break;
                case HS_FDIAGONAL:
                    on = hx == hy;
                    break;
                case HS_BDIAGONAL:
                    on = hx + hy == 7;
                    break;
                case HS_CROSS:
                    on = hx == 7 || hy == 7;
                    break;
                case HS_DIAGCROSS:
                    on = hx == hy || hx + hy == 7;
                    break;
                default:
                    on = true;
                    break;
            }
            if (on) {
                out = color;
                return true;
            }
            if (!opaqueBackground)
                return false;
            out = background;
            return true;
        }
        case Kind::Pattern: {
            if (!pattern || pattern->IsEmpty())
                return false;
            int tx = Mod(x - originX, pattern->Width()), ty = Mod(y - originY, pattern->Height());
            std::uint32_t p = pattern->Pixel(tx, ty);
            if (patternMono)
                p = (p & kRgb) == kRgb ? background : monoText;
            out = p;
            return true;
        }
    }
    return false;
}

void FillSpan(const Canvas& c, const Ink& ink, long long y, long long x0, long long x1) {
    if (!ink.IsVisible() || x1 <= x0)
        return;
    if (Deferred(c, [ink, y, x0, x1](const Canvas& d) { FillSpan(d, ink, y, x0, x1); }))
        return;
    if (!c.surface)
        return;
    const bool mono = c.surface->IsMonochrome();
    if (ink.kind == Ink::Kind::Solid && ink.rop2 == R2_COPYPEN) {
        std::uint32_t v = Finish(ink.color, mono);
        c.ForSpan(y, x0, x1, [v](std::uint32_t* row, int a, int b, int) {
            FillPixels(row + a, static_cast<std::size_t>(b - a), v);
        });
        return;
    }
    c.ForSpan(y, x0, x1, [&](std::uint32_t* row, int a, int b, int sy) {
        const int dy = sy - c.oy;
        for (int sx = a; sx < b; ++sx) {
            std::uint32_t p;
            if (!ink.ColorAt(sx - c.ox, dy, p))
                continue;
            if (mono)
                p = ToMono(p);
            row[sx] = Finish(Rop2(ink.rop2, p, row[sx]), mono);
        }
    });
}

void FillRect(const Canvas& c, const Ink& ink, long long left, long long top, long long right,
              long long bottom) {
    if (!ink.IsVisible() || right <= left || bottom <= top)
        return;
    if (Deferred(c, [ink, left, top, right, bottom](const Canvas& d) {
            FillRect(d, ink, left, top, right, bottom);
        }))
        return;
    const RECT box = c.DeviceBounds();
    top = std::max<long long>(top, box.top);
    bottom = std::min<long long>(bottom, box.bottom);
    for (long long y = top; y < bottom; ++y)
        FillSpan(c, ink, y, left, right);
}

void FillRegion(const Canvas& c, const Ink& ink, const PixelRegion& region) {
    if (!ink.IsVisible() || region.IsEmpty())
        return;
    if (Deferred(
            c, [ink, region](const Canvas& d) { FillRegion(d, ink, region); }, RegionBytes(region)))
        return;
    const RECT box = c.DeviceBounds();
    for (const PixelRegion::Band& band : region.Bands()) {
        const int top = std::max<int>(band.top, box.top), bottom = std::min<int>(band.bottom, box.bottom);
        for (int y = top; y < bottom; ++y)
            for (const PixelRegion::Span& s : band.spans)
                FillSpan(c, ink, y, s.x0, s.x1);
    }
}

void PlotPixel(const Canvas& c, const Ink& ink, long long x, long long y) {
    FillSpan(c, ink, y, x, x + 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Lines

namespace {
// On/off run lengths of the styled cosmetic pens.
struct DashPattern {
    const int* runs;
    int count;
    int length;
};
constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {1, 1};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

bool DashOn(int style, int position) {
    DashPattern p{};
    switch (style) {
        case PS_DASH:
            p = {kDash, 2, 24};
            break;
        case PS_DOT:
            p = {kDot, 2, 2};
            break;
        case PS_DASHDOT:
            p = {kDashDot, 4, 24};
            break;
        case PS_DASHDOTDOT:
            p = {kDashDotDot, 6, 24};
            break;
        default:
            return true;
    }
    int pos = position % p.length;
    for (int i = 0; i < p.count; ++i) {
        if (pos < p.runs[i])
            return (i % 2) == 0;
        pos -= p.runs[i];
    }
    return true;
}
} // namespace

void CosmeticLine(const Canvas& c, const Ink& ink, const Ink* gapInk, DashState& dash, long long x0,
                  long long y0, long long x1, long long y1, bool includeLast) {
    if (!c.surface && c.deferred) {
        const std::optional<Ink> gap = gapInk ? std::optional<Ink>(*gapInk) : std::nullopt;
        const DashState from = dash;
        c.deferred->Keep(c, [=](const Canvas& d) {
            DashState walk = from;
            CosmeticLine(d, ink, gap ? &*gap : nullptr, walk, x0, y0, x1, y1, includeLast);
        });
        // The dash position moves on as the whole walk moves it, whatever is visible: a walk over a canvas
        // without pixels.
        CosmeticLine(Canvas{}, ink, nullptr, dash, x0, y0, x1, y1, includeLast);
        return;
    }
    const bool styled = dash.style != PS_SOLID && dash.style != PS_INSIDEFRAME;
    // A horizontal or vertical solid line: the pixels [a, b] along it, its end left out unless asked for.
    auto along = [includeLast](long long from, long long to, long long& a, long long& b) {
        a = std::min(from, to);
        b = std::max(from, to);
        if (!includeLast) {
            if (to >= from)
                --b;
            else
                ++a;
        }
    };
    // Runs of a horizontal one go out as one span.
    if (!styled && y0 == y1) {
        long long a, b;
        along(x0, x1, a, b);
        FillSpan(c, ink, y0, a, b + 1);
        return;
    }
    // A vertical one: its pixel in each row the canvas holds.
    if (!styled && x0 == x1) {
        long long a, b;
        along(y0, y1, a, b);
        const RECT box = c.DeviceBounds();
        a = std::max<long long>(a, box.top);
        b = std::min<long long>(b, static_cast<long long>(box.bottom) - 1);
        for (long long y = a; y <= b; ++y)
            FillSpan(c, ink, y, x0, x0 + 1);
        return;
    }
    auto plot = [&](long long x, long long y) {
        if (!styled || DashOn(dash.style, dash.position))
            PlotPixel(c, ink, x, y);
        else if (gapInk)
            PlotPixel(c, *gapInk, x, y);
    };
    auto advance = [&](long long steps) {
        dash.position = static_cast<int>((Mod(dash.position, kDashCycle) + steps % kDashCycle) % kDashCycle);
    };
    // The walk is Bresenham's: pixel k (0..n) steps once along the major axis each time and along the minor
    // axis when the error term says so; pixel n is the end point.
    const long long dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const long long n = std::max(dx, dy);
    const long long last = includeLast ? n : n - 1; // the last pixel drawn
    if (last < 0)
        return;
    if (n == 0) {
        plot(x0, y0);
        advance(1);
        return;
    }
    // Only the pixels whose major coordinate lies in the canvas can show: step from the first of them to the
    // last, and count the others for the dash position.
    const RECT box = c.DeviceBounds();
    const bool xMajor = dx >= dy;
    const long long major0 = xMajor ? x0 : y0;
    const int majorStep = xMajor ? sx : sy;
    const long long boxLo = xMajor ? box.left : box.top, boxHi = xMajor ? box.right : box.bottom;
    long long kFrom = majorStep > 0 ? boxLo - major0 : major0 - (boxHi - 1);
    long long kTo = majorStep > 0 ? boxHi - 1 - major0 : major0 - boxLo;
    kFrom = std::max<long long>(kFrom, 0);
    kTo = std::min(kTo, last);
    if (boxHi <= boxLo || kFrom > kTo) {
        advance(last + 1);
        return;
    }
    // Minor steps taken before pixel k: the least m >= 0 with 2 * major * m + major >= 2 * minor * k.
    const long long majorD = xMajor ? dx : dy, minorD = xMajor ? dy : dx;
    auto minorSteps = [&](long long k) -> long long {
        const __int128 num = static_cast<__int128>(2) * minorD * k - majorD;
        if (num <= 0)
            return 0;
        const __int128 den = static_cast<__int128>(2) * majorD;
        return static_cast<long long>((num + den - 1) / den);
    };
    const long long nx = xMajor ? kFrom : minorSteps(kFrom);
    const long long ny = xMajor ? minorSteps(kFrom) : kFrom;
    long long x = x0 + sx * nx, y = y0 + sy * ny;
    // The error term of the whole walk at pixel kFrom: dx * (1 + ny) - dy * (1 + nx), small again.
    long long err =
        static_cast<long long>(static_cast<__int128>(dx) * (1 + ny) - static_cast<__int128>(dy) * (1 + nx));
    advance(kFrom);
    for (long long k = kFrom; k <= kTo; ++k) {
        plot(x, y);
        advance(1);
        const long long e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    advance(last - kTo);
}

namespace {
// The pixel runs of a wide segment, row by row: row(y, x0, x1) once for each row that has one, top to bottom.
// With sideRuns, the rows a vertical segment's round ends do not reach take the run of its two sides worked
// out once (the same numbers, so the same run; the region path works every row out, which the tests compare).
template <bool sideRuns, class Row>
void WideSegmentRows(double x0, double y0, double x1, double y1, double width, const RECT& limit, Row&& row) {
    const double r = width / 2.0;
    // Pixels are sampled a hair below and right of their lattice point, so even widths split one way.
    constexpr double kBias = 0.01;
    const double len = std::hypot(x1 - x0, y1 - y0);
    double nx = 0, ny = 0;
    if (len > 0) {
        nx = -(y1 - y0) / len * r;
        ny = (x1 - x0) / len * r;
    }
    const double corners[4][2] = {
        {x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}};
    const int top = ClampToInt(std::floor(std::min(y0, y1) - r) - 1, limit.top, limit.bottom);
    const int bottom = ClampToInt(std::ceil(std::max(y0, y1) + r) + 1, limit.top - 1, limit.bottom - 1);
    // A row of a vertical segment that no end's disc reaches and that lies between the ends meets only the
    // two vertical sides, whose x does not depend on the row: every such row has the same run.
    const bool vertical = sideRuns && len > 0 && x0 == x1;
    bool sideRun = false;
    int sideA = 0, sideE = 0;
    for (int y = top; y <= bottom; ++y) {
        const double py = y + kBias;
        const bool side = vertical && !(std::abs(py - y0) < r) && !(std::abs(py - y1) < r) &&
                          py >= std::min(y0, y1) && py <= std::max(y0, y1);
        if (side && sideRun) {
            row(y, sideA, sideE);
            continue;
        }
        double lo = INFINITY, hi = -INFINITY;
        auto disc = [&](double cx, double cy) {
            double d = py - cy;
            if (std::abs(d) < r) {
                double hw = std::sqrt(r * r - d * d);
                lo = std::min(lo, cx - hw);
                hi = std::max(hi, cx + hw);
            }
        };
        disc(x0, y0);
        disc(x1, y1);
        if (len > 0) {
            for (int i = 0; i < 4; ++i) {
                const double* a = corners[i];
                const double* e = corners[(i + 1) % 4];
                double ya = a[1], yb = e[1];
                if (ya == yb)
                    continue;
                if (py < std::min(ya, yb) || py > std::max(ya, yb))
                    continue;
                double x = a[0] + (py - ya) * (e[0] - a[0]) / (yb - ya);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        if (!(hi > lo))
            continue;
        double xa = std::ceil(lo - kBias);
        if (xa + kBias <= lo)
            xa += 1;
        double xb = std::floor(hi - kBias);
        if (xb + kBias >= hi)
            xb -= 1;
        const int a = ClampToInt(xa, limit.left, limit.right),
                  e = ClampToInt(xb + 1, limit.left, limit.right);
        if (side) {
            sideRun = true;
            sideA = a;
            sideE = e;
        }
        if (e > a)
            row(y, a, e);
    }
}
} // namespace

void AddWideSegment(PixelRegion::Builder& b, double x0, double y0, double x1, double y1, double width,
                    const RECT& limit) {
    WideSegmentRows<false>(x0, y0, x1, y1, width, limit, [&b](int y, int a, int e) { b.Add(y, a, e); });
}

void FillWideSegment(const Canvas& c, const Ink& ink, double x0, double y0, double x1, double y1,
                     double width, const RECT& limit) {
    if (Deferred(c, [=](const Canvas& d) { FillWideSegment(d, ink, x0, y0, x1, y1, width, limit); }))
        return;
    WideSegmentRows<true>(x0, y0, x1, y1, width, limit,
                          [&](int y, int a, int e) { FillSpan(c, ink, y, a, e); });
}

void AddPolyPolygon(PixelRegion::Builder& b, const POINT* pts, const int* counts, int polygons, bool winding,
                    const RECT& limit) {
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    int ymin = INT32_MAX, ymax = INT32_MIN;
    const POINT* p = pts;
    for (int k = 0; k < polygons; ++k) {
        int n = counts[k];
        for (int i = 0; i < n; ++i) {
            const POINT& a = p[i];
            const POINT& e = p[(i + 1) % n];
            ymin = std::min<int>(ymin, a.y);
            ymax = std::max<int>(ymax, a.y);
            if (a.y == e.y)
                continue;
            edges.push_back({double(a.x), double(a.y), double(e.x), double(e.y), e.y > a.y ? 1 : -1});
        }
        p += n;
    }
    if (edges.empty())
        return;
    ymin = std::max<int>(ymin, limit.top);
    ymax = std::min<int>(ymax, limit.bottom);
    std::vector<std::pair<double, int>> xs;
    for (int y = ymin; y < ymax; ++y) {
        const double py = y + 0.5;
        xs.clear();
        for (const Edge& e : edges) {
            double lo = std::min(e.y0, e.y1), hi = std::max(e.y0, e.y1);
            if (py < lo || py >= hi)
                continue;
            double x = e.x0 + (py - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            xs.push_back({x, e.dir});
        }
        std::sort(xs.begin(), xs.end());
        int wind = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            bool inside;
            if (winding) {
                wind += xs[i].second;
                inside = wind != 0;
            } else {
                inside = (i % 2) == 0;
            }
            if (!inside)
                continue;
            const int xa = ClampToInt(std::ceil(xs[i].first - 0.5), limit.left, limit.right);
            const int xb = ClampToInt(std::ceil(xs[i + 1].first - 0.5), limit.left, limit.right);
            if (xb > xa)
                b.Add(y, xa, xb);
        }
    }
}

void AddPolygon(PixelRegion::Builder& b, const POINT* pts, int count, bool winding, const RECT& limit) {
    if (count >= 3)
        AddPolyPolygon(b, pts, &count, 1, winding, limit);
}

// ---------------------------------------------------------------------------------------------------------------
// Convex shapes and arcs

bool ConvexShape::Row(int y, int& x0, int& x1) const {
    const double py = y + 0.5;
    if (py < t || py >= b || r <= l)
        return false;
    double xl = l, xr = r;
    switch (kind) {
        case Kind::Rect:
            break;
        case Kind::Ellipse: {
            double cx = (l + r) / 2, cy = (t + b) / 2, a = (r - l) / 2, bb = (b - t) / 2;
            if (a <= 0 || bb <= 0)
                return false;
            double d = (py - cy) / bb;
            if (std::abs(d) >= 1)
                return false;
            double hw = a * std::sqrt(1 - d * d);
            xl = cx - hw;
            xr = cx + hw;
            break;
        }
        case Kind::RoundRect: {
            double ex = std::min(rx, (r - l) / 2), ey = std::min(ry, (b - t) / 2);
            if (ex > 0 && ey > 0) {
                double d = 0;
                bool corner = false;
                if (py < t + ey) {
                    d = (t + ey - py) / ey;
                    corner = true;
                } else if (py > b - ey) {
                    d = (py - (b - ey)) / ey;
                    corner = true;
                }
                if (corner) {
                    double hw = ex * std::sqrt(std::max(0.0, 1 - d * d));
                    xl = l + ex - hw;
                    xr = r - ex + hw;
                }
            }
            break;
        }
    }
    x0 = ClampToInt(std::ceil(xl - 0.5), -(kFar + 2), kFar + 2);
    x1 = ClampToInt(std::ceil(xr - 0.5), -(kFar + 2), kFar + 2);
    return x1 > x0;
}

int ConvexShape::Top(const RECT& limit) const {
    return ClampToInt(std::floor(t) - 1, limit.top, limit.bottom);
}
int ConvexShape::Bottom(const RECT& limit) const {
    return ClampToInt(std::ceil(b) + 1, limit.top, limit.bottom);
}

namespace {
// Adds the part of a run inside the limit's columns.
void AddLimited(PixelRegion::Builder& b, const RECT& limit, int y, int x0, int x1) {
    b.Add(y, std::max<int>(x0, limit.left), std::min<int>(x1, limit.right));
}
} // namespace

bool RectShapeBox(const ConvexShape& s, long long& x0, long long& y0, long long& x1, long long& y1) {
    if (s.kind != ConvexShape::Kind::Rect || s.r <= s.l)
        return false;
    // The rows and columns whose pixel centres lie inside, as ConvexShape::Row gives them.
    auto edge = [](double v) -> long long { return ClampToInt(std::ceil(v - 0.5), -(kFar + 2), kFar + 2); };
    x0 = edge(s.l);
    x1 = edge(s.r);
    y0 = edge(s.t);
    y1 = edge(s.b);
    return true;
}

void FillShape(const Canvas& c, const Ink& ink, const ConvexShape& s, const RECT& limit) {
    if (Deferred(c, [=](const Canvas& d) { FillShape(d, ink, s, limit); }))
        return;
    long long x0, y0, x1, y1;
    if (RectShapeBox(s, x0, y0, x1, y1)) {
        if (x1 > x0)
            FillRect(c, ink, x0, y0, x1, y1);
        return;
    }
    PixelRegion::Builder b;
    AddShape(b, s, limit);
    FillRegion(c, ink, b.Build());
}

void FrameShape(const Canvas& c, const Ink& ink, const ConvexShape& s, const RECT& limit) {
    if (Deferred(c, [=](const Canvas& d) { FrameShape(d, ink, s, limit); }))
        return;
    long long x0, y0, x1, y1;
    if (RectShapeBox(s, x0, y0, x1, y1)) {
        if (x1 <= x0 || y1 <= y0)
            return;
        // First and last row whole; between them the first and last column (the whole row when the box is
        // at most two pixels wide). Every pixel once, as the border region has it.
        FillRect(c, ink, x0, y0, x1, y0 + 1);
        if (y1 - 1 > y0)
            FillRect(c, ink, x0, y1 - 1, x1, y1);
        if (y1 - y0 > 2) {
            if (x1 - x0 <= 2) {
                FillRect(c, ink, x0, y0 + 1, x1, y1 - 1);
            } else {
                FillRect(c, ink, x0, y0 + 1, x0 + 1, y1 - 1);
                FillRect(c, ink, x1 - 1, y0 + 1, x1, y1 - 1);
            }
        }
        return;
    }
    PixelRegion::Builder b;
    AddShapeBorder(b, s, limit);
    FillRegion(c, ink, b.Build());
}

void AddShape(PixelRegion::Builder& b, const ConvexShape& s, const RECT& limit) {
    for (int y = s.Top(limit); y < s.Bottom(limit); ++y) {
        int x0, x1;
        if (s.Row(y, x0, x1))
            AddLimited(b, limit, y, x0, x1);
    }
}

void AddShapeBorder(PixelRegion::Builder& b, const ConvexShape& s, const RECT& limit) {
    for (int y = s.Top(limit); y < s.Bottom(limit); ++y) {
        int x0, x1;
        if (!s.Row(y, x0, x1))
            continue;
        int a0, a1, c0, c1;
        bool above = s.Row(y - 1, a0, a1), below = s.Row(y + 1, c0, c1);
        if (!above || !below) {
            AddLimited(b, limit, y, x0, x1);
            continue;
        }
        int in0 = std::max({x0 + 1, a0, c0});
        int in1 = std::min({x1 - 1, a1, c1});
        if (in1 <= in0) {
            AddLimited(b, limit, y, x0, x1);
            continue;
        }
        AddLimited(b, limit, y, x0, in0);
        AddLimited(b, limit, y, in1, x1);
    }
}

void AddShapeRing(PixelRegion::Builder& b, const ConvexShape& s, double width, const RECT& limit) {
    // The pen runs along the centres of the shape's outermost pixels, half a pixel inside its box.
    const double h = width / 2.0;
    ConvexShape outer = s, inner = s;
    outer.l = s.l + 0.5 - h;
    outer.t = s.t + 0.5 - h;
    outer.r = s.r - 0.5 + h;
    outer.b = s.b - 0.5 + h;
    inner.l = s.l + 0.5 + h;
    inner.t = s.t + 0.5 + h;
    inner.r = s.r - 0.5 - h;
    inner.b = s.b - 0.5 - h;
    outer.rx = s.rx + h - 0.5;
    outer.ry = s.ry + h - 0.5;
    inner.rx = std::max(0.0, s.rx - h - 0.5);
    inner.ry = std::max(0.0, s.ry - h - 0.5);
    for (int y = outer.Top(limit); y < outer.Bottom(limit); ++y) {
        int x0, x1;
        if (!outer.Row(y, x0, x1))
            continue;
        int i0, i1;
        if (inner.r > inner.l && inner.b > inner.t && inner.Row(y, i0, i1) && i1 > i0) {
            AddLimited(b, limit, y, x0, std::min(i0, x1));
            AddLimited(b, limit, y, std::max(i1, x0), x1);
        } else {
            AddLimited(b, limit, y, x0, x1);
        }
    }
}

double AngleOf(double cx, double cy, double x, double y) {
    double a = std::atan2(-(y - cy), x - cx);
    if (a < 0)
        a += 2 * std::numbers::pi;
    return a;
}

bool InSweep(double a, double start, double end) {
    const double full = 2 * std::numbers::pi;
    double span = std::fmod(end - start + 2 * full, full);
    if (span < 1e-9)
        return true;
    double d = std::fmod(a - start + 2 * full, full);
    return d <= span + 1e-9;
}

void EllipsePoint(const ConvexShape& s, double a, double& x, double& y) {
    double cx = (s.l + s.r) / 2, cy = (s.t + s.b) / 2;
    double ra = (s.r - s.l) / 2, rb = (s.b - s.t) / 2;
    double c = std::cos(a), sn = std::sin(a);
    double k = (ra > 0 && rb > 0) ? 1.0 / std::sqrt((c / ra) * (c / ra) + (sn / rb) * (sn / rb)) : 0.0;
    x = cx + k * c;
    y = cy - k * sn;
}

// ---------------------------------------------------------------------------------------------------------------
// Glyph masks

void DrawMask(const Canvas& c, long long x, long long y, const std::uint8_t* bits, int width, int height,
              int pitch, bool oneBit, std::uint32_t color) {
    if (width <= 0 || height <= 0)
        return;
    if (!c.surface && c.deferred) {
        // The mask as it is now: a glyph cache may drop it before the surface is made.
        std::vector<std::uint8_t> mask(bits, bits + static_cast<std::size_t>(pitch) * height);
        const std::size_t bytes = mask.size();
        c.deferred->Keep(
            c,
            [=, mask = std::move(mask)](const Canvas& d) {
                DrawMask(d, x, y, mask.data(), width, height, pitch, oneBit, color);
            },
            bytes);
        return;
    }
    if (!c.surface)
        return;
    const bool mono = c.surface->IsMonochrome();
    const std::uint32_t solid = Finish(color, mono);
    const RECT box = c.DeviceBounds();
    const long long j0 = std::max<long long>(0, box.top - y),
                    j1 = std::min<long long>(height, box.bottom - y);
    for (long long j = j0; j < j1; ++j) {
        const std::uint8_t* src = bits + static_cast<std::ptrdiff_t>(j) * pitch;
        c.ForSpan(y + j, x, x + width, [&](std::uint32_t* row, int a, int b, int) {
            if (oneBit) {
                // Mask bits [i, end) land on row[a...]; a byte without ink is passed over whole.
                const long long first = a - c.ox - x, end = first + (b - a);
                for (long long i = first; i < end;) {
                    const unsigned byte = src[i >> 3];
                    const long long next = std::min(end, (i | 7) + 1);
                    if (byte != 0)
                        for (long long k = i; k < next; ++k)
                            if (byte & (0x80u >> (k & 7)))
                                row[a + (k - first)] = solid;
                    i = next;
                }
                return;
            }
            for (int sx = a; sx < b; ++sx) {
                const long long i = sx - c.ox - x;
                unsigned cov = src[i];
                if (cov == 0)
                    continue;
                if (cov == 255 || mono) {
                    if (cov >= 128 || !mono)
                        row[sx] = solid;
                    continue;
                }
                std::uint32_t d = row[sx];
                std::uint32_t out = kOpaque;
                for (int shift = 0; shift <= 16; shift += 8) {
                    unsigned fc = (color >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                    out |= ((fc * cov + dc * (255 - cov) + 127) / 255) << shift;
                }
                row[sx] = out;
            }
        });
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Blits

namespace {
// Source index per destination index, for the destination indexes [from, to) only.
struct AxisMap {
    long long from = 0;
    std::vector<long long> first; // first source index (relative to the source origin)
    std::vector<long long> last;  // one past the last, for shrinking modes
    long long First(long long i) const { return first[static_cast<std::size_t>(i - from)]; }
    long long Last(long long i) const { return last[static_cast<std::size_t>(i - from)]; }
};

AxisMap MapAxis(long long dstLen, long long srcLen, bool mirror, bool ranges, long long from, long long to) {
    AxisMap m;
    m.from = from;
    const std::size_t count = static_cast<std::size_t>(to - from);
    m.first.resize(count);
    if (ranges)
        m.last.resize(count);
    for (long long i = from; i < to; ++i) {
        const long long k = mirror ? dstLen - 1 - i : i;
        const std::size_t at = static_cast<std::size_t>(i - from);
        if (ranges) {
            const long long a = static_cast<long long>(static_cast<__int128>(k) * srcLen / dstLen);
            const long long e = static_cast<long long>(static_cast<__int128>(k + 1) * srcLen / dstLen);
            m.first[at] = a;
            m.last[at] = std::max(e, a + 1);
        } else {
            m.first[at] = static_cast<long long>((static_cast<__int128>(2) * k + 1) * srcLen /
                                                 (static_cast<__int128>(2) * dstLen));
        }
    }
    return m;
}
// A blit on a surface not made yet, kept with a copy of the part of its source rectangle that lies in the
// source surface: the source may change or go before the blit is drawn. The copy keeps the rectangle's place
// relative to the surface's edges, so every destination pixel finds the same source pixel, or none.
void KeepBlit(const Canvas& c, long long x, long long y, long long w, long long h, const BlitSource* src,
              const Ink* brush, DWORD rop, int stretchMode) {
    std::optional<BlitSource> source;
    std::shared_ptr<const Surface> copy;
    if (src) {
        const Surface& s = *src->surface;
        auto span = [](long long at, long long size, int limit, long long& from, long long& to) {
            if (size < 0) { // a negative size runs towards smaller coordinates, its origin included
                at += size + 1;
                size = -size;
            }
            from = std::max<long long>(at, 0);
            to = std::min<long long>(at + size, limit);
        };
        long long x0, x1, y0, y1;
        span(src->x, src->w, s.Width(), x0, x1);
        span(src->y, src->h, s.Height(), y0, y1);
        if (x1 <= x0 || y1 <= y0)
            return; // no source pixel: nothing is drawn
        copy = std::make_shared<Surface>(s.Crop(static_cast<int>(x0), static_cast<int>(y0),
                                                static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)));
        source = *src;
        source->surface = copy.get();
        source->x = src->x - x0;
        source->y = src->y - y0;
    }
    const std::optional<Ink> pattern = brush ? std::optional<Ink>(*brush) : std::nullopt;
    // The copy goes with the call (source points into it).
    const std::size_t bytes = copy ? static_cast<std::size_t>(copy->Width()) * copy->Height() * 4 : 0;
    c.deferred->Keep(
        c,
        [x, y, w, h, source, copy, pattern, rop, stretchMode](const Canvas& d) {
            Blit(d, x, y, w, h, source ? &*source : nullptr, pattern ? &*pattern : nullptr, rop, stretchMode);
        },
        bytes);
}
} // namespace

void Blit(const Canvas& c, long long x, long long y, long long w, long long h, const BlitSource* src,
          const Ink* brush, DWORD rop, int stretchMode) {
    if (w == 0 || h == 0)
        return;
    const std::uint8_t code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
    const bool useSrc = RopUsesSource(code), usePat = RopUsesPattern(code);
    if (useSrc && (!src || !src->surface || src->w == 0 || src->h == 0))
        return;
    if (!c.surface && c.deferred) {
        KeepBlit(c, x, y, w, h, useSrc ? src : nullptr, brush, rop, stretchMode);
        return;
    }
    if (!c.surface)
        return;
    // A negative size runs from the origin pixel towards smaller coordinates, origin included.
    bool mirrorX = w < 0, mirrorY = h < 0;
    if (w < 0) {
        x += w + 1;
        w = -w;
    }
    if (h < 0) {
        y += h + 1;
        h = -h;
    }
    long long sx = 0, sy = 0, sw = w, sh = h;
    if (useSrc) {
        sx = src->x;
        sy = src->y;
        sw = src->w;
        sh = src->h;
        if (sw < 0) {
            sx += sw + 1;
            sw = -sw;
            mirrorX = !mirrorX;
        }
        if (sh < 0) {
            sy += sh + 1;
            sh = -sh;
            mirrorY = !mirrorY;
        }
    }
    // The destination columns [i0, i1) and rows [j0, j1) that lie in the canvas: only they are mapped.
    const RECT box = c.DeviceBounds();
    const long long i0 = std::max<long long>(0, box.left - x), i1 = std::min<long long>(w, box.right - x);
    const long long j0 = std::max<long long>(0, box.top - y), j1 = std::min<long long>(h, box.bottom - y);
    if (i0 >= i1 || j0 >= j1)
        return;
    const bool mono = c.surface->IsMonochrome();
    const bool stretched = useSrc && (sw != w || sh != h || mirrorX || mirrorY);
    // Shrinking in the AND, OR and averaging modes combines every source pixel a destination pixel covers.
    const bool combine = useSrc && (sw > w || sh > h) && stretchMode != COLORONCOLOR;
    const Surface* s = useSrc ? src->surface : nullptr;
    auto inSource = [&](long long px, long long py) {
        return px >= 0 && py >= 0 && px < s->Width() && py < s->Height();
    };

    auto fetch = [&](long long px, long long py) -> std::uint32_t {
        std::uint32_t v = s->Pixel(static_cast<int>(px), static_cast<int>(py));
        if (src->mono || s->IsMonochrome())
            v = (v & kRgb) == kRgb ? src->monoBack : src->monoText;
        else if (mono)
            v = (v & kRgb) == (src->backForMonoDest & kRgb) ? 0xFFFFFFFFu : kOpaque;
        return v;
    };

    // Source and destination in different memory: whole runs may be read before they are written.
    const bool separate = s != c.surface;
    // Plain copy: rows straight across.
    if (code == 0xCC && !stretched && !src->mono && !s->IsMonochrome() && !mono) {
        for (long long j = j0; j < j1; ++j) {
            const long long srow = sy + j;
            if (srow < 0 || srow >= s->Height())
                continue;
            const std::uint32_t* sp = s->Row(static_cast<int>(srow));
            c.ForSpan(y + j, x + i0, x + i1, [&](std::uint32_t* row, int a, int b, int) {
                const long long first = a - c.ox - x + sx; // source column of surface pixel a
                const long long lo = std::max<long long>(0, -first),
                                hi = std::min<long long>(b - a, s->Width() - first);
                if (separate && hi > lo) {
                    CopyPixelsOpaque(row + a + lo, sp + first + lo, static_cast<std::size_t>(hi - lo));
                    return;
                }
                for (long long k = lo; k < hi; ++k)
                    row[a + k] = sp[first + k] | kOpaque;
            });
        }
        return;
    }

    // Colour source, no pattern, same size: rows straight across with the operation, no column tables.
    if (useSrc && !usePat && !stretched && !mono && !src->mono && !s->IsMonochrome()) {
        auto run = [&](auto op) {
            for (long long j = j0; j < j1; ++j) {
                const long long srow = sy + j;
                if (srow < 0 || srow >= s->Height())
                    continue;
                const std::uint32_t* sp = s->Row(static_cast<int>(srow));
                c.ForSpan(y + j, x + i0, x + i1, [&](std::uint32_t* row, int a, int b, int) {
                    const long long first = a - c.ox - x + sx;
                    const long long lo = std::max<long long>(0, -first),
                                    hi = std::min<long long>(b - a, s->Width() - first);
                    for (long long k = lo; k < hi; ++k)
                        row[a + k] = (op(sp[first + k], row[a + k]) & kRgb) | kOpaque;
                });
            }
        };
        if (code == 0x88 && separate) {
            for (long long j = j0; j < j1; ++j) {
                const long long srow = sy + j;
                if (srow < 0 || srow >= s->Height())
                    continue;
                const std::uint32_t* sp = s->Row(static_cast<int>(srow));
                c.ForSpan(y + j, x + i0, x + i1, [&](std::uint32_t* row, int a, int b, int) {
                    const long long first = a - c.ox - x + sx;
                    const long long lo = std::max<long long>(0, -first),
                                    hi = std::min<long long>(b - a, s->Width() - first);
                    if (hi > lo)
                        AndPixelsOpaque(row + a + lo, sp + first + lo, static_cast<std::size_t>(hi - lo));
                });
            }
            return;
        }
        switch (code) {
            case 0x88:
                run([](std::uint32_t sv, std::uint32_t dv) { return sv & dv; });
                break;
            case 0xEE:
                run([](std::uint32_t sv, std::uint32_t dv) { return sv | dv; });
                break;
            case 0x66:
                run([](std::uint32_t sv, std::uint32_t dv) { return sv ^ dv; });
                break;
            default:
                run([code](std::uint32_t sv, std::uint32_t dv) { return Rop3(code, 0, sv, dv); });
                break;
        }
        return;
    }

    AxisMap mx, my;
    if (useSrc) {
        mx = MapAxis(w, sw, mirrorX, combine, i0, i1);
        my = MapAxis(h, sh, mirrorY, combine, j0, j1);
    }

    // Colour source, no pattern, nearest pixel: a row kernel per common operation.
    if (useSrc && !usePat && !combine && !mono && !src->mono && !s->IsMonochrome()) {
        std::vector<int> col(static_cast<std::size_t>(i1 - i0));
        for (long long i = i0; i < i1; ++i) {
            const long long v = sx + mx.First(i);
            col[static_cast<std::size_t>(i - i0)] = v >= 0 && v < s->Width() ? static_cast<int>(v) : -1;
        }
        auto run = [&](auto op) {
            for (long long j = j0; j < j1; ++j) {
                const long long sr = sy + my.First(j);
                if (sr < 0 || sr >= s->Height())
                    continue;
                const std::uint32_t* srow = s->Row(static_cast<int>(sr));
                c.ForSpan(y + j, x + i0, x + i1, [&](std::uint32_t* row, int a, int b, int) {
                    const int* cp = col.data() + (a - c.ox - x - i0);
                    for (int px = a; px < b; ++px, ++cp)
                        if (*cp >= 0)
                            row[px] = (op(srow[*cp], row[px]) & kRgb) | kOpaque;
                });
            }
        };
        switch (code) {
            case 0xCC:
                run([](std::uint32_t sv, std::uint32_t) { return sv; });
                break;
            case 0x88:
                run([](std::uint32_t sv, std::uint32_t dv) { return sv & dv; });
                break;
            case 0xEE:
                run([](std::uint32_t sv, std::uint32_t dv) { return sv | dv; });
                break;
            case 0x66:
                run([](std::uint32_t sv, std::uint32_t dv) { return sv ^ dv; });
                break;
            default:
                run([code](std::uint32_t sv, std::uint32_t dv) { return Rop3(code, 0, sv, dv); });
                break;
        }
        return;
    }
    for (long long j = j0; j < j1; ++j) {
        const long long dyDev = y + j;
        c.ForSpan(dyDev, x + i0, x + i1, [&](std::uint32_t* row, int a, int b, int) {
            for (int px = a; px < b; ++px) {
                const long long i = px - c.ox - x;
                std::uint32_t sv = 0, pv = 0;
                if (useSrc) {
                    long long cx0 = sx + mx.First(i), cy0 = sy + my.First(j);
                    if (!combine) {
                        if (!inSource(cx0, cy0))
                            continue;
                        sv = fetch(cx0, cy0);
                    } else {
                        long long cx1 = sx + mx.Last(i), cy1 = sy + my.Last(j);
                        cx0 = std::max<long long>(cx0, 0);
                        cy0 = std::max<long long>(cy0, 0);
                        cx1 = std::min<long long>(cx1, s->Width());
                        cy1 = std::min<long long>(cy1, s->Height());
                        if (cx0 >= cx1 || cy0 >= cy1)
                            continue;
                        std::uint32_t acc = stretchMode == WHITEONBLACK ? 0u : 0xFFFFFFFFu;
                        unsigned long long sum[3] = {0, 0, 0}, n = 0;
                        for (long long yy = cy0; yy < cy1; ++yy)
                            for (long long xx = cx0; xx < cx1; ++xx) {
                                std::uint32_t v = fetch(xx, yy);
                                if (stretchMode == WHITEONBLACK)
                                    acc |= v;
                                else if (stretchMode == HALFTONE) {
                                    sum[0] += (v >> 16) & 0xFF;
                                    sum[1] += (v >> 8) & 0xFF;
                                    sum[2] += v & 0xFF;
                                    ++n;
                                } else
                                    acc &= v;
                            }
                        if (stretchMode == HALFTONE)
                            acc = static_cast<std::uint32_t>(((sum[0] / n) << 16) | ((sum[1] / n) << 8) |
                                                             (sum[2] / n));
                        sv = acc;
                    }
                }
                if (usePat) {
                    // No brush, or a hatch gap in TRANSPARENT mode: the pixel stays as it is.
                    if (!brush || !brush->ColorAt(px - c.ox, static_cast<int>(dyDev), pv))
                        continue;
                    if (mono)
                        pv = ToMono(pv);
                }
                row[px] = Finish(Rop3(code, pv, sv, row[px]), mono);
            }
        });
    }
}

} // namespace platform::raster
