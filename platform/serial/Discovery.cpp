// Link module discovery and re-addressing over UDP. The discovery socket binds the discovery port (as the
// modules expect answers there), broadcasts the query and reads answers until none came within the discovery
// wait. Anything that is not a full answer from another host is dropped: answers are untrusted input.
#include "platform/serial/Discovery.h"

#include "platform/serial/LinkTrace.h"
#include "platform/serial/SerialSettings.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <poll.h>
#include <set>
#include <string>
#include <utility>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// The IPv4 addresses of this machine: a datagram from one of them on our own port is our own.
std::set<in_addr_t> LocalAddresses() {
    std::set<in_addr_t> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next)
            if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET)
                out.insert(((sockaddr_in*)a->ifa_addr)->sin_addr.s_addr);
        freeifaddrs(list);
    }
    return out;
}

bool IsOwnDatagram(const sockaddr_in& from, int ownPort, const std::set<in_addr_t>& local) {
    if (ntohs(from.sin_port) != ownPort)
        return false;
    const in_addr_t a = from.sin_addr.s_addr;
    return local.count(a) || (ntohl(a) >> 24) == 127;
}

class Socket {
public:
    Socket() : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

bool Target(sockaddr_in& to) {
    const SerialSettings s = GetSerialSettings();
    std::memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(s.discoveryPort));
    return inet_pton(AF_INET, s.discoveryAddress.c_str(), &to.sin_addr) == 1;
}

} // namespace

BOOL ParseMacText(LPCTSTR text, BYTE mac[6]) {
    if (!text || std::strlen(text) != 17)
        return FALSE;
    for (int i = 0; i < 6; ++i) {
        if (i > 0 && text[i * 3 - 1] != '-')
            return FALSE;
        unsigned v = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = text[i * 3 + k];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return FALSE;
            v = v * 16 + unsigned(d);
        }
        mac[i] = BYTE(v);
    }
    return TRUE;
}

std::vector<DiscoveredModule> DiscoverLinkModules() {
    std::vector<DiscoveredModule> modules;
    const SerialSettings settings = GetSerialSettings();
    Socket sock;
    if (sock.fd() < 0)
        return modules;
    const int one = 1;
    setsockopt(sock.fd(), SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(uint16_t(settings.discoveryLocalPort));
    if (bind(sock.fd(), (sockaddr*)&local, sizeof local) != 0)
        return modules;
    socklen_t len = sizeof local;
    getsockname(sock.fd(), (sockaddr*)&local, &len);
    const int ownPort = ntohs(local.sin_port);

    sockaddr_in to;
    if (!Target(to))
        return modules;
    const BYTE query[4] = {0x00, 0x00, 0x00, kModuleQuery};
    if (sendto(sock.fd(), query, sizeof query, 0, (sockaddr*)&to, sizeof to) != (ssize_t)sizeof query)
        return modules;

    const std::set<in_addr_t> own = LocalAddresses();
    // A host that answers without pause must not hold the window thread or fill the list: discovery ends
    // at the overall limit or with the list full, whichever comes first.
    const int waitMs = settings.discoveryWaitMs > 0 ? settings.discoveryWaitMs : 2;
    // The first answer crosses the network after the query does, and a module behind a wireless link or a
    // busy PC takes far longer than the wait between answers: it gets a wait of its own, from the query.
    const int firstWaitMs = std::max(waitMs, settings.discoveryFirstWaitMs);
    const auto sent = std::chrono::steady_clock::now();
    const auto firstEnd = sent + std::chrono::milliseconds(firstWaitMs);
    const auto end = sent + std::chrono::milliseconds(std::max(kDiscoveryLimitMs, firstWaitMs) + waitMs);
    LinkTrace("discovery: query sent, waiting up to %d ms for the first answer, then %d ms for each next",
              firstWaitMs, waitMs);
    BYTE buf[1024];
    while (modules.size() < kMaxDiscoveredModules) {
        const auto now = std::chrono::steady_clock::now();
        // Rounded up to whole milliseconds: a wait cut short by a fraction would end the search before the
        // first answer's wait had passed.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
        if (left <= 0)
            break;
        const long long wait =
            modules.empty()
                ? std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(firstEnd - now).count())
                : waitMs;
        pollfd p{sock.fd(), POLLIN, 0};
        const int ready = poll(&p, 1, (int)std::min<long long>(wait, left));
        if (ready == 0 && modules.empty() && std::chrono::steady_clock::now() < firstEnd)
            continue;  // woken before the first answer's wait was over
        if (ready <= 0) {
            if (modules.empty())
                LinkTrace("discovery: no module answered within %d ms of the query (%.1f ms after it)",
                          firstWaitMs, MillisBetween(sent, std::chrono::steady_clock::now()));
            else
                LinkTrace("discovery: %zu module%s, no answer came within %d ms (%.1f ms after the query)",
                          modules.size(), modules.size() == 1 ? "" : "s", waitMs,
                          MillisBetween(sent, std::chrono::steady_clock::now()));
            break;
        }
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n = recvfrom(sock.fd(), buf, sizeof buf, 0, (sockaddr*)&from, &fromLen);
        if (n < 0)
            break;
        if (n < kModuleAnswerMinLength || buf[3] != kModuleAnswer || IsOwnDatagram(from, ownPort, own))
            continue;
        // Every answer is an entry, in arrival order: a module answering twice is listed twice, as the link
        // settings dialog and its file have always taken the list.
        DiscoveredModule m{};
        std::memcpy(m.mac, buf + 24, 6);
        m.addr = from;
        modules.push_back(m);
        LinkTrace("discovery: an answer %.1f ms after the query",
                  MillisBetween(sent, std::chrono::steady_clock::now()));
    }
    return modules;
}

BOOL ReaddressLinkModule(LPCTSTR lpszIp, LPCTSTR lpszMac) {
    BYTE mac[6];
    in_addr ip{};
    if (!ParseMacText(lpszMac, mac) || !lpszIp || inet_pton(AF_INET, lpszIp, &ip) != 1)
        return FALSE;
    Socket sock;
    if (sock.fd() < 0)
        return FALSE;
    const int one = 1;
    setsockopt(sock.fd(), SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    sockaddr_in to;
    if (!Target(to))
        return FALSE;
    BYTE request[14] = {0x00, 0x00, 0x00, kModuleReaddress};
    std::memcpy(request + 4, mac, 6);
    std::memcpy(request + 10, &ip.s_addr, 4);
    if (sendto(sock.fd(), request, sizeof request, 0, (sockaddr*)&to, sizeof to) != (ssize_t)sizeof request)
        return FALSE;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaleSerialWait(1000));
    BYTE buf[1024];
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return FALSE;
        pollfd p{sock.fd(), POLLIN, 0};
        const int ready = poll(&p, 1, int(left));
        if (ready == 0 && std::chrono::steady_clock::now() < deadline)
            continue;  // woken before the wait was over
        if (ready <= 0)
            return FALSE;
        const ssize_t n = recv(sock.fd(), buf, sizeof buf, 0);
        if (n >= kModuleAnswerMinLength && buf[3] == kModuleReaddressAnswer &&
            std::memcmp(buf + 24, mac, 6) == 0)
            return TRUE;
    }
}

} // namespace platform
