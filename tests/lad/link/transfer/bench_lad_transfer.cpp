// A full Write, Read and Compare of a 300-line ladder program with every kind of coil and a changed entry in
// every table, and one monitor poll of it (element states, the parameters and values of the blocks on a
// screen), through the emulated relay at 19200 baud over a pseudo-terminal and over loopback TCP, the
// emulator sending every reply byte at the line's rate. The floor is the time the same bytes (requests and
// replies, ten bits a byte) take on that line; the counter "ratio" is the measured time over it, so it does
// not depend on the machine's speed. The unpaced TCP runs show the code's own overhead.
//
// The short form (the "60" runs, which tools/bench-report.sh takes to keep its minute) transfers the first 60
// lines of the same program with the entries of the blocks those lines use, as the view's Write sends them
// (`UsageOfProgram`): fewer line frames and entries, the same exchanges and the same pacing, in about a third
// of the time. A Read still reads every line frame of the relay's program plane.
#include "lad/link/image/LadCompare.h"
#include "lad/link/image/LadImage.h"
#include "lad/link/transfer/LadMonitor.h"
#include "lad/link/transfer/LadTransfer.h"
#include "lad/link/transfer/OnlineCommands.h"

#include "common/link/SerialLink.h"
#include "common/link/WorkerLinkOwner.h"
#include "platform/core/Clock.h"
#include "platform/serial/LinkTrace.h"
#include "platform/serial/SerialSettings.h"
#include "tests/common/link/TransferBench.h"
#include "tools/relay-emulator/RelayServer.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace lad;

namespace {

constexpr int kBaud = 19200;

enum class Line { PacedPty, PacedTcp, Tcp };

// Coils of every kind, cycled over the lines (byte 0 the function, then the letter and the number).
const char* const kCoils[] = {"\x07Q%02X",
                              "PM%02X",
                              "\x07N%02X",
                              "\x07Y%02X",
                              "\x07T%02X",
                              "\x07"
                              "C%02X",
                              "\x07G%02X",
                              "\x07R%02X",
                              "\x07H%02X",
                              "\x07P%02X",
                              "\x07L%02X",
                              "AS%02X",
                              "MD%02X",
                              "PI%02X",
                              "MX%02X",
                              "AR%02X",
                              "DR%02X",
                              "MU%02X"};
const int kCounts[] = {8, 63, 63, 12, 31, 31, 31, 31, 31, 2, 8, 31, 31, 15, 15, 15, 240, 15};

// The program of the benchmark: its first nLines lines filled (all 300 for the full form).
CLadProgram FullProgram(int nLines) {
    CLadProgram p;
    p.BlankGrid();
    p.m_nLineCount = std::min(nLines, p.m_nGridLines);
    for (int r = 0; r < p.m_nLineCount; ++r) {
        for (int c = 0; c < 3; ++c) {
            char text[8];
            static const char kLetters[] = "IXQMTCGiym";
            std::snprintf(text, sizeof text, "%c%02X", kLetters[(r + c) % 10], (r * 3 + c) % 8 + 1);
            std::memcpy(p.m_cells + p.CellOffset(r, c), text, 3);
        }
        if (r % 4 != 0)
            p.m_links[p.CellOffset(r, r % 3) + 2] = 3;
        const int k = r % (int)std::size(kCoils);
        char coil[8];
        std::snprintf(coil, sizeof coil, kCoils[k], (r / (int)std::size(kCoils)) % kCounts[k] + 1);
        std::memcpy(p.m_cells + p.CellOffset(r, 3), coil, 4);
    }
    // Every entry of every table differs from a new program's, so each goes out and comes back.
    for (LadTable t : {LadTable::T, LadTable::C, LadTable::G, LadTable::R, LadTable::H, LadTable::L,
                       LadTable::A, LadTable::P, LadTable::AS, LadTable::MD, LadTable::MX, LadTable::AR,
                       LadTable::PI, LadTable::Shift, LadTable::DR, LadTable::AQ, LadTable::MU})
        for (int n = 1; n <= image::TableEntries(t); ++n)
            if (BYTE* e = image::EntryBytes(p, t, n))
                e[1] = BYTE(0x11 + (n % 3));
    return p;
}

// The view's side of the exchanges: linked, at the bench's firmware; a monitor read's failure reported to
// nobody (the bench scripts the monitor's replies before it measures).
class BenchOwner : public CWorkerLinkOwner {
public:
    explicit BenchOwner(bool bMonitoring) : m_bMonitoring(bMonitoring) {}
    float GetFirmwareVersion() override { return 3.1f; }
    BOOL IsMonitoring() override { return m_bMonitoring ? TRUE : FALSE; }
    void SetLinkFailed() override {}
    int GetDocStationId() override { return 1; }
    void PostToMainWindow(UINT, WPARAM, LPARAM) override {}
    BOOL IsMonitorFailureReported() override { return TRUE; }

private:
    bool m_bMonitoring;
};

constexpr int kFullLines = 300;
constexpr int kShortLines = 60;

struct Bench {
    relayemu::Relay relay;
    relayemu::RelayServer server{relay};
    CLadProgram program;
    image::ImageTarget target;
    BenchOwner owner{false};
    CRelayProtocol protocol{RelayProgram::Lad, &owner};
    bool ready = false;

