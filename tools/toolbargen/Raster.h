// A small RGB raster for the shell's pictures (toolbar buttons, cursors, icons, the model picture): pixels,
// lines, boxes, discs, pixel art from rows of letters, and BMP encoders. Standard library only: it runs on
// the build host. Anything drawn outside the raster is clipped silently.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolbargen {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The sixteen colours every display of the era shows without dithering, in the order of the classic palette.
// Toolbar strips, cursors and icons keep to them.
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kMaroon{128, 0, 0};
inline constexpr Rgb kGreen{0, 128, 0};
inline constexpr Rgb kOlive{128, 128, 0};
inline constexpr Rgb kNavy{0, 0, 128};
inline constexpr Rgb kPurple{128, 0, 128};
inline constexpr Rgb kTeal{0, 128, 128};
inline constexpr Rgb kSilver{192, 192, 192};
inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kLime{0, 255, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kFuchsia{255, 0, 255};
inline constexpr Rgb kAqua{0, 255, 255};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kPalette16[16] = {kBlack, kMaroon, kGreen, kOlive,  kNavy, kPurple,  kTeal, kSilver,
                                       kGrey,  kRed,    kLime,  kYellow, kBlue, kFuchsia, kAqua, kWhite};

// Pixel art: one string per row, one letter per pixel. '.' leaves the pixel as it is; the other letters are
// colours of the 16-colour palette:
//   k black  m maroon  g green  o olive  n navy  p purple  t teal  s silver
//   d grey   r red     l lime   y yellow b blue  f fuchsia a aqua  w white
using Art = std::vector<std::string>;

class Raster {
public:
    Raster(int width, int height, Rgb background);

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
    void Frame(int x0, int y0, int x1, int y1, Rgb c);
    void Disc(int cx, int cy, int radius, Rgb c);
    void Circle(int cx, int cy, int radius, Rgb c);
    // Pixel art with its top-left corner at (x, y). Throws std::invalid_argument on an unknown letter.
    void Draw(int x, int y, const Art& art);
    // Copies another raster onto this one at (x, y); pixels of `skip` colour are left out.
    void Paste(const Raster& other, int x, int y);
    void Paste(const Raster& other, int x, int y, Rgb skip);
    // A copy enlarged by a whole factor (each pixel a square).
    Raster Enlarged(int factor) const;

    // 24-bit BMP file: 14-byte file header, 40-byte info header, rows bottom-up padded to four bytes.
    std::vector<std::uint8_t> EncodeBmp24() const;
    // 4-bit BMP file with the 16-colour palette above. Throws std::invalid_argument when a pixel has a colour
    // outside the palette, so a picture that leaves the sixteen colours never gets into a pack unnoticed.
    std::vector<std::uint8_t> EncodeBmp4() const;
    // Binary PPM, for previews.
    std::vector<std::uint8_t> EncodePpm() const;

private:
    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};

// The palette colour of an art letter.
Rgb ArtColour(char letter);
// Index of a colour in the 16-colour palette, or -1.
int PaletteIndex(Rgb c);

} // namespace toolbargen
