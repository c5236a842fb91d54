// The brand tables as data, transcribed once: the model code rows, the file table's exceptions and the index
// table's exceptions. Every lookup is bounded by its row; nothing outside the table is ever read.
#include "fbd/app/Brands.h"

#include <array>

namespace fbd {

namespace {

constexpr BYTE kUlvo[] = {0x08, 0x00, 0x40, 0x04, 0x0A, 0x02, 0x06, 0x18, 0x10, 0x50, 0x14,
                          0x1A, 0x12, 0x16, 0x30, 0x34, 0x42, 0x52, 0x70, 0x48, 0x58};
constexpr BYTE kBrusk[] = {0x08, 0x00, 0x04, 0x0A, 0x02, 0x06, 0x0B, 0x03, 0x07, 0x18, 0x10,
                           0x50, 0x14, 0x1A, 0x12, 0x16, 0x1B, 0x13, 0x17, 0x30, 0x34};
constexpr BYTE kYpt[] = {0x08, 0x00, 0x04, 0x18, 0x10, 0x14, 0x48, 0x58};
constexpr BYTE kOstraSp[] = {0x00, 0x10};
constexpr BYTE kOstra[] = {0x08, 0x00, 0x40, 0x04, 0x0A, 0x02, 0x06, 0x0B, 0x03, 0x07, 0x18,
                           0x10, 0x50, 0x14, 0x1A, 0x12, 0x16, 0x1B, 0x13, 0x17, 0x30, 0x34,
                           0x42, 0x43, 0x52, 0x53, 0x48, 0x4A, 0x58, 0x5A, 0x70};
constexpr BYTE kVxl[] = {0x08, 0x00, 0x04, 0x18, 0x10, 0x14, 0x48, 0x58, 0x50, 0x30};
constexpr BYTE kQj[] = {0x08, 0x00, 0x04, 0x18, 0x10, 0x14, 0x30, 0x34};
constexpr BYTE kVantor[] = {0x08, 0x0A, 0x0B, 0x00, 0x02, 0x03, 0x04, 0x06, 0x07, 0x40, 0x18, 0x1A,
                            0x1B, 0x10, 0x12, 0x13, 0x14, 0x16, 0x17, 0x30, 0x34, 0x70, 0x48};
constexpr BYTE kPellam[] = {0x08, 0x18, 0x0A, 0x1A, 0x00, 0x04, 0x10, 0x14, 0x30, 0x02, 0x12};
constexpr BYTE kQzr[] = {0x08, 0x00, 0x04, 0x0A, 0x02, 0x06, 0x18, 0x10, 0x14, 0x1A, 0x12, 0x16};

// A "YPT" project stores positions of the "OSTRA" row; only the positions of the eight YPT models have a
// code.
constexpr BYTE kYptFile[] = {0x08, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18,
                             0x10, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0x00, 0x00, 0x00, 0x00, 0x48, 0x00, 0x58, 0x00, 0x00};
static_assert(sizeof(kYptFile) == sizeof(kOstra));

constexpr BrandModelRow kModelCodeRows[] = {
    {"ULVO", kUlvo},   {"BRUSK", kBrusk},   {"YPT", kYpt},       {"OSTRASP", kOstraSp},
    {"OSTRA", kOstra}, {"DRAVIK", kOstra},  {"VXL", kVxl},       {"MIRREN", kVxl},
    {"QJ", kQj},       {"Vantor", kVantor}, {"PELLAM", kPellam}, {"QZR", kQzr},
};

constexpr BrandModelRow kLadModelCodeRows[] = {
    {"ULVO", kUlvo},     {"BRUSK", kBrusk},   {"YPT", kYpt},    {"OSTRASP", kOstraSp},
    {"OSTRA", kOstra},   {"DRAVIK", kOstra},  {"MIRREN", kVxl}, {"QJ", kQj},
    {"Vantor", kVantor}, {"PELLAM", kPellam}, {"QZR", kQzr},
};

// The file table: rows of the model code table, "YPT" by the positions of "OSTRA"; "OSTRASP", "OSTRA",
// "REZIRIZ" and every word without a row here use the "OSTRA" row.
constexpr BrandModelRow kFileRows[] = {
    {"ULVO", kUlvo},  {"BRUSK", kBrusk}, {"YPT", kYptFile},   {"DRAVIK", kOstra},  {"VXL", kVxl},
    {"MIRREN", kVxl}, {"QJ", kQj},       {"Vantor", kVantor}, {"PELLAM", kPellam}, {"QZR", kQzr},
};

struct IndexRow {
    std::string_view word;
    std::span<const BYTE> codes;
    int nNotFound; // the answer for a code the row does not hold
};

// The index table. "OSTRASP", "PELLAM" and every word without a row give index 0 for every code. A "DRAVIK"
// build finds every code of its model list, the last one (0x70, model 30) included: File New offers that
// model, so a project made for it must open again.
constexpr IndexRow kIndexRows[] = {
    {"OSTRA", kOstra, -1},   {"YPT", kYpt, -1},       {"ULVO", kUlvo, -1},    {"BRUSK", kBrusk, -1},
    {"VXL", kVxl, -1},       {"MIRREN", kVxl, -1},    {"DRAVIK", kOstra, -1}, {"QJ", kQj, -1},
    {"Vantor", kVantor, -1}, {"REZIRIZ", kPellam, 0}, {"QZR", kQzr, 0},
};

const BrandModelRow* FindRow(std::span<const BrandModelRow> rows, std::string_view word) {
    for (const BrandModelRow& row : rows)
        if (row.word == word)
            return &row;
    return nullptr;
}

BYTE CodeAt(std::span<const BYTE> codes, long long nIndex) {
    if (nIndex < 0 || nIndex >= (long long)codes.size())
        return 0x00;
    return codes[(size_t)nIndex];
}

} // namespace

std::span<const BrandModelRow> ModelCodeRows() {
    return kModelCodeRows;
}

std::span<const BrandModelRow> LadModelCodeRows() {
    return kLadModelCodeRows;
}

BYTE ModelCodeFor(std::string_view brand, unsigned nIndex, bool bLad) {
    const BrandModelRow* row = FindRow(bLad ? LadModelCodeRows() : ModelCodeRows(), brand);
    return row ? CodeAt(row->codes, nIndex) : 0x00;
}

BYTE FileModelCode(std::string_view fileBrand, int nStoredIndex) {
    const BrandModelRow* row = FindRow(kFileRows, fileBrand);
    return CodeAt(row ? row->codes : std::span<const BYTE>(kOstra), nStoredIndex);
}

int ModelIndexForCode(std::string_view buildBrand, BYTE code) {
    // "Vantor" has no model of code 0x50 of its own; such projects open as its model 21.
    if (buildBrand == "Vantor" && code == 0x50)
        return 21;
    for (const IndexRow& row : kIndexRows) {
        if (row.word != buildBrand)
            continue;
        for (size_t i = 0; i < row.codes.size(); ++i)
            if (row.codes[i] == code)
                return (int)i;
        return row.nNotFound;
    }
    return 0;
}

int MapModelIndexFor(std::string_view fileBrand, int nStoredIndex, std::string_view buildBrand) {
    return ModelIndexForCode(buildBrand, FileModelCode(fileBrand, nStoredIndex));
}

CString HeaderBrandWord(const CString& strHeader) {
    int nBlank = strHeader.Find(' ');
    return nBlank < 0 ? CString() : strHeader.Left(nBlank);
}

} // namespace fbd
