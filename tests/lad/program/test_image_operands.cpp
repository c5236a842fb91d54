// The operand texts of the relay image: parameter references and operand codes both ways, and the kind and
// value DecodeImageOperand reads from three parameter bytes in each form, against the forms' tables.
#include "lad/program/ImageOperands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lad {
namespace {

// Each case reads as four characters. The first byte's high nibble picks the table and its low
// nibble the number, so 0xE0-0xEF continue the timers of B1-BF from 16 (0xEF gives 16+15 = 31,
// T1F0) and 0xF0-0xFF the counters. 0xA0 hands the kind to r1 (1-8) and the number to r2. A
// constant, a zero low nibble under B, C or D, or r1 of 0 or 9 reads as 0000.
TEST(ImageOperands, DecodeParamRef) {
    const struct {
        BYTE r0, r1, r2;
        const char* text;
    } cases[] = {
        {0x12, 0x34, 0x56, "0000"}, // a constant
        {0xA1, 0, 0, "A010"},       {0xA8, 0, 0, "A080"},       {0xB1, 0, 0, "T010"},
        {0xBF, 0, 0, "T0F0"},       {0xE0, 0, 0, "T100"}, // timer 16
        {0xEF, 0, 0, "T1F0"},       {0xC5, 0, 0, "C050"},       {0xF0, 0, 0, "C100"},
        {0xFA, 0, 0, "C1A0"},       {0xD3, 0, 0, "V030"},       {0xA0, 1, 0x05, "AT05"},
        {0xA0, 2, 0x03, "AQ03"},    {0xA0, 3, 0xF0, "DRF0"},    {0xA0, 4, 0x1F, "AS1F"},
        {0xA0, 5, 0x02, "MD02"},    {0xA0, 6, 0x0F, "PI0F"},    {0xA0, 7, 0x01, "MX01"},
        {0xA0, 8, 0x0A, "AR0A"},    {0xA0, 0, 0x01, "0000"},    {0xA0, 9, 0x01, "0000"},
        {0xB0, 0, 0, "0000"},       {0xC0, 0, 0, "0000"},       {0xD0, 0, 0, "0000"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(DecodeParamRef(c.r0, c.r1, c.r2).GetString(), c.text)
            << std::hex << int(c.r0) << " " << int(c.r1) << " " << int(c.r2);
}

// The reverse packs the three bytes into one int as r0<<16 | r1<<8 | r2, so AT05 gives 0xA00105.
// Hex digits may be lower case. A leading blank is dropped by rewriting the caller's buffer. An
// unknown letter or digit gives -1 and leaves the buffer as it was.
TEST(ImageOperands, EncodeParamRef) {
    const struct {
        const char* text;
        int ref;
        const char* after; // the caller's buffer afterwards
    } cases[] = {
        {" T01", 0xB10000, "T011"}, {"T0F0", 0xBF0000, "T0F0"}, {"T1F0", 0xEF0000, "T1F0"},
        {"T100", 0xE00000, "T100"}, {"C050", 0xC50000, "C050"}, {"C1A0", 0xFA0000, "C1A0"},
        {"A030", 0xA30000, "A030"}, {"V020", 0xD20000, "V020"}, {"AT05", 0xA00105, "AT05"},
        {"AQ03", 0xA00203, "AQ03"}, {"DRF0", 0xA003F0, "DRF0"}, {"AS1f", 0xA0041F, "AS1f"},
        {"MD02", 0xA00502, "MD02"}, {"PI0F", 0xA0060F, "PI0F"}, {"MX01", 0xA00701, "MX01"},
        {"AR0A", 0xA0080A, "AR0A"}, {"Q010", -1, "Q010"},       {"TXY0", -1, "TXY0"},
        {"    ", -1, "    "},
    };
    for (const auto& c : cases) {
        // Five zeroed bytes, so the four copied characters end in a terminator; the call may
        // rewrite them and STREQ reads the result.
        char buffer[5] = {};
        std::memcpy(buffer, c.text, 4);
        EXPECT_EQ(EncodeParamRef(buffer), c.ref) << c.text;
        EXPECT_STREQ(buffer, c.after) << c.text;
    }
}

// Kinds 2-13 name V, A, T, C and the eight register families. The plain encoding is kind*256+index
// and the high one kind*4096+index: AQ03 is kind 7, giving 0x703 and 0x7003.
TEST(ImageOperands, OperandCodes) {
    const struct {
        int kind, index;
        const char* text;
    } cases[] = {
        {2, 1, "V010"},  {3, 2, "A020"},   {4, 0x1F, "T1F0"}, {5, 0x10, "C100"}, {6, 1, "AT01"},
        {7, 3, "AQ03"},  {8, 0xF0, "DRF0"}, {9, 0x1F, "AS1F"}, {10, 2, "MD02"},  {11, 0x0F, "PI0F"},
        {12, 1, "MX01"}, {13, 0x0A, "AR0A"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(DecodeOperandCode(c.kind, c.index).GetString(), c.text);
        EXPECT_EQ(EncodeOperandCode(c.text), c.kind * 256 + c.index) << c.text;
        char buffer[5] = {};
        std::memcpy(buffer, c.text, 4);
        EXPECT_EQ(EncodeOperandCodeHigh(buffer), c.kind * 4096 + c.index) << c.text;
    }
    for (int kind : {0, 1, 14, 15, 0xF3})
        EXPECT_STREQ(DecodeOperandCode(kind, 1).GetString(), "0000") << kind;

    EXPECT_EQ(EncodeOperandCode("AQ03"), 0x703);
    char aq[] = "AQ03";
    EXPECT_EQ(EncodeOperandCodeHigh(aq), 0x7003);
    // The high form drops a leading blank in place; the plain form does not.
    char blank[] = " T01";
    // The plain form has to run first, because the high form rewrites the buffer and after it the
    // plain form would see T011 instead of the blank.
    EXPECT_EQ(EncodeOperandCode(blank), -1);
    EXPECT_EQ(EncodeOperandCodeHigh(blank), 0x4001);
    EXPECT_STREQ(blank, "T011");
    EXPECT_EQ(EncodeOperandCode("Q010"), -1);
    EXPECT_EQ(EncodeOperandCode("Tzz0"), -1);
}

// In this form a constant is six BCD digits, so 0x12 0x34 0x56 gives 123456. Unlike
// DecodeParamRef, a zero low nibble under B, C or D reads as number 0 of the analog, timer or
// counter kind rather than as nothing.
TEST(ImageOperands, DecodeImageOperandParamRef) {
    const struct {
        BYTE b[3];
        int kind, value;
    } cases[] = {
        {{0x12, 0x34, 0x56}, kImageConstant, 123456},
        {{0x00, 0x00, 0x09}, kImageConstant, 9},
        {{0xA0, 1, 0x05}, kImageAT, 5},
        {{0xA0, 2, 0x03}, kImageAQ, 3},
        {{0xA0, 3, 0xF0}, kImageDR, 0xF0},
        {{0xA0, 4, 1}, kImageAS, 1},
        {{0xA0, 5, 1}, kImageMD, 1},
        {{0xA0, 6, 1}, kImagePI, 1},
        {{0xA0, 7, 1}, kImageMX, 1},
        {{0xA0, 8, 1}, kImageAR, 1},
        {{0xA0, 9, 1}, kImageConstant, -77}, // nothing written
        {{0xA3, 0, 0}, kImageAnalog, 3},
        {{0xB0, 0, 0}, kImageAnalog, 0},
        {{0xB5, 0, 0}, kImageTimer, 5},
        {{0xC0, 0, 0}, kImageTimer, 0},
        {{0xC2, 0, 0}, kImageCounter, 2},
        {{0xD0, 0, 0}, kImageCounter, 0},
        {{0xD4, 0, 0}, kImageAnalogScaled, 4},
        {{0xE0, 0, 0}, kImageTimer, 16},
        {{0xEF, 0, 0}, kImageTimer, 31},
        {{0xF0, 0, 0}, kImageCounter, 16},
        {{0xFF, 0, 0}, kImageCounter, 31},
    };
    for (const auto& c : cases) {
        // Preset to -77 so that a case whose call writes no value shows it.
        int value = -77;
        EXPECT_EQ(DecodeImageOperand(c.b, &value, kFormParamRef), c.kind) << std::hex << int(c.b[0]);
        EXPECT_EQ(value, c.value) << std::hex << int(c.b[0]);
    }
}

// The first byte's high nibble selects. 0 and 1 are a positive or negative BCD constant. 2-13 are
// the kinds in the order of the operand codes, with the second byte as number. 0xF3 and 0xF4 carry
// that selector in the low nibble. F0 and F1 read the next two bytes as digits, so F1 12 34 gives
// -(1*10000+1234) = -11234.
TEST(ImageOperands, DecodeImageOperandValueSlot) {
    const struct {
        BYTE b[3];
        int kind, value;
    } cases[] = {
        {{0x01, 0x23, 0x45}, kImageConstant, 12345},
        {{0x11, 0x23, 0x45}, kImageNegative, -12345},
        {{0x12, 0x34, 0xFF}, kImageConstant, 1234}, // a four-digit constant
        {{0x20, 0x03, 0}, kImageAnalogScaled, 3},
        {{0x30, 0x02, 0}, kImageAnalog, 2},
        {{0x40, 0x1F, 0}, kImageTimer, 0x1F},
        {{0x50, 0x10, 0}, kImageCounter, 0x10},
        {{0x60, 0x01, 0}, kImageAT, 1},
        {{0x70, 0x04, 0}, kImageAQ, 4},
        {{0x80, 0xF0, 0}, kImageDR, 0xF0},
        {{0x90, 0x05, 0}, kImageAS, 5},
        {{0xA0, 0x05, 0}, kImageMD, 5},
        {{0xB0, 0x05, 0}, kImagePI, 5},
        {{0xC0, 0x05, 0}, kImageMX, 5},
        {{0xD0, 0x05, 0}, kImageAR, 5},
        {{0xE0, 0x05, 0}, kImageConstant, -77}, // selector 14: nothing written
        {{0xF3, 0x01, 0}, kImageAnalog, 1},     // comparator operand A01
        {{0xF4, 0x10, 0}, kImageTimer, 0x10},
        {{0xF0, 0x12, 0x34}, kImageConstant, 1234},
        {{0xF1, 0x12, 0x34}, kImageNegative, -(1 * 10000 + 1234)},
        {{0xFE, 0x01, 0}, kImageConstant, -77},
    };
    for (const auto& c : cases) {
        int value = -77;
        EXPECT_EQ(DecodeImageOperand(c.b, &value, kFormValueSlot), c.kind) << std::hex << int(c.b[0]);
        EXPECT_EQ(value, c.value) << std::hex << int(c.b[0]);
    }
    const BYTE bytes[3] = {0x40, 1, 0};
    // A null value pointer is accepted, and the kind still comes back.
    EXPECT_EQ(DecodeImageOperand(bytes, nullptr, kFormValueSlot), kImageTimer);
}

} // namespace
} // namespace lad
