// The "ScrollBar" window class (a scroll bar control: arrows, page areas and a draggable thumb) and its MFC
// wrapper CScrollBar. As in Win32 the control only reports (WM_HSCROLL / WM_VSCROLL with its handle to the
// parent); the parent moves the position itself.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/Wnd.h"

constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;
constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_BOTH = 0x0003;
constexpr UINT ESB_DISABLE_LTUP = 0x0001;
constexpr UINT ESB_DISABLE_RTDN = 0x0002;

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetScrollPos() const;
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void ShowScrollBar(BOOL bShow = TRUE);
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int GetScrollLimit();
};

namespace platform::ui {
void RegisterScrollBarClass();
} // namespace platform::ui
