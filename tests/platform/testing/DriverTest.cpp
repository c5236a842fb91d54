// The test driver itself: virtual time steps through due timers and stops early when asked, drags move with
// the button held and capture, the responder reports what it was told to expect and never saw, and snapshots
// land in PNG files.
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/testing/TestApp.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace platform::test;

class CCounter : public CWnd {
public:
    int ticks = 0;
    std::vector<std::pair<UINT, CPoint>> mouse;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER)
            ++ticks;
        if (message == WM_LBUTTONDOWN) {
            SetCapture();
            mouse.emplace_back(message, CPoint(lParam));
        }
        if (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON))
            mouse.emplace_back(message, CPoint(lParam));
        if (message == WM_LBUTTONUP) {
            mouse.emplace_back(message, CPoint(lParam));
            ReleaseCapture();
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(VirtualTimeTest, AdvanceUntilStopsWhenThePredicateHolds) {
    UiEnvironment env;
    CCounter w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    w.SetTimer(1, 250, nullptr);
    int64_t start = env.Time().NowMillis();
    EXPECT_TRUE(env.Time().AdvanceUntil([&] { return w.ticks == 3; }, 10000, 50));
    EXPECT_EQ(env.Time().NowMillis() - start, 750);
    EXPECT_FALSE(env.Time().AdvanceUntil([] { return false; }, 300, 100));
    EXPECT_EQ(env.Time().NowMillis() - start, 1050);
    EXPECT_EQ(w.ticks, 4);
    w.DestroyWindow();
}

TEST(InputDriverTest, DragHoldsTheButtonAndFollowsTheMouseOutsideTheWindow) {
    UiEnvironment env;
    CCounter w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, nullptr, nullptr));
    Drag(w.m_hWnd, POINT{10, 10}, POINT{130, 70}, 4);
    ASSERT_EQ(w.mouse.size(), 6u);
    EXPECT_EQ(w.mouse.front().first, (UINT)WM_LBUTTONDOWN);
    EXPECT_EQ(w.mouse[2].second, CPoint(70, 40)) << "the steps in between";
    EXPECT_EQ(w.mouse.back().first, (UINT)WM_LBUTTONUP);
    EXPECT_EQ(w.mouse.back().second, CPoint(130, 70)) << "outside the window, through capture";
    w.DestroyWindow();
}

TEST(ResponderTest, ExpectationsThatNeverCameAreReported) {
    UiEnvironment env;
    std::vector<std::string> failures;
    env.Respond().SetFailureReporter([&](const std::string& what) { failures.push_back(what); });
    env.Respond().Expect(999, [](DialogDriver&) {});
    env.Respond().ExpectMessageBox("never", IDOK);
    env.Respond().ExpectFileDialog(CString("x"));
    EXPECT_FALSE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(failures.size(), 3u);
    // An unexpected box fails too, and gets Cancel (or No, or OK).
    failures.clear();
    EXPECT_EQ(AfxMessageBox("surprise", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("surprise", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("surprise", MB_OK), IDOK);
    EXPECT_EQ(failures.size(), 3u);
    // With a default answer, boxes are answered without a failure.
    env.Respond().SetDefaultMessageBoxAnswer(IDYES);
    EXPECT_EQ(AfxMessageBox("fine", MB_YESNO), IDYES);
    EXPECT_EQ(failures.size(), 3u);
}

TEST(SnapshotTest, AWindowIsWrittenAsPng) {
    UiEnvironment env;
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_BTNFACE)), "w",
                           WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 64, 32, nullptr, nullptr));
    std::string path = std::string(QUARN_ARTEFACT_DIR) + "/testing-snapshot.png";
    ASSERT_TRUE(SaveSnapshot(w.m_hWnd, path));
    auto png = platform::Surface::LoadPng(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 64);
    EXPECT_EQ(png->GetColor(0, 0), GetSysColor(COLOR_WINDOWFRAME)) << "the border";
    EXPECT_EQ(png->GetColor(30, 15), GetSysColor(COLOR_BTNFACE)) << "erased with the class brush";
    w.DestroyWindow();
}

} // namespace
