// Small programs for the simulator tests, built in code: blocks by type and symbol, each with its output pin
// "0" and input pins "1" .. n, and links from a block's output to a numbered input of another.
#pragma once

#include "fbd/view/simulator/SimEngine.h"

#include <gtest/gtest.h>

namespace fbd::test {

class SimProgram {
public:
    SimProgram() : engine(program) {}

    // A block of the type with the symbol, nInputs input pins and one output pin; returns it as T.
    template <class T = CItemBase>
    T* Add(BlockType type, const char* symbol, int nInputs = 0, int nOutputs = 1) {
        return static_cast<T*>(AddBlock(Code(type), symbol, nInputs, nOutputs));
    }
    CItemBase* AddBlock(int nType, const char* symbol, int nInputs, int nOutputs);
    // Links the output pin (by default "0") of from to the input pin of to.
    void Link(const char* from, const char* to, int nPin, const char* fromPin = "0");
    // The pin of the block with the number; nKind 0 input, 1 output, -1 either (the first).
    PinRecord* Pin(const char* symbol, const char* pinNo, int nKind = -1);
    CItemBase* Block(const char* symbol) { return engine.FindBlock(CString(symbol)); }
    int Value(const char* symbol) { return Block(symbol)->m_nValue; }
    // Sets an input from outside, as a click does.
    void Set(const char* symbol, int nValue);

    void Start() { engine.Start(); }
    // One scan, then one tick of the timer clock (both run every 400 ms).
    void Step() {
        engine.Scan();
        engine.TimerTick();
    }

    CFbdProgram program;
    CSimEngine engine;

private:
    int m_nNextPinId = 1;
};

// A program of 260 blocks: twelve inputs, a chain of gates, timers, counters and comparators, each also fed by
// an input, ending in four outputs and four markers (the size of the largest program a relay holds).
void BuildChainOf260Blocks(SimProgram& s);
// The same shape with nBlocks blocks (at least 20): the chain grows, the inputs, outputs and markers stay. With
// nRun, a new chain starts (from I02) every nRun blocks: the same kinds and links, a shallower evaluation.
void BuildChainOfBlocks(SimProgram& s, int nBlocks, int nRun = 0);

} // namespace fbd::test
