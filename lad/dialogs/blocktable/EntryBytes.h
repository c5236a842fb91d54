// The byte forms of the block-table entries, window-free: packed BCD, the image operand of the timer,
// counter, comparator and PWM entries, the comparator's kind-byte operand, the kind-nibble operand of the
// AS, MD, PI, MX, AR and DR entries, and the MU address and device number. The pages read and write entries
// only through these; a typed number is checked by the operand edit rule (common/dialogs/OperandEdit.h).
#pragma once

#include "platform/core/WinTypes.h"

namespace lad {

// The analog source kinds of every source combo, by index (kValueSourcePrefixes' order).
enum AnalogSource : int {
    kSrcConst = 0, kSrcV, kSrcA, kSrcT, kSrcC, kSrcAT, kSrcAQ, kSrcDR, kSrcAS, kSrcMD, kSrcPI, kSrcMX, kSrcAR,
};
inline constexpr int kAnalogSourceCount = 13;
// A byte form naming no source.
inline constexpr int kSrcUnknown = -1;

// ---- packed BCD

// Two decimal digits (0-99, taken modulo 100) as one packed BCD byte.
BYTE ToBcd(int nTwoDigits);
// The value 0-99 of a packed BCD byte; -1 when a nibble is above 9.
int FromBcd(BYTE b);
// Four digits (0-9999) as two packed BCD bytes, high pair first.
void WriteBcd4(int nValue, BYTE& hi, BYTE& lo);

// ---- image operand (code, extension, number byte)

struct ImageOperand {
    int nSource = kSrcConst; // kSrcUnknown for a code naming nothing
    int nNumber = 0;         // the operand number of a reference
    // A constant's bytes (code = its first BCD pair, extension = its second).
    BYTE constHi = 0, constLo = 0;
};
// Reads code, extension and number byte: below 0xA0 a constant; 0xA0 a block reference whose kind is the
// extension (1 AT ... 8 AR, anything else unknown) and number the number byte; 0xA1-0xAF A, 0xB0-0xBF T,
// 0xC0-0xCF C, 0xD0-0xDF V with the low nibble; 0xE0-0xEF T and 0xF0-0xFF C with the low nibble + 16.
ImageOperand ReadImageOperand(BYTE code, BYTE ext, BYTE number);
// Writes a reference of a source kind 1-12 (V, A, T, C as one code byte with extension 0; the others as 0xA0,
// kind, number). The number byte is written only for the kinds that use it; a constant writes nothing.
void WriteImageReference(int nSource, int nNumber, BYTE& code, BYTE& ext, BYTE& number);

// ---- the comparator's kind-byte operand (kind byte, number byte)

// A kind byte of 0xA0 or more is a reference: source (kind & 0x0F) - 1, the number byte its number; a
// smaller one a constant (kind byte the BCD integer part, number byte the BCD fraction).
ImageOperand ReadKindByteOperand(BYTE kind, BYTE number);
// The kind byte of a reference: 0xF0 + source + 1.
BYTE KindByteOfSource(int nSource);

// ---- kind-nibble operand (three bytes; also the DR entry's bytes 1-3)

struct KindNibbleOperand {
    int nSource = kSrcConst; // kSrcUnknown for a high nibble of 14 or 15
    int nValue = 0;          // the constant (signed), or the operand number of a reference
    bool bDamaged = false;   // a constant with a nibble above 9 (read as far as the digits go)
};
// High nibble 0 a positive, 1 a negative constant of five packed BCD digits (the low nibble of b0 the
// ten-thousands); 2-13 a reference to source (nibble - 1) numbered b1.
KindNibbleOperand ReadKindNibble(const BYTE* b);
// A constant of at most five digits (its magnitude is taken modulo 100000).
void WriteKindNibbleConstant(int nValue, BYTE* b);
// A reference of a source kind 1-12.
void WriteKindNibbleReference(int nSource, int nNumber, BYTE* b);

// ---- MU

// The constant address 0-65535 as three bytes: ten-thousands digit, then two BCD pairs.
void WriteMuAddress(int nAddress, BYTE* b);
// The constant address of those bytes; -1 when a digit is damaged.
int ReadMuAddress(const BYTE* b);
// The device number 0-127 as two bytes: hundreds digit, then a BCD pair.
void WriteMuDevice(int nDevice, BYTE* b);
int ReadMuDevice(const BYTE* b);

} // namespace lad

namespace lad {

// One entry of a parameter table copy, bounds-checked: byte k of entry nIndex (0-based) of a table with
// nSize-byte entries lies at table byte 1 + nSize·nIndex + k. The output, marker, timer, counter, clock,
// comparator, PWM, link, HMI, MU, shift and data register pages count the entry's bytes from 0 (the tag);
// the ramp, add/subtract, PID, multiplexer and multiply/divide pages count them from 1, which From1 gives.
// A byte outside the table reads 0 and takes no write, so a damaged index never leaves the copy.
class EntryBytes {
public:
    EntryBytes(BYTE* pTable, int nTableBytes, int nSize, int nIndex, int nFirst = 0)
        : m_p(pTable), m_nBytes(nTableBytes), m_nBase(1 + nSize * nIndex - nFirst) {}
    static EntryBytes From1(BYTE* pTable, int nTableBytes, int nSize, int nIndex) {
        return EntryBytes(pTable, nTableBytes, nSize, nIndex, 1);
    }
    BYTE Get(int k) const {
        const int at = m_nBase + k;
        return at >= 0 && at < m_nBytes ? m_p[at] : 0;
    }
    void Set(int k, BYTE b) {
        const int at = m_nBase + k;
        if (at >= 0 && at < m_nBytes)
            m_p[at] = b;
    }
    bool Valid(int k) const { return m_nBase + k >= 0 && m_nBase + k < m_nBytes; }

private:
    BYTE* m_p;
    int m_nBytes;
    int m_nBase;
};

} // namespace lad
