// The ladder's search rules: operand texts, keys, matches, Find Next and Find All.
#include "lad/dialogs/FindOperand.h"

#include "lad/program/OperandText.h"

#include <cstring>

namespace lad {

namespace {

bool IsUpperHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

int UpperHexValue(char c) {
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

bool StartsWithAny(const CString& s, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
        if (std::strncmp(s.GetString(), p, std::strlen(p)) == 0)
            return true;
    return false;
}

// The valid numbers of each operand: the element counts of the relay.
struct Range {
    const char* letters;
    int first, last;
};
constexpr Range kRanges[] = {
    {"IiXxYy", 1, 0x0C}, {"Zz", 1, 4},      {"QqL", 1, 8},          {"P", 1, 2},
    {"S", 1, 1},         {"MmNn", 1, 0x3F}, {"TtCcRrGgH", 1, 0x1F},
};

} // namespace

int ValidateOperandText(CString& strText, int nModelCode) {
    CString t = strText.Left(4);
    if (t.IsEmpty())
        return kOperandInvalid;
    if (t.GetLength() == 1)
        t += (t[0] == 'D' || t[0] == 'd' || t[0] == '-') ? "--" : " ";
    while (t.GetLength() < 4)
        t += ' ';
    // A text whose form does not read is left as filled out so far, and the message names it so.
    auto refuse = [&] {
        strText = t;
        return kOperandInvalid;
    };
    int n = 0;
    CString kind;
    if (StartsWithAny(t, {"AS", "AR", "MD", "MX", "PI", "DR"})) {
        if (!IsUpperHex(t[2]))
            return refuse();
        if (t[3] == ' ')
            t = t.Left(2) + "0" + t.Mid(2, 1);
        else if (!IsUpperHex(t[3]))
            return refuse();
        n = UpperHexValue(t[2]) * 16 + UpperHexValue(t[3]);
        t = t.Left(4);
        kind = t.Left(2);
    } else if (std::strchr("IiXxYyZzQqMmNnTtCcRrGgSPLH", t[0]) != nullptr) {
        if (!IsUpperHex(t[1]))
            return refuse();
        if (t[2] == ' ' && t[3] == ' ') {
            t = t.Left(1) + "0" + t.Mid(1, 1) + " ";
        } else {
            if (!IsUpperHex(t[2]))
                return refuse();
            if (IsUpperHex(t[3])) {
                if (t[1] == '0')
                    t = t.Left(1) + t.Mid(2, 2); // a leading zero of three digits goes
            } else if (t[3] != ' ') {
                return refuse();
            }
        }
        n = UpperHexValue(t[1]) * 16 + UpperHexValue(t[2]);
        t = t.Left(3);
        kind = t.Left(1);
    } else if (t == "    " || t[0] == 'D' || t[0] == 'd' || t[0] == '-') {
        strText = t;
        return kOperandValid;
    } else {
        return refuse();
    }
    strText = t;
    // The model's elements.
    if ((nModelCode & 0x02) && kind == "H" && n >= 1 && n <= 0x1F)
        return kOperandUnavailable;
    if (!(nModelCode & 0x04) && kind == "P" && (n == 1 || n == 2))
        return kOperandUnavailable;
    if (!(nModelCode & 0x20) && kind == "L")
        return n >= 1 && n <= 8 ? kOperandUnavailable : kOperandInvalid;
    if (kind.GetLength() == 2) {
        const int last = kind == "DR" ? 0xF0 : (kind == "AS" || kind == "MD") ? 0x1F : 0x0F;
        return n >= 1 && n <= last ? kOperandValid : kOperandInvalid;
    }
    for (const Range& r : kRanges)
        if (std::strchr(r.letters, kind[0]) != nullptr)
            return n >= r.first && n <= r.last ? kOperandValid : kOperandInvalid;
    return kOperandInvalid;
}

std::vector<CString> FindKeysByComment(const CElemNote& notes, const CString& strComment) {
    std::vector<CString> keys;
    auto scan = [&](int nKey) {
        const CElemNoteGroup* g = notes.FindGroup(nKey);
        if (g == nullptr)
            return;
        for (const NoteEntry& e : g->m_entries) {
            if (e.text != strComment)
                continue;
            CString key;
            key.Format("%s%.2X", CElemNote::NoteKeyPrefix(nKey).GetString(), (e.number + 1) & 0xFF);
            bool bKnown = false;
            for (const CString& k : keys)
                bKnown = bKnown || k == key;
            if (!bKnown)
                keys.push_back(key);
        }
    };
    for (int k = 1; k <= 14; ++k)
        scan(k);
    for (int k = 20; k <= 26; ++k)
        scan(k);
    return keys;
}

bool IsTwoLetterCoil(const char* coil) {
    const char* letters = CellFamilyLetters(coil[0], coil[1]);
    return letters != nullptr && std::strlen(letters) == 2;
}

bool KeyMatchesCell(const CLadProgram& program, int nRow, int nCell, const CString& key) {
    const int coil = program.CellsPerLine() - 1;
    if (nRow < 0 || nRow >= program.m_nGridLines || nCell < 0 || nCell > coil || key.GetLength() < 3)
        return false;
    const int base = nRow * program.m_nLineBytes;
    if (base + program.m_nLineBytes > kCellPlaneBytes)
        return false;
    const char* cells = program.m_cells;
    if (nCell == coil && key.GetLength() == 4)
        return std::memcmp(cells + base + 4 * coil, key.GetString(), 4) == 0;
    if (nCell == coil && IsTwoLetterCoil(cells + base + 4 * coil))
        return false;
    const int p = base + (nCell == coil ? 4 * coil + 1 : 4 * nCell);
    if (std::memcmp(cells + p, key.GetString(), 3) != 0)
        return false;
    return p == 0 || cells[p - 1] != 'M';
}

int MatchingKey(const CLadProgram& program, int nRow, int nCell, const std::vector<CString>& keys) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (KeyMatchesCell(program, nRow, nCell, keys[i]))
            return (int)i;
    return -1;
}

int RowOfDisplayLine(const CLadProgram& program, int nLine) {
    return program.LineOfRow(nLine);
}

namespace {

bool IsCommentLine(const CLadProgram& program, int nLine) {
    return nLine >= 0 && nLine < kDisplayRows && program.m_lineFlags[nLine] == 1;
}

} // namespace

bool FindNextCell(const CLadProgram& program, const std::vector<CString>& keys, int nLine, int nColumn,
                  bool bDown, FindHit& hit) {
    if (keys.empty())
        return false;
    const int coil = program.CellsPerLine() - 1;
    if (bDown) {
        int cell = nColumn / 2 + 1;
        int line = nLine;
        if (cell > coil)
            cell = 0, ++line;
        for (; line < kDisplayRows; ++line, cell = 0) {
            if (IsCommentLine(program, line))
                continue;
            const int row = RowOfDisplayLine(program, line);
            if (row < 0)
                return false; // past the grid
            for (int k = cell; k <= coil; ++k)
                if (MatchingKey(program, row, k, keys) >= 0) {
                    hit = FindHit{line, 2 * k};
                    return true;
                }
        }
        return false;
    }
    int cell = (nColumn + 1) / 2 - 1;
    int line = nLine;
    if (cell < 0)
        cell = coil, --line;
    for (; line >= 0; --line, cell = coil) {
        if (line >= kDisplayRows || IsCommentLine(program, line))
            continue;
        const int row = RowOfDisplayLine(program, line);
        if (row < 0)
            continue;
        for (int k = cell; k >= 0; --k)
            if (MatchingKey(program, row, k, keys) >= 0) {
                hit = FindHit{line, 2 * k};
                return true;
            }
    }
    return false;
}

std::vector<FindAllHit> FindAllCells(const CLadProgram& program, const std::vector<CString>& keys) {
    std::vector<FindAllHit> hits;
    const int coil = program.CellsPerLine() - 1;
    for (int line = 0; line < kDisplayRows; ++line) {
        if (IsCommentLine(program, line))
            continue;
        const int row = RowOfDisplayLine(program, line);
        if (row < 0)
            break;
        for (int k = 0; k <= coil; ++k)
            for (const CString& key : keys)
                if (KeyMatchesCell(program, row, k, key))
                    hits.push_back(FindAllHit{FindHit{line, 2 * k}, key});
    }
    return hits;
}

} // namespace lad
