// The analog operand dialogs: Ai value and information, AQ mode, raw value and scaled text, V gain, offset
// and result; and their run functions.
#include "fbd/dialogs/AnalogDlgs.h"

#include "fbd/blocks/BlockText.h"

#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Blocks.h"

#include <algorithm>
#include <cstdlib>

namespace fbd {

namespace {

// The decimal value of a name's last two characters ("Ai05" gives 5); 0 when they are no digits.
int LastTwoDigits(const CString& strName) {
    if (strName.GetLength() < 2)
        return 0;
    const CString tail = strName.Right(2);
    if (tail[0] < '0' || tail[0] > '9' || tail[1] < '0' || tail[1] > '9')
        return 0;
    return std::atoi(tail);
}

} // namespace

// ---- CAinputDlg -----------------------------------------------------------------------------------------

CString CAinputDlg::InfoText(int n) {
    CString s = FormatResourceInts(kStrInfoRead, "Ai%.2d is read from DR%.2X", 2, n, n + 231);
    if (n > 4)
        s += "\r\n" + FormatResourceInts(kStrInfoKept, "Ai%.2d is also kept in DR%.2X", 2, n, n + 223);
    return s;
}

void CAinputDlg::DoDataExchange(CDataExchange* pDX) {
    COperandDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kValueEdit, m_editValue);
    DDX_Text(pDX, kInfo, m_strInfo);
}

void CAinputDlg::InitExtras() {
    m_editValue.m_behavior.SetMask("#.##");
    CString s;
    s.Format("%f", m_fValue);
    m_editValue.SetWindowText(s);
}

void CAinputDlg::NameChanged() {
    CString name;
    if (m_nSel >= 0 && m_nSel < m_combo.GetCount())
        m_combo.GetLBText(m_nSel, name);
    m_strInfo = name.IsEmpty() ? CString() : InfoText(LastTwoDigits(name));
}

bool CAinputDlg::CheckOk() {
    CString s;
    m_editValue.GetWindowText(s);
    m_fValue = (float)std::atof(s);
    return true;
}

// ---- CAQDlg ---------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAQDlg, COperandDlg)
ON_EN_CHANGE(CAQDlg::kValueEdit, OnChangeValue)
ON_CBN_SELCHANGE(CAQDlg::kModeCombo, OnSelChangeMode)
END_MESSAGE_MAP()

CAQDlg::CAQDlg(CWnd* pParent) : COperandDlg(IDD, 1004, kNameCombo, OperandKind::AnalogOutput, pParent) {}

int CAQDlg::ScaledValue(int nRaw) {
    if (nRaw <= 0)
        return 0;
    return (nRaw * 2000 + 4095) / 8190;
}

int CAQDlg::RawValue(int nScaled, int nMode) {
    const int hi = nMode == 1 || nMode == 3 ? 2047 : 4095;
    const long long raw = ((long long)std::clamp(nScaled, 0, 1000) * 4095 + 500) / 1000;
    return (int)std::min<long long>(raw, hi);
}

int CAQDlg::RawValueOf(int nStoredRaw, int nScaled, int nMode) {
    const int hi = nMode == 1 || nMode == 3 ? 2047 : 4095;
    if (nStoredRaw >= 0 && nStoredRaw <= hi && ScaledValue(nStoredRaw) == nScaled)
        return nStoredRaw;
    return RawValue(nScaled, nMode);
}

CString CAQDlg::ScaledText(int nRaw) {
    CString digits;
    digits.Format("%.4d", ScaledValue(nRaw));
    return digits.Left(2) + "." + digits.Mid(2);
}

CString CAQDlg::InfoText(int nMode, int n, int nRaw) {
    CString s = nMode >= 0 && nMode <= 3 ? ResourceText(kStrModeFirst + (UINT)nMode) : CString();
    CString reg;
    reg.Format("   DR%.2X", 0xD3 + n);
    return s + reg + ResourceText(kStrValueSep) + ScaledText(nRaw);
}

bool CAQDlg::ValueAcceptable(const CString& strText, int nMode) {
    for (int i = 0; i < strText.GetLength(); ++i)
        if (strText[i] < '0' || strText[i] > '9')
            return false;
    const long v = std::atol(strText);
    const long hi = nMode == 0 || nMode == 2 ? 4095 : 2047;
    return v >= 0 && v <= hi;
}

int CAQDlg::OperandNumber(const CString& strName) {
    const int n = LastTwoDigits(strName);
    return n >= 1 && n <= kAqOperands ? n : 0;
}

void CAQDlg::DoDataExchange(CDataExchange* pDX) {
    COperandDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kModeCombo, m_comboMode);
    DDX_Control(pDX, kValueEdit, m_editValue);
    DDX_Text(pDX, kValueEdit, m_strValue);
    DDX_Text(pDX, kInfo, m_strInfo);
}

