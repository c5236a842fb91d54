// What the ladder project targets (fuzz_cli_reader, fuzz_lad_deep, fuzz_cli_deep) share: their seeds (a
// program of every block kind, old-layout files whose HMI screens hold value fields at every place of a row,
// the hostile files kept in tests/lad/program/fixtures) and the Write image of both relay generations with
// the bounds of its frames.
#pragma once

#include "FuzzSupport.h"

#include "lad/program/LadProgram.h"

#include <string>
#include <vector>

namespace quarnfuzz {

// A ladder with a coil of every block kind and a contact of every letter, in four- or six-cell lines.
lad::CLadProgram EveryKindProgram(bool bWide);

// A project file of the old layout (version 22) with a blank ladder but for an input contact a line; hmiRows
// fill the HMI rows of screens 1-15 in order (12 bytes each; a shorter row is padded with blanks).
std::string OldLayoutFile(const std::vector<std::string>& hmiRows);

// Old-layout files whose HMI rows hold value fields of every letter at every place of a row, one after the
// other and at the row's end, and set-value rows.
Seeds OldLayoutHmiSeeds();

// The hostile project files of tests/lad/program/fixtures (README there).
Seeds HostileCliFixtures();

// Both Write images of a program (firmware 3.1 and 3.51, and 2.5 when the older image takes the program),
// with every frame's size bounded; a frame out of bounds fails the run.
void BuildBothWriteImages(const lad::CLadProgram& program, int nModelCode);

} // namespace quarnfuzz
