// QuarnLAD's analog input panel (template 846, Ai05-Ai08) and temperature input panel (template 892,
// AT01-AT04): the controls are both editors' (common/dialogs); here is what a channel's value changes in the
// run state, the mode captions and the monitor's lock. While the view monitors a relay the panels show the
// relay's values on every link poll and cannot be edited.
#pragma once

#include "lad/sim/LadRunState.h"

#include "common/dialogs/AnalogPanelBase.h"
#include "common/dialogs/TempPanelBase.h"

namespace lad {

inline constexpr UINT kAnalogInputPanelTemplate = 846;
inline constexpr UINT kTempInputPanelTemplate = 892;

// What the two panels reach of their view.
class IInputPanelHost {
public:
    virtual ~IInputPanelHost() = default;
    virtual CLadRunState& PanelRunState() = 0;
    // The analog panel's mode (scaled values instead of volts), kept by the view.
    virtual int& AnalogInScaledMode() = 0;
    virtual bool PanelMonitoring() { return false; }
    // The program's data registers are signed (its system setting): a negative Fahrenheit value is kept.
    virtual bool PanelSignedValues() = 0;
    // The temperature panel changed a value: the view repaints.
    virtual void TemperatureChanged() {}
};

// Channel c (0-3, Ai05 + c) of the run state takes a value in volts: the volts, the converter count and four
// times the hundredths (at most 2000).
void StoreAnalogInput(CLadRunState& state, int nChannel, float fValue);
// Channel c (0-3, AT01 + c) takes a temperature in degrees Celsius: the value, tenths of a degree Celsius and
// tenths of a degree Fahrenheit (0 for a negative value unless the program takes signed values).
void StoreTemperature(CLadRunState& state, int nChannel, float fValue, bool bSignedValues);
// QuarnLAD's Fahrenheit tenths of t tenths of a degree Celsius, in the relay's integer arithmetic:
// f = (t - 100) x 9 / 5 + 500, the quotient truncated toward zero, then the integer part of f + 0.5 (so a
// negative f comes out one tenth higher: -200 gives -39); a negative result is 0 unless values are signed.
int LadFahrenheitTenths(int nCelsiusTenths, bool bSignedValues);

class CAnalogInputPanelDlg : public CAnalogPanelDlgBase {
public:
    static constexpr UINT kScaledModeCaption = 61619;
    static constexpr UINT kVoltsModeCaption = 61620;

    explicit CAnalogInputPanelDlg(IInputPanelHost& host) : CAnalogPanelDlgBase(EditorBuild::Lad), m_host(host) {}

    // The run state's count and scaled value first, then the controls.
    void ShowChannelValue(int nChannel, float fValue) override;
    void ApplyChannel(int nChannel, float fValue) override;

protected:
    int* ScaledModeSetting() override { return &m_host.AnalogInScaledMode(); }
    float StartValue(int nChannel) override;
    UINT ModeCaption(bool bScaled) override { return bScaled ? kScaledModeCaption : kVoltsModeCaption; }
    // While monitoring every input control is locked, whichever mode is shown.
    void AfterModeApplied() override;

private:
    IInputPanelHost& m_host;
};

class CTempInputPanelDlg : public CTempPanelDlgBase {
public:
    explicit CTempInputPanelDlg(IInputPanelHost& host) : CTempPanelDlgBase(EditorBuild::Lad), m_host(host) {}

    void ApplyChannel(int nChannel, float fValue) override;

protected:
    // The run state's temperatures are shown; while monitoring the controls are locked.
    BOOL OnInitDialog() override;

private:
    IInputPanelHost& m_host;
};

} // namespace lad
