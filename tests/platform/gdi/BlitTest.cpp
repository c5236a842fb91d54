// Blits and bitmaps: stretched symbols, the SRCAND transparency of white, DIB decoding at every depth and row
// order, the bottom-row origin of a bottom-up DIB's source rectangle, refusal of malformed DIBs, DIB
// sections, shrinking modes and memory DCs.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using gditest::MemoryDC;

namespace {

// A 48x48 symbol like the block pictures: white, a black frame at the edges and a blue diagonal.
void DrawSymbol(MemoryDC& symbol) {
    // The frame loop runs after the diagonal, so the corner pixels (0,0) and (47,47) end up black
    // rather than blue.
    symbol.Fill(RGB(255, 255, 255));
    for (int i = 0; i < 48; ++i)
        ::SetPixel(symbol, i, i, RGB(0, 0, 255));
    // Each pass sets one pixel on each of the four edges, so after 48 passes rows 0 and 47 and
    // columns 0 and 47 are fully black.
    for (int i = 0; i < 48; ++i) {
        ::SetPixel(symbol, i, 0, RGB(0, 0, 0));
        ::SetPixel(symbol, i, 47, RGB(0, 0, 0));
        ::SetPixel(symbol, 0, i, RGB(0, 0, 0));
        ::SetPixel(symbol, 47, i, RGB(0, 0, 0));
    }
}

} // namespace

TEST(Blit, StretchedSymbolCoversExactlyTheZoomedSquare) {
    MemoryDC symbol(48, 48);
    DrawSymbol(symbol);
    const float zoom = 1.5f;
    // 1.5f * 60 is exactly 90.0f, so the truncating cast gives 90. The assert pins the square used
    // below to x 10..99 and y 20..109.
    const int size = static_cast<int>(zoom * 60);
    ASSERT_EQ(size, 90);

    MemoryDC sheet(200, 200);
    ::SetStretchBltMode(sheet, COLORONCOLOR);
    // COLORONCOLOR drops or repeats whole rows and columns instead of blending them, so every
    // destination pixel is an exact source colour and the edge checks can test for equality.
    ASSERT_TRUE(::StretchBlt(sheet, 10, 20, size, size, symbol, 0, 0, 48, 48, SRCAND));
    // The frame reaches every edge of the square and nothing lies outside it.
    RECT ink = platform::InkBounds(sheet.Surface(), RGB(255, 255, 255));
    // The bounds are exclusive on the right and bottom: 10 + 90 = 100 and 20 + 90 = 110.
    EXPECT_TRUE(gditest::SameRect(ink, RECT{10, 20, 100, 110})) << gditest::RectText(ink);
    // The last covered row is 20 + 89 = 109 and the last covered column is 10 + 89 = 99. Each edge
    // must be frame black along its whole length.
    for (int i = 0; i < size; ++i) {
        EXPECT_EQ(sheet.At(10 + i, 20), RGB(0, 0, 0));
        EXPECT_EQ(sheet.At(10 + i, 109), RGB(0, 0, 0));
        EXPECT_EQ(sheet.At(10, 20 + i), RGB(0, 0, 0));
        EXPECT_EQ(sheet.At(99, 20 + i), RGB(0, 0, 0));
    }
    // SRCAND over white gives the symbol itself: the same as a plain copy.
    MemoryDC copy(200, 200);
    ::SetStretchBltMode(copy, COLORONCOLOR);
    ::StretchBlt(copy, 10, 20, size, size, symbol, 0, 0, 48, 48, SRCCOPY);
    // White AND any colour is that colour, so over a white sheet SRCAND must give the same surface
    // as SRCCOPY.
    EXPECT_TRUE(platform::CompareSurfaces(sheet.Surface(), copy.Surface()).Matches());
    // Each source column becomes one or two destination columns, in order.
    std::vector<int> width(48, 0);
    for (int x = 0; x < size; ++x) {
        // Maps the centre of destination column x back to a source column by truncation. For x = 0
        // this is 48/180 = 0, and for x = 89 it is 8592/180 = 47.
        int src = (2 * x + 1) * 48 / (2 * size);
        ++width[static_cast<std::size_t>(src)];
    }
    // 90 columns over 48 sources averages 1.875 per source. A 0 would mean a skipped source column
    // and a 3 an over-wide one.
    for (int w : width)
        EXPECT_TRUE(w == 1 || w == 2);
    // Saves the stretched sheet under the artefact directory with the name given.
    platform::SaveArtefact(sheet.Surface(), gditest::ArtefactDir(), "stretched-symbol");
}

