// The add/subtract page (CBlockPageAS, template 235: V1 + V2 - V3), the multiply/divide page (CBlockPageMD,
// template 5774: V1 x V2 / V3) and the PID page (CBlockPagePI, template 5775: mode, SV, PV, Ts, Kp, Ti, Td).
// Each operand is a kind-nibble operand, the output marker follows them (CKindNibblePage).
#pragma once

#include "lad/dialogs/blocktable/KindNibblePage.h"

namespace lad {

class CBlockPageAS : public CKindNibblePage {
public:
    enum { IDD = 235 };
    CBlockPageAS();
};

class CBlockPageMD : public CKindNibblePage {
public:
    enum { IDD = 5774 };
    CBlockPageMD();
};

class CBlockPagePI : public CKindNibblePage {
public:
    enum { IDD = 5775 };
    CBlockPagePI();
};

// The multiplexer page (template 5776): mode, V0-V3 and the selector contacts S1 (combo 1241, edit 1242;
// bytes 15, 16) and S2 (1243, 1244; bytes 17, 18): 'L' 'o' for none, else a contact letter and its number.
class CBlockPageMX : public CKindNibblePage {
public:
    enum { IDD = 5776 };
    CBlockPageMX();
};

} // namespace lad
