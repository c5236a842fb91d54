// The window table: handles, classes, creation and destruction, the window tree and z-order, geometry and the
// non-client frame, the default window procedure, update areas, painting and the composition of a window with
// its children. Handles count up and are never reused, so a stale handle finds nothing.
#include "platform/ui/WindowTable.h"

#include "platform/core/Clock.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/Screen.h"
#include "platform/os/Errors.h"
#include "platform/os/Handle.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinThread.h"
#include "platform/ui/DisplayBackend.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

CWnd* AfxGetMainWnd();

namespace platform {

namespace {
// The display the window table reports to; null means there is no display, and every notification
// to it is skipped.
IDisplayBackend* g_display = nullptr;
// On unless NDEBUG is defined. It is read by CheckWindowThread, by TableMutex's lock-order check
// and by the CWinThread destructor.
std::atomic<int> g_threadChecks{
#ifdef NDEBUG
    0
#else
    1
#endif
};
// Copied in by SetMenuBarHooks; ComputeInsets asks its height hook only when the per-window hooks
// have none.
MenuBarHooks g_menuBarHooks;
} // namespace

void SetDisplayBackend(IDisplayBackend* backend) {
    g_display = backend;
}
IDisplayBackend* GetDisplayBackend() {
    return g_display;
}

void SetThreadChecks(bool bOn) {
    g_threadChecks = bOn ? 1 : 0;
}
bool ThreadChecksOn() {
    return g_threadChecks != 0;
}

void CheckWindowThread(const char* call) {
    if (g_threadChecks && !IsWindowThread()) {
        std::fprintf(stderr, "quarn ui: %s called from a thread that is not the window thread\n", call);
        std::fflush(stderr);
        std::abort();
    }
}

void SetMenuBarHooks(const MenuBarHooks& hooks) {
    g_menuBarHooks = hooks;
}

} // namespace platform

