// The ladder program as a value: everything a .cli project file holds apart from the document's station number
// and model code. The two cell planes of the grid with their line flags and line comments, the parameter
// tables of every element kind, the HMI screens, the user glyphs, the project information, the operand
// comments, the timed stimuli and the relay settings a project keeps, and the grid geometry that follows the
// wide and basic flags. It needs no window: the view owns one and hands it to its parts; the project file reads
// into a fresh one and the view takes it over only when the file was read to its end. A copy is deep (every
// member is a value) and two programs compare equal when every member is the same.
#pragma once

#include "lad/program/ElemNote.h"
#include "lad/program/ElementKinds.h"

#include "common/app/StimulusRecord.h"

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <span>
#include <vector>

namespace lad {

// The header of a program made outside the application: 14 characters, the last two the format version. The
// application's view gives its program the resource library's header text (string 61458) instead, and that
// is what every save writes and every open keeps.
inline constexpr char kLadProgramHeader[] = "QUARNLAD Ver26";
inline constexpr int kHeaderBytes = 14;
inline constexpr int kCurrentCliVersion = 26;

// The grid.
inline constexpr int kCellPlaneBytes = 5000;
inline constexpr int kDisplayRows = 800;
// The HMI text screens: H01-H1F, records 1-31 of the program; a blank LCD cell is glyph 279 of the library.
inline constexpr int kHmiScreens = 31;
inline constexpr int kHmiGlyphBlank = 279;
inline constexpr int kCellBytes = 4;
inline constexpr int kNarrowLineBytes = 16; // three contacts and the coil
inline constexpr int kWideLineBytes = 24;   // five contacts and the coil
inline constexpr int kNarrowGridLines = 300;
inline constexpr int kShortGridLines = 200; // wide lines, or a basic model
// A row that shows no program line (a comment row, or a row past the grid).
inline constexpr int kNoLine = -1;

// Line comments and project information: zero-terminated texts in fixed slots.
inline constexpr int kCommentsPerRow = 4;
inline constexpr int kCommentSlotBytes = 52;
inline constexpr int kProjInfoTexts = 8;
inline constexpr int kProjInfoSlotBytes = 51;
inline constexpr int kProjInfoCapacity[kProjInfoTexts] = {27, 21, 25, 11, 11, 51, 51, 51};

// Screens, glyphs, settings.
inline constexpr int kHmiPages = 32; // screens 1-31; 0 is not used
inline constexpr int kHmiPageBytes = 70;
inline constexpr int kHmiRows = 4;
inline constexpr int kHmiRowBytes = 16;
// The number a screen record's hex character stands for (a field's block number, its format): '0'-'9' give
// 0-9, 'A'-'Z' their code less 55, anything else 0.
constexpr int HmiHexValue(BYTE c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 55;
    return 0;
}
inline constexpr int kUserGlyphs = 60;
inline constexpr int kGlyphBytes = 32;
inline constexpr int kSysSettings = 7;
inline constexpr int kSwmSettings = 6;
inline constexpr int kDstValues = 5;
inline constexpr int kStoredDrValues = 40; // data registers 201-240
inline constexpr int kFirstStoredRegister = 201;
// Registers of the project's own with a meaning of the relay's: the four analog output modes (208-211), their
// raw values (212-215) and the panel's menu entries mask (216).
inline constexpr int kRegAqModeFirst = 208;
inline constexpr int kRegAqRawFirst = 212;
inline constexpr int kRegPanelMenuMask = 216;

// Parameter table sizes in bytes (entries from byte 1, see TableBytes).
inline constexpr int kSmallTableBytes = 400; // T, C, G, R, H, L, A, P, MX
inline constexpr int kAsMdTableBytes = 800;
inline constexpr int kArTableBytes = 600;
inline constexpr int kPiTableBytes = 500;
inline constexpr int kShiftTableBytes = 20;
inline constexpr int kDrTableBytes = 2500;
inline constexpr int kMuTableBytes = 200;
// The analog output table has a leading byte of its own: entry n (1-4) is bytes 10(n-1) to 10(n-1)+9, its
// byte 0 the entry number with bit 7 set; the file keeps bytes 1-40.
inline constexpr int kAqTableBytes = 41;
// The extra byte of counter n (1-31) is byte kCounterExtraBase + n of the counter table.
inline constexpr int kCounterExtraBase = 349;

// One timed simulation stimulus: the record both editors share (common/app/StimulusRecord.h).
using ::StimulusRecord;

// The model codes whose comparators default to references 5 and 6 (8-11 and 24-27).
bool IsCodeOfSixPlusModel(int code);

// The panel language as a project file gives it back: a language below 1 is read as 1.
inline int KeptPanelLanguage(int nLanguage) {
    return nLanguage < 1 ? 1 : nLanguage;
}

class CLadProgram {
public:
    CLadProgram();
    CLadProgram(const CLadProgram&) = default;
    CLadProgram& operator=(const CLadProgram&) = default;
    CLadProgram(CLadProgram&&) = default;
    CLadProgram& operator=(CLadProgram&&) = default;
    bool operator==(const CLadProgram&) const = default;

