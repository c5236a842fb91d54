// The timer dialog: the mode list (special mode first), the time values in the masks of their bases, the
// number field that only ever holds an acceptable number, and the OK check that the number is free.
#include "fbd/dialogs/TimerDlg.h"

#include "fbd/blocks/BlockText.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/dialogs/BlockProps.h"
#include "common/dialogs/ResourceFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fbd {

namespace {

constexpr UINT kTimerStrSpecialMode = 62324;
constexpr UINT kTimerStrDoubleUsed = 62380; // "%.2X double used!"
constexpr UINT kStrTimerOverRange = 62158;
// Captions of the modes 0 to 6.
constexpr UINT kTimerModeCaptions[7] = {61566, 61447, 61448, 61449, 61450, 61451, 61452};

} // namespace

BEGIN_MESSAGE_MAP(CTimerDlg, CDialog)
ON_CBN_SELCHANGE(CTimerDlg::kModeCombo, OnSelChangeMode)
ON_CBN_SELCHANGE(CTimerDlg::kBase1Combo, OnSelChangeBase1)
ON_CBN_SELCHANGE(CTimerDlg::kBase2Combo, OnSelChangeBase2)
ON_EN_CHANGE(CTimerDlg::kValue1Edit, OnChangeValue1)
ON_EN_CHANGE(CTimerDlg::kValue2Edit, OnChangeValue2)
ON_EN_CHANGE(CTimerDlg::kNumberEdit, OnChangeNumber)
END_MESSAGE_MAP()

CTimerDlg::CTimerDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

const char* CTimerDlg::BaseMask(int nBase) {
    switch (nBase) {
        case 0:
            return "##.##";
        case 1:
            return "###.#";
        default:
            return "####";
    }
}

int CTimerDlg::BaseDecimals(int nBase) {
    return nBase == 0 ? 2 : nBase == 1 ? 1 : 0;
}

CString CTimerDlg::FormatFixed(float fValue, int nWhole, int nDecimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%4.2f", (double)fValue);
    CString s(buf);
    s.Trim();
    const int dot = s.Find('.');
    CString whole = dot >= 0 ? s.Left(dot) : s;
    CString decimals = dot >= 0 ? s.Mid(dot + 1) : CString();
    while (whole.GetLength() < nWhole)
        whole = "0" + whole;
    if (nDecimals <= 0)
        return whole;
    if (decimals.GetLength() > nDecimals)
        decimals = decimals.Left(nDecimals);
    while (decimals.GetLength() < nDecimals)
        decimals += "0";
    return whole + "." + decimals;
}

CString CTimerDlg::ConvertTimeValue(float fValue, int nOldBase, int nNewBase) {
    const int shift = BaseDecimals(nOldBase) - BaseDecimals(nNewBase);
    const float v = (float)((double)fValue * std::pow(10.0, shift));
    switch (nNewBase) {
        case 0:
            return FormatFixed(v, 2, 2);
        case 1:
            return FormatFixed(v, 3, 1);
        default:
            return FormatFixed(v, 4, 0);
    }
}

void CTimerDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kNumberEdit, m_editNumber);
    DDX_Control(pDX, kValue1Edit, m_editValue1);
    DDX_Control(pDX, kValue2Edit, m_editValue2);
    DDX_Control(pDX, kModeCombo, m_comboMode);
    DDX_Control(pDX, kBase1Combo, m_comboBase1);
    DDX_Control(pDX, kBase2Combo, m_comboBase2);
    DDX_Text(pDX, kCurrent1, m_fCurrent1);
    DDX_Text(pDX, kCurrent2, m_fCurrent2);
    DDX_Text(pDX, kModeText, m_strModeText);
    DDX_Text(pDX, kLabelEdit, m_strText);
    DDX_Text(pDX, kNumberEdit, m_strNumber);
}

BOOL CTimerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_fEditValue1 = m_fValue1;
    m_fEditValue2 = m_fValue2;
    m_nEditBase1 = m_nBase1;
    m_nEditBase2 = m_nBase2;
    m_nOldNumber = std::max(0, ParseBlockNumber(m_strNumber));
    m_comboBase1.SetCurSel(m_nBase1);
    m_comboBase2.SetCurSel(m_nBase2);
    m_comboMode.SetCurSel(m_nMode == 7 ? 0 : m_nMode + 1);

    // The value texts are written in the bases they are in: no conversion on opening.
    OnSelChangeMode();
    OnSelChangeBase1();
    OnSelChangeBase2();

    m_comboMode.EnableWindow(m_bEditable);
    if (m_bValue1Linked)
        m_editValue1.EnableWindow(FALSE);
    if (m_bValue2Linked)
        m_editValue2.EnableWindow(FALSE);
    if (m_nMode == 7) {
        m_comboBase1.EnableWindow(FALSE);
        m_editValue1.EnableWindow(FALSE);
    }
    if (!m_bEditable)
        for (int id : {kNumberEdit, kModeCombo, kBase1Combo, kBase2Combo, kValue1Edit, kValue2Edit})
            GetDlgItem(id)->EnableWindow(FALSE);
    return TRUE;
}

