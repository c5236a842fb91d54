// The pages of the arithmetic, analog and MODBUS blocks (AS, MD, PI, MX, AR, MU): their parameter pages (PI, MX
// and AR have two sub-pages, the one shown marked in cell 63), their boxed value pages and the second part of
// the PI and AR value pages. A page's value lines are described once, as rows of a table, and the same rows
// paint the parameter page, the value page and the second part; the keys read the shown block back from its
// identity cells and the sub-page from cell 63.
#include "lad/view/panel/LadPanel.h"
#include "lad/view/panel/LadPanelEntries.h"

#include "lad/program/OperandText.h"
#include "lad/view/LadGlobals.h"

#include "common/panel/PanelText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace lad {

using namespace panel;

namespace {

constexpr int kMarkFirst = kGlyphDigit0 + 1, kMarkSecond = kGlyphDigit0 + 2; // cell 63: '1' and '2'
constexpr int kGlyphKeyLetters = 366; // glyphs from here up are passed over by the cursor
constexpr int kGlyphBoxEdgeCell = 277;

// How a value line fills its cells: c is the sign cell (column 4), the value follows in c + 1 to c + 6.
enum class Form : unsigned char {
    None,
    Signed,   // the sign cell and five digits; a parameter that names an operand: its four characters
    Unsigned, // a blank and five characters; a parameter of any other length: its first four characters
    Point3,   // three digits, the point, two digits (a sign in the sign cell); an operand: four characters
    Point4,   // four digits, the point, one digit
    Rate1,    // the ramp's gain: two digits, the point, two digits
    Rate2,    // the ramp's time: four digits, the point, one digit
};

// One value line of a page: the live record's field and the table entry's three bytes it shows.
struct Row {
    int line;        // 0-3
    int liveField;   // the run record's field (-1 none)
    Form live;       // on the parameter and value pages
    Form liveSecond; // on the second part of a value page
    int paramByte;   // the entry's first byte of the three (-1 none)
    Form param;
};

// A label of three glyphs from cell `cell` (0 leaves a cell as it is).
struct Label {
    int cell, a, b, c;
};

struct Page {
    const Row* rows;
    int nRows;
    const Label* labels;
    int nLabels;
};

constexpr int kSep = kGlyphLabelSep;
constexpr Label kLabelsAsMd[] = {{17, 333, 296, kSep}, {33, 333, 297, kSep}, {49, 333, 298, kSep}};
constexpr Row kRowsAsMd[] = {{0, 0, Form::Signed, Form::Signed, -1, Form::None},
                             {1, 1, Form::Signed, Form::Signed, 1, Form::Signed},
                             {2, 2, Form::Signed, Form::Signed, 4, Form::Signed},
                             {3, 3, Form::Signed, Form::Signed, 7, Form::Signed}};

constexpr Label kLabelsPi1[] = {
    {17, 322, 359, kSep}, {33, 331, 352, kSep}, {49, 331, 347, kSep}, {59, 330, 348, 346}};
constexpr Row kRowsPi1[] = {{0, 0, Form::Signed, Form::Signed, -1, Form::None},
                            {1, 3, Form::Signed, Form::Signed, 2, Form::Signed},
                            {2, 4, Form::Signed, Form::Signed, 5, Form::Signed},
                            {3, 5, Form::Signed, Form::Point3, 8, Form::Point3}};
constexpr Label kLabelsPi2[] = {{17, 330, 333, kSep},
                                {33, 327, 333, kSep},
                                {43, 330, 348, 346},
                                {49, 331, 362, kSep},
                                {59, 330, 348, 346}};
constexpr Row kRowsPi2[] = {{1, 6, Form::Signed, Form::Signed, 11, Form::Unsigned},
                            {2, 7, Form::Point4, Form::Point4, 14, Form::Point4},
                            {3, 8, Form::Point3, Form::Point3, 17, Form::Point3}};

constexpr Label kLabelsMx1[] = {{17, 333, 295, kSep}, {33, 333, 296, kSep}};
constexpr Row kRowsMx1[] = {{0, 0, Form::Signed, Form::Signed, -1, Form::None},
                            {1, 4, Form::Signed, Form::Signed, 2, Form::Signed},
                            {2, 5, Form::Signed, Form::Signed, 5, Form::Signed}};
constexpr Label kLabelsMx2[] = {{17, 333, 297, kSep}, {33, 333, 298, kSep}};
constexpr Row kRowsMx2[] = {{1, 6, Form::Signed, Form::Signed, 8, Form::Signed},
                            {2, 7, Form::Signed, Form::Signed, 11, Form::Signed}};
// The multiplexer's value page shows its four values on the four lines.
constexpr Row kRowsMxValue[] = {{0, 4, Form::Signed, Form::Signed, 2, Form::Signed},
                                {1, 5, Form::Signed, Form::Signed, 5, Form::Signed},
                                {2, 6, Form::Signed, Form::Signed, 8, Form::Signed},
                                {3, 7, Form::Signed, Form::Signed, 11, Form::Signed}};

constexpr Label kLabelsAr1Mode1[] = {{17, 323, 296, kSep}, {33, 323, 297, kSep}, {49, 324, 323, kSep}};
constexpr Label kLabelsAr1[] = {{17, 323, 295, kSep}, {33, 323, 296, kSep}, {49, 323, 297, kSep}};
constexpr Row kRowsAr1[] = {{0, 0, Form::Signed, Form::Signed, -1, Form::None},
                            {1, 1, Form::Signed, Form::Signed, 2, Form::Signed},
                            {2, 2, Form::Signed, Form::Signed, 5, Form::Signed},
                            {3, 3, Form::Signed, Form::Signed, 8, Form::Signed}};
constexpr Label kLabelsAr2Mode1[] = {
    {1, 330, 0, kSep}, {17, 329, 0, kSep}, {33, 312, 0, kSep}, {49, 313, 0, kSep}};
constexpr Row kRowsAr2Mode1[] = {{0, 4, Form::Unsigned, Form::Unsigned, 11, Form::Unsigned},
                                 {1, 5, Form::Unsigned, Form::Unsigned, 14, Form::Unsigned},
                                 {2, 6, Form::Rate1, Form::Rate1, 17, Form::Rate1},
                                 {3, 7, Form::Signed, Form::Signed, 20, Form::Signed}};
constexpr Label kLabelsAr2Mode2[] = {{17, 323, 298, kSep}, {33, 324, 323, kSep}, {49, 331, 344, kSep}};
constexpr Row kRowsAr2Mode2[] = {{1, 4, Form::Unsigned, Form::Unsigned, 11, Form::Unsigned},
                                 {2, 5, Form::Unsigned, Form::Unsigned, 14, Form::Unsigned},
                                 {3, 6, Form::Rate2, Form::Rate2, 17, Form::Rate2}};

template <size_t R, size_t L>
constexpr Page MakePage(const Row (&rows)[R], const Label (&labels)[L]) {
    return {rows, (int)R, labels, (int)L};
}
template <size_t R>
constexpr Page MakePage(const Row (&rows)[R]) {
    return {rows, (int)R, nullptr, 0};
}

bool IsDecimalChar(char c) {
    return c >= '0' && c <= '9';
}

// The ramp's mode (byte 1's high nibble): mode 2 ramps by time, every other mode is shown as mode 1.
int RampMode(const BYTE* e) {
    return e[1] >> 4;
}

// The page of a kind and sub-page (1 or 2); the ramp's by its mode.
Page ParamPageOf(char first, char kind, int sub, int rampMode) {
    if ((first == 'A' && kind == 'S') || (first == 'M' && kind == 'D'))
        return MakePage(kRowsAsMd, kLabelsAsMd);
    if (kind == 'I')
        return sub == 2 ? MakePage(kRowsPi2, kLabelsPi2) : MakePage(kRowsPi1, kLabelsPi1);
    if (kind == 'X')
        return sub == 2 ? MakePage(kRowsMx2, kLabelsMx2) : MakePage(kRowsMx1, kLabelsMx1);
    if (sub == 2)
        return rampMode == 2 ? MakePage(kRowsAr2Mode2, kLabelsAr2Mode2) : MakePage(kRowsAr2Mode1, kLabelsAr2Mode1);
    return rampMode == 1 ? MakePage(kRowsAr1, kLabelsAr1Mode1) : MakePage(kRowsAr1, kLabelsAr1);
}

} // namespace

