// Pictures authored as text: the entries of a picture file (tools/panelgen/lad/bitmaps.txt, cursors.txt), each a
// head line and rows of art letters (tools/toolbargen/Raster.h: k black, w white, s silver ... '.' the ground),
// closed by "end". Lines starting with '#' and empty lines between entries are skipped.
//
//   bitmap <id> <name> <ground letter>        a picture of the rows' size on the ground colour
//   cursor <id> <name> <hot x> <hot y>        a 32 x 32 cursor, the rows drawn from its corner on fuchsia
//                                             (transparent)
//
// Each engineer appends the entries of their own ids; an id may be defined once across all files.
#pragma once

#include "tools/toolbargen/Raster.h"

#include <string>
#include <vector>

namespace panelgen {

struct ArtEntry {
    bool bCursor = false;
    unsigned id = 0;
    std::string name;
    int hotX = 0, hotY = 0;
    toolbargen::Raster image{1, 1, toolbargen::kWhite};
};

// Parses the text of a picture file; throws std::invalid_argument naming the file and line on a fault (an
// unknown head, a row of another width, an unknown letter, a missing "end", a hot spot outside the cursor).
std::vector<ArtEntry> ParseArtFile(const std::string& text, const std::string& fileName);

} // namespace panelgen
