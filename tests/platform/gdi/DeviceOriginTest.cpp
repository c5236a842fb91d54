// A memory DC whose bitmap holds only part of its device space (platform::SetMemoryDcDeviceOrigin) gets, for
// every primitive, exactly the pixels the same part of a whole bitmap gets: the back buffer of a paint over
// an update area relies on it. A DC painting straight on another's pixels (platform::CreateDirectPaintDC)
// leaves what such a back buffer copied over would.
#include "GdiTestSupport.h"

#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/RepaintSupport.h"

#include <gtest/gtest.h>

namespace {

// Everything at once: wide and dotted lines, shapes with solid and hatched brushes, text, a stretched blit,
// a region fill, a clip of its own.
void DrawScene(HDC dc) {
    HPEN wide = ::CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    HPEN dots = ::CreatePen(PS_DOT, 1, RGB(0, 0, 160));
    HBRUSH hatch = ::CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, wide);
    ::MoveToEx(dc, 3, 5, nullptr);
    ::LineTo(dc, 187, 133);
    ::LineTo(dc, 40, 150);
    ::SelectObject(dc, dots);
    ::MoveToEx(dc, 0, 77, nullptr);
    ::LineTo(dc, 199, 61);
    HGDIOBJ oldBrush = ::SelectObject(dc, hatch);
    ::Ellipse(dc, 20, 30, 131, 97);
    ::RoundRect(dc, 90, 100, 170, 155, 17, 11);
    ::SelectObject(dc, ::GetStockObject(LTGRAY_BRUSH));
    ::Rectangle(dc, 150, 10, 190, 60);
    ::SetBkMode(dc, TRANSPARENT);
    ::TextOut(dc, 33, 111, "Part of a sheet", 15);
    HBITMAP pic = ::CreateCompatibleBitmap(dc, 9, 7);
    HDC src = ::CreateCompatibleDC(dc);
    HGDIOBJ oldPic = ::SelectObject(src, pic);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            ::SetPixel(src, x, y, RGB(x * 28, y * 36, 90));
    ::StretchBlt(dc, 120, 70, 61, 43, src, 0, 0, 9, 7, SRCAND);
    ::SelectObject(src, oldPic);
    ::DeleteDC(src);
    ::DeleteObject(pic);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(wide);
    ::DeleteObject(dots);
    ::DeleteObject(hatch);
}

} // namespace

TEST(MemoryDcDeviceOrigin, PartOfTheDeviceSpaceGetsThePixelsOfTheWhole) {
    gditest::MemoryDC whole(200, 160);
    DrawScene(whole);
    const RECT parts[] = {{0, 0, 200, 160}, {37, 21, 121, 98}, {150, 100, 200, 160}, {1, 59, 190, 63}};
    for (const RECT& r : parts) {
        gditest::MemoryDC part(r.right - r.left, r.bottom - r.top);
        ASSERT_TRUE(platform::SetMemoryDcDeviceOrigin(part, r.left, r.top));
        DrawScene(part);
        const platform::Surface expected =
            whole.Surface().Crop(r.left, r.top, r.right - r.left, r.bottom - r.top);
        const platform::SurfaceDifference d = platform::CompareSurfaces(part.Surface(), expected, 0);
        EXPECT_EQ(d.differingPixels, 0) << gditest::RectText(r) << ": " << d.Describe();
        RECT box{};
        ::GetClipBox(part, &box);
        EXPECT_TRUE(gditest::SameRect(box, r)) << "the clip box is the part: " << gditest::RectText(box);
        // A blit from the part takes its pixels by device coordinates.
        gditest::MemoryDC copy(200, 160, RGB(1, 2, 3));
        ::BitBlt(copy, r.left, r.top, r.right - r.left, r.bottom - r.top, part, r.left, r.top, SRCCOPY);
        EXPECT_EQ(copy.At(r.left, r.top), whole.At(r.left, r.top));
        EXPECT_EQ(copy.At(r.right - 1, r.bottom - 1), whole.At(r.right - 1, r.bottom - 1));
    }
    HDC screen = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_FALSE(platform::SetMemoryDcDeviceOrigin(screen, 5, 5)) << "memory DCs only";
    ::DeleteDC(screen);
}

