// The frame side of docking, as free functions a frame can forward to (CFrameWnd's EnableDocking,
// DockControlBar, FloatControlBar, ShowControlBar and GetControlBar are these): dock bars along the four
// edges of the frame, a floating bar in a mini frame of its own, showing and hiding bars with a new layout,
// and the drop of a dragged bar.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CFrameWnd;
class CControlBar;

namespace platform {

// Makes the frame's dock bars for the sides asked (CBRS_ALIGN_), in the order top, bottom, left, right, so
// that the top and bottom rows run the full width and the left and right columns fit between them.
void EnableFrameDocking(CFrameWnd* pFrame, DWORD dwDockStyle);
// Docks a bar (which called EnableDocking) on the dock bar nDockBarID (0: the first side both allow), in the
// row at lpRect (screen coordinates) or in a new row, and lays the frame out again.
void DockControlBar(CFrameWnd* pFrame, CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
// Moves a bar into a floating mini frame at a screen point.
void FloatControlBar(CFrameWnd* pFrame, CControlBar* pBar, CPoint point, DWORD dwStyle = 0x2000);
// Shows or hides a bar (and its floating frame) and lays the frame out again unless bDelay.
void ShowControlBar(CFrameWnd* pFrame, CControlBar* pBar, BOOL bShow, BOOL bDelay);
// Where a bar dragged with the cursor at ptCursor (screen) lands: the dock bar id (AFX_IDW_DOCKBAR_) of the
// first side, of top, bottom, left and right, that the bar may dock on and whose catch strip holds the cursor
// (the dock bar's own rectangle, widened to kDockCatch pixels inside the frame's edge), or 0 to float.
inline constexpr int kDockCatch = 16;
UINT DockSideAt(CFrameWnd* pFrame, CControlBar* pBar, CPoint ptCursor);
// Drops a dragged bar whose rectangle is now rcDragged (screen): docked at that place on the side under the
// cursor, else floating with its top-left there. bFloatOnly (Ctrl held) always floats.
void DropControlBar(CFrameWnd* pFrame, CControlBar* pBar, const CRect& rcDragged, CPoint ptCursor,
                    BOOL bFloatOnly = FALSE);
// The frame's bar with that control id (docked ones included), or NULL.
CControlBar* GetControlBar(CFrameWnd* pFrame, UINT nID);

} // namespace platform
