// The operand chooser's rules without a window: its tabs per model (the N tab only on full models), the tab a
// cell's first byte opens, the cell bytes a choice writes, and the opener's preset of the cell from the
// drawing tool.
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

// The tabs of the model, in order (13 on a basic model, 14 otherwise).
std::vector<ChooserTab> ChooserTabs(bool bBasicModel);
// The tab that a cell's first byte opens (upper or lower case alike): its kind's tab, '-' the line, D the D
// tab, anything else (blank, 0, H, P, L) the empty cell.
int ChooserTabOfCell(char cFirst, bool bBasicModel);
// The cell a choice writes: the letter (upper case for the normally open form) and the number (entry + 1) as
// two hex digits and '-'; D with "--"; the line four '-'; the empty cell three blanks and a 0 byte.
void ComposeChooserCell(const ChooserTab& tab, int nEntry, bool bNormallyOpen, char cell[4]);
// The preset of the chooser: the cell's bytes in select/move mode, else the tool's letter and "01-" (tools
// 1-10 I X Z Q Y M T C R G, 11 D, 12 H, 13 P, 14 L, 26 N); any other tool gives four zero bytes.
void PresetChooserCell(bool bMoveMode, const char* cellBytes, int nTool, char cell[4]);
// The entry a preset cell selects: HexDigitValue(byte 1) x 16 + HexDigitValue(byte 2) - 1, or -1 when that
// names no entry of the list.
int ChooserPresetEntry(const char cell[4], const ChooserTab& tab);

} // namespace lad
