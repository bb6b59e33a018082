#pragma once

// What the modules of the process ask of the operating system: window
// classes, loading libraries by path, system strings that either side may
// free, and the per-thread COM initialisation.

#include "PlatformExport.h"

#include <QString>

#include <cstdint>

// Window handles are opaque pointer-sized numbers handed out by the platform.
using HWND = uintptr_t;
using LONG_PTR = intptr_t;
// A loaded library; null is none.
using HMODULE = void*;

// --- window classes

// Process-wide window classes. Only what the modules rely on is kept: a class
// name, its style, the module that registered it and its pointer-sized
// window-procedure field, which modules use to publish an entry record to
// each other.
inline constexpr uint32_t CS_GLOBALCLASS = 0x4000;

struct TWndClass {
  uint32_t style = 0;
  LONG_PTR lpfnWndProc = 0;
  HMODULE hInstance = nullptr;
  QString lpszClassName;
};

// False when the name is empty or a class of that name is registered already.
PLATFORM_API bool RegisterClass(const TWndClass& wndClass);
// A class registered by the module, or a global class of any module.
PLATFORM_API bool GetClassInfo(HMODULE instance, const QString& className, TWndClass& wndClass);
// Unregisters a class that the module registered; false otherwise.
PLATFORM_API bool UnregisterClass(const QString& className, HMODULE instance);

// The same for a global class without a module.
PLATFORM_API bool RegisterWindowClass(const QString& className, LONG_PTR windowProc);
// The window-procedure field of a registered class; false when there is none.
PLATFORM_API bool GetWindowClassInfo(const QString& className, LONG_PTR& windowProc);
PLATFORM_API bool UnregisterWindowClass(const QString& className);

// --- libraries

// Loads a library by its path (no folder is searched for a path with a
// slash); null when it cannot be loaded. Each load is matched by a free.
PLATFORM_API HMODULE LoadLibrary(const QString& path);
// The address of an export; null when the library has none of that name.
PLATFORM_API void* GetProcAddress(HMODULE module, const char* name);
PLATFORM_API bool FreeLibrary(HMODULE module);
// The loaded library that holds an address, and its file; null and empty
// when the address lies in none.
PLATFORM_API HMODULE ModuleOfAddress(const void* address);
PLATFORM_API QString ModuleFileOfAddress(const void* address);

// --- system strings

// Length-prefixed UTF-16 text allocated by the platform library, so that the
// module that frees it need not be the one that made it. Null is the empty
// string.
using BSTR = char16_t*;

PLATFORM_API BSTR SysAllocStringLen(const char16_t* text, uint32_t length);
PLATFORM_API void SysFreeString(BSTR text);
// In characters; 0 for null.
PLATFORM_API uint32_t SysStringLen(BSTR text);
// Frees the string the variable holds, then assigns a copy of the text.
PLATFORM_API void SysAssignString(BSTR& target, const QString& text);
PLATFORM_API QString SysStringToQString(BSTR text);

// --- COM

// Per thread: each successful initialise is matched by an uninitialise.
// CoInitialize answers 0 on the first call of a thread, 1 (already) after it.
PLATFORM_API int32_t CoInitialize();
PLATFORM_API void CoUninitialize();
// How many initialises of this thread are not matched yet.
PLATFORM_API int32_t CoInitializeCount();
