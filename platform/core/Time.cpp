// CTime, CTimeSpan and COleDateTime over a proleptic Gregorian calendar of our own (no C library time zone
// state): local time is UTC plus the offset that platform::GetClock() reports, and strftime runs in the C
// locale.

#include "platform/core/Time.h"

#include <cmath>
#include <locale.h>

#include "platform/core/Clock.h"

namespace {

// Creates the "C" locale on the first call only, since a function-local static is initialised once
// even with several threads, and returns that handle afterwards so strftime_l ignores the process
// locale.
locale_t TimeCLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}

// Rounds toward negative infinity where C++ division truncates toward zero: with a remainder and
// opposite signs the quotient drops by one. FloorDiv(-1, 86400) gives -1, the day before
// 1970-01-01; b must be non-zero.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Broken-down time of a count of seconds since 1970 (no zone applied).
void SplitSeconds(int64_t seconds, struct tm& t) {
    int64_t days = FloorDiv(seconds, 86400);
    // Because days is floored, rest stays in 0..86399 for negative input too: -1 gives days -1 and
    // rest 86399, so 1969-12-31 23:59:59.
    int64_t rest = seconds - days * 86400;
    int64_t y;
    unsigned m, d;
    platform::CivilFromDays(days, y, m, d);
    t = {};
    t.tm_year = (int)(y - 1900);
    t.tm_mon = (int)m - 1;
    t.tm_mday = (int)d;
    t.tm_hour = (int)(rest / 3600);
    t.tm_min = (int)(rest / 60 % 60);
    t.tm_sec = (int)(rest % 60);
    // days % 7 lies in -6..6 before 1970, and 11 (7 plus Thursday's index 4) keeps the sum
    // positive: days 0 gives 4, days -1 gives 10 % 7 = 3, Wednesday.
    t.tm_wday = (int)(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    t.tm_yday = (int)(days - platform::DaysFromCivil(y, 1, 1));
    t.tm_isdst = 0;
}

// Tries 256, 1024, 4096, 16384 and 65536 bytes, as strftime_l returns 0 when the text does not
// fit; a format whose text is empty also runs through all five and yields an empty string.
CString StrFTime(const char* format, const struct tm& t) {
    if (!format || !*format)
        return CString();
    for (size_t size = 256; size <= 65536; size *= 4) {
        std::string buf(size, '\0');
        size_t n = strftime_l(buf.data(), size, format, &t, TimeCLocale());
        if (n > 0) {
            buf.resize(n);
            return CString(std::move(buf));
        }
    }
    return CString();
}

// Local seconds (components read as if UTC) to UTC seconds, through the clock's offset.
int64_t LocalToUtc(int64_t local) {
    platform::Clock& clock = platform::GetClock();
    // The first guess takes the offset at the local value as if it were UTC; the return line asks
    // again at that guessed instant, which matters only near an offset change. With +3600: local
    // 7200, guess 3600, result 3600.
    int64_t utc = local - clock.LocalOffsetSeconds(local);
    return local - clock.LocalOffsetSeconds(utc);
}

int64_t LocalComponentsToSeconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t min,
                                 int64_t sec) {
    // Months outside 1..12 carry into the year; other components are linear.
    int64_t m0 = month - 1;
    // Month 14 of 2020 gives m0 13, year 2021 and m0 1 (February); month 0 gives m0 -1, year - 1
    // and m0 11 (December).
    year += FloorDiv(m0, 12);
    m0 -= FloorDiv(m0, 12) * 12;
    // Day 1 is the base, so day 0 of April lands on 31 March and day 32 spills into the next
    // month.
    return (platform::DaysFromCivil(year, (unsigned)(m0 + 1), 1) + day - 1) * 86400 + hour * 3600 + min * 60 +
           sec;
}

constexpr int64_t kOleEpochDays = -25569; // 1899-12-30 in days from 1970-01-01

bool IsLeap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int64_t y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12 because it indexes the table at m - 1.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

} // namespace

int64_t platform::DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as months of the previous year, so each year starts on 1 March
    // and its leap day is its last day.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = (unsigned)(y - era * 400);
    // Day of the March-based year at which the month starts: January uses 10, (1530 + 2) / 5 =
    // 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 days make one 400-year era; for 1970-01-01 era * 146097 + doe is 584388 + 135080 =
    // 719468, so the result is 0.
    return era * 146097 + (int64_t)doe - 719468;
}

void platform::CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = (unsigned)(z - era * 146097);
    // Removes leap days so dividing by 365 gives the year of era 0..399: doe 135080 gives (135080
    // - 92 + 3) / 365 = 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = (int64_t)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month-start formula: day 306 gives mp = 1532 / 153 = 10, which maps to January
    // below.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// ---------------------------------------------------------------------------------------------------------------
// CTimeSpan

