// Everything of the core module in one include: Win32 types, geometry, CString, run-time classes,
// collections, exceptions, files and stdio streams, archives, time values and the clock.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/Object.h"
#include "platform/core/Collections.h"
#include "platform/core/Exception.h"
#include "platform/core/File.h"
#include "platform/core/Stdio.h"
#include "platform/core/Archive.h"
#include "platform/core/Time.h"
#include "platform/core/Clock.h"

namespace platform {
// Sets LC_NUMERIC to "C" so that atof, strtod and printf always use '.'. Programs call it first thing in
// main.
void InitCoreLocale();
} // namespace platform
