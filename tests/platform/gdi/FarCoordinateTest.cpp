// Far coordinates: every drawing call clips to its target before it steps over pixels, so a coordinate
// anywhere in the int range neither hangs nor overflows, and what lies inside the target is drawn exactly as
// before. The picture test draws a catalogue of lines, shapes, text and blits (many of them crossing the
// target's edges) and compares it with the golden picture kept in the source tree.
#include "GdiTestSupport.h"

#include "platform/gdi/Raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using gditest::MemoryDC;

namespace {

const COLORREF kFarWhite = RGB(255, 255, 255);

std::string GoldenDir() {
    return std::string(QUARN_SOURCE_DIR) + "/tests/platform/gdi/golden";
}

HPEN Pen(int style, int width, COLORREF c) {
    return ::CreatePen(style, width, c);
}

// Lines of every octant from a centre, some of them leaving the target.
void DrawStar(HDC dc, int cx, int cy, int reach, int step) {
    for (int a = -reach; a <= reach; a += step) {
        ::MoveToEx(dc, cx, cy, nullptr);
        ::LineTo(dc, cx + a, cy - reach);
        ::MoveToEx(dc, cx, cy, nullptr);
        ::LineTo(dc, cx + a, cy + reach);
        ::MoveToEx(dc, cx, cy, nullptr);
        ::LineTo(dc, cx - reach, cy + a);
        ::MoveToEx(dc, cx, cy, nullptr);
        ::LineTo(dc, cx + reach, cy + a);
    }
}

// The catalogue: one call of each drawing kind, inside the target and across its edges.
void DrawCatalogue(HDC dc) {
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));

    // Cosmetic lines: short ones in every direction, long ones ending far outside, styled ones.
    HPEN red = Pen(PS_SOLID, 1, RGB(255, 0, 0));
    ::SelectObject(dc, red);
    DrawStar(dc, 60, 60, 40, 7);
    DrawStar(dc, 20, 250, 700, 97);
    ::MoveToEx(dc, -900, -37, nullptr);
    ::LineTo(dc, 1800, 301);
    ::MoveToEx(dc, 399, -3000, nullptr);
    ::LineTo(dc, 341, 2600);
    ::MoveToEx(dc, -2000, 150, nullptr);
    ::LineTo(dc, 2500, 150);
    ::MoveToEx(dc, 200, -2000, nullptr);
    ::LineTo(dc, 200, 2500);
    HPEN dots = Pen(PS_DOT, 1, RGB(0, 0, 255));
    ::SelectObject(dc, dots);
    ::SetBkMode(dc, OPAQUE);
    ::SetBkColor(dc, RGB(255, 255, 0));
    const POINT dotted[] = {{-1500, 90}, {130, 100}, {150, 2900}, {151, 20}, {3000, 23}};
    ::Polyline(dc, dotted, 5);
    HPEN dashes = Pen(PS_DASHDOT, 1, RGB(0, 128, 0));
    ::SelectObject(dc, dashes);
    ::SetBkMode(dc, TRANSPARENT);
    const POINT dashed[] = {{-700, 200}, {390, 190}, {250, -1800}, {170, 290}};
    ::Polyline(dc, dashed, 4);
    ::Rectangle(dc, 240, 10, 2000, 40);

    // Wide pens: across the edges, with round ends, a closed polygon.
    HPEN wide3 = Pen(PS_SOLID, 3, RGB(128, 0, 128));
    ::SelectObject(dc, wide3);
    ::MoveToEx(dc, -400, 120, nullptr);
    ::LineTo(dc, 300, 60);
    ::LineTo(dc, 3100, 2000);
    HPEN wide6 = Pen(PS_SOLID, 6, RGB(0, 128, 128));
    ::SelectObject(dc, wide6);
    ::MoveToEx(dc, 380, 130, nullptr);
    ::LineTo(dc, 480, 170);
    ::MoveToEx(dc, 150, 240, nullptr);
    ::LineTo(dc, 170, -2200);

    // Polygons filled by both rules, one reaching far beyond the target.
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc, ::GetStockObject(LTGRAY_BRUSH));
    const POINT star[] = {{300, 200}, {330, 290}, {255, 235}, {345, 235}, {270, 290}};
    ::SetPolyFillMode(dc, ALTERNATE);
    ::Polygon(dc, star, 5);
    const POINT star2[] = {{350, 200}, {380, 290}, {305, 235}, {395, 235}, {320, 290}};
    ::SetPolyFillMode(dc, WINDING);
    ::Polygon(dc, star2, 5);
    HBRUSH hatch = ::CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 160));
    ::SelectObject(dc, hatch);
    const POINT far[] = {{-3000, 280}, {90, 180}, {2900, 2800}};
    ::Polygon(dc, far, 3);

    // Shapes: inside, across the edges, and with a wide and an inside-frame pen.
    ::SelectObject(dc, ::GetStockObject(GRAY_BRUSH));
    ::Ellipse(dc, 110, 10, 170, 50);
    ::Ellipse(dc, -40, 150, 40, 230);
    ::RoundRect(dc, 360, 60, 460, 120, 20, 14);
    ::Rectangle(dc, 100, 270, 180, 330);
    HPEN frame = Pen(PS_INSIDEFRAME, 5, RGB(200, 100, 0));
    ::SelectObject(dc, frame);
    ::Ellipse(dc, 180, 40, 240, 110);
    ::Arc(dc, 110, 120, 190, 180, 190, 150, 110, 150);
    ::SelectObject(dc, wide3);
    ::Pie(dc, 250, 110, 310, 170, 310, 110, 250, 110);
    ::Chord(dc, 300, -20, 360, 40, 360, 40, 300, 40);
    ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    ::Ellipse(dc, 330, 250, 1200, 1300);

    // Fills and frames across the edges.
    RECT fill{-50, 290, 60, 320};
    ::FillRect(dc, &fill, (HBRUSH)::GetStockObject(DKGRAY_BRUSH));
    RECT framed{380, 250, 440, 330};
    ::FrameRect(dc, &framed, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    RECT focus{5, 130, 95, 170};
    ::DrawFocusRect(dc, &focus);
    RECT inverted{-30, -30, 30, 20};
    ::InvertRect(dc, &inverted);

    // Text at the edges.
    HFONT font =
        ::CreateFont(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, OPAQUE);
    ::SetBkColor(dc, RGB(220, 255, 220));
    ::TextOut(dc, -12, 100, "Edge text I01", 13);
    ::TextOut(dc, 370, 3, "Q02 right", 9);
    ::TextOut(dc, 200, 292, "bottom gj", 9);
    RECT box{210, 180, 300, 215};
    ::DrawText(dc, "Wrapped words in a box", -1, &box, DT_WORDBREAK | DT_CENTER);

    // Blits: a small picture stretched and mirrored across the edges.
    HDC src = ::CreateCompatibleDC(dc);
    HBITMAP pic = ::CreateCompatibleBitmap(dc, 12, 9);
    HGDIOBJ oldPic = ::SelectObject(src, pic);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            ::SetPixel(src, x, y, RGB(x * 20, y * 28, (x + y) % 2 ? 255 : 0));
    ::BitBlt(dc, 395, 280, 12, 9, src, 0, 0, SRCCOPY);
    ::StretchBlt(dc, 410, 200, 40, 30, src, 0, 0, 12, 9, SRCCOPY);
    ::StretchBlt(dc, -10, 60, 30, -25, src, 0, 0, 12, 9, SRCINVERT);
    ::StretchBlt(dc, 60, 180, -50, 20, src, 11, 8, -12, -9, SRCCOPY);
    ::SelectObject(dc, hatch);
    ::PatBlt(dc, 430, 130, 40, 40, PATCOPY);
    ::SelectObject(src, oldPic);
    ::DeleteObject(pic);
    ::DeleteDC(src);

    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    for (HGDIOBJ o : {(HGDIOBJ)red, (HGDIOBJ)dots, (HGDIOBJ)dashes, (HGDIOBJ)wide3, (HGDIOBJ)wide6,
                      (HGDIOBJ)frame, (HGDIOBJ)hatch, (HGDIOBJ)font})
        ::DeleteObject(o);
}

