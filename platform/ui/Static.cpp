// The static control: text in its alignment, a bitmap or icon, or a frame or rectangle in a system colour. A
// picture static given "#<id>" as its text loads that bitmap of the resource packs when it is created (dialog
// templates name their pictures that way) and takes the bitmap's size unless told to keep its own.
#include "platform/ui/Static.h"

#include "platform/os/Resource.h"
#include "platform/ui/ControlBase.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"

#include <cstdlib>

namespace platform::ui {
namespace {

class StaticProcedure : public ControlProcedure {
public:
    HBITMAP m_bitmap = nullptr;
    // True only for a bitmap loaded from "#<id>" text at WM_CREATE; a bitmap given by STM_SETIMAGE
    // stays the caller's and is never deleted here.
    bool m_ownsBitmap = false;
    // Never destroyed here, whether it came from LoadIcon or from the caller.
    HICON m_icon = nullptr;

    ~StaticProcedure() override {
        if (m_ownsBitmap && m_bitmap)
            DeleteObject(m_bitmap);
    }

protected:
    // The mask picks one kind; SS_NOTIFY, SS_SUNKEN, SS_CENTERIMAGE and the other flags are tested
    // on Style() separately.
    UINT Type() const { return Style() & SS_TYPEMASK; }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_CREATE: {
                UINT type = Type();
                if (type == SS_BITMAP || type == SS_ICON) {
                    std::string text = WindowTextOf(m_hwnd);
                    // "#" alone is ignored; strtoul reads base 10, so "#130" gives 130, and text
                    // with no digits after "#" gives id 0.
                    if (text.size() > 1 && text[0] == '#') {
                        UINT id = (UINT)std::strtoul(text.c_str() + 1, nullptr, 10);
                        if (type == SS_BITMAP) {
                            if (HBITMAP b = LoadBitmapResource(id)) {
                                SetImage(b);
                                m_ownsBitmap = true;
                            }
                        } else {
                            // An icon does not resize the control, unlike a bitmap through
                            // SetImage.
                            m_icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
                        }
                    }
                }
                return 0;
            }
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            case WM_ERASEBKGND:
                return 1;
            case WM_NCHITTEST:
                // HTTRANSPARENT lets the mouse pass to the window beneath, so without SS_NOTIFY
                // this control sees no clicks and sends no STN_CLICKED.
                return (Style() & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
            case WM_GETDLGCODE:
                return DLGC_STATIC;
            case WM_SETTEXT: {
                // Default stores the new text first, so the repaint reads it.
                LRESULT r = Default(message, wParam, lParam);
                Redraw();
                return r;
            }
            case WM_ENABLE:
                Redraw();
                if (Style() & SS_NOTIFY)
                    NotifyCommand(wParam ? STN_ENABLE : STN_DISABLE);
                return 0;
            case WM_LBUTTONDOWN:
                if (Style() & SS_NOTIFY)
                    NotifyCommand(STN_CLICKED);
                return 0;
            case WM_LBUTTONDBLCLK:
                if (Style() & SS_NOTIFY)
                    NotifyCommand(STN_DBLCLK);
                return 0;
            case STM_SETIMAGE:
                if (wParam == IMAGE_BITMAP) {
                    HBITMAP old = m_bitmap;
                    if (m_ownsBitmap) {
                        // The bitmap loaded from the template is ours; hand back nothing the caller could
                        // free.
                        DeleteObject(old);
                        old = nullptr;
                        m_ownsBitmap = false;
                    }
                    SetImage((HBITMAP)lParam);
                    return (LRESULT)old;
                }
                if (wParam == IMAGE_ICON) {
                    HICON old = m_icon;
                    m_icon = (HICON)lParam;
                    Redraw();
                    return (LRESULT)old;
                }
                // Image types other than bitmap and icon change nothing and answer 0.
                return 0;
            case STM_GETIMAGE:
                // Any wParam other than IMAGE_ICON answers the bitmap.
                return wParam == IMAGE_ICON ? (LRESULT)m_icon : (LRESULT)m_bitmap;
            case STM_SETICON: {
                HICON old = m_icon;
                // The icon comes in wParam here, not in lParam as with STM_SETIMAGE; the old one
                // is handed back, not destroyed.
                m_icon = (HICON)wParam;
                Redraw();
                return (LRESULT)old;
            }
            case STM_GETICON:
                return (LRESULT)m_icon;
            default:
                return Default(message, wParam, lParam);
        }
    }

