// The painted question dialogs: CQuestionDlg asks Yes or No (template 775; DoModal gives IDOK for Yes and
// IDCANCEL for No, Esc and the close box), CYesNoCancelDlg is the save prompt (template 778; the answer is
// m_nChoice: 2 Yes, 1 No, 0 Cancel). Both grow to their question and paint it themselves. QuarnLAD builds the
// yes/no question with its own face and takes the room above the buttons from Yes and their distance from the
// bottom from No.
#pragma once

#include "common/controls/EditorBuild.h"

#include "platform/core/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"

class CQuestionDlg : public CDialog {
public:
    enum { IDD = 775 };
    explicit CQuestionDlg(CWnd* pParent = nullptr, EditorBuild build = EditorBuild::Fbd);

    CButton m_btnYes; // control 1 (IDOK)
    CButton m_btnNo;  // control 2 (IDCANCEL)
    CString m_strText;
    CRect m_rcText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    EditorBuild m_build;
    const char* Face() const;
};

class CYesNoCancelDlg : public CDialog {
public:
    enum { IDD = 778 };
    static constexpr int kNoButton = 1323;
    explicit CYesNoCancelDlg(CWnd* pParent = nullptr);

    CButton m_btnYes;    // control 1 (IDOK)
    CButton m_btnNo;     // control 1323
    CButton m_btnCancel; // control 2 (IDCANCEL)
    CString m_strText;
    CRect m_rcText;
    int m_nChoice = 0; // 2 Yes, 1 No, 0 Cancel; set on every way the dialog ends

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnPaint();
    afx_msg void OnNo();
    DECLARE_MESSAGE_MAP()
};