TEST(Blit, SrcAndLeavesTheBackgroundUnderWhite) {
    MemoryDC symbol(48, 48);
    DrawSymbol(symbol);
    // The sheet starts in the background colour. The blit stretches 48 to 60, a factor of 1.25,
    // with the DC's default stretch mode.
    MemoryDC sheet(100, 100, RGB(200, 230, 160));
    ::StretchBlt(sheet, 0, 0, 60, 60, symbol, 0, 0, 48, 48, SRCAND);
    // (30,10) scales back to source (24,8), which lies inside the frame and off the diagonal, so
    // it is white.
    EXPECT_EQ(sheet.At(30, 10), RGB(200, 230, 160)) << "white of the symbol is transparent";
    EXPECT_EQ(sheet.At(0, 0), RGB(0, 0, 0));
    // (30,30) scales back to source (24,24), on the diagonal: (0,0,255) AND (200,230,160) gives
    // (0,0,160).
    EXPECT_EQ(sheet.At(30, 30), RGB(0, 0, 160)) << "blue AND the background";
}

TEST(Blit, ShrinkingModes) {
    // One black column in a white 10-wide source, shrunk to 5: the AND mode keeps it, the OR mode loses it.
    MemoryDC src(10, 4);
    // Column 3 is the only non-white column.
    for (int y = 0; y < 4; ++y)
        ::SetPixel(src, 3, y, RGB(0, 0, 0));
    struct Case {
        int mode;
        bool keepsBlack;
    };
    // BLACKONWHITE ANDs merged pixels so black survives, WHITEONBLACK ORs them so white wins, and
    // HALFTONE averages them, so it gives no pure black either.
    for (Case c : {Case{BLACKONWHITE, true}, Case{WHITEONBLACK, false}, Case{HALFTONE, false}}) {
        MemoryDC dst(5, 4);
        ::SetStretchBltMode(dst, c.mode);
        ::StretchBlt(dst, 0, 0, 5, 4, src, 0, 0, 10, 4, SRCCOPY);
        // At a factor of two, destination column 1 merges source columns 2 and 3.
        EXPECT_EQ(dst.At(1, 0) == RGB(0, 0, 0), c.keepsBlack) << "mode " << c.mode;
    }
    MemoryDC half(5, 4);
    ::SetStretchBltMode(half, HALFTONE);
    ::StretchBlt(half, 0, 0, 5, 4, src, 0, 0, 10, 4, SRCCOPY);
    // HALFTONE averages white column 2 with black column 3: 255 / 2 truncates to 127 in each
    // channel.
    EXPECT_EQ(half.At(1, 0), RGB(127, 127, 127));
}

TEST(Blit, MirroringWithNegativeSizes) {
    MemoryDC src(3, 1);
    ::SetPixel(src, 0, 0, RGB(255, 0, 0));
    ::SetPixel(src, 2, 0, RGB(0, 0, 255));
    MemoryDC dst(3, 1);
    // A negative width runs left from the origin pixel, which is included.
    ::StretchBlt(dst, 2, 0, -3, 1, src, 0, 0, 3, 1, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(2, 0), RGB(255, 0, 0));
    MemoryDC again(3, 1);
    ::StretchBlt(again, 0, 0, 3, 1, src, 2, 0, -3, 1, SRCCOPY);
    EXPECT_TRUE(platform::CompareSurfaces(again.Surface(), dst.Surface()).Matches());
}

