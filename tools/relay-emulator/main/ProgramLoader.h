// The program a relay-emulator starts with (--program FILE): a QuarnFBD project (.gfb), read with the project
// reader and turned into the records a Write would send, a QuarnLAD project (.cli, the relay then in ladder
// edit mode) turned into the ladder records of the relay's firmware generation, or a saved program image (the
// request frames of a Write one after the other). The records go through the relay as writes, so the relay keeps exactly what a
// Write of that program would leave in it.
#pragma once

#include "tools/relay-emulator/Relay.h"

#include <string>

namespace relayemu {

// Loads the file into the relay, which must be open and stopped. On failure the relay's program is emptied
// again and error says why; nothing of the file is kept.
bool LoadProgramFile(Relay& relay, const std::string& path, const std::string& programFolder,
                     std::string& error);

} // namespace relayemu
