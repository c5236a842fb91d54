// Blits and device-independent bitmaps: BitBlt, StretchBlt, PatBlt, MaskBlt, StretchDIBits, DIB sections and
// the DIB decoder. A DIB handed in is outside data: every size, depth and count is checked before a pixel is
// read, and a DIB that fails the checks draws nothing.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/PdfPages.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace platform;
using namespace platform::gdi;

namespace platform::gdi {

namespace {

// Upper bound on DIB width and height. At 32 bits per pixel a 16384-pixel row is 65536 bytes, so
// stride times height stays within 1 GiB and the size arithmetic below cannot wrap a 64-bit
// size_t.
constexpr int kMaxDimension = 16384;

// Finds the position of the lowest set bit by shifting it down to bit 0. For example, 0x03E0 gives
// 5. A zero mask gives 0 because of the loop guard.
unsigned MaskShift(DWORD mask) {
    unsigned s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}
// Finds the length of the run of ones that starts at the lowest set bit. For 0x03E0 the mask
// shifts down to 0x1F, which gives 5. Only that first run is counted.
unsigned MaskBits(DWORD mask) {
    mask >>= MaskShift(mask);
    unsigned n = 0;
    while (mask & 1) {
        mask >>= 1;
        ++n;
    }
    return n;
}
// A channel of a bit-field pixel scaled to 0-255.
unsigned Channel(DWORD px, DWORD mask) {
    if (!mask)
        return 0;
    unsigned bits = MaskBits(mask);
    unsigned v = (px & mask) >> MaskShift(mask);
    if (bits == 0)
        return 0;
    // A field wider than 8 bits keeps its top 8 bits. For example, a 10-bit value of 1023 shifted
    // right by 2 gives 255.
    if (bits >= 8)
        return v >> (bits - 8);
    // A field narrower than 8 bits is stretched to the full range. For a 5-bit field, 31 becomes
    // 31*255/31 = 255 and 16 becomes 16*255/31 = 131.
    unsigned max = (1u << bits) - 1;
    return v * 255 / max;
}

// Holds what ParseInfo derives from a header. The table pointer points into the caller's
// BITMAPINFO memory and is not owned, so it is only usable while that memory lives. Stride is the
// byte length of one stored row.
struct DibLayout {
    int width = 0, height = 0;
    bool topDown = false;
    int bpp = 0;
    DWORD compression = 0;
    DWORD masks[3] = {0, 0, 0};
    const std::uint8_t* table = nullptr;
    std::size_t tableEntries = 0;
    std::size_t stride = 0;
};

// Checks the header fields and fills out. On any failed check it writes the reason to why (when
// why is non-null) and returns false, and out may already be partly filled. Callers use out only
// after a true return.
bool ParseInfo(const BITMAPINFO* info, DibLayout& out, std::string* why) {
    auto fail = [&](const char* m) {
        if (why)
            *why = m;
        return false;
    };
    if (!info)
        return fail("no header");
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Only header sizes from 40 to 124 bytes are accepted.
    if (h.biSize < 40 || h.biSize > 124)
        return fail("unsupported header size");
    if (h.biPlanes != 1)
        return fail("planes must be 1");
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return fail("unsupported bit count");
    // Only uncompressed DIBs are accepted, plus bit-field DIBs at 16 or 32 bits per pixel.
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
        return fail("unsupported compression");
    // A negative height marks a top-down DIB. The width must be positive.
    if (h.biWidth <= 0 || h.biWidth > kMaxDimension || h.biHeight == 0 || h.biHeight > kMaxDimension ||
        h.biHeight < -kMaxDimension)
        return fail("bad dimensions");
    out.width = h.biWidth;
    out.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    out.topDown = h.biHeight < 0;
    out.bpp = bpp;
    out.compression = h.biCompression;
    const auto* base = reinterpret_cast<const std::uint8_t*>(info);
    std::size_t after = h.biSize;
    // The three masks follow the 40 core header bytes. With a 40-byte header they sit after it, so
    // the colour table starts 12 bytes later. With a larger header they lie inside it and the
    // table starts at biSize.
    if (h.biCompression == BI_BITFIELDS) {
        const std::uint8_t* m = base + 40;
        for (int i = 0; i < 3; ++i)
            std::memcpy(&out.masks[i], m + 4 * i, 4);
        if (h.biSize == 40)
            after += 12;
    } else if (bpp == 16) {
        out.masks[0] = 0x7C00;
        out.masks[1] = 0x03E0;
        out.masks[2] = 0x001F;
    } else if (bpp == 32) {
        out.masks[0] = 0xFF0000;
        out.masks[1] = 0x00FF00;
        out.masks[2] = 0x0000FF;
    }
    if (h.biClrUsed > 256)
        return fail("colour table too large");
    // A biClrUsed of 0 means a full table for depths of 8 bits or less: 2 entries at 1 bpp and 256
    // at 8 bpp. Depths above 8 have no table unless biClrUsed gives one.
    out.tableEntries = h.biClrUsed ? h.biClrUsed : (bpp <= 8 ? (1u << bpp) : 0);
    out.table = base + after;
    // Each row's bits are rounded up to a multiple of 32. For example, width 3 at 24 bpp is 72
    // bits, (72+31)/32 = 3 words, so 12 bytes.
    out.stride = ((static_cast<std::size_t>(out.width) * bpp + 31) / 32) * 4;
    return true;
}

// Returns the byte offset from the header start to the end of the colour table, which is where
// pixel bits begin in a packed DIB. A 40-byte header with a full 8-bit table gives 40 + 256*4 =
// 1064.
std::size_t TableBytes(const BITMAPINFO* info, const DibLayout& l) {
    return static_cast<std::size_t>(l.table - reinterpret_cast<const std::uint8_t*>(info)) +
           l.tableEntries * 4;
}

// Converts a DIB to a surface whose row 0 is the top row, with every pixel opaque. A bitsSize of
// SIZE_MAX means the caller knows no length, and the length check is skipped.
std::shared_ptr<Surface> Decode(const DibLayout& l, const void* bits, std::size_t bitsSize,
                                std::string* why) {
    if (!bits) {
        if (why)
            *why = "no bits";
        return nullptr;
    }
    // Every stored row must fit in the given bytes. For example, stride 12 and height 10 need 120
    // bytes.
    if (bitsSize != std::numeric_limits<std::size_t>::max() && l.stride * l.height > bitsSize) {
        if (why)
            *why = "bits shorter than the image";
        return nullptr;
    }
    auto s = std::make_shared<Surface>(l.width, l.height);
    const auto* b = static_cast<const std::uint8_t*>(bits);
    // Table entries are stored blue, green, red, reserved and are rebuilt with red in bits 16-23.
    // An index past the table gives kOpaque with no colour bits.
    auto entry = [&](unsigned index) -> std::uint32_t {
        if (index >= l.tableEntries)
            return kOpaque;
        const std::uint8_t* e = l.table + index * 4;
        return kOpaque | (std::uint32_t(e[2]) << 16) | (std::uint32_t(e[1]) << 8) | e[0];
    };
    for (int y = 0; y < l.height; ++y) {
        // A bottom-up DIB stores its last row first, so output row y reads stored row height-1-y.
        const std::uint8_t* row = b + static_cast<std::size_t>(l.topDown ? y : l.height - 1 - y) * l.stride;
        std::uint32_t* out = s->Row(y);
        for (int x = 0; x < l.width; ++x) {
            std::uint32_t v = kOpaque;
            switch (l.bpp) {
                case 1:
                    // The most significant bit is the leftmost pixel. For x = 10 the code reads
                    // byte 1 and shifts it right by 7-2 = 5.
                    v = entry((row[x >> 3] >> (7 - (x & 7))) & 1);
                    break;
                case 4:
                    // Even x takes the high nibble and odd x the low nibble.
                    v = entry((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
                    break;
                case 8:
                    v = entry(row[x]);
                    break;
                case 16: {
                    // 16-bit pixels are little-endian: the low byte comes first.
                    DWORD px = row[2 * x] | (row[2 * x + 1] << 8);
                    v = kOpaque | (Channel(px, l.masks[0]) << 16) | (Channel(px, l.masks[1]) << 8) |
                        Channel(px, l.masks[2]);
                    break;
                }
                case 24:
                    // 24-bit pixels are stored blue, green, red.
                    v = kOpaque | (std::uint32_t(row[3 * x + 2]) << 16) |
                        (std::uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
                    break;
                case 32: {
                    DWORD px;
                    // The memcpy reads four bytes without needing the row to be 4-byte aligned.
                    std::memcpy(&px, row + 4 * x, 4);
                    v = kOpaque | (Channel(px, l.masks[0]) << 16) | (Channel(px, l.masks[1]) << 8) |
                        Channel(px, l.masks[2]);
                    break;
                }
            }
            out[x] = v;
        }
    }
    return s;
}

// Returns true only for a 1-bit DIB whose entry 0 is black and entry 1 is white. An inverted or
// coloured two-entry table stays colour.
bool IsBlackAndWhiteTable(const DibLayout& l) {
    if (l.bpp != 1 || l.tableEntries < 2)
        return false;
    const std::uint8_t* e = l.table;
    auto is = [](const std::uint8_t* p, std::uint8_t v) { return p[0] == v && p[1] == v && p[2] == v; };
    return is(e, 0) && is(e + 4, 255);
}

} // namespace

// Runs ParseInfo and then Decode. It returns null, with the reason in why, when either step fails.
std::shared_ptr<Surface> SurfaceFromDib(const BITMAPINFO* info, const void* bits, std::size_t bitsSize,
                                        std::string* why) {
    DibLayout l;
    if (!ParseInfo(info, l, why))
        return nullptr;
    return Decode(l, bits, bitsSize, why);
}

// A bitmap object from a packed DIB (header, colour table, bits) of known size; a 1-bit black-and-white DIB
// gives a monochrome bitmap, as LoadBitmap does.
std::shared_ptr<BitmapObj> BitmapFromPackedDib(const void* data, std::size_t size, std::string* why) {
    // The data must hold at least a 40-byte core header before any field is read.
    if (!data || size < sizeof(BITMAPINFOHEADER)) {
        if (why)
            *why = "too short for a header";
        return nullptr;
    }
    const auto* info = static_cast<const BITMAPINFO*>(data);
    DWORD headerSize;
    // The size is copied out with memcpy because the data may not be aligned for a DWORD.
    std::memcpy(&headerSize, data, 4);
    if (headerSize > size) {
        if (why)
            *why = "header larger than the data";
        return nullptr;
    }
    DibLayout l;
    if (!ParseInfo(info, l, why))
        return nullptr;
    // The bits start right after the colour table. Decode is given the bytes that remain, so it
    // checks that the rows fit in them.
    std::size_t offset = TableBytes(info, l);
    if (offset > size) {
        if (why)
            *why = "colour table outside the data";
        return nullptr;
    }
    std::shared_ptr<Surface> s =
        Decode(l, static_cast<const std::uint8_t*>(data) + offset, size - offset, why);
    if (!s)
        return nullptr;
    auto bmp = std::make_shared<BitmapObj>();
    // A monochrome result is reported as 1 bit per pixel; everything else is reported as 32.
    bmp->mono = IsBlackAndWhiteTable(l);
    s->SetMonochrome(bmp->mono);
    bmp->surface = s;
    bmp->bitsPixel = bmp->mono ? 1 : 32;
    return bmp;
}

} // namespace platform::gdi

// ---------------------------------------------------------------------------------------------------------------
// DIB sections and DIB transfers

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT iUsage, void** ppvBits, HANDLE hSection,
                         DWORD) {
    // The bits pointer is cleared first, so every failure path leaves it null.
    if (ppvBits)
        *ppvBits = nullptr;
    // Only plain RGB colours are accepted, and not a file-mapping section.
    if (hSection || iUsage != DIB_RGB_COLORS)
        return nullptr;
    DibLayout l;
    // Only a 32-bit layout with red, green and blue in the 0xFF0000, 0xFF00 and 0xFF positions is
    // accepted. This is either the BI_RGB default or equal bit fields. The surface storage itself
    // is what ppvBits returns.
    if (!ParseInfo(pbmi, l, nullptr) || l.bpp != 32 || l.masks[0] != 0xFF0000 || l.masks[1] != 0xFF00 ||
        l.masks[2] != 0xFF)
        return nullptr;
    auto bmp = std::make_shared<BitmapObj>();
    bmp->surface = std::make_shared<Surface>();
    bmp->surface->Reset(l.width, l.height, 0, !l.topDown);
    bmp->dibSection = true;
    bmp->bitsPixel = 32;
    // The caller's header is kept, with biSizeImage set to stride times height. For example,
    // 100x50 gives 400*50 = 20000 bytes.
    bmp->dibHeader = pbmi->bmiHeader;
    bmp->dibHeader.biSizeImage = static_cast<DWORD>(l.stride * l.height);
    if (ppvBits)
        *ppvBits = bmp->surface->Storage();
    return static_cast<HBITMAP>(AddObject(bmp));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* lpbmih, DWORD fdwInit, const void* lpbInit,
                       const BITMAPINFO* lpbmi, UINT fuUsage) {
    // Applies the same dimension limits as ParseInfo.
    if (!lpbmih || lpbmih->biWidth <= 0 || lpbmih->biWidth > kMaxDimension || lpbmih->biHeight == 0 ||
        std::abs(lpbmih->biHeight) > kMaxDimension)
        return nullptr;
    auto bmp = NewBitmap(lpbmih->biWidth, std::abs(lpbmih->biHeight));
    // Pixels are copied only with CBM_INIT, init bits and a colour header. Otherwise the new
    // bitmap keeps whatever NewBitmap gave it. A decode failure returns null and the bitmap is
    // never registered.
    if ((fdwInit & CBM_INIT) && lpbInit && lpbmi && fuUsage == DIB_RGB_COLORS) {
        // No length is known here, so the bit-length check in Decode is skipped.
        std::shared_ptr<Surface> s = SurfaceFromDib(lpbmi, lpbInit, std::numeric_limits<std::size_t>::max());
        if (!s)
            return nullptr;
        // lpbmi may describe a different size than lpbmih, so only the overlap of the two surfaces
        // is copied.
        for (int y = 0; y < std::min(s->Height(), bmp->surface->Height()); ++y)
            std::copy(s->Row(y), s->Row(y) + std::min(s->Width(), bmp->surface->Width()),
                      bmp->surface->Row(y));
    }
    return static_cast<HBITMAP>(AddObject(bmp));
}

// With null bits, fills in the header and returns the height. Otherwise copies scans out as 24- or
// 32-bit rows and returns how many were written.
int GetDIBits(HDC hdc, HBITMAP hbmp, UINT start, UINT lines, LPVOID bits, BITMAPINFO* bmi, UINT usage) {
    auto bmp = FindBitmap(hbmp);
    if (!FindDC(hdc) || !bmp || !bmi || usage != DIB_RGB_COLORS)
        return 0;
    const Surface& s = *bmp->surface;
    BITMAPINFOHEADER& h = bmi->bmiHeader;
    if (!bits) {
        // A bit count of 0 becomes 32. Any other value is kept and used for the size.
        if (h.biBitCount == 0)
            h.biBitCount = 32;
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = s.Width();
        h.biHeight = s.Height();
        h.biPlanes = 1;
        h.biCompression = BI_RGB;
        // For example, 10x5 at 24 bpp gives ((240+31)/32)*4 = 32 bytes per row, times 5 rows =
        // 160.
        h.biSizeImage = static_cast<DWORD>(((s.Width() * h.biBitCount + 31) / 32) * 4 * s.Height());
        return s.Height();
    }
    if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB || h.biWidth != s.Width())
        return 0;
    const bool topDown = h.biHeight < 0;
    const std::size_t stride = ((static_cast<std::size_t>(s.Width()) * h.biBitCount + 31) / 32) * 4;
    auto* out = static_cast<std::uint8_t*>(bits);
    UINT done = 0;
    for (UINT r = start; r < start + lines && r < static_cast<UINT>(s.Height()); ++r, ++done) {
        int y = topDown ? static_cast<int>(r) : s.Height() - 1 - static_cast<int>(r);
        // Scan start is written at the beginning of the caller's buffer.
        std::uint8_t* row = out + (r - start) * stride;
        for (int x = 0; x < s.Width(); ++x) {
            std::uint32_t p = s.Pixel(x, y);
            // Writes the low three bytes of the pixel in blue, green, red order. The fourth byte
            // of a 32-bit pixel is zeroed.
            std::uint8_t* px = row + x * (h.biBitCount / 8);
            px[0] = static_cast<std::uint8_t>(p);
            px[1] = static_cast<std::uint8_t>(p >> 8);
            px[2] = static_cast<std::uint8_t>(p >> 16);
            if (h.biBitCount == 32)
                px[3] = 0;
        }
    }
    return static_cast<int>(done);
}

int SetDIBits(HDC hdc, HBITMAP hbmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi,
              UINT usage) {
    auto bmp = FindBitmap(hbmp);
    // Shared bitmaps are refused, as is a call with zero lines.
    if (!bmp || bmp->shared || !bmi || !bits || usage != DIB_RGB_COLORS || lines == 0)
        return 0;
    DibLayout l;
    if (!ParseInfo(bmi, l, nullptr))
        return 0;
    // Decode just the given scan lines as a DIB of their own.
    std::vector<std::uint8_t> header(TableBytes(bmi, l));
    std::memcpy(header.data(), bmi, header.size());
    auto* hh = reinterpret_cast<BITMAPINFOHEADER*>(header.data());
    hh->biHeight = static_cast<LONG>(l.topDown ? -static_cast<LONG>(lines) : static_cast<LONG>(lines));
    std::shared_ptr<Surface> part = SurfaceFromDib(reinterpret_cast<const BITMAPINFO*>(header.data()), bits,
                                                   std::numeric_limits<std::size_t>::max());
    if (!part)
        return 0;
    Surface& s = *bmp->surface;
    int done = 0;
    for (int r = 0; r < part->Height(); ++r) {
        // Scan numbers count from the top of a top-down DIB and from the bottom of a bottom-up one.
        int scan = static_cast<int>(start) + (l.topDown ? r : part->Height() - 1 - r);
        // The row position uses the full DIB's height from the caller's header. Rows that fall
        // outside the surface are skipped and not counted.
        int y = l.topDown ? scan : l.height - 1 - scan;
        if (y < 0 || y >= s.Height())
            continue;
        std::copy(part->Row(r), part->Row(r) + std::min(part->Width(), s.Width()), s.Row(y));
        ++done;
    }
    return done;
}

// ---------------------------------------------------------------------------------------------------------------
// Blits

namespace {

// The source of a blit from a DC: its surface and the device-to-surface offset.
bool SourceFrom(DcObj& src, DcObj& dst, raster::BlitSource& out) {
    // Fails when the source DC has no pixels. For a monochrome source, the destination's text and
    // background colours colour its bits. The source's background colour is used for
    // colour-to-monochrome transfers.
    Surface* s = src.Pixels();
    if (!s)
        return false;
    out.surface = s;
    out.mono = s->IsMonochrome();
    out.monoText = PixelFromColor(dst.st.textColor);
    out.monoBack = PixelFromColor(dst.st.bkColor);
    out.backForMonoDest = PixelFromColor(src.st.bkColor);
    return true;
}

// Describes the source for the QUARN_RECORD calls as its surface size, or dc(none).
std::string SourceArg(DcObj& src) {
    Surface* s = src.Pixels();
    if (!s)
        return "dc(none)";
    return "dc(" + std::to_string(s->Width()) + "x" + std::to_string(s->Height()) + ")";
}

// Pictures of one bitmap kept at most: a few zoom levels of each symbol.
constexpr std::size_t kScaledPerBitmap = 8;

// The scaled picture of a shared (read-only) resource bitmap for a stretch from the source rectangle to a
// destination of dw x dh device pixels, made once by the same stretch onto a blank surface. Blitting it
// unstretched with the same raster operation gives the pixels of the stretch itself when the mapping is the
// same everywhere in the destination: the source rectangle lies inside the bitmap (no destination pixel is
// skipped), source and destination are colour, the operation reads no pattern, nothing is mirrored. Null when
// those do not hold; the caller then stretches.
std::shared_ptr<const Surface> ScaledPicture(BitmapObj& bmp, const raster::BlitSource& bs,
                                             const raster::Canvas& c, long long dw, long long dh,
                                             std::uint8_t code, int stretchMode) {
    const Surface* s = bmp.surface.get();
    if (!s || bs.mono || s->IsMonochrome() || !c.surface || c.surface->IsMonochrome())
        return nullptr;
    if (raster::RopUsesPattern(code) || !raster::RopUsesSource(code))
        return nullptr;
    if (bs.w <= 0 || bs.h <= 0 || dw <= 0 || dh <= 0 || (bs.w == dw && bs.h == dh))
        return nullptr;
    if (bs.x < 0 || bs.y < 0 || bs.x + bs.w > s->Width() || bs.y + bs.h > s->Height())
        return nullptr;
    // Far larger than the bitmap (a printer page): stretched each time rather than kept.
    if (dw > 4096 || dh > 4096 || dw * dh > 1024 * 1024)
        return nullptr;
    // The cache is searched under the bitmap's mutex. The key includes the stretch mode but not
    // the raster operation, because the picture is always made with SRCCOPY.
    std::lock_guard lock(bmp.scaledMutex);
    for (const BitmapObj::Scaled& k : bmp.scaled)
        if (k.x == bs.x && k.y == bs.y && k.w == bs.w && k.h == bs.h && k.dw == dw && k.dh == dh &&
            k.stretchMode == stretchMode)
            return k.picture;
    // The blank picture starts filled with 0xFFFFFFFF and is then fully covered by the stretch.
    auto picture = std::make_shared<Surface>(static_cast<int>(dw), static_cast<int>(dh), 0xFFFFFFFFu);
    raster::Canvas pc;
    pc.surface = picture.get();
    pc.SetClip(PixelRegion::FromRect(0, 0, picture->Width(), picture->Height()));
    raster::Blit(pc, 0, 0, dw, dh, &bs, nullptr, SRCCOPY, stretchMode);
    // When full, the oldest picture is dropped first.
    if (bmp.scaled.size() >= kScaledPerBitmap)
        bmp.scaled.erase(bmp.scaled.begin());
    bmp.scaled.push_back({bs.x, bs.y, bs.w, bs.h, dw, dh, stretchMode, picture});
    return picture;
}

// Shared by BitBlt, StretchBlt and PatBlt. It returns false only when the operation reads a source
// that is missing or has no pixels. An unusable canvas returns true with nothing drawn.
bool DoBlit(DcObj& dst, int x, int y, int w, int h, DcObj* src, int sx, int sy, int sw, int sh, DWORD rop,
            bool stretch) {
    // The operation code is the third byte of the raster op. For example, SRCCOPY, 0x00CC0020,
    // gives 0xCC.
    const std::uint8_t code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
    const bool useSrc = raster::RopUsesSource(code);
    // Corners in 64 bits: x + w and the device width never overflow.
    const DcObj::Point64 d0 = dst.ToDevice64(x, y);
    const DcObj::Point64 d1 = dst.ToDevice64(static_cast<long long>(x) + w, static_cast<long long>(y) + h);
    raster::BlitSource bs;
    if (useSrc) {
        if (!src || !SourceFrom(*src, dst, bs))
            return false;
        const DcObj::Point64 s0 = src->ToDevice64(sx, sy);
        const DcObj::Point64 s1 =
            src->ToDevice64(static_cast<long long>(sx) + sw, static_cast<long long>(sy) + sh);
        // The source corners in device coordinates plus the source DC's origin give surface
        // coordinates. Width and height come from the mapped corners, so a mirroring mapping can
        // make them negative.
        bs.x = s0.x + src->origin.x;
        bs.y = s0.y + src->origin.y;
        bs.w = s1.x - s0.x;
        bs.h = s1.y - s0.y;
    }
    const raster::Canvas& c = dst.Canvas();
    if (!c.IsUsable())
        return true;
    // BitBlt always uses COLORONCOLOR. StretchBlt uses the destination DC's stretch mode.
    const int mode = stretch ? dst.st.stretchMode : COLORONCOLOR;
    raster::Ink brush = dst.BrushInk();
    // The brush is set to R2_COPYPEN so that the raster op alone decides how pixels mix.
    brush.rop2 = R2_COPYPEN;
    bool done = false;
    // The cached picture is tried only for a stretch from a memory DC that holds a shared bitmap.
    if (useSrc && stretch && src->type == DcType::Memory && src->st.bitmap && src->st.bitmap->shared) {
        if (std::shared_ptr<const Surface> picture =
                ScaledPicture(*src->st.bitmap, bs, c, d1.x - d0.x, d1.y - d0.y, code, mode)) {
            raster::BlitSource ps = bs;
            ps.surface = picture.get();
            ps.x = ps.y = 0;
            ps.w = picture->Width();
            ps.h = picture->Height();
            // The picture is already at the destination size, so it is blitted 1:1 with the
            // caller's raster op.
            raster::Blit(c, d0.x, d0.y, ps.w, ps.h, &ps, nullptr, rop, COLORONCOLOR);
            done = true;
        }
    }
    if (!done)
        raster::Blit(c, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, useSrc ? &bs : nullptr, &brush, rop, mode);
    // On a printer's page the blit also goes out as an image of the source at its own resolution (or a fill).
    if (PdfPages* v = PageVectors(dst))
        v->Blit(c, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, useSrc ? &bs : nullptr, &brush, rop, mode);
    return true;
}

} // namespace

BOOL BitBlt(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int sx, int sy, DWORD rop) {
    auto dst = FindDC(hdcDest);
    if (!dst)
        return FALSE;
    auto src = FindDC(hdcSrc);
    QUARN_RECORD(*dst, "BitBlt", x, y, w, h, src ? SourceArg(*src) : std::string("NULL"), sx, sy,
                 static_cast<unsigned long>(rop));
    // Source and destination are the same size.
    return DoBlit(*dst, x, y, w, h, src.get(), sx, sy, w, h, rop, false);
}

BOOL StretchBlt(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int sx, int sy, int sw, int sh,
                DWORD rop) {
    auto dst = FindDC(hdcDest);
    if (!dst)
        return FALSE;
    auto src = FindDC(hdcSrc);
    QUARN_RECORD(*dst, "StretchBlt", x, y, w, h, src ? SourceArg(*src) : std::string("NULL"), sx, sy, sw, sh,
                 static_cast<unsigned long>(rop));
    return DoBlit(*dst, x, y, w, h, src.get(), sx, sy, sw, sh, rop, true);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "PatBlt", x, y, w, h, static_cast<unsigned long>(rop));
    // Raster ops that read a source are refused.
    if (raster::RopUsesSource(static_cast<std::uint8_t>((rop >> 16) & 0xFF)))
        return FALSE;
    return DoBlit(*dc, x, y, w, h, nullptr, 0, 0, 0, 0, rop, false);
}

