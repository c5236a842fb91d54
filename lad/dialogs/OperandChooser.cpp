// The operand chooser's tabs and cells.
#include "lad/dialogs/OperandChooser.h"

#include "common/HexDigits.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace lad {

std::vector<ChooserTab> ChooserTabs(bool bBasicModel) {
    const int small = bBasicModel ? 0x0F : 0x1F;
    const char* smallRange = bBasicModel ? "01~0F" : "01~1F";
    std::vector<ChooserTab> tabs = {
        {'I', "I", 1, 0x0C, "01~09,0A~0C", 61634},
        {'X', "X", 2, 0x0C, "01~09,0A~0C", 61635},
        {'Z', "Z", 3, 4, "", 61644},
        {'Q', "Q", 4, 8, "01~08", 61636},
        {'Y', "Y", 5, 0x0C, "01~09,0A~0C", 61637},
        {'M', "M", 6, bBasicModel ? 0x0F : 0x3F, bBasicModel ? "01~0F" : "01~3F", 61638},
    };
    if (!bBasicModel)
        tabs.push_back({'N', "N", 26, 0x3F, "01~3F", 61638});
    tabs.push_back({'T', "T", 7, small, smallRange, 61639});
    tabs.push_back({'C', "C", 8, small, smallRange, 61640});
    tabs.push_back({'R', "R", 9, small, smallRange, 61641});
    tabs.push_back({'G', "G", 10, small, smallRange, 61642});
    tabs.push_back({'D', "D", 0, 0, " ", 61643});
    tabs.push_back({'-', "'-'", 0, 0, " ", 61645});
    tabs.push_back({' ', "' '", 0, 0, " ", 61646});
    return tabs;
}

int ChooserEntryOfNumber(const ChooserTab& tab, int nNumber) {
    return nNumber >= 1 && nNumber <= tab.nLastNumber ? nNumber - 1 : -1;
}

int ChooserTabOfCell(char cFirst, bool bBasicModel) {
    const std::vector<ChooserTab> tabs = ChooserTabs(bBasicModel);
    const char up = (char)std::toupper((unsigned char)cFirst);
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].letter != ' ' && tabs[i].letter == up)
            return (int)i;
    return (int)tabs.size() - 1; // the empty cell
}

void ComposeChooserCell(const ChooserTab& tab, int nEntry, bool bNormallyOpen, char cell[4]) {
    if (tab.letter == '-') {
        std::memcpy(cell, "----", 4);
        return;
    }
    if (tab.letter == ' ') {
        std::memcpy(cell, "   ", 3);
        cell[3] = 0;
        return;
    }
    const char letter = bNormallyOpen ? tab.letter : (char)std::tolower((unsigned char)tab.letter);
    if (tab.letter == 'D') {
        cell[0] = letter;
        std::memcpy(cell + 1, "---", 3);
        return;
    }
    if (nEntry < 0 || nEntry >= tab.nLastNumber)
        nEntry = 0; // no entry chosen: the list's first number
    const int number = nEntry + 1;
    char digits[3];
    std::snprintf(digits, sizeof digits, "%.2X", number & 0xFF);
    cell[0] = letter;
    cell[1] = digits[0];
    cell[2] = digits[1];
    cell[3] = '-';
}

int ChooserPresetEntry(const char cell[4], const ChooserTab& tab) {
    const int hi = HexDigitValue(cell[1]), lo = HexDigitValue(cell[2]);
    if (hi < 0 || lo < 0)
        return -1;
    return ChooserEntryOfNumber(tab, hi * 16 + lo);
}

} // namespace lad