// ---- the kinds, their entries and live fields

bool CLadPanel::IsTwoLetterKind(char first, char kind) {
    return (first == 'A' && (kind == 'S' || kind == 'R')) || (first == 'M' && (kind == 'D' || kind == 'X' || kind == 'U')) ||
           (first == 'P' && kind == 'I');
}

const BYTE* CLadPanel::TwoLetterEntry(char first, char kind, int n) const {
    return PanelTwoLetterEntry(m_program, first, kind, n).data();
}

// Field k of block n's run record, as the record lays its values out (AS, MD: result and the three operands;
// PI: output, -, -, SV, PV, Ts, Kp, Ti, Td; MX: output, -, -, -, the four values; AR: output and its seven
// parameters; MU: the function code and the two values). FALSE when nothing is kept.
bool CLadPanel::LiveBlockField(char kind, int n, int k, int& value) const {
    const CLadRunState* rec = m_host.RunState().pRecords;
    value = 0;
    if (!rec || n < 1)
        return false;
    switch (kind) {
        case 'S':
        case 'D': {
            if (n > 31)
                return false;
            const ArithRun& r = kind == 'S' ? rec->m_runAS[n - 1] : rec->m_runMD[n - 1];
            const int f[4] = {r.nResult, r.nV1, r.nV2, r.nV3};
            if (k < 0 || k > 3)
                return false;
            value = f[k];
            return true;
        }
        case 'I': {
            if (n > 15)
                return false;
            const PidRun& r = rec->m_simPI[n - 1];
            const int f[9] = {r.nMV, r.nPower, r.nPowerPrev, r.nSV, r.nPV, r.nTs, r.nKp, r.nTi, r.nTd};
            if (k < 0 || k > 8)
                return false;
            value = f[k];
            return true;
        }
        case 'X': {
            if (n > 15)
                return false;
            const MuxRun& r = rec->m_runMX[n - 1];
            if (k == 0)
                value = r.nOut;
            else if (k >= 4 && k <= 7)
                value = r.nV[k - 4];
            else
                return false;
            return true;
        }
        case 'R': {
            if (n > 15)
                return false;
            const RampRun& r = rec->m_simAR[n - 1];
            if (k == 0)
                value = r.nOut;
            else if (k >= 1 && k <= 7)
                value = r.nParam[k - 1];
            else
                return false;
            return true;
        }
        case 'U': {
            if (n > 15)
                return false;
            const MuRun& r = rec->m_runMU[n - 1];
            const int f[3] = {r.nCode, r.nV1, r.nV2};
            if (k < 0 || k > 2)
                return false;
            value = f[k];
            return true;
        }
        default:
            return false;
    }
}