void CheckGolden(const platform::Surface& s, const std::string& name) {
    std::string message;
    EXPECT_TRUE(platform::MatchesGolden(s, GoldenDir() + "/" + name + ".png", gditest::ArtefactDir(), name, 0,
                                        0, &message))
        << message;
}

} // namespace

// The catalogue drawn three ways: plainly, through a window origin with a clip region of two boxes, and in
// an anisotropic mapping. Every pixel must match the picture kept from before clipping was added.
TEST(FarCoordinates, DrawingInsideTheTargetIsUnchanged) {
    {
        MemoryDC dc(460, 320);
        DrawCatalogue(dc);
        CheckGolden(dc.Surface(), "catalogue-plain");
    }
    {
        MemoryDC dc(460, 320);
        ::SetWindowOrgEx(dc, 37, -21, nullptr);
        HRGN a = ::CreateRectRgn(10, 10, 250, 200);
        HRGN b = ::CreateEllipticRgn(180, 120, 450, 310);
        ::CombineRgn(a, a, b, RGN_OR);
        ::SelectClipRgn(dc, a);
        DrawCatalogue(dc);
        ::DeleteObject(a);
        ::DeleteObject(b);
        CheckGolden(dc.Surface(), "catalogue-clipped");
    }
    {
        MemoryDC dc(460, 320);
        ::SetMapMode(dc, MM_ANISOTROPIC);
        ::SetWindowExtEx(dc, 100, 100, nullptr);
        ::SetViewportExtEx(dc, 73, 91, nullptr);
        ::SetViewportOrgEx(dc, 40, 15, nullptr);
        DrawCatalogue(dc);
        CheckGolden(dc.Surface(), "catalogue-scaled");
    }
}

