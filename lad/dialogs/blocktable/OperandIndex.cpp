// The operand index function, as one table per model.
#include "lad/dialogs/blocktable/OperandIndex.h"

#include <cstring>

namespace lad {

namespace {

constexpr char kLetters[] = "IXZQYMNTCRGixzqymntcrg";
constexpr int kFull[22] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
constexpr int kBasic[22] = {1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 17, 18, 19, 20};

} // namespace

int OperandIndexFromLetter(char cLetter, bool bBasicModel) {
    // std::strchr would match the terminating null of kLetters, so '\0' is turned away before the
    // search.
    if (cLetter == '\0')
        return 0;
    const char* p = std::strchr(kLetters, cLetter);
    if (p == nullptr)
        return 0;
    // The letter's offset in kLetters picks the position: 'T' at offset 7 gives 8 in the full list
    // but 7 in the basic one, which has no N.
    return (bBasicModel ? kBasic : kFull)[p - kLetters];
}

} // namespace lad
