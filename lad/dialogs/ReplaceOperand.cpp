// The Replace window's search, cursor steps and placing.
#include "lad/dialogs/ReplaceOperand.h"

#include <cstring>

namespace lad {

namespace {

bool IsComment(const CLadProgram& program, int nLine) {
    return nLine >= 0 && nLine < kDisplayRows && program.m_lineFlags[nLine] == 1;
}

bool MatchAt(const CLadProgram& program, int nLine, int nCell, const CString& key, FindHit& hit) {
    const int row = RowOfDisplayLine(program, nLine);
    if (row < 0 || !KeyMatchesCell(program, row, nCell, key))
        return false;
    hit = FindHit{nLine, 2 * nCell};
    return true;
}

bool IsTwoLetter(const CString& P, const char* pair) {
    return P.GetLength() >= 2 && P[0] == pair[0] && P[1] == pair[1];
}

// Whether a row's coil holds P: all four bytes (bFour), else its letter byte and two digits, a two-letter
// coil's second letter not counting as a letter byte (DR05 is no coil R05, AS01 no coil S01), as the
// program's check of double coils tells them apart.
bool CoilExists(const CLadProgram& program, const CString& P, bool bFour) {
    const int stride = program.m_nLineBytes;
    if (stride <= 0 || P.GetLength() < (bFour ? 4 : 3))
        return false;
    const int rows = kCellPlaneBytes / stride;
    for (int row = 0; row < rows; ++row) {
        const char* coil = program.m_cells + row * stride + stride - kCellBytes;
        if (bFour ? std::memcmp(coil, P.GetString(), 4) == 0
                  : !IsTwoLetterCoil(coil) && std::memcmp(coil + 1, P.GetString(), 3) == 0)
            return true;
    }
    return false;
}

} // namespace

CString PrepareReplaceText(const CString& strTyped) {
    if (strTyped.IsEmpty())
        return "    ";
    if (strTyped.GetLength() == 1 && (strTyped[0] == 'D' || strTyped[0] == 'd' || strTyped[0] == '-'))
        return strTyped + "---";
    return strTyped;
}

ReplaceKind ReplaceKindOf(const CString& P) {
    if (P.IsEmpty())
        return ReplaceKind::Other;
    const char c0 = P[0], c1 = P.GetLength() > 1 ? P[1] : '\0';
    if (IsTwoLetter(P, "AS") || IsTwoLetter(P, "AR") || IsTwoLetter(P, "MD") || IsTwoLetter(P, "MX") ||
        IsTwoLetter(P, "DR") || IsTwoLetter(P, "PI"))
        return ReplaceKind::CoilOnly;
    if (std::strchr("HPLS", c0) != nullptr)
        return ReplaceKind::CoilOnly;
    if (std::strchr("IiXxZzmntcrgqd-", c0) != nullptr || (c0 == 'D' && c1 != 'R'))
        return ReplaceKind::ContactOnly;
    if (std::strchr("TCRG", c0) != nullptr)
        return ReplaceKind::Block;
    return ReplaceKind::Other;
}

bool FindReplaceCell(const CLadProgram& program, const CString& key, int nLine, int nCell, int nDirection,
                     FindHit& hit) {
    const int coil = program.CellsPerLine() - 1;
    if (nLine < 0 || nLine >= kDisplayRows || coil < 0)
        return false;
    if (nDirection == kReplaceDown || nDirection == kReplaceWhole) {
        int line = nLine, cell = nCell < 0 ? 0 : nCell;
        if (cell > coil)
            cell = 0, ++line;
        for (; line < kDisplayRows; ++line, cell = 0) {
            if (IsComment(program, line))
                continue;
            if (RowOfDisplayLine(program, line) < 0) {
                if (nDirection == kReplaceDown)
                    return false; // past the grid
                continue;
            }
            for (int k = cell; k <= coil; ++k)
                if (MatchAt(program, line, k, key, hit))
                    return true;
        }
        if (nDirection == kReplaceDown)
            return false;
        // The whole program: on from the top down to line nLine, that line from its first cell.
        for (line = 0; line <= nLine; ++line) {
            if (IsComment(program, line) || RowOfDisplayLine(program, line) < 0)
                continue;
            for (int k = 0; k <= coil; ++k)
                if (MatchAt(program, line, k, key, hit))
                    return true;
        }
        return false;
    }
    if (nDirection != kReplaceUp)
        return false;
    int line = nLine, cell = nCell > coil ? coil : nCell;
    if (cell < 0)
        cell = coil, --line;
    for (; line >= 0; --line, cell = coil) {
        if (IsComment(program, line) || RowOfDisplayLine(program, line) < 0)
            continue;
        for (int k = cell; k >= 0; --k)
            if (MatchAt(program, line, k, key, hit))
                return true;
    }
    return false;
}

bool FindReplaceFromCursor(const CLadProgram& program, const CString& key, int nLine, int nColumn, int nDirection,
                           FindHit& hit) {
    const int cell = (nColumn + 1) / 2;
    return FindReplaceCell(program, key, nLine, nDirection == kReplaceUp ? cell - 1 : cell, nDirection, hit);
}

void StepCursorColumns(const CLadProgram& program, int& nLine, int& nColumn, int n) {
    const int columns = 2 * program.CellsPerLine() - 1;
    if (columns <= 0)
        return;
    long pos = (long)nLine * columns + nColumn + n;
    const long last = (long)kDisplayRows * columns - 1;
    pos = pos < 0 ? 0 : pos > last ? last : pos;
    nLine = (int)(pos / columns);
    nColumn = (int)(pos % columns);
}

PlaceResult PlaceReplacement(CLadProgram& program, int nLine, int nCell, const CString& P, bool bReplaceAll) {
    const int coil = program.CellsPerLine() - 1;
    const ReplaceKind kind = ReplaceKindOf(P);
    if (nLine < 0 || nLine >= program.m_nGridLines || nCell < 0 || nCell > coil || P.GetLength() < 3)
        return PlaceResult::NotWritten;
    const int at = program.CellOffset(nLine, nCell);
    if (at + kCellBytes > kCellPlaneBytes)
        return PlaceResult::NotWritten;
    char* cell = program.m_cells + at;
    if (nCell != coil) {
        if (kind == ReplaceKind::CoilOnly)
            return PlaceResult::AskCoilOnly;
        std::memcpy(cell, P.GetString(), 3);
        return PlaceResult::Written;
    }
    if (kind == ReplaceKind::ContactOnly)
        return PlaceResult::AskContactOnly;
    if (IsTwoLetter(P, "DR"))
        return PlaceResult::NotWritten;
    const bool bFour = IsTwoLetter(P, "AS") || IsTwoLetter(P, "AR") || IsTwoLetter(P, "PI") ||
                       IsTwoLetter(P, "MD") || IsTwoLetter(P, "MX");
    if (bFour) {
        if (P.GetLength() < 4)
            return PlaceResult::NotWritten;
        if (CoilExists(program, P, true))
            return PlaceResult::DuplicateCoil;
        std::memcpy(cell, P.GetString(), 4);
        return PlaceResult::Written;
    }
    if (std::strchr("TCRGHPLS", P[0]) != nullptr) {
        if (CoilExists(program, P, false))
            return PlaceResult::DuplicateCoil;
        cell[0] = bReplaceAll ? ' ' : 7;
    }
    std::memcpy(cell + 1, P.GetString(), 3);
    return PlaceResult::Written;
}

} // namespace lad
