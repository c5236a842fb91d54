#include "fbd/view/simulator/StoredInputKeeper.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/program/OperandPool.h"
#include "fbd/program/ProgramData.h"

#include <algorithm>
#include <iterator>

namespace fbd {

namespace {

// The one input value of a block that the keeper keeps: the analog input's and the V block's value, the
// temperature input's tenths, the high-speed input's value; none for the other kinds.
StoredField InputFieldOf(CItemBase& b) {
    switch (static_cast<BlockType>(b.m_nType)) {
        case BlockType::AnalogInput:
            return StoredField(static_cast<CAinput&>(b).m_fValue);
        case BlockType::AnalogValue:
            return StoredField(static_cast<CV&>(b).m_fValue);
        case BlockType::TempInput:
            return StoredField(static_cast<CAT&>(b).m_nParam);
        case BlockType::HsInput:
            return StoredField(static_cast<CHSInput&>(b).m_nInputValue);
        default:
            return {};
    }
}

} // namespace

void CStoredInputKeeper::Keep(CFbdProgram& prog) {
    m_analogTable.assign(std::begin(prog.m_analogValues), std::end(prog.m_analogValues));
    std::copy(std::begin(prog.m_nHsiModes), std::end(prog.m_nHsiModes), m_hsiModes);
    m_blocks.clear();
    for (CItemBase* p : prog.m_blockList.m_blocks)
        if (p != nullptr)
            if (const StoredField field = InputFieldOf(*p); field.Exists())
                m_blocks.push_back({p->m_strSymbol, p->m_nType, field.Read()});
    m_bKeeping = true;
    m_bInPlace = false;
}

void CStoredInputKeeper::PutBack(CFbdProgram& prog) {
    if (!m_bKeeping)
        return;
    if (m_bInPlace)
        StoredInPlace(false, prog);
    if (m_analogTable.size() == std::size(prog.m_analogValues))
        std::copy(m_analogTable.begin(), m_analogTable.end(), prog.m_analogValues);
    std::copy(std::begin(m_hsiModes), std::end(m_hsiModes), prog.m_nHsiModes);
    SwapBlockValues(prog);
    m_blocks.clear();
    m_analogTable.clear();
    m_bKeeping = false;
}

void CStoredInputKeeper::StoredInPlace(bool bInPlace, CFbdProgram& prog) {
    if (!m_bKeeping || bInPlace == m_bInPlace)
        return;
    SwapBlockValues(prog);
    m_bInPlace = bInPlace;
}

void CStoredInputKeeper::Adopt(CFbdProgram& prog, CItemBase& block) {
    if (!m_bKeeping || m_bInPlace)
        return;
    AdoptBlock(block);
    const int n = SymbolOperandNumber(block.m_strSymbol);
    switch (static_cast<BlockType>(block.m_nType)) {
        case BlockType::AnalogValue:
            for (CItemBase* p : prog.m_blockList.m_blocks)
                if (p != nullptr && p->m_nType == static_cast<int>(BlockType::AnalogInput) &&
                    SymbolOperandNumber(p->m_strSymbol) == n)
                    AdoptBlock(*p);
            [[fallthrough]];
        case BlockType::AnalogInput:
            if (n > 0 && n < (int)m_analogTable.size())
                m_analogTable[(size_t)n] = prog.m_analogValues[n];
            break;
        case BlockType::HsInput:
            if (n >= 1 && n <= (int)std::size(m_hsiModes))
                m_hsiModes[n - 1] = prog.m_nHsiModes[n - 1];
            break;
        default:
            break;
    }
}

void CStoredInputKeeper::AdoptBlock(CItemBase& block) {
    const StoredField field = InputFieldOf(block);
    if (!field.Exists())
        return;
    const auto kept = std::find_if(m_blocks.begin(), m_blocks.end(), [&block](const KeptBlock& k) {
        return k.nType == block.m_nType && k.strSymbol == block.m_strSymbol;
    });
    if (kept != m_blocks.end())
        kept->value = field.Read();
    else
        m_blocks.push_back({block.m_strSymbol, block.m_nType, field.Read()});
}

void CStoredInputKeeper::SwapBlockValues(CFbdProgram& prog) {
    for (CItemBase* p : prog.m_blockList.m_blocks) {
        if (p == nullptr)
            continue;
        const auto kept = std::find_if(m_blocks.begin(), m_blocks.end(), [p](const KeptBlock& k) {
            return k.nType == p->m_nType && k.strSymbol == p->m_strSymbol;
        });
        if (kept == m_blocks.end())
            continue;
        const StoredField field = InputFieldOf(*p);
        const StoredValue now = field.Read();
        field.Write(kept->value);
        kept->value = now;
    }
}

} // namespace fbd
