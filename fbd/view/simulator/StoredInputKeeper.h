// The input values a run sets although the project stores them. The simulation's tool windows and the monitor
// of a relay write the analog inputs' values into the analog table, which the analog input and V blocks show,
// and some of them into blocks: each analog input block's value, each temperature input's tenths, each
// high-speed input's value with the two high-speed values of the program. A V block keeps what it last drew
// (gain x its channel's value + offset), so while a run is on its stored value is the run's. None of that is
// an edit of the project: the keeper takes the values as the run begins and puts them back when it ends.
#pragma once

#include "fbd/view/simulator/StoredField.h"

#include <vector>

namespace fbd {

class CFbdProgram;
class CItemBase;

class CStoredInputKeeper {
public:
    // A run begins: the analog table, the two high-speed values and the blocks' input values are kept (those
    // kept before are dropped).
    void Keep(CFbdProgram& prog);
    // The run is over: the kept values are back in the program (blocks found by symbol and kind), and nothing
    // is kept any more.
    void PutBack(CFbdProgram& prog);
    // For the time of a save while the run is on (bInPlace, then not): the blocks hold the kept values, then
    // the run's again.
    void StoredInPlace(bool bInPlace, CFbdProgram& prog);

    // The user set a block's input value in its property dialog while the run is on: that value, and what
    // the dialog wrote with it (the block's channel of the analog table, a V block's analog input block of
    // the same channel, a high-speed input's value of the program), are the project's now and stay when the
    // run ends. Nothing for a block without an input value, or while nothing is kept.
    void Adopt(CFbdProgram& prog, CItemBase& block);

    bool IsKeeping() const { return m_bKeeping; }

private:
    struct KeptBlock {
        CString strSymbol;
        int nType = 0;
        StoredValue value;
    };
    // The kept values and the blocks' exchanged.
    void SwapBlockValues(CFbdProgram& prog);
    // The block's value now is its kept value.
    void AdoptBlock(CItemBase& block);

    bool m_bKeeping = false;
    bool m_bInPlace = false;
    std::vector<KeptBlock> m_blocks;
    std::vector<float> m_analogTable;
    int m_hsiModes[2] = {1, 1};
};

} // namespace fbd
