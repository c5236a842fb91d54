// The gains and offsets dialog checks every field before OK takes it; the stimuli dialog is its template.
#include "fbd/dialogs/SimulationDlgs.h"

namespace fbd {

CSetAnalogDlg::CSetAnalogDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CSetAnalogDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int c = 0; c < kChannels; ++c) {
        DDX_Text(pDX, kGainEdits[c], m_nGain[c]);
        DDV_MinMaxInt(pDX, m_nGain[c], 0, 999);
        DDX_Text(pDX, kOffsetEdits[c], m_nOffset[c]);
        DDV_MinMaxInt(pDX, m_nOffset[c], -50, 50);
    }
}

CTreeTabDlg::CTreeTabDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

} // namespace fbd
