// Dialogs: creation from a template (controls in template order, which is the tab order; fonts; the initial
// entries of combo and list boxes; pictures of picture statics and bitmap buttons), the dialog class's
// default procedure, the dialog manager (Tab, arrows within a group, Enter for the default button, Esc for
// Cancel, the default-button look following the focused push button), and CDialog's modal and modeless lives.
#include "platform/ui/Dialog.h"

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Screen.h"
#include "platform/os/Resource.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinThread.h"
#include "platform/ui/WindowTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

using namespace platform::ui;

CWnd* AfxGetMainWnd();

namespace {

// The state the dialog class keeps per dialog.
class DialogProcedure : public platform::WindowProcedure {
public:
    UINT defId = 0;
    HWND savedFocus = nullptr;
    // The dialog was made hidden: the control its template gives the focus (savedFocus) takes it, as the
    // dialog manager gives a focus (an edit's text selected), when the dialog is first activated.
    bool focusOnFirstActivation = false;
    HFONT font = nullptr;
    bool ownsFont = false;
    // Pictures the template's controls show: loaded for them, freed with the dialog (after its controls).
    std::vector<HBITMAP> images;
    ~DialogProcedure() override {
        if (ownsFont && font)
            DeleteObject(font);
        for (HBITMAP b : images)
            DeleteObject(b);
    }
    LRESULT WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        return platform::DefDlgProc(hWnd, message, wParam, lParam);
    }
};

DialogProcedure* ProcOf(HWND hDlg) {
    return dynamic_cast<DialogProcedure*>(platform::GetWindowProcedure(hDlg));
}

platform::ModalDialogHook& ModalHook() {
    static platform::ModalDialogHook* h = new platform::ModalDialogHook;
    return *h;
}

UINT DlgCode(HWND h, WPARAM vk = 0, LPARAM msg = 0) {
    return (UINT)SendMessage(h, WM_GETDLGCODE, vk, msg);
}

