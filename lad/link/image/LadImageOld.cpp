/*
 * Turns the current program into the records of the older image, and turns the older replies back
 * into the program's bytes. Each table's record builder starts from Entry, puts its fields at
 * fixed positions and finishes with the record's command number. BuildTable picks the entries
 * worth sending, and BuildAll joins the line frames, the tables and the glyphs. On a Read,
 * DecodeOldEntry checks a reply's length and hands it to the table's Decode function, which writes
 * the older layout into the entry. FinishOlderRead then converts the whole program once every
 * reply is in.
 */
#include "lad/link/image/LadImageOld.h"

#include "lad/link/image/ImageChars.h"
#include "lad/link/image/LineFrames.h"
#include "lad/program/CliFile.h"

#include "common/HexDigits.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lad::image {

namespace {

using namespace chars;

// ---- the writer's fields

// Q(r0): a parameter reference of the older image, five characters: the letter of its kind, '0', its number's
// one hex digit and two blanks.
std::string OldRef(BYTE r0) {
    // The high nibble picks the letter: 0xA gives 'A', 0xC gives 'C', 0xD gives 'V', and any other
    // nibble gives 'T'. OldRefByte reads 'T' back as 0xB.
    char letter = 'T';
    switch (r0 >> 4) {
        case 0xA:
            letter = 'A';
            break;
        case 0xC:
            letter = 'C';
            break;
        case 0xD:
            letter = 'V';
            break;
        default:
            break;
    }
    return std::string{letter, '0', H(r0), ' ', ' '};
}

// G(k): the letter of a comparator operand's kind byte; none outside 0xF2-0xF5 (the position keeps its '0').
char CompareLetter(BYTE k) {
    switch (k) {
        case 0xF2:
            return 'V';
        case 0xF3:
            return 'A';
        case 0xF4:
            return 'T';
        case 0xF5:
            return 'C';
        default:
            return '0';
    }
}

// The timer's reset contact and the counter's operands: two blanks are no operand either.
std::string OldOperand(BYTE l, BYTE b) {
    // A blank pair goes out as three blanks. On the way back, TakeOldOperand stores a blank pair
    // as "Lo".
    if (l == ' ' && b == ' ')
        return "   ";
    return Operand(l, b);
}

// Every older table record begins alike: the letters "FW" and the table's letter, then the entry
// number at position 8. The fields start at 10.
FrameText Entry(int nLength, const ImageTarget& target, char letter, int n) {
    FrameText f(nLength, target, std::string("FW") + letter);
    f.Put(8, NN(n));
    return f;
}

// 24 bytes. The mode's low nibble goes at 13 and its high nibble at 15, with '8' standing for a
// high nibble of 0. DecodeTimer reads 15 and 13 back the same way. The preset goes at 16 as five
// characters: '0' and two digit pairs below 0xA0, otherwise a reference.
ImageFrame TimerRecord(const BYTE* e, const ImageTarget& target, int n) {
    FrameText f = Entry(24, target, 'T', n);
    f.Put(10, OldOperand(e[4], e[5]));
    f.Put(13, D(e[1]));
    f.Put(14, '0');
    f.Put(15, (e[1] >> 4) == 0 ? '8' : D(e[1] >> 4));
    f.Put(16, e[2] < 0xA0 ? "0" + DD(e[2]) + DD(e[3]) : OldRef(e[2]));
    return f.Finish(kCmdOldTimer);
}

// A reference or three digit pairs, six characters (a reference ends with a third blank).
std::string OldValue6(BYTE a, BYTE b, BYTE c) {
    // A reference takes only five characters, so the trailing blank keeps the field six wide, like
    // three digit pairs.
    return a < 0xA0 ? DD(a) + DD(b) + DD(c) : OldRef(a) + " ";
}

// Modes other than 8 take 26 bytes. Mode 7 puts "I0" and its low nibble at 10 in place of the
// first operand. Mode 8 takes a 37-byte record with its own command: a five-character value from
// e[8] and e[9] at 17, then six-character values at 22 (from e[2], e[3], e[6]) and at 28 (from
// e[4], e[5], e[7]). DecodeCounter takes them back into the same bytes.
ImageFrame CounterRecord(const BYTE* e, const ImageTarget& target, int n) {
    const int mode = e[1] >> 4;
    if (mode != 8) {
        FrameText f = Entry(26, target, 'C', n);
        f.Put(10, mode == 7 ? std::string{'I', '0', D(e[1])} : OldOperand(e[4], e[5]));
        f.Put(13, OldOperand(e[6], e[7]));
        f.Put(16, D(mode));
        f.Put(17, OldValue6(e[2], e[3], e[8]));
        return f.Finish(kCmdOldCounter);
    }
    FrameText f = Entry(37, target, 'C', n);
    f.Put(10, std::string{'I', '0', D(e[1])});
    f.Put(13, "   ");
    f.Put(16, '8');
    f.Put(17, e[8] < 0xA0 ? "0" + DD(e[8]) + DD(e[9]) : OldRef(e[8]));
    f.Put(22, OldValue6(e[2], e[3], e[6]));
    f.Put(28, OldValue6(e[4], e[5], e[7]));
    return f.Finish(kCmdOldCounter8);
}

// 24 bytes. A mode of 0 goes as '6'. Each operand goes as its letter, '0' and one hex character,
// at 11 and at 14. The value at 17 has four characters, so a reference loses its fifth.
ImageFrame CompareRecord(const BYTE* e, const ImageTarget& target, int n) {
    FrameText f = Entry(24, target, 'G', n);
    f.Put(10, (e[1] >> 4) == 0 ? '6' : D(e[1] >> 4));
    f.Put(11, std::string{CompareLetter(e[6]), '0', H(e[4])});
    f.Put(14, std::string{CompareLetter(e[7]), '0', H(e[5])});
    f.Put(17, e[2] < 0xA0 ? DD(e[2]) + DD(e[3]) : OldRef(e[2]).substr(0, 4));
    return f.Finish(kCmdOldCompare);
}

// Mode 3 sends six digit pairs from e[2]-e[7] in a 26-byte record. Other modes send 24 bytes: the
// mode at 10 (0 as '5'), e[2] and e[3] as one character each, and four pairs for e[4]-e[7].
ImageFrame ClockRecord(const BYTE* e, const ImageTarget& target, int n) {
    const int mode = e[1] >> 4;
    if (mode == 3) {
        FrameText f = Entry(26, target, 'R', n);
        f.Put(10, '3');
        for (int k = 0; k < 6; ++k)
            f.Put(11 + 2 * k, DD(e[2 + k]));
        return f.Finish(kCmdOldClock3);
    }
    FrameText f = Entry(24, target, 'R', n);
    f.Put(10, mode == 0 ? '5' : D(mode));
    f.Put(11, D7(e[2]));
    f.Put(12, D7(e[3]));
    f.Put(13, DD(e[4]) + DD(e[5]) + DD(e[6]) + DD(e[7]));
    return f.Finish(kCmdOldClock);
}

// The mode digit goes at 10, and each row goes as 12 characters from 11. DecodeOldEntry wants 59
// reply bytes for this record.
ImageFrame HmiRecord(const CLadProgram& program, const ImageTarget& target, int n) {
    const BYTE* e = EntryBytes(program, LadTable::H, n);
    FrameText f = Entry(62, target, 'H', n);
    f.Put(10, D(e[1] >> 4));
    for (int r = 0; r < kHmiRows; ++r)
        f.Put(11 + 12 * r, OldHmiRow(program.m_hmiPages[n] + kHmiRowBytes * r));
    return f.Finish(kCmdOldHmi);
}

// A page is sent when its mode byte is not a blank, or when any of the first 12 bytes of a row is
// neither 0 nor a blank.
bool HmiPageSent(const CLadProgram& program, int n) {
    const BYTE* e = EntryBytes(program, LadTable::H, n);
    if (e[1] != ' ')
        return true;
    for (int r = 0; r < kHmiRows; ++r) {
        const BYTE* row = program.m_hmiPages[n] + kHmiRowBytes * r;
        if (std::any_of(row, row + 12, [](BYTE b) { return b != 0 && b != ' '; }))
            return true;
    }
    return false;
}

// The single PWM record has 103 bytes. An operand whose letter is 'L' goes as three blanks
// (TakeOldOperand stores a blank operand as "Lo"). Each of the eight 6-byte groups goes as 10
// characters with its second half first: group 0 fills 20-29 and group 7 fills 90-99. That is why
// DecodeOldEntry needs 100 bytes.
ImageFrame PwmRecord(const BYTE* e, const ImageTarget& target) {
    FrameText f = Entry(103, target, 'P', 1);
    for (int k = 0; k < 3; ++k) {
        const BYTE l = e[50 + 2 * k], b = e[51 + 2 * k];
        f.Put(10 + 3 * k, l == 'L' ? std::string("   ") : std::string(1, char(l)) + HH(b));
    }
    f.Put(19, D(e[1]));
    for (int g = 0; g < 8; ++g) {
        const BYTE* c = e + 2 + 6 * g;
        f.Put(20 + 10 * g, std::string(1, D(c[3])) + DD(c[4]) + DD(c[5]) + D(c[0]) + DD(c[1]) + DD(c[2]));
    }
    return f.Finish(kCmdOldPwm);
}

// At 10 go the low nibble of e[1], then its high nibble, then e[2] as it is, '0' and e[3]'s hex
// character; e[4] follows as a pair at 15. DecodeLink keeps e[3] as that character, as the older
// layout has it.
ImageFrame LinkRecord(const BYTE* e, const ImageTarget& target, int n) {
    FrameText f = Entry(20, target, 'L', n);
    f.Put(10, std::string{D(e[1]), D(e[1] >> 4), char(e[2]), '0', H(e[3])});
    f.Put(15, DD(e[4]));
    return f.Finish(kCmdOldLink);
}

// ---- the decoder's fields

bool IsDecimal(char c) {
    return c >= '0' && c <= '9';
}

// An older reference: the kind letter's code in the high nibble ('A' 0xA, 'C' 0xC, 'V' 0xD, others 0xB) and
// the number's hex character in the low one.
BYTE OldRefByte(char letter, char index) {
    // For example, 'C' with '5' gives 0xC5. 'T' and any unknown letter give the high nibble 0xB.
    int code = 0xB;
    if (letter == 'A')
        code = 0xA;
    else if (letter == 'C')
        code = 0xC;
    else if (letter == 'V')
        code = 0xD;
    const int v = index >= 'A' && index <= 'F' ? index - 'A' + 10 : index - '0';
    return BYTE(code * 16 + v);
}

// An operand of the older layout: the letter and the number's character as they are, "Lo" when both named
// positions are blank.
void TakeOldOperand(std::string_view r, int letter, int number, BYTE* e, int k) {
    const char l = r[(size_t)letter], b = r[(size_t)number];
    if (l == ' ' && b == ' ') {
        e[k] = 'L';
        e[k + 1] = 'o';
    } else {
        e[k] = BYTE(l);
        e[k + 1] = BYTE(b);
    }
}

// Three digit pairs from pos (two when k3 is negative), or a reference at pos with its number at pos + 2.
void TakeOldValue(std::string_view r, int pos, BYTE* e, int k1, int k2, int k3) {
    auto c = [&](int i) { return r[(size_t)(pos + i)]; };
    // The first character decides the form. In a reference the '0' at pos + 1 is skipped, and the
    // bytes of the lower digit pairs are zeroed.
    if (IsDecimal(c(0))) {
        e[k1] = DigitPair(c(0), c(1));
        e[k2] = DigitPair(c(2), c(3));
        if (k3 >= 0)
            e[k3] = DigitPair(c(4), c(5));
    } else {
        e[k1] = OldRefByte(c(0), c(2));
        e[k2] = 0;
        if (k3 >= 0)
            e[k3] = 0;
    }
}

void DecodeTimer(std::string_view r, BYTE* e) {
    // With '2' at 15 and '3' at 13 the mode byte is 0x23; with '8' at 15 it is just 0x03. The
    // preset's decimal form has a '0' at 16 and its pairs at 17-20.
    e[1] = r[15] == '8' ? Digit(r[13]) : BYTE((r[15] - '0') * 16 + (r[13] - '0'));
    if (IsDecimal(r[16])) {
        e[2] = DigitPair(r[17], r[18]);
        e[3] = DigitPair(r[19], r[20]);
    } else {
        e[2] = OldRefByte(r[16], r[18]);
        e[3] = 0;
    }
    TakeOldOperand(r, 10, 12, e, 4);
}

void DecodeCounter(std::string_view r, BYTE* e) {
    // Only modes 7 and 8 carry a low nibble, at 12, in the "I0" operand. Other modes below 8 get a
    // low nibble of 0, and a mode above 8 sets only e[1].
    const int m = Digit(r[16]);
    e[1] = BYTE(m * 16);
    if (m < 8) {
        if (m == 7)
            e[1] = BYTE(e[1] + Digit(r[12]));
        TakeOldValue(r, 17, e, 2, 3, 8);
        TakeOldOperand(r, 10, 12, e, 4);
        TakeOldOperand(r, 13, 15, e, 6);
    } else if (m == 8) {
        if (IsDecimal(r[17])) {
            e[8] = DigitPair(r[18], r[19]);
            e[9] = DigitPair(r[20], r[21]);
        } else {
            e[8] = OldRefByte(r[17], r[19]);
            e[9] = 0;
        }
        TakeOldValue(r, 22, e, 2, 3, 6);
        TakeOldValue(r, 28, e, 4, 5, 7);
        e[1] = BYTE(e[1] + Digit(r[12]));
    }
}

void DecodeCompare(std::string_view r, BYTE* e) {
    // The record carries the mode (the high nibble) only: the low nibble stays as the entry had it, so that a
    // relay's comparator reads back as the program wrote it and compares equal.
    e[1] = BYTE((r[10] == '6' ? 0 : BYTE(r[10] * 16)) | (e[1] & 0x0F));
    TakeOldValue(r, 17, e, 2, 3, -1);
    // The operands stay as their letter and their number's character (written at 11/13 and 14/16).
    // ConvertOldProgram turns them into the current bytes later.
    e[6] = BYTE(r[11]);
    e[4] = BYTE(r[13]);
    e[7] = BYTE(r[14]);
    e[5] = BYTE(r[16]);
}

void DecodeClock(std::string_view r, BYTE* e) {
    // The loop below overwrites e[7], so its old value is saved first for a mode 3 reply that
    // carries only five pairs.
    const BYTE lastBefore = e[7];
    // A digit's character times 16 keeps only the digit in the byte: '3' is 0x33, 0x330 truncates
    // to 0x30. DecodeCompare and DecodeHmi take the mode the same way.
    e[1] = r[10] == '5' ? 0 : BYTE(r[10] * 16);
    // A day character of 0 reads back as 7.
    e[2] = Digit(r[11]) == 0 ? 7 : Digit(r[11]);
    e[3] = Digit(r[12]) == 0 ? 7 : Digit(r[12]);
    for (int k = 0; k < 4; ++k)
        e[4 + k] = DigitPair(r[(size_t)13 + 2 * k], r[(size_t)14 + 2 * k]);
    if (e[1] == 0x30) {
        // Mode 3 carries six pairs from byte 11; its last pair only where the reply is the long record (a
        // reply whose ETX stands at 23 has its checksum there).
        const int pairs = r[23] == kEtx ? 5 : 6;
        for (int k = 0; k < pairs; ++k)
            e[2 + k] = DigitPair(r[(size_t)11 + 2 * k], r[(size_t)12 + 2 * k]);
        if (pairs == 5)
            e[7] = lastBefore;
    }
}

void DecodeHmi(std::string_view r, CLadProgram& program, int n, BYTE* e) {
    // Each row fills 12 bytes of its kHmiRowBytes in the page and leaves the rest as they were. A
    // zero becomes a blank unless the byte before it is 0xFF; for a row's first byte, that byte
    // before it is the previous row's last byte or, for row 0, the mode digit.
    e[1] = BYTE(r[10] * 16);
    for (int row = 0; row < kHmiRows; ++row)
        for (int i = 0; i < 12; ++i) {
            const size_t at = 11 + 12 * (size_t)row + (size_t)i;
            const BYTE b = BYTE(r[at]);
            program.m_hmiPages[n][kHmiRowBytes * row + i] = (b == 0 && BYTE(r[at - 1]) != 0xFF) ? ' ' : b;
        }
}

void DecodePwm(std::string_view r, BYTE* e) {
    // This mirrors PwmRecord: the group's bytes 3-5 come from the first five characters of its
    // slot and bytes 0-2 from the last five.
    e[1] = Digit(r[19]);
    for (int k = 0; k < 8; ++k) {
        const size_t p = 20 + 10 * (size_t)k;
        e[5 + 6 * k] = Digit(r[p]);
        e[6 + 6 * k] = DigitPair(r[p + 1], r[p + 2]);
        e[7 + 6 * k] = DigitPair(r[p + 3], r[p + 4]);
        e[2 + 6 * k] = Digit(r[p + 5]);
        e[3 + 6 * k] = DigitPair(r[p + 6], r[p + 7]);
        e[4 + 6 * k] = DigitPair(r[p + 8], r[p + 9]);
    }
    TakeOldOperand(r, 10, 12, e, 50);
    TakeOldOperand(r, 13, 15, e, 52);
    TakeOldOperand(r, 16, 18, e, 54);
}

void DecodeLink(std::string_view r, BYTE* e) {
    // Position 11 holds the high nibble and 10 the low one, the reverse of their order in the
    // frame.
    e[1] = BYTE((r[11] - '0') * 16 + (r[10] - '0'));
    e[2] = BYTE(r[12]);
    e[3] = BYTE(r[14]);
    e[4] = DigitPair(r[15], r[16]);
}

} // namespace

