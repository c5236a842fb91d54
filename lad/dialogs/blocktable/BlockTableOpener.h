// The opener of the block-table dialog for one coil cell, as the ladder editor calls it: it presets the
// dialog from the cell (or from the placing tool), copies the program's tables in, runs it, and after OK
// writes the coil cell. The editor brackets the call with its dialog-open flag and records the undo step.
#pragma once

#include "lad/dialogs/blocktable/BlockTableHost.h"
#include "lad/program/BlockTablePreset.h"
#include "lad/program/LadProgram.h"

#include "platform/ui/Ui.h"

namespace lad {

class CBlockTableDlg;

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
