// How the block property dispatcher runs the dialog of one block kind. Each kind's dialog has one run
// function of the type BlockDialogRunFn, next to its dialog class:
//   - it builds the dialog on its stack without parent and presets it from the block and the context (label,
//     operand name or number text, model record, pool, editing flag, input-connected flags, values);
//   - it runs DoModal;
//   - after IDOK it writes the dialog's values back into the block's own fields (label included; the values
//     a run changes only when ctx.bEditable is set) and, for the kinds whose dialog owns program values (Ai,
//     V, AQ, HS-I), into the program's value tables; it reports the chosen operand name or number text in the
//     result;
//   - after any other result it changes nothing.
// A run function never changes the block's symbol, its number field or its pin count, and never touches the
// pins, the links, the pool's flags, the HMI references or the undo history: the dispatcher does those from
// the result (renaming, the number procedure, the pin edits of a mode change, the closing steps). It works the
// same on a block being placed (ctx.bPlacing) as on one of the program, and keeps no state between calls.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <functional>

namespace fbd {

class CItemBase;
class CModelTypeRec;
class COperandPool;
class CFbdProgram;

// What a block's dialog gets of the program it edits, besides the block.
struct BlockDialogContext {
    CFbdProgram* pProgram = nullptr;       // the program: its blocks, settings and value tables
    const CModelTypeRec* pModel = nullptr; // the current model's record (operand counts of each kind)
    const COperandPool* pPool = nullptr;   // the document's operand pool: used flags and names, read only
    BOOL bEditable = TRUE;                 // editing flag: values a running simulation or monitor changes
    BOOL bPlacing = FALSE;                 // the block is being placed and is not yet in the program
    CString strNumber;                     // numbered kinds: the number text to show, "%.2X" of the block's
                                           // number, or the number proposed while placing
    int nModelCode = 0;                    // the document's model code
    int nStationId = 0;                    // the document's station number
    int nFastCounters = 0;                 // the document's count of counters in the fast modes 6 and 7
    // Whether input pin nPin of the block has a link (never while placing). Empty: no pin is connected.
    std::function<bool(int nPin)> isPinConnected;

    bool PinConnected(int nPin) const { return isPinConnected && isPinConnected(nPin); }
};

// What a block's dialog reports after IDOK for the dispatcher's shared steps.
struct BlockDialogResult {
    CString strName;   // named kinds: the operand name chosen ("I03"; a PWM block "P" + its number text)
    CString strNumber; // numbered kinds: the number text of the dialog (hexadecimal digits)
};

// The run function of one kind: returns DoModal's result (IDOK 1 for OK).
using BlockDialogRunFn = INT_PTR (*)(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);

} // namespace fbd
