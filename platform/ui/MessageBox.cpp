// Message boxes: recorded, answered by the hook when one is installed, else shown as a modal dialog built in
// memory, its icon beside its text and sized to both. The beep is counted and handed to the display.
// Framework texts with defaults. The framework's box (AfxMessageBox, CWinApp::DoMessageBox) adds the
// framework's default icon where the caller names none.
#include "platform/ui/MessageBox.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiApi.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DisplayBackend.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

std::mutex& M() {
    static std::mutex* m = new std::mutex;
    return *m;
}

struct BoxState {
    platform::MessageBoxHook hook;
    std::vector<platform::MessageBoxRecord> log;
    platform::BeepHook beepHook;
    CString caption;
};

BoxState& B() {
    static BoxState* b = new BoxState;
    return *b;
}

std::atomic<int> g_beeps{0};

struct DefaultText {
    UINT id;
    const char* text;
};

constexpr DefaultText kDefaults[] = {
    {AFX_IDP_INVALID_FILENAME, "Invalid filename."},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FILE_TOO_LARGE, "The file is too large to open."},
    {AFX_IDP_FAILED_TO_START_PRINT, "Could not start print job."},
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
    {AFX_IDP_INTERNAL_FAILURE, "Internal application error."},
    {AFX_IDP_COMMAND_FAILURE, "Command failed."},
    {AFX_IDP_FAILED_MEMORY_ALLOC, "Insufficient memory to perform operation."},
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_REAL, "Please enter a number."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {AFX_IDP_PARSE_REAL_RANGE, "Please enter a number between %1 and %2."},
    {AFX_IDP_PARSE_STRING_SIZE, "Enter no more than %1 characters."},
    {AFX_IDP_PARSE_RADIO_BUTTON, "Please select a button."},
    {AFX_IDP_PARSE_BYTE, "Please enter an integer between 0 and 255."},
    {AFX_IDP_PARSE_UINT, "Please enter a positive integer."},
    {AFX_IDP_FILE_NOT_FOUND, "%1 was not found."},
    {AFX_IDP_ARCH_BADFORMAT, "Unexpected file format."},
};

// The box's icon control (a static of style SS_ICON) and its text, by the ids the system's boxes give them.
constexpr int kIconControlId = 20;
constexpr int kTextControlId = -1;

// The standard icon a box's type asks for, as its IDI_ id; 0 for none. A desktop's boxes show these four;
// other values of the icon bits name no icon.
UINT BoxIconId(UINT nType) {
    switch (nType & MB_ICONMASK) {
        case MB_ICONHAND:
            return (UINT)(UINT_PTR)IDI_HAND;
        case MB_ICONQUESTION:
            return (UINT)(UINT_PTR)IDI_QUESTION;
        case MB_ICONEXCLAMATION:
            return (UINT)(UINT_PTR)IDI_EXCLAMATION;
        case MB_ICONASTERISK:
            return (UINT)(UINT_PTR)IDI_ASTERISK;
        default:
            return 0;
    }
}

// The box as a dialog: the icon its type asks for, the text, then a row of buttons; any button ends it with
// its id.
class CMessageBoxDialog : public CDialog {
public:
    explicit CMessageBoxDialog(HICON icon) : m_icon(icon) {}

