// The edits of the ladder grid: rows, cells, grid geometry and the line range clipboard.
#include "lad/program/LadderEdits.h"

#include "common/HexDigits.h"

#include <algorithm>
#include <cstring>

namespace lad {

namespace {

int Stride(const CLadProgram& p) {
    return p.m_nLineBytes;
}

bool ValidLine(const CLadProgram& p, int nLine) {
    // A line counts only when it lies inside the grid and its whole stride fits in the plane, so
    // callers can index both planes for it with no further check.
    return nLine >= 0 && nLine < p.m_nGridLines && (nLine + 1) * p.m_nLineBytes <= kCellPlaneBytes;
}

void CopyLine(CLadProgram& p, int dst, int src) {
    const int s = Stride(p);
    // The cell plane and the link plane share one layout, so a line moves as the same byte range
    // in both.
    std::memmove(p.m_cells + dst * s, p.m_cells + src * s, (size_t)s);
    std::memmove(p.m_links + dst * s, p.m_links + src * s, (size_t)s);
}

// Row data: the line flag, the four texts and the display state.
void CopyRow(CLadProgram& p, LadRowState* rows, int dst, int src, bool bTexts = true) {
    // With bTexts false the destination keeps its own four texts; PasteLines uses this so a
    // program row's texts stay at their row.
    p.m_lineFlags[dst] = p.m_lineFlags[src];
    if (bTexts)
        std::memcpy(p.m_comments[dst], p.m_comments[src], sizeof p.m_comments[dst]);
    if (rows) {
        rows->hover[(size_t)dst] = rows->hover[(size_t)src];
        rows->pinned[(size_t)dst] = rows->pinned[(size_t)src];
        rows->skip[(size_t)dst] = rows->skip[(size_t)src];
    }
}

void ClearRow(CLadProgram& p, LadRowState* rows, int r) {
    p.m_lineFlags[r] = 0;
    std::memset(p.m_comments[r], 0, sizeof p.m_comments[r]);
    if (rows)
        rows->hover[(size_t)r] = rows->pinned[(size_t)r] = rows->skip[(size_t)r] = 0;
}

// Rows from..798 move down one row (row 799's data drop off); row from is cleared.
void OpenRow(CLadProgram& p, LadRowState* rows, int from) {
    if (from < 0 || from >= kDisplayRows)
        return;
    // Walking up from the last row copies each row before the row above overwrites it; an
    // ascending loop would copy row from into every row below.
    for (int r = kDisplayRows - 1; r > from; --r)
        CopyRow(p, rows, r, r - 1);
    ClearRow(p, rows, from);
}

// Rows from+n..799 move up n rows; the rows freed at the end are program rows without texts.
void CloseRows(CLadProgram& p, LadRowState* rows, int from, int n) {
    // Ascending order is needed here: the source r + n lies below r and is not yet overwritten.
    // Example: from 10, n 2: row 10 takes row 12, row 11 takes row 13, and rows 798 and 799 are
    // cleared.
    for (int r = from; r < kDisplayRows; ++r) {
        if (r + n < kDisplayRows)
            CopyRow(p, rows, r, r + n);
        else
            ClearRow(p, rows, r);
    }
}

// A blank line as a new program has it: blanks, 0 in the contact cells' connector bytes, no links.
void ClearLineLinks(CLadProgram& p, int nLine) {
    if (ValidLine(p, nLine))
        std::memset(p.m_links + nLine * Stride(p), 0, (size_t)Stride(p));
}

// Removes nRows display rows from firstRow, nLines of them program rows: the program lines below move up
// (blank lines at the end), the rows below move up, the comment rows among them leave the row count, and the
// first line keeps no link up.
void RemoveRows(CLadProgram& p, LadRowState* rows, int firstRow, int nRows, int nLines) {
    // f is the index of the first program line among the removed rows.
    const int f = ProgramLinesAbove(p, firstRow);
    if (nLines > 0) {
        // Lines shift up by nLines; the last nLines grid lines become blank with connector bytes
        // 0.
        for (int l = f; l < p.m_nGridLines; ++l) {
            if (l + nLines < p.m_nGridLines)
                CopyLine(p, l, l + nLines);
            else
                BlankLine(p, l, 0);
        }
    }
    CloseRows(p, rows, firstRow, nRows);
    // CloseRows refills the end with program rows, so only the comment rows leave the count.
    // Example: 5 rows holding 3 program lines lower the count by 2.
    p.m_nLineCount = std::max(0, p.m_nLineCount - (nRows - nLines));
    ClearLineLinks(p, 0);
}

bool IsCoilCell(const CLadProgram& p, int pos) {
    // The coil is the last cell of a line. Example: with 16-byte lines and 4-byte cells, positions
    // 12, 28, 44 and so on are coil cells.
    return pos % Stride(p) == Stride(p) - kCellBytes;
}

char WireOrNothing(char c) {
    // When a link down leaves a connector, a cell with content keeps a wire to its right and an
    // empty one gets no connector.
    return c != ' ' && c != 0 ? kConnWire : (char)0;
}

char HexDigitChar(int v) {
    // Takes 0-15 only. Example: 11 gives 'B', 4 gives '4'.
    return (char)(v < 10 ? '0' + v : 'A' + v - 10);
}

} // namespace

// ---- lines and rows

bool IsLineEmpty(const CLadProgram& p, int row) {
    const int nLine = p.LineOfRow(row);
    // A row whose line is outside the grid gives FALSE instead of reading past the planes.
    if (!ValidLine(p, nLine))
        return false;
    const int s = Stride(p);
    const char* c = p.m_cells + nLine * s;
    // Cells are read as 4 bytes each: the first three are tested on bytes 0-1, every later cell up
    // to the coil on bytes 1-2.
    for (int cell = 0; cell < 3; ++cell)
        if (c[cell * 4] != ' ' || c[cell * 4 + 1] != ' ')
            return false;
    for (int cell = 3; cell < s / kCellBytes; ++cell)
        if (c[cell * 4 + 1] != ' ' || c[cell * 4 + 2] != ' ')
            return false;
    const char* l = p.m_links + nLine * s;
    // Link values 0 and 1 both count as no link; any other value makes the line non-empty.
    for (int i = 0; i < s; ++i)
        if (l[i] != 0 && l[i] != 1)
            return false;
    return true;
}

void BlankLine(CLadProgram& p, int nLine, char connector) {
    if (!ValidLine(p, nLine))
        return;
    const int s = Stride(p);
    char* c = p.m_cells + nLine * s;
    std::memset(c, ' ', (size_t)s);
    // The coil cell keeps blanks in all four bytes; every other cell gets the connector in byte 3.
    for (int cell = 0; cell < s / kCellBytes - 1; ++cell)
        c[cell * 4 + 3] = connector;
    std::memset(p.m_links + nLine * s, 0, (size_t)s);
}

int ProgramLinesAbove(const CLadProgram& p, int row) {
    int n = 0;
    // A row flagged 1 is a comment row and holds no program line; any other flag counts as a
    // program row. A negative row gives 0. Example: flags 0, 1, 0 on rows 0-2 give 2 for row 3.
    for (int r = 0; r < std::min(row, kDisplayRows); ++r)
        if (p.m_lineFlags[r] != 1)
            ++n;
    return n;
}

bool InsertBlankLine(CLadProgram& p, int row, bool below, LadRowState* rows, char connector) {
    // The insertion pushes the last grid line out, so the last row in use must be an empty program
    // line; a comment row there fails IsLineEmpty and refuses the insert.
    if (row < 0 || row >= p.m_nLineCount || !IsLineEmpty(p, p.m_nLineCount - 1))
        return false;
    const bool bProgramRow = p.m_lineFlags[row] != 1;
    const int nLine = ProgramLinesAbove(p, row) + (below && bProgramRow ? 1 : 0);
    // When nLine is past the grid only the display row opens and no line moves.
    if (nLine < p.m_nGridLines) {
        for (int l = p.m_nGridLines - 1; l > nLine; --l)
            CopyLine(p, l, l - 1);
        BlankLine(p, nLine, connector);
    }
    // m_nLineCount stays as is: the row pushed past it is the empty program row tested above.
    OpenRow(p, rows, below ? row + 1 : row);
    return true;
}

bool InsertCommentRow(CLadProgram& p, int row, const CString texts[kCommentsPerRow], LadRowState* rows) {
    if (p.m_nLineCount >= kDisplayRows || p.CommentRowCount() >= kMaxCommentRows)
        return false;
    // Clamping to m_nLineCount lets a comment row be appended just after the last row in use.
    row = std::clamp(row, 0, p.m_nLineCount);
    OpenRow(p, rows, row);
    p.m_lineFlags[row] = 1;
    for (int k = 0; k < kCommentsPerRow; ++k)
        p.SetComment(row, k, texts[k]);
    ++p.m_nLineCount;
    return true;
}

bool SetCommentRowTexts(CLadProgram& p, int row, const CString texts[kCommentsPerRow]) {
    // Only the row index is checked, not its flag, so a program row's texts can be written too.
    if (row < 0 || row >= kDisplayRows)
        return false;
    bool bChanged = false;
    for (int k = 0; k < kCommentsPerRow; ++k) {
        const CString before = p.Comment(row, k);
        // The slot is zeroed first so no bytes of a longer old text remain after the new one.
        std::memset(p.m_comments[row][k], 0, kCommentSlotBytes);
        p.SetComment(row, k, texts[k]);
        bChanged = bChanged || p.Comment(row, k) != before;
    }
    return bChanged;
}

void DeleteRow(CLadProgram& p, int row, LadRowState* rows) {
    if (row < 0 || row >= kDisplayRows)
        return;
    if (p.m_lineFlags[row] == 1) {
        // The program number is the project's own (kept in the file as three digits): a comment row has
        // nothing to do with it.
        CloseRows(p, rows, row, 1);
        --p.m_nLineCount;
        return;
    }
    // The line is taken before CloseRows moves the flags, while row still names the deleted line.
    const int nLine = p.LineOfRow(row);
    CloseRows(p, rows, row, 1);
    // A program row without a grid line loses its display row, but no line moves.
    if (!ValidLine(p, nLine))
        return;
    for (int l = nLine; l < p.m_nGridLines - 1; ++l)
        CopyLine(p, l, l + 1);
    BlankLine(p, p.m_nGridLines - 1, 0);
    ClearLineLinks(p, 0);
}

int DeleteRange(CLadProgram& p, int a, int b, LadRowState* rows) {
    // A negative end takes the other end's value. Example: a -1, b 5 deletes row 5 only; a 7, b 3
    // deletes rows 3-7 and returns 5.
    if (a < 0)
        a = b;
    if (b < 0)
        b = a;
    if (a > b)
        std::swap(a, b);
    a = std::clamp(a, 0, kDisplayRows - 1);
    b = std::clamp(b, 0, kDisplayRows - 1);
    const int n = b - a + 1;
    int k = 0;
    // k counts the program rows in the range: the number of grid lines RemoveRows moves.
    for (int r = a; r <= b; ++r)
        if (p.m_lineFlags[r] != 1)
            ++k;
    RemoveRows(p, rows, a, n, k);
    return n;
}

bool TrimLines(CLadProgram& p) {
    if (p.m_nLineCount <= p.m_nGridLines)
        return false;
    p.m_nLineCount = p.m_nGridLines;
    // With every flag 0, ProgramLinesAbove(r) becomes r; the grid lines themselves do not move,
    // and the program rows' texts go as well.
    std::memset(p.m_lineFlags, 0, sizeof p.m_lineFlags);
    std::memset(p.m_comments, 0, sizeof p.m_comments);
    return true;
}

// ---- cells

void WriteContact(CLadProgram& p, int pos, const char code[4]) {
    // pos + 3 must stay inside the plane because byte 3, the connector, may be written.
    if (pos < 0 || pos + 3 >= kCellPlaneBytes)
        return;
    std::memcpy(p.m_cells + pos, code, 3);
    // A connector that carries a link up keeps its value and link bytes 0-1, so writing a contact
    // keeps the vertical link.
    if (p.m_links[pos + 2] != kLinkUp) {
        p.m_cells[pos + 3] = code[3];
        p.m_links[pos] = p.m_links[pos + 1] = 0;
    }
}

void PlaceHorizontalLine(CLadProgram& p, int pos) {
    if (pos < 0 || pos + 3 >= kCellPlaneBytes)
        return;
    std::memset(p.m_cells + pos, kConnWire, 3);
    const int below = pos + Stride(p);
    const bool bBelowFree = pos < Stride(p) || below + 2 >= kCellPlaneBytes || p.m_links[below + 2] == 0;
    // The connector becomes a wire only when no vertical link meets it: neither this cell's link
    // up nor a link up from the cell below.
    if (p.m_links[pos + 2] == 0 && bBelowFree)
        p.m_cells[pos + 3] = kConnWire;
}

void ToggleVerticalLink(CLadProgram& p, int gap) {
    const int cell = gap - 3;
    const int up = cell - Stride(p);
    if (cell < 0 || up < 0 || gap >= kCellPlaneBytes)
        return;
    // Set first; the kConnBoth and kConnUp cases remove the link and clear it again.
    p.m_links[cell + 2] = kLinkUp;
    char& conn = p.m_cells[gap];
    // The lower connector gains a link up (Down to Both, a connector without a link to Up) or
    // loses it (Both to Down, Up to a wire when byte 2 holds something, else 0).
    switch (conn) {
        case kConnDown:
            conn = kConnBoth;
            break;
        case kConnBoth:
            conn = kConnDown;
            p.m_links[cell + 2] = 0;
            break;
        case kConnUp:
            conn = p.m_cells[cell + 2] != ' ' ? kConnWire : (char)0;
            p.m_links[cell + 2] = 0;
            break;
        default:
            conn = kConnUp;
            break;
    }
    char& connUp = p.m_cells[up + 3];
    // The upper connector mirrors this with its link down. Example: lower ' ' and upper '-' become
    // kConnUp and kConnDown; a second toggle turns each back into a wire or 0.
    switch (connUp) {
        case kConnUp:
            connUp = kConnBoth;
            break;
        case kConnBoth:
            connUp = kConnUp;
            break;
        case kConnDown:
            connUp = WireOrNothing(p.m_cells[up]);
            break;
        default:
            connUp = kConnDown;
            break;
    }
    p.m_links[cell] = p.m_links[cell + 1] = 0;
}

bool ClearCell(CLadProgram& p, int pos) {
    if (pos < 0 || pos + 3 >= kCellPlaneBytes)
        return false;
    char* c = p.m_cells + pos;
    // Empty is byte 0 blank or 0; a lone wire end has a wire in byte 0 but none in byte 1. Either
    // leaves the cell as it is.
    if (c[0] == ' ' || c[0] == 0 || (c[0] == kConnWire && c[1] != kConnWire))
        return false;
    // The link byte just left of the cell and the cell's own link byte 0 are cleared; pos 0 has no
    // left neighbour.
    if (pos > 0)
        p.m_links[pos - 1] = 0;
    p.m_links[pos] = 0;
    std::memset(c, ' ', 3);
    // In a coil cell byte 3 holds the low number digit and is blanked; in a contact a wire
    // connector becomes 0 while a connector with a vertical link stays.
    if (IsCoilCell(p, pos))
        c[3] = ' ';
    else if (c[3] == kConnWire)
        c[3] = 0;
    return true;
}

bool RemoveVerticalLink(CLadProgram& p, int gap) {
    const int cell = gap - 3;
    if (cell < 0 || gap >= kCellPlaneBytes || p.m_links[cell + 2] == 0)
        return false;
    std::memset(p.m_links + cell, 0, 3);
    // Only the link up goes: a link down from this cell stays.
    char& conn = p.m_cells[gap];
    // Only the up part of the connector goes: Up becomes a wire or 0, Both becomes Down.
    if (conn == kConnUp)
        conn = p.m_cells[cell + 2] != ' ' ? kConnWire : (char)0;
    else if (conn == kConnBoth)
        conn = kConnDown;
    const int up = cell - Stride(p);
    if (up >= 0) {
        char& connUp = p.m_cells[up + 3];
        if (connUp == kConnDown)
            connUp = WireOrNothing(p.m_cells[up]);
        else if (connUp == kConnBoth)
            connUp = kConnUp;
    }
    return true;
}

int CoilKind(const char* cell) {
    return ElementKindFromCell(cell);
}

int CellNumber(const char* cell) {
    // Example: bytes '1', 'F' give 31.
    const int hi = HexDigitValue(cell[2]), lo = HexDigitValue(cell[3]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

bool WriteCoil(CLadProgram& p, int pos, int nKind, int nNumber, char mode) {
    const ElementKind* k = FindElementKind(nKind);
    if (!k || !k->cCoilKey || nKind == kKindBlankCoil || pos < 0 || pos + 3 >= kCellPlaneBytes)
        return false;
    if (nKind == kKindShift)
        nNumber = 1;
    // Two hex digits carry at most 255, so the limit is the smaller of that and the kind's element
    // count.
    if (nNumber < 1 || nNumber > std::min(k->Elements(), 255))
        return false;
    char* c = p.m_cells + pos;
    const bool bTwoLetters = k->pszLetters[1] != 0 && nKind != kKindShift;
    // Two-letter kinds, the shift kind excepted, put their first letter in byte 0; every other
    // kind puts the mode byte there. Example: number 26 writes '1' and 'A' in bytes 2-3.
    c[0] = bTwoLetters ? k->pszLetters[0] : mode;
    c[1] = k->cCoilKey;
    c[2] = HexDigitChar(nNumber / 16);
    c[3] = HexDigitChar(nNumber % 16);
    return true;
}

// ---- grid geometry

GridSwitch SwitchToNarrowLines(CLadProgram& p) {
    if (!p.m_bWideLines)
        return GridSwitch::Same;
    const int lines = kShortGridLines;
    // Only the first kShortGridLines lines are checked and carried over.
    for (int l = 0; l < lines; ++l) {
        const char* c = p.m_cells + l * kWideLineBytes;
        // In a wide line cells 3 and 4 take bytes 12-15 and 16-19; bytes 13-14 and 17-18 are their
        // digits, and any content there refuses the switch.
        if (c[13] != ' ' || c[14] != ' ' || c[17] != ' ' || c[18] != ' ')
            return GridSwitch::Refused;
        if (l + 1 < lines) {
            const char* next = p.m_links + (l + 1) * kWideLineBytes;
            // Link byte 2 of cells 3 and 4 in the next line marks a link up into this line's
            // cells, which would lose its end.
            if (next[14] != 0 || next[18] != 0)
                return GridSwitch::Refused;
        }
    }
    // Both planes are copied aside first because the narrow lines are written into the same
    // buffers the wide lines are read from.
    char cells[kCellPlaneBytes], links[kCellPlaneBytes];
    std::memcpy(cells, p.m_cells, sizeof cells);
    std::memcpy(links, p.m_links, sizeof links);
    std::memset(p.m_cells, ' ', sizeof p.m_cells);
    std::memset(p.m_links, 0, sizeof p.m_links);
    for (int l = 0; l < lines; ++l) {
        for (auto [dst, src] : {std::pair{p.m_cells, cells}, std::pair{p.m_links, links}}) {
            // Cells 0-2 (bytes 0-11) keep their place; the coil moves from bytes 20-23 to bytes
            // 12-15.
            std::memcpy(dst + l * kNarrowLineBytes, src + l * kWideLineBytes, 12);
            std::memcpy(dst + l * kNarrowLineBytes + 12, src + l * kWideLineBytes + 20, 4);
        }
    }
    p.m_nLineCount = std::min(kDisplayRows, p.m_nLineCount + 100);
    p.m_bWideLines = 0;
    p.SetGridGeometry();
    return GridSwitch::Done;
}

GridSwitch SwitchToWideLines(CLadProgram& p) {
    if (p.m_bWideLines)
        return GridSwitch::Same;
    if (p.m_bBasicModel)
        return GridSwitch::Refused;
    // A negative newCount refuses any comment row through r >= newCount and is clamped to 0 at the
    // end.
    const int newCount = p.m_nLineCount - 100;
    for (int r = 0; r < kDisplayRows; ++r) {
        if (p.m_lineFlags[r] == 1) {
            // No comment row among rows 200-299, none pushed out of the rows in use.
            if ((r >= 200 && r < 300) || r >= newCount)
                return GridSwitch::Refused;
            continue;
        }
        const int nLine = p.LineOfRow(r);
        // Lines from kShortGridLines up to kNarrowGridLines are not carried over, so they must be
        // empty.
        if (nLine >= kShortGridLines && nLine < kNarrowGridLines && !IsLineEmpty(p, r))
            return GridSwitch::Refused;
    }
    char cells[kCellPlaneBytes], links[kCellPlaneBytes];
    std::memcpy(cells, p.m_cells, sizeof cells);
    std::memcpy(links, p.m_links, sizeof links);
    std::memset(p.m_cells, ' ', sizeof p.m_cells);
    std::memset(p.m_links, 0, sizeof p.m_links);
    // Cells 0-2 stay, the coil moves from bytes 12-15 to 20-23, and the new cells 3-4 stay blank
    // with link bytes 0.
    for (int l = 0; l < kShortGridLines; ++l) {
        char* c = p.m_cells + l * kWideLineBytes;
        char* k = p.m_links + l * kWideLineBytes;
        std::memcpy(c, cells + l * kNarrowLineBytes, 12);
        std::memcpy(k, links + l * kNarrowLineBytes, 12);
        std::memcpy(c + 20, cells + l * kNarrowLineBytes + 12, 4);
        std::memcpy(k + 20, links + l * kNarrowLineBytes + 12, 4);
    }
    p.m_bWideLines = 1;
    p.SetGridGeometry();
    p.m_nLineCount = std::max(0, newCount);
    return GridSwitch::Done;
}

// ---- the line range clipboard

LadLineClip::LadLineClip() {
    std::memset(cells, ' ', sizeof cells);
}

namespace {

void FillBlankLines(char* cells, int s) {
    // The same content BlankLine gives with connector 0, repeated for every whole line of stride
    // s.
    std::memset(cells, ' ', kCellPlaneBytes);
    for (int l = 0; (l + 1) * s <= kCellPlaneBytes; ++l)
        for (int cell = 0; cell < s / kCellBytes - 1; ++cell)
            cells[l * s + cell * 4 + 3] = 0;
}

void OrderRange(const CLadProgram& p, int& first, int& last) {
    if (first < 0)
        first = last;
    if (last < 0)
        last = first;
    if (first > last)
        std::swap(first, last);
    // top is the last row in use, 0 when the count is 0. Example: count 10, range 12 to 8 becomes
    // 8 to 9.
    const int top = std::max(0, std::min(kDisplayRows, p.m_nLineCount) - 1);
    first = std::clamp(first, 0, top);
    last = std::clamp(last, 0, top);
}

} // namespace

void CopyLines(const CLadProgram& p, int first, int last, LadLineClip& clip) {
    OrderRange(p, first, last);
    const int s = Stride(p);
    // passed counts the program rows seen, so before + passed is the next grid line to copy.
    const int before = ProgramLinesAbove(p, first);
    clip.nLineBytes = s;
    clip.nLines = last - first + 1;
    FillBlankLines(clip.cells, s);
    std::memset(clip.links, 0, sizeof clip.links);
    std::memset(clip.flags, 0, sizeof clip.flags);
    int passed = 0;
    for (int i = first; i <= last; ++i) {
        if (p.m_lineFlags[i] == 1) {
            clip.flags[i - first] = 1;
        } else if (ValidLine(p, before + passed)) {
            std::memcpy(clip.cells + passed * s, p.m_cells + (before + passed) * s, (size_t)s);
            std::memcpy(clip.links + passed * s, p.m_links + (before + passed) * s, (size_t)s);
            ++passed;
        } else {
            clip.flags[i - first] = 0;
            ++passed;
        }
        // Texts are copied for every row, program rows too; PasteLines uses only those of comment
        // rows.
        std::memcpy(clip.texts[i - first], p.m_comments[i], sizeof clip.texts[0]);
    }
    clip.nLadderLines = passed;
}

void CutLines(CLadProgram& p, int first, int last, LadLineClip& clip) {
    // Ordered here as well because CopyLines orders only its own copies of first and last, and
    // RemoveRows needs the same range.
    OrderRange(p, first, last);
    CopyLines(p, first, last, clip);
    // The panel states stay where they are.
    RemoveRows(p, nullptr, first, clip.nLines, clip.nLadderLines);
}

int PasteRow(const CLadProgram& p, int row) {
    // A row further past the last one would put the pasted comment rows past the row count, where nothing shows
    // or saves them, and leave rows between that name ladder lines past the grid.
    return std::clamp(row, 0, std::clamp(p.m_nLineCount, 0, kDisplayRows - 1));
}

bool PasteLines(CLadProgram& p, int row, const LadLineClip& clip, LadRowState* rows) {
    const int s = Stride(p);
    const int n = clip.nLadderLines, k = clip.nLines;
    // A clip copied at the other line width has another stride and is refused.
    if (clip.nLineBytes != s || k <= 0)
        return false;
    row = PasteRow(p, row);
    const int d = ProgramLinesAbove(p, row);
    int free = 0;
    // The first non-empty or comment row from the end stops the count; the n pasted lines push as
    // many lines off the grid, so only empty ones may go.
    for (int r = p.m_nLineCount - 1; r >= row && IsLineEmpty(p, r); --r)
        ++free;
    // k - n is the clip's comment rows. Example: 3 rows holding 2 program lines need 2 empty lines
    // at the end and add 1 row.
    if (free < n || p.CommentRowCount() + (k - n) > kMaxCommentRows || p.m_nLineCount + (k - n) > kDisplayRows)
        return false;
    for (int l = p.m_nGridLines - 1; l >= d + n; --l)
        CopyLine(p, l, l - n);
    for (int i = 0; i < n && ValidLine(p, d + i); ++i) {
        std::memcpy(p.m_cells + (d + i) * s, clip.cells + i * s, (size_t)s);
        std::memcpy(p.m_links + (d + i) * s, clip.links + i * s, (size_t)s);
    }
    ClearLineLinks(p, 0);
    // The rows from the insertion row move down by the lines pasted: each takes its flag and panel states
    // along, its four texts only when it is a comment row (a program row's texts stay at their row).
    for (int r = kDisplayRows - 1 - k; r >= row; --r) {
        // r starts at kDisplayRows - 1 - k so r + k stays in range, and runs down so each row is
        // copied before being overwritten.
        const bool bComment = p.m_lineFlags[r] == 1;
        CopyRow(p, rows, r + k, r, bComment);
    }
    // The pasted rows: a comment row takes the clipboard's texts and starts with no panel shown; a program row
    // keeps the texts and panel states of its row.
    for (int i = 0; i < k && row + i < kDisplayRows; ++i) {
        const int r = row + i;
        p.m_lineFlags[r] = clip.flags[i];
        if (clip.flags[i] == 1) {
            std::memcpy(p.m_comments[r], clip.texts[i], sizeof p.m_comments[r]);
            if (rows)
                rows->hover[(size_t)r] = rows->pinned[(size_t)r] = rows->skip[(size_t)r] = 0;
        }
    }
    p.m_nLineCount += k - n;
    return true;
}

} // namespace lad
