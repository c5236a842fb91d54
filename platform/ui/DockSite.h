// The frame side of docking, as free functions a frame can forward to (CFrameWnd's EnableDocking,
// DockControlBar, FloatControlBar, ShowControlBar and GetControlBar are these): dock rows at the top and the
// bottom of the frame, a floating bar in a mini frame of its own, showing and hiding bars with a new layout.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CFrameWnd;
class CControlBar;

namespace platform {

// Makes the frame's dock bars for the sides asked (CBRS_ALIGN_TOP / BOTTOM; left and right join them).
void EnableFrameDocking(CFrameWnd* pFrame, DWORD dwDockStyle);
// Docks a bar (which called EnableDocking) on the dock bar nDockBarID (0: the first side both allow), in the
// row at lpRect (screen coordinates) or in a new row, and lays the frame out again.
void DockControlBar(CFrameWnd* pFrame, CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
// Moves a bar into a floating mini frame at a screen point.
void FloatControlBar(CFrameWnd* pFrame, CControlBar* pBar, CPoint point, DWORD dwStyle = 0x2000);
// Shows or hides a bar (and its floating frame) and lays the frame out again unless bDelay.
void ShowControlBar(CFrameWnd* pFrame, CControlBar* pBar, BOOL bShow, BOOL bDelay);
// The frame's bar with that control id (docked ones included), or NULL.
CControlBar* GetControlBar(CFrameWnd* pFrame, UINT nID);

} // namespace platform
