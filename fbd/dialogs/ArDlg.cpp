// The analog ramp dialog: labels and rows by mode, the keystroke rules of each parameter, the defaults a
// mode change puts back, the number field and the OK check.
#include "fbd/dialogs/ArDlg.h"

#include "fbd/blocks/BlockText.h"

#include "fbd/program/OperandPool.h"
#include "fbd/dialogs/BlockProps.h"

#include <algorithm>
#include <cstdlib>

namespace fbd {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits, a '-' first when allowed, at most nMax characters, a value within lo..hi.
bool IntegerText(const CString& s, bool bMinus, int nMax, long lo, long hi) {
    if (s.GetLength() > nMax)
        return false;
    for (int i = 0; i < s.GetLength(); ++i)
        if (!IsDigit(s[i]) && !(bMinus && i == 0 && s[i] == '-'))
            return false;
    const long v = std::atol(s);
    return v >= lo && v <= hi;
}

// The gain field's mask: "#.##", with as many whole places as the gain text needs (10.00, which the Key Pad
// and the relay hold, has two), so that the gain shows whole and OK gives it back as it was.
CString GainMaskFor(const CString& strGain) {
    int nWhole = strGain.Find('.');
    if (nWhole < 0)
        nWhole = strGain.GetLength();
    CString mask;
    for (int i = 0; i < std::max(1, nWhole); ++i)
        mask += '#';
    return mask + ".##";
}

} // namespace

BEGIN_MESSAGE_MAP(CARDlg, CDialog)
ON_CBN_SELCHANGE(CARDlg::kModeCombo, OnSelChangeMode)
ON_EN_CHANGE(CARDlg::kNumberEdit, OnChangeNumber)
ON_CONTROL_RANGE(EN_CHANGE, CARDlg::kLevel1, CARDlg::kOffset, OnChangeParam)
ON_CONTROL_RANGE(EN_CHANGE, CARDlg::kRampTime, CARDlg::kRampTime, OnChangeParam)
END_MESSAGE_MAP()

CARDlg::CARDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

bool CARDlg::ParamTextAcceptable(int nControl, const CString& s, int nMode) {
    const bool four = nMode == 1;
    switch (nControl) {
        case kLevel1:
        case kLevel2:
        case kMaxLevel:
            return four ? IntegerText(s, true, 6, 0, 32767) : IntegerText(s, true, 6, -10000, 20000);
        case kStartStop:
            return IntegerText(s, false, 5, 0, four ? 32767 : 20000);
        case kRate:
            return four ? IntegerText(s, false, 5, 0, 32767) : IntegerText(s, false, 5, 1, 10000);
        case kOffset:
            return IntegerText(s, true, 6, -10000, 10000);
        case kGain: {
            for (int i = 0; i < s.GetLength(); ++i) {
                const char c = s[i];
                if (c == '.') {
                    if (!(i == 1 || (i == 2 && s[1] != '.')))
                        return false;
                } else if (!IsDigit(c)) {
                    return false;
                } else if (i >= 4 && !(s.GetLength() > 2 && s[2] == '.' && i < 5)) {
                    return false;
                }
            }
            const double v = std::atof(s);
            return v >= 0 && v <= 10;
        }
        case kRampTime: {
            for (int i = 0; i < s.GetLength(); ++i) {
                const char c = s[i];
                if (c == '.') {
                    if (!(i == 1 || ((i == 2 || i == 3 || i == 4) && s[i - 1] != '.')))
                        return false;
                } else if (!IsDigit(c)) {
                    return false;
                } else if (i >= 4 && !(s.GetLength() > 4 && s[4] == '.' && i < 6)) {
                    return false;
                }
            }
            const double v = std::atof(s);
            if (v > 3276.7)
                return false;
            const int dot = s.Find('.');
            if (dot >= 0 && dot == s.GetLength() - 2 && v < 0.1)
                return false;
            return true;
        }
        default:
            return true;
    }
}

CString* CARDlg::ParamMember(int nId) {
    switch (nId) {
        case kLevel1:
            return &m_strLevel1;
        case kLevel2:
            return &m_strLevel2;
        case kMaxLevel:
            return &m_strMaxLevel;
        case kStartStop:
            return &m_strStartStop;
        case kRate:
            return &m_strRate;
        case kGain:
            return &m_strGain;
        case kOffset:
            return &m_strOffset;
        case kRampTime:
            return &m_strRampTime;
        default:
            return nullptr;
    }
}

void CARDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kNumberEdit, m_editNumber);
    DDX_Control(pDX, kGain, m_editGain);
    DDX_Control(pDX, kRampTime, m_editRampTime);
    DDX_Control(pDX, kOptionCombo, m_comboOption);
    DDX_CBIndex(pDX, kModeCombo, m_nMode);
    DDX_Text(pDX, kLabelEdit, m_strText);
    DDX_Text(pDX, kCurrent, m_nCurValue);
    DDX_Text(pDX, kNumberEdit, m_strNumber);
    for (int id : {kLevel1, kLevel2, kMaxLevel, kStartStop, kRate, kGain, kOffset, kRampTime})
        DDX_Text(pDX, id, *ParamMember(id));
}

void CARDlg::LayOutMode() {
    const CString level = ResourceText(62436);
    const bool two = m_nMode == 0;
    const CString texts[7] = {
        two ? level + "1:" : level + "0:",
        two ? level + "2:" : level + "1:",
        two ? ResourceText(62437) + ":" : level + "2:",
        two ? ResourceText(62438) + ":" : level + "3:",
        two ? ResourceText(62439) + ":" : ResourceText(62437) + ":",
        two ? ResourceText(62440) + ":" : ResourceText(62442) + ":",
        ResourceText(62441) + ":",
    };
    for (int i = 0; i < 7; ++i)
        SetDlgItemText(kLabels[i], texts[i]);
    if (CWnd* p = GetDlgItem(kLabels[6]))
        p->ShowWindow(two ? SW_SHOW : SW_HIDE);
    GetDlgItem(kOffset)->ShowWindow(two ? SW_SHOW : SW_HIDE);
    m_editGain.ShowWindow(two ? SW_SHOW : SW_HIDE);
    m_editRampTime.ShowWindow(two ? SW_HIDE : SW_SHOW);
}

BOOL CARDlg::OnInitDialog() {
    m_bInParamChange = true; // the first exchange writes the members' own texts
    CDialog::OnInitDialog();
    if (const CString mask = GainMaskFor(m_strGain); mask != "#.##") {
        m_editGain.m_behavior.SetMask(mask);
        m_editGain.SetWindowText(m_strGain);
    }
    m_bInParamChange = false;
    m_nOldNumber = std::max(0, ParseBlockNumber(m_strNumber));
    const int locked[7][2] = {{kLevel1, 0}, {kLevel2, 0},       {kMaxLevel, 0}, {kStartStop, 0},
                              {kRate, 0},   {kGain, kRampTime}, {kOffset, 0}};
    for (int i = 0; i < 7; ++i)
        if (m_bLock[i])
            for (int id : locked[i])
                if (id != 0)
                    GetDlgItem(id)->EnableWindow(FALSE);
    m_comboOption.SetCurSel(m_nOption);
    if (!m_bEditable)
        for (int id : {kGain, kRampTime, kStartStop, kRate, kOffset, kMaxLevel, kLevel2, kLevel1, kNumberEdit,
                       kOptionCombo})
            GetDlgItem(id)->EnableWindow(FALSE);
    LayOutMode();
    return TRUE;
}

void CARDlg::OnSelChangeMode() {
    if (!UpdateData(TRUE))
        return;
    LayOutMode();
    m_strLevel1 = m_strLevel2 = m_strMaxLevel = m_strStartStop = m_strOffset = "0";
    m_strGain = "0.00";
    const bool four = m_nMode == 1;
    m_strRate = four ? "1000" : "1";
    m_strRampTime = four ? "0010.0" : "0000.1";
    m_bInParamChange = true;
    m_editGain.m_behavior.SetMask("#.##");
    UpdateData(FALSE);
    m_bInParamChange = false;
}

// A parameter's text after a keystroke: kept when its rules accept it, else the last accepted text comes
// back selected from the caret the key left to its end, so the next key replaces that part.
void CARDlg::OnChangeParam(UINT nId) {
    CString* pMember = ParamMember((int)nId);
    CEdit* pEdit = static_cast<CEdit*>(GetDlgItem((int)nId));
    if (m_bInParamChange || pMember == nullptr || pEdit == nullptr)
        return;
    m_bInParamChange = true;
    int start = 0, caret = 0;
    pEdit->GetSel(start, caret);
    CString text;
    pEdit->GetWindowText(text);
    if (ParamTextAcceptable((int)nId, text, m_nMode)) {
        *pMember = text;
    } else {
        RestoreParamText(*pEdit, *pMember, caret);
    }
    m_bInParamChange = false;
}

// The field takes numbers up to 1E on every model; OK refuses one past the model's count of ramps.
void CARDlg::OnChangeNumber() {
    m_number.OnChange(m_editNumber, m_strNumber, kMaxNumber);
}

void CARDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    m_number.OnOk(m_editNumber, m_strNumber);
    if (!CNumberField::NumberFree(m_editNumber, ParseBlockNumber(m_strNumber), m_nOldNumber, m_pPool,
                                  OperandKind::Ar))
        return;
    m_nOption = m_comboOption.GetCurSel();
    EndDialog(IDOK);
}

} // namespace fbd
