// Whole-file replacement that never leaves a half-written file: the bytes go to a temporary file in the
// target's folder, reach the disk, and only then is the temporary renamed over the target. A crash or a
// failure at any step leaves the old file as it was. The profile store writes this way; documents use core's
// CMirrorFile.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to the file at `path` (layer path rules). A new file gets `mode` (less the umask); an
// existing file keeps its permission bits (and its owner where allowed). A symbolic link at the path stays a
// link: the file it names is replaced, from that file's folder. A path that holds anything but a regular file
// (a folder, a FIFO, a device) is refused. False, with the last-error code set, when any step fails; the
// target is then unchanged and the temporary removed.
//
// `durable` (the default) waits until the bytes and the rename are on the disk (fsync of the file and of its
// folder), so a power cut leaves the old file or the whole new one. Without it, readers still never see a
// half-written file, but after a power cut the file may be missing or empty: for files the program writes
// again whenever they are missing or differ (the desktop entries of its document types), where waiting for
// the disk at every program's first start buys nothing.
bool WriteFileAtomically(const char* path, std::string_view bytes, unsigned mode = 0666, bool durable = true);

// Test hook, called with the temporary's native path after its bytes are on disk and before the rename;
// returning false makes the write fail at that point, as an interruption would. An empty function removes the
// hook.
using AtomicWriteHook = std::function<bool(const std::string& temporaryPath)>;
void SetAtomicWriteHook(AtomicWriteHook hook);

} // namespace platform
