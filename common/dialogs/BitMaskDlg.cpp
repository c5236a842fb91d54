// The panel option dialog: the word shown as ticked boxes for clear bits, and built back on OK.
#include "common/dialogs/BitMaskDlg.h"

namespace {
constexpr UINT kFbdTemplate = 2036;
constexpr UINT kLadTemplate = 280;
} // namespace

CBitMaskDlg::CBitMaskDlg(CWnd* pParent, EditorBuild build)
    : CDialog(build == EditorBuild::Lad ? kLadTemplate : kFbdTemplate, pParent) {}

void CBitMaskDlg::BoxesFromMask(unsigned nMask, int (&bCheck)[kBoxes]) {
    const unsigned w = ~nMask;
    for (int i = 0; i < kBoxes; ++i)
        bCheck[i] = (w >> kBoxBits[i]) & 1u;
}

unsigned CBitMaskDlg::MaskFromBoxes(const int (&bCheck)[kBoxes]) {
    unsigned nMask = 0;
    for (int i = 0; i < kBoxes; ++i)
        if (!bCheck[i])
            nMask |= 1u << kBoxBits[i];
    return nMask;
}

void CBitMaskDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kBoxes; ++i)
        DDX_Check(pDX, kBoxIds[i], m_bCheck[i]);
}

BOOL CBitMaskDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    BoxesFromMask(m_nMask, m_bCheck);
    UpdateData(FALSE);
    return TRUE;
}

void CBitMaskDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    m_nMask = MaskFromBoxes(m_bCheck);
    EndDialog(IDOK);
}
