// CSerial: open, set up, exchange and close, over a terminal device or a TCP connection. One internal lock
// serialises the calls on the port, so a Close from the window thread waits for a worker's exchange to
// return; the programs' own link mutex (m_hLinkMutex) is separate and theirs to take.
#include "platform/serial/Serial.h"

#include "platform/os/Handle.h"
#include "platform/serial/Discovery.h"
#include "platform/serial/LinkTrace.h"
#include "platform/serial/SerialPort.h"
#include "platform/serial/SerialSettings.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <string>
#include <strings.h>

using platform::SerialPort;

namespace {

// The connection attempt to a link module may take this long (before scaling).
constexpr DWORD kConnectTimeoutMs = 2000;

constexpr BYTE kStx = 0x02;
constexpr BYTE kEtx = 0x03;
// No frame of the protocol is longer; a longer run of bytes without its ETX is dropped.
constexpr size_t kMaxFrame = 256;

// Bytes at a baud rate take ten bit times each (start, 8 data, stop); rounded up to whole milliseconds.
DWORD TransferMillis(int bytes, DWORD baud) {
    if (baud == 0)
        baud = 19200;
    return DWORD((unsigned long long)bytes * 10 * 1000 / baud + 1);
}

} // namespace

CSerial::CSerial() {
    m_hLinkMutex = CreateMutex(nullptr, FALSE, nullptr);
    platform::InstallSerialPortKey();
}

CSerial::~CSerial() {
    Close();
    if (m_hLinkMutex)
        CloseHandle(m_hLinkMutex);
}

LONG CSerial::Open(LPCTSTR lpszDevice, DWORD dwBaudrate, DWORD dwInQueue, DWORD dwOutQueue) {
    std::lock_guard<std::mutex> lock(m_ioLock);
    if (m_port)
        return platform::kSerialAlreadyOpen;
    if (!lpszDevice)
        return ERROR_INVALID_PARAMETER;
    std::string name = lpszDevice;
    // The device name space prefix the settings dialog puts before long names means nothing here.
    if (name.rfind("\\\\.\\", 0) == 0)
        name = name.substr(4);

    DWORD error = ERROR_FILE_NOT_FOUND;
    std::shared_ptr<SerialPort> port;
    if (strcasecmp(name.c_str(), "TCPIP") == 0) {
        port = SerialPort::Connect(m_peerAddr, platform::GetSerialSettings().tcpDataPort,
                                   platform::ScaleSerialWait(kConnectTimeoutMs), error);
    } else {
        std::string path = name.rfind('/', 0) == 0 ? name : platform::SerialDeviceForName(name);
        if (!path.empty())
            port = SerialPort::OpenDevice(path, error);
    }
    if (!port) {
        SetLastError(error);
        return LONG(error);
    }
    if (port->GetKind() == SerialPort::Kind::Terminal)
        port->Configure(dwBaudrate, 8, 0, 0);
    SerialPort::Register(port);
    m_port = port;
    m_hPort = port->Handle();
    m_bReplyOwed = false;
    return 0;
}

LONG CSerial::Setup(DWORD dwBaudrate, BYTE byDataBits, BYTE byParity, BYTE byStopBits) {
    std::lock_guard<std::mutex> lock(m_ioLock);
    if (!m_port)
        return ERROR_INVALID_HANDLE;
    return m_port->Configure(dwBaudrate, byDataBits, byParity, byStopBits) ? 0
                                                                           : LONG(ERROR_INVALID_PARAMETER);
}

LONG CSerial::SetupHandshaking(int nHandshake) {
    std::lock_guard<std::mutex> lock(m_ioLock);
    if (!m_port)
        return ERROR_INVALID_HANDLE;
    return m_port->SetHandshake(nHandshake) ? 0 : LONG(ERROR_INVALID_PARAMETER);
}

LONG CSerial::SetupReadTimer(DWORD dwBaudrate, DWORD nMilliseconds) {
    std::lock_guard<std::mutex> lock(m_ioLock);
    m_bReadTimer = true;
    m_dwReadTimerBaud = dwBaudrate ? dwBaudrate : 19200;
    m_dwReadTimerMs = nMilliseconds;
    return 0;
}

int CSerial::CommandSend(const BYTE* pRequest, int nRequestLength, BYTE* pReply, int nReplyLength) {
    std::lock_guard<std::mutex> lock(m_ioLock);
    if (!m_port || !pRequest || nRequestLength <= 0)
        return 0;
    if (!m_port->WriteAll(pRequest, size_t(nRequestLength), platform::ScaleSerialWait(800)))
        return 0;
    if (!pReply || nReplyLength <= 0)
        return 0;
    const DWORD wait = m_bReadTimer ? m_dwReadTimerMs + TransferMillis(nReplyLength, m_dwReadTimerBaud)
                                    : m_port->ReadTimeoutConstant();
    const auto t0 = std::chrono::steady_clock::now();
    const int got = int(m_port->ReadFor(pReply, size_t(nReplyLength), platform::ScaleSerialWait(wait), true));
    if (platform::LinkTraceOn())
        platform::LinkTrace("CommandSend %.3s: %d of %d reply bytes in %.1f ms (waits up to %u ms%s)",
                            nRequestLength > 7 ? (const char*)pRequest + 5 : "?", got, nReplyLength,
                            platform::MillisBetween(t0, std::chrono::steady_clock::now()),
                            unsigned(platform::ScaleSerialWait(wait)), m_bReadTimer ? ", read timer" : "");
    return got;
}

