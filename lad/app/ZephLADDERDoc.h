// CZephLADDERDoc, the document of the one QuarnLAD project: the relay model (model list, capacity records, the
// current record, model index and code), the station number, the untitled state, and the project's save and
// open with their own file dialogs. The program itself is the view's value (CLadProgram); the .cli file is
// written and read through lad/program's writer and reader.
#pragma once

#include "lad/view/ZephLADDERView.h"

#include "common/controls/ModelFiles.h"
#include "common/dialogs/MessageDlg.h"

#include "platform/ui/Ui.h"

#include <memory>
#include <vector>

namespace lad {

// The model record of QuarnLAD: the shared capacity record, with a copy rule of its own.
struct CModelTypeRec : CModelFileRec {
    int m_nAnalogInput2 = 0; // not in the file: a clone holds the analog input count here
    virtual ~CModelTypeRec() = default;
    // A copy of the name and the counts from Input to 1KHz Input, with the second analog count taken from the
    // analog count and Z 4; the index and the AS to DR counts are 0.
    std::unique_ptr<CModelTypeRec> Clone() const;
};

// The model code of a model index of this build's brand, from the shared brand table (the LAD editor's rows);
// 0 for an index the table does not have.
int LadModelCode(int nModelIndex);

class CZephLADDERDoc : public CDocument, public CLadDocModel {
    DECLARE_DYNCREATE(CZephLADDERDoc)
public:
    CZephLADDERDoc();
    ~CZephLADDERDoc() override;

    int m_bUntitled = 1;
    CMessageDlg m_msgDlg{158, "System"};
    CStringArray m_modelDescriptions;
    int m_nModelCount = 0;
    std::vector<CModelTypeRec> m_modelTable;
    std::unique_ptr<CModelTypeRec> m_pModelRec;
    // The files present when the document was made (the model list and capacity file).
    bool m_bModelFiles = false;

    CString ModelName(int nIndex) const override;
    int ModelAnalogInputs() const override;
    // Options > Change Model: the model dialog; on OK the document takes the model index and code.
    BOOL ChooseModel(ModelChoice& choice) override;
    CZephLADDERView* FirstView() const;

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL SaveModified() override;
    void Serialize(CArchive& ar) override;

    // Runs the program check and writes the project to the path; TRUE when the file was written.
    virtual BOOL CheckAndSave(LPCTSTR lpszPath, BOOL bUnused = FALSE);
    // A save that failed, told with its cause as the framework tells it.
    void ReportSaveFailure(LPCTSTR lpszPath, CFileException& error);
    // Save As: the program check, the save dialog, the write; the path, the untitled flag, the recent files
    // and pane 0 change only when the file was written. TRUE when written.
    virtual BOOL FileSaveAs();
    BOOL SaveAs() override { return FileSaveAs(); }
    // Save: an untitled project asks for its name as Save As does; otherwise it is written to its path.
    virtual BOOL FileSave();
    // Installs a new current model record and hands back a copy of the previous one.
    std::unique_ptr<CModelTypeRec> ReplaceModelRec(std::unique_ptr<CModelTypeRec> pNew);
    // The relay's model identified: a clone of the table's record nIndex becomes the current record.
    void InstallModelRecord(int nIndex) override;

    afx_msg void OnFileSave() { FileSave(); }
    afx_msg void OnFileSaveAs() { FileSaveAs(); }

    // The file dialog of Save and Save As; the path completed with the project extension. FALSE on Cancel.
    BOOL AskSavePath(CString& strPath);
    // The document's path after a written save: recent files, title, untitled flag and pane 0.
    void AdoptSavedPath(const CString& strPath);
    // The save dialog, the check and the write, then the new path; TRUE when written.
    BOOL SaveUnderNewName();

protected:
    DECLARE_MESSAGE_MAP()
};

// The expected extension of a saved path: "." and the three characters before the filter's last character.
CString LadProjectExtension();
// strPath with the project extension appended unless its last four characters are that extension.
CString CompleteProjectPath(const CString& strPath, const CString& strExt);

} // namespace lad
