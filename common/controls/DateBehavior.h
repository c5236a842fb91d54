// The date behaviour of the validating edit: ten characters "##/##/####" (the separator and the order of
// month and day from the user's locale) holding a calendar date inside a range (1900-01-01 to 9999-12-31).
// Typing refuses a digit that can no longer lead to a valid date; Up and Down step the part under the caret;
// a paste that does not give a valid date is refused.
#pragma once

#include "common/controls/ValidatedEditCore.h"

#include "platform/core/Time.h"

class CDateBehavior : public CEditBehavior {
public:
    enum { DayBeforeMonth = 0x1000 };

    explicit CDateBehavior(CValidatedEditCore* pEdit);

    CString GetValidText() const override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    LRESULT OnPaste(WPARAM wParam, LPARAM lParam) override;

    // Parts read from a text: the year is the number behind the last separator when that stands behind the
    // second part (else 0); month and day are the two characters at their position (0 when the text is
    // shorter).
    int GetYear(const CString& strText) const;
    int GetMonth(const CString& strText) const;
    int GetDay(const CString& strText) const;
    int MonthPos() const { return (m_nFlags & DayBeforeMonth) ? 3 : 0; }
    int DayPos() const { return (m_nFlags & DayBeforeMonth) ? 0 : 3; }
    // A text in the layout whose parts form a date inside the range.
    bool IsValidDate(const CString& strText) const;
    CString FormatDate(int nYear, int nMonth, int nDay) const;
    // The smallest and largest digit that can still lead to a valid date at position nPos of the text.
    void GetDigitBounds(const CString& strText, int nPos, int& nMin, int& nMax) const;
    // Brings year, month and day inside the range, in that order.
    void Clamp(int& nYear, int& nMonth, int& nDay) const;

    static bool IsLeapYear(int nYear);
    static int DaysInMonth(int nMonth, int nYear);

    COleDateTime m_dtCreated; // taken at construction, not used afterwards
    COleDateTime m_dtMin;
    COleDateTime m_dtMax;
    char m_cSeparator = '/';
    int m_nFlags = 0;

private:
    bool InRange(int nYear, int nMonth, int nDay) const;
    void MonthBounds(int nYear, int& nMin, int& nMax) const;
    void DayBounds(int nYear, int nMonth, int& nMin, int& nMax) const;
    // Puts a text at a position (over what stands there) and leaves the caret where it was asked to be.
    void PutAt(int nPos, const CString& strPut);
    // After a year digit: the later year digits, then day and month, brought back to what the range allows.
    void FixAfterYearDigit(int nPos);
    void FixAfterFirstDigit(int nPos);
    void StepPart(bool bUp);
};
