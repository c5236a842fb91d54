// The text entry dialogs.
#include "common/dialogs/TextEntryDlg.h"

CTextEntryDlg::CTextEntryDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CTextEntryDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kModuleEdit, m_strModule);
    DDV_MaxChars(pDX, m_strModule, kMaxModuleChars);
}

void CTextEntryDlg::OnOK() {
    // The base OK exchanges and checks the module text again and ends the dialog only when it is short
    // enough; a text that is too long so shows the length message of both exchanges and keeps the dialog
    // open.
    UpdateData(TRUE);
    GetDlgItemText(kAddressEdit, m_strAddress);
    CDialog::OnOK();
}

// Each build's template holds one of the two edits.
BEGIN_MESSAGE_MAP(CShortTextDlg, CDialog)
ON_EN_CHANGE(1341, OnTextChange)
ON_EN_CHANGE(1136, OnTextChange)
END_MESSAGE_MAP()

CShortTextDlg::CShortTextDlg(CWnd* pParent, EditorBuild build) : CDialog(IDD, pParent), m_build(build) {}

void CShortTextDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, EditId(), m_strText);
}

void CShortTextDlg::OnTextChange() {
    CString strKept = m_strText;
    UpdateData(TRUE);
    if (m_strText.GetLength() > kMaxChars)
        m_strText = strKept;
    UpdateData(FALSE);
}
