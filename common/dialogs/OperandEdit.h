// The contact operand list of a model and the check of a two-digit reference number typed into an edit: the
// letter at a position of the operand list, and the accept-or-restore rule of the reference edits beside a
// value-source kind combo (N, V, A, T, C, AT, AQ, DR, AS, MD, PI, MX, AR).
#pragma once

#include "platform/core/String.h"

class CWnd;

// The letter at 1-based position nIndex of the contact operand list: I X Z Q Y M N T C R G, then the normally
// closed forms i x z q y m n t c r g. A basic model (no N operands) lists 20 entries; its positions 21 and
// 22 give 'r' and 'g' as on the other models. A blank for any other position.
char OperandLetterFromIndex(int nIndex, bool bBasicModel);

// The value-source kinds of a reference combo, by index.
enum OperandSourceKind {
    kSourceN = 0, kSourceV, kSourceA, kSourceT, kSourceC, kSourceAT, kSourceAQ, kSourceDR,
    kSourceAS, kSourceMD, kSourcePI, kSourceMX, kSourceAR,
};

// The check of the text just read from a reference edit, for the kind index nKind of its combo and the
// caret nCaret (start of the edit's selection). strText is changed in place when the edit overtyped a third
// character (the last two characters remain, the character at the caret replaced) and when a data register
// beyond F0 is typed (it becomes "F0"). True accepts; false rejects and the caller restores the previous
// text. The number is two hex digits within the kind's range (V, A 1-8; T, C, AS, MD 1-31, 1-15 on a basic
// model; AT, AQ 1-4; DR 1-F0; PI, MX, AR 1-15; N and other kinds any); "0" and an empty text are accepted,
// "00" is not, a single digit is checked as 0 and the digit and stays as typed.
bool ValidateOperandText(CString& strText, int nKind, int nCaret, bool bBasicModel);
