// QuarnFBD itself on an X server: the built program runs under its own Xvfb with a private home, is handed
// "new project" the way the launcher hands it over, and a person clicks through XTest. The test talks to the
// program only through the X server, as a user would; the screen it shows is compared pixel for pixel with
// what the same program draws headless in this process for the same clicks. It skips where Xvfb is missing or
// X tests are turned off.
#include "ShellTestSupport.h"

#include "tests/support/XvfbProcess.h"

#include "fbd/view/editor/EditorIds.h"
#include "platform/gdi/Screen.h"
#include "platform/testing/Snapshot.h"
#include "platform/testing/SurfaceCompare.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinThread.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// X headers last (their macros must not reach the layer's headers).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace fbd::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testsupport::EndChild;

// How long the test waits for the program or the X server before it gives up: far beyond what even a loaded
// machine needs, since a wait ends as soon as the state it waits for is there. A program built with
// ThreadSanitizer runs several times slower, so the bound grows with it.
#if defined(__SANITIZE_THREAD__)
constexpr int kBoundScale = 8;
#else
constexpr int kBoundScale = 1;
#endif
constexpr auto kDeadline = std::chrono::seconds(60);
// The timer block's property dialog, opened by placing a timer.
constexpr UINT kTimerDialog = 232;

// Polls until the condition holds or the bound passes; the wait is for other processes.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound = kDeadline) {
    auto deadline = std::chrono::steady_clock::now() + bound * kBoundScale;
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

// Windows come and go while the test reads them (a menu closes, a dialog ends): a request on a window that
// has just gone is answered with an error, which must not end the test program the way Xlib's default handler
// does.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

struct TopWindow {
    Window id = 0;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
};

POINT ScreenOf(HWND hWnd, POINT client) {
    ::ClientToScreen(hWnd, &client);
    return client;
}

