// The display screens' upkeep after an edit: a screen field that shows a timer, counter, clock switch or
// comparator no coil uses any more (or one not set up) is blanked, and a field whose form the block's mode no
// longer has loses that part.
#pragma once

#include "lad/program/LadProgram.h"
#include "lad/sim/ProgramCheck.h"

namespace lad {

// Marks the used blocks of the program into `used` and clears the screen fields of screens 1-31 that name a
// block no longer used, by the block's mode:
// - a row field (a row starting with 0xF0 or 0xF1, the letter, two hex digits, the format at byte 5) of T, R, G
//   or C: blanked whole when the block is unused or not set up (a 0xF0 R row takes every 0xF0 R row of its
//   screen with it), a C row with format '2' or above unless the counter's mode is 8, a G row with format '2'
//   when the clock switch's mode is 4 or above;
// - an embedded field (0xF2, the letter, two hex digits) in any other row: T and G blanked (five bytes) when
//   unused or not set up; C blanked (six bytes) then, its two format bytes blanked in mode 8 and set to '#' in
//   modes 1-7. A field near a row's end reaches into the next row (at most to byte 68 of the record).
void UpkeepDisplayScreens(CLadProgram& program, LadBlockUsed& used);

} // namespace lad
