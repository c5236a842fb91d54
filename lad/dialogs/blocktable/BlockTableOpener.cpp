// The opener of the block-table dialog.
#include "lad/dialogs/blocktable/BlockTableOpener.h"

#include "lad/dialogs/blocktable/BlockTableDlg.h"

namespace lad {

INT_PTR RunBlockTableDialog(CLadProgram& program, IBlockTableHost& host, BlockTablePreset& p, CWnd* pParent) {
    CBlockTableDlg dlg(program, host, pParent);
    dlg.m_nOrigKind = p.nOrigKind;
    dlg.m_cCellLetter = p.cCellLetter;
    dlg.m_nOrigNumber = p.nOrigNumber;
    dlg.m_nKind = p.nKind;
    dlg.m_cCellMode = p.cCellMode;
    dlg.m_nNumber = p.nNumber;
    dlg.m_nLine = p.nLine;
    dlg.m_tables = CopyBlockTables(program);
    const INT_PTR result = dlg.DoModal();
    p.bNoteStored = dlg.m_bNoteStored;
    if (result == IDOK) {
        p.nKind = dlg.m_nKind;
        p.nNumber = dlg.m_nNumber;
        p.cCellMode = dlg.m_cCellMode;
    }
    return result;
}

} // namespace lad
