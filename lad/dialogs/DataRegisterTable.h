// The data register table's rows, without a window: the texts a row of the table dialog shows for each of the
// 240 registers (its name, the source's letters, the value and the range of the source kind), read from the
// table's 10-byte records (record n - 1 of register n; its byte 2 the source kind in the high nibble).
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace lad {

inline constexpr int kDataRegisterRows = 240;

struct DrRowTexts {
    CString strName;   // "DR%.2X"
    CString strSource; // "N ", "V ", ... "AT" ... "AR"
    CString strValue;  // two hex digits, or five decimal digits with "-" in front when negative
    CString strRange;  // empty for kinds 14 and 15
};

DrRowTexts DataRegisterRow(int nRegister, const BYTE* pRecord, BOOL bSignedValues);
// The combo entry of a record's source kind: 0 for a constant, else the kind - 1.
int DataRegisterComboEntry(const BYTE* pRecord);
// The characters the value edit of a record takes: 6 for a signed constant, 5 for a constant, 2 for a
// reference.
int DataRegisterEditLimit(const BYTE* pRecord, BOOL bSignedValues);

} // namespace lad