    // The default button (MB_DEFBUTTON1 to 3) takes the focus, as in the system's boxes, so Enter answers it.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (HWND iconControl = ::GetDlgItem(m_hWnd, kIconControlId))
            ::SendMessage(iconControl, STM_SETICON, (WPARAM)m_icon, 0);
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            const int id = ::GetDlgCtrlID(h);
            if (id >= IDOK && id <= IDNO &&
                (::GetWindowLong(h, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                GotoDlgCtrl(CWnd::FromHandle(h));
                return FALSE;
            }
        }
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        UINT id = LOWORD(wParam);
        if (HIWORD(wParam) == BN_CLICKED && id >= IDOK && id <= IDNO) {
            // Esc and the close box arrive as IDCANCEL; a box without Cancel ignores them.
            if (id == IDCANCEL && !::GetDlgItem(m_hWnd, IDCANCEL))
                return TRUE;
            EndDialog((int)id);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

private:
    HICON m_icon;
};

platform::DialogTemplate BuildBoxTemplate(const CString& text, const CString& caption, UINT nType) {
    struct Button {
        int id;
        const char* label;
    };
    std::vector<Button> buttons;
    switch (nType & MB_TYPEMASK) {
        case MB_OKCANCEL:
            buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
            break;
        case MB_ABORTRETRYIGNORE:
            buttons = {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
            break;
        case MB_YESNOCANCEL:
            buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
            break;
        case MB_YESNO:
            buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}};
            break;
        case MB_RETRYCANCEL:
            buttons = {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
            break;
        default:
            buttons = {{IDOK, "OK"}};
            break;
    }
    // Measure the text in the dialog font.
    RECT measure{0, 0, 360, 0};
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, platform::DefaultDialogFont());
    DrawText(hdc, text, -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(hdc, old);
    DeleteDC(hdc);
    int textW = std::max(60, (int)measure.right);
    int textH = std::max(13, (int)measure.bottom);
    const int bw = 75, bh = 23, gap = 6, margin = 12;
    // The icon stands at the top left and the text to its right, as a desktop's boxes show them: a text
    // shorter than the icon is centred on the icon's height, a longer one starts at its top.
    const bool icon = BoxIconId(nType) != 0;
    const int iconSize = platform::ui::kStandardIconSize;
    const int textX = icon ? margin + iconSize + margin : margin;
    const int contentH = icon ? std::max(iconSize, textH) : textH;
    const int textY = margin + (contentH - textH) / 2;
    int rowW = (int)buttons.size() * bw + ((int)buttons.size() - 1) * gap;
    int width = std::max(textX + textW + margin, rowW + 2 * margin);
    platform::DialogTemplate t;
    t.caption = (const char*)caption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.cx = width;
    t.cy = margin + contentH + margin + bh + margin;
    if (icon) {
        platform::DialogControl picture;
        picture.className = "Static";
        picture.id = kIconControlId;
        picture.x = margin;
        picture.y = margin;
        picture.cx = iconSize;
        picture.cy = iconSize;
        picture.style = WS_CHILD | WS_VISIBLE | SS_ICON;
        t.controls.push_back(picture);
    }
    platform::DialogControl label;
    label.className = "Static";
    label.id = kTextControlId;
    label.text = (const char*)text;
    label.x = textX;
    label.y = textY;
    label.cx = width - textX - margin;
    label.cy = textH;
    label.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    t.controls.push_back(label);
    int def = (int)((nType & MB_DEFMASK) >> 8);
    int x = (width - rowW) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        platform::DialogControl b;
        b.className = "Button";
        b.id = buttons[i].id;
        b.text = buttons[i].label;
        b.x = x + (int)i * (bw + gap);
        b.y = margin + contentH + margin;
        b.cx = bw;
        b.cy = bh;
        b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ((int)i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                  (i == 0 ? WS_GROUP : 0);
        t.controls.push_back(b);
    }
    return t;
}

} // namespace

void platform::SetMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard lock(M());
    B().hook = std::move(hook);
}

std::vector<platform::MessageBoxRecord> platform::MessageBoxLog() {
    std::lock_guard lock(M());
    return B().log;
}

void platform::ClearMessageBoxLog() {
    std::lock_guard lock(M());
    B().log.clear();
}

int platform::BeepCount() {
    return g_beeps;
}
void platform::ResetBeepCount() {
    g_beeps = 0;
}

void platform::SetBeepHook(BeepHook hook) {
    std::lock_guard lock(M());
    B().beepHook = std::move(hook);
}

