// The X11 display against a real X server (Xvfb; skipped when it cannot start). A small frame with buttons
// and an edit is driven through X events sent with XTest from another X connection, as a person at the screen
// would; what the X server shows is compared with what the headless layer draws for the same steps driven by
// injected input. Further tests cover what a window manager asks (move, resize, close, focus), the mouse's
// details, the clipboard both ways and re-presenting after an expose.
#include "platform/display/Display.h"
#include "platform/display/KeyMap.h"
#include "platform/display/X11Display.h"

#include "platform/core/String.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/Screen.h"
#include "platform/os/Locale.h"
#include "platform/testing/Snapshot.h"
#include "platform/testing/TestResources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowTable.h"

#include "tests/platform/display/X11TestSupport.h"
#include "tests/support/XdndSource.h"

#include <atomic>
#include <memory>
#include <vector>

using namespace x11test;

namespace {

constexpr int kPressId = 100;
constexpr int kEditId = 101;
constexpr int kAskId = 102;
constexpr int kOpenId = 200;

// The scene: a frame window with two buttons and an edit, as a program's main window would hold them, and
// what its window procedure saw.
struct Scene {
    HWND frame = nullptr;
    int clicks = 0;
    int answer = 0;
    int paints = 0;
    int closes = 0;
    int opens = 0;
    std::vector<MSG> mouse; // button, wheel and leave messages
    struct Dropped {
        std::vector<std::string> files;
        POINT point{0, 0};
        BOOL inClient = FALSE;
    };
    std::vector<Dropped> drops; // WM_DROPFILES as DragQueryFile and DragQueryPoint read them
    struct Key {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool shift, control;
    };
    std::vector<Key> keys; // key and character messages, with the key state as the window saw it
};
Scene* g_scene = nullptr;

LRESULT CALLBACK FrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!g_scene)
        return DefWindowProc(hWnd, msg, wParam, lParam);
    switch (msg) {
        case WM_COMMAND:
            if (LOWORD(wParam) == kPressId && HIWORD(wParam) == BN_CLICKED)
                ++g_scene->clicks;
            if (LOWORD(wParam) == kOpenId && HIWORD(wParam) == 0)
                ++g_scene->opens;
            if (LOWORD(wParam) == kAskId && HIWORD(wParam) == BN_CLICKED)
                g_scene->answer =
                    platform::ShowMessageBox(hWnd, "Write the program to the relay?", "Quarn", MB_OKCANCEL);
            return 0;
        case WM_PAINT:
            ++g_scene->paints;
            break;
        case WM_CLOSE:
            ++g_scene->closes;
            break;
        case WM_DROPFILES: {
            HDROP drop = (HDROP)wParam;
            Scene::Dropped d;
            const UINT n = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
            for (UINT i = 0; i < n; ++i) {
                char name[512] = {};
                DragQueryFile(drop, i, name, sizeof name);
                d.files.push_back(name);
            }
            d.inClient = DragQueryPoint(drop, &d.point);
            DragFinish(drop);
            g_scene->drops.push_back(d);
            return 0;
        }
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            g_scene->keys.push_back(
                Scene::Key{msg, wParam, lParam, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0});
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MOUSEWHEEL:
        case WM_MOUSELEAVE:
            g_scene->mouse.push_back(MSG{hWnd, msg, wParam, lParam, 0, {}});
            break;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

HWND MakeScene(Scene& scene) {
    g_scene = &scene;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = FrameProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = "QuarnDisplayTestFrame";
    RegisterClass(&wc);
    scene.frame =
        CreateWindowEx(0, "QuarnDisplayTestFrame", "Quarn display test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                       40, 380, 220, nullptr, nullptr, nullptr, nullptr);
    CreateWindowEx(0, "Button", "Press", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 20, 20, 100, 28,
                   scene.frame, (HMENU)(UINT_PTR)kPressId, nullptr, nullptr);
    CreateWindowEx(0, "Button", "Ask", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 140, 20, 100, 28,
                   scene.frame, (HMENU)(UINT_PTR)kAskId, nullptr, nullptr);
    CreateWindowEx(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 20, 70,
                   220, 24, scene.frame, (HMENU)(UINT_PTR)kEditId, nullptr, nullptr);
    platform::ui::InstallMenuHooks();
    platform::ui::RegisterMenuClass();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kOpenId, "&Open...");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, 201, "E&xit");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, (UINT_PTR)file, "&File");
    AppendMenu(bar, MF_STRING, 202, "&Help");
    SetMenu(scene.frame, bar);
    return scene.frame;
}

// A window of a running loop (menu, modal box) and the point to click in it.
struct LoopTarget {
    HWND window = nullptr;
    POINT click{0, 0};
};
using FindTarget = std::function<std::optional<LoopTarget>()>;

std::optional<LoopTarget> OpenMenu() {
    RECT item{};
    if (platform::OpenMenuCount() == 0 || !platform::GetOpenMenuItemRect(0, &item))
        return std::nullopt;
    for (HWND h : platform::GetTopLevelWindows())
        if (IsWindowVisible(h) && platform::GetWindowClassName(h) == "#32768")
            return LoopTarget{h, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2}};
    return std::nullopt;
}

std::optional<LoopTarget> OpenBox() {
    const auto& modal = platform::ModalStack();
    if (modal.empty())
        return std::nullopt;
    HWND box = modal.back().hwnd;
    return LoopTarget{box, CentreOf(GetDlgItem(box, IDOK))};
}

