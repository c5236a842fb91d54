// The control procedure base: window bookkeeping, parent notifications and the paint entry.
#include "platform/ui/ControlBase.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>

namespace platform::ui {

// The window handle is stored before dispatch, so Handle and the helpers it calls (Font, Parent,
// Id, the notifications) act on the window now being processed.
LRESULT ControlProcedure::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    m_hwnd = hWnd;
    return Handle(message, wParam, lParam);
}

LRESULT ControlProcedure::DoPaint(UINT message, WPARAM wParam) {
    // WM_PRINTCLIENT paints into the caller's DC from wParam, without BeginPaint or EndPaint, so
    // the window's own update region is left alone.
    if (message == WM_PRINTCLIENT) {
        HDC hdc = (HDC)wParam;
        FontScope font(hdc, Font());
        Paint(hdc);
        return 0;
    }
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hwnd, &ps);
    if (!hdc)
        return 0;
    {
        // The inner scope makes FontScope put the old font back before EndPaint gives up the DC.
        FontScope font(hdc, Font());
        Paint(hdc);
    }
    ::EndPaint(m_hwnd, &ps);
    return 0;
}

HFONT ControlProcedure::Font() const {
    auto w = Find(m_hwnd);
    // Falls back to the default control font when the window is not in the table or has no font
    // set.
    return (w && w->font) ? w->font : DefaultControlFont();
}

void ControlProcedure::NotifyCommand(UINT code) {
    // With no parent, the owner gets the notification instead.
    HWND parent = Parent();
    if (!parent)
        parent = ::GetWindow(m_hwnd, GW_OWNER);
    // WM_COMMAND carries only a 16-bit id in the low word of wParam.
    if (parent)
        ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(Id() & 0xFFFF, code), (LPARAM)m_hwnd);
}

LRESULT ControlProcedure::NotifyParent(NMHDR& hdr, UINT code) {
    hdr.hwndFrom = m_hwnd;
    hdr.idFrom = (UINT_PTR)Id();
    hdr.code = code;
    HWND parent = Parent();
    if (!parent)
        parent = ::GetWindow(m_hwnd, GW_OWNER);
    if (!parent)
        return 0;
    // Returns the parent's answer, or 0 when there is neither parent nor owner.
    return ::SendMessage(parent, WM_NOTIFY, (WPARAM)hdr.idFrom, (LPARAM)&hdr);
}

void Use3dBorderInDialog(HWND hWnd) {
    DWORD style = (DWORD)::GetWindowLongPtr(hWnd, GWL_STYLE);
    if (!(style & WS_BORDER) || !(style & WS_CHILD))
        return;
    // Only children of a standard dialog (class "#32770") trade the flat border for a sunken
    // client edge.
    if (platform::GetWindowClassName(::GetParent(hWnd)).CompareNoCase("#32770") != 0)
        return;
    ::SetWindowLongPtr(hWnd, GWL_STYLE, (LONG_PTR)(style & ~WS_BORDER));
    ::SetWindowLongPtr(hWnd, GWL_EXSTYLE, ::GetWindowLongPtr(hWnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
}

std::string WindowTextOf(HWND hWnd) {
    int n = ::GetWindowTextLength(hWnd);
    if (n <= 0)
        return std::string();
    std::string s((size_t)n + 1, '\0');
    int got = ::GetWindowText(hWnd, s.data(), n + 1);
    // A zero or negative count from GetWindowText leaves an empty string.
    s.resize((size_t)std::max(0, got));
    return s;
}

ClientDCScope::ClientDCScope(HWND hWnd, HFONT font) : m_hwnd(hWnd), m_hdc(::GetDC(hWnd)) {
    // If GetDC fails, a screen-compatible memory DC stands in, and m_memory makes the destructor
    // delete it rather than release it.
    if (!m_hdc) {
        m_hdc = CreateCompatibleDC(nullptr);
        m_memory = true;
    }
    if (m_hdc)
        m_old = SelectObject(m_hdc, font);
}

ClientDCScope::~ClientDCScope() {
    if (!m_hdc)
        return;
    if (m_old)
        SelectObject(m_hdc, m_old);
    if (m_memory)
        DeleteDC(m_hdc);
    else
        ::ReleaseDC(m_hwnd, m_hdc);
}

} // namespace platform::ui
