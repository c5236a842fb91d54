// The page format dialog: the two counts, the question before hiding blocks, and OK.
#include "fbd/dialogs/PageFormatDlg.h"

#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/BlockView.h"

#include <algorithm>

namespace fbd {

BEGIN_MESSAGE_MAP(CPageFormatDlg, CDialog)
ON_CBN_SELCHANGE(CPageFormatDlg::kDownCombo, OnSelChangeDown)
ON_CBN_SELCHANGE(CPageFormatDlg::kAcrossCombo, OnSelChangeAcross)
END_MESSAGE_MAP()

void CPageFormatDlg::PagesNeeded(const CFbdProgram& program, int& nDown, int& nAcross) {
    // Both counts start at 1, so a sheet with no blocks, or only null entries, needs one page each
    // way. A width or height of zero or less is taken as 1 so the divisions below never divide by
    // zero.
    nDown = nAcross = 1;
    const int w = g_nPageWidth > 0 ? g_nPageWidth : 1, h = g_nPageHeight > 0 ? g_nPageHeight : 1;
    for (const CItemBase* b : program.m_blockList.m_blocks) {
        if (b == nullptr)
            continue;
        // A block's page row is its y divided by the page height, plus one for the count. For
        // example, with a height of 800 and y = 1700 the row is 2, so 3 pages down are needed.
        // Negative positions are clamped to 0 and count as the first page.
        nDown = std::max(nDown, std::max(0, b->m_ptPos.y) / h + 1);
        nAcross = std::max(nAcross, std::max(0, b->m_ptPos.x) / w + 1);
    }
}

void CPageFormatDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kAcrossCombo, m_comboAcross);
    DDX_Control(pDX, kDownCombo, m_comboDown);
}

BOOL CPageFormatDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_pOwner == nullptr)
        return TRUE;
    const CFbdProgram& program = m_pOwner->PageFormatProgram();
    // The counts at opening are kept so that a No answer can go back to them.
    m_nDownAtOpen = program.m_nPagesDown;
    m_nAcrossAtOpen = program.m_nPagesAcross;
    PagesNeeded(program, m_nNeedDown, m_nNeedAcross);
    // Combo row k stands for k + 1 pages, so the count is shifted down by one to select its row.
    m_comboDown.SetCurSel(m_nDownAtOpen - 1);
    m_comboAcross.SetCurSel(m_nAcrossAtOpen - 1);
    return TRUE;
}

void CPageFormatDlg::OnSelChangeDown() {
    m_nDownRow = m_comboDown.GetCurSel();
    UpdateData(TRUE);
    // A choice of at least the needed count hides no block, so no question is asked.
    if (m_nDownRow + 1 >= m_nNeedDown || m_pOwner == nullptr)
        return;
    CString text;
    text.LoadString(IDS_PAGES_HIDE_BLOCKS);
    // A non-zero answer (Yes) keeps the smaller choice even though blocks fall off the sheet.
    if (m_pOwner->AskPageFormatQuestion(text))
        return;
    // On No, the selection goes back to the count at opening if that count already showed every
    // block. Otherwise it goes to the needed count, capped at the combo's maximum. For example,
    // need 3 and open 2 give row 2, which is 3 pages.
    m_nDownRow = m_nDownAtOpen > m_nNeedDown ? m_nDownAtOpen - 1 : std::min(m_nNeedDown, kMaxPagesDown) - 1;
    m_comboDown.SetCurSel(m_nDownRow);
    UpdateData(TRUE);
}

void CPageFormatDlg::OnSelChangeAcross() {
    m_nAcrossRow = m_comboAcross.GetCurSel();
    UpdateData(TRUE);
    if (m_nAcrossRow + 1 >= m_nNeedAcross || m_pOwner == nullptr)
        return;
    CString text;
    text.LoadString(IDS_PAGES_HIDE_BLOCKS);
    if (m_pOwner->AskPageFormatQuestion(text))
        return;
    m_nAcrossRow =
        m_nAcrossAtOpen > m_nNeedAcross ? m_nAcrossAtOpen - 1 : std::min(m_nNeedAcross, kMaxPagesAcross) - 1;
    m_comboAcross.SetCurSel(m_nAcrossRow);
    UpdateData(TRUE);
}

void CPageFormatDlg::OnOK() {
    if (m_pOwner != nullptr) {
        CFbdProgram& program = m_pOwner->PageFormatProgram();
        // GetCurSel gives -1 when nothing is selected. The range checks then leave the program's
        // count unchanged.
        const int nDown = m_comboDown.GetCurSel(), nAcross = m_comboAcross.GetCurSel();
        if (nDown >= 0 && nDown < kMaxPagesDown)
            program.m_nPagesDown = nDown + 1;
        if (nAcross >= 0 && nAcross < kMaxPagesAcross)
            program.m_nPagesAcross = nAcross + 1;
        // The owner is told after both counts are written.
        m_pOwner->PageFormatChanged();
    }
    EndDialog(IDOK);
}

} // namespace fbd
