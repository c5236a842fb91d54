// The truth table dialog: the table built from the mask, the Output cells edited in place, the mask read
// back from the cells.
#include "fbd/dialogs/BooleanDlg.h"

#include "fbd/blocks/BlockText.h"

#include <cstdlib>

namespace fbd {

namespace {

constexpr UINT kStrInput = 61561;
constexpr UINT kStrOutput = 61563;

} // namespace

BEGIN_MESSAGE_MAP(CBooleanDlg, CDialog)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CBooleanDlg::CBooleanDlg(CWnd* pParent) : CDialog(IDD, pParent), m_list(EditorBuild::Fbd) {}

int CBooleanDlg::MaskOfCells(const CString (&cells)[16]) {
    // Each cell's number weighed by its row's power of two; the cells hold only 0 or 1 (the editor takes no
    // other character, typed or pasted), so each sets at most its own row's bit.
    int mask = 0;
    for (int i = 0; i < 16; ++i)
        mask += std::atoi(cells[i]) * (1 << i);
    return mask;
}

void CBooleanDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
    DDX_Text(pDX, kLabelEdit, m_strText);
}

BOOL CBooleanDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int n = m_list.GetColumnCount(); n > 0; --n)
        m_list.DeleteColumn(0);
    CRect rc;
    m_list.GetClientRect(&rc);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES);
    const CString input = ResourceText(kStrInput);
    m_list.InsertColumn(0, "", LVCFMT_CENTER, 0);
    for (int c = 1; c <= 4; ++c) {
        CString head;
        head.Format("%d", c);
        m_list.InsertColumn(c, input + head, LVCFMT_LEFT, rc.Width() / 5);
    }
    m_list.InsertColumn(kOutputColumn, ResourceText(kStrOutput), LVCFMT_LEFT, rc.Width() / 5);
    m_list.SetColumnWidth(0, 0);
    m_list.SetColumnWidth(kOutputColumn, LVSCW_AUTOSIZE_USEHEADER);
    for (int i = 0; i < 16; ++i) {
        m_list.InsertItem(i, "");
        for (int b = 0; b < 4; ++b)
            m_list.SetItemText(i, b + 1, (i >> b) & 1 ? "1" : "0");
        m_list.SetItemText(i, kOutputColumn, (m_nMask >> i) & 1 ? "1" : "0");
    }
    return TRUE;
}

// A click the list passes on (in the list's client coordinates): the Output cell under it opens its editor.
void CBooleanDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!m_bEditable)
        return;
    CDialog::OnLButtonDown(nFlags, point);
    int column = 0;
    const int row = m_list.HitTestEx(point, &column);
    if (row < 0 || column != kOutputColumn || (m_list.GetStyle() & LVS_EDITLABELS) == 0)
        return;
    if (CGridCellEdit* pEdit = m_list.EditSubItem(row, column))
        pEdit->LimitText(1);
}

void CBooleanDlg::OnOK() {
    CString cells[16];
    for (int i = 0; i < 16; ++i)
        cells[i] = m_list.GetItemText(i, kOutputColumn);
    m_nMask = MaskOfCells(cells);
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

} // namespace fbd
