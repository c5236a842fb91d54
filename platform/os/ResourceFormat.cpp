// Encoders and decoders of the resource pack and its typed entries. Little-endian throughout; every read
// is bounds-checked and a decoder that meets anything odd returns nothing rather than a half-built value.

#include "platform/os/ResourceFormat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <tuple>

namespace platform {

namespace {

// Appends little-endian values to a growing buffer; strings and blobs carry a 32-bit length prefix
// before their bytes, the same layout ByteReader::Str and Blob read back. Example: U32(0x12345678)
// appends 78 56 34 12, because it writes the low 16 bits first and each U16 writes its low byte
// first.
class ByteWriter {
public:
    void U8(std::uint8_t v) { m_out.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Str(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        m_out.insert(m_out.end(), s.begin(), s.end());
    }
    void Blob(const std::vector<std::uint8_t>& b) {
        U32(static_cast<std::uint32_t>(b.size()));
        m_out.insert(m_out.end(), b.begin(), b.end());
    }
    // Moves the buffer out, leaving m_out in the moved-from state, so call it once, after the last
    // write.
    std::vector<std::uint8_t> Take() { return std::move(m_out); }

private:
    std::vector<std::uint8_t> m_out;
};

// Reads with a sticky failure flag: after the first short read every value is zero and Ok() is false.
class ByteReader {
public:
    // Holds only a span, so the bytes must outlive the reader.
    explicit ByteReader(std::span<const std::uint8_t> in) : m_in(in) {}

    bool Ok() const { return m_ok; }
    // False after any failed read as well as when bytes remain, so a decoder that ends on !AtEnd()
    // rejects short input and trailing bytes with one test.
    bool AtEnd() const { return m_ok && m_pos == m_in.size(); }
    std::size_t Remaining() const { return m_ok ? m_in.size() - m_pos : 0; }

