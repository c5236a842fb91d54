// What the idle-CPU benchmarks of both editors share: a built program on an Xvfb of its own with a private
// home, the relay emulator beside it, XTest keys and pointer moves, windows found by their titles, and the
// program's share of a core over a stretch of wall time (CPU seconds of every thread, from /proc/<pid>/stat,
// per wall second). A benchmark says which program, which emulator and which steps.
#pragma once

#include "tests/support/XvfbProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

namespace testsupport {

// CPU seconds a process has used so far, all its threads.
inline double ProcessCpuSeconds(pid_t pid) {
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

// The stretch of each measurement: QUARN_IDLE_SECONDS, 20 s when unset.
inline double IdleStretchSeconds() {
    const char* text = std::getenv("QUARN_IDLE_SECONDS");
    const double s = text ? std::atof(text) : 20.0;
    return s > 0 ? s : 20.0;
}

// A window that comes, takes its keys and goes (a dialog, a message box); `exact`: its whole title is
// `title` (a message box captioned with the program's name beside the main window whose title begins so).
struct WindowStep {
    const char* title;
    std::vector<KeySym> keys;
    bool exact = false;
};

class IdleCpuSession {
public:
    IdleCpuSession() = default;
    IdleCpuSession(const IdleCpuSession&) = delete;
    IdleCpuSession& operator=(const IdleCpuSession&) = delete;
    ~IdleCpuSession() {
        EndChild(m_program);
        EndChild(m_emulator);
        if (m_dpy)
            XCloseDisplay(m_dpy);
        EndChild(m_xvfb);
        if (!m_home.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_home, ec);
        }
    }

    // Xvfb with one screen ("1280x1024x24") on a display number it picks itself, a connection to it and a
    // private home with its settings and runtime folders; "" when all is up, else why not.
    std::string StartX(const char* screen) {
        m_display = StartXvfb("Xvfb", screen, m_xvfb);
        if (m_display.empty())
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
        std::filesystem::create_directories(Settings());
        std::filesystem::create_directories(Runtime());
        chmod((m_home / "run").c_str(), 0700);
        chmod(Runtime().c_str(), 0700);
        return "";
    }

    const std::filesystem::path& Home() const { return m_home; }
    // The programs' settings folder and their private runtime folder (the launcher's hand-over file).
    std::filesystem::path Settings() const { return m_home / "config" / "quarn"; }
    std::filesystem::path Runtime() const { return m_home / "run" / "quarn"; }

    // The built relay emulator with these arguments, its output to <home>/emulator.log; false when it did not
    // start.
    bool StartEmulator(const std::vector<std::string>& arguments) {
        const std::string emulator = std::string(QUARN_BIN_DIR) + "/relay-emulator";
        const std::string log = EmulatorLog();
        std::vector<std::string> args = {emulator};
        args.insert(args.end(), arguments.begin(), arguments.end());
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
        if (rc != 0)
            m_emulator = -1;
        return rc == 0;
    }

    // The word after the first `key` in the emulator's output ("pty" gives the terminal's path, "tcp" the
    // address and port), once it is there; "" when it did not come.
    std::string EmulatorSays(const std::string& key) {
        std::string value;
        WaitFor([&] {
            std::ifstream in(EmulatorLog());
            std::string word;
            while (in >> word)
                if (word == key && in >> value)
                    return true;
            return false;
        });
        return value;
    }

    // Whether the emulator's output holds the text (its --verbose frames, for one).
    bool EmulatorPrinted(const std::string& text) {
        std::ifstream in(EmulatorLog());
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return all.find(text) != std::string::npos;
    }

    // The program (QUARN_IDLE_PROGRAM names another build of it) with its arguments in the private home;
    // false when it did not start.
    bool StartProgram(const std::string& name, const std::vector<std::string>& args) {
        const char* other = std::getenv("QUARN_IDLE_PROGRAM");
        m_programPath = other && *other ? other : std::string(QUARN_BIN_DIR) + "/" + name;
        // The link trace (QUARN_LINK_TRACE) reaches the program too.
        std::vector<std::string> moreEnv;
        if (const char* trace = std::getenv("QUARN_LINK_TRACE"); trace && *trace)
            moreEnv.push_back(std::string("QUARN_LINK_TRACE=") + trace);
        m_program = StartInPrivateHome(m_programPath, args, m_display, m_home.string(), "/usr/bin:/bin",
                                       QUARN_BIN_DIR, moreEnv);
        return m_program > 0;
    }
    const std::string& ProgramPath() const { return m_programPath; }

    bool Running() {
        int status = 0;
        return m_program > 0 && waitpid(m_program, &status, WNOHANG) == 0;
    }

    // A mapped top-level window whose title holds the text (or is the text, with `exact`).
    bool HasWindow(const std::string& part, bool exact = false) {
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
                found = exact ? part == name : std::string(name).find(part) != std::string::npos;
                XFree(name);
            }
        }
        if (kids)
            XFree(kids);
        return found;
    }

    // The titles of the mapped top-level windows, quoted and joined (what a failed step found on the screen).
    std::string WindowTitles() {
        ::Window root = 0, parent = 0, *kids = nullptr;
        unsigned n = 0;
        XSync(m_dpy, False);
        if (!XQueryTree(m_dpy, DefaultRootWindow(m_dpy), &root, &parent, &kids, &n))
            return "";
        std::string out;
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(m_dpy, kids[i], &a) || a.map_state != IsViewable)
                continue;
            char* name = nullptr;
            if (XFetchName(m_dpy, kids[i], &name) && name) {
                out += (out.empty() ? "\"" : ", \"") + std::string(name) + "\"";
                XFree(name);
            }
        }
        if (kids)
            XFree(kids);
        return out;
    }

    // A key with a modifier held.
    void Chord(KeySym held, KeySym key) {
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, held), True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, key), True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, key), False, CurrentTime);
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, held), False, CurrentTime);
        XSync(m_dpy, False);
    }

    // A key on its own.
    void Key(KeySym key) {
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, key), True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, XKeysymToKeycode(m_dpy, key), False, CurrentTime);
        XSync(m_dpy, False);
    }

    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(m_dpy, -1, x, y, CurrentTime);
        XSync(m_dpy, False);
    }

    // Each window in turn: waited for, given its keys, waited out; "" once all came and went, else which
    // did not.
    std::string Answer(const std::vector<WindowStep>& steps, const char* doing) {
        for (const WindowStep& step : steps) {
            if (!WaitFor([&] { return HasWindow(step.title, step.exact); }))
                return std::string("no window \"") + step.title + "\" while " + doing;
            for (KeySym k : step.keys)
                Key(k);
            if (!WaitFor([&] { return !HasWindow(step.title, step.exact); })) {
                std::string why =
                    std::string("the window \"") + step.title + "\" stayed (windows: " + WindowTitles() + ")";
                // With the link trace on, whether it would have gone later: as long again.
                if (std::getenv("QUARN_LINK_TRACE")) {
                    const auto t0 = std::chrono::steady_clock::now();
                    const bool gone = WaitFor([&] { return !HasWindow(step.title, step.exact); });
                    const double s =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                    why += gone ? "; it went " + std::to_string(int(s)) + " s later"
                                : "; still there " + std::to_string(int(s)) + " s later";
                }
                return why;
            }
        }
        return "";
    }

    // The program's CPU share over the stretch, while step runs every 20 ms (nothing when empty).
    double CpuShare(double seconds, const std::function<void(int)>& step) {
        using namespace std::chrono_literals;
        const double c0 = ProcessCpuSeconds(m_program);
        const auto t0 = std::chrono::steady_clock::now();
        const auto end = t0 + std::chrono::duration<double>(seconds);
        for (int k = 0; std::chrono::steady_clock::now() < end; ++k) {
            if (step)
                step(k);
            std::this_thread::sleep_for(20ms);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return (ProcessCpuSeconds(m_program) - c0) / wall;
    }

    // The shares of the four stretches both editors measure: simulating (Ctrl+I, until the window titled
    // simTool is up) still and with the pointer moving, then, the simulation off (Ctrl+I, the window gone)
    // and monitoring started by startMonitoring ("" when it did), still and moving; step moves the pointer.
    // "" when every stretch ran, else what went wrong.
    struct Shares {
        double simulating = 0, simulatingMoving = 0, monitoring = 0, monitoringMoving = 0;
    };
    std::string MeasureSimulationAndMonitor(double seconds, const std::string& simTool,
                                            const std::function<std::string()>& startMonitoring,
                                            const std::function<void(int)>& step, Shares& out) {
        Chord(XK_Control_L, XK_i); // the simulation on
        if (!WaitFor([&] { return HasWindow(simTool); }))
            return "the simulation's window \"" + simTool + "\" did not appear";
        out.simulating = CpuShare(seconds, nullptr);
        out.simulatingMoving = CpuShare(seconds, step);
        Chord(XK_Control_L, XK_i); // and off
        if (!WaitFor([&] { return !HasWindow(simTool); }))
            return "the simulation's window \"" + simTool + "\" stayed";
        if (std::string why = startMonitoring(); !why.empty())
            return why;
        out.monitoring = CpuShare(seconds, nullptr);
        out.monitoringMoving = CpuShare(seconds, step);
        return Running() ? "" : "the program ended";
    }

private:
    std::string EmulatorLog() const { return (m_home / "emulator.log").string(); }

    pid_t m_xvfb = -1;
    pid_t m_program = -1;
    pid_t m_emulator = -1;
    Display* m_dpy = nullptr;
    std::string m_display;
    std::string m_programPath;
    std::filesystem::path m_home;
};

} // namespace testsupport
