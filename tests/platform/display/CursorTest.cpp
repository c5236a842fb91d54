// Cursors for the X display: standard cursors by X font shape, resource cursors as X bitmaps.
#include "platform/display/X11Cursors.h"

#include <gtest/gtest.h>

#include <X11/cursorfont.h>

using namespace platform::x11;

namespace {

void Put32(std::vector<std::uint8_t>& v, size_t at, std::uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + (size_t)i] = (std::uint8_t)(x >> (8 * i));
}

// A 1-bpp packed DIB (black, white), rows given top first as bytes (leftmost pixel in the top bit).
std::vector<std::uint8_t> MonoDib(int width, const std::vector<std::uint8_t>& topFirstRows) {
    int height = (int)topFirstRows.size();
    size_t stride = ((size_t)width + 31) / 32 * 4;
    std::vector<std::uint8_t> dib(40 + 8 + stride * (size_t)height, 0);
    Put32(dib, 0, 40);
    Put32(dib, 4, (std::uint32_t)width);
    Put32(dib, 8, (std::uint32_t)height);
    dib[12] = 1;
    dib[14] = 1;
    Put32(dib, 32, 2);
    dib[44] = dib[45] = dib[46] = 0xFF; // colour 1: white
    for (int r = 0; r < height; ++r)
        dib[48 + stride * (size_t)(height - 1 - r)] = topFirstRows[(size_t)r]; // stored bottom-up
    return dib;
}

} // namespace

TEST(X11Cursors, StandardCursorsAreFontCursors) {
    EXPECT_EQ(FontCursorShape(32512), XC_left_ptr);
    EXPECT_EQ(FontCursorShape(32513), XC_xterm);
    EXPECT_EQ(FontCursorShape(32514), XC_watch);
    EXPECT_EQ(FontCursorShape(32646), XC_fleur);
    EXPECT_EQ(FontCursorShape(163), -1); // a program's own cursor
}

TEST(X11Cursors, ResourceCursorBecomesSourceAndMask) {
    platform::CursorData data;
    data.hotspotX = 50; // beyond the picture: clamped
    data.hotspotY = 1;
    data.picture.image = MonoDib(8, {0b10100000, 0b00000001});
    data.picture.mask = MonoDib(8, {0b11000000, 0b00000000});
    auto bits = CursorBitmapsFrom(data);
    ASSERT_TRUE(bits);
    EXPECT_EQ(bits->width, 8);
    EXPECT_EQ(bits->height, 2);
    EXPECT_EQ(bits->hotX, 7);
    EXPECT_EQ(bits->hotY, 1);
    // White pixels (index 1) are not drawn black; the mask's set bits are transparent.
    EXPECT_FALSE(bits->Bit(bits->source, 0, 0));
    EXPECT_TRUE(bits->Bit(bits->source, 1, 0));
    EXPECT_FALSE(bits->Bit(bits->source, 2, 0));
    EXPECT_FALSE(bits->Bit(bits->source, 7, 1));
    EXPECT_TRUE(bits->Bit(bits->source, 6, 1));
    EXPECT_FALSE(bits->Bit(bits->mask, 0, 0));
    EXPECT_FALSE(bits->Bit(bits->mask, 1, 0));
    EXPECT_TRUE(bits->Bit(bits->mask, 2, 0));
    EXPECT_TRUE(bits->Bit(bits->mask, 0, 1));
}

TEST(X11Cursors, DamagedResourceCursorIsRefused) {
    platform::CursorData ok;
    ok.picture.image = MonoDib(8, {0xFF, 0x00});
    EXPECT_TRUE(CursorBitmapsFrom(ok)); // no mask: fully shown

    platform::CursorData empty;
    EXPECT_FALSE(CursorBitmapsFrom(empty));

    platform::CursorData truncatedMask = ok;
    truncatedMask.picture.mask = MonoDib(8, {0xFF, 0x00});
    truncatedMask.picture.mask.resize(45);
    EXPECT_FALSE(CursorBitmapsFrom(truncatedMask));

    platform::CursorData otherSize = ok;
    otherSize.picture.mask = MonoDib(8, {0xFF, 0x00, 0x00});
    EXPECT_FALSE(CursorBitmapsFrom(otherSize));

    platform::CursorData garbage;
    garbage.picture.image = {1, 2, 3, 4, 5};
    EXPECT_FALSE(CursorBitmapsFrom(garbage));
}
