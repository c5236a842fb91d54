// The caret drawn: inverted in the owner's composition while shown, blinking on the platform clock (the owner
// never sees the blink's timer), on again at once after a move, gone when hidden or destroyed; for edit
// controls and for windows that make their own caret.
#include "ControlsTestSupport.h"

#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

namespace {

using namespace controls_test;
using namespace platform::test;

// The pixel of a window's snapshot at a client point.
std::uint32_t ClientPixel(HWND hWnd, POINT client) {
    platform::Surface s = Snapshot(hWnd);
    RECT wr;
    ::GetWindowRect(hWnd, &wr);
    POINT origin{0, 0};
    ::ClientToScreen(hWnd, &origin);
    return s.Pixel(origin.x - wr.left + client.x, origin.y - wr.top + client.y) & 0xFFFFFFu;
}

class CCaretUser : public CWnd {
public:
    int timerTicks = 0;
    afx_msg void OnTimer(UINT_PTR) { ++timerTicks; }
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(255, 255, 0));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCaretUser, CWnd)
ON_WM_TIMER()
ON_WM_PAINT()
END_MESSAGE_MAP()

class CaretTest : public ::testing::Test {
protected:
    UiEnvironment env;
    CHost host;
    CEdit edit;
    void TearDown() override {
        if (host.m_hWnd)
            host.DestroyWindow();
    }
};

TEST_F(CaretTest, TheEditsCaretBlinksOnTheClockAndTurnsOnWhenItMoves) {
    MakeHost(host);
    ASSERT_TRUE(
        edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(10, 10, 210, 32), &host, 100));
    edit.SetWindowText("abc");
    edit.SetFocus();
    PressKey(VK_END);
    Pump();
    platform::CaretState c = platform::GetCaretState();
    ASSERT_EQ(c.owner, edit.m_hWnd);
    ASSERT_EQ(c.hideCount, 0);
    POINT at{c.pos.x, c.pos.y + c.size.cy / 2};
    const UINT blink = GetCaretBlinkTime();
    EXPECT_EQ(ClientPixel(edit.m_hWnd, at), 0x000000u) << "on: the white background inverted";
    env.Time().Advance(blink);
    EXPECT_EQ(ClientPixel(edit.m_hWnd, at), 0xFFFFFFu) << "off after half a period";
    env.Time().Advance(blink);
    EXPECT_EQ(ClientPixel(edit.m_hWnd, at), 0x000000u) << "on again";

    // In the off half, typing moves the caret and shows it at once.
    env.Time().Advance(blink);
    ASSERT_FALSE(platform::IsCaretDrawn());
    Type("d");
    Pump();
    c = platform::GetCaretState();
    EXPECT_GT(c.pos.x, at.x);
    EXPECT_TRUE(platform::IsCaretDrawn());
    EXPECT_EQ(ClientPixel(edit.m_hWnd, POINT{c.pos.x, c.pos.y + c.size.cy / 2}), 0x000000u);

    // Focus elsewhere: the caret and its blink go.
    host.SetFocus();
    Pump();
    EXPECT_EQ(platform::GetCaretState().owner, nullptr);
    EXPECT_NE(ClientPixel(edit.m_hWnd, POINT{c.pos.x, c.pos.y + c.size.cy / 2}), 0x000000u);
    for (const auto& t : platform::GetTimers())
        EXPECT_NE(t.hwnd, edit.m_hWnd);
}

TEST_F(CaretTest, ASolidCaretOfTheProgramIsDrawnShownAndHidden) {
    CCaretUser w;
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), "caret", WS_POPUP | WS_VISIBLE, 20, 20, 200, 100,
                           nullptr, nullptr));
    w.UpdateWindow();
    const POINT inside{12, 15};
    EXPECT_EQ(ClientPixel(w.m_hWnd, inside), 0xFFFF00u);
    w.CreateSolidCaret(4, 20);
    w.SetCaretPos(CPoint(10, 5));
    EXPECT_EQ(ClientPixel(w.m_hWnd, inside), 0xFFFF00u) << "made hidden";
    w.ShowCaret();
    EXPECT_EQ(ClientPixel(w.m_hWnd, inside), 0x0000FFu) << "yellow inverted is blue";
    EXPECT_EQ(ClientPixel(w.m_hWnd, POINT{15, 15}), 0xFFFF00u) << "4 pixels wide";
    env.Time().Advance(10 * GetCaretBlinkTime());
    EXPECT_EQ(w.timerTicks, 0) << "the blink's timer is not the window's";
    EXPECT_EQ(ClientPixel(w.m_hWnd, inside), 0x0000FFu) << "an even number of halves later: on";
    w.HideCaret();
    EXPECT_EQ(ClientPixel(w.m_hWnd, inside), 0xFFFF00u);
    w.ShowCaret();
    ::DestroyCaret();
    EXPECT_EQ(ClientPixel(w.m_hWnd, inside), 0xFFFF00u);
    w.DestroyWindow();
}

} // namespace
