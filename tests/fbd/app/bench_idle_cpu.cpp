// The share of a core QuarnFBD takes while little happens: the built program runs on its own Xvfb with a
// private home and the relay emulator's sample program, and its process CPU time (every thread, from
// /proc/<pid>/stat) is read across a stretch of wall time:
//   - simulating (Ctrl+I: the scan every 400 ms, the I/O status panel and the input panels open),
//   - a pointer moving over the sheet while simulating (one move every 20 ms),
//   - the pointer moving over the sheet in edit mode,
//   - monitoring the relay emulator running the same sample program (over a pseudo-terminal: Online > Link Com
//     Port on COM1, which the profile maps to the emulator's terminal; the 400 ms poll, the redraw timers),
//   - the pointer moving over the sheet while monitoring.
// "cpu_share" is CPU seconds per wall second (1 = a whole core); the goal is at most 0.05. Each stretch lasts
// QUARN_IDLE_SECONDS (20 by default). It runs on wall time by nature, so it is no test; it skips where Xvfb is
// missing. QUARN_IDLE_PROGRAM names another build of the program (a before/after pair on one machine).
#include "tests/support/XvfbProcess.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using testsupport::EndChild;

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds bound = 60s) {
    const auto deadline = Clock::now() + bound;
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// CPU seconds a process has used so far, all its threads.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')'); // the command name may hold spaces
    if (close == std::string::npos)
        return 0;
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        fields.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    if (fields.size() < 13)
        return 0;
    // Fields 14 and 15 of the file (utime, stime) are 11 and 12 after the name.
    return (std::stod(fields[11]) + std::stod(fields[12])) / (double)sysconf(_SC_CLK_TCK);
}

class Session {
public:
    ~Session() {
        EndChild(m_program);
        EndChild(m_emulator);
        if (m_dpy)
            XCloseDisplay(m_dpy);
        EndChild(m_xvfb);
        if (!m_home.empty()) {
            std::error_code ec;
            fs::remove_all(m_home, ec);
        }
    }

    // Xvfb on a display number it picks itself, then the program with the sample project; "" when all is up.
    std::string Start() {
        if (!StartXvfb())
            return "Xvfb did not start (is it installed?)";
        m_dpy = XOpenDisplay(m_display.c_str());
        // A dialog may go between listing the windows and asking about one: that error is no fault here.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        if (!m_dpy)
            return "no connection to Xvfb";
        char pattern[] = "/tmp/quarn-idle-cpu-XXXXXX";
        if (!mkdtemp(pattern))
            return "no temporary folder";
        m_home = pattern;
        fs::create_directories(m_home / "config" / "quarn");
        fs::create_directories(m_home / "run" / "quarn");
        chmod((m_home / "run").c_str(), 0700);
        chmod((m_home / "run" / "quarn").c_str(), 0700);
        const char* other = std::getenv("QUARN_IDLE_PROGRAM");
        const std::string program = other && *other ? other : std::string(QUARN_BIN_DIR) + "/QuarnFBD";
        const std::string project = std::string(QUARN_SOURCE_DIR) + "/tools/relay-emulator/sample/sample.gfb";
        // The relay emulator runs the same program on a pseudo-terminal; the program's profile maps COM1 to
        // it and the link settings file chooses COM1.
        const std::string pty = StartEmulator(project);
        if (pty.empty())
            return "the relay emulator did not start on a pseudo-terminal";
        std::ofstream(m_home / "config" / "quarn" / "DRAVIK.ini") << "[QuarnFBD\\Serial]\nCOM1=" << pty << "\n";
        std::ofstream(m_home / "config" / "quarn" / "zephcomfile.ini") << "COM1\n";
        // As the desktop's file association starts it.
        m_program = testsupport::StartInPrivateHome(program, {"/dde", project}, m_display, m_home.string(),
                                                    "/usr/bin:/bin", QUARN_BIN_DIR);
        if (m_program <= 0)
            return "QuarnFBD did not start: " + program;
        if (!WaitFor([&] { return HasWindow("sample.gfb"); }))
            return "the program's window with the sample project did not appear";
        return "";
    }

    bool Running() {
        int status = 0;
        return m_program > 0 && waitpid(m_program, &status, WNOHANG) == 0;
    }

