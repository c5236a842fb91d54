// Lines, shapes, fills, regions and pixels on a DC. Coordinates go through the DC's mapping first; the
// rasteriser then works in device pixels, stepping only over the DC's visible area. Sums of coordinates and
// sizes are formed in 64 bits and saturate, so no argument in the int range overflows. Box rules are GDI's:
// with a pen, Rectangle covers left..right-1 and top..bottom-1; with the null pen the filled area is one
// pixel smaller at the right and bottom.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/PdfPages.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

using namespace platform;
using namespace platform::gdi;

namespace platform::gdi {

// Fills a rectangle that is already in device pixels on the page surface, then repeats the fill in
// vector form when the DC has a printer page to record it.
void FillDeviceRect(DcObj& dc, const RECT& r, const raster::Ink& ink) {
    raster::FillRect(dc.Canvas(), ink, r.left, r.top, r.right, r.bottom);
    if (PdfPages* v = PageVectors(dc))
        v->FillRect(dc.Canvas(), ink, r.left, r.top, r.right, r.bottom);
}

// `record` is false when a caller such as Draw3dRectOn has already recorded its own call, so one
// call gives one record.
void FillSolidRectOn(HDC hdc, const RECT& r, COLORREF color, bool record) {
    auto dc = FindDC(hdc);
    if (!dc)
        return;
    if (record)
        QUARN_RECORD(*dc, "FillSolidRect", &r, FormatColor(color));
    // Like FillSolidRect, this changes the background colour, which later opaque text or dash gaps
    // use; only the low 24 bits are kept.
    dc->st.bkColor = color & 0x00FFFFFF;
    raster::Ink ink;
    ink.color = PixelFromColor(color);
    // The logical corners are mapped to device pixels before filling, so the rectangle follows the
    // DC's origins and scaling.
    FillDeviceRect(*dc, dc->ToDeviceRect(r.left, r.top, r.right, r.bottom), ink);
}

void Draw3dRectOn(HDC hdc, int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    auto dc = FindDC(hdc);
    if (!dc)
        return;
    QUARN_RECORD(*dc, "Draw3dRect", x, y, cx, cy, FormatColor(topLeft), FormatColor(bottomRight));
    // Top row and left column without their last pixel, then the right column and bottom row whole.
    auto at = [](long long a, long long b = 0, long long c = 0) { return raster::SaturateInt(a + b + c); };
    // Sums go through 64 bits and saturate, so x + cx near INT_MAX cannot wrap. For example, x=10,
    // y=20, cx=5 gives the top row RECT{10,20,14,21}: four pixels, leaving the last column to the
    // right edge.
    FillSolidRectOn(hdc, RECT{x, y, at(x, cx, -1), at(y, 1)}, topLeft, false);
    FillSolidRectOn(hdc, RECT{x, y, at(x, 1), at(y, cy, -1)}, topLeft, false);
    FillSolidRectOn(hdc, RECT{at(x, cx), y, at(x, cx, -1), at(y, cy)}, bottomRight, false);
    FillSolidRectOn(hdc, RECT{x, at(y, cy), at(x, cx), at(y, cy, -1)}, bottomRight, false);
}

} // namespace platform::gdi

namespace {

// This ink paints the gaps of a dashed cosmetic line. It uses the background colour and the DC's
// ROP2, and is used only in OPAQUE background mode.
raster::Ink GapInk(DcObj& dc) {
    raster::Ink gap;
    gap.kind = raster::Ink::Kind::Solid;
    gap.color = PixelFromColor(dc.st.bkColor);
    gap.rop2 = dc.st.rop2;
    return gap;
}

// A pen whose width maps to one device pixel or less, including width 0, is drawn as a one-pixel
// line that can carry dash styles.
bool IsCosmetic(DcObj& dc) {
    return dc.DeviceLengthX(dc.st.pen->width) <= 1;
}

// Strokes a device-space path with the selected pen; a closed path returns to its first point.
void StrokeRaster(DcObj& dc, const POINT* pts, std::size_t n, bool closed) {
    if (!dc.PenVisible() || n == 0)
        return;
    const raster::Ink ink = dc.PenInk();
    const raster::Canvas& c = dc.Canvas();
    if (!c.IsUsable())
        return;
    // A closed path has one more segment, from the last point back to the first. For example, 4
    // points give 4 segments closed and 3 open.
    const std::size_t segments = closed ? n : n - 1;
    if (IsCosmetic(dc)) {
        // One dash state is shared by every segment, so the pattern carries on across corners
        // instead of restarting at each point.
        raster::DashState dash{dc.st.pen->style, 0};
        raster::Ink gap = GapInk(dc);
        const bool opaqueGaps = dc.st.bkMode == OPAQUE;
        for (std::size_t i = 0; i < segments; ++i) {
            const POINT& a = pts[i];
            const POINT& b = pts[(i + 1) % n];
            raster::CosmeticLine(c, ink, opaqueGaps ? &gap : nullptr, dash, a.x, a.y, b.x, b.y);
        }
        return;
    }
    const double w = dc.DeviceWidth(dc.st.pen->width);
    const RECT limit = c.DeviceBounds();
    if (segments <= 1) {
        // One segment (or a dot) has one run a row, so no pixel is met twice: no region to merge them.
        const POINT& p = pts[0];
        // `1 % n` stays in range when a closed path has a single point, and then q equals p. Both
        // that case and an open one-point path draw a dot of the pen's width.
        const POINT& q = pts[segments == 1 ? 1 % n : 0];
        raster::FillWideSegment(c, ink, p.x, p.y, q.x, q.y, w, limit);
        return;
    }
    // With several segments the joins overlap. Gathering them into one region fills each pixel
    // once, so a ROP2 such as R2_XORPEN does not cancel itself at the corners.
    PixelRegion::Builder b;
    if (n == 1)
        raster::AddWideSegment(b, pts[0].x, pts[0].y, pts[0].x, pts[0].y, w, limit);
    for (std::size_t i = 0; i < segments; ++i) {
        const POINT& p = pts[i];
        const POINT& q = pts[(i + 1) % n];
        raster::AddWideSegment(b, p.x, p.y, q.x, q.y, w, limit);
    }
    raster::FillRegion(c, ink, b.Build());
}

// The stroke on the page surface, and on a printer's page its vector form.
void Stroke(DcObj& dc, const std::vector<POINT>& pts, bool closed) {
    // The raster stroke comes first. The vector form is added only for a printer page, with the
    // same device points.
    StrokeRaster(dc, pts.data(), pts.size(), closed);
    if (PdfPages* v = PageVectors(dc))
        v->Stroke(dc, dc.Canvas(), pts, closed);
}

// One segment, as LineTo draws it: no list of points is made unless a printer's page wants its vector form.
void StrokeSegment(DcObj& dc, POINT a, POINT b) {
    // A two-point stack array avoids allocating for each LineTo. The vector is built only when
    // PageVectors gives a target.
    const POINT pts[2] = {a, b};
    StrokeRaster(dc, pts, 2, false);
    if (PdfPages* v = PageVectors(dc))
        v->Stroke(dc, dc.Canvas(), {a, b}, false);
}

// Maps each logical point to device pixels through the DC's current mapping. `n` is assumed
// non-negative because it sizes the vector.
std::vector<POINT> ToDevice(DcObj& dc, const POINT* pts, int n) {
    std::vector<POINT> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] = dc.ToDevice(pts[i].x, pts[i].y);
    return out;
}

