// The Tolvane plug-in library: the five entry points come with the framework;
// the units listed in CMakeLists.txt register the library's services, and
// the host opens the non-resident views through the view centre.

#include "Views/NonResident/FJMViewCenter.h"

// The host's argument is not used; the result is the new view's window, or -1.
extern "C" __attribute__((visibility("default"))) intptr_t InternalViewCenter(int32_t, const QString& functionCode,
                                                                              const QString& params) {
  return FJMViewCenter(functionCode, params);
}
