// BlockPaintKit: what one walk over the blocks or the links of a sheet shares while it draws.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <vector>

class CDC;

namespace fbd {

// The drawing objects one walk over a list (blocks or links) shares: while it lives, what is drawn on its DC
// (on this thread) takes its point fonts, pens and the memory DC pictures are blitted from here, made once
// for the walk instead of once per item. A font or pen stays selected from one item to the next (an item
// needing another selects its own); at the end the DC gets back the font and pen it had and everything made
// is deleted. The walk also knows the DC's clip box, so an item wholly outside it on the screen is not drawn
// at all (nothing it would draw could land inside). Drawing on any other DC, or with no walk open, makes and
// deletes its objects per item and draws everything, as before.
class BlockPaintKit {
public:
    explicit BlockPaintKit(CDC* pDC);
    ~BlockPaintKit();
    BlockPaintKit(const BlockPaintKit&) = delete;
    BlockPaintKit& operator=(const BlockPaintKit&) = delete;

    // The kit open on this thread for pDC, or null.
    static BlockPaintKit* For(const CDC* pDC);
    // Selects the point font of the given size (tenths of a point) and face into the kit's DC; false when
    // it cannot be made (the DC keeps its font).
    bool SelectPointFont(int nPointSize, const char* face);
    // Widest and tallest a character (one byte of the text) of the selected point font can draw, in pixels:
    // at least its maximum advance and its cell height (a double-byte character drawn from the 16x16 glyph
    // file is a square of the cell height). 0 when no point font is selected.
    int CharReach() const { return m_nCharReach; }
    // Selects a solid one-pixel pen of the colour into the kit's DC.
    void SelectSolidPen(COLORREF colour);
    // Gives the DC back the pen it had before the walk (what an item drawn on its own restores before it
    // goes on); the next SelectSolidPen selects its pen again.
    void RestorePen();
    // The memory DC bitmaps are blitted from, compatible with the kit's DC; null when it cannot be made.
    HDC SourceDC();
    // Whether a device rectangle (left and top in, right and bottom out) lies wholly outside the DC's clip
    // box; false when the clip box is not known (a mapping other than MM_TEXT, no clip box).
    bool Outside(const RECT& r) const;

private:
    struct Font {
        int pointSize;
        CString face;
        HFONT font;
        int reach;
    };
    struct Pen {
        COLORREF colour;
        HPEN pen;
    };
    HDC m_hDC;
    BlockPaintKit* m_pOuter;
    std::vector<Font> m_fonts;
    std::vector<Pen> m_pens;
    HGDIOBJ m_oldFont = nullptr; // the DC's font before the first selection
    bool m_bFontSelected = false;
    HFONT m_selected = nullptr;
    int m_nCharReach = 0;
    HGDIOBJ m_oldPen = nullptr;
    bool m_bPenSelected = false;
    HPEN m_selectedPen = nullptr;
    HDC m_source = nullptr;
    bool m_bSourceFailed = false;
    bool m_bClip = false;
    RECT m_clip{0, 0, 0, 0};
};

} // namespace fbd
