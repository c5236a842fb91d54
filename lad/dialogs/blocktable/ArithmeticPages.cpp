// The add/subtract, multiply/divide and PID pages: their layouts on the shared operand groups.
#include "lad/dialogs/blocktable/ArithmeticPages.h"

namespace lad {

namespace {

// V1, V2, V3 at entry bytes 2, 5, 8 with the output marker in bytes 11 and 12; the live values of V1-V3 are
// shown in the constant edits and the result in 1246. A kind 0 chosen stores nDefault; a popup choice
// repaints the popup (bRepaintPopup) or the kind combo; the add/subtract page's marker number text keeps the
// completed number (bMarkerKeepsCompleted).
CKindNibblePage::Layout ThreeOperands(int nDefault, bool bRepaintPopup, bool bMarkerKeepsCompleted = false) {
    CKindNibblePage::Layout layout{20,
                                   31,
                                   {{2, 1222, 1226, 1003, true, 1, 0},
                                    {5, 1223, 1227, 1007, true, 2, 0},
                                    {8, 1224, 1228, 1225, true, 3, 0}},
                                   11,
                                   12,
                                   1246,
                                   false,
                                   nDefault,
                                   false};
    layout.bRepaintPopup = bRepaintPopup;
    layout.bMarkerKeepsCompleted = bMarkerKeepsCompleted;
    return layout;
}

} // namespace

CBlockPageAS::CBlockPageAS() : CKindNibblePage(IDD, kKindAS, ThreeOperands(0, true, true)) {}

CBlockPageMD::CBlockPageMD() : CKindNibblePage(IDD, kKindMD, ThreeOperands(1, false)) {}

// SV and PV signed in integer edits, Ts, Kp, Ti and Td 1-32767 in masked edits (digits only); the combos'
// roles in the order SV, PV, Ts, Kp, Td, Ti; live values in their own fields, the output in 1246, each six
// characters wide.
CBlockPagePI::CBlockPagePI()
    : CKindNibblePage(IDD, kKindPI,
                      {30,
                       15,
                       {{3, 1026, 1009, 1003, true, 1, 1219},
                        {6, 1037, 1036, 1007, true, 2, 1220},
                        {9, 1238, 1230, 1225, false, 3, 1221, false, true},
                        {12, 1236, 1239, 1004, false, 4, 1250, false, true},
                        {18, 1251, 1255, 1254, false, 6, 1288, false, true},
                        {15, 1252, 1257, 1256, false, 5, 1287, false, true}},
                       21,
                       22,
                       1246,
                       true,
                       0,
                       true,
                       2}) {}

// V0-V3 signed, roles 1-4, shown or hidden; live values: the output in 1246, V0-V3 in their own fields; the
// selector contacts S1 and S2 in bytes 15-16 and 17-18.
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
                       2,
                       {15, 17}}) {
    m_layout.bKindChangeEnables = true;
}

} // namespace lad