int OldTableEntries(LadTable table) {
    switch (table) {
        case LadTable::T:
        case LadTable::C:
        case LadTable::G:
        case LadTable::R:
        case LadTable::H:
            return kOldTableEntries;
        case LadTable::L:
            return TableEntries(table);
        case LadTable::P:
            return 1;
        default:
            return 0;
    }
}

// A firmware text that atof cannot read gives 0, which takes the older image. The 1e-4 lets a text
// read as slightly above 2.5 still count as 2.5.
bool TakesOlderImage(const CString& strFirmware) {
    return std::atof(strFirmware.GetString()) <= 2.5 + 1e-4;
}

namespace {
// A row that goes out as its own first 12 bytes: no value field among bytes 0-12 and no 0xF0/0xF1 marker.
bool PlainOldHmiRow(const BYTE* pRow) {
    if (pRow[0] == 0xF0 || pRow[0] == 0xF1)
        return false;
    for (int p = 0; p <= 12; ++p)
        if (pRow[p] == 0xF2)
            return false;
    return true;
}
} // namespace

void BlankOldHmiPageZeros(BYTE* pPage) {
    for (int r = 0; r < kHmiRows; ++r) {
        BYTE* pRow = pPage + kHmiRowBytes * r;
        if (!PlainOldHmiRow(pRow))
            continue;
        for (int i = 0; i < 12; ++i)
            if (pRow[i] == 0)
                pRow[i] = ' ';
    }
}

