// b2g.dat: size, the Big5 -> GB2312 entries, and the pass-through of values that are no Big5 character.
#include "tests/data/DataFileSupport.h"

#include <gtest/gtest.h>

using namespace datatest;

namespace {

class Big5Table : public ::testing::Test {
protected:
    void SetUp() override {
        auto bytes = ReadWholeFile(ProgramFile("b2g.dat"));
        ASSERT_TRUE(bytes) << "b2g.dat missing from " << QUARN_BIN_DIR;
        table = *bytes;
        ASSERT_EQ(table.size(), 131072u);
    }
    int Entry(int b1, int b2) const {
        const std::size_t at = static_cast<std::size_t>(b1) * 512 + static_cast<std::size_t>(b2) * 2;
        return static_cast<unsigned char>(table[at]) << 8 | static_cast<unsigned char>(table[at + 1]);
    }
    std::string table;
};

} // namespace

TEST_F(Big5Table, MapsBig5CharactersToGb2312) {
    struct Case {
        int big5;
        int gb;
    };
    const Case cases[] = {
        {0xA440, 0xD2BB}, // U+4E00 one
        {0xA4A4, 0xD6D0}, // U+4E2D middle
        {0xA140, 0xA1A1}, // ideographic space
        {0xA2CF, 0xA3C1}, // full-width letter A
        {0xADD3, 0xA1A1}, // U+500B: traditional form only, GB2312 lacks it
        {0xC5E9, 0xA1A1}, // U+9AD4: traditional "body", GB2312 lacks it
    };
    for (const Case& c : cases)
        EXPECT_EQ(Entry(c.big5 >> 8, c.big5 & 0xFF), c.gb) << std::hex << c.big5;
}

TEST_F(Big5Table, ValuesThatAreNoBig5CharacterMapToThemselves) {
    for (int b1 = 0; b1 < 0x80; ++b1)
        for (int b2 = 0; b2 < 0x80; ++b2)
            ASSERT_EQ(Entry(b1, b2), b1 << 8 | b2) << std::hex << b1 << " " << b2;
    struct Case {
        int b1, b2;
    };
    // A Big5 lead byte followed by a byte outside the trail ranges, and lead bytes Big5 never uses.
    const Case cases[] = {{0xA4, 0x20}, {0xA4, 0x7F}, {0xA4, 0xA0}, {0xFF, 0xA1}, {0x80, 0x40}};
    for (const Case& c : cases)
        EXPECT_EQ(Entry(c.b1, c.b2), c.b1 << 8 | c.b2) << std::hex << c.b1 << " " << c.b2;
}

TEST_F(Big5Table, EveryConvertedEntryIsATwoByteGbCode) {
    // Entries either pass the value through or hold a GB2312 code whose glyph the font can show.
    int converted = 0;
    for (int b1 = 0; b1 < 256; ++b1) {
        for (int b2 = 0; b2 < 256; ++b2) {
            const int e = Entry(b1, b2);
            if (e == (b1 << 8 | b2))
                continue;
            ++converted;
            ASSERT_GE(e >> 8, 0xA1) << std::hex << b1 << " " << b2;
            ASSERT_GE(e & 0xFF, 0xA1) << std::hex << b1 << " " << b2;
        }
    }
    EXPECT_GT(converted, 13000); // Big5 holds some 13,000 characters
}
