// The editable list: CEditListCore (the 250 packed records, the typing check, storing, the type combo) on a
// report-view list, with its two in-place editors. CCellEdit takes a typed value for a cell, CCellCombo the
// type of a row; both are made with new by the list, write straight into the record of their row and delete
// themselves when their window goes. When an editor closes, LVN_ENDLABELEDIT goes to the list's parent,
// which reflects it to the list, and the list shows the carried text in the cell.
#pragma once

#include "common/controls/EditListCore.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Ui.h"

class CEditListCtrl;

// The column that shows a row's value and the one that shows the range of its type.
constexpr int kEditListValueColumn = 3;
constexpr int kEditListRangeColumn = 4;

class CCellEdit : public CEdit {
public:
    CCellEdit(CEditListCtrl* pList, int nItem, int nColumn, const CString& strInitText);

    CEditListCtrl* m_pList;
    int m_nItem;
    int m_nColumn;
    CString m_strInitText;
    int m_bCancelled = 0;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PostNcDestroy() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    // Stores the edit's text into the record of its row (not when bCancelled, nor a text that is no value of
    // the row's type); the text the cell is to show, or nothing. bClosing: the edit ends, and its own text
    // becomes the stored one too (a ranged 0 shows 01); an Enter leaves the text as typed.
    std::optional<CString> StoreInRow(BOOL bCancelled, bool bClosing);
    // The end-of-edit notification to the list's parent; pszText null: the cell keeps its text.
    void SendEndEdit(const char* pszText);
    bool m_bClosing = false;
    friend class CEditListCtrl;
};

class CCellCombo : public CComboBox {
public:
    CCellCombo(CEditListCtrl* pList, int nItem, int nColumn, const CString& strInitText);

    CEditListCtrl* m_pList;
    int m_nItem;
    int m_nColumn;
    CString m_strInitText;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PostNcDestroy() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSelChange();
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    bool m_bClosing = false;
    friend class CEditListCtrl;
};

class CEditListCtrl : public CListCtrl, public CEditListCore {
public:
    explicit CEditListCtrl(EditorBuild build);
    ~CEditListCtrl() override;

    // Opens the value editor over a cell (never column 0); null when the cell cannot be edited.
    CCellEdit* EditSubItem(int nItem, int nColumn);
    // Opens the type combo over a cell (LAD); the owner fills its entries and selects the current one.
    CCellCombo* ComboSubItem(int nItem, int nColumn);

    CCellEdit* m_pEdit = nullptr;
    CCellCombo* m_pCombo = nullptr;
    // Set by its owner: the editor of the value column (kEditListValueColumn) leaves the cell's last
    // kNarrowValueEditBy pixels free.
    int m_bNarrowValueColumn = 0;
    static constexpr int kNarrowValueEditBy = 18;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The checks, scroll and rectangle both editors share; FALSE when the cell cannot be edited.
    BOOL CellEditorRect(int nItem, int nColumn, CRect& rect, int& nFormat);
    void TakeFocus();
};
