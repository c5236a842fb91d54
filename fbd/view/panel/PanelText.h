// Number texts the panel's pages write into LCD cells (common/panel/PanelText.h), and the hex characters of
// HMI records.
#pragma once

#include "common/panel/PanelText.h"

#include <string>

namespace fbd::paneltext {

using panel::Format;
using panel::MonthLength;
using panel::TwoDigits;

// The number an HMI record's hex character stands for: '1'-'9' and 'A'-'F'; anything else (and '0') is 0.
inline int HexCharValue(unsigned char c) {
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

} // namespace fbd::paneltext
