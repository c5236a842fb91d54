// The IP address control drawn and typed into as one window: each field keeps up to three digits, a full
// field or a '.' moves on, Backspace in an empty field moves back, and a value above the field's range is
// held at its top. Leaving a field the user changed sends IPN_FIELDCHANGED; every change sends EN_CHANGE.
#include "platform/ui/IpAddressCtrl.h"

#include "platform/ui/ControlBase.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform::ui {
namespace {

constexpr int kFields = 4;

// One control's state behind its window procedure: the digits of each field as typed, the
// per-field range, which field takes typing and whether its text is selected. Handle dispatches
// the messages; typing flows through Char or KeyDown into Digit and GoTo, and every change ends in
// Changed, which repaints and sends EN_CHANGE.
class IpAddressProcedure : public ControlProcedure {
    std::string m_text[kFields]; // digits of each field ("" is blank)
    // Lower bound per field, set by IPM_SETRANGE; it is applied only when the user leaves a field
    // changed by typing (LeaveField), so a value such as "5" stays on screen while it is being
    // typed.
    int m_low[kFields] = {0, 0, 0, 0};
    // Upper bound per field, set by IPM_SETRANGE; Digit holds typed values at it immediately, with
    // a beep.
    int m_high[kFields] = {255, 255, 255, 255};
    int m_field = 0;         // the field that takes typing
    bool m_selected = false; // the field's text is selected: the next digit replaces it
    // Set by Digit, Backspace and Delete; cleared by LeaveField and CodeChanged, so text set by
    // code never produces IPN_FIELDCHANGED.
    bool m_dirty = false;    // the user changed the current field since entering it

    // -1 for a blank field, otherwise the number the digits spell, so "007" reads 7.
    int Value(int f) const { return m_text[f].empty() ? -1 : std::atoi(m_text[f].c_str()); }
    // A negative value blanks the field; any other is capped at 255 rather than at the field's own
    // range, e.g. 300 is stored as "255".
    void SetValue(int f, int v) { m_text[f] = v < 0 ? std::string() : std::to_string(std::min(v, 255)); }

    // Each path that changes the content ends here: the control repaints and the parent gets
    // EN_CHANGE.
    void Changed() {
        Redraw();
        NotifyCommand(EN_CHANGE);
    }

    // Leaves the current field: holds its value inside the range and tells the parent when the user changed
    // it.
    void LeaveField() {
        if (!m_text[m_field].empty()) // "007" typed reads "7" once left
            SetValue(m_field, Value(m_field));
        // Leaving a field the user did not touch only normalizes its digits; no range check and no
        // notification follow.
        if (!m_dirty)
            return;
        // Cleared before the parent is told, so if its handler moves focus and LeaveField is
        // entered again, the nested call stops at the check above.
        m_dirty = false;
        int v = Value(m_field);
        bool adjusted = false;
        // Only the lower bound needs enforcing here because Digit already held the value under the
        // upper bound; a blank field stays blank. Example: range 10-20, user typed "5", field
        // becomes "10".
        if (v >= 0 && v < m_low[m_field]) {
            SetValue(m_field, m_low[m_field]);
            adjusted = true;
        }
        NMIPADDRESS nm{};
        nm.iField = m_field;
        nm.iValue = Value(m_field);
        // The field index is kept because the parent's handler may move m_field, for instance
        // through IPM_SETFOCUS.
        const int field = m_field;
        NotifyParent(nm.hdr, IPN_FIELDCHANGED);
        // The parent may destroy the control while handling the notification; no member may be
        // touched after that.
        if (!::IsWindow(m_hwnd))
            return;
        // A value the parent wrote into iValue is stored if it lies in -1..255 (-1 blanks the
        // field); values outside that are ignored. The parent's value is not checked against the
        // field's range.
        if (nm.iValue != Value(field) && nm.iValue >= -1 && nm.iValue <= 255) {
            SetValue(field, nm.iValue);
            adjusted = true;
        }
        // EN_CHANGE is sent again only when the stored value changed here; the "007" to "7"
        // normalization alone does not send it.
        if (adjusted)
            Changed();
    }

