// Internal to the ui module: the window table and the per-thread message queues. Program code uses the Win32
// and CWnd calls; these structures are shared by the module's source files (and read by the testing module).
// TableMutex (recursive) guards the handle table, the window tree and update areas; QueueMutex guards the
// queues and their timers. The order is TableMutex, then QueueMutex: code holding QueueMutex never takes
// TableMutex (nor calls Find, which does); where the thread checks are on, doing so aborts naming the fault.
// Neither is held while a window procedure, a hook or a closure runs. The whole order, with the other mutexes
// of the layer, is in docs/platform-ui.md ("Threads and locks").
#pragma once

#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/PixelRegion.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Wnd.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::ui {

struct ThreadQueue;

struct WindowClass {
    std::string name;
    UINT style = CS_DBLCLKS;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
    std::function<std::unique_ptr<WindowProcedure>()> createProcedure;
    WNDPROC wndProc = nullptr;
    UINT dialogCode = 0;
    std::function<CWnd*()> createWrapper;
};

struct ScrollBarState {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
    bool disabled = false;
};

// One window. Fields marked (T) are changed under TableMutex() (workers read them); the rest belong to the
// window thread.
struct Window : public IDrawTarget {
    HWND hwnd = nullptr;
    unsigned long long order = 0;
    DWORD threadId = 0;
    std::shared_ptr<ThreadQueue> queue;
    std::shared_ptr<const WindowClass> cls;
    std::unique_ptr<WindowProcedure> procedure;
    WNDPROC subclassProc = nullptr; // SetWindowLongPtr(GWL_WNDPROC) replacement, rarely used
    CWnd* wnd = nullptr;            // the attached (permanent) CWnd
    std::unique_ptr<CWnd> temporary;

    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0; // control id of a child window
    HMENU menu = nullptr;
    CString text;
    HFONT font = nullptr;
    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    LONG_PTR userData = 0;
    HWND parent = nullptr;       // (T) child windows only
    HWND owner = nullptr;        // (T) top-level windows only
    // Top-level windows without an owner: the window of the family they own (themselves included) that was
    // activated last (GetLastActivePopup).
    HWND lastActivePopup = nullptr;
    std::vector<HWND> children;  // (T) z-order, top first (also the tab order of a dialog)
    RECT rect{0, 0, 0, 0};       // window rectangle: parent client coordinates, or screen for top-level
    RECT normalRect{0, 0, 0, 0}; // before maximise/minimise
    bool maximized = false;
    bool minimized = false;
    bool destroying = false;
    bool destroyed = false; // (T)
    bool created = false;   // WM_CREATE succeeded
    bool redrawOff = false;
    ScrollBarState scroll[2];

    // (T) update area in client coordinates and what it asks for
    PixelRegion update;
    bool updateErase = false;
    bool ncDirty = true;
    // (T) the surface the window draws on (its whole window rectangle)
    std::shared_ptr<Surface> surface;
    // (T) the bounds of the area the last BeginPaint handed out (window coordinates), until the paint's DC is
    // done: all a paint can change
    RECT paintBounds{0, 0, 0, 0};
    bool paintOpen = false;
    // (T) top-level windows: what changed since the display last composed (window coordinates)
    RECT presentedPart{0, 0, 0, 0};

    // IDrawTarget
    std::shared_ptr<Surface> GetDrawSurface() override;
    RECT GetClientArea() override;
    PixelRegion TakeUpdateRegion(bool* erase) override;
    bool EraseBackground(HDC hdc) override;
    void CheckDrawingThread(const char* call) override;
    void OnDrawingDone() override;
    HWND GetWindowHandle() override { return hwnd; }
};

// The queues' mutex: a std::mutex that counts how often the calling thread holds it, so that taking the
// window table's mutex under it (against the order) is caught. Lock it with std::lock_guard or
// std::unique_lock; a wait on a queue's condition variable locks native() (no table lock is taken while
// waiting).
class QueueLockMutex {
public:
    void lock();
    bool try_lock();
    void unlock();
    std::mutex& native() { return m_mutex; }
    // True while the calling thread holds the mutex through lock() or try_lock().
    static bool HeldByThisThread();

private:
    std::mutex m_mutex;
};

std::recursive_mutex& TableMutex();
QueueLockMutex& QueueMutex();
// The window of a handle, or nullptr when the handle names no live window.
std::shared_ptr<Window> Find(HWND hWnd);
std::shared_ptr<const WindowClass> FindClass(const char* name);

