/*
 * Builds simulator test programs in code. AddBlock makes a block and appends its pins to the pin
 * table, with ids from one counter. Pin finds a pin by block symbol and number. Link wires an
 * output pin to an input pin and records the link in the link table. Set changes a block's value
 * as an outside change would, and the chain builders put these together into whole programs.
 */
#include "SimTestSupport.h"

#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/Counter.h"
#include "fbd/blocks/Timer.h"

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
    // Output pins are numbered from "0" and input pins from "1", so a block with several outputs
    // repeats numbers (a Timer with 3 outputs has two pins "1"); this is why Pin takes a kind.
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

// Returns the first match in table order; when nothing matches, it records a test failure and
// returns nullptr.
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
    // Pin has already failed the test, so nothing is wired.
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
    // Only a real change records the previous value and marks the switch.
    if (p->m_nValue != nValue) {
        p->m_nPrevValue = p->m_nValue;
        p->m_nValue = nValue;
        if (CSwitchedElement* marks = SwitchMarksOf(p))
            marks->m_bJustSet = 1;
    }
}

void BuildChainOf260Blocks(SimProgram& s) {
    BuildChainOfBlocks(s, 260);
}

void BuildChainOfBlocks(SimProgram& s, int nBlocks, int nRun) {
    for (int k = 1; k <= 12; ++k) {
        CString name;
        name.Format("I%.2X", k);
        s.Add(BlockType::Input, name);
    }
    const BlockType kinds[] = {BlockType::And, BlockType::Or,         BlockType::Timer, BlockType::Counter,
                               BlockType::Xor, BlockType::Comparator, BlockType::Nand,  BlockType::RsTrigger};
    CString prev = "I01";
    int blocks = 12;
    int n = 0;
    // Leaves room for the eight outputs and markers: with nBlocks 260, there are 12 inputs, 240
    // chain blocks and 8 more.
    while (blocks < nBlocks - 8) {
        CString name;
        name.Format("B%.3d", ++n);
        const BlockType kind = kinds[n % 8];
        CItemBase* b = s.Add(kind, name, 3);
        if (kind == BlockType::Timer)
            static_cast<CTimer*>(b)->m_fPreset1 = 0.8f;
        if (kind == BlockType::Counter)
            static_cast<CCounter*>(b)->m_nPreset = 5;
        // Every nRun-th block starts a new chain fed from I02.
        if (nRun > 0 && n % nRun == 0)
            prev = "I02";
        s.Link(prev, name, 1);
        CString in;
        // Cycles the second input: n 11 gives I0C, and n 12 gives I01.
        in.Format("I%.2X", 1 + n % 12);
        s.Link(in, name, 2);
        prev = name;
        ++blocks;
    }
    for (int k = 1; k <= 8; ++k) {
        CString q;
        q.Format(k <= 4 ? "Q%.2X" : "M%.2X", k);
        s.Add(k <= 4 ? BlockType::Output : BlockType::Marker, q, 1);
        s.Link(prev, q, 1);
    }
}

} // namespace fbd::test