// A DC painting straight on another DC's pixels (platform::CreateDirectPaintDC) leaves exactly what a back
// buffer painted over the same area and copied with SRCCOPY leaves: for memory and window targets, with the
// target's mapping offset, its own clip (none, a rectangle, a region with a hole) and attributes of its own
// that the painter must not inherit.
namespace {

// Covers the whole area first, as the painters that use it do, then draws the scene over it.
void PaintCovering(HDC dc, const RECT& area) {
    HBRUSH back = ::CreateSolidBrush(RGB(250, 248, 240));
    ::FillRect(dc, &area, back);
    ::DeleteObject(back);
    DrawScene(dc);
}

struct DirectCase {
    const char* name;
    bool window;      // a window's client DC (its client area offset on the surface) rather than a memory DC
    POINT viewport;   // the target's viewport origin
    POINT origin;     // the target's logical point where the painter's (0, 0) lies
    RECT area;        // the target's logical rectangle to paint
    int clip;         // 0 none, 1 a rectangle, 2 a rectangle with a hole
};

constexpr DirectCase kDirectCases[] = {
    {"memory, whole", false, {0, 0}, {0, 0}, {0, 0, 200, 160}, 0},
    {"memory, scrolled view", false, {-40, -25}, {40, 25}, {40, 25, 240, 185}, 0},
    {"memory, part, clip rectangle", false, {-40, -25}, {40, 25}, {70, 50, 200, 170}, 1},
    {"memory, clip with a hole", false, {0, 0}, {0, 0}, {0, 0, 200, 160}, 2},
    {"window, whole", true, {0, 0}, {0, 0}, {0, 0, 200, 160}, 0},
    {"window, scrolled, clip with a hole", true, {-13, -7}, {13, 7}, {20, 10, 213, 167}, 2},
    {"window, area past the surface", true, {5, 9}, {-5, -9}, {-30, -30, 400, 300}, 1},
};

// A target of 230 x 190 pixels filled with a colour the scene never draws; a window's client area starts at
// (12, 17) on its surface.
struct Target {
    explicit Target(bool window)
        : surface(std::make_shared<platform::Surface>(230, 190, 0xFF123456u)),
          drawTarget(surface, RECT{12, 17, 224, 185}), memory(230, 190, RGB(0x56, 0x34, 0x12)) {
        hdc = window ? platform::GetTargetDC(&drawTarget) : memory.hdc;
        isWindow = window;
    }
    ~Target() {
        if (isWindow)
            platform::ReleaseTargetDC(&drawTarget, hdc);
    }
    platform::Surface& Pixels() { return isWindow ? *surface : memory.Surface(); }

    std::shared_ptr<platform::Surface> surface;
    platform::SurfaceDrawTarget drawTarget;
    gditest::MemoryDC memory;
    HDC hdc = nullptr;
    bool isWindow = false;
};

void Prepare(HDC hdc, const DirectCase& c) {
    ::SetViewportOrgEx(hdc, c.viewport.x, c.viewport.y, nullptr);
    if (c.clip == 1) {
        HRGN r = ::CreateRectRgn(17, 23, 150, 121);
        ::SelectClipRgn(hdc, r);
        ::DeleteObject(r);
    } else if (c.clip == 2) {
        HRGN r = ::CreateRectRgn(5, 5, 190, 150);
        HRGN hole = ::CreateRectRgn(60, 40, 110, 90);
        ::CombineRgn(r, r, hole, RGN_DIFF);
        ::SelectClipRgn(hdc, r);
        ::DeleteObject(r);
        ::DeleteObject(hole);
    }
    // Attributes of the target's own that a painter starting on a new DC never sees.
    ::SetROP2(hdc, R2_XORPEN);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, RGB(255, 0, 255));
    ::SelectObject(hdc, ::GetStockObject(WHITE_PEN));
    ::SelectObject(hdc, ::GetStockObject(BLACK_BRUSH));
}

} // namespace

