// The kinds table. Pin counts are those of a newly created block; the editor may change them with the mode.
#include "fbd/blocks/BlockFactory.h"

#include "fbd/blocks/Blocks.h"

namespace fbd {

namespace {

template <class T> CItemBase* Make() {
    return new T;
}

constexpr BlockKind kKinds[] = {
    {2, "Input", "CInput", true, 1, &Make<CInput>},
    {3, "Analog Input", "CAinput", true, 1, &Make<CAinput>},
    {4, "1KHz Input", "CHSInput", true, 1, &Make<CHSInput>},
    {5, "Output", "COutput", true, 2, &Make<COutput>},
    {6, "X Input", "CX", true, 1, &Make<CX>},
    {7, "Y Output", "CYOut", true, 2, &Make<CYOut>},
    {8, "Marker", "CMarker", true, 2, &Make<CMarker>},
    {9, "N marker", "CN", false, 2, &Make<CN>},
    {10, "HMI", "CHMI", true, 1, &Make<CHMI>},
    {11, "PWM", "CPWM", true, 4, &Make<CPWM>},
    {12, "Shift", "CShift", true, 2, &Make<CShift>},
    {13, "Link", "CLink", true, 1, &Make<CLink>},
    {14, "High", "CHighInput", true, 1, &Make<CHighInput>},
    {15, "Low", "CLowInput", true, 1, &Make<CLowInput>},
    {16, "Pulse", "CPulse", true, 2, &Make<CPulse>},
    {17, "RS Trigger", "CRSTrigger", true, 3, &Make<CRSTrigger>},
    {18, "D", "CDif", true, 2, &Make<CDif>},
    {19, "d", "CDdif", true, 2, &Make<CDdif>},
    {20, "Timer", "CTimer", true, 2, &Make<CTimer>},
    {21, "Counter", "CCounter", false, 4, &Make<CCounter>},
    {22, "RTC", "CRTC", false, 2, &Make<CRTC>},
    {23, "Analog", "CAnalogCompare", false, 4, &Make<CAnalogCompare>},
    {24, "AND", "CAnd", true, 4, &Make<CAnd>},
    {25, "AND(Edge)", "CAndEdge", true, 4, &Make<CAndEdge>},
    {26, "NAND", "CNAnd", true, 4, &Make<CNAnd>},
    {27, "NAND(Edge)", "CNAndEdge", true, 4, &Make<CNAndEdge>},
    {28, "OR", "COR", true, 4, &Make<COR>},
    {29, "NOR", "CNOR", true, 4, &Make<CNOR>},
    {30, "XOR", "CXOR", true, 3, &Make<CXOR>},
    {31, "NOT", "CNOT", true, 2, &Make<CNOT>},
    {32, "Z Input", "CZ", true, 1, &Make<CZ>},
    {33, "V Input", "CV", true, 1, &Make<CV>},
    {36, "", "CSplitBlock", true, 1, &Make<CSplitBlock>},
    {37, "AT Input", "CAT", true, 1, &Make<CAT>},
    {38, "AQ Output", "CAQ", true, 2, &Make<CAQ>},
    {39, "DR", "CDR", true, 4, &Make<CDR>},
    {50, "AS", "CAS", true, 6, &Make<CAS>},
    {51, "MD", "CMD", true, 6, &Make<CMD>},
    {52, "PID", "CPID", true, 9, &Make<CPID>},
    {53, "MX", "CMX", false, 9, &Make<CMX>},
    {54, "AR", "CAR", false, 12, &Make<CAR>},
    {57, "MU", "CMU", false, 2, &Make<CMU>},
    {58, "BL", "CBoolean", false, 5, &Make<CBoolean>},
};

} // namespace

std::span<const BlockKind> BlockKinds() {
    return kKinds;
}

const BlockKind* FindBlockKind(int nType) {
    for (const BlockKind& kind : kKinds)
        if (kind.nType == nType)
            return &kind;
    return nullptr;
}

CItemBase* CreateBlock(int nType) {
    const BlockKind* kind = FindBlockKind(nType);
    if (kind == nullptr)
        return nullptr;
    CItemBase* block = kind->pfnCreate();
    block->m_nType = kind->nType;
    block->m_nPinCount = kind->nPinCount;
    return block;
}

CString BlockKindName(int nType) {
    const BlockKind* kind = FindBlockKind(nType);
    return kind != nullptr ? CString(kind->pszName) : CString("New");
}

} // namespace fbd
