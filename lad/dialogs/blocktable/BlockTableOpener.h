// The run of the block-table dialog for one coil cell, as the view runs it for the ladder editor: the dialog
// preset from the cell (or from the placing tool, `PresetBlockTable`) with the program's tables copied in.
// The editor writes the coil cell after OK (`WriteCoil`) and records the undo step.
#pragma once

#include "lad/dialogs/blocktable/BlockTableHost.h"
#include "lad/program/BlockTablePreset.h"
#include "lad/program/LadProgram.h"

#include "platform/ui/Ui.h"

namespace lad {

class CBlockTableDlg;

// Runs the dialog from a preset (the program's tables copied in); after OK the preset holds the answer (kind,
// number, coil function byte) and the cell is left to the caller. Returns the dialog's result.
INT_PTR RunBlockTableDialog(CLadProgram& program, IBlockTableHost& host, BlockTablePreset& preset,
                            CWnd* pParent = nullptr);

} // namespace lad
