// The progress bar: a sunken well with the part up to the position filled, in blocks unless PBS_SMOOTH; a
// position outside the range is held at its ends.
#include "platform/ui/ProgressCtrl.h"

#include "platform/ui/ControlBase.h"
#include "platform/ui/ImageList.h"

#include <algorithm>

namespace platform::ui {
namespace {

// Per-control state. The range defaults to 0..100 and the step to 10. CLR_DEFAULT colors are
// turned into system colors at paint time.
class ProgressProcedure : public ControlProcedure {
public:
    int m_low = 0, m_high = 100, m_pos = 0, m_step = 10;
    COLORREF m_bar = CLR_DEFAULT, m_bk = CLR_DEFAULT;

protected:
    // A reversed range is allowed. For example, with low=100 and high=0, a position of 150 becomes
    // 100.
    int Clamp(int pos) const { return std::clamp(pos, std::min(m_low, m_high), std::max(m_low, m_high)); }

    // Returns the previous position, and redraws only when the position actually changed.
    int SetPos(int pos) {
        int old = m_pos;
        m_pos = Clamp(pos);
        if (m_pos != old)
            Redraw();
        return old;
    }

    void Paint(HDC hdc) override {
        RECT c = Client();
        COLORREF bk = m_bk == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : m_bk;
        COLORREF bar = m_bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : m_bar;
        FillSolid(hdc, c, bk);
        DrawEdge3d(hdc, c, EdgeKind::SunkenThin);
        RECT well = c;
        InflateRect(&well, -2, -2);
        int span = m_high - m_low;
        // An empty or reversed range draws only the sunken well, with no fill.
        if (span <= 0 || well.right <= well.left || well.bottom <= well.top)
            return;
        const bool vertical = (Style() & PBS_VERTICAL) != 0;
        const int length = vertical ? well.bottom - well.top : well.right - well.left;
        // The filled length is proportional to the position. For example, length 200, range 0..100
        // and position 30 give 60 pixels; the 64-bit product avoids overflow.
        int filled = (int)((long long)length * (m_pos - m_low) / span);
        if (Style() & PBS_SMOOTH) {
            // A vertical bar fills from the bottom up.
            RECT f = vertical ? RECT{well.left, well.bottom - filled, well.right, well.bottom}
                              : RECT{well.left, well.top, well.left + filled, well.bottom};
            FillSolid(hdc, f, bar);
            return;
        }
        // Classic blocks: two thirds of the bar's thickness wide, two pixels apart.
        int thick = vertical ? well.right - well.left : well.bottom - well.top;
        // For example, a thickness of 18 gives 12-pixel blocks every 14 pixels. A block that
        // starts inside the filled length is drawn whole, cut only at the well's end.
        int block = std::max(2, thick * 2 / 3);
        for (int at = 0; at < filled; at += block + 2) {
            int end = std::min(at + block, length);
            RECT b = vertical ? RECT{well.left, well.bottom - end, well.right, well.bottom - at}
                              : RECT{well.left + at, well.top, well.left + end, well.bottom};
            FillSolid(hdc, b, bar);
        }
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            case WM_ERASEBKGND:
                return 1;
            case WM_NCHITTEST:
                return HTCLIENT;
            case PBM_SETRANGE: {
                // The old range is returned packed as two 16-bit halves. The new ends are read as
                // signed 16-bit values, and the position is clamped into the new range.
                LRESULT old = MAKELRESULT(m_low, m_high);
                m_low = (short)LOWORD(lParam);
                m_high = (short)HIWORD(lParam);
                m_pos = Clamp(m_pos);
                Redraw();
                return old;
            }
            case PBM_SETRANGE32: {
                LRESULT old = MAKELRESULT(m_low, m_high);
                // The full 32-bit range, taken from wParam and lParam; the position is clamped as
                // well.
                m_low = (int)(LONG)wParam;
                m_high = (int)lParam;
                m_pos = Clamp(m_pos);
                Redraw();
                return old;
            }
            case PBM_GETRANGE:
                if (lParam) {
                    auto* r = (PBRANGE*)lParam;
                    r->iLow = m_low;
                    r->iHigh = m_high;
                }
                // PBRANGE is filled when a pointer is given. The return value is the low end if
                // wParam is nonzero, otherwise the high end.
                return wParam ? m_low : m_high;
            case PBM_SETPOS:
                return SetPos((int)(LONG)wParam);
            case PBM_DELTAPOS:
                // The offset is added to the position and the result clamped; the old position is
                // returned.
                return SetPos(m_pos + (int)(LONG)wParam);
            case PBM_GETPOS:
                return m_pos;
            case PBM_SETSTEP: {
                int old = m_step;
                m_step = (int)(LONG)wParam;
                return old;
            }
            case PBM_STEPIT: {
                int old = m_pos;
                int next = m_pos + m_step;
                if (next > std::max(m_low, m_high) || next < std::min(m_low, m_high))
                    next =
                        m_low + (next - m_low) % std::max(1, m_high - m_low); // wraps around as the bar does
                SetPos(next);
                return old;
            }
            case PBM_SETBARCOLOR: {
                // Returns the previous color, which is CLR_DEFAULT if none was ever set.
                COLORREF old = m_bar;
                m_bar = (COLORREF)lParam;
                Redraw();
                return old;
            }
            case PBM_SETBKCOLOR: {
                COLORREF old = m_bk;
                m_bk = (COLORREF)lParam;
                Redraw();
                return old;
            }
            default:
                return Default(message, wParam, lParam);
        }
    }
};

} // namespace

