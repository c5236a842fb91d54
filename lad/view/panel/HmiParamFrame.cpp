// The "PW" request of a block setting changed on an HMI page: the header, the kind letter and number, and the
// setting's bytes as the relay takes them (decimal numbers right-aligned in a '0'-filled field, references as
// their names, the clock switch's bytes as hex digits).
#include "lad/view/panel/HmiParamFrame.h"

#include "lad/view/LadGlobals.h"

#include "common/link/RelayProtocol.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace lad {

namespace {

// The name of a parameter reference whose first byte is b0 (0xA1-0xFF; 0xA0 a block value whose kind is kindByte
// and number numberByte); empty for a constant.
std::string ReferenceName(BYTE b0, BYTE kindByte, BYTE numberByte) {
    static const char* const kTwoLetter[] = {"AT", "AQ", "DR", "AS", "MD", "PI", "MX", "AR"};
    char text[8] = {};
    const int lo = b0 & 0x0F;
    switch (b0 >> 4) {
        case 0xA:
            if (lo == 0) {
                if (kindByte < 1 || kindByte > 8)
                    return {};
                std::snprintf(text, sizeof text, "%s%02X", kTwoLetter[kindByte - 1], numberByte);
            } else {
                std::snprintf(text, sizeof text, "A%02X", lo);
            }
            break;
        case 0xB:
            std::snprintf(text, sizeof text, "T%02X", lo);
            break;
        case 0xC:
            std::snprintf(text, sizeof text, "C%02X", lo);
            break;
        case 0xD:
            std::snprintf(text, sizeof text, "V%02X", lo);
            break;
        case 0xE:
            std::snprintf(text, sizeof text, "T%02X", 16 + lo);
            break;
        case 0xF:
            std::snprintf(text, sizeof text, "C%02X", 16 + lo);
            break;
        default:
            return {};
    }
    return text;
}

// A field of width cells at from: a reference's name then blanks, or the number right-aligned in the '0'
// fill.
void PutField(BYTE* frame, int from, int width, const std::string& name, int value) {
    if (!name.empty()) {
        for (int i = 0; i < width; ++i)
            frame[from + i] = i < (int)name.size() ? (BYTE)name[(size_t)i] : ' ';
        return;
    }
    char digits[16];
    const int len = std::snprintf(digits, sizeof digits, "%d", value);
    for (int i = 0; i < len && i < width; ++i)
        frame[from + width - 1 - i] = (BYTE)digits[len - 1 - i];
}

void PutHex(BYTE* frame, int from, BYTE b) {
    frame[from] = (BYTE)CRelayProtocol::HexDigit(b >> 4);
    frame[from + 1] = (BYTE)CRelayProtocol::HexDigit(b & 15);
}

// A comparator input's three characters from its two table bytes (0xF0 + operand kind, number); an input
// that names nothing goes as the default fallback ("A01" first, "A02" second).
std::string InputName(BYTE kindByte, BYTE number, const char* fallback) {
    static const char* const kKinds[] = {nullptr, nullptr, "V", "A", "T", "C", "AT", "AQ",
                                         "DR",    "AS",    "MD", "PI", "MX", "AR"};
    const int k = kindByte >> 4 == 0xF ? kindByte & 0x0F : 0;
    if (k < 2 || k > 13 || number == 0)
        return fallback;
    const std::string letters = kKinds[k];
    char text[8];
    if (letters.size() == 1)
        std::snprintf(text, sizeof text, "%s%02X", letters.c_str(), number);
    else
        std::snprintf(text, sizeof text, "%s%X", letters.c_str(), number & 0x0F);
    return text;
}

} // namespace