    std::uint8_t U8() {
        if (!Need(1))
            return 0;
        return m_in[m_pos++];
    }
    std::uint16_t U16() {
        if (!Need(2))
            return 0;
        std::uint16_t v = static_cast<std::uint16_t>(m_in[m_pos] | (m_in[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    std::uint32_t U32() {
        if (!Need(4))
            return 0;
        std::uint32_t v = static_cast<std::uint32_t>(m_in[m_pos]) |
                          (static_cast<std::uint32_t>(m_in[m_pos + 1]) << 8) |
                          (static_cast<std::uint32_t>(m_in[m_pos + 2]) << 16) |
                          (static_cast<std::uint32_t>(m_in[m_pos + 3]) << 24);
        m_pos += 4;
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::string Str() {
        // When the length read fails, m_ok is already false and even Need(0) refuses, so the
        // string comes back empty.
        std::uint32_t n = U32();
        if (!Need(n))
            return {};
        std::string s(reinterpret_cast<const char*>(m_in.data() + m_pos), n);
        m_pos += n;
        return s;
    }
    std::vector<std::uint8_t> Blob() {
        std::uint32_t n = U32();
        if (!Need(n))
            return {};
        std::vector<std::uint8_t> b(m_in.begin() + static_cast<std::ptrdiff_t>(m_pos),
                                    m_in.begin() + static_cast<std::ptrdiff_t>(m_pos + n));
        m_pos += n;
        return b;
    }
    // A count of elements that each take at least minSize bytes: refused when the rest cannot hold them.
    std::uint32_t Count(std::size_t minSize) {
        // Example: with 20 bytes left and minSize 9, 20 / 9 = 2, so a count of 3 fails the reader
        // and returns 0. A minSize of 0 skips the test.
        std::uint32_t n = U32();
        if (m_ok && minSize > 0 && n > Remaining() / minSize)
            m_ok = false;
        return m_ok ? n : 0;
    }
    void Fail() { m_ok = false; }

private:
    // m_pos never passes m_in.size(), so the subtraction cannot wrap. Once failed, every later
    // Need fails and m_pos stays where it was.
    bool Need(std::size_t n) {
        if (!m_ok || n > m_in.size() - m_pos)
            m_ok = false;
        return m_ok;
    }

    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

// Raw little-endian access at fixed offsets with no bounds test: callers must already know that p
// has room for the 2 or 4 bytes.
std::uint32_t ReadLE32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadLE16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
void WriteLE32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}
void WriteLE16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Geometry stays within what a window can have; anything beyond is damage.
bool SaneCoordinate(std::int32_t v) {
    // The range of a signed 16-bit value; extents below add the rule that they are not negative.
    return v >= -32768 && v <= 32767;
}
bool SaneExtent(std::int32_t v) {
    return v >= 0 && v <= 32767;
}

// The smallest encoded control: the length prefixes of an empty class name and text, the id, the
// four geometry fields (16), style, exStyle, image id and the item count, 44 bytes in all.
constexpr std::size_t kMinControlSize = 4 + 4 + 4 + 16 + 4 + 4 + 4 + 4;
// A flag byte, the id and the length prefix of an empty text.
constexpr std::size_t kMinMenuItemSize = 1 + 4 + 4;

// Writes a count, then for each item a flag byte (bit 0 popup, 1 separator, 2 grayed, 3 checked, 4
// disabled), the id and the text. A popup's children follow its text at once, depth first, before
// its next sibling.
void EncodeMenuItems(ByteWriter& w, const std::vector<MenuItem>& items) {
    w.U32(static_cast<std::uint32_t>(items.size()));
    for (const MenuItem& item : items) {
        std::uint8_t flags = (item.popup ? 1 : 0) | (item.separator ? 2 : 0) | (item.grayed ? 4 : 0) |
                             (item.checked ? 8 : 0) | (item.disabled ? 16 : 0);
        w.U8(flags);
        w.U32(item.id);
        w.Str(item.text);
        if (item.popup)
            EncodeMenuItems(w, item.children);
    }
}

bool DecodeMenuItems(ByteReader& r, std::vector<MenuItem>& items, int depth) {
    // The top level is depth 0, so nesting deeper than kMaxMenuDepth levels is refused before
    // anything is read.
    if (depth > kMaxMenuDepth)
        return false;
    std::uint32_t count = r.Count(kMinMenuItemSize);
    for (std::uint32_t i = 0; i < count && r.Ok(); ++i) {
        MenuItem item;
        std::uint8_t flags = r.U8();
        // Only the five bits the encoder sets may appear.
        if (flags & ~0x1Fu)
            return false;
        item.popup = flags & 1;
        item.separator = flags & 2;
        item.grayed = flags & 4;
        item.checked = flags & 8;
        item.disabled = flags & 16;
        if (item.popup && item.separator)
            return false;
        item.id = r.U32();
        item.text = r.Str();
        // Children are decoded in place; a failure anywhere below fails every level above it, and
        // DecodeMenu then drops the partly filled tree.
        if (item.popup && !DecodeMenuItems(r, item.children, depth + 1))
            return false;
        items.push_back(std::move(item));
    }
    return r.Ok();
}

// Image first, then mask, each a length-prefixed blob; an absent mask is a zero length.
void EncodeIconImage(ByteWriter& w, const IconImage& image) {
    w.Blob(image.image);
    w.Blob(image.mask);
}

// Both blobs are read before the single r.Ok() test. The image must be a DIB that ParsePackedDib
// accepts; a mask, when present, must be a 1-bit DIB of the same width and height, compared after
// ParsePackedDib has made top-down heights positive.
bool DecodeIconImage(ByteReader& r, IconImage& image) {
    image.image = r.Blob();
    image.mask = r.Blob();
    if (!r.Ok())
        return false;
    auto info = ParsePackedDib(image.image);
    if (!info)
        return false;
    if (!image.mask.empty()) {
        auto mask = ParsePackedDib(image.mask);
        if (!mask || mask->bitCount != 1 || mask->width != info->width || mask->height != info->height)
            return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------

std::vector<std::uint8_t> EncodeDialog(const DialogTemplate& d) {
    // The write order here must match DecodeDialog read for read; the control count and each
    // control's item count are 32-bit prefixes.
    ByteWriter w;
    w.Str(d.caption);
    w.U32(d.style);
    w.U32(d.exStyle);
    w.Str(d.fontFace);
    w.I32(d.fontSize);
    w.I32(d.x);
    w.I32(d.y);
    w.I32(d.cx);
    w.I32(d.cy);
    w.U32(static_cast<std::uint32_t>(d.controls.size()));
    for (const DialogControl& c : d.controls) {
        w.Str(c.className);
        w.I32(c.id);
        w.Str(c.text);
        w.I32(c.x);
        w.I32(c.y);
        w.I32(c.cx);
        w.I32(c.cy);
        w.U32(c.style);
        w.U32(c.exStyle);
        w.U32(c.imageId);
        w.U32(static_cast<std::uint32_t>(c.items.size()));
        for (const std::string& item : c.items)
            w.Str(item);
    }
    return w.Take();
}

// Header values are range-checked before any control is read. Each control is then checked as a
// whole after its reads, and a single trailing byte rejects the dialog.
std::optional<DialogTemplate> DecodeDialog(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    DialogTemplate d;
    d.caption = r.Str();
    d.style = r.U32();
    d.exStyle = r.U32();
    d.fontFace = r.Str();
    d.fontSize = r.I32();
    d.x = r.I32();
    d.y = r.I32();
    d.cx = r.I32();
    d.cy = r.I32();
    // Font size 0 to 200; the origin is signed 16-bit, the size 0 to 32767.
    if (!r.Ok() || d.fontSize < 0 || d.fontSize > 200 || !SaneCoordinate(d.x) || !SaneCoordinate(d.y) ||
        !SaneExtent(d.cx) || !SaneExtent(d.cy))
        return std::nullopt;
    // Count(kMinControlSize) rejects a control count that the remaining bytes could not hold.
    std::uint32_t count = r.Count(kMinControlSize);
    for (std::uint32_t i = 0; i < count && r.Ok(); ++i) {
        DialogControl c;
        c.className = r.Str();
        c.id = r.I32();
        c.text = r.Str();
        c.x = r.I32();
        c.y = r.I32();
        c.cx = r.I32();
        c.cy = r.I32();
        c.style = r.U32();
        c.exStyle = r.U32();
        c.imageId = r.U32();
        // Each item string takes at least its 4-byte length prefix.
        std::uint32_t items = r.Count(4);
        for (std::uint32_t k = 0; k < items && r.Ok(); ++k)
            c.items.push_back(r.Str());
        // The class name must not be empty, and the id must lie in -1 to 0xFFFF.
        if (!r.Ok() || c.className.empty() || !SaneCoordinate(c.x) || !SaneCoordinate(c.y) ||
            !SaneExtent(c.cx) || !SaneExtent(c.cy) || c.id < -1 || c.id > 0xFFFF)
            return std::nullopt;
        d.controls.push_back(std::move(c));
    }
    if (!r.AtEnd())
        return std::nullopt;
    return d;
}

std::vector<std::uint8_t> EncodeMenu(const MenuTemplate& menu) {
    ByteWriter w;
    EncodeMenuItems(w, menu.items);
    return w.Take();
}

// The top-level items start at depth 0 and must use up the whole input.
std::optional<MenuTemplate> DecodeMenu(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    MenuTemplate menu;
    if (!DecodeMenuItems(r, menu.items, 0) || !r.AtEnd())
        return std::nullopt;
    return menu;
}

// Five bytes per entry: the flags byte, then the 16-bit key and the 16-bit command.
std::vector<std::uint8_t> EncodeAccelerators(const AcceleratorTable& table) {
    ByteWriter w;
    w.U32(static_cast<std::uint32_t>(table.entries.size()));
    for (const AcceleratorEntry& e : table.entries) {
        w.U8(e.flags);
        w.U16(e.key);
        w.U16(e.command);
    }
    return w.Take();
}

std::optional<AcceleratorTable> DecodeAccelerators(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    AcceleratorTable table;
    // Five bytes per entry, matching the encoder.
    std::uint32_t count = r.Count(5);
    for (std::uint32_t i = 0; i < count && r.Ok(); ++i) {
        AcceleratorEntry e;
        e.flags = r.U8();
        e.key = r.U16();
        e.command = r.U16();
        // Flags beyond the low five bits reject the whole table.
        if (e.flags & ~0x1Fu)
            return std::nullopt;
        table.entries.push_back(e);
    }
    if (!r.AtEnd())
        return std::nullopt;
    return table;
}

// The button size and bitmap id come before the count of 32-bit button ids.
std::vector<std::uint8_t> EncodeToolbar(const ToolbarTemplate& t) {
    ByteWriter w;
    w.I32(t.buttonWidth);
    w.I32(t.buttonHeight);
    w.U32(t.bitmapId);
    w.U32(static_cast<std::uint32_t>(t.buttons.size()));
    for (std::uint32_t id : t.buttons)
        w.U32(id);
    return w.Take();
}

std::optional<ToolbarTemplate> DecodeToolbar(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    ToolbarTemplate t;
    t.buttonWidth = r.I32();
    t.buttonHeight = r.I32();
    t.bitmapId = r.U32();
    std::uint32_t count = r.Count(4);
    for (std::uint32_t i = 0; i < count && r.Ok(); ++i)
        t.buttons.push_back(r.U32());
    // The range checks come last: both button dimensions must lie in 1 to 256, and all bytes must
    // be used.
    if (!r.AtEnd() || t.buttonWidth < 1 || t.buttonWidth > 256 || t.buttonHeight < 1 || t.buttonHeight > 256)
        return std::nullopt;
    return t;
}

// The hotspot comes first, then the picture as EncodeIconImage lays it out.
std::vector<std::uint8_t> EncodeCursor(const CursorData& c) {
    ByteWriter w;
    w.I32(c.hotspotX);
    w.I32(c.hotspotY);
    EncodeIconImage(w, c.picture);
    return w.Take();
}

std::optional<CursorData> DecodeCursor(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    CursorData c;
    c.hotspotX = r.I32();
    c.hotspotY = r.I32();
    // The trailing AtEnd test rejects any bytes after the mask blob.
    if (!r.Ok() || !DecodeIconImage(r, c.picture) || !r.AtEnd())
        return std::nullopt;
    // DecodeIconImage returns only a bool, so the header is parsed again for its size. It cannot
    // fail here, because the same bytes were just accepted, so info is set.
    auto info = ParsePackedDib(c.picture.image);
    // The hotspot must fall inside the picture: for a width of 32, hotspotX may be 0 to 31.
    if (c.hotspotX < 0 || c.hotspotY < 0 || c.hotspotX >= info->width || c.hotspotY >= info->height)
        return std::nullopt;
    return c;
}

std::vector<std::uint8_t> EncodeIcon(const IconData& icon) {
    ByteWriter w;
    w.U32(static_cast<std::uint32_t>(icon.images.size()));
    for (const IconImage& image : icon.images)
        EncodeIconImage(w, image);
    return w.Take();
}

std::optional<IconData> DecodeIcon(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    IconData icon;
    // Each image takes at least its two blob length prefixes, 8 bytes.
    std::uint32_t count = r.Count(8);
    for (std::uint32_t i = 0; i < count && r.Ok(); ++i) {
        IconImage image;
        if (!DecodeIconImage(r, image))
            return std::nullopt;
        icon.images.push_back(std::move(image));
    }
    // An icon with no image is refused.
    if (!r.AtEnd() || icon.images.empty())
        return std::nullopt;
    return icon;
}

// ---------------------------------------------------------------------------------------------------------

std::optional<DibInfo> ParsePackedDib(std::span<const std::uint8_t> bytes, std::string* why) {
    // Stores the reason in why only when a pointer was given, then returns nothing.
    auto refuse = [&](const char* reason) -> std::optional<DibInfo> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // Only the 40-byte BITMAPINFOHEADER is accepted, with width at 4, height at 8, planes at 12,
    // bit count at 14, compression at 16 and colours used at 32.
    if (bytes.size() < 40)
        return refuse("shorter than a BITMAPINFOHEADER");
    const std::uint8_t* p = bytes.data();
    if (ReadLE32(p) != 40)
        return refuse("header size is not 40");
    DibInfo info;
    std::int32_t width = static_cast<std::int32_t>(ReadLE32(p + 4));
    std::int32_t height = static_cast<std::int32_t>(ReadLE32(p + 8));
    std::uint16_t planes = ReadLE16(p + 12);
    info.bitCount = ReadLE16(p + 14);
    info.compression = ReadLE32(p + 16);
    std::uint32_t clrUsed = ReadLE32(p + 32);
    if (planes != 1)
        return refuse("planes is not 1");
    // A negative height marks top-down rows; zero is refused, and both dimensions must lie within
    // kMaxBitmapDimension.
    if (width < 1 || width > kMaxBitmapDimension || height == 0 || height < -kMaxBitmapDimension ||
        height > kMaxBitmapDimension)
        return refuse("width or height out of range");
    info.width = width;
    info.topDown = height < 0;
    info.height = height < 0 ? -height : height;
    switch (info.bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return refuse("unsupported bit count");
    }
    std::size_t maskBytes = 0;
    // Compression 3 is BI_BITFIELDS, with three 32-bit masks after the header; 0 is uncompressed,
    // and every other value is refused.
    if (info.compression == 3) {
        if (info.bitCount != 16 && info.bitCount != 32)
            return refuse("BI_BITFIELDS needs 16 or 32 bits per pixel");
        maskBytes = 12;
    } else if (info.compression != 0) {
        return refuse("compressed bitmaps are not supported");
    }
    // Example: at 4 bits and clrUsed 0 the table holds 16 entries; clrUsed 20 exceeds 16 and is
    // refused.
    if (info.bitCount <= 8) {
        std::uint32_t full = 1u << info.bitCount;
        if (clrUsed > full)
            return refuse("colour table larger than the depth allows");
        info.colourCount = clrUsed == 0 ? full : clrUsed;
    } else {
        if (clrUsed > 256)
            return refuse("colour table too large");
        info.colourCount = clrUsed;
    }
    // Pixel rows follow the header, the masks and the 4-byte colour entries. Example: 8 bits,
    // clrUsed 0: 40 + 0 + 256 * 4 = 1064.
    info.bitsOffset = 40 + maskBytes + static_cast<std::size_t>(info.colourCount) * 4;
    // Rows are padded to whole 32-bit words. Example: width 10 at 24 bits gives (240 + 31) / 32 =
    // 8 words, 32 bytes; at 1 bit it gives 1 word, 4 bytes.
    info.stride = ((static_cast<std::size_t>(info.width) * info.bitCount + 31) / 32) * 4;
    // Computed as a 64-bit sum so that the comparison sees the full size of the pixel data.
    std::uint64_t need = info.bitsOffset + static_cast<std::uint64_t>(info.stride) * info.height;
    if (need > bytes.size())
        return refuse("pixel rows run past the end of the data");
    return info;
}

// Returns 0x00RRGGBB. info must come from ParsePackedDib on these same bytes, since the row
// offsets trust its bitsOffset and stride. Coordinates outside the image give 0.
std::uint32_t DibPixel(std::span<const std::uint8_t> dib, const DibInfo& info, std::int32_t x,
                       std::int32_t y) {
    if (x < 0 || y < 0 || x >= info.width || y >= info.height)
        return 0;
    // Bottom-up rows store the image upside down: for height 10, y = 0 is stored row 9.
    std::int32_t row = info.topDown ? y : info.height - 1 - y;
    const std::uint8_t* line = dib.data() + info.bitsOffset + static_cast<std::size_t>(row) * info.stride;
    // Colour entries are stored blue, green, red, reserved; an index at or past colourCount gives
    // black.
    auto fromTable = [&](std::uint32_t index) -> std::uint32_t {
        if (index >= info.colourCount)
            return 0;
        const std::uint8_t* q = dib.data() + 40 + index * 4;
        return (static_cast<std::uint32_t>(q[2]) << 16) | (static_cast<std::uint32_t>(q[1]) << 8) | q[0];
    };
    // The masks sit at 40, 44 and 48 in red, green, blue order. Each channel is shifted down and
    // scaled to 0 to 255 with rounding: mask 0xF800 gives shift 11 and max 31, and value 31 gives
    // (31 * 255 + 15) / 31 = 255. A zero mask leaves its channel at 0.
    auto fromMasks = [&](std::uint32_t v) -> std::uint32_t {
        std::uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            std::uint32_t mask = ReadLE32(dib.data() + 40 + c * 4);
            if (mask == 0)
                continue;
            int shift = 0;
            while (!((mask >> shift) & 1))
                ++shift;
            std::uint32_t max = mask >> shift;
            std::uint32_t value = (v & mask) >> shift;
            std::uint32_t scaled =
                static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) * 255 + max / 2) / max);
            out |= (scaled & 0xFF) << (16 - 8 * c);
        }
        return out;
    };
    switch (info.bitCount) {
        case 1:
            // The leftmost pixel is the high bit: x = 10 reads byte 1 shifted by 5.
            return fromTable((line[x / 8] >> (7 - x % 8)) & 1);
        case 4:
            // Even x is the high nibble: x = 3 reads the low nibble of byte 1.
            return fromTable((line[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
        case 8:
            return fromTable(line[x]);
        case 16: {
            std::uint32_t v = ReadLE16(line + x * 2);
            if (info.compression == 3)
                return fromMasks(v);
            // Without masks, 16 bits are read as 5-5-5 with the top bit unused; five() scales 0 to
            // 31 onto 0 to 255, so 16 gives (4080 + 15) / 31 = 132.
            auto five = [](std::uint32_t c) { return (c * 255 + 15) / 31; };
            return (five((v >> 10) & 31) << 16) | (five((v >> 5) & 31) << 8) | five(v & 31);
        }
        case 24: {
            const std::uint8_t* q = line + x * 3;
            return (static_cast<std::uint32_t>(q[2]) << 16) | (static_cast<std::uint32_t>(q[1]) << 8) | q[0];
        }
        case 32: {
            std::uint32_t v = ReadLE32(line + x * 4);
            if (info.compression == 3)
                return fromMasks(v);
            // The top byte is dropped.
            return v & 0xFFFFFF;
        }
    }
    // Reached only for a bit count that ParsePackedDib refuses.
    return 0;
}

// Builds a bottom-up 1-bit DIB with a two-entry colour table. transparent is row-major from the
// top (index y * width + x); a set bit marks a pixel transparent, and indexes past the vector's
// end stay opaque.
std::vector<std::uint8_t> MakeMaskDib(std::int32_t width, std::int32_t height,
                                      const std::vector<bool>& transparent) {
    // Example: width 40 gives (40 + 31) / 32 = 2 words, 8 bytes per row.
    std::size_t stride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    // The 40-byte header, two 4-byte colour entries, then the rows. Zero-filled, so every pixel
    // starts as colour 0 and the unwritten header fields, compression among them, stay 0.
    std::vector<std::uint8_t> dib(40 + 8 + stride * static_cast<std::size_t>(height), 0);
    std::uint8_t* p = dib.data();
    WriteLE32(p, 40);
    WriteLE32(p + 4, static_cast<std::uint32_t>(width));
    WriteLE32(p + 8, static_cast<std::uint32_t>(height));
    WriteLE16(p + 12, 1);
    WriteLE16(p + 14, 1);
    // The image size goes at 20 and a colour count of 2 at 32.
    WriteLE32(p + 20, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)));
    WriteLE32(p + 32, 2);
    // Colour 0 black (opaque), colour 1 white (transparent).
    p[44] = p[45] = p[46] = 0xFF;
    for (std::int32_t y = 0; y < height; ++y) {
        // A positive height means bottom-up storage, so top row y lands in stored row height - 1 -
        // y.
        std::uint8_t* line = p + 48 + static_cast<std::size_t>(height - 1 - y) * stride;
        for (std::int32_t x = 0; x < width; ++x) {
            std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if (i < transparent.size() && transparent[i])
                line[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    return dib;
}

// ---------------------------------------------------------------------------------------------------------

// The reflected CRC-32 (polynomial 0xEDB88320), eight bytes a step through eight tables ("slicing by eight"):
// the packer and the tools check whole packs of megabytes with it.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    using Tables = std::array<std::array<std::uint32_t, 256>, 8>;
    // Built on the first call only; the language initialises a function-local static once, even
    // when first calls run concurrently.
    static const Tables tables = [] {
        Tables t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        // tables[k][i]: the CRC of byte i followed by k zero bytes.
        for (std::uint32_t i = 0; i < 256; ++i)
            for (int k = 1; k < 8; ++k)
                t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
        return t;
    }();
    // The standard inversion before and after; an empty input gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 8; n -= 8, p += 8) {
        // The running CRC absorbs the first four bytes. p[0] has seven bytes after it in the
        // block, so it looks up tables[7], and p[7] looks up tables[0].
        const std::uint32_t lo = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                        std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        crc = tables[7][lo & 0xFF] ^ tables[6][(lo >> 8) & 0xFF] ^ tables[5][(lo >> 16) & 0xFF] ^
              tables[4][lo >> 24] ^ tables[3][p[4]] ^ tables[2][p[5]] ^ tables[1][p[6]] ^ tables[0][p[7]];
    }
    // The final 0 to 7 bytes, one table step each.
    for (; n > 0; --n, ++p)
        crc = tables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Any value that is not one of the ten listed types gives false.
bool IsKnownResourceType(std::uint16_t type) {
    switch (static_cast<ResourceType>(type)) {
        case ResourceType::Cursor:
        case ResourceType::Bitmap:
        case ResourceType::Icon:
        case ResourceType::Menu:
        case ResourceType::Dialog:
        case ResourceType::String:
        case ResourceType::Accelerator:
        case ResourceType::GroupCursor:
        case ResourceType::GroupIcon:
        case ResourceType::Toolbar:
            return true;
    }
    return false;
}

// A second (type, id) is refused with false, and its data is dropped. Contains scans every item,
// so adding n items costs on the order of n squared comparisons.
bool PackWriter::Add(ResourceType type, std::uint32_t id, std::vector<std::uint8_t> data) {
    if (Contains(type, id))
        return false;
    m_items.push_back({type, id, std::move(data)});
    return true;
}

bool PackWriter::Contains(ResourceType type, std::uint32_t id) const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const Item& item) { return item.type == type && item.id == id; });
}

// Lays out the header, the directory, the check table, then each item's data on a 4-byte boundary,
// in sorted order, and seals the result with SealPack.
std::vector<std::uint8_t> PackWriter::Build() const {
    std::vector<const Item*> order;
    for (const Item& item : m_items)
        order.push_back(&item);
    // Sorted by (type, id), the strictly increasing order that ParseChecked demands and Find's
    // binary search needs; Add already keeps the keys unique.
    std::sort(order.begin(), order.end(), [](const Item* a, const Item* b) {
        return std::make_tuple(static_cast<std::uint16_t>(a->type), a->id) <
               std::make_tuple(static_cast<std::uint16_t>(b->type), b->id);
    });
    const std::size_t dirEnd = kPackHeaderSize + order.size() * kPackEntrySize;
    // The check table right after the directory; SealPack fills it in.
    std::vector<std::uint8_t> out(dirEnd + order.size() * 4 + 4, 0);
    std::size_t index = 0;
    for (const Item* item : order) {
        // Zero padding puts each item's data on a 4-byte boundary.
        while (out.size() % 4)
            out.push_back(0);
        std::uint8_t* e = out.data() + kPackHeaderSize + index * kPackEntrySize;
        WriteLE16(e, static_cast<std::uint16_t>(item->type));
        WriteLE32(e + 4, item->id);
        // The offset is the buffer's current end, where the insert below places the data.
        WriteLE32(e + 8, static_cast<std::uint32_t>(out.size()));
        WriteLE32(e + 12, static_cast<std::uint32_t>(item->data.size()));
        out.insert(out.end(), item->data.begin(), item->data.end());
        ++index;
    }
    // The header is written after the loop, since the file size is known only then: magic at 0,
    // versions at 8 and 10, count at 12, directory offset at 16, size at 20, and the table offset
    // at 28, equal to dirEnd. SealPack fills the checksum at 24.
    std::memcpy(out.data(), kPackMagic, sizeof kPackMagic);
    WriteLE16(out.data() + 8, kPackMajorVersion);
    WriteLE16(out.data() + 10, kPackMinorVersion);
    WriteLE32(out.data() + 12, static_cast<std::uint32_t>(order.size()));
    WriteLE32(out.data() + 16, static_cast<std::uint32_t>(kPackHeaderSize));
    WriteLE32(out.data() + 20, static_cast<std::uint32_t>(out.size()));
    WriteLE32(out.data() + 28, static_cast<std::uint32_t>(dirEnd));
    SealPack(out);
    return out;
}

namespace {

// Where a header puts the directory and the check table; nothing when the header is not a 1.x pack's.
struct PackLayout {
    // All offsets are 64-bit, so offset plus count times entry size does not wrap even for a count
    // near 2^32.
    std::uint32_t count = 0;
    std::uint64_t dirOffset = 0, dirEnd = 0;
    std::uint64_t table = 0, tableEnd = 0; // 0, 0: no check table
};

// Only magic and major version are tested; the minor version is ignored, and whether the directory
// or table lies inside bytes is left to callers.
std::optional<PackLayout> LayoutOf(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kPackHeaderSize || std::memcmp(bytes.data(), kPackMagic, sizeof kPackMagic) != 0 ||
        ReadLE16(bytes.data() + 8) != kPackMajorVersion)
        return std::nullopt;
    PackLayout l;
    l.count = ReadLE32(bytes.data() + 12);
    l.dirOffset = ReadLE32(bytes.data() + 16);
    l.dirEnd = l.dirOffset + std::uint64_t(l.count) * kPackEntrySize;
    l.table = ReadLE32(bytes.data() + 28);
    // A table offset of 0 means no table. Otherwise the table holds 4 bytes per entry plus 4: for
    // 3 entries, 16 bytes.
    if (l.table != 0)
        l.tableEnd = l.table + std::uint64_t(l.count) * 4 + 4;
    return l;
}

// The decoding checks of one typed entry; strings and group types are plain bytes.
bool DecodesSoundly(ResourceType type, std::span<const std::uint8_t> data) {
    // Runs the full decoder and keeps only whether it succeeded.
    switch (type) {
        case ResourceType::Bitmap:
            return ParsePackedDib(data).has_value();
        case ResourceType::Dialog:
            return DecodeDialog(data).has_value();
        case ResourceType::Menu:
            return DecodeMenu(data).has_value();
        case ResourceType::Accelerator:
            return DecodeAccelerators(data).has_value();
        case ResourceType::Toolbar:
            return DecodeToolbar(data).has_value();
        case ResourceType::Cursor:
            return DecodeCursor(data).has_value();
        case ResourceType::Icon:
            return DecodeIcon(data).has_value();
        default:
            return true;
    }
}

} // namespace

// Each checksum covers bytes that are already final: entry checksums first, then the one over
// directory and entry checksums, and last the header checksum over everything after the header,
// the table included.
void SealPack(std::vector<std::uint8_t>& pack) {
    const auto layout = LayoutOf(pack);
    // The final header write runs even when LayoutOf refused the header, so a pack shorter than
    // the header is left untouched.
    if (pack.size() < kPackHeaderSize)
        return;
    // The table is filled only where ParseChecked would accept it: right after the directory and
    // wholly inside the pack.
    if (layout && layout->table != 0 && layout->table == layout->dirEnd && layout->tableEnd <= pack.size()) {
        const std::span<const std::uint8_t> bytes(pack);
        for (std::uint32_t i = 0; i < layout->count; ++i) {
            const std::uint8_t* e = pack.data() + layout->dirOffset + std::size_t(i) * kPackEntrySize;
            const std::uint64_t offset = ReadLE32(e + 8), size = ReadLE32(e + 12);
            // An entry whose data runs past the end keeps its old slot, which is zero when the
            // pack came from Build.
            if (offset + size <= pack.size())
                WriteLE32(pack.data() + layout->table + std::size_t(i) * 4, Crc32(bytes.subspan(offset, size)));
        }
        // The span runs from the directory start to the last table slot: count * kPackEntrySize +
        // count * 4 bytes.
        const std::size_t checked = std::size_t(layout->tableEnd - 4 - layout->dirOffset);
        WriteLE32(pack.data() + layout->tableEnd - 4, Crc32(bytes.subspan(layout->dirOffset, checked)));
    }
    WriteLE32(pack.data() + 24, Crc32(std::span<const std::uint8_t>(pack).subspan(kPackHeaderSize)));
}

// Gives how many leading bytes hold the header, directory and check table, capped at fileSize;
// fileSize itself when the header is unreadable or there is no table.
std::size_t PackView::OpeningSize(std::span<const std::uint8_t> header, std::size_t fileSize) {
    const auto layout = LayoutOf(header);
    if (!layout || layout->table == 0)
        return fileSize;
    return static_cast<std::size_t>(std::min<std::uint64_t>(layout->tableEnd, fileSize));
}

// Checks every entry's checksum and decoding before returning.
std::optional<PackView> PackView::Parse(std::span<const std::uint8_t> bytes, std::string* why) {
    return ParseChecked(bytes, why, true);
}

// With a check table, checks only header, directory and table; each entry is then checked by
// CheckEntry when used. Without a table it checks as fully as Parse.
std::optional<PackView> PackView::ParseDirectory(std::span<const std::uint8_t> bytes, std::string* why) {
    return ParseChecked(bytes, why, false);
}

// whole selects the full up-front check; without a table the full check runs either way.
std::optional<PackView> PackView::ParseChecked(std::span<const std::uint8_t> bytes, std::string* why,
                                               bool whole) {
    auto refuse = [&](std::string reason) -> std::optional<PackView> {
        if (why)
            *why = std::move(reason);
        return std::nullopt;
    };
    if (bytes.size() < kPackHeaderSize)
        return refuse("shorter than the pack header");
    if (bytes.size() > kMaxPackSize)
        return refuse("larger than any pack");
    const std::uint8_t* p = bytes.data();
    if (std::memcmp(p, kPackMagic, sizeof kPackMagic) != 0)
        return refuse("not a resource pack (magic)");
    const auto layout = LayoutOf(bytes);
    if (!layout)
        return refuse("unsupported pack version");
    std::uint32_t count = layout->count;
    // The size recorded in the header must equal the span's length, so truncated or extended files
    // are refused.
    std::uint32_t fileSize = ReadLE32(p + 20);
    std::uint32_t crc = ReadLE32(p + 24);
    if (fileSize != bytes.size())
        return refuse("file size does not match the header (truncated?)");
    // Without a check table only the whole file's checksum tells a damaged resource.
    if ((whole || layout->table == 0) && Crc32(bytes.subspan(kPackHeaderSize)) != crc)
        return refuse("checksum mismatch (damaged)");
    std::uint64_t dirEnd = layout->dirEnd;
    // The directory may not overlap the header, and its 64-bit end must lie within the file.
    if (layout->dirOffset < kPackHeaderSize || dirEnd > bytes.size())
        return refuse("directory outside the file");

    PackView view;
    view.m_bytes = bytes;
    std::uint64_t dataStart = dirEnd;
    if (layout->table != 0) {
        // The same placement SealPack fills.
        if (layout->table != dirEnd)
            return refuse("check table not right after the directory");
        if (layout->tableEnd > bytes.size())
            return refuse("check table outside the file");
        // Covers the directory and the per-entry checksums, up to the last 4 bytes of the table,
        // where the stored value sits.
        const std::size_t checked = std::size_t(layout->tableEnd - 4 - layout->dirOffset);
        if (Crc32(bytes.subspan(layout->dirOffset, checked)) != ReadLE32(p + layout->tableEnd - 4))
            return refuse("directory checksum mismatch (damaged)");
        // Only the per-entry checksums; the last 4 bytes of the table are left out.
        view.m_checksums = bytes.subspan(dirEnd, std::size_t(count) * 4);
        // Entry data must start after the table, so it cannot overlap the header, directory or
        // table.
        dataStart = layout->tableEnd;
    }
    view.m_entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = p + layout->dirOffset + static_cast<std::size_t>(i) * kPackEntrySize;
        std::uint16_t type = ReadLE16(e);
        // Type at 0, id at 4, data offset at 8, size at 12.
        PackEntry entry{static_cast<ResourceType>(type), ReadLE32(e + 4), ReadLE32(e + 8), ReadLE32(e + 12)};
        if (!IsKnownResourceType(type))
            return refuse("unknown resource type " + std::to_string(type));
        // The end is summed in 64 bits before comparing with the file size.
        if (entry.offset < dataStart || static_cast<std::uint64_t>(entry.offset) + entry.size > bytes.size())
            return refuse("entry data outside the file");
        if (!view.m_entries.empty()) {
            const PackEntry& prev = view.m_entries.back();
            // Keys must be strictly increasing, so each (type, id) appears once and Find's
            // lower_bound finds it.
            if (std::make_tuple(static_cast<std::uint16_t>(prev.type), prev.id) >=
                std::make_tuple(type, entry.id))
                return refuse("directory not sorted or holds a duplicate");
        }
        view.m_entries.push_back(entry);
    }

    // Set before the full pass so CheckEntry really checks. After that pass it is cleared, and
    // later calls return true at once; in directory-only mode with a table it stays set.
    view.m_checkOnUse = true;
    if (whole || layout->table == 0) {
        for (const PackEntry& entry : view.m_entries)
            if (std::string reason; !view.CheckEntry(entry, &reason))
                return refuse(reason);
        view.m_checkOnUse = false;
    }
    return view;
}

// entry must be an element of this view's m_entries, such as Find returns: its checksum slot is
// taken from its address, so a copy held elsewhere is refused as unknown.
bool PackView::CheckEntry(const PackEntry& entry, std::string* why) const {
    if (!m_checkOnUse)
        return true;
    auto refuse = [&](const char* what) {
        if (why)
            *why = std::string(what) + " resource: type " + std::to_string(static_cast<int>(entry.type)) +
                   " id " + std::to_string(entry.id);
        return false;
    };
    // std::less orders any two pointers, including ones into different objects, where the built-in
    // < gives no specified result.
    std::less<const PackEntry*> before;
    if (m_entries.empty() || before(&entry, m_entries.data()) ||
        !before(&entry, m_entries.data() + m_entries.size()))
        return refuse("unknown");
    const std::size_t index = static_cast<std::size_t>(&entry - m_entries.data());
    const std::span<const std::uint8_t> data = Data(entry);
    // With no table, m_checksums is empty and only the decoding check applies.
    if (!m_checksums.empty() && Crc32(data) != ReadLE32(m_checksums.data() + index * 4))
        return refuse("damaged (checksum mismatch)");
    if (!DecodesSoundly(entry.type, data))
        return refuse("malformed");
    return true;
}

// A binary search over the entries, which ParseChecked keeps sorted. Returns null when the key is
// absent, else a pointer into m_entries, which CheckEntry accepts.
const PackEntry* PackView::Find(ResourceType type, std::uint32_t id) const {
    auto key = std::make_tuple(static_cast<std::uint16_t>(type), id);
    auto it =
        std::lower_bound(m_entries.begin(), m_entries.end(), key, [](const PackEntry& e, const auto& k) {
            return std::make_tuple(static_cast<std::uint16_t>(e.type), e.id) < k;
        });
    if (it == m_entries.end() || it->type != type || it->id != id)
        return nullptr;
    return &*it;
}

std::span<const std::uint8_t> PackView::Data(const PackEntry& entry) const {
    // Not bounds-checked here: ParseChecked already placed each entry inside the bytes. The span
    // views the caller's bytes, which must outlive the view.
    return m_bytes.subspan(entry.offset, entry.size);
}

} // namespace platform
