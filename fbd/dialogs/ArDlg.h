// CARDlg, the property dialog of the analog ramp block (template 889): the mode (two-level ramp with gain and
// offset, or four-level ramp with a maximum and a ramp time), seven parameter rows whose labels, ranges and
// defaults follow the mode, the block number (01 to 1E on every model) and the label. A keystroke that would
// make a parameter text invalid is undone on the spot; OK refuses a number another ramp block has, or one past
// the model's count of ramps (from the pool the caller hands in, m_pPool).
#pragma once

#include "common/controls/ValidatedEdit.h"
#include "fbd/dialogs/NumberField.h"
#include "platform/ui/Ui.h"

namespace fbd {

class COperandPool;

class CARDlg : public CDialog {
public:
    enum { IDD = 889 };
    static constexpr int kModeCombo = 1002, kNumberEdit = 1003, kOptionCombo = 1404;
    static constexpr int kLabelEdit = 1008, kCurrent = 1408;
    static constexpr int kLevel1 = 1014, kLevel2 = 1015, kMaxLevel = 1016, kStartStop = 1017, kRate = 1018;
    static constexpr int kGain = 1020, kOffset = 1021, kRampTime = 1422;
    static constexpr int kLabels[7] = {1410, 1416, 1417, 1418, 1419, 1420, 1421};
    static constexpr int kMaxNumber = 30;

    explicit CARDlg(CWnd* pParent = nullptr);

    // Whether a parameter text may stand in its control while the dialog is in a mode (1: the four-level
    // ramp's ranges, anything else the two-level ramp's).
    static bool ParamTextAcceptable(int nControl, const CString& strText, int nMode);

    CString m_strText;
    int m_nCurValue = 0;
    CString m_strNumber;
    CString m_strLevel1, m_strLevel2, m_strMaxLevel, m_strStartStop, m_strRate, m_strGain, m_strOffset,
        m_strRampTime;
    int m_nMode = -1;
    int m_nOption = 0;
    int m_nOldNumber = 0;
    BOOL m_bEditable = TRUE;
    BOOL m_bLock[7] = {};
    const COperandPool* m_pPool = nullptr;

    CEdit m_editNumber;
    fbd::CMaskedEdit m_editGain{"#.##"};
    fbd::CMaskedEdit m_editRampTime{"####.#"};
    CComboBox m_comboOption;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnSelChangeMode();
    afx_msg void OnChangeNumber();
    afx_msg void OnChangeParam(UINT nId);
    DECLARE_MESSAGE_MAP()

private:
    void LayOutMode();
    CString* ParamMember(int nId);
    CNumberField m_number{CNumberField::CaretAfterKey::SelectRest};
    bool m_bInParamChange = false;
};

} // namespace fbd
