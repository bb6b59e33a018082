#pragma once

// The debugger output of the operating system: a line handed to it goes to
// the debugger's log of the data root (logs/debug.log) while BREVIK_DEBUG=1
// is set, and nowhere otherwise.

#include "PlatformExport.h"

#include <QString>

#include <functional>

PLATFORM_API void OutputDebugString(const QString& text);

// Tests only: every line handed to OutputDebugString also goes to the
// listener, whether or not the log is on (an empty function stops it).
PLATFORM_API void SetDebugOutputListener(std::function<void(const QString&)> listener);
