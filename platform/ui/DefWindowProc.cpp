// The default window procedure: window text and font, erasing with the class brush, closing, the system
// commands, cursor and wheel handling passed up to parents, activation focus, the non-client frame (hit
// testing, drawing in the classic style, clicks on the close box and the scroll bars), and the default
// control colours.
#include "platform/gdi/GdiApi.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <cstring>

using namespace platform::ui;
using platform::kScrollBarSize;

namespace {

// Parts of a window's non-client area in window coordinates.
struct FrameParts {
    // Each rect stays all zero when the window lacks that part, so PtInRect on it is false;
    // HitTest relies on this for the menu and scroll bar tests.
    RECT caption{};
    RECT closeBox{};
    RECT menu{};
    RECT vscroll{};
    RECT hscroll{};
    RECT client{};
    // Tell whether caption and closeBox were filled in; HitTest and DrawNonClient check them
    // before they use those rects.
    bool hasCaption = false;
    bool hasClose = false;
};

// Builds every rect from ComputeInsets: the caption runs across the inside of the frame, the menu
// band sits right under it, and the scroll bars sit inside the frame and the client edge.
FrameParts Parts(const Window& w) {
    FrameParts p;
    Insets in = ComputeInsets(w);
    int width = WindowWidth(w), height = WindowHeight(w);
    p.client = ClientAreaInWindow(w);
    if (in.caption) {
        p.hasCaption = true;
        p.caption = RECT{in.frame, in.frame, width - in.frame, in.frame + in.caption};
        if (w.style & WS_SYSMENU) {
            p.hasClose = true;
            // The close box is the caption height minus 4 tall and two pixels wider than that. For
            // example, a caption of 18 gives sz 14, so the box is 16 wide and 14 tall, 2 px below
            // the caption's top and 2 px in from its right end.
            int sz = in.caption - 4;
            p.closeBox = RECT{p.caption.right - 2 - sz - 2, p.caption.top + 2, p.caption.right - 2,
                              p.caption.top + 2 + sz};
        }
    }
    // The menu band starts where the caption ends, in.frame + in.caption from the top, and is
    // in.menu tall.
    if (in.menu)
        p.menu = RECT{in.frame, in.frame + in.caption, width - in.frame, in.frame + in.caption + in.menu};
    // inner is the distance from the window's outer edge to the inside of the client edge; both
    // bars are placed against it.
    int inner = in.frame + in.edge;
    // The vertical bar is kScrollBarSize wide against the right inner edge. When a horizontal bar
    // exists it stops above it, which leaves a corner square that DrawNonClient fills.
    if (in.vscroll)
        p.vscroll = RECT{width - inner - kScrollBarSize, in.top - in.edge + in.edge, width - inner,
                         height - inner - (in.hscroll ? kScrollBarSize : 0)};
    // The horizontal bar lies along the bottom inner edge and stops short of a vertical bar, so
    // the two never overlap.
    if (in.hscroll)
        p.hscroll = RECT{inner, height - inner - kScrollBarSize,
                         width - inner - (in.vscroll ? kScrollBarSize : 0), height - inner};
    return p;
}

// The thumb of a scroll bar along its length: [start, end) from the bar's start, or empty when it has none.
std::pair<int, int> Thumb(const ScrollBarState& sb, int length) {
    const SCROLLINFO& si = sb.info;
    // track is the bar length left between the two arrow buttons, each kScrollBarSize long.
    int track = length - 2 * kScrollBarSize;
    int range = si.nMax - si.nMin + 1;
    // There is no thumb when the track is 8 px or less, when the range is empty or inverted, when
    // the bar is disabled, or when one page covers the whole range.
    if (track <= 8 || range <= 0 || sb.disabled || (si.nPage && (int)si.nPage >= range))
        return {0, 0};
    // With a page, the thumb is proportional to page/range, at least 8 px; for example, track 100,
    // nPage 10, range 50 gives 20. Without a page it is a square of kScrollBarSize. The 64-bit
    // product keeps large ranges from overflowing.
    int thumb = si.nPage ? std::max(8, (int)((long long)track * si.nPage / range)) : kScrollBarSize;
    thumb = std::min(thumb, track);
    // span is how many positions the thumb travels through: the range minus the page, or minus 1
    // when no page is set.
    int span = range - (int)(si.nPage ? si.nPage : 1);
    int pos = std::clamp(si.nPos - si.nMin, 0, std::max(span, 0));
    // The thumb's offset is (track - thumb) * pos / span. For example, track 100, thumb 20, span
    // 40, pos 20 gives 40, so the result is [kScrollBarSize+40, kScrollBarSize+60).
    int start = span > 0 ? (int)((long long)(track - thumb) * pos / span) : 0;
    return {kScrollBarSize + start, kScrollBarSize + start + thumb};
}

// Draws a one-pixel bevel. The top and left lines stop one pixel short, so the bottom and right
// lines own the far corners. Both brushes are created and deleted on each call.
void Edge3d(HDC hdc, RECT r, COLORREF topLeft, COLORREF bottomRight) {
    HBRUSH tl = CreateSolidBrush(topLeft), br = CreateSolidBrush(bottomRight);
    RECT a{r.left, r.top, r.right - 1, r.top + 1};
    FillRect(hdc, &a, tl);
    a = RECT{r.left, r.top, r.left + 1, r.bottom - 1};
    FillRect(hdc, &a, tl);
    a = RECT{r.left, r.bottom - 1, r.right, r.bottom};
    FillRect(hdc, &a, br);
    a = RECT{r.right - 1, r.top, r.right, r.bottom};
    FillRect(hdc, &a, br);
    DeleteObject(tl);
    DeleteObject(br);
}

// A raised classic button face (scroll arrows, close box).
void RaisedBox(HDC hdc, RECT r) {
    // Fills the face, then draws two bevels: the outer one in light and dark shadow, the inner
    // one, 1 px in, in highlight and shadow.
    FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
    Edge3d(hdc, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    InflateRect(&r, -1, -1);
    Edge3d(hdc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void DrawScrollArrow(HDC hdc, RECT r, int dir, bool enabled) {
    // dir: 0 up, 1 down, 2 left, 3 right; a small filled triangle in the middle.
    HBRUSH b = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // The triangle is centred on the middle of the button; any dir other than 0, 1 or 2 draws the
    // right arrow.
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // There are four 1-pixel rows (or columns) whose lengths step by two, 1, 3, 5, 7 toward the
    // base, so the tip points the way dir names.
    for (int i = 0; i < 4; ++i) {
        RECT line;
        switch (dir) {
            case 0:
                line = RECT{cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i};
                break;
            case 1:
                line = RECT{cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i};
                break;
            case 2:
                line = RECT{cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1};
                break;
            default:
                line = RECT{cx - 1 + i, cy - 3 + i, cx + i, cy + 4 - i};
                break;
        }
        FillRect(hdc, &line, b);
    }
}

void DrawScrollBar(HDC hdc, RECT bar, const ScrollBarState& sb, bool vertical) {
    // The bar background comes first; the arrow buttons and thumb are painted over it.
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_SCROLLBAR));
    int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    // A disabled bar gets gray arrows, and Thumb returns no thumb for it, so only the buttons
    // appear.
    bool enabled = !sb.disabled;
    RECT a1, a2;
    if (vertical) {
        a1 = RECT{bar.left, bar.top, bar.right, bar.top + kScrollBarSize};
        a2 = RECT{bar.left, bar.bottom - kScrollBarSize, bar.right, bar.bottom};
    } else {
        a1 = RECT{bar.left, bar.top, bar.left + kScrollBarSize, bar.bottom};
        a2 = RECT{bar.right - kScrollBarSize, bar.top, bar.right, bar.bottom};
    }
    RaisedBox(hdc, a1);
    RaisedBox(hdc, a2);
    DrawScrollArrow(hdc, a1, vertical ? 0 : 2, enabled);
    DrawScrollArrow(hdc, a2, vertical ? 1 : 3, enabled);
    auto [t0, t1] = Thumb(sb, length);
    // Thumb returns {0, 0} when there is no thumb, so nothing is drawn between the arrows then.
    if (t1 > t0) {
        RECT th = vertical ? RECT{bar.left, bar.top + t0, bar.right, bar.top + t1}
                           : RECT{bar.left + t0, bar.top, bar.left + t1, bar.bottom};
        RaisedBox(hdc, th);
    }
}

// The close box held by the left button: pushed in while the pointer is over it, up again away from it; the
// release over it closes the window, elsewhere nothing. The window keeps the mouse meanwhile, so nothing of
// the click reaches a window under the pointer.
struct CloseBoxHold {
    // A null hwnd means that no close box is held.
    HWND hwnd = nullptr;
    // Tracks whether the pointer is over the box right now; the box is drawn pushed in only while
    // this is true.
    bool pushed = false;
};
// A function-local static shared by every window, so only one close box can be held at a time.
CloseBoxHold& Hold() {
    static CloseBoxHold h;
    return h;
}

// DrawNonClient asks this to choose between the pushed and raised close box.
bool CloseBoxPushed(HWND hWnd) {
    return Hold().hwnd == hWnd && Hold().pushed;
}

void DrawNonClient(HWND hWnd) {
    // Draws in window coordinates through the window DC. It returns without drawing for an unknown
    // handle or when no DC is given.
    auto w = Find(hWnd);
    if (!w)
        return;
    HDC hdc = GetWindowDC(hWnd);
    if (!hdc)
        return;
    Insets in = ComputeInsets(*w);
    FrameParts p = Parts(*w);
    int width = WindowWidth(*w), height = WindowHeight(*w);
    RECT all{0, 0, width, height};
    // Frame
    if (in.frame == 1) {
        FrameRect(hdc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
    } else if (in.frame > 1) {
        RECT band = all;
        for (int i = 0; i < in.frame; ++i) {
            FrameRect(hdc, &band, GetSysColorBrush(COLOR_BTNFACE));
            InflateRect(&band, -1, -1);
        }
        Edge3d(hdc, all, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        RECT inner = all;
        InflateRect(&inner, -1, -1);
        Edge3d(hdc, inner, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
    // Caption
    if (p.hasCaption) {
        // The caption shows active for the active window and, for a child window, also while the
        // focus is on a window inside it.
        bool active = GetActiveWindow() == hWnd || (w->parent && GetParent(GetFocus()) == hWnd) ||
                      (w->parent && IsChild(hWnd, GetFocus()));
        FillRect(hdc, &p.caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // The GUI font is selected only for the title and restored right after, so later drawing
        // uses the DC's previous font.
        HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        RECT text = p.caption;
        text.left += 4;
        // The title stops 2 px left of the close box; DT_END_ELLIPSIS shortens a title that
        // doesn't fit.
        if (p.hasClose)
            text.right = p.closeBox.left - 2;
        DrawText(hdc, w->text, -1, &text,
                 DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
        SelectObject(hdc, oldFont);
        if (p.hasClose) {
            // The close box, pushed in (its edges turned, its "x" one pixel down and right) while held.
            const bool pushed = CloseBoxPushed(hWnd);
            if (pushed) {
                FillRect(hdc, &p.closeBox, GetSysColorBrush(COLOR_BTNFACE));
                Edge3d(hdc, p.closeBox, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
                RECT inner = p.closeBox;
                InflateRect(&inner, -1, -1);
                Edge3d(hdc, inner, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
            } else {
                RaisedBox(hdc, p.closeBox);
            }
            // The "x" of the close box.
            HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
            // The centre of the "x"; a pushed box moves it one pixel right and down to match the
            // turned edges.
            int cx = (p.closeBox.left + p.closeBox.right) / 2 - 1 + (pushed ? 1 : 0),
                cy = (p.closeBox.top + p.closeBox.bottom) / 2 - 1 + (pushed ? 1 : 0);
            // There are seven steps on each diagonal, each 2 px wide and 1 px tall: d1 runs down
            // to the right and d2 up to the right, and they cross at the centre.
            for (int i = -3; i <= 3; ++i) {
                RECT d1{cx + i, cy + i, cx + i + 2, cy + i + 1};
                RECT d2{cx + i, cy - i, cx + i + 2, cy - i + 1};
                FillRect(hdc, &d1, ink);
                FillRect(hdc, &d2, ink);
            }
        }
    }
    // Menu bar
    if (in.menu) {
        FillRect(hdc, &p.menu, GetSysColorBrush(COLOR_MENU));
        // The menu items are drawn only by an installed menu bar hook; without one the band stays
        // a plain fill.
        if (auto draw = CurrentMenuBarHooks().draw)
            draw(hdc, p.menu, w->menu, hWnd);
    }
    // Client edge
    if (in.edge) {
        // The client edge lies inside the frame, below the caption and menu. Edge 2 is a double
        // sunken bevel, and any other non-zero edge is a single one.
        RECT e{in.frame, in.frame + in.caption + in.menu, width - in.frame, height - in.frame};
        if (in.edge == 2) {
            Edge3d(hdc, e, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
            InflateRect(&e, -1, -1);
            Edge3d(hdc, e, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
        } else {
            Edge3d(hdc, e, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        }
    }
    if (in.vscroll)
        DrawScrollBar(hdc, p.vscroll, w->scroll[SB_VERT], true);
    if (in.hscroll)
        DrawScrollBar(hdc, p.hscroll, w->scroll[SB_HORZ], false);
    // Fills the square where the two bars meet, which neither DrawScrollBar call covers.
    if (in.vscroll && in.hscroll) {
        RECT corner{p.vscroll.left, p.hscroll.top, p.vscroll.right, p.hscroll.bottom};
        FillRect(hdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
    ReleaseDC(hWnd, hdc);
}

int HitTest(HWND hWnd, POINT screen) {
    // Converts the screen point to window coordinates and tests the parts in order. The client
    // comes first, and the close box comes before the caption because it lies inside it. A point
    // in the window but in no part counts as HTBORDER, and a point outside it gives HTNOWHERE.
    auto w = Find(hWnd);
    if (!w)
        return HTNOWHERE;
    POINT o = WindowOrigin(*w);
    POINT p{screen.x - o.x, screen.y - o.y};
    RECT all{0, 0, WindowWidth(*w), WindowHeight(*w)};
    if (!PtInRect(&all, p))
        return HTNOWHERE;
    FrameParts parts = Parts(*w);
    if (PtInRect(&parts.client, p))
        return HTCLIENT;
    if (parts.hasClose && PtInRect(&parts.closeBox, p))
        return HTCLOSE;
    if (parts.hasCaption && PtInRect(&parts.caption, p))
        return HTCAPTION;
    if (PtInRect(&parts.menu, p))
        return HTMENU;
    if (PtInRect(&parts.vscroll, p))
        return HTVSCROLL;
    if (PtInRect(&parts.hscroll, p))
        return HTHSCROLL;
    return HTBORDER;
}

// Dragging the thumb of a window scroll bar: the mouse is captured as that bar's frame part; every move that
// changes the position sends SB_THUMBTRACK, the release SB_THUMBPOSITION and SB_ENDSCROLL. The scroll
// position itself is the program's to set, as in Win32; the bar keeps the tracked position in nTrackPos.
struct ThumbDrag {
    // A null hwnd means that no drag is running.
    HWND hwnd = nullptr;
    bool vertical = false;
    // grab is subtracted from each pointer position, so the thumb keeps the same spot under the
    // pointer as it moves.
    int grab = 0;     // where in the thumb the press was
    int start = 0;    // where along the bar the press was
    int startPos = 0; // the position then: the pointer back there means this position
    int trackPos = 0; // the position last sent
};
// One drag state is shared by all windows, like the close box hold.
ThumbDrag& Drag() {
    static ThumbDrag d;
    return d;
}

// The position the thumb's top (left) edge at `along` pixels from the bar's start stands for.
int ThumbPosition(const ScrollBarState& sb, int length, int along) {
    // The inverse of Thumb, with rounding to the nearest position. For example, track 100, thumb
    // 20, span 40 and an offset of 40 give nMin + (1600 + 40) / 80 = nMin + 20. It returns nMin
    // when the thumb cannot move.
    const SCROLLINFO& si = sb.info;
    int range = si.nMax - si.nMin + 1;
    auto [t0, t1] = Thumb(sb, length);
    int track = length - 2 * kScrollBarSize;
    int thumb = t1 - t0;
    int span = range - (int)(si.nPage ? si.nPage : 1);
    if (span <= 0 || track - thumb <= 0)
        return si.nMin;
    // Clamping the offset to the track makes a pointer dragged past either end stop at the first
    // or last position.
    long long offset = std::clamp(along - kScrollBarSize, 0, track - thumb);
    return si.nMin + (int)((offset * span + (track - thumb) / 2) / (track - thumb));
}

// Records the press and starts nTrackPos at the current position. The rest of the drag arrives
// through the non-client mouse cases of DefWindowProc, which call ThumbDragTo.
void BeginThumbDrag(HWND hWnd, bool vertical, int along, int grab) {
    auto w = Find(hWnd);
    if (!w)
        return;
    ThumbDrag& d = Drag();
    d.hwnd = hWnd;
    d.vertical = vertical;
    d.grab = grab;
    d.start = along;
    d.startPos = w->scroll[vertical ? SB_VERT : SB_HORZ].info.nPos;
    d.trackPos = d.startPos;
    w->scroll[vertical ? SB_VERT : SB_HORZ].info.nTrackPos = d.trackPos;
    SetNonClientCapture(hWnd, vertical ? HTVSCROLL : HTHSCROLL);
}

void BeginCloseBoxHold(HWND hWnd) {
    // pushed starts true because the press was on the box; the non-client redraw shows it pushed
    // in at once.
    Hold() = CloseBoxHold{hWnd, true};
    SetNonClientCapture(hWnd, HTCLOSE);
    InvalidateNonClient(hWnd);
}

// A move (or the release) while the close box is held; false when this window holds none.
bool CloseBoxHoldTo(HWND hWnd, POINT screen, bool release) {
    CloseBoxHold& h = Hold();
    // A window other than the one holding the box gets false, which tells the caller that nothing
    // was handled.
    if (h.hwnd != hWnd)
        return false;
    const bool over = HitTest(hWnd, screen) == HTCLOSE;
    if (release) {
        // The hold is cleared before the capture is released and SC_CLOSE is sent, so a capture
        // change that follows finds no hold to reset.
        h = CloseBoxHold{};
        if (GetCapture() == hWnd)
            ReleaseCapture();
        InvalidateNonClient(hWnd);
        if (over)
            SendMessage(hWnd, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM((WORD)(short)screen.x, (WORD)(short)screen.y));
    } else if (over != h.pushed) {
        h.pushed = over;
        InvalidateNonClient(hWnd);
    }
    return true;
}

// A move (or the release) during a thumb drag; false when no drag of this window runs.
bool ThumbDragTo(HWND hWnd, POINT screen, bool release) {
    ThumbDrag& d = Drag();
    if (!d.hwnd || d.hwnd != hWnd)
        return false;
    auto w = Find(hWnd);
    // Capture lost without the drag ending here: the state is dropped and nothing is sent.
    if (!w || GetCapture() != hWnd) {
        d = ThumbDrag{};
        return false;
    }
    ScrollBarState& sb = w->scroll[d.vertical ? SB_VERT : SB_HORZ];
    FrameParts parts = Parts(*w);
    RECT bar = d.vertical ? parts.vscroll : parts.hscroll;
    POINT o = WindowOrigin(*w);
    // along is the pointer's offset from the bar's start, measured in window coordinates.
    int along = d.vertical ? screen.y - o.y - bar.top : screen.x - o.x - bar.left;
    int length = d.vertical ? bar.bottom - bar.top : bar.right - bar.left;
    // A pointer back exactly at the press point gives the starting position, so rounding in
    // ThumbPosition cannot shift it. Otherwise grab is subtracted, so the thumb's leading edge,
    // not the pointer, picks the position.
    int pos = along == d.start ? d.startPos : ThumbPosition(sb, length, along - d.grab);
    // nTrackPos follows every move, so GetScrollInfo with SIF_TRACKPOS reads the position the
    // thumb shows.
    sb.info.nTrackPos = pos;
    UINT msg = d.vertical ? WM_VSCROLL : WM_HSCROLL;
    if (release) {
        // The state is cleared before the capture is released and the messages are sent. The
        // capture-change case then finds no drag and sends no second SB_THUMBPOSITION.
        d = ThumbDrag{};
        ReleaseCapture();
        // Only the low 16 bits of the position fit in wParam; the full value stays in nTrackPos.
        SendMessage(hWnd, msg, MAKEWPARAM(SB_THUMBPOSITION, (WORD)pos), 0);
        SendMessage(hWnd, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    } else if (pos != d.trackPos) {
        d.trackPos = pos;
        SendMessage(hWnd, msg, MAKEWPARAM(SB_THUMBTRACK, (WORD)pos), 0);
    }
    return true;
}

// A click on a window scroll bar: the part under the point becomes WM_xSCROLL, then SB_ENDSCROLL.
void ScrollBarClick(HWND hWnd, int hit, POINT screen) {
    auto w = Find(hWnd);
    if (!w)
        return;
    // Any hit other than HTVSCROLL is treated as the horizontal bar.
    bool vertical = hit == HTVSCROLL;
    const ScrollBarState& sb = w->scroll[vertical ? SB_VERT : SB_HORZ];
    if (sb.disabled)
        return;
    FrameParts parts = Parts(*w);
    RECT bar = vertical ? parts.vscroll : parts.hscroll;
    POINT o = WindowOrigin(*w);
    int along = vertical ? screen.y - o.y - bar.top : screen.x - o.x - bar.left;
    int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    UINT code;
    // The first and last kScrollBarSize pixels are the arrow buttons and step one line. In
    // between, a click before the thumb pages up, after it pages down, and on it starts a drag. A
    // bar with no thumb always pages up.
    if (along < kScrollBarSize)
        code = SB_LINEUP;
    else if (along >= length - kScrollBarSize)
        code = SB_LINEDOWN;
    else {
        auto [t0, t1] = Thumb(sb, length);
        if (t1 <= t0 || along < t0)
            code = SB_PAGEUP;
        else if (along >= t1)
            code = SB_PAGEDOWN;
        else {
            // The grab is the press point's offset inside the thumb.
            BeginThumbDrag(hWnd, vertical, along, along - t0);
            return;
        }
    }
    UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    // Each click sends one step followed by SB_ENDSCROLL; a held button does not repeat.
    SendMessage(hWnd, msg, MAKEWPARAM(code, 0), 0);
    SendMessage(hWnd, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

} // namespace

LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // For a handle not in the table, it returns TRUE for WM_NCCREATE and 0 for everything else.
    auto w = Find(hWnd);
    if (!w) {
        if (Msg == WM_NCCREATE)
            return TRUE;
        return 0;
    }
    switch (Msg) {
        case WM_NCCREATE:
            return TRUE;
        case WM_SETTEXT: {
            // A null lParam clears the text. The caption is redrawn only for windows with the full
            // WS_CAPTION style, meaning both of its bits.
            w->text = lParam ? (const char*)lParam : "";
            if ((w->style & WS_CAPTION) == WS_CAPTION)
                InvalidateNonClient(hWnd);
            InvalidateWindow(hWnd, nullptr, true, false);
            return TRUE;
        }
        case WM_GETTEXT: {
            if (!lParam || wParam == 0)
                return 0;
            // Copies at most wParam - 1 characters plus the terminator and returns the count
            // copied. For example, a buffer of 5 and the text "abcdefg" copy 4 characters and
            // return 4.
            int n = std::min((int)wParam - 1, w->text.GetLength());
            std::memcpy((char*)lParam, (const char*)w->text, n);
            ((char*)lParam)[n] = 0;
            return n;
        }
        case WM_GETTEXTLENGTH:
            return w->text.GetLength();
        case WM_SETFONT:
            w->font = (HFONT)wParam;
            // The low word of lParam is the redraw flag; without it the new font shows only at the
            // next paint.
            if (LOWORD(lParam))
                InvalidateWindow(hWnd, nullptr, true, false);
            return 0;
        case WM_GETFONT:
            return (LRESULT)w->font;
        case WM_SETICON: {
            // A non-zero wParam selects the big icon and zero the small one. The previous icon of
            // that size is returned.
            HICON old = wParam ? w->iconBig : w->iconSmall;
            (wParam ? w->iconBig : w->iconSmall) = (HICON)lParam;
            return (LRESULT)old;
        }
        case WM_GETICON:
            return (LRESULT)(wParam ? w->iconBig : w->iconSmall);
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint and EndPaint validate the update region, so an unhandled WM_PAINT isn't
            // sent again for the same region.
            if (BeginPaint(hWnd, &ps))
                EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            // The class background brush fills the client area. Without a brush, 0 reports that
            // nothing was erased.
            HBRUSH b = w->cls ? w->cls->background : nullptr;
            if (!b)
                return 0;
            RECT c;
            GetClientRect(hWnd, &c);
            FillRect((HDC)wParam, &c, b);
            return 1;
        }
        case WM_NCPAINT:
            DrawNonClient(hWnd);
            return 0;
        case WM_DROPFILES:
            // A drop nobody took is freed, as the shell's default does.
            DragFinish((HDROP)wParam);
            return 0;
        case WM_NCACTIVATE:
            // The frame is redrawn so the caption colour follows the new activation state.
            InvalidateNonClient(hWnd);
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of wParam are masked off, as Win32 does, before the command is
            // compared.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    SendMessage(hWnd, WM_CLOSE, 0, 0);
                    break;
                case SC_MINIMIZE:
                    ShowWindow(hWnd, SW_MINIMIZE);
                    break;
                case SC_MAXIMIZE:
                    ShowWindow(hWnd, SW_SHOWMAXIMIZED);
                    break;
                case SC_RESTORE:
                    ShowWindow(hWnd, SW_RESTORE);
                    break;
                case SC_NEXTWINDOW:
                case kScPrevWindow:
                    // An MDI child hands the activation on through its client.
                    if ((w->style & WS_CHILD) && w->parent)
                        SendMessage(w->parent, WM_MDINEXT, (WPARAM)hWnd, (wParam & 0xFFF0) == kScPrevWindow);
                    break;
                case SC_KEYMENU: {
                    // Alt+- opens an MDI child's system menu, Alt+Space a top-level window's.
                    if (lParam == ((w->style & WS_CHILD) ? '-' : ' ')) {
                        if (auto open = CurrentWindowMenuHooks().systemMenu)
                            open(hWnd);
                        break;
                    }
                    // Alt+letter (lParam the letter) opens the menu with that mnemonic, Alt or F10 alone
                    // (lParam 0) selects the menu bar, of the first window up from here that may have a menu
                    // (a view's keys reach its frame's menu).
                    HWND menuWnd = hWnd;
                    // Climbs while the window is a plain child (WS_CHILD without WS_POPUP),
                    // stopping at the first top-level or popup window or at a handle not in the
                    // table.
                    while (menuWnd) {
                        auto mw = Find(menuWnd);
                        if (!mw || (mw->style & (WS_CHILD | WS_POPUP)) != WS_CHILD)
                            break;
                        menuWnd = mw->parent;
                    }
                    // A disabled window, for example one under a modal dialog, gets no menu key.
                    if (menuWnd && ::IsWindowEnabled(menuWnd))
                        if (auto key = CurrentMenuBarHooks().key)
                            key(menuWnd, (UINT)lParam);
                    break;
                }
            }
            return 0;
        case WM_SETCURSOR: {
            if (w->parent && (w->style & WS_CHILD)) {
                // A child asks its parent first; a parent that returns TRUE has set the cursor,
                // and the child does nothing more.
                if (SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
                    return TRUE;
            }
            // Only the window named in wParam, the one under the pointer, sets the cursor; for any
            // other window it returns FALSE.
            if ((HWND)wParam != hWnd)
                return FALSE;
            int hit = (short)LOWORD(lParam);
            // The class cursor applies only to the client area; every other part gets the arrow,
            // and HTERROR sets no cursor at all.
            HCURSOR c = (hit == HTCLIENT && w->cls && w->cls->cursor) ? w->cls->cursor : ArrowCursor();
            if (hit == HTERROR)
                return FALSE;
            SetCursor(c);
            return TRUE;
        }
        case WM_MOUSEWHEEL:
        case WM_CONTEXTMENU:
            // A child passes the wheel and the context menu up to its parent and returns the
            // parent's answer; a top-level window returns 0.
            if (w->parent && (w->style & WS_CHILD))
                return SendMessage(w->parent, Msg, wParam, lParam);
            return 0;
        case WM_MOUSEACTIVATE:
            if (w->parent && (w->style & WS_CHILD)) {
                // A non-zero answer from the parent wins; otherwise the window is activated.
                LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (r)
                    return r;
            }
            return MA_ACTIVATE;
        case WM_ACTIVATE:
            // On activation that is not minimized (a zero high word), the focus moves to this
            // window unless it is already on it or inside it.
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
                HWND f = GetFocus();
                if (!f || (f != hWnd && !IsChild(hWnd, f)))
                    SetFocus(hWnd);
            }
            return 0;
        case WM_WINDOWPOSCHANGED: {
            auto* wp = (WINDOWPOS*)lParam;
            // The client rect is in window coordinates; both WM_MOVE and WM_SIZE are derived from
            // it.
            RECT c = ClientAreaInWindow(*w);
            if (wp && !(wp->flags & SWP_NOMOVE)) {
                // A top-level window reports its client origin in screen coordinates. A child
                // reports its rect's origin plus the client offset.
                POINT o =
                    IsTopLevel(*w) ? ClientOrigin(*w) : POINT{w->rect.left + c.left, w->rect.top + c.top};
                // Each coordinate keeps only its low 16 bits in lParam.
                SendMessage(hWnd, WM_MOVE, 0, MAKELPARAM((WORD)(short)o.x, (WORD)(short)o.y));
            }
            if (wp && !(wp->flags & SWP_NOSIZE)) {
                // The size type comes from the window's maximized and minimized flags, with
                // maximized checked first.
                UINT type = w->maximized ? SIZE_MAXIMIZED : (w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED);
                SendMessage(hWnd, WM_SIZE, type, MAKELPARAM(c.right - c.left, c.bottom - c.top));
            }
            return 0;
        }
        case WM_GETMINMAXINFO:
            return 0;
        case WM_CANCELMODE:
            if (GetCapture() == hWnd)
                ReleaseCapture();
            return 0;
        case WM_NCHITTEST:
            // GET_X_LPARAM and GET_Y_LPARAM keep the sign, so points left of or above the screen
            // origin convert correctly.
            return HitTest(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NCLBUTTONDOWN: {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            switch ((int)wParam) {
                case HTCLOSE:
                    // Held until the release (CloseBoxHoldTo), which closes over the box only.
                    BeginCloseBoxHold(hWnd);
                    break;
                case HTVSCROLL:
                case HTHSCROLL:
                    ScrollBarClick(hWnd, (int)wParam, pt);
                    break;
                case HTMENU:
                    if (auto track = CurrentMenuBarHooks().track)
                        track(hWnd, pt);
                    break;
            }
            return 0;
        }
        case WM_NCMOUSEMOVE:
        case WM_NCLBUTTONUP:
            // A running thumb drag takes the move or release first. Only when there is none does
            // the close box hold get it, and its result is not needed.
            if (ThumbDragTo(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, Msg == WM_NCLBUTTONUP))
                return 0;
            CloseBoxHoldTo(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, Msg == WM_NCLBUTTONUP);
            return 0;
        case WM_CAPTURECHANGED:
            // The capture taken away while the close box is held: it comes up, nothing closes.
            if (Hold().hwnd == hWnd && (HWND)lParam != hWnd) {
                Hold() = CloseBoxHold{};
                InvalidateNonClient(hWnd);
            }
            // The capture taken away mid-drag (a box, another window): the drag ends where it was.
            if (Drag().hwnd == hWnd && (HWND)lParam != hWnd) {
                // The state is copied before it is reset, so the last tracked position can still
                // be sent. It is cleared before sending, so the handlers see no drag.
                ThumbDrag d = Drag();
                Drag() = ThumbDrag{};
                UINT msg = d.vertical ? WM_VSCROLL : WM_HSCROLL;
                SendMessage(hWnd, msg, MAKEWPARAM(SB_THUMBPOSITION, (WORD)d.trackPos), 0);
                SendMessage(hWnd, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
            }
            return 0;
        case WM_NCLBUTTONDBLCLK:
            // A double click on the caption toggles maximized only for a resizable window with a
            // maximize box.
            if ((int)wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX) && (w->style & WS_THICKFRAME))
                ShowWindow(hWnd, w->maximized ? SW_RESTORE : SW_SHOWMAXIMIZED);
            else if ((int)wParam == HTVSCROLL || (int)wParam == HTHSCROLL)
                ScrollBarClick(hWnd, (int)wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            else if ((int)wParam == HTCLOSE)
                BeginCloseBoxHold(hWnd); // a second quick press holds the box as the first did
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 closes only top-level windows; in a child window the key does nothing here.
            if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN) && IsTopLevel(*w))
                SendMessage(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSKEYUP:
        case WM_KEYUP:
            // Alt or F10 pressed and released alone selects the menu bar of the top-level window.
            if ((wParam == VK_MENU || wParam == VK_F10) && MenuKeyTapped())
                if (HWND top = GetAncestorTopLevel(hWnd))
                    SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
            return 0;
        case WM_SYSCHAR:
            // Alt+letter: a system command to the window itself, whose default handling finds the menu (a
            // child passes Alt+Space up to its top-level window's system menu; Alt+Tab and Alt+Esc are the
            // desktop's).
            if ((HIWORD(lParam) & KF_ALTDOWN) && wParam && wParam != '\t' && wParam != 0x1B) {
                if (wParam == ' ' && (w->style & WS_CHILD) && w->parent)
                    return SendMessage(w->parent, WM_SYSCHAR, wParam, lParam);
                SendMessage(hWnd, WM_SYSCOMMAND, SC_KEYMENU, (LPARAM)wParam);
            }
            return 0;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: {
            HDC hdc = (HDC)wParam;
            // Edits and list boxes get the window colours, and every other control gets the button
            // face. The returned brush is a system colour brush.
            bool window = Msg == WM_CTLCOLOREDIT || Msg == WM_CTLCOLORLISTBOX;
            SetTextColor(hdc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
            SetBkColor(hdc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
            return (LRESULT)GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE);
        }
        case WM_GETDLGCODE:
            // The dialog code comes from the window's class, or 0 when the window has none.
            return w->cls ? w->cls->dialogCode : 0;
        case WM_SETREDRAW:
            // Turning redraw back on invalidates the whole window, so everything missed while it
            // was off gets painted.
            w->redrawOff = !wParam;
            if (wParam)
                InvalidateWindow(hWnd, nullptr, true, true);
            return 0;
        case WM_QUERYENDSESSION:
            // TRUE lets the session end.
            return TRUE;
        case WM_SHOWWINDOW:
        case WM_CREATE:
        case WM_DESTROY:
        case WM_NCDESTROY:
        default:
            // Every message not handled above, including the four named cases, returns 0.
            return 0;
    }
}

LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // A null previous procedure falls back to the window's class procedure.
    if (lpPrevWndFunc)
        return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
    return CallClassProcedure(hWnd, Msg, wParam, lParam);
}

HMENU GetMenu(HWND hWnd) {
    auto w = Find(hWnd);
    // Only top-level windows have a menu; a child or an unknown handle gets null.
    return (w && IsTopLevel(*w)) ? w->menu : nullptr;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
    auto w = Find(hWnd);
    if (!w || !IsTopLevel(*w))
        return FALSE;
    // The client area is compared before and after the change. A menu that appears, disappears or
    // changes height moves the client, so the frame is changed through ApplyWindowPos; otherwise
    // only the non-client area is redrawn.
    RECT before = ClientAreaInWindow(*w);
    w->menu = hMenu;
    RECT after = ClientAreaInWindow(*w);
    // Nothing moves, resizes or changes z-order; SWP_FRAMECHANGED alone asks for the new frame.
    WINDOWPOS wp{hWnd,
                 nullptr,
                 0,
                 0,
                 0,
                 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED};
    if (before.top != after.top || before.bottom != after.bottom)
        ApplyWindowPos(hWnd, wp);
    else
        InvalidateNonClient(hWnd);
    return TRUE;
}

BOOL DrawMenuBar(HWND hWnd) {
    auto w = Find(hWnd);
    if (!w)
        return FALSE;
    // A menu whose height changed moves the client area; otherwise only the bar is drawn again.
    SetMenu(hWnd, w->menu);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------------
// Window scroll bars

namespace {

bool NeedsBar(const SCROLLINFO& si) {
    // A bar is needed when the range has more than one position and one page doesn't cover it. For
    // example, 0..99 needs no bar with nPage 100 but needs one with nPage 50.
    int range = si.nMax - si.nMin + 1;
    return si.nMax > si.nMin && !(si.nPage && (int)si.nPage >= range);
}

void ClampPos(SCROLLINFO& si) {
    // The last position is nMax - (nPage - 1); for example, 0..99 with page 10 gives 90. When that
    // falls below nMin, the position is pinned to nMin.
    int maxPos = si.nMax - std::max((int)si.nPage - 1, 0);
    si.nPos = std::clamp(si.nPos, si.nMin, std::max(si.nMin, maxPos));
}

void SetBarShown(HWND hWnd, int nBar, bool show) {
    auto w = Find(hWnd);
    if (!w)
        return;
    // The style bit decides whether the bar exists. An unchanged state returns early; otherwise
    // the frame change resizes the client area to make room.
    DWORD bit = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    bool has = (w->style & bit) != 0;
    if (has == show)
        return;
    if (show)
        w->style |= bit;
    else
        w->style &= ~bit;
    WINDOWPOS wp{hWnd,
                 nullptr,
                 0,
                 0,
                 0,
                 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED};
    ApplyWindowPos(hWnd, wp);
}

void RedrawBars(HWND hWnd) {
    // Redraws the whole non-client area, not just the bar.
    InvalidateNonClient(hWnd);
}

} // namespace

int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw) {
    auto w = Find(hWnd);
    // Only SB_HORZ and SB_VERT are accepted; other bars, a null lpsi or an unknown handle return
    // 0.
    if (!w || !lpsi || (nBar != SB_HORZ && nBar != SB_VERT))
        return 0;
    SCROLLINFO& si = w->scroll[nBar].info;
    // These snapshots feed the changed test below, which decides whether to redraw.
    const SCROLLINFO before = si;
    const bool disabledBefore = w->scroll[nBar].disabled;
    const DWORD styleBefore = w->style;
    if (lpsi->fMask & SIF_RANGE) {
        si.nMin = lpsi->nMin;
        si.nMax = lpsi->nMax;
    }
    if (lpsi->fMask & SIF_PAGE)
        si.nPage = lpsi->nPage;
    if (lpsi->fMask & SIF_POS)
        si.nPos = lpsi->nPos;
    // The position is clamped on every call, so a new range or page also pulls an old position
    // back inside it.
    ClampPos(si);
    // Visibility is decided only when the range or page is set. With SIF_DISABLENOSCROLL the bar
    // stays shown but is disabled when not needed; otherwise it is hidden then.
    if (lpsi->fMask & (SIF_RANGE | SIF_PAGE)) {
        bool need = NeedsBar(si);
        if (lpsi->fMask & SIF_DISABLENOSCROLL) {
            w->scroll[nBar].disabled = !need;
            SetBarShown(hWnd, nBar, true);
        } else {
            w->scroll[nBar].disabled = false;
            SetBarShown(hWnd, nBar, need);
        }
    }
    // A bar that stays as it was is not drawn again: a scroll view sets its sizes at every paint, and the frame
    // would otherwise be drawn (and presented) with each one.
    const bool changed = si.nMin != before.nMin || si.nMax != before.nMax || si.nPage != before.nPage ||
                         si.nPos != before.nPos || w->scroll[nBar].disabled != disabledBefore ||
                         w->style != styleBefore;
    if (bRedraw && changed)
        RedrawBars(hWnd);
    // Returns the position after clamping.
    return si.nPos;
}

BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi) {
    auto w = Find(hWnd);
    if (!w || !lpsi || (nBar != SB_HORZ && nBar != SB_VERT))
        return FALSE;
    const SCROLLINFO& si = w->scroll[nBar].info;
    // Only the fields named in the caller's mask are written; the rest of *lpsi is left as it was.
    UINT mask = lpsi->fMask;
    if (mask & SIF_RANGE) {
        lpsi->nMin = si.nMin;
        lpsi->nMax = si.nMax;
    }
    if (mask & SIF_PAGE)
        lpsi->nPage = si.nPage;
    if (mask & SIF_POS)
        lpsi->nPos = si.nPos;
    if (mask & SIF_TRACKPOS)
        lpsi->nTrackPos = si.nTrackPos ? si.nTrackPos : si.nPos;
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
    auto w = Find(hWnd);
    if (!w || (nBar != SB_HORZ && nBar != SB_VERT))
        return 0;
    // Returns the old position; the new one is clamped by SetScrollInfo.
    int old = w->scroll[nBar].info.nPos;
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return old;
}

int GetScrollPos(HWND hWnd, int nBar) {
    auto w = Find(hWnd);
    if (!w || (nBar != SB_HORZ && nBar != SB_VERT))
        return 0;
    return w->scroll[nBar].info.nPos;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    // Sets the range only. The position is clamped into the new range, and the bar's visibility is
    // decided again.
    SCROLLINFO si{sizeof si, SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    return IsWindow(hWnd) && SetScrollInfo(hWnd, nBar, &si, bRedraw) >= 0;
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
    SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hWnd, nBar, &si))
        return FALSE;
    // Either pointer may be null, and that value is then skipped.
    if (lpMinPos)
        *lpMinPos = si.nMin;
    if (lpMaxPos)
        *lpMaxPos = si.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
    if (!IsWindow(hWnd))
        return FALSE;
    // SB_BOTH passes both tests, so both bars change; any valid window returns TRUE.
    if (wBar == SB_HORZ || wBar == SB_BOTH)
        SetBarShown(hWnd, SB_HORZ, bShow != FALSE);
    if (wBar == SB_VERT || wBar == SB_BOTH)
        SetBarShown(hWnd, SB_VERT, bShow != FALSE);
    return TRUE;
}

BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect) {
    auto w = Find(hWnd);
    if (!w)
        return FALSE;
    // Children move with the contents; the client area is painted again rather than copied.
    if (!lpRect) {
        std::vector<HWND> kids;
        {
            // The table lock is held only while the child list is copied; each child is then
            // looked up again, so a child that is gone is skipped.
            std::lock_guard lock(TableMutex());
            kids = w->children;
        }
        for (HWND k : kids) {
            auto kw = Find(k);
            if (kw)
                OffsetRect(&kw->rect, XAmount, YAmount);
        }
    }
    // Invalidates the clip rect if given, else lpRect, else the whole client, so the moved
    // contents are painted again.
    InvalidateWindow(hWnd, lpClipRect ? lpClipRect : lpRect, true, true);
    return TRUE;
}
