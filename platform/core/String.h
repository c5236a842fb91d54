// CString: a byte string holding GB18030 text (ASCII plus the Chinese code page's double-byte characters),
// with the clamping index rules of the MFC class. Searches and case changes step over double-byte characters,
// so a trail byte is never mistaken for '\\' or a letter. Format is checked: every conversion is matched
// against the type of its argument, and a conversion without a fitting argument is printed literally instead
// of reading garbage.
#pragma once

#include "platform/core/WinTypes.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

class CString;

namespace platform {

// One argument of a checked format: the value with the kind of conversion it may feed.
struct FormatArg {
    enum class Kind { Integer, Real, Text, Pointer };
    Kind kind = Kind::Integer;
    long long integer = 0; // sign- or zero-extended from the argument's own type, as C's promotions do
    double real = 0;
    const char* text = nullptr; // NUL-terminated; nullptr prints "(null)"
    size_t textLength = 0;
    const void* pointer = nullptr;

    template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) FormatArg(T v) : kind(Kind::Integer) {
        if constexpr (std::is_enum_v<T>)
            integer = (long long)(std::underlying_type_t<T>)v;
        else
            integer = (long long)v;
    }
    FormatArg(float v) : kind(Kind::Real), real(v) {}
    FormatArg(double v) : kind(Kind::Real), real(v) {}
    FormatArg(long double v) : kind(Kind::Real), real((double)v) {}
    FormatArg(const char* s) : kind(Kind::Text), text(s), textLength(s ? std::strlen(s) : 0) {}
    FormatArg(char* s) : FormatArg((const char*)s) {}
    FormatArg(const unsigned char* s) : FormatArg((const char*)s) {}
    FormatArg(unsigned char* s) : FormatArg((const char*)s) {}
    FormatArg(const std::string& s) : kind(Kind::Text), text(s.c_str()), textLength(s.size()) {}
    FormatArg(const CString& s);
    FormatArg(std::nullptr_t) : kind(Kind::Pointer) {}
    template <class T> FormatArg(T* p) : kind(Kind::Pointer), pointer((const void*)p) {}
};