POINT MenuBarItem(HWND frame, int pos) {
    RECT r{};
    EXPECT_TRUE(platform::GetMenuBarItemRect(frame, pos, &r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A point in the frame's client area away from its controls.
POINT EmptyClientPoint(HWND frame) {
    POINT p{300, 150};
    ClientToScreen(frame, &p);
    return p;
}

struct Pictures {
    platform::Surface start, typed, menu, box;
    std::string typedText;
    int clicks = 0;
    int opens = 0;
    int answer = 0;
};

class X11DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("QUARN_SKIP_X11_TESTS"))
            GTEST_SKIP() << "QUARN_SKIP_X11_TESTS is set";
        Xvfb& server = Xvfb::Get();
        if (!server.Running())
            GTEST_SKIP() << "no X server for this test: " << server.Why();
        platform::ResetInputState();
    }
    void TearDown() override {
        platform::SetIdleWaitHook(nullptr);
        if (m_scene.frame && IsWindow(m_scene.frame))
            DestroyWindow(m_scene.frame);
        for (HWND h : platform::GetTopLevelWindows())
            DestroyWindow(h);
        platform::PumpUntilIdle();
        g_scene = nullptr;
        m_person.reset();
        m_x.reset();
        platform::SetDisplayBackend(nullptr);
        platform::SetScreenMetrics(platform::ScreenMetrics{});
        platform::ClearClipboard();
        platform::ResetInputState();
    }

    // Opens the display, shows the scene and waits until the X server shows it.
    bool Open() {
        std::string why;
        m_x = platform::X11Display::Open(Xvfb::Get().Name().c_str(), &why);
        EXPECT_TRUE(m_x) << why;
        if (!m_x)
            return false;
        m_x->Install();
        m_person = std::make_unique<Person>(Xvfb::Get().Name());
        EXPECT_TRUE(m_person->Ok());
        MakeScene(m_scene);
        bool shown = PumpUntil(m_x.get(), [&] {
            return m_x->IsMapped(m_scene.frame) && ShowsComposition(m_x.get(), m_scene.frame);
        });
        EXPECT_TRUE(shown);
        Settle(m_x.get());
        return shown && m_person->Ok();
    }
    Window FrameX() const { return (Window)m_x->XWindowOf(m_scene.frame); }

    // The steps on the X display, driven through X events.
    Pictures RunOnX();
    // The same steps headless, driven by injected input.
    Pictures RunHeadless();
    // Clicks into the window of a loop that `open` starts (a menu, a modal box) through X, from another
    // thread as a person would, while the window thread runs that loop; returns what the X server showed of
    // the window.
    platform::Surface ClickInLoopOnX(const FindTarget& find, const std::function<void()>& open,
                                     const std::function<bool()>& done, const std::string& name);

    std::unique_ptr<platform::X11Display> m_x;
    std::unique_ptr<Person> m_person;
    Scene m_scene;
};

Pictures X11DisplayTest::RunOnX() {
    Pictures out;
    if (!Open())
        return out;
    platform::X11Display* x = m_x.get();
    Person& person = *m_person;
    EXPECT_EQ(platform::GetScreenMetrics().width, 800);
    EXPECT_EQ(platform::GetScreenMetrics().height, 600);
    HWND frame = m_scene.frame;
    HWND edit = GetDlgItem(frame, kEditId);
    out.start = ShownOnX(x, frame, "x11-start");

    // This click reaches the program only the way it does in a program: through the connection watcher.
    person.Click(CentreOf(GetDlgItem(frame, kPressId)));
    EXPECT_TRUE(PumpUntil(nullptr, [&] { return m_scene.clicks == 1; })) << "the click did not arrive";

    person.Click(CentreOf(edit));
    EXPECT_TRUE(PumpUntil(x, [&] { return GetFocus() == edit; }));
    KeyCode spare = person.MapSpareKey(0x1004E2D); // U+4E2D, a Chinese character on a key of its own
    EXPECT_NE(spare, 0);
    person.Key(XK_h);
    person.Key(XK_i);
    person.Key(XK_1, true);
    person.PressSpareKey();
    EXPECT_TRUE(PumpUntil(x, [&] { return TextOf(edit) == "hi!\xD6\xD0"; })) << "edit holds " << TextOf(edit);
    person.UnmapSpareKey();
    out.typedText = TextOf(edit);
    Settle(x);
    out.typed = ShownOnX(x, frame, "x11-typed");

    // The menu bar: File, then Open, clicked through X.
    out.menu = ClickInLoopOnX(
        OpenMenu, [&] { person.Click(MenuBarItem(frame, 0)); }, [&] { return m_scene.opens == 1; },
        "x11-menu");
    // A modal box: its OK button is clicked through X while the window thread runs the box's own loop.
    out.box = ClickInLoopOnX(
        OpenBox, [&] { person.Click(CentreOf(GetDlgItem(frame, kAskId))); },
        [&] { return m_scene.answer != 0; }, "x11-box");
    out.clicks = m_scene.clicks;
    out.opens = m_scene.opens;
    out.answer = m_scene.answer;

    DestroyWindow(frame);
    PumpUntil(x, [] { return !platform::HasQueuedWork(); });
    EXPECT_EQ(x->XWindowOf(frame), 0u);
    g_scene = nullptr;
    m_person.reset();
    m_x.reset();
    return out;
}

platform::Surface X11DisplayTest::ClickInLoopOnX(const FindTarget& find, const std::function<void()>& open,
                                                 const std::function<bool()>& done, const std::string& name) {
    platform::X11Display* x = m_x.get();
    platform::Surface shown;
    std::atomic<bool> published{false};
    POINT point{0, 0};
    bool seen = false;
    HWND frame = m_scene.frame;
    SetTimer(frame, 77, 50, nullptr); // wakes the loop now and then
    auto started = std::chrono::steady_clock::now();
    platform::SetIdleWaitHook([&]() -> bool {
        std::optional<LoopTarget> target = seen ? std::nullopt : find();
        if (!target)
            return false;
        if (std::chrono::steady_clock::now() - started > kXDeadline + 10s) {
            seen = true;
            keybd_event(VK_ESCAPE, 0, 0, 0); // never hang: leave the loop
            keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
            return true;
        }
        // The picture is taken once the server shows the window as the layer composes it, not as soon as it
        // is mapped: the loop comes back here (the timer wakes it) until then.
        if (!x->IsMapped(target->window) || (!ShowsComposition(x, target->window) &&
                                             std::chrono::steady_clock::now() - started < kXDeadline)) {
            x->ProcessEvents();
            return true;
        }
        seen = true;
        shown = x->Capture(target->window);
        ExpectSame(shown, platform::ui::ComposeWindow(target->window), name);
        point = target->click;
        published = true;
        return false;
    });
    std::thread hand([&] {
        Person helper(Xvfb::Get().Name());
        auto deadline = std::chrono::steady_clock::now() + kXDeadline + 20s;
        while (!published && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        if (published && helper.Ok())
            helper.Click(point);
    });
    open();
    bool finished = PumpUntil(x, done);
    hand.join();
    platform::SetIdleWaitHook(nullptr);
    KillTimer(frame, 77);
    EXPECT_TRUE(finished) << name;
    EXPECT_TRUE(seen) << name << ": the loop's window never showed";
    return shown;
}

Pictures X11DisplayTest::RunHeadless() {
    Pictures out;
    platform::SetDisplayBackend(nullptr);
    platform::ResetInputState();
    platform::SetScreenMetrics(platform::ScreenMetrics{800, 600, 96});
    Scene scene;
    HWND frame = MakeScene(scene);
    HWND edit = GetDlgItem(frame, kEditId);
    Settle(nullptr);
    out.start = platform::test::Snapshot(frame);
    auto click = [](POINT p) {
        platform::InjectMouseMove(p);
        platform::InjectButton(0, true, p);
        platform::InjectButton(0, false, p);
    };
    auto key = [](UINT vk) {
        platform::InjectKey(vk, true);
        platform::InjectKey(vk, false);
    };
    click(CentreOf(GetDlgItem(frame, kPressId)));
    Settle(nullptr);
    click(CentreOf(edit));
    key('H');
    key('I');
    platform::InjectKey(VK_SHIFT, true);
    key('1');
    platform::InjectKey(VK_SHIFT, false);
    platform::InjectKey(platform::x11::kVkProcessKey, true);
    platform::InjectChar(0xD6);
    platform::InjectChar(0xD0);
    platform::InjectKey(platform::x11::kVkProcessKey, false);
    Settle(nullptr);
    out.typedText = TextOf(edit);
    out.typed = platform::test::Snapshot(frame);

    auto clickInLoop = [&](const FindTarget& find, POINT opener, platform::Surface& shown) {
        bool seen = false;
        platform::SetIdleWaitHook([&]() -> bool {
            std::optional<LoopTarget> target = seen ? std::nullopt : find();
            if (!target)
                return false;
            seen = true;
            shown = platform::test::Snapshot(target->window);
            click(target->click);
            return true;
        });
        click(opener);
        Settle(nullptr);
        platform::SetIdleWaitHook(nullptr);
        EXPECT_TRUE(seen);
    };
    clickInLoop(OpenMenu, MenuBarItem(frame, 0), out.menu);
    clickInLoop(OpenBox, CentreOf(GetDlgItem(frame, kAskId)), out.box);
    out.clicks = scene.clicks;
    out.opens = scene.opens;
    out.answer = scene.answer;
    DestroyWindow(frame);
    Settle(nullptr);
    g_scene = nullptr;
    return out;
}

} // namespace

