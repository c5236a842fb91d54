// The user's own LCD characters of a program: 60 characters of 16 x 16 dots (32 bytes each), kept with the
// program and edited in the HMI/Text editor.
#pragma once

#include "common/controls/BuiltinGlyphs.h"

namespace fbd {

inline constexpr int kUserGlyphs = 60;
inline constexpr int kUserGlyphBytes = kUserGlyphs * kGlyphBytes; // 1920

} // namespace fbd
