// Start-up, shutdown and the program-wide commands of QuarnFBD.
#include "fbd/app/shell/LorvoPCApp.h"

#include "fbd/app/AppShell.h"
#include "fbd/app/Globals.h"
#include "fbd/app/HandOver.h"
#include "fbd/app/shell/ChildFrame.h"
#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/app/shell/LorvoPCView.h"
#include "fbd/app/shell/MainFrame.h"
#include "fbd/app/shell/ShellIds.h"

#include "common/app/EditorCommandLine.h"
#include "common/app/PostedText.h"
#include "common/controls/BuiltinGlyphs.h"
#include "common/controls/GlyphCore.h"
#include "common/controls/ProgramMessage.h"
#include "common/dialogs/MessageDialogSink.h"
#include "common/dialogs/QuestionDlg.h"
#include "common/link/RelayProtocol.h"
#include "common/link/SerialLink.h"
#include "fbd/blocks/BlockView.h"

#include "platform/os/Folders.h"
#include "platform/os/Profile.h"
#include "platform/os/Resource.h"
#include "platform/ui/Controls.h"

#include <cstring>
#include <vector>

namespace fbd {

CMultiDocTemplate* g_pDocTemplate = nullptr;
CAboutDlg g_aboutDlg;

BEGIN_MESSAGE_MAP(CLorvoPCApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW_FBD, OnNewFbd)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_CLOSE_ALL, OnCloseAll)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
ON_COMMAND_RANGE(ID_LANGUAGE_ENGLISH, ID_LANGUAGE_SIMPLIFIED, OnLanguage)
ON_UPDATE_COMMAND_UI_RANGE(ID_LANGUAGE_ENGLISH, ID_LANGUAGE_SIMPLIFIED, OnUpdateLanguage)
END_MESSAGE_MAP()

namespace {

constexpr const char kResourceLibrary[] = "VEVuvu.dll";
constexpr const char kSimplifiedLibrary[] = "VEVuvu_Simplified.dll";

void ShowMessageDialog(const CString& strText, const CString& strCaption = CString()) {
    CMessageDlg dlg;
    dlg.m_strText = strText;
    dlg.m_strCaption = strCaption;
    dlg.DoModal();
}

// The message sink of every object given none: the program's message dialog (template 776).
CMessageDialogSink g_messageDialogSink;

} // namespace

CLorvoPCApp::CLorvoPCApp() = default;

CLorvoPCApp::~CLorvoPCApp() = default;

void CLorvoPCApp::InstallProgramSeams() {
    SetDefaultMessageSink(&g_messageDialogSink);
    // A text posted to a main window that went before its turn came is freed all the same.
    posted::InstallDropHook();
}

void CLorvoPCApp::RemoveProgramSeams() {
    if (DefaultMessageSink() == &g_messageDialogSink)
        SetDefaultMessageSink(nullptr);
    posted::RemoveDropHook();
    if (ILinkOwner* pHolder = g_link.GetHolder(); pHolder && dynamic_cast<CRelaySession*>(pHolder))
        g_link.Release(pHolder);
}

BOOL CLorvoPCApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControls();
    // The registry key comes from the program's own strings: the library is not loaded yet.
    CString strKey;
    strKey.LoadString(IDS_BRAND_WORD);
    SetRegistryKey(strKey);
    LoadStdProfileSettings(8);

    CString strHelpPath = m_pszHelpFilePath ? m_pszHelpFilePath : "";
    const int nCut = std::max(strHelpPath.ReverseFind('/'), strHelpPath.ReverseFind('\\'));
    g_strAppDir = nCut < 0 ? CString() : strHelpPath.Left(nCut);

    g_strResourceDll = kResourceLibrary;
    m_hResourceDll = LoadLibrary(g_strAppDir + "\\" + g_strResourceDll);
    AfxSetResourceHandle(m_hResourceDll);
    if (m_hResourceDll == nullptr) {
        // Without the library there is no dialog to show this in but the system's own box.
        CString strText;
        strText.Format(
            "The resource library %s is missing from %s or is damaged.\nPlease reinstall QuarnFBD.",
            kResourceLibrary, (const char*)g_strAppDir);
        AfxMessageBox(strText, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    InstallProgramSeams();

    g_pDocTemplate = new CMultiDocTemplate(IDR_FBDTYPE, RUNTIME_CLASS(CLorvoPCDoc),
                                           RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CLorvoPCView));
    AddDocTemplate(g_pDocTemplate);

    auto* pMainFrame = new CMainFrame;
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        if (pMainFrame->GetSafeHwnd() == nullptr)
            delete pMainFrame;
        return FALSE;
    }
    m_pMainWnd = pMainFrame;

    g_strBrand = LoadBrandText();
    CRelayProtocol::SetFrameBrand(g_strBrand);
    g_link.SetProgram(RelayProgram::Fbd);

    m_pMainWnd->DragAcceptFiles(TRUE);
    EnableShellOpen();
    // The desktop entry and MIME type of ".gfb", rewritten at every start; a failure is not reported.
    RegisterEditorDocumentType(kFbdDocumentType);

    // A project named on the command line (the desktop's open) is taken here and opened once the font file
    // is open: the view reads the relay's built-in characters from it when it is made.
    CCommandLineInfo cmdInfo;
    ParseEditorCommandLine(*this, cmdInfo);

    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();

    g_pFontFile = OpenFontFile(g_strAppDir);
    if (!g_pFontFile) {
        m_msgDlg.m_strText.LoadString(IDS_MISSING_FILES);
        m_msgDlg.DoModal();
        return FALSE;
    }

    // A start with a project that cannot be opened ends once its message has been shown.
    if (!OpenCommandLineProject(
            *this, cmdInfo, CheckProjectPath, [this] { ShowWrongKindMessage(); },
            [](const CString& strText) { ShowMessageDialog(strText); }))
        return FALSE;
    TakeHandOver();
    return TRUE;
}