void platform::SetDefaultMessageBoxCaption(const CString& caption) {
    std::lock_guard lock(M());
    B().caption = caption;
}

CString platform::DefaultMessageBoxCaption() {
    std::lock_guard lock(M());
    return B().caption;
}

CString platform::FrameworkString(UINT nID, LPCTSTR lpsz1, LPCTSTR lpsz2) {
    CString s;
    for (const DefaultText& d : kDefaults)
        if (d.id == nID)
            s = d.text;
    if (lpsz1)
        s.Replace("%1", lpsz1);
    if (lpsz2)
        s.Replace("%2", lpsz2);
    return s;
}

int platform::ShowMessageBox(HWND hOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    platform::CheckWindowThread("MessageBox");
    MessageBoxRecord box;
    box.text = lpszText ? lpszText : "";
    box.caption = lpszCaption ? CString(lpszCaption) : DefaultMessageBoxCaption();
    if (box.caption.IsEmpty())
        box.caption = "Error";
    box.type = nType;
    // A box with no owner belongs to the main window's last active popup, as a dialog with no parent does:
    // while a modal dialog or box runs, the innermost of them, which the box disables and stands above.
    box.owner = hOwner ? hOwner : ::GetSafeOwnerWindow(nullptr, nullptr);
    MessageBoxHook hook;
    {
        std::lock_guard lock(M());
        hook = B().hook;
    }
    std::optional<int> answer;
    if (hook)
        answer = hook(box);
    if (!answer) {
        // The box sounds as it shows, the sound of its icon (MessageBeep's kinds; none: the default sound).
        MessageBeep(nType & MB_ICONMASK);
        CMessageBoxDialog dlg(::LoadIcon(nullptr, MAKEINTRESOURCE(BoxIconId(nType))));
        dlg.InitModalIndirect(BuildBoxTemplate(box.text, box.caption, nType), CWnd::FromHandle(box.owner));
        int r = (int)dlg.DoModal();
        answer = r;
    }
    box.answer = *answer;
    {
        std::lock_guard lock(M());
        B().log.push_back(box);
        if (B().log.size() > 1000)
            B().log.erase(B().log.begin());
    }
    return box.answer;
}

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType) {
    return platform::ShowMessageBox(hWnd, lpText, lpCaption, uType);
}

namespace {

// The type the framework's box (AfxMessageBox, CWinApp::DoMessageBox) shows: an icon the caller names stays;
// none named gives OK and OK/Cancel the exclamation mark, Yes/No and Yes/No/Cancel the question mark, and the
// other button sets no icon. The system's box (::MessageBox, CWnd::MessageBox) shows the type as given.
UINT FrameworkBoxType(UINT nType) {
    if ((nType & MB_ICONMASK) != 0)
        return nType;
    switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            return nType | MB_ICONEXCLAMATION;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return nType | MB_ICONQUESTION;
        default:
            return nType;
    }
}

} // namespace

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    // No owner: the box takes the main window's last active popup (a check of a dialog's field puts its
    // message in front of the dialog that waits for it).
    return platform::ShowMessageBox(nullptr, lpszText, nullptr, FrameworkBoxType(nType));
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    // The program's prompt from its string table; a framework id the table lacks shows the framework's text.
    CString text;
    if (!text.LoadString(nIDPrompt))
        text = platform::FrameworkString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
    CWnd* main = m_pMainWnd;
    return platform::ShowMessageBox(main ? main->GetSafeHwnd() : nullptr, lpszPrompt, m_pszAppName,
                                    FrameworkBoxType(nType));
}

BOOL MessageBeep(UINT uType) {
    ++g_beeps;
    platform::BeepHook hook;
    {
        std::lock_guard lock(M());
        hook = B().beepHook;
    }
    if (hook)
        hook(uType);
    if (auto* d = platform::GetDisplayBackend())
        d->Bell(uType);
    return TRUE;
}
