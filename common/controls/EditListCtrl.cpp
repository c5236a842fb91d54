// The editable list's window classes. An editor writes into the record of its own row: when the list moves
// the editor itself (Up, Down, Ctrl+Home, Ctrl+End) the closing editor still stores into the row it was
// opened on, and the new one becomes the current row.
#include "common/controls/EditListCtrl.h"

#include "platform/ui/HeaderCtrl.h"

namespace {

// The window whose part of a list's messages it is: the owner, else the parent.
CWnd* OwnerOf(CWnd* pWnd) {
    // Falls back to the parent when GetOwner gives null.
    CWnd* pOwner = pWnd->GetOwner();
    return pOwner ? pOwner : pWnd->GetParent();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// CCellEdit

CCellEdit::CCellEdit(CEditListCtrl* pList, int nItem, int nColumn, const CString& strInitText)
    : m_pList(pList), m_nItem(nItem), m_nColumn(nColumn), m_strInitText(strInitText) {}

// Creation sets the editor up, key-down and char handle moving between rows and checking what is
// typed, and losing the focus is where the editor stores its text, notifies the list's parent and
// destroys itself.
BEGIN_MESSAGE_MAP(CCellEdit, CEdit)
ON_WM_CREATE()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CCellEdit::PostNcDestroy() {
    // The list makes the editor with new and its window owns it: this delete, after the last
    // message, is what frees it, so the list only ever drops its pointer.
    delete this;
}

int CCellEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CEdit::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The list's font, so the typed text lines up with the cell text the editor covers.
    if (m_pList)
        if (CFont* pFont = m_pList->GetFont())
            SetFont(pFont);
    SetWindowText(m_strInitText);
    // Focus first, then the whole initial text is selected so typing starts by replacing it;
    // EM_SCROLLCARET brings the caret into view in a narrow cell.
    SetFocus();
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
    return 0;
}

BOOL CCellEdit::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        UINT vk = (UINT)pMsg->wParam;
        if (vk == VK_RETURN || vk == VK_DELETE || vk == VK_ESCAPE || vk == VK_TAB || vk == VK_UP ||
            vk == VK_DOWN || ::GetKeyState(VK_CONTROL) < 0) {
            // The dialog would take these keys for its own; the editor wants them.
            ::TranslateMessage(pMsg);
            ::DispatchMessage(pMsg);
            // Any key with Ctrl down is taken too, so Ctrl+Home, Ctrl+End, Ctrl+C and Ctrl+V reach
            // OnKeyDown; returning TRUE ends the message's translation here.
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CCellEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CEditListCtrl* pList = m_pList;
    const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    // Locals, not members, feed the calls below, so the arguments are read before the old editor
    // can be deleted.
    const int nItem = m_nItem, nColumn = m_nColumn;
    // Opening the next editor takes the focus from this one, which then closes and deletes itself: nothing
    // of this object is touched after the call.
    if (pList) {
        if (bCtrl && nChar == VK_END) {
            // In an empty list this asks for row -1, which CellEditorRect refuses, so the current
            // editor stays open.
            pList->EditSubItem(pList->GetItemCount() - 1, nColumn);
            return;
        }
        if (bCtrl && nChar == VK_HOME) {
            pList->EditSubItem(0, nColumn);
            return;
        }
        if (nChar == VK_UP) {
            // Up on row 0 does nothing; the key is consumed and not passed to the edit.
            if (nItem > 0)
                pList->EditSubItem(nItem - 1, nColumn);
            return;
        }
        if (nChar == VK_DOWN) {
            // Down on the last row asks for a row past the end; that is refused and the editor
            // stays on its row.
            pList->EditSubItem(nItem + 1, nColumn);
            return;
        }
        // Ctrl+C and Ctrl+V go to the owner as key-downs and then still reach the edit's own
        // handling below.
        if (bCtrl && (nChar == 'C' || nChar == 'V'))
            OwnerOf(pList)->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CCellEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!m_pList || m_pList->GetBuild() == EditorBuild::Fbd)
        return; // the FBD list's edit takes no characters
    // Backspace skips AcceptChar and deletes as a plain edit does.
    if (nChar == VK_BACK) {
        CEdit::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    // Tab is swallowed; PreTranslateMessage already kept it from moving the dialog's focus.
    if (nChar == VK_TAB)
        return;
    if (nChar == VK_RETURN) {
        // Enter ends the edit: the record takes the value the cell then shows, so an Esc that follows takes
        // back only what is typed after it, and the cell never shows a value its record does not hold. The
        // editor stays open with the text as typed, so typing goes on from it (a ranged 0, shown and stored as
        // 01, is still the 0 the next digit follows).
        std::optional<CString> stored = StoreInRow(FALSE, false);
        SendEndEdit(stored ? stored->GetString() : nullptr);
        m_pList->EditSubItem(m_nItem + 1, 0); // column 0 is refused: the editor stays
        return;
    }
    if (nChar == VK_ESCAPE) {
        m_bCancelled = 1;
        // Focusing the list closes this editor through OnKillFocus, which passes the flag to
        // StoreInRow so the record is not written.
        m_pList->SetFocus();
        return;
    }
    CString strText;
    GetWindowText(strText);
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // The current row is set before AcceptChar, so the typing check works on this editor's row
    // even if another row was current.
    m_pList->m_nCurRow = m_nItem;
    // Only single-byte characters are offered to the check, with the text and selection as they
    // were before the key; anything refused, or wider than a byte, beeps and is not inserted.
    if (nChar <= 0xFF && m_pList->AcceptChar(strText, nStart, nEnd, (char)nChar))
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    else
        MessageBeep(MB_ICONEXCLAMATION);
}

void CCellEdit::OnKillFocus(CWnd* pNewWnd) {
    CEdit::OnKillFocus(pNewWnd);
    // The close runs once; the list's OnDestroy also sets this flag, so an editor outliving the
    // list closes without storing or notifying.
    if (m_bClosing)
        return;
    m_bClosing = true;
    std::optional<CString> stored = StoreInRow(m_bCancelled, true);
    SendEndEdit(stored ? stored->GetString() : nullptr);
    // Cleared only when the list still points here; the pointer is dropped before DestroyWindow,
    // since PostNcDestroy deletes this object during that call.
    if (m_pList && m_pList->m_pEdit == this)
        m_pList->m_pEdit = nullptr;
    DestroyWindow();
}

std::optional<CString> CCellEdit::StoreInRow(BOOL bCancelled, bool bClosing) {
    CString strText;
    GetWindowText(strText);
    if (!m_pList)
        return std::nullopt;
    // Set again because StoreText works on the current row, which other editors may have moved
    // since this one opened.
    m_pList->m_nCurRow = m_nItem;
    std::optional<CString> stored = m_pList->StoreText(strText, bCancelled);
    // Only a stored text that differs from the typed one is written back, e.g. a ranged 0 stored
    // as 01; it goes into the value column whatever column the editor sits on.
    if (stored && *stored != strText) {
        m_pList->SetItemText(m_nItem, kEditListValueColumn, *stored);
        if (bClosing)
            SetWindowText(*stored);
        m_pList->Invalidate();
    }
    return stored;
}

void CCellEdit::SendEndEdit(const char* pszText) {
    // No list, or a list whose window is gone, gets no notification.
    if (!m_pList || !m_pList->GetSafeHwnd())
        return;
    CWnd* pParent = m_pList->GetParent();
    if (!pParent)
        return;
    // The text is copied so the notification points at a buffer this call owns; cchTextMax is its
    // length without the terminator.
    CString strText(pszText ? pszText : "");
    NMLVDISPINFO info{};
    info.hdr.hwndFrom = m_pList->m_hWnd;
    info.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
    info.hdr.code = LVN_ENDLABELEDIT;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = m_nItem;
    info.item.iSubItem = m_nColumn;
    info.item.pszText = pszText ? (LPSTR)strText.GetString() : nullptr;
    info.item.cchTextMax = strText.GetLength();
    // Sent, not posted: the parent reflects it to OnEndLabelEdit, which runs before this returns,
    // while the local buffer is still alive.
    pParent->SendMessage(WM_NOTIFY, (WPARAM)m_pList->GetDlgCtrlID(), (LPARAM)&info);
}

// ---------------------------------------------------------------------------------------------------------------
// CCellCombo

CCellCombo::CCellCombo(CEditListCtrl* pList, int nItem, int nColumn, const CString& strInitText)
    : m_pList(pList), m_nItem(nItem), m_nColumn(nColumn), m_strInitText(strInitText) {}

BEGIN_MESSAGE_MAP(CCellCombo, CComboBox)
ON_WM_CREATE()
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CCellCombo::PostNcDestroy() {
    // Made with new in ComboSubItem and freed here when its window goes.
    delete this;
}

int CCellCombo::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_pList)
        if (CFont* pFont = m_pList->GetFont())
            SetFont(pFont);
    SetWindowText(m_strInitText);
    SetFocus();
    return 0;
}

