// The date behaviour. Digits are placed by overwriting, one position at a time, and only when they can still
// lead to a date inside the range; the separators are put in by the behaviour. Reading a part never trusts
// the text: a part that is missing reads as 0 and a year is read with a cap, so any text clamps to a valid
// date.
#include "common/controls/DateBehavior.h"

#include "platform/os/Locale.h"

#include <algorithm>

namespace {

// Positions in the text: month or day at 0-1 and 3-4, separators at 2 and 5, and the year digits
// from kYearPos 6 to 9.
constexpr int kDateLength = 10;
constexpr int kYearPos = 6;
// A year read from a text stops growing here; anything larger is outside every range.
constexpr int kYearCap = 100000;

// The value of a number at the start of a text, as atoi reads it (blanks, a sign, digits), capped.
int ReadNumber(const CString& s) {
    int i = 0, n = s.GetLength();
    while (i < n && (s[i] == ' ' || s[i] == '\t'))
        i++;
    bool bNegative = false;
    if (i < n && (s[i] == '-' || s[i] == '+'))
        bNegative = s[i++] == '-';
    int nValue = 0;
    for (; i < n && IsDigitChar((unsigned char)s[i]); i++)
        nValue = std::min(nValue * 10 + (s[i] - '0'), kYearCap);
    return bNegative ? -nValue : nValue;
}

int DigitAt(const CString& s, int nPos) {
    return (nPos >= 0 && nPos < s.GetLength() && IsDigitChar((unsigned char)s[nPos])) ? s[nPos] - '0' : -1;
}

} // namespace

CDateBehavior::CDateBehavior(CValidatedEditCore* pEdit) : CEditBehavior(pEdit) {
    m_dtCreated = COleDateTime::GetCurrentTime();
    m_dtMin.SetDateTime(1900, 1, 1, 0, 0, 0);
    m_dtMax.SetDateTime(9999, 12, 31, 23, 59, 59);
    char sz[260] = {};
    // The separator is the first character of the locale's date separator; an empty or failed
    // lookup keeps '/'.
    if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDATE, sz, (int)sizeof(sz)) > 0 && sz[0] != 0)
        m_cSeparator = sz[0];
    char szFormat[260] = {};
    if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, szFormat, (int)sizeof(szFormat)) > 0) {
        CString strFormat(szFormat);
        int nMonth = strFormat.FindOneOf("Mm");
        int nDay = strFormat.FindOneOf("Dd");
        // "dd.MM.yyyy" sets DayBeforeMonth and "M/d/yyyy" does not; a format with a day letter but
        // no month letter also counts as day first.
        if (nDay >= 0 && (nMonth < 0 || nDay < nMonth))
            m_nFlags |= DayBeforeMonth;
    }
}

bool CDateBehavior::IsLeapYear(int nYear) {
    return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

int CDateBehavior::DaysInMonth(int nMonth, int nYear) {
    switch (nMonth) {
        case 2:
            return IsLeapYear(nYear) ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        // Any other month, including 0 for a part not yet typed, counts as 31 days, which keeps
        // the day bounds at their widest.
        default:
            return 31;
    }
}

int CDateBehavior::GetYear(const CString& strText) const {
    // The separator behind the first part is no year's: "02/2" has no year yet (its day digits would
    // otherwise read as year 2, and February 29 could not be typed before the year).
    int nSeparator = strText.ReverseFind(m_cSeparator);
    if (nSeparator <= 2)
        return 0;
    // Everything behind the last separator is read, so "03/05/20" gives 20, a partial year outside
    // the range until all four digits are in.
    return ReadNumber(strText.Mid(nSeparator + 1));
}

int CDateBehavior::GetMonth(const CString& strText) const {
    return strText.GetLength() < MonthPos() + 2 ? 0 : ReadNumber(strText.Mid(MonthPos(), 2));
}

int CDateBehavior::GetDay(const CString& strText) const {
    return strText.GetLength() < DayPos() + 2 ? 0 : ReadNumber(strText.Mid(DayPos(), 2));
}

void CDateBehavior::MonthBounds(int nYear, int& nMin, int& nMax) const {
    nMin = nYear == m_dtMin.GetYear() ? m_dtMin.GetMonth() : 1;
    nMax = nYear == m_dtMax.GetYear() ? m_dtMax.GetMonth() : 12;
}

void CDateBehavior::DayBounds(int nYear, int nMonth, int& nMin, int& nMax) const {
    nMin = (nYear == m_dtMin.GetYear() && nMonth == m_dtMin.GetMonth()) ? m_dtMin.GetDay() : 1;
    // The calendar gives the upper bound, which is narrowed only in the range's last month; the
    // lower bound rises only in the range's first month.
    nMax = DaysInMonth(nMonth, nYear);
    if (nYear == m_dtMax.GetYear() && nMonth == m_dtMax.GetMonth())
        nMax = std::min(nMax, m_dtMax.GetDay());
}

bool CDateBehavior::InRange(int nYear, int nMonth, int nDay) const {
    if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > DaysInMonth(nMonth, nYear))
        return false;
    // Packing the date into one number keeps calendar order because month and day stay below 100:
    // 2024-03-05 becomes 20240305.
    auto key = [](int y, int m, int d) { return (long long)y * 10000 + m * 100 + d; };
    long long k = key(nYear, nMonth, nDay);
    return k >= key(m_dtMin.GetYear(), m_dtMin.GetMonth(), m_dtMin.GetDay()) &&
           k <= key(m_dtMax.GetYear(), m_dtMax.GetMonth(), m_dtMax.GetDay());
}

