// CRtcDlg, the modeless relay clock dialog (template 752): date, time and weekday with the summer-time rule.
// The view creates its window, fills it from the members and shows it; reading and writing the relay's clock
// comes with the clock work.
#pragma once

#include "platform/ui/Ui.h"

namespace fbd {

class CRtcDlg : public CDialog {
public:
    enum { IDD = 752 };
    explicit CRtcDlg(CWnd* pParent = nullptr);

    int m_nYear = 0; // two digits
    int m_nMonth = 1;
    int m_nDay = 1;
    int m_nHour = 0;
    int m_nMinute = 0;
    int m_nWeekday = 0;  // combo 1006, 0 Sunday
    int m_nDstMode = -1; // combo 1269; -1 none chosen
    int m_nStartWeek = -1;
    int m_nStartMonth = -1;
    int m_nEndMonth = -1;
    int m_nEndWeek = -1;
    int m_nThird = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace fbd
