// Document templates and documents. Opening reads the file through a loading CArchive into Serialize; any
// failure (missing file, truncated or malformed data) shows the framework's message and leaves no half-loaded
// document. Saving writes through CMirrorFile, so the old file stays whole until the new one is complete. The
// save question is asked whenever a modified document would otherwise be closed.
#include "platform/ui/Document.h"

#include "platform/core/Exception.h"
#include "platform/os/Folders.h"
#include "platform/os/Resource.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace {

// POSITION values hold index + 1, so the first element (index 0) still gets a non-null position
// and null stays free to mean "no more elements"; index 2 becomes position 3.
POSITION ToPosition(size_t index) {
    return (POSITION)(ULONG_PTR)(index + 1);
}
// Undoes ToPosition. A null POSITION wraps to the largest size_t, which is why callers test the
// position for null before trusting the index.
size_t FromPosition(POSITION pos) {
    return (size_t)(ULONG_PTR)pos - 1;
}

// The file name of a path (after its last separator).
CString FileNameOf(const CString& path) {
    // Takes the later of the last '/' and the last '\\', so either separator counts: "a\\b/c.txt"
    // gives "c.txt". With no separator both searches give -1 and the whole path is returned.
    int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// CDocTemplate

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {}

// The shared menu is destroyed only when one was loaded and a destroy hook is installed; the
// accelerator table is not released here.
CDocTemplate::~CDocTemplate() {
    const auto& hooks = platform::GetFrameMenuHooks();
    if (m_hMenuShared && hooks.destroyMenu)
        hooks.destroyMenu(m_hMenuShared);
}

// m_bLoaded is set before any loading, so each later call returns at once. The menu and
// accelerators are loaded only when none is held yet, from the resource handle that holds the
// template's menu id.
void CDocTemplate::LoadTemplate() {
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    m_strDocStrings.LoadString(m_nIDResource);
    // A program adds its templates before it makes any window: the menu hooks that load the template's menu
    // are installed here too, or the documents would never get their menu bar.
    platform::ui::RegisterControlClasses();
    const auto& hooks = platform::GetFrameMenuHooks();
    HINSTANCE h = AfxFindResourceHandle(m_nIDResource, RT_MENU);
    if (!m_hMenuShared && hooks.loadMenu)
        m_hMenuShared = hooks.loadMenu(h, m_nIDResource);
    if (!m_hAccelTable && hooks.loadAccelerators)
        m_hAccelTable = hooks.loadAccelerators(h, m_nIDResource);
}

// Loads the template on first use. The index picks one '\n'-separated field of the document
// string; a missing field and an empty field both give FALSE.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    if (!m_bLoaded)
        const_cast<CDocTemplate*>(this)->LoadTemplate();
    return AfxExtractSubString(rString, m_strDocStrings, (int)index) && !rString.IsEmpty();
}

// The base class only links the document back to this template. The derived templates also keep
// the document in their own list or slot.
void CDocTemplate::AddDocument(CDocument* pDoc) {
    pDoc->m_pDocTemplate = this;
}

// Clears the back pointer only when it still points at this template, so another template's
// document is left alone.
void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

// The runtime class must yield a CDocument. Any other object is deleted and nullptr returned.
// AddDocument is virtual, so the derived template also records the new document.
CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass)
        return nullptr;
    CObject* p = m_pDocClass->CreateObject();
    auto* pDoc = dynamic_cast<CDocument*>(p);
    if (!pDoc) {
        delete p;
        return nullptr;
    }
    AddDocument(pDoc);
    return pDoc;
}

