// How the block-table dialog opens on one coil cell: the cell's own element, or the placing tool's kind on
// element 01. Both the ladder editor (a click, a double click, Space) and the view's own opener take the
// preset from here, so the dialog opens the same way from every path. No window: the preset is a value.
#pragma once

#include "lad/program/ElementKinds.h"
#include "lad/program/LadProgram.h"

namespace lad {

// The preset; after OK the dialog's answer is written back into nKind, nNumber and cCellMode.
struct BlockTablePreset {
    bool bRun = true;               // false: the tool's kind needs a model bit the document lacks; no dialog
    int nOrigKind = kKindBlankCoil; // the cell's kind (an empty coil cell: the blank kind)
    int cCellLetter = ' ';          // byte 1 of the cell
    int nOrigNumber = 0;            // the cell's number, -1 when its digits are no hex number
    int nKind = kKindBlankCoil;     // the page shown; the answer
    int cCellMode = 7;              // the coil function byte; the answer
    int nNumber = 1;                // the answer
    int nLine = 0;                  // program line of the cell
    bool bNoteStored = false;       // after the dialog: OK while the program ran stored a changed comment
};

// The preset for the coil cell at byte nPos of the cell plane with placing tool nTool (0: none; a kind that
// has no coil counts as none). A cell whose number lies outside its kind's list (or is no hex number) opens
// on element 01. nModelCode: the document's model code (bit 0x04 PWM, bit 0x20 data link and MU).
BlockTablePreset PresetBlockTable(const CLadProgram& program, int nPos, int nTool, int nModelCode);

// True for a kind with a coil of its own (the kinds the block-table dialog shows).
bool IsCoilElementKind(int nKind);

} // namespace lad
