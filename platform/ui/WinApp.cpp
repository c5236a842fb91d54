// CWinApp: registration as the process's application and window-thread object, the message loop with idle
// command-UI updates, templates and documents, profile and recent files, command line and shell registration,
// printer defaults, and the standard commands (File New, Open, recent files, print set-up, exit).
#include "platform/ui/WinApp.h"

#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/Surface.h"
#include "platform/os/Folders.h"
#include "platform/os/MemoryMap.h"
#include "platform/os/Resource.h"
#include "platform/os/ShellRegistration.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Document.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/View.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
CWinApp* g_app = nullptr;
std::function<void(CRecentFileList&, CCmdUI*)>& RecentHook() {
    static std::function<void(CRecentFileList&, CCmdUI*)>* h =
        new std::function<void(CRecentFileList&, CCmdUI*)>;
    return *h;
}
} // namespace

namespace platform {
void SetRecentFileMenuHook(std::function<void(CRecentFileList&, CCmdUI*)> hook) {
    RecentHook() = std::move(hook);
}
} // namespace platform

// With a hook installed the hook alone fills or enables the item; otherwise the placeholder is
// enabled only when the list has at least one slot and its first name is non-empty.
void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    if (RecentHook()) {
        RecentHook()(*this, pCmdUI);
        return;
    }
    pCmdUI->Enable(GetSize() > 0 && !m_arrNames[0].IsEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// CCommandLineInfo

CCommandLineInfo::CCommandLineInfo() : m_nShellCommand(FileNew) {}

// Flags are compared without regard to case, and an unknown flag is ignored. Among plain words
// only the first becomes m_strFileName. A plain word turns FileNew into FileOpen but leaves a
// command already set by a flag: "-p a.gfb" gives FilePrint with "a.gfb", while "a.gfb -p" gives
// FileOpen and then FilePrint.
void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
    if (bFlag) {
        if (strcasecmp(pszParam, "dde") == 0) {
            // The desktop entry's "/dde <file>" stands in for the shell's DDE open.
            m_nShellCommand = FileDDE;
        } else if (strcasecmp(pszParam, "p") == 0) {
            m_nShellCommand = FilePrint;
        } else if (strcasecmp(pszParam, "Embedding") == 0) {
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
        } else if (strcasecmp(pszParam, "Automation") == 0) {
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
        } else if (strcasecmp(pszParam, "Unregister") == 0 || strcasecmp(pszParam, "Unregserver") == 0) {
            m_nShellCommand = AppUnregister;
        }
        return;
    }
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    if (m_nShellCommand == FileNew)
        m_nShellCommand = FileOpen;
}

// ---------------------------------------------------------------------------------------------------------------
// CWinApp

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    // The newer object takes over g_app; the older one's destructor then leaves g_app alone
    // because it no longer points at it.
    if (g_app && g_app != this)
        std::fprintf(stderr, "quarn ui: a second CWinApp replaces the first\n");
    g_app = this;
    if (lpszAppName) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName;
    }
    // A write beyond the file-size limit of the process fails with EFBIG and the program says so; the
    // signal's default would end the program on the spot and lose every unsaved project.
    std::signal(SIGXFSZ, SIG_IGN);
    // The constructing thread is recorded as the window thread, with this object as its thread
    // object and its ID in m_nThreadID.
    platform::SetWindowThread();
    platform::SetCurrentThreadObject(this);
    m_nThreadID = GetCurrentThreadId();
    m_bAutoDelete = FALSE;
    // The program's names: "<folder>/<program>" gives m_pszExeName and the help file path.
    CString path = platform::GetProgramPath();
    // The name is the text after the last '/': "/opt/app/bin/editor" gives "editor" and the help
    // path "<program folder>/editor.HLP"; a path without '/' is used whole.
    int slash = path.ReverseFind('/');
    m_strExeName = slash >= 0 ? path.Mid(slash + 1) : path;
    m_pszExeName = m_strExeName;
    m_strHelpPath = platform::GetProgramFolder() + "/" + m_strExeName + ".HLP";
    m_pszHelpFilePath = m_strHelpPath;
    m_hInstance = AfxGetInstanceHandle();
    if (!m_pszAppName) {
        // Without a name of its own the application's title is string AFX_IDS_APP_TITLE of the program's own
        // resources, else the program's file name.
        char szTitle[256] = {};
        // A non-positive length means the string was not found, so the program's file name becomes
        // the title.
        if (::LoadString(m_hInstance, AFX_IDS_APP_TITLE, szTitle, (int)sizeof szTitle) > 0)
            m_strAppName = szTitle;
        else
            m_strAppName = m_strExeName;
        m_pszAppName = m_strAppName;
    }
    // The profile name is fixed here from the title, so a later change of m_pszAppName does not
    // reach the store that SetRegistryKey builds.
    m_strProfileName = m_pszAppName;
    m_pszProfileName = m_strProfileName;
    platform::SetDefaultMessageBoxCaption(m_pszAppName);
}