// The create context carries the document, the view class and this template into LoadFrame, so the
// frame can make its view attached to the document. The context is filled before the frame-class
// check but is only used if a frame is made.
CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!m_pFrameClass)
        return nullptr;
    CObject* p = m_pFrameClass->CreateObject();
    auto* pFrame = dynamic_cast<CFrameWnd*>(p);
    if (!pFrame) {
        delete p;
        return nullptr;
    }
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr; // a frame that failed to create deletes itself
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document whose SaveModified returns FALSE (the user cancelled the save
// question), and the documents after it are not asked.
BOOL CDocTemplate::SaveAllModified() {
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* pDoc = GetNextDoc(pos);
        if (!pDoc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

// The documents are copied first because closing one can remove it from the template's list, which
// would break a walk over live positions.
void CDocTemplate::CloseAllDocuments(BOOL bEndSession) {
    std::vector<CDocument*> docs;
    POSITION pos = GetFirstDocPosition();
    while (pos)
        docs.push_back(GetNextDoc(pos));
    for (CDocument* pDoc : docs)
        pDoc->OnCloseDocument();
}

// An open document with exactly this path wins first. Otherwise the file extension from the
// document string is compared without regard to case: with ".txt", "NOTES.TXT" gives
// yesAttemptNative. Anything else is yesAttemptForeign. Documents with no path never count as
// already open.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) {
    rpDocMatch = nullptr;
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* pDoc = GetNextDoc(pos);
        if (!pDoc->GetPathName().IsEmpty() && pDoc->GetPathName() == lpszPathName) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        CString path = lpszPathName;
        int n = ext.GetLength();
        if (path.GetLength() >= n && strcasecmp(path.Right(n), ext) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

// ---------------------------------------------------------------------------------------------------------------
// CMultiDocTemplate

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

// The list is copied because the deletes run document destructors. Clearing each back pointer
// first keeps those destructors from calling RemoveDocument on this template while it is being
// destroyed.
CMultiDocTemplate::~CMultiDocTemplate() {
    // Documents still open when the application goes are deleted with it.
    std::vector<CDocument*> docs = m_docList;
    for (CDocument* pDoc : docs) {
        pDoc->m_pDocTemplate = nullptr;
        delete pDoc;
    }
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const {
    return m_docList.empty() ? nullptr : ToPosition(0);
}

// Returns the document at rPos and moves rPos to the next one, or to null after the last. A null
// or out-of-range position returns nullptr and ends the walk.
CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const {
    size_t i = FromPosition(rPos);
    if (!rPos || i >= m_docList.size()) {
        rPos = nullptr;
        return nullptr;
    }
    rPos = i + 1 < m_docList.size() ? ToPosition(i + 1) : nullptr;
    return m_docList[i];
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    // Removes every entry equal to pDoc; a document that is not in the list leaves it unchanged.
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
}

// Title fallback order: the docName field, then the framework's untitled string, then the literal
// "Untitled". The number is the count + 1, so with a count of 0 the first new document becomes
// "Untitled1".
void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    if (!GetDocString(title, docName))
        title = platform::FrameworkString(AFX_IDS_UNTITLED);
    if (title.IsEmpty())
        title = "Untitled";
    CString numbered;
    numbered.Format("%s%u", (LPCTSTR)title, m_nUntitledCount + 1);
    pDocument->SetTitle(numbered);
}

// Each call makes a new document and a new frame. On success the document belongs to its frame's
// views.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* pDocument = CreateNewDocument();
    if (!pDocument) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE; // a failing frame must not take the document with it
    CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (!pFrame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        // No frame exists to take the document along, so it is deleted here directly.
        delete pDocument;
        return nullptr;
    }
    if (!lpszPathName) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            // The user has been told; the frame goes and takes the view and the document with it.
            pFrame->DestroyWindow();
            return nullptr;
        }
        // The count advances only after OnNewDocument succeeds, so a failed new document does not
        // use up a number.
        ++m_nUntitledCount;
    } else {
        // The wait cursor is raised and lowered in pairs around the load, whatever the result.
        platform::WaitCursor(+1);
        BOOL ok = pDocument->OnOpenDocument(lpszPathName);
        platform::WaitCursor(-1);
        if (!ok) {
            pFrame->DestroyWindow();
            return nullptr;
        }
        // The path is stored only after a successful load. SetPathName also sets the title to the
        // file's name.
        pDocument->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// ---------------------------------------------------------------------------------------------------------------
// CSingleDocTemplate

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

// Clearing the back pointer first stops the document's destructor from calling RemoveDocument on
// this template while it is being destroyed.
CSingleDocTemplate::~CSingleDocTemplate() {
    if (m_pOnlyDoc) {
        m_pOnlyDoc->m_pDocTemplate = nullptr;
        delete m_pOnlyDoc;
    }
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
    return m_pOnlyDoc ? ToPosition(0) : nullptr;
}

// The template holds at most one document. Any non-null position yields it and ends the walk at
// once.
CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
    CDocument* p = rPos ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return p;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

// A single-document template gives the title with no number.
void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    if (!GetDocString(title, docName))
        title = platform::FrameworkString(AFX_IDS_UNTITLED);
    if (title.IsEmpty())
        title = "Untitled";
    pDocument->SetTitle(title);
}

// Reuses the existing document, and its frame if it has a view, after asking to save; cancelling
// that question returns nullptr. The created flag marks what this call made, so a failure destroys
// only that.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* pDocument = nullptr;
    CFrameWnd* pFrame = nullptr;
    bool created = false;
    if (m_pOnlyDoc) {
        pDocument = m_pOnlyDoc;
        if (!pDocument->SaveModified())
            return nullptr;
        POSITION pos = pDocument->GetFirstViewPosition();
        // The frame is found through the document's first view. A document with no view gets a new
        // frame below.
        if (CView* pView = pDocument->GetNextView(pos))
            pFrame = pView->GetParentFrame();
    } else {
        pDocument = CreateNewDocument();
        created = true;
    }
    if (!pDocument) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    if (!pFrame) {
        BOOL bAutoDelete = pDocument->m_bAutoDelete;
        pDocument->m_bAutoDelete = FALSE;
        pFrame = CreateNewFrame(pDocument, nullptr);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (!pFrame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            // Only a document made by this call is deleted; an existing one stays open.
            if (created)
                delete pDocument;
            return nullptr;
        }
        // From here created means that a new frame exists, so a later failure destroys that frame.
        created = true;
    }
    if (!lpszPathName) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            // A reused frame stays up when the new document fails; only a frame made by this call
            // is destroyed.
            if (created)
                pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        platform::WaitCursor(+1);
        BOOL ok = pDocument->OnOpenDocument(lpszPathName);
        platform::WaitCursor(-1);
        if (!ok) {
            if (created) {
                pFrame->DestroyWindow();
            } else {
                // The document that was open has been emptied by the failed load: it becomes a new one.
                SetDefaultTitle(pDocument);
                pDocument->OnNewDocument();
            }
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
    }
    // The first frame made while the application has no main window becomes the main window.
    if (created && !AfxGetApp()->m_pMainWnd)
        AfxGetApp()->m_pMainWnd = pFrame;
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// ---------------------------------------------------------------------------------------------------------------
// CDocument

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

// Each view's back pointer is cleared so no view keeps pointing at the deleted document; then the
// document leaves its template, if it still has one.
CDocument::~CDocument() {
    for (CView* pView : m_viewList)
        pView->m_pDocument = nullptr;
    m_viewList.clear();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

// A null title is stored as empty, and the title bars of every frame showing the document are
// updated.
void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle ? lpszTitle : "";
    UpdateFrameCounts();
}

// The title becomes the file name of the full path. The path is added to the recent-file list only
// when asked and when it is not empty.
void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    // As the framework keeps it: the full path, however the name was given.
    m_strPathName = platform::FullPath(lpszPathName);
    SetTitle(FileNameOf(m_strPathName));
    if (bAddToMRU && !m_strPathName.IsEmpty()) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
    }
}

