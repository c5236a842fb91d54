// The counter page.
#include "lad/dialogs/blocktable/CounterPage.h"

#include "lad/dialogs/blocktable/OperandIndex.h"
#include "lad/dialogs/blocktable/PageOperands.h"
#include "lad/program/LadBrand.h"

#include "common/dialogs/OperandEdit.h"

#include <string>

namespace lad {

namespace {

// Dialog control ids used by ShowEntry, EnableEditing and the message map; kValue and kValue2
// receive the live count and the time passed in the current gate when the page is read-only.
constexpr int kMode = 1019, kModeText = 1020, kContact1 = 1029, kContactNo1 = 1030, kContact2 = 1031,
              kContactNo2 = 1032, kContactLabel = 1058, kValue = 1008, kValue2 = 1035, kHint = 1211;
// Indexed by operand k (0 preset or value A, 1 value B, 2 value C), so SourceNumberTyped can find
// the number edit it validates.
constexpr int kSourceEdit[3] = {1003, 1007, 1230};
// Indexed like kSourceEdit; ConstantTyped reads only entries 0 and 1, because value C's edit
// (1045) has its own handler, OnChangeConstC.
constexpr int kConstEdit[3] = {1009, 1036, 1045};
// Value B's and gate time C's rows are mode 8's: hidden in the other modes with their labels; value C's source
// list stays in its place, disabled outside mode 8.
constexpr int kModeEightOnly[] = {1021, 1230, 1046, 1045, 1035, 1036, 1037, 1007, 1047, 1041};
// kStrModeBase + mode gives the mode text for modes 1-8, so the eight strings after kStrModeBase
// are in mode order; mode 0 has its own string.
constexpr UINT kStrModeZero = 61459, kStrModeBase = 61467, kStrHighSpeed = 61627, kStrContacts = 61628,
               kStrHint = 61640;

// A live time in 0.01 s as the page shows it: four digits with a point after the first two ("01.50").
CString GateText(int nHundredths) {
    // "%.4d" pads to at least four digits: 150 becomes "0150", shown as "01.50", and 5 becomes
    // "00.05"; a value of five or more digits keeps its extra digits after the point.
    CString digits;
    digits.Format("%.4d", nHundredths);
    return digits.Left(2) + "." + digits.Mid(2);
}

// Keeps the decimal digits in their order and drops everything else, the point included: "01.50"
// gives "0150".
std::string DigitsOf(const CString& strText) {
    std::string digits;
    for (const char* p = strText; *p; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    return digits;
}

} // namespace

BEGIN_MESSAGE_MAP(CBlockPageC, CBlockPage)
ON_CBN_SELCHANGE(kMode, OnSelChangeMode)
ON_CBN_SELCHANGE(1025, OnSelChangeSourceC)
ON_CBN_SELCHANGE(1026, OnSelChangeSourceA)
ON_CBN_SELCHANGE(1037, OnSelChangeSourceB)
ON_CBN_SELCHANGE(kContact1, OnSelChangeContact1)
ON_CBN_SELCHANGE(kContact2, OnSelChangeContact2)
ON_EN_CHANGE(1230, OnChangeSourceNoC)
ON_EN_CHANGE(1003, OnChangeSourceNoA)
ON_EN_CHANGE(1007, OnChangeSourceNoB)
ON_EN_CHANGE(kContactNo1, OnChangeContactNo1)
ON_EN_CHANGE(kContactNo2, OnChangeContactNo2)
ON_EN_CHANGE(1045, OnChangeConstC)
ON_EN_CHANGE(1009, OnChangeConstA)
ON_EN_CHANGE(1036, OnChangeConstB)
ON_WM_PAINT()
END_MESSAGE_MAP()

CBlockPageC::CBlockPageC() : CBlockPage(IDD, kKindC) { m_bHasTable = true; }

// For example, "1234" gives the digits "1234", padded to "001234", so code 0x00, ext 0x12 and
// number 0x34; with more than six digits, only the first six are read.
void CBlockPageC::ConstantBytes(const CString& strText, BYTE& code, BYTE& ext, BYTE& number) {
    std::string digits = DigitsOf(strText);
    if (digits.size() < 6)
        digits.insert(0, 6 - digits.size(), '0');
    // Packs digit i into the high nibble and digit i+1 into the low nibble, so "12" gives 0x12.
    auto pair = [&](int i) { return (BYTE)((digits[(size_t)i] - '0') << 4 | (digits[(size_t)i + 1] - '0')); };
    code = pair(0);
    ext = pair(2);
    number = pair(4);
}

// The text is first completed to two decimals. "1.5" has its point at 1 and a length of 3, so one
// '0' is appended ("1.50"), giving 0150 and returning 150. "12" becomes "1200", and an empty text
// becomes "00", giving 0. std::stoi only ever sees four digit characters.
int CBlockPageC::GateDigits(const CString& strText) {
    std::string text = (const char*)strText;
    const size_t dot = text.find('.');
    if (dot == std::string::npos)
        text += "00";
    else
        text.append(dot + 3 > text.size() ? dot + 3 - text.size() : 0, '0');
    std::string digits = DigitsOf(text.c_str());
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    // A third decimal is cut off here: "12.345" keeps 1234.
    digits.resize(4);
    return std::stoi(digits);
}

// Entries are kEntryBytes apart in m_table; EntryBytes works out the offsets of entry nIndex.
EntryBytes CBlockPageC::Entry(int nIndex) {
    return EntryBytes(m_table.data(), (int)m_table.size(), kEntryBytes, nIndex);
}

// Returns the mode cached by ShowEntry, not the combo selection; OnChangeContactNo1 and OnPaint
// read the combo instead.
int CBlockPageC::Mode() const { return m_nCounterMode; }

// In mode 8, value A's number byte is byte 6; in modes 1-7 it is byte 8, because bytes 6-7 there
// hold the second contact. Value C's number is -1, which selects the counter's extra byte.
CBlockPageC::OperandPlace CBlockPageC::Place(int k) const {
    switch (k) {
    case 0: return {2, 3, Mode() == 8 ? 6 : 8};
    case 1: return {4, 5, 7};
    default: return {8, 9, -1};
    }
}

// which picks code (0), ext (1) or number (2). An entry byte sits at 1 + 10 × index + at, so index
// 2, byte 3 is table byte 24. A position past the table end reads as 0.
BYTE CBlockPageC::GetOperandByte(int k, int which) const {
    const OperandPlace p = Place(k);
    const int at = which == 0 ? p.code : which == 1 ? p.ext : p.number;
    if (at < 0) {
        // The extra bytes are one per counter, at kCounterExtraBase + index + 1.
        const size_t extra = (size_t)(kCounterExtraBase + m_nIndex + 1);
        return extra < m_table.size() ? m_table[extra] : 0;
    }
    const size_t pos = (size_t)(1 + kEntryBytes * m_nIndex + at);
    return pos < m_table.size() ? m_table[pos] : 0;
}

// Resolves positions the same way as GetOperandByte; a write past the table end is dropped.
void CBlockPageC::SetOperandByte(int k, int which, BYTE b) {
    const OperandPlace p = Place(k);
    const int at = which == 0 ? p.code : which == 1 ? p.ext : p.number;
    const size_t pos = at < 0 ? (size_t)(kCounterExtraBase + m_nIndex + 1) : (size_t)(1 + kEntryBytes * m_nIndex + at);
    if (pos < m_table.size())
        m_table[pos] = b;
}

CAnalogAddrCombo& CBlockPageC::Combo(int k) { return k == 0 ? m_cbSourceA : k == 1 ? m_cbSourceB : m_cbSourceC; }

// The combos get slot numbers 1, 2 and 3 for C, A and B. This is the same order in which
// WindowProc maps slot message offsets 0, 1 and 2 to operands 2, 0 and 1.
BOOL CBlockPageC::OnInitDialog() {
    CBlockPage::OnInitDialog();
    m_cbSourceC.m_nSlot = 1;
    m_cbSourceA.m_nSlot = 2;
    m_cbSourceB.m_nSlot = 3;
    // Only value C (the gate time) gets the "##.##" mask; A and B are built with "######" in the
    // header.
    m_edValueC.m_behavior.SetMask("##.##");
    FillNumbers(IsBasic() ? 15 : 31);
    if (IsBasic()) {
        for (CComboBox* combo : {(CComboBox*)&m_cbSourceA, (CComboBox*)&m_cbSourceB, (CComboBox*)&m_cbSourceC})
            FillBasicSources(*combo);
        for (int id : {kContact1, kContact2})
            FillBasicContacts(*this, id);
    }
    return TRUE;
}

// The combos and masked edits are only subclassed here; ShowEntry sets the edits' text with
// SetText after UpdateData.
void CBlockPageC::DoDataExchange(CDataExchange* pDX) {
    CBlockPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1037, m_cbSourceB);
    DDX_Control(pDX, 1026, m_cbSourceA);
    DDX_Control(pDX, 1025, m_cbSourceC);
    DDX_Control(pDX, 1045, m_edValueC);
    DDX_Control(pDX, 1036, m_edValueB);
    DDX_Control(pDX, 1009, m_edValueA);
    DDX_Text(pDX, kContactNo2, m_strContactNo2);
    DDX_Text(pDX, kContactNo1, m_strContactNo1);
    DDX_Text(pDX, 1230, m_strSourceNoC);
    DDX_Text(pDX, 1003, m_strSourceNoA);
    DDX_Text(pDX, 1007, m_strSourceNoB);
    DDX_Text(pDX, kValue, m_strValue);
    DDX_Text(pDX, kValue2, m_strValue2);
}

// Decodes operand k and sets up its controls. For a constant, the BCD nibbles are printed as
// digits: value C uses four (code 0x01, ext 0x50 shows "0150"), A and B use six. For a source, the
// constant edit is disabled and shows zeros, and the number is shown as two hex digits.
CString CBlockPageC::ShowOperand(int k, int nNumberEdit, CString& strNumber, int nConstEdit) {
    const BYTE code = GetOperandByte(k, 0), ext = GetOperandByte(k, 1), number = GetOperandByte(k, 2);
    const ImageOperand op = ReadImageOperand(code, ext, number);
    CAnalogAddrCombo& combo = Combo(k);
    CString text;
    if (op.nSource == kSrcConst) {
        EnableControl(nConstEdit, true);
        combo.SetCurSel(0);
        if (k == 2)
            text.Format("%d%d%d%d", code >> 4, code & 0x0F, ext >> 4, ext & 0x0F);
        else
            text.Format("%d%d%d%d%d%d", code >> 4, code & 0x0F, ext >> 4, ext & 0x0F, number >> 4, number & 0x0F);
        EnableControl(nNumberEdit, false);
        strNumber.Empty();
    } else {
        EnableControl(nConstEdit, false);
        EnableControl(nNumberEdit, true);
        text = k == 2 ? "0000" : "000000";
        // A source index outside the combo's range shows no selection.
        combo.SetCurSel(op.nSource >= 0 && op.nSource < combo.GetCount() ? op.nSource : -1);
        strNumber.Format("%.2X", op.nNumber & 0xFF);
    }
    return text;
}

// m_bShowing stays set until the end, because UpdateData(FALSE) and SetText raise change
// notifications that would otherwise write back into the table.
void CBlockPageC::ShowEntry(int nIndex) {
    m_bShowing = true;
    const int count = IsBasic() ? 15 : 31;
    // The index is clamped: -1 shows entry 0, and 40 shows entry 30 in the full set.
    nIndex = std::max(0, std::min(nIndex, count - 1));
    m_nIndex = nIndex;
    EntryBytes e = Entry(nIndex);
    m_nCounterMode = e.Get(1) >> 4;
    const int mode = m_nCounterMode;
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, (WPARAM)nIndex);
    // An unknown mode (a damaged entry) shows no selection and counts as mode 0.
    SendDlgItemMessage(kMode, CB_SETCURSEL, (WPARAM)(mode <= 8 ? mode : -1));
    SetDlgItemText(1043, "(0~8)");
    SetDlgItemText(kModeText, mode == 0 ? LoadText(kStrModeZero)
                              : mode <= 8 ? LoadText(kStrModeBase + (UINT)mode)
                                          : CString());
    // Cleared first, so a mode without operands shows empty constant edits.
    m_strConstA.Empty(), m_strConstB.Empty(), m_strConstC.Empty();
    for (int id : kModeEightOnly)
        ShowControl(id, mode == 8);
    if (mode == 8) {
        EnableControl(1025, true);
        EnableControl(1026, true);
        m_strConstA = ShowOperand(0, 1003, m_strSourceNoA, 1009);
        m_strConstB = ShowOperand(1, 1007, m_strSourceNoB, 1036);
        m_strConstC = ShowOperand(2, 1230, m_strSourceNoC, 1045);
    } else {
        EnableControl(1025, false);
        EnableControl(kContact2, true);
        // In this branch mode is not 8, so only modes 1-7 enable the settings; mode 0 and any
        // damaged mode above 8 disable them.
        const bool settings = mode >= 1 && mode <= 8;
        for (int id : {1009, 1026, 1003, kContact1, kContactNo1, kContact2, kContactNo2})
            EnableControl(id, settings);
        if (settings) {
            m_strConstA = ShowOperand(0, 1003, m_strSourceNoA, 1009);
            // The second contact comes from the letter in byte 6 and the number in byte 7; index 0
            // (the 'L', 'o' contact) shows no number.
            const int k2 = OperandIndexFromLetter((char)e.Get(6), IsBasic());
            SendDlgItemMessage(kContact2, CB_SETCURSEL, (WPARAM)k2);
            EnableControl(kContactNo2, k2 != 0);
            if (k2 == 0)
                m_strContactNo2.Empty();
            else
                m_strContactNo2.Format("%.2X", e.Get(7));
            // Only modes 1-6 read the first contact from bytes 4-5; mode 7 overwrites it below
            // with the high-speed input.
            if (mode <= 6) {
                SetDlgItemText(kContactLabel, LoadText(kStrContacts));
                const int k1 = OperandIndexFromLetter((char)e.Get(4), IsBasic());
                SendDlgItemMessage(kContact1, CB_SETCURSEL, (WPARAM)k1);
                EnableControl(kContactNo1, k1 != 0);
                if (k1 == 0)
                    m_strContactNo1.Empty();
                else
                    m_strContactNo1.Format("%.2X", e.Get(5));
            }
        } else {
            SendDlgItemMessage(kContact1, CB_SETCURSEL, (WPARAM)-1);
            SendDlgItemMessage(kContact2, CB_SETCURSEL, (WPARAM)-1);
            m_strContactNo1.Empty(), m_strContactNo2.Empty(), m_strSourceNoA.Empty();
        }
    }
    // In modes 7 and 8, contact 1 is fixed at selection 1, and the input number comes from byte
    // 1's low nibble.
    if (mode == 7 || mode == 8) {
        EnableControl(kContact1, false);
        SendDlgItemMessage(kContact1, CB_SETCURSEL, 1);
        SetDlgItemText(kContactLabel, LoadText(kStrHighSpeed));
        const int input = e.Get(1) & 0x0F;
        // A low nibble of 0 is shown as input 01.
        m_strContactNo1.Format("%.2d", input == 0 ? 1 : input);
        EnableControl(kContactNo1, true);
        if (mode == 8) {
            EnableControl(kContact2, false);
            EnableControl(kContactNo2, false);
            m_strContactNo2.Empty();
            SendDlgItemMessage(kContact2, CB_SETCURSEL, (WPARAM)-1);
        }
    }
    // The hint text is set for every brand except the one tested.
    if (!LadBrandIs("Dravik"))
        SetDlgItemText(kHint, LoadText(kStrHint));
    m_strValue.Empty(), m_strValue2.Empty();
    // Live values come from the host only in the read-only view: the count as six digits, and in
    // mode 8 the live operands 2 and 3 as gate times.
    if (IsReadOnly()) {
        EnableEditing(false);
        if (mode >= 1 && mode <= 8)
            m_strValue.Format("%.6d", m_pHost->LiveValue(kKindC, nIndex));
        // A frequency counter shows the gate time it runs with and the time passed in the current gate.
        if (mode == 8) {
            m_strConstC = GateText(m_pHost->LiveOperand(kKindC, nIndex, 2));
            m_strValue2 = GateText(m_pHost->LiveOperand(kKindC, nIndex, 3));
        }
    }
    // UpdateData(FALSE) must come before SetText, which fills the masked edits that DoDataExchange
    // does not transfer.
    TakeNote(nIndex);
    UpdateData(FALSE);
    m_edValueA.SetText(m_strConstA);
    m_edValueB.SetText(m_strConstB);
    m_edValueC.SetText(m_strConstC);
    InvalidatePicture();
    m_bShowing = false;
}