namespace {

const COLORREF kInk = RGB(0, 0, 0);

// The whole walk of a cosmetic line as it was drawn before lines were clipped: every pixel from the start
// point, one step at a time (the reference the clipped walk must match pixel for pixel).
void ReferenceLine(const platform::raster::Canvas& c, const platform::raster::Ink& ink,
                   const platform::raster::Ink* gap, platform::raster::DashState& dash, long long x0,
                   long long y0, long long x1, long long y1, bool includeLast) {
    using namespace platform::raster;
    const bool styled = dash.style != PS_SOLID && dash.style != PS_INSIDEFRAME;
    static const int dashRuns[] = {18, 6}, dotRuns[] = {1, 1}, dashDotRuns[] = {9, 6, 3, 6},
                     dashDotDotRuns[] = {9, 3, 3, 3, 3, 3};
    auto on = [&](long long position) {
        const int* runs = nullptr;
        int count = 0;
        switch (dash.style) {
            case PS_DASH:
                runs = dashRuns, count = 2;
                break;
            case PS_DOT:
                runs = dotRuns, count = 2;
                break;
            case PS_DASHDOT:
                runs = dashDotRuns, count = 4;
                break;
            case PS_DASHDOTDOT:
                runs = dashDotDotRuns, count = 6;
                break;
            default:
                return true;
        }
        int length = 0;
        for (int i = 0; i < count; ++i)
            length += runs[i];
        long long pos = position % length;
        for (int i = 0; i < count; ++i) {
            if (pos < runs[i])
                return i % 2 == 0;
            pos -= runs[i];
        }
        return true;
    };
    long long dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    long long err = dx - dy, x = x0, y = y0, position = dash.position;
    for (;;) {
        bool last = x == x1 && y == y1;
        if (last && !includeLast)
            break;
        if (!styled || on(position))
            PlotPixel(c, ink, x, y);
        else if (gap)
            PlotPixel(c, *gap, x, y);
        ++position;
        if (last)
            break;
        long long e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    dash.position = static_cast<int>(position % kDashCycle);
}

// A 64 x 48 surface seen through a canvas whose device origin sits at (7, 5) and whose clip has a hole.
struct LineCanvas {
    platform::Surface surface{64, 48, 0xFFFFFFFFu};
    platform::raster::Canvas canvas;
    LineCanvas() {
        canvas.surface = &surface;
        canvas.ox = 7;
        canvas.oy = 5;
        canvas.SetClip(platform::PixelRegion::FromRect(0, 0, 64, 48)
                           .Subtract(platform::PixelRegion::FromRect(20, 15, 40, 30)));
    }
};

} // namespace

// The clipped walk of a cosmetic line puts every pixel where the whole walk would, for lines inside, across
// and outside the canvas, every octant, every pen style, with and without the end point, and leaves the dash
// position where the whole walk leaves it.
TEST(FarCoordinates, ClippedLinesMatchTheWholeWalk) {
    using namespace platform::raster;
    std::mt19937 random(20240611);
    struct Range {
        int reach; // endpoints within +-reach of the canvas
        int lines;
    };
    const Range ranges[] = {{80, 3000}, {2000, 1500}, {1500000, 12}};
    const int styles[] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT};
    Ink ink;
    ink.color = platform::kOpaque;
    Ink gap;
    gap.color = 0xFF00FF00u;
    int compared = 0;
    for (const Range& r : ranges) {
        std::uniform_int_distribution<int> coord(-r.reach, r.reach);
        for (int i = 0; i < r.lines; ++i) {
            const long long x0 = coord(random), y0 = coord(random), x1 = coord(random), y1 = coord(random);
            const int style = styles[i % 5];
            const bool includeLast = (i / 5) % 2 == 1;
            const bool withGap = (i / 10) % 2 == 1;
            const int start = (i * 7) % kDashCycle;
            LineCanvas clipped, whole;
            DashState a{style, start}, b{style, start};
            CosmeticLine(clipped.canvas, ink, withGap ? &gap : nullptr, a, x0, y0, x1, y1, includeLast);
            ReferenceLine(whole.canvas, ink, withGap ? &gap : nullptr, b, x0, y0, x1, y1, includeLast);
            const platform::SurfaceDifference diff =
                platform::CompareSurfaces(clipped.surface, whole.surface);
            ASSERT_TRUE(diff.Matches()) << "line (" << x0 << "," << y0 << ")-(" << x1 << "," << y1
                                        << ") style " << style << ": " << diff.Describe();
            if (style != PS_SOLID) { // a solid pen has no use for the position
                ASSERT_EQ(a.position, b.position)
                    << "line (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
            }
            ++compared;
        }
    }
    EXPECT_EQ(compared, 4512);
}

