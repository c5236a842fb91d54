// The .cli project file. Both layouts are tables of blocks (CurrentCliLayout, OldCliLayout); one function per
// block (XferBlock) writes it or reads it, so the writer and the loaders cannot drift apart. Rules of the file:
// little-endian DWORDs, no gaps, no checksum; counted texts are a signed length byte and the characters, read
// up to the slot's capacity and kept to capacity − 1 characters (the slot stays zero-terminated); stimulus
// strings are archive strings. The reader checks every count against the bytes left before it reads for it.
#include "lad/program/CliFile.h"

#include "lad/program/ArchiveReads.h"

#include "common/HexDigits.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace lad {

namespace {

// ---------------------------------------------------------------------------------------------------------------
// The layouts

constexpr int kVar = -1;

// Both layouts begin with the same header and password bytes.
constexpr std::array<CliLayoutRow, 6> kHeadRows = {{
    {CliBlock::Header, "header", kHeaderBytes, 0, false},
    {CliBlock::ModelByte, "model byte", 1, 0, false},
    {CliBlock::PasswordFlag, "password flag", 1, 0, false},
    {CliBlock::Password, "password", 4, 0, false},
    {CliBlock::Spare, "spare byte", 1, 0, false},
    {CliBlock::ProgramNo, "program number", 3, 0, false},
}};

template <size_t N> constexpr std::array<CliLayoutRow, 6 + N> AfterHead(const std::array<CliLayoutRow, N>& rest) {
    std::array<CliLayoutRow, 6 + N> rows{};
    for (size_t i = 0; i < 6; ++i)
        rows[i] = kHeadRows[i];
    for (size_t i = 0; i < N; ++i)
        rows[6 + i] = rest[i];
    return rows;
}

constexpr auto kCurrentLayout = AfterHead(std::array<CliLayoutRow, 28>{{
    {CliBlock::Settings, "system settings", 7, 0, false},
    {CliBlock::Grid, "grid", 9600, 0, false},
    {CliBlock::LineFlags, "line flags", 800, 0, false},
    {CliBlock::EntryTables, "entry tables", 2201, 0, false},
    {CliBlock::TableAS, "AS table", 620, 0, false},
    {CliBlock::TableMD, "MD table", 620, 0, false},
    {CliBlock::TableMX, "MX table", 300, 0, false},
    {CliBlock::TableAR, "AR table", 450, 0, false},
    {CliBlock::TablePI, "PI table", 450, 0, false},
    {CliBlock::Pwm1, "PWM group 1", 56, 0, false},
    {CliBlock::Pwm2, "PWM group 2", 56, 24, false},
    {CliBlock::TableDR, "DR table", 2400, 0, false},
    {CliBlock::TableAQ, "analog output table", 40, 0, false},
    {CliBlock::Shift, "SHIFT block", 10, 25, false},
    {CliBlock::Hmi, "HMI screens", 1984, 0, false},
    {CliBlock::Notes, "operand comments", kVar, 0, false},
    {CliBlock::LineComments, "line comments", kVar, 0, false},
    {CliBlock::ProjInfo, "project information", kVar, 0, false},
    {CliBlock::Glyphs, "user glyphs", 1920, 0, false},
    {CliBlock::Stimuli, "timed stimuli", kVar, 0, false},
    {CliBlock::DrValues, "data register values", 160, 26, false},
    {CliBlock::TableMU, "MU table", 150, 0, true},
    {CliBlock::Languages, "display languages", 8, 0, true},
    {CliBlock::StationSwm, "station and settings", 16, 0, true},
    {CliBlock::Basic, "basic model flag", 4, 0, true},
    {CliBlock::Wide, "wide lines flag", 4, 0, true},
    {CliBlock::Dst, "daylight saving", 24, 0, true},
    {CliBlock::Setting8, "eighth setting", 4, 0, true},
}});

constexpr auto kOldLayout = AfterHead(std::array<CliLayoutRow, 13>{{
    {CliBlock::OldSettings13, "system settings 1 and 3", 2, 0, false},
    {CliBlock::OldGrid, "grid", 4802, 0, false},
    {CliBlock::LineFlags, "line flags", 800, 0, false},
    {CliBlock::OldEntryTables, "entry tables", 1050, 0, false},
    {CliBlock::Pwm1, "PWM group 1", 56, 0, false},
    {CliBlock::OldHmi, "HMI screens", 720, 0, false},
    {CliBlock::OldNames, "operand names", kVar, 0, false},
    {CliBlock::LineComments, "line comments", kVar, 0, false},
    {CliBlock::ProjInfo, "project information", kVar, 0, false},
    {CliBlock::OldSettings654, "system settings 6, 5 and 4", 3, 0, true},
    {CliBlock::OldSettings20Z, "system settings 2 and 0, Z names", kVar, 0, true},
    {CliBlock::OldGlyphs, "user glyphs", 1280, 0, true},
    {CliBlock::Stimuli, "timed stimuli", kVar, 0, true},
}});

// The system settings in the order the file keeps them.
constexpr int kSettingOrder[kSysSettings] = {1, 3, 6, 5, 4, 2, 0};

constexpr int kStoredGridCells = 4800;
constexpr int kOldGridCells = 2401;
constexpr int kOldLines = 200;
constexpr int kOldLineBytes = 12;
constexpr int kOldCellBytes = 3;
constexpr int kOldHmiScreens = 15;
constexpr int kOldHmiRowBytes = 12;
constexpr int kOldTableEntries = 15;
constexpr int kEntryTables = 31;
constexpr int kHmiRepairScreens = 15;
constexpr int kOldNameCapacity = 13;
constexpr BYTE kHmiValueField = 0xF2;

// Old operand name families, in file order, with their note keys.
struct OldNameFamily {
    int nSlots;
    int nNoteKey;
};
constexpr OldNameFamily kOldNameFamilies[] = {{12, kNoteI}, {12, kNoteX}, {8, kNoteQ},  {12, kNoteY},
                                              {15, kNoteM}, {15, kNoteT}, {15, kNoteC}, {15, kNoteR},
                                              {15, kNoteG}, {15, kNoteH}, {1, kNoteP},  {8, kNoteL}};

// Why a file was refused, when it is not plain damage; carried out of the archive's exception.
struct CliRefusal {
    CliReadStatus status = CliReadStatus::Damaged;
};

[[noreturn]] void Refuse(CliRefusal& refusal, CliReadStatus status) {
    refusal.status = status;
    AfxThrowArchiveException(CArchiveException::badIndex);
}

// ---------------------------------------------------------------------------------------------------------------
// Limits of the words of the file's tail (docs/lad-program.md, "Limits of a project file")

// Every frame to the relay carries the station as two decimal digits, and the program never keeps another
// number: a station outside 0-99 is damage, and such a file is refused.
constexpr int kMaxStationId = 99;

bool StationInRange(int nStation) {
    return nStation >= 0 && nStation <= kMaxStationId;
}

// The wide-lines word is a flag: the grid geometry reads any nonzero word as six-cell lines. The program
// keeps it as 0 or 1, so the painters, the panel and the relay frames that compute with it see a flag,
// whatever word the file held.
int WideLinesFlag(int nWord) {
    return nWord != 0 ? 1 : 0;
}

// The byte a converted operand character becomes: its hex value, 0xFF for any other character.
BYTE HexOrFF(BYTE c) {
    const int v = HexDigitValue((char)c);
    return v < 0 ? (BYTE)0xFF : (BYTE)v;
}

bool IsSixPlusModel(int code) {
    return (code >= 8 && code <= 11) || (code >= 24 && code <= 27);
}

// One direction over the fields of a block: storing writes them, loading reads them.
struct CliIo {
    CArchive& ar;
    bool store;

