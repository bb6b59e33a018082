#pragma once

// Numbers that stand for objects across module boundaries where only an
// integer may pass, as handles do in the operating system: the report
// printer receives a data set this way. The table is process-wide and holds
// no counted references; an object takes its number out before it dies.

#include "Interface.h"
#include "PlatformExport.h"

#include <cstdint>

// A new number (never 0) for the object.
PLATFORM_API int32_t NewObjectHandle(IInterface* object);
// The number no longer stands for anything.
PLATFORM_API void FreeObjectHandle(int32_t handle);
// The object of the number; none when the number stands for nothing.
PLATFORM_API IInterface* ObjectOfHandle(int32_t handle);
