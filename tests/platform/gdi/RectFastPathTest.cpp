// The rasteriser's straight paths give the pixels of the general ones: a rectangle filled or framed without a
// region against the region of its pixels (fractional, empty, thin and far boxes, a clip of several pieces,
// an operation that reads the destination), a same-size blit with an operation against the operation done
// pixel by pixel, a wide pen's single segment filled straight away against the region of its pixels, and a
// vertical one-pixel line against the pixels of its walk, and a one-bit glyph mask, drawn a byte at a time,
// against its bits one by one.
#include "GdiTestSupport.h"

#include "platform/gdi/Raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

namespace {

using platform::Surface;
using namespace platform::raster;

Surface Busy(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.SetPixel(x, y,
                       0xFF000000u | static_cast<std::uint32_t>((x * 0x050301 + y * 0x010709) & 0xFFFFFF));
    return s;
}

Canvas CanvasOn(Surface& s, bool pieces) {
    Canvas c;
    c.surface = &s;
    c.ox = 3;
    c.oy = -2;
    if (pieces)
        c.SetClip(platform::PixelRegion::FromRect(5, 4, 40, 33)
                      .Union(platform::PixelRegion::FromRect(30, 30, 58, 47)));
    else
        c.SetClip(platform::PixelRegion::FromRect(0, 0, s.Width(), s.Height()));
    return c;
}

// Runs draw(fast, general, ink, limit) for every clip (whole, two pieces) and operation (copy, XOR) on two
// equal busy surfaces and expects them equal afterwards; what names the case follows a failure.
template <class Draw>
void ExpectSameOnEveryClipAndOperation(const Draw& draw, const std::string& what) {
    for (bool pieces : {false, true})
        for (int rop2 : {R2_COPYPEN, R2_XORPEN}) {
            Ink ink;
            ink.color = 0xFF3388CCu;
            ink.rop2 = rop2;
            Surface fast = Busy(64, 50), general = Busy(64, 50);
            const Canvas cf = CanvasOn(fast, pieces), cg = CanvasOn(general, pieces);
            draw(cf, cg, ink, cf.DeviceBounds());
            ASSERT_TRUE(fast == general) << what << " rop2 " << rop2 << (pieces ? " clipped" : "");
        }
}

} // namespace

TEST(RectFastPath, FillAndFrameGiveTheRegionsPixels) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coord(-8.0, 70.0);
    const double far = 1.5e9;
    const ConvexShape fixed[] = {
        {ConvexShape::Kind::Rect, 10, 10, 11, 30},          {ConvexShape::Kind::Rect, 10, 10, 12, 11},
        {ConvexShape::Kind::Rect, 10, 10, 10, 30},          {ConvexShape::Kind::Rect, 20, 20, 13, 40},
        {ConvexShape::Kind::Rect, -far, -far, far, far},    {ConvexShape::Kind::Rect, 9.5, 9.5, 30.5, 12.5},
        {ConvexShape::Kind::Rect, 9.49, 9.51, 30.5, 11.49},
    };
    std::vector<ConvexShape> shapes(std::begin(fixed), std::end(fixed));
    for (int i = 0; i < 200; ++i) {
        ConvexShape s;
        s.l = coord(random);
        s.t = coord(random);
        s.r = s.l + coord(random) / 2;
        s.b = s.t + coord(random) / 2;
        if (i % 2) {
            s.l = std::floor(s.l);
            s.t = std::floor(s.t);
            s.r = std::floor(s.r);
            s.b = std::floor(s.b);
        }
        shapes.push_back(s);
    }
    for (const ConvexShape& s : shapes) {
        std::ostringstream what;
        what << "box (" << s.l << "," << s.t << ")-(" << s.r << "," << s.b << ")";
        ExpectSameOnEveryClipAndOperation(
            [&](const Canvas& cf, const Canvas& cg, Ink ink, const RECT& limit) {
                FillShape(cf, ink, s, limit);
                platform::PixelRegion::Builder fill;
                AddShape(fill, s, limit);
                FillRegion(cg, ink, fill.Build());
                ink.color = 0xFF11AA22u;
                FrameShape(cf, ink, s, limit);
                platform::PixelRegion::Builder frame;
                AddShapeBorder(frame, s, limit);
                FillRegion(cg, ink, frame.Build());
            },
            what.str());
    }
}

