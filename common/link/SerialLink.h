// CSerialLink, the program's link object: a CSerial whose reads are bounded and which finds the Ethernet link
// modules on the network. Each editor has exactly one, g_link, through which every exchange with a relay
// runs. The serial module is linked into the program, so nothing is loaded at run time.
#pragma once

#include "common/link/LinkOwner.h"
#include "common/link/RelayTables.h"
#include "platform/core/String.h"
#include "platform/serial/Serial.h"

#include <vector>

// One Ethernet link module that answered discovery.
struct ModuleEntry {
    // "%.2x-%.2x-%.2x-%.2x-%.2x-%.2x" of its MAC address.
    CString m_strMac;
    // The sender's IPv4 address, dotted.
    CString m_strIp;
    // The user's label, empty when discovered (the link settings file fills it).
    CString m_strName;
    // The sender's address; copied into CSerial::m_peerAddr when the module is chosen.
    SOCKADDR_IN m_addr{};
};

using ModuleList = std::vector<ModuleEntry>;

class CSerialLink : public CSerial {
public:
    explicit CSerialLink(RelayProgram program = RelayProgram::Fbd);
    ~CSerialLink() override;

    // The editor this link serves (QuarnLAD waits a second before discovery). Set once at start-up.
    void SetProgram(RelayProgram program) { m_program = program; }
    RelayProgram GetProgram() const { return m_program; }

    // A count above 160 bytes purges the receive buffer and returns 0 without reading.
    LONG Read(void* pData, DWORD dwLen, DWORD* pdwRead = nullptr, LPOVERLAPPED lpOverlapped = nullptr,
              DWORD dwTimeout = INFINITE) override;
    // Replaces the list's contents with the modules that answer, in arrival order.
    virtual void DiscoverModules(ModuleList& list);

    // Stands for the library handle the link object kept; the library is part of the program.
    HMODULE m_hSerialDll = nullptr;

    // Which view holds the port: the owner (a view's relay session) that the last activated view claimed it
    // for. A view claims it when it is activated unless the holder has the link open (ClaimFor), and gives
    // it back when it goes (Release). Exchanges do not read it: each reports to its own protocol object's
    // owner. Window thread only.
    void ClaimFor(ILinkOwner* pOwner) {
        if (m_pHolder == nullptr || !m_pHolder->IsLinked())
            m_pHolder = pOwner;
    }
    void Release(ILinkOwner* pOwner) {
        if (m_pHolder == pOwner)
            m_pHolder = nullptr;
    }
    ILinkOwner* GetHolder() const { return m_pHolder; }

private:
    RelayProgram m_program;
    ILinkOwner* m_pHolder = nullptr;
};

extern CSerialLink g_link;