// Builds the recorded argument text, such as "[p0,p1]", joining each point's FormatArg text with
// commas.
std::string PointsArg(const POINT* pts, int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        if (i)
            s += ",";
        s += platform::gdi::FormatArg(pts[i]);
    }
    return s + "]";
}

// A closed shape (rectangle, ellipse, rounded rectangle) in a device box: inside with the brush, outline with
// the pen.
void DrawShape(DcObj& dc, raster::ConvexShape shape) {
    // Any fill or outline is clipped to `limit`, the device bounds, so huge shapes rasterise only
    // their visible rows.
    const raster::Canvas& c = dc.Canvas();
    if (!c.IsUsable())
        return;
    const RECT limit = c.DeviceBounds();
    if (!dc.PenVisible()) {
        // Without a pen the filled area loses its last column and row.
        shape.r -= 1;
        shape.b -= 1;
        if (dc.BrushVisible() && shape.r > shape.l && shape.b > shape.t) {
            raster::FillShape(c, dc.BrushInk(), shape, limit);
            if (PdfPages* v = PageVectors(dc))
                v->Shape(c, shape, dc.BrushInk(), raster::Ink{}, 0);
        }
        return;
    }
    // With a pen, an empty or inverted device box draws nothing, neither fill nor outline.
    if (shape.r <= shape.l || shape.b <= shape.t)
        return;
    const int w = IsCosmetic(dc) ? 1 : dc.DeviceWidth(dc.st.pen->width);
    raster::ConvexShape path = shape;
    // An inside-frame pen is moved inward by half its extra width so the whole stroke lies inside
    // the box. For example, w=5 gives an inset of 2, so box 0..20 becomes path 2..18, and the
    // corner radii shrink by 2 but never below zero.
    if (w > 1 && dc.st.pen->style == PS_INSIDEFRAME) {
        const double in = (w - 1) / 2.0;
        path.l += in;
        path.t += in;
        path.r -= in;
        path.b -= in;
        path.rx = std::max(0.0, path.rx - in);
        path.ry = std::max(0.0, path.ry - in);
    }
    // The brush fills the inset path, and the outline is painted over it afterwards.
    if (dc.BrushVisible())
        raster::FillShape(c, dc.BrushInk(), path, limit);
    const int style = dc.st.pen->style;
    // Only one-pixel rectangles with a dashed or dotted style are drawn as strokes. Other styled
    // pens on ellipses, rounded rectangles or wide pens fall through to a solid outline.
    const bool styledFrame = w == 1 && shape.kind == raster::ConvexShape::Kind::Rect && style != PS_SOLID &&
                             style != PS_INSIDEFRAME;
    if (PdfPages* v = PageVectors(dc)) {
        raster::Ink none;
        none.kind = raster::Ink::Kind::None;
        // A styled frame passes width 0 here because the Stroke call below adds its own vector
        // form.
        v->Shape(c, path, dc.BrushVisible() ? dc.BrushInk() : none, dc.PenInk(), styledFrame ? 0 : w);
    }
    if (styledFrame) {
        // A styled frame follows the dash pattern around the box.
        const int l = static_cast<int>(shape.l), t = static_cast<int>(shape.t);
        // The outline runs through the last covered column and row, r-1 and b-1, matching GDI's
        // rule that Rectangle covers left..right-1.
        const int r = static_cast<int>(shape.r) - 1, bt = static_cast<int>(shape.b) - 1;
        Stroke(dc, {{l, t}, {r, t}, {r, bt}, {l, bt}}, true);
        return;
    }
    if (w == 1) {
        raster::FrameShape(c, dc.PenInk(), path, limit);
        return;
    }
    // A wide pen's ring is built as a region and filled once, so no pixel is painted twice.
    PixelRegion::Builder b;
    raster::AddShapeRing(b, path, w, limit);
    raster::FillRegion(c, dc.PenInk(), b.Build());
}

