// Raster operations against their boolean definitions: every ternary code through BitBlt, the named codes
// through BitBlt, StretchBlt and PatBlt, and the sixteen binary codes through a pen.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using gditest::MemoryDC;

namespace {

// The truth table of a ternary code, bit by bit: bit (p*4 + s*2 + d) of the code is the result.
std::uint8_t TernaryByTable(std::uint8_t code, std::uint8_t p, std::uint8_t s, std::uint8_t d) {
    // Each of the 8 bit planes is looked up separately. Example: code 0xCC with p = 0, s = 1, d =
    // 0 gives index 2, and bit 2 of 0xCC is 1, so the result follows the source, as SRCCOPY
    // should.
    std::uint8_t r = 0;
    for (int bit = 0; bit < 8; ++bit) {
        int idx = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
        r |= static_cast<std::uint8_t>(((code >> idx) & 1) << bit);
    }
    return r;
}

// Applies a byte formula to red, green and blue separately, so each channel is checked
// independently.
COLORREF Apply(const std::function<std::uint8_t(std::uint8_t, std::uint8_t, std::uint8_t)>& f, COLORREF p,
               COLORREF s, COLORREF d) {
    return RGB(f(GetRValue(p), GetRValue(s), GetRValue(d)), f(GetGValue(p), GetGValue(s), GetGValue(d)),
               f(GetBValue(p), GetBValue(s), GetBValue(d)));
}

} // namespace

TEST(RasterOps, EveryTernaryCodeFollowsItsTruthTable) {
    // Red carries the classic operand bytes (pattern F0, source CC, destination AA), so its result is the
    // code; green and blue carry other bytes, so a channel mix-up cannot pass.
    const COLORREF P = RGB(0xF0, 0x3C, 0x96), S = RGB(0xCC, 0x5A, 0x0F), D = RGB(0xAA, 0xE1, 0x71);
    // One-pixel surfaces keep each of the 256 blits to a single pixel. The destination is rebuilt
    // each round because the blit overwrites it.
    MemoryDC src(1, 1, S);
    HBRUSH brush = ::CreateSolidBrush(P);
    for (int code = 0; code < 256; ++code) {
        MemoryDC dst(1, 1, D);
        HGDIOBJ oldBrush = ::SelectObject(dst, brush);
        // The code goes into bits 16-23 of the operation, with the low word left at zero.
        ASSERT_TRUE(::BitBlt(dst, 0, 0, 1, 1, src, 0, 0, static_cast<DWORD>(code) << 16));
        auto table = [code](std::uint8_t p, std::uint8_t s, std::uint8_t d) {
            return TernaryByTable(static_cast<std::uint8_t>(code), p, s, d);
        };
        EXPECT_EQ(dst.At(0, 0), Apply(table, P, S, D)) << "code " << code;
        // With pattern F0, source CC and destination AA, bit k of the three bytes forms index k,
        // so the red result reproduces the code byte itself.
        EXPECT_EQ(GetRValue(dst.At(0, 0)), code);
        ::SelectObject(dst, oldBrush);
    }
    ::DeleteObject(brush);
}

