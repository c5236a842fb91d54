// The classic grey 3D look shared by the controls, menus and bars: filled and framed rectangles, raised and
// sunken edges, check and radio marks, arrow glyphs, etched text for disabled items, and the fonts and
// colours a control paints with. Everything draws through plain GDI calls on the DC it is given; nothing here
// keeps state.
#pragma once

#include "platform/gdi/GdiApi.h"

#include <string>

namespace platform::ui {

// Solid fills and one-pixel frames in a colour.
void FillSolid(HDC hdc, const RECT& r, COLORREF color);
void FillSys(HDC hdc, const RECT& r, int sysColor);
void FrameSolid(HDC hdc, const RECT& r, COLORREF color);
// A one-pixel border: top and left in one colour, bottom and right in the other.
void Edge(HDC hdc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);

enum class EdgeKind {
    Raised,     // a button face: light outside top-left, dark shadow outside bottom-right (2 px)
    Sunken,     // a field: shadow outside top-left, highlight outside bottom-right (2 px)
    Pushed,     // a pressed push button: black frame, shadow inside (2 px)
    Etched,     // a group box or separator frame (2 px)
    RaisedThin, // one pixel: highlight / shadow (toolbar buttons, status panes popped out)
    SunkenThin  // one pixel: shadow / highlight (status panes)
};
void DrawEdge3d(HDC hdc, const RECT& r, EdgeKind kind);

// The checkered track of a scroll bar: highlight and face pixels alternating.
void DrawCheckeredTrack(HDC hdc, const RECT& r);
// A darker checkered track: a page area held down.
void DrawCheckeredTrackPressed(HDC hdc, const RECT& r);

// A small filled triangle centred in r; dir 0 up, 1 down, 2 left, 3 right.
void DrawArrowGlyph(HDC hdc, const RECT& r, int dir, COLORREF color);
// A disabled glyph is drawn embossed: white one pixel down-right, then grey.
void DrawArrowGlyphState(HDC hdc, const RECT& r, int dir, bool enabled);

// A push-button face over r: the face colour, a raised or pushed edge, and the black frame of a default
// button.
void DrawButtonFace(HDC hdc, const RECT& r, bool pushed, bool isDefault, COLORREF face);
// A scroll-bar or combo arrow button.
void DrawArrowButton(HDC hdc, const RECT& r, int dir, bool pushed, bool enabled);
// The 13x13 box of a check box at box.left, box.top: check 0, 1 or 2 (indeterminate).
void DrawCheckBox(HDC hdc, int x, int y, int check, bool pushed, bool enabled);
// The 12x12 circle of a radio button.
void DrawRadioButton(HDC hdc, int x, int y, bool checked, bool pushed, bool enabled);
constexpr int kCheckBoxSize = 13;
constexpr int kRadioSize = 12;
// A check mark glyph (menus, 7x7) with its top-left at x, y.
void DrawCheckGlyph(HDC hdc, int x, int y, COLORREF color);
// A radio dot (menus, 4x4) with its top-left at x, y.
void DrawDotGlyph(HDC hdc, int x, int y, COLORREF color);

// Text through DrawText in the DC's font, transparent background. A disabled text is etched: white one pixel
// down-right, then grey.
void DrawControlText(HDC hdc, const char* text, int len, RECT r, UINT format, bool enabled, COLORREF color);

// The font controls use when nobody gave them one (the dialog face at 8 points).
HFONT DefaultControlFont();
// The font a window reports (WM_GETFONT), else the default.
HFONT WindowFont(HWND hWnd);
// Height of a text line in the DC's font.
int LineHeight(HDC hdc);
// Width of a text in the DC's font.
int TextWidth(HDC hdc, const char* text, int len = -1);

// A bitmap of the resource packs (current resource handle, then the program's own), or NULL.
HBITMAP LoadBitmapResource(UINT id);
// Width and height of a bitmap (0, 0 for none).
SIZE BitmapSize(HBITMAP hBitmap);
// Copies a bitmap to hdc at x, y (SRCCOPY).
void DrawBitmapAt(HDC hdc, HBITMAP hBitmap, int x, int y);

// Makes a client rectangle of a window fully transparent, so the parent shows through what is not painted.
void ClearToTransparent(HWND hWnd, const RECT& clientRect);

// Strips the '&' prefixes of a menu or button text ("&&" stays one '&'); the mnemonic letter (lower case, 0
// for none) is returned through mnemonic.
std::string StripPrefix(const char* text, char* mnemonic = nullptr);

// The colours and brush a control paints with: sends WM_CTLCOLORxxx to the parent (where reflection may
// answer), leaving the DC's text and background colours as the answer set them. Falls back to the classic
// defaults.
HBRUSH ControlColors(HWND hWnd, HDC hdc, UINT ctlColorMessage);
// The colour of a brush (solid brushes; the button face otherwise), for filling with FillSolid.
COLORREF BrushColor(HBRUSH hBrush, COLORREF fallback);
// True when the brush paints nothing (NULL_BRUSH / HOLLOW_BRUSH).
bool IsHollowBrush(HBRUSH hBrush);

} // namespace platform::ui