void CAQDlg::SetValueQuietly(const CString& strText) {
    m_bBusy = true;
    m_editValue.SetWindowText(strText);
    m_strValue = strText;
    m_bBusy = false;
}

void CAQDlg::InitExtras() {
    m_bBusy = true;
    m_editValue.m_behavior.SetMask("####");
    m_bBusy = false;
}

void CAQDlg::NameChanged() {
    CString name;
    if (m_nSel >= 0 && m_nSel < m_combo.GetCount())
        m_combo.GetLBText(m_nSel, name);
    const int n = OperandNumber(name);
    int mode = n > 0 ? m_nModes[n - 1] : 0;
    if (mode < 0 || mode > 3)
        mode = 0;
    m_comboMode.SetCurSel(mode);
    CString value;
    value.Format("%.4d", m_nValue);
    SetValueQuietly(value);
    m_editValue.EnableWindow(m_bLockValue ? FALSE : TRUE);
    m_strInfo = InfoText(mode, n, n > 0 ? m_nValues[n - 1] : 0);
}

void CAQDlg::OnSelChangeMode() {
    if (m_bBusy)
        return;
    UpdateData(TRUE);
    const int mode = m_comboMode.GetCurSel();
    if ((mode == 1 || mode == 3) && std::atol(m_strValue) >= 2048)
        SetValueQuietly("2047");
    m_strInfo = InfoText(mode, OperandNumber(SelectedName()), std::atoi(m_strValue));
    UpdateData(FALSE);
}

// A raw value the mode does not allow gives the last accepted text back; the scaled text follows the value.
void CAQDlg::OnChangeValue() {
    if (m_bBusy || !m_editValue.GetSafeHwnd())
        return;
    m_bBusy = true;
    const CString last = m_strValue;
    CString text;
    m_editValue.GetWindowText(text);
    const int mode = m_comboMode.GetCurSel();
    if (ValueAcceptable(text, mode)) {
        m_strValue = text;
    } else {
        int caret = 0, end = 0;
        m_editValue.GetSel(caret, end);
        m_editValue.SetWindowText(last);
        const int at = std::max(0, std::min(caret - 1, last.GetLength()));
        m_editValue.SetSel(at, at);
    }
    m_strInfo = InfoText(mode, OperandNumber(SelectedName()), std::atoi(m_strValue));
    SetDlgItemText(kInfo, m_strInfo);
    m_bBusy = false;
}

bool CAQDlg::CheckOk() {
    CString text;
    m_editValue.GetWindowText(text);
    m_nValue = std::atoi(text);
    const int n = OperandNumber(SelectedName());
    if (n > 0) {
        m_nModes[n - 1] = std::max(0, m_comboMode.GetCurSel());
        m_nValues[n - 1] = m_nValue;
    }
    return true;
}

// ---- CVDlg ----------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CVDlg, COperandDlg)
ON_CBN_SELCHANGE(CVDlg::kNames, OnSelChangeName)
ON_EN_CHANGE(CVDlg::kOffset, OnChangeOffset)
ON_EN_CHANGE(CVDlg::kGain, OnChangeGain)
ON_EN_CHANGE(CVDlg::kValueEdit, OnChangeValue)
END_MESSAGE_MAP()

CVDlg::CVDlg(CWnd* pParent) : COperandDlg(IDD, 1093, kNames, OperandKind::AnalogValue, pParent) {}

bool CVDlg::OffsetAcceptable(const CString& s) {
    const int n = s.GetLength();
    if (n == 0)
        return true;
    if (n > 3)
        return false;
    const char c0 = s[0];
    if (!((c0 >= '1' && c0 <= '9') || c0 == '+' || c0 == '-'))
        return false;
    if (n == 2 && !(s[1] >= '0' && s[1] <= '9'))
        return false;
    if (n == 3 && !(s[1] >= '1' && s[1] <= '5' && s[2] >= '0' && s[2] <= '9'))
        return false;
    const long v = std::atol(s);
    return v >= -50 && v <= 50;
}

int CVDlg::OperandNumber(const CString& strName) {
    if (strName.GetLength() < 3)
        return 0;
    const CString digits = strName.Mid(1, 2);
    if (digits[0] < '0' || digits[0] > '9' || digits[1] < '0' || digits[1] > '9')
        return 0;
    const int n = std::atoi(digits);
    return n >= 1 && n <= kAnalogChannels ? n : 0;
}

void CVDlg::DoDataExchange(CDataExchange* pDX) {
    COperandDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kValueEdit, m_editValue);
    DDX_Text(pDX, kSource, m_strSource);
    DDX_Text(pDX, kGain, m_nGain);
    DDX_Text(pDX, kOffset, m_strOffset);
    DDX_Text(pDX, kResult, m_strResult);
}

