// The status poll of the link timer (timer 6) while a relay is linked: the relay's clock ("BRR01"), its mode
// ("MR": firmware digits and model code), and above firmware 3.0 its three-digit version (system read 'V').
// The exchanges go through the protocol object the caller gives; the view installs the model the reply names
// and shows the panes.
#pragma once

#include "common/link/RelayProtocol.h"

#include "platform/core/String.h"

namespace lad {

enum class LinkPollOutcome {
    Polled,          // clock, mode (and version) read
    ModeReadFailed,  // the mode read failed: the link is closed
    VersionReadFailed, // the mode was read, the version read failed: the tick ends there
};

struct LinkPollReading {
    int nClockResult = 0; // SendCommand's result of the clock read
    float fFirmwareVersion = 0;
    CString strFirmwareVersion; // "major.minor" of the mode reply
    int nModelCode = 0;         // from the mode reply's bytes 10 and 11
};

// One status poll. A reply is read only when the exchange reports one (a settled exchange holds none).
LinkPollOutcome PollLinkStatus(CRelayProtocol& relay, LinkPollReading& reading);

} // namespace lad
