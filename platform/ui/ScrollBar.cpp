// The scroll bar control. A press on an arrow or a page area sends its code at once and again while it is
// held (a timer on the platform clock, first after 350 ms, then every 50 ms); dragging the thumb sends
// SB_THUMBTRACK with the position under the pointer and SB_THUMBPOSITION when released. SB_ENDSCROLL ends
// every action.
#include "platform/ui/ScrollBar.h"

#include "platform/ui/ControlBase.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>

namespace platform::ui {
namespace {

// Timer id used by SetTimer, KillTimer and the WM_TIMER check. Rearming the same id replaces the
// pending timer, so a bar has at most one repeat timer.
constexpr UINT_PTR kRepeatTimer = 0x5342;
constexpr UINT kFirstDelayMs = 350;
constexpr UINT kRepeatMs = 50;

// Parts of the bar in order along it, low end first; None is outside the client area. PartAt finds
// one, m_pressed holds the pressed one, and CodeOf turns an arrow or page part into its scroll
// code.
enum Part { None, ArrowLow, PageLow, Thumb, PageHigh, ArrowHigh };

class ScrollBarProcedure : public ControlProcedure {
public:
    // Range, page, position and track position. The bar starts with range 0..100, page 0 and
    // position 0; SetInfo keeps nPos within nMin..MaxPos().
    SCROLLINFO m_si{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
    // ESB_* flags from SBM_ENABLE_ARROWS. ESB_DISABLE_BOTH disables the whole bar through
    // Disabled(); a one-sided flag only greys that arrow in Paint.
    UINT m_arrows = ESB_ENABLE_BOTH;
    // The part that holds the capture, or None between presses. While it is Thumb, ThumbSpan draws
    // the thumb at m_trackPos instead of nPos.
    Part m_pressed = None;
    // Whether the pointer is still over the pressed part; an arrow or page area is drawn pressed
    // only while this is true.
    bool m_over = false;
    int m_grab = 0; // pointer offset into the thumb while dragging
    // Position the dragged thumb points at. m_si.nPos is left alone during the drag, because the
    // parent sets the real position.
    int m_trackPos = 0;
    // Last pointer position seen during a press. WM_TIMER tests it, so repeats pause while the
    // pointer is off the pressed part.
    POINT m_last{0, 0};

protected:
    bool Vertical() const { return (Style() & SBS_VERT) != 0; }
    int Length() const {
        RECT c = Client();
        return Vertical() ? c.bottom : c.right;
    }
    int Breadth() const {
        RECT c = Client();
        return Vertical() ? c.right : c.bottom;
    }
    // Arrow buttons are square (the breadth) but never longer than half the bar. A 100x16
    // horizontal bar gets 16-pixel arrows; a 20x16 bar gets 10 each and no track between them.
    int Arrow() const { return std::max(0, std::min(Breadth(), Length() / 2)); }
    // Highest position the thumb can reach. With range 0..100 and page 10 this is 100 - 9 = 91;
    // with page 0 it is nMax.
    int MaxPos() const { return m_si.nMax - std::max((int)m_si.nPage - 1, 0); }
    // An empty or inverted range also counts as disabled, which removes the thumb and makes
    // presses do nothing.
    bool Disabled() const { return !Enabled() || m_arrows == ESB_DISABLE_BOTH || m_si.nMax <= m_si.nMin; }

    // Thumb start and end along the bar; equal when there is no thumb.
    std::pair<int, int> ThumbSpan() const {
        // Pixels between the two arrows.
        int track = Length() - 2 * Arrow();
        int range = m_si.nMax - m_si.nMin + 1;
        // In each of these cases both ends are Arrow(), so callers test t1 > t0 to see whether
        // there is a thumb.
        if (track <= 8 || range <= 0 || Disabled() || (m_si.nPage && (int)m_si.nPage >= range))
            return {Arrow(), Arrow()};
        // The thumb length is track * page / range, but at least 8; without a page it is square
        // like the arrows. With track 200, page 10 and range 101 the thumb is 200*10/101 = 19.
        int thumb =
            m_si.nPage ? std::max(8, (int)((long long)track * m_si.nPage / range)) : std::max(8, Breadth());
        thumb = std::min(thumb, track);
        // Number of steps the thumb can move: range less the page, or less 1 without a page. With
        // range 101 and page 10 this is 91, which is MaxPos() - nMin.
        int span = range - (int)(m_si.nPage ? m_si.nPage : 1);
        int pos = std::clamp((m_pressed == Thumb ? m_trackPos : m_si.nPos) - m_si.nMin, 0, std::max(span, 0));
        // Scales the position into the free track, truncating. With track 200, thumb 19, span 91
        // and position 45, start = 181*45/91 = 89.
        int start = span > 0 ? (int)((long long)(track - thumb) * pos / span) : 0;
        return {Arrow() + start, Arrow() + start + thumb};
    }

    // Tests the arrows first, then the thumb, then the page areas. All ranges are half-open, so a
    // point on a shared edge belongs to the higher part.
    Part PartAt(POINT p) const {
        RECT c = Client();
        if (!::PtInRect(&c, p))
            return None;
        int along = Vertical() ? p.y : p.x;
        if (along < Arrow())
            return ArrowLow;
        if (along >= Length() - Arrow())
            return ArrowHigh;
        auto [t0, t1] = ThumbSpan();
        if (t1 > t0 && along >= t0 && along < t1)
            return Thumb;
        // Without a thumb the track is split at the bar's middle, so a press there still pages in
        // a direction.
        if (t1 <= t0)
            return along < Length() / 2 ? PageLow : PageHigh;
        return along < t0 ? PageLow : PageHigh;
    }

    // Page areas run from an arrow to the thumb's edge. Without a thumb t0 == t1 == Arrow(), so
    // PageLow is empty and PageHigh covers the whole track.
    RECT PartRect(Part part) const {
        int a = Arrow(), len = Length(), b = Breadth();
        auto [t0, t1] = ThumbSpan();
        int s = 0, e = 0;
        switch (part) {
            case ArrowLow:
                s = 0, e = a;
                break;
            case ArrowHigh:
                s = len - a, e = len;
                break;
            case Thumb:
                s = t0, e = t1;
                break;
            case PageLow:
                s = a, e = t0;
                break;
            case PageHigh:
                s = t1, e = len - a;
                break;
            default:
                break;
        }
        return Vertical() ? RECT{0, s, b, e} : RECT{s, 0, e, b};
    }

    // Reports to the parent, or to the owner for a window without a parent. MAKEWPARAM keeps only
    // the low 16 bits of pos.
    void Send(UINT code, int pos = 0) {
        HWND parent = Parent();
        if (!parent)
            parent = ::GetWindow(m_hwnd, GW_OWNER);
        if (parent)
            ::SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, (WORD)pos),
                          (LPARAM)m_hwnd);
    }

