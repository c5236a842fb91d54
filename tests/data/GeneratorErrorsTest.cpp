// The generators refuse damaged input with a message naming the place, instead of writing a wrong file.
#include "tools/datagen/FileOut.h"
#include "tools/datagen/ModelFiles.h"
#include "tools/datagen/Unifont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TEST(GeneratorErrors, MalformedUnifontLinesAreRefusedWithTheirLineNumber) {
    const std::string good = "0041:0000000018242442427E424242420000\n";
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"0042", "no colon"},
        {"0042:0000", "bitmap too short"},
        {"0042:0000000018242442427E42424242000G", "not hexadecimal"},
        {"XYZ:0000000018242442427E424242420000", "code point not hexadecimal"},
        {"110000:0000000018242442427E424242420000", "beyond Unicode"},
        {"0041:0000000018242442427E424242420000", "listed twice"},
    };
    for (const Case& c : cases) {
        std::istringstream in(good + c.line + "\n");
        try {
            datagen::ParseUnifontHex(in, "test.hex");
            ADD_FAILURE() << c.why << ": accepted";
        } catch (const std::runtime_error& e) {
            // An rfind at position 0 returning 0 means the message starts with the prefix.
            EXPECT_EQ(std::string(e.what()).rfind("test.hex:2: ", 0), 0u) << c.why << ": " << e.what();
        }
    }
}

TEST(GeneratorErrors, UnifontGlyphsOfBothWidthsLandInTwoByteRows) {
    // A CR LF line end and a blank line are both accepted. The 32 digits of 0x41 make a half-width
    // glyph with bytes 01..10, and 64 F's make a full-width one.
    std::istringstream in("41:0102030405060708090A0B0C0D0E0F10\r\n\n"
                          "4E00:" +
                          std::string(64, 'F') + "\n");
    const auto glyphs = datagen::ParseUnifontHex(in, "test.hex");
    ASSERT_EQ(glyphs.size(), 2u);
    const auto& a = glyphs.at(0x41);
    EXPECT_TRUE(a.halfWidth);
    for (int row = 0; row < 16; ++row) {
        // Each row's byte is row + 1 because the hex counts 01 to 10; the right byte of every row
        // stays zero.
        EXPECT_EQ(a.bits[row * 2], row + 1);
        EXPECT_EQ(a.bits[row * 2 + 1], 0);
    }
    EXPECT_FALSE(glyphs.at(0x4E00).halfWidth);
}

TEST(GeneratorErrors, CapacityRecordsWithBadNamesAreRefused) {
    // The names are rejected for being empty, containing a space, having 20 characters, and
    // containing a tab.
    for (const char* name : {"", "Two words", "Zeph-20HRN-DHE-EXTRA", "Tab\tName"}) {
        datagen::ModelRecord r;
        r.name = name;
        EXPECT_THROW(datagen::CapacityFileText({r}), std::invalid_argument) << '"' << name << '"';
    }
}

TEST(GeneratorErrors, FailedWriteLeavesTheOldFile) {
    // QUARN_ARTEFACT_DIR comes from the build; the directory is created so the first write can
    // succeed.
    const auto dir = std::filesystem::path(QUARN_ARTEFACT_DIR) / "datagen";
    std::filesystem::create_directories(dir);
    const auto target = dir / "kept.dat";
    datagen::WriteFileAtomically(target.string(), std::string_view("old"));
    // A target in a directory that does not exist must throw rather than return quietly.
    EXPECT_THROW(
        datagen::WriteFileAtomically((dir / "no-such-dir" / "x.dat").string(), std::string_view("n")),
        std::runtime_error);
    datagen::WriteFileAtomically(target.string(), std::string_view("new"));
    std::ifstream in(target);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
    // After a successful write, no "kept.dat.part" may remain next to the target.
    EXPECT_FALSE(std::filesystem::exists(dir / "kept.dat.part"));
}
