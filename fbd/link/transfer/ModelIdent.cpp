#include "fbd/link/transfer/ModelIdent.h"

#include <cstring>

namespace fbd::transfer {

namespace {

struct BrandTable {
    const char* words[2];
    CodeIndexTable table;
};

// The brand words in the order they are compared; "REZIRIZ" names the Pellam table.
constexpr BrandTable kTables[] = {
    {{"BRUSK", nullptr}, CodeIndexTable::Brusk},    {{"ULVO", nullptr}, CodeIndexTable::Ulvo},
    {{"YPT", nullptr}, CodeIndexTable::Ypt},        {{"OSTRASP", nullptr}, CodeIndexTable::OstraSp},
    {{"OSTRA", "DRAVIK"}, CodeIndexTable::Ostra},   {{"QJ", nullptr}, CodeIndexTable::Qj},
    {{"VXL", "MIRREN"}, CodeIndexTable::Vxl},       {{"Vantor", nullptr}, CodeIndexTable::Vantor},
    {{"REZIRIZ", nullptr}, CodeIndexTable::Pellam}, {{"QZR", nullptr}, CodeIndexTable::Qzr},
};

CodeIndexTable TableOf(const CString& strBrand) {
    for (const BrandTable& t : kTables)
        for (const char* w : t.words)
            if (w != nullptr && IsBrand(strBrand, w))
                return t.table;
    return CodeIndexTable::Vxl; // the default table
}

} // namespace

int ModelIndexOfCode(const CString& strBrand, unsigned nCode) {
    return ModelIndexInTable(TableOf(strBrand), nCode);
}

int ModelIndexFromCode(const CString& strBrand, unsigned nCode, unsigned nDocCode, int& nLinkedIndex) {
    const CodeIndexTable table = TableOf(strBrand);
    const int index = ModelIndexInTable(table, nCode);
    if (index >= 0) {
        nLinkedIndex = index;
    } else if (table == CodeIndexTable::OstraSp) {
        return kModelUnknownCode;
    } else if (table == CodeIndexTable::Ulvo || table == CodeIndexTable::Qj || table == CodeIndexTable::Vxl) {
        nLinkedIndex = 0; // these brands name model 0 for a code they do not list; the others keep the index
    }
    // The model bits decide, for a code of the table and for any other.
    return ModelCodesCompatible(nCode & 0xFF, nDocCode & 0xFF) ? kModelFits : kModelMismatch;
}

} // namespace fbd::transfer
