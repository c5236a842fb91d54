// CBlockPageDR (template 5781), the data registers DR01-DRF0: bytes 1-3 of a 10-byte entry of the register
// table, a kind-nibble operand: a constant of five BCD digits with its sign (high nibble 0 or 1 of byte 1),
// shown in decimal and as four hex digits, or a reference to an analog source (high nibble source + 1, byte
// 2 its number). Constants are signed or unsigned 16-bit values by the program's setting (CLadProgram::
// SignedValues), read anew at every change.
#pragma once

#include "lad/dialogs/blocktable/AnalogAddrCombo.h"
#include "lad/dialogs/blocktable/BlockPage.h"
#include "lad/dialogs/blocktable/EntryBytes.h"

#include "common/controls/ValidatedEdit.h"

namespace lad {

class CBlockPageDR : public CBlockPage {
public:
    enum { IDD = 5781 };
    static constexpr int kEntryBytes = 10;
    static constexpr int kCount = 240;

    CBlockPageDR();

    // Whether a value lies in the range of the setting (signed -32768 to 32767, else 0 to 65535).
    static bool InRange(long long nValue, bool bSigned) {
        return bSigned ? nValue >= -32768 && nValue <= 32767 : nValue >= 0 && nValue <= 65535;
    }
    // The value of up to four hex digits, a signed setting taking 0x8000 and above as negative; -1 when
    // a character is no hex digit (so the unsigned range refuses it; the mask lets none through).
    static long long HexValue(const CString& strText, bool bSigned);
    // "%.4X" of the 16-bit form of a value.
    static CString HexText(int nValue);

    void ShowEntry(int nIndex) override;

    int m_nSource = -1;
    CAnalogAddrCombo m_cbSource;
    CIntegerEdit m_edDecimal{9};
    CHexMaskedEdit m_edHex;
    CString m_strDecimal, m_strHex, m_strRefNo, m_strNumber;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void EnableEditing(bool bEnable) override;
    void OnSelChangeNumber() override;

    afx_msg void OnEditChangeNumber();
    afx_msg void OnSelChangeSource();
    afx_msg void OnChangeDecimal();
    afx_msg void OnChangeHex();
    afx_msg void OnChangeRefNumber();
    DECLARE_MESSAGE_MAP()

private:
    EntryBytes Entry() { return EntryBytes(m_table.data(), (int)m_table.size(), kEntryBytes, m_nIndex); }
    // The entry's constant (0 for a reference).
    int CurrentValue();
    // Stores a value typed into one of the fields, or refuses it: true when stored.
    bool StoreValue(long long nValue);
    void SetFieldText(int nId, const CString& strText);
    void PopupChosen();
    bool SignedValues() const { return m_pProgram != nullptr && m_pProgram->SignedValues(); }

    bool m_bShowing = false; // the page writes the controls: their change handlers stay out
};

} // namespace lad
