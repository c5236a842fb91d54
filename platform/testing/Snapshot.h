// Snapshots of windows: what is pending is painted first, then the window is composed with its visible
// children (and theirs), each over its parent where it painted, and written as PNG when asked.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/gdi/Surface.h"

#include <string>

namespace platform::test {

platform::Surface Snapshot(HWND hWnd);
// False when the file cannot be written.
bool SaveSnapshot(HWND hWnd, const std::string& path);

} // namespace platform::test
