// CLorvoPCDoc, the document of one FBD project: the relay model, the station number and the file header
// (CFbdDocData) with the document's windows and commands: New with the model selection dialog, Open and
// Save through the .gfb reader and writer, Save As, Close with the save question, and the simulation and
// monitor questions before a project closes. The diagram itself lives in the first view.
#pragma once

#include "fbd/app/DocData.h"

#include "common/dialogs/MessageDlg.h"

#include "platform/ui/Ui.h"

#include <vector>

namespace fbd {

class CLorvoPCView;

class CLorvoPCDoc : public CDocument, public CFbdDocData {
    DECLARE_DYNCREATE(CLorvoPCDoc)
public:
    CLorvoPCDoc();
    ~CLorvoPCDoc() override;

    CMessageDlg m_dlgMessage; // the missing-model-files message

    // The view that holds the diagram (the first one), or null.
    CLorvoPCView* FirstView() const;

    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    void OnCloseDocument() override;
    // The program's save question ("The file Modified!") for a modified project, asked by Close, Close All
    // and the frames' close; TRUE when the project may close now (saved, or No). Yes whose save did not
    // happen (a cancelled save dialog, a failed write) keeps it open. The framework's own question
    // (`SaveModified`, "Save changes to ...?") stays the framework's: the main window's close asks it of a
    // project still modified after the program's walk.
    BOOL AskToSave();
    // Adds the path to the recent files and writes the project there.
    virtual BOOL SaveToPath(LPCTSTR lpszPathName, BOOL bUnused = FALSE);

    // The close of Close All and of the frames' WM_CLOSE: the save question, then the close. Sets the byte
    // to 1 when the project stays open.
    void CloseWithPrompt(BYTE* pCancel);

    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    afx_msg void OnUpdateFileSave(CCmdUI* pCmdUI);
    afx_msg void OnFileClose();

    // Save and Save As with their results: TRUE when the project was written.
    BOOL SaveProjectFile();
    BOOL SaveProjectFileAs();

protected:
    void ShowMessage(UINT nTextId) override;
    void OnModelNameChanged() override;
    // The save dialog of Save and Save As: the chosen full path, or FALSE when cancelled.
    BOOL AskSavePath(CString& strPath);

    DECLARE_MESSAGE_MAP()

private:
    std::vector<int> m_lostGlyphs; // user glyphs the last save could not keep
    bool m_bRead = false;          // Serialize read a project (an empty file reads nothing)
};

// Pane 0 of the main frame's status bar: the file name of a path.
void ShowProjectFileName(const CString& strPath);

} // namespace fbd
