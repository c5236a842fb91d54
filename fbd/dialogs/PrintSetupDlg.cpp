// The print set-up dialog: texts with typing limits, the parts to print and the paper row.
#include "fbd/dialogs/PrintSetupDlg.h"

namespace fbd {

// The six text edits' change notices all end in KeepWithinLimit with their index into m_strTexts.
BEGIN_MESSAGE_MAP(CPrintSetupDlg, CDialog)
ON_EN_CHANGE(CPrintSetupDlg::kTitleEdit, OnChangeTitle)
ON_EN_CHANGE(CPrintSetupDlg::kCompanyEdit, OnChangeCompany)
ON_EN_CHANGE(CPrintSetupDlg::kProgrammerEdit, OnChangeProgrammer)
ON_EN_CHANGE(CPrintSetupDlg::kRemarkEdit, OnChangeRemark)
ON_EN_CHANGE(CPrintSetupDlg::kVersionEdit, OnChangeVersion)
ON_EN_CHANGE(CPrintSetupDlg::kDateEdit, OnChangeDate)
END_MESSAGE_MAP()

namespace {
// Same order as m_strTexts and kTypingLimits: title, company, programmer, remark, version, date.
constexpr int kTextEdits[6] = {CPrintSetupDlg::kTitleEdit,      CPrintSetupDlg::kCompanyEdit,
                               CPrintSetupDlg::kProgrammerEdit, CPrintSetupDlg::kRemarkEdit,
                               CPrintSetupDlg::kVersionEdit,    CPrintSetupDlg::kDateEdit};
} // namespace

CPrintSetupDlg::CPrintSetupDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPrintSetupDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < 6; ++i) {
        DDX_Text(pDX, kTextEdits[i], m_strTexts[i]);
        // The 1000-character check on OK is only an outer cap. The real per-text limits are the
        // lower ones that KeepWithinLimit enforces while typing.
        DDV_MaxChars(pDX, m_strTexts[i], 1000);
    }
    DDX_Text(pDX, kSlashEdit, m_strSlash);
    DDX_Check(pDX, kSheetCheck, m_bSheet);
    DDX_Check(pDX, kParamListCheck, m_bParamList);
    DDX_Check(pDX, kLcdCheck, m_bLcd);
    DDX_Check(pDX, kTitleCheck, m_bTitle);
    DDX_Control(pDX, kPaperCombo, m_comboPaper);
}

BOOL CPrintSetupDlg::OnInitDialog() {
    // The base OnInitDialog fills the edits, and that raises change notices. The flag makes
    // KeepWithinLimit ignore them.
    m_bRefilling = true;
    CDialog::OnInitDialog();
    m_comboPaper.SetCurSel(m_nPaperRow);
    m_bRefilling = false;
    return TRUE;
}

// The edit's text grew past its limit: the text as it was before the keystroke comes back.
void CPrintSetupDlg::KeepWithinLimit(int nText) {
    if (m_bRefilling)
        return;
    // The member still holds the last accepted text. UpdateData(TRUE) reads every control, and
    // UpdateData(FALSE) writes them all back. The flag keeps that write-back's own change notices
    // from coming back in.
    const CString saved = m_strTexts[nText];
    UpdateData(TRUE);
    if (m_strTexts[nText].GetLength() > kTypingLimits[nText])
        m_strTexts[nText] = saved;
    m_bRefilling = true;
    UpdateData(FALSE);
    m_bRefilling = false;
}

void CPrintSetupDlg::OnOK() {
    UpdateData(TRUE);
    // GetCurSel answers -1 when no paper row is selected.
    m_nPaperRow = m_comboPaper.GetCurSel();
    EndDialog(IDOK);
}

} // namespace fbd
