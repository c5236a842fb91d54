// The ladder program as the relay keeps it (firmware above 2.5), without any window: the request frames a Write
// sends (program lines four grid lines to a frame, one record a block table entry that differs from its
// default, the data register values, the analog outputs, the end record and the user glyphs) and the decoding
// of the replies a Read or a Compare gets back into the program's bytes.
//
// Each table record's layout is written once, as a list of fields (ImageLayout.cpp): the writer puts every
// field's characters, the decoder takes every field's bytes back, so the two cannot drift apart. The few
// records whose layout depends on a mode (counter, clock switch, PWM, MU) or that carry a whole page (HMI) have
// their own code beside the fields.
#pragma once

#include "lad/program/ElementKinds.h"
#include "lad/program/LadProgram.h"

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lad::image {

// One request frame as sent: the command number picks its request and reply lengths.
struct ImageFrame {
    int nCommand = 0;
    std::string bytes;
    // The table of a table record, and the entry's number in its group: a line frame's (from 1), a table
    // entry's (from 1), a glyph's (from 0); 0 for the frames of no numbered group.
    LadTable table = LadTable::None;
    int nEntry = 0;
};

// The used flags of the blocks (the program check's), by table and entry number; a table record is sent and
// read only for a used block where its kind says so.
class BlockUsage {
public:
    static constexpr int kMaxEntries = 241;
    bool Used(LadTable table, int n) const;
    void Set(LadTable table, int n, bool bUsed = true);
    // Every entry of every table marked used.
    static BlockUsage All();

private:
    std::array<std::array<bool, kMaxEntries>, 18> m_used{};
};

// The register of ImageTarget::sysRegs[0].
inline constexpr int kFirstImageRegister = 202;

// What a Write's frames need besides the program.
struct ImageTarget {
    int nStation = 1;           // the station number in every frame
    char cBrand = 'D';          // the brand letter
    CString strFirmware = "3.1"; // the relay's firmware text ("X.Y" or "X.YY")
    int nModelCode = 0;         // bit 0x04 PWM, bit 0x20 data link and MU
    BlockUsage used;
    // The values of the system data registers 202-241 (index = register - kFirstImageRegister).
    std::array<int, 40> sysRegs{};

    float Firmware() const;
};

// Command numbers of the records.
inline constexpr int kCmdLines6 = 146;
inline constexpr int kCmdLines4 = 72;
inline constexpr int kCmdEnd = 4;
inline constexpr int kCmdGlyph = 65;
inline constexpr int kCmdDataRegs = 140;
inline constexpr int kCmdAnalogOut = 131;
inline constexpr int kCmdAnalogIn = 62;

// ---- frames

// A frame of nLength bytes: STX, '?', the station, the brand letter, '0' up to the checksum and ETX.
class FrameText {
public:
    FrameText(int nLength, const ImageTarget& target, std::string_view letters);
    void Put(int pos, char c);
    void Put(int pos, std::string_view text);
    char At(int pos) const { return pos >= 0 && pos < (int)m_bytes.size() ? m_bytes[(size_t)pos] : '\0'; }
    ImageFrame Finish(int nCommand);

private:
    std::string m_bytes;
};

// The checksum characters and ETX at the end of a frame of bytes (the 8-bit sum of every byte before them).
void SealFrame(std::string& bytes);

// ---- the writer

class CLadImageWriter {
public:
    CLadImageWriter(const CLadProgram& program, const ImageTarget& target) : m_program(program), m_target(target) {}

    // Every frame of a Write, in sending order: lines, table records, data registers, analog outputs, the
    // second data register frame, end, glyphs.
    std::vector<ImageFrame> BuildAll() const;

    std::vector<ImageFrame> BuildLineFrames() const;
    std::vector<ImageFrame> BuildTableRecords() const;
    // One table entry's record (no default or used test), for the tests and the emulator.
    ImageFrame BuildEntry(LadTable table, int n) const;
    // The records the table step sends for one table: entries that differ from the default (and are used
    // where the kind asks for it).
    std::vector<ImageFrame> BuildTable(LadTable table) const;
    ImageFrame BuildDataRegisterFrame(int nFirstRegister) const;
    // Empty when every analog output is 0.
    std::vector<ImageFrame> BuildAnalogOutputs() const;
    ImageFrame BuildEnd() const;
    ImageFrame BuildGlyph(int nGlyph) const; // 0-59

private:
    const CLadProgram& m_program;
    const ImageTarget& m_target;
};

// ---- the decoder (Read and Compare)

// Whether a relay of the model code keeps the table: the PWM table needs bit 0x04, the data link and MU
// tables bit 0x20; every other table is kept.
bool ModelKeepsTable(LadTable table, int nModelCode);

// The analog inputs a Write sends for the target's firmware (8 above 1.6, else 4).
int AnalogChannels(const ImageTarget& target);

// Table entries a table has and its entry size.
int TableEntries(LadTable table);
int TableStride(LadTable table);
// Byte k of entry n of a table (k 0 is the entry number); null outside the table.
BYTE* EntryBytes(CLadProgram& program, LadTable table, int n);
const BYTE* EntryBytes(const CLadProgram& program, LadTable table, int n);

// Decodes a table record's reply (the record at the same positions as the write's frame) into entry n of the
// program's table. The reply must hold the command's reply length; false for a table without records.
bool DecodeEntry(std::string_view reply, LadTable table, int n, CLadProgram& program);

// One line frame's reply into the two cell planes: line frame k (from 1) carries grid lines 4(k-1) to 4k-1.
// A plane the caller supplies (Compare's scratch planes) has the program's 5000 bytes.
void DecodeLineFrame(std::string_view reply, int nFrame, int nLineBytes, char* pCells, char* pLinks);

// Whether entry bytes e hold the default entry a Write leaves out (timer, counter, comparator, clock switch,
// data link, a PWM entry of mode 1); false for other tables.
bool HoldsDefaultEntry(LadTable table, const BYTE* e);

// The blanks an HMI page record carries: every zero byte of cells 1-63 that does not follow a byte 0xFF becomes a
// blank (a zero after 0xFF is part of that glyph code). The Write does it to the page it sends, in the project.
void BlankHmiPageZeros(BYTE* pPage);

// The values of a "PRDR" (16) or "PRAQ" (4) reply: 7 characters a value from byte 13, into entry bytes 1-3.
void DecodeValueSlots(std::string_view reply, int nValues, BYTE* const* ppSlots);
// The four values of an "HRDR" reply (a sign and five digits each, from byte 13).
std::array<int, 4> DecodeSystemRegisters(std::string_view reply);
// The glyph of a "UR" reply (64 characters from byte 9) into 32 bytes; false when they are not all hex digits.
bool DecodeGlyphReply(std::string_view reply, BYTE* pGlyph);

} // namespace lad::image
