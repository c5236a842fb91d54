// Start-up, commands and editor starts of Quarn Edit.
#include "launcher/app/ZephClientApp.h"

#include "launcher/app/EditorChoice.h"
#include "launcher/app/LauncherIds.h"
#include "launcher/app/MainFrame.h"
#include "launcher/app/ZephClientDoc.h"
#include "launcher/app/ZephClientView.h"

#include "common/app/EditorCommandLine.h"
#include "common/handover/HandOver.h"

#include "platform/core/File.h"
#include "platform/os/Folders.h"
#include "platform/os/Process.h"
#include "platform/os/Profile.h"
#include "platform/os/Resource.h"
#include "platform/ui/Document.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/MsgWait.h"

#include <cstring>

namespace launcher {

BEGIN_MESSAGE_MAP(CZephClientApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_NEW_FBD, OnNewFbd)
ON_COMMAND(ID_NEW_LAD, OnNewLad)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
END_MESSAGE_MAP()

namespace {

constexpr const char kResourceLibrary[] = "QuarnDll.dll";
constexpr const char kInstalledPathKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Dravik\\Quarn Edit.exe";
// The buffer the installed path is read into.
constexpr DWORD kInstalledPathBytes = 260;
constexpr const char kBothFilter[] = "QUARN FBD Files (*.gfb)|*.gfb|QUARN LAD files (*.cli)|*.cli|";
constexpr const char kFbdFilter[] = "QUARN FBD Files (*.gfb)|*.gfb|";
constexpr const char kLadFilter[] = "QUARN LAD files (*.cli)|*.cli|";

// A file search finds an entry at the path: a file or a folder. A folder goes on to the editor and to the
// launcher's own opening, which both refuse it with their messages.
bool FileExists(const CString& strPath) {
    return ::GetFileAttributes(strPath) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

CZephClientApp& LauncherApp() {
    return *static_cast<CZephClientApp*>(AfxGetApp());
}

CZephClientApp::CZephClientApp() = default;

CZephClientApp::~CZephClientApp() = default;

BOOL CZephClientApp::InitInstance() {
    // A project named on the command line is taken from the folder the launcher was started in, before the
    // installed path below changes the current folder.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    cmdInfo.m_strFileName = platform::FullPath(cmdInfo.m_strFileName);

    AfxEnableControlContainer();
    Enable3dControls();
    SetRegistryKey("Ostra");
    ReadInstalledPath();

    // The editors, the library and the help are found from the launcher's own folder only.
    m_strAppDir = platform::GetProgramFolder();
    m_hResourceDll = LoadLibrary(m_strAppDir + "\\" + kResourceLibrary);
    if (!m_hResourceDll) {
        AfxMessageBox("Can not open source DLL file!", MB_OK);
        return FALSE;
    }
    // The library stays loaded until the process ends: nothing gives it back.
    AfxSetResourceHandle(m_hResourceDll);
    LoadStdProfileSettings(8);

    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CZephClientDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CZephClientView)));

    // A project on the command line starts its editor before any launcher window exists; the window then
    // appears with the project as its document. A project that cannot be opened (the framework has said so)
    // ends the start-up.
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    if (!m_pMainWnd)
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOWNORMAL);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

void CZephClientApp::ReadInstalledPath() {
    // The installation's "Path" only becomes the current folder, which the editors inherit; nothing is looked
    // for through it. It is read into 260 bytes: a longer value cannot be read and changes nothing.
    HKEY hKey = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kInstalledPathKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return;
    BYTE data[kInstalledPathBytes + 1] = {};
    DWORD dwType = 0, cbData = kInstalledPathBytes;
    if (RegQueryValueEx(hKey, "Path", nullptr, &dwType, data, &cbData) == ERROR_SUCCESS &&
        (dwType == REG_SZ || dwType == REG_EXPAND_SZ)) {
        const char* psz = reinterpret_cast<const char*>(data);
        CString strPath(psz, (int)strnlen(psz, cbData));
        if (!strPath.IsEmpty())
            ::SetCurrentDirectory(strPath);
    }
    RegCloseKey(hKey);
}

BOOL CZephClientApp::PreTranslateMessage(MSG* pMsg) {
    // The picture buttons post their commands to the thread, without a window. The requests are known by
    // their parameters alone; no other message of this program's queue carries these.
    if ((pMsg->wParam == ID_NEW_FBD || pMsg->wParam == ID_NEW_LAD) && pMsg->hwnd == nullptr) {
        if (m_bWaitingForEditor)
            return TRUE;
        // On to the frame as an ordinary command, which reaches OnNewFbd or OnNewLad.
        if (m_pMainWnd)
            pMsg->hwnd = m_pMainWnd->GetSafeHwnd();
    } else if (pMsg->wParam == ID_FILE_OPEN && !m_bWaitingForEditor) {
        // A button's request keeps no target, so it goes nowhere afterwards and the general open dialog does
        // not follow; File > Open (lParam 0) goes on to its command.
        if (pMsg->lParam == kOpenLadDialog)
            OpenLadFileDialog();
        else if (pMsg->lParam == kOpenFbdDialog)
            OpenFbdFileDialog();
    }
    return CWinApp::PreTranslateMessage(pMsg);
}

