// QuarnLAD's panel pictures as the program reads them back from "laddll.dll": an 8 x 18 character for every
// glyph id the character map gives and the panel's fixed glyphs, the pressed keys at their sizes, the relay
// pictures of every model code in both modes, the extension, lamps and key markers, and the two panel
// cursors.
#include "common/panel/PanelTables.h"
#include "platform/os/Resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kLadLibrary = std::string(QUARN_BIN_DIR) + "/laddll.dll";

class LadPanelPictures : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetResourceModules();
        platform::SetOwnResourcePackPath(std::string(QUARN_BIN_DIR) + "/none.res");
        lib = LoadLibrary(kLadLibrary.c_str());
        ASSERT_NE(lib, nullptr);
    }
    void TearDown() override { platform::ResetResourceModules(); }

    // The size of bitmap id, or (0, 0) when the library lacks it.
    std::pair<int, int> Size(UINT id) {
        auto bits = platform::LoadBitmapBits(lib, id);
        if (!bits)
            return {0, 0};
        auto info = platform::ParsePackedDib(*bits);
        return info ? std::pair{info->width, info->height} : std::pair{-1, -1};
    }
    HINSTANCE lib = nullptr;
};

TEST_F(LadPanelPictures, EveryGlyphOfTheCharacterMapAndThePanelIsAnLcdCharacter) {
    std::vector<UINT> ids;
    for (int c = 16; c <= 253; ++c) {
        if (c == 229 || c == 230 || c == 231 || c == 240 || c == 242 || c == 243)
            continue;
        if (c <= 122 || (c >= 128 && c <= 159))
            ids.push_back(static_cast<UINT>(c + 247));
        else if (c <= 127)
            ids.push_back(static_cast<UINT>(c + 384));
        else if (c == 160)
            ids.push_back(423);
        else if (c <= 216) {
            ids.push_back(static_cast<UINT>(c + 253)); // the older set
            ids.push_back(static_cast<UINT>(c + 485)); // the newer set
            if (c >= 179)
                ids.push_back(static_cast<UINT>(c + 523));
        } else if (c <= 228)
            ids.push_back(static_cast<UINT>(c + 270));
        else if (c <= 239)
            ids.push_back(static_cast<UINT>(c + 267));
        else if (c >= 248 && c <= 252)
            ids.push_back(static_cast<UINT>(c + 552));
    }
    for (UINT id : {937u, 471u, 470u, 475u, 483u, 473u, 482u, 968u, 969u, 970u})
        ids.push_back(id);
    // Highlighted hex digits (glyph - 55), the line and link characters in both forms, the coil function, the
    // cursors and marks.
    for (UINT id = 240; id <= 249; ++id)
        ids.push_back(id);
    for (UINT id = 257; id <= 262; ++id)
        ids.push_back(id);
    for (UINT id : {942u, 292u, 772u, 943u, 773u, 944u, 774u, 945u, 771u, 305u, 309u, 289u, 295u, 506u, 498u})
        ids.push_back(id);
    for (UINT id : ids)
        EXPECT_EQ(Size(id), (std::pair{8, 18})) << "glyph " << id;
    EXPECT_EQ(Size(514), (std::pair{8, 2})) << "the underline";
}

TEST_F(LadPanelPictures, KeysRelayPicturesAndMarksAreThereAtTheirSizes) {
    const std::pair<int, int> keySize[8] = {{32, 30}, {32, 30}, {32, 31}, {32, 31},
                                            {42, 34}, {42, 34}, {42, 34}, {42, 34}};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(Size(panel::kLadKeyBitmapId[k]), keySize[k]) << "key " << k;
    EXPECT_EQ(panel::kLadKeyBitmapId[4], 936u); // Up
    for (const panel::ModelPicture& m : panel::kLadModelPictures) {
        const bool large = (m.nCode & 0x10) != 0;
        EXPECT_EQ(Size(m.nKeyPad), (std::pair{large ? 449 : 263, 377})) << "model " << m.nCode;
        EXPECT_EQ(Size(m.nLive), (std::pair{large ? 590 : 398, large ? 400 : 377})) << "model " << m.nCode;
    }
    EXPECT_EQ(Size(139), (std::pair{263, 377}));
    EXPECT_EQ(Size(902), (std::pair{258, 155}));
    EXPECT_EQ(Size(913), (std::pair{15, 15}));
    EXPECT_EQ(Size(914), (std::pair{15, 15}));
    for (UINT id : {903u, 906u, 908u})
        EXPECT_EQ(Size(id), (std::pair{23, 15})) << id;
}

TEST_F(LadPanelPictures, PanelCursorsHaveTheirHotSpotOnThePicture) {
    for (UINT id : {221u, 222u}) {
        SCOPED_TRACE("cursor " + std::to_string(id));
        auto cursor = platform::LoadCursorData(lib, id);
        ASSERT_TRUE(cursor.has_value());
        auto mask = platform::ParsePackedDib(cursor->picture.mask);
        ASSERT_TRUE(mask.has_value());
        EXPECT_EQ(platform::DibPixel(cursor->picture.mask, *mask, cursor->hotspotX, cursor->hotspotY), 0u);
    }
}

} // namespace
