// The ladder's four analog output channels, without a window: where each output's value comes from (a fixed
// constant or an element of the program) in the analog output table, the mode and the raw output value the
// program keeps in data registers D0-D3 and D4-D7, the relation of the constant to the raw value, the labels
// ("10.00 V", "20.00 mA") and the typing rules of the value and number edits.
#pragma once

#include "lad/program/LadProgram.h"

#include "platform/core/String.h"

namespace lad {

inline constexpr int kAnalogOutputs = 4;

// One channel as the dialog edits it: the source kind byte (0 a fixed value, else the kind in its high
// nibble), bytes A and B (the constant's four BCD digits, or the element's number and 0), the mode (0-3) and
// the raw output value.
struct AnalogOutChannel {
    BYTE kind = 0, a = 0, b = 0;
    int nMode = 0;
    int nRaw = 0;
};

// The bytes of channel n (0-3) in the output table: entry n + 1's bytes 1-3 (its byte 0 is the entry number).
inline constexpr int AnalogOutKindByte(int n) { return 10 * n + 1; }
// The data registers of channel n (0-3) in the project's stored values (registers 201-240): the mode D0 + n and
// the raw value D4 + n.
inline constexpr int AnalogOutModeIndex(int n) { return kRegAqModeFirst + n - kFirstStoredRegister; }
inline constexpr int AnalogOutRawIndex(int n) { return kRegAqRawFirst + n - kFirstStoredRegister; }

// The channels of a program, and back into it (the table's other bytes stay).
void ReadAnalogOutputs(const CLadProgram& program, AnalogOutChannel channels[kAnalogOutputs]);
void WriteAnalogOutputs(CLadProgram& program, const AnalogOutChannel channels[kAnalogOutputs]);

bool IsCurrentMode(int nMode);
// The largest raw value of a mode: 2047 in the current modes (1, 3), else 4095.
int AnalogOutMaxRaw(int nMode);
// raw = C x 4096 / 1000; C = raw x 1000 / 4096 rounded half up.
int RawOfConstant(int nConstant);
int ConstantOfRaw(int nRaw);
// The constant of BCD bytes A (thousands, hundreds) and B (tens, ones); a byte that is no BCD reads its
// nibbles as they are.
int ConstantOfBytes(BYTE a, BYTE b);
void ConstantToBytes(int nConstant, BYTE& a, BYTE& b);

// What the dialog does when it opens: the raw value of a fixed value with a raw value of 0 follows its
// constant when both bytes of the constant are not 0 (a constant with a zero byte, 0500, keeps its raw value
// 0, and OK writes that 0 back into its register), a mode above 3 reads 0, the raw value is kept in its
// mode's range.
void PrepareAnalogOutput(AnalogOutChannel& ch);

// The mode's description (string 61694 + mode; a mode outside 1-3 counts as 0).
CString AnalogOutModeText(int nMode);
// The label of a fixed value of channel n (0-3): its value register, string 61722 and the constant with two
// decimals, in volts (C / 100) or milliamperes (C x 4 / 100): "  DRD4 value:10.00 V". Empty for an element.
CString AnalogOutLabel(int n, const AnalogOutChannel& ch);

// The characters a number edit takes and the largest number for a source kind (the kind byte's high nibble).
struct AnalogOutNumberRule {
    const char* chars;
    int nLargest;
};
AnalogOutNumberRule AnalogOutNumberRuleOf(int nKind);

// The value edit's rule: digits only, at most the mode's largest raw value; on success the constant and the
// kind byte 0 are stored and the raw value is v. False leaves the channel as it was.
bool TypeAnalogOutValue(AnalogOutChannel& ch, const CString& strText);
// The number edit's rule: the kind's characters, at most its largest number (hex); 0 stores 1.
bool TypeAnalogOutNumber(AnalogOutChannel& ch, const CString& strText);
// A new source: index 0 the fixed value (kind, A, B cleared), index i the kind i + 1 with element 1; the raw
// value is 0 either way.
void ChooseAnalogOutSource(AnalogOutChannel& ch, int nIndex);
// A new mode: a fixed value whose raw value does not fit a current mode becomes 2047 (constant 500).
void ChooseAnalogOutMode(AnalogOutChannel& ch, int nMode);

} // namespace lad
