// The add/subtract, multiply/divide and PID pages: their layouts on the shared operand groups.
#include "lad/dialogs/blocktable/ArithmeticPages.h"

#include "lad/dialogs/blocktable/OperandIndex.h"
#include "lad/dialogs/blocktable/PageOperands.h"

#include "common/dialogs/OperandEdit.h"

namespace lad {

namespace {

// V1, V2, V3 at entry bytes 2, 5, 8 with the output marker in bytes 11 and 12; the live values of V1-V3 are
// shown in the constant edits and the result in 1246. A kind 0 chosen stores nDefault.
CKindNibblePage::Layout ThreeOperands(int nDefault) {
    return {20,
            31,
            {{2, 1222, 1226, 1003, true, 1, 0}, {5, 1223, 1227, 1007, true, 2, 0}, {8, 1224, 1228, 1225, true, 3, 0}},
            11,
            12,
            1246,
            false,
            nDefault,
            false};
}

} // namespace

CBlockPageAS::CBlockPageAS() : CKindNibblePage(IDD, kKindAS, ThreeOperands(0)) {}

CBlockPageMD::CBlockPageMD() : CKindNibblePage(IDD, kKindMD, ThreeOperands(1)) {}

// SV and PV signed, Ts, Kp, Ti and Td 1-32767; the combos' roles in the order SV, PV, Ts, Kp, Td, Ti; live
// values in their own fields, the output in 1246, each six characters wide.
CBlockPagePI::CBlockPagePI()
    : CKindNibblePage(IDD, kKindPI,
                      {30,
                       15,
                       {{3, 1026, 1009, 1003, true, 1, 1219},
                        {6, 1037, 1036, 1007, true, 2, 1220},
                        {9, 1238, 1230, 1225, false, 3, 1221},
                        {12, 1236, 1239, 1004, false, 4, 1250},
                        {18, 1251, 1255, 1254, false, 6, 1288},
                        {15, 1252, 1257, 1256, false, 5, 1287}},
                       21,
                       22,
                       1246,
                       true,
                       0,
                       true,
                       2}) {}

// V0-V3 signed, roles 1-4, shown or hidden; live values: the output in 1246, V0-V3 in their own fields.
CBlockPageMX::CBlockPageMX()
    : CKindNibblePage(IDD, kKindMX,
                      {20,
                       15,
                       {{3, 1026, 1009, 1003, true, 1, 1219},
                        {6, 1037, 1036, 1007, true, 2, 1220},
                        {9, 1238, 1230, 1225, true, 3, 1221},
                        {12, 1236, 1239, 1004, true, 4, 1250}},
                       0,
                       0,
                       1246,
                       true,
                       0,
                       true,
                       2}) {}

namespace {
constexpr int kSelectorCombo[2] = {1241, 1243}, kSelectorNo[2] = {1242, 1244}, kSelectorByte[2] = {15, 17};
} // namespace

void CBlockPageMX::ShowMore(EntryBytes& e) {
    for (int s = 0; s < 2; ++s) {
        const BYTE letter = e.Get(kSelectorByte[s]);
        // 'L' (no contact) and any letter naming no contact show position 0.
        const int position = letter == 'L' ? 0 : OperandIndexFromLetter((char)letter, false);
        m_nSelector[s] = position;
        EnableControl(kSelectorCombo[s], true);
        EnableControl(kSelectorNo[s], position != 0);
        if (position != 0)
            m_strSelectorNo[s].Format("%.2X", e.Get(kSelectorByte[s] + 1));
        else
            m_strSelectorNo[s].Empty();
        SendDlgItemMessage(kSelectorCombo[s], CB_SETCURSEL, (WPARAM)position);
        SetDlgItemText(kSelectorNo[s], m_strSelectorNo[s]);
    }
}

void CBlockPageMX::EnableEditing(bool bEnable) {
    CKindNibblePage::EnableEditing(bEnable);
    for (int s = 0; s < 2; ++s) {
        EnableControl(kSelectorCombo[s], bEnable);
        EnableControl(kSelectorNo[s], bEnable);
    }
}

bool CBlockPageMX::OnOwnCommand(int nId, int nCode) {
    for (int s = 0; s < 2; ++s) {
        if (nId == kSelectorCombo[s] && nCode == CBN_SELCHANGE) {
            SelectorChosen(s);
            return true;
        }
        if (nId == kSelectorNo[s] && nCode == EN_CHANGE) {
            SelectorNumberTyped(s);
            return true;
        }
    }
    return false;
}

void CBlockPageMX::SelectorChosen(int s) {
    const int position = ComboSelection(kSelectorCombo[s]);
    if (position < 0 || position == m_nSelector[s])
        return;
    EntryBytes e = Entry();
    if (position == 0) {
        e.Set(kSelectorByte[s], 'L');
        e.Set(kSelectorByte[s] + 1, 'o');
    } else {
        e.Set(kSelectorByte[s], (BYTE)OperandLetterFromIndex(position, false));
        e.Set(kSelectorByte[s] + 1, 0x01);
    }
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kSelectorCombo[s]));
}

void CBlockPageMX::SelectorNumberTyped(int s) {
    if (m_bShowing)
        return;
    int value = 0;
    // I and X (positions 1 and 2) take 01-3F, the other contacts 01-FF: the output marker's rule.
    if (!AcceptMarkerText(*this, kSelectorNo[s], m_strSelectorNo[s], ComboSelection(kSelectorCombo[s]),
                          m_bShowing, value))
        return;
    EntryBytes e = Entry();
    if (m_strSelectorNo[s].GetLength() == 2 && e.Get(kSelectorByte[s]) != 'L')
        e.Set(kSelectorByte[s] + 1, (BYTE)value);
}

} // namespace lad
