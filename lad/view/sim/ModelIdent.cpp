// QuarnLAD's relay model identification.
#include "lad/view/sim/ModelIdent.h"

namespace lad {

std::optional<CodeIndexTable> LadCodeIndexTable(std::string_view brand) {
    struct Word {
        std::string_view word;
        CodeIndexTable table;
    };
    static constexpr Word kWords[] = {
        {"BRUSK", CodeIndexTable::Brusk}, {"ULVO", CodeIndexTable::Ulvo},     {"YPT", CodeIndexTable::Ypt},
        {"OSTRASP", CodeIndexTable::OstraSp}, {"QZR", CodeIndexTable::Qzr},   {"OSTRA", CodeIndexTable::Ostra},
        {"DRAVIK", CodeIndexTable::Ostra}, {"QJ", CodeIndexTable::Qj},        {"VXL", CodeIndexTable::Vxl},
        {"MIRREN", CodeIndexTable::Vxl},  {"Vantor", CodeIndexTable::Vantor}, {"PELLAM", CodeIndexTable::Pellam},
    };
    for (const Word& w : kWords)
        if (IsBrand(brand, w.word))
            return w.table;
    return std::nullopt;
}

ModelIdentResult IdentifyLadModel(std::string_view brand, unsigned nRelayCode, unsigned nDocCode, int& nModelIndex) {
    ModelIdentResult r;
    const unsigned code = nRelayCode & 0xFF;
    if (const std::optional<CodeIndexTable> table = LadCodeIndexTable(brand)) {
        const int nIndex = ModelIndexInTable(*table, code);
        if (nIndex < 0) {
            r.nResult = *table == CodeIndexTable::OstraSp ? kModelUnknownCode : kModelMismatch;
            return r;
        }
        nModelIndex = nIndex;
    }
    r.bInstall = true;
    r.nResult = ModelCodesCompatible(code, nDocCode & 0xFF) ? kModelFits : kModelMismatch;
    return r;
}

} // namespace lad
