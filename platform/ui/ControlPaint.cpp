// The classic 3D drawing helpers. Lines are drawn as one-pixel fills, so every edge lands exactly on the
// pixels the classic look puts it on, whatever pen the DC holds; glyphs are small pixel maps.
#include "platform/ui/ControlPaint.h"

#include "platform/os/Resource.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <cstring>

namespace platform::ui {

// Creates and deletes a brush on every call; an empty or inverted rectangle returns before any
// brush is made.
void FillSolid(HDC hdc, const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    HBRUSH b = CreateSolidBrush(color);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

// A system colour brush is owned by the system, so unlike FillSolid nothing is deleted here.
void FillSys(HDC hdc, const RECT& r, int sysColor) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    FillRect(hdc, &r, GetSysColorBrush(sysColor));
}

// The same colour on both sides makes Edge a plain one-pixel frame.
void FrameSolid(HDC hdc, const RECT& r, COLORREF color) {
    Edge(hdc, r, color, color);
}

// Drawing order settles the corners: top and left stop one pixel short, so bottomRight owns both
// the top-right and bottom-left corner pixels. For r = {0,0,4,3}, pixel (3,0) and pixel (0,2) come
// out in bottomRight.
void Edge(HDC hdc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    FillSolid(hdc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    FillSolid(hdc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    FillSolid(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    FillSolid(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// Two-pixel kinds draw an outer ring on r and an inner ring on r inset by one, so r must be at
// least 2x2 for the inner ring to appear. The thin kinds use only the outer ring.
void DrawEdge3d(HDC hdc, const RECT& r, EdgeKind kind) {
    const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), light = GetSysColor(COLOR_3DLIGHT),
                   shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    RECT in = r;
    InflateRect(&in, -1, -1);
    switch (kind) {
        case EdgeKind::Raised:
            Edge(hdc, r, light, dark);
            Edge(hdc, in, hi, shadow);
            break;
        case EdgeKind::Sunken:
            Edge(hdc, r, shadow, hi);
            Edge(hdc, in, dark, light);
            break;
        case EdgeKind::Pushed:
            FrameSolid(hdc, r, dark);
            FrameSolid(hdc, in, shadow);
            break;
        // Two frames offset by one pixel: for r = {0,0,10,10}, b is {1,1,10,10} in highlight, then
        // a is {0,0,9,9} in shadow on top, so highlight shows only inside the shadow lines and
        // along the bottom and right.
        case EdgeKind::Etched: {
            RECT a{r.left, r.top, r.right - 1, r.bottom - 1};
            RECT b{r.left + 1, r.top + 1, r.right, r.bottom};
            FrameSolid(hdc, b, hi);
            FrameSolid(hdc, a, shadow);
            break;
        }
        case EdgeKind::RaisedThin:
            Edge(hdc, r, hi, shadow);
            break;
        case EdgeKind::SunkenThin:
            Edge(hdc, r, shadow, hi);
            break;
    }
}

namespace {
// With a monochrome pattern brush, GDI paints 0 bits in the text colour and 1 bits in the
// background colour, so a and b reach the fill through SetTextColor and SetBkColor, which are
// restored afterwards.
void Checkered(HDC hdc, const RECT& r, COLORREF a, COLORREF b) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // A pattern brush of 8x8 pixels keeps the squares aligned to the window, whatever the rectangle.
    static const WORD bits[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    // Each monochrome bitmap row is word-aligned, which is why the rows are stored one per WORD.
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH brush = pattern ? CreatePatternBrush(pattern) : nullptr;
    // If the bitmap or brush cannot be made, the track falls back to a solid fill in b.
    if (!brush) {
        FillSolid(hdc, r, b);
        if (pattern)
            DeleteObject(pattern);
        return;
    }
    COLORREF oldText = SetTextColor(hdc, a);
    COLORREF oldBack = SetBkColor(hdc, b);
    FillRect(hdc, &r, brush);
    SetTextColor(hdc, oldText);
    SetBkColor(hdc, oldBack);
    DeleteObject(brush);
    DeleteObject(pattern);
}
} // namespace

void DrawCheckeredTrack(HDC hdc, const RECT& r) {
    Checkered(hdc, r, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT));
}

void DrawCheckeredTrackPressed(HDC hdc, const RECT& r) {
    Checkered(hdc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DDKSHADOW));
}

// Four rows, one pixel high, growing by one pixel per side. For up, row 0 is {cx, cy-2, cx+1,
// cy-1} (1 px) and row 3 is {cx-3, cy+1, cx+4, cy+2} (7 px), giving widths 1, 3, 5 and 7 over rows
// cy-2 to cy+1. Any dir other than 0, 1 or 2 draws right.
void DrawArrowGlyph(HDC hdc, const RECT& r, int dir, COLORREF color) {
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    HBRUSH b = CreateSolidBrush(color);
    for (int i = 0; i < 4; ++i) {
        RECT line;
        switch (dir) {
            case 0: // up: apex on top
                line = RECT{cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i};
                break;
            case 1: // down
                line = RECT{cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i};
                break;
            case 2: // left
                line = RECT{cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1};
                break;
            default: // right
                line = RECT{cx - 1 + i, cy - 3 + i, cx + i, cy + 4 - i};
                break;
        }
        FillRect(hdc, &line, b);
    }
    DeleteObject(b);
}

void DrawArrowGlyphState(HDC hdc, const RECT& r, int dir, bool enabled) {
    if (enabled) {
        DrawArrowGlyph(hdc, r, dir, GetSysColor(COLOR_BTNTEXT));
        return;
    }
    // The highlight copy goes first, so the grey copy drawn over it leaves highlight showing only
    // on the down-right edge.
    RECT o = r;
    OffsetRect(&o, 1, 1);
    DrawArrowGlyph(hdc, o, dir, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawArrowGlyph(hdc, r, dir, GetSysColor(COLOR_BTNSHADOW));
}

// A default button gets a dark outer frame, and the face and its two-pixel edge are inset one
// pixel inside it, for three border pixels in all.
void DrawButtonFace(HDC hdc, const RECT& r, bool pushed, bool isDefault, COLORREF face) {
    RECT f = r;
    if (isDefault) {
        FrameSolid(hdc, f, GetSysColor(COLOR_3DDKSHADOW));
        InflateRect(&f, -1, -1);
    }
    FillSolid(hdc, f, face);
    DrawEdge3d(hdc, f, pushed ? EdgeKind::Pushed : EdgeKind::Raised);
}

void DrawArrowButton(HDC hdc, const RECT& r, int dir, bool pushed, bool enabled) {
    FillSys(hdc, r, COLOR_BTNFACE);
    // A pressed arrow button loses its 3D edge for a flat shadow frame, and its glyph moves one
    // pixel down-right.
    if (pushed) {
        FrameSolid(hdc, r, GetSysColor(COLOR_BTNSHADOW));
    } else {
        DrawEdge3d(hdc, r, EdgeKind::Raised);
    }
    RECT g = r;
    if (pushed)
        OffsetRect(&g, 1, 1);
    DrawArrowGlyphState(hdc, g, dir, enabled);
}

namespace {

// Draws a pixel map: each character names a colour (' ' and '.' leave the pixel alone).
void DrawPixelMap(HDC hdc, int x, int y, const char* const* rows, int height,
                  COLORREF (*colorOf)(char, void*), void* ctx) {
    // The width of a row is its string length up to the terminator; height must not exceed the
    // number of strings in rows. Every painted pixel is a separate SetPixelV.
    for (int row = 0; row < height; ++row) {
        const char* line = rows[row];
        for (int col = 0; line[col]; ++col) {
            char c = line[col];
            if (c == ' ' || c == '.')
                continue;
            SetPixelV(hdc, x + col, y + row, colorOf(c, ctx));
        }
    }
}

struct MarkColors {
    COLORREF interior;
    COLORREF ink;
};

// The letters s, d, h and l map to system 3D colours and w to the interior; any other letter, such
// as the x of kCheck and kDot, takes the ink colour.
COLORREF MarkColor(char c, void* ctx) {
    auto* m = static_cast<MarkColors*>(ctx);
    switch (c) {
        case 's':
            return GetSysColor(COLOR_BTNSHADOW);
        case 'd':
            return GetSysColor(COLOR_3DDKSHADOW);
        case 'h':
            return GetSysColor(COLOR_BTNHIGHLIGHT);
        case 'l':
            return GetSysColor(COLOR_3DLIGHT);
        case 'w':
            return m->interior;
        default:
            return m->ink;
    }
}

// The outer ring is shadow on top-left and highlight on bottom-right, the inner ring is dark
// shadow against 3D light, and w is the well.
const char* const kRadio[kRadioSize] = {
    "    ssss    ", //
    "  ssddddss  ", //
    " sddwwwwddh ", //
    " sdwwwwwwlh ", //
    "sdwwwwwwwwlh", //
    "sdwwwwwwwwlh", //
    "sdwwwwwwwwlh", //
    "sdwwwwwwwwlh", //
    " sdwwwwwwlh ", //
    " hllwwwwllh ", //
    "  hhllllhh  ", //
    "    hhhh    ", //
};

const char* const kDot[4] = {" xx ", "xxxx", "xxxx", " xx "};

const char* const kCheck[7] = {
    "      x", //
    "     xx", //
    "x   xxx", //
    "xx xxx ", //
    "xxxxx  ", //
    " xxx   ", //
    "  x    ", //
};

} // namespace

// The 13-pixel box loses two pixels per side to the sunken edge, leaving 9 interior pixels (x+2 to
// x+10). The 7x7 mark at x+3 spans x+3 to x+9, centred in them.
void DrawCheckBox(HDC hdc, int x, int y, int check, bool pushed, bool enabled) {
    RECT box{x, y, x + kCheckBoxSize, y + kCheckBoxSize};
    COLORREF interior = (pushed || !enabled) ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
    FillSolid(hdc, box, interior);
    DrawEdge3d(hdc, box, EdgeKind::Sunken);
    if (check) {
        // Any nonzero check draws the mark; only 2, or a disabled box, greys it to the shadow
        // colour.
        COLORREF ink =
            (!enabled || check == 2) ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_WINDOWTEXT);
        DrawCheckGlyph(hdc, x + 3, y + 3, ink);
    }
}

void DrawRadioButton(HDC hdc, int x, int y, bool checked, bool pushed, bool enabled) {
    MarkColors m{(pushed || !enabled) ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW),
                 GetSysColor(COLOR_WINDOWTEXT)};
    DrawPixelMap(hdc, x, y, kRadio, kRadioSize, MarkColor, &m);
    // The 4x4 dot at x+4 covers columns 4 to 7 of the 12-pixel circle, centring it.
    if (checked)
        DrawDotGlyph(hdc, x + 4, y + 4,
                     enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_BTNSHADOW));
}

void DrawCheckGlyph(HDC hdc, int x, int y, COLORREF color) {
    // Interior and ink are the same colour, so every non-system letter in the glyph map draws in
    // color.
    MarkColors m{color, color};
    DrawPixelMap(hdc, x, y, kCheck, 7, MarkColor, &m);
}

void DrawDotGlyph(HDC hdc, int x, int y, COLORREF color) {
    MarkColors m{color, color};
    DrawPixelMap(hdc, x, y, kDot, 4, MarkColor, &m);
}

// r is taken by value, so a format such as DT_CALCRECT cannot change the caller's rectangle. A
// null text draws nothing. The background mode and text colour are restored afterwards.
void DrawControlText(HDC hdc, const char* text, int len, RECT r, UINT format, bool enabled, COLORREF color) {
    if (!text)
        return;
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColor;
    if (enabled) {
        oldColor = SetTextColor(hdc, color);
        DrawText(hdc, text, len, &r, format);
    } else {
        oldColor = SetTextColor(hdc, GetSysColor(COLOR_BTNHIGHLIGHT));
        RECT o = r;
        OffsetRect(&o, 1, 1);
        DrawText(hdc, text, len, &o, format);
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        DrawText(hdc, text, len, &r, format);
    }
    SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
}

HFONT DefaultControlFont() {
    return (HFONT)GetStockObject(DEFAULT_GUI_FONT);
}

HFONT WindowFont(HWND hWnd) {
    // A null window, or one answering WM_GETFONT with 0 because it never got a font, yields the
    // stock GUI font.
    HFONT f = hWnd ? (HFONT)SendMessage(hWnd, WM_GETFONT, 0, 0) : nullptr;
    return f ? f : DefaultControlFont();
}

int LineHeight(HDC hdc) {
    TEXTMETRIC tm{};
    // If the metrics cannot be read, 13 is returned; otherwise the height is clamped to at least
    // 1.
    if (!GetTextMetrics(hdc, &tm))
        return 13;
    return std::max<int>(1, tm.tmHeight);
}

int TextWidth(HDC hdc, const char* text, int len) {
    if (!text)
        return 0;
    // A negative len means measure up to the terminator. A null or empty text gives 0, and a
    // failed extent call leaves sz at zero.
    if (len < 0)
        len = (int)std::strlen(text);
    if (len == 0)
        return 0;
    SIZE sz{0, 0};
    GetTextExtentPoint32(hdc, text, len, &sz);
    return sz.cx;
}

HBITMAP LoadBitmapResource(UINT id) {
    auto bits = platform::LoadBitmapBits(id);
    if (!bits)
        return nullptr;
    auto info = platform::ParsePackedDib(std::span<const std::uint8_t>(bits->data(), bits->size()));
    if (!info)
        return nullptr;
    // The resource bytes begin with the BITMAPINFO; the pixel bits start at the offset
    // ParsePackedDib found. A missing resource or a failed parse returns null.
    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(bits->data());
    return CreateDIBitmap(nullptr, &bmi->bmiHeader, CBM_INIT, bits->data() + info->bitsOffset, bmi,
                          DIB_RGB_COLORS);
}

SIZE BitmapSize(HBITMAP hBitmap) {
    BITMAP bm{};
    if (!hBitmap || !GetObject(hBitmap, sizeof bm, &bm))
        return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// The caller keeps ownership of hBitmap. The previous object is selected back into the memory DC
// before it is deleted, so the bitmap is never left selected. A null or zero-size bitmap draws
// nothing.
void DrawBitmapAt(HDC hdc, HBITMAP hBitmap, int x, int y) {
    SIZE sz = BitmapSize(hBitmap);
    if (sz.cx <= 0 || sz.cy <= 0)
        return;
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem)
        return;
    HGDIOBJ old = SelectObject(mem, hBitmap);
    BitBlt(hdc, x, y, sz.cx, sz.cy, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

void ClearToTransparent(HWND hWnd, const RECT& clientRect) {
    auto w = Find(hWnd);
    if (!w)
        return;
    std::shared_ptr<Surface> s = w->GetDrawSurface();
    if (!s)
        return;
    // clientRect is in client coordinates, while the draw surface covers the whole window. It is
    // shifted by the client origin and clipped to the client area; for example, a client at window
    // offset (3,20) moves {0,0,10,10} to {3,20,13,30}.
    RECT c = ClientAreaInWindow(*w);
    RECT r = clientRect;
    OffsetRect(&r, c.left, c.top);
    RECT clip{c.left, c.top, c.right, c.bottom};
    IntersectRect(&r, &r, &clip);
    if (r.right > r.left && r.bottom > r.top)
        s->FillRect(r.left, r.top, r.right, r.bottom, 0x00000000u);
}

std::string StripPrefix(const char* text, char* mnemonic) {
    std::string out;
    if (mnemonic)
        *mnemonic = 0;
    if (!text)
        return out;
    // "Save &As" gives "Save As" with mnemonic 'a', and "A&&B" gives "A&B". Only the first
    // mnemonic is recorded, only A to Z are lowered, and a trailing '&' is dropped.
    for (const char* p = text; *p; ++p) {
        if (*p == '&') {
            if (p[1] == '&') {
                out += '&';
                ++p;
                continue;
            }
            if (p[1] && mnemonic && !*mnemonic) {
                char c = p[1];
                *mnemonic = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
            }
            continue;
        }
        out += *p;
    }
    return out;
}

HBRUSH ControlColors(HWND hWnd, HDC hdc, UINT ctlColorMessage) {
    // Edit and list box messages use window colours; all others use the button face.
    bool window = ctlColorMessage == WM_CTLCOLOREDIT || ctlColorMessage == WM_CTLCOLORLISTBOX;
    // The defaults are set before the parent is asked, so a parent that handles the message can
    // override them on the same DC.
    SetTextColor(hdc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(hdc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
    HWND parent = GetParent(hWnd);
    HBRUSH b = nullptr;
    if (parent)
        b = (HBRUSH)SendMessage(parent, ctlColorMessage, (WPARAM)hdc, (LPARAM)hWnd);
    if (!b)
        b = GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE);
    return b;
}

COLORREF BrushColor(HBRUSH hBrush, COLORREF fallback) {
    if (!hBrush)
        return fallback;
    LOGBRUSH lb{};
    // GetObject must fill the whole LOGBRUSH. Hatched and pattern brushes, like a null brush, give
    // the fallback.
    if (GetObject(hBrush, sizeof lb, &lb) != (int)sizeof lb)
        return fallback;
    if (lb.lbStyle == BS_SOLID)
        return lb.lbColor;
    return fallback;
}

bool IsHollowBrush(HBRUSH hBrush) {
    if (!hBrush)
        return false;
    LOGBRUSH lb{};
    // A null handle, or a failed GetObject, counts as not hollow.
    if (GetObject(hBrush, sizeof lb, &lb) != (int)sizeof lb)
        return false;
    return lb.lbStyle == BS_NULL;
}

} // namespace platform::ui
