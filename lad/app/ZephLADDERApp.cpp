// Start-up, shutdown and the application commands of QuarnLAD.
#include "lad/app/ZephLADDERApp.h"

#include "lad/app/AppRules.h"
#include "lad/app/ChildFrame.h"
#include "lad/app/MainFrame.h"
#include "lad/app/ShellIds.h"
#include "lad/app/ZephLADDERDoc.h"
#include "lad/view/LadGlobals.h"
#include "lad/view/ZephLADDERView.h"

#include "common/app/EditorCommandLine.h"
#include "common/app/PostedText.h"
#include "common/controls/ModelSelectDlg.h"
#include "common/dialogs/MessageDialogSink.h"
#include "common/link/RelayProtocol.h"
#include "common/link/SerialLink.h"

#include "platform/os/Folders.h"
#include "platform/os/Help.h"
#include "platform/os/Locale.h"
#include "platform/os/Resource.h"
#include "platform/os/ShellRegistration.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <cstdlib>

namespace lad {

BEGIN_MESSAGE_MAP(CZephLADDERApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE8, OnOpenRecentLad)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentLad)
ON_COMMAND(ID_FILE_NEW_FROM_LINK, OnFileNewFromLink)
ON_COMMAND(ID_HELP_FILE, OnHelpFile)
ON_COMMAND(ID_FILE_SAVE, OnFileSaveNothing)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
ON_COMMAND(ID_APP_EXIT, CWinApp::OnAppExit)
END_MESSAGE_MAP()

namespace {

constexpr const char kResourceLibrary[] = "laddll.dll";

// The message sink of every object given none (the model dialog's missing files among them): the program's
// message dialog (template 158).
CMessageDialogSink g_messageDialogSink{158, "System"};

CString LoadText(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

CFrameWnd* ActiveDocumentWindow() {
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    return pMain ? pMain->MDIGetActive() : nullptr;
}

void ShowPane(int nPane, const CString& strValue) {
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->SetStatusPane(nPane, strValue);
}

} // namespace

CZephLADDERApp::CZephLADDERApp() = default;
CZephLADDERApp::~CZephLADDERApp() = default;

void CZephLADDERApp::ShowMessage(UINT nText, UINT nCaption) {
    ShowMessageText(LoadText(nText), nCaption);
}

void CZephLADDERApp::ShowMessageText(const CString& strText, UINT nCaption) {
    m_msgDlg.m_strText = strText;
    m_msgDlg.m_strCaption = nCaption ? LoadText(nCaption) : CString();
    m_msgDlg.DoModal();
}

BOOL CZephLADDERApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControls();
    // A text the link posts to a main window that went before its turn came is freed all the same.
    posted::InstallDropHook();
    SetDefaultMessageSink(&g_messageDialogSink);

    CString strHelpPath = m_pszHelpFilePath ? m_pszHelpFilePath : "";
    const int nCut = std::max(strHelpPath.ReverseFind('/'), strHelpPath.ReverseFind('\\'));
    g_strExeDir = nCut < 0 ? CString() : strHelpPath.Left(nCut);
    m_hResDll = LoadLibrary(g_strExeDir + "\\" + kResourceLibrary);
    if (m_hResDll == nullptr)
        return FALSE;
    AfxSetResourceHandle(m_hResDll);

    const CString strBrandWord = LoadText(IDS_BRAND_WORD);
    g_strBrand = LoadText(IDS_FRAME_BRAND);
    if (g_strBrand.IsEmpty())
        g_strBrand = "D";
    CRelayProtocol::SetFrameBrand(g_strBrand);
    g_link.SetProgram(RelayProgram::Lad);
    // A ladder relay of its own: QUARN_LAD_LINK_MODULE names the link module QuarnLAD's discovery asks when
    // it differs from QuarnFBD's (./start.sh starts a relay emulator in ladder edit mode beside the function
    // block one); read by the link settings when they load.
    if (const char* module = std::getenv("QUARN_LAD_LINK_MODULE"); module && *module)
        setenv("QUARN_LINK_MODULE", module, 1);
    SetRegistryKey(strBrandWord);
    LoadStdProfileSettings(8);

