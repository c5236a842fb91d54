// The Compare result window: its rows and the cursor move of a click.
#include "lad/dialogs/CompareResultDlg.h"

#include "lad/program/LadProgram.h"

namespace lad {

namespace {

constexpr UINT IDS_COMPARE_LINE = 61645;
constexpr UINT IDS_COMPARE_DIFFERENCE = 61711;
constexpr UINT IDS_COMPARE_KIND_FIRST = 61712; // contact, coil, parameters, links
constexpr UINT IDS_COMPARE_NONE = 61726;
constexpr UINT IDS_COMPARE_NUMBER = 61727;
// Cursor columns of a display line: a cell and the link position right of it, five times, then the coil.
constexpr int kCursorColumns = 11;

CString Text(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

CString ThreeDigits(int n) {
    CString s;
    s.Format("%.3d", n);
    return s;
}

} // namespace

std::vector<CompareRowText> CompareRowTexts(const std::deque<CompareDiff>& diffs) {
    std::vector<CompareRowText> rows;
    if (diffs.empty()) {
        rows.push_back({"0", Text(IDS_COMPARE_NONE), ""});
        return rows;
    }
    rows.reserve(diffs.size());
    int n = 0;
    for (const CompareDiff& d : diffs) {
        CompareRowText row;
        row.strNumber = ThreeDigits(++n);
        row.strLine = ThreeDigits(d.nLine + 1);
        if (d.nKind >= image::kDiffContact && d.nKind <= image::kDiffLink)
            row.strKind = Text(IDS_COMPARE_KIND_FIRST + (UINT)(d.nKind - image::kDiffContact));
        rows.push_back(row);
    }
    return rows;
}

int CompareCursorColumn(const CompareDiff& diff) {
    if (diff.nColumn < 0 || diff.nLine < 0 || diff.nLine >= kDisplayRows)
        return -1;
    int nColumn = -1;
    if (diff.nKind >= image::kDiffContact && diff.nKind <= image::kDiffParameter)
        nColumn = 2 * diff.nColumn;
    else if (diff.nKind == image::kDiffLink)
        nColumn = 2 * diff.nColumn + 1;
    return nColumn < kCursorColumns ? nColumn : -1;
}

BEGIN_MESSAGE_MAP(CCompareResultDlg, CDialog)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CCompareResultDlg::CCompareResultDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CCompareResultDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
}

BOOL CCompareResultDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.DeleteAllItems();
    while (m_list.DeleteColumn(0)) {
    }
    CRect rc;
    m_list.GetClientRect(&rc);
    m_list.InsertColumn(0, "", LVCFMT_LEFT, 0);
    m_list.InsertColumn(1, Text(IDS_COMPARE_NUMBER), LVCFMT_LEFT, rc.Width() / 4);
    m_list.InsertColumn(2, Text(IDS_COMPARE_LINE), LVCFMT_LEFT, rc.Width() / 4);
    m_list.InsertColumn(3, Text(IDS_COMPARE_DIFFERENCE), LVCFMT_LEFT, rc.Width() / 2);
    const std::vector<CompareRowText> rows = CompareRowTexts(m_diffs);
    for (int i = 0; i < (int)rows.size(); ++i) {
        m_list.InsertItem(i, "");
        m_list.SetItemText(i, 1, rows[i].strNumber);
        m_list.SetItemText(i, 2, rows[i].strLine);
        m_list.SetItemText(i, 3, rows[i].strKind);
    }
    return TRUE;
}

BOOL CCompareResultDlg::ShowDifferences(CWnd* pParent, IFindHost* pHost, std::vector<CompareDiff> diffs) {
    if (!GetSafeHwnd()) {
        if (!Create(IDD, pParent))
            return FALSE;
    }
    if (CWnd* pMain = AfxGetMainWnd())
        CenterWindow(pMain);
    m_pHost = pHost;
    m_diffs.assign(diffs.begin(), diffs.end());
    ShowWindow(SW_SHOW);
    OnInitDialog();
    return TRUE;
}

// The list hands its presses to the dialog in its own coordinates, and a press on the dialog's margin comes
// in the dialog's: the press's screen point tells whether it was on the list and on which row.
void CCompareResultDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDown(nFlags, point);
    if (m_diffs.empty())
        return;
    const int nRow = m_list.RowOfPress();
    if (nRow < 0 || nRow >= (int)m_diffs.size())
        return;
    m_list.SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
    m_list.Invalidate(TRUE);
    const CompareDiff& d = m_diffs[(size_t)nRow];
    const int nColumn = CompareCursorColumn(d);
    if (m_pHost && nColumn >= 0)
        m_pHost->SetCursorCell(d.nLine, nColumn);
}

} // namespace lad