bool IsPushButton(HWND h) {
    return (DlgCode(h) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Controls of a dialog in tab order; a child window marked WS_EX_CONTROLPARENT (a page) gives its own
// controls. A control that holds pages (a tab control) with WS_TABSTOP is a stop itself, before its pages.
void Flatten(HWND parent, std::vector<HWND>& out) {
    for (HWND h = ::GetTopWindow(parent); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        LONG ex = ::GetWindowLong(h, GWL_EXSTYLE);
        LONG st = ::GetWindowLong(h, GWL_STYLE);
        if ((ex & WS_EX_CONTROLPARENT) && (st & WS_VISIBLE) && !(st & WS_DISABLED)) {
            if ((st & WS_TABSTOP) && platform::GetWindowClassName(h).CompareNoCase("#32770") != 0)
                out.push_back(h);
            Flatten(h, out);
        } else
            out.push_back(h);
    }
}

// The entry of `all` that is h or holds h (a combo box's edit belongs to its combo).
int IndexOf(const std::vector<HWND>& all, HWND h) {
    for (HWND cur = h; cur; cur = ::GetParent(cur)) {
        auto it = std::find(all.begin(), all.end(), cur);
        if (it != all.end())
            return (int)(it - all.begin());
        if (!(::GetWindowLong(cur, GWL_STYLE) & WS_CHILD))
            break;
    }
    return -1;
}

// A control the dialog manager may move to: enabled, and shown by its own style and that of every parent up
// to the dialog, so the controls of a dialog not shown yet count as they will once it is.
bool Usable(HWND h) {
    if (!::IsWindowEnabled(h))
        return false;
    for (HWND cur = h; cur; cur = ::GetParent(cur)) {
        const LONG style = ::GetWindowLong(cur, GWL_STYLE);
        if (!(style & WS_CHILD))
            break;
        if (!(style & WS_VISIBLE))
            return false;
    }
    return true;
}

// Sets the focus on a control the way the dialog manager does: edits get their whole text selected, and the
// default-button look follows.
void DlgSetFocus(HWND hDlg, HWND hCtl) {
    if (!hCtl)
        return;
    ::SetFocus(hCtl);
    if (DlgCode(hCtl) & DLGC_HASSETSEL)
        SendMessage(hCtl, EM_SETSEL, 0, -1);
}

void UpdateDefaultLook(HWND hDlg, HWND hFocus) {
    DialogProcedure* proc = ProcOf(hDlg);
    if (!proc)
        return;
    HWND def = proc->defId ? ::GetDlgItem(hDlg, (int)proc->defId) : nullptr;
    HWND want = (hFocus && ::IsChild(hDlg, hFocus) && IsPushButton(hFocus)) ? hFocus : def;
    std::vector<HWND> all;
    Flatten(hDlg, all);
    for (HWND h : all) {
        UINT code = DlgCode(h);
        if (h == want) {
            if (code & DLGC_UNDEFPUSHBUTTON)
                SendMessage(h, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        } else if (code & DLGC_DEFPUSHBUTTON) {
            SendMessage(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        }
    }
}

HFONT MakeTemplateFont(const platform::DialogTemplate& t, bool* owned) {
    *owned = false;
    if (t.fontFace.empty() || t.fontSize <= 0)
        return platform::DefaultDialogFont();
    LOGFONT lf{};
    lf.lfHeight = -MulDiv(t.fontSize, platform::GetScreenMetrics().dpi, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, t.fontFace.c_str(), LF_FACESIZE - 1);
    HFONT f = CreateFontIndirect(&lf);
    if (!f)
        return platform::DefaultDialogFont();
    *owned = true;
    return f;
}

} // namespace

HFONT platform::DefaultDialogFont() {
    static HFONT font = [] {
        LOGFONT lf{};
        lf.lfHeight = -11; // 8 points at 96 dpi
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        return CreateFontIndirect(&lf);
    }();
    return font;
}

void platform::SetModalDialogHook(ModalDialogHook hook) {
    ModalHook() = std::move(hook);
}

BOOL platform::EndModal(HWND hWnd, int nResult) {
    CWnd* p = CWnd::FromHandlePermanent(hWnd);
    if (!p || !p->IsInModalLoop())
        return FALSE;
    p->EndModalLoop(nResult);
    return TRUE;
}

namespace platform::ui {
// Registers the dialog class on first use.
void EnsureDialogClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::WindowClassInfo info;
        info.name = platform::kDialogClassName;
        info.style = CS_DBLCLKS | CS_SAVEBITS;
        info.createProcedure = [] { return std::make_unique<DialogProcedure>(); };
        platform::RegisterWindowClass(info);
    });
}
} // namespace platform::ui

