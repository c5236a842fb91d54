// The operand chooser's rules without a window: its tabs per model (the N tab only on full models), the tab a
// cell's first byte opens and the cell bytes a choice writes. The preset of the cell from the drawing tool is
// the ladder editor's (`CLadderEditor::EditContactCell`).
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <vector>

namespace lad {

struct ChooserTab {
    char letter = ' ';   // the kind's letter; '-' the line, ' ' the empty cell
    CString label;       // "I" ... "'-'", "' '"
    int nKindCode = 0;   // element kind code (0: D, the line, the empty cell)
    int nLastNumber = 0; // the list's last number (0: no list)
    CString range;       // text of control 1007
    UINT nHint = 0;      // hint string
};

// The tabs of the model, in order (13 on a basic model, 14 otherwise). Entry k of a tab's list holds number
// k + 1, from 01 to the last number; the I, X and Y tabs list 01-0C on every model.
std::vector<ChooserTab> ChooserTabs(bool bBasicModel);
// The list entry of a number on a tab; -1 when the list does not offer it.
int ChooserEntryOfNumber(const ChooserTab& tab, int nNumber);
// The tab that a cell's first byte opens (upper or lower case alike): its kind's tab, '-' the line, D the D
// tab, anything else (blank, 0, H, P, L) the empty cell.
int ChooserTabOfCell(char cFirst, bool bBasicModel);
// The cell a choice writes: the letter (upper case for the normally open form) and the number of the entry (the
// list's first number when none is chosen) as two hex digits and '-'; D with "--"; the line four '-'; the empty cell three blanks and a 0 byte.
void ComposeChooserCell(const ChooserTab& tab, int nEntry, bool bNormallyOpen, char cell[4]);
// The entry a preset cell selects: that of the number HexDigitValue(byte 1) x 16 + HexDigitValue(byte 2), or
// -1 when the list does not offer it.
int ChooserPresetEntry(const char cell[4], const ChooserTab& tab);

} // namespace lad
