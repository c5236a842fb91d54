// What the simulation tool windows both editors share read and write of their view: the 64 data-link bits of
// the switch panel and the two values of the high-speed input window. Each editor's view implements them; the
// windows keep a pointer and nothing more.
#pragma once

#include "common/app/LinkBits.h"

class ISwitchPanelOwner {
public:
    virtual CSwitchStateTable& LinkBits() = 0;
    // The view monitors a relay (the switch panel's bits are then the relay's).
    virtual bool ToolMonitoring() { return false; }

protected:
    ~ISwitchPanelOwner() = default;
};

class IHsiOwner {
public:
    // The high-speed input window's two values.
    virtual void GetHsiModes(int& nMode1, int& nMode2) = 0;
    virtual void SetHsiModes(int nMode1, int nMode2) = 0;

protected:
    ~IHsiOwner() = default;
};
