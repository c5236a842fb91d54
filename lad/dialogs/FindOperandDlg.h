// CFindOperandDlg, the ladder's modeless Find window (template 217): an operand text (edit 1168) or a comment
// (edit 1169), a direction, Find Next (1167) and Find All (1219) with its list of hits (1221). It reaches the
// view only through IFindHost: the program, the model code, the cursor cell. The search rules are
// FindOperand.h's.
#pragma once

#include "lad/dialogs/FindOperand.h"

#include "common/controls/PaintedListCtrl.h"

#include "platform/ui/Ui.h"

#include <vector>

namespace lad {

// What the Find and Replace windows need of the view.
class IFindHost {
public:
    virtual const CLadProgram& FindProgram() = 0;
    virtual int FindModelCode() = 0;
    // The cursor as a display line and a column 0-10.
    virtual void GetCursorCell(int& nLine, int& nColumn) = 0;
    // Moves the cursor there (every other mark cleared), scrolls the line into sight and repaints.
    virtual void SetCursorCell(int nLine, int nColumn) = 0;

protected:
    ~IFindHost() = default;
};

// The messages Find and Replace share (the LAD message dialog): an invalid or unavailable operand text (the
// result of ValidateOperandText) and an operand not found.
void ShowInvalidOperand(CWnd* pParent, const CString& strTyped, int nResult);
void ShowOperandNotFound(CWnd* pParent, const CString& strOperand);

class CFindOperandDlg : public CDialog {
public:
    enum { IDD = 217 };
    static constexpr int kModeOperand = 1163;
    static constexpr int kModeComment = 1118;
    static constexpr int kUpward = 1165;
    static constexpr int kDownward = 1166;
    static constexpr int kFindNext = 1167;
    static constexpr int kOperandEdit = 1168;
    static constexpr int kCommentEdit = 1169;
    static constexpr int kFindAll = 1219;
    static constexpr int kList = 1221;

    explicit CFindOperandDlg(CWnd* pParent = nullptr);
    void SetOwnerView(IFindHost* pHost) { m_pHost = pHost; }

    int m_nSearchMode = 0; // 0 by operand, 1 by comment
    int m_nDirection = 1;  // 0 upward, 1 downward
    CString m_strOperand;
    CString m_strComment;
    std::vector<FindHit> m_hits; // one per row of the Find All list
    CPaintedListCtrl m_list;

    // The operand text checked and normalised; false after the message.
    BOOL CheckOperandText();
    // The keys of the search chosen.
    std::vector<CString> SearchKeys() const;
    // The not-found message.
    void ShowNotFound();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnModeOperand();
    afx_msg void OnModeComment();
    afx_msg void OnFindNext();
    afx_msg void OnFindAll();
    afx_msg void OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    IFindHost* m_pHost = nullptr;
    CRect m_rcWindow;
    bool m_bFilling = false;
};

} // namespace lad
