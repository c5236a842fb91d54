// The three password dialogs. The relay answers "PA" with byte 7 '0' when it takes the password and '1' when
// it refuses it.
#include "common/dialogs/PasswordDlgs.h"

#include "common/dialogs/EditPutBack.h"
#include "common/dialogs/MessageDlg.h"

#include "platform/ui/Edit.h"

#include <algorithm>

namespace {

const char* const kPasswordError = "Password error!!!";

bool IsHexChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

int PasswordValue(const CString& strText) {
    CString s = strText;
    s.MakeUpper();
    int value = 0;
    for (int i = 0; i < s.GetLength() && i < 4; ++i) {
        const int c = (unsigned char)s[i];
        value = value * 16 + (c > 64 ? c - 55 : c - 48);
    }
    WipeText(s);
    return value & 0xFFFF;
}

bool IsPasswordText(const CString& strText) {
    if (strText.GetLength() > 4)
        return false;
    for (int i = 0; i < strText.GetLength(); ++i)
        if (!IsHexChar(strText[i]))
            return false;
    return true;
}

void WipeText(CString& strText) {
    for (int i = 0; i < strText.GetLength(); ++i)
        strText.SetAt(i, '0');
    strText.Empty();
}

void CPasswordEditRule::Attach(CWnd* pDialog, int nEdit) {
    m_pDialog = pDialog;
    m_nEdit = nEdit;
    if (CEdit* pEdit = static_cast<CEdit*>(pDialog->GetDlgItem(nEdit)))
        pEdit->LimitText(4);
    pDialog->GetDlgItemText(nEdit, m_strLast);
}

void CPasswordEditRule::OnChange() {
    if (m_bRestoring || m_pDialog == nullptr || m_pDialog->GetSafeHwnd() == nullptr)
        return;
    CString text;
    m_pDialog->GetDlgItemText(m_nEdit, text);
    if (IsPasswordText(text)) {
        WipeText(m_strLast);
        m_strLast = text;
    } else {
        // The caret stays where the refused key went in: put back at the text's start, the keys typed after it
        // went in front of the digits before it, unseen behind the dots ("a", Z, 1 became "1a"), and that
        // password went to the relay.
        m_bRestoring = true;
        PutBackRefusedKey(static_cast<CEdit*>(m_pDialog->GetDlgItem(m_nEdit)), text, m_strLast);
        m_bRestoring = false;
    }
    WipeText(text);
}

// ---------------------------------------------------------------------------------------------------------------
// Change of the relay's password

CPasswordDlg::CPasswordDlg(CWnd* pParent, EditorBuild build)
    : CDialog(IDD, pParent),
      CRelayProtocol(build == EditorBuild::Lad ? RelayProgram::Lad : RelayProgram::Fbd, nullptr), m_build(build) {}

void CPasswordDlg::SetHost(IPasswordHost* pHost) {
    m_pHost = pHost;
    SetLinkOwner(pHost ? pHost->SettingsLinkOwner() : nullptr);
}

BEGIN_MESSAGE_MAP(CPasswordDlg, CDialog)
ON_EN_CHANGE(CPasswordDlg::kOldEdit, OnChangeOld)
ON_EN_CHANGE(CPasswordDlg::kNewEdit, OnChangeNew)
ON_EN_CHANGE(CPasswordDlg::kLadOldEdit, OnChangeOld)
ON_EN_CHANGE(CPasswordDlg::kLadNewEdit, OnChangeNew)
END_MESSAGE_MAP()

void CPasswordDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, OldEdit(), m_strOld);
    DDX_Text(pDX, NewEdit(), m_strNew);
    if (m_build == EditorBuild::Lad)
        DDV_MaxChars(pDX, m_strNew, 4);
}

BOOL CPasswordDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_oldRule.Attach(this, OldEdit());
    m_newRule.Attach(this, NewEdit());
    for (int id : {OldEdit(), NewEdit()})
        if (CEdit* p = static_cast<CEdit*>(GetDlgItem(id)))
            p->LimitText(4);
    m_bDone = 0;
    BYTE request[kReplyRoom] = {};
    BYTE reply[kReplyRoom] = {};
    BuildIdReadFrame(request);
    if (SendCommand(request, 0, reply) != kFailed && reply[7] >= '0' && reply[7] <= '9' && reply[8] >= '0' &&
        reply[8] <= '9')
        g_nStationId = (reply[7] - '0') * 10 + (reply[8] - '0');
    BuildModeReadFrame(request);
    if (SendCommand(request, 3, reply) != kReplyOk)
        return TRUE;
    m_bHasPassword = reply[12] == '1' ? 1 : 0;
    if (CWnd* p = GetDlgItem(OldEdit()))
        p->EnableWindow(m_bHasPassword);
    return TRUE;
}

void CPasswordDlg::OnChangeOld() {
    m_oldRule.OnChange();
}
void CPasswordDlg::OnChangeNew() {
    m_newRule.OnChange();
}

PasswordReply CPasswordDlg::SendPassword(int nValue) {
    BYTE request[kReplyRoom] = {};
    BYTE reply[kReplyRoom] = {};
    BuildPasswordFrame(request, nValue);
    const int result = SendCommand(request, 7, reply);
    std::fill(std::begin(request), std::end(request), BYTE(0));
    // Only a reply read whole answers: an exchange the link settled without one (kEmptyOrSettled) took
    // nothing, however empty its reply buffer reads.
    if (result != kReplyOk)
        return PasswordReply::Failed;
    return reply[7] == '1' ? PasswordReply::Refused : PasswordReply::Accepted;
}

