// Captions of the parameter lines, read from the string table of the current resource library.
#include "fbd/blocks/BlockText.h"

namespace fbd {

CString ResourceText(UINT nID) {
    CString text;
    if (!text.LoadString(nID))
        text.Empty();
    return text;
}

} // namespace fbd