raster::ConvexShape ShapeFor(DcObj& dc, raster::ConvexShape::Kind kind, int l, int t, int r, int b,
                             int ew = 0, int eh = 0) {
    // The box is mapped as whole corners. The radii use only the lengths of the corner ellipse,
    // halved and made positive, so a flipped axis in the mapping still gives positive radii. For
    // example, ew=20 at a 1:1 scale gives rx=10.
    RECT d = dc.ToDeviceRect(l, t, r, b);
    raster::ConvexShape s;
    s.kind = kind;
    s.l = d.left;
    s.t = d.top;
    s.r = d.right;
    s.b = d.bottom;
    s.rx = std::abs(static_cast<double>(dc.DeviceLengthX(ew))) / 2.0;
    s.ry = std::abs(static_cast<double>(dc.DeviceLengthY(eh))) / 2.0;
    return s;
}

enum class ArcKind { Arc, Pie, Chord };

// Floors first, then clamps into the int range, so a far-off or huge double becomes INT_MIN or
// INT_MAX instead of an out-of-range conversion.
LONG FloorToInt(double v) {
    return raster::ClampToInt(std::floor(v), INT_MIN, INT_MAX);
}

// Arcs, pies and chords: the ellipse's pixels filtered by the sweep from the start ray to the end ray.
void DrawArc(DcObj& dc, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    const raster::Canvas& c = dc.Canvas();
    if (!c.IsUsable())
        return;
    raster::ConvexShape s = ShapeFor(dc, raster::ConvexShape::Kind::Ellipse, l, t, r, b);
    // An empty or inverted device box draws nothing.
    if (s.r <= s.l || s.b <= s.t)
        return;
    const RECT limit = c.DeviceBounds();
    POINT ps = dc.ToDevice(xs, ys), pe = dc.ToDevice(xe, ye);
    const double cx = (s.l + s.r) / 2, cy = (s.t + s.b) / 2;
    // Angles are measured from the box's centre to the centre of each ray point's pixel, which is
    // why 0.5 is added.
    double a0 = raster::AngleOf(cx, cy, ps.x + 0.5, ps.y + 0.5);
    double a1 = raster::AngleOf(cx, cy, pe.x + 0.5, pe.y + 0.5);
    // InSweep is always given the sweep from a0 to a1 in one direction. A clockwise arc is
    // expressed by swapping the two rays.
    if (dc.st.arcDirection == AD_CLOCKWISE)
        std::swap(a0, a1);
    // Equal start and end angles mean the whole ellipse, as GDI draws it when both rays coincide.
    const bool full = std::abs(a0 - a1) < 1e-9;
    double x0, y0, x1, y1;
    raster::EllipsePoint(s, a0, x0, y0);
    raster::EllipsePoint(s, a1, x1, y1);
    // Tests the centre of every pixel in the region and rebuilds a region from the pixels kept.
    // The cost grows with the region's pixel count, which the limit keeps to visible rows.
    auto filter = [&](const PixelRegion& in, auto&& keep) {
        PixelRegion::Builder out;
        for (const PixelRegion::Band& band : in.Bands())
            for (int y = band.top; y < band.bottom; ++y)
                for (const PixelRegion::Span& sp : band.spans)
                    for (int x = sp.x0; x < sp.x1; ++x)
                        if (keep(x + 0.5, y + 0.5))
                            out.Add(y, x, x + 1);
        return out.Build();
    };
    auto inSweep = [&](double px, double py) {
        if (full)
            return true;
        // The pixel at the centre has no defined angle. It belongs only to a pie, whose two radii
        // meet there.
        if (std::abs(px - cx) < 0.5 && std::abs(py - cy) < 0.5)
            return kind == ArcKind::Pie;
        return raster::InSweep(raster::AngleOf(cx, cy, px, py), a0, a1);
    };
    // Interior for pies and chords.
    if (kind != ArcKind::Arc && dc.BrushVisible()) {
        PixelRegion::Builder fill;
        raster::AddShape(fill, s, limit);
        PixelRegion inside = fill.Build();
        if (kind == ArcKind::Pie) {
            inside = filter(inside, inSweep);
        } else if (!full) {
            double mx, my;
            // Adding 4π keeps fmod's argument positive for any angle difference above -4π, so span
            // is the sweep length in [0, 2π). The ellipse point halfway along the sweep lies on
            // the arc's side of the chord.
            double span = std::fmod(a1 - a0 + 4 * std::numbers::pi, 2 * std::numbers::pi);
            raster::EllipsePoint(s, a0 + span / 2, mx, my);
            // This is the sign of a cross product: which side of the line from the start point to
            // the end point a pixel centre lies on. Pixels on the line itself are kept.
            auto side = [&](double px, double py) { return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0); };
            const double ref = side(mx, my);
            inside = filter(inside, [&](double px, double py) {
                double v = side(px, py);
                return v == 0 || (v > 0) == (ref > 0);
            });
        }
        raster::FillRegion(c, dc.BrushInk(), inside);
    }
    // The vector form gets null inks and width 0 for parts that are not visible, so the printer
    // page draws only what the raster page draws.
    if (PdfPages* v = PageVectors(dc)) {
        raster::Ink none;
        none.kind = raster::Ink::Kind::None;
        v->ArcShape(c, s, a0, a1, static_cast<int>(kind), dc.BrushVisible() ? dc.BrushInk() : none,
                    dc.PenVisible() ? dc.PenInk() : none,
                    !dc.PenVisible() ? 0 : IsCosmetic(dc) ? 1 : dc.DeviceWidth(dc.st.pen->width));
    }
    if (!dc.PenVisible())
        return;
    const int w = IsCosmetic(dc) ? 1 : dc.DeviceWidth(dc.st.pen->width);
    PixelRegion::Builder outline;
    if (w == 1)
        raster::AddShapeBorder(outline, s, limit);
    else
        raster::AddShapeRing(outline, s, w, limit);
    // The outline is the ellipse's border or ring cut to the same sweep as the interior, so the
    // open arc ends where the rays cross the ellipse.
    raster::FillRegion(c, dc.PenInk(), filter(outline.Build(), inSweep));
    const POINT p0{FloorToInt(x0), FloorToInt(y0)};
    const POINT p1{FloorToInt(x1), FloorToInt(y1)};
    const POINT centre{FloorToInt(cx), FloorToInt(cy)};
    // A pie's two radii go from the end point through the centre to the start point as one open
    // stroke, so the centre joins cleanly. A chord closes with one straight segment.
    if (kind == ArcKind::Pie)
        Stroke(dc, {p1, centre, p0}, false);
    else if (kind == ArcKind::Chord)
        Stroke(dc, {p1, p0}, false);
}

