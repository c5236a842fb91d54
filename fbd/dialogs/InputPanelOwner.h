// What the I/O status panel, the analog input panel and the temperature input panel read and write of their
// view: the program (its blocks, element states, analog and temperature tables), the values of the panels
// that live with the view, the model, the run mode, forcing on the relay and the simulated analog panel. The
// view implements it; the panels keep a pointer to it and nothing more.
#pragma once

#include "fbd/program/ProgramData.h"

#include "platform/core/String.h"

namespace fbd {

// The values the input panels keep in the view besides the program's tables.
struct InputPanelValues {
    // Analog inputs Ai01-Ai08 as converter counts (volts x 409.6, rounded; 10 V is 4096).
    int m_analogCounts[kAnalogChannels] = {};
    // The analog input panel takes scaled values (four times the volts) instead of volts.
    int m_bAnalogInScaled = 0;
    // The temperature panel's AT01-AT04 in tenths of a degree Fahrenheit (a simulated value: the project's
    // stored table of temperature words is not the panel's).
    int m_tempF10[4] = {};
};

class IInputPanelOwner {
public:
    virtual CFbdProgram& PanelProgram() = 0;
    virtual InputPanelValues& PanelValues() = 0;
    // The model code of the view's document; 0 without one.
    virtual int PanelModelCode() = 0;
    // The view monitors a relay: the panels' switches go to it.
    virtual bool PanelMonitoring() = 0;
    // Holds element strName ("I01", "M1A" ...) on or off on the relay.
    virtual void PanelForceElement(const CString& strName, int bOn) = 0;
    // Sets channel c (0-3, Ai01-Ai04) of the simulated analog panel to its on (9.80 V) or off (4.99 V) value
    // when that panel has a window; false when it has none.
    virtual bool PanelDriveSliderChannel(int nChannel, int bOn) = 0;
    // A panel changed values the sheet shows: the view repaints.
    virtual void PanelValuesChanged() = 0;

protected:
    ~IInputPanelOwner() = default;
};

// The first block of the program named strSymbol (case-sensitive), or null.
CItemBase* FindPanelBlock(CFbdProgram& program, const CString& strSymbol);

} // namespace fbd
