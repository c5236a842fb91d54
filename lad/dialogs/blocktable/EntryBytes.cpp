// The byte forms of the block-table entries.
#include "lad/dialogs/blocktable/EntryBytes.h"

#include <cstdlib>

namespace lad {

namespace {

// Source kinds 1-12 (V to AR). Constant, unknown and anything past the count are not references.
bool IsReference(int nSource) { return nSource > kSrcConst && nSource < kAnalogSourceCount; }

} // namespace

// Only the last two digits of the magnitude are kept: 47 gives 0x47, -7 gives 0x07 and 123 gives
// 0x23.
BYTE ToBcd(int nTwoDigits) {
    const int v = std::abs(nTwoDigits) % 100;
    return (BYTE)((v / 10) << 4 | (v % 10));
}

// 0x47 gives 47, while 0x4A gives -1 because its low nibble is no decimal digit.
int FromBcd(BYTE b) {
    const int hi = b >> 4, lo = b & 0x0F;
    if (hi > 9 || lo > 9)
        return -1;
    return hi * 10 + lo;
}

// 1234 gives hi 0x12 and lo 0x34. 12345 keeps only 2345.
void WriteBcd4(int nValue, BYTE& hi, BYTE& lo) {
    const int v = std::abs(nValue) % 10000;
    hi = ToBcd(v / 100);
    lo = ToBcd(v % 100);
}

// 0xA0 must be tested before the switch, because its high nibble would otherwise read it as A0. An
// extension of 1-8 maps to sources 5-12, so extension 3 is kSrcDR. 0xE5 gives T with number 21.
ImageOperand ReadImageOperand(BYTE code, BYTE ext, BYTE number) {
    ImageOperand op;
    if (code < 0xA0) {
        op.constHi = code;
        op.constLo = ext;
        return op;
    }
    const int low = code & 0x0F;
    if (code == 0xA0) {
        if (ext >= 1 && ext <= 8) {
            op.nSource = ext + 4;
            op.nNumber = number;
        } else {
            op.nSource = kSrcUnknown;
        }
        return op;
    }
    switch (code & 0xF0) {
    case 0xA0: op.nSource = kSrcA, op.nNumber = low; break;
    case 0xB0: op.nSource = kSrcT, op.nNumber = low; break;
    case 0xC0: op.nSource = kSrcC, op.nNumber = low; break;
    case 0xD0: op.nSource = kSrcV, op.nNumber = low; break;
    case 0xE0: op.nSource = kSrcT, op.nNumber = low + 16; break;
    default: op.nSource = kSrcC, op.nNumber = low + 16; break;
    }
    return op;
}

// The inverse of ReadImageOperand: T 20 gives code 0xE4, and AT gives 0xA0 with extension 1. For
// V, A, T and C the number byte is left as it was.
void WriteImageReference(int nSource, int nNumber, BYTE& code, BYTE& ext, BYTE& number) {
    const int n = nNumber & 0xFF;
    switch (nSource) {
    case kSrcV: code = (BYTE)(0xD0 + (n & 0x0F)), ext = 0; break;
    case kSrcA: code = (BYTE)(0xA0 + (n & 0x0F)), ext = 0; break;
    case kSrcT: code = (BYTE)(n < 16 ? 0xB0 + n : 0xE0 + ((n - 16) & 0x0F)), ext = 0; break;
    case kSrcC: code = (BYTE)(n < 16 ? 0xC0 + n : 0xF0 + ((n - 16) & 0x0F)), ext = 0; break;
    default:
        if (nSource >= kSrcAT && nSource <= kSrcAR) {
            code = 0xA0;
            ext = (BYTE)(nSource - 4);
            number = (BYTE)n;
        }
        break;
    }
}

// Kind 0xF4 gives source 3 (T). Kind 0xF0 gives source -1, which is read as unknown.
ImageOperand ReadKindByteOperand(BYTE kind, BYTE number) {
    ImageOperand op;
    if (kind < 0xA0) {
        op.constHi = kind;
        op.constLo = number;
        return op;
    }
    const int source = (kind & 0x0F) - 1;
    op.nSource = IsReference(source) ? source : kSrcUnknown;
    op.nNumber = number;
    return op;
}

// Matches ReadKindByteOperand: source 3 gives 0xF4, which reads back as 3.
BYTE KindByteOfSource(int nSource) { return (BYTE)(0xF0 + ((nSource + 1) & 0x0F)); }

// Damaged digits count as 0, so bytes 0x01 0x2A 0x34 read as 10034 with bDamaged set. Bytes 0x11
// 0x23 0x45 read as -12345, and a high nibble of 2-13 gives source 1-12.
KindNibbleOperand ReadKindNibble(const BYTE* b) {
    KindNibbleOperand op;
    const int form = b[0] >> 4;
    if (form <= 1) {
        const int d0 = b[0] & 0x0F, p1 = FromBcd(b[1]), p2 = FromBcd(b[2]);
        op.bDamaged = d0 > 9 || p1 < 0 || p2 < 0;
        const int magnitude = (d0 > 9 ? 0 : d0) * 10000 + (p1 < 0 ? 0 : p1) * 100 + (p2 < 0 ? 0 : p2);
        op.nValue = form == 1 ? -magnitude : magnitude;
        return op;
    }
    if (form <= 13) {
        op.nSource = form - 1;
        op.nValue = b[1];
        return op;
    }
    op.nSource = kSrcUnknown;
    return op;
}

// 12345 gives 0x01 0x23 0x45 and -32768 gives 0x13 0x27 0x68.
void WriteKindNibbleConstant(int nValue, BYTE* b) {
    const int magnitude = std::abs(nValue) % 100000;
    b[0] = (BYTE)((nValue < 0 ? 0x10 : 0x00) | (magnitude / 10000));
    b[1] = ToBcd(magnitude / 100 % 100);
    b[2] = ToBcd(magnitude % 100);
}

// Source 4 (C) with number 7 gives 0x50 0x07 0x00.
void WriteKindNibbleReference(int nSource, int nNumber, BYTE* b) {
    b[0] = (BYTE)(((nSource + 1) & 0x0F) << 4);
    b[1] = (BYTE)nNumber;
    b[2] = 0;
}

// 65535 gives 0x06 0x55 0x35.
void WriteMuAddress(int nAddress, BYTE* b) {
    const int v = nAddress & 0xFFFF;
    b[0] = (BYTE)(v / 10000);
    b[1] = ToBcd(v / 100 % 100);
    b[2] = ToBcd(v % 100);
}

// A first byte above 9 or either BCD pair damaged gives -1.
int ReadMuAddress(const BYTE* b) {
    const int p1 = FromBcd(b[1]), p2 = FromBcd(b[2]);
    if (b[0] > 9 || p1 < 0 || p2 < 0)
        return -1;
    return b[0] * 10000 + p1 * 100 + p2;
}

// Only the low 7 bits are kept, so 127 gives 0x01 0x27.
void WriteMuDevice(int nDevice, BYTE* b) {
    const int v = nDevice & 0x7F;
    b[0] = (BYTE)(v / 100);
    b[1] = ToBcd(v % 100);
}

int ReadMuDevice(const BYTE* b) {
    const int p = FromBcd(b[1]);
    if (b[0] > 9 || p < 0)
        return -1;
    return b[0] * 100 + p;
}

} // namespace lad
