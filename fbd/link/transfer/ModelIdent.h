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

// nLinkedIndex becomes the relay's model index when the brand knows the code. The result is kModelFits when
// the relay can run the diagram of the document's model (code nDocCode), kModelMismatch when it cannot or
// when the code is none the brand knows (nLinkedIndex then stays as it was, so no caller switches the
// document to a model the code does not name), kModelUnknownCode for an unknown code under "OSTRASP".
int ModelIndexFromCode(const CString& strBrand, unsigned nCode, unsigned nDocCode, int& nLinkedIndex);

} // namespace fbd::transfer
