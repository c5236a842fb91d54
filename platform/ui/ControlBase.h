// The common ground of the control window classes: a window procedure object that knows its window, reads its
// style, id and font, notifies its parent (WM_COMMAND codes and WM_NOTIFY), and paints through one entry for
// WM_PAINT and WM_PRINTCLIENT. Each control class derives from it and keeps its own state in members.
#pragma once

#include "platform/ui/ControlPaint.h"
#include "platform/ui/Wnd.h"

#include <memory>
#include <string>
#include <type_traits>

namespace platform::ui {

class ControlProcedure : public platform::WindowProcedure {
public:
    LRESULT WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) final;

protected:
    // The control's own handling; unhandled messages go to Default.
    virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Paints the client area on hdc (the font is selected already).
    virtual void Paint(HDC hdc) {}

    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::DefWindowProc(m_hwnd, message, wParam, lParam);
    }
    // WM_PAINT and WM_PRINTCLIENT through Paint.
    LRESULT DoPaint(UINT message, WPARAM wParam);

    DWORD Style() const { return (DWORD)GetWindowLongPtr(m_hwnd, GWL_STYLE); }
    DWORD ExStyle() const { return (DWORD)GetWindowLongPtr(m_hwnd, GWL_EXSTYLE); }
    int Id() const { return ::GetDlgCtrlID(m_hwnd); }
    HWND Parent() const { return ::GetParent(m_hwnd); }
    RECT Client() const {
        RECT r{0, 0, 0, 0};
        ::GetClientRect(m_hwnd, &r);
        return r;
    }
    bool Enabled() const { return ::IsWindowEnabled(m_hwnd) != FALSE; }
    bool Focused() const { return ::GetFocus() == m_hwnd; }
    HFONT Font() const;
    void Redraw(const RECT* r = nullptr) { ::InvalidateRect(m_hwnd, r, FALSE); }

    // WM_COMMAND (id, code) to the parent, with this window in lParam.
    void NotifyCommand(UINT code);
    // WM_NOTIFY to the parent; fills hwndFrom, idFrom and code of hdr.
    LRESULT NotifyParent(NMHDR& hdr, UINT code);

    HWND m_hwnd = nullptr;
};

// A control of a dialog with WS_BORDER gets the sunken 3D edge instead, as dialogs give their fields.
void Use3dBorderInDialog(HWND hWnd);

// The text of any window (WM_GETTEXT).
std::string WindowTextOf(HWND hWnd);

// BeginPaint/EndPaint with the control's font selected for the scope.
class FontScope {
public:
    FontScope(HDC hdc, HFONT font) : m_hdc(hdc), m_old(SelectObject(hdc, font)) {}
    ~FontScope() {
        if (m_old)
            SelectObject(m_hdc, m_old);
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_old;
};

// A client DC of a window with a font selected, released at the end of the scope (measuring outside
// painting).
class ClientDCScope {
public:
    ClientDCScope(HWND hWnd, HFONT font);
    ~ClientDCScope();
    HDC hdc() const { return m_hdc; }
    ClientDCScope(const ClientDCScope&) = delete;
    ClientDCScope& operator=(const ClientDCScope&) = delete;

private:
    HWND m_hwnd;
    HDC m_hdc;
    bool m_memory = false;
    HGDIOBJ m_old = nullptr;
};

// Registers a control class whose windows each get a new T; W is the wrapper class of the temporary CWnd
// objects made for its windows (so that a GetDlgItem pointer really is a CButton, a CEdit ...).
template <class T, class W = CWnd>
void RegisterControlClass(const char* name, UINT dialogCode = 0, UINT style = CS_DBLCLKS,
                          HCURSOR cursor = nullptr) {
    platform::WindowClassInfo info;
    info.name = name;
    info.style = style;
    info.cursor = cursor;
    info.background = nullptr;
    info.dialogCode = dialogCode;
    info.createProcedure = [] { return std::unique_ptr<platform::WindowProcedure>(new T()); };
    if constexpr (!std::is_same_v<W, CWnd>)
        info.createWrapper = []() -> CWnd* { return new W; };
    platform::RegisterWindowClass(info);
}

// The procedure object of a window when it is a T (nullptr otherwise).
template <class T> T* ProcedureOf(HWND hWnd) {
    return dynamic_cast<T*>(platform::GetWindowProcedure(hWnd));
}

} // namespace platform::ui
