// The relay password dialogs, all sending the password frame "PA": CPasswordDlg (template 751) changes the
// relay's password, CPasswordEntryDlg (779) enters the program's password while monitoring, and
// CPasswordPromptDlg (750) asks for the relay's password before a Read, a Write or a Monitor. A password is
// up to four hexadecimal digits; the edits take nothing else and show dots, and the typed texts are wiped
// once they have been sent. Both editors show them; each reaches its program through IPasswordHost.
#pragma once

#include "common/controls/EditorBuild.h"
#include "common/link/LinkOwner.h"
#include "common/link/RelayProtocol.h"
#include "platform/ui/Ui.h"

// What the password dialogs need of the view they act on: the link's owner their exchanges report to, the
// program's password and the session's record of the password the relay accepted, and the document's
// modified mark. The names match the editors' wider relay settings hosts, so one override answers both.
class IPasswordHost {
public:
    virtual ILinkOwner* SettingsLinkOwner() = 0;
    virtual void SetProgramPassword(int nValue) = 0;
    virtual void SetPasswordOk(int nValue) = 0;
    virtual void MarkModified() = 0;

protected:
    ~IPasswordHost() = default;
};

// The text's value: upper-cased, each character a hex digit, most significant first; empty is 0.
int PasswordValue(const CString& strText);
// Whether a password edit may hold the text: at most four characters 0-9, A-F, a-f.
bool IsPasswordText(const CString& strText);
// Overwrites the characters of a text before it is dropped.
void WipeText(CString& strText);

// The typing rule of a password edit: a change that brings another character gets the text before it back.
class CPasswordEditRule {
public:
    void Attach(CWnd* pDialog, int nEdit);
    void OnChange();

private:
    CWnd* m_pDialog = nullptr;
    int m_nEdit = 0;
    CString m_strLast;
    bool m_bRestoring = false;
};

// What "PA" answered (reply byte 7).
enum class PasswordReply { Failed, Accepted, Refused };

// The change of the relay's password. Each editor's template 751 has its own edits (QuarnFBD 1275 and 1276,
// QuarnLAD 1170 and 1171) and its own message dialog; the program's password follows only a new password the
// relay took.
class CPasswordDlg : public CDialog, public CRelayProtocol {
public:
    enum { IDD = 751 };
    static constexpr int kOldEdit = 1275;
    static constexpr int kNewEdit = 1276;
    static constexpr int kLadOldEdit = 1170;
    static constexpr int kLadNewEdit = 1171;
    static constexpr UINT kLadPasswordError = 61592;

    explicit CPasswordDlg(CWnd* pParent = nullptr, EditorBuild build = EditorBuild::Fbd);
    void SetHost(IPasswordHost* pHost);
    int OldEdit() const { return m_build == EditorBuild::Lad ? kLadOldEdit : kOldEdit; }
    int NewEdit() const { return m_build == EditorBuild::Lad ? kLadNewEdit : kNewEdit; }

    CString m_strOld;
    CString m_strNew;
    int m_bHasPassword = 0;
    int m_bDone = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChangeOld();
    afx_msg void OnChangeNew();
    DECLARE_MESSAGE_MAP()

private:
    PasswordReply SendPassword(int nValue);
    void ShowPasswordError();
    void Finish();
    // The relay took nValue: the program's password and the session's record follow.
    void TakeNewPassword(int nValue);

    EditorBuild m_build;
    IPasswordHost* m_pHost = nullptr;
    CPasswordEditRule m_oldRule, m_newRule;
};

class CPasswordEntryDlg : public CDialog, public CRelayProtocol {
public:
    enum { IDD = 779 };
    static constexpr int kEdit = 1324;

    explicit CPasswordEntryDlg(CWnd* pParent = nullptr, EditorBuild build = EditorBuild::Fbd);
    void SetHost(IPasswordHost* pHost);

    CString m_strPassword;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChangeText();
    DECLARE_MESSAGE_MAP()

private:
    IPasswordHost* m_pHost = nullptr;
    CPasswordEditRule m_rule;
};

class CPasswordPromptDlg : public CDialog, public CRelayProtocol {
public:
    enum { IDD = 750 };
    static constexpr int kNoPasswordCheck = 1273;
    static constexpr int kEdit = 1274;

    explicit CPasswordPromptDlg(ILinkOwner* pOwner, CWnd* pParent = nullptr);

    int m_bNoPassword = 0;
    CString m_strPassword;
    int m_bForced = 0; // set by the caller: the check box is not offered
    int m_bForcedOk = 0;
    int m_bOk = 0;
    int m_nPassword = 0; // the accepted value

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnNoPassword();
    afx_msg void OnChangeText();
    DECLARE_MESSAGE_MAP()

private:
    CPasswordEditRule m_rule;
};
