// The link library: CSerial reaches a relay over a serial device (termios, raw, 19200 8N1 as the programs set
// it) or over TCP/IP to an Ethernet link module, and holds the programs' link mutex. The port helpers
// PurgeComm, GetCommTimeouts, SetCommTimeouts (the read constant) and ClearCommError work on its port handle
// for either kind. Every wait of this
// module is real time times the serial time-out scale (SerialSettings.h), so tests that let a reply go
// missing stay quick.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/os/Errors.h"

#include <netinet/in.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// PurgeComm flags.
constexpr DWORD PURGE_TXABORT = 0x0001;
constexpr DWORD PURGE_RXABORT = 0x0002;
constexpr DWORD PURGE_TXCLEAR = 0x0004;
constexpr DWORD PURGE_RXCLEAR = 0x0008;

struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

namespace platform {
// Open's answer when the link object is open already (the settings dialog says "the port opened already!").
constexpr LONG kSerialAlreadyOpen = 1247;
// Write's answer when the bytes could not leave within the time-out.
constexpr LONG kSerialTimeout = 1460;

class SerialPort;
} // namespace platform

class CSerial {
public:
    CSerial();
    virtual ~CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    // "COMn" (the port map's device), a device path ("/dev/ttyUSB0", a pseudo-terminal), either with a
    // leading
    // "\\.\", or "TCPIP" (the module at m_peerAddr, TCP data port of the settings). The queue sizes are
    // accepted. 0 opened; platform::kSerialAlreadyOpen when open already; another Win32 error code on
    // failure.
    virtual LONG Open(LPCTSTR lpszDevice, DWORD dwBaudrate = 19200, DWORD dwInQueue = 2048,
                      DWORD dwOutQueue = 2048);
    // Baud rate, data bits (5-8), parity (0 none, 1 odd, 2 even), stop bits (0 one, 1 one and a half = one,
    // 2 two); raw mode. No effect on TCP/IP. 0 done.
    virtual LONG Setup(DWORD dwBaudrate = 19200, BYTE byDataBits = 8, BYTE byParity = 0, BYTE byStopBits = 0);
    // 2 no flow control (what the programs ask for), 1 RTS/CTS, 0 XON/XOFF. 0 done.
    virtual LONG SetupHandshaking(int nHandshake);
    // From now on CommandSend waits nMilliseconds plus the time the expected reply takes at dwBaudrate;
    // without it the wait is the read time-out constant (1000 ms).
    virtual LONG SetupReadTimer(DWORD dwBaudrate, DWORD nMilliseconds);
    // Writes the request, then reads until nReplyLength bytes arrived, a whole frame (STX to its first ETX)
    // arrived, or the wait ended: a shorter reply (an error reply, a reply of variable length) ends the wait
    // when it is complete. Bytes before the reply's STX (the tail of an earlier reply that came late) are
    // dropped. Returns the number of reply bytes received (the programs do not read it).
    virtual int CommandSend(const BYTE* pRequest, int nRequestLength, BYTE* pReply, int nReplyLength);
    // Not a slot of the library. Writes the request, then reads the frames that arrive (STX to its first ETX;
    // bytes outside a frame are dropped) and hands each to isAnswer, until it takes one (TRUE, and nothing is
    // owed any more) or none was taken within twice the port's read time-out constant (FALSE: nothing came,
    // or the link closed). Every frame before the one taken is dropped. The exchange sends it after a reply
    // that may still be on its way: a relay answers its requests in order, so once the answer to this request
    // is in, nothing older can come.
    BOOL SendAndSkipTo(const BYTE* pRequest, int nRequestLength,
                       const std::function<bool(const BYTE* pFrame, int nLength)>& isAnswer);
    // Writes all bytes within dwTimeout milliseconds (INFINITE: no limit). 0 written.
    virtual LONG Write(const void* pData, DWORD dwLen, DWORD* pdwWritten = nullptr,
                       LPOVERLAPPED lpOverlapped = nullptr, DWORD dwTimeout = INFINITE);
    // Takes up to dwLen received bytes, waiting up to the read time-out for missing ones (dwTimeout -1 or
    // INFINITE: the port's read time-out constant; another value: that many milliseconds). 0 done.
    virtual LONG Read(void* pData, DWORD dwLen, DWORD* pdwRead = nullptr, LPOVERLAPPED lpOverlapped = nullptr,
                      DWORD dwTimeout = INFINITE);
    // Gives the link module with the MAC text ("00-20-4a-12-34-56") the address lpszIp, through the discovery
    // port. Nonzero when the module acknowledged.
    virtual int setIPAddress(LPCTSTR lpszIp, LPCTSTR lpszMac);
    // Drops pending input and output.
    virtual void clear();
    // 0 closed (also when nothing was open).
    virtual LONG Close();

    // Not a slot of the library: whether a port is open.
    BOOL IsOpen() const { return m_hPort.load() != nullptr; }
    // Not a slot of the library: a request went out and its reply did not come whole (none in time, part of
    // one, or another request's reply came instead): it may still be on its way. The exchange sets it and
    // settles the line before its next send (SendAndSkipTo, which clears it when its answer came); an Open
    // clears it, a new line owing nothing.
    std::atomic<bool> m_bReplyOwed{false};

    // Set to 1 and 3 by the programs before every Open; accepted, no effect.
    BYTE m_bOpenFlag = 0;
    int m_nOpenMode = 0;
    // The open port (the port helpers' handle); NULL while closed.
    std::atomic<HANDLE> m_hPort{nullptr};
    // The programs' link mutex: owned by the thread that waits for it, recursive for it.
    HANDLE m_hLinkMutex = nullptr;
    // The Ethernet link module Open("TCPIP") reaches.
    SOCKADDR_IN m_peerAddr{};

private:
    // Serialises Open, Close and every I/O call on the port, so a Close waits for a running exchange.
    std::mutex m_ioLock;
    std::shared_ptr<platform::SerialPort> m_port;
    bool m_bReadTimer = false;
    DWORD m_dwReadTimerBaud = 19200;
    DWORD m_dwReadTimerMs = 130;
};

// Port helpers on CSerial::m_hPort. A handle that is not an open port gives FALSE with ERROR_INVALID_HANDLE.
BOOL PurgeComm(HANDLE hFile, DWORD dwFlags);
// ReadTotalTimeoutConstant is the port's read time-out constant (1000 ms, before scaling).
BOOL GetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts);
BOOL SetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts);
// lpStat->cbInQue: bytes received and not yet read. Errors are always 0.
BOOL ClearCommError(HANDLE hFile, LPDWORD lpErrors, LPCOMSTAT lpStat);

namespace platform {
// Waits until the port has input or dwMilliseconds (scaled) passed; TRUE when input is waiting. A polling
// loop's pause that ends early when bytes arrive.
BOOL WaitForCommInput(HANDLE hFile, DWORD dwMilliseconds);
// Sleeps dwMilliseconds of real time times the serial time-out scale (a pause between polls of a port).
void SerialSleep(DWORD dwMilliseconds);
} // namespace platform
