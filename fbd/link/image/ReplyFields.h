// Reading the fields of a relay's reply: every access is held to the reply's length, and a number is taken
// only when its characters are what the writer puts there.
#pragma once

#include "fbd/blocks/Pwm.h"

#include "platform/core/WinTypes.h"

#include <optional>

namespace fbd::image {

// A reply seen through its checked length.
struct Rec {
    const BYTE* p;
    int n;

    char At(int i) const { return i >= 0 && i < n ? (char)p[i] : '\0'; }

    // Decimal digits first..last, all of them digits.
    std::optional<int> Digits(int first, int last) const {
        int v = 0;
        for (int i = first; i <= last; ++i) {
            const char c = At(i);
            if (c < '0' || c > '9')
                return std::nullopt;
            v = v * 10 + (c - '0');
        }
        return v;
    }
    // Upper- or lower-case hex digits first..last.
    std::optional<int> HexDigits(int first, int last) const {
        int v = 0;
        for (int i = first; i <= last; ++i) {
            const int d = HexDigitValue(At(i));
            if (d < 0)
                return std::nullopt;
            v = v * 16 + d;
        }
        return v;
    }
    // A number as the writer puts it into a field: blanks, leading zeros, a '-' and digits, blanks
    // ("00123", "0-0007", " 12 "); anything else is damage.
    std::optional<long long> Number(int first, int last) const {
        int i = first;
        while (i <= last && At(i) == ' ')
            ++i;
        while (i <= last && At(i) == '0')
            ++i;
        bool neg = false;
        if (i <= last && At(i) == '-') {
            neg = true;
            ++i;
        }
        long long v = 0;
        int digits = 0;
        while (i <= last && At(i) >= '0' && At(i) <= '9') {
            v = v * 10 + (At(i) - '0');
            ++i;
            ++digits;
        }
        while (i <= last && At(i) == ' ')
            ++i;
        if (i <= last || (neg && digits == 0))
            return std::nullopt;
        return neg ? -v : v;
    }
};

// Printable name characters of a source code.
inline bool IsNameChar(char c) {
    return c > ' ' && c < 0x7F;
}

} // namespace fbd::image
