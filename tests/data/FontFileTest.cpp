// CHS16.FON: size, layout and glyphs checked against the Unifont hex file read here on its own.
#include "tests/data/DataFileSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace datatest;

namespace {

constexpr std::size_t kFontSize = 94 * 94 * 32;

std::size_t Offset(int b1, int b2) {
    return static_cast<std::size_t>(((b1 - 0xA1) * 94 + (b2 - 0xA1)) * 32);
}

class FontFile : public ::testing::Test {
protected:
    void SetUp() override {
        auto bytes = ReadWholeFile(ProgramFile("CHS16.FON"));
        ASSERT_TRUE(bytes) << "CHS16.FON missing from " << QUARN_BIN_DIR;
        font = *bytes;
        ASSERT_EQ(font.size(), kFontSize);
    }
    std::array<std::uint8_t, 32> GlyphAt(int b1, int b2) const {
        std::array<std::uint8_t, 32> g{};
        std::memcpy(g.data(), font.data() + Offset(b1, b2), 32);
        return g;
    }
    std::string font;
};

bool Blank(const std::array<std::uint8_t, 32>& g) {
    return std::all_of(g.begin(), g.end(), [](std::uint8_t b) { return b == 0; });
}

} // namespace

TEST_F(FontFile, GlyphsEqualUnifontAtTheirGb2312Positions) {
    struct Case {
        int b1, b2;
        char32_t cp;
        bool halfWidth;
    };
    const Case cases[] = {
        {0xB0, 0xA1, 0x554A, false}, // first level-1 hanzi
        {0xA1, 0xA1, 0x3000, false}, // ideographic space, at offset 0 (blank in Unifont too)
        {0xA3, 0xC1, 0xFF21, false}, // full-width 'A'
        {0xA6, 0xC1, 0x03B1, true},  // Greek alpha: an 8x16 glyph, left half only
        {0xA7, 0xA1, 0x0410, true},  // Cyrillic A
        {0xA8, 0xA1, 0x0101, true},  // pinyin a with macron
        {0xF7, 0xFE, 0x9F44, false}, // last character of the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.b1 << " " << c.b2);
        const auto ref = UnifontGlyph(c.cp);
        ASSERT_TRUE(ref);
        ASSERT_EQ(ref->halfWidth, c.halfWidth);
        const auto g = GlyphAt(c.b1, c.b2);
        EXPECT_EQ(g, ref->bits);
        if (c.halfWidth) {
            for (int row = 0; row < 16; ++row)
                EXPECT_EQ(g[row * 2 + 1], 0) << "row " << row;
        }
    }
}

TEST_F(FontFile, PositionsThatAreNoCharacterAreBlank) {
    struct Case {
        int b1, b2;
    };
    const Case cases[] = {
        {0xA2, 0xA1},               // unassigned start of row 2
        {0xA9, 0xFE},               // end of the box-drawing row
        {0xAA, 0xA1},               // rows 10-15 are empty
        {0xAF, 0xFE}, {0xD7, 0xFA}, // gap at the end of level 1
        {0xF8, 0xA1},               // rows 88-94 are empty
        {0xFE, 0xFE},               // last position of the file
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Blank(GlyphAt(c.b1, c.b2))) << std::hex << c.b1 << " " << c.b2;
}

TEST_F(FontFile, HoldsTheNinetySixBuiltInCharacters) {
    // Six rows of 16, plus the maker's name of the brand variant, all drawn on the relay's LCD.
    const char* rows[] = {
        "置远端控制日一二三四五六七八九十", "梯形图功能块运行停止清除程序读入",
        "记忆卡设中时间密码选择语言第文背", "光简体是否无偏定保持实钟版本增益",
        "德拉维克多重输模拟量空存储器出参", "数写系统方错误告警通讯寄滤波扫描",
    };
    int checked = 0;
    for (const char* row : rows) {
        const auto cps = Utf8CodePoints(row);
        ASSERT_EQ(cps.size(), 16u) << row;
        for (char32_t cp : cps) {
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(cp));
            const auto gb = ToGb2312(cp);
            ASSERT_TRUE(gb && gb->size() == 2);
            const auto g =
                GlyphAt(static_cast<unsigned char>((*gb)[0]), static_cast<unsigned char>((*gb)[1]));
            EXPECT_FALSE(Blank(g));
            const auto ref = UnifontGlyph(cp);
            ASSERT_TRUE(ref);
            EXPECT_EQ(g, ref->bits);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 96);
}