LRESULT platform::DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogProcedure* proc = ProcOf(hDlg);
    switch (message) {
        case WM_ERASEBKGND: {
            HDC hdc = (HDC)wParam;
            HBRUSH b = (HBRUSH)SendMessage(hDlg, WM_CTLCOLORDLG, wParam, (LPARAM)hDlg);
            if (!b)
                b = GetSysColorBrush(COLOR_BTNFACE);
            RECT c;
            ::GetClientRect(hDlg, &c);
            FillRect(hdc, &c, b);
            return 1;
        }
        case WM_CLOSE: {
            HWND cancel = ::GetDlgItem(hDlg, IDCANCEL);
            if (cancel && !::IsWindowEnabled(cancel)) {
                MessageBeep(0);
                return 0;
            }
            SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
            return 0;
        }
        case WM_ACTIVATE:
            if (!proc)
                break;
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND f = ::GetFocus();
                if (f && ::IsChild(hDlg, f))
                    proc->savedFocus = f;
            } else {
                const bool first = proc->focusOnFirstActivation;
                proc->focusOnFirstActivation = false;
                HWND f = ::GetFocus();
                if (!f || !::IsChild(hDlg, f)) {
                    HWND target = (proc->savedFocus && ::IsChild(hDlg, proc->savedFocus) &&
                                   ::IsWindowEnabled(proc->savedFocus))
                                      ? proc->savedFocus
                                      : ::GetNextDlgTabItem(hDlg, nullptr, FALSE);
                    if (target && first) {
                        DlgSetFocus(hDlg, target);
                        UpdateDefaultLook(hDlg, target);
                    } else if (target) {
                        ::SetFocus(target);
                    }
                }
            }
            return 0;
        case WM_SETFOCUS: {
            HWND target = (proc && proc->savedFocus && ::IsChild(hDlg, proc->savedFocus) &&
                           ::IsWindowVisible(proc->savedFocus) && ::IsWindowEnabled(proc->savedFocus))
                              ? proc->savedFocus
                              : ::GetNextDlgTabItem(hDlg, nullptr, FALSE);
            if (target && target != hDlg)
                DlgSetFocus(hDlg, target);
            return 0;
        }
        case DM_GETDEFID:
            return (proc && proc->defId) ? MAKELRESULT(proc->defId, DC_HASDEFID) : 0;
        case DM_SETDEFID:
            if (proc) {
                proc->defId = (UINT)wParam;
                UpdateDefaultLook(hDlg, ::GetFocus());
            }
            return TRUE;
        case WM_NEXTDLGCTL: {
            HWND target;
            if (LOWORD(lParam))
                target = (HWND)wParam;
            else
                target = ::GetNextDlgTabItem(hDlg, ::GetFocus(), wParam != 0);
            if (target) {
                DlgSetFocus(hDlg, target);
                UpdateDefaultLook(hDlg, target);
            }
            return 0;
        }
        case WM_GETFONT:
            return proc ? (LRESULT)proc->font : 0;
        case WM_SETFONT:
            if (proc && (HFONT)wParam != proc->font) {
                if (proc->ownsFont && proc->font)
                    DeleteObject(proc->font);
                proc->font = (HFONT)wParam;
                proc->ownsFont = false;
            }
            return 0;
        case WM_SHOWWINDOW:
            if (!wParam && proc) {
                HWND f = ::GetFocus();
                if (f && ::IsChild(hDlg, f))
                    proc->savedFocus = f;
            }
            return 0;
    }
    return ::DefWindowProc(hDlg, message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------------------------
// The dialog manager

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    std::vector<HWND> all;
    Flatten(hDlg, all);
    if (all.empty())
        return nullptr;
    int n = (int)all.size();
    int start = hCtl ? IndexOf(all, hCtl) : -1;
    if (start < 0)
        start = bPrevious ? 0 : n - 1;
    for (int i = 1; i <= n; ++i) {
        int idx = ((bPrevious ? start - i : start + i) % n + n) % n;
        HWND h = all[idx];
        if ((::GetWindowLong(h, GWL_STYLE) & WS_TABSTOP) && Usable(h))
            return h;
    }
    return hCtl;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    std::vector<HWND> all;
    Flatten(hDlg, all);
    int n = (int)all.size();
    int idx = hCtl ? IndexOf(all, hCtl) : -1;
    if (n == 0)
        return nullptr;
    if (idx < 0)
        idx = 0;
    int first = idx;
    while (first > 0 && !(::GetWindowLong(all[first], GWL_STYLE) & WS_GROUP))
        --first;
    int last = idx + 1;
    while (last < n && !(::GetWindowLong(all[last], GWL_STYLE) & WS_GROUP))
        ++last;
    int size = last - first;
    for (int i = 1; i < size; ++i) {
        int rel = ((idx - first + (bPrevious ? -i : i)) % size + size) % size;
        HWND h = all[first + rel];
        if (Usable(h))
            return h;
    }
    return hCtl;
}