    explicit Bench(Line line, int nLines = kFullLines) : program(FullProgram(nLines)) {
        relay.SetFirmware("3.1");
        relay.SetLadderMode(true);
        relay.SetModelCode(0x24);
        if (!transferbench::OpenBenchLink(server, line == Line::PacedPty, RelayProgram::Lad, kBaud))
            return;
        // The full form sends every table's entries; the short form those of its lines' blocks.
        target.used = nLines >= kFullLines ? image::BlockUsage::All() : transfer::UsageOfProgram(program);
        target.nModelCode = 0x24;
        target.strFirmware = "3.1";
        ready = true;
    }
    ~Bench() {
        g_link.Close();
        server.Stop();
        platform::ResetWindowThread();
    }
    void Pace(Line line) { server.SetBaudPacing(line == Line::Tcp ? 0 : kBaud); }
    bool Write() { return transfer::CLadTransfer(protocol).Write(program, target, 0, 1); }
};

void FullWrite(benchmark::State& state, Line line, int nLines = kFullLines) {
    Bench b(line, nLines);
    if (!b.ready) {
        state.SkipWithError("no emulator");
        return;
    }
    b.Pace(line);
    transferbench::Measure(state, b.relay, kBaud, [&] { return b.Write(); });
}

void FullRead(benchmark::State& state, Line line, int nLines = kFullLines) {
    Bench b(line, nLines);
    if (!b.ready) {
        state.SkipWithError("no emulator");
        return;
    }
    if (!b.Write()) {
        state.SkipWithError("the program was not written");
        return;
    }
    b.Pace(line);
    transferbench::Measure(state, b.relay, kBaud, [&] {
        CLadProgram scratch;
        transfer::ReadExtras extras;
        const bool read =
            transfer::CLadTransfer(b.protocol).Read(scratch, b.target, transfer::UsageOfProgram, extras);
        const bool same = std::memcmp(scratch.m_cells, b.program.m_cells, 3) == 0 &&
                          std::memcmp(scratch.m_cells + 13, b.program.m_cells + 13, 3) == 0;
        platform::LinkTrace("bench: the Read %s, its first cells %s", read ? "ended well" : "failed",
                            same ? "are the program's" : "differ");
        if (!read)
            return transferbench::Outcome::Failed;
        return same ? transferbench::Outcome::Done : transferbench::Outcome::WrongData;
    });
    if (std::getenv("BENCH_TRANSFER_LOG"))
        for (const std::string& entry : b.relay.Log())
            std::fprintf(stderr, "%s\n", entry.c_str());
}

void FullCompare(benchmark::State& state, Line line, int nLines = kFullLines) {
    Bench b(line, nLines);
    if (!b.ready) {
        state.SkipWithError("no emulator");
        return;
    }
    if (!b.Write()) {
        state.SkipWithError("the program was not written");
        return;
    }
    b.Pace(line);
    transferbench::Measure(state, b.relay, kBaud, [&] {
        CLadProgram copy = image::MakeCompareCopy(b.program);
        std::array<int, 20> regs{};
        return transfer::CLadTransfer(b.protocol).ReadForCompare(copy, b.target, regs);
    });
}

// The data of the reply a running relay gives to a monitor read (all zeros, of the read's length).
std::string MonitorReplyData(const std::string& body) {
    if (body.rfind("CR", 0) == 0 && body.size() >= 3) {
        switch (body[2]) {
            case 'I':
            case 'X':
            case 'Y':
                return std::string(12, '1');
            case 'Q':
            case 'L':
                return std::string(8, '1');
            case 'M':
            case 'N':
                return std::string(63, '0');
            case 'S':
                return "0";
            case 'P':
                return "00";
            case 'Z':
                return "0000";
            default:
                return std::string(31, '0');
        }
    }
    if (body.rfind("BRG", 0) == 0)
        return std::string(32, '0');
    if (body.rfind("BRT", 0) == 0)
        return std::string(8, '0');
    if (body.rfind("BRC", 0) == 0)
        return std::string(9, '0');
    if (body.rfind("BRP", 0) == 0)
        return std::string(12, '0');
    // "HR": four values ("..04") or one block's result ("..01").
    if (body.rfind("HR", 0) == 0 && body.size() >= 8)
        return body.compare(body.size() - 2, 2, "04") == 0 ? std::string(30, '0') : std::string(12, '0');
    return {};
}

// One monitor poll of the running relay: the element states, the parameters and values of the blocks on the
// first screen of lines.
void MonitorPoll(benchmark::State& state, Line line) {
    Bench b(line);
    if (!b.ready) {
        state.SkipWithError("no emulator");
        return;
    }
    if (!b.Write()) {
        state.SkipWithError("the program was not written");
        return;
    }
    b.relay.SetRunning(true);
    BenchOwner monitoring(true);
    CRelayProtocol protocol(RelayProgram::Lad, &monitoring);
    transfer::MonitorPollPlan plan;
    plan.fFirmwareVersion = plan.fFirmwareText = 3.1f;
    plan.nModelCode = 0x24;
    transfer::VisibleMonitorLines(b.program, 0, 62 * 12, plan);
    CLadRunState runState;
    runState.Reset(b.program);
    auto poll = [&] {
        transfer::CLadMonitor monitor(protocol, b.program, runState, plan);
        return monitor.RunWorkerPoll() == transfer::MonitorPollEnd::Stored;
    };
    // The relay's answers to the reads of this poll, learnt unpaced: each read the relay did not know yet
    // (answered with an error) gets the reply of a running relay, until a poll goes through without one.
    for (int i = 0; i < 50; ++i) {
        b.relay.ClearLog();
        poll();
        const std::vector<std::string> log = b.relay.Log();
        bool learnt = false;
        for (size_t k = 0; k + 1 < log.size(); ++k)
            if (const std::string body = relayemu::LoggedRequestBody(log[k]);
                !body.empty() && log[k + 1].rfind("< <02>%", 0) == 0) {
                b.relay.SetMonitorReply(body, MonitorReplyData(body));
                learnt = true;
            }
        if (!learnt)
            break;
    }
    b.Pace(line);
    transferbench::Measure(state, b.relay, kBaud, poll);
    if (std::getenv("BENCH_TRANSFER_LOG"))
        for (const std::string& entry : b.relay.Log())
            std::fprintf(stderr, "%s\n", entry.c_str());
}

void BM_Write300_PacedPty(benchmark::State& s) {
    FullWrite(s, Line::PacedPty);
}
void BM_Write300_PacedTcp(benchmark::State& s) {
    FullWrite(s, Line::PacedTcp);
}
void BM_Write300_Tcp(benchmark::State& s) {
    FullWrite(s, Line::Tcp);
}
void BM_Read300_PacedPty(benchmark::State& s) {
    FullRead(s, Line::PacedPty);
}
void BM_Read300_PacedTcp(benchmark::State& s) {
    FullRead(s, Line::PacedTcp);
}
void BM_Read300_Tcp(benchmark::State& s) {
    FullRead(s, Line::Tcp);
}
void BM_Compare300_PacedPty(benchmark::State& s) {
    FullCompare(s, Line::PacedPty);
}
void BM_Compare300_PacedTcp(benchmark::State& s) {
    FullCompare(s, Line::PacedTcp);
}
void BM_MonitorPoll_PacedPty(benchmark::State& s) {
    MonitorPoll(s, Line::PacedPty);
}
void BM_MonitorPoll_PacedTcp(benchmark::State& s) {
    MonitorPoll(s, Line::PacedTcp);
}
void BM_Write60_PacedPty(benchmark::State& s) {
    FullWrite(s, Line::PacedPty, kShortLines);
}
void BM_Read60_PacedPty(benchmark::State& s) {
    FullRead(s, Line::PacedPty, kShortLines);
}
void BM_Compare60_PacedPty(benchmark::State& s) {
    FullCompare(s, Line::PacedPty, kShortLines);
}

} // namespace

// A paced transfer takes seconds: one run each (the ratio is of that run).
BENCHMARK(BM_Write300_PacedPty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Write300_PacedTcp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Write300_Tcp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Read300_PacedPty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Read300_PacedTcp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Read300_Tcp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Compare300_PacedPty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Compare300_PacedTcp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_MonitorPoll_PacedPty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_MonitorPoll_PacedTcp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Write60_PacedPty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Read60_PacedPty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Compare60_PacedPty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