void CVDlg::InitExtras() {
    m_editValue.m_behavior.SetMask("#.##");
    CString s;
    s.Format("%4.2f", m_fValue);
    m_editValue.SetWindowText(s);
}

void CVDlg::NameChanged() {
    m_bBusy = true;
    m_strName = SelectedName();
    m_strSource = "Ai" + m_strName.Right(2);
    const int n = OperandNumber(m_strName);
    if (m_pProgram != nullptr && n > 0) {
        const float value = m_pProgram->m_analogValues[n];
        const int gain = m_pProgram->m_analogGain[n - 1];
        const int offset = m_pProgram->m_analogOffset[n - 1];
        m_strResult.Format("%4.2f", (float)gain * value + (float)offset);
        m_fValue = value;
        CString s;
        s.Format("%4.2f", value);
        m_editValue.SetWindowText(s);
        m_nGain = gain;
        m_strOffset.Format("%s%d", m_pProgram->m_analogOffsetPos[n - 1] ? "+" : "-", std::abs(offset));
    }
    m_bBusy = false;
}

// The offset after a keystroke: a text its rules refuse gives the last accepted one back.
void CVDlg::OnChangeOffset() {
    if (m_bBusy)
        return;
    m_bBusy = true;
    CString text;
    GetDlgItemText(kOffset, text);
    if (OffsetAcceptable(text))
        m_strOffset = text;
    else
        SetDlgItemText(kOffset, m_strOffset);
    m_bBusy = false;
    ShowResult();
}

void CVDlg::OnChangeValue() {
    if (!m_bBusy)
        ShowResult();
}

// The result as the edits now read, worked as OK works the V value: offset + value x gain.
void CVDlg::ShowResult() {
    if (!m_editValue.GetSafeHwnd())
        return;
    CString value, gain, offset;
    m_editValue.GetWindowText(value);
    GetDlgItemText(kGain, gain);
    GetDlgItemText(kOffset, offset);
    m_strResult.Format("%4.2f", (float)std::atoi(offset) + (float)std::atof(value) * (float)std::atoi(gain));
    SetDlgItemText(kResult, m_strResult);
}

// The gain after a keystroke goes through the dialog's exchange: a text that is no integer (an empty one
// too) brings the exchange's "Please enter an integer." and, like a gain outside 0-999, gives the last gain
// back into the field.
void CVDlg::OnChangeGain() {
    if (m_bBusy)
        return;
    m_bBusy = true;
    const int kept = m_nGain;
    UpdateData(TRUE);
    if (m_nGain >= 1000 || m_nGain < 0)
        m_nGain = kept;
    UpdateData(FALSE);
    m_bBusy = false;
    ShowResult();
}

bool CVDlg::CheckOk() {
    m_bBusy = true;
    const BOOL ok = UpdateData(TRUE);
    m_bBusy = false;
    if (!ok)
        return false;
    m_editValue.GetWindowText(m_strValueText);
    m_fValue = (float)std::atof(m_strValueText);
    const int n = OperandNumber(SelectedName());
    if (m_pProgram != nullptr && n > 0) {
        const int offset = std::atoi(m_strOffset);
        m_pProgram->m_analogValues[n] = m_fValue;
        m_pProgram->SetAnalogSettings(n, m_nGain, offset, m_strOffset.Left(1) == "-" ? 0 : 1);
        m_pProgram->m_vValues[n] = (float)offset + m_fValue * (float)m_nGain;
    }
    return true;
}

// ---- run functions --------------------------------------------------------------------------------------

namespace {

void Preset(COperandDlg& dlg, const CItemBase& block, const BlockDialogContext& ctx) {
    dlg.m_strText = block.m_strLabel;
    dlg.m_strName = block.m_strSymbol;
    dlg.m_pModel = ctx.pModel;
    dlg.m_pPool = ctx.pPool;
    dlg.m_bEnableCombo = ctx.bEditable;
}

// The number a symbol names after its prefix ("Ai03" after "Ai" gives 3), within 1..nMax; 0 otherwise.
int NumberAfter(const CString& strSymbol, int nPrefix, int nMax) {
    const CString digits = strSymbol.Mid(nPrefix);
    if (digits.GetLength() != 2 || digits[0] < '0' || digits[0] > '9' || digits[1] < '0' || digits[1] > '9')
        return 0;
    const int n = std::atoi(digits);
    return n >= 1 && n <= nMax ? n : 0;
}

} // namespace

