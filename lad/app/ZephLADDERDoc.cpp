// The QuarnLAD project document.
#include "lad/app/ZephLADDERDoc.h"

#include "lad/app/AppRules.h"
#include "lad/app/MainFrame.h"
#include "lad/app/ShellIds.h"
#include "lad/app/ZephLADDERApp.h"
#include "lad/view/LadGlobals.h"

#include "common/app/Brands.h"

#include "platform/os/Folders.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

namespace lad {

IMPLEMENT_DYNCREATE(CZephLADDERDoc, CDocument)

BEGIN_MESSAGE_MAP(CZephLADDERDoc, CDocument)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

std::unique_ptr<CModelTypeRec> CModelTypeRec::Clone() const {
    auto p = std::make_unique<CModelTypeRec>();
    static_cast<CModelFileRec&>(*p) = static_cast<const CModelFileRec&>(*this);
    p->m_nAnalogInput2 = m_nAnalogInput;
    p->m_nZ = 4;
    p->m_nIndex = 0;
    p->m_nAS = p->m_nMD = p->m_nPID = p->m_nMX = p->m_nAR = p->m_nAT = p->m_nAQ = p->m_nDR = 0;
    return p;
}

int LadModelCode(int nModelIndex) {
    CString strBrand;
    strBrand.LoadString(IDS_LAD_BRAND_WORD);
    return nModelIndex < 0 ? 0 : ModelCodeFor(strBrand.View(), (unsigned)nModelIndex, true);
}

namespace {

void ShowStatusPane(int nPane, const CString& strValue) {
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->SetStatusPane(nPane, strValue);
}

CString DocLoadText(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

// Status pane 5: the station number the project addresses, as the station commands show it.
void ShowStationPane(int nStationId) {
    CString strStation;
    strStation.Format("%.2d", nStationId);
    ShowStatusPane(5, strStation);
}

} // namespace

CString LadProjectExtension() {
    const CString strFilter = DocLoadText(IDS_FILE_FILTER);
    return strFilter.GetLength() >= 4 ? "." + strFilter.Right(4).Left(3) : CString(".cli");
}

CString CompleteProjectPath(const CString& strPath, const CString& strExt) {
    if (strPath.GetLength() >= 4 && strPath.Right(4) == strExt)
        return strPath;
    return strPath + strExt;
}

CZephLADDERDoc::CZephLADDERDoc() {
    // The model list and the capacity records (names and counts: the run screen's analog page keeps a
    // two-input model on its one pair); missing files leave the document without a model table and say so.
    const CModelFiles files = LadModelFiles(g_strExeDir);
    ModelListResult list = ReadModelList(ModelListPath(files.strFolder, files.strListName));
    CapacityFileResult caps;
    if (list.status == ModelFileStatus::Ok)
        caps = ReadCapacityFile(CapacityFilePath(files.strFolder, files.strTypBase, 0), list.nModels, MuRule::None);
    if (list.status != ModelFileStatus::Ok || caps.status != ModelFileStatus::Ok) {
        m_msgDlg.m_strText = DocLoadText(IDS_MISSING_FILES);
        m_msgDlg.DoModal();
    } else {
        m_bModelFiles = true;
        m_nModelCount = list.nModels;
        m_modelDescriptions.Copy(list.strDescriptions);
        for (int i = 0; i < caps.nModels; ++i) {
            CModelTypeRec rec;
            static_cast<CModelFileRec&>(rec) = caps.pModels[i];
            m_modelTable.push_back(rec);
        }
    }
    m_pModelRec = std::make_unique<CModelTypeRec>();
}

CZephLADDERDoc::~CZephLADDERDoc() = default;

BOOL CZephLADDERDoc::ChooseModel(ModelChoice& choice) {
    CModelSelectDlg dlg(nullptr, EditorBuild::Lad, LadModelFiles(g_strExeDir));
    dlg.m_pView = FirstView();
    dlg.m_nModel = choice.nIndex;
    dlg.m_nExpansion = choice.nOption;
    // The capacity file is the basic flag: the second file (firmware 2.5 and below) is the basic model's. A
    // full program may switch to it only when it fits the older program image.
    dlg.m_nTypFile = choice.bBasic ? 1 : 0;
    dlg.m_bTypFileEnabled = choice.bBasic ? 1 : choice.bCapacityOk;
    if (dlg.DoModal() != IDOK || dlg.m_nModel < 0)
        return FALSE;
    const int bBasic = dlg.m_nTypFile != 0 ? 1 : 0;
    m_nModelIndexDoc = dlg.m_nModel;
    m_nModelCode = LadModelCode(dlg.m_nModel) & 0xFF;
    if (m_pModelRec)
        m_pModelRec->m_nIndex = dlg.m_nModel;
    choice.nIndex = dlg.m_nModel;
    choice.nOption = dlg.m_nExpansion;
    choice.strName = dlg.m_strModelName;
    choice.bBasic = bBasic;
    return TRUE;
}

int CZephLADDERDoc::ModelAnalogInputs() const {
    const int nIndex = m_nModelIndexDoc;
    return nIndex >= 0 && nIndex < (int)m_modelTable.size() ? m_modelTable[(size_t)nIndex].m_nAnalogInput : 0;
}

CString CZephLADDERDoc::ModelName(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_modelTable.size() ? m_modelTable[(size_t)nIndex].m_strName : CString();
}

CZephLADDERView* CZephLADDERDoc::FirstView() const {
    POSITION pos = GetFirstViewPosition();
    return pos ? dynamic_cast<CZephLADDERView*>(GetNextView(pos)) : nullptr;
}

std::unique_ptr<CModelTypeRec> CZephLADDERDoc::ReplaceModelRec(std::unique_ptr<CModelTypeRec> pNew) {
    std::unique_ptr<CModelTypeRec> pCopy = m_pModelRec ? m_pModelRec->Clone() : nullptr;
    m_pModelRec = std::move(pNew);
    return pCopy;
}

void CZephLADDERDoc::InstallModelRecord(int nIndex) {
    if (nIndex < 0 || nIndex >= (int)m_modelTable.size())
        return;
    ReplaceModelRec(m_modelTable[(size_t)nIndex].Clone());
}

BOOL CZephLADDERDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    auto* pApp = dynamic_cast<CZephLADDERApp*>(AfxGetApp());
    const int nIndex = pApp ? pApp->m_nModelIndex : 0;
    m_nModelIndexDoc = nIndex;
    m_nModelCode = LadModelCode(nIndex) & 0xFF;
    if (m_pModelRec)
        m_pModelRec->m_nIndex = nIndex;
    ShowStatusPane(4, pApp ? pApp->m_strModelName : CString());
    ShowStationPane(m_nStationId);
    ShowStatusPane(0, DocLoadText(IDS_NEW_PROJECT_NAME));
    SetTitle(DocLoadText(IDS_NEW_PROJECT_NAME));
    if (CZephLADDERView* pView = FirstView()) {
        pView->m_editor.TakeUndoSnapshot();
        pView->LayoutPanel(1, 0, 0);
    }
    SetModifiedFlag(FALSE);
    if (pApp)
        pApp->m_bDocCreated = 1;
    return TRUE;
}

BOOL CZephLADDERDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    CZephLADDERView* pView = FirstView();
    if (!pView)
        return FALSE;
    // Without the model files a project cannot name its model: the open is refused.
    if (!m_bModelFiles)
        return FALSE;
    CliDocFields fields{m_nStationId, m_nModelCode};
    const CliReadResult result = OpenCliFile(lpszPathName, pView->m_program, fields);
    if (!result.Ok()) {
        m_msgDlg.m_strText = CliReadMessage(result.status);
        m_msgDlg.DoModal();
        return FALSE;
    }
    m_nStationId = fields.nStationId;
    m_nModelCode = fields.nModelCode;
    pView->m_session.m_nStationId = m_nStationId;
    // The project's model: the view's model index from the file's model code (the current record stays),
    // then the document takes index, code and station and pane 4 names the model; the usage rows, and the
    // program as read is the bottom of the undo ring.
    pView->m_editor.Reset();
    pView->IdentifyModel(m_nModelCode, TRUE);
    pView->SetDocModel(pView->m_editor.m_nModelIndex, m_nStationId);
    pView->m_editor.RefreshUsageStrings();
    pView->m_editor.RestartUndoRing();
    // The run screen's characters follow the project's version digits and its second display setting.
    pView->m_panel.BuildGlyphMap();
    if (pView->GetSafeHwnd())
        pView->Invalidate(TRUE);
    // A daylight-saving block that could not be right became the user rule: the user is told, and the relay
    // clock dialog opens at the next paint so that the rule can be checked.
    m_bRtcCheckPending = result.bDstRepaired ? 1 : 0;
    if (result.bDstRepaired)
        AfxMessageBox(kDstDataErrorText, MB_OK);
    SetModifiedFlag(FALSE);
    m_bUntitled = 0;
    ShowStatusPane(0, platform::PathFileName(lpszPathName));
    ShowStationPane(m_nStationId);
    if (auto* pApp = dynamic_cast<CZephLADDERApp*>(AfxGetApp()))
        pApp->m_bDocCreated = 1;
    return TRUE;
}

