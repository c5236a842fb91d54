// The rules of the ladder's Replace window, without a window: the working copies of the typed texts, the kind of
// a replacement operand, the search from the cursor in the three directions (up, down, the whole program), the
// cursor's step by columns, and the placing of a replacement at a matched cell (what may stand there, the
// coils that may be used only once).
#pragma once

#include "lad/dialogs/FindOperand.h"

namespace lad {

// The search directions of the window's radio group.
enum ReplaceDirection { kReplaceUp = 0, kReplaceDown = 1, kReplaceWhole = 2 };

// The working copy of a typed text: one character D, d or '-' gets "---" appended, an empty text becomes four
// blanks; anything else as typed (ValidateOperandText normalises it).
CString PrepareReplaceText(const CString& strTyped);

// What a replacement operand may replace: contact-only (I X Z m n t c r g q d '-', D not followed by R),
// coil-only (H P L S, PI, AS AR MD MX DR), a block (T C R G: a contact or a coil), anything else (Q Y M N ...).
enum class ReplaceKind { ContactOnly, CoilOnly, Block, Other };
ReplaceKind ReplaceKindOf(const CString& strOperand);

// The first cell matching key from cell nCell of display line nLine on, in the direction: down scans to the
// grid's last row; up from the cell toward cell 0, then the lines above from their coils (a cell below 0
// starts at the coil of the line above); whole as down, then on from display line 0 until line nLine was
// scanned again from its first cell (rows past the grid skipped). A cell past the coil starts at the next
// line's cell 0.
bool FindReplaceCell(const CLadProgram& program, const CString& key, int nLine, int nCell, int nDirection,
                     FindHit& hit);
// The search from the cursor (display line, column): down and whole start at cell (column + 1) / 2, the cursor's
// own cell for a cell column, up one cell before it.
bool FindReplaceFromCursor(const CLadProgram& program, const CString& key, int nLine, int nColumn, int nDirection,
                           FindHit& hit);

// The cursor moved by n columns, a line having 2 x cells - 1 columns: past the last column on to column 0 of
// the next display line, below column 0 to the last column of the line above, never past lines 0 and 799.
void StepCursorColumns(const CLadProgram& program, int& nLine, int& nColumn, int n);

// The outcome of placing a replacement at a matched cell.
enum class PlaceResult {
    Written,         // the cell holds the replacement
    AskContactOnly,  // a contact-only operand at the coil: nothing written, the user is asked
    AskCoilOnly,     // a coil-only operand at a contact: nothing written, the user is asked
    DuplicateCoil,   // the coil exists in another row: nothing written, the command ends
    NotWritten,      // a data register at the coil: nothing written, the command goes on
};
// Places P (normalised) at cell nCell of program line nLine: a contact takes P's first three characters; a
// coil of T C R G H P L S its function code (7 for Replace, a blank for Replace All) and P's three characters
// unless a row's coil already holds them; AS AR PI MD MX the coil's four bytes unless a row's coil holds them;
// DR nothing; any other operand the coil's three letter and number bytes.
PlaceResult PlaceReplacement(CLadProgram& program, int nLine, int nCell, const CString& P, bool bReplaceAll);

} // namespace lad
