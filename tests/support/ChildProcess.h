// For tests of calls that could hang or abort (opening a FIFO, reading a device): the call runs in a child
// process with a deadline, so a fault fails the test instead of stopping the whole suite.
#pragma once

#include <cerrno>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Runs body in a child process and returns its exit code. A child still running after timeoutSeconds is ended
// by SIGALRM: the result is then -14, and a child that crashes gives minus its signal number too (-6 for an
// abort). body must not use the test framework's assertions (they would stay in the child): it reports
// through its return value.
inline int RunInChild(const std::function<int()>& body, unsigned timeoutSeconds = 30) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(timeoutSeconds);
        int rc = 100;
        try {
            rc = body();
        } catch (...) {
            rc = 101;
        }
        ::_exit(rc);
    }
    if (pid < 0)
        return -1000;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1001;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

} // namespace testsupport
