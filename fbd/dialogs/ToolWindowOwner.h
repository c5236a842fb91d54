// What the view's tool windows read and write of their view: the element states shown on the I/O status
// panel, the 64 data-link bits of the switch panel, the analog channels of the slider panel and the two
// high-speed input modes (the input panels' own values go through IInputPanelOwner). The view implements it;
// the windows keep a pointer to it and nothing more.
#pragma once

#include "fbd/program/IoStates.h"

#include "common/dialogs/SimToolOwners.h"

namespace fbd {

class IToolWindowOwner : public ISwitchPanelOwner, public IHsiOwner {
public:
    virtual IoStateTables& IoStates() = 0;
    // A slider panel channel (0-3: Ai01-Ai04 and I09-I0C) took a new value and digital state.
    virtual void OnAnalogChannelChanged(int nChannel, float fValue, int bOn) = 0;
    // The model code of the view's document (bit 0x10: four analog inputs on the slider panel); 0 without one.
    virtual int ToolModelCode() { return 0; }

protected:
    ~IToolWindowOwner() = default;
};

} // namespace fbd
