// The PWM page.
#include "lad/dialogs/blocktable/PwmPage.h"

#include "lad/dialogs/blocktable/OperandIndex.h"
#include "lad/dialogs/blocktable/PageOperands.h"
#include "lad/program/LadBrand.h"

#include "common/HexDigits.h"
#include "common/dialogs/OperandEdit.h"

#include <algorithm>
#include <string>

namespace lad {

namespace {

constexpr int kMode = 1019, kModeRange = 1043, kModeText = 1020, kOutput = 1232, kStep = 1025, kStepLabel = 1021;
constexpr int kLabelT = 1038, kLabelSmallT = 1039, kUnits[4] = {1027, 1028, 1040, 1041};
constexpr int kSource[2] = {1026, 1037}, kConst[2] = {1009, 1036}, kNumber[2] = {1003, 1007};
// Bit inputs of weights 1, 2, 4: letter combo, number edit, first entry byte.
constexpr int kInputCombo[3] = {1067, 1065, 1063}, kInputNo[3] = {1068, 1066, 1064}, kInputByte[3] = {50, 52, 54};
constexpr int kInputLabels[2] = {1062, 1215};
constexpr int kElapsed = 1008, kLive = 1035, kLiveStep = 1045, kHint = 1211;
constexpr UINT kStrMode1 = 61657, kStrMode2 = 61658, kStrHint = 61649;

// The ten-thousands digit goes as a plain byte and the rest as two BCD bytes; ShowOperand reads
// them back nibble by nibble, so 12345 shows as 1, 23, 45.
void WriteConstant(EntryBytes& e, int nAt, int nValue) {
    e.Set(nAt, (BYTE)(nValue / 10000 % 10));
    e.Set(nAt + 1, ToBcd(nValue / 100 % 100));
    e.Set(nAt + 2, ToBcd(nValue % 100));
}

} // namespace

CBlockPageP::CBlockPageP() : CBlockPage(IDD, kKindP) { m_bHasTable = true; }

long long CBlockPageP::FieldValue(const CString& strText) { return FiveDigitValue(strText); }

BOOL CBlockPageP::OnInitDialog() {
    CBlockPage::OnInitDialog();
    m_cbPeriod.m_nSlot = 1;
    m_cbWidth.m_nSlot = 2;
    m_edPeriod.m_behavior.SetMask("#####");
    m_edWidth.m_behavior.SetMask("#####");
    // A basic model has only P01 with mode 1, and its sources stay on the constant.
    if (IsBasic()) {
        FillNumbers(1);
        SetDlgItemText(kRangeText, "(01)");
        SetDlgItemText(kModeRange, "(1)");
        EnableControl(kSource[0], false);
        EnableControl(kSource[1], false);
        for (int id : kInputCombo)
            FillBasicContacts(*this, id);
    }
    return TRUE;
}

void CBlockPageP::DoDataExchange(CDataExchange* pDX) {
    CBlockPage::DoDataExchange(pDX);
    DDX_Control(pDX, kSource[1], m_cbWidth);
    DDX_Control(pDX, kSource[0], m_cbPeriod);
    DDX_Control(pDX, kConst[1], m_edWidth);
    DDX_Control(pDX, kConst[0], m_edPeriod);
    DDX_Text(pDX, kElapsed, m_strElapsed);
    DDX_Text(pDX, kNumber[0], m_strPeriodNo);
    DDX_Text(pDX, kNumber[1], m_strWidthNo);
    DDX_Text(pDX, kConst[1], m_strWidth);
    DDX_Text(pDX, kConst[0], m_strPeriod);
    for (int i = 0; i < 3; ++i)
        DDX_Text(pDX, kInputNo[i], m_strInputNo[i]);
    DDX_Text(pDX, kLiveStep, m_strStep);
    DDX_Text(pDX, kLive, m_strLive);
}

// Mode 2 keeps its one record at byte 2; in mode 1 step s (1-8) has a six-byte record at 6s-4:
// step 1 at 2, step 3 at 14, step 8 at 44. A step outside 1-8 counts as 1.
int CBlockPageP::RecordByte() {
    if (Mode() == 2)
        return 2;
    const int step = Entry().Get(1) & 0x0F;
    return 6 * (step >= 1 && step <= 8 ? step : 1) - 4;
}

void CBlockPageP::ShowOperand(int nAt, CAnalogAddrCombo& combo, int nConst, int nNumber, CString& strConst,
                              CString& strNumber) {
    EntryBytes e = Entry();
    const BYTE code = e.Get(nAt), ext = e.Get(nAt + 1), number = e.Get(nAt + 2);
    // Codes below 0xA0 are a constant: the number field is disabled and the constant shown as five
    // digits.
    if (code < 0xA0) {
        EnableControl(nConst, true);
        combo.SetCurSel(0);
        strConst.Format("%d%d%d%d%d", code & 0x0F, ext >> 4, ext & 0x0F, number >> 4, number & 0x0F);
        EnableControl(nNumber, false);
        strNumber.Empty();
    } else {
        const ImageOperand op = ReadImageOperand(code, ext, number);
        EnableControl(nConst, false);
        EnableControl(nNumber, true);
        strConst = "00000";
        // The combo index is the source kind; a kind the combo does not list leaves it unselected.
        combo.SetCurSel(op.nSource >= 1 && op.nSource < combo.GetCount() ? op.nSource : -1);
        strNumber.Format("%.2X", op.nNumber & 0xFF);
    }
}

void CBlockPageP::ShowEntry(int nIndex) {
    m_bShowing = true;
    // A basic model has only P01; a full model P01 and P02.
    nIndex = std::clamp(nIndex, 0, IsBasic() ? 0 : 1);
    m_nIndex = nIndex;
    EntryBytes e = Entry();
    const int mode = e.Get(1) >> 4;
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, (WPARAM)nIndex);
    SendDlgItemMessage(kMode, CB_RESETCONTENT);
    // Only P01 of a full model may choose mode 2; other outputs offer mode 1 only.
    if (nIndex == 0 && !IsBasic()) {
        SendDlgItemMessage(kMode, CB_ADDSTRING, 0, (LPARAM) "1");
        SendDlgItemMessage(kMode, CB_ADDSTRING, 0, (LPARAM) "2");
        SendDlgItemMessage(kMode, CB_SETCURSEL, (WPARAM)(mode == 1 || mode == 2 ? mode - 1 : -1));
    } else {
        SendDlgItemMessage(kMode, CB_ADDSTRING, 0, (LPARAM) "1");
        SendDlgItemMessage(kMode, CB_SETCURSEL, 0);
        // P02 always pulses by width.
        if (!IsBasic())
            e.Set(1, (BYTE)(0x10 | (e.Get(1) & 0x0F)));
    }
    SendDlgItemMessage(kOutput, CB_SETCURSEL, (WPARAM)nIndex);
    // Any stored mode other than 2, 0 included, is shown as PWM.
    const bool pwm = mode != 2;
    EnableControl(kStepLabel, pwm);
    EnableControl(kStep, pwm);
    // The live step has no meaning for a pulse train; once one was shown the field stays disabled.
    if (!pwm)
        EnableControl(kLiveStep, false);
    for (int i = 0; i < 3; ++i) {
        ShowControl(kInputCombo[i], pwm);
        ShowControl(kInputNo[i], pwm);
    }
    for (int id : kInputLabels)
        ShowControl(id, pwm);
    const char* units[4] = {"ms", "ms", "ms", "ms"};
    const char* pulseUnits[4] = {" ", "Hz", " ", " "};
    for (int u = 0; u < 4; ++u)
        SetDlgItemText(kUnits[u], pwm ? units[u] : pulseUnits[u]);
    SetDlgItemText(kModeText, LoadText(pwm ? kStrMode1 : kStrMode2));
    SetDlgItemText(kLabelT, pwm ? "T" : "PF");
    SetDlgItemText(kLabelSmallT, pwm ? "t" : "PN");
    m_strStep.Empty();
    m_strElapsed.Empty();
    if (pwm) {
        const int step = e.Get(1) & 0x0F;
        // Step 1-8 selects rows 0-7; any other nibble leaves the combo unselected.
        SendDlgItemMessage(kStep, CB_SETCURSEL, (WPARAM)(step >= 1 && step <= 8 ? step - 1 : -1));
        // The time passed in the current period, whether or not the program runs (none yet: 00000).
        if (m_pHost != nullptr)
            m_strElapsed.Format("%.5d", m_pHost->LiveOperand(kKindP, nIndex, 0));
    }
    // The fill follows the mode as stored: a second output stored in mode 2 shows its pulse train once,
    // though its mode nibble has just become 1.
    const int at = pwm ? RecordByte() : 2;
    ShowOperand(at, m_cbPeriod, kConst[0], kNumber[0], m_strPeriod, m_strPeriodNo);
    // The width follows the period three bytes later in the same record.
    ShowOperand(at + 3, m_cbWidth, kConst[1], kNumber[1], m_strWidth, m_strWidthNo);
    for (int i = 0; i < 3; ++i) {
        const BYTE letter = e.Get(kInputByte[i]);
        // 'L' stands for Low at index 0; other letters are placed by their position in the model's
        // contact list.
        const int index = letter == 'L' ? 0 : OperandIndexFromLetter((char)letter, IsBasic());
        SendDlgItemMessage(kInputCombo[i], CB_SETCURSEL, (WPARAM)index);
        EnableControl(kInputNo[i], index != 0);
        if (index != 0)
            m_strInputNo[i].Format("%.2X", e.Get(kInputByte[i] + 1));
        else
            m_strInputNo[i].Empty();
    }
    if (!LadBrandIs("Dravik"))
        SetDlgItemText(kHint, LoadText(kStrHint));
    if (IsReadOnly()) {
        EnableEditing(false);
        // While running, the constant fields show the live period and width in place of the stored
        // ones.
        m_strPeriod.Format("%.5d", m_pHost->LiveOperand(kKindP, nIndex, 2));
        m_strWidth.Format("%.5d", m_pHost->LiveOperand(kKindP, nIndex, 3));
        // A PWM whose coil the program does not hold has no step (its record reads -1): it shows 0, as its
        // block panel does.
        if (pwm)
            m_strStep.Format("%.1d", std::max(0, m_pHost->LiveOperand(kKindP, nIndex, 1)));
    }
    // The live field repeats the elapsed time in PWM; in pulse-train mode, while running, it shows
    // the live value at record 4.
    m_strLive = m_strElapsed;
    if (!pwm && IsReadOnly())
        m_strLive.Format("%.1d", m_pHost->LiveOperand(kKindP, nIndex, 4));
    TakeNote(nIndex);
    UpdateData(FALSE);
    m_bShowing = false;
}