    // Thumb and None map to SB_ENDSCROLL. Callers only send the result for arrow and page parts.
    UINT CodeOf(Part part) const {
        switch (part) {
            case ArrowLow:
                return SB_LINEUP;
            case ArrowHigh:
                return SB_LINEDOWN;
            case PageLow:
                return SB_PAGEUP;
            case PageHigh:
                return SB_PAGEDOWN;
            default:
                return SB_ENDSCROLL;
        }
    }

    // The inverse of ThumbSpan. It removes the arrow and the grab offset, clamps into the free
    // track, and scales to span with rounding to nearest. With room 181, span 91 and along 90 the
    // result is nMin + (8190+90)/181 = nMin + 45.
    int PosFromPointer(POINT p) const {
        int track = Length() - 2 * Arrow();
        auto [t0, t1] = ThumbSpan();
        int thumb = t1 - t0;
        int range = m_si.nMax - m_si.nMin + 1;
        int span = range - (int)(m_si.nPage ? m_si.nPage : 1);
        int room = track - thumb;
        // With no free track or no steps, every pointer position maps to nMin.
        if (room <= 0 || span <= 0)
            return m_si.nMin;
        int along = (Vertical() ? p.y : p.x) - Arrow() - m_grab;
        along = std::clamp(along, 0, room);
        return m_si.nMin + (int)(((long long)along * span + room / 2) / room);
    }

