// The user glyph dialog on the editors' templates (215 LAD, 777 FBD), driven by the test responder: Take
// puts the font file's patterns into the cells and they are painted, a click selects a cell and Clear empties
// it, and the underline blinks on the virtual clock.
#include "common/controls/GlyphDlg.h"

#include "UiSupport.h"

#include "platform/testing/Snapshot.h"

#include <cstring>
#include <fstream>

namespace {

using namespace platform::test;

const CString kGlyphBin = QUARN_BIN_DIR;

std::vector<BYTE> FileBytes(const std::string& path, long offset, size_t count) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    std::vector<BYTE> bytes(count);
    in.read((char*)bytes.data(), (std::streamsize)count);
    return bytes;
}

std::vector<BYTE> FontGlyph(long offset) {
    return FileBytes(std::string(QUARN_BIN_DIR) + "/CHS16.FON", offset, kGlyphBytes);
}

std::vector<BYTE> Cell(const CGlyphDlg& dlg, int cell) {
    return std::vector<BYTE>(dlg.m_glyphs[cell], dlg.m_glyphs[cell] + kGlyphBytes);
}

// The colour a client point of a window shows.
COLORREF ClientPixel(HWND hWnd, int x, int y) {
    RECT rcWindow;
    ::GetWindowRect(hWnd, &rcWindow);
    POINT origin{0, 0};
    ::ClientToScreen(hWnd, &origin);
    platform::Surface surface = Snapshot(hWnd);
    return surface.GetColor(origin.x - rcWindow.left + x, origin.y - rcWindow.top + y);
}

class GlyphDlgTest : public ::testing::Test {
protected:
    GlyphDlgTest() { EXPECT_TRUE(m_font.Open(kGlyphBin + "\\CHS16.FON", CFile::modeRead | CFile::shareDenyNone)); }
    UiEnvironment env;
    CFile m_font;
};

TEST_F(GlyphDlgTest, TakePaintsTheFontPatternsAndClearEmptiesACell) {
    ResourceLibrary lad("laddll.dll");
    ASSERT_TRUE(lad.Loaded());
    CGlyphDlg dlg(nullptr, EditorBuild::Lad, &m_font);
    dlg.m_nViewLargeFonts = 0;
    std::memset(dlg.m_glyphs[59], 0xFF, kGlyphBytes); // the caller's glyph of the last cell
    const std::vector<BYTE> glyphA = FontGlyph((0xB0 - 0xA1) * 94 * kGlyphBytes);
    // A set and an unset dot of the first character.
    int xSet = -1, ySet = -1, xClear = -1, yClear = -1;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            if (CGlyphCore::GlyphDot(glyphA.data(), x, y)) {
                xSet = x;
                ySet = y;
            } else {
                xClear = x;
                yClear = y;
            }
    ASSERT_GE(xSet, 0);
    env.Respond().Expect(215, [&](DialogDriver& d) {
        EXPECT_EQ(dlg.m_cells[0].left, 15) << "the normal layout";
        d.SetText(1161, "\xB0\xA1"
                        "A"
                        "\xA1\xA1");
        d.Click(1162);
        EXPECT_EQ(Cell(dlg, 0), glyphA);
        EXPECT_EQ(Cell(dlg, 1), FontGlyph(0));
        EXPECT_EQ(dlg.m_nCurGlyph, 2) << "the ASCII letter is skipped";
        EXPECT_EQ(dlg.m_bModified, 1);
        EXPECT_STREQ(d.Text(1161), "") << "the text is emptied";
        EXPECT_EQ(ClientPixel(d.Window(), 15 + 2 + xSet, 20 + 2 + ySet), RGB(0, 0, 0));
        EXPECT_EQ(ClientPixel(d.Window(), 15 + 2 + xClear, 20 + 2 + yClear), RGB(255, 255, 255));

        SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/glyph-dialog.png");
        Click(d.Window(), POINT{15 + 5, 20 + 5});
        EXPECT_EQ(dlg.m_nCurGlyph, 0);
        d.Click(1158);
        EXPECT_EQ(Cell(dlg, 0), std::vector<BYTE>(kGlyphBytes, 0));
        EXPECT_EQ(dlg.m_nCurGlyph, 1);
        EXPECT_EQ(ClientPixel(d.Window(), 15 + 2 + xSet, 20 + 2 + ySet), RGB(255, 255, 255));

        // The last cell (row 2, column 19): Clear wraps to cell 0.
        Click(d.Window(), POINT{15 + 19 * 22 + 3, 20 + 2 * 22 + 3});
        EXPECT_EQ(dlg.m_nCurGlyph, 59);
        d.Click(1158);
        EXPECT_EQ(dlg.m_nCurGlyph, 0);
        EXPECT_EQ(Cell(dlg, 59), std::vector<BYTE>(kGlyphBytes, 0));

        // The underline under cell 0 blinks every 400 ms.
        EXPECT_EQ(dlg.m_bBlinkPhase, 0);
        env.Time().Advance(400);
        EXPECT_EQ(dlg.m_bBlinkPhase, 1);
        env.Time().Advance(400);
        EXPECT_EQ(dlg.m_bBlinkPhase, 0);
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

} // namespace
