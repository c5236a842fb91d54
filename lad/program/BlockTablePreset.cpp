// The block-table dialog's preset from a coil cell.
#include "lad/program/BlockTablePreset.h"

#include "common/HexDigits.h"

namespace lad {

bool IsCoilElementKind(int nKind) {
    const ElementKind* kind = FindElementKind(nKind);
    return kind != nullptr && kind->cCoilKey != 0 && kind->pszLetters != nullptr;
}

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
    if (nTool > 0 && IsCoilElementKind(nTool)) {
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
        const bool basicShort =
            program.m_bBasicModel != 0 && (p.nKind == kKindM || p.nKind == kKindT || p.nKind == kKindC ||
                                           p.nKind == kKindR || p.nKind == kKindG || p.nKind == kKindH);
        const int count = basicShort ? 15 : k->Elements();
        if (p.nNumber < 1 || p.nNumber > count)
            p.nNumber = 1;
    }
    return p;
}

} // namespace lad
