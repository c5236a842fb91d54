// The name of what feeds a block's input, as the relay's LCD pages, the HMI screens, the parameter display and
// the value fields of the program image carry it.
#include "fbd/program/ProgramData.h"

#include "fbd/blocks/Blocks.h"

#include <cstdlib>

namespace fbd {

namespace {

CString Hex2(int n) {
    CString s;
    s.Format("%.2X", n);
    return s.Right(2);
}

const CItemBase* Named(const BlockList& blocks, const CString& strSymbol) {
    for (const CItemBase* b : blocks.m_blocks)
        if (b != nullptr && b->m_strSymbol == strSymbol)
            return b;
    return nullptr;
}

} // namespace

CString CFbdProgram::InputSourceName(const CItemBase* pBlock, int nInput) const {
    const CString none = " ";
    if (pBlock == nullptr)
        return none;
    CString no;
    no.Format("%d", nInput);
    const PinRecord* in = nullptr;
    for (const PinRecord& p : m_pinTable.m_pins)
        if (p.m_strBlockSymbol == pBlock->m_strSymbol && p.m_strPinNo == no && p.m_nPinKind == 0) {
            in = &p;
            break;
        }
    if (in == nullptr || in->m_strConnection.IsEmpty())
        return none;
    const int s = m_pinTable.IndexOfId(in->m_nSourceId);
    if (s < 0)
        return none;
    const int out = std::atoi(m_pinTable.m_pins[(size_t)s].m_strPinNo);
    const CString c = in->m_strConnection;
    const CItemBase* src = Named(m_blockList, c);
    if (c.Left(1) == "B") {
        if (src && IsType(src->m_nType, BlockType::Timer) && out == 2)
            return "b" + c.Mid(1);
        return c;
    }
    if (src == nullptr)
        return none;
    switch (static_cast<BlockType>(src->m_nType)) {
        case BlockType::AnalogInput:
            return " A" + c.Right(2);
        case BlockType::Counter:
            if (auto* p = dynamic_cast<const CCounter*>(src))
                return " C" + Hex2(p->m_nCounterNo);
            return none;
        case BlockType::AnalogValue:
            return " V" + c.Right(2);
        case BlockType::TempInput:
            return "AT" + c.Right(2);
        case BlockType::AnalogOutput:
            return "AQ" + c.Right(2);
        case BlockType::DataRegister:
            if (auto* p = dynamic_cast<const CDR*>(src))
                return "DR" + Hex2(p->m_nDrNo);
            return none;
        case BlockType::Split: {
            // Behind a cut link: the label's first name, the source. A label of more than five characters
            // ending in 3 was cut from a timer's output 2.
            const CString& label = src->m_strLabel;
            const CString first = label.Left(1);
            const CString name = label.Left(first == "A" || first == "B" ? 4 : 3);
            const CItemBase* named = Named(m_blockList, name);
            if (named && IsType(named->m_nType, BlockType::Timer) && label.GetLength() > 5 &&
                label.Right(1) == "3")
                return "b" + name.Mid(1);
            if (named && IsType(named->m_nType, BlockType::AnalogInput))
                return " A" + name.Right(2);
            return name;
        }
        case BlockType::Timer:
            return out == 2 ? CString("b") : none;
        default:
            return none;
    }
}

} // namespace fbd