INT_PTR RunAnalogInputDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    CAinput* ai = dynamic_cast<CAinput*>(&block);
    if (ai == nullptr)
        return IDCANCEL;
    CAinputDlg dlg;
    Preset(dlg, block, ctx);
    // The value shown is the edited program's, by the number the block's name carries.
    const int n = NumberAfter(block.m_strSymbol, 2, kValueTableSize - 1);
    if (ctx.pProgram != nullptr && n > 0)
        dlg.m_fValue = ctx.pProgram->m_analogValues[n];
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    block.m_strLabel = dlg.m_strText;
    ai->m_fValue = dlg.m_fValue;
    const int pos = dlg.IndexOfName(dlg.m_strName);
    if (ctx.pProgram != nullptr && pos >= 0 && pos + 1 < kValueTableSize)
        ctx.pProgram->m_analogValues[pos + 1] = dlg.m_fValue;
    result.strName = dlg.m_strName;
    return r;
}

INT_PTR RunAnalogValueDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    CV* v = dynamic_cast<CV*>(&block);
    if (v == nullptr)
        return IDCANCEL;
    CVDlg dlg;
    Preset(dlg, block, ctx);
    dlg.m_pProgram = ctx.pProgram;
    const int n = NumberAfter(block.m_strSymbol, 1, kAnalogChannels);
    if (ctx.pProgram != nullptr && n > 0) {
        const float value = ctx.pProgram->m_analogValues[n];
        dlg.m_fValue = value;
        dlg.m_strResult.Format("%4.2f", (float)ctx.pProgram->m_analogGain[n - 1] * value +
                                            (float)ctx.pProgram->m_analogOffset[n - 1]);
    }
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    block.m_strLabel = dlg.m_strText;
    const float value = (float)std::atof(dlg.m_strValueText);
    const int pos = dlg.IndexOfName(dlg.m_strName);
    if (ctx.pProgram != nullptr && pos >= 0 && pos + 1 < kValueTableSize)
        ctx.pProgram->m_analogValues[pos + 1] = value;
    v->m_fValue = (float)std::atoi(dlg.m_strOffset) + value * (float)dlg.m_nGain;
    // The analog input the V value is made from takes the value too, when the program has its block.
    if (ctx.pProgram != nullptr) {
        const CString source = "Ai" + dlg.m_strName.Mid(1, 2);
        for (CItemBase* p : ctx.pProgram->m_blockList.m_blocks) {
            if (p != nullptr && p->m_strSymbol == source) {
                if (CAinput* ai = dynamic_cast<CAinput*>(p))
                    ai->m_fValue = value;
                break;
            }
        }
    }
    result.strName = dlg.m_strName;
    return r;
}

INT_PTR RunAnalogOutputDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    CAQ* aq = dynamic_cast<CAQ*>(&block);
    if (aq == nullptr)
        return IDCANCEL;
    CAQDlg dlg;
    Preset(dlg, block, ctx);
    const int n = NumberAfter(block.m_strSymbol, 2, kAqOperands);
    // The modes are the program's, and so are the raw values typed this session. A raw value that does not
    // give its block's output value (none typed since the project was opened, or the block changed otherwise:
    // a Read, the Key Pad) gives way to one worked back from the block, so the dialog opens on what the
    // project holds and OK alone changes nothing.
    if (ctx.pProgram != nullptr) {
        std::copy_n(ctx.pProgram->m_aqModes, kAqOperands, dlg.m_nModes);
        std::copy_n(ctx.pProgram->m_aqRawValues, kAqOperands, dlg.m_nValues);
        for (const CItemBase* p : ctx.pProgram->m_blockList.m_blocks)
            if (const CAQ* other = dynamic_cast<const CAQ*>(p))
                if (const int k = NumberAfter(other->m_strSymbol, 2, kAqOperands); k > 0)
                    dlg.m_nValues[k - 1] = CAQDlg::RawValueOf(dlg.m_nValues[k - 1], other->m_nParam,
                                                              dlg.m_nModes[k - 1]);
    }
    dlg.m_nValue = n > 0 ? CAQDlg::RawValueOf(dlg.m_nValues[n - 1], aq->m_nParam, dlg.m_nModes[n - 1])
                         : CAQDlg::RawValue(aq->m_nParam, 0);
    if (n > 0)
        dlg.m_nValues[n - 1] = dlg.m_nValue;
    dlg.m_bLockValue = ctx.PinConnected(1) ? TRUE : FALSE;
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    block.m_strLabel = dlg.m_strText;
    aq->m_nParam = CAQDlg::ScaledValue(dlg.m_nValue);
    if (ctx.pProgram != nullptr) {
        std::copy_n(dlg.m_nModes, kAqOperands, ctx.pProgram->m_aqModes);
        std::copy_n(dlg.m_nValues, kAqOperands, ctx.pProgram->m_aqRawValues);
    }
    result.strName = dlg.m_strName;
    return r;
}

} // namespace fbd
