// The memory benchmarks' readings of this process: its resident set (from /proc/self/statm) and the bytes the
// C library's allocator has handed out and not yet had back, in MB.
#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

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

inline double HeapMB() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

} // namespace quarn::test
