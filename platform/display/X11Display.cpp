// The X11 display. Each visible top-level window of the layer is one X window holding the window's composed
// picture; the layer draws its own frames and captions, so the window manager is asked for no decorations and
// a drag on the caption moves the window. X events become the layer's injected input on the window thread;
// the window manager's moves, resizes, closes and focus changes become the layer's own calls. The layer's
// state is the truth: after every batch of events and every change the X windows are brought in line with it.
#include "platform/display/X11Display.h"

#include "platform/core/Clock.h"
#include "platform/core/String.h"
#include "platform/display/KeyMap.h"
#include "platform/display/X11Cursors.h"
#include "platform/gdi/Screen.h"
#include "platform/core/File.h"
#include "platform/os/Locale.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <climits>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <langinfo.h>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <strings.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

// X headers last: they define macros (None, Bool, Status ...) that the layer's headers must not see.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// While the window thread is busy (a long handler that calls UpdateWindow), pictures still reach the screen
// this often; otherwise every change of one message is put in one go when the pump is back.
constexpr auto kBusyPresentInterval = std::chrono::milliseconds(100);
constexpr int kSelectionTimeoutMs = 1000;
constexpr int kCornerGrip = 16;

// What a top-level X window listens to (an input context adds what its input method asks for).
constexpr long kTopEventMask = ExposureMask | StructureNotifyMask | FocusChangeMask | KeyPressMask |
                               KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               EnterWindowMask | LeaveWindowMask | PropertyChangeMask;
// The keyboard group of a key event's state (XKB): 0 is the key map's first group.
constexpr unsigned kGroupStateBits = 3u << 13;

bool IsKeyEvent(const XEvent& ev) {
    return ev.type == KeyPress || ev.type == KeyRelease;
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
};

// X error reports go to stderr (a few of them) instead of ending the program, as Xlib's default handler does:
// a request on a window the server already dropped is harmless here.
std::atomic<int> g_errorReports{0};

int OnXError(Display* dpy, XErrorEvent* e) {
    if (g_errorReports.fetch_add(1) < 20) {
        char text[160] = {};
        XGetErrorText(dpy, e->error_code, text, sizeof text - 1);
        std::fprintf(stderr, "quarn display: X error \"%s\" (request %d.%d, resource 0x%lx)\n", text,
                     e->request_code, e->minor_code, e->resourceid);
    }
    return 0;
}

int OnXIoError(Display*) {
    std::fprintf(stderr, "quarn display: the connection to the X display was lost\n");
    std::fflush(stderr);
    std::_Exit(1);
}

bool IsPopupStyle(DWORD style) {
    return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
}