    // Later draws cover earlier ones: track, pressed page area, arrows, thumb, then the focus
    // rectangle.
    void Paint(HDC hdc) override {
        RECT c = Client();
        HBRUSH brush = ControlColors(m_hwnd, hdc, WM_CTLCOLORSCROLLBAR);
        (void)brush;
        DrawCheckeredTrack(hdc, c);
        bool disabled = Disabled();
        if (m_pressed == PageLow && m_over)
            DrawCheckeredTrackPressed(hdc, PartRect(PageLow));
        if (m_pressed == PageHigh && m_over)
            DrawCheckeredTrackPressed(hdc, PartRect(PageHigh));
        bool v = Vertical();
        DrawArrowButton(hdc, PartRect(ArrowLow), v ? 0 : 2, m_pressed == ArrowLow && m_over,
                        !disabled && !(m_arrows & ESB_DISABLE_LTUP));
        DrawArrowButton(hdc, PartRect(ArrowHigh), v ? 1 : 3, m_pressed == ArrowHigh && m_over,
                        !disabled && !(m_arrows & ESB_DISABLE_RTDN));
        auto [t0, t1] = ThumbSpan();
        if (t1 > t0) {
            RECT th = PartRect(Thumb);
            FillSys(hdc, th, COLOR_BTNFACE);
            DrawEdge3d(hdc, th, EdgeKind::Raised);
        }
        // The focus rectangle sits 3 pixels inside the thumb and appears only when there is a
        // thumb.
        if (Focused() && t1 > t0) {
            RECT th = PartRect(Thumb);
            InflateRect(&th, -3, -3);
            DrawFocusRect(hdc, &th);
        }
    }

    // Copies only the fields chosen by fMask, then always re-clamps nPos, so a range or page
    // change alone can move it. The upper bound is lifted to nMin, which keeps std::clamp valid
    // when the page exceeds the range. Returns the new position.
    LRESULT SetInfo(const SCROLLINFO& in, BOOL redraw) {
        if (in.fMask & SIF_RANGE) {
            m_si.nMin = in.nMin;
            m_si.nMax = in.nMax;
        }
        if (in.fMask & SIF_PAGE)
            m_si.nPage = in.nPage;
        if (in.fMask & SIF_POS)
            m_si.nPos = in.nPos;
        m_si.nPos = std::clamp(m_si.nPos, m_si.nMin, std::max(m_si.nMin, MaxPos()));
        if (redraw)
            Redraw();
        return m_si.nPos;
    }