namespace {

// The letter a control's text marks with '&' (lower case), 0 for none. A static that shows '&' as it stands
// (SS_NOPREFIX) and a control of another kind than button or static have none.
char MnemonicOf(HWND h) {
    const UINT code = DlgCode(h);
    if (!(code & (DLGC_BUTTON | DLGC_STATIC)))
        return 0;
    if ((code & DLGC_STATIC) && platform::GetWindowClassName(h).CompareNoCase("Static") == 0 &&
        (::GetWindowLong(h, GWL_STYLE) & SS_NOPREFIX))
        return 0;
    char text[256] = {};
    ::GetWindowText(h, text, (int)sizeof text);
    char letter = 0;
    StripPrefix(text, &letter);
    return letter;
}

// A letter typed in a dialog (Alt+letter, or the letter alone where the focused control takes no characters):
// the control whose text marks it acts as a click would. A button is clicked (a push button ends a message
// box); a static or group box passes the focus to the next tab stop after it. Where two controls mark the
// letter, the focus moves to the next of them and nothing is clicked. Searched from the control after the
// focus, in tab order.
bool DoMnemonic(HWND navRoot, HWND focus, char typed) {
    if (typed >= 'A' && typed <= 'Z')
        typed = (char)(typed - 'A' + 'a');
    if (!typed)
        return false;
    std::vector<HWND> all;
    Flatten(navRoot, all);
    const int n = (int)all.size();
    const int start = focus ? IndexOf(all, focus) : -1;
    std::vector<HWND> matches;
    for (int i = 1; i <= n; ++i) {
        HWND h = all[((start + i) % n + n) % n];
        if (Usable(h) && MnemonicOf(h) == typed)
            matches.push_back(h);
    }
    if (matches.empty())
        return false;
    HWND hit = matches.front();
    if (DlgCode(hit) & DLGC_STATIC) {
        if (HWND next = GetNextDlgTabItem(navRoot, hit, FALSE)) {
            DlgSetFocus(navRoot, next);
            UpdateDefaultLook(navRoot, next);
        }
        return true;
    }
    DlgSetFocus(navRoot, hit);
    UpdateDefaultLook(navRoot, hit);
    if (matches.size() == 1)
        SendMessage(hit, BM_CLICK, 0, 0);
    return true;
}

} // namespace

BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg) {
    if (!hDlg || !lpMsg || !::IsWindow(hDlg))
        return FALSE;
    if (lpMsg->hwnd != hDlg && !::IsChild(hDlg, lpMsg->hwnd))
        return FALSE;
    HWND target = lpMsg->hwnd;
    // Tab and arrows move through the whole dialog a page belongs to; Enter and Esc stay with the page.
    HWND navRoot = hDlg;
    while ((::GetWindowLong(navRoot, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) &&
           (::GetWindowLong(navRoot, GWL_STYLE) & WS_CHILD) && ::GetParent(navRoot))
        navRoot = ::GetParent(navRoot);
    if (lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_CHAR) {
        UINT code = target != hDlg ? DlgCode(target, lpMsg->wParam, (LPARAM)lpMsg) : 0;
        if (!(code & DLGC_WANTALLKEYS)) {
            bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            if (lpMsg->message == WM_KEYDOWN) {
                switch (lpMsg->wParam) {
                    case VK_TAB:
                        if (code & DLGC_WANTTAB)
                            break;
                        if (HWND next = GetNextDlgTabItem(navRoot, target, shift)) {
                            DlgSetFocus(navRoot, next);
                            UpdateDefaultLook(navRoot, next);
                        }
                        return TRUE;
                    case VK_LEFT:
                    case VK_UP:
                    case VK_RIGHT:
                    case VK_DOWN: {
                        if (code & DLGC_WANTARROWS)
                            break;
                        bool prev = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP;
                        HWND next = GetNextDlgGroupItem(navRoot, target, prev);
                        if (next && next != target) {
                            DlgSetFocus(navRoot, next);
                            UpdateDefaultLook(navRoot, next);
                            if (DlgCode(next) & DLGC_RADIOBUTTON)
                                SendMessage(next, BM_CLICK, 0, 0);
                        }
                        return TRUE;
                    }
                    case VK_RETURN: {
                        if (target != hDlg && IsPushButton(target) && ::IsWindowEnabled(target)) {
                            SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(target), BN_CLICKED),
                                        (LPARAM)target);
                            return TRUE;
                        }
                        DWORD def = (DWORD)SendMessage(hDlg, DM_GETDEFID, 0, 0);
                        int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
                        HWND button = ::GetDlgItem(hDlg, id);
                        if (button && !::IsWindowEnabled(button)) {
                            MessageBeep(0);
                            return TRUE;
                        }
                        SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
                        return TRUE;
                    }
                    case VK_ESCAPE: {
                        HWND button = ::GetDlgItem(hDlg, IDCANCEL);
                        if (button && !::IsWindowEnabled(button)) {
                            MessageBeep(0);
                            return TRUE;
                        }
                        SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)button);
                        return TRUE;
                    }
                }
            } else if (!(code & DLGC_WANTCHARS) &&
                       (lpMsg->wParam == '\t' || lpMsg->wParam == '\r' || lpMsg->wParam == 27)) {
                return TRUE; // the key-down already did the dialog's work
            } else if (!(code & DLGC_WANTCHARS) && DoMnemonic(navRoot, target, (char)lpMsg->wParam)) {
                return TRUE;
            }
        }
    } else if (lpMsg->message == WM_SYSCHAR && DoMnemonic(navRoot, target, (char)lpMsg->wParam)) {
        return TRUE;
    }
    ::TranslateMessage(lpMsg);
    ::DispatchMessage(lpMsg);
    return TRUE;
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
    if (platform::EndModal(hDlg, (int)nResult))
        return TRUE;
    if (!::IsWindow(hDlg))
        return FALSE;
    ::ShowWindow(hDlg, SW_HIDE);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------------
