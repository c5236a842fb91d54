// The timer page.
#include "lad/dialogs/blocktable/TimerPage.h"

#include "lad/dialogs/blocktable/OperandIndex.h"
#include "lad/dialogs/blocktable/PageOperands.h"
#include "lad/program/LadBrand.h"

#include "common/dialogs/OperandEdit.h"

#include <algorithm>
#include <string>

namespace lad {

namespace {

// Control IDs of the page's template; the names with a 2 are the second timer of a pair, shown
// only while the timer is in mode 7 and a next timer exists.
constexpr int kMode = 1019, kModeText = 1020, kSingle = 1015, kPair = 1018, kBase = 1025, kBase2 = 1034;
constexpr int kSource = 1026, kSource2 = 1037, kPreset = 1009, kPreset2 = 1036, kSourceNo = 1003,
              kSourceNo2 = 1007, kOperandKind = 1031, kOperandNo = 1032, kValue = 1008, kValue2 = 1035;
constexpr int kPairFirst = 1038, kPairSecond = 1039, kUnit1 = 1027, kUnit2 = 1028, kUnit2a = 1040,
              kUnit2b = 1041, kHidden = 1047, kHint = 1211, kPicture = 1218;
// The caption of timer mode m is the string kStrModeFirst + m, for m 0-7.
constexpr UINT kStrModeFirst = 61459;
constexpr UINT kStrHint = 61639;

} // namespace

BEGIN_MESSAGE_MAP(CBlockPageT, CBlockPage)
ON_BN_CLICKED(kSingle, OnSingleTimer)
ON_BN_CLICKED(kPair, OnTimerPair)
ON_CBN_SELCHANGE(kMode, OnSelChangeMode)
ON_CBN_SELCHANGE(kBase, OnSelChangeTimeBase)
ON_CBN_SELCHANGE(kBase2, OnSelChangeTimeBase2)
ON_CBN_SELCHANGE(kOperandKind, OnSelChangeOperandKind)
ON_EN_CHANGE(kPreset, OnChangePreset)
ON_EN_CHANGE(kPreset2, OnChangePreset2)
ON_EN_CHANGE(kSourceNo, OnChangeSourceNumber)
ON_EN_CHANGE(kSourceNo2, OnChangeSourceNumber2)
ON_EN_CHANGE(kOperandNo, OnChangeOperandNumber)
ON_WM_PAINT()
END_MESSAGE_MAP()

CBlockPageT::CBlockPageT() : CBlockPage(IDD, kKindT) {
    // m_nCoilMode starts at -1, which the radios show as a single timer because only 3 checks the
    // pair radio.
    m_bHasTable = true;
    m_nCoilMode = -1;
}

// Worked example: "1.5" with nDecimals 2 splits into "1" and "5", the part after the point is
// padded to "50", and the digits "150" are left-padded to "0150", giving 150. Anything but digits
// is dropped, and an empty text gives 0. Only the first four digits count: "12345" with no
// decimals gives 1234.
int CBlockPageT::PresetDigits(const CString& strText, int nDecimals) {
    std::string text = (const char*)strText;
    std::string whole = text, frac;
    if (const size_t dot = text.find('.'); dot != std::string::npos) {
        whole = text.substr(0, dot);
        frac = text.substr(dot + 1);
    }
    // Surplus decimals are cut before padding, so the count appended below can never be negative.
    frac = frac.substr(0, (size_t)nDecimals);
    frac.append((size_t)nDecimals - frac.size(), '0');
    std::string digits;
    for (char c : whole + frac)
        if (c >= '0' && c <= '9')
            digits += c;
    // At least four digits are ensured here, so the std::stoi below always sees exactly four
    // decimal digits.
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    digits.resize(4);
    return std::stoi(digits);
}

// Time base 1 puts the point after two digits (1234 shows as "12.34") and time base 2 after three
// ("123.4"). Other bases, and any text of five or more characters such as a negative value, stay
// as formatted.
CString CBlockPageT::LiveText(int nValue, int nTimeBase) {
    CString s;
    s.Format("%.4d", nValue);
    if ((nTimeBase == 1 || nTimeBase == 2) && s.GetLength() < 5)
        s = s.Left(nTimeBase + 1) + "." + s.Mid(nTimeBase + 1);
    return s;
}

// The mask matches the decimals PresetTyped assumes: two for base 1, one for base 2 and none
// otherwise.
const char* CBlockPageT::MaskOf(int nTimeBase) {
    return nTimeBase == 1 ? "##.##" : nTimeBase == 2 ? "###.#" : "####";
}

// Drops a leading count of characters set by the item index (4 for item 0, 3 for item 1, 1 for any
// other, -1 included); a text no longer than that count gives an empty unit.
CString CBlockPageT::UnitText(const CString& strItem, int nItem) {
    const int cut = nItem == 0 ? 4 : nItem == 1 ? 3 : 1;
    return strItem.GetLength() > cut ? strItem.Mid(cut) : CString();
}

EntryBytes CBlockPageT::Entry(int nIndex) {
    return EntryBytes(m_table.data(), (int)m_table.size(), kEntryBytes, nIndex);
}

// The basic model has 15 timers and the others 31. ShowEntry clamps the index to this count, and
// the pair radio depends on it.
int CBlockPageT::TimerCount() const { return IsBasic() ? 15 : 31; }

BOOL CBlockPageT::OnInitDialog() {
    CBlockPage::OnInitDialog();
    m_cbPresetSource.m_nSlot = 1;
    m_cbPresetSource2.m_nSlot = 2;
    FillNumbers(TimerCount());
    // The basic model replaces the two preset source lists and the operand kind list with its own
    // shorter ones.
    if (IsBasic()) {
        for (CComboBox* combo : {(CComboBox*)&m_cbPresetSource, (CComboBox*)&m_cbPresetSource2})
            FillBasicSources(*combo);
        FillBasicContacts(*this, kOperandKind);
    }
    return TRUE;
}

void CBlockPageT::DoDataExchange(CDataExchange* pDX) {
    CBlockPage::DoDataExchange(pDX);
    DDX_Control(pDX, kSource, m_cbPresetSource);
    DDX_Control(pDX, kSource2, m_cbPresetSource2);
    DDX_Control(pDX, kPreset2, m_edPreset2);
    DDX_Control(pDX, kPreset, m_edPreset);
    DDX_Text(pDX, kOperandNo, m_strOperandNo);
    DDX_Text(pDX, kSourceNo, m_strSourceNo);
    DDX_Text(pDX, kSourceNo2, m_strSourceNo2);
    // The two radios stand for coil modes 0 and 3 (the pair), not for the group's indexes 0 and 1.
    if (pDX->m_bSaveAndValidate) {
        m_nCoilMode = IsDlgButtonChecked(kPair) == BST_CHECKED ? 3 : 0;
    } else {
        CheckDlgButton(kSingle, m_nCoilMode == 3 ? BST_UNCHECKED : BST_CHECKED);
        CheckDlgButton(kPair, m_nCoilMode == 3 ? BST_CHECKED : BST_UNCHECKED);
    }
    DDX_Text(pDX, kValue, m_strValue);
    DDX_Text(pDX, kValue2, m_strValue2);
}

// The preset operand lives in bytes 2, 3 and 6. A constant shows its four BCD nibbles as four
// digits, with the source list on item 0 and the number edit disabled. A reference disables the
// constant edit, shows "0000" in it and shows its number as two hex digits.
void CBlockPageT::ShowPreset(int nIndex, CAnalogAddrCombo& combo, CDecimalMaskedEdit& edit, int nNumberEdit,
                             CString& strNumber, CString& strConstant) {
    EntryBytes e = Entry(nIndex);
    const ImageOperand op = ReadImageOperand(e.Get(2), e.Get(3), e.Get(6));
    if (op.nSource == kSrcConst) {
        edit.EnableWindow(TRUE);
        combo.SetCurSel(0);
        strConstant.Format("%d%d%d%d", op.constHi >> 4, op.constHi & 0x0F, op.constLo >> 4, op.constLo & 0x0F);
        EnableControl(nNumberEdit, false);
    } else {
        edit.EnableWindow(FALSE);
        EnableControl(nNumberEdit, true);
        strConstant = "0000";
        // A source the combo does not list (a damaged code, or beyond the basic model's five) shows none.
        combo.SetCurSel(op.nSource >= 0 && op.nSource < combo.GetCount() ? op.nSource : -1);
        strNumber.Format("%.2X", op.nNumber & 0xFF);
    }
}

// m_bShowing stays set until the end, so the EN_CHANGE handlers fired by the text written here
// store nothing.
void CBlockPageT::ShowEntry(int nIndex) {
    m_bShowing = true;
    const int count = TimerCount();
    nIndex = std::clamp(nIndex, 0, count - 1);
    m_nIndex = nIndex;
    m_strOperandNo.Empty();
    SendDlgItemMessage(kOperandKind, CB_SETCURSEL, (WPARAM)-1);
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, (WPARAM)nIndex);
    EnableControl(kMode, true);
    EntryBytes e = Entry(nIndex);
    // Byte 1 holds the timer mode in its high nibble and the time base (1-4) in its low nibble.
    m_nTimerMode = e.Get(1) >> 4;
    m_nTimeBase = e.Get(1) & 0x0F;
    SendDlgItemMessage(kMode, CB_RESETCONTENT);
    m_nCoilMode = m_nTimerMode == 7 ? 3 : 0;
    // A pair needs a next entry; this check bounds it by 31 entries, not by TimerCount.
    const bool pair = m_nTimerMode == 7 && nIndex + 1 < 31;
    // The second timer's controls are hidden whenever no pair is shown, the last timer in mode 7 included (it
    // has no next timer; left as a pair before it showed them, they read that pair's timers and offered a
    // second preset no entry takes). They are not hidden under a pair (to show them again below): that takes
    // the focus from the second preset's source list and with it the popup that list has just shown for "A",
    // "AT" or "AQ".
    if (!pair)
        for (int id : {kValue2, kPreset2, kSource2, kHidden, kUnit2a, kUnit2b, kSourceNo2, kPairFirst, kPairSecond,
                       kBase2})
            ShowControl(id, false);
    // Mode 7 gets no items here: a pair refills the list with a single "7" below, and the last
    // timer in mode 7 keeps it empty.
    if (m_nTimerMode != 7) {
        for (int m = 0; m <= 6; ++m) {
            CString item;
            item.Format("%X", m);
            SendDlgItemMessage(kMode, CB_ADDSTRING, 0, (LPARAM)(const char*)item);
        }
        // An unknown mode (a damaged entry, 8-15) shows no selection; the page stays usable.
        SendDlgItemMessage(kMode, CB_SETCURSEL, (WPARAM)(m_nTimerMode <= 6 ? m_nTimerMode : -1));
    }
    ShowPreset(nIndex, m_cbPresetSource, m_edPreset, kSourceNo, m_strSourceNo, m_strPreset);
    // This pushes the text before the mask is set; the preset edits get their text again at the
    // end, after both masks are set.
    UpdateData(FALSE);
    m_edPreset.m_behavior.SetMask(MaskOf(m_nTimeBase));
    // In mode 0 every setting is disabled, including the preset constant and its number.
    const bool settings = m_nTimerMode != 0;
    for (int id : {kSingle, kPair, kBase, kBase2, kOperandKind, kOperandNo, kSource})
        EnableControl(id, settings);
    if (!settings)
        EnableControl(kPreset, false), EnableControl(kSourceNo, false);
    SetDlgItemText(kModeText, m_nTimerMode <= 7 ? LoadText(kStrModeFirst + (UINT)m_nTimerMode) : CString());
    EnableControl(kOperandKind, false);
    EnableControl(kOperandNo, false);
    // Only modes 2, 3, 4 and 6 use the operand in bytes 4 and 5. Index 0 stands for Low, which has
    // no number.
    if (m_nTimerMode == 2 || m_nTimerMode == 3 || m_nTimerMode == 4 || m_nTimerMode == 6) {
        EnableControl(kOperandKind, true);
        const int k = OperandIndexFromLetter((char)e.Get(4), IsBasic());
        SendDlgItemMessage(kOperandKind, CB_SETCURSEL, (WPARAM)k);
        if (k != 0) {
            EnableControl(kOperandNo, true);
            m_strOperandNo.Format("%.2X", e.Get(5));
        }
    }
    // Time bases 1-4 are list items 0-3; any other base shows no selection.
    SendDlgItemMessage(kBase, CB_SETCURSEL, (WPARAM)(m_nTimeBase >= 1 && m_nTimeBase <= 4 ? m_nTimeBase - 1 : -1));
    if (pair) {
        EntryBytes second = Entry(nIndex + 1);
        m_nTimeBase2 = second.Get(1) & 0x0F;
        m_strOperandNo.Empty();
        CString t;
        t.Format("T%.2X", nIndex + 1);
        SetDlgItemText(kPairFirst, t);
        t.Format("T%.2X", nIndex + 2);
        SetDlgItemText(kPairSecond, t);
        for (int id : {kPairFirst, kPairSecond, kBase2, kValue2, kPreset2, kSource2, kSourceNo2, kUnit2a, kUnit2b})
            ShowControl(id, true);
        EnableControl(kValue2, false);
        m_nCoilMode = 3;
        EnableControl(kBase2, true);
        SendDlgItemMessage(kBase2, CB_SETCURSEL,
                           (WPARAM)(m_nTimeBase2 >= 1 && m_nTimeBase2 <= 4 ? m_nTimeBase2 - 1 : -1));
        ShowPreset(nIndex + 1, m_cbPresetSource2, m_edPreset2, kSourceNo2, m_strSourceNo2, m_strPreset2);
        m_edPreset2.m_behavior.SetMask(MaskOf(m_nTimeBase2));
        // A pair shows the second entry's operand. OnTimerPair sets it to 'T' with the second
        // timer's number: pairing index 0 (T01) gives 'T' and 2 in both entries.
        const int k = OperandIndexFromLetter((char)second.Get(4), IsBasic());
        SendDlgItemMessage(kOperandKind, CB_SETCURSEL, (WPARAM)k);
        if (second.Get(4) != 'L')
            m_strOperandNo.Format("%.2X", second.Get(5));
        // The mode list is disabled in a pair, so the pair ends only through the single timer
        // radio.
        SendDlgItemMessage(kMode, CB_RESETCONTENT);
        SendDlgItemMessage(kMode, CB_ADDSTRING, 0, (LPARAM) "7");
        SendDlgItemMessage(kMode, CB_SETCURSEL, 0);
        EnableControl(kMode, false);
        const int item = ComboSelection(kBase2);
        CString text;
        if (item >= 0)
            static_cast<CComboBox*>(GetDlgItem(kBase2))->GetLBText(item, text);
        SetDlgItemText(kUnit2a, UnitText(text, item));
        SetDlgItemText(kUnit2b, UnitText(text, item));
    }
    // The last timer in mode 7 has no next one to pair with: its mode list stays empty (the single timer
    // radio gives it mode 1).
    // The pair radio follows the timer's number alone: a timer in mode 0 can still become a pair (only the
    // last timer of the model has no next one to pair with).
    EnableControl(kPair, nIndex + 1 < count);
    const int item = ComboSelection(kBase);
    CString text;
    if (item >= 0)
        static_cast<CComboBox*>(GetDlgItem(kBase))->GetLBText(item, text);
    SetDlgItemText(kUnit1, UnitText(text, item));
    SetDlgItemText(kUnit2, UnitText(text, item));
    ShowControl(kHidden, false);
    if (!LadBrandIs("Dravik"))
        SetDlgItemText(kHint, LoadText(kStrHint));
    // Pushing and then reading back also takes m_nCoilMode from the radios, so a pair reads 3.
    UpdateData(FALSE);
    UpdateData(TRUE);
    m_edPreset.SetText(m_strPreset);
    if (pair)
        m_edPreset2.SetText(m_strPreset2);
    // A read-only page shows the host's live value of each timer, formatted with that timer's own
    // time base.
    if (IsReadOnly()) {
        EnableEditing(false);
        m_strValue = LiveText(m_pHost->LiveValue(kKindT, nIndex), m_nTimeBase);
        m_strValue2 = pair ? LiveText(m_pHost->LiveValue(kKindT, nIndex + 1), m_nTimeBase2) : CString();
    }
    TakeNote(nIndex);
    UpdateData(FALSE);
    InvalidatePicture();
    m_bShowing = false;
}