BOOL CZephClientApp::WriteCurFileIni(int nMode, const CString& strPath) {
    const handover::HandOverAction action =
        nMode == 1 ? handover::HandOverAction::Open : handover::HandOverAction::New;
    switch (handover::WriteHandOverFile(action, strPath)) {
        case handover::HandOverWrite::Written:
            return TRUE;
        case handover::HandOverWrite::BadPath:
            // A path with a line break could not be read back as itself: it is not handed over.
            AfxMessageBox(platform::FrameworkString(AFX_IDP_FAILED_TO_OPEN_DOC, strPath),
                          MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        case handover::HandOverWrite::NoFolder:
        case handover::HandOverWrite::CannotWrite:
            break;
    }
    if (nMode == 1)
        AfxMessageBox("authority is not enough and open file failed!", MB_OK);
    return TRUE;
}

BOOL CZephClientApp::StartEditor(const CString& strProgram) {
    STARTUPINFO si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The program by its full path, with no arguments and no shell.
    if (!::CreateProcess(strProgram, nullptr, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                         nullptr, &si, &pi)) {
        // The request stays in the hand-over file: the next editor that starts takes it.
        AfxMessageBox("CreateProcess failed.", MB_OK);
        return FALSE;
    }
    CWnd* pMainWnd = m_pMainWnd && m_pMainWnd->GetSafeHwnd() ? m_pMainWnd : nullptr;
    if (pMainWnd)
        pMainWnd->ShowWindow(SW_HIDE);
    // The launcher never removes the hand-over file: an editor that ended before it took its request (its
    // start-up failed) leaves it to the next editor that starts.
    WaitForEditor(pi.hProcess);
    if (pMainWnd && m_pMainWnd == pMainWnd && pMainWnd->GetSafeHwnd())
        pMainWnd->ShowWindow(SW_SHOWNORMAL);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return TRUE;
}

void CZephClientApp::WaitForEditor(HANDLE hProcess) {
    m_bWaitingForEditor = TRUE;
    bool bQuit = false;
    int nQuitCode = 0;
    // The window thread runs its messages while it waits (the display hides the window, paints go on), and
    // ends the wait when the editor's process has ended.
    while (::MsgWaitForMultipleObjects(1, &hProcess, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                bQuit = true;
                nQuitCode = (int)msg.wParam;
                continue;
            }
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }
    m_bWaitingForEditor = FALSE;
    if (bQuit)
        ::PostQuitMessage(nQuitCode);
}

void CZephClientApp::OnNewFbd() {
    if (m_bWaitingForEditor)
        return;
    WriteCurFileIni(0, CString());
    StartEditor(EditorProgram(m_strAppDir, Editor::Fbd));
}

void CZephClientApp::OnNewLad() {
    if (m_bWaitingForEditor)
        return;
    WriteCurFileIni(0, CString());
    StartEditor(EditorProgram(m_strAppDir, Editor::Lad));
}

CDocument* CZephClientApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    if (!lpszFileName)
        return nullptr;
    const CString strPath = lpszFileName;
    const Editor editor = EditorForPath(strPath);
    if (editor != Editor::None && FileExists(strPath)) {
        if (m_bWaitingForEditor)
            return nullptr;
        if (!WriteCurFileIni(1, strPath))
            return nullptr;
        StartEditor(EditorProgram(m_strAppDir, editor));
    }
    if (!FileExists(strPath)) {
        // Through the template, so the framework's failure message comes and a recent-file entry that led
        // here is dropped, also when the missing file is the current document (which the framework would only
        // activate).
        POSITION pos = GetFirstDocTemplatePosition();
        CDocTemplate* pTemplate = pos ? GetNextDocTemplate(pos) : nullptr;
        return pTemplate ? pTemplate->OpenDocumentFile(strPath) : nullptr;
    }
    // The launcher's own document: it reads nothing, and its path heads the recent files.
    return CWinApp::OpenDocumentFile(strPath);
}

void CZephClientApp::OpenWithDialog(LPCTSTR lpszFilter, LPCTSTR lpszDefExt, bool bAcceptFbd,
                                    bool bAcceptLad) {
    CFileDialog dlg(TRUE, lpszDefExt, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, lpszFilter);
    if (dlg.DoModal() != IDOK)
        return;
    const Editor editor = EditorForExtension(dlg.GetFileExt());
    if ((editor == Editor::Fbd && bAcceptFbd) || (editor == Editor::Lad && bAcceptLad))
        OpenDocumentFile(dlg.GetPathName());
    else
        AfxMessageBox("Can not be identified file format!", MB_ICONEXCLAMATION);
}

void CZephClientApp::OnFileOpen() {
    OpenWithDialog(kBothFilter, "gfb", true, true);
}

void CZephClientApp::OpenLadFileDialog() {
    OpenWithDialog(kLadFilter, "cli", false, true);
}

void CZephClientApp::OpenFbdFileDialog() {
    OpenWithDialog(kFbdFilter, "gfb", true, false);
}

void CZephClientApp::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}

} // namespace launcher
