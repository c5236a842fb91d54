// The link timer's status poll.
#include "lad/view/sim/LinkPoll.h"

#include "common/HexDigits.h"
#include "common/link/SerialLink.h"

namespace lad {

LinkPollOutcome PollLinkStatus(CRelayProtocol& relay, LinkPollReading& reading) {
    reading.nClockResult = relay.ReadClock();
    // The clock read's exchange gave the link up (and told so): no mode read on a closed link, whose failure
    // would tell it again.
    if (!g_link.IsOpen())
        return LinkPollOutcome::ModeReadFailed;
    BYTE request[CRelayProtocol::kReplyRoom] = {};
    BYTE reply[CRelayProtocol::kReplyRoom] = {};
    relay.BuildModeReadFrame(request);
    if (relay.SendCommand(request, 3, reply) != CRelayProtocol::kReplyOk) {
        reading.bErrorReply = reply[0] == 0x02 && reply[1] == '%';
        return LinkPollOutcome::ModeReadFailed;
    }
    const int major = reply[8] - '0', minor = reply[9] - '0';
    reading.strFirmwareVersion.Format("%d.%d", major, minor);
    reading.fFirmwareVersion = (float)major + 0.1f * (float)minor;
    reading.nModelCode = HexCharToValue((char)reply[10]) * 16 + HexCharToValue((char)reply[11]);
    if (reading.fFirmwareVersion > 3.0f) {
        BYTE vRequest[CRelayProtocol::kReplyRoom] = {};
        BYTE vReply[CRelayProtocol::kReplyRoom] = {};
        relay.BuildSrSelectFrame(vRequest, 'V');
        if (relay.SendCommand(vRequest, relay.SrVCommand(), vReply) != CRelayProtocol::kReplyOk)
            return LinkPollOutcome::VersionReadFailed;
        // Each digit is the byte's hexadecimal value; a byte that is no hexadecimal digit counts -1.
        auto d = [](BYTE c) { return (float)HexDigitValue((char)c); };
        reading.fFirmwareVersion = d(vReply[8]) + 0.1f * d(vReply[9]) + 0.01f * d(vReply[10]);
    }
    return LinkPollOutcome::Polled;
}

} // namespace lad
