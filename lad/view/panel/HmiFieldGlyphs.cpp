// The glyphs of an HMI page's element fields from the program's tables.
#include "lad/view/panel/HmiFieldGlyphs.h"
#include "lad/view/panel/LadPanelEntries.h"

#include "lad/program/HmiFieldSpan.h"

#include "lad/sim/LadScan.h"

#include "common/panel/LcdModel.h"
#include "common/panel/PanelText.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace lad {

using panel::Format;
using panel::GlyphFromChar;

namespace {

std::string Hex2(const char* prefix, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%.2X", prefix, n & 0xFF);
    return buf;
}

// The names of the references by kind: " V", " A", " T", " C", then the two-letter kinds.
const char* const kRefNames[12] = {" V", " A", " T", " C", "AT", "AQ", "DR", "AS", "MD", "PI", "MX", "AR"};
// The two-letter kinds of a 0xA0 reference, 1-8.
const char* const kLongRefNames[8] = {"AT", "AQ", "DR", "AS", "MD", "PI", "MX", "AR"};

// The BCD digits of the bytes, two a byte, high nibble first.
std::string BcdDigits(std::initializer_list<BYTE> bytes) {
    std::string out;
    for (BYTE b : bytes)
        out += Format("%d", b >> 4) + Format("%d", b & 15);
    return out;
}

// One byte e: BCD digits up to 0x9F, 0xA0 a reference by kind byte and number byte, above it a short one.
std::string EncodingA(BYTE e, std::initializer_list<BYTE> digits, BYTE kindByte, BYTE number,
                      bool bNibbleForm) {
    if (e <= 0x9F)
        return BcdDigits(digits);
    if (e == 0xA0)
        return kindByte >= 1 && kindByte <= 8 ? Hex2(kLongRefNames[kindByte - 1], number) : std::string();
    const int low = e & 15;
    switch (e >> 4) {
        case 0xA:
            return Hex2(" A", low);
        case 0xB:
            return Hex2(" T", low);
        case 0xC:
            return Hex2(" C", low);
        case 0xD:
            return Hex2(" V", low);
        case 0xE:
            return Format(bNibbleForm ? " T1%.1X" : " T1%X", low);
        default:
            return Format(bNibbleForm ? " C1%.1X" : " C1%X", low);
    }
}

// One byte e: BCD digits up to 0x9F, 0xF2-0xFD a reference numbered by the second byte, anything else empty.
std::string EncodingC(BYTE e, BYTE second, std::initializer_list<BYTE> digits) {
    if (e <= 0x9F)
        return BcdDigits(digits);
    if (e >= 0xF2 && e <= 0xFD)
        return Hex2(kRefNames[e - 0xF2], second);
    return std::string();
}

bool IsNumeralCellGlyph(int g) {
    return g < 312 && g != panel::kGlyphBlank;
}

// The highest element number of a kind whose field reads the element's table entry (0: the kind's field reads
// no table). A field naming a number past its table writes nothing, so no byte outside the table is read.
int TableLimit(char kind) {
    switch (kind) {
        case 'T':
        case 'C':
        case 'R':
        case 'G':
            return 31;
        case 'D':
            return 240;
        case 'O':
            return 4;
        default:
            return 0;
    }
}

// Whether a field of kind and number n may be written: a kind that reads a table only for an entry it holds;
// any other kind (inputs, markers, keys, analog and temperature inputs) for every number two hex digits name.
bool FieldNamesElement(char kind, int n) {
    const int limit = TableLimit(kind);
    return limit > 0 ? n >= 1 && n <= limit : n >= 0 && n <= 0xFF;
}

// Byte k of entry n of a 10-byte-entry table.
BYTE EntryByte(const BYTE* table, int n, int k) {
    return table[1 + 10 * (n - 1) + k];
}

} // namespace