void CBlockPageT::EnableEditing(bool bEnable) {
    CBlockPage::EnableEditing(bEnable);
    for (int id : {kMode, kSingle, kPair, kBase, kBase2, kOperandKind, kOperandNo, kPreset, kPreset2, kSource,
                   kSource2, kSourceNo, kSourceNo2})
        EnableControl(id, bEnable);
}

void CBlockPageT::OnSelChangeNumber() {
    CBlockPage::OnSelChangeNumber();
}

// Only the high nibble changes, so the time base stays. ShowEntry rebuilds the list, so the focus
// is set on it again.
void CBlockPageT::OnSelChangeMode() {
    UpdateData(TRUE);
    EntryBytes e = Entry(m_nIndex);
    const int sel = ComboSelection(kMode);
    if (sel >= 0 && sel <= 6)
        e.Set(1, (BYTE)((sel << 4) | (e.Get(1) & 0x0F)));
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kMode));
}

// List item 0 stores time base 1. The BCD preset in bytes 2 and 3 is not rescaled: a stored 1234
// shows as "12.34" under base 1 and as "123.4" under base 2.
void CBlockPageT::OnSelChangeTimeBase() {
    EntryBytes e = Entry(m_nIndex);
    const int sel = ComboSelection(kBase);
    if (sel >= 0)
        e.Set(1, (BYTE)((e.Get(1) & 0xF0) | (sel + 1)));
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kBase));
}