namespace platform::ui {

namespace {
// Per-thread count of QueueLockMutex holds. It is raised after the lock is taken and lowered
// before it is released, so HeldByThisThread is never true for a lock this thread does not hold.
thread_local int t_queueLockHolds = 0;
} // namespace

void QueueLockMutex::lock() {
    m_mutex.lock();
    ++t_queueLockHolds;
}

// Counted only when the lock was actually taken.
bool QueueLockMutex::try_lock() {
    if (!m_mutex.try_lock())
        return false;
    ++t_queueLockHolds;
    return true;
}

void QueueLockMutex::unlock() {
    --t_queueLockHolds;
    m_mutex.unlock();
}

bool QueueLockMutex::HeldByThisThread() {
    return t_queueLockHolds > 0;
}

// Recursive because functions that hold it call others that take it again: GetWindow holds it
// while SiblingList calls Find, which locks once more.
std::recursive_mutex& TableMutex() {
    // The lock order is the table's mutex, then the queues'. A thread that holds the queues' mutex and waits
    // for the table's can deadlock against one that paints (which holds the table's and takes the queues').
    if (QueueLockMutex::HeldByThisThread() && platform::ThreadChecksOn()) {
        std::fprintf(stderr, "quarn ui: the window table's lock was asked for while holding the queue lock "
                             "(the order is table, then queue)\n");
        std::fflush(stderr);
        std::abort();
    }
    static std::recursive_mutex* m = new std::recursive_mutex;
    return *m;
}

QueueLockMutex& QueueMutex() {
    static QueueLockMutex* m = new QueueLockMutex;
    return *m;
}

namespace {

// Win32 error codes of window calls.
constexpr DWORD kErrorInvalidWindowHandle = 1400;
constexpr DWORD kErrorTopLevelWithChildStyle = 1406;
constexpr DWORD kErrorCannotFindClass = 1407;

// Class names compare without case, so "afxwnd" finds "AfxWnd", and registering a name in another
// case replaces that class.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

struct Table {
    // Live windows only: FinishTree erases a window here and moves its record to the graveyard.
    std::unordered_map<HWND, std::shared_ptr<Window>> windows;
    std::vector<HWND> topLevel; // z-order, front first
    // Handles start here, and CreateWindowFor adds 4 before each use, so the first window gets
    // 0x10004 and no value is handed out twice.
    uintptr_t nextHandle = 0x10000;
    // Creation counter, incremented before use, so the first window gets 1 and
    // GetWindowCreationOrder can answer 0 for an unknown handle. Together with the handle it keys
    // entries of a queue's paintPending.
    unsigned long long nextOrder = 0;
    std::map<std::string, std::shared_ptr<const WindowClass>, NoCaseLess> classes;
    // Destroyed windows stay allocated a while, so a DC or a caller still holding one never reads freed
    // memory.
    std::deque<std::shared_ptr<Window>> graveyard;
};

Table& T() {
    static Table* t = new Table;
    return *t;
}

// Runs once per process, on the first FindClass or CreateWindowFor. It installs the resolver that
// maps a CWnd to its window record and registers the built-in classes.
void EnsureInitialized() {
    static std::once_flag once;
    std::call_once(once, [] {
        SetDrawTargetResolver([](CWnd* pWnd) -> IDrawTarget* {
            // A null CWnd, or one whose handle Find rejects, gives no draw target.
            if (!pWnd)
                return nullptr;
            auto w = Find(pWnd->m_hWnd);
            return w.get();
        });
        // The class of plain CWnd windows (frames, views, custom windows) and the MFC-style default names.
        WindowClassInfo info;
        // The class CreateWindowFor uses when CREATESTRUCT names none; like AfxWnd, it has no
        // background brush.
        info.name = "QuarnWnd";
        info.background = nullptr;
        RegisterWindowClass(info);
        info.name = "AfxWnd";
        RegisterWindowClass(info);
        info.name = "AfxFrameOrView";
        info.background = GetSysColorBrush(COLOR_WINDOW);
        RegisterWindowClass(info);
        info.name = "AfxMDIFrame";
        info.background = GetSysColorBrush(COLOR_APPWORKSPACE);
        RegisterWindowClass(info);
        RegisterControlClasses(); // the standard controls, menus and bars (Controls.h)
    });
}

// Removes a handle from its sibling list (child) or the top-level list.
void Unlink(Window& w) {
    Table& t = T();
    // Looked up through Find: when the parent is already gone, its list is left as it is.
    if (w.parent) {
        auto p = Find(w.parent);
        if (p) {
            auto& c = p->children;
            c.erase(std::remove(c.begin(), c.end(), w.hwnd), c.end());
        }
    } else {
        auto& c = t.topLevel;
        c.erase(std::remove(c.begin(), c.end(), w.hwnd), c.end());
    }
}

std::vector<HWND>* SiblingList(Window& w) {
    // Null when the parent cannot be found, and callers check for it. Top-level windows share the
    // table's z-order list.
    if (w.parent) {
        auto p = Find(w.parent);
        return p ? &p->children : nullptr;
    }
    return &T().topLevel;
}

} // namespace

// Takes the table lock only for the lookup. The returned pointer keeps the record alive after the
// lock is dropped, even past destruction.
std::shared_ptr<Window> Find(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    std::lock_guard lock(TableMutex());
    auto& m = T().windows;
    auto it = m.find(hWnd);
    if (it == m.end() || it->second->destroyed)
        return nullptr;
    return it->second;
}

std::shared_ptr<const WindowClass> FindClass(const char* name) {
    // Integer (atom) class names are never found here.
    if (!name || IS_INTRESOURCE(name))
        return nullptr;
    EnsureInitialized();
    std::lock_guard lock(TableMutex());
    auto& c = T().classes;
    auto it = c.find(name);
    return it == c.end() ? nullptr : it->second;
}

bool IsNullObject(const void* p) {
    return p == nullptr;
}

bool IsTopLevel(const Window& w) {
    return (w.style & WS_CHILD) == 0;
}

// Example: WS_CAPTION includes WS_DLGFRAME, so a captioned window without WS_THICKFRAME gets a
// frame of 3 plus kCaptionHeight; with WS_THICKFRAME the frame is 4.
Insets ComputeInsets(const Window& w) {
    Insets in;
    DWORD s = w.style;
    DWORD ex = w.exStyle;
    if (s & WS_THICKFRAME)
        in.frame = 4;
    else if ((s & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME))
        in.frame = 3;
    else if (s & WS_BORDER)
        in.frame = 1;
    // Both caption bits (WS_BORDER and WS_DLGFRAME) must be set; WS_DLGFRAME alone gives a frame
    // but no caption.
    if ((s & WS_CAPTION) == WS_CAPTION)
        in.caption = kCaptionHeight;
    // Only top-level windows show a menu bar. Its height comes from the per-window hook, else the
    // global hook, else kMenuBarHeight; both hooks get the width inside the frame.
    if (IsTopLevel(w) && w.menu) {
        int width = std::max(0, (int)(w.rect.right - w.rect.left) - 2 * in.frame);
        if (CurrentWindowMenuHooks().barHeight)
            in.menu = CurrentWindowMenuHooks().barHeight(w.hwnd, w.menu, width);
        else
            in.menu = g_menuBarHooks.height ? g_menuBarHooks.height(w.menu, width) : kMenuBarHeight;
    }
    // A client edge wins over a static edge.
    if (ex & WS_EX_CLIENTEDGE)
        in.edge = 2;
    else if (ex & WS_EX_STATICEDGE)
        in.edge = 1;
    in.vscroll = (s & WS_VSCROLL) != 0;
    in.hscroll = (s & WS_HSCROLL) != 0;
    // Example: a thick frame of 4, a client edge of 2 and WS_VSCROLL give left 6 and right 6 +
    // kScrollBarSize. Top adds the caption and menu bar to the same 6.
    in.left = in.frame + in.edge;
    in.right = in.frame + in.edge + (in.vscroll ? kScrollBarSize : 0);
    in.top = in.frame + in.caption + in.menu + in.edge;
    in.bottom = in.frame + in.edge + (in.hscroll ? kScrollBarSize : 0);
    return in;
}

int WindowWidth(const Window& w) {
    return std::max(0, (int)(w.rect.right - w.rect.left));
}
int WindowHeight(const Window& w) {
    return std::max(0, (int)(w.rect.bottom - w.rect.top));
}

RECT ClientAreaInWindow(const Window& w) {
    Insets in = ComputeInsets(w);
    int width = WindowWidth(w);
    int height = WindowHeight(w);
    // In window coordinates, right and bottom never fall below left and top. A window 10 wide with
    // frame 4 and a vertical bar gets right = max(4, 10 - 4 - kScrollBarSize) = 4, an empty client
    // area.
    RECT r{in.left, in.top, std::max((LONG)in.left, (LONG)(width - in.right)),
           std::max((LONG)in.top, (LONG)(height - in.bottom))};
    return r;
}

POINT WindowOrigin(const Window& w) {
    // A child's rect is relative to its parent's client area. The recursion through ClientOrigin
    // adds each parent's origin, giving screen coordinates; a parent that Find no longer knows
    // stops the sum there.
    POINT p{w.rect.left, w.rect.top};
    if (w.parent) {
        auto parent = Find(w.parent);
        if (parent) {
            POINT o = ClientOrigin(*parent);
            p.x += o.x;
            p.y += o.y;
        }
    }
    return p;
}

POINT ClientOrigin(const Window& w) {
    POINT p = WindowOrigin(w);
    RECT c = ClientAreaInWindow(w);
    p.x += c.left;
    p.y += c.top;
    return p;
}

// Every ancestor must be visible with redraw on; an ancestor that Find cannot reach makes the
// window count as not visible.
bool IsReallyVisible(const Window& w) {
    if (!(w.style & WS_VISIBLE) || w.redrawOff)
        return false;
    if (!w.parent)
        return true;
    auto p = Find(w.parent);
    return p && IsReallyVisible(*p);
}

bool IsReallyEnabled(const Window& w) {
    // Any disabled ancestor disables the window; a missing ancestor counts as disabled.
    if (w.style & WS_DISABLED)
        return false;
    if (!w.parent)
        return true;
    auto p = Find(w.parent);
    return p && IsReallyEnabled(*p);
}

HWND TopLevelOf(HWND hWnd) {
    // Climbs parents only, not owners, and stops at the last parent Find still knows. Returns null
    // for an unknown handle.
    auto w = Find(hWnd);
    while (w && w->parent) {
        auto p = Find(w->parent);
        if (!p)
            break;
        w = p;
    }
    return w ? w->hwnd : nullptr;
}

HWND RootOwnerOf(HWND hWnd) {
    HWND h = TopLevelOf(hWnd);
    // Then follows owners to the end. RootOwnerOf(null) is null, because GetWindow finds nothing
    // for it.
    for (HWND o = ::GetWindow(h, GW_OWNER); o; o = ::GetWindow(o, GW_OWNER))
        h = o;
    return h;
}

// ---------------------------------------------------------------------------------------------------------------
// IDrawTarget of a window

std::shared_ptr<Surface> Window::GetDrawSurface() {
    std::lock_guard lock(TableMutex());
    // A destroyed window keeps no pixels: a late DC on it gets an empty surface and draws nothing.
    if (destroyed)
        return std::make_shared<Surface>();
    int width = WindowWidth(*this);
    int height = WindowHeight(*this);
    // A surface of another size is replaced by a transparent one of the new size, so after a
    // resize the old pixels are gone until the window paints again.
    if (!surface || surface->Width() != width || surface->Height() != height) {
        auto fresh = std::make_shared<Surface>(std::max(width, 0), std::max(height, 0), 0x00000000u);
        surface = fresh;
    }
    return surface;
}

RECT Window::GetClientArea() {
    return ClientAreaInWindow(*this);
}

PixelRegion Window::TakeUpdateRegion(bool* erase) {
    std::lock_guard lock(TableMutex());
    RECT c = ClientAreaInWindow(*this);
    // The update area is kept relative to the client area's top-left.
    PixelRegion client = PixelRegion::FromRect(0, 0, c.right - c.left, c.bottom - c.top);
    PixelRegion area = update.Intersect(client);
    // paintBounds is in window coordinates: with the client area at (4, 30), an update box (0, 0,
    // 10, 10) becomes (4, 30, 14, 40).
    paintBounds = area.Bounds();
    OffsetRect(&paintBounds, c.left, c.top);
    // Opens the paint for OnDrawingDone, which reports paintBounds for a DC released while it is
    // open.
    paintOpen = true;
    if (erase)
        *erase = updateErase;
    update = PixelRegion();
    updateErase = false;
    if (queue) {
        // The queue lock is taken inside the table lock, the order TableMutex enforces; once
        // taken, the paint is no longer pending.
        std::lock_guard qlock(QueueMutex());
        queue->paintPending.erase({order, hwnd});
    }
    return area;
}

bool Window::EraseBackground(HDC hdc) {
    // Goes through the window's procedure; a nonzero result means the background was erased.
    return CallWindow(hwnd, WM_ERASEBKGND, (WPARAM)hdc, 0) != 0;
}

void Window::CheckDrawingThread(const char* call) {
    platform::CheckWindowThread(call);
}

// A paint's DC could draw only inside the update area it was given; any other DC anywhere in the window. A DC
// released while a paint is open (one taken inside OnPaint) reports the paint's bounds, and the paint's own
// DC then the whole window: together they still cover all that changed.
void Window::OnDrawingDone() {
    RECT drawn{0, 0, 0, 0};
    bool paint = false;
    {
        std::lock_guard lock(TableMutex());
        // Read and closed under the lock, then reported after the lock is released.
        paint = paintOpen;
        drawn = paintBounds;
        paintOpen = false;
    }
    NotifyPainted(hwnd, paint ? &drawn : nullptr);
}

void NotifyPainted(HWND hWnd, const RECT* part) {
    // The changed rectangle in the top-level window's coordinates: through each parent's client area, clipped
    // by it as the composition clips the child.
    RECT r{0, 0, 0, 0};
    HWND top = nullptr;
    {
        std::lock_guard lock(TableMutex());
        auto it = T().windows.find(hWnd);
        if (it == T().windows.end())
            return;
        const Window* w = it->second.get();
        // Example: a 30x20 child at (10, 20), in a parent whose client area starts at (4, 30),
        // becomes (14, 50, 44, 70) in the parent. It is clipped by that client area, and so on up
        // to the top-level window.
        r = RECT{0, 0, WindowWidth(*w), WindowHeight(*w)};
        if (part)
            IntersectRect(&r, &r, part);
        while (w->parent) {
            auto p = T().windows.find(w->parent);
            // A broken parent chain ends the call with nothing recorded and nothing presented.
            if (p == T().windows.end())
                return;
            const Window* parent = p->second.get();
            const RECT client = ClientAreaInWindow(*parent);
            OffsetRect(&r, client.left + w->rect.left, client.top + w->rect.top);
            IntersectRect(&r, &r, &client);
            w = parent;
        }
        top = w->hwnd;
        // An empty change adds nothing, but the display is still asked to present; UpdateWindow
        // relies on this with kNothingChanged.
        if (!IsRectEmpty(&r)) {
            auto t = T().windows.find(top);
            UnionRect(&t->second->presentedPart, &t->second->presentedPart, &r);
        }
    }
    if (IDisplayBackend* d = GetDisplayBackend())
        d->Present(top);
}

// Hands over the union collected since the last call and starts a new one; gives an empty rect for
// an unknown window.
RECT TakePresentedPart(HWND hTopLevel) {
    std::lock_guard lock(TableMutex());
    auto it = T().windows.find(hTopLevel);
    if (it == T().windows.end())
        return RECT{0, 0, 0, 0};
    const RECT part = it->second->presentedPart;
    it->second->presentedPart = RECT{0, 0, 0, 0};
    return part;
}

// ---------------------------------------------------------------------------------------------------------------
// Calling windows

LRESULT CallClassProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto w = Find(hWnd);
    if (!w) {
        // The last messages of a dying window still reach its procedure.
        std::lock_guard lock(TableMutex());
        auto it = T().windows.find(hWnd);
        if (it == T().windows.end())
            return 0;
        w = it->second;
    }
    // Procedures are tried in this order: a subclass procedure set through GWL_WNDPROC, the
    // window's own procedure object, the class procedure, then DefWindowProc.
    if (w->subclassProc)
        return w->subclassProc(hWnd, message, wParam, lParam);
    if (w->procedure)
        return w->procedure->WndProc(hWnd, message, wParam, lParam);
    if (w->cls && w->cls->wndProc)
        return w->cls->wndProc(hWnd, message, wParam, lParam);
    return ::DefWindowProc(hWnd, message, wParam, lParam);
}

// Reaches any window still in the map, so WM_DESTROY and WM_NCDESTROY arrive during destruction.
// An attached CWnd gets the message through its WindowProc; otherwise the class procedure chain
// does.
LRESULT CallWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<Window> w;
    {
        std::lock_guard lock(TableMutex());
        auto it = T().windows.find(hWnd);
        if (it == T().windows.end())
            return 0;
        w = it->second;
    }
    // For the length of the call, CurrentMessage returns this message; nested calls stack up and
    // unwind in order.
    CurrentMessageScope scope(hWnd, message, wParam, lParam);
    if (CWnd* pWnd = w->wnd)
        return pWnd->WindowProc(message, wParam, lParam);
    return CallClassProcedure(hWnd, message, wParam, lParam);
}

namespace {
// Per-thread stack of the messages being handled, innermost at the back.
thread_local std::vector<MSG> t_current;
}

