#pragma once

// Regions: areas of any shape for window outlines and clipping, behind
// handles as the original's are.

#include "DeviceContext.h"
#include "Messages.h"
#include "Platform/PlatformExport.h"
#include "Types.h"

using HRGN = uintptr_t;

// CombineRgn modes.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;
// What a region is.
inline constexpr int REGION_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

PLATFORM_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
PLATFORM_API HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
PLATFORM_API HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
PLATFORM_API bool DeleteRgn(HRGN region);
PLATFORM_API int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
PLATFORM_API int OffsetRgn(HRGN region, int dx, int dy);
PLATFORM_API bool PtInRegion(HRGN region, int x, int y);
PLATFORM_API int GetRgnBox(HRGN region, TRect& box);
// Clips a device context to a region (0: no clipping).
PLATFORM_API int SelectClipRgn(HDC dc, HRGN region);
// Gives a window the outline of a region (0: none); the window keeps the region.
PLATFORM_API int SetWindowRgn(HWND window, HRGN region, bool redraw);
// Copies a window's outline into a region; REGION_ERROR when the window has none.
PLATFORM_API int GetWindowRgn(HWND window, HRGN dest);
// Forgets the outline of a window that went away.
PLATFORM_API void ForgetWindowRegion(HWND window);
