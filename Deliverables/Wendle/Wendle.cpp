// The Wendle plug-in library: the five entry points come with the framework;
// the units listed in CMakeLists.txt register the library's services, and
// the host opens the resident views through the view centre.

#include "Views/Resident/f_YKYJViewManager.h"

// The result is the new view's window, or -1.
extern "C" __attribute__((visibility("default"))) intptr_t InternalViewCenter(int32_t hostArgument,
                                                                              const QString& functionCode,
                                                                              const QString& params) {
  return Wendle::YKYJViewCenter(hostArgument, functionCode, params);
}
