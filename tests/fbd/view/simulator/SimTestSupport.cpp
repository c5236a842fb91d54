#include "SimTestSupport.h"

#include "fbd/blocks/BlockFactory.h"

namespace fbd::test {

CItemBase* SimProgram::AddBlock(int nType, const char* symbol, int nInputs, int nOutputs) {
    CItemBase* p = CreateBlock(nType);
    if (p == nullptr) {
        ADD_FAILURE() << "no block of type " << nType;
        return nullptr;
    }
    p->m_nType = nType;
    p->m_strSymbol = symbol;
    program.m_blockList.Add(p);
    for (int k = 0; k < nOutputs; ++k) {
        PinRecord pin;
        pin.m_nPinId = m_nNextPinId++;
        pin.m_nPinKind = 1;
        pin.m_strBlockSymbol = symbol;
        pin.m_strPinNo.Format("%d", k);
        program.m_pinTable.Add(pin);
    }
    for (int k = 1; k <= nInputs; ++k) {
        PinRecord pin;
        pin.m_nPinId = m_nNextPinId++;
        pin.m_nPinKind = 0;
        pin.m_strBlockSymbol = symbol;
        pin.m_strPinNo.Format("%d", k);
        program.m_pinTable.Add(pin);
    }
    return p;
}

PinRecord* SimProgram::Pin(const char* symbol, const char* pinNo, int nKind) {
    for (PinRecord& pin : program.m_pinTable.m_pins)
        if (pin.m_strBlockSymbol == symbol && pin.m_strPinNo == pinNo &&
            (nKind < 0 || pin.m_nPinKind == nKind))
            return &pin;
    ADD_FAILURE() << "no pin " << pinNo << " on " << symbol;
    return nullptr;
}

void SimProgram::Link(const char* from, const char* to, int nPin, const char* fromPin) {
    PinRecord* out = Pin(from, fromPin, 1);
    CString no;
    no.Format("%d", nPin);
    PinRecord* in = Pin(to, no, 0);
    if (!out || !in)
        return;
    in->m_bConnected = 1;
    in->m_strConnection = from;
    in->m_nSourceId = out->m_nPinId;
    out->m_nLinkCount++;
    LinkRecord link;
    link.m_strFrom = from;
    link.m_strTo = to;
    link.m_nFromId = out->m_nPinId;
    link.m_nToId = in->m_nPinId;
    program.m_linkTable.Add(link);
}

void SimProgram::Set(const char* symbol, int nValue) {
    CItemBase* p = Block(symbol);
    ASSERT_NE(p, nullptr);
    if (p->m_nValue != nValue) {
        p->m_nPrevValue = p->m_nValue;
        p->m_nValue = nValue;
        if (CSwitchedElement* marks = SwitchMarksOf(p))
            marks->m_bJustSet = 1;
    }
}

} // namespace fbd::test