TEST(RectFastPath, SameSizeBlitGivesTheStretchPathsPixels) {
    const Surface source = Busy(30, 20);
    for (std::uint8_t code : {0xCC, 0x88, 0xEE, 0x66, 0x22, 0xBB, 0x33})
        for (bool pieces : {false, true})
            for (const POINT at : {POINT{4, 5}, POINT{-10, -6}, POINT{40, 40}}) {
                Surface fast = Busy(64, 50), general = Busy(64, 50);
                BlitSource src;
                src.surface = &source;
                src.x = 2;
                src.y = 1;
                src.w = 30; // two columns and a row past the source's edge
                src.h = 20;
                const DWORD rop = static_cast<DWORD>(code) << 16;
                Blit(CanvasOn(fast, pieces), at.x, at.y, 30, 20, &src, nullptr, rop, COLORONCOLOR);
                // Pixel by pixel: a destination pixel in the clip whose source pixel exists takes the
                // operation.
                const Canvas cg = CanvasOn(general, pieces);
                for (int dy = 0; dy < 20; ++dy)
                    for (int dx = 0; dx < 30; ++dx) {
                        const long long px = at.x + dx, py = at.y + dy, sx = src.x + dx, sy = src.y + dy;
                        if (!cg.Visible(px, py) || sx >= source.Width() || sy >= source.Height())
                            continue;
                        const int gx = static_cast<int>(px + cg.ox), gy = static_cast<int>(py + cg.oy);
                        const std::uint32_t d = general.Pixel(gx, gy);
                        const std::uint32_t v =
                            Rop3(code, 0, source.Pixel(static_cast<int>(sx), static_cast<int>(sy)), d);
                        general.SetPixel(gx, gy, (v & 0xFFFFFFu) | 0xFF000000u);
                    }
                ASSERT_TRUE(fast == general) << "rop " << int(code) << " at " << at.x << "," << at.y;
            }
}

TEST(RectFastPath, WideSegmentGivesTheRegionsPixels) {
    struct Segment {
        double x0, y0, x1, y1, width;
    };
    const double far = 1.5e9;
    std::vector<Segment> segments = {
        {20, -5, 20, 60, 2},   {20, 10, 20, 40, 2},   {21, 40, 21, 10, 3},   {7, 3, 7, 3, 5},
        {5, 20, 60, 20, 2},    {60, 21, 5, 21, 4},    {30, -far, 30, far, 2}, {-far, 25, far, 25, 6},
        {10, 10, 50, 40, 2},   {33, 8, 33, 45, 9},    {33.5, 8, 33.5, 45, 2}, {12, 30.5, 12, 31.5, 7},
    };
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coord(-10, 75), width(2, 9);
    for (int i = 0; i < 150; ++i) {
        const double x0 = coord(random), y0 = coord(random);
        const double x1 = i % 3 != 2 ? x0 : coord(random); // most of them vertical
        const double y1 = coord(random);
        segments.push_back({x0, y0, x1, y1, (double)width(random)});
    }
    for (const Segment& g : segments) {
        std::ostringstream what;
        what << "segment (" << g.x0 << "," << g.y0 << ")-(" << g.x1 << "," << g.y1 << ") width " << g.width;
        ExpectSameOnEveryClipAndOperation(
            [&](const Canvas& cf, const Canvas& cg, const Ink& ink, const RECT& limit) {
                FillWideSegment(cf, ink, g.x0, g.y0, g.x1, g.y1, g.width, limit);
                platform::PixelRegion::Builder b;
                AddWideSegment(b, g.x0, g.y0, g.x1, g.y1, g.width, limit);
                FillRegion(cg, ink, b.Build());
            },
            what.str());
    }
}

