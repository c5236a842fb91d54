// Window snapshots through the window table's composition.
#include "platform/testing/Snapshot.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowTable.h"

namespace platform::test {

platform::Surface Snapshot(HWND hWnd) {
    platform::PumpUntilIdle();
    ::UpdateWindow(hWnd);
    return platform::ui::ComposeWindow(hWnd);
}

bool SaveSnapshot(HWND hWnd, const std::string& path) {
    platform::Surface s = Snapshot(hWnd);
    if (s.IsEmpty())
        return false;
    return s.SavePng(path);
}

} // namespace platform::test
