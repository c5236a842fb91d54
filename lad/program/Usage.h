// The used-operand rows of the ladder program, with no window: one row of '*' marks per operand family under
// the digits of the edit screen's label rows ("I:123456789ABC", "Q:12345678 P:1" ...), the free-cell count
// and the D-contact count, and the H blocks a cell names. Derived state: rebuilt from the grid after every
// edit, undo, load and read; the program check reads the rows (a P block's mark at the end of the Q row, the
// L row's marks).
#pragma once

#include "lad/program/LadProgram.h"

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace lad {

// The rows in the edit screen's order.
enum UsageRow : int {
    kUsedI,
    kUsedZ,
    kUsedX,
    kUsedQ, // also the P blocks: position 13
    kUsedY,
    kUsedM,
    kUsedT,
    kUsedC,
    kUsedR,
    kUsedG,
    kUsedH,
    kUsedL,
    kUsedSpare, // never marked
    kUsageRows
};
inline constexpr int kUsageRowLength[kUsageRows] = {14, 6, 14, 14, 14, 18, 18, 18, 18, 18, 18, 11, 4};
// The Q row's position of a used P block (under the "1" of "P:1").
inline constexpr int kUsedPwmPos = 13;
inline constexpr int kHmiBlocks = 31;

struct LadUsage {
    LadUsage();
    bool operator==(const LadUsage&) const = default;

    CString rows[kUsageRows]; // blanks, '*' at the used numbers
    int nFreeCells = 0;       // cells of the grid with nothing in them
    int nDCount = 0;          // D contacts
    // H blocks 1-31 a cell names (index = number; 0 unused): the caller marks them used for the block pages.
    BYTE hNamed[kHmiBlocks + 1] = {};
};

// Marks the operand whose letter is byte pos of the first cell plane (the byte before it tells the
// two-letter blocks, which mark nothing; at pos 0 there is none). Numbers beyond a row are not marked.
void MarkCellUsage(const CLadProgram& program, int pos, LadUsage& usage);
// Recomputes the rows and counters from every grid line: each contact cell's letter and the coil cell's.
void RefreshUsageStrings(const CLadProgram& program, LadUsage& usage);
// The same, as a new value.
LadUsage ProgramUsage(const CLadProgram& program);

} // namespace lad
