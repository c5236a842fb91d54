// The spin button. A press on one arrow steps the position at once and again while it is held (a platform
// timer: first after 400 ms, then every 100 ms, in steps of 1, then 5 after two seconds, 20 after five); the
// arrow keys step it when the control has the focus. The step is offered to the parent first (UDN_DELTAPOS),
// then made, held at the range's ends (or wrapped round with UDS_WRAP), and reported as SB_THUMBPOSITION.
#include "platform/ui/SpinButtonCtrl.h"

#include "platform/ui/ControlBase.h"

#include <algorithm>

namespace platform::ui {
namespace {

constexpr UINT_PTR kSpinRepeatTimer = 0x5550;
constexpr UINT kSpinFirstDelayMs = 400;
constexpr UINT kSpinRepeatMs = 100;

enum class Arrow { None, Up, Down };

class SpinProcedure : public ControlProcedure {
public:
    int m_lower = 100, m_upper = 0, m_pos = 0; // Win32's default: the up arrow counts down to 0
    // The arrow the mouse is holding, or None when no press is in progress; the mouse and timer
    // handlers all check it first.
    Arrow m_pressed = Arrow::None;
    // True while the pointer is over the pressed arrow; dragging off it stops the repeat steps and
    // the pressed look without ending the press.
    bool m_over = false;
    // Hold time counted from timer ticks rather than read from a clock: 400 on the first tick,
    // then 100 more on each later tick.
    int m_heldMs = 0;
    // Set only by a key-down that stepped, so the matching key-up sends SB_ENDSCROLL only after a
    // real key step.
    bool m_keyStepped = false;

protected:
    bool Horizontal() const { return (Style() & UDS_HORZ) != 0; }
    // Low and High order the two ends, so clamping works whichever end is larger; with the default
    // 100 to 0, Low is 0 and High is 100.
    int Low() const { return std::min(m_lower, m_upper); }
    int High() const { return std::max(m_lower, m_upper); }

    // The up arrow is the top half, or the right half of a horizontal control.
    RECT ArrowRect(Arrow arrow) const {
        RECT c = Client();
        if (Horizontal()) {
            int mid = c.right / 2;
            return arrow == Arrow::Up ? RECT{mid, 0, c.right, c.bottom} : RECT{0, 0, mid, c.bottom};
        }
        // Odd sizes give the extra pixel to the second half: a client 21 pixels high puts the up
        // arrow on rows 0-9 and the down arrow on rows 10-20.
        int mid = c.bottom / 2;
        return arrow == Arrow::Up ? RECT{0, 0, c.right, mid} : RECT{0, mid, c.right, c.bottom};
    }
    Arrow ArrowAt(POINT p) const {
        // PtInRect leaves out the right and bottom edges, so a point on the middle line falls in
        // the second half; a point outside the client hits neither.
        for (Arrow a : {Arrow::Up, Arrow::Down}) {
            RECT r = ArrowRect(a);
            if (::PtInRect(&r, p))
                return a;
        }
        return Arrow::None;
    }

    void SendScroll(UINT code) {
        // With neither a parent nor an owner nothing is sent; the high word of wParam carries
        // m_pos cut to 16 bits, and lParam the control's handle.
        HWND parent = Parent();
        if (!parent)
            parent = ::GetWindow(m_hwnd, GW_OWNER);
        if (parent)
            ::SendMessage(parent, Horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, (WORD)m_pos),
                          (LPARAM)m_hwnd);
    }

    // Clamps into [Low, High], sends nothing and answers the old position: with range 100 to 0 and
    // position 50, SetPos(150) stores 100 and answers 50.
    int SetPos(int pos) {
        int old = m_pos;
        m_pos = std::clamp(pos, Low(), High());
        return old;
    }

    // One step of the arrow: the parent may refuse or change it; the result stays within the range.
    void Step(Arrow arrow, int amount) {
        // The up arrow moves toward m_upper: with the default 100 to 0, toward is -1, so Up
        // proposes a delta of -1 per step.
        int toward = m_upper >= m_lower ? 1 : -1;
        NMUPDOWN nm{};
        nm.iPos = m_pos;
        nm.iDelta = (arrow == Arrow::Up ? toward : -toward) * amount;
        // iDelta is read back after the notification, so a delta the parent changed is the one
        // used.
        if (NotifyParent(nm.hdr, UDN_DELTAPOS) != 0)
            return;
        // Summed in 64 bits so a large delta from the parent cannot overflow int before it is
        // clamped.
        long long target = (long long)m_pos + nm.iDelta;
        // Wrapping happens only from the end itself: in 0 to 10 with UDS_WRAP, 8 + 5 stops at 10,
        // and the next up step from 10 goes to 0.
        if (target > High())
            target = (Style() & UDS_WRAP) && m_pos == High() ? Low() : High();
        else if (target < Low())
            target = (Style() & UDS_WRAP) && m_pos == Low() ? High() : Low();
        // At an end without wrapping the target equals the position, so nothing is stored and no
        // scroll message goes out.
        if ((int)target == m_pos)
            return;
        m_pos = (int)target;
        SendScroll(SB_THUMBPOSITION);
    }