// ---- the field forms

// A number text with a point: a sign ('-') into the sign cell c, nInt digits, the point and the rest of
// nDigits digits from c + 1. A text that does not begin with a digit (an operand) shows its first four
// characters from c + 1.
void CLadPanel::PutPointed(int c, const char* text, int nInt, int nDigits) {
    const bool bNeg = text[0] == '-';
    const char* body = bNeg ? text + 1 : text;
    if (IsDecimalChar(body[0]) && (int)std::strlen(body) >= nDigits) {
        m_lcdCells[c] = bNeg ? kGlyphSignMinus : kGlyphBlank;
        int k = c + 1;
        for (int i = 0; i < nDigits; ++i) {
            if (i == nInt)
                m_lcdCells[k++] = kGlyphPoint;
            m_lcdCells[k++] = GlyphFromChar(body[i]);
        }
        return;
    }
    for (int i = 0; i < 4 && text[i]; ++i)
        m_lcdCells[c + 1 + i] = GlyphFromChar(text[i]);
}

void CLadPanel::PutLiveForm(int c, int form, int value) {
    switch ((Form)form) {
        case Form::Signed:
            PutSignedLive(c, value);
            break;
        case Form::Unsigned: {
            const std::string t = Format("%.5d", value);
            m_lcdCells[c] = kGlyphBlank;
            for (int i = 0; i < 5; ++i)
                m_lcdCells[c + 1 + i] = GlyphFromChar(t[i]);
            break;
        }
        case Form::Point3:
            PutPointed(c, Format("%.5d", value).c_str(), 3, 5);
            break;
        case Form::Point4:
            PutPointed(c, Format("%.5d", value).c_str(), 4, 5);
            break;
        case Form::Rate1:
        case Form::Rate2: {
            // The ramp keeps its gain in hundredths (mode 1) and its time in tenths of a second (mode 2): the
            // whole part and the fraction come from that number, so no float rounding drops a hundredth, and a
            // negative value shows its sign in the sign cell and its magnitude.
            const bool bGain = (Form)form == Form::Rate1;
            const int scale = bGain ? 100 : 10;
            const int a = std::abs(value);
            const std::string t =
                bGain ? Format("%.2d.%.2d", a / scale, a % scale) : Format("%.4d.%d", a / scale, a % scale);
            m_lcdCells[c] = value < 0 ? kGlyphSignMinus : kGlyphBlank;
            const int nCells = bGain ? 5 : 6;
            for (int i = 0; i < nCells && i < (int)t.size(); ++i)
                m_lcdCells[c + 1 + i] = GlyphFromChar(t[i]);
            break;
        }
        case Form::None:
            break;
    }
}

