// The relay model identification: every row of the brand table laid out here as the relays' documentation
// gives it, the brands sharing a table, the codes outside a table (model 0 under "ULVO", "QJ", "VXL" and
// "MIRREN", whose relays of code 0x08 are that model; the index as it was under the other brands, the model
// bits deciding the fit), and the compatibility bits.
#include "lad/view/sim/ModelIdent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lad::test {
namespace {

// Columns: BRUSK, ULVO, YPT, QZR, OSTRA/DRAVIK, QJ, VXL/MIRREN, Vantor, PELLAM; -1 a code the brand lacks.
struct Row {
    unsigned code;
    int index[9];
};
constexpr int _ = -1;
const Row kTable[] = {
    {0x00, {1, 1, 1, 1, 1, 1, 1, 3, 4}},         {0x02, {4, 5, _, 4, 5, _, _, 4, 9}},
    {0x03, {7, _, _, _, 8, _, _, 5, _}},         {0x04, {2, 3, 2, 2, 3, 2, 2, 6, 5}},
    {0x06, {5, 6, _, 5, 6, _, _, 7, _}},         {0x07, {8, _, _, _, 9, _, _, 8, _}},
    {0x08, {0, _, 0, 0, 0, _, _, 0, 0}},         {0x0A, {3, 4, _, 3, 4, _, _, 1, 2}},
    {0x0B, {6, _, _, _, 7, _, _, 2, _}},         {0x10, {10, 8, 4, 7, 11, 4, 4, 13, 6}},
    {0x12, {14, 12, _, 10, 15, _, _, 14, 10}},   {0x13, {17, _, _, _, 18, _, _, 15, _}},
    {0x14, {12, 10, 5, 8, 13, 5, 5, 16, 7}},     {0x16, {15, 13, _, 11, 16, _, _, 17, _}},
    {0x17, {18, _, _, _, 19, _, _, 18, _}},      {0x18, {9, 7, 3, 6, 10, 3, 3, 10, 1}},
    {0x1A, {13, 11, _, 9, 14, _, _, 11, 3}},     {0x1B, {16, _, _, _, 17, _, _, 12, _}},
    {0x30, {19, 14, _, _, 20, 6, 9, 19, 8}},     {0x34, {20, 15, _, _, 21, 7, _, 20, _}},
    {0x40, {_, 2, _, _, 2, _, _, 9, _}},         {0x42, {_, 16, _, _, 22, _, _, _, _}},
    {0x43, {_, _, _, _, 23, _, _, _, _}},        {0x48, {_, 19, 6, _, 26, _, 6, 22, _}},
    {0x4A, {_, _, _, _, 27, _, _, _, _}},        {0x50, {11, 9, _, _, 12, _, 8, 21, _}},
    {0x52, {_, 17, _, _, 24, _, _, _, _}},       {0x53, {_, _, _, _, 25, _, _, _, _}},
    {0x58, {_, 20, 7, _, 28, _, 7, _, _}},       {0x5A, {_, _, _, _, 29, _, _, _, _}},
    {0x70, {_, 18, _, _, 30, _, _, 21, _}},
};
const std::vector<std::vector<std::string>> kColumns = {{"BRUSK"}, {"ULVO"},          {"YPT"},
                                                        {"QZR"},   {"OSTRA", "DRAVIK"}, {"QJ"},
                                                        {"VXL", "MIRREN"}, {"Vantor"}, {"PELLAM"}};
// The columns whose brands take a code outside their table as model 0: ULVO, QJ, VXL/MIRREN.
bool OutsideIsModelZero(size_t col) {
    return col == 1 || col == 5 || col == 6;
}

TEST(LadModelIdent, EveryRowOfTheBrandTable) {
    for (const Row& row : kTable)
        for (size_t col = 0; col < kColumns.size(); ++col)
            for (const std::string& brand : kColumns[col]) {
                int nIndex = 77;
                // The document's model code equal to the relay's: it fits whenever the code is known.
                const ModelIdentResult r = IdentifyLadModel(brand, row.code, row.code, nIndex);
                if (row.index[col] >= 0 || OutsideIsModelZero(col)) {
                    EXPECT_EQ(nIndex, row.index[col] >= 0 ? row.index[col] : 0) << brand << " " << row.code;
                    EXPECT_TRUE(r.bInstall);
                    EXPECT_EQ(r.nResult, kModelFits) << brand << " " << row.code;
                } else {
                    // The index stays as it was; the model bits decide, and a relay of the document's own
                    // code runs its program.
                    EXPECT_EQ(nIndex, 77) << brand << " " << row.code << ": the index as it was";
                    EXPECT_TRUE(r.bInstall);
                    EXPECT_EQ(r.nResult, kModelFits) << brand << " " << row.code;
                }
            }
}

TEST(LadModelIdent, CodesOutsideTheTablesAndBrandsWithoutOne) {
    int nIndex = 5;
    EXPECT_EQ(IdentifyLadModel("QJ", 0x30, 0x30, nIndex).nResult, kModelFits);
    EXPECT_EQ(nIndex, 6);
    // A code QJ has not is model 0; 0x31 carries bit 0x01, which the document's 0x30 lacks.
    EXPECT_EQ(IdentifyLadModel("QJ", 0x31, 0x30, nIndex).nResult, kModelMismatch);
    EXPECT_EQ(nIndex, 0);
    // A relay of code 0x08 (model 0 of these brands) runs a program of model 0.
    for (const char* brand : {"ULVO", "QJ", "VXL", "MIRREN"}) {
        nIndex = 5;
        const ModelIdentResult r = IdentifyLadModel(brand, 0x08, 0x08, nIndex);
        EXPECT_EQ(r.nResult, kModelFits) << brand;
        EXPECT_TRUE(r.bInstall) << brand;
        EXPECT_EQ(nIndex, 0) << brand;
    }
    // Under BRUSK a code outside its table leaves the index, and the model bits decide: 0x42 runs a program of
    // 0x02 (0x40 is not compared), 0x52 one of 0x12; 0x43 carries bit 0x01, which 0x02 lacks, and 0x42 lacks
    // the PWM bit 0x04 of a document of 0x06.
    struct Outside {
        unsigned relay, doc;
        int result;
    };
    for (const Outside& c : {Outside{0x42, 0x02, kModelFits}, Outside{0x52, 0x12, kModelFits},
                             Outside{0x43, 0x02, kModelMismatch}, Outside{0x42, 0x06, kModelMismatch}}) {
        nIndex = 6;
        const ModelIdentResult r = IdentifyLadModel("BRUSK", c.relay, c.doc, nIndex);
        EXPECT_EQ(r.nResult, c.result) << std::hex << c.relay << " " << c.doc;
        EXPECT_TRUE(r.bInstall);
        EXPECT_EQ(nIndex, 6);
    }
    IdentifyLadModel("Vantor", 0x50, 0x50, nIndex);
    EXPECT_EQ(nIndex, 21);
    IdentifyLadModel("Vantor", 0x70, 0x70, nIndex);
    EXPECT_EQ(nIndex, 21);
    nIndex = 3;
    EXPECT_EQ(IdentifyLadModel("OSTRASP", 0x04, 0x04, nIndex).nResult, kModelUnknownCode);
    EXPECT_EQ(nIndex, 3);
    EXPECT_EQ(IdentifyLadModel("OSTRASP", 0x10, 0x10, nIndex).nResult, kModelFits);
    EXPECT_EQ(nIndex, 1);
    EXPECT_EQ(IdentifyLadModel("OSTRASP", 0x00, 0x00, nIndex).nResult, kModelFits);
    EXPECT_EQ(nIndex, 0);
    // The brand text is compared with the brand words exactly, letter case included: "OSTRA" takes OSTRA's
    // table, "ostra" is none of the words, so no table maps the code and the index stays as it was.
    int nUpper = 4;
    const ModelIdentResult upper = IdentifyLadModel("OSTRA", 0x10, 0x10, nUpper);
    EXPECT_NE(nUpper, 4) << "OSTRA's table gave the index";
    nIndex = 4;
    const ModelIdentResult r = IdentifyLadModel("ostra", 0x10, 0x10, nIndex);
    EXPECT_EQ(nIndex, 4) << "no table for the text \"ostra\"";
    EXPECT_EQ(r.bInstall, upper.bInstall);
    EXPECT_EQ(r.nResult, upper.nResult);
}

TEST(LadModelIdent, CompatibilityBits) {
    struct Case {
        unsigned relay, doc;
        int result;
    };
    const Case cases[] = {
        {0x10, 0x14, kModelMismatch}, // the document's PWM the relay lacks
        {0x14, 0x10, kModelFits},
        {0x13, 0x12, kModelMismatch}, // bit 0x01 on the relay only
        {0x12, 0x13, kModelFits},     // the reverse
        {0x1A, 0x12, kModelMismatch}, // bit 0x08 on the relay only
        {0x02, 0x12, kModelMismatch}, // the document's 0x10 the relay lacks
        {0x50, 0x70, kModelMismatch}, // the document's 0x20 the relay lacks
        {0x70, 0x50, kModelFits},
        {0x42, 0x02, kModelFits}, // 0x40 is not compared
    };
    for (const Case& c : cases) {
        int nIndex = 0;
        EXPECT_EQ(IdentifyLadModel("OSTRA", c.relay, c.doc, nIndex).nResult, c.result)
            << std::hex << c.relay << " " << c.doc;
    }
}

} // namespace
} // namespace lad::test