    void SetImage(HBITMAP b) {
        m_bitmap = b;
        DWORD style = Style();
        // A null bitmap keeps the current size; otherwise the control takes the bitmap's size in
        // place unless SS_CENTERIMAGE or SS_REALSIZECONTROL is set.
        if (b && !(style & SS_CENTERIMAGE) && !(style & SS_REALSIZECONTROL)) {
            SIZE sz = BitmapSize(b);
            ::SetWindowPos(m_hwnd, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Redraw();
    }

    void Paint(HDC hdc) override {
        const DWORD style = Style();
        const UINT type = Type();
        RECT c = Client();
        const bool enabled = Enabled();
        switch (type) {
            // The filled kinds cover the whole client in a system colour and never ask the parent
            // for colours.
            case SS_BLACKRECT:
                FillSys(hdc, c, COLOR_WINDOWFRAME);
                return;
            case SS_GRAYRECT:
                FillSys(hdc, c, COLOR_BTNSHADOW);
                return;
            case SS_WHITERECT:
                FillSys(hdc, c, COLOR_BTNHIGHLIGHT);
                return;
            case SS_BLACKFRAME:
            case SS_GRAYFRAME:
            case SS_WHITEFRAME:
            case SS_ETCHEDFRAME:
            case SS_ETCHEDHORZ:
            case SS_ETCHEDVERT:
                // The frame kinds clear the client to transparent first, so only their lines are
                // drawn over whatever lies beneath.
                ClearToTransparent(m_hwnd, c);
                if (type == SS_BLACKFRAME)
                    FrameSolid(hdc, c, GetSysColor(COLOR_WINDOWFRAME));
                else if (type == SS_GRAYFRAME)
                    FrameSolid(hdc, c, GetSysColor(COLOR_BTNSHADOW));
                else if (type == SS_WHITEFRAME)
                    FrameSolid(hdc, c, GetSysColor(COLOR_BTNHIGHLIGHT));
                else if (type == SS_ETCHEDFRAME)
                    DrawEdge3d(hdc, c, EdgeKind::Etched);
                else if (type == SS_ETCHEDHORZ) {
                    // Two 1-pixel lines along the top: shadow, then highlight below it; the rest
                    // of the client stays clear.
                    FillSolid(hdc, RECT{c.left, c.top, c.right, c.top + 1}, GetSysColor(COLOR_BTNSHADOW));
                    FillSolid(hdc, RECT{c.left, c.top + 1, c.right, c.top + 2},
                              GetSysColor(COLOR_BTNHIGHLIGHT));
                } else {
                    // The same two lines, down the left side.
                    FillSolid(hdc, RECT{c.left, c.top, c.left + 1, c.bottom}, GetSysColor(COLOR_BTNSHADOW));
                    FillSolid(hdc, RECT{c.left + 1, c.top, c.left + 2, c.bottom},
                              GetSysColor(COLOR_BTNHIGHLIGHT));
                }
                return;
            case SS_OWNERDRAW: {
                DRAWITEMSTRUCT dis{};
                dis.CtlType = ODT_STATIC;
                dis.CtlID = (UINT)Id();
                dis.itemAction = ODA_DRAWENTIRE;
                dis.itemState = enabled ? 0 : ODS_DISABLED;
                dis.hwndItem = m_hwnd;
                dis.hDC = hdc;
                dis.rcItem = c;
                // Without a parent nothing is drawn; the parent must paint all of rcItem.
                if (HWND parent = Parent())
                    ::SendMessage(parent, WM_DRAWITEM, (WPARAM)dis.CtlID, (LPARAM)&dis);
                return;
            }
            default:
                break;
        }
        HBRUSH brush = ControlColors(m_hwnd, hdc, WM_CTLCOLORSTATIC);
        // A hollow brush from the colour query leaves the background clear instead of filled.
        if (IsHollowBrush(brush))
            ClearToTransparent(m_hwnd, c);
        else
            FillRect(hdc, &c, brush);
        RECT area = c;
        // A sunken edge takes one pixel on each side, and the picture or text goes inside it.
        if (style & SS_SUNKEN) {
            DrawEdge3d(hdc, c, EdgeKind::SunkenThin);
            InflateRect(&area, -1, -1);
        }
        if (type == SS_BITMAP) {
            if (m_bitmap) {
                SIZE sz = BitmapSize(m_bitmap);
                int x = area.left, y = area.top;
                if (style & SS_CENTERIMAGE) {
                    // An area 100 by 50 with a bitmap 60 by 20 gives x + 20 and y + 15; a bitmap
                    // larger than the area gets negative offsets and overhangs evenly.
                    x += ((area.right - area.left) - sz.cx) / 2;
                    y += ((area.bottom - area.top) - sz.cy) / 2;
                }
                DrawBitmapAt(hdc, m_bitmap, x, y);
            }
            return;
        }
        if (type == SS_ICON) {
            if (m_icon)
                DrawIcon(hdc, area.left, area.top, m_icon);
            return;
        }
        std::string text = WindowTextOf(m_hwnd);
        if (text.empty())
            return;
        UINT fmt = DT_EXPANDTABS;
        switch (type) {
            case SS_CENTER:
                fmt |= DT_CENTER | DT_WORDBREAK;
                break;
            case SS_RIGHT:
                fmt |= DT_RIGHT | DT_WORDBREAK;
                break;
            case SS_SIMPLE:
                fmt |= DT_SINGLELINE;
                break;
            case SS_LEFTNOWORDWRAP:
                break;
            // SS_LEFT and any other text kind wrap at words.
            default:
                fmt |= DT_WORDBREAK;
                break;
        }
        if (style & SS_NOPREFIX)
            fmt |= DT_NOPREFIX;
        // For text, SS_CENTERIMAGE means a single line centred vertically, so word wrapping is
        // taken out again.
        if (style & SS_CENTERIMAGE) {
            fmt &= ~DT_WORDBREAK;
            fmt |= DT_SINGLELINE | DT_VCENTER;
        }
        // The colour used is whatever the DC holds after the colour query above.
        DrawControlText(hdc, text.c_str(), -1, area, fmt, enabled, GetTextColor(hdc));
    }
};

} // namespace

void RegisterStaticClass() {
    RegisterControlClass<StaticProcedure, CStatic>("Static", DLGC_STATIC);
}

} // namespace platform::ui

// ---------------------------------------------------------------------------------------------------------------
// CStatic

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Static", lpszText, dwStyle, rect, pParentWnd, nID);
}

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
    // Answers the previous bitmap, or null when that was the one loaded from the template, which
    // the control deletes itself.
    return (HBITMAP)::SendMessage(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap);
}
HBITMAP CStatic::GetBitmap() const {
    return (HBITMAP)::SendMessage(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0);
}
HICON CStatic::SetIcon(HICON hIcon) {
    return (HICON)::SendMessage(m_hWnd, STM_SETICON, (WPARAM)hIcon, 0);
}
HICON CStatic::GetIcon() const {
    return (HICON)::SendMessage(m_hWnd, STM_GETICON, 0, 0);
}