bool CDateBehavior::IsValidDate(const CString& strText) const {
    // The layout is checked before the parts are read, so a separator out of place or a blank
    // inside a part makes the text invalid.
    if (strText.GetLength() != kDateLength || strText[2] != m_cSeparator || strText[5] != m_cSeparator)
        return false;
    for (int i = 0; i < kDateLength; i++)
        if (i != 2 && i != 5 && DigitAt(strText, i) < 0)
            return false;
    return InRange(GetYear(strText), GetMonth(strText), GetDay(strText));
}

CString CDateBehavior::FormatDate(int nYear, int nMonth, int nDay) const {
    bool bDayFirst = (m_nFlags & DayBeforeMonth) != 0;
    CString s;
    // The year uses %4d, so a four-digit year fills positions 6-9: 2024, 3, 5 gives "03/05/2024"
    // month first and "05/03/2024" day first.
    s.Format("%02d%c%02d%c%4d", bDayFirst ? nDay : nMonth, m_cSeparator, bDayFirst ? nMonth : nDay,
             m_cSeparator, nYear);
    return s;
}

void CDateBehavior::Clamp(int& nYear, int& nMonth, int& nDay) const {
    // The order matters: month bounds depend on the clamped year and day bounds on both, so
    // 10000-13-40 becomes 9999-12-31 under the default range.
    nYear = std::clamp(nYear, m_dtMin.GetYear(), m_dtMax.GetYear());
    int nMin, nMax;
    MonthBounds(nYear, nMin, nMax);
    nMonth = std::clamp(nMonth, nMin, nMax);
    DayBounds(nYear, nMonth, nMin, nMax);
    nDay = std::clamp(nDay, nMin, nMax);
}

CString CDateBehavior::GetValidText() const {
    CString strText = m_pEdit->GetEditText();
    if (strText.IsEmpty() || IsValidDate(strText))
        return strText;
    int nYear = GetYear(strText), nMonth = GetMonth(strText), nDay = GetDay(strText);
    if (nYear == 0 && nMonth == 0 && nDay == 0) {
        COleDateTime now = COleDateTime::GetCurrentTime();
        nYear = now.GetYear();
        nMonth = now.GetMonth();
        nDay = now.GetDay();
    }
    Clamp(nYear, nMonth, nDay);
    // If the clamped date still fails the range test, the month goes to its lowest allowed value
    // and, if that is not enough, the day goes to that month's last allowed day.
    if (!InRange(nYear, nMonth, nDay)) {
        int nMin, nMax;
        MonthBounds(nYear, nMin, nMax);
        nMonth = nMin;
        if (!InRange(nYear, nMonth, nDay)) {
            DayBounds(nYear, nMonth, nMin, nMax);
            nDay = nMax;
        }
    }
    return FormatDate(nYear, nMonth, nDay);
}