std::string Latin1ToUtf8(const char* p, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        auto c = (unsigned char)p[i];
        if (c < 0x80) {
            out.push_back((char)c);
        } else {
            out.push_back((char)(0xC0 | (c >> 6)));
            out.push_back((char)(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string Utf8ToLatin1(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        auto c = (unsigned char)s[i];
        if (c < 0x80) {
            out.push_back((char)c);
            ++i;
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < s.size()) {
            out.push_back((char)(((c & 0x03) << 6) | ((unsigned char)s[i + 1] & 0x3F)));
            i += 2;
        } else {
            out.push_back('?');
            ++i;
            while (i < s.size() && ((unsigned char)s[i] & 0xC0) == 0x80)
                ++i;
        }
    }
    return out;
}

std::string Utf8FromKeysym(KeySym ks) {
    char32_t c = x11::KeysymToUnicode((std::uint32_t)ks);
    if (!c)
        return {};
    std::string out;
    if (c < 0x80) {
        out.push_back((char)c);
    } else if (c < 0x800) {
        out.push_back((char)(0xC0 | (c >> 6)));
        out.push_back((char)(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back((char)(0xE0 | (c >> 12)));
        out.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
        out.push_back((char)(0x80 | (c & 0x3F)));
    } else {
        out.push_back((char)(0xF0 | (c >> 18)));
        out.push_back((char)(0x80 | ((c >> 12) & 0x3F)));
        out.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
        out.push_back((char)(0x80 | (c & 0x3F)));
    }
    return out;
}

// The X clipboard carries LF line ends, the programs' edits CR LF.
std::string ToXLineEnds(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
            continue;
        out.push_back(s[i]);
    }
    return out;
}

std::string ToWindowsLineEnds(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r'))
            out.push_back('\r');
        out.push_back(s[i]);
    }
    return out;
}

// Shifts that place an 8-bit channel into a visual's colour mask.
struct ChannelShift {
    int shift = 0; // left shift of the channel's top bit position (may be negative)
    unsigned long mask = 0;
};

ChannelShift ShiftFor(unsigned long mask) {
    ChannelShift c;
    c.mask = mask;
    if (!mask)
        return c;
    int high = 63 - __builtin_clzl(mask); // top bit of the mask
    c.shift = high - 7;
    return c;
}

unsigned long Place(unsigned value8, const ChannelShift& c) {
    unsigned long v = c.shift >= 0 ? (unsigned long)value8 << c.shift : (unsigned long)value8 >> -c.shift;
    return v & c.mask;
}

unsigned Take(unsigned long pixel, const ChannelShift& c) {
    unsigned long v = pixel & c.mask;
    v = c.shift >= 0 ? v >> c.shift : v << -c.shift;
    return (unsigned)(v & 0xFF);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

struct X11Display::Impl : std::enable_shared_from_this<Impl> {
    struct Top {
        HWND hwnd = nullptr;
        ::Window win = 0;
        XIC ic = nullptr;
        bool popup = false;
        bool wantMapped = false;   // what was asked of the server
        bool viewable = false;     // MapNotify seen, no UnmapNotify since
        bool holdMapState = false; // the window manager changed the map state; wait for the layer to follow
        bool painted = false;      // mapped only once there is a picture, so no empty window flashes up
        int pendingMaps = 0;       // our map requests whose MapNotify has not come yet
        Geometry geometry;         // on the root window, as asked or as the server reported
        std::deque<Geometry> pending; // move/resize requests not yet confirmed
        std::string title;
        Surface shown;               // what was last put into the X window
        bool dirty = true;           // the whole picture is owed
        bool presented = false;      // the layer presented a change (TakePresentedPart says where)
        Surface composed;            // the owed part composed, kept for its storage
        std::deque<Surface> scratch; // the children's pictures while composing, kept likewise
        std::vector<platform::ui::WindowPlace> layout; // where the windows lay when the picture was put
        RECT exposed{0, 0, 0, 0};
    };

    enum AtomIndex {
        A_WM_PROTOCOLS,
        A_WM_DELETE_WINDOW,
        A_WM_STATE,
        A_WM_CHANGE_STATE,
        A_NET_WM_NAME,
        A_NET_WM_ICON_NAME,
        A_UTF8_STRING,
        A_MOTIF_WM_HINTS,
        A_NET_WM_WINDOW_TYPE,
        A_NET_WM_WINDOW_TYPE_NORMAL,
        A_NET_WM_WINDOW_TYPE_DIALOG,
        A_NET_WM_WINDOW_TYPE_POPUP_MENU,
        A_NET_WM_WINDOW_TYPE_DROPDOWN_MENU,
        A_NET_WM_WINDOW_TYPE_TOOLTIP,
        A_NET_WM_PID,
        A_NET_WM_PING,
        A_NET_ACTIVE_WINDOW,
        A_NET_WM_MOVERESIZE,
        A_NET_SUPPORTED,
        A_NET_SUPPORTING_WM_CHECK,
        A_CLIPBOARD,
        A_TARGETS,
        A_TEXT,
        A_INCR,
        A_QUARN_SELECTION,
        A_XDND_AWARE,
        A_XDND_ENTER,
        A_XDND_POSITION,
        A_XDND_STATUS,
        A_XDND_LEAVE,
        A_XDND_DROP,
        A_XDND_FINISHED,
        A_XDND_SELECTION,
        A_XDND_TYPE_LIST,
        A_XDND_ACTION_COPY,
        A_TEXT_URI_LIST,
        A_QUARN_DROP,
        A_COUNT
    };

    Display* dpy = nullptr;
    int screen = 0;
    ::Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    GC gc = nullptr;
    ChannelShift red, green, blue;
    Atom atoms[A_COUNT] = {};
    bool wmRunning = false;
    bool wmMoveResize = false;
    bool wmActiveWindow = false;
    XIM im = nullptr;
    XIMStyle imStyle = 0;
    // The program made its keyboard a plain US one: no input contexts, keys read in the key map's first
    // group.
    bool plainUs = false;
    unsigned numLockMask = Mod2Mask;
    bool detectableRepeat = false;
    ::Window helper = 0; // owns the clipboard selection and receives conversions
    int fd = -1;
    std::string programName = "quarn";

    std::map<HWND, Top> tops;
    std::unordered_map<::Window, HWND> byX;

    // What the layer was told of the keyboard, so X's modifier state can be synchronised into it.
    bool shiftDown = false, ctrlDown = false, altDown = false;
    bool capsOn = false, numOn = true;
    bool buttonDown[3] = {false, false, false};
    std::map<unsigned, std::pair<UINT, bool>> keyDownVk; // keycode -> the key injected on its press

    std::optional<POINT> warpEcho;
    struct Drag {
        HWND hwnd = nullptr;
        int edges = 0; // 0: move; else a combination of 1 left, 2 top, 4 right, 8 bottom
        POINT start{0, 0};
        Geometry rect;
    };
    std::optional<Drag> drag;

    Cursors cursors;
    ::Cursor currentCursor = 0;

    std::string clipboardUtf8;
    bool clipboardOwned = false;

    // The drag of a file manager (XDND) over one of our windows: from its enter to its leave or drop.
    struct Xdnd {
        ::Window source = 0;
        ::Window target = 0; // our X window it is over
        int version = 0;
        bool offersFiles = false; // the source offers text/uri-list
        bool accepted = false;    // the last position was over a window that takes files
        bool converting = false;  // dropped: the file list is asked for
        POINT point{0, 0};        // the layer's screen point of the last position
        Time time = CurrentTime;
    };
    Xdnd xdnd;
    Time lastTime = CurrentTime;
    // The server's event times (milliseconds, 32 bits) on the platform clock: the smallest difference seen
    // between arrival and event time, so an event's time is never later than its arrival.
    bool serverTimeKnown = false;
    std::uint32_t lastServerMs = 0;
    int64_t serverMsUnwrapped = 0;
    int64_t serverToLocalMicros = 0;

    HWND focusAsked = nullptr;
    std::vector<::Window> stackApplied;
    bool focusOutPending = false;
    std::map<HWND, HWND> savedFocus;
    // X windows of ours destroyed lately: their focus events may still be on their way.
    std::deque<::Window> goneWindows;

    bool flushScheduled = false;
    SteadyClock::time_point flushScheduledAt;
    bool processing = false;

    // The connection watcher.
    std::thread reader;
    int wakePipe[2] = {-1, -1};
    std::mutex mutex;
    std::condition_variable cv;
    bool drainRequested = false;
    bool closurePending = false;
    bool stopping = false;

    ~Impl();
    bool Init(std::string* why);
    void StartReader();
    void StopReader();
    void ReaderLoop();
    void PostDrain();

    Atom A(AtomIndex i) const { return atoms[i]; }
    Top* FindTop(HWND h) {
        auto it = tops.find(h);
        return it == tops.end() ? nullptr : &it->second;
    }
    HWND HwndOf(::Window w) const {
        auto it = byX.find(w);
        return it == byX.end() ? nullptr : it->second;
    }

    void ScheduleFlush();
    void AfterXCalls();
    void ProcessEvents();
    // The structure and expose events of one window, out of turn (a busy window thread's new window).
    void TakeWindowEvents(::Window win);
    void Handle(XEvent& ev);
    void FinishFocusChanges();
    void ReconcileAll();
    void ReconcileTop(HWND h);
    Top* CreateTop(HWND h, const platform::ui::Window& w);
    void DestroyTop(HWND h);
    void SetTitle(Top& t, const std::string& utf8);
    void SetSizeHints(Top& t, DWORD style, const Geometry& g);
    void FollowKeyboardLayout();
    void OpenInputContext(Top& t);
    void CloseInputContext(Top& t);
    void RequestFocus(Top& t);
    void PutDirty(bool all);
    void PutNow(Top& t);
    void PutRect(Top& t, const Surface& s, RECT box);
    Surface Capture(Top& t);
    void DefineCursorEverywhere(::Cursor c);
    void ShowBeforeWait();

    POINT ScreenPoint(HWND h, int x, int y);
    void SyncModifiers(unsigned state, bool syncLocks);
    void SyncButtons(unsigned state, POINT p);
    void HandleKey(XKeyEvent& e, bool press);
    void HandleButton(XButtonEvent& e, bool press);
    int64_t LocalMicros(Time serverTime);
    void HandleMotion(XMotionEvent& e);
    bool StartDrag(HWND h, POINT p);
    void ContinueDrag(POINT p);
    void HandleConfigure(XConfigureEvent& e);
    void HandleFocus(XFocusChangeEvent& e, bool in);
    void HandleClientMessage(XClientMessageEvent& e);
    void HandleXdnd(XClientMessageEvent& e);
    void SendXdnd(::Window to, Atom type, long l1, long l2, long l3, long l4);
    void FinishDrop(const XSelectionEvent& e);
    void HandleSelectionRequest(XSelectionRequestEvent& e);
    void UpdateNumLockMask();
    bool IsIconic(::Window w);

    void ClipboardSet(const std::string& gb);
    std::optional<std::string> ClipboardGet();
    std::optional<std::string> ConvertSelection(Atom target, Atom* typeOut);
    bool WaitForEvent(::Window w, int type, XEvent* out, int timeoutMs);
};

X11Display::Impl::~Impl() {
    StopReader();
    if (!dpy)
        return;
    for (auto& [h, t] : tops) {
        if (t.ic)
            XDestroyIC(t.ic);
        XDestroyWindow(dpy, t.win);
    }
    tops.clear();
    cursors.Release();
    if (im)
        XCloseIM(im);
    if (helper)
        XDestroyWindow(dpy, helper);
    if (gc)
        XFreeGC(dpy, gc);
    XCloseDisplay(dpy);
    dpy = nullptr;
}

bool X11Display::Impl::Init(std::string* why) {
    screen = DefaultScreen(dpy);
    root = RootWindow(dpy, screen);
    XVisualInfo vi{};
    if (XMatchVisualInfo(dpy, screen, 24, TrueColor, &vi) ||
        XMatchVisualInfo(dpy, screen, 32, TrueColor, &vi) ||
        XMatchVisualInfo(dpy, screen, 16, TrueColor, &vi) ||
        XMatchVisualInfo(dpy, screen, 15, TrueColor, &vi)) {
        visual = vi.visual;
        depth = vi.depth;
    } else {
        if (why)
            *why = "cannot use the X display: it offers no true-colour visual";
        return false;
    }
    colormap = visual == DefaultVisual(dpy, screen) ? DefaultColormap(dpy, screen)
                                                    : XCreateColormap(dpy, root, visual, AllocNone);
    red = ShiftFor(vi.red_mask);
    green = ShiftFor(vi.green_mask);
    blue = ShiftFor(vi.blue_mask);

    static const char* const names[A_COUNT] = {"WM_PROTOCOLS",
                                               "WM_DELETE_WINDOW",
                                               "WM_STATE",
                                               "WM_CHANGE_STATE",
                                               "_NET_WM_NAME",
                                               "_NET_WM_ICON_NAME",
                                               "UTF8_STRING",
                                               "_MOTIF_WM_HINTS",
                                               "_NET_WM_WINDOW_TYPE",
                                               "_NET_WM_WINDOW_TYPE_NORMAL",
                                               "_NET_WM_WINDOW_TYPE_DIALOG",
                                               "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                               "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
                                               "_NET_WM_WINDOW_TYPE_TOOLTIP",
                                               "_NET_WM_PID",
                                               "_NET_WM_PING",
                                               "_NET_ACTIVE_WINDOW",
                                               "_NET_WM_MOVERESIZE",
                                               "_NET_SUPPORTED",
                                               "_NET_SUPPORTING_WM_CHECK",
                                               "CLIPBOARD",
                                               "TARGETS",
                                               "TEXT",
                                               "INCR",
                                               "QUARN_SELECTION",
                                               "XdndAware",
                                               "XdndEnter",
                                               "XdndPosition",
                                               "XdndStatus",
                                               "XdndLeave",
                                               "XdndDrop",
                                               "XdndFinished",
                                               "XdndSelection",
                                               "XdndTypeList",
                                               "XdndActionCopy",
                                               "text/uri-list",
                                               "QUARN_DROP"};
    XInternAtoms(dpy, const_cast<char**>(names), A_COUNT, False, atoms);

    // What the window manager (if any) offers.
    {
        Atom type;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, root, A(A_NET_SUPPORTING_WM_CHECK), 0, 1, False, XA_WINDOW, &type,
                               &format, &n, &after, &data) == Success &&
            data) {
            wmRunning = n == 1;
            XFree(data);
        }
        data = nullptr;
        if (XGetWindowProperty(dpy, root, A(A_NET_SUPPORTED), 0, 4096, False, XA_ATOM, &type, &format, &n,
                               &after, &data) == Success &&
            data) {
            auto* list = reinterpret_cast<Atom*>(data);
            for (unsigned long i = 0; i < n; ++i) {
                if (list[i] == A(A_NET_WM_MOVERESIZE))
                    wmMoveResize = true;
                if (list[i] == A(A_NET_ACTIVE_WINDOW))
                    wmActiveWindow = true;
            }
            XFree(data);
        }
        wmMoveResize = wmMoveResize && wmRunning;
        wmActiveWindow = wmActiveWindow && wmRunning;
    }

    // The input method: the environment's locale (UTF-8) while it is opened, so composed characters and input
    // methods work; the program's own locale is put back afterwards.
    {
        const char* cur = std::setlocale(LC_CTYPE, nullptr);
        std::string saved = cur ? cur : "C";
        const char* env = std::setlocale(LC_CTYPE, "");
        bool utf8 = env && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
        if (!utf8 || !XSupportsLocale())
            std::setlocale(LC_CTYPE, "C.UTF-8");
        if (XSupportsLocale()) {
            XSetLocaleModifiers("");
            im = XOpenIM(dpy, nullptr, nullptr, nullptr);
            if (!im) {
                XSetLocaleModifiers("@im=none");
                im = XOpenIM(dpy, nullptr, nullptr, nullptr);
            }
        }
        if (im) {
            XIMStyles* styles = nullptr;
            if (!XGetIMValues(im, XNQueryInputStyle, &styles, nullptr) && styles) {
                for (unsigned short i = 0; i < styles->count_styles; ++i) {
                    XIMStyle s = styles->supported_styles[i];
                    if (s == (XIMPreeditNothing | XIMStatusNothing)) {
                        imStyle = s;
                        break;
                    }
                    if (s == (XIMPreeditNone | XIMStatusNone) && !imStyle)
                        imStyle = s;
                }
                XFree(styles);
            }
            if (!imStyle) {
                XCloseIM(im);
                im = nullptr;
            }
        }
        std::setlocale(LC_CTYPE, saved.c_str());
    }

    Bool supported = False;
    detectableRepeat = XkbSetDetectableAutoRepeat(dpy, True, &supported) && supported;
    UpdateNumLockMask();

    XSetWindowAttributes attrs{};
    attrs.event_mask = PropertyChangeMask;
    attrs.override_redirect = True;
    helper = XCreateWindow(dpy, root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                           CWEventMask | CWOverrideRedirect, &attrs);
    gc = XCreateGC(dpy, root, 0, nullptr);
    cursors.Init(dpy, root);

    char exe[512] = {};
    ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (len > 0) {
        std::string path(exe, (size_t)len);
        programName = path.substr(path.find_last_of('/') + 1);
    }

    // The layer's screen is the X screen.
    ScreenMetrics metrics;
    metrics.width = DisplayWidth(dpy, screen);
    metrics.height = DisplayHeight(dpy, screen);
    metrics.dpi = 96;
    if (const char* res = XResourceManagerString(dpy)) {
        if (const char* p = std::strstr(res, "Xft.dpi:")) {
            double dpi = std::atof(p + 8);
            if (dpi >= 48 && dpi <= 480)
                metrics.dpi = (int)(dpi + 0.5);
        }
    }
    SetScreenMetrics(metrics);

    fd = ConnectionNumber(dpy);
    XFlush(dpy);
    return true;
}

void X11Display::Impl::UpdateNumLockMask() {
    numLockMask = 0;
    KeyCode numLock = XKeysymToKeycode(dpy, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(dpy);
    if (map) {
        for (int mod = 0; mod < 8; ++mod)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (numLock && map->modifiermap[mod * map->max_keypermod + k] == numLock)
                    numLockMask = 1u << mod;
        XFreeModifiermap(map);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The connection watcher: a thread that only polls the connection's file descriptor and, when the server has
// sent something, asks the window thread's pump to read it. It never calls Xlib.

void X11Display::Impl::StartReader() {
    if (pipe(wakePipe) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
        return;
    }
    reader = std::thread([this] { ReaderLoop(); });
}

void X11Display::Impl::StopReader() {
    if (!reader.joinable())
        return;
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    cv.notify_all();
    char b = 1;
    (void)!write(wakePipe[1], &b, 1);
    reader.join();
    close(wakePipe[0]);
    close(wakePipe[1]);
}

void X11Display::Impl::PostDrain() {
    std::weak_ptr<Impl> weak = shared_from_this();
    platform::RunOnWindowThread([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        {
            std::lock_guard lock(self->mutex);
            self->closurePending = false;
        }
        self->ProcessEvents();
        {
            std::lock_guard lock(self->mutex);
            self->drainRequested = false;
        }
        self->cv.notify_all();
    });
}

void X11Display::Impl::ReaderLoop() {
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        int r = poll(fds, 2, -1);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        std::unique_lock lock(mutex);
        drainRequested = true;
        // Waits until the window thread has read the connection; until a window thread exists, looks again
        // now and then.
        while (drainRequested && !stopping) {
            if (!closurePending && platform::ui::WindowThreadQueue()) {
                closurePending = true;
                lock.unlock();
                PostDrain();
                lock.lock();
            }
            cv.wait_for(lock, std::chrono::milliseconds(250));
        }
        if (stopping)
            return;
    }
}

void X11Display::Impl::ScheduleFlush() {
    if (flushScheduled)
        return;
    flushScheduled = true;
    flushScheduledAt = SteadyClock::now();
    std::weak_ptr<Impl> weak = shared_from_this();
    platform::RunOnWindowThread([weak] {
        if (auto self = weak.lock()) {
            self->flushScheduled = false;
            self->ProcessEvents();
        }
    });
}

// After Xlib calls outside the event loop: send the requests, and have any events that a reply brought along
// handled by the pump.
void X11Display::Impl::AfterXCalls() {
    XFlush(dpy);
    if (XQLength(dpy) > 0 && !processing)
        ScheduleFlush();
}

// ---------------------------------------------------------------------------------------------------------------
// Events

void X11Display::Impl::ProcessEvents() {
    if (processing) {
        ScheduleFlush();
        return;
    }
    processing = true;
    FollowKeyboardLayout();
    while (XPending(dpy) > 0) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (IsKeyEvent(ev))
            FollowKeyboardLayout(); // the layout the program chose while handling the previous key
        // On a plain US keyboard the input method sees no key.
        if (!(plainUs && IsKeyEvent(ev)) && XFilterEvent(&ev, 0))
            continue;
        Handle(ev);
    }
    FinishFocusChanges();
    ReconcileAll();
    PutDirty(false);
    processing = false;
    AfterXCalls();
}

void X11Display::Impl::TakeWindowEvents(::Window win) {
    XSync(dpy, False);
    XEvent ev;
    while (XCheckWindowEvent(dpy, win, StructureNotifyMask | ExposureMask, &ev))
        Handle(ev);
}

void X11Display::Impl::Handle(XEvent& ev) {
    switch (ev.type) {
        case Expose: {
            HWND h = HwndOf(ev.xexpose.window);
            Top* t = FindTop(h);
            if (!t)
                return;
            RECT r{ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width,
                   ev.xexpose.y + ev.xexpose.height};
            UnionRect(&t->exposed, &t->exposed, &r);
            if (ev.xexpose.count == 0) {
                if (t->shown.IsEmpty() || t->shown.Width() != t->geometry.width ||
                    t->shown.Height() != t->geometry.height)
                    t->dirty = true;
                else
                    PutRect(*t, t->shown, t->exposed);
                t->exposed = RECT{0, 0, 0, 0};
            }
            return;
        }
        case ConfigureNotify:
            HandleConfigure(ev.xconfigure);
            return;
        case MapNotify: {
            HWND h = HwndOf(ev.xmap.window);
            Top* t = FindTop(h);
            if (!t)
                return;
            t->viewable = true;
            // A window just mapped shows nothing of its own yet: the whole picture goes out with this batch.
            t->shown = Surface();
            t->dirty = true;
            if (t->pendingMaps > 0) {
                --t->pendingMaps; // our own request
            } else if (!t->wantMapped && !t->popup) {
                auto w = platform::ui::Find(h);
                if (w && w->minimized) {
                    // The window manager restored a window the layer has minimised.
                    t->wantMapped = true;
                    t->holdMapState = true;
                    PostMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
                } else {
                    XWithdrawWindow(dpy, t->win, screen); // a hidden window stays hidden
                }
            }
            if (GetActiveWindow() == h)
                focusAsked = nullptr; // ask for the focus now that the window can take it
            return;
        }
        case UnmapNotify: {
            HWND h = HwndOf(ev.xunmap.window);
            Top* t = FindTop(h);
            if (!t)
                return;
            t->viewable = false;
            auto w = platform::ui::Find(h);
            if (t->wantMapped && !t->popup && w && !w->minimized && IsIconic(t->win)) {
                // Minimised through the window manager (a task bar, a key).
                t->wantMapped = false;
                t->holdMapState = true;
                PostMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            }
            return;
        }
        case FocusIn:
        case FocusOut:
            HandleFocus(ev.xfocus, ev.type == FocusIn);
            return;
        case KeyPress:
        case KeyRelease:
            HandleKey(ev.xkey, ev.type == KeyPress);
            return;
        case ButtonPress:
        case ButtonRelease:
            HandleButton(ev.xbutton, ev.type == ButtonPress);
            return;
        case MotionNotify:
            HandleMotion(ev.xmotion);
            return;
        case EnterNotify: {
            HWND h = HwndOf(ev.xcrossing.window);
            if (!h || drag)
                return;
            lastTime = ev.xcrossing.time;
            InjectMouseMove(ScreenPoint(h, ev.xcrossing.x, ev.xcrossing.y));
            return;
        }
        case LeaveNotify: {
            HWND h = HwndOf(ev.xcrossing.window);
            if (!h || drag || ev.xcrossing.mode != NotifyNormal || ev.xcrossing.detail == NotifyInferior)
                return;
            if (ev.xcrossing.state & (Button1Mask | Button2Mask | Button3Mask))
                return; // the window keeps the pointer while a button is down
            lastTime = ev.xcrossing.time;
            // The layer finds which of its windows (if any) is under the point and ends mouse tracking.
            InjectMouseMove(POINT{ev.xcrossing.x_root, ev.xcrossing.y_root});
            return;
        }
        case ClientMessage:
            HandleClientMessage(ev.xclient);
            return;
        case SelectionRequest:
            HandleSelectionRequest(ev.xselectionrequest);
            return;
        case SelectionNotify:
            if (ev.xselection.selection == A(A_XDND_SELECTION))
                FinishDrop(ev.xselection);
            return;
        case SelectionClear:
            if (ev.xselectionclear.selection == A(A_CLIPBOARD) && ev.xselectionclear.window == helper) {
                // Another program took the clipboard: the process copy is stale.
                clipboardOwned = false;
                platform::ClearClipboard();
            }
            return;
        case MappingNotify:
            XRefreshKeyboardMapping(&ev.xmapping);
            if (ev.xmapping.request == MappingModifier)
                UpdateNumLockMask();
            return;
        default:
            return;
    }
}

bool X11Display::Impl::IsIconic(::Window w) {
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(dpy, w, A(A_WM_STATE), 0, 2, False, A(A_WM_STATE), &type, &format, &n, &after,
                           &data) == Success &&
        data) {
        if (n >= 1 && format == 32)
            iconic = reinterpret_cast<long*>(data)[0] == IconicState;
        XFree(data);
    }
    return iconic;
}

void X11Display::Impl::HandleConfigure(XConfigureEvent& e) {
    HWND h = HwndOf(e.window);
    Top* t = FindTop(h);
    if (!t || t->popup)
        return;
    Geometry actual{e.x, e.y, e.width, e.height};
    if (!e.send_event) {
        // Under a reparenting window manager the event's position is relative to its frame.
        ::Window child;
        XTranslateCoordinates(dpy, e.window, root, 0, 0, &actual.x, &actual.y, &child);
    }
    if (actual == t->geometry) {
        t->pending.clear();
        return;
    }
    auto echo = std::find(t->pending.begin(), t->pending.end(), actual);
    if (echo != t->pending.end()) {
        t->pending.erase(t->pending.begin(), echo + 1); // an older request of ours; a newer one is on its way
        return;
    }
    bool sized = actual.width != t->geometry.width || actual.height != t->geometry.height;
    t->pending.clear();
    t->geometry = actual;
    if (sized)
        t->dirty = true;
    auto w = platform::ui::Find(h);
    if (!w)
        return;
    POINT o = platform::ui::WindowOrigin(*w);
    Geometry layer{o.x, o.y, platform::ui::WindowWidth(*w), platform::ui::WindowHeight(*w)};
    if (layer == actual)
        return;
    SetWindowPos(h, nullptr, actual.x, actual.y, actual.width, actual.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void X11Display::Impl::HandleFocus(XFocusChangeEvent& e, bool in) {
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab)
        return;
    if (e.detail == NotifyPointer || e.detail == NotifyPointerRoot || e.detail == NotifyDetailNone ||
        e.detail == NotifyInferior)
        return;
    HWND h = HwndOf(e.window);
    Top* t = FindTop(h);
    if (!t) {
        // The focus went to a window of ours that is gone by now (a box closed before its focus events were
        // read): the keyboard stayed with the program, and the window the layer activated next is asked it.
        if (in && std::find(goneWindows.begin(), goneWindows.end(), e.window) != goneWindows.end()) {
            focusOutPending = false;
            focusAsked = nullptr;
        }
        return;
    }
    if (!in) {
        if (t->ic)
            XUnsetICFocus(t->ic);
        if (!t->wantMapped) {
            // The program hid the window that had the focus (a box closed, a modal dialog ended): X handed
            // the focus to the root. That is no other program taking the keyboard; the window the layer
            // activates now is asked the focus again.
            focusAsked = nullptr;
            return;
        }
        focusOutPending = true;
        return;
    }
    if (t->ic)
        XSetICFocus(t->ic);
    focusOutPending = false;
    auto w = platform::ui::Find(h);
    if (!w)
        return;
    if ((w->style & WS_DISABLED) || !platform::ui::IsReallyVisible(*w)) {
        // The owner of a modal dialog: the dialog keeps the activation, and gets the X focus back.
        focusAsked = nullptr;
        return;
    }
    if (GetActiveWindow() != h) {
        SetActiveWindow(h);
        auto saved = savedFocus.find(h);
        if (saved != savedFocus.end()) {
            HWND f = saved->second;
            savedFocus.erase(saved);
            if (f && IsWindow(f) && IsWindowVisible(f) && IsWindowEnabled(f) && (f == h || IsChild(h, f)))
                SetFocus(f);
        }
    }
    focusAsked = h;
}

// A focus-out without a focus-in to one of our windows means another program has the keyboard now: the
// layer's active window is deactivated, remembering its focus window for the return.
void X11Display::Impl::FinishFocusChanges() {
    if (!focusOutPending)
        return;
    focusOutPending = false;
    ::Window fw = 0;
    int revert = 0;
    XGetInputFocus(dpy, &fw, &revert);
    if (fw && HwndOf(fw))
        return;
    HWND active = GetActiveWindow();
    if (!active)
        return;
    savedFocus[active] = GetFocus();
    SetActiveWindow(nullptr);
    focusAsked = nullptr;
}

void X11Display::Impl::HandleClientMessage(XClientMessageEvent& e) {
    if (e.format == 32 && (e.message_type == A(A_XDND_ENTER) || e.message_type == A(A_XDND_POSITION) ||
                           e.message_type == A(A_XDND_LEAVE) || e.message_type == A(A_XDND_DROP))) {
        HandleXdnd(e);
        return;
    }
    if (e.message_type != A(A_WM_PROTOCOLS) || e.format != 32)
        return;
    Atom protocol = (Atom)e.data.l[0];
    if (protocol == A(A_NET_WM_PING)) {
        XClientMessageEvent reply = e;
        reply.window = root;
        XSendEvent(dpy, root, False, SubstructureNotifyMask | SubstructureRedirectMask, (XEvent*)&reply);
        return;
    }
    if (protocol == A(A_WM_DELETE_WINDOW)) {
        HWND h = HwndOf(e.window);
        if (h && IsWindowEnabled(h))
            PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (h)
            XBell(dpy, 0);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Files dropped from a file manager (XDND, version 5 and older down to 2)

void X11Display::Impl::SendXdnd(::Window to, Atom type, long l1, long l2, long l3, long l4) {
    XClientMessageEvent m{};
    m.type = ClientMessage;
    m.display = dpy;
    m.window = to;
    m.message_type = type;
    m.format = 32;
    m.data.l[0] = (long)xdnd.target;
    m.data.l[1] = l1;
    m.data.l[2] = l2;
    m.data.l[3] = l3;
    m.data.l[4] = l4;
    XSendEvent(dpy, to, False, NoEventMask, (XEvent*)&m);
}

// The source enters (its types), moves (each position is answered with whether a window of ours there takes
// files), leaves, or drops: the file list is then asked for as text/uri-list from XdndSelection, and its
// arrival (FinishDrop) hands the files to the layer and tells the source the drop is finished.
void X11Display::Impl::HandleXdnd(XClientMessageEvent& e) {
    const Atom type = e.message_type;
    const ::Window source = (::Window)e.data.l[0];
    if (type == A(A_XDND_ENTER)) {
        xdnd = Xdnd{};
        xdnd.source = source;
        xdnd.target = e.window;
        xdnd.version = (int)(((unsigned long)e.data.l[1] >> 24) & 0xFF);
        std::vector<Atom> types;
        if (e.data.l[1] & 1) {
            // More than three types: the list is a property of the source.
            Atom actual = 0;
            int format = 0;
            unsigned long n = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(dpy, source, A(A_XDND_TYPE_LIST), 0, 1024, False, XA_ATOM, &actual,
                                   &format, &n, &after, &data) == Success &&
                data) {
                if (format == 32)
                    types.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + n);
                XFree(data);
            }
        } else {
            for (int i = 2; i < 5; ++i)
                if (e.data.l[i])
                    types.push_back((Atom)e.data.l[i]);
        }
        xdnd.offersFiles = std::find(types.begin(), types.end(), A(A_TEXT_URI_LIST)) != types.end();
        return;
    }
    if (source == 0 || source != xdnd.source)
        return; // a message of a drag we were not told of
    if (type == A(A_XDND_POSITION)) {
        const int rx = (int)(((unsigned long)e.data.l[2] >> 16) & 0xFFFF);
        const int ry = (int)((unsigned long)e.data.l[2] & 0xFFFF);
        xdnd.target = e.window;
        if (xdnd.version >= 1)
            xdnd.time = (Time)e.data.l[3];
        HWND h = HwndOf(e.window);
        int wx = rx, wy = ry;
        ::Window child = 0;
        if (h)
            XTranslateCoordinates(dpy, root, e.window, rx, ry, &wx, &wy, &child);
        xdnd.point = h ? ScreenPoint(h, wx, wy) : POINT{rx, ry};
        xdnd.accepted =
            h && xdnd.offersFiles && !xdnd.converting && platform::DropTargetAt(xdnd.point) != nullptr;
        // No rectangle: every move is reported, since the windows under the pointer may differ in taking
        // files.
        SendXdnd(source, A(A_XDND_STATUS), xdnd.accepted ? 3 : 2, 0, 0,
                 xdnd.accepted ? (long)A(A_XDND_ACTION_COPY) : 0);
        AfterXCalls();
        return;
    }
    if (type == A(A_XDND_LEAVE)) {
        if (!xdnd.converting)
            xdnd = Xdnd{};
        return;
    }
    // The drop.
    xdnd.target = e.window;
    if (xdnd.version >= 1)
        xdnd.time = (Time)e.data.l[2];
    if (!xdnd.accepted || xdnd.converting) {
        SendXdnd(source, A(A_XDND_FINISHED), 0, 0, 0, 0);
        if (!xdnd.converting)
            xdnd = Xdnd{};
        AfterXCalls();
        return;
    }
    xdnd.converting = true;
    XDeleteProperty(dpy, e.window, A(A_QUARN_DROP));
    XConvertSelection(dpy, A(A_XDND_SELECTION), A(A_TEXT_URI_LIST), A(A_QUARN_DROP), e.window, xdnd.time);
    AfterXCalls();
}

void X11Display::Impl::FinishDrop(const XSelectionEvent& e) {
    if (!xdnd.converting || e.requestor != xdnd.target)
        return;
    std::string list;
    if (e.property != 0) {
        Atom actual = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, e.requestor, e.property, 0, LONG_MAX / 4, True, AnyPropertyType, &actual,
                               &format, &n, &after, &data) == Success &&
            data) {
            if (format == 8)
                list.assign(reinterpret_cast<char*>(data), n);
            XFree(data);
        }
    }
    std::vector<CString> files;
    for (const std::string& path : FilePathsOfUriList(list))
        files.push_back(platform::PathFromNative(path));
    const bool dropped = !files.empty() && platform::DropFiles(xdnd.point, files);
    const ::Window source = xdnd.source;
    SendXdnd(source, A(A_XDND_FINISHED), dropped ? 1 : 0, dropped ? (long)A(A_XDND_ACTION_COPY) : 0, 0, 0);
    xdnd = Xdnd{};
    AfterXCalls();
}

// ---------------------------------------------------------------------------------------------------------------
// Keyboard and mouse

POINT X11Display::Impl::ScreenPoint(HWND h, int x, int y) {
    auto w = platform::ui::Find(h);
    if (!w)
        return POINT{x, y};
    POINT o = platform::ui::WindowOrigin(*w);
    return POINT{o.x + x, o.y + y};
}

// Brings the layer's modifier keys in line with X's state, which tells the state before the event.
void X11Display::Impl::SyncModifiers(unsigned state, bool syncLocks) {
    auto sync = [](bool want, bool& have, UINT vk) {
        if (want != have) {
            InjectKey(vk, want);
            have = want;
        }
    };
    sync((state & ShiftMask) != 0, shiftDown, VK_SHIFT);
    sync((state & ControlMask) != 0, ctrlDown, VK_CONTROL);
    sync((state & Mod1Mask) != 0, altDown, VK_MENU);
    if (!syncLocks)
        return;
    auto toggle = [](bool want, bool& have, UINT vk) {
        if (want != have) {
            InjectKey(vk, true);
            InjectKey(vk, false);
            have = want;
        }
    };
    toggle((state & LockMask) != 0, capsOn, VK_CAPITAL);
    if (numLockMask)
        toggle((state & numLockMask) != 0, numOn, VK_NUMLOCK);
}

// A button the layer believes down while X says it is up (its release went to the window manager during a
// move) is released.
void X11Display::Impl::SyncButtons(unsigned state, POINT p) {
    const unsigned masks[3] = {Button1Mask, Button3Mask, Button2Mask};
    for (int i = 0; i < 3; ++i) {
        if (buttonDown[i] && !(state & masks[i])) {
            InjectButton(i, false, p);
            buttonDown[i] = false;
        }
    }
}

void X11Display::Impl::HandleKey(XKeyEvent& e, bool press) {
    lastTime = e.time;
    KeySym unshifted = XLookupKeysym(&e, 0);
    bool lockKey = unshifted == XK_Caps_Lock || unshifted == XK_Num_Lock;
    SyncModifiers(e.state, !lockKey);
    if (!press) {
        if (!detectableRepeat && XEventsQueued(dpy, QueuedAfterReading) > 0) {
            // Without detectable auto-repeat a held key sends release/press pairs with one time stamp.
            XEvent next;
            XPeekEvent(dpy, &next);
            if (next.type == KeyPress && next.xkey.keycode == e.keycode && next.xkey.time == e.time)
                return;
        }
        auto it = keyDownVk.find(e.keycode);
        if (it == keyDownVk.end())
            return;
        auto [vk, extended] = it->second;
        keyDownVk.erase(it);
        InjectKey(vk, false, extended);
        if (vk == VK_SHIFT)
            shiftDown = false;
        else if (vk == VK_CONTROL)
            ctrlDown = false;
        else if (vk == VK_MENU)
            altDown = false;
        return;
    }

    KeySym produced = NoSymbol;
    std::string text;
    if (Top* t = FindTop(HwndOf(e.window)); t && t->ic) {
        char buf[64];
        Status status = 0;
        int n = Xutf8LookupString(t->ic, &e, buf, sizeof buf, &produced, &status);
        std::vector<char> big;
        if (status == XBufferOverflow) {
            big.resize((size_t)n + 1);
            n = Xutf8LookupString(t->ic, &e, big.data(), (int)big.size(), &produced, &status);
        }
        if (status == XLookupChars || status == XLookupBoth)
            text.assign(big.empty() ? buf : big.data(), (size_t)std::max(n, 0));
        if (status != XLookupKeySym && status != XLookupBoth)
            produced = NoSymbol;
    } else {
        // A plain US keyboard reads the key in the key map's first group, whatever group the user switched
        // to.
        XKeyEvent look = e;
        if (plainUs)
            look.state &= ~kGroupStateBits;
        char buf[32];
        int n = XLookupString(&look, buf, sizeof buf, &produced, nullptr);
        text = Latin1ToUtf8(buf, (size_t)std::max(n, 0));
        if (text.empty() && produced != NoSymbol)
            text = Utf8FromKeysym(produced);
    }
    x11::Modifiers mods;
    mods.shift = shiftDown;
    mods.control = ctrlDown;
    mods.alt = altDown;
    mods.capsLock = capsOn;
    mods.numLock = numOn;
    std::uint32_t keysym = x11::KeysymForVirtualKey((std::uint32_t)produced, (std::uint32_t)unshifted);
    x11::KeyPlan plan = x11::PlanKeyPress(e.keycode ? keysym : 0, text, mods);
    if (plan.vk) {
        InjectKey(plan.vk, true, plan.extended);
        keyDownVk[e.keycode] = {plan.vk, plan.extended};
        if (plan.vk == VK_SHIFT)
            shiftDown = true;
        else if (plan.vk == VK_CONTROL)
            ctrlDown = true;
        else if (plan.vk == VK_MENU)
            altDown = true;
        else if (plan.vk == VK_CAPITAL)
            capsOn = !capsOn;
        else if (plan.vk == VK_NUMLOCK)
            numOn = !numOn;
    }
    for (char c : plan.chars)
        InjectChar((BYTE)c);
}

int64_t X11Display::Impl::LocalMicros(Time serverTime) {
    const int64_t now = platform::GetClock().MonotonicMicros();
    const auto ms = (std::uint32_t)serverTime;
    if (!serverTimeKnown) {
        serverMsUnwrapped = ms;
    } else {
        serverMsUnwrapped += (std::int32_t)(ms - lastServerMs); // the server's clock wraps after 49 days
    }
    lastServerMs = ms;
    const int64_t offset = now - serverMsUnwrapped * 1000;
    if (!serverTimeKnown || offset < serverToLocalMicros)
        serverToLocalMicros = offset;
    serverTimeKnown = true;
    return serverMsUnwrapped * 1000 + serverToLocalMicros;
}

void X11Display::Impl::HandleButton(XButtonEvent& e, bool press) {
    HWND h = HwndOf(e.window);
    if (!h)
        return;
    lastTime = e.time;
    POINT p = ScreenPoint(h, e.x, e.y);
    SyncModifiers(e.state, true);
    if (e.button == Button4 || e.button == Button5) {
        if (press)
            InjectWheel(e.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA, p);
        return;
    }
    int index;
    switch (e.button) {
        case Button1:
            index = 0;
            break;
        case Button2:
            index = 2;
            break;
        case Button3:
            index = 1;
            break;
        default:
            return;
    }
    if (!press && drag && index == 0) {
        ContinueDrag(POINT{e.x_root, e.y_root});
        drag.reset();
    }
    // Presses carry the server's time: two clicks make a double click by when they were made, even when the
    // window thread reads them late and apart.
    InjectButton(index, press, p, e.time != CurrentTime && !e.send_event ? LocalMicros(e.time) : 0);
    buttonDown[index] = press;
    if (press && index == 0 && StartDrag(h, p) && wmMoveResize) {
        // The window manager moves the window; it takes the pointer, so the release comes to it, not to us.
        InjectButton(0, false, p);
        buttonDown[0] = false;
    }
}

void X11Display::Impl::HandleMotion(XMotionEvent& e) {
    HWND h = HwndOf(e.window);
    if (!h)
        return;
    // Only the latest of several queued moves matters.
    while (XEventsQueued(dpy, QueuedAlready) > 0) {
        XEvent next;
        XPeekEvent(dpy, &next);
        if (next.type != MotionNotify || next.xmotion.window != e.window || next.xmotion.state != e.state)
            break;
        XNextEvent(dpy, &next);
        e = next.xmotion;
    }
    lastTime = e.time;
    if (drag) {
        ContinueDrag(POINT{e.x_root, e.y_root});
        return;
    }
    POINT p = ScreenPoint(h, e.x, e.y);
    if (warpEcho) {
        bool echo = warpEcho->x == e.x_root && warpEcho->y == e.y_root;
        warpEcho.reset();
        if (echo)
            return; // SetCursorPos already made the move of the new place
    }
    SyncModifiers(e.state, true);
    SyncButtons(e.state, p);
    InjectMouseMove(p);
}

// A press on the caption of a top-level window moves it, on the sizing frame resizes it: through the window
// manager when it offers that, otherwise by following the pointer here.
bool X11Display::Impl::StartDrag(HWND h, POINT p) {
    Top* t = FindTop(h);
    if (!t || t->popup || GetCapture())
        return false;
    auto w = platform::ui::Find(h);
    if (!w || !platform::ui::IsReallyEnabled(*w) || w->maximized)
        return false;
    int hit = HTNOWHERE;
    HWND target = platform::ui::MouseTargetFromPoint(p, &hit);
    if (target != h)
        return false;
    int edges = -1;
    POINT o = platform::ui::WindowOrigin(*w);
    Geometry g{o.x, o.y, platform::ui::WindowWidth(*w), platform::ui::WindowHeight(*w)};
    if (hit == HTCAPTION) {
        edges = 0;
    } else if (hit == HTBORDER && (w->style & WS_THICKFRAME)) {
        int frame = platform::ui::ComputeInsets(*w).frame;
        int x = p.x - g.x, y = p.y - g.y;
        int grip = std::max(frame, kCornerGrip);
        edges = 0;
        if (x < frame || (x < grip && (y < frame || y >= g.height - frame)))
            edges |= 1;
        if (x >= g.width - frame || (x >= g.width - grip && (y < frame || y >= g.height - frame)))
            edges |= 4;
        if (y < frame || (y < grip && (x < frame || x >= g.width - frame)))
            edges |= 2;
        if (y >= g.height - frame || (y >= g.height - grip && (x < frame || x >= g.width - frame)))
            edges |= 8;
        if (!edges)
            return false;
    }
    if (edges < 0)
        return false;
    if (wmMoveResize) {
        // _NET_WM_MOVERESIZE directions: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom,
        // 6 bottom-left, 7 left, 8 move.
        static const int kDirection[16] = {8, 7, 1, 0, 3, 8, 2, 8, 5, 6, 8, 8, 4, 8, 8, 8};
        XUngrabPointer(dpy, CurrentTime);
        XClientMessageEvent m{};
        m.type = ClientMessage;
        m.window = t->win;
        m.message_type = A(A_NET_WM_MOVERESIZE);
        m.format = 32;
        m.data.l[0] = p.x;
        m.data.l[1] = p.y;
        m.data.l[2] = kDirection[edges];
        m.data.l[3] = Button1;
        m.data.l[4] = 1;
        XSendEvent(dpy, root, False, SubstructureNotifyMask | SubstructureRedirectMask, (XEvent*)&m);
        return true;
    }
    drag = Drag{h, edges, p, g};
    return true;
}

void X11Display::Impl::ContinueDrag(POINT p) {
    if (!drag || !IsWindow(drag->hwnd))
        return;
    int dx = p.x - drag->start.x, dy = p.y - drag->start.y;
    Geometry g = drag->rect;
    constexpr int kMinimum = 40;
    if (drag->edges == 0) {
        g.x += dx;
        g.y += dy;
    } else {
        if (drag->edges & 1) {
            int right = g.x + g.width;
            g.width = std::max(kMinimum, g.width - dx);
            g.x = right - g.width;
        }
        if (drag->edges & 4)
            g.width = std::max(kMinimum, g.width + dx);
        if (drag->edges & 2) {
            int bottom = g.y + g.height;
            g.height = std::max(kMinimum, g.height - dy);
            g.y = bottom - g.height;
        }
        if (drag->edges & 8)
            g.height = std::max(kMinimum, g.height + dy);
    }
    SetWindowPos(drag->hwnd, nullptr, g.x, g.y, g.width, g.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | (drag->edges == 0 ? SWP_NOSIZE : 0));
}

// ---------------------------------------------------------------------------------------------------------------
// X windows in line with the layer's top-level windows

X11Display::Impl::Top* X11Display::Impl::CreateTop(HWND h, const platform::ui::Window& w) {
    Top t;
    t.hwnd = h;
    t.popup = IsPopupStyle(w.style);
    POINT o = platform::ui::WindowOrigin(w);
    t.geometry = Geometry{o.x, o.y, platform::ui::WindowWidth(w), platform::ui::WindowHeight(w)};

    XSetWindowAttributes attrs{};
    attrs.override_redirect = t.popup ? True : False;
    attrs.background_pixmap = 0;
    attrs.border_pixel = 0;
    attrs.colormap = colormap;
    attrs.bit_gravity = NorthWestGravity;
    attrs.save_under = t.popup ? True : False;
    attrs.event_mask = kTopEventMask;
    t.win = XCreateWindow(dpy, root, t.geometry.x, t.geometry.y, (unsigned)std::max(1, t.geometry.width),
                          (unsigned)std::max(1, t.geometry.height), 0, depth, InputOutput, visual,
                          CWOverrideRedirect | CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity |
                              CWSaveUnder | CWEventMask,
                          &attrs);
    if (!t.win)
        return nullptr;

    XClassHint cls;
    std::string resName = programName, resClass = "Quarn";
    cls.res_name = resName.data();
    cls.res_class = resClass.data();
    XSetClassHint(dpy, t.win, &cls);
    long pid = (long)getpid();
    XChangeProperty(dpy, t.win, A(A_NET_WM_PID), XA_CARDINAL, 32, PropModeReplace, (unsigned char*)&pid, 1);

    Atom type = A(A_NET_WM_WINDOW_TYPE_NORMAL);
    if (t.popup) {
        CString cname = platform::GetWindowClassName(h);
        std::string name = (const char*)cname;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return (char)std::tolower(c); });
        if (name.find("tooltip") != std::string::npos)
            type = A(A_NET_WM_WINDOW_TYPE_TOOLTIP);
        else if (name.find("combolbox") != std::string::npos || name.find("dropdown") != std::string::npos)
            type = A(A_NET_WM_WINDOW_TYPE_DROPDOWN_MENU);
        else
            type = A(A_NET_WM_WINDOW_TYPE_POPUP_MENU);
    } else {
        Atom protocols[2] = {A(A_WM_DELETE_WINDOW), A(A_NET_WM_PING)};
        XSetWMProtocols(dpy, t.win, protocols, 2);
        // File managers may drag files over it; whether a drop is taken is asked at each position.
        long xdndVersion = 5;
        XChangeProperty(dpy, t.win, A(A_XDND_AWARE), XA_ATOM, 32, PropModeReplace,
                        (unsigned char*)&xdndVersion, 1);
        XWMHints hints{};
        hints.flags = InputHint | StateHint;
        hints.input = True;
        hints.initial_state = NormalState;
        XSetWMHints(dpy, t.win, &hints);
        // The layer draws the caption and frame itself.
        long motif[5] = {2 /* decorations given */, 0, 0 /* none */, 0, 0};
        XChangeProperty(dpy, t.win, A(A_MOTIF_WM_HINTS), A(A_MOTIF_WM_HINTS), 32, PropModeReplace,
                        (unsigned char*)motif, 5);
        HWND owner = nullptr;
        {
            std::lock_guard lock(platform::ui::TableMutex());
            owner = w.owner;
        }
        if (owner) {
            HWND ownerTop = platform::ui::TopLevelOf(owner);
            if (Top* ot = FindTop(ownerTop))
                XSetTransientForHint(dpy, t.win, ot->win);
            type = A(A_NET_WM_WINDOW_TYPE_DIALOG);
        }
        SetSizeHints(t, w.style, t.geometry);
    }
    XChangeProperty(dpy, t.win, A(A_NET_WM_WINDOW_TYPE), XA_ATOM, 32, PropModeReplace, (unsigned char*)&type,
                    1);
    if (currentCursor)
        XDefineCursor(dpy, t.win, currentCursor);

    FollowKeyboardLayout();
    if (!plainUs)
        OpenInputContext(t);
    byX[t.win] = h;
    auto [it, inserted] = tops.emplace(h, std::move(t));
    return &it->second;
}

