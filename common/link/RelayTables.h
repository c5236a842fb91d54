// The command length tables of both editors: for every command number, the length of its request frame and of
// the reply the exchange waits for. QuarnFBD knows 141 commands, QuarnLAD 148; the first 72 request lengths
// are common, and so are the first 72 reply lengths but for four. Data only, transcribed once and checked by
// tests.
#pragma once

#include <array>
#include <cstddef>

// Which editor's build of the shared relay code runs.
enum class RelayProgram { Fbd, Lad };

namespace relaytables {

inline constexpr int kFbdCommandCount = 141;
inline constexpr int kLadCommandCount = 148;

// clang-format off
inline constexpr std::array<unsigned char, kFbdCommandCount> kFbdRequest = {
    10, 12,  9, 10, 10, 10, 10, 14, 13, 13,   //   0-9
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13,   //  10-19
    13, 13, 13, 24, 30, 35, 33, 33, 41, 33,   //  20-29
    31, 16, 16, 16, 16, 65, 23,106, 13, 13,   //  30-39
    13, 13, 13, 13, 27, 13, 13, 13, 13, 13,   //  40-49
    14, 18, 18, 19, 19, 30, 23, 25, 23, 10,   //  50-59
    16, 11, 17, 13, 12, 76, 13, 21, 10, 12,   //  60-69
    10, 13, 51, 28, 17, 13, 34, 38, 39, 47,   //  70-79
    36, 40, 43, 61, 59, 77, 29, 25, 82,128,   //  80-89
    30, 25, 76, 18, 36, 11, 11, 14, 14, 14,   //  90-99
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14,   // 100-109
    13, 13, 13, 13, 23, 16, 13, 13, 13, 13,   // 110-119
    13, 13, 13, 16, 16, 16, 13, 13, 13, 14,   // 120-129
    40, 39, 14, 36, 14, 23, 11, 20, 11, 14,   // 130-139
    13,                                       // 140
};

inline constexpr std::array<unsigned char, kFbdCommandCount> kFbdReply = {
    14, 10, 15, 16, 10, 10, 10, 11, 24, 31,   //   0-9
    33, 33, 33, 41, 33, 31, 16, 16, 16, 16,   //  10-19
    65, 23,106, 13, 13, 13, 13, 13, 13, 13,   //  20-29
    13, 13, 13, 13, 13, 13, 13, 13, 15, 15,   //  30-39
    16, 20, 24, 42, 13, 35, 11, 25, 18, 22,   //  40-49
    10, 13, 13, 13, 13, 13, 13, 13, 13, 16,   //  50-59
    10, 16, 10, 22, 76, 10, 21, 13, 12, 10,   //  60-69
    12, 14, 12, 14, 13, 17, 14, 14, 14, 14,   //  70-79
    14, 14, 14, 14, 14, 14, 14, 13, 13, 13,   //  80-89
    13, 13, 12, 11, 11, 36, 18, 28, 38, 38,   //  90-99
    39, 47, 36, 40, 43, 43, 61, 59, 77, 29,   // 100-109
    17, 17, 17, 82, 16, 23, 25, 25,128, 75,   // 110-119
    73, 41, 12, 22, 40,106, 18, 19, 23, 75,   // 120-129
    16, 14, 39, 14, 36, 11, 23, 13, 14, 24,   // 130-139
    24,                                       // 140
};
// 140 is the long form of the PWM read "BRP01"/"BRP02" (63 is the short one, 22 bytes): the stage at byte 10,
// the width in bytes 11-15 and the period in 16-20, so its checksum stands at 21-22 and its ETX at 23, 24 bytes
// as QuarnLAD's long PWM read (137). A 23-byte frame would put its checksum over the period's last digit.

// QuarnLAD: entries 0-71 as QuarnFBD's (replies but 46, 47, 63 and 65), then its own transfer commands.
inline constexpr std::array<unsigned char, kLadCommandCount> kLadRequest = {
    10, 12,  9, 10, 10, 10, 10, 14, 13, 13,   //   0-9
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13,   //  10-19
    13, 13, 13, 24, 30, 35, 33, 33, 41, 33,   //  20-29
    31, 16, 16, 16, 16, 65, 23,106, 13, 13,   //  30-39
    13, 13, 13, 13, 27, 13, 13, 13, 13, 13,   //  40-49
    14, 18, 18, 19, 19, 30, 23, 25, 23, 10,   //  50-59
    16, 11, 17, 13, 12, 76, 13, 21, 10, 12,   //  60-69
    10, 13,                                   //  70-71
            67, 29, 28, 37, 31, 27, 26, 78,   //  72-79
   121, 20, 12, 13, 13, 13, 13, 13, 13, 13,   //  80-89
    13, 13, 18, 11, 36, 11, 13, 13, 14, 14,   //  90-99
    14, 14, 12, 13, 13, 13, 13, 13, 11, 13,   // 100-109
    13, 51, 24, 26, 37, 24, 62, 26, 20, 38,   // 110-119
    56, 49, 70, 13, 13, 13, 13, 76, 16, 21,   // 120-129
    16, 44, 13, 16, 13, 13, 13, 13, 13, 16,   // 130-139
    40, 31, 14, 23, 11, 11, 93, 12,           // 140-147
};

inline constexpr std::array<unsigned char, kLadCommandCount> kLadReply = {
    14, 10, 15, 16, 10, 10, 10, 11, 24, 31,   //   0-9
    33, 33, 33, 41, 33, 31, 16, 16, 16, 16,   //  10-19
    65, 23,106, 13, 13, 13, 13, 13, 13, 13,   //  20-29
    13, 13, 13, 13, 13, 13, 13, 13, 15, 15,   //  30-39
    16, 20, 24, 42, 13, 35, 12, 41, 18, 22,   //  40-49
    10, 13, 13, 13, 13, 13, 13, 13, 13, 16,   //  50-59
    10, 16, 10, 24, 76, 12, 21, 13, 12, 10,   //  60-69
    12, 14,                                   //  70-71
            12, 13, 13, 13, 13, 13, 13, 13,   //  72-79
    13, 13, 67, 29, 28, 37, 31, 27, 27, 78,   //  80-89
   121, 20, 11, 18, 11, 36, 26, 20, 38, 56,   //  90-99
    49, 70, 51, 24, 26, 24, 24, 62, 16,103,   // 100-109
    20, 12, 13, 13, 13, 13, 13, 13, 13, 14,   // 110-119
    14, 14, 14, 11, 25, 11, 73, 10,128, 14,   // 120-129
    44, 16, 26, 22, 18, 19, 23, 24, 22, 40,   // 130-139
    16, 14, 31, 11, 23, 14, 12, 93,           // 140-147
};
// clang-format on

constexpr int CommandCount(RelayProgram p) {
    return p == RelayProgram::Fbd ? kFbdCommandCount : kLadCommandCount;
}

// Lengths of command n, 0 for a number outside the program's table.
constexpr int RequestLength(RelayProgram p, int n) {
    if (n < 0 || n >= CommandCount(p))
        return 0;
    return p == RelayProgram::Fbd ? kFbdRequest[std::size_t(n)] : kLadRequest[std::size_t(n)];
}
constexpr int ReplyLength(RelayProgram p, int n) {
    if (n < 0 || n >= CommandCount(p))
        return 0;
    return p == RelayProgram::Fbd ? kFbdReply[std::size_t(n)] : kLadReply[std::size_t(n)];
}

} // namespace relaytables
