#pragma once

// Named manual-reset events shared by the current user's processes: one
// file per name in the user's runtime folder, readable and writable by its
// owner only, holding the event's state. Every open handle holds a shared
// lock on the file; the last handle to close removes it, and the event
// goes with it.

#include "PlatformExport.h"

#include <QString>

#include <cstdint>

// An event handle; 0 is none.
using HANDLE = intptr_t;

inline constexpr uint32_t WAIT_OBJECT_0 = 0;
inline constexpr uint32_t WAIT_TIMEOUT = 258;
inline constexpr uint32_t WAIT_FAILED = 0xFFFFFFFF;
inline constexpr uint32_t INFINITE = 0xFFFFFFFF;
inline constexpr uint32_t EVENT_ALL_ACCESS = 0x1F0003;

// Creates the event, or opens it when it exists already (its state then
// stays); only manual-reset events are kept. 0 when the name is empty or
// not usable as a file name, or the folder cannot be reached.
PLATFORM_API HANDLE CreateEvent(void* attributes, bool manualReset, bool initialState, const QString& name);
// Opens an existing event; 0 when there is none of that name.
PLATFORM_API HANDLE OpenEvent(uint32_t access, bool inherit, const QString& name);
PLATFORM_API bool SetEvent(HANDLE event);
PLATFORM_API bool ResetEvent(HANDLE event);
// WAIT_OBJECT_0 once the event is set, WAIT_TIMEOUT after the milliseconds.
PLATFORM_API uint32_t WaitForSingleObject(HANDLE event, uint32_t milliseconds);
PLATFORM_API bool CloseHandle(HANDLE event);
// The folder the events live in.
PLATFORM_API QString NamedEventFolder();
