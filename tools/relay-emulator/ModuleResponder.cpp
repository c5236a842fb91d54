// The emulated link module's UDP side: discovery answers and re-address acknowledgements, sent back to
// whoever asked (address and port of the query).
#include "tools/relay-emulator/ModuleResponder.h"

#include "platform/serial/LinkTrace.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace relayemu {

ModuleResponder::ModuleResponder() {
    if (pipe(m_wakePipe) == 0) {
        fcntl(m_wakePipe[0], F_SETFL, O_NONBLOCK);
        fcntl(m_wakePipe[1], F_SETFL, O_NONBLOCK);
    }
}

ModuleResponder::~ModuleResponder() {
    Stop();
    for (int fd : {m_fd, m_wakePipe[0], m_wakePipe[1]})
        if (fd >= 0)
            close(fd);
}

bool ModuleResponder::Listen(int port, uint32_t address) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl((address >> 24) == 127 ? address : INADDR_LOOPBACK);
    if (bind(fd, (sockaddr*)&addr, sizeof addr) != 0) {
        close(fd);
        return false;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, (sockaddr*)&addr, &len);
    m_fd = fd;
    m_port = ntohs(addr.sin_port);
    return true;
}

bool ModuleResponder::Start() {
    if (m_fd < 0)
        return false;
    if (m_running)
        return true;
    m_running = true;
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void ModuleResponder::Stop() {
    if (!m_running)
        return;
    m_running = false;
    const char c = 'x';
    if (write(m_wakePipe[1], &c, 1) < 0) {
        // Already awake.
    }
    if (m_thread.joinable())
        m_thread.join();
}

void ModuleResponder::SetMac(const std::array<unsigned char, 6>& mac) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mac = mac;
}

std::string ModuleResponder::MacText() {
    std::lock_guard<std::mutex> lock(m_mutex);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2x-%.2x-%.2x-%.2x-%.2x-%.2x", m_mac[0], m_mac[1], m_mac[2], m_mac[3],
                  m_mac[4], m_mac[5]);
    return buf;
}

std::string ModuleResponder::AssignedAddress() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_assigned;
}

void ModuleResponder::Serve() {
    unsigned char buf[1024];
    while (m_running) {
        pollfd fds[2] = {{m_wakePipe[0], POLLIN, 0}, {m_fd, POLLIN, 0}};
        if (poll(fds, 2, 200) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents & POLLIN) {
            while (read(m_wakePipe[0], buf, sizeof buf) > 0) {
            }
        }
        if (!(fds[1].revents & POLLIN))
            continue;
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n = recvfrom(m_fd, buf, sizeof buf, 0, (sockaddr*)&from, &fromLen);
        if (n < 4 || buf[0] != 0 || buf[1] != 0 || buf[2] != 0)
            continue;
        std::array<unsigned char, 6> mac;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            mac = m_mac;
        }
        unsigned char answer[40] = {};
        if (buf[3] == kDiscoveryQuery) {
            m_queries++;
            if (const int delay = m_answerDelayMs; delay > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            unsigned char shortAnswer[12] = {0, 0, 0, kDiscoveryAnswer};
            answer[3] = kDiscoveryAnswer;
            for (int i = 0; i < 6; ++i)
                answer[24 + i] = mac[size_t(i)];
            // The datagrams of one answer leave in one call: a second answer is on its way with the first, so
            // the search finds it within its short wait between answers however busy the machine is.
            iovec parts[3];
            int count = 0;
            if (m_sendShort)
                parts[count++] = {shortAnswer, sizeof shortAnswer};
            for (int t = 0; t < (m_answerTwice ? 2 : 1); ++t)
                parts[count++] = {answer, sizeof answer};
            mmsghdr messages[3] = {};
            for (int i = 0; i < count; ++i) {
                messages[i].msg_hdr.msg_name = &from;
                messages[i].msg_hdr.msg_namelen = fromLen;
                messages[i].msg_hdr.msg_iov = &parts[i];
                messages[i].msg_hdr.msg_iovlen = 1;
            }
            sendmmsg(m_fd, messages, unsigned(count), 0);
            platform::LinkTrace("module: answered a discovery query from port %d (%d ms after it came)",
                                ntohs(from.sin_port), int(m_answerDelayMs));
        } else if (buf[3] == kReaddressRequest && n >= 14) {
            m_readdress++;
            bool ours = true;
            for (int i = 0; i < 6; ++i)
                ours = ours && buf[4 + i] == mac[size_t(i)];
            if (!ours || m_refuseReaddress)
                continue;
            char ip[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, buf + 10, ip, sizeof ip);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_assigned = ip;
            }
            answer[3] = kReaddressAnswer;
            for (int i = 0; i < 4; ++i)
                answer[4 + i] = buf[10 + i];
            for (int i = 0; i < 6; ++i)
                answer[24 + i] = mac[size_t(i)];
            sendto(m_fd, answer, kAnswerLength, 0, (sockaddr*)&from, fromLen);
        }
    }
}

} // namespace relayemu
