// The relay's model code against QuarnFBD's choice of brand table and the compatibility bits, and the refusal
// of a code no brand table knows.
#include "fbd/link/transfer/ModelIdent.h"

#include <gtest/gtest.h>

using namespace fbd::transfer;

namespace {

TEST(ModelIdent, BrandTablesMapCodesToIndexes) {
    struct Case {
        const char* brand;
        unsigned code;
        int index;
    };
    const Case cases[] = {
        {"BRUSK", 0x00, 1},   {"BRUSK", 0x50, 11},   {"BRUSK", 0x34, 20},  {"ULVO", 0x70, 18},
        {"ULVO", 0x40, 2},    {"YPT", 0x58, 7},      {"YPT", 0x08, 0},     {"OSTRASP", 0x10, 1},
        {"OSTRA", 0x48, 26},  {"DRAVIK", 0x48, 26},  {"DRAVIK", 0x70, 30}, {"QJ", 0x34, 7},
        {"VXL", 0x30, 9},     {"MIRREN", 0x50, 8},   {"Vantor", 0x50, 21}, {"Vantor", 0x70, 21},
        {"Vantor", 0x08, 0},  {"REZIRIZ", 0x30, 8},  {"REZIRIZ", 0x00, 4}, {"QZR", 0x1A, 9},
        {"Other", 0x48, 6}, // a brand outside the words takes the default table
        {"BRUSK", 0x01, -1},  {"ULVO", 0x01, -1},
        {"YPT", 0x30, -1},    {"ostra", 0x48, 6}, // brand words compare exactly: a brand outside the words
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelIndexOfCode(c.brand, c.code), c.index) << c.brand << " " << std::hex << c.code;
}

TEST(ModelIdent, FromCode) {
    int index = 5;
    // The same model: fits, the index is the relay's.
    EXPECT_EQ(ModelIndexFromCode("DRAVIK", 0x48, 0x48, index), kModelFits);
    EXPECT_EQ(index, 26);
    // OSTRASP with a code outside its table: -2, index untouched.
    index = 5;
    EXPECT_EQ(ModelIndexFromCode("OSTRASP", 0x08, 0x00, index), kModelUnknownCode);
    EXPECT_EQ(index, 5);
    // A code the table does not list: the bits decide. ULVO (as QJ, VXL and MIRREN) names model 0 for it,
    // BRUSK keeps the index it had.
    EXPECT_EQ(ModelIndexFromCode("ULVO", 0x01, 0x01, index), kModelFits);
    EXPECT_EQ(index, 0);
    index = 5;
    EXPECT_EQ(ModelIndexFromCode("ULVO", 0x01, 0x00, index), kModelMismatch) << "bit 0x01 needs it in the project";
    EXPECT_EQ(index, 0);
    index = 5;
    EXPECT_EQ(ModelIndexFromCode("BRUSK", 0x01, 0x01, index), kModelFits);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(ModelIndexFromCode("QJ", 0x02, 0x00, index), kModelFits) << "bit 0x02 is not compared";
    EXPECT_EQ(index, 0);
    // Bit 0x04 clear while the document's code has it: a mismatch, though the table has a row; the index
    // names the relay's model (the link command opens a project for it).
    EXPECT_EQ(ModelIndexFromCode("BRUSK", 0x00, 0x04, index), kModelMismatch);
    EXPECT_EQ(index, 1);
}

} // namespace
