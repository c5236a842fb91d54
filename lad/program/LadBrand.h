// The brand text of this build (string 61504 of the resource library) and the one test QuarnLAD's brand rules
// make with it: the text is the brand word exactly, letter case included ("DRAVIK", this build's word, is not
// "Dravik"). The hint texts of the block-table pages and of the operand chooser come from the strings under
// every brand text but "Dravik", whose templates hold them; the dates of the clock page and of the printout are
// day first under "QZR"; the model tables take the row of the word the text is. Header only: the text comes
// from the resource loader (quarn_os), which every caller links and the program layer itself does not need.
#pragma once

#include "common/app/Brands.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <string_view>

namespace lad {

inline constexpr UINT kIdsLadBrandText = 61504;

inline CString LadBrandText() {
    CString s;
    s.LoadString(kIdsLadBrandText);
    return s;
}

// Whether a brand text is the brand word, letter for letter (case included).
inline bool IsBrandWord(std::string_view brand, std::string_view word) {
    return brand == word;
}
inline bool IsBrandWord(const CString& strBrand, const char* pszWord) {
    return IsBrandWord(std::string_view(strBrand.GetString(), (size_t)strBrand.GetLength()), pszWord);
}

// Whether this build's brand text is the brand word, letter for letter.
inline bool LadBrandIs(const char* pszWord) {
    return IsBrandWord(LadBrandText(), pszWord);
}

} // namespace lad
