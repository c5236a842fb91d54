// The counter dialog: the mode list with the 1 kHz entries when they may be chosen, the preset or the three
// compare values by mode, the number field and the OK check that the number is free.
#include "fbd/dialogs/CounterDlg.h"

#include "fbd/blocks/BlockText.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/dialogs/BlockProps.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace fbd {

namespace {

constexpr UINT kStrSpecialMode = 62324;
// Captions of the modes 0 to 7.
constexpr UINT kCounterModeCaptions[8] = {61453, 61454, 61455, 61456, 62100, 62101, 61553, 61552};

CString CounterEditText(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s;
}

} // namespace

BEGIN_MESSAGE_MAP(CCounterDlg, CDialog)
ON_CBN_SELCHANGE(CCounterDlg::kModeCombo, OnSelChangeMode)
ON_EN_CHANGE(CCounterDlg::kNumberEdit, OnChangeNumber)
END_MESSAGE_MAP()

CCounterDlg::CCounterDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CString CCounterDlg::PresetText(int nPreset, int nMode) {
    CString s;
    s.Format("%d", nPreset);
    if (nMode != 6 && s.GetLength() > 6)
        s = s.Left(6);
    while (s.GetLength() < 6)
        s = "0" + s;
    return s;
}

CString CCounterDlg::CmpTimeText(float fTime) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%4.2f", (double)fTime);
    CString s(buf);
    s.Trim();
    if (s.Find('.') == 1)
        s = "0" + s;
    return s;
}

void CCounterDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kNumberEdit, m_editNumber);
    DDX_Control(pDX, kPresetEdit, m_editPreset);
    DDX_Control(pDX, kCmpTimeEdit, m_editCmpTime);
    DDX_Control(pDX, kCmpValue1Edit, m_editCmpValue1);
    DDX_Control(pDX, kCmpValue2Edit, m_editCmpValue2);
    DDX_Control(pDX, kModeCombo, m_comboMode);
    DDX_Text(pDX, kCurrent, m_nCurrent);
    DDX_Text(pDX, kLabelEdit, m_strText);
    DDX_Text(pDX, kModeText, m_strModeText);
    DDX_Text(pDX, kNumberEdit, m_strNumber);
}

int CCounterDlg::Capacity() const {
    return m_pModel != nullptr ? m_pModel->m_nCounter : 255;
}

BOOL CCounterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nOldNumber = std::max(0, ParseBlockNumber(m_strNumber));
    m_comboMode.ResetContent();
    for (const char* s : {"0", "1", "2", "3", "4", "5", "6"})
        m_comboMode.AddString(s);
    const bool fastModes = (m_nModelCode & 0x08) == 0 && (m_nFastCounters < 2 || m_nMode >= 6);
    if (fastModes) {
        m_comboMode.AddString("7");
        m_comboMode.AddString("8");
    }
    // OK reads all four value fields whatever the mode: each starts with its member's value, so the fields
    // the mode leaves out (the preset in mode 7 and the special mode, the compare values in the other modes)
    // give back what the block has rather than 0 from an empty field. The mode then lays them out.
    m_editPreset.SetWindowText(PresetText(m_nPreset, m_nMode));
    m_editCmpTime.SetWindowText(CmpTimeText(m_fCmpTime));
    CString s;
    s.Format("%d", m_nCmpValue1);
    m_editCmpValue1.SetWindowText(s);
    s.Format("%d", m_nCmpValue2);
    m_editCmpValue2.SetWindowText(s);
    m_comboMode.SetCurSel(m_nMode == 8 ? 0 : m_nMode + 1);
    OnSelChangeMode();
    m_comboMode.EnableWindow(m_bEditable);
    if (m_nMode == 8)
        for (CWnd* p :
             {(CWnd*)&m_editPreset, (CWnd*)&m_editCmpTime, (CWnd*)&m_editCmpValue1, (CWnd*)&m_editCmpValue2})
            p->EnableWindow(FALSE);
    if (!m_bEditable)
        for (int id : {kCmpValue1Edit, kCmpValue2Edit, kPresetEdit, kCmpTimeEdit, kModeCombo, kNumberEdit})
            GetDlgItem(id)->EnableWindow(FALSE);
    return TRUE;
}

void CCounterDlg::OnSelChangeMode() {
    if (!UpdateData(TRUE))
        return;
    // A mode the list lacks (a 1 kHz mode on a model without them, from a file) selects no entry: the block
    // keeps its mode until the user picks one.
    if (const int sel = m_comboMode.GetCurSel(); sel >= 0)
        m_nMode = sel == 0 ? 8 : sel - 1;
    m_strModeText = m_nMode == 8 ? ResourceText(kStrSpecialMode)
                    : m_nMode >= 0 && m_nMode < (int)std::size(kCounterModeCaptions)
                        ? ResourceText(kCounterModeCaptions[m_nMode])
                        : CString();
    if (m_nMode == 7) {
        const struct {
            CWnd* p;
            BOOL linked;
        } rows[] = {{&m_editCmpTime, m_bValue1Linked},
                    {&m_editCmpValue1, m_bValue2Linked},
                    {&m_editCmpValue2, m_bValue3Linked}};
        for (const auto& r : rows) {
            r.p->ShowWindow(SW_SHOW);
            r.p->EnableWindow(!r.linked);
        }
        m_editPreset.EnableWindow(FALSE);
        for (int id : kPresetCaptions)
            if (CWnd* p = GetDlgItem(id))
                p->EnableWindow(FALSE);
        m_editCmpTime.SetWindowText(CmpTimeText(m_fCmpTime));
        CString s;
        s.Format("%d", m_nCmpValue1);
        m_editCmpValue1.SetWindowText(s);
        s.Format("%d", m_nCmpValue2);
        m_editCmpValue2.SetWindowText(s);
    } else if (m_nMode == 8) {
        for (CWnd* p :
             {(CWnd*)&m_editPreset, (CWnd*)&m_editCmpTime, (CWnd*)&m_editCmpValue1, (CWnd*)&m_editCmpValue2})
            p->EnableWindow(FALSE);
    } else {
        for (CWnd* p : {(CWnd*)&m_editCmpTime, (CWnd*)&m_editCmpValue1, (CWnd*)&m_editCmpValue2})
            p->ShowWindow(SW_HIDE);
        m_editPreset.EnableWindow(!m_bValue1Linked);
        m_editPreset.m_behavior.SetMask("######");
        m_editPreset.SetWindowText(PresetText(m_nPreset, m_nMode));
    }
    UpdateData(FALSE);
}

void CCounterDlg::OnChangeNumber() {
    m_number.OnChange(m_editNumber, m_strNumber, Capacity());
}

void CCounterDlg::OnOK() {
    m_nPreset = std::atoi(CounterEditText(m_editPreset));
    m_fCmpTime = (float)std::atof(CounterEditText(m_editCmpTime));
    m_nCmpValue1 = std::atoi(CounterEditText(m_editCmpValue1));
    m_nCmpValue2 = std::atoi(CounterEditText(m_editCmpValue2));
    if (!UpdateData(TRUE))
        return;
    m_number.OnOk(m_editNumber, m_strNumber);
    if (!CNumberField::NumberFree(m_editNumber, ParseBlockNumber(m_strNumber), m_nOldNumber, m_pPool,
                                  OperandKind::Counter))
        return;
    EndDialog(IDOK);
}

} // namespace fbd
