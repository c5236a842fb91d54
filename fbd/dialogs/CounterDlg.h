// CCounterDlg, the property dialog of a counter block (template 240): its number, mode (the special mode 8
// first in the list), preset, the three values of the 1 kHz compare mode and the label. The 1 kHz modes are
// offered only when the model has them and the program has fewer than two fast counters besides this one.
// The used counter numbers come from the pool the caller hands in (m_pPool).
#pragma once

#include "common/controls/ValidatedEdit.h"
#include "fbd/dialogs/NumberField.h"
#include "platform/ui/Ui.h"

namespace fbd {

class CModelTypeRec;
class COperandPool;

class CCounterDlg : public CDialog {
public:
    enum { IDD = 240 };
    static constexpr int kNumberEdit = 1003;
    static constexpr int kModeCombo = 1006;
    static constexpr int kPresetEdit = 1007;
    static constexpr int kCmpValue2Edit = 1008;
    static constexpr int kCmpValue1Edit = 1010;
    static constexpr int kCurrent = 1100;
    static constexpr int kCmpTimeEdit = 1144;
    static constexpr int kLabelEdit = 1093;
    static constexpr int kModeText = 1094;
    static constexpr int kPresetCaptions[3] = {3003, 3004, 3005};

    explicit CCounterDlg(CWnd* pParent = nullptr);

    // The preset as shown outside the compare mode: "%d", cut to six characters except in mode 6, padded
    // with zeros on the left to six.
    static CString PresetText(int nPreset, int nMode);
    // The compare time: "%4.2f" with a "0" in front of a one-digit whole part (5 is "05.00").
    static CString CmpTimeText(float fTime);

    CEdit m_editNumber;
    fbd::CMaskedEdit m_editPreset{"######"};
    fbd::CMaskedEdit m_editCmpTime{"##.##"};
    fbd::CMaskedEdit m_editCmpValue1{"######"};
    fbd::CMaskedEdit m_editCmpValue2{"######"};
    CComboBox m_comboMode;

    int m_nCurrent = 0;
    CString m_strText;
    CString m_strModeText;
    CString m_strNumber;
    int m_nMode = 0;
    int m_nOldNumber = 0;
    int m_nPreset = 0;
    float m_fCmpTime = 0;
    int m_nCmpValue1 = 0, m_nCmpValue2 = 0;
    BOOL m_bEditable = TRUE;
    const CModelTypeRec* m_pModel = nullptr;
    const COperandPool* m_pPool = nullptr;
    int m_nFastCounters = 0;
    int m_nModelCode = 0;
    BOOL m_bValue1Linked = FALSE, m_bValue2Linked = FALSE, m_bValue3Linked = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnSelChangeMode();
    afx_msg void OnChangeNumber();
    DECLARE_MESSAGE_MAP()

private:
    int Capacity() const;
    CNumberField m_number;
};

} // namespace fbd
