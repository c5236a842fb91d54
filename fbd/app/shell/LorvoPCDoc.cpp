// The FBD project document: New, Open, Save, Save As and Close.
#include "fbd/app/shell/LorvoPCDoc.h"

#include "fbd/app/AppShell.h"
#include "fbd/app/Globals.h"
#include "fbd/app/shell/LorvoPCApp.h"
#include "fbd/app/shell/LorvoPCView.h"
#include "fbd/app/shell/MainFrame.h"
#include "fbd/app/shell/ShellIds.h"

#include "common/controls/ModelSelectDlg.h"
#include "common/dialogs/QuestionDlg.h"

#include "platform/os/Folders.h"

namespace fbd {

IMPLEMENT_DYNCREATE(CLorvoPCDoc, CDocument)

BEGIN_MESSAGE_MAP(CLorvoPCDoc, CDocument)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSave)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
END_MESSAGE_MAP()

void ShowProjectFileName(const CString& strPath) {
    if (CMainFrame* pFrame = GetMainFrame(); pFrame && pFrame->m_wndStatusBar.GetSafeHwnd())
        pFrame->m_wndStatusBar.SetPaneText(0, platform::PathFileName(strPath));
}

CLorvoPCDoc::CLorvoPCDoc() {
    ReadModelFiles();
}

CLorvoPCDoc::~CLorvoPCDoc() = default;

CLorvoPCView* CLorvoPCDoc::FirstView() const {
    POSITION pos = GetFirstViewPosition();
    return pos ? dynamic_cast<CLorvoPCView*>(GetNextView(pos)) : nullptr;
}

void CLorvoPCDoc::ShowMessage(UINT nTextId) {
    m_dlgMessage.m_strText.LoadString(nTextId);
    m_dlgMessage.DoModal();
}

void CLorvoPCDoc::OnModelNameChanged() {
    if (CMainFrame* pFrame = GetMainFrame(); pFrame && m_pModel)
        pFrame->SetStatusPane(4, m_pModel->m_strName);
}

// ---------------------------------------------------------------------------------------------------------------
// The file

void CLorvoPCDoc::Serialize(CArchive& ar) {
    CLorvoPCView* pView = FirstView();
    if (pView == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    if (ar.IsStoring()) {
        m_lostGlyphs = SaveProject(ar, pView->m_program);
        return;
    }
    m_bRead = true;
    const ProjectReadStatus status = ReadProject(ar, pView->m_program);
    switch (status) {
        case ProjectReadStatus::Ok:
            return;
        case ProjectReadStatus::TypeError:
            // A model this build does not know: the system message box, as every refused open of this kind.
            AfxMessageBox(ProjectReadMessage(status), MB_OK);
            break;
        case ProjectReadStatus::ModelFilesMissing:
            break; // the missing files have been reported
        case ProjectReadStatus::Damaged:
            ShowProgramMessage(ProjectReadMessage(status));
            break;
    }
    // The framework fails the open without a message of its own; the document is discarded.
    AfxThrowUserException();
}

BOOL CLorvoPCDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    m_bRead = false;
    if (!CDocument::OnOpenDocument(lpszPathName))
        return FALSE;
    if (!m_bRead) {
        // An empty file holds no project.
        ShowProgramMessage(ProjectReadMessage(ProjectReadStatus::Damaged));
        return FALSE;
    }
    m_nModelCode = CLorvoPCView::ModelCode((unsigned)m_nModelIndex);
    if (CLorvoPCView* pView = FirstView()) {
        // The loaded diagram is the first entry of the undo history.
        pView->m_editor.m_pDoc = this;
        pView->m_editor.ResetUndoHistory();
        if (pView->GetSafeHwnd())
            pView->Invalidate(TRUE);
    }
    m_bUntitled = 0;
    m_bReadFromModule = 0;
    ShowProjectFileName(lpszPathName);
    OnModelNameChanged();
    return TRUE;
}

