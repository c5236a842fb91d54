// The brand tables: row lengths, the model code of an index, the mapping of a stored model index of one brand
// to the model index of a build of another, and the code-to-index tables with the compatibility bits, as
// tables of cases.
#include "common/app/Brands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(Brands, RowLengths) {
    const std::map<std::string, size_t> expected = {
        {"ULVO", 21}, {"BRUSK", 21},  {"YPT", 8}, {"OSTRASP", 2}, {"OSTRA", 31},  {"DRAVIK", 31},
        {"VXL", 10},  {"MIRREN", 10}, {"QJ", 8},  {"Vantor", 23}, {"PELLAM", 11}, {"QZR", 12},
    };
    ASSERT_EQ(ModelCodeRows().size(), expected.size());
    for (const BrandModelRow& row : ModelCodeRows())
        EXPECT_EQ(row.codes.size(), expected.at(std::string(row.word))) << row.word;
    // Model index 0 is code 08 for every brand but "OSTRASP".
    for (const BrandModelRow& row : ModelCodeRows())
        EXPECT_EQ(row.codes[0], row.word == "OSTRASP" ? 0x00 : 0x08) << row.word;
}

TEST(Brands, ModelCodeOfIndex) {
    struct Case {
        const char* brand;
        unsigned index;
        int code;
        bool lad;
    };
    const Case cases[] = {
        {"DRAVIK", 3, 0x04, false},  {"DRAVIK", 31, 0x00, false}, {"DRAVIK", 30, 0x70, false},
        {"OSTRASP", 0, 0x00, false}, {"OSTRASP", 1, 0x10, false}, {"OSTRASP", 2, 0x00, false},
        {"Vantor", 21, 0x70, false}, {"PELLAM", 10, 0x12, false}, {"QZR", 11, 0x16, false},
        {"dravik", 3, 0x00, false}, // brand words compare exactly, case included
        {"NOBRAND", 0, 0x00, false}, {"VXL", 9, 0x30, false},     {"VXL", 9, 0x00, true},
        {"MIRREN", 9, 0x30, true},   {"ULVO", 18, 0x70, true},
        {"DRAVIK", 3, 0x04, true},   {"dravik", 3, 0x00, true}, // QuarnLAD's row by its exact word
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelCodeFor(c.brand, c.index, c.lad), c.code)
            << c.brand << " " << c.index << " lad " << c.lad;
}

