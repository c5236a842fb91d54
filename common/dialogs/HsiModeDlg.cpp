// The high-speed input window: the two values, checked on Set and handed to the view.
#include "common/dialogs/HsiModeDlg.h"

BEGIN_MESSAGE_MAP(CHsiModeDlg, CDialog)
ON_BN_CLICKED(CHsiModeDlg::kApplyButton, OnApply)
END_MESSAGE_MAP()

CHsiModeDlg::CHsiModeDlg(EditorBuild build, CWnd* pParent)
    : CDialog(IDD, pParent), m_nMinValue(build == EditorBuild::Lad ? kLadMinValue : kMinValue) {}

void CHsiModeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kValue1Edit, m_nValue1);
    DDV_MinMaxInt(pDX, m_nValue1, m_nMinValue, kMaxValue);
    DDX_Text(pDX, kValue2Edit, m_nValue2);
    DDV_MinMaxInt(pDX, m_nValue2, m_nMinValue, kMaxValue);
}

BOOL CHsiModeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

// A value outside the range (1-1000, QuarnLAD's 0-1000) has had the framework's range message; Set then goes
// on with what was read (the exchange stops at the value refused, so a refused first value leaves the second
// as it was). A value no high-speed input can have (below 0 or above 1000) is the exception: nothing is
// applied, so the simulation never counts at a frequency the relay's input cannot have.
void CHsiModeDlg::OnApply() {
    const int nOld1 = m_nValue1, nOld2 = m_nValue2;
    if (!UpdateData(TRUE)) {
        auto possible = [](int v) { return v >= 0 && v <= kMaxValue; };
        if (!possible(m_nValue1) || !possible(m_nValue2)) {
            m_nValue1 = nOld1;
            m_nValue2 = nOld2;
            return;
        }
    }
    if (m_pView)
        m_pView->SetHsiModes(m_nValue1, m_nValue2);
}

BOOL CHsiModeDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_ESCAPE)
            return TRUE;
        if (pMsg->wParam == VK_RETURN) {
            OnApply();
            if (CWnd* pButton = GetDlgItem(kApplyButton))
                pButton->SetFocus();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}