// Lines with ends anywhere in the int range: they take no longer than near ones (the whole walk of one such
// line took seconds to minutes), overflow nothing (the sanitizer build checks), and draw the pixels nearest
// to the ideal line in each column (or row) of the target they cross, one per column (row) for a shallow
// (steep) line, nothing for a line that misses the target.
TEST(FarCoordinates, LinesWithFarEndsDrawOnlyTheirVisiblePart) {
    const int far[] = {INT_MIN, INT_MIN + 1, -2000000000, -1000000000, -70000,      -1,     0,
                       37,      99,          1000000000,  2000000000,  INT_MAX - 1, INT_MAX};
    MemoryDC dc(100, 80);
    int drawn = 0, crossing = 0;
    for (int x0 : far)
        for (int y0 : far)
            for (int x1 : {INT_MIN, -1000000000, 50, 1000000000, INT_MAX})
                for (int y1 : {INT_MIN, 40, 2000000000, INT_MAX}) {
                    dc.Fill(kFarWhite);
                    ::MoveToEx(dc, x0, y0, nullptr);
                    ::LineTo(dc, x1, y1);
                    ++drawn;
                    // Every black pixel lies within half a pixel (minor axis) of the ideal line, and a
                    // shallow line has one pixel per column it crosses.
                    const long double dx = (long double)x1 - x0, dy = (long double)y1 - y0;
                    const bool shallow = std::fabs(dx) >= std::fabs(dy);
                    std::vector<int> perMajor(shallow ? 100 : 80, 0);
                    for (int y = 0; y < 80; ++y)
                        for (int x = 0; x < 100; ++x) {
                            if (dc.At(x, y) != kInk)
                                continue;
                            ++perMajor[shallow ? x : y];
                            const long double ideal = shallow ? y0 + dy * ((long double)x - x0) / dx
                                                              : x0 + dx * ((long double)y - y0) / dy;
                            ASSERT_LE(std::fabs(ideal - (shallow ? y : x)), 0.5L + 1e-6L)
                                << "(" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ") at " << x << ","
                                << y;
                        }
                    bool any = false;
                    for (int n : perMajor) {
                        ASSERT_LE(n, 1) << "(" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
                        any = any || n;
                    }
                    crossing += any;
                }
    EXPECT_EQ(drawn, 13 * 13 * 5 * 4);
    EXPECT_GT(crossing, 100);
    // A whole row or column of the target, from one end of the int range to the other.
    dc.Fill(kFarWhite);
    ::MoveToEx(dc, INT_MIN, 10, nullptr);
    ::LineTo(dc, INT_MAX, 10);
    ::MoveToEx(dc, 30, INT_MAX, nullptr);
    ::LineTo(dc, 30, INT_MIN);
    EXPECT_EQ(platform::CountColor(dc.Surface(), kInk), 100 + 80 - 1);
    // The far link of the hostile project: a bend point at x = 1,000,000,000 and 2,000,000,000 (the last
    // segment leaves out its end point).
    for (int bend : {1000000000, 2000000000}) {
        dc.Fill(kFarWhite);
        const POINT link[] = {{10, 20}, {bend, 20}, {bend, 60}, {10, 60}};
        ::Polyline(dc, link, 4);
        EXPECT_EQ(platform::CountColor(dc.Surface(), kInk), 90 + 89) << bend;
    }
}

