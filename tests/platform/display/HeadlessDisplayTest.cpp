// The headless display: the programs' screen (size and resolution as the test sets them, through
// GetSystemMetrics and the screen DC), presentation after painting and at once on UpdateWindow, bell and
// cursor.
#include "platform/display/Display.h"
#include "platform/gdi/GdiApi.h"
#include "platform/testing/TestApp.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

namespace {

struct ScreenCase {
    int width, height, dpi;
};

class HeadlessDisplayTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    platform::test::UiEnvironment env;
};

TEST_P(HeadlessDisplayTest, TheScreenIsWhatTheTestSet) {
    const ScreenCase c = GetParam();
    {
        platform::HeadlessDisplay display(platform::ScreenMetrics{c.width, c.height, c.dpi});
        display.Install();
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.width);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.height);
        HDC screen = ::GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(screen, HORZRES), c.width);
        EXPECT_EQ(GetDeviceCaps(screen, VERTRES), c.height);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), c.dpi);
        ::ReleaseDC(nullptr, screen);
    }
    // The display gone, the default screen is back.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

INSTANTIATE_TEST_SUITE_P(Screens, HeadlessDisplayTest,
                         ::testing::Values(ScreenCase{1024, 768, 96}, ScreenCase{800, 600, 96},
                                           ScreenCase{1024, 768, 120}));

TEST(HeadlessDisplay, PresentsWhatPaintsAndRecordsBellAndCursor) {
    platform::test::UiEnvironment env;
    platform::HeadlessDisplay display;
    display.Install();
    CWnd w;
    ASSERT_TRUE(
        w.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    env.Pump();
    int painted = display.PresentCount(w.m_hWnd);
    EXPECT_GT(painted, 0);
    w.Invalidate();
    w.UpdateWindow(); // at once, without the pump
    EXPECT_GT(display.PresentCount(w.m_hWnd), painted);
    MessageBeep(MB_ICONEXCLAMATION);
    EXPECT_EQ(display.BellCount(), 1);
    HCURSOR wait = ::LoadCursor(nullptr, IDC_WAIT);
    ::SetCursor(wait);
    EXPECT_EQ(display.Cursor(), wait);
    ::SetCursorPos(30, 40);
    EXPECT_EQ(display.LastWarp().x, 30);
    EXPECT_EQ(display.LastWarp().y, 40);
    w.DestroyWindow();
}

} // namespace
