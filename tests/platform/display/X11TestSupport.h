// Shared by the X11 display tests: one Xvfb per test program (on a free display number it picks itself), the
// "person" at the screen (a second X connection sending XTest input and reading what the server shows), and
// pumping the window thread until something happened, bounded by a deadline on the wall clock because the
// wait is for another process. A test never waits a fixed time: it waits for the state it checks (a window
// mapped, a picture shown, a message seen), with a deadline generous enough for a loaded machine.
#pragma once

#include "platform/display/X11Display.h"
#include "platform/gdi/Surface.h"
#include "platform/testing/SurfaceCompare.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowTable.h"
#include "platform/ui/Wnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// X headers last (their macros must not reach the layer's headers).
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace x11test {

using namespace std::chrono_literals;

// One Xvfb for the whole test program, on the first free display number it finds itself (-displayfd).
class Xvfb {
public:
    static Xvfb& Get() {
        static Xvfb server;
        return server;
    }
    bool Running() const { return m_pid > 0; }
    const std::string& Name() const { return m_name; }
    const std::string& Why() const { return m_why; }
    ~Xvfb() {
        if (m_keeper)
            XCloseDisplay(m_keeper);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }

private:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) {
            m_why = "no pipe";
            return;
        }
        std::string fdText = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",       "-displayfd", fdText.c_str(), "-screen",    "0",
                              "800x600x24", "-nolisten",  "tcp",          "-terminate", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            m_why = "Xvfb is not installed";
            return;
        }
        std::string number;
        auto deadline = std::chrono::steady_clock::now() + 60s; // a loaded machine may take long to start it
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0)
                continue;
            char c;
            ssize_t n = read(fds[0], &c, 1);
            if (n <= 0)
                break;
            if (c == '\n')
                break;
            number.push_back(c);
        }
        close(fds[0]);
        if (number.empty()) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            m_why = "Xvfb did not start";
            return;
        }
        m_pid = pid;
        m_name = ":" + number;
        // The server ends when its last client goes (-terminate): this connection lives as long as the test
        // program, so a test program that dies takes its server with it.
        m_keeper = XOpenDisplay(m_name.c_str());
    }
    pid_t m_pid = -1;
    Display* m_keeper = nullptr;
    std::string m_name;
    std::string m_why;
};

// The test's own X connection: the person at the keyboard and mouse (XTest), and the screenshots.
class Person {
public:
    explicit Person(const std::string& display) { m_dpy = XOpenDisplay(display.c_str()); }
    ~Person() {
        if (m_dpy)
            XCloseDisplay(m_dpy);
    }
    bool Ok() const { return m_dpy != nullptr; }
    Display* Dpy() const { return m_dpy; }
    void MoveTo(POINT p) {
        XTestFakeMotionEvent(m_dpy, -1, p.x, p.y, CurrentTime);
        XSync(m_dpy, False);
    }
    void Click(POINT p) {
        MoveTo(p);
        XTestFakeButtonEvent(m_dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_dpy, 1, False, CurrentTime);
        XSync(m_dpy, False);
    }
    void Button(unsigned button, bool down) {
        XTestFakeButtonEvent(m_dpy, button, down ? True : False, CurrentTime);
        XSync(m_dpy, False);
    }
    void Click(POINT p, unsigned button) {
        MoveTo(p);
        Button(button, true);
        Button(button, false);
    }
    // Two clicks sent in one go: the server stamps them a moment apart, whatever the test's own timing.
    void DoubleClick(POINT p) {
        MoveTo(p);
        for (int i = 0; i < 2; ++i) {
            XTestFakeButtonEvent(m_dpy, 1, True, CurrentTime);
            XTestFakeButtonEvent(m_dpy, 1, False, CurrentTime);
        }
        XSync(m_dpy, False);
    }
    void Key(KeySym ks, bool shift = false) {
        KeyCode code = XKeysymToKeycode(m_dpy, ks);
        KeyCode shiftCode = XKeysymToKeycode(m_dpy, XK_Shift_L);
        if (shift)
            XTestFakeKeyEvent(m_dpy, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(m_dpy, shiftCode, False, CurrentTime);
        XSync(m_dpy, False);
    }
    // Holds the modifier keys while the key is pressed and released.
    void Chord(std::initializer_list<KeySym> held, KeySym ks) {
        for (KeySym h : held)
            XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, h), True, CurrentTime);
        KeyCode code = XKeysymToKeycode(m_dpy, ks);
        XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        for (auto it = std::rbegin(held); it != std::rend(held); ++it)
            XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, *it), False, CurrentTime);
        XSync(m_dpy, False);
    }
    // Puts a keysym on a key that has none (a keyboard with a Chinese character on it); 0 when none is free.
    KeyCode MapSpareKey(KeySym ks) {
        m_spare = MapFreeKey({ks});
        return m_spare;
    }
    // Puts keysyms on a key that has none, as the core key map's columns: unshifted and shifted of the first
    // group, then of the second. 0 when no key is free.
    KeyCode MapFreeKey(std::initializer_list<KeySym> syms) {
        int lo = 0, hi = 0;
        XDisplayKeycodes(m_dpy, &lo, &hi);
        for (int k = hi; k >= lo; --k) {
            int per = 0;
            KeySym* mapped = XGetKeyboardMapping(m_dpy, (KeyCode)k, 1, &per);
            bool free = true;
            for (int i = 0; i < per; ++i)
                if (mapped[i] != NoSymbol)
                    free = false;
            XFree(mapped);
            if (free) {
                std::vector<KeySym> columns(syms);
                XChangeKeyboardMapping(m_dpy, k, (int)columns.size(), columns.data(), 1);
                XSync(m_dpy, False);
                return (KeyCode)k;
            }
        }
        return 0;
    }
    void UnmapKey(KeyCode code) {
        KeySym none = NoSymbol;
        XChangeKeyboardMapping(m_dpy, code, 1, &none, 1);
        XSync(m_dpy, False);
    }
    void PressKeycode(KeyCode code) {
        XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        XSync(m_dpy, False);
    }
    // Switches the keyboard to a group of the key map (0 the first), as a layout switch of the desktop does.
    void LockGroup(unsigned group) {
        XkbLockGroup(m_dpy, XkbUseCoreKbd, group);
        XSync(m_dpy, False);
    }
    void PressSpareKey() { PressKeycode(m_spare); }
    // The window manager's requests, made by this connection as a window manager would.
    void MoveResize(Window w, int x, int y, unsigned width, unsigned height) {
        XMoveResizeWindow(m_dpy, w, x, y, width, height);
        XSync(m_dpy, False);
    }
    void AskToClose(Window w) {
        XClientMessageEvent m{};
        m.type = ClientMessage;
        m.window = w;
        m.message_type = XInternAtom(m_dpy, "WM_PROTOCOLS", False);
        m.format = 32;
        m.data.l[0] = (long)XInternAtom(m_dpy, "WM_DELETE_WINDOW", False);
        m.data.l[1] = CurrentTime;
        XSendEvent(m_dpy, w, False, NoEventMask, (XEvent*)&m);
        XSync(m_dpy, False);
    }
    std::string Property(Window w, const char* name) {
        Atom type;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        std::string out;
        if (XGetWindowProperty(m_dpy, w, XInternAtom(m_dpy, name, False), 0, 1024, False, AnyPropertyType,
                               &type, &format, &n, &after, &data) == Success &&
            data) {
            if (format == 8)
                out.assign(reinterpret_cast<char*>(data), n);
            XFree(data);
        }
        return out;
    }
    XWindowAttributes Attributes(Window w) {
        XWindowAttributes wa{};
        XGetWindowAttributes(m_dpy, w, &wa);
        return wa;
    }
    POINT Pointer() {
        Window rootRet, child;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(m_dpy, DefaultRootWindow(m_dpy), &rootRet, &child, &rx, &ry, &wx, &wy, &mask);
        return POINT{rx, ry};
    }
    // A plain window of this connection (another program's window).
    Window MakeWindow(int x, int y, unsigned width, unsigned height) {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = BlackPixel(m_dpy, DefaultScreen(m_dpy));
        Window w = XCreateWindow(m_dpy, DefaultRootWindow(m_dpy), x, y, width, height, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
        XMapRaised(m_dpy, w);
        XSync(m_dpy, False);
        return w;
    }
    void Focus(Window w) {
        XSetInputFocus(m_dpy, w, RevertToParent, CurrentTime);
        XSync(m_dpy, False);
    }
    void UnmapSpareKey() {
        if (!m_spare)
            return;
        UnmapKey(m_spare);
        m_spare = 0;
    }

private:
    Display* m_dpy = nullptr;
    KeyCode m_spare = 0;
};