// Every drawing call with far coordinates, plain and through window origins and scaled mappings: each ends
// at once, overflows nothing and paints only what lies in the target.
TEST(FarCoordinates, EveryCallTakesFarCoordinates) {
    const int values[] = {INT_MIN, -1000000000, -3, 40, 1000000000, INT_MAX};
    MemoryDC dc(60, 50);
    MemoryDC source(8, 8, RGB(10, 20, 30));
    HBITMAP mask = ::CreateBitmap(8, 8, 1, 1, nullptr);
    HPEN wide = ::CreatePen(PS_SOLID, 9, RGB(255, 0, 0));
    HPEN huge = ::CreatePen(PS_SOLID, INT_MAX, RGB(0, 0, 255));
    HPEN dotted = ::CreatePen(PS_DOT, 1, RGB(0, 128, 0));
    HFONT font =
        ::CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    ::SelectObject(dc, font);
    ::SelectObject(dc, ::GetStockObject(GRAY_BRUSH));
    struct Mapping {
        int mode;
        POINT windowOrg;
        POINT viewportOrg;
        SIZE windowExt;
        SIZE viewportExt;
    };
    const Mapping mappings[] = {
        {MM_TEXT, {0, 0}, {0, 0}, {1, 1}, {1, 1}},
        {MM_TEXT, {-100, 2000000000}, {INT_MAX, -7}, {1, 1}, {1, 1}},
        {MM_ANISOTROPIC, {INT_MIN, 5}, {3, INT_MAX}, {1, 7}, {INT_MAX, -3}},
        {MM_ANISOTROPIC, {0, 0}, {0, 0}, {INT_MAX, 3}, {1, 1000}},
    };
    int calls = 0;
    for (const Mapping& m : mappings) {
        ::SetMapMode(dc, m.mode);
        if (m.mode != MM_TEXT) {
            ::SetWindowExtEx(dc, m.windowExt.cx, m.windowExt.cy, nullptr);
            ::SetViewportExtEx(dc, m.viewportExt.cx, m.viewportExt.cy, nullptr);
        }
        ::SetWindowOrgEx(dc, m.windowOrg.x, m.windowOrg.y, nullptr);
        ::SetViewportOrgEx(dc, m.viewportOrg.x, m.viewportOrg.y, nullptr);
        for (int a : values)
            for (int b : values) {
                const int l = a, t = b, r = b, bt = a;
                for (HGDIOBJ pen : {(HGDIOBJ)wide, (HGDIOBJ)huge, (HGDIOBJ)dotted}) {
                    ::SelectObject(dc, pen);
                    ::MoveToEx(dc, l, t, nullptr);
                    ::LineTo(dc, r, bt);
                    const POINT poly[] = {{l, t}, {r, bt}, {40, 40}, {a, 10}};
                    ::Polyline(dc, poly, 4);
                    ::Polygon(dc, poly, 4);
                    const INT counts[] = {3, 1};
                    ::PolyPolygon(dc, poly, counts, 1);
                    ::Rectangle(dc, l, t, r, bt);
                    ::Ellipse(dc, l, t, r, bt);
                    ::RoundRect(dc, l, t, r, bt, a, b);
                    ::Arc(dc, l, t, r, bt, a, b, b, a);
                    ::Pie(dc, l, t, r, bt, a, b, 40, 40);
                    ::Chord(dc, l, t, r, bt, 40, 40, b, a);
                    ::AngleArc(dc, l, t, static_cast<DWORD>(b), 10.0f, 300.0f);
                    calls += 11;
                }
                ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
                RECT rc{l, t, r, bt};
                ::FillRect(dc, &rc, (HBRUSH)::GetStockObject(DKGRAY_BRUSH));
                ::FrameRect(dc, &rc, (HBRUSH)::GetStockObject(BLACK_BRUSH));
                ::InvertRect(dc, &rc);
                ::DrawFocusRect(dc, &rc);
                CDC::FromHandle(dc)->FillSolidRect(&rc, RGB(1, 2, 3));
                CDC::FromHandle(dc)->Draw3dRect(a, b, b, a, RGB(1, 1, 1), RGB(2, 2, 2));
                ::SetPixel(dc, a, b, RGB(9, 9, 9));
                ::GetPixel(dc, a, b);
                ::TextOut(dc, a, b, "far text", 8);
                ::SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
                ::TextOut(dc, a, b, "far text", 8);
                ::SetTextAlign(dc, TA_LEFT | TA_TOP);
                const INT dx[] = {INT_MAX, INT_MAX, INT_MIN, 5};
                ::ExtTextOut(dc, a, b, ETO_OPAQUE | ETO_CLIPPED, &rc, "abcd", 4, dx);
                ::DrawText(dc, "far words in a box", -1, &rc, DT_WORDBREAK | DT_CENTER);
                ::DrawText(dc, "far", -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_END_ELLIPSIS);
                const INT tabs[] = {INT_MIN, INT_MAX};
                ::TabbedTextOut(dc, a, b, "a\tb\tc", 5, 2, tabs, b);
                ::BitBlt(dc, a, b, b, a, source, a, b, SRCCOPY);
                ::BitBlt(dc, a, b, 30, 30, source, 0, 0, SRCINVERT);
                ::StretchBlt(dc, a, b, b, a, source, 0, 0, 8, 8, SRCCOPY);
                ::StretchBlt(dc, 0, 0, 60, 50, source, a, b, b, a, SRCCOPY);
                ::SetStretchBltMode(dc, HALFTONE);
                ::StretchBlt(dc, 5, 5, 3, 3, source, 0, 0, 8, 8, SRCCOPY);
                ::SetStretchBltMode(dc, COLORONCOLOR);
                ::PatBlt(dc, a, b, b, a, PATCOPY);
                ::MaskBlt(dc, a, b, b, a, source, 0, 0, mask, a, b, ((PATCOPY << 8) & 0xFF000000) | SRCCOPY);
                calls += 19;
            }
    }
    EXPECT_EQ(calls, 4 * 36 * (33 + 19));
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
    for (HGDIOBJ o : {(HGDIOBJ)mask, (HGDIOBJ)wide, (HGDIOBJ)huge, (HGDIOBJ)dotted, (HGDIOBJ)font})
        ::DeleteObject(o);
}

