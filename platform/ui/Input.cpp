// Input processing: injected events become window messages when the pump takes them (mouse routing with
// capture, hit testing, activation, WM_SETCURSOR, double clicks from the platform clock, mouse-leave
// tracking; keys to the focus window with Win32's lParam bits), key state, focus, activation, capture,
// cursors and the caret.
#include "platform/ui/Input.h"

#include "platform/core/Clock.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Screen.h"
#include "platform/os/Resource.h"
#include "platform/ui/DisplayBackend.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <span>

using namespace platform::ui;

namespace {

// Compared with microsecond times from the platform clock or from an injected press time.
constexpr int64_t kDoubleClickMicros = 500 * 1000;
constexpr int kDoubleClickSlop = 2; // a 4 x 4 pixel box around the first press

// What an HCURSOR points to. data stays empty for the standard ids, which load no data.
struct CursorEntry {
    UINT id = 0;
    HINSTANCE module = nullptr;
    std::optional<platform::CursorData> data;
};

struct InputState {
    std::mutex mutex; // guards asyncKeys and the pointer; the rest belongs to the window thread
    // asyncKeys change when an event is injected and syncKeys when the pump turns it into a
    // message, so GetAsyncKeyState sees a key before GetKeyState does. In both, bit 0x80 is down
    // and bit 0x01 the toggle state.
    BYTE asyncKeys[256] = {};
    BYTE syncKeys[256] = {};
    POINT pointer{0, 0};
    bool clipOn = false;
    // Right and bottom are exclusive; only read while clipOn is set.
    RECT clip{0, 0, 0, 0};

    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    int captureHit = HTCLIENT; // what the captured mouse counts as (a frame part during a thumb drag)
    HWND tracked = nullptr;    // TrackMouseEvent(TME_LEAVE)
    // The window a press went to, and whether the rest of that click (moves with a button held, the
    // release) reaches no window: the press destroyed its window (a dialog that ended on it), and the window
    // now under the pointer must not take the rest for a drag or a click of its own.
    HWND pressWnd = nullptr;
    bool eatClick = false;

    // Alt or F10 pressed alone: the key that went down with no other key or button after it (0: none), and
    // whether the key-up being handled now ended such a press, which selects the menu bar.
    UINT menuKeyDown = 0;
    bool menuKeyTapped = false;

    // The last press, kept so the next press can become a double click; cleared after a double
    // click and when its window's subtree is destroyed.
    HWND lastClickWnd = nullptr;
    int lastClickButton = -1;
    // Half of INT64_MIN keeps when - lastClickTime from overflowing while staying far beyond the
    // double-click time, so no press pairs with an empty record.
    int64_t lastClickTime = INT64_MIN / 2;
    POINT lastClickPoint{0, 0};
    bool lastClickNonClient = false;

    HCURSOR cursor = nullptr;
    // The ShowCursor counter, starting at 0 and moved by one per call.
    int cursorShow = 0;
    // Nesting depth of WaitCursor, never below 0.
    int waitDepth = 0;
    platform::CaretState caret;

    // Cursor cache keyed by module and id, so loading the same cursor twice returns the same
    // handle.
    std::map<std::pair<HINSTANCE, UINT>, CursorEntry*> cursors;

