// CCompareResultDlg, the modeless list of the differences a Compare found between the project's ladder and the
// relay's (template 517, list 1308): one row per difference, its number, its display line and what differs. A
// click on a row puts the view's cursor on the difference (the cell, the coil, or the link position right of
// the cell) through IFindHost and scrolls it into sight. The view owns one window; every Compare refills it
// (ShowDifferences), OK and Cancel hide it. The rows and the cursor columns are window-free (CompareRowTexts,
// CompareCursorColumn).
#pragma once

#include "lad/dialogs/FindOperandDlg.h"
#include "lad/link/image/LadCompare.h"

#include "common/controls/PaintedListCtrl.h"

#include "platform/ui/Ui.h"

#include <deque>
#include <vector>

namespace lad {

using image::CompareDiff;

// The texts of one list row: the number, the display line, the kind ("" for a kind outside 1-4).
struct CompareRowText {
    CString strNumber, strLine, strKind;
};
// The rows of a list of differences: "001", "002", ... with the line + 1 in three digits and the kind's text;
// no difference gives the one row "0" with the no-difference text.
std::vector<CompareRowText> CompareRowTexts(const std::deque<CompareDiff>& diffs);
// The cursor column of a difference: 2 x cell for a contact, a coil or a block's parameters, 2 x cell + 1 (the
// link position right of the cell) for a link; -1 for a cell or kind outside the grid.
int CompareCursorColumn(const CompareDiff& diff);

class CCompareResultDlg : public CDialog {
public:
    enum { IDD = 517 };
    static constexpr int kList = 1308;

    explicit CCompareResultDlg(CWnd* pParent = nullptr);

    // The filler's contract: made when the window does not exist (the parent as its owner, centred on the
    // main window), the differences replaced, shown and the list refilled. FALSE when the window cannot be made.
    BOOL ShowDifferences(CWnd* pParent, IFindHost* pHost, std::vector<CompareDiff> diffs);

    std::deque<CompareDiff> m_diffs;
    IFindHost* m_pHost = nullptr;
    CPaintedListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // A press on a row (the list forwards its presses here; the dialog's margin has its own): the row is
    // selected and the view's cursor moved to its difference. Nothing for the "0" row, beside every row or on
    // the margin.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

} // namespace lad