// Appends the printf result of `format` over `args` to `out`. Conversions: d i u o x X c C s S f F e E g G a
// A p with flags, width, precision ('*' takes an integer argument) and the length modifiers hh h l ll L j z t
// I I32 I64 (none and l mean 32 bits, as on Windows). A conversion whose argument is missing or of the wrong
// kind, %n and unknown conversions are copied to the output literally; a refused argument is still consumed.
// The decimal point is always '.'.
void FormatAppend(std::string& out, const char* format, const FormatArg* args, size_t count);

} // namespace platform

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char* psz);
    CString(const unsigned char* psz) : CString((const char*)psz) {}
    CString(const char* pch, int nLength);
    CString(char ch, int nRepeat = 1);
    explicit CString(std::string_view sv) : m_str(sv) {}
    explicit CString(std::string&& s) noexcept : m_str(std::move(s)) {}
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* psz);
    CString& operator=(const unsigned char* psz) { return *this = (const char*)psz; }
    CString& operator=(char ch);

    // Length and content
    int GetLength() const { return (int)m_str.size(); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    template <std::integral I> char operator[](I nIndex) const { return GetAt((int)nIndex); }
    operator const char*() const { return m_str.c_str(); }
    const char* GetString() const { return m_str.c_str(); }
    // Our accessors for code that wants the standard types.
    std::string_view View() const { return m_str; }
    const std::string& StdString() const { return m_str; }

    // Concatenation
    CString& operator+=(const CString& s);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);
    CString& operator+=(std::string_view sv);
    void Append(const char* psz) { *this += psz; }
    void Append(const char* pch, int nLength);
    void AppendChar(char ch) { *this += ch; }

    // Comparison: byte-wise; NoCase folds ASCII letters only.
    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;
    int Collate(const char* psz) const { return Compare(psz); }
    int CollateNoCase(const char* psz) const { return CompareNoCase(psz); }

    // Extraction: counts and positions clamp to the text (negative counts give "", past the end gives the
    // rest).
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char* pszCharSet) const;
    CString SpanExcluding(const char* pszCharSet) const;
    // Next token after iStart, skipping leading delimiters; iStart becomes -1 (and "" is returned) at the
    // end.
    CString Tokenize(const char* pszTokens, int& iStart) const;

    // Changes in place (ASCII letters only for case; double-byte characters are kept whole).
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(const char* pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(const char* pszTargets);
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(const char* pszTargets);
    // Insert before nIndex (clamped to 0..length: past the end appends); returns the new length.
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, const char* psz);
    // Deletes up to nCount bytes from nIndex (clamped); returns the new length.
    int Delete(int nIndex, int nCount = 1);
    // Return the number of characters removed or replaced.
    int Remove(char chRemove);
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);

    // Searching: byte positions, -1 when absent or when nStart is past the end.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;

    // Checked printf; see platform::FormatAppend.
    template <class... Args> void Format(const char* pszFormat, const Args&... args) {
        std::string out;
        FormatInto(out, pszFormat, args...);
        m_str = std::move(out);
    }
    template <class... Args> void AppendFormat(const char* pszFormat, const Args&... args) {
        FormatInto(m_str, pszFormat, args...);
    }
    // The format string comes from the string table of the current resources.
    template <class... Args> void Format(UINT nFormatID, const Args&... args) {
        CString fmt;
        fmt.LoadString(nFormatID);
        Format((const char*)fmt, args...);
    }
    template <class... Args> void AppendFormat(UINT nFormatID, const Args&... args) {
        CString fmt;
        fmt.LoadString(nFormatID);
        AppendFormat((const char*)fmt, args...);
    }

    // Loads text nID of the current resources (defined by the os module's resource loader): FALSE and an
    // empty text when missing.
    BOOL LoadString(UINT nID);

    // Raw buffer access: GetBuffer gives room for at least nMinBufLength bytes plus the terminator; after
    // writing, ReleaseBuffer(-1) takes the length up to the first NUL, ReleaseBuffer(n) takes n bytes.
    char* GetBuffer(int nMinBufLength = 0);
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
    char* LockBuffer() { return GetBuffer(0); }
    void UnlockBuffer() {}
    void FreeExtra() { m_str.shrink_to_fit(); }
    void Preallocate(int nLength) { m_str.reserve(nLength > 0 ? (size_t)nLength : 0); }
    int GetAllocLength() const { return (int)m_str.capacity(); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }
    friend bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
    friend bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_str > b.m_str; }
    friend bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
    friend bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
    friend bool operator<=(const CString& a, const CString& b) { return a.m_str <= b.m_str; }
    friend bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
    friend bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
    friend bool operator>=(const CString& a, const CString& b) { return a.m_str >= b.m_str; }
    friend bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
    friend bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

private:
    template <class... Args> static void FormatInto(std::string& out, const char* fmt, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            platform::FormatAppend(out, fmt, nullptr, 0);
        } else {
            const platform::FormatArg list[] = {platform::FormatArg(args)...};
            platform::FormatAppend(out, fmt, list, sizeof...(Args));
        }
    }

    std::string m_str;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline platform::FormatArg::FormatArg(const CString& s)
    : kind(Kind::Text), text(s.GetString()), textLength((size_t)s.GetLength()) {}

// Replaces "%1" in the text of string nIDS with lpsz1 (defined by the os module's resource loader).
void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);

namespace platform {

// Checked printf into a new string.
template <class... Args> CString FormatString(const char* pszFormat, const Args&... args) {
    CString s;
    s.Format(pszFormat, args...);
    return s;
}

// GB18030 <-> UTF-8 at the layer's edges (file names, display, clipboard). Bytes that do not decode become
// '?'.
std::string ToUtf8(const CString& s);
std::string ToUtf8(std::string_view gb);
CString FromUtf8(std::string_view utf8);
// UTF-16 code units (little-endian in files) to GB18030, for wide strings met in archives.
CString FromUtf16(const char16_t* units, size_t count);

// Length in bytes (1, 2 or 4) of the GB18030 character starting at p, given `remaining` bytes from p on.
inline int CharLength(const char* p, size_t remaining) {
    unsigned char b = (unsigned char)p[0];
    if (b < 0x81 || b == 0xFF || remaining < 2)
        return 1;
    unsigned char b2 = (unsigned char)p[1];
    if (b2 >= 0x30 && b2 <= 0x39)
        return remaining >= 4 ? 4 : 1;
    return 2;
}

// Case-insensitive (ASCII) compare that returns <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);

} // namespace platform

template <> struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string_view>()(s.View()); }
};
