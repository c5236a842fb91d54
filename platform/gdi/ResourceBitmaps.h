// Bitmap resources decoded once and shared: the symbol pictures a diagram blits on every paint. LoadBitmap
// decodes its resource into a bitmap of the caller's own on every call; SharedResourceBitmap hands out one
// read-only bitmap per resource and module instead, and StretchBlt keeps the scaled pictures it makes of such
// a bitmap (by source rectangle, destination size and stretch mode), so a repaint neither decodes nor scales.
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace platform {

// The bitmap resource `id` of `module`, decoded on the first call and kept until
// ReleaseSharedResourceBitmaps: the same handle for every caller. It is a blit source only: select it into a
// memory DC and blit from there. Drawing into it, SetDIBits and SetBitmapBits change nothing and DeleteObject
// leaves it. NULL when the module has no such bitmap or it does not decode (nothing is kept then).
HBITMAP SharedResourceBitmap(HINSTANCE module, UINT id);

// Deletes the shared bitmaps (and their scaled pictures); handles handed out before stop working. For tests
// and for a program that drops its resource library.
void ReleaseSharedResourceBitmaps();

// Number of shared bitmaps kept, and of resources decoded for them since the start.
struct SharedResourceBitmapCount {
    long long kept = 0;
    long long decoded = 0;
};
SharedResourceBitmapCount SharedResourceBitmaps();

} // namespace platform