BOOL CSerial::SendAndSkipTo(const BYTE* pRequest, int nRequestLength,
                            const std::function<bool(const BYTE*, int)>& isAnswer) {
    std::lock_guard<std::mutex> lock(m_ioLock);
    if (!m_port || !pRequest || nRequestLength <= 0)
        return FALSE;
    m_port->PurgeInput();
    if (!m_port->WriteAll(pRequest, size_t(nRequestLength), platform::ScaleSerialWait(800)))
        return FALSE;
    // The answer comes after every late reply still on its way, which itself came later than its exchange
    // waited: twice the read time-out constant.
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(platform::ScaleSerialWait(2 * m_port->ReadTimeoutConstant()));
    BYTE frame[kMaxFrame];
    size_t have = 0;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            platform::LinkTrace("SendAndSkipTo: no answer within %u ms",
                                unsigned(platform::ScaleSerialWait(2 * m_port->ReadTimeoutConstant())));
            return FALSE;
        }
        // One byte at a time: a frame's end is its first ETX, and what follows belongs to the next one.
        BYTE c = 0;
        if (m_port->ReadFor(&c, 1, DWORD(left.count())) != 1) {
            platform::LinkTrace("SendAndSkipTo: nothing more came");
            return FALSE;
        }
        if (c == kStx)
            have = 0; // the characters of a frame are printable: an STX always begins one
        else if (have == 0)
            continue;
        frame[have++] = c;
        if (c == kEtx) {
            if (isAnswer(frame, int(have))) {
                platform::LinkTrace("SendAndSkipTo: answered");
                m_bReplyOwed = false;
                return TRUE;
            }
            have = 0;
        } else if (have == sizeof frame) {
            have = 0;
        }
    }
}

LONG CSerial::Write(const void* pData, DWORD dwLen, DWORD* pdwWritten, LPOVERLAPPED lpOverlapped,
                    DWORD dwTimeout) {
    std::lock_guard<std::mutex> lock(m_ioLock);
    if (pdwWritten)
        *pdwWritten = 0;
    if (!m_port)
        return ERROR_INVALID_HANDLE;
    if (!m_port->WriteAll((const BYTE*)pData, dwLen, platform::ScaleSerialWait(dwTimeout)))
        return platform::kSerialTimeout;
    if (pdwWritten)
        *pdwWritten = dwLen;
    return 0;
}

LONG CSerial::Read(void* pData, DWORD dwLen, DWORD* pdwRead, LPOVERLAPPED lpOverlapped, DWORD dwTimeout) {
    std::lock_guard<std::mutex> lock(m_ioLock);
    if (pdwRead)
        *pdwRead = 0;
    if (!m_port)
        return ERROR_INVALID_HANDLE;
    const DWORD wait = dwTimeout == INFINITE ? m_port->ReadTimeoutConstant() : dwTimeout;
    const size_t got = m_port->ReadFor((BYTE*)pData, dwLen, platform::ScaleSerialWait(wait));
    if (pdwRead)
        *pdwRead = DWORD(got);
    return 0;
}

int CSerial::setIPAddress(LPCTSTR lpszIp, LPCTSTR lpszMac) {
    return platform::ReaddressLinkModule(lpszIp, lpszMac);
}

void CSerial::clear() {
    std::lock_guard<std::mutex> lock(m_ioLock);
    if (!m_port)
        return;
    m_port->PurgeInput();
    m_port->PurgeOutput();
}

LONG CSerial::Close() {
    std::lock_guard<std::mutex> lock(m_ioLock);
    if (!m_port)
        return 0;
    SerialPort::Unregister(m_port.get());
    m_hPort = nullptr;
    m_port->Close();
    m_port.reset();
    return 0;
}

BOOL PurgeComm(HANDLE hFile, DWORD dwFlags) {
    auto port = SerialPort::Find(hFile);
    if (!port) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (dwFlags & (PURGE_RXCLEAR | PURGE_RXABORT))
        port->PurgeInput();
    if (dwFlags & (PURGE_TXCLEAR | PURGE_TXABORT))
        port->PurgeOutput();
    return TRUE;
}

BOOL GetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts) {
    auto port = SerialPort::Find(hFile);
    if (!port || !lpCommTimeouts) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::memset(lpCommTimeouts, 0, sizeof *lpCommTimeouts);
    lpCommTimeouts->ReadTotalTimeoutConstant = port->ReadTimeoutConstant();
    lpCommTimeouts->WriteTotalTimeoutConstant = 800;
    return TRUE;
}

// Only the read's total constant is kept: it is the one time-out a read of this layer takes from the port.
BOOL SetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts) {
    auto port = SerialPort::Find(hFile);
    if (!port || !lpCommTimeouts) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    port->SetReadTimeoutConstant(lpCommTimeouts->ReadTotalTimeoutConstant);
    return TRUE;
}

BOOL ClearCommError(HANDLE hFile, LPDWORD lpErrors, LPCOMSTAT lpStat) {
    auto port = SerialPort::Find(hFile);
    if (!port) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (lpErrors)
        *lpErrors = 0;
    if (lpStat) {
        std::memset(lpStat, 0, sizeof *lpStat);
        lpStat->cbInQue = port->InputQueued();
    }
    return TRUE;
}

namespace platform {

BOOL WaitForCommInput(HANDLE hFile, DWORD dwMilliseconds) {
    auto port = SerialPort::Find(hFile);
    if (!port)
        return FALSE;
    return port->WaitInput(ScaleSerialWait(dwMilliseconds)) ? TRUE : FALSE;
}

void SerialSleep(DWORD dwMilliseconds) {
    const DWORD ms = ScaleSerialWait(dwMilliseconds);
    if (ms != INFINITE)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace platform
