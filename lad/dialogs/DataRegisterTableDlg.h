// CDataRegisterTableDlg, the table of the data registers DR01-DRF0 (template 268, list 1279): per register its
// source (a constant or a reference, chosen in a drop-down over column 2) and its value (typed in an edit over
// column 3), edited in place by the editable list on a working copy of the program's 2500-byte table; OK
// hands the whole copy back, Cancel leaves the table as it was.
#pragma once

#include "lad/dialogs/DataRegisterTable.h"
#include "lad/program/LadProgram.h"

#include "common/controls/EditListCtrl.h"
#include "platform/ui/Ui.h"

namespace lad {

class CDataRegisterTableDlg : public CDialog {
public:
    enum { IDD = 268 };
    static constexpr int kList = 1279;
    static constexpr int kSourceColumn = 2;
    static constexpr int kValueColumn = 3;

    // The working copy is taken from the table (kDrTableBytes); bSignedValues: constants range -32768-32767.
    CDataRegisterTableDlg(const BYTE* pTable, BOOL bSignedValues, CWnd* pParent = nullptr);

    // The working copy, written back by the opener on OK.
    void CopyTable(BYTE* pTable) const;
    // What a click forwarded by the list at a list client point does: the source drop-down or the value edit.
    void ClickListAt(CPoint pt);

    int m_nCurRow = -1;
    CEditListCtrl m_list{EditorBuild::Lad};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// The dialog on the program's table; on OK the copy goes back whole (command 32870's opener).
INT_PTR RunDataRegisterTable(CWnd* pParent, CLadProgram& program);

} // namespace lad
