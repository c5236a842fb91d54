// The byte forms of the block-table entries against bytes assembled by hand from the entry layouts: packed
// BCD, the image operand, the comparator's kind byte, the kind-nibble operand (also the DR entry), the MU
// address and device, and the number range of each source kind.
#include "lad/dialogs/blocktable/EntryBytes.h"

#include <gtest/gtest.h>

#include <array>

namespace lad::test {
namespace {

// ToBcd puts tens in the high nibble and units in the low. FromBcd gives -1 when either nibble is
// above 9. WriteBcd4 splits four decimal digits over two bytes: 1230 becomes 12 and 30.
TEST(EntryBytes, PackedBcd) {
    EXPECT_EQ(ToBcd(0), 0x00);
    EXPECT_EQ(ToBcd(7), 0x07);
    EXPECT_EQ(ToBcd(99), 0x99);
    EXPECT_EQ(FromBcd(0x42), 42);
    EXPECT_EQ(FromBcd(0x4A), -1);
    EXPECT_EQ(FromBcd(0xA4), -1);
    BYTE hi = 0, lo = 0;
    WriteBcd4(1230, hi, lo); // T 12.3 under "##.##"
    EXPECT_EQ(hi, 0x12);
    EXPECT_EQ(lo, 0x30);
    WriteBcd4(9950, hi, lo); // G 99.50
    EXPECT_EQ(hi, 0x99);
    EXPECT_EQ(lo, 0x50);
}

// Code bytes below A0 (12, 9F) read as constants. A0 takes its kind from the extension byte, and
// extensions 0 and 9 name none. Single-byte codes carry the number in the low nibble: A5 is A 5,
// B3 is T 3, D8 is V 8. The second ranges add 16, so E0..EF are T 16..31 and F5 is C 21.
TEST(EntryBytes, ImageOperandCodes) {
    const struct {
        BYTE code, ext, number;
        int source, value;
    } rows[] = {
        {0x12, 0x34, 0x00, kSrcConst, 0},
        {0x9F, 0x00, 0x00, kSrcConst, 0},
        {0xA0, 1, 0x03, kSrcAT, 3},
        {0xA0, 3, 0xE9, kSrcDR, 0xE9},
        {0xA0, 8, 0x0F, kSrcAR, 0x0F},
        {0xA0, 0, 0x01, kSrcUnknown, 0},  // an extension naming no kind
        {0xA0, 9, 0x01, kSrcUnknown, 0},
        {0xA5, 0, 0, kSrcA, 5},
        {0xB3, 0, 0, kSrcT, 3},
        {0xE0, 0, 0, kSrcT, 16},
        {0xEF, 0, 0, kSrcT, 31},
        {0xC1, 0, 0, kSrcC, 1},
        {0xF5, 0, 0, kSrcC, 21},
        {0xD8, 0, 0, kSrcV, 8},
    };
    for (const auto& r : rows) {
        const ImageOperand op = ReadImageOperand(r.code, r.ext, r.number);
        EXPECT_EQ(op.nSource, r.source) << std::hex << (int)r.code;
        // Constant and unknown operands are checked for their kind only, since they carry no
        // number here.
        if (r.source > kSrcConst) {
            EXPECT_EQ(op.nNumber, r.value) << std::hex << (int)r.code;
        }
    }
    // Written by kind: one code byte for V, A, T, C (two ranges for T and C), 0xA0/kind/number for the rest.
    const struct {
        int source, number;
        BYTE code, ext, numberByte;
    } writes[] = {
        {kSrcV, 1, 0xD1, 0, 0x55}, {kSrcA, 8, 0xA8, 0, 0x55},    {kSrcT, 0x0F, 0xBF, 0, 0x55},
        {kSrcT, 0x10, 0xE0, 0, 0x55}, {kSrcT, 0x1F, 0xEF, 0, 0x55}, {kSrcC, 0x05, 0xC5, 0, 0x55},
        {kSrcC, 0x11, 0xF1, 0, 0x55}, {kSrcAT, 1, 0xA0, 1, 0x01},  {kSrcAQ, 4, 0xA0, 2, 0x04},
        {kSrcDR, 0xF0, 0xA0, 3, 0xF0}, {kSrcAS, 0x1F, 0xA0, 4, 0x1F}, {kSrcMD, 2, 0xA0, 5, 0x02},
        {kSrcPI, 3, 0xA0, 6, 0x03},  {kSrcMX, 4, 0xA0, 7, 0x04},  {kSrcAR, 0x0F, 0xA0, 8, 0x0F},
    };
    for (const auto& w : writes) {
        // The 0x77 and 0x55 fills show which bytes a write touches. One-byte codes set the
        // extension to 0 and keep the number byte's 0x55. A0 forms write all three bytes, and each
        // write must read back to the same kind and number.
        BYTE code = 0x77, ext = 0x77, number = 0x55;
        WriteImageReference(w.source, w.number, code, ext, number);
        EXPECT_EQ(code, w.code) << w.source << " " << w.number;
        EXPECT_EQ(ext, w.ext) << w.source;
        EXPECT_EQ(number, w.numberByte) << w.source << ": the number byte is left for one-byte codes";
        const ImageOperand back = ReadImageOperand(code, ext, number);
        EXPECT_EQ(back.nSource, w.source);
        EXPECT_EQ(back.nNumber, w.number);
    }
}

// The comparator's kind byte is F0 plus the kind nibble used in kind-nibble operands: V is F2
// (nibble 2), T is F4 (4), AR is FD (D). A first byte outside the F kinds is a BCD constant, and
// its two bytes are kept as constHi and constLo.
TEST(EntryBytes, ComparatorKindByte) {
    EXPECT_EQ(KindByteOfSource(kSrcV), 0xF2);
    EXPECT_EQ(KindByteOfSource(kSrcAR), 0xFD);
    ImageOperand op = ReadKindByteOperand(0xF4, 0x1F);
    EXPECT_EQ(op.nSource, kSrcT);
    EXPECT_EQ(op.nNumber, 0x1F);
    op = ReadKindByteOperand(0x12, 0x34); // constant 12.34
    EXPECT_EQ(op.nSource, kSrcConst);
    EXPECT_EQ(op.constHi, 0x12);
    EXPECT_EQ(op.constLo, 0x34);
    EXPECT_EQ(ReadKindByteOperand(0xFF, 1).nSource, kSrcUnknown); // kind 14 names nothing
    EXPECT_EQ(ReadKindByteOperand(0xF0, 1).nSource, kSrcUnknown);
}

// Constants keep the sign in byte 1's high nibble and the ten-thousands digit in its low nibble,
// as DR entries do. For example, -32768 is 13 27 68. References put the kind in the high nibble
// and the number in byte 2.
TEST(EntryBytes, KindNibbleOperandAndDataRegisterConstants) {
    using Bytes = std::array<BYTE, 3>;
    const struct {
        int source, value;
        Bytes bytes;
    } rows[] = {
        {kSrcConst, 12345, {0x01, 0x23, 0x45}},
        {kSrcConst, -32768, {0x13, 0x27, 0x68}},
        {kSrcConst, -1234, {0x10, 0x12, 0x34}}, // DR -1234
        {kSrcConst, 54321, {0x05, 0x43, 0x21}}, // DR 54321
        {kSrcConst, 0, {0x00, 0x00, 0x00}},
        {kSrcT, 5, {0x40, 0x05, 0x00}},         // T05
        {kSrcDR, 0xE9, {0x80, 0xE9, 0x00}},     // DRE9
        {kSrcV, 1, {0x20, 0x01, 0x00}},
        {kSrcAR, 0x0F, {0xD0, 0x0F, 0x00}},
    };
    for (const auto& r : rows) {
        // Filled with EE so the test shows every one of the three bytes is written, the trailing
        // 00 included.
        Bytes written{0xEE, 0xEE, 0xEE};
        if (r.source == kSrcConst)
            WriteKindNibbleConstant(r.value, written.data());
        else
            WriteKindNibbleReference(r.source, r.value, written.data());
        EXPECT_EQ(written, r.bytes) << r.source << " " << r.value;
        const KindNibbleOperand read = ReadKindNibble(r.bytes.data());
        EXPECT_EQ(read.nSource, r.source);
        EXPECT_EQ(read.nValue, r.value);
        EXPECT_FALSE(read.bDamaged);
    }
    const Bytes unknown{0xE0, 0x01, 0x00};
    EXPECT_EQ(ReadKindNibble(unknown.data()).nSource, kSrcUnknown);
    // A constant whose ten-thousands nibble is A (not a decimal digit) is flagged as damaged.
    const Bytes damaged{0x0A, 0x1F, 0x00};
    EXPECT_TRUE(ReadKindNibble(damaged.data()).bDamaged);
}

TEST(EntryBytes, MuAddressAndDevice) {
    BYTE b[3] = {};
    // The typed hex value is stored as its decimal digits, not its hex digits: 04D2 is 1234,
    // giving 00 12 34, and FFFF becomes 06 55 35.
    WriteMuAddress(0x04D2, b); // typed 04D2: 1234
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(b[1], 0x12);
    EXPECT_EQ(b[2], 0x34);
    WriteMuAddress(0xFFFF, b); // 65535
    EXPECT_EQ(b[0], 0x06);
    EXPECT_EQ(b[1], 0x55);
    EXPECT_EQ(b[2], 0x35);
    EXPECT_EQ(ReadMuAddress(b), 65535);
    const BYTE bad[3] = {0x0C, 0x00, 0x00};
    // A ten-thousands nibble above 9 (C here) reads back as -1.
    EXPECT_EQ(ReadMuAddress(bad), -1);
    BYTE d[2] = {};
    // The device number uses two bytes the same way: 7F is 127, stored as 01 27.
    WriteMuDevice(0x7F, d); // typed 7F: 127
    EXPECT_EQ(d[0], 0x01);
    EXPECT_EQ(d[1], 0x27);
    EXPECT_EQ(ReadMuDevice(d), 127);
}

} // namespace
} // namespace lad::test