    // m_pressed is cleared before the capture is released. Releasing the capture sends
    // WM_CAPTURECHANGED, and that handler does nothing when m_pressed is None.
    void EndPress() {
        ::KillTimer(m_hwnd, kRepeatTimer);
        if (::GetCapture() == m_hwnd)
            ::ReleaseCapture();
        m_pressed = None;
        Redraw();
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            case WM_ERASEBKGND:
                return 1;
            // Returning 0 lets creation go on.
            case WM_CREATE: {
                auto* cs = (CREATESTRUCT*)lParam;
                (void)cs;
                return 0;
            }
            case WM_GETDLGCODE:
                return DLGC_WANTARROWS;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
            case WM_ENABLE:
                Redraw();
                return 0;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK: {
                // A disabled bar takes no capture and sends nothing.
                if (Disabled())
                    return 0;
                // Only a bar with WS_TABSTOP takes focus from a click.
                if ((Style() & WS_TABSTOP) && !Focused())
                    ::SetFocus(m_hwnd);
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                Part part = PartAt(p);
                if (part == None)
                    return 0;
                m_pressed = part;
                m_over = true;
                m_last = p;
                ::SetCapture(m_hwnd);
                // A thumb press records how far into the thumb the pointer is, so the thumb does
                // not jump. It starts the drag at the current position and sends no code and sets
                // no timer.
                if (part == Thumb) {
                    auto [t0, t1] = ThumbSpan();
                    m_grab = (Vertical() ? p.y : p.x) - t0;
                    m_trackPos = m_si.nPos;
                    Redraw();
                    return 0;
                }
                Redraw();
                // The first code goes out at once; the timer supplies the repeats.
                Send(CodeOf(part));
                ::SetTimer(m_hwnd, kRepeatTimer, kFirstDelayMs, nullptr);
                return 0;
            }
            case WM_MOUSEMOVE: {
                if (m_pressed == None)
                    return 0;
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                m_last = p;
                // During a drag the parent hears SB_THUMBTRACK only when the position changes;
                // nTrackPos is updated as well for SBM_GETSCROLLINFO.
                if (m_pressed == Thumb) {
                    int pos = PosFromPointer(p);
                    if (pos != m_trackPos) {
                        m_trackPos = pos;
                        m_si.nTrackPos = pos;
                        Redraw();
                        Send(SB_THUMBTRACK, pos);
                    }
                    return 0;
                }
                // For arrows and page areas a move only changes how the part is drawn; WM_TIMER
                // does the sending.
                bool over = PartAt(p) == m_pressed;
                if (over != m_over) {
                    m_over = over;
                    Redraw();
                }
                return 0;
            }
            case WM_LBUTTONUP: {
                if (m_pressed == None)
                    return 0;
                // The part and position are read before EndPress clears the press. The parent is
                // told after the capture is released.
                Part was = m_pressed;
                int pos = m_trackPos;
                EndPress();
                if (was == Thumb)
                    Send(SB_THUMBPOSITION, pos);
                Send(SB_ENDSCROLL);
                return 0;
            }
            case WM_CAPTURECHANGED:
                // Another window took the capture: the press stops quietly, with no
                // SB_THUMBPOSITION or SB_ENDSCROLL. lParam is the window gaining the capture.
                if (m_pressed != None && (HWND)lParam != m_hwnd) {
                    ::KillTimer(m_hwnd, kRepeatTimer);
                    m_pressed = None;
                    Redraw();
                }
                return 0;
            case WM_TIMER:
                // Other timer ids go to Default.
                if (wParam != kRepeatTimer)
                    return Default(message, wParam, lParam);
                ::SetTimer(m_hwnd, kRepeatTimer, kRepeatMs, nullptr);
                // The timer is rearmed at the repeat interval on every tick, but a code goes out
                // only while the pointer is over the pressed part.
                if (m_pressed != None && m_pressed != Thumb && PartAt(m_last) == m_pressed)
                    Send(CodeOf(m_pressed));
                return 0;
            // Keys only report; the parent moves the position. Each key sends its code followed by
            // SB_ENDSCROLL.
            case WM_KEYDOWN: {
                UINT code;
                switch (wParam) {
                    case VK_UP:
                    case VK_LEFT:
                        code = SB_LINEUP;
                        break;
                    case VK_DOWN:
                    case VK_RIGHT:
                        code = SB_LINEDOWN;
                        break;
                    case VK_PRIOR:
                        code = SB_PAGEUP;
                        break;
                    case VK_NEXT:
                        code = SB_PAGEDOWN;
                        break;
                    case VK_HOME:
                        code = SB_TOP;
                        break;
                    case VK_END:
                        code = SB_BOTTOM;
                        break;
                    default:
                        return Default(message, wParam, lParam);
                }
                Send(code);
                Send(SB_ENDSCROLL);
                return 0;
            }
            // The LONG cast keeps a negative position in wParam. lParam is the redraw flag, and
            // the previous position is returned.
            case SBM_SETPOS: {
                int old = m_si.nPos;
                SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, (int)(LONG)wParam, 0};
                SetInfo(si, (BOOL)lParam);
                return old;
            }
            case SBM_GETPOS:
                return m_si.nPos;
            // The minimum is in wParam and the maximum in lParam. The position is re-clamped, and
            // the old position is returned.
            case SBM_SETRANGE:
            case SBM_SETRANGEREDRAW: {
                int old = m_si.nPos;
                SCROLLINFO si{sizeof si, SIF_RANGE, (int)(LONG)wParam, (int)lParam, 0, 0, 0};
                SetInfo(si, message == SBM_SETRANGEREDRAW);
                return old;
            }
            // Either output pointer may be null; it is then skipped.
            case SBM_GETRANGE:
                if (wParam)
                    *(LPINT)wParam = m_si.nMin;
                if (lParam)
                    *(LPINT)lParam = m_si.nMax;
                return 0;
            // Returns the clamped new position, or 0 for a null pointer.
            case SBM_SETSCROLLINFO:
                return lParam ? SetInfo(*(const SCROLLINFO*)lParam, (BOOL)wParam) : 0;
            // Fills only the fields chosen by the caller's fMask. During a drag, SIF_TRACKPOS
            // gives the dragged position instead of nPos.
            case SBM_GETSCROLLINFO: {
                auto* out = (SCROLLINFO*)lParam;
                if (!out)
                    return FALSE;
                if (out->fMask & SIF_RANGE) {
                    out->nMin = m_si.nMin;
                    out->nMax = m_si.nMax;
                }
                if (out->fMask & SIF_PAGE)
                    out->nPage = m_si.nPage;
                if (out->fMask & SIF_POS)
                    out->nPos = m_si.nPos;
                if (out->fMask & SIF_TRACKPOS)
                    out->nTrackPos = m_pressed == Thumb ? m_trackPos : m_si.nPos;
                return TRUE;
            }
            // The new flags replace the old set instead of adding to it.
            case SBM_ENABLE_ARROWS:
                m_arrows = (UINT)wParam;
                Redraw();
                return TRUE;
            default:
                return Default(message, wParam, lParam);
        }
    }
};

} // namespace