    // A mapped top-level window whose title holds the text.
    bool HasWindow(const std::string& part) {
        ::Window root = 0, parent = 0, *kids = nullptr;
        unsigned n = 0;
        XSync(m_dpy, False);
        if (!XQueryTree(m_dpy, DefaultRootWindow(m_dpy), &root, &parent, &kids, &n))
            return false;
        bool found = false;
        for (unsigned i = 0; i < n && !found; ++i) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(m_dpy, kids[i], &a) || a.map_state != IsViewable)
                continue;
            char* name = nullptr;
            if (XFetchName(m_dpy, kids[i], &name) && name) {
                found = std::string(name).find(part) != std::string::npos;
                XFree(name);
            }
        }
        if (kids)
            XFree(kids);
        return found;
    }

    void Chord(KeySym held, KeySym key) {
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, held), True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, key), True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, key), False, CurrentTime);
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, held), False, CurrentTime);
        XSync(m_dpy, False);
    }

    // Presses a key on its own.
    void Key(KeySym key) {
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, key), True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, key), False, CurrentTime);
        XSync(m_dpy, False);
    }

    // Online > Link Com Port with the settings file's COM1 (OK), the notice of the link (OK), and since the
    // relay runs, the monitor's question whether to read the program first (No): "" once each window has
    // come and gone.
    std::string StartMonitoring() {
        const struct {
            const char* title;
            std::vector<KeySym> keys;
        } steps[] = {{"Link Com Port", {XK_Return}}, {"QuarnFBD", {XK_Return}}, {"Question", {XK_Tab, XK_Return}}};
        Chord(XK_Control_L, XK_l);
        for (const auto& step : steps) {
            if (!WaitFor([&] { return HasWindow(step.title); }))
                return std::string("no window \"") + step.title + "\" while linking";
            for (KeySym k : step.keys)
                Key(k);
            if (!WaitFor([&] { return !HasWindow(step.title); }))
                return std::string("the window \"") + step.title + "\" stayed";
        }
        return "";
    }

    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(m_dpy, -1, x, y, CurrentTime);
        XSync(m_dpy, False);
    }

    // The program's CPU share over the stretch, while step runs every 20 ms (nothing when empty).
    double CpuShare(double seconds, const std::function<void(int)>& step) {
        const double c0 = ProcessCpuSeconds(m_program);
        const auto t0 = Clock::now();
        const auto end = t0 + std::chrono::duration<double>(seconds);
        for (int k = 0; Clock::now() < end; ++k) {
            if (step)
                step(k);
            std::this_thread::sleep_for(20ms);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        return (ProcessCpuSeconds(m_program) - c0) / wall;
    }

private:
    // The emulator in RUN with the project on a pseudo-terminal; the terminal's path, or "".
    std::string StartEmulator(const std::string& project) {
        const std::string emulator = std::string(QUARN_BIN_DIR) + "/relay-emulator";
        const std::string log = (m_home / "emulator.log").string();
        std::vector<std::string> args = {emulator, "--pty", "--run", "--program", project};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&m_emulator, emulator.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            m_emulator = -1;
            return "";
        }
        // It prints "pty /dev/pts/N" once the terminal is open.
        std::string path;
        WaitFor([&] {
            std::ifstream in(log);
            std::string word;
            while (in >> word)
                if (word == "pty" && in >> path)
                    return true;
            return false;
        });
        return path;
    }

    bool StartXvfb() {
        m_display = testsupport::StartXvfb("Xvfb", "1280x1024x24", m_xvfb);
        return !m_display.empty();
    }

    pid_t m_xvfb = -1;
    pid_t m_program = -1;
    pid_t m_emulator = -1;
    Display* m_dpy = nullptr;
    std::string m_display;
    fs::path m_home;
};

double StretchSeconds() {
    const char* text = std::getenv("QUARN_IDLE_SECONDS");
    const double s = text ? std::atof(text) : 20.0;
    return s > 0 ? s : 20.0;
}

// The pointer goes to and fro across the empty lower part of the sheet.
void Wiggle(Session& s, int k) {
    const int x = 300 + (k % 50) * 8;
    s.MoveTo(k / 50 % 2 ? 700 - (x - 300) : x, 700 + (k % 7) * 3);
}

void BM_IdleCpuShare(benchmark::State& state) {
    Session s;
    const std::string why = s.Start();
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const double seconds = StretchSeconds();
    double simulating = 0, simulatingMoving = 0, editingMoving = 0, monitoring = 0, monitoringMoving = 0;
    for (auto _ : state) {
        editingMoving = s.CpuShare(seconds, [&](int k) { Wiggle(s, k); });
        s.Chord(XK_Control_L, XK_i); // Simulator on
        if (!WaitFor([&] { return s.HasWindow("I/O Status Panel"); })) {
            state.SkipWithError("the simulation's panels did not appear");
            return;
        }
        simulating = s.CpuShare(seconds, nullptr);
        simulatingMoving = s.CpuShare(seconds, [&](int k) { Wiggle(s, k); });
        s.Chord(XK_Control_L, XK_i); // Simulator off
        if (!WaitFor([&] { return !s.HasWindow("I/O Status Panel"); })) {
            state.SkipWithError("the simulation's panels stayed");
            return;
        }
        const std::string linkFault = s.StartMonitoring();
        if (!linkFault.empty()) {
            state.SkipWithError(linkFault.c_str());
            return;
        }
        monitoring = s.CpuShare(seconds, nullptr);
        monitoringMoving = s.CpuShare(seconds, [&](int k) { Wiggle(s, k); });
        if (!s.Running()) {
            state.SkipWithError("the program ended");
            return;
        }
    }
    state.counters["cpu_share_simulating"] = simulating;
    state.counters["cpu_share_simulating_moving"] = simulatingMoving;
    state.counters["cpu_share_editing_moving"] = editingMoving;
    state.counters["cpu_share_monitoring"] = monitoring;
    state.counters["cpu_share_monitoring_moving"] = monitoringMoving;
    state.counters["stretch_s"] = seconds;
}

} // namespace

BENCHMARK(BM_IdleCpuShare)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
