// The system settings' form, storage, conversions and frame values.
#include "lad/dialogs/SystemSettings.h"

#include "lad/link/transfer/OnlineCommands.h"

#include <algorithm>

namespace lad {

namespace {

// Reads a packed BCD byte, the high nibble as tens and the low nibble as units: 0x27 gives 2 x 10
// + 7 = 27. Nibbles above 9 are not rejected.
int SettingsBcd(BYTE b) {
    return (b >> 4) * 10 + (b & 0x0F);
}

} // namespace

SystemSettingsForm SystemFormOf(const CLadProgram& p, int nStation) {
    SystemSettingsForm f;
    f.nOldStation = f.nStation = nStation;
    // Checks 1199 and 1203 show the inverse of the stored byte, so any nonzero setting leaves the
    // check clear, and StoreSystemForm writes 1 back for it.
    f.bSetting5Off = p.m_sysSettings[5] == 0 ? 1 : 0;
    f.nSetting1Index = p.m_sysSettings[1] - 1; // setting 1 of 0: no button of the group checked
    f.bSetting3Off = p.m_sysSettings[3] == 0 ? 1 : 0;
    f.bSetting4 = p.m_sysSettings[4] != 0;
    f.bSetting2 = p.m_sysSettings[2] != 0;
    f.bSetting0 = p.m_sysSettings[0] != 0;
    f.nSetting6 = p.m_sysSettings[6];
    f.nOptA = p.m_swmSettings[0];
    f.nOptB = p.m_swmSettings[1];
    f.nOptC = p.m_swmSettings[2];
    f.nOptD = p.m_swmSettings[3];
    f.nSignedIndex = p.m_swmSettings[5];
    const int value = p.m_swmSettings[4];
    // A stored 0, or a value outside 6-90 such as 91, shows as switched off with 6, and storing
    // the form then writes 0, so 91 does not survive a round trip.
    f.nOptValueOn = value >= 6 && value <= 90 ? 1 : 0;
    f.nOptValue = f.nOptValueOn ? value : 6;
    const int s8 = p.m_nSysSetting8;
    f.nSetting8Group = s8 == 0 ? 0 : s8 >= 1 && s8 <= 4 ? 1 : 2;
    // A stored 3 gives group 1 with choice 2, and 7 gives group 2 with choice 2. A negative value
    // also lands in group 2 with choice 0, which StoreSystemForm writes back as 5.
    f.nSetting8Choice = s8 == 0 ? 0 : s8 >= 1 && s8 <= 4 ? s8 - 1 : std::max(0, s8 - 5);
    return f;
}

void StoreSystemForm(CLadProgram& p, const SystemSettingsForm& f) {
    p.m_sysSettings[0] = f.bSetting0 ? 1 : 0;
    p.m_sysSettings[1] = f.nSetting1Index + 1;
    p.m_sysSettings[2] = f.bSetting2 ? 1 : 0;
    p.m_sysSettings[3] = f.bSetting3Off ? 0 : 1;
    p.m_sysSettings[4] = f.bSetting4 ? 1 : 0;
    p.m_sysSettings[5] = f.bSetting5Off ? 0 : 1;
    p.m_sysSettings[6] = f.nSetting6;
    p.m_swmSettings[0] = f.nOptA;
    p.m_swmSettings[1] = f.nOptB;
    p.m_swmSettings[2] = f.nOptC;
    p.m_swmSettings[3] = f.nOptD;
    p.m_swmSettings[4] = f.nOptValueOn ? f.nOptValue : 0;
    p.m_swmSettings[5] = f.nSignedIndex;
    // This inverts SystemFormOf's mapping: group 2 with choice 2 stores 2 + 5 = 7.
    p.m_nSysSetting8 = f.nSetting8Group == 0 ? 0 : f.nSetting8Group == 1 ? f.nSetting8Choice + 1 : f.nSetting8Choice + 5;
}

int Setting8PreviewChar(int nGroup, int nChoice) {
    static constexpr int kChars[4] = {0x10, 0x20, 0x30, 0x3F};
    if (nGroup == 0 || nChoice < 0 || nChoice > 3)
        return 0;
    return kChars[nChoice];
}

void ConvertDrConstants(CLadProgram& program, bool bToSigned) {
    for (int n = 1; n <= 240; ++n) {
        BYTE* e = program.m_tblDR + 10 * (n - 1) + 1;
        // There are 240 entries of 10 bytes each, starting at the table's second byte. The kind is
        // the high nibble of each entry's second byte, and only kinds 0 and 1 are changed.
        const int kind = e[1] >> 4;
        if (!bToSigned && kind == 1) {
            e[1] = e[2] = e[3] = 0;
        } else if (bToSigned && kind == 0) {
            // Kind 0 holds a five-digit value as a low nibble and then two BCD bytes, so 0x03 0x27
            // 0x67 below decodes as 3 x 10000 + 27 x 100 + 67 = 32767.
            const int value = (e[1] & 0x0F) * 10000 + SettingsBcd(e[2]) * 100 + SettingsBcd(e[3]);
            if (value > 32767) {
                e[1] = 0x03;
                e[2] = 0x27;
                e[3] = 0x67;
            }
        }
    }
}

int SettingsFrameLanguage(int nLanguage, float fFirmware, const CString& strVariant) {
    return transfer::SettingsLanguage2(nLanguage, fFirmware, strVariant);
}

int XwFlags(const CLadProgram& program, float fFirmware) {
    const int s5 = program.m_sysSettings[5] != 0 ? 1 : 0;
    // The firmware test is strictly above 1.6: with settings 5 and 0 both set, firmware 2.0 gives
    // 1 + 2 = 3, while firmware 1.6 itself gives 1.
    return fFirmware > 1.6f ? s5 + 2 * (program.m_sysSettings[0] != 0 ? 1 : 0) : s5;
}

} // namespace lad