TEST(RasterOps, NamedOperationsMatchTheirFormulas) {
    using F = std::function<std::uint8_t(std::uint8_t, std::uint8_t, std::uint8_t)>;
    struct Case {
        const char* name;
        DWORD rop;
        F formula;
    };
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, [](auto, auto s, auto) { return s; }},
        {"SRCPAINT", SRCPAINT, [](auto, auto s, auto d) { return std::uint8_t(s | d); }},
        {"SRCAND", SRCAND, [](auto, auto s, auto d) { return std::uint8_t(s & d); }},
        {"SRCINVERT", SRCINVERT, [](auto, auto s, auto d) { return std::uint8_t(s ^ d); }},
        {"SRCERASE", SRCERASE, [](auto, auto s, auto d) { return std::uint8_t(s & ~d); }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](auto, auto s, auto) { return std::uint8_t(~s); }},
        {"NOTSRCERASE", NOTSRCERASE, [](auto, auto s, auto d) { return std::uint8_t(~(s | d)); }},
        {"MERGECOPY", MERGECOPY, [](auto p, auto s, auto) { return std::uint8_t(p & s); }},
        {"MERGEPAINT", MERGEPAINT, [](auto, auto s, auto d) { return std::uint8_t(~s | d); }},
        {"PATCOPY", PATCOPY, [](auto p, auto, auto) { return p; }},
        {"PATPAINT", PATPAINT, [](auto p, auto s, auto d) { return std::uint8_t(p | ~s | d); }},
        {"PATINVERT", PATINVERT, [](auto p, auto, auto d) { return std::uint8_t(p ^ d); }},
        {"DSTINVERT", DSTINVERT, [](auto, auto, auto d) { return std::uint8_t(~d); }},
        {"BLACKNESS", BLACKNESS, [](auto, auto, auto) { return std::uint8_t(0); }},
        {"WHITENESS", WHITENESS, [](auto, auto, auto) { return std::uint8_t(0xFF); }},
    };
    // A small picture with every operand varying from pixel to pixel.
    const int W = 8, H = 8;
    // RGB keeps only the low byte of each value, so values above 255 or below 0 wrap and still
    // vary from pixel to pixel.
    auto srcColor = [](int x, int y) { return RGB(x * 37 + y * 5, 255 - x * 29, y * 31 ^ x * 7); };
    auto dstColor = [](int x, int y) { return RGB(y * 33 + 1, x * y * 3, 200 - x * 11 - y * 9); };
    const COLORREF P = RGB(0x5A, 0xC3, 0x0F);
    MemoryDC src(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ::SetPixel(src, x, y, srcColor(x, y));
    HBRUSH brush = ::CreateSolidBrush(P);
    for (const Case& c : cases) {
        for (int how = 0; how < 3; ++how) {
            MemoryDC dst(W, H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ::SetPixel(dst, x, y, dstColor(x, y));
            HGDIOBJ old = ::SelectObject(dst, brush);
            // Shifting the code by 2 pairs each index with s = 0 against the same index with s =
            // 1, and the mask 0x33 keeps those pairs, so any difference means the source matters.
            // PATCOPY: 0xF0 ^ 0x3C = 0xCC, which masks to 0, so no source. SRCCOPY: 0xCC ^ 0x33 =
            // 0xFF, which masks to 0x33, so it uses the source.
            const bool usesSource = ((c.rop >> 18) ^ (c.rop >> 16)) & 0x33;
            BOOL done;
            if (how == 0)
                done = ::BitBlt(dst, 0, 0, W, H, src, 0, 0, c.rop);
            else if (how == 1)
                done = ::StretchBlt(dst, 0, 0, W, H, src, 0, 0, W, H, c.rop);
            else
                done = ::PatBlt(dst, 0, 0, W, H, c.rop);
            // BitBlt and StretchBlt must succeed for every code. PatBlt must fail exactly when the
            // code needs a source, and in that case its pixels are not checked.
            EXPECT_EQ(done != FALSE, how < 2 || !usesSource) << c.name << " way " << how;
            if (how < 2 || !usesSource) {
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        // A 1:1 StretchBlt must give the same pixels as BitBlt.
                        ASSERT_EQ(dst.At(x, y), Apply(c.formula, P, srcColor(x, y), dstColor(x, y)))
                            << c.name << " way " << how << " at " << x << "," << y;
                    }
            }
            ::SelectObject(dst, old);
        }
    }
    ::DeleteObject(brush);
}

TEST(RasterOps, BinaryOperationsOfAPen) {
    const COLORREF P = RGB(0xC5, 0x3A, 0x96), D = RGB(0xA3, 0x5C, 0x71);
    // The sixteen modes run from R2_BLACK to R2_WHITE, and mode - 1 serves as a 4-bit truth table.
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
        MemoryDC dst(4, 1, D);
        HPEN pen = ::CreatePen(PS_SOLID, 1, P);
        HGDIOBJ old = ::SelectObject(dst, pen);
        ::SetROP2(dst, mode);
        ::MoveToEx(dst, 0, 0, nullptr);
        ::LineTo(dst, 3, 0);
        // Bit (p*2 + d) of (mode - 1) is the result.
        auto table = [mode](std::uint8_t p, std::uint8_t, std::uint8_t d) {
            std::uint8_t r = 0;
            for (int bit = 0; bit < 8; ++bit) {
                // For R2_COPYPEN, mode - 1 = 12 = binary 1100, so indices 2 and 3 (pen bit set)
                // give 1 and the result is the pen colour.
                int idx = (((p >> bit) & 1) << 1) | ((d >> bit) & 1);
                r |= static_cast<std::uint8_t>((((mode - 1) >> idx) & 1) << bit);
            }
            return r;
        };
        // The table ignores the source argument, so 0 is passed.
        EXPECT_EQ(dst.At(0, 0), Apply(table, P, 0, D)) << "mode " << mode;
        EXPECT_EQ(dst.At(2, 0), Apply(table, P, 0, D)) << "mode " << mode;
        // LineTo from x = 0 to x = 3 draws pixels 0 to 2 only.
        EXPECT_EQ(dst.At(3, 0), D) << "the end point is not drawn, mode " << mode;
        ::SelectObject(dst, old);
        ::DeleteObject(pen);
    }
}

TEST(RasterOps, MonochromeSourceTakesTheDestinationColours) {
    // Black bits of a monochrome bitmap become the text colour, white bits the background colour.
    const BYTE bits[2] = {0xA0, 0x00}; // row 0: 1 0 1 0, padded to 16 bits
    // One plane at one bit per pixel, 4 wide and 1 high, built from the two padded bytes.
    HBITMAP mono = ::CreateBitmap(4, 1, 1, 1, bits);
    HDC src = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(src, mono);
    MemoryDC dst(4, 1);
    ::SetTextColor(dst, RGB(255, 0, 0));
    ::SetBkColor(dst, RGB(0, 0, 255));
    ASSERT_TRUE(::BitBlt(dst, 0, 0, 4, 1, src, 0, 0, SRCCOPY));
    // Pixels 0 and 2 are the set bits of 0xA0, so they become blue; pixels 1 and 3 become red.
    EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(3, 0), RGB(255, 0, 0));
    ::SelectObject(src, old);
    ::DeleteDC(src);
    ::DeleteObject(mono);
}