int BuildHmiParamWriteFrame(const CLadProgram& program, char kind, int n, BYTE* frame) {
    if (n < 1 || n > 31)
        return 0;
    const BYTE* e = nullptr;
    switch (kind) {
        case 'T':
            e = program.m_tblT + 1 + 10 * (n - 1);
            break;
        case 'C':
            e = program.m_tblC + 1 + 10 * (n - 1);
            break;
        case 'G':
            e = program.m_tblG + 1 + 10 * (n - 1);
            break;
        case 'R':
            e = program.m_tblR + 1 + 10 * (n - 1);
            break;
        default:
            return 0;
    }
    std::memset(frame, '0', 40);
    const int station = g_nStationId.load() % 100;
    frame[0] = 0x02;
    frame[1] = '?';
    frame[2] = (BYTE)('0' + station / 10);
    frame[3] = (BYTE)('0' + station % 10);
    frame[4] = (BYTE)CRelayProtocol::GetBrandLetter();
    frame[5] = 'P';
    frame[6] = 'W';
    frame[7] = (BYTE)kind;
    // The block number is one character after a '0': 1-9 as digits, 10 and above as n + 55 ('A' for 10, 'V' for
    // 31).
    frame[8] = '0';
    frame[9] = (BYTE)ToHexChar(n);
    // A value of up to three packed bytes, or the reference its first byte names (numberByte: the number of a
    // block-value reference).
    auto value = [&](int from, int width, BYTE b0, BYTE b1, BYTE b2, bool bThree, BYTE numberByte) {
        if (b0 >= 0xA0) {
            PutField(frame, from, width, ReferenceName(b0, b1, numberByte), 0);
            return;
        }
        const int v = bThree ? BcdToInt(b0) * 10000 + BcdToInt(b1) * 100 + BcdToInt(b2)
                             : BcdToInt(b0) * 100 + BcdToInt(b1);
        PutField(frame, from, width, {}, v);
    };
    int command = 0;
    switch (kind) {
        case 'T':
            value(10, 5, e[2], e[3], 0, false, e[6]);
            command = 51;
            break;
        case 'C':
            if (e[1] & 0x80) {
                value(15, 6, e[2], e[3], e[6], true, e[6]);
                value(21, 6, e[4], e[5], e[7], true, e[7]);
                value(10, 5, e[8], e[9], 0, false, program.m_tblC[kCounterExtraBase + n]);
                command = 55;
            } else {
                value(10, 6, e[2], e[3], e[8], true, e[8]);
                command = 53;
            }
            break;
        case 'G': {
            const std::string first = InputName(e[6], e[4], "A01"), second = InputName(e[7], e[5], "A02");
            for (int i = 0; i < 3; ++i) {
                frame[10 + i] = (BYTE)first[(size_t)i];
                frame[13 + i] = (BYTE)second[(size_t)i];
            }
            if (e[2] >= 0xA0) {
                PutField(frame, 16, 4, ReferenceName(e[2], e[3], e[8]), 0);
            } else {
                char digits[8];
                std::snprintf(digits, sizeof digits, "%04d", (BcdToInt(e[2]) * 100 + BcdToInt(e[3])) % 10000);
                std::memcpy(frame + 16, digits, 4);
            }
            command = 58;
            break;
        }
        case 'R': {
            const int mode = e[1] >> 4;
            if (mode == 1 || mode == 2) {
                frame[10] = (BYTE)CRelayProtocol::HexDigit(e[2] % 7);
                frame[11] = (BYTE)CRelayProtocol::HexDigit(e[3] % 7);
                for (int k = 4; k <= 7; ++k)
                    PutHex(frame, 12 + 2 * (k - 4), e[k]);
                command = 56;
            } else if (mode == 3) {
                for (int k = 2; k <= 7; ++k)
                    PutHex(frame, 10 + 2 * (k - 2), e[k]);
                command = 57;
            } else if (mode == 4) {
                frame[10] = '0';
                frame[11] = (BYTE)CRelayProtocol::HexDigit(e[3] % 7);
                PutHex(frame, 12, e[4]);
                PutHex(frame, 14, e[5]);
                frame[16] = frame[17] = '0';
                PutHex(frame, 18, e[7]);
                command = 56;
            }
            break;
        }
        default:
            break;
    }
    if (command == 0)
        return 0;
    CRelayProtocol::AppendChecksum(frame, relaytables::RequestLength(RelayProgram::Lad, command));
    return command;
}

} // namespace lad
