// The file dialog. The answer (from the hook or the small built-in dialog) is completed into a native path: a
// relative name is taken in the initial folder, the default extension is added to a name without one, and
// saving over an existing file asks "replace?" first when the flags say so.
#include "platform/ui/FileDialog.h"

#include "platform/core/File.h"
#include "platform/os/Folders.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WinApp.h"

#include <sys/stat.h>

namespace {

platform::FileDialogHook& Hook() {
    static platform::FileDialogHook* h = new platform::FileDialogHook;
    return *h;
}

bool Exists(const CString& path) {
    struct stat st;
    std::string native = (const char*)path;
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return ::stat(native.c_str(), &st) == 0;
}

int LastSeparator(const CString& path) {
    return std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
}

// The small dialog used when no hook answers: the file name in an edit, OK and Cancel.
class CFileNameDialog : public CDialog {
public:
    CString m_strName;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetDlgItemText(100, m_strName);
        return TRUE;
    }
    void OnOK() override {
        GetDlgItemText(100, m_strName);
        EndDialog(IDOK);
    }
};

platform::DialogTemplate NameTemplate(const CString& caption, const CString& pattern) {
    platform::DialogTemplate t;
    t.caption = (const char*)caption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.cx = 360;
    t.cy = 92;
    auto add = [&](const char* cls, int id, const std::string& text, int x, int y, int cx, int cy,
                   DWORD style) {
        platform::DialogControl c;
        c.className = cls;
        c.id = id;
        c.text = text;
        c.x = x;
        c.y = y;
        c.cx = cx;
        c.cy = cy;
        c.style = WS_CHILD | WS_VISIBLE | style;
        t.controls.push_back(c);
    };
    add("Static", -1, "File name (" + std::string((const char*)pattern) + "):", 10, 10, 340, 14, SS_LEFT);
    add("Edit", 100, "", 10, 28, 340, 20, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP);
    add("Button", IDOK, "OK", 190, 60, 75, 23, WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP);
    add("Button", IDCANCEL, "Cancel", 275, 60, 75, 23, WS_TABSTOP | BS_PUSHBUTTON);
    return t;
}

} // namespace

void platform::SetFileDialogHook(FileDialogHook hook) {
    Hook() = std::move(hook);
}

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CDialog((UINT)0, pParentWnd), m_bOpenFileDialog(bOpenFileDialog) {
    m_strDefExt = lpszDefExt ? lpszDefExt : "";
    m_strInitialName = lpszFileName ? lpszFileName : "";
    m_strFilter = lpszFilter ? lpszFilter : "";
    m_ofn.lStructSize = sizeof(OPENFILENAME);
    m_ofn.Flags = dwFlags;
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : (LPCTSTR)m_strDefExt;
}

CFileDialog::~CFileDialog() = default;

std::vector<CString> CFileDialog::FilterPatterns() const {
    std::vector<CString> out;
    int start = 0;
    int field = 0;
    CString f = m_strFilter;
    while (start < f.GetLength()) {
        int bar = f.Find('|', start);
        if (bar < 0)
            bar = f.GetLength();
        if (field % 2 == 1 && bar > start)
            out.push_back(f.Mid(start, bar - start));
        ++field;
        start = bar + 1;
    }
    return out;
}

CString CFileDialog::CompletePath(const CString& typed) const {
    CString path = typed;
    path.Trim();
    if (path.IsEmpty())
        return path;
    if (path[0] != '/' && path[0] != '\\') {
        CString folder;
        int slash = LastSeparator(m_strInitialName);
        if (slash > 0 && (m_strInitialName[0] == '/' || m_strInitialName[0] == '\\'))
            folder = m_strInitialName.Left(slash);
        else {
            char buf[4096];
            if (GetCurrentDirectory(sizeof buf, buf))
                folder = buf;
        }
        if (!folder.IsEmpty())
            path = folder + "/" + path;
    }
    int slash = LastSeparator(path);
    int dot = path.ReverseFind('.');
    if (!m_strDefExt.IsEmpty() && dot <= slash) {
        CString ext = m_strDefExt;
        if (ext[0] != '.')
            ext = "." + ext;
        path += ext;
    }
    return path;
}

INT_PTR CFileDialog::DoModal() {
    platform::FileDialogRequest request;
    request.bOpen = m_bOpenFileDialog;
    request.title = m_strTitle;
    request.initialName = m_strInitialName;
    request.defaultExt = m_strDefExt;
    request.filter = m_strFilter;
    request.flags = m_ofn.Flags;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::optional<CString> typed;
        if (Hook())
            typed = Hook()(request);
        if (!typed) {
            CString caption =
                m_strTitle.IsEmpty() ? CString(m_bOpenFileDialog ? "Open" : "Save As") : m_strTitle;
            std::vector<CString> patterns = FilterPatterns();
            CFileNameDialog dlg;
            dlg.m_strName = m_strInitialName;
            dlg.InitModalIndirect(NameTemplate(caption, patterns.empty() ? CString("*.*") : patterns.front()),
                                  m_pParentWnd);
            if (dlg.DoModal() != IDOK)
                return IDCANCEL;
            typed = dlg.m_strName;
        }
        if (typed->IsEmpty())
            return IDCANCEL;
        CString path = CompletePath(*typed);
        if (m_bOpenFileDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !Exists(path)) {
            AfxMessageBox(platform::FrameworkString(AFX_IDP_FILE_NOT_FOUND, path), MB_ICONEXCLAMATION);
            request.initialName = *typed;
            continue;
        }
        if (!m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && Exists(path)) {
            CString ask = path + " already exists.\nDo you want to replace it?";
            if (AfxMessageBox(ask, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
                request.initialName = *typed;
                continue;
            }
        }
        m_strPathName = path;
        return IDOK;
    }
    return IDCANCEL;
}

CString CFileDialog::GetFileName() const {
    int slash = LastSeparator(m_strPathName);
    return slash >= 0 ? m_strPathName.Mid(slash + 1) : m_strPathName;
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

CString CFileDialog::GetFolderPath() const {
    int slash = LastSeparator(m_strPathName);
    return slash >= 0 ? m_strPathName.Left(slash) : CString();
}
