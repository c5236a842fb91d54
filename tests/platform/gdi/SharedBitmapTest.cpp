// Shared resource bitmaps: StretchBlt from one (through its kept scaled pictures) gives exactly the pixels of
// StretchBlt from the same resource loaded with LoadBitmap, for every size, source rectangle, stretch mode,
// raster operation, clip and destination kind, alpha included (a mostly white symbol onto pixels not yet
// opaque, which every blit makes opaque); the bitmap is decoded once, is never changed by drawing, SetDIBits,
// SetBitmapBits or DeleteObject, and LoadBitmap still hands out a bitmap of the caller's own.
#include "GdiTestSupport.h"

#include "platform/os/Resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr UINT kColourId = 301; // 8-bit, 48 x 40, a pattern of many colours
constexpr UINT kMonoId = 302;   // 1-bit black and white, 16 x 16
constexpr UINT kSymbolId = 303; // 8-bit, 40 x 30, mostly white: a frame, a few coloured and near-white pixels

// A bottom-up DIB of w x h at nBits a pixel: its header, a colour table of 2^nBits entries and rows of nStride
// bytes, all zero but the header.
std::vector<std::uint8_t> BlankDib(int w, int h, int nBits, int nStride) {
    std::vector<std::uint8_t> dib(40 + (4 << nBits) + nStride * h, 0);
    BITMAPINFOHEADER hd{};
    hd.biSize = 40;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = static_cast<WORD>(nBits);
    std::memcpy(dib.data(), &hd, 40);
    return dib;
}

std::vector<std::uint8_t> ColourDib() {
    const int w = 48, h = 40, stride = 48;
    std::vector<std::uint8_t> dib = BlankDib(w, h, 8, stride);
    for (int i = 0; i < 256; ++i) {
        dib[40 + 4 * i] = static_cast<std::uint8_t>(i * 37);
        dib[40 + 4 * i + 1] = static_cast<std::uint8_t>(255 - i);
        dib[40 + 4 * i + 2] = static_cast<std::uint8_t>(i * 11 + 3);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dib[40 + 1024 + y * stride + x] = static_cast<std::uint8_t>((x * 7 + y * 13 + x * y) % 256);
    return dib;
}

std::vector<std::uint8_t> SymbolDib() {
    const int w = 40, h = 30, stride = 40;
    std::vector<std::uint8_t> dib = BlankDib(w, h, 8, stride);
    const std::uint8_t palette[4][3] = {{255, 255, 255}, {0, 0, 0}, {200, 40, 90}, {255, 254, 255}};
    for (int i = 0; i < 4; ++i)
        std::memcpy(&dib[40 + 4 * i], palette[i], 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t& p = dib[40 + 1024 + y * stride + x];
            if ((y == 3 || y == 26) && x >= 4 && x < 36)
                p = 1;
            if ((x == 4 || x == 35) && y >= 3 && y <= 26)
                p = 1;
            if (y == 14 && x >= 30)
                p = 2; // to the right edge
            if (y == 9 && x % 6 == 0)
                p = 3;
        }
    return dib;
}

std::vector<std::uint8_t> MonoDib() {
    std::vector<std::uint8_t> dib = BlankDib(16, 16, 1, 4);
    dib[44] = dib[45] = dib[46] = 0xFF; // entry 1 white
    for (int y = 0; y < 16; ++y) {
        dib[48 + 4 * y] = static_cast<std::uint8_t>(0xA5 ^ y);
        dib[48 + 4 * y + 1] = static_cast<std::uint8_t>(0x3C + y);
    }
    return dib;
}

class SharedBitmaps : public testing::Test {
protected:
    void SetUp() override {
        platform::PackWriter writer;
        ASSERT_TRUE(writer.Add(platform::ResourceType::Bitmap, kColourId, ColourDib()));
        ASSERT_TRUE(writer.Add(platform::ResourceType::Bitmap, kMonoId, MonoDib()));
        ASSERT_TRUE(writer.Add(platform::ResourceType::Bitmap, kSymbolId, SymbolDib()));
        const std::string path = gditest::ArtefactDir() + "/shared-bitmaps.dll";
        std::filesystem::create_directories(gditest::ArtefactDir());
        std::vector<std::uint8_t> pack = writer.Build();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
        module = ::LoadLibrary(path.c_str());
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        platform::ReleaseSharedResourceBitmaps();
        platform::ResetResourceModules();
    }
    HINSTANCE module = nullptr;
};

// A destination with a busy background, so that every raster operation shows; seeThrough leaves some pixels
// not yet opaque (alpha 0 and 0x7F), which every drawing call makes opaque.
void Background(gditest::MemoryDC& dc, bool seeThrough) {
    platform::Surface& s = dc.Surface();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const std::uint32_t alpha = !seeThrough || (x + 2 * y) % 3 ? 0xFF000000u : y % 2 ? 0u : 0x7F000000u;
            s.SetPixel(x, y, alpha | static_cast<std::uint32_t>((x * 0x010203 + y * 0x030107) & 0xFFFFFF));
        }
}

