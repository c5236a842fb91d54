// Dragging the thumb of a window's own scroll bar: SB_THUMBTRACK on every move that changes the position
// (the window's mouse handlers see none of it), SB_THUMBPOSITION and SB_ENDSCROLL on release, the position
// clamped to the range, and the drag ending when the capture is taken away.
#include "platform/testing/Input.h"
#include "platform/testing/TestApp.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

namespace {

using platform::kScrollBarSize;

struct Scroll {
    UINT code;
    int pos;
    bool operator==(const Scroll&) const = default;
};

class CScrolling : public CWnd {
public:
    std::vector<Scroll> heard;
    int mouseMoves = 0;
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
        heard.push_back({nSBCode, (int)nPos});
        if (nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION)
            SetScrollPos(SB_VERT, (int)nPos);
    }
    afx_msg void OnMouseMove(UINT, CPoint) { ++mouseMoves; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CScrolling, CWnd)
ON_WM_VSCROLL()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

class ScrollThumbTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    CScrolling w;
    CRect client;
    int thumb = 0, track = 0;
    void SetUp() override {
        ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), "scroll", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 40,
                               40, 300, 416, nullptr, nullptr));
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 100, 0, 0};
        w.SetScrollInfo(SB_VERT, &si);
        w.GetClientRect(&client);
        track = client.Height() - 2 * kScrollBarSize;
        thumb = std::max(8, track * 100 / 1000);
    }
    void TearDown() override { w.DestroyWindow(); }
    // A point on the bar (client coordinates, right of the client area) at `along` pixels from its top.
    POINT Bar(int along) const { return POINT{client.right + kScrollBarSize / 2, along}; }
};

TEST_F(ScrollThumbTest, DraggingTheThumbTracksAndEndsWithThePosition) {
    const int grab = kScrollBarSize + thumb / 2;
    platform::test::Press(w.m_hWnd, Bar(grab));
    EXPECT_TRUE(w.heard.empty()) << "a press on the thumb sends nothing yet";
    EXPECT_EQ(::GetCapture(), w.m_hWnd);
    // Half the free track down: half of the 900 positions.
    platform::test::Move(w.m_hWnd, Bar(grab + (track - thumb) / 2));
    ASSERT_EQ(w.heard.size(), 1u);
    EXPECT_EQ(w.heard[0].code, (UINT)SB_THUMBTRACK);
    EXPECT_NEAR(w.heard[0].pos, 450, 900 / (track - thumb) + 1);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS};
    w.GetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(si.nTrackPos, w.heard[0].pos);
    // Far beyond the end: the last position; a move that keeps it sends nothing more.
    platform::test::Move(w.m_hWnd, Bar(client.Height() + 200));
    platform::test::Move(w.m_hWnd, Bar(client.Height() + 300));
    ASSERT_EQ(w.heard.size(), 2u);
    EXPECT_EQ(w.heard[1], (Scroll{SB_THUMBTRACK, 900}));
    // Back above the start: position 0, released there.
    platform::test::Release(w.m_hWnd, Bar(-50));
    ASSERT_EQ(w.heard.size(), 5u);
    EXPECT_EQ(w.heard[2], (Scroll{SB_THUMBTRACK, 0}));
    EXPECT_EQ(w.heard[3], (Scroll{SB_THUMBPOSITION, 0}));
    EXPECT_EQ(w.heard[4].code, (UINT)SB_ENDSCROLL);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(w.mouseMoves, 0) << "the drag's moves are the frame's, not the client's";

    // A later move over the bar without the button does nothing.
    w.heard.clear();
    platform::test::Move(w.m_hWnd, Bar(grab + 40));
    EXPECT_TRUE(w.heard.empty());
}

TEST_F(ScrollThumbTest, AClickOnTheThumbEndsWhereItWasAndLosingTheCaptureEndsTheDrag) {
    w.SetScrollPos(SB_VERT, 300);
    auto thumbTop = [&] { return kScrollBarSize + (track - thumb) * w.GetScrollPos(SB_VERT) / 900; };
    platform::test::Click(w.m_hWnd, Bar(thumbTop() + thumb / 2));
    ASSERT_EQ(w.heard.size(), 2u);
    EXPECT_EQ(w.heard[0], (Scroll{SB_THUMBPOSITION, 300}));
    EXPECT_EQ(w.heard[1].code, (UINT)SB_ENDSCROLL);

    // Pressing still sends page steps outside the thumb.
    w.heard.clear();
    platform::test::Click(w.m_hWnd, Bar(client.Height() - kScrollBarSize - 2));
    ASSERT_FALSE(w.heard.empty());
    EXPECT_EQ(w.heard[0].code, (UINT)SB_PAGEDOWN);

    // Another window taking the capture mid-drag ends it at the tracked position.
    w.SetScrollPos(SB_VERT, 300);
    w.heard.clear();
    platform::test::Press(w.m_hWnd, Bar(thumbTop() + 2));
    platform::test::Move(w.m_hWnd, Bar(thumbTop() + 2 + 30));
    ASSERT_EQ(w.heard.size(), 1u);
    int tracked = w.heard[0].pos;
    EXPECT_GT(tracked, 300);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP | WS_VISIBLE, 400, 40, 50, 50,
                               nullptr, nullptr));
    other.SetCapture();
    ASSERT_EQ(w.heard.size(), 3u);
    EXPECT_EQ(w.heard[1], (Scroll{SB_THUMBPOSITION, tracked}));
    EXPECT_EQ(w.heard[2].code, (UINT)SB_ENDSCROLL);
    ::ReleaseCapture();
    platform::test::Release(w.m_hWnd, Bar(thumbTop() + 60));
    EXPECT_EQ(w.heard.size(), 3u) << "no drag any more";
    other.DestroyWindow();
}

} // namespace
