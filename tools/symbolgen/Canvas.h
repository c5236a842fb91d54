// A small RGB raster for drawing block symbols: pixels, lines, boxes, circles, a hand-drawn 5x7 pixel font,
// and the encoder of a 24-bit bottom-up BMP file. Standard library only: this runs on the build host.
// Coordinates are pixels from the top-left corner; anything drawn outside the canvas is clipped silently.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace symbolgen {

struct Rgb {
    std::uint8_t r = 255, g = 255, b = 255;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

class Canvas {
public:
    Canvas(int width, int height, Rgb background = kWhite);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgb At(int x, int y) const;

    void Set(int x, int y, Rgb c);
    void HLine(int x0, int x1, int y, Rgb c);
    void VLine(int x, int y0, int y1, Rgb c);
    // Bresenham line, both end points drawn.
    void Line(int x0, int y0, int x1, int y1, Rgb c);
    // Inclusive corners.
    void Fill(int x0, int y0, int x1, int y1, Rgb c);
    void Frame(int x0, int y0, int x1, int y1, Rgb c, int thickness = 1);
    void Circle(int cx, int cy, int radius, Rgb c);
    void Disc(int cx, int cy, int radius, Rgb c);

    // Text in the 5x7 font, each dot drawn as a scale x scale square; the advance is 6 x scale per character.
    void Text(int x, int y, const std::string& text, Rgb c, int scale = 1);
    // Text centred horizontally on cx.
    void TextCentred(int cx, int y, const std::string& text, Rgb c, int scale = 1);
    static int TextWidth(const std::string& text, int scale = 1);

    // A copy shrunk by whole-pixel sampling (nearest neighbour).
    Canvas Scaled(int width, int height) const;
    // Copies another canvas onto this one at (x, y).
    void Paste(const Canvas& other, int x, int y);

    // The canvas as a BMP file: 14-byte file header, 40-byte info header, 24-bit rows bottom-up, each row
    // padded to a multiple of four bytes.
    std::vector<std::uint8_t> EncodeBmp() const;

private:
    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};

// The glyph character used for "greater than or equal" in the font (IEC OR sign).
inline constexpr char kGreaterEqual = '\x01';

} // namespace symbolgen
