// CBlockPageP (template 5778), the pulse outputs P01 and P02: one 100-byte entry of the PWM table. Byte 1
// holds the mode (high nibble: 1 PWM, 2 pulse train, P01 only) and the step shown (low nibble, 1-8); bytes
// 2-49 eight step records of a period and a width operand (three bytes each: a five-digit constant, or a
// source with its number), in mode 2 record 1 the frequency PF and count PN; bytes 50-55 the step's three bit
// inputs (weights 1, 2, 4: a contact letter and number, 'L' 'o' for Low); byte 56 an option byte.
#pragma once

#include "lad/dialogs/blocktable/AnalogAddrCombo.h"
#include "lad/dialogs/blocktable/BlockPage.h"
#include "lad/dialogs/blocktable/EntryBytes.h"

#include "common/controls/ValidatedEdit.h"

namespace lad {

class CBlockPageP : public CBlockPage {
public:
    enum { IDD = 5778 };
    static constexpr int kEntryBytes = 100;

    CBlockPageP();

    // The five digits of a constant typed into a field: the point dropped, left-padded with '0' to five
    // digits, the first five read; -1 when one is no decimal digit.
    static long long FieldValue(const CString& strText);

    void ShowEntry(int nIndex) override;
    // A constant typed into the focused period or width field is stored as if the field lost the focus.
    void FinishFocusedField() override;

    CAnalogAddrCombo m_cbPeriod, m_cbWidth;
    CMaskedEdit m_edPeriod, m_edWidth;
    CString m_strPeriod, m_strWidth, m_strPeriodNo, m_strWidthNo, m_strInputNo[3], m_strElapsed, m_strLive,
        m_strStep;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void EnableEditing(bool bEnable) override;

private:
    EntryBytes Entry() { return EntryBytes(m_table.data(), (int)m_table.size(), kEntryBytes, m_nIndex); }
    int Mode() { return Entry().Get(1) >> 4; }
    // The first byte of the step record in use (record 1 in mode 2; a damaged step counts as step 1).
    int RecordByte();
    void ShowOperand(int nAt, CAnalogAddrCombo& combo, int nConst, int nNumber, CString& strConst,
                     CString& strNumber);
    void ModeChosen();
    void StepChosen();
    void SourceChosen(int k);
    void ConstantTyped(int k);
    void ConstantLeft(int k);
    void NumberTyped(int k);
    void InputChosen(int i);
    void InputNumberTyped(int i);
    void PopupChosen(int k);

    bool m_bShowing = false;
};

} // namespace lad