std::string OldHmiRow(const BYTE* pRow) {
    // Twenty zeroed bytes give room for the reads and shifts below: a field found at byte 12
    // reaches up to w[17], and shifting reaches w[15].
    BYTE w[20] = {};
    std::memcpy(w, pRow, kHmiRowBytes);
    auto clear = [&](int from, int to) { std::fill(w + from, w + to + 1, BYTE(0)); };
    bool field = false;
    // Each 0xF2 field is shortened to the older form by its kind letter. One that starts too near
    // the end is zeroed, so it ends up as blanks. For example, 0xF2 'I' at byte 2 copies w[5] to
    // w[4] and moves bytes 6-13 down by one, so the row loses a byte.
    for (int p = 0; p <= 12; ++p) {
        if (w[p] != 0xF2)
            continue;
        field = true;
        switch (w[p + 1]) {
            case 'T':
                if (p <= 7) {
                    w[p + 2] = w[p + 3];
                    w[p + 3] = w[p + 4] = '#';
                } else {
                    clear(p, p + 4);
                }
                break;
            case 'C':
                if (p <= 6) {
                    w[p + 2] = w[p + 3];
                    w[p + 3] = '#';
                } else {
                    clear(p, p + 4);
                }
                break;
            case 'A':
                if (p <= 8) {
                    w[p + 2] = w[p + 3];
                    w[p + 3] = '#';
                    for (int q = p + 4; q <= 14; ++q)
                        w[q] = w[q + 1];
                } else {
                    clear(p, p + 4);
                }
                break;
            case 'I':
            case 'Z':
            case 'M':
            case 'X':
                if (p <= 8) {
                    w[p + 2] = w[p + 3];
                    for (int q = p + 3; q <= 12; ++q)
                        w[q] = w[q + 1];
                } else {
                    clear(p, p + 3);
                }
                break;
            case 'N':
                clear(p, p + 3);
                break;
            case 'O':
            case 'W':
                clear(p, p + 5);
                break;
            default:
                break;
        }
    }
    BYTE out[12];
    if (field) {
        std::memcpy(out, w, 12);
    } else if (pRow[0] == 0xF0 || pRow[0] == 0xF1) {
        out[0] = pRow[0];
        out[1] = pRow[1];
        std::memcpy(out + 2, pRow + 3, 10);
        const int cleared = pRow[0] == 0xF0 && pRow[1] == 'O'                          ? 6
                            : pRow[0] == 0xF1 && (pRow[1] == 'O' || pRow[1] == 'W') ? 4
                                                                                      : 0;
        std::fill(out, out + cleared, BYTE(0));
    } else {
        std::memcpy(out, pRow, 12);
        if (pRow[11] == 0xFF || pRow[11] == 0xFE)
            out[11] = ' ';
    }
    std::string text(12, ' ');
    for (int i = 0; i < 12; ++i)
        text[(size_t)i] = out[i] == 0 ? ' ' : char(out[i]);
    return text;
}

