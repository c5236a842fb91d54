// QuarnFBD's analog input panel: a channel's value goes to the view and to the block of its name.
#include "fbd/dialogs/AnalogInputPanel.h"

#include "fbd/blocks/AnalogBlocks.h"
#include "fbd/blocks/BlockKinds.h"

namespace fbd {

// The view's value of the input, the first block of its name, and its converter count.
void CAnalogInputPanelDlg::ApplyChannel(int nChannel, float fValue) {
    if (nChannel < 0 || nChannel >= kChannels || m_pView == nullptr)
        return;
    CFbdProgram& program = m_pView->PanelProgram();
    const int n = kFirstInput + nChannel;
    program.m_analogValues[n] = fValue;
    CString strName;
    strName.Format("Ai%02X", n);
    if (CItemBase* p = FindPanelBlock(program, strName))
        if (IsType(p->m_nType, BlockType::AnalogInput))
            static_cast<CAinput*>(p)->m_fValue = fValue;
    m_pView->PanelValues().m_analogCounts[n - 1] = (int)(fValue * 409.6f + 0.5f);
    m_pView->PanelValuesChanged();
}

} // namespace fbd
