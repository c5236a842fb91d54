// The launcher's picture button.
#include "launcher/app/HoverBitmapButton.h"

#include "launcher/app/LauncherIds.h"

#include "platform/os/Resource.h"

namespace launcher {

IMPLEMENT_DYNAMIC(CHoverBitmapButton, CButton)

BEGIN_MESSAGE_MAP(CHoverBitmapButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

ButtonFrame FrameForState(int nState, bool bSelected) {
    if (nState == 2)
        return ButtonFrame::Raised;
    if (nState == 3 && bSelected)
        return ButtonFrame::Sunken;
    return ButtonFrame::None;
}

CHoverBitmapButton::CHoverBitmapButton() = default;

CHoverBitmapButton::~CHoverBitmapButton() {
    if (m_hBackDC) {
        ::SelectObject(m_hBackDC, m_hOldBitmap);
        ::DeleteDC(m_hBackDC);
    }
    if (m_hBackBitmap)
        ::DeleteObject(m_hBackBitmap);
}

BOOL CHoverBitmapButton::LoadBackground() {
    // The picture is in the program's own pack, not in the resource library.
    HBITMAP hBitmap = ::LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDB_PICTURE));
    if (!hBitmap)
        return FALSE;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    if (!hDC) {
        ::DeleteObject(hBitmap);
        return FALSE;
    }
    m_hOldBitmap = ::SelectObject(hDC, hBitmap);
    m_hBackBitmap = hBitmap;
    m_hBackDC = hDC;
    return TRUE;
}

void CHoverBitmapButton::PaintParentBackground(HDC hDC) {
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    if (CWnd* pParent = GetParent())
        pParent->ScreenToClient(&rcWindow);
    CRect rcClient;
    GetClientRect(&rcClient);
    ::BitBlt(hDC, 0, 0, rcClient.Width(), rcClient.Height(), m_hBackDC, rcWindow.left, rcWindow.top, SRCCOPY);
}

void CHoverBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = m_font.GetSafeHandle() ? pDC->SelectObject(&m_font) : nullptr;
    m_bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    if (m_hBackDC)
        PaintParentBackground(lpDrawItemStruct->hDC);

    CRect rcItem(lpDrawItemStruct->rcItem);
    CString strText;
    GetWindowText(strText);
    const ButtonFrame frame = FrameForState(m_nState, m_bSelected != FALSE);
    const bool bHotLook = m_nState != 1;
    const bool bShifted = frame == ButtonFrame::Sunken;
    if (HICON hIcon = bHotLook ? m_hIconHot : m_hIcon)
        pDC->DrawIcon(bShifted ? 1 : 0, bShifted ? 4 : 3, hIcon);
    if (!strText.IsEmpty()) {
        pDC->SetTextColor(bHotLook ? m_crTextHot : m_crText);
        CRect rcText = rcItem;
        if (bShifted)
            rcText.OffsetRect(1, 1);
        pDC->DrawText(strText, &rcText, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    const COLORREF crHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (frame == ButtonFrame::Raised)
        pDC->Draw3dRect(&rcItem, crHighlight, crShadow);
    else if (frame == ButtonFrame::Sunken)
        pDC->Draw3dRect(&rcItem, crShadow, crHighlight);
    m_lastFrame = frame;

    if (pOldFont)
        pDC->SelectObject(pOldFont);
}

void CHoverBitmapButton::ResetHover() {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE | TME_CANCEL;
    tme.hwndTrack = GetSafeHwnd();
    ::TrackMouseEvent(&tme);
    m_nState = 1;
    m_bFirstMove = TRUE;
    Invalidate();
}

void CHoverBitmapButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bFirstMove) {
        m_nState = 2;
        Invalidate(TRUE);
        m_bFirstMove = FALSE;
    }
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = GetSafeHwnd();
    ::TrackMouseEvent(&tme);
    Default();
}

void CHoverBitmapButton::OnMouseLeave() {
    // Dragged off while pressed, the button keeps its pressed state (drawn without a frame while the pointer
    // is away) so that it is sunken again when the pointer comes back before the release.
    if (::GetCapture() == GetSafeHwnd() && m_nState == 3)
        return;
    m_nState = 1;
    m_bFirstMove = TRUE;
    Invalidate();
}

void CHoverBitmapButton::OnLButtonDown(UINT nFlags, CPoint point) {
    m_nState = 3;
    Invalidate();
    Default();
}

void CHoverBitmapButton::OnLButtonUp(UINT nFlags, CPoint point) {
    // Released over the button it is hot; released elsewhere (after a drag off) it is plain again, and the
    // next move over it is a first move.
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.PtInRect(point)) {
        m_nState = 2;
    } else {
        m_nState = 1;
        m_bFirstMove = TRUE;
    }
    Invalidate();
    Default();
}

void CHoverBitmapButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // The second press of a quick double click counts as a press.
    SendMessage(WM_LBUTTONDOWN, 0, 0);
}

} // namespace launcher
