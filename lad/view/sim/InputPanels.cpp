// The LAD input panels: a channel's value goes into the run state the scan and the run screen read.
#include "lad/view/sim/InputPanels.h"

namespace lad {

namespace {

// Registers 228-231 take Ai05-Ai08 as four times the hundredths of a volt, 236-239 as converter counts.
constexpr int kAnalogIn400Register = kFirstSystemRegister + 26;
constexpr int kAnalogInCountRegister = kFirstSystemRegister + 34;
// Registers 202-205 take AT01-AT04 in tenths of a degree Fahrenheit.
constexpr int kFahrenheitRegister = kFirstSystemRegister;

void StoreAnalogCounts(CLadRunState& state, int nChannel, float fValue) {
    state.m_analogInCounts[nChannel] = (int)(fValue * 409.6f + 0.5f);
    const int n = 4 * (int)(fValue * 100.0f + 0.0001f);
    state.m_analogIn400[nChannel] = n > 2000 ? 2000 : n;
    state.SetSystemRegister(kAnalogIn400Register + nChannel, state.m_analogIn400[nChannel]);
    state.SetSystemRegister(kAnalogInCountRegister + nChannel, state.m_analogInCounts[nChannel]);
}

} // namespace

void StoreAnalogInput(CLadRunState& state, int nChannel, float fValue) {
    if (nChannel < 0 || nChannel >= 4)
        return;
    state.m_fAnalogIn[CAnalogPanelDlgBase::kFirstInput - 1 + nChannel] = fValue;
    StoreAnalogCounts(state, nChannel, fValue);
}

int LadFahrenheitTenths(int nCelsiusTenths, bool bSignedValues) {
    const int f = (nCelsiusTenths - 100) * 9 / 5 + 500;
    const int n = (int)((double)f + 0.5);
    return n < 0 && !bSignedValues ? 0 : n;
}

void StoreTemperature(CLadRunState& state, int nChannel, float fValue, bool bSignedValues) {
    if (nChannel < 0 || nChannel >= 4)
        return;
    const int t = CTempPanelDlgBase::CelsiusTenths(fValue);
    state.m_tempInValues[nChannel] = fValue;
    state.m_analogRecs[nChannel][0] = t;
    state.m_tempF10[nChannel] = LadFahrenheitTenths(t, bSignedValues);
    state.SetSystemRegister(kFahrenheitRegister + nChannel, state.m_tempF10[nChannel]);
}

// ---------------------------------------------------------------------------------------------------------------
// Analog input panel

float CAnalogInputPanelDlg::StartValue(int nChannel) {
    return m_host.PanelRunState().m_fAnalogIn[kFirstInput - 1 + nChannel];
}

void CAnalogInputPanelDlg::ShowChannelValue(int nChannel, float fValue) {
    if (nChannel < 0 || nChannel >= kChannels)
        return;
    StoreAnalogCounts(m_host.PanelRunState(), nChannel, fValue);
    CAnalogPanelDlgBase::ShowChannelValue(nChannel, fValue);
}

void CAnalogInputPanelDlg::ApplyChannel(int nChannel, float fValue) {
    // While monitoring the panel only shows the relay's values: the run state holds them already.
    if (m_host.PanelMonitoring())
        return;
    StoreAnalogInput(m_host.PanelRunState(), nChannel, fValue);
}

void CAnalogInputPanelDlg::AfterModeApplied() {
    if (m_host.PanelMonitoring())
        EnableInputs(FALSE);
}

// ---------------------------------------------------------------------------------------------------------------
// Temperature input panel

BOOL CTempInputPanelDlg::OnInitDialog() {
    CTempPanelDlgBase::OnInitDialog();
    CLadRunState& state = m_host.PanelRunState();
    for (int c = 0; c < kChannels; ++c) {
        m_fValue[c] = state.m_tempInValues[c];
        if (m_fValue[c] != 0.0f)
            ShowChannelValue(c, m_fValue[c]);
    }
    if (m_host.PanelMonitoring())
        EnableInputs(FALSE);
    return TRUE;
}

void CTempInputPanelDlg::ApplyChannel(int nChannel, float fValue) {
    // While monitoring the panel only shows the relay's values: the run state holds them already (in the
    // relay's hundredths, which the panel's tenths would round).
    if (m_host.PanelMonitoring())
        return;
    StoreTemperature(m_host.PanelRunState(), nChannel, fValue, m_host.PanelSignedValues());
    m_host.TemperatureChanged();
}

} // namespace lad
