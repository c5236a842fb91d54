// The yes/no question and the save prompt.
#include "common/dialogs/QuestionDlg.h"

#include "common/dialogs/PaintedText.h"

namespace {
// QuarnFBD's face name is misspelt on purpose: the font mapper gives it its default face.
constexpr const char kFbdFace[] = "Syetem";
constexpr const char kLadFace[] = "System";
} // namespace

BEGIN_MESSAGE_MAP(CQuestionDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CQuestionDlg::CQuestionDlg(CWnd* pParent, EditorBuild build) : CDialog(IDD, pParent), m_build(build) {}

const char* CQuestionDlg::Face() const {
    return m_build == EditorBuild::Lad ? kLadFace : kFbdFace;
}

void CQuestionDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnYes);
    DDX_Control(pDX, IDCANCEL, m_btnNo);
}

BOOL CQuestionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // QuarnFBD: distance from the bottom from Yes, room above from No; QuarnLAD the other way round.
    const bool bLad = m_build == EditorBuild::Lad;
    m_rcText = FitDialogToText(this, {&m_btnYes, &m_btnNo}, TextDialogRule::Question, bLad ? 1 : 0,
                               bLad ? 0 : 1, m_strText, Face());
    return TRUE;
}

void CQuestionDlg::OnPaint() {
    CPaintDC dc(this);
    PaintDialogText(dc, m_strText, m_rcText, Face());
}

BEGIN_MESSAGE_MAP(CYesNoCancelDlg, CDialog)
ON_WM_PAINT()
ON_BN_CLICKED(CYesNoCancelDlg::kNoButton, OnNo)
END_MESSAGE_MAP()

CYesNoCancelDlg::CYesNoCancelDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CYesNoCancelDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnYes);
    DDX_Control(pDX, kNoButton, m_btnNo);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

BOOL CYesNoCancelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_rcText = FitDialogToText(this, {&m_btnYes, &m_btnNo, &m_btnCancel}, TextDialogRule::Question, 0, 2,
                               m_strText, kFbdFace);
    return TRUE;
}

void CYesNoCancelDlg::OnOK() {
    m_nChoice = 2;
    CDialog::OnOK();
}

void CYesNoCancelDlg::OnNo() {
    m_nChoice = 1;
    // The base class's Cancel, so that the choice stays 1.
    CDialog::OnCancel();
}

void CYesNoCancelDlg::OnCancel() {
    m_nChoice = 0;
    CDialog::OnCancel();
}

void CYesNoCancelDlg::OnPaint() {
    CPaintDC dc(this);
    PaintDialogText(dc, m_strText, m_rcText, kFbdFace);
}