void CLadPanel::PutParamForm(int c, int form, const BYTE* code) {
    switch ((Form)form) {
        case Form::Signed:
            PutSignedParam(c, code);
            break;
        case Form::Unsigned: {
            const CString text = OperandName(code, 5, kOperandSlot);
            const int n = text.GetLength() == 5 ? 5 : std::min(text.GetLength(), 4);
            for (int i = 0; i < n; ++i)
                m_lcdCells[c + 1 + i] = GlyphFromChar(text[i]);
            break;
        }
        case Form::Point3:
            PutPointed(c, OperandName(code, 5, kOperandSlot), 3, 5);
            break;
        case Form::Point4:
        case Form::Rate2:
            PutPointed(c, OperandName(code, 5, kOperandSlot), 4, 5);
            break;
        case Form::Rate1: {
            // The ramp's gain is the number the run reads from the three bytes (hundredths, at most 10.00): the
            // last four of its five digits, two before the point (the first four would show 3.75 as 00.03).
            const CString text = OperandName(code, 5, kOperandSlot);
            const bool bNumber = text.GetLength() == 5 && IsDecimalChar(text[0]);
            PutPointed(c, bNumber ? text.GetString() + 1 : text.GetString(), 2, 4);
            break;
        }
        case Form::None:
            break;
    }
}

// The rows of a page from cell base: the live records while the program runs, else the table entry.
void CLadPanel::PaintBlockRows(int base, char kind, int n, const BYTE* e, const void* pageRows, int nRows,
                               bool bSecond) {
    const Row* rows = static_cast<const Row*>(pageRows);
    const bool bLive = Live();
    for (int i = 0; i < nRows; ++i) {
        const Row& r = rows[i];
        const int c = base + 16 * r.line + 4;
        if (bLive) {
            int value = 0;
            if (r.liveField >= 0 && LiveBlockField(kind, n, r.liveField, value))
                PutLiveForm(c, (int)(bSecond ? r.liveSecond : r.live), value);
        } else if (r.paramByte >= 0) {
            PutParamForm(c, (int)r.param, e + r.paramByte);
        }
    }
}

// ---- parameter pages

void CLadPanel::PaintTwoLetterPage(char first, char kind, int n, int keep63) {
    const BYTE* e = TwoLetterEntry(first, kind, n);
    if (!e)
        return;
    m_lcdCells[12] = GlyphFromChar(first);
    m_lcdCells[13] = GlyphFromChar(kind);
    PutText(14, Format("%.2X", n).c_str());
    if (kind == 'U') {
        PaintMuPage(e);
        return;
    }
    int sub = 0;
    if (kind == 'I' || kind == 'X' || kind == 'R') {
        // Every call flips the sub-page: a caller that wants the first one blanks cell 63 first.
        sub = keep63 == kMarkFirst ? 2 : 1;
        m_lcdCells[63] = sub == 2 ? kMarkSecond : kMarkFirst;
    }
    const Page page = ParamPageOf(first, kind, sub, RampMode(e));
    for (int i = 0; i < page.nLabels; ++i) {
        const Label& l = page.labels[i];
        const int g[3] = {l.a, l.b, l.c};
        for (int k = 0; k < 3; ++k)
            if (g[k])
                m_lcdCells[l.cell + k] = g[k];
    }
    PaintBlockRows(0, kind, n, e, page.rows, page.nRows, false);
    if (kind == 'I' || kind == 'X')
        m_lcdCells[31] = kGlyphDigit0 + std::min(e[1] & 0x0F, 9);
}

void CLadPanel::PaintMuPage(const BYTE* e) {
    auto hex = [](int v) { return GlyphFromChar(ToHexChar(v & 0x0F)); };
    const int label[3][3] = {{320, 315, kGlyphLabelSep}, {333, 296, kGlyphLabelSep}, {333, 297, kGlyphLabelSep}};
    for (int line = 1; line <= 3; ++line)
        for (int k = 0; k < 3; ++k)
            m_lcdCells[16 * line + 1 + k] = label[line - 1][k];
    // The slave station (bytes 8 and 9) as two hex digits.
    const int station = 100 * e[8] + BcdToInt(e[9]);
    m_lcdCells[20] = hex(station / 16);
    m_lcdCells[21] = hex(station);
    // The slave's address: a data register, or four hex digits of the number bytes 2-4 hold.
    if (e[2] == 0x80) {
        PutText(36, "DR");
        m_lcdCells[38] = hex(e[3] >> 4);
        m_lcdCells[39] = hex(e[3]);
    } else {
        const int v = BcdToInt(e[2]) * 10000 + BcdToInt(e[3]) * 100 + BcdToInt(e[4]);
        m_lcdCells[36] = hex(v / 4096);
        m_lcdCells[37] = hex(v / 256);
        m_lcdCells[38] = hex(v / 16);
        m_lcdCells[39] = hex(v);
    }
    // The data register of the values.
    PutText(52, "DR");
    m_lcdCells[54] = hex(e[6] >> 4);
    m_lcdCells[55] = hex(e[6]);
}

// ---- value pages

