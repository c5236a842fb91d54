// Extensions of the drawing layer for fast repaints and for the tests that check them: a back buffer's bitmap
// made without colouring its pixels, a DC painting straight on another DC's pixels, and the count of live
// handles.
#pragma once

#include "platform/core/WinTypes.h"

#include <cstddef>

namespace platform {
// A colour bitmap for a back buffer whose painter covers every pixel before anything reads it: its pixels
// are given no colour first (new memory from the system reads as transparent black and is not written), which
// saves a pass over a buffer that is about to be painted whole. NULL where CreateCompatibleBitmap fails.
HBITMAP CreateBackBufferBitmap(HDC hdc, int width, int height);
// A DC that draws straight on the pixels hdc draws on, for a painter that would otherwise paint a back buffer
// and copy it over with SRCCOPY: its device point (0, 0) lies on hdc's logical point `origin`, and it draws
// only where hdc may draw and inside hdc's logical rectangle `area`; it starts with a new DC's attributes
// (MM_TEXT, default objects, no clip of its own) and hdc's device capabilities. A painter that covers every
// pixel of `area` before reading any gets exactly the pixels the copy would have left, one pass over them
// fewer. NULL where that would not hold or a copy is wanted: hdc not in MM_TEXT, a printer, preview or
// information DC, a DC whose calls are observed, a monochrome, read-only or stock bitmap (a memory DC's
// first), no pixels. Delete it with DeleteDC before hdc; hdc's own state stays as it is.
HDC CreateDirectPaintDC(HDC hdc, POINT origin, const RECT& area);
// How many handles of the drawing layer are alive (objects, DCs and icons; stock objects once made): a test
// compares it before and after some drawing to find handles made and never deleted.
std::size_t LiveGdiObjects();
} // namespace platform