    // Moves typing to a field, clamped to 0-3. The old field is left only when the target differs,
    // so clicking the current field sends no IPN_FIELDCHANGED. Its text is selected only when
    // asked and when it has digits.
    void GoTo(int field, bool select) {
        field = std::clamp(field, 0, kFields - 1);
        if (field != m_field)
            LeaveField();
        m_field = field;
        m_selected = select && !m_text[field].empty();
        Redraw();
    }

    // A selected field, or one already holding three digits, starts again with this digit. A
    // result above the field's top is held at it: "25" then "6" gives 256, stored as "255" with a
    // beep.
    void Digit(char ch) {
        std::string& t = m_text[m_field];
        if (m_selected || t.size() >= 3)
            t.clear();
        m_selected = false;
        t += ch;
        if (std::atoi(t.c_str()) > m_high[m_field]) {
            t = std::to_string(m_high[m_field]);
            ::MessageBeep(0);
        }
        m_dirty = true;
        Changed();
        // The third digit moves typing on to the next field with its text selected, so further
        // digits replace it; in the last field the next digit starts the field over.
        if (t.size() >= 3 && m_field < kFields - 1)
            GoTo(m_field + 1, true);
    }

    // Digits go to Digit; '.' or space move on only from a non-empty field that is not the last;
    // Backspace (8) deletes; other printable characters beep, and control characters other than
    // Backspace are ignored.
    void Char(UINT ch) {
        if (ch >= '0' && ch <= '9') {
            Digit((char)ch);
        } else if (ch == '.' || ch == ' ') {
            if (!m_text[m_field].empty() && m_field < kFields - 1)
                GoTo(m_field + 1, true);
        } else if (ch == 8) {
            std::string& t = m_text[m_field];
            // Backspace in an empty field only moves back to the previous field, unselected; it
            // deletes nothing there.
            if (t.empty()) {
                if (m_field > 0)
                    GoTo(m_field - 1, false);
                return;
            }
            // Selected text goes as a whole, otherwise the last digit.
            if (m_selected)
                t.clear();
            else
                t.pop_back();
            m_selected = false;
            m_dirty = true;
            Changed();
        } else if (ch >= 0x20) {
            ::MessageBeep(0);
        }
    }

    // Navigation keys move between fields without selecting, and Delete blanks the current field;
    // characters arrive separately as WM_CHAR.
    void KeyDown(UINT vk) {
        switch (vk) {
            case VK_LEFT:
                if (m_field > 0)
                    GoTo(m_field - 1, false);
                break;
            case VK_RIGHT:
                if (m_field < kFields - 1)
                    GoTo(m_field + 1, false);
                break;
            case VK_HOME:
                GoTo(0, false);
                break;
            case VK_END:
                GoTo(kFields - 1, false);
                break;
            case VK_DELETE:
                if (!m_text[m_field].empty()) {
                    m_text[m_field].clear();
                    m_selected = false;
                    m_dirty = true;
                    Changed();
                }
                break;
            default:
                break;
        }
    }

    // The address as "a.b.c.d", each field by its value ("010" being typed reads "10"), blank fields empty.
    std::string Text() const {
        std::string t;
        for (int f = 0; f < kFields; ++f) {
            if (f)
                t += '.';
            // Blank fields add nothing, so a control with all four blank reads "...".
            if (!m_text[f].empty())
                t += std::to_string(Value(f));
        }
        return t;
    }

    // "a.b.c.d": each part of up to three digits is a field (held at 255), anything else leaves it blank.
    void SetText(const char* s) {
        // Code-set text goes through CodeChanged, which clears the dirty flag, so no
        // IPN_FIELDCHANGED follows.
        Parse(s);
        CodeChanged();
    }