void CBlockPageC::EnableEditing(bool bEnable) {
    CBlockPage::EnableEditing(bEnable);
    for (int id : {kMode, 1025, 1230, 1045, 1009, 1036, 1026, 1003, 1037, 1007, kContact1, kContactNo1, kContact2,
                   kContactNo2})
        EnableControl(id, bEnable);
}

// Rewrites the entry so its bytes fit the new mode, then shows it again.
void CBlockPageC::OnSelChangeMode() {
    EntryBytes e = Entry(m_nIndex);
    const int old = e.Get(1) >> 4;
    const int now = ComboSelection(kMode);
    // No selection (-1) or a mode above 8 leaves the entry untouched.
    if (now < 0 || now > 8)
        return;
    e.Set(1, (BYTE)((now << 4) | (e.Get(1) & 0x0F)));
    // Entering mode 8 moves the preset's number byte (8) to value A's number byte (6), clears byte
    // 8, sets byte 1 to mode 8 with input 1, and clears bytes 4, 5 and 7.
    if (now == 8 && old != 8) {
        e.Set(6, e.Get(8));
        e.Set(8, 0);
        e.Set(1, 0x81);
        e.Set(4, 0), e.Set(5, 0), e.Set(7, 0);
    } else if (now == 8) {
        e.Set(4, 0), e.Set(5, 0), e.Set(7, 0);
    } else if (old == 8) {
        // Leaving mode 8 moves value A's number back to byte 8 and resets the second contact to
        // 'L', 'o'. The first contact becomes spaces for mode 7 and 'L', 'o' otherwise. Byte 1
        // keeps its low nibble, so 8 to 7 keeps the input.
        e.Set(8, e.Get(6));
        e.Set(6, 'L');
        e.Set(4, now == 7 ? ' ' : 'L');
        e.Set(5, now == 7 ? ' ' : 'o');
        e.Set(7, 'o');
    } else if (old == 7 && now <= 6) {
        // Leaving mode 7 for modes 1-6 restores the first contact to 'L', 'o'.
        e.Set(4, 'L'), e.Set(5, 'o');
    }
    if (now == 7 && old != 8)
        e.Set(1, 0x71);
    // Shown again, so hidden rows, labels and the picture follow the new mode.
    ShowEntry(m_nIndex);
}

