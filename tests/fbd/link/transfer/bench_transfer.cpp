// A full Write and a full Read of a 260-block program (the most a relay holds) through the emulated relay
// over loopback TCP, against the byte-time floor: the time the same bytes (requests and replies, ten bits a
// byte) need on a 19200 baud line. The counter "ratio" is the measured time over that floor.
#include "tests/fbd/link/image/ImageTestSupport.h"

#include "common/link/SerialLink.h"
#include "fbd/app/OperandPool.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/transfer/ProgramTransfer.h"
#include "platform/serial/SerialSettings.h"
#include "platform/core/Clock.h"
#include "tools/relay-emulator/RelayServer.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace fbd;
using namespace fbd::image;
using namespace fbd::image::test;

namespace {

OperandCounts Counts() {
    return {12, 8, 4, 4, 240, 8, 12, 12, 31, 2, 8, 63, 63, 2, 1, 31, 31, 31, 31, 4, 31, 31, 15, 15, 15, 15};
}

// 260 blocks: a chain of ANDs, each fed by I01 and the block before it; the last drives Q01.
void Build260(ProgramBuilder& p) {
    p.Add(2, "I01");
    char sym[8], prev[8] = "I01";
    for (int n = 1; n <= 260; ++n) {
        std::snprintf(sym, sizeof sym, "B%03d", n);
        p.Add(24, sym).m_nPinCount = 4;
        p.In(sym, "1", "I01");
        p.In(sym, "2", prev);
        p.Out(sym);
        std::snprintf(prev, sizeof prev, "%s", sym);
    }
    p.Add(5, "Q01");
    p.In("Q01", "1", "B260");
}

// Bytes of the requests and replies the relay's log holds (a control byte is logged as "<02>").
long long LoggedBytes(relayemu::Relay& relay) {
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

struct Bench {
    relayemu::Relay relay;
    relayemu::RelayServer server{relay};
    ProgramBuilder program;
    std::vector<ImageFrame> frames;

    Bench() {
        server.ListenTcp(0);
        server.Start();
        platform::SetSerialTcpDataPort(server.TcpPort());
        platform::SetSerialTimeoutScale(1.0);
        platform::SetWindowThread();
        CRelayProtocol::SetFrameBrand("D");
        g_nStationId = 1;
        g_link.SetProgram(RelayProgram::Fbd);
        g_link.m_peerAddr = SOCKADDR_IN{};
        g_link.m_peerAddr.sin_family = AF_INET;
        g_link.m_peerAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        g_link.Open("TCPIP", 19200, 2048, 2048);
        g_link.Setup(19200, 8, 0, 0);
        Build260(program);
        ImageError error;
        CProgramImage(program.program, TestTarget(3.1f)).BuildRecords(frames, error);
    }
    ~Bench() {
        g_link.Close();
        server.Stop();
    }
};

void Report(benchmark::State& state, relayemu::Relay& relay, double seconds) {
    const double floor = (double)LoggedBytes(relay) * 10.0 / 19200.0;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = floor > 0 ? seconds / floor : 0;
}

void FullWrite260(benchmark::State& state) {
    Bench b;
    CRelayProtocol protocol(RelayProgram::Fbd);
    double seconds = 0;
    for (auto _ : state) {
        b.relay.ClearLog();
        const auto t0 = std::chrono::steady_clock::now();
        transfer::CProgramTransfer t(protocol);
        if (!t.Write(b.frames))
            state.SkipWithError("the Write failed");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Report(state, b.relay, seconds);
}

void FullRead260(benchmark::State& state) {
    Bench b;
    CRelayProtocol protocol(RelayProgram::Fbd);
    transfer::CProgramTransfer(protocol).Write(b.frames);
    double seconds = 0;
    for (auto _ : state) {
        b.relay.ClearLog();
        const auto t0 = std::chrono::steady_clock::now();
        CFbdProgramData read;
        COperandPool pool{Counts()};
        transfer::ReadExtras extras;
        transfer::CProgramTransfer t(protocol);
        if (!t.Read(true, "3.1", read, pool, extras) || read.m_blockList.Size() < 260)
            state.SkipWithError("the Read failed");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Report(state, b.relay, seconds);
    if (std::getenv("BENCH_TRANSFER_LOG"))
        for (const std::string& line : b.relay.Log())
            std::fprintf(stderr, "%s\n", line.c_str());
}

BENCHMARK(FullWrite260)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FullRead260)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
