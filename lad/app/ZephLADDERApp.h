// CZephLADDERApp, QuarnLAD's application object. Start-up loads the resource library, sets the registry key,
// the recent-file lists and the document template, creates the main frame, registers ".cli" with the desktop,
// processes the command line, opens the font file and takes the launcher's hand-over file. QuarnLAD works
// with one project at a time: File New reuses the document, File Open and the recent files open the new
// project and then close the old window.
#pragma once

#include "common/dialogs/MessageDlg.h"

#include "platform/ui/Ui.h"

#include <memory>

namespace lad {

class CZephLADDERView;

class CAboutDlg : public CDialog {
public:
    enum { IDD = 100 };
    CAboutDlg() : CDialog(IDD) {}
};

class CZephLADDERApp : public CWinApp {
public:
    CZephLADDERApp();
    ~CZephLADDERApp() override;

    CMultiDocTemplate* m_pDocTemplate = nullptr;
    CMessageDlg m_msgDlg{158, "System"};
    int m_bDocCreated = 0;
    int m_nModelIndex = 0;
    int m_nModelOption = 0;
    CString m_strModelName;
    CDocument* m_pCurDoc = nullptr;
    HINSTANCE m_hResDll = nullptr;
    std::unique_ptr<CRecentFileList> m_pLadRecentList;
    int m_bNoRecentAdd = 0;

    BOOL InitInstance() override;
    int ExitInstance() override;
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    void AddToRecentFileList(LPCTSTR lpszPathName) override;

    // The open shared by the recent files and the shell's open: the save question of a modified project,
    // the extension check, the open, the old window closed. FALSE when nothing opened (TRUE also when the
    // save question was cancelled).
    BOOL OpenProjectFile(LPCTSTR lpszPath);

    afx_msg void OnAppAbout();
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg BOOL OnOpenRecentLad(UINT nID);
    afx_msg void OnUpdateRecentLad(CCmdUI* pCmdUI);
    afx_msg void OnFileNewFromLink();
    afx_msg void OnHelpFile();
    afx_msg void OnFileSaveNothing() {}

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Steps 1-3 of the preparation of New, Open and the recent files on the active view: the find and
    // replace windows hidden, a running monitor or simulation ended after asking, a modified project saved
    // after asking. FALSE when the user abandoned the command. bSaveQuestion: step 3 is asked.
    BOOL PrepareActiveView(bool bSaveQuestion);
    // Step 3: the save question of a modified project (Yes saves); FALSE on Cancel.
    BOOL AskSaveModified(CZephLADDERView* pView);
    // The link state of status pane 3 and a new frame layout.
    void ShowLinkStateAndLayout();
    // Restores the run screen on the new active view after an open.
    void RestoreRunScreen(int bRunScreen);
    void ShowMessage(UINT nText, UINT nCaption = 0);
    void ShowMessageText(const CString& strText, UINT nCaption = 0);
    void TakeHandOver();
    // OpenProjectFile's open; bCheckKind: the path's extension is checked first (File Open's ".cli" test),
    // which the launcher's hand-over, opened by the document opening alone, does not ask for.
    BOOL OpenProjectDocument(const CString& strPath, bool bCheckKind);
    // The old project window after a new one opened: destroyed (which closes its document).
    void DestroyOldWindow(CFrameWnd* pOld);
};

} // namespace lad