// Applies a new source choice for operand k to the table.
void CBlockPageC::SourceChosen(int k) {
    const int sel = Combo(k).GetCurSel();
    // Choosing the constant (0) clears code and ext but keeps the number byte; choosing a source
    // rebuilds all three bytes with number 1. Any other selection changes nothing.
    if (sel == 0) {
        SetOperandByte(k, 0, 0);
        SetOperandByte(k, 1, 0);
    } else if (sel > 0 && sel < kAnalogSourceCount) {
        BYTE code = GetOperandByte(k, 0), ext = GetOperandByte(k, 1), number = GetOperandByte(k, 2);
        WriteImageReference(sel, 1, code, ext, number);
        SetOperandByte(k, 0, code);
        SetOperandByte(k, 1, ext);
        SetOperandByte(k, 2, number);
    }
    ShowEntry(m_nIndex);
    Combo(k).SetFocus();
}

// Only a valid number under a chosen source (index above 0) is written; otherwise the bytes stay
// as they are.
void CBlockPageC::SourceNumberTyped(int k) {
    if (m_bShowing)
        return;
    CString& text = k == 0 ? m_strSourceNoA : k == 1 ? m_strSourceNoB : m_strSourceNoC;
    const int source = Combo(k).GetCurSel();
    int value = 0;
    if (!AcceptReferenceText(*this, kSourceEdit[k], text, source, IsBasic(), m_bShowing, value) || source <= 0)
        return;
    BYTE code = 0, ext = 0, number = 0;
    WriteImageReference(source, value, code, ext, number);
    SetOperandByte(k, 0, code);
    SetOperandByte(k, 1, ext);
    SetOperandByte(k, 2, number);
}

