// QuarnFBD's temperature input panel: a channel's temperature goes to the view and to the block of its name.
#include "fbd/dialogs/TemperaturePanel.h"

#include "fbd/blocks/AnalogBlocks.h"
#include "fbd/blocks/BlockKinds.h"

namespace fbd {

void CTempInputPanelDlg::ApplyChannel(int nChannel, float fValue) {
    if (nChannel < 0 || nChannel >= kChannels || m_pView == nullptr)
        return;
    CFbdProgram& program = m_pView->PanelProgram();
    const int n = nChannel + 1;
    const int nTenths = CelsiusTenths(fValue);
    program.m_nTempValues[n] = nTenths;
    m_pView->PanelValues().m_tempF10[nChannel] = FahrenheitTenths(fValue, program.m_bSignedValues != 0);
    CString strName;
    strName.Format("AT%02X", n);
    if (CItemBase* p = FindPanelBlock(program, strName))
        if (IsType(p->m_nType, BlockType::TempInput))
            static_cast<CAT*>(p)->m_nParam = nTenths;
    m_pView->PanelValuesChanged();
}

void CTempInputPanelDlg::ResetChannels() {
    for (int c = 0; c < kChannels; ++c) {
        m_fValue[c] = 0;
        if (GetSafeHwnd() && m_bReady)
            ShowChannelValue(c, 0);
        else
            ApplyChannel(c, 0);
    }
}

} // namespace fbd
