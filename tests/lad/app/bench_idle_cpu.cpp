// The share of a core QuarnLAD takes while little happens: the built program runs on its own Xvfb with a
// private home and the ladder sample project (tools/relay-emulator/sample/sample.cli, handed over as the
// launcher hands a project over), and its process CPU time (every thread, from /proc/<pid>/stat) is read
// across a stretch of wall time:
//   - simulating (Ctrl+I: the scan every 400 ms, the input status tool open),
//   - a pointer moving over the ladder while simulating (one move every 20 ms, across the contacts and
//     the coil column, where the block panels come and go),
//   - monitoring the relay emulator running the same ladder in ladder edit mode over loopback TCP/IP, as the
//     one ./start.sh starts for QuarnLAD (Online > Link with the TCP/IP link the settings file chooses and
//     the emulator's link module found by discovery; Monitor on at once since the relay runs, its program not
//     read first; the link poll and the monitor's poll every 100 ms),
//   - the pointer moving over the ladder while monitoring.
// "cpu_share" is CPU seconds per wall second (1 = a whole core); the goal is at most 0.05. Each stretch lasts
// QUARN_IDLE_SECONDS (20 by default). It runs on wall time by nature, so it is no test; it skips where Xvfb
// is missing. QUARN_IDLE_PROGRAM names another build of the program (a before/after pair on one machine).
#include "tests/support/IdleCpuSession.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using testsupport::IdleCpuSession;
using testsupport::WaitFor;

// The part of "127.0.0.1:PORT" after the colon.
std::string PortOf(const std::string& address) {
    const size_t colon = address.rfind(':');
    return colon == std::string::npos ? "" : address.substr(colon + 1);
}

// Xvfb, the emulator running the ladder sample on free loopback ports, and QuarnLAD with the sample project;
// "" when all is up.
std::string Start(IdleCpuSession& s) {
    if (std::string why = s.StartX("1280x1024x24"); !why.empty())
        return why;
    const std::string project = std::string(QUARN_SOURCE_DIR) + "/tools/relay-emulator/sample/sample.cli";
    // --verbose: its frames show when the monitor's polls have begun.
    if (!s.StartEmulator(
            {"--tcp", "0", "--module-port", "0", "--ladder", "--run", "--program", project, "--verbose"}))
        return "the relay emulator did not start";
    // It prints "tcp 127.0.0.1:PORT" and "module udp 127.0.0.1:PORT mac ..." once it listens.
    const std::string tcp = PortOf(s.EmulatorSays("tcp")), udp = PortOf(s.EmulatorSays("udp"));
    if (tcp.empty() || udp.empty())
        return "the relay emulator did not listen on loopback";
    // The link settings: the relay's data port and the link module that discovery asks; the settings file
    // chooses TCP/IP with the emulator's module (its MAC address) and the project's station. Discovery waits
    // 100 ms for an answer, as in the link tests, instead of a real module's 2 ms: the emulated module is a
    // thread of a process on this machine, which a loaded machine runs late, and a scan that found no module
    // makes Link's OK stop on "no en01!" with the link dialog still up.
    std::ofstream(s.Settings() / "DRAVIK.ini")
        << "[QuarnLAD\\Serial]\nTcpDataPort=" << tcp << "\nDiscoveryAddress=127.0.0.1\nDiscoveryPort=" << udp
        << "\nDiscoveryLocalPort=0\nDiscoveryWaitMs=100\n";
    std::ofstream(s.Settings() / "zephcomfile.ini") << "TCPIP\n00-20-4a-12-34-56\n1\n00-20-4a-12-34-56\n";
    // The project as the launcher hands it over: "1" and its full path in the private runtime folder.
    const std::filesystem::path handOver = s.Runtime() / "curfile.ini";
    std::ofstream(handOver) << "1\r\n" << project << "\r\n";
    chmod(handOver.c_str(), 0600);
    if (!s.StartProgram("QuarnLAD", {}))
        return "QuarnLAD did not start: " + s.ProgramPath();
    if (!WaitFor([&] { return s.HasWindow("sample.cli"); }))
        return "the program's window with the sample project did not appear";
    return "";
}

// Online > Link (Ctrl+L) with the settings file's TCP/IP link (OK), the notice of the link (OK), and since
// the relay runs, Monitor's question whether to read the program first (No); "" once the first monitor read
// has reached the relay.
std::string StartMonitoring(IdleCpuSession& s) {
    s.Chord(XK_Control_L, XK_l);
    std::string why = s.Answer(
        {{"Link Com Port", {XK_Return}}, {"QuarnLAD", {XK_Return}, true}, {"Question", {XK_Tab, XK_Return}}},
        "linking");
    if (why.empty() && !WaitFor([&] { return s.EmulatorPrinted("CRIFF"); }))
        why = "no monitor poll reached the relay";
    return why;
}

// The pointer goes to and fro over the ladder's first lines, from the contacts to the coil column and past
// it, a line lower on each pass.
void Wiggle(IdleCpuSession& s, int k) {
    const int x = 300 + (k % 50) * 14;
    s.MoveTo(k / 50 % 2 ? 1000 - (x - 300) : x, 110 + (k / 50 % 4) * 62 + (k % 7) * 3);
}

void BM_LadIdleCpuShare(benchmark::State& state) {
    IdleCpuSession s;
    const std::string why = Start(s);
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const double seconds = testsupport::IdleStretchSeconds();
    IdleCpuSession::Shares shares;
    for (auto _ : state) {
        const std::string fault = s.MeasureSimulationAndMonitor(
            seconds, "Input Status", [&] { return StartMonitoring(s); }, [&](int k) { Wiggle(s, k); },
            shares);
        if (!fault.empty()) {
            state.SkipWithError(fault.c_str());
            return;
        }
    }
    state.counters["cpu_share_simulating"] = shares.simulating;
    state.counters["cpu_share_simulating_moving"] = shares.simulatingMoving;
    state.counters["cpu_share_monitoring"] = shares.monitoring;
    state.counters["cpu_share_monitoring_moving"] = shares.monitoringMoving;
    state.counters["stretch_s"] = seconds;
}

} // namespace

BENCHMARK(BM_LadIdleCpuShare)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