void X11Display::Impl::SetSizeHints(Top& t, DWORD style, const Geometry& g) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    hints->flags = PPosition | USPosition | PSize;
    hints->x = g.x;
    hints->y = g.y;
    hints->width = g.width;
    hints->height = g.height;
    if (!(style & WS_THICKFRAME)) {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = std::max(1, g.width);
        hints->min_height = hints->max_height = std::max(1, g.height);
    }
    XSetWMNormalHints(dpy, t.win, hints);
    XFree(hints);
}

void X11Display::Impl::SetTitle(Top& t, const std::string& utf8) {
    t.title = utf8;
    XChangeProperty(dpy, t.win, A(A_NET_WM_NAME), A(A_UTF8_STRING), 8, PropModeReplace,
                    (const unsigned char*)utf8.data(), (int)utf8.size());
    XChangeProperty(dpy, t.win, A(A_NET_WM_ICON_NAME), A(A_UTF8_STRING), 8, PropModeReplace,
                    (const unsigned char*)utf8.data(), (int)utf8.size());
    std::string latin = Utf8ToLatin1(utf8);
    XChangeProperty(dpy, t.win, XA_WM_NAME, XA_STRING, 8, PropModeReplace, (const unsigned char*)latin.data(),
                    (int)latin.size());
    XChangeProperty(dpy, t.win, XA_WM_ICON_NAME, XA_STRING, 8, PropModeReplace,
                    (const unsigned char*)latin.data(), (int)latin.size());
}