CString CTimeSpan::Format(LPCTSTR pFormat) const {
    CString out;
    if (!pFormat)
        return out;
    for (const char* p = pFormat; *p; ++p) {
        // A lone '%' at the very end is copied as it is.
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
            case 'D':
                out.AppendFormat("%lld", GetDays());
                break;
            case 'H':
                // The parts use truncating division, so -90 seconds formats "%M:%S" as "-1:-30".
                out.AppendFormat("%02d", GetHours());
                break;
            case 'M':
                out.AppendFormat("%02d", GetMinutes());
                break;
            case 'S':
                out.AppendFormat("%02d", GetSeconds());
                break;
            case '%':
                out += '%';
                break;
            // Unknown escapes keep their '%': "%X" stays "%X".
            default:
                out += '%';
                out += *p;
                break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// CTime

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int)
    : m_time((time_t)LocalToUtc(LocalComponentsToSeconds(nYear, nMonth, nDay, nHour, nMin, nSec))) {}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST) {}

CTime CTime::GetCurrentTime() {
    // Floor division keeps a pre-1970 clock on the second that contains it: -1 microsecond gives
    // -1, not 0.
    return CTime((time_t)FloorDiv(platform::GetClock().WallMicros(), 1000000));
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
    if (!ptm)
        return nullptr;
    // The offset is looked up at the UTC instant and added, so SplitSeconds, which applies no
    // zone, yields local components.
    int64_t offset = platform::GetClock().LocalOffsetSeconds(m_time);
    SplitSeconds((int64_t)m_time + offset, *ptm);
    ptm->tm_gmtoff = (long)offset;
    ptm->tm_zone = "";
    return ptm;
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const {
    if (!ptm)
        return nullptr;
    SplitSeconds((int64_t)m_time, *ptm);
    ptm->tm_gmtoff = 0;
    ptm->tm_zone = "UTC";
    return ptm;
}

int CTime::GetYear() const {
    struct tm t;
    return GetLocalTm(&t)->tm_year + 1900;
}

int CTime::GetMonth() const {
    struct tm t;
    return GetLocalTm(&t)->tm_mon + 1;
}

int CTime::GetDay() const {
    struct tm t;
    return GetLocalTm(&t)->tm_mday;
}

int CTime::GetHour() const {
    struct tm t;
    return GetLocalTm(&t)->tm_hour;
}

int CTime::GetMinute() const {
    struct tm t;
    return GetLocalTm(&t)->tm_min;
}

int CTime::GetSecond() const {
    struct tm t;
    return GetLocalTm(&t)->tm_sec;
}

int CTime::GetDayOfWeek() const {
    struct tm t;
    return GetLocalTm(&t)->tm_wday + 1;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    struct tm t;
    GetLocalTm(&t);
    // Outside years 1601..30827 the result is FALSE and st is left as it was.
    if (t.tm_year + 1900 < 1601 || t.tm_year + 1900 > 30827)
        return FALSE;
    st.wYear = (WORD)(t.tm_year + 1900);
    st.wMonth = (WORD)(t.tm_mon + 1);
    // SYSTEMTIME counts weekdays from 0 = Sunday like tm_wday, so no + 1 here, unlike
    // GetDayOfWeek.
    st.wDayOfWeek = (WORD)t.tm_wday;
    st.wDay = (WORD)t.tm_mday;
    st.wHour = (WORD)t.tm_hour;
    st.wMinute = (WORD)t.tm_min;
    st.wSecond = (WORD)t.tm_sec;
    st.wMilliseconds = 0;
    return TRUE;
}

CString CTime::Format(LPCTSTR pszFormat) const {
    struct tm t;
    GetLocalTm(&t);
    return StrFTime(pszFormat, t);
}

CString CTime::FormatGmt(LPCTSTR pszFormat) const {
    struct tm t;
    GetGmtTm(&t);
    return StrFTime(pszFormat, t);
}

// ---------------------------------------------------------------------------------------------------------------
// COleDateTime

namespace {
constexpr double kMinDate = -657434.0;      // 0100-01-01
constexpr double kMaxDate = 2958465.999995; // 9999-12-31 23:59:59
} // namespace

COleDateTime::COleDateTime(DATE dtSrc) : m_dt(dtSrc) {
    // NaN and infinities fail isfinite; the lower bound reaches year 100, so a DATE set here can
    // be valid and earlier than SetDateTime's 1900.
    m_status = (std::isfinite(dtSrc) && dtSrc >= kMinDate && dtSrc <= kMaxDate) ? valid : invalid;
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime::COleDateTime(const SYSTEMTIME& st) {
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

COleDateTime::COleDateTime(time_t timeSrc) {
    struct tm t;
    // The DATE holds local wall-clock components, not UTC.
    CTime(timeSrc).GetLocalTm(&t);
    SetDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

COleDateTime COleDateTime::GetCurrentTime() {
    return COleDateTime(CTime::GetCurrentTime().GetTime());
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
    // The && order checks the month before DaysInMonth indexes its table; 1900-02-29 fails,
    // 2000-02-29 passes.
    bool ok = nYear >= 1900 && nYear <= 9999 && nMonth >= 1 && nMonth <= 12 && nDay >= 1 &&
              nDay <= DaysInMonth(nYear, nMonth) && nHour >= 0 && nHour <= 23 && nMin >= 0 && nMin <= 59 &&
              nSec >= 0 && nSec <= 59;
    if (!ok) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    // 1900-01-01 is day -25567 from 1970, so days = -25567 + 25569 = 2; 12:00:00 then adds 0.5.
    int64_t days = platform::DaysFromCivil(nYear, (unsigned)nMonth, (unsigned)nDay) - kOleEpochDays;
    m_dt = (double)days + (nHour * 3600 + nMin * 60 + nSec) / 86400.0;
    m_status = valid;
    return 0;
}

int COleDateTime::SetTime(int nHour, int nMin, int nSec) {
    if (nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    m_dt = (nHour * 3600 + nMin * 60 + nSec) / 86400.0;
    m_status = valid;
    return 0;
}

bool COleDateTime::Split(struct tm& t) const {
    // Checked again because m_dt and m_status are public and can be set directly.
    if (m_status != valid || !std::isfinite(m_dt) || m_dt < kMinDate || m_dt > kMaxDate)
        return false;
    // The whole part counts days from 1899-12-30 and the fraction is always the time of day, also before it.
    double whole = std::trunc(m_dt);
    int64_t days = (int64_t)whole;
    // m_dt -1.25 has whole part -1 and fraction 0.25, so 21600 seconds: 06:00:00 on 1899-12-29.
    int64_t seconds = std::llround(std::fabs(m_dt - whole) * 86400.0);
    // A fraction of 0.999999 rounds to 86400 seconds, which becomes 00:00:00 of the next day.
    if (seconds >= 86400) {
        seconds -= 86400;
        days += 1;
    }
    SplitSeconds((days + kOleEpochDays) * 86400 + seconds, t);
    return true;
}

int COleDateTime::GetYear() const {
    struct tm t;
    return Split(t) ? t.tm_year + 1900 : -1;
}

int COleDateTime::GetMonth() const {
    struct tm t;
    return Split(t) ? t.tm_mon + 1 : -1;
}

int COleDateTime::GetDay() const {
    struct tm t;
    return Split(t) ? t.tm_mday : -1;
}

int COleDateTime::GetHour() const {
    struct tm t;
    return Split(t) ? t.tm_hour : -1;
}

int COleDateTime::GetMinute() const {
    struct tm t;
    return Split(t) ? t.tm_min : -1;
}

int COleDateTime::GetSecond() const {
    struct tm t;
    return Split(t) ? t.tm_sec : -1;
}

int COleDateTime::GetDayOfWeek() const {
    struct tm t;
    return Split(t) ? t.tm_wday + 1 : -1;
}

int COleDateTime::GetDayOfYear() const {
    struct tm t;
    return Split(t) ? t.tm_yday + 1 : -1;
}

BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const {
    struct tm t;
    if (!Split(t))
        return FALSE;
    st.wYear = (WORD)(t.tm_year + 1900);
    st.wMonth = (WORD)(t.tm_mon + 1);
    st.wDayOfWeek = (WORD)t.tm_wday;
    st.wDay = (WORD)t.tm_mday;
    st.wHour = (WORD)t.tm_hour;
    st.wMinute = (WORD)t.tm_min;
    st.wSecond = (WORD)t.tm_sec;
    st.wMilliseconds = 0;
    return TRUE;
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const {
    struct tm t;
    if (!Split(t))
        return CString();
    // SplitSeconds left tm_zone null, so it gets an empty string before strftime sees it.
    t.tm_zone = "";
    return StrFTime(lpszFormat, t);
}

CString COleDateTime::Format() const {
    return Format("%m/%d/%Y %H:%M:%S");
}

// ---------------------------------------------------------------------------------------------------------------

namespace {
void FillSystemTime(int64_t micros, LPSYSTEMTIME st) {
    // The microsecond remainder stays in 0..999999, so milliseconds are 0..999 before 1970 too: -1
    // microsecond gives 1969-12-31 23:59:59.999.
    int64_t seconds = FloorDiv(micros, 1000000);
    struct tm t;
    SplitSeconds(seconds, t);
    st->wYear = (WORD)(t.tm_year + 1900);
    st->wMonth = (WORD)(t.tm_mon + 1);
    st->wDayOfWeek = (WORD)t.tm_wday;
    st->wDay = (WORD)t.tm_mday;
    st->wHour = (WORD)t.tm_hour;
    st->wMinute = (WORD)t.tm_min;
    st->wSecond = (WORD)t.tm_sec;
    st->wMilliseconds = (WORD)((micros - seconds * 1000000) / 1000);
}
} // namespace

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
    if (!lpSystemTime)
        return;
    platform::Clock& clock = platform::GetClock();
    int64_t micros = clock.WallMicros();
    // The offset is taken for the UTC second and added in microseconds, so FillSystemTime produces
    // local fields.
    micros += clock.LocalOffsetSeconds(FloorDiv(micros, 1000000)) * 1000000;
    FillSystemTime(micros, lpSystemTime);
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
    if (lpSystemTime)
        FillSystemTime(platform::GetClock().WallMicros(), lpSystemTime);
}
