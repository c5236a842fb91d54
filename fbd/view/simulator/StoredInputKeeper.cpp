#include "fbd/view/simulator/StoredInputKeeper.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/program/ProgramData.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace fbd {

void CStoredInputKeeper::Keep(const CFbdProgram& prog) {
    m_analogTable.assign(std::begin(prog.m_analogValues), std::end(prog.m_analogValues));
    std::copy(std::begin(prog.m_nHsiModes), std::end(prog.m_nHsiModes), m_hsiModes);
    m_blocks.clear();
    for (const CItemBase* p : prog.m_blockList.m_blocks) {
        if (p == nullptr)
            continue;
        KeptBlock kept{p->m_strSymbol, p->m_nType};
        switch (static_cast<BlockType>(p->m_nType)) {
            case BlockType::AnalogInput:
                kept.fValue = static_cast<const CAinput*>(p)->m_fValue;
                break;
            case BlockType::AnalogValue:
                kept.fValue = static_cast<const CV*>(p)->m_fValue;
                break;
            case BlockType::TempInput:
                kept.nValue = static_cast<const CAT*>(p)->m_nParam;
                break;
            case BlockType::HsInput:
                kept.nValue = static_cast<const CHSInput*>(p)->m_nInputValue;
                break;
            default:
                continue;
        }
        m_blocks.push_back(kept);
    }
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

void CStoredInputKeeper::SwapBlockValues(CFbdProgram& prog) {
    for (CItemBase* p : prog.m_blockList.m_blocks) {
        if (p == nullptr)
            continue;
        const auto kept = std::find_if(m_blocks.begin(), m_blocks.end(), [p](const KeptBlock& k) {
            return k.nType == p->m_nType && k.strSymbol == p->m_strSymbol;
        });
        if (kept == m_blocks.end())
            continue;
        switch (static_cast<BlockType>(p->m_nType)) {
            case BlockType::AnalogInput:
                std::swap(static_cast<CAinput*>(p)->m_fValue, kept->fValue);
                break;
            case BlockType::AnalogValue:
                std::swap(static_cast<CV*>(p)->m_fValue, kept->fValue);
                break;
            case BlockType::TempInput:
                std::swap(static_cast<CAT*>(p)->m_nParam, kept->nValue);
                break;
            case BlockType::HsInput:
                std::swap(static_cast<CHSInput*>(p)->m_nInputValue, kept->nValue);
                break;
            default:
                break;
        }
    }
}

} // namespace fbd
