// The opener of the block-table dialog for one coil cell, as the ladder editor calls it: it presets the
// dialog from the cell (or from the placing tool), copies the program's tables in, runs it, and after OK
// writes the coil cell. The editor brackets the call with its dialog-open flag and records the undo step.
#pragma once

#include "lad/dialogs/blocktable/BlockTableHost.h"
#include "lad/program/LadProgram.h"

#include "platform/ui/Ui.h"

namespace lad {

class CBlockTableDlg;

// How the dialog was preset from a coil cell and a tool (window-free, so the preset can be checked alone).
struct BlockTablePreset {
    bool bRun = true; // false: the tool's kind needs a model bit the document lacks; no dialog
    int nOrigKind = kKindBlankCoil;
    int cCellLetter = ' ';
    int nOrigNumber = 0;
    int nKind = kKindBlankCoil;
    int cCellMode = 7;
    int nNumber = 1;
    int nLine = 0;
};
// The preset for the coil cell at byte nPos of the cell plane with placing tool nTool (0: none). A cell
// whose number lies outside its kind's list (or is no hex number) opens on element 01.
BlockTablePreset PresetBlockTable(const CLadProgram& program, int nPos, int nTool, int nModelCode);
// Writes the coil cell at nPos for kind nKind, number nNumber and coil function byte cMode; false (the cell
// unchanged) for the blank kind or a kind that has no coil.
bool WriteCoilCell(CLadProgram& program, int nPos, int nKind, int nNumber, int cMode);

// Runs the dialog from a preset (the program's tables copied in); after OK the preset holds the answer (kind,
// number, coil function byte) and the cell is left to the caller. Returns the dialog's result.
INT_PTR RunBlockTableDialog(CLadProgram& program, IBlockTableHost& host, BlockTablePreset& preset,
                            CWnd* pParent = nullptr);
// Opens the dialog for the coil cell at nPos and, on OK, writes the cell. Returns the dialog's result (IDOK
// when the program changed), or IDCANCEL when the tool's kind is not on this model.
INT_PTR OpenBlockTableDialog(CLadProgram& program, IBlockTableHost& host, int nPos, int nTool,
                             CWnd* pParent = nullptr);

} // namespace lad
