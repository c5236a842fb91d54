// Which of the build's models a relay is, by QuarnLAD's rule of which brand word takes which of the shared
// code-to-index tables (common/app/Brands.h), and whether the relay can run the document's program. The view's
// IdentifyModel installs what this finds.
#pragma once

#include "common/app/Brands.h"

#include <optional>
#include <string_view>

namespace lad {

inline constexpr int kModelFits = -1;
inline constexpr int kModelMismatch = 1;
inline constexpr int kModelUnknownCode = -2;

// The code-to-index table of a brand word of QuarnLAD ("OSTRA" and "DRAVIK" share one, "VXL" and "MIRREN"
// another); none for a word of no table.
std::optional<CodeIndexTable> LadCodeIndexTable(std::string_view brand);

struct ModelIdentResult {
    int nResult = kModelFits; // kModelFits, kModelMismatch or kModelUnknownCode
    bool bInstall = false;    // the index names the relay's model: the document may take it
};

// nModelIndex becomes the relay's model index when the brand's table holds the code, and 0 for any other code
// under "ULVO", "QJ", "VXL" and "MIRREN"; under the other brands a code outside the table, and a brand without
// a table, leave it as it was. "OSTRASP" reports a code outside its two as kModelUnknownCode and installs
// nothing. Otherwise the index may be installed, and the result is kModelFits when a relay of the code can run
// a program made for the document's model code (the model bits), else kModelMismatch.
ModelIdentResult IdentifyLadModel(std::string_view brand, unsigned nRelayCode, unsigned nDocCode, int& nModelIndex);

} // namespace lad
