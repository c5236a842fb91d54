// The AS, MD, MX and PID dialogs: parameters' keystroke rules, the number field, the OK check, and their run
// functions.
#include "fbd/dialogs/ValueBlockDlgs.h"

#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/BlockProps.h"
#include "fbd/dialogs/OperandDlgs.h"

#include <algorithm>
#include <cstdlib>

namespace fbd {

namespace {

constexpr CValueBlockDlg::Param kArithParams[] = {{1400, true}, {1401, true}, {1402, true}};
constexpr CValueBlockDlg::Param kMxParams[] = {{1400, true}, {1401, true}, {1402, true}, {1022, true}};
constexpr CValueBlockDlg::Param kPidParams[] = {{1009, true},  {1010, true},  {1011, false},
                                                {1012, false}, {1013, false}, {1014, false}};

} // namespace

BEGIN_MESSAGE_MAP(CValueBlockDlg, CDialog)
ON_EN_CHANGE(CValueBlockDlg::kNumberEdit, OnChangeNumber)
ON_CONTROL_RANGE(EN_CHANGE, 1009, 1014, OnChangeParam)
ON_CONTROL_RANGE(EN_CHANGE, 1400, 1402, OnChangeParam)
ON_CONTROL_RANGE(EN_CHANGE, 1022, 1022, OnChangeParam)
END_MESSAGE_MAP()

CValueBlockDlg::CValueBlockDlg(UINT nIDD, OperandKind kind, int nMaxNumber, std::span<const Param> params,
                               bool bOption, CWnd* pParent)
    : CDialog(nIDD, pParent), m_kind(kind), m_nMaxNumber(nMaxNumber), m_params(params), m_bOption(bOption) {}

bool CValueBlockDlg::ParamTextAcceptable(const CString& s, bool bSigned) {
    if (s.GetLength() > (bSigned ? 6 : 5))
        return false;
    for (int i = 0; i < s.GetLength(); ++i)
        if (!(s[i] >= '0' && s[i] <= '9') && !(bSigned && i == 0 && s[i] == '-'))
            return false;
    const long v = std::atol(s);
    return bSigned ? v >= -32768 && v <= 32767 : v >= 1 && v <= 32767;
}

int CValueBlockDlg::IndexOf(int nId) const {
    for (size_t i = 0; i < m_params.size(); ++i)
        if (m_params[i].id == nId)
            return (int)i;
    return -1;
}

void CValueBlockDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kNumberEdit, m_editNumber);
    for (size_t i = 0; i < m_params.size(); ++i)
        DDX_Control(pDX, m_params[i].id, m_editParams[i]);
    if (m_bOption)
        DDX_Control(pDX, kOptionCombo, m_comboOption);
    DDX_Text(pDX, kLabelEdit, m_strText);
    DDX_Text(pDX, kCurrent, m_nCurValue);
    DDX_Text(pDX, kNumberEdit, m_strNumber);
    for (size_t i = 0; i < m_params.size(); ++i)
        DDX_Text(pDX, m_params[i].id, m_strValues[i]);
}

BOOL CValueBlockDlg::OnInitDialog() {
    m_bInParamChange = true; // the first exchange writes the members' own texts
    CDialog::OnInitDialog();
    m_bInParamChange = false;
    m_nOldNumber = std::max(0, ParseBlockNumber(m_strNumber));
    for (size_t i = 0; i < m_params.size(); ++i)
        if (m_bLockValue[i])
            m_editParams[i].EnableWindow(FALSE);
    if (m_bOption)
        m_comboOption.SetCurSel(m_nOption);
    if (!m_bEditable) {
        for (size_t i = 0; i < m_params.size(); ++i)
            m_editParams[i].EnableWindow(FALSE);
        m_editNumber.EnableWindow(FALSE);
        if (m_bOption)
            m_comboOption.EnableWindow(FALSE);
    }
    return TRUE;
}

// A parameter's text after a keystroke: kept when its rules accept it, else the last accepted text comes
// back selected from the caret the key left to its end, so the next key replaces that part.
void CValueBlockDlg::OnChangeParam(UINT nId) {
    const int i = IndexOf((int)nId);
    if (m_bInParamChange || i < 0 || !m_editParams[i].GetSafeHwnd())
        return;
    m_bInParamChange = true;
    int start = 0, caret = 0;
    m_editParams[i].GetSel(start, caret);
    CString text;
    m_editParams[i].GetWindowText(text);
    if (ParamTextAcceptable(text, m_params[(size_t)i].bSigned)) {
        m_strValues[i] = text;
    } else {
        RestoreParamText(m_editParams[i], m_strValues[i], caret);
    }
    m_bInParamChange = false;
}

// The field takes numbers up to the kind's limit (FA, or 1E for PID) on every model; OK refuses one past the
// model's count of the kind.
void CValueBlockDlg::OnChangeNumber() {
    m_number.OnChange(m_editNumber, m_strNumber, m_nMaxNumber);
}

CString CValueBlockDlg::DoubleUseText(int nNumber) const {
    CString s;
    s.Format("Timer %.2X double used!", nNumber);
    return s;
}