void CLadPanel::PaintTwoLetterValue(int t, char first, char kind, int n) {
    const BYTE* e = TwoLetterEntry(first, kind, n);
    if (!e)
        return;
    const bool bNarrowEdge = kind == 'U' || kind == 'X';
    // The box's right edge moves to column 11.
    const int right[4] = {476, bNarrowEdge ? 371 : kGlyphBoxEdgeCell, kGlyphBoxEdgeCell, 474};
    for (int line = 0; line < 4; ++line) {
        m_lcdCells[t + 16 * line + 11] = right[line];
        m_lcdCells[t + 16 * line + 12] = kGlyphBlank;
    }
    const bool bInputs = kind == 'R' || kind == 'X';
    m_lcdCells[t + 35] = bInputs ? 407 : 371;
    if (bInputs)
        m_lcdCells[t + 19] = 407;
    m_lcdCells[t + 44] = GlyphFromChar(first);
    m_lcdCells[t + 45] = GlyphFromChar(kind);
    PutText(t + 46, Format("%.2X", n).c_str());
    if (kind == 'U') {
        PaintMuValue(t, e, n);
        m_nLcdCursor = t + 56;
        return;
    }
    // The output (AS, MD: bytes 10-11; PI: 20-21; AR: 27-28).
    const int out = kind == 'I' ? 20 : kind == 'R' ? 27 : kind == 'X' ? -1 : 10;
    if (out >= 0) {
        const BYTE outKind = e[out], outNumber = e[out + 1];
        if (outKind == 0) {
            PutText(t + 28, "Nop");
        } else {
            m_lcdCells[t + 28] = GlyphFromChar(outKind == 1 ? 'M' : 'N');
            PutText(t + 29, Format("%.2X", outNumber).c_str());
        }
    }
    Page page{};
    switch (kind) {
        case 'S':
        case 'D':
            page = MakePage(kRowsAsMd);
            break;
        case 'I':
            page = MakePage(kRowsPi1);
            break;
        case 'R':
            page = MakePage(kRowsAr1);
            break;
        default:
            page = MakePage(kRowsMxValue);
            break;
    }
    PaintBlockRows(t, kind, n, e, page.rows, page.nRows, false);
    if (kind == 'R') {
        m_lcdCells[t + 3] = 373;
        m_lcdCells[t + 2] = kGlyphDigit0 + std::min(RampMode(e), 9);
        PutInputField(t + 16, e[23], e[24]);
        PutInputField(t + 32, e[25], e[26]);
    } else if (kind == 'X') {
        PutInputField(t + 16, e[14], e[15]);
        PutInputField(t + 32, e[16], e[17]);
    }
    // PI and MX keep their mode (0-3) in byte 1's low half.
    if (kind == 'I' || kind == 'X')
        m_lcdCells[t + 2] = kGlyphDigit0 + std::min(e[1] & 0x0F, 9);
    if (kind == 'I' || kind == 'R') {
        m_bValueFieldAlt = 1;
        m_lcdCells[t + 63] = kMarkFirst;
    }
    m_nLcdCursor = kind == 'S' || kind == 'D' ? t + 56 : FirstFieldCell(t);
}

// The first cell of line 3's value from cell 52 on: a digit or the sign of a negative value (blanks, letters
// and marks are passed over).
int CLadPanel::FirstFieldCell(int t) const {
    int c = t + 52;
    while (c < t + 63 && m_lcdCells[c] != kGlyphSignMinus &&
           (m_lcdCells[c] == kGlyphBlank || m_lcdCells[c] >= kGlyphColon))
        ++c;
    return c;
}

void CLadPanel::PaintMuValue(int t, const BYTE* e, int n) {
    auto four = [&](int cell, const std::string& text) {
        for (int i = 0; i < 4 && i < (int)text.size(); ++i)
            m_lcdCells[cell + i] = GlyphFromChar(text[i]);
    };
    if (Live()) {
        int code = 0, v1 = 0, v2 = 0;
        LiveBlockField('U', n, 0, code);
        LiveBlockField('U', n, 1, v1);
        LiveBlockField('U', n, 2, v2);
        four(t + 23, Format("%.2X", code & 0xFF));
        four(t + 37, Format("%.4X", v1 & 0xFFFF));
        four(t + 53, Format("%.4X", v2 & 0xFFFF));
        return;
    }
    m_lcdCells[t + 4] = kGlyphDigit0 + std::min(e[1] >> 4, 9);
    four(t + 23, Format("%.2X", (BcdToInt(e[9]) + 100 * e[8]) & 0xFF));
    if (e[2] == 0x80)
        four(t + 37, Format("DR%.2X", e[3]));
    else
        four(t + 37, Format("%.4X", BcdToInt(e[4]) + 100 * BcdToInt(e[3]) + 10000 * e[2]));
    four(t + 53, Format("DR%.2X", e[6]));
}