BOOL MaskBlt(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int sx, int sy, HBITMAP hbmMask, int mx,
             int my, DWORD rop) {
    auto dst = FindDC(hdcDest);
    if (!dst)
        return FALSE;
    auto src = FindDC(hdcSrc);
    QUARN_RECORD(*dst, "MaskBlt", x, y, w, h, sx, sy, mx, my, static_cast<unsigned long>(rop));
    // The low three bytes give the foreground op. The background op takes the top byte as its
    // code, with the same low 16 bits. For example, 0xAACC0020 gives 0x00CC0020 and 0x00AA0020.
    const DWORD fore = rop & 0x00FFFFFF;
    const DWORD back = ((rop >> 8) & 0x00FF0000) | (fore & 0xFFFF);
    auto mask = FindBitmap(hbmMask);
    // Without a mask, this is a plain BitBlt with the foreground op.
    if (!mask)
        return DoBlit(*dst, x, y, w, h, src.get(), sx, sy, w, h, fore, false);
    // Mask bit 1 (white) takes the foreground operation, 0 (black) the background one; only the part of the
    // rectangle in the visible area is sorted.
    POINT d0 = dst->ToDevice(x, y);
    PixelRegion::Builder white, black;
    const Surface& m = *mask->surface;
    const raster::Canvas& c = dst->Canvas();
    const RECT box = c.DeviceBounds();
    // Limits the scan to the canvas bounds. For example, box.top 0 with d0.y of -10 gives j0 = 10.
    const long long j0 = std::max<long long>(0, static_cast<long long>(box.top) - d0.y),
                    j1 = std::min<long long>(h, static_cast<long long>(box.bottom) - d0.y);
    const long long i0 = std::max<long long>(0, static_cast<long long>(box.left) - d0.x),
                    i1 = std::min<long long>(w, static_cast<long long>(box.right) - d0.x);
    for (long long j = j0; j < j1; ++j)
        for (long long i = i0; i < i1; ++i) {
            // Mask pixels are offset by mx and my. Any pixel outside the mask counts as black.
            const long long px = mx + i, py = my + j;
            bool set = px >= 0 && py >= 0 && px < m.Width() && py < m.Height() &&
                       (m.Pixel(static_cast<int>(px), static_cast<int>(py)) & 0xFFFFFF) == 0xFFFFFF;
            (set ? white : black)
                .Add(static_cast<int>(d0.y + j + c.oy), static_cast<int>(d0.x + i + c.ox),
                     static_cast<int>(d0.x + i + 1 + c.ox));
        }
    PixelRegion saved = c.Clip();
    raster::Canvas cw = c, cb = c;
    // Each copy of the canvas clips to its own half, so the two blits draw disjoint pixels.
    cw.SetClip(saved.Intersect(white.Build()));
    cb.SetClip(saved.Intersect(black.Build()));
    raster::BlitSource bs;
    const bool haveSrc = src && SourceFrom(*src, *dst, bs);
    if (haveSrc) {
        POINT s0 = src->ToDevice(sx, sy);
        bs.x = s0.x + src->origin.x;
        bs.y = s0.y + src->origin.y;
        // No stretch happens here: the source size equals the destination size.
        bs.w = w;
        bs.h = h;
    }
    raster::Ink brush = dst->BrushInk();
    brush.rop2 = R2_COPYPEN;
    auto run = [&](const raster::Canvas& cv, DWORD r) {
        bool needs = raster::RopUsesSource(static_cast<std::uint8_t>((r >> 16) & 0xFF));
        // A half whose op reads a source is skipped when there is none. The other half is still
        // drawn.
        if (needs && !haveSrc)
            return;
        raster::Blit(cv, d0.x, d0.y, w, h, needs ? &bs : nullptr, &brush, r, COLORONCOLOR);
    };
    run(cw, fore);
    run(cb, back);
    if (PdfPages* v = PageVectors(*dst))
        v->Fallback(c, d0.x, d0.y, static_cast<long long>(d0.x) + w, static_cast<long long>(d0.y) + h);
    return TRUE;
}

