// X cursors for the layer's cursor handles. A resource cursor's picture is reduced to black and white (dark
// pixels black), its mask bits (set = transparent) become X's shape mask; anything unreadable falls back to
// the arrow, so a damaged cursor resource never costs more than its look.
#include "platform/display/X11Cursors.h"

#include "platform/gdi/GdiImpl.h"
#include "platform/os/Resource.h"
#include "platform/ui/Input.h"

#include <cstring>

// X headers last (they define macros the layer's headers must not see).
#include <X11/Xlib.h>
#include <X11/cursorfont.h>

namespace platform {

namespace x11 {

namespace {

struct FontCursor {
    UINT id;
    int shape;
};

// Several ids share one shape, for example IDC_WAIT and IDC_APPSTARTING both use the watch.
constexpr FontCursor kFontCursors[] = {
    {32512, XC_left_ptr},            // IDC_ARROW
    {32513, XC_xterm},               // IDC_IBEAM
    {32514, XC_watch},               // IDC_WAIT
    {32515, XC_crosshair},           // IDC_CROSS
    {32516, XC_sb_up_arrow},         // IDC_UPARROW
    {32642, XC_bottom_right_corner}, // IDC_SIZENWSE
    {32643, XC_bottom_left_corner},  // IDC_SIZENESW
    {32644, XC_sb_h_double_arrow},   // IDC_SIZEWE
    {32645, XC_sb_v_double_arrow},   // IDC_SIZENS
    {32646, XC_fleur},               // IDC_SIZEALL
    {32648, XC_X_cursor},            // IDC_NO
    {32649, XC_hand2},               // IDC_HAND
    {32650, XC_watch},               // IDC_APPSTARTING
    {32651, XC_question_arrow},      // IDC_HELP
};

// Little-endian read of four bytes; the caller must have at least four bytes at p.
std::uint32_t Le32(const std::uint8_t* p) {
    return (std::uint32_t)p[0] | ((std::uint32_t)p[1] << 8) | ((std::uint32_t)p[2] << 16) |
           ((std::uint32_t)p[3] << 24);
}

// The bits of a 1-bpp packed DIB, top row first: bit set = index 1. Nothing when malformed or not 1-bpp.
std::optional<std::vector<std::vector<bool>>> MonoBits(const std::vector<std::uint8_t>& dib) {
    // Forty bytes are the smallest info header. The fields read below sit at offsets 0, 4, 8, 14,
    // 16 and 32 within it.
    if (dib.size() < 40)
        return std::nullopt;
    std::uint32_t headerSize = Le32(dib.data());
    auto width = (std::int32_t)Le32(dib.data() + 4);
    auto height = (std::int32_t)Le32(dib.data() + 8);
    unsigned bitCount = dib[14] | (dib[15] << 8);
    std::uint32_t compression = Le32(dib.data() + 16);
    std::uint32_t colours = Le32(dib.data() + 32);
    // Accepts only uncompressed 1-bpp images of width 1..256 and height 1..256 in either
    // direction, with the header inside the data.
    if (headerSize < 40 || headerSize > dib.size() || bitCount != 1 || compression != 0 || width <= 0 ||
        width > 256 || height == 0 || height > 256 || height < -256)
        return std::nullopt;
    // A palette count of 0 or one above 2 is treated as 2 entries.
    if (colours == 0 || colours > 2)
        colours = 2;
    int rows = height < 0 ? -height : height;
    // Rows are padded to 32 bits: width 32 gives 4 bytes, width 33 gives (64 / 32) * 4 = 8.
    size_t stride = ((size_t)width + 31) / 32 * 4;
    size_t offset = headerSize + colours * 4;
    // Every row must lie inside the data before any is read.
    if (offset + stride * (size_t)rows > dib.size())
        return std::nullopt;
    std::vector<std::vector<bool>> out((size_t)rows, std::vector<bool>((size_t)width));
    for (int r = 0; r < rows; ++r) {
        int y = height > 0 ? rows - 1 - r : r; // bottom-up storage unless the height is negative
        const std::uint8_t* row = dib.data() + offset + stride * (size_t)r;
        // The most significant bit is leftmost, so x = 0 is bit 7 of byte 0.
        for (int x = 0; x < width; ++x)
            out[(size_t)y][(size_t)x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return out;
}

} // namespace

int FontCursorShape(UINT standardId) {
    for (const FontCursor& c : kFontCursors)
        if (c.id == standardId)
            return c.shape;
    return -1;
}

std::optional<CursorBitmaps> CursorBitmapsFrom(const CursorData& data) {
    const auto& image = data.picture.image;
    if (image.empty())
        return std::nullopt;
    // An empty decoded surface is rejected too, so width and height below are at least 1.
    auto bmp = platform::gdi::BitmapFromPackedDib(image.data(), image.size());
    if (!bmp || !bmp->surface || bmp->surface->IsEmpty())
        return std::nullopt;
    const Surface& s = *bmp->surface;
    CursorBitmaps c;
    c.width = s.Width();
    c.height = s.Height();
    // The hotspot is kept inside the picture, for example hotspotX 40 on a 32-wide cursor becomes
    // 31.
    c.hotX = std::clamp(data.hotspotX, 0, c.width - 1);
    c.hotY = std::clamp(data.hotspotY, 0, c.height - 1);
    // X rows pad only to whole bytes, for example width 33 gives 5 bytes, unlike the DIB's 8.
    size_t stride = (size_t)(c.width + 7) / 8;
    c.source.assign(stride * (size_t)c.height, 0);
    c.mask.assign(stride * (size_t)c.height, 0);
    std::optional<std::vector<std::vector<bool>>> transparent;
    if (!data.picture.mask.empty()) {
        transparent = MonoBits(data.picture.mask);
        // A mask present but unreadable, or of another size than the picture, rejects the whole
        // cursor.
        if (!transparent || (int)transparent->size() != c.height || (int)(*transparent)[0].size() != c.width)
            return std::nullopt;
    }
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            size_t byte = (size_t)y * stride + (size_t)(x / 8);
            // X bitmaps put the leftmost pixel in the lowest bit, the reverse of the DIB order
            // read by MonoBits.
            auto bit = (std::uint8_t)(1u << (x % 8));
            COLORREF col = s.GetColor(x, y);
            // Weighted brightness in percent. Pure red (255, 0, 0) gives 76 and draws black; white
            // gives 255 and draws white.
            int luma = (GetRValue(col) * 30 + GetGValue(col) * 59 + GetBValue(col) * 11) / 100;
            if (luma < 128)
                c.source[byte] |= bit;
            // A pixel shows unless the mask marks it transparent; with no mask every pixel shows.
            if (!transparent || !(*transparent)[(size_t)y][(size_t)x])
                c.mask[byte] |= bit;
        }
    }
    return c;
}

} // namespace x11

// Must run before For, which returns 0 while no display is set.
void Cursors::Init(_XDisplay* dpy, unsigned long root) {
    m_dpy = dpy;
    m_root = root;
}

// Each font shape is created once per display and then reused from m_fonts.
unsigned long Cursors::Font(int shape) {
    auto it = m_fonts.find(shape);
    if (it != m_fonts.end())
        return it->second;
    ::Cursor c = XCreateFontCursor(m_dpy, (unsigned)shape);
    m_fonts[shape] = c;
    return c;
}

// Order: a null handle gives the hidden cursor; a handle seen before gives its cached cursor; a
// standard id gives a font cursor; else the resource picture is used. Whatever is chosen,
// including the arrow fallback, is cached for the handle.
unsigned long Cursors::For(HCURSOR hCursor) {
    if (!m_dpy)
        return 0;
    if (!hCursor) {
        // SetCursor(NULL) hides the pointer: an all-transparent cursor.
        if (!m_hidden) {
            // A single zero bit serves as both source and mask, so no pixel of the cursor is
            // shown.
            char none = 0;
            Pixmap empty = XCreateBitmapFromData(m_dpy, m_root, &none, 1, 1);
            XColor black{};
            m_hidden = XCreatePixmapCursor(m_dpy, empty, empty, &black, &black, 0, 0);
            // X keeps its own copy of the bitmap, so the pixmap can go once the cursor exists.
            XFreePixmap(m_dpy, empty);
        }
        return m_hidden;
    }
    auto made = m_made.find(hCursor);
    if (made != m_made.end())
        return made->second;
    UINT id = platform::CursorResourceId(hCursor);
    int shape = x11::FontCursorShape(id);
    ::Cursor result = 0;
    if (shape >= 0) {
        result = Font(shape);
    } else if (auto data = platform::LoadCursorData(id)) {
        if (auto bits = x11::CursorBitmapsFrom(*data)) {
            Pixmap source =
                XCreateBitmapFromData(m_dpy, m_root, reinterpret_cast<const char*>(bits->source.data()),
                                      (unsigned)bits->width, (unsigned)bits->height);
            Pixmap mask =
                XCreateBitmapFromData(m_dpy, m_root, reinterpret_cast<const char*>(bits->mask.data()),
                                      (unsigned)bits->width, (unsigned)bits->height);
            XColor black{}, white{};
            white.red = white.green = white.blue = 0xFFFF;
            // Source bits draw in black and the other shown pixels in white.
            black.flags = white.flags = DoRed | DoGreen | DoBlue;
            result = XCreatePixmapCursor(m_dpy, source, mask, &black, &white, (unsigned)bits->hotX,
                                         (unsigned)bits->hotY);
            XFreePixmap(m_dpy, source);
            XFreePixmap(m_dpy, mask);
        }
    }
    // Covers an unknown id, a missing resource and a picture CursorBitmapsFrom rejects.
    if (!result)
        result = Font(XC_left_ptr);
    m_made[hCursor] = result;
    return result;
}

void Cursors::Release() {
    if (!m_dpy)
        return;
    // A font cursor is stored in both m_fonts and m_made, so the freed list keeps any X cursor
    // from being freed twice. Zero values are skipped.
    std::vector<unsigned long> freed;
    auto release = [&](unsigned long c) {
        if (c && std::find(freed.begin(), freed.end(), c) == freed.end()) {
            XFreeCursor(m_dpy, c);
            freed.push_back(c);
        }
    };
    for (auto& [h, c] : m_made)
        release(c);
    for (auto& [s, c] : m_fonts)
        release(c);
    release(m_hidden);
    m_made.clear();
    m_fonts.clear();
    m_hidden = 0;
    // After this, For returns 0 and Release does nothing until Init runs again.
    m_dpy = nullptr;
}

} // namespace platform