void CBlockPageP::EnableEditing(bool bEnable) {
    CBlockPage::EnableEditing(bEnable);
    for (int id : {kOutput, kMode, kStep, kConst[0], kConst[1], kSource[0], kSource[1], kNumber[0], kNumber[1]})
        EnableControl(id, bEnable);
    for (int i = 0; i < 3; ++i) {
        EnableControl(kInputCombo[i], bEnable);
        EnableControl(kInputNo[i], bEnable);
    }
}

void CBlockPageP::ModeChosen() {
    // The selection index plus one is the mode; choosing the stored mode again returns early so
    // the entry is not reset.
    const int mode = ComboSelection(kMode) + 1;
    EntryBytes e = Entry();
    if (mode < 1 || mode > 2 || mode == (e.Get(1) >> 4))
        return;
    if (mode == 1) {
        // Mode 1 starts at step 1, each of the eight step records with period 1 and width 0, and
        // every input Low.
        e.Set(1, 0x11);
        for (int s = 1; s <= 8; ++s) {
            WriteConstant(e, 6 * s - 4, 1);
            WriteConstant(e, 6 * s - 1, 0);
        }
        for (int at : kInputByte)
            e.Set(at, 'L'), e.Set(at + 1, 'o');
    } else {
        // Mode 2 has one record at byte 2: period 1, width 0.
        e.Set(1, 0x21);
        WriteConstant(e, 2, 1);
        WriteConstant(e, 5, 0);
    }
    e.Set(56, 1);
    ShowEntry(m_nIndex);
    // ShowEntry rebuilt the mode combo, so focus is set back on it.
    GotoDlgCtrl(GetDlgItem(kMode));
}

