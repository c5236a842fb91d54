// A child is started with posix_spawn (glibc reports a failed exec as an error of the call) with default
// signal handling and an empty signal mask; a detached thread per child waits for its end and signals the
// handle.
#include "platform/os/Process.h"

#include "platform/core/File.h"
#include "platform/core/String.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

struct ProcessState {
    pid_t pid = 0;
    bool finished = false;
    DWORD exitCode = STILL_ACTIVE;
    bool terminated = false;
    DWORD terminateCode = 0;
};

class ProcessObject : public KernelObject {
public:
    explicit ProcessObject(std::shared_ptr<ProcessState> s) : state(std::move(s)) {}
    const char* KindName() const override { return "process"; }
    bool IsWaitable() const override { return true; }
    bool IsSignalled(DWORD) const override { return state->finished; }
    std::shared_ptr<ProcessState> state;
};

// The handle of the child's main thread: signalled with the process.
class ProcessThreadObject : public ProcessObject {
public:
    using ProcessObject::ProcessObject;
    const char* KindName() const override { return "process thread"; }
};

struct LauncherSlot {
    std::mutex mutex;
    ProcessLauncher fn;
};

LauncherSlot& Launcher() {
    static auto* slot = new LauncherSlot;
    return *slot;
}

ProcessLauncher CurrentLauncher() {
    std::lock_guard lock(Launcher().mutex);
    return Launcher().fn;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string CurrentFolder() {
    std::vector<char> buf(4096);
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE || buf.size() > (1u << 20))
            return ".";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

void WatchChild(std::shared_ptr<ProcessState> state) {
    // Wait for the end without reaping, so that the pid stays the child's while TerminateProcess may use it.
    siginfo_t info{};
    while (::waitid(P_PID, (id_t)state->pid, &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(KernelWaitMutex());
    int status = 0;
    pid_t r;
    while ((r = ::waitpid(state->pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (state->terminated)
        state->exitCode = state->terminateCode;
    else if (r < 0)
        state->exitCode = 0; // someone else reaped it; its status is lost
    else if (WIFEXITED(status))
        state->exitCode = (DWORD)WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        state->exitCode = 128 + (DWORD)WTERMSIG(status);
    else
        state->exitCode = 0;
    state->finished = true;
    NotifyKernelWaiters();
}

std::vector<std::string> ParseEnvironmentBlock(const char* block) {
    std::vector<std::string> env;
    while (block && *block) {
        std::string entry(block);
        block += entry.size() + 1;
        env.push_back(ToUtf8(std::string_view(entry)));
    }
    return env;
}

// Starts the child; the process state, or nullptr with the last error set.
std::shared_ptr<ProcessState> Spawn(const ProcessLaunch& launch,
                                    const std::vector<std::string>* environment) {
    if (auto fake = CurrentLauncher()) {
        FakeProcessResult result = fake(launch);
        if (!result.started) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        static std::atomic<int> nextFakePid{0x40000000};
        auto state = std::make_shared<ProcessState>();
        state->pid = nextFakePid++;
        state->finished = true;
        state->exitCode = result.exitCode;
        return state;
    }

    if (!IsExecutableFile(launch.program)) {
        SetLastError(::access(launch.program.c_str(), F_OK) == 0 ? ERROR_ACCESS_DENIED
                                                                 : ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (!launch.currentDirectory.empty()) {
        struct stat st {};
        if (::stat(launch.currentDirectory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return nullptr;
        }
    }

    std::vector<char*> argv;
    for (auto& a : launch.arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    std::string argv0 = launch.program;
    if (argv.empty())
        argv.push_back(argv0.data());
    argv.push_back(nullptr);

    std::vector<char*> envp;
    if (environment) {
        for (auto& e : *environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    if (!launch.currentDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, launch.currentDirectory.c_str());
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int err = ::posix_spawn(&pid, launch.program.c_str(), &actions, &attr, argv.data(),
                            environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        SetLastError(err == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(err));
        return nullptr;
    }

    auto state = std::make_shared<ProcessState>();
    state->pid = pid;
    try {
        std::thread(WatchChild, state).detach();
    } catch (const std::system_error&) {
        // Without a watcher the handle would never be signalled: wait here instead of leaving a zombie
        // behind.
        WatchChild(state);
    }
    return state;
}

} // namespace

void SetProcessLauncher(ProcessLauncher fn) {
    std::lock_guard lock(Launcher().mutex);
    Launcher().fn = std::move(fn);
}

std::string FindInPath(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos)
        return {};
    const char* path = std::getenv("PATH");
    std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + std::string(name);
        if (IsExecutableFile(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            break;
        dirs.remove_prefix(colon + 1);
    }
    return {};
}

HANDLE SpawnProcess(const ProcessLaunch& launch, bool searchPath) {
    ProcessLaunch resolved = launch;
    if (searchPath && resolved.program.find('/') == std::string::npos) {
        std::string found = FindInPath(resolved.program);
        if (found.empty() && !CurrentLauncher()) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        if (!found.empty())
            resolved.program = found;
    }
    auto state = Spawn(resolved, nullptr);
    if (!state)
        return nullptr;
    return RegisterKernelObject(std::make_shared<ProcessObject>(state));
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    size_t i = 0;
    const size_t n = line.size();
    while (true) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        std::string arg;
        bool quoted = false;
        while (i < n) {
            char c = line[i];
            if (!quoted && (c == ' ' || c == '\t'))
                break;
            if (c == '\\') {
                size_t slashes = 0;
                while (i < n && line[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
                continue;
            }
            if (c == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += c;
            ++i;
        }
        args.push_back(std::move(arg));
    }
    return args;
}

} // namespace platform

BOOL CreateProcess(LPCTSTR lpApplicationName, LPTSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                   LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID lpEnvironment, LPCTSTR lpCurrentDirectory,
                   LPSTARTUPINFO, LPPROCESS_INFORMATION lpProcessInformation) {
    std::vector<std::string> args;
    if (lpCommandLine && *lpCommandLine)
        args = platform::SplitCommandLine(lpCommandLine);
    std::string program;
    bool fromCommandLine = false;
    if (lpApplicationName && *lpApplicationName) {
        program = lpApplicationName;
    } else if (!args.empty()) {
        program = args[0];
        fromCommandLine = true;
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }

    platform::ProcessLaunch launch;
    launch.program = platform::NativePath(program.c_str());
    if (launch.program.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (launch.program.find('/') == std::string::npos && fromCommandLine) {
        std::string found = platform::FindInPath(launch.program);
        if (!found.empty())
            launch.program = found;
    }
    // A relative program is found from the caller's folder, not from the child's.
    if (launch.program[0] != '/')
        launch.program = platform::CurrentFolder() + "/" + launch.program;
    if (args.empty())
        launch.arguments.push_back(launch.program);
    else
        for (auto& a : args)
            launch.arguments.push_back(platform::ToUtf8(std::string_view(a)));
    if (lpCurrentDirectory && *lpCurrentDirectory)
        launch.currentDirectory = platform::NativePath(lpCurrentDirectory);

    std::vector<std::string> environment;
    if (lpEnvironment)
        environment = platform::ParseEnvironmentBlock((const char*)lpEnvironment);
    auto state = platform::Spawn(launch, lpEnvironment ? &environment : nullptr);
    if (!state)
        return FALSE;
    if (lpProcessInformation) {
        lpProcessInformation->hProcess =
            platform::RegisterKernelObject(std::make_shared<platform::ProcessObject>(state));
        lpProcessInformation->hThread =
            platform::RegisterKernelObject(std::make_shared<platform::ProcessThreadObject>(state));
        lpProcessInformation->dwProcessId = (DWORD)state->pid;
        lpProcessInformation->dwThreadId = (DWORD)state->pid;
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
    auto process = platform::FindKernelObjectAs<platform::ProcessObject>(hProcess);
    if (!process || !lpExitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard lock(platform::KernelWaitMutex());
    *lpExitCode = process->state->exitCode;
    return TRUE;
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
    auto process = platform::FindKernelObjectAs<platform::ProcessObject>(hProcess);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard lock(platform::KernelWaitMutex());
    if (process->state->finished) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    process->state->terminated = true;
    process->state->terminateCode = uExitCode;
    ::kill(process->state->pid, SIGKILL);
    return TRUE;
}
