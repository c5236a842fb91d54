// The memory benchmarks' readings of this process: its resident set (from /proc/self/statm), its peak since a
// reset (the kernel's high-water mark), and the bytes the C library's allocator has handed out and not yet
// had back, in MB.
#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quarn::test {

inline double ResidentMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Starts the peak resident set afresh at the present one (writing 5 to /proc/self/clear_refs); false where
// the kernel does not let this process do it.
inline bool ResetPeakResident() {
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool done = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && done;
}

// The largest resident set since the start or the last ResetPeakResident (VmHWM).
inline double PeakResidentMB() {
    double kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) {
                kb = std::atof(line + 6);
                break;
            }
        std::fclose(f);
    }
    return kb / 1024.0;
}

inline double HeapMB() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

} // namespace quarn::test
