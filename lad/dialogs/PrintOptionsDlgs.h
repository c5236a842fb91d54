// The two dialogs of the ladder's printout. CPrintRangeDlg (template 220): the range of ladder lines (edits 1190
// and 1191, three digits), the five print options (checks 1185 title block, 1186 operand comments, 1187 comment
// rows, 1188 parameter pages, 1189 HMI pages), the sixth option (1193) and the paper (combo 1318: Letter, A4,
// A3); it ends with OK, Cancel or Preview (1192), which posts the print preview command to its parent.
// CProjectInfoDlg (template 219): the eight project texts printed with the listing and saved with the project,
// each kept to its field's size, and a ninth edit (1181) that always opens as "  /" and is kept nowhere. The
// openers are the view's; the dialogs work on their own members.
#pragma once

#include "lad/program/LadProgram.h"

#include "common/controls/ValidatedEdit.h"

#include "platform/ui/Ui.h"

#include <functional>

namespace lad {

inline constexpr int kPrintOptionCount = 5;

class CPrintRangeDlg : public CDialog {
public:
    enum { IDD = 220 };
    enum Result { kResultOk = 1, kResultCancel = 2, kResultPreview = 3 };
    static constexpr int kOptionChecks[kPrintOptionCount] = {1185, 1186, 1187, 1188, 1189};
    static constexpr int kFirstEdit = 1190;
    static constexpr int kLastEdit = 1191;
    static constexpr int kPreview = 1192;
    static constexpr int kOption6 = 1193;
    static constexpr int kPaperCombo = 1318;
    static constexpr UINT kPreviewCommand = 57609;

    explicit CPrintRangeDlg(CWnd* pParent = nullptr);

    int m_nResult = kResultCancel;
    int m_nFirstLine = 0;
    int m_nLastLine = 0;
    int m_options[kPrintOptionCount] = {1, 1, 1, 1, 1}; // in the order of kOptionChecks
    int m_bOption6 = 1;
    int m_nPaperIndex = -1; // 0 Letter, 1 A4, 2 A3

    // Called by OK and Preview once the fields are read, before Preview's command is posted: the opener
    // stores the values where the printout reads them, so the preview shows them whenever it runs.
    std::function<void(const CPrintRangeDlg&)> m_onStore;

    CMaskedEdit m_editFirst{"###"};
    CMaskedEdit m_editLast{"###"};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnPreview();
    DECLARE_MESSAGE_MAP()

private:
    // Reads the fields and the range (a first line of 0 raised to 1 when the last is above 0).
    BOOL ReadFields();
};

class CProjectInfoDlg : public CDialog {
public:
    enum { IDD = 219 };
    static constexpr int kTextEdits[kProjInfoTexts] = {1176, 1177, 1178, 1179, 1180, 1182, 1183, 1184};
    static constexpr int kSlashEdit = 1181;
    // The characters each text holds (its field's size less the terminating zero).
    static constexpr int MaxChars(int i) { return kProjInfoCapacity[i] - 1; }

    explicit CProjectInfoDlg(CWnd* pParent = nullptr);

    CString m_strText[kProjInfoTexts];
    CString m_strSlash = "  /";

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

// The project dialog on the program's eight texts; on OK each text goes back cut to its field. IDOK or
// IDCANCEL; bChanged tells whether a text differs from before.
INT_PTR RunProjectInfoDialog(CWnd* pParent, CLadProgram& program, bool& bChanged);

} // namespace lad
