// QuarnFBD's analog input panel (template 846, the controls shared with QuarnLAD's): every change of a
// channel goes to the view's analog value, the count of the input and the block of that name on the sheet.
// The mode lives in the view.
#pragma once

#include "fbd/dialogs/InputPanelOwner.h"

#include "common/dialogs/AnalogPanelBase.h"

namespace fbd {

class CAnalogInputPanelDlg : public CAnalogPanelDlgBase {
public:
    static constexpr UINT kVoltsModeCaption = 62326;
    static constexpr UINT kScaledModeCaption = 62327;

    explicit CAnalogInputPanelDlg(CWnd* pParent = nullptr) : CAnalogPanelDlgBase(EditorBuild::Fbd, pParent) {}

    // Hands channel c's value to the view: analog value, count and block.
    void ApplyChannel(int nChannel, float fValue) override;

    IInputPanelOwner* m_pView = nullptr;

protected:
    int* ScaledModeSetting() override { return m_pView ? &m_pView->PanelValues().m_bAnalogInScaled : nullptr; }
    float StartValue(int nChannel) override {
        return m_pView ? m_pView->PanelProgram().m_analogValues[kFirstInput + nChannel] : 0.0f;
    }
    UINT ModeCaption(bool bScaled) override { return bScaled ? kScaledModeCaption : kVoltsModeCaption; }
};

} // namespace fbd
