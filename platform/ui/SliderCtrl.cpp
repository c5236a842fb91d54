// The slider control. Geometry is worked out along the channel and across it, so one code path serves the
// horizontal and the vertical slider (minimum at the left or the top). Dragging the thumb tracks the pointer;
// a press beside the thumb pages towards the pointer and repeats on a platform timer while held; the keys
// move by lines and pages or to the ends. The position changes first, then the parent hears of it.
#include "platform/ui/SliderCtrl.h"

#include "platform/ui/ControlBase.h"

#include <algorithm>
#include <cstdlib>

namespace platform::ui {
namespace {

// Id of the paging timer. Rearming the same id replaces the pending timer, so at most one runs.
constexpr UINT_PTR kPageTimer = 0x544b;
constexpr UINT kSliderFirstDelayMs = 350;
constexpr UINT kSliderRepeatMs = 100;

constexpr int kThumbAlong = 11; // thumb width along the channel
constexpr int kEnd = 5;         // from the control's edge to the thumb at either end
constexpr int kTickBand = 5;    // a gap of 2 and a tick of 3 on each side with ticks
// Upper limit of the thumb's size across the channel; Across() also keeps it at least 8.
constexpr int kMaxThumbAcross = 20;

// Which press holds the capture. PageUp or PageDown is chosen by the side of the thumb the press
// lands on.
enum class Press { None, Thumb, PageUp, PageDown };

class SliderProcedure : public ControlProcedure {
public:
    // m_min and m_max are kept as given, in either order; Low() and High() order them for every
    // calculation.
    int m_min = 0, m_max = 100, m_pos = 0;
    // m_line is the step for an arrow key. m_page is the step for a page key or a page press; 20
    // is a fifth of the default range.
    int m_line = 1, m_page = 20;
    bool m_pageSet = false; // until the page size is set it follows the range (a fifth of it)
    Press m_press = Press::None;
    int m_grab = 0;  // pointer offset from the thumb's leading edge while dragging
    int m_along = 0; // the pointer along the channel while paging
    // Set by a key down, so the matching key up sends TB_ENDTRACK once after any run of
    // auto-repeated key downs.
    bool m_keyTracking = false;

protected:
    bool Vertical() const { return (Style() & TBS_VERT) != 0; }
    int Length() const {
        RECT c = Client();
        return Vertical() ? c.bottom : c.right;
    }
    int Breadth() const {
        RECT c = Client();
        return Vertical() ? c.right : c.bottom;
    }
    int Low() const { return std::min(m_min, m_max); }
    int High() const { return std::max(m_min, m_max); }
    int Clamp(int pos) const { return std::clamp(pos, Low(), High()); }

    // A rectangle given along [a0, a1) and across [b0, b1), in client coordinates.
    RECT Map(int a0, int a1, int b0, int b1) const {
        // A vertical slider swaps the axes, so along becomes y and across becomes x.
        return Vertical() ? RECT{b0, a0, b1, a1} : RECT{a0, b0, a1, b1};
    }
    POINT MapPoint(int a, int b) const { return Vertical() ? POINT{b, a} : POINT{a, b}; }
    int AlongOf(LPARAM lParam) const { return Vertical() ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam); }
    int AcrossOf(LPARAM lParam) const { return Vertical() ? GET_X_LPARAM(lParam) : GET_Y_LPARAM(lParam); }

