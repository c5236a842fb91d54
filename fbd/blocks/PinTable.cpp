// Pin hit tests and the id bookkeeping of the pin table.
#include "fbd/blocks/PinTable.h"

#include <algorithm>

namespace fbd {

BOOL PinRecord::HitTest(int x, int y) const {
    return x >= m_ptPin.x - 4 && x < m_ptPin.x + 4 && y >= m_ptPin.y - 4 && y < m_ptPin.y + 4;
}

PinTable::~PinTable() {
    m_pins.clear();
}

int PinTable::Size() const {
    return std::min(m_nCount, static_cast<int>(m_pins.size()));
}

void PinTable::Add(const PinRecord& pin) {
    m_pins.push_back(pin);
    m_nCount = static_cast<int>(m_pins.size());
}

int PinTable::HitTest(int x, int y) const {
    for (int i = 0; i < Size(); ++i) {
        const PinRecord& pin = m_pins[static_cast<std::size_t>(i)];
        // Split items carry numeric symbols; their pins are never picked by hand.
        const CString first = pin.m_strBlockSymbol.Left(1);
        if (first >= "1" && first <= "9")
            continue;
        if (pin.HitTest(x, y))
            return pin.m_nPinId;
    }
    return -1;
}

int PinTable::GetMaxId() const {
    int maxId = 0;
    for (int i = 0; i < Size(); ++i)
        maxId = std::max(maxId, m_pins[static_cast<std::size_t>(i)].m_nPinId);
    return maxId;
}

const PinRecord* PinTable::FindById(int nPinId) const {
    const PinRecord* found = nullptr;
    for (int i = 0; i < Size(); ++i)
        if (m_pins[static_cast<std::size_t>(i)].m_nPinId == nPinId)
            found = &m_pins[static_cast<std::size_t>(i)];
    return found;
}

PinRecord* PinTable::FindById(int nPinId) {
    return const_cast<PinRecord*>(static_cast<const PinTable*>(this)->FindById(nPinId));
}

} // namespace fbd
