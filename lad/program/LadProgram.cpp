// The ladder program's start values, grid geometry, row-to-line mapping, texts and default parameter tables.
#include "lad/program/LadProgram.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace lad {

namespace {

// Writes an entry: byte 0 the number with bit 7 set, then the bytes given from entry byte 1.
void SetEntry(BYTE* table, int nEntryBytes, int n, std::initializer_list<int> bytes) {
    BYTE* e = table + 1 + nEntryBytes * (n - 1);
    e[0] = (BYTE)(n | 0x80);
    int k = 1;
    for (int b : bytes)
        e[k++] = (BYTE)b;
}

void CopyText(char* slot, int nCapacity, const CString& text) {
    const int n = std::min(text.GetLength(), nCapacity - 1);
    std::memset(slot, 0, (size_t)nCapacity);
    std::memcpy(slot, text.GetString(), (size_t)n);
}

CString SlotText(const char* slot, int nCapacity) {
    return CString(slot, (int)strnlen(slot, (size_t)nCapacity));
}

} // namespace

bool IsCodeOfSixPlusModel(int code) {
    return (code >= 8 && code <= 11) || (code >= 24 && code <= 27);
}

CLadProgram::CLadProgram() {
    std::memcpy(m_header, kLadProgramHeader, kHeaderBytes);
    BlankGrid();
    for (int p = 1; p < kHmiPages; ++p)
        std::memset(m_hmiPages[p], ' ', kHmiRows * kHmiRowBytes);
    InitBlockTables();
}

void CLadProgram::SetGridGeometry() {
    m_nLineBytes = m_bWideLines ? kWideLineBytes : kNarrowLineBytes;
    m_nGridLines = m_bWideLines || m_bBasicModel ? kShortGridLines : kNarrowGridLines;
}

int CLadProgram::LineOfRow(int nRow) const {
    if (nRow < 0 || nRow >= kDisplayRows || m_lineFlags[nRow] == 1)
        return kNoLine;
    int nLine = nRow;
    for (int r = 0; r < nRow; ++r)
        if (m_lineFlags[r] == 1)
            --nLine;
    return nLine < m_nGridLines ? nLine : kNoLine;
}

int CLadProgram::CommentRowCount() const {
    return (int)std::count(std::begin(m_lineFlags), std::end(m_lineFlags), (BYTE)1);
}

void CLadProgram::BlankGrid() {
    std::memset(m_cells, ' ', sizeof m_cells);
    std::memset(m_links, 0, sizeof m_links);
    for (int line = 0; line < kNarrowGridLines; ++line)
        for (int cell = 0; cell < 3; ++cell)
            m_cells[line * kNarrowLineBytes + cell * kCellBytes + 3] = 0;
}

CString CLadProgram::Comment(int nRow, int k) const {
    if (nRow < 0 || nRow >= kDisplayRows || k < 0 || k >= kCommentsPerRow)
        return CString();
    return SlotText(m_comments[nRow][k], kCommentSlotBytes);
}

void CLadProgram::SetComment(int nRow, int k, const CString& text) {
    if (nRow >= 0 && nRow < kDisplayRows && k >= 0 && k < kCommentsPerRow)
        CopyText(m_comments[nRow][k], kCommentSlotBytes, text);
}

CString CLadProgram::ProjInfo(int i) const {
    if (i < 0 || i >= kProjInfoTexts)
        return CString();
    return SlotText(m_projInfo[i], kProjInfoCapacity[i]);
}

void CLadProgram::SetProjInfo(int i, const CString& text) {
    if (i >= 0 && i < kProjInfoTexts)
        CopyText(m_projInfo[i], kProjInfoCapacity[i], text);
}

std::span<const BYTE> CLadProgram::TableBytes(LadTable table) const {
    return const_cast<CLadProgram*>(this)->TableBytes(table);
}

