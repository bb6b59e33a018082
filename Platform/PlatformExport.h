#pragma once

// Symbols of the platform library are shared by every module of the process,
// as the operating system's and the class library's would be.
#if defined(BREVIK_PLATFORM_BUILD)
#define PLATFORM_API __attribute__((visibility("default")))
#else
#define PLATFORM_API __attribute__((visibility("default")))
#endif
