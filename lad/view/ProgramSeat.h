// SEAM (until lad/program lands in main): the part of the ladder program value and of the .cli file that the
// shell uses, under the names lad/program gives them (CLadProgram, CliDocFields, OpenCliFile, SaveCliFile,
// CliReadMessage). When lad/program is merged, this header includes "lad/program/CliFile.h" instead and the
// stand-in below goes. The stand-in keeps the whole grid, its line flags and comments, the flags and the
// settings a project needs for the shell; its file is the header, the document's fields and those members,
// written through the safe save and read into a fresh value that is adopted only when read to its end.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CFileException;

namespace lad {

inline constexpr char kLadProgramHeader[] = "QUARNLAD Ver26";
inline constexpr int kHeaderBytes = 14;
inline constexpr int kCellPlaneBytes = 5000;
inline constexpr int kDisplayRows = 800;
inline constexpr int kCellBytes = 4;
inline constexpr int kNarrowLineBytes = 16;
inline constexpr int kWideLineBytes = 24;
inline constexpr int kNarrowGridLines = 300;
inline constexpr int kShortGridLines = 200;
inline constexpr int kNoLine = -1;
inline constexpr int kCommentsPerRow = 4;
inline constexpr int kCommentSlotBytes = 52;
inline constexpr int kSysSettings = 7;

class CLadProgram {
public:
    CLadProgram();
    bool operator==(const CLadProgram&) const = default;

    // 24-byte lines and 200 grid lines with wide lines; 16-byte lines and 300 (200 on a basic model) else.
    void SetGridGeometry();
    // The program line a display row shows, or kNoLine for a comment row or a row outside the grid.
    int LineOfRow(int nRow) const;
    int CellsPerLine() const { return m_nLineBytes / kCellBytes; }
    // Blank cells (spaces; the connector byte of each contact cell of the first 300 four-cell lines 0).
    void BlankGrid();
    // The default entries of the parameter tables (the stand-in keeps no tables).
    void InitBlockTables() {}

    char m_header[kHeaderBytes];
    int m_nPassword = 0;
    int m_sysSettings[kSysSettings] = {0, 1, 0, 0, 0, 1, 0};
    int m_bBasicModel = 0;
    int m_bWideLines = 0;
    int m_nLineBytes = kNarrowLineBytes;
    int m_nGridLines = kNarrowGridLines;
    int m_nLineCount = kNarrowGridLines;
    char m_cells[kCellPlaneBytes];
    char m_links[kCellPlaneBytes] = {};
    BYTE m_lineFlags[kDisplayRows] = {};
    char m_comments[kDisplayRows][kCommentsPerRow][kCommentSlotBytes] = {};
};

struct CliDocFields {
    int nStationId = 1;
    int nModelCode = 8;
    bool operator==(const CliDocFields&) const = default;
};

enum class CliReadStatus { Ok, CannotOpen, Damaged, TooManyRows, BadPassword };

struct CliReadResult {
    CliReadStatus status = CliReadStatus::Ok;
    bool bDstRepaired = false;
    bool Ok() const { return status == CliReadStatus::Ok; }
};

CString CliReadMessage(CliReadStatus status);
BOOL SaveCliFile(LPCTSTR lpszPath, CLadProgram& program, const CliDocFields& doc, CFileException* pError = nullptr);
CliReadResult OpenCliFile(LPCTSTR lpszPath, CLadProgram& program, CliDocFields& doc);

} // namespace lad
