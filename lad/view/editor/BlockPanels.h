// The texts of the block parameter panels that do not depend on a table layout: the lead blank, the three
// input styles of a (letter, number) pair, the comparator's operand and volts, and the ramp's rate.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace lad {

// A text of exactly five characters gets a blank in front; any other stays as it is.
CString PanelLeadBlank(const CString& s);
// Counters and PWM: letter 'L' gives the pair as two characters and "w" (the low level 'L','o' as "Low");
// otherwise the letter and the number in two upper-case hex digits.
CString PanelInputU(BYTE letter, BYTE number);
// Timers: number 'o' gives "Low"; otherwise the letter and two upper-case hex digits.
CString PanelInputT(BYTE letter, BYTE number);
// Multiplexers, ramps and SHIFT: letter 'L' gives "Low"; otherwise the letter and two lower-case hex digits.
CString PanelInputX(BYTE letter, BYTE number);
// A comparator operand (kind byte, number byte): 0xA0 and above a reference ("%s%.2X V" of its prefix),
// below a constant "%.2X.%.2XV".
CString PanelCompareInput(BYTE kind, BYTE number);
// Hundredths of a volt as "%.2d.%.2dV".
CString PanelVolts(int nHundredths);
// The ramp's rate: mode 1 "%.2d.%.2d" after a lead blank, other modes "%.4d.%d"; the integer part toward
// zero, the decimals from the floor.
CString PanelRampRate(float f, bool bModeOne);

} // namespace lad