void CZephLADDERDoc::Serialize(CArchive&) {
    // The project file is written and read by OpenCliFile and SaveCliFile (Open and Save above), never
    // through the framework's archive.
}

BOOL CZephLADDERDoc::CheckAndSave(LPCTSTR lpszPath, BOOL) {
    CZephLADDERView* pView = FirstView();
    if (!pView || !pView->CheckProgram())
        return FALSE;
    CFileException error;
    if (!SaveCliFile(lpszPath, pView->m_program, CliDocFields{m_nStationId, m_nModelCode}, &error)) {
        ReportSaveFailure(lpszPath, error);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CZephLADDERDoc::ReportSaveFailure(LPCTSTR lpszPath, CFileException& error) {
    // As the framework reports any document's failed save: a path that leads nowhere is an invalid file
    // name, anything else a failed save with its cause (a full disk, a file-size limit, access denied to the
    // folder or the file, a folder where the file would be) on a second line.
    const bool badName =
        error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath;
    ReportSaveLoadException(lpszPath, &error, TRUE,
                            badName ? AFX_IDP_INVALID_FILENAME : AFX_IDP_FAILED_TO_SAVE_DOC);
}

BOOL CZephLADDERDoc::AskSavePath(CString& strPath) {
    const CString strFilter = DocLoadText(IDS_FILE_FILTER);
    const CString strExt = LadProjectExtension();
    CFileDialog dlg(FALSE, strExt.Mid(1), GetTitle(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, strFilter);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strPath = CompleteProjectPath(dlg.GetPathName(), strExt);
    return TRUE;
}

void CZephLADDERDoc::AdoptSavedPath(const CString& strPath) {
    SetPathName(strPath, TRUE);
    m_bUntitled = 0;
    m_bNeedsFileName = 0;
    ShowStatusPane(0, platform::PathFileName(strPath));
}

BOOL CZephLADDERDoc::SaveUnderNewName() {
    CString strPath;
    if (!AskSavePath(strPath) || !CheckAndSave(strPath))
        return FALSE;
    AdoptSavedPath(strPath);
    return TRUE;
}

BOOL CZephLADDERDoc::FileSave() {
    // A program read from the relay is saved under a name the user gives.
    if (!m_bUntitled && !m_bNeedsFileName)
        return CheckAndSave(GetPathName());
    return SaveUnderNewName();
}

BOOL CZephLADDERDoc::FileSaveAs() {
    // The program is checked before the dialog, and again when it is written.
    CZephLADDERView* pView = FirstView();
    if (pView && !pView->CheckProgram())
        return FALSE;
    return SaveUnderNewName();
}

BOOL CZephLADDERDoc::SaveModified() {
    if (!IsModified())
        return TRUE;
    CString strName = GetPathName();
    if (strName.IsEmpty())
        strName = GetTitle();
    if (strName.IsEmpty())
        strName = DocLoadText(IDS_UNTITLED);
    CString strPrompt = DocLoadText(IDS_SAVE_PROMPT);
    strPrompt.Replace("%1", strName);
    const int nAnswer = AfxMessageBox(strPrompt, MB_YESNOCANCEL);
    if (nAnswer == IDCANCEL)
        return FALSE;
    if (nAnswer == IDYES)
        return FileSave();
    return TRUE;
}

} // namespace lad