BOOL CLorvoPCDoc::OnSaveDocument(LPCTSTR lpszPathName) {
    m_lostGlyphs.clear();
    // A diagram that holds a block no project file can carry is not saved at all: the file is not even
    // opened, so the project on disk stays whole, and the user hears why.
    if (CLorvoPCView* pView = FirstView()) {
        const int nBad = FirstUnwritableBlock(pView->m_program);
        if (nBad >= 0) {
            ShowProgramMessage(UnwritableBlockMessage(pView->m_program, nBad));
            return FALSE;
        }
    }
    if (!CDocument::OnSaveDocument(lpszPathName))
        return FALSE;
    // The file keeps 40 user glyphs: the user hears of any others that held dots.
    if (!m_lostGlyphs.empty())
        ShowProgramMessage(UnstorableGlyphsMessage(m_lostGlyphs));
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------------
// New

BOOL CLorvoPCDoc::OnNewDocument() {
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->m_bShowToolBar133 = 1;
    CLorvoPCView* pLast = g_pLastView;
    const bool bSimulating = pLast && pLast->m_simulator.m_bSimulation;
    const bool bMonitoring = pLast && pLast->m_session.m_bMonitoring;

    if (g_bModelPreset == 1) {
        // The link code made this document for the model it found on the relay.
        if (!CDocument::OnNewDocument())
            return FALSE;
        g_pLastView = FirstView();
        g_bModelPreset = 0;
        NewProjectPreset();
        OnModelNameChanged();
        return TRUE;
    }

    if (bMonitoring) {
        pLast->KillTimer(kTimerLinkPoll);
        pLast->KillTimer(kTimerMonitorRedraw);
        pLast->KillTimer(kTimerMonitorRedraw2);
    }
    if (bSimulating) {
        pLast->KillTimer(kTimerSimScan);
        pLast->KillTimer(kTimerSimTimers);
    }
    CModelSelectDlg dlg(nullptr, EditorBuild::Fbd,
                        FbdModelFiles(g_strAppDir, ModelListFileName(g_strResourceDll)));
    dlg.m_pView = pLast;
    const INT_PTR nResult = dlg.DoModal();
    // The view gets its timers back: after OK every one stopped for the question, after Cancel those the
    // model dialog's own Cancel restarts (the link poll and the simulation's two).
    if (g_pLastView == pLast && pLast && pLast->GetSafeHwnd()) {
        if (bMonitoring) {
            pLast->SetTimer(kTimerLinkPoll, 400);
            if (nResult == IDOK) {
                pLast->SetTimer(kTimerMonitorRedraw, 800);
                pLast->SetTimer(kTimerMonitorRedraw2, 2000);
            }
        }
        if (bSimulating) {
            pLast->SetTimer(kTimerSimScan, 400);
            pLast->SetTimer(kTimerSimTimers, 400);
        }
    }
    if (nResult != IDOK)
        return FALSE;
    if (!CDocument::OnNewDocument())
        return FALSE;
    if (!NewProjectFromChoice(dlg.m_pModels.get(), dlg.m_nRecords, dlg.m_nModel, dlg.m_nTypFile))
        return FALSE;
    OnModelNameChanged();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------------
// Save, Save As, Close

BOOL CLorvoPCDoc::SaveToPath(LPCTSTR lpszPathName, BOOL bUnused) {
    // Close asks to save before it ends a simulation or monitoring: the file gets the project's values, not
    // the run's.
    struct StoredInPlace {
        CLorvoPCView* pView;
        explicit StoredInPlace(CLorvoPCView* p) : pView(p) {
            if (pView)
                pView->StoredValuesInPlace(true);
        }
        ~StoredInPlace() {
            if (pView)
                pView->StoredValuesInPlace(false);
        }
    } inPlace(FirstView());
    if (!OnSaveDocument(lpszPathName))
        return FALSE;
    // Only a file that was written goes on the recent-file list: after a refused save it would offer a file
    // that is not there.
    AfxGetApp()->AddToRecentFileList(lpszPathName);
    return TRUE;
}

BOOL CLorvoPCDoc::AskSavePath(CString& strPath) {
    CString strFilter;
    strFilter.LoadString(IDS_SAVE_FILTER);
    const CString strStart = StartInProjectFolder(GetTitle());
    CFileDialog dlg(FALSE, "gfb", strStart, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, strFilter, nullptr);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strPath = dlg.GetPathName();
    NoteProjectFolder(strPath);
    return TRUE;
}

BOOL CLorvoPCDoc::SaveProjectFile() {
    // After Online > Read the diagram is the relay's program, without the comments and layout of the file the
    // project came from: Save asks for a name as Save As does, so that file is not replaced unasked.
    if (m_bReadFromModule)
        return SaveProjectFileAs();
    CLorvoPCView* pView = FirstView();
    if (pView && pView->m_panel.m_bKeyPad)
        pView->m_editor.DropInvalidLinks();
    if (m_bUntitled == 0)
        return SaveToPath(GetPathName());
    CString strPath;
    if (!AskSavePath(strPath))
        return FALSE;
    if (!SaveToPath(strPath))
        return FALSE;
    SetPathName(strPath, TRUE);
    ShowProjectFileName(strPath);
    m_bUntitled = 0;
    return TRUE;
}

BOOL CLorvoPCDoc::SaveProjectFileAs() {
    CString strPath;
    if (!AskSavePath(strPath))
        return FALSE;
    CLorvoPCView* pView = FirstView();
    if (pView && pView->m_panel.m_bKeyPad)
        pView->m_editor.DropInvalidLinks();
    if (!SaveToPath(strPath))
        return FALSE;
    m_bUntitled = 0;
    m_bReadFromModule = 0;
    SetPathName(strPath, TRUE);
    ShowProjectFileName(strPath);
    return TRUE;
}

void CLorvoPCDoc::OnFileSave() {
    SaveProjectFile();
}

void CLorvoPCDoc::OnFileSaveAs() {
    SaveProjectFileAs();
}

void CLorvoPCDoc::OnUpdateFileSave(CCmdUI* pCmdUI) {
    CLorvoPCView* pView = GetActiveFbdView();
    pCmdUI->Enable(pView == nullptr ||
                   SaveCommandEnabled(pView->m_simulator.m_bSimulation, pView->m_session.m_bMonitoring));
}

BOOL CLorvoPCDoc::AskToSave() {
    if (!IsModified())
        return TRUE;
    CYesNoCancelDlg dlg;
    dlg.m_strText.LoadString(IDS_SAVE_MODIFIED);
    dlg.DoModal();
    return CloseAfterSavePrompt(
        dlg.m_nChoice, [this] { return (m_bUntitled ? SaveProjectFileAs() : SaveProjectFile()) != FALSE; });
}

void CLorvoPCDoc::OnFileClose() {
    if (!AskToSave())
        return;
    OnCloseDocument();
}

void CLorvoPCDoc::CloseWithPrompt(BYTE* pCancel) {
    if (!AskToSave()) {
        if (pCancel)
            *pCancel = 1;
        return;
    }
    OnCloseDocument();
}

void CLorvoPCDoc::OnCloseDocument() {
    if (CLorvoPCView* pView = FirstView(); pView && pView->GetSafeHwnd()) {
        if (pView->m_simulator.m_bSimulation) {
            CQuestionDlg question;
            question.m_strText.LoadString(IDS_STOP_SIMULATION);
            if (question.DoModal() != IDOK)
                return;
            pView->OnSimulator();
        } else if (pView->m_session.m_bMonitoring) {
            pView->KillTimer(kTimerLinkPoll);
            CQuestionDlg question;
            question.m_strText.LoadString(IDS_STOP_MONITOR);
            if (question.DoModal() != IDOK) {
                pView->SetTimer(kTimerLinkPoll, 400);
                return;
            }
            pView->OnMonitor();
        }
    }
    CDocument::OnCloseDocument();
}

} // namespace fbd