void CDateBehavior::GetDigitBounds(const CString& strText, int nPos, int& nMin, int& nMax) const {
    nMin = 0;
    nMax = 9;
    // The year is read from the text as it stands, so a partial year such as 19 matches neither
    // boundary year.
    int nYear = GetYear(strText);
    int nMinYear = m_dtMin.GetYear(), nMaxYear = m_dtMax.GetYear();
    int nMinMonth = m_dtMin.GetMonth(), nMaxMonth = m_dtMax.GetMonth();
    int nMinDay = m_dtMin.GetDay(), nMaxDay = m_dtMax.GetDay();
    int nMonthPos = MonthPos(), nDayPos = DayPos();

    if (nPos == nMonthPos) {
        // A month's first digit is 0 or 1, narrowed to the tens digit of the boundary month in the
        // range's first or last year.
        nMax = 1;
        if (nYear == nMinYear)
            nMin = std::max(nMin, nMinMonth / 10);
        if (nYear == nMaxYear)
            nMax = std::min(nMax, nMaxMonth / 10);
    } else if (nPos == nMonthPos + 1) {
        int nFirst = DigitAt(strText, nMonthPos);
        // After 0 the second digit is 1-9, since there is no month 00; after 1 it is 0-2, for
        // months 10 to 12.
        if (nFirst == 0) {
            nMin = 1;
        } else if (nFirst == 1) {
            nMax = 2;
        }
        if (nYear == nMinYear && nFirst == nMinMonth / 10)
            nMin = std::max(nMin, nMinMonth % 10);
        if (nYear == nMaxYear && nFirst == nMaxMonth / 10)
            nMax = std::min(nMax, nMaxMonth % 10);
    } else if (nPos == nDayPos) {
        int nMonth = GetMonth(strText);
        // This is the tens digit of the month's length: 2 for February and 3 otherwise, so no day
        // in February can begin with 3.
        nMax = DaysInMonth(nMonth, nYear) / 10;
        if (nYear == nMinYear && nMonth == nMinMonth)
            nMin = std::max(nMin, nMinDay / 10);
        if (nYear == nMaxYear && nMonth == nMaxMonth)
            nMax = std::min(nMax, nMaxDay / 10);
    } else if (nPos == nDayPos + 1) {
        int nMonth = GetMonth(strText);
        int nDays = DaysInMonth(nMonth, nYear);
        int nFirst = DigitAt(strText, nDayPos);
        // After 0 the units are 1-9; after 2 in February they stop at 8 or 9, depending on the
        // leap year; after 3 they stop at 0 or 1, depending on the month's length.
        if (nFirst == 0)
            nMin = 1;
        else if (nFirst == 2 && nMonth == 2)
            nMax = nDays % 10;
        else if (nFirst == 3)
            nMax = nDays >= 30 ? nDays % 10 : -1; // no day of a short month begins with 3
        if (nYear == nMinYear && nMonth == nMinMonth && nFirst == nMinDay / 10)
            nMin = std::max(nMin, nMinDay % 10);
        if (nYear == nMaxYear && nMonth == nMaxMonth && nFirst == nMaxDay / 10)
            nMax = std::min(nMax, nMaxDay % 10);
    } else if (nPos >= kYearPos && nPos < kDateLength) {
        // The year typed so far is compared with the boundary years written as four digits. With a
        // minimum of 1900, a first digit 1 makes the second digit at least 9; a prefix matching
        // neither boundary allows 0-9.
        int nIndex = nPos - kYearPos;
        CString strTyped = strText.Mid(kYearPos, nIndex);
        CString strMin, strMax;
        strMin.Format("%04d", nMinYear);
        strMax.Format("%04d", nMaxYear);
        if (strTyped == strMin.Left(nIndex))
            nMin = strMin[nIndex] - '0';
        if (strTyped == strMax.Left(nIndex))
            nMax = strMax[nIndex] - '0';
    } else {
        // nMin above nMax makes every digit fail the callers' bounds test.
        nMin = 1; // a separator position holds no digit
        nMax = 0;
    }
}

