// What the transfer benchmarks of both editors measure: one paced transfer per iteration, timed by hand so that
// the set-up stays out, and its floor, the time the bytes the relay logged (requests and replies, ten bits a
// byte) need on the line; the counter "ratio" is the measured time over that floor.
#pragma once

#include "common/link/RelayProtocol.h"
#include "common/link/SerialLink.h"
#include "platform/core/Clock.h"
#include "platform/serial/SerialSettings.h"
#include "tools/relay-emulator/RelayServer.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>

#include <chrono>
#include <string>

namespace transferbench {

// Bytes of the requests and replies the relay's log holds (a control byte is logged as "<02>").
inline long long LoggedBytes(relayemu::Relay& relay) {
    long long n = 0;
    for (const std::string& line : relay.Log()) {
        long long len = (long long)line.size() - 2;
        for (char c : line)
            if (c == '<')
                len -= 3;
        n += len;
    }
    return n;
}

// Starts the emulator's server on a pseudo-terminal (offered as COM3) and loopback TCP and opens g_link to
// it as the program's Link Com Port does: open and set up, and for QuarnFBD the read timer of 130 ms
// (QuarnLAD sets none, so its exchanges wait the port's read time-out for a reply). The calling thread
// becomes the window thread. False when the server or the link cannot start.
inline bool OpenBenchLink(relayemu::RelayServer& server, bool bPty, RelayProgram program, int nBaud) {
    if (!server.ListenTcp(0) || !server.OpenPty() || !server.Start())
        return false;
    platform::SetSerialDeviceListing(false);
    platform::SetSerialPortMapping(3, server.PtyPath());
    platform::SetSerialTcpDataPort(server.TcpPort());
    platform::SetSerialTimeoutScale(1.0);
    platform::SetWindowThread();
    CRelayProtocol::SetFrameBrand("D");
    g_nStationId = 1;
    g_link.Close();
    g_link.SetProgram(program);
    g_link.m_peerAddr = SOCKADDR_IN{};
    g_link.m_peerAddr.sin_family = AF_INET;
    g_link.m_peerAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (g_link.Open(bPty ? "COM3" : "TCPIP", nBaud, 2048, 2048) != 0)
        return false;
    g_link.Setup(nBaud, 8, 0, 0);
    g_link.SetupHandshaking(2);
    if (program == RelayProgram::Fbd)
        g_link.SetupReadTimer(nBaud, 130);
    return true;
}

// How a measured transfer ended: Failed, an exchange gave up (no verified reply after its attempts; a late
// reply on a loaded machine ends so, and tools/bench-report.sh runs the benchmark again alone); WrongData,
// the transfer ended well but brought back something else than the relay holds (a fault, never repeated).
enum class Outcome { Done, Failed, WrongData };
inline Outcome AsOutcome(bool done) {
    return done ? Outcome::Done : Outcome::Failed;
}
inline Outcome AsOutcome(Outcome outcome) {
    return outcome;
}

// Runs run() once per iteration (true or Outcome::Done: the transfer went well) and reports floor_s, ratio
// and exchanges.
template <typename Run>
void Measure(benchmark::State& state, relayemu::Relay& relay, int nBaud, Run run) {
    double seconds = 0;
    for (auto _ : state) {
        relay.ClearLog();
        const auto t0 = std::chrono::steady_clock::now();
        const Outcome outcome = AsOutcome(run());
        if (outcome != Outcome::Done) {
            state.SkipWithError(outcome == Outcome::Failed ? "the transfer failed"
                                                           : "the transfer read wrong data");
            break;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
    }
    const double floor = double(LoggedBytes(relay)) * 10.0 / nBaud;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = floor > 0 ? seconds / floor : 0;
    state.counters["exchanges"] = double(relay.Log().size() / 2);
}

} // namespace transferbench
