// The painted list (LAD): a report-view list that paints its selected row itself (white, texts centred in a
// normal-weight font, a blue frame) and passes keys and clicks on to the dialog that shows it. Its own
// clicks only select the row under the point; a click beside every row selects nothing.
#pragma once

#include "platform/ui/ListCtrl.h"
#include "platform/ui/Ui.h"

class CPaintedListCtrl : public CListCtrl {
public:
    CPaintedListCtrl() = default;

    // The row under a client point and, through pnColumn, the column whose span holds x; -1 when no row.
    int HitTestEx(CPoint point, int* pnColumn = nullptr) const;
    // The row under the point of the mouse message being handled (its screen point): -1 when the press was
    // not on the list or beside every row. A dialog hears the list's presses in the list's coordinates and
    // its own in its own; the screen point tells them apart.
    int RowOfPress() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The frame colour of the selected row.
    static constexpr COLORREF kFrameColor = RGB(10, 33, 192);
    // The message an emptied cell sends to the parent (wParam row, lParam column).
    static constexpr UINT kEmptyCellMessage = WM_USER + 4;

protected:
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void TakeFocus();
};
