#pragma once

#include "PlatformExport.h"

#include <QString>

#include <cstdint>

// Window handles are opaque pointer-sized numbers handed out by the platform.
using HWND = uintptr_t;
using LONG_PTR = intptr_t;

// Process-wide window classes. Only what the modules rely on is kept: a class
// name and its pointer-sized window-procedure field, which modules use to
// publish an entry record to each other.
PLATFORM_API bool RegisterWindowClass(const QString& className, LONG_PTR windowProc);
// The window-procedure field of a registered class; false when there is none.
PLATFORM_API bool GetWindowClassInfo(const QString& className, LONG_PTR& windowProc);
PLATFORM_API bool UnregisterWindowClass(const QString& className);
