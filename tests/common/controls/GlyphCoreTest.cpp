// The user glyph store: cell geometry and selection, Clear, and Take from the font file the build writes.
#include "common/controls/GlyphCore.h"

#include "TestFolder.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace {

// QUARN_BIN_DIR comes from the build, and the font file is read from that directory.
const std::string kBin = QUARN_BIN_DIR;

// The 32 bytes at an offset of a file, read independently of the code under test.
std::vector<BYTE> BytesAt(const std::string& path, long offset) {
    // Expected bytes come from a plain stream, not from CGlyphCore. The vector starts zeroed, so a
    // read past the end of the file leaves zeros.
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    std::vector<BYTE> bytes(kGlyphBytes);
    in.read((char*)bytes.data(), kGlyphBytes);
    return bytes;
}

// Copies one cell's pattern out of m_glyphs so that it can be compared as a whole with EXPECT_EQ.
std::vector<BYTE> Glyph(const CGlyphCore& core, int cell) {
    return std::vector<BYTE>(core.m_glyphs[cell], core.m_glyphs[cell] + kGlyphBytes);
}

// Failing to open is a non-fatal expectation, so the test goes on. operator& is overloaded so that
// &font yields the CFile* that TakeCharacters takes.
class FontFile {
public:
    explicit FontFile(const std::string& path) {
        EXPECT_TRUE(m_file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
    }
    CFile* operator&() { return &m_file; }

private:
    CFile m_file;
};

// True when any byte is non-zero, that is, when the pattern has at least one set dot.
bool AnyDot(const std::vector<BYTE>& glyph) {
    for (BYTE b : glyph)
        if (b)
            return true;
    return false;
}

} // namespace

// The normal layout starts at (15, 20) with a 22-pixel pitch: cell 19 sits at 15 + 19 x 22 = 433,
// and cell 20 begins the next row at 20 + 22 = 42. The large layout starts at (50, 30) with a
// 24-pixel pitch: cell 59 (row 2, column 19) sits at 50 + 19 x 24 = 506, 30 + 2 x 24 = 78.
TEST(GlyphCore, CellsOfBothLayouts) {
    struct Case {
        BOOL large;
        int cell;
        RECT rc;
    } cases[] = {{FALSE, 0, {15, 20, 35, 40}},  {FALSE, 19, {433, 20, 453, 40}},
                 {FALSE, 20, {15, 42, 35, 62}}, {FALSE, 59, {433, 64, 453, 84}},
                 {TRUE, 0, {50, 30, 70, 50}},   {TRUE, 59, {506, 78, 526, 98}}};
    for (const Case& c : cases) {
        CGlyphCore core(EditorBuild::Lad);
        core.Open(c.large);
        ASSERT_EQ(core.m_cells.size(), 60u);
        const RECT& rc = core.m_cells[(size_t)c.cell];
        EXPECT_EQ(rc.left, c.rc.left) << c.cell;
        EXPECT_EQ(rc.top, c.rc.top) << c.cell;
        EXPECT_EQ(rc.right, c.rc.right) << c.cell;
        EXPECT_EQ(rc.bottom, c.rc.bottom) << c.cell;
        EXPECT_EQ(core.CellAt(POINT{c.rc.left, c.rc.top}), c.cell);
        EXPECT_EQ(core.CellAt(POINT{c.rc.right - 1, c.rc.bottom - 1}), c.cell);
    }
    CGlyphCore core(EditorBuild::Fbd);
    core.Open(FALSE);
    EXPECT_EQ(core.CellAt(POINT{35, 20}), -1); // the gap between cells 0 and 1
    EXPECT_FALSE(core.PressAt(POINT{0, 0}));
    // (38, 44) lies in column 1 (37 to 56) and row 1 (42 to 61), so the press selects cell 20 + 1
    // = 21.
    EXPECT_TRUE(core.PressAt(POINT{38, 44}));
    EXPECT_EQ(core.m_nCurGlyph, 21);
    // Ids() follow the core's own build, while GlyphDlgIdsFor takes any build directly.
    EXPECT_EQ(core.Ids().nTemplate, 777u);
    EXPECT_EQ(GlyphDlgIdsFor(EditorBuild::Lad).nTextEdit, 1161u);
}

// Every cell is filled first so the test can show that only the current cell is emptied. The
// selection then wraps from 59 to 0.
TEST(GlyphCore, ClearMovesOnAndWraps) {
    CGlyphCore core(EditorBuild::Lad);
    core.Open(FALSE);
    std::memset(core.m_glyphs, 0xFF, sizeof core.m_glyphs);
    core.m_nCurGlyph = 59;
    core.ClearCurrent();
    EXPECT_EQ(core.m_nCurGlyph, 0);
    EXPECT_EQ(core.m_bModified, 1);
    EXPECT_FALSE(AnyDot(Glyph(core, 59)));
    EXPECT_TRUE(AnyDot(Glyph(core, 0)));
}

