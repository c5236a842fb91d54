// One open port of the serial module, behind CSerial::m_hPort: a terminal device or a TCP connection, read
// and written without blocking and waited on with poll. Open ports sit in a table so that the port helpers
// refuse a stale handle instead of following it. Internal to platform/serial.
#pragma once

#include "platform/core/WinTypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

class SerialPort {
public:
    enum class Kind { Terminal, Tcp };

    SerialPort(int fd, Kind kind);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    Kind GetKind() const { return m_kind; }
    // Opens a terminal device (raw, 19200 8N1 until Setup says otherwise); nullptr with the error code set.
    static std::shared_ptr<SerialPort> OpenDevice(const std::string& path, DWORD& error);
    // Connects to an IPv4 address and port within the (scaled) time-out; nullptr with the error code set.
    static std::shared_ptr<SerialPort> Connect(const SOCKADDR_IN& peer, int port, DWORD timeoutMs,
                                               DWORD& error);

    // The calls below take the port's lock; Close makes every later call fail quietly.
    void Close();
    bool IsClosed();
    // termios set-up; no effect on TCP.
    bool Configure(DWORD baud, BYTE dataBits, BYTE parity, BYTE stopBits);
    bool SetHandshake(int mode);
    // Writes all bytes within the time-out (real ms, INFINITE none); false otherwise.
    bool WriteAll(const BYTE* data, size_t size, DWORD timeoutMs);
    // Reads until `size` bytes arrived or the time-out (real ms) passed; returns the count. With frameEnd,
    // a reply that began with STX also ends at its first ETX: a relay's framed ASCII reply is complete there,
    // and nothing more comes for it (error replies and replies of variable length are shorter than the most
    // their command may answer). And with frameEnd the bytes before the first STX are dropped: they are the
    // rest of an earlier reply that came late (its head was purged before this request went out), never
    // part of this one, whose first byte is its STX.
    size_t ReadFor(BYTE* data, size_t size, DWORD timeoutMs, bool frameEnd = false);
    void PurgeInput();
    void PurgeOutput();
    DWORD InputQueued();
    bool WaitInput(DWORD timeoutMs);
    DWORD ReadTimeoutConstant() const { return m_readTimeoutConstant; }
    void SetReadTimeoutConstant(DWORD ms) { m_readTimeoutConstant = ms; }

    // The table of open ports.
    HANDLE Handle() { return (HANDLE)this; }
    static void Register(const std::shared_ptr<SerialPort>& port);
    static void Unregister(SerialPort* port);
    static std::shared_ptr<SerialPort> Find(HANDLE h);

private:
    DWORD InputQueuedLocked();
    void DrainSocketLocked();

    std::mutex m_mutex;
    int m_fd;
    Kind m_kind;
    std::atomic<DWORD> m_readTimeoutConstant{1000};
};

} // namespace platform
