// The painted message box. QuarnFBD's shows its text in the dialog's own face (the face of every other box
// of the program) and stands centred over its owner; QuarnLAD's keeps the face it names.
#include "common/dialogs/MessageDlg.h"

#include "common/dialogs/PaintedText.h"

BEGIN_MESSAGE_MAP(CMessageDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CMessageDlg::CMessageDlg(CWnd* pParent) : CMessageDlg(IDD, nullptr, pParent) {}

CMessageDlg::CMessageDlg(UINT nTemplate, const char* pszFace, CWnd* pParent)
    : CDialog(nTemplate, pParent), m_pszFace(pszFace) {}

void CMessageDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDCANCEL, m_btnOK);
}

CSize CMessageDlg::MeasureText() {
    if (m_pszFace)
        return MeasureDialogText(this, m_strText, m_pszFace);
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetFont());
    CRect rc(0, 0, 10, 10);
    dc.DrawText(m_strText, &rc, DT_CALCRECT);
    dc.SelectObject(pOld);
    return CSize(rc.Width(), rc.Height());
}

BOOL CMessageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    // The window grows to its text (see LayOutMessageDialog) and the button stays centred below it.
    CRect rcWindow, rcClient, rcButton;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    m_btnOK.GetWindowRect(&rcButton);
    ScreenToClient(&rcButton);
    const TextDialogLayout layout =
        LayOutMessageDialog(CSize(rcWindow.Width(), rcWindow.Height()),
                            CSize(rcClient.Width(), rcClient.Height()), rcButton, MeasureText());
    if (layout.growth.cx > 0 || layout.growth.cy > 0) {
        rcWindow.right += layout.growth.cx;
        rcWindow.bottom += layout.growth.cy;
        MoveWindow(&rcWindow, TRUE);
    }
    if (!layout.buttons.empty())
        m_btnOK.MoveWindow(&layout.buttons[0], TRUE);
    m_rcText = layout.text;
    // Grown or not, the box stands centred over its owner like every other message box.
    CenterWindow();
    return TRUE;
}

void CMessageDlg::OnPaint() {
    CPaintDC dc(this);
    if (m_pszFace) {
        PaintDialogText(dc, m_strText, m_rcText, m_pszFace);
        return;
    }
    CFont* pOld = dc.SelectObject(GetFont());
    dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
    CRect rc = m_rcText;
    dc.DrawText(m_strText, &rc, 0);
    dc.SelectObject(pOld);
}