void CLorvoPCApp::TakeHandOver() {
    const HandOver handOver = ReadHandOverFile();
    switch (handOver.action) {
        case HandOverAction::Open:
            g_pDocTemplate->OpenDocumentFile(handOver.strPath, TRUE);
            return;
        case HandOverAction::New:
            OnNewFbd();
            return;
        case HandOverAction::None:
            break;
    }
    // A path that names no regular file (or no full path) is one the document opening could not open.
    if (!handOver.strPath.IsEmpty())
        ShowMessageDialog(platform::FrameworkString(AFX_IDP_FAILED_TO_OPEN_DOC, handOver.strPath));
}

CSheetClipboard& SharedSheetClipboard() {
    if (auto* pApp = dynamic_cast<CLorvoPCApp*>(AfxGetApp()))
        return pApp->m_sheetClipboard;
    static CSheetClipboard s_clip;
    return s_clip;
}

namespace {
CString& LastProjectFolder() {
    static CString s_strFolder;
    return s_strFolder;
}
} // namespace

CString StartInProjectFolder(const CString& strName) {
    const CString& strFolder = LastProjectFolder();
    return strFolder.IsEmpty() ? strName : strFolder + "/" + strName;
}

void NoteProjectFolder(const CString& strPath) {
    const int slash = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
    if (slash > 0)
        LastProjectFolder() = strPath.Left(slash);
}

int CLorvoPCApp::ExitInstance() {
    if (m_hResourceDll) {
        AfxFreeLibrary(m_hResourceDll);
        m_hResourceDll = nullptr;
        AfxSetResourceHandle(AfxGetInstanceHandle());
    }
    if (g_aboutDlg.GetSafeHwnd())
        g_aboutDlg.DestroyWindow();
    if (g_pFontFile) {
        g_pFontFile->Close();
        delete g_pFontFile;
        g_pFontFile = nullptr;
    }
    RemoveProgramSeams();
    g_pDocTemplate = nullptr;
    // The project folder is this run's: a program started again begins where the file dialog starts by itself.
    LastProjectFolder().Empty();
    return CWinApp::ExitInstance();
}

void CLorvoPCApp::OnNewFbd() {
    g_bModelPreset = 0;
    if (!ModelFilesPresent()) {
        m_msgDlg.m_strText.LoadString(IDS_MISSING_FILES);
        m_msgDlg.DoModal();
        return;
    }
    g_pLastView = GetActiveFbdView();
    g_pDocTemplate->OpenDocumentFile(nullptr, TRUE);
}

void CLorvoPCApp::ShowWrongKindMessage() {
    CString strCaption, strText;
    strCaption.LoadString(IDS_MESSAGE_CAPTION);
    strText.LoadString(IDS_BAD_FILE_KIND);
    ShowMessageDialog(strText, strCaption);
}