// Registers the class under "ScrollBar" with the ScrollBarProcedure handler and the CScrollBar
// wrapper.
void RegisterScrollBarClass() {
    RegisterControlClass<ScrollBarProcedure, CScrollBar>("ScrollBar", DLGC_WANTARROWS);
}

} // namespace platform::ui

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ScrollBar", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CScrollBar::GetScrollPos() const {
    return (int)::SendMessage(m_hWnd, SBM_GETPOS, 0, 0);
}
// Returns the position that was in place before the call.
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) {
    return (int)::SendMessage(m_hWnd, SBM_SETPOS, (WPARAM)(LONG_PTR)nPos, bRedraw);
}
void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const {
    ::SendMessage(m_hWnd, SBM_GETRANGE, (WPARAM)lpMinPos, (LPARAM)lpMaxPos);
}
// Picks the message by bRedraw, because SBM_SETRANGE itself never redraws.
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SendMessage(m_hWnd, bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, (WPARAM)(LONG_PTR)nMinPos, nMaxPos);
}
void CScrollBar::ShowScrollBar(BOOL bShow) {
    ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}
BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags) {
    return (BOOL)::SendMessage(m_hWnd, SBM_ENABLE_ARROWS, nArrowFlags, 0);
}
// The clamped position the control replies with is not passed on to the caller.
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    ::SendMessage(m_hWnd, SBM_SETSCROLLINFO, bRedraw, (LPARAM)lpScrollInfo);
    return TRUE;
}
// Overwrites fMask with nMask, because the control fills only the fields fMask selects.
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
    if (!lpScrollInfo)
        return FALSE;
    lpScrollInfo->fMask = nMask;
    return (BOOL)::SendMessage(m_hWnd, SBM_GETSCROLLINFO, 0, (LPARAM)lpScrollInfo);
}
// Matches MaxPos(): range 0..100 with page 10 gives 91. If the query fails, si stays zeroed and
// the result is 0.
int CScrollBar::GetScrollLimit() {
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    GetScrollInfo(&si, SIF_RANGE | SIF_PAGE);
    return si.nMax - std::max((int)si.nPage - 1, 0);
}
