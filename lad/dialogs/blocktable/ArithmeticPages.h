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
    static constexpr int kModeCombo = 1025, kModeText = 1245;
    CBlockPagePI();

protected:
    void ShowMore(EntryBytes& e) override;
    bool OnOwnCommand(int nId, int nCode) override;
    void EnableEditing(bool bEnable) override;
};

} // namespace lad
