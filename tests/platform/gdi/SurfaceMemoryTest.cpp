// The surface census (live surfaces and their pixel bytes) through copies, moves, resets and bitmaps, and the
// pixel storage that maps large buffers and keeps the last one freed for the next repaint.
#include "GdiTestSupport.h"

#include "platform/gdi/RepaintSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

long long Bytes(int w, int h) {
    return static_cast<long long>(w) * h * 4;
}

} // namespace

TEST(SurfaceMemory, TheCensusFollowsEveryOwnerOfPixels) {
    const platform::SurfaceCensus start = platform::LiveSurfaces();
    auto delta = [&] {
        platform::SurfaceCensus now = platform::LiveSurfaces();
        return std::pair<long long, long long>(now.surfaces - start.surfaces,
                                               now.pixelBytes - start.pixelBytes);
    };
    {
        platform::Surface a(300, 200);
        EXPECT_EQ(delta(), std::make_pair(1LL, Bytes(300, 200)));
        platform::Surface b = a; // copy
        EXPECT_EQ(delta(), std::make_pair(2LL, 2 * Bytes(300, 200)));
        platform::Surface c = std::move(b); // the pixels change owner
        EXPECT_EQ(delta(), std::make_pair(3LL, 2 * Bytes(300, 200)));
        c.Reset(10, 10); // keeps its buffer
        c = platform::Surface(40, 30);
        EXPECT_EQ(delta(), std::make_pair(3LL, Bytes(300, 200) + Bytes(40, 30)));
        a = c; // copy assignment into a larger buffer keeps that buffer
        EXPECT_EQ(delta(), std::make_pair(3LL, Bytes(300, 200) + Bytes(40, 30)));
    }
    EXPECT_EQ(delta(), std::make_pair(0LL, 0LL));
    // A bitmap's pixels are counted while the bitmap exists (the memory DC's own 1x1 bitmap is permanent).
    HDC dc = ::CreateCompatibleDC(nullptr);
    const platform::SurfaceCensus withDc = platform::LiveSurfaces();
    HBITMAP bmp = ::CreateCompatibleBitmap(dc, 640, 480);
    EXPECT_EQ(platform::LiveSurfaces().pixelBytes - withDc.pixelBytes, Bytes(640, 480));
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
    EXPECT_EQ(platform::LiveSurfaces().surfaces, withDc.surfaces);
    EXPECT_EQ(platform::LiveSurfaces().pixelBytes, withDc.pixelBytes);
}

TEST(SurfaceMemory, TheLastLargeBufferFreedServesTheNextOfItsSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer build keeps every pixel buffer on the checked heap";
#endif
    platform::ReleaseSparePixelStorage();
    const std::size_t big = 1024 * 1024;
    void* a = platform::AllocatePixelStorage(big);
    static_cast<std::uint8_t*>(a)[big - 1] = 7;
    platform::FreePixelStorage(a, big);
    void* b = platform::AllocatePixelStorage(big);
    EXPECT_EQ(b, a) << "a repaint's back buffer of the same size takes no fresh pages";
    platform::FreePixelStorage(b, big);
    // Another size maps its own; small buffers come from the heap.
    void* c = platform::AllocatePixelStorage(2 * big);
    void* d = platform::AllocatePixelStorage(64);
    static_cast<std::uint8_t*>(c)[2 * big - 1] = 1;
    static_cast<std::uint8_t*>(d)[63] = 1;
    platform::FreePixelStorage(d, 64);
    platform::FreePixelStorage(c, 2 * big);
    platform::ReleaseSparePixelStorage();
    // From 2 MiB on, a buffer starts on a 2 MiB boundary and takes whole 2 MiB pages (the huge pages the
    // system may give): every byte up to the rounded size is its own, and a buffer of another size that rounds
    // the same reuses it.
    const std::size_t window = 1032u * 776u * 4u; // a main window's picture: 3.05 MiB
    auto* e = static_cast<std::uint8_t*>(platform::AllocatePixelStorage(window));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e) % (2 * big), 0u);
    e[0] = 1;
    e[4 * big - 1] = 2;
    platform::FreePixelStorage(e, window);
    void* f = platform::AllocatePixelStorage(window + 300000);
    EXPECT_EQ(f, e);
    platform::FreePixelStorage(f, window + 300000);
    platform::ReleaseSparePixelStorage();
}

// A transparent black surface over fresh pages is left unwritten (they read as zero); over any storage that
// held pixels before (the buffer kept from the last one freed, a reset within the old storage, a small buffer
// from the heap) every pixel is written. Each way must give only zero pixels.
TEST(SurfaceMemory, ATransparentSurfaceIsTransparentWhereverItsStorageCameFrom) {
    auto allZero = [](const platform::Surface& s) {
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (s.Pixel(x, y) != 0)
                    return false;
        return true;
    };
    const std::uint32_t colour = 0xFF123456u;
    { platform::Surface used(640, 480, colour); } // kept as the spare buffer
    platform::Surface fromSpare(640, 480, 0);
    EXPECT_TRUE(allZero(fromSpare)) << "the kept buffer, written over";
    platform::Surface fresh(700, 500, 0);
    EXPECT_TRUE(allZero(fresh)) << "fresh pages";
    fresh.Fill(colour);
    fresh.Reset(600, 400, 0);
    EXPECT_TRUE(allZero(fresh)) << "a reset within the old storage";
    fresh.Fill(colour);
    fresh.Reset(900, 700, 0);
    EXPECT_TRUE(allZero(fresh)) << "a reset to larger, fresh storage";
    platform::Surface small(20, 10, colour);
    small.Reset(16, 8, 0);
    EXPECT_TRUE(allZero(small)) << "a small buffer from the heap";
    platform::Surface opaque(800, 600);
    EXPECT_EQ(opaque.Pixel(799, 599), platform::kOpaque) << "other fills are always written";
}

// A back buffer's bitmap is a colour bitmap of its size like a compatible one, drawn on the same way; only
// its first pixels are not set (transparent black here); the calls that refuse a compatible bitmap refuse it.
TEST(SurfaceMemory, ABackBufferBitmapIsACompatibleBitmapLeftUncoloured) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = platform::CreateBackBufferBitmap(dc, 300, 200);
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    ASSERT_GT(::GetObject(bitmap, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, 300);
    EXPECT_EQ(bm.bmHeight, 200);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ASSERT_NE(old, nullptr);
    RECT all{0, 0, 300, 200};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(::GetPixel(dc, 299, 199), RGB(128, 128, 128));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    EXPECT_EQ(platform::CreateBackBufferBitmap(nullptr, 10, 10), nullptr);
    EXPECT_EQ(platform::CreateBackBufferBitmap(dc, -1, 10), nullptr);
    EXPECT_EQ(platform::CreateBackBufferBitmap(dc, 1 << 20, 1 << 20), nullptr);
    ::DeleteDC(dc);
}