// Regions made, moved, combined, filled and framed with far coordinates, plain and scaled: shape regions keep
// their part near the origin, and drawing them steps only over the target.
TEST(FarCoordinates, RegionsWithFarCoordinates) {
    const int values[] = {INT_MIN, -3, 40, INT_MAX};
    MemoryDC dc(60, 50);
    int calls = 0;
    for (int mode : {MM_TEXT, MM_ANISOTROPIC}) {
        ::SetMapMode(dc, mode);
        if (mode == MM_ANISOTROPIC) {
            ::SetWindowExtEx(dc, 1, 7, nullptr);
            ::SetViewportExtEx(dc, INT_MAX, -3, nullptr);
            ::SetWindowOrgEx(dc, INT_MIN, 5, nullptr);
        }
        for (int a : values)
            for (int b : values) {
                const int l = a, t = b, r = b, bt = a;
                HRGN ellipse = ::CreateEllipticRgn(l, t, r, bt);
                const POINT poly[] = {{l, t}, {r, bt}, {40, 40}};
                HRGN polygon = ::CreatePolygonRgn(poly, 3, WINDING);
                ::OffsetRgn(polygon, a, b);
                ::CombineRgn(ellipse, ellipse, polygon, RGN_XOR);
                ::FillRgn(dc, ellipse, (HBRUSH)::GetStockObject(BLACK_BRUSH));
                ::FrameRgn(dc, polygon, (HBRUSH)::GetStockObject(BLACK_BRUSH), 2, 3);
                ::InvertRgn(dc, ellipse);
                ::SelectClipRgn(dc, polygon);
                ::OffsetClipRgn(dc, a, b);
                ::IntersectClipRect(dc, l, t, r, bt);
                ::Rectangle(dc, -5, -5, 100, 100);
                ::SelectClipRgn(dc, nullptr);
                ::DeleteObject(ellipse);
                ::DeleteObject(polygon);
                calls += 9;
            }
    }
    EXPECT_EQ(calls, 2 * 16 * 9);
}

