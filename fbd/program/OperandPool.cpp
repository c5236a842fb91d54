// Building, naming, marking and rebuilding the operand pool, and the marks a diagram's blocks make in it.
#include "fbd/program/OperandPool.h"

#include "fbd/program/TextHelpers.h"
#include "fbd/blocks/Blocks.h"

#include <algorithm>

namespace fbd {

namespace {

// The constructor's count for each group, as an index into OperandCounts.
constexpr int kCountOfGroup[kOperandKinds] = {
    0,  // inputs
    1,  // analog inputs
    1,  // analog values: as many as analog inputs
    2,  // temperature inputs
    3,  // analog outputs
    4,  // data registers
    20, // add/subtract
    5,  // outputs
    6,  // expansion inputs
    7,  // expansion outputs
    19, // Z operands
    8,  // HMI screens
    10, // data links
    11, // markers
    12, // N markers
    13, // PWM
    14, // shift
    9,  // high-speed inputs
    15, // timers
    16, // counters
    17, // clock switches
    18, // analog comparators
    21, // multiply/divide
    22, // PID
    23, // multiplexers
    24, // analog ramps
    25, // MODBUS
};

constexpr const char* kPrefix[kOperandKinds] = {
    "I",     "Ai",    "V",     "AT",    "AQ",    "DR",    nullptr, "Q",     "X",
    "Y",     "Z",     "H",     "L",     "M",     "N",     "P",     "S",     "HS-I",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int GroupCount(const OperandCounts& counts, int nGroup) {
    return std::max(0, counts[kCountOfGroup[nGroup]]);
}

bool InputException(const OperandCounts& counts) {
    return counts[0] == 8 && counts[1] >= 1;
}

} // namespace

OperandCounts OperandCountsOf(const CModelTypeRec& r) {
    return {r.m_nInput, r.m_nAnalogInput, r.m_nAT,      r.m_nAQ,  r.m_nDR,         r.m_nOutput,  r.m_nX,
            r.m_nY,     r.m_nH,           r.m_nHsInput, r.m_nL,   r.m_nMarker,     r.m_nNMarker, r.m_nPWM,
            r.m_nShift, r.m_nTimer,       r.m_nCounter, r.m_nRTC, r.m_nComparator, r.m_nZ,       r.m_nAS,
            r.m_nMD,    r.m_nPID,         r.m_nMX,      r.m_nAR,  r.m_nMuCount};
}

const char* OperandPrefix(OperandKind kind) {
    return kPrefix[(int)kind];
}

std::optional<OperandKind> OperandKindOfType(int nType) {
    const BlockKind* kind = FindBlockKind(nType);
    return kind != nullptr ? kind->operand : std::nullopt;
}

COperandPool::COperandPool(const OperandCounts& counts) : m_bInputException(InputException(counts)) {
    for (int g = 0; g < kOperandKinds; ++g) {
        OperandGroup& group = m_groups[g];
        int n = GroupCount(counts, g);
        group.m_used.assign((size_t)n, 0);
        group.m_nFree = n;
        if (kPrefix[g] == nullptr)
            continue;
        group.m_names.resize((size_t)n);
        for (int i = 0; i < n; ++i) {
            int nNumber = i + 1;
            if (g == (int)OperandKind::Input && m_bInputException && (i == 6 || i == 7))
                nNumber = i + 3;
            group.m_names[(size_t)i] = CString(kPrefix[g]) + FormatHex2(nNumber);
        }
    }
}

bool COperandPool::IsUsed(OperandKind kind, int nPos) const {
    const OperandGroup& g = Group(kind);
    return nPos >= 0 && nPos < (int)g.m_used.size() && g.m_used[(size_t)nPos] != 0;
}

CString COperandPool::Name(OperandKind kind, int nPos) const {
    const OperandGroup& g = Group(kind);
    return nPos >= 0 && nPos < (int)g.m_names.size() ? g.m_names[(size_t)nPos] : CString();
}

int COperandPool::LowestFreePosition(OperandKind kind) const {
    const OperandGroup& g = Group(kind);
    for (size_t i = 0; i < g.m_used.size(); ++i)
        if (g.m_used[i] == 0)
            return (int)i;
    return -1;
}

int COperandPool::PositionOfNumber(OperandKind kind, int nNumber) const {
    // Numbers come from files and relays: anything below 1 has no position (and nNumber - 1 must not wrap).
    if (nNumber < 1)
        return -1;
    int nPos = nNumber - 1;
    // Inputs 9 and 10 of an 8-input model with analog inputs are its seventh and eighth terminals; a block
    // still named I07 or I08 there (a diagram kept through a model change) holds the same terminal, as the
    // flags carried over by Rebuilt do.
    if (kind == OperandKind::Input && m_bInputException && (nNumber == 9 || nNumber == 10))
        nPos = nNumber - 3;
    return nPos >= 0 && nPos < Count(kind) ? nPos : -1;
}

int COperandPool::PositionOfName(OperandKind kind, const CString& strName) const {
    const OperandGroup& g = Group(kind);
    for (size_t i = 0; i < g.m_names.size(); ++i)
        if (g.m_names[i] == strName)
            return (int)i;
    return -1;
}

int COperandPool::Take(OperandKind kind) {
    OperandGroup& g = Group(kind);
    if (g.m_nFree <= 0)
        return -1;
    for (size_t i = 0; i < g.m_used.size(); ++i) {
        if (g.m_used[i] == 0) {
            g.m_used[i] = 1;
            --g.m_nFree;
            return (int)i;
        }
    }
    return -1;
}

bool COperandPool::FreeName(OperandKind kind, const CString& strName) {
    int nPos = PositionOfName(kind, strName);
    if (nPos < 0)
        return false;
    OperandGroup& g = Group(kind);
    g.m_used[(size_t)nPos] = 0;
    ++g.m_nFree;
    return true;
}

bool COperandPool::MarkNumber(OperandKind kind, int nNumber, const char* pszName) {
    OperandGroup& g = Group(kind);
    --g.m_nFree;
    int nPos = PositionOfNumber(kind, nNumber);
    if (nPos < 0)
        return false;
    g.m_used[(size_t)nPos] = 1;
    if (pszName != nullptr && !g.m_names.empty())
        g.m_names[(size_t)nPos] = pszName;
    return true;
}

void COperandPool::Reset() {
    for (OperandGroup& g : m_groups) {
        std::fill(g.m_used.begin(), g.m_used.end(), 0);
        g.m_nFree = (int)g.m_used.size();
    }
}

COperandPool COperandPool::Rebuilt(const COperandPool& present, const OperandCounts& oldCounts,
                                   const OperandCounts& newCounts) {
    COperandPool result(newCounts);
    for (int g = 0; g < kOperandKinds; ++g) {
        int nOld = GroupCount(oldCounts, g);
        int nNew = GroupCount(newCounts, g);
        const OperandGroup& from = present.m_groups[g];
        OperandGroup& to = result.m_groups[g];
        int nCarry = std::min({nOld, nNew, (int)from.m_used.size()});
        for (int i = 0; i < nCarry; ++i)
            to.m_used[(size_t)i] = from.m_used[(size_t)i];
        to.m_nFree = nNew - nOld + from.m_nFree;
        if (g == (int)OperandKind::Comparator && nNew < 1)
            to.m_nFree = 0;
    }
    return result;
}

int SymbolOperandNumber(const CString& strSymbol) {
    return (int)ParseHexText(strSymbol.Right(2));
}

bool IsHighModeCounter(const CItemBase& block) {
    auto* pCounter = dynamic_cast<const CCounter*>(&block);
    return IsType(block.m_nType, BlockType::Counter) && pCounter != nullptr &&
           (pCounter->m_nMode == 6 || pCounter->m_nMode == 7);
}

void MarkBlockNumbers(COperandPool& pool, const CItemBase& block) {
    const BlockKind* kind = FindBlockKind(block.m_nType);
    if (kind == nullptr || !kind->Is(kKindMarkNumberOnLoad) || !kind->operand)
        return;
    const std::optional<int> number = kind->NumberOf(block);
    if (!number)
        return;
    pool.MarkNumber(*kind->operand, *number);
    // A timer in mode 6 runs two timers and holds both numbers.
    if (kind->type == BlockType::Timer && kind->ModeOf(block) == 6)
        pool.MarkNumber(*kind->operand, static_cast<const CTimer&>(block).m_nTimerNo2);
}

void MarkBlockSymbol(COperandPool& pool, const CItemBase& block) {
    const BlockKind* kind = FindBlockKind(block.m_nType);
    if (kind != nullptr && kind->Is(kKindNamedOperand) && kind->operand)
        pool.MarkNumber(*kind->operand, SymbolOperandNumber(block.m_strSymbol), block.m_strSymbol);
}

int MarkDiagramOperands(COperandPool& pool, const BlockList& blocks) {
    int nHighMode = 0;
    for (int i = 0; i < blocks.Size(); ++i) {
        if (const CItemBase* p = blocks.m_blocks[(size_t)i]) {
            MarkBlockNumbers(pool, *p);
            if (IsHighModeCounter(*p))
                ++nHighMode;
        }
    }
    for (int i = 0; i < blocks.Size(); ++i)
        if (const CItemBase* p = blocks.m_blocks[(size_t)i])
            MarkBlockSymbol(pool, *p);
    return nHighMode;
}

} // namespace fbd
