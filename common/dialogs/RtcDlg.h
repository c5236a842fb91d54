// CRtcDlg, the relay clock dialog (template 752): date, time and weekday, and the daylight-saving rule. With
// a link open it reads the relay's clock and rule when it opens and writes them on OK; without one it shows
// the PC's clock and keeps what OK gives for the program (the clock record, the project's rule). Made
// modeless by the view (Set RTC); its OK hides it.
#pragma once

#include "common/dialogs/RelaySettingsHost.h"

#include "common/link/RelayProtocol.h"
#include "platform/ui/Ui.h"

class CRtcDlg : public CDialog, public CRelayProtocol {
public:
    enum { IDD = 752 };
    static constexpr int kYearEdit = 1009;
    static constexpr int kMonthEdit = 1015;
    static constexpr int kDayEdit = 1014;
    static constexpr int kHourEdit = 1278;
    static constexpr int kMinuteEdit = 1013;
    static constexpr int kWeekdayCombo = 1006;
    static constexpr int kPcTimeButton = 1424;
    static constexpr int kModeCombo = 1269;
    static constexpr int kStartMonthCombo = 1270;
    static constexpr int kStartWeekCombo = 1271;
    static constexpr int kThirdCombo = 1272;
    static constexpr int kEndMonthCombo = 1273;
    static constexpr int kEndWeekCombo = 1274;

    explicit CRtcDlg(CWnd* pParent = nullptr);
    // The view whose relay and settings the dialog works on (before the window is made).
    void SetHost(IRelaySettingsHost* pHost);

    int m_nYear = 0; // two digits
    int m_nMonth = 1;
    int m_nDay = 1;
    int m_nHour = 0;
    int m_nMinute = 0;
    int m_nWeekday = 0; // combo 1006, 0 Sunday
    int m_nDstMode = -1;
    int m_nStartMonth = -1;
    int m_nStartWeek = -1;
    int m_nThird = -1;
    int m_nEndMonth = -1;
    int m_nEndWeek = -1;

    // The number checks on their own: what a month, day, hour, minute or year edit leaves in the fields.
    enum class Field { Year, Month, Day, Hour, Minute };
    struct DateFields {
        int nYear, nMonth, nDay, nHour, nMinute;
    };
    static void CheckField(Field changed, DateFields& f);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPcTime();
    afx_msg void OnChangeYear();
    afx_msg void OnChangeMonth();
    afx_msg void OnChangeDay();
    afx_msg void OnChangeHour();
    afx_msg void OnChangeMinute();
    afx_msg void OnSelChangeMode();
    DECLARE_MESSAGE_MAP()

private:
    void FromPcClock();
    // Hands the project its daylight-saving settings, marking it modified when they differ.
    void StoreDst(const DstSettings& dst);
    void ShowRule(int nMode);
    void EnableRuleLists();
    void OnNumberChanged(Field changed);
    // The five number edits into the members (an empty or unreadable edit keeps its member).
    void ReadNumbers();
    void ShowNumbers();

    IRelaySettingsHost* m_pHost = nullptr;
    bool m_bShowing = false; // the dialog writes its own edits: their change handlers stay out
};