std::span<BYTE> CLadProgram::TableBytes(LadTable table) {
    switch (table) {
        case LadTable::T:
            return m_tblT;
        case LadTable::C:
            return m_tblC;
        case LadTable::G:
            return m_tblG;
        case LadTable::R:
            return m_tblR;
        case LadTable::H:
            return m_tblH;
        case LadTable::L:
            return m_tblL;
        case LadTable::A:
            return m_tblA;
        case LadTable::P:
            return m_tblP;
        case LadTable::AS:
            return m_tblAS;
        case LadTable::MD:
            return m_tblMD;
        case LadTable::MX:
            return m_tblMX;
        case LadTable::AR:
            return m_tblAR;
        case LadTable::PI:
            return m_tblPI;
        case LadTable::Shift:
            return m_tblShift;
        case LadTable::DR:
            return m_tblDR;
        case LadTable::AQ:
            return m_tblAQ;
        case LadTable::MU:
            return m_tblMU;
        case LadTable::None:
            break;
    }
    return {};
}

void CLadProgram::InitBlockTables(int nModelCode) {
    std::memset(m_tblC, 0, sizeof m_tblC);
    const bool bSixPlus = IsCodeOfSixPlusModel(nModelCode);
    for (int n = 1; n <= 31; ++n) {
        SetEntry(m_tblT, 10, n, {0x11, 0, 0, 'L', 'o', 0, 0, 0, 0});
        SetEntry(m_tblC, 10, n, {0x10, 0, 0, 'L', 'o', 'L', 'o', 0, 0});
        SetEntry(m_tblG, 10, n, {0x12, 0, 0, bSixPlus ? 5 : 1, bSixPlus ? 6 : 2, 0xF3, 0xF3, 0, 0});
        SetEntry(m_tblR, 10, n, {0x10, 7, 7, 0, 0, 0, 0, 0, 0});
        SetEntry(m_tblH, 10, n, {0x20, 0, 0, 0, 0, 0, 0, 0, 0});
        SetEntry(m_tblL, 10, n, {0x11, 'I', 1, 1, 0, 0, 0, 0, 0});
        SetEntry(m_tblA, 10, n, {0, 0x10, 0, 0, 0, 0, 0, 0, 0});
        SetEntry(m_tblAS, 20, n, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        SetEntry(m_tblMD, 20, n, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0});
    }
    for (int n = 1; n <= 15; ++n) {
        SetEntry(m_tblMU, 10, n, {0x10, 0, 0, 1, 0x80, 1, 0, 0, 1});
        SetEntry(m_tblMX, 20, n, {0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'L', 'o', 'L', 'o'});
        SetEntry(m_tblAR, 30, n, {0x10, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0x10, 0, 1, 0, 0, 0, 0,
                                  'L', 'o', 'L', 'o', 0, 0});
        SetEntry(m_tblPI, 30, n, {0x10, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0});
    }
    for (int n = 1; n <= 2; ++n) {
        SetEntry(m_tblP, 100, n, {0x11});
        BYTE* p = m_tblP + 1 + 100 * (n - 1);
        for (int g = 0; g < 8; ++g) {
            BYTE* grp = p + 2 + 6 * g;
            const BYTE group[6] = {0, 0, 1, 0, 0, 0};
            std::memcpy(grp, group, sizeof group);
        }
        const char lo[] = "LoLoLo";
        std::memcpy(p + 50, lo, 6);
        p[56] = 1;
    }
    SetEntry(m_tblShift, 10, 1, {1, 'Q', 1, 'L', 'o'});
    for (int n = 1; n <= 240; ++n)
        SetEntry(m_tblDR, 10, n, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int n = 1; n <= 4; ++n) {
        BYTE* e = m_tblAQ + 10 * (n - 1);
        e[0] = (BYTE)(n | 0x80);
        std::fill(e + 1, e + 10, (BYTE)0);
    }
}

void CLadProgram::RestoreUndoParts(const CLadProgram& from) {
    m_nLineCount = from.m_nLineCount;
    std::memcpy(m_cells, from.m_cells, sizeof m_cells);
    std::memcpy(m_links, from.m_links, sizeof m_links);
    std::memcpy(m_lineFlags, from.m_lineFlags, sizeof m_lineFlags);
    std::memcpy(m_comments, from.m_comments, sizeof m_comments);
    for (LadTable t : {LadTable::T, LadTable::C, LadTable::G, LadTable::R, LadTable::H, LadTable::L, LadTable::P}) {
        const std::span<const BYTE> src = from.TableBytes(t);
        std::copy(src.begin(), src.end(), TableBytes(t).begin());
    }
    std::memcpy(m_hmiPages, from.m_hmiPages, sizeof m_hmiPages);
}

} // namespace lad
