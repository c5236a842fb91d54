// The ladder program as relays of firmware 2.5 and lower keep it, without any window: operand numbers of one
// hexadecimal digit, entries 1-15 of the block tables, HMI rows of 12 characters, four-cell lines only and no
// arithmetic, PID, multiplexer, ramp, shift, data register or MU blocks. The writer turns the program (in its
// current layout) into the older records a Write sends; the decoder takes the older replies of a Read back into
// the program's bytes in the layout of the older project files (twelve-byte lines of three-byte cells, operand
// numbers as their one character, comparator operands as letters), which ConvertOldProgram then turns into the
// current layout, exactly as it does for an old project file.
#pragma once

#include "lad/link/image/LadImage.h"

#include <string_view>
#include <vector>

namespace lad::image {

// Command numbers of the older records.
inline constexpr int kCmdOldLines = 111;
inline constexpr int kCmdOldTimer = 112;
inline constexpr int kCmdOldCounter = 113;
inline constexpr int kCmdOldCounter8 = 75;
inline constexpr int kCmdOldCompare = 115;
inline constexpr int kCmdOldClock = 77;
inline constexpr int kCmdOldClock3 = 78;
inline constexpr int kCmdOldHmi = 79;
inline constexpr int kCmdOldPwm = 80;
inline constexpr int kCmdOldLink = 81;
inline constexpr int kCmdOldGlyph = 127;

// The older relay's program: 200 lines of 12 bytes, 4 cells of 3 bytes.
inline constexpr int kOldLineBytes = 12;
inline constexpr int kOldGridLines = 200;
inline constexpr int kOldLineFrames = 50;
inline constexpr int kOldTableEntries = 15;
inline constexpr int kOldGlyphs = 40;

// The cell bytes the older line frame carries: a contact's letter and its number's low digit, a coil's letter
// and low digit after its function code. A contact's byte 1 and a coil's byte 2 go nowhere: the Read fills them
// by the old layout's conversion.
inline constexpr int kOlderContactBytes[] = {0, 2};
inline constexpr int kOlderCoilBytes[] = {1, 3};

// The entries of a table the older relay keeps: 15 of the timers, counters, comparators, clock switches and
// HMI pages, 8 data links, the PWM entry 1; 0 for the tables its image has not.
int OldTableEntries(LadTable table);

// Whether a relay of this firmware text takes the older image (2.5 and lower).
bool TakesOlderImage(const CString& strFirmware);

class CLadOldImageWriter {
public:
    CLadOldImageWriter(const CLadProgram& program, const ImageTarget& target) : m_program(program), m_target(target) {}

    // Every frame of an older Write, in sending order: lines, timers, counters, comparators, clock switches, HMI
    // pages, analog inputs, the PWM entry, data links and 40 glyphs. Some frames are shorter than the request
    // length of their command (clock switch outside mode 3, HMI page, PWM): the frame ends at its ETX.
    std::vector<ImageFrame> BuildAll() const;

    // The first 3200 bytes of the cell plane as 50 frames of four 16-byte rows, blank frames left out.
    std::vector<ImageFrame> BuildLineFrames() const;
    // One entry's record (no used or default test); empty for a table without older records.
    ImageFrame BuildEntry(LadTable table, int n) const;
    // The records the Write sends for one table: used entries 1-15 (1-8 data links, PWM entry 1) that differ
    // from the default, HMI pages that hold something, analog inputs that differ from the default.
    std::vector<ImageFrame> BuildTable(LadTable table) const;
    ImageFrame BuildGlyph(int nGlyph) const; // 0-39

private:
    const CLadProgram& m_program;
    const ImageTarget& m_target;
};

// The 12 characters an HMI row of 16 bytes goes out as (value fields shortened to the older form).
std::string OldHmiRow(const BYTE* pRow);
// The blanks an older HMI page record carries in the page itself: in each plain row (no value field 0xF2 in
// bytes 0-12, not beginning with 0xF0 or 0xF1) every zero of its first 12 bytes becomes a blank. Rows with a
// field or a marker go out converted and are left as they are. The Write does it to each page it sends, in
// the project, as the newer Write does with BlankHmiPageZeros.
void BlankOldHmiPageZeros(BYTE* pPage);

// ---- the decoder (older Read and Compare): into the older layout

// One line frame's reply (frame k from 1: lines 4(k-1) to 4k-1 of twelve bytes) into the two planes.
void DecodeOldLineFrame(std::string_view reply, int nFrame, char* pCells, char* pLinks);
// An older table record's reply into entry n (1-15; 1-8 data links; 1 PWM) in the older layout. False when the
// table has no older record or the reply is too short for it.
bool DecodeOldEntry(std::string_view reply, LadTable table, int n, CLadProgram& program);

// A program read in the older layout becomes the current one, as an old project file does
// (ConvertOldProgram). The PWM and data link tables that were not read (a model without their bit) keep the
// bytes they had (the conversion would take them for older bytes); a blank contact's connector is 0, as in a
// new program.
void FinishOlderRead(CLadProgram& program, bool bPwmRead, bool bLinkRead);

} // namespace lad::image
