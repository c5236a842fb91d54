// The raster, its primitives and the BMP encoder. The 5x7 font below is drawn by hand for the captions that
// block symbols carry (upper-case letters, digits and the few operator signs of logic and arithmetic
// symbols).
#include "tools/symbolgen/Canvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

namespace symbolgen {

namespace {

// Seven rows of five dots per glyph; '#' is ink.
const std::map<char, std::array<const char*, 7>>& Font() {
    // Built once, on the first call. Keys are upper-case letters, digits and signs, plus the
    // kGreaterEqual constant. Text folds lower-case letters to upper-case before the lookup.
    static const std::map<char, std::array<const char*, 7>> font = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
        {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
        {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
        {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
        {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
        {kGreaterEqual, {"#....", ".##..", "...##", ".##..", "#....", ".....", "#####"}},
        {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
        {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
        {'*', {".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "....."}},
        {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
        {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
        {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    };
    return font;
}

} // namespace

// Every pixel starts as the background colour, stored row by row at index y * width + x.
Canvas::Canvas(int width, int height, Rgb background)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width * height), background) {}

Rgb Canvas::At(int x, int y) const {
    // A read outside the raster returns kWhite instead of failing.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return kWhite;
    return m_pixels[static_cast<std::size_t>(y * m_width + x)];
}

void Canvas::Set(int x, int y, Rgb c) {
    // A write outside the raster is silently dropped. This clipping lets every primitive draw
    // partly off the canvas.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<std::size_t>(y * m_width + x)] = c;
}

// Both ends are inclusive, and they may be given in either order.
void Canvas::HLine(int x0, int x1, int y, Rgb c) {
    if (x0 > x1)
        std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x)
        Set(x, y, c);
}

void Canvas::VLine(int x, int y0, int y1, Rgb c) {
    if (y0 > y1)
        std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y)
        Set(x, y, c);
}

// Integer line drawing that works in every direction. dy is kept negative and err tracks the error
// of both axes at once. For (0,0) to (3,1): dx=3, dy=-1, err=2, and the loop sets (0,0), (1,0),
// (2,1) and (3,1).
void Canvas::Line(int x0, int y0, int x1, int y1, Rgb c) {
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
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Fills the inclusive rectangle one row at a time, with corners given in either order.
void Canvas::Fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        HLine(x0, x1, y, c);
}

// Each pass t draws a ring inset by t pixels, so the border grows inward. A thickness of 0 draws
// nothing.
void Canvas::Frame(int x0, int y0, int x1, int y1, Rgb c, int thickness) {
    for (int t = 0; t < thickness; ++t) {
        HLine(x0 + t, x1 - t, y0 + t, c);
        HLine(x0 + t, x1 - t, y1 - t, c);
        VLine(x0 + t, y0 + t, y1 - t, c);
        VLine(x1 - t, y0 + t, y1 - t, c);
    }
}

// Midpoint circle that draws only the outline. Each step computes one octant point and mirrors it
// into all eight octants. When err is negative the next point stays on the same x, otherwise x
// steps inward. A radius of 0 sets just the centre.
void Canvas::Circle(int cx, int cy, int radius, Rgb c) {
    int x = radius, y = 0, err = 1 - radius;
    while (x >= y) {
        const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const auto& p : pts)
            Set(cx + p[0], cy + p[1], c);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

// The threshold r*r + r keeps points within about r + 0.5 of the centre, which gives rounder
// edges. With radius 1 the threshold is 2, so all nine pixels of the 3x3 block are set. With
// radius 2, (2,1) at 5 is inside and (2,2) at 8 is not.
void Canvas::Disc(int cx, int cy, int radius, Rgb c) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius + radius)
                Set(cx + dx, cy + dy, c);
}

// Each '#' dot becomes a scale by scale block. A character missing from the font leaves a blank
// gap but still moves x on.
void Canvas::Text(int x, int y, const std::string& text, Rgb c, int scale) {
    const auto& font = Font();
    for (char ch : text) {
        char key = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
        auto it = font.find(key);
        if (it != font.end()) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (it->second[row][col] == '#')
                        Fill(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                             y + row * scale + scale - 1, c);
        }
        // Each glyph advances five dots plus one blank column.
        x += 6 * scale;
    }
}

int Canvas::TextWidth(const std::string& text, int scale) {
    if (text.empty())
        return 0;
    // The last glyph's blank column is not counted. For example, "AB" at scale 2 is 2*12-2 = 22
    // pixels wide.
    return static_cast<int>(text.size()) * 6 * scale - scale;
}

void Canvas::TextCentred(int cx, int y, const std::string& text, Rgb c, int scale) {
    // Integer halving means an odd width sits half a pixel left of centre. For example, a width of
    // 11 starts at cx-5.
    Text(cx - TextWidth(text, scale) / 2, y, text, c, scale);
}

// Nearest-neighbour resampling with floored source coordinates. Shrinking 32 to 16 maps output x=5
// to source x=10. Every output pixel is set, so the background of out never shows.
Canvas Canvas::Scaled(int width, int height) const {
    Canvas out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.Set(x, y, At(x * m_width / width, y * m_height / height));
    return out;
}

// Copies every pixel, background included, with no transparency. Anything falling outside this
// canvas is clipped by Set.
void Canvas::Paste(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.Height(); ++j)
        for (int i = 0; i < other.Width(); ++i)
            Set(x + i, y + j, other.At(i, j));
}

std::vector<std::uint8_t> Canvas::EncodeBmp() const {
    // 24-bit BMP rows are padded to a multiple of 4 bytes. A width of 5 needs 15 bytes, so the
    // stride is 16.
    const int stride = (m_width * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * m_height);
    // 14-byte file header, then a 40-byte BITMAPINFOHEADER, then the bits. This is why the bits
    // start at offset 54.
    const std::uint32_t fileSize = 14 + 40 + imageSize;
    std::vector<std::uint8_t> out;
    out.reserve(fileSize);
    auto put16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    put32(fileSize);
    put32(0);
    put32(54);
    // Info header fields follow in order: header size, width, positive height (meaning rows are
    // stored bottom-up), one plane, 24 bits per pixel, and compression 0.
    put32(40);
    put32(static_cast<std::uint32_t>(m_width));
    put32(static_cast<std::uint32_t>(m_height));
    put16(1);
    put16(24);
    put32(0);
    put32(imageSize);
    put32(3780); // 96 dots per inch
    put32(3780);
    // Colours used and colours important are both 0, which suits a 24-bit image that has no colour
    // table.
    put32(0);
    put32(0);
    // Rows are written bottom to top to match the positive height, and each pixel is written in
    // blue, green, red order.
    for (int y = m_height - 1; y >= 0; --y) {
        int written = 0;
        for (int x = 0; x < m_width; ++x) {
            Rgb c = At(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
            written += 3;
        }
        // The padding bytes at the end of each row are zero.
        for (; written < stride; ++written)
            out.push_back(0);
    }
    return out;
}

} // namespace symbolgen
