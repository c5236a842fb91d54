// Terminal devices and TCP connections of the serial module. File descriptors are non-blocking; every wait is
// a poll with a deadline, so no call can hang on a silent relay.
#include "platform/serial/SerialPort.h"

#include "platform/os/Errors.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A relay frame's first and last byte.
constexpr BYTE kStx = 0x02;
constexpr BYTE kEtx = 0x03;

// The table of open ports outlives every static object (the link object closes its port at exit).
struct PortTable {
    std::mutex mutex;
    std::map<SerialPort*, std::weak_ptr<SerialPort>> ports;
};
PortTable& Table() {
    static auto* table = new PortTable;
    return *table;
}

// Milliseconds left until a deadline, for poll; -1 for none.
int MillisLeft(SteadyClock::time_point deadline, bool unlimited) {
    if (unlimited)
        return -1;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left <= 0 ? 0 : (int)std::min<long long>(left, 1 << 30);
}

speed_t SpeedOf(DWORD baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        default:
            return 0;
    }
}

} // namespace

SerialPort::SerialPort(int fd, Kind kind) : m_fd(fd), m_kind(kind) {}

SerialPort::~SerialPort() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::shared_ptr<SerialPort> SerialPort::OpenDevice(const std::string& path, DWORD& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = ErrorFromErrno(errno);
        return nullptr;
    }
    // Only terminals: a path that names a file or a folder is not a port.
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !isatty(fd)) {
        ::close(fd);
        error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    // Like a Windows COM port, the device is ours alone while open.
    ioctl(fd, TIOCEXCL);
    auto port = std::make_shared<SerialPort>(fd, Kind::Terminal);
    port->Configure(19200, 8, 0, 0);
    return port;
}

std::shared_ptr<SerialPort> SerialPort::Connect(const SOCKADDR_IN& peer, int port, DWORD timeoutMs,
                                                DWORD& error) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = ErrorFromErrno(errno);
        return nullptr;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr = peer.sin_addr;
    addr.sin_port = htons(uint16_t(port));
    if (addr.sin_addr.s_addr == htonl(INADDR_ANY) || addr.sin_addr.s_addr == htonl(INADDR_BROADCAST)) {
        ::close(fd);
        error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    if (::connect(fd, (sockaddr*)&addr, sizeof addr) != 0) {
        if (errno != EINPROGRESS) {
            error = ErrorFromErrno(errno);
            ::close(fd);
            return nullptr;
        }
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, timeoutMs == INFINITE ? -1 : (int)timeoutMs);
        int soError = 0;
        socklen_t len = sizeof soError;
        if (ready <= 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
            error = ready <= 0 ? ERROR_NOT_READY : ErrorFromErrno(soError);
            ::close(fd);
            return nullptr;
        }
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return std::make_shared<SerialPort>(fd, Kind::Tcp);
}

void SerialPort::Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0) {
        if (m_kind == Kind::Terminal)
            ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
        m_fd = -1;
    }
}

bool SerialPort::IsClosed() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fd < 0;
}