// The program's keyboard layout decides how keys are read: the system's input (each window's input context
// hands the keys to the input method: compose, dead keys, an input method server's Chinese mode) or, once
// the program activated the US English layout, a plain US keyboard that no input method sees.
void X11Display::Impl::FollowKeyboardLayout() {
    const bool us = platform::UsesPlainUsKeyboard();
    if (us == plainUs)
        return;
    plainUs = us;
    ::Window focus = 0;
    int revert = 0;
    if (!us)
        XGetInputFocus(dpy, &focus, &revert);
    for (auto& [h, t] : tops) {
        if (us) {
            CloseInputContext(t);
        } else {
            OpenInputContext(t);
            if (t.ic && focus == t.win)
                XSetICFocus(t.ic);
        }
    }
}

void X11Display::Impl::OpenInputContext(Top& t) {
    if (!im || t.popup || t.ic)
        return;
    t.ic = XCreateIC(im, XNInputStyle, imStyle, XNClientWindow, t.win, XNFocusWindow, t.win, nullptr);
    if (!t.ic)
        return;
    long filter = 0;
    if (!XGetICValues(t.ic, XNFilterEvents, &filter, nullptr) && filter)
        XSelectInput(dpy, t.win, kTopEventMask | filter);
}

void X11Display::Impl::CloseInputContext(Top& t) {
    if (!t.ic)
        return;
    XUnsetICFocus(t.ic);
    XDestroyIC(t.ic);
    t.ic = nullptr;
    XSelectInput(dpy, t.win, kTopEventMask);
}