void CDateBehavior::PutAt(int nPos, const CString& strPut) {
    int nText = m_pEdit->GetEditText().GetLength();
    // The selection covers as many characters as strPut, starting at nPos and cut at the end of
    // the text, so the text is overwritten in place and grows only at its end.
    m_pEdit->SetEditSel(nPos, std::min(nPos + strPut.GetLength(), nText));
    m_pEdit->ReplaceEditSel(strPut, TRUE);
}

void CDateBehavior::FixAfterFirstDigit(int nPos) {
    CString strText = m_pEdit->GetEditText();
    int nDigit = DigitAt(strText, nPos + 1);
    if (nDigit < 0)
        return;
    int nMin, nMax;
    GetDigitBounds(strText, nPos + 1, nMin, nMax);
    // A second digit that no longer fits becomes the lowest allowed digit. Typing 1 first over
    // month "03" gives "13", the units are then bounded to 0-2, and the text becomes "10".
    if (nDigit < nMin || nDigit > nMax)
        PutAt(nPos + 1, CString((char)('0' + std::clamp(nMin, 0, 9)), 1));
}

void CDateBehavior::FixAfterYearDigit(int nPos) {
    CString strText = m_pEdit->GetEditText();
    int nMin, nMax;
    int nNext = DigitAt(strText, nPos + 1);
    if (nPos + 1 < kDateLength && nNext >= 0) {
        GetDigitBounds(strText, nPos + 1, nMin, nMax);
        // Each later year digit is rewritten with its lowest allowed value, and the text is read
        // again each time because every bound depends on the digits before it. With a minimum of
        // 1900, typing 1 over "2099" gives "1900".
        if (nNext < nMin || nNext > nMax) {
            for (int i = nPos + 1; i < kDateLength && i < strText.GetLength(); i++) {
                GetDigitBounds(strText, i, nMin, nMax);
                PutAt(i, CString((char)('0' + std::clamp(nMin, 0, 9)), 1));
                strText = m_pEdit->GetEditText();
            }
        }
    }
    int nYear = GetYear(strText);
    // A partial or out-of-range year leaves month and day alone until the year is complete.
    if (nYear < m_dtMin.GetYear() || nYear > m_dtMax.GetYear())
        return;
    auto fixDay = [&]() {
        if (strText.GetLength() < DayPos() + 2)
            return;
        int nMonth = GetMonth(strText), nDay = GetDay(strText);
        int nLow, nHigh;
        DayBounds(nYear, nMonth, nLow, nHigh);
        if (nDay < nLow || nDay > nHigh) {
            // A day outside the month's bounds becomes the highest allowed day: 29 February
            // becomes 28 when the year changes to 2023.
            PutAt(DayPos(), platform::FormatString("%02d", nHigh));
            strText = m_pEdit->GetEditText();
        }
    };
    fixDay();
    if (strText.GetLength() >= MonthPos() + 2) {
        int nMonth = GetMonth(strText);
        int nLow, nHigh;
        MonthBounds(nYear, nLow, nHigh);
        if (nMonth < nLow || nMonth > nHigh) {
            PutAt(MonthPos(), platform::FormatString("%02d", nLow));
            strText = m_pEdit->GetEditText();
            // Moving the month to its lowest allowed value can change the month's length, so the
            // day is checked again.
            fixDay();
        }
    }
}

