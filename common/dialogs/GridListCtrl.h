// CGridListCtrl: a report-view list whose cells (from column 2 on) are edited in place by CGridCellEdit. The
// owning dialog finds the cell under a click with HitTestEx and opens the editor with EditSubItem; the editor
// moves to neighbouring cells by keyboard and stores its text through the list's end-of-edit notification. An
// editor is made with new, takes the focus, and deletes itself when its window goes. QuarnFBD's truth table
// takes only '0' and '1' in its cells; QuarnLAD's value list paints column 2 itself (paint mode 2).
#pragma once

#include "common/controls/EditorBuild.h"

#include "platform/core/String.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Ui.h"

class CGridCellEdit;

class CGridListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CGridListCtrl)
public:
    // Sent to the parent when an edit leaves a cell empty: wParam the row, lParam the column.
    static constexpr UINT kMsgCellEmptied = 0x0400 + 4;
    static constexpr UINT kEditorId = 1001;

    explicit CGridListCtrl(EditorBuild build = EditorBuild::Fbd);
    ~CGridListCtrl() override;

    int m_nPaintMode = 0; // 2: the list paints column 2 itself and gives the editors its font
    CFont m_font;

    EditorBuild GetBuild() const { return m_build; }
    // Opens an editor over the cell; none for columns 0 and 1, a row that cannot be shown, a column beyond
    // the header or narrower than 5 pixels.
    CGridCellEdit* EditSubItem(int nItem, int nColumn);
    // The row under a client point (-1 for none) and its column through pColumn (0 when none).
    int HitTestEx(CPoint point, int* pColumn) const;
    int GetColumnCount() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CWnd* OwnerOrParent() const;
    // The extra painting of column 2 (paint mode 2); only the visible part is painted.
    void PaintColumn2();

private:
    EditorBuild m_build;
};

class CGridCellEdit : public CEdit {
    DECLARE_DYNAMIC(CGridCellEdit)
public:
    CGridCellEdit(CGridListCtrl* pList, int nItem, int nColumn, const CString& strInitText);

    CGridListCtrl* m_pList;
    int m_nItem;
    int m_nColumn;
    CString m_strInitText;
    int m_bCancelled = 0;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

    // Tells the list's parent the cell's new text (none when cancelled).
    void SendEndEdit();
    bool IsFbd() const { return m_pList->GetBuild() == EditorBuild::Fbd; }
    // A paste into a truth table cell: the clipboard holds a lone 0 or 1.
    static bool FbdPasteFits();

private:
    bool m_bEnding = false; // the edit is ending: a second loss of focus on the way out changes nothing
};