HBRUSH BrushHandle(HBRUSH hbr) {
    // (HBRUSH)(COLOR_xxx + 1) names a system colour.
    auto v = reinterpret_cast<std::uintptr_t>(hbr);
    // Values 1..31 are read as COLOR_xxx + 1. For example, (HBRUSH)(COLOR_WINDOW + 1) gives the
    // system brush for COLOR_WINDOW. Any other value is used as a brush handle.
    if (v >= 1 && v <= 31)
        return GetSysColorBrush(static_cast<int>(v) - 1);
    return hbr;
}

// A logical region in device pixels; in the scaled modes only the rows within `margin` of the DC's visible
// area are made (nothing else can be drawn, and a frame's shifts stay within the margin).
PixelRegion LogicalToDevice(DcObj& dc, const PixelRegion& r, int margin = 1) {
    // In MM_TEXT mode logical and device units differ only by the two origins, so the region is
    // shifted whole by viewportOrg - windowOrg, saturated.
    if (dc.st.mapMode == MM_TEXT) {
        PixelRegion out = r;
        out.Offset(raster::SaturateInt(static_cast<long long>(dc.st.viewportOrg.x) - dc.st.windowOrg.x),
                   raster::SaturateInt(static_cast<long long>(dc.st.viewportOrg.y) - dc.st.windowOrg.y));
        return out;
    }
    const RECT box = dc.Canvas().DeviceBounds();
    // In the scaled modes only rows near the visible area are made. With visible rows 0..99 and
    // margin 1, rows -1..100 are kept; everything else is dropped.
    const long long top = static_cast<long long>(box.top) - margin,
                    bottom = static_cast<long long>(box.bottom) + margin;
    PixelRegion::Builder b;
    for (const PixelRegion::Band& band : r.Bands())
        for (const PixelRegion::Span& s : band.spans) {
            // Each span is mapped as its own rectangle, and its device rows are added one at a
            // time, because scaling can make spans from different bands land on different rows.
            RECT d = dc.ToDeviceRect(s.x0, band.top, s.x1, band.bottom);
            const long long y0 = std::max<long long>(d.top, top), y1 = std::min<long long>(d.bottom, bottom);
            for (long long y = y0; y < y1; ++y)
                b.Add(static_cast<int>(y), d.left, d.right);
        }
    return b.Build();
}

