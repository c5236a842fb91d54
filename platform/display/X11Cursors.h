// Cursors on the X display: the standard cursors (IDC_ARROW ...) as X font cursors, the programs' own cursors
// built from their resource picture and mask, and an empty cursor for SetCursor(NULL). The conversion of a
// resource cursor into X bitmaps is a plain function, tested without a display; this header names no X type.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/os/ResourceFormat.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

struct _XDisplay;

namespace platform {

namespace x11 {

// The X font cursor shape for a standard cursor id (32512 IDC_ARROW ... 32651 IDC_HELP), -1 when none.
int FontCursorShape(UINT standardId);

// A cursor as X bitmaps: rows of (width + 7) / 8 bytes, lowest bit leftmost. `source` bits draw black (else
// white), `mask` bits show the cursor there.
struct CursorBitmaps {
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
    std::vector<std::uint8_t> source, mask;
    bool Bit(const std::vector<std::uint8_t>& bits, int x, int y) const {
        return (bits[(size_t)y * (size_t)((width + 7) / 8) + (size_t)(x / 8)] >> (x % 8)) & 1;
    }
};
// Nothing when the picture is not a readable DIB (the arrow is used then).
std::optional<CursorBitmaps> CursorBitmapsFrom(const CursorData& data);

} // namespace x11

class Cursors {
public:
    void Init(_XDisplay* dpy, unsigned long root);
    // The X cursor for a cursor handle of the layer (made on first use).
    unsigned long For(HCURSOR hCursor);
    void Release();

private:
    unsigned long Font(int shape);
    _XDisplay* m_dpy = nullptr;
    unsigned long m_root = 0;
    std::map<HCURSOR, unsigned long> m_made;
    std::map<int, unsigned long> m_fonts;
    unsigned long m_hidden = 0;
};

} // namespace platform
