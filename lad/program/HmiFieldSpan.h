// The cells an HMI screen's in-row field takes, as the HMI editor reserves them for it.
#pragma once

#include "lad/program/LadProgram.h"

namespace lad {

// The cells an in-row field (0xF2) of kind letter kind takes from its 0xF2 cell on: A and T 5, D and O 6, W
// 7, I, M, N, X and Z 4, a counter 4 when nCounterMode (the counter's mode) is 8, else 6; 0 for any other
// letter.
inline int HmiInRowSpanOfMode(char kind, int nCounterMode) {
    if (kind == 'C')
        return nCounterMode == 8 ? 4 : 6;
    static constexpr struct {
        char kind;
        int span;
    } kSpans[] = {{'A', 5}, {'T', 5}, {'D', 6}, {'O', 6}, {'W', 7},
                  {'I', 4}, {'M', 4}, {'N', 4}, {'X', 4}, {'Z', 4}};
    for (const auto& s : kSpans)
        if (s.kind == kind)
            return s.span;
    return 0;
}

// The mode of counter n (1-31): the high half of its entry's byte 1; 0 for any other number.
inline int HmiCounterMode(const CLadProgram& program, int n) {
    return n >= 1 && n <= 31 ? program.m_tblC[1 + 10 * (n - 1) + 1] >> 4 : 0;
}

// The span of an in-row field of kind letter kind and element n, a counter's by its mode in the program.
inline int HmiInRowSpan(const CLadProgram& program, char kind, int n) {
    return HmiInRowSpanOfMode(kind, kind == 'C' ? HmiCounterMode(program, n) : 0);
}

} // namespace lad
