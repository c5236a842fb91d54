// CFileDialog: the open and save file dialog. It returns native paths; the default extension is added to a
// name without one, and a save over an existing file asks first when OFN_OVERWRITEPROMPT is set. A hook (the
// testing module) may answer it; otherwise the layer's dialog shows folders, the files the chosen filter
// entry matches, the file name and the type.
#pragma once

#include "platform/ui/Dialog.h"

#include <functional>
#include <optional>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCTSTR lpstrFilter;
    LPTSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPTSTR lpstrFile;
    DWORD nMaxFile;
    LPTSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCTSTR lpstrInitialDir;
    LPCTSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCTSTR lpstrDefExt;
};

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter: "text|*.ext|text|*.ext||" pairs, ending in '|'.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    ~CFileDialog() override;
    INT_PTR DoModal() override;

    CString GetPathName() const { return m_strPathName; }
    // The name with its extension, the extension, and the name without it.
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;

    OPENFILENAME m_ofn{};
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFilter; // "|" separated, as given
    CString m_strTitle;
    CString m_strPathName;
    CString m_strInitialName;

    // The folder the dialog starts in: the initial name's when it names one, else the caller's initial folder
    // (m_ofn.lpstrInitialDir), else the folder of the last file a file dialog of this program answered with (as
    // the system's dialog remembers it), else the folder of the head of the program's recent files, else the
    // current folder when it holds files of the dialog's types, else the user's documents folder.
    CString StartFolder() const;
    // What the user typed made into a path: relative names go to the start folder, the default extension is
    // added when the name has none.
    CString CompletePath(const CString& typed) const;
    // The filter's patterns in order, e.g. {"*.gfb", "*.*"}.
    std::vector<CString> FilterPatterns() const;
    // The filter's entries: texts and patterns, pairwise.
    void FilterEntries(std::vector<CString>& descriptions, std::vector<CString>& patterns) const;
};

namespace platform {

struct FileDialogRequest {
    BOOL bOpen = TRUE;
    CString title;
    CString initialName;
    CString startFolder; // where the dialog shows first (CFileDialog::StartFolder)
    CString defaultExt;
    CString filter;
    DWORD flags = 0;
};
// Answers a file dialog: nothing shows the dialog; a path (as typed) accepts it, an empty text cancels it.
using FileDialogHook = std::function<std::optional<CString>(const FileDialogRequest& request)>;
void SetFileDialogHook(FileDialogHook hook);
// The folder the file dialogs remember is forgotten: the next one starts in the current folder (tests).
void ForgetFileDialogFolder();

// The layer's own file dialog (shown when the hook gives no answer): template ids for the responder and the
// ids of its controls.
inline constexpr UINT kFileOpenDialogTemplateId = 1536;
inline constexpr UINT kFileSaveDialogTemplateId = 1537;
inline constexpr int kFileDialogFolder = 1088;  // static: the folder shown
inline constexpr int kFileDialogFiles = 1120;   // list box: the matching files
inline constexpr int kFileDialogFolders = 1121; // list box: "[..]" and the subfolders
inline constexpr int kFileDialogType = 1136;    // drop list: the filter's entries
inline constexpr int kFileDialogName = 1152;    // edit: the file name

} // namespace platform
