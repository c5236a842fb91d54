// The 64 link bits of a data link as both editors' switch panels and simulations keep them: entry n - 1 holds
// bit n. Window-free, so a scan engine can hold the table the switch panel shows.
#pragma once

#include <algorithm>
#include <iterator>

class CSwitchStateTable {
public:
    CSwitchStateTable() {
        std::fill(std::begin(m_bState), std::end(m_bState), 0);
        std::fill(std::begin(m_nAux), std::end(m_nAux), -1);
    }
    int m_bState[64];
    int m_nAux[64];
    bool operator==(const CSwitchStateTable&) const = default;
};