TEST_F(X11DisplayTest, ClicksTypingMenuAndModalBoxThroughXShowWhatHeadlessDraws) {
    Pictures onX = RunOnX();
    if (HasFailure())
        return;
    EXPECT_EQ(onX.clicks, 1);
    EXPECT_EQ(onX.opens, 1);
    EXPECT_EQ(onX.answer, IDOK);
    EXPECT_EQ(onX.typedText, "hi!\xD6\xD0");
    SaveArtefact(onX.start, "x11-frame");
    SaveArtefact(onX.typed, "x11-frame-typed");
    SaveArtefact(onX.menu, "x11-menu");
    SaveArtefact(onX.box, "x11-message-box");

    Pictures headless = RunHeadless();
    EXPECT_EQ(headless.clicks, 1);
    EXPECT_EQ(headless.opens, 1);
    EXPECT_EQ(headless.answer, IDOK);
    EXPECT_EQ(headless.typedText, onX.typedText);
    ExpectSame(onX.start, headless.start, "frame");
    ExpectSame(onX.typed, headless.typed, "frame-typed");
    ExpectSame(onX.menu, headless.menu, "menu");
    ExpectSame(onX.box, headless.box, "message-box");
}

TEST_F(X11DisplayTest, WindowManagerMovesResizesAndClosesTheWindow) {
    ASSERT_TRUE(Open());
    HWND frame = m_scene.frame;
    Window xw = FrameX();
    ASSERT_NE(xw, 0u);

    // The title is UTF-8 on the X side.
    SetWindowText(frame, platform::FromUtf8("Z\xC3\xA4hler \xE4\xB8\xAD"));
    Settle(m_x.get());
    EXPECT_EQ(m_person->Property(xw, "_NET_WM_NAME"), "Z\xC3\xA4hler \xE4\xB8\xAD");

    // The window manager moves and resizes: the layer's window follows, with WM_SIZE, and is drawn anew.
    m_person->MoveResize(xw, 120, 90, 420, 260);
    ASSERT_TRUE(PumpUntil(nullptr, [&] {
        RECT r{};
        GetWindowRect(frame, &r);
        return r.left == 120 && r.top == 90 && r.right - r.left == 420 && r.bottom - r.top == 260;
    }));
    platform::test::Snapshot(frame); // paints what the resize left pending
    ShownOnX(m_x.get(), frame, "after-resize");

    // The program moves its window: the X window follows.
    MoveWindow(frame, 60, 70, 400, 240, TRUE);
    Settle(m_x.get());
    XWindowAttributes wa = m_person->Attributes(xw);
    EXPECT_EQ(wa.x, 60);
    EXPECT_EQ(wa.y, 70);
    EXPECT_EQ(wa.width, 400);
    EXPECT_EQ(wa.height, 240);

    // A popup (no caption) is an override-redirect window; a framed window is not.
    HWND popup = CreateWindowEx(WS_EX_TOOLWINDOW, "Static", "tip", WS_POPUP | WS_BORDER | WS_VISIBLE, 200,
                                200, 60, 20, frame, nullptr, nullptr, nullptr);
    ASSERT_TRUE(PumpUntil(m_x.get(), [&] { return m_x->IsMapped(popup); }));
    EXPECT_TRUE(m_person->Attributes((Window)m_x->XWindowOf(popup)).override_redirect);
    EXPECT_FALSE(m_person->Attributes(xw).override_redirect);
    DestroyWindow(popup);
    Settle(m_x.get());
    EXPECT_EQ(m_x->XWindowOf(popup), 0u);

    // Hidden, the X window is unmapped; shown again, mapped.
    ShowWindow(frame, SW_HIDE);
    EXPECT_TRUE(PumpUntil(m_x.get(), [&] { return !m_x->IsMapped(frame); }));
    ShowWindow(frame, SW_SHOW);
    EXPECT_TRUE(PumpUntil(m_x.get(), [&] { return m_x->IsMapped(frame); }));
    // Shown, painted and hidden again before the server's answers come: it stays hidden.
    ShowWindow(frame, SW_HIDE);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    ShowWindow(frame, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(frame));
    EXPECT_TRUE(PumpUntil(m_x.get(), [&] {
        return !m_x->IsMapped(frame) && m_person->Attributes(xw).map_state == IsUnmapped;
    })) << "the hidden window was shown";
    ShowWindow(frame, SW_SHOW);
    EXPECT_TRUE(PumpUntil(m_x.get(), [&] { return m_x->IsMapped(frame); }));

    // The close request becomes WM_CLOSE, which destroys the window.
    m_person->AskToClose(xw);
    EXPECT_TRUE(PumpUntil(nullptr, [&] { return !IsWindow(frame); }));
    EXPECT_EQ(m_scene.closes, 1);
    EXPECT_EQ(m_x->XWindowOf(frame), 0u);
}

