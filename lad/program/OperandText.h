// The texts of operands the ladder program names in its bytes, with no window: the display text of a stored
// block parameter (a constant or a reference to another element, OperandName) and the operand comments of a
// grid cell, of four loose cell bytes or of an element kind and entry (the comment lookups). The editor's
// painters, the panel, the dialogs and the print listing all read them here.
#pragma once

#include "lad/program/LadProgram.h"

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace lad {

// The two codings of a stored parameter operand.
enum OperandForm : int {
    kOperandRef = 1,  // a parameter reference of the T, C, G and P tables
    kOperandSlot = 2, // a value slot of the AS, MD, PI, MX, AR, DR and MU tables
};

// The text of the three operand bytes code[0..2] with nDigits digits (4, 5 or 6) in form 1 or 2. Form 1 is
// padded: to four characters for 4 digits ("0000" when it names nothing, a short name after a blank), to six
// for 6 digits ("000000", a three-character name after a blank); form 2 is not padded. Unknown codes, digit
// counts and forms give an empty text.
CString OperandName(const BYTE* code, int nDigits, int nForm);

// The family letters ("T", "AS", "PI" ...) of an operand whose deciding letter is cLetter and whose preceding
// byte is cBefore, or null when the two bytes name no family (see OperandText.cpp for the table).
const char* CellFamilyLetters(char cBefore, char cLetter);
// The operand text of four cell bytes (the byte before the letter, the letter, two hex digits): the family
// letters followed by the number in at least two upper-case hex digits ("T0A"); empty when the bytes name no
// family or a digit is no hex digit.
CString CellOperandText(const char* bytes);
// The family letters of an element kind code (1 "I" ... 34 "MU", 32 "S"), or null for a code that names no
// family (11 D, the line tools, the blank coil, codes outside 1-34).
const char* KindFamilyLetters(int nKind);

// The byte before the operand letter at byte pos of the first cell plane, which names the first letter of a
// two-letter family; '\0' where none stands there: at pos 0 and at the start of every line, whose first
// contact follows the line above's coil digit (a coil T0A ends in 'A', which with a contact R spelled AR).
char ByteBeforeLetter(const CLadProgram& program, int pos);
// The comment of the operand whose letter is byte pos of the program's first cell plane (the byte before it,
// ByteBeforeLetter, chooses two-letter families). Empty outside the plane or without a comment.
CString GetCellNote(const CLadProgram& program, int pos);
// The comment of four loose cell bytes: the byte before the letter, the letter, the two digits.
CString GetCellNoteFromBytes(const CLadProgram& program, const char* bytes);
// The comment of entry index (the operand number less one) of an element kind.
CString GetOperandNote(const CLadProgram& program, int nKind, int index);

} // namespace lad