    void Bytes(void* p, int n) {
        if (store)
            ar.Write(p, (UINT)n);
        else
            ReadExactly(ar, p, (UINT)n);
    }
    void Byte(BYTE& b) {
        if (store)
            ar << b;
        else
            ar >> b;
    }
    void Dword(int& v) {
        if (store)
            ar << v;
        else
            ar >> v;
    }
    void String(CString& s) {
        if (store)
            ar << s;
        else
            ar >> s;
    }
    // A counted text in a zero-terminated slot of nCapacity bytes.
    void Text(char* slot, int nCapacity) {
        if (store) {
            const int n = (int)strnlen(slot, (size_t)nCapacity - 1);
            ar << (BYTE)n;
            ar.Write(slot, (UINT)n);
            return;
        }
        BYTE by;
        ar >> by;
        std::memset(slot, 0, (size_t)nCapacity);
        const int nLength = (signed char)by;
        if (nLength <= 0)
            return;
        char buffer[128];
        const int nRead = std::min(nLength, nCapacity);
        ReadExactly(ar, buffer, (UINT)nRead);
        const int nKeep = (int)strnlen(buffer, (size_t)std::min(nRead, nCapacity - 1));
        std::memcpy(slot, buffer, (size_t)nKeep);
    }
};

// Everything one save or load works on.
struct CliContext {
    CLadProgram& prog;
    CliDocFields& doc;
    int nVersion = kCurrentCliVersion;
    BYTE settingBytes[kSysSettings] = {}; // file order
    COldOperandNames oldNames;
    CliReadResult result;
    CliRefusal refusal;
};

// Bytes from..to (inclusive) of a table.
void TableRange(CliIo& io, BYTE* table, int from, int to) {
    io.Bytes(table + from, to - from + 1);
}

void TableEntry(CliIo& io, BYTE* table, int n) {
    TableRange(io, table, 1 + 10 * (n - 1), 10 * n);
}

// Screens 1-15: a value field of a timer at the start of a row ends at byte 4.
void RepairHmiRows(CLadProgram& p) {
    for (int s = 1; s <= kHmiRepairScreens; ++s)
        for (int r = 0; r < kHmiRows; ++r) {
            BYTE* row = p.m_hmiPages[s] + r * kHmiRowBytes;
            if (row[0] == kHmiValueField && row[1] == 'T')
                row[5] = ' ';
        }
}

// Comparators 16-31 of older files name their inputs 0xFF where the source byte says 0xA3.
void RepairComparator(BYTE* e, int nModelCode) {
    const bool bSixPlus = IsSixPlusModel(nModelCode);
    if (e[7] == 0xA3 && e[5] == 0xFF)
        e[5] = bSixPlus ? 5 : 1;
    if (e[8] == 0xA3 && e[6] == 0xFF)
        e[6] = bSixPlus ? 6 : 2;
}

void XferPassword(CliIo& io, CliContext& c) {
    CLadProgram& p = c.prog;
    char digits[4];
    if (io.store) {
        char text[8];
        std::snprintf(text, sizeof text, "%04X", (unsigned)p.m_nPassword & 0xFFFFu);
        for (int i = 0; i < 4; ++i)
            digits[i] = (char)(text[i] | 0x80);
        io.Bytes(digits, 4);
        return;
    }
    io.Bytes(digits, 4);
    if (p.m_modelByte[2] == 0)
        return;
    int nValue = 0;
    for (char d : digits) {
        const int v = HexDigitValue((char)(d & 0x7F));
        if (v < 0)
            Refuse(c.refusal, CliReadStatus::BadPassword);
        nValue = nValue * 16 + v;
    }
    p.m_nPassword = nValue;
}

void XferProgramNo(CliIo& io, CliContext& c) {
    char digits[4] = {};
    if (io.store) {
        char text[16];
        std::snprintf(text, sizeof text, "%03d", c.prog.m_nProgramNo);
        std::memcpy(digits, text, 3);
        io.Bytes(digits, 3);
        return;
    }
    io.Bytes(digits, 3);
    char* end = nullptr;
    const long n = std::strtol(digits, &end, 10);
    if (end != digits)
        c.prog.m_nProgramNo = (int)n;
}

void XferSettings(CliIo& io, CliContext& c, int from, int count) {
    if (io.store)
        for (int i = from; i < from + count; ++i)
            c.settingBytes[i] = (BYTE)c.prog.m_sysSettings[kSettingOrder[i]];
    io.Bytes(c.settingBytes + from, count);
}

// Sign-extends the setting bytes into the settings.
void TakeSettings(CliContext& c) {
    for (int i = 0; i < kSysSettings; ++i)
        c.prog.m_sysSettings[kSettingOrder[i]] = (signed char)c.settingBytes[i];
}

void XferGrid(CliIo& io, CLadProgram& p, int nCells) {
    std::vector<char> pairs((size_t)nCells * 2);
    if (io.store)
        for (int i = 0; i < nCells; ++i) {
            pairs[(size_t)i * 2] = p.m_cells[i];
            pairs[(size_t)i * 2 + 1] = p.m_links[i];
        }
    io.Bytes(pairs.data(), nCells * 2);
    if (!io.store)
        for (int i = 0; i < nCells; ++i) {
            p.m_cells[i] = pairs[(size_t)i * 2];
            p.m_links[i] = pairs[(size_t)i * 2 + 1];
        }
}

void XferEntryTables(CliIo& io, CliContext& c) {
    CLadProgram& p = c.prog;
    for (int n = 1; n <= kEntryTables; ++n) {
        TableEntry(io, p.m_tblT, n);
        TableEntry(io, p.m_tblC, n);
        io.Byte(p.m_tblC[kCounterExtraBase + n]);
        BYTE* g = p.m_tblG + 10 * (n - 1);
        TableRange(io, g, 1, 8);
        if (!io.store && n >= 16)
            RepairComparator(g, c.doc.nModelCode);
        TableRange(io, g, 9, 10);
        TableEntry(io, p.m_tblR, n);
        TableEntry(io, p.m_tblH, n);
        TableEntry(io, p.m_tblL, n);
        TableEntry(io, p.m_tblA, n);
    }
}

void XferStimuli(CliIo& io, CliContext& c) {
    std::vector<StimulusRecord>& list = c.prog.m_timedStimuli;
    int n = (int)list.size();
    io.Dword(n);
    if (!io.store && !CountFits(io.ar, n, kMinStimulusBytes))
        Refuse(c.refusal, CliReadStatus::Damaged);
    for (int i = 0; i < n; ++i) {
        StimulusRecord r = io.store ? list[(size_t)i] : StimulusRecord{};
        for (int* v : {&r.m_bUseB, &r.m_nInput, &r.m_nInputLevel, &r.m_nOutputA, &r.m_nOutputB, &r.m_nEdgeA,
                       &r.m_nEdgeB, &r.m_nDelayMs})
            io.Dword(*v);
        io.String(r.m_strInput);
        io.String(r.m_strOutputA);
        io.String(r.m_strOutputB);
        if (!io.store)
            list.push_back(r);
    }
}

void XferDst(CliIo& io, CliContext& c) {
    CLadProgram& p = c.prog;
    io.Dword(p.m_nDstMode);
    int values[kDstValues] = {};
    int* rule = p.m_nDstMode == 1 ? p.m_dstRule1 : p.m_nDstMode == 2 ? p.m_dstRule2 : p.m_dstRuleUser;
    if (io.store && p.m_nDstMode != 0)
        std::copy(rule, rule + kDstValues, values);
    for (int& v : values)
        io.Dword(v);
    if (io.store)
        return;
    if (p.m_nDstMode >= 1 && p.m_nDstMode <= 3) {
        std::copy(values, values + kDstValues, rule);
        return;
    }
    if (std::all_of(values, values + kDstValues, [](int v) { return v == 0; })) {
        p.m_nDstMode = 0;
        return;
    }
    p.m_nDstMode = 3;
    std::copy(values, values + kDstValues, p.m_dstRuleUser);
    c.result.bDstRepaired = true;
}

void XferOldEntryTables(CliIo& io, CLadProgram& p) {
    for (int n = 1; n <= kOldTableEntries; ++n)
        for (BYTE* t : {p.m_tblT, p.m_tblC, p.m_tblG, p.m_tblR, p.m_tblH, p.m_tblL, p.m_tblA})
            TableEntry(io, t, n);
}

void XferOldHmi(CliIo& io, CLadProgram& p) {
    for (int s = 1; s <= kOldHmiScreens; ++s)
        for (int r = 0; r < kHmiRows; ++r) {
            BYTE* row = p.m_hmiPages[s] + r * kHmiRowBytes;
            io.Bytes(row, kOldHmiRowBytes);
            std::replace(row, row + kOldHmiRowBytes, (BYTE)0, (BYTE)' ');
        }
}

// One block of either layout, in either direction.
void XferBlock(CliIo& io, CliBlock block, CliContext& c) {
    CLadProgram& p = c.prog;
    switch (block) {
        case CliBlock::Header:
            io.Bytes(p.m_header, kHeaderBytes);
            break;
        case CliBlock::ModelByte:
            if (io.store)
                p.m_modelByte[0] = (BYTE)(c.doc.nModelCode + 0x80);
            io.Byte(p.m_modelByte[0]);
            if (!io.store)
                c.doc.nModelCode = p.m_modelByte[0] & 0x7F;
            break;
        case CliBlock::PasswordFlag:
            if (io.store) {
                if (p.m_nPassword > 0 && p.m_modelByte[2] == 0)
                    p.m_modelByte[2] = 1;
                else if (p.m_nPassword == 0)
                    p.m_modelByte[2] = 0;
            }
            io.Byte(p.m_modelByte[2]);
            break;
        case CliBlock::Password:
            XferPassword(io, c);
            break;
        case CliBlock::Spare:
            io.Byte(p.m_modelByte[3]);
            break;
        case CliBlock::ProgramNo:
            XferProgramNo(io, c);
            break;
        case CliBlock::Settings:
            XferSettings(io, c, 0, kSysSettings);
            if (!io.store)
                TakeSettings(c);
            break;
        case CliBlock::Grid:
            XferGrid(io, p, kStoredGridCells);
            break;
        case CliBlock::LineFlags:
            io.Bytes(p.m_lineFlags, kDisplayRows);
            break;
        case CliBlock::EntryTables:
            XferEntryTables(io, c);
            break;
        case CliBlock::TableAS:
            TableRange(io, p.m_tblAS, 1, 620);
            break;
        case CliBlock::TableMD:
            TableRange(io, p.m_tblMD, 1, 620);
            break;
        case CliBlock::TableMX:
            TableRange(io, p.m_tblMX, 1, 300);
            break;
        case CliBlock::TableAR:
            TableRange(io, p.m_tblAR, 1, 450);
            break;
        case CliBlock::TablePI:
            TableRange(io, p.m_tblPI, 1, 450);
            break;
        case CliBlock::Pwm1:
            TableRange(io, p.m_tblP, 1, 56);
            break;
        case CliBlock::Pwm2:
            TableRange(io, p.m_tblP, 101, 156);
            break;
        case CliBlock::TableDR:
            TableRange(io, p.m_tblDR, 1, 2400);
            break;
        case CliBlock::TableAQ:
            TableRange(io, p.m_tblAQ, 1, 40);
            break;
        case CliBlock::Shift:
            TableRange(io, p.m_tblShift, 1, 10);
            break;
        case CliBlock::Hmi:
            for (int s = 1; s < kHmiPages; ++s)
                io.Bytes(p.m_hmiPages[s], kHmiRows * kHmiRowBytes);
            if (!io.store)
                RepairHmiRows(p);
            break;
        case CliBlock::Notes:
            if (io.store)
                p.m_notes.Store(io.ar);
            else
                p.m_notes.Load(io.ar);
            break;
        case CliBlock::LineComments:
            for (auto& row : p.m_comments)
                for (char* slot : row)
                    io.Text(slot, kCommentSlotBytes);
            break;
        case CliBlock::ProjInfo:
            for (int i = 0; i < kProjInfoTexts; ++i)
                io.Text(p.m_projInfo[i], kProjInfoCapacity[i]);
            break;
        case CliBlock::Glyphs:
            io.Bytes(p.m_tbl60x32, kUserGlyphs * kGlyphBytes);
            break;
        case CliBlock::Stimuli:
            XferStimuli(io, c);
            break;
        case CliBlock::DrValues:
            for (int& v : p.m_drStoredValues)
                io.Dword(v);
            break;
        case CliBlock::TableMU:
            TableRange(io, p.m_tblMU, 1, 150);
            break;
        case CliBlock::Languages:
            io.Dword(p.m_nPanelLanguage);
            io.Dword(p.m_nPanelLanguage2);
            // Saving writes the program's language as it is; reading gives one below 1 back as 1.
            if (!io.store)
                p.m_nPanelLanguage = KeptPanelLanguage(p.m_nPanelLanguage);
            break;
        case CliBlock::StationSwm:
            io.Dword(c.doc.nStationId);
            if (!io.store && !StationInRange(c.doc.nStationId))
                Refuse(c.refusal, CliReadStatus::BadStation);
            io.Dword(p.m_swmSettings[5]);
            io.Dword(p.m_swmSettings[0]);
            io.Dword(p.m_swmSettings[1]);
            break;
        case CliBlock::Basic:
            io.Dword(p.m_bBasicModel);
            break;
        case CliBlock::Wide:
            io.Dword(p.m_bWideLines);
            if (!io.store)
                p.m_bWideLines = WideLinesFlag(p.m_bWideLines);
            break;
        case CliBlock::Dst:
            XferDst(io, c);
            break;
        case CliBlock::Setting8:
            io.Dword(p.m_nSysSetting8);
            break;
        case CliBlock::OldSettings13:
            XferSettings(io, c, 0, 2);
            break;
        case CliBlock::OldGrid:
            XferGrid(io, p, kOldGridCells);
            break;
        case CliBlock::OldEntryTables:
            XferOldEntryTables(io, p);
            break;
        case CliBlock::OldHmi:
            XferOldHmi(io, p);
            break;
        case CliBlock::OldNames:
            for (char* slot : c.oldNames.names)
                io.Text(slot, kOldNameCapacity);
            break;
        case CliBlock::OldSettings654:
            XferSettings(io, c, 2, 3);
            break;
        case CliBlock::OldSettings20Z:
            XferSettings(io, c, 5, 2);
            for (char* slot : c.oldNames.zNames)
                io.Text(slot, kOldNameCapacity);
            break;
        case CliBlock::OldGlyphs:
            io.Bytes(p.m_tbl60x32, 40 * kGlyphBytes);
            break;
    }
}

// Reads the rows of a layout after the header.
void LoadRows(CArchive& ar, CliContext& c, std::span<const CliLayoutRow> rows) {
    CliIo io{ar, false};
    for (const CliLayoutRow& row : rows) {
        if (row.block == CliBlock::Header || c.nVersion < row.nMinVersion)
            continue;
        if (row.bOptional && ar.GetBytesLeft() == 0)
            continue;
        XferBlock(io, row.block, c);
    }
}

// The rows in use: the grid's lines and the comment rows, at most the 800 display rows.
void CountRows(CliContext& c) {
    CLadProgram& p = c.prog;
    p.m_nLineCount = p.m_nGridLines + p.CommentRowCount();
    if (p.m_nLineCount > kDisplayRows)
        Refuse(c.refusal, CliReadStatus::TooManyRows);
}

void LoadWhole(CArchive& ar, CliContext& c) {
    CliIo io{ar, false};
    XferBlock(io, CliBlock::Header, c);
    // Random bytes, a text or another program's file named .cli would read as a project of garbage, which
    // the user could then save over the file: only a project header of a known version is read on.
    if (!IsLadProjectHeader(c.prog.m_header))
        Refuse(c.refusal, CliReadStatus::Damaged);
    c.nVersion = CliVersion(c.prog.m_header);
    c.result.nVersion = c.nVersion;
    if (c.nVersion > 22) {
        LoadRows(ar, c, kCurrentLayout);
        c.prog.SetGridGeometry();
    } else {
        c.result.bOldLayout = true;
        LoadRows(ar, c, kOldLayout);
        TakeSettings(c);
        ConvertOldProgram(c.prog, c.oldNames);
        // The current layout's loader repairs these rows; a converted program gets the same repair, so that
        // saving it and opening the saved file gives the same program.
        RepairHmiRows(c.prog);
    }
    CountRows(c);
}

// ---------------------------------------------------------------------------------------------------------------
// Conversion of the old layout

char OldFill(char x) {
    if ((x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z'))
        return '0';
    return x == '-' ? '-' : ' ';
}

void ConvertOldGrid(CLadProgram& p) {
    const int nOld = kOldLines * kOldLineBytes;
    std::vector<char> cells(p.m_cells, p.m_cells + nOld);
    std::vector<char> links(p.m_links, p.m_links + nOld);
    for (int line = 0; line < kOldLines; ++line)
        for (int cell = 0; cell < 4; ++cell) {
            const char* o = cells.data() + line * kOldLineBytes + cell * kOldCellBytes;
            const char* l = links.data() + line * kOldLineBytes + cell * kOldCellBytes;
            char* n = p.m_cells + line * kNarrowLineBytes + cell * kCellBytes;
            char* nl = p.m_links + line * kNarrowLineBytes + cell * kCellBytes;
            if (cell < 3) {
                const char a = o[0], b = o[1], d = o[2];
                n[0] = a;
                n[1] = OldFill(a);
                n[2] = b;
                n[3] = d;
            } else {
                const char a = o[0], b = o[1], d = o[2];
                n[0] = a;
                n[1] = b;
                n[2] = OldFill(b);
                n[3] = d;
            }
            nl[0] = l[0];
            nl[1] = l[1];
            nl[2] = l[2];
            nl[3] = 0;
        }
}

bool IsUnsetOperand(BYTE b) {
    return b == ' ' || b == 'o';
}

void ConvertOldTables(CLadProgram& p) {
    for (int n = 1; n <= kOldTableEntries; ++n) {
        BYTE* t = p.m_tblT + 10 * (n - 1);
        if (!IsUnsetOperand(t[6]))
            t[6] = HexOrFF(t[6]);
        BYTE* cnt = p.m_tblC + 10 * (n - 1);
        if ((cnt[2] >> 4) != 8)
            for (int k : {6, 8})
                if (!IsUnsetOperand(cnt[k]))
                    cnt[k] = HexOrFF(cnt[k]);
        BYTE* g = p.m_tblG + 10 * (n - 1);
        for (int k : {7, 8})
            switch (g[k]) {
                case 'A':
                    g[k] = 0xF3;
                    break;
                case 'V':
                    g[k] = 0xF2;
                    break;
                case 'T':
                    g[k] = 0xF4;
                    break;
                case 'C':
                    g[k] = 0xF5;
                    break;
                default:
                    break;
            }
        g[5] = HexOrFF(g[5]);
        g[6] = HexOrFF(g[6]);
        BYTE* l = p.m_tblL + 10 * (n - 1);
        l[4] = HexOrFF(l[4]);
    }
    p.m_tblP[2] = (BYTE)(p.m_tblP[2] + 0x10);
    for (int k : {51, 53, 55})
        p.m_tblP[k + 1] = p.m_tblP[k] != 'L' ? HexOrFF(p.m_tblP[k + 1]) : (BYTE)'o';
}

// Moves bytes from..11 of a row one place right and puts '0' at from. A field marker that an earlier widening
// moved to byte 11 widens at byte 13 or 12: its range is empty and nothing moves (the '0' still lands inside
// the 16-byte row).
void WidenRowAt(BYTE* row, int from) {
    if (from < kOldHmiRowBytes)
        std::memmove(row + from + 1, row + from, (size_t)(kOldHmiRowBytes - from));
    row[from] = '0';
}

// A field at byte 11 writes up to byte 15 ('#' of an analog field): the row holds it.
static_assert(kOldHmiRowBytes + 4 <= kHmiRowBytes);

void ConvertOldHmi(CLadProgram& p) {
    for (int s = 1; s <= kOldHmiScreens; ++s)
        for (int r = 0; r < kHmiRows; ++r) {
            BYTE* row = p.m_hmiPages[s] + r * kHmiRowBytes;
            if (row[0] == 0xF0 || row[0] == 0xF1) {
                WidenRowAt(row, 2);
                continue;
            }
            for (int c = 0; c < kOldHmiRowBytes; ++c) {
                if (row[c] != kHmiValueField)
                    continue;
                switch (row[c + 1]) {
                    case 'T':
                    case 'C':
                        row[c + 3] = row[c + 2];
                        row[c + 2] = '0';
                        break;
                    case 'A':
                        WidenRowAt(row, c + 2);
                        row[c + 4] = '#';
                        break;
                    case 'I':
                    case 'M':
                    case 'X':
                    case 'Z':
                        WidenRowAt(row, c + 2);
                        break;
                    default:
                        break;
                }
            }
        }
}

void NameToNote(CElemNote& notes, int nKey, int k, const char* slot) {
    const CString text(slot, (int)strnlen(slot, kOldNameCapacity - 1));
    if (text.IsEmpty())
        return;
    CElemNoteGroup* g = notes.FindGroup(nKey);
    if (g == nullptr)
        g = notes.AddGroup(nKey);
    g->SetNote(k, text);
}

void ConvertOldNames(CLadProgram& p, const COldOperandNames& names) {
    int slot = 0;
    for (const OldNameFamily& f : kOldNameFamilies)
        for (int k = 0; k < f.nSlots; ++k)
            NameToNote(p.m_notes, f.nNoteKey, k, names.names[slot++]);
    for (int k = 0; k < kOldZNames; ++k)
        NameToNote(p.m_notes, kNoteZ, k, names.zNames[k]);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

std::span<const CliLayoutRow> CurrentCliLayout() {
    return kCurrentLayout;
}

std::span<const CliLayoutRow> OldCliLayout() {
    return kOldLayout;
}

int CliVersion(const char* header) {
    return 10 * (header[12] - '0') + (header[13] - '0');
}

bool IsLadProjectHeader(const char* header) {
    const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    if (!digit(header[12]) || !digit(header[13]) || CliVersion(header) > kNewestCliVersion)
        return false;
    // The words are each writer's own: any printable text.
    return std::all_of(header, header + 12, [](char ch) { return ch >= 0x20 && ch <= 0x7E; });
}

CString CliReadMessage(CliReadStatus status) {
    switch (status) {
        case CliReadStatus::Ok:
            break;
        case CliReadStatus::CannotOpen:
            return "The project file cannot be opened.";
        case CliReadStatus::Damaged:
            return "This file is damaged or is not a LAD project file.\nIt was not opened.";
        case CliReadStatus::TooManyRows:
            return "This project file holds more than 800 ladder and comment lines: it is damaged.\nIt was not "
                   "opened.";
        case CliReadStatus::BadStation:
            return "The station number kept in this project file is not 0-99: the file is damaged.\n"
                   "It was not opened.";
        case CliReadStatus::BadPassword:
            return "The password kept in this project file is not four hexadecimal digits: the file is "
                   "damaged.\nIt was not opened.";
    }
    return CString();
}

void WriteCliProject(CArchive& ar, CLadProgram& program, const CliDocFields& doc) {
    CliDocFields fields = doc;
    CliContext c{program, fields};
    CliIo io{ar, true};
    for (const CliLayoutRow& row : kCurrentLayout)
        XferBlock(io, row.block, c);
}

CliReadResult ReadCliProject(CArchive& ar, CLadProgram& program, CliDocFields& doc) {
    CLadProgram fresh;
    CliDocFields freshDoc;
    CliContext c{fresh, freshDoc};
    try {
        LoadWhole(ar, c);
    } catch (CException* e) {
        e->Delete();
        return CliReadResult{c.refusal.status, c.nVersion};
    } catch (const std::bad_alloc&) {
        return CliReadResult{CliReadStatus::Damaged, c.nVersion};
    } catch (const std::length_error&) {
        return CliReadResult{CliReadStatus::Damaged, c.nVersion};
    }
    // Whatever layout and version the file had, the program read holds the program's own header (the one
    // the caller's program holds), so the next save writes the current version in the current layout.
    std::memcpy(fresh.m_header, program.m_header, kHeaderBytes);
    program = std::move(fresh);
    doc = freshDoc;
    return c.result;
}

void ConvertOldProgram(CLadProgram& program, const COldOperandNames& names) {
    ConvertOldGrid(program);
    ConvertOldTables(program);
    ConvertOldHmi(program);
    ConvertOldNames(program, names);
}

BOOL SaveCliFile(LPCTSTR lpszPath, CLadProgram& program, const CliDocFields& doc, CFileException* pError) {
    CMirrorFile file;
    if (!file.Open(lpszPath, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, pError))
        return FALSE;
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        WriteCliProject(ar, program, doc);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        file.Abort();
        // The cause as the write gave it, with its system error (a full disk and a file-size limit share a
        // cause but not their text) and the file's name.
        if (pError != nullptr) {
            if (auto* fe = dynamic_cast<CFileException*>(e)) {
                pError->m_cause = fe->m_cause;
                pError->m_lOsError = fe->m_lOsError;
                pError->m_strFileName = fe->m_strFileName;
            } else {
                pError->m_cause = CFileException::genericException;
                pError->m_strFileName = lpszPath;
            }
        }
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

CliReadResult OpenCliFile(LPCTSTR lpszPath, CLadProgram& program, CliDocFields& doc) {
    CMirrorFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return CliReadResult{CliReadStatus::CannotOpen};
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    const CliReadResult result = ReadCliProject(ar, program, doc);
    ar.Abort();
    file.Abort();
    return result;
}

} // namespace lad