// Writes all three BCD bytes, but only while the combo shows the constant; value B is written only
// in mode 8.
void CBlockPageC::ConstantTyped(int k) {
    if (m_bShowing || Combo(k).GetCurSel() != 0 || (k == 1 && Mode() != 8))
        return;
    CString text;
    GetDlgItemText(kConstEdit[k], text);
    BYTE code = 0, ext = 0, number = 0;
    ConstantBytes(text, code, ext, number);
    SetOperandByte(k, 0, code);
    SetOperandByte(k, 1, ext);
    SetOperandByte(k, 2, number);
}

// The gate time is written as four digits into bytes 8 and 9, so "1.5" stores 150.
void CBlockPageC::OnChangeConstC() {
    if (m_bShowing || m_cbSourceC.GetCurSel() != 0)
        return;
    CString text;
    GetDlgItemText(1045, text);
    EntryBytes e = Entry(m_nIndex);
    // A byte 8 of 0xA0 or above leaves the entry unchanged.
    if (e.Get(8) < 0xA0) {
        BYTE hi = 0, lo = 0;
        WriteBcd4(GateDigits(text), hi, lo);
        e.Set(8, hi);
        e.Set(9, lo);
    }
}

// Selection 0 writes 'L', 'o'; any other selection writes its letter with number 1; no selection
// (-1) leaves both bytes as they are.
void CBlockPageC::ContactChosen(int nCombo, int nByte) {
    EntryBytes e = Entry(m_nIndex);
    const int sel = ComboSelection(nCombo);
    if (sel == 0) {
        e.Set(nByte, 'L');
        e.Set(nByte + 1, 'o');
    } else if (sel > 0) {
        e.Set(nByte, (BYTE)OperandLetterFromIndex(sel, IsBasic()));
        e.Set(nByte + 1, 1);
    }
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(nCombo));
}

