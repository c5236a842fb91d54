// Time values: CTime (seconds since 1970, shown in local time), CTimeSpan, COleDateTime (a calendar date and
// time from 1900-01-01 to 9999-12-31 with a validity status) and the Win32 GetLocalTime/GetSystemTime. "Now"
// and local time come from platform::GetClock(); Format always uses the C locale ("Sun".."Sat", '.').
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <ctime>

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(time_t time) : m_timeSpan(time) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
        : m_timeSpan(((time_t)lDays * 24 * 3600) + (time_t)nHours * 3600 + (time_t)nMins * 60 + nSecs) {}

    LONGLONG GetDays() const { return m_timeSpan / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
    LONG GetHours() const { return (LONG)(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
    LONG GetMinutes() const { return (LONG)(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_timeSpan; }
    LONG GetSeconds() const { return (LONG)(GetTotalSeconds() - GetTotalMinutes() * 60); }
    time_t GetTimeSpan() const { return m_timeSpan; }

    // %D days, %H hours, %M minutes, %S seconds, %% percent.
    CString Format(LPCTSTR pFormat) const;

    CTimeSpan operator+(CTimeSpan s) const { return CTimeSpan(m_timeSpan + s.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan s) const { return CTimeSpan(m_timeSpan - s.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan s) {
        m_timeSpan += s.m_timeSpan;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan s) {
        m_timeSpan -= s.m_timeSpan;
        return *this;
    }
    friend auto operator<=>(const CTimeSpan&, const CTimeSpan&) = default;
    friend bool operator==(const CTimeSpan&, const CTimeSpan&) = default;

private:
    time_t m_timeSpan = 0;
};

class CTime {
public:
    CTime() = default;
    CTime(time_t time) : m_time(time) {}
    // From local date and time components; nDST is accepted and ignored (the clock's offset decides).
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);

    static CTime GetCurrentTime();
    static BOOL IsValidFILETIME(const FILETIME& ft) { return TRUE; }

    time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // 1 = Sunday ... 7 = Saturday.
    int GetDayOfWeek() const;
    // Broken-down local (or UTC) time; tm_isdst is 0.
    struct tm* GetLocalTm(struct tm* ptm) const;
    struct tm* GetGmtTm(struct tm* ptm) const;
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;

    // strftime of the local time in the C locale.
    CString Format(LPCTSTR pszFormat) const;
    CString FormatGmt(LPCTSTR pszFormat) const;
    CString Format(UINT nFormatID) const {
        CString fmt;
        fmt.LoadString(nFormatID);
        return Format((LPCTSTR)fmt);
    }

    CTimeSpan operator-(CTime t) const { return CTimeSpan(m_time - t.m_time); }
    CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
    CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan s) {
        m_time += s.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan s) {
        m_time -= s.GetTimeSpan();
        return *this;
    }
    friend auto operator<=>(const CTime&, const CTime&) = default;
    friend bool operator==(const CTime&, const CTime&) = default;

private:
    time_t m_time = 0;
};

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };
    COleDateTimeSpan() = default;
    COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc) {}
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
        : m_span(lDays + nHours / 24.0 + nMins / (24.0 * 60) + nSecs / (24.0 * 3600)) {}
    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24; }
    double GetTotalMinutes() const { return m_span * 24 * 60; }
    double GetTotalSeconds() const { return m_span * 24 * 3600; }
    DateTimeSpanStatus GetStatus() const { return m_status; }

    double m_span = 0;
    DateTimeSpanStatus m_status = valid;
};

class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    // 1899-12-30 00:00:00 (DATE 0), valid.
    COleDateTime() = default;
    COleDateTime(DATE dtSrc);
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    COleDateTime(const SYSTEMTIME& st);
    COleDateTime(time_t timeSrc);

    static COleDateTime GetCurrentTime();

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    // 0 on success; otherwise 1 and the value becomes invalid. Valid: 1900-01-01 00:00:00 .. 9999-12-31
    // 23:59:59, with each component in range (day within its month, leap years counted).
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    // The time of day alone (the date part becomes 1899-12-30, DATE 0), as MFC does.
    int SetTime(int nHour, int nMin, int nSec);
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;

    // Component getters; -1 when the value is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday
    int GetDayOfYear() const; // 1 = 1 January

    // strftime in the C locale; "" when invalid. Without a format: "%m/%d/%Y %H:%M:%S".
    CString Format(LPCTSTR lpszFormat) const;
    CString Format() const;

    operator DATE() const { return m_dt; }
    COleDateTimeSpan operator-(const COleDateTime& date) const { return COleDateTimeSpan(m_dt - date.m_dt); }
    COleDateTime operator+(const COleDateTimeSpan& s) const { return COleDateTime(m_dt + s.m_span); }
    COleDateTime operator-(const COleDateTimeSpan& s) const { return COleDateTime(m_dt - s.m_span); }
    bool operator==(const COleDateTime& d) const { return m_status == d.m_status && m_dt == d.m_dt; }
    bool operator<(const COleDateTime& d) const { return m_dt < d.m_dt; }
    bool operator>(const COleDateTime& d) const { return m_dt > d.m_dt; }
    bool operator<=(const COleDateTime& d) const { return m_dt <= d.m_dt; }
    bool operator>=(const COleDateTime& d) const { return m_dt >= d.m_dt; }

    DATE m_dt = 0; // days since 1899-12-30; the fraction is the time of day
    DateTimeStatus m_status = valid;

private:
    // Components of m_dt (rounded to the second); false when m_dt is outside the valid range.
    bool Split(struct tm& t) const;
};

// The current local and UTC time of platform::GetClock().
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
void GetSystemTime(LPSYSTEMTIME lpSystemTime);

namespace platform {
// Days from 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d);
void CivilFromDays(int64_t days, int64_t& y, unsigned& m, unsigned& d);
} // namespace platform
