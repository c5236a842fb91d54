// The rasteriser behind the device contexts: raster operations, clipped span fills with solid, hatched and
// pattern inks, cosmetic and wide lines, polygons, ellipses, rounded rectangles, arcs, glyph masks and blits.
// Everything here works in device pixels; a Canvas adds the device origin inside the surface and clips.
// Every primitive accepts any coordinate of the int range: it limits its stepping to the canvas (or, for a
// region being built, to a given box) before it walks over pixels, and computes in 64 bits (128 where
// products of two such numbers occur), so far coordinates cost no time and never overflow. Internal to the
// gdi module.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PixelRegion.h"
#include "platform/gdi/Surface.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::raster {

// The box the rasteriser clamps its limits to: far beyond any surface, far enough inside the int range that a
// few pixels more or less never overflow.
constexpr int kFar = 1 << 30;

// A coordinate computed in a wider type, saturated to the int range.
constexpr int SaturateInt(long long v) {
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}
// A double saturated to [lo, hi] (NaN gives lo) and converted.
int ClampToInt(double v, int lo, int hi);
// Everything within +-kFar: the limit for regions built without a canvas.
constexpr RECT kFarBox{-kFar, -kFar, kFar, kFar};

// Boolean function of a binary raster operation (R2_*) on the colour bits of pen P and destination D.
std::uint32_t Rop2(int rop2, std::uint32_t p, std::uint32_t d);
// Boolean function of a ternary raster operation (code = bits 16-23 of the ROP) on pattern, source,
// destination.
std::uint32_t Rop3(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d);
constexpr bool RopUsesSource(std::uint8_t code) {
    return ((code >> 2) ^ code) & 0x33;
}
constexpr bool RopUsesPattern(std::uint8_t code) {
    return ((code >> 4) ^ code) & 0x0F;
}
constexpr bool RopUsesDest(std::uint8_t code) {
    return ((code >> 1) ^ code) & 0x55;
}

// The nearest of black and white, as a monochrome surface keeps a colour.
std::uint32_t ToMono(std::uint32_t pixel);

class DeferredSurface;

struct Canvas {
    Surface* surface = nullptr;
    // Without a surface: a surface not made yet (DeferredSurface), on which the primitives keep their calls
    // instead of drawing.
    DeferredSurface* deferred = nullptr;
    int ox = 0; // device (0, 0) lies at surface pixel (ox, oy)
    int oy = 0;
    // The clip in surface pixels, always inside the surface.
    void SetClip(const PixelRegion& surfaceClip);
    const PixelRegion& Clip() const { return m_clip; }
    bool IsUsable() const { return HasArea() && !m_clip.IsEmpty(); }
    bool Visible(long long x, long long y) const; // device coordinates
    // The clip's bounding box in device coordinates (within +-kFar): no pixel outside it can change, so the
    // primitives step only over it.
    RECT DeviceBounds() const;

    // Calls fn(row, sx0, sx1, sy) for each visible piece of the device run [x0, x1) of row y, in surface
    // pixels.
    template <class F> void ForSpan(long long y, long long x0, long long x1, F&& fn) const {
        if (!surface || x1 <= x0)
            return;
        const long long sy = y + oy;
        if (sy < m_box.top || sy >= m_box.bottom)
            return;
        const long long sx0 = x0 + ox, sx1 = x1 + ox;
        const int row = static_cast<int>(sy);
        if (m_clipIsRect) {
            const long long a = sx0 < m_box.left ? m_box.left : sx0;
            const long long b = sx1 > m_box.right ? m_box.right : sx1;
            if (a < b)
                fn(surface->Row(row), static_cast<int>(a), static_cast<int>(b), row);
            return;
        }
        const std::vector<PixelRegion::Span>* spans = m_clip.RowSpans(row);
        if (!spans)
            return;
        for (const PixelRegion::Span& s : *spans) {
            if (s.x1 <= sx0)
                continue;
            if (s.x0 >= sx1)
                break;
            const long long a = sx0 < s.x0 ? s.x0 : sx0;
            const long long b = sx1 > s.x1 ? s.x1 : sx1;
            fn(surface->Row(row), static_cast<int>(a), static_cast<int>(b), row);
        }
    }

private:
    bool HasArea() const;
    PixelRegion m_clip;
    RECT m_box{0, 0, 0, 0};
    bool m_clipIsRect = true;
};

