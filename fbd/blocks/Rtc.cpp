// The clock switch's members, copy and drawing; screen and paper show the same lines.
#include "fbd/blocks/Rtc.h"

#include "fbd/blocks/BlockText.h"

namespace fbd {

CRTC::CRTC() = default;

CItemBase* CRTC::Clone() const {
    auto* p = new CRTC;
    CopyBaseTo(p);
    p->m_nMode = m_nMode;
    p->m_nOnWeekday = m_nOnWeekday;
    p->m_nOffWeekday = m_nOffWeekday;
    p->m_strOffYear = m_strOffYear;
    p->m_strOnYear = m_strOnYear;
    p->m_nOffDay = m_nOffDay;
    p->m_nOffHour = m_nOffHour;
    p->m_nOffMinute = m_nOffMinute;
    p->m_nOffMonth = m_nOffMonth;
    p->m_nOnDay = m_nOnDay;
    p->m_nOnHour = m_nOnHour;
    p->m_nOnMinute = m_nOnMinute;
    p->m_nOnMonth = m_nOnMonth;
    p->m_nRtcNo = m_nRtcNo;
    return p;
}

CString CRTC::WeekdayName(int nWeekday) {
    if (nWeekday < 0 || nWeekday > 6)
        return CString();
    return ResourceText(IDS_WEEKDAY0 + static_cast<UINT>(nWeekday));
}

CString CRTC::TwoDigits(int nValue) {
    CString text;
    text.Format("%d", nValue);
    if (text.GetLength() < 2)
        text = "0" + text;
    return text;
}

void CRTC::BuildText() {
    m_strText3.Empty();
    const CString mode = ResourceText(IDS_MODE);
    if (m_nMode == 4) {
        // The property dialog lists mode 4 first and numbers it 0; its number is shown in decimal.
        AppendLine(m_strText3, "%s%d", mode, 0);
        AppendLine(m_strText3, "RTC: %d", m_nRtcNo);
        return;
    }
    AppendLine(m_strText3, "%s%lld", mode, m_nMode + 1LL);
    AppendLine(m_strText3, "%s%.2X", "RTC: ", m_nRtcNo);
    if (m_nMode == 2) {
        AppendLine(m_strText3, "%s%s.%d.%d", "On : ", m_strOnYear, m_nOnMonth, m_nOnDay);
        AppendLine(m_strText3, "%s%s.%d.%d", "Off: ", m_strOffYear, m_nOffMonth, m_nOffDay);
    } else if (m_nMode == 3) {
        AppendLine(m_strText3, "%s%s", "On : ", WeekdayName(m_nOnWeekday));
        AppendLine(m_strText3, "%s:%s:%s", TwoDigits(m_nOnHour), TwoDigits(m_nOnMinute),
                   TwoDigits(m_nOffMinute));
    } else {
        AppendLine(m_strText3, "%s -> %s", WeekdayName(m_nOnWeekday), WeekdayName(m_nOffWeekday));
        AppendLine(m_strText3, "%s%s:%s", "On : ", TwoDigits(m_nOnHour), TwoDigits(m_nOnMinute));
        AppendLine(m_strText3, "%s%s:%s", "Off: ", TwoDigits(m_nOffHour), TwoDigits(m_nOffMinute));
    }
}

void CRTC::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText();
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY},
              ParameterLook(LiveBitmap(202, 546, 622), &m_strText3), false);
}

void CRTC::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText();
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY},
              ParameterLook(LiveBitmap(202, 546, 622), &m_strText3), true);
}

} // namespace fbd
