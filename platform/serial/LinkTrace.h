// A trace of the link's waits, for finding out why an exchange failed on a given machine: off unless the
// environment names a file (QUARN_LINK_TRACE=<file>), then every process that links appends its lines there
// (the program, the relay emulator, a benchmark). Each line starts with the steady clock in milliseconds (the
// same clock in every process of the machine), the process id and a short thread number, so the PC's wait and
// the emulator's reply can be laid side by side. Tracing never changes what the link does.
#pragma once

#include <chrono>

namespace platform {

// Whether QUARN_LINK_TRACE names a file (read once).
bool LinkTraceOn();
// One line of the trace (printf's format; a newline is added); nothing when the trace is off.
void LinkTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Milliseconds between two points of the steady clock (for the trace's "took" figures).
inline double MillisBetween(std::chrono::steady_clock::time_point a,
                            std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace platform