void CBlockPageP::StepChosen() {
    const int sel = ComboSelection(kStep);
    EntryBytes e = Entry();
    if (sel >= 0 && sel < 8)
        e.Set(1, (BYTE)((e.Get(1) & 0xF0) | (sel + 1)));
    ShowEntry(m_nIndex);
}

void CBlockPageP::SourceChosen(int k) {
    CAnalogAddrCombo& combo = k == 0 ? m_cbPeriod : m_cbWidth;
    const int sel = combo.GetCurSel();
    // An empty selection or one past the analog sources changes nothing.
    if (sel < 0 || sel >= kAnalogSourceCount)
        return;
    EntryBytes e = Entry();
    const int at = RecordByte() + 3 * k;
    if (sel == 0) {
        // Back to a constant: period 1, width 0.
        WriteConstant(e, at, k == 0 ? 1 : 0);
    } else {
        BYTE code = 0, ext = 0, number = 0;
        // A newly chosen source starts at number 1.
        WriteImageReference(sel, 1, code, ext, number);
        e.Set(at, code), e.Set(at + 1, ext), e.Set(at + 2, number);
    }
    ShowEntry(m_nIndex);
    combo.SetFocus();
}

void CBlockPageP::ConstantTyped(int k) {
    // m_bShowing is set while the page writes its own fields, whose EN_CHANGE must not count as
    // typing.
    if (m_bShowing)
        return;
    CString text;
    GetDlgItemText(kConst[k], text);
    CString& kept = k == 0 ? m_strPeriod : m_strWidth;
    // The period of a pulse train must stay below 1001; any other constant below 32768. "01200" in
    // mode 2 is refused and the previous text put back.
    const long long bound = k == 0 && Mode() == 2 ? 1001 : 32768;
    const long long v = FieldValue(text);
    if (v < 0 || v >= bound) {
        m_bShowing = true;
        SetDlgItemText(kConst[k], kept);
        m_bShowing = false;
        return;
    }
    // Only the text is kept; the entry is written when the field is left, by ConstantLeft.
    kept = text;
}

