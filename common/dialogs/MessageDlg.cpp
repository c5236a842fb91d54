// The painted message box.
#include "common/dialogs/MessageDlg.h"

#include "common/dialogs/PaintedText.h"

BEGIN_MESSAGE_MAP(CMessageDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CMessageDlg::CMessageDlg(CWnd* pParent) : CMessageDlg(IDD, "Courier New", pParent) {}

CMessageDlg::CMessageDlg(UINT nTemplate, const char* pszFace, CWnd* pParent)
    : CDialog(nTemplate, pParent), m_pszFace(pszFace) {}

void CMessageDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDCANCEL, m_btnOK);
}

BOOL CMessageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    m_rcText = FitDialogToText(this, {&m_btnOK}, TextDialogRule::Message, 0, 0, m_strText, m_pszFace);
    return TRUE;
}

void CMessageDlg::OnPaint() {
    CPaintDC dc(this);
    PaintDialogText(dc, m_strText, m_rcText, m_pszFace);
}
