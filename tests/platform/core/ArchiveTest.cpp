// CArchive encodings byte for byte: every string length form, the wide-string marker, each number type, and
// the refusal of truncated input and of length prefixes that promise more than the file holds.

#include "platform/core/Archive.h"
#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Close inside the scope flushes the archive's buffered bytes into the memory file before its
// buffer is copied; without it, the tail of the output could still sit in the archive.
Bytes Store(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// Loads from a copy of `bytes` (the archive reads through a fixed-size memory file).
void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
    // The archive reads a private copy; an empty input passes nullptr with size 0 rather than an
    // empty vector's data pointer.
    Bytes copy(bytes);
    CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// The archive exception thrown by `read` over `bytes`, as its cause; -1 when nothing is thrown.
int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
    // Archive errors arrive as heap pointers that must be Delete()d after their cause is read;
    // exceptions of any other type pass through.
    try {
        Load(bytes, read);
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Per the table, up to 254 takes one count byte, and 255 through 0xFFFD takes 0xFF plus a
// little-endian WORD. 0xFFFE and up take 0xFF 0xFFFF plus a DWORD, so 0x10000 becomes FF FF FF 00
// 00 01 00. A WORD of 0xFFFE cannot be used because FF FE FF is the wide-string marker.
TEST(Archive, StringLengthPrefixForms) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        // Cycling letters makes a shifted or dropped byte show up in the comparison.
        for (size_t i = 0; i < c.length; ++i)
            text[i] = (char)('a' + i % 26);
        CString s(text.c_str(), (int)text.size());
        Bytes stored = Store([&](CArchive& ar) { ar << s; });
        Bytes expected = Concat(c.prefix, Bytes(text.begin(), text.end()));
        ASSERT_EQ(stored, expected);

        CString back;
        Load(stored, [&](CArchive& ar) {
            ar >> back;
            // No bytes left proves the reader consumed exactly the prefix and the text.
            EXPECT_EQ(ar.GetBytesLeft(), 0u);
        });
        EXPECT_TRUE(back == s);
    }
}

TEST(Archive, WideStringMarkerIsReadAsBytes) {
    // "ab" and U+4E2D (a GB2312 character: D6 D0) as UTF-16 after the 0xFF 0xFFFE marker.
    Bytes shortForm = {0xFF, 0xFE, 0xFF, 0x03, 'a', 0x00, 'b', 0x00, 0x2D, 0x4E, 0x7A};
    CString s;
    BYTE after = 0;
    Load(shortForm, [&](CArchive& ar) { ar >> s >> after; });
    EXPECT_EQ(std::string(s.View()), std::string("ab\xD6\xD0"));
    EXPECT_EQ(after, 0x7A);

    // A wide string of 300 characters uses the WORD form of the inner prefix.
    Bytes longForm = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
    for (int i = 0; i < 300; ++i) {
        longForm.push_back('q');
        longForm.push_back(0);
    }
    Load(longForm, [&](CArchive& ar) { ar >> s; });
    EXPECT_EQ(s, CString('q', 300));

    // The marker promising more characters than the file holds is refused.
    Bytes lying = {0xFF, 0xFE, 0xFF, 0x05, 'a', 0x00};
    EXPECT_EQ(LoadCause(lying,
                        [](CArchive& ar) {
                            CString t;
                            ar >> t;
                        }),
              CArchiveException::endOfFile);
}