inline POINT CentreOf(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline std::string TextOf(HWND h) {
    char buf[256] = {};
    GetWindowText(h, buf, sizeof buf);
    return buf;
}

// How long a test waits for the X server before it gives up: far beyond what a loaded machine needs.
inline constexpr auto kXDeadline = 30s;

// Pumps the window thread until the condition holds; false after kXDeadline. With x, the X connection is
// read directly as well; without, X events arrive only the way they do in a program (the connection watcher
// asks the pump). The wait is for another process (the X server), not for program time.
inline bool PumpUntil(platform::X11Display* x, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + kXDeadline;
    for (;;) {
        if (x)
            x->ProcessEvents();
        platform::PumpUntilIdle();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
}

inline void Settle(platform::X11Display* x) {
    PumpUntil(x, [] { return !platform::HasQueuedWork(); });
    if (x) {
        x->Flush();
        PumpUntil(x, [] { return !platform::HasQueuedWork(); });
        x->Flush();
    }
}

inline void SaveArtefact(const platform::Surface& s, const std::string& name) {
    platform::SaveArtefact(s, std::string(QUARN_ARTEFACT_DIR) + "/display", name);
}

inline void ExpectSame(const platform::Surface& actual, const platform::Surface& expected,
                       const std::string& name);

// Whether the X server shows the window as the layer composes it now (after a round trip).
inline bool ShowsComposition(platform::X11Display* x, HWND h) {
    x->Flush();
    return platform::CompareSurfaces(x->Capture(h), platform::ui::ComposeWindow(h), 0).Matches();
}

// What the X server shows of the window once it shows the layer's picture of it: waits (pumping) until the
// two agree, then checks them, so a picture is never taken before the window is presented.
inline platform::Surface ShownOnX(platform::X11Display* x, HWND h, const std::string& name) {
    PumpUntil(x, [&] { return ShowsComposition(x, h); });
    platform::Surface shown = x->Capture(h);
    ExpectSame(shown, platform::ui::ComposeWindow(h), name);
    return shown;
}

inline void ExpectSame(const platform::Surface& actual, const platform::Surface& expected,
                       const std::string& name) {
    auto diff = platform::CompareSurfaces(actual, expected, 0);
    EXPECT_TRUE(diff.Matches()) << name << ": " << diff.Describe();
    if (!diff.Matches()) {
        SaveArtefact(actual, name + ".actual");
        SaveArtefact(expected, name + ".expected");
        SaveArtefact(platform::DifferenceImage(actual, expected), name + ".diff");
    }
}

} // namespace x11test
