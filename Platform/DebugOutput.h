#pragma once

// The debugger output of the operating system: lines a control writes for
// whoever debugs it. While the debugger's log is on (the setting
// BREVIK_DEBUG=1) a line goes to the log of the data root (logs/debug.log),
// or to the sink a test set; otherwise it goes nowhere.

#include "PlatformExport.h"

#include <QString>

#include <functional>

PLATFORM_API void OutputDebugString(const QString& text);
// Whether the debugger's log is on: the setting, unless a test decided.
PLATFORM_API bool DebugOutputEnabled();

// Tests only. Where the lines of a log that is on go instead of the file (an
// empty function: back to the file), and whether the log is on.
PLATFORM_API void SetDebugOutputSink(std::function<void(const QString&)> sink);
PLATFORM_API void SetDebugOutputEnabled(bool enabled);
// Tests only: every line handed to OutputDebugString also goes to the
// listener, whether or not the log is on (an empty function stops it).
PLATFORM_API void SetDebugOutputListener(std::function<void(const QString&)> listener);
