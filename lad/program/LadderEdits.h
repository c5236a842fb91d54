// The edits of the ladder grid, with no window: the empty-line test, the row actions (blank lines, comment
// rows, one row, a range, trimming the comment rows), the cell edits of the tools (contacts, horizontal lines,
// vertical links, the delete tool, coils), the switch between 4- and 6-cell lines and the line range
// clipboard. The editor calls them at its cursor and takes the undo step; the per-row display state the
// editor keeps beside each row (the block panels shown, pinned, skipped) travels with the rows through
// LadRowState.
#pragma once

#include "lad/program/LadProgram.h"

#include "platform/core/String.h"

#include <array>

namespace lad {

// Connector byte values at the right of a contact cell.
inline constexpr char kConnWire = '-';
inline constexpr char kConnDown = 3;  // a vertical link down to the next program line
inline constexpr char kConnUp = 13;   // a vertical link up to the previous program line
inline constexpr char kConnBoth = 5;
// Link byte 2 of a cell: its connector carries a link up.
inline constexpr char kLinkUp = 3;
// Coil function bytes.
inline constexpr char kCoilPlain = 7;
inline constexpr char kCoilSet = (char)0xE2;
inline constexpr char kCoilReset = (char)0xE3;
inline constexpr char kCoilPulse = 'P';
// Comment rows a program may hold (the 300 program lines and these stay within the 800 display rows).
inline constexpr int kMaxCommentRows = 500;

// The editor's per-row display state that moves with its row.
struct LadRowState {
    std::array<int, kDisplayRows> hover{};
    std::array<int, kDisplayRows> pinned{};
    std::array<int, kDisplayRows> skip{};
    bool operator==(const LadRowState&) const = default;
};

// ---- lines and rows

// Program row test: FALSE for a comment row or a row without a program line; a program line is empty when
// bytes 0-1 of its contact cells and bytes 1-2 of its coil cell are blank and its link bytes are all 0 or 1.
bool IsLineEmpty(const CLadProgram& program, int row);
// Program line nLine becomes blank: blanks with the given connector byte (' ' or 0), no links.
void BlankLine(CLadProgram& program, int nLine, char connector);
// The program line of a row counting every program row above it (also for a comment row: the line that
// follows it).
int ProgramLinesAbove(const CLadProgram& program, int row);

// Inserts a blank program line at row (or below it: the Enter key), when the last row is an empty program
// line; the last line drops off. The new line's connector bytes are ' ' (the ladder editor's) or 0 (the
// panel's); both mean no connector. FALSE when it is refused.
bool InsertBlankLine(CLadProgram& program, int row, bool below, LadRowState* rows, char connector = ' ');
// Inserts a comment row with the texts at row; FALSE (nothing changed) when the rows or the comment rows are
// full (800 display rows, 500 comment rows).
bool InsertCommentRow(CLadProgram& program, int row, const CString texts[kCommentsPerRow], LadRowState* rows);
// Replaces the four texts of comment row `row`: each slot is cleared, then takes its text (cut to the slot's 51
// characters). True when a text now differs from what the row held.
bool SetCommentRowTexts(CLadProgram& program, int row, const CString texts[kCommentsPerRow]);
// Deletes one row: a program row's line moves the lines below up (a blank line at the end), a comment row
// goes with its texts (the row count and the program number drop by one).
void DeleteRow(CLadProgram& program, int row, LadRowState* rows);
// Deletes the display rows a to b (either order, clamped to the rows in use); returns the rows deleted.
int DeleteRange(CLadProgram& program, int a, int b, LadRowState* rows);
// Removes every comment row; FALSE when there was none.
bool TrimLines(CLadProgram& program);

// ---- cells (pos: the byte index of a cell in the first plane; gap: the connector byte left of a gap)

// Writes a contact cell from four chooser bytes (letter, two digits, connector): bytes 0-2, and byte 3 unless
// the connector carries a link up (then link bytes 0-1 stay too).
void WriteContact(CLadProgram& program, int pos, const char code[4]);
// The horizontal line tool on a contact cell.
void PlaceHorizontalLine(CLadProgram& program, int pos);
// The vertical link tool at a gap of program line nLine (1 or more): adds the link up, or removes it when
// there is one.
void ToggleVerticalLink(CLadProgram& program, int gap);
// The delete tool on a cell: FALSE when the cell asks for the row's deletion instead (empty, or a lone wire
// end), TRUE when the cell was cleared.
bool ClearCell(CLadProgram& program, int pos);
// The delete tool at a gap: FALSE when there is no link up there (the row's deletion instead); TRUE when the
// link up was removed.
bool RemoveVerticalLink(CLadProgram& program, int gap);
// Writes a coil cell for a kind (4-14, 20-24, 26, 31, 32, 34), number and coil function byte; FALSE (cell
// unchanged) for any other kind or a number outside the kind's elements (the data link: L1-L8 only).
bool WriteCoil(CLadProgram& program, int pos, int nKind, int nNumber, char mode);
// The kind of a coil cell (25 for an empty one, 0 none) and its number (-1 when a digit is no hex digit).
int CoilKind(const char* cell);
int CellNumber(const char* cell);

// ---- grid geometry

enum class GridSwitch { Done, Same, Refused };
// To 4-cell lines: every line must leave cells 4 and 5 empty and no link up there (message 61773 else).
GridSwitch SwitchToNarrowLines(CLadProgram& program);
// To 6-cell lines: lines 200-299 must be empty, no comment row among rows 200-299, and no comment row may
// fall at or beyond the new row count (message 61772 else).
GridSwitch SwitchToWideLines(CLadProgram& program);

// ---- the line range clipboard

struct LadLineClip {
    LadLineClip();
    char cells[kCellPlaneBytes];
    char links[kCellPlaneBytes] = {};
    int nLines = 0;       // display lines copied
    BYTE flags[kDisplayRows] = {};
    char texts[kDisplayRows][kCommentsPerRow][kCommentSlotBytes] = {};
    int nLadderLines = 0; // program lines among them
    int nLineBytes = kNarrowLineBytes;
};

// Copies display rows first..last (ordered and clamped) to the clipboard.
void CopyLines(const CLadProgram& program, int first, int last, LadLineClip& clip);
// Copies them and removes them from the program.
void CutLines(CLadProgram& program, int first, int last, LadLineClip& clip);
// The display row a paste inserts at for the selected cell's row p: p itself, also the row just past the last
// one (after Cut the cell may stand there: the paste then goes after the last line), but no row further down.
int PasteRow(const CLadProgram& program, int p);
// Inserts the clipboard at display row PasteRow(p); FALSE (nothing changed) when the empty lines from that row
// to the end are fewer than its program lines or the comment rows would pass 500.
bool PasteLines(CLadProgram& program, int p, const LadLineClip& clip, LadRowState* rows);

} // namespace lad
