#pragma once

// The platform's millisecond tick count.

#include "PlatformExport.h"

#include <cstdint>

// Milliseconds since the system started, on 32 bits: wraps to 0 after about
// 49.7 days, so an elapsed time is the unsigned difference of two readings.
PLATFORM_API uint32_t GetTickCount();
