// The .cli project file of QuarnLAD: one writer (always the current layout) and two loaders (the current layout
// of versions above 22, with its version-gated blocks and optional tail, and the old layout of versions 22 and
// below, converted by ConvertOldProgram), all driven by one layout table per layout. A file is read into a
// fresh program and fresh document fields, which replace the caller's only when the whole file was read and
// checked; on any refusal the caller's program and fields stay equal by value. Saving goes through the
// platform's safe save (CMirrorFile), so the old file stays whole until the new one is complete.
#pragma once

#include "lad/program/LadProgram.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/String.h"

#include <span>

namespace lad {

// What the document keeps of a project besides the program.
struct CliDocFields {
    int nStationId = 1;
    int nModelCode = 8; // model code byte (bit 7 clear)
    bool operator==(const CliDocFields&) const = default;
};

enum class CliReadStatus {
    Ok,
    CannotOpen,  // the file cannot be opened for reading
    Damaged,     // it ends inside a block, or a count or length in it cannot be right
    TooManyRows, // grid lines plus comment rows exceed the 800 display rows
    BadPassword, // the password flag is set but the password is not four hex digits
    BadStation,  // the station number is not 0-99
};

struct CliReadResult {
    CliReadStatus status = CliReadStatus::Ok;
    int nVersion = 0;         // the file's version digits
    bool bOldLayout = false;  // read by the old layout's loader and converted
    bool bDstRepaired = false; // the daylight-saving block was inconsistent and became the user rule
    bool Ok() const { return status == CliReadStatus::Ok; }
};

// The message the document shows for a refused file (empty for Ok).
CString CliReadMessage(CliReadStatus status);
// The message of a repaired daylight-saving block (the document shows it and opens the relay clock dialog at
// the next paint).
inline constexpr char kDstDataErrorText[] = "RTC daylight saving data error !! Check !!";

// The version of a header: 10 × (byte 12 − '0') + (byte 13 − '0'), on the raw bytes.
int CliVersion(const char* header);

// The newest format version this reader knows. Versions 27 and 28 keep the layout of 26: what later writers
// added is the optional tail, which every version above 22 reads when it is there.
inline constexpr int kNewestCliVersion = 28;
// Whether 14 header bytes are a project header of a version this reader knows: twelve printable characters,
// whatever words a writer chose ("QUARNLAD Ver26", "ZephLAD Ver:28", "LAD PROJECT 26"), and the version's two
// decimal digits, 00 to kNewestCliVersion. The reader refuses a file that does not begin so as not a project;
// the layout's own checks (the blocks the file must hold, counts and lengths within the bytes left, the
// password's digits, the station number, the rows) refuse the rest.
bool IsLadProjectHeader(const char* header);

// The blocks of both layouts, in file order.
enum class CliBlock {
    Header,
    ModelByte,
    PasswordFlag,
    Password,
    Spare,
    ProgramNo,
    Settings,
    Grid,
    LineFlags,
    EntryTables,
    TableAS,
    TableMD,
    TableMX,
    TableAR,
    TablePI,
    Pwm1,
    Pwm2,
    TableDR,
    TableAQ,
    Shift,
    Hmi,
    Notes,
    LineComments,
    ProjInfo,
    Glyphs,
    Stimuli,
    DrValues,
    TableMU,
    Languages,
    StationSwm,
    Basic,
    Wide,
    Dst,
    Setting8,
    // old layout only
    OldSettings13,
    OldGrid,
    OldEntryTables,
    OldHmi,
    OldNames,
    OldSettings654,
    OldSettings20Z,
    OldGlyphs,
};

struct CliLayoutRow {
    CliBlock block;
    const char* pszName;
    int nBytes;      // fixed size, or -1 for a block of variable size
    int nMinVersion; // read only from files of this version on (0: always)
    bool bOptional;  // read only when the file still holds bytes at its start
};
std::span<const CliLayoutRow> CurrentCliLayout();
std::span<const CliLayoutRow> OldCliLayout();

// The operand names of the old layout (counted texts of capacity 13 in 13-byte slots), kept between its
// loader and ConvertOldProgram: 12 I, 12 X, 8 Q, 12 Y, 15 M, 15 T, 15 C, 15 R, 15 G, 15 H, 1 P and 8 L slots in
// this order, and the four Z names.
inline constexpr int kOldNameSlots = 143;
inline constexpr int kOldZNames = 4;
inline constexpr int kOldNameSlotBytes = 13;
struct COldOperandNames {
    char names[kOldNameSlots][kOldNameSlotBytes] = {};
    char zNames[kOldZNames][kOldNameSlotBytes] = {};
};

// Writes the whole file in the current layout. Sets the model bytes kept with the header from the model code
// and normalises the password flag (set when there is a password, clear when there is none), as the file
// holds them. Throws the archive's exception on a write error.
void WriteCliProject(CArchive& ar, CLadProgram& program, const CliDocFields& doc);
// Reads a whole file into a fresh program and fresh document fields; when it was read and checked, they
// replace program and doc. The header program held before (the program's own) stays, whatever the file's, so
// the next save writes the current version in the current layout.
CliReadResult ReadCliProject(CArchive& ar, CLadProgram& program, CliDocFields& doc);
// Turns the old layout held in a program (the first 200 lines as 12-byte lines of 3-byte cells, raw operand
// characters in the tables, 12-character HMI rows) and the old operand names into the current layout and
// operand comments. The old-firmware Read uses it too.
void ConvertOldProgram(CLadProgram& program, const COldOperandNames& names);

// The file on disk: saved through the safe save (the old file is replaced only when the new one is whole);
// FALSE with the cause in *pError when it cannot be written.
BOOL SaveCliFile(LPCTSTR lpszPath, CLadProgram& program, const CliDocFields& doc, CFileException* pError = nullptr);
CliReadResult OpenCliFile(LPCTSTR lpszPath, CLadProgram& program, CliDocFields& doc);

} // namespace lad
