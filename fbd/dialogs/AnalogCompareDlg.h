// CAnalogCompareDlg, the property dialog of an analog comparator block (template 246): its number, the
// comparison mode, the Ax, Ay and reference values used while their inputs are not linked, a whole-number
// parameter and the label. With the second capacity file only the modes up to entry "5" exist. The used
// comparator numbers come from the pool the caller hands in (m_pPool).
#pragma once

#include "common/controls/ValidatedEdit.h"
#include "fbd/dialogs/NumberField.h"
#include "platform/ui/Ui.h"

namespace fbd {

class CModelTypeRec;
class COperandPool;

class CAnalogCompareDlg : public CDialog {
public:
    enum { IDD = 246 };
    static constexpr int kModeCombo = 1002;
    static constexpr int kAxEdit = 1003;
    static constexpr int kAyEdit = 1004;
    static constexpr int kAyShown = 1007;
    static constexpr int kRefEdit = 1008;
    static constexpr int kNumberEdit = 1010;
    static constexpr int kLabelEdit = 1093;
    static constexpr int kModeText = 1094;
    static constexpr int kAxShown = 1102;
    static constexpr int kParamEdit = 1133;
    static constexpr int kAyCaption = 1297, kAyShownCaption = 1298;

    explicit CAnalogCompareDlg(CWnd* pParent = nullptr);

    // A value as its edit shows it: "%4.2f" of the value plus 0.0001, with a "0" in front of a one-digit
    // whole part (7.5 is "07.50", 2.999999 is "03.00").
    static CString ValueText(float fValue);
    // The mode of a list entry and the entry of a mode.
    static int ModeOfEntry(int nEntry);
    static int EntryOfMode(int nMode);

    CEdit m_editNumber;
    fbd::CMaskedEdit m_editAx{"##.##"};
    fbd::CMaskedEdit m_editAy{"##.##"};
    fbd::CMaskedEdit m_editRef{"##.##"};
    fbd::CMaskedEdit m_editParam{"###"};
    CComboBox m_comboMode;

    float m_fDisplayAx = 0, m_fDisplayAy = 0;
    CString m_strModeText;
    CString m_strText;
    CString m_strNumber;
    float m_fAx = 0, m_fAy = 0, m_fRef = 0;
    int m_nParam = 0;
    int m_nMode = 0;
    int m_nOldNumber = 0;
    BOOL m_bEditable = TRUE;
    BOOL m_bUseTyp2 = FALSE; // the program uses the second capacity file
    const CModelTypeRec* m_pModel = nullptr;
    const COperandPool* m_pPool = nullptr;
    BOOL m_bAxLinked = FALSE, m_bRefLinked = FALSE, m_bAyLinked = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnSelChangeMode();
    afx_msg void OnChangeNumber();
    DECLARE_MESSAGE_MAP()

private:
    void LayOutMode();
    int Capacity() const;
    CNumberField m_number;
};

} // namespace fbd
