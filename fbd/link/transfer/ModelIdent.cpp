#include "fbd/link/transfer/ModelIdent.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace fbd::transfer {

namespace {

using Row = std::pair<unsigned, int>;

struct BrandTable {
    const char* words[2];
    std::initializer_list<Row> rows;
};

// Code -> model index per brand word, in the order the brand words are compared.
const BrandTable kTables[] = {
    {{"BRUSK", nullptr},
     {{0x00, 1}, {0x02, 4},  {0x03, 7},  {0x04, 2},  {0x06, 5},  {0x07, 8},  {0x08, 0},
      {0x0A, 3}, {0x0B, 6},  {0x10, 10}, {0x12, 14}, {0x13, 17}, {0x14, 12}, {0x16, 15},
      {0x17, 18}, {0x18, 9}, {0x1A, 13}, {0x1B, 16}, {0x30, 19}, {0x34, 20}, {0x50, 11}}},
    {{"ULVO", nullptr},
     {{0x00, 1},  {0x02, 5},  {0x04, 3},  {0x06, 6},  {0x0A, 4},  {0x10, 8},  {0x12, 12},
      {0x14, 10}, {0x16, 13}, {0x18, 7},  {0x1A, 11}, {0x30, 14}, {0x34, 15}, {0x40, 2},
      {0x42, 16}, {0x48, 19}, {0x50, 9},  {0x52, 17}, {0x58, 20}, {0x70, 18}}},
    {{"YPT", nullptr}, {{0x00, 1}, {0x04, 2}, {0x08, 0}, {0x10, 4}, {0x14, 5}, {0x18, 3}, {0x48, 6}, {0x58, 7}}},
    {{"OSTRASP", nullptr}, {{0x00, 0}, {0x10, 1}}},
    {{"OSTRA", "DRAVIK"},
     {{0x00, 1},  {0x02, 5},  {0x03, 8},  {0x04, 3},  {0x06, 6},  {0x07, 9},  {0x08, 0},  {0x0A, 4},
      {0x0B, 7},  {0x10, 11}, {0x12, 15}, {0x13, 18}, {0x14, 13}, {0x16, 16}, {0x17, 19}, {0x18, 10},
      {0x1A, 14}, {0x1B, 17}, {0x30, 20}, {0x34, 21}, {0x40, 2},  {0x42, 22}, {0x43, 23}, {0x48, 26},
      {0x4A, 27}, {0x50, 12}, {0x52, 24}, {0x53, 25}, {0x58, 28}, {0x5A, 29}, {0x70, 30}}},
    {{"QJ", nullptr}, {{0x00, 1}, {0x04, 2}, {0x10, 4}, {0x14, 5}, {0x18, 3}, {0x30, 6}, {0x34, 7}}},
    {{"VXL", "MIRREN"},
     {{0x00, 1}, {0x04, 2}, {0x10, 4}, {0x14, 5}, {0x18, 3}, {0x30, 9}, {0x48, 6}, {0x50, 8}, {0x58, 7}}},
    {{"Vantor", nullptr},
     {{0x00, 3},  {0x02, 4},  {0x03, 5},  {0x04, 6},  {0x06, 7},  {0x07, 8},  {0x08, 0},  {0x0A, 1},
      {0x0B, 2},  {0x10, 13}, {0x12, 14}, {0x13, 15}, {0x14, 16}, {0x16, 17}, {0x17, 18}, {0x18, 10},
      {0x1A, 11}, {0x1B, 12}, {0x30, 19}, {0x34, 20}, {0x40, 9},  {0x48, 22}, {0x50, 21}, {0x70, 21}}},
    {{"REZIRIZ", nullptr},
     {{0x00, 4}, {0x02, 9}, {0x04, 5}, {0x08, 0}, {0x0A, 2}, {0x10, 6}, {0x12, 10}, {0x14, 7}, {0x18, 1},
      {0x1A, 3}, {0x30, 8}}},
    {{"QZR", nullptr},
     {{0x00, 1}, {0x02, 4}, {0x04, 2}, {0x06, 5}, {0x08, 0}, {0x0A, 3}, {0x10, 7}, {0x12, 10}, {0x14, 8},
      {0x16, 11}, {0x18, 6}, {0x1A, 9}}},
};

const BrandTable& TableOf(const CString& strBrand) {
    for (const BrandTable& t : kTables)
        for (const char* w : t.words)
            if (w != nullptr && std::strcmp(w, strBrand.GetString()) == 0)
                return t;
    return kTables[6]; // the default table
}

} // namespace

int ModelIndexOfCode(const CString& strBrand, unsigned nCode) {
    for (const Row& r : TableOf(strBrand).rows)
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

int ModelIndexFromCode(const CString& strBrand, unsigned nCode, unsigned nDocCode, int& nLinkedIndex) {
    const int index = ModelIndexOfCode(strBrand, nCode);
    if (index < 0)
        return std::strcmp(strBrand.GetString(), "OSTRASP") == 0 ? kModelUnknownCode : kModelMismatch;
    nLinkedIndex = index;
    return ModelCodesCompatible(nCode & 0xFF, nDocCode & 0xFF) ? kModelFits : kModelMismatch;
}

} // namespace fbd::transfer
