// The run screen's settings strip: which picture lands at each lamp point and module place for the number of
// expansion modules, the model and the element states. Each picture is a solid colour of its own (a test pack
// under the library's ids), so a pixel names the picture drawn there; and the library's own pictures have
// the sizes the lamp and module places assume.
#include "lad/view/editor/PanelIo.h"

#include "tests/common/controls/UiSupport.h"

#include "platform/testing/RecordingDC.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

using namespace lad;
using platform::RecordingDC;

namespace {

std::vector<std::uint8_t> SolidDib(int width, int height, COLORREF colour) {
    const int stride = ((width * 3 + 3) / 4) * 4;
    std::vector<std::uint8_t> out(40 + static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
    auto put32 = [&](size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out[at + static_cast<size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(width));
    put32(8, static_cast<std::uint32_t>(height));
    out[12] = 1;
    out[14] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = out.data() + 40 + static_cast<size_t>(y) * static_cast<size_t>(stride) + 3 * x;
            p[0] = GetBValue(colour), p[1] = GetGValue(colour), p[2] = GetRValue(colour);
        }
    return out;
}

struct Pic {
    UINT id;
    int cx, cy;
    COLORREF colour;
};
// The pictures with their sizes and test colours.
const Pic kPics[] = {
    {kIoInputOff, 16, 31, RGB(10, 0, 0)},       {kIoInputOn, 16, 31, RGB(20, 0, 0)},
    {kIoOutputOff, 19, 19, RGB(30, 0, 0)},      {kIoOutputOn, 19, 19, RGB(40, 0, 0)},
    {kIoExpStrip[0], 70, 55, RGB(0, 10, 0)},    {kIoExpStrip[1], 158, 55, RGB(0, 20, 0)},
    {kIoExpStrip[2], 246, 55, RGB(0, 30, 0)},   {kIoExpModule[0], 91, 43, RGB(0, 0, 10)},
    {kIoExpModule[1], 91, 43, RGB(0, 0, 20)},   {kIoExpModule[2], 91, 43, RGB(0, 0, 30)},
};

COLORREF ColourOf(UINT id) {
    for (const Pic& p : kPics)
        if (p.id == id)
            return p.colour;
    return RGB(255, 255, 255);
}

class PanelIo : public ::testing::Test {
protected:
    void SetUp() override {
        for (const Pic& p : kPics)
            res.Bitmap(p.id, SolidDib(p.cx, p.cy, p.colour));
        ASSERT_TRUE(res.Install());
        // Lamp points far apart (the strip's own places are below y 300).
        for (int k = 0; k < 8; ++k)
            lamps.in.push_back(POINT{20 + 30 * k, 20});
        for (int k = 0; k < 4; ++k)
            lamps.out.push_back(POINT{20 + 30 * k, 80});
        for (int k = 0; k < 12; ++k) {
            lamps.expIn.push_back(POINT{20 + 30 * k, 140});
            lamps.expOut.push_back(POINT{20 + 30 * k, 200});
        }
    }
    // The picture colour at a point's corner.
    COLORREF At(RecordingDC& dc, POINT pt) { return dc.GetSurface().GetColor(pt.x + 1, pt.y + 1); }
    COLORREF At(RecordingDC& dc, int x, int y) { return dc.GetSurface().GetColor(x + 1, y + 1); }

    platform::test::UiEnvironment env;
    platform::test::TestResources res{env.Folder()};
    PanelIoLamps lamps;
    std::array<int, 12> I{}, X{}, Y{};
    std::array<int, 8> Q{};
    PanelIoStates States() const { return PanelIoStates{I, Q, X, Y}; }
    static constexpr int kX = 40, kY = 300;
};

TEST_F(PanelIo, ModulesByCount) {
    const COLORREF white = RGB(255, 255, 255);
    struct Case {
        int nModules;
        int nDrawn; // modules drawn
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}, {6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nModules);
        CPanelIoPainter painter;
        RecordingDC dc(1000, 400);
        painter.DrawPanelIo(&dc, kX, kY, lamps, States(), 0x08, c.nModules);
        EXPECT_EQ(At(dc, kX, kY), c.nDrawn ? ColourOf(kIoExpStrip[c.nDrawn - 1]) : white);
        // The strip's far end: its own width.
        if (c.nDrawn) {
            static const int width[3] = {70, 158, 246};
            EXPECT_EQ(dc.GetSurface().GetColor(kX + width[c.nDrawn - 1] - 1, kY + 54),
                      ColourOf(kIoExpStrip[c.nDrawn - 1]));
            EXPECT_EQ(dc.GetSurface().GetColor(kX + width[c.nDrawn - 1], kY + 54), white);
        }
        for (int m = 0; m < 3; ++m) {
            // The module's corners: first and last pixel of its 91 x 43.
            const int left = kX + 282 + 114 * m;
            const COLORREF expected = m < c.nDrawn ? ColourOf(kIoExpModule[m]) : white;
            EXPECT_EQ(dc.GetSurface().GetColor(left, kY), expected) << m;
            EXPECT_EQ(dc.GetSurface().GetColor(left + 90, kY + 42), expected) << m;
            EXPECT_EQ(dc.GetSurface().GetColor(left + 91, kY + 42), white) << m;
            EXPECT_EQ(dc.GetSurface().GetColor(left, kY + 43), white) << m;
        }
        // Four inputs and four outputs a module, off.
        for (int k = 0; k < 12; ++k) {
            EXPECT_EQ(At(dc, lamps.expIn[k]), k < 4 * c.nDrawn ? ColourOf(kIoInputOff) : white) << k;
            EXPECT_EQ(At(dc, lamps.expOut[k]), k < 4 * c.nDrawn ? ColourOf(kIoOutputOff) : white) << k;
        }
        // The base unit's lamps whatever the count.
        for (const POINT& p : lamps.in)
            EXPECT_EQ(At(dc, p), ColourOf(kIoInputOff));
        for (const POINT& p : lamps.out)
            EXPECT_EQ(At(dc, p), ColourOf(kIoOutputOff));
    }
}

TEST_F(PanelIo, LampsFollowTheStates) {
    I = {1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    Q = {0, 1, 0, 1, 0, 0, 0, 0};
    X = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    Y = {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0};
    CPanelIoPainter painter;
    RecordingDC dc(1000, 400);
    painter.DrawPanelIo(&dc, kX, kY, lamps, States(), 0x08, 3);
    for (size_t k = 0; k < lamps.in.size(); ++k)
        EXPECT_EQ(At(dc, lamps.in[k]), ColourOf(I[k] ? kIoInputOn : kIoInputOff)) << "I" << k + 1;
    for (size_t k = 0; k < lamps.out.size(); ++k)
        EXPECT_EQ(At(dc, lamps.out[k]), ColourOf(Q[k] ? kIoOutputOn : kIoOutputOff)) << "Q" << k + 1;
    for (size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(At(dc, lamps.expIn[k]), ColourOf(X[k] ? kIoInputOn : kIoInputOff)) << "X" << k + 1;
        EXPECT_EQ(At(dc, lamps.expOut[k]), ColourOf(Y[k] ? kIoOutputOn : kIoOutputOff)) << "Y" << k + 1;
    }
}

TEST_F(PanelIo, SeventhAndEighthTerminalsByModel) {
    // I07 off, I08 on, I09 on, I0A off.
    I = {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0};
    struct Case {
        int nCode;
        bool bSeventhOn, bEighthOn;
    } cases[] = {{0x48, true, false}, {0x4A, true, false}, {0x148, true, false}, {0x40, false, true},
                 {0x08, false, true}, {0x49, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCode);
        CPanelIoPainter painter;
        RecordingDC dc(1000, 400);
        painter.DrawPanelIo(&dc, kX, kY, lamps, States(), c.nCode, 0);
        EXPECT_EQ(At(dc, lamps.in[6]), ColourOf(c.bSeventhOn ? kIoInputOn : kIoInputOff));
        EXPECT_EQ(At(dc, lamps.in[7]), ColourOf(c.bEighthOn ? kIoInputOn : kIoInputOff));
    }
}

TEST_F(PanelIo, MoreLampsThanStatesAndFewerPoints) {
    // Twelve input points with states for six: the rest are drawn off; three expansion points for three
    // modules: the missing points draw nothing.
    for (int k = 8; k < 12; ++k)
        lamps.in.push_back(POINT{20 + 30 * k, 20});
    lamps.expIn.resize(3);
    lamps.expOut.resize(3);
    const int six[6] = {1, 1, 1, 1, 1, 1};
    const PanelIoStates states{six, {}, {}, {}};
    CPanelIoPainter painter;
    RecordingDC dc(1000, 400);
    painter.DrawPanelIo(&dc, kX, kY, lamps, states, 0x08, 3);
    for (size_t k = 0; k < lamps.in.size(); ++k)
        EXPECT_EQ(At(dc, lamps.in[k]), ColourOf(k < 6 ? kIoInputOn : kIoInputOff)) << k;
    for (const POINT& p : lamps.out)
        EXPECT_EQ(At(dc, p), ColourOf(kIoOutputOff));
    EXPECT_EQ(dc.Count("BitBlt"), 1 + 3 + 12 + 4 + 3 + 3);
    EXPECT_NO_FATAL_FAILURE(painter.DrawPanelIo(nullptr, 0, 0, lamps, states, 0x08, 3));
}

TEST(PanelIoPictures, LibrarySizes) {
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"};
    ASSERT_TRUE(lad.Loaded());
    for (const Pic& p : kPics) {
        CBitmap bmp;
        ASSERT_TRUE(bmp.LoadBitmap(p.id)) << p.id;
        BITMAP info{};
        bmp.GetBitmap(&info);
        EXPECT_EQ(info.bmWidth, p.cx) << p.id;
        EXPECT_EQ(info.bmHeight, p.cy) << p.id;
    }
}

} // namespace
