// The opener of the block-table dialog.
#include "lad/dialogs/blocktable/BlockTableOpener.h"

#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/program/ElementKinds.h"

#include "common/HexDigits.h"

namespace lad {

namespace {

bool IsCoilKind(int nKind) {
    const ElementKind* kind = FindElementKind(nKind);
    return kind != nullptr && kind->cCoilKey != 0 && kind->pszLetters != nullptr;
}

} // namespace

BlockTablePreset PresetBlockTable(const CLadProgram& program, int nPos, int nTool, int nModelCode) {
    BlockTablePreset p;
    if (nPos < 0 || nPos + kCellBytes > kCellPlaneBytes)
        nPos = 0;
    const char* cell = program.m_cells + nPos;
    const int kind = ElementKindFromCell(cell);
    p.nOrigKind = kind > 0 ? kind : kKindBlankCoil;
    p.cCellLetter = (BYTE)cell[1];
    const int hi = HexDigitValue(cell[2]), lo = HexDigitValue(cell[3]);
    p.nOrigNumber = hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
    p.nLine = program.m_nLineBytes > 0 ? nPos / program.m_nLineBytes : 0;
    if (nTool > 0 && IsCoilKind(nTool)) {
        const ElementKind* k = FindElementKind(nTool);
        if (k->nModelBit != 0 && (nModelCode & k->nModelBit) == 0) {
            p.bRun = false;
            return p;
        }
        p.nKind = nTool;
        p.cCellMode = 7;
        p.nNumber = 1;
        return p;
    }
    p.nKind = p.nOrigKind;
    p.cCellMode = (BYTE)cell[0];
    p.nNumber = p.nOrigNumber;
    // A number outside the kind's list (a damaged file) opens on element 01; the cell counts as changed.
    if (const ElementKind* k = FindElementKind(p.nKind); k != nullptr && p.nKind != kKindBlankCoil) {
        const bool basicShort = program.m_bBasicModel != 0 && (p.nKind == kKindM || p.nKind == kKindT ||
                                                               p.nKind == kKindC || p.nKind == kKindR ||
                                                               p.nKind == kKindG || p.nKind == kKindH);
        const int count = basicShort ? 15 : k->nEntryCount;
        if (p.nNumber < 1 || p.nNumber > count)
            p.nNumber = 1;
    }
    return p;
}

bool WriteCoilCell(CLadProgram& program, int nPos, int nKind, int nNumber, int cMode) {
    if (nKind == kKindBlankCoil || !IsCoilKind(nKind) || nPos < 0 || nPos + kCellBytes > kCellPlaneBytes)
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
