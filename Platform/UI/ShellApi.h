#pragma once

// Opening a web address with the desktop's browser, owned by a window.
// Tests put a recorder in its place.

#include "Messages.h"
#include "Platform/PlatformExport.h"

#include <QString>

#include <functional>

// False when the address could not be handed to the desktop.
PLATFORM_API bool ShellOpenURL(HWND owner, const QString& url);
// Tests only: every address goes to the recorder instead; an empty one restores the desktop.
PLATFORM_API void SetURLOpener(std::function<bool(const QString& url)> opener);