TEST(Blit, SourceOutsideItsBitmapLeavesTheDestination) {
    MemoryDC src(4, 4, RGB(255, 0, 0));
    MemoryDC dst(8, 8, RGB(0, 255, 0));
    ::BitBlt(dst, 0, 0, 8, 8, src, 2, 2, SRCCOPY);
    EXPECT_EQ(dst.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(2, 2), RGB(0, 255, 0));
}

TEST(Blit, NewMemoryDCHasAOneByOneBitmap) {
    CDC mem;
    // A memory DC made against the screen starts with a 1x1 bitmap selected, which the checks
    // below confirm.
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    BITMAP bm{};
    CBitmap* current = mem.GetCurrentBitmap();
    ASSERT_NE(current, nullptr);
    ASSERT_GT(current->GetBitmap(&bm), 0);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    // Drawing on it is harmless and blitting from it copies at most that one pixel.
    mem.Rectangle(0, 0, 50, 50);
    MemoryDC dst(4, 4, RGB(0, 255, 0));
    ::BitBlt(dst, 0, 0, 4, 4, mem.GetSafeHdc(), 0, 0, SRCCOPY);
    // (3,3) lies beyond the single source pixel, so it keeps the destination's green.
    EXPECT_EQ(dst.At(3, 3), RGB(0, 255, 0));
}

TEST(Blit, CompatibleBitmapIsColourAndSelectionReturnsThePrevious) {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap a, b;
    ASSERT_TRUE(a.CreateCompatibleBitmap(&mem, 10, 8));
    ASSERT_TRUE(b.CreateCompatibleBitmap(&mem, 3, 3));
    // SelectObject returns the previously selected bitmap. first is the DC's initial one, and it
    // is put back after a and b have been swapped.
    CBitmap* first = mem.SelectObject(&a);
    EXPECT_EQ(mem.SelectObject(&b), &a);
    EXPECT_EQ(mem.SelectObject(first), &b);
    BITMAP bm{};
    a.GetBitmap(&bm);
    // The compatible bitmap reports 32 bits per pixel with the requested size.
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 10);
    EXPECT_EQ(bm.bmHeight, 8);
    // A bitmap selected in one memory DC cannot go into another at the same time.
    CDC other;
    other.CreateCompatibleDC(nullptr);
    mem.SelectObject(&a);
    // While a is still selected in mem, selecting it into other fails and returns null.
    EXPECT_EQ(other.SelectObject(&a), nullptr);
    mem.SelectObject(first);
    // Once mem has its first bitmap back, a is free and the selection into other succeeds.
    EXPECT_NE(other.SelectObject(&a), nullptr);
}

