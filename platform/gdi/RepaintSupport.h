// Extensions of the drawing layer for fast repaints and for the tests that check them: a back buffer's bitmap
// made without colouring its pixels, and the count of live handles.
#pragma once

#include "platform/core/WinTypes.h"

#include <cstddef>

namespace platform {
// A colour bitmap for a back buffer whose painter covers every pixel before anything reads it: its pixels
// are given no colour first (new memory from the system reads as transparent black and is not written), which
// saves a pass over a buffer that is about to be painted whole. NULL where CreateCompatibleBitmap fails.
HBITMAP CreateBackBufferBitmap(HDC hdc, int width, int height);
// How many handles of the drawing layer are alive (objects, DCs and icons; stock objects once made): a test
// compares it before and after some drawing to find handles made and never deleted.
std::size_t LiveGdiObjects();
} // namespace platform