// A surface made only when its pixels are wanted (a printed page whose picture nothing may ever ask for).
// Until then the primitives drawn on a canvas over it keep their calls, with copies of what they read (a
// glyph mask, a blit's source rectangle, a region), and draw nothing. Pixels() makes the surface, draws the
// kept calls on it in their order and from then on the primitives draw straight onto it; so the pixels are
// the ones drawing at once would have given, and a surface nobody asks for costs neither its memory nor its
// drawing.
class DeferredSurface {
public:
    DeferredSurface(int width, int height, std::uint32_t fill);
    DeferredSurface(const DeferredSurface&) = delete;
    DeferredSurface& operator=(const DeferredSurface&) = delete;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The surface with everything drawn on it so far; made now when it was not.
    const std::shared_ptr<Surface>& Pixels();
    // The surface when it has been made, else null.
    Surface* Made() const { return m_surface.get(); }
    // A primitive on canvas c (a canvas over this surface): draw(canvas) now on the surface when it is made,
    // else later. extraBytes: what the call holds besides itself (a mask, a source's copy, a region). Kept
    // calls never hold more memory than the surface would: past that the surface is made and they are drawn.
    void Keep(const Canvas& c, std::function<void(const Canvas&)> draw, std::size_t extraBytes = 0);

private:
    struct Kept {
        std::shared_ptr<const Canvas> canvas; // shared by consecutive calls through the same clip
        std::function<void(const Canvas&)> draw;
    };
    int m_width;
    int m_height;
    std::uint32_t m_fill;
    std::shared_ptr<Surface> m_surface;
    std::vector<Kept> m_kept;
    std::size_t m_keptBytes = 0;
};

// What a fill or a line paints with: a solid colour, an 8x8 hatch or a pattern tile, combined with the
// destination by a binary raster operation.
struct Ink {
    enum class Kind { None, Solid, Hatch, Pattern };
    Kind kind = Kind::Solid;
    std::uint32_t color = kOpaque;         // solid colour, or the hatch lines
    std::uint32_t background = 0xFFFFFFFF; // hatch gaps (the background colour)
    bool opaqueBackground = true;          // hatch gaps painted (OPAQUE mode) or left alone
    int hatch = HS_HORIZONTAL;
    std::shared_ptr<const Surface> pattern; // pattern tile, repeated from the brush origin
    bool patternMono = false; // a monochrome tile maps black to text colour, white to background
    std::uint32_t monoText = kOpaque;
    int originX = 0; // brush origin, device pixels
    int originY = 0;
    int rop2 = R2_COPYPEN;

    // The ink's colour at device pixel (x, y); false where a hatch gap is left alone.
    bool ColorAt(int x, int y, std::uint32_t& out) const;
    bool IsVisible() const { return kind != Kind::None && rop2 != R2_NOP; }
};

void FillSpan(const Canvas& c, const Ink& ink, long long y, long long x0, long long x1);
void FillRect(const Canvas& c, const Ink& ink, long long left, long long top, long long right,
              long long bottom);
void FillRegion(const Canvas& c, const Ink& ink, const PixelRegion& deviceRegion);
void PlotPixel(const Canvas& c, const Ink& ink, long long x, long long y);

// Dash state of a styled cosmetic pen: carried from one segment of a polyline to the next. The position is
// kept modulo kDashCycle, a multiple of every pattern's length.
constexpr int kDashCycle = 24;
struct DashState {
    int style = PS_SOLID;
    int position = 0;
};
// A one-pixel line from (x0, y0) to (x1, y1); the last pixel is left out unless includeLast. Dash gaps are
// painted with gapInk when it is given (OPAQUE background), else left alone. Only the part of the walk that
// can reach the canvas is stepped; the pixels there, and the dash position after the line, are those of the
// whole walk.
void CosmeticLine(const Canvas& c, const Ink& ink, const Ink* gapInk, DashState& dash, long long x0,
                  long long y0, long long x1, long long y1, bool includeLast = false);