    // Across the channel: where ticks go, the thumb's extent and its point (towards the tick side unless
    // there are ticks on both sides).
    struct Layout {
        bool ticksLow = false, ticksHigh = false; // low = top (horizontal) or left (vertical)
        bool pointLow = false, pointHigh = false;
        int thumb0 = 0, thumb1 = 0; // the thumb across, point included
        int body0 = 0, body1 = 0;   // the thumb's square part across
        int channel0 = 0, channel1 = 0;
    };
    // Worked for a 30-pixel-high horizontal slider without TBS_TOP or TBS_BOTH. Ticks and point go
    // to the high side, across = clamp(30-4-5, 8, 20) = 20, start = (30-20-5)/2 = 2, thumb 2..22,
    // body 2..17, channel 7..11, ticks 24..27.
    Layout Across() const {
        Layout l;
        DWORD style = Style();
        bool noTicks = (style & TBS_NOTICKS) != 0, both = (style & TBS_BOTH) != 0;
        bool lowSide = (style & TBS_TOP) != 0;
        l.ticksLow = !noTicks && (both || lowSide);
        l.ticksHigh = !noTicks && (both || !lowSide);
        l.pointLow = !both && lowSide;
        l.pointHigh = !both && !lowSide;
        int bands = (l.ticksLow ? kTickBand : 0) + (l.ticksHigh ? kTickBand : 0);
        int breadth = Breadth();
        // Leaves 4 pixels of margin beside the thumb and its tick bands.
        int across = std::clamp(breadth - 4 - bands, 8, kMaxThumbAcross);
        // Centres the thumb together with its tick bands across the control.
        int start = std::max(0, (breadth - across - bands) / 2);
        l.thumb0 = start + (l.ticksLow ? kTickBand : 0);
        l.thumb1 = l.thumb0 + across;
        const int point = kThumbAlong / 2;
        l.body0 = l.thumb0 + (l.pointLow ? point : 0);
        l.body1 = l.thumb1 - (l.pointHigh ? point : 0);
        // The 4-pixel channel is centred on the square body, not on the point.
        l.channel0 = (l.body0 + l.body1) / 2 - 2;
        l.channel1 = l.channel0 + 4;
        return l;
    }

