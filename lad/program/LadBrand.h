// The brand text of this build (string 61504 of the resource library) and the one test QuarnLAD's brand rules
// make with it: IsBrand, the rule both editors share (a brand is a word whatever its letter case). The hint
// texts of the block-table pages and of the operand chooser come from the strings under every brand but
// Dravik's, whose templates hold them (the build's brand word "DRAVIK" is Dravik's); the dates of the clock
// page and of the printout are day first under "QZR". Header only: the text comes from the resource loader
// (quarn_os), which every caller links and the program layer itself does not need.
#pragma once

#include "common/app/Brands.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace lad {

inline constexpr UINT kIdsLadBrandText = 61504;

inline CString LadBrandText() {
    CString s;
    s.LoadString(kIdsLadBrandText);
    return s;
}

// Whether a brand text names the brand of the word.
inline bool IsBrandWord(const CString& strBrand, const char* pszWord) {
    return IsBrand(strBrand, pszWord);
}

// Whether this build's brand text names the brand of the word (letter case aside).
inline bool LadBrandIs(const char* pszWord) {
    return IsBrandWord(LadBrandText(), pszWord);
}

} // namespace lad
