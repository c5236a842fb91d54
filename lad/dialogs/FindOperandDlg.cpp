// The Find window: its controls, the messages and the two searches.
#include "lad/dialogs/FindOperandDlg.h"

#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/ResourceFormat.h"

#include "platform/ui/Edit.h"

namespace lad {

BEGIN_MESSAGE_MAP(CFindOperandDlg, CDialog)
ON_BN_CLICKED(CFindOperandDlg::kModeOperand, OnModeOperand)
ON_BN_CLICKED(CFindOperandDlg::kModeComment, OnModeComment)
ON_BN_CLICKED(CFindOperandDlg::kFindNext, OnFindNext)
ON_BN_CLICKED(CFindOperandDlg::kFindAll, OnFindAll)
ON_NOTIFY(LVN_ITEMCHANGED, CFindOperandDlg::kList, OnListItemChanged)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

CString FindDlgText(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

void ShowLadMessage(CWnd* pParent, const CString& strText, const CString& strCaption) {
    CMessageDlg dlg(158, "System", pParent);
    dlg.m_strText = strText;
    dlg.m_strCaption = strCaption;
    dlg.DoModal();
}

} // namespace

void ShowInvalidOperand(CWnd* pParent, const CString& strTyped, int nResult) {
    CString text = FindDlgText(61537) + strTyped + FindDlgText(61538);
    if (nResult == kOperandUnavailable)
        text += "\r\n" + FormatResourceChecked(61541, "The element kind %c is not available on this model.",
                                               {strTyped.IsEmpty() ? ' ' : strTyped[0]});
    ShowLadMessage(pParent, text, FindDlgText(61537) + FindDlgText(61540) + FindDlgText(61538));
}

void ShowOperandNotFound(CWnd* pParent, const CString& strOperand) {
    ShowLadMessage(pParent, FindDlgText(61533) + strOperand + FindDlgText(61534), FindDlgText(61535));
}

CFindOperandDlg::CFindOperandDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CFindOperandDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
    DDX_Radio(pDX, kModeOperand, m_nSearchMode);
    DDX_Radio(pDX, kUpward, m_nDirection);
    DDX_Text(pDX, kOperandEdit, m_strOperand);
    DDV_MaxChars(pDX, m_strOperand, 4);
    DDX_Text(pDX, kCommentEdit, m_strComment);
    DDV_MaxChars(pDX, m_strComment, 12);
}

BOOL CFindOperandDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_hits.clear();
    GetWindowRect(&m_rcWindow);
    m_list.DeleteAllItems();
    CRect rc;
    m_list.GetClientRect(&rc);
    m_list.InsertColumn(0, "", LVCFMT_LEFT, 0);
    m_list.InsertColumn(1, FindDlgText(61655), LVCFMT_LEFT, rc.Width() * 2 / 3);
    m_list.InsertColumn(2, FindDlgText(61656), LVCFMT_LEFT, rc.Width() / 3);
    if (CEdit* p = static_cast<CEdit*>(GetDlgItem(kOperandEdit)))
        p->LimitText(4);
    if (CEdit* p = static_cast<CEdit*>(GetDlgItem(kCommentEdit)))
        p->LimitText(12);
    GetDlgItem(kCommentEdit)->EnableWindow(FALSE);
    GetDlgItem(kOperandEdit)->EnableWindow(TRUE);
    GetDlgItem(kOperandEdit)->SetFocus();
    return FALSE;
}

void CFindOperandDlg::OnModeOperand() {
    GetDlgItem(kOperandEdit)->EnableWindow(TRUE);
    GetDlgItem(kCommentEdit)->EnableWindow(FALSE);
}

void CFindOperandDlg::OnModeComment() {
    GetDlgItem(kCommentEdit)->EnableWindow(TRUE);
    GetDlgItem(kOperandEdit)->EnableWindow(FALSE);
}

