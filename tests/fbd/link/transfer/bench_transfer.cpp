// A full Write and a full Read of the largest program each firmware generation holds (260 blocks above 2.5,
// 99 at 2.5 and lower) and one monitor poll of the 260-block program, through the emulated relay at 19200
// baud: over a pseudo-terminal (the relay on a serial line) and over loopback TCP (the relay behind a link
// module), the emulator sending every reply byte at the line's rate. The floor is the time the same bytes
// (requests and replies, ten bits a byte) take on that line; the counter "ratio" is the measured time over
// it, so it does not depend on the machine's speed. The unpaced TCP runs show the code's own overhead.
#include "tests/fbd/link/image/ImageTestSupport.h"

#include "common/link/SerialLink.h"
#include "common/link/WorkerLinkOwner.h"
#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/link/MonitorPoll.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageOld.h"
#include "fbd/link/transfer/ProgramTransfer.h"
#include "platform/core/Clock.h"
#include "platform/serial/SerialSettings.h"
#include "tests/common/link/TransferBench.h"
#include "tools/relay-emulator/RelayServer.h"
#include "tools/relay-emulator/run/FbdProgramRunner.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace fbd;
using namespace fbd::image;
using namespace fbd::image::test;

namespace {

constexpr int kBaud = 19200;

enum class Line { PacedPty, PacedTcp, Tcp };

OperandCounts Counts() {
    return {12, 8, 4, 4, 240, 8, 12, 12, 31, 2, 8, 63, 63, 2, 1, 31, 31, 31, 31, 4, 31, 31, 15, 15, 15, 15};
}

// A chain of ANDs, each fed by I01 and the block before it; the last drives Q01.
void BuildChain(ProgramBuilder& p, int nBlocks) {
    p.Add(2, "I01");
    char sym[16], prev[16] = "I01";
    for (int n = 1; n <= nBlocks; ++n) {
        std::snprintf(sym, sizeof sym, "B%03d", n);
        p.Add(24, sym).m_nPinCount = 4;
        p.In(sym, "1", "I01");
        p.In(sym, "2", prev);
        p.Out(sym);
        std::snprintf(prev, sizeof prev, "%s", sym);
    }
    p.Add(5, "Q01");
    p.In("Q01", "1", prev);
}

// The view's side of a Write or a Read: linked, not monitoring, at the bench's firmware.
class BenchOwner : public CWorkerLinkOwner {
public:
    explicit BenchOwner(float fFirmware) : m_fFirmware(fFirmware) {}
    float GetFirmwareVersion() override { return m_fFirmware; }
    BOOL IsMonitoring() override { return FALSE; }
    void SetLinkFailed() override {}
    int GetDocStationId() override { return 1; }
    void PostToMainWindow(UINT, WPARAM, LPARAM) override {}

private:
    float m_fFirmware;
};

struct Bench {
    relayemu::Relay relay;
    relayemu::RelayServer server{relay};
    ProgramBuilder program;
    std::vector<ImageFrame> frames;
    bool newer;
    float firmware;
    BenchOwner owner;
    CRelayProtocol protocol{RelayProgram::Fbd, &owner};
    bool ready = false;

