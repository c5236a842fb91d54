// The link object: bounded reads and module discovery on top of CSerial.
#include "common/link/SerialLink.h"

#include "platform/core/Clock.h"
#include "platform/serial/Discovery.h"

#include <arpa/inet.h>

CSerialLink g_link;

namespace {
// A read of more than this many bytes is refused: no reply of the protocol is that long.
constexpr DWORD kMaxRead = 160;
} // namespace

CSerialLink::CSerialLink(RelayProgram program) : m_program(program) {
    // The library is part of the program: the handle only records that it is there.
    m_hSerialDll = (HMODULE)this;
}

CSerialLink::~CSerialLink() {
    m_hSerialDll = nullptr;
}

LONG CSerialLink::Read(void* pData, DWORD dwLen, DWORD* pdwRead, LPOVERLAPPED lpOverlapped, DWORD dwTimeout) {
    if (dwLen > kMaxRead) {
        if (pdwRead)
            *pdwRead = 0;
        PurgeComm(m_hPort, PURGE_RXCLEAR);
        return 0;
    }
    return CSerial::Read(pData, dwLen, pdwRead, lpOverlapped, dwTimeout);
}

void CSerialLink::DiscoverModules(ModuleList& list) {
    if (m_program == RelayProgram::Lad)
        Sleep(1000);
    list.clear();
    for (const platform::DiscoveredModule& m : platform::DiscoverLinkModules()) {
        ModuleEntry e;
        e.m_strMac.Format("%.2x-%.2x-%.2x-%.2x-%.2x-%.2x", m.mac[0], m.mac[1], m.mac[2], m.mac[3], m.mac[4],
                          m.mac[5]);
        char ip[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &m.addr.sin_addr, ip, sizeof ip);
        e.m_strIp = ip;
        e.m_addr = m.addr;
        list.push_back(e);
    }
}