// Thickness of the non-client parts of a window (frame, caption, menu bar, client edge, scroll bars).
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
    int frame = 0;   // outer frame thickness
    int caption = 0; // caption height (0: none)
    int menu = 0;    // menu bar height
    int edge = 0;    // client edge thickness
    bool vscroll = false, hscroll = false;
};
Insets ComputeInsets(const Window& w);
// Window rectangle size and client rectangle (client coordinates: 0,0 at its top-left).
int WindowWidth(const Window& w);
int WindowHeight(const Window& w);
// The client area inside the window's surface.
RECT ClientAreaInWindow(const Window& w);
// Screen position of a window's top-left corner and of its client area's top-left corner.
POINT WindowOrigin(const Window& w);
POINT ClientOrigin(const Window& w);
bool IsTopLevel(const Window& w);
// Visible itself and every ancestor.
bool IsReallyVisible(const Window& w);
// Enabled itself and every ancestor.
bool IsReallyEnabled(const Window& w);
HWND TopLevelOf(HWND hWnd);
// The top-level window at the head of a window's family: its top-level window's owner's owner ... (nullptr
// for no window).
HWND RootOwnerOf(HWND hWnd);

// Creates a window (CreateWindowEx's work); pAttach becomes its CWnd before the first message.
HWND CreateWindowFor(CREATESTRUCT& cs, CWnd* pAttach);
// True on the window thread; the first thread to make a window becomes it when none was named.
bool HasWindowThreadOrSet();
// Moves a window in its sibling list (HWND_TOP, HWND_BOTTOM or after a sibling).
void Reorder(Window& w, HWND after);
// SetWindowPos's work: WM_WINDOWPOSCHANGING, the new rectangle and z-order, repainting, WM_WINDOWPOSCHANGED.
void ApplyWindowPos(HWND hWnd, WINDOWPOS& wp);

// Calls the window's CWnd (when attached) or its class procedure.
LRESULT CallWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The class procedure alone (what CWnd::DefWindowProc reaches).
LRESULT CallClassProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Paint bookkeeping: marks an area (client coordinates; nullptr = all) of a window for painting. Thread-safe.
void InvalidateWindow(HWND hWnd, const RECT* rect, bool erase, bool children);
// Marks the frame (caption, borders, scroll bars, menu bar) for drawing again. Thread-safe.
void InvalidateNonClient(HWND hWnd);
// The menu module's hooks (zeros until it sets them).
const MenuBarHooks& CurrentMenuBarHooks();
// The menu module's services that need the window: the height of a frame's menu bar (a maximised MDI child
// keeps room on it for its system menu and buttons; only the window table may be read, as the table may be
// locked) and a window's system menu opened from the keyboard.
struct WindowMenuHooks {
    int (*barHeight)(HWND hWnd, HMENU hMenu, int width) = nullptr;
    void (*systemMenu)(HWND hWnd) = nullptr;
};
void SetWindowMenuHooks(const WindowMenuHooks& hooks);
const WindowMenuHooks& CurrentWindowMenuHooks();
// The system command that activates the previous MDI child (Ctrl+Shift+F6).
constexpr UINT kScPrevWindow = 0xF050;
// Where a maximised MDI child's part of its frame's menu bar lies, in screen coordinates: SC_KEYMENU for its
// system-menu box, SC_MINIMIZE, SC_RESTORE and SC_CLOSE for its buttons. false when the frame shows none.
bool MenuBarChildPartRect(HWND hFrame, UINT nCommand, RECT* pRect);
// Paints the window now when it has an update area (and its descendants with one when children is true).
void PaintNow(HWND hWnd, bool children);
// Draws the non-client area when it changed.
void PaintNonClient(HWND hWnd);

// Composition of a window with its visible children (and their children) into one surface.
Surface ComposeWindow(HWND hWnd);
// The same composition for one rectangle of the window (window coordinates, clipped to the window): out
// becomes that rectangle's size and holds exactly the pixels ComposeWindow has there. scratch holds the
// children's pictures while they are composed; a caller that composes again and again keeps it (and out), so
// their storage is reused instead of made afresh.
void ComposeWindowPart(HWND hWnd, RECT part, Surface& out, std::deque<Surface>& scratch);

// Where a window and its visible descendants lie, front to back: a display that composes only what was painted
// compares it between presents, so a child shown, hidden, moved or restacked without a paint still shows.
struct WindowPlace {
    HWND hwnd = nullptr;
    RECT rect{0, 0, 0, 0};
    bool operator==(const WindowPlace& o) const {
        return hwnd == o.hwnd && rect.left == o.rect.left && rect.top == o.rect.top &&
               rect.right == o.rect.right && rect.bottom == o.rect.bottom;
    }
};
std::vector<WindowPlace> WindowTreeLayout(HWND hWnd);

