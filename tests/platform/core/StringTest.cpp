// CString: printf equivalence of the checked Format (and its refusals), index clamping, searches and counts,
// double-byte safety, and the UTF-8 edge conversions.

#include "platform/core/String.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Copies the CString's view into a std::string so EXPECT_EQ compares contents and gtest can print
// both sides when a check fails.
std::string StrS(const CString& s) {
    return std::string(s.View());
}

// Formats through platform::FormatString with the same arguments and returns the text as
// std::string, so each case below is one expression set beside the output printf gives.
template <class... A> std::string F(const char* fmt, const A&... args) {
    return StrS(platform::FormatString(fmt, args...));
}

// Each case pairs a formatted result with printf's output for the same format, across precision,
// flags, widths, length modifiers, star arguments and integer reinterpretation. For example "%.5d"
// of -5 pads the digits to five and puts the sign in front, giving "-00005", while "%05d" of -42
// counts the sign in the width, giving "-0042".
TEST(StringFormat, MatchesPrintf) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // "%.f" of 2.5 gives "2" but of 3.5 gives "4", so exact halves round to even. "%d" of a DWORD
    // 0xFFFFFFFF reads it as signed -1. "%hd" of 70000 keeps 16 bits: 70000 - 65536 = 4464. A
    // negative star width, as in "%*d" with -4, left-justifies in 4 columns.
    const Case cases[] = {
        {F("%.5d", -5), "-00005"},
        {F("%.5d", 42), "00042"},
        {F("%05d", -42), "-0042"},
        {F("%-5d|", 42), "42   |"},
        {F("%+d % d", 3, 3), "+3  3"},
        {F("%.f", 2.5), "2"},
        {F("%.f", 3.5), "4"},
        {F("%.0f", 0.4), "0"},
        {F("%4.2f", 3.14159), "3.14"},
        {F("%4.2f", 123.456), "123.46"},
        {F("%8.3f|", -1.0), "  -1.000|"},
        {F("%f", 1.0f), "1.000000"},
        {F("%e", 12345.678), "1.234568e+04"},
        {F("%g %g", 0.0001, 1e20), "0.0001 1e+20"},
        {F("%.2x", 10), "0a"},
        {F("%.2x", 0x1AB), "1ab"},
        {F("%X", 255), "FF"},
        {F("%02X%02X", (BYTE)0x0A, (BYTE)0xF0), "0AF0"},
        {F("%#x", 255), "0xff"},
        {F("%o", 8), "10"},
        {F("%c%C", 'A', 'B'), "AB"},
        {F("%3c|", 'z'), "  z|"},
        {F("%s-%s", CString("abc"), "def"), "abc-def"},
        {F("%5s|%-5s|", "ab", CString("cd")), "   ab|cd   |"},
        {F("%.2s", "abcdef"), "ab"},
        {F("%s", (const char*)nullptr), "(null)"},
        {F("%s", std::string("std")), "std"},
        {F("%d", (DWORD)0xFFFFFFFF), "-1"},
        {F("%u", -1), "4294967295"},
        {F("%x", -1), "ffffffff"},
        {F("%ld", (LONG)-7), "-7"},
        {F("%I64d", (LONGLONG)1 << 40), "1099511627776"},
        {F("%lld", (LONGLONG)-1 << 40), "-1099511627776"},
        {F("%llu", (ULONGLONG)~0ULL), "18446744073709551615"},
        {F("%hd", 70000), "4464"},
        {F("%hhx", 0x1FF), "ff"},
        {F("%*d|%-*d|", 5, 42, 4, 7), "   42|7   |"},
        {F("%.*f", 2, 2.0 / 3), "0.67"},
        {F("%*d", -4, 1), "1   "},
        {F("%d%%", 50), "50%"},
        {F("100%%"), "100%"},
        {F("no conversions"), "no conversions"},
        {F("%d %s %c", true, "x", (unsigned char)'y'), "1 x y"},
        {F("%d", (short)-3), "-3"},
        {F("%u", (unsigned short)65535), "65535"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

// Instead of fixed answers, each value and format is checked against snprintf, including values
// such as 1.005, 2.675 and -0.05 whose decimal form is not exact in binary, so rounding has to
// follow the stored double.
TEST(StringFormat, RoundingAgreesWithTheCLibrary) {
    const double values[] = {0.5, 1.5, 2.5, 0.125, 0.375, 1.005, 2.675, -0.05, 1e-7, 123456789.987654321};
    const char* formats[] = {"%.0f", "%.1f", "%.2f", "%4.2f", "%.3e", "%g", "%10.4f"};
    for (double v : values) {
        for (const char* fmt : formats) {
            char expected[128];
            snprintf(expected, sizeof expected, fmt, v);
            // Streaming fmt and v names the failing pair in the message.
            EXPECT_EQ(F(fmt, v), expected) << fmt << " of " << v;
        }
    }
}

// When an argument's type does not fit its conversion, or no argument is left, Format copies that
// conversion's text into the output unchanged. For example "%s and %d and %x" with only "x": %s
// takes "x" and the other two stay literal, giving "x and %d and %x".
TEST(StringFormat, RefusesMismatchedAndMissingArguments) {
    // n must still be 0 at the end, which shows that neither "%d" given &n nor "%n" wrote through
    // the pointer.
    int n = 0;
    struct Case {
        std::string actual;
        const char* expected;
    };
    // "%y" is not a conversion, so it stays as text and does not use up the 4, which goes to the
    // following %d. A trailing "%" or "%5" with no conversion letter is copied as it stands.
    const Case cases[] = {
        {F("%d", 1.5), "%d"},
        {F("%f", 3), "%f"},
        {F("%s", 5), "%s"},
        {F("%s", 'c'), "%s"},
        {F("%c", "text"), "%c"},
        {F("%d", &n), "%d"},
        {F("%d %d", 1), "1 %d"},
        {F("%s and %d and %x", "x"), "x and %d and %x"},
        {F("%5.2f|%s", 1.0), " 1.00|%s"},
        {F("%*d", 2.0, 5), "%*d"},
        // A refused argument is still used up, so later conversions keep their own arguments.
        {F("%d %s", "a", "b"), "%d b"},
        {F("%n", &n), "%n"},
        {F("%y|%d", 4), "%y|4"},
        {F("abc%"), "abc%"},
        {F("abc%5"), "abc%5"},
        {F("%d"), "%d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
    EXPECT_EQ(n, 0);
}

TEST(StringFormat, DecimalPointIsAlwaysADot) {
    // Whatever the process locale says about numbers, Format writes '.'.
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"};
    // The locale name is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next call. It is restored at the end so later tests see the old locale.
    std::string old = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* loc : candidates) {
        // A locale missing on the machine makes setlocale return null and is skipped, so only
        // installed locales are checked.
        if (std::setlocale(LC_NUMERIC, loc)) {
            EXPECT_EQ(F("%.2f", 1.25), "1.25") << loc;
        }
    }
    std::setlocale(LC_NUMERIC, old.c_str());
}

TEST(StringFormat, AppendFormatAndLongOutput) {
    CString s("x=");
    s.AppendFormat("%d", 12);
    s.AppendFormat(", y=%s", CString('y', 300));
    // The length adds up as "x=" 2, "12" 2, ", y=" 4 and the 300 'y' characters from CString('y',
    // 300), giving 308. The text already present is kept, not replaced.
    EXPECT_EQ(s.GetLength(), 2 + 2 + 4 + 300);
    EXPECT_TRUE(s.Left(8) == "x=12, y=");
}

// Left, Right and Mid clamp their arguments instead of failing: a negative start counts as 0, a
// negative count as 0, and a count past the end stops at the end. Mid(-2, 3) gives "abc", so the
// count is not shortened by the clamped start. Mid(0x7FFFFFFF, 0x7FFFFFFF) has a start plus count
// beyond the int range and must still give an empty result.
TEST(String, LeftMidRightClamp) {
    CString s("abcdef");
    struct Case {
        CString actual;
        const char* expected;
    };
    const Case cases[] = {
        {s.Left(3), "abc"},
        {s.Left(0), ""},
        {s.Left(-1), ""},
        {s.Left(100), "abcdef"},
        {s.Right(2), "ef"},
        {s.Right(0), ""},
        {s.Right(-5), ""},
        {s.Right(100), "abcdef"},
        {s.Mid(2), "cdef"},
        {s.Mid(2, 2), "cd"},
        {s.Mid(6), ""},
        {s.Mid(7), ""},
        {s.Mid(100, 3), ""},
        {s.Mid(-2, 3), "abc"},
        {s.Mid(4, 100), "ef"},
        {s.Mid(1, -1), ""},
        {s.Mid(0x7FFFFFFF, 0x7FFFFFFF), ""},
        {s.Mid(1, 0x7FFFFFFF), "bcdef"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrS(c.actual), c.expected);
}

// A start index past the text makes Find return -1. An empty needle is found at the start index
// itself, including at the length 5, but not at 6.
TEST(String, FindAndReverseFind) {
    CString s("a.b.c");
    EXPECT_EQ(s.Find('.'), 1);
    EXPECT_EQ(s.Find('.', 2), 3);
    EXPECT_EQ(s.Find('.', 4), -1);
    EXPECT_EQ(s.Find('.', 99), -1);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.Find("b.c"), 2);
    EXPECT_EQ(s.Find("b.c", 3), -1);
    EXPECT_EQ(s.Find(""), 0);
    EXPECT_EQ(s.Find("", 5), 5);
    EXPECT_EQ(s.Find("", 6), -1);
    EXPECT_EQ(s.ReverseFind('.'), 3);
    EXPECT_EQ(s.ReverseFind('z'), -1);
    // FindOneOf returns the first position holding any character of the set, here 'b' at 2 ahead
    // of 'c' at 4.
    EXPECT_EQ(s.FindOneOf("cb"), 2);
    EXPECT_EQ(CString().Find('a'), -1);
}

TEST(String, ReplaceRemoveInsertDeleteCounts) {
    CString s("one two two three");
    EXPECT_EQ(s.Replace("two", "2"), 2);
    EXPECT_EQ(StrS(s), "one 2 2 three");
    // An empty search string replaces nothing and returns 0.
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Replace("zz", "x"), 0);
    EXPECT_EQ(s.Replace(' ', '_'), 3);
    EXPECT_EQ(StrS(s), "one_2_2_three");
    EXPECT_EQ(s.Remove('_'), 3);
    EXPECT_EQ(StrS(s), "one22three");
    EXPECT_EQ(s.Remove('q'), 0);

    // Matches are taken left to right without overlap, and inserted text is not searched again.
    // "a" to "aa" therefore makes exactly 3 replacements, giving "aaaaaa", and "aa" to "" then
    // matches three times and empties the string.
    CString r("aaa");
    EXPECT_EQ(r.Replace("a", "aa"), 3);
    EXPECT_EQ(StrS(r), "aaaaaa");
    EXPECT_EQ(r.Replace("aa", ""), 3);
    EXPECT_TRUE(r.IsEmpty());

    // Insert and Delete return the new length and clamp their index. Trace: "abc" becomes "aXbc"
    // (4), then "aXbcEND" (7), then "<aXbcEND" (8). Delete(1, 2) drops "aX", leaving "<bcEND" (6).
    // Delete(4, 100) leaves "<bcE" (4), Delete(10, 1) changes nothing, and Delete(-1, 1) removes
    // index 0, giving "bcE" (3).
    CString t("abc");
    EXPECT_EQ(t.Insert(1, 'X'), 4);
    EXPECT_EQ(t.Insert(100, "END"), 7);
    EXPECT_EQ(t.Insert(-3, "<"), 8);
    EXPECT_EQ(StrS(t), "<aXbcEND");
    EXPECT_EQ(t.Delete(1, 2), 6);
    EXPECT_EQ(StrS(t), "<bcEND");
    EXPECT_EQ(t.Delete(4, 100), 4);
    EXPECT_EQ(t.Delete(10, 1), 4);
    EXPECT_EQ(t.Delete(-1, 1), 3);
    EXPECT_EQ(StrS(t), "bcE");
}

TEST(String, DoubleByteCharactersStayWhole) {
    // 0xB1 0x5C is one double-byte character whose second byte looks like '\\'.
    CString path("dir\xB1\x5C\\file");
    // The first backslash byte belongs to the double-byte character, so both Find and ReverseFind
    // report the standalone one at 5, and Replace changes only that one.
    EXPECT_EQ(path.Find('\\'), 5);
    EXPECT_EQ(path.ReverseFind('\\'), 5);
    EXPECT_EQ(path.Replace('\\', '/'), 1);
    EXPECT_EQ(StrS(path), "dir\xB1\x5C/file");

    // A trail byte in the letter range is not a letter.
    CString mixed("a\x81\x61z");
    // MakeUpper leaves the pair alone even though its trail byte equals 'a'. MakeReverse reverses
    // whole characters, so the pair keeps its own byte order.
    mixed.MakeUpper();
    EXPECT_EQ(StrS(mixed), "A\x81\x61Z");
    mixed.MakeReverse();
    EXPECT_EQ(StrS(mixed), "Z\x81\x61"
                        "A");

    CString arrows("\xA1\xFC x \xA1\xFD");
    EXPECT_EQ(arrows.Find("\xFD"), -1); // not at a character boundary
    EXPECT_EQ(arrows.Find("\xA1\xFD"), 5);
}

TEST(String, TrimCaseCompare) {
    CString s("  \t hello \r\n");
    // With no argument TrimLeft and TrimRight remove spaces, tabs, CR and LF. Given a character or
    // a set, they remove only those.
    s.TrimLeft();
    EXPECT_EQ(StrS(s), "hello \r\n");
    s.TrimRight();
    EXPECT_EQ(StrS(s), "hello");
    CString x("xxhixx");
    x.Trim('x');
    EXPECT_EQ(StrS(x), "hi");
    CString y("-+-abc+-");
    y.TrimLeft("+-");
    EXPECT_EQ(StrS(y), "abc+-");
    CString blank("   ");
    blank.Trim();
    EXPECT_TRUE(blank.IsEmpty());

    // CompareNoCase returns 0 for a case-only difference. Compare returns a negative, zero or
    // positive value in the manner of strcmp.
    EXPECT_EQ(CString("abc").CompareNoCase("ABC"), 0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_GT(CString("\xB0").Compare("a"), 0); // byte-wise, unsigned
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE("abc" == CString("abc"));
    EXPECT_TRUE(CString("abc") != "abd");
    EXPECT_EQ(StrS(CString("MiXeD").MakeLower()), "mixed");
}

TEST(String, SpanTokenizeAndBuffer) {
    CString s("123abc");
    // SpanIncluding returns the leading run of characters that are in the set, and SpanExcluding
    // the leading run of characters that are not.
    EXPECT_EQ(StrS(s.SpanIncluding("0123456789")), "123");
    EXPECT_EQ(StrS(s.SpanExcluding("cba")), "123");

    CString list("a, b,,c");
    std::vector<std::string> tokens;
    int pos = 0;
    // Tokenize skips runs of delimiters, so ",," yields no empty token. It ends by setting pos to
    // -1, and the token returned with that call is not used, which is why the loop tests pos and
    // not the token.
    for (CString t = list.Tokenize(", ", pos); pos != -1; t = list.Tokenize(", ", pos))
        tokens.push_back(StrS(t));
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "c"}));
    pos = 0;
    // An empty delimiter set makes the rest of the string one token. The next call finds nothing
    // and sets pos to -1.
    EXPECT_EQ(StrS(list.Tokenize("", pos)), "a, b,,c");
    list.Tokenize("", pos);
    EXPECT_EQ(pos, -1);

    CString b("ab");
    // GetBuffer(10) returns writable room for at least 10 characters, with the current text
    // already in it. ReleaseBuffer() with no length takes the length from the terminating NUL,
    // here 5.
    char* p = b.GetBuffer(10);
    EXPECT_EQ(p[0], 'a');
    std::strcpy(p, "hello");
    b.ReleaseBuffer();
    EXPECT_EQ(StrS(b), "hello");
    // GetBufferSetLength(3) sets the length first, so the buffer holds "hel". ReleaseBuffer(3)
    // uses the given length instead of searching for a NUL.
    p = b.GetBufferSetLength(3);
    p[2] = 'L';
    b.ReleaseBuffer(3);
    EXPECT_EQ(StrS(b), "heL");

    CString c = CString("x") + 'y' + "z" + CString("w");
    EXPECT_EQ(StrS(c), "xyzw");
    EXPECT_EQ(StrS('a' + CString("b")), "ab");
    EXPECT_EQ(c[1], 'y');
    // operator[] takes both an int and a size_t index.
    EXPECT_EQ(c[(size_t)2], 'z');
#ifdef NDEBUG
    EXPECT_EQ(c.GetAt(99), '\0'); // out of range: a debug build asserts, a release build answers NUL
#endif
    EXPECT_EQ(CString('-', 3), "---");
    // A null pointer constructs an empty string.
    EXPECT_TRUE(CString((const char*)nullptr).IsEmpty());
}

