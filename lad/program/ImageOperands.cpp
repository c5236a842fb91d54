#include "lad/program/ImageOperands.h"

#include "common/HexDigits.h"

#include <cstdio>
#include <cstring>

namespace lad {

namespace {

// The block value names by their kind byte of a parameter reference (1-8) and their operand code (6-13).
constexpr const char* kBlockValueNames[8] = {"AT", "AQ", "DR", "AS", "MD", "PI", "MX", "AR"};
constexpr int kFirstBlockValueCode = 6;

int Bcd(BYTE b) {
    return (b >> 4) * 10 + (b & 0x0F);
}

CString Format4(const char* format, int value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return CString(text);
}

// The value of two hex digits, or -1 when one of them is no hex digit.
int HexPair(char hi, char lo) {
    const int h = HexDigitValue(hi), l = HexDigitValue(lo);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

// 1-8 for the two-letter block value names at the text's start, 0 for none.
int BlockValueName(const char* text) {
    for (int i = 0; i < 8; ++i)
        if (text[0] == kBlockValueNames[i][0] && text[1] == kBlockValueNames[i][1])
            return i + 1;
    return 0;
}

// The single-letter operand kinds of an operand code.
int LetterCodeKind(char c) {
    switch (c) {
    case 'V':
        return 2;
    case 'A':
        return 3;
    case 'T':
        return 4;
    case 'C':
        return 5;
    default:
        return 0;
    }
}

void DropLeadingBlank(char* text) {
    if (text[0] == ' ') {
        text[0] = text[1];
        text[1] = text[2];
        text[2] = text[3];
    }
}

// kind * scale + index of an operand code text, or -1.
int EncodeCode(const char* text, int scale) {
    if (const int name = BlockValueName(text)) {
        const int index = HexPair(text[2], text[3]);
        return index < 0 ? -1 : (kFirstBlockValueCode + name - 1) * scale + index;
    }
    if (const int kind = LetterCodeKind(text[0])) {
        const int index = HexPair(text[1], text[2]);
        return index < 0 ? -1 : kind * scale + index;
    }
    return -1;
}

} // namespace

CString DecodeParamRef(BYTE r0, BYTE r1, BYTE r2) {
    const int lo = r0 & 0x0F;
    if (r0 == 0xA0)
        return r1 >= 1 && r1 <= 8 ? CString(kBlockValueNames[r1 - 1]) + Format4("%.2X", r2) : CString("0000");
    if (lo == 0 && r0 < 0xE0)
        return CString("0000"); // 0xB0, 0xC0, 0xD0 and the constants
    switch (r0 >> 4) {
    case 0xA:
        return Format4("A0%X0", lo);
    case 0xB:
        return Format4("T0%X0", lo);
    case 0xC:
        return Format4("C0%X0", lo);
    case 0xD:
        return Format4("V0%X0", lo);
    case 0xE:
        return Format4("T1%X0", lo);
    case 0xF:
        return Format4("C1%X0", lo);
    default:
        return CString("0000");
    }
}

int EncodeParamRef(char* text) {
    DropLeadingBlank(text);
    if (const int name = BlockValueName(text)) {
        const int number = HexPair(text[2], text[3]);
        return number < 0 ? -1 : 0xA0 * 65536 + name * 256 + number;
    }
    const int v = HexPair(text[1], text[2]);
    if (v < 0)
        return -1;
    const int third = HexDigitValue(text[2]);
    int r0 = -1;
    switch (text[0]) {
    case 'A':
        r0 = 0xA0 + v;
        break;
    case 'C':
        r0 = v < 16 ? 0xC0 + v : 0xF0 + third;
        break;
    case 'T':
        r0 = v < 16 ? 0xB0 + v : 0xE0 + third;
        break;
    case 'V':
        r0 = 0xD0 + v;
        break;
    default:
        return -1;
    }
    return r0 * 65536;
}

CString DecodeOperandCode(int nKind, int nIndex) {
    nIndex &= 0xFF;
    switch (nKind) {
    case 2:
        return Format4("V%.2X0", nIndex);
    case 3:
        return Format4("A%.2X0", nIndex);
    case 4:
        return Format4("T%.2X0", nIndex);
    case 5:
        return Format4("C%.2X0", nIndex);
    default:
        if (nKind >= kFirstBlockValueCode && nKind < kFirstBlockValueCode + 8)
            return CString(kBlockValueNames[nKind - kFirstBlockValueCode]) + Format4("%.2X", nIndex);
        return CString("0000");
    }
}

int EncodeOperandCode(const char* text) {
    return EncodeCode(text, 256);
}

int EncodeOperandCodeHigh(char* text) {
    DropLeadingBlank(text);
    return EncodeCode(text, 4096);
}

int DecodeImageOperand(const BYTE* bytes, int* pValue, int nForm) {
    int ignored = 0;
    int& value = pValue ? *pValue : ignored;
    const BYTE b0 = bytes[0], b1 = bytes[1], b2 = bytes[2];
    const int lo = b0 & 0x0F;
    if (nForm == kFormParamRef) {
        if (b0 < 0xA0) {
            value = Bcd(b0) * 10000 + Bcd(b1) * 100 + Bcd(b2);
            return kImageConstant;
        }
        if (b0 == 0xA0) {
            static constexpr int kKinds[8] = {kImageAT, kImageAQ, kImageDR, kImageAS,
                                              kImageMD, kImagePI, kImageMX, kImageAR};
            if (b1 < 1 || b1 > 8)
                return kImageConstant;
            value = b2;
            return kKinds[b1 - 1];
        }
        if (b0 <= 0xB0) {
            value = lo;
            return kImageAnalog;
        }
        if (b0 <= 0xC0) {
            value = lo;
            return kImageTimer;
        }
        if (b0 <= 0xD0) {
            value = lo;
            return kImageCounter;
        }
        if (b0 <= 0xDF) {
            value = lo;
            return kImageAnalogScaled;
        }
        value = lo + 16;
        return b0 <= 0xEF ? kImageTimer : kImageCounter;
    }

    int selector = 0;
    if ((b0 >> 4) == 0x0F) {
        selector = lo;
    } else if (b2 == 0xFF) {
        value = Bcd(b0) * 100 + Bcd(b1);
        return kImageConstant;
    } else {
        selector = b0 >> 4;
    }
    static constexpr int kSelectorKinds[16] = {kImageConstant, kImageNegative, kImageAnalogScaled, kImageAnalog,
                                               kImageTimer,    kImageCounter,  kImageAT,           kImageAQ,
                                               kImageDR,       kImageAS,       kImageMD,           kImagePI,
                                               kImageMX,       kImageAR,       kImageConstant,     kImageConstant};
    if (selector <= 1) {
        const int magnitude = lo * 10000 + Bcd(b1) * 100 + Bcd(b2);
        value = selector == 0 ? magnitude : -magnitude;
    } else if (selector <= 13) {
        value = b1;
    }
    return kSelectorKinds[selector];
}

} // namespace lad
