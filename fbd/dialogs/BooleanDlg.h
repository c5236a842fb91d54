// CBooleanDlg, the property dialog of the four-input truth table block (template 940): one row per input
// combination, the Output column edited in place (a click on a cell), and the label. The function is a 16-bit
// mask, the output of row i in bit i.
#pragma once

#include "common/dialogs/GridListCtrl.h"
#include "platform/ui/Ui.h"

namespace fbd {

class CBooleanDlg : public CDialog {
public:
    enum { IDD = 940 };
    static constexpr int kList = 1408;
    static constexpr int kLabelEdit = 1093;
    static constexpr int kOutputColumn = 5;

    explicit CBooleanDlg(CWnd* pParent = nullptr);

    // The mask of the Output cells: bit i set when the cell of row i holds a value other than 0 (the cells
    // take only '0' and '1'; an empty cell counts as 0).
    static int MaskOfCells(const CString (&cells)[16]);

    int m_nMask = 0;
    BOOL m_bEditable = TRUE;
    CGridListCtrl m_list;
    CString m_strText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

} // namespace fbd