void CBlockPageT::OnSelChangeTimeBase2() {
    EntryBytes e = Entry(m_nIndex + 1);
    const int sel = ComboSelection(kBase2);
    if (sel >= 0 && m_nIndex + 1 < 31)
        e.Set(1, (BYTE)((e.Get(1) & 0xF0) | (sel + 1)));
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kBase2));
}

// Item 0 stores Low as 'L' 'o'. Any other item stores the kind's letter with number 1, which the
// number edit can then change.
void CBlockPageT::OnSelChangeOperandKind() {
    UpdateData(FALSE);
    EntryBytes e = Entry(m_nIndex);
    const int sel = ComboSelection(kOperandKind);
    if (sel == 0) {
        e.Set(4, 'L');
        e.Set(5, 'o');
    } else if (sel > 0) {
        e.Set(4, (BYTE)OperandLetterFromIndex(sel, IsBasic()));
        e.Set(5, 1);
    }
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kOperandKind));
    UpdateData(TRUE);
}

// Mode 1 is written with the time base kept. Leaving a pair also sets the next timer to mode 1;
// its 'T' operand bytes are left as they are.
void CBlockPageT::OnSingleTimer() {
    m_nCoilMode = 0;
    EntryBytes e = Entry(m_nIndex);
    const bool wasPair = (e.Get(1) >> 4) == 7;
    e.Set(1, (BYTE)(0x10 | (e.Get(1) & 0x0F)));
    if (wasPair && m_nIndex + 1 < 31) {
        EntryBytes second = Entry(m_nIndex + 1);
        second.Set(1, (BYTE)(0x10 | (second.Get(1) & 0x0F)));
    }
    ShowEntry(m_nIndex);
}

