// Which of the build's models a relay is: the relay reports a model code (MR bytes 10 and 11), the project
// keeps a model index into the model list of the build's brand. QuarnFBD's rule of which brand word takes
// which of the shared code-to-index tables (common/app/Brands.h); the shared compatibility test decides
// whether the project's diagram may run on the reported relay.
#pragma once

#include "common/app/Brands.h"
#include "platform/core/String.h"

namespace fbd::transfer {

// Results of ModelIndexFromCode.
inline constexpr int kModelFits = -1;
inline constexpr int kModelMismatch = 1;
inline constexpr int kModelUnknownCode = -2;

// The model index of a reported code for the brand text, or -1 when the brand's table has no row for it.
// Brand texts outside the known words take the default table (the one of "VXL" and "MIRREN").
int ModelIndexOfCode(const CString& strBrand, unsigned nCode);

// nLinkedIndex becomes the relay's model index when the brand knows the code; for a code it does not know,
// "ULVO", "QJ", "VXL" and "MIRREN" (and the brands outside the words) give model 0 and the others leave it
// as it was. The result is kModelFits when the model bits say the relay can run the diagram of the document's
// model (code nDocCode), known code or not, kModelMismatch when they say it cannot, kModelUnknownCode for an
// unknown code under "OSTRASP" (nLinkedIndex untouched).
int ModelIndexFromCode(const CString& strBrand, unsigned nCode, unsigned nDocCode, int& nLinkedIndex);

} // namespace fbd::transfer
