// CRTCBlockDlg, the property dialog of a clock switch block (template 242): its number, its mode, the
// switching-on and -off weekdays and times or dates, and the label; the PC's time or date is shown for
// reference. Times and dates are checked on OK (upper bounds only). The used clock block numbers come from
// the pool the caller hands in (m_pPool).
#pragma once

#include "common/controls/ValidatedEdit.h"
#include "fbd/dialogs/NumberField.h"
#include "platform/ui/Ui.h"

namespace fbd {

class CModelTypeRec;
class COperandPool;

class CRTCBlockDlg : public CDialog {
public:
    enum { IDD = 242 };
    static constexpr int kModeCombo = 1002;
    static constexpr int kNumberEdit = 1003;
    static constexpr int kWeekOnCombo = 1006, kWeekOffCombo = 1009;
    static constexpr int kHourOn = 1007, kMinuteOn = 1010, kHourOff = 1135, kMinuteOff = 1012;
    static constexpr int kYearOn = 1134, kMonthOn = 1011, kDayOn = 1013;
    static constexpr int kYearOff = 1008, kMonthOff = 1138, kDayOff = 1014;
    static constexpr int kLabelEdit = 1093, kModeText = 1094, kNow = 1101;
    static constexpr int kCaption1 = 1139, kCaption2 = 1140, kSep1 = 1136, kSep2 = 1137;
    static constexpr int kArrow = 1377, kArrowA = 1378, kArrowB = 1379;

    explicit CRTCBlockDlg(CWnd* pParent = nullptr);

    // Whether month and day stand in a year (two digits): months up to 12, days up to the month's length,
    // February 29 in the years divisible by 4. Month 0 and day 0 pass: only upper bounds are checked.
    static bool DateInRange(int nYear, int nMonth, int nDay);

    CEdit m_editNumber;
    fbd::CMaskedEdit m_editHourOn{"##"}, m_editMinuteOn{"##"}, m_editHourOff{"##"}, m_editMinuteOff{"##"};
    fbd::CMaskedEdit m_editYearOn{"##"}, m_editMonthOn{"##"}, m_editDayOn{"##"};
    fbd::CMaskedEdit m_editYearOff{"##"}, m_editMonthOff{"##"}, m_editDayOff{"##"};
    CComboBox m_comboMode;

    int m_nWeekOn = 0, m_nWeekOff = 0;
    CString m_strModeText;
    CString m_strNow;
    CString m_strText;
    CString m_strNumber;
    int m_nMode = 0;
    int m_nOldNumber = 0;
    int m_nHourOn = 0, m_nMinuteOn = 0, m_nHourOff = 0, m_nMinuteOff = 0;
    CString m_strYearOn = "09", m_strYearOff = "09";
    int m_nMonthOn = 1, m_nDayOn = 1, m_nMonthOff = 1, m_nDayOff = 1;
    BOOL m_bEditable = TRUE;
    const CModelTypeRec* m_pModel = nullptr;
    const COperandPool* m_pPool = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnSelChangeMode();
    afx_msg void OnChangeNumber();
    afx_msg void PullControls();
    DECLARE_MESSAGE_MAP()

private:
    void ShowRangeMessage(UINT nText);
    int Capacity() const;
    CNumberField m_number;
};

} // namespace fbd