TEST_F(X11DisplayTest, MouseButtonsWheelDoubleClickLeaveDragAndWarp) {
    ASSERT_TRUE(Open());
    HWND frame = m_scene.frame;
    POINT p = EmptyClientPoint(frame);
    POINT client = p;
    ScreenToClient(frame, &client);
    auto seen = [&](UINT msg) {
        return std::count_if(m_scene.mouse.begin(), m_scene.mouse.end(),
                             [&](const MSG& m) { return m.message == msg; });
    };

    m_person->Click(p, 3);
    m_person->Click(p, 2);
    m_person->MoveTo(p);
    m_person->Button(4, true);
    m_person->Button(4, false);
    m_person->Button(5, true);
    m_person->Button(5, false);
    ASSERT_TRUE(PumpUntil(nullptr, [&] { return seen(WM_MOUSEWHEEL) == 2; }));
    EXPECT_EQ(seen(WM_RBUTTONDOWN), 1);
    EXPECT_EQ(seen(WM_RBUTTONUP), 1);
    EXPECT_EQ(seen(WM_MBUTTONDOWN), 1);
    std::vector<short> deltas;
    for (const MSG& m : m_scene.mouse) {
        if (m.message == WM_MOUSEWHEEL) {
            deltas.push_back(GET_WHEEL_DELTA_WPARAM(m.wParam));
            EXPECT_EQ(GET_X_LPARAM(m.lParam), p.x); // screen coordinates
            EXPECT_EQ(GET_Y_LPARAM(m.lParam), p.y);
        }
        if (m.message == WM_RBUTTONDOWN) {
            EXPECT_EQ(GET_X_LPARAM(m.lParam), client.x); // client coordinates
            EXPECT_EQ(GET_Y_LPARAM(m.lParam), client.y);
        }
    }
    EXPECT_EQ(deltas, (std::vector<short>{120, -120}));

    // Two quick presses: the layer makes the second a double click.
    m_scene.mouse.clear();
    m_person->DoubleClick(p);
    ASSERT_TRUE(PumpUntil(nullptr, [&] { return seen(WM_LBUTTONUP) == 2; }));
    EXPECT_EQ(seen(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(seen(WM_LBUTTONDBLCLK), 1);

    // Mouse tracking: leaving every window of the program gives one WM_MOUSELEAVE.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, frame, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    m_person->MoveTo(POINT{700, 500});
    EXPECT_TRUE(PumpUntil(nullptr, [&] { return seen(WM_MOUSELEAVE) == 1; }));

    // A drag on the caption moves the window (no window manager here: the display follows the pointer).
    RECT before{};
    GetWindowRect(frame, &before);
    POINT caption{before.left + 60, before.top + 8};
    m_person->MoveTo(caption);
    m_person->Button(1, true);
    m_person->MoveTo(POINT{caption.x + 30, caption.y + 20});
    m_person->MoveTo(POINT{caption.x + 50, caption.y + 25});
    m_person->Button(1, false);
    EXPECT_TRUE(PumpUntil(nullptr, [&] {
        RECT r{};
        GetWindowRect(frame, &r);
        return r.left == before.left + 50 && r.top == before.top + 25;
    }));
    Settle(m_x.get());
    XWindowAttributes wa = m_person->Attributes(FrameX());
    EXPECT_EQ(wa.x, before.left + 50);
    EXPECT_EQ(wa.y, before.top + 25);
    EXPECT_EQ(wa.width, before.right - before.left);

    // SetCursorPos warps the X pointer.
    SetCursorPos(123, 234);
    Settle(m_x.get());
    POINT at = m_person->Pointer();
    EXPECT_EQ(at.x, 123);
    EXPECT_EQ(at.y, 234);
}

TEST_F(X11DisplayTest, FocusLeavesToAnotherProgramAndComesBack) {
    ASSERT_TRUE(Open());
    HWND frame = m_scene.frame;
    HWND edit = GetDlgItem(frame, kEditId);
    m_person->Click(CentreOf(edit));
    ASSERT_TRUE(PumpUntil(nullptr, [&] { return GetFocus() == edit && GetActiveWindow() == frame; }));

    Window other = m_person->MakeWindow(600, 400, 80, 60);
    m_person->Focus(other);
    EXPECT_TRUE(PumpUntil(nullptr, [&] { return GetActiveWindow() == nullptr; }));
    EXPECT_EQ(GetFocus(), nullptr);

    // Typing goes to the other program meanwhile.
    m_person->Key(XK_x);
    m_person->Focus(FrameX());
    EXPECT_TRUE(PumpUntil(nullptr, [&] { return GetActiveWindow() == frame && GetFocus() == edit; }));
    m_person->Key(XK_y);
    EXPECT_TRUE(PumpUntil(nullptr, [&] { return TextOf(edit) == "y"; })) << TextOf(edit);
    XDestroyWindow(m_person->Dpy(), other);
    XSync(m_person->Dpy(), False);
}

TEST_F(X11DisplayTest, ClipboardTextCrossesToOtherProgramsBothWays) {
    ASSERT_TRUE(Open());
    Display* dpy = m_person->Dpy();
    Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom prop = XInternAtom(dpy, "TEST_PASTE", False);

    // The program copies (GB18030, CR LF); another program pastes UTF-8 with LF.
    platform::SetClipboardText(std::string((const char*)platform::FromUtf8("Z\xC3\xA4hler\r\n\xE4\xB8\xAD")));
    Settle(m_x.get());
    Window own = m_person->MakeWindow(0, 0, 1, 1);
    std::string pasted;
    std::atomic<bool> done{false};
    std::thread other([&] {
        Person peer(Xvfb::Get().Name());
        Display* d = peer.Dpy();
        Window w = peer.MakeWindow(0, 0, 1, 1);
        XConvertSelection(d, clipboard, utf8, prop, w, CurrentTime);
        XFlush(d);
        auto deadline = std::chrono::steady_clock::now() + 5s;
        XEvent ev;
        while (std::chrono::steady_clock::now() < deadline) {
            if (XCheckTypedWindowEvent(d, w, SelectionNotify, &ev)) {
                pasted = peer.Property(w, "TEST_PASTE");
                break;
            }
            std::this_thread::sleep_for(2ms);
        }
        done = true;
    });
    PumpUntil(nullptr, [&] { return done.load(); });
    other.join();
    EXPECT_EQ(pasted, "Z\xC3\xA4hler\n\xE4\xB8\xAD");

    // Another program copies; the program pastes GB18030 with CR LF, and its own copy is gone.
    XSetSelectionOwner(dpy, clipboard, own, CurrentTime);
    XSync(dpy, False);
    std::atomic<bool> stop{false}, quit{false}, gone{false};
    std::thread owner([&] {
        // The other program answers requests for its text on its own connection, until it quits.
        while (!stop) {
            if (quit && !gone) {
                XDestroyWindow(dpy, own);
                XSync(dpy, False);
                gone = true;
            }
            while (XPending(dpy)) {
                XEvent ev;
                XNextEvent(dpy, &ev);
                if (ev.type != SelectionRequest)
                    continue;
                XSelectionRequestEvent& r = ev.xselectionrequest;
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = r.requestor;
                reply.selection = r.selection;
                reply.target = r.target;
                reply.time = r.time;
                if (r.target == utf8) {
                    const char text[] = "Gr\xC3\xBC\xC3\x9F"
                                        "e\n\xE4\xB8\xAD";
                    XChangeProperty(dpy, r.requestor, r.property, utf8, 8, PropModeReplace,
                                    (const unsigned char*)text, (int)sizeof text - 1);
                    reply.property = r.property;
                }
                XSendEvent(dpy, r.requestor, False, 0, (XEvent*)&reply);
                XFlush(dpy);
            }
            std::this_thread::sleep_for(2ms);
        }
    });
    std::optional<std::string> text = platform::GetClipboardText();
    // Once the other program is gone, the clipboard holds no text.
    quit = true;
    std::optional<std::string> after = text;
    PumpUntil(nullptr, [&] {
        if (!gone)
            return false;
        after = platform::GetClipboardText();
        return !after;
    });
    stop = true;
    owner.join();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, std::string((const char*)platform::FromUtf8("Gr\xC3\xBC\xC3\x9F"
                                                                 "e\r\n\xE4\xB8\xAD")));
    EXPECT_FALSE(after);
}

// The display composes and sends only what a paint changed, yet the server always shows the whole window as
// the layer composes it: after a paint of one control, after a client DC drew outside painting, and after a
// child moved or was hidden without painting anything where it was (the next paint anywhere shows it).
TEST_F(X11DisplayTest, WhatChangedAloneIsComposedAndTheServerShowsTheWholeWindow) {
    ASSERT_TRUE(Open());
    const HWND frame = m_scene.frame;
    const HWND press = GetDlgItem(frame, kPressId);
    const HWND ask = GetDlgItem(frame, kAskId);
    const HWND edit = GetDlgItem(frame, kEditId);
    auto shows = [&] { return PumpUntil(m_x.get(), [&] { return ShowsComposition(m_x.get(), frame); }); };
    auto paintAsk = [&] {
        InvalidateRect(ask, nullptr, TRUE);
        UpdateWindow(ask);
    };

    SetWindowText(press, "Pressed");
    EXPECT_TRUE(shows()) << "a control's paint";

    HDC dc = GetDC(frame);
    RECT spot{300, 120, 340, 150};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &spot, red);
    DeleteObject(red);
    ReleaseDC(frame, dc);
    EXPECT_TRUE(shows()) << "a client DC's drawing";

    MoveWindow(press, 20, 120, 100, 28, FALSE);
    paintAsk();
    EXPECT_TRUE(shows()) << "a child moved without a paint";

    ShowWindow(edit, SW_HIDE);
    paintAsk();
    EXPECT_TRUE(shows()) << "a child hidden";
    ExpectSame(m_x->Capture(frame), platform::ui::ComposeWindow(frame), "partial-presents");
}

