#include "fbd/view/simulator/StoredInputKeeper.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/program/ProgramData.h"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>

namespace fbd {

namespace {

// The one input value of a block that the keeper keeps: a float (Ai, V) or an int (AT, HS-I); neither for the
// other kinds. Item is CItemBase or const CItemBase.
template <class Item> auto InputFieldOf(Item* p) {
    constexpr bool kConst = std::is_const_v<Item>;
    struct Field {
        std::conditional_t<kConst, const float, float>* f = nullptr;
        std::conditional_t<kConst, const int, int>* n = nullptr;
    } field;
    using Ai = std::conditional_t<kConst, const CAinput, CAinput>;
    using V = std::conditional_t<kConst, const CV, CV>;
    using At = std::conditional_t<kConst, const CAT, CAT>;
    using Hs = std::conditional_t<kConst, const CHSInput, CHSInput>;
    switch (static_cast<BlockType>(p->m_nType)) {
        case BlockType::AnalogInput:
            field.f = &static_cast<Ai*>(p)->m_fValue;
            break;
        case BlockType::AnalogValue:
            field.f = &static_cast<V*>(p)->m_fValue;
            break;
        case BlockType::TempInput:
            field.n = &static_cast<At*>(p)->m_nParam;
            break;
        case BlockType::HsInput:
            field.n = &static_cast<Hs*>(p)->m_nInputValue;
            break;
        default:
            break;
    }
    return field;
}

} // namespace

void CStoredInputKeeper::Keep(const CFbdProgram& prog) {
    m_analogTable.assign(std::begin(prog.m_analogValues), std::end(prog.m_analogValues));
    std::copy(std::begin(prog.m_nHsiModes), std::end(prog.m_nHsiModes), m_hsiModes);
    m_blocks.clear();
    for (const CItemBase* p : prog.m_blockList.m_blocks) {
        if (p == nullptr)
            continue;
        const auto field = InputFieldOf(p);
        if (field.f == nullptr && field.n == nullptr)
            continue;
        m_blocks.push_back({p->m_strSymbol, p->m_nType, field.f ? *field.f : 0.0f, field.n ? *field.n : 0});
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
        const auto field = InputFieldOf(p);
        if (field.f)
            std::swap(*field.f, kept->fValue);
        if (field.n)
            std::swap(*field.n, kept->nValue);
    }
}

} // namespace fbd