void CFindOperandDlg::OnCancel() {
    ShowWindow(SW_HIDE);
}

BOOL CFindOperandDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CFindOperandDlg::CheckOperandText() {
    const int result = m_strOperand.IsEmpty()
                           ? kOperandInvalid
                           : ValidateOperandText(m_strOperand, m_pHost ? m_pHost->FindModelCode() : 0);
    if (result == kOperandValid)
        return TRUE;
    ShowInvalidOperand(this, m_strOperand, result);
    return FALSE;
}

std::vector<CString> CFindOperandDlg::SearchKeys() const {
    if (m_nSearchMode == 0)
        return {m_strOperand};
    if (m_pHost == nullptr)
        return {};
    return FindKeysByComment(m_pHost->FindProgram().m_notes, m_strComment);
}

void CFindOperandDlg::ShowNotFound() {
    if (m_nSearchMode == 0)
        ShowOperandNotFound(this, m_strOperand);
    else
        ShowLadMessage(this, FindDlgText(61536) + m_strComment + FindDlgText(61534), FindDlgText(61535));
}

void CFindOperandDlg::OnFindNext() {
    if (!UpdateData(TRUE) || m_pHost == nullptr)
        return;
    if (m_nSearchMode == 0 && !CheckOperandText())
        return;
    m_bFilling = true;
    m_list.DeleteAllItems();
    m_bFilling = false;
    const std::vector<CString> keys = SearchKeys();
    int line = 0, column = 0;
    m_pHost->GetCursorCell(line, column);
    FindHit hit;
    if (!FindNextCell(m_pHost->FindProgram(), keys, line, column, m_nDirection == 1, hit)) {
        ShowNotFound();
        return;
    }
    m_pHost->SetCursorCell(hit.line, hit.column);
}

void CFindOperandDlg::OnFindAll() {
    SetWindowPos(nullptr, 0, 0, m_rcWindow.Width(), m_rcWindow.Height(), SWP_NOMOVE | SWP_NOZORDER);
    if (!UpdateData(TRUE) || m_pHost == nullptr)
        return;
    if (m_nSearchMode == 0 && !CheckOperandText())
        return;
    const std::vector<FindAllHit> hits = FindAllCells(m_pHost->FindProgram(), SearchKeys());
    m_bFilling = true;
    m_list.DeleteAllItems();
    m_hits.clear();
    for (const FindAllHit& h : hits) {
        const int row = m_list.InsertItem((int)m_hits.size(), "");
        CString line;
        line.Format("%.3d", h.at.line + 1);
        m_list.SetItemText(row, 1, h.key);
        m_list.SetItemText(row, 2, line);
        m_hits.push_back(h.at);
    }
    m_bFilling = false;
    if (m_hits.empty())
        ShowNotFound();
    m_list.Invalidate();
}

void CFindOperandDlg::OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const auto* pNM = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (m_bFilling || m_pHost == nullptr || pNM->iItem < 0 || pNM->iItem >= (int)m_hits.size())
        return;
    if (!(pNM->uNewState & LVIS_SELECTED) || (pNM->uOldState & LVIS_SELECTED))
        return;
    const FindHit& h = m_hits[(size_t)pNM->iItem];
    m_pHost->SetCursorCell(h.line, h.column);
}

// A click on a row moves the cursor to its cell, also when the row is already selected (the cursor moved on
// since): the selection change above does not come then. The list hands its presses to the dialog; the press's
// screen point tells whether it was on the list and on which row.
void CFindOperandDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDown(nFlags, point);
    if (m_pHost == nullptr)
        return;
    const int row = m_list.RowOfPress();
    if (row < 0 || row >= (int)m_hits.size())
        return;
    const FindHit& h = m_hits[(size_t)row];
    int line = -1, column = -1;
    m_pHost->GetCursorCell(line, column);
    if (line != h.line || column != h.column)
        m_pHost->SetCursorCell(h.line, h.column);
}

} // namespace lad
