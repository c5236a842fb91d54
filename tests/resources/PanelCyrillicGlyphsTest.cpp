// The Cyrillic capitals of the panels' Russian words as both programs read them back from their libraries:
// QuarnLAD's "laddll.dll" at 664-684, QuarnFBD's "VEVuvu.dll" at 1431-1451 (the newer firmware's character
// codes 179-199 in the first character set). Each is an 8 x 18 LCD character with dots, no two alike, the
// same letter in both libraries, none the frame of a code's bits the older firmware's map shows for the same
// code; one letter is checked dot by dot.
#include "platform/os/Resource.h"
#include "platform/os/ResourceFormat.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kLetters = 21, kLadFirst = 664, kFbdFirst = 1431;
constexpr std::uint32_t kInk = 0x000000;

class PanelCyrillicGlyphs : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetResourceModules();
        platform::SetOwnResourcePackPath(std::string(QUARN_BIN_DIR) + "/none.res");
        lad = LoadLibrary((std::string(QUARN_BIN_DIR) + "/laddll.dll").c_str());
        fbd = LoadLibrary((std::string(QUARN_BIN_DIR) + "/VEVuvu.dll").c_str());
        ASSERT_NE(lad, nullptr);
        ASSERT_NE(fbd, nullptr);
    }
    void TearDown() override { platform::ResetResourceModules(); }

    // The glyph's 8 x 18 dots, one string a pixel row ('#' ink); empty when the library lacks it or it has
    // another size.
    std::vector<std::string> Dots(HINSTANCE lib, int id) {
        auto bits = platform::LoadBitmapBits(lib, static_cast<UINT>(id));
        if (!bits)
            return {};
        auto info = platform::ParsePackedDib(*bits);
        if (!info || info->width != 8 || info->height != 18)
            return {};
        std::vector<std::string> rows;
        for (int y = 0; y < 18; ++y) {
            std::string row;
            for (int x = 0; x < 8; ++x)
                row += platform::DibPixel(*bits, *info, x, y) == kInk ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    static bool HasInk(const std::vector<std::string>& rows) {
        for (const std::string& r : rows)
            if (r.find('#') != std::string::npos)
                return true;
        return false;
    }
    HINSTANCE lad = nullptr, fbd = nullptr;
};

} // namespace

TEST_F(PanelCyrillicGlyphs, EveryLetterIsDrawnAloneAndTheSameInBothLibraries) {
    std::set<std::vector<std::string>> shapes;
    for (int k = 0; k < kLetters; ++k) {
        const auto ladDots = Dots(lad, kLadFirst + k), fbdDots = Dots(fbd, kFbdFirst + k);
        ASSERT_EQ(ladDots.size(), 18u) << "QuarnLAD glyph " << kLadFirst + k;
        ASSERT_EQ(fbdDots.size(), 18u) << "QuarnFBD glyph " << kFbdFirst + k;
        EXPECT_TRUE(HasInk(ladDots)) << "letter " << k;
        EXPECT_EQ(ladDots, fbdDots) << "letter " << k;
        // Code 179 + k of the older firmware (glyph code + 253) is the frame of the code's bits.
        EXPECT_NE(ladDots, Dots(lad, 179 + k + 253)) << "letter " << k << " is still the code's frame";
        shapes.insert(ladDots);
    }
    EXPECT_EQ(shapes.size(), static_cast<size_t>(kLetters)) << "two letters look alike";
}

// Pe (letter 8): the letters' top row full across the five dot columns, below it the two stems alone; De
// (letter 2): its tail reaches the row below the letters at both ends. A dot is 1 x 2 pixels at (1 + column,
// 2 x row), row 1 the letters' top row.
TEST_F(PanelCyrillicGlyphs, PeAndDeDotByDot) {
    for (HINSTANCE lib : {lad, fbd}) {
        const int first = lib == lad ? kLadFirst : kFbdFirst;
        const auto pe = Dots(lib, first + 8);
        ASSERT_EQ(pe.size(), 18u);
        EXPECT_EQ(pe[0], "........");
        EXPECT_EQ(pe[2], ".#####..");
        EXPECT_EQ(pe[3], ".#####..");
        for (int y = 4; y <= 15; ++y)
            EXPECT_EQ(pe[static_cast<size_t>(y)], ".#...#..") << "pixel row " << y;
        EXPECT_EQ(pe[16], "........");
        const auto de = Dots(lib, first + 2);
        ASSERT_EQ(de.size(), 18u);
        EXPECT_EQ(de[14], ".#####..") << "the base";
        EXPECT_EQ(de[16], ".#...#..") << "the tail";
    }
}
