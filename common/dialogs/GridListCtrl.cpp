// The grid list and its cell editor.
#include "common/dialogs/GridListCtrl.h"

#include "platform/ui/Clipboard.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CGridListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CGridListCtrl, CListCtrl)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

CGridListCtrl::CGridListCtrl(EditorBuild build) : m_build(build) {
    m_font.CreateFont(15, 10, 0, 0, 300, FALSE, FALSE, FALSE, 0, 2, 0, 2, 0x21, "Syetem");
}

CGridListCtrl::~CGridListCtrl() = default;

CWnd* CGridListCtrl::OwnerOrParent() const {
    CWnd* pOwner = GetOwner();
    return pOwner ? pOwner : GetParent();
}

int CGridListCtrl::GetColumnCount() const {
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    return pHeader ? pHeader->GetItemCount() : 0;
}

CGridCellEdit* CGridListCtrl::EditSubItem(int nItem, int nColumn) {
    if (nColumn < 2)
        return nullptr;
    if (nItem < 0 || nItem >= GetItemCount() || !EnsureVisible(nItem, FALSE))
        return nullptr;
    if (nColumn >= GetColumnCount() || GetColumnWidth(nColumn) < 5)
        return nullptr;
    int nOffset = 0;
    for (int i = 0; i < nColumn; ++i)
        nOffset += GetColumnWidth(i);
    CRect rcBounds, rcClient;
    GetItemRect(nItem, &rcBounds, LVIR_BOUNDS);
    GetClientRect(&rcClient);
    const int x = rcBounds.left + nOffset;
    if (x < 0 || x > rcClient.right) {
        // Bring the column's left edge to the left edge of the client area.
        Scroll(CSize(x, 0));
        rcBounds.left -= x;
    }
    LVCOLUMN column{};
    column.mask = LVCF_FMT;
    GetColumn(nColumn, &column);
    DWORD dwAlign = ES_LEFT;
    switch (column.fmt & 3) {
        case 1:
            dwAlign = ES_RIGHT;
            break;
        case 2:
        case 3:
            dwAlign = ES_CENTER;
            break;
        default:
            break;
    }
    CRect rc;
    rc.left = rcBounds.left + nOffset;
    rc.right = std::min(rc.left + GetColumnWidth(nColumn), (int)rcClient.right);
    rc.top = rcBounds.top;
    rc.bottom = rcBounds.bottom;
    // A move that stays on the cell being edited (Page Down on the last row, Ctrl+Home on row 0 ...) opens the
    // new editor while the old one still holds the text typed; the cell gets that text only when the old one
    // ends. The new editor starts from the typed text, so ending it does not put the cell's old text back.
    CString strInit = GetItemText(nItem, nColumn);
    if (auto* pOpen = dynamic_cast<CGridCellEdit*>(CWnd::GetFocus());
        pOpen != nullptr && pOpen->m_pList == this && pOpen->m_nItem == nItem && pOpen->m_nColumn == nColumn &&
        !pOpen->m_bCancelled)
        pOpen->GetWindowText(strInit);
    auto* pEdit = new CGridCellEdit(this, nItem, nColumn, strInit);
    if (!pEdit->Create(dwAlign | WS_BORDER | WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rc, this, kEditorId)) {
        delete pEdit;
        return nullptr;
    }
    if (m_nPaintMode == 2)
        pEdit->SendMessage(WM_SETFONT, (WPARAM)m_font.GetSafeHandle(), TRUE);
    return pEdit;
}

int CGridListCtrl::HitTestEx(CPoint point, int* pColumn) const {
    if (pColumn)
        *pColumn = 0;
    if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return HitTest(point, nullptr);
    const int nTop = GetTopIndex();
    const int nBottom = std::min(nTop + GetCountPerPage(), GetItemCount() - 1);
    const int nColumns = GetColumnCount();
    for (int nRow = nTop; nRow <= nBottom; ++nRow) {
        CRect rc;
        GetItemRect(nRow, &rc, LVIR_BOUNDS);
        if (!rc.PtInRect(point))
            continue;
        int x = rc.left;
        for (int c = 0; c < nColumns; ++c) {
            const int w = GetColumnWidth(c);
            if (point.x >= x && point.x <= x + w) {
                if (pColumn)
                    *pColumn = c;
                return nRow;
            }
            x += w;
        }
    }
    return -1;
}

void CGridListCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* pInfo = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    const int nItem = pInfo->item.iItem, nColumn = pInfo->item.iSubItem;
    if (pInfo->item.pszText)
        SetItemText(nItem, nColumn, pInfo->item.pszText);
    if (GetItemText(nItem, nColumn).IsEmpty()) {
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(kMsgCellEmptied, (WPARAM)nItem, (LPARAM)nColumn);
    }
    *pResult = 0;
}

void CGridListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (GetFocus() == nullptr || GetFocus()->GetSafeHwnd() != m_hWnd)
        SetFocus();
    if (CWnd* pTarget = OwnerOrParent()) {
        const MSG* pMsg = GetCurrentMessage();
        pTarget->SendMessage(WM_VSCROLL, MAKEWPARAM(nSBCode, nPos), pMsg ? pMsg->lParam : 0);
    }
    CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CGridListCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (GetFocus() == nullptr || GetFocus()->GetSafeHwnd() != m_hWnd)
        SetFocus();
    CListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
}

BOOL CGridListCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    if (GetFocus() == nullptr || GetFocus()->GetSafeHwnd() != m_hWnd)
        SetFocus();
    return (BOOL)Default();
}

void CGridListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // The list itself does nothing with a click: its owner hears of it through PreTranslateMessage.
}

BOOL CGridListCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB)
        return TRUE;
    // A click on the list or on one of its children (the open cell editor): the owner hears of it.
    if (pMsg->message == WM_LBUTTONDOWN) {
        if (CWnd* pTarget = OwnerOrParent())
            pTarget->SendMessage(WM_LBUTTONDOWN, pMsg->wParam, pMsg->lParam);
    }
    return CListCtrl::PreTranslateMessage(pMsg);
}

void CGridListCtrl::OnPaint() {
    Default();
    if (m_nPaintMode == 2)
        PaintColumn2();
}

void CGridListCtrl::PaintColumn2() {
    if (GetColumnCount() <= 2 || GetColumnWidth(2) < 5)
        return;
    const int nOffset = GetColumnWidth(0) + GetColumnWidth(1);
    const int nWidth = GetColumnWidth(2);
    CRect rcClient;
    GetClientRect(&rcClient);
    CClientDC dc(this);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush brush(RGB(255, 255, 255));
    CPen* pOldPen = dc.SelectObject(&pen);
    CBrush* pOldBrush = dc.SelectObject(&brush);
    CFont* pOldFont = dc.SelectObject(&m_font);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    for (int nRow = GetTopIndex(); nRow < GetItemCount(); ++nRow) {
        CRect rc;
        GetItemRect(nRow, &rc, LVIR_BOUNDS);
        if (rc.top > rcClient.bottom)
            break;
        rc.left += nOffset + 2;
        rc.right = std::min(rc.left + nWidth - 2, (int)rcClient.right);
        rc.bottom -= 1;
        dc.Rectangle(&rc);
        const CString strText = GetItemText(nRow, 2);
        CRect rcText(rc.left + 5, rc.top + 1, rc.left + 5 + 10 * strText.GetLength(), rc.bottom - 1);
        dc.DrawText(strText, &rcText, DT_SINGLELINE | DT_VCENTER);
    }
    dc.SetBkMode(nOldMode);
    dc.SelectObject(pOldFont);
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
}

// ---------------------------------------------------------------------------------------------------------------
// CGridCellEdit

IMPLEMENT_DYNAMIC(CGridCellEdit, CEdit)

BEGIN_MESSAGE_MAP(CGridCellEdit, CEdit)
ON_WM_CREATE()
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_CHAR()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CGridCellEdit::CGridCellEdit(CGridListCtrl* pList, int nItem, int nColumn, const CString& strInitText)
    : m_pList(pList), m_nItem(nItem), m_nColumn(nColumn), m_strInitText(strInitText) {}

int CGridCellEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CEdit::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (HFONT hFont = (HFONT)m_pList->SendMessage(WM_GETFONT))
        SendMessage(WM_SETFONT, (WPARAM)hFont, FALSE);
    SetWindowText(m_strInitText);
    SetFocus();
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
    return 0;
}

void CGridCellEdit::PostNcDestroy() {
    delete this;
}

void CGridCellEdit::SendEndEdit() {
    CString strText;
    GetWindowText(strText);
    NMLVDISPINFO info{};
    info.hdr.hwndFrom = m_pList->GetSafeHwnd();
    info.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
    info.hdr.code = LVN_ENDLABELEDIT;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = m_nItem;
    info.item.iSubItem = m_nColumn;
    info.item.pszText = m_bCancelled ? nullptr : strText.GetBuffer();
    info.item.cchTextMax = strText.GetLength();
    if (CWnd* pParent = m_pList->GetParent())
        pParent->SendMessage(WM_NOTIFY, (WPARAM)m_pList->GetDlgCtrlID(), (LPARAM)&info);
    if (!m_bCancelled)
        strText.ReleaseBuffer();
}

void CGridCellEdit::OnKillFocus(CWnd* pNewWnd) {
    if (m_bEnding) {
        CEdit::OnKillFocus(pNewWnd);
        return;
    }
    m_bEnding = true;
    if (!IsFbd()) {
        if (CWnd* pParent = m_pList->GetParent())
            pParent->SendMessage(WM_KILLFOCUS, (WPARAM)m_pList->GetDlgCtrlID());
    }
    CEdit::OnKillFocus(pNewWnd);
    SendEndEdit();
    DestroyWindow();
}