void RegisterProgressClass() {
    // Binds this procedure and CProgressCtrl to the window class name that Create uses.
    RegisterControlClass<ProgressProcedure, CProgressCtrl>("msctls_progress32");
}

} // namespace platform::ui

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("msctls_progress32", nullptr, dwStyle, rect, pParentWnd, nID);
}
// Ends are packed as WORDs; the handler sign-extends them back through short.
void CProgressCtrl::SetRange(short nLower, short nUpper) {
    ::SendMessage(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM((WORD)nLower, (WORD)nUpper));
}
void CProgressCtrl::SetRange32(int nLower, int nUpper) {
    ::SendMessage(m_hWnd, PBM_SETRANGE32, (WPARAM)(LONG_PTR)nLower, (LPARAM)nUpper);
}
// Asks with wParam TRUE and reads both ends from PBRANGE, ignoring the return value.
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
    PBRANGE r{0, 0};
    ::SendMessage(m_hWnd, PBM_GETRANGE, TRUE, (LPARAM)&r);
    nLower = r.iLow;
    nUpper = r.iHigh;
}
int CProgressCtrl::GetPos() const {
    return (int)::SendMessage(m_hWnd, PBM_GETPOS, 0, 0);
}
int CProgressCtrl::SetPos(int nPos) {
    return (int)::SendMessage(m_hWnd, PBM_SETPOS, (WPARAM)(LONG_PTR)nPos, 0);
}
// The offset is relative to the current position, and the previous position is returned.
int CProgressCtrl::OffsetPos(int nPos) {
    return (int)::SendMessage(m_hWnd, PBM_DELTAPOS, (WPARAM)(LONG_PTR)nPos, 0);
}
int CProgressCtrl::SetStep(int nStep) {
    return (int)::SendMessage(m_hWnd, PBM_SETSTEP, (WPARAM)(LONG_PTR)nStep, 0);
}
// Returns the position from before the step.
int CProgressCtrl::StepIt() {
    return (int)::SendMessage(m_hWnd, PBM_STEPIT, 0, 0);
}
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) {
    return (COLORREF)::SendMessage(m_hWnd, PBM_SETBARCOLOR, 0, (LPARAM)clrBar);
}
COLORREF CProgressCtrl::SetBkColor(COLORREF clrNew) {
    return (COLORREF)::SendMessage(m_hWnd, PBM_SETBKCOLOR, 0, (LPARAM)clrNew);
}
