// CZephClientApp: the launcher Quarn Edit. For a new project or a project file it starts the matching editor
// (QuarnFBD for .gfb, QuarnLAD for .cli) from the launcher's own folder as a separate process without
// arguments, tells it what to do through the hand-over file (common/handover), hides its window while the
// editor runs and shows it again when the editor has ended. The window thread keeps running its messages
// meanwhile (MsgWaitForMultipleObjects), so the display sees the window hidden and shown at once; commands
// that would start a second editor are ignored until the first has ended. It keeps the eight projects opened
// last.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/WinApp.h"

namespace launcher {

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};

class CZephClientApp : public CWinApp {
public:
    CZephClientApp();
    ~CZephClientApp() override;

    // The folder of the launcher's program file, without a trailing separator: the editors, the resource
    // library and the help are looked for here.
    CString m_strAppDir;

    BOOL InitInstance() override;
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Writes the hand-over file: mode 1 an open request for the path, mode 0 a new request. FALSE when the
    // request must not go on (a path that could not be read back, which has been reported).
    BOOL WriteCurFileIni(int nMode, const CString& strPath);

    void OpenLadFileDialog();
    void OpenFbdFileDialog();

    // TRUE while an editor started by the launcher runs.
    BOOL IsWaitingForEditor() const { return m_bWaitingForEditor; }

    afx_msg void OnAppAbout();
    afx_msg void OnNewFbd();
    afx_msg void OnNewLad();
    afx_msg void OnFileOpen();

protected:
    DECLARE_MESSAGE_MAP()

private:
    HINSTANCE m_hResourceDll = nullptr;
    BOOL m_bWaitingForEditor = FALSE;

    void ReadInstalledPath();
    // Starts the program and waits for its end with the window hidden; FALSE when it could not be started.
    BOOL StartEditor(const CString& strProgram);
    void WaitForEditor(HANDLE hProcess);
    // The open dialog for one filter; the chosen path when its extension names one of the accepted editors.
    void OpenWithDialog(LPCTSTR lpszFilter, LPCTSTR lpszDefExt, bool bAcceptFbd, bool bAcceptLad);
};

// The running launcher.
CZephClientApp& LauncherApp();

} // namespace launcher
