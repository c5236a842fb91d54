// Compare of the open ladder program with the relay's: the scratch copy a compare reads into (the defaults a
// new program's tables have, blank planes) and the list of differences, line by line and cell by cell, with
// the parameter entry of every coil the relay's program names.
#pragma once

#include "lad/program/LadProgram.h"

#include <vector>

namespace lad::image {

// One difference: the view line (text lines between the grid's lines counted), the column, and the kind.
struct CompareDiff {
    int nLine = 0;
    int nColumn = 0;
    int nKind = 0;
    bool operator==(const CompareDiff&) const = default;
};
inline constexpr int kDiffContact = 1;
inline constexpr int kDiffCoil = 2;
inline constexpr int kDiffParameter = 3;
inline constexpr int kDiffLink = 4;

// The copy before the read: a new program's tables for the project's model code and line width, the cell plane
// blank, the link plane 0.
CLadProgram MakeCompareCopy(const CLadProgram& project, int nModelCode = 0);

// The differences of the copy (the relay's program) from the project, in grid order: per line and column the
// cell (all four bytes; a contact gives kind 1, the coil kind 2, an equal coil the check of its parameter
// entry, kind 3), then the link plane (kind 4 where one side is 3). A coil's number outside its table is not
// checked. Lines are converted to view lines by the project's line flags. From a relay that keeps the older
// image (bOlderImage) a cell is compared on the bytes that image carries (a contact's 0 and 2, a coil's 0, 1
// and 3): the others the relay never held, the Read's conversion filled them.
std::vector<CompareDiff> CompareWithRelay(const CLadProgram& project, const CLadProgram& copy,
                                          bool bOlderImage = false);

} // namespace lad::image