// Wide pens, polygons, shapes, text and blits reaching from one end of the int range to the other paint the
// target exactly as the same drawing with ends a few thousand pixels away does.
TEST(FarCoordinates, WidePensPolygonsAndShapesAcrossTheTarget) {
    struct Case {
        const char* what;
        void (*draw)(HDC, int far);
        RECT ink; // the painted box expected in the 100 x 80 target
    };
    const Case cases[] = {
        {"wide horizontal line",
         [](HDC dc, int far) {
             HPEN pen = ::CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
             HGDIOBJ old = ::SelectObject(dc, pen);
             ::MoveToEx(dc, -far, 10, nullptr);
             ::LineTo(dc, far, 10);
             ::SelectObject(dc, old);
             ::DeleteObject(pen);
         },
         {0, 8, 100, 13}},
        {"wide vertical line from far below",
         [](HDC dc, int far) {
             HPEN pen = ::CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
             HGDIOBJ old = ::SelectObject(dc, pen);
             ::MoveToEx(dc, 50, far, nullptr);
             ::LineTo(dc, 50, 30);
             ::SelectObject(dc, old);
             ::DeleteObject(pen);
         },
         {48, 28, 52, 80}},
        {"wide dotted frame of a far rectangle",
         [](HDC dc, int far) {
             HPEN pen = ::CreatePen(PS_SOLID, 7, RGB(0, 0, 0));
             HGDIOBJ old = ::SelectObject(dc, pen);
             ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
             ::Rectangle(dc, 20, 30, far, far);
             ::SelectObject(dc, old);
             ::DeleteObject(pen);
         },
         {17, 27, 100, 80}},
        {"polygon covering the target",
         [](HDC dc, int far) {
             ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
             ::SelectObject(dc, ::GetStockObject(NULL_PEN));
             const POINT tri[] = {{-far, -far}, {far, -far}, {0, far}};
             ::Polygon(dc, tri, 3);
         },
         {0, 0, 100, 80}},
        {"polygon outside the target",
         [](HDC dc, int far) {
             ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
             const POINT tri[] = {{-far, -far}, {-5, -far}, {-5, far}};
             ::Polygon(dc, tri, 3);
         },
         {0, 0, 0, 0}},
        {"rectangle of the whole range",
         [](HDC dc, int far) {
             ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
             ::Rectangle(dc, -far, -far, far, far);
         },
         {0, 0, 100, 80}},
        {"ellipse around the target",
         [](HDC dc, int far) {
             ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
             ::Ellipse(dc, -far, -far, far, far);
         },
         {0, 0, 100, 80}},
        {"text far to the right",
         [](HDC dc, int far) { ::TextOut(dc, far - 3, 10, "Q01 far away", 12); },
         {0, 0, 0, 0}},
        {"blit stretched from far away",
         [](HDC dc, int far) {
             HDC src = ::CreateCompatibleDC(dc);
             HBITMAP bmp = ::CreateCompatibleBitmap(dc, 4, 4);
             HGDIOBJ old = ::SelectObject(src, bmp);
             ::PatBlt(src, 0, 0, 4, 4, BLACKNESS);
             ::StretchBlt(dc, -far / 2, -far / 2, far, far, src, 0, 0, 4, 4, SRCCOPY);
             ::SelectObject(src, old);
             ::DeleteObject(bmp);
             ::DeleteDC(src);
         },
         {0, 0, 100, 80}},
    };
    for (const Case& c : cases) {
        MemoryDC far(100, 80), near(100, 80);
        c.draw(far, INT_MAX);
        c.draw(near, 3000);
        const RECT ink = platform::InkBounds(far.Surface(), kFarWhite);
        EXPECT_TRUE(gditest::SameRect(ink, c.ink)) << c.what << ": " << gditest::RectText(ink);
        const platform::SurfaceDifference diff = platform::CompareSurfaces(far.Surface(), near.Surface());
        EXPECT_TRUE(diff.Matches()) << c.what << ": " << diff.Describe();
    }
    // An ellipse whose top edge crosses the target: so flat there that its rows 40 to 79 are full.
    MemoryDC dc(100, 80);
    ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
    ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    ::Ellipse(dc, -2000000000, 40, 2000000000, 2000000040);
    EXPECT_TRUE(gditest::SameRect(platform::InkBounds(dc.Surface(), kFarWhite), RECT{0, 40, 100, 80}));
    EXPECT_EQ(platform::CountColor(dc.Surface(), kInk), 100 * 40);
}