// FillRect, FrameRect, FillRgn and FrameRgn paint with the brush as is: R2_COPYPEN replaces the
// DC's ROP2 mix mode.
raster::Ink CopyInk(DcObj& dc, const BrushObj* brush) {
    raster::Ink ink = dc.BrushInk(brush);
    ink.rop2 = R2_COPYPEN;
    return ink;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT prev) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "MoveTo", x, y);
    // The old position is stored before it is overwritten, so callers can restore it.
    if (prev)
        *prev = dc->st.current;
    dc->st.current = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT p) {
    auto dc = FindDC(hdc);
    if (!dc || !p)
        return FALSE;
    *p = dc->st.current;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "LineTo", x, y);
    // Both ends are mapped separately and the position is kept in logical units, so a later change
    // of mapping applies to the next LineTo.
    StrokeSegment(*dc, dc->ToDevice(dc->st.current.x, dc->st.current.y), dc->ToDevice(x, y));
    dc->st.current = {x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int n) {
    auto dc = FindDC(hdc);
    // Fewer than two points fails without drawing, and the current position is left unchanged.
    if (!dc || !pts || n < 2)
        return FALSE;
    QUARN_RECORD(*dc, "Polyline", PointsArg(pts, n));
    Stroke(*dc, ToDevice(*dc, pts, n), false);
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD n) {
    auto dc = FindDC(hdc);
    if (!dc || !pts)
        return FALSE;
    QUARN_RECORD(*dc, "PolylineTo", PointsArg(pts, static_cast<int>(n)));
    // The list starts at the current position. With n zero it holds only that point, so a cosmetic
    // pen draws nothing and a wide pen draws a dot.
    std::vector<POINT> d{dc->ToDevice(dc->st.current.x, dc->st.current.y)};
    for (DWORD i = 0; i < n; ++i)
        d.push_back(dc->ToDevice(pts[i].x, pts[i].y));
    Stroke(*dc, d, false);
    // The new position is the last point in logical units. It is unchanged when n is zero.
    if (n)
        dc->st.current = pts[n - 1];
    return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD n) {
    auto dc = FindDC(hdc);
    if (!dc || !pts || !counts)
        return FALSE;
    QUARN_RECORD(*dc, "PolyPolyline", static_cast<int>(n));
    const POINT* p = pts;
    for (DWORD i = 0; i < n; ++i) {
        // Entries of 0 or 1 points draw nothing, but the pointer still moves past them so later
        // polylines start at the right point.
        if (counts[i] >= 2)
            Stroke(*dc, ToDevice(*dc, p, static_cast<int>(counts[i])), false);
        p += counts[i];
    }
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int n) {
    auto dc = FindDC(hdc);
    if (!dc || !pts || n < 2)
        return FALSE;
    QUARN_RECORD(*dc, "Polygon", PointsArg(pts, n));
    std::vector<POINT> d = ToDevice(*dc, pts, n);
    if (dc->BrushVisible() && dc->Canvas().IsUsable()) {
        PixelRegion::Builder b;
        // The polyFillMode chooses between the winding rule and the alternate rule. Filling comes
        // before the outline so the pen covers the polygon's edge.
        raster::AddPolygon(b, d.data(), n, dc->st.polyFillMode == WINDING, dc->Canvas().DeviceBounds());
        raster::FillRegion(dc->Canvas(), dc->BrushInk(), b.Build());
        if (PdfPages* v = PageVectors(*dc))
            v->Polygon(dc->Canvas(), d.data(), &n, 1, dc->st.polyFillMode == WINDING, dc->BrushInk());
    }
    // The outline is a closed stroke, drawn even when the brush is hidden or the canvas is not
    // usable; StrokeRaster checks that itself.
    Stroke(*dc, d, true);
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int n) {
    auto dc = FindDC(hdc);
    if (!dc || !pts || !counts || n < 0)
        return FALSE;
    QUARN_RECORD(*dc, "PolyPolygon", n);
    // Counts are summed in 64 bits, and any negative count fails, so the total cannot wrap before
    // the INT_MAX check.
    long long total = 0;
    for (int i = 0; i < n; ++i) {
        if (counts[i] < 0)
            return FALSE;
        total += counts[i];
    }
    if (total > INT_MAX)
        return FALSE;
    // Every point of every polygon is mapped once, and the fill sees all of them together so the
    // fill rule works across polygons.
    std::vector<POINT> d = ToDevice(*dc, pts, static_cast<int>(total));
    if (dc->BrushVisible() && dc->Canvas().IsUsable()) {
        PixelRegion::Builder b;
        raster::AddPolyPolygon(b, d.data(), counts, n, dc->st.polyFillMode == WINDING,
                               dc->Canvas().DeviceBounds());
        raster::FillRegion(dc->Canvas(), dc->BrushInk(), b.Build());
        if (PdfPages* v = PageVectors(*dc))
            v->Polygon(dc->Canvas(), d.data(), counts, n, dc->st.polyFillMode == WINDING, dc->BrushInk());
    }
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        // Each polygon's outline is closed on its own. A polygon with zero points gives an empty
        // list that StrokeRaster ignores.
        std::vector<POINT> one(d.begin() + static_cast<std::ptrdiff_t>(at),
                               d.begin() + static_cast<std::ptrdiff_t>(at + counts[i]));
        Stroke(*dc, one, true);
        at += static_cast<std::size_t>(counts[i]);
    }
    return TRUE;
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "Rectangle", l, t, r, b);
    DrawShape(*dc, ShapeFor(*dc, raster::ConvexShape::Kind::Rect, l, t, r, b));
    return TRUE;
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "RoundRect", l, t, r, b, w, h);
    DrawShape(*dc, ShapeFor(*dc, raster::ConvexShape::Kind::RoundRect, l, t, r, b, w, h));
    return TRUE;
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "Ellipse", l, t, r, b);
    DrawShape(*dc, ShapeFor(*dc, raster::ConvexShape::Kind::Ellipse, l, t, r, b));
    return TRUE;
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "Arc", l, t, r, b, xs, ys, xe, ye);
    DrawArc(*dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
    return TRUE;
}

BOOL ArcTo(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "ArcTo", l, t, r, b, xs, ys, xe, ye);
    // These steps repeat DrawArc's angle steps to find where the arc meets its rays.
    raster::ConvexShape s = ShapeFor(*dc, raster::ConvexShape::Kind::Ellipse, l, t, r, b);
    POINT ps = dc->ToDevice(xs, ys), pe = dc->ToDevice(xe, ye);
    const double cx = (s.l + s.r) / 2, cy = (s.t + s.b) / 2;
    double a0 = raster::AngleOf(cx, cy, ps.x + 0.5, ps.y + 0.5),
           a1 = raster::AngleOf(cx, cy, pe.x + 0.5, pe.y + 0.5);
    if (dc->st.arcDirection == AD_CLOCKWISE)
        std::swap(a0, a1);
    double x0, y0, x1, y1;
    raster::EllipsePoint(s, a0, x0, y0);
    raster::EllipsePoint(s, a1, x1, y1);
    POINT start{FloorToInt(x0), FloorToInt(y0)};
    // A straight line joins the current position to the arc's point at angle a0.
    Stroke(*dc, {dc->ToDevice(dc->st.current.x, dc->st.current.y), start}, false);
    DrawArc(*dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
    // Either way the new position is the arc's point on the (xe,ye) ray: x1,y1 when
    // counterclockwise, and x0,y0 after the clockwise swap of the angles.
    POINT end = dc->st.arcDirection == AD_CLOCKWISE ? start : POINT{FloorToInt(x1), FloorToInt(y1)};
    dc->st.current = dc->ToLogical(end.x, end.y);
    return TRUE;
}

