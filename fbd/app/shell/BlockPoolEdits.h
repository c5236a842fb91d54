// What a block's property dialog changes in the operand pool after OK: the used flags of a numbered block's
// old and new number (a timer in mode 6 holds a second number), and the move of a named operand block's used
// flag from its old name to its new one. Every access is checked against the group's size, and a group's free
// count follows every flag that changes.
#pragma once

#include "fbd/blocks/BlockKinds.h"

#include "platform/core/String.h"

namespace fbd {

class COperandPool;
class CTimer;

// Whether number n (1-based) of the group is used; a number the group has no flag for is not.
bool IsNumberUsed(const COperandPool& pool, OperandKind kind, int n);
// Sets or clears the flag of number n; a number outside the group changes nothing.
void SetNumberUsed(COperandPool& pool, OperandKind kind, int n, bool bUsed);

// A numbered block (not a timer) takes the number nNew: the old number's flag is cleared and the new one's
// set. A number outside the group is not taken: the block keeps nOld, whose flag stays set. Returns the
// number the block has now.
int ApplyBlockNumber(COperandPool& pool, OperandKind kind, int nOld, int nNew);

// A timer's numbers after its dialog (its new mode already written): the old number and, when it was in
// mode 6, its second number are given back; the new number is taken when its flag is clear, else the timer
// keeps its own (and its flag). In mode 6 a timer whose number or mode changed takes as second number the one
// after its number when that is free and below the group's size, else the lowest free one; one whose number
// and mode stayed keeps its second number. Leaving mode 6 leaves no second number (-1).
void ApplyTimerNumbers(COperandPool& pool, CTimer& timer, int nOldNumber, int nNew, int nOldMode,
                       int nOldSecond);

// A named operand block changes its name from strOld to strNew: the used flag moves to the new name's
// position. Returns false, changing nothing, when the name stays or the group holds no such new name; a
// block whose old name the group does not hold clears no other block's flag.
bool MoveOperandName(COperandPool& pool, OperandKind kind, const CString& strOld, const CString& strNew);

} // namespace fbd
