// CHighLowDlg, the property dialog of the blocks without settings of their own (template 250): the High and
// Low constants, the logic gates, pulse, RS and edge blocks. It edits the block's label and shows a line
// about the block that the caller composes (BlockInfoText).
#pragma once

#include "platform/ui/Ui.h"

namespace fbd {

class CHighLowDlg : public CDialog {
public:
    enum { IDD = 250 };
    static constexpr int kLabelEdit = 1093;
    static constexpr int kInfoText = 1106;

    explicit CHighLowDlg(CWnd* pParent = nullptr);

    CString m_strText; // the block's label
    CString m_strInfo; // shown read-only
    int m_nType = -1;  // type code of the block: High and Low name the caption after the block

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

} // namespace fbd
