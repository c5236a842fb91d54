// Construction and copying of the simple kinds. A few constructors preset a type code that differs from the
// kind's own (NAND edge 22, HMI 9): the creator always stores the code that counts.
#include "fbd/blocks/SimpleBlocks.h"

#include "fbd/blocks/OperandLetters.h"

#include <algorithm>

namespace fbd {

#define FBD_SIMPLE_BLOCK_IMPL(name)                                                                          \
    IMPLEMENT_SERIAL(name, CItemBase, 1)                                                                     \
    CItemBase* name::Clone() const {                                                                         \
        auto* p = new name;                                                                                  \
        CopyBaseTo(p);                                                                                       \
        return p;                                                                                            \
    }

FBD_SIMPLE_BLOCK_IMPL(CInput)
FBD_SIMPLE_BLOCK_IMPL(COutput)
FBD_SIMPLE_BLOCK_IMPL(CX)
FBD_SIMPLE_BLOCK_IMPL(CYOut)
FBD_SIMPLE_BLOCK_IMPL(CMarker)
FBD_SIMPLE_BLOCK_IMPL(CHighInput)
FBD_SIMPLE_BLOCK_IMPL(CLowInput)
FBD_SIMPLE_BLOCK_IMPL(CPulse)
FBD_SIMPLE_BLOCK_IMPL(CRSTrigger)
FBD_SIMPLE_BLOCK_IMPL(CDif)
FBD_SIMPLE_BLOCK_IMPL(CDdif)
FBD_SIMPLE_BLOCK_IMPL(CAnd)
FBD_SIMPLE_BLOCK_IMPL(CAndEdge)
FBD_SIMPLE_BLOCK_IMPL(CNAnd)
FBD_SIMPLE_BLOCK_IMPL(CNAndEdge)
FBD_SIMPLE_BLOCK_IMPL(COR)
FBD_SIMPLE_BLOCK_IMPL(CNOR)
FBD_SIMPLE_BLOCK_IMPL(CXOR)
FBD_SIMPLE_BLOCK_IMPL(CNOT)
FBD_SIMPLE_BLOCK_IMPL(CZ)
FBD_SIMPLE_BLOCK_IMPL(CReset)
FBD_SIMPLE_BLOCK_IMPL(CSet)

#undef FBD_SIMPLE_BLOCK_IMPL

CInput::CInput() = default;
COutput::COutput() = default;
CX::CX() = default;
CYOut::CYOut() = default;
CMarker::CMarker() = default;
CHighInput::CHighInput() = default;
CLowInput::CLowInput() = default;
CPulse::CPulse() = default;
CRSTrigger::CRSTrigger() = default;
CDif::CDif() = default;
CDdif::CDdif() = default;
CAnd::CAnd() = default;
CAndEdge::CAndEdge() = default;
CNAnd::CNAnd() = default;
CNAndEdge::CNAndEdge() {
    m_nType = 22;
}
COR::COR() = default;
CNOR::CNOR() = default;
CXOR::CXOR() = default;
CNOT::CNOT() = default;
CZ::CZ() = default;
CReset::CReset() = default;
CSet::CSet() = default;

CN::CN() = default;

CItemBase* CN::Clone() const {
    auto* p = new CN;
    CopyBaseTo(p);
    return p;
}

IMPLEMENT_SERIAL(CHMI, CItemBase, 1)

CHMI::CHMI() {
    m_nType = 9;
    std::fill(std::begin(m_nCellGlyph), std::end(m_nCellGlyph), kBlankGlyph);
    std::fill(std::begin(m_screen), std::end(m_screen), ' ');
}

CItemBase* CHMI::Clone() const {
    auto* p = new CHMI;
    CopyBaseTo(p);
    p->m_nParam = m_nParam;
    std::copy(std::begin(m_screen), std::end(m_screen), p->m_screen);
    return p;
}

const char* ShiftAreaLetter(int nArea) {
    static const char* const kLetters[4] = {"Q", "Y", "M", "N"};
    return nArea >= 0 && nArea < 4 ? kLetters[nArea] : "";
}

const char* LinkKindLetter(int nKind) {
    static const char* const kLetters[6] = {"I", "X", "Q", "Y", "M", "N"};
    return nKind >= 0 && nKind < 6 ? kLetters[nKind] : "";
}

IMPLEMENT_SERIAL(CShift, CItemBase, 1)

CShift::CShift() = default;

CItemBase* CShift::Clone() const {
    auto* p = new CShift;
    CopyBaseTo(p);
    std::copy(std::begin(m_nParam), std::end(m_nParam), p->m_nParam);
    return p;
}

IMPLEMENT_SERIAL(CLink, CItemBase, 1)

CLink::CLink() = default;

CItemBase* CLink::Clone() const {
    auto* p = new CLink;
    CopyBaseTo(p);
    std::copy(std::begin(m_nParam), std::end(m_nParam), p->m_nParam);
    return p;
}

CBoolean::CBoolean() = default;

CItemBase* CBoolean::Clone() const {
    auto* p = new CBoolean;
    CopyBaseTo(p);
    p->m_nTruthMask = m_nTruthMask;
    return p;
}

} // namespace fbd