bool SerialPort::Configure(DWORD baud, BYTE dataBits, BYTE parity, BYTE stopBits) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return false;
    if (m_kind != Kind::Terminal)
        return true;
    termios t{};
    if (tcgetattr(m_fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    const speed_t speed = SpeedOf(baud);
    if (speed == 0)
        return false;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    switch (dataBits) {
        case 5:
            t.c_cflag |= CS5;
            break;
        case 6:
            t.c_cflag |= CS6;
            break;
        case 7:
            t.c_cflag |= CS7;
            break;
        default:
            t.c_cflag |= CS8;
            break;
    }
    if (parity == 1)
        t.c_cflag |= PARENB | PARODD;
    else if (parity == 2)
        t.c_cflag |= PARENB;
    if (stopBits == 2)
        t.c_cflag |= CSTOPB;
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return tcsetattr(m_fd, TCSANOW, &t) == 0;
}

bool SerialPort::SetHandshake(int mode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return false;
    if (m_kind != Kind::Terminal)
        return true;
    termios t{};
    if (tcgetattr(m_fd, &t) != 0)
        return false;
    t.c_cflag &= ~CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (mode == 1)
        t.c_cflag |= CRTSCTS;
    else if (mode == 0)
        t.c_iflag |= IXON | IXOFF;
    return tcsetattr(m_fd, TCSANOW, &t) == 0;
}

bool SerialPort::WriteAll(const BYTE* data, size_t size, DWORD timeoutMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool unlimited = timeoutMs == INFINITE;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(unlimited ? 0 : timeoutMs);
    while (size > 0) {
        if (m_fd < 0)
            return false;
        const ssize_t n =
            m_kind == Kind::Tcp ? ::send(m_fd, data, size, MSG_NOSIGNAL) : ::write(m_fd, data, size);
        if (n > 0) {
            data += n;
            size -= size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int left = MillisLeft(deadline, unlimited);
            if (left == 0)
                return false;
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, left);
            continue;
        }
        return false;
    }
    if (m_kind == Kind::Terminal)
        tcdrain(m_fd);
    return true;
}

size_t SerialPort::ReadFor(BYTE* data, size_t size, DWORD timeoutMs, bool frameEnd) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool unlimited = timeoutMs == INFINITE;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(unlimited ? 0 : timeoutMs);
    size_t got = 0;
    while (got < size && m_fd >= 0) {
        const ssize_t n = ::read(m_fd, data + got, size - got);
        if (n > 0) {
            size_t from = std::max<size_t>(got, 1);
            got += size_t(n);
            if (frameEnd && data[0] != kStx) {
                const BYTE* stx = (const BYTE*)std::memchr(data, kStx, got);
                const size_t drop = stx ? size_t(stx - data) : got;
                std::memmove(data, data + drop, got - drop);
                std::memset(data + got - drop, 0, drop);
                got -= drop;
                from = 1;
            }
            if (frameEnd && got > 0 && data[0] == kStx && got > from &&
                std::memchr(data + from, kEtx, got - from))
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 && m_kind == Kind::Tcp)
            break; // the module closed the connection
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            break;
        const int left = MillisLeft(deadline, unlimited);
        if (left == 0)
            break;
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, left) <= 0)
            break;
        if (p.revents & (POLLERR | POLLNVAL))
            break;
    }
    return got;
}

void SerialPort::DrainSocketLocked() {
    BYTE buf[512];
    while (m_fd >= 0) {
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n <= 0)
            break;
    }
}

void SerialPort::PurgeInput() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return;
    if (m_kind == Kind::Terminal)
        tcflush(m_fd, TCIFLUSH);
    else
        DrainSocketLocked();
}

void SerialPort::PurgeOutput() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0 && m_kind == Kind::Terminal)
        tcflush(m_fd, TCOFLUSH);
}

DWORD SerialPort::InputQueuedLocked() {
    int n = 0;
    if (m_fd < 0 || ioctl(m_fd, FIONREAD, &n) != 0 || n < 0)
        return 0;
    return DWORD(n);
}

DWORD SerialPort::InputQueued() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return InputQueuedLocked();
}

bool SerialPort::WaitInput(DWORD timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return false;
    if (InputQueuedLocked() > 0)
        return true;
    pollfd p{m_fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs == INFINITE ? -1 : (int)timeoutMs) > 0 && (p.revents & POLLIN);
}

void SerialPort::Register(const std::shared_ptr<SerialPort>& port) {
    std::lock_guard<std::mutex> lock(Table().mutex);
    Table().ports[port.get()] = port;
}

void SerialPort::Unregister(SerialPort* port) {
    std::lock_guard<std::mutex> lock(Table().mutex);
    Table().ports.erase(port);
}

std::shared_ptr<SerialPort> SerialPort::Find(HANDLE h) {
    std::lock_guard<std::mutex> lock(Table().mutex);
    auto it = Table().ports.find((SerialPort*)h);
    return it == Table().ports.end() ? nullptr : it->second.lock();
}

} // namespace platform
