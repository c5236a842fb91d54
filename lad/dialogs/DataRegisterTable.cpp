// The data register table's row texts.
#include "lad/dialogs/DataRegisterTable.h"

#include "common/controls/EditListCore.h"

namespace lad {

namespace {
const char* const kSourceLetters[16] = {"N ", "N ", "V ", "A ", "T ", "C ", "AT", "AQ",
                                        "DR", "AS", "MD", "PI", "MX", "AR", "N ", "N "};
} // namespace

DrRowTexts DataRegisterRow(int nRegister, const BYTE* pRecord, BOOL bSignedValues) {
    DrRowTexts t;
    t.strName.Format("DR%.2X", nRegister);
    const int kind = CEditListCore::RowType(pRecord);
    t.strSource = kSourceLetters[kind];
    t.strValue = CEditListCore::ValueText(pRecord);
    if (kind < 14)
        t.strRange = CEditListCore::RangeText(DataRegisterComboEntry(pRecord), bSignedValues).value_or(CString());
    return t;
}

int DataRegisterComboEntry(const BYTE* pRecord) {
    const int kind = CEditListCore::RowType(pRecord);
    return kind <= 1 ? 0 : kind - 1;
}

int DataRegisterEditLimit(const BYTE* pRecord, BOOL bSignedValues) {
    if (CEditListCore::RowType(pRecord) <= 1)
        return bSignedValues ? 6 : 5;
    return 2;
}

} // namespace lad
