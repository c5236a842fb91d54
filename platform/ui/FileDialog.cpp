// The file dialog. The answer (from the hook or the layer's browsing dialog) is completed into a native path:
// a relative name is taken in the initial folder, the default extension is added to a name without one, and
// saving over an existing file asks "replace?" first when the flags say so.
#include "platform/ui/FileDialog.h"

#include "platform/core/File.h"
#include "platform/os/DocumentsFolder.h"
#include "platform/os/Folders.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WinApp.h"

#include <algorithm>
#include <filesystem>

#include <fnmatch.h>
#include <sys/stat.h>

namespace {

// The one hook every file dialog consults, created on first use and never destroyed.
// SetFileDialogHook replaces it and DoModal calls it. While it is an empty function, DoModal shows
// the browse dialog instead.
platform::FileDialogHook& Hook() {
    static platform::FileDialogHook* h = new platform::FileDialogHook;
    return *h;
}

// The folder of the last file a file dialog of this program answered with.
CString& LastFolder() {
    // DoModal sets this on each IDOK, ForgetFileDialogFolder empties it, and StartFolder reads it.
    static CString* folder = new CString;
    return *folder;
}

// Backslashes become slashes before stat, so "docs\\a.gfb" is looked up as "docs/a.gfb". Folders
// count as existing too, and any stat failure answers false.
bool Exists(const CString& path) {
    struct stat st;
    std::string native = (const char*)path;
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return ::stat(native.c_str(), &st) == 0;
}

// The later of the two separators, or -1 when there is neither; "a/b\\c" gives 3.
int LastSeparator(const CString& path) {
    return std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
}

// Whether a file name matches one filter pattern ("*.gfb"); "*.*" and "*" match every name, case is ignored.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
    // Taken before fnmatch because fnmatch would want a dot for "*.*"; this way "README" also
    // matches "*.*".
    if (pattern == "*.*" || pattern == "*")
        return true;
    // fnmatch answers 0 on a match; with FNM_CASEFOLD, "PLAN.GFB" matches "*.gfb".
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// The patterns of one filter entry ("*.gfb;*.gfx") one by one.
std::vector<std::string> SplitPatterns(const CString& patterns) {
    std::vector<std::string> out;
    std::string all = (const char*)patterns;
    size_t start = 0;
    // The loop runs while start <= size so the piece after the last ';' is taken. For "*.gfb;
    // *.gfx" the pieces are "*.gfb" and " *.gfx", the second trimmed to "*.gfx". Empty pieces,
    // from ";;" or a trailing ';', are dropped, and an empty string gives an empty vector.
    while (start <= all.size()) {
        size_t semi = all.find(';', start);
        if (semi == std::string::npos)
            semi = all.size();
        std::string one = all.substr(start, semi - start);
        while (!one.empty() && one.front() == ' ')
            one.erase(one.begin());
        while (!one.empty() && one.back() == ' ')
            one.pop_back();
        if (!one.empty())
            out.push_back(one);
        start = semi + 1;
    }
    return out;
}

// Only separators change, so a relative name stays relative.
std::string NativeFolder(const CString& path) {
    std::string native = (const char*)path;
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

// Whether a folder holds a file that one of a filter's patterns matches (any file without a filter).
bool HoldsFilesOfTheTypes(const CString& folder, std::vector<CString> patterns) {
    // Taken by value so the catch-all pattern can be added without touching the caller's list.
    if (patterns.empty())
        patterns.push_back("*.*");
    std::error_code ec;
    // The error_code form never throws: an unreadable folder or a failed step ends the scan and
    // the answer is false.
    for (std::filesystem::directory_iterator it(NativeFolder(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        // Only regular files count, so a subfolder named "old.gfb" does not match.
        if (!it->is_regular_file(ec))
            continue;
        const std::string name = it->path().filename().string();
        for (const CString& p : patterns)
            for (const std::string& one : SplitPatterns(p))
                if (MatchesPattern(name, one))
                    return true;
    }
    return false;
}

// The file dialog's own window: the folder shown, its subfolders (and "[..]") to move through, the files of
// the folder that match the chosen type, the file name and the type. OK answers the name in the folder shown
// (a folder name moves into it instead); double clicks open a folder or take a file.
class CFileBrowseDialog : public CDialog {
public:
    // The empty string stands for the root "/"; Fill, Enter and OnOK all keep this rule.
    std::string m_folder;                // the folder shown (native, no trailing '/')
    CString m_strName;                   // the file name typed or picked; on OK the full path
    std::vector<CString> m_descriptions; // the filter's texts and patterns, pairwise
    std::vector<CString> m_patterns;
    // The index into m_descriptions and m_patterns, which equals the combo box index. DoModal maps
    // it to and from nFilterIndex - 1.
    int m_type = 0;

    // The combo box gets the descriptions in m_patterns order, so its indexes match m_type. The
    // method returns FALSE because GotoDlgCtrl has already put the focus on the name field.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CWnd* combo = GetDlgItem(platform::kFileDialogType);
        for (const CString& d : m_descriptions)
            combo->SendMessage(CB_ADDSTRING, 0, (LPARAM)(LPCTSTR)d);
        combo->SendMessage(CB_SETCURSEL, m_type);
        SetDlgItemText(platform::kFileDialogName, m_strName);
        Fill();
        GotoDlgCtrl(GetDlgItem(platform::kFileDialogName));
        return FALSE;
    }

    // Rebuilds both lists from the disk each time the folder or the type changes.
    void Fill() {
        SetDlgItemText(platform::kFileDialogFolder, m_folder.empty() ? "/" : m_folder.c_str());
        std::vector<std::string> folders, files;
        std::error_code ec;
        std::vector<std::string> patterns;
        // A type out of range, such as -1 from CB_GETCURSEL, or an entry with no patterns lists
        // every file.
        if (m_type >= 0 && m_type < (int)m_patterns.size())
            patterns = SplitPatterns(m_patterns[m_type]);
        if (patterns.empty())
            patterns.push_back("*");
        for (std::filesystem::directory_iterator it(m_folder.empty() ? "/" : m_folder, ec), endIt;
             !ec && it != endIt; it.increment(ec)) {
            std::string name = it->path().filename().string();
            // Names starting with '.' are skipped, which also drops "." and ".."; the way up is
            // added by hand as "[..]".
            if (name.empty() || name[0] == '.')
                continue;
            // A separate error code, so a failed type check lists the entry as a file instead of
            // ending the loop through ec.
            std::error_code typeError;
            if (it->is_directory(typeError)) {
                folders.push_back(name);
            } else {
                // The break lists a file that matches two patterns only once.
                for (const std::string& p : patterns)
                    if (MatchesPattern(name, p)) {
                        files.push_back(name);
                        break;
                    }
            }
        }
        // The sort is by bytes, so "Zeta" comes before "alpha".
        std::sort(folders.begin(), folders.end());
        std::sort(files.begin(), files.end());
        CWnd* folderList = GetDlgItem(platform::kFileDialogFolders);
        folderList->SendMessage(LB_RESETCONTENT);
        // The root, stored as an empty string, gets no "[..]".
        if (!m_folder.empty())
            folderList->SendMessage(LB_ADDSTRING, 0, (LPARAM) "[..]");
        for (const std::string& f : folders)
            folderList->SendMessage(LB_ADDSTRING, 0, (LPARAM)("[" + f + "]").c_str());
        CWnd* fileList = GetDlgItem(platform::kFileDialogFiles);
        fileList->SendMessage(LB_RESETCONTENT);
        for (const std::string& f : files)
            fileList->SendMessage(LB_ADDSTRING, 0, (LPARAM)f.c_str());
    }

    // Moves into a subfolder of the one shown, or up with "..".
    void Enter(const std::string& name) {
        // Going up cuts at the last slash: "/home/u" becomes "/home". "/home" has its slash at 0
        // and becomes the empty root.
        if (name == "..") {
            size_t slash = m_folder.rfind('/');
            m_folder = slash == std::string::npos || slash == 0 ? std::string() : m_folder.substr(0, slash);
        } else {
            // From the root (empty), "home" gives "/home", with no doubled slash.
            m_folder += "/" + name;
        }
        Fill();
    }

    // Drops the first and last character of the selected line, so "[docs]" gives "docs" and "[..]"
    // gives "..". With no selection it returns an empty string, and callers then do nothing.
    std::string SelectedFolder() {
        CWnd* list = GetDlgItem(platform::kFileDialogFolders);
        int sel = (int)list->SendMessage(LB_GETCURSEL);
        if (sel < 0)
            return std::string();
        char text[1024] = {};
        list->SendMessage(LB_GETTEXT, sel, (LPARAM)text);
        std::string t = text;
        return t.size() >= 2 ? t.substr(1, t.size() - 2) : std::string();
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (id == platform::kFileDialogFolders && code == LBN_DBLCLK) {
            std::string f = SelectedFolder();
            if (!f.empty())
                Enter(f);
            return TRUE;
        }
        // A single click copies the name into the name field. A double click also accepts, through
        // OnOK, which reads that field.
        if (id == platform::kFileDialogFiles && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            CWnd* list = GetDlgItem(platform::kFileDialogFiles);
            int sel = (int)list->SendMessage(LB_GETCURSEL);
            if (sel >= 0) {
                char text[1024] = {};
                list->SendMessage(LB_GETTEXT, sel, (LPARAM)text);
                SetDlgItemText(platform::kFileDialogName, text);
                if (code == LBN_DBLCLK)
                    OnOK();
            }
            return TRUE;
        }
        if (id == platform::kFileDialogType && code == CBN_SELCHANGE) {
            // Both lists are rebuilt, but only the file list depends on the type.
            m_type = (int)GetDlgItem(platform::kFileDialogType)->SendMessage(CB_GETCURSEL);
            Fill();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    void OnOK() override {
        // Enter on the folder list opens the folder picked there.
        if (CWnd* focus = CWnd::GetFocus();
            focus && focus->m_hWnd == ::GetDlgItem(m_hWnd, platform::kFileDialogFolders)) {
            std::string f = SelectedFolder();
            if (!f.empty())
                Enter(f);
            return;
        }
        CString name;
        GetDlgItemText(platform::kFileDialogName, name);
        // Trimming first means blanks alone keep the dialog open. It also ensures typed[0] below
        // exists.
        name.Trim();
        if (name.IsEmpty())
            return;
        // NativeFolder is reused only to turn backslashes in the typed name into slashes.
        std::string typed = NativeFolder(name);
        // An absolute name is used as it is; a relative one joins the folder shown. At the root
        // (empty) "a.gfb" becomes "/a.gfb".
        std::string full = typed[0] == '/' ? typed : (m_folder + "/" + typed);
        std::error_code ec;
        if (std::filesystem::is_directory(full, ec)) {
            // A folder typed in the name moves there.
            std::string canonical = std::filesystem::weakly_canonical(full, ec).string();
            m_folder = ec ? full : canonical;
            // Trailing slashes are cut and "/" is stored as empty to keep m_folder's rule.
            while (m_folder.size() > 1 && m_folder.back() == '/')
                m_folder.pop_back();
            if (m_folder == "/")
                m_folder.clear();
            SetDlgItemText(platform::kFileDialogName, "");
            Fill();
            return;
        }
        // Here m_strName turns into the full path; the default extension and the existence checks
        // are left to DoModal.
        m_strName = full.c_str();
        EndDialog(IDOK);
    }
};

// Sizes are in dialog units. The open flag picks the labels and the OK text, and the control ids
// are the platform constants the dialog code looks up. Tab order follows the order of the add
// calls.
platform::DialogTemplate BrowseTemplate(const CString& caption, bool open) {
    platform::DialogTemplate t;
    t.caption = (const char*)caption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 480;
    t.cy = 330;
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
    // Labels get id -1 because nothing addresses them.
    add("Static", -1, open ? "Look &in:" : "Save &in:", 10, 10, 60, 14, SS_LEFT);
    add("Static", platform::kFileDialogFolder, "", 75, 10, 395, 14, SS_LEFT | SS_NOPREFIX);
    add("Static", -1, "&Folders:", 10, 32, 150, 14, SS_LEFT);
    add("ListBox", platform::kFileDialogFolders, "", 10, 48, 170, 190,
        WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_GROUP);
    add("Static", -1, "Fi&les:", 190, 32, 150, 14, SS_LEFT);
    add("ListBox", platform::kFileDialogFiles, "", 190, 48, 280, 190,
        WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_GROUP);
    add("Static", -1, "File &name:", 10, 251, 80, 14, SS_LEFT);
    add("Edit", platform::kFileDialogName, "", 95, 248, 280, 20,
        WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP);
    add("Static", -1, "Files of &type:", 10, 281, 80, 14, SS_LEFT);
    add("ComboBox", platform::kFileDialogType, "", 95, 278, 280, 120,
        CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP);
    add("Button", IDOK, open ? "&Open" : "&Save", 390, 247, 80, 23, WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP);
    add("Button", IDCANCEL, "Cancel", 390, 277, 80, 23, WS_TABSTOP | BS_PUSHBUTTON);
    return t;
}

} // namespace

// Passing an empty function brings the browse dialog back.
void platform::SetFileDialogHook(FileDialogHook hook) {
    Hook() = std::move(hook);
}

void platform::ForgetFileDialogFolder() {
    LastFolder().Empty();
}

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CDialog((UINT)0, pParentWnd), m_bOpenFileDialog(bOpenFileDialog) {
    // Null arguments become empty strings. lpstrDefExt stays null when there is no default
    // extension.
    m_strDefExt = lpszDefExt ? lpszDefExt : "";
    m_strInitialName = lpszFileName ? lpszFileName : "";
    m_strFilter = lpszFilter ? lpszFilter : "";
    m_ofn.lStructSize = sizeof(OPENFILENAME);
    m_ofn.Flags = dwFlags;
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : (LPCTSTR)m_strDefExt;
}

CFileDialog::~CFileDialog() = default;

// Keeps the non-empty odd fields. "Text|*.gfb|All|*.*||" gives {"*.gfb", "*.*"}. Unlike
// FilterEntries, it does not stop at "||".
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

// Even fields are descriptions and odd fields patterns; an empty description ends the filter. The
// final resize drops a description with no pattern, so "Text|*.gfb|Odd" gives one pair.
void CFileDialog::FilterEntries(std::vector<CString>& descriptions, std::vector<CString>& patterns) const {
    descriptions.clear();
    patterns.clear();
    const CString& f = m_strFilter;
    int start = 0;
    int field = 0;
    while (start < f.GetLength()) {
        int bar = f.Find('|', start);
        if (bar < 0)
            bar = f.GetLength();
        CString part = f.Mid(start, bar - start);
        if (field % 2 == 0) {
            if (part.IsEmpty())
                break; // "||" ends the filter
            descriptions.push_back(part);
        } else {
            patterns.push_back(part);
        }
        ++field;
        start = bar + 1;
    }
    descriptions.resize(patterns.size());
}

CString CFileDialog::StartFolder() const {
    const int slash = LastSeparator(m_strInitialName);
    // Only an absolute name with a separator past index 0 counts: "/home/u/a.gfb" gives "/home/u".
    // "/a.gfb" has its slash at 0 and falls through to the next rule.
    if (slash > 0 && (m_strInitialName[0] == '/' || m_strInitialName[0] == '\\'))
        return m_strInitialName.Left(slash);
    if (m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir)
        return platform::FullPath(m_ofn.lpstrInitialDir);
    // The remembered folder is used only while it still exists.
    if (!LastFolder().IsEmpty() && platform::DirectoryExists(LastFolder()))
        return LastFolder();
    // No dialog of this run has answered yet: the folder of the file the program opened or saved last (the
    // head of its recent files, kept in its profile across runs and filled by files opened without a dialog,
    // such as a project another program handed over).
    if (CWinApp* pApp = AfxGetApp(); pApp && pApp->m_pRecentFileList && pApp->m_pRecentFileList->GetSize() > 0) {
        const CString& head = (*pApp->m_pRecentFileList)[0];
        const CString folder = head.IsEmpty() ? CString() : platform::PathFolder(head);
        if (!folder.IsEmpty() && platform::DirectoryExists(folder))
            return folder;
    }
    // Nothing remembered (a new user's first Save As): as the system's dialog, the current folder when it
    // holds files of the dialog's types, else the user's documents folder. A program started from a terminal
    // or by the launcher has the folder it was started from, which is no place for projects.
    char buf[4096];
    // A result of 0 means failure, and one at or over the buffer size means the path did not fit;
    // either way current stays empty.
    const DWORD n = GetCurrentDirectory(sizeof buf, buf);
    const CString current = n > 0 && n < sizeof buf ? CString(buf) : CString();
    if (!current.IsEmpty() && HoldsFilesOfTheTypes(current, FilterPatterns()))
        return current;
    const CString documents = platform::GetDocumentsFolder();
    // With no documents folder, the answer is the current folder, which may be empty.
    return platform::DirectoryExists(documents) ? documents : current;
}

// With default extension "gfb" and start folder "/home/u", "plan" becomes "/home/u/plan.gfb" and
// "plan.v2" stays "/home/u/plan.v2". An empty start folder leaves a relative name as typed.
CString CFileDialog::CompletePath(const CString& typed) const {
    CString path = typed;
    path.Trim();
    if (path.IsEmpty())
        return path;
    if (path[0] != '/' && path[0] != '\\') {
        const CString folder = StartFolder();
        if (!folder.IsEmpty())
            path = folder + "/" + path;
    }
    int slash = LastSeparator(path);
    int dot = path.ReverseFind('.');
    // dot <= slash also covers "no dot" (-1), and a dot only in a folder name: in "my.d/plan" the
    // dot is at 2 and the slash at 4. An extension given with its dot does not get a second one.
    if (!m_strDefExt.IsEmpty() && dot <= slash) {
        CString ext = m_strDefExt;
        if (ext[0] != '.')
            ext = "." + ext;
        path += ext;
    }
    return path;
}

// Each round asks the hook or shows the browse dialog, then completes and checks the answer. A
// rejected answer shows a message and asks again, with the typed text as the initial name. After
// 100 rounds the answer is IDCANCEL.
INT_PTR CFileDialog::DoModal() {
    platform::FileDialogRequest request;
    request.bOpen = m_bOpenFileDialog;
    request.title = m_strTitle;
    request.initialName = m_strInitialName;
    request.defaultExt = m_strDefExt;
    request.filter = m_strFilter;
    request.flags = m_ofn.Flags;
    // The start folder is worked out once per DoModal.
    request.startFolder = StartFolder();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::optional<CString> typed;
        // An empty hook, or one that answers nothing, leads to the browse dialog.
        if (Hook())
            typed = Hook()(request);
        if (!typed) {
            CString caption =
                m_strTitle.IsEmpty() ? CString(m_bOpenFileDialog ? "Open" : "Save As") : m_strTitle;
            CFileBrowseDialog dlg;
            CString initial = request.initialName;
            int slash = LastSeparator(initial);
            dlg.m_folder = NativeFolder(request.startFolder);
            // An absolute initial name shows only its last part, since the folder comes from
            // startFolder. This also covers a full path the browse dialog returned in an earlier
            // round.
            dlg.m_strName = slash >= 0 && (initial[0] == '/' || initial[0] == '\\') ? initial.Mid(slash + 1) : initial;
            while (!dlg.m_folder.empty() && dlg.m_folder.back() == '/')
                dlg.m_folder.pop_back();
            FilterEntries(dlg.m_descriptions, dlg.m_patterns);
            if (dlg.m_patterns.empty()) {
                dlg.m_descriptions.push_back("All Files (*.*)");
                dlg.m_patterns.push_back("*.*");
            }
            // nFilterIndex is 1-based; 0 or a value out of range keeps the first entry.
            if (m_ofn.nFilterIndex >= 1 && m_ofn.nFilterIndex <= dlg.m_patterns.size())
                dlg.m_type = (int)m_ofn.nFilterIndex - 1;
            dlg.InitModalIndirect(BrowseTemplate(caption, m_bOpenFileDialog), m_pParentWnd);
            dlg.SetHelpID(m_bOpenFileDialog ? platform::kFileOpenDialogTemplateId
                                            : platform::kFileSaveDialogTemplateId);
            if (dlg.DoModal() != IDOK)
                return IDCANCEL;
            // Written back 1-based, so the next DoModal on this object starts on the same type.
            m_ofn.nFilterIndex = (DWORD)dlg.m_type + 1;
            typed = dlg.m_strName;
        }
        // An empty answer, the hook's way of cancelling, ends with IDCANCEL.
        if (typed->IsEmpty())
            return IDCANCEL;
        CString path = CompletePath(*typed);
        if (m_bOpenFileDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !Exists(path)) {
            AfxMessageBox(platform::FrameworkString(AFX_IDP_FILE_NOT_FOUND, path), MB_ICONEXCLAMATION);
            request.initialName = *typed;
            continue;
        }
        // Any answer but Yes asks again.
        if (!m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && Exists(path)) {
            CString ask = path + " already exists.\nDo you want to replace it?";
            if (AfxMessageBox(ask, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
                request.initialName = *typed;
                continue;
            }
        }
        m_strPathName = path;
        // The next file dialog starts where this one ended, as the system's dialog remembers it.
        LastFolder() = platform::PathFolder(platform::FullPath(path));
        return IDOK;
    }
    return IDCANCEL;
}

CString CFileDialog::GetFileName() const {
    // "/a/b.c.gfb" gives "b.c.gfb"; a path with no separator is returned whole.
    int slash = LastSeparator(m_strPathName);
    return slash >= 0 ? m_strPathName.Mid(slash + 1) : m_strPathName;
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    // "b.c.gfb" gives "gfb"; a name without a dot gives an empty extension.
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    // "b.c.gfb" gives "b.c"; ".profile" gives an empty title.
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

CString CFileDialog::GetFolderPath() const {
    // "/a.gfb" gives an empty folder, since the separator is at 0.
    int slash = LastSeparator(m_strPathName);
    return slash >= 0 ? m_strPathName.Left(slash) : CString();
}