// The application owns every template passed to AddDocTemplate, the recent-file list and both
// printer handles. The process-wide profile is cleared only while it still points at this object's
// store, which m_profile frees next. g_app and the caption are reset only if no newer application
// has taken over.
CWinApp::~CWinApp() {
    for (CDocTemplate* t : m_templates)
        delete t;
    m_templates.clear();
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (m_profile && platform::GetAppProfile() == m_profile.get())
        platform::SetAppProfile(nullptr);
    if (m_hDevMode)
        GlobalFree(m_hDevMode);
    if (m_hDevNames)
        GlobalFree(m_hDevNames);
    if (g_app == this) {
        g_app = nullptr;
        platform::SetDefaultMessageBoxCaption(CString());
    }
    if (AfxGetThread() == this)
        platform::SetCurrentThreadObject(nullptr);
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}
BOOL CWinApp::InitInstance() {
    return TRUE;
}

// The recent-file list is written once more; the exit code is the wParam of m_msgCur as the
// message loop left it.
int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    return (int)m_msgCur.wParam;
}

int CWinApp::Run() {
    // Without a main window nothing could ever end the loop, so a quit with code 0 is queued and
    // Run returns at once.
    if (!m_pMainWnd)
        PostQuitMessage(0); // nothing to run for
    return CWinThread::Run();
}

// At count 0 the command UI of the visible main window and of its descendants is updated. At count
// 1 spare pixel storage is released. Only count 0 returns TRUE, so one idle spell runs 0 and then
// 1 and stops until the next message.
BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        // Control bars take their command UI from the routing at idle time.
        if (m_pMainWnd && m_pMainWnd->GetSafeHwnd() && ::IsWindowVisible(m_pMainWnd->m_hWnd)) {
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    } else if (lCount == 1) {
        // Nothing is drawing: the pixel buffer kept for the next repaint goes back to the system.
        platform::ReleaseSparePixelStorage();
    }
    return lCount < 1;
}