TEST(DirectPaintDC, LeavesThePixelsOfABackBufferCopiedOver) {
    for (const DirectCase& c : kDirectCases) {
        SCOPED_TRACE(c.name);
        const RECT part{c.area.left - c.origin.x, c.area.top - c.origin.y, c.area.right - c.origin.x,
                        c.area.bottom - c.origin.y};
        Target copied(c.window);
        Prepare(copied.hdc, c);
        {
            gditest::MemoryDC buffer(part.right - part.left, part.bottom - part.top);
            ASSERT_TRUE(platform::SetMemoryDcDeviceOrigin(buffer, part.left, part.top));
            PaintCovering(buffer, part);
            ::BitBlt(copied.hdc, c.area.left, c.area.top, part.right - part.left, part.bottom - part.top, buffer,
                     part.left, part.top, SRCCOPY);
        }
        Target direct(c.window);
        Prepare(direct.hdc, c);
        HDC dc = platform::CreateDirectPaintDC(direct.hdc, c.origin, c.area);
        ASSERT_NE(dc, nullptr);
        PaintCovering(dc, part);
        ::DeleteDC(dc);
        const platform::SurfaceDifference d = platform::CompareSurfaces(direct.Pixels(), copied.Pixels(), 0);
        EXPECT_EQ(d.differingPixels, 0) << d.Describe();
        EXPECT_TRUE(direct.Pixels() == copied.Pixels()) << "alpha differs";
        // The target keeps its own attributes.
        EXPECT_EQ(::GetROP2(direct.hdc), R2_XORPEN);
        EXPECT_EQ(::GetBkMode(direct.hdc), TRANSPARENT);
    }
}

TEST(DirectPaintDC, RefusedWhereOnlyACopyGivesTheRightPixels) {
    const RECT area{0, 0, 50, 50};
    gditest::MemoryDC scaled(100, 100);
    ::SetMapMode(scaled, MM_LOMETRIC);
    EXPECT_EQ(platform::CreateDirectPaintDC(scaled, POINT{0, 0}, area), nullptr) << "a scaled mapping";

    HDC mono = ::CreateCompatibleDC(nullptr);
    HBITMAP monoBits = ::CreateBitmap(64, 64, 1, 1, nullptr);
    HGDIOBJ old = ::SelectObject(mono, monoBits);
    EXPECT_EQ(platform::CreateDirectPaintDC(mono, POINT{0, 0}, area), nullptr) << "a monochrome bitmap";
    ::SelectObject(mono, old);
    ::DeleteObject(monoBits);
    ::DeleteDC(mono);

    HDC bare = ::CreateCompatibleDC(nullptr);
    EXPECT_EQ(platform::CreateDirectPaintDC(bare, POINT{0, 0}, area), nullptr) << "no bitmap selected";
    ::DeleteDC(bare);

    // A DC whose calls are observed gets its copy, so that the calls it records stay the same.
    struct Quiet : platform::IDcObserver {
        void OnDcCall(const platform::DcCall&) override {}
    } observer;
    gditest::MemoryDC observed(100, 100);
    platform::SetDcObserver(observed, &observer);
    EXPECT_EQ(platform::CreateDirectPaintDC(observed, POINT{0, 0}, area), nullptr) << "an observed DC";
    platform::SetDcObserver(observed, nullptr);
    HDC dc = platform::CreateDirectPaintDC(observed, POINT{0, 0}, area);
    EXPECT_NE(dc, nullptr);
    ::DeleteDC(dc);
}