    // The step while an arrow is held: larger the longer it is held.
    int RepeatAmount() const { return m_heldMs >= 5000 ? 20 : m_heldMs >= 2000 ? 5 : 1; }

    void Paint(HDC hdc) override {
        // An empty range (lower equal to upper) draws both arrows disabled, since no step can move
        // the position.
        bool enabled = Enabled() && m_lower != m_upper;
        bool h = Horizontal();
        for (Arrow a : {Arrow::Up, Arrow::Down}) {
            int dir = h ? (a == Arrow::Up ? 3 : 2) : (a == Arrow::Up ? 0 : 1);
            DrawArrowButton(hdc, ArrowRect(a), dir, m_pressed == a && m_over, enabled);
        }
        if (Focused()) {
            RECT f = Client();
            InflateRect(&f, -2, -2);
            DrawFocusRect(hdc, &f);
        }
    }

    void EndPress() {
        ::KillTimer(m_hwnd, kSpinRepeatTimer);
        // m_pressed is cleared before the capture is released, so a WM_CAPTURECHANGED arriving
        // during the release finds no press and sends no second SB_ENDSCROLL.
        m_pressed = Arrow::None;
        if (::GetCapture() == m_hwnd)
            ::ReleaseCapture();
        Redraw();
    }

    // Up and Right step toward m_upper, Down and Left the other way, whatever the control's
    // orientation; any other key answers false.
    bool KeyArrow(WPARAM vk, Arrow& arrow) const {
        switch (vk) {
            case VK_UP:
            case VK_RIGHT:
                arrow = Arrow::Up;
                return true;
            case VK_DOWN:
            case VK_LEFT:
                arrow = Arrow::Down;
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
                // The two arrow halves cover the whole client, so Paint leaves nothing to erase.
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
                // A press already in progress is left alone, so capture and timer are never set
                // twice.
                if (!Enabled() || m_pressed != Arrow::None)
                    return 0;
                if ((Style() & WS_TABSTOP) && !Focused())
                    ::SetFocus(m_hwnd);
                Arrow a = ArrowAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                if (a == Arrow::None)
                    return 0;
                m_pressed = a;
                m_over = true;
                m_heldMs = 0;
                ::SetCapture(m_hwnd);
                Redraw();
                // The first step comes at once; the timer only adds the repeats.
                Step(a, 1);
                ::SetTimer(m_hwnd, kSpinRepeatTimer, kSpinFirstDelayMs, nullptr);
                return 0;
            }
            case WM_MOUSEMOVE: {
                if (m_pressed == Arrow::None)
                    return 0;
                bool over = ArrowAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == m_pressed;
                if (over != m_over) {
                    m_over = over;
                    Redraw();
                }
                return 0;
            }
            case WM_LBUTTONUP:
                if (m_pressed == Arrow::None)
                    return 0;
                EndPress();
                SendScroll(SB_ENDSCROLL);
                return 0;
            case WM_CAPTURECHANGED:
                // Capture taken by another window (lParam names it) ends the press as a button-up
                // would; capture is already gone, so EndPress is not used.
                if (m_pressed != Arrow::None && (HWND)lParam != m_hwnd) {
                    ::KillTimer(m_hwnd, kSpinRepeatTimer);
                    m_pressed = Arrow::None;
                    Redraw();
                    SendScroll(SB_ENDSCROLL);
                }
                return 0;
            case WM_TIMER:
                if (wParam != kSpinRepeatTimer)
                    return Default(message, wParam, lParam);
                // A tick that arrives after the press ended only stops the timer.
                if (m_pressed == Arrow::None) {
                    ::KillTimer(m_hwnd, kSpinRepeatTimer);
                    return 0;
                }
                // Trace: the first tick makes 400, later ticks add 100, so the 17th tick reaches
                // 2000 and steps by 5, the 47th reaches 5000 and steps by 20.
                m_heldMs += m_heldMs == 0 ? (int)kSpinFirstDelayMs : (int)kSpinRepeatMs;
                ::SetTimer(m_hwnd, kSpinRepeatTimer, kSpinRepeatMs, nullptr);
                // Ticks keep counting while the pointer is off the arrow, so coming back on may
                // resume with a larger step.
                if (m_over)
                    Step(m_pressed, RepeatAmount());
                return 0;
            case WM_KEYDOWN: {
                Arrow a;
                if (!Enabled() || !KeyArrow(wParam, a))
                    return Default(message, wParam, lParam);
                // Each key-down, auto-repeats included, steps by 1.
                m_keyStepped = true;
                Step(a, 1);
                return 0;
            }
            case WM_KEYUP: {
                Arrow a;
                if (!KeyArrow(wParam, a))
                    return Default(message, wParam, lParam);
                if (m_keyStepped) {
                    m_keyStepped = false;
                    SendScroll(SB_ENDSCROLL);
                }
                return 0;
            }
            case UDM_SETRANGE:
                // The low word holds the upper end and the high word the lower end, each
                // sign-extended from 16 bits, as CSpinButtonCtrl::SetRange packs them; SetPos then
                // pulls the position into the new range.
                m_upper = (short)LOWORD(lParam);
                m_lower = (short)HIWORD(lParam);
                SetPos(m_pos);
                Redraw();
                return 0;
            case UDM_GETRANGE:
                // Only the low 16 bits of each end fit, in the same layout UDM_SETRANGE takes.
                return MAKELONG((WORD)m_upper, (WORD)m_lower);
            case UDM_SETRANGE32:
                m_lower = (int)(LONG)wParam;
                m_upper = (int)lParam;
                SetPos(m_pos);
                Redraw();
                return 0;
            case UDM_GETRANGE32:
                if (wParam)
                    *(LPINT)wParam = m_lower;
                if (lParam)
                    *(LPINT)lParam = m_upper;
                return 0;
            case UDM_SETPOS:
                // The new position is sign-extended from the low 16 bits; the answer is the old
                // position in full.
                return SetPos((short)LOWORD(lParam));
            case UDM_GETPOS:
                return MAKELONG((WORD)m_pos, 0); // the high word would flag a failed read of a buddy
            case UDM_SETPOS32:
                return SetPos((int)lParam);
            case UDM_GETPOS32:
                if (lParam)
                    *(LPBOOL)lParam = FALSE;
                return m_pos;
            default:
                return Default(message, wParam, lParam);
        }
    }
};

} // namespace

