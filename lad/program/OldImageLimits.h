// The limits of the older program image (relays of firmware 2.5 and lower): operand numbers of one hexadecimal
// digit, 15 entries a block table, one PWM channel, no N markers and none of the arithmetic, PID,
// multiplexer, ramp, data register, shift and MU blocks, and 200 lines. The Write tests a program against them
// before it goes to such a relay (showing the first problem), the model change to learn whether the program
// fits an older model. Window-free: the caller shows the message.
#pragma once

#include "lad/program/LadProgram.h"

#include <functional>

namespace lad {

// The message formats: a problem in the grid or the HMI pages, and one in the block tables.
inline constexpr UINT kStrOldGridLimit = 61670;
inline constexpr UINT kStrOldTableLimit = 61671;

struct OldImageLimits {
    // The program fits the older image.
    bool bFits = true;
    // The first failed test that has a message: its format (0 when none failed, or only the test of lines
    // 200-299, which has none) and the text it is filled with: string nWhatId of the resource library (0 none)
    // followed by strWhat. The caller, which has the resource library, makes the message of them.
    UINT nFormat = 0;
    UINT nWhatId = 0;
    CString strWhat;
};

// The string ids of the texts.
inline constexpr UINT kStrOldLimitTimers = 61562;
inline constexpr UINT kStrOldLimitCounters = 61563;

// Whether a block table entry is used (the program check's marks).
using BlockUsedFn = std::function<bool(LadTable table, int n)>;

// Tests the program's grid, HMI pages 1-15 and used entries 1-15 of the timer, counter, comparator, PWM and
// data link tables. Stops at the first test with a message; the emptiness of lines 200-299 only clears bFits.
OldImageLimits CheckOldImageLimits(const CLadProgram& program, const BlockUsedFn& used);

} // namespace lad
