// Fonts: the face map (Windows face names to the DejaVu files), font realisation at a pixel size with
// Windows-style metrics, glyph rendering through FreeType with a per-font cache, and the 16x16 glyph file
// (CHS16.FON) for GB2312 characters the faces lack. Internal to the gdi module except the few settings in
// namespace platform at the end.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/gdi/Gb18030.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::text {

enum class Family { Sans, Mono, Serif };

struct FaceChoice {
    Family family = Family::Sans;
    bool bold = false;
    bool italic = false;
    std::string file; // full path of the font file
};

// The face a LOGFONT request gets: "System" and "Syetem" the bold sans face, "Courier New" (and the other
// fixed-pitch names) the sans mono face, "Times New Roman" and its like the serif face, anything else sans.
FaceChoice ChooseFace(const LOGFONT& lf);
// The DejaVu file of a family, weight and slant.
std::string FaceFilePath(Family family, bool bold, bool italic);

struct Glyph {
    int advance = 0; // pixels the pen moves
    int left = 0;    // bitmap offset from the pen position
    int top = 0;     // rows of the bitmap above the baseline
    int width = 0;
    int height = 0;
    int pitch = 0;
    bool oneBit = true;
    std::vector<std::uint8_t> bits;
};

// A font at one device size. Metrics are those GetTextMetrics reports.
class RealizedFont {
public:
    ~RealizedFont();
    const TEXTMETRIC& Metrics() const { return m_tm; }
    // The glyph drawn for a character: from the face when it has one, else from the 16x16 file for GB2312
    // characters, else the face's missing-glyph box. References stay valid while the font lives.
    const Glyph& GlyphFor(const Char& c);
    int Advance(const Char& c) { return GlyphFor(c).advance; }
    int UnderlinePosition() const { return m_underlinePos; } // rows below the baseline
    int UnderlineThickness() const { return m_underlineThickness; }
    int StrikeoutPosition() const { return m_strikePos; } // rows above the baseline
    bool Underline() const { return m_underline; }
    bool StrikeOut() const { return m_strike; }
    const FaceChoice& Face() const { return m_face; }
    // Where the glyph of a character comes from, for drawing it as an outline: the 16x16 file (true), or the
    // face's glyph index in *index (0: the missing-glyph box). The em size in pixels, across and down.
    bool FromGlyphFile(const Char& c, unsigned* index);
    double PpemX() const { return m_ppemX; }
    double PpemY() const { return m_ppemY; }

private:
    const Glyph& FindGlyph(const Char& c); // GlyphFor without the single-byte table, under the font lock
    friend std::shared_ptr<RealizedFont> Realize(const LOGFONT& lf, double scaleY, double scaleX, int dpiY);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    TEXTMETRIC m_tm{};
    FaceChoice m_face;
    int m_underlinePos = 1;
    int m_underlineThickness = 1;
    int m_strikePos = 4;
    bool m_underline = false;
    bool m_strike = false;
    int m_fallbackSize = 16;
    double m_ppemX = 0;
    double m_ppemY = 0;
    RealizedFont();
};

// The font for a LOGFONT whose sizes are given in logical units; scaleY and scaleX turn them into device
// pixels (1 in MM_TEXT). A height of 0 asks for the device's default cell: 12 points at the device's vertical
// resolution dpiY (16 pixels on a 96-dpi screen, 50 on a 300-dpi printer). Realised fonts are cached, so
// creating the same font on every paint costs little.
std::shared_ptr<RealizedFont> Realize(const LOGFONT& lf, double scaleY = 1.0, double scaleX = 1.0,
                                      int dpiY = 96);

// The cell height in device pixels that a font of height 0 takes on a device of vertical resolution dpiY.
int DefaultCellHeight(int dpiY);

} // namespace platform::text

namespace platform {

// The folder of the DejaVu font files (default /usr/share/fonts/truetype/dejavu, or $QUARN_FONT_DIR).
void SetFontFolder(const std::string& folder);
std::string GetFontFolder();
// The 16x16 glyph file. Default: CHS16.FON in the program folder. An empty path returns to the default.
void SetChs16Path(const std::string& path);
// Glyph rendering: one bit per pixel (crisp, the default) or grey levels.
void SetTextAntialiasing(bool on);
// Drops every cached font and the loaded glyph file (tests that switch files).
void ResetFontCache();

} // namespace platform