void CLadPanel::FormatLcdValue(int kind) {
    if (kind != 22 && kind != 24)
        return;
    const int t = ValuePageTop();
    if (t < 0 || t + kLcdWindowCells > kLcdBufferCells)
        return;
    const char letter = kind == 22 ? 'I' : 'R';
    const char first = kind == 22 ? 'P' : 'A';
    const int n = 16 * HexCharValue(GlyphToChar(m_lcdCells[t + 46])) + HexCharValue(GlyphToChar(m_lcdCells[t + 47]));
    const BYTE* e = TwoLetterEntry(first, letter, n);
    if (!e)
        return;
    if (letter == 'R')
        m_lcdCells[t + 2] = kGlyphDigit0 + std::min(RampMode(e), 9);
    for (int line = 0; line < 4; ++line)
        std::fill(m_lcdCells + t + 16 * line + 4, m_lcdCells + t + 16 * line + 11, kGlyphBlank);
    const bool bSecond = m_lcdCells[t + 63] == kMarkFirst;
    m_lcdCells[t + 63] = bSecond ? kMarkSecond : kMarkFirst;
    const Page page = ParamPageOf(first, letter, bSecond ? 2 : 1, RampMode(e));
    PaintBlockRows(t, letter, n, e, page.rows, page.nRows, true);
    m_nLcdCursor = FirstFieldCell(t);
}

void CLadPanel::SkipCursorToDigit() {
    if (m_nLcdCursor % kLcdWindowCells == 13)
        return;
    for (int guard = 0; guard < 16; ++guard) {
        const int c = m_nLcdCursor;
        const int g = m_lcdCells[c];
        if (g != kGlyphBlank && g != kGlyphPoint && g < kGlyphKeyLetters)
            return;
        const int next = c % 16 <= 7 ? c + 1 : c - 1;
        if (next < 0 || next >= kLcdBufferCells || next / 16 != c / 16)
            return;
        m_nLcdCursor = next;
    }
}

bool CLadPanel::ShowOtherBlockPart(int d) {
    if (m_nPanelLevel != 2 || !m_bKeyHold || m_nPanelEditMode != 3)
        return false;
    if (m_nPanelMenu == 3) {
        // Only while the two-part flag is set: the block is painted again from its identity, which turns a
        // PI, MX or AR page to its other sub-page. Without the flag the held key leaves the page as it is.
        if (!m_bValueFieldAlt)
            return false;
        const BlockId id = ParamPageBlock();
        PutCursorGlyphBack();
        PaintBlockPage(id.first, id.kind, id.n);
        if (d > 0 && m_nLcdCursor != 13)
            SkipCursorToDigit();
        TakeCursorGlyph();
        return true;
    }
    if (OnValuePage() && m_bValueFieldAlt) {
        const BlockId id = ValuePageBlock();
        const int kind = id.first == 'P' && id.kind == 'I' ? 22 : id.first == 'A' && id.kind == 'R' ? 24 : 0;
        if (!kind)
            return false;
        PutCursorGlyphBack();
        FormatLcdValue(kind);
        m_nLcdCursor = ValuePageTop() + 45;
        TakeCursorGlyph();
        return true;
    }
    return false;
}

} // namespace lad