struct Case {
    const char* what;
    UINT id;
    int x, y, cx, cy;   // destination
    int sx, sy, sw, sh; // source
    int mode;
    DWORD rop;
    bool clip;
    bool monoDest;
    bool seeThrough = false;
};

// Draws the case from `bitmap` onto a fresh destination and gives its pixels.
platform::Surface Draw(const Case& c, HBITMAP bitmap) {
    gditest::MemoryDC dst(120, 100);
    if (c.monoDest) {
        HBITMAP mono = ::CreateBitmap(120, 100, 1, 1, nullptr);
        ::SelectObject(dst, mono);
        ::DeleteObject(dst.bitmap);
        dst.bitmap = mono;
        ::PatBlt(dst, 0, 0, 120, 100, WHITENESS);
        ::PatBlt(dst, 10, 10, 50, 50, BLACKNESS);
    } else {
        Background(dst, c.seeThrough);
    }
    if (c.clip) {
        HRGN rgn = ::CreateRectRgn(13, 7, 61, 52);
        HRGN other = ::CreateRectRgn(70, 60, 90, 95);
        ::CombineRgn(rgn, rgn, other, RGN_OR);
        ::SelectClipRgn(dst, rgn);
        ::DeleteObject(rgn);
        ::DeleteObject(other);
    }
    ::SetStretchBltMode(dst, c.mode);
    ::SetTextColor(dst, RGB(200, 10, 30));
    ::SetBkColor(dst, RGB(5, 250, 90));
    HBRUSH brush = ::CreateSolidBrush(RGB(0x35, 0x9A, 0xC1));
    HGDIOBJ oldBrush = ::SelectObject(dst, brush);
    HDC src = ::CreateCompatibleDC(dst);
    HGDIOBJ old = ::SelectObject(src, bitmap);
    ::StretchBlt(dst, c.x, c.y, c.cx, c.cy, src, c.sx, c.sy, c.sw, c.sh, c.rop);
    ::SelectObject(src, old);
    ::DeleteDC(src);
    ::SelectObject(dst, oldBrush);
    ::DeleteObject(brush);
    return dst.Surface();
}

} // namespace

