// Surface snapshots and comparisons for tests: copy what a DC shows, compare two pictures within a tolerance,
// check against a golden PNG, and write artefacts (the picture and, on a mismatch, a difference image) for a
// person to look at.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/gdi/Surface.h"

#include <string>

namespace platform {

// A copy of what the DC covers: a memory DC's bitmap, a window DC's area, the printer's current page.
Surface SnapshotDC(HDC hdc);

struct SurfaceDifference {
    bool sameSize = true;
    long differingPixels = 0; // pixels whose largest channel difference exceeds the tolerance
    int largestDelta = 0;     // largest channel difference seen anywhere
    RECT box{0, 0, 0, 0};     // bounding box of the differing pixels
    bool Matches(long allowedPixels = 0) const { return sameSize && differingPixels <= allowedPixels; }
    std::string Describe() const;
};

// Compares the colour channels (alpha ignored); a channel differing by at most `tolerance` counts as equal.
SurfaceDifference CompareSurfaces(const Surface& actual, const Surface& expected, int tolerance = 0);
// Red where the pictures differ, the expected picture faded elsewhere.
Surface DifferenceImage(const Surface& actual, const Surface& expected, int tolerance = 0);

// Compares two renderings of one drawing by different rasterisers (a page drawn here and the PDF rendered
// back by a reader): a pixel differs only when no pixel within `reach` of it in the other picture has its
// colour (within tolerance), looked at both ways. An edge put a pixel aside passes; a missing or extra line,
// glyph or fill does not.
SurfaceDifference CompareNearby(const Surface& actual, const Surface& expected, int tolerance, int reach = 1);
// Red where CompareNearby finds a difference, the expected picture faded elsewhere.
Surface NearbyDifferenceImage(const Surface& actual, const Surface& expected, int tolerance, int reach = 1);

// Compares with a golden PNG. A missing golden, or QUARN_UPDATE_GOLDEN=1 in the environment, writes the
// golden from the actual picture and passes. On a mismatch, the actual picture and the difference image are
// written beside the artefacts (artefactDir/<name>.png, <name>.diff.png) and *message says what differs.
bool MatchesGolden(const Surface& actual, const std::string& goldenPath, const std::string& artefactDir,
                   const std::string& name, int tolerance, long allowedPixels, std::string* message);

// The bounding box of the pixels that differ from `background` (colour channels only); empty when none.
RECT InkBounds(const Surface& s, COLORREF background);
// Number of pixels of exactly this colour.
long CountColor(const Surface& s, COLORREF color);

// Writes a surface as <dir>/<name>.png, creating the folder; false when it cannot.
bool SaveArtefact(const Surface& s, const std::string& dir, const std::string& name);

} // namespace platform