// ---- the writer

namespace {

// The older frame's cells (kOlderContactBytes, kOlderCoilBytes; a function byte outside the table leaves the
// frame's character as it is).
constexpr LineFrameShape kOlderShape{3, 2, kOldLineFrames};

char OlderCoilCode(const char* cell, char current) {
    return CodeOfCoil(BYTE(cell[0]), current);
}

} // namespace

// The line frames share the newer writer's code, with the older shape, twelve-byte lines, the "LW"
// letters, the older command and the older cell byte tables.
std::vector<ImageFrame> CLadOldImageWriter::BuildLineFrames() const {
    const LineFrameWriting writing{kOlderShape,        kNarrowLineBytes, 51,           "LW", kCmdOldLines,
                                   kOlderContactBytes, kOlderCoilBytes,  OlderCoilCode};
    return WriteLineFrames(m_program, m_target, writing);
}

// An entry past the older table's count gives an empty frame. The analog inputs have no older
// record and go out as the newer writer builds them.
ImageFrame CLadOldImageWriter::BuildEntry(LadTable table, int n) const {
    const BYTE* e = EntryBytes(m_program, table, n);
    if (e == nullptr || (table != LadTable::A && n > OldTableEntries(table)))
        return {};
    switch (table) {
        case LadTable::T:
            return TimerRecord(e, m_target, n);
        case LadTable::C:
            return CounterRecord(e, m_target, n);
        case LadTable::G:
            return CompareRecord(e, m_target, n);
        case LadTable::R:
            return ClockRecord(e, m_target, n);
        case LadTable::H:
            return HmiRecord(m_program, m_target, n);
        case LadTable::P:
            return PwmRecord(e, m_target);
        case LadTable::L:
            return LinkRecord(e, m_target, n);
        case LadTable::A:
            return CLadImageWriter(m_program, m_target).BuildEntry(table, n);
        default:
            return {};
    }
}

