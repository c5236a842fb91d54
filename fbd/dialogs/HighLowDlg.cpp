// The plain block dialog: label in, label out; the caption says High or Low for those constants.
#include "fbd/dialogs/HighLowDlg.h"

#include "fbd/blocks/BlockKinds.h"
#include "fbd/dialogs/BlockProps.h"

namespace fbd {

CHighLowDlg::CHighLowDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CHighLowDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kLabelEdit, m_strText);
    DDX_Text(pDX, kInfoText, m_strInfo);
}

BOOL CHighLowDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    UINT nCaption = 0;
    if (m_nType == Code(BlockType::High))
        nCaption = kStrHigh;
    else if (m_nType == Code(BlockType::Low))
        nCaption = kStrLow;
    if (nCaption != 0) {
        CString s;
        if (s.LoadString(nCaption))
            SetWindowText(s);
    }
    return TRUE;
}

} // namespace fbd
