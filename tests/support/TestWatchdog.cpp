// Every test program watches its own tests: one that runs past its limit is reported by name, with the stacks of
// all its threads where gdb is installed, and the program aborts. CTest would otherwise kill it at its time-out
// with nothing said of where it stood (the brief output prints only failures, and what the program wrote to a
// pipe may still sit in its buffer). QUARN_TEST_WATCHDOG_SECONDS sets the limit for one test (CTest passes it;
// 300 s when it is not set, 0 turns the watch off). This is a guard against hangs, not a timer any test waits on.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

class QuarnTestWatchdog : public ::testing::EmptyTestEventListener {
public:
    explicit QuarnTestWatchdog(int seconds) : m_limit(seconds) {}
    ~QuarnTestWatchdog() override { Stop(); }

    void OnTestProgramStart(const ::testing::UnitTest&) override {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Watch(); });
    }
    void OnTestStart(const ::testing::TestInfo& test) override {
        std::lock_guard lock(m_mutex);
        m_name = std::string(test.test_suite_name()) + "." + test.name();
        m_started = std::chrono::steady_clock::now();
        ++m_serial;
        m_running = true;
        m_changed.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard lock(m_mutex);
        m_running = false;
        m_changed.notify_all();
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { Stop(); }

private:
    void Stop() {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            m_thread.join();
    }

    void Watch() {
        std::unique_lock lock(m_mutex);
        while (!m_done) {
            if (!m_running) {
                m_changed.wait(lock);
                continue;
            }
            const unsigned serial = m_serial;
            const auto deadline = m_started + std::chrono::seconds(m_limit);
            if (m_changed.wait_until(lock, deadline, [&] { return m_done || !m_running || m_serial != serial; }))
                continue;
            Report(m_name); // does not return
        }
    }

    [[noreturn]] void Report(const std::string& name) const {
        std::fflush(stdout);
        std::fprintf(stderr, "\n[ WATCHDOG ] %s has run for %d s; the program stops here to show where it stood.\n",
                     name.c_str(), m_limit);
        std::fflush(stderr);
        ShowStacks();
        std::abort();
    }

    // The stacks of every thread, by gdb attached to this process (left out where gdb is missing or cannot
    // attach); gdb gets a minute.
    static void ShowStacks() {
        if (::access("/usr/bin/gdb", X_OK) != 0)
            return;
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        const std::string pid = std::to_string(::getpid());
        const pid_t child = ::fork();
        if (child < 0)
            return;
        if (child == 0) {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            ::execl("/usr/bin/gdb", "gdb", "-nx", "-batch", "-p", pid.c_str(), "-ex", "thread apply all bt 30",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int tenth = 0; tenth < 600; ++tenth) {
            if (::waitpid(child, nullptr, WNOHANG) == child)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }

    const int m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
    std::string m_name;
    std::chrono::steady_clock::time_point m_started;
    unsigned m_serial = 0;
    bool m_running = false;
    bool m_done = false;
};

int WatchdogSeconds() {
    const char* text = std::getenv("QUARN_TEST_WATCHDOG_SECONDS");
    if (!text || !*text)
        return 300;
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    if (*end != '\0' || seconds < 0 || seconds > 24 * 3600)
        return 300;
    return static_cast<int>(seconds);
}

// Installed before main runs, so every test program that links this file is watched from its first test.
const bool g_quarnTestWatchdogInstalled = [] {
    if (const int seconds = WatchdogSeconds(); seconds > 0)
        ::testing::UnitTest::GetInstance()->listeners().Append(new QuarnTestWatchdog(seconds));
    return true;
}();

} // namespace
