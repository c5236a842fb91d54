// The contact operand list and the reference edit check.
#include "common/dialogs/OperandEdit.h"

#include "common/HexDigits.h"
#include "platform/ui/Ui.h"

#include <algorithm>
#include <string>

char OperandLetterFromIndex(int nIndex, bool bBasicModel) {
    static constexpr char kFull[] = "IXZQYMNTCRGixzqymntcrg";
    static constexpr char kBasic[] = "IXZQYMTCRGixzqymtcrgrg";
    if (nIndex < 1 || nIndex > 22)
        return ' ';
    return (bBasicModel ? kBasic : kFull)[nIndex - 1];
}

namespace {

// The largest number of a kind; 0 for the kinds without a range (N and unknown kinds).
int KindRange(int nKind, bool bBasicModel) {
    switch (nKind) {
    case kSourceV:
    case kSourceA:
        return 8;
    case kSourceT:
    case kSourceC:
    case kSourceAS:
    case kSourceMD:
        return bBasicModel ? 15 : 31;
    case kSourceAT:
    case kSourceAQ:
        return 4;
    case kSourceDR:
        return 0xF0;
    case kSourcePI:
    case kSourceMX:
    case kSourceAR:
        return 15;
    default:
        return 0;
    }
}

} // namespace

bool ValidateOperandText(CString& strText, int nKind, int nCaret, bool bBasicModel) {
    std::string text = (const char*)strText;
    if (text == "0" || text.empty())
        return true;
    if (text == "00")
        return false;
    if (text.size() > 2) {
        // An overtyping edit: the character typed before the caret replaces the one at the caret.
        const size_t at = std::min(nCaret > 0 ? (size_t)nCaret : 0, text.size());
        const char typed = text[at > 0 ? at - 1 : 0];
        const size_t erase = at > 0 ? at : 1;
        if (erase < text.size())
            text.erase(erase, 1);
        text[at > 0 ? std::min(at - 1, text.size() - 1) : 0] = typed;
        text = text.substr(text.size() - 2);
        strText = text.c_str();
    }
    const std::string number = text.size() == 1 ? "0" + text : text;
    const int hi = HexDigitValue(number[0]);
    const int lo = HexDigitValue(number[1]);
    if (hi < 0 || lo < 0)
        return false;
    const int value = hi * 16 + lo;
    if (nKind == kSourceDR && value > 0xF0) {
        strText = "F0";
        return true;
    }
    const int range = KindRange(nKind, bBasicModel);
    if (range == 0)
        return true;
    return value >= 1 && value <= range;
}
