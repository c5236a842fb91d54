// The standard icons LoadIcon(NULL, IDI_...) hands out: stop (IDI_HAND), question (IDI_QUESTION), exclamation
// (IDI_EXCLAMATION) and information (IDI_ASTERISK), 32 x 32 pixels, the pictures a message box shows beside
// its text. They are the layer's own pictures, drawn with the GDI layer when first asked for and kept for the
// process, as shared system icons are (nobody destroys them).
#pragma once

#include "platform/core/WinTypes.h"

namespace platform::ui {

// The size of a standard icon (SM_CXICON, SM_CYICON).
constexpr int kStandardIconSize = 32;

// The icon of a standard id (32513-32516, the IDI_ values); NULL for any other id (IDI_APPLICATION included:
// a frame without an icon of its own shows none).
HICON StandardIcon(UINT id);

// An icon of a colour picture and its mask (white = transparent; NULL: opaque). The icon keeps copies: the
// caller still owns both bitmaps.
HICON IconOfPictures(HBITMAP hColor, HBITMAP hMask);

} // namespace platform::ui
