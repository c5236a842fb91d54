// Two small dialogs that take a line of text. CTextEntryDlg (template 282) asks for the new IP address of an
// Ethernet link module and that module's identifier (at most 17 characters). CShortTextDlg (template 273)
// takes a text of at most 15 characters and undoes, whole, any edit that would make it longer.
#pragma once

#include "common/controls/EditorBuild.h"

#include "platform/core/String.h"
#include "platform/ui/Ui.h"

class CTextEntryDlg : public CDialog {
public:
    enum { IDD = 282 };
    static constexpr int kAddressEdit = 1315;
    static constexpr int kModuleEdit = 1318;
    static constexpr int kMaxModuleChars = 17;
    explicit CTextEntryDlg(CWnd* pParent = nullptr);

    CString m_strAddress; // out: the address field's text when OK was pressed
    CString m_strModule;  // in and out

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

class CShortTextDlg : public CDialog {
public:
    enum { IDD = 273 };
    static constexpr int kMaxChars = 15;
    explicit CShortTextDlg(CWnd* pParent = nullptr, EditorBuild build = EditorBuild::Fbd);

    CString m_strText; // in and out

    // The edit control of the build: 1341 in QuarnFBD, 1136 in QuarnLAD.
    int EditId() const { return m_build == EditorBuild::Lad ? 1136 : 1341; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTextChange();
    DECLARE_MESSAGE_MAP()

private:
    EditorBuild m_build;
};