BOOL CDocument::IsModified() {
    return m_bModified;
}
void CDocument::SetModifiedFlag(BOOL bModified) {
    m_bModified = bModified;
}

POSITION CDocument::GetFirstViewPosition() const {
    return m_viewList.empty() ? nullptr : ToPosition(0);
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
    size_t i = FromPosition(rPosition);
    if (!rPosition || i >= m_viewList.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    rPosition = i + 1 < m_viewList.size() ? ToPosition(i + 1) : nullptr;
    return m_viewList[i];
}

// Null and already-attached views are ignored, so each view appears once. Adding a view sets its
// back pointer and refreshes the frame titles through OnChangedViewList.
void CDocument::AddView(CView* pView) {
    if (!pView || std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// A view not in the list is ignored. Otherwise removing it may close an auto-delete document (see
// OnChangedViewList).
void CDocument::RemoveView(CView* pView) {
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    // The last view gone takes an auto-delete document with it.
    if (m_viewList.empty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    // Renumbers the frames that are left, for example from "1" and "2" back to an unnumbered
    // single frame.
    UpdateFrameCounts();
}

// Collects the distinct frames of views that have windows. With two or more frames they are
// numbered 1, 2, …; a lone frame gets 0. Each frame then redraws its title.
void CDocument::UpdateFrameCounts() {
    std::vector<CFrameWnd*> frames;
    for (CView* pView : m_viewList) {
        if (!pView->GetSafeHwnd())
            continue;
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame && std::find(frames.begin(), frames.end(), pFrame) == frames.end())
            frames.push_back(pFrame);
    }
    int n = 1;
    for (CFrameWnd* pFrame : frames) {
        pFrame->m_nWindow = frames.size() > 1 ? n++ : 0;
        pFrame->OnUpdateFrameTitle(TRUE);
    }
}

// Works on a copy of the view list so an OnUpdate that adds or removes views cannot break the
// loop. The sender is skipped because it already shows the change.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    std::vector<CView*> views = m_viewList;
    for (CView* pView : views)
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
}

// Does nothing here. Derived documents free their data here; it runs before each new document,
// before a load, after a failed load and when the document closes.
void CDocument::DeleteContents() {}

// Clears contents and path and marks the document unmodified. Callers set the title before calling
// this.
BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// A CMirrorFile is used so a save does not touch the existing file until Close. On failure it
// returns nullptr and leaves the cause in pError.
CFile* CDocument::GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    auto* pFile = new CMirrorFile;
    if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

// bAbort drops the file without finishing it. If Close throws, the file object is still deleted
// before the exception goes on to the caller.
void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort) {
    if (!pFile)
        return;
    if (bAbort) {
        pFile->Abort();
    } else {
        try {
            pFile->Close();
        } catch (CException* e) {
            delete pFile;
            throw;
        }
    }
    delete pFile;
}

// Order: open the file, empty the document, mark it modified while loading, serialize, then clear
// the flag only on success. Any failure empties the document again and reports the error, so no
// partial data remains.
BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    CFileException fe;
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &fe);
    if (!pFile) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag();
    bool released = false;
    platform::WaitCursor(+1);
    try {
        CArchive loadArchive(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
        loadArchive.m_pDocument = this;
        loadArchive.m_strFileName = lpszPathName;
        // A zero-length file is not serialized and loads as an empty document.
        if (pFile->GetLength() != 0)
            Serialize(loadArchive);
        loadArchive.Close();
        // Set before ReleaseFile, so if its Close throws, the handler does not abort a file that
        // ReleaseFile has already deleted.
        released = true;
        ReleaseFile(pFile, FALSE);
    } catch (CException* e) {
        platform::WaitCursor(-1);
        if (!released)
            ReleaseFile(pFile, TRUE);
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    } catch (const std::exception&) {
        // A reader's own range check (std::out_of_range...) means a damaged file too.
        platform::WaitCursor(-1);
        if (!released)
            ReleaseFile(pFile, TRUE);
        DeleteContents();
        AfxMessageBox(platform::FrameworkString(AFX_IDP_ARCH_BADFORMAT), MB_ICONEXCLAMATION);
        return FALSE;
    }
    platform::WaitCursor(-1);
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The mirror file is created for writing; the old file is replaced only when the archive and the
// file close without error.
BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
    CFileException fe;
    CFile* pFile =
        GetFile(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe);
    if (!pFile) {
        // A name that leads nowhere is an invalid file name; a file that cannot be written there (no room for
        // the new file, a folder closed to the user) is a failed save.
        bool badName = fe.m_cause == CFileException::fileNotFound || fe.m_cause == CFileException::badPath;
        ReportSaveLoadException(lpszPathName, &fe, TRUE,
                                badName ? AFX_IDP_INVALID_FILENAME : AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    bool released = false;
    platform::WaitCursor(+1);
    try {
        CArchive saveArchive(pFile, CArchive::store | CArchive::bNoFlushOnDelete);
        saveArchive.m_pDocument = this;
        saveArchive.m_strFileName = lpszPathName;
        Serialize(saveArchive);
        saveArchive.Close();
        // Marks the file as handed to ReleaseFile, so the handler does not release it a second
        // time.
        released = true;
        ReleaseFile(pFile, FALSE);
    } catch (CException* e) {
        platform::WaitCursor(-1);
        if (!released)
            ReleaseFile(pFile, TRUE);
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    platform::WaitCursor(-1);
    SetModifiedFlag(FALSE);
    return TRUE;
}

// A CUserException shows nothing. When loading, an archive error becomes the bad-format message
// and a missing file gets its own message; every other case uses nIDPDefault with the path.
void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) {
    if (e && e->IsKindOf(RUNTIME_CLASS(CUserException)))
        return; // the user has been told already
    UINT nIDP = nIDPDefault;
    CString prompt;
    if (e && e->IsKindOf(RUNTIME_CLASS(CArchiveException)) && !bSaving) {
        nIDP = AFX_IDP_ARCH_BADFORMAT;
    } else if (e && e->IsKindOf(RUNTIME_CLASS(CFileException)) && !bSaving &&
               ((CFileException*)e)->m_cause == CFileException::fileNotFound) {
        prompt = platform::FrameworkString(AFX_IDP_FILE_NOT_FOUND, lpszPathName);
    }
    if (prompt.IsEmpty())
        prompt = platform::FrameworkString(nIDP, lpszPathName);
    // A failed save says why on a second line (the disk is full, access was denied, and where).
    if (bSaving && e && e->IsKindOf(RUNTIME_CLASS(CFileException))) {
        CString reason = e->GetErrorText();
        if (!reason.IsEmpty())
            prompt += "\n" + reason;
    }
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument() {
    // Closing the frames closes the views; the document must outlive that.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // Each pass removes the front view, either through the destroyed window or directly, so the
    // loop ends when the list is empty.
    while (!m_viewList.empty()) {
        CView* pView = m_viewList.front();
        CFrameWnd* pFrame = pView->GetSafeHwnd() ? pView->GetParentFrame() : nullptr;
        if (pFrame) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else if (pView->GetSafeHwnd()) {
            pView->DestroyWindow();
        } else {
            RemoveView(pView);
        }
        // A view that survived its frame's destruction is taken off the list so the loop ends.
        if (!m_viewList.empty() && m_viewList.front() == pView)
            RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    // The auto-delete flag is restored before this point, so the document deletes itself only if
    // it was set to do so; nothing may touch members after this.
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
    // Another frame showing this document keeps it open without a question.
    for (CView* pView : m_viewList) {
        CFrameWnd* pOther = pView->GetSafeHwnd() ? pView->GetParentFrame() : nullptr;
        if (pOther && pOther != pFrame)
            return TRUE;
    }
    return SaveModified();
}

// Name fallback order: path, title, the framework's untitled string, then "Untitled". Yes returns
// the save's result, so a failed or cancelled save keeps the document open; No and any other
// answer let it close.
BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName;
    if (name.IsEmpty())
        name = m_strTitle;
    if (name.IsEmpty())
        name = platform::FrameworkString(AFX_IDS_UNTITLED);
    if (name.IsEmpty())
        name = "Untitled";
    CString prompt = platform::FrameworkString(AFX_IDP_ASK_TO_SAVE, name);
    // The prompt id is passed as the help context of the message box.
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
        case IDCANCEL:
            return FALSE;
        case IDYES:
            return DoFileSave();
        case IDNO:
        default:
            return TRUE;
    }
}

void CDocument::PreCloseFrame(CFrameWnd* pFrame) {}

// An empty name means asking the user for one. bReplace TRUE saves under the chosen name and
// adopts it; FALSE saves a copy and keeps the current path. An untitled "My doc #2" is cut at the
// first space to "My", then the ".txt" extension is added, giving "My.txt".
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    CString newName = lpszPathName ? lpszPathName : "";
    if (newName.IsEmpty()) {
        CDocTemplate* pTemplate = GetDocTemplate();
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            newName = m_strTitle;
            // A title is no file name: strip what a file name cannot hold, then add the default extension.
            int bad = newName.FindOneOf(" #%;/\\");
            if (bad != -1)
                newName = newName.Left(bad);
            CString ext;
            if (pTemplate && pTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
                newName += ext;
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(newName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                           0x00000004 | 0x00000800, FALSE, pTemplate))
            return FALSE; // Save As cancelled: nothing saved
    }
    // A failed save leaves the file that was there as it was (the mirror file is dropped).
    if (!OnSaveDocument(newName))
        return FALSE;
    // Only a replacing save takes the new name as the document's path and title.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

// A document with no path goes to the name prompt; otherwise it is saved in place.
BOOL CDocument::DoFileSave() {
    if (m_strPathName.IsEmpty())
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

// The document's own message map is tried first, then its template's, if it has one.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// A cancelled save question leaves the document open.
void CDocument::OnFileClose() {
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave() {
    DoFileSave();
}
// Always asks for a name, even if the document already has a path.
void CDocument::OnFileSaveAs() {
    DoSave(nullptr);
}
