// The emulated relay's transports. One poll loop serves the loopback TCP listener, its one client (a link
// module takes one connection at a time) and the pseudo-terminal's master side; replies are written in full
// before the next request is read, as a relay does.
#include "tools/relay-emulator/RelayServer.h"

#include "platform/serial/LinkTrace.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace relayemu {

namespace {

void SetNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

void SleepUntil(std::chrono::steady_clock::time_point when) {
    const auto now = std::chrono::steady_clock::now();
    if (when <= now)
        return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when - now).count();
    timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// One write; to a socket without SIGPIPE, so a PC that closed the connection while a reply was on its way
// (paced or delayed) ends that exchange instead of the emulator.
ssize_t WriteSome(int fd, const char* data, size_t size) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == ENOTSOCK)
        return write(fd, data, size);
    return n;
}

// Writes all bytes, waiting (at most a second per stall) while the other side's buffer is full. False when
// the other side is gone or stalled.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = WriteSome(fd, data, size);
        if (n > 0) {
            data += n;
            size -= size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, 1000) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace

RelayServer::RelayServer(Relay& relay) : m_relay(relay) {
    if (pipe(m_wakePipe) == 0) {
        SetNonBlocking(m_wakePipe[0]);
        SetNonBlocking(m_wakePipe[1]);
    }
}

RelayServer::~RelayServer() {
    Stop();
    CloseClient();
    for (int fd : {m_listenFd, m_masterFd, m_slaveKeepFd, m_wakePipe[0], m_wakePipe[1]})
        if (fd >= 0)
            close(fd);
}

bool RelayServer::ListenTcp(int port, uint32_t address) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl((address >> 24) == 127 ? address : INADDR_LOOPBACK);
    if (bind(fd, (sockaddr*)&addr, sizeof addr) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return false;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, (sockaddr*)&addr, &len);
    SetNonBlocking(fd);
    m_listenFd = fd;
    m_tcpPort = ntohs(addr.sin_port);
    return true;
}

bool RelayServer::OpenPty() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return false;
    char name[128];
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        close(master);
        return false;
    }
    // The emulator keeps the slave side open itself, raw and without echo, so that the master neither echoes
    // the replies back as requests nor sees a hang-up whenever the link closes its end.
    const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        close(master);
        return false;
    }
    termios t{};
    if (tcgetattr(slave, &t) == 0) {
        cfmakeraw(&t);
        cfsetispeed(&t, B19200);
        cfsetospeed(&t, B19200);
        tcsetattr(slave, TCSANOW, &t);
    }
    SetNonBlocking(master);
    m_masterFd = master;
    m_slaveKeepFd = slave;
    m_ptyPath = name;
    return true;
}

