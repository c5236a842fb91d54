// The headless display and the choice of display at start-up.
#include "platform/display/Display.h"

#include "platform/display/X11Display.h"

#include <cstdlib>
#include <cstring>

namespace platform {

// Undoes Install only if it ran. The back end is cleared only while it still points here, so a
// display installed later is left alone. The screen metrics saved by the first Install are put
// back.
HeadlessDisplay::~HeadlessDisplay() {
    if (m_installed) {
        if (GetDisplayBackend() == this)
            SetDisplayBackend(nullptr);
        SetScreenMetrics(m_previous);
    }
}

void HeadlessDisplay::Install() {
    // The old metrics are saved only on the first call, so a second Install cannot replace them
    // with this display's own screen.
    if (!m_installed)
        m_previous = GetScreenMetrics();
    m_installed = true;
    SetScreenMetrics(Screen());
    SetDisplayBackend(this);
}

// The new screen is stored under the lock. It reaches the programs at once only when installed;
// otherwise the next Install publishes it.
void HeadlessDisplay::SetScreen(const ScreenMetrics& screen) {
    {
        std::lock_guard lock(m_mutex);
        m_screen = screen;
    }
    if (m_installed)
        SetScreenMetrics(screen);
}

ScreenMetrics HeadlessDisplay::Screen() const {
    std::lock_guard lock(m_mutex);
    return m_screen;
}

void HeadlessDisplay::Present(HWND hTopLevel) {
    std::lock_guard lock(m_mutex);
    // Counts per top-level window. TopLevelDestroyed erases the entry, so a destroyed window's
    // count falls back to 0.
    ++m_presents[hTopLevel];
}

// The headless screen has nothing to update when a top-level window changes.
void HeadlessDisplay::TopLevelChanged(HWND) {}

void HeadlessDisplay::TopLevelDestroyed(HWND hTopLevel) {
    std::lock_guard lock(m_mutex);
    m_presents.erase(hTopLevel);
}

void HeadlessDisplay::Bell(UINT) {
    std::lock_guard lock(m_mutex);
    ++m_bells;
}

void HeadlessDisplay::CursorChanged(HCURSOR hCursor) {
    std::lock_guard lock(m_mutex);
    m_cursor = hCursor;
}

void HeadlessDisplay::PointerWarped(POINT screen) {
    std::lock_guard lock(m_mutex);
    ++m_warps;
    m_lastWarp = screen;
}

int HeadlessDisplay::PresentCount(HWND hTopLevel) const {
    std::lock_guard lock(m_mutex);
    // Uses find rather than operator[], so asking about an unknown window returns 0 without adding
    // an entry.
    auto it = m_presents.find(hTopLevel);
    return it == m_presents.end() ? 0 : it->second;
}

int HeadlessDisplay::BellCount() const {
    std::lock_guard lock(m_mutex);
    return m_bells;
}

HCURSOR HeadlessDisplay::Cursor() const {
    std::lock_guard lock(m_mutex);
    return m_cursor;
}

int HeadlessDisplay::WarpCount() const {
    std::lock_guard lock(m_mutex);
    return m_warps;
}

POINT HeadlessDisplay::LastWarp() const {
    std::lock_guard lock(m_mutex);
    return m_lastWarp;
}

namespace {

// A headless display that is the layer's display from its creation to its end.
class InstalledHeadless : public HeadlessDisplay {
public:
    // Installs in the constructor; the HeadlessDisplay destructor restores the previous display
    // and screen.
    InstalledHeadless() { Install(); }
};

} // namespace

// QUARN_DISPLAY must equal "headless" exactly to win; any other value falls through to X. DISPLAY
// must be set and non-empty. `why` may be null, and it is passed on to X11Display::Open for that
// call's failures. The X display is installed only after it opened.
std::unique_ptr<IDisplayBackend> OpenDisplayFromEnvironment(std::string* why) {
    const char* wanted = std::getenv("QUARN_DISPLAY");
    if (wanted && std::strcmp(wanted, "headless") == 0)
        return std::make_unique<InstalledHeadless>();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (why)
            *why = "cannot open the X display: DISPLAY is not set. Start the program in an X session (or set "
                   "DISPLAY, for example DISPLAY=:0).";
        return nullptr;
    }
    std::unique_ptr<X11Display> x11 = X11Display::Open(display, why);
    if (!x11)
        return nullptr;
    x11->Install();
    return x11;
}

} // namespace platform