TEST(RectFastPath, VerticalLineGivesThePixelsOfItsWalk) {
    // The walk of a vertical line: x0 in every row from y0 towards y1, the end pixel only when asked for.
    struct Line {
        long long x, y0, y1;
    };
    const long long far = 3000000000LL;
    const Line lines[] = {{10, 5, 30}, {10, 30, 5}, {0, -20, 70}, {63, 70, -20}, {20, 7, 7},
                          {20, 7, 8},  {20, 8, 7},  {-1, 0, 40}, {35, -far, far}, {36, far, -far}};
    for (bool pieces : {false, true})
        for (int rop2 : {R2_COPYPEN, R2_XORPEN})
            for (bool includeLast : {false, true})
                for (const Line& l : lines) {
                    Ink ink;
                    ink.color = 0xFF3388CCu;
                    ink.rop2 = rop2;
                    Surface fast = Busy(64, 50), walk = Busy(64, 50);
                    const Canvas cf = CanvasOn(fast, pieces), cw = CanvasOn(walk, pieces);
                    DashState dash;
                    CosmeticLine(cf, ink, nullptr, dash, l.x, l.y0, l.x, l.y1, includeLast);
                    const long long step = l.y1 >= l.y0 ? 1 : -1;
                    const long long last = includeLast ? l.y1 : l.y1 - step;
                    for (long long y = std::clamp<long long>(l.y0, -100, 100);; y += step) {
                        if ((step > 0 && y > std::min<long long>(last, 100)) ||
                            (step < 0 && y < std::max<long long>(last, -100)))
                            break;
                        PlotPixel(cw, ink, l.x, y);
                    }
                    ASSERT_TRUE(fast == walk) << "line x " << l.x << " from " << l.y0 << " to " << l.y1
                                              << (includeLast ? " with its end" : "") << " rop2 " << rop2
                                              << (pieces ? " clipped" : "");
                }
}

TEST(RectFastPath, OneBitMaskGivesThePixelsOfItsBits) {
    // 21 x 9 bits in rows of 4 bytes: empty bytes, full ones, single bits at both ends of a byte.
    const int width = 21, height = 9, pitch = 4;
    std::vector<std::uint8_t> bits(pitch * height);
    for (int j = 0; j < height; ++j)
        for (int k = 0; k < pitch; ++k)
            bits[j * pitch + k] = static_cast<std::uint8_t>(j % 3 == 0 ? 0 : (0x81 * (k + 1) ^ (j * 0x29)) & 0xFF);
    bits[4 * pitch + 1] = 0xFF;
    bits[5 * pitch + 2] = 0x80;
    bits[6 * pitch + 2] = 0x04; // the last bit of the row's 21
    const std::uint32_t color = 0xFF2040E0u;
    for (bool pieces : {false, true})
        for (const POINT at : {POINT{0, 0}, POINT{3, 4}, POINT{-5, -3}, POINT{50, 45}, POINT{27, 28}}) {
            Surface fast = Busy(64, 50), each = Busy(64, 50);
            const Canvas cf = CanvasOn(fast, pieces), ce = CanvasOn(each, pieces);
            DrawMask(cf, at.x, at.y, bits.data(), width, height, pitch, true, color);
            for (int j = 0; j < height; ++j)
                for (int i = 0; i < width; ++i)
                    if (bits[j * pitch + i / 8] & (0x80 >> (i % 8)) && ce.Visible(at.x + i, at.y + j))
                        each.SetPixel(at.x + i + ce.ox, at.y + j + ce.oy, color);
            ASSERT_TRUE(fast == each) << "mask at " << at.x << "," << at.y << (pieces ? " clipped" : "");
        }
}