    // ---- grid

    // Line stride and grid lines from the flags: wide lines give 24-byte lines and 200 grid lines; otherwise
    // 16-byte lines and 300 grid lines, 200 on a basic model.
    void SetGridGeometry();
    // The program line a display row shows (the row less the comment rows above it), or kNoLine for a
    // comment row, a row outside 0-799, or a row past the grid's last line.
    int LineOfRow(int nRow) const;
    // Rows whose line flag is 1 (comment rows).
    int CommentRowCount() const;
    // Byte offset of cell c (0-based) of program line n in the cell planes.
    int CellOffset(int nLine, int nCell) const { return nLine * m_nLineBytes + nCell * kCellBytes; }
    // Cells of one line: 4, or 6 with wide lines.
    int CellsPerLine() const { return m_nLineBytes / kCellBytes; }
    // The cell planes as a new program has them: blank cells (spaces; the connector byte of each contact
    // cell of the first 300 four-cell lines is 0), no links.
    void BlankGrid();

    // ---- texts

    // Comment k (0-3) of a display row; an empty text outside the rows.
    CString Comment(int nRow, int k) const;
    // Sets comment k of a display row, cut to 51 characters; nothing outside the rows.
    void SetComment(int nRow, int k, const CString& text);
    CString ProjInfo(int i) const;
    // Sets project text i (0-7), cut to its slot's capacity less one.
    void SetProjInfo(int i, const CString& text);

    // Data register values are signed (-32768 to 32767) rather than unsigned (0 to 65535): the relay setting the
    // system settings dialog, the panel's set-up page 3 and a Read store. Every reader of the range asks here.
    bool SignedValues() const { return m_swmSettings[5] != 0; }

    // ---- tables

    // The bytes of a parameter table. Entry n (from 1) of a table of s-byte entries is bytes 1 + s(n-1) to
    // s·n, its byte 0 the number with bit 7 set (the analog output table: kAqTableBytes).
    std::span<BYTE> TableBytes(LadTable table);
    std::span<const BYTE> TableBytes(LadTable table) const;
    // Writes the default entries of the parameter tables (the comparators' defaults depend on the project's
    // model code, the document's: 0 for a program of no model yet).
    void InitBlockTables(int nModelCode = 0);

    // ---- undo

    // Takes from another program the parts the ladder editor's undo ring keeps: the row count, both cell
    // planes, the line flags, the line comments, the tables of the timers, counters, comparators, clock
    // switches, HMI blocks, data links and PWM blocks, and the HMI screens. Everything else stays as it is:
    // the other blocks' tables, the analog settings, the operand comments, the user glyphs, the project
    // texts, the password, the relay settings, the stimuli and the grid geometry.
    void RestoreUndoParts(const CLadProgram& from);

    // ---- members

