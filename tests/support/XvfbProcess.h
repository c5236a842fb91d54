// A private X server for the tests and benchmarks that run a built program on X: Xvfb started on a display
// number it picks itself (-displayfd), ending a child process by its id (asked first, then forced), and the
// wait for a state of another process or of the X server.
#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

// Waits for done() with a bound, asking every 20 ms; false when the bound passed first.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::seconds bound = std::chrono::seconds(60)) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Ends a child we started: asks it to stop, then forces it after a bounded wait.
inline void EndChild(pid_t& pid) {
    using namespace std::chrono_literals;
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    pid = -1;
}

// The full path of an executable on a search path (directories separated by ':'); empty when there is none.
inline std::string FindOnPath(const std::string& path, const char* name) {
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find(':', start);
        const std::string dir =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return dir + "/" + name;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

// Starts Xvfb (a path, or a name looked up on PATH) with one screen ("1024x768x24"); the display name (":N")
// once it accepts connections, with pid set, or "" (pid -1) when it did not start within the bound.
inline std::string StartXvfb(const std::string& xvfb, const char* screen, pid_t& pid,
                             std::chrono::seconds bound = std::chrono::seconds(60)) {
    pid = -1;
    int fds[2];
    if (pipe(fds) != 0)
        return "";
    const std::string fdText = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fdText.c_str(), "-screen", "0",
                          screen, "-nolisten",  "tcp",          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid, xvfb.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        pid = -1;
        close(fds[0]);
        return "";
    }
    // Xvfb writes the display number it took once it accepts connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        char c;
        if (read(fds[0], &c, 1) <= 0 || c == '\n')
            break;
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) {
        EndChild(pid);
        return "";
    }
    return ":" + number;
}

// Starts a built program on display with a private home (its config and runtime folders below it, which the
// caller made), from folder, its output to home/program.log, with moreEnv added to its environment; the
// child's id, or -1.
inline pid_t StartInPrivateHome(const std::string& program, const std::vector<std::string>& args,
                                const std::string& display, const std::string& home, const std::string& path,
                                const char* folder, const std::vector<std::string>& moreEnv = {}) {
    std::vector<std::string> env = {"DISPLAY=" + display,
                                    "HOME=" + home,
                                    "XDG_CONFIG_HOME=" + home + "/config",
                                    "XDG_RUNTIME_DIR=" + home + "/run",
                                    "TMPDIR=" + home,
                                    "PATH=" + path};
    env.insert(env.end(), moreEnv.begin(), moreEnv.end());
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string log = home + "/program.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

} // namespace testsupport
