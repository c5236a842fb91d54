// The request that sends one block's setting to the linked relay after it was changed on an HMI page ("PW"
// and the block's kind letter and number). Window-free: a function of the program value.
#pragma once

#include "lad/program/LadProgram.h"

namespace lad {

// The "PW" request of block n (1-31) of kind 'T', 'C', 'G' or 'R' into frame (room for 40 bytes), with its
// checksum and end character at the command's request length. Returns the command number to send it with
// (51 timer, 53 counter, 55 counter of mode 8, 56 clock switch of modes 1, 2 and 4, 57 of mode 3, 58
// comparator), or 0 when there is nothing to send (another kind, a number outside 1-31, a clock switch of
// another mode). The block number goes as two hex digits in bytes 8-9; a reference as its name ("T1A",
// "DR12") followed by blanks.
int BuildHmiParamWriteFrame(const CLadProgram& program, char kind, int n, BYTE* frame);

} // namespace lad
