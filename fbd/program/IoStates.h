// The on/off states of the relay's bit elements while the diagram runs in simulation or online: what clicks
// on the sheet, the keypad keys and the I/O status panel switch, and what that panel shows. Entry e of a
// table is element e + 1.
#pragma once

#include "fbd/blocks/BlockKinds.h"

namespace fbd {

struct IoStateTables {
    int I[12] = {}; // I01-I0C
    int X[12] = {}; // X01-X0C
    int Q[8] = {};  // Q01-Q08
    int Y[12] = {}; // Y01-Y0C
    int M[64] = {}; // M01-M3F in entries 0-62
    int N[64] = {}; // N01-N3F in entries 0-62
    int Z[4] = {};  // Z01-Z04: the keypad keys held down

    bool operator==(const IoStateTables&) const = default;
};

// The entry of element n (from 1) of the kind a block type switches (I 2, X 6, M 8, N 9, Z 32), or null for
// another type or a number outside the table.
inline int* IoStateEntry(IoStateTables& t, int nType, int n) {
    int* table = nullptr;
    int size = 0;
    switch (static_cast<BlockType>(nType)) {
        case BlockType::Input:
            table = t.I, size = 12;
            break;
        case BlockType::XInput:
            table = t.X, size = 12;
            break;
        case BlockType::Marker:
            table = t.M, size = 64;
            break;
        case BlockType::NMarker:
            table = t.N, size = 64;
            break;
        case BlockType::Z:
            table = t.Z, size = 4;
            break;
        default:
            return nullptr;
    }
    return n >= 1 && n <= size ? &table[n - 1] : nullptr;
}

} // namespace fbd
