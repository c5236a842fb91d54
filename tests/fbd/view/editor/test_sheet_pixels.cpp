// The benchmarks' sheet of 260 blocks drawn pixel for pixel as the reference pictures in golden/ show it:
// the whole sheet at zoom 1 and 1.5, a scrolled window smaller than a page, the benchmark's window at zoom
// 0.8, and a paint clipped to part of the window (which must equal the unclipped picture inside the clip and
// leave the rest alone). The pictures were made before the repaint was sped up; any change of a pixel fails.
// QUARN_UPDATE_GOLDEN=1 writes them anew (only for an intended change of the drawing).
#include "BenchSheet.h"
#include "EditorTestSupport.h"

#include "platform/gdi/DcObserver.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/SurfaceCompare.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace fbd;
using fbd::test::TestEditor;

namespace {

std::string GoldenDir() {
    return std::string(QUARN_SOURCE_DIR) + "/tests/fbd/view/editor/golden";
}

// A window-like surface with a client DC on it, filled with a colour the sheet never draws.
class Window {
public:
    Window(int width, int height) : m_target(width, height, 0xFF123456u) {
        m_dc.Attach(platform::GetTargetDC(&m_target));
    }
    ~Window() {
        HDC hdc = m_dc.Detach();
        platform::ReleaseTargetDC(&m_target, hdc);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    CDC* DC() { return &m_dc; }
    platform::Surface& Surface() { return m_target.GetSurface(); }

private:
    platform::SurfaceDrawTarget m_target;
    CDC m_dc;
};

// The benchmarks' sheet, with a selected link and two live ones (red and green) so that every kind of wire
// is drawn.
void BuildReferenceSheet(TestEditor& e) {
    fbd::bench::BuildSheet(e);
    e.m_linkTable.m_links[10].m_bSelected = 1;
    e.m_linkTable.m_links[20].m_nValue = 1;
    e.m_linkTable.m_links[21].m_nValue = 1;
    e.m_linkTable.m_links[21].m_bSimulating = 1;
}

struct View {
    const char* name;
    float zoom;
    int width, height; // client area; 0: the whole sheet at the zoom
    int scrollX, scrollY;
};

// Paints view v with editor e (which may have painted before). With `observed`, the window's DC has an
// observer, which keeps the paint on its back buffer and the copy.
platform::Surface DrawWith(TestEditor& e, const View& v, const RECT* clip = nullptr, const HRGN region = nullptr,
                           bool observed = false) {
    e.m_fZoom = v.zoom;
    const int w = v.width > 0 ? v.width : (int)(3 * kDefaultPageWidth * v.zoom);
    const int h = v.height > 0 ? v.height : (int)(3 * kDefaultPageHeight * v.zoom);
    e.m_viewport.client = CSize(w, h);
    e.m_viewport.scroll = CPoint(v.scrollX, v.scrollY);
    Window window(w, h);
    CDC* dc = window.DC();
    // The memory bitmap is copied to the scroll position: the window's DC is offset as the view's is.
    dc->SetViewportOrg(-v.scrollX, -v.scrollY);
    if (clip != nullptr) {
        CRgn rgn;
        rgn.CreateRectRgnIndirect(clip);
        dc->SelectClipRgn(&rgn);
    }
    if (region != nullptr)
        ::SelectClipRgn(dc->GetSafeHdc(), region);
    struct Quiet : platform::IDcObserver {
        void OnDcCall(const platform::DcCall&) override {}
    } observer;
    if (observed)
        platform::SetDcObserver(dc->GetSafeHdc(), &observer);
    e.DrawSheet(dc);
    platform::SetDcObserver(dc->GetSafeHdc(), nullptr);
    return window.Surface();
}

platform::Surface Draw(const View& v, const RECT* clip = nullptr) {
    TestEditor e;
    BuildReferenceSheet(e);
    return DrawWith(e, v, clip);
}

constexpr View kViews[] = {
    {"sheet-260-zoom1", 1.0f, 0, 0, 0, 0},
    {"sheet-260-zoom1.5", 1.5f, 0, 0, 0, 0},
    {"sheet-260-zoom1.5-scrolled", 1.5f, 1000, 600, 1500, 900},
    {"sheet-260-zoom0.8-1280x800", 0.8f, 1280, 800, 0, 0},
};

class SheetPixels : public testing::TestWithParam<View> {
protected:
    void SetUp() override { ASSERT_TRUE(fbd::test::UseFbdResources()) << "no VEVuvu.dll in " QUARN_BIN_DIR; }
};

} // namespace

TEST_P(SheetPixels, EqualsTheReferencePicture) {
    const View& v = GetParam();
    const platform::Surface drawn = Draw(v);
    std::string message;
    EXPECT_TRUE(platform::MatchesGolden(drawn, GoldenDir() + "/" + v.name + ".png",
                                        std::string(QUARN_ARTEFACT_DIR) + "/sheet-pixels", v.name, 0, 0,
                                        &message))
        << message;
}

INSTANTIATE_TEST_SUITE_P(Views, SheetPixels, testing::ValuesIn(kViews),
                         [](const testing::TestParamInfo<View>& info) { return std::to_string(info.index); });

TEST_F(SheetPixels, ClippedPaintDrawsTheSamePixelsInsideTheClipOnly) {
    const View v{"clipped", 1.0f, 1280, 800, 200, 100};
    const platform::Surface whole = Draw(v);
    const RECT clip{300, 250, 871, 613}; // device units
    const platform::Surface clipped = Draw(v, &clip);
    long inside = 0, outside = 0;
    for (int y = 0; y < whole.Height(); ++y)
        for (int x = 0; x < whole.Width(); ++x) {
            const bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            if (in)
                inside += clipped.Pixel(x, y) != whole.Pixel(x, y);
            else
                outside += clipped.Pixel(x, y) != 0xFF123456u;
        }
    EXPECT_EQ(inside, 0) << "pixels inside the clip that differ from the unclipped paint";
    EXPECT_EQ(outside, 0) << "pixels drawn outside the clip";
}

// The editor keeps its back buffer from paint to paint: a paint after others of other zooms, scroll positions,
// sizes and clips still gives the reference picture, nothing of the earlier pictures left in it.
TEST_F(SheetPixels, RepaintsOfOneEditorEqualTheReferencePictures) {
    TestEditor e;
    BuildReferenceSheet(e);
    const View scrolled = kViews[2];
    const View before[] = {{"first", 0.8f, scrolled.width, scrolled.height, 0, 0},
                           {"larger", 1.0f, scrolled.width + 300, scrolled.height + 200, 40, 30}};
    for (const View& v : before)
        DrawWith(e, v);
    const RECT clip{100, 80, 700, 500};
    DrawWith(e, {"clipped", 1.2f, scrolled.width, scrolled.height, 200, 100}, &clip);
    for (const View& v : {scrolled, kViews[3], scrolled}) {
        SCOPED_TRACE(v.name);
        std::string message;
        EXPECT_TRUE(platform::MatchesGolden(DrawWith(e, v), GoldenDir() + "/" + v.name + ".png",
                                            std::string(QUARN_ARTEFACT_DIR) + "/sheet-pixels",
                                            std::string("again-") + v.name, 0, 0, &message))
            << message;
    }
}

// The sheet painted straight on the window's pixels equals the sheet painted on a back buffer and copied, pixel
// for pixel, whatever the window's clip (a paint's update area: rectangles, a union of two, one with a hole,
// one reaching past the window), scroll position and zoom.
TEST_F(SheetPixels, PaintOnTheWindowEqualsTheCopiedBackBuffer) {
    struct Case {
        const char* name;
        View view;
        std::vector<RECT> rects; // the clip: the union of these minus a hole, or none
        RECT hole;
    };
    const Case cases[] = {
        {"whole window", {"", 0.8f, 1280, 800, 0, 0}, {}, {}},
        {"scrolled, one rectangle", {"", 1.5f, 1000, 600, 1500, 900}, {{113, 47, 690, 401}}, {}},
        {"two rectangles", {"", 1.0f, 900, 700, 200, 100}, {{0, 0, 300, 200}, {250, 150, 899, 699}}, {}},
        {"a hole", {"", 1.2f, 900, 700, 40, 30}, {{10, 10, 890, 690}}, {300, 200, 611, 433}},
        {"past the window", {"", 0.8f, 640, 480, 0, 0}, {{-50, -20, 900, 700}}, {}},
        {"one pixel", {"", 1.0f, 640, 480, 100, 0}, {{321, 207, 322, 208}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRgn region;
        if (!c.rects.empty()) {
            region.CreateRectRgnIndirect(&c.rects[0]);
            for (std::size_t i = 1; i < c.rects.size(); ++i) {
                CRgn more;
                more.CreateRectRgnIndirect(&c.rects[i]);
                region.CombineRgn(&region, &more, RGN_OR);
            }
            if (c.hole.right > c.hole.left) {
                CRgn hole;
                hole.CreateRectRgnIndirect(&c.hole);
                region.CombineRgn(&region, &hole, RGN_DIFF);
            }
        }
        const HRGN clip = c.rects.empty() ? nullptr : static_cast<HRGN>(region.GetSafeHandle());
        TestEditor e;
        BuildReferenceSheet(e);
        const platform::Surface copied = DrawWith(e, c.view, nullptr, clip, true);
        const platform::Surface direct = DrawWith(e, c.view, nullptr, clip, false);
        const platform::SurfaceDifference d = platform::CompareSurfaces(direct, copied, 0);
        EXPECT_EQ(d.differingPixels, 0) << d.Describe();
        // Each paint changed something (the clip is inside the window).
        EXPECT_NE(direct.Pixel(c.rects.empty() ? 0 : std::max<int>(0, c.rects[0].left),
                               c.rects.empty() ? 0 : std::max<int>(0, c.rects[0].top)),
                  0xFF123456u);
    }
}