// CDialog

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_MESSAGE(WM_SETFONT, HandleSetFont)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd) {
    m_nIDHelp = nIDTemplate;
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = (UINT)(ULONG_PTR)lpszTemplateName;
}

CDialog::~CDialog() {
    if (m_hWndOwnerDisabled) {
        ::EnableWindow(m_hWndOwnerDisabled, TRUE);
        m_hWndOwnerDisabled = nullptr;
    }
}

UINT CDialog::GetTemplateId() const {
    // A dialog made from a template in memory answers the id it was given as help id (0 by default).
    if (m_indirect)
        return m_nIDHelp;
    if (!m_lpszTemplateName || !IS_INTRESOURCE(m_lpszTemplateName))
        return 0;
    return (UINT)(ULONG_PTR)m_lpszTemplateName;
}

std::optional<platform::DialogTemplate> CDialog::LoadTemplate() const {
    if (m_indirect)
        return m_indirect;
    UINT id = GetTemplateId();
    if (!id)
        return std::nullopt;
    return platform::LoadDialogTemplate(id);
}

BOOL CDialog::CreateFromTemplate(const platform::DialogTemplate& t, HWND hWndOwner, bool bHidden) {
    EnsureDialogClass();
    DWORD style = t.style & ~WS_VISIBLE;
    bool child = (style & WS_CHILD) != 0;
    DWORD ex = t.exStyle;
    if (style & DS_CONTROL)
        ex |= WS_EX_CONTROLPARENT;
    if (style & DS_MODALFRAME)
        ex |= WS_EX_DLGMODALFRAME;
    RECT r{0, 0, t.cx, t.cy};
    ::AdjustWindowRectEx(&r, style, FALSE, ex);
    int x = t.x, y = t.y;
    if (!child && hWndOwner) {
        POINT o{0, 0};
        ::ClientToScreen(hWndOwner, &o);
        x += o.x;
        y += o.y;
    }
    CREATESTRUCT cs{};
    cs.lpszClass = platform::kDialogClassName;
    cs.lpszName = t.caption.c_str();
    cs.style = (LONG)style;
    cs.dwExStyle = ex;
    cs.x = x;
    cs.y = y;
    cs.cx = r.right - r.left;
    cs.cy = r.bottom - r.top;
    cs.hwndParent = hWndOwner;
    HWND hDlg = CreateWindowFor(cs, this);
    if (!hDlg)
        return FALSE;
    DialogProcedure* proc = ProcOf(hDlg);
    bool owned = false;
    HFONT font = MakeTemplateFont(t, &owned);
    SendMessage(WM_SETFONT, (WPARAM)font, FALSE);
    if (proc) {
        proc->font = font;
        proc->ownsFont = owned;
    }
    for (const platform::DialogControl& c : t.controls) {
        UINT id = c.id == -1 ? 0xFFFFu : (UINT)c.id;
        HWND hc = ::CreateWindowEx(c.exStyle, c.className.c_str(), c.text.c_str(), c.style | WS_CHILD, c.x,
                                   c.y, c.cx, c.cy, hDlg, (HMENU)(UINT_PTR)id, nullptr, (LPVOID)&c);
        if (!hc) {
            std::fprintf(stderr, "quarn ui: dialog %u: control %d of class \"%s\" could not be created\n",
                         GetTemplateId(), c.id, c.className.c_str());
            ::DestroyWindow(hDlg);
            return FALSE;
        }
        ::SendMessage(hc, WM_SETFONT, (WPARAM)font, FALSE);
        if (strcasecmp(c.className.c_str(), "ComboBox") == 0) {
            for (const std::string& item : c.items)
                ::SendMessage(hc, CB_ADDSTRING, 0, (LPARAM)item.c_str());
        } else if (strcasecmp(c.className.c_str(), "ListBox") == 0) {
            for (const std::string& item : c.items)
                ::SendMessage(hc, LB_ADDSTRING, 0, (LPARAM)item.c_str());
        }
        if (c.imageId) {
            HINSTANCE module = AfxFindResourceHandle(c.imageId, RT_BITMAP);
            bool isStatic = strcasecmp(c.className.c_str(), "Static") == 0;
            bool isButton = strcasecmp(c.className.c_str(), "Button") == 0;
            HBITMAP bmp = nullptr;
            if (isStatic && (c.style & SS_TYPEMASK) == SS_BITMAP) {
                bmp = ::LoadBitmap(module, MAKEINTRESOURCE(c.imageId));
                if (bmp)
                    ::SendMessage(hc, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bmp);
            } else if (isButton && (c.style & BS_BITMAP)) {
                bmp = ::LoadBitmap(module, MAKEINTRESOURCE(c.imageId));
                if (bmp)
                    ::SendMessage(hc, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bmp);
            } else if (isStatic && (c.style & SS_TYPEMASK) == SS_ICON) {
                // The icon of the pack that holds it (an About box's program icon). LoadIcon's icons are
                // shared: the static shows it and nobody destroys it.
                if (HICON icon = ::LoadIcon(AfxFindResourceHandle(c.imageId, RT_GROUP_ICON),
                                            MAKEINTRESOURCE(c.imageId)))
                    ::SendMessage(hc, STM_SETICON, (WPARAM)icon, 0);
            }
            // The dialog owns what it loaded; a handle the program already deleted is refused harmlessly.
            if (bmp && proc)
                proc->images.push_back(bmp);
        }
        if (proc && !proc->defId && strcasecmp(c.className.c_str(), "Button") == 0 &&
            (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            proc->defId = id;
    }
    RECT before;
    ::GetWindowRect(hDlg, &before);
    HWND first = ::GetNextDlgTabItem(hDlg, nullptr, FALSE);
    LRESULT init = SendMessage(WM_INITDIALOG, (WPARAM)first, 0);
    if (!::IsWindow(hDlg))
        return FALSE;
    if (init) {
        // TRUE from WM_INITDIALOG gives the focus to the first tab stop. A dialog not shown yet (a modal one
        // is shown only after this) takes it when it is first activated, with the dialog manager's selection:
        // a focus set now would activate a window not on the screen, and a focus given back by the plain
        // activation left the caret before the text, where the first key typed went.
        if (HWND f = ::GetNextDlgTabItem(hDlg, nullptr, FALSE)) {
            if (::IsWindowVisible(hDlg)) {
                DlgSetFocus(hDlg, f);
                UpdateDefaultLook(hDlg, f);
            } else if (proc) {
                proc->savedFocus = f;
                proc->focusOnFirstActivation = true;
            }
        }
    }
    // A dialog that did not place itself in OnInitDialog is centred over its owner; one that only grew to its
    // contents (its corner stayed) has not placed itself.
    RECT after;
    ::GetWindowRect(hDlg, &after);
    if (!child && !(t.style & DS_ABSALIGN) && before.left == after.left && before.top == after.top)
        CenterWindow();
    if ((t.style & WS_VISIBLE) && !bHidden)
        ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName) && !m_nIDHelp)
        m_nIDHelp = (UINT)(ULONG_PTR)lpszTemplateName;
    m_pParentWnd = pParentWnd;
    auto t = LoadTemplate();
    if (!t) {
        std::fprintf(stderr, "quarn ui: dialog template %u not found\n", GetTemplateId());
        return FALSE;
    }
    CWnd* owner = pParentWnd ? pParentWnd : AfxGetMainWnd();
    return CreateFromTemplate(*t, owner ? owner->GetSafeHwnd() : nullptr, false);
}

