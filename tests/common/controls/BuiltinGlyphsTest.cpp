// The built-in LCD characters read from the font file the build writes: their GB2312 positions, the PELLAM
// form of row 4, and the one table built once (views built again leave it as it was; only another brand
// word builds it again).
#include "common/controls/BuiltinGlyphs.h"

#include "TestFolder.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kFont = std::string(QUARN_BIN_DIR) + "/CHS16.FON";

// The 32 bytes at an offset of the font file, read independently of the code under test.
std::vector<BYTE> Pattern(BYTE hi, BYTE lo) {
    std::ifstream in(kFont, std::ios::binary);
    in.seekg((long)(((hi - 0xA1) * 94 + (lo - 0xA1)) * 32));
    std::vector<BYTE> bytes(kGlyphBytes);
    in.read((char*)bytes.data(), kGlyphBytes);
    return bytes;
}

std::vector<BYTE> Entry(int n) {
    return std::vector<BYTE>(g_builtinGlyphs[n], g_builtinGlyphs[n] + kGlyphBytes);
}

static_assert(sizeof g_builtinGlyphs == 96 * 32, "one table of 96 characters of 32 bytes");

TEST(BuiltinGlyphs, ReadFromTheFontFile) {
    CFile font;
    ASSERT_TRUE(font.Open(kFont.c_str(), CFile::modeRead | CFile::shareDenyNone));
    LoadBuiltinGlyphs(&font, "DRAVIK");
    EXPECT_EQ(Entry(0), Pattern(0xD6, 0xC3));  // 置
    EXPECT_EQ(Entry(95), Pattern(0xC3, 0xE8)); // 描
    EXPECT_EQ(Entry(64), Pattern(0xB5, 0xC2)); // 德, the maker's name
    EXPECT_NE(Entry(64), std::vector<BYTE>(kGlyphBytes, 0));

    // The brand PELLAM has 告警通讯 in front of row 4.
    LoadBuiltinGlyphs(&font, "PELLAM");
    const BYTE pellam[4][2] = {{0xB8, 0xE6}, {0xBE, 0xAF}, {0xCD, 0xA8}, {0xD1, 0xB6}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Entry(64 + i), Pattern(pellam[i][0], pellam[i][1])) << i;
    EXPECT_EQ(Entry(68), Pattern(0xB6, 0xE0)); // 多, the same for both brands
    LoadBuiltinGlyphs(&font, "DRAVIK");
    EXPECT_EQ(Entry(64), Pattern(0xB5, 0xC2));
}

// Every view's construction and reset asks for the table: once built for the brand word it stays as it is,
// whatever font file a later call names; another brand word builds it again, a missing font file changes
// nothing, and patterns beyond the end of a short file are zero.
TEST(BuiltinGlyphs, BuiltOnceForTheBrandWord) {
    TestFolder folder;
    const CString strOnes = folder.Write("ones.fon", std::string(282752, '\xFF'));
    const CString strShort = folder.Write("short.fon", std::string(100, '\x55'));
    CFile font, ones, shortFont;
    ASSERT_TRUE(font.Open(kFont.c_str(), CFile::modeRead | CFile::shareDenyNone));
    ASSERT_TRUE(ones.Open(strOnes, CFile::modeRead | CFile::shareDenyNone));
    ASSERT_TRUE(shortFont.Open(strShort, CFile::modeRead | CFile::shareDenyNone));

    LoadBuiltinGlyphs(&font, "ONCE");
    const std::vector<BYTE> first = Entry(0);
    EXPECT_EQ(first, Pattern(0xD6, 0xC3));
    for (int view = 0; view < 3; ++view)
        LoadBuiltinGlyphs(&ones, "ONCE");
    EXPECT_EQ(Entry(0), first);
    EXPECT_EQ(Entry(95), Pattern(0xC3, 0xE8));

    LoadBuiltinGlyphs(nullptr, "OTHER");
    EXPECT_EQ(Entry(0), first);
    LoadBuiltinGlyphs(&ones, "OTHER");
    EXPECT_EQ(Entry(0), std::vector<BYTE>(kGlyphBytes, 0xFF));
    EXPECT_EQ(Entry(95), std::vector<BYTE>(kGlyphBytes, 0xFF));
    LoadBuiltinGlyphs(&shortFont, "SHORT");
    for (int n = 0; n < kBuiltinGlyphs; ++n)
        EXPECT_EQ(Entry(n), std::vector<BYTE>(kGlyphBytes, 0)) << n;

    LoadBuiltinGlyphs(&font, "DRAVIK");
    EXPECT_EQ(Entry(0), first);
}

TEST(BuiltinGlyphs, FontOffsets) {
    EXPECT_EQ(FontGlyphOffset(0xA1, 0xA1), 0);
    EXPECT_EQ(FontGlyphOffset(0xB0, 0xA1), 45120);
    EXPECT_EQ(FontGlyphOffset(0xFE, 0xFE), (94LL * 94 - 1) * 32);
    EXPECT_EQ(FontGlyphOffset(0xA0, 0xA1), -1);
    EXPECT_EQ(FontGlyphOffset(0xB0, 0x41), -1);
    EXPECT_EQ(FontGlyphOffset(0xFF, 0xA1), -1);
}

} // namespace
