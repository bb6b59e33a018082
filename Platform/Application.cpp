/*
 * Keeps one atomic window handle at file scope, shared by the accessors of the function-local
 * application object.
 */
#include "Application.h"

#include <atomic>

namespace {
std::atomic<HWND> gApplicationHandle{0};
}

HWND TApplication::Handle() const { return gApplicationHandle.load(); }
void TApplication::SetHandle(HWND handle) { gApplicationHandle.store(handle); }

TApplication& Application() {
  static TApplication app;
  return app;
}