// The last timer of the model has no partner, so the radios are set back to single and nothing is
// written.
void CBlockPageT::OnTimerPair() {
    if (m_nIndex + 1 >= TimerCount()) {
        CheckDlgButton(kSingle, BST_CHECKED);
        CheckDlgButton(kPair, BST_UNCHECKED);
        m_nCoilMode = 0;
        return;
    }
    const int n = m_nIndex + 1;
    // Both timers get mode 7 and the operand 'T' with number n + 1, the second timer's number.
    for (int i : {m_nIndex, m_nIndex + 1}) {
        EntryBytes e = Entry(i);
        e.Set(1, (BYTE)(0x70 | (e.Get(1) & 0x0F)));
        e.Set(4, 'T');
        e.Set(5, (BYTE)(n + 1));
    }
    m_nCoilMode = 3;
    ShowEntry(m_nIndex);
}

// Item 0 (constant) clears bytes 2 and 3, which puts byte 2 below 0xA0, the range PresetTyped
// writes to. Items up to kAnalogSourceCount - 1 become a reference to that source with number 1.
void CBlockPageT::SourceChosen(int nIndex, CAnalogAddrCombo& combo) {
    const int sel = combo.GetCurSel();
    EntryBytes e = Entry(nIndex);
    if (sel == 0) {
        e.Set(2, 0);
        e.Set(3, 0);
    } else if (sel > 0 && sel < kAnalogSourceCount) {
        BYTE code = e.Get(2), ext = e.Get(3), number = e.Get(6);
        WriteImageReference(sel, 1, code, ext, number);
        e.Set(2, code);
        e.Set(3, ext);
        e.Set(6, number);
    }
    ShowEntry(m_nIndex);
    UpdateData(FALSE);
    combo.SetFocus();
}