BOOL CDialog::CreateIndirect(const platform::DialogTemplate& dialogTemplate, CWnd* pParentWnd) {
    m_indirect = dialogTemplate;
    m_pParentWnd = pParentWnd;
    CWnd* owner = pParentWnd ? pParentWnd : AfxGetMainWnd();
    return CreateFromTemplate(dialogTemplate, owner ? owner->GetSafeHwnd() : nullptr, false);
}

BOOL CDialog::InitModalIndirect(const platform::DialogTemplate& dialogTemplate, CWnd* pParentWnd) {
    m_indirect = dialogTemplate;
    m_pParentWnd = pParentWnd;
    return TRUE;
}

HWND CDialog::PreModal() {
    // A dialog opened with no parent from inside a modal dialog belongs to that dialog, which it disables: the
    // first dialog cannot be closed or opened again under the second.
    CWnd* pOwner = CWnd::GetSafeOwner(m_pParentWnd, &m_hWndTop);
    return pOwner ? pOwner->GetSafeHwnd() : nullptr;
}

void CDialog::PostModal() {
    if (m_hWndTop && ::IsWindow(m_hWndTop))
        ::EnableWindow(m_hWndTop, TRUE);
    m_hWndTop = nullptr;
}

INT_PTR CDialog::DoModal() {
    platform::CheckWindowThread("CDialog::DoModal");
    auto t = LoadTemplate();
    if (!t) {
        std::fprintf(stderr, "quarn ui: dialog template %u not found\n", GetTemplateId());
        return -1;
    }
    HWND owner = PreModal();
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        m_hWndOwnerDisabled = owner;
    }
    m_nModalTemplateId = GetTemplateId();
    m_bInModalLoop = true; // EndDialog from OnInitDialog ends the dialog before its loop starts
    m_nModalResult = -1;
    int result = -1;
    if (CreateFromTemplate(*t, owner, true)) {
        HWND self = m_hWnd;
        if (m_bInModalLoop) {
            ShowWindow(SW_SHOWNORMAL);
            if (ModalHook() && ::IsWindow(self) && m_bInModalLoop) {
                platform::ModalContext context{self, m_nModalTemplateId, CString()};
                GetWindowText(context.caption);
                platform::PushModal(context);
                ModalHook()(this, m_nModalTemplateId);
                platform::PopModal();
            }
        }
        if (::IsWindow(self) && m_bInModalLoop)
            result = RunModalLoop(0);
        else
            result = m_nModalResult;
        // The owner (and its top-level window) come back before the dialog goes, so activation returns to it.
        if (m_hWndTop && ::IsWindow(m_hWndTop))
            ::EnableWindow(m_hWndTop, TRUE);
        if (m_hWndOwnerDisabled) {
            ::EnableWindow(m_hWndOwnerDisabled, TRUE);
        }
        if (::IsWindow(self)) {
            ::SetWindowPos(self, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
            DestroyWindow();
        }
        if (m_hWndOwnerDisabled && ::IsWindow(m_hWndOwnerDisabled))
            ::SetActiveWindow(m_hWndOwnerDisabled);
    }
    m_bInModalLoop = false;
    if (m_hWndOwnerDisabled) {
        ::EnableWindow(m_hWndOwnerDisabled, TRUE);
        m_hWndOwnerDisabled = nullptr;
    }
    m_nModalTemplateId = 0;
    PostModal();
    return result;
}