void CTimerDlg::OnSelChangeMode() {
    if (!UpdateData(TRUE))
        return;
    const int sel = m_comboMode.GetCurSel();
    m_nMode = sel <= 0 ? 7 : sel - 1;
    const bool two = m_nMode == 6;
    for (int id : {kBase2Combo, kCurrent2, kValue2Edit, kValue2Caption, kCurrent2Caption, kUnit2a, kUnit2b})
        if (CWnd* p = GetDlgItem(id))
            p->ShowWindow(two ? SW_SHOW : SW_HIDE);
    m_comboBase1.EnableWindow(TRUE);
    m_editValue1.EnableWindow(!m_bValue1Linked);
    if (m_nMode == 7) {
        m_strModeText = ResourceText(kTimerStrSpecialMode);
        const int nBase = std::max(0, m_comboBase1.GetCurSel());
        const CString text = ConvertTimeValue(m_fEditValue1, m_nEditBase1, nBase);
        m_nEditBase1 = nBase;
        m_editValue1.m_behavior.SetMask(BaseMask(nBase));
        m_editValue1.SetWindowText(text);
        m_comboBase1.EnableWindow(FALSE);
        m_editValue1.EnableWindow(FALSE);
    } else {
        m_strModeText = ResourceText(kTimerModeCaptions[m_nMode]);
    }
    UpdateData(FALSE);
}

void CTimerDlg::ChangeBase(int nCombo, int nEdit, int nUnitA, int nUnitB, int& nBase, float fValue) {
    CComboBox& combo = nCombo == kBase1Combo ? m_comboBase1 : m_comboBase2;
    fbd::CMaskedEdit& edit = nEdit == kValue1Edit ? m_editValue1 : m_editValue2;
    const int nNew = std::max(0, combo.GetCurSel());
    const char* unit = nNew == 3 ? "Min" : "Sec";
    SetDlgItemText(nUnitA, unit);
    SetDlgItemText(nUnitB, unit);
    const CString text = ConvertTimeValue(fValue, nBase, nNew);
    nBase = nNew;
    edit.m_behavior.SetMask(BaseMask(nNew));
    edit.SetWindowText(text);
    // The fields are written back from the members: the label typed so far is taken into its member first
    // (the number field keeps its member up to date on every keystroke), so a base change loses nothing.
    GetDlgItemText(kLabelEdit, m_strText);
    UpdateData(FALSE);
}

void CTimerDlg::OnSelChangeBase1() {
    ChangeBase(kBase1Combo, kValue1Edit, kUnit1a, kUnit1b, m_nEditBase1, m_fEditValue1);
}

void CTimerDlg::OnSelChangeBase2() {
    ChangeBase(kBase2Combo, kValue2Edit, kUnit2a, kUnit2b, m_nEditBase2, m_fEditValue2);
}

void CTimerDlg::OnChangeValue1() {
    CString s;
    m_editValue1.GetWindowText(s);
    m_fEditValue1 = (float)std::atof(s);
}

void CTimerDlg::OnChangeValue2() {
    CString s;
    m_editValue2.GetWindowText(s);
    m_fEditValue2 = (float)std::atof(s);
}

int CTimerDlg::Capacity() const {
    return m_pModel != nullptr ? m_pModel->m_nTimer : 255;
}

void CTimerDlg::OnChangeNumber() {
    m_number.OnChange(m_editNumber, m_strNumber, Capacity());
}

bool CTimerDlg::NumberUsed(int n) const {
    if (m_nOldMode >= 0 && n == m_nOldNumber)
        return false;
    if (m_nOldMode == 6 && n == m_nSecondNumber)
        return false;
    if (m_pPool == nullptr)
        return false;
    const OperandGroup& g = m_pPool->Group(OperandKind::Timer);
    // A number the pool has no flag for counts as used: it cannot be taken.
    if (n < 1 || n > (int)g.m_used.size())
        return true;
    return g.m_used[(size_t)n - 1] != 0;
}

void CTimerDlg::OnOK() {
    m_fValue1 = m_fEditValue1;
    m_fValue2 = m_fEditValue2;
    m_nBase1 = m_nEditBase1;
    m_nBase2 = m_nEditBase2;
    if (!UpdateData(TRUE))
        return;
    m_number.OnOk(m_editNumber, m_strNumber);
    const int n = ParseBlockNumber(m_strNumber);
    if (n == m_nOldNumber && m_nMode == m_nOldMode) {
        EndDialog(IDOK);
        return;
    }
    auto refuse = [&](const CString& strMessage) {
        AfxMessageBox(strMessage, MB_OK);
        m_editNumber.SetFocus();
        m_editNumber.SetSel(0, -1);
    };
    if (NumberUsed(n)) {
        refuse("T " + FormatResourceInts(kTimerStrDoubleUsed, "%.2X double used!", 1, n));
        return;
    }
    if (m_nMode == 6) {
        const int need = m_nOldMode < 0 ? 2 : 1;
        const int nFree = m_pPool != nullptr ? m_pPool->FreeCount(OperandKind::Timer) : need;
        if (nFree < need) {
            refuse(ResourceText(kStrTimerOverRange));
            return;
        }
    }
    EndDialog(IDOK);
}

} // namespace fbd
