// Far coordinates: every drawing call clips to its target before it steps over pixels, so a coordinate
// anywhere in the int range neither hangs nor overflows, and what lies inside the target is drawn exactly as
// before. The picture test draws a catalogue of lines, shapes, text and blits (many of them crossing the
// target's edges) and compares it with the golden picture kept in the source tree.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

using gditest::MemoryDC;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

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
