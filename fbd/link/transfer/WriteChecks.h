// The checks a Write makes of the diagram against the linked relay's firmware before anything is sent:
// features the firmware lacks, the limits of firmware below 2.0 and below 2.6, and the AR and MU modes of
// firmware below 3.21 and 3.81. Each returns the first reason a check fails as the text to show (the
// resource library's texts, formatted with the block), or an empty text when the diagram passes.
#pragma once

#include "fbd/program/ProgramData.h"

#include "platform/core/String.h"

namespace fbd::transfer {

// Flags of features the firmware (its version text read as a number) lacks: 4 a clock switch in mode 3
// (stored), 2 a Z input, 1 a V or AT input. 0 at 1.8 or above.
int CheckFirmwareFeatures(const CFbdProgramData& program, double fVersion);
// The text of the first flag set (4, then 2, then 1); empty for 0.
CString FeatureRefusalText(int nFlags);
// Below firmware 2.0: a timer in stored mode 7, a clock switch in mode 4, a comparator in mode 5.
CString CheckFirmware20Limits(const CFbdProgramData& program);
// Below firmware 2.6: block numbers above 99, elements above what the older relay numbers, the modes and
// kinds it lacks.
CString CheckFirmware26Limits(const CFbdProgramData& program);
// An AR block in mode 2 below firmware 3.21, an MU block in mode 6 below 3.81.
CString CheckArMuLimits(const CFbdProgramData& program, double fVersion);

} // namespace fbd::transfer
