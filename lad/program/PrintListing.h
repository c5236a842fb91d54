// What a printout of the ladder program needs, prepared without a window: the last line of the range, the
// marks of the vertical links on each printed line, the parameter listing (one text line per function block
// used as a coil, by kind and number) and the page counts. The print job turns them into pages.
#pragma once

#include "lad/program/LadProgram.h"

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <functional>
#include <vector>

namespace lad {

// The print lists in listing order.
enum PrintList : int {
    kPrintT,
    kPrintC,
    kPrintR,
    kPrintG,
    kPrintH,
    kPrintAS,
    kPrintMD,
    kPrintShift,
    kPrintPI,
    kPrintMX,
    kPrintAR,
    kPrintDR,
    kPrintMU,
    kPrintLists
};

// The options of a printout.
struct LadPrintOptions {
    bool bTitleBlock = false;  // 12 ladder lines a page instead of 16
    bool bNotes = false;
    bool bCommentRows = false; // comment rows after the last program line print; marks cover comment rows
    bool bParameters = false;  // the parameter listing
    bool bHmiPages = false;    // the fixed HMI pages: 4, or 2 on a basic model
};

// Rows of a parameter page where the paper holds them all (the first row of the first page is its title row).
inline constexpr int kParamPageRows = 47;
inline constexpr int kLinkMarks = 5;

// A text of the resource library by id (the listing's labels, mode and day names).
using LadTextLoader = std::function<CString(UINT)>;

struct LadPrintLists {
    std::vector<CString> lists[kPrintLists];
    int LineCount() const;
    bool operator==(const LadPrintLists&) const = default;
};

// The last display row of the default range (1-based, 0 when nothing is used): the walk from the last row notes
// the first comment row it meets and goes on to the first ladder line that is not empty; the comment row's end
// counts only with comment rows printed and when it lies below that ladder line.
int PrintRangeLast(const CLadProgram& program, bool bCommentRows);
// The range a print offers when none was confirmed (File Print's options dialog): 1 to the last row in use
// (PrintRangeLast), or 0 to 0 without one.
void DefaultPrintRange(int nLastUsed, int& nFirst, int& nLast);

// Where a line of block number goes in a list: the index of the last line whose number is not above it, or -1
// (the line goes first). nLetters: the kind's letters before the two hex digits.
int FindPrintListSlot(const std::vector<CString>& list, int nLetters, int number);

// The listing of every block used as a coil of the grid, each list in ascending number. Blocks with a number
// outside their kind's entries list nothing.
void BuildPrintListing(const CLadProgram& program, const LadTextLoader& text, LadPrintLists& lists);

// The vertical-link marks: mark k of an entry is 1 when the printed line has a link up at the junction after
// contact k. With comment rows the entries are display rows (the comment rows directly above a linked line
// are marked too); without, program lines.
void BuildLinkMarks(const CLadProgram& program, bool bCommentRows, BYTE marks[kDisplayRows][kLinkMarks]);

struct LadPrintPages {
    int nLinesPerPage = 16;
    int nLadderPages = 0;
    int nListingPages = 0;
    int nExtraPages = 0;
    int Total() const { return nLadderPages + nListingPages + nExtraPages; }
};

// The pages of a printout of rows first..last (as the print range holds them) with nListingLines lines of
// parameter listing on pages of nParamRows rows. The listing is counted by its lines (an AR block prints
// three), nParamRows - 2 a page.
LadPrintPages CountPrintPages(const CLadProgram& program, int first, int last, const LadPrintOptions& options,
                              int nListingLines, int nParamRows = kParamPageRows);

} // namespace lad