// A null template is ignored. The template's resources are loaded before it is stored, and the
// order of adding matters: the first template serves File New and is the fallback of
// OpenDocumentFile.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (pTemplate) {
        pTemplate->LoadTemplate();
        m_templates.push_back(pTemplate);
    }
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    // A POSITION here is the 1-based index of the next template, so null can mean the end.
    return m_templates.empty() ? nullptr : (POSITION)(ULONG_PTR)1;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    // With three templates, pos 1 returns [0] and leaves 2, and pos 3 returns [2] and leaves null.
    // A null pos makes i wrap around, but the !pos test below catches it.
    size_t i = (size_t)(ULONG_PTR)pos - 1;
    if (!pos || i >= m_templates.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = i + 1 < m_templates.size() ? (POSITION)(ULONG_PTR)(i + 2) : nullptr;
    return m_templates[i];
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    if (m_templates.empty() || !lpszFileName)
        return nullptr;
    // The template whose extension matches, else the first; a document already open is activated.
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    // Only a strictly higher confidence replaces the current choice, so on a tie the earlier
    // template wins. An already-open match ends the search at once.
    for (CDocTemplate* t : m_templates) {
        CDocument* match = nullptr;
        CDocTemplate::Confidence c = t->MatchDocType(lpszFileName, match);
        if (c > bestMatch) {
            bestMatch = c;
            best = t;
            open = match;
        }
        if (c == CDocTemplate::yesAlreadyOpen)
            break;
    }
    // An open document is not read again: the frame of its first view is activated and the
    // existing document is returned.
    if (bestMatch == CDocTemplate::yesAlreadyOpen && open) {
        POSITION pos = open->GetFirstViewPosition();
        if (CView* pView = open->GetNextView(pos)) {
            if (CFrameWnd* pFrame = pView->GetParentFrame())
                pFrame->ActivateFrame();
        }
        return open;
    }
    // When no template reports more than noAttempt, the first template tries the file anyway.
    if (!best)
        best = m_templates.front();
    return best->OpenDocumentFile(lpszFileName);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    // A null or empty path is ignored, and so is every call when LoadStdProfileSettings made no
    // list. Each addition is written at once.
    if (m_pRecentFileList && lpszPathName && *lpszPathName) {
        m_pRecentFileList->Add(lpszPathName);
        m_pRecentFileList->WriteList();
    }
}

BOOL CWinApp::SaveAllModified() {
    // The first template that returns FALSE stops the walk, so later templates are not asked to
    // save.
    for (CDocTemplate* t : m_templates)
        if (!t->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    for (CDocTemplate* t : m_templates)
        t->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount() {
    int n = 0;
    for (CDocTemplate* t : m_templates) {
        // The count walks every template's own document list; nothing is cached.
        POSITION pos = t->GetFirstDocPosition();
        while (pos) {
            t->GetNextDoc(pos);
            ++n;
        }
    }
    return n;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    CString filter;
    CString ext;
    // A template counts only when it has both a filter name and an extension. The first extension
    // found becomes the default.
    auto addTemplate = [&](CDocTemplate* t) {
        CString name, e;
        if (t->GetDocString(name, CDocTemplate::filterName) && t->GetDocString(e, CDocTemplate::filterExt)) {
            filter += name + "|*" + e + "|";
            if (ext.IsEmpty())
                ext = e;
        }
    };
    if (pTemplate)
        addTemplate(pTemplate);
    else
        for (CDocTemplate* t : m_templates)
            addTemplate(t);
    // An example: name "Projects (*.gfb)" with ext ".gfb" gives "Projects (*.gfb)|*.gfb|All Files
    // (*.*)|*.*||" and default extension "gfb". A lone "." or an extension without a dot is kept
    // as it is.
    filter += "All Files (*.*)|*.*||";
    CString defExt = ext.GetLength() > 1 && ext[0] == '.' ? ext.Mid(1) : ext;
    // An open dialog also demands an existing file; a save dialog asks before overwriting.
    CFileDialog dlg(bOpenFileDialog, defExt.IsEmpty() ? nullptr : (LPCTSTR)defExt, fileName,
                    lFlags | (bOpenFileDialog ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT), filter, m_pMainWnd);
    if (nIDSTitle) {
        CString title;
        if (title.LoadString(nIDSTitle))
            dlg.m_strTitle = title;
    }
    // On cancel fileName keeps the value the caller passed in.
    if (dlg.DoModal() != IDOK)
        return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------------
// Profile

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    // A null key counts as empty. The new store replaces any earlier one held in m_profile and
    // becomes the process-wide profile.
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_pszRegistryKey = m_strRegistryKey;
    m_profile =
        platform::ProfileStore::ForRegistryKey(m_strRegistryKey, m_pszProfileName ? m_pszProfileName : "");
    platform::SetAppProfile(m_profile.get());
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    // Any earlier list is dropped. With nMaxMRU 0 there is no list, so the recent-file commands
    // stay disabled and AddToRecentFileList does nothing.
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU) {
        m_pRecentFileList =
            new CRecentFileList(ID_FILE_MRU_FILE1, "Recent File List", "File%d", (int)nMaxMRU);
        m_pRecentFileList->ReadList();
    }
    // Before SetRegistryKey there is no store, so this reads the default 0.
    m_nNumPreviewPages = GetProfileInt("Settings", "PreviewPages", 0);
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    // Without a store every read returns its default and every write returns FALSE.
    return m_profile ? m_profile->GetInt(lpszSection, lpszEntry, nDefault) : (UINT)nDefault;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    return m_profile ? m_profile->WriteInt(lpszSection, lpszEntry, nValue) : FALSE;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    if (!m_profile)
        return lpszDefault ? CString(lpszDefault) : CString();
    return m_profile->GetString(lpszSection, lpszEntry, lpszDefault);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    return m_profile ? m_profile->WriteString(lpszSection, lpszEntry, lpszValue) : FALSE;
}

// ---------------------------------------------------------------------------------------------------------------
// Shell

void CWinApp::SetCommandLineArguments(const std::vector<CString>& args) {
    m_args = args;
    m_strCmdLine.Empty();
    // The arguments are joined with single spaces and no quoting. m_args keeps them apart, and
    // ParseCommandLine reads only m_args.
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            m_strCmdLine += " ";
        m_strCmdLine += args[i];
    }
    // m_lpCmdLine is taken from m_strCmdLine after the join, so it is set again on every call.
    m_lpCmdLine = const_cast<LPTSTR>((LPCTSTR)m_strCmdLine);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    for (size_t i = 0; i < m_args.size(); ++i) {
        const char* p = m_args[i];
        // "-x" is a switch; "/x" only when it is a bare word ("/dde"): "/home/a.gfb" is an absolute path.
        BOOL flag = p[0] == '-' && p[1];
        if (p[0] == '/' && p[1]) {
            flag = TRUE;
            for (const char* q = p + 1; *q; ++q)
                if (*q == '/' || *q == '.' || *q == '\\')
                    flag = FALSE;
        }
        rCmdInfo.ParseParam(flag ? p + 1 : p, flag, i + 1 == m_args.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
        case CCommandLineInfo::FileNew:
            // ID_FILE_NEW first goes through the application's command routing so that a handler
            // in the map runs. OnFileNew is used only when nothing handled it.
            if (!AfxGetApp()->OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr))
                OnFileNew();
            // Success means a window or document now exists. With no templates there was nothing
            // to create, which also counts as success.
            return m_pMainWnd != nullptr || GetOpenDocumentCount() > 0 || m_templates.empty();
        case CCommandLineInfo::FileOpen:
            return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
        case CCommandLineInfo::FilePrint:
        case CCommandLineInfo::FilePrintTo:
        case CCommandLineInfo::FileDDE:
        case CCommandLineInfo::FileNothing:
        case CCommandLineInfo::AppUnregister:
        default:
            // These commands need no action here and report success.
            return TRUE;
    }
}