TEST_F(SharedBitmaps, StretchingGivesThePixelsOfALoadedBitmap) {
    const Case cases[] = {
        {"same size", kColourId, 5, 6, 48, 40, 0, 0, 48, 40, BLACKONWHITE, SRCAND, false, false},
        {"shrunk to 0.8", kColourId, 5, 6, 38, 32, 0, 0, 48, 40, BLACKONWHITE, SRCAND, false, false},
        {"grown to 1.5", kColourId, 3, 1, 72, 60, 0, 0, 48, 40, BLACKONWHITE, SRCAND, false, false},
        {"shrunk across, grown down", kColourId, 0, 0, 30, 70, 0, 0, 48, 40, BLACKONWHITE, SRCCOPY, false,
         false},
        {"part of the source", kColourId, 9, 9, 50, 20, 4, 6, 40, 30, BLACKONWHITE, SRCAND, false, false},
        {"source beyond the bitmap", kColourId, 9, 9, 50, 50, 10, 10, 60, 60, BLACKONWHITE, SRCAND, false,
         false},
        {"half off the destination", kColourId, -20, 70, 60, 50, 0, 0, 48, 40, BLACKONWHITE, SRCAND, false,
         false},
        {"mirrored", kColourId, 80, 5, -40, 33, 0, 0, 48, 40, BLACKONWHITE, SRCAND, false, false},
        {"colour on colour", kColourId, 5, 6, 38, 32, 0, 0, 48, 40, COLORONCOLOR, SRCAND, false, false},
        {"halftone", kColourId, 5, 6, 38, 32, 0, 0, 48, 40, HALFTONE, SRCCOPY, false, false},
        {"white on black", kColourId, 5, 6, 29, 23, 0, 0, 48, 40, WHITEONBLACK, SRCPAINT, false, false},
        {"invert", kColourId, 5, 6, 60, 30, 0, 0, 48, 40, BLACKONWHITE, SRCINVERT, false, false},
        {"with the brush", kColourId, 5, 6, 38, 32, 0, 0, 48, 40, BLACKONWHITE, MERGECOPY, false, false},
        {"clipped", kColourId, 2, 3, 100, 90, 0, 0, 48, 40, BLACKONWHITE, SRCAND, true, false},
        {"monochrome destination", kColourId, 5, 6, 38, 32, 0, 0, 48, 40, BLACKONWHITE, SRCCOPY, false, true},
        {"monochrome source", kMonoId, 5, 6, 13, 13, 0, 0, 16, 16, BLACKONWHITE, SRCAND, false, false},
        {"symbol, same size", kSymbolId, 5, 6, 40, 30, 0, 0, 40, 30, BLACKONWHITE, SRCAND, false, false, true},
        {"symbol, shrunk to 0.8", kSymbolId, 5, 6, 32, 24, 0, 0, 40, 30, BLACKONWHITE, SRCAND, false, false,
         true},
        {"symbol, grown to 1.5, clipped", kSymbolId, 3, 1, 60, 45, 0, 0, 40, 30, BLACKONWHITE, SRCAND, true,
         false, true},
        {"symbol, part, half off", kSymbolId, -9, 80, 30, 25, 6, 2, 30, 25, BLACKONWHITE, SRCAND, false, false,
         true},
        {"symbol, same size, clipped", kSymbolId, 30, 40, 40, 30, 0, 0, 40, 30, BLACKONWHITE, SRCAND, true,
         false, true},
        {"symbol, copied", kSymbolId, 5, 6, 32, 24, 0, 0, 40, 30, BLACKONWHITE, SRCCOPY, false, false, true},
    };
    for (const Case& c : cases) {
        CBitmap own;
        ASSERT_TRUE(own.Attach(::LoadBitmap(module, MAKEINTRESOURCE(c.id))));
        const platform::Surface expected = Draw(c, static_cast<HBITMAP>(own.m_hObject));
        HBITMAP shared = platform::SharedResourceBitmap(module, c.id);
        ASSERT_NE(shared, nullptr);
        // The first draw makes the scaled picture, the second takes it.
        for (int round = 0; round < 2; ++round) {
            const platform::Surface drawn = Draw(c, shared);
            const platform::SurfaceDifference d = platform::CompareSurfaces(drawn, expected, 0);
            EXPECT_EQ(d.differingPixels, 0) << c.what << ", round " << round << ": " << d.Describe();
            EXPECT_TRUE(drawn == expected) << c.what << ", round " << round << ": alpha differs";
        }
    }
}

TEST_F(SharedBitmaps, DecodedOnceAndNeverChanged) {
    const long long decodedBefore = platform::SharedResourceBitmaps().decoded;
    HBITMAP a = platform::SharedResourceBitmap(module, kColourId);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(platform::SharedResourceBitmap(module, kColourId), a) << "one bitmap for every caller";
    EXPECT_EQ(platform::SharedResourceBitmaps().decoded, decodedBefore + 1);
    EXPECT_EQ(platform::SharedResourceBitmap(module, 999), nullptr) << "no such resource";
    const platform::Surface before = *platform::GetBitmapSurface(a);

    // Drawing into it, writing bits into it and deleting it leave it as it was.
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, a);
    ::PatBlt(dc, 0, 0, 48, 40, BLACKNESS);
    ::SetPixel(dc, 3, 3, RGB(255, 0, 0));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    std::vector<std::uint8_t> zeros(48 * 40 * 4, 0);
    EXPECT_EQ(::SetBitmapBits(a, static_cast<DWORD>(zeros.size()), zeros.data()), 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = 48;
    info.bmiHeader.biHeight = 40;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    EXPECT_EQ(::SetDIBits(nullptr, a, 0, 40, zeros.data(), &info, DIB_RGB_COLORS), 0);
    EXPECT_TRUE(::DeleteObject(a));
    EXPECT_NE(::GetObjectType(a), 0u) << "still there";
    EXPECT_TRUE(*platform::GetBitmapSurface(a) == before);

    // LoadBitmap still gives a bitmap of the caller's own, which drawing changes.
    CBitmap own;
    ASSERT_TRUE(own.Attach(::LoadBitmap(module, MAKEINTRESOURCE(kColourId))));
    EXPECT_NE(static_cast<HBITMAP>(own.m_hObject), a);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap* oldOwn = mem.SelectObject(&own);
    mem.PatBlt(0, 0, 48, 40, BLACKNESS);
    mem.SelectObject(oldOwn);
    EXPECT_EQ(platform::GetBitmapSurface(static_cast<HBITMAP>(own.m_hObject))->GetColor(10, 10),
              RGB(0, 0, 0));
    EXPECT_TRUE(*platform::GetBitmapSurface(a) == before);

    platform::ReleaseSharedResourceBitmaps();
    EXPECT_EQ(::GetObjectType(a), 0u) << "released";
    EXPECT_EQ(platform::SharedResourceBitmaps().kept, 0);
}