void X11Display::Impl::DestroyTop(HWND h) {
    auto it = tops.find(h);
    if (it == tops.end())
        return;
    if (drag && drag->hwnd == h)
        drag.reset();
    if (it->second.ic)
        XDestroyIC(it->second.ic);
    byX.erase(it->second.win);
    XDestroyWindow(dpy, it->second.win);
    goneWindows.push_back(it->second.win);
    while (goneWindows.size() > 64)
        goneWindows.pop_front();
    stackApplied.erase(std::remove(stackApplied.begin(), stackApplied.end(), it->second.win),
                       stackApplied.end());
    tops.erase(it);
    savedFocus.erase(h);
    if (focusAsked == h)
        focusAsked = nullptr;
}

void X11Display::Impl::ReconcileTop(HWND h) {
    auto w = platform::ui::Find(h);
    if (!w || w->destroyed || !platform::ui::IsTopLevel(*w)) {
        DestroyTop(h);
        return;
    }
    POINT o = platform::ui::WindowOrigin(*w);
    Geometry g{o.x, o.y, platform::ui::WindowWidth(*w), platform::ui::WindowHeight(*w)};
    bool want = platform::ui::IsReallyVisible(*w) && !w->minimized && g.width > 0 && g.height > 0;
    Top* t = FindTop(h);
    if (!t) {
        if (!want)
            return; // X windows are made when first shown
        t = CreateTop(h, *w);
        if (!t)
            return;
    }
    if (IsPopupStyle(w->style) != t->popup) {
        // A style change between popup and framed window: a new X window of the other kind.
        DestroyTop(h);
        t = CreateTop(h, *w);
        if (!t)
            return;
    }
    if (g != t->geometry) {
        bool sized = g.width != t->geometry.width || g.height != t->geometry.height;
        if (!t->popup)
            SetSizeHints(*t, w->style, g);
        XMoveResizeWindow(dpy, t->win, g.x, g.y, (unsigned)std::max(1, g.width),
                          (unsigned)std::max(1, g.height));
        if (!t->popup) {
            t->pending.push_back(g);
            while (t->pending.size() > 16)
                t->pending.pop_front();
        }
        t->geometry = g;
        if (sized)
            t->dirty = true;
    }
    std::string title = platform::ToUtf8(w->text);
    if (!t->popup && title != t->title)
        SetTitle(*t, title);
    if (t->holdMapState) {
        if (want == t->wantMapped)
            t->holdMapState = false;
        return;
    }
    if (want && !t->painted)
        want = false;
    if (want != t->wantMapped) {
        t->wantMapped = want;
        if (want) {
            t->dirty = true;
            ++t->pendingMaps;
            XMapRaised(dpy, t->win);
        } else if (w->minimized && !t->popup && wmRunning) {
            XIconifyWindow(dpy, t->win, screen);
        } else if (t->popup) {
            XUnmapWindow(dpy, t->win);
        } else {
            XWithdrawWindow(dpy, t->win, screen);
        }
    }
}

