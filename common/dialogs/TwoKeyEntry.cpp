// The two-key entry of the number lists.
#include "common/dialogs/TwoKeyEntry.h"

#include "platform/ui/Ui.h"

#include <algorithm>

int HexKeyValue(UINT nVirtKey) {
    if (nVirtKey >= '0' && nVirtKey <= '9')
        return (int)(nVirtKey - '0');
    if (nVirtKey >= 'A' && nVirtKey <= 'F')
        return (int)(nVirtKey - 'A') + 10;
    if (nVirtKey >= VK_NUMPAD0 && nVirtKey <= VK_NUMPAD9)
        return (int)(nVirtKey - VK_NUMPAD0);
    return -1;
}

std::optional<int> TypeAheadIndex(int nCount, bool bOpen, UINT nLastKey, UINT nKey, TypeAheadBeyond eBeyond) {
    const int digit = HexKeyValue(nKey);
    if (digit < 0 || nCount < 1)
        return std::nullopt;
    // One digit read as a number: its entry, entry 0 for 0, the last entry or nothing beyond the list.
    auto single = [nCount, eBeyond](int value) -> std::optional<int> {
        if (value <= nCount)
            return std::max(0, value - 1);
        if (eBeyond == TypeAheadBeyond::Ignore)
            return std::nullopt;
        return nCount - 1;
    };
    if (!bOpen) {
        if (nKey == '0')
            return std::nullopt;
        return single(digit);
    }
    const int v = std::max(0, HexKeyValue(nLastKey)) * 16 + digit;
    if (v >= 1 && v <= nCount)
        return v - 1;
    if (v == 0 || nKey == '0')
        return 0;
    return single(digit);
}