// Decodes the whole DIB, blits the source rectangle with the DC's stretch mode, and returns the
// number of source scans.
int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    QUARN_RECORD(*dc, "StretchDIBits", x, y, w, h, sx, sy, sw, sh, static_cast<unsigned long>(rop));
    if (usage != DIB_RGB_COLORS)
        return 0;
    DibLayout l;
    if (!ParseInfo(info, l, nullptr))
        return 0;
    // No length is known here, so the bit-length check is skipped.
    std::shared_ptr<Surface> s = Decode(l, bits, std::numeric_limits<std::size_t>::max(), nullptr);
    if (!s)
        return 0;
    raster::BlitSource bs;
    bs.surface = s.get();
    bs.x = sx;
    // The source rectangle of a bottom-up DIB is measured from its bottom row.
    bs.y = l.topDown ? sy : static_cast<long long>(l.height) - sy - sh;
    if (!l.topDown && sh < 0)
        bs.y = static_cast<long long>(l.height) - sy - sh -
               2; // rows sy+sh+1..sy counted from the bottom, lowest first
    bs.w = sw;
    bs.h = sh;
    const DcObj::Point64 d0 = dc->ToDevice64(x, y);
    const DcObj::Point64 d1 = dc->ToDevice64(static_cast<long long>(x) + w, static_cast<long long>(y) + h);
    const raster::Canvas& c = dc->Canvas();
    if (c.IsUsable()) {
        raster::Ink brush = dc->BrushInk();
        brush.rop2 = R2_COPYPEN;
        const bool usesSrc = raster::RopUsesSource(static_cast<std::uint8_t>((rop >> 16) & 0xFF));
        raster::Blit(c, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, usesSrc ? &bs : nullptr, &brush, rop,
                     dc->st.stretchMode);
        if (PdfPages* v = PageVectors(*dc))
            v->Blit(c, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, usesSrc ? &bs : nullptr, &brush, rop,
                    dc->st.stretchMode);
    }
    // Returns the scan count as a positive value, so -5 gives 5. It saturates because negating
    // INT_MIN does not fit in an int.
    return sh < 0 ? raster::SaturateInt(-static_cast<long long>(sh)) : sh;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
    auto dc = FindDC(hdc);
    if (!dc || !info || !bits || usage != DIB_RGB_COLORS)
        return 0;
    QUARN_RECORD(*dc, "SetDIBitsToDevice", x, y, static_cast<int>(w), static_cast<int>(h), sx, sy);
    DibLayout l;
    if (!ParseInfo(info, l, nullptr))
        return 0;
    std::vector<std::uint8_t> header(TableBytes(info, l));
    std::memcpy(header.data(), info, header.size());
    auto* hh = reinterpret_cast<BITMAPINFOHEADER*>(header.data());
    // The copied header describes only the given lines and is parsed again, so Decode reads just
    // those scans.
    hh->biHeight = l.topDown ? -static_cast<LONG>(lines) : static_cast<LONG>(lines);
    DibLayout part;
    if (!ParseInfo(reinterpret_cast<const BITMAPINFO*>(header.data()), part, nullptr))
        return 0;
    std::shared_ptr<Surface> s = Decode(part, bits, std::numeric_limits<std::size_t>::max(), nullptr);
    if (!s)
        return 0;
    raster::BlitSource bs;
    bs.surface = s.get();
    bs.x = sx;
    // The given lines are scans start..start+lines-1; sy counts from the bottom for a bottom-up DIB.
    const long long first = start, count = lines, height = h;
    bs.y = l.topDown ? sy - first : count - (sy - first) - height;
    bs.w = w;
    bs.h = h;
    POINT d0 = dc->ToDevice(x, y);
    const raster::Canvas& c = dc->Canvas();
    if (c.IsUsable()) {
        // The pixels are copied unstretched, w by h, with SRCCOPY.
        raster::Blit(c, d0.x, d0.y, w, h, &bs, nullptr, SRCCOPY, COLORONCOLOR);
        if (PdfPages* v = PageVectors(*dc))
            v->Blit(c, d0.x, d0.y, w, h, &bs, nullptr, SRCCOPY, COLORONCOLOR);
    }
    // The result is lines, whatever part of it was drawn.
    return static_cast<int>(lines);
}