// The mode is read from the combo here, not from m_nCounterMode.
void CBlockPageC::OnChangeContactNo1() {
    if (m_bShowing)
        return;
    // In modes 7 and 8 the field holds the high-speed input: 01 or 02.
    const int mode = ComboSelection(kMode);
    const bool highSpeed = mode == 7 || mode == 8;
    int value = 0;
    if (!AcceptContactText(*this, kContactNo1, m_strContactNo1,
                           FullContactIndex(ComboSelection(kContact1), IsBasic()), IsBasic(), m_bShowing,
                           value, highSpeed ? 2 : 0))
        return;
    // In high-speed modes the value replaces byte 1's low nibble and keeps the mode; otherwise
    // byte 5 changes only when the first contact is not 'L'.
    EntryBytes e = Entry(m_nIndex);
    if (highSpeed)
        e.Set(1, (BYTE)((e.Get(1) & 0xF0) | (value & 0x0F)));
    else if (e.Get(4) != 'L')
        e.Set(5, (BYTE)value);
}

// Byte 7 is written only when the second contact's letter in byte 6 is not 'L'.
void CBlockPageC::OnChangeContactNo2() {
    if (m_bShowing)
        return;
    int value = 0;
    if (!AcceptContactText(*this, kContactNo2, m_strContactNo2,
                           FullContactIndex(ComboSelection(kContact2), IsBasic()), IsBasic(), m_bShowing,
                           value))
        return;
    EntryBytes e = Entry(m_nIndex);
    if (e.Get(6) != 'L')
        e.Set(7, (BYTE)value);
}

