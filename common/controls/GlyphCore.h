// The user glyph dialog without its window: the 60 user-defined LCD characters (16 by 16 dots, 32 bytes
// each), the grid of cells they are shown in, the selected cell, Clear, and Take, which fills cells with the
// font file's patterns of the characters typed in the text field (converted from Big5 on a Traditional
// Chinese system). CGlyphDlg (template 215 in the LAD build, 777 in the FBD build) is this plus painting,
// mouse and timer.
#pragma once

#include "common/controls/EditorBuild.h"

#include "platform/core/String.h"

#include "platform/core/File.h"
#include "platform/core/Geometry.h"

#include <deque>
#include <vector>

constexpr int kUserGlyphs = 60;
constexpr int kGlyphBytes = 32;
constexpr int kGlyphStoreBytes = kUserGlyphs * kGlyphBytes;
// b2g.dat: a two-byte GB code for each of the 65536 two-byte values.
constexpr int kBig5TableBytes = 131072;
// Largest b2g.dat and CHS16.FON (282,752 bytes) that are opened; a larger file, or anything that is no
// regular file (a FIFO, a device), is treated as a missing one.
constexpr unsigned long long kMaxBig5TableFileBytes = 1024 * 1024;
constexpr unsigned long long kMaxFontFileBytes = 4 * 1024 * 1024;

struct GlyphDlgIds {
    UINT nTemplate;
    UINT nTextEdit; // the characters to take (at most 48)
    UINT nClear;
    UINT nTake;
    UINT nTableShortMessage; // b2g.dat shorter than its size
};
const GlyphDlgIds& GlyphDlgIdsFor(EditorBuild build);

// Resources and timing the window uses.
constexpr UINT kGlyphBlinkOffBitmap = 769; // under the selected cell while the blink phase is 0
constexpr UINT kGlyphBlinkOnBitmap = 768;
constexpr UINT kGlyphCellCursor = 163;
constexpr UINT kGlyphBlinkTimer = 1;
constexpr UINT kGlyphBlinkPeriod = 400;
constexpr int kGlyphTextMaxChars = 48;

class CGlyphCore {
public:
    explicit CGlyphCore(EditorBuild build);
    virtual ~CGlyphCore() = default;

    enum class TakeResult { Taken, Big5TableShort };

    int m_bModified = 0;
    int m_bLargeLayout = 0;
    int m_bBlinkPhase = 0;
    BYTE m_glyphs[kUserGlyphs][kGlyphBytes] = {};
    std::deque<RECT> m_cells;
    int m_nCurGlyph = 0;
    CString m_strText;

    const GlyphDlgIds& Ids() const { return GlyphDlgIdsFor(m_build); }
    EditorBuild GetBuild() const { return m_build; }

    // Opening: the layout of the screen (large fonts or not), blink phase 0, the 60 cells, cell 0 selected.
    void Open(BOOL bLargeLayout);
    // The cell under a point of the dialog's client area, or -1.
    int CellAt(POINT pt) const;
    // A left press: the cell under the point becomes the selected one. TRUE when it was on a cell (the cell
    // cursor is shown), FALSE outside (the arrow).
    BOOL PressAt(POINT pt);
    // Clear: the selected glyph becomes empty and the next cell is selected (after 59 comes 0).
    void ClearCurrent();
    // Take: every GB2312 character of m_strText fills the selected cell from the font file and selects the
    // next; other characters are skipped. With bBig5System the text is Big5 and is first converted through
    // b2g.dat in strFolder: a missing table leaves it as it is, a short one too (and the result asks for the
    // message). m_strText is emptied.
    TakeResult TakeCharacters(CFile* pFontFile, const CString& strFolder, BOOL bBig5System);
    // One blink step: the bitmap to draw under the selected cell now, then the phase toggles.
    UINT Blink();
    // Where the underline goes: 20 by 2 dots at the bottom of the selected cell.
    RECT UnderlineRect() const;

    // Whether dot (x, y) of a glyph is set (most significant bit leftmost).
    static bool GlyphDot(const BYTE* pGlyph, int x, int y);
    // The font file offset of GB2312 character (b1, b2), or -1 when the pair is no GB2312 position.
    static long FontOffset(BYTE b1, BYTE b2);
    // Replaces every Big5 character of a text by its GB code from the table; single bytes stay as they are.
    static CString ConvertBig5(const CString& strText, const std::vector<BYTE>& table);

private:
    void SelectNext() { m_nCurGlyph = (m_nCurGlyph + 1) % kUserGlyphs; }

    EditorBuild m_build;
};
