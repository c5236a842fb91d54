// The used-operand rows and the cell counters of the ladder program.
#include "lad/program/Usage.h"

#include "lad/program/OperandText.h"

#include "common/HexDigits.h"

namespace lad {

namespace {

// Marks position n + 1 of a row when n + 2 fits the row's length (and n is below nBelow).
void Mark(LadUsage& usage, UsageRow row, int n, int nBelow = 1000) {
    if (n < 0 || n >= nBelow || n + 2 > kUsageRowLength[row])
        return;
    usage.rows[row].SetAt(n + 1, '*');
}

// The rows of the single-letter families and the bound below which their numbers are marked.
struct FamilyRow {
    char letter;
    UsageRow row;
    int nBelow;
};
constexpr FamilyRow kFamilyRows[] = {{'I', kUsedI, 1000}, {'Z', kUsedZ, 1000}, {'X', kUsedX, 1000},
                                     {'Q', kUsedQ, 9},    {'Y', kUsedY, 1000}, {'M', kUsedM, 16},
                                     {'C', kUsedC, 16},   {'R', kUsedR, 16},   {'G', kUsedG, 16},
                                     {'H', kUsedH, 16},   {'L', kUsedL, 1000}};

char Upper(char c) {
    return (char)(c >= 'a' && c <= 'z' ? c - 32 : c);
}

} // namespace

LadUsage::LadUsage() {
    for (int i = 0; i < kUsageRows; ++i)
        rows[i] = CString(' ', kUsageRowLength[i]);
}

void MarkCellUsage(const CLadProgram& program, int pos, LadUsage& usage) {
    if (pos < 0 || pos + 2 >= kCellPlaneBytes)
        return;
    const char* cells = program.m_cells;
    const char b = Upper(ByteBeforeLetter(program, pos));
    const char c = Upper(cells[pos]);
    // A digit that is no hex digit names no number (as for the cell's comment): "M1 " is no M15.
    const int hi = HexDigitValue(cells[pos + 1]);
    const int lo = HexDigitValue(cells[pos + 2]);
    const int n = hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
    // The two-letter blocks share their second letter with a family of their own.
    if ((b == 'A' || b == 'D') && c == 'R')
        return;
    if ((b == 'P' && c == 'I') || (b == 'M' && (c == 'X' || c == 'D')))
        return;
    switch (c) {
    case 'T':
        Mark(usage, kUsedT, n, 16);
        // A pulse timer coil (function 'P') uses the next timer too.
        if (ByteBeforeLetter(program, pos) == 'P' && n >= 0 && n + 1 < 16)
            Mark(usage, kUsedT, n + 1);
        return;
    case 'P':
        if (n < 2 && n >= 0)
            usage.rows[kUsedQ].SetAt(kUsedPwmPos, '*');
        return;
    case 'D':
        ++usage.nDCount;
        return;
    default:
        break;
    }
    for (const FamilyRow& f : kFamilyRows) {
        if (f.letter != c)
            continue;
        Mark(usage, f.row, n, f.nBelow);
        // Only H numbers 1-31 are blocks.
        if (c == 'H' && n >= 1 && n <= kHmiBlocks)
            usage.hNamed[n] = 1;
        return;
    }
}

void RefreshUsageStrings(const CLadProgram& program, LadUsage& usage) {
    usage = LadUsage();
    const int cellsPerLine = program.CellsPerLine();
    const int lines = program.m_nGridLines;
    usage.nFreeCells = lines * cellsPerLine;
    for (int line = 0; line < lines; ++line) {
        for (int cell = 0; cell < cellsPerLine; ++cell) {
            // A contact's letter is its byte 0, the coil's its byte 1 (byte 0 is its function).
            const int pos = program.CellOffset(line, cell) + (cell == cellsPerLine - 1 ? 1 : 0);
            if (pos + 2 >= kCellPlaneBytes)
                continue;
            MarkCellUsage(program, pos, usage);
            const char ch = program.m_cells[pos];
            if (ch != ' ' && ch != 0)
                --usage.nFreeCells;
        }
    }
}

LadUsage ProgramUsage(const CLadProgram& program) {
    LadUsage usage;
    RefreshUsageStrings(program, usage);
    return usage;
}

} // namespace lad