// Both message ranges follow one order: offset 0 is value C (k 2), 1 is value A, 2 is value B.
LRESULT CBlockPageC::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= kPopupSlotMessage && message < kPopupSlotMessage + 3) {
        // 1061 value C, 1062 preset or value A, 1063 value B.
        const int k = message == kPopupSlotMessage ? 2 : message == kPopupSlotMessage + 1 ? 0 : 1;
        BYTE code = GetOperandByte(k, 0), ext = GetOperandByte(k, 1), number = GetOperandByte(k, 2);
        // Nothing is written unless the popup returns bytes. Afterwards, a code other than 0xA0
        // clears the number byte for A and B.
        if (PopupOperandBytes(Combo(k), code, ext, number)) {
            if (code != 0xA0 && k != 2)
                number = 0;
            SetOperandByte(k, 0, code);
            SetOperandByte(k, 1, ext);
            SetOperandByte(k, 2, number);
            ShowEntry(m_nIndex);
            RepaintShownPopup(Combo(k));
        }
        return 0;
    }
    // Combo slot messages go through SourceChosen, just like a selection change.
    if (message >= kComboSlotMessage && message < kComboSlotMessage + 3) {
        SourceChosen(message == kComboSlotMessage ? 2 : message == kComboSlotMessage + 1 ? 0 : 1);
        return 0;
    }
    return CBlockPage::WindowProc(message, wParam, lParam);
}

// The timing picture of the mode shown: 946 for mode 0, 953 + mode for modes 1-8.
void CBlockPageC::OnPaint() {
    CPaintDC dc(this);
    // The picture follows the combo selection, so a damaged mode with no selection paints mode 0's
    // picture.
    const int mode = ComboSelection(kMode);
    PaintPicture(dc, mode >= 1 && mode <= 8 ? 953 + (UINT)mode : 946);
}

} // namespace lad
