// The brand text of this build (string 61504 of the resource library) and the one test QuarnLAD's brand rules
// make with it: an exact comparison, letter case included. The hint texts of the block-table pages and of the
// operand chooser show under every brand text but "Dravik" (the build's brand word "DRAVIK" shows them), the
// dates of the clock page and of the printout are day first under "QZR". Header only: the text comes from the
// resource loader (quarn_os), which every caller links and the program layer itself does not need.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace lad {

inline constexpr UINT kIdsLadBrandText = 61504;

inline CString LadBrandText() {
    CString s;
    s.LoadString(kIdsLadBrandText);
    return s;
}

// Whether a brand text is exactly the word.
inline bool IsBrandWord(const CString& strBrand, const char* pszWord) {
    return strBrand == pszWord;
}

// Whether this build's brand text is exactly the word.
inline bool LadBrandIs(const char* pszWord) {
    return IsBrandWord(LadBrandText(), pszWord);
}

} // namespace lad