    // Pixels the thumb's leading edge can move. A 200-pixel slider gives 200 - 10 - 11 = 179.
    int Travel() const { return std::max(0, Length() - 2 * kEnd - kThumbAlong); }
    // The thumb's leading edge along the channel for a position.
    int ThumbStart(int pos) const {
        int range = High() - Low();
        if (range <= 0)
            return kEnd;
        return kEnd + (int)(((long long)(Clamp(pos) - Low()) * Travel() + range / 2) / range);
    }
    // The position whose thumb starts nearest to a leading edge.
    int PosAt(int start) const {
        int travel = Travel(), range = High() - Low();
        if (travel <= 0 || range <= 0)
            return Low();
        int along = std::clamp(start - kEnd, 0, travel);
        return Low() + (int)(((long long)along * range + travel / 2) / travel);
    }
    // The rectangle covers the thumb across its full extent, point included.
    RECT ThumbRect() const {
        Layout l = Across();
        int t = ThumbStart(m_pos);
        return Map(t, t + kThumbAlong, l.thumb0, l.thumb1);
    }
    // The max keeps the channel from inverting on a slider shorter than both ends.
    RECT ChannelRect() const {
        Layout l = Across();
        return Map(kEnd, std::max(kEnd, Length() - kEnd), l.channel0, l.channel1);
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

    // Clamps into the range and redraws only on a change. It never notifies; each caller sends its
    // own code.
    void Move(int pos) {
        pos = Clamp(pos);
        if (pos != m_pos) {
            m_pos = pos;
            Redraw();
        }
    }

    // The page size follows the range only until TBM_SETPAGESIZE is used. A range of 0..100 gives
    // 20, and 0..3 gives max(1, 0) = 1. The position is re-clamped into the new range.
    void SetRange(int low, int high) {
        m_min = low;
        m_max = high;
        if (!m_pageSet)
            m_page = std::max(1, (High() - Low()) / 5);
        m_pos = Clamp(m_pos);
        Redraw();
    }

    // One page towards the pointer, while the pointer is still beside the thumb on the side it began.
    bool PageTowardsPointer() {
        int t = ThumbStart(m_pos);
        if (m_press == Press::PageUp && m_along < t) {
            Move(m_pos - m_page);
            Send(TB_PAGEUP);
            return true;
        }
        if (m_press == Press::PageDown && m_along >= t + kThumbAlong) {
            Move(m_pos + m_page);
            Send(TB_PAGEDOWN);
            return true;
        }
        return false;
    }

    // m_press is cleared before the capture is released. The WM_CAPTURECHANGED this causes then
    // finds no press and sends no second TB_ENDTRACK.
    void EndPress() {
        ::KillTimer(m_hwnd, kPageTimer);
        m_press = Press::None;
        if (::GetCapture() == m_hwnd)
            ::ReleaseCapture();
    }

    // Pixels from p0 to p1 inclusive (straight or diagonal runs).
    static void Segment(HDC hdc, POINT p0, POINT p1, COLORREF color) {
        int dx = (p1.x > p0.x) - (p1.x < p0.x), dy = (p1.y > p0.y) - (p1.y < p0.y);
        int n = std::max(std::abs(p1.x - p0.x), std::abs(p1.y - p0.y));
        for (int i = 0; i <= n; ++i)
            ::SetPixel(hdc, p0.x + i * dx, p0.y + i * dy, color);
    }

    // Under TBS_BOTH the thumb has no point and is a plain raised rectangle. A disabled thumb's
    // body is checkered instead of filled.
    void PaintThumb(HDC hdc, const Layout& l, bool enabled) {
        int t = ThumbStart(m_pos);
        RECT body = Map(t, t + kThumbAlong, l.body0, l.body1);
        if (!l.pointLow && !l.pointHigh) {
            if (enabled)
                FillSys(hdc, body, COLOR_BTNFACE);
            else
                DrawCheckeredTrack(hdc, body);
            DrawEdge3d(hdc, body, EdgeKind::Raised);
            return;
        }
        if (enabled)
            FillSys(hdc, body, COLOR_BTNFACE);
        else
            DrawCheckeredTrack(hdc, body);
        // The point: rows narrowing by one pixel each side.
        const int point = kThumbAlong / 2;
        COLORREF face = GetSysColor(COLOR_BTNFACE);
        // Row i spans [t+i+1, t+10-i) along, one pixel further out each time. The first row is 9
        // pixels wide and the fifth is 1, which forms the tip.
        for (int i = 0; i < point; ++i) {
            int b = l.pointHigh ? l.body1 + i : l.body0 - 1 - i;
            RECT row = Map(t + i + 1, t + kThumbAlong - i - 1, b, b + 1);
            FillSolid(hdc, row, face);
        }
        // The outline, clockwise in along/across terms starting at the body's low corner.
        const int a0 = t, a1 = t + kThumbAlong - 1, mid = t + kThumbAlong / 2;
        POINT pts[5];
        int n = 0;
        // Five corners: the body's square end, its two far corners, the tip at the centre of the
        // thumb, and back.
        if (l.pointHigh) {
            pts[n++] = MapPoint(a0, l.body0);
            pts[n++] = MapPoint(a1, l.body0);
            pts[n++] = MapPoint(a1, l.body1 - 1);
            pts[n++] = MapPoint(mid, l.thumb1 - 1);
            pts[n++] = MapPoint(a0, l.body1 - 1);
        } else {
            pts[n++] = MapPoint(mid, l.thumb0);
            pts[n++] = MapPoint(a1, l.body0);
            pts[n++] = MapPoint(a1, l.body1 - 1);
            pts[n++] = MapPoint(a0, l.body1 - 1);
            pts[n++] = MapPoint(a0, l.body0);
        }
        // Light falls from the top left: edges facing up or left are light, the others dark with a shadow
        // line inside. The winding decides which side of an edge is outside.
        long long area = 0;
        for (int i = 0; i < n; ++i) {
            POINT p = pts[i], q = pts[(i + 1) % n];
            area += (long long)p.x * q.y - (long long)q.x * p.y;
        }
        int sign = area >= 0 ? 1 : -1; // clockwise on screen (y down) has a positive sum
        COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_3DDKSHADOW),
                 shadow = GetSysColor(COLOR_BTNSHADOW);
        auto normal = [&](int i) {
            POINT p = pts[i], q = pts[(i + 1) % n];
            int dx = (q.x > p.x) - (q.x < p.x), dy = (q.y > p.y) - (q.y < p.y);
            // Turns each edge's direction a quarter turn, the way given by sign, to get its
            // outward normal.
            return POINT{dy * sign, -dx * sign};
        };
        for (int i = 0; i < n; ++i) {
            POINT nm = normal(i);
            // Edges whose normal points up or left are lit and get no shadow. The others get a
            // shadow line one pixel inside.
            if (nm.x + nm.y <= 0)
                continue;
            // A diagonal edge is shifted only along x. A normal of (1,1) gives (-1,0), and a
            // normal of (0,1) gives (0,-1).
            POINT in{nm.x != 0 ? -nm.x : 0, nm.x != 0 ? 0 : -nm.y};
            POINT p = pts[i], q = pts[(i + 1) % n];
            Segment(hdc, POINT{p.x + in.x, p.y + in.y}, POINT{q.x + in.x, q.y + in.y}, shadow);
        }
        for (int i = 0; i < n; ++i) {
            POINT nm = normal(i);
            // The outline is drawn after the shadows, so it wins wherever the two meet.
            Segment(hdc, pts[i], pts[(i + 1) % n], nm.x + nm.y <= 0 ? light : dark);
        }
    }

