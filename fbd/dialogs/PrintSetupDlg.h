// CPrintSetupDlg, the program's print set-up (template 520): the six texts of the title block, the four
// parts to print and the paper. The owner copies its values in before DoModal and takes them back after OK;
// the over-long typing of a text is undone as it is typed (title, company and programmer 70 characters,
// remark 110, version and date 25).
#pragma once

#include "platform/ui/Ui.h"

namespace fbd {

class CPrintSetupDlg : public CDialog {
public:
    enum { IDD = 520 };
    static constexpr int kTitleEdit = 1298, kCompanyEdit = 1299, kProgrammerEdit = 1011, kVersionEdit = 1010,
                         kDateEdit = 1004, kRemarkEdit = 1008, kSlashEdit = 1019;
    static constexpr int kSheetCheck = 1300, kParamListCheck = 1301, kLcdCheck = 1302, kTitleCheck = 1425;
    static constexpr int kPaperCombo = 1368;
    // The typing limits, in the order of m_strTexts.
    static constexpr int kTypingLimits[6] = {70, 70, 70, 110, 25, 25};

    explicit CPrintSetupDlg(CWnd* pParent = nullptr);

    // In and out: [0] title, [1] company name, [2] programmer, [3] remark, [4] version, [5] date.
    CString m_strTexts[6];
    CString m_strSlash = "/"; // shown each time, stored nowhere
    int m_bSheet = 1, m_bParamList = 1, m_bLcd = 1, m_bTitle = 1;
    int m_nPaperRow = 1; // in: the row to select; out: the row chosen (-1 when none)

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChangeTitle() { KeepWithinLimit(0); }
    afx_msg void OnChangeCompany() { KeepWithinLimit(1); }
    afx_msg void OnChangeProgrammer() { KeepWithinLimit(2); }
    afx_msg void OnChangeRemark() { KeepWithinLimit(3); }
    afx_msg void OnChangeVersion() { KeepWithinLimit(4); }
    afx_msg void OnChangeDate() { KeepWithinLimit(5); }
    DECLARE_MESSAGE_MAP()

private:
    void KeepWithinLimit(int nText);
    CComboBox m_comboPaper;
    bool m_bRefilling = false;
};

} // namespace fbd