// Regions moved past the int range keep what stays inside it, and sets of runs ending at INT_MAX combine
// correctly.
TEST(FarCoordinates, RegionsAtTheEndsOfTheIntRange) {
    platform::PixelRegion wide = platform::PixelRegion::FromRect(0, 0, INT_MAX, 10);
    platform::PixelRegion both = wide.Union(platform::PixelRegion::FromRect(-5, 5, 3, 20));
    EXPECT_TRUE(both.Contains(INT_MAX - 1, 0));
    EXPECT_TRUE(both.Contains(-5, 19));
    EXPECT_FALSE(both.Contains(4, 19));
    const RECT box = both.Bounds();
    EXPECT_TRUE(gditest::SameRect(box, RECT{-5, 0, INT_MAX, 20})) << gditest::RectText(box);
    platform::PixelRegion moved = both;
    moved.Offset(INT_MAX, -INT_MAX);
    // The rows of [0, INT_MAX) went past the end: only the runs from -5 stay, five pixels wide.
    EXPECT_TRUE(gditest::SameRect(moved.Bounds(), RECT{INT_MAX - 5, 5 - INT_MAX, INT_MAX, 20 - INT_MAX}))
        << gditest::RectText(moved.Bounds());
    moved.Offset(10, INT_MIN);
    EXPECT_TRUE(moved.IsEmpty());
    HRGN far = ::CreateEllipticRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(::PtInRegion(far, 0, 0), TRUE);
    ::DeleteObject(far);
}