TEST_F(X11DisplayTest, ExposeIsAnsweredFromThePictureWithoutPainting) {
    ASSERT_TRUE(Open());
    HWND frame = m_scene.frame;
    platform::Surface before = m_x->Capture(frame);
    int paints = m_scene.paints;
    RECT r{};
    GetWindowRect(frame, &r);
    Window cover = m_person->MakeWindow(r.left + 10, r.top + 10, 200, 120);
    XDestroyWindow(m_person->Dpy(), cover);
    XSync(m_person->Dpy(), False);
    PumpUntil(m_x.get(), [&] { return platform::CompareSurfaces(m_x->Capture(frame), before, 0).Matches(); });
    ExpectSame(m_x->Capture(frame), before, "after-expose");
    EXPECT_EQ(m_scene.paints, paints);
}

TEST_F(X11DisplayTest, KeysReachTheFocusWindowWithVirtualKeysCharactersAndModifiers) {
    ASSERT_TRUE(Open());
    HWND frame = m_scene.frame;
    ASSERT_TRUE(PumpUntil(m_x.get(), [&] { return GetFocus() == frame; }));
    Person& person = *m_person;
    person.Key(XK_Left);
    person.Key(XK_a, true);
    person.Chord({XK_Control_L}, XK_c);
    person.Key(XK_F4);
    person.Key(XK_KP_Enter);
    person.Key(XK_Num_Lock);
    person.Key(XK_KP_1);
    person.Key(XK_Num_Lock); // the server's keyboard is shared by the tests: Num Lock back off
    person.Key(XK_KP_1);
    person.Key(XK_Delete);
    ASSERT_TRUE(PumpUntil(nullptr, [&] {
        return !m_scene.keys.empty() && m_scene.keys.back().message == WM_KEYUP &&
               m_scene.keys.back().wParam == VK_DELETE;
    }));
    struct Expected {
        UINT message;
        WPARAM wParam;
        bool shift, control;
    };
    const Expected expected[] = {
        {WM_KEYDOWN, VK_LEFT, false, false},
        {WM_KEYUP, VK_LEFT, false, false},
        {WM_KEYDOWN, VK_SHIFT, true, false},
        {WM_KEYDOWN, 'A', true, false},
        {WM_CHAR, 'A', true, false},
        {WM_KEYUP, 'A', true, false},
        {WM_KEYUP, VK_SHIFT, false, false},
        {WM_KEYDOWN, VK_CONTROL, false, true},
        {WM_KEYDOWN, 'C', false, true},
        {WM_CHAR, 3, false, true},
        {WM_KEYUP, 'C', false, true},
        {WM_KEYUP, VK_CONTROL, false, false},
        {WM_KEYDOWN, VK_F4, false, false},
        {WM_KEYUP, VK_F4, false, false},
        {WM_KEYDOWN, VK_RETURN, false, false},
        {WM_CHAR, 13, false, false},
        {WM_KEYUP, VK_RETURN, false, false},
        {WM_KEYDOWN, VK_NUMLOCK, false, false},
        {WM_KEYUP, VK_NUMLOCK, false, false},
        {WM_KEYDOWN, VK_NUMPAD1, false, false},
        {WM_CHAR, '1', false, false},
        {WM_KEYUP, VK_NUMPAD1, false, false},
        {WM_KEYDOWN, VK_NUMLOCK, false, false},
        {WM_KEYUP, VK_NUMLOCK, false, false},
        {WM_KEYDOWN, VK_END, false, false},
        {WM_KEYUP, VK_END, false, false},
        {WM_KEYDOWN, VK_DELETE, false, false},
        {WM_KEYUP, VK_DELETE, false, false},
    };
    // Num Lock's state at the start is X's: a first key may bring the layer's toggle in line (a Num Lock
    // press and release of its own); those are left out here.
    std::vector<Scene::Key> got = m_scene.keys;
    while (got.size() > 2 && got[0].wParam == VK_NUMLOCK && got[1].wParam == VK_NUMLOCK)
        got.erase(got.begin(), got.begin() + 2);
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].message) << "message " << i;
        EXPECT_EQ(got[i].wParam, expected[i].wParam) << "message " << i;
        EXPECT_EQ(got[i].shift, expected[i].shift) << "message " << i;
        EXPECT_EQ(got[i].control, expected[i].control) << "message " << i;
    }
    // The extended keys carry lParam bit 24; a key-up bits 30 and 31.
    EXPECT_TRUE(got[0].lParam & (1 << 24));
    EXPECT_TRUE(got[14].lParam & (1 << 24)); // keypad Enter
    EXPECT_FALSE(got[12].lParam & (1 << 24));
    EXPECT_EQ((DWORD)got[1].lParam >> 30, 3u);
}

