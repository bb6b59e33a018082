#pragma once

// Key codes: the toolkit's keys and modifiers as the original's virtual key
// codes and shift states, and back.

#include "Platform/PlatformExport.h"
#include "Types.h"

#include <Qt>

#include <cstdint>

PLATFORM_API uint16_t VirtualKeyFromQt(int qtKey);
PLATFORM_API int QtKeyFromVirtualKey(uint16_t vk);
PLATFORM_API TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});
PLATFORM_API Qt::KeyboardModifiers QtModifiersFromShiftState(TShiftState shift);
