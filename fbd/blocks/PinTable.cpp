// Pin hit tests and the id bookkeeping of the pin table.
#include "fbd/blocks/PinTable.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

namespace fbd {

// The id index. Ids that lie close together (the usual 1..n) are looked up in two arrays by id; scattered
// ids (a damaged or hand-made file) in a sorted list. It notes the change count and size of the records it
// was made from; a lookup made when either has moved makes it again. A lookup may come from any thread that
// reads the table, so the index is made under a lock.
struct PinTable::IdIndex {
    std::mutex mutex;
    bool built = false;
    std::uint64_t changes = 0;
    int size = 0;
    std::size_t records = 0;
    // Dense form: position + 1 of the first and last record of id (base + i); 0 for none.
    bool dense = true;
    long long base = 0;
    std::vector<int> first, last;
    // Sparse form: (id, position), sorted.
    std::vector<std::pair<int, int>> sorted;

    void Build(const PinTable& table) {
        const int n = table.Size();
        first.clear();
        last.clear();
        sorted.clear();
        int lo = 0, hi = -1;
        for (int i = 0; i < n; ++i) {
            const int id = table.m_pins[static_cast<std::size_t>(i)].m_nPinId;
            lo = i == 0 ? id : std::min(lo, id);
            hi = i == 0 ? id : std::max(hi, id);
        }
        const long long span = static_cast<long long>(hi) - lo + 1;
        dense = span <= 4LL * n + 1024;
        if (dense) {
            base = lo;
            first.assign(static_cast<std::size_t>(std::max(0LL, span)), 0);
            last.assign(first.size(), 0);
            for (int i = 0; i < n; ++i) {
                const auto at =
                    static_cast<std::size_t>(table.m_pins[static_cast<std::size_t>(i)].m_nPinId - base);
                if (first[at] == 0)
                    first[at] = i + 1;
                last[at] = i + 1;
            }
        } else {
            sorted.reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                sorted.emplace_back(table.m_pins[static_cast<std::size_t>(i)].m_nPinId, i);
            std::sort(sorted.begin(), sorted.end());
        }
        built = true;
        changes = table.m_pins.Changes();
        size = n;
        records = table.m_pins.size();
    }

    // Takes in the record just appended at position `at`, the index having been current before; false when
    // it has to be made again instead (an id far outside the dense range, or the sparse form).
    bool Append(const PinTable& table, int id, int at) {
        if (!dense)
            return false;
        if (first.empty()) {
            base = id;
            first.assign(1, 0);
            last.assign(1, 0);
        }
        const long long k = static_cast<long long>(id) - base;
        if (k < 0 || k + 1 > 4LL * (at + 1) + 1024)
            return false;
        if (k >= static_cast<long long>(first.size())) {
            first.resize(static_cast<std::size_t>(k + 1), 0);
            last.resize(first.size(), 0);
        }
        if (first[static_cast<std::size_t>(k)] == 0)
            first[static_cast<std::size_t>(k)] = at + 1;
        last[static_cast<std::size_t>(k)] = at + 1;
        changes = table.m_pins.Changes();
        size = table.Size();
        records = table.m_pins.size();
        return true;
    }

    bool Current(const PinTable& table) const {
        return built && changes == table.m_pins.Changes() && size == table.Size() &&
               records == table.m_pins.size();
    }

    std::pair<int, int> Find(int id) const {
        if (dense) {
            const long long at = static_cast<long long>(id) - base;
            if (at < 0 || at >= static_cast<long long>(first.size()))
                return {-1, -1};
            return {first[static_cast<std::size_t>(at)] - 1, last[static_cast<std::size_t>(at)] - 1};
        }
        auto lo = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(id, INT_MIN));
        if (lo == sorted.end() || lo->first != id)
            return {-1, -1};
        auto hi = std::upper_bound(lo, sorted.end(), std::make_pair(id, INT_MAX));
        return {lo->second, std::prev(hi)->second};
    }
};

PinTable::PinTable() : m_index(std::make_unique<IdIndex>()) {}

PinTable::PinTable(const PinTable& other)
    : m_nCount(other.m_nCount), m_pins(other.m_pins), m_index(std::make_unique<IdIndex>()) {}

PinTable& PinTable::operator=(const PinTable& other) {
    if (this != &other) {
        m_nCount = other.m_nCount;
        m_pins = other.m_pins;
    }
    return *this;
}

PinTable::PinTable(PinTable&& other) noexcept
    : m_nCount(other.m_nCount), m_pins(std::move(other.m_pins)), m_index(std::make_unique<IdIndex>()) {
    other.m_nCount = 0;
}

PinTable& PinTable::operator=(PinTable&& other) noexcept {
    if (this != &other) {
        m_nCount = other.m_nCount;
        m_pins = std::move(other.m_pins);
        other.m_nCount = 0;
    }
    return *this;
}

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
    IdIndex& index = *m_index;
    std::lock_guard lock(index.mutex);
    // An index that is current takes the new record in; else it is made again at the next lookup.
    const bool current = index.Current(*this) && Size() == static_cast<int>(m_pins.size());
    m_pins.push_back(pin);
    m_nCount = static_cast<int>(m_pins.size());
    if (current && !index.Append(*this, pin.m_nPinId, m_nCount - 1))
        index.built = false;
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

std::pair<int, int> PinTable::Locate(int nPinId) const {
    IdIndex& index = *m_index;
    std::lock_guard lock(index.mutex);
    if (!index.Current(*this))
        index.Build(*this);
    auto at = [this](int i) -> const PinRecord& { return m_pins[static_cast<std::size_t>(i)]; };
    std::pair<int, int> found = index.Find(nPinId);
    // A record changed through a reference taken before the index was made: the index no longer matches
    // the records, so it is made again.
    if (found.first >= 0 && (at(found.first).m_nPinId != nPinId || at(found.second).m_nPinId != nPinId)) {
        index.Build(*this);
        found = index.Find(nPinId);
    }
    if (found.first < 0) {
        for (int i = 0; i < Size(); ++i)
            if (at(i).m_nPinId == nPinId) {
                index.Build(*this);
                return index.Find(nPinId);
            }
    }
    return found;
}

const PinRecord* PinTable::FindById(int nPinId) const {
    const int last = Locate(nPinId).second;
    return last >= 0 ? &m_pins[static_cast<std::size_t>(last)] : nullptr;
}

int PinTable::IndexOfId(int nPinId) const {
    return Locate(nPinId).first;
}

PinRecord* PinTable::FindById(int nPinId) {
    return const_cast<PinRecord*>(static_cast<const PinTable*>(this)->FindById(nPinId));
}

} // namespace fbd
