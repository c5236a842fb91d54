// The button class: one procedure for every button style. A press captures the mouse and the click happens on
// release inside the button (or on Space up); automatic check boxes toggle and automatic radio buttons clear
// the other radio buttons of their group before BN_CLICKED goes out. Owner-drawn buttons ask their parent to
// paint through WM_DRAWITEM.
#include "platform/ui/Button.h"

#include "platform/ui/ControlBase.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>

namespace platform::ui {
namespace {

UINT TypeOf(DWORD style) {
    return style & BS_TYPEMASK;
}

bool IsCheckType(UINT t) {
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}
bool IsRadioType(UINT t) {
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// One instance holds the state of one button window: m_check is the stored check state, m_pushed
// the pressed look, and m_tracking and m_spaceDown record whether the mouse or the Space key
// started the current press, so a release or a cancel ends the right one.
class ButtonProcedure : public ControlProcedure {
public:
    // The check state as BM_SETCHECK stored it: 0, 1, or 2 on three-state kinds. It stays 0 on
    // push buttons and group boxes, because BM_SETCHECK ignores those types.
    int m_check = 0;
    bool m_pushed = false;   // drawn pressed (BST_PUSHED)
    bool m_tracking = false; // the left button went down here and is held
    // Set by the first Space keydown and cleared by the keyup, which clicks, or by CancelPress.
    // While it is set, auto-repeated keydowns do not press again.
    bool m_spaceDown = false;
    // The images of BM_SETIMAGE, stored and handed back but never freed here. An image type of 1
    // selects the icon; any other value selects the bitmap.
    HBITMAP m_bitmap = nullptr;
    HICON m_icon = nullptr;

protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The type is read from the current style on every message, so a BM_SETSTYLE change takes
        // effect with the next message.
        const UINT type = TypeOf(Style());
        switch (message) {
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            // Paint covers the whole client area itself, so the background erase is skipped.
            case WM_ERASEBKGND:
                return 1;
            case WM_NCHITTEST:
                // Group boxes return HTTRANSPARENT so that mouse input over them goes to the
                // windows beneath, such as the controls inside the frame.
                if (type == BS_GROUPBOX)
                    return HTTRANSPARENT;
                return HTCLIENT;
            case WM_GETDLGCODE:
                switch (type) {
                    case BS_DEFPUSHBUTTON:
                        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
                    case BS_PUSHBUTTON:
                        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
                    case BS_RADIOBUTTON:
                    case BS_AUTORADIOBUTTON:
                        return DLGC_BUTTON | DLGC_RADIOBUTTON;
                    case BS_GROUPBOX:
                        return DLGC_STATIC;
                    default:
                        return DLGC_BUTTON;
                }
            case BM_GETCHECK:
                return (IsCheckType(type) || IsRadioType(type)) ? m_check : 0;
            case BM_SETCHECK: {
                int check = (int)wParam;
                // Only three-state kinds keep BST_INDETERMINATE. For example, wParam 2 sent to a
                // BS_AUTOCHECKBOX stores 1.
                if (type != BS_3STATE && type != BS_AUTO3STATE && check == BST_INDETERMINATE)
                    check = BST_CHECKED;
                // An unchanged state, or a type without a check, is not stored and not redrawn.
                if (check != m_check && (IsCheckType(type) || IsRadioType(type))) {
                    m_check = check;
                    Redraw();
                }
                return 0;
            }
            case BM_GETSTATE:
                // Example: a checked button held down by the mouse while it has the focus answers
                // 1 | BST_PUSHED | BST_FOCUS.
                return (m_check & 3) | (m_pushed ? BST_PUSHED : 0) | (Focused() ? BST_FOCUS : 0);
            case BM_SETSTATE:
                SetPushed(wParam != 0);
                return 0;
            case BM_SETSTYLE: {
                // Only the low word holds the button style. The window style bits in the high word
                // are kept, and LOWORD(wParam) replaces the rest.
                DWORD style = (Style() & 0xFFFF0000u) | (LOWORD(wParam));
                ::SetWindowLongPtr(m_hwnd, GWL_STYLE, (LONG_PTR)style);
                if (LOWORD(lParam))
                    Redraw();
                return 0;
            }
            // Disabled buttons ignore programmatic clicks. Otherwise the button is pressed and
            // released at once, then acts as a mouse release inside it would.
            case BM_CLICK:
                if (!Enabled())
                    return 0;
                SetPushed(true);
                SetPushed(false);
                Clicked();
                return 0;
            case BM_GETIMAGE:
                return wParam == 1 ? (LRESULT)m_icon : (LRESULT)m_bitmap;
            case BM_SETIMAGE: {
                LRESULT old;
                // Returns the previous handle of the same slot, which the caller still owns.
                if (wParam == 1) {
                    old = (LRESULT)m_icon;
                    m_icon = (HICON)lParam;
                } else {
                    old = (LRESULT)m_bitmap;
                    m_bitmap = (HBITMAP)lParam;
                }
                Redraw();
                return old;
            }
            case WM_SETTEXT: {
                // Default stores the new text first, so the redraw shows it.
                LRESULT r = Default(message, wParam, lParam);
                Redraw();
                return r;
            }
            case WM_ENABLE:
                // Disabling ends any press in progress, so a later release produces no click.
                if (!wParam)
                    CancelPress();
                Redraw();
                return 0;
            case WM_SETFOCUS:
                Redraw();
                if (Style() & BS_NOTIFY)
                    NotifyCommand(BN_SETFOCUS);
                return 0;
            case WM_KILLFOCUS:
                // Losing the focus mid-press abandons the press. A later Space keyup does nothing,
                // because m_spaceDown has been cleared.
                if (m_spaceDown || m_tracking)
                    CancelPress();
                Redraw();
                if (Style() & BS_NOTIFY)
                    NotifyCommand(BN_KILLFOCUS);
                return 0;
            case WM_LBUTTONDBLCLK:
                // Only radio, owner-drawn or BS_NOTIFY buttons report BN_DOUBLECLICKED. The others
                // fall through and treat the second click as a fresh press.
                if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || type == BS_OWNERDRAW ||
                    (Style() & BS_NOTIFY)) {
                    NotifyCommand(BN_DOUBLECLICKED);
                    return 0;
                }
                [[fallthrough]];
            case WM_LBUTTONDOWN:
                if (type == BS_GROUPBOX)
                    return 0;
                // Taking the focus runs other windows' handlers, which may destroy this button.
                // The IsWindow check stops before capturing a dead handle.
                if (!Focused())
                    ::SetFocus(m_hwnd);
                if (!::IsWindow(m_hwnd))
                    return 0;
                ::SetCapture(m_hwnd);
                // The capture makes the release arrive here even when the pointer has left the
                // button.
                m_tracking = true;
                SetPushed(true);
                return 0;
            case WM_MOUSEMOVE:
                // While the button is held, the pressed look follows the pointer: dragging out
                // raises the button, and dragging back in pushes it again.
                if (m_tracking) {
                    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                    RECT c = Client();
                    SetPushed(::PtInRect(&c, p) != FALSE);
                }
                return 0;
            case WM_LBUTTONUP:
                if (m_tracking) {
                    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                    RECT c = Client();
                    bool inside = ::PtInRect(&c, p) != FALSE;
                    // m_tracking is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that
                    // the release may send finds no press to end. Only a release inside the client
                    // area clicks.
                    m_tracking = false;
                    SetPushed(false);
                    if (::GetCapture() == m_hwnd)
                        ::ReleaseCapture();
                    if (inside)
                        Clicked();
                }
                return 0;
            case WM_CAPTURECHANGED:
                // lParam is the window gaining the capture. When that is another window, the press
                // ends without a click.
                if (m_tracking && (HWND)lParam != m_hwnd) {
                    m_tracking = false;
                    SetPushed(false);
                }
                return 0;
            case WM_KEYDOWN:
                if (wParam == VK_SPACE && type != BS_GROUPBOX) {
                    if (!m_spaceDown) {
                        m_spaceDown = true;
                        SetPushed(true);
                    }
                    return 0;
                }
                return Default(message, wParam, lParam);
            case WM_KEYUP:
                if (wParam == VK_SPACE && m_spaceDown) {
                    m_spaceDown = false;
                    SetPushed(false);
                    Clicked();
                    return 0;
                }
                return Default(message, wParam, lParam);
            // Characters are consumed with no effect, so the character message that Space produces
            // does nothing further.
            case WM_CHAR:
                return 0;
            case WM_CANCELMODE:
                CancelPress();
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

    void SetPushed(bool pushed) {
        // Redraws only when the look actually changes, so repeated mouse moves on the same side of
        // the edge do not repaint.
        if (pushed == m_pushed)
            return;
        m_pushed = pushed;
        Redraw();
    }

    // Ends a press from either source without clicking. The capture is released only if this
    // button still holds it.
    void CancelPress() {
        m_spaceDown = false;
        if (m_tracking) {
            m_tracking = false;
            if (::GetCapture() == m_hwnd)
                ::ReleaseCapture();
        }
        SetPushed(false);
    }

    // The action of a completed click: automatic check and radio behaviour, then BN_CLICKED.
    void Clicked() {
        // The handle is copied first because the messages sent below run other code that may
        // destroy the window. BN_CLICKED goes out only while the window still exists.
        HWND self = m_hwnd;
        const UINT type = TypeOf(Style());
        switch (type) {
            case BS_AUTOCHECKBOX:
                ::SendMessage(self, BM_SETCHECK, m_check ? BST_UNCHECKED : BST_CHECKED, 0);
                break;
            case BS_AUTO3STATE:
                ::SendMessage(self, BM_SETCHECK, (m_check + 1) % 3, 0);
                break;
            case BS_AUTORADIOBUTTON:
                CheckInGroup();
                break;
            default:
                break;
        }
        if (::IsWindow(self))
            NotifyCommand(BN_CLICKED);
    }

    // Checks this radio button and clears the other radio buttons of its group (from the WS_GROUP control at
    // or before it to the control before the next WS_GROUP).
    void CheckInGroup() {
        HWND first = m_hwnd;
        // Walks back to the nearest WS_GROUP sibling, or to the first sibling when there is none.
        while (!(::GetWindowLongPtr(first, GWL_STYLE) & WS_GROUP)) {
            HWND prev = ::GetWindow(first, GW_HWNDPREV);
            if (!prev)
                break;
            first = prev;
        }
        for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            // The group ends at the next WS_GROUP window. The starting window is exempt, since it
            // usually carries WS_GROUP itself.
            if (h != first && (::GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP))
                break;
            if (h == m_hwnd)
                continue;
            // Only checked radio-type windows of the Button class are cleared, and through
            // messages, so each one stores its state and redraws.
            if (platform::GetWindowClassName(h).CompareNoCase("Button") != 0)
                continue;
            UINT t = TypeOf((DWORD)::GetWindowLongPtr(h, GWL_STYLE));
            if (IsRadioType(t) && ::SendMessage(h, BM_GETCHECK, 0, 0))
                ::SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        ::SendMessage(m_hwnd, BM_SETCHECK, BST_CHECKED, 0);
    }

    void Paint(HDC hdc) override {
        const DWORD style = Style();
        const UINT type = TypeOf(style);
        RECT c = Client();
        const bool enabled = Enabled();
        const bool focused = Focused();
        // Kinds are chosen in order: owner-drawn, group box, check or radio unless BS_PUSHLIKE,
        // and everything else drawn as a push button.
        if (type == BS_OWNERDRAW) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_BUTTON;
            dis.CtlID = (UINT)Id();
            dis.itemID = 0;
            dis.itemAction = ODA_DRAWENTIRE;
            // Example: a disabled owner-drawn button held down gets ODS_SELECTED | ODS_DISABLED.
            dis.itemState =
                (m_pushed ? ODS_SELECTED : 0) | (focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
            dis.hwndItem = m_hwnd;
            dis.hDC = hdc;
            dis.rcItem = c;
            HWND parent = Parent();
            // Without a parent, an owner-drawn button draws nothing.
            if (parent)
                ::SendMessage(parent, WM_DRAWITEM, (WPARAM)dis.CtlID, (LPARAM)&dis);
            return;
        }
        if (type == BS_GROUPBOX) {
            PaintGroupBox(hdc, c, enabled);
            return;
        }
        const bool pushLike = (style & BS_PUSHLIKE) != 0;
        if (IsCheckType(type) || IsRadioType(type)) {
            if (!pushLike) {
                PaintCheckOrRadio(hdc, c, style, type, enabled, focused);
                return;
            }
        }
        // A push-like check or radio button is drawn down while m_check is nonzero, including the
        // indeterminate state.
        PaintPush(hdc, c, style, type, enabled, focused, pushLike && m_check);
    }

    void PaintPush(HDC hdc, RECT c, DWORD style, UINT type, bool enabled, bool focused, bool checkedLike) {
        HBRUSH brush = ControlColors(m_hwnd, hdc, WM_CTLCOLORBTN);
        // The brush answered for WM_CTLCOLORBTN gives the face colour, with COLOR_BTNFACE as the
        // fallback.
        COLORREF face = BrushColor(brush, GetSysColor(COLOR_BTNFACE));
        bool isDefault = type == BS_DEFPUSHBUTTON;
        bool down = m_pushed || checkedLike;
        DrawButtonFace(hdc, c, down, isDefault, face);
        RECT inner = c;
        // The default button's thicker border insets the content by 4 instead of 3. A pressed face
        // shifts the content 1 pixel right and down.
        InflateRect(&inner, isDefault ? -4 : -3, isDefault ? -4 : -3);
        if (down)
            OffsetRect(&inner, 1, 1);
        if (m_bitmap && (style & BS_BITMAP)) {
            DrawBitmapCentred(hdc, m_bitmap, inner);
        } else {
            std::string text = WindowTextOf(m_hwnd);
            UINT fmt = (style & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
            fmt |= HorizontalAlign(style, DT_CENTER);
            // DT_VCENTER works only on single lines, so wrapped text is centred by measuring it.
            // Example: an inner height of 40 and a text height of 26 move the top down by 7.
            if (style & BS_MULTILINE) {
                RECT calc = inner;
                DrawText(hdc, text.c_str(), -1, &calc, fmt | DT_CALCRECT);
                int h = calc.bottom - calc.top;
                inner.top += std::max(0, ((inner.bottom - inner.top) - h) / 2);
            }
            DrawControlText(hdc, text.c_str(), -1, inner, fmt, enabled, GetTextColor(hdc));
        }
        if (focused) {
            RECT f = c;
            // The focus rectangle uses the same inset as the content but does not move when the
            // button is pressed.
            InflateRect(&f, isDefault ? -4 : -3, isDefault ? -4 : -3);
            DrawFocusRect(hdc, &f);
        }
    }

    void PaintCheckOrRadio(HDC hdc, RECT c, DWORD style, UINT type, bool enabled, bool focused) {
        HBRUSH brush = ControlColors(m_hwnd, hdc, WM_CTLCOLORSTATIC);
        // With a hollow brush the area is cleared to transparent so the parent shows through;
        // otherwise it is filled with the brush.
        if (IsHollowBrush(brush))
            ClearToTransparent(m_hwnd, c);
        else
            FillRect(hdc, &c, brush);
        const bool radio = IsRadioType(type);
        const int box = radio ? kRadioSize : kCheckBoxSize;
        const bool leftText = (style & BS_LEFTTEXT) != 0;
        // The box sits at the left edge, or at the right edge with BS_LEFTTEXT, and is centred
        // vertically. Example: a 20-pixel client with a 12-pixel box gives boxY = top + 4.
        int boxX = leftText ? c.right - box : c.left;
        int boxY = c.top + ((c.bottom - c.top) - box) / 2;
        if (radio)
            DrawRadioButton(hdc, boxX, boxY, m_check != 0, m_pushed, enabled);
        else
            DrawCheckBox(hdc, boxX, boxY, m_check, m_pushed, enabled);
        RECT text = c;
        // The text takes the remaining width, 4 pixels away from the box.
        if (leftText)
            text.right = boxX - 4;
        else
            text.left = boxX + box + 4;
        std::string s = WindowTextOf(m_hwnd);
        UINT fmt = (style & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
        fmt |= HorizontalAlign(style, DT_LEFT);
        if (m_bitmap && (style & BS_BITMAP)) {
            DrawBitmapCentred(hdc, m_bitmap, text);
        } else {
            DrawControlText(hdc, s.c_str(), -1, text, fmt, enabled, GetTextColor(hdc));
        }
        // The focus rectangle hugs the measured text rather than the whole text area, is placed by
        // the alignment, and is clipped to the client area.
        if (focused && !s.empty()) {
            RECT calc = text;
            DrawText(hdc, s.c_str(), -1, &calc, fmt | DT_CALCRECT);
            int h = calc.bottom - calc.top;
            RECT f{text.left - 1, text.top + ((text.bottom - text.top) - h) / 2 - 1, 0, 0};
            // Example: a centred 40-pixel text in a 100-pixel area gives f.left = text.left + 29.
            // Right-aligned text ends 1 pixel before text.right.
            if ((fmt & DT_CENTER) == DT_CENTER)
                f.left = text.left + ((text.right - text.left) - (calc.right - calc.left)) / 2 - 1;
            else if (fmt & DT_RIGHT)
                f.left = text.right - (calc.right - calc.left) - 1;
            f.right = f.left + (calc.right - calc.left) + 2;
            f.bottom = f.top + h + 2;
            IntersectRect(&f, &f, &c);
            DrawFocusRect(hdc, &f);
        }
    }

    void PaintGroupBox(HDC hdc, RECT c, bool enabled) {
        // The interior stays transparent: the dialog's painting shows through.
        ClearToTransparent(m_hwnd, c);
        HBRUSH brush = ControlColors(m_hwnd, hdc, WM_CTLCOLORSTATIC);
        std::string text = WindowTextOf(m_hwnd);
        int lh = LineHeight(hdc);
        // The frame starts half a line down so the caption sits on its top edge. Example: a line
        // height of 16 starts the frame at top + 8.
        RECT frame{c.left, c.top + lh / 2, c.right, c.bottom};
        DrawEdge3d(hdc, frame, EdgeKind::Etched);
        if (text.empty())
            return;
        std::string plain = StripPrefix(text.c_str());
        int tw = TextWidth(hdc, plain.c_str());
        // The caption starts 8 pixels in from the left, is centred, or ends 8 pixels from the
        // right, depending on the alignment bits. Its width is measured on the text with the
        // prefix stripped.
        int left = c.left + 8;
        DWORD style = Style();
        if ((style & BS_CENTER) == BS_CENTER)
            left = c.left + ((c.right - c.left) - tw) / 2;
        else if (style & BS_RIGHT)
            left = c.right - 8 - tw;
        // The caption's background reaches 2 pixels beyond the text on each side, capped at the
        // right edge, and blanks the frame line behind it. A hollow brush leaves the line showing.
        RECT tr{left - 2, c.top, std::min<LONG>(c.right, left + tw + 2), c.top + lh};
        if (!IsHollowBrush(brush))
            FillRect(hdc, &tr, brush);
        tr.left += 2;
        DrawControlText(hdc, text.c_str(), -1, tr, DT_SINGLELINE | DT_LEFT | DT_TOP, enabled,
                        GetTextColor(hdc));
    }

    static UINT HorizontalAlign(DWORD style, UINT fallback) {
        // BS_CENTER combines BS_LEFT and BS_RIGHT, so masking with it yields one of four values.
        // With neither bit set the fallback applies: DT_CENTER for push buttons, DT_LEFT for check
        // boxes.
        switch (style & BS_CENTER) {
            case BS_LEFT:
                return DT_LEFT;
            case BS_RIGHT:
                return DT_RIGHT;
            case BS_CENTER:
                return DT_CENTER;
            default:
                return fallback;
        }
    }

    // The bitmap is centred without scaling, so a larger bitmap spills past r. If GetObject fails
    // nothing is drawn, and the DC's original object is restored before the DC is deleted.
    static void DrawBitmapCentred(HDC hdc, HBITMAP bmp, const RECT& r) {
        BITMAP bm{};
        if (!GetObject(bmp, sizeof bm, &bm))
            return;
        HDC mem = CreateCompatibleDC(hdc);
        if (!mem)
            return;
        HGDIOBJ old = SelectObject(mem, bmp);
        int x = r.left + ((r.right - r.left) - bm.bmWidth) / 2;
        int y = r.top + ((r.bottom - r.top) - bm.bmHeight) / 2;
        BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
};

} // namespace

void RegisterButtonClass() {
    RegisterControlClass<ButtonProcedure, CButton>("Button", DLGC_BUTTON);
}

} // namespace platform::ui

// ---------------------------------------------------------------------------------------------------------------
// CButton

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

UINT CButton::GetState() const {
    return (UINT)::SendMessage(m_hWnd, BM_GETSTATE, 0, 0);
}
void CButton::SetState(BOOL bHighlight) {
    ::SendMessage(m_hWnd, BM_SETSTATE, bHighlight, 0);
}
int CButton::GetCheck() const {
    return (int)::SendMessage(m_hWnd, BM_GETCHECK, 0, 0);
}
void CButton::SetCheck(int nCheck) {
    ::SendMessage(m_hWnd, BM_SETCHECK, nCheck, 0);
}
UINT CButton::GetButtonStyle() const {
    // Only the low word is returned, the same bits that BM_SETSTYLE replaces.
    return (UINT)::GetWindowLongPtr(m_hWnd, GWL_STYLE) & 0xFFFF;
}
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) {
    ::SendMessage(m_hWnd, BM_SETSTYLE, nStyle, bRedraw);
}
HBITMAP CButton::SetBitmap(HBITMAP hBitmap) {
    // A wParam of 0 selects the bitmap slot; the previous bitmap is returned.
    return (HBITMAP)::SendMessage(m_hWnd, BM_SETIMAGE, 0, (LPARAM)hBitmap);
}
HBITMAP CButton::GetBitmap() const {
    return (HBITMAP)::SendMessage(m_hWnd, BM_GETIMAGE, 0, 0);
}
HICON CButton::SetIcon(HICON hIcon) {
    return (HICON)::SendMessage(m_hWnd, BM_SETIMAGE, 1, (LPARAM)hIcon);
}
HICON CButton::GetIcon() const {
    return (HICON)::SendMessage(m_hWnd, BM_GETIMAGE, 1, 0);
}
void CButton::Click() {
    ::SendMessage(m_hWnd, BM_CLICK, 0, 0);
}

// Draws nothing by default; owner-drawn subclasses override it.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // A WM_DRAWITEM reflected to the button goes to DrawItem and is reported handled with TRUE.
    // All other messages go to CWnd.
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}