// The analog inputs are filtered by the newer writer's own rules. A table the model does not keep
// sends nothing. HMI pages are chosen by their content rather than by a default entry, and each
// frame gets its table and entry number here.
std::vector<ImageFrame> CLadOldImageWriter::BuildTable(LadTable table) const {
    if (table == LadTable::A)
        return CLadImageWriter(m_program, m_target).BuildTable(table);
    std::vector<ImageFrame> frames;
    const int count = ModelKeepsTable(table, m_target.nModelCode) ? OldTableEntries(table) : 0;
    for (int n = 1; n <= count; ++n) {
        const BYTE* e = EntryBytes(m_program, table, n);
        bool send = false;
        if (e == nullptr || !m_target.used.Used(table, n))
            send = false;
        else if (table == LadTable::H)
            send = HmiPageSent(m_program, n);
        else
            send = !HoldsDefaultEntry(table, e);
        if (send) {
            frames.push_back(BuildEntry(table, n));
            frames.back().table = table;
            frames.back().nEntry = n;
        }
    }
    return frames;
}

ImageFrame CLadOldImageWriter::BuildGlyph(int nGlyph) const {
    // The glyph number is clamped to 0-39. The newer glyph frame is reused with only its command
    // number changed.
    ImageFrame f = CLadImageWriter(m_program, m_target).BuildGlyph(std::clamp(nGlyph, 0, kOldGlyphs - 1));
    f.nCommand = kCmdOldGlyph;
    return f;
}

