// The self-painted push button.
#include "common/dialogs/HoverButton.h"

IMPLEMENT_DYNAMIC(CHoverButton, CButton)

BEGIN_MESSAGE_MAP(CHoverButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_KILLFOCUS()
ON_WM_ACTIVATE()
ON_WM_CANCELMODE()
ON_WM_ENABLE()
ON_WM_GETDLGCODE()
ON_WM_SYSCOLORCHANGE()
ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
ON_WM_CTLCOLOR_REFLECT()
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

namespace {
constexpr DWORD kTypeBits = 0x1F;
constexpr DWORD kOwnerDraw = 0x0B;
} // namespace

CHoverButton::CHoverButton() {
    ResetColors(FALSE);
}

int CHoverButton::SetHoverMode(int bOn, int bRepaint) {
    m_bHoverMode = bOn;
    if (bRepaint && GetSafeHwnd())
        Invalidate(TRUE);
    return 0;
}

int CHoverButton::ResetColors(int bRepaint) {
    m_crHoverBack = m_crNormalBack = m_crFocusBack = GetSysColor(COLOR_BTNFACE);
    m_crHoverText = m_crNormalText = GetSysColor(COLOR_BTNTEXT);
    if (bRepaint && GetSafeHwnd())
        Invalidate(TRUE);
    return 0;
}

void CHoverButton::PreSubclassWindow() {
    const DWORD dwType = GetStyle() & 0xFF & kTypeBits;
    if (dwType & 2)
        m_bCheckBox = 1;
    if (dwType == BS_DEFPUSHBUTTON)
        m_bDefault = 1;
    ModifyStyle(kTypeBits, kOwnerDraw, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

LRESULT CHoverButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A quick second click presses the button again instead of being lost as a double click.
    if (message == WM_LBUTTONDBLCLK)
        message = WM_LBUTTONDOWN;
    return CButton::DefWindowProc(message, wParam, lParam);
}

UINT CHoverButton::OnGetDlgCode() {
    UINT nCode = (UINT)Default() & ~(UINT)(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    return nCode | (m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT CHoverButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
    const UINT nType = (UINT)wParam & kTypeBits;
    if (nType == BS_PUSHBUTTON || nType == BS_DEFPUSHBUTTON)
        m_bDefault = (int)nType;
    return DefWindowProc(BM_SETSTYLE, ((UINT)wParam & ~0x14u) | kOwnerDraw, lParam);
}

HBRUSH CHoverButton::CtlColor(CDC* pDC, UINT nCtlColor) {
    return (HBRUSH)GetStockObject(NULL_BRUSH);
}

BOOL CHoverButton::OnClicked() {
    return FALSE; // the parent hears of the click as from any button
}

void CHoverButton::OnMouseMove(UINT nFlags, CPoint point) {
    CButton::OnMouseMove(nFlags, point);
    if (!m_bHoverMode)
        return;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    CWnd* pUnder = WindowFromPoint(ptScreen);
    if ((nFlags & MK_LBUTTON) && !m_bMouseOver)
        return;
    if (pUnder && pUnder->GetSafeHwnd() == m_hWnd && GetActiveWindow() != nullptr) {
        if (!m_bMouseOver) {
            m_bMouseOver = 1;
            Invalidate(TRUE);
            TRACKMOUSEEVENT tme{};
            tme.cbSize = sizeof tme;
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = m_hWnd;
            TrackMouseEvent(&tme);
        }
    } else {
        CancelHover();
    }
}

void CHoverButton::CancelHover() {
    if (m_bHoverMode && m_bMouseOver) {
        m_bMouseOver = 0;
        Invalidate(TRUE);
    }
}

void CHoverButton::OnMouseLeave() {
    CancelHover();
}

void CHoverButton::OnKillFocus(CWnd* pNewWnd) {
    CButton::OnKillFocus(pNewWnd);
    CancelHover();
}

void CHoverButton::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CButton::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE)
        CancelHover();
}

void CHoverButton::OnCancelMode() {
    CButton::OnCancelMode();
    CancelHover();
}

void CHoverButton::OnEnable(BOOL bEnable) {
    CButton::OnEnable(bEnable);
    if (bEnable)
        return;
    // A disabled button cannot keep the focus: it goes to the next tab stop after it, or to the parent.
    if (CWnd* pParent = GetParent()) {
        CWnd* pNext = pParent->GetNextDlgTabItem(this);
        if (pNext && pNext->GetSafeHwnd() != m_hWnd)
            pNext->SetFocus();
        else
            pParent->SetFocus();
    }
    CancelHover();
}

void CHoverButton::OnSysColorChange() {
    CButton::OnSysColorChange();
}

void CHoverButton::FillBackground(CDC* pDC, const CRect& rect) {
    COLORREF cr = m_crNormalBack;
    if (m_bMouseOver || m_bPressed || m_bPushed)
        cr = m_crHoverBack;
    else if (m_bFocused)
        cr = m_crFocusBack;
    CBrush brush(cr);
    pDC->FillRect(&rect, &brush);
}

void CHoverButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    m_bPressed = (lpDIS->itemState & ODS_SELECTED) ? 1 : 0;
    m_bFocused = (lpDIS->itemState & ODS_FOCUS) ? 1 : 0;
    // A pushed indicator looks pressed whatever the mouse does.
    const bool bDown = m_bPressed || m_bPushed;
    const CRect r = lpDIS->rcItem;
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    FillBackground(pDC, r);

    struct Line {
        int color;
        POINT pts[3];
    };
    Line lines[4] = {
        {COLOR_BTNHILIGHT, {{L, B - 1}, {L, T}, {R, T}}},
        {COLOR_3DLIGHT, {{L + 1, B - 1}, {L + 1, T + 1}, {R, T + 1}}},
        {COLOR_3DDKSHADOW, {{L, B - 1}, {R - 1, B - 1}, {R - 1, T - 1}}},
        {COLOR_BTNSHADOW, {{L + 1, B - 2}, {R - 2, B - 2}, {R - 2, T}}},
    };
    int nPenWidth = 0;
    if (bDown) {
        CBrush frame(GetSysColor(COLOR_BTNSHADOW));
        pDC->FrameRect(&r, &frame);
        lines[0].color = COLOR_3DDKSHADOW;
        lines[1].color = COLOR_BTNSHADOW;
        lines[2].color = COLOR_BTNHILIGHT;
        lines[3].color = COLOR_3DLIGHT;
        nPenWidth = 1;
    }
    for (const Line& line : lines) {
        CPen pen(PS_SOLID, nPenWidth, GetSysColor(line.color));
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->Polyline(line.pts, 3);
        pDC->SelectObject(pOld);
    }

    CString strText;
    GetWindowText(strText);
    if (!strText.IsEmpty()) {
        CFont* pOldFont = nullptr;
        if (CFont* pFont = GetFont())
            pOldFont = pDC->SelectObject(pFont);
        CRect rcStart = r;
        if (bDown && !m_bCheckBox)
            rcStart.OffsetRect(1, 1);
        CRect rcText = rcStart;
        pDC->DrawText(strText, &rcText, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
        rcText.OffsetRect((rcStart.Width() - rcText.Width()) / 2, (rcStart.Height() - rcText.Height()) / 2);
        const bool bHot = m_bMouseOver || bDown;
        pDC->SetTextColor(bHot ? m_crHoverText : m_crNormalText);
        pDC->SetBkColor(bHot ? m_crHoverBack : m_crNormalBack);
        pDC->DrawText(strText, &rcText, DT_CENTER | DT_WORDBREAK);
        if (pOldFont)
            pDC->SelectObject(pOldFont);
    }
    if (m_bFocused && !m_bHoverMode) {
        CRect rcFocus = r;
        rcFocus.DeflateRect(3, 3);
        pDC->DrawFocusRect(&rcFocus);
    }
    pDC->SetBkMode(nOldMode);
}