void CLorvoPCApp::OnFileOpen() {
    CString strFilter;
    strFilter.LoadString(IDS_OPEN_FILTER);
    // The default extension is the filter's last four characters without the last one: "gfb".
    const CString strExt = strFilter.GetLength() >= 4 ? strFilter.Right(4).Left(3) : CString("gfb");
    // No initial name: the dialog starts by itself in the folder of the file a file dialog answered with last.
    CFileDialog dlg(TRUE, strExt, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, strFilter);
    if (dlg.DoModal() != IDOK)
        return;
    const CString strPath = dlg.GetPathName();
    NoteProjectFolder(strPath);
    OpenProjectPath(strPath);
}

CDocument* CLorvoPCApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    if (lpszFileName == nullptr || *lpszFileName == '\0' || g_pDocTemplate == nullptr)
        return nullptr;
    return OpenProjectPath(lpszFileName);
}

CDocument* CLorvoPCApp::OpenProjectPath(const CString& strPath) {
    // A folder, a pipe or a device is no project: it is named as not found, as on the command line.
    switch (CheckProjectPath(strPath)) {
        case ProjectPathCheck::Ok:
            break;
        case ProjectPathCheck::BadExtension:
            ShowWrongKindMessage();
            return nullptr;
        default:
            ShowMessageDialog(ProjectNotFoundText(strPath));
            return nullptr;
    }
    CDocument* pOpen = nullptr;
    POSITION pos = g_pDocTemplate->GetFirstDocPosition();
    while (pos && !pOpen) {
        CDocument* pDoc = g_pDocTemplate->GetNextDoc(pos);
        if (pDoc->GetPathName() == strPath)
            pOpen = pDoc;
    }
    if (pOpen) {
        POSITION viewPos = pOpen->GetFirstViewPosition();
        if (CView* pView = pOpen->GetNextView(viewPos))
            if (CFrameWnd* pFrame = pView->GetParentFrame())
                pFrame->ActivateFrame();
    } else if ((pOpen = g_pDocTemplate->OpenDocumentFile(strPath, TRUE)) == nullptr) {
        // Pane 0 keeps naming the project on screen: the refused file is not open.
        return nullptr;
    }
    ShowProjectFileName(strPath);
    return pOpen;
}

void CLorvoPCApp::OnCloseAll() {
    std::vector<CLorvoPCDoc*> docs;
    POSITION pos = g_pDocTemplate->GetFirstDocPosition();
    while (pos)
        if (auto* pDoc = dynamic_cast<CLorvoPCDoc*>(g_pDocTemplate->GetNextDoc(pos)))
            docs.push_back(pDoc);
    for (CLorvoPCDoc* pDoc : docs) {
        BYTE bCancel = 0; // a project kept open does not stop the walk
        pDoc->CloseWithPrompt(&bCancel);
    }
}

void CLorvoPCApp::OnAppAbout() {
    if (g_aboutDlg.GetSafeHwnd())
        g_aboutDlg.DestroyWindow();
    if (!g_aboutDlg.Create(CAboutDlg::IDD))
        return;
    g_aboutDlg.UpdateData(FALSE);
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CRect rc;
    g_aboutDlg.GetWindowRect(&rc);
    const int x = (screen.GetDeviceCaps(HORZRES) - rc.Width()) / 2;
    const int y = (screen.GetDeviceCaps(VERTRES) - rc.Height()) / 2;
    g_aboutDlg.MoveWindow(x, y, rc.Width(), rc.Height());
    g_aboutDlg.ShowWindow(SW_SHOW);
}

void CLorvoPCApp::OnLanguage(UINT nID) {
    CQuestionDlg question;
    question.m_strText.LoadString(IDS_LANGUAGE_QUESTION);
    if (question.DoModal() != IDOK)
        return;
    const char* pszLibrary = nID == ID_LANGUAGE_ENGLISH ? kResourceLibrary : kSimplifiedLibrary;
    CString strKey;
    strKey.LoadString(IDS_LANGUAGE_KEY);
    HKEY hKey = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, strKey, 0, KEY_SET_VALUE, &hKey) != ERROR_SUCCESS)
        return;
    RegSetValueEx(hKey, "LanguageName", 0, REG_SZ, reinterpret_cast<const BYTE*>(pszLibrary),
                  (DWORD)std::strlen(pszLibrary) + 1);
    RegCloseKey(hKey);
}

void CLorvoPCApp::OnUpdateLanguage(CCmdUI* pCmdUI) {
    const char* pszLibrary = pCmdUI->m_nID == ID_LANGUAGE_ENGLISH ? kResourceLibrary : kSimplifiedLibrary;
    pCmdUI->SetCheck(g_strResourceDll == pszLibrary ? 1 : 0);
}

} // namespace fbd