void CValueBlockDlg::OnOK() {
    m_bInParamChange = true;
    const BOOL ok = UpdateData(TRUE);
    m_bInParamChange = false;
    if (!ok)
        return;
    m_number.OnOk(m_editNumber, m_strNumber);
    const int n = ParseBlockNumber(m_strNumber);
    if (n != m_nOldNumber && m_pPool != nullptr) {
        // A number in use, or one the pool has no flag for, is refused.
        const OperandGroup& g = m_pPool->Group(m_kind);
        if (n < 1 || n > (int)g.m_used.size() || g.m_used[(size_t)n - 1] != 0) {
            AfxMessageBox(DoubleUseText(n), MB_OK);
            m_editNumber.SetFocus();
            m_editNumber.SetSel(0, -1);
            return;
        }
    }
    if (m_bOption)
        m_nOption = m_comboOption.GetCurSel();
    EndDialog(IDOK);
}

CASDlg::CASDlg(CWnd* pParent) : CValueBlockDlg(IDD, OperandKind::AddSub, 250, kArithParams, false, pParent) {}
CMDDlg::CMDDlg(CWnd* pParent) : CValueBlockDlg(IDD, OperandKind::MulDiv, 250, kArithParams, false, pParent) {}
CMXDlg::CMXDlg(CWnd* pParent) : CValueBlockDlg(IDD, OperandKind::Mx, 250, kMxParams, true, pParent) {}
CPIDDlg::CPIDDlg(CWnd* pParent) : CValueBlockDlg(IDD, OperandKind::Pid, 30, kPidParams, true, pParent) {}

CString CMXDlg::DoubleUseText(int nNumber) const {
    return "MX " + FormatResourceInts(kStrDoubleUsed, "%.2X double used!", 1, nNumber);
}

// ---- run functions --------------------------------------------------------------------------------------

namespace {

CString Decimal(int n) {
    CString s;
    s.Format("%d", n);
    return s;
}

// Presets the shared members and the parameter texts, runs the dialog; after IDOK gives the label, the
// current value (when editable), the parameter values and the number text back. Input pin k + 2 supplies
// parameter k of AS, MD and PID; MX's four values come from pins 4 to 7.
INT_PTR RunValueDialog(CValueBlockDlg& dlg, CItemBase& block, const BlockDialogContext& ctx,
                       BlockDialogResult& result, std::span<int* const> values, int* pCurValue, int* pOption,
                       int nFirstPin) {
    dlg.m_strText = block.m_strLabel;
    dlg.m_strNumber = ctx.strNumber;
    dlg.m_pPool = ctx.pPool;
    dlg.m_bEditable = ctx.bEditable;
    dlg.m_nCurValue = *pCurValue;
    if (pOption != nullptr)
        dlg.m_nOption = *pOption;
    for (size_t i = 0; i < values.size(); ++i) {
        dlg.m_strValues[i] = Decimal(*values[i]);
        dlg.m_bLockValue[i] = ctx.PinConnected(nFirstPin + (int)i) ? TRUE : FALSE;
    }
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    block.m_strLabel = dlg.m_strText;
    if (ctx.bEditable)
        *pCurValue = dlg.m_nCurValue;
    for (size_t i = 0; i < values.size(); ++i)
        *values[i] = std::atoi(dlg.m_strValues[i]);
    if (pOption != nullptr)
        *pOption = dlg.m_nOption;
    result.strNumber = dlg.m_strNumber;
    return r;
}

INT_PTR RunArith(CValueBlockDlg& dlg, CItemBase& block, const BlockDialogContext& ctx,
                 BlockDialogResult& result) {
    CArithBlock* b = dynamic_cast<CArithBlock*>(&block);
    if (b == nullptr)
        return IDCANCEL;
    int* const values[] = {&b->m_nPreValue1, &b->m_nPreValue2, &b->m_nPreValue3};
    return RunValueDialog(dlg, block, ctx, result, values, &b->m_nCurValue, nullptr, 2);
}

} // namespace

INT_PTR RunAsDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    CASDlg dlg;
    return RunArith(dlg, block, ctx, result);
}

INT_PTR RunMdDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    CMDDlg dlg;
    return RunArith(dlg, block, ctx, result);
}

INT_PTR RunPidDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    CPID* b = dynamic_cast<CPID*>(&block);
    if (b == nullptr)
        return IDCANCEL;
    CPIDDlg dlg;
    int* const values[] = {&b->m_nSV, &b->m_nPV, &b->m_nTs, &b->m_nKp, &b->m_nTi, &b->m_nTd};
    return RunValueDialog(dlg, block, ctx, result, values, &b->m_nCurValue, &b->m_nParam, 2);
}

INT_PTR RunMxDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    CMX* b = dynamic_cast<CMX*>(&block);
    if (b == nullptr)
        return IDCANCEL;
    CMXDlg dlg;
    int* const values[] = {&b->m_nPreset[0], &b->m_nPreset[1], &b->m_nPreset[2], &b->m_nPreset[3]};
    return RunValueDialog(dlg, block, ctx, result, values, &b->m_nCurValue, &b->m_nExtra2, 4);
}

} // namespace fbd
