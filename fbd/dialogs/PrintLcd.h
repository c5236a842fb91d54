// The LCD pages of a printed FBD program: the HMI blocks' screens as the relay's 4 x 16 LCD shows them, in a
// grid of 4 x 4 screen slots a page, each slot labelled with its block's symbol. A cell is drawn for the
// preview from the LCD's character pictures (only their dark dots mark the page) and for the paper as a
// character of the print font where the LCD character has one, else as a figure of its dots; the 16 x 16
// word and user characters are drawn as dot pictures on both.
//
// The page needs of its view only each HMI block's screen in the LCD's glyph ids (LcdScreenSource), so it is
// drawn the same from the real panel and from a test's table.
#pragma once

#include "common/panel/GlyphDots.h"
#include "common/panel/LcdPainter.h"

#include "platform/core/Geometry.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <functional>
#include <map>

namespace fbd {

// Layout of an LCD page by paper (0 A4, 1 A3, 2 A5): the units and the font are the page's; the rest counts
// in those units.
struct LcdPageLayout {
    float ux = 0, uy = 0;   // device units per unit, across and down
    float fontPoints = 0;   // the label font at scale 1
    int cellWidth = 0;      // one LCD cell
    int cellHeight = 0;
    int screenTop = 0;      // the screen's first line below the slot's top
    int slotHeight = 0;
};
LcdPageLayout LcdPageLayoutFor(int nPaperSize, const RECT& rectPage);

// The screens one LCD page shows: slot (row i, column k) -> HMI block number, label; 0 for an empty slot.
// Page 1 shows blocks 1-16 ("H01"-"H10"), page 2 blocks 17-31 ("H11"-"H1F"); with the second capacity file
// page 1 stops at 15.
int LcdSlotBlock(int nLcdPage, int i, int k, bool bTyp2);
CString LcdSlotLabel(int nLcdPage, int i, int k);

// The printable character of an LCD glyph id on paper, or 0 when the glyph is drawn as a figure of its dots
// (or not at all: the blank, ids without a picture).
char LcdPrintChar(int nGlyph);

// Fills cells 0-63 with the screen of HMI block n and answers them (the panel's buffer, used as scratch).
using LcdScreenSource = std::function<const int*(int nHmiBlock)>;

class CLcdPagePrinter {
public:
    // bNotPrinting: nonzero draws as the preview does (the LCD's pictures), 0 for paper.
    CLcdPagePrinter(CDC* pDC, int bNotPrinting, const panel::LcdWordTables& words)
        : m_pDC(pDC), m_bNotPrinting(bNotPrinting), m_words(words) {}

    // One LCD page (1 or 2) into the page rectangle with its margins and the print scale.
    void PrintLcdScreens(int nLcdPage, int nRightMargin, int nLeftMargin, int nTopMargin, int nBottomMargin,
                         RECT rectPage, float fScale, int nPaperSize, bool bTyp2, const LcdScreenSource& screen);

    // One cell at (x, y): kind 1216 (built-in word) or 1210 (user character) with the pattern index, or 0
    // with the glyph id.
    void RenderLcdCell(int x, int y, int nKind, int nGlyph, float fScale);
    void DrawLcdCell(int x, int y, int nKind, int nGlyph, float fScale);
    void PrintLcdCell(int x, int y, int nKind, int nGlyph, float fScale);
    // The dots of an LCD character picture drawn as small black rectangles, one run of dots at a time.
    void DrawVectorGlyph(int x, int y, float fScale, int nGlyph);

private:
    const BYTE* WordPattern(int nKind, int nIndex) const;
    void DrawWordPattern(int x, int y, const BYTE* pPattern, float fScale);

    CDC* m_pDC;
    int m_bNotPrinting;
    panel::LcdWordTables m_words;
    // The pictures are read once a page, not once a cell.
    panel::GlyphDotsCache m_dots;
};

} // namespace fbd
