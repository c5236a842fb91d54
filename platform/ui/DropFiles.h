// Files dropped on a window, as the shell delivers them: a window that accepts files (DragAcceptFiles, the
// WS_EX_ACCEPTFILES style) is posted WM_DROPFILES with an HDROP, which DragQueryFile reads and DragFinish
// frees. The display back end hands a desktop's drop to the layer through platform::DropFiles (on X, the XDND
// protocol of the file managers); the tests drop the same way.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <vector>

// The number of files (iFile 0xFFFFFFFF), else the length of name iFile without its terminating zero; with a
// buffer, the name copied into it (at most cch - 1 characters and a zero) and the characters copied. 0 for a
// handle that names no drop or an index past the last file.
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
// The point of the drop in the client coordinates of the window it was posted to; TRUE when it lies in the
// client area.
BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt);
// Frees the drop. A freed or unknown handle is passed over.
void DragFinish(HDROP hDrop);
// Whether the window takes dropped files (the WS_EX_ACCEPTFILES style).
void DragAcceptFiles(HWND hWnd, BOOL fAccept);

namespace platform {

// The window that takes files dropped at a screen point: the window under the point or the nearest of its
// parents that accepts files; nullptr when none does or it is disabled (a modal dialog runs).
HWND DropTargetAt(POINT screen);
// Drops files (paths in the program's text) at a screen point: WM_DROPFILES is posted to DropTargetAt's
// window. false, and nothing posted, when no window there accepts files or the list is empty.
bool DropFiles(POINT screen, const std::vector<CString>& files);
// Drops not freed yet (the tests see that every drop is finished).
size_t PendingDrops();

} // namespace platform
