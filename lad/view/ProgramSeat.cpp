// SEAM (until lad/program lands in main): the stand-in program value and project file of ProgramSeat.h.
#include "lad/view/ProgramSeat.h"

#include "platform/core/Exception.h"
#include "platform/core/File.h"
#include "platform/core/SafeFile.h"
#include "platform/os/AtomicFile.h"

#include <cstring>
#include <string>

namespace lad {

CLadProgram::CLadProgram() {
    std::memcpy(m_header, kLadProgramHeader, kHeaderBytes);
    BlankGrid();
}

void CLadProgram::SetGridGeometry() {
    m_nLineBytes = m_bWideLines ? kWideLineBytes : kNarrowLineBytes;
    m_nGridLines = (m_bWideLines || m_bBasicModel) ? kShortGridLines : kNarrowGridLines;
}

int CLadProgram::LineOfRow(int nRow) const {
    if (nRow < 0 || nRow >= kDisplayRows || m_lineFlags[nRow] == 1)
        return kNoLine;
    int nLine = 0;
    for (int r = 0; r < nRow; ++r)
        if (m_lineFlags[r] != 1)
            ++nLine;
    return nLine < m_nGridLines ? nLine : kNoLine;
}

void CLadProgram::BlankGrid() {
    std::memset(m_cells, ' ', sizeof m_cells);
    std::memset(m_links, 0, sizeof m_links);
    for (int line = 0; line < kNarrowGridLines; ++line)
        for (int cell = 0; cell < 3; ++cell)
            m_cells[line * kNarrowLineBytes + cell * kCellBytes + 3] = 0;
}

namespace {

// The stand-in's file: header, station, model code, flags, grid, line flags, comments.
constexpr size_t kFileBytes = kHeaderBytes + 5 * sizeof(int) + 2 * kCellPlaneBytes + kDisplayRows +
                              sizeof(CLadProgram::m_comments);

template <class T>
void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T>
void Take(const std::string& in, size_t& pos, T& v) {
    std::memcpy(&v, in.data() + pos, sizeof v);
    pos += sizeof v;
}

} // namespace

CString CliReadMessage(CliReadStatus status) {
    switch (status) {
        case CliReadStatus::Ok:
            return CString();
        case CliReadStatus::CannotOpen:
            return "The project file cannot be opened.";
        default:
            return "The project file is damaged and was not opened.";
    }
}

BOOL SaveCliFile(LPCTSTR lpszPath, CLadProgram& program, const CliDocFields& doc, CFileException* pError) {
    std::string out;
    out.append(program.m_header, kHeaderBytes);
    Put(out, doc.nStationId);
    Put(out, doc.nModelCode);
    Put(out, program.m_bWideLines);
    Put(out, program.m_bBasicModel);
    Put(out, program.m_nLineCount);
    out.append(program.m_cells, kCellPlaneBytes);
    out.append(program.m_links, kCellPlaneBytes);
    out.append(reinterpret_cast<const char*>(program.m_lineFlags), kDisplayRows);
    out.append(&program.m_comments[0][0][0], sizeof program.m_comments);
    if (platform::WriteFileAtomically(platform::NativePath(lpszPath).c_str(), out))
        return TRUE;
    if (pError)
        pError->m_cause = CFileException::genericException;
    return FALSE;
}

CliReadResult OpenCliFile(LPCTSTR lpszPath, CLadProgram& program, CliDocFields& doc) {
    CliReadResult result;
    std::string in;
    if (!platform::ReadRegularFile(platform::NativePath(lpszPath), 4 * kFileBytes, in)) {
        result.status = CliReadStatus::CannotOpen;
        return result;
    }
    if (in.size() != kFileBytes || in.compare(0, 8, kLadProgramHeader, 8) != 0) {
        result.status = CliReadStatus::Damaged;
        return result;
    }
    CLadProgram fresh;
    CliDocFields freshDoc;
    size_t pos = kHeaderBytes;
    Take(in, pos, freshDoc.nStationId);
    Take(in, pos, freshDoc.nModelCode);
    Take(in, pos, fresh.m_bWideLines);
    Take(in, pos, fresh.m_bBasicModel);
    Take(in, pos, fresh.m_nLineCount);
    std::memcpy(fresh.m_cells, in.data() + pos, kCellPlaneBytes);
    pos += kCellPlaneBytes;
    std::memcpy(fresh.m_links, in.data() + pos, kCellPlaneBytes);
    pos += kCellPlaneBytes;
    std::memcpy(fresh.m_lineFlags, in.data() + pos, kDisplayRows);
    pos += kDisplayRows;
    std::memcpy(&fresh.m_comments[0][0][0], in.data() + pos, sizeof fresh.m_comments);
    if ((fresh.m_bWideLines != 0 && fresh.m_bWideLines != 1) || fresh.m_nLineCount < 0 ||
        fresh.m_nLineCount > kDisplayRows) {
        result.status = CliReadStatus::Damaged;
        return result;
    }
    fresh.SetGridGeometry();
    program = fresh;
    doc = freshDoc;
    return result;
}

} // namespace lad
