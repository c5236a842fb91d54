// The other pictures of the FBD shell that follow no block rule: the cursors of the sheet, panel and dialogs,
// the program and document icons, the model picture of the model selection dialog, the blink bars of the
// user glyph dialog and the PWM dialog's waves. Cursors and icons are 16-colour pictures whose transparent
// parts are fuchsia, the colour the manifest names as transparent.
#pragma once

#include "tools/toolbargen/Raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace toolbargen {

inline constexpr Rgb kTransparent = kFuchsia;

struct CursorPicture {
    std::uint32_t id;
    int hotX, hotY;
    Raster image; // 32 x 32
};

struct IconPicture {
    std::uint32_t id;
    std::vector<Raster> images; // 32 x 32 and 16 x 16
};

struct BitmapPicture {
    std::uint32_t id;
    std::string name; // file name stem
    Raster image;
    bool sixteenColours; // 4-bit file when set, else 24-bit
};

std::vector<CursorPicture> PaintCursors();
std::vector<IconPicture> PaintIcons();
// The model pictures 4000 (screens above 96 dpi) and 4001, and the glyph dialog's blink bars 768 and 769.
std::vector<BitmapPicture> PaintBitmaps();
// QuarnFBD's own: the PWM dialog's waves, 228 for the eight-stage type (pulse width t repeated every period
// T) and 3014 for the pulse output (n pulses at frequency f), each 240 x 80, the size of the place they are
// painted at.
std::vector<BitmapPicture> PaintFbdBitmaps();

} // namespace toolbargen
