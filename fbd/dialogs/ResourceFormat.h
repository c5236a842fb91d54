// Texts of the resource library used as printf formats with int arguments, checked before use.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace fbd {

// A resource text used as a format with int arguments: the text is used only when its conversions are
// exactly nArgs integer conversions (d, i, u, x, X with flags, width and precision) and no other '%' than
// "%%"; any other text gives the fallback format instead, so a damaged library never reads past the
// arguments.
CString FormatIntsChecked(const CString& strFormat, const char* pszFallback, int nArgs, int a, int b = 0);
// The resource text nId checked as above.
CString FormatResourceInts(UINT nId, const char* pszFallback, int nArgs, int a, int b = 0);

} // namespace fbd
