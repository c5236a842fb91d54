// Input as the display would give it: mouse messages with their flags and client points, double clicks from
// the clock, capture, clicks on disabled controls, WM_SETCURSOR, keys with their lParam bits and the key
// state of the message, TranslateMessage, the focus order, keybd_event, mouse-leave tracking, and the [W]
// rule.
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/testing/TestApp.h"
#include "platform/core/Clock.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform::test;

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    SHORT shiftState; // GetKeyState(VK_SHIFT) while handling
};

class CRecorder : public CWnd {
public:
    std::string name;
    std::vector<Seen>* log = nullptr;
    std::vector<std::string>* events = nullptr;
    BOOL keepCursor = FALSE;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        bool mouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
        bool key = message >= WM_KEYFIRST && message <= WM_KEYLAST;
        if ((mouse || key || message == WM_MOUSELEAVE) && log)
            log->push_back(Seen{message, wParam, lParam, GetKeyState(VK_SHIFT)});
        if (events && (message == WM_SETFOCUS || message == WM_KILLFOCUS))
            events->push_back((message == WM_SETFOCUS ? "set " : "kill ") + name);
        if (message == WM_SETCURSOR && keepCursor) {
            ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class InputTest : public ::testing::Test {
protected:
    UiEnvironment env;
    std::vector<Seen> log;
    std::vector<std::string> events;
    CRecorder top, childA, childB;
    void SetUp() override {
        for (CRecorder* r : {&top, &childA, &childB}) {
            r->log = &log;
            r->events = &events;
        }
        top.name = "top";
        childA.name = "a";
        childB.name = "b";
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(childA.Create(nullptr, "a", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &top, 1));
        ASSERT_TRUE(childB.Create(nullptr, "b", WS_CHILD | WS_VISIBLE, CRect(150, 10, 250, 60), &top, 2));
        env.Pump();
        log.clear();
        events.clear();
    }
    void TearDown() override { top.DestroyWindow(); }
    std::vector<UINT> Messages(UINT only = 0) const {
        std::vector<UINT> out;
        for (const Seen& s : log)
            if (!only || s.message == only)
                out.push_back(s.message);
        return out;
    }
};

TEST_F(InputTest, AClickGivesDownAndUpWithClientPointAndFlags) {
    Click(childA.m_hWnd, POINT{5, 7}, kShift);
    std::vector<Seen> buttons;
    for (const Seen& s : log)
        if (s.message == WM_LBUTTONDOWN || s.message == WM_LBUTTONUP)
            buttons.push_back(s);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].wParam, (WPARAM)(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(buttons[1].wParam, (WPARAM)MK_SHIFT);
    EXPECT_EQ(buttons[0].lParam, MAKELPARAM(5, 7));
}

TEST_F(InputTest, DoubleClicksComeFromTheClock) {
    struct Case {
        int64_t pauseMs;
        int dx;
        bool doubled;
    };
    const Case cases[] = {{100, 0, true}, {499, 2, true}, {600, 0, false}, {100, 3, false}};
    for (const Case& c : cases) {
        log.clear();
        env.Time().Advance(1000); // apart from the previous case
        Click(childA.m_hWnd, POINT{20, 20});
        env.Time().Advance(c.pauseMs);
        Click(childA.m_hWnd, POINT{20 + c.dx, 20});
        auto dbl = Messages(WM_LBUTTONDBLCLK);
        auto down = Messages(WM_LBUTTONDOWN);
        EXPECT_EQ(dbl.size(), c.doubled ? 1u : 0u) << c.pauseMs << " ms, " << c.dx << " px";
        EXPECT_EQ(down.size(), c.doubled ? 1u : 2u);
    }
}

// A display that knows when the buttons moved (the X server's event times) has the presses timed by that:
// two quick clicks read late and far apart by a busy window thread still make a double click, and two slow
// ones read together do not.
TEST_F(InputTest, DoubleClicksAreTimedByWhenThePressesHappened) {
    POINT p{20, 20};
    ::ClientToScreen(childA.m_hWnd, &p);
    struct Case {
        int64_t apartMs; // between the presses, by their times
        int64_t readMs;  // between the window thread's reading them
        bool doubled;
    };
    const Case cases[] = {{150, 800, true}, {600, 0, false}};
    for (const Case& c : cases) {
        log.clear();
        env.Time().Advance(1000);
        const int64_t t0 = platform::GetClock().MonotonicMicros();
        platform::InjectMouseMove(p);
        platform::InjectButton(0, true, p, t0);
        platform::InjectButton(0, false, p, t0 + 10'000);
        if (c.readMs)
            env.Time().Advance(c.readMs);
        platform::InjectButton(0, true, p, t0 + c.apartMs * 1000);
        platform::InjectButton(0, false, p, t0 + c.apartMs * 1000 + 10'000);
        env.Pump();
        EXPECT_EQ(Messages(WM_LBUTTONDBLCLK).size(), c.doubled ? 1u : 0u) << c.apartMs << " ms apart";
    }
}

TEST_F(InputTest, CaptureTakesTheMouseAndDisabledChildrenLeaveClicksToTheParent) {
    childA.SetCapture();
    Click(childB.m_hWnd, POINT{5, 5});
    // Captured: childA gets the click at its own client coordinates (negative here).
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(CWnd::GetCapture(), &childA);
    bool toA = false;
    for (const Seen& s : log)
        if (s.message == WM_LBUTTONDOWN)
            toA = GET_X_LPARAM(s.lParam) == 150 - 10 + 5;
    EXPECT_TRUE(toA);
    ReleaseCapture();
    log.clear();
    childB.EnableWindow(FALSE);
    childB.log = nullptr;
    std::vector<Seen> topLog;
    top.log = &topLog;
    Click(childB.m_hWnd, POINT{5, 5});
    ASSERT_FALSE(topLog.empty());
    bool parentGotIt = false;
    for (const Seen& s : topLog)
        parentGotIt |= s.message == WM_LBUTTONDOWN && s.lParam == MAKELPARAM(155, 15);
    EXPECT_TRUE(parentGotIt);
}

// Windows a frame owns (a modeless box like About, a modal dialog) stay above it whatever raises the frame:
// a click on it, its activation. A frame disabled by its modal dialog hands a press on to the dialog, which
// comes to the front and takes the activation, so it never hides behind its owner or another window.
TEST_F(InputTest, OwnedWindowsStayAboveTheirOwnerAndADisabledOwnerHandsThePressToItsDialog) {
    const DWORD framed = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    CWnd owned, other;
    ASSERT_TRUE(owned.CreateEx(0, nullptr, "About", framed, 150, 150, 120, 80, top.m_hWnd, nullptr));
    ASSERT_TRUE(other.CreateEx(0, nullptr, "Other", framed, 500, 100, 120, 80, nullptr, nullptr));
    env.Pump();
    auto order = [&] {
        std::vector<HWND> mine;
        for (HWND h : platform::GetTopLevelWindows())
            if (h == top.m_hWnd || h == owned.m_hWnd || h == other.m_hWnd)
                mine.push_back(h);
        return mine;
    };
    // The frame is clicked (away from the box): it comes forward, the box it owns stays above it.
    other.SetActiveWindow();
    ASSERT_EQ(order().front(), other.m_hWnd);
    const POINT onFrame{280, 180}; // client point of the frame, clear of the box and the children
    Click(top.m_hWnd, onFrame);
    EXPECT_EQ(::GetActiveWindow(), top.m_hWnd);
    EXPECT_EQ(order(), (std::vector<HWND>{owned.m_hWnd, top.m_hWnd, other.m_hWnd}));
    // Activated from code, the same.
    other.SetActiveWindow();
    top.SetActiveWindow();
    EXPECT_EQ(order(), (std::vector<HWND>{owned.m_hWnd, top.m_hWnd, other.m_hWnd}));

    // The box as the frame's modal dialog: the frame is disabled and another window is in front.
    top.EnableWindow(FALSE);
    other.SetActiveWindow();
    ASSERT_EQ(order().front(), other.m_hWnd);
    log.clear();
    Click(top.m_hWnd, onFrame);
    EXPECT_TRUE(log.empty()) << "the disabled frame gets no input";
    EXPECT_EQ(::GetActiveWindow(), owned.m_hWnd) << "the press went on to the dialog";
    EXPECT_EQ(order().front(), owned.m_hWnd) << "the dialog is in front";
    top.EnableWindow(TRUE);
    owned.DestroyWindow();
    other.DestroyWindow();
}

// A framed window that counts the close requests it gets and closes on them; or that closes on a press.
class CClosable : public CWnd {
public:
    int closes = 0;
    BOOL closeOnPress = FALSE;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE)
            ++closes;
        if (message == WM_LBUTTONDOWN && closeOnPress) {
            DestroyWindow();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The middle of a window's close box on the screen, found through the window's own hit test.
POINT CloseBoxCentre(HWND hWnd) {
    RECT r{};
    ::GetWindowRect(hWnd, &r);
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = r.top; y < r.top + 40 && y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (::SendMessage(hWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                box.left = std::min(box.left, (LONG)x), box.right = std::max(box.right, (LONG)x);
                box.top = std::min(box.top, (LONG)y), box.bottom = std::max(box.bottom, (LONG)y);
            }
    return box.left == INT_MAX ? POINT{-1, -1}
                               : POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

void ScreenPress(POINT p) {
    platform::InjectMouseMove(p);
    platform::InjectButton(0, true, p);
    Pump();
}
void ScreenMove(POINT p) {
    platform::InjectMouseMove(p);
    Pump();
}
void ScreenRelease(POINT p) {
    platform::InjectMouseMove(p);
    platform::InjectButton(0, false, p);
    Pump();
}

// A press on the close box closes nothing: the box is held as a button is, pushed in while the pointer is
// over it; the release over it closes the window, a release elsewhere nothing. The whole click belongs to the
// box's window: the window under it sees none of it, neither the moves with the button held nor the release.
TEST_F(InputTest, TheCloseBoxClosesOnTheReleaseOverIt) {
    CClosable box;
    ASSERT_TRUE(box.CreateEx(0, nullptr, "Box", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 150, 150,
                             200, 100, top.m_hWnd, nullptr));
    env.Pump();
    const POINT close = CloseBoxCentre(box.m_hWnd);
    ASSERT_NE(close.x, -1) << "the box has a close box";
    const POINT onTop{120, 280}; // over the frame below, clear of the box
    ASSERT_EQ(::WindowFromPoint(onTop), top.m_hWnd);
    log.clear();

    ScreenPress(close);
    EXPECT_EQ(box.closes, 0) << "the press alone closes nothing";
    EXPECT_TRUE(::IsWindow(box.m_hWnd));
    // Pushed in under the pointer, up again once the pointer leaves it.
    RECT wr{};
    ::GetWindowRect(box.m_hWnd, &wr);
    auto boxPixels = [&] {
        const platform::Surface shot = platform::test::Snapshot(box.m_hWnd);
        std::vector<std::uint32_t> px;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                px.push_back(shot.Pixel(close.x - wr.left + dx, close.y - wr.top + dy));
        return px;
    };
    const auto pushed = boxPixels();
    ScreenMove(onTop);
    EXPECT_NE(boxPixels(), pushed) << "the close box comes up when the pointer leaves it";
    ScreenRelease(onTop);
    EXPECT_EQ(box.closes, 0) << "released away from the close box: nothing";
    EXPECT_TRUE(::IsWindow(box.m_hWnd));
    EXPECT_TRUE(log.empty()) << "the frame under the pointer saw nothing of the click";

    ScreenPress(close);
    ScreenMove(POINT{close.x + 1, close.y + 1});
    ScreenRelease(POINT{close.x + 1, close.y + 1});
    EXPECT_EQ(box.closes, 1) << "released over the close box: it closes";
    EXPECT_FALSE(::IsWindow(box.m_hWnd));
    EXPECT_TRUE(log.empty());
    // The next move over the frame is a plain move, no button held.
    ScreenMove(onTop);
    ASSERT_EQ(Messages(), (std::vector<UINT>{WM_MOUSEMOVE}));
    EXPECT_EQ(log.front().wParam & MK_LBUTTON, 0u);
}

// A window closed by a press (a dialog that ends on it): the rest of that click, the moves with the button
// held and the release, reaches no window, so the window that comes to lie under the pointer never takes it
// for a drag or a click of its own. The next press is an ordinary one again.
TEST_F(InputTest, TheRestOfAClickWhosePressClosedItsWindowReachesNoWindow) {
    CClosable box;
    box.closeOnPress = TRUE;
    ASSERT_TRUE(box.CreateEx(0, nullptr, "Box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150, 200, 100,
                             top.m_hWnd, nullptr));
    env.Pump();
    RECT client{};
    box.GetClientRect(&client);
    POINT inBox{client.right / 2, client.bottom / 2};
    ::ClientToScreen(box.m_hWnd, &inBox);
    log.clear();
    ScreenPress(inBox);
    ASSERT_FALSE(::IsWindow(box.m_hWnd)) << "the press closed the box";
    ScreenMove(POINT{inBox.x + 10, inBox.y + 5});
    ScreenRelease(POINT{inBox.x + 10, inBox.y + 5});
    EXPECT_TRUE(log.empty()) << "the frame now under the pointer saw nothing of the click";
    ScreenPress(POINT{120, 280});
    ScreenRelease(POINT{120, 280});
    EXPECT_EQ(Messages(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Messages(WM_LBUTTONUP).size(), 1u);
}

TEST_F(InputTest, AHandlerAnsweringSetCursorKeepsItsCursor) {
    Move(childA.m_hWnd, POINT{5, 5});
    EXPECT_EQ(platform::CursorResourceId(platform::CurrentCursor()), 32512u) << "the class cursor: the arrow";
    childB.keepCursor = TRUE;
    Move(childB.m_hWnd, POINT{5, 5});
    EXPECT_EQ(platform::CursorResourceId(platform::CurrentCursor()), 32515u);
}

TEST_F(InputTest, KeysGoToTheFocusWithLParamBitsKeyStateAndCharacters) {
    childA.SetFocus();
    log.clear();
    PressKey('Q', kShift);
    std::vector<Seen> keys;
    for (const Seen& s : log)
        if (s.message == WM_KEYDOWN || s.message == WM_KEYUP || s.message == WM_CHAR)
            keys.push_back(s);
    // Shift down, Q down, 'Q', Q up, Shift up.
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[1].message, (UINT)WM_KEYDOWN);
    EXPECT_EQ(keys[1].wParam, (WPARAM)'Q');
    EXPECT_EQ(HIWORD(keys[1].lParam) & 0xFF, 0x10u) << "scan code of Q";
    EXPECT_EQ(LOWORD(keys[1].lParam), 1u) << "repeat count";
    EXPECT_TRUE(keys[1].shiftState < 0) << "Shift is down while Q's down is handled";
    EXPECT_EQ(keys[2].message, (UINT)WM_CHAR);
    EXPECT_EQ(keys[2].wParam, (WPARAM)'Q');
    EXPECT_EQ(keys[3].message, (UINT)WM_KEYUP);
    EXPECT_TRUE(HIWORD(keys[3].lParam) & KF_UP);
    EXPECT_TRUE(HIWORD(keys[3].lParam) & KF_REPEAT) << "the key was down before its up";
    EXPECT_FALSE(GetKeyState(VK_SHIFT) < 0);

    struct Case {
        const char* typed;
        std::string chars;
    };
    const Case cases[] = {{"a1!", "a1!"}, {"Aq ", "Aq "}};
    for (const Case& c : cases) {
        log.clear();
        Type(c.typed);
        std::string got;
        for (const Seen& s : log)
            if (s.message == WM_CHAR)
                got += (char)s.wParam;
        EXPECT_EQ(got, c.chars);
    }
    // Caps Lock turns letters to capitals, Shift turns them back.
    PressKey(VK_CAPITAL);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    log.clear();
    Type("b");
    PressKey('C', kShift);
    std::string got;
    for (const Seen& s : log)
        if (s.message == WM_CHAR)
            got += (char)s.wParam;
    EXPECT_EQ(got, "Bc");
    PressKey(VK_CAPITAL);
}

TEST_F(InputTest, TheOldFocusLosesItBeforeTheNewOneGetsIt) {
    childA.SetFocus();
    events.clear();
    childB.SetFocus();
    EXPECT_EQ(events, (std::vector<std::string>{"kill a", "set b"}));
    EXPECT_EQ(CWnd::GetFocus(), &childB);
    // Hiding or disabling the focus window takes the focus away from it.
    childB.ShowWindow(SW_HIDE);
    EXPECT_NE(::GetFocus(), childB.m_hWnd);
}

TEST_F(InputTest, KeybdEventQueuesAfterTheCurrentMessage) {
    childA.SetFocus();
    log.clear();
    struct CInjecting : public CRecorder {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_CHAR && wParam == '1') {
                keybd_event('2', 0, 0, 0);
                keybd_event('2', 0, KEYEVENTF_KEYUP, 0);
            }
            return CRecorder::WindowProc(message, wParam, lParam);
        }
    } injecting;
    injecting.log = &log;
    ASSERT_TRUE(injecting.Create(nullptr, "i", WS_CHILD | WS_VISIBLE, CRect(0, 100, 50, 150), &top, 3));
    injecting.SetFocus();
    log.clear();
    Type("1");
    std::string chars;
    for (const Seen& s : log)
        if (s.message == WM_CHAR)
            chars += (char)s.wParam;
    EXPECT_EQ(chars, "12");
}

TEST_F(InputTest, MouseLeaveComesOnceAfterTracking) {
    Move(childA.m_hWnd, POINT{5, 5});
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, childA.m_hWnd, 0};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    log.clear();
    Move(childA.m_hWnd, POINT{6, 6});
    EXPECT_TRUE(Messages(WM_MOUSELEAVE).empty());
    Move(childB.m_hWnd, POINT{5, 5});
    Move(childB.m_hWnd, POINT{6, 6});
    EXPECT_EQ(Messages(WM_MOUSELEAVE).size(), 1u);
}

TEST_F(InputTest, WindowCallsFromAWorkerAbort) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HWND h = childA.m_hWnd;
    struct Case {
        const char* call;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"SetFocus", [h] { ::SetFocus(h); }},
        {"DestroyWindow", [h] { ::DestroyWindow(h); }},
        {"CreateWindowEx",
         [h] { ::CreateWindowEx(0, "AfxWnd", "", WS_CHILD, 0, 0, 1, 1, h, nullptr, nullptr, nullptr); }},
        {"MessageBox", [] { AfxMessageBox("from a worker"); }},
    };
    for (const Case& c : cases) {
        EXPECT_DEATH(
            {
                std::thread worker(c.run);
                worker.join();
            },
            std::string(c.call) + " called from a thread that is not the window thread");
    }
    // What a worker may do: post, invalidate, timers, IsWindow.
    std::thread worker([h] {
        ::PostMessage(h, WM_NULL, 0, 0);
        ::InvalidateRect(h, nullptr, TRUE);
        ::SetTimer(h, 1, 100, nullptr);
        ::KillTimer(h, 1);
        (void)::IsWindow(h);
    });
    worker.join();
}

} // namespace