void CPasswordDlg::ShowPasswordError() {
    if (m_build == EditorBuild::Lad) {
        CMessageDlg dlg(158, "System", this);
        if (!dlg.m_strText.LoadString(kLadPasswordError))
            dlg.m_strText = kPasswordError;
        dlg.DoModal();
        return;
    }
    CMessageDlg dlg(this);
    dlg.m_strText = kPasswordError;
    dlg.DoModal();
}

void CPasswordDlg::TakeNewPassword(int nValue) {
    m_bDone = 1;
    if (m_pHost) {
        m_pHost->SetProgramPassword(nValue);
        m_pHost->SetPasswordOk(nValue);
    }
}

void CPasswordDlg::Finish() {
    WipeText(m_strOld);
    WipeText(m_strNew);
    if (GetSafeHwnd()) {
        SetDlgItemText(OldEdit(), "");
        SetDlgItemText(NewEdit(), "");
    }
    EndDialog(IDOK);
}

void CPasswordDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    const int newValue = PasswordValue(m_strNew);
    const int oldValue = PasswordValue(m_strOld);
    if (m_bHasPassword) {
        const PasswordReply old = SendPassword(oldValue);
        if (old == PasswordReply::Failed)
            return;
        if (old == PasswordReply::Refused) {
            ShowPasswordError();
            Finish();
            return;
        }
    }
    // The new password is the program's only once the relay took it: a failed exchange keeps the dialog open
    // and the project as it was, a refusal says so.
    const PasswordReply taken = SendPassword(newValue);
    if (taken == PasswordReply::Failed)
        return;
    if (taken == PasswordReply::Accepted)
        TakeNewPassword(newValue);
    else
        ShowPasswordError();
    Finish();
}

// ---------------------------------------------------------------------------------------------------------------
// The program's password while monitoring

CPasswordEntryDlg::CPasswordEntryDlg(CWnd* pParent, EditorBuild build)
    : CDialog(IDD, pParent), CRelayProtocol(build == EditorBuild::Lad ? RelayProgram::Lad : RelayProgram::Fbd, nullptr) {}

void CPasswordEntryDlg::SetHost(IPasswordHost* pHost) {
    m_pHost = pHost;
    SetLinkOwner(pHost ? pHost->SettingsLinkOwner() : nullptr);
}

BEGIN_MESSAGE_MAP(CPasswordEntryDlg, CDialog)
ON_EN_CHANGE(CPasswordEntryDlg::kEdit, OnChangeText)
END_MESSAGE_MAP()

void CPasswordEntryDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kEdit, m_strPassword);
}

BOOL CPasswordEntryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_rule.Attach(this, kEdit);
    return TRUE;
}

void CPasswordEntryDlg::OnChangeText() {
    m_rule.OnChange();
}

void CPasswordEntryDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    int value = PasswordValue(m_strPassword);
    // FFFF is the relay's "no password".
    if (value == 0xFFFF)
        value = 0;
    BYTE request[kReplyRoom] = {};
    BYTE reply[kReplyRoom] = {};
    BuildPasswordFrame(request, value);
    const int result = SendCommand(request, 7, reply);
    std::fill(std::begin(request), std::end(request), BYTE(0));
    // Only a reply read whole answers: a failed exchange, or one the link settled without a reply, keeps the
    // dialog open and the program's password as it was.
    if (result != kReplyOk)
        return;
    if (m_pHost) {
        m_pHost->SetProgramPassword(value);
        m_pHost->SetPasswordOk(value);
        m_pHost->MarkModified();
    }
    WipeText(m_strPassword);
    SetDlgItemText(kEdit, "");
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------------------------------
// The relay's password before Read, Write or Monitor

CPasswordPromptDlg::CPasswordPromptDlg(ILinkOwner* pOwner, CWnd* pParent)
    : CDialog(IDD, pParent), CRelayProtocol(RelayProgram::Fbd, pOwner) {}

BEGIN_MESSAGE_MAP(CPasswordPromptDlg, CDialog)
ON_BN_CLICKED(CPasswordPromptDlg::kNoPasswordCheck, OnNoPassword)
ON_EN_CHANGE(CPasswordPromptDlg::kEdit, OnChangeText)
END_MESSAGE_MAP()

void CPasswordPromptDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kNoPasswordCheck, m_bNoPassword);
    DDX_Text(pDX, kEdit, m_strPassword);
}

BOOL CPasswordPromptDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_rule.Attach(this, kEdit);
    if (m_bForced)
        if (CWnd* p = GetDlgItem(kNoPasswordCheck))
            p->EnableWindow(FALSE);
    return TRUE;
}

void CPasswordPromptDlg::OnNoPassword() {
    const BOOL checked = IsDlgButtonChecked(kNoPasswordCheck) == BST_CHECKED;
    if (CWnd* p = GetDlgItem(kEdit))
        p->EnableWindow(!checked);
}

void CPasswordPromptDlg::OnChangeText() {
    m_rule.OnChange();
}

void CPasswordPromptDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    const int value = PasswordValue(m_strPassword);
    WipeText(m_strPassword);
    if (!m_bForced && m_bNoPassword) {
        m_bOk = 1;
        EndDialog(IDOK);
        return;
    }
    BYTE request[kReplyRoom] = {};
    BYTE reply[kReplyRoom] = {};
    BuildPasswordFrame(request, value);
    const int result = SendCommand(request, 7, reply);
    std::fill(std::begin(request), std::end(request), BYTE(0));
    if (result == kFailed)
        return;
    if (reply[7] == '0') {
        if (m_bForced)
            m_bForcedOk = 1;
        else
            m_bOk = 1;
        m_nPassword = value;
    }
    EndDialog(IDOK);
}
