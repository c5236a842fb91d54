// The share of a core QuarnFBD takes while little happens: the built program runs on its own Xvfb with a
// private home and the relay emulator's sample program, and its process CPU time (every thread, from
// /proc/<pid>/stat) is read across a stretch of wall time:
//   - simulating (Ctrl+I: the scan every 400 ms, the I/O status panel and the input panels open),
//   - a pointer moving over the sheet while simulating (one move every 20 ms),
//   - the pointer moving over the sheet in edit mode,
//   - monitoring the relay emulator running the same sample program (over a pseudo-terminal:
//     Online > Link Com Port on COM1, which the profile maps to the emulator's terminal; the 400 ms poll,
//     the redraw timers),
//   - the pointer moving over the sheet while monitoring.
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

// Xvfb, the emulator running the sample program on a pseudo-terminal, and the program with the sample
// project; "" when all is up.
std::string Start(IdleCpuSession& s) {
    if (std::string why = s.StartX("1280x1024x24"); !why.empty())
        return why;
    const std::string project = std::string(QUARN_SOURCE_DIR) + "/tools/relay-emulator/sample/sample.gfb";
    // The relay emulator runs the same program on a pseudo-terminal; the program's profile maps COM1 to it
    // and the link settings file chooses COM1.
    if (!s.StartEmulator({"--pty", "--run", "--program", project}))
        return "the relay emulator did not start on a pseudo-terminal";
    const std::string pty = s.EmulatorSays("pty"); // it prints "pty /dev/pts/N" once the terminal is open
    if (pty.empty())
        return "the relay emulator did not start on a pseudo-terminal";
    std::ofstream(s.Settings() / "DRAVIK.ini") << "[QuarnFBD\\Serial]\nCOM1=" << pty << "\n";
    std::ofstream(s.Settings() / "zephcomfile.ini") << "COM1\n";
    // As the desktop's file association starts it.
    if (!s.StartProgram("QuarnFBD", {"/dde", project}))
        return "QuarnFBD did not start: " + s.ProgramPath();
    if (!WaitFor([&] { return s.HasWindow("sample.gfb"); }))
        return "the program's window with the sample project did not appear";
    return "";
}

// Online > Link Com Port with the settings file's COM1 (OK), the notice of the link (OK), and since the relay
// runs, the monitor's question whether to read the program first (No): "" once each window has come and gone.
std::string StartMonitoring(IdleCpuSession& s) {
    s.Chord(XK_Control_L, XK_l);
    return s.Answer(
        {{"Link Com Port", {XK_Return}}, {"QuarnFBD", {XK_Return}}, {"Question", {XK_Tab, XK_Return}}},
        "linking");
}

// The pointer goes to and fro across the empty lower part of the sheet.
void Wiggle(IdleCpuSession& s, int k) {
    const int x = 300 + (k % 50) * 8;
    s.MoveTo(k / 50 % 2 ? 700 - (x - 300) : x, 700 + (k % 7) * 3);
}

void BM_IdleCpuShare(benchmark::State& state) {
    IdleCpuSession s;
    const std::string why = Start(s);
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const double seconds = testsupport::IdleStretchSeconds();
    double editingMoving = 0;
    IdleCpuSession::Shares shares;
    for (auto _ : state) {
        editingMoving = s.CpuShare(seconds, [&](int k) { Wiggle(s, k); });
        const std::string fault = s.MeasureSimulationAndMonitor(
            seconds, "I/O Status Panel", [&] { return StartMonitoring(s); }, [&](int k) { Wiggle(s, k); },
            shares);
        if (!fault.empty()) {
            state.SkipWithError(fault.c_str());
            return;
        }
    }
    state.counters["cpu_share_simulating"] = shares.simulating;
    state.counters["cpu_share_simulating_moving"] = shares.simulatingMoving;
    state.counters["cpu_share_editing_moving"] = editingMoving;
    state.counters["cpu_share_monitoring"] = shares.monitoring;
    state.counters["cpu_share_monitoring_moving"] = shares.monitoringMoving;
    state.counters["stretch_s"] = seconds;
}

} // namespace

BENCHMARK(BM_IdleCpuShare)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
