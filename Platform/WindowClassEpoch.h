#pragma once

// The count of changes to the window classes, by which a module knows that
// what it found under a class name (the service factory) may be kept.

#include "PlatformExport.h"

#include <cstdint>

// Changes whenever a class is registered or unregistered; never 0.
PLATFORM_API uint64_t WindowClassEpoch();