namespace lad {

using namespace panel;

// ---- cursor moves on the parameter pages of the two-letter kinds

// Up and Down in edit mode 3: between the kind letter (13) and the value lines; the ramp's page turns to its
// other sub-page past its ends.
void CLadPanel::MoveTwoLetterParamField(bool bUp) {
    const BlockId id = ParamPageBlock();
    const int c = m_nLcdCursor, row = c / 16;
    const bool bFirstSub = m_lcdCells[63] != kMarkSecond;
    int to = c;
    bool bSnap = true;
    auto repaint = [&](int cursor) {
        PaintBlockPage(id.first, id.kind, id.n);
        to = cursor;
    };
    switch (id.kind) {
        case 'S':
        case 'D':
            if (bUp)
                to = c == 13 ? 53 : row == 1 ? 13 : c - 16;
            else
                to = c == 13 ? 21 : row == 3 ? 13 : c + 16;
            break;
        case 'I':
            if (bUp)
                to = c == 13 ? 53 : row == 1 ? 13 : c - 16;
            else
                to = c == 13 ? 21 : c == 31 ? 37 : row == 3 ? 13 : c + 16;
            break;
        case 'X':
            if (bUp)
                to = c == 13 ? 37 : row == 1 ? 13 : row == 2 ? c - 16 : c;
            else
                to = c == 13 ? 21 : c == 31 ? 37 : row == 1 ? c + 16 : 13;
            break;
        case 'R': {
            const BYTE* e = TwoLetterEntry('A', 'R', id.n);
            const int mode = e ? RampMode(e) : 0;
            if (bFirstSub) {
                if (bUp) {
                    if (c == 13)
                        repaint(53);
                    else
                        to = row == 1 ? 13 : c - 16;
                } else {
                    if (c == 13)
                        to = 21;
                    else if (c == 31)
                        to = 37;
                    else if (row == 3)
                        repaint(13);
                    else
                        to = c + 16;
                }
            } else {
                if (bUp) {
                    if (row == 0)
                        repaint(53);
                    else
                        to = row == 1 && mode == 2 ? 13 : c - 16;
                } else {
                    if (c == 13)
                        to = 21;
                    else if (row == 3)
                        repaint(13);
                    else
                        to = c + 16;
                }
            }
            break;
        }
        case 'U':
            bSnap = false;
            if (bUp)
                to = c == 13 ? 55 : (c == 54 || c == 55 || c == 36 || c == 37) ? c - 16 : (c == 38 || c == 39) ? 21
                     : (c == 20 || c == 21) ? 13 : c;
            else
                to = c == 13 ? 21 : (c == 20 || c == 21) ? 39 : (c == 38 || c == 39) ? c + 16
                     : (c == 36 || c == 37) ? 55 : (c == 54 || c == 55) ? 13 : c;
            break;
        default:
            return;
    }
    m_nLcdCursor = std::clamp(to, 0, kLcdWindowCells - 1);
    if (bSnap)
        SkipCursorToDigit();
}

// Left (-1) and Right (+1) in edit modes 3 and 4: over the digits of a line, onto a sign cell, between the two
// digits of the block number; the ramp's second sub-page also reaches its number from the kind letter.
void CLadPanel::MoveTwoLetterParamCursor(int d) {
    const BlockId id = ParamPageBlock();
    const int c = m_nLcdCursor;
    const bool bEdit = m_nPanelEditMode == 4;
    const bool bFirstSub = m_lcdCells[63] != kMarkSecond;
    const int next = c + d;
    auto digitOrPoint = [&](int k) {
        return k >= 0 && k < kLcdWindowCells && k / 16 == c / 16 &&
               (IsDigitGlyph(m_lcdCells[k]) || m_lcdCells[k] == kGlyphPoint);
    };
    // Towards a digit, with the point skipped.
    auto towards = [&]() -> int {
        if (!digitOrPoint(next))
            return -1;
        int to = next;
        if (m_lcdCells[to] == kGlyphPoint && to + d >= 0 && to + d < kLcdWindowCells)
            to += d;
        return to;
    };
    auto in = [c](std::initializer_list<int> cells) { return std::find(cells.begin(), cells.end(), c) != cells.end(); };
    // PI's and MX's mode digit (cell 31) is reached while browsing the first sub-page by Right from line 1's
    // last stop, where Left from it comes back.
    auto modeFromLine1 = [&] { return d > 0 && !bEdit && bFirstSub && c / 16 == 1 && c % 16 < 15; };
    int to = c;
    bool bSkip = false;
    if (id.kind != 'U' && ((d > 0 && c == 14) || (d < 0 && c == 15))) {
        to = d > 0 ? 15 : 14;
        if (id.kind == 'R' && d < 0 && !bEdit)
            to = 13;
        m_nLcdCursor = to;
        return;
    }
    switch (id.kind) {
        case 'S':
        case 'D':
            if (c == 13)
                return;
            if (d < 0 && in({21, 37, 53}))
                to = c - 1;
            else if (const int t = towards(); t >= 0)
                to = t;
            break;
        case 'I':
            if (c == 13 || (c == 31 && (d > 0 || bEdit)))
                return;
            if (d < 0 && bFirstSub && in({21, 37}))
                to = c - 1;
            else if (const int t = towards(); t >= 0)
                to = t;
            else if (d < 0 && bFirstSub && c == 31)
                to = 25;
            else if (modeFromLine1())
                to = 31;
            bSkip = d < 0;
            break;
        case 'X':
            if (c == 13 || (d > 0 && c == 31))
                return;
            if (d < 0 && bEdit) {
                if (const int t = towards(); t >= 0)
                    to = t;
                else if (in({17, 33}))
                    to = c - 1;
            } else if (const int t = towards(); t >= 0) {
                to = t;
            } else if (d < 0 && in({21, 37})) {
                to = c - 1;
            } else if (d < 0 && bFirstSub && c == 31) {
                to = 25;
            } else if (modeFromLine1()) {
                to = 31;
            }
            break;
        case 'R':
            if (d < 0) {
                if (bFirstSub && in({21, 37, 53}))
                    to = c - 1;
                else if (!bFirstSub && c == 13 && !bEdit)
                    to = 9;
                else if (!bFirstSub && c == 53)
                    to = c - 1;
                else if (c == 13)
                    return;
                else if (const int t = towards(); t >= 0)
                    to = t;
                else if (c == 31)
                    to = 25;
                bSkip = to != 13;
            } else {
                if (c == 13 || c == 31)
                    return;
                if (const int t = towards(); t >= 0)
                    to = t;
                else if (!bFirstSub && !bEdit && (c == 8 || c == 9) && m_lcdCells[c + 1] == kGlyphBlank)
                    to = 13;
            }
            break;
        case 'U': {
            if (c == 13)
                return;
            const bool bLeftStop = bEdit ? in({21, 37, 39, 55}) || (c == 38 && m_lcdCells[36] != 329)
                                         : in({21, 39, 40, 55}) || (c == 38 && m_lcdCells[37] != 329);
            const bool bRightStop = bEdit ? c == 20 : in({20, 36, 37, 38, 54});
            if (d < 0 && bLeftStop)
                to = c - 1;
            else if (d > 0 && bRightStop)
                to = c + 1;
            break;
        }
        default:
            return;
    }
    m_nLcdCursor = std::clamp(to, 0, kLcdWindowCells - 1);
    if (bSkip && m_nLcdCursor != 13)
        SkipCursorToDigit();
}

} // namespace lad

