// The raster and its encoders. BMP files are written field by field in little-endian order so the tool gives
// the same bytes on every host.
#include "tools/toolbargen/Raster.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace toolbargen {

namespace {

// Writes the low byte first, so the file is little-endian on any host; only the low 16 bits of v
// are kept, for example 0x1234 gives 0x34 then 0x12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low half first, then high half, so 3780 (0x0EC4) comes out as C4 0E 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// File header and BITMAPINFOHEADER of a bottom-up, uncompressed BMP.
std::vector<std::uint8_t> BmpHeaders(int width, int height, int bitCount, int colours, std::size_t stride) {
    // The pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry: 54 for the 24-bit file, 14 + 40 + 64 = 118 for the 16-colour one.
    const std::uint32_t bitsOffset = 14 + 40 + static_cast<std::uint32_t>(colours) * 4;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The three file-header fields are the whole file size, a reserved zero and the pixel offset.
    Put32(out, bitsOffset + imageSize);
    Put32(out, 0);
    Put32(out, bitsOffset);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as stored bottom-up, which is why both encoders walk y from
    // the last row to the first.
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bitCount));
    Put32(out, 0); // BI_RGB
    Put32(out, imageSize);
    Put32(out, 3780); // 96 dpi
    Put32(out, 3780);
    // The number of palette entries, 0 for the 24-bit file, which has no palette.
    Put32(out, static_cast<std::uint32_t>(colours));
    Put32(out, 0);
    return out;
}

} // namespace

Rgb ArtColour(char letter) {
    switch (letter) {
        case 'k':
            return kBlack;
        case 'm':
            return kMaroon;
        case 'g':
            return kGreen;
        case 'o':
            return kOlive;
        case 'n':
            return kNavy;
        case 'p':
            return kPurple;
        case 't':
            return kTeal;
        case 's':
            return kSilver;
        case 'd':
            return kGrey;
        case 'r':
            return kRed;
        case 'l':
            return kLime;
        case 'y':
            return kYellow;
        case 'b':
            return kBlue;
        case 'f':
            return kFuchsia;
        case 'a':
            return kAqua;
        case 'w':
            return kWhite;
        default:
            // Draw handles '.' before calling here, so a '.' passed directly lands in this throw
            // like any other unlisted letter.
            throw std::invalid_argument(std::string("unknown art letter '") + letter + "'");
    }
}

// A linear search needing all three channels to match exactly; a near colour such as {127, 0, 0}
// gives -1.
int PaletteIndex(Rgb c) {
    for (int i = 0; i < 16; ++i)
        if (kPalette16[i] == c)
            return i;
    return -1;
}

Raster::Raster(int width, int height, Rgb background)
    : m_width(width), m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background) {}

// A read outside the raster gives white instead of failing.
Rgb Raster::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return kWhite;
    // Row-major storage; the size_t cast makes the index product use size_t arithmetic instead of
    // int.
    return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

void Raster::Set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<std::size_t>(y) * m_width + x] = c;
}

void Raster::HLine(int x0, int x1, int y, Rgb c) {
    // The swap lets the ends be given in either order.
    if (x0 > x1)
        std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x)
        Set(x, y, c);
}

void Raster::VLine(int x, int y0, int y1, Rgb c) {
    if (y0 > y1)
        std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y)
        Set(x, y, c);
}

// Integer Bresenham with one error term for both axes (dy is kept negative). Tracing (0,0) to
// (3,1): dx 3, dy -1, err 2 gives the pixels (0,0), (1,0), (2,1), (3,1).
void Raster::Line(int x0, int y0, int x1, int y1, Rgb c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        // Both tests can pass in one step, which moves the pen diagonally.
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Rows run from y0 up to y1, so y0 must not be above y1 for rows to be drawn; the x ends may come
// in either order because HLine swaps them.
void Raster::Fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y <= y1; ++y)
        HLine(x0, x1, y, c);
}

void Raster::Frame(int x0, int y0, int x1, int y1, Rgb c) {
    HLine(x0, x1, y0, c);
    HLine(x0, x1, y1, c);
    VLine(x0, y0, y1, c);
    VLine(x1, y0, y1, c);
}