bool RelayServer::Start() {
    if (m_running)
        return true;
    if (m_listenFd < 0 && m_masterFd < 0)
        return false;
    m_running = true;
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void RelayServer::Stop() {
    if (!m_running)
        return;
    m_running = false;
    const char c = 'x';
    if (write(m_wakePipe[1], &c, 1) < 0) {
        // The pipe is full: the loop is awake anyway.
    }
    if (m_thread.joinable())
        m_thread.join();
}

void RelayServer::Line::Clear() {
    frames.Clear();
    held.clear();
    hold = Hold::None;
    waiting.clear();
}

void RelayServer::CountHeld() {
    m_heldLines = int(m_pty.hold != Hold::None) + int(m_tcp.hold != Hold::None);
}

void RelayServer::CloseClient() {
    if (m_clientFd >= 0) {
        close(m_clientFd);
        m_clientFd = -1;
    }
    // A new connection owes nothing of the old one's.
    m_tcp.Clear();
    CountHeld();
}

void RelayServer::ReleaseHeld() {
    m_release = true;
    const char c = 'r';
    if (write(m_wakePipe[1], &c, 1) < 0) {
        // The pipe is full: the loop is awake anyway.
    }
}

bool RelayServer::Write(int fd, const std::string& bytes, std::chrono::steady_clock::time_point& due,
                        double* worstLate) {
    const int baud = m_baud;
    if (baud <= 0)
        return WriteAll(fd, bytes.data(), bytes.size());
    // Paced like a wire: 10 bit times a byte.
    const auto byteTime = std::chrono::nanoseconds(10'000'000'000LL / baud);
    for (char c : bytes) {
        due += byteTime;
        SleepUntil(due);
        if (worstLate)
            *worstLate = std::max(*worstLate, platform::MillisBetween(due, std::chrono::steady_clock::now()));
        if (!WriteAll(fd, &c, 1))
            return false;
    }
    return true;
}

bool RelayServer::Send(int fd, const Outgoing& out, Line& line) {
    if (out.reset) {
        // The relay forgets what it held back and what waited; a module drops its connection.
        if (fd == m_clientFd)
            CloseClient();
        else
            line.Clear();
        CountHeld();
        return false;
    }
    const bool trace = platform::LinkTraceOn();
    const auto start = std::chrono::steady_clock::now();
    if (out.bytes.empty()) {
        if (trace)
            platform::LinkTrace("emulator: no reply (%.1f ms after the request came)",
                                platform::MillisBetween(out.received, start));
        return true;
    }
    if (out.delayMs > 0)
        SleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(out.delayMs));
    const size_t head = out.hold == Hold::None ? out.bytes.size() : std::min(out.headBytes, out.bytes.size());
    if (out.hold == Hold::UntilReleased || head < out.bytes.size()) {
        line.held = out.bytes.substr(head);
        line.hold = out.hold;
        CountHeld();
    }
    const std::string sent = out.bytes.substr(0, head);
    if (m_baud <= 0) {
        auto due = start;
        const bool ok = Write(fd, sent, due, nullptr);
        if (trace)
            platform::LinkTrace("emulator: reply %.2s, %zu bytes unpaced, %.1f ms after the request came%s",
                                out.bytes.size() > 6 ? out.bytes.data() + 5 : "?", sent.size(),
                                platform::MillisBetween(out.received, std::chrono::steady_clock::now()),
                                line.hold != Hold::None ? ", the rest held back" : "");
        return ok;
    }
    // The request itself took its bytes' time to arrive; a delayed reply starts when its delay is over.
    const auto byteTime = std::chrono::nanoseconds(10'000'000'000LL / m_baud);
    std::chrono::steady_clock::time_point due = out.received + byteTime * (long long)out.requestLength;
    if (out.delayMs > 0)
        due = std::chrono::steady_clock::now();
    double worstLate = 0;
    if (!Write(fd, sent, due, trace ? &worstLate : nullptr))
        return false;
    if (trace) {
        const auto end = std::chrono::steady_clock::now();
        // How long the thread took to reach this request after it came, and how far behind the line's
        // schedule its bytes went out (a thread the machine did not run in time).
        platform::LinkTrace(
            "emulator: reply %.2s, %zu bytes paced, begun %.1f ms after the request came (its "
            "own line time %.1f ms), ended %.1f ms after it, %.1f ms late at the end, worst byte "
            "%.1f ms late%s",
            out.bytes.size() > 6 ? out.bytes.data() + 5 : "?", sent.size(),
            platform::MillisBetween(out.received, start),
            platform::MillisBetween(out.received, out.received + byteTime * (long long)out.requestLength),
            platform::MillisBetween(out.received, end), platform::MillisBetween(due, end), worstLate,
            line.hold != Hold::None ? ", the rest held back" : "");
    }
    return true;
}

bool RelayServer::SendHeld(int fd, Line& line) {
    if (line.hold == Hold::None)
        return true;
    const std::string bytes = std::move(line.held);
    line.held.clear();
    line.hold = Hold::None;
    CountHeld();
    if (platform::LinkTraceOn())
        platform::LinkTrace("emulator: %zu bytes held back sent", bytes.size());
    auto due = std::chrono::steady_clock::now();
    return Write(fd, bytes, due, nullptr);
}

bool RelayServer::Answer(int fd, Line& line, std::vector<std::string> frames) {
    for (size_t i = 0; i < frames.size(); ++i) {
        if (line.Stalled()) {
            line.waiting.insert(line.waiting.end(), frames.begin() + long(i), frames.end());
            return true;
        }
        // The rest of a late reply is still on its way when the next request comes: it leaves first.
        if (!SendHeld(fd, line))
            return false;
        if (!Send(fd, m_relay.HandleFrame(frames[i]), line))
            return false;
    }
    return true;
}

bool RelayServer::Release(int fd, Line& line) {
    if (fd < 0)
        return true;
    std::vector<std::string> waiting = std::move(line.waiting);
    line.waiting.clear();
    return SendHeld(fd, line) && Answer(fd, line, std::move(waiting));
}

void RelayServer::Serve() {
    char buf[1024];
    while (m_running) {
        if (m_dropClient.exchange(false))
            CloseClient();
        if (m_release.exchange(false)) {
            Release(m_masterFd, m_pty);
            if (m_clientFd >= 0 && !Release(m_clientFd, m_tcp) && m_clientFd >= 0)
                CloseClient();
        }
        pollfd fds[4];
        int n = 0;
        fds[n++] = {m_wakePipe[0], POLLIN, 0};
        const int listenIx = m_listenFd >= 0 ? n : -1;
        if (m_listenFd >= 0)
            fds[n++] = {m_listenFd, POLLIN, 0};
        // A stalled line is not read (a client that hangs up is still noticed).
        const int clientIx = m_clientFd >= 0 ? n : -1;
        if (m_clientFd >= 0)
            fds[n++] = {m_clientFd, short(m_tcp.Stalled() ? 0 : POLLIN), 0};
        const int masterIx = m_masterFd >= 0 && !m_pty.Stalled() ? n : -1;
        if (masterIx >= 0)
            fds[n++] = {m_masterFd, POLLIN, 0};
        if (poll(fds, nfds_t(n), 200) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents & POLLIN) {
            while (read(m_wakePipe[0], buf, sizeof buf) > 0) {
            }
        }
        if (listenIx >= 0 && (fds[listenIx].revents & POLLIN)) {
            const int c = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) {
                // A module serves one connection: a new client replaces the old one.
                CloseClient();
                const int one = 1;
                setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                SetNonBlocking(c);
                m_clientFd = c;
                m_connections++;
            }
        }
        if (clientIx >= 0 && m_clientFd >= 0 && (fds[clientIx].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t got = m_tcp.Stalled() ? 0 : read(m_clientFd, buf, sizeof buf);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                CloseClient();
            } else if (got > 0) {
                const int fd = m_clientFd;
                // Reset, or the PC closed the connection: the exchange ends with it.
                if (!Answer(fd, m_tcp, m_relay.AddLineBytes(m_tcp.frames, buf, size_t(got))) &&
                    fd == m_clientFd)
                    CloseClient();
            }
        }
        if (masterIx >= 0 && (fds[masterIx].revents & POLLIN)) {
            const ssize_t got = read(m_masterFd, buf, sizeof buf);
            if (got > 0)
                Answer(m_masterFd, m_pty, m_relay.AddLineBytes(m_pty.frames, buf, size_t(got)));
        }
    }
}

} // namespace relayemu