void CBlockPageP::ConstantLeft(int k) {
    if (m_bShowing)
        return;
    EntryBytes e = Entry();
    const int at = RecordByte() + 3 * k;
    if (e.Get(at) >= 0xA0)
        return; // a reference: the constant field stands for nothing
    CString text;
    GetDlgItemText(kConst[k], text);
    const long long v = FieldValue(text);
    if (v < 0)
        return;
    // ShowEntry then redisplays the entry, so the field shows the value as stored, five digits.
    WriteConstant(e, at, (int)v);
    ShowEntry(m_nIndex);
}

// The constant field holding the focus is written into the entry as if it had been left.
void CBlockPageP::FinishFocusedField() {
    const HWND focus = ::GetFocus();
    for (int k = 0; k < 2; ++k)
        if (CWnd* field = GetDlgItem(kConst[k]); field != nullptr && field->GetSafeHwnd() == focus)
            ConstantLeft(k);
}

void CBlockPageP::NumberTyped(int k) {
    if (m_bShowing)
        return;
    CAnalogAddrCombo& combo = k == 0 ? m_cbPeriod : m_cbWidth;
    const int source = combo.GetCurSel();
    int value = 0;
    // T, C, AS and MD take 01-1F on every model here.
    if (!AcceptReferenceText(*this, kNumber[k], k == 0 ? m_strPeriodNo : m_strWidthNo, source, false, m_bShowing,
                             value) ||
        source <= 0 || source >= kAnalogSourceCount)
        return;
    EntryBytes e = Entry();
    const int at = RecordByte() + 3 * k;
    BYTE code = e.Get(at), ext = e.Get(at + 1), number = e.Get(at + 2);
    WriteImageReference(source, value, code, ext, number);
    // The entry is written without ShowEntry, so the field keeps the text as typed.
    e.Set(at, code), e.Set(at + 1, ext), e.Set(at + 2, number);
}