// A move to another cell opens an editor there, which takes the focus: this one then stores its text and
// goes. Nothing of this object may be touched after a move that succeeded.
void CGridCellEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const bool bCtrl = GetKeyState(VK_CONTROL) < 0;
    CGridListCtrl* pList = m_pList;
    const int nItem = m_nItem, nColumn = m_nColumn;
    if (bCtrl && nChar == VK_END) {
        pList->EditSubItem(pList->GetItemCount() - 1, nColumn);
        return;
    }
    if (bCtrl && nChar == VK_HOME) {
        pList->EditSubItem(0, nColumn);
        return;
    }
    if (nChar == VK_UP) {
        if (nItem > 0)
            pList->EditSubItem(nItem - 1, nColumn);
        return;
    }
    if (nChar == VK_DOWN) {
        pList->EditSubItem(nItem + 1, nColumn);
        return;
    }
    // The truth table's cells hold one bit: Shift+Insert pastes only a lone 0 or 1, as the keys type.
    if (IsFbd() && nChar == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && !FbdPasteFits())
        return;
    if (bCtrl && (nChar == 'C' || nChar == 'V')) {
        CWnd* pOwner = pList->GetOwner() ? pList->GetOwner() : pList->GetParent();
        const MSG* pMsg = GetCurrentMessage();
        if (pOwner)
            pOwner->SendMessage(WM_KEYDOWN, nChar, pMsg ? pMsg->lParam : 0);
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CGridCellEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CGridListCtrl* pList = m_pList;
    const int nItem = m_nItem, nColumn = m_nColumn;
    if (nChar == VK_PRIOR) {
        pList->EditSubItem(std::max(0, nItem - pList->GetCountPerPage()), nColumn);
        return;
    }
    if (nChar == VK_NEXT) {
        pList->EditSubItem(std::min(pList->GetItemCount() - 1, nItem + pList->GetCountPerPage()), nColumn);
        return;
    }
    CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CGridCellEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CGridListCtrl* pList = m_pList;
    const int nItem = m_nItem, nColumn = m_nColumn;
    if (nChar == VK_TAB) {
        if (GetKeyState(VK_SHIFT) < 0) {
            if (nColumn > 0)
                pList->EditSubItem(nItem, nColumn - 1);
            else if (nItem > 0)
                pList->EditSubItem(nItem - 1, 2);
        } else {
            if (nColumn < 2)
                pList->EditSubItem(nItem, nColumn + 1);
            else
                pList->EditSubItem(nItem + 1, 0);
        }
        return;
    }
    if (nChar == VK_RETURN) {
        SendEndEdit();
        pList->EditSubItem(nItem + 1, 0);
        return;
    }
    if (nChar == VK_ESCAPE) {
        m_bCancelled = 1;
        pList->SetFocus();
        return;
    }
    if (IsFbd()) {
        // The truth table's cells hold one bit.
        if (nChar == '0' || nChar == '1')
            CEdit::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    // Widen to the text, up to the list's right edge.
    CString strText;
    GetWindowText(strText);
    CClientDC dc(this);
    CFont* pOld = nullptr;
    if (HFONT hFont = (HFONT)pList->SendMessage(WM_GETFONT))
        pOld = dc.SelectObject(CFont::FromHandle(hFont));
    const CSize size = dc.GetTextExtent(strText);
    if (pOld)
        dc.SelectObject(pOld);
    CRect rcEdit, rcParent;
    GetWindowRect(&rcEdit);
    pList->ScreenToClient(&rcEdit);
    pList->GetClientRect(&rcParent);
    if (size.cx + 5 > rcEdit.Width()) {
        rcEdit.right = std::min(rcEdit.left + size.cx + 5, (int)rcParent.right);
        MoveWindow(&rcEdit);
    }
}

UINT CGridCellEdit::OnGetDlgCode() {
    if (IsFbd())
        return (UINT)Default();
    return (UINT)Default() | DLGC_WANTARROWS | DLGC_WANTTAB;
}

BOOL CGridCellEdit::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        const UINT vk = (UINT)pMsg->wParam;
        if (vk == VK_RETURN || vk == VK_DELETE || vk == VK_ESCAPE || vk == VK_TAB || vk == VK_UP ||
            vk == VK_DOWN || GetKeyState(VK_CONTROL) != 0) {
            ::TranslateMessage(pMsg);
            ::DispatchMessage(pMsg);
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

bool CGridCellEdit::FbdPasteFits() {
    const std::optional<std::string> text = platform::GetClipboardText();
    return text && (*text == "0" || *text == "1");
}

LRESULT CGridCellEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PASTE && IsFbd() && !FbdPasteFits())
        return 0;
    if (message == WM_PASTE) {
        CWnd* pOwner = m_pList->GetOwner() ? m_pList->GetOwner() : m_pList->GetParent();
        if (pOwner)
            pOwner->SendMessage(WM_PASTE, wParam, lParam);
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
