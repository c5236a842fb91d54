// CLorvoPCApp, QuarnFBD's application object. Start-up runs in a fixed order: the registry key from the
// program's own strings, the resource library (which gives every later text, menu and dialog), the document
// template, the main frame, the brand text, the desktop registration, the command line, the font file and
// the launcher's hand-over file. It owns the program-wide New, Open, Close All, About and interface-language
// commands and releases what start-up took when the program ends.
#pragma once

#include "fbd/view/editor/SheetClipboard.h"

#include "common/dialogs/MessageDlg.h"

#include "platform/ui/Ui.h"

namespace fbd {

class CAboutDlg : public CDialog {
public:
    enum { IDD = 100 };
    CAboutDlg() : CDialog(IDD) {}
};

// The clipboard of the program's sheet editors: the application's, or (a view made without the application)
// one of the process.
CSheetClipboard& SharedSheetClipboard();

// Save As starts in the folder of the project last opened or saved under a name in this run (before the
// first, where the file dialog starts by itself). StartInProjectFolder gives the dialog's initial name: that
// folder, '/', strName; NoteProjectFolder takes the folder of a chosen path. File Open gives its dialog no
// initial name: the dialog starts in the folder it answered last.
CString StartInProjectFolder(const CString& strName);
void NoteProjectFolder(const CString& strPath);

class CLorvoPCApp : public CWinApp {
public:
    CLorvoPCApp();
    ~CLorvoPCApp() override;

    CMessageDlg m_msgDlg;               // start-up and File New errors
    HINSTANCE m_hResourceDll = nullptr; // the resource library
    // The sheet editors' clipboard, shared by every open project: a Copy in one can be pasted into another.
    CSheetClipboard m_sheetClipboard;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Every way a project path reaches the program besides the file dialog (a file dropped on the main
    // window, an entry of the recent-file list, the command line) opens it as File Open does: OpenProjectPath.
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;

    afx_msg void OnAppAbout();
    afx_msg void OnNewFbd();
    afx_msg void OnFileOpen();
    afx_msg void OnCloseAll();
    afx_msg void OnLanguage(UINT nID);
    afx_msg void OnUpdateLanguage(CCmdUI* pCmdUI);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The seams of the block model, the shared controls and the relay link point at this program's windows.
    void InstallProgramSeams();
    void RemoveProgramSeams();
    // Opens the project the launcher handed over, or runs File New; reports a path that cannot be opened.
    void TakeHandOver();
    // "Can Not Open This Kind of File!" with the caption "Message".
    void ShowWrongKindMessage();
    // File Open's steps after the file dialog: the extension and regular-file checks with their messages, an
    // open project only brought forward, else opened; pane 0 names the file. nullptr when nothing was opened.
    CDocument* OpenProjectPath(const CString& strPath);
};

// The one document template (resource 129).
extern CMultiDocTemplate* g_pDocTemplate;
// The modeless About dialog.
extern CAboutDlg g_aboutDlg;

} // namespace fbd
