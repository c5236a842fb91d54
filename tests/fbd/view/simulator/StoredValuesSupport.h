// For the tests that a run leaves what the project stores as it was: stored values unlike anything a
// simulation or the monitor gives, for every kind whose stored fields a run writes, and a program that feeds
// every kind of parameter pin from the analog inputs Ai01 and Ai02, built alike in the engine's tests and on
// the sheet.
#pragma once

#include "fbd/blocks/Blocks.h"

namespace fbd::test {

inline void GiveStoredValues(CItemBase& b) {
    switch (static_cast<BlockType>(b.m_nType)) {
        case BlockType::Timer: {
            auto& t = static_cast<CTimer&>(b);
            t.m_fPreset1 = 1.5f;
            t.m_fPreset2 = 4.0f;
            break;
        }
        case BlockType::Counter: {
            auto& c = static_cast<CCounter&>(b);
            c.m_nPreset = 10;
            c.m_fFixedTime = 1.0f;
            c.m_nUpper = 100;
            c.m_nLower = 50;
            break;
        }
        case BlockType::Comparator:
            static_cast<CAnalogCompare&>(b).m_fRefValue = 0.3f;
            break;
        case BlockType::AnalogOutput:
            static_cast<CAQ&>(b).m_nParam = 123;
            break;
        case BlockType::DataRegister: {
            auto& d = static_cast<CDR&>(b);
            d.m_nPreset = 40;
            d.m_nCurValue = 77;
            d.m_nValue = 1;
            break;
        }
        case BlockType::AddSub:
        case BlockType::MulDiv: {
            auto& a = static_cast<CArithBlock&>(b);
            a.m_nPreValue1 = 1;
            a.m_nPreValue2 = 5;
            a.m_nPreValue3 = 3;
            a.m_nCurValue = 11;
            break;
        }
        case BlockType::Pid: {
            auto& p = static_cast<CPID&>(b);
            p.m_nSV = 100;
            p.m_nPV = 200;
            p.m_nTs = 10;
            p.m_nKp = 100;
            p.m_nTi = 5;
            p.m_nTd = 6;
            p.m_nCurValue = 22;
            break;
        }
        case BlockType::Mx: {
            auto& m = static_cast<CMX&>(b);
            for (int k = 0; k < 4; ++k)
                m.m_nPreset[k] = k + 1;
            m.m_nCurValue = 33;
            break;
        }
        case BlockType::Ar: {
            auto& r = static_cast<CAR&>(b);
            for (int k = 0; k < 4; ++k)
                r.m_nLevel[k] = 10 * (k + 1);
            r.m_nRate = 7;
            r.m_fRatio = 0.5f;
            r.m_nOffset = 8;
            r.m_nCurValue = 44;
            break;
        }
        default:
            break;
    }
}

// The program's blocks: kind, symbol, the input pins the engine's tests give it, and what it is set to.
struct LinkedProgramBlock {
    BlockType type;
    const char* symbol;
    int nInputs;
};

inline constexpr LinkedProgramBlock kLinkedProgramBlocks[] = {
    {BlockType::Input, "I01", 0},         {BlockType::AnalogInput, "Ai01", 0},
    {BlockType::AnalogInput, "Ai02", 0},  {BlockType::Timer, "B001", 2},
    {BlockType::Timer, "B002", 3},        {BlockType::Counter, "B003", 4},
    {BlockType::Counter, "B004", 5},      {BlockType::Comparator, "B005", 4},
    {BlockType::AnalogOutput, "AQ01", 1}, {BlockType::DataRegister, "B006", 2},
    {BlockType::AddSub, "B007", 4},       {BlockType::MulDiv, "B008", 4},
    {BlockType::Pid, "B009", 7},          {BlockType::Mx, "B010", 7},
    {BlockType::Ar, "B011", 10},
};

// Its modes and numbers (B002 a mode 6 timer whose second time is in tenths, B004 a frequency counter, B006
// data register 12) and the stored values; a mode is set before the block gets the pins of its mode.
inline void SetUpLinkedProgramBlock(CItemBase& b) {
    GiveStoredValues(b);
    if (b.m_strSymbol == "B002") {
        static_cast<CTimer&>(b).m_nMode = 6;
        static_cast<CTimer&>(b).m_nTimeBase2 = 1;
    } else if (b.m_strSymbol == "B004") {
        static_cast<CCounter&>(b).m_nMode = 7;
    } else if (b.m_strSymbol == "B006") {
        static_cast<CDR&>(b).m_nDrNo = 12;
    }
}

// Its links: I01 enables the data register, the arithmetic blocks and the multiplexer; every parameter pin
// but the add/subtract block's V3 and the multiply/divide block's V2 has a source.
struct LinkedProgramLink {
    const char* from;
    const char* to;
    int pin;
};

inline constexpr LinkedProgramLink kLinkedProgramLinks[] = {
    {"Ai01", "B001", 2}, {"Ai01", "B002", 2}, {"Ai02", "B002", 3}, {"Ai01", "B003", 4}, {"Ai01", "B004", 3},
    {"Ai02", "B004", 4}, {"Ai01", "B004", 5}, {"Ai02", "B005", 4}, {"Ai01", "AQ01", 1}, {"I01", "B006", 1},
    {"Ai01", "B006", 2}, {"I01", "B007", 1},  {"Ai01", "B007", 2}, {"Ai02", "B007", 3}, {"I01", "B008", 1},
    {"Ai02", "B008", 2}, {"Ai01", "B008", 4}, {"Ai01", "B009", 2}, {"Ai02", "B009", 3}, {"Ai02", "B009", 4},
    {"Ai02", "B009", 5}, {"Ai02", "B009", 6}, {"Ai02", "B009", 7}, {"I01", "B010", 1},  {"Ai01", "B010", 4},
    {"Ai02", "B010", 5}, {"Ai01", "B010", 6}, {"Ai02", "B010", 7}, {"Ai01", "B011", 4}, {"Ai02", "B011", 5},
    {"Ai01", "B011", 6}, {"Ai02", "B011", 7}, {"Ai01", "B011", 8}, {"Ai02", "B011", 9}, {"Ai01", "B011", 10},
};

} // namespace fbd::test