void X11Display::Impl::ReconcileAll() {
    std::vector<HWND> order = platform::GetTopLevelWindows();
    for (HWND h : order)
        ReconcileTop(h);
    std::vector<HWND> gone;
    for (auto& [h, t] : tops)
        if (std::find(order.begin(), order.end(), h) == order.end())
            gone.push_back(h);
    for (HWND h : gone)
        DestroyTop(h);

    // Stacking: the layer's z-order, front first. A window manager keeps its own frames; it is only asked to
    // raise the active window (below).
    std::vector<::Window> stack;
    for (HWND h : order)
        if (Top* t = FindTop(h); t && t->wantMapped)
            stack.push_back(t->win);
    if (stack != stackApplied) {
        if (!wmRunning && stack.size() > 1)
            XRestackWindows(dpy, stack.data(), (int)stack.size());
        else if (wmRunning)
            for (HWND h : order)
                if (Top* t = FindTop(h); t && t->wantMapped && t->popup)
                    XRaiseWindow(dpy, t->win);
        stackApplied = stack;
    }

    HWND active = GetActiveWindow();
    if (active != focusAsked) {
        if (!active) {
            focusAsked = nullptr;
        } else if (Top* t = FindTop(active); t && t->viewable && !t->popup) {
            RequestFocus(*t);
            focusAsked = active;
        }
    }
}

