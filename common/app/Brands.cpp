// The brand tables as data, transcribed once: the model code rows, the file table's exceptions, the index
// table's exceptions and the code-to-index tables of the model identification. Every lookup is bounded by its
// row; nothing outside the table is ever read.
#include "common/app/Brands.h"

#include <array>
#include <iterator>
#include <utility>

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

// The code-to-index tables, by CodeIndexTable: (model code, model index) rows. They invert the model code
// rows above, with two differences the relays' identification keeps: "ULVO", "QJ" and "VXL" have no row for
// code 0x08, and "Vantor" finds its model 21 under code 0x50 as well as 0x70.
using CodeIndexRow = std::pair<unsigned, int>;

constexpr CodeIndexRow kBruskIndex[] = {
    {0x00, 1},  {0x02, 4}, {0x03, 7},  {0x04, 2},  {0x06, 5},  {0x07, 8},  {0x08, 0},
    {0x0A, 3},  {0x0B, 6}, {0x10, 10}, {0x12, 14}, {0x13, 17}, {0x14, 12}, {0x16, 15},
    {0x17, 18}, {0x18, 9}, {0x1A, 13}, {0x1B, 16}, {0x30, 19}, {0x34, 20}, {0x50, 11}};
constexpr CodeIndexRow kUlvoIndex[] = {{0x00, 1},  {0x02, 5},  {0x04, 3},  {0x06, 6},  {0x0A, 4},
                                       {0x10, 8},  {0x12, 12}, {0x14, 10}, {0x16, 13}, {0x18, 7},
                                       {0x1A, 11}, {0x30, 14}, {0x34, 15}, {0x40, 2},  {0x42, 16},
                                       {0x48, 19}, {0x50, 9},  {0x52, 17}, {0x58, 20}, {0x70, 18}};
constexpr CodeIndexRow kYptIndex[] = {{0x00, 1}, {0x04, 2}, {0x08, 0}, {0x10, 4},
                                      {0x14, 5}, {0x18, 3}, {0x48, 6}, {0x58, 7}};
constexpr CodeIndexRow kOstraSpIndex[] = {{0x00, 0}, {0x10, 1}};
constexpr CodeIndexRow kOstraIndex[] = {
    {0x00, 1},  {0x02, 5},  {0x03, 8},  {0x04, 3},  {0x06, 6},  {0x07, 9},  {0x08, 0},  {0x0A, 4},
    {0x0B, 7},  {0x10, 11}, {0x12, 15}, {0x13, 18}, {0x14, 13}, {0x16, 16}, {0x17, 19}, {0x18, 10},
    {0x1A, 14}, {0x1B, 17}, {0x30, 20}, {0x34, 21}, {0x40, 2},  {0x42, 22}, {0x43, 23}, {0x48, 26},
    {0x4A, 27}, {0x50, 12}, {0x52, 24}, {0x53, 25}, {0x58, 28}, {0x5A, 29}, {0x70, 30}};
constexpr CodeIndexRow kQjIndex[] = {{0x00, 1}, {0x04, 2}, {0x10, 4}, {0x14, 5},
                                     {0x18, 3}, {0x30, 6}, {0x34, 7}};
constexpr CodeIndexRow kVxlIndex[] = {{0x00, 1}, {0x04, 2}, {0x10, 4}, {0x14, 5}, {0x18, 3},
                                      {0x30, 9}, {0x48, 6}, {0x50, 8}, {0x58, 7}};
constexpr CodeIndexRow kVantorIndex[] = {
    {0x00, 3},  {0x02, 4},  {0x03, 5},  {0x04, 6},  {0x06, 7},  {0x07, 8},  {0x08, 0},  {0x0A, 1},
    {0x0B, 2},  {0x10, 13}, {0x12, 14}, {0x13, 15}, {0x14, 16}, {0x16, 17}, {0x17, 18}, {0x18, 10},
    {0x1A, 11}, {0x1B, 12}, {0x30, 19}, {0x34, 20}, {0x40, 9},  {0x48, 22}, {0x50, 21}, {0x70, 21}};
constexpr CodeIndexRow kPellamIndex[] = {{0x00, 4},  {0x02, 9}, {0x04, 5}, {0x08, 0}, {0x0A, 2}, {0x10, 6},
                                         {0x12, 10}, {0x14, 7}, {0x18, 1}, {0x1A, 3}, {0x30, 8}};
constexpr CodeIndexRow kQzrIndex[] = {{0x00, 1}, {0x02, 4},  {0x04, 2}, {0x06, 5},  {0x08, 0}, {0x0A, 3},
                                      {0x10, 7}, {0x12, 10}, {0x14, 8}, {0x16, 11}, {0x18, 6}, {0x1A, 9}};

// In the order of CodeIndexTable.
constexpr std::span<const CodeIndexRow> kCodeIndexTables[] = {
    kBruskIndex, kUlvoIndex, kYptIndex,    kOstraSpIndex, kOstraIndex,
    kQjIndex,    kVxlIndex,  kVantorIndex, kPellamIndex,  kQzrIndex,
};
static_assert(std::size(kCodeIndexTables) == (size_t)CodeIndexTable::Qzr + 1);

const BrandModelRow* FindRow(std::span<const BrandModelRow> rows, std::string_view word) {
    for (const BrandModelRow& row : rows)
        if (IsBrand(word, row.word))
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

// A file's brand word is the text of its header, which names its row exactly, letter case included: the
// header "Ulvo Ver:0.1" of the older Ulvo projects is no "ULVO" header and reads through the OSTRA row, as
// every word without a row of its own does.
BYTE FileModelCode(std::string_view fileBrand, int nStoredIndex) {
    const BrandModelRow* row = nullptr;
    for (const BrandModelRow& r : kFileRows) {
        if (r.word == fileBrand) {
            row = &r;
            break;
        }
    }
    return CodeAt(row ? row->codes : std::span<const BYTE>(kOstra), nStoredIndex);
}

int ModelIndexForCode(std::string_view buildBrand, BYTE code) {
    // "Vantor" has no model of code 0x50 of its own; such projects open as its model 21.
    if (IsBrand(buildBrand, "Vantor") && code == 0x50)
        return 21;
    for (const IndexRow& row : kIndexRows) {
        if (!IsBrand(buildBrand, row.word))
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

int ModelIndexInTable(CodeIndexTable table, unsigned nCode) {
    const size_t n = (size_t)table;
    if (n >= std::size(kCodeIndexTables))
        return -1;
    for (const CodeIndexRow& r : kCodeIndexTables[n])
        if (r.first == (nCode & 0xFF))
            return r.second;
    return -1;
}

bool ModelCodesCompatible(unsigned c, unsigned d) {
    if ((c & 0x01) && !(d & 0x01))
        return false;
    if ((d & 0x04) && !(c & 0x04))
        return false;
    if ((c & 0x08) && !(d & 0x08))
        return false;
    if ((d & 0x10) && !(c & 0x10))
        return false;
    if ((d & 0x20) && !(c & 0x20))
        return false;
    return true;
}
