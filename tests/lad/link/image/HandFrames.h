// Frames assembled by hand for the image tests: the parts at their positions over '0', then the checksum and ETX
// written out here, never by the image library; and the setters of entries and cells the tests build programs
// with.
#pragma once

#include "lad/link/image/LadImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace lad::image {

// A frame of len bytes for station 1, brand 'D': STX, '?', "01", 'D', the parts at their positions over '0',
// the checksum (the 8-bit sum of every byte before it, two upper-case hex digits) and ETX.
inline std::string Hand(int len, std::vector<std::pair<int, std::string>> parts) {
    std::string b((size_t)len, '0');
    b[0] = 0x02, b[1] = '?', b[2] = '0', b[3] = '1', b[4] = 'D';
    for (const auto& [pos, text] : parts)
        b.replace((size_t)pos, text.size(), text);
    unsigned sum = 0;
    for (int i = 0; i < len - 3; ++i)
        sum += (unsigned char)b[(size_t)i];
    char cs[3];
    std::snprintf(cs, sizeof cs, "%02X", sum & 0xFF);
    b[(size_t)len - 3] = cs[0];
    b[(size_t)len - 2] = cs[1];
    b[(size_t)len - 1] = 0x03;
    return b;
}

// Printable form for the failure messages.
inline std::string Show(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char t[8];
            std::snprintf(t, sizeof t, "<%02X>", c);
            out += t;
        }
    }
    return out;
}

// Sets bytes of entry n of a table.
inline void SetEntry(CLadProgram& p, LadTable t, int n, std::vector<std::pair<int, int>> bytes) {
    BYTE* e = EntryBytes(p, t, n);
    ASSERT_NE(e, nullptr);
    for (auto [k, v] : bytes)
        e[k] = BYTE(v);
}

// The four bytes of cell `cell` of a line.
inline void SetCell(CLadProgram& p, int line, int cell, const char* four) {
    std::memcpy(p.m_cells + p.CellOffset(line, cell), four, 4);
}

} // namespace lad::image