    m_pLadRecentList =
        std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, "LAD File List", "LADFile%d", 8, 30);
    m_pLadRecentList->ReadList();

    m_pDocTemplate = new CMultiDocTemplate(IDR_LADTYPE, RUNTIME_CLASS(CZephLADDERDoc),
                                           RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CZephLADDERView));
    AddDocTemplate(m_pDocTemplate);

    auto* pMainFrame = new CMainFrame;
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        if (pMainFrame->GetSafeHwnd() == nullptr)
            delete pMainFrame;
        return FALSE;
    }
    m_pMainWnd = pMainFrame;
    m_pMainWnd->DragAcceptFiles(TRUE);
    EnableShellOpen();
    // One desktop registration of ".cli", rewritten at every start: its Exec line quotes the program and
    // passes the file as one argument. A failure is not reported.
    RegisterEditorDocumentType(kLadDocumentType);

    // A project named on the command line (the desktop's open, or a user's "QuarnLAD <path>") is taken here
    // and opened once the font file is open: the view reads the relay's built-in characters from it when it
    // is made.
    CCommandLineInfo cmdInfo;
    ParseEditorCommandLine(*this, cmdInfo);

    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();

    g_pFontFile = OpenFontFile(g_strExeDir);
    if (!g_pFontFile) {
        ShowMessage(IDS_MISSING_FILES);
        return FALSE;
    }
    // On a Chinese system the process takes the keyboard as a US English one: the ladder's letter keys
    // (contacts, coils, function blocks) reach the view as typed, not a Chinese input method.
    if (PRIMARYLANGID(GetSystemDefaultLangID()) == LANG_CHINESE)
        ActivateKeyboardLayout(reinterpret_cast<HKL>(ULONG_PTR{0x409}), KLF_SETFORPROCESS);
    // A start with a project that cannot be opened ends once its message has been shown.
    if (!OpenCommandLineProject(
            *this, cmdInfo, CheckLadProjectPath, [this] { ShowMessage(IDS_BAD_FILE_KIND, IDS_MESSAGE_CAPTION); },
            [this](const CString& strText) { ShowMessageText(strText, IDS_MESSAGE_CAPTION); }))
        return FALSE;
    TakeHandOver();
    return TRUE;
}

void CZephLADDERApp::TakeHandOver() {
    const LadHandOver handOver = ReadHandOverFile();
    switch (handOver.action) {
        case HandOverAction::Open:
            // The launcher's project opens with the document opening, whatever its name: the launcher chose
            // this editor by the path's last three letters, so a "plant1cli" without a dot comes here too.
            // Status pane 0 names the file, as the document's own open does, where the shell's and the
            // recent files' opens show the whole path.
            if (OpenProjectDocument(handOver.strPath, false) && m_pCurDoc)
                ShowPane(0, platform::PathFileName(m_pCurDoc->GetPathName()));
            return;
        case HandOverAction::New:
            OnFileNew();
            return;
        case HandOverAction::None:
            break;
    }
    // A path that names no regular file (or no full path) could not be opened.
    if (!handOver.strPath.IsEmpty())
        ShowMessage(IDS_MISSING_FILES);
}

int CZephLADDERApp::ExitInstance() {
    if (m_hResDll) {
        AfxFreeLibrary(m_hResDll);
        m_hResDll = nullptr;
        AfxSetResourceHandle(AfxGetInstanceHandle());
    }
    if (m_pLadRecentList) {
        m_pLadRecentList->WriteList();
        m_pLadRecentList.reset();
    }
    if (g_pFontFile) {
        g_pFontFile->Close();
        delete g_pFontFile;
        g_pFontFile = nullptr;
    }
    m_pDocTemplate = nullptr;
    m_pCurDoc = nullptr;
    m_bDocCreated = 0;
    posted::RemoveDropHook();
    if (DefaultMessageSink() == &g_messageDialogSink)
        SetDefaultMessageSink(nullptr);
    return CWinApp::ExitInstance();
}

void CZephLADDERApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_bNoRecentAdd)
        return;
    if (m_pLadRecentList)
        m_pLadRecentList->Add(lpszPathName);
    CWinApp::AddToRecentFileList(lpszPathName);
}

CDocument* CZephLADDERApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    if (!lpszFileName || !*lpszFileName)
        return nullptr;
    OpenProjectFile(lpszFileName);
    return m_pCurDoc;
}

