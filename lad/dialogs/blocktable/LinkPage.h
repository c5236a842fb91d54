// CBlockPageL (template 5770), the data links L01-L08: one 10-byte entry of the link table. Byte 1 holds
// the link mode (low nibble: 1 send the station's own link words, 2 receive a block of them) and the number
// of bits (high nibble, 1-8); bytes 2 and 3 the bit run's letter (I X Q Y M N) and first number; byte 4 the
// first link word as two BCD digits (01, 09, ... 57). The lists offer only runs that fit their kind.
#pragma once

#include "lad/dialogs/blocktable/BlockPage.h"
#include "lad/dialogs/blocktable/EntryBytes.h"

namespace lad {

class CBlockPageL : public CBlockPage {
public:
    enum { IDD = 5770 };
    static constexpr int kEntryBytes = 10;

    CBlockPageL();

    // The last number of a bit run's kind: I, X, Y 12, Q 8, M 15 (basic model) or 63, N 63, any other 1.
    static int LastNumber(char cLetter, bool bBasicModel);

    void ShowEntry(int nIndex) override;

    int m_nLinkMode = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void EnableEditing(bool bEnable) override;

private:
    EntryBytes Entry() { return EntryBytes(m_table.data(), (int)m_table.size(), kEntryBytes, m_nIndex); }
    // Fills the operand-range list nList, the bit counts and the first numbers from the entry.
    void FillRanges(int nList);
    void OperandKindChosen(int nList);
    void Refocus(int nId);
};

} // namespace lad