BOOL CCellCombo::PreTranslateMessage(MSG* pMsg) {
    // A press on the combo is dispatched at once and TRUE ends its translation here.
    if (pMsg->message == WM_LBUTTONDOWN) {
        ::TranslateMessage(pMsg);
        ::DispatchMessage(pMsg);
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

void CCellCombo::OnSelChange() {
    int nEntry = GetCurSel();
    // CB_ERR (-1) means no entry is selected; nothing changes then.
    if (!m_pList || nEntry < 0)
        return;
    // SelectType works on the current row, so this row is made current first; the value column
    // takes the returned value, the range column only when one is returned.
    m_pList->m_nCurRow = m_nItem;
    CEditListCore::ComboTexts texts = m_pList->SelectType(nEntry);
    m_pList->SetItemText(m_nItem, kEditListValueColumn, texts.strValue);
    if (texts.strRange)
        m_pList->SetItemText(m_nItem, kEditListRangeColumn, *texts.strRange);
}

void CCellCombo::OnKillFocus(CWnd* pNewWnd) {
    CComboBox::OnKillFocus(pNewWnd);
    if (m_bClosing)
        return;
    m_bClosing = true;
    if (m_pList && m_pList->GetSafeHwnd()) {
        if (CWnd* pParent = m_pList->GetParent()) {
            CString strText;
            GetWindowText(strText);
            NMLVDISPINFO info{};
            info.hdr.hwndFrom = m_pList->m_hWnd;
            info.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
            info.hdr.code = LVN_ENDLABELEDIT;
            info.item.mask = LVIF_TEXT;
            info.item.iItem = m_nItem;
            info.item.iSubItem = m_nColumn;
            // Unlike CCellEdit, the notification always carries the combo's shown text, never
            // null, so OnEndLabelEdit writes it into the cell.
            info.item.pszText = (LPSTR)strText.GetString();
            info.item.cchTextMax = strText.GetLength();
            pParent->SendMessage(WM_NOTIFY, (WPARAM)m_pList->GetDlgCtrlID(), (LPARAM)&info);
        }
    }
    if (m_pList && m_pList->m_pCombo == this)
        m_pList->m_pCombo = nullptr;
    DestroyWindow();
}

// ---------------------------------------------------------------------------------------------------------------
// CEditListCtrl

CEditListCtrl::CEditListCtrl(EditorBuild build) : CEditListCore(build) {}

CEditListCtrl::~CEditListCtrl() {
    // Destroyed here, while the whole object still answers its editors' last messages.
    if (GetSafeHwnd())
        DestroyWindow();
}

// Clicks are swallowed and rerouted to the owner, scrolling first takes the focus, and
// LVN_ENDLABELEDIT from either editor comes back here reflected.
BEGIN_MESSAGE_MAP(CEditListCtrl, CListCtrl)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
ON_WM_LBUTTONDOWN()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

void CEditListCtrl::OnDestroy() {
    // Editors that outlive the list's object must not call back into it.
    if (m_pEdit) {
        // m_bClosing makes the editor's coming kill-focus skip storing and notifying; with m_pList
        // null its other handlers return early as well.
        m_pEdit->m_bClosing = true;
        m_pEdit->m_pList = nullptr;
        m_pEdit = nullptr;
    }
    if (m_pCombo) {
        m_pCombo->m_bClosing = true;
        m_pCombo->m_pList = nullptr;
        m_pCombo = nullptr;
    }
    CListCtrl::OnDestroy();
}

BOOL CEditListCtrl::CellEditorRect(int nItem, int nColumn, CRect& rect, int& nFormat) {
    // Column 0 is never edited; rows outside the list are refused before anything scrolls.
    if (nColumn <= 0 || nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    if (!EnsureVisible(nItem, FALSE))
        return FALSE;
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    int nColumns = pHeader ? pHeader->GetItemCount() : 0;
    // A column that is missing or narrower than kMinEditableColumnWidth gives no editor.
    if (nColumn >= nColumns || GetColumnWidth(nColumn) < kMinEditableColumnWidth)
        return FALSE;
    int nOffset = 0;
    // The cell's left edge is the sum of the widths of the columns before it: widths 40, 120 and
    // 80 put column 2 at offset 160.
    for (int i = 0; i < nColumn; i++)
        nOffset += GetColumnWidth(i);
    CRect rcBounds;
    GetItemRect(nItem, &rcBounds, LVIR_BOUNDS);
    CRect rcClient;
    GetClientRect(&rcClient);
    int x = rcBounds.left + nOffset;
    // A cell starting left of the client area or past its right edge is scrolled to, and rcBounds
    // moves by the same amount, so the cell then starts at 0: bounds left -100 and offset 60 give
    // x -40, a scroll of -40 and a cell at 0.
    if (x < 0 || x > rcClient.right) {
        Scroll(CSize(x, 0));
        rcBounds.left -= x;
    }
    LVCOLUMN column{};
    column.mask = LVCF_FMT;
    GetColumn(nColumn, &column);
    // Only the justification bits are kept, for EditSubItem's choice of alignment.
    nFormat = column.fmt & LVCFMT_JUSTIFYMASK;
    rect.left = rcBounds.left + nOffset;
    // The editor is clipped at the client area's right edge.
    rect.right = std::min(rect.left + GetColumnWidth(nColumn), (int)rcClient.right);
    rect.top = rcBounds.top;
    rect.bottom = rcBounds.bottom;
    return TRUE;
}

CCellEdit* CEditListCtrl::EditSubItem(int nItem, int nColumn) {
    CRect rect;
    int nFormat = 0;
    if (!CellEditorRect(nItem, nColumn, rect, nFormat))
        return nullptr;
    // A value cell from 200 to 300 gets an editor reaching to 282; a cell narrower than 19 pixels
    // still keeps an editor 1 pixel wide.
    if (m_bNarrowValueColumn && nColumn == kEditListValueColumn)
        rect.right = std::max(rect.left + 1, rect.right - kNarrowValueEditBy);
    // Center-justified columns, and any other format, get ES_CENTER.
    DWORD dwAlign = nFormat == LVCFMT_LEFT ? ES_LEFT : nFormat == LVCFMT_RIGHT ? ES_RIGHT : ES_CENTER;
    // The editor starts with the cell's own text; creating it takes the focus, which closes any
    // editor still open.
    auto* pEdit = new CCellEdit(this, nItem, nColumn, GetItemText(nItem, nColumn));
    if (!pEdit->Create(dwAlign | WS_BORDER | WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rect, this, kCellEditId))
        return nullptr; // a window that was made and failed has deleted its object
    // Set only after Create, so the old editor's close, which runs inside Create, still finds
    // itself in m_pEdit and clears it.
    m_pEdit = pEdit;
    m_nCurRow = nItem;
    return pEdit;
}

CCellCombo* CEditListCtrl::ComboSubItem(int nItem, int nColumn) {
    if (GetBuild() == EditorBuild::Fbd)
        return nullptr; // the FBD list has no type combo
    CRect rect;
    int nFormat = 0;
    if (!CellEditorRect(nItem, nColumn, rect, nFormat))
        return nullptr;
    // The combo's rectangle includes its drop-down list, so it reaches kCellComboDropHeight below
    // the row.
    rect.bottom += kCellComboDropHeight;
    auto* pCombo = new CCellCombo(this, nItem, nColumn, GetItemText(nItem, nColumn));
    if (!pCombo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, rect, this, kCellComboId))
        return nullptr;
    m_pCombo = pCombo;
    m_nCurRow = nItem;
    return pCombo;
}

void CEditListCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* pInfo = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    int nItem = pInfo->item.iItem, nColumn = pInfo->item.iSubItem;
    // A null text, as CCellEdit sends when nothing was stored, leaves the cell unchanged.
    if (pInfo->item.pszText)
        SetItemText(nItem, nColumn, pInfo->item.pszText);
    // An empty cell after the edit is reported to the parent with its row and column, whether it
    // was emptied now or already was.
    if (GetItemText(nItem, nColumn).IsEmpty())
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(kEditListEmptyCellMessage, (WPARAM)nItem, (LPARAM)nColumn);
    *pResult = 0;
}

void CEditListCtrl::OnLButtonDown(UINT, CPoint) {
    // Swallowed: the owner gets the click (PreTranslateMessage) and decides which editor opens.
}

BOOL CEditListCtrl::PreTranslateMessage(MSG* pMsg) {
    // Only presses on the list's own window are forwarded; the flag is 1 just while the owner
    // handles the click, and the message then still goes on to OnLButtonDown, which ignores it.
    if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == m_hWnd) {
        m_bForwardingClick = 1;
        OwnerOf(this)->SendMessage(WM_LBUTTONDOWN, pMsg->wParam, pMsg->lParam);
        m_bForwardingClick = 0;
    }
    return CListCtrl::PreTranslateMessage(pMsg);
}

void CEditListCtrl::TakeFocus() {
    // SetFocus only when needed: taking the focus from an open editor closes it, and closing
    // stores its text.
    if (CWnd::GetFocus() != this)
        SetFocus();
}

void CEditListCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    TakeFocus();
    CListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CEditListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    TakeFocus();
    CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
    // After the list has scrolled, the owner gets the same scroll code and position, with no
    // scroll bar.
    OwnerOf(this)->SendMessage(WM_VSCROLL, MAKEWPARAM(nSBCode, nPos), 0);
    int nTop = GetTopIndex();
    // Repaints from the top row through one past a full page, which covers a partly shown last
    // row.
    RedrawItems(nTop, nTop + GetCountPerPage());
}

BOOL CEditListCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    TakeFocus();
    // The control's default wheel handling, after the focus move has closed any editor.
    return (BOOL)Default();
}