BOOL CZephLADDERApp::PrepareActiveView(bool bSaveQuestion) {
    CZephLADDERView* pView = GetActiveLadView();
    if (!pView)
        return TRUE;
    pView->HideFindWindows();
    if (pView->m_session.m_bMonitor) {
        if (AfxMessageBox(LoadText(IDS_STOP_MONITOR), MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return FALSE;
        pView->OnMonitor();
    } else if (pView->m_simulator.m_bSimulation) {
        if (AfxMessageBox(LoadText(IDS_STOP_SIMULATION), MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return FALSE;
        pView->OnSimulation();
    }
    return bSaveQuestion ? AskSaveModified(pView) : TRUE;
}

BOOL CZephLADDERApp::AskSaveModified(CZephLADDERView* pView) {
    auto* pDoc = dynamic_cast<CZephLADDERDoc*>(pView->GetDocument());
    if (!pDoc || !pDoc->IsModified())
        return TRUE;
    const int nAnswer = AfxGetMainWnd()->MessageBox(
        LoadText(IDS_SAVE_QUESTION), LoadText(IDS_MESSAGE_CAPTION), MB_YESNOCANCEL | MB_ICONINFORMATION);
    if (nAnswer == IDCANCEL)
        return FALSE;
    // Yes goes on only once the project is written: a cancelled save dialog, a failed program check or a
    // failed write keeps the project open as it is.
    if (nAnswer == IDYES)
        return pDoc->FileSave();
    return TRUE;
}

void CZephLADDERApp::ShowLinkStateAndLayout() {
    if (CMainFrame* pFrame = GetMainFrame()) {
        pFrame->ShowLinkState();
        pFrame->RecalcLayout(TRUE);
    }
}

void CZephLADDERApp::RestoreRunScreen(int bRunScreen) {
    CZephLADDERView* pView = GetActiveLadView();
    if (!pView)
        return;
    g_pCurrentView = pView;
    // The new project shows the run screen whatever its program: the check belongs to the run screen's
    // command, and the bars the old run screen hid stay hidden with it.
    if (bRunScreen)
        pView->ShowRunScreen();
}

void CZephLADDERApp::DestroyOldWindow(CFrameWnd* pOld) {
    if (pOld && pOld->GetSafeHwnd() && pOld != ActiveDocumentWindow())
        pOld->DestroyWindow();
}

void CZephLADDERApp::OnFileNew() {
    if (!LadModelFilesPresent(g_strExeDir)) {
        ShowMessage(IDS_MISSING_FILES);
        return;
    }
    CZephLADDERView* pView = GetActiveLadView();
    auto* pDoc = pView ? dynamic_cast<CZephLADDERDoc*>(pView->GetDocument()) : nullptr;
    // A project exists and its window is active: the document is reused.
    if (m_bDocCreated && pView && pDoc) {
        g_pCurrentView = pView;
        m_nModelIndex = pDoc->m_nModelIndexDoc;
        const int bRunScreen = pView->m_panel.m_bRunScreen;
        const BYTE bCommPoll = pView->m_session.m_bCommPoll;
        if (!PrepareActiveView(true))
            return;
        CModelSelectDlg dlg(nullptr, EditorBuild::Lad, LadModelFiles(g_strExeDir));
        dlg.m_pView = pView;
        dlg.m_nModel = m_nModelIndex;
        if (dlg.DoModal() != IDOK)
            return;
        pView->ResetView();
        pView->m_panel.m_bRunScreen = bRunScreen;
        pView->ScrollToLine(0);
        m_bNoRecentAdd = 1;
        pDoc->SetPathName(LoadText(IDS_NEW_PROJECT_NAME), FALSE);
        pDoc->SetTitle(LoadText(IDS_NEW_PROJECT_NAME));
        m_bNoRecentAdd = 0;
        ShowPane(0, LoadText(IDS_NEW_PROJECT_NAME));
        m_nModelIndex = dlg.m_nModel;
        m_strModelName = dlg.m_strModelName;
        m_nModelOption = dlg.m_nExpansion;
        // The second capacity file chosen is the basic model's.
        pView->SetBasicModel(dlg.m_nTypFile != 0 ? 1 : 0);
        if (bCommPoll) {
            AfxMessageBox(LoadText(IDS_LINK_CLOSED), MB_OK);
            if (g_link.IsOpen())
                g_link.Close();
            // The link state and firmware panes follow the link closed.
            pView->m_session.SetLinked(FALSE);
        }
        pView->SetFocus();
        pView->m_program.m_sysSettings[6] = m_nModelOption;
        pDoc->m_nModelIndexDoc = m_nModelIndex;
        pView->m_editor.m_nModelIndex = m_nModelIndex;
        pView->SetDocModel(m_nModelIndex, pDoc->m_nStationId);
        pDoc->m_nModelCode = LadModelCode(m_nModelIndex) & 0xFF;
        ShowPane(4, m_strModelName);
        pView->Invalidate(TRUE);
        if (pView->m_panel.m_bRunScreen) {
            pView->LayoutPanel(1, 0, 0);
            pView->SetTimer(kTimerPanelBlink, 400, nullptr);
        }
        pDoc->SetModifiedFlag(FALSE);
        ShowLinkStateAndLayout();
        pDoc->m_bUntitled = 1;
        pView->LayoutPanel(1, 0, 0);
        pView->Invalidate(TRUE);
        // The new program, on the new model's grid, is the bottom of the undo ring.
        pView->m_editor.RestartUndoRing();
        return;
    }
    // The first project, or a project whose window is not active: a new document with its window. The old
    // window, when there is one, goes once the new one stands.
    CFrameWnd* pOld = ActiveDocumentWindow();
    CModelSelectDlg dlg(nullptr, EditorBuild::Lad, LadModelFiles(g_strExeDir));
    if (dlg.DoModal() != IDOK)
        return;
    m_nModelIndex = dlg.m_nModel;
    m_strModelName = dlg.m_strModelName;
    m_nModelOption = dlg.m_nExpansion;
    m_pCurDoc = m_pDocTemplate->OpenDocumentFile(nullptr, TRUE);
    if (!m_pCurDoc)
        return;
    if (CZephLADDERView* pNew = GetActiveLadView()) {
        g_pCurrentView = pNew;
        pNew->m_program.m_sysSettings[6] = m_nModelOption;
        // A basic model's grid has 200 lines, a full one 300; the program on that grid is the bottom of the
        // undo ring.
        pNew->SetBasicModel(dlg.m_nTypFile != 0 ? 1 : 0);
        pNew->m_editor.RestartUndoRing();
        pNew->Invalidate(TRUE);
    }
    DestroyOldWindow(pOld);
    if (CFrameWnd* pChild = ActiveDocumentWindow())
        pChild->ActivateFrame(SW_SHOWMAXIMIZED);
}

void CZephLADDERApp::OnFileOpen() {
    CFrameWnd* pOld = ActiveDocumentWindow();
    int bRunScreen = 0;
    if (m_bDocCreated) {
        if (CZephLADDERView* pView = GetActiveLadView()) {
            g_pCurrentView = pView;
            bRunScreen = pView->m_panel.m_bRunScreen;
        }
        if (!PrepareActiveView(true))
            return;
    }
    const CString strFilter = LoadText(IDS_FILE_FILTER);
    CFileDialog dlg(TRUE, LadProjectExtension().Mid(1), nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    strFilter);
    if (dlg.DoModal() != IDOK)
        return;
    const CString strPath = dlg.GetPathName();
    if (CheckLadProjectPath(strPath) == LadPathCheck::BadExtension) {
        ShowMessage(IDS_BAD_FILE_KIND, IDS_MESSAGE_CAPTION);
        return;
    }
    // Opening needs the model files: without them the project could not name its model.
    if (!LadModelFilesPresent(g_strExeDir)) {
        ShowMessage(IDS_MISSING_FILES);
        return;
    }
    m_bNoRecentAdd = 0;
    m_pCurDoc = m_pDocTemplate->OpenDocumentFile(strPath, TRUE);
    if (!m_pCurDoc)
        return;
    ShowPane(0, platform::PathFileName(strPath));
    DestroyOldWindow(pOld);
    RestoreRunScreen(bRunScreen);
    ShowLinkStateAndLayout();
}

BOOL CZephLADDERApp::OpenProjectFile(LPCTSTR lpszPath) {
    return OpenProjectDocument(lpszPath, true);
}

BOOL CZephLADDERApp::OpenProjectDocument(const CString& strPath, bool bCheckKind) {
    CFrameWnd* pOld = ActiveDocumentWindow();
    if (m_bDocCreated) {
        if (CZephLADDERView* pView = GetActiveLadView()) {
            g_pCurrentView = pView;
            pView->HideFindWindows();
            // Cancel ends the open with TRUE and nothing opened.
            if (!AskSaveModified(pView))
                return TRUE;
        }
    }
    if (bCheckKind) {
        CString strTail = strPath.GetLength() >= 4 ? strPath.Right(4) : CString();
        strTail.MakeUpper();
        if (strTail.IsEmpty() || strTail[0] != '.')
            return FALSE;
        if (CheckLadProjectPath(strPath) == LadPathCheck::BadExtension) {
            ShowMessage(IDS_BAD_FILE_KIND, IDS_MESSAGE_CAPTION);
            return FALSE;
        }
    }
    if (!LadModelFilesPresent(g_strExeDir)) {
        ShowMessage(IDS_MISSING_FILES);
        return FALSE;
    }
    m_pCurDoc = m_pDocTemplate->OpenDocumentFile(strPath, TRUE);
    if (!m_pCurDoc)
        return FALSE;
    // The document keeps the full path, however it was named.
    ShowPane(0, m_pCurDoc->GetPathName());
    DestroyOldWindow(pOld);
    return TRUE;
}

BOOL CZephLADDERApp::OnOpenRecentLad(UINT nID) {
    const int nEntry = (int)nID - (int)ID_FILE_MRU_FILE1;
    if (!m_pLadRecentList || nEntry < 0 || nEntry >= m_pLadRecentList->GetSize())
        return TRUE;
    const CString strPath = (*m_pLadRecentList)[nEntry];
    if (strPath.IsEmpty())
        return TRUE;
    int bRunScreen = 0;
    if (m_bDocCreated) {
        if (CZephLADDERView* pView = GetActiveLadView()) {
            g_pCurrentView = pView;
            bRunScreen = pView->m_panel.m_bRunScreen;
        }
        if (!PrepareActiveView(false))
            return TRUE;
    }
    if (!OpenProjectFile(strPath)) {
        m_pLadRecentList->Remove(nEntry);
        return TRUE;
    }
    RestoreRunScreen(bRunScreen);
    ShowLinkStateAndLayout();
    return TRUE;
}

void CZephLADDERApp::OnUpdateRecentLad(CCmdUI* pCmdUI) {
    if (m_pLadRecentList)
        m_pLadRecentList->UpdateMenu(pCmdUI);
}

void CZephLADDERApp::OnFileNewFromLink() {
    // The new project replaces the open one, as File Open does: the open project's monitor or simulation and
    // its save question first, and its window goes once the new one stands (the program has no way to reach,
    // save or close a project window left behind the new one).
    CFrameWnd* pOld = ActiveDocumentWindow();
    int bRunScreen = 0;
    if (m_bDocCreated && pOld) {
        if (CZephLADDERView* pView = GetActiveLadView()) {
            g_pCurrentView = pView;
            bRunScreen = pView->m_panel.m_bRunScreen;
        }
        if (!PrepareActiveView(true))
            return;
    }
    m_pCurDoc = m_pDocTemplate->OpenDocumentFile(nullptr, TRUE);
    if (!m_pCurDoc)
        return;
    DestroyOldWindow(pOld);
    // The screen the old project showed, as after File Open (the frame's editing bars follow it).
    RestoreRunScreen(bRunScreen);
    if (CFrameWnd* pChild = ActiveDocumentWindow())
        pChild->ActivateFrame(SW_SHOWMAXIMIZED);
    ShowPane(4, m_strModelName);
    CZephLADDERView* pView = GetActiveLadView();
    if (!pView)
        return;
    g_pCurrentView = pView;
    m_nModelIndex = 0;
    if (auto* pDoc = dynamic_cast<CZephLADDERDoc*>(pView->GetDocument()))
        m_strModelName = pDoc->ModelName(0);
    pView->m_program.m_sysSettings[6] = 0;
    // The new project links: the link settings dialog and the link test of command 32801.
    pView->OnCommSettings();
}

void CZephLADDERApp::OnHelpFile() {
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->OpenHelpFile();
}

void CZephLADDERApp::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}

} // namespace lad
