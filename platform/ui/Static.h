// The "Static" window class (texts, pictures, frames and rectangles) and its MFC wrapper CStatic. Frame and
// rectangle-frame statics paint only their border, and a text static whose colour answer is a hollow brush
// paints only its text, so the parent's painting shows through the rest.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/Wnd.h"

constexpr DWORD SS_REALSIZECONTROL = 0x0040;

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() = default;

    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
};

namespace platform::ui {
void RegisterStaticClass();
} // namespace platform::ui
