// CWinApp: the program's one application object (one at a time per process; a test may make one after
// another). It is the thread object of the window thread: Run pumps messages until WM_QUIT with idle
// processing between, which updates the control bars' command UI. It holds the document templates, the
// profile (SetRegistryKey), the recent-file list, the printer settings, and the shell start-up
// (ParseCommandLine, ProcessShellCommand).
#pragma once

#include "platform/core/String.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/os/Profile.h"
#include "platform/os/RecentFileList.h"
#include "platform/ui/WinThread.h"

#include <functional>
#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;
class CPrintDialog;
struct PRINTDLG;

class CCommandLineInfo : public CObject {
public:
    CCommandLineInfo();
    ~CCommandLineInfo() override = default;
    // Called for each argument: a flag is an argument starting with '/' or '-' (without that character).
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing = -1
    } m_nShellCommand;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPCTSTR m_pszHelpFilePath = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CRecentFileList* m_pRecentFileList = nullptr;
    UINT m_nNumPreviewPages = 0;

    // Start-up of the program: InitApplication, InitInstance, then Run (what the programs' main calls).
    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    // Documents
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    int GetOpenDocumentCount();
    // The file dialog of File Open and Save As: TRUE with the chosen path.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);

    // Profile: one store per registry key (SetRegistryKey), sections prefixed by the application's name.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    platform::ProfileStore* GetProfileStore() const { return m_profile.get(); }

    // Shell
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    void EnableShellOpen();
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    // The program's arguments (set by RunApplication, or by a test), excluding the program name.
    void SetCommandLineArguments(const std::vector<CString>& args);

    // Resources
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;
    BOOL Enable3dControls() { return TRUE; }
    BOOL Enable3dControlsStatic() { return TRUE; }

    // Printing: the application's printer settings. FALSE when printing is switched off.
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);
    virtual int DoPrintDialog(CPrintDialog* pPD);

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFilePrintSetup();
    afx_msg BOOL OnOpenRecentFile(UINT nID);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    afx_msg void OnAppExit();
    afx_msg void OnHelp();

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CDocTemplate*> m_templates;
    std::unique_ptr<platform::ProfileStore> m_profile;
    std::vector<CString> m_args;
    CString m_strAppName, m_strExeName, m_strHelpPath, m_strProfileName, m_strRegistryKey, m_strCmdLine;
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
    void UpdatePrinterFromHandles();
};

CWinApp* AfxGetApp();
// The application's main window, on every thread.
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
void AfxEnableControlContainer();
BOOL AfxOleInit();
BOOL AfxInitRichEdit();
BOOL AfxInitRichEdit2();
void AfxInitCommonControls();
BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, char chSep = '\n');

namespace platform {

// The program's start: sets the command line (the arguments turned from the system's text into the
// program's), runs InitApplication/InitInstance and then Run; the exit code.
int RunApplication(int argc, char** argv);

// The menu module fills a menu's recent-file entries (CRecentFileList::UpdateMenu) through this; without it
// the placeholder item is only enabled or disabled.
void SetRecentFileMenuHook(std::function<void(CRecentFileList&, CCmdUI*)> hook);

} // namespace platform