void CDialog::EndDialog(int nResult) {
    if (m_bInModalLoop)
        EndModalLoop(nResult);
    else if (m_hWnd)
        ::ShowWindow(m_hWnd, SW_HIDE);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnSetFont(CFont* pFont) {}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::NextDlgCtrl() const {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}
void CDialog::PrevDlgCtrl() const {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl)
        ::SendMessage(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->m_hWnd, 1);
}
void CDialog::SetDefID(UINT nID) {
    ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0);
}
DWORD CDialog::GetDefID() const {
    return (DWORD)::SendMessage(m_hWnd, DM_GETDEFID, 0, 0);
}

namespace {

// Whether a key-down belongs to a control or to the dialog itself even with Ctrl held: a control that wants
// every key, an edit's clipboard, undo and select-all keys, and the dialog manager's Tab, arrows, Enter and
// Esc.
bool DialogKeepsKey(HWND hFocus, const MSG* pMsg) {
    switch (pMsg->wParam) {
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
        case VK_BACK:
        case VK_DELETE:
            return true;
        default:
            break;
    }
    if (!hFocus)
        return false;
    const UINT code = DlgCode(hFocus, pMsg->wParam, (LPARAM)pMsg);
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
        return true;
    if (code & DLGC_HASSETSEL) {
        switch (pMsg->wParam) {
            case 'A':
            case 'C':
            case 'V':
            case 'X':
            case 'Y':
            case 'Z':
            case VK_INSERT:
                return true;
            default:
                break;
        }
    }
    return false;
}

// A modeless dialog (a tool window) hands the frame that owns it the command keys none of its controls uses,
// Ctrl with a key and the function keys, before the dialog manager takes them: the frame's accelerators work
// while a tool window has the focus. Modal dialogs keep every key (their frame is disabled meanwhile), as do
// plain keys, Alt keys and the keys a focused control or the dialog manager uses. TRUE when the frame took it.
BOOL PassKeyToOwnerFrame(HWND hDlg, MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN)
        return FALSE;
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    const bool function = pMsg->wParam >= VK_F1 && pMsg->wParam <= VK_F1 + 23;
    if (alt || (!ctrl && !function))
        return FALSE;
    for (const platform::ModalContext& modal : platform::ModalStack())
        if (modal.hwnd == hDlg)
            return FALSE;
    if (DialogKeepsKey(::GetFocus(), pMsg))
        return FALSE;
    // The frames above the dialog, innermost first, as a key of the view would meet them: a project's frame,
    // then the program's main frame.
    for (HWND h = ::GetParent(hDlg); h; h = ::GetParent(h)) {
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h))) {
            if (!pFrame->IsWindowEnabled())
                return FALSE;
            if (pFrame->PreTranslateMessage(pMsg))
                return TRUE;
        }
    }
    return FALSE;
}

} // namespace

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    bool key = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    bool mouse = pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST;
    if (!key && !mouse)
        return FALSE;
    if (key && PassKeyToOwnerFrame(m_hWnd, pMsg))
        return TRUE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands (not control notifications) go on to the owner and the application.
    if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || nID < 0x8000 || nID > 0xDFFF)
        return FALSE;
    if (CWnd* pOwner = GetParent()) {
        if (pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return FALSE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
    OnSetFont(CFont::FromHandle((HFONT)wParam));
    return Default();
}
