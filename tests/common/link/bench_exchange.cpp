// Exchanges per second through SendCommand against the relay emulator. Over a pseudo-terminal paced like a
// 19200-baud line, the floor is the wire time of the request and the reply (10 bit times a byte); the ratio
// says how close the link code comes to it. The unpaced runs show the overhead of the code itself.
#include "common/link/RelayProtocol.h"
#include "common/link/SerialLink.h"
#include "platform/core/Clock.h"
#include "platform/serial/SerialSettings.h"
#include "tools/relay-emulator/RelayServer.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <chrono>

namespace {

enum Link { PacedPty, Pty, Tcp };

void Exchange(benchmark::State& state, Link link) {
    relayemu::Relay relay;
    relayemu::RelayServer server(relay);
    if (!server.OpenPty() || !server.ListenTcp(0)) {
        state.SkipWithError("no emulator");
        return;
    }
    server.SetBaudPacing(link == PacedPty ? 19200 : 0);
    server.Start();
    platform::SetSerialDeviceListing(false);
    platform::SetSerialPortMapping(3, server.PtyPath());
    platform::SetSerialTcpDataPort(server.TcpPort());
    platform::SetWindowThread();
    g_nStationId = 1;
    g_link.Close();
    if (link == Tcp) {
        g_link.m_peerAddr = SOCKADDR_IN{};
        g_link.m_peerAddr.sin_family = AF_INET;
        g_link.m_peerAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    if (g_link.Open(link == Tcp ? "TCPIP" : "COM3", 19200, 2048, 2048) != 0) {
        state.SkipWithError("cannot open the link");
        return;
    }
    g_link.Setup(19200, 8, 0, 0);
    g_link.SetupHandshaking(2);
    g_link.SetupReadTimer(19200, 130);

    // The mode read: 10 bytes out, 16 back.
    const int command = 3;
    CRelayProtocol protocol;
    BYTE request[32], reply[128];
    protocol.BuildModeReadFrame(request);
    const int bytes = protocol.RequestLength(command) + protocol.ReplyLength(command);
    int failures = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (protocol.SendCommand(request, command, reply) != CRelayProtocol::kReplyOk)
            ++failures;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double rate = double(state.iterations()) / seconds;
    const double floor = 19200.0 / (10.0 * bytes);
    state.counters["exchanges_per_s"] = rate;
    state.counters["floor_19200_per_s"] = floor;
    state.counters["ratio_to_floor"] = rate / floor;
    state.counters["failures"] = failures;
    g_link.Close();
    server.Stop();
    platform::ResetWindowThread();
}

void BM_ModeRead_PacedPty19200(benchmark::State& s) {
    Exchange(s, PacedPty);
}
void BM_ModeRead_Pty(benchmark::State& s) {
    Exchange(s, Pty);
}
void BM_ModeRead_Tcp(benchmark::State& s) {
    Exchange(s, Tcp);
}

} // namespace

BENCHMARK(BM_ModeRead_PacedPty19200)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ModeRead_Pty)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ModeRead_Tcp)->Unit(benchmark::kMicrosecond)->UseRealTime();
