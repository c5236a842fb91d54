// CBlockPageC (template 5772), the counters C01-C1F: one 10-byte entry of the counter table and, for mode
// 8, the counter's extra byte (table byte 349 + N). Byte 1 holds the mode (high nibble, 0-8) and, in modes
// 7 and 8, the high-speed input (low nibble, 1 or 2). Modes 1-7: the preset (bytes 2, 3, 8 as an image
// operand with a six-digit BCD constant) and the contacts (bytes 4-5, 6-7; 'L', 'o' for "Low"). Mode 8:
// values A (bytes 2, 3, 6), B (4, 5, 7) and C, the gate time (8, 9 and the extra byte; constant 00.00-99.99).
#pragma once

#include "lad/dialogs/blocktable/AnalogAddrCombo.h"
#include "lad/dialogs/blocktable/BlockPage.h"
#include "lad/dialogs/blocktable/EntryBytes.h"

#include "common/controls/ValidatedEdit.h"

namespace lad {

class CBlockPageC : public CBlockPage {
public:
    enum { IDD = 5772 };
    static constexpr int kEntryBytes = 10;

    CBlockPageC();

    // A six-digit constant text as its three BCD bytes (left-padded with zeros, first six digits kept).
    static void ConstantBytes(const CString& strText, BYTE& code, BYTE& ext, BYTE& number);
    // The gate time text (two decimals: "1.5" is 01.50, "12" is 12.00) as its four digits.
    static int GateDigits(const CString& strText);

    void ShowEntry(int nIndex) override;

    int m_nCounterMode = 0;
    CAnalogAddrCombo m_cbSourceC, m_cbSourceA, m_cbSourceB;
    CDecimalMaskedEdit m_edValueC;
    CDecimalMaskedEdit m_edValueA{"######"};
    CDecimalMaskedEdit m_edValueB{"######"};
    CString m_strContactNo2, m_strContactNo1, m_strSourceNoC, m_strSourceNoA, m_strSourceNoB;
    CString m_strConstA, m_strConstB, m_strConstC, m_strValue, m_strValue2;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void EnableEditing(bool bEnable) override;

    afx_msg void OnSelChangeMode();
    afx_msg void OnSelChangeSourceA() { SourceChosen(0); }
    afx_msg void OnSelChangeSourceB() { SourceChosen(1); }
    afx_msg void OnSelChangeSourceC() { SourceChosen(2); }
    afx_msg void OnSelChangeContact1() { ContactChosen(1029, 4); }
    afx_msg void OnSelChangeContact2() { ContactChosen(1031, 6); }
    afx_msg void OnChangeSourceNoA() { SourceNumberTyped(0); }
    afx_msg void OnChangeSourceNoB() { SourceNumberTyped(1); }
    afx_msg void OnChangeSourceNoC() { SourceNumberTyped(2); }
    afx_msg void OnChangeContactNo1();
    afx_msg void OnChangeContactNo2();
    afx_msg void OnChangeConstA() { ConstantTyped(0); }
    afx_msg void OnChangeConstB() { ConstantTyped(1); }
    afx_msg void OnChangeConstC();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // The bytes of operand k (0 preset or value A, 1 value B, 2 value C) of the entry shown.
    struct OperandPlace {
        int code, ext, number; // entry bytes; number -1: the counter's extra byte
    };
    OperandPlace Place(int k) const;
    BYTE GetOperandByte(int k, int which) const;
    void SetOperandByte(int k, int which, BYTE b);
    CAnalogAddrCombo& Combo(int k);
    CString ShowOperand(int k, int nNumberEdit, CString& strNumber, int nConstEdit);
    void SourceChosen(int k);
    void SourceNumberTyped(int k);
    void ConstantTyped(int k);
    void ContactChosen(int nCombo, int nByte);
    EntryBytes Entry(int nIndex);
    int Mode() const;

    bool m_bShowing = false;
};

} // namespace lad
