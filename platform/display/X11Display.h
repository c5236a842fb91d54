// The X11 display: one X window per top-level window of the layer (override-redirect for popups, drop-down
// lists and tooltips), showing the window's composed picture, and X input turned into the layer's input, the
// very calls the testing module injects through. Xlib is used from the window thread only; a small thread
// watches the connection and asks the window thread's pump to read it. This header names no X type.
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/ui/DisplayBackend.h"

#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

namespace platform {

class X11Display : public IDisplayBackend {
public:
    // Opens the X display `name` (nullptr: $DISPLAY). nullptr with *why ("cannot open the X display ...")
    // when no X server answers. Sets the layer's screen metrics to the X screen's size and resolution.
    static std::unique_ptr<X11Display> Open(const char* name, std::string* why);
    ~X11Display() override;
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    // Makes this the layer's display and bridges the clipboard to the CLIPBOARD selection; the destructor
    // undoes both.
    void Install();

    void Present(HWND hTopLevel) override;
    void TopLevelChanged(HWND hTopLevel) override;
    void TopLevelDestroyed(HWND hTopLevel) override;
    void Bell(UINT uType) override;
    void CursorChanged(HCURSOR hCursor) override;
    void PointerWarped(POINT screen) override;

    // Handles the X events that arrived (window thread). The pump does it on its own; tests call it to be
    // sure.
    void ProcessEvents();
    // Puts every picture still pending on the screen and waits until the X server has done all that was
    // asked.
    void Flush();

    // The X connection, and the X window that shows a top-level window (0 when none).
    _XDisplay* Connection() const;
    unsigned long XWindowOf(HWND hTopLevel) const;
    bool IsMapped(HWND hTopLevel) const;
    // Whether the keys of a top-level window go to the X input method (the window has an input context): so
    // on the system's keyboard input when an input method could be opened, never on a plain US keyboard.
    bool HasInputContext(HWND hTopLevel) const;
    // What the X server shows of a top-level window's X window (XGetImage).
    Surface Capture(HWND hTopLevel);

private:
    struct Impl;
    explicit X11Display(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> m;
    bool m_installed = false;
};

// The local file paths of a text/uri-list, as a file manager's drop gives them (file URIs of this machine,
// escapes decoded; the system's text, UTF-8 on ours).
std::vector<std::string> FilePathsOfUriList(const std::string& list);

} // namespace platform
