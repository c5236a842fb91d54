#include "lad/link/image/LadCompare.h"

#include "lad/link/image/LadImage.h"
#include "lad/link/image/LadImageOld.h"

#include "common/HexDigits.h"

#include <cstring>

namespace lad::image {

namespace {

// A coil's parameter table by its letters, and the last entry byte compared (from byte 1).
struct CoilTable {
    const char* letters; // two letters (bytes 0-1 of the coil cell) or one (byte 1)
    LadTable table;
    int nLastByte;
};

const CoilTable kCoilTables[] = {
    {"AS", LadTable::AS, 11}, {"MD", LadTable::MD, 11}, {"MX", LadTable::MX, 17}, {"PI", LadTable::PI, 21},
    {"AR", LadTable::AR, 28}, {"DR", LadTable::DR, 3},  {"MU", LadTable::MU, 9},  {"S", LadTable::Shift, 5},
    {"T", LadTable::T, 9},    {"C", LadTable::C, 9},    {"G", LadTable::G, 9},    {"R", LadTable::R, 9},
    {"H", LadTable::H, 9},    {"P", LadTable::P, 0},    {"L", LadTable::L, 9},
};

const CoilTable* CoilTableOf(const char* cell) {
    for (const CoilTable& t : kCoilTables) {
        const bool two = t.letters[1] != 0;
        if (two ? (cell[0] == t.letters[0] && cell[1] == t.letters[1]) : cell[1] == t.letters[0])
            return &t;
    }
    return nullptr;
}

// Whether entry n's carried bytes differ; false for a number outside the table.
bool ParameterDiffers(const CLadProgram& project, const CLadProgram& copy, const char* coil) {
    const CoilTable* t = CoilTableOf(coil);
    if (t == nullptr)
        return false;
    const int hi = HexDigitValue(coil[2]), lo = HexDigitValue(coil[3]);
    if (hi < 0 || lo < 0)
        return false;
    const int n = t->table == LadTable::Shift ? 1 : hi * 16 + lo;
    const BYTE* a = EntryBytes(project, t->table, n);
    const BYTE* b = EntryBytes(copy, t->table, n);
    if (a == nullptr || b == nullptr)
        return false;
    if (t->table == LadTable::P) {
        // Which bytes a PWM record carries follows its mode (mode 1 the eight patterns and three contacts,
        // mode 2 the rate and the pulse count), and a Read leaves the block's number in byte 56: the two
        // entries differ when the records a Write sends for them differ.
        const ImageTarget target;
        return CLadImageWriter(project, target).BuildEntry(LadTable::P, n).bytes !=
               CLadImageWriter(copy, target).BuildEntry(LadTable::P, n).bytes;
    }
    for (int k = 1; k <= t->nLastByte; ++k)
        if (a[k] != b[k])
            return true;
    return false;
}

// The view row that shows grid line k: the k-th row (from 0) whose flag is not 1; k itself beyond the rows.
int ViewLineOf(const CLadProgram& project, int k) {
    int seen = 0;
    for (int row = 0; row < kDisplayRows; ++row) {
        if (project.m_lineFlags[row] == 1)
            continue;
        if (seen == k)
            return row;
        ++seen;
    }
    return k;
}

} // namespace

CLadProgram MakeCompareCopy(const CLadProgram& project, int nModelCode) {
    CLadProgram copy;
    copy.m_bWideLines = project.m_bWideLines;
    copy.m_bBasicModel = project.m_bBasicModel;
    copy.SetGridGeometry();
    copy.InitBlockTables(nModelCode);
    std::memset(copy.m_cells, ' ', sizeof copy.m_cells);
    std::memset(copy.m_links, 0, sizeof copy.m_links);
    return copy;
}

namespace {

// A cell of the project against the relay's: all its bytes (a contact's first three), or those the older
// image carries.
bool SameCell(const char* a, const char* b, bool bCoil, bool bOlderImage) {
    if (!bOlderImage)
        return std::memcmp(a, b, bCoil ? 4 : 3) == 0;
    if (bCoil && a[0] != b[0])
        return false;
    for (int k : bCoil ? kOlderCoilBytes : kOlderContactBytes)
        if (a[k] != b[k])
            return false;
    return true;
}

} // namespace

std::vector<CompareDiff> CompareWithRelay(const CLadProgram& project, const CLadProgram& copy, bool bOlderImage) {
    std::vector<CompareDiff> diffs;
    const int lineBytes = project.m_nLineBytes;
    const int cells = lineBytes / kCellBytes;
    const int lines = kCellPlaneBytes / lineBytes < project.m_nGridLines ? kCellPlaneBytes / lineBytes
                                                                         : project.m_nGridLines;
    for (int line = 0; line < lines; ++line) {
        const int view = ViewLineOf(project, line);
        for (int c = 0; c < cells; ++c) {
            const int at = line * lineBytes + c * kCellBytes;
            const bool coil = c == cells - 1;
            if (!SameCell(project.m_cells + at, copy.m_cells + at, coil, bOlderImage))
                diffs.push_back({view, c, coil ? kDiffCoil : kDiffContact});
            else if (coil && ParameterDiffers(project, copy, copy.m_cells + at))
                diffs.push_back({view, c, kDiffParameter});
            for (int k = 0; k < kCellBytes; ++k) {
                const char a = project.m_links[at + k], b = copy.m_links[at + k];
                if (a != b && (a == 3 || b == 3)) {
                    diffs.push_back({view, c, kDiffLink});
                    break;
                }
            }
        }
    }
    return diffs;
}

} // namespace lad::image
