// Internal to the core module: stdio streams over a POSIX descriptor, with the Windows text-mode translation
// (CR LF on disk, "\n" in memory) when asked. Used by platform::fopen and CStdioFile.
#pragma once

#include <cstdio>

namespace platform::detail {

// Wraps fd (owned by the stream from now on; fclose closes it). mode is the stdio mode without 'b'/'t'
// ("r", "w", "a", "r+", "w+", "a+"). NULL with fd closed on failure.
FILE* OpenDescriptorStream(int fd, bool textMode, const char* mode);

} // namespace platform::detail
