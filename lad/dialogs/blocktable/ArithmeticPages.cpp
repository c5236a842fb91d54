// The add/subtract, multiply/divide and PID pages: their layouts on the shared operand groups.
#include "lad/dialogs/blocktable/ArithmeticPages.h"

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
                       true}) {}

void CBlockPagePI::ShowMore(EntryBytes& e) {
    const int mode = e.Get(2) & 0x0F;
    SendDlgItemMessage(kModeCombo, CB_SETCURSEL, (WPARAM)(mode <= 3 ? mode : -1));
    SetDlgItemText(kModeText, mode <= 3 ? LoadText(61659 + (UINT)mode) : CString());
    EnableControl(kModeCombo, true);
}

bool CBlockPagePI::OnOwnCommand(int nId, int nCode) {
    if (nId != kModeCombo || nCode != CBN_SELCHANGE)
        return false;
    const int sel = ComboSelection(kModeCombo);
    EntryBytes e = Entry();
    if (sel >= 0 && sel <= 15)
        e.Set(2, (BYTE)((e.Get(2) & 0xF0) | sel));
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kModeCombo));
    return true;
}

void CBlockPagePI::EnableEditing(bool bEnable) {
    CKindNibblePage::EnableEditing(bEnable);
    EnableControl(kModeCombo, bEnable);
}

} // namespace lad
