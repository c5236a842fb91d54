// CBlockPageSHIFT (template 5780), the program's one shift register: the run of outputs or markers it shifts
// through and a further operand. Its entry (table bytes 1-10) holds the number of bits in byte 1 (1-8), the
// run's letter (Q Y M N) in byte 2 and its first number in byte 3, the operand's letter in byte 4 ('L' for
// the constant Low) and its number in byte 5 ('o' with Low). The page has no two-key number entry; the
// focus starts on the operand list.
#pragma once

#include "lad/dialogs/blocktable/BlockPage.h"
#include "lad/dialogs/blocktable/EntryBytes.h"

namespace lad {

class CBlockPageSHIFT : public CBlockPage {
public:
    enum { IDD = 5780 };
    static constexpr int kEntryBytes = 10;
    static constexpr int kRunKind = 1069, kBits = 1071, kFirst = 1003, kOperand = 1277, kOperandNo = 1007;

    CBlockPageSHIFT();

    // The last number of a run's kind: Q 8, Y 12, M and N 63, any other 0.
    static int LastNumber(char cLetter);
    // The largest number of bits a run of that kind starting at nFirst can take (at most 8; 0 for no kind).
    static int MaxBits(char cLetter, int nFirst);

    void ShowEntry(int nIndex) override;
    int FirstFocusId() const override { return kOperand; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CString m_strStart;
    CString m_strOperandNo;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void EnableEditing(bool bEnable) override;

private:
    EntryBytes Entry() { return EntryBytes(m_table.data(), (int)m_table.size(), kEntryBytes, m_nIndex); }
    void RunKindChosen();
    void BitsChosen();
    void FirstTyped();
    // Fills the bit list (combo 1071) from the entry's run kind and first number.
    void FillBits();
    void OperandChosen();
    void OperandNumberTyped();

    bool m_bShowing = false; // the page writes its edits: their change handlers stay out
};

} // namespace lad
