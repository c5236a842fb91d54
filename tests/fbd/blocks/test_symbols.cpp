// The symbol pictures in the FBD resource library: every id a block draws is there, at the size the drawing
// takes it from, and the picture strip has one 48-pixel picture per strip entry.
#include "BlockTestSupport.h"

#include "platform/os/Resource.h"

#include <gtest/gtest.h>

#include <set>

using namespace fbd;

namespace {

struct Size {
    int width, height;
};

// Width and height of a bitmap resource of the pack, or 0 x 0 when it is missing.
Size BitmapSize(HINSTANCE pack, UINT id) {
    HRSRC res = ::FindResource(pack, MAKEINTRESOURCE(id), RT_BITMAP);
    if (res == nullptr)
        return {0, 0};
    const auto* header = static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(pack, res)));
    return {header->biWidth, std::abs(header->biHeight)};
}

} // namespace

TEST(SymbolPictures, EveryIdABlockDrawsIsInTheLibrary) {
    ASSERT_TRUE(fbd::test::UseFbdResources());
    HINSTANCE pack = ::LoadLibrary(CString(QUARN_BIN_DIR) + "\\VEVuvu.dll");
    ASSERT_NE(pack, nullptr);
    std::set<UINT> square, tall, split;
    auto collect = [&](CItemBase& block, std::set<UINT>& into, std::function<UINT()> id) {
        for (int state = 0; state < 3; ++state) {
            block.m_nValue = state == 0 ? 0 : 1;
            block.m_bSimulating = state == 1;
            block.m_bMonitoring = state == 2;
            into.insert(id());
        }
    };
    for (const BlockKind& kind : BlockKinds()) {
        std::unique_ptr<CItemBase> block(CreateBlock(Code(kind.type)));
        collect(*block, square, [&] { return block->BaseBitmapId(false); });
    }
    for (int mode = 0; mode < 9; ++mode) {
        CTimer timer;
        timer.m_nMode = mode;
        collect(timer, square, [&] { return timer.BitmapId(); });
        CCounter counter;
        counter.m_nMode = mode;
        collect(counter, square, [&] { return counter.BitmapId(); });
        CAnalogCompare compare;
        compare.m_nMode = mode;
        collect(compare, square, [&] { return compare.BitmapId(); });
        CPWM pwm;
        pwm.m_nMode = mode;
        collect(pwm, square, [&] { return pwm.BitmapId(); });
        CAR ramp;
        ramp.m_nMode = mode;
        collect(ramp, tall, [&] { return ramp.BitmapId(); });
        CSplitBlock item;
        item.m_nMode = mode;
        collect(item, split, [&] { return item.BitmapId(); });
    }
    // The kinds whose picture follows the live rule alone, by their drawn ids.
    for (UINT id : {206u, 517u, 3007u, 3012u, 3036u, 3035u, 3010u, 3034u, 3033u, 202u, 546u,  622u,
                    934u, 936u, 935u,  3011u, 3032u, 3031u, 882u,  3022u, 3021u, 888u, 3024u, 3023u})
        square.insert(id);
    for (UINT id : {3008u, 3028u, 3027u, 908u, 3026u, 3025u})
        tall.insert(id);
    square.erase(0);
    tall.erase(0);
    split.erase(0);
    EXPECT_EQ(split.size(), 6u);
    for (UINT id : square) {
        Size s = BitmapSize(pack, id);
        EXPECT_EQ(s.width, 48) << id;
        EXPECT_EQ(s.height, 48) << id;
    }
    for (UINT id : tall) {
        Size s = BitmapSize(pack, id);
        EXPECT_EQ(s.width, 48) << id;
        EXPECT_EQ(s.height, 96) << id;
    }
    for (UINT id : split) {
        Size s = BitmapSize(pack, id);
        EXPECT_EQ(s.width, 48) << id;
        EXPECT_EQ(s.height, 24) << id;
    }
    Size strip = BitmapSize(pack, 570);
    EXPECT_EQ(strip.width, 43 * 48);
    EXPECT_EQ(strip.height, 48);
    ::FreeLibrary(pack);
}

// The analog comparator's picture names its inputs beside their stubs: input 1, the enable (a bit), reads
// "EN", input 2 "AX"; the labels stand 3 pixels right of the frame's left edge (pixel 9), each centred on its
// pin (sheet y 12 and 24 in modes 0, 1, 2 and 5, 15 and 30 in the others; a 48-pixel picture spans 60 units).
// The letters are those of the pictures' 5 x 7 font, dots in the ink colour (0, 0, 170).
TEST(SymbolPictures, TheComparatorNamesItsEnableAndItsAnalogInputs) {
    ASSERT_TRUE(fbd::test::UseFbdResources());
    HINSTANCE pack = ::LoadLibrary(CString(QUARN_BIN_DIR) + "\\VEVuvu.dll");
    ASSERT_NE(pack, nullptr);
    static const char* const E[7] = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
    static const char* const A[7] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    auto letterAt = [&](UINT id, int x0, int y0, const char* const (&glyph)[7]) {
        HRSRC res = ::FindResource(pack, MAKEINTRESOURCE(id), RT_BITMAP);
        if (res == nullptr)
            return false;
        const auto* header = static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(pack, res)));
        if (header->biBitCount != 24)
            return false;
        const auto* bits = reinterpret_cast<const BYTE*>(header) + header->biSize;
        const int stride = (header->biWidth * 3 + 3) & ~3;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c) {
                const int y = header->biHeight - 1 - (y0 + r); // bottom-up rows
                const BYTE* px = bits + y * stride + (x0 + c) * 3;
                const bool ink = px[0] == 170 && px[1] == 0 && px[2] == 0;
                if (ink != (glyph[r][c] == '#'))
                    return false;
            }
        return true;
    };
    for (UINT id : {203u, 523u, 602u}) { // modes 0, 1, 2, 5: pins at 12, 24, 36, 48
        EXPECT_TRUE(letterAt(id, 12, 12 * 48 / 60 - 3, E)) << id << ": input 1 is the enable";
        EXPECT_TRUE(letterAt(id, 12, 24 * 48 / 60 - 3, A)) << id << ": input 2 is Ax";
    }
    for (UINT id : {245u, 525u, 603u}) { // modes 3, 4, 6, 7: pins at 15, 30, 45
        EXPECT_TRUE(letterAt(id, 12, 15 * 48 / 60 - 3, E)) << id;
        EXPECT_TRUE(letterAt(id, 12, 30 * 48 / 60 - 3, A)) << id;
    }
    ::FreeLibrary(pack);
}
