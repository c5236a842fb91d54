// The checked use of resource texts as formats.
#include "fbd/dialogs/ResourceFormat.h"

#include <cstring>

namespace fbd {

namespace {

// How many integer conversions a format holds; -1 when it holds any other conversion or a stray '%'.
int IntConversions(const CString& strFormat) {
    const char* p = strFormat;
    int n = 0;
    while (*p) {
        if (*p++ != '%')
            continue;
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        if (*p && std::strchr("diuxX", *p)) {
            ++p;
            ++n;
        } else {
            return -1;
        }
    }
    return n;
}

} // namespace

CString FormatIntsChecked(const CString& strFormat, const char* pszFallback, int nArgs, int a, int b) {
    const CString format = IntConversions(strFormat) == nArgs ? strFormat : CString(pszFallback);
    CString s;
    s.Format(format, a, b);
    return s;
}

CString FormatResourceInts(UINT nId, const char* pszFallback, int nArgs, int a, int b) {
    CString format;
    format.LoadString(nId);
    return FormatIntsChecked(format, pszFallback, nArgs, a, b);
}

} // namespace fbd
