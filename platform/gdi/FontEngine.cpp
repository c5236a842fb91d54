// Font realisation with FreeType. Sizes follow GDI: a positive height is the cell height (ascent plus
// descent from the OS/2 Windows metrics), a negative one the em height, zero the device's default cell (12
// points at its resolution: 16 pixels on a 96-dpi screen, 50 on a 300-dpi printer); a width scales the face
// so its average character width is that width. One lock guards FreeType and every cache.
#include "platform/gdi/FontEngine.h"

#include "platform/core/SafeFile.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/os/Folders.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <list>
#include <map>
#include <mutex>
#include <strings.h>
#include <tuple>
#include <unordered_map>

namespace platform::text {

namespace {

// Never destroyed: fonts held by static objects may be released while the program exits.
std::recursive_mutex& g_fontMutex = *new std::recursive_mutex;
FT_Library g_library = nullptr;
std::string g_fontFolder;
std::string g_chs16Path;
bool g_antialias = false;

// The 16x16 glyph file, read whole on first use; empty when missing.
bool g_chs16Loaded = false;
std::vector<std::uint8_t> g_chs16;

constexpr std::size_t kChs16Size = 94 * 94 * 32;
// Largest font files read: CHS16.FON, and a face file (the DejaVu faces are under 1 MB).
constexpr std::uint64_t kMaxChs16Bytes = 4 * 1024 * 1024;
constexpr std::uint64_t kMaxFaceFileBytes = 64 * 1024 * 1024;

FT_Library Library() {
    if (!g_library && FT_Init_FreeType(&g_library) != 0)
        g_library = nullptr;
    return g_library;
}

std::string FontFolder() {
    if (!g_fontFolder.empty())
        return g_fontFolder;
    if (const char* env = std::getenv("QUARN_FONT_DIR"); env && *env)
        return env;
    return "/usr/share/fonts/truetype/dejavu";
}

const std::vector<std::uint8_t>& Chs16() {
    if (!g_chs16Loaded) {
        g_chs16Loaded = true;
        std::string path = g_chs16Path;
        if (path.empty()) {
            CString folder = platform::GetProgramFolder();
            path = std::string(static_cast<LPCTSTR>(folder)) + "/CHS16.FON";
        }
        // Only a regular file of sensible size: a FIFO or a device in its place reads as no font file.
        if (!platform::ReadRegularFile(path, kMaxChs16Bytes, g_chs16) || g_chs16.size() < kChs16Size)
            g_chs16.clear();
    }
    return g_chs16;
}

bool FaceIs(const char* face, const char* name) {
    return strcasecmp(face, name) == 0;
}

// The font files, loaded once each and shared by every size.
struct FaceFile {
    // The file's bytes: mapped where it is a system file (MapRegularFile), read into `read` otherwise. A face
    // reads only the tables and glyphs it uses, so a mapping brings in a few pages where a read copies all.
    MappedFile mapped;
    std::vector<std::uint8_t> read;
    const std::uint8_t* Data() const { return mapped.empty() ? read.data() : mapped.data(); }
    std::size_t Size() const { return mapped.empty() ? read.size() : mapped.size(); }
    bool Empty() const { return Size() == 0; }
    // The face's sizes in font units, read once: realising a font already kept then needs no face.
    struct Metrics {
        bool read = false;
        bool opens = false; // FreeType takes the file
        double units = 2048, winAscent = 1901, winDescent = 483, avgWidth = 1038, maxAdvance = 2000;
        double ulPos = -130, ulThick = 90, strikePos = 530, lineGap = 0;
    } metrics;
};
std::map<std::string, std::shared_ptr<FaceFile>>& g_files =
    *new std::map<std::string, std::shared_ptr<FaceFile>>;

// The address sanitizer build reads every face file into the heap, where it checks each of FreeType's reads; a
// read past the end of a mapping goes unseen.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapFaceFiles = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapFaceFiles = false;
#else
constexpr bool kMapFaceFiles = true;
#endif
#else
constexpr bool kMapFaceFiles = true;
#endif

std::shared_ptr<FaceFile> LoadFile(const std::string& path) {
    auto it = g_files.find(path);
    if (it != g_files.end())
        return it->second;
    auto f = std::make_shared<FaceFile>();
    if (!kMapFaceFiles || !platform::MapRegularFile(path, kMaxFaceFileBytes, f->mapped)) {
        // A file others than root may change is read: it may be rewritten in place while a mapping is in use.
        // A missing or refused file (not regular, too large) reads as missing below too, and says nothing, as
        // before; a mapping the system refuses (no room for it, a file system that cannot map) is said once.
        const int err = errno;
        if (kMapFaceFiles && err != EPERM && err != ENODATA && err != ENOENT && err != ENOTDIR && err != EISDIR && err != EINVAL &&
            err != EFBIG && err != EACCES)
            std::fprintf(stderr, "font file %s cannot be mapped (%s); it is read instead\n", path.c_str(),
                         std::strerror(err));
        if (!platform::ReadRegularFile(path, kMaxFaceFileBytes, f->read))
            f->read.clear();
    }
    g_files[path] = f;
    return f;
}

} // namespace

std::string FaceFilePath(Family family, bool bold, bool italic) {
    std::string name;
    switch (family) {
        case Family::Sans:
            name = bold ? (italic ? "DejaVuSans-BoldOblique" : "DejaVuSans-Bold")
                        : (italic ? "DejaVuSans-Oblique" : "DejaVuSans");
            break;
        case Family::Mono:
            name = bold ? (italic ? "DejaVuSansMono-BoldOblique" : "DejaVuSansMono-Bold")
                        : (italic ? "DejaVuSansMono-Oblique" : "DejaVuSansMono");
            break;
        case Family::Serif:
            name = bold ? (italic ? "DejaVuSerif-BoldItalic" : "DejaVuSerif-Bold")
                        : (italic ? "DejaVuSerif-Italic" : "DejaVuSerif");
            break;
    }
    return FontFolder() + "/" + name + ".ttf";
}

FaceChoice ChooseFace(const LOGFONT& lf) {
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    FaceChoice c;
    c.bold = lf.lfWeight >= FW_SEMIBOLD;
    c.italic = lf.lfItalic != 0;
    if (FaceIs(face, "System") || FaceIs(face, "Syetem")) {
        // Asked for with fixed pitch, it is drawn fixed pitch, as GDI's mapper weighs the pitch above the face
        // name: the ladder's cell texts and comments are measured in its equal character cells.
        c.family = (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH ? Family::Mono : Family::Sans;
        c.bold = true;
    } else if (FaceIs(face, "Courier New") || FaceIs(face, "Courier") || FaceIs(face, "Fixedsys") ||
               FaceIs(face, "Terminal") || FaceIs(face, "Lucida Console") || FaceIs(face, "Consolas") ||
               FaceIs(face, "DejaVu Sans Mono")) {
        c.family = Family::Mono;
    } else if (FaceIs(face, "Times New Roman") || FaceIs(face, "Times") || FaceIs(face, "Georgia") ||
               FaceIs(face, "Serif") || FaceIs(face, "DejaVu Serif")) {
        c.family = Family::Serif;
    } else if (face[0] == 0 &&
               ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN)) {
        c.family = Family::Mono;
    } else if (face[0] == 0 && (lf.lfPitchAndFamily & 0xF0) == FF_ROMAN) {
        c.family = Family::Serif;
    }
    c.file = FaceFilePath(c.family, c.bold, c.italic);
    return c;
}

struct RealizedFont::Impl {
    std::shared_ptr<FaceFile> file;
    FT_Face face = nullptr;
    std::unordered_map<std::uint32_t, Glyph> glyphs; // by code point, or 0x80000000 | GB2312 code
    // The glyphs of single-byte characters once looked up (elements of `glyphs`, which never move): the texts
    // of a sheet are mostly such, and each would otherwise go through the face's character map and the hash.
    std::array<const Glyph*, 128> singleByte{};
};

RealizedFont::RealizedFont() : m_impl(std::make_unique<Impl>()) {}

RealizedFont::~RealizedFont() {
    std::lock_guard<std::recursive_mutex> lock(g_fontMutex);
    if (m_impl->face)
        FT_Done_Face(m_impl->face);
}

const Glyph& RealizedFont::GlyphFor(const Char& c) {
    std::lock_guard<std::recursive_mutex> lock(g_fontMutex);
    const bool single = c.length == 1 && c.code < m_impl->singleByte.size();
    if (single && m_impl->singleByte[c.code])
        return *m_impl->singleByte[c.code];
    const Glyph& g = FindGlyph(c);
    if (single)
        m_impl->singleByte[c.code] = &g;
    return g;
}

const Glyph& RealizedFont::FindGlyph(const Char& c) {
    FT_Face face = m_impl->face;
    FT_UInt index = face ? FT_Get_Char_Index(face, c.code) : 0;
    const bool fromFile = index == 0 && c.IsGb2312();
    const std::uint32_t key =
        fromFile ? (0x80000000u | (c.bytes[0] << 8) | c.bytes[1]) : static_cast<std::uint32_t>(c.code);
    auto it = m_impl->glyphs.find(key);
    if (it != m_impl->glyphs.end())
        return it->second;
    Glyph g;
    const std::vector<std::uint8_t>& chs = fromFile ? Chs16() : g_chs16;
    const std::size_t at = fromFile ? ((c.bytes[0] - 0xA1) * 94 + (c.bytes[1] - 0xA1)) * 32 : 0;
    bool blank = true;
    if (fromFile && !chs.empty())
        for (int k = 0; k < 32; ++k)
            blank = blank && chs[at + k] == 0;
    if (fromFile && !blank) {
        // A square of the cell height, scaled from the 16x16 dots by the nearest dot.
        const int s = m_fallbackSize;
        g.advance = s;
        g.left = 0;
        g.top = m_tm.tmAscent;
        g.width = s;
        g.height = s;
        g.pitch = (s + 7) / 8;
        g.oneBit = true;
        g.bits.assign(static_cast<std::size_t>(g.pitch) * s, 0);
        for (int y = 0; y < s; ++y) {
            int sy = y * 16 / s;
            for (int x = 0; x < s; ++x) {
                int sx = x * 16 / s;
                if (chs[at + sy * 2 + sx / 8] & (0x80 >> (sx % 8)))
                    g.bits[y * g.pitch + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    } else if (face) {
        FT_Int32 flags = FT_LOAD_RENDER | (g_antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
        if (FT_Load_Glyph(face, index, flags) == 0) {
            FT_GlyphSlot slot = face->glyph;
            g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            const FT_Bitmap& bm = slot->bitmap;
            g.width = static_cast<int>(bm.width);
            g.height = static_cast<int>(bm.rows);
            g.oneBit = bm.pixel_mode == FT_PIXEL_MODE_MONO;
            g.pitch = g.oneBit ? (g.width + 7) / 8 : g.width;
            g.bits.assign(static_cast<std::size_t>(g.pitch) * g.height, 0);
            for (int y = 0; y < g.height; ++y) {
                const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
                std::memcpy(g.bits.data() + static_cast<std::size_t>(y) * g.pitch, src, g.pitch);
            }
        }
    } else {
        g.advance = m_tm.tmAveCharWidth;
    }
    return m_impl->glyphs.emplace(key, std::move(g)).first->second;
}

bool RealizedFont::FromGlyphFile(const Char& c, unsigned* index) {
    std::lock_guard<std::recursive_mutex> lock(g_fontMutex);
    FT_Face face = m_impl->face;
    const FT_UInt i = face ? FT_Get_Char_Index(face, c.code) : 0;
    if (index)
        *index = i;
    if (i != 0 || !c.IsGb2312())
        return false;
    const std::vector<std::uint8_t>& chs = Chs16();
    if (chs.empty())
        return false;
    const std::size_t at = ((c.bytes[0] - 0xA1) * 94 + (c.bytes[1] - 0xA1)) * 32;
    for (int k = 0; k < 32; ++k)
        if (chs[at + k] != 0)
            return true;
    return false;
}

namespace {

struct CacheKey {
    std::string file;
    long emx, emy; // 26.6 pixels
    LONG height, width;
    bool underline, strike, antialias;
    BYTE charset, pitch;
    LONG weight;
    bool operator==(const CacheKey&) const = default;
    bool operator<(const CacheKey& o) const {
        return std::tie(file, emx, emy, height, width, underline, strike, antialias, charset, pitch, weight) <
               std::tie(o.file, o.emx, o.emy, o.height, o.width, o.underline, o.strike, o.antialias,
                        o.charset, o.pitch, o.weight);
    }
};
std::map<CacheKey, std::shared_ptr<RealizedFont>>& g_cache =
    *new std::map<CacheKey, std::shared_ptr<RealizedFont>>;
std::list<CacheKey>& g_lru = *new std::list<CacheKey>;
constexpr std::size_t kCacheLimit = 96;

} // namespace

int DefaultCellHeight(int dpiY) {
    return dpiY > 0 ? std::max(1, (16 * dpiY + 48) / 96) : 16;
}

std::shared_ptr<RealizedFont> Realize(const LOGFONT& lfIn, double scaleY, double scaleX, int dpiY) {
    std::lock_guard<std::recursive_mutex> lock(g_fontMutex);
    FaceChoice choice = ChooseFace(lfIn);
    // Device sizes.
    LONG height = static_cast<LONG>(std::lround(lfIn.lfHeight * std::abs(scaleY)));
    LONG width = static_cast<LONG>(std::lround(std::abs(lfIn.lfWidth) * std::abs(scaleX)));
    if (height == 0 && lfIn.lfHeight != 0)
        height = lfIn.lfHeight < 0 ? -1 : 1;
    if (height == 0)
        height = DefaultCellHeight(dpiY);

    std::shared_ptr<FaceFile> file = LoadFile(choice.file);
    // A missing file (the oblique faces come in a separate package) falls back: upright, then regular weight,
    // then the sans face.
    const FaceChoice fallbacks[3] = {{choice.family, choice.bold, false, {}},
                                     {choice.family, false, false, {}},
                                     {Family::Sans, false, false, {}}};
    for (const FaceChoice& f : fallbacks) {
        if (!file->Empty())
            break;
        FaceChoice c = f;
        c.file = FaceFilePath(c.family, c.bold, c.italic);
        file = LoadFile(c.file);
        if (!file->Empty())
            choice = c;
    }
    // Opens the file as a FreeType face; null when it is missing or FreeType refuses it.
    auto openFace = [&file]() -> FT_Face {
        FT_Face f = nullptr;
        if (!file->Empty() && Library())
            if (FT_New_Memory_Face(Library(), file->Data(), static_cast<FT_Long>(file->Size()), 0,
                                   &f) != 0)
                f = nullptr;
        return f;
    };
    FaceFile::Metrics& m = file->metrics;
    if (!m.read) {
        if (FT_Face f = openFace()) {
            m.opens = true;
            m.units = f->units_per_EM;
            m.maxAdvance = f->max_advance_width;
            m.ulPos = f->underline_position;
            m.ulThick = f->underline_thickness;
            m.lineGap = std::max<double>(0, f->height - (f->ascender - f->descender));
            if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
                os2 && os2->version != 0xFFFF) {
                m.winAscent = os2->usWinAscent;
                m.winDescent = os2->usWinDescent;
                m.avgWidth = os2->xAvgCharWidth;
                m.strikePos = os2->yStrikeoutPosition;
            } else {
                m.winAscent = f->ascender;
                m.winDescent = -f->descender;
            }
            FT_Done_Face(f);
        }
        m.read = true;
    }
    const double units = m.units, winAscent = m.winAscent, winDescent = m.winDescent, avgWidth = m.avgWidth,
                 maxAdvance = m.maxAdvance, ulPos = m.ulPos, ulThick = m.ulThick, strikePos = m.strikePos,
                 lineGap = m.lineGap;
    const double cellUnits = winAscent + winDescent;
    // Em size in pixels.
    double ppem = height > 0 ? height * units / cellUnits : -height;
    double naturalAvg = avgWidth * ppem / units;
    double ppemX = ppem;
    if (width > 0 && naturalAvg > 0)
        ppemX = ppem * width / naturalAvg;

    CacheKey key{choice.file,    std::lround(ppemX * 64), std::lround(ppem * 64), height,
                 width,          lfIn.lfUnderline != 0,   lfIn.lfStrikeOut != 0,  g_antialias,
                 lfIn.lfCharSet, lfIn.lfPitchAndFamily,   lfIn.lfWeight};
    if (auto it = g_cache.find(key); it != g_cache.end()) {
        g_lru.remove(key);
        g_lru.push_front(key);
        return it->second;
    }

    FT_Face face = m.opens ? openFace() : nullptr;
    std::shared_ptr<RealizedFont> font(new RealizedFont());
    font->m_impl->file = file;
    font->m_impl->face = face;
    font->m_face = choice;
    font->m_ppemX = key.emx / 64.0;
    font->m_ppemY = key.emy / 64.0;
    if (face)
        FT_Set_Char_Size(face, key.emx, key.emy, 72, 72);

    TEXTMETRIC& tm = font->m_tm;
    tm.tmAscent = static_cast<LONG>(std::lround(winAscent * ppem / units));
    if (height > 0) {
        tm.tmHeight = height;
        tm.tmDescent = height - tm.tmAscent;
    } else {
        tm.tmDescent = static_cast<LONG>(std::lround(winDescent * ppem / units));
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
    }
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - static_cast<LONG>(std::lround(ppem)));
    tm.tmExternalLeading = static_cast<LONG>(std::lround(lineGap * ppem / units));
    tm.tmAveCharWidth = width > 0 ? width : std::max<LONG>(1, static_cast<LONG>(std::lround(naturalAvg)));
    tm.tmMaxCharWidth = std::max<LONG>(1, static_cast<LONG>(std::lround(maxAdvance * ppemX / units)));
    tm.tmWeight = choice.bold ? FW_BOLD : FW_NORMAL;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = choice.italic ? 1 : 0;
    tm.tmUnderlined = lfIn.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lfIn.lfStrikeOut ? 1 : 0;
    BYTE family = choice.family == Family::Mono    ? FF_MODERN
                  : choice.family == Family::Serif ? FF_ROMAN
                                                   : FF_SWISS;
    // The low bit set means a variable-pitch font.
    tm.tmPitchAndFamily = static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR |
                                            (choice.family == Family::Mono ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = lfIn.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lfIn.lfCharSet;

    font->m_underline = lfIn.lfUnderline != 0;
    font->m_strike = lfIn.lfStrikeOut != 0;
    font->m_underlinePos = std::max(1, static_cast<int>(std::lround(-ulPos * ppem / units)));
    font->m_underlineThickness = std::max(1, static_cast<int>(std::lround(ulThick * ppem / units)));
    font->m_strikePos = std::max(1, static_cast<int>(std::lround(strikePos * ppem / units)));
    font->m_fallbackSize = std::max<int>(1, tm.tmHeight);

    g_cache[key] = font;
    g_lru.push_front(key);
    while (g_lru.size() > kCacheLimit) {
        g_cache.erase(g_lru.back());
        g_lru.pop_back();
    }
    return font;
}

} // namespace platform::text

namespace platform {

void SetFontFolder(const std::string& folder) {
    std::lock_guard<std::recursive_mutex> lock(text::g_fontMutex);
    text::g_fontFolder = folder;
}

std::string GetFontFolder() {
    std::lock_guard<std::recursive_mutex> lock(text::g_fontMutex);
    return text::FontFolder();
}

void SetChs16Path(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(text::g_fontMutex);
    text::g_chs16Path = path;
    text::g_chs16Loaded = false;
    text::g_chs16.clear();
    text::g_cache.clear();
    text::g_lru.clear();
}

void SetTextAntialiasing(bool on) {
    std::lock_guard<std::recursive_mutex> lock(text::g_fontMutex);
    text::g_antialias = on;
}

void ResetFontCache() {
    std::lock_guard<std::recursive_mutex> lock(text::g_fontMutex);
    text::g_cache.clear();
    text::g_lru.clear();
    text::g_files.clear();
    text::g_chs16Loaded = false;
    text::g_chs16.clear();
}

} // namespace platform
