// Everything of the os module in one include: handles, threads and waits, folders, atomic files, the profile
// and registry, recent files, processes, locale values, help and shell opens, shell registration, memory
// mappings.
#pragma once

#include "platform/os/Errors.h"
#include "platform/os/Handle.h"
#include "platform/os/Folders.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Profile.h"
#include "platform/os/RecentFileList.h"
#include "platform/os/Process.h"
#include "platform/os/Locale.h"
#include "platform/os/Help.h"
#include "platform/os/ShellRegistration.h"
#include "platform/os/MemoryMap.h"
#include "platform/os/Resource.h"

namespace platform {

// Puts the module's test settings back: folder redirections, hooks, locale values, registry providers and the
// application profile.
inline void ResetOsTestSettings() {
    ResetFolderOverrides();
    SetProcessLauncher(nullptr);
    SetShellOpenHook(nullptr);
    SetAtomicWriteHook(nullptr);
    ResetLocaleSettings();
    ResetRegistryKeyProviders();
    SetAppProfile(nullptr);
}

} // namespace platform