void HmiWeekdayPair(int day, int glyphs[2]) {
    static const char* const kPairs[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    const char* pair = kPairs[((day % 7) + 7) % 7];
    glyphs[0] = GlyphFromChar(pair[0]);
    glyphs[1] = GlyphFromChar(pair[1]);
}

std::string ReferenceTextB(const BYTE* b, int nWidth) {
    const BYTE e = b[0];
    if ((e & 0x0F) == 0 && e >= 0x20 && e <= 0xD0)
        return Hex2(kRefNames[(e >> 4) - 2], b[1]);
    const int value = Bcd(e & 0x0F) * 10000 + Bcd(b[1]) * 100 + Bcd(b[2]);
    const std::string text = Format(nWidth == 4 ? "%.4d" : "%.5d", value);
    return text.substr(text.size() > static_cast<size_t>(nWidth) ? text.size() - nWidth : 0);
}

void GetHmiValueGlyphs(const CLadProgram& program, char kind, int n, int type, int values[16]) {
    for (int i = 0; i < 16; ++i)
        values[i] = panel::kGlyphBlank;
    if (TableLimit(kind) == 0 || !FieldNamesElement(kind, n))
        return;
    std::string text;
    bool bMap = false; // through GlyphFromChar, else character + 247
    switch (kind) {
        case 'C': {
            const BYTE* t = program.m_tblC;
            auto b = [&](int k) { return EntryByte(t, n, k); };
            if (b(1) < 0x80)
                text = EncodingA(b(2), {b(2), b(3), b(8)}, b(3), b(8), false);
            else if (type == 1)
                text = EncodingA(b(8), {b(8), b(9)}, b(9), t[kCounterExtraBase + n], false);
            else if (type == 2)
                text = EncodingA(b(2), {b(2), b(3), b(6)}, b(3), b(6), false);
            else if (type == 3)
                text = EncodingA(b(4), {b(4), b(5), b(7)}, b(5), b(7), false);
            else
                return;
            break;
        }
        case 'D': {
            const std::span<const BYTE> entry = PanelKindEntry(program, kKindDR, n);
            if (entry.empty())
                return;
            const BYTE* e = entry.data() + 1;
            const BYTE e0 = e[0];
            if ((e0 & 0x0F) == 0 && e0 >= 0x20 && e0 <= 0xD0) {
                text = ReferenceTextB(e, 6);
            } else {
                const int value = Bcd(e0 & 0x0F) * 10000 + Bcd(e[1]) * 100 + Bcd(e[2]);
                text = (e0 >> 4) == 1 ? Format("%.5d", -value) : Format(" %.5d", value);
            }
            break;
        }
        case 'G': {
            auto b = [&](int k) { return EntryByte(program.m_tblG, n, k); };
            bMap = true;
            if (type == 1)
                text = EncodingC(b(6), b(4), {b(6), b(4)});
            else if (type == 2)
                text = EncodingC(b(7), b(5), {b(7), b(5)});
            else if (type == 3)
                text = EncodingA(b(2), {b(2), b(3)}, b(3), b(8), true);
            else
                return;
            break;
        }
        case 'O': {
            const BYTE* rec = program.m_tblAQ + 10 * (n - 1) + 1;
            const bool bCurrent = program.IsCurrentOutput(n);
            if ((rec[0] & 0x0F) == 0 && rec[0] >= 0x20 && rec[0] <= 0xD0) {
                text = ReferenceTextB(rec, 4);
            } else {
                int value = Bcd(rec[0] & 0x0F) * 10000 + Bcd(rec[1]) * 100 + Bcd(rec[2]);
                if (bCurrent)
                    value *= 4;
                text = Format("%.4d", value);
            }
            for (size_t i = 0; i < text.size() && i < 16; ++i)
                values[i] = text[i] + 247;
            values[4] = bCurrent ? 356 : 333;
            values[5] = bCurrent ? 312 : panel::kGlyphBlank;
            return;
        }
        case 'R': {
            auto b = [&](int k) { return EntryByte(program.m_tblR, n, k); };
            auto pair = [&](int at, BYTE day) { HmiWeekdayPair(day, values + at); };
            auto two = [&](int at, BYTE v) {
                const int d = Bcd(v);
                values[at] = panel::kGlyphDigit0 + (d / 10) % 10;
                values[at + 1] = panel::kGlyphDigit0 + d % 10;
            };
            const int h = b(1) >> 4;
            if (h == 1 || h == 2) {
                pair(0, b(2));
                pair(2, b(3));
                for (int k = 0; k < 4; ++k)
                    two(4 + 2 * k, b(4 + k));
            } else if (h == 3) {
                for (int k = 0; k < 6; ++k)
                    two(2 * k, b(2 + k));
            } else if (h == 4) {
                pair(0, b(3));
                two(2, b(4));
                two(4, b(5));
                two(6, b(7));
            }
            return;
        }
        case 'T': {
            auto b = [&](int k) { return EntryByte(program.m_tblT, n, k); };
            bMap = true;
            text = EncodingA(b(2), {b(2), b(3)}, b(3), b(6), false);
            break;
        }
        default:
            return;
    }
    for (size_t i = 0; i < text.size() && i < 16; ++i)
        values[i] = bMap ? GlyphFromChar(text[i]) : text[i] + 247;
}

void BuildHmiFieldGlyphs(const CLadProgram& program, char kind, int n, int type, int c, int p,
                         int glyphs[64]) {
    if (p < 0 || p > 30 || c < 0 || c >= 64 || !FieldNamesElement(kind, n))
        return;
    const BYTE m = program.m_hmiPages[p + 1][c];
    // Cells past the page are never written. An in-row field's cells stay within the cells the editor
    // reserves for it and within its row: a data register's or counter's field is six cells (four for a
    // counter in mode 8), so a seventh placeholder would cover the character after it, or column 0 of the
    // next row.
    const int limit = m == 0xF2 ? std::min(std::max(HmiInRowSpan(program, kind, n), 4), 16 - c % 16) : 64 - c;
    auto put = [&](int k, int glyph) {
        if (k < limit)
            glyphs[c + k] = glyph;
    };
    auto putRun = [&](int from, std::initializer_list<int> run) {
        int k = from;
        for (int g : run)
            put(k++, g);
    };
    const int P = panel::kGlyphPlaceholder, B = panel::kGlyphBlank, PT = panel::kGlyphPoint;
    static const char kHex[] = "0123456789ABCDEF";
    auto kindAndNumber = [&] {
        put(1, kind + 247);
        put(2, kHex[(n / 16) & 15] + 247);
        put(3, kHex[n % 16] + 247);
    };
    // The timer's time base; the other kinds read no timer entry.
    const int timeBase = kind == 'T' ? EntryByte(program.m_tblT, n, 1) & 0x0F : 0;
    auto unitWord = [&](int base) {
        if (base >= 1 && base <= 3)
            putRun(10, {330, 348, 346});
        else if (base == 4)
            putRun(10, {324, 352, 357});
    };
    if (m == 0xF2) {
        kindAndNumber();
        if (kind == 'A' || kind == 'T') {
            put(0, P);
            put(4, P);
        } else if (kind == 'C' || kind == 'D') {
            putRun(4, {P, P, P});
            put(0, P);
        } else if (kind == 'I' || kind == 'M' || kind == 'X' || kind == 'Z') {
            put(0, P);
        }
        return;
    }
    if (m == 0xF1) {
        kindAndNumber();
        put(4, panel::kGlyphLabelSep);
        switch (kind) {
            case 'A':
                putRun(5, {P, PT, P, P, 333});
                break;
            case 'C':
            case 'D':
                putRun(5, {P, P, P, P, P, P});
                break;
            case 'I':
            case 'M':
            case 'X':
            case 'Z':
                putRun(5, {P, P, P});
                break;
            case 'R': {
                putRun(5, {P, P, P, P, P, P, P, P});
                const bool bDate = (EntryByte(program.m_tblR, n, 1) >> 4) == 3;
                put(7, bDate ? PT : B);
                put(10, bDate ? PT : panel::kGlyphColon);
                break;
            }
            case 'T':
                if (timeBase == 1)
                    putRun(5, {P, P, PT, P, P});
                else if (timeBase == 2)
                    putRun(5, {P, P, P, PT, P});
                else if (timeBase == 3 || timeBase == 4)
                    putRun(5, {P, P, P, P, B});
                unitWord(timeBase);
                break;
            default:
                break;
        }
        return;
    }
    if (m != 0xF0)
        return;
    kindAndNumber();
    put(4, panel::kGlyphLabelSep);
    int v[16];
    GetHmiValueGlyphs(program, kind, n, type, v);
    const BYTE mode = kind == 'C' ? EntryByte(program.m_tblC, n, 1) : 0;
    switch (kind) {
        case 'D':
            putRun(5, {v[0], v[1], v[2], v[3], v[4], v[5]});
            break;
        case 'C':
            if (mode < 0x80) {
                putRun(5, {v[0], v[1], v[2], v[3], v[4], v[5]});
            } else if ((mode >> 4) == 8) {
                if (type == 1) {
                    putRun(5, {v[0], v[1], IsNumeralCellGlyph(v[0]) ? PT : B, v[2], v[3]});
                    unitWord(1);
                } else if (type == 2 || type == 3) {
                    putRun(5, {v[0], v[1], v[2], v[3], v[4], v[5], type == 2 ? 496 : 497});
                }
            }
            break;
        case 'G':
            if (IsNumeralCellGlyph(v[0]))
                putRun(5, {v[0], v[1], PT, v[2], v[3]});
            else
                putRun(5, {v[0], v[1], v[2], v[3]}); // a reference shows its four characters
            put(10, 333);
            break;
        case 'T':
            if (timeBase == 1) {
                if (IsNumeralCellGlyph(v[0]))
                    putRun(5, {v[0], v[1], PT, v[2], v[3]});
                else
                    putRun(5, {v[0], v[1], v[2], v[3]});
            } else if (timeBase == 2) {
                if (IsNumeralCellGlyph(v[0]))
                    putRun(5, {v[0], v[1], v[2], PT, v[3]});
                else
                    putRun(5, {v[0], v[1], v[2], v[3]});
            } else if (timeBase == 3 || timeBase == 4) {
                putRun(5, {v[0], v[1], v[2], v[3], B});
            }
            unitWord(timeBase);
            break;
        case 'R': {
            // Three rows; a field below line 1 writes what the page has room for (`put` stops at cell 63).
            if (type == 2 || type == 3)
                putRun(1, {B, B, B});
            const int h = EntryByte(program.m_tblR, n, 1) >> 4;
            if (h >= 1 && h <= 3) {
                const int s = h == 3 ? PT : panel::kGlyphColon;
                putRun(5, {v[0], v[1], 292, v[2], v[3]});
                putRun(21, {v[4], v[5], s, v[6], v[7], 326, 325});
                putRun(37, {v[8], v[9], s, v[10], v[11], 326, 317, 317});
            } else if (h == 4) {
                putRun(8, {v[0], v[1]});
                putRun(21, {v[2], v[3], panel::kGlyphColon, v[4], v[5]});
                putRun(39, {panel::kGlyphColon, v[6], v[7]});
            }
            break;
        }
        default:
            break;
    }
}

} // namespace lad
