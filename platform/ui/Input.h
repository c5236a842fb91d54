// Keyboard and mouse: key state (as of the message being handled, and as injected), the US key map used by
// TranslateMessage and ToAscii, the pointer, cursors, the caret, and the injection calls through which the
// display back ends and the tests feed input. Injected input waits in the window thread's input queue and
// becomes window messages when the pump takes it, exactly as a display's input would.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/ui/Messages.h"

// High bit: down; low bit: toggled (Caps Lock, Num Lock) - as of the message being handled.
SHORT GetKeyState(int nVirtKey);
// As of the latest injected input.
SHORT GetAsyncKeyState(int vKey);
BOOL GetKeyboardState(PBYTE lpKeyState);
BOOL SetKeyboardState(LPBYTE lpKeyState);
// The character the US layout gives for the key with that key state: 1 and *lpChar set, or 0.
int ToAscii(UINT uVirtKey, UINT uScanCode, const BYTE* lpKeyState, LPWORD lpChar, UINT uFlags);
UINT MapVirtualKey(UINT uCode, UINT uMapType);
// Queues a synthetic key at the end of the window thread's input queue.
void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, ULONG_PTR dwExtraInfo);

BOOL GetCursorPos(LPPOINT lpPoint);
// Moves the pointer and produces the mouse move of the new place.
BOOL SetCursorPos(int X, int Y);
// Confines the pointer to the rectangle (screen coordinates); NULL frees it.
BOOL ClipCursor(const RECT* lpRect);
BOOL GetClipCursor(LPRECT lpRect);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// A cursor of the module's pack by id, or a standard cursor (IDC_ARROW, IDC_WAIT ...) with hInstance NULL.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);
inline HCURSOR LoadCursor(HINSTANCE hInstance, UINT nID) {
    return LoadCursor(hInstance, MAKEINTRESOURCE(nID));
}
int ShowCursor(BOOL bShow);
BOOL DestroyCursor(HCURSOR hCursor);
HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName);

namespace platform {

// Input injection (the display back end and the testing module). Points are screen coordinates.
void InjectMouseMove(POINT screen);
void InjectButton(int button, bool down, POINT screen); // 0 left, 1 right, 2 middle
// The same with the time the button moved, on the platform's monotonic clock (microseconds): double clicks
// are timed by when the user clicked, not by when a busy window thread got round to the presses.
void InjectButton(int button, bool down, POINT screen, int64_t whenMicros);
void InjectWheel(int delta, POINT screen);
void InjectKey(UINT vk, bool down, bool extended = false);
// One byte of GB18030 text as a WM_CHAR to the focus window (characters the US keys cannot type).
void InjectChar(BYTE ch);

// The resource id a cursor was loaded from (32512... for the standard ones), 0 for none.
UINT CursorResourceId(HCURSOR hCursor);
HCURSOR CurrentCursor();
// Nesting of BeginWaitCursor/EndWaitCursor; delta +1, -1, or 0 to restore the wait cursor.
void WaitCursor(int delta);
int WaitCursorDepth();

struct CaretState {
    HWND owner = nullptr;
    POINT pos{0, 0};
    SIZE size{0, 0};
    int hideCount = 1;   // shown when 0
    bool blinkOn = true; // the blink phase: drawn now (turns on at every move and show)
};
CaretState GetCaretState();
// Whether the caret is drawn at this moment (shown and in the "on" half of its blink).
bool IsCaretDrawn();

// Forgets key state, buttons, pointer clip, capture, mouse tracking and the last click (between tests).
void ResetInputState();

} // namespace platform
