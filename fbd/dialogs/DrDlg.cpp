// The data register dialog: the value field's keystroke rules, the number field and the OK check.
#include "fbd/dialogs/DrDlg.h"

#include "fbd/program/OperandPool.h"
#include "fbd/dialogs/BlockProps.h"

#include <algorithm>
#include <cstdlib>

namespace fbd {

BEGIN_MESSAGE_MAP(CDRDlg, CDialog)
ON_EN_CHANGE(CDRDlg::kValueEdit, OnChangeValue)
ON_EN_CHANGE(CDRDlg::kNumberEdit, OnChangeNumber)
END_MESSAGE_MAP()

CDRDlg::CDRDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

bool CDRDlg::ValueTextAcceptable(const CString& strText, BOOL bSigned) {
    const int n = strText.GetLength();
    if (n > 6)
        return false;
    for (int i = 0; i < n; ++i) {
        const char c = strText[i];
        if (!(c >= '0' && c <= '9') && !(bSigned && c == '-' && i == 0))
            return false;
    }
    const long v = std::atol(strText);
    return bSigned ? (v >= -32768 && v <= 32767) : (v >= 0 && v <= 65535);
}

void CDRDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kValueEdit, m_editValue);
    DDX_Control(pDX, kNumberEdit, m_editNumber);
    DDX_Text(pDX, kLabelEdit, m_strText);
    DDX_Text(pDX, kCurrent, m_nCurValue);
    DDX_Text(pDX, kNumberEdit, m_strNumber);
    DDX_Text(pDX, kValueEdit, m_strValue);
}

BOOL CDRDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nOldNumber = std::max(0, ParseBlockNumber(m_strNumber));
    if (m_bLockValue)
        m_editValue.EnableWindow(FALSE);
    if (!m_bEditable) {
        m_editValue.EnableWindow(FALSE);
        m_editNumber.EnableWindow(FALSE);
    }
    return TRUE;
}

void CDRDlg::OnChangeValue() {
    if (m_bInValueChange || !m_editValue.GetSafeHwnd())
        return;
    m_bInValueChange = true;
    const CString last = m_strValue;
    int start = 0, caret = 0;
    m_editValue.GetSel(start, caret);
    CString text;
    m_editValue.GetWindowText(text);
    if (ValueTextAcceptable(text, m_bSigned)) {
        m_strValue = text;
    } else {
        RestoreParamText(m_editValue, last, caret);
    }
    m_bInValueChange = false;
}

// The field takes numbers up to F0 on every model; OK refuses one past the model's count of registers.
void CDRDlg::OnChangeNumber() {
    m_number.OnChange(m_editNumber, m_strNumber, kMaxNumber);
}

void CDRDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    m_number.OnOk(m_editNumber, m_strNumber);
    if (!CNumberField::NumberFree(m_editNumber, ParseBlockNumber(m_strNumber), m_nOldNumber, m_pPool,
                                  OperandKind::DataRegister))
        return;
    EndDialog(IDOK);
}

} // namespace fbd
