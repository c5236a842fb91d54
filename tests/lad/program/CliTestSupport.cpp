/*
 * Round-trips a program through an in-memory MFC archive, and builds .cli bytes by hand so tests
 * can compare them with the writer's output or feed altered files to the reader. AssembleCurrent
 * appends each block through a ByteWriter and records in the returned offsets map where each named
 * block begins. WithTimerComments uses the "notes" offset to cut out the empty comment block and
 * splice in a hand-built one; WithOneTimerCommentGroup only generates its entries.
 * EveryTableProgram fills every byte range that AssembleCurrent stores, so a round trip that drops
 * or shifts a block shows up as a difference.
 */
#include "CliTestSupport.h"

#include <cstdio>
#include <cstring>
#include <vector>

using namespace lad;

namespace ladtest {

std::string WriteToBytes(CLadProgram& program, const CliDocFields& doc) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    WriteCliProject(ar, program, doc);
    // Closing the archive flushes what it has buffered into the memory file; reading the buffer
    // before this could miss the tail.
    ar.Close();
    return std::string((const char*)file.GetBufferPtr(), (size_t)file.GetLength());
}

CliReadResult ReadFromBytes(const std::string& bytes, CLadProgram& program, CliDocFields& doc) {
    // The memory file is attached to a writable copy that lives until the read returns, so the
    // caller's string is never used as the file's buffer.
    std::vector<BYTE> copy(bytes.begin(), bytes.end());
    CMemFile file(copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    return ReadCliProject(ar, program, doc);
}

namespace {

// Stops at the first NUL or at cap bytes, so a slot filled to the cap with no terminator still
// gives cap characters, e.g. the 51-character comment.
std::string SlotText(const char* slot, size_t cap) {
    return std::string(slot, strnlen(slot, cap));
}

// Both bounds are inclusive: from 1 to 620 writes 620 bytes starting at index 1.
void Range(ByteWriter& w, const BYTE* table, int from, int to) {
    w.Raw(table + from, (size_t)(to - from + 1));
}

} // namespace

AssembledFile AssembleCurrent(const CLadProgram& p, const CliDocFields& doc, int nVersion) {
    AssembledFile f;
    ByteWriter w;
    auto mark = [&](const char* name) { f.offsets[name] = w.Size(); };
    char header[15];
    // snprintf needs 15 bytes with the NUL, but only the 14 characters are written, e.g. "QUARNLAD
    // Ver26".
    std::snprintf(header, sizeof header, "QUARNLAD Ver%02d", nVersion);
    w.Raw(header, 14);
    mark("model byte");
    // The model code is stored offset by 0x80 and masked to one byte: code 5 gives 0x85.
    w.U8((doc.nModelCode + 0x80) & 0xFF);
    mark("password flag");
    w.U8(p.m_nPassword != 0 ? 1 : 0);
    mark("password");
    char pw[8];
    // The password goes out as four upper-case hex digits, each with the high bit set: 0x1A2F
    // gives 0xB1 0xC1 0xB2 0xC6.
    std::snprintf(pw, sizeof pw, "%04X", (unsigned)p.m_nPassword);
    for (int i = 0; i < 4; ++i)
        w.U8(pw[i] | 0x80);
    mark("spare");
    w.U8(p.m_modelByte[3]);
    mark("program number");
    char no[8];
    std::snprintf(no, sizeof no, "%03d", p.m_nProgramNo);
    w.Raw(no, 3);
    mark("settings");
    // The seven system settings are stored in this fixed order, low byte only, not in index order.
    for (int i : {1, 3, 6, 5, 4, 2, 0})
        w.U8(p.m_sysSettings[i] & 0xFF);
    mark("grid");
    // Cell and link bytes alternate per cell, 9600 bytes for the 4800 cells.
    for (int i = 0; i < 4800; ++i) {
        w.U8((unsigned char)p.m_cells[i]);
        w.U8((unsigned char)p.m_links[i]);
    }
    mark("line flags");
    w.Raw(p.m_lineFlags, 800);
    mark("entry tables");
    // Tables are interleaved per entry, 71 bytes each: ten bytes each of T and C, the counter's
    // extra byte at 349+n, then G, R, H, L and A. Entry 31 covers bytes 301-310 and extra byte
    // 380, the ranges EveryTableProgram fills.
    for (int n = 1; n <= 31; ++n) {
        const int b = 1 + 10 * (n - 1);
        w.Raw(p.m_tblT + b, 10);
        w.Raw(p.m_tblC + b, 10);
        w.U8(p.m_tblC[349 + n]);
        w.Raw(p.m_tblG + b, 10);
        w.Raw(p.m_tblR + b, 10);
        w.Raw(p.m_tblH + b, 10);
        w.Raw(p.m_tblL + b, 10);
        w.Raw(p.m_tblA + b, 10);
    }
    mark("AS table");
    Range(w, p.m_tblAS, 1, 620);
    mark("MD table");
    Range(w, p.m_tblMD, 1, 620);
    mark("MX table");
    Range(w, p.m_tblMX, 1, 300);
    mark("AR table");
    Range(w, p.m_tblAR, 1, 450);
    mark("PI table");
    Range(w, p.m_tblPI, 1, 450);
    mark("PWM group 1");
    Range(w, p.m_tblP, 1, 56);
    if (nVersion > 23) {
        mark("PWM group 2");
        Range(w, p.m_tblP, 101, 156);
    }
    mark("DR table");
    Range(w, p.m_tblDR, 1, 2400);
    mark("AQ table");
    Range(w, p.m_tblAQ, 1, 40);
    if (nVersion > 24) {
        mark("SHIFT");
        Range(w, p.m_tblShift, 1, 10);
    }
    mark("HMI");
    for (int s = 1; s <= 31; ++s)
        w.Raw(p.m_hmiPages[s], 64);
    mark("notes");
    // The comment block is a group count, then per group its entry count and key, then each
    // entry's number, length and raw text.
    w.Dw((int)p.m_notes.m_groups.size());
    for (const CElemNoteGroup& g : p.m_notes.m_groups) {
        w.Dw((int)g.m_entries.size());
        w.Dw(g.m_nKey);
        for (const NoteEntry& e : g.m_entries) {
            w.Dw(e.number);
            w.Dw(e.text.GetLength());
            w.Raw(e.text.GetString(), (size_t)e.text.GetLength());
        }
    }
    mark("line comments");
    for (int r = 0; r < 800; ++r)
        for (int k = 0; k < 4; ++k)
            w.Text(SlotText(p.m_comments[r][k], 51));
    mark("project information");
    // Each project text is capped one byte below its slot's capacity.
    for (int i = 0; i < 8; ++i)
        w.Text(SlotText(p.m_projInfo[i], (size_t)kProjInfoCapacity[i] - 1));
    mark("glyphs");
    w.Raw(p.m_tbl60x32, 1920);
    mark("stimuli");
    w.Dw((int)p.m_timedStimuli.size());
    for (const StimulusRecord& r : p.m_timedStimuli) {
        // Each stimulus is eight DWORDs followed by three archive strings.
        for (int v : {r.m_bUseB, r.m_nInput, r.m_nInputLevel, r.m_nOutputA, r.m_nOutputB, r.m_nEdgeA, r.m_nEdgeB,
                      r.m_nDelayMs})
            w.Dw(v);
        for (const CString* s : {&r.m_strInput, &r.m_strOutputA, &r.m_strOutputB})
            w.ArString(std::string(s->GetString(), (size_t)s->GetLength()));
    }
    if (nVersion > 25) {
        mark("DR values");
        for (int v : p.m_drStoredValues)
            w.Dw(v);
    }
    mark("MU table");
    Range(w, p.m_tblMU, 1, 150);
    mark("languages");
    w.Dw(p.m_nPanelLanguage);
    w.Dw(p.m_nPanelLanguage2);
    mark("station");
    w.Dw(doc.nStationId);
    w.Dw(p.m_swmSettings[5]);
    w.Dw(p.m_swmSettings[0]);
    w.Dw(p.m_swmSettings[1]);
    mark("basic");
    w.Dw(p.m_bBasicModel);
    mark("wide");
    w.Dw(p.m_bWideLines);
    mark("daylight saving");
    w.Dw(p.m_nDstMode);
    // Mode 1 takes rule 1 and mode 2 rule 2; any other mode takes the user rule, except that mode
    // 0 writes five zeros.
    const int* rule = p.m_nDstMode == 1 ? p.m_dstRule1 : p.m_nDstMode == 2 ? p.m_dstRule2 : p.m_dstRuleUser;
    for (int i = 0; i < 5; ++i)
        w.Dw(p.m_nDstMode == 0 ? 0 : rule[i]);
    mark("setting 8");
    w.Dw(p.m_nSysSetting8);
    mark("end");
    f.bytes = std::move(w.s);
    return f;
}

// The empty program's comment block is only its 4-byte group count of 0. Those four bytes at the
// "notes" offset are replaced with one group keyed as timers, and everything after is kept byte
// for byte.
std::string WithTimerComments(const std::vector<std::pair<int, std::string>>& entries, const CliDocFields& doc) {
    const AssembledFile f = AssembleCurrent(CLadProgram(), doc);
    const size_t at = f.offsets.at("notes");
    ByteWriter block;
    block.Dw(1);
    block.Dw((int)entries.size()), block.Dw(kNoteT);
    for (const auto& [number, text] : entries) {
        block.Dw(number), block.Dw((int)text.size());
        block.s += text;
    }
    // The assembled program has no comments: its block is the group count 0 alone.
    return f.bytes.substr(0, at) + block.s + f.bytes.substr(at + 4);
}

std::string WithOneTimerCommentGroup(int nEntries, int nFirst, const CliDocFields& doc) {
    std::vector<std::pair<int, std::string>> entries;
    entries.reserve((size_t)nEntries);
    char text[16];
    for (int i = 0; i < nEntries; ++i) {
        const int number = nFirst - i;
        // The mask keeps negative numbers to five hex digits so the text fits the buffer: nFirst 1
        // with 3 entries gives 1, 0, -1 and the texts "c1", "c0", "cFFFFF".
        std::snprintf(text, sizeof text, "c%X", number & 0xFFFFF);
        entries.emplace_back(number, text);
    }
    return WithTimerComments(entries, doc);
}

CLadProgram EveryTableProgram() {
    CLadProgram p;
    p.m_nPassword = 0x1A2F;
    p.m_nProgramNo = 7;
    p.m_modelByte[3] = 0x5C;
    const int settings[7] = {1, 0, 2, -3, 4, 0, 6};
    std::memcpy(p.m_sysSettings, settings, sizeof settings);
    p.m_nSysSetting8 = 9;
    const int swm[6] = {11, 12, 0, 0, 0, 16}; // the file keeps entries 5, 0 and 1
    std::memcpy(p.m_swmSettings, swm, sizeof swm);
    p.m_nPanelLanguage = 3;
    p.m_nPanelLanguage2 = 2;
    p.m_nDstMode = 2;
    const int rule2[5] = {4, 1, 3, 9, 2};
    std::memcpy(p.m_dstRule2, rule2, sizeof rule2);
    // A ladder of a few lines, two comment rows and links.
    const char* line0 = "I01 X02 Z03 (Q01";
    std::memcpy(p.m_cells, line0, 16);
    const char* line1 = "i0A---- M3F 7T01";
    std::memcpy(p.m_cells + 16, line1, 16);
    p.m_links[3] = 3;
    p.m_links[4799] = 5;
    p.m_cells[4799] = 'k';
    p.m_lineFlags[2] = 1;
    p.m_lineFlags[5] = 1;
    p.m_nLineCount = 302;
    p.SetComment(2, 0, "first comment row");
    p.SetComment(2, 3, std::string(51, 'w').c_str());
    p.SetComment(5, 1, "x");
    // Every table: a pattern over every byte the file keeps.
    struct Stored {
        LadTable table;
        int from, to;
    } stored[] = {{LadTable::T, 1, 310},   {LadTable::C, 1, 310},    {LadTable::C, 350, 380}, {LadTable::G, 1, 310},
                  {LadTable::R, 1, 310},   {LadTable::H, 1, 310},    {LadTable::L, 1, 310},   {LadTable::A, 1, 310},
                  {LadTable::AS, 1, 620},  {LadTable::MD, 1, 620},   {LadTable::MX, 1, 300},  {LadTable::AR, 1, 450},
                  {LadTable::PI, 1, 450},  {LadTable::P, 1, 56},     {LadTable::P, 101, 156}, {LadTable::DR, 1, 2400},
                  {LadTable::AQ, 1, 40},   {LadTable::Shift, 1, 10}, {LadTable::MU, 1, 150}};
    for (const Stored& r : stored) {
        // Each stored byte gets (i*7 + enum value*13) & 0xFF: index 40 of a table whose enum value
        // is 1 gives 293 & 0xFF = 37.
        std::span<BYTE> bytes = p.TableBytes(r.table);
        for (int i = r.from; i <= r.to; ++i)
            bytes[(size_t)i] = (BYTE)((i * 7 + (int)r.table * 13) & 0xFF);
    }
    // Comparators 16-31 must not look like the entries the reader repairs.
    for (int n = 16; n <= 31; ++n)
        p.m_tblG[10 * (n - 1) + 7] = 0x11;
    // Pages start at 1, matching the writer's loop; page s byte i is the letter (s+i) mod 26 after
    // 'A', so page 1 begins with 'B'.
    for (int s = 1; s < kHmiPages; ++s)
        for (int i = 0; i < 64; ++i)
            p.m_hmiPages[s][i] = (BYTE)('A' + (s + i) % 26);
    for (int g = 0; g < lad::kUserGlyphs; ++g)
        for (int i = 0; i < lad::kGlyphBytes; ++i)
            p.m_tbl60x32[g][i] = (BYTE)(g * 3 + i);
    for (int i = 0; i < 8; ++i)
        p.SetProjInfo(i, std::string((size_t)kProjInfoCapacity[i] - 1, (char)('a' + i)).c_str());
    // Slot 0 is emptied after the fill so that an empty project text is covered along with the
    // full ones.
    p.SetProjInfo(0, "");
    p.m_notes.SetNote("T0A", "the tenth timer");
    p.m_notes.SetNote("I01", "start button");
    p.m_notes.SetNote("AS03", "sum");
    p.m_notes.SetNote("DR1F", std::string(300, 'd').c_str());
    StimulusRecord r;
    r.m_bUseB = 1;
    r.m_nInput = 2;
    r.m_nInputLevel = 1;
    r.m_nOutputA = 3;
    r.m_nOutputB = 4;
    r.m_nEdgeA = 1;
    r.m_nEdgeB = 0;
    r.m_nDelayMs = 1500;
    r.m_strInput = "";
    // The lengths pick each archive-string prefix: 0, 254 and 300 take one byte or 0xFF and a
    // WORD; 70000 takes the DWORD form; 255 is the first WORD length.
    r.m_strOutputA = std::string(300, 'a').c_str();
    r.m_strOutputB = std::string(70000, 'b').c_str();
    p.m_timedStimuli.push_back(r);
    r.m_strInput = "I03";
    r.m_strOutputA = std::string(254, 'c').c_str();
    r.m_strOutputB = std::string(255, 'e').c_str();
    p.m_timedStimuli.push_back(r);
    // Values start at -7, so a negative stored value is covered too.
    for (int i = 0; i < kStoredDrValues; ++i)
        p.m_drStoredValues[i] = i * 1000 - 7;
    return p;
}

} // namespace ladtest
