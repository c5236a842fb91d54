// The painted list. The list paints itself first; the selected row is then painted over it on a window DC,
// unless it lies under the header or above the client area.
#include "common/controls/PaintedListCtrl.h"

#include "platform/ui/HeaderCtrl.h"

BEGIN_MESSAGE_MAP(CPaintedListCtrl, CListCtrl)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

int CPaintedListCtrl::HitTestEx(CPoint point, int* pnColumn) const {
    if (pnColumn)
        *pnColumn = 0;
    // Views other than report keep the plain hit test, with column 0.
    if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return HitTest(point);
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    int nColumns = pHeader ? pHeader->GetItemCount() : 0;
    int nTop = GetTopIndex();
    // The +1 takes in a partly visible last row.
    int nBottom = std::min(GetItemCount(), nTop + GetCountPerPage() + 1);
    for (int nRow = std::max(nTop, 0); nRow < nBottom; nRow++) {
        CRect rc;
        GetItemRect(nRow, &rc, LVIR_BOUNDS);
        if (!rc.PtInRect(point))
            continue;
        int nLeft = rc.left;
        for (int nColumn = 0; nColumn < nColumns; nColumn++) {
            int nWidth = GetColumnWidth(nColumn);
            // Column spans are summed from the row's left edge and both bounds are inclusive, so x
            // on a border belongs to the left column. A point right of the last column gives -1
            // even on a row.
            if (point.x >= nLeft && point.x <= nLeft + nWidth) {
                if (pnColumn)
                    *pnColumn = nColumn;
                return nRow;
            }
            nLeft += nWidth;
        }
    }
    return -1;
}

int CPaintedListCtrl::RowOfPress() const {
    if (!GetSafeHwnd())
        return -1;
    // This is the screen position of the last message taken from the queue, so it is only
    // meaningful while a mouse message is being handled.
    const DWORD pos = ::GetMessagePos();
    CPoint pt(GET_X_LPARAM(pos), GET_Y_LPARAM(pos));
    CRect rcList;
    GetWindowRect(&rcList);
    if (!rcList.PtInRect(pt))
        return -1;
    ScreenToClient(&pt);
    return HitTestEx(pt);
}

BOOL CPaintedListCtrl::PreTranslateMessage(MSG* pMsg) {
    CWnd* pOwner = GetOwner();
    if (!pOwner)
        pOwner = GetParent();
    // The owner's owner (else its parent) also gets left presses and keys, beside the list's
    // parent.
    CWnd* pAbove = pOwner ? pOwner->GetOwner() : nullptr;
    if (!pAbove && pOwner)
        pAbove = pOwner->GetParent();
    CWnd* pParent = GetParent();
    switch (pMsg->message) {
        case WM_KEYDOWN:
            // Tab is swallowed here and never reaches the list or the dialog.
            if (pMsg->wParam == VK_TAB)
                return TRUE;
            [[fallthrough]];
        case WM_LBUTTONDOWN:
            if (pAbove)
                pAbove->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            if (pParent)
                pParent->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            break;
        case WM_RBUTTONDOWN:
            if (pParent)
                pParent->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            break;
        case WM_LBUTTONDBLCLK:
            if (pParent)
                pParent->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            // A double-click goes only to the parent, and the list never processes it.
            return TRUE;
        default:
            break;
    }
    return CListCtrl::PreTranslateMessage(pMsg);
}

void CPaintedListCtrl::TakeFocus() {
    // Scrolling and the wheel give the list focus, so keys typed afterwards reach it.
    if (CWnd::GetFocus() != this)
        SetFocus();
}

void CPaintedListCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    TakeFocus();
    CListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CPaintedListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    TakeFocus();
    CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CPaintedListCtrl::OnMouseWheel(UINT, short, CPoint) {
    TakeFocus();
    return (BOOL)Default();
}

void CPaintedListCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* pInfo = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    int nItem = pInfo->item.iItem, nColumn = pInfo->item.iSubItem;
    if (pInfo->item.pszText)
        SetItemText(nItem, nColumn, pInfo->item.pszText);
    if (GetItemText(nItem, nColumn).IsEmpty())
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(kEmptyCellMessage, (WPARAM)nItem, (LPARAM)nColumn);
    *pResult = 0;
}

void CPaintedListCtrl::OnLButtonDown(UINT, CPoint point) {
    int nRow = HitTestEx(point);
    if (nRow >= 0)
        SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
    Invalidate(TRUE);
}

// Right presses and keys do nothing in the list itself. PreTranslateMessage has already passed
// them to the parent.
void CPaintedListCtrl::OnRButtonDown(UINT, CPoint) {}

void CPaintedListCtrl::OnKeyDown(UINT, UINT, UINT) {}

void CPaintedListCtrl::OnPaint() {
    // The control paints first, and the selected row is painted over it.
    Default();
    int nSel = GetNextItem(-1, LVNI_SELECTED);
    if (nSel < 0)
        return;
    CRect rcRow;
    // A row whose top is less than one row height below the client top is left as the control
    // painted it. That band is the header's, or the row is scrolled above the client area.
    if (!GetItemRect(nSel, &rcRow, LVIR_BOUNDS) || rcRow.top < rcRow.Height())
        return;
    CClientDC dc(this);
    CBrush brWhite;
    brWhite.CreateStockObject(WHITE_BRUSH);
    CBrush* pOldBrush = dc.SelectObject(&brWhite);
    dc.Rectangle(&rcRow);

    CFont font;
    CFont* pOldFont = nullptr;
    LOGFONT lf{};
    if (CFont* pListFont = GetFont(); pListFont && pListFont->GetLogFont(&lf)) {
        // Normal weight, so selected text is not bold even when the list font is.
        lf.lfWeight = 400;
        if (font.CreateFontIndirect(&lf))
            pOldFont = dc.SelectObject(&font);
    }
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    int nColumns = pHeader ? pHeader->GetItemCount() : 0;
    int nOldMode = dc.SetBkMode(TRANSPARENT);
    for (int nColumn = 0; nColumn < nColumns; nColumn++) {
        CRect rcCell;
        // For column 0, LVIR_BOUNDS would give the whole row, so the label rectangle is used
        // instead.
        if (!GetSubItemRect(nSel, nColumn, nColumn == 0 ? LVIR_LABEL : LVIR_BOUNDS, rcCell))
            continue;
        dc.DrawText(GetItemText(nSel, nColumn), &rcCell,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    dc.SetBkMode(nOldMode);

    CPen pen(PS_SOLID, 1, kFrameColor);
    CPen* pOldPen = dc.SelectObject(&pen);
    // With the null brush the second rectangle draws only the frame, over the white fill and
    // texts.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&rcRow);
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
    if (pOldFont)
        dc.SelectObject(pOldFont);
}
