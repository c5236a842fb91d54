// The two-key entry of a number list: a list of numbers 01 to N (entry k holds number k + 1) takes a number
// typed as two hexadecimal keys, the first one opening the list (1 then F selects 1F). Both editors' dialogs
// use it for their element, register and station lists.
#pragma once

#include "platform/core/WinTypes.h"

#include <optional>

// The value of a key as a hexadecimal digit (0-9, A-F, numeric pad 0-9); -1 for another key.
int HexKeyValue(UINT nVirtKey);

// What a key does whose digit names no entry of the list (a first key 9 on a list of four, or a second key
// past the end after a two-digit value beyond the list).
enum class TypeAheadBeyond {
    Clamp,  // the last entry is selected
    Ignore, // the key selects nothing
};

// Type-ahead into a list of nCount entries: the entry a key selects, from the key before it (nLastKey, only
// when the list is open) and the key. A closed list takes the digit as the first of two (entry digit - 1);
// the main keyboard's 0 on a closed list is not taken (nothing). An open list takes the two digits as one
// number: its entry when it lies in the list, entry 0 for 0, else the second digit's entry (entry 0 for a
// zero key). Never an index outside the list; a digit beyond it follows eBeyond.
std::optional<int> TypeAheadIndex(int nCount, bool bOpen, UINT nLastKey, UINT nKey,
                                  TypeAheadBeyond eBeyond = TypeAheadBeyond::Clamp);
