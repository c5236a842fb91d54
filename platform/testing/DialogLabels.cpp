// Labels measured in the font they are drawn with.
#include "platform/testing/DialogLabels.h"

#include "platform/core/String.h"
#include "platform/gdi/GdiApi.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/Ui.h"

namespace platform::test {

namespace {

std::string ClassOf(HWND h) {
    char cls[32] = {};
    ::GetClassName(h, cls, sizeof cls);
    return cls;
}

bool IsGroupBox(HWND h) {
    return CString(ClassOf(h).c_str()).CompareNoCase("Button") == 0 &&
           (::GetWindowLong(h, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// The width a control's text has to itself: a label's whole width, a radio button's or check box's beside its
// box (the box and the gap after it); -1 for a control whose text this check leaves alone.
int TextRoom(HWND h, int width) {
    const CString cls = ClassOf(h).c_str();
    if (cls.CompareNoCase("Static") == 0)
        return width;
    if (cls.CompareNoCase("Button") != 0)
        return -1;
    switch (::GetWindowLong(h, GWL_STYLE) & BS_TYPEMASK) {
    case BS_AUTORADIOBUTTON:
    case BS_RADIOBUTTON:
        return width - platform::ui::kRadioSize - 4;
    case BS_AUTOCHECKBOX:
    case BS_CHECKBOX:
        return width - platform::ui::kCheckBoxSize - 4;
    default:
        return -1;
    }
}

} // namespace

std::vector<std::string> UnreadableLabels(HWND hDialog) {
    std::vector<std::string> problems;
    std::vector<HWND> children;
    for (HWND h = ::GetWindow(hDialog, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::IsWindowVisible(h))
            children.push_back(h);
    for (HWND label : children) {
        RECT rc{};
        ::GetWindowRect(label, &rc);
        const int room = TextRoom(label, rc.right - rc.left);
        if (room < 0)
            continue;
        char text[256] = {};
        ::GetWindowText(label, text, sizeof text);
        CString shown;
        for (const char* p = text; *p; ++p)
            if (*p != '&')
                shown += *p;
        if (!shown.IsEmpty()) {
            HDC dc = ::GetDC(label);
            const HGDIOBJ old = ::SelectObject(dc, (HGDIOBJ)::SendMessage(label, WM_GETFONT, 0, 0));
            SIZE extent{};
            ::GetTextExtentPoint32(dc, shown, shown.GetLength(), &extent);
            ::SelectObject(dc, old);
            ::ReleaseDC(label, dc);
            const bool oneLine = extent.cy <= 0 || rc.bottom - rc.top < 2 * extent.cy;
            if (oneLine && extent.cx > room)
                problems.push_back("\"" + std::string(text) + "\" is " + std::to_string(extent.cx) +
                                   " pixels wide where it has " + std::to_string(room));
        }
        if (CString(ClassOf(label).c_str()).CompareNoCase("Static") != 0)
            continue; // a button's own box is its room; only labels are checked for overlaps
        for (HWND other : children) {
            if (other == label || IsGroupBox(other))
                continue;
            RECT ro{}, overlap{};
            ::GetWindowRect(other, &ro);
            char otherText[256] = {};
            ::GetWindowText(other, otherText, sizeof otherText);
            if (::EqualRect(&rc, &ro) && std::string(otherText) == text)
                continue; // the same text in the same place reads as one
            if (::IntersectRect(&overlap, &rc, &ro))
                problems.push_back("\"" + std::string(text) + "\" overlaps control " +
                                   std::to_string(::GetDlgCtrlID(other)));
        }
    }
    return problems;
}

} // namespace platform::test
