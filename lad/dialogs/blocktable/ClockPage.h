// CBlockPageR (template 5773), the clock switches R01-R1F: one 10-byte entry of the clock table. Byte 1
// holds the clock mode in its high nibble (0-4); bytes 2-7, all packed BCD, hold by mode two weekdays with an
// on and an off time (modes 1, 2), a date range as start and end year, month and day (mode 3), or a weekday
// with hour, minute and second (mode 4; byte 2 then holds 7). The page shows the current clock: the relay's
// while the link is polled (the date: while the program runs), else the PC's. OK runs CheckClockEntry, which
// keeps the dialog open on an impossible time or date.
#pragma once

#include "lad/dialogs/blocktable/BlockPage.h"
#include "lad/dialogs/blocktable/EntryBytes.h"

#include "common/controls/ValidatedEdit.h"

namespace lad {

class CBlockPageR : public CBlockPage {
public:
    enum { IDD = 5773 };
    static constexpr int kEntryBytes = 10;

    CBlockPageR();

    // The days of a month (any month value other than 1-12 has 31); February has 29 in a year divisible by 4.
    static int DaysOfMonth(int nMonth, int nYear);
    // The weekday item a stored day code shows (code mod 7), and the code of an item (7 for item 0).
    static int DayItem(BYTE code) { return code % 7; }
    static BYTE DayCode(int nItem) { return (BYTE)(nItem == 0 ? 7 : nItem); }

    void ShowEntry(int nIndex) override;
    void FinishFocusedField() override;
    // OK's check of the fields shown: true when a fault was reported (the faulty field has the focus).
    BOOL CheckClockEntry();

    int m_nClockMode = 0;
    CMaskedEdit m_edOnHour, m_edOnMinute, m_edOffHour, m_edOffMinute, m_edSecond, m_edStartYear, m_edEndYear;
    CString m_strNow;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableEditing(bool bEnable) override;
    void OnSelChangeNumber() override;
    afx_msg void OnSelChangeMode();
    afx_msg void OnSelChangeDay1();
    afx_msg void OnSelChangeDay2();
    afx_msg void OnChangeClockField(UINT nId);
    afx_msg void OnKillFocusClockField(UINT nId);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    EntryBytes Entry() { return EntryBytes(m_table.data(), (int)m_table.size(), kEntryBytes, m_nIndex); }
    int Count() const { return IsBasic() ? 15 : 31; }
    CMaskedEdit* Field(int nId);
    void SetField(int nId, BYTE bcd);
    int FieldValue(int nId);
    void Refuse(int nId, UINT nText, const char* pszDefault);
    CString NowText(int nMode) const;

    bool m_bShowing = false;
};

} // namespace lad
