// Test input: translates client points to screen points and characters to US keys, injects them and pumps.
#include "platform/testing/Input.h"

#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Wnd.h"

#include <cstring>

namespace platform::test {

namespace {

POINT ToScreen(HWND hWnd, POINT client) {
    POINT p = client;
    ::ClientToScreen(hWnd, &p);
    return p;
}

void ModifiersDown(UINT modifiers) {
    if (modifiers & kShift)
        platform::InjectKey(VK_SHIFT, true);
    if (modifiers & kCtrl)
        platform::InjectKey(VK_CONTROL, true);
    if (modifiers & kAlt)
        platform::InjectKey(VK_MENU, true);
}

void ModifiersUp(UINT modifiers) {
    if (modifiers & kAlt)
        platform::InjectKey(VK_MENU, false);
    if (modifiers & kCtrl)
        platform::InjectKey(VK_CONTROL, false);
    if (modifiers & kShift)
        platform::InjectKey(VK_SHIFT, false);
}

// The US key of a printable character: virtual key and whether Shift is needed; false for none.
bool KeyFor(char c, UINT* vk, bool* shift) {
    *shift = false;
    if (c >= 'a' && c <= 'z') {
        *vk = (UINT)(c - 'a' + 'A');
        return true;
    }
    if (c >= 'A' && c <= 'Z') {
        *vk = (UINT)c;
        *shift = true;
        return true;
    }
    if (c >= '0' && c <= '9') {
        *vk = (UINT)c;
        return true;
    }
    static const char shiftedDigits[] = ")!@#$%^&*(";
    if (const char* p = std::strchr(shiftedDigits, c); p && c) {
        *vk = (UINT)('0' + (p - shiftedDigits));
        *shift = true;
        return true;
    }
    struct Pair {
        char plain, shifted;
        UINT vk;
    };
    static const Pair pairs[] = {
        {';', ':', VK_OEM_1},     {'=', '+', VK_OEM_PLUS},   {',', '<', VK_OEM_COMMA},
        {'-', '_', VK_OEM_MINUS}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},
        {'`', '~', VK_OEM_3},     {'[', '{', VK_OEM_4},      {'\\', '|', VK_OEM_5},
        {']', '}', VK_OEM_6},     {'\'', '"', VK_OEM_7}};
    for (const Pair& p : pairs) {
        if (c == p.plain || c == p.shifted) {
            *vk = p.vk;
            *shift = c == p.shifted;
            return true;
        }
    }
    switch (c) {
        case ' ':
            *vk = VK_SPACE;
            return true;
        case '\n':
        case '\r':
            *vk = VK_RETURN;
            return true;
        case '\t':
            *vk = VK_TAB;
            return true;
        case '\b':
            *vk = VK_BACK;
            return true;
    }
    return false;
}

} // namespace

void Pump() {
    platform::PumpUntilIdle();
}

POINT Centre(HWND hWnd) {
    RECT r{0, 0, 0, 0};
    ::GetClientRect(hWnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool ClickCloseBox(HWND hWnd) {
    RECT r{0, 0, 0, 0};
    ::GetWindowRect(hWnd, &r);
    for (int y = r.top; y < r.top + 40 && y < r.bottom; ++y)
        for (int x = r.right - 1; x >= r.left; --x)
            if (::SendMessage(hWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                // A few pixels into the box from its top right corner.
                const POINT s{x - 4, y + 4};
                if (::SendMessage(hWnd, WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y)) != HTCLOSE ||
                    ::WindowFromPoint(s) != hWnd)
                    return false;
                platform::InjectMouseMove(s);
                platform::InjectButton(0, true, s);
                Pump();
                platform::InjectButton(0, false, s);
                Pump();
                return true;
            }
    return false;
}

void Move(HWND hWnd, POINT client) {
    platform::InjectMouseMove(ToScreen(hWnd, client));
    Pump();
}

void Press(HWND hWnd, POINT client, int button, UINT modifiers) {
    POINT s = ToScreen(hWnd, client);
    ModifiersDown(modifiers);
    platform::InjectMouseMove(s);
    platform::InjectButton(button, true, s);
    Pump();
}

void Release(HWND hWnd, POINT client, int button, UINT modifiers) {
    POINT s = ToScreen(hWnd, client);
    platform::InjectMouseMove(s);
    platform::InjectButton(button, false, s);
    ModifiersUp(modifiers);
    Pump();
}

void Click(HWND hWnd, POINT client, UINT modifiers) {
    POINT s = ToScreen(hWnd, client);
    ModifiersDown(modifiers);
    platform::InjectMouseMove(s);
    platform::InjectButton(0, true, s);
    platform::InjectButton(0, false, s);
    ModifiersUp(modifiers);
    Pump();
}

void RightClick(HWND hWnd, POINT client, UINT modifiers) {
    POINT s = ToScreen(hWnd, client);
    ModifiersDown(modifiers);
    platform::InjectMouseMove(s);
    platform::InjectButton(1, true, s);
    platform::InjectButton(1, false, s);
    ModifiersUp(modifiers);
    Pump();
}

void DoubleClick(HWND hWnd, POINT client, UINT modifiers) {
    POINT s = ToScreen(hWnd, client);
    ModifiersDown(modifiers);
    platform::InjectMouseMove(s);
    for (int i = 0; i < 2; ++i) {
        platform::InjectButton(0, true, s);
        platform::InjectButton(0, false, s);
    }
    ModifiersUp(modifiers);
    Pump();
}

void Drag(HWND hWnd, POINT from, POINT to, int steps, UINT modifiers) {
    POINT a = ToScreen(hWnd, from);
    POINT b = ToScreen(hWnd, to);
    ModifiersDown(modifiers);
    platform::InjectMouseMove(a);
    platform::InjectButton(0, true, a);
    Pump();
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) {
        POINT p{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps};
        platform::InjectMouseMove(p);
        Pump();
    }
    platform::InjectButton(0, false, b);
    ModifiersUp(modifiers);
    Pump();
}

void Wheel(HWND hWnd, POINT client, int delta) {
    POINT s = ToScreen(hWnd, client);
    platform::InjectMouseMove(s);
    platform::InjectWheel(delta, s);
    Pump();
}

void KeyDown(UINT vk) {
    platform::InjectKey(vk, true);
    Pump();
}

void KeyUp(UINT vk) {
    platform::InjectKey(vk, false);
    Pump();
}

void PressKey(UINT vk, UINT modifiers) {
    ModifiersDown(modifiers);
    platform::InjectKey(vk, true);
    platform::InjectKey(vk, false);
    ModifiersUp(modifiers);
    Pump();
}

void Type(const char* text) {
    for (const char* p = text; p && *p; ++p) {
        UINT vk;
        bool shift;
        if ((unsigned char)*p < 0x80 && KeyFor(*p, &vk, &shift)) {
            if (shift)
                platform::InjectKey(VK_SHIFT, true);
            platform::InjectKey(vk, true);
            platform::InjectKey(vk, false);
            if (shift)
                platform::InjectKey(VK_SHIFT, false);
        } else {
            platform::InjectChar((BYTE)*p);
        }
        Pump();
    }
}

} // namespace platform::test