void CDateBehavior::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    int nStart, nEnd;
    m_pEdit->GetEditSel(nStart, nEnd);
    CString strText = m_pEdit->GetEditText();
    if (!IsPrintableChar(nChar)) {
        // Backspace inside the text only moves the caret: positions are never removed from the middle.
        if (nChar == VK_BACK && nStart < strText.GetLength())
            m_pEdit->SendKeyDown(VK_LEFT);
        else
            DefaultChar(nChar, nRepCnt, nFlags);
        return;
    }
    if (nStart >= kDateLength)
        return;

    // At a separator position, a typed separator overwrites in place. A digit is tested as if the
    // separator were already there; if it fits, the separator is written and OnChar handles the
    // digit again.
    if (nStart == 2 || nStart == 5) {
        CString strSeparator(m_cSeparator, 1);
        if (nChar == (unsigned char)m_cSeparator) {
            PutAt(nStart, strSeparator);
        } else if (IsDigitChar(nChar)) {
            CString strWith = strText.Left(nStart) + strSeparator + strText.Mid(nStart + 1);
            int nMin, nMax;
            GetDigitBounds(strWith, nStart + 1, nMin, nMax);
            int nDigit = (int)nChar - '0';
            if (nDigit >= nMin && nDigit <= nMax) {
                PutAt(nStart, strSeparator);
                OnChar(nChar, nRepCnt, nFlags);
            }
        }
        return;
    }

    if (!IsDigitChar(nChar))
        return;
    int nMin, nMax;
    GetDigitBounds(strText, nStart, nMin, nMax);
    int nDigit = (int)nChar - '0';
    if (nDigit < nMin || nDigit > nMax)
        return;
    if (!CanAcceptChar(nChar))
        return;
    PutAt(nStart, CString((char)nChar, 1));
    // Only the first digit of month or day can invalidate its neighbour; a year digit can
    // invalidate the later year digits and also the day and month.
    if (nStart == MonthPos() || nStart == DayPos())
        FixAfterFirstDigit(nStart);
    if (nStart >= kYearPos)
        FixAfterYearDigit(nStart);
    m_pEdit->SetEditSel(nStart + 1, nStart + 1);
}

void CDateBehavior::StepPart(bool bUp) {
    CString strText = m_pEdit->GetEditText();
    int nStart, nEnd;
    m_pEdit->GetEditSel(nStart, nEnd);
    int nYear = GetYear(strText), nMonth = GetMonth(strText), nDay = GetDay(strText);
    // The caret picks the part: from 6 on the year, 3-5 the part at position 3, 0-2 the part at 0.
    // DayBeforeMonth decides which of the last two is the month.
    int nPartPos = nStart >= kYearPos ? kYearPos : (nStart >= 3 ? 3 : 0);
    int nMin, nMax;
    if (nPartPos == kYearPos) {
        if (bUp && nYear < m_dtMax.GetYear())
            nYear++;
        else if (!bUp && nYear > m_dtMin.GetYear())
            nYear--;
    } else if (nPartPos == MonthPos()) {
        MonthBounds(nYear, nMin, nMax);
        if (bUp && nMonth < nMax)
            nMonth++;
        else if (!bUp && nMonth > nMin)
            nMonth--;
    } else {
        DayBounds(nYear, nMonth, nMin, nMax);
        if (bUp && nDay < nMax)
            nDay++;
        else if (!bUp && nDay > nMin)
            nDay--;
    }
    // Clamping after the step fits the other parts: stepping the month up in month-first
    // "01/31/2023" gives 02/31, clamped to "02/28/2023".
    Clamp(nYear, nMonth, nDay);
    m_pEdit->SendSetText(FormatDate(nYear, nMonth, nDay));
    m_pEdit->SetEditSel(nStart, nEnd);
}

void CDateBehavior::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CString strText = m_pEdit->GetEditText();
    if ((nChar == VK_UP || nChar == VK_DOWN) && !strText.IsEmpty()) {
        StepPart(nChar == VK_UP);
        return;
    }
    if (nChar == VK_DELETE) {
        int nStart, nEnd;
        m_pEdit->GetEditSel(nStart, nEnd);
        int nText = strText.GetLength();
        // Delete reaches the control only when it removes from the end, that is, a selection
        // reaching the end or a caret on the last character; anywhere else it is swallowed.
        if (nEnd >= nText || (nStart == nEnd && nStart == nText - 1))
            DefaultKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    DefaultKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CDateBehavior::OnPaste(WPARAM, LPARAM) {
    CString strBefore = m_pEdit->GetEditText();
    int nStart, nEnd;
    m_pEdit->GetEditSel(nStart, nEnd);
    // The paste runs first and its result is judged as a whole; a text that is not a valid date,
    // including an empty one, is replaced by the old text and selection.
    DefaultProc();
    if (!IsValidDate(m_pEdit->GetEditText())) {
        m_pEdit->Beep(MB_ICONEXCLAMATION);
        m_pEdit->DefaultSetText(strBefore);
        m_pEdit->SetEditSel(nStart, nEnd);
    }
    return 0;
}
