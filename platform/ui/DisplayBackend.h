// The seam between the window system (here in ui) and a display (platform/display): the display presents
// composed top-level windows and feeds real input back as the same events the testing module injects. Without
// a back end installed the layer runs headless: nothing is presented and the bell and cursor are only
// recorded.
#pragma once

#include "platform/core/WinTypes.h"

namespace platform {

class IDisplayBackend {
public:
    virtual ~IDisplayBackend() = default;
    // A top-level window's pixels changed (after a paint, at once on UpdateWindow).
    virtual void Present(HWND hTopLevel) {}
    // A top-level window appeared, moved or resized, or disappeared.
    virtual void TopLevelChanged(HWND hTopLevel) {}
    virtual void TopLevelDestroyed(HWND hTopLevel) {}
    virtual void Bell(UINT uType) {}
    virtual void CursorChanged(HCURSOR hCursor) {}
    // SetCursorPos moved the pointer (a real display warps its pointer).
    virtual void PointerWarped(POINT screen) {}
};

// Installs the back end (nullptr: headless). The caller keeps ownership.
void SetDisplayBackend(IDisplayBackend* backend);
IDisplayBackend* GetDisplayBackend();

} // namespace platform
