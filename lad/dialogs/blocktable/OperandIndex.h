// The position of a contact operand letter in the operand-kind list of a model, the inverse of
// OperandLetterFromIndex (common/dialogs/OperandEdit.h): the pages use it to preselect a list entry.
#pragma once

namespace lad {

// Position 1-22 of the letter in the operand-kind list (upper case the normally open contacts, lower case the
// normally closed ones); 0 for any other letter. A basic model has no N operands and its positions follow its
// own list.
int OperandIndexFromLetter(char cLetter, bool bBasicModel);

} // namespace lad