CurrentMessageScope::CurrentMessageScope(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hWnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    // The monotonic clock in milliseconds, cut to 32 bits, so it wraps after about 49.7 days.
    m.time = (DWORD)GetClock().MonotonicMillis();
    t_current.push_back(m);
}

CurrentMessageScope::~CurrentMessageScope() {
    t_current.pop_back();
}

// Null outside any CallWindow on this thread.
const MSG* CurrentMessage() {
    return t_current.empty() ? nullptr : &t_current.back();
}

// ---------------------------------------------------------------------------------------------------------------
// Update areas and painting

void InvalidateWindow(HWND hWnd, const RECT* rect, bool erase, bool children) {
    // Two phases. Under the table lock the update area grows and the queue and children are noted;
    // after it, the queue lock marks the paint pending and wakes the queue, then each noted child
    // is invalidated whole.
    std::vector<HWND> kids;
    std::shared_ptr<ThreadQueue> queue;
    unsigned long long order = 0;
    {
        std::lock_guard lock(TableMutex());
        auto it = T().windows.find(hWnd);
        if (it == T().windows.end() || it->second->destroyed)
            return;
        Window& w = *it->second;
        if (w.redrawOff)
            return;
        // The window thread clips to the client area; a worker does not read the geometry the window thread
        // owns, and painting clips what it marked.
        int cw = 1 << 20, ch = 1 << 20;
        // Off the window thread each side is bounded by 1 << 20 (1048576), so a rect is cut only
        // to 0..1048576.
        if (IsWindowThread()) {
            RECT c = ClientAreaInWindow(w);
            cw = c.right - c.left;
            ch = c.bottom - c.top;
        }
        PixelRegion add = rect ? PixelRegion::FromRect(*rect).Intersect(PixelRegion::FromRect(0, 0, cw, ch))
                               : PixelRegion::FromRect(0, 0, cw, ch);
        // A whole-window invalidation also marks the frame for repainting.
        if (!rect)
            w.ncDirty = true;
        // A rect wholly outside the client area queues nothing. A null rect always queues a paint,
        // even for an empty client area, so that the frame gets drawn.
        if (!add.IsEmpty() || !rect) {
            w.update = w.update.Union(add);
            if (erase)
                w.updateErase = true;
            queue = w.queue;
            order = w.order;
        }
        if (children) {
            for (HWND k : w.children) {
                auto kw = T().windows.find(k);
                if (kw == T().windows.end())
                    continue;
                // A whole-window or off-thread invalidation takes every child; on the window
                // thread, a rect takes only the children whose rect it touches. Every child taken
                // is then invalidated whole, together with its own children.
                if (!rect || !IsWindowThread()) {
                    kids.push_back(k);
                    continue;
                }
                // The part of rect over the child, in the child's client coordinates.
                RECT kr = kw->second->rect;
                RECT over;
                if (::IntersectRect(&over, rect, &kr))
                    kids.push_back(k);
            }
        }
    }
    // The pending mark is set after the table lock has been dropped.
    if (queue) {
        std::lock_guard qlock(QueueMutex());
        queue->paintPending.insert({order, hWnd});
        WakeQueue(*queue);
    }
    for (HWND k : kids)
        InvalidateWindow(k, nullptr, erase, true);
}

// Covers the frame only: the client update area and the erase flag are left as they are.
void InvalidateNonClient(HWND hWnd) {
    std::shared_ptr<ThreadQueue> queue;
    unsigned long long order = 0;
    {
        std::lock_guard lock(TableMutex());
        auto it = T().windows.find(hWnd);
        if (it == T().windows.end() || it->second->destroyed)
            return;
        it->second->ncDirty = true;
        queue = it->second->queue;
        order = it->second->order;
    }
    if (queue) {
        std::lock_guard qlock(QueueMutex());
        queue->paintPending.insert({order, hWnd});
        WakeQueue(*queue);
    }
}

const MenuBarHooks& CurrentMenuBarHooks() {
    return g_menuBarHooks;
}

namespace {
WindowMenuHooks& WindowMenuHookStore() {
    static WindowMenuHooks hooks;
    return hooks;
}
} // namespace

void SetWindowMenuHooks(const WindowMenuHooks& hooks) {
    WindowMenuHookStore() = hooks;
}

const WindowMenuHooks& CurrentWindowMenuHooks() {
    return WindowMenuHookStore();
}

// Clears ncDirty even for a window with no frame, so the flag never stays set when there is
// nothing to draw.
void PaintNonClient(HWND hWnd) {
    auto w = Find(hWnd);
    if (!w)
        return;
    bool dirty;
    {
        std::lock_guard lock(TableMutex());
        dirty = w->ncDirty;
        w->ncDirty = false;
    }
    RECT c = ClientAreaInWindow(*w);
    // Example: a borderless window whose client area is the whole window has no non-client part
    // and gets no WM_NCPAINT.
    bool hasNonClient = c.left > 0 || c.top > 0 || c.right < WindowWidth(*w) || c.bottom < WindowHeight(*w);
    if (dirty && hasNonClient)
        CallWindow(hWnd, WM_NCPAINT, 1, 0);
}

// Paints the frame first, then sends WM_PAINT when the client area has an update, then drops what
// is left, then paints the children. Nothing happens for a window that is not really visible.
void PaintNow(HWND hWnd, bool children) {
    auto w = Find(hWnd);
    if (!w || !IsReallyVisible(*w))
        return;
    bool pending;
    {
        std::lock_guard lock(TableMutex());
        pending = !w->update.IsEmpty() || w->ncDirty;
    }
    if (pending) {
        PaintNonClient(hWnd);
        bool client;
        {
            std::lock_guard lock(TableMutex());
            client = !w->update.IsEmpty();
        }
        if (client)
            CallWindow(hWnd, WM_PAINT, 0, 0);
        {
            // A procedure that ignored WM_PAINT, or invalidates itself while it paints (a scroll view that
            // sets its sizes in OnDraw), must not be asked again and again. A frame changed while painting (a
            // scroll bar that appeared) is drawn with the next round: drawing it invalidates nothing.
            std::lock_guard lock(TableMutex());
            if (!w->update.IsEmpty()) {
                w->update = PixelRegion();
                w->updateErase = false;
            }
            std::lock_guard qlock(QueueMutex());
            // The pending mark stays when ncDirty was set again; otherwise it is dropped along
            // with the update area.
            if (w->queue && !w->ncDirty)
                w->queue->paintPending.erase({w->order, hWnd});
        }
    }
    if (children) {
        std::vector<HWND> kids;
        {
            std::lock_guard lock(TableMutex());
            kids = w->children;
        }
        // Children are painted from the back of the list, so the front child, the top of the
        // z-order, paints last.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            PaintNow(*it, true);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Composition

namespace {

// One pixel over another: opaque replaces, transparent leaves, anything between mixes by its alpha.
inline std::uint32_t Over(std::uint32_t p, std::uint32_t q) {
    // Example: p with alpha 128 over an opaque q gives each channel (s*128 + d*127)/255 and alpha
    // 128 + 255*127/255 = 255. Colours are not premultiplied.
    const std::uint32_t a = p >> 24;
    if (a == 255)
        return p;
    if (a == 0)
        return q;
    auto mix = [&](int shift) {
        std::uint32_t sc = (p >> shift) & 0xFF, dc = (q >> shift) & 0xFF;
        return ((sc * a + dc * (255 - a)) / 255) << shift;
    };
    const std::uint32_t da = q >> 24;
    // Over a transparent q, the result keeps p's alpha.
    const std::uint32_t oa = a + da * (255 - a) / 255;
    return (oa << 24) | mix(16) | mix(8) | mix(0);
}

// A run of pixels over another (kOverNothing: over transparent pixels, which the destination need not hold: it
// is neither cleared first nor read). Window pictures are nearly all opaque or untouched (transparent) pixels,
// so four at a time that are all one or all the other are copied or skipped whole.
template <bool kOverNothing>
void ComposeRow(std::uint32_t* d, const std::uint32_t* s, int n) {
    // Over nothing the destination reads as 0, so a half-transparent pixel is scaled: 0x80FF0000
    // becomes 0x80800000.
    auto under = [d](int k) { return kOverNothing ? 0u : d[k]; };
    int x = 0;
#if defined(__SSE2__)
    // alpha masks each pixel's top byte; a movemask of 0xFFFF means all four 32-bit compares
    // matched.
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i a = _mm_and_si128(p, alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), p);
            continue;
        }
        // Four transparent pixels leave the destination as it is. Over nothing they are zeroed
        // instead, because that destination was never cleared.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) {
            if constexpr (kOverNothing)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), zero);
            continue;
        }
        for (int k = x; k < x + 4; ++k)
            d[k] = Over(s[k], under(k));
    }
#endif
    // Handles the last n % 4 pixels, or all of them without SSE2.
    for (; x < n; ++x)
        d[x] = Over(s[x], under(x));
}

void OverRow(std::uint32_t* d, const std::uint32_t* s, int n) {
    ComposeRow<false>(d, s, n);
}

void OverNothingRow(std::uint32_t* d, const std::uint32_t* s, int n) {
    ComposeRow<true>(d, s, n);
}

// Puts src over dst with its top-left at (dx, dy), only inside clip.
void BlendInto(Surface& dst, const Surface& src, int dx, int dy, const RECT& clip) {
    // Example: dx -5, a source 20 wide, a destination 10 wide and clip 0..10 give columns 0..10,
    // read from source column 5 onwards.
    const int top = std::max({clip.top, dy, 0});
    const int bottom = std::min({clip.bottom, dy + src.Height(), dst.Height()});
    const int left = std::max({clip.left, dx, 0});
    const int right = std::min({clip.right, dx + src.Width(), dst.Width()});
    // Rows need no test: with bottom <= top the loop does not run.
    if (right <= left)
        return;
    for (int ty = top; ty < bottom; ++ty)
        OverRow(dst.Row(ty) + left, src.Row(ty - dy) + (left - dx), right - left);
}