void CWinApp::EnableShellOpen() {}

void CWinApp::RegisterShellFileTypes(BOOL bCompat) {
    CString program = platform::GetProgramPath();
    for (CDocTemplate* t : m_templates) {
        CString ext, typeId, typeName;
        // Templates without an extension are skipped.
        if (!t->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty())
            continue;
        t->GetDocString(typeId, CDocTemplate::regFileTypeId);
        t->GetDocString(typeName, CDocTemplate::regFileTypeName);
        // An example: exe "Editor" with ext ".GFB" gives "application/x-editor-gfb" after
        // lowering. The display name is regFileTypeName, else regFileTypeId.
        CString mime = "application/x-" + CString(m_pszExeName ? m_pszExeName : "quarn") + "-" + ext.Mid(1);
        mime.MakeLower();
        platform::RegisterDocumentType(ext, mime, typeName.IsEmpty() ? (LPCTSTR)typeId : (LPCTSTR)typeName,
                                       program);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Resources

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    return ::LoadCursor(AfxFindResourceHandle(nIDResource, RT_GROUP_CURSOR), MAKEINTRESOURCE(nIDResource));
}
HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const {
    // Only integer resource IDs are looked up; a string name yields null.
    if (IS_INTRESOURCE(lpszResourceName))
        return LoadCursor((UINT)(ULONG_PTR)lpszResourceName);
    return nullptr;
}
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const {
    return ::LoadCursor(nullptr, lpszCursorName);
}
HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const {
    return ::LoadIcon(nullptr, lpszIconName);
}

// ---------------------------------------------------------------------------------------------------------------
// Printing

void CWinApp::UpdatePrinterFromHandles() {
    // Settings a program wrote into the locked DEVMODE are merged over the current settings and
    // stored back.
    if (!m_hDevMode)
        return;
    if (auto* dm = (DEVMODE*)GlobalLock(m_hDevMode)) {
        platform::SetPrinterSettings(platform::ApplyDevMode(platform::GetPrinterSettings(), dm));
        GlobalUnlock(m_hDevMode);
    }
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg) {
    if (!pPrintDlg || !platform::IsPrintingEnabled())
        return FALSE;
    // Changes a program made through the locked DEVMODE last time become the settings first.
    UpdatePrinterFromHandles();
    // After the merge the settings are written out to the DEVMODE, so the handle and the settings
    // agree.
    platform::PrinterSettings s = platform::GetPrinterSettings();
    if (!m_hDevMode)
        m_hDevMode = GlobalAlloc(0x0042, sizeof(DEVMODE));
    if (auto* dm = (DEVMODE*)GlobalLock(m_hDevMode)) {
        platform::FillDevMode(s, dm);
        GlobalUnlock(m_hDevMode);
    }
    // DEVNAMES is built once: a header followed by three NUL-terminated strings, each located by
    // its offset from the start of the block. With a 5-character driver and a 7-character device
    // the driver starts at sizeof(DEVNAMES), the device 6 bytes later and "FILE:" 8 bytes after
    // that; the 3 extra bytes are the NULs.
    if (!m_hDevNames) {
        const char* driver = platform::kPdfPrinterDriver;
        const char* device = platform::kPdfPrinterDevice;
        const char* output = "FILE:";
        size_t size = sizeof(DEVNAMES) + std::strlen(driver) + std::strlen(device) + std::strlen(output) + 3;
        m_hDevNames = GlobalAlloc(0x0042, size);
        if (auto* dn = (DEVNAMES*)GlobalLock(m_hDevNames)) {
            char* base = (char*)dn;
            size_t off = sizeof(DEVNAMES);
            dn->wDriverOffset = (WORD)off;
            std::strcpy(base + off, driver);
            off += std::strlen(driver) + 1;
            dn->wDeviceOffset = (WORD)off;
            std::strcpy(base + off, device);
            off += std::strlen(device) + 1;
            dn->wOutputOffset = (WORD)off;
            std::strcpy(base + off, output);
            dn->wDefault = DN_DEFAULTPRN;
            GlobalUnlock(m_hDevNames);
        }
    }
    // The handles stay owned by the application, which frees them in its destructor.
    pPrintDlg->hDevMode = m_hDevMode;
    pPrintDlg->hDevNames = m_hDevNames;
    return TRUE;
}

int CWinApp::DoPrintDialog(CPrintDialog* pPD) {
    if (!pPD)
        return IDCANCEL;
    // The result is not checked: with printing switched off the dialog gets no handles from here.
    GetPrinterDeviceDefaults(&pPD->m_pd);
    int r = (int)pPD->DoModal();
    return r;
}

// ---------------------------------------------------------------------------------------------------------------
// Standard commands

void CWinApp::OnFileNew() {
    // Only the first template is used; with no templates nothing happens.
    if (m_templates.empty())
        return;
    // With several templates MFC asks which one; the programs have one.
    m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    CString name;
    // Cancelling the dialog opens nothing.
    if (!DoPromptFileName(name, 0, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    OpenDocumentFile(name);
}

void CWinApp::OnFilePrintSetup() {
    CPrintDialog pd(TRUE);
    DoPrintDialog(&pd);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    if (!m_pRecentFileList)
        return FALSE;
    // An example: ID_FILE_MRU_FILE1 + 2 is index 2. An out-of-range or empty slot returns FALSE,
    // which reports the command as not handled.
    int nIndex = (int)(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[nIndex].IsEmpty())
        return FALSE;
    CString path = (*m_pRecentFileList)[nIndex];
    // A file that fails to open is removed from the list and the list is written. The command
    // still counts as handled.
    if (OpenDocumentFile(path) == nullptr) {
        m_pRecentFileList->Remove(nIndex);
        m_pRecentFileList->WriteList();
    }
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void CWinApp::OnAppExit() {
    // Exit takes the same WM_CLOSE path as closing the main window; without one it does nothing.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnHelp() {}

// ---------------------------------------------------------------------------------------------------------------

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    // The window comes from the global application object, so the result is the same on whichever
    // thread asks.
    CWinApp* app = g_app;
    return app ? app->m_pMainWnd : nullptr;
}

LPCTSTR AfxGetAppName() {
    return g_app ? g_app->m_pszAppName : "";
}
void AfxEnableControlContainer() {}
BOOL AfxOleInit() {
    return TRUE;
}
BOOL AfxInitRichEdit() {
    return TRUE;
}
BOOL AfxInitRichEdit2() {
    return TRUE;
}
void AfxInitCommonControls() {}

BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, char chSep) {
    rString.Empty();
    if (!lpszFullString)
        return FALSE;
    const char* p = lpszFullString;
    // Each turn skips past one separator. For "a\nb\nc", index 1 yields "b"; index 5 runs out of
    // separators and returns FALSE with rString empty.
    while (iSubString--) {
        p = std::strchr(p, chSep);
        if (!p)
            return FALSE;
        ++p;
    }
    const char* end = std::strchr(p, chSep);
    // The last field has no separator after it and runs to the end of the string.
    rString = end ? CString(p, (int)(end - p)) : CString(p);
    return TRUE;
}

namespace {

// The start-up report: with QUARN_START_REPORT naming a file, a program whose start-up succeeded handles
// every message the start left (the main window's and its children's paints), writes the monotonic clock and
// its main thread's CPU time at that moment and, on a second line, the main window's title as the user sees
// it (UTF-8) to the file ("<seconds> <seconds>\n<title>\n"), and ends instead of waiting for the user. The
// start-up benchmark times starts by it; the tests of a start with a project path read what it opened. False,
// doing nothing, without the variable.
bool ReportStartAndEnd(CWinApp& app) {
    const char* path = std::getenv("QUARN_START_REPORT");
    if (!path || !*path)
        return false;
    // Pending messages are handled before the clocks are read, so the times include the first
    // paints.
    platform::PumpUntilIdle();
    timespec now{}, cpu{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    CString title;
    if (app.m_pMainWnd && app.m_pMainWnd->GetSafeHwnd())
        app.m_pMainWnd->GetWindowText(title);
    // A file that cannot be opened is skipped, but the program still ends as if the report had
    // been written.
    if (FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%.6f %.6f\n%s\n", (double)now.tv_sec + (double)now.tv_nsec * 1e-9,
                     (double)cpu.tv_sec + (double)cpu.tv_nsec * 1e-9, platform::ToUtf8(title).c_str());
        std::fclose(f);
    }
    return true;
}

} // namespace

int platform::RunApplication(int argc, char** argv) {
    // The application object must already exist, since the program's own CWinApp is made before
    // this runs.
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "quarn ui: no application object\n");
        return 1;
    }
    // The system hands the arguments over in its own text (UTF-8); the program's text is GB18030, which every
    // path is turned back from right before a file call.
    std::vector<CString> args;
    // argv[0], the program name, is skipped.
    for (int i = 1; i < argc; ++i)
        args.push_back(platform::PathFromNative(argv[i]));
    app->SetCommandLineArguments(args);
    int code;
    // The report runs only after both start steps succeed. A failed start or a written report
    // destroys the main window and takes the code from ExitInstance without entering Run.
    if (!app->InitApplication() || !app->InitInstance() || ReportStartAndEnd(*app)) {
        if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
            app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
    } else {
        code = app->Run();
    }
    return code;
}
