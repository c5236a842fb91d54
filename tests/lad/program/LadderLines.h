// A ladder line written into a program's cells as the editor stores it, for the tests that run a program.
#pragma once

#include "lad/program/LadProgram.h"

#include <cstring>
#include <initializer_list>

namespace lad::test {

// The contact cells of grid line n ("I01", "-": their characters from the cell's first byte) and its coil: a
// coil of three characters ("Q01", "P01") gets the plain function byte in front, one of four is written as it
// stands.
inline void PutLadderLine(CLadProgram& p, int n, std::initializer_list<const char*> contacts, const char* coil) {
    int c = 0;
    for (const char* text : contacts)
        std::memcpy(p.m_cells + p.CellOffset(n, c++), text, std::strlen(text));
    char* cell = p.m_cells + p.CellOffset(n, p.CellsPerLine() - 1);
    if (std::strlen(coil) == 4) {
        std::memcpy(cell, coil, 4);
    } else {
        cell[0] = 7;
        std::memcpy(cell + 1, coil, 3);
    }
}

} // namespace lad::test