// Composes part (w's window coordinates, inside the window) into out, whose (0, 0) is part's top-left. The
// children at depth d are composed into scratch[d] first, as each is a picture of its own.
void ComposePart(Window& w, const RECT& part, Surface& out, std::deque<Surface>& scratch, size_t depth) {
    const int width = part.right - part.left, height = part.bottom - part.top;
    std::shared_ptr<Surface> own = w.GetDrawSurface();
    if (own->IsEmpty()) {
        out.Reset(width, height, 0x00000000u);
        return; // a destroyed window shows nothing, nor do its children
    }
    // Fast path: the part lies inside the window's own picture. Example: part (10, 10, 50, 30) of
    // a 100x80 window copies 20 rows of 40 pixels.
    if (part.left >= 0 && part.top >= 0 && part.right <= own->Width() && part.bottom <= own->Height()) {
        // The window's own picture covers the part: it is put over nothing row by row, every pixel written
        // once (a display composes at each paint, so clearing a picture to blend over it would cost twice).
        // A picture of the same size from the last composition is written over as it stands.
        if (out.Width() != width || out.Height() != height || out.IsBottomUp())
            out.Reset(width, height, 0x00000000u);
        for (int y = 0; y < height; ++y)
            OverNothingRow(out.Row(y), own->Row(part.top + y) + part.left, width);
    } else {
        // Otherwise the part reaches past the picture: the cleared result gets what overlaps it,
        // and the rest stays transparent.
        out.Reset(width, height, 0x00000000u);
        BlendInto(out, *own, -part.left, -part.top, RECT{0, 0, width, height});
    }
    std::vector<HWND> kids;
    {
        std::lock_guard lock(TableMutex());
        kids = w.children;
    }
    // Children sit in the client area, and clientPart is the portion of the part they may cover.
    const RECT client = ClientAreaInWindow(w);
    RECT clientPart{0, 0, 0, 0};
    IntersectRect(&clientPart, &client, &part);
    // Bottom of the z-order first, so the top child ends up over the others.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto k = Find(*it);
        // A hidden or redraw-off child is skipped along with all its children.
        if (!k || !(k->style & WS_VISIBLE) || k->redrawOff)
            continue;
        RECT placed = k->rect; // in w's window coordinates
        OffsetRect(&placed, client.left, client.top);
        RECT shown{0, 0, 0, 0};
        if (!IntersectRect(&shown, &placed, &clientPart))
            continue;
        RECT kidPart = shown;
        // kidPart is in the child's window coordinates, as the recursion expects.
        OffsetRect(&kidPart, -placed.left, -placed.top);
        if (scratch.size() <= depth)
            scratch.resize(depth + 1); // a deque: the outer levels' pictures stay where they are
        // scratch[depth] serves every child at this depth in turn, and the next composition too,
        // which the fast path can write over.
        ComposePart(*k, kidPart, scratch[depth], scratch, depth + 1);
        RECT clip = clientPart;
        OffsetRect(&clip, -part.left, -part.top);
        // Placed at the child's position inside out and clipped to the client part.
        BlendInto(out, scratch[depth], shown.left - part.left, shown.top - part.top, clip);
    }
    // The caret, inverted over what the window shows (black where the window drew nothing).
    if (platform::IsCaretDrawn()) {
        platform::CaretState c = platform::GetCaretState();
        // Only this window's caret is drawn. Example: 0xFF102030 becomes 0xFFEFDFCF.
        if (c.owner == w.hwnd) {
            RECT caret{client.left + c.pos.x, client.top + c.pos.y, client.left + c.pos.x + c.size.cx,
                       client.top + c.pos.y + c.size.cy};
            RECT inverted{0, 0, 0, 0};
            if (IntersectRect(&inverted, &caret, &clientPart))
                for (int y = inverted.top; y < inverted.bottom; ++y) {
                    std::uint32_t* row = out.Row(y - part.top);
                    for (int x = inverted.left; x < inverted.right; ++x) {
                        const std::uint32_t p = row[x - part.left];
                        row[x - part.left] = (p >> 24) == 0 ? 0xFF000000u : ((p ^ 0x00FFFFFFu) | 0xFF000000u);
                    }
                }
        }
    }
}

// Lists the window first, then each visible child with its children, front of the sibling list
// first. Origins are relative to the starting window's top-left at (0, 0).
void CollectPlaces(const Window& w, POINT origin, std::vector<WindowPlace>& out) {
    out.push_back(WindowPlace{w.hwnd, RECT{origin.x, origin.y, origin.x + WindowWidth(w),
                                           origin.y + WindowHeight(w)}});
    std::vector<HWND> kids;
    {
        std::lock_guard lock(TableMutex());
        kids = w.children;
    }
    const RECT client = ClientAreaInWindow(w);
    for (HWND h : kids) {
        auto k = Find(h);
        if (!k || !(k->style & WS_VISIBLE) || k->redrawOff)
            continue;
        CollectPlaces(*k, POINT{origin.x + client.left + k->rect.left, origin.y + client.top + k->rect.top}, out);
    }
}

} // namespace

void ComposeWindowPart(HWND hWnd, RECT part, Surface& out, std::deque<Surface>& scratch) {
    auto w = Find(hWnd);
    // An unknown window, or a part wholly outside it, gives an empty 0x0 picture.
    if (!w) {
        out.Reset(0, 0);
        return;
    }
    const RECT whole{0, 0, WindowWidth(*w), WindowHeight(*w)};
    if (!IntersectRect(&part, &part, &whole)) {
        out.Reset(0, 0);
        return;
    }
    ComposePart(*w, part, out, scratch, 0);
}

Surface ComposeWindow(HWND hWnd) {
    auto w = Find(hWnd);
    if (!w)
        return Surface();
    // The window's own surface decides the picture's size (a destroyed window has an empty one).
    std::shared_ptr<Surface> own = w->GetDrawSurface();
    Surface out;
    std::deque<Surface> scratch;
    // A window with no pixels gives an empty picture.
    if (own->Width() > 0 && own->Height() > 0)
        ComposePart(*w, RECT{0, 0, own->Width(), own->Height()}, out, scratch, 0);
    return out;
}

std::vector<WindowPlace> WindowTreeLayout(HWND hWnd) {
    std::vector<WindowPlace> out;
    if (auto w = Find(hWnd))
        CollectPlaces(*w, POINT{0, 0}, out);
    return out;
}

} // namespace platform::ui

using namespace platform::ui;
using platform::GetScreenMetrics;
using platform::PixelRegion;
using platform::ScreenMetrics;

// ---------------------------------------------------------------------------------------------------------------
// Classes

BOOL platform::RegisterWindowClass(const WindowClassInfo& info) {
    // An empty name is refused. A known name is replaced, though existing windows keep the class
    // they were made with.
    if (info.name.IsEmpty())
        return FALSE;
    auto c = std::make_shared<WindowClass>();
    c->name = (const char*)info.name;
    c->style = info.style;
    c->cursor = info.cursor;
    c->background = info.background;
    c->createProcedure = info.createProcedure;
    c->wndProc = info.wndProc;
    c->dialogCode = info.dialogCode;
    c->createWrapper = info.createWrapper;
    std::lock_guard lock(TableMutex());
    T().classes[c->name] = c;
    return TRUE;
}

BOOL platform::IsWindowClassRegistered(LPCTSTR lpszClassName) {
    return FindClass(lpszClassName) != nullptr;
}

// The procedure object belongs to the window and is reset when the window is destroyed; this raw
// pointer does not keep it alive.
platform::WindowProcedure* platform::GetWindowProcedure(HWND hWnd) {
    std::lock_guard lock(TableMutex());
    auto it = T().windows.find(hWnd);
    return it == T().windows.end() ? nullptr : it->second->procedure.get();
}

CString platform::GetWindowClassName(HWND hWnd) {
    auto w = Find(hWnd);
    return (w && w->cls) ? CString(w->cls->name.c_str()) : CString();
}

// 0 for an unknown window, since creation orders start at 1.
unsigned long long platform::GetWindowCreationOrder(HWND hWnd) {
    auto w = Find(hWnd);
    return w ? w->order : 0;
}

std::vector<HWND> platform::GetTopLevelWindows() {
    std::lock_guard lock(TableMutex());
    return T().topLevel;
}

size_t platform::LiveWindowCount() {
    std::lock_guard lock(TableMutex());
    size_t n = 0;
    for (auto& [h, w] : T().windows)
        if (!w->destroyed)
            ++n;
    return n;
}

// Only the name, style, cursor, background and procedure carry over; such a class has no
// per-window procedure object.
BOOL RegisterClass(const WNDCLASS* lpWndClass) {
    if (!lpWndClass || !lpWndClass->lpszClassName)
        return FALSE;
    platform::WindowClassInfo info;
    info.name = lpWndClass->lpszClassName;
    info.style = lpWndClass->style;
    info.cursor = lpWndClass->hCursor;
    info.background = lpWndClass->hbrBackground;
    info.wndProc = lpWndClass->lpfnWndProc;
    return platform::RegisterWindowClass(info);
}