    // Each tick sits under the thumb's centre for its position. The two ends always get one.
    void PaintTicks(HDC hdc, const Layout& l, bool enabled) {
        if (!l.ticksLow && !l.ticksHigh)
            return;
        COLORREF color = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW);
        auto tick = [&](int pos) {
            int a = ThumbStart(pos) + kThumbAlong / 2;
            if (l.ticksLow)
                FillSolid(hdc, Map(a, a + 1, l.thumb0 - kTickBand, l.thumb0 - 2), color);
            if (l.ticksHigh)
                FillSolid(hdc, Map(a, a + 1, l.thumb1 + 2, l.thumb1 + kTickBand), color);
        };
        tick(Low());
        // A position between the ends gets a tick only if it is at least 2 pixels from the last
        // tick and from the end. With range 0..1000 over 179 pixels, the first inner tick falls at
        // 9.
        if (Style() & TBS_AUTOTICKS) {
            int last = ThumbStart(Low());
            for (int p = Low() + 1; p < High(); ++p) {
                int at = ThumbStart(p);
                if (at - last >= 2 && ThumbStart(High()) - at >= 2) {
                    tick(p);
                    last = at;
                }
            }
        }
        tick(High());
    }

    // The background is filled only when the parent's brush is not hollow. The focus rectangle
    // surrounds the whole client area.
    void Paint(HDC hdc) override {
        RECT c = Client();
        HBRUSH brush = ControlColors(m_hwnd, hdc, WM_CTLCOLORSTATIC);
        if (!IsHollowBrush(brush))
            FillSolid(hdc, c, BrushColor(brush, GetSysColor(COLOR_BTNFACE)));
        bool enabled = Enabled();
        Layout l = Across();
        DrawEdge3d(hdc, ChannelRect(), EdgeKind::Sunken);
        PaintTicks(hdc, l, enabled);
        PaintThumb(hdc, l, enabled);
        if (Focused())
            DrawFocusRect(hdc, &c);
    }