void X11Display::Impl::RequestFocus(Top& t) {
    if (wmActiveWindow) {
        XClientMessageEvent m{};
        m.type = ClientMessage;
        m.window = t.win;
        m.message_type = A(A_NET_ACTIVE_WINDOW);
        m.format = 32;
        m.data.l[0] = 1; // from an application
        m.data.l[1] = (long)lastTime;
        XSendEvent(dpy, root, False, SubstructureNotifyMask | SubstructureRedirectMask, (XEvent*)&m);
    } else {
        if (wmRunning)
            XRaiseWindow(dpy, t.win);
        XSetInputFocus(dpy, t.win, RevertToParent, CurrentTime);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Pictures

void X11Display::Impl::PutDirty(bool all) {
    for (auto& [h, t] : tops)
        if ((t.dirty || t.presented || all) && t.wantMapped)
            PutNow(t);
}

// Composes what was painted since the last picture (the whole window when its size or the place of any of its
// windows changed) and sends the rectangle of pixels that differ from what the server shows.
void X11Display::Impl::PutNow(Top& t) {
    // A window the server does not show yet keeps its whole picture owed: it goes out once the window is
    // viewable (MapNotify), not only when an Expose comes round, which may be later than the map.
    if (!t.viewable)
        return;
    auto w = platform::ui::Find(t.hwnd);
    if (!w)
        return;
    const int width = platform::ui::WindowWidth(*w), height = platform::ui::WindowHeight(*w);
    std::vector<platform::ui::WindowPlace> layout = platform::ui::WindowTreeLayout(t.hwnd);
    const bool sameSize = t.shown.Width() == width && t.shown.Height() == height;
    RECT part = platform::ui::TakePresentedPart(t.hwnd);
    if (t.dirty || !sameSize || layout != t.layout)
        part = RECT{0, 0, width, height};
    t.dirty = false;
    t.presented = false;
    t.layout = std::move(layout);
    if (width <= 0 || height <= 0)
        return;
    platform::ui::ComposeWindowPart(t.hwnd, part, t.composed, t.scratch);
    const Surface& s = t.composed;
    if (s.IsEmpty())
        return;
    if (!sameSize) {
        // The whole window (part covers it): the new picture becomes the one kept, without a copy; the next
        // composition writes over the old one's buffer.
        std::swap(t.shown, t.composed);
        PutRect(t, t.shown, RECT{0, 0, width, height});
        return;
    }
    // Only the rectangle that changed goes to the server; the picture kept takes the part's pixels.
    int top = -1, bottom = -1, left = s.Width(), right = 0;
    for (int y = 0; y < s.Height(); ++y) {
        const std::uint32_t* a = s.Row(y);
        std::uint32_t* b = t.shown.Row(part.top + y) + part.left;
        if (std::memcmp(a, b, sizeof(std::uint32_t) * (size_t)s.Width()) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y + 1;
        int x0 = 0;
        while (x0 < s.Width() && a[x0] == b[x0])
            ++x0;
        int x1 = s.Width();
        while (x1 > x0 && a[x1 - 1] == b[x1 - 1])
            --x1;
        left = std::min(left, x0);
        right = std::max(right, x1);
        std::memcpy(b + x0, a + x0, sizeof(std::uint32_t) * (size_t)(x1 - x0));
    }
    if (top < 0)
        return;
    PutRect(t, t.shown, RECT{part.left + left, part.top + top, part.left + right, part.top + bottom});
}

void X11Display::Impl::PutRect(Top& t, const Surface& s, RECT box) {
    RECT all{0, 0, s.Width(), s.Height()};
    if (!IntersectRect(&box, &box, &all))
        return;
    int w = box.right - box.left, h = box.bottom - box.top;
    const bool direct = depth == 24 && red.mask == 0xFF0000 && green.mask == 0xFF00 && blue.mask == 0xFF;
    if (direct && s.Stride() > 0) {
        // The server's own pixel layout: the rectangle goes out straight from the picture's rows, with no
        // copy (a first picture of a large window would otherwise fault in as many fresh pages again). A
        // 24-bit window takes only the low 24 bits of each 32-bit pixel, so the alpha byte is never shown.
        XImage* img = XCreateImage(dpy, visual, (unsigned)depth, ZPixmap, 0,
                                   reinterpret_cast<char*>(const_cast<std::uint32_t*>(s.Row(0))),
                                   (unsigned)s.Width(), (unsigned)box.bottom, 32,
                                   static_cast<int>(s.Stride() * (std::ptrdiff_t)sizeof(std::uint32_t)));
        if (img && img->bits_per_pixel == 32) {
            img->byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
            XPutImage(dpy, t.win, gc, img, box.left, box.top, box.left, box.top, (unsigned)w, (unsigned)h);
        }
        if (img) {
            const bool sent = img->bits_per_pixel == 32;
            img->data = nullptr; // the picture's memory, not Xlib's to free
            XDestroyImage(img);
            if (sent)
                return;
        }
    }
    XImage* img =
        XCreateImage(dpy, visual, (unsigned)depth, ZPixmap, 0, nullptr, (unsigned)w, (unsigned)h, 32, 0);
    if (!img)
        return;
    img->data = static_cast<char*>(std::malloc((size_t)img->bytes_per_line * (size_t)h));
    if (!img->data) {
        XDestroyImage(img);
        return;
    }
    if (img->bits_per_pixel == 32 && red.mask == 0xFF0000 && green.mask == 0xFF00 && blue.mask == 0xFF) {
        // The server takes care of byte order; the image is written in the host's.
        img->byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* src = s.Row(box.top + y) + box.left;
            auto* dst = reinterpret_cast<std::uint32_t*>(img->data + (size_t)y * (size_t)img->bytes_per_line);
            for (int x = 0; x < w; ++x)
                dst[x] = src[x] & 0x00FFFFFFu;
        }
    } else {
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* src = s.Row(box.top + y) + box.left;
            for (int x = 0; x < w; ++x) {
                std::uint32_t p = src[x];
                unsigned long v =
                    Place((p >> 16) & 0xFF, red) | Place((p >> 8) & 0xFF, green) | Place(p & 0xFF, blue);
                XPutPixel(img, x, y, v);
            }
        }
    }
    XPutImage(dpy, t.win, gc, img, 0, 0, box.left, box.top, (unsigned)w, (unsigned)h);
    XDestroyImage(img);
}

Surface X11Display::Impl::Capture(Top& t) {
    XWindowAttributes wa{};
    if (!XGetWindowAttributes(dpy, t.win, &wa) || wa.map_state != IsViewable)
        return Surface();
    XImage* img = XGetImage(dpy, t.win, 0, 0, (unsigned)wa.width, (unsigned)wa.height, AllPlanes, ZPixmap);
    if (!img)
        return Surface();
    Surface s(wa.width, wa.height);
    for (int y = 0; y < wa.height; ++y) {
        std::uint32_t* row = s.Row(y);
        for (int x = 0; x < wa.width; ++x) {
            unsigned long v = XGetPixel(img, x, y);
            row[x] = kOpaque | (Take(v, red) << 16) | (Take(v, green) << 8) | Take(v, blue);
        }
    }
    XDestroyImage(img);
    return s;
}

void X11Display::Impl::DefineCursorEverywhere(::Cursor c) {
    currentCursor = c;
    for (auto& [h, t] : tops)
        XDefineCursor(dpy, t.win, c);
}

// The busy cursor goes up because the window thread is about to be busy (a discovery's wait, a long file
// operation) without the pump: what was painted goes to the server now, and what a window gone uncovered
// (a closed drop-down list) is drawn again from the pictures kept, so the screen shows the state the wait
// starts from, the choice that started it, rather than what it showed a moment before.
void X11Display::Impl::ShowBeforeWait() {
    if (processing)
        return;
    ReconcileAll();
    PutDirty(false);
    XSync(dpy, False);
    XEvent ev;
    while (XCheckTypedEvent(dpy, Expose, &ev))
        Handle(ev);
}

// ---------------------------------------------------------------------------------------------------------------
// Clipboard: the process text bridged to the CLIPBOARD selection

void X11Display::Impl::ClipboardSet(const std::string& gb) {
    clipboardUtf8 = ToXLineEnds(platform::ToUtf8(std::string_view(gb)));
    XSetSelectionOwner(dpy, A(A_CLIPBOARD), helper, lastTime);
    clipboardOwned = XGetSelectionOwner(dpy, A(A_CLIPBOARD)) == helper;
    AfterXCalls();
}

std::optional<std::string> X11Display::Impl::ClipboardGet() {
    ::Window owner = XGetSelectionOwner(dpy, A(A_CLIPBOARD));
    std::optional<std::string> result;
    if (owner != 0 && owner != helper) {
        Atom type = 0;
        auto text = ConvertSelection(A(A_UTF8_STRING), &type);
        if (!text) {
            text = ConvertSelection(XA_STRING, &type);
            if (text)
                text = Latin1ToUtf8(text->data(), text->size());
        }
        if (text) {
            CString gb = platform::FromUtf8(ToWindowsLineEnds(*text));
            result = std::string((const char*)gb, (size_t)gb.GetLength());
        }
    }
    AfterXCalls();
    return result;
}

bool X11Display::Impl::WaitForEvent(::Window w, int type, XEvent* out, int timeoutMs) {
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (XCheckTypedWindowEvent(dpy, w, type, out))
            return true;
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, (int)left);
        XEventsQueued(dpy, QueuedAfterReading);
    }
}

