// The search rules of the ladder's Find and Replace windows, without a window: the normalisation and check of
// a typed operand text, the search keys of an operand or of a comment, the match of a key at a cell, Find
// Next from the cursor in either direction and Find All over the whole grid.
//
// Display lines 0-799 show either a program row or (line flag 1) a comment line; program rows are numbered in
// display order without the comment lines. The cursor is a display line and a column 0-10 (column 2k is cell
// k). The letter byte of a contact cell k is byte 4k of its row, of the coil cell L byte 4L+1.
#pragma once

#include "lad/program/LadProgram.h"

#include "platform/core/String.h"

#include <vector>

namespace lad {

// What ValidateOperandText finds of a typed operand.
enum OperandCheck { kOperandValid = 0, kOperandUnavailable = 1, kOperandInvalid = 2 };

// Normalises the text in place (one-letter operands to three characters, I1 -> I01; two-letter operands and
// the blank, D and dash forms to four) and checks it against the ranges (element counts) and the model code's
// bits 0x02 (no H), 0x04 (P) and 0x20 (L). A text whose form does not read is left filled with blanks to four
// characters (a single character other than D, d or '-' first takes one blank), as the message names it.
int ValidateOperandText(CString& strText, int nModelCode);

// The key of an operand text as normalised; by comment, the operands whose comment equals the text exactly,
// in note-key order (1-14, then 20-26), each once.
std::vector<CString> FindKeysByComment(const CElemNote& notes, const CString& strComment);

// Whether the four bytes of a coil name a two-letter operand (AS01, DR05, MX01): its second byte is part of
// that name, not the letter of a one-letter coil (DR05 is no coil R05).
bool IsTwoLetterCoil(const char* coil);
// Whether key s matches cell k of program row r: the coil with a four-character key by its four bytes; any
// other cell by the three bytes from its letter byte, the byte before the letter not being 'M', and at the
// coil the coil not being a two-letter one (a shorter key names a one-letter element).
bool KeyMatchesCell(const CLadProgram& program, int nRow, int nCell, const CString& key);
// The first key that matches, or -1.
int MatchingKey(const CLadProgram& program, int nRow, int nCell, const std::vector<CString>& keys);

struct FindHit {
    int line = 0;   // display line
    int column = 0; // cursor column, 2 x the cell
    bool operator==(const FindHit&) const = default;
};

// The program row a display line shows, or -1 for a comment line or a line past the grid.
int RowOfDisplayLine(const CLadProgram& program, int nLine);

// From the cursor (display line, column), the next matching cell downward or upward, without wrap-around;
// true with the hit when there is one.
bool FindNextCell(const CLadProgram& program, const std::vector<CString>& keys, int nLine, int nColumn,
                  bool bDown, FindHit& hit);
// Every matching cell from the first row on, each key that matches a cell giving a hit (the list grows as far
// as the grid's hits go).
struct FindAllHit {
    FindHit at;
    CString key;
};
std::vector<FindAllHit> FindAllCells(const CLadProgram& program, const std::vector<CString>& keys);

} // namespace lad