    InputState() {
        syncKeys[VK_NUMLOCK] = asyncKeys[VK_NUMLOCK] = 0x01; // Num Lock on, as at a usual start
    }
};

InputState& S() {
    // Never deleted, so the state outlives static destruction at exit.
    static InputState* s = new InputState;
    return *s;
}

bool IsToggleKey(UINT vk) {
    return vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL;
}

// Keeps the generic Shift, Control and Alt entries in step with their left and right keys.
void UpdateKey(BYTE* keys, UINT vk, bool down) {
    // Only the low byte indexes the 256-entry tables. A toggle key flips its low bit only on a
    // fresh press, so Caps Lock held down and repeating toggles once, and its release leaves the
    // toggle alone.
    vk &= 0xFF;
    if (down) {
        if (IsToggleKey(vk) && !(keys[vk] & 0x80))
            keys[vk] ^= 0x01;
        keys[vk] |= 0x80;
    } else {
        keys[vk] &= (BYTE)~0x80;
    }
    // Left Shift released while Right Shift is held keeps VK_SHIFT down; releasing Right Shift too
    // clears it. A generic key sent by itself sets only its own entry.
    auto generic = [&](UINT g, UINT l, UINT r) {
        if (vk == l || vk == r) {
            if ((keys[l] | keys[r]) & 0x80)
                keys[g] |= 0x80;
            else
                keys[g] &= (BYTE)~0x80;
        }
    };
    generic(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    generic(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    generic(VK_MENU, VK_LMENU, VK_RMENU);
}

bool Down(const BYTE* keys, UINT vk) {
    return (keys[vk] & 0x80) != 0;
}

// The US layout: what a key gives with the key state.
bool CharFromKeyState(UINT vk, const BYTE* keys, BYTE* out) {
    bool shift = Down(keys, VK_SHIFT);
    bool ctrl = Down(keys, VK_CONTROL);
    bool alt = Down(keys, VK_MENU);
    bool caps = (keys[VK_CAPITAL] & 0x01) != 0;
    bool num = (keys[VK_NUMLOCK] & 0x01) != 0;
    // Shift and Caps Lock cancel each other: either alone gives upper case, both together lower
    // case.
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives its control code, 'A' 1 to 'Z' 26, so Ctrl+C gives 3; Ctrl with
        // Alt falls through to the plain letter.
        if (ctrl && !alt) {
            *out = (BYTE)(vk - 'A' + 1);
            return true;
        }
        *out = (BYTE)((shift != caps) ? vk : vk - 'A' + 'a');
        return true;
    }
    // With Ctrl and no Alt only the listed keys give a character; Ctrl with a digit or other
    // punctuation gives none.
    if (ctrl && !alt) {
        switch (vk) {
            case VK_RETURN:
                *out = 10;
                return true;
            case VK_BACK:
                *out = 127;
                return true;
            case VK_OEM_4:
                *out = 27;
                return true;
            case VK_OEM_5:
                *out = 28;
                return true;
            case VK_OEM_6:
                *out = 29;
                return true;
            case VK_ESCAPE:
                *out = 27;
                return true;
        }
        return false;
    }
    if (vk >= '0' && vk <= '9') {
        // The shifted digits of the US layout, indexed by digit: '2' with Shift gives '@'.
        static const char shifted[] = ")!@#$%^&*(";
        *out = (BYTE)(shift ? shifted[vk - '0'] : vk);
        return true;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        // Without Num Lock the keypad digits give no character.
        if (!num)
            return false;
        *out = (BYTE)('0' + (vk - VK_NUMPAD0));
        return true;
    }
    struct Pair {
        UINT vk;
        char plain, shifted;
    };
    static const Pair pairs[] = {
        {VK_SPACE, ' ', ' '},     {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},
        {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'},
        {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
        {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
        {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},       {VK_SUBTRACT, '-', '-'},
        {VK_DIVIDE, '/', '/'},    {VK_RETURN, 13, 13},      {VK_BACK, 8, 8},
        {VK_TAB, 9, 9},           {VK_ESCAPE, 27, 27}};
    for (const Pair& p : pairs) {
        if (p.vk == vk) {
            *out = (BYTE)(shift ? p.shifted : p.plain);
            return true;
        }
    }
    // The keypad decimal point only gives '.' with Num Lock on.
    if (vk == VK_DECIMAL && num) {
        *out = '.';
        return true;
    }
    return false;
}

// Set-1 scan codes of the keys the programs use (for lParam bits 16-23).
UINT ScanCode(UINT vk) {
    // Letter keys take their scan code from their place in their keyboard row: 'W' is index 1 of
    // the top row, so 0x10 + 1 = 0x11, and 'A' gives 0x1E.
    static const char row1[] = "QWERTYUIOP";
    static const char row2[] = "ASDFGHJKL";
    static const char row3[] = "ZXCVBNM";
    if (vk >= '1' && vk <= '9')
        return 0x02 + (vk - '1');
    if (vk == '0')
        return 0x0B;
    // The vk test is needed because strchr also finds the terminating null, which would give vk 0
    // a row code.
    if (const char* p = std::strchr(row1, (int)vk); p && vk)
        return 0x10 + (UINT)(p - row1);
    if (const char* p = std::strchr(row2, (int)vk); p && vk)
        return 0x1E + (UINT)(p - row2);
    if (const char* p = std::strchr(row3, (int)vk); p && vk)
        return 0x2C + (UINT)(p - row3);
    switch (vk) {
        case VK_ESCAPE:
            return 0x01;
        case VK_BACK:
            return 0x0E;
        case VK_TAB:
            return 0x0F;
        case VK_RETURN:
            return 0x1C;
        case VK_CONTROL:
        case VK_LCONTROL:
        case VK_RCONTROL:
            return 0x1D;
        case VK_SHIFT:
        case VK_LSHIFT:
            return 0x2A;
        case VK_RSHIFT:
            return 0x36;
        case VK_MENU:
            return 0x38;
        case VK_SPACE:
            return 0x39;
        case VK_CAPITAL:
            return 0x3A;
        case VK_HOME:
            return 0x47;
        case VK_UP:
            return 0x48;
        case VK_PRIOR:
            return 0x49;
        case VK_LEFT:
            return 0x4B;
        case VK_RIGHT:
            return 0x4D;
        case VK_END:
            return 0x4F;
        case VK_DOWN:
            return 0x50;
        case VK_NEXT:
            return 0x51;
        case VK_INSERT:
            return 0x52;
        case VK_DELETE:
            return 0x53;
    }
    // F1 to F10 run on from 0x3B, so F5 gives 0x3F. Keys not handled here give 0.
    if (vk >= VK_F1 && vk <= VK_F10)
        return 0x3B + (vk - VK_F1);
    return 0;
}

// Keys that set lParam bit 24 even when the injected event does not mark itself extended.
bool IsExtendedKey(UINT vk) {
    switch (vk) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_INSERT:
        case VK_DELETE:
        case VK_DIVIDE:
        case VK_RCONTROL:
        case VK_RMENU:
            return true;
    }
    return false;
}

void QueueInput(const InputEvent& e) {
    // Input goes to the window thread's queue when there is one, else to the calling thread's; the
    // wake lets a pump blocked waiting for messages take it.
    auto q = WindowThreadQueue();
    if (!q)
        q = CurrentQueue();
    std::lock_guard lock(QueueMutex());
    q->input.push_back(e);
    WakeQueue(*q);
}

// Callers hold s.mutex. Right and bottom are exclusive, and the max keeps an empty rectangle from
// inverting the clamp range: with clip {10, 10, 10, 10} every point becomes (10, 10).
POINT ClampToClip(POINT p) {
    InputState& s = S();
    if (s.clipOn) {
        p.x = std::clamp(p.x, s.clip.left, std::max(s.clip.left, s.clip.right - 1));
        p.y = std::clamp(p.y, s.clip.top, std::max(s.clip.top, s.clip.bottom - 1));
    }
    return p;
}

// A null h is outside every subtree.
bool InSubtree(HWND root, HWND h) {
    return h && (h == root || IsChild(root, h));
}

// An activated top-level window becomes the last active popup of its family (GetLastActivePopup).
void NoteActivePopup(HWND hTopLevel) {
    // lastActivePopup is written under the table mutex.
    if (auto root = Find(RootOwnerOf(hTopLevel))) {
        std::lock_guard lock(TableMutex());
        root->lastActivePopup = hTopLevel;
    }
}

// The last active popup going leaves its owner the family's last active popup.
void ForgetActivePopup(HWND hWnd) {
    auto w = Find(hWnd);
    // Child windows and unowned windows are skipped; only an owned top-level window hands the role
    // back to its owner.
    if (!w || w->parent || !w->owner)
        return;
    if (auto root = Find(RootOwnerOf(hWnd))) {
        std::lock_guard lock(TableMutex());
        if (root->lastActivePopup == hWnd)
            root->lastActivePopup = w->owner;
    }
}

// Built from the synchronous state, so the flags match what was down when this message was made.
UINT MouseKeyFlags(const BYTE* keys) {
    UINT f = 0;
    if (Down(keys, VK_LBUTTON))
        f |= MK_LBUTTON;
    if (Down(keys, VK_RBUTTON))
        f |= MK_RBUTTON;
    if (Down(keys, VK_MBUTTON))
        f |= MK_MBUTTON;
    if (Down(keys, VK_SHIFT))
        f |= MK_SHIFT;
    if (Down(keys, VK_CONTROL))
        f |= MK_CONTROL;
    return f;
}

// Indexed by button number: 0 left, 1 right, 2 middle, the range InjectButton lets through.
const UINT kButtonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
const UINT kDownMsg[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
const UINT kUpMsg[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
const UINT kDblMsg[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};

// Descends from a window into the child under a point (screen coordinates).
HWND DeepestChild(HWND parent, POINT screen, int* hit) {
    // Returns parent itself when the point is outside its client area or on no child that takes
    // it, and overwrites hit with each child's WM_NCHITTEST answer on the way down.
    auto pw = Find(parent);
    if (!pw)
        return parent;
    POINT co = ClientOrigin(*pw);
    RECT client = ClientAreaInWindow(*pw);
    int cw = client.right - client.left, ch = client.bottom - client.top;
    // Child rectangles are in the parent's client coordinates, so the screen point is made
    // client-relative first.
    POINT local{screen.x - co.x, screen.y - co.y};
    if (local.x < 0 || local.y < 0 || local.x >= cw || local.y >= ch)
        return parent;
    std::vector<HWND> kids;
    {
        std::lock_guard lock(TableMutex());
        // The child list is copied under the lock and walked without it, since SendMessage below
        // runs handlers that may create or destroy children.
        kids = pw->children;
    }
    // The first child in the list that contains the point and takes it wins; later overlapping
    // siblings are not considered.
    for (HWND k : kids) {
        auto kw = Find(k);
        if (!kw || !(kw->style & WS_VISIBLE) || kw->redrawOff)
            continue;
        if (!::PtInRect(&kw->rect, local))
            continue;
        if (kw->style & WS_DISABLED)
            continue; // a disabled control lets its parent have the input
        int h = (int)SendMessage(k, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        // A child answering HTTRANSPARENT passes the point on to its later siblings, and to the
        // parent if none takes it.
        if (h == HTTRANSPARENT)
            continue;
        *hit = h;
        return DeepestChild(k, screen, hit);
    }
    return parent;
}

// Keeps a press on a destroyed window from pairing with a later press as a double click.
void ClearClickIf(HWND root) {
    InputState& s = S();
    if (InSubtree(root, s.lastClickWnd)) {
        s.lastClickWnd = nullptr;
        s.lastClickTime = INT64_MIN / 2;
    }
}

void LeaveTracked(HWND now) {
    InputState& s = S();
    // The message is posted once and the tracking cleared, so the window must call TrackMouseEvent
    // again to hear of its next leave. Passing the window now under the pointer keeps tracking
    // while the pointer stays on it.
    if (s.tracked && s.tracked != now) {
        HWND t = s.tracked;
        s.tracked = nullptr;
        PostMessage(t, WM_MOUSELEAVE, 0, 0);
    }
}

CursorEntry* NewCursor(HINSTANCE module, UINT id, std::optional<platform::CursorData> data) {
    auto* e = new CursorEntry; // lives for the process: the handle is its address
    e->id = id;
    e->module = module;
    e->data = std::move(data);
    return e;
}

} // namespace

namespace platform::ui {

POINT CurrentPointer() {
    // Locked because injection threads write the pointer.
    std::lock_guard lock(S().mutex);
    return S().pointer;
}

bool MenuKeyTapped() {
    // True only while the key-up that completed an Alt or F10 tap is handled; the next processed
    // event clears it.
    return S().menuKeyTapped;
}

void ForgetMenuKey() {
    S().menuKeyDown = 0;
    S().menuKeyTapped = false;
}

bool CharFromKey(UINT vk, BYTE* ch) {
    // Uses the synchronous key state, so Shift and Caps Lock count as they were when the current
    // key message was made.
    return CharFromKeyState(vk & 0xFF, S().syncKeys, ch);
}

HWND MouseTargetFromPoint(POINT screen, int* hitTest) {
    int hit = HTNOWHERE;
    // Top-level windows are tried in the order GetTopLevelWindows gives; the first visible, not
    // minimized one whose window rectangle holds the point takes it.
    for (HWND top : platform::GetTopLevelWindows()) {
        auto w = Find(top);
        if (!w || !(w->style & WS_VISIBLE) || w->minimized)
            continue;
        POINT o = WindowOrigin(*w);
        RECT r{o.x, o.y, o.x + WindowWidth(*w), o.y + WindowHeight(*w)};
        if (!::PtInRect(&r, screen))
            continue;
        hit = (int)SendMessage(top, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        HWND target = top;
        // Only a client-area hit descends into children; a frame hit stays with the top-level
        // window and its hit code.
        if (hit == HTCLIENT)
            target = DeepestChild(top, screen, &hit);
        if (hitTest)
            *hitTest = hit;
        return target;
    }
    // No window under the point gives nullptr with HTNOWHERE.
    if (hitTest)
        *hitTest = HTNOWHERE;
    return nullptr;
}

// The window a disabled top-level window hands a press on to: the front-most visible, enabled window with a
// caption that it owns (directly or through other owned windows), which is its modal dialog; pop-ups (menus,
// drop-down lists, tooltips) do not take the activation.
static void ActivateEnabledOwnedWindow(HWND top) {
    auto tw = Find(top);
    if (!tw || !(tw->style & WS_DISABLED))
        return;
    auto ownedBy = [top](HWND h) {
        // Walks the owner chain at most 64 steps, so an owner loop cannot hang the search.
        for (int depth = 0; h && depth < 64; ++depth) {
            auto hw = Find(h);
            if (!hw)
                return false;
            h = hw->owner;
            if (h == top)
                return true;
        }
        return false;
    };
    // Only the first match, in the order GetTopLevelWindows gives, is activated.
    for (HWND h : platform::GetTopLevelWindows()) {
        auto hw = Find(h);
        if (h == top || !hw || !IsReallyVisible(*hw) || hw->minimized || (hw->style & WS_DISABLED) ||
            (hw->style & WS_CAPTION) != WS_CAPTION || !ownedBy(h))
            continue;
        // An already active dialog is only raised, since SetActiveWindow returns at once for the
        // active window without reordering it.
        if (::GetActiveWindow() == h)
            ::BringWindowToTop(h);
        else
            ::SetActiveWindow(h);
        return;
    }
}

// Turns one injected event into the MSG to dispatch; false means the event is consumed with
// nothing to dispatch, though key state, pointer and click memory may still have changed.
bool ProcessInputEvent(const InputEvent& e, MSG& out) {
    InputState& s = S();
    int64_t now = platform::GetClock().MonotonicMicros();
    out = MSG{};
    // MSG time is the clock in milliseconds, truncated to 32 bits.
    out.time = (DWORD)(now / 1000);
    // Cleared for every event, so MenuKeyTapped answers only during the key-up that set it.
    s.menuKeyTapped = false;

    if (e.kind == InputKind::KeyDown || e.kind == InputKind::KeyUp) {
        bool down = e.kind == InputKind::KeyDown;
        UINT vk = e.vk & 0xFF;
        // Read before UpdateKey so a repeat, down while already down, can be told from a fresh
        // press.
        bool wasDown = Down(s.syncKeys, vk);
        // Alt (or F10) pressed and released with nothing between selects the menu bar; Ctrl or Shift held
        // with it, another key or a mouse button between makes it a modifier, not a menu key.
        if (down && !wasDown) {
            const bool plain = !Down(s.syncKeys, VK_CONTROL) && !Down(s.syncKeys, VK_SHIFT);
            // Alt down sets menuKeyDown to VK_MENU and Alt up then sets menuKeyTapped. Alt down, F
            // down, Alt up does not: the fresh press of F resets menuKeyDown to 0. Repeats of Alt
            // itself keep it.
            s.menuKeyDown = (vk == VK_MENU || vk == VK_F10) && plain ? vk : 0;
        } else if (down && vk != s.menuKeyDown) {
            s.menuKeyDown = 0; // another key held down and repeating
        } else if (!down) {
            s.menuKeyTapped = vk == s.menuKeyDown && vk != 0;
            // The release of any other key leaves a pending Alt press alone.
            if (vk == s.menuKeyDown)
                s.menuKeyDown = 0;
        }
        UpdateKey(s.syncKeys, vk, down);
        // Keys go to the focus window, else to the active window when nothing has the focus.
        HWND target = (s.focus && IsWindow(s.focus)) ? s.focus : nullptr;
        bool alt = Down(s.syncKeys, VK_MENU);
        // The release of Alt itself is a system key too, as on Windows.
        bool sys = alt || vk == VK_F10 || (vk == VK_MENU && !down) || (!target && s.active);
        if (!target)
            target = (s.active && IsWindow(s.active)) ? s.active : nullptr;
        if (!target)
            return false;
        auto w = Find(target);
        // A disabled target drops the key, but the key state above has already changed.
        if (!w || !IsReallyEnabled(*w))
            return false;
        UINT scan = e.scanCode ? e.scanCode : ScanCode(vk);
        // lParam holds a repeat count of 1 in bits 0-15, the scan code in 16-23, extended in 24,
        // Alt in 29, previous state in 30 and release in 31: a first press of 'A' gives
        // 0x001E0001, an auto-repeat 0x401E0001, its release 0xC01E0001.
        LPARAM lp = 1 | ((LPARAM)(scan & 0xFF) << 16);
        if (e.extended || IsExtendedKey(vk))
            lp |= (LPARAM)1 << 24;
        if (alt)
            lp |= (LPARAM)1 << 29;
        if (down ? wasDown : true)
            lp |= (LPARAM)1 << 30;
        if (!down)
            lp |= (LPARAM)1u << 31;
        out.hwnd = target;
        out.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        out.wParam = vk;
        out.lParam = (LPARAM)(DWORD)lp;
        out.pt = CurrentPointer();
        return true;
    }
    if (e.kind == InputKind::Char) {
        // Characters only go to the focus window, with a repeat count of 1 and no other lParam
        // bits.
        HWND target = (s.focus && IsWindow(s.focus)) ? s.focus : nullptr;
        if (!target)
            return false;
        out.hwnd = target;
        out.message = WM_CHAR;
        out.wParam = e.ch;
        out.lParam = 1;
        out.pt = CurrentPointer();
        return true;
    }

    // Mouse
    POINT p = e.screen;
    {
        // Every mouse event moves the pointer, those dropped below included.
        std::lock_guard lock(s.mutex);
        s.pointer = p;
    }
    // Button state changes before the eat check below, so the release that ends an eaten click
    // already sees its button up.
    if (e.kind == InputKind::ButtonDown || e.kind == InputKind::ButtonUp)
        UpdateKey(s.syncKeys, kButtonVk[e.button], e.kind == InputKind::ButtonDown);
    // A mouse press between an Alt press and its release keeps the release from selecting the menu
    // bar.
    if (e.kind == InputKind::ButtonDown)
        s.menuKeyDown = 0;
    out.pt = p;

    int hit = HTNOWHERE;
    HWND under = MouseTargetFromPoint(p, &hit);
    HWND target = under;
    // Capture sends every mouse event to the capturing window with the hit code
    // SetNonClientCapture stored, while under stays the window really under the pointer, for leave
    // tracking.
    if (s.capture && IsWindow(s.capture)) {
        target = s.capture;
        hit = s.captureHit;
    }
    LeaveTracked(under);
    // A new press clears the flag, so only the rest of the click whose window was destroyed is
    // eaten.
    if (e.kind == InputKind::ButtonDown)
        s.eatClick = false;
    if (s.eatClick && e.kind != InputKind::Wheel) {
        const bool held = (s.syncKeys[VK_LBUTTON] | s.syncKeys[VK_RBUTTON] | s.syncKeys[VK_MBUTTON]) & 0x80;
        // The press's window is destroyed with the left button down: moves with it held are
        // dropped, and so is the release, which finds no button held and clears the flag. A move
        // with no button held clears the flag and goes through; wheel events are never eaten.
        if (e.kind == InputKind::ButtonUp || held) {
            s.eatClick = held;
            return false;
        }
        s.eatClick = false;
    }
    if (!target)
        return false;
    auto w = Find(target);
    if (!w || !IsReallyEnabled(*w)) {
        // A window disabled by a modal dialog gets no input; a press on it brings the dialog forward and
        // activates it, so it never stays hidden behind its owner.
        if (w && e.kind == InputKind::ButtonDown)
            ActivateEnabledOwnedWindow(TopLevelOf(target));
        return false;
    }

    UINT message;
    switch (e.kind) {
        case InputKind::MouseMove:
            message = WM_MOUSEMOVE;
            break;
        case InputKind::ButtonDown:
            message = kDownMsg[e.button];
            break;
        case InputKind::ButtonUp:
            message = kUpMsg[e.button];
            break;
        case InputKind::Wheel:
            message = WM_MOUSEWHEEL;
            break;
        default:
            return false;
    }

    // No activation happens while a window holds the capture.
    if (e.kind == InputKind::ButtonDown && !s.capture) {
        // Every press asks the window (and through DefWindowProc its parents) about activation: an inactive
        // top-level window is activated, and MDI children and views activate themselves on it.
        HWND top = TopLevelOf(target);
        bool childWindow = top != target;
        // A press on the active top-level window itself sends no WM_MOUSEACTIVATE; a press on a
        // child of it does, so views and MDI children can activate themselves.
        if (top && (top != s.active || childWindow)) {
            int r = (int)SendMessage(target, WM_MOUSEACTIVATE, (WPARAM)top, MAKELPARAM(hit, message));
            // Activation happens before the press is delivered, so the window's handlers already
            // see it active when the press arrives.
            if (top != s.active && r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT)
                ::SetActiveWindow(top);
            // The EAT answers consume the press: no WM_SETCURSOR and no button message follow.
            if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT)
                return false;
            // The WM_MOUSEACTIVATE handler may have destroyed the target.
            if (!IsWindow(target))
                return false;
        }
    }
    // WM_SETCURSOR lets the window under the pointer choose the cursor; it is not sent under
    // capture or for the wheel.
    if (!s.capture && e.kind != InputKind::Wheel)
        SendMessage(target, WM_SETCURSOR, (WPARAM)target, MAKELPARAM(hit, message));
    if (!IsWindow(target))
        return false;

    if (e.kind == InputKind::Wheel) {
        out.hwnd = target;
        out.message = WM_MOUSEWHEEL;
        // The delta goes in the high word and the key flags in the low one; unlike the other
        // client messages, lParam keeps screen coordinates.
        out.wParam = MAKEWPARAM(MouseKeyFlags(s.syncKeys), (WORD)(short)e.wheelDelta);
        out.lParam = MAKELPARAM(p.x, p.y);
        return true;
    }

    bool client = hit == HTCLIENT;
    if (e.kind == InputKind::ButtonDown) {
        // An injected time takes precedence, so tests can place two presses an exact interval
        // apart; 0 means the processing time.
        const int64_t when = e.when ? e.when : now;
        bool dblClass = w->cls && (w->cls->style & CS_DBLCLKS);
        // A double click needs the same window, button and area kind (client or frame), at most
        // kDoubleClickMicros apart and at most kDoubleClickSlop pixels off in each direction.
        bool quick = s.lastClickWnd == target && s.lastClickButton == e.button &&
                     s.lastClickNonClient == !client && when - s.lastClickTime <= kDoubleClickMicros &&
                     std::abs(p.x - s.lastClickPoint.x) <= kDoubleClickSlop &&
                     std::abs(p.y - s.lastClickPoint.y) <= kDoubleClickSlop;
        // Client double clicks need a class with CS_DBLCLKS, frame ones do not. The record is
        // cleared after a double click, so presses at 0, 300 and 600 ms give down, double click,
        // down.
        if (quick && (dblClass || !client)) {
            message = kDblMsg[e.button];
            s.lastClickWnd = nullptr;
            s.lastClickTime = INT64_MIN / 2;
        } else {
            s.lastClickWnd = target;
            s.lastClickButton = e.button;
            s.lastClickTime = when;
            s.lastClickPoint = p;
            s.lastClickNonClient = !client;
        }
    }
    out.hwnd = target;
    // Kept so OnWindowDestroying can tell whether the window being destroyed took the current
    // press.
    if (e.kind == InputKind::ButtonDown)
        s.pressWnd = target;
    if (client) {
        POINT local = p;
        ::ScreenToClient(target, &local);
        out.message = message;
        out.wParam = MouseKeyFlags(s.syncKeys);
        // Client coordinates go through short so negative values, as in a captured drag left of or
        // above the window, survive the MAKELPARAM packing.
        out.lParam = MAKELPARAM((WORD)(short)local.x, (WORD)(short)local.y);
    } else {
        // Non-client messages: WM_NCMOUSEMOVE is WM_MOUSEMOVE - 0x160, the buttons likewise.
        out.message = message - (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
        // Frame messages carry the hit code in wParam and the screen point in lParam.
        out.wParam = (WPARAM)hit;
        out.lParam = MAKELPARAM((WORD)(short)p.x, (WORD)(short)p.y);
    }
    return true;
}

// SetCapture resets captureHit to HTCLIENT, so the hit code is stored after it; the check skips it
// when the capture did not take, as for a handle that is not a window.
void SetNonClientCapture(HWND hWnd, int hit) {
    ::SetCapture(hWnd);
    InputState& s = S();
    if (s.capture == hWnd)
        s.captureHit = hit;
}

void OnWindowDestroying(HWND hWnd) {
    InputState& s = S();
    // The owner is looked up while the window is still in the table.
    ForgetActivePopup(hWnd);
    // If the current press went into this subtree, the rest of that click is eaten while a button
    // stays held.
    if (InSubtree(hWnd, s.pressWnd)) {
        s.pressWnd = nullptr;
        s.eatClick = (s.syncKeys[VK_LBUTTON] | s.syncKeys[VK_RBUTTON] | s.syncKeys[VK_MBUTTON]) & 0x80;
    }
    if (InSubtree(hWnd, s.capture))
        ::ReleaseCapture();
    if (InSubtree(hWnd, s.focus)) {
        HWND f = s.focus;
        // The focus is cleared before WM_KILLFOCUS, which names no successor, so a handler asking
        // GetFocus sees none.
        s.focus = nullptr;
        SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
    // A caret owned in the subtree is reset without the timer kill and repaint DestroyCaret does.
    if (InSubtree(hWnd, s.caret.owner))
        s.caret = platform::CaretState{};
    if (InSubtree(hWnd, s.tracked))
        s.tracked = nullptr;
    ClearClickIf(hWnd);
    if (s.active == hWnd) {
        // Activation passes to the owner, else to the front-most other visible top-level window.
        auto w = Find(hWnd);
        HWND next = nullptr;
        // Activation passes to the owner if it is visible and enabled, else to the first visible,
        // enabled top-level window that is not being destroyed.
        if (w && w->owner && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner))
            next = w->owner;
        if (!next) {
            for (HWND t : platform::GetTopLevelWindows()) {
                auto tw = Find(t);
                if (t != hWnd && tw && !tw->destroying && IsReallyVisible(*tw) &&
                    !(tw->style & WS_DISABLED)) {
                    next = t;
                    break;
                }
            }
        }
        SendMessage(hWnd, WM_NCACTIVATE, FALSE, 0);
        SendMessage(hWnd, WM_ACTIVATE, WA_INACTIVE, (LPARAM)next);
        // active is cleared before the next window is activated, so SetActiveWindow sends no
        // second deactivation to the window being destroyed.
        s.active = nullptr;
        if (next)
            ::SetActiveWindow(next);
    }
}

namespace {

// An active top-level window that is hidden or disabled passes the activation to its owner, else to the
// front-most other visible, enabled window (or to none).
void PassActivationOn(HWND hWnd) {
    InputState& s = S();
    auto w = Find(hWnd);
    // Only the active top-level window passes activation on; other windows and children leave it
    // alone.
    if (s.active == hWnd && w && IsTopLevel(*w)) {
        HWND next = nullptr;
        if (w->owner && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner))
            next = w->owner;
        if (!next) {
            for (HWND t : platform::GetTopLevelWindows()) {
                auto tw = Find(t);
                // A minimized window is not chosen here; with no candidate
                // SetActiveWindow(nullptr) leaves nothing active and drops the focus.
                if (t != hWnd && tw && IsReallyVisible(*tw) && !(tw->style & WS_DISABLED) && !tw->minimized) {
                    next = t;
                    break;
                }
            }
        }
        ::SetActiveWindow(next);
    }
}

} // namespace

void OnWindowHidden(HWND hWnd) {
    InputState& s = S();
    // Capture held by the window or any descendant ends when it hides.
    if (InSubtree(hWnd, s.capture))
        ::ReleaseCapture();
    auto w = Find(hWnd);
    if (InSubtree(hWnd, s.focus)) {
        // Focus inside the hidden subtree moves to the window's parent when that is visible, else
        // nowhere.
        if (w && w->parent && IsWindowVisible(w->parent))
            ::SetFocus(w->parent);
        else
            ::SetFocus(nullptr);
    }
    PassActivationOn(hWnd);
}

void OnWindowDisabled(HWND hWnd) {
    // The activation goes first, while the focus is still where the user left it: the window's WM_ACTIVATE
    // (WA_INACTIVE) sees the control that has it, which the dialog manager keeps and gives back when the window
    // is activated again (a modal dialog's or message box's owner, once it ends). Then whatever focus and
    // capture the window still holds are dropped, as for a hidden window.
    PassActivationOn(hWnd);
    OnWindowHidden(hWnd);
}

} // namespace platform::ui

// ---------------------------------------------------------------------------------------------------------------
// Focus, activation, capture

HWND SetFocus(HWND hWnd) {
    platform::CheckWindowThread("SetFocus");
    InputState& s = S();
    // A disabled or unknown window refuses the focus and returns nullptr with nothing changed. A
    // window in an inactive top-level window activates it first, so WM_ACTIVATE comes before
    // WM_KILLFOCUS and WM_SETFOCUS.
    if (hWnd) {
        auto w = Find(hWnd);
        if (!w || (w->style & WS_DISABLED))
            return nullptr;
        HWND top = TopLevelOf(hWnd);
        if (top && top != s.active)
            ::SetActiveWindow(top);
    }
    HWND old = (s.focus && IsWindow(s.focus)) ? s.focus : nullptr;
    // Focusing the window that has the focus sends no messages.
    if (old == hWnd) {
        s.focus = hWnd;
        return old;
    }
    if (old) {
        SendMessage(old, WM_KILLFOCUS, (WPARAM)hWnd, 0);
        // The handler moved the focus itself; a window that destroyed itself on losing the focus (an in-place
        // editor) still hands it on.
        if (s.focus != old && IsWindow(old))
            return old;
    }
    // hWnd may have been destroyed by the WM_KILLFOCUS handler; then nothing gets the focus.
    s.focus = IsWindow(hWnd) ? hWnd : nullptr;
    if (s.focus)
        SendMessage(hWnd, WM_SETFOCUS, (WPARAM)old, 0);
    return old;
}

HWND GetFocus() {
    InputState& s = S();
    // A handle to a destroyed window is cleared here.
    if (s.focus && !IsWindow(s.focus))
        s.focus = nullptr;
    return s.focus;
}

HWND SetActiveWindow(HWND hWnd) {
    platform::CheckWindowThread("SetActiveWindow");
    InputState& s = S();
    // Activation always goes to the top-level window of the one given.
    if (hWnd)
        hWnd = TopLevelOf(hWnd);
    HWND old = (s.active && IsWindow(s.active)) ? s.active : nullptr;
    if (hWnd == old)
        return old;
    if (old) {
        // The old window is told first, with the new one in lParam; WM_ACTIVATEAPP FALSE goes out
        // only when nothing takes over.
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), (LPARAM)hWnd);
        if (!hWnd)
            SendMessage(old, WM_ACTIVATEAPP, FALSE, 0);
    }
    // active is set before the new window's messages, so their handlers see GetActiveWindow return
    // it.
    s.active = hWnd;
    if (hWnd) {
        // Activating raises the window to the top of the z-order.
        if (auto w = Find(hWnd))
            Reorder(*w, HWND_TOP);
        NoteActivePopup(hWnd);
        // WM_ACTIVATEAPP TRUE goes only to a window activated when none was active before.
        if (!old)
            SendMessage(hWnd, WM_ACTIVATEAPP, TRUE, 0);
        SendMessage(hWnd, WM_NCACTIVATE, TRUE, 0);
        SendMessage(hWnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hWnd)), (LPARAM)old);
    } else if (s.focus) {
        HWND f = s.focus;
        s.focus = nullptr;
        SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
    return old;
}

HWND GetActiveWindow() {
    InputState& s = S();
    if (s.active && !IsWindow(s.active))
        s.active = nullptr;
    return s.active;
}

BOOL SetForegroundWindow(HWND hWnd) {
    // Foreground and activation are the same thing here.
    if (!IsWindow(hWnd))
        return FALSE;
    ::SetActiveWindow(hWnd);
    return TRUE;
}

HWND GetForegroundWindow() {
    return GetActiveWindow();
}

HWND GetDesktopWindow() {
    // There is no desktop window; callers get NULL.
    return nullptr;
}

HWND SetCapture(HWND hWnd) {
    platform::CheckWindowThread("SetCapture");
    InputState& s = S();
    // A capture handle whose window is gone counts as none when deciding whom to tell.
    HWND old = (s.capture && IsWindow(s.capture)) ? s.capture : nullptr;
    // A handle that is not a window releases the capture instead; each call resets the hit code to
    // a client capture.
    s.capture = IsWindow(hWnd) ? hWnd : nullptr;
    s.captureHit = HTCLIENT;
    // WM_CAPTURECHANGED goes to the window losing the capture, with the new holder in lParam;
    // capturing the same window again sends nothing.
    if (old && old != s.capture)
        SendMessage(old, WM_CAPTURECHANGED, 0, (LPARAM)s.capture);
    return old;
}

HWND GetCapture() {
    InputState& s = S();
    if (s.capture && !IsWindow(s.capture))
        s.capture = nullptr;
    return s.capture;
}

BOOL ReleaseCapture() {
    InputState& s = S();
    // Returns TRUE even when nothing held the capture.
    HWND old = s.capture;
    s.capture = nullptr;
    s.captureHit = HTCLIENT;
    if (old && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WindowFromPoint(POINT Point) {
    int hit;
    // The window a mouse event at the point would go to, without regard to capture.
    return MouseTargetFromPoint(Point, &hit);
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point) {
    // The point is in the parent's client coordinates, like the child rectangles. Hidden and
    // disabled children count here; the first in the list containing the point is returned, else
    // the parent, and a point outside the client area gives nullptr.
    auto pw = Find(hWndParent);
    if (!pw)
        return nullptr;
    RECT c;
    ::GetClientRect(hWndParent, &c);
    if (!::PtInRect(&c, Point))
        return nullptr;
    std::vector<HWND> kids;
    {
        std::lock_guard lock(TableMutex());
        kids = pw->children;
    }
    for (HWND k : kids) {
        auto kw = Find(k);
        if (kw && ::PtInRect(&kw->rect, Point))
            return k;
    }
    return hWndParent;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) {
    if (!lpEventTrack)
        return FALSE;
    InputState& s = S();
    if (lpEventTrack->dwFlags & TME_CANCEL) {
        // Cancelling only stops tracking for the window that holds it; a new TME_LEAVE replaces
        // the tracked window without telling the old one.
        if (s.tracked == lpEventTrack->hwndTrack)
            s.tracked = nullptr;
        return TRUE;
    }
    if (lpEventTrack->dwFlags & TME_LEAVE) {
        if (!IsWindow(lpEventTrack->hwndTrack))
            return FALSE;
        int hit;
        HWND under = MouseTargetFromPoint(CurrentPointer(), &hit);
        // If the pointer is already off the window the leave is posted at once. The comparison is
        // with the deepest window under the pointer, so a parent tracking while the pointer is
        // over one of its children is told it left.
        if (under != lpEventTrack->hwndTrack) {
            PostMessage(lpEventTrack->hwndTrack, WM_MOUSELEAVE, 0, 0);
            s.tracked = nullptr;
        } else {
            s.tracked = lpEventTrack->hwndTrack;
        }
    }
    return TRUE;
}

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) {
    return TrackMouseEvent(lpEventTrack);
}

// ---------------------------------------------------------------------------------------------------------------
// Keys

SHORT GetKeyState(int nVirtKey) {
    // The high bit shows the key down, making the SHORT negative, and the low bit the toggle: Caps
    // Lock on and not held gives 0x0001, held 0x8001.
    BYTE k = S().syncKeys[nVirtKey & 0xFF];
    return (SHORT)(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vKey) {
    InputState& s = S();
    std::lock_guard lock(s.mutex);
    // The toggle bit is not reported here.
    return (SHORT)((s.asyncKeys[vKey & 0xFF] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(PBYTE lpKeyState) {
    if (!lpKeyState)
        return FALSE;
    std::memcpy(lpKeyState, S().syncKeys, 256);
    return TRUE;
}

BOOL SetKeyboardState(LPBYTE lpKeyState) {
    if (!lpKeyState)
        return FALSE;
    // Only the synchronous state changes; asyncKeys stay as they were.
    std::memcpy(S().syncKeys, lpKeyState, 256);
    return TRUE;
}

int ToAscii(UINT uVirtKey, UINT uScanCode, const BYTE* lpKeyState, LPWORD lpChar, UINT uFlags) {
    if (!lpKeyState || !lpChar)
        return 0;
    BYTE ch;
    // Returns 1 with one character, 0 when the key gives none with the given state.
    if (!CharFromKeyState(uVirtKey & 0xFF, lpKeyState, &ch))
        return 0;
    *lpChar = ch;
    return 1;
}

UINT MapVirtualKey(UINT uCode, UINT uMapType) {
    // Type 0 maps a key to its scan code and type 2 to its unshifted character; other types give
    // 0.
    if (uMapType == 0)
        return ScanCode(uCode);
    if (uMapType == 2) {
        BYTE keys[256] = {};
        BYTE ch;
        // The character comes from an empty key state, so toggles count as off, and letters are
        // reported upper case: 'A' gives 'a' from the table and 'A' after the subtraction,
        // VK_OEM_1 gives ';', keypad digits give 0.
        return CharFromKeyState(uCode, keys, &ch) ? (UINT)(ch >= 'a' && ch <= 'z' ? ch - 32 : ch) : 0;
    }
    return 0;
}

// asyncKeys change at once; the message and the synchronous state follow when the pump processes
// the event.
void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, ULONG_PTR dwExtraInfo) {
    InputEvent e;
    e.kind = (dwFlags & KEYEVENTF_KEYUP) ? InputKind::KeyUp : InputKind::KeyDown;
    e.vk = bVk;
    e.scanCode = bScan;
    e.extended = (dwFlags & KEYEVENTF_EXTENDEDKEY) != 0;
    {
        std::lock_guard lock(S().mutex);
        UpdateKey(S().asyncKeys, bVk, e.kind == InputKind::KeyDown);
    }
    QueueInput(e);
}

// ---------------------------------------------------------------------------------------------------------------
// Pointer and cursors

BOOL GetCursorPos(LPPOINT lpPoint) {
    if (!lpPoint)
        return FALSE;
    *lpPoint = CurrentPointer();
    return TRUE;
}

BOOL SetCursorPos(int X, int Y) {
    POINT p;
    {
        std::lock_guard lock(S().mutex);
        // The pointer moves at once, the display follows, and the injected move gives windows
        // their WM_MOUSEMOVE when it is processed.
        p = ClampToClip(POINT{X, Y});
        S().pointer = p;
    }
    if (auto* d = platform::GetDisplayBackend())
        d->PointerWarped(p);
    platform::InjectMouseMove(p);
    return TRUE;
}

BOOL ClipCursor(const RECT* lpRect) {
    InputState& s = S();
    std::lock_guard lock(s.mutex);
    if (!lpRect) {
        s.clipOn = false;
        return TRUE;
    }
    s.clipOn = true;
    s.clip = *lpRect;
    // A pointer outside the new clip is pulled in at once, without a move message.
    s.pointer = ClampToClip(s.pointer);
    return TRUE;
}

BOOL GetClipCursor(LPRECT lpRect) {
    if (!lpRect)
        return FALSE;
    InputState& s = S();
    std::lock_guard lock(s.mutex);
    if (s.clipOn)
        *lpRect = s.clip;
    else {
        // Not clipped: the whole screen.
        platform::ScreenMetrics m = platform::GetScreenMetrics();
        *lpRect = RECT{0, 0, m.width, m.height};
    }
    return TRUE;
}

HCURSOR SetCursor(HCURSOR hCursor) {
    platform::CheckWindowThread("SetCursor");
    InputState& s = S();
    HCURSOR old = s.cursor;
    s.cursor = hCursor;
    // Only a real change reaches the display, so setting the same cursor again does not.
    if (old != hCursor)
        if (auto* d = platform::GetDisplayBackend())
            d->CursorChanged(hCursor);
    return old;
}

HCURSOR GetCursor() {
    return S().cursor;
}

HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName) {
    // Only integer ids are accepted; a string name returns nullptr.
    if (!lpCursorName || !IS_INTRESOURCE(lpCursorName))
        return nullptr;
    UINT id = (UINT)(ULONG_PTR)lpCursorName;
    InputState& s = S();
    // Its own mutex, not s.mutex, guards the cache.
    static std::mutex m;
    std::lock_guard lock(m);
    // Ids in this range with no module are the standard cursors: they load no data and always
    // succeed. A module cursor that fails to load is not cached.
    bool standard = !hInstance && id >= 32512 && id <= 32651;
    auto key = std::make_pair(standard ? (HINSTANCE) nullptr : hInstance, id);
    auto it = s.cursors.find(key);
    if (it != s.cursors.end())
        return (HCURSOR)it->second;
    std::optional<platform::CursorData> data;
    if (!standard) {
        data = hInstance ? platform::LoadCursorData(hInstance, id) : platform::LoadCursorData(id);
        if (!data)
            return nullptr;
    }
    CursorEntry* e = NewCursor(key.first, id, std::move(data));
    s.cursors[key] = e;
    return (HCURSOR)e;
}

int ShowCursor(BOOL bShow) {
    InputState& s = S();
    s.cursorShow += bShow ? 1 : -1;
    // Only counts, returning the new count.
    return s.cursorShow;
}

BOOL DestroyCursor(HCURSOR) {
    // Cursors live for the process, so destroying one has nothing to free.
    return TRUE;
}

namespace {

// An icon of a module's pack: its picture of the standard icon size (32 x 32), else its first, with its mask.
// Made once per module and id and shared, as LoadIcon's icons are: nobody destroys it. NULL when the pack has
// no such icon or its picture is malformed.
HICON ModuleIcon(HINSTANCE hInstance, UINT id) {
    // Neither is ever deleted, so cached icons stay valid until exit.
    static std::mutex* m = new std::mutex;
    static auto* made = new std::map<std::pair<HINSTANCE, UINT>, HICON>;
    std::lock_guard lock(*m);
    const auto key = std::make_pair(hInstance, id);
    if (auto it = made->find(key); it != made->end())
        return it->second;
    const std::optional<platform::IconData> data = platform::LoadIconData(hInstance, id);
    // A failed load is not cached, so the next call tries again.
    if (!data || data->images.empty())
        return nullptr;
    const platform::IconImage* pick = &data->images.front();
    for (const platform::IconImage& image : data->images) {
        auto dib = platform::ParsePackedDib(std::span<const std::uint8_t>(image.image.data(), image.image.size()));
        if (dib && dib->width == platform::ui::kStandardIconSize && dib->height == platform::ui::kStandardIconSize) {
            pick = &image;
            break;
        }
    }
    HBITMAP hColor = platform::CreateBitmapFromPackedDib(pick->image.data(), pick->image.size());
    if (!hColor)
        return nullptr;
    // Without a mask picture IconOfPictures gets NULL for the mask.
    HBITMAP hMask =
        pick->mask.empty() ? nullptr : platform::CreateBitmapFromPackedDib(pick->mask.data(), pick->mask.size());
    HICON icon = platform::ui::IconOfPictures(hColor, hMask);
    DeleteObject(hColor);
    if (hMask)
        DeleteObject(hMask);
    if (icon)
        (*made)[key] = icon;
    return icon;
}

} // namespace

HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName) {
    if (!IS_INTRESOURCE(lpIconName))
        return nullptr;
    const UINT id = (UINT)(UINT_PTR)lpIconName;
    // The standard icons (a message box's) are the layer's own pictures; a module's icons (the program icon
    // an About box shows) come from its pack.
    if (!hInstance)
        return platform::ui::StandardIcon(id);
    return ModuleIcon(hInstance, id);
}

UINT platform::CursorResourceId(HCURSOR hCursor) {
    if (!hCursor)
        return 0;
    // A linear search of the cursor cache; a handle not made by LoadCursor gives 0.
    InputState& s = S();
    for (auto& [key, e] : s.cursors)
        if ((HCURSOR)e == hCursor)
            return e->id;
    return 0;
}

HCURSOR platform::CurrentCursor() {
    return S().cursor;
}

HCURSOR platform::ui::ArrowCursor() {
    return ::LoadCursor(nullptr, IDC_ARROW);
}

void platform::WaitCursor(int delta) {
    InputState& s = S();
    // Depth nests and never drops below 0: +1, +1, -1 keeps the wait cursor and a further -1
    // brings back the arrow; a -1 at depth 0 also sets the arrow.
    s.waitDepth = std::max(0, s.waitDepth + delta);
    if (s.waitDepth > 0)
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    else if (delta < 0)
        ::SetCursor(ArrowCursor());
}

int platform::WaitCursorDepth() {
    return S().waitDepth;
}

// ---------------------------------------------------------------------------------------------------------------
// Injection

void platform::InjectMouseMove(POINT screen) {
    InputEvent e;
    e.kind = InputKind::MouseMove;
    {
        std::lock_guard lock(S().mutex);
        // Clamped under the lock, so the queued point keeps to the clip in force at injection
        // time.
        e.screen = ClampToClip(screen);
    }
    QueueInput(e);
}

void platform::InjectButton(int button, bool down, POINT screen) {
    InjectButton(button, down, screen, 0);
}

void platform::InjectButton(int button, bool down, POINT screen, int64_t whenMicros) {
    // Buttons outside 0 to 2 are dropped, as the button tables have three entries.
    if (button < 0 || button > 2)
        return;
    InputEvent e;
    e.kind = down ? InputKind::ButtonDown : InputKind::ButtonUp;
    e.button = button;
    // 0 lets ProcessInputEvent use its own clock for double-click timing.
    e.when = whenMicros;
    {
        std::lock_guard lock(S().mutex);
        e.screen = ClampToClip(screen);
        UpdateKey(S().asyncKeys, kButtonVk[button], down);
    }
    QueueInput(e);
}

void platform::InjectWheel(int delta, POINT screen) {
    InputEvent e;
    e.kind = InputKind::Wheel;
    e.wheelDelta = delta;
    // The wheel changes no button state; its point still moves the pointer when processed.
    e.screen = screen;
    QueueInput(e);
}

// The scan code stays 0, so ProcessInputEvent derives it from vk.
void platform::InjectKey(UINT vk, bool down, bool extended) {
    InputEvent e;
    e.kind = down ? InputKind::KeyDown : InputKind::KeyUp;
    e.vk = vk;
    e.extended = extended;
    {
        std::lock_guard lock(S().mutex);
        UpdateKey(S().asyncKeys, vk, down);
    }
    QueueInput(e);
}

void platform::InjectChar(BYTE ch) {
    // Goes to the focus window as WM_CHAR with no change to key state.
    InputEvent e;
    e.kind = InputKind::Char;
    e.ch = ch;
    QueueInput(e);
}

void platform::ResetInputState() {
    InputState& s = S();
    {
        std::lock_guard lock(s.mutex);
        std::memset(s.asyncKeys, 0, sizeof s.asyncKeys);
        // Num Lock starts on again in both tables, as in the constructor.
        s.asyncKeys[VK_NUMLOCK] = 0x01;
        s.pointer = POINT{0, 0};
        s.clipOn = false;
    }
    std::memset(s.syncKeys, 0, sizeof s.syncKeys);
    s.syncKeys[VK_NUMLOCK] = 0x01;
    s.capture = nullptr;
    s.captureHit = HTCLIENT;
    s.tracked = nullptr;
    s.lastClickWnd = nullptr;
    s.lastClickTime = INT64_MIN / 2;
    s.waitDepth = 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Caret. The owner's composition inverts the caret's rectangle while it is shown and in the "on" half of its
// blink; a timer with its own procedure (the owner never sees its WM_TIMER) flips the phase on the platform
// clock and has the display present the window again.

namespace {

// One fixed id, so SetTimer restarts the same blink timer on the owner and KillTimer finds it.
constexpr UINT_PTR kCaretBlinkTimer = 0xCA7E0001u;

void PresentCaretOwner(HWND owner) {
    if (owner && IsWindow(owner))
        platform::ui::NotifyPainted(owner);
}

void CaretBlink(HWND hWnd, UINT, UINT_PTR, DWORD) {
    auto& c = S().caret;
    // A timer left on a window that no longer owns the caret stops itself on its next tick.
    if (c.owner != hWnd) {
        ::KillTimer(hWnd, kCaretBlinkTimer);
        return;
    }
    c.blinkOn = !c.blinkOn;
    // While hidden the phase still flips, but nothing is presented.
    if (c.hideCount == 0)
        PresentCaretOwner(hWnd);
}

// The caret turns on and the blink starts over (after a move or a show), as users expect while typing.
void RestartBlink() {
    auto& c = S().caret;
    c.blinkOn = true;
    // SetTimer with the same id replaces the running timer, so the first flip comes a full blink
    // period after the move or show.
    if (c.owner && c.hideCount == 0) {
        ::SetTimer(c.owner, kCaretBlinkTimer, GetCaretBlinkTime(), CaretBlink);
        PresentCaretOwner(c.owner);
    }
}

void DropCaret() {
    auto& c = S().caret;
    HWND old = c.owner;
    bool wasShown = c.hideCount == 0;
    // The state is reset before the old owner is presented, so its composition no longer draws the
    // caret and the last one shown is erased.
    c = platform::CaretState{};
    if (old && IsWindow(old)) {
        ::KillTimer(old, kCaretBlinkTimer);
        if (wasShown)
            PresentCaretOwner(old);
    }
}

} // namespace

UINT GetCaretBlinkTime() {
    // Each on and off phase of the blink lasts this many milliseconds.
    return 530;
}

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight) {
    platform::CheckWindowThread("CreateCaret");
    if (!IsWindow(hWnd))
        return FALSE;
    // Only one caret exists; creating one drops any other, on whatever window.
    DropCaret();
    platform::CaretState c;
    c.owner = hWnd;
    // A width of 0 becomes 1 pixel.
    c.size = SIZE{nWidth ? nWidth : 1, nHeight};
    // A new caret starts hidden; the first ShowCaret makes it visible.
    c.hideCount = 1;
    S().caret = c;
    return TRUE;
}

BOOL DestroyCaret() {
    DropCaret();
    return TRUE;
}

BOOL ShowCaret(HWND hWnd) {
    auto& c = S().caret;
    // hWnd NULL means the current caret owner.
    if (!c.owner || (hWnd && hWnd != c.owner))
        return FALSE;
    // Hides and shows nest: two HideCaret calls need two ShowCaret calls, and ShowCaret on a shown
    // caret does nothing.
    if (c.hideCount > 0) {
        --c.hideCount;
        if (c.hideCount == 0)
            RestartBlink();
    }
    return TRUE;
}

BOOL HideCaret(HWND hWnd) {
    auto& c = S().caret;
    if (!c.owner || (hWnd && hWnd != c.owner))
        return FALSE;
    ++c.hideCount;
    // Only the first hide stops the blink and presents the owner to erase the caret.
    if (c.hideCount == 1) {
        ::KillTimer(c.owner, kCaretBlinkTimer);
        PresentCaretOwner(c.owner);
    }
    return TRUE;
}

BOOL SetCaretPos(int X, int Y) {
    auto& c = S().caret;
    if (!c.owner)
        return FALSE;
    // A move restarts the blink so the caret shows at its new place at once; setting the same
    // position leaves the blink running.
    bool moved = c.pos.x != X || c.pos.y != Y;
    c.pos = POINT{X, Y};
    if (moved)
        RestartBlink();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint) {
    if (!lpPoint)
        return FALSE;
    *lpPoint = S().caret.pos;
    return TRUE;
}

bool platform::IsCaretDrawn() {
    const auto& c = S().caret;
    // A caret of height 0 or less is never drawn.
    return c.owner && c.hideCount == 0 && c.blinkOn && c.size.cy > 0;
}

platform::CaretState platform::GetCaretState() {
    return S().caret;
}
