// The display: where the programs' top-level windows appear and where real input comes from. The headless
// back end (tests, and on request) has a virtual screen of settable size and resolution, presents nothing and
// keeps count of what it was asked to do; the X11 back end (X11Display.h) shows the windows on an X server.
// Both sit behind the ui module's IDisplayBackend seam; a program opens one with OpenDisplayFromEnvironment.
#pragma once

#include "platform/gdi/Screen.h"
#include "platform/ui/DisplayBackend.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

class HeadlessDisplay : public IDisplayBackend {
public:
    HeadlessDisplay() = default;
    // The screen the programs will see once installed (1024 x 768 at 96 dpi unless given).
    explicit HeadlessDisplay(const ScreenMetrics& screen) : m_screen(screen) {}
    ~HeadlessDisplay() override;
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    // Makes this the layer's display and its screen the programs' screen; the destructor undoes both.
    void Install();
    void SetScreen(const ScreenMetrics& screen);
    ScreenMetrics Screen() const;

    void Present(HWND hTopLevel) override;
    void TopLevelChanged(HWND hTopLevel) override;
    void TopLevelDestroyed(HWND hTopLevel) override;
    void Bell(UINT uType) override;
    void CursorChanged(HCURSOR hCursor) override;
    void PointerWarped(POINT screen) override;

    // What a screen would have done so far.
    int PresentCount(HWND hTopLevel) const;
    int BellCount() const;
    HCURSOR Cursor() const;
    int WarpCount() const;
    POINT LastWarp() const;

private:
    mutable std::mutex m_mutex;
    ScreenMetrics m_screen;
    ScreenMetrics m_previous;
    bool m_installed = false;
    std::map<HWND, int> m_presents;
    int m_bells = 0;
    HCURSOR m_cursor = nullptr;
    int m_warps = 0;
    POINT m_lastWarp{0, 0};
};

// The display a program runs on, installed for as long as the returned object lives: headless when the
// QUARN_DISPLAY environment variable says "headless", else the X server of DISPLAY. Nothing (and *why says
// what is wrong and what to do) when no X server can be reached.
std::unique_ptr<IDisplayBackend> OpenDisplayFromEnvironment(std::string* why);

} // namespace platform
