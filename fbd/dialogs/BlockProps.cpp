// Tables of the block property frame and the plain dialog's information line.
#include "fbd/dialogs/BlockProps.h"

#include "fbd/blocks/ItemBase.h"

namespace fbd {

BlockPropsFrame BlockPropsFrameOf(int nType) {
    switch (nType) {
        case 2:
        case 6:
        case 8:
        case 9:
        case 32: // I, X, M, N, Z: the HMI screens show these operands
            return {EditingFlag::NoSimulation, HmiRenewal::OkNameChanged, true};
        case 3:
        case 4:
        case 5:
        case 7:
        case 10:
        case 11:
        case 12:
        case 13:
        case 33:
        case 37:
        case 38:
            return {EditingFlag::NoSimulation, HmiRenewal::Never, true};
        case 20:
            return {EditingFlag::NoSimulationMonitor, HmiRenewal::OkAndCancel, true};
        case 21:
        case 22:
        case 23:
            return {EditingFlag::NoSimulationMonitor, HmiRenewal::Ok, true};
        case 39:
            return {EditingFlag::NoSimulationMonitor, HmiRenewal::Ok, false};
        case 50:
        case 51:
        case 52:
        case 53:
        case 54:
            return {EditingFlag::NoSimulationMonitor, HmiRenewal::Never, false};
        case 57:
        case 58:
            return {EditingFlag::NoSimulationMonitor, HmiRenewal::Never, true};
        default:
            return {EditingFlag::None, HmiRenewal::Never, true};
    }
}

int ParseBlockNumber(const CString& strNumber) {
    const int n = strNumber.GetLength();
    if (n == 0 || n > 7)
        return -1;
    int value = 0;
    for (int i = 0; i < n; ++i) {
        const char c = strNumber[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return -1;
        value = value * 16 + d;
    }
    return value;
}

namespace {

CString LoadText(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

UINT KindWordId(int nType) {
    switch (nType) {
        case 16:
            return 61527; // Pulse
        case 17:
            return 62143; // RS
        case 24:
            return 61518; // And
        case 25:
            return 61520; // AndE
        case 26:
            return 61519; // Nand
        case 27:
            return 61521; // NandE
        case 28:
            return 61522; // OR
        case 29:
            return 61523; // NOR
        case 30:
            return 61526; // XOR
        case 31:
            return 61524; // NOT
        default:
            return 0;
    }
}

} // namespace

CString BlockInfoText(const CItemBase& block) {
    const CString& sym = block.m_strSymbol;
    if (block.m_nType == 14 || block.m_nType == 15) {
        const int n = sym.GetLength();
        const CString tail = n > 3 ? sym.Right(3) : sym;
        // The state the constant gives: 1 for High, 0 for Low.
        return LoadText(block.m_nType == 14 ? kStrHigh : kStrLow) + tail + " " +
               (block.m_nType == 14 ? "1" : "0") + " " + LoadText(kStrStatus);
    }
    if (const UINT nWord = KindWordId(block.m_nType))
        return sym + " " + LoadText(nWord);
    return sym + " ";
}

} // namespace fbd