// The tables go out in the older Write's order: timers, counters, comparators, clock switches, HMI
// pages, analog inputs, PWM and data links. No data register, analog output or end frames are
// sent.
std::vector<ImageFrame> CLadOldImageWriter::BuildAll() const {
    std::vector<ImageFrame> frames = BuildLineFrames();
    for (LadTable t : {LadTable::T, LadTable::C, LadTable::G, LadTable::R, LadTable::H, LadTable::A, LadTable::P,
                       LadTable::L}) {
        std::vector<ImageFrame> part = BuildTable(t);
        frames.insert(frames.end(), part.begin(), part.end());
    }
    for (int g = 0; g < kOldGlyphs; ++g)
        frames.push_back(BuildGlyph(g));
    return frames;
}

// ---- the decoder

void DecodeOldLineFrame(std::string_view reply, int nFrame, char* pCells, char* pLinks) {
    ReadLineFrame(reply, nFrame, kOlderShape, true, pCells, pLinks);
}

bool DecodeOldEntry(std::string_view reply, LadTable table, int n, CLadProgram& program) {
    BYTE* e = EntryBytes(program, table, n);
    // This is the same range test as BuildEntry's, so a Read takes back only entries a Write could
    // send.
    if (e == nullptr || (table != LadTable::A && n > OldTableEntries(table)))
        return false;
    // The record's last field against the reply's size (the counter of mode 8 reaches byte 33).
    size_t need = 0;
    switch (table) {
        case LadTable::T:
        case LadTable::G:
            need = 21;
            break;
        case LadTable::C:
            // The counter's length depends on its mode digit at 16, read only where the reply
            // reaches that far. Mode 8 reaches byte 33 and other modes reach byte 22.
            need = reply.size() > 16 && reply[16] == '8' ? 34 : 23;
            break;
        case LadTable::R:
            need = 24;
            break;
        case LadTable::H:
            need = 59;
            break;
        case LadTable::P:
            need = 100;
            break;
        case LadTable::L:
            need = 17;
            break;
        case LadTable::A:
            return DecodeEntry(reply, table, n, program);
        default:
            return false;
    }
    // A short reply leaves the entry untouched.
    if (reply.size() < need)
        return false;
    switch (table) {
        case LadTable::T:
            DecodeTimer(reply, e);
            break;
        case LadTable::C:
            DecodeCounter(reply, e);
            break;
        case LadTable::G:
            DecodeCompare(reply, e);
            break;
        case LadTable::R:
            DecodeClock(reply, e);
            break;
        case LadTable::H:
            DecodeHmi(reply, program, n, e);
            break;
        case LadTable::P:
            DecodePwm(reply, e);
            break;
        default:
            DecodeLink(reply, e);
            break;
    }
    return true;
}