BOOL AngleArc(HDC hdc, int x, int y, DWORD radius, FLOAT startDeg, FLOAT sweepDeg) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "AngleArc", x, y, static_cast<int>(radius), static_cast<double>(startDeg),
                 static_cast<double>(sweepDeg));
    // Degrees are measured counterclockwise from the positive x axis, and y is subtracted because
    // device y grows downward. For example, centre (100,100), r=50, start 0 and sweep 90 give the
    // start point (150,100) and the end point (100,50).
    const double r = radius, a0 = startDeg * std::numbers::pi / 180.0,
                 a1 = (startDeg + sweepDeg) * std::numbers::pi / 180.0;
    auto near = [](double v) { return raster::ClampToInt(std::round(v), INT_MIN, INT_MAX); };
    const int sx = near(x + r * std::cos(a0)), sy = near(y - r * std::sin(a0));
    const int ex = near(x + r * std::cos(a1)), ey = near(y - r * std::sin(a1));
    Stroke(*dc, {dc->ToDevice(dc->st.current.x, dc->st.current.y), dc->ToDevice(sx, sy)}, false);
    int saved = dc->st.arcDirection;
    // The sign of the sweep sets the direction for this one arc. The DC's own setting is saved and
    // put back afterwards.
    dc->st.arcDirection = sweepDeg >= 0 ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE;
    const long long ir = radius;
    // The bounding box is formed in 64 bits and saturated, so a radius up to the DWORD limit
    // cannot wrap.
    const int l = raster::SaturateInt(x - ir), t = raster::SaturateInt(y - ir),
              rt = raster::SaturateInt(x + ir), b = raster::SaturateInt(y + ir);
    if (std::abs(sweepDeg) < 360.0f)
        DrawArc(*dc, ArcKind::Arc, l, t, rt, b, sx, sy, ex, ey);
    else
        DrawArc(*dc, ArcKind::Arc, l, t, rt, b, sx, sy, sx, sy);
    dc->st.arcDirection = saved;
    // The new position is the rounded logical end point of the sweep, even when the sweep goes
    // round more than once.
    dc->st.current = {ex, ey};
    return TRUE;
}

BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "Pie", l, t, r, b, x1, y1, x2, y2);
    DrawArc(*dc, ArcKind::Pie, l, t, r, b, x1, y1, x2, y2);
    return TRUE;
}

BOOL Chord(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "Chord", l, t, r, b, x1, y1, x2, y2);
    DrawArc(*dc, ArcKind::Chord, l, t, r, b, x1, y1, x2, y2);
    return TRUE;
}

int FillRect(HDC hDC, const RECT* rc, HBRUSH hbr) {
    auto dc = FindDC(hDC);
    auto brush = FindBrush(BrushHandle(hbr));
    if (!dc || !rc || !brush)
        return FALSE;
    QUARN_RECORD(*dc, "FillRect", rc, DescribeObject(*brush));
    FillDeviceRect(*dc, dc->ToDeviceRect(rc->left, rc->top, rc->right, rc->bottom),
                   CopyInk(*dc, brush.get()));
    return TRUE;
}

int FrameRect(HDC hDC, const RECT* rc, HBRUSH hbr) {
    auto dc = FindDC(hDC);
    auto brush = FindBrush(BrushHandle(hbr));
    if (!dc || !rc || !brush)
        return FALSE;
    QUARN_RECORD(*dc, "FrameRect", rc, DescribeObject(*brush));
    RECT d = dc->ToDeviceRect(rc->left, rc->top, rc->right, rc->bottom);
    if (d.right <= d.left || d.bottom <= d.top)
        return TRUE;
    // The frame is one logical unit thick in each direction, at least one device pixel. Widths are
    // kept in 64 bits so the edge sums below cannot overflow.
    const long long wx = std::max(1, dc->DeviceLengthX(1)), wy = std::max(1, dc->DeviceLengthY(1));
    raster::Ink ink = CopyInk(*dc, brush.get());
    const RECT box = dc->Canvas().DeviceBounds();
    PixelRegion::Builder b;
    const int top = std::max<int>(d.top, box.top), bottom = std::min<int>(d.bottom, box.bottom);
    // Only visible rows are visited. For example, with d = 0,0,10,10 and wx = wy = 2, rows 0, 1, 8
    // and 9 are full, and rows 2..7 get columns 0..1 and 8..9.
    for (int y = top; y < bottom; ++y) {
        if (y < d.top + wy || y >= d.bottom - wy) {
            b.Add(y, d.left, d.right);
        } else {
            b.Add(y, d.left, static_cast<int>(std::min<long long>(d.left + wx, d.right)));
            b.Add(y, static_cast<int>(std::max<long long>(d.right - wx, d.left)), d.right);
        }
    }
    const PixelRegion frame = b.Build();
    raster::FillRegion(dc->Canvas(), ink, frame);
    if (PdfPages* v = PageVectors(*dc))
        v->FillRegion(dc->Canvas(), ink, frame);
    return TRUE;
}

