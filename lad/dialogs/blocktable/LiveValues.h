// The live values the block-table pages show while the program runs, read from the run records of the scan
// (the simulation writes them, and so does the monitor): window-free, for the view's host answers.
#pragma once

#include "lad/sim/LadRunState.h"

namespace lad {

// A timer's current time, a counter's count, a data register's value (registers 201-240: the project's);
// 0 for another kind or an index outside the records.
int BlockLiveValue(const CLadProgram& program, const CLadRunState& state, int nKind, int nIndex);
// A block's result (nOperand 0) and operands from 1, as IBlockTableHost::LiveOperand names them.
int BlockLiveOperand(const CLadRunState& state, int nKind, int nIndex, int nOperand);

} // namespace lad
