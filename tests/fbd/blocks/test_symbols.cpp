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