TEST(String, Utf8EdgeConversion) {
    // U+4E2D U+6587 (GB2312 D6D0 CEC4), U+00E4 (a GB18030 four-byte character), an emoji.
    std::string utf8 = "x\xE4\xB8\xAD\xE6\x96\x87-\xC3\xA4-\xF0\x9F\x98\x80";
    // FromUtf8 converts into the CString's multibyte encoding and ToUtf8 converts back. The round
    // trip of the whole string, four-byte character and emoji included, must give back the
    // original bytes.
    CString gb = platform::FromUtf8(utf8);
    // Only the first five bytes are compared: the 'x' and the two double-byte characters named
    // above.
    EXPECT_EQ(StrS(gb).substr(0, 5), "x\xD6\xD0\xCE\xC4");
    EXPECT_EQ(platform::ToUtf8(gb), utf8);
    EXPECT_EQ(platform::ToUtf8(CString("plain")), "plain");
    // Bytes that do not decode become '?', and the rest survives.
    EXPECT_EQ(platform::ToUtf8(CString("a\xFF"
                                       "b")),
              "a?b");
    EXPECT_EQ(StrS(platform::FromUtf8("a\xC3"
                                   "b")),
              "a?b");
    const char16_t wide[] = {u'O', u'K', 0x4E2D};
    // FromUtf16 takes a count of UTF-16 units, 3 here, so the array needs no terminator.
    EXPECT_EQ(StrS(platform::FromUtf16(wide, 3)), "OK\xD6\xD0");
}

} // namespace