    // Shared by key down and key up, so only a key that moved the slider can end the tracking.
    bool KeyCode(WPARAM vk, UINT& code) const {
        switch (vk) {
            case VK_LEFT:
            case VK_UP:
                code = TB_LINEUP;
                return true;
            case VK_RIGHT:
            case VK_DOWN:
                code = TB_LINEDOWN;
                return true;
            case VK_PRIOR:
                code = TB_PAGEUP;
                return true;
            case VK_NEXT:
                code = TB_PAGEDOWN;
                return true;
            case VK_HOME:
                code = TB_TOP;
                return true;
            case VK_END:
                code = TB_BOTTOM;
                return true;
            default:
                return false;
        }
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            case WM_ERASEBKGND:
                return 1;
            case WM_GETDLGCODE:
                return DLGC_WANTARROWS;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
            case WM_ENABLE:
            case WM_SIZE:
                Redraw();
                return 0;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK: {
                // While a press is under way, another press is ignored, as are presses on a
                // disabled slider.
                if (!Enabled() || m_press != Press::None)
                    return 0;
                if (!Focused())
                    ::SetFocus(m_hwnd);
                int along = AlongOf(lParam), across = AcrossOf(lParam);
                Layout l = Across();
                int t = ThumbStart(m_pos);
                ::SetCapture(m_hwnd);
                // The thumb's hit test uses its full extent across, point included.
                if (along >= t && along < t + kThumbAlong && across >= l.thumb0 && across < l.thumb1) {
                    m_press = Press::Thumb;
                    m_grab = along - t;
                    return 0;
                }
                m_along = along;
                // Pages once at once; the timer repeats it.
                m_press = along < t ? Press::PageUp : Press::PageDown;
                PageTowardsPointer();
                ::SetTimer(m_hwnd, kPageTimer, kSliderFirstDelayMs, nullptr);
                return 0;
            }
            case WM_MOUSEMOVE:
                if (m_press == Press::Thumb) {
                    int pos = PosAt(AlongOf(lParam) - m_grab);
                    if (pos != m_pos) {
                        Move(pos);
                        Send(TB_THUMBTRACK, m_pos);
                    }
                } else if (m_press != Press::None) {
                    // A paging press follows the pointer, so paging stops wherever the pointer now
                    // is.
                    m_along = AlongOf(lParam);
                }
                return 0;
            case WM_LBUTTONUP: {
                if (m_press == Press::None)
                    return 0;
                // The press is read before EndPress clears it.
                Press was = m_press;
                EndPress();
                if (was == Press::Thumb)
                    Send(TB_THUMBPOSITION, m_pos);
                Send(TB_ENDTRACK);
                return 0;
            }
            case WM_CAPTURECHANGED:
                // Another window took the capture. The parent still gets TB_THUMBPOSITION after a
                // drag and TB_ENDTRACK, as on release.
                if (m_press != Press::None && (HWND)lParam != m_hwnd) {
                    Press was = m_press;
                    ::KillTimer(m_hwnd, kPageTimer);
                    m_press = Press::None;
                    if (was == Press::Thumb)
                        Send(TB_THUMBPOSITION, m_pos);
                    Send(TB_ENDTRACK);
                }
                return 0;
            case WM_TIMER:
                if (wParam != kPageTimer)
                    return Default(message, wParam, lParam);
                // While paging, the timer is rearmed at the repeat interval. A tick that arrives
                // after the press ended kills the timer.
                if (m_press == Press::PageUp || m_press == Press::PageDown) {
                    ::SetTimer(m_hwnd, kPageTimer, kSliderRepeatMs, nullptr);
                    PageTowardsPointer();
                } else {
                    ::KillTimer(m_hwnd, kPageTimer);
                }
                return 0;
            case WM_KEYDOWN: {
                UINT code;
                // Keys are ignored when disabled, and unknown keys go to Default.
                if (!Enabled() || !KeyCode(wParam, code))
                    return Default(message, wParam, lParam);
                switch (code) {
                    case TB_LINEUP:
                        Move(m_pos - m_line);
                        break;
                    case TB_LINEDOWN:
                        Move(m_pos + m_line);
                        break;
                    case TB_PAGEUP:
                        Move(m_pos - m_page);
                        break;
                    case TB_PAGEDOWN:
                        Move(m_pos + m_page);
                        break;
                    case TB_TOP:
                        Move(Low());
                        break;
                    // The only code left here is TB_BOTTOM.
                    default:
                        Move(High());
                        break;
                }
                m_keyTracking = true;
                Send(code);
                return 0;
            }
            case WM_KEYUP: {
                UINT code;
                if (!KeyCode(wParam, code))
                    return Default(message, wParam, lParam);
                if (m_keyTracking) {
                    m_keyTracking = false;
                    Send(TB_ENDTRACK);
                }
                return 0;
            }
            // The getters return m_min and m_max as given, not ordered.
            case TBM_GETPOS:
                return m_pos;
            case TBM_GETRANGEMIN:
                return m_min;
            case TBM_GETRANGEMAX:
                return m_max;
            // The position comes from lParam; wParam is not read. Move redraws when the position
            // changes.
            case TBM_SETPOS:
                Move((int)lParam);
                return 0;
            case TBM_SETRANGE:
                // Low word is the minimum and high word the maximum, each sign-extended from 16
                // bits.
                SetRange((short)LOWORD(lParam), (short)HIWORD(lParam));
                return 0;
            case TBM_SETRANGEMIN:
                // Each half keeps the other end and goes through SetRange, so the position and any
                // derived page size are recomputed.
                SetRange((int)lParam, m_max);
                return 0;
            case TBM_SETRANGEMAX:
                SetRange(m_min, (int)lParam);
                return 0;
            // Fixes the page size from then on and returns the previous one.
            case TBM_SETPAGESIZE: {
                int old = m_page;
                m_page = (int)lParam;
                m_pageSet = true;
                return old;
            }
            case TBM_GETPAGESIZE:
                return m_page;
            case TBM_SETLINESIZE: {
                int old = m_line;
                m_line = (int)lParam;
                return old;
            }
            case TBM_GETLINESIZE:
                return m_line;
            // A null lParam is skipped.
            case TBM_GETTHUMBRECT:
                if (lParam)
                    *(RECT*)lParam = ThumbRect();
                return 0;
            case TBM_GETCHANNELRECT:
                if (lParam)
                    *(RECT*)lParam = ChannelRect();
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }
};

} // namespace