void CBlockPageT::OnSelChangePresetSource() { SourceChosen(m_nIndex, m_cbPresetSource); }

void CBlockPageT::OnSelChangePresetSource2() {
    if (m_nIndex + 1 < 31)
        SourceChosen(m_nIndex + 1, m_cbPresetSource2);
}

// A popup choice PopupOperandBytes refuses leaves the entry untouched. An accepted one is written,
// the page is shown again and the popup repainted.
void CBlockPageT::PopupChosen(int nIndex, CAnalogAddrCombo& combo) {
    EntryBytes e = Entry(nIndex);
    BYTE code = e.Get(2), ext = e.Get(3), number = e.Get(6);
    if (!PopupOperandBytes(combo, code, ext, number))
        return;
    e.Set(2, code);
    e.Set(3, ext);
    e.Set(6, number);
    ShowEntry(m_nIndex);
    RepaintShownPopup(combo);
}

// The text is stored only while byte 2 is below 0xA0, the range treated as a constant. Example
// with time base 2: "012.5" gives 125, which WriteBcd4 splits into bytes 2 and 3.
void CBlockPageT::PresetTyped(int nIndex, CDecimalMaskedEdit& edit, int nTimeBase) {
    if (m_bShowing)
        return;
    CString text;
    edit.GetWindowText(text);
    const int decimals = nTimeBase == 1 ? 2 : nTimeBase == 2 ? 1 : 0;
    EntryBytes e = Entry(nIndex);
    if (e.Get(2) < 0xA0) {
        BYTE hi = 0, lo = 0;
        WriteBcd4(PresetDigits(text, decimals), hi, lo);
        e.Set(2, hi);
        e.Set(3, lo);
    }
}