TEST(Brands, MapStoredIndexOfOneBrandToAnother) {
    struct Case {
        const char* file;
        int stored;
        const char* build;
        int index;
    };
    const Case cases[] = {
        // A project of the build's own brand keeps its index.
        {"DRAVIK", 3, "DRAVIK", 3},
        {"DRAVIK", 29, "DRAVIK", 29},
        // Model 30 (code 70), the last of the list File New offers, comes back as itself too.
        {"DRAVIK", 30, "DRAVIK", 30},
        // A ULVO project of model 2 (code 40): BRUSK has no such model, OSTRA has it at 2.
        {"ULVO", 2, "BRUSK", -1},
        {"ULVO", 2, "OSTRA", 2},
        // A BRUSK project of model 6 (code 0B) in a QZR build: not found gives model 0 there.
        {"BRUSK", 6, "QZR", 0},
        // A header whose brand word the program does not know is read through the OSTRA row.
        {"Zeph", 3, "OSTRA", 3},
        {"", 12, "DRAVIK", 12},
        // A MIRREN build opening a ULVO project of model 3 (code 04) uses the VXL row: index 2.
        {"ULVO", 3, "MIRREN", 2},
        // YPT projects store positions of the OSTRA row; only the YPT models' positions have a code.
        {"YPT", 10, "YPT", 3},
        {"YPT", 28, "YPT", 7},
        {"YPT", 2, "YPT", 1}, // position 2 gives code 00, which is YPT model 1
        {"YPT", 26, "OSTRA", 26},
        // Vantor: code 50 opens as model 21, as does code 70.
        {"ULVO", 9, "Vantor", 21},
        {"ULVO", 18, "Vantor", 21},
        // REZIRIZ finds codes in the PELLAM row, 0 when not found; OSTRASP and PELLAM give 0 always.
        {"PELLAM", 10, "REZIRIZ", 10},
        {"OSTRA", 2, "REZIRIZ", 0},
        {"OSTRA", 12, "OSTRASP", 0},
        {"OSTRA", 5, "PELLAM", 0},
        // An index beyond the file's row, or negative, gives code 00.
        {"QJ", 8, "DRAVIK", 1},
        {"QJ", -5, "DRAVIK", 1},
        {"OSTRA", 1000000, "QJ", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapModelIndexFor(c.file, c.stored, c.build), c.index)
            << c.file << " " << c.stored << " in " << c.build;
}

// Every model of a DRAVIK build's own list maps back to its own index, so whatever File New offers opens
// again; an index beyond the list gives code 00, which is model 1.
TEST(Brands, DravikProjectsOfEveryModelKeepTheirIndex) {
    const BrandModelRow* dravik = nullptr;
    for (const BrandModelRow& row : ModelCodeRows())
        if (row.word == "DRAVIK")
            dravik = &row;
    ASSERT_NE(dravik, nullptr);
    for (int i = 0; i < (int)dravik->codes.size(); ++i)
        EXPECT_EQ(MapModelIndexFor("DRAVIK", i, "DRAVIK"), i) << "model " << i;
    EXPECT_EQ(ModelIndexForCode("DRAVIK", 0x70), 30);
    EXPECT_EQ(ModelIndexForCode("DRAVIK", 0x01), -1); // a code of no model
    EXPECT_EQ(MapModelIndexFor("DRAVIK", 31, "DRAVIK"), 1);
}

TEST(Brands, FileTableOfYptCountsOstraPositions) {
    const int positions[] = {0, 1, 3, 10, 11, 13, 26, 28};
    const int codes[] = {0x08, 0x00, 0x04, 0x18, 0x10, 0x14, 0x48, 0x58};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(FileModelCode("YPT", positions[i]), codes[i]);
    EXPECT_EQ(FileModelCode("YPT", 2), 0x00);
    EXPECT_EQ(FileModelCode("YPT", 31), 0x00);
}

TEST(Brands, HeaderBrandWord) {
    EXPECT_EQ(HeaderBrandWord("DRAVIK Ver:3.6"), CString("DRAVIK"));
    EXPECT_EQ(HeaderBrandWord("Ulvo Ver:0.1"), CString("Ulvo"));
    EXPECT_EQ(HeaderBrandWord("NoBlank"), CString(""));
}

// The code-to-index tables as the relay identification's columns give them, and the codes they lack.
TEST(Brands, CodeIndexTables) {
    struct Case {
        CodeIndexTable table;
        unsigned code;
        int index;
    };
    const Case cases[] = {
        {CodeIndexTable::Brusk, 0x00, 1},
        {CodeIndexTable::Brusk, 0x50, 11},
        {CodeIndexTable::Ulvo, 0x70, 18},
        {CodeIndexTable::Ulvo, 0x08, -1},
        {CodeIndexTable::Ypt, 0x58, 7},
        {CodeIndexTable::OstraSp, 0x10, 1},
        {CodeIndexTable::OstraSp, 0x04, -1},
        {CodeIndexTable::Ostra, 0x5A, 29},
        {CodeIndexTable::Qj, 0x30, 6},
        {CodeIndexTable::Qj, 0x31, -1},
        {CodeIndexTable::Vxl, 0x30, 9},
        {CodeIndexTable::Vxl, 0x08, -1},
        {CodeIndexTable::Vantor, 0x50, 21},
        {CodeIndexTable::Vantor, 0x70, 21},
        {CodeIndexTable::Pellam, 0x12, 10},
        {CodeIndexTable::Qzr, 0x1A, 9},
        {CodeIndexTable::Qzr, 0x30, -1},
        {CodeIndexTable::Ostra, 0x148, 26}, // the low 8 bits are the code
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelIndexInTable(c.table, c.code), c.index) << (int)c.table << " " << std::hex << c.code;
}

// Apart from the two identification exceptions, each code-to-index table inverts its brand's model code row.
TEST(Brands, CodeIndexTablesInvertTheModelCodeRows) {
    struct Pair {
        const char* word;
        CodeIndexTable table;
    };
    const Pair pairs[] = {
        {"BRUSK", CodeIndexTable::Brusk},   {"ULVO", CodeIndexTable::Ulvo},
        {"YPT", CodeIndexTable::Ypt},       {"OSTRASP", CodeIndexTable::OstraSp},
        {"DRAVIK", CodeIndexTable::Ostra},  {"QJ", CodeIndexTable::Qj},
        {"MIRREN", CodeIndexTable::Vxl},    {"Vantor", CodeIndexTable::Vantor},
        {"PELLAM", CodeIndexTable::Pellam}, {"QZR", CodeIndexTable::Qzr},
    };
    for (const Pair& p : pairs) {
        for (const BrandModelRow& row : ModelCodeRows()) {
            if (row.word != p.word)
                continue;
            for (size_t i = 0; i < row.codes.size(); ++i) {
                const bool lacksCode08 =
                    row.codes[i] == 0x08 && (p.table == CodeIndexTable::Ulvo ||
                                             p.table == CodeIndexTable::Qj || p.table == CodeIndexTable::Vxl);
                EXPECT_EQ(ModelIndexInTable(p.table, row.codes[i]), lacksCode08 ? -1 : (int)i)
                    << p.word << " model " << i;
            }
        }
    }
}

TEST(Brands, CompatibilityComparesFiveBits) {
    struct Case {
        unsigned c, d;
        bool fits;
    };
    const Case cases[] = {
        {0x48, 0x48, true},  {0x01, 0x00, false}, {0x00, 0x01, true},  {0x00, 0x04, false},
        {0x04, 0x00, true},  {0x08, 0x00, false}, {0x00, 0x10, false}, {0x10, 0x00, true},
        {0x00, 0x20, false}, {0x20, 0x00, true},  {0x02, 0x00, true},  {0xC0, 0x00, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelCodesCompatible(c.c, c.d), c.fits) << std::hex << c.c << " " << c.d;
}

// Brand words are compared exactly, case included, and nothing looser (IsBrand). The model tables follow it:
// a build whose text is "Dravik" has no row of the model code table (code 00) and no row of the index table
// (index 0 for every code); "VANTOR" is not "Vantor", whose code 50 gives its model 21.
TEST(Brands, BrandWordsCompareExactly) {
    const struct {
        const char* text;
        const char* word;
        bool same;
    } rows[] = {
        {"DRAVIK", "Dravik", false}, {"Pellam", "PELLAM", false},
        {"VANTOR", "Vantor", false}, {"qzr", "QZR", false},
        {"DRAVIK", "DRAVIK", true},  {"DRAVIK ", "DRAVIK", false},
        {"OSTRASP", "OSTRA", false}, {"OSTRA", "OSTRASP", false},
        {"", "QZR", false},          {"", "", true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(IsBrand(std::string_view(r.text), r.word), r.same) << r.text << " / " << r.word;
    EXPECT_EQ(ModelCodeFor("DRAVIK", 26), 0x48);
    EXPECT_EQ(ModelCodeFor("Dravik", 26), 0x00);
    EXPECT_EQ(ModelIndexForCode("DRAVIK", 0x48), 26);
    EXPECT_EQ(ModelIndexForCode("dravik", 0x48), 0);
    EXPECT_EQ(ModelIndexForCode("Vantor", 0x50), 21);
    EXPECT_EQ(ModelIndexForCode("VANTOR", 0x50), 0);
}