namespace {

// Builds a DIB of the given depth holding colour(x, y), with a colour table for the paletted depths.
struct TestDib {
    std::vector<std::uint8_t> info; // BITMAPINFOHEADER + colour table
    std::vector<std::uint8_t> bits;
    // Views the byte buffer as a BITMAPINFO. The pointer stays valid only while info is not
    // resized.
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

// Colour table for the 4- and 8-bit DIBs. Expected reads the same entries to predict the decoded
// colour.
const COLORREF kPalette[16] = {
    RGB(0, 0, 0),       RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(0, 0, 255),
    RGB(255, 255, 0),   RGB(0, 255, 255),   RGB(255, 0, 255),   RGB(128, 128, 128),
    RGB(10, 20, 30),    RGB(40, 50, 60),    RGB(70, 80, 90),    RGB(100, 110, 120),
    RGB(130, 140, 150), RGB(160, 170, 180), RGB(190, 200, 210), RGB(255, 255, 255)};

// The index varies with both x and y, so swapped rows or columns show up. For example, (2,1) with
// 16 colours gives (6 + 5) % 16 = 11.
int IndexAt(int x, int y, int colours) {
    return (x * 3 + y * 5) % colours;
}
// Every channel differs from pixel to pixel, and blue is kept to a byte by the mask. For example,
// (1,2) gives RGB(43, 107, 26).
COLORREF TrueColourAt(int x, int y) {
    return RGB(x * 40 + 3, y * 50 + 7, (x * y * 13) & 0xFF);
}

TestDib MakeDib(int bpp, int w, int h, bool topDown) {
    TestDib d;
    // 1-bit DIBs get 2 table entries, 4-bit 16, and 8-bit also only 16. The 24- and 32-bit depths
    // have no table.
    const int colours = bpp == 1 ? 2 : bpp == 4 ? 16 : bpp == 8 ? 16 : 0;
    d.info.resize(40 + 4 * colours);
    BITMAPINFOHEADER hdr{};
    hdr.biSize = 40;
    hdr.biWidth = w;
    // A negative height marks a top-down DIB, whose first row in memory is the top one.
    hdr.biHeight = topDown ? -h : h;
    hdr.biPlanes = 1;
    hdr.biBitCount = static_cast<WORD>(bpp);
    hdr.biCompression = BI_RGB;
    // A biClrUsed of 0 means the full table for the depth. The 8-bit DIB must declare 16 because
    // only 16 of its 256 possible entries are stored.
    hdr.biClrUsed = bpp == 8 ? 16 : 0;
    std::memcpy(d.info.data(), &hdr, 40);
    for (int i = 0; i < colours; ++i) {
        // In the 1-bit table, index 0 is yellow and index 1 is blue.
        COLORREF c = bpp == 1 ? (i ? RGB(0, 0, 255) : RGB(255, 255, 0)) : kPalette[i];
        // Table entries are RGBQUADs, stored in the order blue, green, red, then a reserved byte
        // that stays zero from resize.
        d.info[40 + 4 * i] = GetBValue(c);
        d.info[40 + 4 * i + 1] = GetGValue(c);
        d.info[40 + 4 * i + 2] = GetRValue(c);
    }
    // Rows are padded to whole 32-bit words. For w = 5 this gives 4 bytes at 1 bit, 4 at 4 bits, 8
    // at 8 bits, 16 at 24 bits and 20 at 32 bits.
    const std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
    d.bits.assign(stride * h, 0);
    for (int y = 0; y < h; ++y) {
        // A bottom-up DIB stores the last picture row first, so picture row y lives at memory row
        // h - 1 - y.
        std::uint8_t* row = d.bits.data() + stride * static_cast<std::size_t>(topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
                case 1:
                    if (IndexAt(x, y, 2))
                        row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                    break;
                case 4:
                    // The high nibble holds the even (left) pixel and the low nibble the odd one.
                    row[x / 2] |= static_cast<std::uint8_t>(IndexAt(x, y, 16) << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    row[x] = static_cast<std::uint8_t>(IndexAt(x, y, 16));
                    break;
                case 24:
                case 32: {
                    COLORREF c = TrueColourAt(x, y);
                    // Pixels take 3 bytes at 24 bits and 4 at 32 bits. The fourth byte of a 32-bit
                    // pixel stays 0.
                    std::uint8_t* p = row + x * (bpp / 8);
                    p[0] = GetBValue(c);
                    p[1] = GetGValue(c);
                    p[2] = GetRValue(c);
                    break;
                }
            }
        }
    }
    return d;
}

// Gives the colour each pixel must decode to, using the same tables and patterns as MakeDib.
COLORREF Expected(int bpp, int x, int y) {
    if (bpp == 1)
        return IndexAt(x, y, 2) ? RGB(0, 0, 255) : RGB(255, 255, 0);
    if (bpp == 4 || bpp == 8)
        return kPalette[IndexAt(x, y, 16)];
    return TrueColourAt(x, y);
}

} // namespace

TEST(Dib, StretchDIBitsDecodesEveryDepthAndRowOrder) {
    // Width 5 makes every depth pad its rows to four bytes.
    const int W = 5, H = 3;
    for (int bpp : {1, 4, 8, 24, 32})
        for (bool topDown : {false, true}) {
            TestDib dib = MakeDib(bpp, W, H, topDown);
            // The odd fill colour exposes any pixel the call leaves undrawn.
            MemoryDC dst(W, H, RGB(1, 2, 3));
            // StretchDIBits returns the number of scan lines it copied, here H = 3.
            EXPECT_EQ(::StretchDIBits(dst, 0, 0, W, H, 0, 0, W, H, dib.bits.data(), dib.Info(),
                                      DIB_RGB_COLORS, SRCCOPY),
                      H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ASSERT_EQ(dst.At(x, y), Expected(bpp, x, y))
                        << bpp << "-bit " << (topDown ? "top-down" : "bottom-up") << " at " << x << "," << y;
        }
}

TEST(Dib, BottomUpSourceRectangleCountsFromTheBottomRow) {
    TestDib dib = MakeDib(24, 4, 4, false);
    MemoryDC dst(2, 2);
    ::StretchDIBits(dst, 0, 0, 2, 2, 0, 0, 2, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
    // Source (0, 0) of a bottom-up DIB is its lower-left corner: the picture's rows 2 and 3.
    EXPECT_EQ(dst.At(0, 0), TrueColourAt(0, 2));
    EXPECT_EQ(dst.At(1, 1), TrueColourAt(1, 3));
}

TEST(Dib, StretchDIBitsWithSrcAndDrawsLikeThePrintedSymbol) {
    TestDib dib = MakeDib(8, 5, 3, false);
    MemoryDC dst(10, 6);
    ::SetStretchBltMode(dst, COLORONCOLOR);
    ::StretchDIBits(dst, 0, 0, 10, 6, 0, 0, 5, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCAND);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(dst.At(x, y), Expected(8, x / 2, y / 2));
}

TEST(Dib, MalformedHeadersDrawNothing) {
    struct Case {
        const char* what;
        void (*damage)(BITMAPINFOHEADER&);
    };
    // Each case damages one field of an otherwise valid 8-bit DIB header.
    const Case cases[] = {
        {"core header size", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
        {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
        {"7 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }},
        {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"huge height", [](BITMAPINFOHEADER& h) { h.biHeight = 1 << 30; }},
        {"run-length", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }},
        {"colour table too big", [](BITMAPINFOHEADER& h) { h.biClrUsed = 100000; }},
    };
    for (const Case& c : cases) {
        TestDib dib = MakeDib(8, 5, 3, false);
        // The header sits at the start of info, so this cast edits it in place before Info() is
        // read.
        c.damage(*reinterpret_cast<BITMAPINFOHEADER*>(dib.info.data()));
        MemoryDC dst(5, 3, RGB(9, 9, 9));
        EXPECT_EQ(::StretchDIBits(dst, 0, 0, 5, 3, 0, 0, 5, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS,
                                  SRCCOPY),
                  0)
            << c.what;
        // All 5 * 3 = 15 pixels must still hold the fill colour.
        EXPECT_EQ(platform::CountColor(dst.Surface(), RGB(9, 9, 9)), 15) << c.what;
    }
}

TEST(Dib, PackedDibBitmapsAreCheckedAgainstTheirSize) {
    TestDib dib = MakeDib(4, 5, 3, true);
    // A packed DIB is the header, then the colour table, then the bits, in one buffer. Here that
    // is 40 + 64 + 3 rows of 4 bytes = 116 bytes.
    std::vector<std::uint8_t> packed = dib.info;
    packed.insert(packed.end(), dib.bits.begin(), dib.bits.end());
    HBITMAP ok = platform::CreateBitmapFromPackedDib(packed.data(), packed.size());
    ASSERT_NE(ok, nullptr);
    // Pixel (2,1) is index (6 + 5) % 16 = 11 in the table.
    EXPECT_EQ(platform::GetBitmapSurface(ok)->GetColor(2, 1), Expected(4, 2, 1));
    ::DeleteObject(ok);
    // One byte short of the last row: refused.
    EXPECT_EQ(platform::CreateBitmapFromPackedDib(packed.data(), packed.size() - 1), nullptr);
    // 20 bytes cannot even hold the 40-byte header.
    EXPECT_EQ(platform::CreateBitmapFromPackedDib(packed.data(), 20), nullptr);
    // A black-and-white 1-bit DIB becomes a monochrome bitmap.
    TestDib mono = MakeDib(1, 8, 2, false);
    // Rewrites the table so index 0 is black and index 1 is white. Only this black-and-white table
    // is asserted to give a 1-bit bitmap.
    mono.info[40] = mono.info[41] = mono.info[42] = 0;
    mono.info[44] = mono.info[45] = mono.info[46] = 255;
    std::vector<std::uint8_t> packedMono = mono.info;
    packedMono.insert(packedMono.end(), mono.bits.begin(), mono.bits.end());
    HBITMAP m = platform::CreateBitmapFromPackedDib(packedMono.data(), packedMono.size());
    ASSERT_NE(m, nullptr);
    BITMAP bm{};
    ::GetObject(m, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    ::DeleteObject(m);
}

TEST(Dib, DibSectionSharesItsBits) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = 40;
    bmi.bmiHeader.biWidth = 4;
    bmi.bmiHeader.biHeight = 2; // bottom-up: the first row in memory is the bottom one
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // Passing a null DC is acceptable with DIB_RGB_COLORS. The call hands back a pointer to the
    // pixel memory in bits.
    HBITMAP section = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    auto* px = static_cast<std::uint32_t*>(bits);
    // A 32-bit pixel reads as 0x00RRGGBB, so 0x00FF0000 is red. px[0] is the first memory row,
    // which is the bottom row.
    px[0] = 0x00FF0000; // bottom-left: red
    MemoryDC dst(4, 2);
    HDC mem = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(mem, section);
    ::BitBlt(dst, 0, 0, 4, 2, mem, 0, 0, SRCCOPY);
    // In a 2-high bitmap the bottom row is y = 1.
    EXPECT_EQ(dst.At(0, 1), RGB(255, 0, 0));
    // Drawing on the section shows in the bits.
    ::SetPixel(mem, 3, 0, RGB(0, 0, 255));
    // (3,0) is the top row, which is the second row in memory, so its index is 4 + 3 at 4 pixels
    // per row. Blue is the low byte of 0x00RRGGBB.
    EXPECT_EQ(px[4 + 3] & 0xFFFFFF, 0x0000FFu);
    DIBSECTION ds{};
    // Asking with the DIBSECTION size fills the whole structure and returns that size.
    EXPECT_EQ(::GetObject(section, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(section);
    // Depths other than 32 bits are refused rather than handed out unshared.
    bmi.bmiHeader.biBitCount = 24;
    EXPECT_EQ(::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    // On refusal, the bits pointer is also set back to null.
    EXPECT_EQ(bits, nullptr);
}

TEST(Dib, GetDIBitsGivesBottomUpRows) {
    MemoryDC src(3, 2);
    ::SetPixel(src, 0, 0, RGB(10, 20, 30));
    ::SetPixel(src, 2, 1, RGB(40, 50, 60));
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = 40;
    // With null bits, 0 lines and biBitCount 0, the call only fills in the format and returns the
    // bitmap height, 2.
    ASSERT_EQ(::GetDIBits(src, src.bitmap, 0, 0, nullptr, &bmi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(bmi.bmiHeader.biWidth, 3);
    // Requests 24-bit output: 3 pixels * 3 bytes = 9, padded to 12 per row.
    bmi.bmiHeader.biBitCount = 24;
    std::vector<std::uint8_t> bits(12 * 2);
    ASSERT_EQ(::GetDIBits(src, src.bitmap, 0, 2, bits.data(), &bmi, DIB_RGB_COLORS), 2);
    // Row 0 of the DIB is the bottom row of the bitmap; stride 12 (9 rounded up to 4).
    EXPECT_EQ(bits[6], 60);
    EXPECT_EQ(bits[8], 40);
    // DIB row 1 is bitmap row 0. Its pixel 0 gives blue 30, then green, then red 10 at offset 2.
    EXPECT_EQ(bits[12 + 0], 30);
    EXPECT_EQ(bits[12 + 2], 10);
}
