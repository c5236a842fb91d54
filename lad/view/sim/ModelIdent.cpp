// QuarnLAD's relay model identification.
#include "lad/view/sim/ModelIdent.h"

#include "lad/program/LadBrand.h"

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
        if (IsBrandWord(brand, w.word))
            return w.table;
    return std::nullopt;
}

ModelIdentResult IdentifyLadModel(std::string_view brand, unsigned nRelayCode, unsigned nDocCode, int& nModelIndex) {
    ModelIdentResult r;
    const unsigned code = nRelayCode & 0xFF;
    if (const std::optional<CodeIndexTable> table = LadCodeIndexTable(brand)) {
        int nIndex = ModelIndexInTable(*table, code);
        // "ULVO", "QJ" and "VXL"/"MIRREN" take any code outside their table as model 0 (their code 0x08
        // among them); the other brands' relays of such a code are no model of this build.
        if (nIndex < 0 && (*table == CodeIndexTable::Ulvo || *table == CodeIndexTable::Qj ||
                           *table == CodeIndexTable::Vxl))
            nIndex = 0;
        // "OSTRASP" knows two codes and no other; under the remaining brands a code outside the table leaves
        // the index as it was, and whether the relay runs the program is the model bits' to say.
        if (nIndex < 0 && *table == CodeIndexTable::OstraSp) {
            r.nResult = kModelUnknownCode;
            return r;
        }
        if (nIndex >= 0)
            nModelIndex = nIndex;
    }
    r.bInstall = true;
    r.nResult = ModelCodesCompatible(code, nDocCode & 0xFF) ? kModelFits : kModelMismatch;
    return r;
}

} // namespace lad
