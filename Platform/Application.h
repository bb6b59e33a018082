#pragma once

#include "PlatformExport.h"
#include "Windows.h"

// The application object's window handle, the owner of a module's forms and
// dialogs. A plug-in library takes over the host's handle while it is loaded.
class PLATFORM_API TApplication {
 public:
  HWND Handle() const;
  void SetHandle(HWND handle);
};

PLATFORM_API TApplication& Application();
