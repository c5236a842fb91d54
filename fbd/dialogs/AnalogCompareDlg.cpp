// The analog comparator dialog: the mode decides whether the Ay row is there and which values may be
// typed; a linked value stays disabled in every mode.
#include "fbd/dialogs/AnalogCompareDlg.h"

#include "fbd/blocks/BlockText.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/dialogs/BlockProps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace fbd {

namespace {

// Captions of the modes 0 to 7.
constexpr UINT kModeCaptions[8] = {61459, 61460, 61461, 61462, 61463, 61464, 61465, 62358};

CString EditText(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s;
}

bool HasAyRow(int nMode) {
    return nMode == 0 || nMode == 1 || nMode == 2 || nMode == 5;
}

} // namespace

BEGIN_MESSAGE_MAP(CAnalogCompareDlg, CDialog)
ON_CBN_SELCHANGE(CAnalogCompareDlg::kModeCombo, OnSelChangeMode)
ON_EN_CHANGE(CAnalogCompareDlg::kNumberEdit, OnChangeNumber)
END_MESSAGE_MAP()

CAnalogCompareDlg::CAnalogCompareDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CString CAnalogCompareDlg::ValueText(float fValue) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%4.2f", (double)fValue + 0.0001);
    CString s(buf);
    s.Trim();
    const int dot = s.Find('.');
    if (dot == 0 || dot == 1)
        s = "0" + s;
    return s;
}

int CAnalogCompareDlg::ModeOfEntry(int nEntry) {
    if (nEntry <= 0)
        return 5;
    return nEntry <= 5 ? nEntry - 1 : nEntry;
}

int CAnalogCompareDlg::EntryOfMode(int nMode) {
    if (nMode == 5)
        return 0;
    return nMode < 5 ? nMode + 1 : nMode;
}

void CAnalogCompareDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kNumberEdit, m_editNumber);
    DDX_Control(pDX, kAxEdit, m_editAx);
    DDX_Control(pDX, kAyEdit, m_editAy);
    DDX_Control(pDX, kRefEdit, m_editRef);
    DDX_Control(pDX, kParamEdit, m_editParam);
    DDX_Control(pDX, kModeCombo, m_comboMode);
    DDX_Text(pDX, kAxShown, m_fDisplayAx);
    DDX_Text(pDX, kAyShown, m_fDisplayAy);
    DDX_Text(pDX, kModeText, m_strModeText);
    DDX_Text(pDX, kLabelEdit, m_strText);
    DDX_Text(pDX, kNumberEdit, m_strNumber);
}

int CAnalogCompareDlg::Capacity() const {
    return m_pModel != nullptr ? m_pModel->m_nComparator : 255;
}

BOOL CAnalogCompareDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_comboMode.ResetContent();
    const int entries = m_bUseTyp2 ? 6 : 8;
    for (int i = 0; i < entries; ++i) {
        CString s;
        s.Format("%d", i);
        m_comboMode.AddString(s);
    }
    m_nOldNumber = std::max(0, ParseBlockNumber(m_strNumber));
    CString s;
    s.Format("%d", m_nParam);
    m_editParam.SetWindowText(s);
    m_editRef.SetWindowText(ValueText(m_fRef));
    m_editAx.SetWindowText(ValueText(m_fAx));
    m_editAy.SetWindowText(ValueText(m_fAy));
    m_comboMode.SetCurSel(EntryOfMode(m_nMode));
    OnSelChangeMode();
    m_comboMode.EnableWindow(m_bEditable);
    if (!m_bEditable)
        for (int id : {kNumberEdit, kAxEdit, kAyEdit, kRefEdit, kParamEdit, kModeCombo})
            GetDlgItem(id)->EnableWindow(FALSE);
    if (m_bUseTyp2) {
        m_editAx.EnableWindow(FALSE);
        m_editAy.EnableWindow(FALSE);
    }
    return TRUE;
}

void CAnalogCompareDlg::LayOutMode() {
    const bool ay = HasAyRow(m_nMode);
    for (int id : {kAyShown, kAyCaption, kAyEdit, kAyShownCaption})
        if (CWnd* p = GetDlgItem(id))
            p->ShowWindow(ay ? SW_SHOW : SW_HIDE);
    m_editAx.EnableWindow(m_nMode != 5);
    m_editAy.EnableWindow(ay && m_nMode != 5);
    m_editRef.EnableWindow(m_nMode != 5);
    if (m_bRefLinked)
        m_editRef.EnableWindow(FALSE);
    if (m_bAxLinked)
        m_editAx.EnableWindow(FALSE);
    if (m_bAyLinked)
        m_editAy.EnableWindow(FALSE);
}

void CAnalogCompareDlg::OnSelChangeMode() {
    if (!UpdateData(TRUE))
        return;
    // A mode the list lacks (6 or 7 of a comparator under the second capacity file's six entries) selects no
    // entry: the block keeps its mode until the user picks one.
    if (const int sel = m_comboMode.GetCurSel(); sel >= 0)
        m_nMode = ModeOfEntry(sel);
    m_strModeText = m_nMode >= 0 && m_nMode < (int)std::size(kModeCaptions)
                        ? ResourceText(kModeCaptions[m_nMode])
                        : CString();
    LayOutMode();
    UpdateData(FALSE);
}

void CAnalogCompareDlg::OnChangeNumber() {
    m_number.OnChange(m_editNumber, m_strNumber, Capacity());
}

void CAnalogCompareDlg::OnOK() {
    m_nParam = std::atoi(EditText(m_editParam));
    m_fRef = (float)std::atof(EditText(m_editRef));
    m_fAx = (float)std::atof(EditText(m_editAx));
    m_fAy = (float)std::atof(EditText(m_editAy));
    if (!UpdateData(TRUE))
        return;
    m_number.OnOk(m_editNumber, m_strNumber);
    if (!CNumberField::NumberFree(m_editNumber, ParseBlockNumber(m_strNumber), m_nOldNumber, m_pPool,
                                  OperandKind::Comparator))
        return;
    EndDialog(IDOK);
}

} // namespace fbd
