#pragma once

// The debugger output of the operating system: lines a control writes for
// whoever debugs it. They go out only while the debugger's log is on (the
// setting BREVIK_DEBUG=1), to the standard error stream unless a sink was set.

#include "PlatformExport.h"

#include <QString>

#include <functional>

PLATFORM_API void OutputDebugString(const QString& text);
PLATFORM_API bool DebugOutputEnabled();
// Where the lines go (an empty function: back to the standard error stream),
// and whether they go out at all; tests use both.
PLATFORM_API void SetDebugOutputSink(std::function<void(const QString&)> sink);
PLATFORM_API void SetDebugOutputEnabled(bool enabled);