POINT CentreOf(HWND hWnd) {
    RECT r{};
    ::GetWindowRect(hWnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The centre of a toolbar button, in screen coordinates.
POINT ButtonOf(const CToolBar& bar, UINT nCmd) {
    const int index = bar.CommandToIndex(nCmd);
    EXPECT_GE(index, 0) << "no button " << nCmd;
    RECT r{};
    bar.GetItemRect(index, &r);
    return ScreenOf(bar.GetSafeHwnd(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// What the screen shows headless: the visible top-level windows composed back to front over black, each at
// its place on the screen (which a maximised frame covers whole).
platform::Surface HeadlessScreen() {
    const platform::ScreenMetrics m = platform::GetScreenMetrics();
    platform::Surface screen(m.width, m.height);
    std::vector<HWND> windows = platform::GetTopLevelWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!::IsWindowVisible(*it))
            continue;
        RECT r{};
        ::GetWindowRect(*it, &r);
        const platform::Surface picture = platform::test::Snapshot(*it);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if (screen.Contains(r.left + x, r.top + y))
                    screen.SetPixel(r.left + x, r.top + y, picture.Pixel(x, y) | platform::kOpaque);
    }
    return screen;
}

// One step a person takes at the screen, recorded while the program runs headless and replayed on X.
struct Step {
    enum Kind { kClick, kMove, kLook, kKeys } kind = kClick;
    POINT point{0, 0};
    std::string name;          // kLook: what the screen shows here; kKeys: the keys typed ("\r" is Enter)
    platform::Surface picture; // kLook: the headless screen
    // kLook: when not empty, only this part of the screen is compared (a modal dialog: the frame behind it
    // may refresh its toolbars at other moments on X than headless).
    RECT region{0, 0, 0, 0};
};

class X11ProgramTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp(); // the process's PATH is a dead end from here on; m_path keeps the real one
        const char* skip = std::getenv("QUARN_SKIP_X11_TESTS");
        if (skip && std::string(skip) == "1")
            GTEST_SKIP() << "QUARN_SKIP_X11_TESTS=1";
        m_xvfbPath = testsupport::FindOnPath(m_path, "Xvfb");
        if (m_xvfbPath.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        m_program = std::string(QUARN_BIN_DIR) + "/QuarnFBD";
        ASSERT_EQ(access(m_program.c_str(), X_OK), 0) << m_program << " is not built";

        char pattern[] = "/tmp/quarn-x11-program-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_home = pattern;
        fs::create_directories(m_home / "config");
        fs::create_directories(m_home / "run" / "quarn");
        chmod((m_home / "run").c_str(), 0700);
        chmod((m_home / "run" / "quarn").c_str(), 0700);

        StartXvfb();
        if (m_xvfb <= 0)
            GTEST_SKIP() << "Xvfb did not start";
        m_oldHandler = XSetErrorHandler(IgnoreXError);
        m_dpy = XOpenDisplay(m_display.c_str());
        ASSERT_NE(m_dpy, nullptr);
        int ev = 0, er = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(m_dpy, &ev, &er, &major, &minor))
            GTEST_SKIP() << "the X server has no XTest";
    }

    void TearDown() override {
        EndChild(m_fbd);
        if (m_dpy)
            XCloseDisplay(m_dpy);
        m_dpy = nullptr;
        if (m_oldHandler)
            XSetErrorHandler(m_oldHandler);
        m_oldHandler = nullptr;
        EndChild(m_xvfb);
        if (!m_home.empty()) {
            std::error_code ec;
            fs::remove_all(m_home, ec);
        }
        ShellTest::TearDown();
    }

    void StartXvfb() {
        m_display = testsupport::StartXvfb(m_xvfbPath, "1024x768x24", m_xvfb, kDeadline * kBoundScale);
    }

    // Starts the program from its own folder with a private home, handed "new project" by the launcher's
    // file.
    void StartProgram() {
        std::ofstream(m_home / "run" / "quarn" / "curfile.ini", std::ios::binary) << "0\r\n";
        m_fbd = testsupport::StartInPrivateHome(m_program, {}, m_display, m_home.string(), m_path, QUARN_BIN_DIR);
        ASSERT_GT(m_fbd, 0);
    }

    bool ProgramRunning() {
        int status = 0;
        return m_fbd > 0 && waitpid(m_fbd, &status, WNOHANG) == 0;
    }

    std::string ProgramLog() {
        std::ifstream in(m_home / "program.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The mapped windows directly under the root, as the server shows them now.
    std::vector<TopWindow> TopWindows() {
        std::vector<TopWindow> out;
        Window root = 0, parent = 0, *kids = nullptr;
        unsigned n = 0;
        XSync(m_dpy, False);
        if (!XQueryTree(m_dpy, DefaultRootWindow(m_dpy), &root, &parent, &kids, &n))
            return out;
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(m_dpy, kids[i], &a) || a.map_state != IsViewable)
                continue;
            TopWindow w;
            w.id = kids[i];
            char* name = nullptr;
            if (XFetchName(m_dpy, kids[i], &name) && name) {
                w.title = name;
                XFree(name);
            }
            w.x = a.x;
            w.y = a.y;
            w.width = a.width;
            w.height = a.height;
            out.push_back(w);
        }
        if (kids)
            XFree(kids);
        return out;
    }

    bool FindWindow(const std::function<bool(const TopWindow&)>& match, TopWindow* found = nullptr) {
        for (const auto& w : TopWindows())
            if (match(w)) {
                if (found)
                    *found = w;
                return true;
            }
        return false;
    }

    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(m_dpy, -1, x, y, CurrentTime);
        XSync(m_dpy, False);
    }

    void Click(int x, int y) {
        MoveTo(x, y);
        XTestFakeButtonEvent(m_dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_dpy, 1, False, CurrentTime);
        XSync(m_dpy, False);
    }

    // Keys pressed and released at the keyboard, as XTest sends them.
    void TypeKeys(const std::string& keys) {
        for (char c : keys) {
            const KeySym sym = c == '\r' ? XK_Return : (KeySym)(unsigned char)c;
            const KeyCode code = XKeysymToKeycode(m_dpy, sym);
            ASSERT_NE(code, 0) << "no key for " << c;
            XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
            XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        }
        XSync(m_dpy, False);
    }

    // What the X server shows on the whole screen now (the root window's picture: every window on it).
    platform::Surface XScreen() {
        const int width = DisplayWidth(m_dpy, DefaultScreen(m_dpy));
        const int height = DisplayHeight(m_dpy, DefaultScreen(m_dpy));
        XImage* image = XGetImage(m_dpy, DefaultRootWindow(m_dpy), 0, 0, (unsigned)width, (unsigned)height,
                                  AllPlanes, ZPixmap);
        if (!image)
            return {};
        platform::Surface out(width, height);
        const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                           image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
        for (int y = 0; y < height; ++y) {
            std::uint32_t* row = out.Row(y);
            if (plain && image->byte_order == LSBFirst) {
                const auto* src =
                    reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
                for (int x = 0; x < width; ++x)
                    row[x] = platform::kOpaque | (src[x] & 0xFFFFFFu);
            } else {
                for (int x = 0; x < width; ++x) {
                    const unsigned long p = XGetPixel(image, x, y);
                    auto channel = [p](unsigned long mask) {
                        if (!mask)
                            return 0u;
                        int shift = 0;
                        while (!((mask >> shift) & 1))
                            ++shift;
                        const unsigned long v = (p & mask) >> shift, max = mask >> shift;
                        return (unsigned)(v * 255 / max);
                    };
                    row[x] = platform::kOpaque | (channel(image->red_mask) << 16) |
                             (channel(image->green_mask) << 8) | channel(image->blue_mask);
                }
            }
        }
        XDestroyImage(image);
        return out;
    }

    // Waits until the X screen shows exactly the headless picture (the program catches up with the clicks
    // sent to it); on a mismatch at the bound, both pictures and their difference go to the artefacts.
    bool ExpectScreen(const Step& look) {
        platform::Surface last;
        platform::SurfaceDifference diff;
        WaitFor(
            [&] {
                last = XScreen();
                const RECT& r = look.region;
                if (r.right > r.left && r.bottom > r.top) {
                    const int w = r.right - r.left, h = r.bottom - r.top;
                    diff = platform::CompareSurfaces(last.Crop(r.left, r.top, w, h),
                                                     look.picture.Crop(r.left, r.top, w, h), 0);
                } else {
                    diff = platform::CompareSurfaces(last, look.picture, 0);
                }
                return diff.Matches() || !ProgramRunning();
            },
            kDeadline);
        const bool same = diff.Matches();
        const std::string dir = std::string(QUARN_ARTEFACT_DIR) + "/x11-program";
        platform::SaveArtefact(last, dir, look.name + ".x11");
        if (!same) {
            platform::SaveArtefact(look.picture, dir, look.name + ".headless");
            platform::SaveArtefact(platform::DifferenceImage(last, look.picture), dir, look.name + ".diff");
        }
        EXPECT_TRUE(same) << look.name << ": the X screen differs from the headless one: " << diff.Describe()
                          << " (pictures in " << dir << ")";
        return same;
    }

    // --- The headless run: each step is taken here by injected input and recorded for the X run.

    void HeadlessMove(POINT p) {
        m_steps.push_back(Step{Step::kMove, p, {}, {}});
        platform::InjectMouseMove(p);
        env.Pump();
    }
    // A click; when it starts a loop (a menu, a modal dialog), the loop's steps run from the idle hook.
    void HeadlessClick(POINT p) {
        m_steps.push_back(Step{Step::kClick, p, {}, {}});
        platform::InjectMouseMove(p);
        platform::InjectButton(0, true, p);
        platform::InjectButton(0, false, p);
        env.Pump();
    }
    // The same, from inside a loop's idle hook: the loop itself handles the input.
    void HeadlessClickInLoop(POINT p) {
        m_steps.push_back(Step{Step::kClick, p, {}, {}});
        platform::InjectMouseMove(p);
        platform::InjectButton(0, true, p);
        platform::InjectButton(0, false, p);
    }
    // Keys typed from inside a loop's idle hook (digits, letters and Enter).
    void HeadlessKeysInLoop(const std::string& keys) {
        m_steps.push_back(Step{Step::kKeys, {0, 0}, keys, {}});
        for (char c : keys) {
            const UINT vk = c == '\r' ? VK_RETURN : (UINT)std::toupper((unsigned char)c);
            platform::InjectKey(vk, true);
            platform::InjectKey(vk, false);
        }
    }
    void HeadlessLook(const std::string& name, RECT region = RECT{0, 0, 0, 0}) {
        m_steps.push_back(Step{Step::kLook, {0, 0}, name, HeadlessScreen(), region});
    }

    // Runs inside a loop that waits for input: the next planned action when its window is there; anything
    // unplanned is a failure and is left with Escape (a dialog with Cancel), so the run never hangs.
    bool OnLoopIdle() {
        if (!m_loopActions.empty() && m_loopActions.front()()) {
            m_loopActions.pop_front();
            return true;
        }
        if (platform::RunningWorkerThreadCount() > 0)
            return false; // a worker may still post: wait for it
        if (++m_unplanned > 3) {
            PostQuitMessage(-1);
            return true;
        }
        ADD_FAILURE() << "the program waits in a loop the test did not plan";
        const auto& modal = platform::ModalStack();
        if (!modal.empty()) {
            if (!platform::EndModal(modal.back().hwnd, IDCANCEL))
                ::DestroyWindow(modal.back().hwnd);
        } else {
            platform::InjectKey(VK_ESCAPE, true);
            platform::InjectKey(VK_ESCAPE, false);
        }
        return true;
    }

    // Runs the whole session headless, recording it: the model dialog of the hand-over (OK), the program
    // drawn with the palettes, the tools and clicks on the sheet, then Help, About and the About box's OK.
    // When the timer's dialog runs its loop: a look at the dialog (only its part of the screen), then act.
    void AtTimerDialog(const std::string& look, std::function<void(HWND)> act) {
        m_loopActions.push_back([this, look, act] {
            const auto& modal = platform::ModalStack();
            if (modal.empty() || modal.back().templateId != kTimerDialog)
                return false;
            const HWND hDlg = modal.back().hwnd;
            RECT dialog{};
            ::GetWindowRect(hDlg, &dialog);
            HeadlessLook(look, dialog);
            act(hDlg);
            return true;
        });
    }

    // Starts the program headless on the X test's screen, handed "new project", and OKs the model dialog
    // (recorded: the dialog, the click on OK, the new project's screen).
    void StartHeadlessNewProject() {
        platform::SetScreenMetrics(platform::ScreenMetrics{1024, 768, 96});
        platform::ResetInputState();
        // Dialogs and menus run their own loops here as on X; the test's idle hook clicks in them.
        platform::SetModalDialogHook(nullptr);
        platform::SetIdleWaitHook([this] { return OnLoopIdle(); });

        m_loopActions.push_back([this] {
            const auto& modal = platform::ModalStack();
            if (modal.empty() || modal.back().templateId != kModelDialog)
                return false;
            HeadlessLook("model-dialog");
            HeadlessClickInLoop(CentreOf(::GetDlgItem(modal.back().hwnd, IDOK)));
            return true;
        });
        WriteHandOver("0\r\n");
        ASSERT_TRUE(Start());
        ASSERT_EQ(Docs().size(), 1u);
        HeadlessLook("new-project");
    }

    void RunHeadless() {
        StartHeadlessNewProject();
        if (HasFatalFailure())
            return;
        // The project's own menu bar (six entries), not the one of "no project".
        EXPECT_EQ(::GetMenuItemCount(::GetMenu(Frame()->GetSafeHwnd())), 6);

        CMainFrame* pFrame = Frame();
        CLorvoPCView* pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        const HWND hView = pView->GetSafeHwnd();
        auto place = [&](CToolBar& palette, UINT nPalette, UINT nTool, CPoint s) {
            HeadlessClick(ButtonOf(pFrame->m_wndToolBar133, nPalette));
            ASSERT_TRUE(palette.IsWindowVisible()) << "palette " << nPalette;
            HeadlessClick(ButtonOf(palette, nTool));
            HeadlessClick(ScreenOf(hView, ClientOf(*pView, s)));
        };
        place(pFrame->m_wndConstPalette, ID_PALETTE_CONSTANTS, ID_TOOL_INPUT, {120, 120}); // I01
        HeadlessClick(ScreenOf(hView, ClientOf(*pView, {120, 320})));       // I02, the tool still armed
        place(pFrame->m_wndLogicPalette, ID_PALETTE_LOGIC, ID_TOOL_AND, {370, 120});         // AND B001
        // Placing the timer opens its dialog over the sheet; its OK keeps the proposed number and defaults.
        AtTimerDialog("timer-dialog",
                      [this](HWND hDlg) { HeadlessClickInLoop(CentreOf(::GetDlgItem(hDlg, IDOK))); });
        place(pFrame->m_wndFuncPalette, ID_PALETTE_FUNCTIONS, ID_TOOL_TIMER, {620, 120});  // timer B002
        ASSERT_TRUE(m_loopActions.empty()) << "the timer's dialog did not open";
        // The X run waits here until the program has closed the dialog and drawn the timer, so the clicks
        // after it do not race ahead of a program still busy with the dialog.
        HeadlessLook("timer-placed");
        place(pFrame->m_wndConstPalette, ID_PALETTE_CONSTANTS, ID_TOOL_OUTPUT, {870, 120});         // output Q01
        ASSERT_EQ(pView->m_program.m_blockList.Size(), 5);

        // Links from each output pin (kind 1) to an input pin (kind 0), a click on each pin.
        struct Wire {
            const char *from, *fromNo, *to, *toNo;
        } wires[] = {{"I01", "0", "B001", "1"},
                     {"I02", "0", "B001", "2"},
                     {"B001", "0", "B002", "1"},
                     {"B002", "0", "Q01", "1"}};
        HeadlessClick(ButtonOf(pFrame->m_wndToolBar133, ID_TOOL_CONNECT));
        for (const Wire& w : wires) {
            const int a = pView->m_editor.FindPinIndex(w.from, w.fromNo, 1);
            const int b = pView->m_editor.FindPinIndex(w.to, w.toNo, 0);
            ASSERT_GE(a, 0) << w.from;
            ASSERT_GE(b, 0) << w.to;
            HeadlessClick(ScreenOf(hView, ClientOf(*pView, pView->m_editor.PinAt(a).m_ptPin)));
            HeadlessClick(ScreenOf(hView, ClientOf(*pView, pView->m_editor.PinAt(b).m_ptPin)));
        }
        HeadlessClick(ButtonOf(pFrame->m_wndToolBar133, ID_TOOL_SELECT));
        // The pointer leaves the toolbar for an empty part of the sheet: a button it rests on would show its
        // tooltip after a while on X, where time runs.
        HeadlessMove(ScreenOf(hView, ClientOf(*pView, {620, 420})));
        ASSERT_EQ(pView->m_program.m_linkTable.Size(), 4);
        EXPECT_EQ(pView->m_editor.CheckProgramComplete(), 1);
        HeadlessLook("drawn-program");

        // Help in the menu bar, then "About QuarnFBD..." in its menu; the About box, then its OK.
        RECT help{};
        ASSERT_TRUE(platform::GetMenuBarItemRect(pFrame->GetSafeHwnd(), 5, &help));
        m_loopActions.push_back([this] {
            RECT item{};
            if (platform::OpenMenuCount() == 0 || !platform::GetOpenMenuItemRect(2, &item))
                return false;
            HeadlessLook("help-menu");
            HeadlessClickInLoop(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
            return true;
        });
        HeadlessClick(POINT{(help.left + help.right) / 2, (help.top + help.bottom) / 2});
        ASSERT_TRUE(m_loopActions.empty()) << "the Help menu did not open";
        // The menu's item lay over a toolbar button, where the pointer now rests: on X the pointer crosses
        // back into the frame when the menu goes and the button lights up; headless nothing moves the
        // pointer. It goes on to the sheet, as a hand would.
        HeadlessMove(ScreenOf(hView, ClientOf(*pView, {620, 420})));
        HWND hAbout = nullptr;
        for (HWND h : platform::GetTopLevelWindows())
            if (::IsWindowVisible(h) && h != pFrame->GetSafeHwnd())
                hAbout = h;
        ASSERT_NE(hAbout, nullptr) << "no About box";
        HeadlessLook("about-box");
        HeadlessClick(CentreOf(::GetDlgItem(hAbout, IDOK)));
        EXPECT_FALSE(::IsWindowVisible(hAbout));
        HeadlessLook("after-about");
        platform::SetIdleWaitHook(nullptr);
    }

    // The recorded steps through the X server: clicks as XTest events, each look waiting for the same screen.
    void RunOnX() {
        StartProgram();
        for (const Step& s : m_steps) {
            ASSERT_TRUE(ProgramRunning()) << "the program ended; its output:\n" << ProgramLog();
            switch (s.kind) {
                case Step::kMove:
                    MoveTo(s.point.x, s.point.y);
                    break;
                case Step::kClick:
                    Click(s.point.x, s.point.y);
                    break;
                case Step::kLook:
                    if (!ExpectScreen(s))
                        return; // the clicks after it would land elsewhere
                    break;
                case Step::kKeys:
                    TypeKeys(s.name);
                    break;
            }
        }
    }

    fs::path m_home;
    std::string m_program;
    std::string m_xvfbPath;
    std::string m_display;
    pid_t m_xvfb = -1;
    pid_t m_fbd = -1;
    Display* m_dpy = nullptr;
    XErrorHandler m_oldHandler = nullptr;
    std::vector<Step> m_steps;
    std::deque<std::function<bool()>> m_loopActions;
    int m_unplanned = 0;
};

bool IsModelDialog(const TopWindow& w) {
    return w.title == "Select Model";
}

bool IsFrame(const TopWindow& w) {
    return w.title.rfind("Zeph FBD Version:", 0) == 0;
}

// Counts the distinct colours of a window's picture: a drawn menu has text, lines and face, never one colour.
size_t ColoursOf(Display* dpy, const TopWindow& w) {
    XImage* image = XGetImage(dpy, w.id, 0, 0, (unsigned)w.width, (unsigned)w.height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    std::vector<unsigned long> seen;
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            bool known = false;
            for (unsigned long s : seen)
                known = known || s == p;
            if (!known && seen.size() < 64)
                seen.push_back(p);
        }
    XDestroyImage(image);
    return seen.size();
}

TEST_F(X11ProgramTest, NewProjectThroughTheModelDialogThenTheFileMenu) {
    StartProgram();

    // The launcher's "new" opens the model selection over the main frame.
    TopWindow dialog;
    ASSERT_TRUE(WaitFor([&] { return FindWindow(IsModelDialog, &dialog) || !ProgramRunning(); }))
        << "no model dialog appeared; program output:\n"
        << ProgramLog();
    ASSERT_TRUE(ProgramRunning()) << "the program ended; its output:\n" << ProgramLog();
    ASSERT_TRUE(FindWindow(IsFrame)) << "the main frame is not on the screen";
    ASSERT_GT(dialog.width, 200);
    ASSERT_GT(dialog.height, 100);

    // OK sits at the bottom right, left of Cancel; the press goes through the server like a real click.
    Click(dialog.x + dialog.width - 130, dialog.y + dialog.height - 22);
    ASSERT_TRUE(WaitFor([&] { return !FindWindow(IsModelDialog); })) << "the click did not reach OK";

    TopWindow frame;
    ASSERT_TRUE(WaitFor([&] {
        return FindWindow(
            [](const TopWindow& w) { return IsFrame(w) && w.title.find("[Untitled1]") != std::string::npos; },
            &frame);
    })) << "the frame does not name the new project";
    EXPECT_EQ(frame.title, "Zeph FBD Version:1.7 - [Untitled1]");

    // A click on "File" in the menu bar drops its menu: a new window below the bar, drawn, not blank.
    size_t before = TopWindows().size();
    Click(std::max(frame.x, 0) + 16, std::max(frame.y, 0) + 27);
    TopWindow menu;
    ASSERT_TRUE(WaitFor([&] {
        auto all = TopWindows();
        if (all.size() <= before)
            return false;
        for (const auto& w : all)
            if (!IsFrame(w) && w.y > 20 && w.y < 80 && w.x < 40) {
                menu = w;
                return true;
            }
        return false;
    })) << "the File menu did not open";
    EXPECT_GT(menu.height, 60);
    // The menu paints after it maps; polls until the picture holds more than the face colour.
    EXPECT_TRUE(WaitFor([&] { return ColoursOf(m_dpy, menu) >= 3; })) << "the File menu stayed blank";
    EXPECT_TRUE(ProgramRunning());
}

// Keys typed at once into a block dialog that has just opened go to its first field, as on any desktop: the
// timer's dialog, opened by placing a timer, shows the proposed number 01 selected in its number field; "10"
// and Enter replace it and close the dialog with OK, and the sheet shows timer T10 (hexadecimal: the 16th).
// Keys that went in before the text instead ("101" is no number, and the field takes "01" back) would leave
// the field "0" and the timer T01. Recorded headless, then typed through XTest into the program on X as soon
// as the dialog is on the screen.
TEST_F(X11ProgramTest, KeysTypedAsABlockDialogOpensReachItsFirstField) {
    StartHeadlessNewProject();
    ASSERT_FALSE(HasFatalFailure());
    CMainFrame* pFrame = Frame();
    CLorvoPCView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    AtTimerDialog("timer-dialog-opened", [this](HWND) { HeadlessKeysInLoop("10\r"); });
    HeadlessClick(ButtonOf(pFrame->m_wndToolBar133, ID_PALETTE_FUNCTIONS));
    HeadlessClick(ButtonOf(pFrame->m_wndFuncPalette, ID_TOOL_TIMER));
    HeadlessClick(ScreenOf(pView->GetSafeHwnd(), ClientOf(*pView, {370, 120})));
    ASSERT_TRUE(m_loopActions.empty()) << "the timer's dialog did not open";
    ASSERT_EQ(pView->m_program.m_blockList.Size(), 1);
    const auto* pTimer = dynamic_cast<const CTimer*>(pView->m_editor.BlockAt(0));
    ASSERT_NE(pTimer, nullptr);
    EXPECT_EQ(pTimer->m_nTimerNo, 16) << "the keys replaced the number";
    HeadlessMove(ScreenOf(pView->GetSafeHwnd(), ClientOf(*pView, {620, 420})));
    HeadlessLook("timer-T10-placed");
    platform::SetIdleWaitHook(nullptr);
    Stop();
    RunOnX();
    EXPECT_TRUE(ProgramRunning()) << ProgramLog();
}

// The whole session first runs headless in this process, recorded click by click with the screen it shows
// at each look; then the built program on Xvfb gets the same clicks through XTest and must show the same
// screens, pixel for pixel.
TEST_F(X11ProgramTest, DrawingAProgramAndTheAboutBoxLookTheSameOnXAsHeadless) {
    RunHeadless();
    if (HasFatalFailure())
        return;
    Stop();
    RunOnX();
    EXPECT_TRUE(ProgramRunning()) << ProgramLog();
}

} // namespace
} // namespace fbd::test
