/*
 * Converts a ladder program's block tables and cell planes into the relay's text frames and reads
 * replies back into the same bytes. Every frame is a FrameText: STX, '?', a two-digit station, the
 * brand character and the request letters, then data at fixed positions, closed by two checksum
 * hex digits and ETX. Most table records are lists of Field descriptions in a RecordLayout:
 * PutField writes them and TakeField reads a reply at the same positions. The counter, clock, HMI,
 * analog input, PWM and MU records have their own encode and decode pairs. EntryBytes locates an
 * entry for both directions, and CLadImageWriter::BuildAll fixes the order of a whole write.
 */
#include "lad/link/image/LadImage.h"

#include "lad/link/image/ImageChars.h"
#include "lad/link/image/LineFrames.h"
#include "lad/program/ImageOperands.h"

#include "common/HexDigits.h"
#include "common/link/GlyphCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lad::image {

namespace {

using namespace chars;

// ---- character encodings of the records

char Sign(BYTE b) {
    // Only a high nibble of 1 gives '-'; every other high nibble, including 0, gives '0'.
    return (b >> 4) == 1 ? '-' : '0';
}
// M(f, b): 'M' or 'N' and the number, three blanks for none.
std::string Marker(BYTE f, BYTE b) {
    // f 1 gives 'M' and any other nonzero f gives 'N', so (2, 0x1A) becomes "N1A".
    if (f == 0)
        return "   ";
    return std::string(1, f == 1 ? 'M' : 'N') + HH(b);
}
// V(x, y, z): a value slot as seven characters.
std::string Value(BYTE x, BYTE y, BYTE z) {
    // A first byte at or above 0x20 is an operand code (its high nibble and y) framed by "1" and
    // "00". Otherwise the slot is '0', the sign, the low digit of x and y and z as BCD pairs:
    // (0x12, 0x34, 0x56) gives "0-23456".
    if (x >= 0x20)
        return std::string("1") + DecodeOperandCode(x >> 4, y).GetString() + "00";
    return std::string{'0', Sign(x), D(x)} + DD(y) + DD(z);
}

// ---- decodings of the replies

BYTE HexPair(char a, char b) {
    // Two hex characters into one byte, the first as the high nibble.
    return BYTE(HexDigitValue(a) * 16 + HexDigitValue(b));
}
bool Blank(char c) {
    return c == ' ';
}

// Four characters of a reply as a writable text for the encode functions.
struct Text4 {
    // t[4] stays 0, so the four characters always form a terminated string.
    char t[5] = {};
    Text4(std::string_view reply, int pos) {
        for (int i = 0; i < 4; ++i)
            t[i] = pos + i < (int)reply.size() ? reply[(size_t)pos + i] : ' ';
    }
};

// Splits a 24-bit reference into three entry bytes, the highest byte at k0.
void PutRef(BYTE* e, int k0, int k1, int k2, int ref) {
    e[k0] = BYTE(ref >> 16);
    e[k1] = BYTE(ref >> 8);
    e[k2] = BYTE(ref);
}

// ---- the fields of a table record

enum class FieldType {
    Text,       // fixed characters
    DigitPair,  // DD(bk) | digit pair
    HexPair,    // HH(bk) | hex pair
    DigitHex,   // D(hi bk), H(lo bk) | digit pair
    Digit,      // '0' + bk | digit
    Letter,     // bk as it is | the byte as it is
    NibblesLoHi, // D(lo bk), D(hi bk) | (second - '0') * 16 + (first - '0')
    Operand,    // O(bk, bk+1) | operand field, "Lo" when pos and pos + aux are blank
    Reference,  // R(bk, b[k1], b[k2]) with constant digits of bk, b[k1] (and b[k2] when aux is 7 wide)
    Value,      // V(bk, bk+1, bk+2) | signed field
    Code6,      // six characters of an operand code or a constant | parameter field (EncodeOperandCodeHigh)
    Compare,    // comparator operand (b[k], b[k1]): kind byte, index byte
    Marker,     // M(bk, bk+1) | M/N selector
    LowDigitPlus, // D(lo bk) | bk = HexDigitValue + aux
};

// One field of a record: pos is its first character in the frame and k its first entry byte.
struct Field {
    FieldType type;
    int pos;
    int k = 0;
    // Reference uses k1 and k2 for its second and third bytes and Compare uses k1 for the index
    // byte; Operand uses k2 as the flag that two blanks are also the empty operand.
    int k1 = 0, k2 = 0;
    int aux = 0;            // Operand: offset of the second blank position; Reference: width; LowDigitPlus: base
    const char* text = "";  // Text; Reference: fill after a reference text; Code6: the character after a code
    bool hexConstant = false; // Reference: constant pairs read as hex pairs
};

// One byte of an entry as a new table holds it: k is the entry byte and value its default.
struct DefaultByte {
    int k;
    BYTE value;
};

// nLength counts the whole frame, head, checksum and ETX included, and nCommand goes to Finish.
// With bUsedRequired an entry is sent only when the usage marks it used, and an entry equal to all
// of its defaults is never sent.
struct RecordLayout {
    LadTable table;
    const char* letters; // request letters, "FW" or "GW" and the kind letters
    int nCommand;
    int nLength;
    bool bUsedRequired;
    std::vector<Field> fields;
    std::vector<DefaultByte> defaults;
};

// Field is initialised in member order: type, pos, k, k1, k2, aux, text, hexConstant.
Field Txt(int pos, const char* text) {
    return {FieldType::Text, pos, 0, 0, 0, 0, text};
}
Field Pair(int pos, int k) {
    return {FieldType::DigitPair, pos, k};
}
Field Hex(int pos, int k) {
    return {FieldType::HexPair, pos, k};
}
// The second blank's offset lands in aux and the two-blanks flag in k2, matching what PutField and
// TakeField read.
Field Op(int pos, int k, int secondBlank, bool bTwoBlanksEmpty = false) {
    return {FieldType::Operand, pos, k, 0, bTwoBlanksEmpty ? 1 : 0, secondBlank};
}
Field Ref(int pos, int k0, int k1, int k2, int width, const char* fill, bool hexConstant = false) {
    return {FieldType::Reference, pos, k0, k1, k2, width, fill, hexConstant};
}
Field Val(int pos, int k) {
    return {FieldType::Value, pos, k};
}
Field Code(int pos, int k, const char* after) {
    return {FieldType::Code6, pos, k, 0, 0, 0, after};
}
Field Mark(int pos, int k) {
    return {FieldType::Marker, pos, k};
}

// Values go to entry bytes 1, 2, 3 and so on in order: Defaults({0x11, 0, 0, 'L', 'o'}) sets byte
// 1 to 0x11 and byte 5 to 'o'.
std::vector<DefaultByte> Defaults(std::initializer_list<int> bytes) {
    std::vector<DefaultByte> out;
    int k = 1;
    for (int v : bytes)
        out.push_back({k++, BYTE(v)});
    return out;
}

// The table records written by fields, in sending order of their kinds (the counter, clock switch, HMI,
// analog input, PWM and MU records have their own code below).
const std::vector<RecordLayout>& Layouts() {
    // Built once, on the first call. The timer record shows the layout: letters at 5-7, the number
    // at 8-9, '0' at 10, the mode and time base pair at 11-12, the reset operand at 13-15, the
    // preset at 16-20 and the fill at 21-25. The checksum follows at 26-27 and ETX at 28, which
    // makes nLength 29.
    static const std::vector<RecordLayout> layouts = {
        {LadTable::T, "FWT", 73, 29, true,
         {Txt(10, "0"), Pair(11, 1), Op(13, 4, 2, true), Ref(16, 2, 3, 6, 5, "", true), Txt(21, "00000")},
         Defaults({0x11, 0, 0, 'L', 'o'})},
        {LadTable::G, "FWG", 76, 31, true,
         {Txt(10, "0"), {FieldType::DigitHex, 11, 1}, {FieldType::Compare, 13, 6, 4}, {FieldType::Compare, 18, 7, 5},
          Ref(23, 2, 3, 8, 5, "")},
         Defaults({0x12, 0, 0, 1, 2, 0xF3, 0xF3})},
        {LadTable::L, "FWL", 81, 20, true,
         {{FieldType::NibblesLoHi, 10, 1}, {FieldType::Letter, 12, 2}, Hex(13, 3), Hex(15, 4)},
         Defaults({0x11, 'I', 1, 1})},
        {LadTable::Shift, "FWS", 118, 20, true,
         {Txt(8, "01"), Op(10, 4, 1), {FieldType::Digit, 13, 1}, {FieldType::Letter, 14, 2}, Hex(15, 3)},
         Defaults({1, 'Q', 1, 'L'})},
        {LadTable::AS, "GWAS", 119, 38, true, {Val(11, 1), Val(18, 4), Val(25, 7), Mark(32, 10)},
         Defaults({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {LadTable::MD, "GWMD", 119, 38, true, {Val(11, 1), Val(18, 4), Val(25, 7), Mark(32, 10)},
         Defaults({0, 0, 1, 0, 0, 1, 0, 0, 1, 0})},
        {LadTable::PI, "GWPI", 120, 56, true,
         {{FieldType::LowDigitPlus, 11, 1, 0, 0, 0x10}, Val(12, 2), Val(19, 5), Code(26, 8, " "), Code(32, 11, " "),
          Code(38, 14, " "), Code(44, 17, " "), Mark(50, 20)},
         Defaults({0x10, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0})},
        {LadTable::MX, "GWMX", 121, 49, true,
         {{FieldType::LowDigitPlus, 11, 1, 0, 0, 0x10}, Op(12, 14, 1), Op(15, 16, 1), Val(18, 2), Val(25, 5), Val(32, 8),
          Val(39, 11)},
         Defaults({0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'L', 'o', 'L', 'o'})},
        {LadTable::AR, "GWAR", 122, 70, true,
         {{FieldType::LowDigitPlus, 11, 1, 0, 0, -1}, Op(12, 23, 1), Op(15, 25, 1), Val(18, 2), Val(25, 5), Val(32, 8),
          Code(39, 11, "0"), Code(45, 14, "0"), Code(51, 17, "0"), Val(57, 20), Mark(64, 27)},
         Defaults({0x10, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0x10, 0, 1, 0, 0, 0, 0, 'L', 'o', 'L', 'o', 0})},
        {LadTable::DR, "GWDR", 129, 21, true, {Val(11, 1)}, Defaults({0, 0, 0})},
    };
    return layouts;
}

// Null for every table whose record has code of its own and for a table with no record.
const RecordLayout* FindLayout(LadTable table) {
    for (const RecordLayout& l : Layouts())
        if (l.table == table)
            return &l;
    return nullptr;
}

// The characters of one field of an entry.
void PutField(FrameText& f, const Field& d, const BYTE* e) {
    // Each case writes through FrameText::Put, so characters that would fall on the checksum or
    // ETX are dropped.
    switch (d.type) {
        case FieldType::Text:
            f.Put(d.pos, d.text);
            break;
        case FieldType::DigitPair:
            f.Put(d.pos, DD(e[d.k]));
            break;
        case FieldType::HexPair:
            f.Put(d.pos, HH(e[d.k]));
            break;
        case FieldType::DigitHex:
            f.Put(d.pos, D(e[d.k] >> 4));
            f.Put(d.pos + 1, H(e[d.k]));
            break;
        case FieldType::Digit:
            // '0' plus the whole byte, unmasked, unlike D.
            f.Put(d.pos, char('0' + e[d.k]));
            break;
        case FieldType::Letter:
            f.Put(d.pos, char(e[d.k]));
            break;
        case FieldType::NibblesLoHi:
            f.Put(d.pos, D(e[d.k]));
            f.Put(d.pos + 1, D(e[d.k] >> 4));
            break;
        case FieldType::Operand: {
            const BYTE l = e[d.k], b = e[d.k + 1];
            // For the timer's reset contact two blanks are no operand either.
            f.Put(d.pos, (d.k2 == 1 && l == ' ' && b == ' ') ? std::string("   ") : Operand(l, b));
            break;
        }
        case FieldType::Reference:
            // A first byte at or above 0xA0 is a parameter reference: "1", its decoded text, then
            // the fill. Otherwise "0" and two BCD pairs, with a third pair when the width is 7.
            if (e[d.k] >= 0xA0) {
                f.Put(d.pos, std::string("1") + DecodeParamRef(e[d.k], e[d.k1], e[d.k2]).GetString() + d.text);
            } else {
                std::string t = "0" + DD(e[d.k]) + DD(e[d.k1]);
                if (d.aux == 7)
                    t += DD(e[d.k2]);
                f.Put(d.pos, t);
            }
            break;
        case FieldType::Value:
            f.Put(d.pos, Value(e[d.k], e[d.k + 1], e[d.k + 2]));
            break;
        case FieldType::Code6: {
            const BYTE x = e[d.k], y = e[d.k + 1], z = e[d.k + 2];
            // Same split as Value but without the sign character: six characters, the code variant
            // followed by the layout's text.
            if (x >= 0x20)
                f.Put(d.pos, std::string("1") + DecodeOperandCode(x >> 4, y).GetString() + d.text);
            else
                f.Put(d.pos, std::string{'0', D(x)} + DD(y) + DD(z));
            break;
        }
        case FieldType::Compare: {
            const BYTE kind = e[d.k], index = e[d.k1];
            // A kind byte at or above 0xA0 gives an operand code from kind minus 0xF0 and the
            // index byte. TakeField reverses this by adding 0xF000 to the encoded code.
            if (kind >= 0xA0)
                f.Put(d.pos, std::string("1") + DecodeOperandCode(kind - 0xF0, index).GetString());
            else
                f.Put(d.pos, "0" + DD(kind) + DD(index));
            break;
        }
        case FieldType::Marker:
            f.Put(d.pos, Marker(e[d.k], e[d.k + 1]));
            break;
        // AR byte 0x30 gives '0' + 3 - 1 = '2', and TakeField reads '2' back as (2 + 1) * 16 =
        // 0x30. PI byte 0x12 gives '2', read back as 2 + 0x10.
        case FieldType::LowDigitPlus:
            // PI and MX keep the mode in the low nibble (above 0x10); AR keeps mode + 1 in the high one.
            f.Put(d.pos, d.aux < 0 ? char('0' + (e[d.k] >> 4) - 1) : D(e[d.k]));
            break;
    }
}

// An operand field (letter, two hex characters) into two bytes: "Lo" when the letter and the character at
// pos + secondBlank are blanks.
void TakeOperand(std::string_view r, int pos, int secondBlank, BYTE* e, int k) {
    // Both positions blank store the empty operand 'L', 'o'. Otherwise the letter is kept as it is
    // and the next two characters form a hex pair.
    if (Blank(r[(size_t)pos]) && Blank(r[(size_t)(pos + secondBlank)])) {
        e[k] = 'L';
        e[k + 1] = 'o';
    } else {
        e[k] = BYTE(r[(size_t)pos]);
        e[k + 1] = HexPair(r[(size_t)pos + 1], r[(size_t)pos + 2]);
    }
}

// A parameter field at flag: '0' and three digit pairs (two when c is null), or a reference text.
void TakeReference(std::string_view r, int flag, BYTE& a, BYTE& b, BYTE* c) {
    // After a '0' flag the pairs are BCD. Any other flag takes the four characters after it as a
    // reference, and with a null c that reference's low byte is dropped.
    if (r[(size_t)flag] == '0') {
        a = DigitPair(r[(size_t)flag + 1], r[(size_t)flag + 2]);
        b = DigitPair(r[(size_t)flag + 3], r[(size_t)flag + 4]);
        if (c)
            *c = DigitPair(r[(size_t)flag + 5], r[(size_t)flag + 6]);
        return;
    }
    Text4 t(r, flag + 1);
    const int v = EncodeParamRef(t.t);
    a = BYTE(v >> 16), b = BYTE(v >> 8);
    if (c)
        *c = BYTE(v);
}

// A signed field (flag, sign, digit, two digit pairs) or, with another flag, an operand code.
void TakeSigned(std::string_view r, int p, BYTE* e, int k) {
    // A '-' sign stores the digit character minus 0x20: '3' (0x33) becomes 0x13, whose high nibble
    // 1 Sign writes back as '-'.
    if (r[(size_t)p] == '0') {
        const char sign = r[(size_t)p + 1], digit = r[(size_t)p + 2];
        e[k] = sign == '-' ? BYTE(digit - 0x20) : Digit(digit);
        e[k + 1] = DigitPair(r[(size_t)p + 3], r[(size_t)p + 4]);
        e[k + 2] = DigitPair(r[(size_t)p + 5], r[(size_t)p + 6]);
    } else {
        Text4 t(r, p + 1);
        // The code's high byte goes to k and its low byte to k + 1, and the third byte is cleared.
        const int v = EncodeOperandCodeHigh(t.t);
        e[k] = BYTE(v >> 8);
        e[k + 1] = BYTE(v);
        e[k + 2] = 0;
    }
}

// The bytes of one field of a reply.
void TakeField(std::string_view r, const Field& d, BYTE* e) {
    // Reads without a bounds check: DecodeEntry rejects replies shorter than the layout before any
    // field is taken.
    auto c = [&](int i) { return r[(size_t)(d.pos + i)]; };
    switch (d.type) {
        case FieldType::Text:
            break;
        case FieldType::DigitPair:
        case FieldType::DigitHex:
            e[d.k] = DigitPair(c(0), c(1));
            break;
        case FieldType::HexPair:
            e[d.k] = HexPair(c(0), c(1));
            break;
        case FieldType::Digit:
            e[d.k] = Digit(c(0));
            break;
        case FieldType::Letter:
            e[d.k] = BYTE(c(0));
            break;
        case FieldType::NibblesLoHi:
            // The reverse of the write: the second character is the high nibble, the first the low
            // one.
            e[d.k] = BYTE((c(1) - '0') * 16 + (c(0) - '0'));
            break;
        case FieldType::Operand:
            TakeOperand(r, d.pos, d.aux, e, d.k);
            break;
        case FieldType::Reference:
            if (c(0) == '0') {
                auto pair = [&](int i) { return d.hexConstant ? HexPair(c(i), c(i + 1)) : DigitPair(c(i), c(i + 1)); };
                e[d.k] = pair(1);
                e[d.k1] = pair(3);
                if (d.aux == 7)
                    e[d.k2] = pair(5);
            } else {
                Text4 t(r, d.pos + 1);
                PutRef(e, d.k, d.k1, d.k2, EncodeParamRef(t.t));
            }
            break;
        case FieldType::Value:
            TakeSigned(r, d.pos, e, d.k);
            break;
        case FieldType::Code6:
            if (c(0) == '0') {
                e[d.k] = Digit(c(1));
                e[d.k + 1] = DigitPair(c(2), c(3));
                e[d.k + 2] = DigitPair(c(4), c(5));
            } else {
                Text4 t(r, d.pos + 1);
                const int v = EncodeOperandCodeHigh(t.t);
                e[d.k] = BYTE(v >> 8);
                e[d.k + 1] = BYTE(v);
                e[d.k + 2] = 0;
            }
            break;
        case FieldType::Compare:
            if (c(0) == '0') {
                e[d.k] = DigitPair(c(1), c(2));
                e[d.k1] = DigitPair(c(3), c(4));
            } else {
                Text4 t(r, d.pos + 1);
                const int v = EncodeOperandCode(t.t) + 0xF000;
                e[d.k] = BYTE(v >> 8);
                e[d.k1] = BYTE(v);
            }
            break;
        case FieldType::Marker:
            if (c(0) == 'M' || c(0) == 'N') {
                e[d.k] = c(0) == 'M' ? 1 : 2;
                e[d.k + 1] = HexPair(c(1), c(2));
            } else {
                e[d.k] = 0;
                e[d.k + 1] = 0;
            }
            break;
        case FieldType::LowDigitPlus:
            e[d.k] = d.aux < 0 ? BYTE((HexDigitValue(c(0)) + 1) * 16) : BYTE(HexDigitValue(c(0)) + d.aux);
            break;
    }
}

// The letters and entry number of a table record: single-letter kinds put the number at 8, two-letter kinds
// at 9.
FrameText EntryFrame(int nLength, const ImageTarget& target, const char* letters, int n) {
    // The number goes at the letters' length plus 5, which is 8 for "FWT" and 9 for "GWAS".
    FrameText f(nLength, target, letters);
    f.Put((int)std::strlen(letters) + 5, NN(n));
    return f;
}

// Only the listed bytes are compared. An empty list counts as default.
bool AllDefault(const BYTE* e, const std::vector<DefaultByte>& defaults) {
    return std::all_of(defaults.begin(), defaults.end(), [&](const DefaultByte& d) { return e[d.k] == d.value; });
}

// ---- the records with code of their own

ImageFrame CounterRecord(const BYTE* e, BYTE extra, const ImageTarget& target, int n) {
    // The mode is the high nibble of byte 1. Any mode but 8 uses the 28-character record, and mode
    // 7 sends "I0" and byte 1's low nibble in place of the operand of bytes 4-5.
    const int mode = e[1] >> 4;
    if (mode != 8) {
        FrameText f = EntryFrame(28, target, "FWC", n);
        f.Put(10, '0');
        f.Put(11, D(mode));
        if (mode == 7)
            f.Put(12, std::string{'I', '0', D(e[1])});
        else
            f.Put(12, Operand(e[4], e[5]));
        const BYTE l = e[6], b = e[7];
        // A reset contact of 'L', 'o', a zero letter or a blank letter goes out as three blanks.
        f.Put(15, (l == 'L' && b == 'o') || l == 0 || l == ' ' ? std::string("   ") : std::string(1, char(l)) + HH(b));
        if (e[2] >= 0xA0)
            f.Put(18, std::string("1") + DecodeParamRef(e[2], e[3], e[8]).GetString() + "00");
        else
            f.Put(18, "0" + DD(e[2]) + DD(e[3]) + DD(e[8]));
        return f.Finish(74);
    }
    // Mode 8 uses a 37-character record with three references. The first is built from bytes 8 and
    // 9 and the extra byte, written as two pairs only; the other two are built from bytes 2, 3, 6
    // and 4, 5, 7 with their third pair.
    FrameText f = EntryFrame(37, target, "FWC", n);
    f.Put(10, "08");
    f.Put(12, std::string{'I', '0', D(e[1])});
    auto ref = [&](int pos, BYTE r0, BYTE r1, BYTE r2, bool bThird) {
        if (r0 >= 0xA0)
            f.Put(pos, std::string("1") + DecodeParamRef(r0, r1, r2).GetString() + (bThird ? "00" : ""));
        else
            f.Put(pos, "0" + DD(r0) + DD(r1) + (bThird ? DD(r2) : std::string()));
    };
    ref(15, e[8], e[9], extra, false);
    ref(20, e[2], e[3], e[6], true);
    ref(27, e[4], e[5], e[7], true);
    return f.Finish(75);
}

// The mode digit at 11 sets the high nibble. Modes 7 and 8 add the digit at 14 as the low nibble,
// and a mode above 8 leaves only byte 1 written.
void DecodeCounter(std::string_view r, BYTE* e, BYTE& extra) {
    const int m = Digit(r[11]);
    e[1] = BYTE(m * 16);
    if (m < 8) {
        if (m == 7)
            e[1] = BYTE(e[1] + Digit(r[14]));
        TakeReference(r, 18, e[2], e[3], &e[8]);
        TakeOperand(r, 12, 2, e, 4);
        TakeOperand(r, 15, 2, e, 6);
    } else if (m == 8) {
        // The extra byte changes only when the first group is a reference; a constant there
        // carries two pairs and leaves it as it was.
        BYTE third = extra;
        TakeReference(r, 15, e[8], e[9], r[15] == '0' ? nullptr : &third);
        extra = third;
        TakeReference(r, 20, e[2], e[3], &e[6]);
        TakeReference(r, 27, e[4], e[5], &e[7]);
        e[1] = BYTE(e[1] + Digit(r[14]));
    }
}

// Mode 3 sends bytes 2-7 as six BCD pairs. Mode 4 sends only weekday byte 3 and zeros in place of
// byte 6. The other modes send both weekdays, each written through D7, so a 7 goes out as 0.
ImageFrame ClockRecord(const BYTE* e, const ImageTarget& target, int n) {
    FrameText f = EntryFrame(27, target, "FWR", n);
    const int mode = e[1] >> 4;
    f.Put(10, '0');
    f.Put(11, D(mode));
    if (mode == 3) {
        f.Put(12, DD(e[2]) + DD(e[3]));
        f.Put(16, DD(e[4]) + DD(e[5]) + DD(e[6]) + DD(e[7]));
    } else if (mode == 4) {
        f.Put(12, std::string("000") + D7(e[3]));
        f.Put(16, DD(e[4]) + DD(e[5]) + "00" + DD(e[7]));
    } else {
        f.Put(12, std::string{'0', D7(e[2]), '0', D7(e[3])});
        f.Put(16, DD(e[4]) + DD(e[5]) + DD(e[6]) + DD(e[7]));
    }
    return f.Finish(77);
}

// Mode 3 reads six pairs from 12 into bytes 2-7. The other modes read the weekday digits at 13 and
// 15 and four pairs from 16 into bytes 4-7.
void DecodeClock(std::string_view r, BYTE* e) {
    e[1] = BYTE(r[11] * 16);
    if (e[1] == 0x30) {
        for (int k = 0; k < 6; ++k)
            e[2 + k] = DigitPair(r[(size_t)12 + 2 * k], r[(size_t)13 + 2 * k]);
        return;
    }
    // A weekday digit 0 returns to 7, the reverse of D7.
    e[2] = Digit(r[13]) == 0 ? 7 : Digit(r[13]);
    e[3] = Digit(r[15]) == 0 ? 7 : Digit(r[15]);
    for (int k = 0; k < 4; ++k)
        e[4 + k] = DigitPair(r[(size_t)16 + 2 * k], r[(size_t)17 + 2 * k]);
}

// A page is sent when byte 1 is not a blank or when any of its 64 characters is neither 0 nor a
// blank.
bool HmiPageSent(const BYTE* page, BYTE b1) {
    return b1 != ' ' || std::any_of(page, page + 64, [](BYTE b) { return b != 0 && b != ' '; });
}

ImageFrame HmiRecord(const CLadProgram& program, const ImageTarget& target, int n) {
    const BYTE* e = EntryBytes(program, LadTable::H, n);
    BYTE page[64];
    // Works on a copy, so blanking the zeros leaves the program's page as it was.
    std::memcpy(page, program.m_hmiPages[n], 64);
    BlankHmiPageZeros(page);
    FrameText f = EntryFrame(78, target, "FWH", n);
    f.Put(10, D(e[1] >> 4));
    // Below firmware 3.0905, a field starting with a byte 0xF0-0xF2 and followed by 'W' or 'O'
    // goes out as six blanks.
    const bool bOldFields = target.Firmware() < 3.0905f;
    for (int i = 0; i < 64; ++i) {
        if (bOldFields && (page[i] >= 0xF0 && page[i] <= 0xF2) && i + 1 < 64 &&
            (page[i + 1] == 'W' || page[i + 1] == 'O')) {
            for (int k = 0; k < 6 && i + k < 64; ++k)
                f.Put(11 + i + k, ' ');
            // Five here and the loop's own increment step past the six characters just blanked.
            i += 5;
            continue;
        }
        f.Put(11 + i, char(page[i]));
    }
    return f.Finish(79);
}


// A 17-character record with no entry number field: the channel goes as one hex digit at 7.
ImageFrame AnalogInputRecord(const BYTE* e, const ImageTarget& target, int n) {
    FrameText f(17, target, "AW");
    f.Put(7, H(n));
    f.Put(8, D(e[1]));
    f.Put(9, DD(e[2]));
    // Only byte 3 equal to 0x10 gives '-'.
    f.Put(11, e[3] == 0x10 ? '-' : '+');
    f.Put(12, DD(e[4]));
    return f.Finish(kCmdAnalogIn);
}

// A PWM slot (x, y, z) of mode 1: a parameter reference or a constant, six characters.
std::string PwmSlot(BYTE x, BYTE y, BYTE z) {
    // A reference is followed by one "0" and a constant starts with '0' and one digit, so both
    // take six characters.
    if (x >= 0xA0)
        return std::string("1") + DecodeParamRef(x, y, z).GetString() + "0";
    return std::string{'0', D(x)} + DD(y) + DD(z);
}

// Default for mode 1 is byte 1 0x11 and eight six-byte groups from byte 2, each 0, 0, 1, 0, 0, 0.
// The three contacts at bytes 50-55 must also be 'L', 'o'.
bool PwmMode1Default(const BYTE* e) {
    if (e[1] != 0x11)
        return false;
    for (int g = 0; g < 8; ++g) {
        const BYTE* c = e + 2 + 6 * g;
        if (c[0] != 0 || c[1] != 0 || c[2] != 1 || c[3] != 0 || c[4] != 0 || c[5] != 0)
            return false;
    }
    for (int k = 50; k < 56; k += 2)
        if (e[k] != 'L' || e[k + 1] != 'o')
            return false;
    return true;
}

ImageFrame PwmRecord(const BYTE* e, const ImageTarget& target, int n) {
    // Mode 1 sends the mode, the block number, byte 1's low nibble and three contact operands at
    // 13-21. Eight 12-character groups follow from 22, each giving bytes 3-5 before bytes 0-2.
    if ((e[1] >> 4) == 1) {
        FrameText f = EntryFrame(121, target, "FWP", n);
        f.Put(10, D(e[1] >> 4));
        f.Put(11, char('0' + n));
        f.Put(12, D(e[1]));
        f.Put(13, Operand(e[50], e[51]) + Operand(e[52], e[53]) + Operand(e[54], e[55]));
        for (int g = 0; g < 8; ++g) {
            const BYTE* c = e + 2 + 6 * g;
            f.Put(22 + 12 * g, PwmSlot(c[3], c[4], c[5]) + PwmSlot(c[0], c[1], c[2]));
        }
        return f.Finish(80);
    }
    // Every other mode uses the 26-character record and always sends mode '2'.
    FrameText f = EntryFrame(26, target, "FWP", n);
    f.Put(10, '2');
    f.Put(11, char('0' + n));
    // A constant rate sends bytes 3 and 4 only, matching the decoder that clears byte 2.
    if (e[2] >= 0xA0)
        f.Put(12, std::string("1") + DecodeParamRef(e[2], e[3], e[4]).GetString());
    else
        f.Put(12, "0" + DD(e[3]) + DD(e[4]));
    if (e[5] >= 0xA0)
        f.Put(17, std::string("1") + DecodeParamRef(e[5], e[6], e[7]).GetString() + " ");
    else
        f.Put(17, std::string{'0', D(e[5])} + DD(e[6]) + DD(e[7]));
    return f.Finish(117);
}

// Mode 1 is flagged by '1' at 10. Byte 1 becomes the low-nibble character minus 0x20, so '3'
// (0x33) gives 0x13, and byte 56 takes the block number.
void DecodePwm(std::string_view r, BYTE* e) {
    // A slot of mode 1: flag, digit, two digit pairs, or a reference text.
    auto param = [&](int flag, int k) {
        if (r[(size_t)flag] == '0') {
            e[k] = Digit(r[(size_t)flag + 1]);
            e[k + 1] = DigitPair(r[(size_t)flag + 2], r[(size_t)flag + 3]);
            e[k + 2] = DigitPair(r[(size_t)flag + 4], r[(size_t)flag + 5]);
        } else {
            Text4 t(r, flag + 1);
            PutRef(e, k, k + 1, k + 2, EncodeParamRef(t.t));
        }
    };
    if (r[10] == '1') {
        e[1] = BYTE(r[12] - 0x20);
        e[56] = Digit(r[11]);
        for (int k = 0; k < 8; ++k) {
            // The group's first slot fills bytes 5-7 and the second bytes 2-4, the order PwmRecord
            // writes them.
            param(22 + 12 * k, 5 + 6 * k);
            param(28 + 12 * k, 2 + 6 * k);
        }
        TakeOperand(r, 13, 1, e, 50);
        TakeOperand(r, 16, 1, e, 52);
        TakeOperand(r, 19, 1, e, 54);
        return;
    }
    e[1] = BYTE(r[10] * 16);
    // Outside mode 1 the block number is set to 1 and not read from the reply.
    e[56] = 1;
    // A constant rate leaves byte 2 zero and reads its two pairs into bytes 3 and 4.
    if (r[12] == '0') {
        e[2] = 0;
        TakeReference(r, 12, e[3], e[4], nullptr);
    } else {
        TakeReference(r, 12, e[2], e[3], &e[4]);
    }
    param(17, 5);
}

// When byte 2's high nibble is 0, bytes 2-4 are read as five BCD digits and sent as "1" and four
// hex digits: 0x01, 0x23, 0x45 gives 12345, sent as "13039". Any other byte 2 sends "000" and byte
// 3 as a hex pair.
ImageFrame MuRecord(const BYTE* e, const ImageTarget& target, int n) {
    FrameText f = EntryFrame(31, target, "GWMU", n);
    f.Put(11, '0');
    f.Put(12, H(e[1] >> 4));
    f.Put(13, "00");
    f.Put(15, H(e[8]));
    f.Put(16, HH(e[9]));
    if ((e[2] >> 4) == 0) {
        const int v = (e[2] & 0x0F) * 10000 + (e[3] >> 4) * 1000 + (e[3] & 0x0F) * 100 + (e[4] >> 4) * 10 + (e[4] & 0x0F);
        char t[8];
        std::snprintf(t, sizeof t, "%04X", v & 0xFFFF);
        f.Put(18, std::string("1") + t);
    } else {
        f.Put(18, "000" + HH(e[3]));
    }
    f.Put(23, "000");
    f.Put(26, HH(e[6]));
    return f.Finish(141);
}

// A '1' flag takes the four hex digits back into BCD: "3039" gives 12345, so byte 2 is 1, byte 3
// 0x23 and byte 4 0x45. A non-hex character counts as 0. Any other flag sets byte 2 to 0x80 and
// reads byte 3 from characters 21-22.
void DecodeMu(std::string_view r, BYTE* e) {
    e[1] = BYTE(HexDigitValue(r[12]) * 16);
    e[8] = BYTE(HexDigitValue(r[15]));
    e[9] = HexPair(r[16], r[17]);
    if (r[18] == '1') {
        int v = 0;
        for (int i = 19; i <= 22; ++i)
            v = v * 16 + std::max(HexDigitValue(r[(size_t)i]), 0);
        const int mid = (v % 10000) / 100, low = v % 100;
        e[2] = BYTE(v / 10000);
        e[3] = BYTE((mid / 10) * 16 + mid % 10);
        e[4] = BYTE((low / 10) * 16 + low % 10);
    } else {
        e[2] = 0x80;
        e[3] = HexPair(r[21], r[22]);
        e[4] = 0;
    }
    e[6] = HexPair(r[26], r[27]);
}

} // namespace

// From the second byte on, a zero becomes a blank unless the byte before it is 0xFF. The first
// byte is never changed.
void BlankHmiPageZeros(BYTE* pPage) {
    for (int i = 1; i < 64; ++i)
        if (pPage[i] == 0 && pPage[i - 1] != 0xFF)
            pPage[i] = ' ';
}

// Firmware above 1.6 has eight channels and all other firmware four; text that atof cannot read
// counts as 0 and so gives four.
int AnalogChannels(const ImageTarget& target) {
    return (float)std::atof(target.strFirmware.GetString()) > 1.6f ? 8 : 4;
}

// ---- usage

bool HoldsDefaultEntry(LadTable table, const BYTE* e) {
    // Counters and clocks use fixed lists, PWM its mode 1 check, and timers, comparators and L
    // their layouts' defaults. Every other table returns false, which counts as never default.
    switch (table) {
        case LadTable::C:
            return AllDefault(e, Defaults({0x10, 0, 0, 'L', 'o', 'L', 'o', 0, 0}));
        case LadTable::R:
            return AllDefault(e, Defaults({0x10, 7, 7, 0, 0, 0, 0}));
        case LadTable::P:
            return PwmMode1Default(e);
        case LadTable::T:
        case LadTable::G:
        case LadTable::L: {
            const RecordLayout* layout = FindLayout(table);
            return layout && AllDefault(e, layout->defaults);
        }
        default:
            return false;
    }
}

// A table or entry number outside the array counts as unused.
bool BlockUsage::Used(LadTable table, int n) const {
    const int t = (int)table;
    return t >= 0 && t < (int)m_used.size() && n >= 0 && n < kMaxEntries && m_used[(size_t)t][(size_t)n];
}

// A table or entry number outside the array is ignored.
void BlockUsage::Set(LadTable table, int n, bool bUsed) {
    const int t = (int)table;
    if (t >= 0 && t < (int)m_used.size() && n >= 0 && n < kMaxEntries)
        m_used[(size_t)t][(size_t)n] = bUsed;
}

// Every entry of every table marked used.
BlockUsage BlockUsage::All() {
    BlockUsage u;
    for (auto& t : u.m_used)
        t.fill(true);
    return u;
}

// atof gives 0 for text that does not start with a number.
float ImageTarget::Firmware() const {
    return (float)std::atof(strFirmware.GetString());
}

// ---- frames

FrameText::FrameText(int nLength, const ImageTarget& target, std::string_view letters) : m_bytes((size_t)nLength, '0') {
    // The frame starts filled with '0' and the station goes as two decimals modulo 100, so station
    // 107 is sent as "07".
    char head[8];
    std::snprintf(head, sizeof head, "%02d", target.nStation % 100);
    m_bytes[0] = kStx;
    m_bytes[1] = '?';
    m_bytes[2] = head[0];
    m_bytes[3] = head[1];
    m_bytes[4] = target.cBrand;
    // The letters start at 5, which Put allows; every earlier byte is written directly.
    Put(5, letters);
}

void FrameText::Put(int pos, char c) {
    // Only the data part: the checksum and ETX are the frame's own.
    if (pos >= 5 && pos < (int)m_bytes.size() - 3)
        m_bytes[(size_t)pos] = c;
}

void FrameText::Put(int pos, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        Put(pos + (int)i, text[i]);
}

// The sum covers every byte before the last three, STX included, and only its low byte is written
// as two hex digits: a sum of 0x2B7 gives "B7". A frame shorter than three bytes is left as it is.
void SealFrame(std::string& bytes) {
    const size_t n = bytes.size();
    if (n < 3)
        return;
    unsigned sum = 0;
    for (size_t i = 0; i + 3 < n; ++i)
        sum += (unsigned char)bytes[i];
    bytes[n - 3] = H(int(sum >> 4));
    bytes[n - 2] = H(int(sum));
    bytes[n - 1] = kEtx;
}

// Seals the frame on each call and returns the frame with the given command.
ImageFrame FrameText::Finish(int nCommand) {
    SealFrame(m_bytes);
    return ImageFrame{nCommand, m_bytes};
}

// ---- tables

bool ModelKeepsTable(LadTable table, int nModelCode) {
    // The PWM table needs the model's PWM bit, and L and MU its link bit; every other table is
    // kept on every model.
    switch (table) {
        case LadTable::P:
            return (nModelCode & kModelBitPwm) != 0;
        case LadTable::L:
        case LadTable::MU:
            return (nModelCode & kModelBitLink) != 0;
        default:
            return true;
    }
}

// Entries per table, numbered from 1; an unlisted table has none, so EntryBytes returns null for
// it.
int TableEntries(LadTable table) {
    switch (table) {
        case LadTable::T:
        case LadTable::C:
        case LadTable::G:
        case LadTable::R:
        case LadTable::H:
        case LadTable::AS:
        case LadTable::MD:
            return 31;
        case LadTable::MU:
        case LadTable::PI:
        case LadTable::MX:
        case LadTable::AR:
            return 15;
        case LadTable::L:
        case LadTable::A:
            return 8;
        case LadTable::P:
            return 2;
        case LadTable::Shift:
            return 1;
        case LadTable::DR:
            return 240;
        case LadTable::AQ:
            return 4;
        default:
            return 0;
    }
}

// Bytes per entry: 10 unless listed, and 0 for None so no entry is found there.
int TableStride(LadTable table) {
    switch (table) {
        case LadTable::AS:
        case LadTable::MD:
        case LadTable::MX:
            return 20;
        case LadTable::PI:
        case LadTable::AR:
            return 30;
        case LadTable::P:
            return 100;
        case LadTable::None:
            return 0;
        default:
            return 10;
    }
}

// Entry n begins at 1 + stride * (n - 1), so timer entry 3 begins at byte 21 of its table. Null
// when n is outside 1 to the entry count or the table's bytes end before the entry does.
BYTE* EntryBytes(CLadProgram& program, LadTable table, int n) {
    const int stride = TableStride(table);
    if (n < 1 || n > TableEntries(table) || stride == 0)
        return nullptr;
    std::span<BYTE> bytes = program.TableBytes(table);
    // The analog output table's entries start at its byte 0 (its leading byte is entry 1's number).
    const size_t start = table == LadTable::AQ ? size_t(stride * (n - 1)) : size_t(1 + stride * (n - 1));
    if (start + (size_t)stride > bytes.size())
        return nullptr;
    return bytes.data() + start;
}

const BYTE* EntryBytes(const CLadProgram& program, LadTable table, int n) {
    // Shares the lookup of the non-const overload.
    return EntryBytes(const_cast<CLadProgram&>(program), table, n);
}

// ---- the writer

namespace {

// A PI block's coil keeps its 'P'; any other function byte outside the table goes out as it is.
char NewerCoilCode(const char* cell, char) {
    // A 'P' function byte keeps 'P' only with 'I' after it; every other byte goes through the coil
    // table, and a byte outside it is sent as it is.
    const BYTE fn = BYTE(cell[0]);
    return fn == 'P' && cell[1] == 'I' ? 'P' : CodeOfCoil(fn, char(fn));
}

// The cell bytes the newer image carries: a contact's 0-2 and a coil's 1-3.
constexpr int kNewerContactBytes[] = {0, 1, 2};
constexpr int kNewerCoilBytes[] = {1, 2, 3};

// The line frame's shape follows the line width alone; DecodeLineFrame reads with the same shape.
LineFrameShape NewerShape(int nLineBytes) {
    return {nLineBytes / kCellBytes - 1, 3, 4800 / (4 * nLineBytes)};
}

} // namespace

std::vector<ImageFrame> CLadImageWriter::BuildLineFrames() const {
    // Any line width other than the wide one is written as a narrow line.
    const bool bWide = m_program.m_nLineBytes == kWideLineBytes;
    const int lineBytes = bWide ? kWideLineBytes : kNarrowLineBytes;
    const LineFrameWriting writing{
        NewerShape(lineBytes),           lineBytes,          bWide ? 93 : 67, bWide ? "lW" : "LW",
        bWide ? kCmdLines6 : kCmdLines4, kNewerContactBytes, kNewerCoilBytes, NewerCoilCode};
    return WriteLineFrames(m_program, m_target, writing);
}

// An empty frame comes back when the entry does not exist or its table has no record. The counter
// also takes its extra byte from the counter table at kCounterExtraBase + n.
ImageFrame CLadImageWriter::BuildEntry(LadTable table, int n) const {
    const BYTE* e = EntryBytes(m_program, table, n);
    if (e == nullptr)
        return {};
    switch (table) {
        case LadTable::C:
            return CounterRecord(e, m_program.m_tblC[kCounterExtraBase + n], m_target, n);
        case LadTable::R:
            return ClockRecord(e, m_target, n);
        case LadTable::H:
            return HmiRecord(m_program, m_target, n);
        case LadTable::A:
            return AnalogInputRecord(e, m_target, n);
        case LadTable::P:
            return PwmRecord(e, m_target, n);
        case LadTable::MU:
            return MuRecord(e, m_target, n);
        default:
            break;
    }
    const RecordLayout* layout = FindLayout(table);
    if (layout == nullptr)
        return {};
    FrameText f = EntryFrame(layout->nLength, m_target, layout->letters, n);
    for (const Field& d : layout->fields)
        PutField(f, d, e);
    return f.Finish(layout->nCommand);
}

// The analog input count follows the firmware and every other count the table. A table the model
// does not keep gives no frames.
std::vector<ImageFrame> CLadImageWriter::BuildTable(LadTable table) const {
    std::vector<ImageFrame> frames;
    const int count = table == LadTable::A ? AnalogChannels(m_target) : TableEntries(table);
    if (!ModelKeepsTable(table, m_target.nModelCode))
        return frames;
    for (int n = 1; n <= count; ++n) {
        const BYTE* e = EntryBytes(m_program, table, n);
        const bool used = m_target.used.Used(table, n);
        bool send = false;
        switch (table) {
            case LadTable::C:
                // Counters and clocks go only when used and not at their defaults.
                send = used && !HoldsDefaultEntry(table, e);
                break;
            case LadTable::R:
                send = used && !HoldsDefaultEntry(table, e);
                break;
            case LadTable::H:
                // HMI pages ignore the usage and go whenever HmiPageSent finds content.
                send = HmiPageSent(m_program.m_hmiPages[n], e[1]);
                break;
            case LadTable::A:
                // An analog input goes when any of bytes 1-4 differs from 0, 0x10, 0, 0, used or
                // not.
                send = !AllDefault(e, Defaults({0, 0x10, 0, 0}));
                break;
            case LadTable::P:
                // A PWM entry in any mode but 1 is always sent; a mode 1 entry only when used and
                // not at its default.
                send = (e[1] >> 4) != 1 || (used && !PwmMode1Default(e));
                break;
            case LadTable::MU:
                send = used && !AllDefault(e, Defaults({0x10, 0, 0, 1, 0x80, 1, 0, 0, 1}));
                break;
            case LadTable::DR:
                send = used && (e[1] != 0 || e[2] != 0 || e[3] != 0);
                break;
            default: {
                const RecordLayout* layout = FindLayout(table);
                // Layout tables go when not default and, for a layout with bUsedRequired, only
                // when used.
                send = layout && (!layout->bUsedRequired || used) && !AllDefault(e, layout->defaults);
                break;
            }
        }
        if (send) {
            frames.push_back(BuildEntry(table, n));
            // Each frame carries the table and entry it was built from.
            frames.back().table = table;
            frames.back().nEntry = n;
        }
    }
    return frames;
}

std::vector<ImageFrame> CLadImageWriter::BuildTableRecords() const {
    // The tables go out in this order, each complete before the next.
    static constexpr LadTable kOrder[] = {LadTable::T, LadTable::C,     LadTable::G,  LadTable::R,  LadTable::H,
                                          LadTable::A, LadTable::P,     LadTable::L,  LadTable::MU, LadTable::Shift,
                                          LadTable::AS, LadTable::MD,   LadTable::PI, LadTable::MX, LadTable::AR,
                                          LadTable::DR};
    std::vector<ImageFrame> frames;
    for (LadTable t : kOrder) {
        std::vector<ImageFrame> part = BuildTable(t);
        frames.insert(frames.end(), part.begin(), part.end());
    }
    return frames;
}

// Four registers starting at nFirstRegister, each looked up from kFirstImageRegister in sysRegs; a
// register outside the list is sent as 0.
ImageFrame CLadImageWriter::BuildDataRegisterFrame(int nFirstRegister) const {
    FrameText f(40, m_target, "HWDR");
    f.Put(9, NN(nFirstRegister));
    f.Put(11, "04");
    for (int i = 0; i < 4; ++i) {
        const int index = nFirstRegister + i - kFirstImageRegister;
        const int v = index >= 0 && index < (int)m_target.sysRegs.size() ? m_target.sysRegs[(size_t)index] : 0;
        char t[16];
        std::snprintf(t, sizeof t, "%.5d", v);
        const std::string s(t);
        // "%.5d" gives "-00012" for -12, and its last five characters follow a '-', giving
        // "-00012". 123 gives "000123". Each value takes six characters.
        f.Put(13 + 6 * i, (v < 0 ? std::string("-") : std::string("0")) + s.substr(s.size() - 5));
    }
    return f.Finish(kCmdDataRegs);
}

std::vector<ImageFrame> CLadImageWriter::BuildAnalogOutputs() const {
    // One frame with all four channels, and only when any channel has a nonzero byte 1, 2 or 3.
    bool any = false;
    for (int c = 1; c <= 4; ++c) {
        const BYTE* e = EntryBytes(m_program, LadTable::AQ, c);
        any = any || e[1] != 0 || e[2] != 0 || e[3] != 0;
    }
    if (!any)
        return {};
    FrameText f(44, m_target, "PWAQ");
    f.Put(9, "0104");
    for (int c = 1; c <= 4; ++c) {
        const BYTE* e = EntryBytes(m_program, LadTable::AQ, c);
        f.Put(13 + 7 * (c - 1), Value(e[1], e[2], e[3]));
    }
    ImageFrame frame = f.Finish(kCmdAnalogOut);
    frame.nEntry = 1;
    return {frame};
}

ImageFrame CLadImageWriter::BuildEnd() const {
    FrameText f(10, m_target, "EW");
    return f.Finish(kCmdEnd);
}

// The glyph number plus 5 goes as a hex pair at 7. The bitmap index is clamped to the glyph count,
// while nEntry keeps the number as given.
ImageFrame CLadImageWriter::BuildGlyph(int nGlyph) const {
    FrameText f(76, m_target, "UW");
    f.Put(7, HH(BYTE(nGlyph + 5)));
    char hex[relayglyph::kGlyphHexChars];
    relayglyph::EncodeGlyphHex(m_program.m_tbl60x32[std::clamp(nGlyph, 0, kUserGlyphs - 1)], hex);
    f.Put(9, std::string_view(hex, sizeof hex));
    ImageFrame frame = f.Finish(kCmdGlyph);
    frame.nEntry = nGlyph;
    return frame;
}

// Lines, tables, five register frames from 208, the analog outputs, register 212 once more, the
// end frame and then every user glyph.
std::vector<ImageFrame> CLadImageWriter::BuildAll() const {
    std::vector<ImageFrame> frames = BuildLineFrames();
    std::vector<ImageFrame> tables = BuildTableRecords();
    frames.insert(frames.end(), tables.begin(), tables.end());
    for (int reg : {208, 212, 216, 220, 224})
        frames.push_back(BuildDataRegisterFrame(reg));
    for (ImageFrame& f : BuildAnalogOutputs())
        frames.push_back(std::move(f));
    frames.push_back(BuildDataRegisterFrame(212));
    frames.push_back(BuildEnd());
    for (int g = 0; g < kUserGlyphs; ++g)
        frames.push_back(BuildGlyph(g));
    return frames;
}

// ---- the decoder

bool DecodeEntry(std::string_view reply, LadTable table, int n, CLadProgram& program) {
    // False when the entry does not exist or the reply is too short for its record; otherwise the
    // entry's bytes are overwritten.
    BYTE* e = EntryBytes(program, table, n);
    if (e == nullptr)
        return false;
    switch (table) {
        case LadTable::C:
            // A counter of mode 8 carries three parameter groups (to byte 33), the others one (to byte 24).
            if (reply.size() < 25 || (reply[11] == '8' && reply.size() < 34))
                return false;
            DecodeCounter(reply, e, program.m_tblC[kCounterExtraBase + n]);
            return true;
        case LadTable::R:
            if (reply.size() < 24)
                return false;
            DecodeClock(reply, e);
            return true;
        case LadTable::H:
            if (reply.size() < 75)
                return false;
            e[1] = BYTE(reply[10] * 16);
            for (int i = 0; i < 64; ++i) {
                const BYTE b = BYTE(reply[(size_t)11 + i]);
                // A zero becomes a blank unless the reply character before it is 0xFF. For the
                // first page byte that is the mode character at 10.
                program.m_hmiPages[n][i] = (b == 0 && BYTE(reply[(size_t)10 + i]) != 0xFF) ? ' ' : b;
            }
            return true;
        case LadTable::A:
            if (reply.size() < 13)
                return false;
            e[1] = Digit(reply[7]);
            e[2] = DigitPair(reply[8], reply[9]);
            e[3] = reply[10] == '-' ? 0x10 : 0;
            e[4] = DigitPair(reply[11], reply[12]);
            return true;
        case LadTable::P:
            // Mode 1 (a '1' at 10) needs 118 characters, every other mode 23.
            if (reply.size() < (reply.size() > 10 && reply[10] == '1' ? 118u : 23u))
                return false;
            DecodePwm(reply, e);
            return true;
        case LadTable::MU:
            if (reply.size() < 28)
                return false;
            DecodeMu(reply, e);
            return true;
        default:
            break;
    }
    const RecordLayout* layout = FindLayout(table);
    // The checksum and ETX are not required, so a reply three characters shorter than the frame
    // passes.
    if (layout == nullptr || (int)reply.size() < layout->nLength - 3)
        return false;
    for (const Field& d : layout->fields)
        TakeField(reply, d, e);
    return true;
}

// A line width other than the two known ones leaves both planes as they were.
void DecodeLineFrame(std::string_view reply, int nFrame, int nLineBytes, char* pCells, char* pLinks) {
    if (nLineBytes != kNarrowLineBytes && nLineBytes != kWideLineBytes)
        return;
    ReadLineFrame(reply, nFrame, NewerShape(nLineBytes), false, pCells, pLinks);
}

// Seven-character slots from 13, in the Value layout but read as hex pairs with '-' adding 0x10:
// "0-23456" gives 0x12, 0x34, 0x56. A slot past the reply's end or with a null target is skipped.
void DecodeValueSlots(std::string_view reply, int nValues, BYTE* const* ppSlots) {
    for (int k = 0; k < nValues; ++k) {
        const size_t p = 13 + 7 * (size_t)k;
        if (p + 7 > reply.size() || ppSlots[k] == nullptr)
            continue;
        BYTE* e = ppSlots[k];
        if (reply[p] == '0') {
            e[0] = BYTE(HexDigitValue(reply[p + 2]) + (reply[p + 1] == '-' ? 0x10 : 0));
            e[1] = HexPair(reply[p + 3], reply[p + 4]);
            e[2] = HexPair(reply[p + 5], reply[p + 6]);
        } else {
            Text4 t(reply, (int)p + 1);
            const int v = EncodeOperandCodeHigh(t.t);
            e[0] = BYTE(v >> 8);
            e[1] = BYTE(v);
            e[2] = 0;
        }
    }
}

// Six-character values from 13. Reading stops at the first value that does not fit in the reply,
// and the rest stay 0. A non-digit counts as 0 and a leading '-' negates, so "-00012" gives -12.
std::array<int, 4> DecodeSystemRegisters(std::string_view reply) {
    std::array<int, 4> values{};
    for (int k = 0; k < 4; ++k) {
        const size_t p = 13 + 6 * (size_t)k;
        if (p + 6 > reply.size())
            break;
        int v = 0;
        for (size_t i = 1; i < 6; ++i)
            v = v * 10 + (reply[p + i] >= '0' && reply[p + i] <= '9' ? reply[p + i] - '0' : 0);
        values[(size_t)k] = reply[p] == '-' ? -v : v;
    }
    return values;
}

// The glyph's hex text starts at 9 and is decoded only when it is long enough and valid glyph hex.
bool DecodeGlyphReply(std::string_view reply, BYTE* pGlyph) {
    if (reply.size() < 9 + relayglyph::kGlyphHexChars || !relayglyph::IsGlyphHex(reply.data() + 9))
        return false;
    relayglyph::DecodeGlyphHex(reply.data() + 9, pGlyph);
    return true;
}

} // namespace lad::image