void CBlockPageP::InputChosen(int i) {
    const int index = ComboSelection(kInputCombo[i]);
    if (index < 0)
        return;
    EntryBytes e = Entry();
    if (index == 0) {
        // Low is stored as the two characters 'L', 'o'.
        e.Set(kInputByte[i], 'L');
        e.Set(kInputByte[i] + 1, 'o');
    } else {
        e.Set(kInputByte[i], (BYTE)OperandLetterFromIndex(index, IsBasic()));
        // A new contact letter starts with number 1.
        e.Set(kInputByte[i] + 1, 1);
    }
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kInputCombo[i]));
}

void CBlockPageP::InputNumberTyped(int i) {
    if (m_bShowing)
        return;
    int value = 0;
    if (!AcceptContactText(*this, kInputNo[i], m_strInputNo[i],
                           FullContactIndex(ComboSelection(kInputCombo[i]), IsBasic()), IsBasic(), m_bShowing,
                           value))
        return;
    EntryBytes e = Entry();
    // A Low input keeps its 'o' and takes no number.
    if (e.Get(kInputByte[i]) != 'L')
        e.Set(kInputByte[i] + 1, (BYTE)value);
}

void CBlockPageP::PopupChosen(int k) {
    BYTE code = 0, ext = 0, number = 0;
    if (!PopupOperandBytes(k == 0 ? m_cbPeriod : m_cbWidth, code, ext, number))
        return;
    EntryBytes e = Entry();
    const int at = RecordByte() + 3 * k;
    // Only the 0xA0 forms carry a number; a direct analog input clears the third byte.
    e.Set(at, code), e.Set(at + 1, ext), e.Set(at + 2, code == 0xA0 ? number : 0);
    ShowEntry(m_nIndex);
    // Repainted after ShowEntry, so the popup shows the choice just stored.
    RepaintShownPopup(k == 0 ? m_cbPeriod : m_cbWidth);
}

BOOL CBlockPageP::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == CBN_SELCHANGE) {
        if (id == kMode)
            return ModeChosen(), TRUE;
        if (id == kStep)
            return StepChosen(), TRUE;
        // The output list only shows which output is open; its change is swallowed.
        if (id == kOutput)
            return TRUE;
        for (int i = 0; i < 3; ++i)
            if (id == kInputCombo[i])
                return InputChosen(i), TRUE;
    }
    for (int k = 0; k < 2; ++k) {
        if (id == kConst[k] && code == EN_CHANGE)
            return ConstantTyped(k), TRUE;
        // EN_CHANGE only checks the typed constant; EN_KILLFOCUS stores it.
        if (id == kConst[k] && code == EN_KILLFOCUS)
            return ConstantLeft(k), TRUE;
        if (id == kNumber[k] && code == EN_CHANGE)
            return NumberTyped(k), TRUE;
    }
    for (int i = 0; i < 3; ++i)
        if (id == kInputNo[i] && code == EN_CHANGE)
            return InputNumberTyped(i), TRUE;
    return CBlockPage::OnCommand(wParam, lParam);
}

LRESULT CBlockPageP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Two consecutive messages: the first for the period's combo (0), the next for the width's
    // (1).
    if (message == kPopupSlotMessage || message == kPopupSlotMessage + 1) {
        PopupChosen((int)(message - kPopupSlotMessage));
        return 0;
    }
    if (message == kComboSlotMessage || message == kComboSlotMessage + 1) {
        SourceChosen((int)(message - kComboSlotMessage));
        return 0;
    }
    return CBlockPage::WindowProc(message, wParam, lParam);
}

} // namespace lad
