// Input as a person gives it, for tests: mouse actions at client coordinates of a window and keys, injected
// into the window thread's input queue exactly as a display would and pumped until idle, so WM_SETCURSOR,
// activation, capture, double clicks (from the virtual clock) and TranslateMessage all happen on the way.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace platform::test {

enum Modifiers : UINT { kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

// Mouse, at a point of hWnd's client area. Each call ends with the pump idle.
void Move(HWND hWnd, POINT client);
void Press(HWND hWnd, POINT client, int button = 0, UINT modifiers = kNoModifier);
void Release(HWND hWnd, POINT client, int button = 0, UINT modifiers = kNoModifier);
void Click(HWND hWnd, POINT client, UINT modifiers = kNoModifier);
void RightClick(HWND hWnd, POINT client, UINT modifiers = kNoModifier);
// Two clicks at once on the clock (a double click).
void DoubleClick(HWND hWnd, POINT client, UINT modifiers = kNoModifier);
// Press at from, moves in steps, release at to (client coordinates of hWnd).
void Drag(HWND hWnd, POINT from, POINT to, int steps = 4, UINT modifiers = kNoModifier);
void Wheel(HWND hWnd, POINT client, int delta);
// The centre of a window's client area, in its own client coordinates.
POINT Centre(HWND hWnd);
// A click on a top-level window's close box, found by the window's own hit test (press, then release over
// it); false when the window shows none or another window covers it.
bool ClickCloseBox(HWND hWnd);

// Keyboard. PressKey: modifiers down, key down, key up, modifiers up.
void KeyDown(UINT vk);
void KeyUp(UINT vk);
void PressKey(UINT vk, UINT modifiers = kNoModifier);
// Each character as its key (with Shift where the US layout needs it); characters without a key (GB18030
// text) arrive as WM_CHAR bytes.
void Type(const char* text);

// Runs the window thread's messages until none is left.
void Pump();

} // namespace platform::test