// On the system's keyboard input a window's keys go through the X input method (here Xlib's own, which
// composes a dead key with the next letter) and read in the group the user switched the keyboard to. Once the
// program activates the US English layout, no input method sees a key, nor has any window of the program an
// input context for one, and a key reads as the key map's first group names it: the US key.
TEST_F(X11DisplayTest, TheUsLayoutTakesKeysAsAPlainUsKeyboardWithoutTheInputMethod) {
    ASSERT_TRUE(Open());
    HWND frame = m_scene.frame;
    ASSERT_TRUE(PumpUntil(m_x.get(), [&] { return GetFocus() == frame; }));
    ASSERT_TRUE(m_x->HasInputContext(frame)) << "Xlib's own input method did not open (its locale files?)";
    Person& person = *m_person;
    // A key whose second group is Cyrillic (a desktop with a second layout), and a dead key; both given back
    // with the first group at the end, whatever happens (the server's keyboard is shared by the tests).
    const KeyCode twoGroups = person.MapFreeKey({XK_a, XK_A, XK_Cyrillic_ef, XK_Cyrillic_EF});
    const KeyCode dead = person.MapFreeKey({XK_dead_acute});
    struct Restore {
        Person& person;
        KeyCode keys[2];
        ~Restore() {
            person.LockGroup(0);
            for (KeyCode k : keys)
                if (k)
                    person.UnmapKey(k);
            platform::ResetLocaleSettings();
        }
    } restore{person, {twoGroups, dead}};
    ASSERT_NE(twoGroups, 0);
    ASSERT_NE(dead, 0);

    // What the frame saw of some keys: everything up to F4, pressed after them to mark their end.
    auto typed = [&](const std::function<void()>& keys) {
        m_scene.keys.clear();
        keys();
        person.Key(XK_F4);
        EXPECT_TRUE(PumpUntil(m_x.get(), [&] {
            return !m_scene.keys.empty() && m_scene.keys.back().message == WM_KEYUP &&
                   m_scene.keys.back().wParam == VK_F4;
        }));
        std::vector<Scene::Key> got = m_scene.keys;
        while (!got.empty() && got.back().wParam == VK_F4)
            got.pop_back();
        return got;
    };
    auto chars = [](const std::vector<Scene::Key>& keys) {
        std::string s;
        for (const Scene::Key& k : keys)
            if (k.message == WM_CHAR)
                s.push_back((char)k.wParam);
        return s;
    };
    auto downs = [](const std::vector<Scene::Key>& keys) {
        std::vector<WPARAM> v;
        for (const Scene::Key& k : keys)
            if (k.message == WM_KEYDOWN && k.wParam != VK_NUMLOCK) // Num Lock brought in line with X's
                v.push_back(k.wParam);
        return v;
    };
    auto secondGroupKey = [&] {
        person.LockGroup(1);
        person.PressKeycode(twoGroups);
        person.LockGroup(0);
    };
    auto deadAcuteE = [&] {
        person.PressKeycode(dead);
        person.Key(XK_e);
    };

    // The system's input: the Cyrillic letter (GB18030 A7 E6) behind the key that makes no character; the
    // input method makes an e acute (A8 A6) of the dead key and the e.
    std::vector<Scene::Key> got = typed(secondGroupKey);
    EXPECT_EQ(downs(got), std::vector<WPARAM>{platform::x11::kVkProcessKey});
    EXPECT_EQ(chars(got), "\xA7\xE6");
    EXPECT_EQ(chars(typed(deadAcuteE)), "\xA8\xA6");

    const HKL before = ActivateKeyboardLayout(reinterpret_cast<HKL>(ULONG_PTR{0x409}), KLF_SETFORPROCESS);
    EXPECT_NE(before, nullptr);
    EXPECT_EQ(GetKeyboardLayout(0), reinterpret_cast<HKL>(ULONG_PTR{0x04090409}));

    // The US keyboard: the key is A, typing a; the e is a plain e after the dead key.
    got = typed(secondGroupKey);
    EXPECT_EQ(downs(got), std::vector<WPARAM>{'A'});
    EXPECT_EQ(chars(got), "a");
    got = typed(deadAcuteE);
    const std::vector<WPARAM> keysDown = downs(got);
    EXPECT_TRUE(!keysDown.empty() && keysDown.back() == 'E') << "the last key is E";
    const std::string afterDead = chars(got);
    EXPECT_EQ(afterDead.find("\xA8\xA6"), std::string::npos) << "composed by an input method";
    EXPECT_TRUE(afterDead.ends_with("e")) << afterDead;
    EXPECT_FALSE(m_x->HasInputContext(frame));
    // A window made afterwards has no input context either.
    HWND second = CreateWindowEx(0, "QuarnDisplayTestFrame", "Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                 100, 200, 120, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(PumpUntil(m_x.get(), [&] { return m_x->IsMapped(second); }));
    EXPECT_FALSE(m_x->HasInputContext(second));
    DestroyWindow(second);
}

namespace {
// The X windows directly under the root, bottom first, as the server stacks them.
std::vector<Window> Stacking(Display* dpy) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    std::vector<Window> out;
    XSync(dpy, False);
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &kids, &n)) {
        out.assign(kids, kids + n);
        XFree(kids);
    }
    return out;
}
bool IsAbove(const std::vector<Window>& stack, Window upper, Window lower) {
    auto u = std::find(stack.begin(), stack.end(), upper);
    auto l = std::find(stack.begin(), stack.end(), lower);
    return u != stack.end() && l != stack.end() && u > l;
}
} // namespace

