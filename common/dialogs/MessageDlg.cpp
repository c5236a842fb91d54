// The painted message box: grown to its text, measured and painted in a 9-point font of its face (QuarnFBD's
// "Courier New", QuarnLAD's "System"). It stands centred over its owner at its template's size and grows to the
// right and down from that corner.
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
    // The box stands where every box of the program stands, centred over its owner, at its template's size;
    // then it grows to its text (see LayOutMessageDialog) from that corner, to the right and down, and the
    // button stays centred below the text.
    CenterWindow();
    m_rcText = FitDialogToText(this, {&m_btnOK}, TextDialogRule::Message, 0, 0, m_strText, m_pszFace);
    return TRUE;
}

void CMessageDlg::OnPaint() {
    CPaintDC dc(this);
    PaintDialogText(dc, m_strText, m_rcText, m_pszFace);
}