    // Header and the bytes kept with it.
    char m_header[kHeaderBytes];
    // [0] the model byte as last written or read, [2] the password flag, [3] a spare byte carried from load to
    // save unchanged. [1] is not used: the model code is the document's (the file's model byte goes there).
    BYTE m_modelByte[4] = {};
    int m_nPassword = 0; // four hex digits (the relay's password), 0 none
    int m_nProgramNo = 0;
    int m_sysSettings[kSysSettings] = {0, 1, 0, 0, 0, 1, 0};
    int m_nSysSetting8 = 0;
    // The "SWM" settings frame's values; [5] is the relay's choice of signed data registers.
    int m_swmSettings[kSwmSettings] = {0, 3, 0, 0, 0, 0};
    int m_nPanelLanguage = 1; // a project file gives a language below 1 back as 1 (KeptPanelLanguage)
    int m_nPanelLanguage2 = 0;
    int m_nDstMode = 0; // 0 off, 1 rule 1, 2 rule 2, 3 the user rule
    int m_dstRule1[kDstValues] = {3, 0, 1, 10, 0};
    int m_dstRule2[kDstValues] = {3, 2, 2, 11, 1};
    int m_dstRuleUser[kDstValues] = {1, 1, 1, 1, 1};
    int m_bBasicModel = 0; // no N, MU, DR, AS, MD, PI, MX, AR, SHIFT and no wide lines
    int m_bWideLines = 0;  // six cells a line

    // Grid geometry (follows the flags: SetGridGeometry) and the rows in use.
    int m_nLineBytes = kNarrowLineBytes;
    int m_nGridLines = kNarrowGridLines;
    int m_nLineCount = kNarrowGridLines; // display rows in use: grid lines plus comment rows

    // The ladder.
    char m_cells[kCellPlaneBytes];
    char m_links[kCellPlaneBytes] = {};
    BYTE m_lineFlags[kDisplayRows] = {}; // 1: comment row
    char m_comments[kDisplayRows][kCommentsPerRow][kCommentSlotBytes] = {};

    // Parameter tables.
    BYTE m_tblT[kSmallTableBytes] = {};
    BYTE m_tblC[kSmallTableBytes] = {};
    BYTE m_tblG[kSmallTableBytes] = {};
    BYTE m_tblR[kSmallTableBytes] = {};
    BYTE m_tblH[kSmallTableBytes] = {};
    BYTE m_tblL[kSmallTableBytes] = {};
    BYTE m_tblA[kSmallTableBytes] = {};
    BYTE m_tblP[kSmallTableBytes] = {};
    BYTE m_tblAS[kAsMdTableBytes] = {};
    BYTE m_tblMD[kAsMdTableBytes] = {};
    BYTE m_tblMX[kSmallTableBytes] = {};
    BYTE m_tblAR[kArTableBytes] = {};
    BYTE m_tblPI[kPiTableBytes] = {};
    BYTE m_tblShift[kShiftTableBytes] = {};
    BYTE m_tblDR[kDrTableBytes] = {};
    BYTE m_tblAQ[kAqTableBytes] = {};
    BYTE m_tblMU[kMuTableBytes] = {};

    // Screens, glyphs, texts, comments, stimuli.
    BYTE m_hmiPages[kHmiPages][kHmiPageBytes] = {};
    BYTE m_tbl60x32[kUserGlyphs][kGlyphBytes] = {};
    char m_projInfo[kProjInfoTexts][kProjInfoSlotBytes] = {};
    CElemNote m_notes;
    std::vector<StimulusRecord> m_timedStimuli;
    // The values of data registers 201-240 a project keeps (the first word of their run-time records): the
    // one home of what the analog outputs dialog, the panel's menu entries mask and a Read set, and of what a
    // Write sends and a run starts from.
    int m_drStoredValues[kStoredDrValues] = {};
    // Register nRegister (201-240) as the project keeps it; 0 for any other number.
    int StoredRegister(int nRegister) const {
        const int i = nRegister - kFirstStoredRegister;
        return i >= 0 && i < kStoredDrValues ? m_drStoredValues[i] : 0;
    }
    // Whether analog output n (1-4) is a current output: its mode (register 207 + n, as Edit > Analog
    // Outputs, a Read or a monitored relay set it) is 1 or 3; every other mode is a voltage output.
    bool IsCurrentOutput(int n) const {
        const int m = n >= 1 && n <= 4 ? StoredRegister(kRegAqModeFirst + n - 1) : 0;
        return m == 1 || m == 3;
    }
    // Sets register nRegister (201-240); any other number is ignored.
    void SetStoredRegister(int nRegister, int nValue) {
        const int i = nRegister - kFirstStoredRegister;
        if (i >= 0 && i < kStoredDrValues)
            m_drStoredValues[i] = nValue;
    }
};

} // namespace lad