// Without a window manager the display stacks the X windows as the layer does. A box the frame owns (About)
// stays above the frame when the frame is clicked; a frame disabled by its modal dialog hands the click on to
// the dialog, which comes in front of everything of the program and keeps the keys (Esc reaches it); and a
// drop-down list of the dialog closed with Esc leaves the activation and the focus where they were, so the
// frame takes the keys again once the dialog is gone.
TEST_F(X11DisplayTest, OwnedWindowsStayAboveTheirOwnerAndTheModalDialogKeepsTheKeys) {
    ASSERT_TRUE(Open());
    HWND frame = m_scene.frame;
    const DWORD framed = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    HWND about = CreateWindowEx(0, "QuarnDisplayTestFrame", "About", framed, 200, 60, 160, 90, frame, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(PumpUntil(m_x.get(), [&] { return m_x->IsMapped(about); }));
    Settle(m_x.get());
    const Window fx = FrameX(), ax = (Window)m_x->XWindowOf(about);
    Display* dpy = m_person->Dpy();
    ASSERT_TRUE(IsAbove(Stacking(dpy), ax, fx));
    m_person->Click(EmptyClientPoint(frame));
    EXPECT_TRUE(PumpUntil(m_x.get(), [&] { return GetActiveWindow() == frame; }));
    EXPECT_TRUE(PumpUntil(m_x.get(), [&] { return IsAbove(Stacking(dpy), ax, fx); }))
        << "the frame was raised over the box it owns";
    DestroyWindow(about);

    // A modal dialog with a drop-down list; another window of the program lies over it.
    platform::DialogTemplate t;
    t.caption = "Modal";
    t.style = framed | DS_MODALFRAME;
    t.x = 120;
    t.y = 100;
    t.cx = 220;
    t.cy = 140;
    t.controls.push_back(platform::test::MakeControl("ComboBox", 300, "", 10, 10, 150, 120,
                                                     CBS_DROPDOWNLIST | WS_TABSTOP, {"one", "two", "three"}));
    CDialog modal;
    ASSERT_TRUE(modal.CreateIndirect(t, CWnd::FromHandle(frame)));
    HWND dlg = modal.m_hWnd;
    HWND combo = GetDlgItem(dlg, 300);
    EnableWindow(frame, FALSE);
    SetFocus(combo);
    HWND other = CreateWindowEx(0, "QuarnDisplayTestFrame", "Other", framed, 100, 80, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_TRUE(PumpUntil(m_x.get(), [&] { return m_x->IsMapped(dlg) && m_x->IsMapped(other); }));
    Settle(m_x.get());
    const Window dx = (Window)m_x->XWindowOf(dlg), ox = (Window)m_x->XWindowOf(other);
    ASSERT_TRUE(IsAbove(Stacking(dpy), ox, dx));
    POINT corner{45, 50}; // the frame's client area, clear of the other windows
    ClientToScreen(frame, &corner);
    m_person->Click(corner);
    EXPECT_TRUE(PumpUntil(m_x.get(), [&] {
        const auto stack = Stacking(dpy);
        return GetActiveWindow() == dlg && IsAbove(stack, dx, ox) && IsAbove(stack, dx, fx);
    })) << "the click on the disabled frame did not bring its dialog forward";
    EXPECT_EQ(GetFocus(), combo);

    // The drop-down list opens with a click and closes with Esc: the dialog keeps the activation and the
    // combo box the focus; Esc and keys after it reach the combo box.
    m_person->Click(CentreOf(combo));
    ASSERT_TRUE(PumpUntil(m_x.get(), [&] { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    m_person->Key(XK_Escape);
    EXPECT_TRUE(PumpUntil(m_x.get(), [&] { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
    EXPECT_TRUE(PumpUntil(m_x.get(), [&] { return GetActiveWindow() == dlg && GetFocus() == combo; }));
    m_person->Key(XK_Down);
    EXPECT_TRUE(PumpUntil(m_x.get(), [&] { return SendMessage(combo, CB_GETCURSEL, 0, 0) == 0; }))
        << "the key after the drop-down did not reach the combo box";

    // The dialog ends: the frame is active again and takes the keys.
    DestroyWindow(other);
    EnableWindow(frame, TRUE);
    modal.DestroyWindow();
    EXPECT_TRUE(PumpUntil(m_x.get(), [&] { return GetActiveWindow() == frame; }));
    m_scene.keys.clear();
    m_person->Key(XK_a);
    EXPECT_TRUE(PumpUntil(m_x.get(), [&] {
        return std::any_of(m_scene.keys.begin(), m_scene.keys.end(),
                           [](const Scene::Key& k) { return k.message == WM_KEYDOWN && k.wParam == 'A'; });
    })) << "the frame did not get the key";
}

// A window of the program that has the X focus goes away (a box closed, a modal dialog ended): X hands the
// focus to the root, and the focus events may be read before the display has asked the focus for the window
// the layer activates next, or only after the window is gone. That is the program's own doing, not another
// program taking the keyboard: the frame stays active and takes the keys (it used to be deactivated until
// clicked). Each way is made to happen on purpose: no pump runs between the steps.
TEST_F(X11DisplayTest, AWindowThatGoesAwayWithTheFocusLeavesTheFrameActive) {
    ASSERT_TRUE(Open());
    HWND frame = m_scene.frame;
    Display* dpy = m_person->Dpy();
    auto xFocus = [&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(dpy, &focus, &revert);
        return focus;
    };
    auto waitFor = [](const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + kXDeadline;
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        return done();
    };
    const DWORD framed = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    struct Case {
        bool destroy;    // else hidden
        bool eventsRead; // the box's focus events were read before it went
    };
    for (const Case& c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << (c.destroy ? "destroyed" : "hidden")
                                        << (c.eventsRead ? ", events read" : ", events unread"));
        HWND box = CreateWindowEx(0, "QuarnDisplayTestFrame", "About", framed, 200, 60, 160, 90, frame,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(GetActiveWindow(), box);
        UpdateWindow(box); // painted, so the display maps it
        // The display maps the box and, in the batch that sees it mapped, asks X to focus it.
        ASSERT_TRUE(waitFor([&] {
            m_x->ProcessEvents();
            return m_x->IsMapped(box);
        }));
        const Window bx = (Window)m_x->XWindowOf(box);
        ASSERT_TRUE(waitFor([&] { return xFocus() == bx; })) << "the box did not get the X focus";
        if (c.eventsRead)
            m_x->ProcessEvents();
        if (c.destroy)
            DestroyWindow(box);
        else
            ShowWindow(box, SW_HIDE);
        m_x->ProcessEvents(); // the server's answers, read before anything else of the display runs
        EXPECT_TRUE(PumpUntil(m_x.get(), [&] { return GetActiveWindow() == frame && xFocus() == FrameX(); }))
            << "the frame did not stay active with the X focus (active " << GetActiveWindow() << ", X focus "
            << xFocus() << ", frame " << FrameX() << ")";
        m_scene.keys.clear();
        m_person->Key(XK_b);
        EXPECT_TRUE(PumpUntil(m_x.get(), [&] {
            return std::any_of(m_scene.keys.begin(), m_scene.keys.end(), [](const Scene::Key& k) {
                return k.message == WM_KEYDOWN && k.wParam == 'B';
            });
        })) << "the frame did not get the key";
        if (IsWindow(box))
            DestroyWindow(box);
    }
}

TEST_F(X11DisplayTest, AWindowShownWhileTheWindowThreadIsBusyAppearsWithoutThePump) {
    ASSERT_TRUE(Open());
    // A long handler (a transfer) shows a progress window and paints it with UpdateWindow, step by step,
    // without returning to the pump: the X server shows the window and its picture all the same.
    HWND progress = CreateWindowEx(0, "QuarnDisplayTestFrame", "Progress", WS_POPUP | WS_CAPTION, 120, 120, 240,
                                   80, m_scene.frame, nullptr, nullptr, nullptr);
    ASSERT_NE(progress, nullptr);
    HWND caption = CreateWindowEx(0, "Static", "Step 0", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, progress, nullptr,
                                  nullptr, nullptr);
    ShowWindow(progress, SW_SHOWNOACTIVATE);
    UpdateWindow(progress);
    const auto deadline = std::chrono::steady_clock::now() + kXDeadline;
    bool shown = false;
    for (int step = 1; !shown && std::chrono::steady_clock::now() < deadline; ++step) {
        SetWindowText(caption, ("Step " + std::to_string(step)).c_str());
        UpdateWindow(progress);
        shown = m_x->IsMapped(progress) &&
                platform::CompareSurfaces(m_x->Capture(progress), platform::ui::ComposeWindow(progress), 0).Matches();
        if (!shown)
            std::this_thread::sleep_for(10ms); // the exchange of one step
    }
    EXPECT_TRUE(shown);
    DestroyWindow(progress);
}

// The busy cursor goes up when the window thread is about to be busy without the pump (a discovery that
// waits a second after the user chose TCP/IP in a drop-down list): the server shows at once what was painted
// before it, and the part of the frame that the closed list leaves uncovered is drawn from the frame's
// picture, not left with the list's pixels.
TEST_F(X11DisplayTest, TheBusyCursorShowsWhatWasPaintedBeforeTheWait) {
    ASSERT_TRUE(Open());
    const HWND frame = m_scene.frame;
    const HWND press = GetDlgItem(frame, kPressId);
    RECT r{};
    GetWindowRect(press, &r);
    HWND list = CreateWindowEx(WS_EX_TOOLWINDOW, "QuarnDisplayTestFrame", "", WS_POPUP | WS_BORDER, r.left,
                               r.bottom, 160, 90, frame, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    ShowWindow(list, SW_SHOWNOACTIVATE);
    UpdateWindow(list);
    ASSERT_TRUE(PumpUntil(m_x.get(), [&] { return m_x->IsMapped(list) && ShowsComposition(m_x.get(), list); }));
    Settle(m_x.get());
    // One handler from here, no pump: the list closes, the choice is painted, the busy cursor goes up.
    DestroyWindow(list);
    SetWindowText(press, "TCPIP");
    UpdateWindow(frame);
    platform::WaitCursor(+1);
    const platform::Surface shown = m_x->Capture(frame);
    platform::WaitCursor(-1);
    ExpectSame(shown, platform::ui::ComposeWindow(frame), "busy-cursor");
}

// A desktop file manager drags files onto the frame by XDND, from another X client, and the X events reach
// the program only through the connection watcher, as in a program. The frame that accepts files
// (DragAcceptFiles) is posted WM_DROPFILES with the local files of the URI list, in the program's text, at
// the point of the drop, and the file manager hears the drop was taken. A window that takes no files, or the
// frame while a modal dialog disables it, refuses: the file manager's status says so and the drop is not
// taken.
TEST_F(X11DisplayTest, FilesDroppedByAFileManagerReachTheWindowThatAcceptsThem) {
    ASSERT_TRUE(Open());
    HWND frame = m_scene.frame;
    testsupport::XdndSource fileManager(Xvfb::Get().Name());
    ASSERT_TRUE(fileManager.Ok());
    const POINT at = EmptyClientPoint(frame);
    const std::string list = "# two files and a web page\r\n" +
                             testsupport::XdndSource::FileUri("/home/u/Z\xC3\xA4hler Ost.gfb") +
                             "\r\nfile://localhost/tmp/b%2Bc.gfb\r\nhttp://example.org/x.gfb\r\n";
    auto drag = [&](bool drop) {
        std::atomic<bool> done{false};
        testsupport::XdndResult r;
        std::thread t([&] {
            r = fileManager.Drag(FrameX(), at.x, at.y, list, drop);
            done = true;
        });
        EXPECT_TRUE(PumpUntil(nullptr, [&] { return done.load(); }));
        t.join();
        Settle(m_x.get());
        return r;
    };

    // The frame does not take files yet.
    testsupport::XdndResult r = drag(true);
    EXPECT_TRUE(r.aware) << "the window says it speaks XDND";
    EXPECT_TRUE(r.status);
    EXPECT_FALSE(r.accepted);
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.taken);
    EXPECT_FALSE(r.asked) << "a refused drop asks for no files";
    EXPECT_TRUE(m_scene.drops.empty());

    DragAcceptFiles(frame, TRUE);
    // Dragged over and away again: accepted while over it, nothing dropped.
    r = drag(false);
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(m_scene.drops.empty());

    r = drag(true);
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.asked);
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.taken);
    ASSERT_EQ(m_scene.drops.size(), 1u);
    EXPECT_EQ(m_scene.drops[0].files,
              (std::vector<std::string>{(const char*)platform::FromUtf8("/home/u/Z\xC3\xA4hler Ost.gfb"),
                                        "/tmp/b+c.gfb"}));
    POINT client = at;
    ScreenToClient(frame, &client);
    EXPECT_EQ(m_scene.drops[0].point.x, client.x);
    EXPECT_EQ(m_scene.drops[0].point.y, client.y);
    EXPECT_TRUE(m_scene.drops[0].inClient);
    EXPECT_EQ(platform::PendingDrops(), 0u);

    // A modal dialog disables the frame: no drop.
    EnableWindow(frame, FALSE);
    r = drag(true);
    EnableWindow(frame, TRUE);
    EXPECT_FALSE(r.accepted);
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(m_scene.drops.size(), 1u);
}

// The file list of a drop: local file URIs, escapes decoded; comments, other schemes and other hosts' files
// name nothing.
TEST(UriList, LocalFilePathsWithEscapesDecoded) {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const std::string list = std::string("file:///a/b%20c.gfb\r\n") + "# comment\r\n" +
                             "file://localhost/d.gfb\n" + "file://" + host + "/e%C3%A4.gfb\r\n" +
                             "file://elsewhere.example/f.gfb\r\n" + "http://example.org/g.gfb\r\n" +
                             "file:///nul%00.gfb\r\n" + "file:///50%.gfb\r\n\r\n";
    EXPECT_EQ(platform::FilePathsOfUriList(list),
              (std::vector<std::string>{"/a/b c.gfb", "/d.gfb", "/e\xC3\xA4.gfb", "/50%.gfb"}));
    EXPECT_TRUE(platform::FilePathsOfUriList("").empty());
}