void CBlockPageT::OnChangePreset() { PresetTyped(m_nIndex, m_edPreset, m_nTimeBase); }

void CBlockPageT::OnChangePreset2() {
    if (m_nIndex + 1 < 31)
        PresetTyped(m_nIndex + 1, m_edPreset2, m_nTimeBase2);
}

// A text AcceptReferenceText refuses is not stored. With the constant item or no item selected
// (source 0 or -1), nothing is written either.
void CBlockPageT::SourceNumberTyped(int nIndex, int nEdit, CString& strText, CAnalogAddrCombo& combo) {
    if (m_bShowing)
        return;
    const int source = combo.GetCurSel();
    int value = 0;
    if (!AcceptReferenceText(*this, nEdit, strText, source, IsBasic(), m_bShowing, value) || source <= 0)
        return;
    EntryBytes e = Entry(nIndex);
    BYTE code = e.Get(2), ext = e.Get(3), number = e.Get(6);
    WriteImageReference(source, value, code, ext, number);
    e.Set(2, code);
    e.Set(3, ext);
    e.Set(6, number);
}

void CBlockPageT::OnChangeSourceNumber() { SourceNumberTyped(m_nIndex, kSourceNo, m_strSourceNo, m_cbPresetSource); }

void CBlockPageT::OnChangeSourceNumber2() {
    if (m_nIndex + 1 < 31)
        SourceNumberTyped(m_nIndex + 1, kSourceNo2, m_strSourceNo2, m_cbPresetSource2);
}