// Asks the selection's owner for its text in the given form and reads it (also in chunks, INCR); nothing when
// the owner refuses or does not answer in time.
std::optional<std::string> X11Display::Impl::ConvertSelection(Atom target, Atom* typeOut) {
    Atom prop = A(A_QUARN_SELECTION);
    XDeleteProperty(dpy, helper, prop);
    XConvertSelection(dpy, A(A_CLIPBOARD), target, prop, helper, lastTime);
    XFlush(dpy);
    XEvent ev;
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(kSelectionTimeoutMs);
    for (;;) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
        if (left <= 0 || !WaitForEvent(helper, SelectionNotify, &ev, (int)left))
            return std::nullopt;
        // A late answer to an earlier request that timed out is passed over.
        if (ev.xselection.selection == A(A_CLIPBOARD) && ev.xselection.target == target)
            break;
    }
    if (ev.xselection.property == 0)
        return std::nullopt;
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, helper, prop, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format, &n,
                           &after, &data) != Success)
        return std::nullopt;
    std::string out;
    if (type == A(A_INCR)) {
        if (data)
            XFree(data);
        for (;;) {
            XEvent pe;
            do {
                if (!WaitForEvent(helper, PropertyNotify, &pe, kSelectionTimeoutMs))
                    return std::nullopt;
            } while (pe.xproperty.atom != prop || pe.xproperty.state != PropertyNewValue);
            data = nullptr;
            if (XGetWindowProperty(dpy, helper, prop, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                                   &n, &after, &data) != Success)
                return std::nullopt;
            if (!data || n == 0) {
                if (data)
                    XFree(data);
                break;
            }
            out.append(reinterpret_cast<char*>(data), n * (size_t)(format / 8));
            XFree(data);
        }
    } else {
        if (data) {
            if (format == 8)
                out.assign(reinterpret_cast<char*>(data), n);
            XFree(data);
        }
        if (format != 8)
            return std::nullopt;
    }
    if (typeOut)
        *typeOut = type;
    return out;
}

void X11Display::Impl::HandleSelectionRequest(XSelectionRequestEvent& r) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = dpy;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.property = 0;
    reply.time = r.time;
    Atom prop = r.property ? r.property : r.target; // obsolete clients name no property
    long limit = std::max(XExtendedMaxRequestSize(dpy), XMaxRequestSize(dpy)) * 4 - 256;
    if (r.selection == A(A_CLIPBOARD) && clipboardOwned) {
        if (r.target == A(A_TARGETS)) {
            Atom list[4] = {A(A_TARGETS), A(A_UTF8_STRING), XA_STRING, A(A_TEXT)};
            XChangeProperty(dpy, r.requestor, prop, XA_ATOM, 32, PropModeReplace, (unsigned char*)list, 4);
            reply.property = prop;
        } else if ((r.target == A(A_UTF8_STRING) || r.target == A(A_TEXT)) &&
                   (long)clipboardUtf8.size() < limit) {
            XChangeProperty(dpy, r.requestor, prop, A(A_UTF8_STRING), 8, PropModeReplace,
                            (const unsigned char*)clipboardUtf8.data(), (int)clipboardUtf8.size());
            reply.property = prop;
        } else if (r.target == XA_STRING && (long)clipboardUtf8.size() < limit) {
            std::string latin = Utf8ToLatin1(clipboardUtf8);
            XChangeProperty(dpy, r.requestor, prop, XA_STRING, 8, PropModeReplace,
                            (const unsigned char*)latin.data(), (int)latin.size());
            reply.property = prop;
        }
    }
    XSendEvent(dpy, r.requestor, False, 0, (XEvent*)&reply);
}

// ---------------------------------------------------------------------------------------------------------------
// X11Display

// text/uri-list (RFC 2483): one URI a line (CR LF, a bare LF taken too), '#' lines are comments. A file URI
// names a local file when its host is empty, "localhost" or this machine's name; its %XX escapes are decoded.
// A name that decodes to a zero byte, and every other URI, names nothing.
std::vector<std::string> FilePathsOfUriList(const std::string& list) {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        host[0] = 0;
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line.size() < 7 || strncasecmp(line.c_str(), "file://", 7) != 0)
            continue;
        const size_t slash = line.find('/', 7);
        if (slash == std::string::npos)
            continue;
        const std::string authority = line.substr(7, slash - 7);
        if (!authority.empty() && strcasecmp(authority.c_str(), "localhost") != 0 &&
            strcasecmp(authority.c_str(), host) != 0)
            continue;
        std::string path;
        bool bad = false;
        for (size_t i = slash; i < line.size(); ++i) {
            if (line[i] == '%' && i + 2 < line.size() && std::isxdigit((unsigned char)line[i + 1]) &&
                std::isxdigit((unsigned char)line[i + 2])) {
                const char c = (char)std::strtol(line.substr(i + 1, 2).c_str(), nullptr, 16);
                bad |= c == 0;
                path.push_back(c);
                i += 2;
            } else {
                path.push_back(line[i]);
            }
        }
        if (!bad)
            paths.push_back(path);
    }
    return paths;
}

X11Display::X11Display(std::shared_ptr<Impl> impl) : m(std::move(impl)) {}

std::unique_ptr<X11Display> X11Display::Open(const char* name, std::string* why) {
    const char* shown = name ? name : std::getenv("DISPLAY");
    std::string label =
        shown && *shown ? std::string("\"") + shown + "\"" : std::string("(DISPLAY is not set)");
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIoError);
    Display* dpy = XOpenDisplay(name);
    if (!dpy) {
        if (why)
            *why = "cannot open the X display " + label +
                   ": no X server answers there, or this user may not connect to it.";
        return nullptr;
    }
    auto impl = std::make_shared<Impl>();
    impl->dpy = dpy;
    if (!impl->Init(why))
        return nullptr;
    impl->StartReader();
    return std::unique_ptr<X11Display>(new X11Display(std::move(impl)));
}

X11Display::~X11Display() {
    if (m_installed) {
        if (GetDisplayBackend() == this)
            SetDisplayBackend(nullptr);
        SetClipboardHooks(ClipboardHooks{});
    }
    m->StopReader();
}

void X11Display::Install() {
    SetDisplayBackend(this);
    std::weak_ptr<Impl> weak = m;
    ClipboardHooks hooks;
    hooks.set = [weak](const std::string& text) {
        auto self = weak.lock();
        if (!self)
            return;
        if (platform::IsWindowThread()) {
            self->ClipboardSet(text);
        } else {
            platform::RunOnWindowThread([weak, text] {
                if (auto s = weak.lock())
                    s->ClipboardSet(text);
            });
        }
    };
    hooks.get = [weak]() -> std::optional<std::string> {
        auto self = weak.lock();
        if (!self || !platform::IsWindowThread())
            return std::nullopt;
        return self->ClipboardGet();
    };
    SetClipboardHooks(hooks);
    m_installed = true;
}

void X11Display::Present(HWND hTopLevel) {
    if (!platform::IsWindowThread())
        return;
    m->ReconcileTop(hTopLevel);
    if (auto* t = m->FindTop(hTopLevel)) {
        if (!t->painted) {
            t->painted = true;
            m->ReconcileTop(hTopLevel);
            t = m->FindTop(hTopLevel);
            if (!t)
                return;
        }
        t->presented = true;
        // The window thread is busy (a long handler painting with UpdateWindow): show the picture now.
        if (m->flushScheduled && !m->processing &&
            SteadyClock::now() - m->flushScheduledAt >= kBusyPresentInterval) {
            // A window shown during that handler (a progress window) is viewable only once its map event has
            // been read: this window's own events are taken from the queue now, the others wait for the pump.
            if (t->wantMapped && !t->viewable) {
                m->TakeWindowEvents(t->win);
                t = m->FindTop(hTopLevel);
                if (!t)
                    return;
            }
            m->PutNow(*t);
            m->flushScheduledAt = SteadyClock::now();
        }
    }
    m->ScheduleFlush();
    m->AfterXCalls();
}

void X11Display::TopLevelChanged(HWND hTopLevel) {
    if (!platform::IsWindowThread())
        return;
    m->ReconcileTop(hTopLevel);
    m->ScheduleFlush();
    m->AfterXCalls();
}

void X11Display::TopLevelDestroyed(HWND hTopLevel) {
    if (!platform::IsWindowThread())
        return;
    m->DestroyTop(hTopLevel);
    m->AfterXCalls();
}

void X11Display::Bell(UINT uType) {
    if (!platform::IsWindowThread()) {
        // Xlib is used from the window thread only.
        std::weak_ptr<Impl> weak = m;
        platform::RunOnWindowThread([weak] {
            if (auto self = weak.lock()) {
                XBell(self->dpy, 0);
                self->AfterXCalls();
            }
        });
        return;
    }
    XBell(m->dpy, 0);
    m->AfterXCalls();
}

void X11Display::CursorChanged(HCURSOR hCursor) {
    if (!platform::IsWindowThread())
        return;
    m->DefineCursorEverywhere(m->cursors.For(hCursor));
    if (hCursor && hCursor == ::LoadCursor(nullptr, IDC_WAIT))
        m->ShowBeforeWait();
    m->AfterXCalls();
}

void X11Display::PointerWarped(POINT screen) {
    if (!platform::IsWindowThread())
        return;
    m->warpEcho = screen;
    XWarpPointer(m->dpy, 0, m->root, 0, 0, 0, 0, screen.x, screen.y);
    m->AfterXCalls();
}

void X11Display::ProcessEvents() {
    XSync(m->dpy, False);
    m->ProcessEvents();
}

void X11Display::Flush() {
    m->ReconcileAll();
    m->PutDirty(false);
    XSync(m->dpy, False);
    m->AfterXCalls();
}

_XDisplay* X11Display::Connection() const {
    return m->dpy;
}

unsigned long X11Display::XWindowOf(HWND hTopLevel) const {
    auto* t = m->FindTop(hTopLevel);
    return t ? t->win : 0;
}

bool X11Display::IsMapped(HWND hTopLevel) const {
    auto* t = m->FindTop(hTopLevel);
    return t && t->viewable;
}

bool X11Display::HasInputContext(HWND hTopLevel) const {
    auto* t = m->FindTop(hTopLevel);
    return t && t->ic;
}

Surface X11Display::Capture(HWND hTopLevel) {
    auto* t = m->FindTop(hTopLevel);
    if (!t)
        return Surface();
    XSync(m->dpy, False);
    Surface s = m->Capture(*t);
    m->AfterXCalls();
    return s;
}

} // namespace platform
