// CTimerDlg, the property dialog of a timer block (template 232): its number (two hexadecimal digits), its
// mode, one or two time values with their time bases and the block's label. The caller fills the public
// members and reads them back after IDOK; the dialog checks its own members only and changes no block and
// no pool. The used timer numbers come from the pool the caller hands in (m_pPool), so the check is made
// against the program being edited.
#pragma once

#include "common/controls/ValidatedEdit.h"
#include "fbd/dialogs/NumberField.h"
#include "platform/ui/Ui.h"

namespace fbd {

class CModelTypeRec;
class COperandPool;

class CTimerDlg : public CDialog {
public:
    enum { IDD = 232 };
    static constexpr int kModeCombo = 1002;
    static constexpr int kNumberEdit = 1003;
    static constexpr int kCurrent2 = 1004;
    static constexpr int kBase1Combo = 1006;
    static constexpr int kCurrent1 = 1007;
    static constexpr int kValue1Edit = 1008;
    static constexpr int kBase2Combo = 1009;
    static constexpr int kValue2Edit = 1011;
    static constexpr int kLabelEdit = 1093;
    static constexpr int kModeText = 1094;
    static constexpr int kUnit1a = 1096, kUnit1b = 1097, kUnit2a = 1098, kUnit2b = 1099;
    static constexpr int kValue2Caption = 1343, kCurrent2Caption = 1344;

    explicit CTimerDlg(CWnd* pParent = nullptr);

    // The value formatted with "%4.2f", its whole part padded to nWhole digits with zeros, its decimals cut
    // or padded to nDecimals (none: the whole part alone). 5.5 with (3, 1) is "005.5".
    static CString FormatFixed(float fValue, int nWhole, int nDecimals);
    // The value of a time base shown in another base with the same raw count: 12.34 in base 0 is "123.4"
    // in base 1 and "1234" in bases 2 and 3.
    static CString ConvertTimeValue(float fValue, int nOldBase, int nNewBase);
    // The mask of a base's value edit and its decimals.
    static const char* BaseMask(int nBase);
    static int BaseDecimals(int nBase);

    CEdit m_editNumber;
    fbd::CMaskedEdit m_editValue1;
    fbd::CMaskedEdit m_editValue2;
    CComboBox m_comboMode;
    CComboBox m_comboBase1;
    CComboBox m_comboBase2;

    float m_fCurrent1 = 0;
    float m_fCurrent2 = 0;
    CString m_strModeText;
    CString m_strText;
    CString m_strNumber;
    int m_nMode = 0;
    int m_nOldMode = -1; // -1 for a block being placed
    int m_nOldNumber = 0;
    int m_nSecondNumber = 0;
    int m_nBase1 = 0, m_nBase2 = 0;
    float m_fValue1 = 0, m_fValue2 = 0;
    int m_nEditBase1 = 0, m_nEditBase2 = 0;
    float m_fEditValue1 = 0, m_fEditValue2 = 0;
    BOOL m_bValue1Linked = FALSE;
    BOOL m_bValue2Linked = FALSE;
    BOOL m_bEditable = TRUE;
    const CModelTypeRec* m_pModel = nullptr;
    const COperandPool* m_pPool = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnSelChangeMode();
    afx_msg void OnSelChangeBase1();
    afx_msg void OnSelChangeBase2();
    afx_msg void OnChangeValue1();
    afx_msg void OnChangeValue2();
    afx_msg void OnChangeNumber();
    DECLARE_MESSAGE_MAP()

private:
    void ChangeBase(int nCombo, int nEdit, int nUnitA, int nUnitB, int& nBase, float fValue);
    int Capacity() const;
    bool NumberUsed(int n) const;
    CNumberField m_number;
};

} // namespace fbd
