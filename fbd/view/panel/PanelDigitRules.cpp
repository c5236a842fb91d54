#include "PanelDigitRules.h"

#include "common/panel/LcdModel.h"

namespace fbd::paneldigits {

using panel::kGlyphBlank;
using panel::kGlyphDigit0;

int ArithLargestDigit(const int digits[5], int index) {
    const int* d = digits;
    switch (index) {
        case 0: // 3 while the four lower digits keep 3xxxx at or below 32767
            return 1000 * d[1] + 100 * d[2] + 10 * d[3] + d[4] <= 2767 ? 3 : 2;
        case 1:
            if (d[0] != 3)
                return 9;
            return 100 * d[2] + 10 * d[3] + d[4] <= 767 ? 2 : 1;
        case 2:
            if (d[0] != 3 || d[1] != 2)
                return 9;
            return 10 * d[3] + d[4] <= 67 ? 7 : 6;
        case 3:
            if (d[0] != 3 || d[1] != 2 || d[2] != 7)
                return 9;
            return d[4] <= 7 ? 6 : 5;
        case 4:
            return d[0] == 3 && d[1] == 2 && d[2] == 7 && d[3] == 6 ? 7 : 9;
        default:
            return 9;
    }
}

int StepArithDigit(const int digits[5], int index, bool up) {
    const int largest = ArithLargestDigit(digits, index);
    const int d = digits[index];
    if (up)
        return d + 1 > largest ? 0 : d + 1;
    return d - 1 < 0 ? largest : d - 1;
}

int StepValueDigit(int cells[6], int index, bool up, int lo, int hi, int minusGlyph) {
    if (index < 0 || index > 5)
        return kGlyphBlank;
    if (index == 0) {
        if (lo < 0)
            cells[0] = cells[0] == kGlyphBlank ? minusGlyph : kGlyphBlank;
        return cells[0];
    }
    auto digit = [&](int k) { return panel::IsDigitGlyph(cells[k]) ? cells[k] - kGlyphDigit0 : 0; };
    const bool negative = cells[0] != kGlyphBlank;
    int magnitude = 0;
    for (int k = 1; k <= 5; ++k)
        magnitude = magnitude * 10 + digit(k);
    int p = 1;
    for (int k = index; k < 5; ++k)
        p *= 10;
    const int d = digit(index);
    const int rest = magnitude - d * p;
    auto inRange = [&](int candidate) {
        const int v = (rest + candidate * p) * (negative ? -1 : 1);
        return v >= lo && v <= hi;
    };
    int next = d;
    if (up) {
        // d + 1, or 0 when that leaves the range; when 0 leaves it too (a range from 1), the next digit upward
        // that keeps the value in it.
        next = d == 9 ? 0 : d + 1;
        if (!inRange(next))
            next = 0;
        for (int k = 1; k <= 9 && !inRange(next); ++k)
            next = k;
        if (!inRange(next))
            next = d;
    } else {
        // d - 1, d - 2 ... 0, then 9, 8 ... d + 1: the first that keeps the value in its range.
        for (int k = 1; k <= 9; ++k) {
            const int candidate = (d - k + 10) % 10;
            if (inRange(candidate)) {
                next = candidate;
                break;
            }
        }
    }
    cells[index] = kGlyphDigit0 + next;
    return cells[index];
}

} // namespace fbd::paneldigits
