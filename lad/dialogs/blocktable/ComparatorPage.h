// CBlockPageG (template 5767), the analog comparators G01-G1F: one 10-byte entry of the comparator table.
// Byte 1 holds the mode (high nibble, 0-7) and the option (low nibble); Ax and Ay are kind-byte operands
// (kind bytes 6 and 7, number bytes 4 and 5: a constant 00.00-99.99 as two BCD bytes, or a source with its
// number); the reference value is an image operand in bytes 2, 3 and 8.
#pragma once

#include "lad/dialogs/blocktable/AnalogAddrCombo.h"
#include "lad/dialogs/blocktable/BlockPage.h"
#include "lad/dialogs/blocktable/EntryBytes.h"

#include "common/controls/ValidatedEdit.h"

namespace lad {

class CBlockPageG : public CBlockPage {
public:
    enum { IDD = 5767 };
    static constexpr int kEntryBytes = 10;

    CBlockPageG();

    // A constant typed under "##.##" completed to two digits, point, two digits ("5" is 05.00, ".5" 00.50,
    // "1.5" 01.50) as its two packed BCD bytes; a character that is no digit counts as 0.
    static void ConstantBytes(const CString& strText, BYTE& integer, BYTE& fraction);
    // A live value v as the page shows it: "%.2d.%.2d" of v / 100 and v % 100.
    static CString LiveText(int nValue);

    void ShowEntry(int nIndex) override;

    int m_nMode = 0;
    int m_nOption = 2;
    CAnalogAddrCombo m_cbAx, m_cbAy, m_cbRef;
    CDecimalMaskedEdit m_edAx, m_edAy, m_edRef;
    CString m_strRef = "00.00", m_strAxNo, m_strAyNo, m_strRefNo, m_strAx = "0000", m_strAy = "0000";
    CString m_strLiveAx, m_strLiveAy;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void EnableEditing(bool bEnable) override;

    afx_msg void OnSelChangeMode();
    afx_msg void OnSelChangeOption();
    afx_msg void OnSelChangeAxSource() { KindSourceChosen(0); }
    afx_msg void OnSelChangeAySource() { KindSourceChosen(1); }
    afx_msg void OnSelChangeRefSource();
    afx_msg void OnChangeAxConst() { ConstantTyped(0); }
    afx_msg void OnChangeAyConst() { ConstantTyped(1); }
    afx_msg void OnChangeRefConst() { ConstantTyped(2); }
    afx_msg void OnChangeAxNumber() { NumberTyped(0); }
    afx_msg void OnChangeAyNumber() { NumberTyped(1); }
    afx_msg void OnChangeRefNumber() { NumberTyped(2); }
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    EntryBytes Entry() { return EntryBytes(m_table.data(), (int)m_table.size(), kEntryBytes, m_nIndex); }
    int Count() const { return IsBasic() ? 15 : 31; }
    CAnalogAddrCombo& Combo(int k) { return k == 0 ? m_cbAx : k == 1 ? m_cbAy : m_cbRef; }
    // Ax (k 0) or Ay (k 1) shown from its kind and number bytes.
    void ShowKindOperand(int k);
    void KindSourceChosen(int k);
    void ConstantTyped(int k);
    void NumberTyped(int k);
    void PopupChosen(int k);

    bool m_bShowing = false; // ShowEntry writes the controls: their change handlers stay out
};

} // namespace lad
