// Operand texts and the comment lookups of cells and kinds.
#include "lad/program/OperandText.h"

#include "common/HexDigits.h"

namespace lad {

namespace {

// One packed-BCD byte: (b >> 4) x 10 + (b & 0x0F).
int OperandBcd(BYTE b) {
    return (b >> 4) * 10 + (b & 0x0F);
}

// A constant of nDigits digits: "%.4d" of v4, "%.5d" or "%.6d" of v56; empty for any other count.
CString Number(int nDigits, int v4, int v56) {
    CString s;
    if (nDigits == 4)
        s.Format("%.4d", v4);
    else if (nDigits == 5)
        s.Format("%.5d", v56);
    else if (nDigits == 6)
        s.Format("%.6d", v56);
    return s;
}

CString RefForm(const BYTE* c, int nDigits) {
    static const char* const kRefNames[] = {"AT", "AQ", "DR", "AS", "MD", "PI", "MX", "AR"};
    CString s;
    if (c[0] < 0xA0) {
        s = Number(nDigits, 100 * OperandBcd(c[0]) + OperandBcd(c[1]), 10000 * OperandBcd(c[0]) + 100 * OperandBcd(c[1]) + OperandBcd(c[2]));
    } else if (c[0] == 0xA0) {
        if (c[1] >= 1 && c[1] <= 8)
            s.Format("%s%.2X", kRefNames[c[1] - 1], (int)c[2]);
    } else {
        const int low = c[0] & 0x0F;
        if (c[0] <= 0xB0)
            s.Format("A%.2X", low);
        else if (c[0] <= 0xC0)
            s.Format("T%.2X", low);
        else if (c[0] <= 0xD0)
            s.Format("C%.2X", low);
        else if (c[0] <= 0xDF)
            s.Format("V%.2X", low);
        else if (c[0] <= 0xEF)
            s.Format("T1%X", low);
        else
            s.Format("C1%X", low);
    }
    if (nDigits == 4) {
        if (s.IsEmpty())
            s = "0000";
        if (s.GetLength() < 4 && s[0] != ' ')
            s.Insert(0, ' ');
        while (s.GetLength() < 4)
            s += ' ';
    } else if (nDigits == 6) {
        if (s.IsEmpty())
            s = "000000";
        if (s.GetLength() == 3)
            s.Insert(0, ' ');
        while (s.GetLength() < 6)
            s += ' ';
    }
    return s;
}

CString SlotForm(const BYTE* c, int nDigits) {
    static const char* const kSlotNames[] = {" V", " A", " T", " C", "AT", "AQ",
                                             "DR", "AS", "MD", "PI", "MX", "AR"};
    const int kind = c[0] >> 4;
    CString s;
    if (kind == 0 || kind == 1) {
        const int sign = kind == 1 ? -1 : 1;
        const int top = c[0] & 0x0F;
        s = Number(nDigits, sign * (100 * top + OperandBcd(c[1])),
                   sign * (10000 * top + 100 * OperandBcd(c[1]) + OperandBcd(c[2])));
    } else if (kind <= 13) {
        s.Format("%s%.2X", kSlotNames[kind - 2], (int)c[1]);
    }
    return s;
}

// The number text of an operand: at least two upper-case hex digits.
CString NumberText(int value) {
    CString s;
    s.Format("%.2X", value);
    return s;
}

} // namespace

CString OperandName(const BYTE* code, int nDigits, int nForm) {
    if (nForm == kOperandRef)
        return RefForm(code, nDigits);
    if (nForm == kOperandSlot)
        return SlotForm(code, nDigits);
    return CString();
}

const char* CellFamilyLetters(char cBefore, char cLetter) {
    const char b = (char)(cBefore >= 'a' && cBefore <= 'z' ? cBefore - 32 : cBefore);
    switch (cLetter) {
    case 'U':
        return b == 'M' ? "MU" : nullptr; // only an upper-case U names a family
    case 'u':
        return nullptr;
    default:
        break;
    }
    switch (cLetter >= 'a' && cLetter <= 'z' ? cLetter - 32 : cLetter) {
    case 'C': return "C";
    case 'D': return b == 'M' ? "MD" : nullptr;
    case 'G': return "G";
    case 'H': return "H";
    case 'I': return b == 'P' ? "PI" : "I";
    case 'L': return "L";
    case 'M': return "M";
    case 'N': return "N";
    case 'P': return "P";
    case 'Q': return "Q";
    case 'R': return b == 'A' ? "AR" : b == 'D' ? "DR" : "R";
    case 'S': return b == 'A' ? "AS" : "S";
    case 'T': return "T";
    case 'X': return b == 'M' ? "MX" : "X";
    case 'Y': return "Y";
    case 'Z': return "Z";
    default: return nullptr;
    }
}

CString CellOperandText(const char* bytes) {
    const char* letters = CellFamilyLetters(bytes[0], bytes[1]);
    const int hi = HexDigitValue(bytes[2]);
    const int lo = HexDigitValue(bytes[3]);
    // A digit that is no hex digit names no number: no operand (rather than the comment of whatever entry a
    // negative number's last two hex digits would name).
    if (!letters || hi < 0 || lo < 0)
        return CString();
    return CString(letters) + NumberText(hi * 16 + lo);
}

const char* KindFamilyLetters(int nKind) {
    const ElementKind* k = FindElementKind(nKind);
    return k && k->pszLetters && k->nNoteKey != 0 ? k->pszLetters : nullptr;
}

char ByteBeforeLetter(const CLadProgram& program, int pos) {
    if (pos <= 0 || pos >= kCellPlaneBytes || (program.m_nLineBytes > 0 && pos % program.m_nLineBytes == 0))
        return '\0';
    return program.m_cells[pos - 1];
}

CString GetCellNote(const CLadProgram& program, int pos) {
    if (pos < 0 || pos + 2 >= kCellPlaneBytes)
        return CString();
    const char bytes[4] = {ByteBeforeLetter(program, pos), program.m_cells[pos], program.m_cells[pos + 1],
                           program.m_cells[pos + 2]};
    return GetCellNoteFromBytes(program, bytes);
}

CString GetCellNoteFromBytes(const CLadProgram& program, const char* bytes) {
    const CString text = CellOperandText(bytes);
    return text.IsEmpty() ? CString() : program.m_notes.GetNote(text);
}

CString GetOperandNote(const CLadProgram& program, int nKind, int index) {
    const char* letters = KindFamilyLetters(nKind);
    if (!letters || index < 0)
        return CString();
    return program.m_notes.GetNote(CString(letters) + NumberText(index + 1));
}

} // namespace lad