// Each combination is registered once. The returned pointer stays valid because entries are never
// removed and std::map does not move its elements.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    // One name per combination, kept for the life of the process.
    static std::mutex m;
    static std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, std::string>* names =
        new std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, std::string>;
    std::lock_guard lock(m);
    auto key = std::make_tuple(nClassStyle, hCursor, hbrBackground, hIcon);
    auto it = names->find(key);
    if (it != names->end())
        return it->second.c_str();
    char name[96];
    // The name is built from the four values; the buffer holds 96 bytes, and snprintf cuts off a
    // longer name.
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", nClassStyle, (void*)hCursor, (void*)hbrBackground,
                  (void*)hIcon);
    platform::WindowClassInfo info;
    info.name = name;
    info.style = nClassStyle;
    info.cursor = hCursor;
    info.background = hbrBackground;
    platform::RegisterWindowClass(info);
    auto& stored = (*names)[key] = name;
    return stored.c_str();
}

int GetClassName(HWND hWnd, LPTSTR lpClassName, int nMaxCount) {
    auto w = Find(hWnd);
    if (!w || !w->cls || !lpClassName || nMaxCount <= 0)
        return 0;
    // Example: class "AfxWnd" with nMaxCount 4 copies "Afx", terminates it and returns 3.
    int n = std::min((int)w->cls->name.size(), nMaxCount - 1);
    std::memcpy(lpClassName, w->cls->name.data(), n);
    lpClassName[n] = 0;
    return n;
}

// ---------------------------------------------------------------------------------------------------------------
// Creation and destruction

