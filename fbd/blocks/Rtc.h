// The real-time clock switch (type 22): mode, weekdays, times or dates of switching on and off, and its
// number. Mode 2 switches on dates; mode 4 shows its number in decimal.
#pragma once

#include "fbd/blocks/ItemBase.h"

namespace fbd {

// The switch parameters in effect while simulating or monitoring, copied from the block by the live-value
// update.
struct RtcRunValues {
    int m_nOffDay = 0;
    int m_nOffHour = 0;
    int m_nOffMinute = 0;
    int m_nOffMonth = 0;
    int m_nOnDay = 0;
    int m_nOnHour = 0;
    int m_nOnMinute = 0;
    int m_nOnMonth = 0;
    int m_nOnWeekday = 0;
    int m_nOffWeekday = 0;
    CString m_strOffYear;
    CString m_strOnYear;
};

class CRTC : public CItemBase {
public:
    CRTC();
    CItemBase* Clone() const override;
    void Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) override;
    void BuildText();

    // Day name of a weekday 0 (Sunday) to 6; empty for any other value.
    static CString WeekdayName(int nWeekday);
    // Decimal text of a value with a leading "0" when it has fewer than two characters.
    static CString TwoDigits(int nValue);

    int m_nMode = 0;
    int m_nOnWeekday = 0;
    int m_nOffWeekday = 0;
    CString m_strOffYear = "03";
    CString m_strOnYear = "03";
    int m_nOffDay = 1;
    int m_nOffHour = 0;
    int m_nOffMinute = 0;
    int m_nOffMonth = 1;
    int m_nOnDay = 1;
    int m_nOnHour = 0;
    int m_nOnMinute = 0;
    int m_nOnMonth = 1;
    RtcRunValues m_run;
    int m_nRtcNo = 0;
};

} // namespace fbd
