// The shift register page.
#include "lad/dialogs/blocktable/ShiftPage.h"

#include "lad/dialogs/blocktable/OperandIndex.h"
#include "lad/dialogs/blocktable/PageOperands.h"

#include "common/dialogs/OperandEdit.h"

#include <algorithm>

namespace lad {

namespace {
constexpr char kRunLetters[4] = {'Q', 'Y', 'M', 'N'};

int RunItem(BYTE cLetter) {
    for (int i = 0; i < 4; ++i)
        if (kRunLetters[i] == (char)cLetter)
            return i;
    return -1;
}
} // namespace

CBlockPageSHIFT::CBlockPageSHIFT() : CBlockPage(IDD, kKindShift) { m_bHasTable = true; }

int CBlockPageSHIFT::LastNumber(char cLetter) {
    switch (cLetter) {
    case 'Q': return 8;
    case 'Y': return 12;
    case 'M': case 'N': return 63;
    default: return 0;
    }
}

int CBlockPageSHIFT::MaxBits(char cLetter, int nFirst) {
    const int last = LastNumber(cLetter);
    if (last == 0)
        return 0;
    return std::clamp(last + 1 - nFirst, 0, 8);
}

BOOL CBlockPageSHIFT::OnInitDialog() {
    CBlockPage::OnInitDialog();
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, 0);
    return TRUE;
}

void CBlockPageSHIFT::DoDataExchange(CDataExchange* pDX) {
    CBlockPage::DoDataExchange(pDX);
    DDX_Text(pDX, kFirst, m_strStart);
    DDX_Text(pDX, kOperandNo, m_strOperandNo);
}

BOOL CBlockPageSHIFT::PreTranslateMessage(MSG* pMsg) {
    // No number entry here: only the comment's tool tip.
    RelayTip(pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}

void CBlockPageSHIFT::ShowEntry(int nIndex) {
    m_bShowing = true;
    m_nIndex = 0; // the one shift register
    (void)nIndex;
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, 0);
    EntryBytes e = Entry();
    const BYTE first = e.Get(3);
    m_strStart.Format("%.2X", first);
    const int item = RunItem(e.Get(2));
    FillBits();
    SendDlgItemMessage(kRunKind, CB_SETCURSEL, (WPARAM)std::max(item, 0));
    const BYTE letter = e.Get(4);
    // 'L' (Low) and any letter naming no operand show item 0.
    const int operand = letter == 'L' ? 0 : OperandIndexFromLetter((char)letter, false);
    SendDlgItemMessage(kOperand, CB_SETCURSEL, (WPARAM)operand);
    EnableControl(kOperandNo, operand != 0);
    if (operand == 0)
        m_strOperandNo.Empty();
    else
        m_strOperandNo.Format("%.2X", e.Get(5));
    if (IsReadOnly())
        EnableEditing(false);
    TakeNote(0);
    UpdateData(FALSE);
    m_bShowing = false;
}

void CBlockPageSHIFT::FillBits() {
    // The counts 1 to the largest that keeps the run inside its kind, the entry's count selected; empty for
    // a run letter naming no kind.
    EntryBytes e = Entry();
    SendDlgItemMessage(kBits, CB_RESETCONTENT);
    const int item = RunItem(e.Get(2));
    if (item < 0)
        return;
    for (int c = 1; c <= MaxBits(kRunLetters[item], e.Get(3)); ++c) {
        CString s;
        s.Format("%.1d", c);
        SendDlgItemMessage(kBits, CB_ADDSTRING, 0, (LPARAM)(const char*)s);
    }
    SendDlgItemMessage(kBits, CB_SETCURSEL, (WPARAM)((int)e.Get(1) - 1));
}

void CBlockPageSHIFT::EnableEditing(bool bEnable) {
    for (int id : {kOperand, kBits, kRunKind, kOperandNo, kFirst})
        EnableControl(id, bEnable);
}

void CBlockPageSHIFT::RunKindChosen() {
    UpdateData(TRUE);
    const int item = ComboSelection(kRunKind);
    if (item < 0 || item > 3)
        return;
    EntryBytes e = Entry();
    e.Set(2, (BYTE)kRunLetters[item]);
    e.Set(3, 1);
    ShowEntry(0);
}

void CBlockPageSHIFT::BitsChosen() {
    UpdateData(TRUE);
    const int item = ComboSelection(kBits);
    if (item < 0 || item > 7)
        return;
    Entry().Set(1, (BYTE)(item + 1));
    ShowEntry(0);
}

void CBlockPageSHIFT::FirstTyped() {
    if (m_bShowing)
        return;
    const int item = ComboSelection(kRunKind);
    const int last = item >= 0 && item < 4 ? LastNumber(kRunLetters[item]) : 0;
    int value = 0;
    if (!AcceptRangedText(*this, kFirst, m_strStart, last, m_bShowing, value))
        return;
    EntryBytes e = Entry();
    e.Set(3, (BYTE)value);
    // A run that no longer fits its kind shrinks to one bit. The bit list follows the new first number at
    // once (the rest of the entry is not shown again, so the field keeps the text as typed): left as it was,
    // it offered counts that carried the run past the kind's last number.
    if (last != 0 && value + e.Get(1) - 1 > last)
        e.Set(1, 1);
    FillBits();
}

void CBlockPageSHIFT::OperandChosen() {
    const int item = ComboSelection(kOperand);
    if (item < 0 || item > 22)
        return;
    EntryBytes e = Entry();
    if (item == 0) {
        e.Set(4, 'L');
        e.Set(5, 'o');
    } else {
        e.Set(4, (BYTE)OperandLetterFromIndex(item, false));
        e.Set(5, 1);
    }
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kOperand));
}

void CBlockPageSHIFT::OperandNumberTyped() {
    if (m_bShowing)
        return;
    const int item = ComboSelection(kOperand);
    int value = 0;
    if (!AcceptRangedText(*this, kOperandNo, m_strOperandNo, ContactNumberMax(item, false), m_bShowing, value))
        return;
    EntryBytes e = Entry();
    if (e.Get(4) != 'L')
        e.Set(5, (BYTE)value);
}

BOOL CBlockPageSHIFT::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && id == kRunKind)
        RunKindChosen();
    else if (code == CBN_SELCHANGE && id == kBits)
        BitsChosen();
    else if (code == CBN_SELCHANGE && id == kOperand)
        OperandChosen();
    else if (code == EN_CHANGE && id == kFirst)
        FirstTyped();
    else if (code == EN_CHANGE && id == kOperandNo)
        OperandNumberTyped();
    else
        return CBlockPage::OnCommand(wParam, lParam);
    return TRUE;
}

} // namespace lad
