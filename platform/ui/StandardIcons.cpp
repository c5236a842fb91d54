// The standard icons, drawn with the GDI layer. Each picture is drawn four times its size on a canvas of a
// key colour and reduced to 32 x 32 pixels, each pixel the mean of its sixteen samples: a pixel the picture
// covers in part mixes the picture's colour with the dialog face the icon is shown on (the message box), so
// round edges show no steps; a pixel covered by less than an eighth stays transparent. The shapes are given
// in icon pixels (0-32) and made of polygons and ellipses only, so no font decides how a glyph looks.
#include "platform/ui/StandardIcons.h"

#include "platform/gdi/GdiObject.h"

#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <vector>

namespace platform::ui {
namespace {

constexpr int kSize = kStandardIconSize;
constexpr int kScale = 4;
constexpr int kCanvas = kSize * kScale;
// The canvas around the picture: a colour none of the pictures uses.
constexpr COLORREF kKey = RGB(255, 0, 255);

// Icon pixels to canvas pixels.
LONG C(double v) {
    return LONG(std::lround(v * kScale));
}
POINT P(double x, double y) {
    return {C(x), C(y)};
}

// Drawing on the canvas: fills of one colour at a time, outlined or not (widths in icon pixels).
class Painter {
public:
    explicit Painter(HDC hdc)
        : m_hdc(hdc), m_oldBrush(SelectObject(hdc, GetStockObject(NULL_BRUSH))),
          m_oldPen(SelectObject(hdc, GetStockObject(NULL_PEN))) {}
    ~Painter() {
        SelectObject(m_hdc, m_oldBrush);
        SelectObject(m_hdc, m_oldPen);
        Drop();
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void Use(COLORREF fill, COLORREF outline = 0, double width = 0) {
        HBRUSH brush = CreateSolidBrush(fill);
        HPEN pen = width > 0 ? CreatePen(PS_SOLID, int(C(width)), outline) : nullptr;
        SelectObject(m_hdc, brush);
        SelectObject(m_hdc, pen ? (HGDIOBJ)pen : GetStockObject(NULL_PEN));
        Drop();
        m_brush = brush;
        m_pen = pen;
    }
    void Ellipse(double cx, double cy, double r) {
        ::Ellipse(m_hdc, C(cx - r), C(cy - r), C(cx + r), C(cy + r));
    }
    void Polygon(const std::vector<POINT>& points) { ::Polygon(m_hdc, points.data(), int(points.size())); }
    void Bar(double left, double top, double right, double bottom) {
        Polygon({P(left, top), P(right, top), P(right, bottom), P(left, bottom)});
    }

private:
    void Drop() {
        if (m_brush)
            DeleteObject(m_brush);
        if (m_pen)
            DeleteObject(m_pen);
        m_brush = nullptr;
        m_pen = nullptr;
    }
    HDC m_hdc;
    HGDIOBJ m_oldBrush, m_oldPen;
    HBRUSH m_brush = nullptr;
    HPEN m_pen = nullptr;
};

// A bar from (x1, y1) to (x2, y2), halfWidth to either side of that line.
std::vector<POINT> Stroke(double x1, double y1, double x2, double y2, double halfWidth) {
    const double len = std::hypot(x2 - x1, y2 - y1);
    const double nx = -(y2 - y1) / len * halfWidth, ny = (x2 - x1) / len * halfWidth;
    return {P(x1 + nx, y1 + ny), P(x2 + nx, y2 + ny), P(x2 - nx, y2 - ny), P(x1 - nx, y1 - ny)};
}

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A disc with an outline, the ground of three of the pictures.
void Disc(Painter& p, COLORREF fill, COLORREF outline) {
    p.Use(fill, outline, 1.0);
    p.Ellipse(16, 16, 14.5);
}

// Stop: a white cross on a red disc.
void DrawStop(Painter& p) {
    Disc(p, RGB(212, 44, 44), RGB(140, 18, 18));
    p.Use(kWhite);
    p.Polygon(Stroke(10.5, 10.5, 21.5, 21.5, 1.9));
    p.Polygon(Stroke(21.5, 10.5, 10.5, 21.5, 1.9));
}

// Question: a white question mark on a blue disc. The hook is a ring from the left, over the top, down to the
// lower right, where the neck turns down into the stem; a dot below.
void DrawQuestion(Painter& p) {
    Disc(p, RGB(36, 104, 206), RGB(18, 62, 140));
    p.Use(kWhite);
    const double cx = 16, cy = 11.5, outer = 6.2, inner = 3.4;
    const double from = 200, to = -50; // degrees, counted from the right, upwards
    std::vector<POINT> hook;
    const int steps = 24;
    auto at = [&](double r, double deg) {
        const double a = deg * std::numbers::pi / 180;
        return P(cx + r * std::cos(a), cy - r * std::sin(a));
    };
    for (int i = 0; i <= steps; ++i)
        hook.push_back(at(outer, from + (to - from) * i / steps));
    // The neck and the stem.
    hook.push_back(P(17.4, 17.6));
    hook.push_back(P(17.4, 20.4));
    hook.push_back(P(14.6, 20.4));
    hook.push_back(P(14.6, 16.4));
    for (int i = steps; i >= 0; --i)
        hook.push_back(at(inner, from + (to - from) * i / steps));
    p.Polygon(hook);
    p.Ellipse(16, 24.2, 1.9);
}

// Exclamation: a dark exclamation mark on a yellow triangle.
void DrawExclamation(Painter& p) {
    p.Use(RGB(250, 200, 36), RGB(168, 116, 0), 1.0);
    p.Polygon({P(16, 2), P(30.5, 28.5), P(1.5, 28.5)});
    const COLORREF ink = RGB(28, 28, 28);
    p.Use(ink);
    p.Polygon({P(14.4, 10), P(17.6, 10), P(16.9, 20.2), P(15.1, 20.2)});
    p.Ellipse(16, 23.9, 1.8);
}

// Information: a white "i" on a blue disc: a dot, a stem with a nib at the upper left, a foot.
void DrawInformation(Painter& p) {
    Disc(p, RGB(36, 104, 206), RGB(18, 62, 140));
    p.Use(kWhite);
    p.Ellipse(16, 8.8, 2.2);
    p.Bar(14.2, 13, 17.8, 23.2);
    p.Bar(12.6, 13, 17.8, 14.8);
    p.Bar(12.4, 22.4, 19.6, 24.4);
}

HICON MakeIcon(void (*draw)(Painter&)) {
    HBITMAP canvas = platform::CreateBitmapFromSurface(Surface(kCanvas, kCanvas, PixelFromColor(kKey)));
    HDC hdc = CreateCompatibleDC(nullptr);
    if (!canvas || !hdc) {
        DeleteObject(canvas);
        DeleteDC(hdc);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(hdc, canvas);
    {
        Painter p(hdc);
        draw(p);
    }
    SelectObject(hdc, old);
    DeleteDC(hdc);
    std::shared_ptr<Surface> drawn = platform::GetBitmapSurface(canvas);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    Surface color(kSize, kSize, kOpaque);
    Surface mask(kSize, kSize, PixelFromColor(kWhite));
    for (int y = 0; y < kSize && drawn; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int covered = 0, r = 0, g = 0, b = 0;
            for (int j = 0; j < kScale; ++j) {
                for (int i = 0; i < kScale; ++i) {
                    const COLORREF c = ColorFromPixel(drawn->Pixel(x * kScale + i, y * kScale + j));
                    if (c == kKey)
                        continue;
                    ++covered;
                    r += GetRValue(c), g += GetGValue(c), b += GetBValue(c);
                }
            }
            constexpr int samples = kScale * kScale;
            if (covered * 8 < samples)
                continue;
            const int bare = samples - covered;
            r += bare * GetRValue(face), g += bare * GetGValue(face), b += bare * GetBValue(face);
            color.SetPixel(x, y,
                           PixelFromColor(RGB((r + samples / 2) / samples, (g + samples / 2) / samples,
                                              (b + samples / 2) / samples)));
            mask.SetPixel(x, y, PixelFromColor(0));
        }
    }
    DeleteObject(canvas);
    mask.SetMonochrome(true);
    HBITMAP hColor = platform::CreateBitmapFromSurface(color);
    HBITMAP hMask = platform::CreateBitmapFromSurface(mask);
    HICON icon = IconOfPictures(hColor, hMask);
    DeleteObject(hColor);
    DeleteObject(hMask);
    return icon;
}

} // namespace

HICON IconOfPictures(HBITMAP hColor, HBITMAP hMask) {
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = hColor;
    info.hbmMask = hMask;
    return CreateIconIndirect(&info);
}

HICON StandardIcon(UINT id) {
    void (*draw)(Painter&) = nullptr;
    switch (id) {
        case 32513: // IDI_HAND
            draw = DrawStop;
            break;
        case 32514: // IDI_QUESTION
            draw = DrawQuestion;
            break;
        case 32515: // IDI_EXCLAMATION
            draw = DrawExclamation;
            break;
        case 32516: // IDI_ASTERISK
            draw = DrawInformation;
            break;
        default:
            return nullptr;
    }
    static std::mutex* m = new std::mutex;
    static auto* made = new std::map<UINT, HICON>;
    std::lock_guard lock(*m);
    HICON& icon = (*made)[id];
    if (!icon)
        icon = MakeIcon(draw);
    return icon;
}

} // namespace platform::ui
