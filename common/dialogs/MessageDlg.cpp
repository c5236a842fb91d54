// The painted message box: grown to its text, measured and painted in a 9-point font of its face (QuarnFBD's
// "Courier New", QuarnLAD's "System"), centred over its owner.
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
    // The window grows to its text (see LayOutMessageDialog) and the button stays centred below it.
    m_rcText = FitDialogToText(this, {&m_btnOK}, TextDialogRule::Message, 0, 0, m_strText, m_pszFace);
    // Grown or not, the box stands centred over its owner: left where its template puts it, a grown box
    // would sit in the screen's top-left corner, away from the window it speaks of.
    CenterWindow();
    return TRUE;
}

void CMessageDlg::OnPaint() {
    CPaintDC dc(this);
    PaintDialogText(dc, m_strText, m_rcText, m_pszFace);
}