void FinishOlderRead(CLadProgram& program, bool bPwmRead, bool bLinkRead) {
    // ConvertOldProgram rewrites the PWM and data link tables as if they held older bytes, so
    // copies are taken first. A table that was not read gets its copy back.
    BYTE pwm[sizeof program.m_tblP], link[sizeof program.m_tblL];
    std::memcpy(pwm, program.m_tblP, sizeof pwm);
    std::memcpy(link, program.m_tblL, sizeof link);
    ConvertOldProgram(program, COldOperandNames{});
    if (!bPwmRead)
        std::memcpy(program.m_tblP, pwm, sizeof pwm);
    // Data link entries beyond 8 are none of the relay's: they keep their bytes on every model.
    const size_t firstKept = bLinkRead ? 1 + 10 * (size_t)TableEntries(LadTable::L) : 0;
    std::memcpy(program.m_tblL + firstKept, link + firstKept, sizeof link - firstKept);
    // For the first three cells of each of the 200 older lines, a cell whose bytes 0 and 3 are
    // both blanks gets byte 3 set to 0, as in a new program.
    for (int line = 0; line < kOldGridLines; ++line)
        for (int c = 0; c < 3; ++c) {
            char* cell = program.m_cells + line * kNarrowLineBytes + c * kCellBytes;
            if (cell[0] == ' ' && cell[3] == ' ')
                cell[3] = 0;
        }
}

} // namespace lad::image