void RegisterSpinButtonClass() {
    RegisterControlClass<SpinProcedure, CSpinButtonCtrl>("msctls_updown32", DLGC_WANTARROWS);
}

} // namespace platform::ui

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("msctls_updown32", nullptr, dwStyle, rect, pParentWnd, nID);
}
void CSpinButtonCtrl::SetRange(short nLower, short nUpper) {
    ::SendMessage(m_hWnd, UDM_SETRANGE, 0, MAKELPARAM((WORD)nUpper, (WORD)nLower));
}
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
    ::SendMessage(m_hWnd, UDM_SETRANGE32, (WPARAM)(LONG_PTR)nLower, (LPARAM)nUpper);
}
void CSpinButtonCtrl::GetRange(int& nLower, int& nUpper) const {
    LRESULT r = ::SendMessage(m_hWnd, UDM_GETRANGE, 0, 0);
    nLower = (short)HIWORD(r);
    nUpper = (short)LOWORD(r);
}
void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const {
    ::SendMessage(m_hWnd, UDM_GETRANGE32, (WPARAM)&nLower, (LPARAM)&nUpper);
}
int CSpinButtonCtrl::SetPos(int nPos) {
    // Both the sent position and the answer go through 16 bits with the sign kept, so 70000 is
    // stored as 4464.
    return (int)(short)LOWORD(::SendMessage(m_hWnd, UDM_SETPOS, 0, MAKELPARAM((WORD)nPos, 0)));
}
int CSpinButtonCtrl::GetPos() const {
    return (int)(short)LOWORD(::SendMessage(m_hWnd, UDM_GETPOS, 0, 0));
}
int CSpinButtonCtrl::SetPos32(int nPos) {
    return (int)::SendMessage(m_hWnd, UDM_SETPOS32, 0, (LPARAM)nPos);
}
int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const {
    // lpbError may be null; the procedure writes it only when it is not.
    return (int)::SendMessage(m_hWnd, UDM_GETPOS32, 0, (LPARAM)lpbError);
}
