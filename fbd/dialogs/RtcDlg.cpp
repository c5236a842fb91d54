// The relay clock dialog's fields.
#include "fbd/dialogs/RtcDlg.h"

namespace fbd {

CRtcDlg::CRtcDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CRtcDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The year holds two digits, 0-99. Each DDV check follows its DDX. On save, a failed check
    // ends the exchange, so the fields after it are not read into their members.
    DDX_Text(pDX, 1009, m_nYear);
    DDV_MinMaxInt(pDX, m_nYear, 0, 99);
    DDX_Text(pDX, 1015, m_nMonth);
    DDV_MinMaxInt(pDX, m_nMonth, 1, 12);
    DDX_Text(pDX, 1014, m_nDay);
    DDV_MinMaxInt(pDX, m_nDay, 1, 31);
    DDX_Text(pDX, 1278, m_nHour);
    DDV_MinMaxInt(pDX, m_nHour, 0, 23);
    DDX_Text(pDX, 1013, m_nMinute);
    DDV_MinMaxInt(pDX, m_nMinute, 0, 59);
    // The combos exchange list indices with no range check, and -1 selects no entry.
    DDX_CBIndex(pDX, 1006, m_nWeekday);
    DDX_CBIndex(pDX, 1269, m_nDstMode);
    DDX_CBIndex(pDX, 1271, m_nStartWeek);
    DDX_CBIndex(pDX, 1270, m_nStartMonth);
    DDX_CBIndex(pDX, 1273, m_nEndMonth);
    DDX_CBIndex(pDX, 1274, m_nEndWeek);
    DDX_CBIndex(pDX, 1272, m_nThird);
}

} // namespace fbd