BOOL InvertRect(HDC hDC, const RECT* rc) {
    auto dc = FindDC(hDC);
    if (!dc || !rc)
        return FALSE;
    QUARN_RECORD(*dc, "InvertRect", rc);
    raster::Ink ink;
    ink.rop2 = R2_NOT;
    // An inversion has no vector form: FillDeviceRect puts the raster page's pixels on paper.
    FillDeviceRect(*dc, dc->ToDeviceRect(rc->left, rc->top, rc->right, rc->bottom), ink);
    return TRUE;
}

BOOL DrawFocusRect(HDC hDC, const RECT* rc) {
    auto dc = FindDC(hDC);
    if (!dc || !rc)
        return FALSE;
    QUARN_RECORD(*dc, "DrawFocusRect", rc);
    RECT d = dc->ToDeviceRect(rc->left, rc->top, rc->right, rc->bottom);
    if (d.right <= d.left || d.bottom <= d.top)
        return TRUE;
    const raster::Canvas& c = dc->Canvas();
    raster::Ink ink;
    ink.rop2 = R2_NOT;
    // Every frame pixel once, every other one inverted: a second call puts them back.
    auto dot = [&](long long x, long long y) {
        // Only pixels where x + y is even are touched, which gives the dotted focus pattern.
        if (((x + y) & 1) == 0)
            raster::PlotPixel(c, ink, x, y);
    };
    // Only the columns and rows of the frame that lie in the visible area.
    const RECT box = c.DeviceBounds();
    const long long left = d.left, top = d.top, right = d.right, bottom = d.bottom;
    for (long long x = std::max<long long>(left, box.left); x < std::min<long long>(right, box.right); ++x) {
        dot(x, top);
        // A rectangle one row tall would otherwise invert its only row twice and so leave it
        // unchanged. The same holds for the column check below.
        if (bottom - 1 > top)
            dot(x, bottom - 1);
    }
    // Side columns skip the top and bottom rows, which the row loop has already drawn, so no
    // corner is inverted twice.
    for (long long y = std::max<long long>(top + 1, box.top); y < std::min<long long>(bottom - 1, box.bottom);
         ++y) {
        dot(left, y);
        if (right - 1 > left)
            dot(right - 1, y);
    }
    if (PdfPages* v = PageVectors(*dc))
        v->Fallback(c, d.left, d.top, d.right, d.bottom);
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
    auto dc = FindDC(hdc);
    auto r = FindRegion(hrgn);
    auto brush = FindBrush(BrushHandle(hbr));
    if (!dc || !r || !brush)
        return FALSE;
    QUARN_RECORD(*dc, "FillRgn", DescribeObject(*brush));
    const PixelRegion device = LogicalToDevice(*dc, r->region);
    raster::FillRegion(dc->Canvas(), CopyInk(*dc, brush.get()), device);
    if (PdfPages* v = PageVectors(*dc))
        v->FillRegion(dc->Canvas(), CopyInk(*dc, brush.get()), device);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN hrgn) {
    auto dc = FindDC(hdc);
    auto r = FindRegion(hrgn);
    if (!dc || !r)
        return FALSE;
    QUARN_RECORD(*dc, "PaintRgn");
    const PixelRegion device = LogicalToDevice(*dc, r->region);
    // Unlike FillRgn, PaintRgn uses the DC's selected brush with the DC's ROP2.
    raster::FillRegion(dc->Canvas(), dc->BrushInk(), device);
    if (PdfPages* v = PageVectors(*dc))
        v->FillRegion(dc->Canvas(), dc->BrushInk(), device);
    return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h) {
    auto dc = FindDC(hdc);
    auto r = FindRegion(hrgn);
    auto brush = FindBrush(BrushHandle(hbr));
    if (!dc || !r || !brush || w < 0 || h < 0)
        return FALSE;
    QUARN_RECORD(*dc, "FrameRgn", w, h);
    // Frame widths become device pixels, at least one.
    const int dw = std::max(1, dc->DeviceLengthX(w)), dh = std::max(1, dc->DeviceLengthY(h));
    // The margin is dh + 1 rows, so the region's rows just outside the visible area exist for the
    // vertical shift tests.
    PixelRegion region = LogicalToDevice(*dc, r->region, raster::SaturateInt(static_cast<long long>(dh) + 1));
    // Only the part near the visible area matters: a pixel's frame test looks no further than dw and dh.
    const RECT box = dc->Canvas().DeviceBounds();
    region = region.Intersect(
        PixelRegion::FromRect(raster::SaturateInt(static_cast<long long>(box.left) - dw - 1),
                              raster::SaturateInt(static_cast<long long>(box.top) - dh - 1),
                              raster::SaturateInt(static_cast<long long>(box.right) + dw + 1),
                              raster::SaturateInt(static_cast<long long>(box.bottom) + dh + 1)));
    // A pixel stays inside only if moving the region by dw either way horizontally and by dh
    // either way vertically still covers it. Region 0..10 with dw = dh = 2 gives inner 2..8, so
    // the frame is 2 pixels thick.
    PixelRegion inner = region;
    const int shifts[4][2] = {{dw, 0}, {-dw, 0}, {0, dh}, {0, -dh}};
    for (const auto& s : shifts) {
        PixelRegion moved = region;
        moved.Offset(s[0], s[1]);
        inner = inner.Intersect(moved);
    }
    const PixelRegion frame = region.Subtract(inner);
    raster::FillRegion(dc->Canvas(), CopyInk(*dc, brush.get()), frame);
    if (PdfPages* v = PageVectors(*dc))
        v->FillRegion(dc->Canvas(), CopyInk(*dc, brush.get()), frame);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN hrgn) {
    auto dc = FindDC(hdc);
    auto r = FindRegion(hrgn);
    if (!dc || !r)
        return FALSE;
    QUARN_RECORD(*dc, "InvertRgn");
    raster::Ink ink;
    ink.rop2 = R2_NOT;
    const PixelRegion device = LogicalToDevice(*dc, r->region);
    raster::FillRegion(dc->Canvas(), ink, device);
    if (PdfPages* v = PageVectors(*dc))
        v->FillRegion(dc->Canvas(), ink, device);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    auto dc = FindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    QUARN_RECORD(*dc, "SetPixel", x, y, FormatColor(color));
    POINT p = dc->ToDevice(x, y);
    const raster::Canvas& c = dc->Canvas();
    // A point outside the visible area draws nothing and returns CLR_INVALID.
    if (!c.Visible(p.x, p.y))
        return CLR_INVALID;
    raster::Ink ink;
    ink.color = PixelFromColor(color);
    raster::PlotPixel(c, ink, p.x, p.y);
    if (PdfPages* v = PageVectors(*dc))
        v->FillRect(c, ink, p.x, p.y, p.x + 1LL, p.y + 1LL);
    // A printed page not drawn yet (a colour surface) gets the colour itself.
    return c.surface ? ColorFromPixel(c.surface->Pixel(p.x + c.ox, p.y + c.oy)) : ColorFromPixel(ink.color);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    auto dc = FindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    POINT p = dc->ToDevice(x, y);
    // A printed page not drawn yet is drawn now, before its pixels are read.
    dc->Pixels(); // a printed page not drawn yet is drawn now
    const raster::Canvas& c = dc->Canvas();
    if (!c.Visible(p.x, p.y) || !c.surface)
        return CLR_INVALID;
    // ox and oy convert device coordinates into the surface's own pixel coordinates.
    return ColorFromPixel(c.surface->Pixel(p.x + c.ox, p.y + c.oy));
}