namespace platform::ui {

// Order of creation: class and parent checks, the record and its placement, the handle and tree
// links, the attached CWnd, WM_NCCREATE and WM_CREATE, then WM_SIZE, WM_MOVE, a whole invalidation
// and the requested show.
HWND CreateWindowFor(CREATESTRUCT& cs, CWnd* pAttach) {
    EnsureInitialized();
    // The thread check runs only when the calling thread cannot be the window thread.
    if (!HasWindowThreadOrSet())
        platform::CheckWindowThread("CreateWindowEx");
    auto cls = FindClass(cs.lpszClass ? cs.lpszClass : "QuarnWnd");
    if (!cls) {
        std::fprintf(stderr, "quarn ui: no window class \"%s\"\n", cs.lpszClass ? cs.lpszClass : "");
        SetLastError(kErrorCannotFindClass);
        return nullptr;
    }
    bool child = (cs.style & WS_CHILD) != 0;
    std::shared_ptr<Window> parent;
    // HWND_DESKTOP counts as no parent, and a child style without a parent fails.
    if (cs.hwndParent && cs.hwndParent != HWND_DESKTOP) {
        parent = Find(cs.hwndParent);
        if (!parent) {
            SetLastError(kErrorInvalidWindowHandle);
            return nullptr;
        }
    } else if (child) {
        SetLastError(kErrorTopLevelWithChildStyle);
        return nullptr;
    }

    auto w = std::make_shared<Window>();
    w->cls = cls;
    w->threadId = GetCurrentThreadId();
    // The creating thread's queue is the one that later gets this window's paint-pending marks.
    w->queue = CurrentQueue();
    // Every window starts hidden. WS_VISIBLE is applied at the end through ShowWindow, so
    // WM_SHOWWINDOW and the activation come after creation.
    w->style = (DWORD)cs.style & ~WS_VISIBLE;
    w->exStyle = cs.dwExStyle;
    w->text = cs.lpszName ? cs.lpszName : "";
    // hMenu is a child's control ID, or a top-level window's menu.
    if (child)
        w->id = (UINT_PTR)cs.hMenu;
    else
        w->menu = cs.hMenu;

    // Default placement of top-level windows: cascaded, three quarters of the screen.
    ScreenMetrics screen = GetScreenMetrics();
    int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
    if (!child) {
        // Shared by all top-level windows of the process. Example: the third default placement
        // gets x = 24 + 24*2 = 72, and y = 72 unless given; the ninth starts again at 24.
        static int cascade = 0;
        if (x == CW_USEDEFAULT) {
            x = 24 + 24 * (cascade % 8);
            y = (y == CW_USEDEFAULT || y == 0) ? x : y;
            ++cascade;
        }
        if (cx == CW_USEDEFAULT) {
            // Example: a 1920x1080 screen gives 1440x810.
            cx = screen.width * 3 / 4;
            cy = (cy == CW_USEDEFAULT || cy == 0) ? screen.height * 3 / 4 : cy;
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (cx == CW_USEDEFAULT)
            cx = cy = 0;
    }
    // Negative sizes are clamped to 0.
    w->rect = RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
    w->normalRect = w->rect;

    {
        std::lock_guard lock(TableMutex());
        Table& t = T();
        t.nextHandle += 4;
        w->hwnd = (HWND)t.nextHandle;
        w->order = ++t.nextOrder;
        if (child) {
            w->parent = parent->hwnd;
            parent->children.push_back(w->hwnd); // new children go to the bottom: template order is tab order
        } else {
            // A top-level window with a parent is owned by that parent's top-level window, and
            // goes to the front.
            w->owner = parent ? TopLevelOf(parent->hwnd) : nullptr;
            t.topLevel.insert(t.topLevel.begin(), w->hwnd);
        }
        t.windows[w->hwnd] = w;
    }
    HWND hwnd = w->hwnd;
    // Each window gets its own procedure object from the class factory, when the class has one.
    if (cls->createProcedure)
        w->procedure = cls->createProcedure();
    // Attached before WM_NCCREATE, so CallWindow routes even the first message through the CWnd.
    if (pAttach) {
        pAttach->m_hWnd = hwnd;
        w->wnd = pAttach;
    }
    // The handlers see the real parent: HWND_DESKTOP becomes null.
    cs.hwndParent = parent ? parent->hwnd : nullptr;

    // WM_NCCREATE returning 0, or WM_CREATE returning -1, destroys the window and fails the call.
    if (!CallWindow(hwnd, WM_NCCREATE, 0, (LPARAM)&cs)) {
        ::DestroyWindow(hwnd);
        return nullptr;
    }
    if (CallWindow(hwnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        ::DestroyWindow(hwnd);
        return nullptr;
    }
    // A handler may have destroyed the window itself.
    if (!Find(hwnd))
        return nullptr; // destroyed during creation
    w->created = true;
    RECT c = ClientAreaInWindow(*w);
    CallWindow(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    // A child reports its client origin in the parent's client coordinates; a top-level window
    // reports it in screen coordinates.
    POINT origin = child ? POINT{w->rect.left + c.left, w->rect.top + c.top} : ClientOrigin(*w);
    CallWindow(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    InvalidateWindow(hwnd, nullptr, true, false);
    if (cs.style & WS_VISIBLE) {
        if (cs.style & WS_MAXIMIZE)
            ::ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        else
            ::ShowWindow(hwnd, SW_SHOW);
    }
    // The display is told only about top-level windows.
    if (IDisplayBackend* d = GetDisplayBackend(); d && !child)
        d->TopLevelChanged(hwnd);
    return hwnd;
}

namespace {

// Top-down: a parent gets WM_DESTROY before its children, whose list is read after the parent's
// handler returns.
void SendDestroyTree(HWND hWnd) {
    CallWindow(hWnd, WM_DESTROY, 0, 0);
    std::vector<HWND> kids;
    {
        std::lock_guard lock(TableMutex());
        auto it = T().windows.find(hWnd);
        if (it != T().windows.end())
            kids = it->second->children;
    }
    for (HWND k : kids) {
        auto kw = Find(k);
        if (kw && !kw->destroyed)
            SendDestroyTree(k);
    }
}

// Bottom-up: children finish before their parent. Each gets WM_NCDESTROY, then leaves the tree and
// the map.
void FinishTree(HWND hWnd) {
    std::shared_ptr<Window> w;
    std::vector<HWND> kids;
    {
        std::lock_guard lock(TableMutex());
        auto it = T().windows.find(hWnd);
        if (it == T().windows.end() || it->second->destroyed)
            return;
        w = it->second;
        kids = w->children;
    }
    for (HWND k : kids)
        FinishTree(k);
    ForgetWindowInQueue(*w);
    CallWindow(hWnd, WM_NCDESTROY, 0, 0);
    if (w->wnd) {
        // A CWnd that did not detach in OnNcDestroy is detached here (without PostNcDestroy).
        w->wnd->m_hWnd = nullptr;
        w->wnd = nullptr;
    }
    bool top = IsTopLevel(*w);
    {
        std::lock_guard lock(TableMutex());
        Unlink(*w);
        w->destroyed = true;
        // The record outlives the window for late callers, its pixels do not: a DC still drawing on the
        // window holds its own reference to the surface.
        w->surface.reset();
        w->update = PixelRegion();
        T().windows.erase(hWnd);
        T().graveyard.push_back(w);
        // Only the last 256 records are kept: the 257th destroyed window pushes out the oldest.
        while (T().graveyard.size() > 256)
            T().graveyard.pop_front();
    }
    // A temporary wrapper stays allocated with the record for a while: callers may still hold its pointer.
    if (w->temporary)
        w->temporary->m_hWnd = nullptr;
    w->procedure.reset();
    if (top) {
        if (IDisplayBackend* d = GetDisplayBackend())
            d->TopLevelDestroyed(hWnd);
    }
}

void MarkDestroying(HWND hWnd) {
    auto w = Find(hWnd);
    if (!w)
        return;
    // The whole subtree is flagged, so DestroyWindow refuses any part of it while it is being
    // destroyed.
    w->destroying = true;
    std::vector<HWND> kids;
    {
        std::lock_guard lock(TableMutex());
        kids = w->children;
    }
    for (HWND k : kids)
        MarkDestroying(k);
}

} // namespace

bool HasWindowThreadOrSet() {
    // A program without an application object makes its windows on the thread that made the first one.
    if (IsWindowThread())
        return true;
    // This happens only when no window lives yet and the thread has no thread object.
    if (platform::LiveWindowCount() == 0 && !AfxGetThread()) {
        SetWindowThread();
        return true;
    }
    return false;
}

} // namespace platform::ui

HWND CreateWindowEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                    LPVOID lpParam) {
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpClassName;
    cs.lpszName = lpWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = hMenu;
    cs.hInstance = hInstance;
    cs.lpCreateParams = lpParam;
    // No CWnd is attached, so messages reach the class procedure chain.
    return CreateWindowFor(cs, nullptr);
}

BOOL DestroyWindow(HWND hWnd) {
    auto w = Find(hWnd);
    // A window already being destroyed is refused, so DestroyWindow from its own WM_DESTROY
    // returns FALSE.
    if (!w || w->destroying)
        return FALSE;
    platform::CheckWindowThread("DestroyWindow");
    // Owned top-level windows go first.
    std::vector<HWND> owned;
    {
        std::lock_guard lock(TableMutex());
        for (HWND h : T().topLevel) {
            auto it = T().windows.find(h);
            if (it != T().windows.end() && it->second->owner == hWnd)
                owned.push_back(h);
        }
    }
    // Recursive: each owned window destroys its own owned windows first.
    for (HWND h : owned)
        ::DestroyWindow(h);
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    MarkDestroying(hWnd);
    OnWindowDestroying(hWnd);
    if (wasVisible && w->parent) {
        // w->rect is in the parent's client coordinates, which is what InvalidateWindow expects.
        RECT r = w->rect;
        InvalidateWindow(w->parent, &r, true, true);
    }
    SendDestroyTree(hWnd);
    FinishTree(hWnd);
    return TRUE;
}

BOOL IsWindow(HWND hWnd) {
    return Find(hWnd) != nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Relations

HWND GetParent(HWND hWnd) {
    auto w = Find(hWnd);
    if (!w)
        return nullptr;
    // A top-level window reports its owner.
    return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
    auto w = Find(hWndChild);
    if (!w)
        return nullptr;
    platform::CheckWindowThread("SetParent");
    HWND old = w->parent ? w->parent : w->owner;
    auto np = Find(hWndNewParent);
    {
        std::lock_guard lock(TableMutex());
        Unlink(*w);
        // Only a WS_CHILD window becomes a child, placed at the front of the new parent's list.
        // Any other window becomes a top-level window at the front: owned by the new parent, or
        // unowned when there is none.
        if (np && (w->style & WS_CHILD)) {
            w->parent = np->hwnd;
            np->children.insert(np->children.begin(), hWndChild);
        } else {
            w->parent = nullptr;
            w->owner = np ? np->hwnd : nullptr;
            T().topLevel.insert(T().topLevel.begin(), hWndChild);
        }
    }
    InvalidateWindow(hWndChild, nullptr, true, true);
    return old;
}

// GW_CHILD gives the front child, and GW_HWNDNEXT moves toward the back. Example: with siblings
// {a, b, c}, next of b is c and previous of a is null.
HWND GetWindow(HWND hWnd, UINT uCmd) {
    auto w = Find(hWnd);
    if (!w)
        return nullptr;
    // Held while SiblingList calls Find, which the recursive mutex allows.
    std::lock_guard lock(TableMutex());
    switch (uCmd) {
        case GW_CHILD:
            return w->children.empty() ? nullptr : w->children.front();
        case GW_OWNER:
            return w->owner;
        case GW_HWNDFIRST:
        case GW_HWNDLAST:
        case GW_HWNDNEXT:
        case GW_HWNDPREV: {
            std::vector<HWND>* sib = SiblingList(*w);
            if (!sib || sib->empty())
                return nullptr;
            if (uCmd == GW_HWNDFIRST)
                return sib->front();
            if (uCmd == GW_HWNDLAST)
                return sib->back();
            auto it = std::find(sib->begin(), sib->end(), hWnd);
            if (it == sib->end())
                return nullptr;
            if (uCmd == GW_HWNDNEXT)
                return (it + 1 == sib->end()) ? nullptr : *(it + 1);
            return it == sib->begin() ? nullptr : *(it - 1);
        }
    }
    return nullptr;
}

HWND GetTopWindow(HWND hWnd) {
    // Null means the frontmost top-level window.
    if (!hWnd) {
        std::lock_guard lock(TableMutex());
        return T().topLevel.empty() ? nullptr : T().topLevel.front();
    }
    return GetWindow(hWnd, GW_CHILD);
}

HWND GetAncestorTopLevel(HWND hWnd) {
    return TopLevelOf(hWnd);
}

HWND GetLastActivePopup(HWND hWnd) {
    auto w = Find(hWnd);
    if (!w)
        return nullptr;
    HWND popup = nullptr;
    {
        std::lock_guard lock(TableMutex());
        // Child and owned windows answer for themselves; only a root owner keeps a popup.
        if (w->parent || w->owner)
            return hWnd;
        popup = w->lastActivePopup;
    }
    // The remembered popup counts only when hWnd is its root owner.
    if (!popup || popup == hWnd || RootOwnerOf(popup) != hWnd)
        return hWnd;
    // One hidden since it was active gives way to the nearest shown window that owns it.
    for (auto p = Find(popup); p && p->hwnd != hWnd; p = Find(p->owner))
        if (IsReallyVisible(*p))
            return p->hwnd;
    return hWnd;
}

// Steps: a dead parent is dropped. No parent means the main window, else the root owner of the
// active window. A child is replaced by its top-level window, and without a given parent that
// window's last active popup becomes the owner.
HWND GetSafeOwnerWindow(HWND hParent, HWND* pWndTop) {
    if (pWndTop)
        *pWndTop = nullptr;
    if (hParent && !IsWindow(hParent))
        hParent = nullptr;
    HWND hWnd = hParent;
    if (!hWnd) {
        // The main window's family; a program that has no main window (yet) takes the active window's.
        CWnd* pMain = AfxGetMainWnd();
        hWnd = pMain ? pMain->GetSafeHwnd() : nullptr;
        if (!hWnd || !IsWindow(hWnd))
            hWnd = RootOwnerOf(::GetActiveWindow());
    }
    // A dialog cannot be owned by a child window: its top-level window owns it.
    hWnd = hWnd ? TopLevelOf(hWnd) : nullptr;
    if (!hWnd)
        return nullptr;
    const HWND top = RootOwnerOf(hWnd);
    if (!hParent)
        hWnd = GetLastActivePopup(hWnd);
    // pWndTop gets the root owner only when it differs from the owner returned and was enabled; it
    // is disabled here and handed to the caller.
    if (pWndTop && top && top != hWnd && IsWindowEnabled(top)) {
        *pWndTop = top;
        EnableWindow(top, FALSE);
    }
    return hWnd;
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
    // Walks parents only, so an owned window is never a child of its owner.
    auto w = Find(hWnd);
    while (w && w->parent) {
        if (w->parent == hWndParent)
            return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    auto w = Find(hDlg);
    if (!w)
        return nullptr;
    std::vector<HWND> kids;
    {
        std::lock_guard lock(TableMutex());
        kids = w->children;
    }
    // Direct children only; the first match in list order wins.
    for (HWND k : kids) {
        auto kw = Find(k);
        if (kw && (int)(UINT)kw->id == nIDDlgItem)
            return k;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
    auto w = Find(hWnd);
    // 0 for a top-level window.
    return (w && (w->style & WS_CHILD)) ? (int)(UINT)w->id : 0;
}

BOOL EnumChildWindows(HWND hWndParent, BOOL (*lpEnumFunc)(HWND, LPARAM), LPARAM lParam) {
    auto w = Find(hWndParent);
    if (!w || !lpEnumFunc)
        return FALSE;
    std::vector<HWND> kids;
    {
        std::lock_guard lock(TableMutex());
        kids = w->children;
    }
    // Depth first, each window before its children, on copies of the child lists; windows gone in
    // the meantime are skipped.
    for (HWND k : kids) {
        if (!IsWindow(k))
            continue;
        if (!lpEnumFunc(k, lParam))
            return TRUE;
        EnumChildWindows(k, lpEnumFunc, lParam);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------------
// Text, long values

BOOL SetWindowText(HWND hWnd, LPCTSTR lpString) {
    if (!IsWindow(hWnd))
        return FALSE;
    // Goes through messages, so the window's procedure decides how its text is kept.
    return (BOOL)SendMessage(hWnd, WM_SETTEXT, 0, (LPARAM)(lpString ? lpString : ""));
}

int GetWindowText(HWND hWnd, LPTSTR lpString, int nMaxCount) {
    if (!lpString || nMaxCount <= 0)
        return 0;
    // The buffer is emptied first, so it holds a terminated string even when the handle is
    // unknown.
    lpString[0] = 0;
    if (!IsWindow(hWnd))
        return 0;
    return (int)SendMessage(hWnd, WM_GETTEXT, (WPARAM)nMaxCount, (LPARAM)lpString);
}

int GetWindowTextLength(HWND hWnd) {
    if (!IsWindow(hWnd))
        return 0;
    return (int)SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0);
}

BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCTSTR lpString) {
    return SetWindowText(GetDlgItem(hDlg, nIDDlgItem), lpString);
}

UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPTSTR lpString, int nMaxCount) {
    return (UINT)GetWindowText(GetDlgItem(hDlg, nIDDlgItem), lpString, nMaxCount);
}

LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
    HWND h = GetDlgItem(hDlg, nIDDlgItem);
    return h ? SendMessage(h, Msg, wParam, lParam) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex) {
    auto w = Find(hWnd);
    if (!w)
        return 0;
    switch (nIndex) {
        case GWL_STYLE:
            return (LONG_PTR)(w->style | (w->style & WS_VISIBLE));
        case GWL_EXSTYLE:
            return (LONG_PTR)w->exStyle;
        case GWL_ID:
            return (LONG_PTR)w->id;
        case GWL_USERDATA:
            return w->userData;
        case GWL_HWNDPARENT:
            return (LONG_PTR)(w->parent ? w->parent : w->owner);
        case GWL_WNDPROC:
            return (LONG_PTR)w->subclassProc;
    }
    return 0;
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    auto w = Find(hWnd);
    if (!w)
        return 0;
    // The old value is read first through the same indexes. GWL_STYLE cannot change WS_VISIBLE,
    // and no change made here sends a message or repaints.
    LONG_PTR old = GetWindowLongPtr(hWnd, nIndex);
    switch (nIndex) {
        case GWL_STYLE: {
            DWORD visible = w->style & WS_VISIBLE;
            w->style = ((DWORD)dwNewLong & ~WS_VISIBLE) | visible;
            break;
        }
        case GWL_EXSTYLE:
            w->exStyle = (DWORD)dwNewLong;
            break;
        case GWL_ID:
            w->id = (UINT_PTR)dwNewLong;
            break;
        case GWL_USERDATA:
            w->userData = dwNewLong;
            break;
        case GWL_WNDPROC:
            // Null removes the subclass procedure; otherwise CallClassProcedure tries it first.
            w->subclassProc = (WNDPROC)dwNewLong;
            break;
    }
    return old;
}

// ---------------------------------------------------------------------------------------------------------------
// Geometry

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    auto w = Find(hWnd);
    if (!w || !lpRect)
        return FALSE;
    // The client rect always starts at (0, 0).
    RECT c = ClientAreaInWindow(*w);
    *lpRect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    auto w = Find(hWnd);
    if (!w || !lpRect)
        return FALSE;
    POINT o = WindowOrigin(*w);
    *lpRect = RECT{o.x, o.y, o.x + WindowWidth(*w), o.y + WindowHeight(*w)};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    auto w = Find(hWnd);
    if (!w || !lpPoint)
        return FALSE;
    POINT o = ClientOrigin(*w);
    lpPoint->x += o.x;
    lpPoint->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    auto w = Find(hWnd);
    if (!w || !lpPoint)
        return FALSE;
    POINT o = ClientOrigin(*w);
    lpPoint->x -= o.x;
    lpPoint->y -= o.y;
    return TRUE;
}

// A null handle means screen coordinates. Example: from a client origin at (100, 50) to one at
// (30, 20) adds (70, 30) to each point, and returns 70 in the low word and 30 in the high word.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
    POINT from{0, 0}, to{0, 0};
    if (hWndFrom)
        ClientToScreen(hWndFrom, &from);
    if (hWndTo)
        ClientToScreen(hWndTo, &to);
    int dx = from.x - to.x, dy = from.y - to.y;
    for (UINT i = 0; i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    return MAKELONG((WORD)(short)dx, (WORD)(short)dy);
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
    if (!lpRect)
        return FALSE;
    // A detached probe: bMenu makes its menu non-null, so the menu bar height is added, measured
    // on the width of the given rect.
    Window probe;
    probe.style = dwStyle;
    probe.exStyle = dwExStyle;
    probe.menu = bMenu ? (HMENU)1 : nullptr;
    probe.rect = *lpRect;
    // Example: client (0, 0, 200, 100) with a thick frame and no caption or menu becomes (-4, -4,
    // 204, 104).
    Insets in = ComputeInsets(probe);
    lpRect->left -= in.left;
    lpRect->top -= in.top;
    lpRect->right += in.right;
    lpRect->bottom += in.bottom;
    return TRUE;
}

namespace platform::ui {

// Moves a window within its sibling list: HWND_TOP/HWND_TOPMOST to the front, HWND_BOTTOM to the back, else
// after the given sibling.
void Reorder(Window& w, HWND after) {
    // HWND_NOTOPMOST also goes to the front, and so does a sibling that is not in the list.
    std::lock_guard lock(TableMutex());
    std::vector<HWND>* sib = SiblingList(w);
    if (!sib)
        return;
    sib->erase(std::remove(sib->begin(), sib->end(), w.hwnd), sib->end());
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        sib->insert(sib->begin(), w.hwnd);
    } else if (after == HWND_BOTTOM) {
        sib->push_back(w.hwnd);
    } else {
        auto it = std::find(sib->begin(), sib->end(), after);
        if (it == sib->end())
            sib->insert(sib->begin(), w.hwnd);
        else
            sib->insert(it + 1, w.hwnd);
    }
    // Children have no owners; the owner rule applies to top-level windows only.
    if (w.parent)
        return;
    // Owned windows stay above their owner: those of w (and theirs), in their order, come back in front of
    // it.
    auto ownedByW = [&](HWND h) {
        // At most 64 owner steps are taken, so a cycle of owners still ends the search.
        for (int depth = 0; h && depth < 64; ++depth) {
            auto it = T().windows.find(h);
            if (it == T().windows.end())
                return false;
            h = it->second->owner;
            if (h == w.hwnd)
                return true;
        }
        return false;
    };
    std::vector<HWND> owned;
    for (HWND h : *sib)
        if (h != w.hwnd && ownedByW(h))
            owned.push_back(h);
    if (owned.empty())
        return;
    sib->erase(
        std::remove_if(sib->begin(), sib->end(),
                       [&](HWND h) { return std::find(owned.begin(), owned.end(), h) != owned.end(); }),
        sib->end());
    // The owned windows go just in front of w, in their previous order.
    sib->insert(std::find(sib->begin(), sib->end(), w.hwnd), owned.begin(), owned.end());
}

// The geometry part of SetWindowPos and ShowWindow: applies a new window rectangle and reports it.
void ApplyWindowPos(HWND hWnd, WINDOWPOS& wp) {
    auto w = Find(hWnd);
    if (!w)
        return;
    // The handler gets wp by pointer and may change it; it may also destroy the window, hence the
    // second lookup.
    if (!(wp.flags & SWP_NOSENDCHANGING))
        CallWindow(hWnd, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
    w = Find(hWnd);
    if (!w)
        return;
    RECT oldRect = w->rect;
    RECT oldClient = ClientAreaInWindow(*w);
    RECT r = w->rect;
    if (!(wp.flags & SWP_NOMOVE)) {
        OffsetRect(&r, wp.x - r.left, wp.y - r.top);
    }
    if (!(wp.flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(wp.cx, 0);
        r.bottom = r.top + std::max(wp.cy, 0);
    }
    w->rect = r;
    if (!(wp.flags & SWP_NOZORDER))
        Reorder(*w, wp.hwndInsertAfter);
    bool moved = oldRect.left != r.left || oldRect.top != r.top;
    bool sized = (oldRect.right - oldRect.left) != (r.right - r.left) ||
                 (oldRect.bottom - oldRect.top) != (r.bottom - r.top);
    RECT newClient = ClientAreaInWindow(*w);
    bool clientSized = (oldClient.right - oldClient.left) != (newClient.right - newClient.left) ||
                       (oldClient.bottom - oldClient.top) != (newClient.bottom - newClient.top);
    // The client area can move or change size without the window doing so, as when
    // SWP_FRAMECHANGED follows a style that adds WS_VSCROLL.
    bool clientMoved = oldClient.left != newClient.left || oldClient.top != newClient.top;
    if (wp.flags & SWP_FRAMECHANGED) {
        std::lock_guard lock(TableMutex());
        w->ncDirty = true;
    }
    if (wp.flags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    if (wp.flags & SWP_HIDEWINDOW) {
        w->style &= ~WS_VISIBLE;
        OnWindowHidden(hWnd);
    }
    // For a child, the parent repaints under both the old and the new rect; top-level windows have
    // no parent to repaint.
    if ((moved || sized || (wp.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) ||
         !(wp.flags & SWP_NOZORDER)) &&
        w->parent) {
        InvalidateWindow(w->parent, &oldRect, true, true);
        InvalidateWindow(w->parent, &r, true, true);
    }
    if (sized || clientSized || clientMoved || (wp.flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW))) {
        // A window that becomes visible is drawn whole, its children too: what they drew while it was hidden
        // was never shown.
        const bool shown = (wp.flags & SWP_SHOWWINDOW) != 0;
        // A size change repaints even with SWP_NOREDRAW and takes the children with it, as showing
        // does.
        if (!(wp.flags & SWP_NOREDRAW) || sized)
            InvalidateWindow(hWnd, nullptr, true, sized || shown);
    }
    WINDOWPOS done = wp;
    done.x = r.left;
    done.y = r.top;
    done.cx = r.right - r.left;
    done.cy = r.bottom - r.top;
    // The reported flags follow what changed: a client area that moved inside an unmoved window
    // still clears SWP_NOMOVE.
    if (moved || clientMoved)
        done.flags &= ~SWP_NOMOVE;
    else
        done.flags |= SWP_NOMOVE;
    if (sized || clientSized)
        done.flags &= ~SWP_NOSIZE;
    else
        done.flags |= SWP_NOSIZE;
    CallWindow(hWnd, WM_WINDOWPOSCHANGED, 0, (LPARAM)&done);
    if (IDisplayBackend* d = GetDisplayBackend(); d && IsTopLevel(*w))
        d->TopLevelChanged(hWnd);
}

} // namespace platform::ui

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    auto w = Find(hWnd);
    if (!w)
        return FALSE;
    platform::CheckWindowThread("SetWindowPos");
    WINDOWPOS wp{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
    // WM_SHOWWINDOW goes only to a window that becomes visible, and is sent before the geometry
    // changes.
    bool show = (uFlags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE);
    if (show)
        CallWindow(hWnd, WM_SHOWWINDOW, TRUE, 0);
    ApplyWindowPos(hWnd, wp);
    // Activation comes afterwards, for a top-level window shown without SWP_NOACTIVATE.
    if (show && IsTopLevel(*w) && !(uFlags & SWP_NOACTIVATE))
        ::SetActiveWindow(hWnd);
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hWnd) {
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    auto w = Find(hWnd);
    if (!w)
        return FALSE;
    platform::CheckWindowThread("ShowWindow");
    // The return value is whether the window was visible before the call.
    bool was = (w->style & WS_VISIBLE) != 0;
    // Showing a window that is shown already changes nothing: it neither takes the activation nor comes to
    // the front (a tool window shown again must not take the activation from the frame in use).
    if (nCmdShow == SW_SHOW && was)
        return TRUE;
    if (nCmdShow == SW_HIDE) {
        // Hiding a hidden window does nothing and reports FALSE.
        if (!was)
            return FALSE;
        CallWindow(hWnd, WM_SHOWWINDOW, FALSE, 0);
        WINDOWPOS wp{hWnd,
                     nullptr,
                     0,
                     0,
                     0,
                     0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE};
        ApplyWindowPos(hWnd, wp);
        return TRUE;
    }
    // Only these four commands leave the activation where it is.
    bool activate = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE &&
                    nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_MINIMIZE;
    RECT target = w->rect;
    bool geometry = false;
    switch (nCmdShow) {
        case SW_SHOWMAXIMIZED: {
            if (!w->maximized) {
                // The normal rect is saved only from the normal state, so maximizing a minimized
                // window keeps the rect saved before it was minimized.
                if (!w->minimized)
                    w->normalRect = w->rect;
                // The frame (and for a child frame its caption) lies outside the area it fills.
                Insets in = ComputeInsets(*w);
                if (w->parent) {
                    RECT area;
                    ::GetClientRect(w->parent, &area);
                    // Example: a parent client area (0, 0, 800, 600), a child frame of 4 and
                    // caption height c give (-4, -4 - c, 804, 604).
                    target = RECT{area.left - in.frame, area.top - in.frame - in.caption,
                                  area.right + in.frame, area.bottom + in.frame};
                } else {
                    ScreenMetrics s = GetScreenMetrics();
                    // Example: a 1920x1080 screen and a thick frame give (-4, -4, 1924, 1084).
                    target = RECT{-in.frame, -in.frame, s.width + in.frame, s.height + in.frame};
                }
                w->maximized = true;
                w->minimized = false;
                w->style |= WS_MAXIMIZE;
                w->style &= ~WS_MINIMIZE;
                geometry = true;
            }
            break;
        }
        // Minimizing changes no geometry: the window keeps its rect, and a top-level window is
        // treated as hidden at the end.
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            if (!w->minimized) {
                if (!w->maximized)
                    w->normalRect = w->rect;
                w->minimized = true;
                w->style |= WS_MINIMIZE;
            }
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            if (w->maximized || w->minimized) {
                // Restoring returns to the rect saved when the window last left the normal state.
                target = w->normalRect;
                w->maximized = false;
                w->minimized = false;
                w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
                geometry = true;
            }
            break;
        default:
            break;
    }
    if (!was)
        CallWindow(hWnd, WM_SHOWWINDOW, TRUE, 0);
    // The z-order is never changed here; activation is done separately through SetActiveWindow.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (was ? 0 : SWP_SHOWWINDOW);
    if (!geometry)
        flags |= SWP_NOMOVE | SWP_NOSIZE;
    WINDOWPOS wp{
        hWnd, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
        flags};
    // A visible window whose geometry does not change gets no WM_WINDOWPOS messages.
    if (geometry || !was)
        ApplyWindowPos(hWnd, wp);
    if (activate && IsTopLevel(*w) && IsWindow(hWnd))
        ::SetActiveWindow(hWnd);
    // A minimized top-level window counts as hidden here, even though WS_VISIBLE stays set.
    if (w->minimized && IsTopLevel(*w))
        OnWindowHidden(hWnd);
    return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
    auto w = Find(hWnd);
    return (w && IsReallyVisible(*w)) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd) {
    auto w = Find(hWnd);
    return (w && w->minimized) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd) {
    auto w = Find(hWnd);
    return (w && w->maximized) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    auto w = Find(hWnd);
    if (!w)
        return FALSE;
    platform::CheckWindowThread("EnableWindow");
    // Returns whether the window was disabled before the call.
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (bEnable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        CallWindow(hWnd, WM_ENABLE, TRUE, 0);
        InvalidateWindow(hWnd, nullptr, true, false);
    } else if (!bEnable && !wasDisabled) {
        // Disabling order: WM_CANCELMODE while still enabled, then the flag, then WM_ENABLE FALSE.
        CallWindow(hWnd, WM_CANCELMODE, 0, 0);
        w->style |= WS_DISABLED;
        OnWindowDisabled(hWnd); // a disabled window keeps neither focus nor capture nor the activation
        CallWindow(hWnd, WM_ENABLE, FALSE, 0);
        InvalidateWindow(hWnd, nullptr, true, false);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
    auto w = Find(hWnd);
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------------------------
// Painting calls

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    if (!hWnd) {
        // NULL: every top-level window, as Win32 does.
        for (HWND h : platform::GetTopLevelWindows())
            InvalidateWindow(h, nullptr, bErase, true);
        return TRUE;
    }
    if (!IsWindow(hWnd))
        return FALSE;
    InvalidateWindow(hWnd, lpRect, bErase != FALSE, true);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
    auto w = Find(hWnd);
    if (!w)
        return FALSE;
    std::lock_guard lock(TableMutex());
    // lpRect is in client coordinates; a null rect validates everything.
    if (lpRect)
        w->update = w->update.Subtract(PixelRegion::FromRect(*lpRect));
    else
        w->update = PixelRegion();
    // The paint stays pending while the frame is dirty.
    if (w->update.IsEmpty()) {
        w->updateErase = false;
        std::lock_guard qlock(QueueMutex());
        if (w->queue && !w->ncDirty)
            w->queue->paintPending.erase({w->order, hWnd});
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
    if (!IsWindow(hWnd))
        return FALSE;
    platform::CheckWindowThread("UpdateWindow");
    PaintNow(hWnd, true);
    // The paints reported what they changed; the display shows it now.
    NotifyPainted(hWnd, &kNothingChanged);
    return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
    if (!IsWindow(hWnd))
        return FALSE;
    // Children are included unless RDW_NOCHILDREN is set without RDW_ALLCHILDREN.
    bool children = (flags & RDW_ALLCHILDREN) || !(flags & RDW_NOCHILDREN);
    if (flags & RDW_INVALIDATE) {
        RECT box;
        const RECT* r = lprcUpdate;
        // A region is treated as its bounding box.
        if (!r && hrgnUpdate && GetRgnBox(hrgnUpdate, &box) != ERROR)
            r = &box;
        InvalidateWindow(hWnd, r, (flags & RDW_ERASE) != 0, children);
        // The frame is marked even when a rect is given, which InvalidateWindow alone does only
        // for a null rect.
        if (flags & RDW_FRAME) {
            auto w = Find(hWnd);
            std::lock_guard lock(TableMutex());
            if (w)
                w->ncDirty = true;
        }
    }
    if (flags & RDW_VALIDATE)
        ValidateRect(hWnd, lprcUpdate);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        UpdateWindow(hWnd);
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
    auto w = Find(hWnd);
    if (!w)
        return FALSE;
    std::lock_guard lock(TableMutex());
    // The bounds are in client coordinates; FALSE when nothing in the client area needs painting.
    RECT c = ClientAreaInWindow(*w);
    PixelRegion area = w->update.Intersect(PixelRegion::FromRect(0, 0, c.right - c.left, c.bottom - c.top));
    if (lpRect)
        *lpRect = area.Bounds();
    return area.IsEmpty() ? FALSE : TRUE;
}

HDC GetDC(HWND hWnd) {
    // A null window gives a DC for the whole display.
    if (!hWnd)
        return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    auto w = Find(hWnd);
    if (!w)
        return nullptr;
    return platform::GetTargetDC(w.get());
}

HDC GetWindowDC(HWND hWnd) {
    if (!hWnd)
        return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    auto w = Find(hWnd);
    if (!w)
        return nullptr;
    return platform::GetTargetWindowDC(w.get());
}

int ReleaseDC(HWND hWnd, HDC hDC) {
    if (!hDC)
        return 0;
    auto w = Find(hWnd);
    // For a window that is gone, the DC is deleted directly.
    if (!w) {
        DeleteDC(hDC);
        return 1;
    }
    platform::ReleaseTargetDC(w.get(), hDC);
    return 1;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    auto w = Find(hWnd);
    if (!w || !lpPaint)
        return nullptr;
    // The frame is painted before the client paint begins.
    PaintNonClient(hWnd);
    return platform::BeginPaintOn(w.get(), lpPaint);
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    auto w = Find(hWnd);
    if (!w || !lpPaint)
        return FALSE;
    platform::EndPaintOn(w.get(), lpPaint);
    return TRUE;
}

// Unknown indexes give 0.
int GetSystemMetrics(int nIndex) {
    platform::ScreenMetrics s = platform::GetScreenMetrics();
    switch (nIndex) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CXVIRTUALSCREEN:
        case SM_CXMAXIMIZED:
            return s.width;
        case SM_CYSCREEN:
        case SM_CYVIRTUALSCREEN:
        case SM_CYMAXIMIZED:
            return s.height;
        case SM_CYFULLSCREEN:
            return s.height - platform::kCaptionHeight;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            return platform::kScrollBarSize;
        case SM_CYCAPTION:
            return platform::kCaptionHeight + 1;
        case SM_CYSMCAPTION:
            return 15;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return 4;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYMENU:
            return platform::kMenuBarHeight;
        case SM_CXSIZE:
        case SM_CYSIZE:
            return 18;
        case SM_CXMIN:
            return 112;
        case SM_CYMIN:
            return 27;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        case SM_CMOUSEBUTTONS:
            return 3;
        case SM_MOUSEWHEELPRESENT:
            return 1;
    }
    return 0;
}
