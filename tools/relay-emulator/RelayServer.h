// Carries an emulated relay's frames over a link: a TCP port on the loopback address (the relay behind an
// Ethernet link module) and/or a pseudo-terminal (the relay on a serial line). One thread serves both; it can
// pace reply bytes at a baud rate so that a pseudo-terminal behaves like the wire it stands for.
#pragma once

#include "tools/relay-emulator/Relay.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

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
    // Sends what Held and Stalled faults hold back on either line, and a stalled line answers what came
    // meanwhile. From any thread; the server's thread does it at once.
    void ReleaseHeld();
    // The lines holding back part of a reply (Held, Stalled): a test waits for it before it acts while the
    // exchange waits for the rest.
    int HeldReplies() const { return m_heldLines; }

private:
    // One line's state: its half-received frame, the part of a reply it holds back, and the requests that
    // came while it stalled.
    struct Line {
        FrameAssembler frames;
        std::string held;
        Hold hold = Hold::None;
        std::vector<std::string> waiting;
        bool Stalled() const { return hold == Hold::UntilReleased; }
        void Clear();
    };

    void Serve();
    // Answers the frames in order, the part of a reply the line holds back first; a stall keeps the rest
    // waiting. False when the exchange ended: a reset, or the other side closed or stalled.
    bool Answer(int fd, Line& line, std::vector<std::string> frames);
    bool Send(int fd, const Outgoing& out, Line& line);
    bool SendHeld(int fd, Line& line);
    bool Release(int fd, Line& line);
    // The bytes, paced from `due` when pacing is on (`due` becomes the last byte's time; `worstLate`: how far
    // behind the line's schedule a byte went out at most); false when the other side is gone.
    bool Write(int fd, const std::string& bytes, std::chrono::steady_clock::time_point& due,
               double* worstLate);
    void CountHeld();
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
    std::atomic<bool> m_release{false};
    std::atomic<int> m_heldLines{0};
    std::thread m_thread;
    Line m_pty;
    Line m_tcp;
};

} // namespace relayemu