// ---------------------------------------------------------------------------------------------------------------
// Icons: opaque where the mask is black, untouched where it is white.

BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT, HBRUSH, UINT flags) {
    auto dc = FindDC(hdc);
    auto icon = FindIcon(hIcon);
    if (!dc || !icon)
        return FALSE;
    QUARN_RECORD(*dc, "DrawIcon", x, y);
    // The colour image is preferred. An icon with only a mask draws the mask.
    const Surface* img = icon->color ? icon->color.get() : icon->mask.get();
    if (!img || img->IsEmpty())
        return TRUE;
    // A cx or cy of zero or less means the image's own size, which is then scaled to device
    // pixels.
    const int w = cx > 0 ? cx : img->Width(), h = cy > 0 ? cy : img->Height();
    POINT p = dc->ToDevice(x, y);
    const int dw = dc->DeviceLengthX(w), dh = dc->DeviceLengthY(h);
    // This is a copy of the canvas, so the mask clip set below affects only this icon's blit, not
    // the DC.
    raster::Canvas c = dc->Canvas();
    if (!c.IsUsable())
        return TRUE;
    if (icon->mask && (flags & DI_MASK) && (flags & DI_IMAGE)) {
        // Limit the copy to the opaque pixels of the (scaled) mask, in the visible part of the icon.
        PixelRegion::Builder b;
        const Surface& m = *icon->mask;
        const RECT box = c.DeviceBounds();
        const long long j0 = std::max<long long>(0, static_cast<long long>(box.top) - p.y),
                        j1 = std::min<long long>(dh, static_cast<long long>(box.bottom) - p.y);
        const long long i0 = std::max<long long>(0, static_cast<long long>(box.left) - p.x),
                        i1 = std::min<long long>(dw, static_cast<long long>(box.right) - p.x);
        for (long long j = j0; j < j1; ++j) {
            // Each destination pixel samples the mask at its centre. For example, dh=32 and a
            // 16-row mask give rows 0, 0 and 1 for j = 0, 1 and 2.
            int my = static_cast<int>((2 * j + 1) * m.Height() / (2LL * dh));
            for (long long i = i0; i < i1; ++i) {
                int mx = static_cast<int>((2 * i + 1) * m.Width() / (2LL * dw));
                // Any mask pixel that is not pure white makes its destination pixel opaque. The
                // clip is built in surface coordinates, offset by ox and oy.
                if ((m.Pixel(mx, my) & 0xFFFFFF) != 0xFFFFFF)
                    b.Add(static_cast<int>(p.y + j + c.oy), static_cast<int>(p.x + i + c.ox),
                          static_cast<int>(p.x + i + 1 + c.ox));
            }
        }
        c.SetClip(c.Clip().Intersect(b.Build()));
    }
    raster::BlitSource src;
    // The mask is drawn only when DI_IMAGE is absent and a mask exists.
    src.surface = (flags & DI_IMAGE) || !icon->mask ? img : icon->mask.get();
    src.w = src.surface->Width();
    src.h = src.surface->Height();
    // Blit copies the whole source into the device box, scaled with COLORONCOLOR, and the mask
    // clip drops the transparent pixels.
    raster::Blit(c, p.x, p.y, dw, dh, &src, nullptr, SRCCOPY, COLORONCOLOR);
    if (PdfPages* v = PageVectors(*dc))
        v->Fallback(dc->Canvas(), p.x, p.y, static_cast<long long>(p.x) + dw, static_cast<long long>(p.y) + dh);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON hIcon) {
    // DI_NORMAL with cx and cy of zero draws the icon at its own size, masked.
    return DrawIconEx(hdc, x, y, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}