// The bound r² + r is just under (r + 0.5)², so the edge is rounded out by half a pixel: with
// radius 5 the bound is 30, so (5, 2) at 29 is inside and (4, 4) at 32 is not.
void Raster::Disc(int cx, int cy, int radius, Rgb c) {
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius + radius)
                Set(cx + x, cy + y, c);
}

void Raster::Circle(int cx, int cy, int radius, Rgb c) {
    // A ring one band wide, the points inside the radius disc but not inside the radius - 1 disc:
    // for radius 5, squared distances 21 to 30.
    const int outer = radius * radius + radius, inner = (radius - 1) * (radius - 1) + (radius - 1);
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x) {
            int d = x * x + y * y;
            if (d <= outer && d > inner)
                Set(cx + x, cy + y, c);
        }
}

// Rows may differ in length; each is drawn as far as it goes.
void Raster::Draw(int x, int y, const Art& art) {
    for (std::size_t row = 0; row < art.size(); ++row)
        for (std::size_t col = 0; col < art[row].size(); ++col) {
            char letter = art[row][col];
            if (letter != '.')
                Set(x + static_cast<int>(col), y + static_cast<int>(row), ArtColour(letter));
        }
}

void Raster::Paste(const Raster& other, int x, int y) {
    for (int j = 0; j < other.m_height; ++j)
        for (int i = 0; i < other.m_width; ++i)
            Set(x + i, y + j, other.At(i, j));
}

// Pixels equal to skip are left out, so the destination shows through where the source is e.g.
// transparent fuchsia.
void Raster::Paste(const Raster& other, int x, int y, Rgb skip) {
    for (int j = 0; j < other.m_height; ++j)
        for (int i = 0; i < other.m_width; ++i)
            if (!(other.At(i, j) == skip))
                Set(x + i, y + j, other.At(i, j));
}

// Each destination pixel reads the source pixel at the floored quotient; with factor 3, x 0 to 2
// all read source x 0. Every pixel of the white start is overwritten.
Raster Raster::Enlarged(int factor) const {
    Raster big(m_width * factor, m_height * factor, kWhite);
    for (int y = 0; y < big.m_height; ++y)
        for (int x = 0; x < big.m_width; ++x)
            big.Set(x, y, At(x / factor, y / factor));
    return big;
}

std::vector<std::uint8_t> Raster::EncodeBmp24() const {
    // Three bytes a pixel rounded up to four: width 17 gives 51, padded to 52; width 20 gives
    // exactly 60.
    const std::size_t stride = (static_cast<std::size_t>(m_width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> out = BmpHeaders(m_width, m_height, 24, 0, stride);
    for (int y = m_height - 1; y >= 0; --y) {
        std::size_t start = out.size();
        for (int x = 0; x < m_width; ++x) {
            Rgb c = At(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        // Pads the row to the stride with zero bytes.
        out.resize(start + stride, 0);
    }
    return out;
}

std::vector<std::uint8_t> Raster::EncodeBmp4() const {
    // Two pixels a byte and rows padded to four bytes, so each 4-byte group holds eight pixels:
    // width 20 gives 12 bytes, of which 10 carry pixels.
    const std::size_t stride = (static_cast<std::size_t>(m_width) + 7) / 8 * 4;
    std::vector<std::uint8_t> out = BmpHeaders(m_width, m_height, 4, 16, stride);
    // Written in kPalette16 order as blue, green, red, reserved, so the indexes PaletteIndex
    // returns point at the right entries.
    for (const Rgb& c : kPalette16) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = m_height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < m_width; ++x) {
            int index = PaletteIndex(At(x, y));
            if (index < 0)
                throw std::invalid_argument("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                            ") is not one of the sixteen colours");
            // Even x goes in the high nibble, odd x in the low one: x 4 with index 9 sets row[2]
            // |= 0x90.
            row[static_cast<std::size_t>(x) / 2] |= static_cast<std::uint8_t>(x % 2 ? index : index << 4);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<std::uint8_t> Raster::EncodePpm() const {
    // PPM runs top-down in storage order with no row padding and red first, unlike the BMP
    // encoders.
    std::string header = "P6\n" + std::to_string(m_width) + " " + std::to_string(m_height) + "\n255\n";
    std::vector<std::uint8_t> out(header.begin(), header.end());
    for (const Rgb& c : m_pixels) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
    return out;
}

} // namespace toolbargen