    Bench(Line line, bool bNewer)
        : newer(bNewer), firmware(bNewer ? 3.1f : 2.1f), owner(firmware) {
        relay.SetFirmware(newer ? "3.1" : "2.1");
        if (!transferbench::OpenBenchLink(server, line == Line::PacedPty, RelayProgram::Fbd, kBaud))
            return;
        BuildChain(program, newer ? 260 : 99);
        ImageTarget target = TestTarget(firmware);
        target.strFirmwareText = newer ? "3.1" : "2.1";
        ImageError error;
        ready = newer ? CProgramImage(program.program, target).BuildRecords(frames, error)
                      : CProgramImageOld(program.program, target).BuildRecords(frames, error);
    }
    ~Bench() {
        g_link.Close();
        server.Stop();
        platform::ResetWindowThread();
    }
    void Pace(Line line) { server.SetBaudPacing(line == Line::Tcp ? 0 : kBaud); }
};

void FullWrite(benchmark::State& state, Line line, bool newer) {
    Bench b(line, newer);
    if (!b.ready) {
        state.SkipWithError("no emulator or no program image");
        return;
    }
    b.Pace(line);
    transferbench::Measure(state, b.relay, kBaud,
                           [&] { return transfer::CProgramTransfer(b.protocol).Write(b.frames); });
}

void FullRead(benchmark::State& state, Line line, bool newer) {
    Bench b(line, newer);
    if (!b.ready) {
        state.SkipWithError("no emulator or no program image");
        return;
    }
    if (!transfer::CProgramTransfer(b.protocol).Write(b.frames)) {
        state.SkipWithError("the program was not written");
        return;
    }
    b.Pace(line);
    const int blocks = newer ? 260 : 99;
    transferbench::Measure(state, b.relay, kBaud, [&] {
        CFbdProgramData read;
        COperandPool pool{Counts()};
        transfer::ReadExtras extras;
        if (!transfer::CProgramTransfer(b.protocol).Read(newer, newer ? "3.1" : "2.1", read, pool, extras))
            return transferbench::Outcome::Failed;
        return read.m_blockList.Size() >= blocks ? transferbench::Outcome::Done
                                                 : transferbench::Outcome::WrongData;
    });
    if (std::getenv("BENCH_TRANSFER_LOG"))
        for (const std::string& line : b.relay.Log())
            std::fprintf(stderr, "%s\n", line.c_str());
}

// One poll of the monitor worker over the 260-block program while the relay runs it.
void MonitorPoll(benchmark::State& state, Line line) {
    Bench b(line, true);
    if (!b.ready) {
        state.SkipWithError("no emulator or no program image");
        return;
    }
    if (!transfer::CProgramTransfer(b.protocol).Write(b.frames)) {
        state.SkipWithError("the program was not written");
        return;
    }
    // The relay runs the program it holds and answers the monitor's reads from it.
    b.relay.SetProgramRunner(std::make_shared<relayemu::FbdProgramRunner>());
    b.relay.SetRunning(true);
    MonitorPlan plan;
    plan.fFirmware = b.firmware;
    plan.strFirmwareText = "3.1";
    for (const CItemBase* item : b.program.program.m_blockList.m_blocks) {
        MonitorPlanBlock block;
        block.symbol = (const char*)item->m_strSymbol;
        block.type = item->m_nType;
        plan.blocks.push_back(block);
    }
    CMonitorPoll poll([](UINT, WPARAM w, LPARAM) { delete reinterpret_cast<CString*>(w); });
    poll.Prepare(plan);
    b.Pace(line);
    transferbench::Measure(state, b.relay, kBaud, [&] {
        poll.PollModuleStatus();
        return poll.Result().bComplete;
    });
    if (std::getenv("BENCH_TRANSFER_LOG"))
        for (const std::string& line : b.relay.Log())
            std::fprintf(stderr, "%s\n", line.c_str());
}

void BM_Write260_Newer_PacedPty(benchmark::State& s) { FullWrite(s, Line::PacedPty, true); }
void BM_Write260_Newer_PacedTcp(benchmark::State& s) { FullWrite(s, Line::PacedTcp, true); }
void BM_Write260_Newer_Tcp(benchmark::State& s) { FullWrite(s, Line::Tcp, true); }
void BM_Read260_Newer_PacedPty(benchmark::State& s) { FullRead(s, Line::PacedPty, true); }
void BM_Read260_Newer_PacedTcp(benchmark::State& s) { FullRead(s, Line::PacedTcp, true); }
void BM_Read260_Newer_Tcp(benchmark::State& s) { FullRead(s, Line::Tcp, true); }
void BM_Write99_Older_PacedPty(benchmark::State& s) { FullWrite(s, Line::PacedPty, false); }
void BM_Write99_Older_PacedTcp(benchmark::State& s) { FullWrite(s, Line::PacedTcp, false); }
void BM_Read99_Older_PacedPty(benchmark::State& s) { FullRead(s, Line::PacedPty, false); }
void BM_Read99_Older_PacedTcp(benchmark::State& s) { FullRead(s, Line::PacedTcp, false); }
void BM_MonitorPoll260_PacedPty(benchmark::State& s) { MonitorPoll(s, Line::PacedPty); }
void BM_MonitorPoll260_PacedTcp(benchmark::State& s) { MonitorPoll(s, Line::PacedTcp); }

} // namespace

// A paced transfer takes seconds: one run each (the ratio is of that run).
BENCHMARK(BM_Write260_Newer_PacedPty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Write260_Newer_PacedTcp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Write260_Newer_Tcp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Read260_Newer_PacedPty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Read260_Newer_PacedTcp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Read260_Newer_Tcp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Write99_Older_PacedPty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Write99_Older_PacedTcp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Read99_Older_PacedPty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Read99_Older_PacedTcp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_MonitorPoll260_PacedPty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_MonitorPoll260_PacedTcp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
