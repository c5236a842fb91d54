// The comment text dialog: placed at its point on opening, the edit's text taken on OK.
#include "fbd/dialogs/CommentTextDlg.h"

namespace fbd {

CCommentTextDlg::CCommentTextDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CCommentTextDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kTextEdit, m_strText);
}

BOOL CCommentTextDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect rc;
    GetWindowRect(&rc);
    ::SetWindowPos(m_hWnd, HWND_TOP, m_ptScreen.x, m_ptScreen.y, rc.Width(), rc.Height(), SWP_SHOWWINDOW);
    return TRUE;
}

void CCommentTextDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

} // namespace fbd
