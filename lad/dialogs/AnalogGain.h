// The gain and offset of the relay's eight analog inputs, without a window: where they sit in the program's
// analog input table, the texts the dialog shows, the typing rule of the offset edits, the stored
// bytes of what was typed, the "AW" frame that writes one input into the relay and which inputs an OK sends.
#pragma once

#include "lad/program/LadProgram.h"

#include "platform/core/String.h"

#include <vector>

namespace lad {

inline constexpr int kAnalogGainInputs = 8;

// Input k (1-8): entry k of the analog input table; byte 1 the gain's hundreds, byte 2 its tens and ones in
// BCD, byte 3 the offset's sign (0x10 negative), byte 4 the offset's two digits in BCD (entry byte 0 is the
// entry number).
inline constexpr int AnalogGainEntry(int k) { return 1 + 10 * (k - 1); }

struct AnalogGainField {
    int nGain = 10;
    CString strOffset;
};

// The fields of input k as the dialog opens: gain 100 x byte 1 + BCD byte 2, offset sign and "%d" of the
// BCD byte 4 ("+0", "-5", "+23"). A byte that is no BCD reads its nibbles as they are.
AnalogGainField ReadAnalogGain(const CLadProgram& program, int k);
// Stores a gain (1-999) and an offset text (one the typing rules allow) into entry k's bytes 1-4.
void WriteAnalogGain(CLadProgram& program, int k, int nGain, const CString& strOffset);

// The gain of a text when OK reads it: an integer of 1-999; -1 for anything else.
int GainOfText(const CString& strText);
// Whether an offset edit may hold the text: empty; a sign or 1-9; a sign or 1-9 followed by a digit; a sign or
// 1-9, then 1-5, then a digit; and its value (a lone sign counts 0) within -50 to +50.
bool IsOffsetText(const CString& strText);

// Whether entry k holds the defaults (gain 10, offset +00).
bool IsDefaultAnalogGain(const CLadProgram& program, int k);
// The inputs an OK sends while linked, ascending: of the first 8 (firmware above 1.6) or 4, each input that
// does not hold the defaults, and each input whose bytes the dialog changed (an input set back to the
// defaults is sent too, or the relay would keep its old values).
std::vector<int> AnalogGainInputsToSend(const CLadProgram& before, const CLadProgram& after, float fFirmware);
// The data of the "AW" request for input k, bytes 7-13: the input's hex digit, the gain's three digits, the
// offset's sign ('-' only for byte 3 exactly 0x10) and its two digits.
CString AnalogGainFrameData(const CLadProgram& program, int k);

} // namespace lad
