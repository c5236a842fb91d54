// The operand letters of the shift register's area and the data link's kind, as their dialogs list them.
#pragma once

namespace fbd {

// The operand letter of a shift register's area (its first parameter, in the order of the dialog's area
// list: Q, Y, M, N) and of a data link's kind (its second, in the order of the dialog's kind list: I, X, Q, Y,
// M, N); empty outside those lists.
const char* ShiftAreaLetter(int nArea);
const char* LinkKindLetter(int nKind);

} // namespace fbd