// ---------------------------------------------------------------------------------------------------------------
// Queues

enum class InputKind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Char };

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    int button = 0; // 0 left, 1 right, 2 middle
    POINT screen{0, 0};
    int wheelDelta = 0;
    UINT vk = 0;
    UINT scanCode = 0;
    bool extended = false;
    BYTE ch = 0;      // Char: one byte of GB18030 text
    int64_t when = 0; // buttons: when it happened (platform monotonic microseconds); 0: when taken
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    int64_t due = 0; // monotonic microseconds
    unsigned long long windowOrder = 0;
    TIMERPROC proc = nullptr;
};

struct ThreadQueue {
    DWORD threadId = 0;
    std::condition_variable cv;
    // All of the below are guarded by QueueMutex().
    std::deque<std::function<void()>> closures; // RunOnWindowThread: run before any message
    std::deque<MSG> posted;
    std::deque<MSG> translated; // WM_CHAR made by TranslateMessage: retrieved before anything else
    std::deque<InputEvent> input;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    std::set<std::pair<unsigned long long, HWND>> paintPending; // windows with an update area, creation order
    unsigned long long changeCount = 0;                         // bumped on every change (wakes waiters)
};

// The calling thread's queue (made on first use) and the queue of any thread (nullptr when it has none).
std::shared_ptr<ThreadQueue> CurrentQueue();
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId);
// Wakes whoever waits on the queue; call with QueueMutex() held after changing it.
void WakeQueue(ThreadQueue& q);
// Removes a destroyed window's timers and pending paint.
void ForgetWindowInQueue(Window& w);
// Reports a posted message that cannot be delivered (its window is gone) to the drop hook.
void DropMessage(const MSG& msg);

// The window thread's queue (nullptr before there is one).
std::shared_ptr<ThreadQueue> WindowThreadQueue();

// Input, focus, activation (Input.cpp)
// Turns an input event into the window message it makes (sending WM_MOUSEACTIVATE and WM_SETCURSOR on the
// way); false when it makes none (no window there, a disabled window).
bool ProcessInputEvent(const InputEvent& e, MSG& out);
// Focus, capture, activation and caret leave a window (and its children) being destroyed or hidden.
void OnWindowDestroying(HWND hWnd);
void OnWindowHidden(HWND hWnd);
// A window being disabled: as hidden, but an active window is deactivated before its focus is dropped.
void OnWindowDisabled(HWND hWnd);
// Captures the mouse for a drag on a part of the window's frame (a scroll bar's thumb): until the capture
// changes, the captured mouse arrives as WM_NCxxx messages with this hit code.
void SetNonClientCapture(HWND hWnd, int hit);
POINT CurrentPointer();
// The character TranslateMessage makes of a key with the current key state (US layout).
bool CharFromKey(UINT vk, BYTE* ch);
// True while the key-up being handled ends a press of Alt or F10 alone (no other key, no mouse button
// between, neither Ctrl nor Shift held): the release that selects the menu bar.
bool MenuKeyTapped();
// The menu key just pressed closed a menu: its release selects nothing.
void ForgetMenuKey();
// The window under a screen point for mouse input (skipping hidden, disabled and transparent windows), with
// its hit-test code.
HWND MouseTargetFromPoint(POINT screen, int* hitTest);

// The window whose UpdateData runs on this thread (its controls' notifications are ignored meanwhile).
HWND NotifyLockoutWindow();

// The thread-local stack of messages being handled (CWnd::Default, GetCurrentMessage).
struct CurrentMessageScope {
    CurrentMessageScope(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    ~CurrentMessageScope();
};
const MSG* CurrentMessage();

// The display back end's presentation, called after a top-level window (or a window of it) painted: part is
// what changed in hWnd's window coordinates (nullptr: anything in it). The change is kept on the top-level
// window for the display, which takes it with TakePresentedPart when it composes.
void NotifyPainted(HWND hWnd, const RECT* part = nullptr);
// For NotifyPainted after a round of painting whose paints reported their own parts: presents, adds nothing.
inline constexpr RECT kNothingChanged{0, 0, 0, 0};
// What changed in a top-level window (its window coordinates) since the last call; empty when nothing did.
RECT TakePresentedPart(HWND hTopLevel);

// The cursor of a window class for DefWindowProc's WM_SETCURSOR.
HCURSOR ArrowCursor();

} // namespace platform::ui
