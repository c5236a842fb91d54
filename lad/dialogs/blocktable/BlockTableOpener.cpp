// The opener of the block-table dialog.
#include "lad/dialogs/blocktable/BlockTableOpener.h"

#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/program/ElementKinds.h"

namespace lad {

bool WriteCoilCell(CLadProgram& program, int nPos, int nKind, int nNumber, int cMode) {
    if (nKind == kKindBlankCoil || !IsCoilElementKind(nKind) || nPos < 0 || nPos + kCellBytes > kCellPlaneBytes)
        return false;
    const ElementKind* k = FindElementKind(nKind);
    char* cell = program.m_cells + nPos;
    static constexpr char kHex[] = "0123456789ABCDEF";
    const CString letters = k->pszLetters;
    if (letters.GetLength() >= 2 && nKind != kKindShift) {
        cell[0] = letters[0];
        cell[1] = letters[1];
    } else {
        cell[0] = (char)cMode;
        cell[1] = k->cCoilKey;
    }
    if (nKind == kKindShift) {
        cell[2] = '0';
        cell[3] = '1';
    } else {
        cell[2] = kHex[(nNumber >> 4) & 0x0F];
        cell[3] = kHex[nNumber & 0x0F];
    }
    return true;
}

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
    if (result == IDOK) {
        p.nKind = dlg.m_nKind;
        p.nNumber = dlg.m_nNumber;
        p.cCellMode = dlg.m_cCellMode;
    }
    return result;
}

INT_PTR OpenBlockTableDialog(CLadProgram& program, IBlockTableHost& host, int nPos, int nTool, CWnd* pParent) {
    BlockTablePreset p = PresetBlockTable(program, nPos, nTool, host.DocModelCode());
    if (!p.bRun)
        return IDCANCEL;
    const INT_PTR result = RunBlockTableDialog(program, host, p, pParent);
    if (result == IDOK)
        WriteCoilCell(program, nPos, p.nKind, p.nNumber, p.cCellMode);
    return result;
}

} // namespace lad
