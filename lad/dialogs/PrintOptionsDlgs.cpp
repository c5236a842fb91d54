// The print options and the project information dialogs.
#include "lad/dialogs/PrintOptionsDlgs.h"

#include "platform/ui/Edit.h"

#include <cstdlib>
#include <cstring>

namespace lad {

BEGIN_MESSAGE_MAP(CPrintRangeDlg, CDialog)
ON_BN_CLICKED(CPrintRangeDlg::kPreview, OnPreview)
END_MESSAGE_MAP()

CPrintRangeDlg::CPrintRangeDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPrintRangeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kFirstEdit, m_editFirst);
    DDX_Control(pDX, kLastEdit, m_editLast);
    for (int i = 0; i < kPrintOptionCount; ++i)
        DDX_Check(pDX, kOptionChecks[i], m_options[i]);
    DDX_Check(pDX, kOption6, m_bOption6);
    DDX_CBIndex(pDX, kPaperCombo, m_nPaperIndex);
}

BOOL CPrintRangeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_editFirst.m_behavior.SetMask("###");
    m_editLast.m_behavior.SetMask("###");
    CString text;
    text.Format("%d", m_nFirstLine);
    m_editFirst.SetWindowText(text);
    text.Format("%d", m_nLastLine);
    m_editLast.SetWindowText(text);
    return TRUE;
}

BOOL CPrintRangeDlg::ReadFields() {
    if (!UpdateData(TRUE))
        return FALSE;
    CString text;
    m_editFirst.GetWindowText(text);
    m_nFirstLine = std::atoi(text);
    m_editLast.GetWindowText(text);
    m_nLastLine = std::atoi(text);
    if (m_nFirstLine == 0 && m_nLastLine > 0)
        m_nFirstLine = 1;
    if (m_onStore)
        m_onStore(*this);
    return TRUE;
}

void CPrintRangeDlg::OnOK() {
    if (!ReadFields())
        return;
    m_nResult = kResultOk;
    EndDialog(IDOK);
}

void CPrintRangeDlg::OnPreview() {
    if (!ReadFields())
        return;
    m_nResult = kResultPreview;
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_COMMAND, kPreviewCommand, 0);
    EndDialog(IDCANCEL);
}

void CPrintRangeDlg::OnCancel() {
    m_nResult = kResultCancel;
    CDialog::OnCancel();
}

CProjectInfoDlg::CProjectInfoDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CProjectInfoDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kProjInfoTexts; ++i) {
        DDX_Text(pDX, kTextEdits[i], m_strText[i]);
        DDV_MaxChars(pDX, m_strText[i], MaxChars(i));
    }
    DDX_Text(pDX, kSlashEdit, m_strSlash);
}

BOOL CProjectInfoDlg::OnInitDialog() {
    m_strSlash = "  /";
    CDialog::OnInitDialog();
    for (int i = 0; i < kProjInfoTexts; ++i)
        if (CEdit* p = static_cast<CEdit*>(GetDlgItem(kTextEdits[i])))
            p->LimitText((UINT)MaxChars(i));
    return TRUE;
}

INT_PTR RunProjectInfoDialog(CWnd* pParent, CLadProgram& program, bool& bChanged) {
    bChanged = false;
    CProjectInfoDlg dlg(pParent);
    for (int i = 0; i < kProjInfoTexts; ++i)
        dlg.m_strText[i] = program.ProjInfo(i);
    const INT_PTR result = dlg.DoModal();
    if (result != IDOK)
        return result;
    for (int i = 0; i < kProjInfoTexts; ++i) {
        const CString before = program.ProjInfo(i);
        std::memset(program.m_projInfo[i], 0, kProjInfoSlotBytes);
        program.SetProjInfo(i, dlg.m_strText[i].Left(CProjectInfoDlg::MaxChars(i)));
        bChanged = bChanged || program.ProjInfo(i) != before;
    }
    return result;
}

} // namespace lad