namespace lad {

using namespace panel;

// ---- the ramp's value fields

// The field of line r of a two-letter page whose lines begin at cell t, from the rows its painter reads (the
// page of the kind's sub-page or part 1 or 2, the ramp's by its mode): its sign cell (column 4), its digit
// cells (a point the line shows left out; a line showing a reference keeps its four characters in a row), the
// entry's first byte of the three it stores into and the range its number steps in. The ranges: AS and MD
// -32767 to 32767; MX and the signed lines of PI -32768 to 32767, PI's other lines 0-65535; the ramp's mode 1
// first part -10000 to 20000, its second part 0-20000, 1-10000, 0-1000 (the gain in hundredths) and -10000 to
// 10000, every other ramp line 0-32767 (while the two-part flag is set; without it -32768 to 32767). FALSE
// where line r has no value.
bool CLadPanel::TwoLetterRowField(int t, char first, char kind, int sub, int mode, int r, RampField& f) const {
    if (!IsTwoLetterKind(first, kind) || kind == 'U' || r < 0 || r > 3)
        return false;
    const Page page = ParamPageOf(first, kind, sub, mode);
    const Row* row = nullptr;
    for (int i = 0; i < page.nRows; ++i)
        if (page.rows[i].line == r && page.rows[i].paramByte >= 0)
            row = &page.rows[i];
    if (!row)
        return false;
    const int c = t + 16 * r + 4;
    f = RampField();
    f.sign = c;
    f.byte = row->paramByte;
    for (int i = 0; i < 5; ++i)
        f.digits[i] = c + 1 + i;
    switch (row->param) {
        case Form::Rate1: {
            const int cells[4] = {c + 1, c + 2, c + 4, c + 5};
            std::copy(cells, cells + 4, f.digits);
            f.nDigits = 4;
            break;
        }
        case Form::Point3:
            if (m_lcdCells[c + 4] == kGlyphPoint)
                f.digits[3] = c + 5, f.digits[4] = c + 6;
            break;
        case Form::Rate2:
        case Form::Point4:
            if (m_lcdCells[c + 5] == kGlyphPoint)
                f.digits[4] = c + 6;
            break;
        default:
            break;
    }
    if (kind == 'S' || kind == 'D') {
        f.lo = -32767, f.hi = 32767;
    } else if (kind == 'X' || (kind == 'I' && row->param == Form::Signed)) {
        f.lo = -32768, f.hi = 32767;
    } else if (kind == 'I') {
        f.lo = 0, f.hi = 65535;
    } else if (!m_bValueFieldAlt) {
        // The ramp without the two-part flag (a parameter page reached by a step that cleared it): a value
        // steps as any signed value, a gain or time of four digits within 0-32767.
        f.lo = f.nDigits == 5 ? -32768 : 0, f.hi = 32767;
    } else if (mode == 1 && sub != 2) {
        f.lo = -10000, f.hi = 20000;
    } else if (mode == 1) {
        static const int kLo[4] = {0, 1, 0, -10000}, kHi[4] = {20000, 10000, 1000, 10000};
        f.lo = kLo[r], f.hi = kHi[r];
    } else {
        f.lo = 0, f.hi = 32767;
    }
    return true;
}

// The field of line r on the ramp's value page: the part on show (cell 63) laid out for the mode digit in
// cell 2.
bool CLadPanel::RampValueField(int t, int r, RampField& f) const {
    const BlockId id = ValuePageBlock();
    if (!(id.first == 'A' && id.kind == 'R') || !TwoLetterEntry('A', 'R', id.n))
        return false;
    const bool bSecond = m_lcdCells[t + 63] == kMarkSecond;
    return TwoLetterRowField(t, 'A', 'R', bSecond ? 2 : 1, m_lcdCells[t + 2] - kGlyphDigit0, r, f);
}

} // namespace lad
