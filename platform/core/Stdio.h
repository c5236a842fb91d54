// C stdio streams for program code that reads and writes files with fscanf/fgets/fprintf/fputs/fgetc/fclose.
// platform::fopen maps the path like every file call of the layer and, in text mode (no 'b' in the mode),
// behaves like the Windows C library: "\n" is written as CR LF and a CR before LF is dropped on reading.
#pragma once

#include <cstdio>

namespace platform {

// Modes as fopen: "r", "w", "a", "r+", "w+", "a+", each with an optional 'b' (binary) or 't' (text, the
// default). NULL with errno set on failure.
FILE* fopen(const char* path, const char* mode);
// 0 when the path exists (mode 0) or is accessible as asked (2 write, 4 read, 6 both); -1 otherwise.
int _access(const char* path, int mode);
// Remove and rename with the layer's path rules; 0 on success as the C calls.
int remove(const char* path);
int rename(const char* oldPath, const char* newPath);

} // namespace platform
