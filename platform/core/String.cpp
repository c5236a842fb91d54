// CString operations, the checked printf behind Format, and the GB18030 <-> UTF-8 conversions (glibc iconv).
// Character-wise operations walk the text one GB18030 character at a time, so a double-byte character is
// never split or matched by one of its bytes.

#include "platform/core/String.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <locale.h>

namespace {

// The six ASCII white-space bytes that isspace accepts in the C locale. It tests the byte alone,
// so callers first check that the character is one byte long, as SpaceTrim does.
bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Length in bytes of the character that starts at byte i. The count of bytes left from i is passed
// along, so CharLength is bounded by the end of s.
int CharLen(const std::string& s, size_t i) {
    return platform::CharLength(s.data() + i, s.size() - i);
}

// Whether the character at p (length n) is one of the characters of set.
bool InSet(const char* p, int n, std::string_view set) {
    // Walks set one character at a time, so a one-byte character of the text never matches the
    // second byte of a double-byte character in set. A match needs the same length and the same
    // bytes. An empty set never matches.
    size_t i = 0;
    while (i < set.size()) {
        int m = platform::CharLength(set.data() + i, set.size() - i);
        if (m == n && std::memcmp(set.data() + i, p, (size_t)n) == 0)
            return true;
        i += (size_t)m;
    }
    return false;
}

// A null pointer becomes an empty view, so every char* parameter below may be NULL and then acts
// as "".
std::string_view SafeView(const char* psz) {
    return psz ? std::string_view(psz) : std::string_view();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Construction and assignment

CString::CString(const char* psz) {
    // A resource id in a name's place (MAKEINTRESOURCE) is not text.
    if (psz && !IS_INTRESOURCE(psz))
        m_str = psz;
}

// NULL or a length of zero or less gives an empty string. Zero bytes inside the first nLength
// bytes are kept.
CString::CString(const char* pch, int nLength) {
    if (pch && nLength > 0)
        m_str.assign(pch, (size_t)nLength);
}

// A repeat count of zero or less gives an empty string.
CString::CString(char ch, int nRepeat) {
    if (nRepeat > 0)
        m_str.assign((size_t)nRepeat, ch);
}

// Assignment clears explicitly: NULL or a resource id leaves the string empty, not unchanged.
CString& CString::operator=(const char* psz) {
    if (psz && !IS_INTRESOURCE(psz))
        m_str = psz;
    else
        m_str.clear();
    return *this;
}

CString& CString::operator=(char ch) {
    m_str.assign(1, ch);
    return *this;
}

char CString::GetAt(int nIndex) const {
    // The assertion allows nIndex == GetLength(), the terminator's place. The check below returns
    // '\0' for it and for every other out-of-range index, so a release build never reads outside
    // the text.
    ASSERT(nIndex >= 0 && nIndex <= GetLength());
    if (nIndex < 0 || nIndex >= GetLength())
        return '\0';
    return m_str[(size_t)nIndex];
}

void CString::SetAt(int nIndex, char ch) {
    // An index outside 0..GetLength()-1 is ignored, so the terminator is never overwritten.
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    if (nIndex >= 0 && nIndex < GetLength())
        m_str[(size_t)nIndex] = ch;
}

CString& CString::operator+=(const CString& s) {
    m_str += s.m_str;
    return *this;
}

CString& CString::operator+=(const char* psz) {
    // As in the constructor, NULL and resource ids append nothing.
    if (psz && !IS_INTRESOURCE(psz))
        m_str += psz;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_str += ch;
    return *this;
}

CString& CString::operator+=(std::string_view sv) {
    m_str += sv;
    return *this;
}

void CString::Append(const char* pch, int nLength) {
    // The bytes are copied as given, zero bytes included. A length of zero or less appends
    // nothing.
    if (pch && nLength > 0)
        m_str.append(pch, (size_t)nLength);
}

CString operator+(const CString& a, const CString& b) {
    // The binary operators copy the left operand and then use +=, so the NULL and resource-id
    // rules of += hold for them too.
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(char a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

// ---------------------------------------------------------------------------------------------------------------
// Comparison

int CString::Compare(const char* psz) const {
    // Compares bytes as std::string_view does and reduces the result to -1, 0 or 1. NULL compares
    // as "", so a string equals NULL exactly when it is empty.
    int c = std::string_view(m_str).compare(SafeView(psz));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Folds only ASCII A-Z. Bytes of 0x80 and above compare unsigned as they are. On a common prefix
// the shorter text sorts first: "ab" against "AbC" gives -1.
int platform::CompareNoCase(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z')
            x = (unsigned char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = (unsigned char)(y - 'A' + 'a');
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CString::CompareNoCase(const char* psz) const {
    return platform::CompareNoCase(m_str, SafeView(psz));
}

// ---------------------------------------------------------------------------------------------------------------
// Extraction

CString CString::Mid(int nFirst) const {
    // GetLength() as the count always covers the rest, because the two-argument Mid cuts the count
    // to what remains after nFirst.
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const {
    // Works in long long so that first + count cannot overflow int. For example, nFirst 10 and
    // nCount INT_MAX on a 12-byte string give count 2. Negative values count as 0, and a start
    // past the end gives "". Mid, Left and Right count bytes, not characters.
    long long len = GetLength();
    long long first = nFirst < 0 ? 0 : nFirst;
    long long count = nCount < 0 ? 0 : nCount;
    if (first > len)
        first = len;
    if (first + count > len)
        count = len - first;
    return CString(std::string_view(m_str).substr((size_t)first, (size_t)count));
}

CString CString::Left(int nCount) const {
    // The count is clamped to 0..GetLength(). Right, below, takes the last n bytes the same way.
    int n = std::clamp(nCount, 0, GetLength());
    return CString(std::string_view(m_str).substr(0, (size_t)n));
}

CString CString::Right(int nCount) const {
    int n = std::clamp(nCount, 0, GetLength());
    return CString(std::string_view(m_str).substr(m_str.size() - (size_t)n));
}

CString CString::SpanIncluding(const char* pszCharSet) const {
    // Returns the longest prefix made only of characters in the set. i always stops at a character
    // start, so Left never cuts a double-byte character. An empty or NULL set gives "".
    std::string_view set = SafeView(pszCharSet);
    size_t i = 0;
    while (i < m_str.size()) {
        int n = CharLen(m_str, i);
        if (!InSet(m_str.data() + i, n, set))
            break;
        i += (size_t)n;
    }
    return Left((int)i);
}

CString CString::SpanExcluding(const char* pszCharSet) const {
    // Returns the prefix up to the first character that is in the set. With an empty or NULL set
    // it returns the whole string.
    std::string_view set = SafeView(pszCharSet);
    size_t i = 0;
    while (i < m_str.size()) {
        int n = CharLen(m_str, i);
        if (InSet(m_str.data() + i, n, set))
            break;
        i += (size_t)n;
    }
    return Left((int)i);
}

CString CString::Tokenize(const char* pszTokens, int& iStart) const {
    // iStart is the byte where the scan resumes; it becomes -1 when no token is left. Example:
    // "a,,b" with ",": the first call returns "a" and sets iStart to 2. The second call skips the
    // comma at 2, returns "b" and sets iStart to 5. The third call finds 5 past the end and
    // returns "" with -1.
    if (iStart < 0) {
        iStart = -1;
        return CString();
    }
    std::string_view set = SafeView(pszTokens);
    // With an empty token set, the rest of the string from iStart is one token. iStart is then
    // left at the length, so the next call gives "" and -1.
    if (set.empty()) {
        if (iStart < GetLength()) {
            CString rest = Mid(iStart);
            iStart = GetLength();
            return rest;
        }
    } else if ((size_t)iStart < m_str.size()) {
        size_t i = (size_t)iStart;
        while (i < m_str.size()) {
            int n = CharLen(m_str, i);
            if (!InSet(m_str.data() + i, n, set))
                break;
            i += (size_t)n;
        }
        if (i < m_str.size()) {
            size_t from = i;
            while (i < m_str.size()) {
                int n = CharLen(m_str, i);
                if (InSet(m_str.data() + i, n, set))
                    break;
                i += (size_t)n;
            }
            iStart = (int)i + 1;
            return Mid((int)from, (int)(i - from));
        }
    }
    iStart = -1;
    return CString();
}

// ---------------------------------------------------------------------------------------------------------------
// In-place changes

CString& CString::MakeUpper() {
    // Only one-byte characters in a-z are changed. The second byte of a double-byte character can
    // lie in the ASCII letter range, and it is never altered. MakeLower, below, follows the same
    // rule.
    for (size_t i = 0; i < m_str.size();) {
        int n = CharLen(m_str, i);
        if (n == 1 && m_str[i] >= 'a' && m_str[i] <= 'z')
            m_str[i] = (char)(m_str[i] - 'a' + 'A');
        i += (size_t)n;
    }
    return *this;
}

CString& CString::MakeLower() {
    for (size_t i = 0; i < m_str.size();) {
        int n = CharLen(m_str, i);
        if (n == 1 && m_str[i] >= 'A' && m_str[i] <= 'Z')
            m_str[i] = (char)(m_str[i] - 'A' + 'a');
        i += (size_t)n;
    }
    return *this;
}

CString& CString::MakeReverse() {
    // Reverses the order of characters, not bytes. Each character's bytes are copied in their own
    // order to the mirrored place counted from the end, so "aXY", where XY is one character,
    // becomes "XYa".
    std::string out(m_str.size(), '\0');
    size_t end = m_str.size();
    for (size_t i = 0; i < m_str.size();) {
        int n = CharLen(m_str, i);
        end -= (size_t)n;
        std::memcpy(&out[end], m_str.data() + i, (size_t)n);
        i += (size_t)n;
    }
    m_str = std::move(out);
    return *this;
}

namespace {

// Trims characters for which `trim(p, n)` holds from the left and/or right end.
template <class Pred> void TrimImpl(std::string& s, bool left, bool right, Pred trim) {
    // One forward pass records where the first kept character starts and where the last kept one
    // ends. The walk goes forward because character starts are counted from the front of the text.
    size_t first = 0;
    size_t lastEnd = 0; // end of the last character that is kept
    bool seenKept = false;
    for (size_t i = 0; i < s.size();) {
        int n = platform::CharLength(s.data() + i, s.size() - i);
        if (!trim(s.data() + i, n)) {
            if (!seenKept)
                first = i;
            seenKept = true;
            lastEnd = i + (size_t)n;
        }
        i += (size_t)n;
    }
    // When every character is trimmed, the result is "" on either side. For example, "   " with
    // TrimLeft gives "".
    if (!seenKept) {
        if (left || right)
            s.clear();
        return;
    }
    // Example: "  ab " with Trim gives first 2 and lastEnd 4, so s becomes "ab". With TrimLeft, e
    // stays at s.size(), 5, which gives "ab ".
    size_t b = left ? first : 0;
    size_t e = right ? lastEnd : s.size();
    s = s.substr(b, e - b);
}

// Tests only one-byte characters, so the bytes of a double-byte character are never taken for
// white space.
auto SpaceTrim = [](const char* p, int n) { return n == 1 && IsSpace((unsigned char)*p); };

} // namespace

CString& CString::TrimLeft() {
    TrimImpl(m_str, true, false, SpaceTrim);
    return *this;
}

// The char overloads trim only one-byte characters equal to chTarget.
CString& CString::TrimLeft(char chTarget) {
    TrimImpl(m_str, true, false, [chTarget](const char* p, int n) { return n == 1 && *p == chTarget; });
    return *this;
}

// The set overloads trim any character of the set, double-byte ones included. A NULL or empty set
// trims nothing, because InSet is then false.
CString& CString::TrimLeft(const char* pszTargets) {
    std::string_view set = SafeView(pszTargets);
    TrimImpl(m_str, true, false, [set](const char* p, int n) { return InSet(p, n, set); });
    return *this;
}

CString& CString::TrimRight() {
    TrimImpl(m_str, false, true, SpaceTrim);
    return *this;
}

CString& CString::TrimRight(char chTarget) {
    TrimImpl(m_str, false, true, [chTarget](const char* p, int n) { return n == 1 && *p == chTarget; });
    return *this;
}

CString& CString::TrimRight(const char* pszTargets) {
    std::string_view set = SafeView(pszTargets);
    TrimImpl(m_str, false, true, [set](const char* p, int n) { return InSet(p, n, set); });
    return *this;
}

CString& CString::Trim() {
    TrimImpl(m_str, true, true, SpaceTrim);
    return *this;
}

CString& CString::Trim(char chTarget) {
    TrimImpl(m_str, true, true, [chTarget](const char* p, int n) { return n == 1 && *p == chTarget; });
    return *this;
}

CString& CString::Trim(const char* pszTargets) {
    std::string_view set = SafeView(pszTargets);
    TrimImpl(m_str, true, true, [set](const char* p, int n) { return InSet(p, n, set); });
    return *this;
}

int CString::Insert(int nIndex, char ch) {
    // The index is clamped to 0..GetLength(), so a negative index inserts at the front and a large
    // one appends. The result is the new length in bytes.
    int i = std::clamp(nIndex, 0, GetLength());
    m_str.insert((size_t)i, 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const char* psz) {
    int i = std::clamp(nIndex, 0, GetLength());
    m_str.insert((size_t)i, SafeView(psz));
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    // long long keeps nIndex + nCount from overflowing, and negative values count as 0. Example:
    // "abcdef" with Delete(4, 10) gives n = 2 and "abcd". A start past the end makes n zero or
    // negative, so nothing is removed.
    long long i = nIndex < 0 ? 0 : nIndex;
    long long n = nCount < 0 ? 0 : nCount;
    long long len = GetLength();
    if (i + n > len)
        n = len - i;
    if (n > 0)
        m_str.erase((size_t)i, (size_t)n);
    return GetLength();
}

int CString::Remove(char chRemove) {
    // Rebuilds the string from the kept characters. Only one-byte characters equal to chRemove are
    // dropped. The result is how many were dropped.
    std::string out;
    out.reserve(m_str.size());
    int count = 0;
    for (size_t i = 0; i < m_str.size();) {
        int n = CharLen(m_str, i);
        if (n == 1 && m_str[i] == chRemove)
            ++count;
        else
            out.append(m_str, i, (size_t)n);
        i += (size_t)n;
    }
    m_str = std::move(out);
    return count;
}

int CString::Replace(char chOld, char chNew) {
    // Works in place, since one byte replaces one byte. Only one-byte characters match.
    int count = 0;
    for (size_t i = 0; i < m_str.size();) {
        int n = CharLen(m_str, i);
        if (n == 1 && m_str[i] == chOld) {
            m_str[i] = chNew;
            ++count;
        }
        i += (size_t)n;
    }
    return count;
}

int CString::Replace(const char* pszOld, const char* pszNew) {
    // An empty or NULL old text replaces nothing and returns 0. Matches are tested at character
    // starts, and the scan resumes after each match, so matches never overlap: "aaa" with "aa" to
    // "b" gives "ba" and a count of 1. A NULL new text deletes the matches.
    std::string_view oldText = SafeView(pszOld);
    std::string_view newText = SafeView(pszNew);
    if (oldText.empty())
        return 0;
    std::string out;
    int count = 0;
    for (size_t i = 0; i < m_str.size();) {
        if (m_str.compare(i, oldText.size(), oldText) == 0) {
            out += newText;
            i += oldText.size();
            ++count;
            continue;
        }
        int n = CharLen(m_str, i);
        out.append(m_str, i, (size_t)n);
        i += (size_t)n;
    }
    if (count)
        m_str = std::move(out);
    return count;
}

// ---------------------------------------------------------------------------------------------------------------
// Searching

int CString::Find(char ch, int nStart) const {
    // Returns the byte index of the first one-byte character equal to ch at or after nStart. An
    // nStart outside the text gives -1.
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    for (size_t i = (size_t)nStart; i < m_str.size();) {
        int n = CharLen(m_str, i);
        if (n == 1 && m_str[i] == ch)
            return (int)i;
        i += (size_t)n;
    }
    return -1;
}

int CString::Find(const char* pszSub, int nStart) const {
    // nStart may equal GetLength(). An empty or NULL sub is found at nStart itself. Example:
    // "abab" searched for "ab" from 1 finds 2.
    if (nStart < 0 || nStart > GetLength())
        return -1;
    std::string_view sub = SafeView(pszSub);
    for (size_t i = (size_t)nStart; i + sub.size() <= m_str.size();) {
        if (m_str.compare(i, sub.size(), sub) == 0)
            return (int)i;
        if (i == m_str.size())
            break;
        i += (size_t)CharLen(m_str, i);
    }
    return -1;
}

int CString::ReverseFind(char ch) const {
    // Walks forward and keeps the last match, since only a walk from the front marks character
    // starts. The result is -1 when there is no match.
    int found = -1;
    for (size_t i = 0; i < m_str.size();) {
        int n = CharLen(m_str, i);
        if (n == 1 && m_str[i] == ch)
            found = (int)i;
        i += (size_t)n;
    }
    return found;
}

int CString::FindOneOf(const char* pszCharSet) const {
    // Returns the byte index of the first character that is in the set. It returns -1 when there
    // is none, or for an empty or NULL set.
    std::string_view set = SafeView(pszCharSet);
    for (size_t i = 0; i < m_str.size();) {
        int n = CharLen(m_str, i);
        if (InSet(m_str.data() + i, n, set))
            return (int)i;
        i += (size_t)n;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------------------------
// Buffer access

char* CString::GetBuffer(int nMinBufLength) {
    // Grows the string, zero-filled, to at least nMinBufLength bytes and never shrinks it. The
    // caller writes into the returned bytes and then calls ReleaseBuffer to set the real length.
    if (nMinBufLength > GetLength())
        m_str.resize((size_t)nMinBufLength, '\0');
    return m_str.data();
}

char* CString::GetBufferSetLength(int nNewLength) {
    // Sets the length exactly; a negative length means 0.
    m_str.resize(nNewLength > 0 ? (size_t)nNewLength : 0, '\0');
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    // A negative length takes the text up to the first zero byte written into the buffer. A larger
    // length is cut to the buffer. Example: GetBuffer(10), writing "abc\0", then ReleaseBuffer()
    // leaves "abc".
    size_t n;
    if (nNewLength < 0)
        n = strnlen(m_str.data(), m_str.size());
    else
        n = std::min((size_t)nNewLength, m_str.size());
    m_str.resize(n);
}

// ---------------------------------------------------------------------------------------------------------------
// Checked printf

namespace {

locale_t CLocale() {
    // Created once, on first use, as a function-local static, and kept for the process. All
    // formatting below uses it, so the decimal point is '.' whatever locale the program has set.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}

// Runs snprintf with the C locale and appends the result.
template <class T> void AppendPrintf(std::string& out, const std::string& pattern, T value) {
    // Tries a 128-byte stack buffer first. snprintf returns the full length needed, so a longer
    // result is formatted again into exactly n + 1 bytes. A negative result appends nothing.
    char small[128];
    int n = snprintf(small, sizeof small, pattern.c_str(), value);
    if (n < 0)
        return;
    if ((size_t)n < sizeof small) {
        out.append(small, (size_t)n);
        return;
    }
    std::string big((size_t)n + 1, '\0');
    snprintf(big.data(), big.size(), pattern.c_str(), value);
    out.append(big.data(), (size_t)n);
}

class ScopedCLocale {
public:
    // Switches only the calling thread to the C locale through uselocale, and restores the
    // previous locale when it goes out of scope, early returns included.
    ScopedCLocale() : m_old(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(m_old); }

private:
    locale_t m_old;
};

} // namespace

void platform::FormatAppend(std::string& out, const char* format, const FormatArg* args, size_t count) {
    // Parses the format itself and formats each conversion with snprintf on a rebuilt pattern.
    // Values come only from args, whose kind is checked, so a missing or mismatched argument shows
    // the conversion text literally: "%d" given a Text argument appends "%d".
    if (!format)
        return;
    ScopedCLocale cLocale;
    size_t next = 0; // next argument
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            const char* q = p;
            while (*q && *q != '%')
                ++q;
            out.append(p, (size_t)(q - p));
            p = q;
            continue;
        }
        const char* start = p++;
        // Flags
        std::string flags;
        while (*p && std::strchr("-+ #0", *p))
            flags += *p++;
        bool ok = true;
        // Width
        bool hasWidth = false;
        long long width = 0;
        if (*p == '*') {
            // The width argument must be an integer, read as its low 32 bits. It is consumed even
            // when its kind is wrong, so the later conversions keep their own arguments. A
            // negative width means left-justify, as in C.
            ++p;
            if (next < count && args[next].kind == FormatArg::Kind::Integer) {
                width = (int)(int32_t)args[next].integer;
                hasWidth = true;
            } else {
                ok = false;
            }
            if (next < count)
                ++next;
        } else {
            while (*p >= '0' && *p <= '9') {
                // Digit widths and precisions stop at 1000000, so the number cannot overflow and
                // the output stays bounded.
                width = std::min<long long>(width * 10 + (*p++ - '0'), 1000000);
                hasWidth = true;
            }
        }
        if (hasWidth && width < 0) {
            flags += '-';
            width = -width;
        }
        // Precision
        bool hasPrecision = false;
        long long precision = 0;
        if (*p == '.') {
            ++p;
            hasPrecision = true;
            if (*p == '*') {
                ++p;
                if (next < count && args[next].kind == FormatArg::Kind::Integer) {
                    precision = (int)(int32_t)args[next].integer;
                    // A negative '*' precision counts as none, as in C.
                    if (precision < 0)
                        hasPrecision = false;
                } else {
                    ok = false;
                }
                if (next < count)
                    ++next;
            } else {
                while (*p >= '0' && *p <= '9')
                    precision = std::min<long long>(precision * 10 + (*p++ - '0'), 1000000);
            }
        }
        // Length modifier: the integer width in bits (none and 'l' are 32 bits, as on Windows).
        int bits = 32;
        // Several modifiers in a row are accepted, and the last one sets the width. 'w' is
        // skipped. I64 and I32 give their bits, and a lone 'I' means 64.
        for (bool more = true; more && *p;) {
            switch (*p) {
                case 'h':
                    bits = (p[1] == 'h') ? 8 : 16;
                    p += (p[1] == 'h') ? 2 : 1;
                    break;
                case 'l':
                    if (p[1] == 'l') {
                        bits = 64;
                        p += 2;
                    } else {
                        ++p;
                    }
                    break;
                case 'L':
                case 'j':
                case 'z':
                case 't':
                case 'q':
                    bits = 64;
                    ++p;
                    break;
                case 'w':
                    ++p;
                    break;
                case 'I':
                    if (p[1] == '6' && p[2] == '4') {
                        bits = 64;
                        p += 3;
                    } else if (p[1] == '3' && p[2] == '2') {
                        bits = 32;
                        p += 3;
                    } else {
                        bits = 64;
                        ++p;
                    }
                    break;
                default:
                    more = false;
            }
        }
        char conv = *p;
        if (conv == '\0') {
            // The text ends inside the conversion: copy it as it stands.
            out.append(start, (size_t)(p - start));
            break;
        }
        ++p;
        auto literal = [&] { out.append(start, (size_t)(p - start)); };
        if (conv == '%') {
            // "%%" writes one percent sign and takes no argument.
            out += '%';
            continue;
        }
        // The pattern is rebuilt with width and precision as numbers, so '*' never reaches
        // snprintf. Each case below adds the modifier that matches the C type it passes.
        std::string pattern = "%" + flags;
        if (hasWidth)
            pattern += std::to_string(width);
        if (hasPrecision)
            pattern += "." + std::to_string(precision);

        const FormatArg* arg = next < count ? &args[next] : nullptr;
        // An unknown letter is copied literally and takes no argument. A known letter consumes the
        // next argument even when its kind then fails to match.
        bool known = std::strchr("diouxXcCsSfFeEgGaAp", conv) != nullptr;
        if (!known) {
            literal();
            continue;
        }
        if (arg)
            ++next;
        if (!ok || !arg) {
            literal();
            continue;
        }
        switch (conv) {
            case 'd':
            case 'i': {
                if (arg->kind != FormatArg::Kind::Integer) {
                    literal();
                    break;
                }
                // The value is cut to the modifier's width with sign extension and printed as long
                // long, so "%hhd" of 200 prints -56.
                long long v = arg->integer;
                if (bits == 8)
                    v = (signed char)v;
                else if (bits == 16)
                    v = (short)v;
                else if (bits == 32)
                    v = (int32_t)v;
                AppendPrintf(out, pattern + "lld", v);
                break;
            }
            case 'o':
            case 'u':
            case 'x':
            case 'X': {
                if (arg->kind != FormatArg::Kind::Integer) {
                    literal();
                    break;
                }
                // The value is cut without sign, so "%x" of -1 with no modifier prints ffffffff,
                // as for a 32-bit int.
                unsigned long long v = (unsigned long long)arg->integer;
                if (bits == 8)
                    v = (unsigned char)v;
                else if (bits == 16)
                    v = (unsigned short)v;
                else if (bits == 32)
                    v = (uint32_t)v;
                AppendPrintf(out, pattern + "ll" + conv, v);
                break;
            }
            case 'c':
            case 'C': {
                if (arg->kind != FormatArg::Kind::Integer) {
                    literal();
                    break;
                }
                // Only the low byte of the integer is printed.
                AppendPrintf(out, pattern + "c", (int)(unsigned char)arg->integer);
                break;
            }
            case 's':
            case 'S': {
                if (arg->kind != FormatArg::Kind::Text) {
                    literal();
                    break;
                }
                // A NULL Text argument prints "(null)" and is never passed to snprintf.
                AppendPrintf(out, pattern + "s", arg->text ? arg->text : "(null)");
                break;
            }
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A': {
                if (arg->kind != FormatArg::Kind::Real) {
                    literal();
                    break;
                }
                AppendPrintf(out, pattern + conv, arg->real);
                break;
            }
            case 'p': {
                if (arg->kind != FormatArg::Kind::Pointer) {
                    literal();
                    break;
                }
                // Always 16 upper-case hex digits, padded only by the width and '-'. Other flags
                // and the precision are dropped. Example: 0x1A with width 20 prints four spaces,
                // then 000000000000001A.
                char digits[32];
                snprintf(digits, sizeof digits, "%016llX", (unsigned long long)(uintptr_t)arg->pointer);
                std::string padPattern = "%";
                if (flags.find('-') != std::string::npos)
                    padPattern += '-';
                if (hasWidth)
                    padPattern += std::to_string(width);
                AppendPrintf(out, padPattern + "s", (const char*)digits);
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Text encodings

namespace {

class Converter {
public:
    // Holds one iconv descriptor. If iconv_open fails, it is (iconv_t)-1 and Convert returns the
    // input unchanged.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != (iconv_t)-1)
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; input that does not decode becomes one '?' per bad unit of `unit` bytes.
    std::string Convert(std::string_view in, size_t unit) {
        std::string out;
        if (m_cd == (iconv_t)-1) {
            out.assign(in);
            return out;
        }
        // Resets the shift state first, because the converter is reused from call to call.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Starts with room for twice the input plus 16 bytes. On E2BIG the buffer doubles, and
        // iconv resumes where src and dst stopped.
        out.resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        size_t used = 0;
        while (srcLeft > 0) {
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (r != (size_t)-1)
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
            } else if (errno == EILSEQ || errno == EINVAL) {
                // An invalid or incomplete sequence writes one '?' and skips unit bytes, then
                // resets the state and goes on. At least 8 free bytes are kept so the '?' fits. In
                // UTF-8, "a\xFF" gives "a?".
                if (out.size() - used < 8)
                    out.resize(out.size() * 2);
                out[used++] = '?';
                size_t skip = std::min(unit, srcLeft);
                src += skip;
                srcLeft -= skip;
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            } else {
                // Any other error stops the loop and keeps what was converted so far.
                break;
            }
        }
        // Flush any shift state.
        for (;;) {
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            size_t r = iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (r == (size_t)-1 && errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            break;
        }
        // Cuts the output to the bytes iconv actually wrote.
        out.resize(used);
        return out;
    }

private:
    iconv_t m_cd;
};

bool IsAscii(std::string_view s) {
    // Pure ASCII is the same in GB18030 and UTF-8, so such text skips iconv entirely.
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

std::string platform::ToUtf8(std::string_view gb) {
    if (IsAscii(gb))
        return std::string(gb);
    // One converter per thread, because an iconv descriptor carries state. It is created on the
    // first non-ASCII call in each thread.
    thread_local Converter conv("UTF-8", "GB18030");
    return conv.Convert(gb, 1);
}

std::string platform::ToUtf8(const CString& s) {
    return ToUtf8(s.View());
}

CString platform::FromUtf8(std::string_view utf8) {
    if (IsAscii(utf8))
        return CString(utf8);
    thread_local Converter conv("GB18030", "UTF-8");
    return CString(conv.Convert(utf8, 1));
}

CString platform::FromUtf16(const char16_t* units, size_t count) {
    // Builds little-endian bytes, low byte first, so the result does not depend on the host's byte
    // order. A unit of 2 bytes turns each UTF-16 unit that does not decode into one '?'.
    std::string bytes;
    bytes.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        bytes += (char)(units[i] & 0xFF);
        bytes += (char)(units[i] >> 8);
    }
    thread_local Converter conv("GB18030", "UTF-16LE");
    return CString(conv.Convert(bytes, 2));
}
