// The link trace: one file opened for appending the first time a line is written, each line written with one
// write() so that the lines of several threads and processes do not mix.
#include "platform/serial/LinkTrace.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

struct Trace {
    int fd = -1;
    Trace() {
        const char* path = std::getenv("QUARN_LINK_TRACE");
        if (path && *path)
            fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }
};

Trace& TheTrace() {
    static Trace trace;
    return trace;
}

int ThreadNumber() {
    static std::atomic<int> next{1};
    thread_local const int number = next++;
    return number;
}

} // namespace

bool LinkTraceOn() {
    return TheTrace().fd >= 0;
}

void LinkTrace(const char* format, ...) {
    const int fd = TheTrace().fd;
    if (fd < 0)
        return;
    char line[1024];
    const double now =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    int n = std::snprintf(line, sizeof line, "%.1f %d/%d ", now, int(::getpid()), ThreadNumber());
    va_list args;
    va_start(args, format);
    const int body = std::vsnprintf(line + n, sizeof line - size_t(n) - 1, format, args);
    va_end(args);
    n = body < 0 ? n : std::min<int>(n + body, int(sizeof line) - 2);
    line[n++] = '\n';
    if (::write(fd, line, size_t(n)) < 0) {
        // A trace that cannot be written changes nothing.
    }
}

} // namespace platform
