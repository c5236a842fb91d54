// The green boxes the sheet shows under the mouse: the kind name of the block there, and, while a link is
// being drawn, the caption of the block pin there (which of the block's connections it is). The sheet's
// painting decides when to draw them; these functions draw one box from the program as it is.
#pragma once

#include "platform/core/String.h"

class CDC;

namespace fbd {

class BlockList;
class PinTable;

// The text over a block of a type code: its kind's name, "New" for a code of no kind; null for the split
// point, which shows no box. Fixed texts, whatever the interface language.
const char* HoverKindName(int nType);

// The caption of a pin of a block of type nType in mode nMode, from the pin's number within its block (decimal
// text); empty when the block's row does not name that pin.
CString PinHoverCaption(int nType, int nMode, const CString& strPinNo);

// One box: its text measured from (x, y) in a point font of zoom x 10 points, the rectangle drawn with the
// current pen and a green brush, the text written into it.
void DrawHoverBox(CDC* pDC, int x, int y, const CString& strText, float fZoom);

// The kind name of block nItem, 50 sheet units below the block's top (110 for the double-height PID, MX and
// AR blocks).
void DrawHoverLabel(CDC* pDC, const BlockList& blocks, int nItem, int nScrollX, int nScrollY, int nOffX,
                    int nOffY, float fZoom);
// The caption of pin record nPin (at sheet point px, py), 40 sheet units left of the pin and 20 below it.
// The pin's block is the first of the list with the pin's block symbol; none gives an empty caption.
void DrawPinHoverBox(CDC* pDC, const BlockList& blocks, const PinTable& pins, int nPin, int px, int py,
                     int nScrollX, int nScrollY, int nOffX, int nOffY, float fZoom);

} // namespace fbd