// The pixels of a pen of width w centred on the segment, with round ends; only rows and runs inside limit.
void AddWideSegment(PixelRegion::Builder& b, double x0, double y0, double x1, double y1, double width,
                    const RECT& limit);
// The same pixels filled straight away: each once, as the region would fill them (one run a row).
void FillWideSegment(const Canvas& c, const Ink& ink, double x0, double y0, double x1, double y1,
                     double width, const RECT& limit);
// Polygon interior: pixel centres inside by the even-odd (ALTERNATE) or non-zero (WINDING) rule; only rows
// and runs inside limit.
void AddPolygon(PixelRegion::Builder& b, const POINT* pts, int count, bool winding, const RECT& limit);
void AddPolyPolygon(PixelRegion::Builder& b, const POINT* pts, const int* counts, int polygons, bool winding,
                    const RECT& limit);

// A horizontally convex shape in a continuous box [l, r) x [t, b): pixel x of row y belongs to it when its
// centre lies in [xl, xr) of that row.
struct ConvexShape {
    enum class Kind { Rect, Ellipse, RoundRect };
    Kind kind = Kind::Rect;
    double l = 0, t = 0, r = 0, b = 0;
    double rx = 0, ry = 0; // corner radii of a rounded rectangle
    // Pixel run [x0, x1) of row y, its ends saturated to +-(kFar + 2); false when the row is outside.
    bool Row(int y, int& x0, int& x1) const;
    // Rows that may hold pixels, [Top, Bottom), within limit.
    int Top(const RECT& limit) const;
    int Bottom(const RECT& limit) const;
};
// The shape's pixels in the rows of limit.
void AddShape(PixelRegion::Builder& b, const ConvexShape& s, const RECT& limit);
// Fills the pixels AddShape (FillShape) or AddShapeBorder (FrameShape) would give; a rectangle is filled
// straight away, without building a region.
void FillShape(const Canvas& c, const Ink& ink, const ConvexShape& s, const RECT& limit);
void FrameShape(const Canvas& c, const Ink& ink, const ConvexShape& s, const RECT& limit);
// The one-pixel border of a shape: its pixels with a 4-neighbour outside it.
void AddShapeBorder(PixelRegion::Builder& b, const ConvexShape& s, const RECT& limit);
// The ring between the shape grown and shrunk by half the pen width.
void AddShapeRing(PixelRegion::Builder& b, const ConvexShape& s, double width, const RECT& limit);

// Angles measured counter-clockwise as seen on the screen, from the centre of the box to a point.
double AngleOf(double cx, double cy, double x, double y);
// True when angle a lies on the counter-clockwise sweep from start to end (equal ends: the full turn).
bool InSweep(double a, double start, double end);
// The point where the ray from the centre at angle a meets the ellipse of the box.
void EllipsePoint(const ConvexShape& s, double a, double& x, double& y);

// A glyph mask at device (x, y): 1 bit per pixel (most significant bit leftmost) or 8-bit coverage.
void DrawMask(const Canvas& c, long long x, long long y, const std::uint8_t* bits, int width, int height,
              int pitch, bool oneBit, std::uint32_t color);

struct BlitSource {
    const Surface* surface = nullptr;
    long long x = 0, y = 0; // source rectangle in surface pixels; a negative size mirrors (see Blit)
    long long w = 0, h = 0;
    bool mono = false; // monochrome source: black becomes monoText, white monoBack
    std::uint32_t monoText = kOpaque;
    std::uint32_t monoBack = 0xFFFFFFFF;
    std::uint32_t backForMonoDest =
        0xFFFFFFFF; // colour source onto a monochrome destination: this colour is white
};
// Blits onto the device rectangle (x, y, w, h) with a ternary raster operation;
// source pixels outside the source surface leave their destination alone. A negative size mirrors: the
// rectangle then runs from its origin pixel towards smaller coordinates, origin included (so x = w - 1 with
// width -w mirrors w pixels in place). Only the part of the rectangle inside the canvas is mapped and
// stepped.
void Blit(const Canvas& c, long long x, long long y, long long w, long long h, const BlitSource* src,
          const Ink* brush, DWORD rop, int stretchMode);

} // namespace platform::raster