// Characters are taken starting at the current cell, 5, one per double-byte pair. Two pairs fill
// cells 5 and 6 and leave the current cell at 7.
TEST(GlyphCore, TakeFromTheFontFile) {
    FontFile font(kBin + "/CHS16.FON");
    CGlyphCore core(EditorBuild::Lad);
    core.Open(FALSE);
    core.m_nCurGlyph = 5;
    // (0xB0, 0xA1) and (0xA1, 0xA1): offsets ((0xB0 - 0xA1) x 94) x 32 = 45120 and 0.
    core.m_strText = "\xB0\xA1\xA1\xA1";
    core.TakeCharacters(&font);
    EXPECT_EQ(Glyph(core, 5), BytesAt(kBin + "/CHS16.FON", 45120));
    EXPECT_TRUE(AnyDot(Glyph(core, 5)));
    EXPECT_EQ(Glyph(core, 6), BytesAt(kBin + "/CHS16.FON", 0));
    EXPECT_EQ(core.m_nCurGlyph, 7);
    EXPECT_EQ(core.m_bModified, 1);
    EXPECT_TRUE(core.m_strText.IsEmpty());
}

// Each case starts at cell 0, so m_nCurGlyph equals the number of cells filled. m_bModified is set
// only when at least one cell was filled.
TEST(GlyphCore, TakeSkipsWhatIsNoGb2312Character) {
    FontFile font(kBin + "/CHS16.FON");
    struct Case {
        const char* name;
        std::string text;
        int taken;
    } cases[] = {
        {"ASCII only", "abc 123", 0},
        {"ASCII then a character at an odd offset", "a\xB0\xA1z", 1},
        {"a double-byte character outside GB2312", "\x81\x40\xB0\x40", 0},
        {"a lead byte at the end", "\xB0\xA1\xB0", 1},
        {"a four-byte character", "\x81\x30\x81\x30", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGlyphCore core(EditorBuild::Lad);
        core.Open(FALSE);
        core.m_strText = CString(c.text.data(), (int)c.text.size());
        core.TakeCharacters(&font);
        EXPECT_EQ(core.m_nCurGlyph, c.taken);
        EXPECT_EQ(core.m_bModified, c.taken > 0 ? 1 : 0);
    }
}

// 61 pairs from cell 0: the first 60 fill cells 0 to 59, and the 61st wraps and overwrites cell 0,
// leaving the current cell at 1. Cell 0 then holds the pattern at offset 45120, not the one at
// offset 0.
TEST(GlyphCore, TakeWrapsAfterSixtyCells) {
    FontFile font(kBin + "/CHS16.FON");
    CGlyphCore core(EditorBuild::Fbd);
    core.Open(FALSE);
    std::string text;
    for (int i = 0; i < 61; i++)
        text += i == 60 ? "\xB0\xA1" : "\xA1\xA1";
    core.m_strText = CString(text.data(), (int)text.size());
    core.TakeCharacters(&font);
    EXPECT_EQ(core.m_nCurGlyph, 1);
    EXPECT_EQ(Glyph(core, 0), BytesAt(kBin + "/CHS16.FON", 45120));
}

// The 64-byte file holds only offsets 0 to 63. The first pair's pattern at 32 fills cell 0 with
// 0x11 bytes. The second lies beyond the end, so it fills nothing, cell 1 stays zero and only one
// cell counts as taken.
TEST(GlyphCore, TakeWithinTheFontFileOnly) {
    TestFolder folder;
    std::string shortFont(64, '\x11'); // two glyphs
    CString path = folder.Write("CHS16.FON", shortFont);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    CGlyphCore core(EditorBuild::Lad);
    core.Open(FALSE);
    core.m_strText = "\xA1\xA2\xB0\xA1"; // offset 32 is in the file, 45120 is not
    core.TakeCharacters(&file);
    EXPECT_EQ(core.m_nCurGlyph, 1);
    EXPECT_EQ(core.m_glyphs[0][0], 0x11);
    EXPECT_EQ(core.m_glyphs[1][0], 0x00);
}

TEST(GlyphCore, BlinkAndDots) {
    CGlyphCore core(EditorBuild::Lad);
    core.Open(FALSE);
    core.m_nCurGlyph = 1;
    // Each call flips the blink phase and returns one of two values, starting here with 769.
    EXPECT_EQ(core.Blink(), 769u);
    EXPECT_EQ(core.Blink(), 768u);
    EXPECT_EQ(core.Blink(), 769u);
    // Cell 1 spans 37 to 57 and 20 to 40, so the underline covers the cell's full width and its
    // bottom two pixel rows (38 to 40).
    RECT rc = core.UnderlineRect();
    EXPECT_EQ(rc.left, 37);
    EXPECT_EQ(rc.top, 38);
    EXPECT_EQ(rc.right - rc.left, 20);
    EXPECT_EQ(rc.bottom - rc.top, 2);
    // A glyph is 16 rows of two bytes, with the leftmost dot in the high bit. Byte 31's low bit is
    // therefore dot (15, 15), and x = 16 lies outside the row, so GlyphDot reports false.
    BYTE glyph[kGlyphBytes] = {};
    glyph[0] = 0x80;  // row 0, leftmost dot
    glyph[31] = 0x01; // row 15, rightmost dot
    EXPECT_TRUE(CGlyphCore::GlyphDot(glyph, 0, 0));
    EXPECT_FALSE(CGlyphCore::GlyphDot(glyph, 1, 0));
    EXPECT_TRUE(CGlyphCore::GlyphDot(glyph, 15, 15));
    EXPECT_FALSE(CGlyphCore::GlyphDot(glyph, 16, 15));
}
