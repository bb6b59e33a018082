/*
 * Turns window timer messages into an event. The constructor allocates a window whose messages go
 * to WndProc, and UpdateTimer, run there and after each changed setting, stops or restarts timer 1
 * on it; the destructor stops that timer before giving the window back.
 */
#include "Timer.h"

#include "MessageQueue.h"
#include "UIApplication.h"
#include "WindowHandles.h"

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  FWindow = AllocateHWnd([this](TMessage& m) { WndProc(m); });
  UpdateTimer();
}

TTimer::~TTimer() {
  FEnabled = false;
  KillTimer(FWindow, 1);
  DeallocateHWnd(FWindow);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned interval) {
  if (interval == FInterval) return;
  FInterval = interval;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // Killing first makes a new interval count from now and leaves a disabled or zero-interval timer
  // stopped.
  KillTimer(FWindow, 1);
  if (FEnabled && FInterval > 0) SetTimer(FWindow, 1, FInterval);
}

void TTimer::WndProc(TMessage& message) {
  if (message.Msg != WM_TIMER) return;
  try {
    // An exception from the handler is caught here, so it does not unwind into the message
    // dispatch.
    if (FEnabled && OnTimer) OnTimer(this);
  } catch (...) {
    UIApplication().HandleException(this, std::current_exception());
  }
}
