// A memory DC whose bitmap holds only part of its device space (platform::SetMemoryDcDeviceOrigin) gets, for
// every primitive, exactly the pixels the same part of a whole bitmap gets: the back buffer of a paint over
// an update area relies on it.
#include "GdiTestSupport.h"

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