void CBlockPageT::OnChangeOperandNumber() {
    if (m_bShowing)
        return;
    const int kind = FullContactIndex(ComboSelection(kOperandKind), IsBasic());
    int value = 0;
    // A refused text puts back the text from before it.
    if (!AcceptContactText(*this, kOperandNo, m_strOperandNo, kind, IsBasic(), m_bShowing, value))
        return;
    // An accepted number shows as two upper-case digits ("05" for "5", "0F" for "0f"), the caret at the end
    // after a single digit so the next one completes the number. An emptied field and a lone 0 stay as typed
    // (their number is 01): shown as "01", the next digit typed after it made 0 then F read 1F.
    CString digits;
    digits.Format("%.2X", value);
    if (m_strOperandNo.IsEmpty() || m_strOperandNo == "0") {
        m_strOperandNo = digits;
    } else if (m_strOperandNo != digits) {
        int start = 0, end = 0;
        SendDlgItemMessage(kOperandNo, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        // After a single typed digit the caret goes behind both digits of the reformatted text.
        if (m_strOperandNo.GetLength() == 1)
            start = 2;
        // Writing the text fires EN_CHANGE again; the flag makes that call return at once.
        m_bShowing = true;
        SetDlgItemText(kOperandNo, digits);
        m_bShowing = false;
        SendDlgItemMessage(kOperandNo, EM_SETSEL, (WPARAM)start, (LPARAM)start);
        m_strOperandNo = digits;
    }
    // Low ('L') keeps its 'o' in byte 5, so a typed number does not overwrite it.
    EntryBytes e = Entry(m_nIndex);
    if (e.Get(4) != 'L')
        e.Set(5, (BYTE)value);
}

// The two preset source lists report popup choices and selection changes through these messages.
// Offset 0 belongs to the first timer and offset 1 to the second; the second is dropped when no
// next entry exists.
LRESULT CBlockPageT::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kPopupSlotMessage:
        PopupChosen(m_nIndex, m_cbPresetSource);
        return 0;
    case kPopupSlotMessage + 1:
        if (m_nIndex + 1 < 31)
            PopupChosen(m_nIndex + 1, m_cbPresetSource2);
        return 0;
    case kComboSlotMessage:
        OnSelChangePresetSource();
        return 0;
    case kComboSlotMessage + 1:
        OnSelChangePresetSource2();
        return 0;
    default:
        return CBlockPage::WindowProc(message, wParam, lParam);
    }
}

void CBlockPageT::OnPaint() {
    CPaintDC dc(this);
    const int mode = ComboSelection(kMode);
    // Picture 953 is drawn for a pair; otherwise it is 946 plus the selected mode clamped to 0-6,
    // so no selection draws 946.
    PaintPicture(dc, m_nCoilMode == 3 ? 953 : 946 + (UINT)std::clamp(mode, 0, 6));
}

} // namespace lad
