// The timing pictures of the timer, counter, clock and comparator pages: every one is in the library at
// 302 x 115, and a page that changes its picture shows only the new one (the picture is ANDed in, so the
// frame's ground is erased first).
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/CounterPage.h"

#include "platform/testing/Snapshot.h"

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class TimingPictureTest : public LadDialogTest {
protected:
    CLadProgram program;
    RunStateHost host;

    void SetCounterMode(int number, int mode) {
        program.m_tblC[1 + CBlockPageC::kEntryBytes * (number - 1) + 1] = (BYTE)(mode << 4);
    }
    // The pixels of the picture frame of the page shown.
    static std::vector<std::uint32_t> FramePixels(DialogDriver& d) {
        const platform::Surface s = platform::test::Snapshot(d.Window());
        RECT rc{};
        ::GetWindowRect(d.Control(1212), &rc);
        POINT corner{rc.left, rc.top};
        ::ScreenToClient(d.Window(), &corner);
        std::vector<std::uint32_t> pixels;
        for (int y = corner.y + 2; y < corner.y + (rc.bottom - rc.top) - 2 && y < s.Height(); ++y)
            for (int x = corner.x + 2; x < corner.x + (rc.right - rc.left) - 2 && x < s.Width(); ++x)
                pixels.push_back(s.Pixel(x, y));
        return pixels;
    }
};

TEST_F(TimingPictureTest, EveryPictureIsInTheLibrary) {
    for (UINT id = 946; id <= 967; ++id) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(id)) << id;
        BITMAP bm{};
        bitmap.GetObject(sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 302) << id;
        EXPECT_EQ(bm.bmHeight, 115) << id;
    }
}

TEST_F(TimingPictureTest, ModeChangeShowsOnlyTheNewPicture) {
    std::vector<std::uint32_t> direct, changed;
    SetCounterMode(2, 8);
    OpenOnCell(env, program, host, "C", 2, [&](DialogDriver& d) {
        direct = FramePixels(d);
        d.Cancel();
    });
    SetCounterMode(2, 1);
    OpenOnCell(env, program, host, "C", 2, [&](DialogDriver& d) {
        const std::vector<std::uint32_t> first = FramePixels(d);
        d.SelectComboIndex(1019, 8);
        changed = FramePixels(d);
        EXPECT_NE(first, changed) << "the picture follows the mode";
        d.Cancel();
    });
    ASSERT_FALSE(direct.empty());
    EXPECT_EQ(changed, direct) << "nothing of mode 1's picture stays under mode 8's";
}

} // namespace
} // namespace lad::test
