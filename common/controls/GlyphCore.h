// The user glyph dialog without its window: the 60 user-defined LCD characters (16 by 16 dots, 32 bytes
// each), the grid of cells they are shown in, the selected cell, Clear, and Take, which fills cells with the
// font file's patterns of the characters typed in the text field. CGlyphDlg (template 215 in the LAD build, 777 in the FBD build) is this plus painting,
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
// Largest CHS16.FON (282,752 bytes) that is opened; a larger file, or anything that is no regular file (a
// FIFO, a device), is treated as a missing one.
constexpr unsigned long long kMaxFontFileBytes = 4 * 1024 * 1024;

struct GlyphDlgIds {
    UINT nTemplate;
    UINT nTextEdit; // the characters to take (at most 48)
    UINT nClear;
    UINT nTake;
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
    // next; other characters are skipped. The text is the program's (GB18030, as the platform layer hands
    // typed text over on every system), so its GB2312 characters are looked up as they are. m_strText is
    // emptied.
    void TakeCharacters(CFile* pFontFile);
    // One blink step: the bitmap to draw under the selected cell now, then the phase toggles.
    UINT Blink();
    // Where the underline goes: 20 by 2 dots at the bottom of the selected cell.
    RECT UnderlineRect() const;

    // Whether dot (x, y) of a glyph is set (most significant bit leftmost).
    static bool GlyphDot(const BYTE* pGlyph, int x, int y);
    // The font file offset of GB2312 character (b1, b2), or -1 when the pair is no GB2312 position.
    static long FontOffset(BYTE b1, BYTE b2);

private:
    void SelectNext() { m_nCurGlyph = (m_nCurGlyph + 1) % kUserGlyphs; }

    EditorBuild m_build;
};
