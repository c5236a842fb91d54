// The "msctls_updown32" window class (a spin button: two arrow buttons stepping a position within a range)
// and its MFC wrapper CSpinButtonCtrl. Without a buddy window the control keeps the position itself and
// reports each step to the parent: UDN_DELTAPOS first (which may refuse it), then WM_VSCROLL (WM_HSCROLL with
// UDS_HORZ) with SB_THUMBPOSITION and the new position, and SB_ENDSCROLL when the button or key is released.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/Wnd.h"

constexpr UINT UDM_SETRANGE = WM_USER + 101;
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
constexpr UINT UDM_GETPOS32 = WM_USER + 114;

constexpr int UD_MAXVAL = 0x7fff;
constexpr int UD_MINVAL = -UD_MAXVAL;

// UDN_DELTAPOS: the position before the step and the step proposed; a non-zero answer refuses the step, and
// the parent may change iDelta.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
typedef NMUPDOWN* LPNMUPDOWN;

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The range runs from nLower (the down arrow's end) to nUpper (the up arrow's end); nUpper may be the
    // smaller. A new control runs from 100 down to 0, as in Win32.
    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    void GetRange32(int& nLower, int& nUpper) const;
    // Takes the low 16 bits of nPos; answers the previous position. A position outside the range is pulled
    // to its nearer end.
    int SetPos(int nPos);
    // The position (sign kept; without a buddy nothing can fail).
    int GetPos() const;
    int SetPos32(int nPos);
    int GetPos32(LPBOOL lpbError = nullptr) const;
};

namespace platform::ui {
void RegisterSpinButtonClass();
} // namespace platform::ui
