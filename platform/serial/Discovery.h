// Ethernet link modules on the local network: the discovery broadcast (00 00 00 F6 to the discovery address
// and port; a module answers with F7 and its MAC address at bytes 24-29) and the module re-address request
// that CSerial::setIPAddress sends (00 00 00 F8, the MAC, the new IPv4 address; the module acknowledges with
// F9 and its MAC at 24-29). Answers are untrusted: too short ones and the program's own datagrams are
// ignored.
#pragma once

#include "platform/core/WinTypes.h"

#include <netinet/in.h>

#include <cstddef>
#include <vector>

namespace platform {

struct DiscoveredModule {
    BYTE mac[6];
    // The sender of the answer (family, port, address).
    SOCKADDR_IN addr;
};

constexpr BYTE kModuleQuery = 0xF6;
constexpr BYTE kModuleAnswer = 0xF7;
constexpr BYTE kModuleReaddress = 0xF8;
constexpr BYTE kModuleReaddressAnswer = 0xF9;
// An answer shorter than this cannot hold the MAC at bytes 24-29 and is ignored.
constexpr int kModuleAnswerMinLength = 30;

// Discovery ends at the latest this long after the query (plus one discovery wait), and with this many
// modules listed: a link settings file keeps no more.
constexpr int kDiscoveryLimitMs = 1000;
constexpr size_t kMaxDiscoveredModules = 256;

// Sends the query and collects the answers in arrival order (a module answering twice gives two entries),
// until no answer came within the discovery wait (the first answer within the first answer's wait after the
// query), the time limit passed or the list is full. Empty when the socket cannot be bound or the query
// cannot be sent.
std::vector<DiscoveredModule> DiscoverLinkModules();

// Parses "aa-bb-cc-dd-ee-ff" (either case); FALSE when it is not six hex pairs.
BOOL ParseMacText(LPCTSTR text, BYTE mac[6]);

// Asks the module with that MAC to take the IPv4 address; TRUE when it acknowledged within 1000 ms (scaled).
BOOL ReaddressLinkModule(LPCTSTR lpszIp, LPCTSTR lpszMac);

} // namespace platform
