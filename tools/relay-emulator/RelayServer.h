// Carries an emulated relay's frames over a link: a TCP port on the loopback address (the relay behind an
// Ethernet link module) and/or a pseudo-terminal (the relay on a serial line). One thread serves both; it can
// pace reply bytes at a baud rate so that a pseudo-terminal behaves like the wire it stands for.
#pragma once

#include "tools/relay-emulator/Relay.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace relayemu {

class RelayServer {
public:
    explicit RelayServer(Relay& relay);
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    // Listens on 127.0.0.1 only; port 0 takes a free one. False when the port cannot be had.
    // address: a loopback address in host order (127.x.y.z; the default 127.0.0.1).
    bool ListenTcp(int port = 0, uint32_t address = 0x7F000001u);
    int TcpPort() const { return m_tcpPort; }
    // Creates a pseudo-terminal pair; the link opens PtyPath(). False when none can be made.
    bool OpenPty();
    const std::string& PtyPath() const { return m_ptyPath; }
    // 0 (the default) sends replies at once; otherwise every byte takes 10 bit times at that rate, counted
    // from the moment the request's last byte would have arrived on such a wire.
    void SetBaudPacing(int baud) { m_baud = baud; }
    // Serves until Stop or destruction.
    bool Start();
    void Stop();
    // Drops the connected TCP client, as a module does on a reset.
    void DropTcpClient() { m_dropClient = true; }
    int TcpConnections() const { return m_connections; }

private:
    void Serve();
    // False when the exchange ended: a reset, or the other side closed or stalled.
    bool Send(int fd, const Outgoing& out);
    void CloseClient();

    Relay& m_relay;
    int m_listenFd = -1;
    int m_clientFd = -1;
    int m_tcpPort = 0;
    int m_masterFd = -1;
    int m_slaveKeepFd = -1;
    std::string m_ptyPath;
    int m_wakePipe[2] = {-1, -1};
    std::atomic<int> m_baud{0};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_dropClient{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
    // The pseudo-terminal and the TCP client each have their own half-received frame.
    FrameAssembler m_ptyFrames;
    FrameAssembler m_tcpFrames;
};

} // namespace relayemu