// Registers the class under "msctls_trackbar32" with the SliderProcedure handler and the
// CSliderCtrl wrapper.
void RegisterSliderClass() {
    RegisterControlClass<SliderProcedure, CSliderCtrl>("msctls_trackbar32", DLGC_WANTARROWS);
}

} // namespace platform::ui

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("msctls_trackbar32", nullptr, dwStyle, rect, pParentWnd, nID);
}
// Two messages, each of which clamps the position. Going from 0..100 at 50 to 200..300, the first
// gives 100..200 and clamps to 100, and the second gives 200..300 and clamps to 200.
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw) {
    ::SendMessage(m_hWnd, TBM_SETRANGEMIN, FALSE, (LPARAM)nMin);
    ::SendMessage(m_hWnd, TBM_SETRANGEMAX, bRedraw, (LPARAM)nMax);
}
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) {
    ::SendMessage(m_hWnd, TBM_SETRANGEMIN, bRedraw, (LPARAM)nMin);
}
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) {
    ::SendMessage(m_hWnd, TBM_SETRANGEMAX, bRedraw, (LPARAM)nMax);
}
// Returns the ends as stored, which may be in either order.
void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}
int CSliderCtrl::GetRangeMin() const {
    return (int)::SendMessage(m_hWnd, TBM_GETRANGEMIN, 0, 0);
}
int CSliderCtrl::GetRangeMax() const {
    return (int)::SendMessage(m_hWnd, TBM_GETRANGEMAX, 0, 0);
}
int CSliderCtrl::GetPos() const {
    return (int)::SendMessage(m_hWnd, TBM_GETPOS, 0, 0);
}
// bRedraw is passed in wParam, which TBM_SETPOS does not read.
void CSliderCtrl::SetPos(int nPos, BOOL bRedraw) {
    ::SendMessage(m_hWnd, TBM_SETPOS, bRedraw, (LPARAM)nPos);
}
int CSliderCtrl::GetPageSize() const {
    return (int)::SendMessage(m_hWnd, TBM_GETPAGESIZE, 0, 0);
}
// Returns the previous page size; from then on it no longer follows the range.
int CSliderCtrl::SetPageSize(int nSize) {
    return (int)::SendMessage(m_hWnd, TBM_SETPAGESIZE, 0, (LPARAM)nSize);
}
int CSliderCtrl::GetLineSize() const {
    return (int)::SendMessage(m_hWnd, TBM_GETLINESIZE, 0, 0);
}
int CSliderCtrl::SetLineSize(int nSize) {
    return (int)::SendMessage(m_hWnd, TBM_SETLINESIZE, 0, (LPARAM)nSize);
}
// A null lprc is passed through and skipped by the control.
void CSliderCtrl::GetThumbRect(LPRECT lprc) const {
    ::SendMessage(m_hWnd, TBM_GETTHUMBRECT, 0, (LPARAM)lprc);
}
void CSliderCtrl::GetChannelRect(LPRECT lprc) const {
    ::SendMessage(m_hWnd, TBM_GETCHANNELRECT, 0, (LPARAM)lprc);
}