TEST(Archive, NumbersAreLittleEndianWithoutPadding) {
    struct Case {
        const char* name;
        std::function<void(CArchive&)> write;
        Bytes bytes;
        std::function<bool(CArchive&)> readMatches;
    };
    // Each case gives the exact little-endian bytes of its value: -1 is FF FF FF FF in two's
    // complement, 1.5f is the IEEE-754 pattern 0x3FC00000, and the RECT's 260 = 0x0104 becomes 04
    // 01 00 00.
    const Case cases[] = {
        {"BYTE",
         [](CArchive& ar) { ar << (BYTE)0xAB; },
         {0xAB},
         [](CArchive& ar) {
             BYTE v;
             ar >> v;
             return v == 0xAB;
         }},
        {"char",
         [](CArchive& ar) { ar << (char)'Z'; },
         {'Z'},
         [](CArchive& ar) {
             char v;
             ar >> v;
             return v == 'Z';
         }},
        {"WORD",
         [](CArchive& ar) { ar << (WORD)0x1234; },
         {0x34, 0x12},
         [](CArchive& ar) {
             WORD v;
             ar >> v;
             return v == 0x1234;
         }},
        {"short",
         [](CArchive& ar) { ar << (short)-2; },
         {0xFE, 0xFF},
         [](CArchive& ar) {
             short v;
             ar >> v;
             return v == -2;
         }},
        {"int",
         [](CArchive& ar) { ar << (int)-2; },
         {0xFE, 0xFF, 0xFF, 0xFF},
         [](CArchive& ar) {
             int v;
             ar >> v;
             return v == -2;
         }},
        {"LONG",
         [](CArchive& ar) { ar << (LONG)0x12345678; },
         {0x78, 0x56, 0x34, 0x12},
         [](CArchive& ar) {
             LONG v;
             ar >> v;
             return v == 0x12345678;
         }},
        {"DWORD",
         [](CArchive& ar) { ar << (DWORD)0x89ABCDEF; },
         {0xEF, 0xCD, 0xAB, 0x89},
         [](CArchive& ar) {
             DWORD v;
             ar >> v;
             return v == 0x89ABCDEF;
         }},
        {"UINT",
         [](CArchive& ar) { ar << (UINT)7; },
         {7, 0, 0, 0},
         [](CArchive& ar) {
             UINT v;
             ar >> v;
             return v == 7;
         }},
        {"LONGLONG",
         [](CArchive& ar) { ar << (LONGLONG)-3; },
         {0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         [](CArchive& ar) {
             LONGLONG v;
             ar >> v;
             return v == -3;
         }},
        {"ULONGLONG",
         [](CArchive& ar) { ar << (ULONGLONG)0x0102030405060708ULL; },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
         [](CArchive& ar) {
             ULONGLONG v;
             ar >> v;
             return v == 0x0102030405060708ULL;
         }},
        {"float",
         [](CArchive& ar) { ar << 1.5f; },
         {0x00, 0x00, 0xC0, 0x3F},
         [](CArchive& ar) {
             float v;
             ar >> v;
             return v == 1.5f;
         }},
        {"float -0.1",
         [](CArchive& ar) { ar << -0.1f; },
         {0xCD, 0xCC, 0xCC, 0xBD},
         [](CArchive& ar) {
             float v;
             ar >> v;
             return v == -0.1f;
         }},
        {"double",
         [](CArchive& ar) { ar << 1.5; },
         {0, 0, 0, 0, 0, 0, 0xF8, 0x3F},
         [](CArchive& ar) {
             double v;
             ar >> v;
             return v == 1.5;
         }},
        {"double 0.1",
         [](CArchive& ar) { ar << 0.1; },
         {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F},
         [](CArchive& ar) {
             double v;
             ar >> v;
             return v == 0.1;
         }},
        {"POINT",
         [](CArchive& ar) { ar << CPoint(1, -1); },
         {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
         [](CArchive& ar) {
             CPoint v;
             ar >> v;
             return v == CPoint(1, -1);
         }},
        {"SIZE",
         [](CArchive& ar) { ar << CSize(2, 3); },
         {2, 0, 0, 0, 3, 0, 0, 0},
         [](CArchive& ar) {
             CSize v;
             ar >> v;
             return v == CSize(2, 3);
         }},
        {"RECT",
         [](CArchive& ar) { ar << CRect(1, 2, 3, 260); },
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 1, 0, 0},
         [](CArchive& ar) {
             CRect v;
             ar >> v;
             return v == CRect(1, 2, 3, 260);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each value is checked three ways: stored bytes, round trip, and a copy cut one byte
        // short.
        Bytes stored = Store(c.write);
        EXPECT_EQ(stored, c.bytes);
        bool matches = false;
        Load(stored, [&](CArchive& ar) { matches = c.readMatches(ar); });
        EXPECT_TRUE(matches);
        // One byte short: the read throws endOfFile.
        Bytes truncated(stored.begin(), stored.end() - 1);
        EXPECT_EQ(LoadCause(truncated, [&](CArchive& ar) { c.readMatches(ar); }),
                  CArchiveException::endOfFile);
    }
}

TEST(Archive, TruncatedStringsThrowEndOfFile) {
    // The 300-character string takes the WORD form (FF 2C 01 plus 300 bytes) and "tail" takes 04
    // plus 4 bytes, 308 bytes in all.
    Bytes full = Store([](CArchive& ar) { ar << CString('s', 300) << CString("tail"); });
    auto readBoth = [](CArchive& ar) {
        CString a, b;
        ar >> a >> b;
    };
    // The whole input must load without an exception before the cuts mean anything.
    EXPECT_EQ(LoadCause(full, readBoth), -1);
    // Every cut inside the data, including inside the prefixes, is an end of file.
    for (size_t cut = 0; cut < full.size(); cut += (cut < 8 || cut > full.size() - 8) ? 1 : 37) {
        SCOPED_TRACE(cut);
        Bytes part(full.begin(), full.begin() + (long)cut);
        EXPECT_EQ(LoadCause(part, readBoth), CArchiveException::endOfFile);
    }
}

TEST(Archive, LyingLengthPrefixIsRefusedBeforeAllocating) {
    // Each input promises more than it holds: 16 one-byte characters with 3 present, a WORD count
    // of 0xFFFD with 1 present, then huge DWORD, 64-bit and wide counts with nothing behind them.
    // Each must end in endOfFile rather than a memory failure.
    const Bytes cases[] = {
        {0x10, 'a', 'b', 'c'},
        {0xFF, 0xFD, 0xFF, 'a'},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},                                           // ~2 GB
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, // 64-bit form
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},                         // wide, huge
    };
    for (const Bytes& bytes : cases) {
        EXPECT_EQ(LoadCause(bytes,
                            [](CArchive& ar) {
                                CString s;
                                ar >> s;
                            }),
                  CArchiveException::endOfFile);
    }
}

TEST(Archive, RawBlocksAndBytesLeft) {
    Bytes data(5000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (BYTE)(i * 7);
    Bytes stored = Store([&](CArchive& ar) {
        ar << (DWORD)1000;
        ar.Write(data.data(), (UINT)data.size());
        ar << (WORD)0xBEEF;
    });
    // DWORD, raw block and WORD with no padding: 4 + 5000 + 2.
    ASSERT_EQ(stored.size(), 4 + 5000 + 2u);

    Bytes copy(stored);
    CMemFile file(copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    DWORD first;
    ar >> first;
    EXPECT_EQ(first, 1000u);
    // After the 4-byte DWORD, 5000 + 2 bytes remain, counting both the archive's buffer and the
    // rest of the file.
    EXPECT_EQ(ar.GetBytesLeft(), 5002u);
    Bytes block(1000);
    EXPECT_EQ(ar.Read(block.data(), 1000), 1000u);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), data.begin()));
    EXPECT_EQ(ar.GetBytesLeft(), 4002u);
    // After Flush the file stands where the archive stands.
    ar.Flush();
    // 4 bytes of DWORD plus the 1000-byte block; Flush on a loading archive gives back what it had
    // read ahead.
    EXPECT_EQ(file.GetPosition(), 1004u);
    Bytes rest(4000);
    EXPECT_EQ(ar.Read(rest.data(), 4000), 4000u);
    WORD tail;
    ar >> tail;
    EXPECT_EQ(tail, 0xBEEF);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    // Read past the end returns a short count; >> throws.
    BYTE extra[4];
    // Read at the end returns a count of 0 without throwing.
    EXPECT_EQ(ar.Read(extra, 4), 0u);
    try {
        BYTE b;
        ar >> b;
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
}

TEST(Archive, WritesThroughToDiskFile) {
    // 3000 ints of 4 bytes plus "end" (one count byte and 3 bytes) make 12004.
    std::string path = ::testing::TempDir() + "/quarn-archive-test.bin";
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        for (int i = 0; i < 3000; ++i)
            ar << i;
        ar << CString("end");
        // GetPosition already counts bytes still buffered in the archive; the file's length
        // matches only after Close has flushed them.
        EXPECT_EQ(ar.GetPosition(), 12004u);
        ar.Close();
        EXPECT_EQ(file.GetLength(), 12004u);
    }
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    for (int i = 0; i < 3000; ++i) {
        int v;
        ar >> v;
        ASSERT_EQ(v, i);
    }
    CString s;
    ar >> s;
    EXPECT_EQ(s, "end");
    ar.Close();
    file.Close();
    CFile::Remove(path.c_str());
}

TEST(Archive, CountsAndModeErrors) {
    Bytes stored = Store([](CArchive& ar) {
        // 3 fits a WORD (03 00); 0x12345 does not, so it is written as FF FF plus the DWORD 45 23
        // 01 00, and ReadCount reverses both forms.
        ar.WriteCount(3);
        ar.WriteCount(0x12345);
    });
    EXPECT_EQ(stored, (Bytes{3, 0, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}));
    Load(stored, [](CArchive& ar) {
        EXPECT_EQ(ar.ReadCount(), 3u);
        EXPECT_EQ(ar.ReadCount(), 0x12345u);
    });
    // Writing to a loading archive is refused.
    EXPECT_EQ(LoadCause({1, 2}, [](CArchive& ar) { ar << (BYTE)1; }), CArchiveException::readOnly);
}

} // namespace