    // The first three fields end at the next '.', the fourth takes the rest of the string. "10.0"
    // gives 10, 0, blank, blank, since after the second part the position lies past the end.
    // "1.2.3.4.5" gives a blank fourth field because "4.5" is not all digits. Values are capped at
    // 255, not at the field's range.
    void Parse(const char* s) {
        std::string all = s ? s : "";
        size_t at = 0;
        for (int f = 0; f < kFields; ++f) {
            size_t dot = f < kFields - 1 ? all.find('.', at) : std::string::npos;
            std::string part = at <= all.size()
                                   ? all.substr(at, dot == std::string::npos ? std::string::npos : dot - at)
                                   : std::string();
            bool digits = !part.empty() && part.size() <= 3 &&
                          std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
            SetValue(f, digits ? std::atoi(part.c_str()) : -1);
            // Past the end of the string the position moves beyond its size, so every later field
            // reads an empty part.
            at = dot == std::string::npos ? all.size() + 1 : dot + 1;
        }
    }

    // Content set by code drops the selection and the user-change flag, then repaints and sends
    // EN_CHANGE.
    void CodeChanged() {
        m_selected = false;
        m_dirty = false;
        Changed();
    }

    // The inner width is split into four equal cells, e.g. width 100 gives cells starting at 0,
    // 25, 50 and 75; a dot 4 pixels wide is centred on each of the three inner boundaries. Without
    // WS_EX_CLIENTEDGE the control draws its own sunken edge and works 2 pixels inside it.
    void Paint(HDC hdc) override {
        const bool enabled = Enabled();
        // A disabled control asks its parent for static colors and draws its text gray.
        HBRUSH brush = ControlColors(m_hwnd, hdc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
        COLORREF textColor = enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
        RECT c = Client();
        FillRect(hdc, &c, brush);
        RECT inner = c;
        if (!(ExStyle() & WS_EX_CLIENTEDGE)) {
            DrawEdge3d(hdc, c, EdgeKind::Sunken);
            InflateRect(&inner, -2, -2);
        }
        const int width = inner.right - inner.left;
        if (width <= 0)
            return;
        SetBkMode(hdc, TRANSPARENT);
        for (int f = 0; f < kFields; ++f) {
            RECT cell{inner.left + width * f / kFields, inner.top, inner.left + width * (f + 1) / kFields,
                      inner.bottom};
            const std::string& t = m_text[f];
            // The selection highlight shows only while the control has focus; it is sized to the
            // text width plus one pixel on each side and centred in the cell.
            if (f == m_field && m_selected && Focused() && !t.empty()) {
                int w = TextWidth(hdc, t.c_str(), (int)t.size());
                int mid = (cell.left + cell.right) / 2;
                RECT sel{mid - w / 2 - 1, inner.top + 1, mid - w / 2 + w + 1, inner.bottom - 1};
                FillSys(hdc, sel, COLOR_HIGHLIGHT);
                DrawControlText(hdc, t.c_str(), (int)t.size(), cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                                true, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                DrawControlText(hdc, t.c_str(), (int)t.size(), cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                                enabled, textColor);
            }
            if (f < kFields - 1) {
                RECT dot{cell.right - 2, inner.top, cell.right + 2, inner.bottom};
                DrawControlText(hdc, ".", 1, dot, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled, textColor);
            }
        }
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_NCCREATE: {
                auto* cs = (CREATESTRUCT*)lParam;
                // Text given at creation is parsed directly rather than through SetText, so
                // creation sends no EN_CHANGE.
                if (cs && cs->lpszName && *cs->lpszName)
                    Parse(cs->lpszName);
                Use3dBorderInDialog(m_hwnd);
                return Default(message, wParam, lParam);
            }
            case WM_PAINT:
            case WM_PRINTCLIENT:
                return DoPaint(message, wParam);
            case WM_ERASEBKGND:
                return 1;
            case WM_NCHITTEST:
                return HTCLIENT;
            case WM_GETDLGCODE:
                return DLGC_WANTCHARS | DLGC_WANTARROWS;
            case WM_ENABLE:
                Redraw();
                return 0;
            case WM_SETFOCUS:
                // Gaining focus selects the current field's digits, so the first digit typed
                // replaces them.
                m_selected = !m_text[m_field].empty();
                Redraw();
                NotifyCommand(EN_SETFOCUS);
                return 0;
            case WM_KILLFOCUS:
                // Leaving the field may notify the parent, whose handler can destroy the control;
                // hence the check before touching members again.
                LeaveField();
                if (!::IsWindow(m_hwnd))
                    return 0;
                m_selected = false;
                Redraw();
                NotifyCommand(EN_KILLFOCUS);
                return 0;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK: {
                // Focus is taken first; its handlers may destroy the window.
                if (!Focused())
                    ::SetFocus(m_hwnd);
                if (!::IsWindow(m_hwnd))
                    return 0;
                RECT c = Client();
                int w = std::max<int>(1, c.right - c.left);
                int x = (short)LOWORD(lParam);
                // The field is picked by x over the client width, e.g. width 120 and x 70 gives
                // 280 / 120 = field 2; the clamp covers points left or right of the client. A
                // double click also selects that field's text.
                GoTo(std::clamp(x * kFields / w, 0, kFields - 1), message == WM_LBUTTONDBLCLK);
                return 0;
            }
            case WM_KEYDOWN:
                KeyDown((UINT)wParam);
                return 0;
            case WM_CHAR:
                // Only the low byte of wParam is used.
                Char((UINT)(BYTE)wParam);
                return 0;
            case WM_SETTEXT:
                SetText((const char*)lParam);
                return TRUE;
            case WM_GETTEXT: {
                if (!lParam || wParam == 0)
                    return 0;
                std::string t = Text();
                int n = std::min((int)wParam - 1, (int)t.size());
                std::memcpy((char*)lParam, t.data(), (size_t)n);
                ((char*)lParam)[n] = 0;
                return n;
            }
            case WM_GETTEXTLENGTH:
                return (LRESULT)Text().size();
            case IPM_CLEARADDRESS:
                for (auto& t : m_text)
                    t.clear();
                CodeChanged();
                return 0;
            // The first field comes from the highest byte; each byte is 0-255, so all four fields
            // end up non-blank.
            case IPM_SETADDRESS: {
                DWORD a = (DWORD)lParam;
                SetValue(0, FIRST_IPADDRESS(a));
                SetValue(1, SECOND_IPADDRESS(a));
                SetValue(2, THIRD_IPADDRESS(a));
                SetValue(3, FOURTH_IPADDRESS(a));
                CodeChanged();
                return TRUE;
            }
            // Fields are packed first into the highest byte, blank ones as 0; the result is the
            // number of non-blank fields. Fields 10, blank, 0, 1 give the address
            // MAKEIPADDRESS(10, 0, 0, 1) and return 3.
            case IPM_GETADDRESS: {
                int count = 0;
                DWORD a = 0;
                for (int f = 0; f < kFields; ++f) {
                    int v = Value(f);
                    if (v >= 0)
                        ++count;
                    a = (a << 8) | (DWORD)std::max(v, 0);
                }
                if (lParam)
                    *(DWORD*)lParam = a;
                return count;
            }
            // Sets one field without range check or user-change flag; the focus field stays, its
            // selection is dropped, and EN_CHANGE is sent even when the value is the same.
            case platform::IPM_SETFIELD: {
                int f = (int)wParam;
                if (f < 0 || f >= kFields)
                    return FALSE;
                SetValue(f, lParam >= 0 && lParam <= 255 ? (int)lParam : -1);
                if (f == m_field)
                    m_selected = false;
                Changed();
                return TRUE;
            }
            case IPM_ISBLANK:
                return std::all_of(std::begin(m_text), std::end(m_text),
                                   [](const std::string& t) { return t.empty(); })
                           ? TRUE
                           : FALSE;
            // The range comes packed as by MAKEIPRANGE, low bound in the low byte and high bound
            // in the next. A field value outside the new range is clamped and EN_CHANGE sent; a
            // blank field stays blank. A bad field or low above high changes nothing and returns
            // FALSE.
            case IPM_SETRANGE: {
                int f = (int)wParam;
                int low = (int)(lParam & 0xFF), high = (int)((lParam >> 8) & 0xFF);
                if (f < 0 || f >= kFields || low > high)
                    return FALSE;
                m_low[f] = low;
                m_high[f] = high;
                int v = Value(f);
                if (v >= 0 && (v < low || v > high)) {
                    SetValue(f, std::clamp(v, low, high));
                    Changed();
                }
                return TRUE;
            }
            case IPM_SETFOCUS: {
                int f = (int)wParam;
                if (!Focused())
                    ::SetFocus(m_hwnd);
                if (!::IsWindow(m_hwnd))
                    return 0;
                // A field number out of 0-3 moves to the first blank field (the first when none is).
                if (f < 0 || f >= kFields) {
                    f = 0;
                    for (int i = 0; i < kFields; ++i)
                        if (m_text[i].empty()) {
                            f = i;
                            break;
                        }
                }
                // The chosen field gets its digits selected, if it has any.
                GoTo(f, true);
                return 0;
            }
            default:
                return Default(message, wParam, lParam);
        }
    }
};

} // namespace

void RegisterIpAddressClass() {
    // The class name registered here is the one CIPAddressCtrl::Create passes to CWnd::Create.
    RegisterControlClass<IpAddressProcedure, CIPAddressCtrl>("SysIPAddress32");
}

} // namespace platform::ui

IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)

BOOL CIPAddressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // No window text is given, so all four fields start blank.
    return CWnd::Create("SysIPAddress32", nullptr, dwStyle, rect, pParentWnd, nID);
}
BOOL CIPAddressCtrl::IsBlank() const {
    return (BOOL)::SendMessage(m_hWnd, IPM_ISBLANK, 0, 0);
}
void CIPAddressCtrl::ClearAddress() {
    ::SendMessage(m_hWnd, IPM_CLEARADDRESS, 0, 0);
}
// Unpacks the packed address into its bytes, first field from the highest; blank fields come back
// as 0 and the return value tells how many are set.
int CIPAddressCtrl::GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const {
    DWORD a = 0;
    int n = GetAddress(a);
    nField0 = FIRST_IPADDRESS(a);
    nField1 = SECOND_IPADDRESS(a);
    nField2 = THIRD_IPADDRESS(a);
    nField3 = FOURTH_IPADDRESS(a);
    return n;
}
int CIPAddressCtrl::GetAddress(DWORD& dwAddress) const {
    return (int)::SendMessage(m_hWnd, IPM_GETADDRESS, 0, (LPARAM)&dwAddress);
}
void CIPAddressCtrl::SetAddress(BYTE nField0, BYTE nField1, BYTE nField2, BYTE nField3) {
    SetAddress(MAKEIPADDRESS(nField0, nField1, nField2, nField3));
}
void CIPAddressCtrl::SetAddress(DWORD dwAddress) {
    ::SendMessage(m_hWnd, IPM_SETADDRESS, 0, (LPARAM)dwAddress);
}
// A field number above 3 moves focus to the first blank field, or the first field when none is
// blank.
void CIPAddressCtrl::SetFieldFocus(WORD nField) {
    ::SendMessage(m_hWnd, IPM_SETFOCUS, (WPARAM)nField, 0);
}
// MAKEIPRANGE packs the lower bound into the low byte, as IPM_SETRANGE reads it.
void CIPAddressCtrl::SetFieldRange(int nField, BYTE nLower, BYTE nUpper) {
    ::SendMessage(m_hWnd, IPM_SETRANGE, (WPARAM)nField, MAKEIPRANGE(nLower, nUpper));
}
